// Column storage: cells kept column by column, and their reads and writes, a cell at a time
// or whole columns.
#include "platform/table/resultset.h"
#include "platform/table/resultset_cells.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace platform {

using namespace cells;

// Gives a null cell and an empty one alike, as a null QString; a caller that must tell them apart
// asks nullAt. The text is decoded into a string of its own, so a later write to the column
// doesn't touch it.
QString ResultSet::cellText(const Column& c, int row) const
{
    const std::uint32_t at = startOf(c, size_t(row));
    // One comparison catches both markers: kNullText and kNoText are the two highest values a
    // start can have, and real starts stay below them.
    if (at >= kNullText) return {};
    std::size_t n = 0;
    const char* p = getLength(c.bytes.data() + at, n);
    return decoded(p, n);
}

// A text column keeps its nulls as the start marker kNullText, the other types keep a flag beside
// the value. A test that looked at the wrong one of the two would miss the null.
bool ResultSet::nullAt(const Column& c, int col, int row) const
{
    return usesText(defs_[col].type) ? startOf(c, size_t(row)) == kNullText : nullFlag(c, size_t(row));
}

bool ResultSet::isNull(int row, int col) const { return nullAt(data_[size_t(col)], col, row); }

// Rows past `stored` have been appended but have no cell yet. They read as kNoText, an empty text
// and not a null, so a read needs no storage for them.
std::uint32_t ResultSet::startOf(const Column& c, std::size_t row) { return row < c.stored ? c.at[row] : kNoText; }

namespace {

// Reads over rows in an order of their own (a sort, a join) ask for the cells a few rows
// ahead (with `bytes`, the text bytes too), so that a large set is not read one cache miss at
// a time.
constexpr std::size_t kReadAhead = 16;

// A hint only: it changes no cell, and a row without a stored cell is passed over. The size checks
// are needed because a column fills just the blocks its type uses, `at` and `bytes` for texts,
// `null` with `n` or `b` for the others.
template <class Column>
void readAhead(const Column& c, std::size_t row, bool bytes = false)
{
    if (row >= c.stored) return;
    if (row < c.at.size()) {
        __builtin_prefetch(c.at.data() + row);
        // Finding the text bytes means reading the cell's start here and now, which can itself
        // miss the cache. It pays off when an earlier pass has already brought the starts in, as
        // in copyTexts.
        if (bytes && c.at[row] < kNullText) __builtin_prefetch(c.bytes.data() + c.at[row]);
    }
    if (row < c.n.size()) __builtin_prefetch(c.n.data() + row);
    if (row < c.null.size()) __builtin_prefetch(c.null.data() + row);
}

}  // namespace

// The type matters just for rows past `stored`: a blank date reads as kEmptyDate, a blank number
// as 0. For a null row this returns whatever number lies under the flag, so callers test for null
// first.
std::int64_t ResultSet::numberOf(const Column& c, ColumnType t, std::size_t row)
{
    return row < c.stored ? c.n[row] : blankNumber(t);
}

// Returns a reference, so a blank row needs an object that outlives the call, hence the static
// empty array. A reference to a stored cell is good only until the column is next written.
const QByteArray& ResultSet::blobOf(const Column& c, std::size_t row)
{
    static const QByteArray kNone;
    return row < c.stored ? c.b[row] : kNone;
}

// Room for `incoming` more cell bytes before a bulk write into `rows`. When reserve() asked
// for more rows than the write reaches, room for all of them at the bytes a row so far, so
// that a column filled a block of rows at a time grows its buffer once, not once a block.
void ResultSet::reserveBytes(Column& c, std::size_t incoming, std::span<const int> rows) const
{
    const std::size_t need = c.bytes.size() + incoming;
    if (need <= c.bytes.capacity() || rows.empty()) return;
    // Counts up to the highest row written, not the number of rows given, since the rows may come
    // in any order and with gaps.
    const auto reach = std::size_t(*std::max_element(rows.begin(), rows.end())) + 1;
    std::size_t want = need;
    // With 1,000 bytes needed for a write reaching 100 rows and 10,000 rows reserved, this asks
    // for 1,000 * 10,000 / 100 = 100,000 bytes. The multiplication comes before the division so
    // that a part of a byte a row isn't lost.
    if (std::size_t(reserved_) > reach)
        want = std::min(need * std::size_t(reserved_) / reach, kMaxTextBytes);  // below 2^32 times 2^31
    // The limit above can leave `want` below `need`, so `need` is in the list again. Half as much
    // again as the present capacity keeps a run of small bulk writes from moving the buffer at
    // each call.
    c.bytes.reserve(std::max({want, need, c.bytes.capacity() + c.bytes.capacity() / 2}));
}

