// Accounts: adding, editing and deleting an account, and the balances recomputed from the
// entries and stored.
#include "datamodule/unitDM.h"

#include "datamodule/yen.h"
#include "datamodule/zankin.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace {
const QString kNotReloadedAfterUpdate =
    QStringLiteral("SisanTable 更新後に SisanTable を読み込めませんでした。処理を中断してください。");

QString ZankinFailureText(const QString& error)
{
    return error + QStringLiteral("のため、Sisan Tableから読み込めません。") + kLF_CR +
           QStringLiteral("メニューからデータベースファイルを開くか、処理を中止してください(from UpdateSisanFromItems)");
}
} // namespace

TDM::StoredZankins TDM::StoreZankin(std::initializer_list<ZankinChange> changes)
{
    // One change per account, the deltas of a write that touches it twice summed.
    std::vector<ZankinChange> merged;
    for (const ZankinChange& c : changes) {
        auto it = std::find_if(merged.begin(), merged.end(), [&](const ZankinChange& m) { return m.sisanId == c.sisanId; });
        if (it == merged.end()) merged.push_back(c);
        else it->delta = AddYen(it->delta, c.delta);
    }
    StoredZankins stored;
    Query q(FDConnection1);
    for (const ZankinChange& change : merged) {
        q.SetSql(QStringLiteral("SELECT SyokiKingaku FROM Sisan WHERE Id=:Id"));
        q.ParamInt(QStringLiteral("Id"), change.sisanId);
        q.Open();
        if (q.Eof()) continue;
        const qint64 syokiKingaku = q.Int(0);
        q.Close();
        // The balance counted at the last listing holds for this file's account only while
        // its opening amount is the one it was counted from.
        const TsisanIdIndexZankin* known = SisanDict.Find(QString::number(change.sisanId));
        const qint64 zankin = known && known->zankinIs == ZankinIs::Counted && known->SyokiKingaku == syokiKingaku
                                  ? AddYen(known->zankin, change.delta)
                                  : ZankinFromItems(q, change.sisanId, syokiKingaku);
        SetZankin(q, change.sisanId, zankin);
        stored.push_back({change.sisanId, zankin});
    }
    return stored;
}

void TDM::KeepStoredZankin(Outcome written, const StoredZankins& stored)
{
    if (written != Outcome::Done) return;
    for (const StoredZankin& s : stored) {
        const QString key = QString::number(s.sisanId);
        if (!SisanDict.ContainsKey(key)) continue;
        TsisanIdIndexZankin& account = SisanDict.Items(key);
        account.zankin = s.zankin;
        account.zankinIs = ZankinIs::Counted;
        SisanZankinSyori(key, account.idx);
    }
}

void TDM::UpdateSisanFromItems()
{
    struct TSisanIdList {
        qint64 Id;
        qint64 SyokiKingaku;
        qint64 Zankin;
    };
    std::vector<TSisanIdList> accounts;
    try {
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
        for (const TSisanIdList& account : accounts) SetZankin(q, account.Id, account.Zankin);
    } catch (const DatabaseError& e) {
        // The recompute reports in its own words.
        throw DatabaseError(ZankinFailureText(e.message()), e.code());
    } catch (const AppError& e) {
        throw AppError(ZankinFailureText(e.message()));
    }
}

void TDM::ReloadSisanAfter(Outcome written, const QString& failedMessage)
{
    // Nothing was written to a busy file: what the windows show still stands.
    if (written == Outcome::Busy) return;
    const Loaded loaded = LoadSisan();
    // The list kept from before a write that changed balances holds balances counted before
    // it: they are counted again from the file by the next write, and not stored at exit.
    if (loaded == Loaded::Kept && written == Outcome::Done)
        for (const QString& id : SisanIdList.Items()) SisanDict.Items(id).zankinIs = ZankinIs::Outdated;
    if (loaded != Loaded::Read) ShowMessage(failedMessage);
}

void TDM::ReloadSisanAfterDelete(Outcome deleted) { ReloadSisanAfter(deleted, kNotReloadedAfterUpdate); }

void TDM::SisanSinki(TsisanFields sData)
{
    const Outcome written = TransactionGuard(QStringLiteral("SisanSink error"), [&](QString&) {
        Query q(FDConnection1);
        q.SetSql(QStringLiteral("INSERT INTO Sisan(Namae, SyokiKingaku, Zankin) VALUES(:Namae, :SyokiKingaku, :Zankin)"));
        q.ParamText(QStringLiteral("Namae"), sData.Namae);
        q.ParamInt(QStringLiteral("SyokiKingaku"), sData.SyokiKingaku);
        q.ParamInt(QStringLiteral("Zankin"), sData.Zankin);
        q.Exec();
        // Entries another program left under the new key count from the start.
        StoreZankin({{FDConnection1.LastInsertId(), 0}});
    });
    ReloadSisanAfter(written, QStringLiteral("新規資産追加後、資産一覧を読み込めませんでした。処理を終了してください。"));
}

void TDM::SisanHensyuu(TsisanFields sData)
{
    const Outcome written = TransactionGuard(QStringLiteral("SisanHensyuu error"), [&](QString&) {
        // The stored balance stays the account's balance: the new opening amount plus what
        // its entries brought in and took out, not the opening amount alone.
        Query total(FDConnection1);
        const qint64 zankin = ZankinFromItems(total, sData.Id, sData.SyokiKingaku);
        Query q(FDConnection1);
        q.SetSql(QStringLiteral("UPDATE Sisan SET Namae=:Namae, SyokiKingaku=:SyokiKingaku, Zankin=:Zankin  WHERE Id=:Id"));
        q.ParamInt(QStringLiteral("Id"), sData.Id);
        q.ParamText(QStringLiteral("Namae"), sData.Namae);
        q.ParamInt(QStringLiteral("SyokiKingaku"), sData.SyokiKingaku);
        q.ParamInt(QStringLiteral("Zankin"), zankin);
        q.Exec();
    });
    ReloadSisanAfter(written, QStringLiteral("資産編集後、資産一覧を読み込めませんでした。処理を終了してください。"));
}

void TDM::SisanSakujyo(TsisanFields sData)
{
    if (MsgDlgYesNo(QStringLiteral("この資産を削除すると、この資産で入出金したすべてのデータも削除されます。") + kLF_CR +
                    QStringLiteral("削除処理を実行しますか？")) == mrNo)
        return;
    // The entries, the account and the balances the deleted transfers change stand or fall
    // together: a failure leaves neither entries without their account nor half of a
    // transfer nor a balance that no longer adds up.
    const Outcome deleted =
        TransactionGuard(QStringLiteral("DELETE FROM Items WHERE (SisanNo OR IdouSisanNo) error"), [&](QString& label) {
            {
                Query q(FDConnection1);
                q.SetSql(QStringLiteral("DELETE FROM Items WHERE (SisanNo=:SisanNo) OR (IdouSisanNo=:IdouSisanNo)"));
                q.ParamInt(QStringLiteral("SisanNo"), sData.Id);
                q.ParamInt(QStringLiteral("IdouSisanNo"), sData.Id);
                q.Exec();
            }
            label = QStringLiteral("SisanSakujyo error");
            {
                Query q(FDConnection1);
                q.SetSql(QStringLiteral("DELETE FROM Sisan WHERE Id=:Id"));
                q.ParamInt(QStringLiteral("Id"), sData.Id);
                q.Exec();
            }
            label.clear();
            UpdateSisanFromItems();
        });
    ReloadSisanAfterDelete(deleted);
}
