// Times the entry list of one account against a plain read of the same rows through
// SQLite's C API, and the recording of one entry through the entry panel against one
// insert plus that plain read, on a generated account book of 1,000,000 entries over 20
// years. Prints the memory the process needs with the largest account shown.
//
//   bench_entrylist [--rebuild] [--runs N]
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes
// it anew. Entries recorded while timing are deleted again.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
constexpr double kLoadGoal = 1.3;
constexpr double kPeakGoalMb = 110;
constexpr double kRecordGoal = 1.4;
constexpr int kAmount = 1234;

sqlite3* OpenBook(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, flags, nullptr), db, "open");
    return db;
}

// The rows of one account read through the C API: prepare, step, every column as text.
qint64 RawRead(const std::string& path, int account, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = OpenBook(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM Items WHERE SisanNo = " + std::to_string(account) + " ORDER BY Hizuke";
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, "prepare");
    const int columns = sqlite3_column_count(stmt);
    std::size_t bytes = 0;
    rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            if (text) bytes += std::size_t(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const qint64 ns = timer.nsecsElapsed();
    if (bytes == 0) std::printf("(no text read)\n");
    return ns;
}

// The expense the entry panel records, inserted through the C API on a connection of its
// own and committed on its own, as the program's insert is.
qint64 RawInsert(const std::string& path, int account, int himoku)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = OpenBook(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* ins = PrepareEntryInsert(db);
    const QDate today = QDate::currentDate();
    InsertEntry(db, ins, Entry{today.year(), today.month(), today.day(), account, 1, himoku, 0, 0, -1, kAmount, "ベンチ"});
    sqlite3_finalize(ins);
    sqlite3_close(db);
    return timer.nsecsElapsed();
}

sqlite3_int64 LastEntryId(const std::string& path)
{
    sqlite3* db = OpenBook(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT MAX(Id) FROM Items", -1, &stmt, nullptr), db, "prepare");
    Check(sqlite3_step(stmt), db, "max");
    const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return id;
}

// Puts the book back as it was made: the entries after `last` go.
void DeleteEntriesAfter(const std::string& path, sqlite3_int64 last)
{
    sqlite3* db = OpenBook(path, SQLITE_OPEN_READWRITE);
    Exec(db, "DELETE FROM Items WHERE Id > " + std::to_string(last));
    sqlite3_close(db);
}

void PaintLists()
{
    frmMain->grdItem->viewport()->repaint();
    frmMain->grdSisan->viewport()->repaint();
    frmMain->lblSisanGoikei->repaint();
}

// The entry list as the program loads it, until the grid holds every row and the account's
// balance is painted.
qint64 ProgramRead(int account)
{
    QElapsedTimer timer;
    timer.start();
    if (!DM->ReadFromItems(QString::number(account))) std::exit(1);
    PaintLists();
    return timer.nsecsElapsed();
}

// One expense recorded through the entry panel as a user does: "new", the expense kind,
// the first sub-item, an amount and a note, the register button; until the new list is
// painted.
qint64 ProgramRecord()
{
    QElapsedTimer timer;
    timer.start();
    frmMain->rgbSinki->click();
    frmMain->rgbSisyutu->click();
    frmMain->cmbHimoku->setCurrentIndex(0);
    frmMain->edtKingaku->setText(QString::number(kAmount));
    frmMain->edtBikou->setText(QStringLiteral("ベンチ"));
    frmMain->btnTouroku->click();
    PaintLists();
    return timer.nsecsElapsed();
}

// The account chosen in the account grid, as a click on its row does.
void ChooseAccount(int account)
{
    const int row = SisanDict.Items(QString::number(account)).idx;
    frmMain->grdSisan->SetRow(row);
    frmMain->grdSisanCellClick(frmMain->clm1Namae, row);
}

double Mb(long kb) { return double(kb) / 1024; }
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseApplicationFont();
    bool rebuild = false;
    int runs = 5;
    ParseOptions(argc, argv, rebuild, runs);
    const std::string path = EnsureBook(rebuild);
    FailOnDialogs();

    CreateForms();
    frmMain->show();
    QCoreApplication::processEvents();
    std::printf("account book: %s, %d accounts, rss after start %ld kB, median of %d runs\n\n", path.c_str(),
                SisanIdList.Count(), StatusKb("VmRSS:"), runs);

    std::printf("entry list (goal: ratio at most %.1f)\n", kLoadGoal);
    std::printf("%-10s %9s %12s %12s %7s\n", "account", "rows", "load ms", "raw C ms", "ratio");
    for (int account : {kMiddleAccount, kBigAccount}) {
        std::vector<qint64> program, raw;
        int rows = 0;
        RawRead(path, account, rows); // warm the file cache
        ProgramRead(account);
        for (int r = 0; r < runs; ++r) {
            raw.push_back(RawRead(path, account, rows));
            program.push_back(ProgramRead(account));
        }
        if (frmMain->grdItem->RowCount() != rows) {
            std::fprintf(stderr, "grid holds %d rows, the account %d\n", frmMain->grdItem->RowCount(), rows);
            return 1;
        }
        const double p = Median(program), c = Median(raw);
        std::printf("%-10d %9d %12.1f %12.1f %7.2f\n", account, rows, p, c, p / c);
        std::printf("           balance %s, total %s\n",
                    qPrintable(frmMain->grdSisan->Cell(frmMain->clm3Zankin, SisanDict.Items(QString::number(account)).idx).trimmed()),
                    qPrintable(frmMain->lblSisanGoikei->text()));
    }
    std::printf("\npeak memory with the %d-row grid shown (goal: under %.0f MB): %.1f MB; rss %.1f MB, of it the "
                "grid's cells %.1f MB\n",
                frmMain->grdItem->RowCount(), kPeakGoalMb, Mb(StatusKb("VmHWM:")), Mb(StatusKb("VmRSS:")),
                double(frmMain->grdItem->cellStore().memoryBytes()) / (1 << 20));

    // Recording one entry on the middle account; each recorded entry is deleted again so
    // that every run sees the same account.
    ChooseAccount(kMiddleAccount);
    const int himoku = SisyutuUtiwakeIdList[0].toInt();
    const sqlite3_int64 last = LastEntryId(path);
    std::vector<qint64> panel, insert, insertRaw;
    int rows = 0;
    for (int r = 0; r < runs; ++r) {
        const qint64 i = RawInsert(path, kMiddleAccount, himoku);
        const qint64 c = RawRead(path, kMiddleAccount, rows);
        insert.push_back(i);
        insertRaw.push_back(i + c);
        DeleteEntriesAfter(path, last);
        panel.push_back(ProgramRecord());
        if (frmMain->grdItem->RowCount() != rows) {
            std::fprintf(stderr, "grid holds %d rows after recording, the account %d\n", frmMain->grdItem->RowCount(), rows);
            return 1;
        }
        DeleteEntriesAfter(path, last);
    }
    const double p = Median(panel), c = Median(insertRaw);
    std::printf("\nrecording one entry on account %d (goal: ratio at most %.1f)\n", kMiddleAccount, kRecordGoal);
    std::printf("%9s %14s %12s %22s %7s\n", "rows", "entry panel ms", "insert ms", "insert + raw C ms", "ratio");
    std::printf("%9d %14.1f %12.1f %22.1f %7.2f\n", rows, p, Median(insert), c, p / c);

    frmMain->hide();
    DestroyForms();
    return 0;
}
