#!/bin/sh
# wine-prefix.sh start|stop WINE
# Makes a fresh Wine prefix at $WINEPREFIX with a wineserver that stays up
# between the tests' runs, or stops that server and removes the prefix.
set -eu
wine=$2
prefix=${WINEPREFIX:?WINEPREFIX must name the prefix}
wineserver=$(dirname "$wine")/wineserver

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
    echo "usage: wine-prefix.sh start|stop WINE" >&2
    exit 2
    ;;
esac
