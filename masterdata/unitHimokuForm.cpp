// Builds the category window's controls as laid out; the handlers are in unitHimoku.cpp.
#include "masterdata/unitHimoku.h"

#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The client size the window opens at; every control below is placed in a fixed pixel rectangle
// inside it.
constexpr int kClientWidth = 733;
constexpr int kClientHeight = 574;

// The tooltip of both name edits: a stored sub-item name is cut at its "/" by SplitStoredName, so
// a typed name must not hold one.
const QString kNoSlashHint = QStringLiteral("  (文字 / は、名称には使えません)");

// A button of the default size with its top-left corner at (x, y), for the buttons whose width is
// not set by hand.
QRect Button(int x, int y) { return {QPoint(x, y), kDefaultButtonSize}; }
} // namespace

// Creates each control and gives it its starting state; no signal is connected here.
void TfrmHimoku::buildControls()
{
    setObjectName(QStringLiteral("frmHimoku"));
    setWindowTitle(QStringLiteral("費目項目管理"));
    resize(kClientWidth, kClientHeight);

    // The kind column is as wide as its header, and the grid wide enough for it and a
    // scroll bar, so that no header is cut short.
    grdHimoku = MakeWidget<StringGrid>(this, "grdHimoku", QRect(32, 56, 305, 465));
    // The grid, the end button and the operation panel start locked, and the start button is left
    // enabled.
    grdHimoku->setEnabled(false);
    // The operations read a row's kind, name, Id and count from these cells: they show the
    // loaded tree and take no typing.
    grdHimoku->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Id, category number and count get a width of 0, so they take no room on screen, yet their
    // cells still carry what the handlers read through these column objects.
    clm0Id = grdHimoku->AddColumn(QStringLiteral("clm0Id"), QStringLiteral("　　ID"), 0);
    clm0Mark = grdHimoku->AddColumn(QStringLiteral("clm0Mark"), QString(), 30);
    clm2Namae = grdHimoku->AddColumn(QStringLiteral("clm2Namae"), QStringLiteral("費目／項目名"), 195);
    clm2SyubetuNo = grdHimoku->AddColumn(QStringLiteral("clm2SyubetuNo"), QStringLiteral("種別番号"), 60);
    clm3Hno = grdHimoku->AddColumn(QStringLiteral("clm3Hno"), QStringLiteral("　費目番号"), 0);
    clm4Ucount = grdHimoku->AddColumn(QStringLiteral("clm4Ucount"), QStringLiteral("　　費目内項目数"), 0);

    // The legend under the grid explains the mark column and the kind numbers 1 and 2 shown in the
    // kind column.
    Label1 = MakeLabel(this, "Label1", QRect(32, 544, 289, 17), QStringLiteral("＊は費目　種別番号は　１：支出、２：収入"));
    btnHimokuKoumokuKanriStart =
        MakeButton(this, "btnHimokuKoumokuKanriStart", QRect(136, 8, 144, 22), QStringLiteral("費目項目管理の開始"));
    btnHimokuKoumokuKanriEnd =
        MakeButton(this, "btnHimokuKoumokuKanriEnd", QRect(416, 8, 145, 22), QStringLiteral("費目項目管理の終了"));
    btnHimokuKoumokuKanriEnd->setEnabled(false);

    // Rectangles of the controls made with panel as parent are relative to the panel, not to the
    // window.
    pnlHimokuKoumokuKanri = MakePanel(this, "pnlHimokuKoumokuKanri", QRect(352, 56, 361, 481));
    pnlHimokuKoumokuKanri->setEnabled(false);
    QFrame* panel = pnlHimokuKoumokuKanri;
    btnHimokuTuika = MakeButton(panel, "btnHimokuTuika", Button(24, 16), QStringLiteral("費目の追加"));
    // Wider than laid out, so that its caption is seen whole.
    btnMeisyoHensyuu = MakeButton(panel, "btnMeisyoHensyuu", QRect(24, 64, 185, 22), QStringLiteral("費目または内訳の名称の編集"));
    btnHimokuKoumokuSakujyo = MakeButton(panel, "btnHimokuKoumokuSakujyo", QRect(24, 152, 81, 22), QStringLiteral("削除"));
    btnUtiwakeTuika = MakeButton(panel, "btnUtiwakeTuika", Button(120, 16), QStringLiteral("内訳の追加"));

    // The data group is a child of the panel, so while the panel is locked the group and its edits
    // and buttons are locked with it.
    grbHimokuKoumokuData = MakeWidget<QGroupBox>(panel, "grbHimokuKoumokuData", QRect(24, 208, 257, 281));
    QGroupBox* data = grbHimokuKoumokuData;
    pnlSyubetu = MakePanel(data, "pnlSyubetu", QRect(8, 24, 233, 33));
    Label2 = MakeLabel(pnlSyubetu, "Label2", QRect(8, 8, 41, 17), QStringLiteral("種別"));
    rgbSyubetuSisyu = MakeRadio(pnlSyubetu, "rgbSyubetuSisyu", QRect(64, 6, 73, 19), QStringLiteral("支出"));
    rgbSyubetuSyuunyuu = MakeRadio(pnlSyubetu, "rgbSyubetuSyuunyuu", QRect(136, 6, 89, 19), QStringLiteral("収入"));
    // Spending is the kind checked at first; the two radios share pnlSyubetu as parent, so Qt's
    // automatic exclusivity lets only one be checked.
    rgbSyubetuSisyu->setChecked(true);
    Label3 = MakeLabel(data, "Label3", QRect(8, 72, 89, 17), QStringLiteral("費目の名称"));
    edtHimokuMeisyou = MakeWidget<QLineEdit>(data, "edtHimokuMeisyou", QRect(24, 104, 193, 22));
    Label4 = MakeLabel(data, "Label4", QRect(8, 152, 97, 17), QStringLiteral("内訳の名称"));
    edtUtiwakeMeisyou = MakeWidget<QLineEdit>(data, "edtUtiwakeMeisyou", QRect(24, 192, 201, 22));
    for (QLineEdit* edit : {edtHimokuMeisyou, edtUtiwakeMeisyou}) edit->setToolTip(kNoSlashHint);
    btnHimokuKoumokuGO = MakeButton(data, "btnHimokuKoumokuGO", Button(8, 240), QStringLiteral("実行"));
    btnHimokuKoumokuCancel = MakeButton(data, "btnHimokuKoumokuCancel", Button(136, 240), QStringLiteral("取消"));

    // The move button and its target-category panel sit beside each other at y 104, above the data
    // group at y 208.
    btnUtiwakenoIdou = MakeButton(panel, "btnUtiwakenoIdou", QRect(24, 104, 145, 22), QStringLiteral("内訳の他費目への移動"));
    pnlIdousakiHimoku = MakePanel(panel, "pnlIdousakiHimoku", QRect(184, 104, 169, 89));
    Label5 = MakeLabel(pnlIdousakiHimoku, "Label5", QRect(QPoint(16, 8), kDefaultLabelSize), QStringLiteral("移動先費目"));
    // The combo box of target categories is created empty here.
    cmbIdousakiHimoku = MakeWidget<QComboBox>(pnlIdousakiHimoku, "cmbIdousakiHimoku", QRect(8, 32, 161, 25));
}
