#pragma once

#include "platform/printcanvas.h"

#include <QDialog>
#include <QRect>
#include <QString>

class GridColumn;
class PrintDialog;
class QComboBox;
class QLabel;
class QPushButton;
class SaveDialog;
class StringGrid;

// The page geometry of a statement print, in printer pixels at 600 dpi.
using TSisanReportPosPages = PrintGrid;

// The year of the statement: -1 none chosen, 0 all years, otherwise the year.
extern int SisanNendo;
extern TSisanReportPosPages SisanPos;

// The statement of one account for a year or for all years, as a CSV file or printed.
// It shows no entries: the main window fills in the account and its years, and the rows
// are those of the main window's entry grid.
class TfrmSisanReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSisanReport(QWidget* parent = nullptr);

    QLabel* lblSisanNamae = nullptr;
    QLabel* lblSisanID = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbSisanNendo = nullptr;
    QPushButton* btnMeisaiPrint = nullptr;
    QPushButton* btnMeisaiCSV = nullptr;
    SaveDialog* SisanCsvSVdlg = nullptr;
    PrintDialog* SisanPRdlg = nullptr;

    void FormCreate();
    void cmbSisanNendoChange();
    void btnMeisaiCSVClick();
    void btnMeisaiPrintClick();

private:
    void buildControls();
    // Takes the year the list shows now; false when it shows none.
    bool TakeShownNendo();
    // Whether the statement takes this row of the entry grid.
    bool RowTaken(const StringGrid* grid, int row) const;

    // Printing.
    void PrintStatement();
    void SetSisanReportPos();
    void PrintSisanReportHeadAndLines();
    // The print cell (col, row).
    QRect SisanCell(int col, int row) const;
    void PrintSisanText(int col, int row, const QString& s);
    void PrintSisanFitted(int col, int row, const QString& s, int size, int columns = 1);
    void PrintSisanHline(int rowNo);
    void PrintSisanVline(int colNo);

    PrintCanvas* Printer = nullptr; // the canvas of the print under way
    QString title_;                 // the title and date of the print under way
    QString printedOn_;
};

extern TfrmSisanReport* frmSisanReport;
