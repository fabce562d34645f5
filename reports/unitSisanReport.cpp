#include "reports/unitSisanReport.h"

TfrmSisanReport* frmSisanReport = nullptr;

TfrmSisanReport::TfrmSisanReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSisanReport"));
    setWindowTitle(QStringLiteral("資産の収支明細"));
    resize(380, 202);
}
