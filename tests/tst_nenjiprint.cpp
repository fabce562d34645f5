// Printing of the yearly report: page geometry at 600 dpi, heading and lines, the blocks
// and their page breaks, styles, failures, and a real print to a PDF file.
#include "tests/support/pdfreading.h"
#include "tests/support/printing.h"
#include "tests/support/recordingcanvas.h"
#include "tests/support/testsupport.h"

#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "reports/unitNenjiReport.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>

using namespace testsupport;

namespace {
// The family the report asks for: U+216F, U+FF33, U+3000, U+660E, U+671D.
const QString kMincho = QStringLiteral("\u216F\uFF33\u3000\u660E\u671D");

// Income category 1 with sub-items 2 and 3, expense category 10 with sub-item 11.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (1, 2, '給与', 1, 2), (2, 2, '給与/基本給', 1, 0), (3, 2, '給与/賞与', 1, 0),"
    " (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);");

QString Entry(int tuki, int kind, int himoku, qint64 amount)
{
    return QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, %1, Bikou)"
                          " VALUES('2019-%2-01', 2019, %3, 1, 1, %4, %5, %6, '');")
        .arg(kind == 2 ? QStringLiteral("Nyuukin") : QStringLiteral("Syukkin"))
        .arg(tuki, 2, 10, QLatin1Char('0'))
        .arg(tuki)
        .arg(kind)
        .arg(himoku)
        .arg(amount);
}

const QString kEntries = Entry(1, 2, 2, 1234567) + Entry(6, 2, 3, 500000) + Entry(1, 1, 11, 2469134);

// An income category with subItems sub-items and an expense category with one.
QString Tree(int subItems)
{
    QString sql = QStringLiteral("INSERT INTO Himoku VALUES (1, 2, '収入分類', 1, %1), (500, 1, '支出分類', 500, 1),"
                                 " (501, 1, '支出分類/項目', 500, 0);")
                      .arg(subItems);
    for (int k = 0; k < subItems; ++k)
        sql += QStringLiteral("INSERT INTO Himoku VALUES (%1, 2, '収入分類/項目%2', 1, 0);").arg(100 + k).arg(k);
    return sql;
}

TfrmNenjiReport* F() { return frmNenjiReport; }

void Print2019(const std::function<void()>& before = [] {}) { PrintYearlyReport(QStringLiteral("2019"), before); }

// The text's rectangle as left, top, right, bottom.
QList<double> Rect(const CanvasCall& text) { return text.numbers; }

// The y of horizontal line n, and the top of print row r, on a 4800 x 6800 page.
constexpr int kLh = 149;
constexpr int kCw = 277;
double LineY(int n) { return 298 + n * kLh; }
double RowTop(int r) { return kLh * r + 120; }
double ColumnX(int c) { return kCw * c + 60; }

bool IsHorizontal(const CanvasCall& line) { return line.numbers[1] == line.numbers[3]; }

QList<CanvasCall> LinesAt(const QList<CanvasCall>& lines, double y)
{
    QList<CanvasCall> found;
    for (const CanvasCall& l : lines)
        if (IsHorizontal(l) && l.numbers[1] == y) found.append(l);
    return found;
}

// A book whose income category 給与 has a sub-item of each of these stored names, each with
// 12,345 in January; and the expense categories 食 and 食費 with a sub-item each.
QString BookOfNames(const QStringList& names)
{
    QString sql = QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0);"
                                 "INSERT INTO Himoku VALUES (1, 2, '給与', 1, %1), (10, 1, '食', 10, 1),"
                                 " (11, 1, '食/外', 10, 0), (20, 1, '食費', 20, 1), (21, 1, '食費/外食', 20, 0);")
                      .arg(names.size());
    for (qsizetype k = 0; k < names.size(); ++k) {
        QString name = names[k];
        sql += QStringLiteral("INSERT INTO Himoku VALUES (%1, 2, '%2', 1, 0);").arg(100 + k).arg(name.replace('\'', "''"));
        sql += Entry(1, 2, int(100 + k), 12345);
    }
    return sql + Entry(1, 1, 11, 500) + Entry(2, 1, 21, 500);
}

} // namespace

class TestNenjiPrint : public QObject {
    Q_OBJECT

private slots:
    void init() { Script().Reset(); }
    void cleanup()
    {
        PrintToPrinter();
        StopProgram();
    }

