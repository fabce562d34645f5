// Times the entry list of one account on a generated account book of 1,000,000 entries over
// 20 years, in the same run against two reads of the same select through SQLite's C API:
// - the plain read: default settings, every column as text;
// - SQLite's fastest path: the file mapped into memory, no per-call mutex, integers read
//   as integers and only the other values as text;
// and against the plain read with each setting alone, to show what each brings. Each is
// timed repeated, on a connection that stays open as the program's does, and as the first
// read in a fresh process (this program run again for one measurement). Then the peak
// memory of a fresh process that shows the largest account, and the recording of one
// entry through the entry panel against one insert plus the plain read.
//
//   bench_entrylist [--rebuild] [--runs N]
//   bench_entrylist --first program|plain|fastest ACCOUNT   (one first read, for the run above)
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes
// it anew. Entries recorded while timing are deleted again.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/database.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
constexpr double kPlainGoal = 0.85;
constexpr double kFastestGoal = 1.25;
constexpr double kPeakGoalMb = 110;
constexpr double kRecordGoal = 1.4;
constexpr int kAmount = 1234;

// How a raw read reaches the file and reads its values.
struct Read {
    const char* name;
    bool mapped;
    bool noMutex;
    bool integers;
};
constexpr Read kPlain{"plain", false, false, false};
constexpr Read kMappedOnly{"mapped", true, false, false};
constexpr Read kNoMutexOnly{"no mutex", false, true, false};
constexpr Read kBoth{"mapped, no mutex", true, true, false};
constexpr Read kFastest{"fastest", true, true, true};

sqlite3* OpenBook(const std::string& path, int flags, const Read& read = kPlain)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, flags | (read.noMutex ? SQLITE_OPEN_NOMUTEX : 0), nullptr), db, "open");
    if (read.mapped) Exec(db, "PRAGMA mmap_size = " + std::to_string(Connection::kMmapBytes));
    return db;
}

// The entry list's select on an open connection: prepare, step, every column read.
qint64 RawRead(sqlite3* db, const Read& read, int account, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM Items WHERE SisanNo = " + std::to_string(account) + " ORDER BY Hizuke";
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, "prepare");
    const int columns = sqlite3_column_count(stmt);
    std::size_t bytes = 0;
    sqlite3_int64 sum = 0;
    rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (read.integers && sqlite3_column_type(stmt, c) == SQLITE_INTEGER) {
                sum += sqlite3_column_int64(stmt, c);
            } else if (sqlite3_column_text(stmt, c)) {
                bytes += std::size_t(sqlite3_column_bytes(stmt, c));
            }
        }
        ++rows;
    }
    Check(rc, db, "step");
    sqlite3_finalize(stmt);
    const qint64 ns = timer.nsecsElapsed();
    if (bytes == 0 && sum == 0) std::printf("(nothing read)\n");
    return ns;
}

