// Writes while another program holds the file. A program in the middle of a write is waited
// for, whatever the write reads first. Held longer than the wait, or for reading at the
// commit: one message for the one action, nothing reloaded, every window showing what it
// showed; a commit that fails is told under its operation's label.
#include "tests/support/categorywindow.h"
#include "tests/support/testsupport.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace testsupport;
using namespace categorywindow;

namespace {
// Stored balances as the entries make them: cash 10,000 − 2,500 − 1,000, bank 50,000 + 1,000.
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 6500), (2, '銀行', 50000, 51000);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (10, 1, '食費', 10, 2), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/その他', 10, 0),"
    " (15, 1, '住居', 15, 1), (16, 1, '住居/家賃', 15, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);"
    "INSERT INTO Items VALUES (301, '2019-07-01', 2019, 7, 1, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食'),"
    " (302, '2019-07-10', 2019, 7, 10, 1, 3, NULL, 2, 303, NULL, 1000, '預け入れ'),"
    " (303, '2019-07-10', 2019, 7, 10, 2, 4, NULL, 1, 302, 1000, NULL, '預け入れ');");

enum Window { kMain, kAccounts, kCategories };

// Every write the user can make, the window it is made in, and the label its failure is
// told under.
const struct Write {
    const char* operation;
    Window window;
    const char* label;
} kWrites[] = {
    {"new expense", kMain, "itemSink error"},
    {"edit entry", kMain, "itemSink error idou3"},
    {"delete entry", kMain, "itemSakujyo error"},
    {"new transfer", kMain, "itemSink error"},
    {"delete transfer", kMain, "itemSakujyo error"},
    {"exit", kMain, "SisanTableUpdateAllWhenFrmMainClosed error"},
    {"new account", kAccounts, "SisanSink error"},
    {"edit account", kAccounts, "SisanHensyuu error"},
    {"delete account", kAccounts, "DELETE FROM Items WHERE (SisanNo OR IdouSisanNo) error"},
    {"new category", kCategories, "himokuSink error"},
    {"new sub-item", kCategories, "UtiwakeSink error"},
    {"rename category", kCategories, "費目名称変更 error"},
    {"rename sub-item", kCategories, "himokuSink error"},
    {"move sub-item", kCategories, "utiwakeIdou error"},
    {"delete category", kCategories, "utiwakeSakujyo error"},
    {"delete sub-item", kCategories, "utiwakeSakujyo error"},
};

const Write& WriteOf(const QString& operation)
{
    for (const Write& w : kWrites)
        if (operation == QLatin1String(w.operation)) return w;
    qFatal("no write %s", qPrintable(operation));
}

// Everything the windows show that a reload would change, as one list of texts.
QStringList Shown()
{
    QStringList shown;
    for (const StringGrid* grid : {frmMain->grdSisan, frmMain->grdItem, frmSisan->grdSisanKanri, frmHimoku->grdHimoku}) {
        shown.append(QString::number(grid->RowCount()));
        for (int c = 0; c < grid->ColumnCount(); ++c) shown += ColumnTexts(grid, grid->Columns(c));
    }
    shown << frmMain->lblSisanGoikei->text() << frmMain->lblSisanNamae->text() << Items(frmMain->cmbHimoku);
    return shown;
}

QList<QStringList> Everything()
{
    QList<QStringList> rows = Rows(DefaultDb(), QStringLiteral("SELECT * FROM Sisan ORDER BY Id"));
    rows += Tree();
    rows += Entries();
    return rows;
}

void AccountWindow(const std::function<void()>& steps)
{
    WhileModal(frmMain->mnu1SisanKanri, frmSisan, [&] {
        Click(frmSisan->btnSisanKanriStart);
        steps();
    });
}

void ClickEntry(const QString& id)
{
    const int row = EntryRow(id);
    QVERIFY2(row >= 0, qPrintable(id));
    ClickRow(frmMain->grdItem, row);
}

// What the file held and the windows showed just before a write.
struct Before {
    QList<QStringList> stored;
    QStringList shown;
};

