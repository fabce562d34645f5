// Recording, editing and deleting entries from the entry panel, driven as a user does,
// and the entry operations underneath.
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/stringgrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace testsupport;

namespace {
// Accounts 1 cash (opening 10,000), 2 bank (opening 50,000); expense sub-items 11, 12, 13
// in that order, income sub-item 21. Expense 301 of 2,500 in cash; a transfer of 3,000
// from cash to bank (rows 302 and 303).
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 0), (2, '銀行', 50000, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (10, 1, '食費', 10, 3), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/その他', 10, 0), (13, 1, '食費/菓子', 10, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);"
    "INSERT INTO Items VALUES (301, '2019-07-01', 2019, 7, 1, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食');"
    "INSERT INTO Items VALUES (302, '2019-07-10', 2019, 7, 10, 1, 3, NULL, 2, 303, NULL, 3000, '預け入れ');"
    "INSERT INTO Items VALUES (303, '2019-07-10', 2019, 7, 10, 2, 4, NULL, 1, 302, 3000, NULL, '預け入れ');");

// Id is left out of the selected columns because new rows get ids the tests cannot know in
// advance. IdouId is kept, so a transfer's cross-link can still be compared against ids read
// separately. SQL NULLs come back from Rows as the text "NULL", which is why expected rows spell
// it out.
const QString kItemColumns = QStringLiteral(
    "SELECT Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo, IdouId, Nyuukin, Syukkin, Bikou FROM Items");

// Entry-grid balance cells are right-justified to 16 characters, so an expected value such as
// "3,300" must be padded the same way before an exact comparison.
QString Pad16(const QString& text) { return text.rightJustified(16, QLatin1Char(' ')); }

// An empty filter adds no WHERE clause, so Items() returns every entry. Rows are ordered by Id in
// both cases, so a transfer's source row comes before the destination row it inserts.
QList<QStringList> Items(const QString& where = QString())
{
    return Rows(DefaultDb(), kItemColumns + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                                 QStringLiteral(" ORDER BY Id"));
}

// Returns the balance shown in the account grid for the given row, with padding removed. Row 0 is
// cash and row 1 is the bank, in kBook order.
QString Balance(int row) { return frmMain->grdSisan->Cell(frmMain->clm3Zankin, row).trimmed(); }

// The label above the entry list, the list's rows and the selected account all name the
// same account.
void VerifyOneAccountShown()
{
    // A row of -1 means no account is selected. That makes the label and id checks below
    // meaningless, so it fails first.
    const int row = frmMain->grdSisan->Row();
    QVERIFY2(row >= 0, "no account is selected");
    QCOMPARE(frmMain->lblSisanNamae->text(), frmMain->grdSisan->Cell(frmMain->clm1Namae, row));
    const QString id = frmMain->grdSisan->Cell(frmMain->clm0ID, row);
    // Every listed entry must carry the selected account's id in its SisanNo column. An empty
    // entry list passes this loop.
    for (const QString& owner : ColumnTexts(frmMain->grdItem, frmMain->clm105SisanNo)) QCOMPARE(owner, id);
}

// What the entry panel shows: the radios checked, the date, the sub-item, the amount, the
// note and the register button's caption.
QStringList PanelState()
{
    QStringList state;
    // Only the checked radios are recorded, by object name, so the list's length varies with the
    // state. Two snapshots are equal only if the same radios are checked and every field matches.
    for (QRadioButton* r : {frmMain->rgbSinki, frmMain->rgbHenshuu, frmMain->rgbSakujyo, frmMain->rgbSisyutu,
                            frmMain->rgbSyunyuu, frmMain->rgbIdou})
        if (r->isChecked()) state.append(r->objectName());
    // The panel's enabled flag is appended as "0" or "1", so a panel that locks or unlocks also
    // shows up as a difference.
    return state << frmMain->cldData->selectedDate().toString(Qt::ISODate) << frmMain->cmbHimoku->currentText()
                 << frmMain->edtKingaku->text() << frmMain->edtBikou->text() << frmMain->btnTouroku->text()
                 << QString::number(frmMain->pnlDatas->isEnabled());
}

// Idle means what the panel looks like after a successful register or a cancel: no radio checked,
// no entry row selected, no sub-item chosen, and the data panel disabled. The amount and note
// texts are deliberately not checked.
bool IdleState()
{
    for (QRadioButton* r : {frmMain->rgbSinki, frmMain->rgbHenshuu, frmMain->rgbSakujyo, frmMain->rgbSisyutu,
                            frmMain->rgbSyunyuu, frmMain->rgbIdou})
        if (r->isChecked()) return false;
    return frmMain->grdItem->Row() == -1 && frmMain->cmbHimoku->currentIndex() == -1 && !frmMain->pnlDatas->isEnabled();
}
} // namespace

class TestEntryPanel : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a fresh kBook database and a clean message script. Clicking the cash
    // row then lists cash's entries, so cash shows 10,000 - 2,500 - 3,000 = 4,500. The bank still
    // shows its stored Zankin of 0 until something reloads it.
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kBook);
        StartProgram();
        ClickRow(frmMain->grdSisan, 0);
    }
    // Stopping the program after every test keeps one test's window state from leaking into the
    // next.
    void cleanup() { StopProgram(); }

    void newExpense();
    void newIncome();
    void newTransfer();
    void amountChecks_data();
    void amountChecks();
    void transferToTheAccountItself();
    void newEntryAfterTheAccountsWereReloaded();
    void newEntryWithoutKindOrName();
    void choosingNew();
    void editExpense();
    void editTakesTheKindNowChecked();
    void editRefusals();
    void editOfATransferSource_data();
    void editOfATransferSource();
    void deleteExpense();
    void deleteEitherRowOfATransfer_data();
    void deleteEitherRowOfATransfer();
    void cancel();
    void keyboardChoiceOfAnotherAccount();
    void tabLeavesTheEntryList_data();
    void tabLeavesTheEntryList();
    void clickOnABlankRowDoesNothing_data();
    void clickOnABlankRowDoesNothing();

    void failingTransferLeavesNothing_data();
    void failingTransferLeavesNothing();
    void failingTransferDeleteKeepsBothRows();
    void operationsRefuseOtherKinds();
    void deleteOfABrokenTransfer_data();
    void deleteOfABrokenTransfer();

    void editAndDeleteStayWithTheRowsAccount_data();
    void editAndDeleteStayWithTheRowsAccount();
    void failedReloadShowsOneAccount_data();
    void failedReloadShowsOneAccount();
    void lockedFile_data();
    void lockedFile();
    void clickOnAnAccountWhileTheFileIsHeld_data();
    void clickOnAnAccountWhileTheFileIsHeld();
    void returnAndEnterPressTheFocusedButton_data();
    void returnAndEnterPressTheFocusedButton();
};

