// The account window, opened from the main menu and driven as a user does: its layout, its
// states, and adding, editing and deleting accounts with what that does to the database and
// to the main window.
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

using namespace testsupport;

namespace {
// Cash (1): opening 10,000, an expense of 2,500 (301), 3,000 to the bank (302, 303), 1,000
// from the bank (305, 306): balance 5,500. Bank (2): opening 50,000, income 20,000 (304):
// balance 72,000. Purse (3): no entries. The stored balances are the true ones.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 5500), (2, '銀行', 50000, 72000),"
    " (3, '財布', 0, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES (10, 1, '食費', 10, 1), (11, 1, '食費/その他', 10, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);"
    "INSERT INTO Items VALUES (301, '2019-07-01', 2019, 7, 1, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食');"
    "INSERT INTO Items VALUES (302, '2019-07-10', 2019, 7, 10, 1, 3, NULL, 2, 303, NULL, 3000, '');"
    "INSERT INTO Items VALUES (303, '2019-07-10', 2019, 7, 10, 2, 4, NULL, 1, 302, 3000, NULL, '');"
    "INSERT INTO Items VALUES (304, '2019-07-25', 2019, 7, 25, 2, 2, 21, NULL, NULL, 20000, NULL, '給料');"
    "INSERT INTO Items VALUES (305, '2019-08-01', 2019, 8, 1, 2, 3, NULL, 1, 306, NULL, 1000, '');"
    "INSERT INTO Items VALUES (306, '2019-08-01', 2019, 8, 1, 1, 4, NULL, 2, 305, 1000, NULL, '');");

// The refusal expected for every opening amount that openingAmount_data marks as not stored.
const QString kNotNumber = QStringLiteral("初期金額の欄には数字以外は入力できません。");
// The refusals for edit and delete without an account row chosen.
const QString kChooseToEdit = QStringLiteral("編集する資産を選択してください。");
const QString kChooseToDelete = QStringLiteral("削除する資産を選択してください。");

// Grid cells hold amounts right-aligned in 16 characters, so expected texts are padded alike.
QString Pad16(const QString& text) { return text.rightJustified(16, QLatin1Char(' ')); }

// Each account as stored, in Id order, read through a connection of its own rather than from the
// program's lists.
QList<QStringList> Accounts()
{
    return Rows(DefaultDb(), QStringLiteral("SELECT Id, Namae, SyokiKingaku, Zankin FROM Sisan ORDER BY Id"));
}

QList<QStringList> ItemIds()
{
    return Rows(DefaultDb(), QStringLiteral("SELECT Id FROM Items ORDER BY Id"));
}

StringGrid* Grid() { return frmSisan->grdSisanKanri; }

// The grid has blank rows past the accounts, so callers take only as many names as they expect.
QStringList Names(int rows) { return ColumnTexts(Grid(), frmSisan->clm1Namae).mid(0, rows); }

QStringList MainBalances() { return ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin); }

// Opens the account window from the main menu and runs the steps while it is shown
// modally. Whatever the steps do, the window is closed afterwards, so the menu's modal
// call returns.
void InAccountWindow(const std::function<void()>& steps)
{
    // The steps are queued before trigger() because the menu command shows the window modally and
    // does not return until it closes. The zero-delay timer fires inside that modal event loop,
    // once the window is up.
    QTimer::singleShot(0, frmSisan, [&] {
        // A failing QVERIFY or QCOMPARE returns early from the lambda. The Closer's destructor
        // still closes the window, so the modal call returns and StopProgram finds no window left
        // open.
        struct Closer {
            ~Closer()
            {
                if (frmSisan->isVisible()) frmSisan->close();
            }
        } closer;
        // The window must be the modal one, so the menu showed it modally and the steps act on it.
        QVERIFY(QApplication::activeModalWidget() == frmSisan);
        QVERIFY(QTest::qWaitForWindowExposed(frmSisan));
        steps();
    });
    frmMain->mnu1SisanKanri->trigger();
}

// The window's state as the user sees it, in one comparable text.
QString State()
{
    // Each flag is "1" for an enabled widget and "0" for a disabled one.
    auto on = [](const QWidget* w) { return w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"); };
    // The first arg() fills %1 to %5 with the five flags. The second fills %6, the lowest marker
    // left, with the selected row. btnSinki stands for the three mode buttons and edtNamae for the
    // data panel.
    return QStringLiteral("grid%1 start%2 end%3 modes%4 data%5 row%6")
        .arg(on(Grid()), on(frmSisan->btnSisanKanriStart), on(frmSisan->btnSisanKanriEnd), on(frmSisan->btnSinki),
             on(frmSisan->edtNamae))
        .arg(Grid()->Row());
}
// Locked means only the start button is usable. Ready means the grid, end and mode buttons are
// usable, the data panel is still off, and no row is selected.
const QString kLocked = QStringLiteral("grid0 start1 end0 modes0 data0 row-1");
const QString kReady = QStringLiteral("grid1 start0 end1 modes1 data0 row-1");

// Each text replaces what the edit held, so values left by a row click do not mix in.
void Edits(const QString& name, const QString& amount)
{
    TypeInto(frmSisan->edtNamae, name);
    TypeInto(frmSisan->edtSyokiKingaku, amount);
}
} // namespace

