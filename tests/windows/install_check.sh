#!/bin/sh
# The installer, as a user runs it, in a fresh Wine prefix: a silent
# install (/S), one conversion with the installed kestrovid-cli.exe (the
# encoder and DLLs found beside it, nothing from the build), then a silent
# uninstall that leaves nothing in the program folder.
# Arguments: cpack, the build folder, a clip-making ffmpeg (Linux).
set -eu
cpack=$1 build=$2 ffmpeg=$3
wine=/usr/lib/wine/wine64
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-install.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G NSIS -B "$work/pkg" >/dev/null) || fail "cpack -G NSIS"
installer=$(ls "$work"/pkg/Kestrovid-*-win64.exe)
"$wine" wineboot.exe --init >/dev/null 2>&1
wineserver -w

# A silent install can wait on a message box: never for ever.
timeout 300 "$wine" "$installer" /S || fail "the silent install"
wineserver -w
folder="$WINEPREFIX/drive_c/Program Files/Kestrovid"
for f in kestrovid.exe kestrovid-cli.exe kestrovid-probe.exe ffmpeg.exe presets.xml codecs.xml Help.html Help_de.html Help_fr.html Help.css \
         Qt6Core.dll platforms/qwindows.dll libstdc++-6.dll libwinpthread-1.dll Uninstall.exe; do
  [ -e "$folder/$f" ] || fail "$f is not in the program folder"
done
ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrovid/"*.lnk >/dev/null 2>&1 \
  || ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/Kestrovid/*.lnk >/dev/null 2>&1 \
  || fail "no Start menu entry"

"$ffmpeg" -hide_banner -loglevel error -f lavfi -i testsrc=duration=1:size=160x120:rate=10 \
  -f lavfi -i sine=duration=1 -c:v mpeg4 -c:a aac -shortest "$work/clip.avi"
mkdir "$work/out"
timeout 300 "$wine" "$folder/kestrovid-cli.exe" --custom --custom-container MP4 --vcodec mpeg4 --acodec aac \
  --out "Z:$work/out" "Z:$work/clip.avi" >"$work/report" 2>"$work/err" || { cat "$work/err" >&2; fail "the conversion"; }
grep -q '^Complete' "$work/report" || fail "no Complete line: $(cat "$work/report")"
[ -s "$work/out/clip.MP4" ] || fail "no converted file"

timeout 300 "$wine" "$folder/Uninstall.exe" /S || fail "the silent uninstall"
wineserver -w
# The uninstaller copies itself away and removes the folder once it has run.
for _ in $(seq 60); do [ -n "$(ls -A "$folder" 2>/dev/null)" ] || break; sleep 1; done
[ -z "$(ls -A "$folder" 2>/dev/null)" ] || fail "left in the program folder: $(ls -A "$folder")"
echo "installed, converted and uninstalled"
