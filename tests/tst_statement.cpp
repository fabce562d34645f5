// The statement of an account: its window, the menu command that shows it, the year
// choice and the CSV file of the entry grid's rows.
#include "tests/support/recordingcanvas.h"
#include "tests/support/testsupport.h"

#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "reports/unitSisanReport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using namespace testsupport;

namespace {
// Three accounts, the last without entries and with a name that needs quotes in CSV; an
// income sub-item and two expense sub-items, one with a comma in its name.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 0), (2, '銀行', 0, 0),"
    " (3, 'カード,\"家族\"', 0, 0);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES (1, 2, '給与', 1, 1), (2, 2, '給与/基本給', 1, 0),"
    " (10, 1, '食費', 10, 2), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/弁当,おにぎり', 10, 0);");

// One entry of account sisan; kinds 1 and 3 spend, 2 and 4 receive.
QString Entry(const QString& hizuke, int sisan, int kind, int himoku, qint64 amount, int idouSisan = 0)
{
    // Kinds 2 and 4 put the amount in Nyuukin and leave Syukkin NULL; kinds 1 and 3 do the
    // reverse.
    const bool in = kind == 2 || kind == 4;
    // The date is split into year, month and day, and toInt drops leading zeros, so "2019-03-10"
    // stores Tuki 3 and Hi 10.
    const QStringList ymd = hizuke.split(QLatin1Char('-'));
    // The first arg fills %1 to %4 and each later arg fills the lowest marker left, so %10 is
    // filled last; a himoku or idouSisan of 0 is stored as NULL.
    return QStringLiteral("INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo, Nyuukin,"
                          " Syukkin, Bikou) VALUES('%1', %2, %3, %4, %5, %6, %7, %8, %9, %10, 'メモ');")
        .arg(hizuke, ymd[0], QString::number(ymd[1].toInt()), QString::number(ymd[2].toInt()))
        .arg(sisan)
        .arg(kind)
        .arg(himoku > 0 ? QString::number(himoku) : QStringLiteral("NULL"))
        .arg(idouSisan > 0 ? QString::number(idouSisan) : QStringLiteral("NULL"))
        .arg(in ? QString::number(amount) : QStringLiteral("NULL"))
        .arg(in ? QStringLiteral("NULL") : QString::number(amount));
}

// The cash account over three years, with a transfer to the bank; written out of date order.
const QString kEntries = Entry(QStringLiteral("2020-01-05"), 1, 1, 11, 1234567) +
                         Entry(QStringLiteral("2019-01-25"), 1, 2, 2, 250000) +
                         Entry(QStringLiteral("2018-12-30"), 1, 1, 11, 1500) +
                         Entry(QStringLiteral("2019-02-01"), 1, 1, 12, 800) +
                         Entry(QStringLiteral("2019-03-10"), 1, 3, 0, 100000, 2) +
                         Entry(QStringLiteral("2019-03-10"), 2, 4, 0, 100000, 1);

// The second line of every statement CSV.
const QString kHeader = QStringLiteral("日付,費目／項目,収入,支出,残金");

TfrmSisanReport* F() { return frmSisanReport; }

// The lines of a text file that ends each line with LF.
QStringList Lines(const QByteArray& bytes)
{
    // Splitting on LF leaves an empty last element when the file ends with LF; that element is
    // dropped. A quoted field that contains LF is split here too.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString CsvPath() { return AppDir() + QStringLiteral("/statement.csv"); }

// Opens the statement from the menu and runs body while it is up.
void WithStatement(const std::function<void()>& body) { WhileModal(frmMain->mnu4SisanReport, F(), body); }

// The statement of the account in that row of the account grid for the year (none chosen
// when empty), written as CSV; the file's lines.
QStringList CsvOf(int accountRow, const QString& year, QByteArray* bytes = nullptr,
                  const std::function<void()>& before = [] {})
{
    // The old file is removed, so that a write that does not happen cannot pass for one.
    QFile::remove(CsvPath());
    // The statement command needs an account chosen in the account grid, as
    // menuCommandWithoutAnAccount shows.
    ClickRow(frmMain->grdSisan, accountRow);
    WithStatement([&] {
        // With an empty year no year is chosen, and the buttons then do nothing.
        if (!year.isEmpty()) ChooseItem(F()->cmbSisanNendo, year);
        // before runs after the year is chosen and before the save answer is queued and the button
        // clicked.
        before();
        // The save dialog takes this queued answer, so it must be queued before the click.
        Script().saveFiles << CsvPath();
        Click(F()->btnMeisaiCSV);
    });
    const QByteArray data = ReadAll(CsvPath());
    if (bytes) *bytes = data;
    return Lines(data);
}

QString MadeOn() { return MadeOnText(QDate::currentDate()); }
} // namespace

