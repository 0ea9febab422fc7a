#!/usr/bin/env bash
# Pictures of ZorvinCD.exe's message boxes under Wine with LANG=C.UTF-8, en_US.UTF-8 and
# zh_CN.UTF-8 (a Western and a Chinese ANSI code page), side by side, one row per box: the
# window test that shows every kind of box saves each one it shows. For the pictures in docs/windows.md.
# Usage: windows-box-pictures.sh BUILD-WINDOWS OUT.png   (needs Wine, Xvfb and ImageMagick)
set -euo pipefail
build=$(cd "$1" && pwd) out=$2
wine64=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvincd-boxes.XXXXXX")
prefix=$work/prefix
trap 'WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
bash "$(dirname "$0")/windows-test-prefix.sh" setup "$prefix" "$wine64" "$wineserver"
localedef -i en_US -f UTF-8 "$prefix-locale/en_US.UTF-8" 2>/dev/null || true
locales=(C.UTF-8 en_US.UTF-8 zh_CN.UTF-8)
for lang in "${locales[@]}"; do
  mkdir -p "$work/$lang"
  env -u LC_ALL LANG="$lang" LOCPATH="$prefix-locale" WINEPREFIX="$prefix" WINEDEBUG=-all HOME="$prefix-home" \
    WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml= ZORVIN_BOX_SHOTS="Z:${work//\//\\}\\$lang" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$wine64" "$build/tests/test_winapp.exe" \
    "$build/ZorvinCD.exe" --gtest_filter='*MessageBoxes*' >"$work/$lang.log" 2>&1 ||
    { cat "$work/$lang.log" >&2; exit 1; }
  "$wineserver" -w
done
rows=()
for n in 1 2 3 4; do
  row=()
  for lang in "${locales[@]}"; do
    convert "$work/$lang/box-$n.bmp" -alpha off -bordercolor white -border 8 -font DejaVu-Sans -pointsize 12 \
      -gravity north -splice 0x18 -annotate +0+2 "LANG=$lang" "$work/$lang-$n.png"
    row+=("$work/$lang-$n.png")
  done
  convert "${row[@]}" -background white -gravity north +append "$work/row-$n.png"
  rows+=("$work/row-$n.png")
done
convert "${rows[@]}" -background white -gravity west -append "$out"
echo "saved $out"
