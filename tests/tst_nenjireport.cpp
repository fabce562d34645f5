// The yearly report: its year lists, the row layout, the sums of a year, the window and
// its CSV file.
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>

using namespace testsupport;

namespace {
// Two accounts; income category 1 with sub-items 2 and 3, expense category 10 with
// sub-item 11: the report's ten rows.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0), (2, '銀行', 0, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (1, 2, '給与', 1, 2), (2, 2, '給与/基本給', 1, 0), (3, 2, '給与/賞与', 1, 0),"
    " (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);");

// One entry on the first of the month; kinds 1 and 3 spend, 2 and 4 receive.
QString Entry(int nen, int tuki, int kind, int himoku, qint64 amount, int sisan = 1)
{
    // Chooses which amount column gets the figure: a receiving kind fills Nyuukin and leaves
    // Syukkin NULL, any other kind does the reverse, so no entry row ever carries both.
    const bool in = kind == kSyuunyuu || kind == kIdouSaki;
    // The year fills both Hizuke and Nen, because QString::arg replaces every %1. Example:
    // Entry(2019, 3, 1, 11, 500, 2) gives Hizuke '2019-03-01', Nen 2019, Tuki 3, SisanNo 2,
    // HimokuNo 11, Nyuukin NULL, Syukkin 500. A himoku of 0 or less is written as NULL, which the
    // transfer entries of kinds 3 and 4 rely on.
    return QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, Nyuukin, Syukkin, Bikou)"
                          " VALUES('%1-%2-01', %1, %3, 1, %4, %5, %6, %7, %8, '');")
        .arg(nen)
        .arg(tuki, 2, 10, QLatin1Char('0'))
        .arg(tuki)
        .arg(sisan)
        .arg(kind)
        .arg(himoku > 0 ? QString::number(himoku) : QStringLiteral("NULL"))
        .arg(in ? QString::number(amount) : QStringLiteral("NULL"))
        .arg(in ? QStringLiteral("NULL") : QString::number(amount));
}

// 2019: income in January, February and June, expenses in January and March from both
// accounts, a transfer in April; one expense in 2020.
const QString kEntries2019 =
    Entry(2019, 1, 2, 2, 1234567) + Entry(2019, 2, 2, 2, 300000) + Entry(2019, 6, 2, 3, 500000) +
    Entry(2019, 1, 1, 11, 2469134) + Entry(2019, 3, 1, 11, 1000) + Entry(2019, 3, 1, 11, 500, 2) +
    Entry(2019, 4, 3, 0, 7000, 1) + Entry(2019, 4, 4, 0, 7000, 2) + Entry(2020, 5, 1, 11, 800);

// Both helpers read the global window pointer on each call, so they follow whatever report window
// the running program holds at that moment.
TfrmNenjiReport* F() { return frmNenjiReport; }
StringGrid* Grid() { return frmNenjiReport->grdNenjiReport; }

// The thirteen amount cells of a row, trimmed.
QStringList Amounts(int row)
{
    // Goes through AmountColumn rather than a fixed index, so a row still reads January to the
    // year total in order after the user has moved columns. Trimming drops the right-aligning
    // spaces, so "    1,234,567" compares as "1,234,567".
    QStringList cells;
    for (int k = 1; k <= 13; ++k) cells.append(Grid()->Cell(F()->AmountColumn(k), row).trimmed());
    return cells;
}

// What a row without amounts reads as through Amounts: thirteen empty strings.
QStringList Blank() { return QStringList(13, QString()); }

// Thirteen cells from pairs of (column, text); the others empty.
QStringList Cells(const QList<std::pair<int, QString>>& filled)
{
    QStringList cells = Blank();
    // k counts from 1, so months 1 to 12 land at indices 0 to 11 and the year total 13 at index
    // 12. Example: {{1, "300"}, {13, "300"}} fills the first and last cells. k must stay within 1
    // to 13; a repeated k keeps its last text.
    for (const auto& [k, text] : filled) cells[k - 1] = text;
    return cells;
}

// Chooses a year in the report window, opened from the menu, and runs body while it is up.
void WithReport(const QString& year, const std::function<void()>& body)
{
    // Opens the window from the menu and checks that the modal window shown is the yearly report,
    // not some other dialog.
    WhileModal(frmMain->mnu5NenjiReport, [&](QWidget* window) {
        QCOMPARE(window, static_cast<QWidget*>(frmNenjiReport));
        // An empty year chooses nothing, so body can change the database before making the choice
        // itself.
        if (!year.isEmpty()) ChooseItem(F()->cmbNenjiReport, year);
        body();
    });
}

// Writes the report of the year as CSV and returns the file's lines as text.
QStringList CsvOf(const QString& year, QByteArray* bytes = nullptr)
{
    // Removing the file first keeps a file from an earlier run from being read back when the save
    // writes nothing.
    const QString path = AppDir() + QStringLiteral("/nenji.csv");
    QFile::remove(path);
    WithReport(year, [&] {
        // The path is queued as the save dialog's answer before the button is clicked; with no
        // path queued, the dialog is cancelled.
        Script().saveFiles << path;
        Click(F()->btnNenjiCSV);
    });
    const QByteArray data = ReadAll(path);
    if (bytes) *bytes = data;
    // The file ends with a newline, so splitting leaves one empty last piece, which is dropped
    // below. Ten report rows thus give 12 lines: the year line, the month heading and the rows. A
    // name holding a newline splits into two lines here, which is why the quoting test reads the
    // file itself.
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
} // namespace

// The tests fall into four groups: the year lists, the row layout and sums, the window, and the
// CSV file. Each test builds its own database and starts the program on it.
class TestNenjiReport : public QObject {
    Q_OBJECT

private slots:
    // Clears the recorded messages and the queued dialog answers, so nothing from one test leaks
    // into the next.
    void init() { Script().Reset(); }
    // Stopping the program lets the next test's StartProgram open its own database from scratch.
    void cleanup() { StopProgram(); }

