#pragma once
// A local result set: rows of typed columns kept column by column.
// Removed rows stay in storage but no walk, count or print sees them. Orders and the
// filter are index vectors over the rows; nothing copies rows to sort or filter them.
//
// Texts and memos of a column live in one byte buffer (UTF-8, each UTF-16 unit on its own so
// that any QString comes back as it was written) with a 32-bit start a row; a cell becomes a
// QString only when it is read. An order keeps a collation key a row for each of its text
// columns (built once, dropped when the column is written) and the row order it produced, so
// switching back to an order already used costs one pass over the rows. Type-ahead and the
// containment search read a folded copy of the column (Turkish capitals) kept until a write.

#include "platform/table/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

namespace detail {
// A growable array of plain values in one malloc block: growing and packing go through
// realloc, which moves large blocks by remapping pages instead of copying them.
template <class T>
class Block {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Block() = default;
    Block(const Block& o) { *this = o; }
    Block(Block&& o) noexcept : p_(o.p_), n_(o.n_), cap_(o.cap_) { o.p_ = nullptr; o.n_ = o.cap_ = 0; }
    Block& operator=(const Block& o)
    {
        if (this != &o) {
            n_ = 0;
            setCapacity(o.n_);
            if (o.n_) std::memcpy(p_, o.p_, o.n_ * sizeof(T));
            n_ = o.n_;
        }
        return *this;
    }
    Block& operator=(Block&& o) noexcept
    {
        std::swap(p_, o.p_);
        std::swap(n_, o.n_);
        std::swap(cap_, o.cap_);
        return *this;
    }
    ~Block() { std::free(p_); }

    std::size_t size() const { return n_; }
    std::size_t capacity() const { return cap_; }
    bool empty() const { return n_ == 0; }
    T* data() { return p_; }
    const T* data() const { return p_; }
    T* begin() { return p_; }
    T* end() { return p_ + n_; }
    const T* begin() const { return p_; }
    const T* end() const { return p_ + n_; }
    T& operator[](std::size_t i) { return p_[i]; }
    const T& operator[](std::size_t i) const { return p_[i]; }
    void push_back(T x)
    {
        if (n_ == cap_) grow(n_ + 1);
        p_[n_++] = x;
    }
    // New elements are left as they are: the caller writes them.
    void resize(std::size_t n)
    {
        if (n > cap_) grow(n);
        n_ = n;
    }
    void assign(std::size_t n, T x)
    {
        resize(n);
        std::fill(p_, p_ + n, x);
    }
    void reserve(std::size_t n)
    {
        if (n > cap_) setCapacity(n);
    }
    void clear() { n_ = 0; }
    void pack()
    {
        if (cap_ > n_) setCapacity(n_);
    }

private:
    void grow(std::size_t need) { setCapacity(std::max(need, cap_ + cap_ / 2 + 16)); }
    void setCapacity(std::size_t c)
    {
        if (c == 0) {
            std::free(p_);
            p_ = nullptr;
        } else {
            void* q = std::realloc(p_, c * sizeof(T));
            if (!q) throw std::bad_alloc();
            p_ = static_cast<T*>(q);
        }
        cap_ = c;
    }
    T* p_ = nullptr;
    std::size_t n_ = 0, cap_ = 0;
};
// A number no other state of any set has had: a new one at every change of a set, a copy
// takes a new one, and a set moved from takes a new one as it is left.
class ChangeStamp {
public:
    ChangeStamp() : v_(next()) {}
    ChangeStamp(const ChangeStamp&) : v_(next()) {}
    ChangeStamp(ChangeStamp&& o) noexcept : v_(o.v_) { o.v_ = next(); }
    ChangeStamp& operator=(const ChangeStamp&) { v_ = next(); return *this; }
    ChangeStamp& operator=(ChangeStamp&& o) noexcept { v_ = o.v_; o.v_ = next(); return *this; }
    void renew() { v_ = next(); }
    std::uint64_t value() const { return v_; }

private:
    static std::uint64_t next();
    std::uint64_t v_;
};
}  // namespace detail