class TestAccountWindow : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from a fresh copy of kBook and a freshly started program, so no test sees
    // another's changes.
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kBook);
        StartProgram();
    }
    void cleanup() { StopProgram(); }

    void layout_data();
    void layout();
    void captionsAreDrawnWhole();
    void grid();
    void lockedUntilStarted();
    void modeButtons_data();
    void modeButtons();
    void newAccount();
    void openingAmount_data();
    void openingAmount();
    void emptyNameIsStored();
    void editKeepsTheEntriesInTheBalance_data();
    void editKeepsTheEntriesInTheBalance();
    void editActsOnTheRowClickedLast();
    void deleteWithTransfers();
    void deleteAnsweredNo();
    void deleteAccountWithoutEntries();
    void failedDeleteLeavesEverything_data();
    void failedDeleteLeavesEverything();
    void cancelKeepsTheTypedTexts();
    void enterPressesNoButton();
    void closing_data();
    void closing();
    void newAccountWhileAnEmptyRowIsSelected();
    void editOrDeleteOfAnEmptyRow_data();
    void editOrDeleteOfAnEmptyRow();
    void everyAccountCanBeReached();
    void movedColumnsKeepTheirMeaning();
};

void TestAccountWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // Geometries are relative to the parent named in the second column. The grid and both panels
    // are the widgets expected to start disabled.
    QTest::newRow("grdSisanKanri") << "grdSisanKanri" << "frmSisan" << QRect(32, 24, 305, 329) << "" << false;
    QTest::newRow("btnSisanKanriStart") << "btnSisanKanriStart" << "frmSisan" << QRect(424, 32, 121, 22) << "資産管理の開始" << true;
    QTest::newRow("btnSisanKanriEnd") << "btnSisanKanriEnd" << "frmSisan" << QRect(648, 32, 121, 22) << "資産管理の終了" << false;
    QTest::newRow("pnlSisanKanri") << "pnlSisanKanri" << "frmSisan" << QRect(368, 72, 441, 289) << "" << false;
    QTest::newRow("btnSinki") << "btnSinki" << "pnlSisanKanri" << QRect(57, 48, 80, 22) << "新規追加" << true;
    QTest::newRow("btnHensyu") << "btnHensyu" << "pnlSisanKanri" << QRect(161, 48, 80, 22) << "編集更新" << true;
    QTest::newRow("btnSakuhyo") << "btnSakuhyo" << "pnlSisanKanri" << QRect(257, 48, 80, 22) << "削除" << true;
    QTest::newRow("pnlSisanKanriData") << "pnlSisanKanriData" << "pnlSisanKanri" << QRect(56, 88, 337, 185) << "" << false;
    QTest::newRow("Label1") << "Label1" << "pnlSisanKanriData" << QRect(8, 8, 120, 17) << "名称" << true;
    QTest::newRow("edtNamae") << "edtNamae" << "pnlSisanKanriData" << QRect(16, 32, 305, 22) << "" << true;
    QTest::newRow("Label2") << "Label2" << "pnlSisanKanriData" << QRect(8, 80, 120, 17) << "初期金額" << true;
    QTest::newRow("edtSyokiKingaku") << "edtSyokiKingaku" << "pnlSisanKanriData" << QRect(24, 104, 113, 22) << "" << true;
    QTest::newRow("btnSisanKanriGo") << "btnSisanKanriGo" << "pnlSisanKanriData" << QRect(16, 152, 121, 22) << "実行" << true;
    QTest::newRow("btnSisanKanriCancel") << "btnSisanKanriCancel" << "pnlSisanKanriData" << QRect(192, 152, 129, 22) << "取消" << true;
}

void TestAccountWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QCOMPARE(frmSisan->objectName(), QStringLiteral("frmSisan"));
    QCOMPARE(frmSisan->windowTitle(), QStringLiteral("資産管理"));
    QCOMPARE(frmSisan->size(), QSize(869, 392));
    auto* w = frmSisan->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    // WA_ForceDisabled is set only on a widget disabled itself, not on one disabled through its
    // parent. So the edits and buttons inside the disabled panels still count as enabled here.
    QCOMPARE(!w->testAttribute(Qt::WA_ForceDisabled), enabled);
    if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) QCOMPARE(edit->text(), text);
    // The opening amount edit is right-aligned like the amounts in the grid.
    QCOMPARE(frmSisan->edtSyokiKingaku->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void TestAccountWindow::captionsAreDrawnWhole()
{
    // Each button gets every caption it can carry in some mode, including the longest, such as the
    // ones for executing or cancelling a new account.
    const QList<QPair<QPushButton*, QStringList>> captions = {
        {frmSisan->btnSisanKanriGo, {"実行", "この新規追加の実行", "この編集更新の実行", "この削除の実行"}},
        {frmSisan->btnSisanKanriCancel, {"取消", "この新規追加の取消", "この編集更新の取消", "この削除の取消"}},
        {frmSisan->btnSisanKanriStart, {"資産管理の開始"}},
        {frmSisan->btnSisanKanriEnd, {"資産管理の終了"}},
        {frmSisan->btnSinki, {"新規追加"}},
        {frmSisan->btnHensyu, {"編集更新"}},
        {frmSisan->btnSakuhyo, {"削除"}},
    };
    for (const auto& [button, texts] : captions) {
        for (const QString& text : texts) {
            button->setText(text);
            // sizeHint gives the width the caption needs, and 4 pixels of slack are allowed over
            // the button's width.
            QVERIFY2(button->sizeHint().width() <= button->width() + 4, qPrintable(text));
        }
    }
    for (QLabel* label : {frmSisan->Label1, frmSisan->Label2})
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void TestAccountWindow::grid()
{
    StringGrid* grid = Grid();
    // Columns 0, 3 and 4 have width 0, so they are hidden yet still hold the Id, the raw opening
    // amount and the balance. Column 2 shows the formatted opening amount. Headers begin with
    // full-width blanks and are compared as they stand.
    const QStringList names = {"clm0Id", "clm1Namae", "clm20FormatedSyokiKingaku", "clm2Syokikingaku", "clm3Zankin"};
    const QStringList headers = {"　　ID", "　　名称", "　初期金額", "初期金額", "　　残金"};
    const QList<int> widths = {0, 200, grid->horizontalHeader()->defaultSectionSize(), 0, 0};
    QCOMPARE(grid->ColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(grid->Columns(i)->objectName(), names[i]);
        QCOMPARE(grid->Columns(i)->Header(), headers[i]);
        QCOMPARE(grid->Columns(i)->Width(), widths[i]);
    }
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!grid->horizontalHeader()->isHidden() && grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    QVERIFY(grid->alternatingRowColors() && grid->showGrid());
    QVERIFY(grid->editTriggers() != QAbstractItemView::NoEditTriggers);

    // The accounts in their first rows, the rest of the 100 rows blank.
    QCOMPARE(grid->RowCount(), 100);
    QCOMPARE(Names(4), QStringList({"現金", "銀行", "財布", ""}));
    // Row 1 is the bank, Id 2. Its raw 50000 sits in a hidden column, and the shown column holds
    // it grouped and padded.
    QCOMPARE(grid->Cell(frmSisan->clm0Id, 1), QStringLiteral("2"));
    QCOMPARE(grid->Cell(frmSisan->clm20FormatedSyokiKingaku, 1), Pad16("50,000"));
    QCOMPARE(grid->Cell(frmSisan->clm2Syokikingaku, 1), QStringLiteral("50000"));
    QCOMPARE(grid->Cell(frmSisan->clm3Zankin, 1), Pad16("72,000"));
    // The opening amount is seen whole: the visible columns fit beside the scroll bar.
    InAccountWindow([&] {
        // Checked while the window is shown, because the scroll bar range and viewport width only
        // settle once it is laid out.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QVERIFY(grid->visualRect(grid->model()->index(0, 2)).right() < grid->viewport()->width());
    });
}

void TestAccountWindow::lockedUntilStarted()
{
    // A row left selected from before is cleared by the menu.
    Grid()->SetRow(1);
    InAccountWindow([] {
        QCOMPARE(State(), kLocked);
        QVERIFY(!frmSisan->pnlSisanKanri->isEnabled());
        QCOMPARE(Names(3), QStringList({"現金", "銀行", "財布"})); // shown, but not usable
        // The name is changed behind the window's back, so only a reload can show it.
        RunSql(DefaultDb(), QStringLiteral("UPDATE Sisan SET Namae = '普通預金' WHERE Id = 2;"));
        // Start reloads both the account grid and the main window's grid, as the next checks show.
        Click(frmSisan->btnSisanKanriStart);
        QCOMPARE(State(), kReady);
        QCOMPARE(SisanKanriShori, TSisanKanriShori::nasi);
        QCOMPARE(Names(3), QStringList({"現金", "普通預金", "財布"})); // start reloads
        QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm1Namae, 1), QStringLiteral("普通預金"));
        // A click on a row copies it into the edits, also while the data panel is locked.
        ClickRow(Grid(), 1);
        QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("普通預金"));
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QStringLiteral("50000"));
        // Row 5 is blank, so its click empties both edits.
        ClickRow(Grid(), 5);
        QCOMPARE(frmSisan->edtNamae->text(), QString());
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QString());
    });
    QCOMPARE(Script().messages, QStringList());
}

