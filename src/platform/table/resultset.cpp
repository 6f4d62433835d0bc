#include "platform/table/resultset.h"

#include "platform/text/turkish.h"

#include <QCollatorSortKey>
#include <QStringMatcher>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

bool usesText(ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; }

std::int64_t dateToInt(const QDate& d) { return d.isValid() ? d.toJulianDay() : kEmptyDate; }
QDate intToDate(std::int64_t v) { return v == kEmptyDate ? QDate() : QDate::fromJulianDay(v); }
std::int64_t dtToInt(const QDateTime& d) { return d.isValid() ? d.toMSecsSinceEpoch() : kEmptyDate; }
QDateTime intToDt(std::int64_t v)
{
    return v == kEmptyDate ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v);
}

QDate parseDate(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty() || t == QLatin1String("/  /")) return {};
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) return dt.date();
    return {};
}

QDateTime parseDateTime(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty()) return {};
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
    if (!dt.isValid()) {
        QDate d = parseDate(t);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}


// The start of a text cell that holds no bytes: an empty text, or null.
constexpr std::uint32_t kNoText = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kNullText = kNoText - 1;
constexpr std::size_t kMaxTextBytes = kNullText - 1;

// What a blank (appended, never written) cell of a number-keeping column holds.
constexpr std::int64_t blankNumber(ColumnType t)
{
    return t == ColumnType::Date || t == ColumnType::DateTime ? kEmptyDate : 0;
}

// Cell bytes: a length in 7-bit groups, then the text, each UTF-16 unit as UTF-8 on its own
// (1 to 3 bytes; a surrogate is kept as it is, so nothing written is ever changed).
std::size_t lengthSize(std::size_t n)
{
    std::size_t k = 1;
    while (n >= 0x80) { n >>= 7; ++k; }
    return k;
}

char* putLength(char* p, std::size_t n)
{
    while (n >= 0x80) { *p++ = char(0x80 | (n & 0x7F)); n >>= 7; }
    *p++ = char(n);
    return p;
}

const char* getLength(const char* p, std::size_t& n)
{
    n = 0;
    int shift = 0;
    for (;;) {
        const auto b = std::uint8_t(*p++);
        n |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return p;
        shift += 7;
    }
}

std::size_t encodedSize(QStringView s)
{
    std::size_t n = 0;
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        n += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    }
    return n;
}

void encode(QStringView s, char* p)
{
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
}

std::size_t decodedSize(const char* p, std::size_t n)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) k += (std::uint8_t(p[i]) & 0xC0) != 0x80;
    return k;
}

char16_t* decode(const char* p, std::size_t n, char16_t* out)
{
    const char* end = p + n;
    while (p < end) {
        // Runs of ASCII, the most of what cells hold, go sixteen bytes at a time.
#if defined(__SSE2__)
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v)) break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            p += 16;
            out += 16;
        }
#endif
        if (p == end) break;
        const auto b = std::uint8_t(*p);
        if (b < 0x80) {
            *out++ = b;
            p += 1;
        } else if ((b & 0xE0) == 0xC0) {
            *out++ = char16_t(((b & 0x1F) << 6) | (std::uint8_t(p[1]) & 0x3F));
            p += 2;
        } else {
            *out++ = char16_t(((b & 0x0F) << 12) | ((std::uint8_t(p[1]) & 0x3F) << 6) | (std::uint8_t(p[2]) & 0x3F));
            p += 3;
        }
    }
    return out;
}

QString decoded(const char* p, std::size_t n)
{
    const std::size_t chars = decodedSize(p, n);
    if (chars == n) return QString::fromLatin1(p, qsizetype(n));
    QString out(qsizetype(chars), Qt::Uninitialized);
    decode(p, n, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

// Turkish capitals of the letters texts here are made of, without asking the locale; false
// for a character it does not know (the caller then folds the whole text through trUpper).
bool simpleUpper(char16_t& u)
{
    if (u < 0x80) {
        if (u >= u'a' && u <= u'z') u = u == u'i' ? char16_t(0x130) : char16_t(u - 32);
        return true;
    }
    if (u >= 0xC0 && u <= 0xDE) return u != 0xD7;            // Latin-1 capitals
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) { u = char16_t(u - 0x20); return true; }
    switch (u) {
    case 0x11E: case 0x130: case 0x15E: return true;          // Ğ İ Ş
    case 0x11F: u = 0x11E; return true;                       // ğ
    case 0x131: u = u'I'; return true;                        // ı
    case 0x15F: u = 0x15E; return true;                       // ş
    default: return false;
    }
}

// Appends the Turkish capitals of a cell's bytes to `out`, in the same encoding. The letters
// folded here never take more than twice their bytes ("i" becomes the two of "İ"). ASCII is
// folded byte by byte; a text with a character outside the short list goes through the locale.
void foldBytes(const char* p, std::size_t n, detail::Block<char>& out)
{
    const std::size_t from = out.size();
    out.resize(from + 2 * n);
    char* o = out.data() + from;
    for (std::size_t i = 0; i < n;) {
        const auto b = std::uint8_t(p[i]);
        if (b < 0x80) {
            if (b >= 'a' && b <= 'z') {
                if (b == 'i') { *o++ = char(0xC4); *o++ = char(0xB0); }  // İ
                else *o++ = char(b - 32);
            } else {
                *o++ = char(b);
            }
            ++i;
            continue;
        }
        char16_t u;
        const std::size_t k = (b & 0xE0) == 0xC0 ? 2 : 3;
        decode(p + i, k, &u);
        if (!simpleUpper(u)) {
            const QString up = trUpper(decoded(p, n));
            const std::size_t len = encodedSize(up);
            out.resize(from + len);
            encode(up, out.data() + from);
            return;
        }
        const QChar qc(u);  // below 0x800: one or two bytes
        encode(QStringView(&qc, 1), o);
        o += u < 0x80 ? 1 : 2;
        i += k;
    }
    out.resize(std::size_t(o - out.data()));
}

QByteArray encoded(QStringView s)
{
    QByteArray out(qsizetype(encodedSize(s)), Qt::Uninitialized);
    encode(s, out.data());
    return out;
}

template <class V>
std::size_t capacityBytes(const V& v) { return v.capacity() * sizeof(*v.data()); }

}  // namespace

