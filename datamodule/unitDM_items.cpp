// Entries: the entry list of one account with its running balance.
#include "datamodule/unitDM.h"

#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QLabel>

#include <string>
#include <unordered_map>

namespace {
// Descriptions are looked up once per distinct key during a load instead of once per row:
// an account of many entries uses only a few hundred sub-items and accounts.
class DescriptionCache {
public:
    std::string_view Himoku(std::string_view himokuNo)
    {
        return Lookup(himoku_, himokuNo, [](const QString& key) { return HimokuDict.Items(key).namae; });
    }
    // The other account of a transfer, with the direction of the money.
    std::string_view IdouMoto(std::string_view idouSisanNo)
    {
        return Lookup(he_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral("　へ出金"); });
    }
    std::string_view IdouSaki(std::string_view idouSisanNo)
    {
        return Lookup(kara_, idouSisanNo,
                      [](const QString& key) { return SisanDict.Items(key).namae + QStringLiteral(" から入金"); });
    }

private:
    using Map = std::unordered_map<std::string, std::string>;
    template <typename Describe>
    static std::string_view Lookup(Map& cache, std::string_view key, Describe describe)
    {
        const std::string k(key);
        auto it = cache.find(k);
        if (it == cache.end()) {
            const QByteArray text = describe(QString::fromUtf8(key.data(), qsizetype(key.size()))).toUtf8();
            it = cache.emplace(k, std::string(text.constData(), std::size_t(text.size()))).first;
        }
        return it->second;
    }
    Map himoku_, he_, kara_;
};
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

    Query q(FDConnection1);
    TfrmMain* f = frmMain;
    StringGrid* grid = f->grdItem;
    const bool ok = LoadGuard(QStringLiteral("11"), [&] {
        // Only an integer is ever written into SQL text.
        q.SetSql(QStringLiteral("SELECT * FROM Items WHERE SisanNo = ") + QString::number(StrToInt(sisanId)) +
                 QStringLiteral(" ORDER BY Hizuke"));
        q.Open();
        ClearStringGrid(grid);
        grid->SetRowCount(q.RecordCount());

        const int fId = q.FieldIndex("Id");
        const int fHizuke = q.FieldIndex("Hizuke");
        const int fNen = q.FieldIndex("Nen");
        const int fTuki = q.FieldIndex("Tuki");
        const int fHi = q.FieldIndex("Hi");
        const int fSisanNo = q.FieldIndex("SisanNo");
        const int fSyubetuNo = q.FieldIndex("SyubetuNo");
        const int fHimokuNo = q.FieldIndex("HimokuNo");
        const int fIdouSisanNo = q.FieldIndex("IdouSisanNo");
        const int fIdouId = q.FieldIndex("IdouId");
        const int fNyuukin = q.FieldIndex("Nyuukin");
        const int fSyukkin = q.FieldIndex("Syukkin");
        const int fBikou = q.FieldIndex("Bikou");

        DescriptionCache names;
        char money[MoneyBufferSize(kGridMoneyWidth)];
        auto moneyText = [&](qint64 value) {
            return std::string_view(money, FormatMoneyUtf8(value, kGridMoneyWidth, money));
        };

        for (int row = 0; !q.Eof(); ++row) {
            auto put = [&](const GridColumn* column, std::string_view text) { grid->SetCellUtf8(column, row, text); };
            const std::string_view hizuke = q.Utf8(fHizuke);
            put(f->clm100ID, q.Utf8(fId));
            put(f->clm101Hizuke, hizuke);
            put(f->clm102Nen, q.Utf8(fNen));
            put(f->clm103Tuki, q.Utf8(fTuki));
            put(f->clm104Hi, q.Utf8(fHi));
            put(f->clm105SisanNo, q.Utf8(fSisanNo));
            const std::string_view syubetu = q.Utf8(fSyubetuNo);
            put(f->clm106SybetuNo, syubetu);
            put(f->clm107HimokuNo, q.Utf8(fHimokuNo));
            put(f->clm108IdouSisanNo, q.Utf8(fIdouSisanNo));
            put(f->clm109IdouId, q.Utf8(fIdouId));
            put(f->clm110Nyuukin, q.Utf8(fNyuukin));
            put(f->clm111Syukkin, q.Utf8(fSyukkin));
            put(f->clm112Bikou, q.Utf8(fBikou));
            put(f->clm00Hizuke, hizuke);

            switch (StrToInt(syubetu)) {
            case kSisyutu: {
                const qint64 amount = q.Int(fSyukkin);
                balance -= amount;
                put(f->clm03Sisyutu, moneyText(amount));
                put(f->clm01Himokumei, names.Himoku(q.Utf8(fHimokuNo)));
                break;
            }
            case kSyuunyuu: {
                const qint64 amount = q.Int(fNyuukin);
                balance += amount;
                put(f->clm02Syuunyuu, moneyText(amount));
                put(f->clm01Himokumei, names.Himoku(q.Utf8(fHimokuNo)));
                break;
            }
            case kIdouMoto: {
                const qint64 amount = q.Int(fSyukkin);
                balance -= amount;
                put(f->clm03Sisyutu, moneyText(amount));
                put(f->clm01Himokumei, names.IdouMoto(q.Utf8(fIdouSisanNo)));
                break;
            }
            case kIdouSaki: {
                const qint64 amount = q.Int(fNyuukin);
                balance += amount;
                put(f->clm02Syuunyuu, moneyText(amount));
                put(f->clm01Himokumei, names.IdouSaki(q.Utf8(fIdouSisanNo)));
                break;
            }
            default:
                ShowMessage(QStringLiteral("種別番号SyubetuNoのデータエラー"));
                dataError = true;
                return;
            }
            // The balance goes through its column object, so a moved balance column keeps it.
            put(f->clm04Zankin, moneyText(balance));
            q.Next();
        }
        // The newest entries stand at the bottom in date order: bring them into view.
        grid->SetTopRow(grid->RowCount() - grid->VisibleRows());
    });
    q.Close();
    // After a failure or a row of unknown kind the balance summed so far is not the
    // account's balance: what was shown before stays.
    if (ok && !dataError) {
        SisanDict.Items(sisanId).zankin = balance;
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
    f->grdSisan->SetRow(account.idx);
    return ok;
}
