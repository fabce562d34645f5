#pragma once

#include <QMainWindow>

class GridColumn;
class IdList;
class PageSetupDialog;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class StringGrid;

// The main ledger window: the accounts on the left, the entries of the chosen account on
// the right, the entry panel below and the main menu.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Controls.
    QLabel* lblSisanNamae = nullptr;
    QLabel* lblToday = nullptr;
    StringGrid* grdSisan = nullptr;
    StringGrid* grdItem = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblSisanGoikei = nullptr;
    QFrame* panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rgbSinki = nullptr;
    QRadioButton* rgbHenshuu = nullptr;
    QRadioButton* rgbSakujyo = nullptr;
    QFrame* pnlDatas = nullptr;
    QRadioButton* rgbSisyutu = nullptr;
    QRadioButton* rgbSyunyuu = nullptr;
    QRadioButton* rgbIdou = nullptr;
    QCalendarWidget* cldData = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbHimoku = nullptr;
    QLineEdit* edtKingaku = nullptr;
    QLineEdit* edtBikou = nullptr;
    QPushButton* btnTouroku = nullptr;
    QPushButton* btnTorikesi = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mnu0File = nullptr;
    QAction* mnu00About = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* mnu1OpenDB = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnu1Tool = nullptr;
    QAction* mnu1SisanKanri = nullptr;
    QAction* mnu2HimokuKoumokuKanri = nullptr;
    QAction* mnu3 = nullptr;
    QMenu* mnu2Report = nullptr;
    QAction* mnu4SisanReport = nullptr;
    QAction* mnu5NenjiReport = nullptr;
    QAction* mnu6 = nullptr;
    QAction* mnu7PageSetup = nullptr;
    PageSetupDialog* PSdlg = nullptr;

    // Columns of the account grid.
    GridColumn* clm0ID = nullptr;
    GridColumn* clm1Namae = nullptr;
    GridColumn* clm2Syokikingaku = nullptr;
    GridColumn* clm3Zankin = nullptr;

    // Columns of the entry grid: five visible, then the raw fields of the entry.
    GridColumn* clm00Hizuke = nullptr;
    GridColumn* clm01Himokumei = nullptr;
    GridColumn* clm02Syuunyuu = nullptr;
    GridColumn* clm03Sisyutu = nullptr;
    GridColumn* clm04Zankin = nullptr;
    GridColumn* clm100ID = nullptr;
    GridColumn* clm101Hizuke = nullptr;
    GridColumn* clm102Nen = nullptr;
    GridColumn* clm103Tuki = nullptr;
    GridColumn* clm104Hi = nullptr;
    GridColumn* clm105SisanNo = nullptr;
    GridColumn* clm106SybetuNo = nullptr;
    GridColumn* clm107HimokuNo = nullptr;
    GridColumn* clm108IdouSisanNo = nullptr;
    GridColumn* clm109IdouId = nullptr;
    GridColumn* clm110Nyuukin = nullptr;
    GridColumn* clm111Syukkin = nullptr;
    GridColumn* clm112Bikou = nullptr;

    // Handlers.
    void FormCreate();
    void FormClose();
    void grdSisanCellClick(GridColumn* Column, int Row);
    void grdItemCellClick(GridColumn* Column, int Row);
    void setCmbHimoku(int idx);
    void rgbSisyutuChange();
    void rgbSyunyuuChange();
    void rgbIdouChange();
    void mnu00AboutClick();
    void mnu1OpenDBClick();
    void mnuExitClick();
    void mnu1SisanKanriClick();
    void mnu2HimokuKoumokuKanriClick();
    void mnu4SisanReportClick();
    void mnu5NenjiReportClick();
    void mnu7PageSetupClick();

    // The entry panel.
    void rgbSinkiChange();
    void rgbHenshuuChange();
    void rgbSakujyoChange();
    void setBtnTouroku();
    void btnTourokuClick();
    void btnTorikesiClick();

    // Called by the data module whenever it has rebuilt the Id lists.
    void refreshCmbHimoku();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetDataInput();
    // The Id at the combo box's position in the list of the checked kind; a clear message
    // and no Id when nothing is chosen.
    bool chosenId(const IdList& list, const QString& missing, qint64& id) const;

    void buildControls();
    void buildGrids();
    void buildMenu();
    void bindEvents();

    QStringList cmbIds_; // the Ids of cmbHimoku's items, as listed
};

extern TfrmMain* frmMain;
