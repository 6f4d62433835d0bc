#include "platform/table/resultset.h"

#include "platform/text/turkish.h"

#include <algorithm>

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

}  // namespace

ResultSet::ResultSet(const QList<ColumnDef>& columns) { setColumns(columns); }

ResultSet::ResultSet(const ResultSet& o)
    : defs_(o.defs_), data_(o.data_), removed_(o.removed_), rows_(o.rows_), current_(o.current_),
      filter_(o.filter_), orders_(o.orders_), order_(o.order_), orderCols_(o.orderCols_)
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
        listener_ = std::move(listener);
        invalidate();
    }
    return *this;
}

ResultSet::~ResultSet() = default;

void ResultSet::setColumns(const QList<ColumnDef>& columns)
{
    defs_ = columns;
    data_.assign(size_t(columns.size()), Column{});
    removed_.clear();
    rows_ = 0;
    current_ = -1;
    filter_ = nullptr;
    orders_.clear();
    order_.clear();
    orderChanged();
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
    for (int c = 0; c < columnCount(); ++c) {
        Column& col = data_[size_t(c)];
        col.null.reserve(size_t(rows));
        if (usesText(defs_[c].type)) col.s.reserve(size_t(rows));
        else if (defs_[c].type == ColumnType::Blob) col.b.reserve(size_t(rows));
        else col.n.reserve(size_t(rows));
    }
}

int ResultSet::appendRow()
{
    for (int c = 0; c < columnCount(); ++c) {
        Column& col = data_[size_t(c)];
        col.null.push_back(0);
        switch (defs_[c].type) {
        case ColumnType::Text: case ColumnType::Memo: col.s.emplace_back(); break;
        case ColumnType::Blob: col.b.emplace_back(); break;
        case ColumnType::Date: case ColumnType::DateTime: col.n.push_back(kEmptyDate); break;
        default: col.n.push_back(0); break;
        }
    }
    removed_.push_back(0);
    current_ = rows_++;
    invalidate();
    return current_;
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
    for (Column& c : data_) { c.s.clear(); c.n.clear(); c.b.clear(); c.null.clear(); }
    removed_.clear();
    rows_ = 0;
    current_ = -1;
    invalidate();
}

QVariant ResultSet::value(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    bool null = c.null[size_t(row)] != 0;
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(c.s[size_t(row)]);
    case ColumnType::Blob:
        return null ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(c.b[size_t(row)]);
    case ColumnType::Numeric:
        return null ? QVariant(QMetaType::fromType<Decimal>())
                    : QVariant::fromValue(Decimal::fromRaw(c.n[size_t(row)]));
    case ColumnType::Integer:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(c.n[size_t(row)]));
    case ColumnType::Date:
        return null ? QVariant(QMetaType::fromType<QDate>()) : QVariant(intToDate(c.n[size_t(row)]));
    case ColumnType::DateTime:
        return null ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(intToDt(c.n[size_t(row)]));
    case ColumnType::Logical:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(c.n[size_t(row)] != 0);
    }
    return {};
}

void ResultSet::setNull(int row, int col)
{
    data_[size_t(col)].null[size_t(row)] = 1;
    valueChanged(col);
}

// A value decides the view only through the filter or the columns of the current order; a
// change elsewhere leaves the view as it is, so walks that write each row stay linear.
void ResultSet::valueChanged(int col)
{
    if (filter_ || (size_t(col) < orderCols_.size() && orderCols_[size_t(col)])) viewDirty_ = true;
    if (listener_) listener_();
}

void ResultSet::orderChanged()
{
    orderCols_.assign(size_t(defs_.size()), 0);
    if (auto it = orders_.find(order_); !order_.isEmpty() && it != orders_.end())
        for (const QString& n : it->second.columns)
            if (int c = columnIndex(n); c >= 0) orderCols_[size_t(c)] = 1;
    invalidate();
}

