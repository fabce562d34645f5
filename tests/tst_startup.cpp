// Start-up: connecting the default database, opening another file, and the loads of the
// accounts and the category tree into the grids and the shared indexes.
#include "tests/support/testsupport.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSet>

#include <sqlite3.h>

using namespace testsupport;

namespace {
// Two accounts whose balances, 1000 and -300, add up to the 700 the tests expect in
// lblSisanGoikei; the bank's opening amount of 1500000 is large enough to show the thousands
// separators in the management grid.
const QString kAccounts = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 5000, 1000), (2, '普通預金', 1500000, -300);");
// Three top categories, each with Hno equal to its own Id and a positive Ucount, and four
// sub-items named "parent/child" that share their parent's Hno; the Ids are inserted out of order
// so that the load order comes from the query rather than from insertion.
const QString kTree = QStringLiteral(
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (3, 1, 'A', 3, 2), (4, 1, 'A/a1', 3, 0), (5, 1, 'A/a2', 3, 0),"
    " (1, 1, 'B', 1, 1), (6, 1, 'B/b1', 1, 0),"
    " (7, 2, 'C', 7, 1), (8, 2, 'C/c1', 7, 0);");

// Balances are shown right-justified to 16 characters, so "1,000" becomes 11 spaces followed by
// "1,000".
QString Pad16(const QString& text) { return text.rightJustified(16, QLatin1Char(' ')); }

// The message expected when a table cannot be read: the SQLite error text, the fixed wording, then
// the code appended as text, for example "12" for the category table.
QString LoadMessage(const QString& error, const QString& number)
{
    return error + QStringLiteral("のため、dPurnavo.sqlから読み込めません。\n\rメニューからデータベースファイルを開くか、処理を中止してください") + number;
}

// The general read-failure message; the code is appended as a number, so ReadFailed(5) ends in
// "5".
QString ReadFailed(int number)
{
    return QStringLiteral("データベースファイルからデータを読み込めませんでした。\n\rメニューからファイルを指定して開くか処理を中断してください。") +
           QString::number(number);
}
} // namespace

// Each test writes its own database, starts the program, then compares the messages the script
// recorded and the contents of the grids and the shared indexes.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Script().Reset();
        // The default file is removed before every test, so a test that makes no database, such as
        // startWithoutDefaultFile, finds none.
        QFile::remove(DefaultDb());
    }
    // QTest calls cleanup after every test function, pass or fail, and every test starts the
    // program itself.
    void cleanup() { StopProgram(); }

    void startWithValidDatabase();
    void startWithoutDefaultFile();
    void startWithDefaultPathBeingAFolder();
    void startWithoutCategoryTable();
    void startWithFileThatIsNoDatabase();
    void emptyTables();
    void categoryLoadOrderAndLists();
    void categoryRowWithoutHnoStopsTheLoad();
    void categoryFieldsLeftNull_data();
    void categoryFieldsLeftNull();
    void loadingTwiceAccumulatesNothing();
    void openAnotherFile();
    void openDialogCancelled();
    void openFileWithoutAccountTable();
    void openFileThatCannotBeConnected();
    void accountColumnsMovedByTheUser();
    void oneSqliteLibraryWorksOnTheFile();
};

void TestStartup::startWithValidDatabase()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    StartProgram();
    QCOMPARE(Script().messages, QStringList());

    StringGrid* grid = frmMain->grdSisan;
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Row(), -1);
    QCOMPARE(ColumnTexts(grid, frmMain->clm0ID), QStringList({"1", "2"}));
    QCOMPARE(ColumnTexts(grid, frmMain->clm1Namae), QStringList({"現金", "普通預金"}));
    QCOMPARE(ColumnTexts(grid, frmMain->clm2Syokikingaku), QStringList({"5000", "1500000"}));
    // Balances are grouped and padded, while the opening amounts in the main grid stay raw digits.
    QCOMPARE(ColumnTexts(grid, frmMain->clm3Zankin), QStringList({Pad16("1,000"), Pad16("-300")}));
    // 1000 + (-300) = 700; below 1000 the total has no separator.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("700"));
    QCOMPARE(frmMain->grdItem->RowCount(), 0);

    StringGrid* kanri = frmSisan->grdSisanKanri;
    // The management grid always has 100 rows whatever the number of accounts; rows after the
    // accounts stay empty, as row 2 shows.
    QCOMPARE(kanri->RowCount(), 100);
    QCOMPARE(kanri->Row(), -1);
    QCOMPARE(kanri->Cell(frmSisan->clm20FormatedSyokiKingaku, 1), Pad16("1,500,000"));
    QCOMPARE(kanri->Cell(frmSisan->clm2Syokikingaku, 1), QStringLiteral("1500000"));
    QCOMPARE(kanri->Cell(frmSisan->clm3Zankin, 1), Pad16("-300"));
    QCOMPARE(kanri->Cell(frmSisan->clm1Namae, 2), QString());

    // SisanIdList keeps the load order, and SisanDict maps an Id string to the account's grid row,
    // so Id 2 has idx 1.
    QCOMPARE(SisanIdList.Items(), QStringList({"1", "2"}));
    QCOMPARE(SisanDict.Items("2").idx, 1);
    QCOMPARE(SisanDict.Items("2").namae, QStringLiteral("普通預金"));
    QCOMPARE(SisanDict.Items("2").SyokiKingaku, 1500000);
    QCOMPARE(SisanDict.Items("2").zankin, qint64(-300));
    QCOMPARE(frmHimoku->grdHimoku->RowCount(), 7);
    // panel1 is still disabled when start-up has finished.
    QVERIFY(!frmMain->panel1->isEnabled());
}

