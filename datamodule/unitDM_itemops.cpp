// Entries: recording, editing and deleting an entry, a transfer as its linked pair.
#include "datamodule/unitDM.h"

#include "datamodule/zankin.h"
#include "platform/dialogs.h"

namespace {
const QString kInsertItem = QStringLiteral("INSERT INTO items") +
                            QStringLiteral("(Hizuke, Nen, Tuki, Hi, SisanNo, SyubetuNo, HimokuNo, IdouSisanNo,IdouId, Nyuukin, Syukkin, Bikou)") +
                            QStringLiteral(" VALUES ") +
                            QStringLiteral("(:Hizuke, :Nen, :Tuki, :Hi, :SisanNo, :SyubetuNo, :HimokuNo, :IdouSisanNo,  :IdouId, :Nyuukin, :Syukkin, :Bikou)");

const QString kNotReloaded = QStringLiteral("　の資産明細を読み込めませんでした。処理を終了してください。");

// -1 marks a field that does not apply: it is written as NULL.
void BindOrNull(Query& q, const QString& name, qint64 value)
{
    if (value == -1) q.ParamNull(name);
    else q.ParamInt(name, value);
}

void BindDate(Query& q, const TitemFields& d)
{
    q.ParamText(QStringLiteral("Hizuke"), d.Hizuke);
    q.ParamInt(QStringLiteral("Nen"), d.Nen);
    q.ParamInt(QStringLiteral("Tuki"), d.Tuki);
    q.ParamInt(QStringLiteral("Hi"), d.Hi);
}

void DeleteItem(Connection& connection, qint64 id)
{
    Query q(connection);
    q.SetSql(QStringLiteral("DELETE FROM Items WHERE ID = ") + QString::number(id));
    q.Exec();
}

// An entry as the file holds it: its account and what it adds to that account's balance.
struct EntryMoney {
    bool found = false;
    qint64 sisanNo = -1;
    qint64 effect = 0;
};

// What a row about to be written adds to its account's balance; -1 marks no amount.
qint64 Effect(const TitemFields& row)
{
    return EntryEffect(row.Nyuukin == -1 ? 0 : row.Nyuukin, row.Syukkin == -1 ? 0 : row.Syukkin);
}

EntryMoney MoneyOf(Connection& connection, qint64 id)
{
    Query q(connection);
    q.SetSql(QStringLiteral("SELECT SisanNo FROM Items WHERE Id = ") + QString::number(id));
    q.Open();
    EntryMoney money;
    if (q.Eof() || q.IsNull(0)) return money;
    money.found = true;
    money.sisanNo = q.Int(0);
    money.effect = ItemsEffect(q, ItemsOf::Entry, id);
    return money;
}

// The other half of a transfer row: the row its link names, when that row names it back and
// belongs to the transfer's other account. A link that names anything else is broken: the
// row it names is some other entry.
bool IsPartner(Connection& connection, const TitemFields& row)
{
    if (row.IdouId == -1) return false;
    Query q(connection);
    q.SetSql(QStringLiteral("SELECT SisanNo, IdouId FROM Items WHERE Id = ") + QString::number(row.IdouId));
    q.Open();
    return !q.Eof() && !q.IsNull(0) && !q.IsNull(1) && q.Int(0) == row.IdouSisanNo && q.Int(1) == row.Id;
}
} // namespace

// Inserts one Items row exactly as the record describes it and returns its new key.
qint64 TDM::InsertItem(const TitemFields& row)
{
    Query q(FDConnection1);
    q.SetSql(kInsertItem);
    BindDate(q, row);
    q.ParamInt(QStringLiteral("SisanNo"), row.SisanNo);
    q.ParamInt(QStringLiteral("SyubetuNo"), row.SyubetuNo);
    BindOrNull(q, QStringLiteral("HimokuNo"), row.HimokuNo);
    BindOrNull(q, QStringLiteral("IdouSisanNo"), row.IdouSisanNo);
    BindOrNull(q, QStringLiteral("IdouId"), row.IdouId);
    BindOrNull(q, QStringLiteral("Nyuukin"), row.Nyuukin);
    BindOrNull(q, QStringLiteral("Syukkin"), row.Syukkin);
    q.ParamText(QStringLiteral("Bikou"), row.Bikou);
    q.Exec();
    return FDConnection1.LastInsertId();
}

