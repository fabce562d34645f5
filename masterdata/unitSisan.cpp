#include "masterdata/unitSisan.h"

#include "platform/stringgrid.h"
#include "platform/widgets.h"

TfrmSisan* frmSisan = nullptr;

TfrmSisan::TfrmSisan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSisan"));
    setWindowTitle(QStringLiteral("資産管理"));
    resize(869, 392);

    grdSisanKanri = MakeWidget<StringGrid>(this, "grdSisanKanri", QRect(32, 24, 305, 329));
    grdSisanKanri->setEnabled(false);
    clm0Id = grdSisanKanri->AddColumn(QStringLiteral("clm0Id"), QStringLiteral("　　ID"), 0);
    clm1Namae = grdSisanKanri->AddColumn(QStringLiteral("clm1Namae"), QStringLiteral("　　名称"), 200);
    clm20FormatedSyokiKingaku =
        grdSisanKanri->AddColumn(QStringLiteral("clm20FormatedSyokiKingaku"), QStringLiteral("　初期金額"));
    clm20FormatedSyokiKingaku->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clm2Syokikingaku = grdSisanKanri->AddColumn(QStringLiteral("clm2Syokikingaku"), QStringLiteral("初期金額"), 0);
    clm3Zankin = grdSisanKanri->AddColumn(QStringLiteral("clm3Zankin"), QStringLiteral("　　残金"), 0);
}
