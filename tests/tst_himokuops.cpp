// Category operations driven from the category window: additions, renames, moves and
// deletions, the row they act on, names that do not split, and statements that fail halfway.
#include "tests/support/categorywindow.h"

#include "datamodule/unitDM.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace testsupport;
using namespace categorywindow;

namespace {
// Accounts 現金 (opening 10,000) and 銀行 (opening 50,000). Expense categories 食費 with
// three sub-items and 住居 with one; income category 給与 with two. Entries on 外食 in both
// accounts, on 菓子 in cash, on 家賃 and both income sub-items in the bank.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 0), (2, '銀行', 50000, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (1, 1, '食費', 1, 3), (2, 1, '食費/外食', 1, 0), (3, 1, '食費/その他', 1, 0), (4, 1, '食費/菓子', 1, 0),"
    " (5, 1, '住居', 5, 1), (6, 1, '住居/家賃', 5, 0),"
    " (7, 2, '給与', 7, 2), (8, 2, '給与/基本給', 7, 0), (9, 2, '給与/賞与', 7, 0);"
    "INSERT INTO Items VALUES"
    " (101, '2019-07-01', 2019, 7, 1, 1, 1, 2, NULL, NULL, NULL, 1000, '昼食'),"
    " (102, '2019-07-02', 2019, 7, 2, 2, 1, 2, NULL, NULL, NULL, 2000, '夕食'),"
    " (103, '2019-07-03', 2019, 7, 3, 1, 1, 4, NULL, NULL, NULL, 500, 'おやつ'),"
    " (104, '2019-07-25', 2019, 7, 25, 2, 1, 6, NULL, NULL, NULL, 30000, '家賃'),"
    " (105, '2019-07-25', 2019, 7, 25, 2, 2, 8, NULL, NULL, 200000, NULL, '給料'),"
    " (106, '2019-12-10', 2019, 12, 10, 2, 2, 9, NULL, NULL, 300000, NULL, '賞与');");

// Shown when a stored name cannot be split into a category part and a sub-item part, for example a
// sub-item that neither begins with its category's name nor has exactly one slash.
const QString kNotSplit = QStringLiteral("費目項目名称の区切り文字 / が不正に入っていました。これを削除してください。");
// Shown when a slash is typed into a category name, for a new category or a rename; nothing is
// written afterwards.
const QString kSlashInHimoku = QStringLiteral("文字 / は、費目の名称には使えません。");
// Shown when a slash is typed into a sub-item name, for a new sub-item or a rename.
const QString kSlashInUtiwake = QStringLiteral("文字 / は、内訳の名称には使えません。");
// Shown when execute cannot find the row that was recorded at set-up, as after another database
// file has been opened.
const QString kRowGone =
    QStringLiteral("処理を設定した行が見つかりません。行を選択し直してから、もう一度処理を設定してください。");

// Written by another program: the category 食費/日用品 with two sub-items, and under 食費 a
// sub-item named 電気/ガス.
const QString kSlashedNames = QStringLiteral(
    "INSERT INTO Himoku VALUES (10, 1, '食費/日用品', 10, 2), (11, 1, '食費/日用品/洗剤', 10, 0),"
    " (12, 1, '食費/日用品/その他', 10, 0), (13, 1, '食費/電気/ガス', 1, 0); UPDATE Himoku SET Ucount = 4 WHERE Id = 1;");

// Rows added behind the program's back: they show in the grid only once the tree is reloaded.
const QString kAddedBehind = QStringLiteral("INSERT INTO Himoku VALUES (50, 2, '雑収入', 50, 1), (51, 2, '雑収入/その他', 50, 0);");

// The category table that the book becomes after the given statements.
QList<QStringList> TreeAfter(const QString& sql)
{
    // A separate file is built, so the book under test is never touched; each expected table is
    // kBook plus the given statements, so callers pass only the change and an empty string means
    // the tree is unchanged.
    const QString path = AppDir() + QStringLiteral("/expected.sql");
    MakeDatabase(path, kBook + sql);
    return Rows(path, QStringLiteral("SELECT Id, SyubetuNo, Namae, Hno, Ucount FROM Himoku ORDER BY Id"));
}

// Sets up one operation as a user does, ready to execute.
void SetUp(const QString& operation)
{
    // A row is chosen only when one is named, because adding a category acts on no row; the button
    // is clicked after the choice so that the set-up records that row.
    auto set = [](QPushButton* button, const QString& row) {
        if (!row.isEmpty()) ChooseRow(row);
        Click(button);
    };
    // Each branch ends with the window ready to execute; the Ids and counts the callers expect
    // follow from kBook, so for example a new row always gets Id 10 because the highest Id is 9.
    if (operation == QLatin1String("add a category")) {
        set(frmHimoku->btnHimokuTuika, QString());
        // A new category is made an expense (SyubetuNo 1) here, which is why the expected insert
        // carries kind 1.
        Click(frmHimoku->rgbSyubetuSisyu);
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("交通費"));
    } else if (operation == QLatin1String("add a sub-item")) {
        set(frmHimoku->btnUtiwakeTuika, QStringLiteral("給与"));
        // 給与 has two sub-items, so this addition raises its Ucount from 2 to 3.
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("手当"));
    } else if (operation == QLatin1String("add a sub-item to a category of three")) {
        set(frmHimoku->btnUtiwakeTuika, QStringLiteral("食費"));
        // 食費 has three sub-items, so this addition raises its Ucount from 3 to 4.
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("手当"));
    } else if (operation == QLatin1String("rename a category")) {
        set(frmHimoku->btnMeisyoHensyuu, QStringLiteral("食費"));
        // Renaming a category also rewrites the prefix of every sub-item in it, so four rows
        // change (Ids 1 to 4).
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("食料費"));
    } else if (operation == QLatin1String("rename a sub-item")) {
        set(frmHimoku->btnMeisyoHensyuu, QStringLiteral("食費/外食"));
        // Only the part after the category's name is typed; the stored name becomes 食費/外食費.
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("外食費"));
    } else if (operation == QLatin1String("move a sub-item")) {
        set(frmHimoku->btnUtiwakenoIdou, QStringLiteral("食費/菓子"));
        // 菓子 leaves a category of three for one of one, so the counts become 2 and 2.
        ChooseDestination(QStringLiteral("住居"));
    } else if (operation == QLatin1String("move the only sub-item")) {
        set(frmHimoku->btnUtiwakenoIdou, QStringLiteral("住居/家賃"));
        // 家賃 is the only sub-item of 住居, so this move asks whether the emptied category should be
        // deleted too.
        ChooseDestination(QStringLiteral("食費"));
    } else if (operation == QLatin1String("delete a category")) {
        set(frmHimoku->btnHimokuKoumokuSakujyo, QStringLiteral("食費"));
    } else if (operation == QLatin1String("delete a sub-item")) {
        set(frmHimoku->btnHimokuKoumokuSakujyo, QStringLiteral("給与/賞与"));
    } else if (operation == QLatin1String("delete the last sub-item")) {
        set(frmHimoku->btnHimokuKoumokuSakujyo, QStringLiteral("住居/家賃"));
    } else {
        // An unknown name stops the test at once, rather than executing whatever set-up happened
        // to be left.
        QFAIL(qPrintable(QStringLiteral("no such operation: ") + operation));
    }
}

