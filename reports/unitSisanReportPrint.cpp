// Printing of the statement: 44 rows a page under a heading, the column titles and a
// frame, with a dotted guide under every fifth row.
#include "reports/unitSisanReport.h"

#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>

namespace {
// The family the statement asks for (U+216F, U+FF33, U+3000, U+660E, U+671D); where it is
// not installed the canvas falls back on its Japanese serif.
const QString kMincho = QStringLiteral("\u216F\uFF33\u3000\u660E\u671D");

constexpr int kDpi = 600;
constexpr int kColumns = 7;
constexpr int kRowsPerHeight = 48;
constexpr int kPastLastRow = 45; // print rows 1 to 44 hold the statement's rows
constexpr int kLastLine = 45;    // the frame's bottom line
constexpr int kRowSize = 10;     // the size of the heading's date and of every row
constexpr int kTitleSize = 12;
// The description spans print columns 1 to 3, and the title runs from column 1 up to the
// date of printing at column 5.
constexpr int kDescriptionColumns = 3;
constexpr int kTitleColumns = 4;
} // namespace

void TfrmSisanReport::btnMeisaiPrintClick()
{
    if (!TakeShownNendo()) return;
    if (!SisanPRdlg->Execute()) return;
    WithPrintCanvas(SisanPRdlg->printer(), Printer, [this] { PrintStatement(); });
}

void TfrmSisanReport::PrintStatement()
{
    // The year as the list shows it; "年度" follows a year, not "すべての年度".
    title_ = lblSisanNamae->text() + QStringLiteral("    ") + cmbSisanNendo->currentText() +
             (cmbSisanNendo->currentIndex() > 0 ? QStringLiteral("年度") : QString()) + QStringLiteral("　レポート");
    printedOn_ = MadeOnText(QDate::currentDate());
    SetSisanReportPos();
    PrintDocument(*Printer, [this] {
        PrintSisanReportHeadAndLines();
        const TfrmMain* m = frmMain;
        const StringGrid* g = m->grdItem;
        int j = 1;
        for (int i = 0; i < g->RowCount(); ++i) {
            // A full page is followed by a new one as long as grid rows follow, taken or not.
            if (j == kPastLastRow) {
                Printer->NewPage();
                PrintSisanReportHeadAndLines();
                j = 1;
                Printer->SetFontSize(kRowSize);
            }
            if (!RowTaken(g, i)) continue;
            // Each text as the grid holds it, the blanks that right-align an amount included.
            PrintSisanText(0, j, g->Cell(m->clm00Hizuke, i));
            PrintSisanFitted(1, j, g->Cell(m->clm01Himokumei, i), kRowSize, kDescriptionColumns);
            PrintSisanFitted(4, j, g->Cell(m->clm02Syuunyuu, i), kRowSize);
            PrintSisanFitted(5, j, g->Cell(m->clm03Sisyutu, i), kRowSize);
            PrintSisanFitted(6, j, g->Cell(m->clm04Zankin, i), kRowSize);
            ++j;
        }
    });
}

void TfrmSisanReport::SetSisanReportPos()
{
    TSisanReportPosPages& pos = SisanPos;
    pos = LayPrintGrid(*Printer, kDpi, 45.0, kColumns, kRowsPerHeight);
    pos.LP0 = QPoint(3 * pos.margin, 3 * pos.margin + pos.Lh);
}

QRect TfrmSisanReport::SisanCell(int col, int row) const
{
    const TSisanReportPosPages& pos = SisanPos;
    return QRect(pos.Cw * col + pos.LP0.x(), pos.Lh * row + pos.LP0.y(), pos.Cw, pos.Lh);
}

void TfrmSisanReport::PrintSisanText(int col, int row, const QString& s)
{
    if (s.isEmpty()) return; // an empty cell prints nothing
    const QRect cell = SisanCell(col, row);
    PlaceText(*Printer, cell.x(), cell.y(), cell.width(), cell.height(), s);
}

void TfrmSisanReport::PrintSisanFitted(int col, int row, const QString& s, int size, int columns)
{
    if (s.isEmpty()) return;
    // Centred as the grid holds it, blanks included, or from the column's left line when
    // wider; one too wide for its columns is drawn narrower instead of running past the
    // line after them (the frame included) or into the next text.
    const QRect cell = SisanCell(col, row);
    PlaceFitted(*Printer, cell.x(), cell.y(), cell.width(), cell.height(), s, size, columns * cell.width());
}

void TfrmSisanReport::PrintSisanHline(int rowNo)
{
    const TSisanReportPosPages& pos = SisanPos;
    const int y = pos.Lh * rowNo + pos.LP0.y();
    Printer->DrawLine(QPointF(pos.LP0.x(), y), QPointF(pos.LP0.x() + kColumns * pos.Cw, y));
}

void TfrmSisanReport::PrintSisanVline(int colNo)
{
    const TSisanReportPosPages& pos = SisanPos;
    const int x = pos.Cw * colNo + pos.LP0.x();
    Printer->DrawLine(QPointF(x, pos.LP0.y()), QPointF(x, pos.LP0.y() + kLastLine * pos.Lh));
}

void TfrmSisanReport::PrintSisanReportHeadAndLines()
{
    Printer->SetFontSize(kTitleSize);
    Printer->SetFontFamily(kMincho);
    Printer->SetFillColor(claBlack);
    Printer->SetFillKind(BrushKind::Solid);
    Printer->SetStrokeThickness(4);
    Printer->SetStrokeDash(StrokeDash::Solid);
    Printer->SetStrokeColor(claBlack);
    Printer->SetStrokeKind(BrushKind::Solid);
    PrintSisanFitted(1, -1, title_, kTitleSize, kTitleColumns);
    Printer->SetFontSize(kRowSize);
    PrintSisanText(5, -1, printedOn_);

    PrintSisanText(0, 0, QStringLiteral("日　付"));
    PrintSisanText(1, 0, QStringLiteral("費目／項目"));
    PrintSisanText(4, 0, QStringLiteral("収　入"));
    PrintSisanText(5, 0, QStringLiteral("支　出"));
    PrintSisanText(6, 0, QStringLiteral("残　金"));

    for (int line : {0, 1, kLastLine}) PrintSisanHline(line);
    for (int col : {0, kColumns}) PrintSisanVline(col);
    Printer->SetStrokeThickness(1);
    Printer->SetStrokeDash(StrokeDash::Dot);
    for (int col : {1, 4, 5, 6}) PrintSisanVline(col);
    // A dotted guide under every fifth statement row.
    for (int line = 6; line < kLastLine + 1; line += 5) PrintSisanHline(line);
}
