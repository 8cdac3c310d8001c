#!/usr/bin/env bash
# Installs what is missing, builds the window (with its data and helpers),
# and starts it. Arguments are files and folders to add to the list.
# Without a display it builds the window and kestrovid-cli, says what works
# here, and exits 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
kv_install_missing || exit 1
root=$(kv_root)
build="${KV_BUILD_DIR:-$root/build}"
if ! kv_have_display; then
  kv_build kestrovid kestrovid-cli
  kv_no_display_report "$build"
  exit 1
fi
kv_build kestrovid
exec "$build/bin/kestrovid" "$@"
