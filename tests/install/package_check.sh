#!/bin/sh
# Builds the Debian package the way the README says, in a build folder of its
# own (kept between runs, so later runs only rebuild what changed), and checks
# what is in it, its control fields, and that lintian finds nothing to say.
# usage: package_check.sh SOURCE-DIR PACKAGE-BUILD-DIR VERSION
set -eu
src=$1 build=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in file lintian dpkg-deb; do
  command -v $tool >/dev/null || fail "$tool is missing (scripts/common.sh lists it)"
done

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$build" -j4 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "build"; }
rm -f "$build"/kestrovid_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$build/kestrovid_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$build"; fail "no $deb"; }

# What it holds: everything under /usr, nothing of the build's own.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sort >"$work/contents"
for f in /usr/bin/kestrovid /usr/bin/kestrovid-cli /usr/libexec/kestrovid/kestrovid-probe \
         /usr/share/kestrovid/presets.xml /usr/share/kestrovid/codecs.xml /usr/share/kestrovid/Help.html \
         /usr/share/kestrovid/Help_de.html /usr/share/kestrovid/Help_fr.html /usr/share/kestrovid/Help.css \
         /usr/share/applications/org.example.kestrovid.desktop \
         /usr/share/metainfo/org.example.kestrovid.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/kestrovid.svg \
         /usr/share/icons/hicolor/48x48/apps/kestrovid.png \
         /usr/share/man/man1/kestrovid.1.gz /usr/share/man/man1/kestrovid-cli.1.gz \
         /usr/share/doc/kestrovid/copyright /usr/share/doc/kestrovid/changelog.gz \
         /usr/share/lintian/overrides/kestrovid; do
  grep -qx "$f" "$work/contents" || fail "$f is not in the package"
done
if grep -v '^/usr\(/\|$\)' "$work/contents" | grep -v '^/$' | grep -q .; then
  grep -v '^/usr' "$work/contents"; fail "files outside /usr"
fi
if grep -q '/tst_\|/bench_\|\.1$\|CMake\|install_record' "$work/contents"; then
  fail "build files in the package: $(grep '/tst_\|/bench_\|\.1$\|CMake\|install_record' "$work/contents" | head -n 3)"
fi

# Control fields: the programs' version, the encoder, a wrapped description.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
dpkg-deb -f "$deb" Depends | grep -q '\bffmpeg\b' || fail "no dependency on ffmpeg"
dpkg-deb -f "$deb" Depends | grep -q '\blibmediainfo0v5\b' || fail "no dependency on MediaInfoLib (loaded, not linked)"
dpkg-deb -f "$deb" Description >"$work/description"
[ "$(head -n 1 "$work/description")" = "desktop video converter built on FFmpeg" ] || fail "summary line: $(head -n 1 "$work/description")"
awk 'length > 80 { exit 1 }' "$work/description" || fail "a description line is longer than 80 characters"
[ "$(wc -l <"$work/description")" -gt 3 ] || fail "the description is not wrapped"

# The files themselves: the programs say the package's version, documents
# are compressed without name or time stamp (gzip -9n gives the same bytes).
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/kestrovid-cli" --version | grep -qx "kestrovid-cli $version" || fail "kestrovid-cli --version: $("$work/root/usr/bin/kestrovid-cli" --version)"
for gz in usr/share/man/man1/kestrovid.1.gz usr/share/man/man1/kestrovid-cli.1.gz usr/share/doc/kestrovid/changelog.gz; do
  gzip -dc "$work/root/$gz" | gzip -9n | cmp -s - "$work/root/$gz" || fail "$gz is not compressed with gzip -9n"
done
gzip -dc "$work/root/usr/share/man/man1/kestrovid-cli.1.gz" | head -n 1 | grep -q "\"Kestrovid $version\"" || fail "the manual page names another version"
gzip -dc "$work/root/usr/share/doc/kestrovid/changelog.gz" | head -n 1 | grep -q "^kestrovid ($version) " || fail "the changelog's latest entry is not $version"
head -n 1 "$work/root/usr/share/doc/kestrovid/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "copyright is not in the machine-readable format"

# lintian: no error, no warning, and no hardening note either.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.out" 2>"$work/lintian.err"
rc=$?
cat "$work/lintian.out"
[ $rc -eq 0 ] || fail "lintian reports errors or warnings"
if grep -q 'hardening-no-' "$work/lintian.out"; then fail "lintian: built without hardening"; fi
echo "package $deb: contents, fields and lintian good"
