#!/usr/bin/env bash
# Starts ZorvinCD.exe under Wine on the display DISPLAY names, with CorelDRAW 9, 12 and 13 in the
# registry of the prefix WINEPREFIX names, waits for its report and saves the window's client
# area as a picture; it fails unless that area is 512 × 386.
# Usage: windows-screenshot.sh WINE64 ZorvinCD.exe OUT.png [ARGUMENTS...]
set -euo pipefail
wine64=$1 exe=$2 out=$3
shift 3
corel='HKLM\Software\Corel'
for v in 9 12 13; do
  "$wine64" reg add "$corel\\CorelDRAW\\$v.0\\Setup" /v Installed /d Yes /f /reg:32 >/dev/null
done
"$wine64" "$exe" "$@" &
app=$!
trap 'kill "$app" 2>/dev/null || true; "$wine64" reg delete "$corel" /f /reg:32 >/dev/null 2>&1 || true' EXIT
# Start-up, then the report five seconds after the window was made.
sleep 9
# No window manager runs here: the window is its client area alone on the black root window.
import -window root png:- | convert - -trim +repage "$out"
size=$(identify -format '%wx%h' "$out")
[ "$size" = 512x386 ] || { echo "the window shows $size, not 512x386" >&2; exit 1; }
echo "saved $out"
