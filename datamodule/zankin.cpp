/*
 * Works out what entries do to an account's balance in 64-bit arithmetic that raises instead of
 * wrapping, has the database sum the money in and out of an account or of one entry, and stores a
 * balance. ItemsEffect checks each database total with WholeYen and passes it to EntryEffect.
 * EntryEffect runs AddEntryToZankin from zero. ZankinFromItems adds the result to the opening
 * amount.
 */
#include "datamodule/zankin.h"

#include "datamodule/yen.h"
#include "platform/database.h"

#include <QtNumeric>

bool AddEntryToZankin(qint64& zankin, qint64 nyuukin, qint64 syukkin)
{
    qint64 effect = 0;
    // The difference is taken first, so 500 in and 200 out adds 300. If that subtraction
    // overflows, && stops before zankin is touched and the result is false.
    return !qSubOverflow(nyuukin, syukkin, &effect) && !qAddOverflow(zankin, effect, &zankin);
}

qint64 EntryEffect(qint64 nyuukin, qint64 syukkin)
{
    qint64 effect = 0;
    if (!AddEntryToZankin(effect, nyuukin, syukkin)) throw OverflowError(QStringLiteral("残金が大きすぎます"));
    return effect;
}

qint64 ItemsEffect(Query& q, ItemsOf of, qint64 key)
{
    // TOTAL skips NULL and gives 0.0 for no rows.
    q.SetSql(QStringLiteral("SELECT TOTAL(Nyuukin), TOTAL(Syukkin) FROM Items WHERE ") +
             (of == ItemsOf::Account ? QStringLiteral("SisanNo=") : QStringLiteral("Id = ")) + QString::number(key));
    q.Open();
    // Both totals pass WholeYen before the difference, so a sum beyond 2^53 raises rather than
    // being cut to an inexact whole number.
    const qint64 effect = EntryEffect(WholeYen(q.Real(0)), WholeYen(q.Real(1)));
    q.Close();
    return effect;
}

qint64 ZankinFromItems(Query& q, qint64 sisanId, qint64 syokiKingaku)
{
    return AddYen(syokiKingaku, ItemsEffect(q, ItemsOf::Account, sisanId));
}

void SetZankin(Query& q, qint64 sisanId, qint64 zankin)
{
    q.SetSql(QStringLiteral("UPDATE Sisan SET Zankin=:Zankin  WHERE Id=:Id"));
    q.ParamInt(QStringLiteral("Id"), sisanId);
    q.ParamInt(QStringLiteral("Zankin"), zankin);
    q.Exec();
}
