// Printing of the statement: page geometry at 600 dpi, heading, titles and lines, 44 rows
// a page, the cells as the entry grid holds them, failures, and a real print to a PDF file.
#include "tests/support/pdfreading.h"
#include "tests/support/printing.h"
#include "tests/support/recordingcanvas.h"
#include "tests/support/testsupport.h"

#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "reports/unitSisanReport.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>

using namespace testsupport;

namespace {
// The family the statement asks for: U+216F, U+FF33, U+3000, U+660E, U+671D.
const QString kMincho = QStringLiteral("\u216F\uFF33\u3000\u660E\u671D");

const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0), (2, '銀行', 0, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES (1, 2, '給与', 1, 1), (2, 2, '給与/基本給', 1, 0),"
    " (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);");

// count expenses of 100 yen in the cash account, one a day from the first of January.
QString Days(int nen, int count)
{
    QString sql;
    for (int n = 0; n < count; ++n) {
        const QDate d = QDate(nen, 1, 1).addDays(n);
        sql += QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, Syukkin, Bikou)"
                              " VALUES('%1', %2, %3, %4, 1, 1, 11, 100, '');")
                   .arg(DateText(d))
                   .arg(d.year())
                   .arg(d.month())
                   .arg(d.day());
    }
    return sql;
}

// An income, a large expense and a transfer to the bank in 2019.
const QString kEntries = QStringLiteral(
    "INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo, Nyuukin, Syukkin, Bikou) VALUES"
    " ('2019-01-25', 2019, 1, 25, 1, 2, 2, NULL, 250000, NULL, ''),"
    " ('2019-02-01', 2019, 2, 1, 1, 1, 11, NULL, NULL, 1234567, ''),"
    " ('2019-03-10', 2019, 3, 10, 1, 3, NULL, 2, NULL, 5000, '');");

TfrmSisanReport* F() { return frmSisanReport; }

// The statement of the cash account.
void Print(const QString& year, const std::function<void()>& before = [] {}) { PrintStatementReport(year, before); }

// On a 4800 x 6800 page: the column width, the row height, the origin of the line grid.
constexpr int kCw = 594;
constexpr int kLh = 128;
constexpr int kX0 = 318;
constexpr int kY0 = 446;
double ColumnX(int c) { return kX0 + kCw * c; }
double LineY(int n) { return kY0 + kLh * n; }

bool IsHorizontal(const CanvasCall& line) { return line.numbers[1] == line.numbers[3]; }

// The texts printed in a column of the print grid on a page, top to bottom.
QStringList ColumnOnPage(const CanvasRecording& r, int page, int column)
{
    QStringList texts;
    for (const CanvasCall& t : r.Texts(page))
        if (t.numbers[0] == ColumnX(column) && t.numbers[1] >= LineY(1)) texts.append(t.text);
    return texts;
}

QString MadeOn() { return MadeOnText(QDate::currentDate()); }

// The cash account under this name with an expense in 2019 under each of these sub-items
// (stored names), and a transfer to the bank under bank's name.
QString BookOfNames(const QString& account, const QStringList& names, const QString& bank = QStringLiteral("銀行"))
{
    const auto quoted = [](QString text) { return QLatin1Char('\'') + text.replace('\'', "''") + QLatin1Char('\''); };
    QString sql = QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, %1, 0, 0), (2, %2, 0, 0);"
                                 "INSERT INTO Himoku VALUES (10, 1, '食費', 10, %3);")
                      .arg(quoted(account), quoted(bank))
                      .arg(names.size());
    for (qsizetype k = 0; k < names.size(); ++k)
        sql += QStringLiteral("INSERT INTO Himoku VALUES (%1, 1, %2, 10, 0);"
                              "INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, Syukkin, Bikou)"
                              " VALUES ('2019-01-10', 2019, 1, 10, 1, 1, %1, 1234567, '');")
                   .arg(100 + k)
                   .arg(quoted(names[k]));
    return sql + QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, IdouSisanNo, Syukkin, Bikou)"
                                " VALUES ('2019-03-10', 2019, 3, 10, 1, 3, 2, 5000, '');");
}
} // namespace

