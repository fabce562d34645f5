// Times the entry list of one account against a plain read of the same rows through
// SQLite's C API, on a generated account book of 1,000,000 entries over 20 years.
//
//   bench_entrylist [--rebuild] [--runs N]
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes
// it anew.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
// The rows of one account read through the C API: prepare, step, every column as text.
qint64 RawRead(const std::string& path, int account, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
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

// The entry list as the program loads it, until the grid holds every row and the account's
// balance is painted.
qint64 ProgramRead(int account)
{
    QElapsedTimer timer;
    timer.start();
    if (!DM->ReadFromItems(QString::number(account))) std::exit(1);
    frmMain->grdItem->viewport()->repaint();
    frmMain->grdSisan->viewport()->repaint();
    frmMain->lblSisanGoikei->repaint();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseApplicationFont();
    bool rebuild = false;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--rebuild") == 0) rebuild = true;
        else if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    }
    const std::string path = EnsureBook(rebuild);

    CreateForms();
    frmMain->show();
    QCoreApplication::processEvents();
    std::printf("account book: %s, %d accounts, rss after start %ld kB\n", path.c_str(), SisanIdList.Count(),
                StatusKb("VmRSS:"));

    std::printf("%-10s %9s %12s %12s %7s\n", "account", "rows", "program ms", "raw C ms", "ratio");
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
        std::printf("           balance %s, total %s, rss %ld kB, peak rss %ld kB\n",
                    qPrintable(frmMain->grdSisan->Cell(frmMain->clm3Zankin, SisanDict.Items(QString::number(account)).idx).trimmed()),
                    qPrintable(frmMain->lblSisanGoikei->text()), StatusKb("VmRSS:"), StatusKb("VmHWM:"));
    }
    std::printf("peak memory of the whole process: %ld kB (%.0f MB)\n", StatusKb("VmHWM:"), double(StatusKb("VmHWM:")) / 1024);
    frmMain->hide();
    DestroyForms();
    return 0;
}