void TestEntryPanel::newExpense()
{
    // Choosing New enables the data panel. The kind radio is not clicked here, so the expense kind
    // comes from the panel's initial state.
    Click(frmMain->rgbSinki);
    QVERIFY(frmMain->pnlDatas->isEnabled());
    QVERIFY(frmMain->rgbSisyutu->isChecked()); // checked from the layout the first time
    frmMain->cldData->setSelectedDate(QDate(2019, 8, 5));
    // The expense sub-items are listed as 11, 12, 13, so index 2 is 13, the sweets item checked by
    // name below.
    frmMain->cmbHimoku->setCurrentIndex(2);
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("食費/菓子"));
    TypeInto(frmMain->edtKingaku, QStringLiteral("1200"));
    TypeInto(frmMain->edtBikou, QStringLiteral("おやつ"));
    Click(frmMain->btnTouroku);

    QCOMPARE(Script().messages, QStringList());
    // The new entry is stored as an expense (kind 1) from cash, with sub-item 13, 1,200 in Syukkin
    // and no transfer columns.
    QCOMPARE(Items(QStringLiteral("Id > 303")),
             QList<QStringList>({{"2019-08-05", "2019", "8", "5", "1", "1", "13", "NULL", "NULL", "NULL", "1200", "おやつ"}}));
    QVERIFY(IdleState());
    // The new entry is the third row of the list and the last, after 301 and 302. Its running
    // balance is 4,500 - 1,200 = 3,300.
    QCOMPARE(frmMain->grdItem->RowCount(), 3);
    QCOMPARE(frmMain->grdItem->Cell(frmMain->clm04Zankin, 2), Pad16("3,300"));
    QCOMPARE(Balance(0), QStringLiteral("3,300"));
    // The total adds cash's 3,300 to the bank's stored 0, giving 3,300 rather than a total that
    // includes the bank's real 53,000.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("3,300")); // the bank still shows its stored 0
}

void TestEntryPanel::newIncome()
{
    Click(frmMain->rgbSinki);
    // Switching to income replaces the sub-item list with the single income sub-item, so index 0
    // below is 21.
    Click(frmMain->rgbSyunyuu);
    frmMain->cldData->setSelectedDate(QDate(2019, 12, 25));
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("250000"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Items(QStringLiteral("Id > 303")),
             QList<QStringList>({{"2019-12-25", "2019", "12", "25", "1", "2", "21", "NULL", "NULL", "250000", "NULL", ""}}));
    QCOMPARE(Balance(0), QStringLiteral("254,500"));
}

void TestEntryPanel::newTransfer()
{
    Click(frmMain->rgbSinki);
    // With the transfer kind checked, the combo lists accounts rather than sub-items. Index 1 is
    // the bank, and index 0 is cash itself (see transferToTheAccountItself).
    Click(frmMain->rgbIdou);
    frmMain->cldData->setSelectedDate(QDate(2019, 9, 1));
    frmMain->cmbHimoku->setCurrentIndex(1);
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("銀行"));
    TypeInto(frmMain->edtKingaku, QStringLiteral("3000"));
    TypeInto(frmMain->edtBikou, QStringLiteral("振替"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());

    // The two new ids are read separately because each row's IdouId must name the other one.
    const QList<QStringList> rows = Rows(DefaultDb(), QStringLiteral("SELECT Id FROM Items WHERE Id > 303 ORDER BY Id"));
    QCOMPARE(rows.size(), 2);
    const QString source = rows[0][0], dest = rows[1][0];
    // A transfer is written as two linked rows. Kind 3 in the paying account holds the amount in
    // Syukkin, and kind 4 in the receiving account holds it in Nyuukin. IdouSisanNo names the
    // other account.
    QCOMPARE(Items(QStringLiteral("Id > 303")),
             QList<QStringList>({{"2019-09-01", "2019", "9", "1", "1", "3", "NULL", "2", dest, "NULL", "3000", "振替"},
                                 {"2019-09-01", "2019", "9", "1", "2", "4", "NULL", "1", source, "3000", "NULL", "振替"}}));
    // The entry grid ends with the paying account; both balances are refreshed.
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    // Cash: 4,500 - 3,000 = 1,500. Bank: counted from its entries, 50,000 + 3,000 + 3,000 =
    // 56,000, replacing its stored 0.
    QCOMPARE(Balance(0), QStringLiteral("1,500"));
    QCOMPARE(Balance(1), QStringLiteral("56,000"));
    // The in-memory account dictionary is checked too, not only the grid text, so both must hold
    // the bank's new balance.
    QCOMPARE(SisanDict.Items("2").zankin, qint64(56000));
    // The total is now 1,500 + 56,000 = 57,500, because both accounts were refreshed.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("57,500"));
    QVERIFY(IdleState());
}

void TestEntryPanel::amountChecks_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    const QString notNumber = QStringLiteral("金額の欄に数字以外の文字か、不正な文字が入ってます。");
    // Each row gives the typed amount, the single expected message, and the Syukkin text stored
    // when the entry is accepted. An empty message means the entry must be accepted.
    QTest::newRow("empty") << "" << notNumber << "";
    QTest::newRow("grouped") << "1,000" << notNumber << "";
    // 2,147,483,648 is one more than the largest signed 32-bit integer, so it fails the number
    // check rather than being stored.
    QTest::newRow("beyond 32 bits") << "2147483648" << notNumber << "";
    QTest::newRow("trailing blank") << "12 " << notNumber << "";
    QTest::newRow("negative") << "-1" << QStringLiteral("金額の欄には、０以上の数をいれてください。") << "";
    QTest::newRow("zero") << "0" << "" << "0";
    // A leading blank is accepted while a trailing one is refused, so the amount parse tolerates
    // leading whitespace only.
    QTest::newRow("leading blank") << " 12" << "" << "12";
    // A leading $ is read as hexadecimal: $10 is stored as 16.
    QTest::newRow("hexadecimal") << "$10" << "" << "16";
}

