// Accounts: the account list with its balances and the balances written back at exit.
#include "datamodule/unitDM.h"

#include "main/unitMain.h"
#include "masterdata/unitSisan.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QLabel>

bool TDM::ReadFromSisanTbl()
{
    Query q(FDConnection1);
    const bool ok = LoadGuard(QStringLiteral("10"), [&] {
        SisanDict.Clear();
        SisanIdList.Clear();
        q.SetSql(QStringLiteral("SELECT * FROM Sisan"));
        q.Open();
        StringGrid* grid = frmMain->grdSisan;
        StringGrid* kanri = frmSisan->grdSisanKanri;
        ClearStringGrid(grid);
        ClearStringGrid(frmMain->grdItem);
        ClearStringGrid(kanri);
        grid->SetRowCount(q.RecordCount());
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
    frmMain->grdSisan->SetRow(-1);
    frmSisan->grdSisanKanri->SetRow(-1);
    q.Close();
    frmMain->refreshCmbHimoku();
    return ok;
}

void TDM::SisanZankinGoukei()
{
    qint64 total = 0;
    for (const TsisanIdIndexZankin& account : SisanDict) total += account.zankin;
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
    Query q(FDConnection1);
    q.SetSql(QStringLiteral("UPDATE Sisan SET Zankin=:Zankin  WHERE Id=:Id"));
    OperationGuard(QStringLiteral("SisanTableUpdateAllWhenFrmMainClosed error"), [&] {
        StringGrid* grid = frmMain->grdSisan;
        for (int row = 0; row < grid->RowCount(); ++row) {
            const int id = StrToInt(TrimText(grid->Cell(frmMain->clm0ID, row)));
            // The balance as shown: grouped with "," and padded with blanks.
            const qint64 zankin =
                StrToInt64Def(TrimText(grid->Cell(frmMain->clm3Zankin, row)).remove(QLatin1Char(',')), 0);
            q.ParamInt(QStringLiteral("Id"), id);
            q.ParamInt(QStringLiteral("Zankin"), zankin);
            q.Exec();
        }
    });
}
