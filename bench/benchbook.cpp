/*
 * Builds and checks the generated account book that the benchmarks share, and supplies their small
 * helpers. EnsureBook reuses the database at the program's default path unless a rebuild is asked
 * for, the file is absent, or its schema statements differ from those of the schema file run on a
 * fresh in-memory database. In those cases MakeBook writes the book anew in one transaction,
 * drawing from a generator with a fixed seed. Check and Exec end the process on any SQLite error,
 * so the other functions here never return failures. The rest parse options, read memory figures
 * from /proc, take medians, and install dialogs that end the run when any is shown.
 */
#include "bench/benchbook.h"

#include "datamodule/unitDM.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace benchbook {
namespace {
// Returns the whole file as bytes; a file that cannot be opened ends the process.
std::string ReadFile(const char* path)
{
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return f.readAll().toStdString();
}
} // namespace

// SQLITE_DONE and SQLITE_ROW count as success so that step results can be passed straight in; any
// other code prints the label with the connection's message and exits.
void Check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The SQL text is its own label, so a failing statement is printed in full; sqlite3_exec runs
// every statement in the string, which is how a whole schema file is loaded in one call.
void Exec(sqlite3* db, const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str()); }

// Prepared once per book; InsertEntry binds, steps and resets it for each row, and the caller
// finalizes it. The twelve placeholders follow the column list in order.
sqlite3_stmt* PrepareEntryInsert(sqlite3* db)
{
    sqlite3_stmt* ins = nullptr;
    Check(sqlite3_prepare_v2(db,
                             "INSERT INTO items(Hizuke,Nen,Tuki,Hi,SisanNo,SyubetuNo,HimokuNo,IdouSisanNo,IdouId,Nyuukin,Syukkin,Bikou)"
                             " VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                             -1, &ins, nullptr),
          db, "prepare");
    return ins;
}

qint64 InsertEntry(sqlite3* db, sqlite3_stmt* ins, const Entry& e)
{
    char date[16];
    // For example, 2015, 3, 7 gives "2015-03-07".
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.nen, e.tuki, e.hi);
    // SQLITE_TRANSIENT makes SQLite copy the text, because date is a local buffer that is gone
    // after the return.
    sqlite3_bind_text(ins, 1, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 2, e.nen);
    sqlite3_bind_int(ins, 3, e.tuki);
    sqlite3_bind_int(ins, 4, e.hi);
    sqlite3_bind_int(ins, 5, e.sisan);
    sqlite3_bind_int(ins, 6, e.kind);
    // Ids of zero or less are stored as NULL. For the two amounts only a negative value means
    // NULL, so an amount of 0 is kept.
    e.himoku > 0 ? sqlite3_bind_int(ins, 7, e.himoku) : sqlite3_bind_null(ins, 7);
    e.idouSisan > 0 ? sqlite3_bind_int(ins, 8, e.idouSisan) : sqlite3_bind_null(ins, 8);
    e.idouId > 0 ? sqlite3_bind_int64(ins, 9, e.idouId) : sqlite3_bind_null(ins, 9);
    e.nyuukin >= 0 ? sqlite3_bind_int(ins, 10, e.nyuukin) : sqlite3_bind_null(ins, 10);
    e.syukkin >= 0 ? sqlite3_bind_int(ins, 11, e.syukkin) : sqlite3_bind_null(ins, 11);
    sqlite3_bind_text(ins, 12, e.bikou.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(ins), db, "insert");
    // Reset lets the statement run again; all twelve parameters are bound anew on every call, so
    // no value carries over.
    sqlite3_reset(ins);
    return sqlite3_last_insert_rowid(db);
}

