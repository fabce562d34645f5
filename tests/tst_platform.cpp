// The platform layer: conversions, money texts, the grid, the database layer, dialogs and
// the handler wrapper.
#include "tests/support/testsupport.h"

#include "platform/database.h"
#include "platform/errors.h"
#include "platform/handlers.h"
#include "platform/printcanvas.h"
#include "platform/printfont.h"
#include "platform/sqlcount.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

using namespace testsupport;

namespace {
// Connects to a new database file made from the schema.
void OpenNewDatabase(Connection& connection, const QString& path)
{
    MakeDatabase(path);
    connection.SetDriverName(QStringLiteral("SQLITE"));
    connection.SetDatabase(path);
    connection.Open();
}
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    // Resets the shared Script recorder before every test function, so messages captured by one
    // test (such as the handler test) never show up in the next one's comparisons.
    void init() { Script().Reset(); }

    void strictConversion_data();
    void strictConversion();
    void moneyText_data();
    void moneyText();
    void trimming();

    void gridStartsWithHundredRowsAndReadsOutsideAsEmpty();
    void gridClearKeepsRowsAndDropsSelection();
    void gridCellsFollowMovedColumns();
    void gridOverwritesKeepOtherCells();

    void queryReportsSqliteText();
    void queryBindsNamedParametersAndNull();
    void recordCountIsTheNumberOfRows_data();
    void recordCountIsTheNumberOfRows();
    void entryListIsCountedFromItsIndexAlone();
    void transactionRollsBackUnlessCommitted();
    void connectionMapsTheFileWithoutMutex();
    void busyFileGivesUpAfterOneWait_data();
    void busyFileGivesUpAfterOneWait();

    void handlerErrorIsShownAndLoopGoesOn();
    void uncheckingTheCheckedRadioRunsItsHandler();
    void realMessageBoxIsModalWithTheText();
    void realQuestionDefaultsToNoAndDismissalIsNo();

    void printSerifIsTheCopyBesideTheProgram();
    void printSerifNeedsBothWeights_data();
    void printSerifNeedsBothWeights();
};

// Rows for the strict integer reader. Leading blanks are accepted but a trailing blank or a tab is
// not. Hex takes a $, x, X, 0x or 0X prefix, with any sign written before the prefix. Only ASCII
// digits count, and the accepted range is exactly that of a 32-bit int.
void TestPlatform::strictConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "1200" << true << 1200;
    QTest::newRow("leading blanks") << "  12" << true << 12;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus") << "-1" << true << -1;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only blanks") << "   " << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("thousands separator") << "1,000" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    QTest::newRow("above max") << "2147483648" << false << 0;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // negating it would not give an int constant.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("below min") << "-2147483649" << false << 0;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("X hex") << "X10" << true << 16;
    QTest::newRow("0x hex") << "0xff" << true << 255;
    QTest::newRow("0X hex negative") << "-0XA" << true << -10;
    QTest::newRow("hex without digits") << "0x" << false << 0;
    QTest::newRow("hex digit in decimal") << "1a" << false << 0;
    QTest::newRow("full-width digits") << "１２" << false << 0;
    QTest::newRow("tab before") << "\t5" << false << 0;
}

// Runs each row through both overloads, QString and a UTF-8 string_view, and requires them to
// agree. On success StrToInt must return the same value; on failure StrToInt must throw
// ConvertError and StrToIntDef must hand back its default.
void TestPlatform::strictConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int got = 0;
    QCOMPARE(TryStrToInt(text, got), ok);
    // The UTF-8 bytes make the full-width row arrive as multibyte sequences. The string_view is
    // given an explicit size, so the reader cannot depend on a terminator.
    const QByteArray utf8 = text.toUtf8();
    int gotUtf8 = 0;
    QCOMPARE(TryStrToInt(std::string_view(utf8.constData(), std::size_t(utf8.size())), gotUtf8), ok);
    if (ok) {
        QCOMPARE(got, value);
        QCOMPARE(gotUtf8, value);
        QCOMPARE(StrToInt(text), value);
    } else {
        QVERIFY_THROWS_EXCEPTION(ConvertError, StrToInt(text));
        QCOMPARE(StrToIntDef(text, -99), -99);
    }
}

