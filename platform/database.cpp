#include "platform/database.h"

#include "platform/errors.h"
#include "platform/sqlcount.h"
#include "platform/textutil.h"

#include <sqlite3.h>

namespace {
// Keeps a busy wait from outliving the call into SQLite that began it.
class BusyWaitScope {
public:
    explicit BusyWaitScope(Connection& connection, void (Connection::*end)()) : connection_(connection), end_(end) {}
    ~BusyWaitScope() { (connection_.*end_)(); }
    BusyWaitScope(const BusyWaitScope&) = delete;
    BusyWaitScope& operator=(const BusyWaitScope&) = delete;

private:
    Connection& connection_;
    void (Connection::*end_)();
};
} // namespace

// ---- Connection ---------------------------------------------------------------------

Connection::Connection(const QString& connectionName) : name_(connectionName) {}

Connection::~Connection() { Close(); }

void Connection::Close()
{
    if (!db_) return;
    // A statement still alive keeps the handle until it is finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::SetDatabase(const QString& path)
{
    Close();
    path_ = path;
}

void Connection::Open()
{
    Close();
    if (driverName_.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("ドライバ '%1' は使えません").arg(driverName_));
    sqlite3* db = nullptr;
    // The program uses its one connection from one thread only: no per-call mutex.
    int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // Reads no page yet: a file that is no database still fails at its first statement.
        const QByteArray mmap = "PRAGMA mmap_size = " + QByteArray::number(kMmapBytes);
        rc = sqlite3_exec(db, mmap.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(text, rc & 0xff);
    }
    sqlite3_busy_handler(db, &Connection::BusyHandler, this);
    db_ = db;
    fileBytes_ = 0;
}

sqlite3* Connection::handle() const
{
    if (!db_) throw DatabaseError(QStringLiteral("データベースに接続されていません"));
    return db_;
}

qint64 Connection::LastInsertId() const { return sqlite3_last_insert_rowid(handle()); }

int Connection::BusyHandler(void* self, int)
{
    auto* c = static_cast<Connection*>(self);
    // One wait per call into SQLite, however many locks that call asks for.
    if (!c->busySince_.isValid()) {
        c->busySince_.start();
        if (c->busyNotify_) c->busyNotify_(true);
    }
    if (c->busySince_.elapsed() >= kBusyWaitMs) return 0;
    sqlite3_sleep(20);
    return 1;
}

void Connection::EndBusyWait()
{
    if (!busySince_.isValid()) return;
    busySince_.invalidate();
    if (busyNotify_) busyNotify_(false);
}

void Connection::ForgetStaleMapping()
{
    // SQLite reads the file's header through its mapping before it looks at the file's
    // length: after another program cut the file shorter between two statements, reading
    // a mapped page past the new end would end the program with a bus error. Without the
    // mapping SQLite reads the file as it is now and reports what is missing; the next
    // page it needs maps the file anew. During a read nothing is checked: its lock keeps
    // SQLite writers out.
    if (!db_ || sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE) return;
    sqlite3_file* file = nullptr;
    sqlite3_int64 bytes = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->xFileSize(file, &bytes) != SQLITE_OK)
        return;
    if (bytes < fileBytes_) {
        sqlite3_int64 none = 0, all = kMmapBytes;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_MMAP_SIZE, &none);
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_MMAP_SIZE, &all);
    }
    fileBytes_ = bytes;
}

void Connection::Run(const char* sql)
{
    sqlite3* db = handle();
    BusyWaitScope wait(*this, &Connection::EndBusyWait);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw DatabaseError(text, rc & 0xff);
    }
}

// ---- Query --------------------------------------------------------------------------

Query::Query(Connection& connection) : connection_(connection) {}

Query::~Query() { Finalize(); }

void Query::Finalize()
{
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    fields_.clear();
    eof_ = true;
    active_ = false;
}

void Query::SetSql(const QString& sql)
{
    Finalize();
    sql_ = sql;
    params_.clear();
}

namespace {
template <typename V>
void Put(std::vector<std::pair<QByteArray, V>>& params, const QString& name, V value)
{
    const QByteArray key = ':' + name.toUtf8();
    for (auto& p : params)
        if (p.first == key) {
            p.second = std::move(value);
            return;
        }
    params.emplace_back(key, std::move(value));
}
} // namespace

void Query::ParamText(const QString& name, const QString& value) { Put(params_, name, Param(value)); }
void Query::ParamInt(const QString& name, qint64 value) { Put(params_, name, Param(value)); }
void Query::ParamNull(const QString& name) { Put(params_, name, Param()); }

void Query::Fail() const
{
    sqlite3* db = connection_.handle();
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db) & 0xff);
}

