/*
 * Builds the yearly report dialog: a year list, a grid of category rows with twelve month columns
 * and a year column, and print and CSV buttons. Choosing a year stores it in nenji, lays out the
 * grid's rows and the shared HimokuLine and HimokuRowIndex, then asks DM to report that year. The
 * buttons are enabled only after that, and disabled again on close or when the year drops out of a
 * reloaded list. The CSV export and the print both read the grid rows as laid out, the print
 * through HimokuLine.
 */
#include "reports/unitNenjiReport.h"

#include "datamodule/unitDM.h"
#include "platform/csv.h"
#include "platform/dialogs.h"
#include "platform/handlers.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>
#include <vector>

// Shared state of the latest layout: cleared by the destructor, by each layout and when a reload
// loses the chosen year.
Dict<int> HimokuRowIndex;
THimokuLine HimokuLine;
TNenjiReportPosPages NenjiPos;

TfrmNenjiReport* frmNenjiReport = nullptr;

namespace {
constexpr int kClientWidth = 1560;
constexpr int kClientHeight = 700;
// The grid stands this far above the top of its panel.
constexpr int kGridRaise = 16;

const QString kSyuunyuuGoukei = QStringLiteral("　収入合計");
const QString kSisyutuGoukei = QStringLiteral("　支出合計");
const QString kSasihikiGoukei = QStringLiteral("　差引合計");
// Row marks kept in the zero-width clm14Mark column: the print draws a T row between dotted lines
// and prints T and H names bold.
const QString kMarkHimoku = QStringLiteral("H");
const QString kMarkUtiwake = QStringLiteral("U");
const QString kMarkTotal = QStringLiteral("T");
} // namespace

TfrmNenjiReport::TfrmNenjiReport(QWidget* parent) : QDialog(parent)
{
    buildControls();
    // Every change of index lands here, also the one a refill of the list makes;
    // cmbNenjiReportChange ignores index -1.
    OnEvent(cmbNenjiReport, &QComboBox::currentIndexChanged, this, [this] { cmbNenjiReportChange(); });
    OnEvent(btnNenjiPrint, &QPushButton::clicked, this, [this] { btnNenjiPrintClick(); });
    OnEvent(btnNenjiCSV, &QPushButton::clicked, this, [this] { btnNenjiCSVClick(); });
}

TfrmNenjiReport::~TfrmNenjiReport()
{
    // Resets the shared layout so nothing of this dialog's last report outlives it.
    HimokuRowIndex.Clear();
    HimokuLine = THimokuLine();
}