void TestAccountWindow::modeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("mode");
    QTest::newRow("new") << "btnSinki" << "この新規追加の実行" << "この新規追加の取消" << "" << int(TSisanKanriShori::sinki);
    QTest::newRow("edit") << "btnHensyu" << "この編集更新の実行" << "この編集更新の取消" << kChooseToEdit
                          << int(TSisanKanriShori::hensyuu);
    QTest::newRow("delete") << "btnSakuhyo" << "この削除の実行" << "この削除の取消" << kChooseToDelete
                            << int(TSisanKanriShori::sakujyo);
}

void TestAccountWindow::modeButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, go);
    QFETCH(QString, cancel);
    QFETCH(QString, refusal);
    QFETCH(int, mode);
    // The mode button under test, looked up by its object name.
    auto* b = frmSisan->findChild<QPushButton*>(button);
    InAccountWindow([&] {
        Click(frmSisan->btnSisanKanriStart);
        // Without a row: the new account goes ahead, edit and delete are refused.
        Click(b);
        if (refusal.isEmpty()) {
            QCOMPARE(Script().messages, QStringList());
            QVERIFY(frmSisan->pnlSisanKanriData->isEnabled());
        } else {
            // A refused click changes nothing: the window stays ready and Go keeps its plain
            // caption.
            QCOMPARE(Script().messages, QStringList({refusal}));
            QCOMPARE(State(), kReady);
            QCOMPARE(frmSisan->btnSisanKanriGo->text(), QStringLiteral("実行"));
        }
        // With a row, straight from another mode.
        Click(frmSisan->btnSinki);
        ClickRow(Grid(), 1);
        // The record is cleared so that only messages from the second click are checked.
        Script().Reset();
        Click(b);
        QCOMPARE(Script().messages, QStringList());
        QCOMPARE(int(SisanKanriShori), mode);
        QCOMPARE(frmSisan->btnSisanKanriGo->text(), go);
        QCOMPARE(frmSisan->btnSisanKanriCancel->text(), cancel);
        QVERIFY(frmSisan->pnlSisanKanriData->isEnabled() && frmSisan->btnSisanKanriGo->isEnabled());
        if (refusal.isEmpty()) { // new: no row, empty edits
            QCOMPARE(Grid()->Row(), -1);
            QCOMPARE(frmSisan->edtNamae->text(), QString());
            QCOMPARE(frmSisan->edtSyokiKingaku->text(), QString());
        } else { // edit, delete: the row and what its click put into the edits
            QCOMPARE(Grid()->Row(), 1);
            QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("銀行"));
            QCOMPARE(frmSisan->edtSyokiKingaku->text(), QStringLiteral("50000"));
        }
    });
}

void TestAccountWindow::newAccount()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        Click(frmSisan->btnSinki);
        Edits(QStringLiteral("ゆうちょ"), QStringLiteral("50000"));
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Script().messages, QStringList());
        // The new account gets Id 4. Its balance equals its opening amount because it has no
        // entries.
        QCOMPARE(Accounts().last(), QStringList({"4", "ゆうちょ", "50000", "50000"}));
        QCOMPARE(Names(5), QStringList({"現金", "銀行", "財布", "ゆうちょ", ""}));
        QCOMPARE(Grid()->Cell(frmSisan->clm20FormatedSyokiKingaku, 3), Pad16("50,000"));
        QCOMPARE(State(), kReady);
        QCOMPARE(SisanKanriShori, TSisanKanriShori::nasi);
        // The typed texts stay; the button texts too, until the next mode.
        QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("ゆうちょ"));
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QStringLiteral("50000"));
        QCOMPARE(frmSisan->btnSisanKanriGo->text(), QStringLiteral("この新規追加の実行"));
    });
    // The main window is reloaded: 5,500 + 72,000 + 0 + 50,000 = 127,500.
    QCOMPARE(frmMain->grdSisan->RowCount(), 4);
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm1Namae, 3), QStringLiteral("ゆうちょ"));
    QCOMPARE(MainBalances().last(), Pad16("50,000"));
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("127,500"));
}

