#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// One CSV field as written: a field holding ",", a double quote, CR or LF is put between
// double quotes with every double quote doubled (RFC 4180); any other field stands as it is.
QString CsvField(const QString& field);

// A text field (a name) as a spreadsheet must take it: one that begins with "=", "+", "-",
// "@", a tab or a CR, which a spreadsheet would run as a formula, gets a leading
// apostrophe so that it is shown as the text it is. Amounts and dates are not texts.
QString CsvText(const QString& text);

// A CSV file as the reports write it: created anew (an existing file is emptied), UTF-8
// with a byte-order mark, every line ending in a single LF. Errors raise AppError with the
// file's name and the system's reason. The file is closed when the writer goes out of
// scope, also after a failure, and keeps the lines written before it.
class CsvWriter {
public:
    explicit CsvWriter(const QString& fileName);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void WriteLine(const QStringList& fields);
    // Writes what is buffered and closes the file; raises AppError when that fails.
    void Close();

private:
    void Flush();
    [[noreturn]] void Fail(const QString& what);

    QFile file_;
    QByteArray buffer_;
};
