// Categories: additions, renames, moves and deletions of categories and sub-items. Every
// operation's statements stand or fall together, and every operation ends with a reload of
// the tree.
#include "datamodule/unitDM.h"

#include "masterdata/unitHimoku.h"
#include "platform/dialogs.h"
#include "platform/textutil.h"

namespace {
const QString kInsertUtiwake =
    QStringLiteral("INSERT INTO Himoku(SyubetuNo, Namae, Hno, Ucount) VALUES(:SyubetuNo, :Namae, :Hno, :Ucount)");
const QString kSetNamae = QStringLiteral("UPDATE Himoku SET Namae = :Namae WHERE Id = ");
// The moves and deletions write their counts with this text.
const QString kSetUcount = QStringLiteral("UPDATE Himoku Set Ucount = :Ucount WHERE Id = ");

// The deletions' own texts, two blanks after FROM included.
const QString kDeleteHimoku = QStringLiteral("DELETE FROM  Himoku WHERE Id = ");
const QString kDeleteItems = QStringLiteral("DELETE FROM Items WHERE HimokuNo = ");

// Keys go into SQL text only as integers.
QString Key(qint64 id) { return QString::number(id); }

// Counts are computed in 64 bits: a count at the end of its range never wraps around.
void SetCount(Query& q, const QString& sql, qint64 id, qint64 ucount)
{
    q.SetSql(sql + Key(id));
    q.ParamInt(QStringLiteral("Ucount"), ucount);
    q.Exec();
}

void SetName(Query& q, qint64 id, const QString& namae)
{
    q.SetSql(kSetNamae + Key(id));
    q.ParamText(QStringLiteral("Namae"), namae);
    q.Exec();
}

void Delete(Query& q, const QString& sql, qint64 id)
{
    q.SetSql(sql + Key(id));
    q.Exec();
}

void InsertUtiwake(Query& q, int syubetuNo, const QString& namae, qint64 hno)
{
    q.SetSql(kInsertUtiwake);
    q.ParamInt(QStringLiteral("SyubetuNo"), syubetuNo);
    q.ParamText(QStringLiteral("Namae"), namae);
    q.ParamInt(QStringLiteral("Hno"), hno);
    q.ParamInt(QStringLiteral("Ucount"), 0);
    q.Exec();
}
} // namespace

void TDM::ReloadHimoku(const QString& failedMessage)
{
    if (!ReadFromHimoku()) ShowMessage(failedMessage);
}

// Nothing was written to a busy file, so the tree the windows show still stands; a reload
// would only fail on the same file with messages of its own.
void TDM::ReloadHimokuAfter(Outcome outcome, const QString& failedMessage)
{
    if (outcome != Outcome::Busy) ReloadHimoku(failedMessage);
}

