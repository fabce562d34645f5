// The entry list of an account, the account and entry clicks, the kind radios, and the
// balances written back when the main window closes.
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/cellstore.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QApplication>
#include <QFile>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>

using namespace testsupport;

namespace {
// Accounts: 1 cash (opening 1,000), 2 bank, 3 card; expense sub-items 11, 12, income 21.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES"
    " (1, '現金', 1000, 111), (2, '銀行', 50000, 222), (3, 'カード', 0, 333);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (10, 1, '食費', 10, 2), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/その他', 10, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);");

// Every amount cell holds its text right-justified to 16 characters, so each expected amount is
// built with this: "5,500" becomes eleven spaces followed by "5,500".
QString Pad16(const QString& text) { return text.rightJustified(16, QLatin1Char(' ')); }

// Builds one Items INSERT from raw SQL fragments. The char* fields go in unquoted, so "NULL"
// stores an SQL NULL and digits store numbers, while the date and the note are quoted. Year, month
// and day are cut from fixed places of a yyyy-MM-dd date.
QString Entry(int id, const char* date, int sisan, int kind, const char* himoku, const char* idouSisan, const char* idouId,
              const char* nyuukin, const char* syukkin, const char* bikou)
{
    const QString d = QString::fromLatin1(date);
    // The one six-argument arg call fills %8 to %13, the lowest markers still left. For
    // "2019-01-15", left(4) gives Nen 2019, mid(5,2) gives Tuki 1 (toInt drops the zero of "01")
    // and mid(8,2) gives Hi 15.
    return QStringLiteral("INSERT INTO Items VALUES(%1, '%2', %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, '%13');")
        .arg(id)
        .arg(d)
        .arg(d.left(4).toInt())
        .arg(d.mid(5, 2).toInt())
        .arg(d.mid(8, 2).toInt())
        .arg(sisan)
        .arg(kind)
        .arg(QString::fromLatin1(himoku), QString::fromLatin1(idouSisan), QString::fromLatin1(idouId),
             QString::fromLatin1(nyuukin), QString::fromLatin1(syukkin), QString::fromUtf8(bikou));
}

// Income of 10,000 recorded before an expense of 2,500 dated earlier; a transfer of 3,000
// from the cash account to the bank.
const QString kEntries = Entry(1, "2019-02-01", 1, 2, "21", "NULL", "NULL", "10000", "NULL", "給料") +
                         Entry(2, "2019-01-15", 1, 1, "11", "NULL", "NULL", "NULL", "2500", "昼食") +
                         Entry(3, "2019-03-01", 1, 3, "NULL", "2", "4", "NULL", "3000", "預け入れ") +
                         Entry(4, "2019-03-01", 2, 4, "NULL", "1", "3", "3000", "NULL", "預け入れ");

// Gives the combo's item texts in order so a test can compare the whole list at once. An empty
// combo gives an empty list.
QStringList Names(const QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names.append(box->itemText(i));
    return names;
}
} // namespace

// Each test builds its own database with MakeDatabase, starts the program, then drives frmMain and
// DM directly. The _data slots feed rows to the slot of the same name. kBook stores balances 111,
// 222 and 333, which no entries produce, so a check can tell a counted balance from a stored one.
class TestEntryList : public QObject {
    Q_OBJECT

private slots:
    // Resets the scripted state before every test so recorded messages and queued file choices of
    // one test never reach the next.
    void init() { Script().Reset(); }
    // Qt Test runs this after every test function, so each test ends with the program stopped
    // before the next one's StartProgram.
    void cleanup() { StopProgram(); }

    void accountWithoutEntries();
    void runningBalanceInDateOrder();
    void transferSeenFromBothAccounts();
    void unknownKindStopsTheList();
    void nullKindFailsTheLoad();
    void unknownAccountId();
    void accountKeyThatIsNoNumberFailsTheList();
    void reloadingNeverKeepsRowsOfAnotherAccount();
    void newestRowsComeIntoView();
    void movedColumnsKeepTheirCells();
    void cellsGiveTheDatabaseTexts_data();
    void cellsGiveTheDatabaseTexts();
    void typedAndWrittenTextsStayUntilTheNextLoad();
    void failedNameLookupListsNothingOfTheAccount();
    void smallAccountAfterALargeOneGivesBackItsMemory();
    void kindThatIsNoIntFailsTheLoad_data();
    void kindThatIsNoIntFailsTheLoad();
    void damagedFileGivesTheLoadsMessage_data();
    void damagedFileGivesTheLoadsMessage();

    void accountClickFillsTheComboForTheCheckedKind();
    void dropDownCount_data();
    void dropDownCount();
    void kindWithoutNamesDoesNotStayChecked();
    void entryClick_data();
    void entryClick();
    void entryClickOnAnEmptiedRowChangesNothing();
    void comboFollowsRebuiltLists();

    void exitWritesTheShownBalancesOnce_data();
    void exitWritesTheShownBalancesOnce();
    void exitWithoutAccountsWritesNothing();
    void exitStoresTheComputedBalance_data();
    void exitStoresTheComputedBalance();
    void exitStoresAllBalancesOrNone();
    void switchingFilesKeepsEveryBalanceInItsFile_data();
    void switchingFilesKeepsEveryBalanceInItsFile();
    void openingAmountsBeyond32Bits_data();
    void openingAmountsBeyond32Bits();
};

// The card account has no entries, so its balance becomes its opening amount 0. That replaces the
// stored 333 in the dictionary and in grid row 2, and the total is 111 + 222 + 0.
void TestEntryList::accountWithoutEntries()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("3")));
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("カード"));
    QCOMPARE(SisanDict.Items("3").zankin, qint64(0));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 2), Pad16("0"));
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("333")); // 111 + 222 + 0
    QCOMPARE(Script().messages, QStringList());
}

