// Search and filters: the filter's kept answers, folded copies of text columns, the
// containment search and type-ahead.
#include "platform/table/resultset.h"
#include "platform/table/resultset_cells.h"

#include <QStringMatcher>
#include <algorithm>
#include <cstring>

namespace platform {

using namespace cells;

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

namespace {

// The UTF-16 unit whose bytes start at `p`, and how many bytes it takes.
char16_t unitAt(const char* p, std::size_t& k)
{
    const auto b = std::uint8_t(*p);
    k = b < 0x80 ? 1 : ((b & 0xE0) == 0xC0 ? 2 : 3);
    char16_t u;
    decode(p, k, &u);
    return u;
}

}  // namespace

bool ResultSet::textIs(int row, int col, QStringView s, bool trimmed) const
{
    if (!usesText(defs_[col].type)) {
        const QString t = text(row, col);
        return (trimmed ? QStringView(t).trimmed() : QStringView(t)) == s;
    }
    const Column& c = data_[size_t(col)];
    const std::uint32_t at = startOf(c, size_t(row));
    std::size_t n = 0;
    const char* b = at < kNullText ? getLength(c.bytes.data() + at, n) : nullptr;
    const char* e = b + n;
    std::size_t k = 0;
    if (trimmed) {
        while (b < e && QChar::isSpace(unitAt(b, k))) b += k;
        while (e > b) {
            const char* q = e - 1;
            while (q > b && (std::uint8_t(*q) & 0xC0) == 0x80) --q;
            if (!QChar::isSpace(unitAt(q, k))) break;
            e = q;
        }
    }
    qsizetype i = 0;
    for (; b < e; b += k, ++i)
        if (i >= s.size() || unitAt(b, k) != s[i].unicode()) return false;
    return i == s.size();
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

}  // namespace platform