// The plain read as a program without a connection of its own makes it: open, read, close.
qint64 PlainReadAlone(const std::string& path, int account, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = OpenBook(path, SQLITE_OPEN_READONLY);
    RawRead(db, kPlain, account, rows);
    sqlite3_close(db);
    return timer.nsecsElapsed();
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

void StartProgram()
{
    FailOnDialogs();
    CreateForms();
    frmMain->show();
    QCoreApplication::processEvents();
}

void StopProgram()
{
    frmMain->hide();
    DestroyForms();
}

// What one first read in a fresh process reports: its time, and for the program the
// process's memory with the account shown.
struct First {
    qint64 ns = 0;
    int rows = 0;
    long peakKb = 0, anonKb = 0, fileKb = 0, mappedKb = 0;
    double cellsMb = 0;
};

// The child's side: one first read in this fresh process, printed on one line.
int RunFirst(const std::string& path, const QString& kind, int account)
{
    First f;
    if (kind == QLatin1String("program")) {
        StartProgram();
        f.ns = ProgramRead(account);
        f.rows = frmMain->grdItem->RowCount();
        f.cellsMb = double(frmMain->grdItem->cellStore().memoryBytes()) / (1 << 20);
    } else {
        const Read& read = kind == QLatin1String("plain") ? kPlain : kFastest;
        sqlite3* db = OpenBook(path, SQLITE_OPEN_READONLY, read);
        f.ns = RawRead(db, read, account, f.rows);
        sqlite3_close(db);
    }
    std::printf("first %lld %d %ld %ld %ld %ld %.3f\n", f.ns, f.rows, StatusKb("VmHWM:"), StatusKb("RssAnon:"),
                StatusKb("RssFile:"), MappedKb(path), f.cellsMb);
    if (kind == QLatin1String("program")) StopProgram();
    return 0;
}

// The parent's side: this program run again for one first read.
First FirstInFreshProcess(const char* kind, int account)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first"), QString::fromLatin1(kind), QString::number(account)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s first read failed: %s\n", kind, child.readAllStandardError().constData());
        std::exit(1);
    }
    First f;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("first ")) continue;
        long long ns = 0;
        std::sscanf(line.constData(), "first %lld %d %ld %ld %ld %ld %lf", &ns, &f.rows, &f.peakKb, &f.anonKb, &f.fileKb,
                    &f.mappedKb, &f.cellsMb);
        f.ns = ns;
        return f;
    }
    std::fprintf(stderr, "the %s first read printed no figure\n", kind);
    std::exit(1);
}

double Mb(long kb) { return double(kb) / 1024; }

const char* Over(double ratio, double goal) { return ratio <= goal ? "" : "  ** over the goal **"; }

