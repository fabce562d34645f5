// Every account's balance recomputed from its entries and stored when an account is deleted,
// and shown again.
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"

#include <QLabel>

using namespace testsupport;

namespace {
// Cash: opening 10,000, expenses of 1,000 and 2,500, 3,000 in from the bank. Bank: opening
// 50,000, income 20,000, 3,000 out to cash, an expense without amount. Purse: no entries.
// The account deleted, closed, has no entries either.
const QString kClosed = QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (9, '解約', 0, 0);");
// The book these tests recompute. Cash comes to 10,000 − 1,000 − 2,500 + 3,000 = 9,500. Bank comes
// to 50,000 + 20,000 − 3,000 = 67,000, and the entry without an amount adds nothing. Purse keeps
// its opening −300. The stored 0, 123 and 999 all differ from these, so a changed Zankin shows
// that the recomputation ran.
const QString kBook = kClosed + QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 0), (2, '銀行', 50000, 123),"
    " (3, '財布', -300, 999);"
    "INSERT INTO Items(Id, Hizuke, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo, IdouId, Nyuukin, Syukkin) VALUES"
    " (1, '2019-07-01', 1, 1, 11, NULL, NULL, NULL, 1000),"
    " (2, '2019-07-02', 1, 1, 11, NULL, NULL, NULL, 2500),"
    " (3, '2019-07-03', 2, 2, 21, NULL, NULL, 20000, NULL),"
    " (4, '2019-07-04', 2, 3, NULL, 1, 5, NULL, 3000),"
    " (5, '2019-07-04', 1, 4, NULL, 2, 4, 3000, NULL),"
    " (6, '2019-07-05', 2, 1, 11, NULL, NULL, NULL, NULL);");

// Grid cells show amounts right-aligned in 16 characters, so expected cell texts are padded the
// same way.
QString Pad16(const QString& text) { return text.rightJustified(16, QLatin1Char(' ')); }

// Reads the Zankin of every account in Id order through a connection of its own. It shows what the
// file holds, not what the program keeps in memory.
QStringList StoredBalances()
{
    QStringList balances;
    for (const QStringList& row : Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan ORDER BY Id")))
        balances.append(row.first());
    return balances;
}

// Deletes the closed account, answered Yes: every other account's balance is recomputed.
void DeleteClosedAccount()
{
    // Only the Id is set. Account 9 has no entries, so the delete itself moves no other row, and
    // any change in Zankin comes from the recomputation.
    TsisanFields closed;
    closed.Id = 9;
    DM->SisanSakujyo(closed);
}

// The exact text expected when storing a balance fails: the SQLite error text, here a trigger's
// RAISE message, followed by the fixed advice naming UpdateSisanFromItems.
QString Failed(const QString& error)
{
    return error + QStringLiteral("のため、Sisan Tableから読み込めません。\n\r"
                                  "メニューからデータベースファイルを開くか、処理を中止してください(from UpdateSisanFromItems)");
}
} // namespace

class TestAccountBalances : public QObject {
    Q_OBJECT

private slots:
    // Each test makes its own database, since the rows differ, so only the scripted dialogs'
    // record is cleared here.
    void init() { Script().Reset(); }
    void cleanup() { StopProgram(); }

    void recomputesStoresAndShows();
    void balancesBeyond32Bits_data();
    void balancesBeyond32Bits();
    void withoutAccounts();
    void failedStoreUndoesTheDelete();
    void failedReloadIsReported();
};

void TestAccountBalances::recomputesStoresAndShows()
{
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    DeleteClosedAccount();
    // An empty message list means neither the store nor the reload reported a failure.
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(StoredBalances(), QStringList({"9500", "67000", "-300"}));
    const QStringList shown = {Pad16("9,500"), Pad16("67,000"), Pad16("-300")};
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin), shown);
    // The account window's grid keeps blank rows below the accounts, so only its first three rows
    // are compared.
    QCOMPARE(ColumnTexts(frmSisan->grdSisanKanri, frmSisan->clm3Zankin).mid(0, 3), shown);
    // The in-memory dictionary holds the balance as a 64-bit number, the same 67,000 as stored.
    QCOMPARE(SisanDict.Items("2").zankin, qint64(67000));
    // The total is 9,500 + 67,000 − 300 = 76,200, with grouping commas and no padding.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("76,200"));
    QCOMPARE(frmMain->grdSisan->Row(), -1);
}