    void pageGeometry_data();
    void pageGeometry();
    void headingAndLines();
    void blocksAndPageBreaks_data();
    void blocksAndPageBreaks();
    void boldOnlyOnCategoryAndTotalNames();
    void nameWiderThanAColumnRunsToTheRight();
    void amountsStayInTheirColumns_data();
    void amountsStayInTheirColumns();
    void namesStayInTheNameArea_data();
    void namesStayInTheNameArea();
    void longNamesPrintApartInAPdf();
    void categoryOfAnotherKindPushesNoRowOut();
    void movedColumnsPrintInTheirPlaces();
    void cancelledDialogPrintsNothing();
    void failedPrintIsGivenUpAndReported();
    void printsToAPdfFileThroughTheDialog_data();
    void printsToAPdfFileThroughTheDialog();
    void pdfThatCannotBeWrittenIsReported();
    void printsTheChosenPagesToAPdfFile_data();
    void printsTheChosenPagesToAPdfFile();
};

void TestNenjiPrint::pageGeometry_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QList<int>>("pos"); // margin, PW, PH, Cw, Lh, LP0.X, LP0.Y
    QTest::addColumn<int>("textHeight");
    QTest::newRow("4800 x 6800") << QSize(4800, 6800) << QList<int>({60, 4440, 6440, 277, 149, 60, 298}) << 224;
    QTest::newRow("A4 at 600 dpi") << QSize(4961, 7016) << QList<int>({62, 4589, 6644, 286, 154, 62, 308}) << 231;
}

void TestNenjiPrint::pageGeometry()
{
    QFETCH(QSize, page);
    QFETCH(QList<int>, pos);
    QFETCH(int, textHeight);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    r.pageWidth = page.width();
    r.pageHeight = page.height();
    Print2019();

    QCOMPARE(r.Ops().mid(0, 2), QStringList({"SelectDPI", "BeginDoc"}));
    QCOMPARE(r.calls.first().numbers, QList<double>({600, 600}));
    const TNenjiReportPosPages& p = NenjiPos;
    QCOMPARE(QList<int>({p.margin, p.PW, p.PH, p.Cw, p.Lh, p.LP0.x(), p.LP0.y()}), pos);

    const int margin = pos[0], cw = pos[3], lh = pos[4], x0 = pos[5], y0 = pos[6];
    const double right = x0 + 16 * cw, bottom = y0 + 41 * lh;
    const QList<CanvasCall> lines = r.Lines(1);
    QCOMPARE(LinesAt(lines, y0).first().numbers, QList<double>({double(x0), double(y0), right, double(y0)}));
    QCOMPARE(LinesAt(lines, bottom).size(), 1);
    bool frameRight = false;
    for (const CanvasCall& l : lines)
        frameRight |= l.numbers == QList<double>({right, double(y0), right, bottom});
    QVERIFY(frameRight);
    // Texts hang from twice the margin, 1.5 rows high (rounded half to even).
    for (const CanvasCall& t : r.Texts()) QCOMPARE(t.numbers[3] - t.numbers[1], double(textHeight));
    const CanvasCall title = r.Text(QStringLiteral("2019年度　レポート"), 1);
    QCOMPARE(title.numbers[0], double(4 * cw + x0));
    QCOMPARE(title.numbers[1], double(2 * margin));
    QCOMPARE(r.Text(QStringLiteral("1月"), 1).numbers, QList<double>({double(3 * cw + x0), double(lh + 2 * margin),
                                                                       double(4 * cw + x0), double(lh + 2 * margin + textHeight)}));
}

