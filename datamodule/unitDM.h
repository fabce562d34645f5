#pragma once

#include "platform/containers.h"
#include "platform/database.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class StringGrid;

// ---- Field records: one account, entry or category as the windows hand it over --------

// Keys and money are 64-bit throughout: a file may hold keys beyond the 32-bit range, and
// a key cut short would name another row or none.
struct TsisanFields {
    qint64 Id = 0;
    QString Namae;
    qint64 SyokiKingaku = 0;
    qint64 Zankin = 0;
};

// -1 marks a field that does not apply to the entry's kind.
struct TitemFields {
    qint64 Id = -1;
    QString Hizuke; // "yyyy-mm-dd"
    int Nen = 0;
    int Tuki = 0;
    int Hi = 0;
    qint64 SisanNo = -1;
    int SyubetuNo = -1;
    qint64 HimokuNo = -1;
    qint64 IdouSisanNo = -1;
    qint64 IdouId = -1;
    qint64 Nyuukin = -1;
    qint64 Syukkin = -1;
    QString Bikou;
};

struct ThimokuFields {
    qint64 Id = 0;
    int SyubetuNo = 0;
    QString Namae;
    qint64 Hno = -1;
    qint64 Ucount = 0;
};

// ---- Shared indexes ------------------------------------------------------------------

// What an account's zankin in memory is. Only a Counted one is the account's balance in the
// file open now: the write-back at exit stores it and a write carries it on; any other is
// left as stored at exit and counted anew from the entries by the next write.
enum class ZankinIs : std::uint8_t {
    AsStored, // Sisan.Zankin as the account list read it
    Counted,  // counted from the entries: by the entry list, or stored by a write that committed
    Outdated, // from before a committed write, kept when the account list could not be read again
};

struct TsisanIdIndexZankin {
    int idx = 0;           // row in both account grids
    QString namae;
    qint64 SyokiKingaku = 0; // money is read in 64 bits, whatever another program stored
    qint64 zankin = 0;     // balances never wrap: kept in 64 bits
    ZankinIs zankinIs = ZankinIs::AsStored;
};

struct ThimokuIdIndexNamae {
    int idx = 0;           // row in the category grid
    qint64 id = 0;
    int SyubetuNo = 0;
    QString namae;
    qint64 Hno = 0;
    qint64 Ucount = 0;
};

extern Dict<TsisanIdIndexZankin> SisanDict;
extern IdList SisanIdList;
extern Dict<ThimokuIdIndexNamae> HimokuDict;
extern IdList SisyutuHimokuIdList;
extern IdList SyuunyuuHimokuIdList;
extern IdList SisyutuUtiwakeIdList;
extern IdList SyuunyuuUtiwakeIdList;

// Empties the seven shared indexes, as at program start.
void ClearSharedIndexes();

// Entry kinds as stored in Items.SyubetuNo.
enum Syubetu { kSisyutu = 1, kSyuunyuu = 2, kIdouMoto = 3, kIdouSaki = 4 };
// Either row of a transfer.
constexpr bool IsIdou(int syubetu) { return syubetu == kIdouMoto || syubetu == kIdouSaki; }

// Widths of money texts in the grids.
constexpr int kGridMoneyWidth = 16;
constexpr int kReportMoneyWidth = 13;
constexpr int kReportBalanceWidth = 15;

// ---- The data module -----------------------------------------------------------------

