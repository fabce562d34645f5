// The text layer of printed PDFs: what a viewer's search, copy and paste and pdftotext
// read back is what both reports printed, Latin text with digits, quotes, dashes and
// blanks included, whatever the locale the program runs under (CTest runs this under C
// and under ja_JP.UTF-8).
#include "tests/support/pdfreading.h"
#include "tests/support/printing.h"
#include "tests/support/testsupport.h"

#include <QFile>

#include <clocale>

using namespace testsupport;

namespace {
// A sub-item 食費/<name> with an expense in January 2019 in the cash account.
QString Book(QString name)
{
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("INSERT INTO Sisan(Id, Namae, SyokiKingaku, Zankin) VALUES (1, '現金', 0, 0);"
                          "INSERT INTO Himoku VALUES (10, 1, '食費', 10, 1), (11, 1, '食費/%1', 10, 0);"
                          "INSERT INTO Items(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, Syukkin, Bikou)"
                          " VALUES ('2019-01-10', 2019, 1, 10, 1, 1, 11, 12345, '');")
        .arg(name);
}

// The characters the glyphs of a PDF are named by, as mutool traces them.
QString GlyphNames(const QString& pdf)
{
    QString names;
    const QString trace = PdfTrace(pdf);
    static const QString kUnicode = QStringLiteral("unicode=\"");
    for (qsizetype at = trace.indexOf(kUnicode); at >= 0; at = trace.indexOf(kUnicode, at + 1)) {
        const qsizetype from = at + kUnicode.size();
        QString name = trace.mid(from, trace.indexOf(QLatin1Char('"'), from) - from);
        // XML's references: the markup characters and the controls.
        if (name.startsWith(QLatin1String("&#x")))
            name = QChar(name.mid(3, name.size() - 4).toUInt(nullptr, 16));
        else if (name == QLatin1String("&quot;"))
            name = QStringLiteral("\"");
        else if (name == QLatin1String("&apos;"))
            name = QStringLiteral("'");
        else if (name == QLatin1String("&amp;"))
            name = QStringLiteral("&");
        else if (name == QLatin1String("&lt;"))
            name = QStringLiteral("<");
        else if (name == QLatin1String("&gt;"))
            name = QStringLiteral(">");
        names += name;
    }
    return names;
}
} // namespace

class TestPrintText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { Script().Reset(); }
    void cleanup() { StopProgram(); }

    void readsBackAsPrinted_data();
    void readsBackAsPrinted();
};

void TestPrintText::initTestCase()
{
    // The locale asked for must be the one the program runs under, or this proves nothing.
    const QByteArray asked = qgetenv("LC_ALL");
    if (!asked.isEmpty()) QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), asked);
}

void TestPrintText::readsBackAsPrinted_data()
{
    QTest::addColumn<QString>("name");     // the sub-item's name after "食費/"
    QTest::addColumn<QString>("readBack"); // as pdftotext gives it
    QTest::newRow("digits, quotes and a dash in Latin text")
        << "iPhone15 Amazon 2024 it's \"OK\"—" << "iPhone15 Amazon 2024 it's \"OK\"—";
    QTest::newRow("typographic quotes and an en dash") << "‘OK’ “2024” 1–3" << "‘OK’ “2024” 1–3";
    // pdftotext gives a no-break space as a space; the glyph's own name is checked below.
    QTest::newRow("a no-break space") << "Amazon\u00a02024" << "Amazon 2024";
}

void TestPrintText::readsBackAsPrinted()
{
    QFETCH(QString, name);
    QFETCH(QString, readBack);
    MakeDatabase(DefaultDb(), Book(name));
    StartProgram();
    const QString yearly = AppDir() + QStringLiteral("/yearly.pdf");
    const QString statement = AppDir() + QStringLiteral("/statement.pdf");
    for (const QString& pdf : {yearly, statement}) QFile::remove(pdf);
    Script().printFiles << yearly << statement;
    PrintYearlyReport(QStringLiteral("2019"));
    PrintStatementReport(QStringLiteral("2019"));
    QCOMPARE(Script().messages, QStringList());
    for (const QString& pdf : {yearly, statement}) {
        VerifyPdfText(pdf, {QStringLiteral("食費/") + readBack});
        // Every glyph is named by its own character: a digit, a quote or a dash swapped
        // for a glyph no character maps to would go without a name, a blank that shares
        // the space's glyph would name it.
        const QString names = GlyphNames(pdf);
        for (const QChar c : name) QVERIFY2(names.contains(c), qPrintable(QStringLiteral("%1 in %2").arg(c, pdf)));
        QVERIFY2(!names.contains(QChar(0xFFFD)), qPrintable(pdf));
        QVERIFY2(!names.contains(QLatin1Char('\t')), qPrintable(pdf));
    }
}

DP_TEST_MAIN(TestPrintText)
#include "tst_printtext.moc"