// Questions are answered Yes unless the script says otherwise.
void SetUpAndExecute(const QString& operation)
{
    // Set-up and execute are separated so that other tests can act between them, for example by
    // choosing another row.
    SetUp(operation);
    Click(frmHimoku->btnHimokuKoumokuGO);
}

// Tries to type over a cell of the category grid as a user does: clicks it, opens its editor
// with a double click or F2, types and enters the text. False when no editor opens.
bool TypeOverCell(const GridColumn* column, const QString& row, const QString& text, bool byF2)
{
    StringGrid* grid = frmHimoku->grdHimoku;
    // The index comes from the row's place in the grid and the column's logical index, so it is
    // correct even when columns have been reordered.
    const QModelIndex index = grid->model()->index(RowOf(row), column->logicalIndex());
    // Scrolling first makes visualRect return a rectangle that is on screen, so the click lands on
    // the intended cell.
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (byF2) QTest::keyClick(grid, Qt::Key_F2);
    else QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The editor is looked for only on this cell; a read-only grid leaves no index widget, and
    // that is the false result.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    if (!editor) return false;
    // Selecting all makes the typed text replace the cell instead of being appended to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid takes the typed text in a queued call
    return true;
}
} // namespace

// Each slot runs against a fresh book and program, because init and cleanup bracket every test and
// every data row.
class TestHimokuOps : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Recorded messages, questions and scripted answers are cleared, so each test sees only
        // what it produced itself.
        Script().Reset();
        // The default book is rebuilt from kBook each time, so changes written by one test never
        // reach the next.
        MakeDatabase(DefaultDb(), kBook);
        StartProgram();
    }
    // The program is stopped after every test, so a state left set up by one test does not carry
    // into the next.
    void cleanup() { StopProgram(); }

    void addCategoryToAnEmptyTable_data();
    void addCategoryToAnEmptyTable();
    void operations_data();
    void operations();
    void namesAsTyped_data();
    void namesAsTyped();
    void slashInATypedNameIsRefused_data();
    void slashInATypedNameIsRefused();
    void namesBeginningWithTheirCategorysName_data();
    void namesBeginningWithTheirCategorysName();
    void typingIntoTheGridChangesNothing_data();
    void typingIntoTheGridChangesNothing();
    void moveOfTheOnlySubItem_data();
    void moveOfTheOnlySubItem();
    void deleteCategoryWithEntriesInTwoAccounts_data();
    void deleteCategoryWithEntriesInTwoAccounts();
    void deleteSubItem_data();
    void deleteSubItem();
    void deleteOfAnUnsplittableSubItem();

    void executeActsOnTheCheckedRow_data();
    void executeActsOnTheCheckedRow();
    void operationSetUpAcrossClosingAndStarting();
    void checkedRowGoneWithAnotherFile();

    void unsplittableSubItems_data();
    void unsplittableSubItems();
    void subItemRenameOfAnUnsplittableName();

    void failingStatementLeavesTheTablesAsTheyWere_data();
    void failingStatementLeavesTheTablesAsTheyWere();
    void reloadFailure_data();
    void reloadFailure();
    void entryPanelComboFollowsEveryChange();
};

void TestHimokuOps::addCategoryToAnEmptyTable_data()
{
    // Choosing income or expense decides which radio button is clicked and which SyubetuNo the new
    // rows must carry.
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("kind");
    QTest::newRow("expense") << false << "1";
    QTest::newRow("income") << true << "2";
}

// Starting from an empty category table shows that the first category gets Id 1 and its own Id as
// Hno, and that an automatic その他 sub-item is created with it.
void TestHimokuOps::addCategoryToAnEmptyTable()
{
    QFETCH(bool, income);
    QFETCH(QString, kind);
    // All categories are deleted before the program loads them, so the window opens on an empty
    // grid.
    RunSql(DefaultDb(), QStringLiteral("DELETE FROM Himoku;"));
    Open([&] {
        QCOMPARE(frmHimoku->grdHimoku->RowCount(), 0);
        Click(frmHimoku->btnHimokuTuika);
        Click(income ? frmHimoku->rgbSyubetuSyuunyuu : frmHimoku->rgbSyubetuSisyu);
        TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("交通費"));
        Click(frmHimoku->btnHimokuKoumokuGO);
        // Only one name was typed, but two rows appear: the category and its その他 sub-item.
        QCOMPARE(Names(), QStringList({"交通費", "交通費/その他"}));
        // Only the category row carries the mark; the sub-item row's mark cell is empty.
        QCOMPARE(ColumnTexts(frmHimoku->grdHimoku, frmHimoku->clm0Mark), QStringList({"*", ""}));
        // After a successful execute the data group is disabled and no row stays chosen.
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
        QCOMPARE(frmHimoku->grdHimoku->Row(), -1);
    });
    QCOMPARE(Script().messages, QStringList());
    // Ucount 1 on the category matches its single automatic sub-item; the sub-item itself has
    // Ucount 0 and Hno 1, pointing at the category.
    QCOMPARE(Tree(), QList<QStringList>({{"1", kind, "交通費", "1", "1"}, {"2", kind, "交通費/その他", "1", "0"}}));
}

void TestHimokuOps::operations_data()
{
    QTest::addColumn<QString>("operation");
    // Each expected value is written as SQL applied to a copy of kBook, so the result is compared
    // as a whole table and not row by row.
    QTest::addColumn<QString>("expected"); // what the operation does to the book, as SQL
    QTest::newRow("add a category")
        << "add a category" << "INSERT INTO Himoku VALUES (10, 1, '交通費', 10, 1), (11, 1, '交通費/その他', 10, 0);";
    QTest::newRow("add a sub-item to a category of two")
        << "add a sub-item" << "INSERT INTO Himoku VALUES (10, 2, '給与/手当', 7, 0); UPDATE Himoku SET Ucount = 3 WHERE Id = 7;";
    QTest::newRow("rename a category with three sub-items")
        << "rename a category"
        << "UPDATE Himoku SET Namae = REPLACE(Namae, '食費', '食料費') WHERE Id IN (1, 2, 3, 4);";
    QTest::newRow("rename a sub-item") << "rename a sub-item" << "UPDATE Himoku SET Namae = '食費/外食費' WHERE Id = 2;";
    QTest::newRow("move one of three sub-items")
        << "move a sub-item"
        << "UPDATE Himoku SET Namae = '住居/菓子', Hno = 5 WHERE Id = 4;"
           "UPDATE Himoku SET Ucount = 2 WHERE Id IN (1, 5);";
}