void ResultSet::setValue(int row, int col, const QVariant& v)
{
    const ColumnDef& d = defs_[col];
    Column& c = data_[size_t(col)];
    if (!v.isValid() || v.isNull()) { setNull(row, col); return; }
    c.null[size_t(row)] = 0;
    const bool isDec = v.metaType() == QMetaType::fromType<Decimal>();
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo:
        if (isDec) c.s[size_t(row)] = v.value<Decimal>().toString();
        else if (v.metaType().id() == QMetaType::QDate) {
            QDate dd = v.toDate();
            c.s[size_t(row)] = dd.isValid() ? dd.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        } else c.s[size_t(row)] = v.toString();
        break;
    case ColumnType::Blob:
        c.b[size_t(row)] = v.toByteArray();
        break;
    case ColumnType::Numeric: {
        Decimal x = Decimal::fromVariant(v);
        c.n[size_t(row)] = (d.scale >= 0 && d.scale < Decimal::kScale ? x.rounded(d.scale) : x).raw();
        break;
    }
    case ColumnType::Integer:
        c.n[size_t(row)] = isDec ? v.value<Decimal>().rounded(0).wholePart()
                                 : Decimal::fromVariant(v).rounded(0).wholePart();
        break;
    case ColumnType::Date: {
        QDate dd;
        if (v.metaType().id() == QMetaType::QDate) dd = v.toDate();
        else if (v.metaType().id() == QMetaType::QDateTime) dd = v.toDateTime().date();
        else dd = parseDate(v.toString());
        c.n[size_t(row)] = dateToInt(dd);
        break;
    }
    case ColumnType::DateTime: {
        QDateTime dt;
        if (v.metaType().id() == QMetaType::QDateTime) dt = v.toDateTime();
        else if (v.metaType().id() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else dt = parseDateTime(v.toString());
        c.n[size_t(row)] = dtToInt(dt);
        break;
    }
    case ColumnType::Logical:
        if (isDec) {
            c.n[size_t(row)] = v.value<Decimal>().isZero() ? 0 : 1;  // QVariant cannot make a bool of it
        } else if (v.metaType().id() == QMetaType::QString) {
            QString t = v.toString().trimmed().toLower();
            c.n[size_t(row)] = (t == u"1" || t == u"true" || t == u".t." || t == u"t") ? 1 : 0;
        } else c.n[size_t(row)] = v.toBool() ? 1 : 0;
        break;
    }
    valueChanged(col);
}