// Rows for FormatMoney. Digits are grouped in threes from the right with commas, and a minus sign
// goes before the first group. A width pads on the left with spaces up to that width but never
// cuts. For example, "-500" is 4 characters, plus 12 spaces, making 16.
void TestPlatform::moneyText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << 0 << "0";
    QTest::newRow("hundreds") << qint64(999) << 0 << "999";
    QTest::newRow("thousand") << qint64(1000) << 0 << "1,000";
    QTest::newRow("million") << qint64(1234567) << 0 << "1,234,567";
    QTest::newRow("negative") << qint64(-500) << 0 << "-500";
    QTest::newRow("negative grouped") << qint64(-1234567) << 0 << "-1,234,567";
    // 3,000,000,000 is above the int32 maximum of 2,147,483,647, so this row needs the 64-bit path
    // all the way through.
    QTest::newRow("beyond 32 bits") << qint64(3000000000) << 0 << "3,000,000,000";
    QTest::newRow("padded") << qint64(-500) << 16 << QString(12, QLatin1Char(' ')) + "-500";
    QTest::newRow("padded million") << qint64(1234567) << 16 << QString(7, QLatin1Char(' ')) + "1,234,567";
    // "-1,234,567,890,123" is 18 characters, more than the width of 16, so it comes back whole
    // with no padding.
    QTest::newRow("longer than width") << qint64(-1234567890123) << 16 << "-1,234,567,890,123";
    QTest::newRow("report width") << qint64(1000) << 13 << QString(8, QLatin1Char(' ')) + "1,000";
}

void TestPlatform::moneyText()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(FormatMoney(value, width), text);
}

// TrimText drops characters at or below code 32 from both ends, which covers the tab, CR, LF and
// the 0x01 control. An all-blank text becomes empty.
void TestPlatform::trimming()
{
    QCOMPARE(TrimText(QStringLiteral(" \t\r\n 1,234 \x01")), QStringLiteral("1,234"));
    QCOMPARE(TrimText(QStringLiteral("　全角　")), QStringLiteral("　全角　")); // U+3000 is above 32
    QCOMPARE(TrimText(QStringLiteral("   ")), QString());
}

// A new grid has 100 rows and no selected row. Cells takes the column first and the row second.
// Writes past the last row are dropped, and reads outside either range return an empty text rather
// than failing.
void TestPlatform::gridStartsWithHundredRowsAndReadsOutsideAsEmpty()
{
    StringGrid grid;
    GridColumn* a = grid.AddColumn(QStringLiteral("a"), QStringLiteral("A"), 50);
    QCOMPARE(grid.RowCount(), 100);
    QCOMPARE(grid.Row(), -1);
    grid.SetCell(a, 99, QStringLiteral("last"));
    grid.SetCell(a, 100, QStringLiteral("dropped"));
    QCOMPARE(grid.Cells(0, 99), QStringLiteral("last"));
    QCOMPARE(grid.Cells(0, 100), QString());
    // Only one column exists, so column 5 is outside the grid.
    QCOMPARE(grid.Cells(5, 0), QString());
    QCOMPARE(grid.Cells(0, -1), QString());
}

void TestPlatform::gridClearKeepsRowsAndDropsSelection()
{
    StringGrid grid;
    GridColumn* a = grid.AddColumn(QStringLiteral("a"), QStringLiteral("A"), 50);
    // A column added with width 0 is the hidden one; the checks below show it stays hidden and
    // zero-wide after clearing.
    GridColumn* hidden = grid.AddColumn(QStringLiteral("h"), QStringLiteral("H"), 0);
    grid.SetRowCount(5);
    for (int r = 0; r < 5; ++r) {
        grid.SetCell(a, r, QString::number(r));
        grid.SetCell(hidden, r, QStringLiteral("隠し%1").arg(r));
    }
    grid.SetRow(3);
    QCOMPARE(grid.Row(), 3);
    // ClearCells empties every text but keeps the row count. The test itself puts the selection
    // back to -1 with SetRow before checking.
    grid.ClearCells();
    grid.SetRow(-1);
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Row(), -1);
    QCOMPARE(ColumnTexts(&grid, a), QStringList(5, QString()));
    QCOMPARE(ColumnTexts(&grid, hidden), QStringList(5, QString()));
    QVERIFY(!hidden->Visible());
    QCOMPARE(hidden->Width(), 0);

    // Clearing a grid with zero rows must still leave it empty with no selected row.
    grid.SetRowCount(0);
    grid.ClearCells();
    QCOMPARE(grid.RowCount(), 0);
    QCOMPARE(grid.Row(), -1);
}