// Every test builds the book, starts the program and works the statement window through the main
// window's menu command.
class TestStatement : public QObject {
    Q_OBJECT

private slots:
    void init() { Script().Reset(); }
    void cleanup()
    {
        PrintToPrinter();
        StopProgram();
    }

    void windowAsLaidOut_data();
    void windowAsLaidOut();
    void stateAfterCreation();
    void menuCommand_data();
    void menuCommand();
    void menuCommandWithoutAnAccount();
    void yearChoice();

    void csvFile_data();
    void csvFile();
    void csvQuotesOnlyFieldsThatNeedIt();
    void csvNamesAreNeverFormulas();
    void csvWrittenTwiceIsMadeAnew();
    void csvOfMovedColumns();
    void csvTakesTheGridAsItStands();
    void csvNotWritten_data();
    void csvNotWritten();

    void nothingWithoutAChosenYear();
    void yearOfAnEarlierShowingIsNotUsed();
};

// ---- Window and menu -----------------------------------------------------------------

void TestStatement::windowAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("text");
    // Positions are in pixels, relative to the window.
    QTest::newRow("Label1") << "Label1" << QPoint(56, 72) << "作成する年度";
    QTest::newRow("cmbSisanNendo") << "cmbSisanNendo" << QPoint(160, 72) << QString();
    QTest::newRow("btnMeisaiPrint") << "btnMeisaiPrint" << QPoint(72, 128) << "印刷";
    QTest::newRow("btnMeisaiCSV") << "btnMeisaiCSV" << QPoint(176, 128) << "CSV書き出し";
    QTest::newRow("lblSisanNamae") << "lblSisanNamae" << QPoint(64, 8) << QString();
}

void TestStatement::windowAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QPoint, pos);
    QFETCH(QString, text);
    MakeDatabase(DefaultDb(), kBook);
    StartProgram();
    QCOMPARE(F()->windowTitle(), QStringLiteral("資産の収支明細"));
    // The checks below need every widget's right edge to lie inside this 380-pixel width.
    QCOMPARE(F()->size(), QSize(380, 202));
    auto* widget = F()->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), pos);
    QVERIFY(widget->isEnabled());
    QVERIFY(widget->geometry().right() < F()->width());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        // Every label, the empty ones included, is measured against the caption "作成する年度".
        QVERIFY(label->fontMetrics().horizontalAdvance(QStringLiteral("作成する年度")) <= label->width());
        // The font's height may exceed the label's height by at most one pixel.
        QVERIFY(label->fontMetrics().height() <= label->height() + 1);
    }
    // A button's size hint may be up to 4 pixels wider than the button.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        // The caption is drawn whole.
        QVERIFY(button->sizeHint().width() <= button->width() + 4);
    }
}

void TestStatement::stateAfterCreation()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QCOMPARE(F()->lblSisanNamae->text(), QString());
    // Before the first showing, the ID label holds "-1" and is hidden and disabled.
    QCOMPARE(F()->lblSisanID->text(), QStringLiteral("-1"));
    QVERIFY(!F()->lblSisanID->isVisibleTo(F()));
    QVERIFY(!F()->lblSisanID->isEnabled());
    QCOMPARE(F()->cmbSisanNendo->currentIndex(), -1);
    // SisanNendo is shared state, and it is -1 while no year is chosen.
    QCOMPARE(SisanNendo, -1);
    // The save dialog has no title, default extension or filter of its own.
    QCOMPARE(F()->SisanCsvSVdlg->Title, QString());
    QCOMPARE(F()->SisanCsvSVdlg->DefaultExt, QString());
    QCOMPARE(F()->SisanCsvSVdlg->Filter, QString());
    QVERIFY(F()->SisanPRdlg);
    QVERIFY(!F()->isVisible());
    QCOMPARE(Script().messages, QStringList());
}

