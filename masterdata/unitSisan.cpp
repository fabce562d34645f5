/*
 * Builds, wires and drives the account window. The start button loads the accounts through DM and
 * unlocks the grid and the mode panel; a mode button stores its operation in the global
 * SisanKanriShori and unlocks the data panel through beginMode. A row click copies that row's name
 * and raw opening amount into the edits, and execute checks the amount, fills a TsisanFields and
 * calls the DM operation of the mode, taking the Id from the row selected at that moment, then
 * endMode returns to ready. Any way of closing passes through done, which runs FormClose to put
 * the window back to its unstarted state.
 */
#include "masterdata/unitSisan.h"

#include "datamodule/unitDM.h"
#include "platform/dialogs.h"
#include "platform/handlers.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TfrmSisan* frmSisan = nullptr;
// Starts as sinki; the start button and endMode set it to nasi.
TSisanKanriShori SisanKanriShori = TSisanKanriShori::sinki;

namespace {
// The width of the name column; the rest of the grid's inside width becomes the default width of
// the other columns.
constexpr int kNameWidth = 200;

// Hensyuu gets the edit message; every other mode gets the delete message.
QString SelectRowMessage(TSisanKanriShori mode)
{
    return mode == TSisanKanriShori::hensyuu ? QStringLiteral("編集する資産を選択してください。")
                                             : QStringLiteral("削除する資産を選択してください。");
}
} // namespace

TfrmSisan::TfrmSisan(QWidget* parent) : QDialog(parent)
{
    // The controls must exist before bindEvents connects their signals.
    buildControls();
    bindEvents();
}

void TfrmSisan::buildControls()
{
    setObjectName(QStringLiteral("frmSisan"));
    setWindowTitle(QStringLiteral("資産管理"));
    resize(869, 392);

    grdSisanKanri = MakeWidget<StringGrid>(this, "grdSisanKanri", QRect(32, 24, 305, 329));
    grdSisanKanri->setEnabled(false);
    // The layout was drawn for scroll bars that float over the cells; here the vertical bar
    // takes room of its own. The default column width is what is left beside the name
    // column, so that the opening amount is seen whole without scrolling sideways.
    const int inside = grdSisanKanri->width() - 2 * grdSisanKanri->frameWidth() -
                       grdSisanKanri->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdSisanKanri);
    // For example, with a frame of 1 and a bar of 16 pixels, 305 − 2 − 16 = 287 inside, leaving 87
    // for the default width.
    grdSisanKanri->horizontalHeader()->setDefaultSectionSize(inside - kNameWidth);
    clm0Id = grdSisanKanri->AddColumn(QStringLiteral("clm0Id"), QStringLiteral("　　ID"), 0);
    clm1Namae = grdSisanKanri->AddColumn(QStringLiteral("clm1Namae"), QStringLiteral("　　名称"), kNameWidth);
    // The formatted amount is the column the user sees; the raw amount column after it, of width
    // 0, is the one a row click copies into the edit.
    clm20FormatedSyokiKingaku =
        grdSisanKanri->AddColumn(QStringLiteral("clm20FormatedSyokiKingaku"), QStringLiteral("　初期金額"));
    clm20FormatedSyokiKingaku->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clm2Syokikingaku = grdSisanKanri->AddColumn(QStringLiteral("clm2Syokikingaku"), QStringLiteral("初期金額"), 0);
    clm3Zankin = grdSisanKanri->AddColumn(QStringLiteral("clm3Zankin"), QStringLiteral("　　残金"), 0);

    btnSisanKanriStart =
        MakeWidget<QPushButton>(this, "btnSisanKanriStart", QRect(424, 32, 121, 22), QStringLiteral("資産管理の開始"));
    btnSisanKanriEnd =
        MakeWidget<QPushButton>(this, "btnSisanKanriEnd", QRect(648, 32, 121, 22), QStringLiteral("資産管理の終了"));
    btnSisanKanriEnd->setEnabled(false);

    pnlSisanKanri = MakePanel(this, "pnlSisanKanri", QRect(368, 72, 441, 289));
    pnlSisanKanri->setEnabled(false);
    const QSize button = kDefaultButtonSize;
    btnSinki = MakeWidget<QPushButton>(pnlSisanKanri, "btnSinki", QRect(QPoint(57, 48), button), QStringLiteral("新規追加"));
    btnHensyu = MakeWidget<QPushButton>(pnlSisanKanri, "btnHensyu", QRect(QPoint(161, 48), button), QStringLiteral("編集更新"));
    btnSakuhyo = MakeWidget<QPushButton>(pnlSisanKanri, "btnSakuhyo", QRect(QPoint(257, 48), button), QStringLiteral("削除"));

    // A panel of its own inside pnlSisanKanri, locked apart from it, so the mode buttons can be
    // pressed while the edits and execute stay locked.
    QWidget* data = pnlSisanKanriData = MakePanel(pnlSisanKanri, "pnlSisanKanriData", QRect(56, 88, 337, 185));
    pnlSisanKanriData->setEnabled(false);
    const QSize label = kDefaultLabelSize;
    Label1 = MakeWidget<QLabel>(data, "Label1", QRect(QPoint(8, 8), label), QStringLiteral("名称"));
    edtNamae = MakeWidget<QLineEdit>(data, "edtNamae", QRect(16, 32, 305, 22));
    Label2 = MakeWidget<QLabel>(data, "Label2", QRect(QPoint(8, 80), label), QStringLiteral("初期金額"));
    edtSyokiKingaku = MakeWidget<QLineEdit>(data, "edtSyokiKingaku", QRect(24, 104, 113, 22));
    edtSyokiKingaku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnSisanKanriGo = MakeWidget<QPushButton>(data, "btnSisanKanriGo", QRect(16, 152, 121, 22), QStringLiteral("実行"));
    btnSisanKanriCancel =
        MakeWidget<QPushButton>(data, "btnSisanKanriCancel", QRect(192, 152, 129, 22), QStringLiteral("取消"));
}

