/*
 * Sends every message box, question and file, print and page setup dialog through one Dialogs
 * object that sits behind Dlg(). QtDialogs shows the real Qt dialogs, each owned by the active
 * window. ScriptedDialogs records each call and answers from queues, so tests can install it with
 * InstallDialogs. PrintDialog and PageSetupDialog each keep one high-resolution QPrinter. Both
 * reach the dialog through Dlg(), so whichever Dialogs is installed handles it, and the printer
 * keeps the user's choices between calls.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
std::unique_ptr<Dialogs>& Current()
{
    // The Qt dialogs are created on the first call and stay in use until InstallDialogs replaces
    // them.
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();
    return dialogs;
}

// With no active window this is null, and the box opens as a top-level window.
QWidget* Owner() { return QApplication::activeWindow(); }

// The same title is shown on every message box and question.
const QString kTitle = QStringLiteral("dPurnavo");
} // namespace

Dialogs& Dlg() { return *Current(); }

std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // The caller gets the previous object back, so a test can install it again when it is done.
    std::unique_ptr<Dialogs> previous = std::move(Current());
    Current() = std::move(dialogs);
    return previous;
}

// ---- QtDialogs ----------------------------------------------------------------------

void QtDialogs::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, Owner());
    box.exec();
}

int QtDialogs::MessageYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Yes | QMessageBox::No, Owner());
    // No is both the default and the Escape button, so pressing Enter or Escape changes nothing.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Closing the box by other means than its buttons counts as No: nothing is changed.
    return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
}

bool QtDialogs::OpenFile(const QString& filter, QString& fileName)
{
    QFileDialog dialog(Owner(), QString(), QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog, or one that returns no file, leaves fileName as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::SaveFile(const QString& title, const QString& filter, const QString& defaultSuffix, QString& fileName)
{
    // The caller's fileName is the dialog's starting selection and also receives the chosen file.
    QFileDialog dialog(Owner(), title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::Print(QPrinter& printer)
{
    QPrintDialog dialog(&printer, Owner());
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::PageSetup(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, Owner());
    return dialog.exec() == QDialog::Accepted;
}

// ---- ScriptedDialogs ----------------------------------------------------------------

void ScriptedDialogs::ShowMessage(const QString& text) { messages.append(text); }

int ScriptedDialogs::MessageYesNo(const QString& text)
{
    questions.append(text);
    // Questions beyond the queued answers are answered Yes.
    return answers.isEmpty() ? mrYes : answers.takeFirst();
}

bool ScriptedDialogs::OpenFile(const QString& filter, QString& fileName)
{
    openFilters.append(filter);
    const QString answer = openFiles.isEmpty() ? QString() : openFiles.takeFirst();
    // An empty queue and an empty entry both act as a cancelled dialog.
    if (answer.isEmpty()) return false;
    fileName = answer;
    return true;
}

bool ScriptedDialogs::SaveFile(const QString& title, const QString&, const QString&, QString& fileName)
{
    saveTitles.append(title);
    const QString answer = saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    if (answer.isEmpty()) return false;
    fileName = answer;
    return true;
}

bool ScriptedDialogs::Print(QPrinter& printer)
{
    ++printDialogs;
    // Unlike questions, a print dialog with no queued answer counts as cancelled.
    const bool accepted = printAnswers.isEmpty() ? false : printAnswers.takeFirst();
    if (!accepted) return false;
    const QString file = printFiles.isEmpty() ? QString() : printFiles.takeFirst();
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    if (!printPages.isEmpty()) {
        // As the dialog leaves the printer: a range chosen, or all pages.
        const auto [from, to] = printPages.takeFirst();
        // For example, {2, 5} prints pages 2 to 5, while {0, 0} selects all pages.
        printer.setPrintRange(from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
        printer.setFromTo(from, to);
    }
    return true;
}

bool ScriptedDialogs::PageSetup(QPrinter& printer)
{
    ++pageSetupCalls;
    // The layout is recorded as the dialog would show it, and the printer is left unchanged.
    lastPageLayout = printer.pageLayout();
    return true;
}

// Assigning a fresh object empties every queue and record and sets both counters to zero.
void ScriptedDialogs::Reset() { *this = ScriptedDialogs(); }

// ---- PrintDialog --------------------------------------------------------------------

PrintDialog::PrintDialog(QObject* parent)
    : QObject(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

PrintDialog::~PrintDialog() = default;

// Calling through Dlg() lets a test's scripted dialogs stand in for the real print dialog.
bool PrintDialog::Execute() { return Dlg().Print(*printer_); }

// ---- PageSetupDialog ----------------------------------------------------------------

PageSetupDialog::PageSetupDialog(QObject* parent)
    : QObject(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // A4 portrait with 25 mm on each side. The minimum margins are zero, so the page layout
    // accepts any margin the user sets.
    printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                                        QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
}

PageSetupDialog::~PageSetupDialog() = default;

bool PageSetupDialog::Execute() { return Dlg().PageSetup(*printer_); }