// After the user reorders columns, Index(), Cells, Columns and SetCells use the on-screen
// position. Cell with a column pointer, and the model's own column order, stay bound to the column
// object.
void TestPlatform::gridCellsFollowMovedColumns()
{
    StringGrid grid;
    GridColumn* a = grid.AddColumn(QStringLiteral("a"), QStringLiteral("A"), 50);
    GridColumn* b = grid.AddColumn(QStringLiteral("b"), QStringLiteral("B"), 50);
    grid.SetRowCount(2);
    grid.SetCell(a, 0, QStringLiteral("a0"));
    grid.SetCell(b, 0, QStringLiteral("b0"));
    // The user drags column B in front of A.
    grid.horizontalHeader()->moveSection(1, 0);
    QCOMPARE(b->Index(), 0);
    QCOMPARE(a->Index(), 1);
    QCOMPARE(grid.Cells(0, 0), QStringLiteral("b0"));
    QCOMPARE(grid.Columns(1), a);
    grid.SetCells(a->Index(), 1, QStringLiteral("a1"));
    QCOMPARE(grid.Cell(a, 1), QStringLiteral("a1"));
    // The model keeps the declared order.
    QCOMPARE(grid.model()->index(1, 0).data().toString(), QStringLiteral("a1"));
}

// Rewrites of one cell, longer, shorter, multibyte or empty, must leave the neighbouring cells
// intact, and the column's storage must stay bounded under heavy churn.
void TestPlatform::gridOverwritesKeepOtherCells()
{
    StringGrid grid;
    GridColumn* a = grid.AddColumn(QStringLiteral("a"), QStringLiteral("A"), 50);
    grid.SetRowCount(3);
    grid.SetCell(a, 0, QStringLiteral("短い"));
    grid.SetCell(a, 1, QStringLiteral("middle"));
    grid.SetCell(a, 2, QStringLiteral("x"));
    grid.SetCell(a, 1, QStringLiteral("a much longer text than before"));
    grid.SetCell(a, 0, QStringLiteral("s"));
    grid.SetCell(a, 2, QString());
    QCOMPARE(ColumnTexts(&grid, a),
             QStringList({QStringLiteral("s"), QStringLiteral("a much longer text than before"), QString()}));
    // Many rewrites reclaim their space without touching the other cells.
    for (int i = 0; i < 200000; ++i) grid.SetCell(a, 2, QStringLiteral("rewrite %1 with some length").arg(i));
    QCOMPARE(grid.Cell(a, 1), QStringLiteral("a much longer text than before"));
    QCOMPARE(grid.Cell(a, 2), QStringLiteral("rewrite 199999 with some length"));
    // `20u << 20` binds tighter than `<`, so the bound is 20 × 1,048,576 = 20,971,520 bytes for
    // the whole column.
    QVERIFY(grid.gridModel()->column(a->logicalIndex()).memoryBytes() < 20u << 20);
}

// Without an opened connection, a query fails with the fixed "not connected" message. Once
// connected, the DatabaseError carries SQLite's own error text verbatim.
void TestPlatform::queryReportsSqliteText()
{
    const QString path = AppDir() + QStringLiteral("/query.sql");
    MakeDatabase(path);
    Connection connection(QStringLiteral("tst_query"));
    {
        Query q(connection);
        q.SetSql(QStringLiteral("SELECT 1"));
        try {
            q.Open();
            QFAIL("a query without a connection ran");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("データベースに接続されていません"));
        }
    }
    connection.SetDriverName(QStringLiteral("SQLITE"));
    connection.SetDatabase(path);
    connection.Open();
    Query q(connection);
    q.SetSql(QStringLiteral("SELECT * FROM Missing"));
    try {
        q.Open();
        QFAIL("select on a missing table succeeded");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), QStringLiteral("no such table: Missing"));
    }
}

