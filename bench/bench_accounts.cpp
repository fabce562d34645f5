// Times the account operations that touch every entry against the same SQL statements run
// through SQLite's C API, on the generated account book of 1,000,000 entries, once on a
// connection with SQLite's default settings and once on one set up as the program's is
// (the file mapped into memory, no per-call mutex):
// - deleting the 500,000-entry account from the account window, answered Yes, until the
//   lists are reloaded and painted;
// - UpdateSisanFromItems alone, with the account list read again.
//
//   bench_accounts [--rebuild] [--runs N]
//
// The book is made once as dPurnavo.sql beside this program (shared with bench_entrylist)
// and never changed: every run works on a fresh copy of it.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
std::string CopyOf(const std::string& book, const char* name)
{
    const QString copy = QString::fromStdString(book).section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') +
                         QString::fromLatin1(name);
    QFile::remove(copy);
    if (!QFile::copy(QString::fromStdString(book), copy)) {
        std::fprintf(stderr, "cannot copy the book to %s\n", qPrintable(copy));
        std::exit(1);
    }
    return copy.toStdString();
}

// What a file holds after the operation: the entries left and every stored balance.
std::string Outcome(const std::string& path)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    std::string out;
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT (SELECT COUNT(*) FROM Items) || ' entries; ' || group_concat(Id || ':' || Zankin, ' ')"
                      " FROM (SELECT Id, Zankin FROM Sisan ORDER BY Id)";
    Check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, sql);
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// One statement with integer parameters, run to its end; the rows are walked and read.
void Run(sqlite3* db, const char* sql, std::initializer_list<sqlite3_int64> params = {})
{
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, sql);
    int i = 0;
    for (sqlite3_int64 p : params) sqlite3_bind_int64(stmt, ++i, p);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_text(stmt, c);
    Check(rc, db, sql);
    sqlite3_finalize(stmt);
}

// The recompute and store of every balance, then the select of the account list's reload.
void RawRecompute(sqlite3* db)
{
    struct Account {
        sqlite3_int64 id, syoki, zankin;
    };
    std::vector<Account> accounts;
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT * FROM Sisan", -1, &stmt, nullptr), db, "select");
    while (sqlite3_step(stmt) == SQLITE_ROW) accounts.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 2), 0});
    sqlite3_finalize(stmt);
    for (Account& a : accounts) {
        const std::string sql = "SELECT TOTAL(Nyuukin), TOTAL(Syukkin) FROM Items WHERE SisanNo=" + std::to_string(a.id);
        Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, sql.c_str());
        Check(sqlite3_step(stmt), db, sql.c_str());
        a.zankin = a.syoki + sqlite3_int64(sqlite3_column_double(stmt, 0)) - sqlite3_int64(sqlite3_column_double(stmt, 1));
        sqlite3_finalize(stmt);
    }
    Check(sqlite3_prepare_v2(db, "UPDATE Sisan SET Zankin=:Zankin  WHERE Id=:Id", -1, &stmt, nullptr), db, "update");
    for (const Account& a : accounts) {
        sqlite3_bind_int64(stmt, 1, a.zankin);
        sqlite3_bind_int64(stmt, 2, a.id);
        Check(sqlite3_step(stmt), db, "update");
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void RawReload(sqlite3* db) { Run(db, "SELECT * FROM Sisan"); }

// A connection with SQLite's default settings, or set up as the program's is.
sqlite3* OpenRaw(const std::string& path, bool asProgram)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (asProgram ? SQLITE_OPEN_NOMUTEX : 0), nullptr),
          db, "open");
    if (asProgram) Run(db, ("PRAGMA mmap_size = " + std::to_string(Connection::kMmapBytes)).c_str());
    RawReload(db); // as the program has read the account list before
    return db;
}

qint64 RawDelete(const std::string& path, bool asProgram)
{
    sqlite3* db = OpenRaw(path, asProgram);
    QElapsedTimer timer;
    timer.start();
    Run(db, "BEGIN");
    Run(db, "DELETE FROM Items WHERE (SisanNo=:SisanNo) OR (IdouSisanNo=:IdouSisanNo)", {kBigAccount, kBigAccount});
    Run(db, "DELETE FROM Sisan WHERE Id=:Id", {kBigAccount});
    RawRecompute(db);
    Run(db, "COMMIT");
    RawReload(db);
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_close(db);
    return ns;
}

qint64 RawUpdate(const std::string& path, bool asProgram)
{
    sqlite3* db = OpenRaw(path, asProgram);
    QElapsedTimer timer;
    timer.start();
    RawRecompute(db);
    RawReload(db);
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_close(db);
    return ns;
}

void Paint()
{
    frmMain->grdSisan->viewport()->repaint();
    frmMain->lblSisanGoikei->repaint();
    frmSisan->grdSisanKanri->viewport()->repaint();
}