void MakeBook(const std::string& path)
{
    // The old file is removed so that the schema runs on an empty database.
    QFile::remove(QString::fromStdString(path));
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Exec(db, ReadFile(DP_SCHEMA_SQL));
    Exec(db, "BEGIN");
    for (int a = 1; a <= kAccounts; ++a)
        Exec(db, "INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES(" + std::to_string(a) + ", '口座" +
                     std::to_string(a) + "', 100000, 0)");
    std::vector<int> expense, income;
    int id = 1;
    // Thirty categories, the first 20 of kind 1 and the last 10 of kind 2, each followed by 10
    // sub-items. Ids are consecutive: category 1 with sub-items 2 to 11, then category 12, and so
    // on. Only sub-item ids are used for entries.
    for (int c = 0; c < 30; ++c) {
        const int kind = c < 20 ? 1 : 2;
        const int category = id++;
        const std::string name = (kind == 1 ? "支出費目" : "収入費目") + std::to_string(c);
        Exec(db, "INSERT INTO Himoku VALUES(" + std::to_string(category) + "," + std::to_string(kind) + ",'" + name + "'," +
                     std::to_string(category) + ",10)");
        for (int u = 0; u < 10; ++u) {
            const int sub = id++;
            Exec(db, "INSERT INTO Himoku VALUES(" + std::to_string(sub) + "," + std::to_string(kind) + ",'" + name + "/内訳" +
                         std::to_string(u) + "'," + std::to_string(category) + ",0)");
            (kind == 1 ? expense : income).push_back(sub);
        }
    }
    sqlite3_stmt* ins = PrepareEntryInsert(db);
    std::mt19937 rng(20191001);
    auto insert = [&](int nen, int tuki, int hi, int sisan, int kind, int himoku, int idouSisan, qint64 idouId,
                      int nyuukin, int syukkin, const std::string& bikou) {
        return InsertEntry(db, ins, Entry{nen, tuki, hi, sisan, kind, himoku, idouSisan, idouId, nyuukin, syukkin, bikou});
    };
    // Every account gets exactly its share of rows: the entries are dealt from a shuffled
    // list of account slots, and the destination row of a transfer uses up a later slot of
    // its account.
    std::vector<int> quota(kAccounts + 1, (kEntries - kBigCount - kMiddleCount) / (kAccounts - 2));
    quota[kBigAccount] = kBigCount;
    quota[kMiddleAccount] = kMiddleCount;
    std::vector<int> deck;
    deck.reserve(kEntries);
    for (int a = 1; a <= kAccounts; ++a) deck.insert(deck.end(), std::size_t(quota[a]), a);
    std::shuffle(deck.begin(), deck.end(), rng);
    std::vector<int> left = quota, used(kAccounts + 1, 0);
    const char* notes[] = {"", "スーパー", "コンビニ", "給料日", "電気代", "ガス代", "外食", "書籍", "交通費", "雑費"};
    for (std::size_t n = 0; n < deck.size(); ++n) {
        const int sisan = deck[n];
        // left counts this account's slots not yet reached; used counts destination rows already
        // written that this slot now pays for.
        --left[sisan];
        if (used[sisan] > 0) { // already written as the other side of a transfer
            --used[sisan];
            continue;
        }
        // Days stop at 28, so every month gets a valid date; years run from 2005 to 2024.
        const int nen = 2005 + int(rng() % 20), tuki = 1 + int(rng() % 12), hi = 1 + int(rng() % 28);
        const int amount = 100 + int(rng() % 50000);
        const std::string bikou = std::string(notes[rng() % 10]) + (rng() % 2 ? std::to_string(n % 1000) : "");
        // pick 0 (one in 20) tries a transfer, 1 to 3 give income at five times the amount, and
        // the rest give an expense. If no partner is found, pick 0 falls through to income, since
        // 0 < 4.
        const unsigned pick = rng() % 20;
        int other = 0;
        if (pick == 0) {
            // A partner needs a slot that is neither passed nor already claimed, so left[b] -
            // used[b] > 0.
            for (int tries = 0; tries < kAccounts && other == 0; ++tries) {
                const int b = 1 + int(rng() % kAccounts);
                if (b != sisan && left[b] - used[b] > 0) other = b;
            }
        }
        if (other != 0) {
            // The source row is written first with no IdouId, the destination row points back to
            // it, and then the update links the source to the destination.
            const qint64 source = insert(nen, tuki, hi, sisan, 3, 0, other, 0, -1, amount, bikou);
            const qint64 dest = insert(nen, tuki, hi, other, 4, 0, sisan, source, amount, -1, bikou);
            Exec(db, "UPDATE items SET IdouId=" + std::to_string(dest) + " WHERE Id=" + std::to_string(source));
            ++used[other];
        } else if (pick < 4) {
            insert(nen, tuki, hi, sisan, 2, income[rng() % income.size()], 0, 0, amount * 5, -1, bikou);
        } else {
            insert(nen, tuki, hi, sisan, 1, expense[rng() % expense.size()], 0, 0, -1, amount, bikou);
        }
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    // ANALYZE after the commit gives the planner statistics; SchemaOf skips the sqlite% tables
    // that it creates.
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

namespace {
// The statements that make a database's own tables and indexes (not SQLite's statistics).
std::vector<std::string> SchemaOf(sqlite3* db)
{
    std::vector<std::string> sql;
    sqlite3_stmt* stmt = nullptr;
    // Ordering by the statement text makes the comparison independent of creation order.
    Check(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%' ORDER BY sql", -1, &stmt, nullptr), db,
          "schema");
    while (sqlite3_step(stmt) == SQLITE_ROW) sql.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return sql;
}

// Whether the book was made from the schema as it stands now.
bool HasCurrentSchema(const std::string& path)
{
    sqlite3* book = nullptr;
    sqlite3* fresh = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &book, SQLITE_OPEN_READONLY, nullptr), book, "open");
    Check(sqlite3_open(":memory:", &fresh), fresh, "open");
    Exec(fresh, ReadFile(DP_SCHEMA_SQL));
    const bool same = SchemaOf(book) == SchemaOf(fresh);
    sqlite3_close(book);
    sqlite3_close(fresh);
    return same;
}
} // namespace

