#!/usr/bin/env python3
"""Finds user texts written outside the text catalogue (texts/texts.def): a string or character
literal holding a character beyond ASCII, in the program's sources of the folders given (all
that hold program code when none are). Comments are skipped. Exit 1, listing each, when any is
found."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The folders of the program's code, every text of which is in the catalogue.
FOLDERS = sys.argv[1:] or ["catalogue", "repair", "shell", "system", "frontend", "form", "app", "winapp", "assets"]

# A literal: "..." or '...' with escapes, with an optional encoding prefix; comments before it.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


# Names of the system's faces, as Windows names them: not texts anyone reads.
FACE_NAMES = {'L"宋体"', 'L"黑体"', '"宋体"', '"黑体"', 'L"新細明體"', 'L"細明體"', 'L"微軟正黑體"'}
# Files whose literals are sets of characters (where a line may break), not texts.
CHARACTER_TABLES = {"frontend/box_lines.cpp"}


def stray(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for m in TOKEN.finditer(text):
        token = m.group(0)
        if token.startswith("//") or token.startswith("/*"):
            continue
        # Texts are written readably; escaped bytes (a byte-order mark, a replacement
        # character, a format's magic) are data.
        if any(ord(c) > 0x7F for c in token) and token not in FACE_NAMES:
            yield text.count("\n", 0, m.start()) + 1, token


def main():
    found = 0
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or str(path.relative_to(ROOT)) in CHARACTER_TABLES:
                continue
            for line, token in stray(path):
                print(f"{path.relative_to(ROOT)}:{line}: {token[:70]}")
                found += 1
    if found:
        print(f"{found} text(s) outside texts/texts.def: give each an id there and use it by its id.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
