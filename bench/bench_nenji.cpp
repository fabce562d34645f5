// Times the yearly report on a generated account book of 1,000,000 entries over 20 years:
// choosing a year (row layout, the four sums, the grid painted) against the same four
// selects run through SQLite's C API on a connection set up as the program's is (the file
// mapped into memory, no per-call mutex), then printing that year's report to a PDF file.
//
//   bench_nenji [--rebuild] [--runs N] [--year YYYY]
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes
// it anew.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"
#include "reports/unitNenjiReport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
std::string Sums(const char* column, int year)
{
    std::string sql;
    for (int m = 1; m <= 12; ++m)
        sql += "SUM(CASE WHEN Tuki=" + std::to_string(m) + " THEN " + column + " END), ";
    return sql + "SUM(CASE WHEN Nen=" + std::to_string(year) + " THEN " + column + " END)";
}

// The report's four selects, as the program runs them.
std::vector<std::string> Statements(int year)
{
    const std::string where = " WHERE Nen=" + std::to_string(year);
    std::vector<std::string> sql;
    for (const auto& [column, kind] : {std::pair{"Nyuukin", "2"}, std::pair{"Syukkin", "1"}}) {
        sql.push_back("SELECT Himoku.Id, Himoku.Hno, " + Sums(column, year) +
                      " FROM Items JOIN Himoku ON Items.HimokuNo = Himoku.Id" + where + " AND Items.SyubetuNo=" + kind +
                      " GROUP BY Items.HimokuNo");
        sql.push_back("SELECT " + Sums(column, year) + " FROM Items " + where + " AND Items.SyubetuNo=" + kind);
    }
    return sql;
}

// The four selects through the C API: prepare, step, every column as text.
qint64 RawReport(sqlite3* db, int year, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    rows = 0;
    std::size_t bytes = 0;
    for (const std::string& sql : Statements(year)) {
        sqlite3_stmt* stmt = nullptr;
        Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, "prepare");
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_text(stmt, c)) bytes += std::size_t(sqlite3_column_bytes(stmt, c));
            ++rows;
        }
        Check(rc, db, "step");
        sqlite3_finalize(stmt);
    }
    const qint64 ns = timer.nsecsElapsed();
    if (bytes == 0) std::printf("(no text read)\n");
    return ns;
}

// The year choice as the user makes it, until the report is painted.
qint64 ProgramReport(int index)
{
    QComboBox* box = frmNenjiReport->cmbNenjiReport;
    box->setCurrentIndex(-1);
    QElapsedTimer timer;
    timer.start();
    box->setCurrentIndex(index);
    frmNenjiReport->grdNenjiReport->viewport()->repaint();
    return timer.nsecsElapsed();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseApplicationFont();
    bool rebuild = false;
    int runs = 7;
    int year = 2015;
    ParseOptions(argc, argv, rebuild, runs);
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--year") == 0) year = atoi(argv[++i]);
    const std::string path = EnsureBook(rebuild);
    auto* script = new ScriptedDialogs;
    InstallDialogs(std::unique_ptr<Dialogs>(script));

    CreateForms();
    frmMain->show();
    frmNenjiReport->show();
    QCoreApplication::processEvents();
    const int index = frmNenjiReport->cmbNenjiReport->findText(QString::number(year));
    if (index < 0) {
        std::fprintf(stderr, "the book has no entries in %d\n", year);
        return 1;
    }
    std::printf("account book: %s, %d categories and sub-items, rss after start %ld kB\n", path.c_str(),
                HimokuDict.Count(), StatusKb("VmRSS:"));

    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr), db, "open");
    Exec(db, "PRAGMA mmap_size = " + std::to_string(Connection::kMmapBytes));
    std::vector<qint64> program, raw;
    int rows = 0;
    RawReport(db, year, rows); // warm the file cache
    ProgramReport(index);
    for (int r = 0; r < runs; ++r) {
        raw.push_back(RawReport(db, year, rows));
        program.push_back(ProgramReport(index));
    }
    sqlite3_close(db);
    const double p = Median(program), c = Median(raw);
    std::printf("%-28s %12s %12s %7s\n", "choosing a year", "program ms", "raw C ms", "ratio");
    std::printf("%-28d %12.1f %12.1f %7.2f   (%d result rows, %d grid rows)\n", year, p, c, p / c, rows,
                frmNenjiReport->grdNenjiReport->RowCount());
    std::printf("balance of the year: %s\n",
                qPrintable(frmNenjiReport->grdNenjiReport->Cell(frmNenjiReport->AmountColumn(13), HimokuLine.L3).trimmed()));

    const QString pdf = QString::fromStdString(path) + QStringLiteral(".nenji.pdf");
    const long before = StatusKb("VmHWM:");
    std::vector<qint64> prints;
    for (int r = 0; r < std::max(1, runs / 2); ++r) {
        QFile::remove(pdf);
        script->printAnswers << true;
        script->printFiles << pdf;
        QElapsedTimer timer;
        timer.start();
        frmNenjiReport->btnNenjiPrint->click();
        prints.push_back(timer.nsecsElapsed());
    }
    if (!script->messages.isEmpty()) {
        for (const QString& m : script->messages) std::fprintf(stderr, "message: %s\n", qPrintable(m));
        return 1;
    }
    std::printf("printing the year to PDF: %.1f ms (median of %zu), %lld bytes; peak rss before %ld kB, after %ld kB\n",
                Median(prints), prints.size(), QFile(pdf).size(), before, StatusKb("VmHWM:"));
    QFile::remove(pdf);
    frmNenjiReport->hide();
    frmMain->hide();
    DestroyForms();
    return 0;
}
