/*
 * Builds and tears down the program's global windows and data module; the main window, the data
 * module and both report windows run their creation handler through Guarded just after being
 * built.
 */
#include "app/startup.h"

#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "masterdata/unitSisan.h"
#include "platform/handlers.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

void CreateForms()
{
    frmMain = new TfrmMain;
    Guarded([] { frmMain->FormCreate(); });
    frmSisan = new TfrmSisan(frmMain);
    frmHimoku = new TfrmHimoku(frmMain);
    DM = new TDM;
    Guarded([] { DM->FormCreate(); });
    frmNenjiReport = new TfrmNenjiReport(frmMain);
    Guarded([] { frmNenjiReport->FormCreate(); });
    frmSisanReport = new TfrmSisanReport(frmMain);
    Guarded([] { frmSisanReport->FormCreate(); });
}

template <typename T>
static void Destroy(T*& object)
{
    // Resetting the global to null afterwards leaves no dangling pointer; deleting one that is
    // already null does nothing.
    delete object;
    object = nullptr;
}

void DestroyForms()
{
    Destroy(frmSisanReport);
    Destroy(frmNenjiReport);
    Destroy(DM);
    Destroy(frmHimoku);
    Destroy(frmSisan);
    Destroy(frmMain);
    ClearSharedIndexes();
}