    void yearListAtStart_data();
    void yearListAtStart();
    void statementYearList_data();
    void statementYearList();
    void statementYearListTakesTheAccountIdAsANumberOnly();
    void unknownReportParameterChangesNoList();
    void yearListThatCannotBeRead();

    void layout_data();
    void layout();
    void categoriesOfAnotherKindAreLeftOut_data();
    void categoriesOfAnotherKindAreLeftOut();
    void sumsOfAYear();
    void yearOfOneKindOnly_data();
    void yearOfOneKindOnly();
    void secondChoiceShowsOnlyTheSecondYear();
    void yearWithoutEntriesHasABalanceOfZeros();
    void totalsKeepEntriesOfADeletedSubItem();
    void sumsBeyond32BitsAndNegativeSums_data();
    void sumsBeyond32BitsAndNegativeSums();
    void reportThatFails_data();
    void reportThatFails();
    void movedColumnsKeepTheirAmounts();

    void windowAsLaidOut();
    void gridGrowsWithTheWindow();
    void menuShowsTheReportModallyAndClosingDisablesTheButtons();
    void yearListIsRefilledOnEveryShowing();
    void anotherFileOffersItsYears_data();
    void anotherFileOffersItsYears();

    void csvFile();
    void csvQuotesOnlyFieldsThatNeedIt();
    void csvNamesAreNeverFormulas();
    void csvOfAMovedGridAndOfEditedCells();
    void csvCancelledWritesNothing();
    void csvThatCannotBeWrittenIsReported();
};

// ---- Year lists ------------------------------------------------------------------------

void TestNenjiReport::yearListAtStart_data()
{
    // Each row gives the entries added to the ten-row book and the years the yearly list must then
    // hold.
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("years");
    QTest::newRow("no entries") << QString() << QStringList();
    // Four entries over two accounts and two years must collapse to one item per year, in
    // ascending order.
    QTest::newRow("each year once, ascending, over all accounts")
        << Entry(2021, 3, 1, 11, 5) + Entry(2019, 1, 2, 2, 5, 2) + Entry(2021, 4, 1, 11, 5, 2) + Entry(2019, 5, 1, 11, 5)
        << QStringList({"2019", "2021"});
    // 2018 holds only a transfer pair, so it is listed only because transfers count.
    QTest::newRow("transfers count") << Entry(2018, 1, 3, 0, 5, 1) + Entry(2018, 1, 4, 0, 5, 2) + Entry(2019, 1, 1, 11, 5)
                                     << QStringList({"2018", "2019"});
}

void TestNenjiReport::yearListAtStart()
{
    QFETCH(QString, entries);
    QFETCH(QStringList, years);
    MakeDatabase(DefaultDb(), kBook + entries);
    StartProgram();
    // The list is filled at start, before the window is ever shown.
    QCOMPARE(Items(F()->cmbNenjiReport), years);
    // Listing the years chooses none: no report yet.
    QCOMPARE(F()->cmbNenjiReport->currentIndex(), -1);
    QCOMPARE(Grid()->RowCount(), 0);
    QVERIFY(!F()->btnNenjiPrint->isEnabled());
    QVERIFY(!F()->btnNenjiCSV->isEnabled());
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::statementYearList_data()
{
    QTest::addColumn<int>("accountRow");
    QTest::addColumn<QStringList>("years");
    // Account 1 has entries in 2019 (twice) and 2022, account 2 only in 2020, and account 3 none.
    // The statement list always opens with the all-years item.
    QTest::newRow("the account's years only") << 0 << QStringList({"すべての年度", "2019", "2022"});
    QTest::newRow("an account without entries") << 2 << QStringList({"すべての年度"});
}

void TestNenjiReport::statementYearList()
{
    QFETCH(int, accountRow);
    QFETCH(QStringList, years);
    MakeDatabase(DefaultDb(), kBook + QStringLiteral("INSERT INTO Sisan VALUES (3, 'カード', 0, 0);") +
                                  Entry(2022, 1, 1, 11, 5) + Entry(2019, 1, 1, 11, 5) + Entry(2020, 1, 1, 11, 5, 2) +
                                  Entry(2019, 2, 1, 11, 5));
    StartProgram();
    ClickRow(frmMain->grdSisan, accountRow);
    // A stale item is added first, so the check below proves the list is cleared before it is
    // refilled.
    frmSisanReport->cmbSisanNendo->addItem(QStringLiteral("前の一覧"));
    // Parameter 2 fills the statement list for the account selected in the account grid.
    DM->GetNenjiFromItems(2);
    QCOMPARE(Items(frmSisanReport->cmbSisanNendo), years);
    // As with the yearly list, refilling selects nothing.
    QCOMPARE(frmSisanReport->cmbSisanNendo->currentIndex(), -1);
    QCOMPARE(frmSisanReport->cmbSisanNendo->geometry(), QRect(160, 72, 137, 22));
    // The yearly list keeps every account's years.
    QCOMPARE(Items(F()->cmbNenjiReport), QStringList({"2019", "2020", "2022"}));
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::statementYearListTakesTheAccountIdAsANumberOnly()
{
    MakeDatabase(DefaultDb(), kBook + Entry(2019, 1, 1, 11, 5) + Entry(2020, 1, 1, 11, 5, 2));
    StartProgram();
    ClickRow(frmMain->grdSisan, 1);
    // The account grid's cells can be edited: what is typed there never becomes SQL.
    frmMain->grdSisan->SetCell(frmMain->clm0ID, 1, QStringLiteral("2 OR 1=1"));
    DM->GetNenjiFromItems(2);
    QCOMPARE(Items(frmSisanReport->cmbSisanNendo), QStringList({"すべての年度"}));
    QCOMPARE(Script().messages.size(), 1);
    // The message prefix is compared exactly as the program spells it.
    QVERIFY(Script().messages.first().startsWith(QStringLiteral("GetNenjFromItems error")));
}

void TestNenjiReport::unknownReportParameterChangesNoList()
{
    MakeDatabase(DefaultDb(), kBook + Entry(2019, 1, 1, 11, 5));
    StartProgram();
    frmSisanReport->cmbSisanNendo->addItem(QStringLiteral("すべての年度"));
    // 3 is neither of the parameters the other tests use, so the call must report that and leave
    // both lists untouched.
    DM->GetNenjiFromItems(3);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("Error report param : GetNenjiFromItems")}));
    QCOMPARE(Items(F()->cmbNenjiReport), QStringList({"2019"}));
    QCOMPARE(Items(frmSisanReport->cmbSisanNendo), QStringList({"すべての年度"}));
}