void TestNenjiPrint::headingAndLines()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    QCOMPARE(r.Pages(), 2);
    const QString madeOn = MadeOnText(QDate::currentDate());
    for (int page = 1; page <= 2; ++page) {
        const CanvasCall title = r.Text(QStringLiteral("2019年度　レポート"), page);
        QCOMPARE(title.fontFamily, kMincho);
        QCOMPARE(title.fontSize, 12.0);
        QCOMPARE(title.fillColor, claBlack);
        QCOMPARE(title.fillKind, BrushKind::Solid);
        const CanvasCall date = r.Text(madeOn, page);
        QCOMPARE(date.fontSize, 10.0);
        QCOMPARE(date.numbers[0], ColumnX(12));
        QCOMPARE(date.numbers[1], RowTop(0));
        for (int m = 1; m <= 12; ++m) {
            const CanvasCall month = r.Text(QString::number(m) + QStringLiteral("月"), page);
            QCOMPARE(month.numbers[0], ColumnX(m + 2));
            QCOMPARE(month.numbers[1], RowTop(1));
            QCOMPARE(month.fontSize, 10.0);
        }
        QCOMPARE(r.Text(QStringLiteral("合　計"), page).numbers[0], ColumnX(15));
        const CanvasCall label = r.Text(page == 1 ? QStringLiteral(" 収入") : QStringLiteral(" 支出"), page);
        QCOMPARE(label.numbers[0], ColumnX(1));
        QCOMPARE(label.numbers[1], RowTop(1));

        // Solid: lines 0, 1 and 41 and the columns 0, 3, 15 and 16; dotted: the month columns.
        QList<double> solidRows, solidColumns, dottedColumns;
        for (const CanvasCall& l : r.Lines(page)) {
            QCOMPARE(l.strokeThickness, 2.0);
            QCOMPARE(l.strokeColor, claBlack);
            QCOMPARE(l.strokeKind, BrushKind::Solid);
            if (IsHorizontal(l)) {
                if (l.strokeDash == StrokeDash::Solid) solidRows.append((l.numbers[1] - 298) / kLh);
                continue;
            }
            QCOMPARE(l.numbers[1], LineY(0));
            QCOMPARE(l.numbers[3], LineY(41));
            (l.strokeDash == StrokeDash::Solid ? solidColumns : dottedColumns).append((l.numbers[0] - 60) / kCw);
        }
        QCOMPARE(solidRows, QList<double>({0, 1, 41}));
        QCOMPARE(solidColumns, QList<double>({0, 3, 15, 16}));
        QCOMPARE(dottedColumns, QList<double>({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    }
    QCOMPARE(r.Ops().last(), QStringLiteral("EndDoc"));
}

void TestNenjiPrint::blocksAndPageBreaks_data()
{
    QTest::addColumn<QString>("himoku");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("totalPage"); // the page of the income total
    QTest::addColumn<int>("totalRow");  // its print row
    // The block of the income rows and their total: 1 category, its sub-items, the total.
    QTest::newRow("income block of 40 rows") << Tree(38) << 2 << 1 << 41;
    QTest::newRow("income block of 41 rows") << Tree(39) << 3 << 2 << 2;
    QTest::newRow("empty category table") << QString() << 2 << 1 << 2;
}

void TestNenjiPrint::blocksAndPageBreaks()
{
    QFETCH(QString, himoku);
    QFETCH(int, pages);
    QFETCH(int, totalPage);
    QFETCH(int, totalRow);
    MakeDatabase(DefaultDb(), himoku + QStringLiteral("INSERT INTO Items(Nen, Tuki, SisanNo, SyubetuNo, HimokuNo, Syukkin)"
                                                      " VALUES (2019, 1, 1, 1, 9999, 10);"));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    QCOMPARE(r.Pages(), pages);
    for (int page = 1; page <= pages; ++page) {
        // Every page has its heading, and the label of the block it holds.
        QVERIFY(r.TextStrings(page).contains(QStringLiteral("2019年度　レポート")));
        const bool income = page < pages;
        QVERIFY(r.TextStrings(page).contains(income ? QStringLiteral(" 収入") : QStringLiteral(" 支出")));
        QVERIFY(!r.TextStrings(page).contains(income ? QStringLiteral(" 支出") : QStringLiteral(" 収入")));
    }
    const CanvasCall total = r.Text(QStringLiteral("　収入合計"), totalPage);
    QCOMPARE(total.numbers[0], ColumnX(0));
    QCOMPARE(total.numbers[1], RowTop(totalRow));
    // A total row has dotted lines above and below.
    for (int n : {totalRow - 1, totalRow}) {
        const QList<CanvasCall> at = LinesAt(r.Lines(totalPage), LineY(n));
        QVERIFY2(!at.isEmpty() && at.last().strokeDash == StrokeDash::Dot, qPrintable(QString::number(n)));
    }
    // The expense block starts its own page: its total, a blank band, then the balance.
    const int last = r.Pages();
    const int expenseRows = himoku.isEmpty() ? 0 : 2;
    QCOMPARE(r.Text(QStringLiteral("　支出合計"), last).numbers[1], RowTop(2 + expenseRows));
    QCOMPARE(r.Text(QStringLiteral("　差引合計"), last).numbers[1], RowTop(4 + expenseRows));
    QCOMPARE(r.Text(QStringLiteral("-10"), last).numbers[1], RowTop(4 + expenseRows));
    if (himoku.isEmpty()) {
        QStringList names;
        for (const CanvasCall& t : r.Texts(1))
            if (t.numbers[0] == ColumnX(0)) names.append(t.text);
        QCOMPARE(names, QStringList({"　収入合計"}));
    }
}

void TestNenjiPrint::boldOnlyOnCategoryAndTotalNames()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    const QStringList bold = {"給与", "食費", "　収入合計", "　支出合計", "　差引合計"};
    int amounts = 0;
    for (const CanvasCall& t : r.Texts()) {
        QCOMPARE(t.fontStyle == FontStyle::Bold, bold.contains(t.text));
        const bool reportRow = t.numbers[1] >= RowTop(2);
        if (reportRow && t.numbers[0] >= ColumnX(3)) {
            // Condensed only when too wide for its column: here the balance -1,234,567.
            QCOMPARE(t.fontSize, 9.0);
            QCOMPARE(t.fontStretch == 1, t.text != QStringLiteral("-1,234,567"));
            ++amounts;
        } else if (reportRow) {
            QCOMPARE(t.fontSize, 10.0);
        }
    }
    // The sub-item, the total and the balance rows; an empty cell prints nothing.
    QCOMPARE(amounts, 2 + 2 + 3 + 2 + 2 + 13);
    const CanvasCall balance = r.Text(QStringLiteral("-1,234,567"), 2);
    QCOMPARE(balance.numbers[0], ColumnX(3));
    QCOMPARE(balance.numbers[1], RowTop(6));
}

void TestNenjiPrint::nameWiderThanAColumnRunsToTheRight()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    // 5.5 characters of size 10 (1/96 inch) at 600 dpi: 343.75, rounded.
    const CanvasCall name = r.Text(QStringLiteral("給与/基本給"), 1);
    QCOMPARE(Rect(name), QList<double>({60, RowTop(3), 60 + 344, RowTop(3) + 224}));
    // One narrower than its column is centred in it.
    const CanvasCall amount = r.Text(QStringLiteral("500,000"), 1);
    QCOMPARE(Rect(amount), QList<double>({ColumnX(8), RowTop(4), ColumnX(9), RowTop(4) + 224}));
}

