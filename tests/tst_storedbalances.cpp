// The balances stored in the file stay true through every write, keys keep all 64 bits, and
// money beyond 64 bits is refused instead of wrapping around.
#include "tests/support/categorywindow.h"
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;

namespace {
// Cash (1): opening 10,000, an expense of 2,500, 3,000 out to the bank: 4,500. Bank (2):
// opening 50,000, the 3,000 in, an income of 20,000: 73,000. Purse (3): no entries. The
// stored balances are true to begin with.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 4500), (2, '銀行', 50000, 73000),"
    " (3, '財布', 1000, 1000);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (10, 1, '食費', 10, 2), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/その他', 10, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);"
    "INSERT INTO Items VALUES (301, '2019-07-01', 2019, 7, 1, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食');"
    "INSERT INTO Items VALUES (302, '2019-07-10', 2019, 7, 10, 1, 3, NULL, 2, 303, NULL, 3000, '預け入れ');"
    "INSERT INTO Items VALUES (303, '2019-07-10', 2019, 7, 10, 2, 4, NULL, 1, 302, 3000, NULL, '預け入れ');"
    "INSERT INTO Items VALUES (304, '2019-07-25', 2019, 7, 25, 2, 2, 21, NULL, NULL, 20000, NULL, '給料');");

QStringList Stored()
{
    QStringList balances;
    for (const QStringList& row : Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan ORDER BY Id")))
        balances.append(row.first());
    return balances;
}

// The balances the account grid shows, blanks and separators taken out.
QStringList Shown()
{
    return ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin)
        .replaceInStrings(QLatin1String(" "), QString())
        .replaceInStrings(QLatin1String(","), QString());
}

void Record(QRadioButton* kind, int item, const QString& amount)
{
    Click(frmMain->rgbSinki);
    Click(kind);
    frmMain->cmbHimoku->setCurrentIndex(item);
    TypeInto(frmMain->edtKingaku, amount);
    Click(frmMain->btnTouroku);
}

void OnEntry(const QString& id, QRadioButton* mode)
{
    ClickRow(frmMain->grdItem, EntryRow(id));
    Click(mode);
}

// Runs steps in the account window, started.
void InAccounts(const std::function<void()>& steps)
{
    WhileModal(frmMain->mnu1SisanKanri, frmSisan, [&] {
        Click(frmSisan->btnSisanKanriStart);
        steps();
    });
}

void AccountOperation(QPushButton* mode, int row, const QString& namae, const QString& syoki)
{
    InAccounts([&] {
        if (row >= 0) ClickRow(frmSisan->grdSisanKanri, row);
        Click(mode);
        if (!namae.isEmpty()) TypeInto(frmSisan->edtNamae, namae);
        if (!syoki.isEmpty()) TypeInto(frmSisan->edtSyokiKingaku, syoki);
        Click(frmSisan->btnSisanKanriGo);
    });
}

void DeleteCategoryRow(const QString& namae)
{
    categorywindow::Open([&] {
        categorywindow::ChooseRow(namae);
        Click(frmHimoku->btnHimokuKoumokuSakujyo);
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
}
} // namespace

class TestStoredBalances : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kBook);
    }
    void cleanup() { StopProgram(); }

    void everyWriteStoresTrueBalances_data();
    void everyWriteStoresTrueBalances();
    void recordedBalanceSurvivesReloadAndExit();
    void staleStoredBalancesAreMadeTrue();
    void editOfAnEntryGoneMeanwhile();
    void transferStoresWhatItsRowsHold();
    void balanceStoreFailureUndoesTheWrite_data();
    void balanceStoreFailureUndoesTheWrite();
    void failedCommitKeepsNoBalance();
    void accountsKeptOnABusyFileAreCountedAgain_data();
    void accountsKeptOnABusyFileAreCountedAgain();
    void moneyInTheOtherColumnCountsAlike_data();
    void moneyInTheOtherColumnCountsAlike();
    void keysBeyond32Bits();
    void moneyBeyond64BitsIsRefused_data();
    void moneyBeyond64BitsIsRefused();
};

