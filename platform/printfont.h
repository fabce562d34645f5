#pragma once

#include <QString>

// The Japanese serif printed pages are drawn with. The installed CJK fonts draw each CJK
// radical (U+2E80 to U+2FDF) with the very glyph of its ideograph, and a PDF names a glyph
// by the lowest character that maps to it, so a printed 食 or 月 would read back as a
// radical (the ideographic space, ／, 〈〉, ‘ and – as lower symbols that share their
// glyphs, and a space as the tab Qt draws with its glyph); their localised forms swap
// digits, quotes and dashes for glyphs no character maps to, by the locale. The build
// therefore makes a copy of the installed serif without those, under a family of its own,
// in the folder "fonts" beside the program (tools/make_print_serif.py); the program loads
// it for itself, never into the system.

// Loads the copy's two weights from folder as application fonts and returns its family;
// an empty string, with nothing left loaded, unless both weights load: a bold made up
// from the regular weight would print other glyphs than the installed bold.
QString LoadPrintSerif(const QString& folder);

// The serif the printer canvas falls back on: the copy beside the program, loaded at the
// first call, or the installed kPrintFallbackFamily when the copy is missing or unusable.
QString PrintSerifFamily();