void TfrmNenjiReport::buildControls()
{
    setObjectName(QStringLiteral("frmNenjiReport"));
    setWindowTitle(QStringLiteral("年次レポート"));
    resize(kClientWidth, kClientHeight);

    cmbNenjiReport = MakeWidget<QComboBox>(this, "cmbNenjiReport", QRect(88, 6, 100, 22));
    btnNenjiPrint = MakeWidget<QPushButton>(this, "btnNenjiPrint", QRect(728, 0, 80, 22));
    btnNenjiPrint->setText(QStringLiteral("印刷"));
    // Both stay disabled until a year's report has been made in cmbNenjiReportChange.
    btnNenjiPrint->setEnabled(false);
    btnNenjiCSV = MakeWidget<QPushButton>(this, "btnNenjiCSV", QRect(840, 0, 80, 22));
    btnNenjiCSV->setText(QStringLiteral("CSV 出力"));
    btnNenjiCSV->setEnabled(false);

    pnlNenjiReport = MakeWidget<QFrame>(this, "pnlNenjiReport", QRect(16, 48, 1540, 633));
    // 649 is the panel's 633 plus kGridRaise, so the grid, raised by kGridRaise, still ends at the
    // panel's foot.
    grdNenjiReport = MakeWidget<StringGrid>(pnlNenjiReport, "grdNenjiReport", QRect(0, -kGridRaise, 1540, 649));
    SetAnchors(pnlNenjiReport, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    SetAnchors(grdNenjiReport, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);

    StringGrid* g = grdNenjiReport;
    // Cells are chosen one by one here, not as whole rows.
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    clmr00namae = g->AddColumn(QStringLiteral("clmr00namae"), QString(), 200);
    // January's digit is ASCII, the other months' are full-width.
    static const char16_t* const kMonthHeaders[12] = {
        u"　　　1月", u"　　　２月", u"　　　３月", u"　　　４月", u"　　　５月", u"　　　６月",
        u"　　　７月", u"　　　８月", u"　　　９月", u"　　１０月", u"　　１１月", u"　　１２月"};
    // The same argument fills both %1 places, so month 3 gives the name "clmr03m03".
    for (int m = 1; m <= 12; ++m)
        amountColumns_[std::size_t(m - 1)] = g->AddColumn(QStringLiteral("clmr%1m%1").arg(m, 2, 10, QLatin1Char('0')),
                                                          QString::fromUtf16(kMonthHeaders[m - 1]));
    clmr13total = g->AddColumn(QStringLiteral("clmr13total"), QStringLiteral("　　　合計"), 110);
    // Width 0 hides the mark column; it holds only the row marks the print reads.
    clm14Mark = g->AddColumn(QStringLiteral("clm14Mark"), QString(), 0);
    // Slot 12 makes AmountColumn(13) the year total, so the CSV and print loops over k from 1 to
    // 13 cover months and year alike.
    amountColumns_[12] = clmr13total;
    for (GridColumn* c : amountColumns_) c->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The panel clips the raised top of the grid: the header is that much taller, its
    // texts at its foot, so they show whole.
    QHeaderView* header = g->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignBottom);
    header->setMinimumHeight(header->sizeHint().height() + kGridRaise);
    g->SetRowCount(0);

    PRdlg = new PrintDialog(this);
    PRdlg->setObjectName(QStringLiteral("PRdlg"));
    SVdlg = new SaveDialog(this);
    SVdlg->setObjectName(QStringLiteral("SVdlg"));
    SVdlg->DefaultExt = QStringLiteral("CSV");
    SVdlg->Title = QStringLiteral("年次レポート　CSV書き出し");
}

void TfrmNenjiReport::FormCreate() { DM->GetNenjiFromItems(1); }

