#include "reports/unitSisanReport.h"

#include "platform/widgets.h"

#include <QComboBox>

TfrmSisanReport* frmSisanReport = nullptr;

TfrmSisanReport::TfrmSisanReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSisanReport"));
    setWindowTitle(QStringLiteral("資産の収支明細"));
    resize(380, 202);
    cmbSisanNendo = MakeWidget<QComboBox>(this, "cmbSisanNendo", QRect(160, 72, 137, 22));
}
