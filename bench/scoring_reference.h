#pragma once
// The whole scoring run of a TYT exam the plain way, on raw bytes and integer arrays: names
// matched against the register through one folded key a student (the first pass on the name
// as read, the second on the name turned round), the booklet guessed where the sheet has none,
// counts on answer bytes with the keys laid out per slot, nets in hundredths, the four point
// kinds in thousandths, the general and group averages, the group sizes, ranks overall and in
// every group, and the numbering by name.
//
// A folded key holds one byte a character: its rank in the name order (blank 1, '-' 2, '.' 3,
// digits 10.., the Turkish alphabet 100..), letter case folded, so keys match when the names
// are equal but for case and order as the names do. The names it is given are made of those
// characters.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace scoring_ref {

using i64 = std::int64_t;

constexpr int kTests = 4;  // TYT
constexpr int kPoints = 4;
constexpr int kDers = 4;

struct Input {
    // Sheets, as read: names in UTF-8, the booklet letter (0 for none), the answers of each
    // test `answerWidth[t]` bytes a sheet, one after the other.
    std::vector<std::string> name;
    std::vector<char> booklet;
    std::array<int, kTests + 1> answerWidth{};
    std::array<std::string, kTests + 1> answers;
    // The register (UTF-8) and its record numbers.
    std::vector<std::string> studentName, studentSchool, studentClass, studentDept;
    std::vector<i64> recNo;
    // Per slot: test 1..4, sub-lesson 0..4, and each booklet's key byte (0 no question, '.',
    // 'A'..'E', '#' a key no answer matches). Slots a test: `slots[t]`.
    std::vector<std::uint8_t> slotTest, slotDers;
    std::array<std::vector<std::uint8_t>, 4> key;
    std::array<int, kTests + 1> slots{};
    int questions = 0;  // real questions of the tests in use
    int dogyan = 4;
    int nameWidth = 0, schoolWidth = 0, classWidth = 0, deptWidth = 0;
};

struct Output {
    std::vector<i64> recNo;   // 0: not matched
    std::vector<char> booklet;  // the letter the row ends with ('a' a guess)
    std::vector<std::array<std::int16_t, (kTests + 1) * 5>> correct, wrong;  // [t * 5 + d]
    std::vector<std::array<i64, kTests + 1>> net;                             // hundredths
    std::vector<std::array<i64, kPoints + 1>> point;                          // thousandths
    std::array<i64, kPoints + 1> average{};                                   // thousandths
    std::vector<std::array<int, 3>> groupSize;                                // school, department, class group
    std::vector<std::array<std::array<i64, 3>, kPoints + 1>> groupAverage;    // [p][g]
    std::vector<std::array<std::array<int, 4>, kPoints + 1>> rank;            // [p][0 overall, 1..3 groups]
    std::vector<int> sira;                                                    // place in name order
};