void TestNenjiReport::yearListThatCannotBeRead()
{
    // With Items dropped, the year query at start fails; the message is the fixed prefix followed
    // by the driver's own text.
    MakeDatabase(DefaultDb(), kBook + QStringLiteral("DROP TABLE Items;"));
    StartProgram();
    QCOMPARE(Script().messages, QStringList({QStringLiteral("GetNenjFromItems errorno such table: Items")}));
    QCOMPARE(F()->cmbNenjiReport->count(), 0);
}

// ---- Layout and sums -----------------------------------------------------------------

void TestNenjiReport::layout_data()
{
    QTest::addColumn<QString>("himoku");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QList<int>>("lines"); // L2, L21, L22, L1, L11, L12, L3
    // Even with no categories, the report keeps its three totals and the two blank bands between
    // the blocks, five rows in all.
    QTest::newRow("empty category table")
        << QString() << QStringList({"　収入合計", "", "　支出合計", "", "　差引合計"})
        << QStringList({"T", "", "T", "", "T"}) << QList<int>({0, 0, 0, 0, 2, 2, 4});
    // With no income categories, the income block is only its total, while the expense block holds
    // its category, its sub-item and its total.
    QTest::newRow("no income categories")
        << QStringLiteral("INSERT INTO Himoku VALUES (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);")
        << QStringList({"　収入合計", "", "食費", "食費/外食", "　支出合計", "", "　差引合計"})
        << QStringList({"T", "", "H", "U", "T", "", "T"}) << QList<int>({0, 0, 0, 2, 2, 4, 6});
    // Marks: H on a category, U on a sub-item, T on a total, empty on a blank band.
    QTest::newRow("ten rows")
        << QStringLiteral("INSERT INTO Himoku VALUES (1, 2, '給与', 1, 2), (2, 2, '給与/基本給', 1, 0),"
                          " (3, 2, '給与/賞与', 1, 0), (10, 1, '食費', 10, 1), (11, 1, '食費/外食', 10, 0);")
        << QStringList({"給与", "給与/基本給", "給与/賞与", "　収入合計", "", "食費", "食費/外食", "　支出合計", "",
                        "　差引合計"})
        << QStringList({"H", "U", "U", "T", "", "H", "U", "T", "", "T"}) << QList<int>({3, 0, 3, 2, 5, 7, 9});
}

void TestNenjiReport::layout()
{
    QFETCH(QString, himoku);
    QFETCH(QStringList, names);
    QFETCH(QStringList, marks);
    QFETCH(QList<int>, lines);
    // The one entry is there so that 2019 appears in the list and can be chosen.
    MakeDatabase(DefaultDb(), himoku + Entry(2019, 1, 1, 10, 5));
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        QCOMPARE(F()->nenji, QStringLiteral("2019"));
        QCOMPARE(Grid()->RowCount(), names.size());
        QCOMPARE(ColumnTexts(Grid(), F()->clmr00namae), names);
        QCOMPARE(ColumnTexts(Grid(), F()->clm14Mark), marks);
        const THimokuLine& l = HimokuLine;
        QCOMPARE(QList<int>({l.L2, l.L21, l.L22, l.L1, l.L11, l.L12, l.L3}), lines);
        // Every category the dictionary knows must get a row index, no more and no fewer.
        QCOMPARE(HimokuRowIndex.Count(), HimokuDict.Count());
        QVERIFY(F()->btnNenjiPrint->isEnabled());
        QVERIFY(F()->btnNenjiCSV->isEnabled());
    });
}

void TestNenjiReport::categoriesOfAnotherKindAreLeftOut_data()
{
    // Only kinds 1 and 2 get rows. The other values cover kinds that load before the income rows
    // and kinds that load after the expense rows.
    QTest::addColumn<int>("kind");
    // Loaded before the income rows, or after the expense rows.
    QTest::newRow("kind 3") << 3;
    QTest::newRow("kind 9") << 9;
    QTest::newRow("kind 0") << 0;
    QTest::newRow("kind -1") << -1;
}

