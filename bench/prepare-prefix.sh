#!/usr/bin/env bash
# Makes (once) the large Windows environment the detection and write benchmarks use and prints
# its folder: a win64 prefix set up by Wine itself, its hives grown to about 50 MB (system.reg)
# and 10 MB (user.reg), then loaded into Wine and saved back by wineserver, so that the files
# are in Wine's own format and key order. Kept in BENCH_DIR and remade only when the generator
# changes.
#   bash bench/prepare-prefix.sh BENCH_DIR   (BENCH_DIR holds zbench_make_hives)
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
prefix=$bin/large-prefix
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all

stamp=$(cat "$here/hive_generator.cpp" "$here/hive_text_writer.cpp" "$here/make_big_hives.cpp" "$0" |
        sha256sum | cut -c1-16)
if [ -f "$prefix/.bench-stamp" ] && [ "$(cat "$prefix/.bench-stamp")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

work=$prefix.new
rm -rf "$work" "$prefix"
echo "making the large prefix (once, about half a minute)..." >&2
WINEPREFIX=$work "$wine64" wineboot -i >/dev/null 2>&1
WINEPREFIX=$work "$wineserver" -w
"$bin/zbench_make_hives" "$work" 50 10

# Any change makes wineserver save a hive; it writes the whole tree back in its own order.
for root in HKLM HKCU; do
  WINEPREFIX=$work "$wine64" reg add "$root\\Software\\ZorvinBench" /f >/dev/null 2>&1
  WINEPREFIX=$work "$wine64" reg delete "$root\\Software\\ZorvinBench" /f >/dev/null 2>&1
done
answer=$(WINEPREFIX=$work "$wine64" reg query 'HKLM\Software\Corel\CorelDRAW\12.0\Setup' /v Installed /reg:32 2>/dev/null || true)
WINEPREFIX=$work "$wineserver" -w
if ! grep -q 'Installed.*Yes' <<<"$answer"; then
  echo "Wine did not accept the generated hives" >&2
  exit 1
fi
echo "$stamp" > "$work/.bench-stamp"
mv "$work" "$prefix"
echo "$prefix"