void TestAccountWindow::openingAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("stored"); // empty: refused
    // These are refused: empty, a trailing blank, letters, a grouping comma, and 2,147,483,648,
    // one past the largest 32-bit integer. These are accepted: a minus sign, a leading blank
    // (stored as 12), and 2,147,483,647 itself.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("trailing blank") << "500 " << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("grouped") << "1,000" << "";
    QTest::newRow("beyond 32 bits") << "2147483648" << "";
    QTest::newRow("negative") << "-300" << "-300";
    QTest::newRow("leading blank") << " 12" << "12";
    QTest::newRow("largest") << "2147483647" << "2147483647";
}

void TestAccountWindow::openingAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, stored);
    InAccountWindow([&] {
        Click(frmSisan->btnSisanKanriStart);
        Click(frmSisan->btnSinki);
        Edits(QStringLiteral("口座"), amount);
        Click(frmSisan->btnSisanKanriGo);
        if (stored.isEmpty()) {
            QCOMPARE(Script().messages, QStringList({kNotNumber}));
            QCOMPARE(Accounts().size(), 3);
            // Nothing moves: the amount can be corrected and executed again.
            QCOMPARE(SisanKanriShori, TSisanKanriShori::sinki);
            QVERIFY(frmSisan->pnlSisanKanriData->isEnabled());
            QCOMPARE(frmSisan->edtSyokiKingaku->text(), amount);
            QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("口座"));
        } else {
            QCOMPARE(Script().messages, QStringList());
            // The amount is stored both as opening amount and as balance, because the new account
            // has no entries.
            QCOMPARE(Accounts().last(), QStringList({"4", "口座", stored, stored}));
            QCOMPARE(State(), kReady);
        }
    });
}

void TestAccountWindow::emptyNameIsStored()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        Click(frmSisan->btnSinki);
        // Only the amount is typed. The name edit stays empty and an empty name is stored without
        // a message.
        TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("0"));
        Click(frmSisan->btnSisanKanriGo);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Accounts().last(), QStringList({"4", "", "0", "0"}));
}

void TestAccountWindow::editKeepsTheEntriesInTheBalance_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");
    // Cash's entries took 4,500 out of its opening amount; the purse has none.
    QTest::newRow("with entries") << 0 << "20000" << QStringList({"1", "新しい名前", "20000", "15500"}) << "15,500"
                                  << "87,500";
    QTest::newRow("without entries") << 2 << "-700" << QStringList({"3", "新しい名前", "-700", "-700"}) << "-700"
                                     << "76,800";
}

void TestAccountWindow::editKeepsTheEntriesInTheBalance()
{
    QFETCH(int, row);
    QFETCH(QString, amount);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QFETCH(QString, total);
    InAccountWindow([&] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), row);
        Click(frmSisan->btnHensyu);
        Edits(QStringLiteral("新しい名前"), amount);
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Script().messages, QStringList());
        QCOMPARE(State(), kReady);
        QCOMPARE(Grid()->Cell(frmSisan->clm1Namae, row), QStringLiteral("新しい名前"));
    });
    // Read after the window closes. Only the edited row changes, and no account is added.
    QCOMPARE(Accounts().at(row), stored);
    QCOMPARE(Accounts().size(), 3);
    // The main window shows the account's true balance at once.
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm3Zankin, row), Pad16(shown));
    QCOMPARE(frmMain->lblSisanGoikei->text(), total);
    // Loading its entries shows the same balance: nothing is corrected behind the user's back.
    ClickRow(frmMain->grdSisan, row);
    QCOMPARE(frmMain->lblSisanGoikei->text(), total);
}

void TestAccountWindow::editActsOnTheRowClickedLast()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), 0);
        Click(frmSisan->btnHensyu);
        ClickRow(Grid(), 1); // the bank's values replace the cash's in the edits
        TypeInto(frmSisan->edtNamae, QStringLiteral("普通預金"));
        Click(frmSisan->btnSisanKanriGo);
    });
    QCOMPARE(Script().messages, QStringList());
    // Only the bank changed, in name alone. Its opening 50,000 came from the row click, its
    // balance is unaltered, and the cash row selected first is untouched.
    QCOMPARE(Accounts(), QList<QStringList>({{"1", "現金", "10000", "5500"},
                                             {"2", "普通預金", "50000", "72000"},
                                             {"3", "財布", "0", "0"}}));
}

