#!/bin/sh
# Installs into a prefix that already holds other files, twice, and
# uninstalls: what was there before is there again, untouched, and nothing
# the install made is left, except a folder that now holds a file of the user.
# usage: uninstall_check.sh CMAKE BUILD-DIR
set -eu
cmake=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
mkdir -p "$prefix/share/applications" "$prefix/share/man" "$prefix/bin"
echo mine >"$prefix/share/applications/other.desktop"
echo mine >"$prefix/bin/other-program"
(cd "$work" && find prefix | sort) >"$work/before"
export KESTROVID_INSTALL_RECORD=$work/record
for round in 1 2; do
  "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install $round"; }
done
[ -x "$prefix/bin/kestrovid" ] || fail "nothing installed"
echo mine >"$prefix/share/kestrovid/notes.txt"
"$cmake" -P "$build/kestrovid_uninstall.cmake" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "uninstall"; }
(cd "$work" && find prefix | sort) >"$work/after"
printf '%s\n' prefix/share/kestrovid prefix/share/kestrovid/notes.txt | sort - "$work/before" >"$work/expected"
diff "$work/expected" "$work/after" || fail "the uninstall left or removed other things than it made"
[ "$(cat "$prefix/bin/other-program")" = mine ] || fail "another program was changed"
[ ! -e "$KESTROVID_INSTALL_RECORD" ] || fail "the record stays after the uninstall"
echo "uninstall: removes what the install made and no more"
