#pragma once

#include <QDialog>
#include <QString>

class GridColumn;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StringGrid;

// The operation the data group is set up for; only the execute button acts on it.
enum THimokuKoumokuKanriShori {
    himokutuika,
    utiwaketuika,
    himokumeihensyuu,
    utiwakemeihensyuu,
    himokusakujyo,
    utiwakesakujyo,
    utiwakenoidou,
    nasi
};
extern THimokuKoumokuKanriShori HimokuKoumokuKanriShori;

// Cuts a sub-item's stored name "category/sub-item" at its "/": true, with both parts, only
// when that gives exactly two parts. Says nothing; HimokuUtiwakeNamaeBunri tells the user.
bool SplitStoredName(const QString& namae, QString& himokumei, QString& utiwakemei);
// The same for a sub-item of the category hno: a name that does not cut in two (another
// program may have put "/" into a name) is still cut when it begins with that category's
// name as last loaded and "/": that is the category part, the rest the sub-item's own.
bool SplitStoredName(const QString& namae, qint64 hno, QString& himokumei, QString& utiwakemei);

// The category window: adds categories and sub-items, renames and deletes either, and
// moves a sub-item to another category of its kind. A button sets up an operation on the
// row chosen at that moment; the execute button carries it out through the data module.
class TfrmHimoku : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHimoku(QWidget* parent = nullptr);
    ~TfrmHimoku() override;

    StringGrid* grdHimoku = nullptr;
    GridColumn* clm0Id = nullptr;
    GridColumn* clm0Mark = nullptr;
    GridColumn* clm2Namae = nullptr;
    GridColumn* clm2SyubetuNo = nullptr;
    GridColumn* clm3Hno = nullptr;
    GridColumn* clm4Ucount = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnHimokuKoumokuKanriStart = nullptr;
    QPushButton* btnHimokuKoumokuKanriEnd = nullptr;
    QFrame* pnlHimokuKoumokuKanri = nullptr;
    QPushButton* btnHimokuTuika = nullptr;
    QPushButton* btnMeisyoHensyuu = nullptr;
    QPushButton* btnHimokuKoumokuSakujyo = nullptr;
    QPushButton* btnUtiwakeTuika = nullptr;
    QGroupBox* grbHimokuKoumokuData = nullptr;
    QFrame* pnlSyubetu = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* rgbSyubetuSisyu = nullptr;
    QRadioButton* rgbSyubetuSyuunyuu = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edtHimokuMeisyou = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* edtUtiwakeMeisyou = nullptr;
    QPushButton* btnHimokuKoumokuGO = nullptr;
    QPushButton* btnHimokuKoumokuCancel = nullptr;
    QPushButton* btnUtiwakenoIdou = nullptr;
    QFrame* pnlIdousakiHimoku = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbIdousakiHimoku = nullptr;

    // Handlers.
    void btnHimokuKoumokuKanriStartClick();
    void btnHimokuKoumokuKanriEndClick();
    void FormClose();
    void btnHimokuTuikaClick();
    void btnUtiwakeTuikaClick();
    void btnMeisyoHensyuuClick();
    void btnHimokuKoumokuSakujyoClick();
    void btnUtiwakenoIdouClick();
    void btnHimokuKoumokuGOClick();
    void btnHimokuKoumokuCancelClick();
    void grdHimokuCellClick(GridColumn* Column, int Row);

    // The split of a stored sub-item name. When the name does not cut into exactly two
    // parts, the user is told, the data group is reset, the out-values keep what they held
    // and the result is false.
    bool HimokuUtiwakeNamaeBunri(const QString& namae, QString& himokumei, QString& utiwakemei);
    // The split of the stored name of a sub-item of the category hno (SplitStoredName above),
    // telling the user and resetting in the same way when it fails.
    bool HimokuUtiwakeNamaeBunri(const QString& namae, qint64 hno, QString& himokumei, QString& utiwakemei);

protected:
    // Every way of closing the window (End, the close box, Escape) ends here.
    void done(int result) override;

private:
    void resetHimokuKoumokuData();
    void refuse(const QString& message);
    // The refusal of a typed name that holds "/", empty when the names of the mode are fine.
    QString slashRefusal(THimokuKoumokuKanriShori mode) const;
    bool reportSplit(bool split);

    qint64 cellInt(const GridColumn* column, int row) const;
    bool isCategoryRow(int row) const;
    // The category of a sub-item row, by its Id in the loaded tree.
    qint64 categoryOf(int row) const;
    void setKindRadiosFromRow(int row);
    void lockKindToRow(int row);
    void openDataGroup(const QString& title);
    // The two name edits of a set-up: their texts and which of them can be typed in.
    void setNames(const QString& himoku, bool himokuEnabled, const QString& utiwake, bool utiwakeEnabled);

    // The row an operation was set up on, as it was then. Execute acts on this row alone,
    // wherever the grid's selection has gone since.
    struct CheckedRow {
        QString id;
        QString namae;
        QString hno;
        QString syubetu;
        bool category = false;
    };
    void checkRow(int row);
    // The grid row of the checked row, or -1 when the grid no longer shows it as it was.
    int checkedRowNow() const;
    CheckedRow checked_;

    void buildControls();
    void bindEvents();
};

extern TfrmHimoku* frmHimoku;
