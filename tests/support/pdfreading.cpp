/*
 * Runs mutool as an external program and parses what it prints. The stext output gives each
 * glyph's character and box, and the trace output gives each stroked straight segment with its
 * width, both as one list per page. VerifyTextsApart combines the two and asserts, page by page,
 * that no glyph box spans a stroked line and that no two glyph boxes overlap by more than a small
 * tolerance, except neighbouring glyphs of one text line, which may kern. A tool failure or a
 * failed check is reported through QTest, so these functions must run inside a test function.
 */
#include "tests/support/pdfreading.h"

#include <QProcess>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace testsupport {

QByteArray ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // Waits at most 120000 ms, two minutes; a tool that hangs longer, crashes or exits with a
    // non-zero code counts as not run.
    const bool ran = tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    // Standard output is read even on failure but returned only on success. qFail does not leave
    // the caller, so after a failure the caller gets an empty array and should check
    // QTest::currentTestFailed.
    const QByteArray output = tool.readAllStandardOutput();
    if (!ran)
        QTest::qFail(qPrintable(QStringLiteral("%1 %2 failed: %3 %4")
                                    .arg(program, arguments.join(QLatin1Char(' ')), tool.errorString(),
                                         QString::fromLocal8Bit(tool.readAllStandardError()))),
                     __FILE__, __LINE__);
    return ran ? output : QByteArray();
}

namespace {
QList<double> Numbers(QStringView text)
{
    QList<double> numbers;
    // The numbers come back in order. Empty parts between repeated spaces are skipped, and a part
    // that is not a number reads as 0.
    for (const QStringView part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) numbers.append(part.toDouble());
    return numbers;
}

QByteArray Draw(const QString& format, const QString& path)
{
    // -o - sends the drawing to standard output, -q keeps mutool quiet, and format picks the
    // output device, stext or trace here.
    return ToolOutput(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                                 format, QStringLiteral("-o"), QStringLiteral("-"), path});
}
} // namespace

QList<QList<PdfGlyph>> PdfGlyphs(const QString& path)
{
    QList<QList<PdfGlyph>> pages;
    QXmlStreamReader xml(Draw(QStringLiteral("stext"), path));
    // line counts every line element read so far and is never reset, so two glyphs share a number
    // only when they came from the same line element.
    int line = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("line")) {
            ++line;
        } else if (xml.name() == QLatin1String("char") && !pages.isEmpty()) {
            // The quad's four corners; the text is upright, so their bounds are the box.
            const QList<double> q = Numbers(xml.attributes().value(QLatin1String("quad")));
            // Example: a quad of 10 20 15 20 10 30 15 30 gives the box from (10, 20) to (15, 30).
            const auto [left, right] = std::minmax({q[0], q[2], q[4], q[6]});
            const auto [top, bottom] = std::minmax({q[1], q[3], q[5], q[7]});
            pages.last().append({xml.attributes().value(QLatin1String("c")).toString(),
                                 QRectF(QPointF(left, top), QPointF(right, bottom)), line});
        }
    }
    return pages;
}

QList<QList<PdfLine>> PdfLines(const QString& path)
{
    QList<QList<PdfLine>> pages;
    QXmlStreamReader xml(Draw(QStringLiteral("trace"), path));
    QTransform transform;
    double width = 0;
    // stroking is true only between the start and the end of a stroke_path, so the moveto and
    // lineto of filled paths are ignored.
    bool stroking = false;
    QPointF from;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("stroke_path")) stroking = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("stroke_path")) {
            const QList<double> m = Numbers(a.value(QLatin1String("transform")));
            // The path's points are in its own space; these six numbers are the matrix that maps
            // them onto the page.
            transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
            // The pages are drawn upright, scaled alike both ways.
            width = a.value(QLatin1String("linewidth")).toDouble() * m[0];
            stroking = true;
        } else if (stroking && (xml.name() == QLatin1String("moveto") || xml.name() == QLatin1String("lineto"))) {
            const QPointF to = transform.map(QPointF(a.value(QLatin1String("x")).toDouble(),
                                                     a.value(QLatin1String("y")).toDouble()));
            // Each lineto makes a segment from the previous point, while moveto only moves that
            // point; the path moveto a, lineto b, lineto c gives a-b and b-c.
            if (xml.name() == QLatin1String("lineto")) pages.last().append({QLineF(from, to), width});
            from = to;
        }
    }
    return pages;
}

