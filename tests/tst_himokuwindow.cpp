// The category window as laid out, its start and end, the set-up of each operation with
// its refusals, the split of stored names, execute, cancel and the window shown again.
#include "tests/support/categorywindow.h"

#include "datamodule/unitDM.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

using namespace testsupport;
using namespace categorywindow;

namespace {
// Expense categories 食費 (two sub-items) and 住居 (one), income category 給与 (one).
const QString kTree = QStringLiteral(
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (1, 1, '食費', 1, 2), (2, 1, '食費/外食', 1, 0), (3, 1, '食費/その他', 1, 0),"
    " (4, 1, '住居', 4, 1), (5, 1, '住居/家賃', 4, 0),"
    " (6, 2, '給与', 6, 1), (7, 2, '給与/その他', 6, 0);");

const QString kNotSplit = QStringLiteral("費目項目名称の区切り文字 / が不正に入っていました。これを削除してください。");

// The data group as a refusal or a reset leaves it.
void VerifyReset()
{
    QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
    QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QString());
    QCOMPARE(frmHimoku->edtHimokuMeisyou->text(), QString());
    QCOMPARE(frmHimoku->edtUtiwakeMeisyou->text(), QString());
    QCOMPARE(frmHimoku->btnHimokuKoumokuGO->text(), QStringLiteral("実行"));
    QCOMPARE(HimokuKoumokuKanriShori, nasi);
}

// An operation set up, so that a reset has something to undo.
void SetUpNewCategory(const QString& name)
{
    Click(frmHimoku->btnHimokuTuika);
    TypeInto(frmHimoku->edtHimokuMeisyou, name);
}

// A widget's own enabled flag, whatever its parents' flags.
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
} // namespace

class TestHimokuWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kTree);
        StartProgram();
    }
    void cleanup() { StopProgram(); }

    void controls_data();
    void controls();
    void windowGridAndHints();
    void japaneseTextFitsItsControls();
    void stateBeforeTheFirstStart();
    void startAndEnd();
    void everyWayOfClosingEndsTheSameWay();
    void startWhenTheCategoriesCannotBeLoaded();

    void refusals_data();
    void refusals();
    void setUps_data();
    void setUps();
    void moveListsTheCategoriesOfTheRowsKind_data();
    void moveListsTheCategoriesOfTheRowsKind();
    void kindOtherThanOneCountsAsIncome();

    void split_data();
    void split();
    void subItemNamesThatDoNotSplit();

    void executeWithNothingSetUp();
    void moveRefusals_data();
    void moveRefusals();
    void cancelKeepsTitleAndTexts();
    void gridTakesNoTypingAndTabLeavesIt();
};

void TestHimokuWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    const QString panel = QStringLiteral("pnlHimokuKoumokuKanri");
    const QString data = QStringLiteral("grbHimokuKoumokuData");
    auto row = [](const char* name, const char* cls, const QString& parent, QRect g, const QString& text, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls) << parent << g << text << enabled;
    };
    row("grdHimoku", "StringGrid", "frmHimoku", {32, 56, 305, 465}, "", false);
    row("Label1", "QLabel", "frmHimoku", {32, 544, 289, 17}, "＊は費目　種別番号は　１：支出、２：収入", true);
    row("btnHimokuKoumokuKanriStart", "QPushButton", "frmHimoku", {136, 8, 144, 22}, "費目項目管理の開始", true);
    row("btnHimokuKoumokuKanriEnd", "QPushButton", "frmHimoku", {416, 8, 145, 22}, "費目項目管理の終了", false);
    row("pnlHimokuKoumokuKanri", "QFrame", "frmHimoku", {352, 56, 361, 481}, "", false);
    row("btnHimokuTuika", "QPushButton", panel, {24, 16, 80, 22}, "費目の追加", true);
    row("btnMeisyoHensyuu", "QPushButton", panel, {24, 64, 185, 22}, "費目または内訳の名称の編集", true);
    row("btnHimokuKoumokuSakujyo", "QPushButton", panel, {24, 152, 81, 22}, "削除", true);
    row("btnUtiwakeTuika", "QPushButton", panel, {120, 16, 80, 22}, "内訳の追加", true);
    row("grbHimokuKoumokuData", "QGroupBox", panel, {24, 208, 257, 281}, "", true);
    row("pnlSyubetu", "QFrame", data, {8, 24, 233, 33}, "", true);
    row("Label2", "QLabel", "pnlSyubetu", {8, 8, 41, 17}, "種別", true);
    row("rgbSyubetuSisyu", "QRadioButton", "pnlSyubetu", {64, 6, 73, 19}, "支出", true);
    row("rgbSyubetuSyuunyuu", "QRadioButton", "pnlSyubetu", {136, 6, 89, 19}, "収入", true);
    row("Label3", "QLabel", data, {8, 72, 89, 17}, "費目の名称", true);
    row("edtHimokuMeisyou", "QLineEdit", data, {24, 104, 193, 22}, "", true);
    row("Label4", "QLabel", data, {8, 152, 97, 17}, "内訳の名称", true);
    row("edtUtiwakeMeisyou", "QLineEdit", data, {24, 192, 201, 22}, "", true);
    row("btnHimokuKoumokuGO", "QPushButton", data, {8, 240, 80, 22}, "実行", true);
    row("btnHimokuKoumokuCancel", "QPushButton", data, {136, 240, 80, 22}, "取消", true);
    row("btnUtiwakenoIdou", "QPushButton", panel, {24, 104, 145, 22}, "内訳の他費目への移動", true);
    row("pnlIdousakiHimoku", "QFrame", panel, {184, 104, 169, 89}, "", true);
    row("Label5", "QLabel", "pnlIdousakiHimoku", {16, 8, 120, 17}, "移動先費目", true);
    row("cmbIdousakiHimoku", "QComboBox", "pnlIdousakiHimoku", {8, 32, 161, 25}, "", true);
}

void TestHimokuWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    auto* w = frmHimoku->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(OwnEnabled(w), enabled);
    if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) QCOMPARE(box->title(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) QCOMPARE(edit->text(), text);
}

void TestHimokuWindow::windowGridAndHints()
{
    QCOMPARE(frmHimoku->windowTitle(), QStringLiteral("費目項目管理"));
    QCOMPARE(frmHimoku->size(), QSize(733, 574));
    QVERIFY(frmHimoku->rgbSyubetuSisyu->isChecked());
    QVERIFY(!frmHimoku->rgbSyubetuSyuunyuu->isChecked());
    QCOMPARE(frmHimoku->cmbIdousakiHimoku->count(), 0);
    for (QLineEdit* edit : {frmHimoku->edtHimokuMeisyou, frmHimoku->edtUtiwakeMeisyou})
        QCOMPARE(edit->toolTip(), QStringLiteral("  (文字 / は、名称には使えません)"));

    StringGrid* grid = frmHimoku->grdHimoku;
    const QStringList names = {"clm0Id", "clm0Mark", "clm2Namae", "clm2SyubetuNo", "clm3Hno", "clm4Ucount"};
    const QStringList headers = {"　　ID", "", "費目／項目名", "種別番号", "　費目番号", "　　費目内項目数"};
    const QList<int> widths = {0, 30, 195, 60, 0, 0};
    QCOMPARE(grid->ColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(grid->Columns(i)->objectName(), names[i]);
        QCOMPARE(grid->Columns(i)->Header(), headers[i]);
        QCOMPARE(grid->Columns(i)->Width(), widths[i]);
    }
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(grid->horizontalHeader()->sectionsMovable());
    QVERIFY(grid->alternatingRowColors());
    // The tree the data module loaded at start, income first.
    QCOMPARE(Names(), QStringList({"給与", "給与/その他", "食費", "食費/外食", "食費/その他", "住居", "住居/家賃"}));
}

