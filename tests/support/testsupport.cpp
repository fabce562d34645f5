/*
 * Provides what the GUI tests share. Run sets up an offscreen QApplication whose argument 0 lies
 * in a temporary directory, installs scripted dialogs and runs a test object. sqlite3 helpers
 * build databases from the schema file, read rows back as text, and hold write locks from a second
 * connection, either for a set time on a thread or from the moment the program starts a chosen
 * statement. Input helpers click, type, tab and drive modal windows as a user would, and fail the
 * test when a widget cannot be used. PDF helpers count pages and glyph draws in printed files and
 * check their text.
 */
#include "tests/support/testsupport.h"

#include "tests/support/pdfreading.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <vector>

namespace testsupport {
namespace {
// Points at Run's directory and is valid only while Run is on the stack; AppDir and DefaultDb
// depend on it.
QTemporaryDir* g_dir = nullptr;

// Opens a connection for one scope and closes it when the scope ends; a failure to open ends the
// process.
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
        // qFatal ends the whole run on any SQL error, not just the current test.
        qFatal("SQL failed: %s\n%s", qPrintable(text), qPrintable(sql));
    }
}

void MakeDatabase(const QString& path, const QString& sql)
{
    QFile::remove(path);
    QFile schema(QStringLiteral(DP_SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly)) qFatal("cannot read %s", DP_SCHEMA_SQL);
    // The file is removed first, so each call starts empty. The schema and the extra statements
    // run in one exec, so sql may use the tables the schema has just made.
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
            // Every value comes back as text: NULL as the string NULL, and other values as SQLite
            // renders them, e.g. the integer 5 as "5".
            row.append(sqlite3_column_type(stmt, i) == SQLITE_NULL
                           ? QStringLiteral("NULL")
                           : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
        }
        rows.append(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

QList<QStringList> UntrueBalances()
{
    // Lists the accounts whose balance is not their initial amount plus all incoming minus all
    // outgoing of their items. TOTAL gives 0.0 when an account has no items, and IS NOT also
    // catches a NULL balance.
    return Rows(DefaultDb(), QStringLiteral("SELECT Id, Zankin FROM Sisan s WHERE Zankin IS NOT SyokiKingaku +"
                                            " (SELECT TOTAL(Nyuukin) - TOTAL(Syukkin) FROM Items WHERE SisanNo = s.Id)"));
}

FileLock::FileLock(const QString& path, const char* begin)
{
    // The begin statement opens a transaction on this connection of its own; BEGIN IMMEDIATE takes
    // the write lock at once.
    if (sqlite3_open(path.toUtf8().constData(), &handle_) != SQLITE_OK || sqlite3_exec(handle_, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot lock %s: %s", qPrintable(path), sqlite3_errmsg(handle_));
}

FileLock::~FileLock() { Release(); }

void FileLock::Release()
{
    // Rolls back and closes only once, so the destructor does nothing after an earlier Release.
    if (!handle_) return;
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(handle_);
    handle_ = nullptr;
}

WriteLockFor::WriteLockFor(const QString& path, int ms)
{
    std::promise<void> taken;
    std::future<void> holding = taken.get_future();
    // The thread holds the lock for ms milliseconds and drops it when lock goes out of scope as
    // the thread ends.
    thread_ = std::thread([path, ms, &taken] {
        FileLock lock(path, "BEGIN IMMEDIATE");
        taken.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    // The constructor returns only after the lock is taken, so the code that follows meets a
    // locked file.
    holding.wait();
}

// Blocks until the hold has run out and the lock is gone.
WriteLockFor::~WriteLockFor() { thread_.join(); }

LockAtStatement::LockAtStatement(const QString& path, const QByteArray& sql) : path_(path), sql_(sql)
{
    // Every statement the program's connection starts is traced, with this object as the context.
    sqlite3_trace_v2(DM->FDConnection1.handle(), SQLITE_TRACE_STMT, &LockAtStatement::Trace, this);
}

LockAtStatement::~LockAtStatement()
{
    // Tracing is detached only while the connection is still open; once the data module is gone
    // there is nothing to detach.
    if (DM && DM->FDConnection1.Connected()) sqlite3_trace_v2(DM->FDConnection1.handle(), 0, nullptr, nullptr);
}

int LockAtStatement::Trace(unsigned, void* self, void* statement, void* text)
{
    // Takes a lock only once: the first time a statement starting with sql_ runs while the
    // program's connection has no open transaction. lock_ holds that lock until this object is
    // destroyed.
    auto* me = static_cast<LockAtStatement*>(self);
    // The statement has not taken the file yet: the other program can.
    if (!me->lock_ && sqlite3_get_autocommit(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement))) &&
        QByteArray(static_cast<const char*>(text)).startsWith(me->sql_))
        me->lock_ = std::make_unique<FileLock>(me->path_);
    return 0;
}

// This cast depends on Run having installed a ScriptedDialogs before any test runs.
ScriptedDialogs& Script() { return static_cast<ScriptedDialogs&>(Dlg()); }

void StartProgram()
{
    CreateForms();
    frmMain->show();
    // Waits until the main window is exposed, so clicks and focus act on a window that is actually
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
}

void StopProgram()
{
    // The open windows are gathered before anything is closed, so the report names what the test
    // left behind.
    QWidget* modal = QApplication::activeModalWidget();
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != frmMain) open.append(w->objectName() + QLatin1Char(' ') + w->metaObject()->className());
    if (modal) modal->close();
    // Closing would write the balances back; the tests that want that close the window.
    if (frmMain) frmMain->hide();
    // The checks come after DestroyForms, so even when a check fails no forms are left for the
    // next test.
    DestroyForms();
    QVERIFY2(!modal, "a modal dialog was left open");
    QCOMPARE(open, QStringList());
}

// The row that shows the ID in the entry list, -1 when no row does.
int EntryRow(const QString& id) { return int(ColumnTexts(frmMain->grdItem, frmMain->clm100ID).indexOf(id)); }

void ClickRow(StringGrid* grid, int row)
{
    // The first visible column is used because a hidden column has no rectangle to click.
    int column = 0;
    while (column < grid->ColumnCount() && grid->isColumnHidden(column)) ++column;
    const QModelIndex index = grid->model()->index(row, column);
    // Scrolling first brings the row into the viewport, so its rectangle is valid.
    grid->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    QVERIFY2(rect.isValid(), "the row is not on screen");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void Click(QWidget* widget)
{
    QVERIFY2(widget->isEnabled() && widget->isVisible(), qPrintable(widget->objectName() + QStringLiteral(" cannot be clicked")));
    // Clicks 8 pixels in from the left edge, at half height, so narrow widgets are still hit.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

// Walks the focus chain forward or back from from and returns the first widget Tab would move to:
// one that takes tab focus, is enabled and visible, sits in the same window, is not inside from
// and has no focus proxy. Returns nullptr when a full round finds none.
QWidget* TabTarget(QWidget* from, bool next)
{
    QWidget* w = from;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->window() == from->window() &&
            !from->isAncestorOf(w) && !w->focusProxy())
            return w;
    } while (w != from);
    return nullptr;
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    // Selecting everything and pressing Delete empties the field the way a user would, through the
    // same edit signals.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    // ASCII text is typed key by key; any other text arrives as one committed string, the way an
    // input method hands over composed text.
    if (ascii) {
        QTest::keyClicks(edit, text);
    } else {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    // The field must show exactly this text, so a validator or length limit that changes it fails
    // the test.
    QCOMPARE(edit->text(), text);
}

namespace {
// Triggers the command and, once a modal window is up (the expected one when given), runs
// body on it and closes what body left open. The timer belongs to this scope: should no
// window be shown, it dies with the scope instead of firing in some later test.
void RunWhileModal(QAction* command, QWidget* expected, const std::function<void(QWidget*)>& body)
{
    bool shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QWidget* window = QApplication::activeModalWidget();
        shown = window != nullptr && (expected == nullptr || window == expected);
        if (shown) body(window);
        // The window is closed even when it is not the expected one, so that trigger can return.
        if (window && window->isVisible()) window->close();
    });
    // A zero timer fires on the first pass of an event loop, here the loop of the modal window
    // that trigger opens, so body runs while that window is up.
    timer.start(0);
    command->trigger();
    // shown stays false when no modal window came up or a different one did.
    QVERIFY2(shown, qPrintable(command->objectName() + QStringLiteral(" showed no modal window")));
}
} // namespace

void WhileModal(QAction* command, const std::function<void(QWidget*)>& body)
{
    RunWhileModal(command, nullptr, body);
}

void WhileModal(QAction* menuItem, QWidget* window, const std::function<void()>& whileOpen)
{
    RunWhileModal(menuItem, window, [&](QWidget*) { whileOpen(); });
}

void ChooseItem(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text + QStringLiteral(" is not listed")));
    box->setCurrentIndex(index);
}

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items.append(box->itemText(i));
    return items;
}

