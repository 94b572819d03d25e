#!/usr/bin/python3
"""Writes the game's own interface font: the characters of every text the game
can show, cut out of WenQuanYi Micro Hei, so that no platform needs a system
font and the asset bundle carries only the glyphs it uses.

The texts are every string in the scenes and templates (assets/scenes,
assets/prefabs), every string literal in the code (src/, and the local
promotion server's sample feed in tools/promo-server), and printable ASCII
(numbers, names typed or downloaded).

  tools/font_subset.py           writes assets/fonts/ui-chars.txt and assets/fonts/ui.ttf
                                 (needs python3-fonttools and fonts-wqy-microhei)
  tools/font_subset.py --check   fails when a text holds a character that
                                 ui-chars.txt lacks, or ui-chars.txt one no text holds
"""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CHARS = ROOT / "assets/fonts/ui-chars.txt"
FONT = ROOT / "assets/fonts/ui.ttf"
SOURCE_FONT = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")  # face 0: WenQuanYi Micro Hei
HEADER = "# Every character the game shows; tools/font_subset.py writes this file and assets/fonts/ui.ttf.\n"
LITERAL = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"|(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"', re.S)


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)


def code_strings(text):
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    for m in LITERAL.finditer(text):
        if m.group(2) is not None:
            yield m.group(2)
        else:
            # Escapes are ASCII (or name bytes of UTF-8 already in the text): drop them.
            yield re.sub(r"\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|.)", "", m.group(3))


def shown_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in ["assets/scenes", "assets/prefabs"]:
        for p in sorted((ROOT / folder).rglob("*.json")):
            for s in json_strings(json.loads(p.read_text(encoding="utf-8"))):
                chars.update(s)
    for folder in ["src", "tools/promo-server"]:
        for p in sorted((ROOT / folder).rglob("*")):
            if p.suffix in (".cpp", ".h"):
                for s in code_strings(p.read_text(encoding="utf-8")):
                    chars.update(s)
    # Layout characters are never drawn.
    return {c for c in chars if c >= " " and c not in "\x7f\u200b\ufeff"}


def read_chars():
    body = "".join(l for l in CHARS.read_text(encoding="utf-8").splitlines(True) if not l.startswith("#"))
    return set(body.replace("\n", ""))


def write_chars(chars):
    ordered = sorted(chars)
    lines = ["".join(ordered[i:i + 64]) for i in range(0, len(ordered), 64)]
    CHARS.write_text(HEADER + "\n".join(lines) + "\n", encoding="utf-8")


def write_font(chars):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = []  # FreeType draws the glyphs one by one: no shaping tables
    options.hinting = True  # the same pictures as the whole font
    options.notdef_outline = True
    options.name_IDs = ["*"]  # the licence and the font's names stay
    options.glyph_names = False
    font = TTFont(str(SOURCE_FONT), fontNumber=0, lazy=False)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.save(str(FONT))


def main():
    chars = shown_characters()
    if sys.argv[1:] == ["--check"]:
        have = read_chars()
        missing, unused = sorted(chars - have), sorted(have - chars)
        if missing:
            print("font_subset: texts show characters the shipped font lacks:", "".join(missing))
        if unused:
            print("font_subset: the shipped font carries characters no text shows:", "".join(unused))
        if missing or unused:
            print("font_subset: run tools/font_subset.py and commit assets/fonts/")
            return 1
        print(f"font_subset: the shipped font covers all {len(chars)} characters the game shows")
        return 0
    CHARS.parent.mkdir(parents=True, exist_ok=True)
    write_chars(chars)
    write_font(chars)
    print(f"font_subset: {len(chars)} characters, {FONT.relative_to(ROOT)} {FONT.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
