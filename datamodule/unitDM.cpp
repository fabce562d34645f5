#include "datamodule/unitDM.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

Dict<TsisanIdIndexZankin> SisanDict;
IdList SisanIdList;
Dict<ThimokuIdIndexNamae> HimokuDict;
IdList SisyutuHimokuIdList;
IdList SyuunyuuHimokuIdList;
IdList SisyutuUtiwakeIdList;
IdList SyuunyuuUtiwakeIdList;

TDM* DM = nullptr;

void ClearSharedIndexes()
{
    SisanDict.Clear();
    SisanIdList.Clear();
    HimokuDict.Clear();
    SisyutuHimokuIdList.Clear();
    SyuunyuuHimokuIdList.Clear();
    SisyutuUtiwakeIdList.Clear();
    SyuunyuuUtiwakeIdList.Clear();
}

namespace {
QString ReadFailedText(int number)
{
    return QStringLiteral("データベースファイルからデータを読み込めませんでした。") + kLF_CR +
           QStringLiteral("メニューからファイルを指定して開くか処理を中断してください。") + QString::number(number);
}

QString ConnectFailedText(int number)
{
    return QStringLiteral("データベースファイル と接続できませんでした。メニューからファイルを指定して開くか処理を中断してください。") +
           QString::number(number);
}
} // namespace

QString LoadFailureText(const QString& error, const QString& number)
{
    return error + QStringLiteral("のため、dPurnavo.sqlから読み込めません。") + kLF_CR +
           QStringLiteral("メニューからデータベースファイルを開くか、処理を中止してください") + number;
}

bool OpenDialog::Execute() { return Dlg().OpenFile(Filter, FileName); }

TDM::TDM(QObject* parent) : QObject(parent), FDConnection1(QStringLiteral("dPurnavo"))
{
    setObjectName(QStringLiteral("DM"));
    // While another program holds the file, the user sees that the program waits for it.
    FDConnection1.OnBusyWait([](bool waiting) {
        if (waiting) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else QGuiApplication::restoreOverrideCursor();
    });
}

TDM::~TDM() = default;

// ---- Connection and start-up load ----------------------------------------------------

QString TDM::DefaultDatabasePath()
{
    // The folder of argument 0 up to and including its last separator; a bare program name
    // leaves the bare file name, looked up in the current folder.
    const QString program = QCoreApplication::arguments().value(0);
    const qsizetype cut = program.lastIndexOf(QLatin1Char('/'));
    return (cut >= 0 ? program.left(cut + 1) : QString()) + QStringLiteral("dPurnavo.sql");
}

void TDM::FormCreate()
{
    const QString path = DefaultDatabasePath();
    const QFileInfo file(path); // follows symbolic links
    if (!file.exists() || file.isDir()) {
        ShowMessage(path + kLF_CR +
                    QStringLiteral("ファイルがありません。。メニューからファイルを指定して開くか処理を中断してください。2"));
        return;
    }
    if (!ConnectDB(path)) {
        ShowMessage(ConnectFailedText(3));
        return;
    }
    if (!ReadFromSisanTbl()) {
        ShowMessage(ReadFailedText(4));
        return;
    }
    if (!ReadFromHimoku()) ShowMessage(ReadFailedText(5));
}

bool TDM::OpenDB()
{
    if (!OpenDialog1.Execute()) {
        ShowMessage(QStringLiteral("データベースのファイルが開かれませんでした。") + kLF_CR +
                    QStringLiteral("再度メニューからファイルを開くか、または処理を終了してください。6"));
        return false;
    }
    // The balances shown belong to the file open now: they are stored there before the
    // connection is pointed at the other one.
    SisanTableUpdateAllWhenFrmMainClosed();
    if (!ConnectDB(OpenDialog1.FileName)) {
        ShowMessage(ConnectFailedText(7));
        return false;
    }
    if (!ReadFromSisanTbl()) {
        ShowMessage(ReadFailedText(8));
        return false;
    }
    if (!ReadFromHimoku()) {
        ShowMessage(ReadFailedText(9));
        return false;
    }
    return true;
}

bool TDM::ConnectDB(const QString& pathSqlDB)
{
    FDConnection1.SetDriverName(QStringLiteral("SQLITE"));
    FDConnection1.SetDatabase(pathSqlDB);
    try {
        FDConnection1.Open();
        return true;
    } catch (const DatabaseError& e) {
        ShowMessage(e.message() + QStringLiteral("のため、データベースファイルと接続できませんでした。1"));
        return false;
    }
}

// ---- Frame ---------------------------------------------------------------------------

int TDM::MsgDlgYesNo(const QString& mes) { return Dlg().MessageYesNo(mes); }

void TDM::ClearStringGrid(StringGrid* Grid)
{
    Grid->ClearCells();
    if (Grid->Row() >= 0) Grid->SetRow(-1);
}

TDM::Outcome TDM::OperationGuard(const QString& label, const std::function<void()>& statements)
{
    try {
        statements();
        return Outcome::Done;
    } catch (const DatabaseError& e) {
        ShowMessage(label + e.message());
        return e.busy() ? Outcome::Busy : Outcome::Failed;
    } catch (const AppError& e) {
        ShowMessage(label + e.message());
    } catch (const std::exception& e) {
        ShowMessage(label + QString::fromUtf8(e.what()));
    }
    return Outcome::Failed;
}

TDM::Outcome TDM::TransactionGuard(const QString& firstLabel, const std::function<void(QString& label)>& statements)
{
    QString label = firstLabel;
    try {
        // The transaction is rolled back before the message is shown, so that the file is
        // not held while the user reads it.
        return OperationGuard(QString(), [&] {
            try {
                Transaction transaction(FDConnection1);
                statements(label);
                // A commit that fails is the operation's failure, told under its label.
                label = firstLabel;
                transaction.Commit();
            } catch (const DatabaseError& e) {
                throw DatabaseError(label + e.message(), e.code());
            } catch (const AppError& e) {
                throw AppError(label + e.message());
            }
        });
    } catch (const Withdrawn&) {
        // Rolled back; the user has already been told why.
        return Outcome::Failed;
    }
}

bool TDM::LoadGuard(const QString& number, const std::function<void()>& statements)
{
    try {
        statements();
        return true;
    } catch (const AppError& e) {
        ShowMessage(LoadFailureText(e.message(), number));
    } catch (const std::exception& e) {
        ShowMessage(LoadFailureText(QString::fromUtf8(e.what()), number));
    }
    return false;
}

TDM::Loaded TDM::RunLoad(const QString& number, Query& q, QString& shownFrom, const QString& sql,
                         const std::function<void()>& read)
{
    bool kept = false;
    const bool ok = LoadGuard(number, [&] {
        q.SetSql(sql);
        try {
            q.Open();
        } catch (const DatabaseError& e) {
            // Another program holds the file and nothing was read: what the window shows of
            // that file still stands.
            kept = e.busy() && !shownFrom.isEmpty() && FDConnection1.Database() == shownFrom;
            throw;
        }
        read();
    });
    if (ok) {
        shownFrom = FDConnection1.Database();
        return Loaded::Read;
    }
    if (kept) return Loaded::Kept;
    shownFrom.clear();
    return Loaded::Failed;
}