void TestHimokuOps::operations()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    // Entries are read before the window opens so that any rewrite of Items by the operation would
    // show up as a difference.
    const QList<QStringList> entries = Entries();
    Open([&] { SetUpAndExecute(operation); });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Script().questions, QStringList());
    // The whole table is compared, so a change to any row outside the operation also fails the
    // test.
    QCOMPARE(Tree(), TreeAfter(expected));
    // Entries keep their sub-item Ids and so follow every change.
    QCOMPARE(Entries(), entries);
    // The grid, the dictionary and the lists show the new tree.
    QCOMPARE(frmHimoku->grdHimoku->RowCount(), Tree().size());
    // For each stored row the dictionary name must match the table, and the grid cell at the
    // dictionary's idx must show the same name, so the grid, the dictionary and the table agree.
    for (const QStringList& row : Tree()) {
        QCOMPARE(HimokuDict.Items(row[0]).namae, row[2]);
        QCOMPARE(frmHimoku->grdHimoku->Cell(frmHimoku->clm2Namae, HimokuDict.Items(row[0]).idx), row[2]);
    }
}

void TestHimokuOps::namesAsTyped_data()
{
    // Added before the program starts, so these rows are already loaded when the window opens.
    QTest::addColumn<QString>("extra"); // rows the book holds besides its own
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("categoryEdit"); // typed into the category name, else the sub-item name
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("category with two sub-items renamed")
        << "" << "btnMeisyoHensyuu" << "給与" << true << "収入"
        << "UPDATE Himoku SET Namae = REPLACE(Namae, '給与', '収入') WHERE Id IN (7, 8, 9);";
    // 雑費 claims one sub-item in Ucount but has no sub-item rows, so the rename must change only
    // its own row and must not fail for want of children.
    QTest::newRow("category without sub-item rows renamed")
        << "INSERT INTO Himoku VALUES (10, 1, '雑費', 10, 1);" << "btnMeisyoHensyuu" << "雑費" << true << "諸費"
        << "INSERT INTO Himoku VALUES (10, 1, '諸費', 10, 1);";
    // An empty sub-item name is accepted and stored as the category's name followed by a lone
    // slash; 住居's count goes from 1 to 2.
    QTest::newRow("new sub-item without a name") << "" << "btnUtiwakeTuika" << "住居" << false << ""
                                                 << "INSERT INTO Himoku VALUES (10, 1, '住居/', 5, 0); UPDATE Himoku SET Ucount = 2 WHERE Id = 5;";
}

void TestHimokuOps::namesAsTyped()
{
    QFETCH(QString, extra);
    QFETCH(QString, button);
    QFETCH(QString, row);
    QFETCH(bool, categoryEdit);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The extra rows go into the default book before Open, so the program reads them on start.
    if (!extra.isEmpty()) RunSql(DefaultDb(), extra);
    Open([&] {
        if (!row.isEmpty()) ChooseRow(row);
        // The button is looked up by object name, so the data rows can name it as a string.
        Click(frmHimoku->findChild<QPushButton*>(button));
        TypeInto(categoryEdit ? frmHimoku->edtHimokuMeisyou : frmHimoku->edtUtiwakeMeisyou, text);
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    QCOMPARE(Script().messages, QStringList());
    const QList<QStringList> tree = TreeAfter(expected);
    // The whole stored table must equal the expected one exactly, including names that are
    // unusual, such as one ending in a slash.
    QCOMPARE(Tree(), tree);
    // Loaded as stored.
    for (const QStringList& stored : tree) QVERIFY2(RowOf(stored[2]) >= 0, qPrintable(stored[2]));
}

void TestHimokuOps::slashInATypedNameIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("categoryEdit"); // typed into the category name, else the sub-item name
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A new category with a slash is refused before anything is written; no row is chosen for it.
    QTest::newRow("new category") << "btnHimokuTuika" << "" << true << "光熱/水道" << kSlashInHimoku;
    QTest::newRow("category rename") << "btnMeisyoHensyuu" << "食費" << true << "食費/日用品" << kSlashInHimoku;
    QTest::newRow("new sub-item") << "btnUtiwakeTuika" << "食費" << false << "電気/ガス" << kSlashInUtiwake;
    QTest::newRow("sub-item rename") << "btnMeisyoHensyuu" << "食費/外食" << false << "昼/夜" << kSlashInUtiwake;
}

void TestHimokuOps::slashInATypedNameIsRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    QFETCH(bool, categoryEdit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The tree is read before the attempt so that the final comparison proves nothing was written.
    const QList<QStringList> before = Tree();
    Open([&] {
        if (!row.isEmpty()) ChooseRow(row);
        Click(frmHimoku->findChild<QPushButton*>(button));
        TypeInto(categoryEdit ? frmHimoku->edtHimokuMeisyou : frmHimoku->edtUtiwakeMeisyou, text);
        Click(frmHimoku->btnHimokuKoumokuGO);
        // Refused as execute refuses: told, reset, the row still chosen.
        QCOMPARE(Script().messages, QStringList({message}));
        // Refusal resets the pending operation to nasi, so a later execute does nothing until the
        // operation is set up again.
        QCOMPARE(HimokuKoumokuKanriShori, nasi);
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QString());
        // The grid keeps the row that was chosen before the attempt; the refusal does not clear
        // it.
        QCOMPARE(frmHimoku->grdHimoku->Row(), RowOf(row));
    });
    // No confirmation is asked before the refusal.
    QCOMPARE(Script().questions, QStringList());
    QCOMPARE(Tree(), before);
}

