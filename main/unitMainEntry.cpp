// The entry panel of the main window: the mode radios, the register and cancel buttons.
#include "main/unitMain.h"

#include "datamodule/unitDM.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "platform/widgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A key cell: an empty one names nothing (-1), anything else must be a whole number.
qint64 KeyOrNone(const QString& text) { return text.isEmpty() ? -1 : StrToInt64(text); }

const QString kIdouHensyuuMessage = QStringLiteral("資産移動のデータの修正はできません。") + kLF_CR +
                                    QStringLiteral("このデータを削除して、新規に作成してください。");
} // namespace

void TfrmMain::rgbSinkiChange() { setBtnTouroku(); }
void TfrmMain::rgbHenshuuChange() { setBtnTouroku(); }
void TfrmMain::rgbSakujyoChange() { setBtnTouroku(); }

void TfrmMain::setBtnTouroku()
{
    pnlDatas->setEnabled(true);
    if (rgbSinki->isChecked()) {
        btnTouroku->setText(QStringLiteral("このデータを新規作成する"));
        grdItem->SetRow(-1);
        cldData->setSelectedDate(QDate::currentDate());
        edtKingaku->clear();
        edtBikou->clear();
    } else if (rgbHenshuu->isChecked()) {
        if (grdItem->Row() < 0) {
            ShowMessage(QStringLiteral("編集または削除処理の時は該当データをクリックして選択してからにしてください。"));
            SetChecked(rgbHenshuu, false);
        } else if (grdItem->Cell(clm106SybetuNo, grdItem->Row()) == QLatin1String("4")) {
            ShowMessage(QStringLiteral("資産移行先のデータは編集できません。") + kLF_CR +
                        QStringLiteral("移行元データを編集してください。"));
            SetChecked(rgbHenshuu, false);
        } else {
            btnTouroku->setText(QStringLiteral("このデータを編集登録する"));
        }
    } else if (rgbSakujyo->isChecked()) {
        if (grdItem->Row() < 0) {
            ShowMessage(QStringLiteral("削除処理の時は該当データをクリックして選択してからにしてください。"));
            SetChecked(rgbSakujyo, false);
        } else {
            btnTouroku->setText(QStringLiteral("このデータを削除する"));
        }
    }
}

bool TfrmMain::chosenId(const IdList& list, const QString& missing, qint64& id) const
{
    if (cmbHimoku->currentIndex() < 0) {
        ShowMessage(missing);
        return false;
    }
    id = StrToInt64(list[cmbHimoku->currentIndex()]);
    return true;
}