int PdfPageCount(const QString& path)
{
    QFile file(path);
    // Returns -1 when the file cannot be read.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // Every page is an object of type /Page; the page tree's are /Pages.
    const QString pdf = QString::fromLatin1(file.readAll());
    // Latin-1 keeps one character per byte, so binary data does not disturb the search; the
    // lookahead rejects /Pages.
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"))));
}

QList<int> PdfPageGlyphs(const QString& path)
{
    const QString pdf = QString::fromLatin1(ReadAll(path));
    // object finds the text of an indirect object by its number, between "N 0 obj" and the next
    // endobj, and returns empty text when there is none.
    const auto object = [&pdf](const QString& number) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?:^|\\n)%1 0 obj\\s(.*?)endobj").arg(number),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(pdf);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    // first returns the first capture of pattern in text, and empty text when there is no match.
    const auto first = [](const QString& pattern, const QString& text) {
        return QRegularExpression(pattern).match(text).captured(1);
    };
    // The pages in order are the page tree's kids; Qt draws each glyph with its own Tj.
    const QRegularExpressionMatch kids = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(pdf);
    // A file without a page tree gives an empty list.
    if (!kids.hasMatch()) return {};
    QList<int> glyphs;
    for (auto page = QRegularExpression(QStringLiteral("(\\d+) 0 R")).globalMatch(kids.captured(1)); page.hasNext();) {
        const QString contents = object(first(QStringLiteral("/Contents (\\d+) 0 R"), object(page.next().captured(1))));
        // The stream length is either written in place or given as a reference to an object that
        // holds the number.
        QString length = first(QStringLiteral("/Length (\\d+)\\s*[/>]"), contents);
        if (length.isEmpty()) length = object(first(QStringLiteral("/Length (\\d+) 0 R"), contents)).trimmed();
        // 7 is the length of "stream\n", so from is the first byte of the data.
        const qsizetype from = contents.indexOf(QLatin1String("stream\n")) + 7;
        QByteArray data = contents.mid(from, length.toInt()).toLatin1();
        if (contents.contains(QLatin1String("/FlateDecode"))) {
            // qUncompress wants the size first; a guess grows as it needs.
            const quint32 guess = quint32(data.size()) * 8;
            const char size[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
            data = qUncompress(QByteArray(size, 4) + data);
        }
        // One count per page, in page tree order; pages that draw different texts give different
        // counts.
        glyphs.append(int(QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("\\bTj\\b")))));
    }
    return glyphs;
}