void TestNenjiReport::categoriesOfAnotherKindAreLeftOut()
{
    QFETCH(int, kind);
    // A category of that kind with two sub-items, each with entries of both kinds.
    MakeDatabase(DefaultDb(), kBook + kEntries2019 +
                                  QStringLiteral("INSERT INTO Himoku VALUES (20, %1, '他', 20, 2), (21, %1, '他/甲', 20, 0),"
                                                 " (22, %1, '他/乙', 20, 0);")
                                      .arg(kind) +
                                  Entry(2019, 1, 1, 21, 40) + Entry(2019, 1, 2, 22, 70));
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        // The ten rows of the book as they are without it.
        QCOMPARE(ColumnTexts(Grid(), F()->clmr00namae),
                 QStringList({"給与", "給与/基本給", "給与/賞与", "　収入合計", "", "食費", "食費/外食", "　支出合計", "",
                              "　差引合計"}));
        QCOMPARE(ColumnTexts(Grid(), F()->clm14Mark), QStringList({"H", "U", "U", "T", "", "H", "U", "T", "", "T"}));
        const THimokuLine& l = HimokuLine;
        QCOMPARE(QList<int>({l.L2, l.L21, l.L22, l.L1, l.L11, l.L12, l.L3}), QList<int>({3, 0, 3, 2, 5, 7, 9}));
        // The sub-items of the other kind get no row index.
        QVERIFY(!HimokuRowIndex.ContainsKey(QStringLiteral("21")));
        // Every row keeps its own amounts; the totals and the balance take every entry of
        // their kind, as for entries of a deleted sub-item.
        QCOMPARE(Amounts(1), Cells({{1, "1,234,567"}, {2, "300,000"}, {13, "1,534,567"}}));
        QCOMPARE(Amounts(3), Cells({{1, "1,234,637"}, {2, "300,000"}, {6, "500,000"}, {13, "2,034,637"}}));
        QCOMPARE(Amounts(6), Cells({{1, "2,469,134"}, {3, "1,500"}, {13, "2,470,634"}}));
        QCOMPARE(Amounts(7), Cells({{1, "2,469,174"}, {3, "1,500"}, {13, "2,470,674"}}));
        QCOMPARE(Amounts(9).first(), QStringLiteral("-1,234,537"));
    });
    QCOMPARE(Script().messages, QStringList());
    // The CSV holds the same rows.
    const QStringList lines = CsvOf(QStringLiteral("2019"));
    // The same ten rows plus the year line and the month heading make 12 lines.
    QCOMPARE(lines.size(), 12);
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("他")));
}

void TestNenjiReport::sumsOfAYear()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        // Row 0 is the category 給与 and row 3 its total. Row 1's year cell is 1,234,567 + 300,000 =
        // 1,534,567, and row 3's is 1,534,567 + 500,000 = 2,034,567.
        QCOMPARE(Amounts(0), Blank()); // a category row never has amounts
        QCOMPARE(Amounts(1), Cells({{1, "1,234,567"}, {2, "300,000"}, {13, "1,534,567"}}));
        QCOMPARE(Amounts(2), Cells({{6, "500,000"}, {13, "500,000"}}));
        QCOMPARE(Amounts(3), Cells({{1, "1,234,567"}, {2, "300,000"}, {6, "500,000"}, {13, "2,034,567"}}));
        // Rows 4 and 5 are the blank band and the expense category, and neither carries amounts.
        QCOMPARE(Amounts(4), Blank());
        QCOMPARE(Amounts(5), Blank());
        // Both accounts; the transfer and the 2020 entry take no part.
        QCOMPARE(Amounts(6), Cells({{1, "2,469,134"}, {3, "1,500"}, {13, "2,470,634"}}));
        // The expense block has only one sub-item, so its total equals that row.
        QCOMPARE(Amounts(7), Amounts(6));
        QCOMPARE(Amounts(8), Blank());
        // Month by month the balance is income minus expense: January 1,234,567 − 2,469,134 =
        // −1,234,567. Unlike the other rows, it shows 0 in empty months. The year: 2,034,567 −
        // 2,470,634 = −436,067.
        QCOMPARE(Amounts(9), QStringList({"-1,234,567", "300,000", "-1,500", "0", "0", "500,000", "0", "0", "0", "0",
                                          "0", "0", "-436,067"}));
        // Amounts are right-aligned to 13 characters, the balance to 15.
        QCOMPARE(Grid()->Cell(F()->AmountColumn(1), 1), QStringLiteral("    1,234,567"));
        QCOMPARE(Grid()->Cell(F()->AmountColumn(1), 9), QStringLiteral("     -1,234,567"));
        QCOMPARE(Grid()->Cell(F()->AmountColumn(4), 9), QStringLiteral("              0"));
        QCOMPARE(Grid()->Cell(F()->AmountColumn(3), 6), QStringLiteral("        1,500"));
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::yearOfOneKindOnly_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("emptyTotalRow");
    QTest::addColumn<QString>("balance");
    QTest::newRow("income only") << Entry(2019, 2, 2, 2, 1234567) << 7 << "1,234,567";
    QTest::newRow("expense only") << Entry(2019, 2, 1, 11, 1234567) << 3 << "-1,234,567";
}

void TestNenjiReport::yearOfOneKindOnly()
{
    QFETCH(QString, entries);
    QFETCH(int, emptyTotalRow);
    QFETCH(QString, balance);
    MakeDatabase(DefaultDb(), kBook + entries);
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        QCOMPARE(Amounts(emptyTotalRow), Blank());
        // Checks the sub-item row of the empty kind: row 6 when there are no expenses, row 1 when
        // there is no income.
        QCOMPARE(Amounts(emptyTotalRow == 7 ? 6 : 1), Blank());
        // The whole balance row is zeros except February and the year, both equal to the one
        // entry.
        QCOMPARE(Amounts(9), Cells({{1, "0"}, {2, balance}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"},
                                    {8, "0"}, {9, "0"}, {10, "0"}, {11, "0"}, {12, "0"}, {13, balance}}));
        QCOMPARE(Grid()->Cell(F()->AmountColumn(2), 9), balance.rightJustified(15, QLatin1Char(' ')));
    });
}

