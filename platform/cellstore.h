#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// Asks the system to back the memory of a large buffer with large pages where it offers
// them: a load writes tens of megabytes it has never touched, and each first touch of a
// small page costs a fault of its own.
void AdviseLargePages(const void* data, std::size_t bytes);

// Gives a vector room for exactly n elements (or its size, if larger) when it has too
// little or more than twice that: a grid that held a large account must not keep that
// memory for a small one.
template <typename T>
void FitCapacity(std::vector<T>& v, std::size_t n)
{
    if (n < v.size()) n = v.size();
    if (v.capacity() >= n && v.capacity() / 2 <= n) return;
    std::vector<T> fitted;
    fitted.reserve(n);
    AdviseLargePages(fitted.data(), fitted.capacity() * sizeof(T));
    fitted.assign(v.begin(), v.end());
    v.swap(fitted);
}

// The texts of one grid column, kept as UTF-8 in one buffer with an (offset, length) pair
// per row. An account may hold hundreds of thousands of entries of 18 cells each; one heap
// string per cell would cost several times the memory and time of this layout.
class CellColumn {
public:
    int rowCount() const { return int(cells_.size()); }
    // New rows are blank; dropped rows are forgotten.
    void resize(int rows);
    // Room for this many rows without moving the cells again.
    void reserve(int rows) { FitCapacity(cells_, std::size_t(rows < 0 ? 0 : rows)); }
    // Every cell blank, the row count kept.
    void clearAll();
    // No rows; the room of rows and texts is kept for the next ones.
    void clearKeepingRoom();
    // Room for texts of this many bytes in all, as FitCapacity gives it.
    void reserveText(std::size_t bytes) { FitCapacity(buf_, bytes); }
    // The bytes of text that the cells hold.
    std::size_t textBytes() const { return buf_.size() - garbage_; }

    void set(int row, std::string_view utf8);
    void set(int row, const QString& text);
    std::string_view utf8(int row) const
    {
        const Cell c = cells_[std::size_t(row)];
        return {buf_.data() + c.off, c.len};
    }
    QString text(int row) const;
    bool isEmpty(int row) const { return cells_[std::size_t(row)].len == 0; }

    std::size_t memoryBytes() const { return cells_.capacity() * sizeof(Cell) + buf_.capacity(); }

private:
    struct Cell {
        std::uint32_t off = 0;
        std::uint32_t len = 0;
    };
    void compact();

    std::vector<Cell> cells_;
    std::vector<char> buf_;
    std::size_t garbage_ = 0; // bytes of the buffer no cell refers to any more
};

// Where a grid keeps its cells, addressed by logical column and row. The grid checks
// that both lie inside it before it asks.
class CellStore {
public:
    virtual ~CellStore() = default;

    // The grid declares its columns one after the other and sets its row count; new rows
    // are blank and dropped rows are forgotten.
    virtual void setColumnCount(int columns) = 0;
    virtual void resize(int rows) = 0;
    // Every cell blank, the row count kept.
    virtual void clearAll() = 0;

    virtual QString text(int column, int row) const = 0;
    virtual void set(int column, int row, const QString& text) = 0;
    virtual void set(int column, int row, std::string_view utf8) = 0;

    virtual std::size_t memoryBytes() const = 0;
};

// Plain texts, one CellColumn per column: the store of every grid that keeps what it is
// given.
class TextCellStore final : public CellStore {
public:
    void setColumnCount(int columns) override;
    void resize(int rows) override;
    void clearAll() override;

    QString text(int column, int row) const override { return columns_[std::size_t(column)].text(row); }
    void set(int column, int row, const QString& text) override { columns_[std::size_t(column)].set(row, text); }
    void set(int column, int row, std::string_view utf8) override { columns_[std::size_t(column)].set(row, utf8); }

    std::size_t memoryBytes() const override;

    CellColumn& column(int column) { return columns_[std::size_t(column)]; }
    const CellColumn& column(int column) const { return columns_[std::size_t(column)]; }

private:
    std::vector<CellColumn> columns_;
    int rows_ = 0;
};

// Texts written over single cells of a store that otherwise produces its texts from a
// compact form: what a user types into a cell, and values the compact form cannot hold.
class CellOverrides {
public:
    bool empty() const { return map_.empty(); }
    const QString* find(int column, int row) const
    {
        if (map_.empty()) return nullptr;
        const auto it = map_.find(Key(column, row));
        return it == map_.end() ? nullptr : &it->second;
    }
    void set(int column, int row, QString text) { map_[Key(column, row)] = std::move(text); }
    void erase(int column, int row)
    {
        if (!map_.empty()) map_.erase(Key(column, row));
    }
    // Forgets the rows from `rows` on.
    void dropRowsFrom(int rows);
    void clear() { map_.clear(); }
    std::size_t memoryBytes() const;

private:
    static std::uint64_t Key(int column, int row) { return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(column); }
    std::unordered_map<std::uint64_t, QString> map_;
};
