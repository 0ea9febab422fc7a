#!/usr/bin/env bash
# Installs what is missing, builds, makes a fresh demo Windows environment and starts ZorvinCD
# on it. Without a display it runs under Xvfb, saves a screenshot after the detection report
# and prints where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh ZorvinCD
prefix=$(bash scripts/make-demo-prefix.sh)
export WINEPREFIX="$prefix"
echo "demo Windows environment: $WINEPREFIX" >&2
exe=build/app/ZorvinCD
if [ -n "${DISPLAY:-}" ]; then
  exec "$exe"
fi
shot=${ZORVIN_SCREENSHOT:-$PWD/build/zorvincd-screenshot.png}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$exe" &
app=$!
sleep 6.5
DISPLAY=$display import -window root "$shot"
echo "screenshot of the window after the detection report: $shot"
