// Categories: the category tree loaded into the category window and the shared indexes.
#include "datamodule/unitDM.h"

#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

// Refills the category grid and the five category indexes from Himoku; true only when the rows
// were read, and the main window's category list is refreshed whatever the outcome.
bool TDM::ReadFromHimoku()
{
    Query q(FDConnection1);
    StringGrid* grid = frmHimoku->grdHimoku;
    bool cleared = false;
    auto clearIndexes = [] {
        HimokuDict.Clear();
        SisyutuHimokuIdList.Clear();
        SyuunyuuHimokuIdList.Clear();
        SisyutuUtiwakeIdList.Clear();
        SyuunyuuUtiwakeIdList.Clear();
    };
    // A busy file keeps the tree it showed: the grid and the indexes stay together.
    const Loaded loaded = RunLoad(QStringLiteral("12"), q, himokuFile_,
                                  QStringLiteral("SELECT * FROM Himoku ORDER BY SyubetuNo DESC, Hno, Ucount DESC , Id"), [&] {
        // Clearing waits until the select has opened, so a Kept load leaves the old indexes
        // matching the old grid.
        clearIndexes();
        cleared = true;
        ClearStringGrid(grid);
        grid->SetRowCount(q.RecordCount());
        const int fId = q.FieldIndex("Id");
        const int fSyubetu = q.FieldIndex("SyubetuNo");
        const int fNamae = q.FieldIndex("Namae");
        const int fHno = q.FieldIndex("Hno");
        const int fUcount = q.FieldIndex("Ucount");
        // A category's Hno is its own Id, so it and its sub-items share one Hno, and Ucount DESC
        // puts the category (count above 0) ahead of its sub-items.
        for (int i = 0; !q.Eof(); ++i) {
            const QString id = q.Text(fId);
            const QString syubetu = q.Text(fSyubetu);
            const QString namae = q.Text(fNamae);
            const QString hno = q.Text(fHno);
            const QString ucount = q.Text(fUcount);
            grid->SetCell(frmHimoku->clm0Id, i, id);
            grid->SetCell(frmHimoku->clm2SyubetuNo, i, syubetu);
            grid->SetCell(frmHimoku->clm2Namae, i, namae);
            grid->SetCell(frmHimoku->clm3Hno, i, hno);
            grid->SetCell(frmHimoku->clm4Ucount, i, ucount);

            // Only the keys must be whole numbers; a count left NULL reads as 0, as any other
            // integer field does.
            const ThimokuIdIndexNamae entry{i, StrToInt64(id), StrToInt(syubetu), namae, StrToInt64(hno), q.Int(fUcount)};
            HimokuDict.Add(id, entry);

            // A nonzero Ucount marks a category; a zero one marks a sub-item. Kinds other than 1
            // and 2 go into the grid and the dictionary but into no list.
            const bool category = entry.Ucount != 0;
            grid->SetCell(frmHimoku->clm0Mark, i, category ? QStringLiteral("*") : QString());
            if (syubetu == QLatin1String("1"))
                (category ? SisyutuHimokuIdList : SisyutuUtiwakeIdList).Add(id);
            else if (syubetu == QLatin1String("2"))
                (category ? SyuunyuuHimokuIdList : SyuunyuuUtiwakeIdList).Add(id);
            q.Next();
        }
    });
    // A failure before reading began, one that was not Kept, still empties the indexes, since
    // himokuFile_ has been cleared.
    if (loaded == Loaded::Failed && !cleared) clearIndexes();
    grid->SetRow(-1);
    q.Close();
    frmMain->refreshCmbHimoku();
    return loaded == Loaded::Read;
}
