/*
 * The main window, with the account grid, the entry grid, an editing panel and the menu. A click
 * on an account loads its entries through DM->ReadFromItems and enables the panel. The kind radio
 * buttons choose which Id list fills cmbHimoku, and cmbIds_ holds the same Ids in the same order,
 * so combo position i is Id cmbIds_[i]. A click on an entry row copies its hidden cells into the
 * date, note, kind, amount and combo controls. The menu opens the master-data dialogs and the
 * reports.
 */
#include "main/unitMain.h"

#include "datamodule/unitDM.h"
#include "masterdata/unitHimoku.h"
#include "masterdata/unitSisan.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handlers.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmMain* frmMain = nullptr;

namespace {
// The most items a drop-down shows before it scrolls.
constexpr int kMaxDropDownCount = 40;
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    // Controls and grids are built before bindEvents, which connects to them.
    buildControls();
    buildGrids();
    buildMenu();
    bindEvents();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::bindEvents()
{
    // The handlers ignore the column and row the signal gives and read the grid's current row
    // themselves.
    OnEvent(grdSisan, &StringGrid::CellClick, this, [this](GridColumn* c, int r) { grdSisanCellClick(c, r); });
    OnEvent(grdItem, &StringGrid::CellClick, this, [this](GridColumn* c, int r) { grdItemCellClick(c, r); });
    OnEvent(rgbSisyutu, &QRadioButton::toggled, this, [this] { rgbSisyutuChange(); });
    OnEvent(rgbSyunyuu, &QRadioButton::toggled, this, [this] { rgbSyunyuuChange(); });
    OnEvent(rgbIdou, &QRadioButton::toggled, this, [this] { rgbIdouChange(); });
    OnEvent(rgbSinki, &QRadioButton::toggled, this, [this] { rgbSinkiChange(); });
    OnEvent(rgbHenshuu, &QRadioButton::toggled, this, [this] { rgbHenshuuChange(); });
    OnEvent(rgbSakujyo, &QRadioButton::toggled, this, [this] { rgbSakujyoChange(); });
    OnEvent(btnTouroku, &QPushButton::clicked, this, [this] { btnTourokuClick(); });
    OnEvent(btnTorikesi, &QPushButton::clicked, this, [this] { btnTorikesiClick(); });
    OnEvent(mnu00About, &QAction::triggered, this, [this] { mnu00AboutClick(); });
    OnEvent(mnu1OpenDB, &QAction::triggered, this, [this] { mnu1OpenDBClick(); });
    OnEvent(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); });
    OnEvent(mnu1SisanKanri, &QAction::triggered, this, [this] { mnu1SisanKanriClick(); });
    OnEvent(mnu2HimokuKoumokuKanri, &QAction::triggered, this, [this] { mnu2HimokuKoumokuKanriClick(); });
    OnEvent(mnu4SisanReport, &QAction::triggered, this, [this] { mnu4SisanReportClick(); });
    OnEvent(mnu5NenjiReport, &QAction::triggered, this, [this] { mnu5NenjiReportClick(); });
    OnEvent(mnu7PageSetup, &QAction::triggered, this, [this] { mnu7PageSetupClick(); });
}

