#!/bin/sh
# Without a display the window and run.sh both stop before anything else,
# with the same paragraph, and fail; Qt's own advice never shows.
# usage: no_display.sh SOURCE-DIR PATH-TO-kestrovid
set -u
src=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$work/some.avi" >"$work/window.out" 2>"$work/window.err"
rc=$?
[ $rc -ne 0 ] || fail "the window exited 0 without a display"
[ $rc -lt 128 ] || fail "the window died of a signal ($rc)"
grep -q "needs a desktop session" "$work/window.err" || { cat "$work/window.err"; fail "no word of the desktop session"; }
grep -q "xvfb-run" "$work/window.err" || fail "the window does not point to xvfb-run"
grep -q "kestrovid-cli" "$work/window.err" || fail "the window does not point to kestrovid-cli"
if grep -q "Reinstalling" "$work/window.err"; then fail "Qt's advice shows"; fi

# run.sh says the same before it installs or builds anything.
KV_BUILD_DIR=$work/build env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  bash "$src/run.sh" >"$work/run.out" 2>"$work/run.err"
[ $? -ne 0 ] || fail "run.sh exited 0 without a display"
[ ! -e "$work/build" ] || fail "run.sh configured a build without a display"
# From the source tree's own build both say it word for word; elsewhere the
# window names its programs by full path.
case "$program" in
  "$src"/build/bin/kestrovid)
    cmp "$work/window.err" "$work/run.err" || { diff "$work/window.err" "$work/run.err"; fail "the two paragraphs differ"; } ;;
  *)
    [ "$(grep -c . "$work/window.err")" = "$(grep -c . "$work/run.err")" ] || fail "the two paragraphs differ in length" ;;
esac

echo "no display: both refuse with the same paragraph"