class TestStatementPrint : public QObject {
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
    void headingTitlesAndLines_data();
    void headingTitlesAndLines();
    void rowsAndPages_data();
    void rowsAndPages();
    void cellsAsTheGridHoldsThem();
    void amountsStayInTheirColumns_data();
    void amountsStayInTheirColumns();
    void descriptionsAndTitleStayInTheirAreas_data();
    void descriptionsAndTitleStayInTheirAreas();
    void longNamesPrintApartInAPdf();
    void movedColumnsPrintInTheirPlaces();
    void cancelledDialogPrintsNothing();
    void failedPrintIsGivenUpAndReported();
    void printsToAPdfFileThroughTheDialog_data();
    void printsToAPdfFileThroughTheDialog();
    void printsTheChosenPagesToAPdfFile_data();
    void printsTheChosenPagesToAPdfFile();
};

void TestStatementPrint::pageGeometry_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QList<int>>("pos"); // margin, PW, PH, Cw, Lh, LP0.X, LP0.Y
    QTest::addColumn<QPoint>("frameEnd"); // the frame's right x and bottom y
    QTest::newRow("4800 x 6800") << QSize(4800, 6800) << QList<int>({106, 4164, 6164, 594, 128, 318, 446})
                                 << QPoint(4476, 6206);
    QTest::newRow("A4 at 600 dpi") << QSize(4961, 7016) << QList<int>({110, 4301, 6356, 614, 132, 330, 462})
                                   << QPoint(4628, 6402);
}

void TestStatementPrint::pageGeometry()
{
    QFETCH(QSize, page);
    QFETCH(QList<int>, pos);
    QFETCH(QPoint, frameEnd);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    r.pageWidth = page.width();
    r.pageHeight = page.height();
    Print(QStringLiteral("2019"));

    QCOMPARE(r.Ops().mid(0, 2), QStringList({"SelectDPI", "BeginDoc"}));
    QCOMPARE(r.calls.first().numbers, QList<double>({600, 600}));
    const TSisanReportPosPages& p = SisanPos;
    QCOMPARE(QList<int>({p.margin, p.PW, p.PH, p.Cw, p.Lh, p.LP0.x(), p.LP0.y()}), pos);

    const double x0 = pos[5], y0 = pos[6], right = frameEnd.x(), bottom = frameEnd.y();
    QList<QList<double>> lines;
    for (const CanvasCall& l : r.Lines(1)) lines.append(l.numbers);
    QVERIFY(lines.contains(QList<double>({x0, y0, right, y0})));          // line 0
    QVERIFY(lines.contains(QList<double>({x0, bottom, right, bottom})));  // line 45
    QVERIFY(lines.contains(QList<double>({x0, y0, x0, bottom})));         // column line 0
    QVERIFY(lines.contains(QList<double>({right, y0, right, bottom})));   // column line 7
    // Every text rectangle is one row high; the title stands above the frame at column 1.
    for (const CanvasCall& t : r.Texts()) QCOMPARE(t.numbers[3] - t.numbers[1], double(pos[4]));
    const CanvasCall title = r.Text(QStringLiteral("現金    2019年度　レポート"), 1);
    QCOMPARE(title.numbers[0], x0 + pos[3]);
    QCOMPARE(title.numbers[1], y0 - pos[4]);
}

void TestStatementPrint::headingTitlesAndLines_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("title");
    QTest::newRow("a year") << "2019" << "現金    2019年度　レポート";
    QTest::newRow("all years") << "すべての年度" << "現金    すべての年度　レポート";
}

