#!/bin/sh
# A user who is not root, with packages missing. With sudo that works
# without a password the scripts install through it; with sudo that wants a
# password (and no terminal to ask on) or no sudo at all, they name the
# packages and the one command an administrator runs, and fail, without
# asking for a password.
# usage: no_sudo.sh SOURCE-DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A PATH with the few tools the check uses; sudo is a stand-in that records
# its calls and answers as SUDO_MODE says.
mkdir "$work/bin" "$work/sudo"
for tool in bash dpkg-query grep id dirname basename cat; do
  ln -s "$(command -v $tool)" "$work/bin/$tool" || fail "no $tool"
done
cat >"$work/sudo/sudo" <<'SH'
#!/bin/sh
echo "$*" >>"$KV_SUDO_LOG"
case "$KV_SUDO_MODE" in
  allowed) exit 0 ;;
  password) [ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
            echo "[sudo] password for someone:" >&2; exit 1 ;;
esac
SH
chmod 755 "$work/sudo/sudo"
# A copy the other user can surely read, wherever the source tree lies.
cp "$src/scripts/common.sh" "$work/common.sh" && chmod 644 "$work/common.sh"
check='source "$1/common.sh"; KV_PACKAGES="kestrovid-missing-one kestrovid-missing-two dpkg"; kv_install_missing'
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv missing: cannot become another user"; exit 77; }
  as_user="$(command -v setpriv) --reuid=65534 --regid=65534 --clear-groups"
else
  as_user=""
fi

for mode in none password allowed; do
  log=$work/sudo-$mode.log
  : >"$log" && chmod 666 "$log"
  path=$work/bin
  [ $mode = none ] || path=$work/sudo:$work/bin
  PATH=$path KV_SUDO_LOG=$log KV_SUDO_MODE=$mode $as_user bash -c "$check" run.sh "$work" \
    >"$work/out" 2>&1 </dev/null
  rc=$?
  echo "--- sudo: $mode"
  cat "$work/out"
  if [ $mode = allowed ]; then
    [ $rc -eq 0 ] || fail "installing through sudo -n failed"
    grep -qx -- "-n apt-get update" "$log" || fail "no sudo -n apt-get update: $(cat "$log")"
    grep -qx -- "-n DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends kestrovid-missing-one kestrovid-missing-two" "$log" \
      || fail "no sudo -n apt-get install of exactly the missing packages: $(cat "$log")"
    continue
  fi
  [ $rc -ne 0 ] || fail "the check succeeded with packages missing ($mode)"
  grep -q "kestrovid-missing-one kestrovid-missing-two" "$work/out" || fail "the missing packages are not named"
  grep -q "^  apt-get update && apt-get install --no-install-recommends kestrovid-missing-one kestrovid-missing-two$" "$work/out" \
    || fail "no command that installs exactly the missing packages"
  if grep -qi "sudo: command not found\|Installing missing packages\|password for" "$work/out"; then fail "it tried to install"; fi
  # sudo is only asked whether it works without a password.
  if grep -qv -- "^-n true$" "$log"; then fail "sudo was run for more than a test: $(cat "$log")"; fi
done
echo "no sudo: sudo -n tried first; missing packages and the command named"