void TestStartup::startWithoutDefaultFile()
{
    StartProgram();
    // The expected path is built from AppDir(), so the message must name the full path of the
    // default file.
    const QString path = QDir(AppDir()).filePath(QStringLiteral("dPurnavo.sql"));
    // Then the yearly report's year list, which has no database to read from either.
    QCOMPARE(Script().messages.size(), 2);
    QCOMPARE(Script().messages.first(),
             path + QStringLiteral("\n\rファイルがありません。。メニューからファイルを指定して開くか処理を中断してください。2"));
    // The path is exactly the part before the first "\n\r", with nothing added to it.
    QCOMPARE(Script().messages.first().split(QStringLiteral("\n\r")).first(), path);
    QVERIFY(Script().messages[1].startsWith(QStringLiteral("GetNenjFromItems error")));
    // Nothing was loaded: the grid and the dictionary are both empty.
    QCOMPARE(frmMain->grdSisan->RowCount(), 0);
    QCOMPARE(SisanDict.Count(), 0);
}

void TestStartup::startWithDefaultPathBeingAFolder()
{
    QVERIFY(QDir(AppDir()).mkdir(QStringLiteral("dPurnavo.sql")));
    StartProgram();
    // init only removes files, so the folder is removed here, or later tests would find a folder
    // at the default path.
    QDir(AppDir()).rmdir(QStringLiteral("dPurnavo.sql"));
    QCOMPARE(Script().messages.size(), 2);
    QVERIFY(Script().messages.first().endsWith(QStringLiteral("2")));
    QVERIFY(Script().messages[1].startsWith(QStringLiteral("GetNenjFromItems error")));
}

void TestStartup::startWithoutCategoryTable()
{
    MakeDatabase(DefaultDb(), kAccounts + QStringLiteral("DROP TABLE Himoku;"));
    StartProgram();
    QCOMPARE(frmMain->grdSisan->RowCount(), 2);
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("700"));
    // The accounts still load, but the category load fails with code 12, followed by
    // ReadFailed(5).
    QCOMPARE(Script().messages, QStringList({LoadMessage(QStringLiteral("no such table: Himoku"), "12"), ReadFailed(5)}));
}

void TestStartup::startWithFileThatIsNoDatabase()
{
    QFile file(DefaultDb());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a SQLite file, so every read fails.
    file.write(QByteArray(4096, 'x'));
    file.close();
    StartProgram();
    QCOMPARE(Script().messages.size(), 3);
    // Three messages: code 10 from the first load, ReadFailed(4), then the year list with SQLite's
    // error text appended directly to "GetNenjFromItems error".
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("10")));
    QCOMPARE(Script().messages[1], ReadFailed(4));
    QCOMPARE(Script().messages[2], QStringLiteral("GetNenjFromItems errorfile is not a database"));
}

void TestStartup::emptyTables()
{
    // With no extra SQL the tables exist but are empty, so no message is expected.
    MakeDatabase(DefaultDb());
    StartProgram();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(frmMain->grdSisan->RowCount(), 0);
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("0"));
    QCOMPARE(ColumnTexts(frmSisan->grdSisanKanri, frmSisan->clm1Namae), QStringList(100, QString()));
    QCOMPARE(frmHimoku->grdHimoku->RowCount(), 0);
    QCOMPARE(HimokuDict.Count(), 0);
    for (const IdList* list : {&SisyutuHimokuIdList, &SyuunyuuHimokuIdList, &SisyutuUtiwakeIdList, &SyuunyuuUtiwakeIdList})
        QCOMPARE(list->Count(), 0);
}