void TestHimokuOps::namesBeginningWithTheirCategorysName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    // The first entry is the category edit and the second is the sub-item edit; a move shows the
    // whole stored sub-item name in the second edit.
    QTest::addColumn<QStringList>("shown"); // the two name edits once the operation is set up
    QTest::addColumn<QString>("text"); // the new name typed, or the destination of a move
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* button, const char* chosen, const QStringList& shown, const char* text,
                   const QStringList& questions, const char* expected) {
        // Button names are ASCII, but row names, typed text and SQL are Japanese, hence the
        // Latin-1 and UTF-8 conversions.
        QTest::newRow(name) << QString::fromLatin1(button) << QString::fromUtf8(chosen) << shown << QString::fromUtf8(text)
                            << questions << QString::fromUtf8(expected);
    };
    // 食費/日用品 is a category of its own (Hno 10), so its rename rewrites Ids 10, 11 and 12 and
    // leaves 食費's rows alone.
    row("category renamed", "btnMeisyoHensyuu", "食費/日用品", {"食費/日用品", ""}, "日用品", {},
        "UPDATE Himoku SET Namae = REPLACE(Namae, '食費/日用品', '日用品') WHERE Id IN (10, 11, 12);");
    // The sub-item's own part is found by removing its category's full name, 食費/日用品, so 洗剤 alone
    // is shown and replaced.
    row("its sub-item renamed", "btnMeisyoHensyuu", "食費/日用品/洗剤", {"食費/日用品", "洗剤"}, "洗濯洗剤", {},
        "UPDATE Himoku SET Namae = '食費/日用品/洗濯洗剤' WHERE Id = 11;");
    // Only the part after the category's name moves, giving 住居/洗剤; 住居 goes from 1 to 2 and 食費/日用品
    // from 2 to 1.
    row("its sub-item moved", "btnUtiwakenoIdou", "食費/日用品/洗剤", {"食費/日用品", "食費/日用品/洗剤"}, "住居", {},
        "UPDATE Himoku SET Namae = '住居/洗剤', Hno = 5 WHERE Id = 11;"
        "UPDATE Himoku SET Ucount = 2 WHERE Id = 5; UPDATE Himoku SET Ucount = 1 WHERE Id = 10;");
    row("its sub-item deleted", "btnHimokuKoumokuSakujyo", "食費/日用品/洗剤", {"食費/日用品", "洗剤"}, "",
        {"この内訳 食費/日用品/洗剤 を削除すると、この項目で登録されたデータも削除されます。\n\rこの内訳を削除しますか？"},
        "DELETE FROM Himoku WHERE Id = 11; UPDATE Himoku SET Ucount = 1 WHERE Id = 10;");
    // The category is 食費 (Hno 1), so everything after 食費/ is taken as the sub-item's name, slash
    // included.
    row("sub-item with a slash renamed", "btnMeisyoHensyuu", "食費/電気/ガス", {"食費", "電気/ガス"}, "光熱費", {},
        "UPDATE Himoku SET Namae = '食費/光熱費' WHERE Id = 13;");
    // The whole sub-item part 電気/ガス is kept under the new category; 食費 drops from 4 to 3.
    row("sub-item with a slash moved", "btnUtiwakenoIdou", "食費/電気/ガス", {"食費", "食費/電気/ガス"}, "住居", {},
        "UPDATE Himoku SET Namae = '住居/電気/ガス', Hno = 5 WHERE Id = 13;"
        "UPDATE Himoku SET Ucount = 2 WHERE Id = 5; UPDATE Himoku SET Ucount = 3 WHERE Id = 1;");
    // Rows are chosen by Hno, not by name prefix: Id 13 belongs to 食費 and is renamed, while Ids 10
    // to 12 also start with 食費 but belong to Hno 10 and stay as they are.
    row("its category renamed", "btnMeisyoHensyuu", "食費", {"食費", ""}, "食料費", {},
        "UPDATE Himoku SET Namae = REPLACE(Namae, '食費', '食料費') WHERE Id IN (1, 2, 3, 4, 13);");
}

void TestHimokuOps::namesBeginningWithTheirCategorysName()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    QFETCH(QStringList, shown);
    QFETCH(QString, text);
    QFETCH(QStringList, questions);
    QFETCH(QString, expected);
    // These rows are added before the program starts, and the expected table is built from the
    // same rows plus the change.
    RunSql(DefaultDb(), kSlashedNames);
    Open([&] {
        ChooseRow(row);
        Click(frmHimoku->findChild<QPushButton*>(button));
        QCOMPARE(Script().messages, QStringList());
        // The edits are read right after set-up, before anything is typed, so they show how the
        // stored name was split.
        QCOMPARE(QStringList({frmHimoku->edtHimokuMeisyou->text(), frmHimoku->edtUtiwakeMeisyou->text()}), shown);
        // Moves take a destination instead of a typed name; otherwise the text goes into whichever
        // name edit the set-up enabled.
        if (button == QLatin1String("btnUtiwakenoIdou")) ChooseDestination(text);
        else if (frmHimoku->edtHimokuMeisyou->isEnabled()) TypeInto(frmHimoku->edtHimokuMeisyou, text);
        else if (frmHimoku->edtUtiwakeMeisyou->isEnabled()) TypeInto(frmHimoku->edtUtiwakeMeisyou, text);
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Script().questions, questions);
    // kSlashedNames is prepended because TreeAfter starts from kBook alone.
    QCOMPARE(Tree(), TreeAfter(kSlashedNames + expected));
}

void TestHimokuOps::typingIntoTheGridChangesNothing_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byF2");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    // A double click on the kind cell of a category must open no editor; the later sub-item
    // addition must still give 食費 its fourth sub-item.
    QTest::newRow("kind of a category, then a new sub-item")
        << "clm2SyubetuNo" << "食費" << "2" << false << "add a sub-item to a category of three"
        << "INSERT INTO Himoku VALUES (10, 1, '食費/手当', 1, 0); UPDATE Himoku SET Ucount = 4 WHERE Id = 1;";
    // F2 on a sub-item's kind cell must open no editor either, and the move that follows must
    // still give the usual result.
    QTest::newRow("kind of a sub-item, then a move")
        << "clm2SyubetuNo" << "食費/菓子" << "2" << true << "move a sub-item"
        << "UPDATE Himoku SET Namae = '住居/菓子', Hno = 5 WHERE Id = 4; UPDATE Himoku SET Ucount = 2 WHERE Id IN (1, 5);";
    QTest::newRow("name of a category, then a new sub-item")
        << "clm2Namae" << "給与" << "XYZ" << false << "add a sub-item"
        << "INSERT INTO Himoku VALUES (10, 2, '給与/手当', 7, 0); UPDATE Himoku SET Ucount = 3 WHERE Id = 7;";
}

