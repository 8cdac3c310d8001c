#!/usr/bin/env bash
# Installs what is missing, builds the window (with its data and helpers),
# and starts it. Arguments are files and folders to add to the list.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
kv_require_display || exit 1
kv_install_missing || exit 1
kv_build kestrovid
root=$(kv_root)
exec "${KV_BUILD_DIR:-$root/build}/bin/kestrovid" "$@"