// The program on a file: connected and its account list loaded, as after opening it.
void Connect(const std::string& path)
{
    if (!DM->ConnectDB(QString::fromStdString(path)) || !DM->ReadFromSisanTbl()) std::exit(1);
}

// The account window, started, with the big account chosen for deletion; the timed part is
// the press of the execute button, answered Yes, until the lists are reloaded and painted.
qint64 ProgramDelete(const std::string& path)
{
    Connect(path);
    frmSisan->btnSisanKanriStart->click();
    const int row = SisanDict.Items(QString::number(kBigAccount)).idx;
    frmSisan->grdSisanKanri->SetRow(row);
    frmSisan->grdSisanKanriCellClick(nullptr, row);
    frmSisan->btnSakuhyo->click();
    QElapsedTimer timer;
    timer.start();
    frmSisan->btnSisanKanriGo->click();
    Paint();
    const qint64 ns = timer.nsecsElapsed();
    frmSisan->btnSisanKanriEnd->click();
    return ns;
}

qint64 ProgramUpdate(const std::string& path)
{
    Connect(path);
    QElapsedTimer timer;
    timer.start();
    // The recompute and store, then the account list read again, as after a deletion.
    DM->UpdateSisanFromItems();
    if (!DM->ReadFromSisanTbl()) std::exit(1);
    Paint();
    return timer.nsecsElapsed();
}

void Report(const char* what, const std::vector<qint64>& program, const std::vector<qint64>& raw,
            const std::vector<qint64>& rawAsProgram)
{
    const double p = Median(program), c = Median(raw), m = Median(rawAsProgram);
    std::printf("%-34s %12.1f %12.1f %7.2f %14.1f %7.2f\n", what, p, c, p / c, m, p / m);
}

void Agree(const std::string& program, const std::string& raw, const char* what)
{
    const std::string a = Outcome(program), b = Outcome(raw);
    if (a != b) {
        std::fprintf(stderr, "%s: the program left\n  %s\nthe raw statements left\n  %s\n", what, a.c_str(), b.c_str());
        std::exit(1);
    }
    std::printf("  %s leaves %s\n", what, a.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseApplicationFont();
    bool rebuild = false;
    int runs = 3;
    ParseOptions(argc, argv, rebuild, runs);
    const std::string book = EnsureBook(rebuild);
    // The question of the delete is answered Yes; no box stops the run.
    auto dialogs = std::make_unique<ScriptedDialogs>();
    const ScriptedDialogs& script = *dialogs;
    InstallDialogs(std::move(dialogs));

    CreateForms();
    frmMain->show();
    frmSisan->show();
    QCoreApplication::processEvents();
    std::printf("account book: %s, %d accounts\n", book.c_str(), SisanIdList.Count());
    std::printf("%-34s %12s %12s %7s %14s %7s\n", "operation (median of runs)", "program ms", "raw C ms", "ratio",
                "as program ms", "ratio");

    // Each run turns which side goes first, so that none always finds a warmer cache; each
    // side works on a copy made just before it.
    std::vector<qint64> program, raw, rawAsProgram;
    std::string programFile, rawFile;
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < 3; ++k) {
            const int side = (k + r) % 3;
            if (side == 0) {
                programFile = CopyOf(book, "bench_program.sql");
                program.push_back(ProgramDelete(programFile));
            } else {
                rawFile = CopyOf(book, "bench_raw.sql");
                (side == 1 ? raw : rawAsProgram).push_back(RawDelete(rawFile, side == 2));
            }
        }
    }
    Report("delete the 500,000-entry account", program, raw, rawAsProgram);
    Agree(programFile, rawFile, "the delete");

    program.clear();
    raw.clear();
    rawAsProgram.clear();
    rawFile = CopyOf(book, "bench_raw.sql");
    programFile = CopyOf(book, "bench_program.sql");
    RawUpdate(rawFile, false); // warm the file cache
    ProgramUpdate(programFile);
    for (int r = 0; r < std::max(runs, 5); ++r) {
        for (int k = 0; k < 3; ++k) {
            const int side = (k + r) % 3;
            if (side == 0) program.push_back(ProgramUpdate(programFile));
            else (side == 1 ? raw : rawAsProgram).push_back(RawUpdate(rawFile, side == 2));
        }
    }
    Report("UpdateSisanFromItems", program, raw, rawAsProgram);
    Agree(programFile, rawFile, "the recompute");
    if (!script.messages.isEmpty()) {
        std::fprintf(stderr, "messages: %s\n", qPrintable(script.messages.join(QLatin1Char('\n'))));
        return 1;
    }

    frmSisan->hide();
    frmMain->hide();
    DestroyForms();
    QFile::remove(QString::fromStdString(programFile));
    QFile::remove(QString::fromStdString(rawFile));
    return 0;
}
