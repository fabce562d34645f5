#!/usr/bin/env python3
"""Makes the Japanese serif that printed pages are drawn with: one face of an installed
font (a .ttc collection or a single .otf) under a family name of its own, whose PDF
text layer reads back as the characters printed.

A PDF writer such as Qt's can name a glyph only through the character map, by the lowest
code point that reaches it. So the copy
- holds no code point of the CJK Radicals Supplement and Kangxi Radicals blocks
  (U+2E80-U+2FDF), which the installed CJK fonts draw with the very glyph of their
  ideograph (食 and U+2EDD share one glyph), nor any look-alike symbol that shares its
  glyph with a character of a higher code point typed in Japanese or Latin text;
- gives the tab and the no-break space blank glyphs of their own: Qt draws a tab that a
  font has no glyph for with the space's glyph, and the font draws the no-break space
  with it, so either would name the space;
- applies no localisation substitutions (GSUB feature "locl") in any language system:
  they swap digits, quotes and dashes for glyphs that no character maps to, and which
  of them apply depends on the locale the program runs under.
The outlines and every other table are copied byte for byte, so the page looks the
same; only the glyphs that a localisation swapped in before are no longer drawn.

    make_print_serif.py SOURCE SOURCE_FAMILY FAMILY OUTPUT
    make_print_serif.py --check FONT

A copy that cannot be made is no error of the build: the program then prints with the
installed font, so this says why and leaves no OUTPUT. --check lists every code point
that reads back as another: whose glyph a lower code point also reaches, counting the
tab and the no-break space that Qt draws with the space's glyph where a font has none.
"""
import os
import sys

from fontTools.ttLib import TTCollection, TTFont

RADICALS = range(0x2E80, 0x2FE0)
# Modifier letters, punctuation and symbols that the installed fonts draw with the glyph
# of a character of a higher code point typed in a book: U+02BB with ‘, U+2012 with –,
# U+2003 with the ideographic space, U+2215 with ／, U+2329 with 〈. A PDF would read
# that character back as the look-alike ("日 付" for "日　付"), so the look-alike goes,
# but only where that glyph is shared.
LOOKALIKES = range(0x02B0, 0x2C00)
TYPED = (range(0x2000, 0x2070), range(0x3000, 0x3100), range(0xFF00, 0xFFF0))
TAB, SPACE, NO_BREAK_SPACE = 0x09, 0x20, 0xA0
# What Qt draws with the space's glyph when a font maps no glyph of its own.
QT_DRAWN_AS_SPACE = (TAB, NO_BREAK_SPACE)
# Qt's PDF writer looks for a glyph's character in the Basic Multilingual Plane only.
PDF_NAMED = range(0, 0x10000)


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


def unicode_maps(font):
    return [t for t in font["cmap"].tables if t.format != 14 and t.isUnicode()]


def dropped_code_points(font):
    best = font.getBestCmap()
    typed_glyphs = {g for c, g in best.items() if any(c in r for r in TYPED)}
    typed_above = {g: max(c for c, h in best.items() if h == g and any(c in r for r in TYPED))
                   for g in typed_glyphs}
    lookalikes = {c for c, g in best.items()
                  if c in LOOKALIKES and g in typed_above and typed_above[g] > c}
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


def substituted_glyphs(font):
    """Every glyph that some lookup of the substitution table can put in."""
    found = set()
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            for attr in ("mapping", "alternates", "ligatures"):
                for value in getattr(sub, attr, {}).values():
                    for item in value if isinstance(value, list) else [value]:
                        found.add(getattr(item, "LigGlyph", item))
            found.update(getattr(sub, "Substitute", []))
    return found


def free_blank_glyphs(font):
    """Glyphs that draw nothing and that no character nor substitution reaches."""
    reached = substituted_glyphs(font)
    for table in font["cmap"].tables:
        if table.format == 14:
            reached.update(g for pairs in table.uvsDict.values() for _, g in pairs if g)
        else:
            reached.update(table.cmap.values())
    cff = font["CFF "].cff
    charstrings = cff[cff.fontNames[0]].CharStrings
    for glyph in font.getGlyphOrder()[1:]:
        if glyph in reached:
            continue
        charstring = charstrings[glyph]
        charstring.decompile()
        if [op for op in charstring.program if isinstance(op, str)] in ([], ["endchar"]):
            yield glyph


def give_blanks_their_own_glyphs(font):
    # As wide as the space, so that a tab or a no-break space prints as it did.
    space = font.getBestCmap()[SPACE]
    width = font["hmtx"][space]
    blanks = free_blank_glyphs(font)
    for code in QT_DRAWN_AS_SPACE:
        glyph = next(blanks)
        font["hmtx"][glyph] = width
        for table in unicode_maps(font):
            table.cmap[code] = glyph


def drop_localisations(font):
    # Every language system keeps all its features but "locl"; the lookups stay unused.
    gsub = font["GSUB"].table
    locl = {i for i, record in enumerate(gsub.FeatureList.FeatureRecord) if record.FeatureTag == "locl"}
    for script in gsub.ScriptList.ScriptRecord:
        systems = [script.Script.DefaultLangSys] + [r.LangSys for r in script.Script.LangSysRecord]
        for system in filter(None, systems):
            system.FeatureIndex = [i for i in system.FeatureIndex if i not in locl]
            system.FeatureCount = len(system.FeatureIndex)
            if system.ReqFeatureIndex in locl:
                system.ReqFeatureIndex = 0xFFFF


def read_back_as(font):
    """{code point: the lower code point that a PDF names its glyph by}."""
    best = font.getBestCmap()
    lowest = {}
    shared = {}
    for code in PDF_NAMED:
        glyph = best.get(code)
        if glyph is None and code in QT_DRAWN_AS_SPACE:
            glyph = best.get(SPACE)
        if glyph is None:
            continue
        if glyph in lowest:
            shared[code] = lowest[glyph]
        else:
            lowest[glyph] = code
    return shared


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


CHANGED = ("cmap", "name", "GSUB", "hmtx", "hhea")


def make(source, old_family, family, output):
    font = open_face(source, old_family)
    drop_radicals(font)
    give_blanks_their_own_glyphs(font)
    drop_localisations(font)
    rename(font, old_family, family)
    shared = read_back_as(font)
    for code in (TAB, SPACE, NO_BREAK_SPACE):
        if code in shared or code in shared.values():
            raise ValueError(f"U+{code:04X} still shares its glyph")
    # Reading the character map loaded the outlines for the glyph order; they and every
    # other table but the changed ones are written back as read, not recompiled. The
    # horizontal header follows the metrics, which it counts.
    font.getGlyphOrder()
    for tag in [t for t in font.tables if t not in CHANGED]:
        del font.tables[tag]
    partial = output + ".part"
    font.save(partial)
    os.replace(partial, output)


def check(path):
    font = TTFont(path, lazy=True)
    for code, lower in sorted(read_back_as(font).items()):
        print(f"U+{code:04X} {chr(code) if code > 0x20 else ''}\treads back as U+{lower:04X} "
              f"{chr(lower) if lower > 0x20 else ''}")


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        check(argv[2])
        return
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