void TestHimokuOps::typingIntoTheGridChangesNothing()
{
    QFETCH(QString, column);
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(bool, byF2);
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    // The column is looked up by object name, so the data rows can name it as a string.
    const GridColumn* cell = frmHimoku->grdHimoku->ColumnByName(column);
    Open([&] {
        // The shown text is read before the attempt so that the check after it can show the cell
        // is unchanged.
        const QString shown = frmHimoku->grdHimoku->Cell(cell, RowOf(row));
        // No editor may open, whether by double click or F2, so nothing typed reaches the grid.
        QVERIFY(!TypeOverCell(cell, row, typed, byF2));
        QCOMPARE(frmHimoku->grdHimoku->Cell(cell, RowOf(row)), shown);
        // The operation runs after the attempt to show that the attempt left no state that
        // disturbs it.
        SetUpAndExecute(operation);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Tree(), TreeAfter(expected));
}

void TestHimokuOps::moveOfTheOnlySubItem_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    // Answering No leaves the book untouched, which the empty expected statement stands for.
    QTest::newRow("No") << int(mrNo) << "";
    // Yes moves 家賃 to 食費 as 食費/家賃 (Hno 1, count 3 to 4) and deletes 住居, which the move has
    // emptied.
    QTest::newRow("Yes") << int(mrYes)
                         << "UPDATE Himoku SET Namae = '食費/家賃', Hno = 1 WHERE Id = 6;"
                            "UPDATE Himoku SET Ucount = 4 WHERE Id = 1; DELETE FROM Himoku WHERE Id = 5;";
}

void TestHimokuOps::moveOfTheOnlySubItem()
{
    QFETCH(int, answer);
    QFETCH(QString, expected);
    // The one scripted answer goes to the single question this move asks.
    Script().answers = {answer};
    Open([] { SetUpAndExecute(QStringLiteral("move the only sub-item")); });
    QCOMPARE(Script().questions,
             QStringList({"この項目を移動すると、住居には内訳項目がなくなります。\n\r移動処理後にこの費目も削除されます。\n\r"
                          "この内訳項目の移動処理を実行しますか？"}));
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Tree(), TreeAfter(expected));
    // Entry 104 points at Id 6 under either answer, because moving a sub-item keeps its Id.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT HimokuNo FROM Items WHERE Id = 104")), QList<QStringList>({{"6"}}));
    // 住居 stays in the grid only when the answer was No.
    QCOMPARE(RowOf(QStringLiteral("住居")) >= 0, answer == mrNo);
}

void TestHimokuOps::deleteCategoryWithEntriesInTwoAccounts_data()
{
    QTest::addColumn<int>("answer");
    // Yes deletes 食費 and its entries; No must leave every table and every shown balance as it was.
    QTest::newRow("Yes") << int(mrYes);
    QTest::newRow("No") << int(mrNo);
}

void TestHimokuOps::deleteCategoryWithEntriesInTwoAccounts()
{
    QFETCH(int, answer);
    Script().answers = {answer};
    // Entries are read first so that the No branch can show none were deleted.
    const QList<QStringList> entries = Entries();
    Open([] { SetUpAndExecute(QStringLiteral("delete a category")); });
    QCOMPARE(Script().questions, QStringList({"この費目 食費 を削除すると、このこの費目に属する内訳項目項目で登録されたデータも削除されます。"
                                              "\n\rこの費目を削除しますか？"}));
    QCOMPARE(Script().messages, QStringList());
    const QList<QStringList> balances = Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan ORDER BY Id"));
    // With No, the balances stay at their stored 0, since nothing triggers a recomputation.
    if (answer == mrNo) {
        QCOMPARE(Tree(), TreeAfter(QString()));
        QCOMPARE(Entries(), entries);
        QCOMPARE(balances, QList<QStringList>({{"0"}, {"0"}}));
        QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("0"));
        return;
    }
    // All four rows of 食費 go, and with them entries 101, 102 and 103 of both accounts.
    QCOMPARE(Tree(), TreeAfter(QStringLiteral("DELETE FROM Himoku WHERE Id IN (1, 2, 3, 4);")));
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Id FROM Items ORDER BY Id")), QList<QStringList>({{"104"}, {"105"}, {"106"}}));
    // Both accounts lost entries: their balances are recomputed, stored and shown.
    QCOMPARE(balances, QList<QStringList>({{"10000"}, {"520000"}}));
    // The account grid shows each balance with thousands separators, right-aligned to 16
    // characters.
    QCOMPARE(ColumnTexts(frmMain->grdSisan, frmMain->clm3Zankin),
             QStringList({QStringLiteral("10,000").rightJustified(16), QStringLiteral("520,000").rightJustified(16)}));
    // The total is 10,000 plus 520,000.
    QCOMPARE(frmMain->lblSisanGoikei->text(), QStringLiteral("530,000"));
    QCOMPARE(Names(), QStringList({"給与", "給与/基本給", "給与/賞与", "住居", "住居/家賃"}));
}

void TestHimokuOps::deleteSubItem_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("entriesLeft");
    // An empty list means the stored balances must still be 0 and 0, as seeded.
    QTest::addColumn<QStringList>("balances"); // empty: not recomputed
    // The first question names the whole stored sub-item name; the second is asked only when the
    // deletion would empty the category.
    const QString first = QStringLiteral("この内訳 %1 を削除すると、この項目で登録されたデータも削除されます。\n\rこの内訳を削除しますか？");
    const QString second = QStringLiteral("この内訳の削除で費目：住居 には内訳がなくなります。\n\rこの費目も削除しますがよろしいですか？");
    const QStringList all = {"101", "102", "103", "104", "105", "106"};
    // Deleting 賞与 removes entry 106 (300,000 bank income): cash is 10,000 minus 1,000 and 500,
    // giving 8,500; the bank is 50,000 minus 2,000 and 30,000 plus 200,000, giving 218,000; 給与
    // drops from 2 to 1.
    QTest::newRow("one of two, Yes") << "delete a sub-item" << QList<int>{mrYes} << QStringList({first.arg("給与/賞与")})
                                     << "DELETE FROM Himoku WHERE Id = 9; UPDATE Himoku SET Ucount = 1 WHERE Id = 7;"
                                     << QStringList({"101", "102", "103", "104", "105"}) << QStringList({"8500", "218000"});
    QTest::newRow("one of two, No") << "delete a sub-item" << QList<int>{mrNo} << QStringList({first.arg("給与/賞与")}) << ""
                                    << all << QStringList();
    // No to the first question stops before the second is asked.
    QTest::newRow("the last one, No to the first") << "delete the last sub-item" << QList<int>{mrNo}
                                                   << QStringList({first.arg("住居/家賃")}) << "" << all << QStringList();
    // Yes to the first question and No to the second still write nothing: the sub-item is not
    // deleted on its own.
    QTest::newRow("the last one, No to the second") << "delete the last sub-item" << QList<int>{mrYes, mrNo}
                                                    << QStringList({first.arg("住居/家賃"), second}) << "" << all << QStringList();
    // Deleting both 住居 and 家賃 removes entry 104: cash is 8,500; the bank is 50,000 minus 2,000
    // plus 500,000, giving 548,000.
    QTest::newRow("the last one, Yes to both") << "delete the last sub-item" << QList<int>{mrYes, mrYes}
                                               << QStringList({first.arg("住居/家賃"), second}) << "DELETE FROM Himoku WHERE Id IN (5, 6);"
                                               << QStringList({"101", "102", "103", "105", "106"}) << QStringList({"8500", "548000"});
}

