#pragma once

#include <QDialog>

// The yearly report by category.
class TfrmNenjiReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNenjiReport(QWidget* parent = nullptr);
};

extern TfrmNenjiReport* frmNenjiReport;