namespace detail {

inline i64 divRound(i64 n, i64 d)
{
    i64 q = n / d;
    const i64 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    return q;
}

// Rank byte by code point (Turkish capitals: i is İ, ı is I).
struct Fold {
    std::array<std::uint8_t, 0x180> rank{};
    Fold()
    {
        static constexpr char16_t kAlphabet[] = u"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
        for (int a = 0; kAlphabet[a]; ++a) rank[kAlphabet[a]] = std::uint8_t(100 + a);
        for (char16_t c = u'a'; c <= u'z'; ++c) rank[c] = rank[c == u'i' ? u'İ' : char16_t(c - 32)];
        rank[u'ç'] = rank[u'Ç'];
        rank[u'ğ'] = rank[u'Ğ'];
        rank[u'ı'] = rank[u'I'];
        rank[u'ö'] = rank[u'Ö'];
        rank[u'ş'] = rank[u'Ş'];
        rank[u'ü'] = rank[u'Ü'];
        rank[u' '] = 1;
        rank[u'-'] = 2;
        rank[u'.'] = 3;
        for (int d = 0; d < 10; ++d) rank[u'0' + d] = std::uint8_t(10 + d);
    }
    // Folded key of a UTF-8 text, appended to `out`; returns its length (characters).
    size_t into(std::string_view s, std::string& out) const
    {
        const size_t at = out.size();
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const auto* e = p + s.size();
        while (p < e) {
            unsigned c = *p++;
            if (c >= 0xC0 && p < e) c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
            out.push_back(char(c < rank.size() ? rank[c] : 0xFF));
        }
        return out.size() - at;
    }
};

inline std::string_view trim(std::string_view k)
{
    while (!k.empty() && k.front() == 1) k.remove_prefix(1);
    while (!k.empty() && k.back() == 1) k.remove_suffix(1);
    return k;
}

inline std::uint64_t hashOf(std::string_view k)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ k.size();
    size_t i = 0;
    for (; i + 8 <= k.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, k.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, k.data() + i, k.size() - i);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// Keys in one buffer, looked up by open addressing; equal keys keep the first.
class KeyTable {
public:
    explicit KeyTable(size_t n)
    {
        size_t cap = 16;
        while (cap < 2 * n) cap *= 2;
        slot_.assign(cap, -1);
        at_.reserve(n + 1);
    }
    // Returns the value stored under `k`, storing `v` when there is none.
    int insert(std::string_view k, int v)
    {
        for (size_t s = hashOf(k) & (slot_.size() - 1);; s = (s + 1) & (slot_.size() - 1)) {
            const int e = slot_[s];
            if (e < 0) {
                slot_[s] = int(value_.size());
                value_.push_back(v);
                at_.push_back(std::uint32_t(chars_.size()));
                len_.push_back(std::uint32_t(k.size()));
                chars_.append(k);
                return v;
            }
            if (keyOf(e) == k) return value_[size_t(e)];
        }
    }
    int find(std::string_view k) const
    {
        for (size_t s = hashOf(k) & (slot_.size() - 1);; s = (s + 1) & (slot_.size() - 1)) {
            const int e = slot_[s];
            if (e < 0) return -1;
            if (keyOf(e) == k) return value_[size_t(e)];
        }
    }
    int size() const { return int(value_.size()); }

private:
    std::string_view keyOf(int e) const { return std::string_view(chars_.data() + at_[size_t(e)], len_[size_t(e)]); }
    std::vector<int> slot_, value_;
    std::vector<std::uint32_t> at_, len_;
    std::string chars_;
};

}  // namespace detail

