/*
 * Runs the dialog that manages the expense and income categories and their sub-items listed in
 * grdHimoku. Work goes start, set up, execute: the start button reloads the table through DM; an
 * operation button checks the selected row, fills the name edits, locks or frees the kind radios,
 * and records the operation in the global HimokuKoumokuKanriShori and a snapshot of the row in
 * checked_. Execute finds that row again from the snapshot, checks names and target, and passes a
 * ThimokuFields record to the matching DM call. Stored sub-item names take the form
 * "category/sub-item". Refusals and failed splits drop the set-up operation through
 * resetHimokuKoumokuData.
 */
#include "masterdata/unitHimoku.h"

#include "datamodule/unitDM.h"
#include "platform/dialogs.h"
#include "platform/handlers.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmHimoku* frmHimoku = nullptr;
// The operation set up and not yet executed, with nasi meaning none. It outlives a close of the
// dialog and is reset by the constructor, by refusals and failed splits, and by a start while the
// data group is disabled.
THimokuKoumokuKanriShori HimokuKoumokuKanriShori = nasi;

namespace {
const QString kNotSplit = QStringLiteral("費目項目名称の区切り文字 / が不正に入っていました。これを削除してください。");
const QString kRowGone =
    QStringLiteral("処理を設定した行が見つかりません。行を選択し直してから、もう一度処理を設定してください。");
const QString kSlashInHimoku = QStringLiteral("文字 / は、費目の名称には使えません。");
const QString kSlashInUtiwake = QStringLiteral("文字 / は、内訳の名称には使えません。");
} // namespace

// Succeeds only for exactly one slash: "A/B" gives "A" and "B", and "/B" gives "" and "B". "A",
// "A/B/C" and "" fail and leave both outputs untouched.
bool SplitStoredName(const QString& namae, QString& himokumei, QString& utiwakemei)
{
    // An empty name gives no part at all; otherwise n slashes give n + 1 parts, empty ones
    // included.
    if (namae.isEmpty()) return false;
    const QStringList parts = namae.split(QLatin1Char('/'));
    if (parts.size() != 2) return false;
    himokumei = parts[0];
    utiwakemei = parts[1];
    return true;
}

// This is the fallback when the plain split fails. If category hno is known and the name starts
// with its name plus a slash, the rest becomes the sub-item. For example, with category "A", the
// name "A/B/C" splits into "A" and "B/C".
bool SplitStoredName(const QString& namae, qint64 hno, QString& himokumei, QString& utiwakemei)
{
    if (SplitStoredName(namae, himokumei, utiwakemei)) return true;
    const ThimokuIdIndexNamae* category = HimokuDict.Find(QString::number(hno));
    if (!category) return false;
    const QString prefix = category->namae + QLatin1Char('/');
    if (!namae.startsWith(prefix)) return false;
    himokumei = category->namae;
    utiwakemei = namae.mid(prefix.size());
    return true;
}

TfrmHimoku::TfrmHimoku(QWidget* parent) : QDialog(parent)
{
    // Nothing is set up yet: the data group is usable at the first start, untitled.
    HimokuKoumokuKanriShori = nasi;
    // Controls must exist before bindEvents connects their signals.
    buildControls();
    bindEvents();
}

TfrmHimoku::~TfrmHimoku() = default;

// Each button's clicked signal and the grid's CellClick are routed to the handler of the same
// name.
void TfrmHimoku::bindEvents()
{
    OnEvent(btnHimokuKoumokuKanriStart, &QPushButton::clicked, this, [this] { btnHimokuKoumokuKanriStartClick(); });
    OnEvent(btnHimokuKoumokuKanriEnd, &QPushButton::clicked, this, [this] { btnHimokuKoumokuKanriEndClick(); });
    OnEvent(btnHimokuTuika, &QPushButton::clicked, this, [this] { btnHimokuTuikaClick(); });
    OnEvent(btnUtiwakeTuika, &QPushButton::clicked, this, [this] { btnUtiwakeTuikaClick(); });
    OnEvent(btnMeisyoHensyuu, &QPushButton::clicked, this, [this] { btnMeisyoHensyuuClick(); });
    OnEvent(btnHimokuKoumokuSakujyo, &QPushButton::clicked, this, [this] { btnHimokuKoumokuSakujyoClick(); });
    OnEvent(btnUtiwakenoIdou, &QPushButton::clicked, this, [this] { btnUtiwakenoIdouClick(); });
    OnEvent(btnHimokuKoumokuGO, &QPushButton::clicked, this, [this] { btnHimokuKoumokuGOClick(); });
    OnEvent(btnHimokuKoumokuCancel, &QPushButton::clicked, this, [this] { btnHimokuKoumokuCancelClick(); });
    OnEvent(grdHimoku, &StringGrid::CellClick, this, [this](GridColumn* c, int r) { grdHimokuCellClick(c, r); });
}