void TestHimokuWindow::japaneseTextFitsItsControls()
{
    for (QLabel* label : frmHimoku->findChildren<QLabel*>()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(label->fontMetrics().height() <= label->height() + 1, qPrintable(label->objectName()));
    }
    for (QAbstractButton* button : frmHimoku->findChildren<QAbstractButton*>())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->objectName()));
    // Every visible header whole, and the visible columns beside a vertical scroll bar
    // without a horizontal one.
    StringGrid* grid = frmHimoku->grdHimoku;
    int total = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const GridColumn* column = grid->Columns(i);
        if (column->Width() == 0) continue;
        total += column->Width();
        QVERIFY2(grid->horizontalHeader()->fontMetrics().horizontalAdvance(column->Header()) + 8 <= column->Width(),
                 qPrintable(column->objectName()));
    }
    QVERIFY(total + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth() <= grid->width());
    // The titles the data group shows.
    for (const char* title : {"費目の追加", "内訳の追加", "名称の変更", "費目の削除", "内訳の削除", "内訳の移動"})
        QVERIFY(frmHimoku->fontMetrics().horizontalAdvance(QString::fromUtf8(title)) <
                frmHimoku->grbHimokuKoumokuData->width() - 20);
}

void TestHimokuWindow::stateBeforeTheFirstStart()
{
    WhileModal(frmMain->mnu2HimokuKoumokuKanri, frmHimoku, [] {}); // shown and closed without a start
    QVERIFY(!frmHimoku->grdHimoku->isEnabled());
    QVERIFY(frmHimoku->btnHimokuKoumokuKanriStart->isEnabled());
    QVERIFY(!frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled());
    QVERIFY(!frmHimoku->pnlHimokuKoumokuKanri->isEnabled());
    // Inside the disabled panel the data group is usable by its own flags, untitled.
    QVERIFY(OwnEnabled(frmHimoku->grbHimokuKoumokuData));
    QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QString());
}

void TestHimokuWindow::startAndEnd()
{
    frmHimoku->grdHimoku->SetRow(2);
    // Rows added behind the window's back show once it starts: Start reloads the tree.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (8, 2, '雑収入', 8, 1), (9, 2, '雑収入/その他', 8, 0);"));
    WhileModal(frmMain->mnu2HimokuKoumokuKanri, frmHimoku, [] {
        QCOMPARE(frmHimoku->grdHimoku->Row(), -1); // the menu cleared the selection
        Click(frmHimoku->btnHimokuKoumokuKanriStart);
        QVERIFY(frmHimoku->grdHimoku->isEnabled());
        QVERIFY(!frmHimoku->btnHimokuKoumokuKanriStart->isEnabled());
        QVERIFY(frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled());
        QVERIFY(frmHimoku->pnlHimokuKoumokuKanri->isEnabled());
        QCOMPARE(HimokuKoumokuKanriShori, nasi);
        QCOMPARE(RowOf(QStringLiteral("雑収入/その他")), 3);
        QCOMPARE(Script().messages, QStringList());
        Click(frmHimoku->btnHimokuKoumokuKanriEnd);
        QVERIFY(!frmHimoku->isVisible());
    });
    QVERIFY(!frmHimoku->grdHimoku->isEnabled());
    QVERIFY(frmHimoku->btnHimokuKoumokuKanriStart->isEnabled());
    QVERIFY(!frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled());
    QVERIFY(!frmHimoku->pnlHimokuKoumokuKanri->isEnabled());
}

void TestHimokuWindow::everyWayOfClosingEndsTheSameWay()
{
    const QList<std::function<void()>> ways = {
        [] { frmHimoku->close(); },                                 // the close box
        [] { QTest::keyClick(frmHimoku, Qt::Key_Escape); },         // Escape
        [] { Click(frmHimoku->btnHimokuKoumokuKanriEnd); },         // End
    };
    for (const auto& closeIt : ways) {
        Open([&] {
            closeIt();
            QVERIFY(!frmHimoku->isVisible());
        });
        QVERIFY(!frmHimoku->grdHimoku->isEnabled());
        QVERIFY(frmHimoku->btnHimokuKoumokuKanriStart->isEnabled());
        QVERIFY(!frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled());
        QVERIFY(!frmHimoku->pnlHimokuKoumokuKanri->isEnabled());
    }
}

