#!/usr/bin/env bash
# Builds Kestrovid for 64-bit Windows: the dependency stack (once, kept in
# /opt/kestrovid-win64), the programs and tests in build-win/, then the
# portable zip and the installer in build-win/.
# Environment: KV_WIN_BUILD_DIR (default build-win), KV_JOBS (default 8).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
root=$(kv_root)
build=${KV_WIN_BUILD_DIR:-$root/build-win}
jobs=${KV_JOBS:-8}

prefix=$("$here/build-stack.sh" | tail -1)
[ -d "$prefix" ] || { echo "The Windows stack was not made" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKV_WIN_PREFIX="$prefix" \
  >/dev/null
cmake --build "$build" -j"$jobs"
if [ "${1:-}" != "--no-package" ]; then
  (cd "$build" && cpack -G "ZIP;NSIS" >/dev/null)
  ls -1 "$build"/Kestrovid-*.zip "$build"/Kestrovid-*.exe
fi
