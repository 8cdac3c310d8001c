# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Debian 12 packages the project needs to build, run, test and package.
KV_PACKAGES="g++ cmake make pkg-config qt6-base-dev qt6-base-private-dev qt6-l10n-tools qt6-translations-l10n libgl-dev libmediainfo-dev libglib2.0-dev
ffmpeg xvfb xauth x11-utils imagemagick fonts-dejavu-core librsvg2-bin desktop-file-utils appstream
man-db groff-base dpkg-dev file lintian libavformat-dev libavcodec-dev libavutil-dev mediainfo
slurm-wlm munge parallel sshfs openssh-sftp-server"

kv_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# The packages of KV_PACKAGES that are not installed, one line.
kv_missing_packages() {
  local missing=() p
  for p in $KV_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[*]}"
}

# Installs the missing packages: as root, or through sudo. sudo is tried
# without a password first (sudo -n); only on a terminal, after the list of
# packages, may it ask for one. Otherwise: the list and the one command an
# administrator runs.
kv_install_missing() {
  local missing
  missing=$(kv_missing_packages)
  [ -z "$missing" ] && return 0
  local install="apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $missing"
    apt-get update && DEBIAN_FRONTEND=noninteractive $install
    return
  fi
  if command -v sudo >/dev/null 2>&1; then
    if sudo -n true 2>/dev/null; then
      echo "Installing missing packages (through sudo): $missing"
      sudo -n apt-get update && sudo -n DEBIAN_FRONTEND=noninteractive $install && return 0
    elif [ -t 0 ] && [ -t 2 ]; then
      echo "These Debian packages are missing: $missing" >&2
      echo "Installing them through sudo, which may ask for your password:" >&2
      sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive $install && return 0
    fi
  fi
  cat >&2 <<MSG
These Debian packages are missing: $missing
Installing them needs root: this user is not root, and sudo cannot be used here without a password.
Ask an administrator to run, as root, this one command, then start $(basename "$0") again:

  apt-get update && apt-get install --no-install-recommends $missing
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

# A path as the user can type it from here: relative below the working folder.
kv_shown_path() {
  case "$1" in
    "$PWD"/*) echo "${1#"$PWD"/}" ;;
    *) echo "$1" ;;
  esac
}

# After a build without a display: what was built, and the two commands that
# work here. The window's first lines are in step with startup::noDisplayText.
kv_no_display_report() {
  local build=$1 root cli run xvfb width
  root=$(kv_root)
  cli="$(kv_shown_path "$build/bin/kestrovid-cli") --help"
  run=$(kv_shown_path "$root/run.sh")
  case "$run" in */*) ;; *) run="./$run" ;; esac
  xvfb="xvfb-run $run"
  width=${#cli}
  [ ${#xvfb} -gt "$width" ] && width=${#xvfb}
  cat >&2 <<MSG
Built the window $(kv_shown_path "$build/bin/kestrovid") and the command-line program $(kv_shown_path "$build/bin/kestrovid-cli").

Kestrovid's window needs a desktop session: an X11 or Wayland display, and
neither DISPLAY nor WAYLAND_DISPLAY is set here. What works here:

MSG
  printf '  %-*s  # %s\n' "$width" "$cli" "convert without a window; lists its options" >&2
  if command -v xvfb-run >/dev/null 2>&1; then
    printf '  %-*s  # %s\n' "$width" "$xvfb" "the window on a virtual X display" >&2
  else
    printf '  %-*s  # %s\n' "$width" "$xvfb" "the window on a virtual X display, after" >&2
    printf '  %-*s  # %s\n' "$width" "" "apt-get install xvfb (as root)" >&2
  fi
}

kv_configure() {
  local root build
  root=$(kv_root)
  build="${KV_BUILD_DIR:-$root/build}"
  # KV_WERROR=1 (test.sh): a compiler warning fails the build.
  local werror=()
  [[ -n "${KV_WERROR:-}" ]] && werror=(-DKESTROVID_WERROR=ON)
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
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