void TestHimokuWindow::startWhenTheCategoriesCannotBeLoaded()
{
    RunSql(DefaultDb(), QStringLiteral("DROP TABLE Himoku;"));
    WhileModal(frmMain->mnu2HimokuKoumokuKanri, frmHimoku, [] {
        Click(frmHimoku->btnHimokuKoumokuKanriStart);
        QCOMPARE(Script().messages,
                 QStringList({LoadFailureText(QStringLiteral("no such table: Himoku"), QStringLiteral("12")),
                              QStringLiteral("費目項目管理からのHimoku table 読み込みに失敗しました。\n\r費目項目管理を中断してください。")}));
        QVERIFY(!frmHimoku->grdHimoku->isEnabled());
        QVERIFY(frmHimoku->btnHimokuKoumokuKanriStart->isEnabled());
        QVERIFY(!frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled());
        QVERIFY(!frmHimoku->pnlHimokuKoumokuKanri->isEnabled());
    });
}

void TestHimokuWindow::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row"); // the stored name of the chosen row; empty: none
    QTest::addColumn<QString>("message");
    const QString addSub = QStringLiteral("追加する内訳を登録する費目を選択してしてから、追加処理します");
    const QString move = QStringLiteral("移動する内訳の行を選択してしてから、処理します");
    QTest::newRow("add a sub-item, no row") << "btnUtiwakeTuika" << "" << addSub;
    QTest::newRow("add a sub-item, sub-item row") << "btnUtiwakeTuika" << "食費/外食" << addSub;
    QTest::newRow("rename, no row") << "btnMeisyoHensyuu" << ""
                                    << "名称変更する費目または内訳の行を選択してしてから、処理します";
    QTest::newRow("delete, no row") << "btnHimokuKoumokuSakujyo" << ""
                                    << "削除する費目または内訳の行を選択してしてから、処理します";
    QTest::newRow("move, no row") << "btnUtiwakenoIdou" << "" << move;
    QTest::newRow("move, category row") << "btnUtiwakenoIdou" << "食費" << move;
}

void TestHimokuWindow::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    QFETCH(QString, message);
    const QList<QStringList> before = Tree();
    Open([&] {
        SetUpNewCategory(QStringLiteral("交通費"));
        if (!row.isEmpty()) ChooseRow(row);
        Click(frmHimoku->findChild<QPushButton*>(button));
        QCOMPARE(Script().messages, QStringList({message}));
        VerifyReset();
        QCOMPARE(frmHimoku->grdHimoku->Row(), RowOf(row));
    });
    QCOMPARE(Tree(), before);
}

void TestHimokuWindow::setUps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("himoku");
    QTest::addColumn<bool>("himokuEnabled");
    QTest::addColumn<QString>("utiwake");
    QTest::addColumn<bool>("utiwakeEnabled");
    QTest::addColumn<bool>("expense");
    QTest::addColumn<int>("mode");
    QTest::newRow("add a category") << "btnHimokuTuika" << "" << "費目の追加" << "" << true << "" << false << true
                                    << int(himokutuika);
    QTest::newRow("add a sub-item, expense") << "btnUtiwakeTuika" << "食費" << "内訳の追加" << "食費" << false << ""
                                             << true << true << int(utiwaketuika);
    QTest::newRow("add a sub-item, income") << "btnUtiwakeTuika" << "給与" << "内訳の追加" << "給与" << false << ""
                                            << true << false << int(utiwaketuika);
    QTest::newRow("rename a category") << "btnMeisyoHensyuu" << "住居" << "名称の変更" << "住居" << true << "" << false
                                       << true << int(himokumeihensyuu);
    QTest::newRow("rename a sub-item") << "btnMeisyoHensyuu" << "食費/外食" << "名称の変更" << "食費" << false << "外食"
                                       << true << true << int(utiwakemeihensyuu);
    QTest::newRow("delete a category") << "btnHimokuKoumokuSakujyo" << "給与" << "費目の削除" << "給与" << false << ""
                                       << false << false << int(himokusakujyo);
    QTest::newRow("delete a sub-item") << "btnHimokuKoumokuSakujyo" << "給与/その他" << "内訳の削除" << "給与" << false
                                       << "その他" << false << false << int(utiwakesakujyo);
    QTest::newRow("move a sub-item") << "btnUtiwakenoIdou" << "住居/家賃" << "内訳の移動" << "住居" << false
                                     << "住居/家賃" << false << true << int(utiwakenoidou);
}