// When another program holds the file, a write gives up after the busy wait (Outcome::Busy):
// nothing was written and the file may not even be readable, so the lists are not reloaded.
// They still show what the file holds, and the user sees one message for the one action.
bool TDM::ReloadAfterChange(qint64 sisanNo, const QString& role)
{
    if (ReadFromItems(QString::number(sisanNo))) return true;
    ShowMessage(role + QString::number(sisanNo) + kNotReloaded);
    return false;
}

// Every write below stores the new balance of each account it touches in the same
// transaction: a crash or a failure leaves the stored balances as true as they were.
void TDM::itemSinki(TitemFields itemData)
{
    // Only the fields of the entry's kind are written; every other one is NULL.
    TitemFields row = itemData;
    row.IdouId = -1;
    switch (itemData.SyubetuNo) {
    case kSisyutu:
        row.IdouSisanNo = -1;
        row.Nyuukin = -1;
        break;
    case kSyuunyuu:
        row.IdouSisanNo = -1;
        row.Syukkin = -1;
        break;
    case kIdouMoto:
        row.HimokuNo = -1;
        row.Nyuukin = -1;
        break;
    default:
        ShowMessage(QStringLiteral("itemSinki: 不正なSyubetuNo"));
        return;
    }

    const bool idou = itemData.SyubetuNo == kIdouMoto;
    StoredZankins stored;
    // A transfer's rows and their link stand or fall together: a failure leaves no half of
    // a transfer behind.
    const Outcome written = TransactionGuard(QStringLiteral("itemSink error"), [&](QString& label) {
        const qint64 source = InsertItem(row);
        if (idou) {
            label = QStringLiteral("itemSink error idou4");
            TitemFields destination = row;
            destination.SisanNo = itemData.IdouSisanNo;
            destination.SyubetuNo = kIdouSaki;
            destination.IdouSisanNo = itemData.SisanNo;
            destination.IdouId = source;
            destination.Nyuukin = itemData.Syukkin;
            destination.Syukkin = -1;
            const qint64 dest = InsertItem(destination);
            label = QStringLiteral("itemSink error idou3");
            Query link(FDConnection1);
            link.SetSql(QStringLiteral("UPDATE items  SET IdouId=") + QString::number(dest) + QStringLiteral(" WHERE Id=") +
                        QString::number(source));
            link.Exec();
            label = QStringLiteral("itemSink error");
            // Each row's balance follows what that row holds, as written.
            stored = StoreZankin({{row.SisanNo, Effect(row)}, {destination.SisanNo, Effect(destination)}});
        } else {
            stored = StoreZankin({{row.SisanNo, Effect(row)}});
        }
    });
    if (written == Outcome::Busy) return;
    KeepStoredZankin(written, stored);
    if (idou && !ReloadAfterChange(itemData.IdouSisanNo, QStringLiteral("移動先:"))) return;
    ReloadAfterChange(itemData.SisanNo, QStringLiteral("移動元:"));
}

