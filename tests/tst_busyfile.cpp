// Account and category operations while another program holds the file: one message for the
// one action, nothing reloaded, every window showing what it showed; a commit that fails is
// told under its operation's label.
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

#include <memory>

using namespace testsupport;
using namespace categorywindow;

namespace {
const QString kBook = QStringLiteral(
    "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 10000, 7500), (2, '銀行', 50000, 50000);"
    "INSERT INTO Himoku(Id, SyubetuNo, Namae, Hno, Ucount) VALUES"
    " (10, 1, '食費', 10, 2), (11, 1, '食費/外食', 10, 0), (12, 1, '食費/その他', 10, 0),"
    " (15, 1, '住居', 15, 1), (16, 1, '住居/家賃', 15, 0),"
    " (20, 2, '給与', 20, 1), (21, 2, '給与/その他', 20, 0);"
    "INSERT INTO Items VALUES (301, '2019-07-01', 2019, 7, 1, 1, 1, 11, NULL, NULL, NULL, 2500, '昼食');");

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
} // namespace

class TestBusyFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), kBook);
        StartProgram();
        ClickRow(frmMain->grdSisan, 0);
        // Both windows loaded once, as the user had them before the file was taken.
        AccountWindow([] {});
        Open([] {});
    }
    void cleanup() { StopProgram(); }

    void oneMessageAndNothingReloaded_data();
    void oneMessageAndNothingReloaded();
};

void TestBusyFile::oneMessageAndNothingReloaded_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("label");
    // Held: another program keeps readers and writers out. Read: another program reads in a
    // transaction; the write is done up to its commit, which cannot take the file.
    const QByteArray held = "BEGIN EXCLUSIVE";
    const QByteArray read = "BEGIN; SELECT COUNT(*) FROM Sisan;";
    const struct {
        const char* operation;
        const char* label;
    } operations[] = {
        {"new account", "SisanSink error"},
        {"edit account", "SisanHensyuu error"},
        {"delete account", "DELETE FROM Items WHERE (SisanNo OR IdouSisanNo) error"},
        {"new category", "himokuSink error"},
        {"new sub-item", "UtiwakeSink error"},
        {"rename category", "費目名称変更 error"},
        {"rename sub-item", "himokuSink error"},
        {"move sub-item", "utiwakeIdou error"},
        {"delete category", "utiwakeSakujyo error"},
        {"delete sub-item", "utiwakeSakujyo error"},
    };
    for (const auto& o : operations) {
        QTest::addRow("%s, file held", o.operation) << o.operation << held << o.label;
        QTest::addRow("%s, commit refused", o.operation) << o.operation << read << o.label;
    }
}

void TestBusyFile::oneMessageAndNothingReloaded()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, lock);
    QFETCH(QString, label);
    const QStringList shown = Shown();
    const QList<QStringList> stored = Everything();
    std::unique_ptr<FileLock> other;
    auto execute = [&](QPushButton* go) {
        other = std::make_unique<FileLock>(DefaultDb(), lock.constData());
        Click(go);
        other.reset();
    };
    Script().answers = {mrYes, mrYes};

    if (operation.endsWith(QLatin1String("account"))) {
        AccountWindow([&] {
            if (operation == QLatin1String("new account")) {
                Click(frmSisan->btnSinki);
                TypeInto(frmSisan->edtNamae, QStringLiteral("財布"));
            } else {
                ClickRow(frmSisan->grdSisanKanri, 0);
                Click(operation == QLatin1String("edit account") ? frmSisan->btnHensyu : frmSisan->btnSakuhyo);
            }
            TypeInto(frmSisan->edtSyokiKingaku, QStringLiteral("500"));
            execute(frmSisan->btnSisanKanriGo);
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
            execute(frmHimoku->btnHimokuKoumokuGO);
        });
    }
    QCOMPARE(Script().messages, QStringList({label + QStringLiteral("database is locked")}));
    QCOMPARE(Everything(), stored);
    QCOMPARE(Shown(), shown);
}

DP_TEST_MAIN(TestBusyFile)
#include "tst_busyfile.moc"