void TestStoredBalances::everyWriteStoresTrueBalances_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("new expense") << "expense" << QStringList({"3500", "73000", "1000"});
    QTest::newRow("new income") << "income" << QStringList({"5500", "73000", "1000"});
    QTest::newRow("new transfer: both accounts") << "transfer" << QStringList({"3500", "74000", "1000"});
    QTest::newRow("edited expense") << "edit" << QStringList({"6200", "73000", "1000"});
    QTest::newRow("deleted expense") << "delete" << QStringList({"7000", "73000", "1000"});
    QTest::newRow("deleted transfer: both accounts") << "delete transfer" << QStringList({"7500", "70000", "1000"});
    QTest::newRow("new account") << "new account" << QStringList({"4500", "73000", "1000", "700"});
    QTest::newRow("opening amount edited") << "edit account" << QStringList({"-5500", "73000", "1000"});
    QTest::newRow("account deleted: the transfer's other side") << "delete account" << QStringList({"7500", "1000"});
    QTest::newRow("category deleted") << "delete category" << QStringList({"4500", "53000", "1000"});
    QTest::newRow("sub-item deleted") << "delete sub-item" << QStringList({"7000", "73000", "1000"});
}

// Whatever the write, the file holds every account's true balance as soon as it is done,
// and the account list shows the same when it is read again.
void TestStoredBalances::everyWriteStoresTrueBalances()
{
    QFETCH(QString, action);
    QFETCH(QStringList, stored);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    Script().answers = {mrYes, mrYes};
    if (action == QLatin1String("expense")) {
        Record(frmMain->rgbSisyutu, 0, QStringLiteral("1000"));
    } else if (action == QLatin1String("income")) {
        Record(frmMain->rgbSyunyuu, 0, QStringLiteral("1000"));
    } else if (action == QLatin1String("transfer")) {
        Record(frmMain->rgbIdou, 1, QStringLiteral("1000"));
    } else if (action == QLatin1String("edit")) {
        OnEntry(QStringLiteral("301"), frmMain->rgbHenshuu);
        TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
        Click(frmMain->btnTouroku);
    } else if (action == QLatin1String("delete")) {
        OnEntry(QStringLiteral("301"), frmMain->rgbSakujyo);
        Click(frmMain->btnTouroku);
    } else if (action == QLatin1String("delete transfer")) {
        OnEntry(QStringLiteral("302"), frmMain->rgbSakujyo);
        Click(frmMain->btnTouroku);
    } else if (action == QLatin1String("new account")) {
        AccountOperation(frmSisan->btnSinki, -1, QStringLiteral("口座"), QStringLiteral("700"));
    } else if (action == QLatin1String("edit account")) {
        AccountOperation(frmSisan->btnHensyu, 0, QString(), QStringLiteral("0"));
    } else if (action == QLatin1String("delete account")) {
        AccountOperation(frmSisan->btnSakuhyo, 1, QString(), QString());
    } else if (action == QLatin1String("delete category")) {
        DeleteCategoryRow(QStringLiteral("給与"));
    } else {
        DeleteCategoryRow(QStringLiteral("食費/外食"));
    }
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Stored(), stored);
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    QVERIFY(DM->ReadFromSisanTbl());
    QCOMPARE(Shown(), stored);
}

// The ordinary way a balance went back: record, reload the account list from the account
// window, exit.
void TestStoredBalances::recordedBalanceSurvivesReloadAndExit()
{
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    Record(frmMain->rgbSisyutu, 0, QStringLiteral("1000"));
    QCOMPARE(Shown().first(), QStringLiteral("3500"));
    InAccounts([] {});
    QCOMPARE(Shown(), QStringList({"3500", "73000", "1000"}));
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("77,500"));
    frmMain->close();
    QCOMPARE(Stored(), QStringList({"3500", "73000", "1000"}));
    QCOMPARE(Script().messages, QStringList());
}

// A file whose stored balances went stale (written by an older program, or left by a crash
// before any write stored its balance): a write stores the true balance of every account it
// touches, the one listed and counted as well as the other side of a transfer.
void TestStoredBalances::staleStoredBalancesAreMadeTrue()
{
    RunSql(DefaultDb(), QStringLiteral("UPDATE Sisan SET Zankin = 0;"));
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    Record(frmMain->rgbIdou, 1, QStringLiteral("1000"));
    QCOMPARE(Stored(), QStringList({"3500", "74000", "0"}));
    QCOMPARE(Script().messages, QStringList());
}