void TfrmNenjiReport::done(int result)
{
    // Runs on every close path that goes through done, accept and reject alike, so the buttons are
    // disabled before the dialog goes.
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmNenjiReport::FormClose()
{
    btnNenjiPrint->setEnabled(false);
    btnNenjiCSV->setEnabled(false);
}

void TfrmNenjiReport::ReloadYears()
{
    // Kept as text, since refilling the list changes the indexes; with no selection it stays empty
    // and nothing is restored.
    const QString chosen = cmbNenjiReport->currentIndex() >= 0 ? cmbNenjiReport->currentText() : QString();
    DM->GetNenjiFromItems(1);
    const int again = chosen.isEmpty() ? -1 : cmbNenjiReport->findText(chosen);
    if (again >= 0) {
        // From no selection to the year: the year choice runs, for the file open now.
        cmbNenjiReport->setCurrentIndex(again);
    } else if (!chosen.isEmpty()) {
        // The chosen year is no longer listed: the report, its layout and the buttons are cleared
        // so that year's figures do not stay on show.
        nenji.clear();
        grdNenjiReport->SetRowCount(0);
        HimokuRowIndex.Clear();
        FormClose();
    }
}

void TfrmNenjiReport::cmbNenjiReportChange()
{
    // Emptied while the list is refilled: nothing is chosen, nothing to report.
    if (cmbNenjiReport->currentIndex() < 0) return;
    nenji = cmbNenjiReport->currentText();
    // The layout resets the grid through DM->ClearStringGrid, so it has to come before ReportNenji
    // fills in the year's figures.
    SetNenjiReportLines();
    DM->ReportNenji(nenji);
    btnNenjiPrint->setEnabled(true);
    btnNenjiCSV->setEnabled(true);
}

bool InNenjiReport(int syubetu) { return syubetu == kSisyutu || syubetu == kSyuunyuu; }

void TfrmNenjiReport::SetNenjiReportLines()
{
    StringGrid* g = grdNenjiReport;
    THimokuLine& line = HimokuLine;
    HimokuRowIndex.Clear();
    // Each block lists its rows in load order, by their position in it. A category of
    // another kind (only another program writes one) belongs to neither block and is left
    // out, so that it never takes another row's place nor pushes one out of the print.
    std::vector<std::pair<int, QString>> syuunyuu, sisyutu;
    for (auto it = HimokuDict.begin(); it != HimokuDict.end(); ++it) {
        const int syubetu = it.value().SyubetuNo;
        if (!InNenjiReport(syubetu)) continue;
        (syubetu == kSisyutu ? sisyutu : syuunyuu).emplace_back(it.value().idx, it.key());
    }
    // Pairs sort by idx first, the Id text only breaking ties.
    std::sort(syuunyuu.begin(), syuunyuu.end());
    std::sort(sisyutu.begin(), sisyutu.end());
    // Worked example: 3 income and 4 expense categories give L21 0, L22 3, L11 5, L12 9, L3 11 and
    // 12 rows; rows 4 and 10 stay blank between the blocks.
    line.L2 = int(syuunyuu.size());
    line.L21 = 0;
    line.L22 = line.L2;
    line.L1 = int(sisyutu.size());
    line.L11 = line.L2 + 2;
    line.L12 = line.L11 + line.L1;
    line.L3 = line.L12 + 2;
    g->SetRowCount(line.L3 + 1);
    DM->ClearStringGrid(g);

    // Lays a block out from its first row, one row per category in sorted order, recording each
    // Id's row and marking it H when its Ucount is above 0, U otherwise.
    const auto place = [&](const std::vector<std::pair<int, QString>>& block, int row) {
        for (const auto& [idx, id] : block) {
            const ThimokuIdIndexNamae& entry = HimokuDict.Items(id);
            HimokuRowIndex.Add(id, row);
            g->SetCell(clm14Mark, row, entry.Ucount > 0 ? kMarkHimoku : kMarkUtiwake);
            g->SetCell(clmr00namae, row, entry.namae);
            ++row;
        }
    };
    place(syuunyuu, line.L21);
    place(sisyutu, line.L11);
    g->SetCell(clmr00namae, line.L22, kSyuunyuuGoukei);
    g->SetCell(clm14Mark, line.L22, kMarkTotal);
    g->SetCell(clmr00namae, line.L12, kSisyutuGoukei);
    g->SetCell(clm14Mark, line.L12, kMarkTotal);
    g->SetCell(clmr00namae, line.L3, kSasihikiGoukei);
    g->SetCell(clm14Mark, line.L3, kMarkTotal);
}

void TfrmNenjiReport::btnNenjiCSVClick()
{
    // A cancelled save dialog writes no file.
    if (!SVdlg->Execute()) return;
    CsvWriter csv(SVdlg->FileName);
    csv.WriteLine({nenji, MadeOnText(QDate::currentDate())});
    QStringList fields{QString()};
    for (int m = 1; m <= 12; ++m) fields.append(QString::number(m) + QStringLiteral("月"));
    fields.append(QStringLiteral("合　計"));
    csv.WriteLine(fields);
    StringGrid* g = grdNenjiReport;
    // Every grid row becomes a line, the blank rows between blocks and the totals included.
    for (int row = 0; row < g->RowCount(); ++row) {
        fields[0] = CsvText(g->Cell(clmr00namae, row));
        // Amounts lose their padding and thousands separators, so "  1,234" is written as 1234.
        for (int k = 1; k <= 13; ++k)
            fields[k] = TrimText(g->Cell(AmountColumn(k), row)).remove(QLatin1Char(','));
        csv.WriteLine(fields);
    }
    csv.Close();
}