// Gives the blank rows after the stored ones their cells, at once for all of them: a column
// is written far more often whole than a cell here and there.
ResultSet::Column& ResultSet::storeAll(int col)
{
    Column& c = data_[size_t(col)];
    const auto to = std::size_t(rows_);
    // Cells before `from` already hold values and must be left alone; only the range from here to
    // the last row is filled with blanks.
    const std::size_t from = c.stored;
    // The size reserve() asked for, once; past it the blocks grow by half as they fill.
    const auto want = std::size_t(reserved_);
    const ColumnType t = defs_[col].type;
    if (usesText(t)) {
        if (c.at.capacity() < want) c.at.reserve(want);
        c.at.resize(to);
        // Blank text cells are empty, not null, the same answer startOf gives for a row that has
        // no cell. Storing the cells therefore changes nothing a reader sees.
        std::fill(c.at.begin() + from, c.at.end(), kNoText);
    } else {
        if (c.null.capacity() < want) c.null.reserve(want);
        c.null.resize(to);
        std::fill(c.null.begin() + from, c.null.end(), std::uint8_t(0));
        if (t == ColumnType::Blob) {
            c.b.resize(to);
        } else {
            if (c.n.capacity() < want) c.n.reserve(want);
            c.n.resize(to);
            // Must agree with what numberOf returns for rows past `stored`, or a date would change
            // from empty to a real day the moment its cell is made.
            std::fill(c.n.begin() + from, c.n.end(), blankNumber(t));
        }
    }
    // Set last: if one of the blocks can't be enlarged and throws, the column still counts its
    // former cells, and the next call fills the same range again.
    c.stored = to;
    return c;
}

// A set that has been filled gives back what its growth reserved the first time it is walked
// (and again after it grew by a quarter since).
void ResultSet::pack()
{
    // After packing at 1,000 rows, the next packing waits for 1,250; at 1,249 this returns. A set
    // that has since shrunk returns here as well.
    if (rows_ == packedRows_ || rows_ < packedRows_ + packedRows_ / 4) return;
    for (Column& c : data_) {
        c.bytes.pack();
        c.at.pack();
        c.n.pack();
        c.null.pack();
    }
    removed_.pack();
    packedRows_ = rows_;
}

// Writes a text into its cell; false when the cell already held exactly this text. The
// bytes go to the end of the buffer; a cell that was the last one, or that is long enough,
// takes them in place, otherwise its old bytes are counted dead until the column is packed.
bool ResultSet::writeText(Column& c, int row, QStringView s)
{
    // An empty text takes no bytes, just the marker. Written over a null cell it still counts as a
    // change, because kNullText differs from kNoText.
    if (s.isEmpty()) {
        if (c.at[size_t(row)] == kNoText) return false;
        releaseText(c, row);
        c.at[size_t(row)] = kNoText;
        return true;
    }
    const std::size_t len = encodedSize(s);
    // A slot is the length prefix and the text together. 200 ASCII characters need two length
    // bytes, as 200 is over 127, so the slot is 202 bytes.
    const std::size_t slot = lengthSize(len) + len;
    const std::size_t end = appendSlot(c, slot);
    // Read after the room is made: packing the column moves the cells.
    const std::uint32_t old = c.at[size_t(row)];
    char* base = c.bytes.data();
    // The text is encoded once, at the end of the buffer, and only then compared with the old
    // cell. Each branch below either takes the trial bytes back, moves them onto the old slot, or
    // leaves them as the new cell.
    encode(s, putLength(base + end, len));
    if (old < kNullText) {
        std::size_t oldLen = 0;
        const std::size_t oldSlot = std::size_t(getLength(base + old, oldLen) - (base + old)) + oldLen;
        // The length prefix is part of the comparison, so equal slots mean equal texts. Shrinking
        // the buffer to `end` takes the trial bytes back.
        if (oldSlot == slot && std::memcmp(base + old, base + end, slot) == 0) {
            c.bytes.resize(end);
            return false;
        }
        // The old cell was the last one, so the new bytes slide down over it and no dead bytes
        // arise. An old slot of 5 at 100 and a new one of 8 at 105 end as 100 to 108. The two
        // ranges overlap there, which is why this is memmove. The start stays the same.
        if (old + oldSlot == end) {
            std::memmove(base + old, base + end, slot);
            c.bytes.resize(old + slot);
            return true;
        }
        // The old slot lies wholly before `end`, so the ranges can't overlap. Writing 9 bytes into
        // a slot of 12 leaves 3 that no cell owns any more; they are counted dead, and the cell's
        // slot is 9 from now on.
        if (slot <= oldSlot) {
            std::memcpy(base + old, base + end, slot);
            c.bytes.resize(end);
            c.dead += oldSlot - slot;
            return true;
        }
        c.dead += oldSlot;
    }
    // The cast loses nothing: appendSlot keeps the buffer within kMaxTextBytes, so a start stays
    // below both markers.
    c.at[size_t(row)] = std::uint32_t(end);
    // Must follow the assignment of the new start, because compact keeps only what the starts
    // point at. Waiting until more than half of the buffer is dead spreads the cost of the rewrite
    // over many writes, and the 4096 spares small columns.
    if (c.dead > 4096 && c.dead * 2 > c.bytes.size()) compact(c);
    return true;
}

// Room for a cell of `slot` bytes at the end of the column's bytes, where it starts: a
// column that would pass 4 GB is packed first, and refuses the text when that is not enough.
// The new bytes are there but not yet written.
std::size_t ResultSet::appendSlot(Column& c, std::size_t slot)
{
    // Packing rewrites the starts in `c.at` and replaces the buffer. A start or a pointer into the
    // bytes taken before this call is therefore stale after it, and callers must read them
    // afterwards.
    if (c.bytes.size() + slot > kMaxTextBytes) {
        compact(c);
        if (c.bytes.size() + slot > kMaxTextBytes) throw std::length_error("result set column over 4 GB");
    }
    const std::size_t end = c.bytes.size();
    c.bytes.resize(end + slot);
    return end;
}

