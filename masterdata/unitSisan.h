#pragma once

#include <QDialog>

class GridColumn;
class StringGrid;

// The account window: adds, edits and deletes accounts.
class TfrmSisan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSisan(QWidget* parent = nullptr);

    StringGrid* grdSisanKanri = nullptr;
    GridColumn* clm0Id = nullptr;
    GridColumn* clm1Namae = nullptr;
    GridColumn* clm20FormatedSyokiKingaku = nullptr;
    GridColumn* clm2Syokikingaku = nullptr;
    GridColumn* clm3Zankin = nullptr;
};

extern TfrmSisan* frmSisan;