// print runs twice, taking the queued files and ranges in order: first into all.pdf with the range
// (0, 0), then into chosen.pdf with from to to. When pages is 0, the second print must write no
// file.
void CheckChosenPages(const std::function<void()>& print, int from, int to, int pages)
{
    const QString all = AppDir() + QStringLiteral("/all.pdf");
    const QString chosen = AppDir() + QStringLiteral("/chosen.pdf");
    QFile::remove(chosen);
    Script().printFiles << all << chosen;
    Script().printPages << qMakePair(0, 0) << qMakePair(from, to);
    print();
    print();
    QCOMPARE(Script().messages, QStringList());
    const QList<int> everyPage = PdfPageGlyphs(all);
    QVERIFY(everyPage.size() > 1);
    if (pages == 0) {
        QVERIFY(!QFile::exists(chosen));
        return;
    }
    QCOMPARE(PdfPageCount(chosen), pages);
    // The very pages chosen, told apart by what they draw.
    QCOMPARE(PdfPageGlyphs(chosen), everyPage.mid(qMax(from, 1) - 1, pages));
}

void AddAmountRows()
{
    QTest::addColumn<qint64>("amount");
    qint64 nines = 0;
    // The rows hold 1 to 13 nines, from 9 up to 9999999999999, followed by the largest qint64.
    for (int digits = 1; digits <= 13; ++digits) {
        nines = nines * 10 + 9;
        QTest::addRow("%d digits", digits) << nines;
    }
    QTest::newRow("19 digits, the largest amount") << std::numeric_limits<qint64>::max();
}