// Gives up a cell's bytes and leaves it empty. A cell that is already empty or null is left as it
// is, so callers set the marker they want themselves after this call.
void ResultSet::releaseText(Column& c, int row)
{
    const std::uint32_t old = c.at[size_t(row)];
    if (old >= kNullText) return;
    std::size_t n = 0;
    const char* base = c.bytes.data() + old;
    const std::size_t slot = std::size_t(getLength(base, n) - base) + n;
    // The last cell's bytes can simply be cut off and used again by the next append. Bytes further
    // in have other cells behind them, so they are only counted until compact removes them.
    if (old + slot == c.bytes.size()) c.bytes.resize(old);
    else c.dead += slot;
    c.at[size_t(row)] = kNoText;
}

// Rewrites the live cells of a column in row order, without the dead bytes.
void ResultSet::compact(Column& c)
{
    detail::Block<char> packed;
    // The size without the dead bytes is what the live slots add up to, so the copy needs no
    // growth along the way. This relies on every path that abandons bytes adding them to `dead`.
    packed.reserve(c.bytes.size() - c.dead);
    for (std::uint32_t& at : c.at) {
        if (at >= kNullText) continue;
        std::size_t n = 0;
        const char* base = c.bytes.data() + at;
        const std::size_t slot = std::size_t(getLength(base, n) - base) + n;
        const std::size_t to = packed.size();
        packed.resize(to + slot);
        std::memcpy(packed.data() + to, base, slot);
        // The start is changed in place while the old buffer is still there to be read; the buffer
        // is replaced only after the last cell has been copied.
        at = std::uint32_t(to);
    }
    c.bytes = std::move(packed);
    c.dead = 0;
}

// A null cell comes back as a null QVariant that still carries the column's type. An empty date
// isn't a null: it comes back as a variant holding an invalid QDate or QDateTime.
QVariant ResultSet::value(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    const bool null = nullAt(c, col, row);
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(cellText(c, row));
    case ColumnType::Blob:
        return null ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(blobOf(c, size_t(row)));
    case ColumnType::Numeric:
        return null ? QVariant(QMetaType::fromType<Decimal>())
                    : QVariant::fromValue(Decimal::fromRaw(numberOf(c, d.type, size_t(row))));
    case ColumnType::Integer:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(numberOf(c, d.type, size_t(row))));
    case ColumnType::Date:
        return null ? QVariant(QMetaType::fromType<QDate>()) : QVariant(intToDate(numberOf(c, d.type, size_t(row))));
    case ColumnType::DateTime:
        return null ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(intToDt(numberOf(c, d.type, size_t(row))));
    case ColumnType::Logical:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(numberOf(c, d.type, size_t(row)) != 0);
    }
    return {};
}

void ResultSet::setNull(int row, int col)
{
    Column& c = cells(col);
    // Read before the cell is touched, as afterwards the answer would be null in any case.
    const bool changed = !nullAt(c, col, row);
    if (usesText(defs_[col].type)) {
        releaseText(c, row);
        // releaseText leaves the empty marker or keeps an existing null, so the null marker has to
        // be set after it.
        c.at[size_t(row)] = kNullText;
    } else {
        // The number under the flag isn't reset. Readers and comparisons must look at the flag
        // before they use `n`.
        c.null[size_t(row)] = 1;
        if (defs_[col].type == ColumnType::Blob) c.b[size_t(row)] = QByteArray();
    }
    valueChanged(row, col, changed);
}

// A value decides the view only through the filter or the columns of the current order; a
// change elsewhere leaves the view as it is, so walks that write each row stay linear. A
// write that changes the cell drops what was built from its column.
void ResultSet::valueChanged(int row, int col, bool changed)
{
    // 2 drops the stored filter answer for the row. Rows beyond the end of pass_ have no answer
    // kept, so there is nothing to drop.
    if (changed && size_t(row) < pass_.size()) pass_[size_t(row)] = 2;
    columnWritten(col, changed);
}

// The part of a write that concerns the whole column; the filter answers of the changed rows
// are the caller's.
void ResultSet::columnWritten(int col, bool changed)
{
    // The stamp is renewed by each write, including one that left the cell as it was; the caches
    // below are dropped only for a real change.
    stamp_.renew();
    if (changed) {
        Cache& k = cache_[size_t(col)];
        if (k.keysBuilt || k.folded) k = Cache{};
        for (auto it = sorted_.begin(); it != sorted_.end();) {
            // A stored sort is lost when this column is anywhere among its columns, not just when
            // it comes first. erase returns the next entry, so the loop must not step on after it.
            if (std::find(it->second.cols.begin(), it->second.cols.end(), col) != it->second.cols.end())
                it = sorted_.erase(it);
            else
                ++it;
        }
    }
    // A filter may depend on this column without it being known here, so with a filter set a write
    // to whichever column marks the view. Without one, only columns of the current order do.
    if (filter_ || (size_t(col) < orderCols_.size() && orderCols_[size_t(col)])) viewDirty_ = true;
    // Comes last, so that a listener that reads the set finds the old keys and sorts already gone
    // and the view marked.
    if (listener_) listener_();
}

// Runs cell-by-cell writes with the listener held back, then calls it once.
template <class F>
void ResultSet::eachCellQuietly(F&& write)
{
    // With the listener moved out, columnWritten finds none to call while the cells are written.
    // The local copy is what brings it back on both ways out.
    std::function<void()> listener = std::move(listener_);
    listener_ = nullptr;
    try {
        write();
    } catch (...) {
        // The listener is put back before the exception goes on, or the set would stay silent from
        // then on. It isn't called on this path.
        listener_ = std::move(listener);
        throw;
    }
    listener_ = std::move(listener);
    if (listener_) listener_();
}

