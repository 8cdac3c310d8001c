#!/usr/bin/env bash
# Cross-builds the Windows dependency stack from Debian's source packages:
# Qt (Core, Gui, Widgets, Test, Concurrent, the qwindows plugin), ZenLib +
# MediaInfoLib, FFmpeg's libraries and an ffmpeg.exe with the encoders the
# shipped presets use. It installs into a prefix keyed by the source versions,
# outside the source tree; each part is built once (a stamp file marks it), so
# a second run takes seconds. Prints the prefix on the last line of stdout.
#
# Environment: KV_WIN_STACK_ROOT (default /opt/kestrovid-win64), KV_JOBS
# (default 8), KV_WIN_SRC (where sources are unpacked and built).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

jobs=${KV_JOBS:-8}
stack_root=${KV_WIN_STACK_ROOT:-/opt/kestrovid-win64}

kv_win_install_tools || exit 1
kv_win_add_deb_src || exit 1

# The source packages, in build order.
SOURCES="libogg libvorbis opus lame x264 x265 libvpx svt-av1 ffmpeg libzen libmediainfo qt6-base"

# Bump when a recipe below changes in a way that changes the prefix.
RECIPE=1
declare -A version
key_text="recipe $RECIPE"
for s in $SOURCES; do
  version[$s]=$(kv_win_source_version "$s")
  [ -n "${version[$s]}" ] || { echo "No source version known for $s (is the deb-src entry there?)" >&2; exit 1; }
  key_text+=" $s=${version[$s]}"
done
key=$(printf '%s' "$key_text" | sha1sum | cut -c1-12)
prefix="$stack_root/$key"
src_root=${KV_WIN_SRC:-/var/tmp/kestrovid-win64-src/$key}
mkdir -p "$prefix/.stamps" "$src_root"
printf '%s\n' "$key_text" > "$prefix/.versions"
log() { echo "[$(date +%H:%M:%S)] $*" >&2; }

# Only Windows libraries are visible to pkg-config.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
# Tools that call <triple>-gcc get the POSIX thread model.
tool_bin="$src_root/bin"
mkdir -p "$tool_bin"
for t in gcc g++ c++ cpp gcc-ar gcc-nm gcc-ranlib; do
  ln -sf "/usr/bin/x86_64-w64-mingw32-$t-posix" "$tool_bin/x86_64-w64-mingw32-$t"
done
export PATH="$tool_bin:$PATH"
host=x86_64-w64-mingw32
toolchain="$(kv_root)/cmake/mingw-w64-x86_64.cmake"
export KV_WIN_PREFIX="$prefix"

# Unpacks the original tarball of a source package (Debian's packaging is not
# needed, and some packaging tarballs are missing from the archive).
unpack() {
  local s=$1 dir="$src_root/$1"
  if [ ! -d "$dir/src" ]; then
    rm -rf "$dir" && mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt-get source --download-only "$s=${version[$s]}" >/dev/null)
    local orig
    orig=$(ls "$dir"/dl/*.orig.tar.* | grep -v '\.asc$' | head -1)
    mkdir -p "$dir/src.tmp"
    tar -xf "$orig" -C "$dir/src.tmp"
    # One top folder in the tarball: use it as the source folder.
    if [ "$(ls "$dir/src.tmp" | wc -l)" -eq 1 ]; then
      mv "$dir/src.tmp"/* "$dir/src" && rmdir "$dir/src.tmp"
    else
      mv "$dir/src.tmp" "$dir/src"
    fi
  fi
  echo "$dir/src"
}

cmake_part() { # source-dir build-dir args...
  local s=$1 b=$2; shift 2
  cmake -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DKV_WIN_PREFIX="$prefix" "$@" >"$b.configure.log" 2>&1 \
    || { tail -40 "$b.configure.log" >&2; return 1; }
  cmake --build "$b" -j"$jobs" >"$b.build.log" 2>&1 || { tail -40 "$b.build.log" >&2; return 1; }
  cmake --install "$b" >/dev/null
}

autotools_part() { # source-dir configure-args...
  local s=$1; shift
  local b="$s/../build"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$s/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared "$@" \
     >configure.log 2>&1) || { tail -40 "$b/configure.log" >&2; return 1; }
  make -C "$b" -j"$jobs" >"$b/build.log" 2>&1 || { tail -40 "$b/build.log" >&2; return 1; }
  make -C "$b" install >/dev/null 2>&1
}

build_libogg() { autotools_part "$(unpack libogg)"; }
build_libvorbis() { autotools_part "$(unpack libvorbis)" --disable-docs --disable-examples; }
build_opus() {
  autotools_part "$(unpack opus)" --disable-doc --disable-extra-programs
  # Built with _FORTIFY_SOURCE: whoever links it needs MinGW's libssp.
  local pc="$prefix/lib/pkgconfig/opus.pc"
  if grep -q '^Libs.private:' "$pc"; then sed -i 's/^Libs.private:.*/& -lssp/' "$pc"; else echo 'Libs.private: -lssp' >>"$pc"; fi
}
build_lame() { autotools_part "$(unpack lame)" --disable-frontend --disable-decoder; }
build_x264() {
  local s b
  s=$(unpack x264); b="$s/../build"; rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$s/configure" --host=$host --cross-prefix=$host- --prefix="$prefix" \
     --enable-static --disable-cli --disable-opencl >configure.log 2>&1) \
     || { tail -40 "$b/configure.log" >&2; return 1; }
  make -C "$b" -j"$jobs" >"$b/build.log" 2>&1 || { tail -40 "$b/build.log" >&2; return 1; }
  make -C "$b" install >/dev/null
}
build_x265() {
  local s
  s=$(unpack x265)
  cmake_part "$s/source" "$s/../build" -DENABLE_SHARED=OFF -DENABLE_CLI=OFF -DENABLE_HDR10_PLUS=OFF
  # The static library needs the C++ runtime when linked from C.
  sed -i 's/^Libs.private:.*/& -lstdc++/' "$prefix/lib/pkgconfig/x265.pc"
}
build_libvpx() {
  local s b
  s=$(unpack libvpx); b="$s/../build"; rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && CROSS=$host- "$s/configure" --target=x86_64-win64-gcc --prefix="$prefix" \
     --disable-examples --disable-tools --disable-docs --disable-unit-tests --enable-vp8 --enable-vp9 \
     --enable-static --disable-shared >configure.log 2>&1) || { tail -40 "$b/configure.log" >&2; return 1; }
  CROSS=$host- make -C "$b" -j"$jobs" >"$b/build.log" 2>&1 || { tail -40 "$b/build.log" >&2; return 1; }
  CROSS=$host- make -C "$b" install >/dev/null
}
build_svt-av1() {
  cmake_part "$(unpack svt-av1)" "$src_root/svt-av1/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_APPS=OFF \
    -DBUILD_DEC=OFF -DBUILD_TESTING=OFF
}