void TestAccountWindow::deleteWithTransfers()
{
    ClickRow(frmMain->grdSisan, 1); // the bank's entries are listed
    // The bank's entries are 303, 304 and 305.
    QCOMPARE(frmMain->grdItem->RowCount(), 3);
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), 0);
        Click(frmSisan->btnSakuhyo);
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Names(3), QStringList({"銀行", "財布", ""}));
        QCOMPARE(State(), kReady);
        QCOMPARE(SisanKanriShori, TSisanKanriShori::nasi);
    });
    // The confirmation is asked once. The delete went ahead, so the scripted dialogs answered it
    // Yes.
    QCOMPARE(Script().questions, QStringList({QStringLiteral("この資産を削除すると、この資産で入出金したすべてのデータも削除されます。"
                                                             "\n\r削除処理を実行しますか？")}));
    QCOMPARE(Script().messages, QStringList());
    // The cash's own entries and the bank's halves of their transfers are gone; the bank's
    // balance is recomputed without them and stored.
    QCOMPARE(ItemIds(), QList<QStringList>({{"304"}}));
    // 50,000 + 20,000 = 70,000 once 303 and 305, the bank's halves of the transfers, are gone.
    QCOMPARE(Accounts(), QList<QStringList>({{"2", "銀行", "50000", "70000"}, {"3", "財布", "0", "0"}}));
    QCOMPARE(MainBalances(), QStringList({Pad16("70,000"), Pad16("0")}));
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("70,000"));
    QCOMPARE(SisanIdList.Items(), QStringList({"2", "3"}));
    // The entry list was emptied with the reload.
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm100ID), QStringList({"", "", ""}));
}

void TestAccountWindow::deleteAnsweredNo()
{
    const QList<QStringList> accounts = Accounts();
    // The scripted answer to the confirmation is No.
    Script().answers = {mrNo};
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        // Changed behind the window's back: a reload would show it.
        RunSql(DefaultDb(), QStringLiteral("UPDATE Sisan SET Namae = '外から' WHERE Id = 2;"));
        ClickRow(Grid(), 0);
        Click(frmSisan->btnSakuhyo);
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Script().questions.size(), 1);
        // After No nothing is reloaded, so the grid still shows the old name. The main window's
        // grid does too.
        QCOMPARE(Names(3), QStringList({"現金", "銀行", "財布"}));
        // The window goes back to ready all the same.
        QCOMPARE(State(), kReady);
        QCOMPARE(SisanKanriShori, TSisanKanriShori::nasi);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(frmMain->grdSisan->Cell(frmMain->clm1Namae, 1), QStringLiteral("銀行"));
    QCOMPARE(Accounts().size(), accounts.size());
    QCOMPARE(Accounts().first(), accounts.first());
    // All six entries stay.
    QCOMPARE(ItemIds().size(), 6);
}

void TestAccountWindow::deleteAccountWithoutEntries()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        // Row 2 is the purse, which has no entries. The confirmation is still asked.
        ClickRow(Grid(), 2);
        Click(frmSisan->btnSakuhyo);
        Click(frmSisan->btnSisanKanriGo);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Script().questions.size(), 1);
    QCOMPARE(Accounts(), QList<QStringList>({{"1", "現金", "10000", "5500"}, {"2", "銀行", "50000", "72000"}}));
    QCOMPARE(ItemIds().size(), 6);
    QCOMPARE(frmMain->grdSisan->RowCount(), 2);
}

void TestAccountWindow::failedDeleteLeavesEverything_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    // Each row puts one trigger on one step of the delete: removing an entry (305, the bank's half
    // of a transfer with cash), the account row, or a balance store. Each message is the exact
    // text the program reports, ending with the RAISE text.
    QTest::newRow("entry delete") << "BEFORE DELETE ON Items WHEN old.Id = 305 BEGIN SELECT RAISE(ABORT, 'entry kept'); END"
                                  << "DELETE FROM Items WHERE (SisanNo OR IdouSisanNo) errorentry kept";
    QTest::newRow("account delete") << "BEFORE DELETE ON Sisan BEGIN SELECT RAISE(ABORT, 'account kept'); END"
                                    << "SisanSakujyo erroraccount kept";
    QTest::newRow("balance store") << "BEFORE UPDATE OF Zankin ON Sisan BEGIN SELECT RAISE(ABORT, 'balance kept'); END"
                                   << "balance keptのため、Sisan Tableから読み込めません。\n\r"
                                      "メニューからデータベースファイルを開くか、処理を中止してください(from UpdateSisanFromItems)";
}