// Converts the value to the column's type, stores it, and reports through valueChanged whether the
// cell really differs. A value that can't be read as a date gives an empty date, not a null and
// not an error.
void ResultSet::setValue(int row, int col, const QVariant& v)
{
    const ColumnDef& d = defs_[col];
    if (!v.isValid() || v.isNull()) { setNull(row, col); return; }
    Column& c = cells(col);
    // A cell that was null counts as changed whatever is written, even a 0 over a leftover 0 or an
    // empty text, since isNull now answers differently.
    bool changed = nullAt(c, col, row);
    if (usesText(d.type)) {
        // Turns the null into an empty cell first, so that writing an empty text finds nothing
        // more to do while `changed` already records the difference.
        if (changed) c.at[size_t(row)] = kNoText;
    } else {
        c.null[size_t(row)] = 0;
    }
    const bool isDec = v.metaType() == QMetaType::fromType<Decimal>();
    std::int64_t num = 0;
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo: {
        QString t;
        if (isDec) t = v.value<Decimal>().toString();
        else if (v.metaType().id() == QMetaType::QDate) {
            // The same day/month/year form that text() gives for a date column and that parseDate
            // reads back. An invalid date leaves the text empty.
            QDate dd = v.toDate();
            if (dd.isValid()) t = dd.toString(QStringLiteral("dd/MM/yyyy"));
        } else t = v.toString();
        // writeText must stand first: with the operands turned round, a cell that had been null
        // would skip the write altogether.
        changed = writeText(c, row, t) || changed;
        valueChanged(row, col, changed);
        return;
    }
    case ColumnType::Blob: {
        QByteArray b = v.toByteArray();
        changed = changed || b != c.b[size_t(row)];
        c.b[size_t(row)] = std::move(b);
        valueChanged(row, col, changed);
        return;
    }
    case ColumnType::Numeric: {
        Decimal x = Decimal::fromVariant(v);
        // Only a scale below the Decimal's own needs rounding. At scale 2, 12.3456 is stored as
        // 12.35, raw 123500: the raw form keeps its four decimals whatever the column's scale. A
        // negative scale stores the value as it is.
        num = (d.scale >= 0 && d.scale < Decimal::kScale ? x.rounded(d.scale) : x).raw();
        break;
    }
    case ColumnType::Integer:
        // Rounds before taking the whole part, so 2.7 is stored as 3 and not cut to 2. The cell
        // holds the plain 3, not the raw 30000.
        num = isDec ? v.value<Decimal>().rounded(0).wholePart() : Decimal::fromVariant(v).rounded(0).wholePart();
        break;
    case ColumnType::Date: {
        QDate dd;
        if (v.metaType().id() == QMetaType::QDate) dd = v.toDate();
        else if (v.metaType().id() == QMetaType::QDateTime) dd = v.toDateTime().date();
        else dd = parseDate(v.toString());
        num = dateToInt(dd);
        break;
    }
    case ColumnType::DateTime: {
        QDateTime dt;
        if (v.metaType().id() == QMetaType::QDateTime) dt = v.toDateTime();
        else if (v.metaType().id() == QMetaType::QDate) {
            const QDate dd = v.toDate();
            // A date alone becomes midnight of that day: 2 January 1970 is stored as 86400000.
            num = dd.isValid() ? wallTime(dd, QTime(0, 0)) : kEmptyDate;
            // The usual database forms are read straight into `num`, which parseWallTime sets only
            // when it succeeds. Other texts go on to the slower parseDateTime.
            break;
        } else if (const QString t = v.toString(); parseWallTime(t, num)) break;
        else dt = parseDateTime(t);
        num = dtToInt(dt);
        break;
    }
    case ColumnType::Logical:
        if (isDec) {
            num = v.value<Decimal>().isZero() ? 0 : 1;  // QVariant cannot make a bool of it
        } else if (v.metaType().id() == QMetaType::QString) {
            QString t = v.toString().trimmed().toLower();
            // Other texts, the empty one included, are false. The \".T.\" that text() writes for a
            // logical cell reads back as true here.
            num = (t == u"1" || t == u"true" || t == u".t." || t == u"t") ? 1 : 0;
        } else num = v.toBool() ? 1 : 0;
        break;
    }
    changed = changed || c.n[size_t(row)] != num;
    c.n[size_t(row)] = num;
    valueChanged(row, col, changed);
}

namespace {

// What setValue stores in a number column for a Decimal of this raw value, by the column's
// type and scale.
template <int Scale>
std::int64_t atScale(std::int64_t raw)
{
    // The unit is the step between two values at this scale, counted in raw units of a
    // ten-thousandth. At scale 2 it is 100: raw 123400 passes unchanged, while 123456 goes through
    // the rounding and becomes 123500.
    constexpr std::int64_t kUnit = Scale == 0 ? 10000 : Scale == 1 ? 1000 : Scale == 2 ? 100 : 10;
    return raw % kUnit == 0 ? raw : Decimal::fromRaw(raw).rounded(Scale).raw();
}
std::int64_t wholeNumber(std::int64_t raw)
{
    // Raw 30000 divides evenly and gives 3 at once; raw 27000 goes through the rounding and also
    // gives 3.
    return raw % Decimal::kOne == 0 ? raw / Decimal::kOne : Decimal::fromRaw(raw).rounded(0).wholePart();
}

// Stores value(i) converted by `conv` into row rows[i]; cells that already hold it stay as
// they are, a changed row's filter answer is dropped. True when a cell changed.
template <class Value, class Conv>
bool storeNumbers(std::span<const int> rows, Value value, Conv conv, std::int64_t* n, std::uint8_t* null,
                  std::vector<std::uint8_t>& pass)
{
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        const std::int64_t num = conv(value(i));
        // The flag is tested along with the number, since a null cell may still hold the same
        // number from before. If a row is listed twice, the later value stays.
        if (null[r] == 0 && n[r] == num) continue;
        null[r] = 0;
        n[r] = num;
        if (r < pass.size()) pass[r] = 2;
        any = true;
    }
    return any;
}

