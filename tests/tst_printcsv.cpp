// What the reports print and write with: the CSV writer, the rounding and text rule of
// the print cells, and the canvas of a real printer.
#include "tests/support/recordingcanvas.h"
#include "tests/support/testsupport.h"

#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/printcanvas.h"
#include "platform/printfont.h"

#include <QFile>
#include <QFontInfo>
#include <QPageLayout>
#include <QPrinter>

using namespace testsupport;

namespace {
// A printer as the print dialog leaves it when the user prints to a PDF file.
void PrintToFile(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
}
} // namespace

class TestPrintCsv : public QObject {
    Q_OBJECT

private slots:
    void init() { Script().Reset(); }

    void csvField_data();
    void csvField();
    void csvTextGuardsFormulas_data();
    void csvTextGuardsFormulas();
    void csvFileIsMadeAnewWithBomAndLf();
    void roundHalfEven_data();
    void roundHalfEven();
    void textRectangleRule_data();
    void textRectangleRule();
    void fittedTextRule_data();
    void fittedTextRule();

    void printerCanvasPageAndFonts();
    void printerCanvasSendsOnlyAWholeDocument();
    void printerCanvasSendsTheChosenPages_data();
    void printerCanvasSendsTheChosenPages();
};

void TestPrintCsv::csvField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "食費/外食" << "食費/外食";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks and a leading ideographic space stay") << "　収入合計 " << "　収入合計 ";
    QTest::newRow("full-width comma") << "食費，雑費" << "食費，雑費";
    QTest::newRow("comma") << "食費,雑費" << "\"食費,雑費\"";
    QTest::newRow("double quote") << "\"特売\"品" << "\"\"\"特売\"\"品\"";
    QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
}

void TestPrintCsv::csvField()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    QCOMPARE(CsvField(field), written);
}

void TestPrintCsv::csvTextGuardsFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // as the CSV line holds it
    // What a spreadsheet would run as a formula is written as text.
    QTest::newRow("=") << "=1+1" << "'=1+1";
    QTest::newRow("+") << "+81-3" << "'+81-3";
    QTest::newRow("-") << "-雑費" << "'-雑費";
    QTest::newRow("@") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("tab") << "\t=1" << "'\t=1";
    QTest::newRow("carriage return, quoted as well") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("= with a comma, quoted as well") << "=1,2" << "\"'=1,2\"";
    // Any other first character stands.
    QTest::newRow("letter") << "食費/=外食" << "食費/=外食";
    QTest::newRow("digit") << "1=1" << "1=1";
    QTest::newRow("blank") << " =1" << " =1";
    QTest::newRow("ideographic space") << "　収入合計" << "　収入合計";
    QTest::newRow("full-width equals") << "＝1+1" << "＝1+1";
    QTest::newRow("apostrophe") << "'=1" << "'=1";
    QTest::newRow("line feed") << "\n=1" << "\"\n=1\"";
    QTest::newRow("empty") << "" << "";
}

void TestPrintCsv::csvTextGuardsFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(CsvField(CsvText(text)), written);
}

void TestPrintCsv::csvFileIsMadeAnewWithBomAndLf()
{
    const QString path = AppDir() + QStringLiteral("/writer.csv");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
    }
    {
        CsvWriter csv(path);
        csv.WriteLine({QStringLiteral("2019"), QStringLiteral("a,b")});
        // More than one buffer's worth, so that the file is written in pieces.
        for (int i = 0; i < 1000; ++i) csv.WriteLine({QStringLiteral("行"), QString::number(i)});
        csv.Close();
    }
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "2019,\"a,b\"\n"));
    QVERIFY(bytes.endsWith("\xE8\xA1\x8C,999\n"));
    QCOMPARE(bytes.count('\n'), 1001);
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.contains('x'));
}

void TestPrintCsv::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("223.5 to the even 224") << 223.5 << 224;
    QTest::newRow("224.5 to the even 224") << 224.5 << 224;
    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("1.5 to 2") << 1.5 << 2;
    QTest::newRow("below a half") << 458.333 << 458;
    QTest::newRow("above a half") << 2.5001 << 3;
    QTest::newRow("negative half") << -1.5 << -2;
    QTest::newRow("whole") << 277.0 << 277;
}

