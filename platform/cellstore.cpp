/*
 * Keeps grid texts column by column in compact form. CellColumn holds each row's UTF-8 text as an
 * offset and length into one byte buffer, rewrites shorter texts in place, appends longer ones at
 * the end and counts the bytes left behind as garbage, compacting the buffer when garbage grows
 * large. TextCellStore keeps one CellColumn per column at one shared row count, and CellOverrides
 * maps a (column, row) pair to a single text. AdviseLargePages asks the kernel for 2 MiB pages
 * over big buffers.
 */
#include "platform/cellstore.h"

#include "platform/errors.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <sys/mman.h>

void AdviseLargePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // 2 MiB. For example, data at 1 MiB with 5 MiB of bytes: begin rounds up to 2 MiB, end at 6
    // MiB stays, and 4 MiB are advised.
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    // Only the large pages that lie wholly inside the buffer.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
    // A null buffer, or one holding no whole large page, is left alone.
    if (data && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void CellColumn::resize(int rows)
{
    if (rows < 0) rows = 0;
    if (std::size_t(rows) < cells_.size()) {
        // The dropped rows' texts stay in the buffer with no cell pointing at them, so their bytes
        // become garbage.
        for (std::size_t r = std::size_t(rows); r < cells_.size(); ++r) garbage_ += cells_[r].len;
    }
    cells_.resize(std::size_t(rows));
    if (rows == 0) {
        std::vector<char>().swap(buf_); // the texts of a large account are not kept for a small one
        garbage_ = 0;
    }
}

void CellColumn::clearAll()
{
    // All cells blank at offset 0; the buffer is emptied but keeps its capacity.
    std::fill(cells_.begin(), cells_.end(), Cell{});
    buf_.clear();
    garbage_ = 0;
}

void CellColumn::clearKeepingRoom()
{
    cells_.clear();
    buf_.clear();
    garbage_ = 0;
}

void CellColumn::set(int row, std::string_view utf8)
{
    Cell& c = cells_[std::size_t(row)];
    const std::size_t len = utf8.size();
    // For example, a cell of 10 bytes set to 4 bytes: the 4 are written at the same offset and
    // garbage grows by 6.
    if (len <= c.len) {
        // Shrinking or equal texts are rewritten where they stand.
        if (len > 0) std::memcpy(buf_.data() + c.off, utf8.data(), len);
        garbage_ += c.len - len;
        c.len = std::uint32_t(len);
        // An empty cell always has offset 0, as compact() leaves it.
        if (len == 0) c.off = 0;
        return;
    }
    // The whole old text is abandoned and the new one appended at the end.
    garbage_ += c.len;
    c = Cell{};
    // Only when garbage passes 1 MiB and is more than half the buffer: 1.6 MiB of garbage in 3 MiB
    // compacts, 0.9 MiB does not.
    if (garbage_ > (std::size_t(1) << 20) && garbage_ * 2 > buf_.size()) compact();
    // Offsets are 32-bit; when the new text would pass that range, compacting is tried first, and
    // when that is not enough the cell is left blank and an error thrown.
    if (buf_.size() + len > std::numeric_limits<std::uint32_t>::max()) {
        compact();
        if (buf_.size() + len > std::numeric_limits<std::uint32_t>::max())
            throw AppError(QStringLiteral("グリッドの列に格納できる文字数を超えました"));
    }
    c.off = std::uint32_t(buf_.size()); // compact() moves texts, never the cells themselves
    c.len = std::uint32_t(len);
    buf_.insert(buf_.end(), utf8.begin(), utf8.end());
}

void CellColumn::set(int row, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    set(row, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString CellColumn::text(int row) const
{
    const std::string_view v = utf8(row);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

void CellColumn::compact()
{
    std::vector<char> fresh;
    fresh.reserve(buf_.size() - garbage_);
    // The live texts are copied in row order, so each cell's new offset is the sum of the lengths
    // before it.
    for (Cell& c : cells_) {
        if (c.len == 0) {
            c.off = 0;
            continue;
        }
        const std::size_t off = fresh.size();
        fresh.insert(fresh.end(), buf_.begin() + c.off, buf_.begin() + c.off + c.len);
        c.off = std::uint32_t(off);
    }
    buf_.swap(fresh);
    garbage_ = 0;
}

// ---- TextCellStore ------------------------------------------------------------------

void TextCellStore::setColumnCount(int columns)
{
    // New columns get the current row count.
    columns_.resize(std::size_t(columns < 0 ? 0 : columns));
    for (CellColumn& c : columns_) c.resize(rows_);
}

void TextCellStore::resize(int rows)
{
    rows_ = rows < 0 ? 0 : rows;
    for (CellColumn& c : columns_) c.resize(rows_);
}

void TextCellStore::clearAll()
{
    for (CellColumn& c : columns_) c.clearAll();
}

std::size_t TextCellStore::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const CellColumn& c : columns_) bytes += c.memoryBytes();
    return bytes;
}

// ---- CellOverrides ------------------------------------------------------------------

void CellOverrides::dropRowsFrom(int rows)
{
    for (auto it = map_.begin(); it != map_.end();) {
        // The upper 32 bits of a key hold the row.
        if (int(it->first >> 32) >= rows) it = map_.erase(it);
        else ++it;
    }
}

std::size_t CellOverrides::memoryBytes() const
{
    // An estimate: one pointer per bucket, and per entry its key, its QString, two pointers and
    // two bytes per UTF-16 unit of capacity.
    std::size_t bytes = map_.bucket_count() * sizeof(void*);
    for (const auto& [key, text] : map_) bytes += sizeof(key) + sizeof(text) + 2 * sizeof(void*) + std::size_t(text.capacity()) * 2;
    return bytes;
}
