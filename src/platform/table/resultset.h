#pragma once
// A local result set: rows of typed columns kept column by column.
// Removed rows stay in storage but no walk, count or print sees them. Orders and the
// filter are index vectors over the rows; nothing copies rows to sort or filter them.

#include "platform/table/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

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
    bool isNull(int row, int col) const { return nulls(col)[row] != 0; }
    void setNull(int row, int col);
    QString text(int row, int col) const;          // texts and memos; others formatted
    Decimal number(int row, int col) const;        // numeric, integer, logical
    QDate date(int row, int col) const;            // invalid = empty date
    QDateTime dateTime(int row, int col) const;    // invalid = empty
    bool logical(int row, int col) const;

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

    // Called on every change of structure, rows or values, for grid models.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    struct Column {
        std::vector<QString> s;
        std::vector<std::int64_t> n;
        std::vector<QByteArray> b;
        std::vector<std::uint8_t> null;
    };
    struct Order {
        QStringList columns;
        bool descending = false;
    };
    const std::vector<std::uint8_t>& nulls(int col) const { return data_[col].null; }
    void invalidate();
    void valueChanged(int col);
    void orderChanged();
    bool viewLess(int a, int b) const;
    void rebuildView() const;
    int compareRows(const Order& o, const std::vector<int>& cols, int a, int b) const;

    QList<ColumnDef> defs_;
    std::vector<Column> data_;
    std::vector<std::uint8_t> removed_;
    int rows_ = 0;
    int current_ = -1;
    RowPredicate filter_;
    std::map<QString, Order> orders_;
    QString order_;
    std::vector<std::uint8_t> orderCols_;  // 1 for the columns of the current order
    int walkPos_ = -1;                     // view position of the row the walk last made current
    mutable std::vector<int> view_;
    mutable bool viewDirty_ = true;
    std::function<void()> listener_;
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