void TestPrintCsv::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestPrintCsv::textRectangleRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::addColumn<QList<double>>("rect");
    // At 600 dpi a full-width character is size x 600 / 96 pixels wide, one below U+0080 half.
    QTest::newRow("narrower than the cell: the cell") << "1月" << 10.0 << QList<double>({100, 50, 377, 274});
    QTest::newRow("wider: as wide as the text, from the cell's left")
        << "給与/基本給" << 10.0 << QList<double>({100, 50, 444, 274});
    QTest::newRow("437.5 rounds up to the even 438") << "給与給与給与給" << 10.0 << QList<double>({100, 50, 538, 274});
    QTest::newRow("312.5 rounds down to the even 312") << "給与給与給" << 10.0 << QList<double>({100, 50, 412, 274});
}

void TestPrintCsv::textRectangleRule()
{
    QFETCH(QString, text);
    QFETCH(double, size);
    QFETCH(QList<double>, rect);
    CanvasRecording recording;
    RecordingCanvas canvas(recording);
    canvas.SelectDPI(600, 600);
    canvas.SetFontSize(size);
    canvas.BeginDoc();
    PlaceText(canvas, 100, 50, 277, 224, text);
    QCOMPARE(recording.Texts().size(), 1);
    QCOMPARE(recording.Texts().first().numbers, rect);
    QCOMPARE(recording.Texts().first().text, text);
}

void TestPrintCsv::fittedTextRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stretch");
    QTest::addColumn<double>("size");
    // A cell 277 wide keeps 6.925 clear on either side: 263.15 for the text. At size 9
    // and 600 dpi a character below U+0080 is 28.125 wide.
    QTest::newRow("1 character") << "0" << 1.0 << 9.0;
    QTest::newRow("9 characters, 253.1: fits") << "1,234,567" << 1.0 << 9.0;
    QTest::newRow("10 characters, 281.25: condensed") << "-1,234,567" << 263.15 / 281.25 << 9.0;
    QTest::newRow("14 characters: condensed") << "-9,999,999,999" << 263.15 / 393.75 << 9.0;
    QTest::newRow("the widest amount: most condensed and smaller")
        << "-9,223,372,036,854,775,808" << kMostCondensed << 9 * 263.15 / (731.25 * kMostCondensed);
}

void TestPrintCsv::fittedTextRule()
{
    QFETCH(QString, text);
    QFETCH(double, stretch);
    QFETCH(double, size);
    CanvasRecording recording;
    RecordingCanvas canvas(recording);
    canvas.SelectDPI(600, 600);
    canvas.SetFontSize(9);
    canvas.BeginDoc();
    PlaceFitted(canvas, 100, 50, 277, 224, text, 9);
    QCOMPARE(recording.Texts().size(), 1);
    const CanvasCall drawn = recording.Texts().first();
    QCOMPARE(drawn.text, text);
    // Whole, in the cell's rectangle, centred and clear of its lines.
    QCOMPARE(drawn.numbers, QList<double>({100, 50, 377, 274}));
    QCOMPARE(drawn.fontStretch, stretch);
    // Smaller, where it must be, as far as it must be, give or take a step.
    QVERIFY2(drawn.fontSize <= size + 1e-9 && drawn.fontSize >= 0.98 * size,
             qPrintable(QString::number(drawn.fontSize)));
    const auto [left, right] = DrawnSpan(drawn);
    QVERIFY2(left >= 100 + 277 / 40.0 - 1e-6 && right <= 377 - 277 / 40.0 + 1e-6,
             qPrintable(QStringLiteral("%1 to %2").arg(left).arg(right)));
    // Afterwards the canvas draws as before.
    QCOMPARE(recording.calls.last().fontSize, 9.0);
    QCOMPARE(recording.calls.last().fontStretch, 1.0);
}

