// Times the delete of a category whose sub-items hold about 100,000 entries, until the
// account list and the category tree are reloaded, against the same statements run through
// SQLite's C API, on a copy of the generated account book of 1,000,000 entries.
//
//   bench_himokudelete [--rebuild] [--runs N]
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes it
// anew. Every run deletes from a fresh copy of it.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
constexpr int kCategory = 1;          // the first expense category of the book
constexpr int kTargetEntries = 100'000;

struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* d, const std::string& sql) : db(d)
    {
        Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, sql.c_str());
    }
    ~Statement() { sqlite3_finalize(stmt); }
    bool Step()
    {
        const int rc = sqlite3_step(stmt);
        Check(rc, db, "step");
        return rc == SQLITE_ROW;
    }
};

const char* const kSelectHimoku = "SELECT * FROM Himoku ORDER BY SyubetuNo DESC, Hno, Ucount DESC , Id";

// Reads every row of each select, every column as text; returns the bytes read.
std::size_t ReadAll(sqlite3* db, std::initializer_list<const char*> selects)
{
    std::size_t bytes = 0;
    for (const char* sql : selects) {
        Statement s(db, sql);
        while (s.Step())
            for (int c = 0; c < sqlite3_column_count(s.stmt); ++c) {
                sqlite3_column_text(s.stmt, c);
                bytes += std::size_t(sqlite3_column_bytes(s.stmt, c));
            }
    }
    return bytes;
}

// Gives the category enough sub-items of the other expense categories to hold about
// kTargetEntries entries; categories left without sub-items go. Returns the entries it holds.
int PrepareCopy(const std::string& book, const std::string& copy)
{
    QFile::remove(QString::fromStdString(copy));
    if (!QFile::copy(QString::fromStdString(book), QString::fromStdString(copy))) {
        std::fprintf(stderr, "cannot copy %s\n", book.c_str());
        std::exit(1);
    }
    sqlite3* db = nullptr;
    Check(sqlite3_open(copy.c_str(), &db), db, "open");
    std::vector<std::pair<int, int>> subItems; // (Id, entries), expense sub-items in Id order
    {
        Statement s(db, "SELECT Himoku.Id, COUNT(Items.Id) FROM Himoku LEFT JOIN Items ON Items.HimokuNo = Himoku.Id"
                        " WHERE Himoku.SyubetuNo = 1 AND Himoku.Ucount = 0 GROUP BY Himoku.Id ORDER BY Himoku.Id");
        while (s.Step()) subItems.emplace_back(sqlite3_column_int(s.stmt, 0), sqlite3_column_int(s.stmt, 1));
    }
    int entries = 0, count = 0;
    std::string ids;
    for (const auto& [id, n] : subItems) {
        if (entries >= kTargetEntries) break;
        entries += n;
        ++count;
        if (!ids.empty()) ids += ',';
        ids += std::to_string(id);
    }
    const std::string category = std::to_string(kCategory);
    Exec(db, "BEGIN");
    Exec(db, "UPDATE Himoku SET Hno = " + category + " WHERE Id IN (" + ids + ")");
    Exec(db, "DELETE FROM Himoku WHERE Ucount > 0 AND Id <> " + category +
                 " AND NOT EXISTS (SELECT 1 FROM Himoku AS s WHERE s.Hno = Himoku.Id AND s.Ucount = 0)");
    Exec(db, "UPDATE Himoku SET Ucount = (SELECT COUNT(*) FROM Himoku AS s WHERE s.Hno = Himoku.Id AND s.Ucount = 0)"
             " WHERE Ucount > 0");
    Exec(db, "COMMIT");
    sqlite3_close(db);
    std::printf("  copy: category %d with %d sub-items holding %d entries\n", kCategory, count, entries);
    return entries;
}

