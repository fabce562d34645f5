#include "tests/support/testsupport.h"

#include "app/startup.h"
#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace testsupport {
namespace {
QTemporaryDir* g_dir = nullptr;

struct Db {
    sqlite3* handle = nullptr;
    explicit Db(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &handle) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Db() { sqlite3_close(handle); }
};
} // namespace

QString AppDir() { return g_dir->path(); }
QString DefaultDb() { return AppDir() + QStringLiteral("/dPurnavo.sql"); }

void RunSql(const QString& path, const QString& sql)
{
    Db db(path);
    char* error = nullptr;
    if (sqlite3_exec(db.handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error);
        sqlite3_free(error);
        qFatal("SQL failed: %s\n%s", qPrintable(text), qPrintable(sql));
    }
}

void MakeDatabase(const QString& path, const QString& sql)
{
    QFile::remove(path);
    QFile schema(QStringLiteral(DP_SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly)) qFatal("cannot read %s", DP_SCHEMA_SQL);
    RunSql(path, QString::fromUtf8(schema.readAll()) + sql);
}

QList<QStringList> Rows(const QString& path, const QString& sql)
{
    Db db(path);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("select failed: %s", sqlite3_errmsg(db.handle));
    QList<QStringList> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            row.append(sqlite3_column_type(stmt, i) == SQLITE_NULL
                           ? QStringLiteral("NULL")
                           : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
        }
        rows.append(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

FileLock::FileLock(const QString& path, const char* begin)
{
    if (sqlite3_open(path.toUtf8().constData(), &handle_) != SQLITE_OK || sqlite3_exec(handle_, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot lock %s: %s", qPrintable(path), sqlite3_errmsg(handle_));
}

FileLock::~FileLock() { Release(); }

void FileLock::Release()
{
    if (!handle_) return;
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(handle_);
    handle_ = nullptr;
}

ScriptedDialogs& Script() { return static_cast<ScriptedDialogs&>(Dlg()); }

void StartProgram()
{
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
}

void StopProgram()
{
    QWidget* modal = QApplication::activeModalWidget();
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != frmMain) open.append(w->objectName() + QLatin1Char(' ') + w->metaObject()->className());
    if (modal) modal->close();
    // Closing would write the balances back; the tests that want that close the window.
    if (frmMain) frmMain->hide();
    DestroyForms();
    QVERIFY2(!modal, "a modal dialog was left open");
    QCOMPARE(open, QStringList());
}

void ClickRow(StringGrid* grid, int row)
{
    int column = 0;
    while (column < grid->ColumnCount() && grid->isColumnHidden(column)) ++column;
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    QVERIFY2(rect.isValid(), "the row is not on screen");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void Click(QWidget* widget)
{
    QVERIFY2(widget->isEnabled() && widget->isVisible(), qPrintable(widget->objectName() + QStringLiteral(" cannot be clicked")));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

QStringList ColumnTexts(const StringGrid* grid, const GridColumn* column)
{
    QStringList texts;
    for (int r = 0; r < grid->RowCount(); ++r) texts.append(grid->Cell(column, r));
    return texts;
}

int Run(QObject& tests, int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_dir = &dir;
    // The program finds its default database beside argument 0.
    const QByteArray program = (dir.path() + QStringLiteral("/dPurnavo")).toUtf8();
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(program.constData());
    int count = argc;
    QApplication app(count, args.data());
    QApplication::setQuitOnLastWindowClosed(false);
    UseApplicationFont();
    InstallDialogs(std::make_unique<ScriptedDialogs>());
    return QTest::qExec(&tests, count, args.data());
}

} // namespace testsupport