// Entries are listed by date, not by Id: Id 2 (15 Jan) comes before Id 1 (1 Feb) and the transfer
// (1 Mar). The running balance from the opening 1,000 is 1,000 − 2,500 = −1,500, then + 10,000 =
// 8,500, then − 3,000 = 5,500. The last value becomes the account's balance.
void TestEntryList::runningBalanceInDateOrder()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    StringGrid* g = frmMain->grdItem;
    QCOMPARE(g->RowCount(), 3);
    QCOMPARE(ColumnTexts(g, frmMain->clm00Hizuke), QStringList({"2019-01-15", "2019-02-01", "2019-03-01"}));
    // A transfer row names the other account, a full-width space and the direction in place of a
    // category name.
    QCOMPARE(ColumnTexts(g, frmMain->clm01Himokumei), QStringList({"食費/外食", "給与/その他", "銀行　へ出金"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm02Syuunyuu), QStringList({"", Pad16("10,000"), ""}));
    QCOMPARE(ColumnTexts(g, frmMain->clm03Sisyutu), QStringList({Pad16("2,500"), "", Pad16("3,000")}));
    QCOMPARE(ColumnTexts(g, frmMain->clm04Zankin), QStringList({Pad16("-1,500"), Pad16("8,500"), Pad16("5,500")}));
    // The hidden columns hold the raw fields; NULL is empty.
    QCOMPARE(ColumnTexts(g, frmMain->clm100ID), QStringList({"2", "1", "3"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm101Hizuke), QStringList({"2019-01-15", "2019-02-01", "2019-03-01"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm102Nen), QStringList({"2019", "2019", "2019"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm103Tuki), QStringList({"1", "2", "3"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm104Hi), QStringList({"15", "1", "1"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm105SisanNo), QStringList({"1", "1", "1"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm106SybetuNo), QStringList({"1", "2", "3"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm107HimokuNo), QStringList({"11", "21", ""}));
    // Only the transfer row carries the other account and the Id of its mirror row, Id 4 in the
    // bank account.
    QCOMPARE(ColumnTexts(g, frmMain->clm108IdouSisanNo), QStringList({"", "", "2"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm109IdouId), QStringList({"", "", "4"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm110Nyuukin), QStringList({"", "10000", ""}));
    QCOMPARE(ColumnTexts(g, frmMain->clm111Syukkin), QStringList({"2500", "", "3000"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm112Bikou), QStringList({"昼食", "給料", "預け入れ"}));
    // After a load no entry row is selected.
    QCOMPARE(g->Row(), -1);

    QCOMPARE(SisanDict.Items("1").zankin, qint64(5500));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 0), Pad16("5,500"));
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("6,055")); // 5,500 + 222 + 333
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    // A successful account load enables the entry panel.
    QVERIFY(frmMain->panel1->isEnabled());
    QCOMPARE(Script().messages, QStringList());
}

// The bank's only row is the other side (Id 4) of the cash transfer. Its balance is 50,000 + 3,000
// = 53,000, written to the bank's row 1 of the account grid.
void TestEntryList::transferSeenFromBothAccounts()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    // From the receiving side the text names the source account and the word for money coming in.
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm01Himokumei, 0), QStringLiteral("現金 から入金"));
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm02Syuunyuu, 0), Pad16("3,000"));
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm03Sisyutu, 0), QString());
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm04Zankin, 0), Pad16("53,000"));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 1), Pad16("53,000"));
    // The cash account keeps its stored balance until its own entries are loaded.
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 0), Pad16("111"));
}

// Kind 5 matches none of the four kinds, and the list stops filling at that row. The row keeps its
// date and note but no name or balance, and the third row stays blank. ReadFromItems still returns
// true, one data-error message appears, and the account keeps its stored 111 because no balance is
// counted. The first row gives 1,000 − 100 = 900.
void TestEntryList::unknownKindStopsTheList()
{
    MakeDatabase(DefaultDb(), kBook + Entry(1, "2019-01-01", 1, 1, "11", "NULL", "NULL", "NULL", "100", "a") +
                                  Entry(2, "2019-01-02", 1, 5, "11", "NULL", "NULL", "NULL", "200", "b") +
                                  Entry(3, "2019-01-03", 1, 1, "11", "NULL", "NULL", "NULL", "300", "c"));
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages, QStringList({QStringLiteral("種別番号SyubetuNoのデータエラー")}));
    StringGrid* g = frmMain->grdItem;
    QCOMPARE(g->RowCount(), 3);
    QCOMPARE(ColumnTexts(g, frmMain->clm00Hizuke), QStringList({"2019-01-01", "2019-01-02", ""}));
    QCOMPARE(ColumnTexts(g, frmMain->clm04Zankin), QStringList({Pad16("900"), "", ""}));
    QCOMPARE(ColumnTexts(g, frmMain->clm01Himokumei), QStringList({"食費/外食", "", ""}));
    QCOMPARE(ColumnTexts(g, frmMain->clm112Bikou), QStringList({"a", "b", ""}));
    QCOMPARE(SisanDict.Items("1").zankin, qint64(111));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 0), Pad16("111"));
}

void TestEntryList::nullKindFailsTheLoad()
{
    // Id 9 is inserted with kind 0 and then set to NULL, so the row reaches the load with no kind
    // at all.
    MakeDatabase(DefaultDb(), kBook + kEntries + Entry(9, "2019-02-10", 1, 0, "11", "NULL", "NULL", "NULL", "700", "x") +
                                  QStringLiteral("UPDATE Items SET SyubetuNo = NULL WHERE Id = 9;"));
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    QCOMPARE(Script().messages.size(), 2);
    // The NULL kind reaches the integer conversion as an empty text, so the message starts with
    // two quotes, and the code 11 ends it.
    QVERIFY(Script().messages[0].startsWith(QStringLiteral("'' ")));
    QVERIFY(Script().messages[0].endsWith(
        QStringLiteral("のため、dPurnavo.sqlから読み込めません。\n\rメニューからデータベースファイルを開くか、処理を中止してください11")));
    // The second message asks to end the work, and the entry panel is disabled so no entry can act
    // on a half-read list.
    QCOMPARE(Script().messages[1], QStringLiteral("1　の資産明細を読み込めませんでした。処理を終了してください。"));
    QVERIFY(!frmMain->panel1->isEnabled());
    // No half-summed balance: the account, its cell and the total keep what they showed.
    QCOMPARE(SisanDict.Items("1").zankin, qint64(111));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 0), Pad16("111"));
    // The total is still 111 + 222 + 333 = 666.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("666"));
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
}

// Id 0 belongs to no account. The load reports it and still returns true, leaving the bank's name
// and its one row from the load before.
void TestEntryList::unknownAccountId()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    QVERIFY(DM->ReadFromItems(QStringLiteral("0")));
    QCOMPARE(Script().messages, QStringList({QStringLiteral("read 不明な資産ID:0")}));
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("銀行"));
    QCOMPARE(frmMain->grdItem->RowCount(), 1);
}

// An account key that is no whole number, which only a table of another program's making
// holds, fails the list with the conversion's message before any statement: even while
// another program holds the file, the message names the key, not the busy file.
void TestEntryList::accountKeyThatIsNoNumberFailsTheList()
{
    // Recreates Sisan with a text key, so the key "A1" can be stored next to the integer keys 1 to
    // 3 that kBook inserts.
    MakeDatabase(DefaultDb(), QStringLiteral("DROP TABLE Sisan;"
                                             "CREATE TABLE Sisan(Id TEXT PRIMARY KEY, Namae TEXT, SyokiKingaku INTEGER, Zankin INTEGER);") +
                                  kBook + QStringLiteral("INSERT INTO Sisan VALUES('A1', '財布', 0, 0);") + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    // The cash account loads normally first, so the later empty list shows that its three rows
    // were cleared.
    QCOMPARE(frmMain->grdItem->RowCount(), 3);
    // idx is the grid row of the account with key "A1"; the click goes to that row.
    const int row = SisanDict.Items(QStringLiteral("A1")).idx;
    {
        // The lock is held only for the click and is released at the closing brace.
        FileLock held(DefaultDb());
        ClickRow(frmMain->grdSisan, row);
    }
    QCOMPARE(Script().messages,
             QStringList({LoadFailureText(QStringLiteral("'A1' は正しい整数ではありません"), QStringLiteral("11")),
                          QStringLiteral("A1　の資産明細を読み込めませんでした。処理を終了してください。")}));
    // Nothing of another account is listed under its name.
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("財布"));
    // The account row clicked stays selected even though its list is empty.
    QCOMPARE(frmMain->grdSisan->Row(), row);
}

