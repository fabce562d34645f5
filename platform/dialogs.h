#pragma once

#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

// The line break between the lines of a message: LF then CR.
inline const QString kLF_CR = QStringLiteral("\n\r");

// Answers of the Yes/No question, as the windows compare them.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Every message, question and file dialog of the program goes through one Dialogs object,
// so that the real one can be swapped for a scripted one in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with the text and an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // A modal information box with Yes and No, No the default; mrYes or mrNo.
    virtual int MessageYesNo(const QString& text) = 0;
    // File dialogs; false when cancelled. An empty filter shows every file.
    virtual bool OpenFile(const QString& filter, QString& fileName) = 0;
    virtual bool SaveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                          QString& fileName) = 0;
    // The print dialog and the page setup dialog on a printer; false when cancelled.
    virtual bool Print(QPrinter& printer) = 0;
    virtual bool PageSetup(QPrinter& printer) = 0;
};

Dialogs& Dlg();
// Makes dialogs the one in use and returns the one that was.
std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs);

inline void ShowMessage(const QString& text) { Dlg().ShowMessage(text); }

// The real dialogs: QMessageBox, QFileDialog, QPrintDialog and QPageSetupDialog, each
// shown modally with exec().
class QtDialogs : public Dialogs {
public:
    void ShowMessage(const QString& text) override;
    int MessageYesNo(const QString& text) override;
    bool OpenFile(const QString& filter, QString& fileName) override;
    bool SaveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                  QString& fileName) override;
    bool Print(QPrinter& printer) override;
    bool PageSetup(QPrinter& printer) override;
};

// Dialogs for tests: records every message and question and answers from queues. With an
// empty queue a question is answered Yes and a file dialog is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    void ShowMessage(const QString& text) override;
    int MessageYesNo(const QString& text) override;
    bool OpenFile(const QString& filter, QString& fileName) override;
    bool SaveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                  QString& fileName) override;
    bool Print(QPrinter& printer) override;
    bool PageSetup(QPrinter& printer) override;

    void Reset();

    QStringList messages;        // every message box, in order
    QStringList questions;       // every Yes/No question, in order
    QList<int> answers;          // answers to the next questions
    QStringList openFiles;       // answers to the next open dialogs ("" cancels)
    QStringList openFilters;     // the filter each open dialog was given
    QStringList saveFiles;       // answers to the next save dialogs ("" cancels)
    QStringList saveTitles;      // the title each save dialog was shown with
    QList<bool> printAnswers;    // answers to the next print dialogs
    QStringList printFiles;      // for the next accepted print dialogs: a PDF file chosen as
                                 // the dialog's print-to-file choice ("" keeps the printer)
    QList<QPair<int, int>> printPages; // for the next accepted print dialogs: the pages chosen
                                       // from and to ({0, 0}: all); none keeps the choice
    int printDialogs = 0;        // print dialogs shown
    int pageSetupCalls = 0;
    QPageLayout lastPageLayout;  // the layout the page setup dialog was shown with
};

// The print dialog of a window with the printer it sets up, which keeps the user's choices
// from one print to the next.
class PrintDialog : public QObject {
public:
    explicit PrintDialog(QObject* parent);
    ~PrintDialog() override;
    bool Execute();
    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
};

// A save dialog with the settings of its layout; FileName holds the file chosen.
class SaveDialog : public QObject {
public:
    explicit SaveDialog(QObject* parent) : QObject(parent) {}
    QString Title;
    QString DefaultExt;
    QString Filter;
    QString FileName;
    bool Execute() { return Dlg().SaveFile(Title, Filter, DefaultExt, FileName); }
};

// The page setup dialog of a window: A4 with margins of 25 mm until the user changes them.
class PageSetupDialog : public QObject {
public:
    explicit PageSetupDialog(QObject* parent);
    ~PageSetupDialog() override;
    bool Execute();
    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
};
