/*
 * Keeps the entry grid's cells in one 64-byte Row per entry. Integers that fit go in their slots,
 * the date is packed as yyyymmdd, notes go in bikou_, and descriptions are indexes into names_.
 * Anything a slot cannot reproduce, and anything typed, goes into own_, which text() consults
 * before any Row. setColumnCount maps each logical column to a role. SetFields then writes a row's
 * fields, and SetAmount, SetName and SetBalance fill the shown cells, each setting its bit in
 * written so unset cells read blank. clearAll measures the notes so that the next resize can
 * reserve room for them.
 */
#include "main/entrycells.h"

#include "datamodule/unitDM.h"
#include "platform/errors.h"
#include "platform/stringgrid.h"
#include "platform/textutil.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {
// kFieldCount is 13, so every field's bit, up to 1 << 12 for kBikou, fits the 16 bits of textless.
constexpr std::uint16_t Bit(EntryCells::Field field) { return std::uint16_t(1u << field); }

// A whole number exactly as SQLite writes one: an optional minus, digits without a
// leading zero, nothing else. Only such texts are kept as numbers, so that the text
// produced again is the one the database gave.
bool CanonicalInteger(std::string_view text, qint64& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size()) return false;
    // "0" alone passes, but "-0" and "007" are refused, since their text would not come back the
    // same.
    if (text[i] == '0' && (negative || text.size() > 1)) return false;
    // A negative number may reach one past qint64's maximum, so "-9223372036854775808" is accepted
    // and "9223372036854775808" is not.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 m = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const unsigned digit = unsigned(c - '0');
        // The check m*10 + digit <= limit is rearranged as m <= (limit - digit) / 10, so it is
        // tested before the multiplication can overflow.
        if (m > (limit - digit) / 10) return false;
        m = m * 10 + digit;
    }
    // The negation is done in unsigned arithmetic, so the magnitude 2^63 of the minimum never
    // overflows a signed value.
    value = negative ? qint64(quint64(0) - m) : qint64(m);
    return true;
}

template <typename T>
bool Fits(qint64 value)
{
    // A slot narrower than 64 bits takes only values in its range. A month of 200 does not fit a
    // qint8, so its text is kept as the cell's own.
    return value >= qint64(std::numeric_limits<T>::min()) && value <= qint64(std::numeric_limits<T>::max());
}

// "yyyy-mm-dd" with digits only, kept as the number yyyymmdd.
bool PackDate(std::string_view text, std::uint32_t& packed)
{
    // Only the shape and the digits are checked, not the calendar, so a month of 13 packs too.
    // Eight digits give at most 99999999, which fits 32 bits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    std::uint32_t v = 0;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + std::uint32_t(c - '0');
    }
    packed = v;
    return true;
}

QString UnpackDate(std::uint32_t packed)
{
    char text[10];
    // Digits come off the end of packed and skip the dash positions 4 and 7. A value of fewer than
    // eight digits gets leading zeros, which gives back the text PackDate read.
    for (int i : {9, 8, 6, 5, 3, 2, 1, 0}) {
        text[i] = char('0' + packed % 10);
        packed /= 10;
    }
    text[4] = text[7] = '-';
    return QString::fromLatin1(text, 10);
}

QString Money(qint64 value) { return FormatMoney(value, kGridMoneyWidth); }
} // namespace

EntryCells::EntryCells(const Columns& columns)
{
    // Logical indexes keep each cell with its column after the user moves it. The order matches
    // shown[] in setColumnCount.
    shownColumn_ = {columns.hizuke->logicalIndex(), columns.himokumei->logicalIndex(), columns.syuunyuu->logicalIndex(),
                    columns.sisyutu->logicalIndex(), columns.zankin->logicalIndex()};
    for (int f = 0; f < kFieldCount; ++f) fieldColumn_[std::size_t(f)] = columns.fields[std::size_t(f)]->logicalIndex();
}