// A second load of the same account gives the same running balances and the same 5,500. Then a
// smaller account leaves no rows of a larger one: 3 rows, then 1, then 0. The bank's row 0 has an
// empty expense cell where cash's row 0 held 2,500, so no cell survives a reload.
void TestEntryList::reloadingNeverKeepsRowsOfAnotherAccount()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    const QStringList first = ColumnTexts(frmMain->grdItem, frmMain->clm04Zankin);
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm04Zankin), first);
    QCOMPARE(SisanDict.Items("1").zankin, qint64(5500));
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    QCOMPARE(frmMain->grdItem->RowCount(), 1);
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm100ID), QStringList({"4"}));
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm03Sisyutu), QStringList({""}));
    QVERIFY(DM->ReadFromItems(QStringLiteral("3")));
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
}

void TestEntryList::newestRowsComeIntoView()
{
    QString sql = kBook;
    // Builds 200 daily expenses of 10 from 2018-01-02. addDays(i) gives each a distinct date, so
    // the date order equals the Id order.
    for (int i = 1; i <= 200; ++i)
        sql += Entry(i, qPrintable(QDate(2018, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"))), 1, 1, "12", "NULL",
                     "NULL", "NULL", "10", "");
    MakeDatabase(DefaultDb(), sql);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    StringGrid* g = frmMain->grdItem;
    QCOMPARE(g->RowCount(), 200);
    // With fewer than six visible rows the scroll check below would say little.
    QVERIFY(g->VisibleRows() > 5);
    // TopRow equal to the row count minus the visible rows means the last row sits at the bottom
    // of the view right after loading.
    QCOMPARE(g->TopRow(), 200 - g->VisibleRows());
    // 1,000 − 200 × 10 = −1,000 on the last row.
    QCOMPARE(g->Cell(frmMain->clm04Zankin, 199), Pad16("-1,000"));
}

// Cells(column, row) addresses a column by its position on screen, while Cell(GridColumn*, row)
// follows the column wherever it was moved.
void TestEntryList::movedColumnsKeepTheirCells()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QHeaderView* header = frmMain->grdItem->horizontalHeader();
    header->moveSection(frmMain->clm04Zankin->Index(), 0);
    header->moveSection(frmMain->clm106SybetuNo->Index(), 1);
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    // After the moves, position 0 holds the balance column and position 1 the kind column. Row 0
    // gives −1,500 and row 2 gives kind 3 of the transfer out.
    QCOMPARE(frmMain->grdItem->Cells(0, 0), Pad16("-1,500"));
    QCOMPARE(frmMain->grdItem->Cells(1, 2), QStringLiteral("3"));
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm00Hizuke, 0), QStringLiteral("2019-01-15"));
    // The account click finds the Id through its column too.
    frmMain->grdSisan->horizontalHeader()->moveSection(frmMain->clm1Namae->Index(), 0);
    ClickRow(frmMain->grdSisan, 1);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("銀行"));
}

void TestEntryList::cellsGiveTheDatabaseTexts_data()
{
    // One Items row of the cash account (opening 1,000) and the texts of the five visible
    // cells; every hidden cell must give the field's text as the database gives it.
    QTest::addColumn<QString>("values");
    // Expected texts of the date, name, income, expense and balance cells, in that order.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("typeless"); // Items columns without declared types keep texts as given
    QTest::newRow("expense")
        << "(1, '2019-01-15', 2019, 1, 15, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食')"
        << QStringList{"2019-01-15", "食費/外食", "", Pad16("2,500"), Pad16("-1,500")} << false;
    // In the typeless table these values stay texts, for example '02019', '+1' and '-0'. The
    // hidden cells must show them unchanged, while the visible cells and the balance match the
    // plain expense row.
    QTest::newRow("numbers as texts in a table without types")
        << "(10, '2019-01-15', '02019', '+1', ' 5', 1, ' 1', '11', '', '-0', NULL, '2500', '')"
        << QStringList{"2019-01-15", "食費/外食", "", Pad16("2,500"), Pad16("-1,500")} << true;
    // Income of 3,000,000,000 on the opening 1,000 gives 3,000,001,000. Id 5,000,000,000 and the
    // transfer Id 4,000,000,000 must come back whole in the hidden cells.
    QTest::newRow("keys and amounts beyond 32 bits")
        << "(5000000000, '2019-01-15', 2019, 1, 15, 1, 2, 21, NULL, 4000000000, 3000000000, NULL, '')"
        << QStringList{"2019-01-15", "給与/その他", Pad16("3,000,000,000"), "", Pad16("3,000,001,000")} << false;
    // A negative expense raises the balance: 1,000 − (−300) = 1,300.
    QTest::newRow("negative amount")
        << "(2, '2019-01-15', 2019, 1, 15, 1, 1, 12, NULL, NULL, NULL, -300, NULL)"
        << QStringList{"2019-01-15", "食費/その他", "", Pad16("-300"), Pad16("1,300")} << false;
    // The amounts count with their fractions cut toward zero, 1,000 + 1 − 2,500 = −1,499, and
    // 2,500.75 shows as 2,500. The texts in the other number fields appear only in the hidden
    // cells.
    QTest::newRow("texts and fractions in number fields")
        << "(3, '2019-01-15', 2019.5, 'x', '', 1, '0x1', 11, 'abc', '1,000', 1.25, 2500.75, NULL)"
        << QStringList{"2019-01-15", "食費/外食", "", Pad16("2,500"), Pad16("-1,499")} << false;
    // The date text is shown as stored, not reformatted. Income of 700 gives 1,700.
    QTest::newRow("date not in the stored form")
        << "(4, '2019-1-5', 19, 1, 5, 1, 2, 21, NULL, NULL, 700, NULL, 'x')"
        << QStringList{"2019-1-5", "給与/その他", Pad16("700"), "", Pad16("1,700")} << false;
    // Both amount fields count whatever the kind. This income row, with 0 in and 9 out, gives
    // 1,000 + 0 − 9 = 991, while only its income cell shows an amount.
    QTest::newRow("date given as a number")
        << "(4, 20190105, 2019, 1, 5, 1, 2, 21, NULL, NULL, 0, 9, '')"
        << QStringList{"20190105", "給与/その他", Pad16("0"), "", Pad16("991")} << false;
    // Year, month and day are listed as stored, with no range check. The expense of 1,000 leaves
    // 0.
    QTest::newRow("year, month and day out of range")
        << "(6, '9999-99-99', 40000, 300, -129, 1, 1, 12, NULL, NULL, NULL, 1000, '')"
        << QStringList{"9999-99-99", "食費/その他", "", Pad16("1,000"), Pad16("0")} << false;
    // A transfer out of 3,000 to the bank gives 1,000 − 3,000 = −2,000. The 9,000,000,000 transfer
    // Id shows only in its hidden cell.
    QTest::newRow("transfer out")
        << "(7, '2019-03-01', 2019, 3, 1, 1, 3, NULL, 2, 9000000000, NULL, 3000, '預け入れ')"
        << QStringList{"2019-03-01", "銀行　へ出金", "", Pad16("3,000"), Pad16("-2,000")} << false;
    // A transfer in of 500 from the card gives 1,500.
    QTest::newRow("transfer in")
        << "(8, '2019-03-01', 2019, 3, 1, 1, 4, NULL, 3, 1, 500, NULL, '')"
        << QStringList{"2019-03-01", "カード から入金", Pad16("500"), "", Pad16("1,500")} << false;
    // Money in at the 64-bit maximum and money out of 3,000 must give the maximum minus 2,000,
    // with no overflow from adding the opening 1,000 first. The note holds the 64-bit minimum as a
    // number.
    QTest::newRow("keys at and beyond 32 bits, amounts at the ends of 64 bits")
        << "(2147483648, '2019-03-01', 2019, 3, 1, 1, 3, 2147483648, 2, -2147483649, 9223372036854775807, 3000,"
           " -9223372036854775808)"
        << QStringList{"2019-03-01", "銀行　へ出金", "", Pad16("3,000"), Pad16("9,223,372,036,854,773,807")} << false;
    // Kind 4 with 500 in gives 1,500. Nen 32767 is the top of 16 bits, and Tuki 127 and Hi −128
    // are the ends of a signed byte.
    QTest::newRow("keys at the ends of 32 bits, small fields at the ends of their room")
        << "(9223372036854775807, '2019-03-01', 32767, 127, -128, 1, 4, -2147483648, 3, 2147483647, 500, 0, '')"
        << QStringList{"2019-03-01", "カード から入金", Pad16("500"), "", Pad16("1,500")} << false;
    // In the typeless table, 2.5 in and 2,500 out give 1,000 + 2 − 2,500 = −1,498. A blob in the
    // transfer-Id field and a number as the note must come back as the database gives their texts.
    QTest::newRow("integers, fractions and bytes in a table without types")
        << "(11, 20190115, 2019, 1.0, 15, 1, 1, 11, 4000000000, x'3132', 2.5, 2500, 12345)"
        << QStringList{"20190115", "食費/外食", "", Pad16("2,500"), Pad16("-1,498")} << true;
    // The hex of 300 zero bytes is 600 zeros. Replacing each "00" pair gives a note of 300
    // two-character pairs, 600 characters. The expense of 1 leaves 999.
    QTest::newRow("long note")
        << "(9, '2019-03-01', 2019, 3, 1, 1, 1, 11, NULL, NULL, NULL, 1, replace(hex(zeroblob(300)), '00', '備考'))"
        << QStringList{"2019-03-01", "食費/外食", "", Pad16("1"), Pad16("999")} << false;
}

