// Times the account statement on a generated account book of 1,000,000 entries over 20
// years: printing the 50,000-entry account's statement of all years to a PDF file (time,
// pages a second, peak memory), then the CSV file of the 500,000-entry account for all
// years the whole way, its entries read and then the file written, against the sqlite3
// shell writing the same rows and fields to a file from the database, and against the
// same select written through SQLite's C API. The write from the entry grid as it stands
// is printed as a figure of its own: it reads nothing from the database.
//
//   bench_statement [--rebuild] [--runs N]
//
// The book is made once as dPurnavo.sql beside this program and reused; --rebuild makes
// it anew.
#include "bench/benchbook.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"
#include "reports/unitSisanReport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace benchbook;

namespace {
constexpr double kCsvGoal = 1.5;
constexpr double kPrintPeakGoalMb = 400;

// The statement's rows and fields as one select: date, description, money in, money out
// and the running balance from the opening amount, in the entry list's order.
QString StatementSql(int account)
{
    return QStringLiteral(
               "SELECT i.Hizuke,"
               " CASE i.SyubetuNo WHEN 3 THEN s.Namae || '\u3000へ出金' WHEN 4 THEN s.Namae || ' から入金' ELSE h.Namae END,"
               " CASE WHEN i.SyubetuNo IN (2, 4) THEN i.Nyuukin END,"
               " CASE WHEN i.SyubetuNo IN (1, 3) THEN i.Syukkin END,"
               " a.SyokiKingaku + SUM(CASE WHEN i.SyubetuNo IN (2, 4) THEN i.Nyuukin ELSE -i.Syukkin END)"
               "   OVER (ORDER BY i.Hizuke, i.Id)"
               " FROM Items i JOIN Sisan a ON a.Id = i.SisanNo"
               " LEFT JOIN Himoku h ON h.Id = i.HimokuNo LEFT JOIN Sisan s ON s.Id = i.IdouSisanNo"
               " WHERE i.SisanNo = %1 ORDER BY i.Hizuke, i.Id;")
        .arg(account);
}

// The sqlite3 shell writing that select as CSV to a file, from start to exit.
qint64 ShellCsv(const QString& book, const QString& out, int account)
{
    QFile::remove(out);
    QProcess shell;
    shell.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), book, StatementSql(account)});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", shell.readAllStandardError().constData());
        std::exit(1);
    }
    return timer.nsecsElapsed();
}

// The same select through SQLite's C API, every column's text written to a buffered file
// with commas between: what any CSV writer on the database has to do at the least.
qint64 RawCsv(const QString& book, const QString& out, int account)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, StatementSql(account).toUtf8().constData(), -1, &stmt, nullptr), db, "prepare");
    std::FILE* f = std::fopen(out.toUtf8().constData(), "wb");
    if (!f) std::exit(1);
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) std::fputc(',', f);
            if (const unsigned char* text = sqlite3_column_text(stmt, c))
                std::fwrite(text, 1, std::size_t(sqlite3_column_bytes(stmt, c)), f);
        }
        std::fputc('\n', f);
    }
    Check(rc, db, "step");
    std::fclose(f);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return timer.nsecsElapsed();
}

QList<QByteArray> FileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The fields of a CSV line as RFC 4180 quotes them; a CR at its end is no part of it.
QList<QByteArray> Fields(const QByteArray& line)
{
    QList<QByteArray> fields(1);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') fields.last() += line[++i];
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.append(QByteArray());
        else if (c != '\r' || quoted) fields.last() += c;
    }
    return fields;
}

// Loads the account's entries as a click on its row does, then runs body in the statement
// window shown from the menu with all years chosen.
void InStatement(int accountRow, const std::function<void()>& body)
{
    frmMain->grdSisan->SetRow(accountRow);
    frmMain->grdSisanCellClick(nullptr, accountRow);
    QTimer::singleShot(0, frmSisanReport, [&] {
        frmSisanReport->cmbSisanNendo->setCurrentIndex(0);
        body();
        frmSisanReport->close();
    });
    frmMain->mnu4SisanReport->trigger();
}