// Picks the conversion once for the column, so the loop over the rows doesn't have to look at type
// and scale again. The column must be one that storesNumbers accepts, and its cells must already
// be stored.
template <class Value>
bool storeNumbers(const ColumnDef& d, std::span<const int> rows, Value value, std::int64_t* n, std::uint8_t* null,
                  std::vector<std::uint8_t>& pass)
{
    auto keep = [](std::int64_t v) { return v; };
    switch (d.type) {
    case ColumnType::Numeric:
        switch (d.scale) {
        case 0: return storeNumbers(rows, value, [](std::int64_t v) { return atScale<0>(v); }, n, null, pass);
        case 1: return storeNumbers(rows, value, [](std::int64_t v) { return atScale<1>(v); }, n, null, pass);
        case 2: return storeNumbers(rows, value, [](std::int64_t v) { return atScale<2>(v); }, n, null, pass);
        case 3: return storeNumbers(rows, value, [](std::int64_t v) { return atScale<3>(v); }, n, null, pass);
        // Scales of four and up, and negative ones, keep the raw value whole, as setValue does.
        default: return storeNumbers(rows, value, keep, n, null, pass);
        }
    case ColumnType::Integer:
        return storeNumbers(rows, value, [](std::int64_t v) { return wholeNumber(v); }, n, null, pass);
    // What is left is the logical type: a raw value other than 0 becomes 1, even the smallest
    // fraction.
    default: return storeNumbers(rows, value, [](std::int64_t v) -> std::int64_t { return v != 0; }, n, null, pass);
    }
}

// Dates and date-times also live in `n`, but as days and milliseconds. They are left out here
// because a Decimal's raw value must not be stored or read as one of those.
bool storesNumbers(ColumnType t)
{
    return t == ColumnType::Numeric || t == ColumnType::Integer || t == ColumnType::Logical;
}

}  // namespace

// The values are raw Decimals whatever the column's type, so 30000 puts a 3 into an integer
// column. The lengths are checked before the first write, so a mismatch changes nothing.
void ResultSet::setNumbers(int col, std::span<const int> rows, std::span<const std::int64_t> raw)
{
    if (rows.size() != raw.size()) throw std::invalid_argument("setNumbers: one value a row");
    if (rows.empty()) return;
    const ColumnDef& d = defs_[col];
    if (!storesNumbers(d.type)) {
        eachCellQuietly([&] {
            for (size_t i = 0; i < rows.size(); ++i)
                setValue(rows[i], col, QVariant::fromValue(Decimal::fromRaw(raw[i])));
        });
        return;
    }
    Column& c = cells(col);
    const bool any = storeNumbers(d, rows, [&](size_t i) { return raw[i]; }, c.n.data(), c.null.data(), pass_);
    // Called once for the column, after the rows: the dropping of the filter answers row by row
    // was already done in storeNumbers.
    columnWritten(col, any);
}

void ResultSet::setNumbers(int col, std::span<const int> rows, std::int64_t raw)
{
    if (rows.empty()) return;
    const ColumnDef& d = defs_[col];
    if (!storesNumbers(d.type)) {
        // The variant is built once and shared by the rows. setValue then converts it for the
        // column's type.
        const QVariant v = QVariant::fromValue(Decimal::fromRaw(raw));
        eachCellQuietly([&] {
            for (int r : rows) setValue(r, col, v);
        });
        return;
    }
    Column& c = cells(col);
    const bool any = storeNumbers(d, rows, [raw](size_t) { return raw; }, c.n.data(), c.null.data(), pass_);
    columnWritten(col, any);
}

template <class S>
void ResultSet::writeTexts(int col, std::span<const int> rows, std::span<const S> texts)
{
    if (rows.size() != texts.size()) throw std::invalid_argument("setTexts: one text a row");
    if (rows.empty()) return;
    if (!usesText(defs_[col].type)) {
        eachCellQuietly([&] {
            for (size_t i = 0; i < rows.size(); ++i) setValue(rows[i], col, QStringView(texts[i]).toString());
        });
        return;
    }
    Column& c = cells(col);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        bool changed = false;
        // A null becomes an empty cell before the write. Otherwise an empty text written over it
        // could not be told from one written over an empty cell by the flag kept here.
        if (c.at[r] == kNullText) {
            c.at[r] = kNoText;
            changed = true;
        }
        // writeText stands first so that it runs even when the null alone already made a change.
        if (writeText(c, int(r), texts[i]) || changed) {
            if (r < pass_.size()) pass_[r] = 2;
            any = true;
        }
    }
    columnWritten(col, any);
}

void ResultSet::setTexts(int col, std::span<const int> rows, std::span<const QString> texts)
{
    writeTexts(col, rows, texts);
}

void ResultSet::setTexts(int col, std::span<const int> rows, std::span<const QStringView> texts)
{
    writeTexts(col, rows, texts);
}

