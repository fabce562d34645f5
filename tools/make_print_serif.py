#!/usr/bin/env python3
"""Makes the Japanese serif that printed pages are drawn with: one face of an installed
font (a .ttc collection or a single .otf) under a family name of its own, whose
character map holds no code point of the CJK Radicals Supplement and Kangxi Radicals
blocks (U+2E80-U+2FDF), nor any punctuation or symbol that shares its glyph with a
Japanese character of a higher code point.

The installed CJK fonts draw each radical with the very glyph of its ideograph (食 and
U+2EDD share one glyph), and a PDF writer that names a glyph by the lowest code point
mapping to it writes the radical into the text layer. Without those code points every
such glyph is reached only from its ideograph. Every other table, the outlines and
metrics among them, is copied byte for byte, so the printed page looks the same.

    make_print_serif.py SOURCE SOURCE_FAMILY FAMILY OUTPUT

A copy that cannot be made is no error of the build: the program then prints with the
installed font, so this says why and leaves no OUTPUT.
"""
import os
import sys

from fontTools.ttLib import TTCollection, TTFont

RADICALS = range(0x2E80, 0x2FE0)
# Punctuation and symbols that the installed fonts draw with the glyph of a Japanese
# character of a higher code point: U+2003 with the ideographic space, U+2215 with the
# fullwidth solidus, U+2329 with the angle bracket. A PDF would read them back in its
# place ("日 付" for "日　付"), so they go too, but only where that glyph is shared.
LOOKALIKES = range(0x2000, 0x2C00)
JAPANESE = (range(0x3000, 0x3100), range(0xFF00, 0xFFF0))


def english_family(font):
    name = font["name"]
    return name.getDebugName(16) or name.getDebugName(1)


def open_face(source, family):
    # Tables the copy does not change are never decompiled.
    options = dict(lazy=True, recalcBBoxes=False, recalcTimestamp=False)
    with open(source, "rb") as f:
        collection = f.read(4) == b"ttcf"
    faces = TTCollection(source, **options).fonts if collection else [TTFont(source, **options)]
    for face in faces:
        if english_family(face) == family:
            return face
    raise LookupError(f"no face of the family {family!r}")


def dropped_code_points(font):
    best = font.getBestCmap()
    japanese_glyphs = {g for c, g in best.items() if any(c in r for r in JAPANESE)}
    lookalikes = {c for c, g in best.items() if c in LOOKALIKES and g in japanese_glyphs}
    return lambda c: c in RADICALS or c in lookalikes


def drop_radicals(font):
    dropped = dropped_code_points(font)
    for table in font["cmap"].tables:
        if table.format == 14:
            for selector, pairs in table.uvsDict.items():
                table.uvsDict[selector] = [(c, g) for c, g in pairs if not dropped(c)]
        else:
            for code in [c for c in table.cmap if dropped(c)]:
                del table.cmap[code]


def rename(font, old_family, family):
    # Every name that carries the family, in every language, so that the copy is never
    # taken for the installed font nor the installed font for the copy.
    name = font["name"]
    style = name.getDebugName(17) or name.getDebugName(2)
    old_postscript = name.getDebugName(6)
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    for record in name.names:
        text = record.toUnicode()
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 3:
            record.string = ";".join(postscript if part == old_postscript else part for part in text.split(";"))
        elif record.nameID in (4, 18, 20, 21, 22, 25):
            record.string = text.replace(old_family, family)


def make(source, old_family, family, output):
    font = open_face(source, old_family)
    drop_radicals(font)
    rename(font, old_family, family)
    # Reading the character map loaded the outlines for the glyph order; they and every
    # other table but the two changed are written back as read, not recompiled.
    font.getGlyphOrder()
    for tag in [t for t in font.tables if t not in ("cmap", "name")]:
        del font.tables[tag]
    partial = output + ".part"
    font.save(partial)
    os.replace(partial, output)


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    source, old_family, family, output = argv[1:]
    try:
        make(source, old_family, family, output)
    except Exception as error:  # whatever went wrong, printing keeps the installed font
        for path in (output, output + ".part"):
            if os.path.exists(path):
                os.remove(path)
        print(f"warning: {output} not made from {source}: {error}", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv)