void VerifyPdfText(const QString& path, const QStringList& words)
{
    const QString text = QString::fromUtf8(
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    // ToolOutput has already failed the test, and checking the empty text would only add failures.
    if (QTest::currentTestFailed()) return;
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" is not in the text: ") + text));
    // Radicals, and symbols drawn with the glyph of a fullwidth character (∕ for ／, 〈〉 for 〈〉).
    QString lookalikes;
    // Characters in the radicals blocks U+2E80 to U+2FDF and the three listed symbols count as
    // lookalikes, and the text must contain none.
    for (const QChar c : text)
        if ((c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) || c.unicode() == 0x2215 || c.unicode() == 0x2329 ||
            c.unicode() == 0x232A)
            lookalikes += c;
    QCOMPARE(lookalikes, QString());
}

QString LongName(int length, bool latin)
{
    // Names as a household book holds them, full-width throughout or with Latin words,
    // digits, quotes and blanks among the kanji and kana.
    static const QString kFull = QStringLiteral("基本給与手当通勤交通費住宅手当家族手当残業手当深夜勤務手当休日出勤手当"
                                                "単身赴任手当資格手当役職手当特別調整手当皆勤精勤手当燃料費補助");
    static const QString kMixed = QStringLiteral("iPhone15下取りAmazonギフト券2024年分it's \"OK\"—"
                                                 "Walmart返品No.123セール品BIC CAMERA");
    const QString& source = latin ? kMixed : kFull;
    QString name;
    while (name.size() < length) name += source;
    return name.left(length);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splits one CSV line: commas inside quotes stay in the field, and a doubled quote inside quotes
// becomes one quote. Example: a,"b,""c""", gives a, then b,"c", then an empty last field.
QStringList CsvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended after the loop, so an empty line gives one empty field.
    fields.append(field);
    return fields;
}

QStringList ColumnTexts(const StringGrid* grid, const GridColumn* column)
{
    QStringList texts;
    for (int r = 0; r < grid->RowCount(); ++r) texts.append(grid->Cell(column, r));
    return texts;
}

int Run(QObject& tests, int argc, char** argv)
{
    // Runs offscreen unless a platform is already set, so the tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The directory lasts while the tests run and is removed when Run returns.
    QTemporaryDir dir;
    g_dir = &dir;
    // The program finds its default database beside argument 0.
    const QByteArray program = (dir.path() + QStringLiteral("/dPurnavo")).toUtf8();
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(program.constData());
    int count = argc;
    // count is passed by reference: QApplication may remove the options it takes, and qExec then
    // sees only what remains.
    QApplication app(count, args.data());
    QApplication::setQuitOnLastWindowClosed(false);
    UseApplicationFont();
    // Dialogs are scripted from the start, which Script relies on.
    InstallDialogs(std::make_unique<ScriptedDialogs>());
    return QTest::qExec(&tests, count, args.data());
}

} // namespace testsupport
