#!/bin/sh
# Starts the real program on a virtual X display and checks that its window
# appears, has the window's size, and is still up a few seconds later.
# usage: smoke.sh PATH-TO-kestrovid [SCREEN SCALE SIZE]
#   SCREEN (1024x768), QT_SCALE_FACTOR (1), and the window's size in pixels
#   expected there (728x577)
set -u
program=$1 screen=${2:-1024x768} scale=${3:-1} expected=${4:-728x577}
exec xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
  program=$1 screen=$2 scale=$3 expected=$4
  work=$(mktemp -d)
  trap "rm -rf \"$work\"" EXIT
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" >"$work/log" 2>&1 &
  pid=$!
  found=""
  i=0
  while [ $i -lt 60 ]; do
    sleep 0.5
    i=$((i + 1))
    if ! kill -0 $pid 2>/dev/null; then
      echo "kestrovid ended early:"; cat "$work/log"; exit 1
    fi
    # import finds a top-level window by its name; a window just mapped
    # may not be painted yet, so wait for its colours too.
    if import -window Kestrovid "$work/shot.png" 2>/dev/null; then
      colours=$(convert "$work/shot.png" -format "%k" info:)
      if [ "$colours" -ge 50 ]; then found=yes; break; fi
    fi
  done
  if [ -z "$found" ]; then
    if [ -f "$work/shot.png" ]; then
      # The window must not be blank: the panel paints several colours.
      echo "window shows only $colours colours"
    else
      echo "no window named Kestrovid appeared"; cat "$work/log"
    fi
    kill $pid; exit 1
  fi
  size=$(identify -format "%wx%h" "$work/shot.png")
  if [ "$size" != "$expected" ]; then
    echo "window is $size, expected $expected"; kill $pid; exit 1
  fi
  # Wholly on the screen: the absolute position ends the line of the window.
  at=$(xwininfo -root -tree | grep "(\"kestrovid\" \"Kestrovid\")" | sed -n "s/.* +\(-*[0-9]*\)+\(-*[0-9]*\)$/\1 \2/p" | head -n 1)
  left=${at% *} top=${at#* }
  sw=${screen%x*} sh=${screen#*x} ww=${size%x*} wh=${size#*x}
  if [ -z "$at" ] || [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ $((left + ww)) -gt "$sw" ] || [ $((top + wh)) -gt "$sh" ]; then
    echo "window ${size} at ${at:-?} is not wholly on the $screen screen"; kill $pid; exit 1
  fi
  if command -v xwininfo >/dev/null 2>&1; then
    xwininfo -root -tree | grep -q "\"Kestrovid\"" || { echo "xwininfo lists no Kestrovid window"; kill $pid; exit 1; }
  fi
  sleep 3
  if ! kill -0 $pid 2>/dev/null; then
    echo "kestrovid ended after its window appeared:"; cat "$work/log"; exit 1
  fi
  kill $pid
  wait $pid 2>/dev/null
  echo "window Kestrovid $size up on $screen at scale $scale"
  exit 0
' smoke "$program" "$screen" "$scale" "$expected"
