# Shared by the scripts under scripts/windows: the Debian packages the Windows
# build and its tests need, and the deb-src entry for the source packages.
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

KV_WIN_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
mingw-w64-x86-64-dev libz-mingw-w64-dev wine wine64 fonts-wine nsis xvfb xauth imagemagick nasm ninja-build
cmake make pkg-config dpkg-dev xz-utils zip unzip qt6-base-dev qt6-base-dev-tools autoconf automake libtool"

kv_win_sources_file=/etc/apt/sources.list.d/kestrovid-deb-src.sources

kv_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

# apt-get, serialised with anyone else on this machine who uses the lock.
kv_apt() {
  if [ -w /work ] 2>/dev/null; then
    kv_as_root flock /work/apt.lock env DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    kv_as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"
  fi
}

kv_win_install_tools() {
  local missing=() p
  for p in $KV_WIN_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  kv_apt update >/dev/null && kv_apt install -y --no-install-recommends "${missing[@]}" >/dev/null
}

# A deb-src entry with the same URIs and suites as the binary entries.
kv_win_add_deb_src() {
  if [ ! -e "$kv_win_sources_file" ]; then
    local tmp
    tmp=$(mktemp)
    grep -h -v '^#' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' > "$tmp"
    grep -q '^Types: deb-src' "$tmp" || { echo "No Debian entry to copy for deb-src" >&2; rm -f "$tmp"; return 1; }
    kv_as_root install -m 644 "$tmp" "$kv_win_sources_file"
    rm -f "$tmp"
    kv_apt update >/dev/null
  fi
  # Source lists missing (a fresh machine, or lists cleaned): fetch them.
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then
    kv_apt update >/dev/null
  fi
}

# The newest version of a source package the archive offers.
kv_win_source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