// A file-open dialog without filter, title or start folder.
class OpenDialog {
public:
    QString Filter;
    QString FileName;
    bool Execute();
};

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    Connection FDConnection1;
    OpenDialog OpenDialog1;

    // Connection and start-up load.
    void FormCreate();
    bool OpenDB();
    bool ConnectDB(const QString& pathSqlDB);
    static QString DefaultDatabasePath();

    // Accounts.
    bool ReadFromSisanTbl();
    void SisanZankinGoukei();
    void SisanZankinSyori(const QString& sisanId, int idx);
    void SisanSinki(TsisanFields sData);
    void SisanHensyuu(TsisanFields sData);
    void SisanSakujyo(TsisanFields sData);
    void SisanTableUpdateAllWhenFrmMainClosed();
    // Recomputes every account's balance from its entries and stores it. The deletions run
    // it inside their transaction, so that the balances stand or fall with the entries they
    // delete; a failure raises in the recompute's own words.
    void UpdateSisanFromItems();

    // Entries.
    bool ReadFromItems(const QString& sisanId);
    void itemSinki(TitemFields itemData);
    void itemHensyuu(int ridx, TitemFields itemData);
    void itemSakujyo(int ridx, TitemFields itemData);

    // Categories. Each operation runs its statements in one transaction, so that a failure
    // leaves the tree as it was, and ends with a reload of the tree.
    bool ReadFromHimoku();
    void HimokuSinki(ThimokuFields hData);
    void UtiwakeSinki(ThimokuFields hData);
    void HimokuMeisyouHensyuu(ThimokuFields hData);
    void UtiwakeMeisyouHensyuu(ThimokuFields hData);
    void UtiwakenoIdou(ThimokuFields hData, QString IdousakiHimokuId);
    void HimokuSakujyo(ThimokuFields hData);
    void UtiwakeSakujyo(ThimokuFields hData);

    // Report data.
    void GetNenjiFromItems(int report);
    void ReportNenji(const QString& nenji);

    // Frame.
    int MsgDlgYesNo(const QString& mes);
    void ClearStringGrid(StringGrid* Grid);

private:
    // What a write does to an account's balance.
    struct ZankinChange {
        qint64 sisanId;
        qint64 delta;
    };
    // An account's balance as a write stored it.
    struct StoredZankin {
        qint64 sisanId;
        qint64 zankin;
    };
    using StoredZankins = std::vector<StoredZankin>;
    // Inside a write's transaction: stores the new balance of each account the write
    // changes, so that the stored balance is true whenever the write is. A balance the
    // program counted from the account's entries is carried on by the change; any other is
    // counted again from the entries, which the write has changed already. An account the
    // file does not hold is skipped.
    StoredZankins StoreZankin(std::initializer_list<ZankinChange> changes);
    qint64 InsertItem(const TitemFields& row);
    // Reloads an account's entries after a change; false after its message.
    bool ReloadAfterChange(qint64 sisanNo, const QString& role);

    // What became of guarded statements: done; failed, with its message; or given up
    // because another program holds the file, with its message and nothing written.
    enum class Outcome { Done, Failed, Busy };

    // Once a write committed, the balances it stored become the ones the program keeps and
    // shows, so that neither a later reload nor the write-back at exit brings back older
    // ones. A write that did not commit keeps none.
    void KeepStoredZankin(Outcome written, const StoredZankins& stored);

    // The three ways a failed statement is reported.
    Outcome OperationGuard(const QString& label, const std::function<void()>& statements);
    // Statements that stand or fall together: on a failure all of them are rolled back and
    // the label of the failing one, which the statements keep up to date, is shown.
    Outcome TransactionGuard(const QString& firstLabel, const std::function<void(QString& label)>& statements);
    // Thrown by such statements to roll them back without a further message, once the user
    // has been told why they cannot go on.
    struct Withdrawn {};
    bool LoadGuard(const QString& number, const std::function<void()>& statements);

    // How a load ended: read; given up on a busy file before reading anything, keeping what
    // the window shows of that file; or failed.
    enum class Loaded { Read, Kept, Failed };
    // Runs a load under the load guard: its select, opened, then read. shownFrom is the file
    // whose rows the window shows; it becomes the file read, or is cleared by a failure
    // that is not Kept.
    Loaded RunLoad(const QString& number, Query& q, QString& shownFrom, const QString& sql,
                   const std::function<void()>& read);
    Loaded LoadSisan();

    // Reloads the account list after an account write that did not give up on a busy file;
    // the message when it cannot.
    void ReloadSisanAfter(Outcome written, const QString& failedMessage);
    // After a deletion of entries: the account list shows the balances stored.
    void ReloadSisanAfterDelete(Outcome deleted);
    // Reloads the tree after an operation that did not give up on a busy file.
    void ReloadHimokuAfter(Outcome outcome, const QString& failedMessage);

    // Reloads the category tree after an operation; the message when it cannot.
    void ReloadHimoku(const QString& failedMessage);

    // The file the account list and the category tree were last read from. A load that
    // finds that file busy keeps what it read before: it is still that file's.
    QString sisanFile_;
    QString himokuFile_;
    // The account whose entries the entry list holds; empty when it holds none.
    QString listedSisan_;
};

extern TDM* DM;

// The text of a failed load: the error, then which load it was, ending in its number.
QString LoadFailureText(const QString& error, const QString& number);
