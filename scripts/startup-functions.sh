#!/usr/bin/env bash
# Writes app/startup-functions.txt, the program's own functions that a start runs (on the demo
# environment, up to its detection report and some seconds of its banner), which the linker lays
# out together ahead of the rest. Run it after a change that moves start-up work to other
# functions; functions missing from the list still work, they only cost a few more pages.
#   bash scripts/startup-functions.sh PROGRAM...   (e.g. build-bench/app/ZorvinCD build/app/ZorvinCD)
# Each program is run under callgrind (valgrind, not needed otherwise) and Xvfb; the names of
# all of them are merged, so that builds which inline differently are all covered.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
demo=$(bash scripts/make-demo-prefix.sh "$work/demo")
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
for program in "$@"; do
  program=$(realpath "$program")
  # Under callgrind the program runs some fifty times slower: 40 s reach well past the report.
  DISPLAY=:$(cat "$work/display") WINEPREFIX=$demo QT_QPA_PLATFORM=xcb \
    timeout -s INT 40 valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile" \
    "$program" >/dev/null 2>&1 || true
  callgrind_annotate --threshold=100 "$work/profile" |
    sed -nE "s|^ *[0-9,]+ +\( *[0-9.]+%\) +[^:]*:([^ ]+) \[$program\]\$|\1|p" >>"$work/names"
done
{
  echo "# Written by scripts/startup-functions.sh: the functions a start runs, laid out first."
  grep -v "^0x" "$work/names" | LC_ALL=C sort -u  # one order whatever the locale
} >app/startup-functions.txt
echo "app/startup-functions.txt: $(grep -cv "^#" app/startup-functions.txt) functions" >&2