void TestEntryList::cellsGiveTheDatabaseTexts()
{
    QFETCH(QString, values);
    QFETCH(QStringList, shown);
    QFETCH(bool, typeless);
    // For typeless rows, Items is rebuilt with no declared types but the integer key, so SQLite
    // keeps each value in the form it was given.
    const QString table = typeless ? QStringLiteral("DROP TABLE Items; CREATE TABLE Items(Id INTEGER PRIMARY KEY,"
                                                    " Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo,"
                                                    " IdouId, Nyuukin, Syukkin, Bikou);")
                                   : QString();
    MakeDatabase(DefaultDb(), kBook + table + QStringLiteral("INSERT INTO Items VALUES ") + values + QStringLiteral(";"));
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages, QStringList());
    StringGrid* g = frmMain->grdItem;
    QCOMPARE(g->RowCount(), 1);

    const QList<GridColumn*> visible = {frmMain->clm00Hizuke, frmMain->clm01Himokumei, frmMain->clm02Syuunyuu,
                                        frmMain->clm03Sisyutu, frmMain->clm04Zankin};
    QStringList onScreen, read;
    // Each visible cell is read twice, once through the model as the screen shows it and once
    // through Cell, and both must give the same text.
    for (GridColumn* c : visible) {
        onScreen.append(g->model()->index(0, c->logicalIndex()).data().toString());
        read.append(g->Cell(c, 0));
    }
    QCOMPARE(onScreen, shown);
    QCOMPARE(read, shown);

    const QList<GridColumn*> hidden = {frmMain->clm100ID, frmMain->clm101Hizuke, frmMain->clm102Nen,
                                       frmMain->clm103Tuki, frmMain->clm104Hi, frmMain->clm105SisanNo,
                                       frmMain->clm106SybetuNo, frmMain->clm107HimokuNo, frmMain->clm108IdouSisanNo,
                                       frmMain->clm109IdouId, frmMain->clm110Nyuukin, frmMain->clm111Syukkin,
                                       frmMain->clm112Bikou};
    // The expected hidden texts are the fields as the Rows helper reads them back. The pattern
    // turns only a field that is exactly "NULL" into an empty text, since the grid shows NULL as
    // empty; a note that merely contains NULL is kept.
    QStringList fields = Rows(DefaultDb(), QStringLiteral("SELECT Id, Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo,"
                                                          " IdouSisanNo, IdouId, Nyuukin, Syukkin, Bikou FROM Items"))
                             .value(0);
    fields.replaceInStrings(QRegularExpression(QStringLiteral("^NULL$")), QString());
    QStringList cells;
    for (GridColumn* c : hidden) cells.append(g->Cell(c, 0));
    QCOMPARE(cells, fields);
}

