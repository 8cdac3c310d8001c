#!/usr/bin/env bash
# Builds the Windows programs and tests (scripts/windows/build.sh, without
# the packages) and runs the CTest suite under Wine on a virtual X server.
# Arguments go to ctest (e.g. -R tst_util). The Wine prefix lives in the
# build folder (build-win/wine), never in the user's own ~/.wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
root=$(kv_root)
build=${KV_WIN_BUILD_DIR:-$root/build-win}
jobs=${KV_TEST_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

"$here/build.sh" --no-package

export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
# The registry test writes only into this, the tests' own, Wine prefix.
export KV_TEST_WINE_PREFIX=1
# No Mono or Gecko download prompts on a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64

# A display first: a Wine session started without one cannot open windows later.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$displayfile")"

if [ ! -e "$WINEPREFIX/.kestrovid-ready" ]; then
  rm -rf "$WINEPREFIX"
  "$wine" wineboot.exe --init >/dev/null 2>&1
  # Qt's messages and test output on standard error, not the debugger.
  "$wine" reg.exe add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.kestrovid-ready"
fi
# Windows not handed to a window manager (the test display has none): Wine
# otherwise waits two seconds for the manager at every window that closes.
if [ ! -e "$WINEPREFIX/.kestrovid-unmanaged" ]; then
  "$wine" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.kestrovid-unmanaged"
fi
# One server for the whole run: programs start faster.
wineserver -p
cd "$build"
# The tests labelled "windows" (tests/CMakeLists.txt); the others do not
# pass under Wine yet.
ctest --output-on-failure -j"$jobs" -L '^windows$' "$@"