QString ResultSet::text(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (c.null[size_t(row)]) return {};
    switch (d.type) {
    case ColumnType::Text: case ColumnType::Memo: return c.s[size_t(row)];
    case ColumnType::Numeric: return Decimal::fromRaw(c.n[size_t(row)]).toString(d.scale);
    case ColumnType::Integer: return QString::number(c.n[size_t(row)]);
    case ColumnType::Date: {
        QDate dd = intToDate(c.n[size_t(row)]);
        return dd.isValid() ? dd.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case ColumnType::DateTime: {
        QDateTime dt = intToDt(c.n[size_t(row)]);
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    }
    case ColumnType::Logical: return c.n[size_t(row)] ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ColumnType::Blob: return QString::fromUtf8(c.b[size_t(row)]);
    }
    return {};
}

Decimal ResultSet::number(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (c.null[size_t(row)]) return {};
    switch (d.type) {
    case ColumnType::Numeric: return Decimal::fromRaw(c.n[size_t(row)]);
    case ColumnType::Integer: case ColumnType::Logical: return Decimal::fromInt(c.n[size_t(row)]);
    case ColumnType::Text: case ColumnType::Memo: return Decimal::parse(c.s[size_t(row)]).value_or(Decimal{});
    default: return {};
    }
}

QDate ResultSet::date(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (c.null[size_t(row)]) return {};
    if (d.type == ColumnType::Date) return intToDate(c.n[size_t(row)]);
    if (d.type == ColumnType::DateTime) return intToDt(c.n[size_t(row)]).date();
    if (usesText(d.type)) return parseDate(c.s[size_t(row)]);
    return {};
}

QDateTime ResultSet::dateTime(int row, int col) const
{
    const ColumnDef& d = defs_[col];
    const Column& c = data_[size_t(col)];
    if (c.null[size_t(row)]) return {};
    if (d.type == ColumnType::DateTime) return intToDt(c.n[size_t(row)]);
    if (d.type == ColumnType::Date) {
        QDate dd = intToDate(c.n[size_t(row)]);
        return dd.isValid() ? QDateTime(dd, QTime(0, 0)) : QDateTime();
    }
    if (usesText(d.type)) return parseDateTime(c.s[size_t(row)]);
    return {};
}

bool ResultSet::logical(int row, int col) const
{
    const Column& c = data_[size_t(col)];
    if (c.null[size_t(row)]) return false;
    if (usesText(defs_[col].type)) return !c.s[size_t(row)].trimmed().isEmpty();
    return c.n.empty() ? false : c.n[size_t(row)] != 0;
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

int ResultSet::compareRows(const Order& o, const std::vector<int>& cols, int a, int b) const
{
    for (int col : cols) {
        if (col < 0) continue;
        const ColumnDef& d = defs_[col];
        const Column& c = data_[size_t(col)];
        bool na = c.null[size_t(a)], nb = c.null[size_t(b)];
        int r = 0;
        if (na || nb) r = int(nb) - int(na);  // nulls first
        else if (usesText(d.type)) r = trCompare(c.s[size_t(a)], c.s[size_t(b)]);
        else if (d.type == ColumnType::Blob) r = 0;
        else r = c.n[size_t(a)] < c.n[size_t(b)] ? -1 : (c.n[size_t(a)] > c.n[size_t(b)] ? 1 : 0);
        if (na && nb) r = 0;
        if (r != 0) return o.descending ? -r : r;
    }
    return 0;
}

void ResultSet::rebuildView() const
{
    view_.clear();
    view_.reserve(size_t(rows_));
    for (int r = 0; r < rows_; ++r) {
        if (removed_[size_t(r)]) continue;
        if (filter_ && !filter_(*this, r)) continue;
        view_.push_back(r);
    }
    if (!order_.isEmpty()) {
        auto it = orders_.find(order_);
        if (it != orders_.end()) {
            std::vector<int> cols;
            for (const QString& n : it->second.columns) cols.push_back(columnIndex(n));
            const Order& o = it->second;
            std::stable_sort(view_.begin(), view_.end(),
                             [&](int a, int b) { return compareRows(o, cols, a, b) < 0; });
        }
    }
    viewDirty_ = false;
}

const std::vector<int>& ResultSet::view() const
{
    if (viewDirty_) rebuildView();
    return view_;
}

int ResultSet::count() const { return int(view().size()); }
int ResultSet::rowAt(int position) const { return view()[size_t(position)]; }

int ResultSet::positionOf(int row) const
{
    const auto& v = view();
    auto it = std::find(v.begin(), v.end(), row);
    return it == v.end() ? -1 : int(it - v.begin());
}

bool ResultSet::goFirst()
{
    if (view().empty()) return false;
    current_ = view_.front();
    walkPos_ = 0;
    return true;
}

bool ResultSet::viewLess(int a, int b) const
{
    if (!order_.isEmpty()) {
        auto it = orders_.find(order_);
        if (it != orders_.end()) {
            std::vector<int> cols;
            for (const QString& n : it->second.columns) cols.push_back(columnIndex(n));
            const int r = compareRows(it->second, cols, a, b);
            if (r != 0) return r < 0;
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
    invalidate();
}

void ResultSet::clearFilter()
{
    filter_ = nullptr;
    invalidate();
}

void ResultSet::defineOrder(const QString& name, const QStringList& columns, bool descending)
{
    orders_[name] = Order{columns, descending};
    if (name == order_) orderChanged();
}

bool ResultSet::setOrder(const QString& name)
{
    if (!name.isEmpty() && orders_.find(name) == orders_.end()) return false;
    order_ = name;
    orderChanged();
    return true;
}

bool ResultSet::seek(QStringView prefix)
{
    int keyCol = -1;
    if (!order_.isEmpty()) {
        auto it = orders_.find(order_);
        if (it != orders_.end() && !it->second.columns.isEmpty()) keyCol = columnIndex(it->second.columns.front());
    }
    if (keyCol < 0) return false;
    const QString want = trUpper(prefix);
    const auto& v = view();
    // Numbers and dates are ordered by value, not by their text: only a text key can be
    // searched by halving.
    if (!usesText(defs_[keyCol].type)) {
        for (int row : v)
            if (trUpper(text(row, keyCol)).startsWith(want)) { current_ = row; return true; }
        return false;
    }
    // Keys are ordered under the collation, so the first match is found by scanning from the
    // first row not less than the prefix; texts that collate oddly fall back to a full scan.
    auto matches = [&](int row) { return trUpper(text(row, keyCol)).startsWith(want); };
    auto lo = std::lower_bound(v.begin(), v.end(), want, [&](int row, const QString& w) {
        return trCompare(trUpper(text(row, keyCol)).left(w.size()), w) < 0;
    });
    if (lo != v.end() && matches(*lo)) { current_ = *lo; return true; }
    for (int row : v)
        if (matches(row)) { current_ = row; return true; }
    return false;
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
