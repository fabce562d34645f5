/*
 * Converts text to whole numbers with one strict parser shared by QString and UTF-8 input, and
 * wraps it in throwing and fallback-returning forms; also formats money and dates for display. The
 * Try functions return false and leave the target untouched on bad input, StrToInt and StrToInt64
 * throw ConvertError quoting the text, and the Def forms return the fallback. Money is written
 * backwards into a local buffer, so the UTF-8 form allocates nothing and the QString form wraps
 * it.
 */
#include "platform/textutil.h"

#include "platform/errors.h"

#include <limits>
#include <type_traits>

namespace {

int HexDigit(char32_t c)
{
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

char32_t Code(QChar c) { return c.unicode(); }
// Through unsigned char, so UTF-8 bytes map to 0x80 to 0xFF instead of wrapping to huge values.
char32_t Code(char c) { return static_cast<unsigned char>(c); }

// One parser for every text type; Char is QChar's code unit or a UTF-8 byte. Any byte of a
// multi-byte UTF-8 sequence is >= 0x80 and is rejected as it can never be a digit.
template <typename Int, typename Text>
bool ParseStrict(const Text& text, Int& out)
{
    const std::size_t n = std::size_t(text.size());
    // The index is cast to the text's own size type, so one lambda serves both QStringView and
    // std::string_view.
    auto at = [&](std::size_t i) -> char32_t { return Code(text[decltype(text.size())(i)]); };
    std::size_t i = 0;
    while (i < n && at(i) == ' ') ++i;
    bool negative = false;
    // One sign at most, and it comes before any hex prefix: "-$1F" gives -31, while "$-1F" fails.
    if (i < n && (at(i) == '-' || at(i) == '+')) {
        negative = at(i) == '-';
        ++i;
    }
    int base = 10;
    if (i < n && at(i) == '$') {
        base = 16;
        ++i;
    } else if (i < n && (at(i) == 'x' || at(i) == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, blanks only, or a sign or prefix without digits fails here.
    if (i >= n) return false;
    // Accumulate the magnitude as unsigned so that the minimum value is reachable.
    using U = std::make_unsigned_t<Int>;
    // The negative limit is one above the maximum: for int, 2147483648 instead of 2147483647.
    const U limit = negative ? U(std::numeric_limits<Int>::max()) + 1u
                             : U(std::numeric_limits<Int>::max());
    U magnitude = 0;
    for (; i < n; ++i) {
        int d = base == 16 ? HexDigit(at(i)) : (at(i) >= '0' && at(i) <= '9' ? int(at(i) - '0') : -1);
        // Any other character, trailing blanks included, fails the whole parse.
        if (d < 0) return false;
        // Checked before multiplying: with int and magnitude 214748364, digit 8 fails for a
        // positive value, since (2147483647-8)/10 is 214748363, but passes for a negative one and
        // reaches the minimum.
        if (magnitude > (limit - U(d)) / U(base)) return false;
        magnitude = magnitude * U(base) + U(d);
    }
    out = negative ? Int(U(0) - magnitude) : Int(magnitude);
    return true;
}

[[noreturn]] void ThrowNotInteger(const QString& text)
{
    throw ConvertError(QStringLiteral("'%1' は正しい整数ではありません").arg(text));
}

} // namespace

bool TryStrToInt(QStringView text, int& value) { return ParseStrict<int>(text, value); }
bool TryStrToInt(std::string_view utf8, int& value) { return ParseStrict<int>(utf8, value); }
bool TryStrToInt64(QStringView text, qint64& value) { return ParseStrict<qint64>(text, value); }

int StrToInt(QStringView text)
{
    int v = 0;
    if (!TryStrToInt(text, v)) ThrowNotInteger(text.toString());
    return v;
}

int StrToInt(std::string_view utf8)
{
    int v = 0;
    if (!TryStrToInt(utf8, v)) ThrowNotInteger(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return v;
}

qint64 StrToInt64(QStringView text)
{
    qint64 v = 0;
    if (!TryStrToInt64(text, v)) ThrowNotInteger(text.toString());
    return v;
}

int StrToIntDef(QStringView text, int fallback)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

qint64 StrToInt64Def(QStringView text, qint64 fallback)
{
    qint64 v = 0;
    return TryStrToInt64(text, v) ? v : fallback;
}

QString TrimText(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32) ++b;
    while (e > b && text[e - 1].unicode() <= 32) --e;
    // Code 32 or below takes in tabs and line breaks but not the ideographic space.
    return text.mid(b, e - b);
}

std::size_t FormatMoneyUtf8(qint64 value, int width, char* out)
{
    // Digits are produced backwards into a scratch buffer, grouped by three.
    char scratch[32];
    // 32 bytes hold the longest text: 19 digits, 6 commas and a sign.
    int p = int(sizeof scratch);
    const bool negative = value < 0;
    // Negating in unsigned arithmetic lets the smallest qint64 format too.
    quint64 m = negative ? quint64(0) - quint64(value) : quint64(value);
    int digits = 0;
    do {
        // -1234567 builds "7654,321,1-" backwards, read forwards "-1,234,567", 10 bytes; a width
        // of 12 adds two leading blanks.
        if (digits > 0 && digits % 3 == 0) scratch[--p] = ',';
        scratch[--p] = char('0' + m % 10);
        m /= 10;
        ++digits;
    } while (m != 0);
    if (negative) scratch[--p] = '-';
    const int len = int(sizeof scratch) - p;
    const int pad = width > len ? width - len : 0;
    for (int i = 0; i < pad; ++i) out[i] = ' ';
    for (int i = 0; i < len; ++i) out[pad + i] = scratch[p + i];
    return std::size_t(pad + len);
}

QString FormatMoney(qint64 value, int width)
{
    char buf[MoneyBufferSize(64)];
    // Capped so the output fits buf, which holds 64 bytes.
    const int w = width > 64 ? 64 : width;
    const std::size_t n = FormatMoneyUtf8(value, w, buf);
    // Only ASCII is produced, so Latin-1 decoding is exact.
    return QString::fromLatin1(buf, qsizetype(n));
}

QString FormatMoney(qint64 value) { return FormatMoney(value, 0); }

QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString MadeOnText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年 MM月 dd日")) + QStringLiteral("　作成");
}