ResultSet::ResultSet(const QList<ColumnDef>& columns) { setColumns(columns); }

ResultSet::ResultSet(const ResultSet& o)
    : defs_(o.defs_), data_(o.data_), removed_(o.removed_), rows_(o.rows_), current_(o.current_),
      filter_(o.filter_), orders_(o.orders_), order_(o.order_), orderCols_(o.orderCols_),
      orderColIndex_(o.orderColIndex_), cache_(o.defs_.size())
{
}

ResultSet& ResultSet::operator=(const ResultSet& o)
{
    if (this != &o) {
        auto listener = std::move(listener_);
        defs_ = o.defs_;
        data_ = o.data_;
        removed_ = o.removed_;
        rows_ = o.rows_;
        current_ = o.current_;
        filter_ = o.filter_;
        orders_ = o.orders_;
        order_ = o.order_;
        orderCols_ = o.orderCols_;
        orderColIndex_ = o.orderColIndex_;
        listener_ = std::move(listener);
        dropCaches();
        invalidate();
    }
    return *this;
}

ResultSet::~ResultSet() = default;

void ResultSet::setColumns(const QList<ColumnDef>& columns)
{
    defs_ = columns;
    // Fresh vectors, not cleared ones: closing a large set gives its memory back.
    std::vector<Column>(size_t(columns.size())).swap(data_);
    removed_ = {};
    std::vector<int>().swap(view_);
    rows_ = 0;
    reserved_ = 0;
    packedRows_ = 0;
    current_ = -1;
    filter_ = nullptr;
    orders_.clear();
    order_.clear();
    dropCaches();
    orderChanged();
}

// Drops every derived structure: keys, folded copies, built orders, filter outcomes.
void ResultSet::dropCaches()
{
    std::vector<Cache>(size_t(defs_.size())).swap(cache_);
    sorted_.clear();
    std::vector<std::uint8_t>().swap(pass_);
    std::vector<int>().swap(pos_);
    posDirty_ = true;
    viewDirty_ = true;
}