void TestEntryList::typedAndWrittenTextsStayUntilTheNextLoad()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    StringGrid* g = frmMain->grdItem;

    // The user types into the description of the income row.
    const QModelIndex name = g->model()->index(1, frmMain->clm01Himokumei->logicalIndex());
    // The row is scrolled into view first so that visualRect lies inside the viewport for the
    // clicks.
    g->scrollTo(name);
    // A double click: its first click, then the second.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(name).center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(name).center());
    // The editor is looked for as the index widget of that very cell; null means editing never
    // started.
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(name));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("memo 1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits and closes its editor after the key
    QVERIFY(!g->indexWidget(name));
    // Code writes a hidden cell, a visible one by position, and one past the last row.
    g->SetCell(frmMain->clm112Bikou, 0, QStringLiteral("書き換え"));
    // SetCells takes the column's position, here the balance column of the last row.
    g->SetCells(frmMain->clm04Zankin->Index(), 2, QStringLiteral("x"));
    // Row 3 is past the last row, so the write is dropped and the row count stays 3.
    g->SetCell(frmMain->clm112Bikou, 3, QStringLiteral("dropped"));

    QCOMPARE(ColumnTexts(g, frmMain->clm01Himokumei), QStringList({"食費/外食", "memo 1", "銀行　へ出金"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm112Bikou), QStringList({"書き換え", "給料", "預け入れ"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm04Zankin), QStringList({Pad16("-1,500"), Pad16("8,500"), "x"}));
    QCOMPARE(g->Cell(frmMain->clm112Bikou, 3), QString());
    QCOMPARE(ColumnTexts(g, frmMain->clm02Syuunyuu), QStringList({"", Pad16("10,000"), ""}));
    // The entry panel reads what the cells hold now.
    ClickRow(g, 0);
    QCOMPARE(frmMain->edtBikou->text(), QStringLiteral("書き換え"));

    // A reload replaces every typed or written text with the database's, including the balance
    // overwritten with "x".
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(ColumnTexts(g, frmMain->clm01Himokumei), QStringList({"食費/外食", "給与/その他", "銀行　へ出金"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm112Bikou), QStringList({"昼食", "給料", "預け入れ"}));
    QCOMPARE(ColumnTexts(g, frmMain->clm04Zankin), QStringList({Pad16("-1,500"), Pad16("8,500"), Pad16("5,500")}));
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryList::failedNameLookupListsNothingOfTheAccount()
{
    // Category key 99 is in no Himoku row, so the name lookup fails on the second row.
    MakeDatabase(DefaultDb(), kBook + Entry(1, "2019-01-01", 1, 1, "11", "NULL", "NULL", "NULL", "100", "a") +
                                  Entry(2, "2019-01-02", 1, 1, "99", "NULL", "NULL", "NULL", "200", "b") +
                                  Entry(3, "2019-01-03", 1, 1, "11", "NULL", "NULL", "NULL", "300", "c"));
    StartProgram();
    // The load returns false here, unlike an unknown kind, and gives one message.
    QVERIFY(!DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages.size(), 1);
    QVERIFY(Script().messages[0].startsWith(QStringLiteral("キー「99」")));
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("処理を中止してください11")));
    // Only part of the account was read: nothing of it is listed under its name, where an
    // edit would act on it, and its balance keeps what was shown before.
    StringGrid* g = frmMain->grdItem;
    QCOMPARE(g->RowCount(), 0);
    // The account row stays selected while its list is empty.
    QCOMPARE(frmMain->grdSisan->Row(), SisanDict.Items("1").idx);
    QCOMPARE(SisanDict.Items("1").zankin, qint64(111));
    // The next load of a sound account fills the list as usual.
    RunSql(DefaultDb(), QStringLiteral("UPDATE Items SET HimokuNo = 11 WHERE Id = 2"));
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(ColumnTexts(g, frmMain->clm107HimokuNo), QStringList({"11", "11", "11"}));
    // After the key is set to 11 the three expenses give 1,000 − 100 = 900, then 700, then 400.
    QCOMPARE(ColumnTexts(g, frmMain->clm04Zankin), QStringList({Pad16("900"), Pad16("700"), Pad16("400")}));
}

void TestEntryList::smallAccountAfterALargeOneGivesBackItsMemory()
{
    // Generates 5,000 expense rows for the cash account and one row, Id 9000, for the bank.
    MakeDatabase(DefaultDb(),
                 kBook + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                                        " INSERT INTO Items SELECT i, '2019-01-01', 2019, 1, 1, 1, 1, 11, NULL, NULL,"
                                        " NULL, 10, '備考' || i FROM n;") +
                     Entry(9000, "2019-02-01", 2, 1, "11", "NULL", "NULL", "NULL", "20", "x"));
    StartProgram();
    // The reference is kept across loads, so memoryBytes is read from the same store before and
    // after.
    const CellStore& cells = frmMain->grdItem->cellStore();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    // Row 4999 is the 5,000th row, so the note ends in 5000.
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm112Bikou, 4999), QStringLiteral("備考5000"));
    const std::size_t large = cells.memoryBytes();
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm112Bikou), QStringList({"x"}));
    // After the one-row load the store must use under a twentieth of the bytes it held for 5,000
    // rows. The failure text prints both sizes.
    QVERIFY2(cells.memoryBytes() * 20 < large,
             qPrintable(QStringLiteral("%1 bytes after %2").arg(cells.memoryBytes()).arg(large)));
}

void TestEntryList::kindThatIsNoIntFailsTheLoad_data()
{
    // The kind is converted as its text is: whatever is no 32-bit whole number fails the
    // load with the conversion's text, and is never cut down to a kind. So does money that
    // is no whole number, in either column: both count in the balance.
    QTest::addColumn<QString>("field");
    // "value" is the SQL literal written into the field; "text" is how it appears inside the
    // conversion message.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // 4,294,967,297 is 2^32 + 1, which cut to 32 bits would read as 1, an expense kind.
    QTest::newRow("beyond 32 bits") << "SyubetuNo" << "4294967297" << "4294967297";
    // −4,294,967,295 cut to 32 bits would also read as 1.
    QTest::newRow("below 32 bits") << "SyubetuNo" << "-4294967295" << "-4294967295";
    QTest::newRow("fraction") << "SyubetuNo" << "1.5" << "1.5";
    QTest::newRow("text") << "SyubetuNo" << "'1x'" << "1x";
    // Id 2 is an expense, so its money-in field is never shown, yet a text there still fails the
    // load because it counts in the balance.
    QTest::newRow("money in of an expense, a text") << "Nyuukin" << "'1,000'" << "1,000";
}

void TestEntryList::kindThatIsNoIntFailsTheLoad()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, text);
    // Only Id 2 is changed; the other entries of kEntries stay valid.
    MakeDatabase(DefaultDb(), kBook + kEntries + QStringLiteral("UPDATE Items SET %1 = %2 WHERE Id = 2;").arg(field, value));
    StartProgram();
    QVERIFY(!DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages,
             QStringList({LoadFailureText(QStringLiteral("'%1' は正しい整数ではありません").arg(text), QStringLiteral("11"))}));
    // A failed load lists nothing and leaves the stored 111 in place.
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    QCOMPARE(SisanDict.Items("1").zankin, qint64(111));
}

void TestEntryList::damagedFileGivesTheLoadsMessage_data()
{
    // The file changed by another program between two loads, while the connection has it
    // mapped into memory: SQLite finds the damage and the load reports it.
    QTest::addColumn<QString>("damage");
    // The SQLite error text expected inside the load-failure message.
    QTest::addColumn<QString>("error");
    // Put back as it was, the file is read whole again. Not after it was emptied: SQLite
    // keeps its empty first page while the header put back is the one it knew.
    QTest::addColumn<bool>("putBack");
    const QString malformed = QStringLiteral("database disk image is malformed");
    QTest::newRow("truncated to half") << "half" << malformed << true;
    QTest::newRow("truncated to its first page") << "first page" << malformed << true;
    QTest::newRow("truncated to nothing") << "nothing" << QStringLiteral("no such table: Items") << false;
    QTest::newRow("truncated, then grown back with zeros") << "zeros" << malformed << true;
    QTest::newRow("pages overwritten") << "garbage" << malformed << true;
}