void TestAccountWindow::failedDeleteLeavesEverything()
{
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    // The trigger is added through a connection of its own while the program is already running.
    RunSql(DefaultDb(), QStringLiteral("CREATE TRIGGER Refuse ") + trigger + QLatin1Char(';'));
    // Cash's entries are listed in the main window, so the test can see the reload empty the list.
    ClickRow(frmMain->grdSisan, 0);
    const QList<QStringList> accounts = Accounts();
    const QList<QStringList> items = Rows(DefaultDb(), QStringLiteral("SELECT * FROM Items ORDER BY Id"));
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), 0);
        Click(frmSisan->btnSakuhyo);
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(State(), kReady);
        QCOMPARE(Names(3), QStringList({"現金", "銀行", "財布"}));
    });
    QCOMPARE(Script().messages, QStringList({message}));
    // Accounts and entries are exactly as before: a failure at any step leaves the whole delete
    // undone.
    QCOMPARE(Accounts(), accounts);
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT * FROM Items ORDER BY Id")), items);
    // The lists were reloaded from what the file holds.
    QCOMPARE(MainBalances(), QStringList({Pad16("5,500"), Pad16("72,000"), Pad16("0")}));
    // Joining the column gives an empty text only when every row is blank.
    QCOMPARE(ColumnTexts(frmMain->grdItem, frmMain->clm100ID).join(QString()), QString());
}

void TestAccountWindow::cancelKeepsTheTypedTexts()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        Click(frmSisan->btnSinki);
        Edits(QStringLiteral("下書き"), QStringLiteral("123"));
        Click(frmSisan->btnSisanKanriCancel);
        QCOMPARE(State(), kReady);
        QCOMPARE(SisanKanriShori, TSisanKanriShori::nasi);
        QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("下書き"));
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QStringLiteral("123"));
        // Cancel keeps the mode's captions until another mode is chosen.
        QCOMPARE(frmSisan->btnSisanKanriCancel->text(), QStringLiteral("この新規追加の取消"));
        // Entering new mode clears the edits.
        Click(frmSisan->btnSinki);
        QCOMPARE(frmSisan->edtNamae->text(), QString());
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QString());
        // Cancel of an edit: the row is let go.
        ClickRow(Grid(), 1);
        Click(frmSisan->btnHensyu);
        Click(frmSisan->btnSisanKanriCancel);
        QCOMPARE(State(), kReady);
    });
    QCOMPARE(Accounts().size(), 3);
    QCOMPARE(Script().messages, QStringList());
}

void TestAccountWindow::enterPressesNoButton()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), 0);
        Click(frmSisan->btnSakuhyo);
        TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("10000"));
        // Return in one edit and Enter in the other must not press Go. No question is asked, and
        // the window stays open in delete mode.
        QTest::keyClick(frmSisan->edtSyokiKingaku, Qt::Key_Return);
        QTest::keyClick(frmSisan->edtNamae, Qt::Key_Enter);
        QVERIFY(frmSisan->isVisible());
        QCOMPARE(SisanKanriShori, TSisanKanriShori::sakujyo);
    });
    QCOMPARE(Script().questions, QStringList());
    QCOMPARE(Accounts().size(), 3);
}

void TestAccountWindow::closing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("how");
    // "ready" names no button, so findChild returns null and the window closes straight after
    // start.
    for (const char* mode : {"ready", "btnSinki", "btnHensyu", "btnSakuhyo"})
        QTest::addRow("end button, %s", mode) << mode << "end";
    QTest::newRow("close box, edit") << "btnHensyu" << "close";
    QTest::newRow("Escape, new") << "btnSinki" << "escape";
}

void TestAccountWindow::closing()
{
    QFETCH(QString, mode);
    QFETCH(QString, how);
    bool closed = false;
    TSisanKanriShori before = TSisanKanriShori::nasi;
    InAccountWindow([&] {
        Click(frmSisan->btnSisanKanriStart);
        ClickRow(Grid(), 1);
        if (auto* b = frmSisan->findChild<QPushButton*>(mode)) Click(b);
        // The mode is recorded so the reopened window can be checked to keep it.
        before = SisanKanriShori;
        if (how == QLatin1String("end")) Click(frmSisan->btnSisanKanriEnd);
        else if (how == QLatin1String("close")) frmSisan->close();
        else QTest::keyClick(frmSisan->edtNamae, Qt::Key_Escape);
        // Read inside the steps, before the Closer would close the window itself.
        closed = !frmSisan->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Accounts().size(), 3);
    // Reopened: locked, the edits empty, no row selected, the mode kept until the start.
    InAccountWindow([&] {
        QCOMPARE(State(), kLocked);
        QVERIFY(!frmSisan->pnlSisanKanri->isEnabled() && !frmSisan->pnlSisanKanriData->isEnabled());
        QCOMPARE(frmSisan->edtNamae->text(), QString());
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QString());
        QCOMPARE(SisanKanriShori, before);
        Click(frmSisan->btnSisanKanriStart);
        QCOMPARE(State(), kReady);
    });
}

