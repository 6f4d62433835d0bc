#include "platform/table/resultset.h"
#include "platform/table/resultset_cells.h"

#include <algorithm>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

using namespace cells;

namespace {

// Column blocks of a megabyte and more come straight from the system and grow in place
// (glibc: mremap). Left to itself the allocator raises that bound to the largest block freed,
// so a large set's columns then grow by copying inside the heap and leave their old blocks
// behind as holes: a few hundred thousand result rows held a sixth more memory than their
// cells. Set once, before the first set is filled.
[[maybe_unused]] const bool kLargeBlocksFromTheSystem = [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    return true;
}();

}  // namespace

// A thread takes its numbers a block at a time, so that a change, a cell written one at a
// time included, costs no locked instruction.
std::uint64_t detail::ChangeStamp::next()
{
    constexpr std::uint64_t kBlock = 1 << 16;
    static std::atomic<std::uint64_t> taken{0};
    thread_local std::uint64_t at = 0, end = 0;
    if (at == end) {
        at = taken.fetch_add(kBlock, std::memory_order_relaxed) + 1;
        end = at + kBlock;
    }
    return at++;
}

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

void ResultSet::invalidate()
{
    viewDirty_ = true;
    stamp_.renew();
    if (listener_) listener_();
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
