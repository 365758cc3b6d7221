#!/bin/sh
# wine-prefix.sh start|stop WINE PREFIX
# Makes a fresh Wine prefix with a wineserver that stays up between the
# tests' runs, or stops that server and removes the prefix.
set -eu
wine=$2
prefix=$3
wineserver=$(dirname "$wine")/wineserver
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case $1 in
start)
    rm -rf "$prefix"
    mkdir -p "$prefix"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    ;;
stop)
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$prefix"
    ;;
*)
    echo "usage: wine-prefix.sh start|stop WINE PREFIX" >&2
    exit 2
    ;;
esac
