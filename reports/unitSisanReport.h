#pragma once

#include <QDialog>

class QComboBox;

// The statement of one account: the choice of a year, printing and CSV.
class TfrmSisanReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSisanReport(QWidget* parent = nullptr);

    QComboBox* cmbSisanNendo = nullptr;
};

extern TfrmSisanReport* frmSisanReport;