void TestHimokuOps::deleteSubItem()
{
    QFETCH(QString, operation);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, expected);
    QFETCH(QStringList, entriesLeft);
    QFETCH(QStringList, balances);
    // The answers are consumed in order, one for each question asked.
    Script().answers = answers;
    Open([&] { SetUpAndExecute(operation); });
    QCOMPARE(Script().questions, questions);
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Tree(), TreeAfter(expected));
    QStringList left;
    // Only the Ids of the remaining entries are compared, in Id order.
    for (const QStringList& row : Rows(DefaultDb(), QStringLiteral("SELECT Id FROM Items ORDER BY Id"))) left.append(row[0]);
    QCOMPARE(left, entriesLeft);
    QStringList stored;
    for (const QStringList& row : Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan ORDER BY Id"))) stored.append(row[0]);
    // An empty balances list stands for the seeded zeros that nothing recomputed.
    QCOMPARE(stored, balances.isEmpty() ? QStringList({"0", "0"}) : balances);
}

void TestHimokuOps::deleteOfAnUnsplittableSubItem()
{
    // The only sub-item of 雑費, stored under a name with two slashes that does not begin
    // with its category's name, with one entry.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (10, 1, '雑費', 10, 1), (11, 1, '雑/a/b', 10, 0);"
                                       "INSERT INTO Items VALUES (107, '2019-08-01', 2019, 8, 1, 1, 1, 11, NULL, NULL, NULL, 700, '');"));
    // The row is chosen by its stored name, which is how the grid lists it.
    Open([] {
        ChooseRow(QStringLiteral("雑/a/b"));
        Click(frmHimoku->btnHimokuKoumokuSakujyo);
        // The message appears as soon as the delete is set up, before execute.
        QCOMPARE(Script().messages, QStringList({kNotSplit}));
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    // Told once, when the delete was set up; the questions name the whole stored name and
    // the category as loaded.
    QCOMPARE(Script().messages, QStringList({kNotSplit}));
    QCOMPARE(Script().questions,
             QStringList({"この内訳 雑/a/b を削除すると、この項目で登録されたデータも削除されます。\n\rこの内訳を削除しますか？",
                          "この内訳の削除で費目：雑費 には内訳がなくなります。\n\rこの費目も削除しますがよろしいですか？"}));
    // The expected tree is kBook itself, so both 雑費 and 雑/a/b are gone.
    QCOMPARE(Tree(), TreeAfter(QString()));
    // Entry 107 is deleted along with the sub-item.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT COUNT(*) FROM Items WHERE Id = 107")), QList<QStringList>({{"0"}}));
    // Cash loses 1,000, 500 and 700 from 10,000, giving 8,500.
    QCOMPARE(Rows(DefaultDb(), QStringLiteral("SELECT Zankin FROM Sisan WHERE Id = 1")), QList<QStringList>({{"8500"}}));
}

void TestHimokuOps::executeActsOnTheCheckedRow_data()
{
    QTest::addColumn<QString>("operation");
    // The other row is chosen after set-up; execute must still act on the row recorded at set-up.
    QTest::addColumn<QString>("otherRow"); // chosen after the set-up, before execute
    QTest::addColumn<QString>("expected");
    // 住居 is chosen after set-up, yet the new sub-item still goes under 給与.
    QTest::newRow("add a sub-item") << "add a sub-item" << "住居"
                                    << "INSERT INTO Himoku VALUES (10, 2, '給与/手当', 7, 0); UPDATE Himoku SET Ucount = 3 WHERE Id = 7;";
    QTest::newRow("rename a category, a sub-item chosen")
        << "rename a category" << "給与/賞与" << "UPDATE Himoku SET Namae = REPLACE(Namae, '食費', '食料費') WHERE Id IN (1, 2, 3, 4);";
    QTest::newRow("rename a sub-item, a category chosen")
        << "rename a sub-item" << "住居" << "UPDATE Himoku SET Namae = '食費/外食費' WHERE Id = 2;";
    QTest::newRow("move, another sub-item chosen")
        << "move a sub-item" << "住居/家賃"
        << "UPDATE Himoku SET Namae = '住居/菓子', Hno = 5 WHERE Id = 4; UPDATE Himoku SET Ucount = 2 WHERE Id IN (1, 5);";
    QTest::newRow("delete a sub-item, a category chosen")
        << "delete a sub-item" << "食費" << "DELETE FROM Himoku WHERE Id = 9; UPDATE Himoku SET Ucount = 1 WHERE Id = 7;";
    QTest::newRow("delete a category, another chosen")
        << "delete a category" << "住居" << "DELETE FROM Himoku WHERE Id IN (1, 2, 3, 4);";
}

// Each expected result is the same as when no other row is chosen, which shows the later choice is
// ignored.
void TestHimokuOps::executeActsOnTheCheckedRow()
{
    QFETCH(QString, operation);
    QFETCH(QString, otherRow);
    QFETCH(QString, expected);
    Open([&] {
        SetUp(operation);
        ChooseRow(otherRow);
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Tree(), TreeAfter(expected));
}

void TestHimokuOps::operationSetUpAcrossClosingAndStarting()
{
    // The rename is set up and typed but not executed before the window is left.
    Open([] {
        ChooseRow(QStringLiteral("食費/外食"));
        Click(frmHimoku->btnMeisyoHensyuu);
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("外食費"));
    });
    Open([] {
        // On reopening no row is chosen, yet the title, both edits, the pending state and the
        // execute button still hold the earlier set-up.
        QCOMPARE(frmHimoku->grdHimoku->Row(), -1);
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QStringLiteral("名称の変更"));
        QCOMPARE(frmHimoku->edtHimokuMeisyou->text(), QStringLiteral("食費"));
        QCOMPARE(frmHimoku->edtUtiwakeMeisyou->text(), QStringLiteral("外食費"));
        QCOMPARE(HimokuKoumokuKanriShori, utiwakemeihensyuu);
        QVERIFY(frmHimoku->btnHimokuKoumokuGO->isEnabled());
        // A different row is chosen before execute; the rename still applies to Id 2 only.
        ChooseRow(QStringLiteral("給与/賞与"));
        Click(frmHimoku->btnHimokuKoumokuGO);
    });
    QCOMPARE(Script().messages, QStringList());
    QCOMPARE(Tree(), TreeAfter(QStringLiteral("UPDATE Himoku SET Namae = '食費/外食費' WHERE Id = 2;")));
}