void TfrmSisan::bindEvents()
{
    OnEvent(btnSisanKanriStart, &QPushButton::clicked, this, [this] { btnSisanKanriStartClick(); });
    OnEvent(btnSisanKanriEnd, &QPushButton::clicked, this, [this] { btnSisanKanriEndClick(); });
    OnEvent(btnSinki, &QPushButton::clicked, this, [this] { btnSinkiClick(); });
    OnEvent(btnHensyu, &QPushButton::clicked, this, [this] { btnHensyuClick(); });
    OnEvent(btnSakuhyo, &QPushButton::clicked, this, [this] { btnSakuhyoClick(); });
    OnEvent(btnSisanKanriGo, &QPushButton::clicked, this, [this] { btnSisanKanriGoClick(); });
    OnEvent(btnSisanKanriCancel, &QPushButton::clicked, this, [this] { btnSisanKanriCancelClick(); });
    // The grid passes the clicked column and row, but the handler reads the grid's current row
    // itself.
    OnEvent(grdSisanKanri, &StringGrid::CellClick, this,
            [this](GridColumn* column, int row) { grdSisanKanriCellClick(column, row); });
}

void TfrmSisan::beginMode(TSisanKanriShori mode, const QString& go, const QString& cancel)
{
    SisanKanriShori = mode;
    btnSisanKanriGo->setText(go);
    btnSisanKanriCancel->setText(cancel);
    pnlSisanKanriData->setEnabled(true);
}

void TfrmSisan::endMode()
{
    // Clearing the selection means a following edit or delete is refused until a row is chosen
    // again.
    grdSisanKanri->SetRow(-1);
    pnlSisanKanriData->setEnabled(false);
    SisanKanriShori = TSisanKanriShori::nasi;
}

void TfrmSisan::btnSisanKanriStartClick()
{
    // The load's result is not checked; the window is unlocked either way.
    DM->ReadFromSisanTbl(); // a failure has shown its own message
    grdSisanKanri->setEnabled(true);
    btnSisanKanriStart->setEnabled(false);
    btnSisanKanriEnd->setEnabled(true);
    pnlSisanKanri->setEnabled(true);
    SisanKanriShori = TSisanKanriShori::nasi;
}

void TfrmSisan::btnSisanKanriEndClick() { close(); }