void TestEntryPanel::amountChecks()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Click(frmMain->rgbSinki);
    // Index 0 of the expense list is sub-item 11. Only the amount varies between rows.
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, amount);
    Click(frmMain->btnTouroku);
    if (message.isEmpty()) {
        QCOMPARE(Script().messages, QStringList());
        // On acceptance exactly one new row exists, and its Syukkin is the parsed value.
        QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Syukkin FROM Items WHERE Id > 303")), QList<QStringList>({{stored}}));
        QVERIFY(IdleState());
    } else {
        QCOMPARE(Script().messages, QStringList({message}));
        QCOMPARE(Items(QStringLiteral("Id > 303")), QList<QStringList>());
        // The panel stays as it was, to be corrected.
        QVERIFY(frmMain->rgbSinki->isChecked() && frmMain->rgbSisyutu->isChecked());
        QCOMPARE(frmMain->cmbHimoku->currentIndex(), 0);
        QVERIFY(frmMain->pnlDatas->isEnabled());
    }
}

void TestEntryPanel::transferToTheAccountItself()
{
    Click(frmMain->rgbSinki);
    Click(frmMain->rgbIdou);
    // Index 0 of the account list is cash, the account whose entries are shown. The transfer would
    // leave and arrive in the same account, so it is refused with a message and nothing is
    // written.
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("500"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("同一資産内での移動処理はありません。")}));
    QCOMPARE(Items(QStringLiteral("Id > 303")), QList<QStringList>());
    QVERIFY(frmMain->rgbSinki->isChecked() && frmMain->pnlDatas->isEnabled());
}

void TestEntryPanel::newEntryAfterTheAccountsWereReloaded()
{
    // Reloading the account table leaves no account row selected, so the later register has no
    // account to attach the entry to and refuses with its own message.
    QVERIFY(DM->ReadFromSisanTbl()); // as the account window does: no account row selected
    Click(frmMain->rgbSinki);
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("100"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("新規データの資産番号が不明です。")}));
    QCOMPARE(Items(QStringLiteral("Id > 303")), QList<QStringList>());
}

void TestEntryPanel::newEntryWithoutKindOrName()
{
    // No sub-item chosen: a message of its own, nothing written.
    Click(frmMain->rgbSinki);
    // The amount is valid, so the only thing missing is the sub-item. That leads to the sub-item
    // message, not an amount message.
    TypeInto(frmMain->edtKingaku, QStringLiteral("100"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("費目を選択してください。")}));
    // Switching to transfer changes the same missing choice into the missing destination-account
    // message.
    Click(frmMain->rgbIdou);
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages.last(), QStringLiteral("移動先の資産を選択してください。"));

    // After a cancel no kind is checked: pressing the button does nothing visible.
    Click(frmMain->btnTorikesi);
    // Old messages are cleared so the empty comparison below covers only what happens after the
    // cancel.
    Script().Reset();
    Click(frmMain->rgbSinki);
    TypeInto(frmMain->edtKingaku, QStringLiteral("100"));
    // New is checked but no kind radio is, since cancel cleared them. The register button then
    // neither writes nor reports anything, and New stays checked.
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    QVERIFY(frmMain->rgbSinki->isChecked());
    QCOMPARE(Items(QStringLiteral("Id > 303")), QList<QStringList>());
}

void TestEntryPanel::choosingNew()
{
    // Row 0 is entry 301, so the amount field is filled from it.
    ClickRow(frmMain->grdItem, 0);
    QVERIFY(!frmMain->rgbSyunyuu->isEnabled()); // the data part opens with a mode
    QCOMPARE(frmMain->edtKingaku->text(), QStringLiteral("2500"));
    // Choosing New switches the button caption to the create caption and clears the fields.
    Click(frmMain->rgbSinki);    QCOMPARE(frmMain->btnTouroku->text(), QStringLiteral("このデータを新規作成する"));
    // The entry selection is dropped, the date is reset to today, and the amount and note are
    // emptied. Expense is checked, with its three sub-items listed.
    QCOMPARE(frmMain->grdItem->Row(), -1);
    QCOMPARE(frmMain->cldData->selectedDate(), QDate::currentDate());
    QCOMPARE(frmMain->edtKingaku->text(), QString());
    QCOMPARE(frmMain->edtBikou->text(), QString());
    QVERIFY(frmMain->rgbSisyutu->isChecked());
    QCOMPARE(frmMain->cmbHimoku->count(), 3);
}