// An edit that finds its entry deleted by another program writes nothing, and so changes
// no stored balance.
void TestStoredBalances::editOfAnEntryGoneMeanwhile()
{
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    OnEntry(QStringLiteral("301"), frmMain->rgbHenshuu);
    TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
    RunSql(DefaultDb(), QStringLiteral("DELETE FROM Items WHERE Id = 301;"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Stored(), QStringList({"4500", "73000", "1000"}));
    QCOMPARE(Shown().first(), QStringLiteral("7000")); // the list as the file holds it now
    QCOMPARE(Script().messages, QStringList());
}

// A transfer's two balances follow its rows as written, through the one balance rule: one
// without an amount (-1) is written with NULL in both rows and changes neither balance.
void TestStoredBalances::transferStoresWhatItsRowsHold()
{
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    TitemFields d;
    d.Hizuke = QStringLiteral("2019-08-01");
    d.Nen = 2019;
    d.Tuki = 8;
    d.Hi = 1;
    d.SisanNo = 1;
    d.SyubetuNo = kIdouMoto;
    d.IdouSisanNo = 2;
    DM->itemSinki(d);
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT SisanNo, Nyuukin, Syukkin FROM Items WHERE Id > 304 ORDER BY Id")),
             QList<QStringList>({{"1", "NULL", "NULL"}, {"2", "NULL", "NULL"}}));
    QCOMPARE(Stored(), QStringList({"4500", "73000", "1000"}));
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    QCOMPARE(Script().messages, QStringList());
}

void TestStoredBalances::balanceStoreFailureUndoesTheWrite_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("balance refused");
    const QString recompute = QStringLiteral("のため、Sisan Tableから読み込めません。\n\r"
                                             "メニューからデータベースファイルを開くか、処理を中止してください(from UpdateSisanFromItems)");
    QTest::newRow("new expense") << "expense" << "itemSink error" + refused;
    QTest::newRow("new transfer") << "transfer" << "itemSink error" + refused;
    QTest::newRow("deleted transfer") << "delete transfer" << "itemSakujyo error" + refused;
    QTest::newRow("category deleted") << "delete category" << refused + recompute;
    QTest::newRow("sub-item deleted") << "delete sub-item" << refused + recompute;
}

// A balance that cannot be stored takes the write with it: the file is as before, as it
// would be after a crash at any moment of the write.
void TestStoredBalances::balanceStoreFailureUndoesTheWrite()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF Zankin ON Sisan WHEN old.Id = 2"
                                       " BEGIN SELECT RAISE(ABORT, 'balance refused'); END;"));
    const QList<QStringList> items = categorywindow::Entries();
    const QList<QStringList> tree = categorywindow::Tree();
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    Script().answers = {mrYes, mrYes};
    if (action == QLatin1String("expense")) {
        // The bank's balance is the one refused.
        ClickRow(frmMain->grdSisan, 1);
        Record(frmMain->rgbSisyutu, 0, QStringLiteral("1000"));
    } else if (action == QLatin1String("transfer")) {
        Record(frmMain->rgbIdou, 1, QStringLiteral("1000"));
    } else if (action == QLatin1String("delete transfer")) {
        OnEntry(QStringLiteral("302"), frmMain->rgbSakujyo);
        Click(frmMain->btnTouroku);
    } else if (action == QLatin1String("delete category")) {
        DeleteCategoryRow(QStringLiteral("食費"));
    } else {
        DeleteCategoryRow(QStringLiteral("食費/外食"));
    }
    QCOMPARE(Script().messages, QStringList({message}));
    QCOMPARE(categorywindow::Entries(), items);
    QCOMPARE(categorywindow::Tree(), tree);
    QCOMPARE(Stored(), QStringList({"4500", "73000", "1000"}));
}

// A write whose commit fails keeps no balance in memory: when the list cannot be read again
// afterwards, neither the account grid nor the exit brings in the write that did not happen.
void TestStoredBalances::failedCommitKeepsNoBalance()
{
    // The balance store breaks a deferred foreign key: the commit is refused at its end.
    RunSql(DefaultDb(), QStringLiteral("CREATE TABLE Guard(SisanNo REFERENCES Sisan(Id) DEFERRABLE INITIALLY DEFERRED);"
                                       "CREATE TRIGGER Spoil AFTER UPDATE OF Zankin ON Sisan"
                                       " BEGIN INSERT INTO Guard VALUES (99); END;"));
    StartProgram();
    {
        Query pragma(DM->FDConnection1);
        pragma.SetSql(QStringLiteral("PRAGMA foreign_keys = ON"));
        pragma.Exec();
    }
    ClickRow(frmMain->grdSisan, 0);
    {
        // Another program takes the file as the list is read again.
        LockAtStatement other(DefaultDb(), "SELECT * FROM Items WHERE SisanNo = 1 ");
        Record(frmMain->rgbSisyutu, 0, QStringLiteral("1000"));
        QVERIFY(other.Taken());
    }
    QCOMPARE(Script().messages,
             QStringList({QStringLiteral("itemSink errorFOREIGN KEY constraint failed"),
                          LoadFailureText(QStringLiteral("database is locked"), QStringLiteral("11")),
                          QStringLiteral("移動元:1　の資産明細を読み込めませんでした。処理を終了してください。")}));
    QCOMPARE(categorywindow::Entries().size(), 4);
    QCOMPARE(Shown().first(), QStringLiteral("4500"));
    frmMain->close();
    QCOMPARE(Stored(), QStringList({"4500", "73000", "1000"}));
}