void TestHimokuWindow::setUps()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    QFETCH(QString, title);
    QFETCH(QString, himoku);
    QFETCH(bool, himokuEnabled);
    QFETCH(QString, utiwake);
    QFETCH(bool, utiwakeEnabled);
    QFETCH(bool, expense);
    QFETCH(int, mode);
    Open([&] {
        // A previous set-up leaves its texts behind; each button sets up its own from scratch.
        Click(frmHimoku->btnHimokuTuika);
        Click(frmHimoku->rgbSyubetuSyuunyuu);
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("前の名前"));
        if (!row.isEmpty()) ChooseRow(row);
        Click(frmHimoku->findChild<QPushButton*>(button));
        QCOMPARE(Script().messages, QStringList());
        QCOMPARE(int(HimokuKoumokuKanriShori), mode);
        QVERIFY(frmHimoku->grbHimokuKoumokuData->isEnabled());
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), title);
        QCOMPARE(frmHimoku->edtHimokuMeisyou->text(), himoku);
        QCOMPARE(frmHimoku->edtHimokuMeisyou->isEnabled(), himokuEnabled);
        QCOMPARE(frmHimoku->edtUtiwakeMeisyou->text(), utiwake);
        QCOMPARE(frmHimoku->edtUtiwakeMeisyou->isEnabled(), utiwakeEnabled);
        QVERIFY(frmHimoku->btnHimokuKoumokuGO->isEnabled());
        if (mode == himokutuika) {
            // The kind stays as chosen and can be changed.
            QVERIFY(frmHimoku->pnlSyubetu->isEnabled());
            QVERIFY(frmHimoku->rgbSyubetuSyuunyuu->isChecked());
        } else {
            QVERIFY(!frmHimoku->pnlSyubetu->isEnabled());
            QCOMPARE(frmHimoku->rgbSyubetuSisyu->isChecked(), expense);
            QCOMPARE(frmHimoku->rgbSyubetuSyuunyuu->isChecked(), !expense);
            QCOMPARE(frmHimoku->grdHimoku->Row(), RowOf(row)); // the row stays selected
        }
        Click(frmHimoku->btnHimokuKoumokuCancel);
    });
}

void TestHimokuWindow::moveListsTheCategoriesOfTheRowsKind_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("destinations");
    QTest::newRow("expense") << "食費/その他" << QStringList({"食費", "住居"});
    QTest::newRow("income") << "給与/その他" << QStringList({"給与"});
}

void TestHimokuWindow::moveListsTheCategoriesOfTheRowsKind()
{
    QFETCH(QString, row);
    QFETCH(QStringList, destinations);
    Open([&] {
        ChooseRow(QStringLiteral("給与/その他"));
        Click(frmHimoku->btnUtiwakenoIdou);
        frmHimoku->cmbIdousakiHimoku->setCurrentIndex(0);
        ChooseRow(row);
        Click(frmHimoku->btnUtiwakenoIdou);
        QStringList listed;
        for (int i = 0; i < frmHimoku->cmbIdousakiHimoku->count(); ++i) listed.append(frmHimoku->cmbIdousakiHimoku->itemText(i));
        QCOMPARE(listed, destinations);
        QCOMPARE(frmHimoku->cmbIdousakiHimoku->currentIndex(), -1);
        // Outside the data group, usable whenever the operation panel is.
        QVERIFY(frmHimoku->cmbIdousakiHimoku->isEnabled());
    });
}

