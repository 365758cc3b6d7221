#!/bin/sh
# wine-prefix.sh start|stop
# When RANK5_TEST_LAUNCHER runs Wine, brings up its prefix ($WINEPREFIX, or
# Wine's default) with a wineserver that stays up between the tests' runs,
# or stops that server. Otherwise does nothing.
set -euf
action=$1
# The launcher's first word, split as the suite splits it.
# shellcheck disable=SC2086
set -- ${RANK5_TEST_LAUNCHER:-}
wine=${1:-}
case ${wine##*/} in
wine*) ;;
*) exit 0 ;;
esac
wineserver=$(dirname "$wine")/wineserver

case $action in
start)
    # Wine makes a missing prefix, but wants the folder that holds it.
    if [ -n "${WINEPREFIX:-}" ]; then
        mkdir -p "$WINEPREFIX"
    fi
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    ;;
stop)
    "$wineserver" -k 2>/dev/null || true
    ;;
*)
    echo "usage: wine-prefix.sh start|stop" >&2
    exit 2
    ;;
esac
