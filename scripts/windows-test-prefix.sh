#!/usr/bin/env bash
# Makes (setup) or removes (cleanup) the Wine prefix the windows tests run in, with a zh_CN
# locale of its own so that Wine's ANSI code page is 936, and a home folder of its own, so that
# the prefix's Desktop and the like lead there and not into the user's home.
# Usage: windows-test-prefix.sh setup|cleanup PREFIX WINE64 WINESERVER
set -euo pipefail
action=$1 prefix=$2 wine64=$3 wineserver=$4
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml= DISPLAY= HOME=$prefix-home
case $action in
  setup)
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    rm -rf "$prefix" "$prefix-locale" "$prefix-home"
    mkdir -p "$prefix-locale" "$prefix-home"
    localedef -i zh_CN -f UTF-8 "$prefix-locale/zh_CN.UTF-8" 2>/dev/null || true
    [ -d "$prefix-locale/zh_CN.UTF-8" ] || { echo "could not make the zh_CN locale" >&2; exit 1; }
    LC_ALL=zh_CN.UTF-8 LOCPATH=$prefix-locale "$wine64" wineboot -i >/dev/null 2>&1
    "$wineserver" -w
    ;;
  cleanup)
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$prefix" "$prefix-locale" "$prefix-home"
    ;;
esac
