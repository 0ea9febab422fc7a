#!/usr/bin/env python3
"""The translators' files of the text catalogue (texts/texts.def), with the plain Python of
Debian's python3 and gettext's own tools:

  texts-po.py pot [OUT]            the template po/zorvincd.pot (to OUT, or standard output)
  texts-po.py table OUT PO...      the C++ tables of the translations in the PO files, by id
  texts-po.py check PO...          msgfmt --check on each, and every entry of the catalogue
                                   translated, not fuzzy, with the source's placeholders, and the
                                   template as the catalogue makes it
  texts-po.py text LANG NAME       the text named NAME in LANG (zh_CN, zh_TW, en) as the program
                                   shows it, for tests that read the program's output

An entry's context (msgctxt) is its stable name and its msgid the Simplified Chinese source,
written with the catalogue's C escapes, which are also the PO file's.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "texts", "texts.def")
TEMPLATE = os.path.join(ROOT, "po", "zorvincd.pot")
ENTRY = re.compile(r'^TEXT\((\w+), "([^"]+)", "((?:[^"\\]|\\.)*)"\)$')
PLACEHOLDER = re.compile(r"\{[1-9]\}")
# The languages the program speaks besides its source, by the PO file's name: the table's name.
LANGUAGES = {"zh_TW": "kTraditionalChinese", "en": "kEnglish"}


def catalogue():
    """[(id, name, escaped source, comment lines)] in the catalogue's order."""
    entries, comment = [], []
    with open(CATALOGUE, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            m = ENTRY.match(line)
            if m:
                entries.append((m.group(1), m.group(2), m.group(3), list(comment)))
            elif line.startswith("//"):
                comment.append(line[2:].strip())
            elif not line.strip():
                comment = []
    return entries


def quote(escaped):
    """A PO string of an escaped text, broken after each line break the way gettext writes it."""
    parts = re.split(r"(?<=\\n)", escaped)
    parts = [p for p in parts if p]
    if len(parts) <= 1:
        return '"' + escaped + '"'
    return '""\n' + "\n".join('"' + p + '"' for p in parts)


def pot():
    out = [
        "# The words of ZorvinCD, made from texts/texts.def by scripts/texts-po.py; do not edit.",
        "# The context of each entry is its stable name; {1}, {2}, … are the values put in.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: ZorvinCD\\n"',
        '"Language: \\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for _, name, source, comment in catalogue():
        for c in comment:
            out.append("#. " + c)
        out.append("msgctxt " + quote(name))
        out.append("msgid " + quote(source))
        out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


def unquote_line(s):
    s = s.strip()
    if not (s.startswith('"') and s.endswith('"')):
        raise ValueError(f"not a string: {s}")
    return s[1:-1]


def read_po(path):
    """{(context, msgid): (msgstr, fuzzy)}, the strings kept escaped."""
    entries, current, field, flags = {}, {}, None, ""

    def close():
        nonlocal current, flags
        if "msgid" in current and current.get("msgid"):
            key = (current.get("msgctxt"), current["msgid"])
            entries[key] = (current.get("msgstr", ""), "fuzzy" in flags)
        current, flags = {}, ""

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line:
                close()
                field = None
                continue
            if line.startswith("#,"):
                if "msgid" in current:
                    close()
                flags += line
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#"):
                continue
            for key in ("msgctxt", "msgid_plural", "msgid", "msgstr[0]", "msgstr"):
                if line.startswith(key + " "):
                    if key in ("msgctxt", "msgid") and "msgstr" in current:
                        close()
                    field = "msgstr" if key == "msgstr[0]" else key
                    current[field] = unquote_line(line[len(key) + 1:])
                    break
            else:
                if field is None:
                    raise ValueError(f"{path}: stray line {line}")
                current[field] += unquote_line(line)
        close()
    return entries


def translations(path):
    """{name: (msgstr, fuzzy, msgid)} of a PO file."""
    return {ctx: (s, fuzzy, msgid) for (ctx, msgid), (s, fuzzy) in read_po(path).items()}


def language_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def table(out_path, po_paths):
    entries = catalogue()
    lines = ["// Made from the translators' files by scripts/texts-po.py; do not edit.",
             '#include "texts/translations.h"', "", "namespace texts_detail {", ""]
    for path in po_paths:
        lang = language_of(path)
        if lang not in LANGUAGES:
            raise SystemExit(f"{path}: no table for the language {lang}")
        found = translations(path)
        lines.append(f"const char* const {LANGUAGES[lang]}[] = {{")
        for ident, name, source, _ in entries:
            t = found.get(name)
            # An entry without a current, finished translation shows the source.
            if t and t[0] and not t[1] and t[2] == source:
                lines.append(f'    "{t[0]}",  // {ident}')
            else:
                lines.append(f"    nullptr,  // {ident}")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace texts_detail")
    text = "\n".join(lines) + "\n"
    if not os.path.exists(out_path) or open(out_path, encoding="utf-8").read() != text:
        with open(out_path, "w", encoding="utf-8") as f:
            f.write(text)


def check(po_paths):
    problems = []
    if not os.path.exists(TEMPLATE) or open(TEMPLATE, encoding="utf-8").read() != pot() + "\n":
        problems.append(f"{TEMPLATE} is not the catalogue's: run scripts/texts-po.py pot po/zorvincd.pot")
    entries = catalogue()
    for path in po_paths:
        r = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)
        if r.returncode != 0:
            problems.append(f"{path}: msgfmt --check: {r.stderr.strip()}")
        found = translations(path)
        for _, name, source, _ in entries:
            t = found.get(name)
            if not t or not t[0]:
                problems.append(f"{path}: {name} is not translated")
            elif t[1]:
                problems.append(f"{path}: {name} is fuzzy")
            elif t[2] != source:
                problems.append(f"{path}: {name} translates an older source (msgmerge it with the template)")
            elif sorted(PLACEHOLDER.findall(t[0])) != sorted(PLACEHOLDER.findall(source)):
                problems.append(f"{path}: {name} has placeholders {sorted(set(PLACEHOLDER.findall(t[0])))}, "
                                f"the source {sorted(set(PLACEHOLDER.findall(source)))}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) in the translators' files")
    return 1 if problems else 0


def unescape(escaped):
    table = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r"\\(.)", lambda m: table.get(m.group(1), m.group(0)), escaped)


def text_of(lang, name):
    source = next(s for _, n, s, _ in catalogue() if n == name)
    if lang != "zh_CN":
        t = translations(os.path.join(ROOT, "po", f"{lang}.po")).get(name)
        if t and t[0] and not t[1] and t[2] == source:
            source = t[0]
    return unescape(source)


def main(argv):
    if len(argv) >= 2 and argv[1] == "pot":
        text = pot() + "\n"
        if len(argv) > 2:
            with open(argv[2], "w", encoding="utf-8") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
        return 0
    if len(argv) >= 3 and argv[1] == "table":
        table(argv[2], argv[3:])
        return 0
    if len(argv) >= 2 and argv[1] == "check":
        paths = argv[2:] or [os.path.join(ROOT, "po", f"{lang}.po") for lang in LANGUAGES]
        return check(paths)
    if len(argv) == 4 and argv[1] == "text":
        sys.stdout.write(text_of(argv[2], argv[3]))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
