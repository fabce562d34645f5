// What the reports print and write with: the CSV writer, the rounding and text rule of
// the print cells, and the canvas of a real printer.
#include "tests/support/recordingcanvas.h"
#include "tests/support/testsupport.h"

#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/printcanvas.h"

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
    void csvFileIsMadeAnewWithBomAndLf();
    void roundHalfEven_data();
    void roundHalfEven();
    void textRectangleRule_data();
    void textRectangleRule();

    void printerCanvasPageAndFonts();
    void printerCanvasSendsOnlyAWholeDocument();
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
    // At 600 dpi a full-width character is size x 600 / 72 pixels wide, one below U+0080 half.
    QTest::newRow("narrower than the cell: the cell") << "1月" << 10.0 << QList<double>({100, 50, 377, 274});
    QTest::newRow("wider: as wide as the text, from the cell's left")
        << "給与/基本給" << 10.0 << QList<double>({100, 50, 558, 274});
    QTest::newRow("337.5 rounds up to the even 338") << "給与給与1" << 9.0 << QList<double>({100, 50, 438, 274});
    QTest::newRow("412.5 rounds down to the even 412") << "給与給与給1" << 9.0 << QList<double>({100, 50, 512, 274});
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
    QCOMPARE(QFontInfo(canvas.CurrentFont()).family(), kPrintFallbackFamily);
    // A full-width character is one em, 10 points at 600 dpi: 83.3 pixels, within the
    // pixel the font engine rounds its size to.
    QVERIFY(qAbs(canvas.TextWidth(QStringLiteral("給与")) - 166.7) <= 2);
    canvas.SetFontSize(20);
    QVERIFY(qAbs(canvas.TextWidth(QStringLiteral("給与")) - 333.3) <= 2);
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

DP_TEST_MAIN(TestPrintCsv)
#include "tst_printcsv.moc"