void TestNenjiReport::secondChoiceShowsOnlyTheSecondYear()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        // Choosing again inside the same showing must replace every amount, so nothing from 2019
        // remains.
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2020"));
        QCOMPARE(F()->nenji, QStringLiteral("2020"));
        QCOMPARE(Amounts(1), Blank());
        QCOMPARE(Amounts(3), Blank());
        QCOMPARE(Amounts(6), Cells({{5, "800"}, {13, "800"}}));
        // Only May has an entry in 2020, so index 4 holds −800 and January holds 0.
        QCOMPARE(Amounts(9).first(), QStringLiteral("0"));
        QCOMPARE(Amounts(9)[4], QStringLiteral("-800"));
    });
}

void TestNenjiReport::yearWithoutEntriesHasABalanceOfZeros()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    // No year is chosen on entry, so the deletion happens before the report first runs.
    WithReport(QString(), [&] {
        // The year stays listed while the window is up, though its entries are gone.
        RunSql(DefaultDb(), QStringLiteral("DELETE FROM Items WHERE Nen = 2019;"));
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2019"));
        for (int row = 0; row < 9; ++row) QCOMPARE(Amounts(row), Blank());
        // Untrimmed, the year balance is still padded to 15 characters.
        QCOMPARE(ColumnTexts(Grid(), F()->AmountColumn(13)).last(), QStringLiteral("              0"));
        QCOMPARE(Amounts(9), QStringList(13, QStringLiteral("0")));
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::totalsKeepEntriesOfADeletedSubItem()
{
    // Sub-item 99 no longer exists: its entries are in the totals only.
    MakeDatabase(DefaultDb(), kBook + Entry(2019, 3, 1, 11, 1000) + Entry(2019, 3, 1, 99, 250) + Entry(2019, 3, 2, 98, 70));
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        QCOMPARE(Amounts(6), Cells({{3, "1,000"}, {13, "1,000"}}));
        // The expense total is 1,000 + 250 = 1,250, while the row of 外食 shows only its own 1,000.
        QCOMPARE(Amounts(7), Cells({{3, "1,250"}, {13, "1,250"}}));
        QCOMPARE(Amounts(1), Blank());
        QCOMPARE(Amounts(3), Cells({{3, "70"}, {13, "70"}}));
        // The March balance is 70 − 1,250 = −1,180.
        QCOMPARE(Amounts(9)[2], QStringLiteral("-1,180"));
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::sumsBeyond32BitsAndNegativeSums_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("subItem");  // row 1, 給与/基本給
    QTest::addColumn<QStringList>("total");    // row 3
    QTest::addColumn<QStringList>("balance");  // row 9
    const QStringList zeros(13, QStringLiteral("0"));
    QStringList big = zeros;
    big[0] = "2,000,000,000";
    big[1] = "2,000,000,000";
    big[12] = "4,000,000,000";
    // Two entries of 2,000,000,000 sum to 4,000,000,000, past the largest 32-bit signed value.
    // There are no expenses, so the balance equals the income month by month.
    QTest::newRow("a year's sum past 2,147,483,647")
        << Entry(2019, 1, 2, 2, 2000000000) + Entry(2019, 2, 2, 2, 2000000000)
        << Cells({{1, "2,000,000,000"}, {2, "2,000,000,000"}, {13, "4,000,000,000"}})
        << Cells({{1, "2,000,000,000"}, {2, "2,000,000,000"}, {13, "4,000,000,000"}}) << big;
    // Only another program writes a negative amount; it is shown and counted, not dropped.
    QStringList negative = zeros;
    negative[2] = "-4,000";
    negative[12] = "-4,000";
    QTest::newRow("a negative sum")
        << Entry(2019, 3, 2, 2, -5000) + Entry(2019, 3, 2, 3, 1000)
        << Cells({{3, "-5,000"}, {13, "-5,000"}}) << Cells({{3, "-4,000"}, {13, "-4,000"}}) << negative;
}

void TestNenjiReport::sumsBeyond32BitsAndNegativeSums()
{
    QFETCH(QString, entries);
    QFETCH(QStringList, subItem);
    QFETCH(QStringList, total);
    QFETCH(QStringList, balance);
    MakeDatabase(DefaultDb(), kBook + entries);
    StartProgram();
    WithReport(QStringLiteral("2019"), [&] {
        QCOMPARE(Amounts(1), subItem);
        QCOMPARE(Amounts(3), total);
        QCOMPARE(Amounts(9), balance);
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::reportThatFails_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Renaming Items makes the yearly select fail, and the message is the fixed prefix followed by
    // the driver's text.
    QTest::newRow("the database refuses the select")
        << QStringLiteral("ALTER TABLE Items RENAME TO Old;") << QStringLiteral("ReportNenj errorno such table: Items");
    // Category 50 is added while the window is up, after the layout was loaded, so its entry meets
    // a key the report cannot find.
    QTest::newRow("a sub-item the layout does not know")
        << QStringLiteral("INSERT INTO Himoku VALUES (50, 1, '新規/項目', 10, 0);") + Entry(2019, 8, 1, 50, 10)
        << QStringLiteral("ReportNenj errorキー「50」が見つかりません");
}

void TestNenjiReport::reportThatFails()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    WithReport(QString(), [&] {
        RunSql(DefaultDb(), change);
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2019"));
        QCOMPARE(Script().messages, QStringList({message}));
        // The rows are laid out; what was filled before the failure stays, and the
        // buttons work on it.
        QCOMPARE(Grid()->RowCount(), 10);
        QCOMPARE(Grid()->Cell(F()->clmr00namae, 9), QStringLiteral("　差引合計"));
        QVERIFY(F()->btnNenjiPrint->isEnabled());
        QVERIFY(F()->btnNenjiCSV->isEnabled());
    });
}

void TestNenjiReport::movedColumnsKeepTheirAmounts()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    WithReport(QString(), [&] {
        // The user drags January to the far right and the names into the middle.
        QHeaderView* header = Grid()->horizontalHeader();
        // January, logical section 1, moves to visual position 13. Then the names move from
        // position 0 to 6, which shifts only positions 1 to 6, so January stays at 13, as the next
        // check reads.
        header->moveSection(1, 13);
        header->moveSection(0, 6);
        QCOMPARE(F()->AmountColumn(1)->Index(), 13);
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2019"));
        QCOMPARE(Grid()->Cell(F()->clmr00namae, 1), QStringLiteral("給与/基本給"));
        QCOMPARE(Amounts(1), Cells({{1, "1,234,567"}, {2, "300,000"}, {13, "1,534,567"}}));
        // Cells reads by visual position: position 13 now shows January's padded amount for row 1.
        QCOMPARE(Grid()->Cells(13, 1), QStringLiteral("    1,234,567"));
        QCOMPARE(Amounts(9).first(), QStringLiteral("-1,234,567"));
        // The hidden mark column keeps its marks when the others are moved.
        QCOMPARE(Grid()->Cell(F()->clm14Mark, 0), QStringLiteral("H"));
    });
}

// ---- The window ------------------------------------------------------------------------

void TestNenjiReport::windowAsLaidOut()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    QCOMPARE(F()->windowTitle(), QStringLiteral("年次レポート"));
    // The window opens hidden at its designed size; the buttons start disabled because no year is
    // chosen.
    QCOMPARE(F()->size(), QSize(1560, 700));
    QCOMPARE(F()->cmbNenjiReport->pos(), QPoint(88, 6));
    QCOMPARE(F()->btnNenjiPrint->pos(), QPoint(728, 0));
    QCOMPARE(F()->btnNenjiPrint->text(), QStringLiteral("印刷"));
    QCOMPARE(F()->btnNenjiCSV->pos(), QPoint(840, 0));
    QCOMPARE(F()->btnNenjiCSV->text(), QStringLiteral("CSV 出力"));
    for (QPushButton* b : {F()->btnNenjiPrint, F()->btnNenjiCSV}) {
        QVERIFY(!b->isEnabled());
        // The 4-pixel allowance lets a button's preferred width exceed its set width slightly and
        // still pass.
        QVERIFY2(b->sizeHint().width() <= b->width() + 4, qPrintable(b->text()));
    }
    QCOMPARE(F()->pnlNenjiReport->geometry(), QRect(16, 48, 1540, 633));
    QCOMPARE(Grid()->parentWidget(), static_cast<QWidget*>(F()->pnlNenjiReport));
    // The grid sits 16 pixels above the panel's top and is 16 taller (633 + 16 = 649), so its top
    // edge is cut off by the panel.
    QCOMPARE(Grid()->geometry(), QRect(0, -16, 1540, 649));
    // The panel hides the grid's raised top: the header texts still show below it.
    F()->show();
    QVERIFY(QTest::qWaitForWindowExposed(F()));
    // After the 16 hidden pixels, the header must still be at least one line of its font high.
    QVERIFY(Grid()->horizontalHeader()->height() - 16 >= Grid()->horizontalHeader()->fontMetrics().height());
    F()->hide();

    const QStringList names = {"clmr00namae", "clmr01m01", "clmr02m02", "clmr03m03", "clmr04m04",
                               "clmr05m05", "clmr06m06", "clmr07m07", "clmr08m08", "clmr09m09",
                               "clmr10m10", "clmr11m11", "clmr12m12", "clmr13total", "clm14Mark"};
    const QStringList headers = {"", "　　　1月", "　　　２月", "　　　３月", "　　　４月", "　　　５月",
                                 "　　　６月", "　　　７月", "　　　８月", "　　　９月", "　　１０月",
                                 "　　１１月", "　　１２月", "　　　合計", ""};
    const int standard = Grid()->horizontalHeader()->defaultSectionSize();
    QCOMPARE(Grid()->ColumnCount(), 15);
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(Grid()->Columns(i)->objectName(), names[i]);
        QCOMPARE(Grid()->Columns(i)->Header(), headers[i]);
        // The name column is 200 wide, the year total 110, and the mark column 0, which keeps it
        // out of sight. Every month takes the header's default size.
        QCOMPARE(Grid()->Columns(i)->Width(), i == 0 ? 200 : i == 13 ? 110 : i == 14 ? 0 : standard);
    }
    QCOMPARE(F()->AmountColumn(5)->objectName(), QStringLiteral("clmr05m05"));
    // Movable sections and editable cells are what the moved-column and edited-cell tests depend
    // on.
    QVERIFY(Grid()->horizontalHeader()->sectionsMovable());
    QVERIFY(Grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
    QVERIFY(Grid()->alternatingRowColors());

    auto* save = F()->findChild<SaveDialog*>(QStringLiteral("SVdlg"));
    QVERIFY(save);
    QCOMPARE(save->Title, QStringLiteral("年次レポート　CSV書き出し"));
    QCOMPARE(save->DefaultExt, QStringLiteral("CSV"));
    QCOMPARE(save->Filter, QString());
    QVERIFY(F()->findChild<PrintDialog*>(QStringLiteral("PRdlg")));
}

void TestNenjiReport::gridGrowsWithTheWindow()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    F()->show();
    F()->resize(1660, 760);
    // Growing the window by 100 x 60 grows the panel by the same amount and the grid with it,
    // still 16 taller. QTRY waits for the layout events to arrive.
    QTRY_COMPARE(F()->pnlNenjiReport->geometry(), QRect(16, 48, 1640, 693));
    QTRY_COMPARE(Grid()->geometry(), QRect(0, -16, 1640, 709));
    // The buttons keep their place; only the report area stretches.
    QCOMPARE(F()->btnNenjiCSV->pos(), QPoint(840, 0));
    F()->hide();
}

