# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Debian 12 packages the project needs to build, run, test and package.
KV_PACKAGES="g++ cmake make pkg-config qt6-base-dev libgl-dev libmediainfo-dev libglib2.0-dev
ffmpeg xvfb xauth imagemagick fonts-dejavu-core librsvg2-bin desktop-file-utils appstream
man-db groff-base dpkg-dev file lintian libavformat-dev libavcodec-dev libavutil-dev mediainfo"

kv_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# The packages of KV_PACKAGES that are not installed, one line.
kv_missing_packages() {
  local missing=() p
  for p in $KV_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[*]}"
}

kv_install_missing() {
  local missing
  missing=$(kv_missing_packages)
  [ -z "$missing" ] && return 0
  local install="apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $missing"
    apt-get update && DEBIAN_FRONTEND=noninteractive $install
    return
  elif command -v sudo >/dev/null 2>&1; then
    echo "Installing missing packages (through sudo): $missing"
    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive $install && return 0
  fi
  cat >&2 <<MSG
These Debian packages are missing: $missing
Installing them needs root, and this user is not root and cannot use sudo.
Ask an administrator to run, as root, this one command, then start $(basename "$0") again:

  apt-get install --no-install-recommends $missing
MSG
  return 1
}

# Whether the window can open here: a display, or a Qt platform chosen that
# needs none. Mirrors startup::displayAvailable in src/app/Startup.cpp.
kv_have_display() {
  local platform="${QT_QPA_PLATFORM:-}" name
  if [ -z "$platform" ]; then
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
    return
  fi
  local IFS=';'
  for name in $platform; do
    name=${name%%:*}
    case "$name" in
      xcb) [ -n "${DISPLAY:-}" ] && return 0 ;;
      wayland*) [ -n "${WAYLAND_DISPLAY:-}" ] && return 0 ;;
      "") ;;
      *) return 0 ;;
    esac
  done
  return 1
}

# Without a display: one paragraph on what to do instead, and failure.
# Keep the words in step with startup::noDisplayText.
kv_require_display() {
  kv_have_display && return 0
  cat >&2 <<'MSG'
Kestrovid's window needs a desktop session: an X11 or Wayland display, and
neither DISPLAY nor WAYLAND_DISPLAY is set here. Start it from a desktop
session, or on a virtual display with `xvfb-run ./run.sh` (Debian package
xvfb), or convert without a window through the command-line program
`build/bin/kestrovid-cli` (`--help` lists its options).
MSG
  return 1
}

kv_configure() {
  local root build
  root=$(kv_root)
  build="${KV_BUILD_DIR:-$root/build}"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

# Builds everything, or only the targets given (with what they need).
kv_build() {
  local root build t args=()
  root=$(kv_root)
  build="${KV_BUILD_DIR:-$root/build}"
  kv_configure
  for t in "$@"; do args+=(--target "$t"); done
  cmake --build "$build" -j"$(nproc)" "${args[@]}"
}