int ResultSet::columnIndex(QStringView name) const
{
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ResultSet::reserve(int rows)
{
    removed_.reserve(size_t(rows));
    reserved_ = std::max(reserved_, rows);
    for (int c = 0; c < columnCount(); ++c) {
        Column& col = data_[size_t(c)];
        if (col.stored == 0) continue;  // reserved when first written
        if (usesText(defs_[c].type)) {
            col.at.reserve(size_t(rows));
            continue;
        }
        col.null.reserve(size_t(rows));
        if (defs_[c].type == ColumnType::Blob) col.b.reserve(size_t(rows));
        else col.n.reserve(size_t(rows));
    }
}

int ResultSet::appendRow()
{
    // Columns written up to here are usually written row by row: they take the row's blank
    // cells now, at the cost of a push each, rather than one cell at a time on their next write.
    for (int c = 0; c < columnCount(); ++c) {
        Column& col = data_[size_t(c)];
        if (col.stored != std::size_t(rows_)) continue;
        ++col.stored;
        const ColumnType t = defs_[c].type;
        if (usesText(t)) {
            col.at.push_back(kNoText);
            continue;
        }
        col.null.push_back(0);
        if (t == ColumnType::Blob) col.b.emplace_back();
        else col.n.push_back(blankNumber(t));
    }
    removed_.push_back(0);
    current_ = rows_++;
    // A new row has no key yet: built orders and folded copies are made again when needed.
    if (!sorted_.empty()) sorted_.clear();
    for (Cache& k : cache_)
        if (k.keysBuilt || k.folded) k = Cache{};
    if (!pass_.empty()) pass_.push_back(2);
    invalidate();
    return current_;
}

int ResultSet::appendRows(int n)
{
    const int first = rows_;
    if (n <= 0) return first;
    const std::size_t from = std::size_t(rows_), to = from + std::size_t(n);
    removed_.resize(to);
    std::fill(removed_.begin() + from, removed_.end(), std::uint8_t(0));
    rows_ += n;
    current_ = rows_ - 1;
    if (!sorted_.empty()) sorted_.clear();
    for (Cache& k : cache_)
        if (k.keysBuilt || k.folded) k = Cache{};
    if (!pass_.empty()) pass_.resize(to, 2);
    invalidate();
    return first;
}

void ResultSet::removeRow(int row)
{
    removed_[size_t(row)] = 1;
    invalidate();
}

void ResultSet::recallRow(int row)
{
    removed_[size_t(row)] = 0;
    invalidate();
}

void ResultSet::clear()
{
    for (Column& c : data_) c = Column{};
    removed_ = {};
    std::vector<int>().swap(view_);
    rows_ = 0;
    reserved_ = 0;
    packedRows_ = 0;
    current_ = -1;
    dropCaches();
    invalidate();
}

QString ResultSet::cellText(const Column& c, int row) const
{
    const std::uint32_t at = startOf(c, size_t(row));
    if (at >= kNullText) return {};
    std::size_t n = 0;
    const char* p = getLength(c.bytes.data() + at, n);
    return decoded(p, n);
}

bool ResultSet::nullAt(const Column& c, int col, int row) const
{
    return usesText(defs_[col].type) ? startOf(c, size_t(row)) == kNullText : nullFlag(c, size_t(row));
}

bool ResultSet::isNull(int row, int col) const { return nullAt(data_[size_t(col)], col, row); }

std::uint32_t ResultSet::startOf(const Column& c, std::size_t row) { return row < c.stored ? c.at[row] : kNoText; }

std::int64_t ResultSet::numberOf(const Column& c, ColumnType t, std::size_t row)
{
    return row < c.stored ? c.n[row] : blankNumber(t);
}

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
    const auto reach = std::size_t(*std::max_element(rows.begin(), rows.end())) + 1;
    std::size_t want = need;
    if (std::size_t(reserved_) > reach)
        want = std::min(need * std::size_t(reserved_) / reach, kMaxTextBytes);  // below 2^32 times 2^31
    c.bytes.reserve(std::max({want, need, c.bytes.capacity() + c.bytes.capacity() / 2}));
}

// Gives the blank rows after the stored ones their cells, at once for all of them: a column
// is written far more often whole than a cell here and there.
ResultSet::Column& ResultSet::storeAll(int col)
{
    Column& c = data_[size_t(col)];
    const auto to = std::size_t(rows_);
    const std::size_t from = c.stored;
    // The size reserve() asked for, once; past it the blocks grow by half as they fill.
    const auto want = std::size_t(reserved_);
    const ColumnType t = defs_[col].type;
    if (usesText(t)) {
        if (c.at.capacity() < want) c.at.reserve(want);
        c.at.resize(to);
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
            std::fill(c.n.begin() + from, c.n.end(), blankNumber(t));
        }
    }
    c.stored = to;
    return c;
}

// A set that has been filled gives back what its growth reserved the first time it is walked
// (and again after it grew by a quarter since).
void ResultSet::pack()
{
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
    const std::uint32_t old = c.at[size_t(row)];
    if (s.isEmpty()) {
        if (old == kNoText) return false;
        releaseText(c, row);
        c.at[size_t(row)] = kNoText;
        return true;
    }
    const std::size_t len = encodedSize(s);
    const std::size_t slot = lengthSize(len) + len;
    if (c.bytes.size() + slot > kMaxTextBytes) {
        compact(c);
        if (c.bytes.size() + slot > kMaxTextBytes) throw std::length_error("result set column over 4 GB");
    }
    const std::size_t end = c.bytes.size();
    c.bytes.resize(end + slot);
    char* base = c.bytes.data();
    encode(s, putLength(base + end, len));
    if (old < kNullText) {
        std::size_t oldLen = 0;
        const std::size_t oldSlot = std::size_t(getLength(base + old, oldLen) - (base + old)) + oldLen;
        if (oldSlot == slot && std::memcmp(base + old, base + end, slot) == 0) {
            c.bytes.resize(end);
            return false;
        }
        if (old + oldSlot == end) {
            std::memmove(base + old, base + end, slot);
            c.bytes.resize(old + slot);
            return true;
        }
        if (slot <= oldSlot) {
            std::memcpy(base + old, base + end, slot);
            c.bytes.resize(end);
            c.dead += oldSlot - slot;
            return true;
        }
        c.dead += oldSlot;
    }
    c.at[size_t(row)] = std::uint32_t(end);
    if (c.dead > 4096 && c.dead * 2 > c.bytes.size()) compact(c);
    return true;
}

void ResultSet::releaseText(Column& c, int row)
{
    const std::uint32_t old = c.at[size_t(row)];
    if (old >= kNullText) return;
    std::size_t n = 0;
    const char* base = c.bytes.data() + old;
    const std::size_t slot = std::size_t(getLength(base, n) - base) + n;
    if (old + slot == c.bytes.size()) c.bytes.resize(old);
    else c.dead += slot;
    c.at[size_t(row)] = kNoText;
}