EntryCells& EntryCells::Of(StringGrid* grid)
{
    // Only a grid whose cell store is an EntryCells passes. Any other grid raises, so callers
    // never get a null.
    auto* cells = dynamic_cast<EntryCells*>(&grid->cellStore());
    if (!cells) throw AppError(QStringLiteral("明細のグリッドではありません"));
    return *cells;
}

void EntryCells::setColumnCount(int columns)
{
    // A negative count is taken as zero, and every column starts as kNone.
    roles_.assign(std::size_t(columns < 0 ? 0 : columns), kNone);
    roleField_.assign(roles_.size(), 0);
    const Role shown[] = {kShowHizuke, kShowName, kShowIn, kShowOut, kShowBalance};
    for (std::size_t i = 0; i < shownColumn_.size(); ++i)
        if (shownColumn_[i] < columns) roles_[std::size_t(shownColumn_[i])] = shown[i];
    for (std::size_t f = 0; f < fieldColumn_.size(); ++f) {
        if (fieldColumn_[f] >= columns) continue;
        roles_[std::size_t(fieldColumn_[f])] = kShowField;
        roleField_[std::size_t(fieldColumn_[f])] = std::uint8_t(f);
    }
}

void EntryCells::resize(int rows)
{
    rowCount_ = rows < 0 ? 0 : rows;
    // Shrinking drops Rows and notes past the new count. Growing adds none: rows_ grows only as
    // SetFields writes rows.
    if (rows_.size() > std::size_t(rowCount_)) {
        rows_.resize(std::size_t(rowCount_));
        bikou_.resize(rowCount_);
    }
    // Own texts of dropped rows go too, so a later row with the same index does not show them.
    own_.dropRowsFrom(rowCount_);
    // A load sets the row count before it writes its rows: room for exactly those, and
    // no more, so that a small account does not keep the memory of a large one.
    FitCapacity(rows_, std::size_t(rowCount_));
    bikou_.reserve(rowCount_);
    // Room for the notes, from the length of the notes loaded last and an eighth more,
    // so that they are written once, without being moved as their buffer grows.
    bikou_.reserveText(std::size_t(rowCount_) * noteBytes_ / 8 * 9);
}

void EntryCells::clearAll()
{
    // Measured before the rows are cleared. At least 1 byte is kept. For example, 1000 rows with
    // 24000 note bytes give 24, so a later resize to 2000 rows reserves 2000*24/8*9 = 54000 bytes.
    if (!rows_.empty()) noteBytes_ = std::max<std::size_t>(1, bikou_.textBytes() / rows_.size());
    rows_.clear();
    bikou_.clearKeepingRoom();
    own_.clear();
    names_.clear();
}

void EntryCells::keepText(Row& r, int row, Field field, const FieldValue& value)
{
    // The slot no longer speaks for the field. An integer is kept as its digits. An empty text
    // stores nothing, so the cell reads as empty through the textless bit.
    r.textless |= Bit(field);
    if (value.type == FieldValue::kInteger) own_.set(fieldColumn_[field], row, QString::number(value.integer));
    else if (!value.text.empty()) own_.set(fieldColumn_[field], row, QString::fromUtf8(value.text.data(), qsizetype(value.text.size())));
}

template <typename T>
void EntryCells::putInteger(Row& r, int row, Field field, const FieldValue& value, T& slot)
{
    // An integer's text is its decimal digits (QString::number writes them as SQLite does);
    // a text is kept as a number only when it would be written back the same.
    if (value.type == FieldValue::kInteger && Fits<T>(value.integer)) {
        slot = T(value.integer);
        return;
    }
    // NULL reads as the empty text, with nothing stored.
    if (value.type == FieldValue::kNull) {
        r.textless |= Bit(field);
        return;
    }
    qint64 v = 0;
    // A text such as "42" becomes a number. "042", "4.2" or one too large for the slot keeps its
    // own text.
    if (value.type == FieldValue::kText && CanonicalInteger(value.text, v) && Fits<T>(v)) {
        slot = T(v);
        return;
    }
    keepText(r, row, field, value);
}