void TestEntryPanel::editExpense()
{
    // EntryRow finds the grid row showing the given id, so the test does not depend on the list's
    // sort order.
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
    Click(frmMain->rgbHenshuu);
    QCOMPARE(frmMain->btnTouroku->text(), QStringLiteral("このデータを編集登録する"));
    frmMain->cldData->setSelectedDate(QDate(2019, 7, 2));
    // Index 1 of the expense list is sub-item 12.
    frmMain->cmbHimoku->setCurrentIndex(1);
    TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
    TypeInto(frmMain->edtBikou, QStringLiteral("弁当"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    // Every edited field is written back to row 301 in place. No new row is added.
    QCOMPARE(Items(QStringLiteral("Id = 301")),
             QList<QStringList>({{"2019-07-02", "2019", "7", "2", "1", "1", "12", "NULL", "NULL", "NULL", "800", "弁当"}}));
    // Cash: 10,000 - 800 - 3,000 = 6,200.
    QCOMPARE(Balance(0), QStringLiteral("6,200"));
    QVERIFY(IdleState());
}

void TestEntryPanel::editTakesTheKindNowChecked()
{
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
    Click(frmMain->rgbHenshuu);
    // Checking income after Edit reloads the combo with income sub-items, so index 0 becomes 21.
    Click(frmMain->rgbSyunyuu);
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("2500"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    // Never -1, never a sub-item of the other kind: the entry becomes an income.
    QCOMPARE(Items(QStringLiteral("Id = 301")),
             QList<QStringList>({{"2019-07-01", "2019", "7", "1", "1", "2", "21", "NULL", "NULL", "2500", "NULL", "昼食"}}));
    // Cash now gains the 2,500 instead of losing it: 10,000 + 2,500 - 3,000 = 9,500.
    QCOMPARE(Balance(0), QStringLiteral("9,500"));
}

void TestEntryPanel::editRefusals()
{
    // Edit chosen with no entry selected.
    Click(frmMain->rgbHenshuu);
    // With no entry selected, Edit is refused with a message and its radio is left unchecked. The
    // data panel is still enabled, as asserted next.
    QCOMPARE(Script().messages,
             QStringList({QStringLiteral("編集または削除処理の時は該当データをクリックして選択してからにしてください。")}));
    QVERIFY(!frmMain->rgbHenshuu->isChecked());
    QVERIFY(frmMain->pnlDatas->isEnabled());
    // The amount field is still empty, so the button only adds the amount message (the second
    // message overall). Once a valid amount is typed, the button returns the panel to idle,
    // because no mode radio is checked.
    Click(frmMain->btnTouroku); // only resets the panel, once the amount passes
    QCOMPARE(Script().messages.size(), 2);
    TypeInto(frmMain->edtKingaku, QStringLiteral("1"));
    Click(frmMain->btnTouroku);
    QVERIFY(IdleState());

    // Edit chosen on the destination row of a transfer.
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    frmMain->grdSisan->SetRow(1);
    ClickRow(frmMain->grdItem, 0);
    Script().Reset();
    Click(frmMain->rgbHenshuu);
    QCOMPARE(Script().messages,
             QStringList({QStringLiteral("資産移行先のデータは編集できません。\n\r移行元データを編集してください。")}));
    QVERIFY(!frmMain->rgbHenshuu->isChecked());

    // Edit chosen on another row, then the destination row clicked before registering.
    QVERIFY(DM->ReadFromItems(QStringLiteral("1")));
    frmMain->grdSisan->SetRow(0);
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
    Click(frmMain->rgbHenshuu);
    QVERIFY(frmMain->rgbHenshuu->isChecked());
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    ClickRow(frmMain->grdItem, 0);
    Script().Reset();
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("移動先の修正処理はできません。移動元を修正してください。")}));
    // Column 9 is Nyuukin. The destination row still holds 3,000.
    QCOMPARE(Items(QStringLiteral("Id = 303")).first().at(9), QStringLiteral("3000"));
}

void TestEntryPanel::editOfATransferSource_data()
{
    QTest::addColumn<QString>("kind"); // the kind radio checked before registering
    QTest::newRow("transfer, as the click checks it") << "rgbIdou";
    QTest::newRow("expense checked since") << "rgbSisyutu";
    QTest::newRow("income checked since") << "rgbSyunyuu";
}

void TestEntryPanel::editOfATransferSource()
{
    QFETCH(QString, kind);
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("302")));
    // Clicking a transfer's source row checks the transfer kind by itself.
    QVERIFY(frmMain->rgbIdou->isChecked());
    Click(frmMain->rgbHenshuu);
    // The kind is looked up by object name, so each data row can check a different radio before
    // registering.
    Click(frmMain->findChild<QRadioButton*>(kind));
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("9999"));
    // The whole table is captured so the comparison below proves that no row was touched.
    const QList<QStringList> before = Items();
    Click(frmMain->btnTouroku);
    // Never a register that silently changes nothing: the user is told why.
    QCOMPARE(Script().messages,
             QStringList({QStringLiteral("資産移動のデータの修正はできません。\n\rこのデータを削除して、新規に作成してください。")}));
    QCOMPARE(Items(), before);
    // After the refusal the chosen mode, the kind and the typed amount all stay, so the user can
    // change them.
    QVERIFY(frmMain->rgbHenshuu->isChecked());
    QVERIFY(frmMain->findChild<QRadioButton*>(kind)->isChecked());
    QCOMPARE(frmMain->edtKingaku->text(), QStringLiteral("9999"));
}

