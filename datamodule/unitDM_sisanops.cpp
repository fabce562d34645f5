// Accounts: the balances recomputed from the entries and stored.
#include "datamodule/unitDM.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QtNumeric>

#include <cmath>
#include <vector>

namespace {
const QString kNotReloadedAfterUpdate =
    QStringLiteral("SisanTable 更新後に SisanTable を読み込めませんでした。処理を中断してください。");

// TOTAL gives a floating-point sum. Amounts are whole yen, and below 2^53 a double holds
// every whole number exactly; beyond that the sum would be a guess, so it is refused.
qint64 WholeYen(double total)
{
    constexpr double kExact = 9007199254740992.0; // 2^53
    if (!(std::fabs(total) <= kExact)) throw AppError(QStringLiteral("入出金の合計が大きすぎます"));
    return qint64(std::trunc(total));
}

qint64 AddYen(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum)) throw AppError(QStringLiteral("残金が大きすぎます"));
    return sum;
}

QString ZankinFailureText(const QString& error)
{
    return error + QStringLiteral("のため、Sisan Tableから読み込めません。") + kLF_CR +
           QStringLiteral("メニューからデータベースファイルを開くか、処理を中止してください(from UpdateSisanFromItems)");
}

// An account's balance: its opening amount plus the money in minus the money out of its
// entries.
qint64 ZankinFromItems(Query& q, qint64 sisanId, qint64 syokiKingaku)
{
    // Only an integer is ever written into SQL text.
    q.SetSql(QStringLiteral("SELECT TOTAL(Nyuukin), TOTAL(Syukkin) FROM Items WHERE SisanNo=") +
             QString::number(sisanId));
    q.Open();
    const qint64 nyuukin = WholeYen(q.Real(0));
    const qint64 syukkin = WholeYen(q.Real(1));
    q.Close();
    return AddYen(syokiKingaku, nyuukin - syukkin);
}
} // namespace

void TDM::StoreSisanZankinFromItems()
{
    struct TSisanIdList {
        qint64 Id;
        qint64 SyokiKingaku;
        qint64 Zankin;
    };
    std::vector<TSisanIdList> accounts;

    Query q(FDConnection1);
    q.SetSql(QStringLiteral("SELECT * FROM Sisan"));
    q.Open();
    const int fId = q.FieldIndex("Id");
    const int fSyoki = q.FieldIndex("SyokiKingaku");
    for (; !q.Eof(); q.Next()) {
        const qint64 syokiKingaku = q.Int(fSyoki);
        accounts.push_back({q.Int(fId), syokiKingaku, syokiKingaku});
    }
    q.Close();

    for (TSisanIdList& account : accounts) account.Zankin = ZankinFromItems(q, account.Id, account.SyokiKingaku);

    q.SetSql(QStringLiteral("UPDATE Sisan SET Zankin=:Zankin  WHERE Id=:Id"));
    for (const TSisanIdList& account : accounts) {
        q.ParamInt(QStringLiteral("Id"), account.Id);
        q.ParamInt(QStringLiteral("Zankin"), account.Zankin);
        q.Exec();
    }
}

void TDM::UpdateSisanFromItems()
{
    try {
        StoreSisanZankinFromItems();
    } catch (const AppError& e) {
        ShowMessage(ZankinFailureText(e.message()));
    } catch (const std::exception& e) {
        ShowMessage(ZankinFailureText(QString::fromUtf8(e.what())));
    }
    if (!ReadFromSisanTbl()) ShowMessage(kNotReloadedAfterUpdate);
}