QString PdfTrace(const QString& path) { return QString::fromUtf8(Draw(QStringLiteral("trace"), path)); }

namespace {
// Rounding in the file leaves boxes that merely touch a hair apart or over.
constexpr double kTouch = 0.01;

// Whether the box reaches over the whole stroke of the line, from one side to the other.
bool Crosses(const QRectF& box, const PdfLine& l)
{
    const QLineF& line = l.line;
    const double half = l.width / 2;
    // With the ends sorted, the tests below hold whichever way the line was drawn.
    const double x1 = std::min(line.x1(), line.x2()), x2 = std::max(line.x1(), line.x2());
    const double y1 = std::min(line.y1(), line.y2()), y2 = std::max(line.y1(), line.y2());
    if (x1 == x2) // a vertical line
        return box.left() < x1 - half && box.right() > x1 + half && box.top() < y2 && box.bottom() > y1;
    // Otherwise the box must reach past the stroke above and below y1 and overlap the line's x
    // range. Example: a stroke at y 100 of width 2 covers 99 to 101; a box from 98 to 102 crosses
    // it, but one from 99.5 to 102 ends inside the stroke and does not.
    return box.top() < y1 - half && box.bottom() > y1 + half && box.left() < x2 && box.right() > x1;
}

QString Describe(const PdfGlyph& g)
{
    return QStringLiteral("\"%1\" at %2, %3 to %4, %5")
        .arg(g.text)
        .arg(g.box.left())
        .arg(g.box.top())
        .arg(g.box.right())
        .arg(g.box.bottom());
}
} // namespace

void VerifyTextsApart(const QString& path)
{
    const QList<QList<PdfGlyph>> pages = PdfGlyphs(path);
    const QList<QList<PdfLine>> lines = PdfLines(path);
    // Pages are paired by index, so both readings of the same file must find the same number of
    // pages.
    QCOMPARE(lines.size(), pages.size());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // Each glyph with its place in the page's text: neighbours in a line may kern.
        QList<std::pair<PdfGlyph, qsizetype>> glyphs;
        for (qsizetype k = 0; k < pages[p].size(); ++k) glyphs.append({pages[p][k], k});
        // A page without glyphs or without lines fails; otherwise the checks below would pass with
        // nothing to check.
        QVERIFY(!glyphs.isEmpty() && !lines[p].isEmpty());
        for (const PdfGlyph& g : pages[p])
            for (const PdfLine& l : lines[p])
                QVERIFY2(!Crosses(g.box, l), qPrintable(QStringLiteral("page %1: %2 crosses the line %3, %4 to %5, %6")
                                                             .arg(p + 1)
                                                             .arg(Describe(g))
                                                             .arg(l.line.x1())
                                                             .arg(l.line.y1())
                                                             .arg(l.line.x2())
                                                             .arg(l.line.y2())));
        // Sorting by left edge lets the inner loop stop at the first glyph that starts right of
        // a's right edge less kTouch, since no later glyph can overlap a by more than that.
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const auto& a, const auto& b) { return a.first.box.left() < b.first.box.left(); });
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const auto& [a, at] = glyphs[i];
            for (qsizetype j = i + 1; j < glyphs.size() && glyphs[j].first.box.left() < a.box.right() - kTouch; ++j) {
                const auto& [b, bt] = glyphs[j];
                // at and bt are the indexes in the page's text order from before the sort, so only
                // direct neighbours on the same text line may overlap.
                if (a.line == b.line && std::abs(at - bt) == 1) continue;
                const QRectF both = a.box.intersected(b.box);
                // intersected gives an empty rectangle for boxes that are apart, so these pass.
                // Boxes that share only a sliver less than kTouch wide or high pass too, e.g.
                // boxes from 0 to 10 and from 9.995 to 20.
                QVERIFY2(both.width() <= kTouch || both.height() <= kTouch,
                         qPrintable(QStringLiteral("page %1: %2 overlaps %3").arg(p + 1).arg(Describe(a), Describe(b))));
            }
        }
    }
}

} // namespace testsupport
