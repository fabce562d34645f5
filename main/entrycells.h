#pragma once

#include "platform/cellstore.h"
#include "platform/database.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class GridColumn;
class StringGrid;

// The cells of the entry grid. An account may hold hundreds of thousands of entries, so a
// row keeps the fields of its Items row in compact form (the integers, the date, the note)
// with its description and running balance, and a cell's text is produced when it is asked
// for, exactly as it was given. Whatever the compact form cannot reproduce, and whatever a
// user types into a cell, is kept as the cell's own text.
class EntryCells final : public CellStore {
public:
    // The fields of an Items row in table order.
    enum Field {
        kId, kHizuke, kNen, kTuki, kHi, kSisanNo, kSyubetuNo, kHimokuNo, kIdouSisanNo, kIdouId, kNyuukin, kSyukkin,
        kBikou, kFieldCount
    };
    // Those fields as the database holds them.
    using FieldValues = std::array<FieldValue, kFieldCount>;

    // The grid's columns by what they show.
    struct Columns {
        const GridColumn* hizuke;    // the date
        const GridColumn* himokumei; // the description
        const GridColumn* syuunyuu;  // the amount of money in: kinds 2 and 4
        const GridColumn* sisyutu;   // the amount of money out: kinds 1 and 3
        const GridColumn* zankin;    // the running balance
        std::array<const GridColumn*, kFieldCount> fields;
    };
    explicit EntryCells(const Columns& columns);

    // The entry cells of a grid that keeps them; raises an error for any other grid.
    static EntryCells& Of(StringGrid* grid);

    // A row written anew: its fields and its date; the description, the amount and the
    // balance stay blank until they are set. Each field's cell reads as SQLite's text of
    // its value; NULL reads as the empty text.
    void SetFields(int row, const FieldValues& values);
    // The amount of an entry of this kind, in the money-in or the money-out column.
    void SetAmount(int row, int kind, qint64 amount);
    // The description, a text from AddName.
    void SetName(int row, std::uint32_t name);
    void SetBalance(int row, qint64 balance);
    // Keeps a description once for all rows that show it.
    std::uint32_t AddName(const QString& name);

    void setColumnCount(int columns) override;
    void resize(int rows) override;
    void clearAll() override;
    QString text(int column, int row) const override;
    void set(int column, int row, const QString& text) override;
    void set(int column, int row, std::string_view utf8) override;
    std::size_t memoryBytes() const override;

private:
    // What a column shows.
    enum Role : std::uint8_t { kNone, kShowHizuke, kShowName, kShowIn, kShowOut, kShowBalance, kShowField };
    // Which cells of a row hold text.
    enum Written : std::uint8_t { kFieldsWritten = 1, kAmountWritten = 2, kNameWritten = 4, kBalanceWritten = 8 };

    struct Row {
        qint64 id = 0;
        qint64 nyuukin = 0;
        qint64 syukkin = 0;
        qint64 balance = 0;
        qint32 sisanNo = 0;
        qint32 himokuNo = 0;
        qint32 idouSisanNo = 0;
        qint32 idouId = 0;
        std::uint32_t hizuke = 0; // yyyymmdd
        std::uint32_t name = 0;
        qint16 nen = 0;
        qint8 tuki = 0;
        qint8 hi = 0;
        qint8 syubetu = 0;        // once the amount is written, the kind
        std::uint8_t written = 0;
        std::uint16_t textless = 0; // fields whose text is empty or kept as the cell's own, by bit
    };
    static_assert(sizeof(Row) == 64, "an entry row is kept in 64 bytes");

    QString fieldText(const Row& r, int row, Field field) const;
    template <typename T>
    void putInteger(Row& r, int row, Field field, const FieldValue& value, T& slot);
    // The field's text kept as its cell's own, for a value the row cannot hold.
    void keepText(Row& r, int row, Field field, const FieldValue& value);
    template <typename T>
    void putValue(Row& r, int row, Field field, T& slot, T value);

    std::array<int, kFieldCount> fieldColumn_;
    std::array<int, 5> shownColumn_;
    std::vector<Role> roles_;
    std::vector<std::uint8_t> roleField_;

    std::vector<Row> rows_; // rows written so far; the grid's later rows are blank
    CellColumn bikou_;
    std::size_t noteBytes_ = 16; // the notes' bytes per row of the rows loaded last
    std::vector<QString> names_;
    CellOverrides own_;
    int rowCount_ = 0;
};
