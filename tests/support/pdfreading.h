#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace testsupport {

// What a PDF file shows a reader, as the tools of poppler-utils and mupdf-tools read it.
// Lengths are points from the top left corner of the page.

// What a program printed on its standard output; a failure of the running test when it
// cannot be run or fails.
QByteArray ToolOutput(const QString& program, const QStringList& arguments);

// One glyph: the character it reads back as and its box (mutool draw -F stext).
struct PdfGlyph {
    QString text;
    QRectF box;
    int line = 0; // the line of text it belongs to, counted over the page
};
// The glyphs of every page, page by page.
QList<QList<PdfGlyph>> PdfGlyphs(const QString& path);
// A straight line stroked on a page, and how wide its stroke is (mutool draw -F trace).
struct PdfLine {
    QLineF line;
    double width = 0;
};
// The lines of every page, page by page.
QList<QList<PdfLine>> PdfLines(const QString& path);
// The whole trace of the drawing (mutool draw -F trace): every glyph with the character
// that the file names it by.
QString PdfTrace(const QString& path);

// Checks every page: no glyph box crosses a line drawn across it, nor overlaps the box of
// another glyph; a box may end on a line (within its stroke), and the next glyph of the
// same line of text may kern into it.
void VerifyTextsApart(const QString& path);

} // namespace testsupport