void PrintLoad(int account, int rows, const char* load, double program, double plain, double fastest)
{
    std::printf("%-8d %8d  %-24s %11.1f %10.1f %11.1f %8.2f %9.2f%s%s\n", account, rows, load, program, plain, fastest,
                program / plain, program / fastest, Over(program / plain, kPlainGoal), Over(program / fastest, kFastestGoal));
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseApplicationFont();
    bool rebuild = false;
    int runs = 5;
    ParseOptions(argc, argv, rebuild, runs);
    if (argc == 4 && qstrcmp(argv[1], "--first") == 0)
        return RunFirst(EnsureBook(false), QString::fromLatin1(argv[2]), atoi(argv[3]));
    const std::string path = EnsureBook(rebuild);

    StartProgram();
    std::printf("account book: %s, %d accounts, rss after start %ld kB, median of %d runs\n\n", path.c_str(),
                SisanIdList.Count(), StatusKb("VmRSS:"), runs);
    std::printf("entry list (goals: program at most %.2f x the plain read and %.2f x the fastest path)\n", kPlainGoal,
                kFastestGoal);
    std::printf("%-8s %8s  %-24s %11s %10s %11s %8s %9s\n", "account", "rows", "load", "program ms", "plain ms",
                "fastest ms", "/plain", "/fastest");

    const std::array<Read, 5> reads = {kPlain, kMappedOnly, kNoMutexOnly, kBoth, kFastest};
    std::vector<std::array<double, 5>> settings; // per account, SQLite's read under each setting
    First big;
    for (int account : {kMiddleAccount, kBigAccount}) {
        // Repeated: every side on a connection that stays open, in turns whose order moves
        // on each run so that no side always follows the same one.
        std::array<sqlite3*, 5> db{};
        for (std::size_t i = 0; i < reads.size(); ++i) db[i] = OpenBook(path, SQLITE_OPEN_READONLY, reads[i]);
        std::array<std::vector<qint64>, 5> raw;
        std::vector<qint64> program;
        int rows = 0;
        for (std::size_t i = 0; i < reads.size(); ++i) RawRead(db[i], reads[i], account, rows); // warm up
        ProgramRead(account);
        for (int r = 0; r < runs; ++r) {
            for (std::size_t k = 0; k <= reads.size(); ++k) {
                const std::size_t side = (k + std::size_t(r)) % (reads.size() + 1);
                if (side == reads.size()) program.push_back(ProgramRead(account));
                else raw[side].push_back(RawRead(db[side], reads[side], account, rows));
            }
        }
        for (sqlite3* d : db) sqlite3_close(d);
        if (frmMain->grdItem->RowCount() != rows) {
            std::fprintf(stderr, "grid holds %d rows, the account %d\n", frmMain->grdItem->RowCount(), rows);
            return 1;
        }
        std::array<double, 5> medians{};
        for (std::size_t i = 0; i < reads.size(); ++i) medians[i] = Median(raw[i]);
        settings.push_back(medians);
        PrintLoad(account, rows, "repeated", Median(program), medians[0], medians[4]);

        // The first read in a fresh process, each side in turn.
        std::vector<qint64> firstProgram, firstPlain, firstFastest;
        for (int r = 0; r < runs; ++r) {
            const First p = FirstInFreshProcess("program", account);
            firstProgram.push_back(p.ns);
            if (account == kBigAccount && p.peakKb > big.peakKb) big = p;
            if (p.rows != rows) {
                std::fprintf(stderr, "the fresh program read %d rows, the account %d\n", p.rows, rows);
                return 1;
            }
            firstPlain.push_back(FirstInFreshProcess("plain", account).ns);
            firstFastest.push_back(FirstInFreshProcess("fastest", account).ns);
        }
        PrintLoad(account, rows, "first in a fresh process", Median(firstProgram), Median(firstPlain), Median(firstFastest));
    }

    std::printf("\nSQLite's read of the same select under each setting, repeated (ms; ratio to the plain read)\n");
    std::printf("%-8s", "account");
    for (const Read& r : reads) std::printf(" %22s", r.name);
    std::printf("\n");
    for (std::size_t a = 0; a < settings.size(); ++a) {
        std::printf("%-8d", a == 0 ? kMiddleAccount : kBigAccount);
        for (double ms : settings[a]) std::printf(" %14.1f (%5.2f)", ms, ms / settings[a][0]);
        std::printf("\n");
    }

    // The memory of a fresh process that shows the largest account (the largest of its
    // runs). The pages of the book that the mapping has read count in its resident memory;
    // they are the operating system's cache of the file, which the plain read fills as well
    // without their counting in its process. The goal is the program's own memory: the
    // peak without those pages.
    const double ownMb = Mb(big.peakKb - big.mappedKb);
    std::printf("\npeak memory of a fresh process with the %d-row grid shown: %.1f MB,"
                " of it the book's pages read through the mapping %.1f MB\n"
                "  the program's own, without those pages (goal: under %.0f MB): %.1f MB%s\n"
                "  at the end: anonymous %.1f MB, files %.1f MB; the grid's cells %.1f MB\n",
                big.rows, Mb(big.peakKb), Mb(big.mappedKb), kPeakGoalMb, ownMb,
                ownMb < kPeakGoalMb ? "" : "  ** over the goal **", Mb(big.anonKb), Mb(big.fileKb), big.cellsMb);

    // Recording one entry on the middle account; each recorded entry is deleted again so
    // that every run sees the same account.
    ChooseAccount(kMiddleAccount);
    const int himoku = SisyutuUtiwakeIdList[0].toInt();
    const sqlite3_int64 last = LastEntryId(path);
    std::vector<qint64> panel, insert, insertRaw;
    int rows = 0;
    for (int r = 0; r < runs; ++r) {
        const qint64 i = RawInsert(path, kMiddleAccount, himoku);
        const qint64 c = PlainReadAlone(path, kMiddleAccount, rows);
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
    std::printf("%9s %14s %12s %24s %7s\n", "rows", "entry panel ms", "insert ms", "insert + plain read ms", "ratio");
    std::printf("%9d %14.1f %12.1f %24.1f %7.2f%s\n", rows, p, Median(insert), c, p / c, Over(p / c, kRecordGoal));

    StopProgram();
    return 0;
}