// Sets the write up in its window as the user does, then has hold carry it out: hold runs
// the click on the write's button (or the close of the main window) given to it.
Before Perform(const QString& operation, const std::function<void(const std::function<void()>& act)>& hold)
{
    Before before;
    const auto press = [&](const std::function<void()>& act) {
        before = {Everything(), Shown()};
        hold(act);
    };
    const Window window = WriteOf(operation).window;
    if (operation == QLatin1String("exit")) {
        // Another program stored a balance the entries do not make: the exit stores the one
        // counted from them.
        RunSql(DefaultDb(), QStringLiteral("UPDATE Sisan SET Zankin = 0 WHERE Id = 1"));
        press([] { frmMain->close(); });
    } else if (window == kMain) {
        if (operation.startsWith(QLatin1String("new"))) {
            Click(frmMain->rgbSinki);
            const bool transfer = operation.endsWith(QLatin1String("transfer"));
            Click(transfer ? frmMain->rgbIdou : frmMain->rgbSisyutu);
            ChooseItem(frmMain->cmbHimoku, transfer ? QStringLiteral("銀行") : QStringLiteral("食費/その他"));
            TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
        } else {
            ClickEntry(operation.endsWith(QLatin1String("transfer")) ? QStringLiteral("302") : QStringLiteral("301"));
            if (operation.startsWith(QLatin1String("edit"))) {
                Click(frmMain->rgbHenshuu);
                TypeInto(frmMain->edtKingaku, QStringLiteral("800"));
            } else {
                Click(frmMain->rgbSakujyo);
            }
        }
        press([] { Click(frmMain->btnTouroku); });
    } else if (window == kAccounts) {
        AccountWindow([&] {
            if (operation == QLatin1String("new account")) {
                Click(frmSisan->btnSinki);
                TypeInto(frmSisan->edtNamae, QStringLiteral("財布"));
            } else {
                ClickRow(frmSisan->grdSisanKanri, 0);
                Click(operation == QLatin1String("edit account") ? frmSisan->btnHensyu : frmSisan->btnSakuhyo);
            }
            TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("500"));
            press([] { Click(frmSisan->btnSisanKanriGo); });
        });
    } else {
        Open([&] {
            if (operation == QLatin1String("new category")) {
                Click(frmHimoku->btnHimokuTuika);
                Click(frmHimoku->rgbSyubetuSisyu);
                TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("交通費"));
            } else if (operation == QLatin1String("new sub-item")) {
                ChooseRow(QStringLiteral("食費"));
                Click(frmHimoku->btnUtiwakeTuika);
                TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("菓子"));
            } else if (operation == QLatin1String("rename category")) {
                ChooseRow(QStringLiteral("食費"));
                Click(frmHimoku->btnMeisyoHensyuu);
                TypeInto(frmHimoku->edtHimokuMeisyou, QStringLiteral("食料"));
            } else if (operation == QLatin1String("rename sub-item")) {
                ChooseRow(QStringLiteral("食費/外食"));
                Click(frmHimoku->btnMeisyoHensyuu);
                TypeInto(frmHimoku->edtUtiwakeMeisyou, QStringLiteral("外食費"));
            } else if (operation == QLatin1String("move sub-item")) {
                ChooseRow(QStringLiteral("食費/外食"));
                Click(frmHimoku->btnUtiwakenoIdou);
                ChooseDestination(QStringLiteral("住居"));
            } else {
                ChooseRow(operation == QLatin1String("delete category") ? QStringLiteral("食費") : QStringLiteral("食費/外食"));
                Click(frmHimoku->btnHimokuKoumokuSakujyo);
            }
            press([] { Click(frmHimoku->btnHimokuKoumokuGO); });
        });
    }
    return before;
}

// The write gave up: one message under its label, and the file and the windows as before.
void VerifyGaveUp(const QString& operation, const Before& before)
{
    QCOMPARE(Script().messages, QStringList({QString::fromUtf8(WriteOf(operation).label) + QStringLiteral("database is locked")}));
    QCOMPARE(Everything(), before.stored);
    QCOMPARE(Shown(), before.shown);
}
} // namespace

class TestBusyFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kBook);
        StartProgram();
        // Both windows loaded once, and the cash account's entries listed, as the user had
        // them before the file was taken.
        AccountWindow([] {});
        Open([] {});
        ClickRow(frmMain->grdSisan, 0);
        Script().answers = {mrYes, mrYes};
    }
    void cleanup() { StopProgram(); }

    void writeWaitsForAnotherProgramsWrite_data();
    void writeWaitsForAnotherProgramsWrite();
    void oneMessageAndNothingReloaded_data();
    void oneMessageAndNothingReloaded();
};

void TestBusyFile::writeWaitsForAnotherProgramsWrite_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("waitedFor"); // let go within the wait, or held beyond it
    for (const Write& w : kWrites) QTest::addRow("%s, within the wait", w.operation) << QString::fromUtf8(w.operation) << true;
    // Writes that read before they write, which SQLite would not let wait once they read.
    for (const char* operation : {"edit entry", "delete transfer", "edit account", "rename category"})
        QTest::addRow("%s, held beyond the wait", operation) << QString::fromUtf8(operation) << false;
}

// Another program is in the middle of a write as the user's write begins. Let go within the
// wait, the write waits for it and goes through, with no message and true balances.
// Held beyond the wait, the write gives up with one message and nothing changes.
void TestBusyFile::writeWaitsForAnotherProgramsWrite()
{
    QFETCH(QString, operation);
    QFETCH(bool, waitedFor);
    const Before before = Perform(operation, [&](const std::function<void()>& act) {
        if (waitedFor) {
            WriteLockFor other(DefaultDb(), Connection::kBusyWaitMs / 4);
            act();
        } else {
            FileLock other(DefaultDb(), "BEGIN IMMEDIATE");
            act();
        }
    });
    QVERIFY(!QGuiApplication::overrideCursor());
    if (!waitedFor) return VerifyGaveUp(operation, before);
    QCOMPARE(Script().messages, QStringList());
    QVERIFY(Everything() != before.stored);
    QCOMPARE(UntrueBalances(), QList<QStringList>());
}

void TestBusyFile::oneMessageAndNothingReloaded_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("lock");
    // Held: another program keeps readers and writers out. Read: another program reads in a
    // transaction; the write is done up to its commit, which cannot take the file.
    const QByteArray held = "BEGIN EXCLUSIVE";
    const QByteArray read = "BEGIN; SELECT COUNT(*) FROM Sisan;";
    for (const Write& w : kWrites) {
        // The entry panel's own tests hold the file for its writes and the exit.
        if (w.window == kMain) continue;
        QTest::addRow("%s, file held", w.operation) << QString::fromUtf8(w.operation) << held;
        QTest::addRow("%s, commit refused", w.operation) << QString::fromUtf8(w.operation) << read;
    }
}

void TestBusyFile::oneMessageAndNothingReloaded()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, lock);
    const Before before = Perform(operation, [&](const std::function<void()>& act) {
        FileLock other(DefaultDb(), lock.constData());
        act();
    });
    VerifyGaveUp(operation, before);
}

DP_TEST_MAIN(TestBusyFile)
#include "tst_busyfile.moc"