void TestStoredBalances::accountsKeptOnABusyFileAreCountedAgain_data()
{
    // The account window reads the account list when it starts: only the category window
    // deletes entries while balances counted before stand in the list.
    QTest::addColumn<QString>("row");
    QTest::newRow("category deleted") << "食費";
    QTest::newRow("sub-item deleted") << "食費/外食";
}

// The account list kept when the file is busy after a delete shows balances counted before
// the delete: a later write counts them again from the file, and the exit leaves them.
void TestStoredBalances::accountsKeptOnABusyFileAreCountedAgain()
{
    QFETCH(QString, row);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0); // the cash's 4,500 counted
    Script().answers = {mrYes, mrYes};
    categorywindow::Open([&] {
        categorywindow::ChooseRow(row);
        Click(frmHimoku->btnHimokuKoumokuSakujyo);
        LockAtStatement other(DefaultDb(), "SELECT * FROM Sisan");
        Click(frmHimoku->btnHimokuKoumokuGO);
        QVERIFY(other.Taken());
    });
    // The account list and then the tree could not be read again.
    const int messages = 4;
    QCOMPARE(Script().messages.size(), messages);
    QCOMPARE(Script().messages[0], LoadFailureText(QStringLiteral("database is locked"), QStringLiteral("10")));
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    QCOMPARE(Shown().first(), QStringLiteral("4500")); // the list as it was

    // 1,000 from the purse to the cash, then exit.
    ClickRow(frmMain->grdSisan, 2);
    Record(frmMain->rgbIdou, 0, QStringLiteral("1000"));
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    frmMain->close();
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    QCOMPARE(Script().messages.size(), messages);
}

void TestStoredBalances::moneyInTheOtherColumnCountsAlike_data()
{
    QTest::addColumn<bool>("listed"); // the cash listed before the write, or only the bank
    QTest::newRow("written where it is listed") << true;
    QTest::newRow("written as the other side of a transfer") << false;
}

// Another program left money in the column a row's kind does not use: the list, the stored
// balance and the recompute count it alike, whether the account was listed first or not.
void TestStoredBalances::moneyInTheOtherColumnCountsAlike()
{
    QFETCH(bool, listed);
    RunSql(DefaultDb(), QStringLiteral("UPDATE Items SET Nyuukin = 250 WHERE Id = 301;"
                                       "UPDATE Items SET Syukkin = 40 WHERE Id = 304;"
                                       "UPDATE Sisan SET Zankin = Zankin + 250 WHERE Id = 1;"
                                       "UPDATE Sisan SET Zankin = Zankin - 40 WHERE Id = 2;"));
    StartProgram();
    if (listed) {
        ClickRow(frmMain->grdSisan, 0);
        QCOMPARE(Shown().first(), QStringLiteral("4750"));
        Record(frmMain->rgbSisyutu, 0, QStringLiteral("1000"));
    } else {
        ClickRow(frmMain->grdSisan, 1);
        QCOMPARE(Shown().at(1), QStringLiteral("72960"));
        Record(frmMain->rgbIdou, 0, QStringLiteral("1000"));
    }
    QCOMPARE(UntrueBalances(), QList<QStringList>());
    for (int account : {0, 1}) {
        ClickRow(frmMain->grdSisan, account);
        const QStringList running = ColumnTexts(frmMain->grdItem, frmMain->clm04Zankin);
        QCOMPARE(running.last().trimmed().remove(QLatin1Char(',')), Stored().at(account));
    }
    QCOMPARE(Stored(), listed ? QStringList({"3750", "72960", "1000"}) : QStringList({"5750", "71960", "1000"}));
    QCOMPARE(Script().messages, QStringList());
}