void TestHimokuOps::checkedRowGoneWithAnotherFile()
{
    // In the other file Id 2 is a sub-item of another name.
    const QString other = AppDir() + QStringLiteral("/other.sql");
    // Id 2 exists in the other file under a different name, so finding a row by Id alone would
    // wrongly match it.
    MakeDatabase(other, QStringLiteral("INSERT INTO Himoku VALUES (1, 1, '日用品', 1, 1), (2, 1, '日用品/洗剤', 1, 0);"));
    // The other file's table is read before the attempt so that the final comparison proves it was
    // not written.
    const QList<QStringList> otherTree = Rows(other, QStringLiteral("SELECT * FROM Himoku ORDER BY Id"));
    const QList<QStringList> before = Tree();
    Open([] {
        ChooseRow(QStringLiteral("食費/外食"));
        Click(frmHimoku->btnMeisyoHensyuu);
        TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("外食費"));
    });
    // The scripted open-file answer makes the menu action open the other file with no dialog.
    Script().openFiles = {other};
    frmMain->mnu1OpenDB->trigger();
    QCOMPARE(Script().messages, QStringList());
    Open([] {
        ChooseRow(QStringLiteral("日用品/洗剤"));
        Click(frmHimoku->btnHimokuKoumokuGO);
        // Execute refuses with kRowGone and resets the pending state instead of renaming the other
        // file's row.
        QCOMPARE(Script().messages, QStringList({kRowGone}));
        QCOMPARE(HimokuKoumokuKanriShori, nasi);
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
    });
    QCOMPARE(Rows(other, QStringLiteral("SELECT * FROM Himoku ORDER BY Id")), otherTree);
    // The default book is also unchanged.
    QCOMPARE(Tree(), before);
}

void TestHimokuOps::unsplittableSubItems_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::newRow("rename of its category") << "btnMeisyoHensyuu" << "食費";
    // The move is set up on the unsplittable row itself.
    QTest::newRow("move") << "btnUtiwakenoIdou" << "外食/昼/夜";
}

void TestHimokuOps::unsplittableSubItems()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    // Three parts, and not beginning with its category's name: its own name cannot be told.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (10, 1, '外食/昼/夜', 1, 0); UPDATE Himoku SET Ucount = 4 WHERE Id = 1;"));
    QList<QStringList> before;
    Open([&] {
        // The rows are added after the program has loaded, so the snapshot taken next is the one
        // that must not change.
        RunSql(DefaultDb(), kAddedBehind);
        before = Tree();
        ChooseRow(row);
        Click(frmHimoku->findChild<QPushButton*>(button));
        // Renaming the category would rewrite the prefix of every sub-item, including the one that
        // cannot be split, so the whole rename is refused.
        if (button == QLatin1String("btnMeisyoHensyuu")) TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("食料費"));
        else ChooseDestination(QStringLiteral("住居"));
        Click(frmHimoku->btnHimokuKoumokuGO);
        // Told once; nothing asked, nothing written, not even the category's own name.
        QCOMPARE(Script().messages, QStringList({kNotSplit}));
        QCOMPARE(Script().questions, QStringList());
        QCOMPARE(HimokuKoumokuKanriShori, nasi);
        QCOMPARE(frmHimoku->grbHimokuKoumokuData->title(), QString());
    });
    // Not even the category row was renamed.
    QCOMPARE(Tree(), before);
}

void TestHimokuOps::subItemRenameOfAnUnsplittableName()
{
    // The window refuses to set this up; the data module refuses it as well.
    RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (10, 1, '外食/昼/夜', 1, 0); UPDATE Himoku SET Ucount = 4 WHERE Id = 1;"));
    // The dictionary is loaded first, because the data module checks the stored name it holds for
    // Id 10.
    QVERIFY(DM->ReadFromHimoku());
    const QList<QStringList> before = Tree();
    ThimokuFields hData;
    hData.Id = 10;
    hData.Namae = QStringLiteral("外食");
    hData.Hno = 1;
    // The data module is called directly with a new name and Hno 1, as the window would call it,
    // to show that the module refuses the rename on its own.
    DM->UtiwakeMeisyouHensyuu(hData);
    QCOMPARE(Script().messages, QStringList({kNotSplit}));
    QCOMPARE(Tree(), before);
}

