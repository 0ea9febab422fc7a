#!/usr/bin/env bash
# ZorvinCD.exe's resources as Windows' file properties show them: the project's version in the
# version record, the file's own name, the record's strings in Simplified Chinese, Traditional
# Chinese and English as the text catalogue says them, every resource in Chinese (PRC), and a
# program icon with a 256-pixel image.
# Usage: resources_test.sh WINDRES ZorvinCD.exe VERSION texts-po.py PO...
set -euo pipefail
windres=$1 program=$2 version=$3 texts_po=$4
shift 4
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
# Each language's block and its pair in the translations Windows chooses among, all Unicode.
grep -q 'VALUE "Translation", 0x804, 1200, 0x404, 1200, 0x409, 1200$' "$rc" ||
  fail "the record's languages: $(grep '"Translation"' "$rc")"
expected=$(mktemp)
trap 'rm -f "$rc" "$expected"' EXIT
python3 "$texts_po" rc "$expected" "$version" "$@"
# The strings of each block, windres writing those beyond ASCII as L"\x...", against the catalogue's.
python3 - "$rc" "$expected" <<'PY' || fail "the version record's strings are not the catalogue's"
import re, sys
def blocks(path):
    found, block = {}, None
    for line in open(path, encoding="utf-8"):
        m = re.match(r'\s*BLOCK "([0-9a-fA-F]{8})"', line)
        if m:
            block = found.setdefault(m.group(1).lower(), {})
        m = re.match(r'\s*VALUE "(\w+)", L?"(.*)"$', line.rstrip())
        if m and block is not None and m.group(1) != "Translation":
            block[m.group(1)] = re.sub(r"\\x([0-9a-f]{4})", lambda h: chr(int(h.group(1), 16)), m.group(2))
    return found
shown, said = blocks(sys.argv[1]), blocks(sys.argv[2])
for block in sorted(set(shown) | set(said)):
    if shown.get(block) != said.get(block):
        print(f"block {block}: the program has {shown.get(block)}, the catalogue {said.get(block)}", file=sys.stderr)
        sys.exit(1)
if sorted(shown) != ["040404b0", "040904b0", "080404b0"]:
    sys.exit(f"blocks {sorted(shown)}")
# Each block in its own language: English in Latin letters, Traditional not the Simplified.
names = {block: shown[block]["ProductName"] for block in shown}
if not names["040904b0"].isascii() or names["040404b0"] == names["080404b0"]:
    sys.exit(f"the product's names by language: {names}")
PY
languages=$(grep '^LANGUAGE' "$rc" | sort -u)
[ "$languages" = "LANGUAGE 4, 2" ] || fail "resources in other languages: $languages"
# The icon's images: a 256-pixel one is kept as a PNG (Windows reads it from Vista on), whose
# header (width and height as 32-bit big-endian numbers) windres shows as little-endian words.
grep -A2 'RT_ICON' "$rc" | tr -d ' \n' | grep -q '0x474e5089L,0xa1a0a0dL,0xd000000L,0x52444849L,0x10000L,0x10000L' ||
  fail "the program icon has no 256-pixel image"
echo "version $version, ZorvinCD.exe, strings in zh_CN, zh_TW and en, Chinese (PRC) resources, icon up to 256 pixels"