void TestStartup::categoryLoadOrderAndLists()
{
    // The added rows cover odd cases: an unknown kind 3, a negative count, and a sub-item whose
    // Hno 99 names no category.
    MakeDatabase(DefaultDb(), kTree + QStringLiteral(
        "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
        " (20, 3, '不明な種別', 20, 1),"     // shown, in no list
        " (21, 1, '負の件数', 21, -1),"      // a category all the same
        " (22, 1, '孤児/項目', 99, 0);"));   // its category does not exist
    StartProgram();
    QCOMPARE(Script().messages, QStringList());
    StringGrid* grid = frmHimoku->grdHimoku;
    // The expected order sorts by kind descending, then by Hno: row 20 (kind 3), then 7 and 8
    // (kind 2), then in kind 1 Hno 1 (1, 6), Hno 3 (3, 4, 5), 21, and last 22 with Hno 99.
    QCOMPARE(ColumnTexts(grid, frmHimoku->clm0Id), QStringList({"20", "7", "8", "1", "6", "3", "4", "5", "21", "22"}));
    // "*" marks the top rows 20, 7, 1, 3 and 21; the sub-items, the orphan 22 included, stay
    // unmarked.
    QCOMPARE(ColumnTexts(grid, frmHimoku->clm0Mark), QStringList({"*", "*", "", "*", "", "*", "", "", "*", ""}));
    QCOMPARE(grid->Cell(frmHimoku->clm2Namae, 4), QStringLiteral("B/b1"));
    QCOMPARE(grid->Cell(frmHimoku->clm2SyubetuNo, 1), QStringLiteral("2"));
    QCOMPARE(grid->Cell(frmHimoku->clm3Hno, 9), QStringLiteral("99"));
    QCOMPARE(grid->Cell(frmHimoku->clm4Ucount, 8), QStringLiteral("-1"));
    // Kind 2 fills the Syuunyuu lists and kind 1 the Sisyutu lists, with tops and sub-items kept
    // apart and in grid order; row 20 of kind 3 is in no list.
    QCOMPARE(SyuunyuuHimokuIdList.Items(), QStringList({"7"}));
    QCOMPARE(SyuunyuuUtiwakeIdList.Items(), QStringList({"8"}));
    QCOMPARE(SisyutuHimokuIdList.Items(), QStringList({"1", "3", "21"}));
    QCOMPARE(SisyutuUtiwakeIdList.Items(), QStringList({"6", "4", "5", "22"}));
    // The dictionary holds all 10 rows, including row 20, which no list names.
    QCOMPARE(HimokuDict.Count(), 10);
    const ThimokuIdIndexNamae& a2 = HimokuDict.Items("5");
    // idx is the grid row: in the order above, A/a2 is at row 7, counting from 0.
    QCOMPARE(a2.idx, 7);
    QCOMPARE(a2.id, 5);
    QCOMPARE(a2.SyubetuNo, 1);
    QCOMPARE(a2.namae, QStringLiteral("A/a2"));
    QCOMPARE(a2.Hno, 3);
    QCOMPARE(a2.Ucount, 0);
    QCOMPARE(HimokuDict.Items("20").idx, 0);
    QCOMPARE(grid->Row(), -1);
}

void TestStartup::categoryRowWithoutHnoStopsTheLoad()
{
    // Row D of kind 2 has a NULL Hno.
    MakeDatabase(DefaultDb(), kTree + QStringLiteral("INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES (9, 2, 'D', NULL, 1);"));
    StartProgram();
    QCOMPARE(Script().messages.size(), 2);
    // The message starts with "'' " and ends with code 12; this is the same shape as for a NULL
    // kind in categoryFieldsLeftNull.
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("12")));
    QVERIFY(Script().messages[0].startsWith(QStringLiteral("'' ")));
    QCOMPARE(Script().messages[1], ReadFailed(5));
    // NULL Hno sorts first: the load stopped at the very first row.
    QCOMPARE(HimokuDict.Count(), 0);
    // The grid still shows all 8 rows, with D at the top, while HimokuDict is empty; after this
    // failure the grid and the dictionary do not agree.
    QCOMPARE(frmHimoku->grdHimoku->RowCount(), 8);
    QCOMPARE(frmHimoku->grdHimoku->Cell(frmHimoku->clm2Namae, 0), QStringLiteral("D"));
}

void TestStartup::categoryFieldsLeftNull_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("loads");
    // A count is no key: NULL reads as 0, a sub-item. A kind must be a whole number.
    QTest::newRow("count of a sub-item") << "(9, 1, 'B/b2', 1, NULL)" << true;
    // A NULL kind fails the load in the same way as a NULL Hno.
    QTest::newRow("kind") << "(9, NULL, 'B/b2', 1, 0)" << false;
}

