#!/usr/bin/env python3
"""Makes one of the window's own faces: a copy of an installed face cut down to the characters of
the program's texts, under a family name of its own.

    make_face.py SOURCE INDEX FAMILY OUTPUT TEXT_FILE...

SOURCE is a TrueType file or collection and INDEX the face in it. The characters kept are
printable ASCII, Latin-1 and every character that occurs in the TEXT_FILEs (the program's
sources, read as UTF-8), written out or as a universal character name. The face keeps its
outlines, metrics, layout tables and its copyright and licence records; only the family, full
and PostScript names change. The output does not depend on the time it was made.
"""
import logging
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def characters(paths):
    # Printable ASCII and Latin-1 in full: with them the face counts as one for Latin text, which
    # lets one loaded face serve the Latin and the Chinese runs of a line alike.
    kept = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for path in paths:
        with open(path, encoding="utf-8") as file:
            text = file.read()
        kept.update(ord(c) for c in text if ord(c) >= 0xA0)
        # Characters a literal spells as an escape.
        kept.update(int(code, 16) for code in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
        kept.update(int(code, 16) for code in re.findall(r"\\U([0-9A-Fa-f]{8})", text))
    return {c for c in kept if c >= 0x20}


def rename(font, family):
    style = font["name"].getDebugName(2) or "Regular"
    full = family if style == "Regular" else family + " " + style
    names = {1: family, 4: full, 6: full.replace(" ", "-"), 16: family, 17: style}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    # Records in other languages name the original face; the family must not be reachable by them.
    font["name"].names = [r for r in font["name"].names
                          if r.nameID not in names or r.langID in (0, 0x409)]


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    source, index, family, output = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    # Tables fontTools cannot cut (BDF, FFTM) are dropped, as are the embedded bitmaps: the window
    # draws the outlines, antialiased. No need to say so on every build.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    font = TTFont(source, fontNumber=index, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters(sys.argv[5:]))
    subsetter.subset(font)
    rename(font, family)
    font.save(output + ".tmp")
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