void TestStatementPrint::headingTitlesAndLines()
{
    QFETCH(QString, year);
    QFETCH(QString, title);
    MakeDatabase(DefaultDb(), kBook + Days(2019, 50));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(year);
    QCOMPARE(r.Pages(), 2);
    for (int page = 1; page <= 2; ++page) {
        const CanvasCall t = r.Text(title, page);
        QCOMPARE(t.fontFamily, kMincho);
        QCOMPARE(t.fontSize, 12.0);
        QCOMPARE(t.fillColor, claBlack);
        QCOMPARE(t.fillKind, BrushKind::Solid);
        QCOMPARE(t.numbers[0], ColumnX(1));
        QCOMPARE(t.numbers[1], LineY(-1));
        const CanvasCall date = r.Text(MadeOn(), page);
        QCOMPARE(date.fontSize, 10.0);
        QCOMPARE(date.numbers[0], ColumnX(5));
        QCOMPARE(date.numbers[1], LineY(-1));
        const QList<std::pair<QString, int>> titles = {
            {"日　付", 0}, {"費目／項目", 1}, {"収　入", 4}, {"支　出", 5}, {"残　金", 6}};
        for (const auto& [text, column] : titles) {
            const CanvasCall c = r.Text(text, page);
            QCOMPARE(c.numbers[0], ColumnX(column));
            QCOMPARE(c.numbers[1], LineY(0));
            QCOMPARE(c.fontSize, 10.0);
        }

        // Solid 4 pixels: the frame and the line under the titles; dotted 1 pixel: the
        // column lines inside and a guide under every fifth row.
        QList<double> solidRows, solidColumns, dottedRows, dottedColumns;
        for (const CanvasCall& l : r.Lines(page)) {
            QCOMPARE(l.strokeColor, claBlack);
            QCOMPARE(l.strokeKind, BrushKind::Solid);
            const bool solid = l.strokeDash == StrokeDash::Solid;
            QCOMPARE(l.strokeThickness, solid ? 4.0 : 1.0);
            if (IsHorizontal(l)) {
                QCOMPARE(l.numbers[0], ColumnX(0));
                QCOMPARE(l.numbers[2], ColumnX(7));
                (solid ? solidRows : dottedRows).append((l.numbers[1] - kY0) / kLh);
            } else {
                QCOMPARE(l.numbers[1], LineY(0));
                QCOMPARE(l.numbers[3], LineY(45));
                (solid ? solidColumns : dottedColumns).append((l.numbers[0] - kX0) / kCw);
            }
        }
        QCOMPARE(solidRows, QList<double>({0, 1, 45}));
        QCOMPARE(solidColumns, QList<double>({0, 7}));
        QCOMPARE(dottedColumns, QList<double>({1, 4, 5, 6}));
        QCOMPARE(dottedRows, QList<double>({6, 11, 16, 21, 26, 31, 36, 41}));
    }
    QVERIFY(!r.TextStrings().contains(QStringLiteral("現金    すべての年度年度　レポート")));
    QCOMPARE(r.Ops().last(), QStringLiteral("EndDoc"));
    QCOMPARE(Script().messages, QStringList());
}

void TestStatementPrint::rowsAndPages_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QList<int>>("rowsOnPages"); // statement rows on each page
    QTest::newRow("no entries, all years") << QString() << "すべての年度" << QList<int>({0});
    QTest::newRow("44 rows taken, the grid's last") << Days(2018, 3) + Days(2019, 44) << "2019" << QList<int>({44});
    QTest::newRow("45 rows taken") << Days(2019, 45) << "2019" << QList<int>({44, 1});
    QTest::newRow("44 rows of the year, then later years")
        << Days(2019, 44) + Days(2020, 3) << "2019" << QList<int>({44, 0});
    QTest::newRow("all years over three pages") << Days(2018, 40) + Days(2019, 60) << "すべての年度"
                                                << QList<int>({44, 44, 12});
}

