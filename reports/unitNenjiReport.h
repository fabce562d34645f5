#pragma once

#include "platform/containers.h"
#include "platform/printcanvas.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>

class GridColumn;
class PrintDialog;
class QComboBox;
class QFrame;
class QPushButton;
class SaveDialog;
class StringGrid;

// The report's block rows: income rows from L21, the income total at L22, expense rows from
// L11, the expense total at L12 and the balance at L3, the last row. L2 and L1 count the
// income and the expense rows.
struct THimokuLine {
    int L2 = 0;
    int L21 = 0;
    int L22 = 0;
    int L1 = 0;
    int L11 = 0;
    int L12 = 0;
    int L3 = 0;
};

// The page geometry of a print, in printer pixels at 600 dpi.
using TNenjiReportPosPages = PrintGrid;

// The grid row of every category and sub-item, by its Id as text; filled by each layout.
extern Dict<int> HimokuRowIndex;
extern THimokuLine HimokuLine;
extern TNenjiReportPosPages NenjiPos;

// Whether the report has rows for categories of this kind: income and expense only.
bool InNenjiReport(int syubetu);

// The yearly report by category: a row per category and sub-item, the twelve months and
// the year, the income and expense blocks with their totals, and the balance.
class TfrmNenjiReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNenjiReport(QWidget* parent = nullptr);
    ~TfrmNenjiReport() override;

    QComboBox* cmbNenjiReport = nullptr;
    QPushButton* btnNenjiPrint = nullptr;
    QPushButton* btnNenjiCSV = nullptr;
    QFrame* pnlNenjiReport = nullptr;
    StringGrid* grdNenjiReport = nullptr;
    PrintDialog* PRdlg = nullptr;
    SaveDialog* SVdlg = nullptr;

    // The name, the months (clmr01m01 to clmr12m12, through AmountColumn), the year and
    // the row's mark.
    GridColumn* clmr00namae = nullptr;
    GridColumn* clmr13total = nullptr;
    GridColumn* clm14Mark = nullptr;

    // The year chosen, as listed.
    QString nenji;

    // Amount column k: 1 to 12 the months, 13 the year; wherever the user has moved it.
    GridColumn* AmountColumn(int k) const { return amountColumns_.at(std::size_t(k - 1)); }

    void FormCreate();
    void FormClose();
    void cmbNenjiReportChange();
    void btnNenjiCSVClick();
    void btnNenjiPrintClick();

    // Lists the years of the file now open. A year chosen before stays chosen, and its
    // report is made anew, while it is listed; otherwise no report is left on show.
    void ReloadYears();

protected:
    void done(int result) override;

private:
    void buildControls();
    void SetNenjiReportLines();

    // Printing.
    void SetNenjiReportPos();
    void PrintNenjiReportHeadAndLines();
    void SetPrintTextOptions(int FontSize, const QString& FontFamily, AlphaColor FillColr, BrushKind FillKind);
    // The rectangle a text of the print cell (col, row) starts from.
    QRect TextCell(int col, int row) const;
    void PrintText(int col, int row, const QString& s);
    void PrintFitted(int col, int row, const QString& s, int size, int columns = 1);
    void SetPrintLineOptions(int StrokeThickness, StrokeDash Dash, AlphaColor StrokeColor, BrushKind StrokeKind);
    void PrintHline(int rowNo);
    void PrintVline(int colNo, int topRowNo, int bottomRowNo);
    void PrintBlock(int first, int last, const QString& label);
    void PrintReportRow(int i, int j);

    std::array<GridColumn*, 13> amountColumns_{};
    PrintCanvas* Printer = nullptr; // the canvas of the print under way
    QString printedOn_;             // the date of the print under way, as headed
};

extern TfrmNenjiReport* frmNenjiReport;