void TestStartup::categoryFieldsLeftNull()
{
    QFETCH(QString, row);
    QFETCH(bool, loads);
    // The row is appended to the seven rows of kTree, which gives eight categories when the load
    // succeeds.
    MakeDatabase(DefaultDb(), kAccounts + kTree + QStringLiteral("INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES ") +
                                  row + QLatin1Char(';'));
    StartProgram();
    if (!loads) {
        QCOMPARE(Script().messages.size(), 2);
        QVERIFY(Script().messages[0].startsWith(QStringLiteral("'' ")));
        QVERIFY(Script().messages[0].endsWith(QStringLiteral("12")));
        QCOMPARE(Script().messages[1], ReadFailed(5));
        return;
    }
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(HimokuDict.Count(), 8);
    QCOMPARE(HimokuDict.Items("9").Ucount, 0);
    // B/b2 joins B's sub-items after B/b1 and before A's sub-items, which follow the sub-item
    // order of the Hno sort.
    QCOMPARE(SisyutuUtiwakeIdList.Items(), QStringList({"6", "9", "4", "5"}));
    StringGrid* grid = frmHimoku->grdHimoku;
    const int at = HimokuDict.Items("9").idx;
    QCOMPARE(grid->Cell(frmHimoku->clm2Namae, at), QStringLiteral("B/b2"));
    // The grid leaves the mark and the count empty for the NULL count, although the dictionary
    // reads it as 0.
    QCOMPARE(grid->Cell(frmHimoku->clm0Mark, at), QString());
    QCOMPARE(grid->Cell(frmHimoku->clm4Ucount, at), QString());
}

void TestStartup::loadingTwiceAccumulatesNothing()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    StartProgram();
    const QStringList ids = ColumnTexts(frmHimoku->grdHimoku, frmHimoku->clm0Id);
    // Loading again replaces what is there: the ids, the dictionary's 7 entries, the lists and the
    // 2 account rows are all unchanged.
    QVERIFY(DM->ReadFromHimoku());
    QVERIFY(DM->ReadFromSisanTbl());
    QCOMPARE(ColumnTexts(frmHimoku->grdHimoku, frmHimoku->clm0Id), ids);
    QCOMPARE(HimokuDict.Count(), 7);
    QCOMPARE(SisyutuUtiwakeIdList.Items(), QStringList({"6", "4", "5"}));
    QCOMPARE(SisanIdList.Items(), QStringList({"1", "2"}));
    QCOMPARE(frmMain->grdSisan->RowCount(), 2);
    QCOMPARE(Script().messages, QStringList());
}

void TestStartup::openAnotherFile()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    const QString other = AppDir() + QStringLiteral("/別の帳簿.sql");
    // The other file has one account and an empty category table, so opening it clears the tree.
    MakeDatabase(other, QStringLiteral("INSERT INTO Sisan(Namae, SyokiKingaku, Zankin) VALUES ('財布', 0, 2500);"));
    StartProgram();
    Script().openFiles << other;
    // The menu command takes the file queued in Script().openFiles as the answer of the open
    // dialog.
    frmMain->mnu1OpenDB->trigger();
    QCOMPARE(Script().messages, QStringList());
    // The dialog was shown once, with an empty filter.
    QCOMPARE(Script().openFilters, QStringList({QString()}));
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm1Namae), QStringList({"財布"}));
    // 2500 is shown with a separator, unlike the 700 of the default file.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("2,500"));
    QCOMPARE(frmHimoku->grdHimoku->RowCount(), 0);
    QCOMPARE(HimokuDict.Count(), 0);

    // The same file again reloads it.
    Script().openFiles << other;
    // Opening the same file a second time succeeds and shows 1 row, not 2.
    QVERIFY(DM->OpenDB());
    QCOMPARE(frmMain->grdSisan->RowCount(), 1);
}

void TestStartup::openDialogCancelled()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    StartProgram();
    // No answer is queued in Script().openFiles, so the dialog yields no file; OpenDB fails with
    // code 6.
    QVERIFY(!DM->OpenDB());
    QCOMPARE(Script().messages,
             QStringList({QStringLiteral("データベースのファイルが開かれませんでした。\n\r再度メニューからファイルを開くか、または処理を終了してください。6")}));
    // The data of the open file stays, and the connection can still be read.
    QCOMPARE(frmMain->grdSisan->RowCount(), 2);
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("700"));
    QVERIFY(DM->ReadFromSisanTbl());
}