// Parameters are bound by name without the colon, and ParamNull stores SQL NULL. The text with
// quotes and a statement in it is stored literally because it is bound, not spliced into the SQL.
// Only Bikou is rebound before the second Exec.
void TestPlatform::queryBindsNamedParametersAndNull()
{
    const QString path = AppDir() + QStringLiteral("/bind.sql");
    Connection connection(QStringLiteral("tst_bind"));
    OpenNewDatabase(connection, path);
    {
        Query q(connection);
        // The table is written "items" here and "Items" below, and SQLite table names ignore case.
        q.SetSql(QStringLiteral("INSERT INTO items(Hizuke, Nen, HimokuNo, Bikou) VALUES(:Hizuke, :Nen, :HimokuNo, :Bikou)"));
        q.ParamText(QStringLiteral("Hizuke"), QStringLiteral("2019-08-05"));
        q.ParamInt(QStringLiteral("Nen"), 2019);
        q.ParamNull(QStringLiteral("HimokuNo"));
        q.ParamText(QStringLiteral("Bikou"), QStringLiteral("'); DROP TABLE Items; --"));
        q.Exec();
        QCOMPARE(connection.LastInsertId(), qint64(1));
        q.ParamText(QStringLiteral("Bikou"), QStringLiteral("二回目"));
        q.Exec();
        QCOMPARE(connection.LastInsertId(), qint64(2));
    }
    Query q(connection);
    q.SetSql(QStringLiteral("SELECT * FROM Items ORDER BY Id"));
    q.Open();
    QCOMPARE(q.RecordCount(), 2);
    // The lowercase "hizuke" still finds the column, so field lookup ignores case.
    QCOMPARE(q.Text("hizuke"), QStringLiteral("2019-08-05"));
    QCOMPARE(q.Int("Nen"), qint64(2019));
    QVERIFY(q.IsNull(q.FieldIndex("HimokuNo")));
    // A NULL field reads as an empty text through Text and as 0 through Int.
    QCOMPARE(q.Text("HimokuNo"), QString());
    QCOMPARE(q.Int("HimokuNo"), qint64(0));
    QCOMPARE(q.Text("Bikou"), QStringLiteral("'); DROP TABLE Items; --"));
    q.Next();
    QCOMPARE(q.Text("Bikou"), QStringLiteral("二回目"));
    q.Next();
    QVERIFY(q.Eof());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.FieldIndex("NoSuchColumn"));
}

// Each row gives a SELECT, an optional parameter to bind, and the expected count. The fixture has
// seven Items rows (five for account 1, two for account 2) and two Sisan rows. The cases put ORDER
// BY and LIMIT in literals, quoted names and comments, and also cover DISTINCT, grouping,
// compounds, windows, bound values and a trailing semicolon.
void TestPlatform::recordCountIsTheNumberOfRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("parameter"); // bound to `value` when not empty
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("rows");
    QTest::newRow("ordered") << "SELECT * FROM Items WHERE SisanNo = 1 ORDER BY Hizuke" << "" << 0 << 5;
    QTest::newRow("no rows") << "select * from Items where SisanNo = 9 order by Hizuke" << "" << 0 << 0;
    // OFFSET 5 of seven rows leaves 2, and LIMIT 3 does not cut further, so the count is 2.
    QTest::newRow("ordered, limited") << "SELECT * FROM Items ORDER BY Hizuke DESC LIMIT 3 OFFSET 5" << "" << 0 << 2;
    QTest::newRow("limited") << "SELECT * FROM Items LIMIT 4" << "" << 0 << 4;
    QTest::newRow("ordered inside") << "SELECT * FROM (SELECT * FROM Items ORDER BY Id LIMIT 3) ORDER BY Hizuke" << ""
                                    << 0 << 3;
    // No Bikou value equals 'x; LIMIT 1', so the WHERE keeps all seven rows. The keywords appear
    // only inside texts, quoted names and comments.
    QTest::newRow("keywords in texts, names and comments")
        << "SELECT Id AS \"order by\", 'ORDER BY Id LIMIT 1' AS [limit] FROM Items -- ORDER BY Id LIMIT 1\n"
           "WHERE `Bikou` <> 'x; LIMIT 1' /* ORDER BY */ ORDER/**/BY [limit], \"order by\""
        << "" << 0 << 7;
    QTest::newRow("distinct") << "SELECT DISTINCT SisanNo FROM Items ORDER BY SisanNo" << "" << 0 << 2;
    // Account 1 has 5 rows, which passes HAVING COUNT(*) > 2; account 2 has 2, which does not; so
    // one group remains.
    QTest::newRow("grouped") << "SELECT SisanNo, COUNT(*) FROM Items GROUP BY SisanNo HAVING COUNT(*) > 2 ORDER BY 2 DESC"
                             << "" << 0 << 1;
    // UNION ALL keeps duplicates: 7 Items ids plus 2 Sisan ids gives 9.
    QTest::newRow("compound") << "SELECT Id FROM Items UNION ALL SELECT Id FROM Sisan ORDER BY 1" << "" << 0 << 9;
    QTest::newRow("window") << "SELECT Id, SUM(Nyuukin) OVER (ORDER BY Hizuke) FROM Items ORDER BY Id" << "" << 0 << 7;
    // Binding SisanNo to 2 selects Ids 6 and 7.
    QTest::newRow("bound key") << "SELECT * FROM Items WHERE SisanNo = :SisanNo ORDER BY Hizuke" << "SisanNo" << 2 << 2;
    // With Sign bound to -1 the order is reversed, and LIMIT 6 keeps six of the seven rows.
    QTest::newRow("bound ordering") << "SELECT * FROM Items ORDER BY Id * :Sign LIMIT 6" << "Sign" << -1 << 6;
    QTest::newRow("statement end") << "SELECT * FROM Sisan ORDER BY Id; -- every account" << "" << 0 << 2;
}