void TestHimokuWindow::kindOtherThanOneCountsAsIncome()
{
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (8, 3, '寄付', 8, 1), (9, 3, '寄付/その他', 8, 0);"));
    Open([] {
        ChooseRow(QStringLiteral("寄付"));
        Click(frmHimoku->btnUtiwakeTuika);
        QVERIFY(frmHimoku->rgbSyubetuSyuunyuu->isChecked());
        ChooseRow(QStringLiteral("寄付/その他"));
        Click(frmHimoku->btnUtiwakenoIdou);
        QVERIFY(frmHimoku->rgbSyubetuSyuunyuu->isChecked());
        QCOMPARE(frmHimoku->cmbIdousakiHimoku->count(), 1);
        QCOMPARE(frmHimoku->cmbIdousakiHimoku->itemText(0), QStringLiteral("給与"));
    });
}

void TestHimokuWindow::split_data()
{
    QTest::addColumn<QString>("namae");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QString>("himokumei");
    QTest::addColumn<QString>("utiwakemei");
    QTest::newRow("category and sub-item") << "食費/外食" << true << "食費" << "外食";
    QTest::newRow("ends in a slash") << "食費/" << true << "食費" << "";
    QTest::newRow("begins with a slash") << "/外食" << true << "" << "外食";
    QTest::newRow("a slash alone") << "/" << true << "" << "";
    QTest::newRow("no slash") << "食費" << false << "前" << "後";
    QTest::newRow("empty") << "" << false << "前" << "後";
    QTest::newRow("two slashes") << "食費/外食/昼" << false << "前" << "後";
    QTest::newRow("two slashes only") << "//" << false << "前" << "後";
}

void TestHimokuWindow::split()
{
    QFETCH(QString, namae);
    QFETCH(bool, splits);
    QFETCH(QString, himokumei);
    QFETCH(QString, utiwakemei);
    Open([&] {
        SetUpNewCategory(QStringLiteral("交通費"));
        QString h = QStringLiteral("前"), u = QStringLiteral("後");
        QCOMPARE(frmHimoku->HimokuUtiwakeNamaeBunri(namae, h, u), splits);
        QCOMPARE(h, himokumei);
        QCOMPARE(u, utiwakemei);
        if (splits) {
            QCOMPARE(Script().messages, QStringList());
            QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QStringLiteral("費目の追加"));
            QCOMPARE(HimokuKoumokuKanriShori, himokutuika);
        } else {
            QCOMPARE(Script().messages, QStringList({kNotSplit}));
            VerifyReset();
        }
    });
}

void TestHimokuWindow::subItemNamesThatDoNotSplit()
{
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (8, 1, '食費/外食/昼', 4, 0); UPDATE Himoku SET Ucount = 2 WHERE Id = 4;"));
    const QList<QStringList> before = Tree();
    Open([] {
        // Rename: refused, nothing can be executed until an operation is set up again.
        ChooseRow(QStringLiteral("食費/外食/昼"));
        Click(frmHimoku->btnMeisyoHensyuu);
        QCOMPARE(Script().messages, QStringList({kNotSplit}));
        VerifyReset();
        QVERIFY(!frmHimoku->btnHimokuKoumokuGO->isEnabled());

        // Delete: told, then set up all the same with empty edits, ready to execute.
        Script().Reset();
        Click(frmHimoku->btnHimokuKoumokuSakujyo);
        QCOMPARE(Script().messages, QStringList({kNotSplit}));
        QCOMPARE(HimokuKoumokuKanriShori, utiwakesakujyo);
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QStringLiteral("内訳の削除"));
        QCOMPARE(frmHimoku->edtHimokuMeisyou->text(), QString());
        QCOMPARE(frmHimoku->edtUtiwakeMeisyou->text(), QString());
        QVERIFY(frmHimoku->btnHimokuKoumokuGO->isEnabled());
        Click(frmHimoku->btnHimokuKoumokuCancel);
    });
    QCOMPARE(Tree(), before);
}

