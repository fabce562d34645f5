#pragma once

#include "platform/errors.h"

#include <QtNumeric>

#include <cmath>

// Sums and balances of whole yen in 64 bits, refused rather than wrapped around.

// TOTAL gives a floating-point sum. Amounts are whole yen, and below 2^53 a double holds
// every whole number exactly; beyond that the sum would be a guess, so it is refused.
inline qint64 WholeYen(double total)
{
    constexpr double kExact = 9007199254740992.0; // 2^53
    if (!(std::fabs(total) <= kExact)) throw OverflowError(QStringLiteral("入出金の合計が大きすぎます"));
    return qint64(std::trunc(total));
}

inline qint64 AddYen(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum)) throw OverflowError(QStringLiteral("残金が大きすぎます"));
    return sum;
}

inline qint64 SubYen(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (qSubOverflow(a, b, &difference)) throw OverflowError(QStringLiteral("残金が大きすぎます"));
    return difference;
}