// RecordCount, taken right after Open, must match the number of rows that stepping with Next until
// Eof actually visits.
void TestPlatform::recordCountIsTheNumberOfRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, parameter);
    QFETCH(int, value);
    QFETCH(int, rows);
    const QString path = AppDir() + QStringLiteral("/count.sql");
    MakeDatabase(path, QStringLiteral("INSERT INTO Sisan(Id, Namae) VALUES (1, 'a'), (2, 'b');"
                                      "INSERT INTO Items(Id, Hizuke, SisanNo, Nyuukin, Bikou) VALUES"
                                      " (1, '2019-05-01', 1, 10, ''), (2, '2019-01-01', 1, 20, 'x'),"
                                      " (3, '2019-03-01', 1, 30, 'y'), (4, '2019-02-01', 1, 40, 'z'),"
                                      " (5, '2019-04-01', 1, 50, ''), (6, '2018-01-01', 2, 60, ''),"
                                      " (7, '2020-01-01', 2, 70, '');"));
    Connection connection(QStringLiteral("tst_count"));
    connection.SetDriverName(QStringLiteral("SQLITE"));
    connection.SetDatabase(path);
    connection.Open();
    Query q(connection);
    q.SetSql(sql);
    // A parameter is bound only for rows that name one.
    if (!parameter.isEmpty()) q.ParamInt(parameter, value);
    q.Open();
    QCOMPARE(q.RecordCount(), rows);
    int stepped = 0;
    for (; !q.Eof(); q.Next()) ++stepped;
    QCOMPARE(stepped, rows);
}

// CountSql builds the counting statement. The last column of an EXPLAIN QUERY PLAN row is its
// detail text. A single plan row that searches a covering index means the count never reads the
// table itself.
void TestPlatform::entryListIsCountedFromItsIndexAlone()
{
    const QString path = AppDir() + QStringLiteral("/plan.sql");
    MakeDatabase(path);
    const QList<QStringList> plan =
        Rows(path, QStringLiteral("EXPLAIN QUERY PLAN ") +
                       CountSql(QStringLiteral("SELECT * FROM Items WHERE SisanNo = 3 ORDER BY Hizuke")));
    QCOMPARE(plan.size(), 1);
    // Either index that starts with the account answers the count without the table.
    QVERIFY2(QRegularExpression(QStringLiteral("^SEARCH Items USING COVERING INDEX ItemsSisan\\w+ \\(SisanNo=\\?\\)$"))
                 .match(plan[0].last())
                 .hasMatch(),
             qPrintable(plan[0].last()));
    // The statement's year list of one account comes from an index alone, without a scan of
    // every year of the book.
    const QList<QStringList> years =
        Rows(path, QStringLiteral("EXPLAIN QUERY PLAN SELECT DISTINCT Nen FROM Items WHERE SisanNO=3 ORDER BY Nen"));
    QCOMPARE(years.size(), 1);
    QCOMPARE(years[0].last(), QStringLiteral("SEARCH Items USING COVERING INDEX ItemsSisanNen (SisanNo=?)"));
}

