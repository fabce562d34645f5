// Builds the main window's controls, grids and menu as laid out; the handlers are in
// unitMain.cpp.
#include "main/unitMain.h"

#include "main/entrycells.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/widgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <memory>

namespace {
// This is the central widget's size. buildMenu adds the menu bar's height to the window so the
// client area keeps it.
constexpr int kClientWidth = 1046;
constexpr int kClientHeight = 830;

// A caption of "-" adds a separator instead of a command. Either way the returned action carries
// the object name, so separators such as MenuItem1 are named too.
QAction* MakeAction(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The menu and the menu-bar action that opens it get the same object name.
QMenu* MakeMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Right-aligned and vertically centred, the alignment shared by every money column in both grids.
constexpr Qt::Alignment kMoney = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

// Places every control at a fixed rectangle; controls inside panel1 and pnlDatas are placed
// relative to their panel. This must run before buildGrids, which adds columns to the grids
// created here.
void TfrmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    // The layout's title is one control character: the title bar shows no readable title.
    setWindowTitle(QString(QChar(0x90)));

    // Every control is a child of this widget, not of the window, so rectangles count from below
    // the menu bar.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmMainClient"));
    client->resize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // Wide enough for a long account name; the label sits alone above the entry grid.
    lblSisanNamae = MakeLabel(client, "lblSisanNamae", QRect(338, 0, 500, 25), QString());
    lblToday = MakeLabel(client, "lblToday", QRect(850, 8, 105, 17), QStringLiteral("lblToday"));
    grdSisan = MakeWidget<StringGrid>(client, "grdSisan", QRect(8, 32, 265, 401));
    grdItem = MakeWidget<StringGrid>(client, "grdItem", QRect(288, 32, 721, 481));
    Label1 = MakeLabel(client, "Label1", QRect(88, 446, 57, 17), QStringLiteral("資産合計"));
    lblSisanGoikei = MakeLabel(client, "lblSisanGoikei", QRect(152, 446, 105, 17), QStringLiteral("lblSisanGoikei"));

    // The entry panel and its data part both start disabled. setBtnTouroku enables pnlDatas again
    // whenever a mode radio changes.
    panel1 = MakePanel(client, "panel1", QRect(104, 528, 929, 249));
    panel1->setEnabled(false);
    GroupBox1 = MakeWidget<QGroupBox>(panel1, "GroupBox1", QRect(96, 32, 105, 153));
    GroupBox1->setTitle(QStringLiteral("データの"));
    // resetDataInput unchecks these three together with the three kind radios, and setBtnTouroku
    // reacts to whichever is checked.
    rgbSinki = MakeRadio(GroupBox1, "rgbSinki", QRect(16, 32, 85, 19), QStringLiteral("新規作成"));
    rgbHenshuu = MakeRadio(GroupBox1, "rgbHenshuu", QRect(16, 72, 85, 19), QStringLiteral("編集"));
    rgbSakujyo = MakeRadio(GroupBox1, "rgbSakujyo", QRect(16, 112, 85, 19), QStringLiteral("削除"));

    pnlDatas = MakePanel(panel1, "pnlDatas", QRect(232, 8, 681, 233));
    pnlDatas->setEnabled(false);
    rgbSisyutu = MakeRadio(pnlDatas, "rgbSisyutu", QRect(168, 16, 64, 19), QStringLiteral("支出"));
    rgbSyunyuu = MakeRadio(pnlDatas, "rgbSyunyuu", QRect(240, 16, 60, 19), QStringLiteral("収入"));
    rgbIdou = MakeRadio(pnlDatas, "rgbIdou", QRect(304, 16, 64, 19), QStringLiteral("移動"));
    // Only the initial state; after a register or a cancel, resetDataInput leaves no kind checked.
    rgbSisyutu->setChecked(true);

    cldData = MakeWidget<QCalendarWidget>(pnlDatas, "cldData", QRect(8, 64, 180, 160));
    cldData->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cldData->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    UseJapaneseCalendar(cldData);
    // This is the initial selection only; new-entry mode in setBtnTouroku replaces it with today's
    // date.
    cldData->setSelectedDate(QDate(2019, 8, 10));
    // The calendar has 180 x 160 for six weeks and its month bar: narrower day cells and a
    // slightly smaller font than the rest of the window keep every day in sight.
    if (auto* days = cldData->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        days->horizontalHeader()->setMinimumSectionSize(20);
        days->verticalHeader()->setMinimumSectionSize(16);
    }
    QFont calendarFont = cldData->font();
    // A pixel size keeps the font the same height whatever point size the screen maps to.
    calendarFont.setPixelSize(11);
    cldData->setFont(calendarFont);

    Label2 = MakeLabel(pnlDatas, "Label2", QRect(224, 72, 60, 17), QStringLiteral("費目"));
    Label3 = MakeLabel(pnlDatas, "Label3", QRect(224, 112, 60, 17), QStringLiteral("金額"));
    Label4 = MakeLabel(pnlDatas, "Label4", QRect(224, 152, 60, 17), QStringLiteral("備考"));
    // chosenId reads the current index as a position in an Id list, so the items must stay in that
    // list's order.
    cmbHimoku = MakeWidget<QComboBox>(pnlDatas, "cmbHimoku", QRect(288, 72, 201, 22));
    // btnTourokuClick accepts only a whole number of 0 or more from this edit.
    edtKingaku = MakeWidget<QLineEdit>(pnlDatas, "edtKingaku", QRect(288, 112, 161, 22));
    edtKingaku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtBikou = MakeWidget<QLineEdit>(pnlDatas, "edtBikou", QRect(288, 152, 345, 22));
    // The caption matches new-entry mode; setBtnTouroku rewrites it for edit and delete.
    btnTouroku = MakeButton(pnlDatas, "btnTouroku", QRect(288, 200, 153, 22), QStringLiteral("このデータを新規作成する"));
    btnTorikesi = MakeButton(pnlDatas, "btnTorikesi", QRect(496, 200, 80, 22), QStringLiteral("取消"));

    // The entry panel and its data part grow downwards with the window.
    SetAnchors(panel1, AnchorLeft | AnchorTop | AnchorBottom);
    SetAnchors(pnlDatas, AnchorLeft | AnchorTop | AnchorBottom);
}

// Columns are added in display order. Those given 0 still hold cell text for the code; for
// example, btnTourokuClick reads clm0ID as the account Id.
void TfrmMain::buildGrids()
{
    clm0ID = grdSisan->AddColumn(QStringLiteral("clm0ID"), QStringLiteral("ID"), 0);
    clm1Namae = grdSisan->AddColumn(QStringLiteral("clm1Namae"), QStringLiteral("　　資産名"), 140);
    clm2Syokikingaku = grdSisan->AddColumn(QStringLiteral("clm2Syokikingaku"), QStringLiteral("　初期金額"), 0);
    // No width is given here, so this column takes AddColumn's default.
    clm3Zankin = grdSisan->AddColumn(QStringLiteral("clm3Zankin"), QStringLiteral("　　残金"));
    clm3Zankin->SetAlignment(kMoney);
    // The account list only shows what the program holds for each account: a name or a
    // balance typed into it would be stored nowhere, so it is not offered.
    grdSisan->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The five display columns come first and the thirteen raw fields follow, the same two groups
    // EntryCells receives below.
    clm00Hizuke = grdItem->AddColumn(QStringLiteral("clm00Hizuke"), QStringLiteral("　　日付"), 90);
    clm01Himokumei = grdItem->AddColumn(QStringLiteral("clm01Himokumei"), QStringLiteral("　　費目"), 210);
    clm02Syuunyuu = grdItem->AddColumn(QStringLiteral("clm02Syuunyuu"), QStringLiteral("　　収入"), 130);
    clm03Sisyutu = grdItem->AddColumn(QStringLiteral("clm03Sisyutu"), QStringLiteral("　　支出"), 130);
    clm04Zankin = grdItem->AddColumn(QStringLiteral("clm04Zankin"), QStringLiteral("　　残金"), 130);
    for (GridColumn* c : {clm02Syuunyuu, clm03Sisyutu, clm04Zankin}) c->SetAlignment(kMoney);
    clm100ID = grdItem->AddColumn(QStringLiteral("clm100ID"), QStringLiteral("ID"), 0);
    clm101Hizuke = grdItem->AddColumn(QStringLiteral("clm101Hizuke"), QStringLiteral("Hizuke"), 0);
    clm102Nen = grdItem->AddColumn(QStringLiteral("clm102Nen"), QStringLiteral("Nen"), 0);
    clm103Tuki = grdItem->AddColumn(QStringLiteral("clm103Tuki"), QStringLiteral("Tuki"), 0);
    clm104Hi = grdItem->AddColumn(QStringLiteral("clm104Hi"), QStringLiteral("Hi"), 0);
    clm105SisanNo = grdItem->AddColumn(QStringLiteral("clm105SisanNo"), QStringLiteral("SisanNo"), 0);
    clm106SybetuNo = grdItem->AddColumn(QStringLiteral("clm106SybetuNo"), QStringLiteral("SyubetuNo"), 0);
    clm107HimokuNo = grdItem->AddColumn(QStringLiteral("clm107HimokuNo"), QStringLiteral("Himokuno"), 0);
    clm108IdouSisanNo = grdItem->AddColumn(QStringLiteral("clm108IdouSisanNo"), QStringLiteral("IdouSisanNo"), 0);
    clm109IdouId = grdItem->AddColumn(QStringLiteral("clm109IdouId"), QStringLiteral("IdouId"), 0);
    clm110Nyuukin = grdItem->AddColumn(QStringLiteral("clm110Nyuukin"), QStringLiteral("Nyuukin"), 0);
    clm111Syukkin = grdItem->AddColumn(QStringLiteral("clm111Syukkin"), QStringLiteral("Syukkin"), 0);
    clm112Bikou = grdItem->AddColumn(QStringLiteral("clm112Bikou"), QStringLiteral("Bikou"), 0);
    // The grid takes ownership of the EntryCells store. The aggregate lists the five display
    // columns, then the raw fields in braces in the order they were added.
    grdItem->SetCellStore(std::make_unique<EntryCells>(EntryCells::Columns{
        clm00Hizuke, clm01Himokumei, clm02Syuunyuu, clm03Sisyutu, clm04Zankin,
        {clm100ID, clm101Hizuke, clm102Nen, clm103Tuki, clm104Hi, clm105SisanNo, clm106SybetuNo, clm107HimokuNo,
         clm108IdouSisanNo, clm109IdouId, clm110Nyuukin, clm111Syukkin, clm112Bikou}}));
}

void TfrmMain::buildMenu()
{
    // The window's own menu bar is used, so Qt places it above the central widget.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    mnu0File = MakeMenu(MainMenu1, "mnu0File", QStringLiteral("ファイル"));
    mnu00About = MakeAction(mnu0File, "mnu00About", QStringLiteral("dPurnavoについて"));
    MenuItem1 = MakeAction(mnu0File, "MenuItem1", QStringLiteral("-"));
    mnu1OpenDB = MakeAction(mnu0File, "mnu1OpenDB", QStringLiteral("データベースを開く"));
    MenuItem2 = MakeAction(mnu0File, "MenuItem2", QStringLiteral("-"));
    mnuExit = MakeAction(mnu0File, "mnuExit", QStringLiteral("終了"));

    mnu1Tool = MakeMenu(MainMenu1, "mnu1Tool", QStringLiteral("処理"));
    mnu1SisanKanri = MakeAction(mnu1Tool, "mnu1SisanKanri", QStringLiteral("資産管理"));
    mnu2HimokuKoumokuKanri = MakeAction(mnu1Tool, "mnu2HimokuKoumokuKanri", QStringLiteral("費目項目管理"));
    mnu3 = MakeAction(mnu1Tool, "mnu3", QStringLiteral("-"));

    mnu2Report = MakeMenu(MainMenu1, "mnu2Report", QStringLiteral("レポート"));
    mnu4SisanReport = MakeAction(mnu2Report, "mnu4SisanReport", QStringLiteral("資産収支明細レポート"));
    mnu5NenjiReport = MakeAction(mnu2Report, "mnu5NenjiReport", QStringLiteral("費目別年度レポート"));
    mnu6 = MakeAction(mnu2Report, "mnu6", QStringLiteral("-"));
    mnu7PageSetup = MakeAction(mnu2Report, "mnu7PageSetup", QStringLiteral("ページ設定"));

    // The dialog has the window as its parent, so Qt deletes it with the window.
    PSdlg = new PageSetupDialog(this);
    PSdlg->setObjectName(QStringLiteral("PSdlg"));

    // With a menu bar 22 pixels high, for example, the window becomes 1046 × 852 and the client
    // widget keeps 1046 × 830.
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
}