void TestStatement::menuCommand_data()
{
    QTest::addColumn<int>("accountRow");
    // The columns are moved, so that the command must find the name and the Id by column and not
    // by position.
    QTest::addColumn<bool>("moveColumns"); // the account grid's columns dragged elsewhere first
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("years");
    // The list starts with "すべての年度", then each year with entries in ascending order; the bank has
    // only its 2019 transfer.
    QTest::newRow("account of several years") << 0 << false << "現金" << "1"
                                              << QStringList({"すべての年度", "2018", "2019", "2020"});
    QTest::newRow("account without entries") << 2 << false << "カード,\"家族\"" << "3" << QStringList({"すべての年度"});
    QTest::newRow("account grid's columns moved") << 1 << true << "銀行" << "2" << QStringList({"すべての年度", "2019"});
}

void TestStatement::menuCommand()
{
    QFETCH(int, accountRow);
    QFETCH(bool, moveColumns);
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QStringList, years);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    if (moveColumns) {
        QHeaderView* header = frmMain->grdSisan->horizontalHeader();
        // Two moves shuffle the visual order of the first columns.
        header->moveSection(0, 3);
        header->moveSection(0, 2);
    }
    ClickRow(frmMain->grdSisan, accountRow);
    WithStatement([&] {
        QVERIFY(F()->isModal());
        QCOMPARE(F()->lblSisanNamae->text(), name);
        QCOMPARE(F()->lblSisanID->text(), id);
        QCOMPARE(Items(F()->cmbSisanNendo), years);
        // The window is shown each time with no year chosen.
        QCOMPARE(F()->cmbSisanNendo->currentIndex(), -1);
    });
    // Closed, the window is only hidden: what it was given stays.
    QVERIFY(!F()->isVisible());
    QCOMPARE(F()->lblSisanNamae->text(), name);
    QCOMPARE(Script().messages, QStringList());
}

void TestStatement::menuCommandWithoutAnAccount()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    // The command runs with no account row clicked.
    frmMain->mnu4SisanReport->trigger();
    QCOMPARE(Script().messages, QStringList({QStringLiteral("資産を指定してからにしてください")}));
    QVERIFY(!F()->isVisible());
    QCOMPARE(F()->cmbSisanNendo->count(), 0);
    QCOMPARE(F()->lblSisanNamae->text(), QString());
}

void TestStatement::yearChoice()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    ClickRow(frmMain->grdSisan, 0);
    WithStatement([&] {
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("2019"));
        // SisanNendo follows the combo box: the year number, 0 for all years, -1 when nothing is
        // chosen.
        QCOMPARE(SisanNendo, 2019);
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("すべての年度"));
        QCOMPARE(SisanNendo, 0);
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("2020"));
        QCOMPARE(SisanNendo, 2020);
        F()->cmbSisanNendo->setCurrentIndex(-1);
        QCOMPARE(SisanNendo, -1);
    });
    QCOMPARE(Script().messages, QStringList());
}

// ---- CSV -----------------------------------------------------------------------------