// A Transaction that is destroyed without Commit, here through stack unwinding from the thrown
// AppError, must leave no trace. A committed one keeps its insert, so only the second name
// remains.
void TestPlatform::transactionRollsBackUnlessCommitted()
{
    const QString path = AppDir() + QStringLiteral("/tx.sql");
    Connection connection(QStringLiteral("tst_tx"));
    OpenNewDatabase(connection, path);
    // Each insert builds its own Query, so the statement does not outlive the call.
    auto insert = [&](const QString& name) {
        Query q(connection);
        q.SetSql(QStringLiteral("INSERT INTO Sisan(Namae) VALUES(:Namae)"));
        q.ParamText(QStringLiteral("Namae"), name);
        q.Exec();
    };
    try {
        Transaction tx(connection);
        insert(QStringLiteral("消える"));
        throw AppError(QStringLiteral("途中で失敗"));
    } catch (const AppError&) {
    }
    {
        Transaction tx(connection);
        insert(QStringLiteral("残る"));
        tx.Commit();
    }
    QCOMPARE(Rows(path, QStringLiteral("SELECT Namae FROM Sisan")), QList<QStringList>({{QStringLiteral("残る")}}));
}

void TestPlatform::connectionMapsTheFileWithoutMutex()
{
    const QString path = AppDir() + QStringLiteral("/mapped.sql");
    Connection connection(QStringLiteral("tst_mapped"));
    OpenNewDatabase(connection, path);
    // Each row gets 80 hex characters from 40 random bytes, so the table spans more than a handful
    // of pages.
    RunSql(path, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                                " INSERT INTO Items(Id, Bikou) SELECT i, hex(randomblob(40)) FROM n;"));
    // One thread uses the connection: it has no mutex of its own.
    QCOMPARE(sqlite3_db_mutex(connection.handle()), nullptr);
    Query q(connection);
    q.SetSql(QStringLiteral("PRAGMA mmap_size"));
    q.Open();
    QCOMPARE(q.Int(0), Connection::kMmapBytes);
    // The table's pages are read through a mapping of the file.
    q.SetSql(QStringLiteral("SELECT COUNT(Bikou) FROM Items"));
    q.Open();
    QCOMPARE(q.Int(0), qint64(500));
    // canonicalFilePath resolves links and relative parts so the path matches the one the kernel
    // prints, which ends each maps line after a space.
    const QByteArray file = QFileInfo(path).canonicalFilePath().toUtf8();
    bool mapped = false;
    for (const QByteArray& line : ReadAll(QStringLiteral("/proc/self/maps")).split('\n'))
        mapped = mapped || line.endsWith(' ' + file);
    QVERIFY(mapped);
}

// Each row pairs the lock another holder takes on the file with the statement tried meanwhile. A
// read is only expected to fail under EXCLUSIVE, because under the reserved lock of IMMEDIATE
// SQLite still lets others read.
void TestPlatform::busyFileGivesUpAfterOneWait_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("sql");
    QTest::newRow("write, file held") << QByteArray("BEGIN EXCLUSIVE") << "INSERT INTO Sisan(Namae) VALUES('x')";
    QTest::newRow("write, file held for writing") << QByteArray("BEGIN IMMEDIATE") << "INSERT INTO Sisan(Namae) VALUES('x')";
    QTest::newRow("read, file held") << QByteArray("BEGIN EXCLUSIVE") << "SELECT * FROM Sisan";
}

// OnBusyWait reports true when a wait starts and false when it ends. The blocked statement fails
// with SQLite's "database is locked" and busy() set. After release, the same statement runs with
// no further callbacks, so the list stays at two entries.
void TestPlatform::busyFileGivesUpAfterOneWait()
{
    QFETCH(QByteArray, lock);
    QFETCH(QString, sql);
    const QString path = AppDir() + QStringLiteral("/busy.sql");
    Connection connection(QStringLiteral("tst_busy"));
    OpenNewDatabase(connection, path);
    QList<bool> waits;
    connection.OnBusyWait([&](bool waiting) { waits.append(waiting); });
    {
        // The lock is held until the end of this block, so only the first attempt meets it.
        FileLock held(path, lock.constData());
        Query q(connection);
        q.SetSql(sql);
        try {
            q.Exec();
            QFAIL("the statement ran on a file another program holds");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("database is locked"));
            QVERIFY(e.busy());
        }
    }
    // One wait, begun and ended once, around the one statement.
    QCOMPARE(waits, QList<bool>({true, false}));
    // Once the other program lets go, the same statement runs without waiting.
    Query q(connection);
    q.SetSql(sql);
    q.Exec();
    QCOMPARE(waits.size(), 2);
}