void TestStatementPrint::rowsAndPages()
{
    QFETCH(QString, entries);
    QFETCH(QString, year);
    QFETCH(QList<int>, rowsOnPages);
    MakeDatabase(DefaultDb(), kBook + entries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(year);
    QCOMPARE(r.Pages(), rowsOnPages.size());

    // The rows taken, in grid order, fill the pages from print row 1 down.
    const bool all = year == QStringLiteral("すべての年度");
    QStringList taken;
    for (const QString& date : ColumnTexts(frmMain->grdItem, frmMain->clm00Hizuke))
        if (all || date.startsWith(year + QLatin1Char('-'))) taken.append(date);
    int first = 0;
    for (int page = 1; page <= r.Pages(); ++page) {
        const int rows = rowsOnPages[page - 1];
        // Every page has its heading and titles.
        QVERIFY(r.TextStrings(page).contains(QStringLiteral("日　付")));
        QCOMPARE(r.Lines(page).size(), 3 + 2 + 4 + 8);
        QCOMPARE(ColumnOnPage(r, page, 0), taken.mid(first, rows));
        for (int k = 0; k < rows; ++k) {
            const CanvasCall date = r.Text(taken[first + k], page);
            QCOMPARE(date.numbers[1], LineY(1 + k));
            QCOMPARE(date.fontSize, 10.0);
        }
        first += rows;
    }
    QCOMPARE(first, taken.size());
    QCOMPARE(Script().messages, QStringList());
}

void TestStatementPrint::cellsAsTheGridHoldsThem()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(QStringLiteral("2019"));
    QCOMPARE(r.Pages(), 1);
    // Rows 1 to 3: the income, the expense and the transfer, each cell in its column; an
    // empty amount prints nothing.
    QCOMPARE(ColumnOnPage(r, 1, 0), QStringList({"2019-01-25", "2019-02-01", "2019-03-10"}));
    QCOMPARE(ColumnOnPage(r, 1, 1), QStringList({"給与/基本給", "食費/外食", "銀行　へ出金"}));
    QCOMPARE(ColumnOnPage(r, 1, 4), QStringList({FormatMoney(250000, 16)}));
    QCOMPARE(ColumnOnPage(r, 1, 5), QStringList({FormatMoney(1234567, 16), FormatMoney(5000, 16)}));
    QCOMPARE(ColumnOnPage(r, 1, 6),
             QStringList({FormatMoney(250000, 16), FormatMoney(-984567, 16), FormatMoney(-989567, 16)}));

    // A text narrower than its column fills the column's width; the amounts keep the
    // blanks that right-align them in the grid, 16 characters of 31.25 pixels at size 10
    // (1/96 inch), and are centred in their column, blanks included.
    const CanvasCall date = r.Text(QStringLiteral("2019-02-01"), 1);
    QCOMPARE(date.numbers, QList<double>({ColumnX(0), LineY(2), ColumnX(1), LineY(3)}));
    const CanvasCall amount = r.Text(QStringLiteral("       1,234,567"), 1);
    QCOMPARE(amount.numbers, QList<double>({ColumnX(5), LineY(2), ColumnX(6), LineY(3)}));
    QCOMPARE(amount.fontSize, 10.0);
}

void TestStatementPrint::amountsStayInTheirColumns_data() { AddAmountRows(); }

void TestStatementPrint::amountsStayInTheirColumns()
{
    QFETCH(qint64, amount);
    // An expense and then an income of the amount: a negative balance, then 0.
    MakeDatabase(DefaultDb(), kBook + QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo,"
                                                     " HimokuNo, Nyuukin, Syukkin, Bikou) VALUES"
                                                     " ('2019-01-10', 2019, 1, 10, 1, 1, 11, NULL, %1, ''),"
                                                     " ('2019-01-20', 2019, 1, 20, 1, 2, 2, %1, NULL, '');")
                                      .arg(amount));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(QStringLiteral("2019"));
    QList<int> columns;
    for (const CanvasCall& t : r.Texts()) {
        if (t.numbers[1] < LineY(1) || t.numbers[0] < ColumnX(4)) continue;
        // The column's rectangle, as for any text that fits; the text whole and inside the
        // column's lines, the frame on the right included, at the size of the rows unless
        // it is too wide for that.
        const int column = qRound((t.numbers[0] - kX0) / kCw);
        columns.append(column);
        QCOMPARE(t.numbers, QList<double>({ColumnX(column), t.numbers[1], ColumnX(column + 1), t.numbers[1] + kLh}));
        const auto [left, right] = DrawnSpan(t);
        QVERIFY2(left > ColumnX(column) && right < ColumnX(column + 1), qPrintable(t.text));
        // Condensed where it must be, and smaller only past the most condensed.
        const double room = kCw * 0.95;
        QCOMPARE(t.fontStretch < 1, RecordedWidth(t.text, 10, 600) > room);
        QCOMPARE(t.fontSize < 10, RecordedWidth(t.text, 10, 600, kMostCondensed) > room);
        QVERIFY(t.fontSize <= 10 && t.fontStretch >= kMostCondensed);
    }
    QCOMPARE(columns, QList<int>({5, 6, 4, 6}));
    QCOMPARE(ColumnOnPage(r, 1, 6), QStringList({FormatMoney(-amount, 16), FormatMoney(0, 16)}));
}