void TestNenjiPrint::amountsStayInTheirColumns_data() { AddAmountRows(); }

void TestNenjiPrint::amountsStayInTheirColumns()
{
    QFETCH(qint64, amount);
    // An expense in January: the sub-item's and the total's amounts, the balance negative.
    MakeDatabase(DefaultDb(), kBook + Entry(1, 1, 11, amount));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    int amounts = 0;
    for (const CanvasCall& t : r.Texts()) {
        if (t.numbers[1] < RowTop(2) || t.numbers[0] < ColumnX(3)) continue; // the heading, the names
        ++amounts;
        // The column's rectangle, as for any text that fits; the text whole and inside the
        // column's lines, at the size of the amounts unless it is too wide for that.
        const int column = qRound((t.numbers[0] - 60) / kCw);
        QCOMPARE(Rect(t), QList<double>({ColumnX(column), t.numbers[1], ColumnX(column + 1), t.numbers[3]}));
        const auto [left, right] = DrawnSpan(t);
        QVERIFY2(left > ColumnX(column) && right < ColumnX(column + 1), qPrintable(t.text));
        // Condensed where it must be, and smaller only past the most condensed.
        const double room = kCw * 0.95;
        QCOMPARE(t.fontStretch < 1, RecordedWidth(t.text, 9, 600) > room);
        QCOMPARE(t.fontSize < 9, RecordedWidth(t.text, 9, 600, kMostCondensed) > room);
        QVERIFY(t.fontSize <= 9 && t.fontStretch >= kMostCondensed);
    }
    // January and the year of the sub-item, the total and the balance; the balance's
    // eleven months without entries.
    QCOMPARE(amounts, 2 + 2 + 2 + 11);
    QCOMPARE(r.Text(FormatMoney(amount), 2).numbers[0], ColumnX(3));
    QCOMPARE(r.Text(FormatMoney(-amount), 2).numbers[0], ColumnX(3));
    // The names after the amounts keep their size and width.
    QCOMPARE(r.Text(QStringLiteral("　差引合計"), 2).fontSize, 10.0);
    QCOMPARE(r.Text(QStringLiteral("　差引合計"), 2).fontStretch, 1.0);
}