// Rewrites the live cells of a column in row order, without the dead bytes.
void ResultSet::compact(Column& c)
{
    detail::Block<char> packed;
    packed.reserve(c.bytes.size() - c.dead);
    for (std::uint32_t& at : c.at) {
        if (at >= kNullText) continue;
        std::size_t n = 0;
        const char* base = c.bytes.data() + at;
        const std::size_t slot = std::size_t(getLength(base, n) - base) + n;
        const std::size_t to = packed.size();
        packed.resize(to + slot);
        std::memcpy(packed.data() + to, base, slot);
        at = std::uint32_t(to);
    }
    c.bytes = std::move(packed);
    c.dead = 0;
}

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
    const bool changed = !nullAt(c, col, row);
    if (usesText(defs_[col].type)) {
        releaseText(c, row);
        c.at[size_t(row)] = kNullText;
    } else {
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
    if (changed && size_t(row) < pass_.size()) pass_[size_t(row)] = 2;
    columnWritten(col, changed);
}

// The part of a write that concerns the whole column; the filter answers of the changed rows
// are the caller's.
void ResultSet::columnWritten(int col, bool changed)
{
    if (changed) {
        Cache& k = cache_[size_t(col)];
        if (k.keysBuilt || k.folded) k = Cache{};
        for (auto it = sorted_.begin(); it != sorted_.end();) {
            if (std::find(it->second.cols.begin(), it->second.cols.end(), col) != it->second.cols.end())
                it = sorted_.erase(it);
            else
                ++it;
        }
    }
    if (filter_ || (size_t(col) < orderCols_.size() && orderCols_[size_t(col)])) viewDirty_ = true;
    if (listener_) listener_();
}

// Runs cell-by-cell writes with the listener held back, then calls it once.
template <class F>
void ResultSet::eachCellQuietly(F&& write)
{
    std::function<void()> listener = std::move(listener_);
    listener_ = nullptr;
    try {
        write();
    } catch (...) {
        listener_ = std::move(listener);
        throw;
    }
    listener_ = std::move(listener);
    if (listener_) listener_();
}

void ResultSet::orderChanged()
{
    orderCols_.assign(size_t(defs_.size()), 0);
    orderColIndex_.clear();
    if (auto it = orders_.find(order_); !order_.isEmpty() && it != orders_.end())
        for (const QString& n : it->second.columns)
            if (int c = columnIndex(n); c >= 0) {
                orderCols_[size_t(c)] = 1;
                orderColIndex_.push_back(c);
            }
    invalidate();
}

void ResultSet::setValue(int row, int col, const QVariant& v)
{
    const ColumnDef& d = defs_[col];
    if (!v.isValid() || v.isNull()) { setNull(row, col); return; }
    Column& c = cells(col);
    bool changed = nullAt(c, col, row);
    if (usesText(d.type)) {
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
            QDate dd = v.toDate();
            if (dd.isValid()) t = dd.toString(QStringLiteral("dd/MM/yyyy"));
        } else t = v.toString();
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
        num = (d.scale >= 0 && d.scale < Decimal::kScale ? x.rounded(d.scale) : x).raw();
        break;
    }
    case ColumnType::Integer:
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
        else if (v.metaType().id() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else dt = parseDateTime(v.toString());
        num = dtToInt(dt);
        break;
    }
    case ColumnType::Logical:
        if (isDec) {
            num = v.value<Decimal>().isZero() ? 0 : 1;  // QVariant cannot make a bool of it
        } else if (v.metaType().id() == QMetaType::QString) {
            QString t = v.toString().trimmed().toLower();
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
    constexpr std::int64_t kUnit = Scale == 0 ? 10000 : Scale == 1 ? 1000 : Scale == 2 ? 100 : 10;
    return raw % kUnit == 0 ? raw : Decimal::fromRaw(raw).rounded(Scale).raw();
}
std::int64_t wholeNumber(std::int64_t raw)
{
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
        if (null[r] == 0 && n[r] == num) continue;
        null[r] = 0;
        n[r] = num;
        if (r < pass.size()) pass[r] = 2;
        any = true;
    }
    return any;
}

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
        default: return storeNumbers(rows, value, keep, n, null, pass);
        }
    case ColumnType::Integer:
        return storeNumbers(rows, value, [](std::int64_t v) { return wholeNumber(v); }, n, null, pass);
    default: return storeNumbers(rows, value, [](std::int64_t v) -> std::int64_t { return v != 0; }, n, null, pass);
    }
}

bool storesNumbers(ColumnType t)
{
    return t == ColumnType::Numeric || t == ColumnType::Integer || t == ColumnType::Logical;
}

}  // namespace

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
    columnWritten(col, any);
}