void TestHimokuWindow::executeWithNothingSetUp()
{
    const QList<QStringList> before = Tree();
    Open([] {
        // At the first start the data group is usable at once, untitled, with nothing set up.
        QVERIFY(frmHimoku->grbHimokuKoumokuData->isEnabled());
        ChooseRow(QStringLiteral("食費"));
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("新しい費目"));
        Click(frmHimoku->btnHimokuKoumokuGO);
        QCOMPARE(Script().messages, QStringList());
        QCOMPARE(Script().questions, QStringList());
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
        QVERIFY(!frmHimoku->pnlSyubetu->isEnabled());
        QCOMPARE(frmHimoku->grdHimoku->Row(), -1);
    });
    QCOMPARE(Tree(), before);
}

void TestHimokuWindow::moveRefusals_data()
{
    QTest::addColumn<QString>("destination"); // empty: none chosen
    QTest::addColumn<QString>("message");
    QTest::newRow("no destination") << "" << "移動先の費目を指定してください。";
    QTest::newRow("its own category") << "食費" << "同じ費目への移動はできません。";
}

void TestHimokuWindow::moveRefusals()
{
    QFETCH(QString, destination);
    QFETCH(QString, message);
    const QList<QStringList> before = Tree();
    Open([&] {
        ChooseRow(QStringLiteral("食費/外食"));
        Click(frmHimoku->btnUtiwakenoIdou);
        if (!destination.isEmpty()) ChooseDestination(destination);
        Click(frmHimoku->btnHimokuKoumokuGO);
        QCOMPARE(Script().messages, QStringList({message}));
        QCOMPARE(Script().questions, QStringList());
        VerifyReset();
        QCOMPARE(frmHimoku->grdHimoku->Row(), RowOf(QStringLiteral("食費/外食")));
    });
    QCOMPARE(Tree(), before);
}

void TestHimokuWindow::cancelKeepsTitleAndTexts()
{
    Open([] {
        ChooseRow(QStringLiteral("食費/外食"));
        Click(frmHimoku->btnMeisyoHensyuu);
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("昼食"));
        Click(frmHimoku->btnHimokuKoumokuCancel);
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
        QVERIFY(!frmHimoku->pnlSyubetu->isEnabled());
        QCOMPARE(frmHimoku->grdHimoku->Row(), -1);
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QStringLiteral("名称の変更"));
        QCOMPARE(frmHimoku->edtHimokuMeisyou->text(), QStringLiteral("食費"));
        QCOMPARE(frmHimoku->edtUtiwakeMeisyou->text(), QStringLiteral("昼食"));
        QCOMPARE(HimokuKoumokuKanriShori, utiwakemeihensyuu);
    });
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Namae FROM Himoku WHERE Id = 2")), QList<QStringList>({{"食費/外食"}}));
}

void TestHimokuWindow::gridTakesNoTypingAndTabLeavesIt()
{
    Open([] {
        StringGrid* grid = frmHimoku->grdHimoku;
        ChooseRow(QStringLiteral("食費"));
        // Neither a double click nor F2 opens a cell for typing.
        const QModelIndex kind = grid->model()->index(grid->Row(), frmHimoku->clm2SyubetuNo->logicalIndex());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(kind).center());
        QVERIFY(!grid->indexWidget(kind));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(!grid->indexWidget(kind));
        // Tab and Shift+Tab go on to the window's next and previous control.
        frmHimoku->activateWindow();
        QTRY_VERIFY(frmHimoku->isActiveWindow());
        for (const bool next : {true, false}) {
            grid->setFocus();
            QTest::keyClick(grid, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
            QVERIFY(TabTarget(grid, next));
            QCOMPARE(QApplication::focusWidget(), TabTarget(grid, next));
            QCOMPARE(grid->Row(), RowOf(QStringLiteral("食費")));
        }
    });
    QCOMPARE(Script().messages, QStringList());
}

DP_TEST_MAIN(TestHimokuWindow)
#include "tst_himokuwindow.moc"