// Every way the dialog closes ends here, so FormClose runs inside Guarded before the base class
// closes with the result.
void TfrmHimoku::done(int result)
{
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

// ---- Rows ----------------------------------------------------------------------------

qint64 TfrmHimoku::cellInt(const GridColumn* column, int row) const { return StrToInt64(grdHimoku->Cell(column, row)); }

// Only a Ucount above 0 marks a category row; any other value makes the row a sub-item.
bool TfrmHimoku::isCategoryRow(int row) const { return cellInt(clm4Ucount, row) > 0; }

// A sub-item's category is the Hno that HimokuDict holds for the row's Id, not the value of the
// grid cell.
qint64 TfrmHimoku::categoryOf(int row) const { return HimokuDict.Items(grdHimoku->Cell(clm0Id, row)).Hno; }

void TfrmHimoku::setKindRadiosFromRow(int row)
{
    // The cell text "1" checks the expense radio; any other text, including an empty one, checks
    // income.
    if (grdHimoku->Cell(clm2SyubetuNo, row) == QLatin1String("1")) rgbSyubetuSisyu->setChecked(true);
    else rgbSyubetuSyuunyuu->setChecked(true);
}

void TfrmHimoku::checkRow(int row)
{
    // The snapshot keeps the cell texts as they are, so that checkedRowNow can compare them as
    // strings later.
    checked_.id = grdHimoku->Cell(clm0Id, row);
    checked_.namae = grdHimoku->Cell(clm2Namae, row);
    checked_.hno = grdHimoku->Cell(clm3Hno, row);
    checked_.syubetu = grdHimoku->Cell(clm2SyubetuNo, row);
    checked_.category = isCategoryRow(row);
}

int TfrmHimoku::checkedRowNow() const
{
    // Found by its Id, so that a reload in between (the window closed and started again)
    // still finds it; anything else changed means it is not the row that was checked.
    for (int row = 0; row < grdHimoku->RowCount(); ++row) {
        if (grdHimoku->Cell(clm0Id, row) != checked_.id) continue;
        qint64 ucount = 0;
        const bool same = grdHimoku->Cell(clm2Namae, row) == checked_.namae &&
                          grdHimoku->Cell(clm3Hno, row) == checked_.hno &&
                          grdHimoku->Cell(clm2SyubetuNo, row) == checked_.syubetu &&
                          TryStrToInt64(grdHimoku->Cell(clm4Ucount, row), ucount) && (ucount > 0) == checked_.category;
        // The first row with the Id decides. If anything about it changed, including a Ucount that
        // no longer parses, the result is -1 without a further search.
        return same ? row : -1;
    }
    return -1;
}

// ---- Start and end -------------------------------------------------------------------

void TfrmHimoku::btnHimokuKoumokuKanriStartClick()
{
    // On a failed read the window stays in its stopped state and no control is enabled.
    if (!DM->ReadFromHimoku()) {
        ShowMessage(QStringLiteral("費目項目管理からのHimoku table 読み込みに失敗しました。") + kLF_CR +
                    QStringLiteral("費目項目管理を中断してください。"));
        return;
    }
    grdHimoku->setEnabled(true);
    btnHimokuKoumokuKanriStart->setEnabled(false);
    btnHimokuKoumokuKanriEnd->setEnabled(true);
    pnlHimokuKoumokuKanri->setEnabled(true);
    // An operation set up before the window was closed stays set up; execute finds its row
    // again after this reload.
    if (!grbHimokuKoumokuData->isEnabled()) HimokuKoumokuKanriShori = nasi;
}

// close() reaches done(), and done() runs FormClose.
void TfrmHimoku::btnHimokuKoumokuKanriEndClick() { close(); }

// The data group and HimokuKoumokuKanriShori are left alone here, which is what lets a set-up
// operation survive a close and a new start.
void TfrmHimoku::FormClose()
{
    grdHimoku->setEnabled(false);
    btnHimokuKoumokuKanriStart->setEnabled(true);
    btnHimokuKoumokuKanriEnd->setEnabled(false);
    pnlHimokuKoumokuKanri->setEnabled(false);
}

// ---- Setting up an operation ---------------------------------------------------------

void TfrmHimoku::setNames(const QString& himoku, bool himokuEnabled, const QString& utiwake, bool utiwakeEnabled)
{
    // Each edit is enabled only when the operation lets the user type that part of the name.
    edtHimokuMeisyou->setText(himoku);
    edtHimokuMeisyou->setEnabled(himokuEnabled);
    edtUtiwakeMeisyou->setText(utiwake);
    edtUtiwakeMeisyou->setEnabled(utiwakeEnabled);
}

void TfrmHimoku::openDataGroup(const QString& title)
{
    grbHimokuKoumokuData->setEnabled(true);
    grbHimokuKoumokuData->setTitle(title);
}

void TfrmHimoku::lockKindToRow(int row)
{
    setKindRadiosFromRow(row);
    pnlSyubetu->setEnabled(false);
}

void TfrmHimoku::btnHimokuTuikaClick()
{
    // Adding a category needs no row. checked_ is cleared because execute looks up no row for this
    // mode.
    pnlSyubetu->setEnabled(true); // the kind is the user's choice
    openDataGroup(QStringLiteral("費目の追加"));
    setNames(QString(), true, QString(), false);
    checked_ = CheckedRow();
    HimokuKoumokuKanriShori = himokutuika;
}

void TfrmHimoku::btnUtiwakeTuikaClick()
{
    const int row = grdHimoku->Row();
    // A sub-item can only be added under a selected category row.
    if (row < 0 || !isCategoryRow(row)) {
        refuse(QStringLiteral("追加する内訳を登録する費目を選択してしてから、追加処理します"));
        return;
    }
    // The kind is locked to the category's kind, and the category name is shown read-only while
    // only the sub-item name is typed.
    lockKindToRow(row);
    openDataGroup(QStringLiteral("内訳の追加"));
    setNames(grdHimoku->Cell(clm2Namae, row), false, QString(), true);
    checkRow(row);
    HimokuKoumokuKanriShori = utiwaketuika;
}

void TfrmHimoku::btnMeisyoHensyuuClick()
{
    const int row = grdHimoku->Row();
    if (row < 0) {
        refuse(QStringLiteral("名称変更する費目または内訳の行を選択してしてから、処理します"));
        return;
    }
    lockKindToRow(row);
    openDataGroup(QStringLiteral("名称の変更"));
    const QString namae = grdHimoku->Cell(clm2Namae, row);
    if (isCategoryRow(row)) {
        setNames(namae, true, QString(), false);
        HimokuKoumokuKanriShori = himokumeihensyuu;
    } else {
        QString himokumei, utiwakemei;
        // A name that does not split cannot be renamed: the split has reset the data group.
        if (!HimokuUtiwakeNamaeBunri(namae, categoryOf(row), himokumei, utiwakemei)) return;
        setNames(himokumei, false, utiwakemei, true);
        HimokuKoumokuKanriShori = utiwakemeihensyuu;
    }
    // This is reached for a category row, or after a sub-item name has split; a failed split
    // returned above with the operation already reset.
    checkRow(row);
}

void TfrmHimoku::btnHimokuKoumokuSakujyoClick()
{
    const int row = grdHimoku->Row();
    if (row < 0) {
        refuse(QStringLiteral("削除する費目または内訳の行を選択してしてから、処理します"));
        return;
    }
    lockKindToRow(row);
    const QString namae = grdHimoku->Cell(clm2Namae, row);
    QString title;
    if (isCategoryRow(row)) {
        setNames(namae, false, QString(), false);
        HimokuKoumokuKanriShori = himokusakujyo;
        title = QStringLiteral("費目の削除");
    } else {
        // A name that does not split can still be deleted, which is what the split's
        // message asks for; the edits then stay empty.
        QString himokumei, utiwakemei;
        HimokuUtiwakeNamaeBunri(namae, categoryOf(row), himokumei, utiwakemei);
        setNames(himokumei, false, utiwakemei, false);
        HimokuKoumokuKanriShori = utiwakesakujyo;
        title = QStringLiteral("内訳の削除");
    }
    // The title is set after the branch because it depends on whether the row is a category.
    openDataGroup(title);
    checkRow(row);
}

void TfrmHimoku::btnUtiwakenoIdouClick()
{
    const int row = grdHimoku->Row();
    // Only a sub-item row can be moved.
    if (row < 0 || isCategoryRow(row)) {
        refuse(QStringLiteral("移動する内訳の行を選択してしてから、処理します"));
        return;
    }
    setNames(HimokuDict.Items(QString::number(categoryOf(row))).namae, false, grdHimoku->Cell(clm2Namae, row), false);
    // This must come before the kind is read on the next line, because it sets the radios from the
    // row.
    lockKindToRow(row);
    const bool sisyutu = rgbSyubetuSisyu->isChecked();
    // Each item carries its category's Id, so that the choice keeps naming the category
    // shown whatever happens to the lists before execute.
    cmbIdousakiHimoku->clear();
    // Each combo item shows the category name and carries its Id as item data.
    for (const QString& id : (sisyutu ? SisyutuHimokuIdList : SyuunyuuHimokuIdList).Items())
        cmbIdousakiHimoku->addItem(HimokuDict.Items(id).namae, id);
    // No target is preselected, so execute refuses until one is chosen.
    cmbIdousakiHimoku->setCurrentIndex(-1);
    openDataGroup(QStringLiteral("内訳の移動"));
    checkRow(row);
    HimokuKoumokuKanriShori = utiwakenoidou;
}

// ---- Execute and cancel --------------------------------------------------------------

void TfrmHimoku::btnHimokuKoumokuGOClick()
{
    ThimokuFields hData;
    if (rgbSyubetuSisyu->isChecked()) hData.SyubetuNo = 1;
    else if (rgbSyubetuSyuunyuu->isChecked()) hData.SyubetuNo = 2;

    const THimokuKoumokuKanriShori mode = HimokuKoumokuKanriShori;
    int row = -1;
    // Every mode that works on a row needs the snapshot row to still exist unchanged; himokutuika
    // and nasi keep row at -1.
    if (mode != himokutuika && mode != nasi) {
        row = checkedRowNow();
        if (row < 0) {
            refuse(kRowGone);
            return;
        }
    }

    // Names are checked for slashes before any DM call is made.
    if (const QString refusal = slashRefusal(mode); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }

    QString idousaki;
    if (mode == utiwakenoidou) {
        const int index = cmbIdousakiHimoku->currentIndex();
        if (index < 0) {
            refuse(QStringLiteral("移動先の費目を指定してください。"));
            return;
        }
        idousaki = cmbIdousakiHimoku->itemData(index).toString();
        const IdList& categories = rgbSyubetuSisyu->isChecked() ? SisyutuHimokuIdList : SyuunyuuHimokuIdList;
        // The chosen category must still be listed for the kind now checked; otherwise it counts
        // as gone.
        if (categories.IndexOf(idousaki) < 0) {
            refuse(kRowGone);
            return;
        }
        // For example, a row with Hno 5 and target "5" is refused.
        if (cellInt(clm3Hno, row) == StrToInt64(idousaki)) {
            refuse(QStringLiteral("同じ費目への移動はできません。"));
            return;
        }
    }

    // Only the delete modes send this; when there is no row it stays empty.
    const QString rowName = row >= 0 ? grdHimoku->Cell(clm2Namae, row) : QString();
    switch (mode) {
    case himokutuika:
        hData.Namae = edtHimokuMeisyou->text();
        // A new category gets Hno -1 and Ucount 1, so isCategoryRow treats it as a category row.
        hData.Hno = -1;
        hData.Ucount = 1;
        DM->HimokuSinki(hData);
        break;
    case utiwaketuika:
        hData.Id = cellInt(clm0Id, row);
        // The sub-item is stored as "category/sub-item", the form SplitStoredName takes apart; the
        // sub-item edit was checked for slashes above.
        hData.Namae = edtHimokuMeisyou->text() + QLatin1Char('/') + edtUtiwakeMeisyou->text();
        // A sub-item's Hno is its category's Id, which is the selected row's own Id.
        hData.Hno = hData.Id;
        hData.Ucount = cellInt(clm4Ucount, row);
        DM->UtiwakeSinki(hData);
        break;
    case himokumeihensyuu:
        hData.Id = cellInt(clm0Id, row);
        hData.Namae = edtHimokuMeisyou->text();
        hData.Hno = hData.Id;
        hData.Ucount = cellInt(clm4Ucount, row);
        DM->HimokuMeisyouHensyuu(hData);
        break;
    case utiwakemeihensyuu:
        hData.Id = cellInt(clm0Id, row);
        hData.Namae = edtUtiwakeMeisyou->text();
        hData.Hno = cellInt(clm3Hno, row);
        DM->UtiwakeMeisyouHensyuu(hData);
        break;
    case himokusakujyo:
        hData.Id = cellInt(clm0Id, row);
        hData.Namae = rowName;
        hData.Hno = hData.Id;
        hData.Ucount = cellInt(clm4Ucount, row);
        DM->HimokuSakujyo(hData);
        break;
    case utiwakesakujyo:
        hData.Id = cellInt(clm0Id, row);
        hData.Namae = rowName;
        hData.Hno = cellInt(clm3Hno, row);
        DM->UtiwakeSakujyo(hData);
        break;
    case utiwakenoidou:
        hData.Id = cellInt(clm0Id, row);
        hData.Namae = edtHimokuMeisyou->text();
        hData.Hno = cellInt(clm3Hno, row);
        hData.Ucount = cellInt(clm4Ucount, row);
        DM->UtiwakenoIdou(hData, idousaki);
        break;
    // Nothing is sent to DM, yet the group is still closed below.
    case nasi:
        break;
    }

    // After any executed mode, the data group is closed, the kind radios are locked and the grid
    // selection is cleared.
    grbHimokuKoumokuData->setEnabled(false);
    pnlSyubetu->setEnabled(false);
    grdHimoku->SetRow(-1);
}

void TfrmHimoku::btnHimokuKoumokuCancelClick()
{
    // Cancel leaves the controls as execute does, but calls DM for nothing.
    grbHimokuKoumokuData->setEnabled(false);
    pnlSyubetu->setEnabled(false);
    grdHimoku->SetRow(-1);
}

void TfrmHimoku::grdHimokuCellClick(GridColumn*, int)
{
    // Nothing to do: the operation buttons read the selected row when pressed.
}

// ---- Refusals, reset and the split ---------------------------------------------------

void TfrmHimoku::refuse(const QString& message)
{
    // After a refusal the operation must be set up again from its button.
    ShowMessage(message);
    resetHimokuKoumokuData();
}

QString TfrmHimoku::slashRefusal(THimokuKoumokuKanriShori mode) const
{
    // A stored sub-item name is cut at its "/": a name typed with one would no longer tell
    // its category part from its own.
    const QChar slash = QLatin1Char('/');
    // Only the adding and renaming modes are checked; delete and move send names already stored.
    switch (mode) {
    case himokutuika:
    case himokumeihensyuu:
        return edtHimokuMeisyou->text().contains(slash) ? kSlashInHimoku : QString();
    case utiwaketuika:
    case utiwakemeihensyuu:
        return edtUtiwakeMeisyou->text().contains(slash) ? kSlashInUtiwake : QString();
    default:
        return QString();
    }
}

void TfrmHimoku::resetHimokuKoumokuData()
{
    // With nasi, execute sends nothing until a new operation is set up.
    HimokuKoumokuKanriShori = nasi;
    grbHimokuKoumokuData->setTitle(QString());
    edtHimokuMeisyou->clear();
    edtUtiwakeMeisyou->clear();
    grbHimokuKoumokuData->setEnabled(false);
    btnHimokuKoumokuGO->setText(QStringLiteral("実行"));
}

bool TfrmHimoku::reportSplit(bool split)
{
    // A failed split both shows the message and drops the set-up operation.
    if (split) return true;
    ShowMessage(kNotSplit);
    resetHimokuKoumokuData();
    return false;
}

bool TfrmHimoku::HimokuUtiwakeNamaeBunri(const QString& namae, QString& himokumei, QString& utiwakemei)
{
    // The plain split, used when the category is not known.
    return reportSplit(SplitStoredName(namae, himokumei, utiwakemei));
}

bool TfrmHimoku::HimokuUtiwakeNamaeBunri(const QString& namae, qint64 hno, QString& himokumei, QString& utiwakemei)
{
    // The split with the category fallback, used by the rename and delete handlers.
    return reportSplit(SplitStoredName(namae, hno, himokumei, utiwakemei));
}