void TestAccountBalances::balancesBeyond32Bits_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("total");
    // Each case goes past the 32-bit limit of 2,147,483,647. Two accounts of 2,000,000,000 give a
    // total of 4,000,000,000. Income of 1,500,000,000 and 2,000,000,000 on 2,000,000,000 gives
    // 5,500,000,000. Two expenses of 1,000,000,000 on −2,000,000,000 give −4,000,000,000.
    QTest::newRow("two of 2,000,000,000")
        << kClosed + "INSERT INTO Sisan VALUES (1, 'A', 2000000000, 0), (2, 'B', 2000000000, 0);"
        << QStringList({"2000000000", "2000000000"}) << "4,000,000,000";
    QTest::newRow("income beyond 32 bits")
        << kClosed + "INSERT INTO Sisan VALUES (1, 'A', 2000000000, 0);"
           "INSERT INTO Items(SisanNo, SyubetuNo, Nyuukin) VALUES (1, 2, 1500000000), (1, 2, 2000000000);"
        << QStringList({"5500000000"}) << "5,500,000,000";
    QTest::newRow("debt beyond 32 bits")
        << kClosed + "INSERT INTO Sisan VALUES (1, 'A', -2000000000, 0);"
           "INSERT INTO Items(SisanNo, SyubetuNo, Syukkin) VALUES (1, 1, 1000000000), (1, 1, 1000000000);"
        << QStringList({"-4000000000"}) << "-4,000,000,000";
}

void TestAccountBalances::balancesBeyond32Bits()
{
    QFETCH(QString, book);
    QFETCH(QStringList, stored);
    QFETCH(QString, total);
    MakeDatabase(DefaultDb(), book);
    StartProgram();
    DeleteClosedAccount();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(StoredBalances(), stored);
    QCOMPARE(frmMain->lblSisanGoikei->text(), total);
}

void TestAccountBalances::withoutAccounts()
{
    // Once account 9 is gone no account is left. The income entry of account 7, which does not
    // exist, must neither add a row nor count in the total.
    MakeDatabase(DefaultDb(), kClosed + QStringLiteral("INSERT INTO Items(SisanNo, SyubetuNo, Nyuukin) VALUES (7, 2, 100);"));
    StartProgram();
    DeleteClosedAccount();
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(frmMain->grdSisan->RowCount(), 0);
    QCOMPARE(SisanIdList.Count(), 0);
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("0"));
}

void TestAccountBalances::failedStoreUndoesTheDelete()
{
    MakeDatabase(DefaultDb(), kBook);
    // The trigger aborts only the store of account 2's balance. The test then shows that the other
    // stores and the delete itself are undone with it.
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF Zankin ON Sisan WHEN old.Id = 2"
                                       " BEGIN SELECT RAISE(ABORT, 'balance locked'); END;"));
    StartProgram();
    DeleteClosedAccount();
    QCOMPARE(Script().messages, QStringList({Failed(QStringLiteral("balance locked"))}));
    // The balances stand or fall with the delete: the file is as it was.
    QCOMPARE(StoredBalances(), QStringList({"0", "123", "999", "0"}));
    // The list was reloaded all the same and shows what is stored.
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin),
             QStringList({Pad16("0"), Pad16("123"), Pad16("999"), Pad16("0")}));
    // 0 + 123 + 999 + 0 = 1,122: the balances as stored before, with the closed account 9 still
    // present.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("1,122"));
}

void TestAccountBalances::failedReloadIsReported()
{
    // Storing the last balance slips in an account whose opening amount is no number.
    MakeDatabase(DefaultDb(), kBook);
    // The trigger inserts a row whose SyokiKingaku is text. The balances are stored, yet the
    // reload that follows meets a value it cannot read as a number.
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Spoil AFTER UPDATE OF Zankin ON Sisan WHEN new.Id = 3"
                                       " BEGIN INSERT INTO Sisan(Namae, SyokiKingaku) VALUES ('壊れた', 'abc'); END;"));
    StartProgram();
    DeleteClosedAccount();
    // Only the first three rows are compared, because the row the trigger inserted follows them.
    QCOMPARE(StoredBalances().mid(0, 3), QStringList({"9500", "67000", "-300"}));
    // Two messages arrive. The first comes from reading the account table, and the second reports
    // that the reload after the update failed.
    QCOMPARE(Script().messages.size(), 2);
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("処理を中止してください10")));
    QCOMPARE(Script().messages[1], QStringLiteral("SisanTable 更新後に SisanTable を読み込めませんでした。処理を中断してください。"));
}

DP_TEST_MAIN(TestAccountBalances)
#include "tst_accountbalances.moc"
