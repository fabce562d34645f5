#include "masterdata/unitHimoku.h"

#include "platform/stringgrid.h"
#include "platform/widgets.h"

TfrmHimoku* frmHimoku = nullptr;

TfrmHimoku::TfrmHimoku(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHimoku"));
    setWindowTitle(QStringLiteral("費目項目管理"));
    resize(733, 574);

    grdHimoku = MakeWidget<StringGrid>(this, "grdHimoku", QRect(32, 56, 281, 465));
    grdHimoku->setEnabled(false);
    clm0Id = grdHimoku->AddColumn(QStringLiteral("clm0Id"), QStringLiteral("　　ID"), 0);
    clm0Mark = grdHimoku->AddColumn(QStringLiteral("clm0Mark"), QString(), 30);
    clm2Namae = grdHimoku->AddColumn(QStringLiteral("clm2Namae"), QStringLiteral("費目／項目名"), 195);
    clm2SyubetuNo = grdHimoku->AddColumn(QStringLiteral("clm2SyubetuNo"), QStringLiteral("種別番号"), 30);
    clm3Hno = grdHimoku->AddColumn(QStringLiteral("clm3Hno"), QStringLiteral("　費目番号"), 0);
    clm4Ucount = grdHimoku->AddColumn(QStringLiteral("clm4Ucount"), QStringLiteral("　　費目内項目数"), 0);
}