enum class ColumnType { Text, Memo, Numeric, Integer, Date, DateTime, Logical, Blob };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;      // text width; 0 = unlimited
    int precision = 0;  // numeric digits
    int scale = 0;      // numeric decimals

    static ColumnDef text(const QString& n, int width) { return {n, ColumnType::Text, width, 0, 0}; }
    static ColumnDef memo(const QString& n) { return {n, ColumnType::Memo, 0, 0, 0}; }
    static ColumnDef numeric(const QString& n, int p, int s = 0) { return {n, ColumnType::Numeric, 0, p, s}; }
    static ColumnDef integer(const QString& n) { return {n, ColumnType::Integer, 0, 10, 0}; }
    static ColumnDef date(const QString& n) { return {n, ColumnType::Date, 0, 0, 0}; }
    static ColumnDef dateTime(const QString& n) { return {n, ColumnType::DateTime, 0, 0, 0}; }
    static ColumnDef logical(const QString& n) { return {n, ColumnType::Logical, 0, 0, 0}; }
    static ColumnDef blob(const QString& n) { return {n, ColumnType::Blob, 0, 0, 0}; }
    bool isNumeric() const { return type == ColumnType::Numeric || type == ColumnType::Integer; }
    bool operator==(const ColumnDef&) const = default;
};

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(const QList<ColumnDef>& columns);
    ResultSet(const ResultSet&);
    ResultSet& operator=(const ResultSet&);
    ResultSet(ResultSet&&) noexcept = default;
    ResultSet& operator=(ResultSet&&) noexcept = default;
    ~ResultSet();

    // Structure. Setting the columns drops every row, order and filter.
    void setColumns(const QList<ColumnDef>& columns);
    const QList<ColumnDef>& columns() const { return defs_; }
    int columnCount() const { return int(defs_.size()); }
    // Column by name, letter case ignored; -1 when there is none.
    int columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }
    const ColumnDef& column(int col) const { return defs_[col]; }

    // Physical rows, removed ones included.
    int rowCount() const { return rows_; }
    void reserve(int rows);
    // Appends a blank row (empty values, not null) and makes it current; returns its number.
    int appendRow();
    // Appends `n` blank rows at once, as n appendRow calls leave them (the last one current,
    // the listener called once); returns the number of the first, or rowCount() when n <= 0.
    int appendRows(int n);
    void removeRow(int row);
    void recallRow(int row);
    bool isRemoved(int row) const { return removed_[row] != 0; }
    // Drops every row.
    void clear();

    // Cell access. A null cell reads as a null QVariant of the column's type.
    QVariant value(int row, int col) const;
    // Converts to the column's type; a null or invalid QVariant stores null. Texts are not
    // cut: a text longer than its column is kept as given (the server decides).
    void setValue(int row, int col, const QVariant& v);
    bool isNull(int row, int col) const;
    void setNull(int row, int col);
    QString text(int row, int col) const;          // texts and memos; others formatted
    Decimal number(int row, int col) const;        // numeric, integer, logical
    QDate date(int row, int col) const;            // invalid = empty date
    QDateTime dateTime(int row, int col) const;    // invalid = empty
    bool logical(int row, int col) const;
    // True when text(row, col) is `s`; with `trimmed`, when text(row, col).trimmed() is. Text
    // columns are compared on their kept bytes, without making a string of the cell.
    bool textIs(int row, int col, QStringView s, bool trimmed = false) const;

    // One column over a list of physical rows, for work that reads or writes whole columns.
    // Numbers are Decimal raw values (ten-thousandths). A write stores in each cell what
    // setValue with that value stores (a Decimal, a QString), so a written cell is no longer
    // null; cells that already hold the value are left as they are. When a cell changes, what
    // was built from the column goes as with setValue: its collation keys, the built orders
    // over it, its folded copy, and the filter's kept answer for that row.
    // Rows are written in the order given (a row given twice keeps its last value); texts are
    // not cut to the column's width. The change listener is called once, after the last cell,
    // by every call that is given rows, whether or not a cell changed (as setValue calls it for
    // every cell); a call with no rows does not call it.
    // Views from a TextRun stay valid while the run lives; the set may change meanwhile.
    void setNumbers(int col, std::span<const int> rows, std::span<const std::int64_t> raw);
    void setNumbers(int col, std::span<const int> rows, std::int64_t raw);  // one value, every row
    void setTexts(int col, std::span<const int> rows, std::span<const QString> texts);
    void setTexts(int col, std::span<const int> rows, std::span<const QStringView> texts);
    // Texts in UTF-8: what setTexts with QString::fromUtf8 of each stores. Well-formed texts of
    // the Basic Multilingual Plane go into text columns as they are, with no conversion.
    void setTextsUtf8(int col, std::span<const int> rows, std::span<const std::string_view> texts);
    // Writes into `rows` the texts of `fromRows` of column `fromCol` of `from` (one a row), each
    // cut to `maxLength` characters when that is above 0: what setTexts with those texts, as
    // text() reads them (a null cell the empty text), stores. Text columns pass their cells'
    // bytes over as they are kept.
    void copyTexts(int col, std::span<const int> rows, const ResultSet& from, int fromCol,
                   std::span<const int> fromRows, int maxLength = 0);
    // Makes the cells of `rows` null, as setNull does a cell at a time.
    void setNulls(int col, std::span<const int> rows);
    // What isNull gives, a row at a time: 1 for each null cell.
    std::vector<std::uint8_t> nulls(int col, std::span<const int> rows) const;
    // What number() and text() give, a row at a time (null: 0 and the empty text); `nulls`,
    // when given, receives 1 for each null cell.
    std::vector<std::int64_t> numbers(int col, std::span<const int> rows,
                                      std::vector<std::uint8_t>* nulls = nullptr) const;
    std::vector<QString> texts(int col, std::span<const int> rows, std::vector<std::uint8_t>* nulls = nullptr) const;
    // The same texts in one buffer, for reading many cells without making a string of each.
    struct TextRun {
        detail::Block<char16_t> chars;
        std::vector<std::size_t> starts;  // one a row, and the end
        std::vector<std::uint8_t> nulls;
        std::size_t size() const { return nulls.size(); }
        QStringView operator[](std::size_t i) const
        {
            return QStringView(chars.data() + starts[i], qsizetype(starts[i + 1] - starts[i]));
        }
    };
    TextRun textRun(int col, std::span<const int> rows) const;

    // Current row (physical number, -1 when none).
    int current() const { return current_; }
    void setCurrent(int row) { current_ = row; }
    bool hasCurrent() const { return current_ >= 0 && current_ < rows_ && !isRemoved(current_); }
    QVariant field(QStringView name) const;
    void setField(QStringView name, const QVariant& v);

    // The view: rows that are not removed and pass the filter, in the current order.
    int count() const;
    int rowAt(int position) const;
    int positionOf(int row) const;  // -1 when not in the view
    const std::vector<int>& view() const;
    bool goFirst();                 // current := first row of the view; false when empty
    bool goNext();                  // false at the end (current stays on the last row); after
                                    // the current row left the view, its follower in the order
    bool goPosition(int position);

    // The filter is asked once a row and its answer kept until that row is written, so it
    // decides by the row's own values.
    using RowPredicate = std::function<bool(const ResultSet&, int row)>;
    void setFilter(RowPredicate filter);
    void clearFilter();
    bool hasFilter() const { return bool(filter_); }

    // Named orders over columns, texts under Turkish collation. An empty name is the
    // physical order.
    void defineOrder(const QString& name, const QStringList& columns, bool descending = false);
    bool setOrder(const QString& name);
    QString order() const { return order_; }
    // Finds, in the current order, the first row whose first key column starts with
    // `prefix` (Turkish letter case ignored); makes it current. False leaves current alone.
    bool seek(QStringView prefix);

    // The cell's text in Turkish capitals, as trUpper(text(row, col)) gives it, from the
    // column's folded copy (built on first use and kept until the column is written).
    QString folded(int row, int col) const;
    // Builds what seek needs for the current order now, so that the first keystroke does not.
    void prepareSeek() const;
    // Builds the column's folded copy now, so that the first search does not.
    void prepareFolded(int col) const;
    // Physical rows, ascending, whose folded text contains `capitals` (already in capitals).
    std::vector<int> rowsContaining(int col, QStringView capitals) const;

    // Bytes held by the set: cells, removal marks, view, keys, cached orders, folded copies.
    std::size_t memoryUsed() const;

    // Changes at every change of structure, rows, values, order or filter (where the listener
    // below is called) and is never the same for two sets or two states of one: what was
    // worked out from a set may be kept while its stamp stays the same.
    std::uint64_t changeStamp() const { return stamp_.value(); }

    // Called on every change of structure, rows or values, for grid models; a bulk write
    // (setNumbers, setTexts) calls it once for all its cells.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    // A column keeps cells for its first `stored` rows; the rows after them are blank, as
    // appendRow leaves a row, and take no memory until the column is first written.
    struct Column {
        detail::Block<char> bytes;          // text and memo cells, each a length and its bytes
        detail::Block<std::uint32_t> at;    // start of each row's cell in bytes, or empty / null
        std::size_t dead = 0;               // bytes no cell refers to any more
        detail::Block<std::int64_t> n;
        std::vector<QByteArray> b;
        detail::Block<std::uint8_t> null;   // columns other than texts
        std::size_t stored = 0;
    };
    struct Order {
        QStringList columns;
        bool descending = false;
    };
    // The rows of an order already built: every physical row, removed ones included.
    struct Sorted {
        std::vector<int> cols;
        std::vector<int> rows;
    };
    struct Folded {
        detail::Block<char> bytes;         // every row's folded text as cells keep it, in row order
        detail::Block<std::uint32_t> at;   // rows + 1 starts into bytes
        std::vector<int> byText;           // rows by folded text (code-unit order), for seek
    };
    struct Cache {
        bool keysBuilt = false;
        std::vector<std::uint32_t> keys;   // collation rank a row; 0 = null, 1 = empty text
        std::unique_ptr<Folded> folded;
    };
    bool nullAt(const Column& c, int col, int row) const;
    // Reading a cell, stored or blank.
    static std::uint32_t startOf(const Column& c, std::size_t row);
    static bool nullFlag(const Column& c, std::size_t row) { return row < c.stored && c.null[row] != 0; }
    static std::int64_t numberOf(const Column& c, ColumnType t, std::size_t row);
    static const QByteArray& blobOf(const Column& c, std::size_t row);
    // The column with cells for every row, for a write.
    Column& cells(int col)
    {
        Column& c = data_[std::size_t(col)];
        return c.stored == std::size_t(rows_) ? c : storeAll(col);
    }
    Column& storeAll(int col);
    void reserveBytes(Column& c, std::size_t incoming, std::span<const int> rows) const;
    void pack();
    void invalidate();
    void valueChanged(int row, int col, bool changed);
    void columnWritten(int col, bool changed);
    template <class F>
    void eachCellQuietly(F&& write);
    template <class S>
    void writeTexts(int col, std::span<const int> rows, std::span<const S> texts);
    void orderChanged();
    void dropCaches();
    bool viewLess(int a, int b) const;
    void rebuildView() const;
    int compareKeys(int col, int a, int b) const;
    const std::vector<std::uint32_t>& textKeys(int col) const;
    const std::vector<int>& sortedRows(const QString& name, const Order& o) const;
    const Folded& foldedColumn(int col, bool byText) const;
    const std::vector<int>& positions() const;
    bool writeText(Column& c, int row, QStringView s);
    bool writeEncoded(Column& c, int row, const char* p, std::size_t n);
    void releaseText(Column& c, int row);
    static std::size_t appendSlot(Column& c, std::size_t slot);
    static void compact(Column& c);
    QString cellText(const Column& c, int row) const;

    QList<ColumnDef> defs_;
    std::vector<Column> data_;
    detail::Block<std::uint8_t> removed_;
    int rows_ = 0;
    int packedRows_ = 0;                   // rows when the storage was last packed
    int reserved_ = 0;                     // rows asked for by reserve()
    int current_ = -1;
    RowPredicate filter_;
    std::map<QString, Order> orders_;
    QString order_;
    std::vector<std::uint8_t> orderCols_;  // 1 for the columns of the current order
    std::vector<int> orderColIndex_;       // the current order's columns, in key order
    int walkPos_ = -1;                     // view position of the row the walk last made current
    mutable std::vector<int> view_;
    mutable bool viewDirty_ = true;
    mutable std::vector<int> pos_;         // view position of each physical row, -1 when out
    mutable bool posDirty_ = true;
    mutable std::vector<std::uint8_t> pass_;  // filter outcome a row: 0 out, 1 in, 2 not asked
    mutable std::vector<Cache> cache_;        // per column
    mutable std::map<QString, Sorted> sorted_;
    std::function<void()> listener_;
    detail::ChangeStamp stamp_;
};

// Empty date/time sentinels used by the text helpers.
constexpr std::int64_t kEmptyDate = INT64_MIN;

// Named local result sets, closed together when the main form regains focus.
// A closed set is emptied, not destroyed: a grid or a form that still refers to it sees an
// empty set, and opening the name again gives the same object.
class CursorRegistry {
public:
    static CursorRegistry& instance();
    ResultSet& cursor(const QString& name);   // opened empty when missing or closed
    bool exists(const QString& name) const;   // open
    void close(const QString& name);
    void closeAll();
    QStringList names() const;                // the open ones

private:
    struct Entry {
        std::unique_ptr<ResultSet> set;
        bool open = false;
    };
    std::map<QString, Entry> sets_;
};

inline ResultSet& cursor(const QString& name) { return CursorRegistry::instance().cursor(name); }

}  // namespace platform
