#pragma once
// What the benchmarks share: the generated account book of 1,000,000 entries, checked
// SQLite calls, the process's memory figures and the median of a series of timings.
#include <QtGlobal>

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace benchbook {
constexpr int kAccounts = 10;
constexpr int kEntries = 1'000'000;
constexpr int kBigAccount = 1;     // 500,000 entries
constexpr int kMiddleAccount = 2;  // 50,000 entries
constexpr int kBigCount = 500'000;
constexpr int kMiddleCount = 50'000;

// Ends the program with SQLite's text when rc is neither OK, DONE nor ROW.
void Check(int rc, sqlite3* db, const char* what);
void Exec(sqlite3* db, const std::string& sql);

// One Items row as the entry operations write it: a key below 1 and an amount below 0
// are written as NULL.
struct Entry {
    int nen, tuki, hi, sisan, kind, himoku, idouSisan;
    qint64 idouId;
    int nyuukin, syukkin;
    std::string bikou;
};
// The insert of Items rows, prepared on db.
sqlite3_stmt* PrepareEntryInsert(sqlite3* db);
// Inserts one entry with that statement and returns its key.
qint64 InsertEntry(sqlite3* db, sqlite3_stmt* insert, const Entry& e);

// 10 accounts, 30 categories with 300 sub-items (200 expense, 100 income), and 1,000,000
// entries dated over 2005-2024: 500,000 in account 1, 50,000 in account 2, the rest spread
// over the others. One entry in twenty is a transfer, written as its linked pair.
void MakeBook(const std::string& path);
// The program's default database, made with MakeBook when missing, when its tables and
// indexes are no longer those of db/schema.sql, or when rebuild is set.
std::string EnsureBook(bool rebuild);

// Any message box or question ends the program with its text: a benchmark that meets one
// has not timed what it meant to.
void FailOnDialogs();

// The options every benchmark takes: --rebuild (make the book anew) and --runs N.
void ParseOptions(int argc, char** argv, bool& rebuild, int& runs);

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when unknown.
long StatusKb(const char* field);
// The resident part of this process's mappings of a file, in kB.
long MappedKb(const std::string& path);
// The median of timings in nanoseconds, in milliseconds.
double Median(std::vector<qint64> v);
} // namespace benchbook
