// Entries: the entry list of one account with its running balance.
#include "datamodule/unitDM.h"

#include "main/entrycells.h"
#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QLabel>
#include <QtNumeric>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace {
// Descriptions are looked up once per distinct key during a load instead of once per row:
// an account of many entries uses only a few hundred sub-items and accounts. Each is kept
// once in the entry cells, which every row showing it refers to.
class DescriptionCache {
public:
    explicit DescriptionCache(EntryCells& cells) : cells_(cells) {}

    std::uint32_t Himoku(std::string_view himokuNo)
    {
        return Lookup(himoku_, himokuNo, [](const QString& key) { return HimokuDict.Items(key).namae; });
    }
    // The other account of a transfer, with the direction of the money.
    std::uint32_t IdouMoto(std::string_view idouSisanNo)
    {
        return Lookup(he_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral("　へ出金"); });
    }
    std::uint32_t IdouSaki(std::string_view idouSisanNo)
    {
        return Lookup(kara_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral(" から入金"); });
    }

private:
    using Map = std::unordered_map<std::string, std::uint32_t>;
    template <typename Describe>
    std::uint32_t Lookup(Map& cache, std::string_view key, Describe describe)
    {
        const std::string k(key);
        auto it = cache.find(k);
        if (it == cache.end())
            it = cache.emplace(k, cells_.AddName(describe(QString::fromUtf8(key.data(), qsizetype(key.size()))))).first;
        return it->second;
    }
    EntryCells& cells_;
    Map himoku_, he_, kara_;
};

// An amount as a 64-bit integer; false when it lies beyond.
bool ReadMoney(const Query& q, int field, qint64& amount)
{
    try {
        amount = q.Int(field);
        return true;
    } catch (const OverflowError&) {
        return false;
    }
}
} // namespace

bool TDM::ReadFromItems(const QString& sisanId)
{
    if (!SisanDict.ContainsKey(sisanId)) {
        ShowMessage(QStringLiteral("read 不明な資産ID:") + sisanId);
        return true;
    }
    const TsisanIdIndexZankin account = SisanDict.Items(sisanId);
    frmMain->lblSisanNamae->setText(account.namae);
    qint64 balance = account.SyokiKingaku;
    bool dataError = false;
    // A row whose amount, or the balance after it, lies beyond 64 bits stops the list as a
    // row of unknown kind does: one message, and no balance that wrapped around is shown.
    auto beyond = [&] {
        ShowMessage(QStringLiteral("金額または残金が大きすぎるため、残金を計算できません。"));
        dataError = true;
    };

    Query q(FDConnection1);
    StringGrid* grid = frmMain->grdItem;
    const bool ok = LoadGuard(QStringLiteral("11"), [&] {
        // Only an integer is ever written into SQL text.
        q.SetSql(QStringLiteral("SELECT * FROM Items WHERE SisanNo = ") + QString::number(StrToInt64(sisanId)) +
                 QStringLiteral(" ORDER BY Hizuke"));
        q.Open();
        ClearStringGrid(grid);
        grid->SetRowCount(q.RecordCount());

        const std::array<int, EntryCells::kFieldCount> fields = {
            q.FieldIndex("Id"),       q.FieldIndex("Hizuke"),   q.FieldIndex("Nen"),         q.FieldIndex("Tuki"),
            q.FieldIndex("Hi"),       q.FieldIndex("SisanNo"),  q.FieldIndex("SyubetuNo"),   q.FieldIndex("HimokuNo"),
            q.FieldIndex("IdouSisanNo"), q.FieldIndex("IdouId"), q.FieldIndex("Nyuukin"),    q.FieldIndex("Syukkin"),
            q.FieldIndex("Bikou")};
        const int fNyuukin = fields[EntryCells::kNyuukin];
        const int fSyukkin = fields[EntryCells::kSyukkin];

        // The grid keeps each row's fields and makes the texts of its cells when they are
        // shown or read.
        EntryCells& cells = EntryCells::Of(grid);
        DescriptionCache names(cells);
        EntryCells::FieldTexts texts;
        for (int row = 0; !q.Eof(); ++row) {
            for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = q.Utf8(fields[i]);
            cells.SetFields(row, texts);

            const int kind = StrToInt(texts[EntryCells::kSyubetuNo]);
            switch (kind) {
            case kSisyutu:
            case kIdouMoto: {
                qint64 amount = 0;
                if (!ReadMoney(q, fSyukkin, amount) || qSubOverflow(balance, amount, &balance)) return beyond();
                cells.SetAmount(row, kind, amount);
                cells.SetName(row, kind == kSisyutu ? names.Himoku(texts[EntryCells::kHimokuNo])
                                                    : names.IdouMoto(texts[EntryCells::kIdouSisanNo]));
                break;
            }
            case kSyuunyuu:
            case kIdouSaki: {
                qint64 amount = 0;
                if (!ReadMoney(q, fNyuukin, amount) || qAddOverflow(balance, amount, &balance)) return beyond();
                cells.SetAmount(row, kind, amount);
                cells.SetName(row, kind == kSyuunyuu ? names.Himoku(texts[EntryCells::kHimokuNo])
                                                     : names.IdouSaki(texts[EntryCells::kIdouSisanNo]));
                break;
            }
            default:
                ShowMessage(QStringLiteral("種別番号SyubetuNoのデータエラー"));
                dataError = true;
                return;
            }
            // The balance belongs to the balance column object, so a moved balance column
            // keeps it.
            cells.SetBalance(row, balance);
            q.Next();
        }
        // The newest entries stand at the bottom in date order: bring them into view.
        grid->SetTopRow(grid->RowCount() - grid->VisibleRows());
    });
    q.Close();
    grid->CellsChanged();
    // After a failure or a row of unknown kind the balance summed so far is not the
    // account's balance: what was shown before stays.
    if (ok && !dataError) {
        TsisanIdIndexZankin& counted = SisanDict.Items(sisanId);
        counted.zankin = balance;
        counted.counted = true;
        SisanZankinSyori(sisanId, account.idx);
        grid->SetRow(-1);
    }
    if (!ok) {
        // The list holds rows of another account or only some of this one's: it is emptied
        // rather than shown under this account's name, where an edit would act on them.
        ClearStringGrid(grid);
        grid->SetRowCount(0);
    }
    // The label, the list and the chosen account name one account, whatever happened.
    frmMain->grdSisan->SetRow(account.idx);
    return ok;
}