void TestStatement::csvFile_data()
{
    QTest::addColumn<int>("accountRow");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("title"); // without the date of writing
    QTest::addColumn<QStringList>("rows");
    // The cash account starts at 10000: 10000 - 1500 = 8500 at the end of 2018.
    const QString y2018 = QStringLiteral("2018-12-30,食費/外食,,1500,8500");
    // 8500 + 250000 = 258500, - 800 = 257700, then the transfer of 100000 leaves 157700; the name
    // with a comma is quoted.
    const QString y2019[] = {QStringLiteral("2019-01-25,給与/基本給,250000,,258500"),
                             QStringLiteral("2019-02-01,\"食費/弁当,おにぎり\",,800,257700"),
                             QStringLiteral("2019-03-10,銀行　へ出金,,100000,157700")};
    // 157700 - 1234567 = -1076867.
    const QString y2020 = QStringLiteral("2020-01-05,食費/外食,,1234567,-1076867");
    // Within a year, rows come in date order although kEntries is not; the title ends with a comma
    // before the date of writing.
    QTest::newRow("all years, in date order") << 0 << "すべての年度" << "現金,すべての年度,資産明細,"
                                              << QStringList({y2018, y2019[0], y2019[1], y2019[2], y2020});
    QTest::newRow("one year of several, balances over all years")
        << 0 << "2019" << "現金,2019年度,資産明細," << QStringList({y2019[0], y2019[1], y2019[2]});
    QTest::newRow("the last year, a negative balance") << 0 << "2020" << "現金,2020年度,資産明細," << QStringList({y2020});
    // The receiving side names the paying account with an ASCII space and "から入金", while the paying
    // side uses a full-width space and "へ出金".
    QTest::newRow("the receiving side of a transfer")
        << 1 << "2019" << "銀行,2019年度,資産明細," << QStringList({"2019-03-10,現金 から入金,100000,,100000"});
    // The account name is quoted, and its own quotes are doubled.
    QTest::newRow("account without entries") << 2 << "すべての年度" << "\"カード,\"\"家族\"\"\",すべての年度,資産明細,"
                                             << QStringList();
}

void TestStatement::csvFile()
{
    QFETCH(int, accountRow);
    QFETCH(QString, year);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    QByteArray bytes;
    const QStringList lines = CsvOf(accountRow, year, &bytes);
    QCOMPARE(lines, QStringList({title + MadeOn(), kHeader}) + rows);
    // The file starts with a UTF-8 byte order mark and uses LF only, with a final LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\n"));
    QVERIFY(!bytes.contains('\r'));
    // The save dialog was shown once, with no title of its own.
    QCOMPARE(Script().saveTitles, QStringList({QString()}));
    QCOMPARE(Script().messages, QStringList());
}

void TestStatement::csvQuotesOnlyFieldsThatNeedIt()
{
    MakeDatabase(DefaultDb(), kBook + kEntries +
                                  QStringLiteral("INSERT INTO Himoku VALUES (13, 1, '食費/\"特売\"品', 10, 0),"
                                                 " (14, 1, '食費/改行\n入り', 10, 0);") +
                                  Entry(QStringLiteral("2021-05-01"), 1, 1, 13, 300) +
                                  Entry(QStringLiteral("2021-05-02"), 1, 1, 14, 200));
    StartProgram();
    QByteArray bytes;
    CsvOf(0, QStringLiteral("2021"), &bytes);
    const QString text = QString::fromUtf8(bytes);
    // A field with a quote is wrapped in quotes and its quotes are doubled; balances go on from
    // -1076867: -300 gives -1077167, and -200 gives -1077367.
    QVERIFY(text.contains(QStringLiteral("\n2021-05-01,\"食費/\"\"特売\"\"品\",,300,-1077167\n")));
    // A field with a line break is quoted and keeps the raw LF.
    QVERIFY(text.contains(QStringLiteral("\n2021-05-02,\"食費/改行\n入り\",,200,-1077367\n")));
    // Read back, every line of the rows has its five fields.
    const QStringList lines = Lines(bytes);
    // lines[2] is the first row, since the title and the header come before it.
    QCOMPARE(CsvFields(lines[2]), QStringList({"2021-05-01", "食費/\"特売\"品", "", "300", "-1077167"}));
    // The title has 4 fields: account, year, kind, and the date after the trailing comma.
    QCOMPARE(CsvFields(lines[0]).size(), 4);
    QCOMPARE(CsvFields(lines[1]).size(), 5);
}