void ResultSet::setNumbers(int col, std::span<const int> rows, std::int64_t raw)
{
    if (rows.empty()) return;
    const ColumnDef& d = defs_[col];
    if (!storesNumbers(d.type)) {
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
        if (c.at[r] == kNullText) {
            c.at[r] = kNoText;
            changed = true;
        }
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
        const bool wrote = plainUtf8(s) ? writeEncoded(c, int(r), s.data(), s.size())
                                        : writeText(c, int(r), QString::fromUtf8(s.data(), qsizetype(s.size())));
        if (wrote || changed) {
            if (r < pass_.size()) pass_[r] = 2;
            any = true;
        }
    }
    columnWritten(col, any);
}

void ResultSet::copyTexts(int col, std::span<const int> rows, const ResultSet& from, int fromCol,
                          std::span<const int> fromRows, int maxLength)
{
    if (rows.size() != fromRows.size()) throw std::invalid_argument("copyTexts: one source row a row");
    if (rows.empty()) return;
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
    for (int r : fromRows)
        if (const std::uint32_t at = startOf(src, size_t(r)); at < kNullText) {
            std::size_t n = 0;
            getLength(src.bytes.data() + at, n);
            incoming += lengthSize(n) + n;
        }
    reserveBytes(c, incoming, rows);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::uint32_t at = startOf(src, size_t(fromRows[i]));
        const char* p = nullptr;
        std::size_t n = 0;
        if (at < kNullText) {
            p = getLength(src.bytes.data() + at, n);
            if (maxLength > 0 && n > std::size_t(maxLength)) {  // never more characters than bytes
                // Each character starts a byte that is not a continuation byte.
                std::size_t units = 0, k = 0;
                for (; k < n; ++k)
                    if ((std::uint8_t(p[k]) & 0xC0) != 0x80 && ++units > std::size_t(maxLength)) break;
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
        if (oldLen == n && std::memcmp(q, p, n) == 0) return false;
        releaseText(c, row);
    }
    const std::size_t slot = lengthSize(n) + n;
    if (c.bytes.size() + slot > kMaxTextBytes) {
        compact(c);
        if (c.bytes.size() + slot > kMaxTextBytes) throw std::length_error("result set column over 4 GB");
    }
    const std::size_t end = c.bytes.size();
    c.bytes.resize(end + slot);
    std::memcpy(putLength(c.bytes.data() + end, n), p, n);
    c.at[size_t(row)] = std::uint32_t(end);
    if (c.dead > 4096 && c.dead * 2 > c.bytes.size()) compact(c);
    return true;
}

void ResultSet::setNulls(int col, std::span<const int> rows)
{
    if (rows.empty()) return;
    eachCellQuietly([&] {
        for (int r : rows) setNull(r, col);
    });
}

std::vector<std::int64_t> ResultSet::numbers(int col, std::span<const int> rows, std::vector<std::uint8_t>* nulls) const
{
    std::vector<std::int64_t> out(rows.size(), 0);
    if (nulls) nulls->assign(rows.size(), 0);
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    const bool text = usesText(d.type);
    const std::int64_t unit = d.type == ColumnType::Numeric ? 1 : Decimal::kOne;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = size_t(rows[i]);
        if (text ? startOf(c, r) == kNullText : nullFlag(c, r)) {
            if (nulls) (*nulls)[i] = 1;
            continue;
        }
        if (storesNumbers(d.type)) out[i] = numberOf(c, d.type, r) * unit;
        else out[i] = number(rows[i], col).raw();
    }
    return out;
}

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
        out[i] = text ? cellText(c, int(r)) : this->text(int(r), col);
    }
    return out;
}

ResultSet::TextRun ResultSet::textRun(int col, std::span<const int> rows) const
{
    TextRun out;
    out.nulls.assign(rows.size(), 0);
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
            at = std::size_t(decode(p, n, out.chars.data() + at) - out.chars.data());
        } else {
            const QString t = text(int(r), col);
            if (t.isEmpty()) continue;
            out.chars.resize(at + size_t(t.size()));
            std::memcpy(out.chars.data() + at, t.constData(), size_t(t.size()) * sizeof(char16_t));
            at = out.chars.size();
        }
    }
    out.chars.resize(at);
    out.starts[rows.size()] = out.chars.size();
    return out;
}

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
        QDateTime dt = intToDt(numberOf(c, d.type, size_t(row)));
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    }
    case ColumnType::Logical: return numberOf(c, d.type, size_t(row)) ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ColumnType::Blob: return QString::fromUtf8(blobOf(c, size_t(row)));
    }
    return {};
}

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
    if (d.type == ColumnType::DateTime) return intToDt(numberOf(c, d.type, size_t(row))).date();
    if (usesText(d.type)) return parseDate(cellText(c, row));
    return {};
}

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
    if (usesText(defs_[col].type)) return !cellText(c, row).trimmed().isEmpty();
    return numberOf(c, defs_[col].type, size_t(row)) != 0;
}

QVariant ResultSet::field(QStringView name) const
{
    int col = columnIndex(name);
    if (col < 0 || current_ < 0 || current_ >= rows_) return {};
    return value(current_, col);
}

void ResultSet::setField(QStringView name, const QVariant& v)
{
    int col = columnIndex(name);
    if (col < 0 || current_ < 0 || current_ >= rows_) return;
    setValue(current_, col, v);
}