void TestNenjiReport::menuShowsTheReportModallyAndClosingDisablesTheButtons()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    WhileModal(frmMain->mnu5NenjiReport, [&](QWidget* window) {
        QCOMPARE(window, static_cast<QWidget*>(F()));
        QVERIFY(F()->isModal());
        QVERIFY(!F()->btnNenjiPrint->isEnabled());
        ChooseItem(F()->cmbNenjiReport, QStringLiteral("2019"));
        QVERIFY(F()->btnNenjiPrint->isEnabled());
        QVERIFY(F()->btnNenjiCSV->isEnabled());
    });
    // Closed, the window is only hidden: the report and the year stay, the buttons rest.
    QVERIFY(!F()->isVisible());
    QVERIFY(!F()->btnNenjiPrint->isEnabled());
    QVERIFY(!F()->btnNenjiCSV->isEnabled());
    QCOMPARE(F()->cmbNenjiReport->currentText(), QStringLiteral("2019"));
    QCOMPARE(Grid()->RowCount(), 10);
    // Index 12 is the year total of 基本給.
    QCOMPARE(Amounts(1)[12], QStringLiteral("1,534,567"));
}

void TestNenjiReport::yearListIsRefilledOnEveryShowing()
{
    MakeDatabase(DefaultDb(), kBook + Entry(2019, 1, 2, 2, 100));
    StartProgram();
    WithReport(QStringLiteral("2019"), [] {});
    // Entries recorded since: a new year, and more for the year chosen.
    RunSql(DefaultDb(), Entry(2021, 7, 1, 11, 40) + Entry(2019, 1, 2, 2, 20));
    WithReport(QString(), [&] {
        QCOMPARE(Items(F()->cmbNenjiReport), QStringList({"2019", "2021"}));
        QCOMPARE(F()->cmbNenjiReport->currentText(), QStringLiteral("2019"));
        QCOMPARE(F()->nenji, QStringLiteral("2019"));
        // The report runs again on showing, with the choice kept: 100 + 20 = 120.
        QCOMPARE(Amounts(1)[0], QStringLiteral("120"));
        QVERIFY(F()->btnNenjiCSV->isEnabled());
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::anotherFileOffersItsYears_data()
{
    QTest::addColumn<QString>("otherEntries");
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<int>("rows");
    QTest::newRow("the year chosen is there too")
        << Entry(2018, 1, 1, 11, 9) + Entry(2019, 2, 2, 2, 77) << QStringList({"2018", "2019"}) << 10;
    // When the other file lacks the chosen year, nothing stays selected and the grid is emptied.
    QTest::newRow("the year chosen is not there") << Entry(2020, 1, 1, 11, 9) << QStringList({"2020"}) << 0;
}

void TestNenjiReport::anotherFileOffersItsYears()
{
    QFETCH(QString, otherEntries);
    QFETCH(QStringList, years);
    QFETCH(int, rows);
    MakeDatabase(DefaultDb(), kBook + Entry(2019, 1, 2, 2, 100));
    const QString other = AppDir() + QStringLiteral("/other.sql");
    MakeDatabase(other, kBook + otherEntries);
    StartProgram();
    WithReport(QStringLiteral("2019"), [] {});
    Script().openFiles << other;
    // Opening the other file refills the yearly list from it.
    frmMain->mnu1OpenDB->trigger();
    QCOMPARE(Items(F()->cmbNenjiReport), years);
    QCOMPARE(Grid()->RowCount(), rows);
    if (rows > 0) {
        // Still chosen, and reported from the file open now.
        QCOMPARE(F()->cmbNenjiReport->currentText(), QStringLiteral("2019"));
        // The rerun report reads the newly opened file: its 77 in February, not the first file's
        // 100 in January.
        QCOMPARE(Amounts(1), Cells({{2, "77"}, {13, "77"}}));
    } else {
        QCOMPARE(F()->cmbNenjiReport->currentIndex(), -1);
        QVERIFY(!F()->btnNenjiPrint->isEnabled());
        QVERIFY(!F()->btnNenjiCSV->isEnabled());
    }
    QCOMPARE(Script().messages, QStringList());
}

// ---- CSV -----------------------------------------------------------------------------

void TestNenjiReport::csvFile()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    QByteArray bytes;
    const QStringList lines = CsvOf(QStringLiteral("2019"), &bytes);
    QCOMPARE(Script().saveTitles, QStringList({QStringLiteral("年次レポート　CSV書き出し")}));
    // The file opens with the UTF-8 byte order mark and ends each line with a bare line feed.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\n"));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(lines.size(), 10 + 2);
    QCOMPARE(lines[0], QStringLiteral("2019,") + MadeOnText(QDate::currentDate()));
    QCOMPARE(lines[1], QStringLiteral(",1月,2月,3月,4月,5月,6月,7月,8月,9月,10月,11月,12月,合　計"));
    // A category row is its name followed by 13 empty fields.
    QCOMPARE(lines[2], QStringLiteral("給与,,,,,,,,,,,,,"));
    // Amounts go out as plain integers, with no thousands separators and no padding.
    QCOMPARE(lines[3], QStringLiteral("給与/基本給,1234567,300000,,,,,,,,,,,1534567"));
    QCOMPARE(lines[5], QStringLiteral("　収入合計,1234567,300000,,,,500000,,,,,,,2034567"));
    // A blank band is 13 commas, which makes 14 empty fields.
    QCOMPARE(lines[6], QString(13, QLatin1Char(',')));
    QCOMPARE(lines[11], QStringLiteral("　差引合計,-1234567,300000,-1500,0,0,500000,0,0,0,0,0,0,-436067"));
    // The year line is left out of the count, since it has only two fields.
    for (const QString& line : lines.mid(1)) QCOMPARE(CsvFields(line).size(), 14);

    // Written again under the same name, the file is made anew.
    const QStringList again = CsvOf(QStringLiteral("2020"));
    QCOMPARE(again.size(), 12);
    QVERIFY(again[0].startsWith(QStringLiteral("2020,")));
}

void TestNenjiReport::csvQuotesOnlyFieldsThatNeedIt()
{
    MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (10, 1, '食費,雑費', 10, 1),"
                                             " (11, 1, '食費,雑費/\"特売\"品', 10, 0), (12, 1, '食費,雑費/改行\n入り', 10, 0);") +
                                  Entry(2019, 1, 1, 11, 1200));
    StartProgram();
    const QString path = AppDir() + QStringLiteral("/quoted.csv");
    WithReport(QStringLiteral("2019"), [&] {
        Script().saveFiles << path;
        Click(F()->btnNenjiCSV);
    });
    const QString text = QString::fromUtf8(ReadAll(path));
    // Only the names holding a comma, a quote or a line break are quoted, and inner quotes are
    // doubled.
    QVERIFY(text.contains(QStringLiteral("\n\"食費,雑費\",,,,,,,,,,,,,\n")));
    QVERIFY(text.contains(QStringLiteral("\n\"食費,雑費/\"\"特売\"\"品\",1200,,,,,,,,,,,,1200\n")));
    QVERIFY(text.contains(QStringLiteral("\n\"食費,雑費/改行\n入り\",,,,,,,,,,,,,\n")));
    // Read back, each name is one field again.
    const QString line = text.split(QLatin1Char('\n'))[5];
    QCOMPARE(CsvFields(line), QStringList({"食費,雑費/\"特売\"品", "1200", "", "", "", "", "", "", "", "", "", "", "", "1200"}));
    // Every other field stands as it is.
    QVERIFY(text.contains(QStringLiteral("\n　支出合計,1200,,,,,,,,,,,,1200\n")));
}