namespace {

// True when `s` is UTF-8 that QString::fromUtf8 reads without a replacement and whose
// characters are all of the Basic Multilingual Plane: then its bytes are the cells' form.
bool plainUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    // Stops at the first block with a high bit in it; `i` still points at the start of that block,
    // and the loop below goes on from there a byte or a character at a time. memcpy reads the
    // eight bytes without asking for alignment.
    for (; i + 8 <= n; i += 8) {  // ASCII eight bytes at a time
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
            if (b == 0xE0 && p[i + 1] < 0xA0) return false;  // overlong
            if (b == 0xED && p[i + 1] >= 0xA0) return false;  // a surrogate
            i += 3;
        } else {
            // Four-byte characters end here too. They are sound UTF-8, but a cell keeps them as
            // two surrogates of three bytes each, six bytes in place of four, so they must go
            // through QString.
            return false;
        }
    }
    return true;
}

}  // namespace

void ResultSet::setTextsUtf8(int col, std::span<const int> rows, std::span<const std::string_view> texts)
{
    if (rows.size() != texts.size()) throw std::invalid_argument("setTextsUtf8: one text a row");
    if (rows.empty()) return;
    if (!usesText(defs_[col].type)) {
        std::vector<QString> t;
        t.reserve(texts.size());
        for (std::string_view s : texts) t.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
        setTexts(col, rows, t);
        return;
    }
    Column& c = cells(col);
    std::size_t incoming = 0;
    // An estimate of the room, not a promise: texts that take the QString way may need a different
    // size, and appendSlot still makes room and checks the limit for each cell.
    for (std::string_view s : texts) incoming += lengthSize(s.size()) + s.size();
    reserveBytes(c, incoming, rows);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        bool changed = false;
        if (c.at[r] == kNullText) {
            c.at[r] = kNoText;
            changed = true;
        }
        const std::string_view s = texts[i];
        // Bytes already in the cells' form are copied as they are; the rest are decoded and
        // encoded again by writeText.
        const bool wrote = plainUtf8(s) ? writeEncoded(c, int(r), s.data(), s.size())
                                        : writeText(c, int(r), QString::fromUtf8(s.data(), qsizetype(s.size())));
        if (wrote || changed) {
            if (r < pass_.size()) pass_[r] = 2;
            any = true;
        }
    }
    columnWritten(col, any);
}

// Copies texts between sets without building strings where both columns hold text. A null in the
// source arrives as an empty text. A maxLength of 0 or less means no limit; otherwise it counts
// UTF-16 units, not bytes.
void ResultSet::copyTexts(int col, std::span<const int> rows, const ResultSet& from, int fromCol,
                          std::span<const int> fromRows, int maxLength)
{
    if (rows.size() != fromRows.size()) throw std::invalid_argument("copyTexts: one source row a row");
    if (rows.empty()) return;
    // Within one set the texts are read out first. Source and target rows may then overlap, and
    // writeEncoded isn't given a pointer into bytes that its own append could move.
    if (&from == this || !usesText(defs_[col].type) || !usesText(from.defs_[fromCol].type)) {
        std::vector<QString> t = from.texts(fromCol, fromRows);
        if (maxLength > 0)
            for (QString& s : t)
                if (s.size() > maxLength) s.truncate(maxLength);
        setTexts(col, rows, t);
        return;
    }
    const Column& src = from.data_[size_t(fromCol)];
    Column& c = cells(col);
    std::size_t incoming = 0;
    for (size_t i = 0; i < fromRows.size(); ++i) {
        if (i + kReadAhead < fromRows.size()) readAhead(src, size_t(fromRows[i + kReadAhead]));
        if (const std::uint32_t at = startOf(src, size_t(fromRows[i])); at < kNullText) {
            std::size_t n = 0;
            getLength(src.bytes.data() + at, n);
            // Counts the text before it is cut to maxLength, so the room reserved may be more than
            // is used.
            incoming += lengthSize(n) + n;
        }
    }
    reserveBytes(c, incoming, rows);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + kReadAhead < rows.size()) readAhead(src, size_t(fromRows[i + kReadAhead]), true);
        const std::uint32_t at = startOf(src, size_t(fromRows[i]));
        const char* p = nullptr;
        std::size_t n = 0;
        // For a null or empty source `p` stays null and `n` 0, which writeEncoded takes as an
        // empty text without looking at `p`.
        if (at < kNullText) {
            p = getLength(src.bytes.data() + at, n);
            if (maxLength > 0 && n > std::size_t(maxLength)) {  // never more characters than bytes
                // Each character starts a byte that is not a continuation byte.
                std::size_t units = 0, k = 0;
                for (; k < n; ++k)
                    if ((std::uint8_t(p[k]) & 0xC0) != 0x80 && ++units > std::size_t(maxLength)) break;
                // `k` stands at the first byte of the character that would be too many, so no
                // character is split. With maxLength 2, \"aİb\" is the bytes 61 C4 B0 62; the loop
                // stops at 62 and 3 bytes are kept.
                n = k;
            }
        }
        const auto r = size_t(rows[i]);
        bool changed = false;
        if (c.at[r] == kNullText) {
            c.at[r] = kNoText;
            changed = true;
        }
        if (writeEncoded(c, int(r), p, n) || changed) {
            if (r < pass_.size()) pass_[r] = 2;
            any = true;
        }
    }
    columnWritten(col, any);
}

