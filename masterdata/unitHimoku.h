#pragma once

#include <QDialog>

class GridColumn;
class StringGrid;

// The category window: keeps the two-level category tree.
class TfrmHimoku : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHimoku(QWidget* parent = nullptr);

    StringGrid* grdHimoku = nullptr;
    GridColumn* clm0Id = nullptr;
    GridColumn* clm0Mark = nullptr;
    GridColumn* clm2Namae = nullptr;
    GridColumn* clm2SyubetuNo = nullptr;
    GridColumn* clm3Hno = nullptr;
    GridColumn* clm4Ucount = nullptr;
};

extern TfrmHimoku* frmHimoku;