void TestNenjiPrint::namesStayInTheNameArea_data()
{
    QTest::addColumn<QString>("name"); // a sub-item's stored name
    // The name area, print columns 0 to 2, holds 12.6 full-width characters of size 10.
    for (int length : {4, 13, 14, 27, 41, 60})
        QTest::addRow("%d full-width characters", length) << QStringLiteral("給与/") + LongName(length - 3);
    for (int length : {14, 27, 60})
        QTest::addRow("%d characters with Latin letters", length) << QStringLiteral("給与/") + LongName(length - 3, true);
}

void TestNenjiPrint::namesStayInTheNameArea()
{
    QFETCH(QString, name);
    MakeDatabase(DefaultDb(), BookOfNames({name}));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    const CanvasCall printed = r.Text(name, 1);
    QCOMPARE(printed.numbers[1], RowTop(3));
    VerifyFitted(printed, ColumnX(0), kCw, 3 * kCw, 10);
    // What follows keeps its size and width: the amounts beside it, the names after it.
    for (const QString& text : {QStringLiteral("12,345"), QStringLiteral("　収入合計")}) {
        const CanvasCall after = r.Text(text, 1);
        QCOMPARE(after.fontSize, text == QStringLiteral("12,345") ? 9.0 : 10.0);
        QCOMPARE(after.fontStretch, 1.0);
    }
}

void TestNenjiPrint::longNamesPrintApartInAPdf()
{
    // Names of 1 to 60 characters, full-width or with Latin letters, beside their amounts.
    QStringList names;
    for (int length = 4; length <= 60; ++length) names << QStringLiteral("給与/") + LongName(length - 3);
    for (int length : {8, 14, 20, 27, 33, 41, 50, 60}) names << QStringLiteral("給与/") + LongName(length - 3, true);
    MakeDatabase(DefaultDb(), BookOfNames(names));
    StartProgram();
    const QString pdf = AppDir() + QStringLiteral("/names.pdf");
    Script().printFiles << pdf;
    Print2019();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(PdfPageCount(pdf), 3);
    VerifyTextsApart(pdf);
    // Narrower, the longest names still read back whole.
    VerifyPdfText(pdf, {names[56], names.last(), QStringLiteral("食費/外食")});
}

void TestNenjiPrint::categoryOfAnotherKindPushesNoRowOut()
{
    // Kind 0 sorts after the expense rows, which it once took the place of.
    MakeDatabase(DefaultDb(), kBook + kEntries +
                                  QStringLiteral("INSERT INTO Himoku VALUES (30, 0, '他', 30, 1), (31, 0, '他/項目', 30, 0);"));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019();
    QCOMPARE(r.Pages(), 2);
    const auto names = [&r](int page) {
        QStringList found;
        for (const CanvasCall& t : r.Texts(page))
            if (t.numbers[0] == ColumnX(0) && t.numbers[1] >= RowTop(2)) found.append(t.text);
        return found;
    };
    QCOMPARE(names(1), QStringList({"給与", "給与/基本給", "給与/賞与", "　収入合計"}));
    QCOMPARE(names(2), QStringList({"食費", "食費/外食", "　支出合計", "　差引合計"}));
    QCOMPARE(r.Text(QStringLiteral("2,469,134"), 2).numbers[1], RowTop(3));
}

void TestNenjiPrint::movedColumnsPrintInTheirPlaces()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print2019([] {
        QHeaderView* header = F()->grdNenjiReport->horizontalHeader();
        header->moveSection(1, 13);
        header->moveSection(0, 6);
        header->moveSection(14, 2);
    });
    QCOMPARE(r.Text(QStringLiteral("給与/基本給"), 1).numbers[0], ColumnX(0));
    QCOMPARE(r.Text(QStringLiteral("1,234,567"), 1).numbers[0], ColumnX(3));
    QCOMPARE(r.Text(QStringLiteral("給与"), 1).fontStyle, FontStyle::Bold);
    QCOMPARE(r.Text(QStringLiteral("-1,234,567"), 2).numbers[0], ColumnX(3));
}

