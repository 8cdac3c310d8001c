#!/bin/sh
# Installs the build into a temporary DESTDIR and uses the installed files the
# way a user's desktop and shell would.
# usage: install_check.sh CMAKE BUILD-DIR "HELPER..."
set -eu
cmake=$1 build=$2 helpers=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root=$work/root
prefix=$root/usr
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install"; }

# The layout.
for f in bin/kestrovid bin/kestrovid-cli; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in presets.xml codecs.xml Help.html Help_de.html Help_fr.html Help.css; do
  [ -f "$prefix/share/kestrovid/$f" ] || fail "share/kestrovid/$f is missing"
done
for h in $helpers; do
  [ -x "$prefix/libexec/kestrovid/$h" ] || fail "helper $h is not in libexec/kestrovid"
  [ -e "$prefix/bin/$h" ] && fail "helper $h is in bin"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/kestrovid.svg" ] || fail "scalable icon missing"
for s in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/kestrovid.png
  [ -f "$png" ] || fail "icon ${s}x${s} missing"
  [ "$(identify -format '%wx%h' "$png")" = "${s}x${s}" ] || fail "icon ${s}x${s} has the wrong size"
done

# The catalogs travel byte for byte (their CR LF line ends matter).
cmp "$build/bin/presets.xml" "$prefix/share/kestrovid/presets.xml" || fail "presets.xml changed on install"

# Desktop entry and metadata pass the desktop's own checks.
desktop=$prefix/share/applications/org.example.kestrovid.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^Exec=kestrovid %F$' "$desktop" || fail "the desktop entry does not pass files to the window"
grep -q '^MimeType=.*video/mp4;' "$desktop" || fail "the desktop entry names no video types"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.kestrovid.metainfo.xml" || fail "appstreamcli validate"

# Both manual pages render.
for page in kestrovid kestrovid-cli; do
  MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" \
    || { cat "$work/$page.err"; fail "man -l $page.1.gz"; }
  [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man -l $page.1 warns"; }
  grep -q "^NAME" "$work/$page.txt" || fail "$page.1 renders without a NAME section"
done

# The installed command-line program converts from another working folder,
# with the installed catalogs (nothing lies beside it).
mkdir "$work/elsewhere" "$work/settings" "$work/out"
ffmpeg -v error -f lavfi -i testsrc=duration=1:size=160x120:rate=10 -f lavfi -i sine=duration=1 \
  -c:v mpeg4 -c:a aac "$work/elsewhere/clip.avi" || fail "making the clip"
[ ! -e "$prefix/bin/presets.xml" ] || fail "presets.xml lies in bin"
cd "$work/elsewhere"
export KESTROVID_SETTINGS_DIR="$work/settings"
unset KESTROVID_FFMPEG
presets=$("$prefix/bin/kestrovid-cli" --list-presets) || fail "installed kestrovid-cli --list-presets"
[ "$presets" = "$("$build/bin/kestrovid-cli" --list-presets)" ] || fail "installed catalogs list other presets"
first=$(echo "$presets" | head -n 1)
category=$(echo "$first" | cut -f1) codec=$(echo "$first" | cut -f2) container=$(echo "$first" | cut -f3)
"$prefix/bin/kestrovid-cli" --category "$category" --codec "$codec" --container "$container" \
  --out "$work/out" clip.avi >"$work/cli.out" 2>"$work/cli.err" \
  || { cat "$work/cli.err"; fail "installed kestrovid-cli did not convert"; }
grep -q "^Complete	$work/elsewhere/clip.avi	$work/out/clip.$container\$" "$work/cli.out" \
  || { cat "$work/cli.out"; fail "unexpected result line"; }
[ -s "$work/out/clip.$container" ] || fail "no output file"

# Without share/kestrovid the installed program has no catalogs: the data
# above really came from there.
mv "$prefix/share/kestrovid" "$prefix/share/kestrovid.away"
if "$prefix/bin/kestrovid-cli" --list-presets >"$work/none.out" 2>"$work/none.err" && [ -s "$work/none.out" ]; then
  fail "kestrovid-cli found catalogs without share/kestrovid"
fi
grep -q "Loading Presets" "$work/none.err" || { cat "$work/none.err"; fail "no word of the missing catalog"; }

echo "install into DESTDIR: layout, desktop entry, metadata, manual pages and installed kestrovid-cli good"
