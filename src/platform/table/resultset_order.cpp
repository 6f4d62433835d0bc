// Orders and their keys: collation ranks of text columns, built orders, the view and its walk.
#include "platform/table/resultset.h"
#include "platform/table/resultset_cells.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <optional>

namespace platform {

using namespace cells;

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
    if (filter_) {
        if (pass_.size() != size_t(rows_)) pass_.assign(size_t(rows_), 2);
        // The rows the filter has not answered for are asked in physical order, whatever the
        // order in force: the filter then reads each column front to back, not at random
        // through a large set.
        for (int r = 0; r < rows_; ++r)
            if (pass_[size_t(r)] == 2 && !removed_[size_t(r)]) pass_[size_t(r)] = filter_(*this, r) ? 1 : 0;
    }
    auto take = [&](int r) {
        if (removed_[size_t(r)] || (filter_ && !pass_[size_t(r)])) return;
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

}  // namespace platform