void TestStatement::csvNamesAreNeverFormulas()
{
    MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES"
                                             " (1, '=1+1', 0, 0), (2, '@銀行', 0, 0);"
                                             "INSERT INTO Himoku VALUES (10, 1, '-食費', 10, 1), (11, 1, '-食費/外食', 10, 0);") +
                                  Entry(QStringLiteral("2019-01-01"), 1, 1, 11, 500) +
                                  Entry(QStringLiteral("2019-02-01"), 1, 3, 0, 100, 2));
    // The account starts at 0, so 500 spent gives -500 and the transfer of 100 gives -600.
    StartProgram();
    // The account's name and the descriptions are written as text; dates and amounts, the
    // negative balances included, stay as they are.
    QCOMPARE(CsvOf(0, QStringLiteral("2019")),
             QStringList({"'=1+1,2019年度,資産明細," + MadeOn(), kHeader, "2019-01-01,'-食費/外食,,500,-500",
                          "2019-02-01,'@銀行　へ出金,,100,-600"}));
}

void TestStatement::csvWrittenTwiceIsMadeAnew()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    // Title, header and five rows make 7 lines.
    QCOMPARE(CsvOf(0, QStringLiteral("すべての年度")).size(), 7);
    QByteArray bytes;
    // The second write replaces the first: 3 lines, with the byte order mark at the very start.
    const QStringList again = CsvOf(0, QStringLiteral("2020"), &bytes);
    QCOMPARE(again.size(), 3);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(CsvFields(again[0]).first(), QStringLiteral("現金"));
    QCOMPARE(again[2], QStringLiteral("2020-01-05,食費/外食,,1234567,-1076867"));
}

void TestStatement::csvOfMovedColumns()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    const QStringList plain = CsvOf(0, QStringLiteral("2019"));
    QCOMPARE(plain.size(), 5);
    // The user drags the amounts in front of the date and the hidden year column to the
    // front: every field still comes from its own column.
    const QStringList moved = CsvOf(0, QStringLiteral("2019"), nullptr, [] {
        // Index() gives the visual position, which the moves change; the values checked after them
        // follow from these four moves.
        QHeaderView* header = frmMain->grdItem->horizontalHeader();
        header->moveSection(4, 0);
        header->moveSection(3, 1);
        header->moveSection(7, 0);
        header->moveSection(5, 17);
        QCOMPARE(frmMain->clm02Syuunyuu->Index(), 2);
        QCOMPARE(frmMain->clm00Hizuke->Index(), 3);
        QCOMPARE(frmMain->clm102Nen->Index(), 0);
    });
    // The fields come from the columns, not from their places on screen.
    QCOMPARE(moved, plain);
}

void TestStatement::csvTakesTheGridAsItStands()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    const QStringList lines = CsvOf(0, QStringLiteral("2019"), nullptr, [] {
        // Cells typed over in the entry grid: an amount, and the year of two rows, one of
        // them to a text that is no whole number.
        StringGrid* g = frmMain->grdItem;
        auto type = [g](const GridColumn* column, int row, const QString& text) {
            // The text is written through the model at the column's logical index, as an edit
            // would be, whatever the visual order.
            g->model()->setData(g->model()->index(row, column->logicalIndex()), text);
        };
        // Spaces and the comma are dropped, so " 12,3 " is written as 123.
        type(frmMain->clm02Syuunyuu, 1, QStringLiteral(" 12,3 "));
        // Row 0 (2018-12-30) now claims 2019, and row 2 (2019-02-01) claims "2019年", which is not
        // a whole number.
        type(frmMain->clm102Nen, 0, QStringLiteral("2019"));
        type(frmMain->clm102Nen, 2, QStringLiteral("2019年"));
    });
    // Rows are chosen by the grid's year column: row 0 is written and row 2 is dropped; balances
    // are taken from the grid, so 258500 stays although the amount became 123.
    QCOMPARE(lines.mid(2), QStringList({"2018-12-30,食費/外食,,1500,8500", "2019-01-25,給与/基本給,123,,258500",
                                        "2019-03-10,銀行　へ出金,,100000,157700"}));
}

void TestStatement::csvNotWritten_data()
{
    // An empty path queues an empty answer, which the dialog takes as a cancel.
    QTest::addColumn<QString>("path"); // the save dialog's answer; "" cancels
    QTest::addColumn<bool>("reported");
    QTest::newRow("save dialog cancelled") << QString() << false;
    QTest::newRow("folder that does not exist") << "/no/such/folder/statement.csv" << true;
}