void TestStatementPrint::descriptionsAndTitleStayInTheirAreas_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("description"); // a sub-item's stored name
    // The description, print columns 1 to 3, holds 27 full-width characters of size 10; the
    // title, columns 1 to 4, an account's name of 19 at size 12 before the year.
    QTest::newRow("short") << "現金" << "食費/外食";
    for (int length : {27, 28, 38, 60})
        QTest::addRow("description of %d full-width characters", length) << "現金" << "食費/" + LongName(length - 3);
    QTest::newRow("description of 60 characters with Latin letters") << "現金" << "食費/" + LongName(57, true);
    for (int length : {19, 20, 30, 60})
        QTest::addRow("account name of %d full-width characters", length) << LongName(length) << "食費/外食";
    QTest::newRow("account name of 40 characters with Latin letters") << LongName(40, true) << "食費/外食";
}

void TestStatementPrint::descriptionsAndTitleStayInTheirAreas()
{
    QFETCH(QString, account);
    QFETCH(QString, description);
    MakeDatabase(DefaultDb(), BookOfNames(account, {description}));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(QStringLiteral("2019"));
    const CanvasCall printed = r.Text(description, 1);
    QCOMPARE(printed.numbers[1], LineY(1));
    VerifyFitted(printed, ColumnX(1), kCw, 3 * kCw, 10);
    const CanvasCall title = r.Text(account + QStringLiteral("    2019年度　レポート"), 1);
    QCOMPARE(title.numbers[1], LineY(-1));
    VerifyFitted(title, ColumnX(1), kCw, 4 * kCw, 12);
    // What follows keeps its size and width: the date of printing, the amounts.
    for (const QString& text : {MadeOn(), FormatMoney(1234567, 16), QStringLiteral("日　付")}) {
        const CanvasCall after = r.Text(text, 1);
        QCOMPARE(after.fontSize, 10.0);
        QCOMPARE(after.fontStretch, 1.0);
    }
}

void TestStatementPrint::longNamesPrintApartInAPdf()
{
    // Descriptions of 1 to 60 characters, full-width or with Latin letters, beside their
    // amounts; the account's name in the title and the bank's in a transfer, long too.
    QStringList names;
    for (int length = 4; length <= 60; length += 4) names << QStringLiteral("食費/") + LongName(length - 3);
    for (int length : {9, 21, 38, 60}) names << QStringLiteral("食費/") + LongName(length - 3, true);
    MakeDatabase(DefaultDb(), BookOfNames(LongName(40), names, LongName(30, true)));
    StartProgram();
    const QString pdf = AppDir() + QStringLiteral("/names.pdf");
    Script().printFiles << pdf;
    Print(QStringLiteral("2019"));
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(PdfPageCount(pdf), 1);
    VerifyTextsApart(pdf);
    VerifyPdfText(pdf, {names[14], names.last(), LongName(40)});
}

void TestStatementPrint::movedColumnsPrintInTheirPlaces()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    Print(QStringLiteral("2019"), [] {
        QHeaderView* header = frmMain->grdItem->horizontalHeader();
        header->moveSection(4, 0);
        header->moveSection(7, 1);
        header->moveSection(3, 6);
    });
    QCOMPARE(ColumnOnPage(r, 1, 0), QStringList({"2019-01-25", "2019-02-01", "2019-03-10"}));
    QCOMPARE(ColumnOnPage(r, 1, 1), QStringList({"給与/基本給", "食費/外食", "銀行　へ出金"}));
    QCOMPARE(ColumnOnPage(r, 1, 4), QStringList({FormatMoney(250000, 16)}));
    QCOMPARE(ColumnOnPage(r, 1, 5), QStringList({FormatMoney(1234567, 16), FormatMoney(5000, 16)}));
    QCOMPARE(ColumnOnPage(r, 1, 6).last(), FormatMoney(-989567, 16));
}