void TestAccountWindow::newAccountWhileAnEmptyRowIsSelected()
{
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        Click(frmSisan->btnSinki);
        // Row 10 is blank. New mode must ignore it and still add account 4.
        ClickRow(Grid(), 10);
        QCOMPARE(Grid()->Row(), 10);
        Edits(QStringLiteral("予備"), QStringLiteral("100"));
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(State(), kReady);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Accounts().last(), QStringList({"4", "予備", "100", "100"}));
}

void TestAccountWindow::editOrDeleteOfAnEmptyRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << "btnHensyu" << kChooseToEdit;
    QTest::newRow("delete") << "btnSakuhyo" << kChooseToDelete;
}

void TestAccountWindow::editOrDeleteOfAnEmptyRow()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    InAccountWindow([&] {
        Click(frmSisan->btnSisanKanriStart);
        // Row 10 is blank, yet the mode button takes it; the refusal comes only at Go.
        ClickRow(Grid(), 10);
        Click(frmSisan->findChild<QPushButton*>(button));
        Edits(QStringLiteral("名前"), QStringLiteral("5"));
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Script().messages, QStringList({message}));
        // Nothing runs and nothing moves: another row can be chosen.
        QVERIFY(frmSisan->pnlSisanKanriData->isEnabled());
        QCOMPARE(Grid()->Row(), 10);
        // A selection let go (a control-click on the row) is refused the same way.
        const QRect cell = Grid()->visualRect(Grid()->model()->index(10, 1));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        QCOMPARE(Grid()->Row(), -1);
        TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("5")); // the click emptied the edits
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Script().messages, QStringList({message, message}));
    });
    QCOMPARE(Script().questions, QStringList());
    QCOMPARE(Accounts().size(), 3);
}

void TestAccountWindow::everyAccountCanBeReached()
{
    QString more;
    // Adds accounts 4 to 120, each with name, opening amount and balance set from its number. That
    // is 120 in all, more than the grid's 100 rows.
    for (int i = 4; i <= 120; ++i) more += QStringLiteral("INSERT INTO Sisan VALUES (%1, '口座%1', %1, %1);").arg(i);
    RunSql(DefaultDb(), more);
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        // The grid grows to hold every account. Row 119 is the last, account 120.
        QCOMPARE(Grid()->RowCount(), 120);
        ClickRow(Grid(), 119);
        QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("口座120"));
        Click(frmSisan->btnSakuhyo);
        Click(frmSisan->btnSisanKanriGo);
        QCOMPARE(Grid()->RowCount(), 119);
    });
    // 119 accounts are left, the highest Id being 119.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT COUNT(*), MAX(Id) FROM Sisan")), QList<QStringList>({{"119", "119"}}));
    // With fewer accounts the grid keeps its 100 rows.
    RunSql(DefaultDb(), QStringLiteral("DELETE FROM Sisan WHERE Id > 3;"));
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        // The deleted accounts bring the grid back to its 100 rows.
        QCOMPARE(Grid()->RowCount(), 100);
    });
}

void TestAccountWindow::movedColumnsKeepTheirMeaning()
{
    Grid()->horizontalHeader()->moveSection(1, 4); // the name column dragged to the end
    Grid()->horizontalHeader()->moveSection(0, 2); // the hidden key column to the middle
    InAccountWindow([] {
        Click(frmSisan->btnSisanKanriStart);
        // After both moves the columns are shown in the order 2, 3, 0, 4, 1. Display position 4
        // holds the name, so Cells counts display positions, as this check shows.
        QCOMPARE(Grid()->Cells(4, 1), QStringLiteral("銀行"));
        ClickRow(Grid(), 1);
        // The row click still finds the name and the opening amount by their columns, wherever
        // those are shown.
        QCOMPARE(frmSisan->edtNamae->text(), QStringLiteral("銀行"));
        QCOMPARE(frmSisan->edtSyokiKingaku->text(), QStringLiteral("50000"));
        Click(frmSisan->btnHensyu);
        TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("40000"));
        Click(frmSisan->btnSisanKanriGo);
    });
    QCOMPARE(Script().messages, QStringList());
    // The bank's entries net +22,000 (72,000 − 50,000), so a new opening of 40,000 gives 62,000.
    QCOMPARE(Accounts().at(1), QStringList({"2", "銀行", "40000", "62000"}));
}

DP_TEST_MAIN(TestAccountWindow)
#include "tst_accountwindow.moc"