void TestStatement::csvNotWritten()
{
    QFETCH(QString, path);
    QFETCH(bool, reported);
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    // The missing folder lies under AppDir().
    const QString file = path.isEmpty() ? QString() : AppDir() + path;
    // The file list is taken before and after, which proves that no file, partial or whole, was
    // written.
    const QStringList before = QDir(AppDir()).entryList(QDir::Files);
    ClickRow(frmMain->grdSisan, 0);
    WithStatement([&] {
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("2019"));
        Script().saveFiles << file;
        Click(F()->btnMeisaiCSV);
        QCOMPARE(Script().saveTitles.size(), 1);
        // A cancel is not reported; a failed write is reported once, and the message names the
        // path.
        QCOMPARE(Script().messages.size(), reported ? 1 : 0);
        if (reported) QVERIFY(Script().messages.first().contains(file));
        // The window goes on.
        QVERIFY(F()->isVisible());
        QVERIFY(F()->btnMeisaiCSV->isEnabled());
    });
    QCOMPARE(QDir(AppDir()).entryList(QDir::Files), before);
}

// ---- The year the buttons act on -------------------------------------------------------

void TestStatement::nothingWithoutAChosenYear()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    // Calls recorded on the canvas prove whether anything was printed.
    CanvasRecording& r = RecordPrints();
    const QStringList before = QDir(AppDir()).entryList(QDir::Files);
    ClickRow(frmMain->grdSisan, 0);
    WithStatement([&] {
        // With no year chosen, both clicks do nothing: no save dialog, no print dialog, no
        // drawing, no file and no message.
        Click(F()->btnMeisaiCSV);
        Click(F()->btnMeisaiPrint);
    });
    QCOMPARE(Script().saveTitles, QStringList());
    QCOMPARE(Script().printDialogs, 0);
    QCOMPARE(r.calls.size(), 0);
    QCOMPARE(QDir(AppDir()).entryList(QDir::Files), before);
    QCOMPARE(Script().messages, QStringList());
}

void TestStatement::yearOfAnEarlierShowingIsNotUsed()
{
    MakeDatabase(DefaultDb(), kBook + kEntries);
    StartProgram();
    CanvasRecording& r = RecordPrints();
    ClickRow(frmMain->grdSisan, 0);
    // The year is chosen and the window closed, so the next showing could find 2019 left over.
    WithStatement([&] { ChooseItem(F()->cmbSisanNendo, QStringLiteral("2019")); });

    // Shown again for the account without entries: its list has no year chosen, and the
    // 2019 of the last showing is not taken for one.
    ClickRow(frmMain->grdSisan, 2);
    // The file is removed, so the lines read at the end come from the write made in this showing.
    QFile::remove(CsvPath());
    WithStatement([&] {
        QCOMPARE(F()->cmbSisanNendo->currentIndex(), -1);
        Script().saveFiles << CsvPath();
        // The print dialog's answer is queued here but is used only after a year is chosen.
        Script().printAnswers << true;
        Click(F()->btnMeisaiCSV);
        Click(F()->btnMeisaiPrint);
        // Before a year is chosen, the queued answers are left untouched.
        QCOMPARE(Script().saveTitles.size(), 0);
        QCOMPARE(Script().printDialogs, 0);
        QCOMPARE(r.calls.size(), 0);

        // Once a year is chosen, the buttons act on it.
        ChooseItem(F()->cmbSisanNendo, QStringLiteral("すべての年度"));
        Click(F()->btnMeisaiCSV);
        Click(F()->btnMeisaiPrint);
    });
    // The account has no entries, so the file holds only the title and the header.
    QCOMPARE(Lines(ReadAll(CsvPath())),
             QStringList({QStringLiteral("\"カード,\"\"家族\"\"\",すべての年度,資産明細,") + MadeOn(), kHeader}));
    QCOMPARE(r.Pages(), 1);
    // The printed page names the account and the year choice, followed by a full-width space and
    // "レポート".
    QVERIFY(r.TextStrings(1).contains(QStringLiteral("カード,\"家族\"    すべての年度　レポート")));
    QCOMPARE(Script().messages, QStringList());
}

DP_TEST_MAIN(TestStatement)
#include "tst_statement.moc"
