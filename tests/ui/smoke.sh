#!/bin/sh
# Starts the real program on a virtual X display and checks that its window
# appears, has the window's size, and is still up a few seconds later.
# usage: smoke.sh PATH-TO-kestrovid
set -u
program=$1
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  program=$1
  work=$(mktemp -d)
  trap "rm -rf \"$work\"" EXIT
  QT_QPA_PLATFORM=xcb "$program" >"$work/log" 2>&1 &
  pid=$!
  found=""
  i=0
  while [ $i -lt 20 ]; do
    sleep 0.5
    i=$((i + 1))
    if ! kill -0 $pid 2>/dev/null; then
      echo "kestrovid ended early:"; cat "$work/log"; exit 1
    fi
    # import finds a top-level window by its name.
    if import -window Kestrovid "$work/shot.png" 2>/dev/null; then found=yes; break; fi
  done
  if [ -z "$found" ]; then
    echo "no window named Kestrovid appeared"; cat "$work/log"; kill $pid; exit 1
  fi
  size=$(identify -format "%wx%h" "$work/shot.png")
  if [ "$size" != "728x577" ]; then
    echo "window is $size, expected 728x577"; kill $pid; exit 1
  fi
  if command -v xwininfo >/dev/null 2>&1; then
    xwininfo -root -tree | grep -q "\"Kestrovid\"" || { echo "xwininfo lists no Kestrovid window"; kill $pid; exit 1; }
  fi
  # The window must not be blank: the panel paints several colours.
  colours=$(convert "$work/shot.png" -format "%k" info:)
  if [ "$colours" -lt 50 ]; then
    echo "window shows only $colours colours"; kill $pid; exit 1
  fi
  sleep 3
  if ! kill -0 $pid 2>/dev/null; then
    echo "kestrovid ended after its window appeared:"; cat "$work/log"; exit 1
  fi
  kill $pid
  wait $pid 2>/dev/null
  echo "window Kestrovid $size up"
  exit 0
' smoke "$program"
