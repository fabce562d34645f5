/*
 * A dialog that exports or prints one account's statement for a chosen year or for all years,
 * without showing the entries itself. Its rows are those of the main window's grdItem, read
 * through frmMain's column objects; RowTaken keeps those whose year column matches SisanNendo, or
 * every row for all years. Each button first rereads the shown year through TakeShownNendo and
 * does nothing when none is chosen.
 */
#include "reports/unitSisanReport.h"

#include "main/unitMain.h"
#include "platform/csv.h"
#include "platform/dialogs.h"
#include "platform/handlers.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

int SisanNendo = -1;
TSisanReportPosPages SisanPos;

TfrmSisanReport* frmSisanReport = nullptr;

namespace {
const QString kAllNendo = QStringLiteral("すべての年度");
} // namespace

TfrmSisanReport::TfrmSisanReport(QWidget* parent) : QDialog(parent)
{
    buildControls();
    OnEvent(cmbSisanNendo, &QComboBox::currentIndexChanged, this, [this] { cmbSisanNendoChange(); });
    OnEvent(btnMeisaiPrint, &QPushButton::clicked, this, [this] { btnMeisaiPrintClick(); });
    OnEvent(btnMeisaiCSV, &QPushButton::clicked, this, [this] { btnMeisaiCSVClick(); });
}

void TfrmSisanReport::buildControls()
{
    setObjectName(QStringLiteral("frmSisanReport"));
    setWindowTitle(QStringLiteral("資産の収支明細"));
    resize(380, 202);

    // Wider than laid out, so that a long account name shows whole; the Id label beside it
    // is never visible.
    lblSisanNamae = MakeLabel(this, "lblSisanNamae", QRect(64, 8, 300, 25), QStringLiteral("資産名"));
    // Hidden and disabled; FormCreate sets its text to -1.
    lblSisanID = MakeLabel(this, "lblSisanID", QRect(240, 16, 81, 17), QStringLiteral("lblSisanID"));
    lblSisanID->setVisible(false);
    lblSisanID->setEnabled(false);
    Label1 = MakeLabel(this, "Label1", QRect(56, 72, 97, 17), QStringLiteral("作成する年度"));
    cmbSisanNendo = MakeWidget<QComboBox>(this, "cmbSisanNendo", QRect(160, 72, 137, 22));
    btnMeisaiPrint = MakeButton(this, "btnMeisaiPrint", QRect(72, 128, 80, 22), QStringLiteral("印刷"));
    // Wide enough for its Japanese caption.
    btnMeisaiCSV = MakeButton(this, "btnMeisaiCSV", QRect(176, 128, 100, 22), QStringLiteral("CSV書き出し"));

    SisanCsvSVdlg = new SaveDialog(this);
    SisanCsvSVdlg->setObjectName(QStringLiteral("SisanCsvSVdlg"));
    SisanPRdlg = new PrintDialog(this);
    SisanPRdlg->setObjectName(QStringLiteral("SisanPRdlg"));
}

// Resets the dialog before a showing: no name, Id -1, no year chosen.
void TfrmSisanReport::FormCreate()
{
    lblSisanNamae->setText(QString());
    lblSisanID->setText(QStringLiteral("-1"));
    cmbSisanNendo->setCurrentIndex(-1);
    SisanNendo = -1;
}

void TfrmSisanReport::cmbSisanNendoChange()
{
    const int index = cmbSisanNendo->currentIndex();
    // Index 0 stands for all years; any other entry is read as a year, so an entry "2019" gives
    // 2019.
    if (index < 0) SisanNendo = -1;
    else if (index == 0) SisanNendo = 0;
    else SisanNendo = StrToInt(cmbSisanNendo->currentText());
}

bool TfrmSisanReport::TakeShownNendo()
{
    // The list is refilled for every showing without a change of its choice: the year kept
    // from an earlier showing is not the one on show, and only the one on show counts.
    cmbSisanNendoChange();
    return SisanNendo >= 0;
}

bool TfrmSisanReport::RowTaken(const StringGrid* grid, int row) const
{
    // All years take every row, whatever its year cell holds.
    if (SisanNendo == 0) return true;
    int nen = 0;
    // A year cell that does not read as a number never matches a chosen year.
    return TryStrToInt(grid->Cell(frmMain->clm102Nen, row), nen) && nen == SisanNendo;
}

void TfrmSisanReport::btnMeisaiCSVClick()
{
    // Checked before the save dialog, so with no year shown no dialog opens.
    if (!TakeShownNendo()) return;
    if (!SisanCsvSVdlg->Execute()) return;
    CsvWriter csv(SisanCsvSVdlg->FileName);
    // For example, 2019 gives "2019年度"; all years use kAllNendo.
    const QString nendo = SisanNendo == 0 ? kAllNendo : QString::number(SisanNendo) + QStringLiteral("年度");
    csv.WriteLine({CsvText(lblSisanNamae->text()), nendo, QStringLiteral("資産明細"), MadeOnText(QDate::currentDate())});
    QStringList fields{QStringLiteral("日付"), QStringLiteral("費目／項目"), QStringLiteral("収入"),
                       QStringLiteral("支出"), QStringLiteral("残金")};
    csv.WriteLine(fields);

    // Every cell through its column object: a column the user dragged elsewhere keeps its
    // meaning.
    const TfrmMain* m = frmMain;
    const StringGrid* g = m->grdItem;
    // Amounts lose their padding and commas: "  12,000" becomes 12000.
    auto amount = [g](const GridColumn* column, int row) { return TrimText(g->Cell(column, row)).remove(QLatin1Char(',')); };
    for (int row = 0; row < g->RowCount(); ++row) {
        if (!RowTaken(g, row)) continue;
        // The date goes out as the grid holds it; only the description passes through CsvText.
        fields[0] = g->Cell(m->clm00Hizuke, row);
        fields[1] = CsvText(g->Cell(m->clm01Himokumei, row));
        fields[2] = amount(m->clm02Syuunyuu, row);
        fields[3] = amount(m->clm03Sisyutu, row);
        fields[4] = amount(m->clm04Zankin, row);
        csv.WriteLine(fields);
    }
    csv.Close();
}
