#!/usr/bin/env bash
# Pictures of the window in each language the program speaks, after its detection report:
# the Linux program on a demo prefix (docs/window-<lang>.png) and, given a Windows build,
# ZorvinCD.exe under Wine (docs/window-<lang>-wine.png). Needs a built tree (scripts/build.sh),
# Xvfb and ImageMagick; the exe's pictures also Wine.
# Usage: language-screenshots.sh [OUT_DIR] [ZorvinCD.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs} exe=${2:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-shots.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
prefix=$(bash scripts/make-demo-prefix.sh "$work/demo")
for lang in zh_CN zh_TW en; do
  env -u LANGUAGE -u LC_ALL WINEPREFIX="$prefix" build/app/ZorvinCD --lang "$lang" &
  app=$!
  sleep 7
  import -window root png:- | convert - -trim +repage "$out/window-$lang.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
  echo "saved $out/window-$lang.png"
done
[ -n "$exe" ] || exit 0
export WINEPREFIX=$work/wine HOME=$work/home WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=
mkdir -p "$HOME"
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
for lang in zh_CN zh_TW en; do
  bash scripts/windows-screenshot.sh /usr/lib/wine/wine64 "$exe" "$out/window-$lang-wine.png" --lang "$lang"
done
