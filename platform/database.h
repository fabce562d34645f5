#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A field as the database holds it: an integer as its value, which costs no text; any
// other value (a text, a fraction, bytes) as SQLite's text of it; NULL as neither.
struct FieldValue {
    enum Type : std::uint8_t { kNull, kInteger, kText };
    Type type = kNull;
    qint64 integer = 0;
    std::string_view text;
};

// The one database connection: the program's own SQLite handle, opened and used through
// SQLite's C API only, so that one copy of SQLite works on the file. Query reads result
// texts straight from the handle: the entry list reads hundreds of thousands of rows.
class Connection {
public:
    explicit Connection(const QString& connectionName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How long a statement waits for a file that another program holds before it gives
    // up with SQLite's "database is locked".
    static constexpr int kBusyWaitMs = 2000;
    // How much of the file SQLite reads through a memory mapping instead of copying each
    // page with a system call. An entry list in date order visits the table's pages out
    // of order, once per row; mapped, a page costs nothing once it is in memory. 256 MiB
    // holds the whole of a book of two million entries (the 1,000,000 entries of the
    // benchmark book take 114 MiB); SQLite reads whatever lies beyond as before. A page
    // counts in the process's resident memory once it has been read.
    static constexpr qint64 kMmapBytes = qint64(256) << 20;

    void SetDriverName(const QString& driver) { driverName_ = driver; }
    QString DriverName() const { return driverName_; }
    // Points the connection at another file; an open connection is closed first.
    void SetDatabase(const QString& path);
    QString Database() const { return path_; }

    // Opens the file; raises DatabaseError with SQLite's text when it cannot.
    void Open();
    bool Connected() const { return db_ != nullptr; }
    // The open SQLite handle; raises DatabaseError when the connection is not open.
    sqlite3* handle() const;
    // The key of the row inserted last on this connection.
    qint64 LastInsertId() const;

    // Told true when a statement starts waiting for a busy file and false when the wait
    // is over, so that the user sees that the program waits.
    void OnBusyWait(std::function<void(bool waiting)> notify) { busyNotify_ = std::move(notify); }

private:
    friend class Query;
    friend class Transaction;
    static int BusyHandler(void* self, int count);
    // Ends a busy wait, if one began, after each call into SQLite that may wait.
    void EndBusyWait();
    // Before a statement that begins a read: a mapping longer than the file is let go.
    void ForgetStaleMapping();
    // Runs a statement without results, such as BEGIN or COMMIT.
    void Run(const char* sql);
    void Close();

    QString name_;
    QString driverName_;
    QString path_;
    sqlite3* db_ = nullptr;
    std::function<void(bool)> busyNotify_;
    QElapsedTimer busySince_; // valid while a statement waits
    qint64 fileBytes_ = 0;    // the file's length when a statement last began a read
};

// One SQL statement with named parameters (":Name"), run or opened and walked row by row.
// Every failure raises DatabaseError with SQLite's own text. Field texts and views are
// valid until the next row.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // A new text forgets the previous statement and its parameters.
    void SetSql(const QString& sql);
    void ParamText(const QString& name, const QString& value);
    void ParamInt(const QString& name, qint64 value);
    void ParamNull(const QString& name);

    // Runs the statement to its end; it can be run again with new parameter values.
    void Exec();
    // Runs a select and stands on its first row.
    void Open();
    bool Eof() const { return eof_; }
    void Next();
    void Close();
    // The number of rows of the whole result, counted by the database.
    int RecordCount();

    int FieldIndex(const char* name) const;
    bool IsNull(int field) const;
    QString Text(int field) const;
    QString Text(const char* name) const { return Text(FieldIndex(name)); }
    std::string_view Utf8(int field) const;
    FieldValue Value(int field) const;
    // The values of these fields, in one call for a whole row.
    void Values(std::span<const int> fields, std::span<FieldValue> values) const;
    // NULL reads as 0; a text that is not a whole number raises ConvertError, a real beyond
    // 64 bits OverflowError.
    qint64 Int(int field) const;
    qint64 Int(const char* name) const { return Int(FieldIndex(name)); }
    double Real(int field) const;

private:
    using Param = std::variant<std::monostate, QString, qint64>;
    void Prepare();
    void BindAll(sqlite3_stmt* stmt) const;
    void Step();
    [[noreturn]] void Fail() const;
    void Finalize();

    Connection& connection_;
    QString sql_;
    std::vector<std::pair<QByteArray, Param>> params_;
    sqlite3_stmt* stmt_ = nullptr;
    QHash<QByteArray, int> fields_; // lower-case column name -> position
    bool eof_ = true;
    bool active_ = false;
};

// A scope in which statements write together: it holds the file's write lock from its
// start, and unless Commit() is called, leaving the scope rolls back everything since it
// began.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& connection_;
    bool done_ = false;
};
