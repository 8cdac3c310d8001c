#!/bin/sh
# Without a display the window stops before anything else and fails, saying
# what to do instead; Qt's own advice never shows. run.sh still installs and
# builds (here with a stand-in cmake), then says what was built and the two
# commands that work without a display, and fails.
# usage: no_display.sh SOURCE-DIR PATH-TO-kestrovid
set -u
src=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# What must be said; other lines (harmless warnings of libraries) may be there too.
says() { grep -qF -- "$2" "$1" || { cat "$1"; fail "$(basename "$1") does not say: $2"; }; }

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$work/some.avi" >"$work/window.out" 2>"$work/window.err"
rc=$?
[ $rc -ne 0 ] || fail "the window exited 0 without a display"
[ $rc -lt 128 ] || fail "the window died of a signal ($rc)"
says "$work/window.err" "needs a desktop session"
says "$work/window.err" "xvfb-run"
says "$work/window.err" "kestrovid-cli"
if grep -q "Reinstalling\|could not connect to display" "$work/window.err"; then fail "Qt's advice shows"; fi

# Stand-ins: every package installed, and a cmake that records its calls and
# "builds" the two programs.
mkdir "$work/fake"
cat >"$work/fake/dpkg-query" <<'SH'
#!/bin/sh
printf 'install ok installed'
SH
cat >"$work/fake/cmake" <<'SH'
#!/bin/sh
echo "$*" >>"$KV_TEST_LOG"
while [ $# -gt 0 ]; do
  case "$1" in --build) mkdir -p "$2/bin" && touch "$2/bin/kestrovid" "$2/bin/kestrovid-cli" ;; esac
  shift
done
SH
chmod +x "$work/fake/dpkg-query" "$work/fake/cmake"

# Once with the tools of this machine (xvfb-run among them), once with a PATH
# that has no xvfb-run.
mkdir "$work/tools"
for tool in bash dirname grep id nproc basename cat; do
  ln -s "$(command -v $tool)" "$work/tools/$tool" || fail "no $tool"
done
envprog=$(command -v env)
for case in installed missing; do
  if [ $case = installed ]; then
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/common.sh lists xvfb)"
    path=$work/fake:$PATH
  else
    path=$work/fake:$work/tools
  fi
  rm -rf "$work/build" "$work/cmake.log"
  (cd "$work" && KV_TEST_LOG=$work/cmake.log KV_BUILD_DIR=$work/build PATH=$path \
    "$envprog" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$src/run.sh" >"$work/run.out" 2>"$work/run.err")
  [ $? -eq 1 ] || { cat "$work/run.err"; fail "run.sh did not exit 1 without a display ($case)"; }
  grep -q -- "--build $work/build .*--target kestrovid --target kestrovid-cli" "$work/cmake.log" \
    || { cat "$work/cmake.log"; fail "run.sh did not build the window and kestrovid-cli"; }
  says "$work/run.err" "Built the window build/bin/kestrovid and the command-line program build/bin/kestrovid-cli."
  says "$work/run.err" "needs a desktop session"
  says "$work/run.err" "  build/bin/kestrovid-cli --help "
  says "$work/run.err" "  xvfb-run $src/run.sh"
  if [ $case = missing ]; then
    says "$work/run.err" "apt-get install xvfb"
  elif grep -q "apt-get install xvfb" "$work/run.err"; then
    fail "run.sh asks to install xvfb, which is there"
  fi
done
echo "no display: the window refuses; run.sh builds and names what works here"