void TestPrintCsv::printerCanvasPageAndFonts()
{
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, AppDir() + QStringLiteral("/canvas.pdf"));
    PrinterCanvas canvas(printer);
    canvas.SelectDPI(600, 600);
    // A4 less 10 mm on each side: 190 x 277 mm at 600 dpi, give or take the whole points
    // Qt rounds the page and its margins to.
    QVERIFY2(qAbs(canvas.PageWidth() - 4488) <= 8, qPrintable(QString::number(canvas.PageWidth())));
    QVERIFY2(qAbs(canvas.PageHeight() - 6543) <= 8, qPrintable(QString::number(canvas.PageHeight())));

    canvas.SetFontSize(10);
    canvas.SetFontFamily(QStringLiteral("\u216F\uFF33\u3000\u660E\u671D"));
    QCOMPARE(QFontInfo(canvas.CurrentFont()).family(), PrintSerifFamily());
    // A full-width character is one em, and sizes are 1/96 inch: at 600 dpi 10 is 62.5
    // pixels and 9 is 56.25, not the 83.3 and 75 of points, within the pixel the font
    // engine rounds its size to.
    QVERIFY(qAbs(canvas.TextWidth(QStringLiteral("給与")) - 125) <= 2);
    canvas.SetFontSize(9);
    QVERIFY(qAbs(canvas.TextWidth(QStringLiteral("給")) - 56.25) <= 1);
    canvas.SetFontSize(20);
    QVERIFY(qAbs(canvas.TextWidth(QStringLiteral("給与")) - 250) <= 2);
    canvas.SetFontStyle(FontStyle::Bold);
    QVERIFY(QFontInfo(canvas.CurrentFont()).bold());
    // A family that is installed is the one used.
    canvas.SetFontFamily(QStringLiteral("DejaVu Serif"));
    QCOMPARE(QFontInfo(canvas.CurrentFont()).family(), QStringLiteral("DejaVu Serif"));
}

void TestPrintCsv::printerCanvasSendsOnlyAWholeDocument()
{
    const QString path = AppDir() + QStringLiteral("/whole.pdf");
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, path);
    PrinterCanvas canvas(printer);
    canvas.SelectDPI(600, 600);
    auto page = [&] {
        canvas.SetFontSize(12);
        canvas.FillText(QRectF(100, 100, 2000, 200), QStringLiteral("2019年度　レポート"));
        canvas.SetStrokeThickness(2);
        canvas.SetStrokeDash(StrokeDash::Dot);
        canvas.DrawLine(QPointF(100, 400), QPointF(4000, 400));
    };
    // A document that fails on its way reaches nothing: no file at all.
    QVERIFY_THROWS_EXCEPTION(AppError, PrintDocument(canvas, [&] {
        page();
        canvas.NewPage();
        throw AppError(QStringLiteral("途中で失敗"));
    }));
    QVERIFY(!QFile::exists(path));
    // A whole one does, with its pages.
    PrintDocument(canvas, [&] {
        page();
        canvas.NewPage();
        page();
    });
    const QByteArray pdf = ReadAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(PdfPageCount(path), 2);
}

void TestPrintCsv::printerCanvasSendsTheChosenPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("pages"); // the pages sent, told by their glyphs
    QTest::newRow("none chosen: all") << 0 << 0 << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("2 to 2") << 2 << 2 << QList<int>({2});
    QTest::newRow("the first") << 1 << 1 << QList<int>({1});
    QTest::newRow("2 to 4") << 2 << 4 << QList<int>({2, 3, 4});
    QTest::newRow("4 to past the end") << 4 << 9 << QList<int>({4, 5});
    QTest::newRow("wholly past the end: nothing") << 6 << 7 << QList<int>();
}

void TestPrintCsv::printerCanvasSendsTheChosenPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, pages);
    const QString path = AppDir() + QStringLiteral("/range.pdf");
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, path);
    printer.setPrintRange(from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    printer.setFromTo(from, to);
    PrinterCanvas canvas(printer);
    canvas.SelectDPI(600, 600);
    canvas.SetFontSize(10);
    // Page n draws n glyphs, and a line.
    PrintDocument(canvas, [&] {
        for (int page = 1; page <= 5; ++page) {
            if (page > 1) canvas.NewPage();
            canvas.FillText(QRectF(100, 100, 2000, 200), QString(page, QChar(0x7D66)));
            canvas.DrawLine(QPointF(100, 400), QPointF(4000, 400));
        }
    });
    if (pages.isEmpty()) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(PdfPageCount(path), pages.size());
    QCOMPARE(PdfPageGlyphs(path), pages);
}

DP_TEST_MAIN(TestPrintCsv)
#include "tst_printcsv.moc"