void EntryCells::SetFields(int row, const FieldValues& values)
{
    if (row < 0 || row >= rowCount_) return;
    // Own texts the row had before are dropped, or they would hide the fields written now. The
    // check skips this work while a load fills an empty store.
    if (!own_.empty()) {
        for (int column : fieldColumn_) own_.erase(column, row);
        for (int column : shownColumn_) own_.erase(column, row);
    }
    // The row is made up here and stored with one write: a load writes hundreds of
    // thousands of them into memory it has not touched before.
    Row r;
    // written holds only kFieldsWritten again, so the description, amount and balance read blank
    // until they are set anew.
    r.written = kFieldsWritten;
    putInteger(r, row, kId, values[kId], r.id);
    const FieldValue& hizuke = values[kHizuke];
    if (hizuke.type != FieldValue::kText || !PackDate(hizuke.text, r.hizuke)) {
        keepText(r, row, kHizuke, hizuke);
        // The date's shown column reads the packed slot. Once that slot is empty it needs the same
        // own text, or the shown date would read blank.
        if (const QString* own = own_.find(fieldColumn_[kHizuke], row)) own_.set(shownColumn_[0], row, *own);
    }
    putInteger(r, row, kNen, values[kNen], r.nen);
    putInteger(r, row, kTuki, values[kTuki], r.tuki);
    putInteger(r, row, kHi, values[kHi], r.hi);
    putInteger(r, row, kSisanNo, values[kSisanNo], r.sisanNo);
    putInteger(r, row, kSyubetuNo, values[kSyubetuNo], r.syubetu);
    putInteger(r, row, kHimokuNo, values[kHimokuNo], r.himokuNo);
    putInteger(r, row, kIdouSisanNo, values[kIdouSisanNo], r.idouSisanNo);
    putInteger(r, row, kIdouId, values[kIdouId], r.idouId);
    putInteger(r, row, kNyuukin, values[kNyuukin], r.nyuukin);
    putInteger(r, row, kSyukkin, values[kSyukkin], r.syukkin);
    if (std::size_t(row) >= rows_.size()) {
        rows_.resize(std::size_t(row)); // rows skipped over stay blank
        rows_.push_back(r);
        // bikou_ grows with rows_, so every written row has a note slot.
        bikou_.resize(row + 1);
    } else {
        rows_[std::size_t(row)] = r;
    }
    const FieldValue& bikou = values[kBikou];
    if (bikou.type == FieldValue::kInteger) {
        // 24 chars hold the 20 of the most negative qint64.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, bikou.integer).ptr;
        bikou_.set(row, std::string_view(digits, std::size_t(end - digits)));
    } else {
        bikou_.set(row, bikou.text);
    }
}

template <typename T>
void EntryCells::putValue(Row& r, int row, Field field, T& slot, T value)
{
    // The kind and the amount share slots with the Items fields. Before a different value replaces
    // a slot that still gives its field's text, that text is frozen as the cell's own. The field's
    // cell then keeps showing the database value. An equal value changes nothing.
    if (!(r.textless & Bit(field))) {
        if (slot == value) return;
        // The slot gives the field its text: that text stays the cell's own.
        own_.set(fieldColumn_[field], row, fieldText(r, row, field));
        r.textless |= Bit(field);
    }
    slot = value;
}

void EntryCells::SetAmount(int row, int kind, qint64 amount)
{
    // Only rows already written, and kinds kSisyutu through kIdouSaki, are accepted. Anything else
    // is ignored.
    if (row < 0 || std::size_t(row) >= rows_.size() || kind < kSisyutu || kind > kIdouSaki) return;
    Row& r = rows_[std::size_t(row)];
    // The kind and the amount shown ride in the slots of their fields.
    putValue(r, row, kSyubetuNo, r.syubetu, qint8(kind));
    // Kinds 2 and 4 put the amount in the money-in slot, and the others in the money-out slot.
    if (kind == kSyuunyuu || kind == kIdouSaki) putValue(r, row, kNyuukin, r.nyuukin, amount);
    else putValue(r, row, kSyukkin, r.syukkin, amount);
    r.written |= kAmountWritten;
}