void FailOnMessages(const ScriptedDialogs& script)
{
    if (script.messages.isEmpty()) return;
    for (const QString& m : script.messages) std::fprintf(stderr, "message: %s\n", qPrintable(m));
    std::exit(1);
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
    const QString book = QString::fromStdString(EnsureBook(rebuild));
    auto* script = new ScriptedDialogs;
    InstallDialogs(std::unique_ptr<Dialogs>(script));
    CreateForms();
    frmMain->show();
    QCoreApplication::processEvents();
    FailOnMessages(*script);

    // Printing first, so that the peak memory is that of the 50,000-entry account.
    const QString pdf = book + QStringLiteral(".statement.pdf");
    std::vector<qint64> prints;
    int rows = 0;
    InStatement(kMiddleAccount - 1, [&] {
        rows = frmMain->grdItem->RowCount();
        for (int r = 0; r < std::max(1, runs / 2); ++r) {
            QFile::remove(pdf);
            script->printAnswers << true;
            script->printFiles << pdf;
            QElapsedTimer timer;
            timer.start();
            frmSisanReport->btnMeisaiPrint->click();
            prints.push_back(timer.nsecsElapsed());
        }
    });
    FailOnMessages(*script);
    QFile file(pdf);
    file.open(QIODevice::ReadOnly);
    const int pages =
        int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"))));
    const double printMs = Median(prints);
    const double peakMb = double(StatusKb("VmHWM:")) / 1024;
    std::printf("printing all years of the account of %d entries to PDF: %.0f ms (median of %zu), %d pages,"
                " %.1f pages/s, %lld bytes; peak rss %.0f MB (goal under %.0f MB)%s\n",
                rows, printMs, prints.size(), pages, pages / (printMs / 1000), file.size(), peakMb, kPrintPeakGoalMb,
                peakMb < kPrintPeakGoalMb ? "" : "  ** over the goal **");
    QFile::remove(pdf);

    // The CSV file of the largest account for all years, against the sqlite3 shell.
    const QString csv = book + QStringLiteral(".statement.csv");
    const QString shellCsv = book + QStringLiteral(".shell.csv");
    const QString rawCsv = book + QStringLiteral(".raw.csv");
    std::vector<qint64> program, loads, shell, raw;
    InStatement(kBigAccount - 1, [&] {
        rows = frmMain->grdItem->RowCount();
        ShellCsv(book, shellCsv, kBigAccount); // warm the file cache
        for (int r = 0; r < runs; ++r) {
            // The statement writes what the entry grid holds; the account's entries are
            // loaded anew too, for the figure of the whole way from the database.
            QElapsedTimer load;
            load.start();
            frmMain->grdSisanCellClick(nullptr, kBigAccount - 1);
            loads.push_back(load.nsecsElapsed());
            QFile::remove(csv);
            script->saveFiles << csv;
            QElapsedTimer timer;
            timer.start();
            frmSisanReport->btnMeisaiCSV->click();
            program.push_back(timer.nsecsElapsed());
            shell.push_back(ShellCsv(book, shellCsv, kBigAccount));
            raw.push_back(RawCsv(book, rawCsv, kBigAccount));
        }
    });
    FailOnMessages(*script);
    // Both files hold the same rows and fields; the program's begins with its two heading lines.
    const QList<QByteArray> ours = FileLines(csv), theirs = FileLines(shellCsv);
    if (ours.size() != theirs.size() + 2) {
        std::fprintf(stderr, "the files differ: %lld and %lld lines\n", qlonglong(ours.size()), qlonglong(theirs.size()));
        return 1;
    }
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        if (Fields(ours[i + 2]) != Fields(theirs[i])) {
            std::fprintf(stderr, "line %lld differs:\n%s\n%s\n", qlonglong(i + 3), ours[i + 2].constData(), theirs[i].constData());
            return 1;
        }
    }
    const double s = Median(shell), c = Median(raw);
    std::vector<qint64> whole(program.size());
    for (std::size_t i = 0; i < program.size(); ++i) whole[i] = loads[i] + program[i];
    const double w = Median(whole);
    std::printf("CSV of all years of the account of %d entries (%lld bytes; the shell's %lld), the same rows and fields,\n"
                "the whole way: the entries read from the database, then the file written\n",
                rows, QFile(csv).size(), QFile(shellCsv).size());
    std::printf("%-34s %12s %12s %7s\n", "", "program ms", "other ms", "ratio");
    std::printf("%-34s %12.0f %12.0f %7.2f   (goal at most %.1f)%s\n", "against the sqlite3 shell", w, s, w / s, kCsvGoal,
                w / s <= kCsvGoal ? "" : "  ** over the goal **");
    std::printf("%-34s %12.0f %12.0f %7.2f\n", "against the C API, buffered", w, c, w / c);
    std::printf("of it: the entries read %.0f ms, the file written from the loaded grid %.0f ms\n", Median(loads),
                Median(program));
    QFile::remove(csv);
    QFile::remove(shellCsv);
    QFile::remove(rawCsv);
    frmMain->hide();
    DestroyForms();
    return 0;
}