void TestHimokuOps::failingStatementLeavesTheTablesAsTheyWere_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("label");
    // The trigger aborts the one statement it matches, so each row fails a different step of an
    // operation.
    const QString refuse = QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto row = [&](const char* name, const char* operation, const char* trigger, const char* label) {
        // The label is the prefix the program puts before the database error text; the message
        // checked is the label followed by refused.
        QTest::newRow(name) << QString::fromUtf8(operation) << QString::fromUtf8(trigger) + refuse << QString::fromUtf8(label);
    };
    // Adding a category inserts its own row with no Hno, inserts its first sub-item with an Hno,
    // and updates the category's Hno; each of the three steps is failed in turn.
    row("new category: its row", "add a category", "BEFORE INSERT ON Himoku WHEN new.Hno IS NULL", "himokuSink error");
    row("new category: its first sub-item", "add a category", "BEFORE INSERT ON Himoku WHEN new.Hno IS NOT NULL", "himokuSink error");
    row("new category: its own Hno", "add a category", "BEFORE UPDATE OF Hno ON Himoku", "himokuSink error");
    row("new sub-item: its row", "add a sub-item", "BEFORE INSERT ON Himoku", "UtiwakeSink error");
    row("new sub-item: the count", "add a sub-item", "BEFORE UPDATE OF Ucount ON Himoku", "UtiwakeSink error");
    row("category rename: its row", "rename a category", "BEFORE UPDATE OF Namae ON Himoku WHEN old.Ucount > 0", "費目名称変更 error");
    // Failing at the last of the four renamed rows shows that the three already renamed are
    // undone.
    row("category rename: its last sub-item", "rename a category", "BEFORE UPDATE OF Namae ON Himoku WHEN old.Id = 4", "費目名称変更 error");
    row("sub-item rename", "rename a sub-item", "BEFORE UPDATE OF Namae ON Himoku", "himokuSink error");
    row("move: the sub-item", "move a sub-item", "BEFORE UPDATE OF Hno ON Himoku", "utiwakeIdou error");
    // Failing either the destination's or the source's count update shows that the move is undone
    // as a whole.
    row("move: the destination's count", "move a sub-item", "BEFORE UPDATE OF Ucount ON Himoku WHEN new.Ucount > old.Ucount", "utiwakeIdou error");
    row("move: the source's count", "move a sub-item", "BEFORE UPDATE OF Ucount ON Himoku WHEN new.Ucount < old.Ucount", "utiwakeIdou error");
    row("move: the emptied source", "move the only sub-item", "BEFORE DELETE ON Himoku", "utiwakeIdou error");
    row("category delete: its row", "delete a category", "BEFORE DELETE ON Himoku WHEN old.Id = 1", "utiwakeSakujyo error");
    row("category delete: a sub-item", "delete a category", "BEFORE DELETE ON Himoku WHEN old.Id = 3", "utiwakeSakujyo error");
    // Failing the deletion of the entries of the last sub-item (Id 4) shows that the entries of
    // Ids 2 and 3 come back.
    row("category delete: the last entries", "delete a category", "BEFORE DELETE ON Items WHEN old.HimokuNo = 4", "utiwakeSakujyo error");
    row("sub-item delete: its row", "delete a sub-item", "BEFORE DELETE ON Himoku", "utiwakeSakujyo error");
    row("sub-item delete: its entries", "delete a sub-item", "BEFORE DELETE ON Items", "utiwakeSakujyo error");
    row("sub-item delete: the count", "delete a sub-item", "BEFORE UPDATE OF Ucount ON Himoku", "utiwakeSakujyo error");
    // Only the emptied category has a Ucount above 0 among the deleted rows, so this fails the
    // category's deletion after its sub-item has gone.
    row("sub-item delete: the emptied category", "delete the last sub-item", "BEFORE DELETE ON Himoku WHEN old.Ucount > 0",
        "utiwakeSakujyo error");
}

void TestHimokuOps::failingStatementLeavesTheTablesAsTheyWere()
{
    QFETCH(QString, operation);
    QFETCH(QString, trigger);
    QFETCH(QString, label);
    QList<QStringList> tree, entries;
    Open([&] {
        // The trigger and the extra rows are added after the program has loaded, so the grid can
        // show them only if it reloads.
        RunSql(DefaultDb(), kAddedBehind + QStringLiteral("CREATE TRIGGER Refuse ") + trigger);
        // The snapshot includes the extra rows, so the final comparison checks only what the
        // operation did.
        tree = Tree();
        entries = Entries();
        SetUpAndExecute(operation);
        // Exactly one message is expected: the operation's label with the trigger's text.
        QCOMPARE(Script().messages, QStringList({label + QStringLiteral("refused")}));
        // The tree was reloaded all the same: the rows added behind its back are listed.
        QVERIFY(RowOf(QStringLiteral("雑収入/その他")) >= 0);
        QVERIFY(!frmHimoku->grbHimokuKoumokuData->isEnabled());
    });
    // Every table equals the snapshot, so no part of the failed operation was kept.
    QCOMPARE(Tree(), tree);
    QCOMPARE(Entries(), entries);
}

void TestHimokuOps::reloadFailure_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("new category") << "add a category" << "費目追加後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("new sub-item") << "add a sub-item" << "内訳追加後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("category rename") << "rename a category" << "費目名称変更後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("sub-item rename") << "rename a sub-item" << "内訳名称変更後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("move") << "move a sub-item" << "内訳名称変更後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("category delete") << "delete a category" << "費目削除後の費目項目を読み込めませんでした。処理を終了してください。";
    QTest::newRow("sub-item delete") << "delete a sub-item" << "内訳削除後の費目項目を読み込めませんでした。処理を終了してください。";
}

void TestHimokuOps::reloadFailure()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    Open([&] {
        // A category row without a whole number in Hno stops the next load.
        RunSql(DefaultDb(), QStringLiteral("INSERT INTO Himoku VALUES (99, 1, '壊れた費目', 'x', 1);"));
        SetUpAndExecute(operation);
        // Two messages are expected: one from the failed load, then one naming the operation whose
        // reload failed.
        QCOMPARE(Script().messages.size(), 2);
        // Only the end of the first message is compared, because its beginning carries the
        // database's own error text.
        QVERIFY2(Script().messages[0].endsWith(QStringLiteral("処理を中止してください12")), qPrintable(Script().messages[0]));
        // Moving a sub-item reports with the same message as renaming one.
        QCOMPARE(Script().messages[1], message);
    });
}

void TestHimokuOps::entryPanelComboFollowsEveryChange()
{
    // An account row is clicked first so that the entry panel's category combo is filled.
    ClickRow(frmMain->grdSisan, 0);
    // The combo index is found through the Id list, since the combo holds names and the list holds
    // Ids at the same positions.
    frmMain->cmbHimoku->setCurrentIndex(SisyutuUtiwakeIdList.IndexOf(QStringLiteral("4")));
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("食費/菓子"));
    auto verifyMapping = [] {
        // The combo and the Id list must have the same length, and each entry must show the
        // dictionary name of the Id at the same position.
        QCOMPARE(frmMain->cmbHimoku->count(), SisyutuUtiwakeIdList.Count());
        for (int i = 0; i < frmMain->cmbHimoku->count(); ++i)
            QCOMPARE(frmMain->cmbHimoku->itemText(i), HimokuDict.Items(SisyutuUtiwakeIdList[i]).namae);
        // The chosen sub-item stays chosen under its new name or place.
        QCOMPARE(SisyutuUtiwakeIdList[frmMain->cmbHimoku->currentIndex()], QStringLiteral("4"));
    };
    // The four operations run in turn on the same book: a sub-item added to 給与, 外食 renamed, 菓子
    // moved to 住居, and 食費 deleted; 菓子 survives the deletion because it has already moved.
    for (const char* operation : {"add a sub-item", "rename a sub-item", "move a sub-item", "delete a category"}) {
        Open([&] { SetUpAndExecute(QString::fromUtf8(operation)); });
        verifyMapping();
    }
    // Id 4 is still chosen and now shows its new place.
    QCOMPARE(frmMain->cmbHimoku->currentText(), QStringLiteral("住居/菓子"));
    QCOMPARE(Script().messages, QStringList());
}

DP_TEST_MAIN(TestHimokuOps)
#include "tst_himokuops.moc"
