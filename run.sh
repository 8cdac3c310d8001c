#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Kestrovid window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
kv_install_missing
kv_build
root=$(kv_root)
exec "${KV_BUILD_DIR:-$root/build}/bin/kestrovid" "$@"
