/*
 * Writes the CSV files of the reports. CsvField quotes a field only when it holds a comma, a
 * double quote, a CR or an LF; CsvText puts an apostrophe before a name that begins like a
 * formula. CsvWriter encodes each line to UTF-8 into one byte buffer and writes that buffer to the
 * file once it reaches 4096 bytes. Close writes the rest and raises on failure. Fail empties the
 * buffer and closes the file before it throws, so the destructor then has nothing left to write.
 */
#include "platform/csv.h"

#include "platform/errors.h"

namespace {
// Lines are collected up to this size before they go to the file.
constexpr qsizetype kBufferSize = 4096;

bool NeedsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}
} // namespace

QString CsvField(const QString& field)
{
    if (!NeedsQuotes(field)) return field;
    QString quoted = field;
    // For example, a"b becomes "a""b", and a,b becomes "a,b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvText(const QString& text)
{
    if (text.isEmpty()) return text;
    // The text is known not to be empty here, so front() has a character to read.
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        // For example, -5 becomes '-5 and =SUM(A1) becomes '=SUM(A1).
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

CsvWriter::CsvWriter(const QString& fileName) : file_(fileName)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("ファイル「%1」を作成できません: %2").arg(fileName, file_.errorString()));
    // The buffer can pass 4096 bytes by one line before it is flushed, so twice that size is
    // reserved.
    buffer_.reserve(kBufferSize * 2);
    // The UTF-8 byte-order mark comes before the first line.
    buffer_.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    // Reached by an error too: keep what was written, never throw from here.
    if (!file_.isOpen()) return;
    file_.write(buffer_);
    file_.close();
}

void CsvWriter::WriteLine(const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) buffer_.append(',');
        buffer_.append(CsvField(fields[i]).toUtf8());
    }
    buffer_.append('\n');
    // The check runs after the whole line is added, so a line is never split between two writes.
    if (buffer_.size() >= kBufferSize) Flush();
}

void CsvWriter::Flush()
{
    if (buffer_.isEmpty()) return;
    // A short write counts as a failure just as an error does.
    if (file_.write(buffer_) != buffer_.size()) Fail(QStringLiteral("書き込めません"));
    buffer_.clear();
}

void CsvWriter::Close()
{
    if (!file_.isOpen()) return;
    Flush();
    // QFile keeps a buffer of its own, and this hands that buffer to the system before the file is
    // closed.
    if (!file_.flush()) Fail(QStringLiteral("書き込めません"));
    file_.close();
}

void CsvWriter::Fail(const QString& what)
{
    const QString reason = file_.errorString();
    // With the buffer cleared and the file closed, the destructor writes nothing after the error.
    buffer_.clear();
    file_.close();
    throw AppError(QStringLiteral("ファイル「%1」に%2: %3").arg(file_.fileName(), what, reason));
}