std::string EnsureBook(bool rebuild)
{
    const std::string path = TDM::DefaultDatabasePath().toStdString();
    // The schema is compared only when the file exists, because the || short-circuits.
    if (rebuild || !QFileInfo::exists(QString::fromStdString(path)) || !HasCurrentSchema(path)) {
        QElapsedTimer t;
        t.start();
        std::printf("making %s ...\n", path.c_str());
        MakeBook(path);
        std::printf("made in %.1f s\n", double(t.elapsed()) / 1000);
    }
    return path;
}

namespace {
// Each override exits through the noreturn Fail, so the bodies need no return value.
class FailingDialogs : public Dialogs {
public:
    void ShowMessage(const QString& text) override { Fail("message", text); }
    int MessageYesNo(const QString& text) override { Fail("question", text); }
    bool OpenFile(const QString&, QString&) override { Fail("open dialog", {}); }
    bool SaveFile(const QString&, const QString&, const QString&, QString&) override { Fail("save dialog", {}); }
    bool Print(QPrinter&) override { Fail("print dialog", {}); }
    bool PageSetup(QPrinter&) override { Fail("page setup", {}); }

private:
    [[noreturn]] static void Fail(const char* what, const QString& text)
    {
        std::fprintf(stderr, "unexpected %s: %s\n", what, qPrintable(text));
        std::exit(1);
    }
};
} // namespace

void FailOnDialogs() { InstallDialogs(std::make_unique<FailingDialogs>()); }

// Other arguments are ignored. A non-numeric or lower --runs value becomes 1.
void ParseOptions(int argc, char** argv, bool& rebuild, int& runs)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--rebuild") == 0) rebuild = true;
        else if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    }
}

// From a line such as "VmRSS:   12345 kB" this returns 12345; it returns -1 when the file cannot
// be read or the field is absent.
long StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

long MappedKb(const std::string& path)
{
    const QByteArray file = QFileInfo(QString::fromStdString(path)).canonicalFilePath().toUtf8();
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    long kb = 0;
    bool ofFile = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A mapping begins with its address range; its figures follow, one a line.
        const int dash = line.indexOf('-');
        // A header such as "7f00-7f80 r--s 0 08:01 9 /dir/book" has a dash before its first space
        // and decides whether the following "Rss:" lines count; "Rss:  40 kB" then adds 40.
        if (dash > 0 && line.indexOf(' ') > dash) ofFile = line.endsWith(' ' + file);
        else if (ofFile && line.startsWith("Rss:")) kb += line.mid(4).trimmed().split(' ').first().toLong();
    }
    return kb;
}

// The vector is taken by value so that sorting leaves the caller's order intact. For an even count
// the upper middle is chosen (4 values give index 2), and nanoseconds become milliseconds.
double Median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]) / 1e6;
}
} // namespace benchbook