void TestEntryPanel::deleteExpense()
{
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
    Click(frmMain->rgbSakujyo);
    QCOMPARE(frmMain->btnTouroku->text(), QStringLiteral("このデータを削除する"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    // The delete goes through without any confirmation question being asked.
    QCOMPARE(Script().questions, QStringList());
    QCOMPARE(Items(QStringLiteral("Id = 301")), QList<QStringList>());
    // Only 302 is left in cash's list. Cash: 10,000 - 3,000 = 7,000.
    QCOMPARE(frmMain->grdItem->RowCount(), 1);
    QCOMPARE(Balance(0), QStringLiteral("7,000"));
    QVERIFY(IdleState());
}

void TestEntryPanel::deleteEitherRowOfATransfer_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("radioChanged");
    // account is the 1-based id of the account whose list the row is clicked in; the grid row is
    // id - 1. radioChanged clicks the expense kind after Delete, to show that the checked kind
    // does not change what a delete removes.
    QTest::newRow("source row") << 1 << "302" << false;
    QTest::newRow("destination row") << 2 << "303" << false;
    QTest::newRow("destination row, expense radio") << 2 << "303" << true;
}

void TestEntryPanel::deleteEitherRowOfATransfer()
{
    QFETCH(int, account);
    QFETCH(QString, id);
    QFETCH(bool, radioChanged);
    ClickRow(frmMain->grdSisan, account - 1);
    ClickRow(frmMain->grdItem, EntryRow(id));
    Click(frmMain->rgbSakujyo);
    if (radioChanged) Click(frmMain->rgbSisyutu);
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    // Deleting either half removes both rows. Only 301 remains.
    QCOMPARE(Items(QStringLiteral("Id IN (302, 303)")), QList<QStringList>());
    QCOMPARE(Items().size(), 1);
    // Cash: 10,000 - 2,500 = 7,500. The bank is back to its opening 50,000, counted from its
    // entries.
    QCOMPARE(Balance(0), QStringLiteral("7,500"));
    QCOMPARE(Balance(1), QStringLiteral("50,000"));
    // The list ends on the account whose row was clicked, not on the other half's account.
    QCOMPARE(frmMain->lblSisanNamae->text(), account == 1 ? QStringLiteral("現金") : QStringLiteral("銀行"));
}

void TestEntryPanel::cancel()
{
    ClickRow(frmMain->grdItem, 0);
    Click(frmMain->rgbHenshuu);
    TypeInto(frmMain->edtKingaku, QStringLiteral("42"));
    TypeInto(frmMain->edtBikou, QStringLiteral("メモ"));
    const QDate date = frmMain->cldData->selectedDate();
    Click(frmMain->btnTorikesi);
    QVERIFY(IdleState());
    // Cancel returns the panel to idle but leaves the typed amount, the note, the date and the
    // button caption as they were.
    QCOMPARE(frmMain->edtKingaku->text(), QStringLiteral("42"));
    QCOMPARE(frmMain->edtBikou->text(), QStringLiteral("メモ"));
    QCOMPARE(frmMain->cldData->selectedDate(), date);
    QCOMPARE(frmMain->btnTouroku->text(), QStringLiteral("このデータを編集登録する"));
    // Nothing was written: all three kBook entries remain.
    QCOMPARE(Items().size(), 3);
}

void TestEntryPanel::keyboardChoiceOfAnotherAccount()
{
    // Choosing the next account with the arrow key lists its entries, so that a new entry
    // goes to the account whose list is shown.
    frmMain->grdSisan->setFocus();
    // The key press goes to the account grid, which must move its selection and load the bank's
    // single entry (303) without a mouse click.
    QTest::keyClick(frmMain->grdSisan, Qt::Key_Down);
    QCOMPARE(frmMain->grdSisan->Row(), 1);
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("銀行"));
    QCOMPARE(frmMain->grdItem->RowCount(), 1);
}

void TestEntryPanel::tabLeavesTheEntryList_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("edit") << "rgbHenshuu";
    QTest::newRow("delete") << "rgbSakujyo";
}

void TestEntryPanel::tabLeavesTheEntryList()
{
    QFETCH(QString, mode);
    // In both modes the test checks that leaving the entry grid by keyboard neither changes the
    // selected row nor fires a click.
    StringGrid* g = frmMain->grdItem;
    const int row = EntryRow(QStringLiteral("301"));
    ClickRow(g, row);
    Click(frmMain->findChild<QRadioButton*>(mode));
    const QStringList panel = PanelState();
    // Keyboard focus changes are only reliable in the active window, so the test waits until the
    // window really is active.
    frmMain->activateWindow();
    QTRY_VERIFY(frmMain->isActiveWindow());
    // The spy counts grid cell clicks, so a key that only moves focus can be told apart from one
    // that selects a row.
    QSignalSpy clicks(g, &StringGrid::CellClick);

    // Tab and Shift+Tab go on to the next and previous control, the row stays the one the
    // register button acts on.
    for (const bool next : {true, false}) {
        g->setFocus();
        // Backtab is sent with Shift held, as a real Shift+Tab arrives. TabTarget must exist in
        // each direction, and it must receive the focus.
        QTest::keyClick(g, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(TabTarget(g, next));
        QCOMPARE(QApplication::focusWidget(), TabTarget(g, next));
    }
    // So does Tab in a cell's editor, even in the last visible column.
    const QModelIndex last = g->model()->index(row, frmMain->clm04Zankin->logicalIndex());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(last).center());
    // F2 opens an editor on the clicked cell. The spy is cleared afterwards so that the mouse
    // click used to reach the cell is not counted.
    QTest::keyClick(g, Qt::Key_F2);
    QWidget* editor = g->indexWidget(last);
    QVERIFY(editor);
    clicks.clear();
    // Tab in the editor must close it and move focus out of the grid. The row, the click count and
    // the whole panel must stay unchanged.
    QTest::keyClick(editor, Qt::Key_Tab);
    // Closing the editor and moving focus happen through queued events, which are processed before
    // the checks.
    QCoreApplication::processEvents();
    QVERIFY(!g->indexWidget(last));
    QCOMPARE(QApplication::focusWidget(), TabTarget(g, true));
    QCOMPARE(g->Row(), row);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(PanelState(), panel);

    // The arrows move within the list, and the row they reach counts as clicked.
    g->setFocus();
    // Down moves from 301 to the next row, 302, whose note fills the panel. The spy records
    // exactly one click, and the chosen mode survives the move.
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->Row(), row + 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(frmMain->edtBikou->text(), QStringLiteral("預け入れ"));
    QVERIFY(frmMain->findChild<QRadioButton*>(mode)->isChecked());
    QCOMPARE(Script().messages, QStringList());
}

void TestEntryPanel::clickOnABlankRowDoesNothing_data()
{
    QTest::addColumn<QString>("before"); // what the user did first
    QTest::newRow("nothing chosen") << "";
    QTest::newRow("a new income") << "new income";
    QTest::newRow("an entry chosen for edit") << "edit";
}

void TestEntryPanel::clickOnABlankRowDoesNothing()
{
    QFETCH(QString, before);
    StringGrid* g = frmMain->grdItem;
    if (before == QLatin1String("new income")) {
        Click(frmMain->rgbSinki);
        Click(frmMain->rgbSyunyuu);
        TypeInto(frmMain->edtKingaku, QStringLiteral("700"));
    } else if (before == QLatin1String("edit")) {
        ClickRow(g, EntryRow(QStringLiteral("301")));
        Click(frmMain->rgbHenshuu);
    }
    // A row the list keeps blank below the entries.
    g->SetRowCount(g->RowCount() + 1);
    const QStringList panel = PanelState();
    // Clicking the blank row must not report anything or change any part of the panel, in each of
    // the three starting states.
    ClickRow(g, g->RowCount() - 1);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(PanelState(), panel);
}