inline Output run(const Input& in)
{
    using namespace detail;
    static const Fold fold;
    const int n = int(in.name.size());
    const int students = int(in.studentName.size());
    Output out;

    // The register: one folded key a student, its name without trailing blanks.
    std::string keys;
    keys.reserve(size_t(students) * 24);
    std::vector<std::uint32_t> keyAt(size_t(students) + 1);
    for (int s = 0; s < students; ++s) {
        keyAt[size_t(s)] = std::uint32_t(keys.size());
        fold.into(in.studentName[size_t(s)], keys);
        while (keys.size() > keyAt[size_t(s)] && keys.back() == 1) keys.pop_back();
    }
    keyAt[size_t(students)] = std::uint32_t(keys.size());
    auto studentKey = [&](int s) {
        return std::string_view(keys.data() + keyAt[size_t(s)], keyAt[size_t(s) + 1] - keyAt[size_t(s)]);
    };
    KeyTable byName(static_cast<size_t>(students));
    for (int s = 0; s < students; ++s) {
        const std::string_view k = studentKey(s);
        if (!k.empty() && k.front() != 1) byName.insert(k, s);
    }

    // Matching: the sheet's folded name, then the same turned round (surname first).
    std::string sheetKeys;
    sheetKeys.reserve(size_t(n) * 24);
    std::vector<std::uint32_t> sheetAt(size_t(n) + 1);
    std::vector<int> taken(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        sheetAt[size_t(i)] = std::uint32_t(sheetKeys.size());
        fold.into(in.name[size_t(i)], sheetKeys);
    }
    sheetAt[size_t(n)] = std::uint32_t(sheetKeys.size());
    auto sheetKey = [&](int i) {
        return trim(std::string_view(sheetKeys.data() + sheetAt[size_t(i)], sheetAt[size_t(i) + 1] - sheetAt[size_t(i)]));
    };
    for (int i = 0; i < n; ++i) {
        const std::string_view k = sheetKey(i);
        if (k.size() > 5) taken[size_t(i)] = byName.find(k);
    }
    std::string turned;
    for (int i = 0; i < n; ++i) {
        if (taken[size_t(i)] >= 0) continue;
        const std::string_view k = sheetKey(i);
        if (k.size() <= 5) continue;
        const size_t x = k.find(char(1), 1);
        if (x == std::string_view::npos) continue;
        turned.assign(trim(k.substr(x, 20)));
        turned.push_back(1);
        turned.append(trim(k.substr(0, x + 1)));
        if (turned.size() > 5) taken[size_t(i)] = byName.find(turned);
    }
    out.recNo.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.recNo[size_t(i)] = taken[size_t(i)] >= 0 ? in.recNo[size_t(taken[size_t(i)])] : 0;

    // Groups of the row's final school, department and class group, by folded value.
    auto cut = [](std::string_view k, int width) { return width > 0 && k.size() > size_t(width) ? k.substr(0, size_t(width)) : k; };
    std::array<KeyTable, 3> groups{KeyTable(64), KeyTable(64), KeyTable(64)};
    std::array<std::vector<int>, 3> gid;
    for (auto& g : gid) g.resize(static_cast<size_t>(n));
    std::string school, dept, cls, value;
    for (int i = 0; i < n; ++i) {
        school.clear();
        dept.clear();
        cls.clear();
        if (const int s = taken[size_t(i)]; s >= 0) {
            fold.into(in.studentSchool[size_t(s)], school);
            fold.into(in.studentDept[size_t(s)], dept);
            fold.into(in.studentClass[size_t(s)], cls);
            school.resize(cut(school, in.schoolWidth).size());
            dept.resize(cut(dept, in.deptWidth).size());
            cls.resize(cut(cls, in.classWidth).size());
        }
        const std::string_view sc = trim(school);
        gid[0][size_t(i)] = groups[0].insert(sc, groups[0].size());
        gid[1][size_t(i)] = groups[1].insert(trim(dept), groups[1].size());
        value.assign(sc.substr(0, 8));
        value.append(8 - value.size(), char(1));
        value.append(std::string_view(cls).substr(0, 12));
        gid[2][size_t(i)] = groups[2].insert(trim(value), groups[2].size());
    }

    // Booklet, counts, nets and points. Outcome by key code and answer code.
    std::array<std::uint8_t, 256> answerCode{};
    answerCode['.'] = 1;
    for (int c = 0; c < 5; ++c) answerCode['A' + c] = answerCode['a' + c] = std::uint8_t(2 + c);
    std::array<std::uint8_t, 256> keyCode{};
    keyCode['.'] = 1;
    keyCode['#'] = 7;
    for (int c = 0; c < 5; ++c) keyCode['A' + c] = std::uint8_t(2 + c);
    const size_t slots = in.slotTest.size();
    std::array<std::vector<std::uint8_t>, 4> kc;
    for (int b = 0; b < 4; ++b) {
        kc[size_t(b)].resize(slots);
        for (size_t m = 0; m < slots; ++m) kc[size_t(b)][m] = keyCode[in.key[size_t(b)][m]];
    }
    // Slots in runs of one test and sub-lesson, counted a run at a time.
    struct Span { size_t from, to; int test, ders; };
    std::vector<Span> spans;
    for (size_t m = 0; m < slots; ++m) {
        if (spans.empty() || spans.back().test != in.slotTest[m] || spans.back().ders != in.slotDers[m])
            spans.push_back({m, m, in.slotTest[m], in.slotDers[m]});
        spans.back().to = m + 1;
    }
    out.booklet.resize(static_cast<size_t>(n));
    out.correct.resize(static_cast<size_t>(n));
    out.wrong.resize(static_cast<size_t>(n));
    out.net.resize(static_cast<size_t>(n));
    out.point.resize(static_cast<size_t>(n));
    std::vector<std::uint8_t> answer(slots);
    for (int i = 0; i < n; ++i) {
        size_t p = 0;
        for (int t = 1; t <= kTests; ++t) {
            const size_t w = size_t(in.answerWidth[t]), use = std::min(w, size_t(in.slots[t]));
            std::memcpy(answer.data() + p, in.answers[size_t(t)].data() + size_t(i) * w, use);
            std::memset(answer.data() + p + use, ' ', size_t(in.slots[t]) - use);
            p += size_t(in.slots[t]);
        }
        char b = in.booklet[size_t(i)];
        int book = b >= 'A' && b <= 'D' ? b - 'A' : -1;
        if (book < 0) {
            int best = 0, bestCount = 0;
            for (int k = 0; k < 4; ++k) {
                int count = 0;
                for (size_t m = 0; m < slots; ++m) {
                    const std::uint8_t key = in.key[size_t(k)][m];
                    count += key >= 'A' && key <= 'E' && answer[m] == key;
                }
                if (count > bestCount) { best = k; bestCount = count; }
            }
            b = char('a' + best);
            book = best;
        }
        out.booklet[size_t(i)] = b;
        for (size_t m = 0; m < slots; ++m) answer[m] = answerCode[answer[m]];
        auto& cor = out.correct[size_t(i)];
        auto& wro = out.wrong[size_t(i)];
        cor.fill(0);
        wro.fill(0);
        const std::uint8_t* k = kc[size_t(book)].data();
        for (const Span& sp : spans) {
            int c = 0, w = 0;
            for (size_t m = sp.from; m < sp.to; ++m) {
                const int ac = answer[m], key = k[m];
                const int ok = (key == 1) | ((ac != 0) & (ac == key));
                c += ok;
                w += (key != 0) & (ac != 0) & (ok ^ 1);
            }
            cor[size_t(sp.test * 5)] = std::int16_t(cor[size_t(sp.test * 5)] + c);
            wro[size_t(sp.test * 5)] = std::int16_t(wro[size_t(sp.test * 5)] + w);
            if (sp.ders) {
                cor[size_t(sp.test * 5 + sp.ders)] = std::int16_t(cor[size_t(sp.test * 5 + sp.ders)] + c);
                wro[size_t(sp.test * 5 + sp.ders)] = std::int16_t(wro[size_t(sp.test * 5 + sp.ders)] + w);
            }
        }
        i64 sum = 0;
        auto& net = out.net[size_t(i)];
        for (int t = 1; t <= kTests; ++t) {
            net[size_t(t)] = divRound((i64(cor[size_t(t * 5)]) * in.dogyan - wro[size_t(t * 5)]) * 100, in.dogyan);
            sum += net[size_t(t)];
        }
        auto& pt = out.point[size_t(i)];
        pt[1] = in.questions > 0 ? divRound(100000LL * in.questions + 4000LL * sum, in.questions) : 0;
        pt[2] = 10 * (net[1] + net[2]);
        pt[3] = 10 * (net[3] + net[4]);
        pt[4] = 10 * sum;
    }

    // Averages and group sizes.
    out.groupSize.resize(static_cast<size_t>(n));
    out.groupAverage.resize(static_cast<size_t>(n));
    for (int p = 1; p <= kPoints; ++p) {
        i64 sum = 0;
        for (int i = 0; i < n; ++i) sum += out.point[size_t(i)][size_t(p)];
        out.average[size_t(p)] = n > 0 ? divRound(sum, n) : 0;
    }
    for (int g = 0; g < 3; ++g) {
        const size_t count = size_t(groups[size_t(g)].size());
        std::vector<int> size(count, 0);
        std::vector<std::array<i64, kPoints + 1>> sums(count);
        for (int i = 0; i < n; ++i) {
            const size_t k = size_t(gid[size_t(g)][size_t(i)]);
            ++size[k];
            for (int p = 1; p <= kPoints; ++p) sums[k][size_t(p)] += out.point[size_t(i)][size_t(p)];
        }
        for (size_t k = 0; k < count; ++k)
            for (int p = 1; p <= kPoints; ++p) sums[k][size_t(p)] = divRound(sums[k][size_t(p)], size[k]);
        for (int i = 0; i < n; ++i) {
            const size_t k = size_t(gid[size_t(g)][size_t(i)]);
            out.groupSize[size_t(i)][size_t(g)] = size[k];
            for (int p = 1; p <= kPoints; ++p) out.groupAverage[size_t(i)][size_t(p)][size_t(g)] = sums[k][size_t(p)];
        }
    }

    // Ranks: one descending radix sort a point kind (point and row in one number), then one walk
    // that ranks overall and in every group, equal points sharing the first place.
    out.rank.resize(static_cast<size_t>(n));
    std::vector<std::uint64_t> order(static_cast<size_t>(n)), spare(static_cast<size_t>(n));
    struct State { int pos = 0, rank = 0; i64 last = 0; };
    for (int p = 1; p <= kPoints; ++p) {
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = (std::uint64_t(std::uint32_t(0x7FFFFFFF - out.point[size_t(i)][size_t(p)])) << 32) | std::uint32_t(i);
        for (const int shift : {32, 43, 54}) {  // by the point's half, eleven bits at a pass
            std::array<std::uint32_t, 2049> at{};
            for (const std::uint64_t x : order) ++at[((x >> shift) & 0x7FF) + 1];
            for (size_t d = 1; d < at.size(); ++d) at[d] += at[d - 1];
            for (const std::uint64_t x : order) spare[at[(x >> shift) & 0x7FF]++] = x;
            order.swap(spare);
        }
        std::array<std::vector<State>, 4> st;
        st[0].resize(1);
        for (int g = 0; g < 3; ++g) st[size_t(g + 1)].resize(size_t(groups[size_t(g)].size()));
        for (const std::uint64_t o : order) {
            const int i = int(std::uint32_t(o));
            const i64 v = out.point[size_t(i)][size_t(p)];
            for (int g = 0; g < 4; ++g) {
                State& s = st[size_t(g)][g == 0 ? 0 : size_t(gid[size_t(g - 1)][size_t(i)])];
                ++s.pos;
                if (s.pos == 1 || v != s.last) s.rank = s.pos;
                s.last = v;
                out.rank[size_t(i)][size_t(p)][size_t(g)] = s.rank;
            }
        }
    }

    // Numbering by name: the final name's folded key (a matched row has the register's name
    // cut to the column), without its padding; equal names in sheet order.
    std::vector<std::string_view> nameKey(static_cast<size_t>(n));
    std::vector<std::uint64_t> head(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int s = taken[size_t(i)];
        const std::string_view k = s >= 0 ? trim(cut(studentKey(s), in.nameWidth)) : sheetKey(i);
        nameKey[size_t(i)] = k;
        std::uint64_t h = 0;
        for (size_t j = 0; j < 8; ++j) h = (h << 8) | (j < k.size() ? std::uint8_t(k[j]) : 0u);
        head[size_t(i)] = h;
    }
    std::vector<int> byName2(static_cast<size_t>(n));
    std::iota(byName2.begin(), byName2.end(), 0);
    std::sort(byName2.begin(), byName2.end(), [&](int a, int b) {
        if (head[size_t(a)] != head[size_t(b)]) return head[size_t(a)] < head[size_t(b)];
        const int c = nameKey[size_t(a)].compare(nameKey[size_t(b)]);
        return c != 0 ? c < 0 : a < b;
    });
    out.sira.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) out.sira[size_t(byName2[size_t(k)])] = k + 1;
    return out;
}

}  // namespace scoring_ref