void TestStartup::openFileWithoutAccountTable()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    const QString other = AppDir() + QStringLiteral("/other.db");
    MakeDatabase(other, QStringLiteral("DROP TABLE Sisan;"));
    StartProgram();
    // A row is selected first, so that the test can check that the failed open resets the
    // selection to -1.
    frmMain->grdSisan->SetRow(1);
    Script().openFiles << other;
    QVERIFY(!DM->OpenDB());
    // The message names the default file whichever file is open.
    QCOMPARE(Script().messages, QStringList({LoadMessage(QStringLiteral("no such table: Sisan"), "10"), ReadFailed(8)}));
    // No account of the file open before stays listed, as if it were one of this file.
    QCOMPARE(frmMain->grdSisan->RowCount(), 0);
    QCOMPARE(frmMain->grdSisan->Row(), -1);
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("0"));
    QCOMPARE(frmSisan->grdSisanKanri->Cell(frmSisan->clm1Namae, 0), QString());
    QCOMPARE(SisanDict.Count(), 0);
    // Only the account table failed, and the categories of the default file were not read again.
    QCOMPARE(HimokuDict.Count(), 7); // the category tree was not reloaded
}

void TestStartup::openFileThatCannotBeConnected()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    StartProgram();
    // The folder does not exist, so the connection fails.
    Script().openFiles << AppDir() + QStringLiteral("/no/such/folder/book.sql");
    QVERIFY(!DM->OpenDB());
    QCOMPARE(Script().messages.size(), 2);
    // The first message is the error text followed by the fixed suffix with code 1; the size check
    // proves the error text before the suffix is not empty.
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("のため、データベースファイルと接続できませんでした。1")));
    QVERIFY(Script().messages[0].size() > QStringLiteral("のため、データベースファイルと接続できませんでした。1").size());
    // The second message, code 7, has a blank where a file name could stand.
    QCOMPARE(Script().messages[1],
             QStringLiteral("データベースファイル と接続できませんでした。メニューからファイルを指定して開くか処理を中断してください。7"));
    // The grids keep what they showed; nothing was reloaded.
    QCOMPARE(frmMain->grdSisan->RowCount(), 2);
    QCOMPARE(SisanDict.Count(), 2);
}

void TestStartup::accountColumnsMovedByTheUser()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    StartProgram();
    QHeaderView* header = frmMain->grdSisan->horizontalHeader();
    // The balance column is moved to the front of the view.
    header->moveSection(frmMain->clm3Zankin->Index(), 0);
    QVERIFY(DM->ReadFromSisanTbl());
    // Cells(0, 0) reads the first column as shown, which now holds the balance, and Cell by column
    // object still finds the ID in row 1: the reload writes each value into its own column
    // whatever the order on screen.
    QCOMPARE(frmMain->grdSisan->Cells(0, 0), Pad16("1,000"));
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm0ID, 1), QStringLiteral("2"));
}

// Both files hold the same accounts; only the handle's file name tells which one is open.
void TestStartup::oneSqliteLibraryWorksOnTheFile()
{
    MakeDatabase(DefaultDb(), kAccounts + kTree);
    const QString other = AppDir() + QStringLiteral("/別の帳簿.sql");
    MakeDatabase(other, kAccounts);
    // sqlite3_db_filename is called on the program's own connection handle, and both sides are
    // compared after canonicalisation.
    StartProgram();
    Script().openFiles << other;
    frmMain->mnu1OpenDB->trigger();
    QCOMPARE(Script().messages, QStringList());
    // The program's own handle is on the file chosen last.
    QCOMPARE(QFileInfo(QString::fromUtf8(sqlite3_db_filename(DM->FDConnection1.handle(), "main"))).canonicalFilePath(),
             QFileInfo(other).canonicalFilePath());
    // One SQLite library in the process, and no second database layer that could bring
    // its own copy onto the same file.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // /proc/self/maps lists the files mapped into the process, one line each, with the path
    // starting at the first '/'; this check is specific to Linux.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    // A set of file names, so a library mapped in several segments counts once.
    QSet<QString> libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // For a line without '/', indexOf returns -1 and mid(-1) yields the whole line; the
        // contains('/') check below drops those lines.
        const QString name = QFileInfo(QString::fromUtf8(line.mid(line.indexOf('/')))).fileName();
        if (line.contains('/') && (name.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) ||
                                   name.contains(QLatin1String("Qt6Sql"))))
            libraries.insert(name);
    }
    // Exactly one matching name: a Qt6Sql library would count as a second entry here.
    QCOMPARE(libraries.size(), 1);
    QVERIFY2(libraries.begin()->startsWith(QLatin1String("libsqlite3.so")), qPrintable(*libraries.begin()));
}

DP_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
