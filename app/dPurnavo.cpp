/*
 * Builds the forms, shows the main window and runs the event loop; the forms are destroyed only
 * after it returns.
 */
#include "app/startup.h"
#include "main/unitMain.h"
#include "platform/widgets.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    UseApplicationFont();
    UseJapaneseQtTexts();
    CreateForms();
    frmMain->show();
    const int result = app.exec();
    DestroyForms();
    return result;
}
