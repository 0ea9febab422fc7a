#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and prints one table: every figure, its bar
# and whether it holds. Figures that compare are ratios from this same run, the two sides
# alternating, medians of several runs. About three minutes on 2 cores; the first run also
# makes the large Windows environment (cached in build-bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build-bench
echo "building the benchmarks..." >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVIN_BUILD_BENCH=ON -DZORVIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target benchmarks -j"$(nproc)" >/dev/null
bin=$PWD/$build/bench
rows=$(mktemp)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -f "$rows" "$rows.display"
  rm -rf "${demo:-}"
}
trap cleanup EXIT
load_before=$(cut -d' ' -f1 /proc/loadavg)

prefix=$(bash bench/prepare-prefix.sh "$bin")
echo "detection against Wine's reg query..." >&2
"$bin/zbench_detect" "$prefix" 7 >>"$rows"

echo "start-up against a bare Qt window, under Xvfb..." >&2
demo=$(bash scripts/make-demo-prefix.sh "$PWD/$build/demo-prefix")
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$rows.display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$rows.display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$rows.display") "$bin/zbench_startup" "$PWD/$build/app/ZorvinCD" "$bin/zbench_bare_window" \
  "$demo" "$prefix" 5 >>"$rows"

echo "idle on a Wayland desktop (Weston nested in an Xvfb), native and through XWayland..." >&2
"$bin/zbench_wayland_idle" "$PWD/$build/app/ZorvinCD" "$demo" >>"$rows"

echo "ZorvinCD.exe against a bare Win32 window, under Wine; both programs idle..." >&2
winbuild=$build/windows
cmake -S . -B "$winbuild" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DZORVIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$winbuild" --target ZorvinCD zbench_bare_window_win32 -j"$(nproc)" >/dev/null
wineprefix=$PWD/$build/windows-prefix
[ -d "$wineprefix/drive_c" ] ||
  bash scripts/windows-test-prefix.sh setup "$wineprefix" /usr/lib/wine/wine64 /usr/lib/wine/wineserver
DISPLAY=:$(cat "$rows.display") "$bin/zbench_startup_windows" /usr/lib/wine/wine64 /usr/lib/wine/wineserver \
  "$PWD/$winbuild/ZorvinCD.exe" "$PWD/$winbuild/bench/zbench_bare_window_win32.exe" "$wineprefix" 5 \
  "$PWD/$build/app/ZorvinCD" "$demo" >>"$rows"

echo "the repair's pause..." >&2
"$bin/zbench_pause" 7 >>"$rows"
echo "the repair's writes..." >&2
"$bin/zbench_writes" "$prefix/user.reg" "$PWD/$build" 9 >>"$rows"

echo
echo "ZorvinCD benchmarks — $(nproc) cores, load average $load_before before and $(cut -d' ' -f1 /proc/loadavg) after"
awk -F'\t' '
  BEGIN { printf "%-58s %10s  %-14s %s\n", "figure", "measured", "bar", "holds"; line = sprintf("%95s", ""); gsub(/ /, "-", line); print line }
  $1 == "ROW" { printf "%-58s %10s  %-14s %s\n", $2, $3, $4, $5; if ($5 == "NO") failed++ }
  END { print line; if (failed) printf "%d bar(s) do not hold\n", failed; else print "every bar holds" }' "$rows"