void TfrmMain::btnTourokuClick()
{
    const QString noHimoku = QStringLiteral("費目を選択してください。");
    const QString noIdousaki = QStringLiteral("移動先の資産を選択してください。");
    TitemFields d;

    int kingaku = 0;
    if (!TryStrToInt(edtKingaku->text(), kingaku)) {
        ShowMessage(QStringLiteral("金額の欄に数字以外の文字か、不正な文字が入ってます。"));
        return;
    }
    if (kingaku < 0) {
        ShowMessage(QStringLiteral("金額の欄には、０以上の数をいれてください。"));
        return;
    }

    d.Hizuke = DateText(cldData->selectedDate());
    const QStringList parts = d.Hizuke.split(QLatin1Char('-'));
    d.Nen = StrToInt(parts.value(0));
    d.Tuki = StrToInt(parts.value(1));
    d.Hi = StrToInt(parts.value(2));

    const int sisanRow = grdSisan->Row();
    if (sisanRow >= 0 || !rgbSinki->isChecked())
        d.SisanNo = StrToInt64(grdSisan->Cell(clm0ID, sisanRow)); // no account row: "" does not convert
    d.IdouId = -1;
    d.Bikou = edtBikou->text();

    const int itemRow = grdItem->Row();
    if (rgbSinki->isChecked()) {
        if (rgbSisyutu->isChecked()) {
            d.SyubetuNo = kSisyutu;
            if (!chosenId(SisyutuUtiwakeIdList, noHimoku, d.HimokuNo)) return;
            d.Syukkin = kingaku;
        } else if (rgbSyunyuu->isChecked()) {
            d.SyubetuNo = kSyuunyuu;
            if (!chosenId(SyuunyuuUtiwakeIdList, noHimoku, d.HimokuNo)) return;
            d.Nyuukin = kingaku;
        } else if (rgbIdou->isChecked()) {
            d.SyubetuNo = kIdouMoto;
            if (!chosenId(SisanIdList, noIdousaki, d.IdouSisanNo)) return;
            if (d.IdouSisanNo == d.SisanNo) {
                ShowMessage(QStringLiteral("同一資産内での移動処理はありません。"));
                return;
            }
            d.Syukkin = kingaku;
        } else {
            return;
        }
        if (sisanRow < 0) {
            ShowMessage(QStringLiteral("新規データの資産番号が不明です。"));
            return;
        }
        DM->itemSinki(d);
    } else if (rgbHenshuu->isChecked() && itemRow >= 0) {
        const int rowKind = StrToInt(grdItem->Cell(clm106SybetuNo, itemRow));
        if (rowKind == kIdouSaki) {
            ShowMessage(QStringLiteral("移動先の修正処理はできません。移動元を修正してください。"));
            return;
        }
        d.Id = StrToInt64(grdItem->Cell(clm100ID, itemRow));
        // The entry stays with the account that owns it, whichever account is selected.
        d.SisanNo = StrToInt64(grdItem->Cell(clm105SisanNo, itemRow));
        // A transfer is never rewritten in place, whatever kind radio is checked: telling
        // the user so is better than a register that silently changes nothing.
        if (IsIdou(rowKind) || rgbIdou->isChecked()) {
            ShowMessage(kIdouHensyuuMessage);
            return;
        }
        // An expense or income row takes the kind now checked, with the sub-item and the
        // amount side of that kind.
        if (rgbSisyutu->isChecked()) {
            if (!chosenId(SisyutuUtiwakeIdList, noHimoku, d.HimokuNo)) return;
            d.SyubetuNo = kSisyutu;
            d.Syukkin = kingaku;
        } else if (rgbSyunyuu->isChecked()) {
            if (!chosenId(SyuunyuuUtiwakeIdList, noHimoku, d.HimokuNo)) return;
            d.SyubetuNo = kSyuunyuu;
            d.Nyuukin = kingaku;
        } else {
            return;
        }
        DM->itemHensyuu(itemRow, d);
    } else if (rgbSakujyo->isChecked() && itemRow >= 0) {
        d.Id = StrToInt64(grdItem->Cell(clm100ID, itemRow));
        d.SisanNo = StrToInt64(grdItem->Cell(clm105SisanNo, itemRow));
        // The row's own kind decides, whatever kind radio is checked: a transfer row always
        // takes its partner with it.
        d.SyubetuNo = StrToInt(grdItem->Cell(clm106SybetuNo, itemRow));
        if (IsIdou(d.SyubetuNo)) {
            // A link left empty is a broken one; the delete takes the row alone then.
            d.IdouId = KeyOrNone(grdItem->Cell(clm109IdouId, itemRow));
            d.IdouSisanNo = KeyOrNone(grdItem->Cell(clm108IdouSisanNo, itemRow));
        }
        DM->itemSakujyo(itemRow, d);
        grdItem->SetRow(-1);
    }
    resetDataInput();
    DisableHandingFocusOn(pnlDatas);
}

void TfrmMain::btnTorikesiClick()
{
    resetDataInput();
    DisableHandingFocusOn(pnlDatas);
}

void TfrmMain::resetDataInput()
{
    for (QRadioButton* radio : {rgbSinki, rgbHenshuu, rgbSakujyo, rgbSisyutu, rgbSyunyuu, rgbIdou}) SetChecked(radio, false);
    grdItem->SetRow(-1);
    cmbHimoku->setCurrentIndex(-1);
}