void ResultSet::invalidate()
{
    viewDirty_ = true;
    if (listener_) listener_();
}

// The collation rank of each row's text: rows with equal ranks hold texts the collation
// takes as equal. Texts are grouped by their bytes first, so a value shared by many rows
// (a class, a city) gets its collation key once.
const std::vector<std::uint32_t>& ResultSet::textKeys(int col) const
{
    Cache& k = cache_[size_t(col)];
    if (k.keysBuilt) return k.keys;
    const Column& c = data_[size_t(col)];
    auto bytesOf = [&](int row) {
        std::size_t n = 0;
        const char* p = getLength(c.bytes.data() + startOf(c, size_t(row)), n);
        return std::string_view(p, n);
    };
    std::vector<int> rows;
    for (int r = 0; r < rows_; ++r)
        if (startOf(c, size_t(r)) < kNullText) rows.push_back(r);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) { return bytesOf(a) < bytesOf(b); });
    struct Group {
        std::size_t first, last;  // range in rows
        std::optional<QCollatorSortKey> key;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && bytesOf(rows[j]) == bytesOf(rows[i])) ++j;
        groups.push_back({i, j, turkishCollator().sortKey(cellText(c, rows[i]))});
        i = j;
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key->compare(*b.key) < 0; });
    std::vector<std::uint32_t> keys(static_cast<size_t>(rows_), 0);
    for (int r = 0; r < rows_; ++r)
        if (startOf(c, size_t(r)) != kNullText) keys[size_t(r)] = 1;  // the empty text comes before every other
    std::uint32_t rank = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g == 0 || groups[g].key->compare(*groups[g - 1].key) != 0) ++rank;
        for (std::size_t i = groups[g].first; i < groups[g].last; ++i) keys[size_t(rows[i])] = rank;
    }
    k.keys = std::move(keys);
    k.keysBuilt = true;
    return k.keys;
}

// Nulls first; texts by collation key, numbers and dates by value; blobs are all equal.
int ResultSet::compareKeys(int col, int a, int b) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (usesText(d.type)) {
        const auto& k = textKeys(col);
        return k[size_t(a)] < k[size_t(b)] ? -1 : (k[size_t(a)] > k[size_t(b)] ? 1 : 0);
    }
    const bool na = nullFlag(c, size_t(a)), nb = nullFlag(c, size_t(b));
    if (na || nb) return int(nb) - int(na);
    if (d.type == ColumnType::Blob) return 0;
    const std::int64_t x = numberOf(c, d.type, size_t(a)), y = numberOf(c, d.type, size_t(b));
    return x < y ? -1 : (x > y ? 1 : 0);
}

const std::vector<int>& ResultSet::sortedRows(const QString& name, const Order& o) const
{
    if (auto it = sorted_.find(name); it != sorted_.end()) return it->second.rows;
    Sorted s;
    for (const QString& n : o.columns)
        if (int c = columnIndex(n); c >= 0) {
            s.cols.push_back(c);
            if (usesText(defs_[c].type)) textKeys(c);
        }
    s.rows.resize(size_t(rows_));
    for (int r = 0; r < rows_; ++r) s.rows[size_t(r)] = r;
    // Rows of equal keys stay in physical order, in both directions.
    std::sort(s.rows.begin(), s.rows.end(), [&](int a, int b) {
        for (int col : s.cols) {
            const int r = compareKeys(col, a, b);
            if (r != 0) return o.descending ? r > 0 : r < 0;
        }
        return a < b;
    });
    return sorted_.emplace(name, std::move(s)).first->second.rows;
}

void ResultSet::rebuildView() const
{
    view_.clear();
    view_.reserve(size_t(rows_));
    const std::vector<int>* order = nullptr;
    if (!order_.isEmpty())
        if (auto it = orders_.find(order_); it != orders_.end()) order = &sortedRows(order_, it->second);
    if (filter_ && pass_.size() != size_t(rows_)) pass_.assign(size_t(rows_), 2);
    auto take = [&](int r) {
        if (removed_[size_t(r)]) return;
        if (filter_) {
            std::uint8_t& p = pass_[size_t(r)];
            if (p == 2) p = filter_(*this, r) ? 1 : 0;
            if (!p) return;
        }
        view_.push_back(r);
    };
    if (order) for (int r : *order) take(r);
    else for (int r = 0; r < rows_; ++r) take(r);
    viewDirty_ = false;
    posDirty_ = true;
}

const std::vector<int>& ResultSet::view() const
{
    if (viewDirty_) rebuildView();
    return view_;
}

const std::vector<int>& ResultSet::positions() const
{
    const auto& v = view();
    if (posDirty_) {
        pos_.assign(size_t(rows_), -1);
        for (size_t i = 0; i < v.size(); ++i) pos_[size_t(v[i])] = int(i);
        posDirty_ = false;
    }
    return pos_;
}

int ResultSet::count() const { return int(view().size()); }
int ResultSet::rowAt(int position) const { return view()[size_t(position)]; }