void TfrmSisan::btnSinkiClick()
{
    // No row stays chosen while adding, and the edits start empty instead of holding the last row
    // clicked.
    grdSisanKanri->SetRow(-1);
    beginMode(TSisanKanriShori::sinki, QStringLiteral("この新規追加の実行"), QStringLiteral("この新規追加の取消"));
    edtNamae->clear();
    edtSyokiKingaku->clear();
}

void TfrmSisan::btnHensyuClick()
{
    // A row below zero means nothing is selected.
    if (grdSisanKanri->Row() < 0) {
        ShowMessage(SelectRowMessage(TSisanKanriShori::hensyuu));
        return;
    }
    // The edits keep what the last click on a row put there.
    beginMode(TSisanKanriShori::hensyuu, QStringLiteral("この編集更新の実行"), QStringLiteral("この編集更新の取消"));
}

void TfrmSisan::btnSakuhyoClick()
{
    if (grdSisanKanri->Row() < 0) {
        ShowMessage(SelectRowMessage(TSisanKanriShori::sakujyo));
        return;
    }
    beginMode(TSisanKanriShori::sakujyo, QStringLiteral("この削除の実行"), QStringLiteral("この削除の取消"));
}

void TfrmSisan::grdSisanKanriCellClick(GridColumn*, int)
{
    // Through the column objects, wherever the user has moved the columns; an empty row
    // empties the edits.
    const int row = grdSisanKanri->Row();
    edtNamae->setText(grdSisanKanri->Cell(clm1Namae, row));
    // The raw amount, not the formatted one, so the edit holds text that TryStrToInt can read at
    // execute.
    edtSyokiKingaku->setText(grdSisanKanri->Cell(clm2Syokikingaku, row));
}

void TfrmSisan::btnSisanKanriGoClick()
{
    // Checked in every mode, a delete included, so an amount that does not parse refuses the
    // delete as well.
    int syokiKingaku = 0;
    if (!TryStrToInt(edtSyokiKingaku->text(), syokiKingaku)) {
        ShowMessage(QStringLiteral("初期金額の欄には数字以外は入力できません。"));
        return;
    }
    TsisanFields sData;
    sData.Namae = edtNamae->text();
    sData.SyokiKingaku = syokiKingaku;
    // A new or edited account's balance is set equal to its opening amount.
    sData.Zankin = syokiKingaku;

    // Only an edit or a delete acts on the selected row. A row without an account, or none
    // at all (a click beside the rows clears the selection), is refused as no choice.
    const TSisanKanriShori mode = SisanKanriShori;
    if (mode == TSisanKanriShori::hensyuu || mode == TSisanKanriShori::sakujyo) {
        // The Id comes from the row selected now, not from the row that was selected when the mode
        // was set up.
        const QString id = grdSisanKanri->Cell(clm0Id, grdSisanKanri->Row());
        if (id.isEmpty()) {
            ShowMessage(SelectRowMessage(mode));
            return;
        }
        sData.Id = StrToInt64(id);
    }

    switch (mode) {
    case TSisanKanriShori::sinki:
        DM->SisanSinki(sData);
        break;
    case TSisanKanriShori::hensyuu:
        DM->SisanHensyuu(sData);
        break;
    case TSisanKanriShori::sakujyo:
        DM->SisanSakujyo(sData); // asks first; No changes nothing
        break;
    // Execute with no operation set up only shows an error; endMode still runs after it.
    case TSisanKanriShori::nasi:
        ShowMessage(QStringLiteral("資産管理処理にエラーが出ました。"));
        break;
    }
    // Reached after every case, so each execute ends with no row selected and the data panel
    // locked.
    endMode();
}

void TfrmSisan::btnSisanKanriCancelClick() { endMode(); }

// Puts the controls back as they were before start; the mode is left as it stands until start sets
// it to nasi.
void TfrmSisan::FormClose()
{
    grdSisanKanri->setEnabled(false);
    btnSisanKanriStart->setEnabled(true);
    btnSisanKanriEnd->setEnabled(false);
    edtNamae->clear();
    edtSyokiKingaku->clear();
    pnlSisanKanri->setEnabled(false);
    pnlSisanKanriData->setEnabled(false);
}

void TfrmSisan::done(int result)
{
    // The reset runs first, then QDialog::done closes the window with the given result.
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}