void TestEntryPanel::failingTransferLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    // Each trigger refuses one step of writing a transfer: the source insert (kind 3), the
    // destination insert (kind 4), or the update that links the two rows. The expected message is
    // a prefix joined directly to the trigger's RAISE text.
    QTest::newRow("source insert") << "BEFORE INSERT ON Items WHEN new.SyubetuNo = 3 BEGIN SELECT RAISE(ABORT, 'source refused'); END"
                                   << "itemSink errorsource refused";
    QTest::newRow("destination insert") << "BEFORE INSERT ON Items WHEN new.SyubetuNo = 4 BEGIN SELECT RAISE(ABORT, 'kind 4 refused'); END"
                                        << "itemSink error idou4kind 4 refused";
    QTest::newRow("link") << "BEFORE UPDATE OF IdouId ON Items BEGIN SELECT RAISE(ABORT, 'link refused'); END"
                          << "itemSink error idou3link refused";
}

void TestEntryPanel::failingTransferLeavesNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    // The trigger is created after init, so it only affects the write the test makes.
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Refuse ") + trigger + QLatin1Char(';'));
    Click(frmMain->rgbSinki);
    Click(frmMain->rgbIdou);
    frmMain->cmbHimoku->setCurrentIndex(1);
    TypeInto(frmMain->edtKingaku, QStringLiteral("3000"));
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({message}));
    // Whichever step fails, no half of the transfer remains.
    QCOMPARE(Items(QStringLiteral("Id > 303")), QList<QStringList>());
    // Both accounts were reloaded: the bank's balance now comes from its entries.
    QCOMPARE(Balance(1), QStringLiteral("53,000"));
    QCOMPARE(Balance(0), QStringLiteral("4,500"));
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    QVERIFY(IdleState());
}

void TestEntryPanel::failingTransferDeleteKeepsBothRows()
{
    // The trigger refuses only deletes of kind 4 rows, so the failure comes while deleting the
    // receiving half, after the source half.
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON Items WHEN old.SyubetuNo = 4"
                                       " BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("302")));
    Click(frmMain->rgbSakujyo);
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList({QStringLiteral("itemSakujyo error idou4kept")}));
    // Both halves remain, so the failing step cannot have left one half deleted.
    QCOMPARE(Items(QStringLiteral("Id IN (302, 303)")).size(), 2);
    QCOMPARE(Balance(0), QStringLiteral("4,500"));
}

void TestEntryPanel::operationsRefuseOtherKinds()
{
    const QList<QStringList> before = Items();
    // The record is filled directly so the data module's operations can be called without the
    // panel.
    TitemFields d;
    d.Hizuke = QStringLiteral("2019-01-01");
    d.Nen = 2019;
    d.Tuki = d.Hi = 1;
    d.SisanNo = 1;
    d.Syukkin = 100;
    // Kinds 0 and 4 are outside what a new entry may be: 4 is written only as the receiving half
    // of a transfer. Each call is refused with its own message.
    for (int kind : {0, 4}) {
        d.SyubetuNo = kind;
        DM->itemSinki(d);
    }
    QCOMPARE(Script().messages, QStringList({"itemSinki: 不正なSyubetuNo", "itemSinki: 不正なSyubetuNo"}));
    // A kind-3 record for entry 302 asks for a transfer to be rewritten.
    d.Id = 302;
    d.SyubetuNo = 3;
    // The bank's list is loaded first, so a reload back to cash would change the label checked
    // below.
    QVERIFY(DM->ReadFromItems(QStringLiteral("2")));
    DM->itemHensyuu(0, d); // a transfer is never rewritten, and nothing is reloaded
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("銀行"));
    QCOMPARE(Items(), before);
    // Still two messages: the refused rewrite reports nothing of its own.
    QCOMPARE(Script().messages.size(), 2);
}

void TestEntryPanel::deleteOfABrokenTransfer_data()
{
    QTest::addColumn<QString>("link"); // the IdouId of transfer row 304, 700 out of cash to the bank
    QTest::newRow("link -1") << "-1";
    QTest::newRow("no link") << "NULL";
    QTest::newRow("link to an unrelated expense") << "301";
    QTest::newRow("link to the bank's row of another transfer") << "303";
}

// A transfer row whose link does not name its other half is deleted alone, without a word;
// the entry its link names stays, and both accounts are listed again, the other one first.
void TestEntryPanel::deleteOfABrokenTransfer()
{
    QFETCH(QString, link);
    // Row 304 is a 700 transfer out of cash whose IdouId is replaced by each data row's link.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Items VALUES (304, '2019-07-20', 2019, 7, 20, 1, 3, NULL, 2, %1, NULL, 700, '');").arg(link));
    ClickRow(frmMain->grdSisan, 0);
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("304")));
    Click(frmMain->rgbSakujyo);
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    QStringList ids;
    // Ids are read directly so that row 304 alone is shown to be gone. The linked entry 301 or 303
    // stays.
    for (const QStringList& row : Rows(DefaultDb(), QStringLiteral("SELECT Id FROM Items ORDER BY Id"))) ids.append(row[0]);
    QCOMPARE(ids.join(QLatin1Char(',')), QStringLiteral("301,302,303"));
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    // Both balances as counted from the entries: the bank's stored 0 is not what it holds.
    QCOMPARE(Balance(0), QStringLiteral("4,500"));
    QCOMPARE(Balance(1), QStringLiteral("53,000"));
    // The stored balances show that cash's count was written back while the bank's stored 0 was
    // not rewritten.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan ORDER BY Id")),
             QList<QStringList>({{"4500"}, {"0"}})); // the bank's entries did not change
    VerifyOneAccountShown();
}

void TestEntryPanel::editAndDeleteStayWithTheRowsAccount_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QList<QStringList>>("stored");
    QTest::addColumn<QString>("balance");
    QTest::newRow("edit") << true
                          << QList<QStringList>({{"2019-07-01", "2019", "7", "1", "1", "1", "12", "NULL", "NULL", "NULL", "800", "昼食"}})
                          << "6,200";
    QTest::newRow("delete") << false << QList<QStringList>() << "7,000";
}