int ResultSet::positionOf(int row) const
{
    if (row < 0 || row >= rows_) return -1;
    return positions()[size_t(row)];
}

bool ResultSet::goFirst()
{
    pack();
    if (view().empty()) return false;
    current_ = view_.front();
    walkPos_ = 0;
    return true;
}

bool ResultSet::viewLess(int a, int b) const
{
    if (!orderColIndex_.empty()) {
        auto it = orders_.find(order_);
        const bool descending = it != orders_.end() && it->second.descending;
        for (int col : orderColIndex_) {
            const int r = compareKeys(col, a, b);
            if (r != 0) return descending ? r > 0 : r < 0;
        }
    }
    return a < b;  // the view keeps rows of equal keys in physical order
}

bool ResultSet::goNext()
{
    const auto& v = view();
    if (current_ < 0 || current_ >= rows_) return false;
    size_t next;
    if (walkPos_ >= 0 && size_t(walkPos_) < v.size() && v[size_t(walkPos_)] == current_) {
        next = size_t(walkPos_) + 1;
    } else if (int p = positionOf(current_); p >= 0) {
        next = size_t(p) + 1;
    } else {
        // The current row has just left the view (removed, or filtered out by a change):
        // the walk goes on with the row that follows it in the current order.
        next = size_t(std::upper_bound(v.begin(), v.end(), current_,
                                       [this](int cur, int row) { return viewLess(cur, row); }) -
                      v.begin());
    }
    if (next >= v.size()) return false;
    current_ = v[next];
    walkPos_ = int(next);
    return true;
}

bool ResultSet::goPosition(int position)
{
    if (position < 0 || position >= count()) return false;
    current_ = view_[size_t(position)];
    walkPos_ = position;
    return true;
}

void ResultSet::setFilter(RowPredicate filter)
{
    filter_ = std::move(filter);
    std::vector<std::uint8_t>().swap(pass_);
    invalidate();
}

void ResultSet::clearFilter()
{
    filter_ = nullptr;
    std::vector<std::uint8_t>().swap(pass_);
    invalidate();
}

void ResultSet::defineOrder(const QString& name, const QStringList& columns, bool descending)
{
    orders_[name] = Order{columns, descending};
    sorted_.erase(name);
    if (name == order_) orderChanged();
}

bool ResultSet::setOrder(const QString& name)
{
    if (!name.isEmpty() && orders_.find(name) == orders_.end()) return false;
    order_ = name;
    orderChanged();
    return true;
}

const ResultSet::Folded& ResultSet::foldedColumn(int col, bool byText) const
{
    Cache& k = cache_[size_t(col)];
    if (!k.folded) {
        auto f = std::make_unique<Folded>();
        const Column& c = data_[size_t(col)];
        const bool isText = usesText(defs_[col].type);
        if (isText) f->bytes.reserve(c.bytes.size() - c.dead);
        f->at.resize(size_t(rows_) + 1);
        for (int r = 0; r < rows_; ++r) {
            f->at[size_t(r)] = std::uint32_t(f->bytes.size());
            if (isText) {
                const std::uint32_t s = startOf(c, size_t(r));
                if (s >= kNullText) continue;
                std::size_t n = 0;
                const char* p = getLength(c.bytes.data() + s, n);
                foldBytes(p, n, f->bytes);
            } else if (!nullAt(c, col, r)) {
                const QByteArray t = encoded(text(r, col));
                foldBytes(t.constData(), size_t(t.size()), f->bytes);
            }
        }
        f->at[size_t(rows_)] = std::uint32_t(f->bytes.size());
        f->bytes.pack();
        k.folded = std::move(f);
    }
    Folded& f = *k.folded;
    if (byText && f.byText.size() != size_t(rows_)) {
        auto textOf = [&](int r) {
            return std::string_view(f.bytes.data() + f.at[size_t(r)], f.at[size_t(r) + 1] - f.at[size_t(r)]);
        };
        // The first eight bytes packed into one number sort most rows without touching texts.
        std::vector<std::pair<std::uint64_t, int>> keyed(static_cast<size_t>(rows_));
        for (int r = 0; r < rows_; ++r) {
            const std::string_view t = textOf(r);
            std::uint64_t head = 0;
            for (std::size_t i = 0; i < 8; ++i) head = (head << 8) | (i < t.size() ? std::uint8_t(t[i]) : 0);
            keyed[size_t(r)] = {head, r};
        }
        std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            const int r = textOf(a.second).compare(textOf(b.second));
            return r != 0 ? r < 0 : a.second < b.second;
        });
        f.byText.resize(size_t(rows_));
        for (size_t i = 0; i < keyed.size(); ++i) f.byText[i] = keyed[i].second;
    }
    return f;
}

QString ResultSet::folded(int row, int col) const
{
    const Folded& f = foldedColumn(col, false);
    return decoded(f.bytes.data() + f.at[size_t(row)], f.at[size_t(row) + 1] - f.at[size_t(row)]);
}