void TestStatementPrint::cancelledDialogPrintsNothing()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    ClickRow(frmMain->grdSisan, 0);
    WhileModal(frmMain->mnu4SisanReport, F(), [&] {
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("2019"));
        Script().printAnswers << false;
        Click(F()->btnMeisaiPrint);
    });
    QCOMPARE(Script().printDialogs, 1);
    QCOMPARE(r.calls.size(), 0);
    QCOMPARE(Script().messages, QStringList());
}

void TestStatementPrint::failedPrintIsGivenUpAndReported()
{
    MakeDatabase(DefaultDb(), kBook + Days(2019, 45));
    StartProgram();
    CanvasRecording& r = RecordPrints();
    r.failOn = QStringLiteral("NewPage");
    Print(QStringLiteral("2019"));
    // Begun, failed at the page break and given up, not ended.
    QCOMPARE(r.Ops().count(QStringLiteral("BeginDoc")), 1);
    QCOMPARE(r.Ops().last(), QStringLiteral("Abort"));
    QVERIFY(!r.Ops().contains(QStringLiteral("EndDoc")));
    QCOMPARE(Script().messages, QStringList({r.failText}));
    // The next print goes through.
    r.Reset();
    Print(QStringLiteral("2019"));
    QCOMPARE(r.Pages(), 2);
}

void TestStatementPrint::printsToAPdfFileThroughTheDialog_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("words"); // found in the PDF's text as printed
    QTest::newRow("44 rows") << kBook << 44 << 1 << QStringList({"現金", "食費/外食", "2019年度"});
    QTest::newRow("45 rows") << kBook << 45 << 2 << QStringList({"現金", "食費/外食", "2019-02-14"});
    // Kanji that the installed serif draws with the glyphs of CJK radicals.
    QTest::newRow("names of kanji shared with radicals")
        << QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '日銭', 0, 0);"
                          "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
                          " (1, 2, '月給', 1, 1), (2, 2, '月給/日当', 1, 0),"
                          " (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);")
        << 3 << 1 << QStringList({"日銭", "食費/外食", "2019年度", "費目／項目"});
}

void TestStatementPrint::printsToAPdfFileThroughTheDialog()
{
    QFETCH(QString, book);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QStringList, words);
    MakeDatabase(DefaultDb(), book + Days(2019, rows));
    StartProgram();
    const QString pdf = AppDir() + QStringLiteral("/statement.pdf");
    QFile::remove(pdf);
    Script().printFiles << pdf;
    Print(QStringLiteral("2019"));
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(PdfPageCount(pdf), pages);
    const QByteArray bytes = ReadAll(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // Its text reads back as printed, never as look-alike radicals.
    VerifyPdfText(pdf, words);
    // The family asked for is not installed: the copy of the Japanese serif prints every
    // character.
    QVERIFY(bytes.contains("dPurnavoSerifJP-Regular"));
}

void TestStatementPrint::printsTheChosenPagesToAPdfFile_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    // Three pages: 44, 44 and 12 rows.
    QTest::newRow("none chosen: all") << 0 << 0 << 3;
    QTest::newRow("2 to 2") << 2 << 2 << 1;
    QTest::newRow("3 to 3") << 3 << 3 << 1;
    QTest::newRow("1 to 2") << 1 << 2 << 2;
    QTest::newRow("2 to past the end") << 2 << 7 << 2;
    QTest::newRow("wholly past the end: nothing") << 4 << 4 << 0;
}

void TestStatementPrint::printsTheChosenPagesToAPdfFile()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    MakeDatabase(DefaultDb(), kBook + Days(2019, 100));
    StartProgram();
    CheckChosenPages([] { Print(QStringLiteral("2019")); }, from, to, pages);
}

DP_TEST_MAIN(TestStatementPrint)
#include "tst_statementprint.moc"