void TestEntryList::damagedFileGivesTheLoadsMessage()
{
    QFETCH(QString, damage);
    QFETCH(QString, error);
    QFETCH(bool, putBack);
    // Enough rows for the table to lie on many pages after the first.
    MakeDatabase(DefaultDb(), kBook + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                                     " INSERT INTO Items SELECT i, printf('2019-%02d-%02d', i % 12 + 1, i % 28 + 1),"
                                                     " 2019, i % 12 + 1, i % 28 + 1, 1, 1, 11, NULL, NULL, NULL, 10,"
                                                     " hex(randomblob(40)) FROM n;"));
    // The file's bytes are kept before the program opens it, so the damage can be undone exactly.
    const QByteArray original = ReadAll(DefaultDb());
    // Assumes the files MakeDatabase makes use 4,096-byte pages. The size check below ensures that
    // "half" and "first page" really cut into the table's pages.
    const qint64 pageSize = 4096;
    QVERIFY(original.size() > 40 * pageSize);
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(frmMain->grdItem->RowCount(), 3000);

    QFile file(DefaultDb());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Rounds half the file down to whole pages. A file of 101 pages gives 50 pages, 204,800 bytes.
    const qint64 half = original.size() / pageSize / 2 * pageSize;
    if (damage == QLatin1String("half")) QVERIFY(file.resize(half));
    if (damage == QLatin1String("first page")) QVERIFY(file.resize(pageSize));
    if (damage == QLatin1String("nothing")) QVERIFY(file.resize(0));
    // Shrinking to half and growing back to full size leaves zeros where the second half was.
    if (damage == QLatin1String("zeros")) QVERIFY(file.resize(half) && file.resize(original.size()));
    if (damage == QLatin1String("garbage")) {
        // Every page but the first: the header stays the one SQLite knows, and only the
        // file as it is now shows the damage.
        QVERIFY(file.seek(pageSize));
        // Fills everything after the first page with one constant byte and checks that the full
        // length was written.
        QVERIFY(file.write(QByteArray(original.size() - pageSize, char(0x5a))) == original.size() - pageSize);
    }
    file.close();

    QVERIFY(!DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages, QStringList({LoadFailureText(error, QStringLiteral("11"))}));
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    // The failed load keeps the balance the first load counted: 1,000 − 3,000 × 10 = −29,000.
    QCOMPARE(SisanDict.Items("1").zankin, qint64(1000 - 3000 * 10));

    if (!putBack) return;
    Script().Reset();
    // WriteOnly truncates the file, then the saved bytes are written back whole.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(original), original.size());
    file.close();
    // The same connection reads the restored file without error, lists all 3,000 rows again and
    // counts the same balance.
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(frmMain->grdItem->RowCount(), 3000);
    QCOMPARE(SisanDict.Items("1").zankin, qint64(1000 - 3000 * 10));
}

void TestEntryList::accountClickFillsTheComboForTheCheckedKind()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    // Before any account is clicked the panel is disabled and the combo is empty.
    QVERIFY(!frmMain->panel1->isEnabled());
    QCOMPARE(frmMain->cmbHimoku->count(), 0);
    // Clicking the card's row fills the combo with the expense sub-items 11 and 12, not their
    // category 10, with nothing chosen.
    ClickRow(frmMain->grdSisan, 2);
    QVERIFY(frmMain->panel1->isEnabled());
    // The data panel stays disabled until a mode choice enables it, so the test enables it by hand
    // before clicking radios.
    QVERIFY(!frmMain->pnlDatas->isEnabled());
    QCOMPARE(Names(frmMain->cmbHimoku), QStringList({"食費/外食", "食費/その他"}));
    QCOMPARE(frmMain->cmbHimoku->currentIndex(), -1);

    frmMain->pnlDatas->setEnabled(true); // as a mode choice does
    Click(frmMain->rgbIdou);
    QVERIFY(frmMain->rgbIdou->isChecked() && !frmMain->rgbSisyutu->isChecked());
    // For a transfer the combo lists the accounts in place of categories.
    QCOMPARE(Names(frmMain->cmbHimoku), QStringList({"現金", "銀行", "カード"}));
    Click(frmMain->rgbSyunyuu);
    // Income shows only sub-item 21, and switching kinds leaves nothing chosen.
    QCOMPARE(Names(frmMain->cmbHimoku), QStringList({"給与/その他"}));
    QCOMPARE(frmMain->cmbHimoku->currentIndex(), -1);
}

void TestEntryList::dropDownCount_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("forty") << 40 << 40;
    QTest::newRow("forty-one") << 41 << 40;
}

void TestEntryList::dropDownCount()
{
    QFETCH(int, names);
    QFETCH(int, count);
    // A single account with no stored balance, so the account row to click is always row 0.
    QString sql = QStringLiteral("INSERT INTO Sisan VALUES(1, '現金', 0, 0);");
    // The category row is written only when there are names, with its count column set to their
    // number.
    if (names > 0) sql += QStringLiteral("INSERT INTO Himoku VALUES(1, 1, '費目', 1, %1);").arg(names);
    // Sub-items get Ids 100 and up, each named with its own Id.
    for (int i = 0; i < names; ++i) sql += QStringLiteral("INSERT INTO Himoku VALUES(%1, 1, '費目/%1', 1, 0);").arg(100 + i);
    MakeDatabase(DefaultDb(), sql);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    QCOMPARE(frmMain->cmbHimoku->count(), names);
    // The drop-down shows at most 40 names at once: 41 names still give 40, and no names give 0.
    QCOMPARE(frmMain->cmbHimoku->maxVisibleItems(), count);
}

void TestEntryList::kindWithoutNamesDoesNotStayChecked()
{
    // Only expense names exist, so the income kind has nothing to list.
    MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Sisan VALUES(1, '現金', 0, 0);"
                                             "INSERT INTO Himoku VALUES(1, 1, '食費', 1, 1), (2, 1, '食費/その他', 1, 0);"));
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    frmMain->pnlDatas->setEnabled(true);
    // Clicking income leaves no radio checked and nothing chosen, with no message.
    Click(frmMain->rgbSyunyuu);
    QVERIFY(!frmMain->rgbSisyutu->isChecked());
    QVERIFY(!frmMain->rgbSyunyuu->isChecked());
    QVERIFY(!frmMain->rgbIdou->isChecked());
    QCOMPARE(frmMain->cmbHimoku->currentIndex(), -1);
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryList::entryClick_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("chosen");
    // "account" is the account Id as text, "row" the entry row clicked, and "checked" the
    // objectName of the radio the row's kind must check.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("note");
    QTest::newRow("expense") << "1" << 0 << "rgbSisyutu" << "2500" << "食費/外食" << QDate(2019, 1, 15) << "昼食";
    QTest::newRow("income") << "1" << 1 << "rgbSyunyuu" << "10000" << "給与/その他" << QDate(2019, 2, 1) << "給料";
    QTest::newRow("transfer out") << "1" << 2 << "rgbIdou" << "3000" << "銀行" << QDate(2019, 3, 1) << "預け入れ";
    QTest::newRow("transfer in") << "2" << 0 << "rgbIdou" << "3000" << "現金" << QDate(2019, 3, 1) << "預け入れ";
}