void Query::Prepare()
{
    connection_.ForgetStaleMapping();
    if (stmt_) {
        sqlite3_reset(stmt_);
    } else {
        sqlite3* db = connection_.handle();
        const QByteArray utf8 = sql_.toUtf8();
        BusyWaitScope wait(connection_, &Connection::EndBusyWait); // reading the schema may wait
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
            Fail();
        }
        if (!stmt_) throw DatabaseError(QStringLiteral("SQL 文がありません"));
        const int n = sqlite3_column_count(stmt_);
        for (int i = 0; i < n; ++i) fields_.insert(QByteArray(sqlite3_column_name(stmt_, i)).toLower(), i);
    }
    BindAll(stmt_);
}

void Query::BindAll(sqlite3_stmt* stmt) const
{
    for (const auto& [key, value] : params_) {
        const int index = sqlite3_bind_parameter_index(stmt, key.constData());
        if (index == 0)
            throw DatabaseError(QStringLiteral("パラメータ %1 が SQL 文にありません").arg(QString::fromUtf8(key)));
        int rc = SQLITE_OK;
        if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else if (const auto* number = std::get_if<qint64>(&value)) {
            rc = sqlite3_bind_int64(stmt, index, *number);
        } else {
            rc = sqlite3_bind_null(stmt, index);
        }
        if (rc != SQLITE_OK) Fail();
    }
}

void Query::Step()
{
    int rc = SQLITE_OK;
    {
        BusyWaitScope wait(connection_, &Connection::EndBusyWait);
        rc = sqlite3_step(stmt_);
    }
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        eof_ = true;
        active_ = false;
        const QString text = QString::fromUtf8(sqlite3_errmsg(connection_.handle()));
        sqlite3_reset(stmt_);
        throw DatabaseError(text, rc & 0xff);
    }
}

void Query::Exec()
{
    Prepare();
    active_ = true;
    do {
        Step();
    } while (!eof_);
    sqlite3_reset(stmt_);
    active_ = false;
}

void Query::Open()
{
    Prepare();
    active_ = true;
    Step();
}

void Query::Next()
{
    if (!active_ || eof_) return;
    Step();
}

void Query::Close()
{
    if (stmt_) sqlite3_reset(stmt_);
    active_ = false;
    eof_ = true;
}

int Query::RecordCount()
{
    sqlite3* db = connection_.handle();
    const QByteArray utf8 = CountSql(sql_).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) Fail();
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{stmt};
    BindAll(stmt);
    if (sqlite3_step(stmt) != SQLITE_ROW) Fail();
    return int(sqlite3_column_int64(stmt, 0));
}

int Query::FieldIndex(const char* name) const
{
    const auto it = fields_.constFind(QByteArray(name).toLower());
    if (it == fields_.constEnd())
        throw DatabaseError(QStringLiteral("フィールド '%1' が見つかりません").arg(QString::fromUtf8(name)));
    return it.value();
}

bool Query::IsNull(int field) const { return sqlite3_column_type(stmt_, field) == SQLITE_NULL; }

std::string_view Query::Utf8(int field) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, field));
    if (!text) return {};
    return {text, std::size_t(sqlite3_column_bytes(stmt_, field))};
}

FieldValue Query::Value(int field) const
{
    switch (sqlite3_column_type(stmt_, field)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return {FieldValue::kInteger, sqlite3_column_int64(stmt_, field), {}};
    default:
        return {FieldValue::kText, 0, Utf8(field)};
    }
}

void Query::Values(std::span<const int> fields, std::span<FieldValue> values) const
{
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) values[i] = Value(fields[i]);
}

QString Query::Text(int field) const
{
    const std::string_view v = Utf8(field);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

qint64 Query::Int(int field) const
{
    switch (sqlite3_column_type(stmt_, field)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, field);
    case SQLITE_FLOAT: {
        // Another program may have stored a real; one beyond 64 bits would wrap around.
        const double value = sqlite3_column_double(stmt_, field);
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        if (!(value >= -kLimit && value < kLimit))
            throw OverflowError(QStringLiteral("%1 は 64 ビットの整数に収まりません").arg(value));
        return qint64(value);
    }
    default:
        return StrToInt64(Text(field));
    }
}

double Query::Real(int field) const { return sqlite3_column_double(stmt_, field); }

// ---- Transaction --------------------------------------------------------------------

// Every transaction here writes, and takes the write lock as it begins, waiting for it as
// any statement does. Begun deferred, a transaction that reads first would ask for the lock
// only at its first write, while holding a read: SQLite then refuses at once, without
// waiting, whenever another program is in the middle of a write.
Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.Run("BEGIN IMMEDIATE"); }

Transaction::~Transaction()
{
    if (done_) return;
    // Never throw from here: the scope may be left by an exception already.
    if (connection_.Connected()) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    connection_.Run("COMMIT");
    done_ = true;
}