// writeText for a text already in the cells' form: its bytes, `n` of them.
bool ResultSet::writeEncoded(Column& c, int row, const char* p, std::size_t n)
{
    // The caller's bytes must not lie in this column's buffer, because the append below can move
    // it. The column's cells must already be stored for the row.
    const std::uint32_t old = c.at[size_t(row)];
    if (n == 0) {
        if (old == kNoText) return false;
        releaseText(c, row);
        c.at[size_t(row)] = kNoText;
        return true;
    }
    if (old < kNullText) {
        std::size_t oldLen = 0;
        const char* q = getLength(c.bytes.data() + old, oldLen);
        // The new bytes are there to compare with before anything is written, so an unchanged cell
        // costs no append, unlike in writeText.
        if (oldLen == n && std::memcmp(q, p, n) == 0) return false;
        // Frees the old slot before the new one is made, so a last cell's bytes are used again at
        // once. It also leaves the cell marked empty, so a packing inside appendSlot doesn't carry
        // the old text along.
        releaseText(c, row);
    }
    const std::size_t slot = lengthSize(n) + n;
    const std::size_t end = appendSlot(c, slot);
    std::memcpy(putLength(c.bytes.data() + end, n), p, n);
    c.at[size_t(row)] = std::uint32_t(end);
    if (c.dead > 4096 && c.dead * 2 > c.bytes.size()) compact(c);
    return true;
}

void ResultSet::setNulls(int col, std::span<const int> rows)
{
    if (rows.empty()) return;
    const bool text = usesText(defs_[col].type);
    const bool blob = defs_[col].type == ColumnType::Blob;
    Column& c = cells(col);
    bool any = false;
    for (int row : rows) {
        const auto r = size_t(row);
        bool changed;
        if (text) {
            // Has to be read before releaseText, which overwrites the start of a cell that holds
            // text.
            changed = c.at[r] != kNullText;
            releaseText(c, row);
            c.at[r] = kNullText;
        } else {
            changed = c.null[r] == 0;
            c.null[r] = 1;
            if (blob) c.b[r] = QByteArray();
        }
        if (changed) {
            if (r < pass_.size()) pass_[r] = 2;
            any = true;
        }
    }
    columnWritten(col, any);
}

std::vector<std::uint8_t> ResultSet::nulls(int col, std::span<const int> rows) const
{
    std::vector<std::uint8_t> out(rows.size(), 0);
    const bool text = usesText(defs_[col].type);
    const Column& c = data_[size_t(col)];
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        if (i + kReadAhead < rows.size()) readAhead(c, size_t(rows[i + kReadAhead]));
        out[i] = (text ? startOf(c, r) == kNullText : nullFlag(c, r)) ? 1 : 0;
    }
    return out;
}

// Gives raw Decimals for every column type, so that callers can add them up without looking at the
// type. A null gives 0 and is marked in `nulls` when that is asked for.
std::vector<std::int64_t> ResultSet::numbers(int col, std::span<const int> rows, std::vector<std::uint8_t>* nulls) const
{
    std::vector<std::int64_t> out(rows.size(), 0);
    if (nulls) nulls->assign(rows.size(), 0);
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    const bool text = usesText(d.type);
    // Numeric cells are raw already; integers and logicals are whole numbers and must be scaled
    // up. An integer 3 gives 30000, a true gives 10000.
    const std::int64_t unit = d.type == ColumnType::Numeric ? 1 : Decimal::kOne;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        if (i + kReadAhead < rows.size()) readAhead(c, size_t(rows[i + kReadAhead]));
        if (text ? startOf(c, r) == kNullText : nullFlag(c, r)) {
            if (nulls) (*nulls)[i] = 1;
            continue;
        }
        if (storesNumbers(d.type)) out[i] = numberOf(c, d.type, r) * unit;
        else out[i] = number(rows[i], col).raw();
    }
    return out;
}

// A null and an empty text both give an empty string; only the `nulls` list tells them apart.
std::vector<QString> ResultSet::texts(int col, std::span<const int> rows, std::vector<std::uint8_t>* nulls) const
{
    std::vector<QString> out(rows.size());
    if (nulls) nulls->assign(rows.size(), 0);
    const bool text = usesText(defs_[col].type);
    const Column& c = data_[size_t(col)];
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        if (text ? startOf(c, r) == kNullText : nullFlag(c, r)) {
            if (nulls) (*nulls)[i] = 1;
            continue;
        }
        // The local `text` hides the method of that name, which is why the call is written through
        // `this`.
        out[i] = text ? cellText(c, int(r)) : this->text(int(r), col);
    }
    return out;
}

