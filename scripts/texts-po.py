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
  texts-po.py desktop IN OUT PO... the desktop entry IN with its texts in every language, merged
                                   by msgfmt --desktop
  texts-po.py metainfo IN OUT PO...  the same for AppStream metainfo, by msgfmt --xml
  texts-po.py man IN DIR PO...     the manual page IN in every language: DIR/ZorvinCD.1 (English)
                                   and DIR/zh_CN/, DIR/zh_TW/
  texts-po.py rc OUT VERSION PO... the version record's strings of ZorvinCD.exe in every language

In the desktop's templates _(stable.name) stands for that entry's text.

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


def finished(t, source):
    """The translation of an entry of translations(), when it is finished and of the current
    source; else None (the source shows)."""
    return t[0] if t and t[0] and not t[1] and t[2] == source else None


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
            translated = finished(found.get(name), source)
            if translated:
                lines.append(f'    "{translated}",  // {ident}')
            else:
                lines.append(f"    nullptr,  // {ident}")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace texts_detail")
    text = "\n".join(lines) + "\n"
    write_if_changed(out_path, text)


# The desktop's languages by their code there, English being the default.
DESKTOP_LANGUAGES = ("en", "zh_CN", "zh_TW")
TEMPLATE_TEXT = re.compile(r"_\((?:(option|synopsis|plain) )?([a-z0-9_]+\.[a-z0-9_.]+)\)")
def texts_by_language(po_paths):
    """{language: {name: text}}: the source for zh_CN, a current finished translation else the
    source for the others (as the program shows them)."""
    entries = catalogue()
    result = {"zh_CN": {name: unescape(source) for _, name, source, _ in entries}}
    for path in po_paths:
        found = translations(path)
        texts = {}
        for _, name, source, _ in entries:
            texts[name] = unescape(finished(found.get(name), source) or source)
        result[language_of(path)] = texts
    missing = [lang for lang in DESKTOP_LANGUAGES if lang not in result]
    if missing:
        raise SystemExit(f"no PO file for {', '.join(missing)}")
    return result


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def merge(kind, template_path, out_path, po_paths):
    """The template with its texts in English and the translations put in by msgfmt, the way
    Debian's packages merge theirs. msgfmt matches a text by its msgid alone while the catalogue's
    entries carry their stable name as context, so each language first gets a PO file of its own
    keyed by the English text."""
    import html
    import tempfile
    texts = texts_by_language(po_paths)
    template = open(template_path, encoding="utf-8").read()
    names = [m.group(2) for m in TEMPLATE_TEXT.finditer(template)]
    english = texts["en"]
    escape = (lambda t: html.escape(t, quote=False)) if kind == "metainfo" else (lambda t: t)
    with tempfile.TemporaryDirectory() as work:
        # msgfmt finds the rules of what to translate in metainfo by the file's name.
        filled = os.path.join(work, "template.metainfo.xml" if kind == "metainfo" else "template.desktop")
        with open(filled, "w", encoding="utf-8") as f:
            f.write(TEMPLATE_TEXT.sub(lambda m: escape(english[m.group(2)]), template))
        others = [lang for lang in DESKTOP_LANGUAGES if lang != "en"]
        for lang in others:
            seen = {}
            lines = ['msgid ""', 'msgstr "Content-Type: text/plain; charset=UTF-8\\n"', ""]
            for name in names:
                key, text = english[name], texts[lang][name]
                if key in seen:
                    if seen[key] != text:
                        raise SystemExit(f"{template_path}: two texts read {key!r} in English but differ in {lang}")
                    continue
                seen[key] = text
                lines += ["msgid " + po_string(key), "msgstr " + po_string(text), ""]
            with open(os.path.join(work, lang + ".po"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
        with open(os.path.join(work, "LINGUAS"), "w", encoding="utf-8") as f:
            f.write(" ".join(others) + "\n")
        option = "--desktop" if kind == "desktop" else "--xml"
        subprocess.run(["msgfmt", option, "--template=" + filled, "-d", work, "-o", out_path], check=True)


CJK_BREAK = re.compile(r"(?<=[\u2e80-\u9fff\uf900-\uffef])(?=[^\s，。、；：？！）」』”’…\\\\])")


def roff(text, breaks=True):
    """Text as the manual page's roff reads it: escapes, and no line taken for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # Chinese has no spaces to break a line at: a break may come after any of its characters
    # but before its closing punctuation.
    if breaks:
        text = CJK_BREAK.sub("\\\\:", text)
    return "\n".join("\\&" + line if line[:1] in (".", "'") else line for line in text.split("\n"))


def joined(lines):
    """Lines of a wrapped text as one paragraph: Chinese and its punctuation run on without a
    space."""
    def wide(c):
        return ord(c) > 0x2E7F

    def punctuation(c):
        return 0x3000 <= ord(c) <= 0x303F or 0xFF00 <= ord(c) <= 0xFFEF or c in "“”‘’"

    out = ""
    for line in (l.strip() for l in lines):
        if not line:
            continue
        a, b = out[-1:], line[0]
        if a and not ((wide(a) and wide(b)) or punctuation(a) or punctuation(b)):
            out += " "
        out += line
    return out


def man_option(help_text):
    """An option as --help gives it ("  --name ARG  what it does", continued below) as the
    manual page's tagged paragraph: the option bold, its argument italic."""
    lines = help_text.rstrip("\n").split("\n")
    head = re.split(r"\s{2,}", lines[0].strip(), maxsplit=1)
    words = head[0].split()
    tag = ".B " + " ".join(roff(w) for w in words)
    if len(words) > 1:
        tag = ".BI " + roff(words[0]) + ' " ' + " ".join(roff(w) for w in words[1:]) + '"'
    return ".TP\n" + tag + "\n" + roff(joined(head[1:] + lines[1:]))


def man_synopsis(help_text):
    """The help's usage lines: each the program's name in bold with its arguments."""
    out = []
    for line in help_text.split("\n"):
        at = line.find("ZorvinCD")
        if at < 0:
            continue
        rest = line[at + len("ZorvinCD"):].strip()
        out.append(".B ZorvinCD" + ("\n" + roff(rest) if rest else ""))
    return "\n.br\n".join(out)


def man(template_path, out_dir, po_paths):
    texts = texts_by_language(po_paths)
    template = open(template_path, encoding="utf-8").read()
    for lang in DESKTOP_LANGUAGES:
        words = texts[lang]

        def put(m):
            kind, text = m.group(1), words[m.group(2)]
            if kind == "option":
                return man_option(text)
            if kind == "synopsis":
                return man_synopsis(text)
            # A request's argument (a heading) is short and keeps its characters as they are.
            request = m.string[m.string.rfind("\n", 0, m.start()) + 1] == "."
            return roff(joined(text.split("\n")), breaks=not request and kind != "plain")

        page = TEMPLATE_TEXT.sub(put, template)
        if lang != "en":
            # Lines of Chinese are not stretched to the margin: their few spaces would gape.
            page = re.sub(r"^(\.TH .*\n)", r"\1.ad l\n", page, count=1, flags=re.M)
        folder = out_dir if lang == "en" else os.path.join(out_dir, lang)
        os.makedirs(folder, exist_ok=True)
        write_if_changed(os.path.join(folder, os.path.basename(template_path).removesuffix(".in")), page)


# The version record's languages as Windows names them (language and Unicode code page), with
# each string's entry; the other strings are the same in every language.
RC_LANGUAGES = (("080404b0", "zh_CN"), ("040404b0", "zh_TW"), ("040904b0", "en"))
RC_STRINGS = (("CompanyName", "art.studio"), ("FileDescription", "exe.product"), ("LegalCopyright", "exe.copyright"),
              ("LegalTrademarks", "art.studio"), ("ProductName", "exe.product"), ("Comments", "exe.comments"))


def rc(out_path, version, po_paths):
    texts = texts_by_language(po_paths)

    def value(key, text):
        return f'      VALUE "{key}", "' + text.replace('"', '""').replace("\\", "\\\\") + '"'

    lines = ["// Made from the translators' files by scripts/texts-po.py; do not edit."]
    for block, lang in RC_LANGUAGES:
        lines += [f'    BLOCK "{block}"', "    BEGIN"]
        lines += [value(key, texts[lang][name]) for key, name in RC_STRINGS]
        lines += [value("FileVersion", version), value("InternalName", "ZorvinCD"),
                  value("OriginalFilename", "ZorvinCD.exe"), value("ProductVersion", version)]
        lines += ["    END"]
    write_if_changed(out_path, "\n".join(lines) + "\n")


def write_if_changed(path, text):
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        with open(path, "w", encoding="utf-8") as f:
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
        source = finished(translations(os.path.join(ROOT, "po", f"{lang}.po")).get(name), source) or source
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
    if len(argv) >= 4 and argv[1] in ("desktop", "metainfo"):
        merge(argv[1], argv[2], argv[3], argv[4:])
        return 0
    if len(argv) >= 4 and argv[1] == "man":
        man(argv[2], argv[3], argv[4:])
        return 0
    if len(argv) >= 4 and argv[1] == "rc":
        rc(argv[2], argv[3], argv[4:])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
