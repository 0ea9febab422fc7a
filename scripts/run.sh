#!/usr/bin/env bash
# Installs what building and showing the program needs (scripts/packages.txt, sections build
# and run), builds it, makes a fresh demo Windows environment and starts ZorvinCD on it; the
# environment is removed when the program ends. Without a display it runs under an Xvfb of its
# own, saves a screenshot after the detection report and prints where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build run
bash scripts/build.sh ZorvinCD
exe=build/app/ZorvinCD

prefix=""
app=""
xvfb=""
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-run.XXXXXX")
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
prefix=$(bash scripts/make-demo-prefix.sh "$work/demo")
export WINEPREFIX="$prefix"
echo "demo Windows environment: $WINEPREFIX (removed when ZorvinCD ends)" >&2

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$exe" &
  app=$!
  wait "$app"
  exit
fi

# An Xvfb of our own, on a display number it picks itself and tells us once it listens.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=:$(cat "$work/display")
DISPLAY=$display "$exe" &
app=$!
sleep 6.5
kill -0 "$app" 2>/dev/null || { wait "$app" || true; echo "ZorvinCD ended before its detection report" >&2; exit 1; }
shot=${ZORVIN_SCREENSHOT:-$PWD/build/zorvincd-screenshot.png}
DISPLAY=$display import -window root "$shot"
echo "screenshot of the window after the detection report: $shot"