void TestEntryList::entryClick()
{
    QFETCH(QString, account);
    QFETCH(int, row);
    QFETCH(QString, checked);
    QFETCH(QString, amount);
    QFETCH(QString, chosen);
    QFETCH(QDate, date);
    QFETCH(QString, note);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    // With kBook, account Id n sits in grid row n − 1.
    ClickRow(frmMain->grdSisan, account.toInt() - 1);
    // Whatever kind was checked before, the click checks the row's own.
    for (const char* start : {"rgbSisyutu", "rgbSyunyuu", "rgbIdou"}) {
        // Starts from each radio in turn, found by objectName, so a row's kind is shown whatever
        // was checked before.
        frmMain->findChild<QRadioButton*>(QString::fromLatin1(start))->setChecked(true);
        ClickRow(frmMain->grdItem, row);
        QVERIFY(frmMain->findChild<QRadioButton*>(checked)->isChecked());
        QCOMPARE(frmMain->edtKingaku->text(), amount);
        // For a transfer the combo shows the other account: the bank for money going out, the cash
        // account for money coming in.
        QCOMPARE(frmMain->cmbHimoku->currentText(), chosen);
        QCOMPARE(frmMain->cldData->selectedDate(), date);
        QCOMPARE(frmMain->edtBikou->text(), note);
    }
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryList::entryClickOnAnEmptiedRowChangesNothing()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    ClickRow(frmMain->grdItem, 0);
    QVERIFY(DM->ReadFromSisanTbl()); // empties the entry grid's cells, keeps its rows
    QCOMPARE(frmMain->grdItem->RowCount(), 3);
    ClickRow(frmMain->grdItem, 1);
    QCOMPARE(Script().messages, QStringList()); // a blank row: nothing to show, nothing to tell
    // The panel still shows row 0 as filled by the earlier click: the blank row changed neither
    // the date nor the note.
    QCOMPARE(frmMain->cldData->selectedDate(), QDate(2019, 1, 15));
    QCOMPARE(frmMain->edtBikou->text(), QStringLiteral("昼食"));
}

void TestEntryList::comboFollowsRebuiltLists()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    // Chooses the second expense sub-item, Id 12.
    frmMain->cmbHimoku->setCurrentIndex(1);
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("食費/その他"));
    // Another program part adds a category in front and renames the chosen sub-item.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES(5, 1, '住居', 5, 1), (6, 1, '住居/家賃', 5, 0);"
                                       "UPDATE Himoku SET Namae = '食費/雑費' WHERE Id = 12;"));
    // Rebuilds the category lists after another part changed Himoku.
    QVERIFY(DM->ReadFromHimoku());
    QCOMPARE(Names(frmMain->cmbHimoku), QStringList({"住居/家賃", "食費/外食", "食費/雑費"}));
    // The choice follows Id 12 through its rename and its shift from index 1 to 2.
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("食費/雑費"));
    // SisyutuUtiwakeIdList gives the Id behind each expense combo index, so it must line up with
    // the rebuilt names.
    QCOMPARE(SisyutuUtiwakeIdList[frmMain->cmbHimoku->currentIndex()], QStringLiteral("12"));
}

void TestEntryList::exitWritesTheShownBalancesOnce_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("終了") << true;
}

