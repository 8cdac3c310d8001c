#!/bin/sh
# Runs a Windows program under 64-bit Wine: CTest's emulator for the
# cross-built tests. scripts/windows/test.sh sets WINEPREFIX and DISPLAY.
# QT_* variables do not reach the program through Wine: test.sh puts the
# ones the tests need into the Wine prefix's HKCU\Environment.
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
exec /usr/lib/wine/wine64 "$@"