void TestNenjiPrint::cancelledDialogPrintsNothing()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    WhileModal(frmMain->mnu5NenjiReport, [&](QWidget*) {
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2019"));
        Script().printAnswers << false;
        Click(F()->btnNenjiPrint);
    });
    QCOMPARE(Script().printDialogs, 1);
    QCOMPARE(r.calls.size(), 0);
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiPrint::failedPrintIsGivenUpAndReported()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    r.failOn = QStringLiteral("NewPage");
    Print2019();
    // The document was begun, failed at the page break, and was given up, not ended.
    QCOMPARE(r.Ops().count(QStringLiteral("BeginDoc")), 1);
    QCOMPARE(r.Ops().last(), QStringLiteral("Abort"));
    QVERIFY(!r.Ops().contains(QStringLiteral("EndDoc")));
    QCOMPARE(r.Pages(), 0);
    QCOMPARE(Script().messages, QStringList({r.failText}));
    // The next print goes through.
    r.Reset();
    Print2019();
    QCOMPARE(r.Pages(), 2);
}

void TestNenjiPrint::printsToAPdfFileThroughTheDialog_data()
{
    QTest::addColumn<QString>("himoku");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("words"); // found in the PDF's text as printed
    QTest::newRow("ten rows") << kBook << 2 << QStringList({"食費", "外食", "給与", "12月"});
    QTest::newRow("income block of 41 rows") << Tree(39) << 3 << QStringList({"収入分類", "項目38", "支出分類"});
    // Kanji that the installed serif draws with the glyphs of CJK radicals.
    QTest::newRow("names of kanji shared with radicals")
        << QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0);"
                          "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
                          " (1, 2, '月給', 1, 2), (2, 2, '月給/日当', 1, 0), (3, 2, '月給/賞与', 1, 0),"
                          " (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);")
        << 2 << QStringList({"食費", "外食", "月給", "日当", "12月"});
}

void TestNenjiPrint::printsToAPdfFileThroughTheDialog()
{
    QFETCH(QString, himoku);
    QFETCH(int, pages);
    QFETCH(QStringList, words);
    MakeDatabase(DefaultDb(), himoku + kEntries);
    StartProgram();
    const QString pdf = AppDir() + QStringLiteral("/report.pdf");
    QFile::remove(pdf);
    Script().printFiles << pdf;
    Print2019();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(PdfPageCount(pdf), pages);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Its text reads back as printed, never as look-alike radicals.
    VerifyPdfText(pdf, words);
    // The family asked for is not installed: the copy of the Japanese serif prints every
    // character, in both its weights (category names are bold).
    QVERIFY(bytes.contains("dPurnavoSerifJP-Regular"));
    QVERIFY(bytes.contains("dPurnavoSerifJP-Bold"));
}

void TestNenjiPrint::pdfThatCannotBeWrittenIsReported()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    const QString pdf = AppDir() + QStringLiteral("/no/such/folder/report.pdf");
    Script().printFiles << pdf;
    Print2019();
    QCOMPARE(Script().messages.size(), 1);
    QVERIFY(Script().messages.first().contains(pdf));
    QVERIFY(!QFile::exists(pdf));
}

void TestNenjiPrint::printsTheChosenPagesToAPdfFile_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    // Three pages: 40 income rows, the income total, the expense block.
    QTest::newRow("none chosen: all") << 0 << 0 << 3;
    QTest::newRow("2 to 2") << 2 << 2 << 1;
    QTest::newRow("2 to 3") << 2 << 3 << 2;
    QTest::newRow("1 to 1") << 1 << 1 << 1;
    QTest::newRow("3 to past the end") << 3 << 9 << 1;
    QTest::newRow("wholly past the end: nothing") << 4 << 5 << 0;
}

void TestNenjiPrint::printsTheChosenPagesToAPdfFile()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    MakeDatabase(DefaultDb(), Tree(39) + kEntries);
    StartProgram();
    CheckChosenPages([] { Print2019(); }, from, to, pages);
}

DP_TEST_MAIN(TestNenjiPrint)
#include "tst_nenjiprint.moc"
