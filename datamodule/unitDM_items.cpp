// Entries: the entry list of one account with its running balance.
#include "datamodule/unitDM.h"

#include "datamodule/zankin.h"
#include "main/entrycells.h"
#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QLabel>
#include <QtNumeric>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Descriptions are looked up once per distinct key during a load instead of once per row:
// an account of many entries uses only a few hundred sub-items and accounts. Each is kept
// once in the entry cells, which every row showing it refers to. A key the database holds
// as an integer is found without making its text.
class DescriptionCache {
public:
    explicit DescriptionCache(EntryCells& cells) : cells_(cells) {}

    std::uint32_t Himoku(const FieldValue& himokuNo)
    {
        return Lookup(himoku_, himokuNo, [](const QString& key) { return HimokuDict.Items(key).namae; });
    }
    // The other account of a transfer, with the direction of the money.
    std::uint32_t IdouMoto(const FieldValue& idouSisanNo)
    {
        return Lookup(he_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral("　へ出金"); });
    }
    std::uint32_t IdouSaki(const FieldValue& idouSisanNo)
    {
        return Lookup(kara_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral(" から入金"); });
    }

private:
    static constexpr std::uint32_t kUnknown = std::numeric_limits<std::uint32_t>::max();
    static constexpr qint64 kSmallKeys = 4096;
    struct Map {
        std::vector<std::uint32_t> small;                   // keys from 0 below kSmallKeys, by key
        std::unordered_map<qint64, std::uint32_t> integers; // the other integer keys
        std::unordered_map<std::string, std::uint32_t> texts; // NULL is the empty text
    };
    template <typename Describe>
    std::uint32_t Lookup(Map& cache, const FieldValue& key, Describe describe)
    {
        if (key.type == FieldValue::kInteger) {
            const auto name = [&] { return cells_.AddName(describe(QString::number(key.integer))); };
            if (key.integer >= 0 && key.integer < kSmallKeys) {
                if (cache.small.empty()) cache.small.assign(std::size_t(kSmallKeys), kUnknown);
                std::uint32_t& known = cache.small[std::size_t(key.integer)];
                if (known == kUnknown) known = name();
                return known;
            }
            auto it = cache.integers.find(key.integer);
            if (it == cache.integers.end()) it = cache.integers.emplace(key.integer, name()).first;
            return it->second;
        }
        std::string k(key.text);
        auto it = cache.texts.find(k);
        if (it == cache.texts.end())
            it = cache.texts.emplace(k, cells_.AddName(describe(QString::fromUtf8(k.data(), qsizetype(k.size()))))).first;
        return it->second;
    }
    EntryCells& cells_;
    Map himoku_, he_, kara_;
};

// An amount as a 64-bit integer, as Query::Int reads it (NULL as 0): an integer or NULL,
// the usual cases, without asking again. False when it lies beyond.
bool ReadMoney(const FieldValue& value, const Query& q, int field, qint64& amount)
{
    if (value.type != FieldValue::kText) {
        amount = value.type == FieldValue::kInteger ? value.integer : 0;
        return true;
    }
    try {
        amount = q.Int(field);
        return true;
    } catch (const OverflowError&) {
        return false;
    }
}

// The kind as the strict conversion reads the field's text.
int Kind(const FieldValue& syubetuNo)
{
    if (syubetuNo.type == FieldValue::kInteger) {
        if (syubetuNo.integer >= std::numeric_limits<int>::min() && syubetuNo.integer <= std::numeric_limits<int>::max())
            return int(syubetuNo.integer);
        return StrToInt(QString::number(syubetuNo.integer)); // raises, as for its text
    }
    return StrToInt(syubetuNo.text);
}
} // namespace

bool TDM::ReadFromItems(const QString& sisanId)
{
    if (!SisanDict.ContainsKey(sisanId)) {
        ShowMessage(QStringLiteral("read 不明な資産ID:") + sisanId);
        return true;
    }
    const TsisanIdIndexZankin account = SisanDict.Items(sisanId);
    const QString shownName = frmMain->lblSisanNamae->text();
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
    // The list holds rows of the file open now or none: a reload of the accounts empties it.
    QString listedFrom = FDConnection1.Database();
    // Only an integer is ever written into SQL text: a key that is not one, which only a
    // table of another program's making holds, fails the load before any statement.
    qint64 key = 0;
    const bool keyed = LoadGuard(QStringLiteral("11"), [&] { key = StrToInt64(sisanId); });
    const Loaded loaded = !keyed ? Loaded::Failed : RunLoad(
        QStringLiteral("11"), q, listedFrom,
        QStringLiteral("SELECT * FROM Items WHERE SisanNo = ") + QString::number(key) + QStringLiteral(" ORDER BY Hizuke"),
        [&] {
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
            EntryCells::FieldValues values;
            for (int row = 0; !q.Eof(); ++row) {
                // Integers are taken as integers: no text is made for them, nor parsed again.
                q.Values(fields, values);
                cells.SetFields(row, values);

                const int kind = Kind(values[EntryCells::kSyubetuNo]);
                if (kind < kSisyutu || kind > kIdouSaki) {
                    ShowMessage(QStringLiteral("種別番号SyubetuNoのデータエラー"));
                    dataError = true;
                    return;
                }
                // The kind decides the column the amount is shown in; the balance takes both
                // columns, as every balance the program stores does.
                qint64 nyuukin = 0;
                qint64 syukkin = 0;
                if (!ReadMoney(values[EntryCells::kNyuukin], q, fNyuukin, nyuukin) ||
                    !ReadMoney(values[EntryCells::kSyukkin], q, fSyukkin, syukkin) ||
                    !AddEntryToZankin(balance, nyuukin, syukkin))
                    return beyond();
                const bool in = kind == kSyuunyuu || kind == kIdouSaki;
                cells.SetAmount(row, kind, in ? nyuukin : syukkin);
                switch (kind) {
                case kSisyutu:
                case kSyuunyuu:
                    cells.SetName(row, names.Himoku(values[EntryCells::kHimokuNo]));
                    break;
                case kIdouMoto:
                    cells.SetName(row, names.IdouMoto(values[EntryCells::kIdouSisanNo]));
                    break;
                default:
                    cells.SetName(row, names.IdouSaki(values[EntryCells::kIdouSisanNo]));
                    break;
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
    if (loaded == Loaded::Kept) {
        // Nothing was read while another program held the file: the window shows what it
        // showed, the list under the name of the account it belongs to.
        frmMain->lblSisanNamae->setText(shownName);
        const TsisanIdIndexZankin* listed = SisanDict.Find(listedSisan_);
        frmMain->grdSisan->SetRow(listed ? listed->idx : -1);
        return false;
    }
    listedSisan_ = sisanId;
    // After a failure or a row of unknown kind the balance summed so far is not the
    // account's balance: what was shown before stays.
    if (loaded == Loaded::Read && !dataError) {
        TsisanIdIndexZankin& counted = SisanDict.Items(sisanId);
        counted.zankin = balance;
        counted.zankinIs = ZankinIs::Counted;
        SisanZankinSyori(sisanId, account.idx);
        grid->SetRow(-1);
    }
    if (loaded == Loaded::Failed) {
        // The list holds rows of another account or only some of this one's: it is emptied
        // rather than shown under this account's name, where an edit would act on them.
        ClearStringGrid(grid);
        grid->SetRowCount(0);
    }
    // The label, the list and the chosen account name one account, whatever happened.
    frmMain->grdSisan->SetRow(account.idx);
    return loaded == Loaded::Read;
}
