// Report data: the year lists of the two reports and the sums of the yearly report.
#include "datamodule/unitDM.h"

#include "main/unitMain.h"
#include "platform/dialogs.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <array>

void TDM::GetNenjiFromItems(int report)
{
    Query q(FDConnection1);
    OperationGuard(QStringLiteral("GetNenjFromItems error"), [&] {
        if (report != 1 && report != 2) {
            ShowMessage(QStringLiteral("Error report param : GetNenjiFromItems"));
            return;
        }
        QComboBox* box = report == 1 ? frmNenjiReport->cmbNenjiReport : frmSisanReport->cmbSisanNendo;
        // Refilling the list is no choice of a year: the window's change handler stays out
        // of it, and no item is selected afterwards, whatever happens below.
        const QSignalBlocker quiet(box);
        struct Unselect {
            QComboBox* box;
            ~Unselect() { box->setCurrentIndex(-1); }
        } unselect{box};
        box->clear();
        QString sql;
        if (report == 1) {
            sql = QStringLiteral("SELECT DISTINCT Nen FROM Items ORDER BY Nen");
        } else {
            box->addItem(QStringLiteral("すべての年度"));
            // The Id goes into the SQL text as an integer only: the grid's cells can be edited.
            const qint64 sisanId = StrToInt64(frmMain->grdSisan->Cell(frmMain->clm0ID, frmMain->grdSisan->Row()));
            sql = QStringLiteral("SELECT DISTINCT Nen FROM Items WHERE SisanNO=") + QString::number(sisanId) +
                  QStringLiteral(" ORDER BY Nen");
        }
        q.SetSql(sql);
        q.Open();
        while (!q.Eof()) {
            box->addItem(QString::number(q.Int(0)));
            q.Next();
        }
    });
}

namespace {
// The twelve month sums and the year sum of one money column, joined as the selects take
// them; every month piece ends in a comma and a blank.
QString Sums(const QString& column, int nen)
{
    QString sql;
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral("SUM(CASE WHEN Tuki=") + QString::number(m) + QStringLiteral(" THEN ") + column +
               QStringLiteral(" END), ");
    return sql + QStringLiteral("SUM(CASE WHEN Nen=") + QString::number(nen) + QStringLiteral(" THEN ") + column +
           QStringLiteral(" END)");
}

// A sum as read: NULL (nothing in that month) or a text that is no whole number is no sum.
bool ReadSum(const Query& q, int field, qint64& value)
{
    return !q.IsNull(field) && TryStrToInt64(q.Text(field), value);
}
} // namespace

void TDM::ReportNenji(const QString& nenji)
{
    Query q(FDConnection1);
    OperationGuard(QStringLiteral("ReportNenj error"), [&] {
        // The year goes into the SQL text as an integer only.
        const int nen = StrToInt(nenji);
        const QString where = QStringLiteral(" WHERE Nen=") + QString::number(nen);
        StringGrid* grid = frmNenjiReport->grdNenjiReport;
        // Sums, totals and balances in 64 bits: a year's sums may pass the 32-bit range.
        std::array<qint64, 14> balance{};

        const auto bySubItem = [&](const QString& column, int syubetu) {
            q.SetSql(QStringLiteral("SELECT Himoku.Id, Himoku.Hno, ") + Sums(column, nen) +
                     QStringLiteral(" FROM Items JOIN Himoku ON Items.HimokuNo = Himoku.Id") + where +
                     QStringLiteral(" AND Items.SyubetuNo=") + QString::number(syubetu) +
                     QStringLiteral(" GROUP BY Items.HimokuNo"));
            q.Open();
            for (; !q.Eof(); q.Next()) {
                const QString id = q.Text(0);
                // A sub-item of a kind the report leaves out has no row to fill.
                const ThimokuIdIndexNamae* himoku = HimokuDict.Find(id);
                if (himoku && !InNenjiReport(himoku->SyubetuNo)) continue;
                for (int k = 1; k <= 13; ++k) {
                    qint64 value = 0;
                    if (!ReadSum(q, k + 1, value)) continue;
                    grid->SetCell(frmNenjiReport->AmountColumn(k), HimokuRowIndex.Items(id),
                                  FormatMoney(value, kReportMoneyWidth));
                }
            }
        };
        const auto totals = [&](const QString& column, int syubetu, int row, int sign) {
            q.SetSql(QStringLiteral("SELECT ") + Sums(column, nen) + QStringLiteral(" FROM Items ") + where +
                     QStringLiteral(" AND Items.SyubetuNo=") + QString::number(syubetu));
            q.Open();
            for (int k = 1; k <= 13; ++k) {
                qint64 value = 0;
                if (!ReadSum(q, k - 1, value)) continue;
                grid->SetCell(frmNenjiReport->AmountColumn(k), row, FormatMoney(value, kReportMoneyWidth));
                balance[std::size_t(k)] += sign * value;
            }
        };

        const QString nyuukin = QStringLiteral("Nyuukin");
        const QString syukkin = QStringLiteral("Syukkin");
        bySubItem(nyuukin, kSyuunyuu);
        totals(nyuukin, kSyuunyuu, HimokuLine.L22, 1);
        bySubItem(syukkin, kSisyutu);
        totals(syukkin, kSisyutu, HimokuLine.L12, -1);
        for (int k = 1; k <= 13; ++k)
            grid->SetCell(frmNenjiReport->AmountColumn(k), HimokuLine.L3,
                          FormatMoney(balance[std::size_t(k)], kReportBalanceWidth));
    });
}