void TDM::itemHensyuu(int, TitemFields itemData)
{
    switch (itemData.SyubetuNo) {
    case kSisyutu:
    case kSyuunyuu:
        break;
    default:
        return; // a transfer is never rewritten in place
    }
    StoredZankins stored;
    const Outcome written = TransactionGuard(QStringLiteral("itemSink error idou3"), [&](QString&) {
        // What the entry was, as the file holds it, leaves its account's balance; what it
        // becomes enters the balance of the account it now belongs to.
        const EntryMoney before = MoneyOf(FDConnection1, itemData.Id);
        Query q(FDConnection1);
        q.SetSql(QStringLiteral("UPDATE items  SET Hizuke = :Hizuke, Nen = :Nen ,Tuki = :Tuki , Hi = :Hi , SisanNo= :SisanNo , "
                                "SyubetuNo= :SyubetuNo , HimokuNo = :HimokuNo , IdouSisanNo = :IdouSisanNo, IdouId = :IdouId , "
                                "Syukkin = :Syukkin , Nyuukin = :Nyuukin , Bikou = :Bikou WHERE Id= :Id "));
        BindDate(q, itemData);
        q.ParamInt(QStringLiteral("SisanNo"), itemData.SisanNo);
        q.ParamInt(QStringLiteral("SyubetuNo"), itemData.SyubetuNo);
        q.ParamInt(QStringLiteral("HimokuNo"), itemData.HimokuNo);
        q.ParamNull(QStringLiteral("IdouSisanNo"));
        q.ParamNull(QStringLiteral("IdouId"));
        if (itemData.SyubetuNo == kSisyutu) {
            q.ParamInt(QStringLiteral("Syukkin"), itemData.Syukkin);
            q.ParamNull(QStringLiteral("Nyuukin"));
        } else {
            q.ParamNull(QStringLiteral("Syukkin"));
            q.ParamInt(QStringLiteral("Nyuukin"), itemData.Nyuukin);
        }
        q.ParamText(QStringLiteral("Bikou"), itemData.Bikou);
        q.ParamInt(QStringLiteral("Id"), itemData.Id);
        q.Exec();
        TitemFields after = itemData;
        (itemData.SyubetuNo == kSisyutu ? after.Nyuukin : after.Syukkin) = -1;
        // An entry no longer in the file was not rewritten: no balance changed.
        if (before.found) stored = StoreZankin({{before.sisanNo, -before.effect}, {itemData.SisanNo, Effect(after)}});
    });
    if (written == Outcome::Busy) return;
    KeepStoredZankin(written, stored);
    ReloadAfterChange(itemData.SisanNo, QStringLiteral("移動元:"));
}

void TDM::itemSakujyo(int, TitemFields itemData)
{
    // A transfer row takes its other half with it only when that really is its other half;
    // a row whose link names anything else is deleted alone.
    bool pair = false;
    if (IsIdou(itemData.SyubetuNo) &&
        OperationGuard(QStringLiteral("itemSakujyo error"), [&] { pair = IsPartner(FDConnection1, itemData); }) !=
            Outcome::Done)
        return;
    StoredZankins stored;
    const Outcome deleted = TransactionGuard(QStringLiteral("itemSakujyo error"), [&](QString& label) {
        // Each row's money leaves the balance of the account the file has it under.
        const EntryMoney own = MoneyOf(FDConnection1, itemData.Id);
        DeleteItem(FDConnection1, itemData.Id);
        const ZankinChange ownChange{own.found ? own.sisanNo : itemData.SisanNo, -own.effect};
        if (!pair) {
            stored = StoreZankin({ownChange});
            return;
        }
        const EntryMoney partner = MoneyOf(FDConnection1, itemData.IdouId);
        label = QStringLiteral("itemSakujyo error idou4");
        DeleteItem(FDConnection1, itemData.IdouId);
        label = QStringLiteral("itemSakujyo error");
        stored = StoreZankin({ownChange, {partner.found ? partner.sisanNo : itemData.IdouSisanNo, -partner.effect}});
    });
    if (deleted == Outcome::Busy) return;
    KeepStoredZankin(deleted, stored);
    // Both accounts of a transfer are listed again, the other one first, whether or not its
    // other half was found; an account the file does not hold has no list.
    if (IsIdou(itemData.SyubetuNo) && SisanDict.ContainsKey(QString::number(itemData.IdouSisanNo)) &&
        !ReloadAfterChange(itemData.IdouSisanNo, QStringLiteral("削除した移動先:")))
        return;
    ReloadAfterChange(itemData.SisanNo, QStringLiteral("削除した移動元:"));
}