// Keys at the end of the 32-bit range: the next ones go beyond it and must be kept whole.
void TestStoredBalances::keysBeyond32Bits()
{
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Items(Id, Hizuke, SisanNo, SyubetuNo, HimokuNo, Syukkin)"
                                       " VALUES (2147483647, '2019-08-01', 3, 1, 11, 10);"
                                       "INSERT INTO Himoku VALUES (2147483647, 2, '雑収入', 2147483647, 1);"
                                       "INSERT INTO Himoku VALUES (2147483646, 2, '雑収入/その他', 2147483647, 0);"
                                       "UPDATE Sisan SET Zankin = 990 WHERE Id = 3;"));
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    Record(frmMain->rgbIdou, 1, QStringLiteral("1000"));
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id, SisanNo, SyubetuNo, IdouSisanNo, IdouId FROM Items WHERE Id > 2147483647 ORDER BY Id")),
             QList<QStringList>({{"2147483648", "1", "3", "2", "2147483649"}, {"2147483649", "2", "4", "1", "2147483648"}}));

    categorywindow::Open([] {
        Click(frmHimoku->btnHimokuTuika);
        Click(frmHimoku->rgbSyubetuSyuunyuu);
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("賞与"));
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id, SyubetuNo, Namae, Hno, Ucount FROM Himoku WHERE Id > 2147483647 ORDER BY Id")),
             QList<QStringList>({{"2147483648", "2", "賞与", "2147483648", "1"}, {"2147483649", "2", "賞与/その他", "2147483648", "0"}}));
    // The tree loads again, the new category with its sub-item, and a transfer row past the
    // 32-bit range is deleted with its other half.
    QVERIFY(DM->ReadFromHimoku());
    QVERIFY(categorywindow::RowOf(QStringLiteral("賞与/その他")) == categorywindow::RowOf(QStringLiteral("賞与")) + 1);
    ClickRow(frmMain->grdSisan, 0);
    OnEntry(QStringLiteral("2147483648"), frmMain->rgbSakujyo);
    Click(frmMain->btnTouroku);
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT COUNT(*) FROM Items WHERE Id > 2147483647")), QList<QStringList>({{"0"}}));
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(UntrueBalances(), QList<QStringList>());
}

void TestStoredBalances::moneyBeyond64BitsIsRefused_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("account"); // the row clicked, -1 none
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("total");
    const QString beyond = QStringLiteral("金額または残金が大きすぎるため、残金を計算できません。");
    QTest::newRow("money in of 2^63-1")
        << "INSERT INTO Items(Hizuke, SisanNo, SyubetuNo, HimokuNo, Nyuukin) VALUES ('2019-09-01', 1, 2, 21, 9223372036854775807);"
        << 0 << beyond << "78,500";
    QTest::newRow("money in stored as the real 1e20")
        << "INSERT INTO Items(Hizuke, SisanNo, SyubetuNo, HimokuNo, Nyuukin) VALUES ('2019-09-01', 1, 2, 21, 1e20);"
        << 0 << beyond << "78,500";
    QTest::newRow("two balances of 2^63-1")
        << "UPDATE Sisan SET Zankin = 9223372036854775807 WHERE Id IN (2, 3);" << -1
        << "残金の合計が大きすぎるため、表示できません。" << "";
    // The account list stops at that account with the load's message.
    QTest::newRow("opening amount stored as the real 1e20")
        << "UPDATE Sisan SET SyokiKingaku = 1e20 WHERE Id = 3;" << -1 << "10" << "77,500";
}

// Nothing that wrapped around is shown as a balance or stored at exit.
void TestStoredBalances::moneyBeyond64BitsIsRefused()
{
    QFETCH(QString, book);
    QFETCH(int, account);
    QFETCH(QString, message);
    QFETCH(QString, total);
    RunSql(DefaultDb(), book);
    const QStringList before = Stored();
    StartProgram();
    if (account >= 0) {
        ClickRow(frmMain->grdSisan, account);
        QCOMPARE(Shown().at(account), QStringLiteral("4500")); // as stored, not as wrapped
    }
    QVERIFY(!Script().messages.isEmpty());
    QVERIFY2(Script().messages.first().endsWith(message), qPrintable(Script().messages.first()));
    QCOMPARE(frmMain->lblSisanGoikei->text(), total);
    frmMain->close();
    QCOMPARE(Stored(), before);
}

DP_TEST_MAIN(TestStoredBalances)
#include "tst_storedbalances.moc"