void ResultSet::prepareSeek() const
{
    if (orderColIndex_.empty()) return;
    view();
    positions();
    foldedColumn(orderColIndex_.front(), true);
}

void ResultSet::prepareFolded(int col) const { foldedColumn(col, false); }

// The folded copy keeps texts in the cells' encoding, where one character never starts
// inside another: a byte match of the whole needle is a match of its characters.
std::vector<int> ResultSet::rowsContaining(int col, QStringView capitals) const
{
    std::vector<int> out;
    if (capitals.isEmpty()) {
        out.resize(size_t(rows_));
        for (int r = 0; r < rows_; ++r) out[size_t(r)] = r;
        return out;
    }
    const Folded& f = foldedColumn(col, false);
    const QByteArray needle = encoded(capitals);
    const char* all = f.bytes.data();
    const std::size_t size = f.bytes.size();
    std::size_t from = 0;
    while (from < size) {
        const void* hit = memmem(all + from, size - from, needle.constData(), size_t(needle.size()));
        if (!hit) break;
        const auto p = std::size_t(static_cast<const char*>(hit) - all);
        const auto row = int(std::upper_bound(f.at.begin(), f.at.end(), std::uint32_t(p)) - f.at.begin()) - 1;
        const std::size_t end = f.at[size_t(row) + 1];
        if (p + size_t(needle.size()) <= end) {  // inside one row, not across two
            out.push_back(row);
            from = end;
        } else {
            from = p + 1;
        }
    }
    return out;
}

// The first row of the view, in the current order, whose first key column starts with the
// prefix. The rows sorted by folded text hold every match in one run, so a miss ends with the
// binary search and a hit only visits the rows that match.
bool ResultSet::seek(QStringView prefix)
{
    int keyCol = -1;
    if (!order_.isEmpty()) {
        auto it = orders_.find(order_);
        if (it != orders_.end() && !it->second.columns.isEmpty()) keyCol = columnIndex(it->second.columns.front());
    }
    if (keyCol < 0) return false;
    const QByteArray wantBytes = encoded(trUpper(prefix));
    const std::string_view want(wantBytes.constData(), size_t(wantBytes.size()));
    const auto& v = view();
    if (want.empty()) {
        if (v.empty()) return false;
        current_ = v.front();
        return true;
    }
    const Folded& f = foldedColumn(keyCol, true);
    auto textOf = [&](int r) {
        return std::string_view(f.bytes.data() + f.at[size_t(r)], f.at[size_t(r) + 1] - f.at[size_t(r)]);
    };
    auto it = std::lower_bound(f.byText.begin(), f.byText.end(), want,
                               [&](int row, std::string_view w) { return textOf(row) < w; });
    const auto& pos = positions();
    int best = -1;
    for (; it != f.byText.end() && textOf(*it).substr(0, want.size()) == want; ++it) {
        const int p = pos[size_t(*it)];
        if (p >= 0 && (best < 0 || p < best)) best = p;
    }
    if (best < 0) return false;
    current_ = v[size_t(best)];
    return true;
}

std::size_t ResultSet::memoryUsed() const
{
    std::size_t total = sizeof(*this);
    for (const Column& c : data_) {
        total += sizeof(Column) + capacityBytes(c.bytes) + capacityBytes(c.at) + capacityBytes(c.n) +
                 capacityBytes(c.b) + capacityBytes(c.null);
        for (const QByteArray& b : c.b) total += size_t(b.capacity());
    }
    total += capacityBytes(removed_) + capacityBytes(view_) + capacityBytes(pos_) + capacityBytes(pass_) +
             capacityBytes(cache_) + capacityBytes(orderCols_) + capacityBytes(orderColIndex_);
    for (const Cache& k : cache_) {
        total += capacityBytes(k.keys);
        if (k.folded)
            total += sizeof(Folded) + capacityBytes(k.folded->bytes) + capacityBytes(k.folded->at) +
                     capacityBytes(k.folded->byText);
    }
    for (const auto& [name, s] : sorted_) total += capacityBytes(s.rows) + capacityBytes(s.cols);
    return total;
}

CursorRegistry& CursorRegistry::instance()
{
    static CursorRegistry r;
    return r;
}

ResultSet& CursorRegistry::cursor(const QString& name)
{
    Entry& e = sets_[name.toLower()];
    if (!e.set) e.set = std::make_unique<ResultSet>();
    e.open = true;
    return *e.set;
}

bool CursorRegistry::exists(const QString& name) const
{
    auto it = sets_.find(name.toLower());
    return it != sets_.end() && it->second.open;
}

void CursorRegistry::close(const QString& name)
{
    auto it = sets_.find(name.toLower());
    if (it == sets_.end() || !it->second.open) return;
    it->second.set->setColumns({});
    it->second.open = false;
}

void CursorRegistry::closeAll()
{
    for (auto& [k, e] : sets_)
        if (e.open) {
            e.set->setColumns({});
            e.open = false;
        }
}

QStringList CursorRegistry::names() const
{
    QStringList out;
    for (const auto& [k, e] : sets_)
        if (e.open) out << k;
    return out;
}

}  // namespace platform