void TfrmMain::FormCreate()
{
    // A Japanese date, whatever the system's locale.
    lblToday->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    for (StringGrid* grid : {grdSisan, grdItem}) {
        // No current row at start. The click handlers return when the row is negative.
        grid->SetRow(-1);
        grid->SetRowCount(0);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // FormClose runs through Guarded, and the close is accepted once Guarded returns.
    Guarded([this] { FormClose(); });
    event->accept();
}

void TfrmMain::FormClose() { DM->SisanTableUpdateAllWhenFrmMainClosed(); }

// ---- Accounts and entries ------------------------------------------------------------

void TfrmMain::grdSisanCellClick(GridColumn*, int)
{
    // The current row is used, not the click's argument. A negative row means no account is
    // chosen.
    const int row = grdSisan->Row();
    if (row < 0) return;
    // Through the Id column wherever the user has moved it, not by a fixed position.
    const QString sisanId = grdSisan->Cell(clm0ID, row);
    if (DM->ReadFromItems(sisanId)) {
        panel1->setEnabled(true);
        // The combo is refilled for the checked kind and shows nothing chosen.
        setCmbHimoku(-1);
    } else {
        ShowMessage(sisanId + QStringLiteral("　の資産明細を読み込めませんでした。処理を終了してください。"));
    }
}

void TfrmMain::setCmbHimoku(int)
{
    // With no kind checked, ids stays null and the old items stay, but the selection is still
    // cleared below.
    const IdList* ids = nullptr;
    bool accounts = false;
    if (rgbSisyutu->isChecked()) {
        ids = &SisyutuUtiwakeIdList;
    } else if (rgbSyunyuu->isChecked()) {
        ids = &SyuunyuuUtiwakeIdList;
    } else if (rgbIdou->isChecked()) {
        ids = &SisanIdList;
        accounts = true;
    }
    if (ids) {
        QStringList names;
        names.reserve(ids->Count());
        for (const QString& id : ids->Items())
            names.append(accounts ? SisanDict.Items(id).namae : HimokuDict.Items(id).namae);
        cmbHimoku->clear();
        cmbHimoku->addItems(names);
        // Kept beside the items, so a position converts back to an Id.
        cmbIds_ = ids->Items();
        // The combo's count equals the list's count, so this caps the visible items at 40.
        cmbHimoku->setMaxVisibleItems(cmbHimoku->count() > kMaxDropDownCount ? kMaxDropDownCount : ids->Count());
    }
    cmbHimoku->setCurrentIndex(-1);
}

void TfrmMain::refreshCmbHimoku()
{
    // The Id lists were rebuilt: once the panel is in use, the items must name what the
    // lists hold now, or a chosen position would store the Id of another name than the one
    // shown. The chosen name stays chosen while it exists.
    if (!panel1->isEnabled()) return;
    const QString chosen = cmbHimoku->currentIndex() >= 0 ? cmbIds_.value(cmbHimoku->currentIndex()) : QString();
    setCmbHimoku(-1);
    // indexOf gives -1 for an Id no longer listed, which leaves nothing chosen.
    if (!chosen.isEmpty()) cmbHimoku->setCurrentIndex(int(cmbIds_.indexOf(chosen)));
}

void TfrmMain::rgbSisyutuChange()
{
    // A kind with no items to choose from cannot stay checked.
    if (SisyutuUtiwakeIdList.Count() > 0) setCmbHimoku(-1);
    else SetChecked(rgbSisyutu, false);
}

void TfrmMain::rgbSyunyuuChange()
{
    if (SyuunyuuUtiwakeIdList.Count() > 0) setCmbHimoku(-1);
    else SetChecked(rgbSyunyuu, false);
}

void TfrmMain::rgbIdouChange()
{
    if (SisanIdList.Count() > 0) setCmbHimoku(-1);
    else SetChecked(rgbIdou, false);
}

void TfrmMain::grdItemCellClick(GridColumn*, int)
{
    const int row = grdItem->Row();
    if (row < 0) return;
    auto cell = [&](const GridColumn* column) { return grdItem->Cell(column, row); };
    // A blank row holds no entry: there is nothing to show.
    if (cell(clm100ID).isEmpty()) return;

    // The date comes first: a row without valid hidden cells changes nothing.
    const int nen = StrToInt(cell(clm102Nen));
    const int tuki = StrToInt(cell(clm103Tuki));
    const int hi = StrToInt(cell(clm104Hi));
    // The date is checked before any control changes, so a bad date raises and leaves the panel as
    // it was.
    const QDate date(nen, tuki, hi);
    if (!date.isValid()) throw ConvertError(QStringLiteral("%1-%2-%3 は正しい日付ではありません").arg(nen).arg(tuki).arg(hi));
    cldData->setSelectedDate(date);
    edtBikou->setText(cell(clm112Bikou));

    // Radio first: checking it refills the combo box, which would undo a position set before.
    switch (StrToInt(cell(clm106SybetuNo))) {
    case kSisyutu:
        SetChecked(rgbSisyutu, true);
        edtKingaku->setText(cell(clm111Syukkin));
        cmbHimoku->setCurrentIndex(SisyutuUtiwakeIdList.IndexOf(cell(clm107HimokuNo)));
        break;
    case kSyuunyuu:
        SetChecked(rgbSyunyuu, true);
        edtKingaku->setText(cell(clm110Nyuukin));
        cmbHimoku->setCurrentIndex(SyuunyuuUtiwakeIdList.IndexOf(cell(clm107HimokuNo)));
        break;
    // Both transfer kinds choose from the accounts by IdouSisanNo. The source side shows the money
    // out, and the destination side the money in.
    case kIdouMoto:
        SetChecked(rgbIdou, true);
        edtKingaku->setText(cell(clm111Syukkin));
        cmbHimoku->setCurrentIndex(SisanIdList.IndexOf(cell(clm108IdouSisanNo)));
        break;
    case kIdouSaki:
        SetChecked(rgbIdou, true);
        edtKingaku->setText(cell(clm110Nyuukin));
        cmbHimoku->setCurrentIndex(SisanIdList.IndexOf(cell(clm108IdouSisanNo)));
        break;
    // Another kind leaves the radios, the amount and the combo as they were, while the date and
    // note are already set.
    default:
        break;
    }
}

// ---- Menu ----------------------------------------------------------------------------

void TfrmMain::mnu00AboutClick()
{
    ShowMessage(QStringLiteral("dPurnavo　家計簿（資産の収支管理）") + kLF_CR +
                QStringLiteral("ver 0.5(2019/09)  Qt 6 版") + kLF_CR +
                QStringLiteral("ご意見・ご連絡は dPurnavo の開発者までお寄せください。"));
}

void TfrmMain::mnu1OpenDBClick()
{
    // The yearly report offers the years of the file open now.
    if (DM->OpenDB()) frmNenjiReport->ReloadYears();
}

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::mnu1SisanKanriClick()
{
    // The dialog opens with no row chosen.
    frmSisan->grdSisanKanri->SetRow(-1);
    frmSisan->exec();
}

void TfrmMain::mnu2HimokuKoumokuKanriClick()
{
    frmHimoku->grdHimoku->SetRow(-1);
    frmHimoku->exec();
}

void TfrmMain::mnu4SisanReportClick()
{
    if (grdSisan->Row() < 0) {
        ShowMessage(QStringLiteral("資産を指定してからにしてください"));
        return;
    }
    // The report's data is gathered before its labels are filled and it is shown.
    DM->GetNenjiFromItems(2);
    // Through the columns wherever the user has moved them.
    const int row = grdSisan->Row();
    // The labels are set before exec, which blocks until the dialog closes.
    frmSisanReport->lblSisanNamae->setText(grdSisan->Cell(clm1Namae, row));
    frmSisanReport->lblSisanID->setText(grdSisan->Cell(clm0ID, row));
    frmSisanReport->exec();
}

void TfrmMain::mnu5NenjiReportClick()
{
    // Entries added since the last showing may bring new years.
    frmNenjiReport->ReloadYears();
    frmNenjiReport->exec();
}

void TfrmMain::mnu7PageSetupClick() { PSdlg->Execute(); }