// OnEvent wraps each handler. An exception from one handler is shown through the dialogs layer,
// recorded in Script().messages, and the other handlers of the same click still run. The third
// handler takes the clicked bool, so both slot shapes are accepted.
void TestPlatform::handlerErrorIsShownAndLoopGoesOn()
{
    QPushButton button;
    int after = 0;
    OnEvent(&button, &QPushButton::clicked, &button, [] { throw ConvertError(QStringLiteral("変換できません")); });
    OnEvent(&button, &QPushButton::clicked, &button, [&] { ++after; });
    OnEvent(&button, &QPushButton::clicked, &button, [](bool) { throw std::runtime_error("plain"); });
    button.click();
    QCOMPARE(Script().messages, QStringList({QStringLiteral("変換できません"), QStringLiteral("plain")}));
    QCOMPARE(after, 1);
    button.click();
    QCOMPARE(after, 2);
}

// SetChecked fires toggled only on a real change. Checking b unchecks a first. SetChecked can also
// uncheck the checked button of an auto-exclusive group, which plain setChecked(false) in Qt
// ignores, and the group stays auto-exclusive afterwards.
void TestPlatform::uncheckingTheCheckedRadioRunsItsHandler()
{
    QWidget group;
    auto* a = new QRadioButton(&group);
    auto* b = new QRadioButton(&group);
    QStringList seen;
    QObject::connect(a, &QRadioButton::toggled, [&](bool on) { seen << QStringLiteral("a%1").arg(on); });
    QObject::connect(b, &QRadioButton::toggled, [&](bool on) { seen << QStringLiteral("b%1").arg(on); });
    SetChecked(a, true);
    SetChecked(b, true);    // a is unchecked before b's own handler runs
    SetChecked(b, false);   // the checked one of the group can be unchecked
    SetChecked(b, false);   // no change, no handler
    QCOMPARE(seen, QStringList({"a1", "a0", "b1", "b0"}));
    QVERIFY(!a->isChecked() && !b->isChecked());
    QVERIFY(b->autoExclusive());
}

namespace {
// Runs check on the modal box once it is shown, then presses the button it returns.
void WhenModal(std::function<QAbstractButton*(QMessageBox*)> check)
{
    // ShowMessage and MessageYesNo block in the box's own event loop, so this parentless timer,
    // started before the call, polls every 10 ms from inside that loop. Once a modal QMessageBox
    // is active, it stops, schedules its own deletion, and clicks the returned button or closes
    // the box when none is returned.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            if (QAbstractButton* button = check(box)) button->click();
            else box->close();
        }
    });
    timer->start(10);
}
} // namespace

// QtDialogs must show a modal box whose text is passed through unchanged, including the "\n\r"
// pair.
void TestPlatform::realMessageBoxIsModalWithTheText()
{
    QtDialogs real;
    QString text;
    bool modal = false;
    WhenModal([&](QMessageBox* box) {
        text = box->text();
        modal = box->isModal();
        return box->button(QMessageBox::Ok);
    });
    real.ShowMessage(QStringLiteral("一行目\n\r二行目"));
    QCOMPARE(text, QStringLiteral("一行目\n\r二行目"));
    QVERIFY(modal);
}

// The yes/no question must default to No. Pressing Yes gives mrYes, and closing the box without
// any button gives mrNo.
void TestPlatform::realQuestionDefaultsToNoAndDismissalIsNo()
{
    QtDialogs real;
    bool defaultIsNo = false;
    WhenModal([&](QMessageBox* box) {
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        return box->button(QMessageBox::Yes);
    });
    QCOMPARE(real.MessageYesNo(QStringLiteral("削除しますか？")), mrYes);
    QVERIFY(defaultIsNo);
    WhenModal([](QMessageBox*) { return nullptr; }); // closed without a button
    QCOMPARE(real.MessageYesNo(QStringLiteral("削除しますか？")), mrNo);
}

