#pragma once

#include <QDialog>

class GridColumn;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// What the execute button of the account window carries out.
enum class TSisanKanriShori { sinki, hensyuu, sakujyo, nasi };
extern TSisanKanriShori SisanKanriShori;

// The account window: adds, edits and deletes accounts. A start button loads the accounts
// and unlocks it; a mode button sets up an operation, the execute button carries it out.
class TfrmSisan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSisan(QWidget* parent = nullptr);

    StringGrid* grdSisanKanri = nullptr;
    GridColumn* clm0Id = nullptr;
    GridColumn* clm1Namae = nullptr;
    GridColumn* clm20FormatedSyokiKingaku = nullptr;
    GridColumn* clm2Syokikingaku = nullptr;
    GridColumn* clm3Zankin = nullptr;
    QPushButton* btnSisanKanriStart = nullptr;
    QPushButton* btnSisanKanriEnd = nullptr;
    QFrame* pnlSisanKanri = nullptr;
    QPushButton* btnSinki = nullptr;
    QPushButton* btnHensyu = nullptr;
    QPushButton* btnSakuhyo = nullptr;
    QFrame* pnlSisanKanriData = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtNamae = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtSyokiKingaku = nullptr;
    QPushButton* btnSisanKanriGo = nullptr;
    QPushButton* btnSisanKanriCancel = nullptr;

    // Handlers.
    void btnSisanKanriStartClick();
    void btnSisanKanriEndClick();
    void btnSinkiClick();
    void btnHensyuClick();
    void btnSakuhyoClick();
    void grdSisanKanriCellClick(GridColumn* Column, int Row);
    void btnSisanKanriGoClick();
    void btnSisanKanriCancelClick();
    void FormClose();

    // Every way of closing the window (end button, close box, Escape) ends here.
    void done(int result) override;

private:
    void buildControls();
    void bindEvents();
    // Sets up an operation: its mode and button texts, the data panel unlocked.
    void beginMode(TSisanKanriShori mode, const QString& go, const QString& cancel);
    // Back to ready: no row selected, the data panel locked, no operation set up.
    void endMode();
};

extern TfrmSisan* frmSisan;