// The statements of the category delete, the balance recomputation and the two reloads,
// each read to its end, through the C API.
qint64 RawDelete(const std::string& path)
{
    // Connected and read once before the clock starts, as the program is when it has
    // opened the file.
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    ReadAll(db, {"SELECT * FROM Sisan", kSelectHimoku});

    QElapsedTimer timer;
    timer.start();
    const std::string category = std::to_string(kCategory);
    Exec(db, "BEGIN");
    Exec(db, "DELETE FROM  Himoku WHERE Id = " + category);
    std::vector<sqlite3_int64> ids;
    {
        Statement s(db, "SELECT Id FROM Himoku WHERE Hno = " + category);
        while (s.Step()) ids.push_back(sqlite3_column_int64(s.stmt, 0));
    }
    for (const sqlite3_int64 id : ids) {
        Exec(db, "DELETE FROM  Himoku WHERE Id = " + std::to_string(id));
        Exec(db, "DELETE FROM Items WHERE HimokuNo = " + std::to_string(id));
    }
    Exec(db, "COMMIT");

    struct Account {
        sqlite3_int64 id, syoki, zankin;
    };
    std::vector<Account> accounts;
    {
        Statement s(db, "SELECT * FROM Sisan");
        while (s.Step()) accounts.push_back({sqlite3_column_int64(s.stmt, 0), sqlite3_column_int64(s.stmt, 2), 0});
    }
    for (Account& a : accounts) {
        Statement s(db, "SELECT TOTAL(Nyuukin), TOTAL(Syukkin) FROM Items WHERE SisanNo=" + std::to_string(a.id));
        s.Step();
        a.zankin = a.syoki + sqlite3_int64(sqlite3_column_double(s.stmt, 0)) - sqlite3_int64(sqlite3_column_double(s.stmt, 1));
    }
    {
        Statement s(db, "UPDATE Sisan SET Zankin=:Zankin  WHERE Id=:Id");
        for (const Account& a : accounts) {
            sqlite3_bind_int64(s.stmt, 1, a.zankin);
            sqlite3_bind_int64(s.stmt, 2, a.id);
            s.Step();
            sqlite3_reset(s.stmt);
        }
    }
    const std::size_t bytes = ReadAll(db, {"SELECT * FROM Sisan", kSelectHimoku});
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_close(db);
    if (bytes == 0) std::printf("(nothing read)\n");
    return ns;
}

// The program's category delete, answered Yes, until the reloaded lists are painted.
qint64 ProgramDelete(const std::string& path)
{
    auto& script = static_cast<ScriptedDialogs&>(Dlg());
    script.Reset();
    script.openFiles = {QString::fromStdString(path)};
    if (!DM->OpenDB()) std::exit(1);
    ThimokuFields hData;
    hData.Id = kCategory;
    hData.Namae = HimokuDict.Items(QString::number(kCategory)).namae;

    QElapsedTimer timer;
    timer.start();
    DM->HimokuSakujyo(hData);
    frmMain->grdSisan->viewport()->repaint();
    frmMain->lblSisanGoikei->repaint();
    frmHimoku->grdHimoku->viewport()->repaint();
    const qint64 ns = timer.nsecsElapsed();
    if (!script.messages.isEmpty() || HimokuDict.ContainsKey(QString::number(kCategory))) {
        std::fprintf(stderr, "the delete failed: %s\n", qPrintable(script.messages.join(QLatin1Char('\n'))));
        std::exit(1);
    }
    return ns;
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
    const std::string copy = book.substr(0, book.rfind('/') + 1) + "himokudelete.sql";

    InstallDialogs(std::make_unique<ScriptedDialogs>());
    CreateForms();
    frmMain->show();
    frmHimoku->show(); // its grid is painted like the main window's
    QCoreApplication::processEvents();

    std::vector<qint64> program, raw;
    for (int r = 0; r < runs; ++r) {
        // Alternate which side goes first, so that neither always finds a warmer cache.
        for (int side = 0; side < 2; ++side) {
            PrepareCopy(book, copy);
            if ((side + r) % 2 == 0) program.push_back(ProgramDelete(copy));
            else raw.push_back(RawDelete(copy));
        }
    }
    const double p = Median(program), c = Median(raw);
    std::printf("%-28s %12s %12s %7s\n", "category delete", "program ms", "raw C ms", "ratio");
    std::printf("%-28s %12.1f %12.1f %7.2f\n", "median", p, c, p / c);
    std::printf("balances now: total %s, %d categories and sub-items listed\n", qPrintable(frmMain->lblSisanGoikei->text()),
                frmHimoku->grdHimoku->RowCount());
    frmHimoku->hide();
    frmMain->hide();
    DestroyForms();
    QFile::remove(QString::fromStdString(copy));
    return 0;
}