void TestNenjiReport::csvNamesAreNeverFormulas()
{
    MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (1, 2, '=1+1', 1, 1), (2, 2, '=1+1/@SUM(A1)', 1, 0),"
                                             " (10, 1, '+食費', 10, 1), (11, 1, '+食費/外食', 10, 0);") +
                                  Entry(2019, 1, 2, 2, 300) + Entry(2019, 1, 1, 11, 500));
    StartProgram();
    const QStringList lines = CsvOf(QStringLiteral("2019"));
    // The name, 300, 11 empty months and the total 300 make 14 fields.
    const QString none = QString(11, QLatin1Char(','));
    // Names a spreadsheet would run are written as text; amounts, the negative balance
    // included, stay numbers.
    QCOMPARE(lines.mid(2), QStringList({"'=1+1,,,,,,,,,,,,,", "'=1+1/@SUM(A1),300" + none + ",300",
                                        "　収入合計,300" + none + ",300", QString(13, QLatin1Char(',')),
                                        "'+食費,,,,,,,,,,,,,", "'+食費/外食,500" + none + ",500",
                                        "　支出合計,500" + none + ",500", QString(13, QLatin1Char(',')),
                                        "　差引合計,-200,0,0,0,0,0,0,0,0,0,0,0,-200"}));
}

