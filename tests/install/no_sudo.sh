#!/bin/sh
# A user who is neither root nor can use sudo, with packages missing: the
# scripts name the packages and the one command that installs them, and fail.
# usage: no_sudo.sh SOURCE-DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A PATH with the few tools the check uses, and no sudo.
mkdir "$work/bin"
for tool in bash dpkg-query grep id dirname basename cat; do
  ln -s "$(command -v $tool)" "$work/bin/$tool" || fail "no $tool"
done
# A copy the other user can surely read, wherever the source tree lies.
cp "$src/scripts/common.sh" "$work/common.sh" && chmod 644 "$work/common.sh"
check='source "$1/common.sh"; KV_PACKAGES="kestrovid-missing-one kestrovid-missing-two dpkg"; kv_install_missing'
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv missing: cannot become another user"; exit 77; }
  as_user="$(command -v setpriv) --reuid=65534 --regid=65534 --clear-groups"
else
  as_user=""
fi
PATH=$work/bin $as_user bash -c "$check" run.sh "$work" >"$work/out" 2>&1
rc=$?
cat "$work/out"
[ $rc -ne 0 ] || fail "the check succeeded with packages missing"
grep -q "kestrovid-missing-one kestrovid-missing-two" "$work/out" || fail "the missing packages are not named"
grep -q "^  apt-get install --no-install-recommends kestrovid-missing-one kestrovid-missing-two$" "$work/out" \
  || fail "no command that installs exactly the missing packages"
if grep -qi "sudo: command not found\|Installing missing packages" "$work/out"; then fail "it tried to install"; fi
echo "no sudo: missing packages and the command named"