void TestEntryList::exitWritesTheShownBalancesOnce()
{
    QFETCH(bool, byMenu);
    // The trigger logs every update of Zankin into Writes, so the test sees how many times each
    // account was written and with what value.
    MakeDatabase(DefaultDb(),
                 QStringLiteral("INSERT INTO Sisan VALUES(1, '現金', 0, 7), (2, '銀行', 1234567, 8), (3, 'カード', 0, -5000);"
                                "INSERT INTO Himoku VALUES(1, 1, '食費', 1, 1), (2, 1, '食費/その他', 1, 0);"
                                "CREATE TABLE Writes(Id INTEGER, Zankin INTEGER);"
                                "CREATE TRIGGER LogWrite AFTER UPDATE OF Zankin ON Sisan"
                                " BEGIN INSERT INTO Writes VALUES(new.Id, new.Zankin); END;") +
                     Entry(1, "2019-01-01", 1, 1, "2", "NULL", "NULL", "NULL", "2500", ""));
    StartProgram();
    QVERIFY(DM->ReadFromItems(QStringLiteral("1"))); // computes -2,500 for the cash account
    QVERIFY(DM->ReadFromItems(QStringLiteral("2"))); // no entries: its opening amount, 1,234,567
    // A balance column the user moved changes nothing: the balances stored are the ones
    // counted, not texts read from the grid.
    frmMain->grdSisan->horizontalHeader()->moveSection(frmMain->clm3Zankin->Index(), 0);
    // Both ways of closing are covered: the exit menu command and closing the window.
    if (byMenu) frmMain->mnuExit->trigger();
    else frmMain->close();
    // The window is closed in either case.
    QVERIFY(!frmMain->isVisible());
    // The card's balance was never counted: it is left as stored.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id, Zankin, typeof(Zankin) FROM Writes")),
             QList<QStringList>({{"1", "-2500", "integer"}, {"2", "1234567", "integer"}}));
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan WHERE Id = 3")), QList<QStringList>({{"-5000"}}));
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryList::exitWithoutAccountsWritesNothing()
{
    // StartProgram with no MakeDatabase first, so no account is listed.
    StartProgram(); // no database at all: message 2
    // Drops the startup messages so that only what closing reports is compared.
    Script().Reset();
    frmMain->close();
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryList::exitStoresTheComputedBalance_data()
{
    QTest::addColumn<QString>("text");
    // Typed runs go through a double click, an input-method commit and Return; the other runs
    // write the cell directly.
    QTest::addColumn<bool>("typed"); // typed by the user, or written into the cell otherwise
    QTest::newRow("999 typed") << "999" << true;
    QTest::newRow("1,000円 typed") << "1,000円" << true;
    QTest::newRow("999 in the cell") << "999" << false;
    QTest::newRow("1,000円 in the cell") << "1,000円" << false;
    QTest::newRow("empty cell") << "" << false;
}

void TestEntryList::exitStoresTheComputedBalance()
{
    QFETCH(QString, text);
    QFETCH(bool, typed);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0); // computes 5,500 for the cash account
    StringGrid* grid = frmMain->grdSisan;
    if (typed) {
        // Finds the balance cell of the cash row by the balance column's logical index, wherever
        // it is shown.
        const QRect cell = grid->visualRect(grid->model()->index(0, frmMain->clm3Zankin->logicalIndex()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // If no editor opens, the typed text never arrives, and the cell must still show 5,500.
        if (auto* editor = grid->viewport()->findChild<QLineEdit*>()) {
            editor->selectAll();
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(editor, &event);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the grid takes the typed text in a queued call
        }
        // Whatever was typed, the balance cell keeps the counted 5,500.
        QCOMPARE(grid->Cell(frmMain->clm3Zankin, 0), Pad16("5,500"));
    } else {
        // Writes the text straight into the balance cell, including an empty text.
        grid->SetCell(frmMain->clm3Zankin, 0, text);
    }
    frmMain->close();
    QCOMPARE(Script().messages, QStringList());
    // The stored balance is the counted 5,500, never the cell text. The other two accounts keep
    // 222 and 333.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id, Zankin FROM Sisan ORDER BY Id")),
             QList<QStringList>({{"1", "5500"}, {"2", "222"}, {"3", "333"}}));
}

void TestEntryList::exitStoresAllBalancesOrNone()
{
    // The trigger aborts any balance update of account 3, the card.
    MakeDatabase(DefaultDb(), kBook + kEntries +
                                  QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF Zankin ON Sisan WHEN old.Id = 3"
                                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    StartProgram();
    // Both counted, so both are stored at exit: the card's refusal takes the cash's with it.
    ClickRow(frmMain->grdSisan, 2);
    ClickRow(frmMain->grdSisan, 0);
    frmMain->close();
    QCOMPARE(Script().messages, QStringList({QStringLiteral("SisanTableUpdateAllWhenFrmMainClosed errorrefused")}));
    // All three keep their stored values, so cash's update was undone along with the refused one,
    // and one message carries the trigger's text.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id, Zankin FROM Sisan ORDER BY Id")),
             QList<QStringList>({{"1", "111"}, {"2", "222"}, {"3", "333"}}));
}

void TestEntryList::switchingFilesKeepsEveryBalanceInItsFile_data()
{
    QTest::addColumn<QString>("other");
    // A FileLock on the other file is held while the open command runs.
    QTest::addColumn<bool>("held");      // held by another program while it is opened
    QTest::addColumn<QStringList>("listed"); // the accounts listed after the switch
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<QStringList>>("otherBalances");
    // The other file's stored balances, 2,500 and 777 under the same Ids 1 and 2, must survive
    // both switches.
    const QList<QStringList> untouched = {{"1", "2500"}, {"2", "777"}};
    QTest::newRow("a valid file") << "other.sql" << false << QStringList({"財布", "口座"}) << QStringList() << untouched;
    // Nothing is open any more; what is listed can no longer be acted on.
    QTest::newRow("a file that cannot be connected")
        << "no/such/folder/other.sql" << false << QStringList({"現金", "銀行", "カード"})
        << QStringList({QStringLiteral("unable to open database fileのため、データベースファイルと接続できませんでした。1"),
                        QStringLiteral("データベースファイル と接続できませんでした。メニューからファイルを指定して開くか処理を中断してください。7")})
        << QList<QStringList>();
    // The file is locked while it is opened, so its accounts cannot be read and the list is left
    // empty.
    QTest::newRow("a file whose accounts cannot be read")
        << "other.sql" << true << QStringList()
        << QStringList({QStringLiteral("database is lockedのため、dPurnavo.sqlから読み込めません。\n\rメニューからデータベースファイルを開くか、処理を中止してください10"),
                        QStringLiteral("データベースファイルからデータを読み込めませんでした。\n\rメニューからファイルを指定して開くか処理を中断してください。8")})
        << untouched;
}

void TestEntryList::switchingFilesKeepsEveryBalanceInItsFile()
{
    QFETCH(QString, other);
    QFETCH(bool, held);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, messages);
    QFETCH(QList<QStringList>, otherBalances);
    // The other file lies in the application folder unless the row's path includes a folder.
    const QString otherPath = AppDir() + QLatin1Char('/') + other;
    if (!other.contains(QLatin1Char('/'))) // accounts under the same Ids as in the default file
        MakeDatabase(otherPath, QStringLiteral("INSERT INTO Sisan VALUES(1, '財布', 0, 2500), (2, '口座', 0, 777);"));
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0); // computes 5,500 for the cash account, stored as 111
    const QList<QStringList> computed = {{"1", "5500"}, {"2", "222"}, {"3", "333"}};
    const QString balances = QStringLiteral("SELECT Id, Zankin FROM Sisan ORDER BY Id");

    // The lock exists only for held rows and is released right after the open command returns.
    std::unique_ptr<FileLock> lock(held ? new FileLock(otherPath) : nullptr);
    // The queued path is the file the open command picks.
    Script().openFiles << otherPath;
    frmMain->mnu1OpenDB->trigger();
    lock.reset();
    QCOMPARE(Script().messages, messages);
    // The balances shown were stored in the file they belong to before it was left.
    QCOMPARE(Rows(DefaultDb(), balances), computed);
    // No account of the file left stands for one of the file opened.
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm1Namae), listed);

    // Back to the default file, then the program ends: each file keeps its own balances.
    Script().Reset();
    Script().openFiles << DefaultDb();
    // Opening the default file again, then closing, must not write the default file's balances
    // into the other file or change its own.
    frmMain->mnu1OpenDB->trigger();
    frmMain->close();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Rows(DefaultDb(), balances), computed);
    // Only rows that name a file that was made are checked; the unconnectable row has none.
    if (!otherBalances.isEmpty()) QCOMPARE(Rows(otherPath, balances), otherBalances);
}

void TestEntryList::openingAmountsBeyond32Bits_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("balance");
    // Opening 3,000,000,000 less the expense of 500 gives 2,999,999,500.
    QTest::newRow("3,000,000,000") << "3000000000" << "2999999500";
    // −3,000,000,000 − 500 gives −3,000,000,500.
    QTest::newRow("-3,000,000,000") << "-3000000000" << "-3000000500";
}

void TestEntryList::openingAmountsBeyond32Bits()
{
    QFETCH(QString, opening);
    QFETCH(QString, balance);
    // Written by another program: the opening amount does not fit 32 bits.
    MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Sisan VALUES(1, '証券', %1, 0), (2, '現金', 0, 100);").arg(opening) +
                                  QStringLiteral("INSERT INTO Himoku VALUES(1, 1, '雑費', 1, 1), (2, 1, '雑費/その他', 1, 0);") +
                                  Entry(1, "2019-01-01", 1, 1, "2", "NULL", "NULL", "NULL", "500", ""));
    StartProgram();
    const QString openingText = FormatMoney(opening.toLongLong());
    const QString balanceText = FormatMoney(balance.toLongLong());
    // The main grid's opening column holds the raw digits, while the account form keeps both the
    // raw digits and a padded, formatted copy.
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm2Syokikingaku, 0), opening);
    QCOMPARE(frmSisan->grdSisanKanri->Cell(frmSisan->clm2Syokikingaku, 0), opening);
    QCOMPARE(frmSisan->grdSisanKanri->Cell(frmSisan->clm20FormatedSyokiKingaku, 0), Pad16(openingText));

    ClickRow(frmMain->grdSisan, 0);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm04Zankin), QStringList({Pad16(balanceText)}));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, 0), Pad16(balanceText));
    // The total is the counted balance plus cash's stored 100.
    QCOMPARE(frmMain->lblSisanGoikei->text(), FormatMoney(balance.toLongLong() + 100));
    frmMain->close();
    // At exit the balance is stored whole and as an integer, not a real or a text.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Zankin, typeof(Zankin) FROM Sisan WHERE Id = 1")),
             QList<QStringList>({{balance, "integer"}}));
}

DP_TEST_MAIN(TestEntryList)
#include "tst_entrylist.moc"
