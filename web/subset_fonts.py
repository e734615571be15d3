#!/usr/bin/python3
"""Cuts the game's two fonts down to the characters it can show, for the web build.

subset_fonts.py OUT_DIR TEXT_ROOT...: every character of the text files under the roots
(templates, tables and localisation whole; of C++ sources only the string literals), plus
printable ASCII, is kept. Writes OUT_DIR/opentype/noto/NotoSansCJK-Regular.ttc and
OUT_DIR/truetype/noto/NotoColorEmoji.ttf: the places the game looks for them on Debian.

The collection keeps the face numbers of the full one (0 Japanese, 1 Korean, 2 Simplified
Chinese), but Korean is not a language of the game: its slot holds the Chinese face again, whose
tables the file then stores once.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
TEXT_SUFFIXES = (".json", ".csv", ".txt")
CODE_SUFFIXES = (".cpp", ".h")
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
FACES = (0, 2, 2)  # by slot: Japanese, (Korean: Chinese), Simplified Chinese


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u3000…·×—–‘’“”")
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if name.endswith(TEXT_SUFFIXES + CODE_SUFFIXES):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        text = f.read()
                    if name.endswith(CODE_SUFFIXES):
                        text = "".join(STRING_LITERAL.findall(text))
                    chars.update(text)
    return {c for c in chars if c.isprintable() or c in "\u200d\ufe0f"}


def cut(path, number, text, options):
    font = TTFont(path, fontNumber=number, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    text = "".join(sorted(characters(roots)))
    options = subset.Options()
    options.notdef_outline = True

    cjk_out = os.path.join(out, "opentype/noto/NotoSansCJK-Regular.ttc")
    os.makedirs(os.path.dirname(cjk_out), exist_ok=True)
    collection = TTCollection()
    faces = {i: cut(CJK, i, text, options) for i in set(FACES)}
    collection.fonts = [faces[i] for i in FACES]
    collection.save(cjk_out, shareTables=True)

    emoji_text = "".join(c for c in text if ord(c) >= 0x2000)
    if os.path.exists(EMOJI) and emoji_text:
        emoji_out = os.path.join(out, "truetype/noto/NotoColorEmoji.ttf")
        os.makedirs(os.path.dirname(emoji_out), exist_ok=True)
        cut(EMOJI, 0, emoji_text, options).save(emoji_out)
    print(f"fonts: {len(text)} characters kept")


if __name__ == "__main__":
    main()