void EntryCells::SetName(int row, std::uint32_t name)
{
    // An index not yet given by AddName is ignored, so text() can index names_ without a check.
    if (row < 0 || std::size_t(row) >= rows_.size() || name >= names_.size()) return;
    rows_[std::size_t(row)].name = name;
    rows_[std::size_t(row)].written |= kNameWritten;
}

void EntryCells::SetBalance(int row, qint64 balance)
{
    if (row < 0 || std::size_t(row) >= rows_.size()) return;
    rows_[std::size_t(row)].balance = balance;
    rows_[std::size_t(row)].written |= kBalanceWritten;
}

std::uint32_t EntryCells::AddName(const QString& name)
{
    // Every call appends, even for a name already held. Callers reuse the index to share a name
    // among rows.
    names_.push_back(name);
    return std::uint32_t(names_.size() - 1);
}

QString EntryCells::fieldText(const Row& r, int row, Field field) const
{
    // A field marked textless reads empty here, and its own text, if any, has already been
    // returned by text(). The note has no bit and always comes from bikou_.
    if (field != kBikou && (r.textless & Bit(field))) return {};
    switch (field) {
    case kId: return QString::number(r.id);
    case kHizuke: return UnpackDate(r.hizuke);
    case kNen: return QString::number(r.nen);
    case kTuki: return QString::number(r.tuki);
    case kHi: return QString::number(r.hi);
    case kSisanNo: return QString::number(r.sisanNo);
    case kSyubetuNo: return QString::number(r.syubetu);
    case kHimokuNo: return QString::number(r.himokuNo);
    case kIdouSisanNo: return QString::number(r.idouSisanNo);
    case kIdouId: return QString::number(r.idouId);
    case kNyuukin: return QString::number(r.nyuukin);
    case kSyukkin: return QString::number(r.syukkin);
    case kBikou: return bikou_.text(row);
    case kFieldCount: break;
    }
    return {};
}

QString EntryCells::text(int column, int row) const
{
    // A cell's own text comes before every role, so typed text and texts the slots cannot hold
    // always show.
    if (const QString* own = own_.find(column, row)) return *own;
    // Rows never written and columns beyond the roles read empty.
    if (std::size_t(row) >= rows_.size() || std::size_t(column) >= roles_.size()) return {};
    const Row& r = rows_[std::size_t(row)];
    // The kind picks which amount column shows. Kind 3 shows syukkin under money out and leaves
    // money in blank.
    const bool in = r.syubetu == kSyuunyuu || r.syubetu == kIdouSaki;
    switch (roles_[std::size_t(column)]) {
    case kShowHizuke:
        return (r.written & kFieldsWritten) ? fieldText(r, row, kHizuke) : QString();
    case kShowField:
        return (r.written & kFieldsWritten) ? fieldText(r, row, Field(roleField_[std::size_t(column)])) : QString();
    case kShowName:
        return (r.written & kNameWritten) ? names_[r.name] : QString();
    case kShowIn:
        return (r.written & kAmountWritten) && in ? Money(r.nyuukin) : QString();
    case kShowOut:
        return (r.written & kAmountWritten) && !in ? Money(r.syukkin) : QString();
    case kShowBalance:
        return (r.written & kBalanceWritten) ? Money(r.balance) : QString();
    case kNone:
        break;
    }
    return {};
}

// Text typed into a cell is kept as its own and shows over what the Row would produce.
void EntryCells::set(int column, int row, const QString& text) { own_.set(column, row, text); }

void EntryCells::set(int column, int row, std::string_view utf8)
{
    own_.set(column, row, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::size_t EntryCells::memoryBytes() const
{
    // An estimate from capacities. QString characters count as 2 bytes each, as UTF-16.
    std::size_t bytes = rows_.capacity() * sizeof(Row) + bikou_.memoryBytes() + own_.memoryBytes() +
                        roles_.capacity() + roleField_.capacity();
    for (const QString& name : names_) bytes += sizeof(QString) + std::size_t(name.capacity()) * 2;
    return bytes;
}
