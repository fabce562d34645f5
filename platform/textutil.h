#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Strict whole-number conversion: leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x" (either case); nothing may follow and the
// value must fit the target type.
bool TryStrToInt(QStringView text, int& value);
bool TryStrToInt(std::string_view utf8, int& value);
bool TryStrToInt64(QStringView text, qint64& value);

// As above, raising ConvertError with a readable message when the text does not convert.
int StrToInt(QStringView text);
int StrToInt(std::string_view utf8);
qint64 StrToInt64(QStringView text);

int StrToIntDef(QStringView text, int fallback);
qint64 StrToInt64Def(QStringView text, qint64 fallback);

// Removes every character of code 32 or below from both ends.
QString TrimText(const QString& text);

// Money as shown to the user: thousands separated with ",", no decimals, a leading minus
// for negative values ("#0,"). With a width the text is right-aligned with blanks; a
// longer text stays whole.
QString FormatMoney(qint64 value);
QString FormatMoney(qint64 value, int width);

// The same money text written as UTF-8 into out, which must hold at least
// MoneyBufferSize(width) bytes; returns the number of bytes written.
constexpr std::size_t MoneyBufferSize(int width) { return width > 32 ? std::size_t(width) : 32; }
std::size_t FormatMoneyUtf8(qint64 value, int width, char* out);

// "yyyy-mm-dd", the entry date as stored.
QString DateText(const QDate& date);

// The day a report was made, as its heading and its CSV file give it:
// "yyyy年 mm月 dd日　作成".
QString MadeOnText(const QDate& date);
