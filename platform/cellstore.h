#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

// The texts of one grid column, kept as UTF-8 in one buffer with an (offset, length) pair
// per row. An account may hold hundreds of thousands of entries of 18 cells each; one heap
// string per cell would cost several times the memory and time of this layout.
class CellColumn {
public:
    int rowCount() const { return int(cells_.size()); }
    // New rows are blank; dropped rows are forgotten.
    void resize(int rows);
    // Every cell blank, the row count kept.
    void clearAll();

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
