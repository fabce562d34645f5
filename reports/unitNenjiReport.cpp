#include "reports/unitNenjiReport.h"

TfrmNenjiReport* frmNenjiReport = nullptr;

TfrmNenjiReport::TfrmNenjiReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNenjiReport"));
    setWindowTitle(QStringLiteral("年次レポート"));
    resize(1560, 700);
}
