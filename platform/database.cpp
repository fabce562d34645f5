#include "platform/database.h"

#include "platform/errors.h"
#include "platform/sqlcount.h"
#include "platform/textutil.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace {
QString QtDriverFor(const QString& driverName)
{
    return driverName.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("QSQLITE")
                                                                                   : driverName;
}

QString ErrorText(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

void RunPlain(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}
} // namespace

// ---- Connection ---------------------------------------------------------------------

Connection::Connection(const QString& connectionName) : name_(connectionName) {}

Connection::~Connection()
{
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
}

void Connection::SetDatabase(const QString& path)
{
    if (QSqlDatabase::contains(name_)) QSqlDatabase::database(name_, false).close();
    path_ = path;
}

void Connection::Open()
{
    const QString driver = QtDriverFor(driverName_);
    if (QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).driverName() != driver) {
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(driver, name_);
    if (db.isOpen()) db.close();
    db.setDatabaseName(path_);
    if (!db.open()) throw DatabaseError(ErrorText(db.lastError()));
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(h.constData())) {
        db.close();
        throw DatabaseError(QStringLiteral("SQLite のデータベースではありません"));
    }
}

bool Connection::Connected() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

sqlite3* Connection::handle() const
{
    if (!Connected()) throw DatabaseError(QStringLiteral("データベースに接続されていません"));
    const QVariant h = QSqlDatabase::database(name_, false).driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

qint64 Connection::LastInsertId() const { return sqlite3_last_insert_rowid(handle()); }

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

void Query::ParamText(const QString& name, const QString& value) { Put(params_, name, Value(value)); }
void Query::ParamInt(const QString& name, qint64 value) { Put(params_, name, Value(value)); }
void Query::ParamNull(const QString& name) { Put(params_, name, Value()); }

void Query::Fail() const { throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(connection_.handle()))); }

void Query::Prepare()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
    } else {
        sqlite3* db = connection_.handle();
        const QByteArray utf8 = sql_.toUtf8();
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
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        eof_ = true;
        active_ = false;
        const QString text = QString::fromUtf8(sqlite3_errmsg(connection_.handle()));
        sqlite3_reset(stmt_);
        throw DatabaseError(text);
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
    case SQLITE_FLOAT:
        return qint64(sqlite3_column_double(stmt_, field));
    default:
        return StrToInt64(Text(field));
    }
}

double Query::Real(int field) const { return sqlite3_column_double(stmt_, field); }

// ---- Transaction --------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    RunPlain(connection_.handle(), "BEGIN");
}

Transaction::~Transaction()
{
    if (done_) return;
    // Never throw from here: the scope may be left by an exception already.
    if (connection_.Connected()) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    RunPlain(connection_.handle(), "COMMIT");
    done_ = true;
}