void TestNenjiReport::csvOfAMovedGridAndOfEditedCells()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    const QString path = AppDir() + QStringLiteral("/moved.csv");
    WithReport(QStringLiteral("2019"), [&] {
        Grid()->horizontalHeader()->moveSection(1, 13);
        Grid()->horizontalHeader()->moveSection(0, 4);
        // A cell the user typed over is written as it stands.
        Grid()->model()->setData(Grid()->model()->index(1, F()->AmountColumn(2)->logicalIndex()), QStringLiteral(" 12,3 "));
        Script().saveFiles << path;
        Click(F()->btnNenjiCSV);
    });
    const QStringList lines = QString::fromUtf8(ReadAll(path)).split(QLatin1Char('\n'));
    // The rows come out in logical column order despite the moves. The typed " 12,3 " comes out as
    // 123, its spaces and comma dropped, while the year total stays the computed 1534567.
    QCOMPARE(lines[3], QStringLiteral("給与/基本給,1234567,123,,,,,,,,,,,1534567"));
    QCOMPARE(lines[11], QStringLiteral("　差引合計,-1234567,300000,-1500,0,0,500000,0,0,0,0,0,0,-436067"));
}

void TestNenjiReport::csvCancelledWritesNothing()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    const QStringList before = QDir(AppDir()).entryList(QDir::Files);
    // No path is queued, so the save dialog is cancelled.
    WithReport(QStringLiteral("2019"), [&] { Click(F()->btnNenjiCSV); });
    QCOMPARE(Script().saveTitles.size(), 1);
    // The folder's file list is compared before and after, so any file written would show.
    QCOMPARE(QDir(AppDir()).entryList(QDir::Files), before);
    QCOMPARE(Script().messages, QStringList());
}

void TestNenjiReport::csvThatCannotBeWrittenIsReported()
{
    MakeDatabase(DefaultDb(), kBook + kEntries2019);
    StartProgram();
    const QString path = AppDir() + QStringLiteral("/no/such/folder/report.csv");
    WithReport(QStringLiteral("2019"), [&] {
        Script().saveFiles << path;
        // The folder does not exist, so the write fails.
        Click(F()->btnNenjiCSV);
        QCOMPARE(Script().messages.size(), 1);
        // The message must name the path that failed.
        QVERIFY(Script().messages.first().contains(path));
        // The window goes on.
        QVERIFY(F()->btnNenjiCSV->isEnabled());
    });
    QVERIFY(!QFile::exists(path));
}

DP_TEST_MAIN(TestNenjiReport)
#include "tst_nenjireport.moc"