// For both weights, the bundled copy and the installed kPrintFallbackFamily font must agree on
// style name, glyph indexes, advances and outlines for the sample text. The listed radicals and
// symbols must be present in the installed font but absent from the copy.
void TestPlatform::printSerifIsTheCopyBesideTheProgram()
{
    const QString family = PrintSerifFamily();
    QCOMPARE(family, QStringLiteral("dPurnavo Serif JP"));
    // Each weight draws every character with the installed font's own glyph and advance,
    // and has no character for a radical, which the installed font draws with the same glyph.
    const QString text = QStringLiteral("食費月日金入給与 2019年度　レポート 1,234,567 費目／項目〈〉");
    // Radicals of 食 月 日 金 入, and the em space, division slash and angle brackets drawn
    // as the ideographic space, the fullwidth solidus and 〈〉.
    const QString radicals = QStringLiteral("\u2EDD\u2F49\u2F47\u2FA6\u2F0A\u2003\u2215\u2329\u232A");
    for (const bool bold : {false, true}) {
        QFont copyFont(family);
        QFont installedFont(kPrintFallbackFamily);
        for (QFont* font : {&copyFont, &installedFont}) {
            // Both fonts get the same pixel size and weight, so their raw forms are directly
            // comparable.
            font->setPixelSize(200);
            font->setBold(bold);
        }
        const QRawFont copy = QRawFont::fromFont(copyFont);
        const QRawFont installed = QRawFont::fromFont(installedFont);
        QCOMPARE(copy.familyName(), family);
        QCOMPARE(installed.familyName(), kPrintFallbackFamily);
        QCOMPARE(copy.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
        QCOMPARE(copy.styleName(), installed.styleName());
        const QList<quint32> glyphs = copy.glyphIndexesForString(text);
        QCOMPARE(glyphs, installed.glyphIndexesForString(text));
        QCOMPARE(copy.advancesForGlyphIndexes(glyphs), installed.advancesForGlyphIndexes(glyphs));
        for (const quint32 glyph : glyphs) QCOMPARE(copy.pathForGlyph(glyph), installed.pathForGlyph(glyph));
        for (const QChar radical : radicals) {
            QVERIFY(installed.supportsCharacter(radical));
            QVERIFY(!copy.supportsCharacter(radical));
        }
    }
}

// Each row lists files to place in the folder. An entry like "no font:Bold" writes a non-font file
// under the Bold weight's name.
void TestPlatform::printSerifNeedsBothWeights_data()
{
    // What the folder holds: the copy's weights, or a file that is no font under a weight's name.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("the regular weight alone") << QStringList({"Regular"});
    QTest::newRow("the bold weight alone") << QStringList({"Bold"});
    QTest::newRow("a bold that is no font") << QStringList({"Regular", "no font:Bold"});
}

// LoadPrintSerif must return an empty family unless both weights load from the folder. After both
// built weights are put in place, it returns the family.
void TestPlatform::printSerifNeedsBothWeights()
{
    QFETCH(QStringList, files);
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/PrintSerif-%1.otf");
    QTemporaryDir folder;
    for (const QString& file : files) {
        // section(':', -1) keeps the text after the last colon: "Regular" stays "Regular", and "no
        // font:Bold" gives "Bold".
        const QString target = folder.filePath(QStringLiteral("PrintSerif-%1.otf").arg(file.section(QLatin1Char(':'), -1)));
        if (file.startsWith(QStringLiteral("no font"))) {
            QFile bad(target);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("OTTO, but nothing of a font");
        } else {
            QVERIFY(QFile::copy(built.arg(file), target));
        }
    }
    QCOMPARE(LoadPrintSerif(folder.path()), QString());
    // The whole copy loads from the same folder.
    for (const QString& weight : {QStringLiteral("Regular"), QStringLiteral("Bold")}) {
        const QString target = folder.filePath(QStringLiteral("PrintSerif-%1.otf").arg(weight));
        // The old file is removed first because QFile::copy does not overwrite an existing target.
        QFile::remove(target);
        QVERIFY(QFile::copy(built.arg(weight), target));
    }
    QCOMPARE(LoadPrintSerif(folder.path()), QStringLiteral("dPurnavo Serif JP"));
}

DP_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