# Encoder libraries FFmpeg was built with; an encoder whose library failed is
# left out (the list lands in $prefix/share/kestrovid/missing-encoders).
ffmpeg_libs=()
build_ffmpeg() {
  local s b flags=()
  s=$(unpack ffmpeg); b="$s/../build"; rm -rf "$b" && mkdir -p "$b"
  for l in "${ffmpeg_libs[@]}"; do flags+=(--enable-"$l"); done
  (cd "$b" && "$s/configure" --prefix="$prefix" --target-os=mingw32 --arch=x86_64 \
     --cross-prefix=$host- --enable-cross-compile --pkg-config=pkg-config --pkg-config-flags=--static \
     --extra-cflags="-I$prefix/include" --extra-ldflags="-L$prefix/lib" \
     --enable-shared --disable-static --enable-gpl --disable-doc --disable-ffplay --disable-network \
     --disable-debug --disable-autodetect --enable-w32threads --enable-zlib "${flags[@]}" \
     >configure.log 2>&1) || { tail -40 "$b/configure.log" >&2; return 1; }
  make -C "$b" -j"$jobs" >"$b/build.log" 2>&1 || { tail -40 "$b/build.log" >&2; return 1; }
  make -C "$b" install >/dev/null
}
build_libzen() {
  cmake_part "$(unpack libzen)/Project/CMake" "$src_root/libzen/build" -DBUILD_SHARED_LIBS=OFF
}
build_libmediainfo() {
  cmake_part "$(unpack libmediainfo)/Project/CMake" "$src_root/libmediainfo/build" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_ZENLIB=OFF -DBUILD_ZLIB=OFF
}
build_qt6-base() {
  local s
  s=$(unpack qt6-base)
  cmake_part "$s" "$src_root/qt6-base/build" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF
}

# Encoder library -> FFmpeg configure switch.
declare -A ffmpeg_switch=([lame]=libmp3lame [libvorbis]=libvorbis [opus]=libopus [x264]=libx264
  [x265]=libx265 [libvpx]=libvpx [svt-av1]=libsvtav1)

failed=()
start=$(date +%s)
for s in $SOURCES; do
  stamp="$prefix/.stamps/$s-${version[$s]}"
  # FFmpeg is built again when the set of encoder libraries changes.
  if [ "$s" = ffmpeg ]; then libs="${ffmpeg_libs[*]}"; stamp+="-${libs// /+}"; fi
  if [ -e "$stamp" ]; then
    [ -n "${ffmpeg_switch[$s]:-}" ] && ffmpeg_libs+=("${ffmpeg_switch[$s]}")
    continue
  fi
  log "building $s ${version[$s]}"
  t0=$(date +%s)
  if "build_$s"; then
    touch "$stamp"
    log "built $s in $(( $(date +%s) - t0 )) s"
    [ -n "${ffmpeg_switch[$s]:-}" ] && ffmpeg_libs+=("${ffmpeg_switch[$s]}")
  elif [ -n "${ffmpeg_switch[$s]:-}" ]; then
    log "FAILED $s: FFmpeg is built without ${ffmpeg_switch[$s]}"
    failed+=("${ffmpeg_switch[$s]}")
  else
    log "FAILED $s"
    exit 1
  fi
done
mkdir -p "$prefix/share/kestrovid"
printf '%s\n' "${failed[@]}" | sed '/^$/d' > "$prefix/share/kestrovid/missing-encoders"
log "stack ready in $prefix ($(( $(date +%s) - start )) s, $(du -sh "$prefix" | cut -f1))"
echo "$prefix"