void TestEntryPanel::editAndDeleteStayWithTheRowsAccount()
{
    QFETCH(bool, edit);
    QFETCH(QList<QStringList>, stored);
    QFETCH(QString, balance);
    // The edit uses sub-item 12 and 800, giving the expected edited row. For the delete the same
    // inputs are typed but ignored.
    ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
    Click(edit ? frmMain->rgbHenshuu : frmMain->rgbSakujyo);
    frmMain->cmbHimoku->setCurrentIndex(1);
    TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
    // Another account selected while the list still shows the cash account's entries.
    frmMain->grdSisan->SetRow(1);
    Click(frmMain->btnTouroku);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Items(QStringLiteral("Id = 301")), stored);
    // The operation applies to the row's own account and relists cash. Edit: 10,000 - 800 - 3,000
    // = 6,200. Delete: 10,000 - 3,000 = 7,000.
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    QCOMPARE(Balance(0), balance);
    QCOMPARE(Balance(1), QStringLiteral("0")); // the bank was not touched
    VerifyOneAccountShown();
}

void TestEntryPanel::failedReloadShowsOneAccount_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("followUp"); // the operation's own message after the load's
    QTest::addColumn<QString>("balance");  // the bank's, as shown afterwards
    // A click writes nothing: the bank keeps the balance shown. A write stores the bank's new
    // balance with itself, and that is the balance shown, whatever became of the reload.
    QTest::newRow("click on the account") << "click" << "2　の資産明細を読み込めませんでした。処理を終了してください。" << "0";
    QTest::newRow("new transfer to it")
        << "transfer" << "移動先:2　の資産明細を読み込めませんでした。処理を終了してください。" << "55,900";
    QTest::newRow("delete of a transfer with it")
        << "delete" << "削除した移動先:2　の資産明細を読み込めませんでした。処理を終了してください。" << "49,900";
}

void TestEntryPanel::failedReloadShowsOneAccount()
{
    QFETCH(QString, action);
    QFETCH(QString, followUp);
    QFETCH(QString, balance);
    // Another program left the bank with an entry under a sub-item that does not exist:
    // its list cannot be read.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Items VALUES (304, '2019-07-20', 2019, 7, 20, 2, 1, 99, NULL, NULL, NULL, 100, '');"));
    if (action == QLatin1String("click")) {
        // A click only tries to load the bank's list, so the bank keeps its stored 0.
        ClickRow(frmMain->grdSisan, 1);
    } else if (action == QLatin1String("transfer")) {
        Click(frmMain->rgbSinki);
        Click(frmMain->rgbIdou);
        frmMain->cmbHimoku->setCurrentIndex(1);
        TypeInto(frmMain->edtKingaku, QStringLiteral("3000"));
        // A new transfer of 3,000 to the bank: 50,000 + 3,000 - 100 + 3,000 = 55,900 is stored
        // with the bank and shown, though its list fails to load.
        Click(frmMain->btnTouroku);
    } else {
        // Deleting the existing transfer: 50,000 - 100 = 49,900.
        ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("302")));
        Click(frmMain->rgbSakujyo);
        Click(frmMain->btnTouroku);
    }
    // The load's own failure text comes first, then the operation's message naming account 2.
    // Exactly two messages are expected.
    QCOMPARE(Script().messages.size(), 2);
    QVERIFY(Script().messages[0].endsWith(QStringLiteral("処理を中止してください11")));
    QCOMPARE(Script().messages[1], followUp);
    // The bank's list could not be read: it is shown empty under the bank's name, with the
    // bank selected.
    VerifyOneAccountShown();
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("銀行"));
    // The bank is selected and named above the list, and the list has no rows, so no stale cash
    // entries remain under the bank's name.
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    QCOMPARE(Balance(1), balance);
}

void TestEntryPanel::lockedFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("message");
    // BEGIN EXCLUSIVE is SQLite's lock against all other access, and BEGIN IMMEDIATE is the lock
    // that holds the file for writing while still allowing reads.
    const QByteArray exclusive = "BEGIN EXCLUSIVE", immediate = "BEGIN IMMEDIATE";
    const QString locked = QStringLiteral("database is locked");
    // Each expected message is the operation's prefix joined directly to SQLite's locked error
    // text.
    QTest::newRow("new expense, file held") << "new expense" << exclusive << "itemSink error" + locked;
    QTest::newRow("new expense, file held for writing") << "new expense" << immediate << "itemSink error" + locked;
    QTest::newRow("new transfer") << "new transfer" << exclusive << "itemSink error" + locked;
    QTest::newRow("edit") << "edit" << exclusive << "itemSink error idou3" + locked;
    QTest::newRow("delete") << "delete" << exclusive << "itemSakujyo error" + locked;
    QTest::newRow("delete of a transfer's receiving row") << "delete transfer" << exclusive << "itemSakujyo error" + locked;
    // For exit and for opening another file, the failing write is the account table update made as
    // the main window closes.
    QTest::newRow("exit") << "exit" << exclusive << "SisanTableUpdateAllWhenFrmMainClosed error" + locked;
    QTest::newRow("exit, file held for writing") << "exit" << immediate << "SisanTableUpdateAllWhenFrmMainClosed error" + locked;
    QTest::newRow("open another file") << "open" << exclusive << "SisanTableUpdateAllWhenFrmMainClosed error" + locked;
}