ResultSet::TextRun ResultSet::textRun(int col, std::span<const int> rows) const
{
    TextRun out;
    out.nulls.assign(rows.size(), 0);
    // One more start than rows, so that row i is the range from starts[i] to starts[i + 1], the
    // last row included. \"ab\", a null and \"İz\" give the starts 0, 2, 2, 4 and the characters
    // \"abİz\".
    out.starts.resize(rows.size() + 1);
    const bool isText = usesText(defs_[col].type);
    const Column& c = data_[size_t(col)];
    // Texts first into a buffer as long as their bytes, which never hold fewer characters.
    std::size_t at = 0;
    if (isText) {
        std::size_t bytes = 0;
        for (int row : rows)
            if (const std::uint32_t s = startOf(c, size_t(row)); s < kNullText) {
                std::size_t n = 0;
                getLength(c.bytes.data() + s, n);
                bytes += n;
            }
        out.chars.resize(bytes);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Set before the null and empty cases leave the loop, so those rows get an empty range
        // instead of a missing start.
        out.starts[i] = at;
        const auto r = size_t(rows[i]);
        const std::uint32_t s = isText ? startOf(c, r) : kNoText;
        if (isText ? s == kNullText : nullFlag(c, r)) {
            out.nulls[i] = 1;
            continue;
        }
        if (isText) {
            if (s == kNoText) continue;
            std::size_t n = 0;
            const char* p = getLength(c.bytes.data() + s, n);
            // decode returns the place after the last unit written, which is where the next text
            // begins. Its sixteen-unit steps need sixteen bytes of input each, so it stays within
            // the room counted above.
            at = std::size_t(decode(p, n, out.chars.data() + at) - out.chars.data());
        } else {
            const QString t = text(int(r), col);
            if (t.isEmpty()) continue;
            // Other types have no bytes to count beforehand, so the buffer grows by each text as
            // it is made.
            out.chars.resize(at + size_t(t.size()));
            std::memcpy(out.chars.data() + at, t.constData(), size_t(t.size()) * sizeof(char16_t));
            at = out.chars.size();
        }
    }
    // Cuts off the room that multi-byte characters didn't need: in the example 5 bytes were
    // counted for 4 characters.
    out.chars.resize(at);
    out.starts[rows.size()] = out.chars.size();
    return out;
}

// The text shown for a cell. A null gives an empty string, and so does an empty date, so this
// can't be used to tell the two apart.
QString ResultSet::text(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (nullAt(c, col, row)) return {};
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo: return cellText(c, row);
    case ColumnType::Numeric: return Decimal::fromRaw(numberOf(c, d.type, size_t(row))).toString(d.scale);
    case ColumnType::Integer: return QString::number(numberOf(c, d.type, size_t(row)));
    case ColumnType::Date: {
        QDate dd = intToDate(numberOf(c, d.type, size_t(row)));
        return dd.isValid() ? dd.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case ColumnType::DateTime: {
        const std::int64_t v = numberOf(c, d.type, size_t(row));
        // The marker must be caught before dtDate and dtTime, which would take it for a real
        // number of milliseconds.
        if (v == kEmptyDate) return {};
        return dtDate(v).toString(QStringLiteral("dd/MM/yyyy")) + u' ' + dtTime(v).toString(QStringLiteral("HH:mm:ss"));
    }
    case ColumnType::Logical: return numberOf(c, d.type, size_t(row)) ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ColumnType::Blob: return QString::fromUtf8(blobOf(c, size_t(row)));
    }
    return {};
}

// Gives zero for a null, for a text that doesn't parse and for types that hold no number, so a
// caller who must know the difference asks isNull or looks at the text.
Decimal ResultSet::number(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (nullAt(c, col, row)) return {};
    switch (d.type) {
    case ColumnType::Numeric: return Decimal::fromRaw(numberOf(c, d.type, size_t(row)));
    case ColumnType::Integer: case ColumnType::Logical: return Decimal::fromInt(numberOf(c, d.type, size_t(row)));
    case ColumnType::Text: case ColumnType::Memo: return Decimal::parse(cellText(c, row)).value_or(Decimal{});
    default: return {};
    }
}

QDate ResultSet::date(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (nullAt(c, col, row)) return {};
    if (d.type == ColumnType::Date) return intToDate(numberOf(c, d.type, size_t(row)));
    if (d.type == ColumnType::DateTime) {
        const std::int64_t v = numberOf(c, d.type, size_t(row));
        // dtDate rounds towards the earlier day, so times before 1970 keep their date: -1
        // millisecond is on 31 December 1969, not on 1 January 1970.
        return v == kEmptyDate ? QDate() : dtDate(v);
    }
    if (usesText(d.type)) return parseDate(cellText(c, row));
    return {};
}

// A date column gives midnight of its day, a text column whatever parseDateTime can read. Nulls,
// empty dates and the remaining types give an invalid QDateTime.
QDateTime ResultSet::dateTime(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (nullAt(c, col, row)) return {};
    if (d.type == ColumnType::DateTime) return intToDt(numberOf(c, d.type, size_t(row)));
    if (d.type == ColumnType::Date) {
        QDate dd = intToDate(numberOf(c, d.type, size_t(row)));
        return dd.isValid() ? QDateTime(dd, QTime(0, 0)) : QDateTime();
    }
    if (usesText(d.type)) return parseDateTime(cellText(c, row));
    return {};
}

bool ResultSet::logical(int row, int col) const
{
    const Column& c = data_[size_t(col)];
    if (nullAt(c, col, row)) return false;
    // A text cell is true when it holds something other than white space; the words in it aren't
    // read.
    if (usesText(defs_[col].type)) return !cellText(c, row).trimmed().isEmpty();
    return numberOf(c, defs_[col].type, size_t(row)) != 0;
}

// Reads from the current row. An unknown name or no current row gives an invalid QVariant, unlike
// a null cell, whose variant still has a type.
QVariant ResultSet::field(QStringView name) const
{
    int col = columnIndex(name);
    if (col < 0 || current_ < 0 || current_ >= rows_) return {};
    return value(current_, col);
}

void ResultSet::setField(QStringView name, const QVariant& v)
{
    int col = columnIndex(name);
    // With an unknown name or no current row nothing is written and no error is raised, so a
    // caller that needs the write must check beforehand.
    if (col < 0 || current_ < 0 || current_ >= rows_) return;
    setValue(current_, col, v);
}

}  // namespace platform
