#pragma once
// Driving the category window as a user does: open it from the main menu, start, choose a
// row by its name; and reading the category table back.
#include "tests/support/testsupport.h"

#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "platform/stringgrid.h"

#include <QComboBox>
#include <QPushButton>

namespace categorywindow {

// Opens the window from the menu, presses Start and runs whileOpen; End closes the window
// afterwards unless whileOpen has closed it.
inline void Open(const std::function<void()>& whileOpen)
{
    testsupport::WhileModal(frmMain->mnu2HimokuKoumokuKanri, frmHimoku, [&] {
        testsupport::Click(frmHimoku->btnHimokuKoumokuKanriStart);
        whileOpen();
        if (frmHimoku->isVisible() && frmHimoku->btnHimokuKoumokuKanriEnd->isEnabled())
            testsupport::Click(frmHimoku->btnHimokuKoumokuKanriEnd);
    });
}

inline QStringList Names() { return testsupport::ColumnTexts(frmHimoku->grdHimoku, frmHimoku->clm2Namae); }

// The grid row that shows the stored name, -1 when none does.
inline int RowOf(const QString& namae) { return int(Names().indexOf(namae)); }

// Clicks the row that shows the stored name.
inline void ChooseRow(const QString& namae)
{
    const int row = RowOf(namae);
    QVERIFY2(row >= 0, qPrintable(namae));
    testsupport::ClickRow(frmHimoku->grdHimoku, row);
    QCOMPARE(frmHimoku->grdHimoku->Row(), row);
}

// Chooses the destination category of a move by its name.
inline void ChooseDestination(const QString& namae)
{
    const int index = frmHimoku->cmbIdousakiHimoku->findText(namae);
    QVERIFY2(index >= 0, qPrintable(namae));
    frmHimoku->cmbIdousakiHimoku->setCurrentIndex(index);
}

// Every category row as Id, SyubetuNo, Namae, Hno, Ucount, in Id order.
inline QList<QStringList> Tree()
{
    return testsupport::Rows(testsupport::DefaultDb(), QStringLiteral("SELECT Id, SyubetuNo, Namae, Hno, Ucount FROM Himoku ORDER BY Id"));
}

inline QList<QStringList> Entries()
{
    return testsupport::Rows(testsupport::DefaultDb(), QStringLiteral("SELECT * FROM Items ORDER BY Id"));
}

} // namespace categorywindow