void TestEntryPanel::lockedFile()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, lock);
    QFETCH(QString, message);
    // A second database with one account (7) is made, so that opening it can be told apart from
    // the held file.
    const QString other = AppDir() + QStringLiteral("/other.sql");
    MakeDatabase(other, QStringLiteral("INSERT INTO Sisan VALUES(7, '財布', 0, 2500);"));
    if (action == QLatin1String("new expense") || action == QLatin1String("new transfer")) {
        Click(frmMain->rgbSinki);
        if (action == QLatin1String("new transfer")) Click(frmMain->rgbIdou);
        frmMain->cmbHimoku->setCurrentIndex(1);
        TypeInto(frmMain->edtKingaku, QStringLiteral("500"));
    } else if (action == QLatin1String("edit") || action == QLatin1String("delete")) {
        // The same entry 301 and amount 800 serve both the edit and the delete rows.
        ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("301")));
        Click(action == QLatin1String("edit") ? frmMain->rgbHenshuu : frmMain->rgbSakujyo);
        TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
    } else if (action == QLatin1String("delete transfer")) {
        // The bank is selected so that 303, the receiving half, can be clicked and deleted.
        ClickRow(frmMain->grdSisan, 1);
        ClickRow(frmMain->grdItem, EntryRow(QStringLiteral("303")));
        Click(frmMain->rgbSakujyo);
    }
    // Everything the user could see or that the file holds is captured before the lock, so each
    // part can be compared afterwards.
    const QList<QStringList> items = Items();
    const QString accounts = QStringLiteral("SELECT * FROM Sisan ORDER BY Id");
    const QList<QStringList> sisan = Rows(DefaultDb(), accounts);
    const QStringList listed = ColumnTexts(frmMain->grdItem, frmMain->clm100ID);
    const QString label = frmMain->lblSisanNamae->text();

    {
        // Another program holds the file for the whole of the user's action.
        FileLock held(DefaultDb(), lock.constData());
        if (action == QLatin1String("exit")) {
            frmMain->close();
        } else if (action == QLatin1String("open")) {
            // The queued file name is returned by the script's open-file dialog when the menu
            // action asks for one.
            Script().openFiles << other;
            frmMain->mnu1OpenDB->trigger();
        } else {
            Click(frmMain->btnTouroku);
        }
    }
    // One message, after one wait, and nothing half-written.
    QCOMPARE(Script().messages, QStringList({message}));
    QCOMPARE(Items(), items);
    QCOMPARE(Rows(DefaultDb(), accounts), sisan);
    QVERIFY(!QGuiApplication::overrideCursor());
    if (action == QLatin1String("exit")) return;
    if (action == QLatin1String("open")) {
        // Opening still goes ahead after the failed update: only the other file's account is
        // listed.
        QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm1Namae), QStringList({"財布"}));
        return;
    }
    // The list still shows what the file holds, under its own account.
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm100ID), listed);
    QCOMPARE(frmMain->lblSisanNamae->text(), label);
    VerifyOneAccountShown();
    QVERIFY(IdleState());
}

void TestEntryPanel::clickOnAnAccountWhileTheFileIsHeld_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("namae");
    QTest::newRow("the account listed") << 0 << "現金";
    QTest::newRow("another account") << 1 << "銀行";
}

// Nothing could be read while another program held the file: the window shows what it
// showed, the list under its own account's name, until a click once the file is free.
void TestEntryPanel::clickOnAnAccountWhileTheFileIsHeld()
{
    QFETCH(int, row);
    QFETCH(QString, namae);
    // The entries and the balances shown are captured so that the failed reload can be shown to
    // have changed neither.
    const QStringList listed = ColumnTexts(frmMain->grdItem, frmMain->clm100ID);
    const QStringList balances = ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin);
    {
        // FileLock is constructed without a lock argument. The locked error text it causes is
        // asserted below.
        FileLock held(DefaultDb());
        ClickRow(frmMain->grdSisan, row);
    }
    QCOMPARE(Script().messages,
             QStringList({LoadFailureText(QStringLiteral("database is locked"), QStringLiteral("11")),
                          QString::number(row + 1) + QStringLiteral("　の資産明細を読み込めませんでした。処理を終了してください。")}));
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm100ID), listed);
    QCOMPARE(frmMain->lblSisanNamae->text(), QStringLiteral("現金"));
    // The selection goes back to cash even when the bank was clicked, so the label, the list and
    // the selection agree.
    QCOMPARE(frmMain->grdSisan->Row(), 0);
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin), balances);
    VerifyOneAccountShown();

    // The same click after the lock is released loads normally, and adds no new message to the two
    // already recorded.
    ClickRow(frmMain->grdSisan, row);
    QCOMPARE(frmMain->lblSisanNamae->text(), namae);
    VerifyOneAccountShown();
    QCOMPARE(Script().messages.size(), 2);
}

void TestEntryPanel::returnAndEnterPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("record"); // the register button, or the cancel button
    QTest::newRow("Return on the register button") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on the register button") << int(Qt::Key_Enter) << true;
    QTest::newRow("Return on the cancel button") << int(Qt::Key_Return) << false;
}

// The keyboard alone records an entry: the focused button takes Return and Enter, and when
// it locks itself with the panel the focus goes on to the account list.
void TestEntryPanel::returnAndEnterPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(bool, record);
    // Key events reach the focused button only in the active window, so the test waits until the
    // window is active.
    frmMain->activateWindow();
    QTRY_VERIFY(frmMain->isActiveWindow());
    const QList<QStringList> before = Items();
    Click(frmMain->rgbSinki);
    Click(frmMain->rgbSisyutu);
    frmMain->cmbHimoku->setCurrentIndex(0);
    TypeInto(frmMain->edtKingaku, QStringLiteral("1000"));
    QPushButton* button = record ? frmMain->btnTouroku : frmMain->btnTorikesi;
    // The focus is given with the Tab reason, as if the user had tabbed to the button.
    button->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), button);
    // With record true the key presses the register button and the expense is written: cash 4,500
    // - 1,000 = 3,500. Otherwise cancel leaves cash at 4,500.
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(Items().size(), before.size() + (record ? 1 : 0));
    QCOMPARE(Balance(0), record ? QStringLiteral("3,500") : QStringLiteral("4,500"));
    QVERIFY(IdleState());
    QVERIFY(QApplication::focusWidget());
    // The pressed button is disabled along with the panel, so the focus must have moved on to the
    // account grid rather than being lost.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("grdSisan")); // the account list
    QCOMPARE(Script().messages, QStringList());
}

// DP_TEST_MAIN runs this test class. The moc file is included because TestEntryPanel declares
// Q_OBJECT in this source file.
DP_TEST_MAIN(TestEntryPanel)
#include "tst_entrypanel.moc"
