/*
 * Opens the two report windows through their menu commands and prints from each, with the print
 * dialog's answer queued before the print button is clicked.
 */
#include "tests/support/printing.h"

#include "tests/support/testsupport.h"

#include "main/unitMain.h"
#include "platform/stringgrid.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

#include <QComboBox>
#include <QPushButton>

namespace testsupport {

void PrintYearlyReport(const QString& year, const std::function<void()>& before)
{
    // Any modal window counts here, not one named window.
    WhileModal(frmMain->mnu5NenjiReport, [&](QWidget*) {
        ChooseItem(frmNenjiReport->cmbNenjiReport, year);
        before();
        // The answer is queued before the click, so the print dialog that the click opens finds
        // it.
        Script().printAnswers << true;
        Click(frmNenjiReport->btnNenjiPrint);
    });
}

void PrintStatementReport(const QString& year, const std::function<void()>& before)
{
    // The statement is of the account in the selected row, so the first row is chosen before the
    // menu opens the window.
    ClickRow(frmMain->grdSisan, 0);
    WhileModal(frmMain->mnu4SisanReport, frmSisanReport, [&] {
        ChooseItem(frmSisanReport->cmbSisanNendo, year);
        before();
        Script().printAnswers << true;
        Click(frmSisanReport->btnMeisaiPrint);
    });
}

} // namespace testsupport
