// Printing of the yearly report: the income block, then on a new page the expense block
// with the balance, 40 report rows a page under a heading, a frame and column lines.
#include "reports/unitNenjiReport.h"

#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <QDate>

namespace {
// The family the report asks for (U+216F, U+FF33, U+3000, U+660E, U+671D); where it is not
// installed the canvas falls back on its Japanese serif.
const QString kMincho = QStringLiteral("\u216F\uFF33\u3000\u660E\u671D");

constexpr int kDpi = 600;
constexpr int kColumns = 16;
constexpr int kRowsPerHeight = 43;
constexpr int kFirstRow = 2;    // print row of the first report row of a page
constexpr int kPastLastRow = 42;
constexpr int kLastLine = 41;   // the frame's bottom line
constexpr int kAmountSize = 9;
constexpr int kNameSize = 10;
constexpr int kNameColumns = 3; // the name area: print columns 0 to 2, no line between them

const QString kSyuunyuuLabel = QStringLiteral(" 収入");
const QString kSisyutuLabel = QStringLiteral(" 支出");
} // namespace

void TfrmNenjiReport::btnNenjiPrintClick()
{
    if (!PRdlg->Execute()) return;
    WithPrintCanvas(PRdlg->printer(), Printer, [this] {
        printedOn_ = MadeOnText(QDate::currentDate());
        SetNenjiReportPos();
        PrintDocument(*Printer, [this] {
            PrintBlock(HimokuLine.L21, HimokuLine.L22, kSyuunyuuLabel);
            Printer->NewPage();
            PrintBlock(HimokuLine.L11, HimokuLine.L3, kSisyutuLabel);
        });
    });
}

void TfrmNenjiReport::SetNenjiReportPos()
{
    TNenjiReportPosPages& pos = NenjiPos;
    pos = LayPrintGrid(*Printer, kDpi, 80.0, kColumns, kRowsPerHeight);
    pos.LP0 = QPoint(pos.margin, 2 * pos.Lh);
}

void TfrmNenjiReport::SetPrintTextOptions(int FontSize, const QString& FontFamily, AlphaColor FillColr, BrushKind FillKind)
{
    Printer->SetFontSize(FontSize);
    Printer->SetFontFamily(FontFamily);
    Printer->SetFillColor(FillColr);
    Printer->SetFillKind(FillKind);
}

void TfrmNenjiReport::SetPrintLineOptions(int StrokeThickness, StrokeDash Dash, AlphaColor StrokeColor, BrushKind StrokeKind)
{
    Printer->SetStrokeThickness(StrokeThickness);
    Printer->SetStrokeDash(Dash);
    Printer->SetStrokeColor(StrokeColor);
    Printer->SetStrokeKind(StrokeKind);
}

QRect TfrmNenjiReport::TextCell(int col, int row) const
{
    const TNenjiReportPosPages& pos = NenjiPos;
    // A text's top is measured from twice the margin, not from the line grid.
    return QRect(pos.Cw * col + pos.LP0.x(), pos.Lh * row + 2 * pos.margin, pos.Cw, RoundHalfEven(3.0 * pos.Lh / 2));
}

void TfrmNenjiReport::PrintText(int col, int row, const QString& s)
{
    if (s.isEmpty()) return; // an empty cell prints nothing
    const QRect cell = TextCell(col, row);
    PlaceText(*Printer, cell.x(), cell.y(), cell.width(), cell.height(), s);
}

void TfrmNenjiReport::PrintFitted(int col, int row, const QString& s, int size, int columns)
{
    if (s.isEmpty()) return;
    // Where PrintText puts it; one too wide for its columns is drawn narrower instead of
    // running over the line after them: an amount over the next one, a name over the amounts.
    const QRect cell = TextCell(col, row);
    PlaceFitted(*Printer, cell.x(), cell.y(), cell.width(), cell.height(), s, size, columns * cell.width());
}

void TfrmNenjiReport::PrintHline(int rowNo)
{
    const TNenjiReportPosPages& pos = NenjiPos;
    const int y = pos.Lh * rowNo + pos.LP0.y();
    Printer->DrawLine(QPointF(pos.LP0.x(), y), QPointF(pos.LP0.x() + kColumns * pos.Cw, y));
}

void TfrmNenjiReport::PrintVline(int colNo, int topRowNo, int bottomRowNo)
{
    const TNenjiReportPosPages& pos = NenjiPos;
    const int x = pos.Cw * colNo + pos.LP0.x();
    Printer->DrawLine(QPointF(x, pos.Lh * topRowNo + pos.LP0.y()), QPointF(x, pos.Lh * bottomRowNo + pos.LP0.y()));
}

void TfrmNenjiReport::PrintNenjiReportHeadAndLines()
{
    SetPrintTextOptions(12, kMincho, claBlack, BrushKind::Solid);
    PrintText(4, 0, nenji + QStringLiteral("年度　レポート"));
    Printer->SetFontSize(10);
    PrintText(12, 0, printedOn_);

    SetPrintLineOptions(2, StrokeDash::Solid, claBlack, BrushKind::Solid);
    for (int line : {0, 1, kLastLine}) PrintHline(line);
    for (int col : {0, 3, 15, 16}) PrintVline(col, 0, kLastLine);
    SetPrintLineOptions(2, StrokeDash::Dot, claBlack, BrushKind::Solid);
    for (int col = 4; col <= 14; ++col) PrintVline(col, 0, kLastLine);

    for (int m = 1; m <= 12; ++m) PrintText(m + 2, 1, QString::number(m) + QStringLiteral("月"));
    PrintText(15, 1, QStringLiteral("合　計"));
}

void TfrmNenjiReport::PrintBlock(int first, int last, const QString& label)
{
    PrintNenjiReportHeadAndLines();
    PrintText(1, 1, label);
    int j = kFirstRow;
    for (int i = first; i <= last; ++i, ++j) {
        if (j == kPastLastRow) {
            Printer->NewPage();
            PrintNenjiReportHeadAndLines();
            PrintText(1, 1, label);
            j = kFirstRow;
        }
        PrintReportRow(i, j);
    }
}

void TfrmNenjiReport::PrintReportRow(int i, int j)
{
    const StringGrid* g = grdNenjiReport;
    const QString mark = g->Cell(clm14Mark, i);
    const QString name = g->Cell(clmr00namae, i);
    if (mark == QLatin1String("T")) {
        SetPrintLineOptions(2, StrokeDash::Dot, claBlack, BrushKind::Solid);
        PrintHline(j - 1);
        PrintHline(j);
    }
    const bool bold = mark == QLatin1String("T") || mark == QLatin1String("H");
    if (bold) Printer->SetFontStyle(FontStyle::Bold);
    PrintFitted(0, j, name, kNameSize, kNameColumns);
    if (bold) Printer->SetFontStyle(FontStyle::Normal);

    Printer->SetFontSize(kAmountSize);
    for (int k = 1; k <= 13; ++k) PrintFitted(k + 2, j, TrimText(g->Cell(AmountColumn(k), i)), kAmountSize);
    Printer->SetFontSize(kNameSize);
}