void TDM::HimokuSinki(ThimokuFields hData)
{
    const Outcome written = TransactionGuard(QStringLiteral("himokuSink error"), [&](QString&) {
        Query q(FDConnection1);
        q.SetSql(QStringLiteral("INSERT INTO Himoku(SyubetuNo, Namae, Ucount) VALUES(:SyubetuNo, :Namae, :Ucount)"));
        q.ParamInt(QStringLiteral("SyubetuNo"), hData.SyubetuNo);
        q.ParamText(QStringLiteral("Namae"), hData.Namae);
        q.ParamInt(QStringLiteral("Ucount"), hData.Ucount);
        q.Exec();
        const qint64 id = FDConnection1.LastInsertId();
        InsertUtiwake(q, hData.SyubetuNo, hData.Namae + QStringLiteral("/その他"), id);
        q.SetSql(QStringLiteral("UPDATE Himoku SET Hno = :Hno WHERE Id = ") + Key(id));
        q.ParamInt(QStringLiteral("Hno"), id);
        q.Exec();
    });
    ReloadHimokuAfter(written, QStringLiteral("費目追加後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::UtiwakeSinki(ThimokuFields hData)
{
    const Outcome written = TransactionGuard(QStringLiteral("UtiwakeSink error"), [&](QString&) {
        Query q(FDConnection1);
        InsertUtiwake(q, hData.SyubetuNo, hData.Namae, hData.Hno);
        SetCount(q, QStringLiteral("UPDATE Himoku SET Ucount = :Ucount WHERE Id = "), hData.Hno, hData.Ucount + 1);
    });
    ReloadHimokuAfter(written, QStringLiteral("内訳追加後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::HimokuMeisyouHensyuu(ThimokuFields hData)
{
    const Outcome written = TransactionGuard(QStringLiteral("費目名称変更 error"), [&](QString&) {
        Query q(FDConnection1);
        SetName(q, hData.Id, hData.Namae);
        QList<qint64> ids;
        q.SetSql(QStringLiteral("SELECT Id FROM Himoku WHERE Hno = ") + Key(hData.Id) + QStringLiteral(" AND Ucount = 0"));
        for (q.Open(); !q.Eof(); q.Next()) ids.append(q.Int(0));
        q.Close();
        for (const qint64 id : ids) {
            q.SetSql(QStringLiteral("SELECT Namae FROM Himoku WHERE Id = ") + Key(id));
            q.Open();
            const QString stored = q.Text(0);
            q.Close();
            QString himokumei, utiwakemei;
            // Its category part is the category's name as last loaded (the table holds the
            // new one by now). A sub-item whose own name cannot be told leaves the whole
            // rename undone rather than half written.
            if (!frmHimoku->HimokuUtiwakeNamaeBunri(stored, hData.Id, himokumei, utiwakemei)) throw Withdrawn();
            SetName(q, id, hData.Namae + QLatin1Char('/') + utiwakemei);
        }
    });
    ReloadHimokuAfter(written, QStringLiteral("費目名称変更後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::UtiwakeMeisyouHensyuu(ThimokuFields hData)
{
    const Outcome written = OperationGuard(QStringLiteral("himokuSink error"), [&] {
        const QString category = HimokuDict.Items(Key(hData.Hno)).namae;
        // The sub-item's stored name must split like any other before its own part is
        // replaced; one that does not is left as it is.
        if (const ThimokuIdIndexNamae* own = HimokuDict.Find(Key(hData.Id))) {
            QString himokumei, utiwakemei;
            if (!frmHimoku->HimokuUtiwakeNamaeBunri(own->namae, own->Hno, himokumei, utiwakemei)) return;
        }
        Query q(FDConnection1);
        SetName(q, hData.Id, category + QLatin1Char('/') + hData.Namae);
    });
    ReloadHimokuAfter(written, QStringLiteral("内訳名称変更後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::UtiwakenoIdou(ThimokuFields hData, QString IdousakiHimokuId)
{
    const ThimokuIdIndexNamae moved = HimokuDict.Items(Key(hData.Id));
    const ThimokuIdIndexNamae destination = HimokuDict.Items(IdousakiHimokuId);
    const qint64 sourceId = moved.Hno;
    const qint64 sourceCount = HimokuDict.Items(Key(sourceId)).Ucount;
    QString himokumei, utiwakemei;
    // Without its own name the sub-item cannot be stored under the destination.
    if (!frmHimoku->HimokuUtiwakeNamaeBunri(moved.namae, moved.Hno, himokumei, utiwakemei)) return;
    const bool lastOne = sourceCount <= 1;
    if (lastOne &&
        MsgDlgYesNo(QStringLiteral("この項目を移動すると、") + himokumei + QStringLiteral("には内訳項目がなくなります。") + kLF_CR +
                    QStringLiteral("移動処理後にこの費目も削除されます。") + kLF_CR +
                    QStringLiteral("この内訳項目の移動処理を実行しますか？")) == mrNo)
        return;

    const Outcome written = TransactionGuard(QStringLiteral("utiwakeIdou error"), [&](QString&) {
        const qint64 destinationId = StrToInt64(IdousakiHimokuId);
        Query q(FDConnection1);
        q.SetSql(QStringLiteral("UPDATE Himoku SET Namae = :Namae , Hno = :Hno WHERE Id = ") + Key(hData.Id));
        q.ParamText(QStringLiteral("Namae"), destination.namae + QLatin1Char('/') + utiwakemei);
        q.ParamInt(QStringLiteral("Hno"), destinationId);
        q.Exec();
        SetCount(q, kSetUcount, destinationId, destination.Ucount + 1);
        if (lastOne) Delete(q, QStringLiteral("DELETE FROM Himoku WHERE Id = "), sourceId);
        else SetCount(q, kSetUcount, sourceId, sourceCount - 1);
    });
    ReloadHimokuAfter(written, QStringLiteral("内訳名称変更後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::HimokuSakujyo(ThimokuFields hData)
{
    if (MsgDlgYesNo(QStringLiteral("この費目 ") + hData.Namae +
                    QStringLiteral(" を削除すると、このこの費目に属する内訳項目項目で登録されたデータも削除されます。") + kLF_CR +
                    QStringLiteral("この費目を削除しますか？")) == mrNo)
        return;
    // The entries go with their balances: the recompute and store are part of the deletion.
    const Outcome deleted = TransactionGuard(QStringLiteral("utiwakeSakujyo error"), [&](QString& label) {
        Query q(FDConnection1);
        Delete(q, kDeleteHimoku, hData.Id);
        QList<qint64> ids;
        q.SetSql(QStringLiteral("SELECT Id FROM Himoku WHERE Hno = ") + Key(hData.Id));
        for (q.Open(); !q.Eof(); q.Next()) ids.append(q.Int(0));
        q.Close();
        for (const qint64 id : ids) {
            Delete(q, kDeleteHimoku, id);
            Delete(q, kDeleteItems, id);
        }
        label.clear();
        UpdateSisanFromItems();
    });
    ReloadSisanAfterDelete(deleted);
    ReloadHimokuAfter(deleted, QStringLiteral("費目削除後の費目項目を読み込めませんでした。処理を終了してください。"));
}

void TDM::UtiwakeSakujyo(ThimokuFields hData)
{
    const ThimokuIdIndexNamae category = HimokuDict.Items(Key(hData.Hno));
    QString himokumei, utiwakemei;
    // A stored name that does not split can still be deleted (the split's message asked
    // for it when the delete was set up): its category is then named as last loaded.
    if (!SplitStoredName(hData.Namae, himokumei, utiwakemei)) himokumei = category.namae;
    if (MsgDlgYesNo(QStringLiteral("この内訳 ") + hData.Namae +
                    QStringLiteral(" を削除すると、この項目で登録されたデータも削除されます。") + kLF_CR +
                    QStringLiteral("この内訳を削除しますか？")) == mrNo)
        return;
    const bool lastOne = category.Ucount <= 1;
    if (lastOne && MsgDlgYesNo(QStringLiteral("この内訳の削除で費目：") + himokumei + QStringLiteral(" には内訳がなくなります。") +
                               kLF_CR + QStringLiteral("この費目も削除しますがよろしいですか？")) == mrNo)
        return;
    const Outcome deleted = TransactionGuard(QStringLiteral("utiwakeSakujyo error"), [&](QString& label) {
        Query q(FDConnection1);
        Delete(q, kDeleteHimoku, hData.Id);
        Delete(q, kDeleteItems, hData.Id);
        if (lastOne) Delete(q, QStringLiteral("DELETE FROM Himoku WHERE Id = "), hData.Hno);
        else SetCount(q, kSetUcount, hData.Hno, category.Ucount - 1);
        label.clear();
        UpdateSisanFromItems();
    });
    ReloadSisanAfterDelete(deleted);
    ReloadHimokuAfter(deleted, QStringLiteral("内訳削除後の費目項目を読み込めませんでした。処理を終了してください。"));
}
