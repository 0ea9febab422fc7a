#!/usr/bin/env bash
# ZorvinCD.exe's resources as Windows' file properties show them: the project's version in the
# version record, the file's own name, every resource in the language of the record's strings
# (Chinese, PRC), and a program icon with a 256-pixel image.
# Usage: resources_test.sh WINDRES ZorvinCD.exe VERSION
set -euo pipefail
windres=$1 program=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rc=$(mktemp)
trap 'rm -f "$rc"' EXIT
"$windres" -i "$program" -O rc -o "$rc"

IFS=. read -r major minor patch <<<"$version"
grep -q "^ FILEVERSION $major, $minor, $patch, 0\$" "$rc" || fail "FILEVERSION: $(grep FILEVERSION "$rc")"
grep -q "^ PRODUCTVERSION $major, $minor, $patch, 0\$" "$rc" || fail "PRODUCTVERSION: $(grep PRODUCTVERSION "$rc")"
for field in FileVersion ProductVersion; do
  grep -q "VALUE \"$field\", \"$version\"\$" "$rc" || fail "$field: $(grep "\"$field\"" "$rc")"
done
grep -q 'VALUE "OriginalFilename", "ZorvinCD.exe"$' "$rc" || fail "$(grep OriginalFilename "$rc")"
grep -q 'BLOCK "080403a8"\|BLOCK "080403A8"' "$rc" || fail "no Chinese (PRC) strings in the version record"
languages=$(grep '^LANGUAGE' "$rc" | sort -u)
[ "$languages" = "LANGUAGE 4, 2" ] || fail "resources in other languages: $languages"
# The icon's images: a 256-pixel one is kept as a PNG (Windows reads it from Vista on), whose
# header (width and height as 32-bit big-endian numbers) windres shows as little-endian words.
grep -A2 'RT_ICON' "$rc" | tr -d ' \n' | grep -q '0x474e5089L,0xa1a0a0dL,0xd000000L,0x52444849L,0x10000L,0x10000L' ||
  fail "the program icon has no 256-pixel image"
echo "version $version, ZorvinCD.exe, Chinese (PRC), icon up to 256 pixels"
