#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>

class GridColumn;
class QAction;
class QComboBox;
class QLineEdit;
class StringGrid;
struct sqlite3;

namespace testsupport {

// The folder of the test program's argument 0; the program's default database lies here.
QString AppDir();
QString DefaultDb();

// A new database file from db/schema.sql, followed by the given statements.
void MakeDatabase(const QString& path, const QString& sql = QString());
// Runs statements on a database file through a connection of its own.
void RunSql(const QString& path, const QString& sql);
// The rows of a select, every value as text and NULL as "NULL".
QList<QStringList> Rows(const QString& path, const QString& sql);

// The accounts of the default database, Id and Zankin, whose stored balance is not their
// opening amount plus what their entries brought in less what they took out.
QList<QStringList> UntrueBalances();

// Holds a database file from a connection of its own, as another program does, until
// Release() or the end of its scope. "BEGIN EXCLUSIVE" keeps out readers and writers,
// "BEGIN IMMEDIATE" only writers.
class FileLock {
public:
    explicit FileLock(const QString& path, const char* begin = "BEGIN EXCLUSIVE");
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    void Release();

private:
    sqlite3* handle_ = nullptr;
};

// Another program in the middle of a write: from a connection of its own, on a thread of
// its own, it takes SQLite's write lock ("BEGIN IMMEDIATE") before the constructor returns
// and lets go after ms milliseconds, whatever this thread is doing then (waiting inside
// SQLite for the file, say). The destructor waits until it has let go.
class WriteLockFor {
public:
    WriteLockFor(const QString& path, int ms);
    ~WriteLockFor();
    WriteLockFor(const WriteLockFor&) = delete;
    WriteLockFor& operator=(const WriteLockFor&) = delete;

private:
    std::thread thread_;
};

// Another program takes the file, as FileLock does, at the moment the program's own
// connection begins a statement whose text starts with sql outside a transaction (the
// first such statement after this is made), and holds it until the end of its scope.
class LockAtStatement {
public:
    LockAtStatement(const QString& path, const QByteArray& sql);
    ~LockAtStatement();
    LockAtStatement(const LockAtStatement&) = delete;
    LockAtStatement& operator=(const LockAtStatement&) = delete;
    bool Taken() const { return lock_ != nullptr; }

private:
    static int Trace(unsigned type, void* self, void* statement, void* text);
    QString path_;
    QByteArray sql_;
    std::unique_ptr<FileLock> lock_;
};

// The scripted dialogs every test program runs with.
ScriptedDialogs& Script();

// Starts the program as main() does, without the event loop, and shows the main window.
void StartProgram();
// Ends it; fails the running test when a modal dialog or another window is left open.
void StopProgram();

// The row of the entry grid whose Id is id; -1 when none is.
int EntryRow(const QString& id);
// Clicks a grid row as the user does, on its first visible cell.
void ClickRow(StringGrid* grid, int row);
// Clicks a widget (a radio button, a push button) as the user does.
void Click(QWidget* widget);
// The control that Tab (next) or Shift+Tab leads to from a widget: the next or previous one
// in its window's focus chain, outside the widget, that takes focus by Tab and can be used.
QWidget* TabTarget(QWidget* from, bool next);

// Types into an edit box as the user does, replacing what it held: keys for plain ASCII,
// an input method's commit for Japanese.
void TypeInto(QLineEdit* edit, const QString& text);
// Triggers a menu command that shows a window modally, runs body while the window is up,
// then closes it as the user does.
void WhileModal(QAction* command, const std::function<void(QWidget* window)>& body);

// Chooses the item with this text in a combo box, as the user does.
void ChooseItem(QComboBox* box, const QString& text);
QStringList Items(const QComboBox* box);

// The number of pages of a PDF file; -1 when it cannot be read.
int PdfPageCount(const QString& path);
// The glyphs each page of a PDF file written by Qt draws, page by page; a page's content
// told apart from another's without a PDF tool. Empty when the file cannot be read.
QList<int> PdfPageGlyphs(const QString& path);
// Prints twice with print(), the print dialog answered with OK: every page to one PDF
// file, then the pages from to to (the dialog's choice) to another, which must hold
// exactly those pages of the first, pages of them; no file at all when pages is 0.
void CheckChosenPages(const std::function<void()>& print, int from, int to, int pages);
// A column "amount" and its rows for a table of printed amounts: 1 to 13 digits, all
// nines, and the largest amount there is.
void AddAmountRows();

// Chooses a menu item that shows a window modally and runs whileOpen once the window is up;
// a window that whileOpen leaves open is closed then, so that the modal showing always ends.
void WhileModal(QAction* menuItem, QWidget* window, const std::function<void()>& whileOpen);

// Checks the text layer of a PDF file as a reader copies it out (pdftotext of
// poppler-utils): it holds every word and no CJK radical (U+2E80 to U+2FDF) nor symbol
// that would stand there for a look-alike character printed.
void VerifyPdfText(const QString& path, const QStringList& words);

// A name of length characters from a book: full-width kanji and kana, or (latin) Latin
// words, digits, quotes and blanks among them.
QString LongName(int length, bool latin = false);

// The whole of a file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// The fields of one CSV line, quotes as RFC 4180 writes them.
QStringList CsvFields(const QString& line);

// The texts of one grid column, row by row.
QStringList ColumnTexts(const StringGrid* grid, const GridColumn* column);

// Runs the test object with a QApplication whose argument 0 lies in a temporary folder.
int Run(QObject& tests, int argc, char** argv);

} // namespace testsupport

#define DP_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestClass tests;                                                                           \
        return testsupport::Run(tests, argc, argv);                                                \
    }
