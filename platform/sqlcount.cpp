#include "platform/sqlcount.h"

namespace {
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80; }

// The position after a quoted name or text starting at i; a doubled quote stands for itself.
qsizetype SkipQuoted(const QString& sql, qsizetype i, QChar close)
{
    const qsizetype n = sql.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (sql[j] != close) continue;
        if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return n;
}

qsizetype SkipPast(const QString& sql, qsizetype from, const char* end)
{
    const qsizetype at = sql.indexOf(QLatin1String(end), from);
    return at < 0 ? sql.size() : at + qsizetype(qstrlen(end));
}
} // namespace

QString CountSql(const QString& select)
{
    QString body = select;

    // The ORDER BY of the statement itself stands outside every parenthesis and runs up
    // to a LIMIT or to the end.
    qsizetype orderAt = -1, orderEnd = -1, orderWord = -1;
    bool orderHasParameter = false;
    int depth = 0;
    qsizetype n = body.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = body[i];
        const bool inOrder = orderAt >= 0 && orderEnd < 0 && depth == 0;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = SkipQuoted(body, i, c);
        } else if (c == QLatin1Char('[')) {
            i = SkipQuoted(body, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && body[i + 1] == QLatin1Char('-')) {
            i = SkipPast(body, i, "\n");
            continue; // a comment between ORDER and BY keeps them together
        } else if (c == QLatin1Char('/') && i + 1 < n && body[i + 1] == QLatin1Char('*')) {
            i = SkipPast(body, i + 2, "*/");
            continue;
        } else if (c.isSpace()) {
            ++i;
            continue;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && (IsWordChar(body[j]) || body[j] == QLatin1Char('$'))) ++j;
            const QStringView word = QStringView(body).mid(i, j - i);
            if (depth == 0) {
                if (orderWord >= 0 && word.compare(QLatin1String("BY"), Qt::CaseInsensitive) == 0) {
                    orderAt = orderWord;
                    orderEnd = -1;
                    orderHasParameter = false;
                } else if (inOrder && word.compare(QLatin1String("LIMIT"), Qt::CaseInsensitive) == 0) {
                    orderEnd = i;
                }
            }
            orderWord = depth == 0 && word.compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0 ? i : -1;
            i = j;
            continue;
        } else {
            if (c == QLatin1Char(';') && depth == 0) {
                // As when the select is run, only its first statement counts.
                body.truncate(i);
                n = i;
                break;
            }
            if (c == QLatin1Char('(')) ++depth;
            else if (c == QLatin1Char(')')) --depth;
            else if (c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$') || c == QLatin1Char('?'))
                orderHasParameter = orderHasParameter || (orderAt >= 0 && orderEnd < 0);
            ++i;
        }
        orderWord = -1;
    }
    if (orderAt >= 0 && !orderHasParameter) body.remove(orderAt, (orderEnd < 0 ? n : orderEnd) - orderAt);
    // The line break ends a comment that closes the select.
    return QStringLiteral("SELECT COUNT(*) FROM (") + body + QStringLiteral("\n)");
}
