# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Debian 12 packages the project needs to build, run and test.
KV_PACKAGES="g++ cmake make pkg-config qt6-base-dev libgl-dev libmediainfo-dev libglib2.0-dev
libavformat-dev ffmpeg xvfb xauth imagemagick fonts-dejavu-core"

kv_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

kv_install_missing() {
  local missing=() p
  for p in $KV_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

kv_build() {
  local root build
  root=$(kv_root)
  build="${KV_BUILD_DIR:-$root/build}"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)"
}
