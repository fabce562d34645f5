// Accounts: the account list with its balances and the balances written back at exit.
#include "datamodule/unitDM.h"

#include "datamodule/zankin.h"
#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QLabel>
#include <QtNumeric>

#include <algorithm>

bool TDM::ReadFromSisanTbl() { return LoadSisan() == Loaded::Read; }

TDM::Loaded TDM::LoadSisan()
{
    Query q(FDConnection1);
    StringGrid* grid = frmMain->grdSisan;
    StringGrid* kanri = frmSisan->grdSisanKanri;
    auto emptyGrids = [&] {
        ClearStringGrid(grid);
        ClearStringGrid(frmMain->grdItem);
        ClearStringGrid(kanri);
        listedSisan_.clear();
    };
    bool emptied = false;
    const Loaded loaded = RunLoad(QStringLiteral("10"), q, sisanFile_, QStringLiteral("SELECT * FROM Sisan"), [&] {
        SisanDict.Clear();
        SisanIdList.Clear();
        emptyGrids();
        emptied = true;
        grid->SetRowCount(q.RecordCount());
        // The account window keeps its first 100 rows and grows with the accounts, so that
        // every account can be reached there.
        kanri->SetRowCount(std::max(int(StringGrid::kInitialRows), grid->RowCount()));
        const int fId = q.FieldIndex("Id");
        const int fNamae = q.FieldIndex("Namae");
        const int fSyoki = q.FieldIndex("SyokiKingaku");
        const int fZankin = q.FieldIndex("Zankin");
        for (int i = 0; !q.Eof(); ++i) {
            const QString id = q.Text(fId);
            const QString namae = q.Text(fNamae);
            const qint64 syokiKingaku = q.Int(fSyoki);
            const qint64 zankin = q.Int(fZankin);
            const QString zankinText = FormatMoney(zankin, kGridMoneyWidth);

            grid->SetCell(frmMain->clm0ID, i, id);
            grid->SetCell(frmMain->clm1Namae, i, namae);
            grid->SetCell(frmMain->clm2Syokikingaku, i, QString::number(syokiKingaku));
            grid->SetCell(frmMain->clm3Zankin, i, zankinText);

            kanri->SetCell(frmSisan->clm0Id, i, id);
            kanri->SetCell(frmSisan->clm1Namae, i, namae);
            kanri->SetCell(frmSisan->clm20FormatedSyokiKingaku, i, FormatMoney(syokiKingaku, kGridMoneyWidth));
            kanri->SetCell(frmSisan->clm2Syokikingaku, i, QString::number(syokiKingaku));
            kanri->SetCell(frmSisan->clm3Zankin, i, zankinText);

            SisanDict.AddOrSetValue(id, TsisanIdIndexZankin{i, namae, syokiKingaku, zankin});
            SisanIdList.Add(id);
            q.Next();
        }
        SisanZankinGoukei();
    });
    if (loaded == Loaded::Failed) {
        // The indexes hold only the accounts read just now. A row left from an earlier load,
        // perhaps of another file, would stand for an account of the file open now: a click
        // on it, an entry recorded under it.
        if (!emptied) {
            SisanDict.Clear();
            SisanIdList.Clear();
            emptyGrids();
        }
        grid->SetRowCount(SisanIdList.Count());
        SisanZankinGoukei();
    }
    frmMain->grdSisan->SetRow(-1);
    frmSisan->grdSisanKanri->SetRow(-1);
    q.Close();
    frmMain->refreshCmbHimoku();
    return loaded;
}

void TDM::SisanZankinGoukei()
{
    qint64 total = 0;
    for (const TsisanIdIndexZankin& account : SisanDict) {
        if (qAddOverflow(total, account.zankin, &total)) {
            // A total that wrapped around would be shown as if it were the money held.
            frmMain->lblSisanGoikei->clear();
            ShowMessage(QStringLiteral("残金の合計が大きすぎるため、表示できません。"));
            return;
        }
    }
    frmMain->lblSisanGoikei->setText(FormatMoney(total));
}

void TDM::SisanZankinSyori(const QString& sisanId, int idx)
{
    const TsisanIdIndexZankin& account = SisanDict.Items(sisanId);
    frmMain->grdSisan->SetCell(frmMain->clm3Zankin, idx, FormatMoney(account.zankin, kGridMoneyWidth));
    SisanZankinGoukei();
}

void TDM::SisanTableUpdateAllWhenFrmMainClosed()
{
    // Each account's balance as the program counted it from this file's entries, never the
    // text of a grid cell: a cell may have been typed into, or stand from another file. A
    // balance it did not count is the one the file holds, or one kept from before a write
    // that changed it: it is left as stored. All are stored together or none is.
    QStringList counted;
    for (const QString& id : SisanIdList.Items())
        if (SisanDict.Items(id).zankinIs == ZankinIs::Counted) counted.append(id);
    // After a failed connect no file is open: there is nothing to write.
    if (!FDConnection1.Connected() || counted.isEmpty()) return;
    TransactionGuard(QStringLiteral("SisanTableUpdateAllWhenFrmMainClosed error"), [&](QString&) {
        Query q(FDConnection1);
        for (const QString& id : counted) SetZankin(q, StrToInt64(id), SisanDict.Items(id).zankin);
    });
}
