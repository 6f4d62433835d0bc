#include "exams/scoring.h"

#include "platform/table/decimal.h"
#include "platform/text/turkish.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <span>
#include <string>
#include <string_view>

namespace sinav {

using platform::Decimal;
using platform::ResultSet;
using i64 = std::int64_t;
__extension__ typedef __int128 i128;

namespace {

// num / den rounded half away from zero; den > 0.
i64 divRound(i128 num, i128 den)
{
    if (den < 0) { num = -num; den = -den; }
    constexpr i128 kSmall = i128(1) << 62;
    if (num < kSmall && num > -kSmall && den < kSmall) {  // the common case, without wide division
        const i64 n = i64(num), d = i64(den);
        i64 q = n / d;
        const i64 r = n % d;
        if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
        return q;
    }
    i128 q = num / den;
    const i128 r = num % den;
    if (2 * (r < 0 ? -r : r) >= den) q += num < 0 ? -1 : 1;
    return i64(q);
}

// --- point formulas (nets in hundredths, points in thousandths) ----------------------------

i64 lgsPoint(const PointInput& in)
{
    static constexpr int kNominal[7] = {0, 20, 10, 10, 10, 20, 20};
    static constexpr i64 kWeight[7] = {0, 36715, 16851, 19409, 16321, 49528, 40726};  // ten-thousandths
    // Adjusted net of test t in hundredths = a[t] / b[t], not rounded.
    i128 a[7], b[7], den = 1;
    for (int t = 1; t <= 6; ++t) {
        const i64 n = in.net[size_t(t)];
        const int r = in.gercek[size_t(t)], m = kNominal[t];
        if (r < m) { a[t] = i128(m - r) * 100 + n; b[t] = 1; }
        else if (r > m) { a[t] = i128(n) * m; b[t] = r; }
        else { a[t] = n; b[t] = 1; }
        den *= b[t];
    }
    // weight (1/10000) x net (1/100) = 1/10^6; thousandths need / 1000.
    i128 num = i128(193481) * den * 1000;
    for (int t = 1; t <= 6; ++t) num += kWeight[t] * a[t] * (den / b[t]);
    return divRound(num, den * 1000);
}

i64 tytPoint(i64 netSum, int questions)
{
    if (questions <= 0) return 0;
    return divRound(i128(100000) * questions + i128(4000) * netSum, questions);
}

// One AYT point: 0.4 x T + 60 + 3 x (h_x + h_y), h = net scaled to 40 questions, not below 0.
i64 aytPoint(const PointInput& in, i64 tyt, int x, int y)
{
    auto used = [&](int t) { return in.gercek[size_t(t)] >= 1 && in.net[size_t(t)] > 0; };
    auto below = [&](int t) {  // scaled net below 0.5
        return !used(t) || i128(in.net[size_t(t)]) * 40 < i128(50) * in.gercek[size_t(t)];
    };
    if (below(x) && below(y)) return 0;
    const i128 rx = used(x) ? in.gercek[size_t(x)] : 1, ry = used(y) ? in.gercek[size_t(y)] : 1;
    const i128 den = 5 * rx * ry;
    i128 num = i128(2) * tyt * rx * ry + i128(60000) * den;
    // 3 x (net/100 x 40 / r) x 1000 = 1200 x net / r
    if (used(x)) num += i128(1200) * in.net[size_t(x)] * 5 * ry;
    if (used(y)) num += i128(1200) * in.net[size_t(y)] * 5 * rx;
    return divRound(num, den);
}

// Type 15: the four TYT areas, each scaled to its nominal size by its real question count.
i64 tyt10Point(const PointInput& in)
{
    static constexpr int kFirst[4] = {1, 2, 6, 8}, kLast[4] = {1, 5, 7, 10}, kSize[4] = {40, 20, 40, 20};
    i128 areaNet[4], areaReal[4];
    i128 sizes = 0, den = 1;
    for (int a = 0; a < 4; ++a) {
        areaNet[a] = 0;
        areaReal[a] = 0;
        for (int t = kFirst[a]; t <= kLast[a]; ++t) {
            areaNet[a] += in.net[size_t(t)];
            areaReal[a] += in.gercek[size_t(t)];
        }
        if (areaReal[a] > 0) { sizes += kSize[a]; den *= areaReal[a]; }
    }
    if (sizes == 0) return 0;
    // 100 + 400 x sum(net_a x size_a / real_a) / sizes, in thousandths.
    i128 num = i128(100000) * sizes * den;
    for (int a = 0; a < 4; ++a)
        if (areaReal[a] > 0) num += i128(4000) * areaNet[a] * kSize[a] * (den / areaReal[a]);
    return divRound(num, sizes * den);
}

// --- text helpers ---------------------------------------------------------------------------

QStringView rightTrimmed(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

// Name order: the Turkish alphabet, letter case folded, for names of Turkish letters, digits,
// blanks and the usual marks; any other name is compared through the collator.
constexpr char16_t kAlphabet[] = u"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";

constexpr char16_t kRankSize = 0x180;

const std::array<char16_t, kRankSize>& alphabetRanks()
{
    static const std::array<char16_t, kRankSize> ranks = [] {
        std::array<char16_t, kRankSize> r{};
        for (int a = 0; kAlphabet[a]; ++a) r[kAlphabet[a]] = char16_t(100 + a);
        return r;
    }();
    return ranks;
}

// Turkish capital of a character (i/İ, ı/I), as caseKey and the name order take it.
char16_t turkishUpper(char16_t c)
{
    if (c < 128) return c >= u'a' && c <= u'z' ? (c == u'i' ? u'İ' : char16_t(c - 32)) : c;
    if (c == u'ı') return u'I';
    return QChar(c).toUpper().unicode();
}

// The same for the characters names are made of, looked up.
const std::array<char16_t, kRankSize>& upperTable()
{
    static const std::array<char16_t, kRankSize> t = [] {
        std::array<char16_t, kRankSize> r{};
        for (int c = 0; c < kRankSize; ++c) r[size_t(c)] = turkishUpper(char16_t(c));
        return r;
    }();
    return t;
}

char16_t upperOf(char16_t c) { return c < kRankSize ? upperTable()[c] : turkishUpper(c); }

// caseKey into `out`, which holds text.size() characters.
void foldInto(QStringView text, char16_t* out)
{
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = upperOf(text[i].unicode());
}

char16_t rankOfUpper(char16_t c)
{
    if (c == u' ') return 1;
    if (c == u'-') return 2;
    if (c == u'.') return 3;
    if (c >= u'0' && c <= u'9') return char16_t(10 + (c - u'0'));
    return c < kRankSize ? alphabetRanks()[c] : 0;
}

// Rank of a character by its capital, looked up for the first characters.
const std::array<std::uint8_t, kRankSize>& rankTable()
{
    static const std::array<std::uint8_t, kRankSize> t = [] {
        std::array<std::uint8_t, kRankSize> r{};
        for (int c = 0; c < kRankSize; ++c) r[size_t(c)] = std::uint8_t(rankOfUpper(turkishUpper(char16_t(c))));
        return r;
    }();
    return t;
}

// The ranks of a name's characters, one byte each (every rank is below 256), so that keys
// compare as bytes in the order their ranks give; false when a character has no rank.
bool orderKey(QStringView name, std::string& key)
{
    key.resize(size_t(name.size()));
    const auto& ranks = rankTable();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const char16_t rank = c < kRankSize ? ranks[c] : rankOfUpper(turkishUpper(c));
        if (!rank) return false;
        key[size_t(i)] = char(std::uint8_t(rank));
    }
    return true;
}

// The first eight bytes of a key as one number that orders as the bytes do (no rank is 0,
// so a shorter key comes first).
std::uint64_t keyHead(std::string_view key)
{
    std::uint64_t h = 0;
    for (size_t i = 0; i < 8; ++i) h = (h << 8) | (i < key.size() ? std::uint8_t(key[i]) : 0u);
    return h;
}

const QCollator& foldedCollator()
{
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Turkish, QLocale::Turkey));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

// Columns of the result set, looked up once.
struct Columns {
    int isim, ogno, sinif, okul, bolum, kimlikno, ca, skayit, ogr_id, kolej, sira;
    std::array<int, 6> kat{};
    std::array<int, 13> testcev{}, testnet{};
    std::array<std::array<int, 5>, 13> testd{}, testy{};
    std::array<std::array<int, 5>, 7> puan{};   // [p][0..4]
    std::array<std::array<int, 4>, 7> sira_{};  // [p][0..3]

    explicit Columns(const ResultSet& rs)
    {
        auto c = [&](const QString& n) { return rs.columnIndex(n); };
        isim = c(QStringLiteral("isim"));
        ogno = c(QStringLiteral("ogno"));
        sinif = c(QStringLiteral("sinif"));
        okul = c(QStringLiteral("okul"));
        bolum = c(QStringLiteral("bolum"));
        kimlikno = c(QStringLiteral("kimlikno"));
        ca = c(QStringLiteral("ca"));
        skayit = c(QStringLiteral("skayit"));
        ogr_id = c(QStringLiteral("ogr_id"));
        kolej = c(QStringLiteral("kolej"));
        sira = c(QStringLiteral("sira"));
        for (int k = 0; k <= 5; ++k) kat[size_t(k)] = c(QStringLiteral("kat_%1").arg(k));
        for (int t = 1; t <= 12; ++t) {
            testcev[size_t(t)] = c(QStringLiteral("testcev%1").arg(t));
            testnet[size_t(t)] = c(QStringLiteral("testnet%1").arg(t));
            for (int d = 0; d <= 4; ++d) {
                testd[size_t(t)][size_t(d)] = c(QStringLiteral("testd%1%2").arg(t).arg(d));
                testy[size_t(t)][size_t(d)] = c(QStringLiteral("testy%1%2").arg(t).arg(d));
            }
        }
        for (int p = 1; p <= 6; ++p) {
            for (int k = 0; k <= 4; ++k) puan[size_t(p)][size_t(k)] = c(QStringLiteral("puan%1%2").arg(p).arg(k));
            for (int k = 0; k <= 3; ++k) sira_[size_t(p)][size_t(k)] = c(QStringLiteral("sira%1%2").arg(p).arg(k));
        }
    }
};

// Key codes of a slot: 0 no question, 1 ".", 2..6 the letters A..E, 7 a digit (no answer
// matches it). Answer codes: 0 no answer, 1 ".", 2..6 a letter.
std::uint8_t keyCode(const QString& k)
{
    if (k.isEmpty()) return 0;
    const char16_t c = k[0].unicode();
    if (c == u'.') return 1;
    if (c >= u'A' && c <= u'E') return std::uint8_t(2 + (c - u'A'));
    if (c >= u'a' && c <= u'e') return std::uint8_t(2 + (c - u'a'));
    if (c >= u'0' && c <= u'9') return 7;
    return 0;
}

std::uint8_t answerCode(char16_t c)
{
    if (c == u'.') return 1;
    if (c >= u'A' && c <= u'E') return std::uint8_t(2 + (c - u'A'));
    if (c >= u'a' && c <= u'e') return std::uint8_t(2 + (c - u'a'));
    return 0;
}


// Index of a text column of the level list: the key without trailing blanks, letter case
// folded; a text that begins with a blank can never be looked up. Equal keys: the first
// in file order.
// The keys live in one buffer of their own; a lookup folds its text into a buffer that
// is used again, so neither side makes a string a row.
struct KeyIndex {
    std::vector<char16_t> chars;
    std::vector<std::size_t> starts;  // key of entry e: chars[starts[e], starts[e + 1])
    std::vector<int> student;         // by entry
    std::vector<int> slot;            // open addressing: entry, -1 empty
    std::vector<std::uint32_t> tag;   // by slot: the high half of its key's hash
    mutable std::vector<char16_t> probe;

    static std::uint64_t hashOf(const char16_t* p, size_t n)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, (n - i) * sizeof(char16_t));
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    bool same(int e, const char16_t* p, size_t n) const
    {
        return starts[size_t(e) + 1] - starts[size_t(e)] == n &&
               std::memcmp(chars.data() + starts[size_t(e)], p, n * sizeof(char16_t)) == 0;
    }
    // The entry of a folded key, or the empty slot where it goes.
    size_t slotOf(const char16_t* p, size_t n) const
    {
        const size_t mask = slot.size() - 1;
        const std::uint64_t h = hashOf(p, n);
        const auto t = std::uint32_t(h >> 32);
        for (size_t s = h & mask;; s = (s + 1) & mask)
            if (slot[s] < 0 || (tag[s] == t && same(slot[s], p, n))) return s;
    }
    // Student position whose key is the text's key; -1 when none.
    int find(QStringView text) const
    {
        if (slot.empty()) return -1;
        probe.resize(size_t(text.size()));
        foldInto(text, probe.data());
        const int e = slot[slotOf(probe.data(), probe.size())];
        return e < 0 ? -1 : student[size_t(e)];
    }
};

// The keys of the level list a run matched through, kept for the next run on the same list:
// the list's state (its change stamp) and view they were built from, and an index a column.
struct LevelKeys {
    std::uint64_t stamp = 0;  // 0: none kept
    std::vector<int> students;
    std::map<int, KeyIndex> byColumn;
    int builds = 0;
};

LevelKeys& levelKeys()
{
    static LevelKeys k;
    return k;
}

// The run keeps what it reads and computes in plain vectors, one a column, and touches the
// result sets a column at a time: every input column is read once, every output column
// written once, and a cell is written only when its value changes.
class Run {
public:
    Run(ResultSet& rs, ResultSet& st, const Setup& s, const Progress& p)
        : rs_(rs), st_(st), s_(s), progress_(p), col_(rs)
    {
        maxtest_ = std::clamp(s.maxtest, 0, 12);
        maxders_ = std::clamp(s.maxders, 0, 4);
        maxpuan_ = std::clamp(s.maxpuan, 0, 6);
    }

    void all(int havuz)
    {
        begin(StepMatch, 0);
        hesapbasla();
        match(havuz);
        end(StepMatch, matched_, n_);
        begin(StepNets, n_);
        netvepuan();
        end(StepNets, n_, n_);
        begin(StepAverages, 0);
        gen_ortalama();
        end(StepAverages, 0, 0);
        for (int g = 0; g < 3; ++g) hes_ortalama(g);
        begin(StepRanks, maxpuan_);
        hes_sira();
        end(StepRanks, maxpuan_, maxpuan_);
        begin(StepNumbering, 0);
        sirayaz();
        end(StepNumbering, 0, 0);
    }

private:
    void begin(int step, int total) { if (progress_) progress_(step, 0, total, false); }
    void tick(int step, int cur, int total) { if (progress_) progress_(step, cur, total, false); }
    void end(int step, int cur, int total) { if (progress_) progress_(step, cur, total, true); }

    // --- column input and output ---------------------------------------------------------

    std::vector<QString> readTexts(const ResultSet& rs, const std::vector<int>& rows, int col) const
    {
        if (col < 0) return std::vector<QString>(rows.size());
        return rs.texts(col, rows);
    }
    ResultSet::TextRun readRun(const ResultSet& rs, std::span<const int> rows, int col) const
    {
        if (col >= 0) return rs.textRun(col, rows);
        ResultSet::TextRun run;
        run.nulls.assign(rows.size(), 0);
        run.starts.assign(rows.size() + 1, 0);
        return run;
    }
    // Numbers in ten-thousandths; null = 0.
    std::vector<i64> readRaw(int col) const
    {
        if (col < 0) return std::vector<i64>(rows_.size(), 0);
        return rs_.numbers(col, rows_);
    }
    // Texts cut to the column's width. With `before` (the cells as read) only the rows whose
    // text changes are handed over; without it the result set skips the cells that hold the
    // text already.
    // With `only`, just the rows it marks.
    template <class Texts, class Before = std::vector<QString>>
    void writeTexts(int col, const Texts& v, const Before* before = nullptr, const std::vector<std::uint8_t>* only = nullptr)
    {
        if (col < 0) return;
        const int width = rs_.column(col).width;
        std::vector<int> rows;
        std::vector<QStringView> texts;
        rows.reserve(rows_.size());
        texts.reserve(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (only && !(*only)[i]) continue;
            const int r = rows_[i];
            const QStringView all(v[i]);
            const QStringView c = width > 0 && all.size() > width ? all.first(width) : all;
            if (before && QStringView((*before)[i]) == c && !rs_.isNull(r, col)) continue;
            rows.push_back(r);
            texts.push_back(c);
        }
        rs_.setTexts(col, rows, texts);
    }
    // Values in units of `unit` ten-thousandths (1 for raw, 100 hundredths, 10 thousandths,
    // Decimal::kOne whole numbers).
    template <class T>
    void writeNumbers(int col, const std::vector<T>& v, i64 unit)
    {
        if (col < 0) return;
        std::vector<i64> raw(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) raw[i] = i64(v[i]) * unit;
        rs_.setNumbers(col, rows_, raw);
    }
    void writeSame(int col, i64 raw)
    {
        if (col < 0) return;
        rs_.setNumbers(col, rows_, raw);
    }

    // --- step 1 ----------------------------------------------------------------------------

    // Every row without filter or order; the school code trimmed, the row marked changed,
    // the name without leading blanks; then the matching; then the class group from the
    // row's final school and class.
    void hesapbasla()
    {
        rs_.clearFilter();
        rs_.setOrder(QString());
        rows_ = rs_.view();
        n_ = int(rows_.size());
        isim0_ = readRun(rs_, rows_, col_.isim);
        okul0_ = readRun(rs_, rows_, col_.okul);
        sinif0_ = readRun(rs_, rows_, col_.sinif);
        bolum0_ = readRun(rs_, rows_, col_.bolum);
        isim_.resize(size_t(n_));
        okul_.resize(size_t(n_));
        sinif_.resize(size_t(n_));
        bolum_.resize(size_t(n_));
        for (int i = 0; i < n_; ++i) {
            okul_[size_t(i)] = okul0_[size_t(i)].trimmed();
            QStringView isim = isim0_[size_t(i)];
            qsizetype k = 0;
            while (k < isim.size() && isim[k].isSpace()) ++k;
            isim_[size_t(i)] = isim.sliced(k);
            sinif_[size_t(i)] = sinif0_[size_t(i)];
            bolum_[size_t(i)] = bolum0_[size_t(i)];
        }
        const auto ids = readRaw(col_.ogr_id);
        ogrId_.resize(size_t(n_));
        for (int i = 0; i < n_; ++i) ogrId_[size_t(i)] = ids[size_t(i)] / Decimal::kOne;
        taken_.assign(size_t(n_), -1);
    }

    struct StudentCols {
        int rec_no, no, adisoyadi, sinif, okul, bolum, ogkimno, girmedi;
    };

    void match(int havuz)
    {
        auto c = [&](const char* n) { return st_.columnIndex(QString::fromLatin1(n)); };
        sc_ = {c("rec_no"), c("no"), c("adisoyadi"), c("sinif"), c("okul"), c("bolum"), c("ogkimno"), c("girmedi")};
        students_ = st_.view();
        matched_ = 0;
        studentTaken_.assign(students_.size(), 0);
        if (sc_.rec_no >= 0) recNo_ = st_.numbers(sc_.rec_no, students_);
        if (havuz == ByName) havuz_isim();
        else if (havuz == ByIdentity) havuz_tc();
        else if (havuz == ByNumber) havuz_no();
        storeMatching();
    }

    const ResultSet::TextRun& studentColumn(int col)
    {
        auto it = studentTexts_.find(col);
        if (it == studentTexts_.end()) it = studentTexts_.emplace(col, readRun(st_, students_, col)).first;
        return it->second;
    }

    // Student s (position in the level list) taken over by row i: only noted here, stored
    // with the other columns of the step.
    void takeOver(int i, int s)
    {
        ++matched_;
        tick(StepMatch, matched_, n_);
        taken_[size_t(i)] = s;
        studentTaken_[size_t(s)] = 1;
        auto copy = [&](QStringView& into, int studentCol, int col) {
            into = studentColumn(studentCol)[size_t(s)];
            const int width = col >= 0 ? rs_.column(col).width : 0;
            if (width > 0 && into.size() > width) into = into.first(width);
        };
        copy(isim_[size_t(i)], sc_.adisoyadi, col_.isim);
        copy(sinif_[size_t(i)], sc_.sinif, col_.sinif);
        copy(okul_[size_t(i)], sc_.okul, col_.okul);
        copy(bolum_[size_t(i)], sc_.bolum, col_.bolum);
        ogrId_[size_t(i)] = sc_.rec_no >= 0 ? Decimal::fromRaw(recNo_[size_t(s)]).wholePart() : 0;
    }

    // The index of a column of the level list, built once while the list stays as it is.
    const KeyIndex& firstIndex(int col)
    {
        static const KeyIndex none;
        if (col < 0) return none;
        LevelKeys& kept = levelKeys();
        if (kept.stamp != st_.changeStamp() || kept.students != students_) {
            kept.byColumn.clear();
            kept.stamp = st_.changeStamp();
            kept.students = students_;
        }
        auto it = kept.byColumn.find(col);
        if (it == kept.byColumn.end()) {
            it = kept.byColumn.emplace(col, buildIndex(col)).first;
            ++kept.builds;
        }
        return it->second;
    }

    KeyIndex buildIndex(int col)
    {
        KeyIndex k;
        const auto& v = studentColumn(col);
        size_t cap = 16;
        while (cap < 2 * v.size()) cap *= 2;
        k.slot.assign(cap, -1);
        k.tag.assign(cap, 0);
        k.starts.reserve(v.size() + 1);
        k.starts.push_back(0);
        for (size_t s = 0; s < v.size(); ++s) {
            if (v[s].isEmpty() || v[s][0].isSpace()) continue;
            const QStringView t = rightTrimmed(v[s]);
            const size_t at = k.chars.size(), n = size_t(t.size());
            k.chars.resize(at + n);
            foldInto(t, k.chars.data() + at);
            const size_t where = k.slotOf(k.chars.data() + at, n);
            if (k.slot[where] >= 0) {  // equal keys: the first in file order
                k.chars.resize(at);
                continue;
            }
            k.slot[where] = int(k.student.size());
            k.tag[where] = std::uint32_t(KeyIndex::hashOf(k.chars.data() + at, n) >> 32);
            k.student.push_back(int(s));
            k.starts.push_back(k.chars.size());
        }
        return k;
    }

    void havuz_isim()
    {
        const KeyIndex& ix = firstIndex(sc_.adisoyadi);
        auto look = [&](int i, QStringView t) {
            if (t.size() <= 5) return false;
            const int s = ix.find(t);
            if (s < 0) return false;
            takeOver(i, s);
            return true;
        };
        for (int i = 0; i < n_; ++i) look(i, isim_[size_t(i)].trimmed());
        tick(StepMatch, matched_, n_);
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const QStringView t = isim_[size_t(i)].trimmed();
            if (t.size() <= 5) continue;
            const qsizetype x = t.indexOf(u' ', 1);
            if (x < 0) continue;
            QString turned = t.sliced(x, std::min<qsizetype>(20, t.size() - x)).trimmed().toString();
            turned += u' ';
            turned += t.first(x + 1).trimmed();
            look(i, turned);
        }
    }

    void havuz_tc()
    {
        const KeyIndex& ix = firstIndex(sc_.ogkimno);
        const ResultSet::TextRun keys = readRun(rs_, rows_, col_.kimlikno);
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const QStringView t = keys[size_t(i)].trimmed();
            if (t.size() <= 8) continue;
            if (const int s = ix.find(t); s >= 0) takeOver(i, s);
        }
    }

    void havuz_no()
    {
        QHash<i64, int> ix;
        const auto& no = studentColumn(sc_.no);
        for (size_t s = 0; s < no.size(); ++s) {
            const i64 v = numericValue(no[s]);
            if (!ix.contains(v)) ix.insert(v, int(s));
        }
        const ResultSet::TextRun numbers = readRun(rs_, rows_, col_.ogno);
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const i64 v = numericValue(numbers[size_t(i)]);
            if (v <= Decimal::kOne) continue;
            auto it = ix.constFind(v);
            if (it != ix.constEnd()) takeOver(i, it.value());
        }
    }

    void storeMatching()
    {
        // A row that took a student over gets the register's cells as they are kept, cut to
        // the column; the others keep theirs, written only where tidying changed them.
        std::vector<int> takenRows, takenFrom;
        std::vector<std::uint8_t> own(size_t(n_), 1);
        for (int i = 0; i < n_; ++i) {
            if (taken_[size_t(i)] < 0) continue;
            own[size_t(i)] = 0;
            takenRows.push_back(rows_[size_t(i)]);
            takenFrom.push_back(students_[size_t(taken_[size_t(i)])]);
        }
        auto takeTexts = [&](int col, int studentCol) {
            if (col < 0) return;
            if (studentCol >= 0) {
                rs_.copyTexts(col, takenRows, st_, studentCol, takenFrom, rs_.column(col).width);
            } else {
                const std::vector<QStringView> none(takenRows.size());
                rs_.setTexts(col, takenRows, none);
            }
        };
        writeTexts(col_.okul, okul_, &okul0_, &own);
        takeTexts(col_.okul, sc_.okul);
        writeSame(col_.skayit, Decimal::kOne);
        writeTexts(col_.isim, isim_, &isim0_, &own);
        takeTexts(col_.isim, sc_.adisoyadi);
        writeTexts(col_.sinif, sinif_, &sinif0_, &own);
        takeTexts(col_.sinif, sc_.sinif);
        writeTexts(col_.bolum, bolum_, &bolum0_, &own);
        takeTexts(col_.bolum, sc_.bolum);
        // Number and identity number change only on the rows that took a student over.
        takeTexts(col_.ogno, sc_.no);
        takeTexts(col_.kimlikno, sc_.ogkimno);
        writeNumbers(col_.ogr_id, ogrId_, Decimal::kOne);
        writeSame(col_.kat[5], i64(n_) * Decimal::kOne);
        // The class group: the school cut or padded to eight, then the class, at most 20 in all.
        std::vector<std::size_t> starts(size_t(n_) + 1, 0);
        kolejChars_.clear();
        for (int i = 0; i < n_; ++i) {
            starts[size_t(i)] = kolejChars_.size();
            const QStringView trimmed = okul_[size_t(i)].trimmed();
            const QStringView school = trimmed.first(std::min<qsizetype>(8, trimmed.size()));
            kolejChars_.append(school.utf16(), size_t(school.size()));
            kolejChars_.append(size_t(8 - school.size()), u' ');
            const QStringView cls = sinif_[size_t(i)];
            kolejChars_.append(cls.utf16(), size_t(std::min<qsizetype>(12, cls.size())));
        }
        starts[size_t(n_)] = kolejChars_.size();
        kolej_.resize(size_t(n_));
        for (int i = 0; i < n_; ++i)
            kolej_[size_t(i)] = QStringView(kolejChars_.data() + starts[size_t(i)], qsizetype(starts[size_t(i) + 1] - starts[size_t(i)]));
        writeTexts(col_.kolej, kolej_);
        if (sc_.girmedi >= 0) {
            std::vector<i64> raw(students_.size());
            for (size_t s = 0; s < students_.size(); ++s) raw[s] = studentTaken_[s] ? 0 : Decimal::kOne;
            // The run's own mark leaves the keys as they are, as long as the list shows the
            // same students in the same order afterwards.
            LevelKeys& kept = levelKeys();
            const bool keptHere = kept.stamp == st_.changeStamp();
            st_.setNumbers(sc_.girmedi, students_, raw);
            if (keptHere && st_.view() == students_) kept.stamp = st_.changeStamp();
        }
    }

    // --- step 2 ----------------------------------------------------------------------------

    // Booklet guess, then counts, nets and points of every row.
    void netvepuan()
    {
        const size_t slots = s_.dizina.size();
        std::array<std::vector<std::uint8_t>, 4> key;
        std::array<std::vector<char16_t>, 4> upper;  // booklet-guess keys: exact upper-case letters
        std::vector<std::uint8_t> test(slots), ders(slots);
        for (int k = 0; k < 4; ++k) {
            key[size_t(k)].resize(slots);
            upper[size_t(k)].resize(slots);
        }
        for (size_t n = 0; n < slots; ++n) {
            const auto& d = s_.dizina[n];
            test[n] = std::uint8_t(std::clamp(d.test, 0, 12));
            ders[n] = std::uint8_t(d.ders >= 1 && d.ders <= maxders_ ? d.ders : 0);
            for (int k = 0; k < 4; ++k) {
                const QString& c = d.key[size_t(k)];
                key[size_t(k)][n] = keyCode(c);
                const char16_t u = c.isEmpty() ? 0 : c[0].unicode();
                upper[size_t(k)][n] = (u >= u'A' && u <= u'E') ? u : 0;
            }
        }
        points_.assign(size_t(n_), {});
        std::array<std::vector<i64>, 7> previous;
        for (int p = 1; p <= 6; ++p) previous[size_t(p)] = readRaw(col_.puan[size_t(p)][0]);
        for (int i = 0; i < n_; ++i)
            for (int p = 1; p <= 6; ++p) points_[size_t(i)][size_t(p)] = previous[size_t(p)][size_t(i)] / 10;

        // Answers are read a block of rows at a time, so that their buffers stay small.
        constexpr size_t kBlock = 512;
        std::array<ResultSet::TextRun, 13> answers;
        // The booklet as read; a guess is written only to the rows that needed one.
        const ResultSet::TextRun ca = readRun(rs_, rows_, col_.ca);
        std::vector<int> guessedRows;
        std::vector<QStringView> guessed;
        static constexpr char16_t kGuess[4][2] = {u"a", u"b", u"c", u"d"};

        // Outputs: [test][0..4] correct and wrong of the tests in use.
        const size_t stride = size_t(maxtest_ + 1) * 5;
        std::vector<std::int16_t> correct(static_cast<size_t>(n_) * stride), wrong(size_t(n_) * stride);
        std::vector<std::uint8_t> ans(slots);
        std::vector<char16_t> raw(slots);
        std::uint8_t answerTable[128];
        for (int ch = 0; ch < 128; ++ch) answerTable[ch] = answerCode(char16_t(ch));
        // Slots in runs of one test and sub-lesson: a sheet is counted a run at a time on its
        // answer codes against the booklet's key codes, into that test's and sub-lesson's cells.
        struct Span { std::uint32_t from, to; std::uint8_t testCell, dersCell; };
        std::vector<Span> spans;
        for (size_t m = 0; m < slots; ++m) {
            const std::uint8_t tc = std::uint8_t(test[m] * 5), dc = ders[m] ? std::uint8_t(test[m] * 5 + ders[m]) : 0;
            if (spans.empty() || spans.back().testCell != tc || spans.back().dersCell != dc)
                spans.push_back({std::uint32_t(m), std::uint32_t(m), tc, dc});
            spans.back().to = std::uint32_t(m + 1);
        }
        // A test past the ones in use has no cells.
        std::erase_if(spans, [&](const Span& sp) { return sp.testCell >= stride; });
        for (int i = 0; i < n_; ++i) {
            if (size_t(i) % kBlock == 0) {
                const auto block = std::span<const int>(rows_).subspan(size_t(i), std::min(kBlock, size_t(n_ - i)));
                for (int t = 1; t <= maxtest_; ++t) answers[size_t(t)] = readRun(rs_, block, col_.testcev[size_t(t)]);
            }
            // The row's answers laid out by slot, each test cut or padded to its slots, as
            // answer codes (a blank is no answer); as characters only for a booklet guess.
            auto layOut = [&](auto put, auto pad) {
                size_t offset = 0;
                for (int t = 1; t <= maxtest_; ++t) {
                    const size_t w = std::min(slots - offset, size_t(std::max(0, s_.slots[size_t(t)])));
                    const QStringView text = answers[size_t(t)][size_t(i) % kBlock];
                    const size_t m = std::min(w, size_t(text.size()));
                    const char16_t* src = text.utf16();
                    for (size_t j = 0; j < m; ++j) put(offset + j, src[j]);
                    for (size_t j = m; j < w; ++j) pad(offset + j);
                    offset += w;
                }
                for (size_t j = offset; j < slots; ++j) pad(j);
            };
            layOut([&](size_t at, char16_t ch) { ans[at] = ch < 128 ? answerTable[ch] : 0; },
                   [&](size_t at) { ans[at] = 0; });
            const QStringView c = ca[size_t(i)];
            int booklet = 0;
            if (c.size() == 1 && c[0] >= u'A' && c[0] <= u'D') {
                booklet = c[0].unicode() - u'A';
            } else {
                layOut([&](size_t at, char16_t ch) { raw[at] = ch; }, [&](size_t at) { raw[at] = u' '; });
                const char16_t* a = raw.data();
                int best = 0, bestCount = 0;
                for (int k = 0; k < 4; ++k) {
                    int count = 0;
                    const auto& u = upper[size_t(k)];
                    for (size_t m = 0; m < slots; ++m) count += u[m] != 0 && a[m] == u[m];
                    if (count > bestCount) { best = k; bestCount = count; }
                }
                booklet = best;
                const QStringView guess(kGuess[best], 1);
                if (c != guess || ca.nulls[size_t(i)]) {
                    guessedRows.push_back(rows_[size_t(i)]);
                    guessed.push_back(guess);
                }
            }
            // A slot is correct when its key is "." or the answer's letter; wrong when it has a
            // key and an answer that is not correct; a key of a digit no answer matches.
            const std::uint8_t* k = key[size_t(booklet)].data();
            const std::uint8_t* a = ans.data();
            std::int16_t* cor = correct.data() + size_t(i) * stride;
            std::int16_t* wro = wrong.data() + size_t(i) * stride;
            for (const Span& sp : spans) {
                int right = 0, bad = 0;
                for (std::uint32_t m = sp.from; m < sp.to; ++m) {
                    const unsigned ac = a[m], kc = k[m];
                    const unsigned ok = unsigned(kc == 1) | (unsigned(ac != 0) & unsigned(ac == kc));
                    right += int(ok);
                    bad += int(unsigned(kc != 0) & unsigned(ac != 0) & (ok ^ 1u));
                }
                cor[sp.testCell] = std::int16_t(cor[sp.testCell] + right);
                wro[sp.testCell] = std::int16_t(wro[sp.testCell] + bad);
                if (sp.dersCell) {
                    cor[sp.dersCell] = std::int16_t(cor[sp.dersCell] + right);
                    wro[sp.dersCell] = std::int16_t(wro[sp.dersCell] + bad);
                }
            }
            PointInput in;
            in.sinav = s_.sinav;
            in.maxtest = maxtest_;
            for (int p = 1; p <= 6; ++p) in.previous[size_t(p)] = points_[size_t(i)][size_t(p)];
            for (int t = 1; t <= maxtest_; ++t) {
                in.net[size_t(t)] = net100(cor[t * 5], wro[t * 5], s_.dogyan);
                in.gercek[size_t(t)] = s_.gercek[size_t(t)][6];
            }
            const auto pts = puanla(in);
            for (int p = 1; p <= 6; ++p)
                if (pts[size_t(p)]) points_[size_t(i)][size_t(p)] = *pts[size_t(p)];
            tick(StepNets, i + 1, n_);
        }

        if (col_.ca >= 0) rs_.setTexts(col_.ca, guessedRows, guessed);
        std::vector<i64> column(static_cast<size_t>(n_));
        auto store = [&](int col, const std::vector<std::int16_t>& from, size_t at) {
            if (col < 0) return;
            for (int i = 0; i < n_; ++i) column[size_t(i)] = i64(from[size_t(i) * stride + at]) * Decimal::kOne;
            rs_.setNumbers(col, rows_, column);
        };
        for (int t = 1; t <= maxtest_; ++t) {
            store(col_.testd[size_t(t)][0], correct, size_t(t) * 5);
            store(col_.testy[size_t(t)][0], wrong, size_t(t) * 5);
            if (const int col = col_.testnet[size_t(t)]; col >= 0) {
                for (int i = 0; i < n_; ++i) {
                    const size_t at = size_t(i) * stride + size_t(t) * 5;
                    column[size_t(i)] = net100(correct[at], wrong[at], s_.dogyan) * 100;
                }
                rs_.setNumbers(col, rows_, column);
            }
            for (int d = 1; d <= maxders_; ++d) {
                store(col_.testd[size_t(t)][size_t(d)], correct, size_t(t) * 5 + size_t(d));
                store(col_.testy[size_t(t)][size_t(d)], wrong, size_t(t) * 5 + size_t(d));
            }
        }
        // Point kinds the type computes; the others keep their cells as they are.
        PointInput probe;
        probe.sinav = s_.sinav;
        probe.maxtest = maxtest_;
        const auto kinds = puanla(probe);
        for (int p = 1; p <= 6; ++p) {
            if (!kinds[size_t(p)]) continue;
            for (int i = 0; i < n_; ++i) column[size_t(i)] = points_[size_t(i)][size_t(p)];
            writeNumbers(col_.puan[size_t(p)][0], column, 10);
        }
    }

    i64 mean(i64 sum, i64 count) const { return count > 0 ? divRound(sum, count) : 0; }

    // Step 3.
    void gen_ortalama()
    {
        for (int p = 1; p <= maxpuan_; ++p) {
            i64 sum = 0;
            for (int i = 0; i < n_; ++i) sum += points_[size_t(i)][size_t(p)];
            writeSame(col_.puan[size_t(p)][4], mean(sum, n_) * 10);
        }
    }

    // Steps 4 to 6: groups by school, department and class group (the value without outer
    // blanks, letter case folded).
    void hes_ortalama(int g)
    {
        const int step = StepSchools + g;
        const auto& values = g == 0 ? okul_ : g == 1 ? bolum_ : kolej_;
        QHash<QString, int> ids;
        std::vector<QString> names;
        auto& gid = gid_[size_t(g)];
        gid.assign(size_t(n_), 0);
        QHash<QStringView, int> byValue;  // the same text always falls in the same group
        for (int i = 0; i < n_; ++i) {
            const QStringView value = values[size_t(i)];
            if (auto seen = byValue.constFind(value); seen != byValue.constEnd()) {
                gid[size_t(i)] = seen.value();
                continue;
            }
            const QString key = caseKey(value.trimmed());
            auto it = ids.constFind(key);
            if (it == ids.constEnd()) {
                it = ids.insert(key, int(names.size()));
                names.push_back(key);
            }
            gid[size_t(i)] = it.value();
            byValue.insert(value, it.value());
        }
        const int count = int(names.size());
        groupCount_[size_t(g)] = count;
        begin(step, count);
        std::vector<i64> size(static_cast<size_t>(count), 0);
        std::vector<std::array<i64, 7>> sums(static_cast<size_t>(count));
        for (int i = 0; i < n_; ++i) {
            const size_t k = size_t(gid[size_t(i)]);
            ++size[k];
            for (int p = 1; p <= maxpuan_; ++p) sums[k][size_t(p)] += points_[size_t(i)][size_t(p)];
        }
        // Groups in ascending order of their value, as the form counts them.
        std::vector<int> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return platform::trCompare(names[size_t(a)], names[size_t(b)]) < 0; });
        for (int k = 0; k < count; ++k) {
            auto& s = sums[size_t(order[size_t(k)])];
            for (int p = 1; p <= maxpuan_; ++p) s[size_t(p)] = mean(s[size_t(p)], size[size_t(order[size_t(k)])]);
            tick(step, k + 1, count);
        }
        std::vector<i64> column(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) column[size_t(i)] = size[size_t(gid[size_t(i)])];
        writeNumbers(col_.kat[size_t(g + 1)], column, Decimal::kOne);
        for (int p = 1; p <= maxpuan_; ++p) {
            for (int i = 0; i < n_; ++i) column[size_t(i)] = sums[size_t(gid[size_t(i)])][size_t(p)];
            writeNumbers(col_.puan[size_t(p)][size_t(g + 1)], column, 10);
        }
        end(step, count, count);
    }

    // Rows by descending value, equal values in row order.
    static void descending(const std::vector<i64>& v, std::vector<int>& order)
    {
        std::iota(order.begin(), order.end(), 0);
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        if (v.empty() || *lo < INT32_MIN || *hi > INT32_MAX || v.size() > UINT32_MAX) {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[size_t(a)] > v[size_t(b)]; });
            return;
        }
        // Sorted by the point's half alone, eleven bits at a pass: each pass keeps the order
        // it is given, so rows of equal points stay in row order.
        std::vector<std::uint64_t> packed(v.size()), spare(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            packed[i] = (std::uint64_t(std::uint32_t(i64(INT32_MAX) - v[i])) << 32) | std::uint32_t(i);
        for (const int shift : {32, 43, 54}) {
            std::array<std::uint32_t, 2049> at{};
            for (const std::uint64_t x : packed) ++at[((x >> shift) & 0x7FF) + 1];
            for (size_t d = 1; d < at.size(); ++d) at[d] += at[d - 1];
            for (const std::uint64_t x : packed) spare[at[(x >> shift) & 0x7FF]++] = x;
            packed.swap(spare);
        }
        for (size_t k = 0; k < v.size(); ++k) order[k] = int(std::uint32_t(packed[k]));
    }

    // Step 7: one descending order a point kind; one walk ranks overall and in every group.
    void hes_sira()
    {
        std::vector<int> order(static_cast<size_t>(n_));
        std::array<std::vector<int>, 4> rank;
        for (auto& r : rank) r.resize(size_t(n_));
        std::vector<i64> v(static_cast<size_t>(n_));
        for (int p = 1; p <= maxpuan_; ++p) {
            for (int i = 0; i < n_; ++i) v[size_t(i)] = points_[size_t(i)][size_t(p)];
            descending(v, order);
            struct State { int pos = 0, rank = 0; i64 last = 0; };
            std::array<std::vector<State>, 4> st;
            st[0].assign(1, {});
            for (int g = 0; g < 3; ++g) st[size_t(g + 1)].assign(size_t(groupCount_[size_t(g)]), {});
            for (int i : order) {
                for (int g = 0; g < 4; ++g) {
                    State& s = st[size_t(g)][g == 0 ? 0 : size_t(gid_[size_t(g - 1)][size_t(i)])];
                    ++s.pos;
                    if (s.pos == 1 || v[size_t(i)] != s.last) s.rank = s.pos;
                    s.last = v[size_t(i)];
                    rank[size_t(g)][size_t(i)] = s.rank;
                }
            }
            for (int g = 0; g < 4; ++g) writeNumbers(col_.sira_[size_t(p)][size_t(g)], rank[size_t(g)], Decimal::kOne);
            tick(StepRanks, p, maxpuan_);
        }
        rs_.clearFilter();
    }

    // Step 8: the rows numbered in name order; the set ordered by name, the first current.
    void sirayaz()
    {
        // Every key in one buffer.
        std::string key, keyBytes;
        std::vector<std::size_t> keyAt(size_t(n_) + 1, 0);
        std::vector<std::uint64_t> heads(static_cast<size_t>(n_));
        std::vector<std::uint8_t> simple(static_cast<size_t>(n_));
        // Names compare without their padding: a name from the reader keeps its field's
        // blanks, a matched one the register's text without them.
        std::vector<QStringView> name(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) name[size_t(i)] = isim_[size_t(i)].trimmed();
        for (int i = 0; i < n_; ++i) {
            simple[size_t(i)] = orderKey(name[size_t(i)], key);
            heads[size_t(i)] = keyHead(key);
            keyAt[size_t(i)] = keyBytes.size();
            keyBytes += key;
        }
        keyAt[size_t(n_)] = keyBytes.size();
        auto keyOf = [&](int i) {
            return std::string_view(keyBytes.data() + keyAt[size_t(i)], keyAt[size_t(i) + 1] - keyAt[size_t(i)]);
        };
        std::vector<int> order(static_cast<size_t>(n_));
        std::iota(order.begin(), order.end(), 0);
        if (std::all_of(simple.begin(), simple.end(), [](std::uint8_t x) { return x != 0; })) {
            // Keys alone decide, equal names in row order: the first sixteen bytes as two
            // numbers, the rest of the key only when they are equal.
            struct Entry { std::uint64_t head, next; int row; };
            std::vector<Entry> e(static_cast<size_t>(n_));
            for (int i = 0; i < n_; ++i) {
                const std::string_view k = keyOf(i);
                e[size_t(i)] = {heads[size_t(i)], keyHead(k.size() > 8 ? k.substr(8) : std::string_view()), i};
            }
            std::sort(e.begin(), e.end(), [&](const Entry& a, const Entry& b) {
                if (a.head != b.head) return a.head < b.head;
                if (a.next != b.next) return a.next < b.next;
                const std::string_view ka = keyOf(a.row), kb = keyOf(b.row);
                if (ka.size() > 16 || kb.size() > 16)
                    if (const int c = ka.substr(std::min<size_t>(16, ka.size())).compare(kb.substr(std::min<size_t>(16, kb.size())));
                        c != 0)
                        return c < 0;
                return a.row < b.row;
            });
            for (int k = 0; k < n_; ++k) order[size_t(k)] = e[size_t(k)].row;
        } else {
            const QCollator& col = foldedCollator();
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                if (simple[size_t(a)] && simple[size_t(b)]) {
                    if (heads[size_t(a)] != heads[size_t(b)]) return heads[size_t(a)] < heads[size_t(b)];
                    return keyOf(a) < keyOf(b);
                }
                return col.compare(name[size_t(a)], name[size_t(b)]) < 0;
            });
        }
        std::vector<int> sira(static_cast<size_t>(n_));
        for (int k = 0; k < n_; ++k) sira[size_t(order[size_t(k)])] = k + 1;
        writeNumbers(col_.sira, sira, Decimal::kOne);
        if (col_.isim >= 0) {
            rs_.defineOrder(QStringLiteral("isim"), {QStringLiteral("isim")});
            rs_.setOrder(QStringLiteral("isim"));
        }
        if (n_ > 0) rs_.setCurrent(rows_[size_t(order[0])]);
    }

    ResultSet& rs_;
    ResultSet& st_;
    const Setup& s_;
    const Progress& progress_;
    Columns col_;
    StudentCols sc_{};
    int maxtest_ = 0, maxders_ = 0, maxpuan_ = 0;
    std::vector<int> rows_, students_;
    int n_ = 0, matched_ = 0;
    ResultSet::TextRun isim0_, okul0_, sinif0_, bolum0_;  // as read
    // Views into what was read, the level list's texts and the class groups built here.
    std::vector<QStringView> isim_, okul_, sinif_, bolum_, kolej_;
    std::u16string kolejChars_;
    std::vector<i64> ogrId_;
    std::vector<i64> recNo_;                  // by student position, null = 0
    std::vector<int> taken_;                  // student position taken over by a row, -1 none
    std::vector<std::uint8_t> studentTaken_;  // by student position
    std::map<int, ResultSet::TextRun> studentTexts_;
    std::vector<std::array<i64, 7>> points_;
    std::array<std::vector<int>, 3> gid_;
    std::array<int, 3> groupCount_{};
};

}  // namespace

void forgetRegisterKeys()
{
    LevelKeys& k = levelKeys();
    k.stamp = 0;
    std::vector<int>().swap(k.students);
    k.byColumn.clear();
}

int registerKeyBuilds() { return levelKeys().builds; }

Setup Setup::fromGlobals()
{
    const auto& G = core::g();
    Setup s;
    s.sinav = G.ak_sinav.toInt();
    s.maxtest = std::clamp(G.maxtest.toInt(), 0, 12);
    s.maxders = std::clamp(G.maxders.toInt(), 0, 4);
    s.maxpuan = std::clamp(G.maxpuan.toInt(), 0, 6);
    s.dogyan = G._dogyan;
    for (int t = 1; t <= 12; ++t) s.slots[size_t(t)] = t <= s.maxtest ? G.r_ssdbf[size_t(t)][6] : 0;
    s.gercek = G.r_ssgercek;
    s.dizina = G.dizina;
    return s;
}

void hesapla(ResultSet& sele1, ResultSet& ogrenci2, const Setup& setup, int havuz, const Progress& progress)
{
    Run run(sele1, ogrenci2, setup, progress);
    run.all(havuz);
}

void hesapla(const Progress& progress)
{
    hesapla(platform::cursor(QStringLiteral("cur_sele1")), platform::cursor(QStringLiteral("ogrenci2")),
            Setup::fromGlobals(), core::g().havuz, progress);
}

i64 net100(int correct, int wrong, int dogyan)
{
    if (dogyan <= 0) return i64(correct) * 100;
    return divRound((i128(correct) * dogyan - wrong) * 100, dogyan);
}

std::array<i64, 7> puanhesap(int type, const PointInput& in)
{
    std::array<i64, 7> hespuan{};
    if (type == 1) {
        hespuan[3] = lgsPoint(in);
    } else if (type == 2) {
        int q = 0;
        for (int t = 1; t <= std::clamp(in.maxtest, 0, 12); ++t) q += in.gercek[size_t(t)];
        hespuan[1] = tytPoint(in.net[1] + in.net[2] + in.net[3] + in.net[4], q);
    } else if (type == 3) {
        const i64 tyt = std::max<i64>(in.previous[4], 300000);
        hespuan[1] = aytPoint(in, tyt, 3, 4);
        hespuan[2] = aytPoint(in, tyt, 1, 3);
        hespuan[3] = aytPoint(in, tyt, 1, 2);
    }
    return hespuan;
}

std::array<std::optional<i64>, 7> puanla(const PointInput& in)
{
    std::array<std::optional<i64>, 7> out;
    const int maxtest = std::clamp(in.maxtest, 0, 12);
    const auto& N = in.net;
    auto sum = [&](int from, int to) {
        i64 s = 0;
        for (int t = from; t <= to; ++t) s += N[size_t(t)];
        return s;
    };
    auto real = [&](int from, int to) {
        int s = 0;
        for (int t = from; t <= to; ++t) s += in.gercek[size_t(t)];
        return s;
    };
    switch (in.sinav) {
    case 1:
        out[1] = 10 * sum(1, 4);
        out[2] = 10 * sum(5, 6);
        out[3] = puanhesap(1, in)[3];
        break;
    case 2:
        out[1] = puanhesap(2, in)[1];
        out[2] = 10 * sum(1, 2);
        out[3] = 10 * sum(3, 4);
        out[4] = 10 * sum(1, 4);
        break;
    case 3: {
        const auto h = puanhesap(3, in);
        out[1] = h[1];
        out[2] = h[2];
        out[3] = h[3];
        break;
    }
    case 4: out[1] = divRound(i128(4) * in.previous[2] + i128(375) * N[1], 10); break;
    case 5:
        out[1] = in.gercek[1] > 0 ? divRound(i128(1000) * N[1], in.gercek[1]) : 0;
        out[2] = 0;
        break;
    case 7:
        out[1] = 30 * N[2] + 6 * N[1];
        out[2] = 30 * N[1] + 6 * N[2];
        out[3] = 80 * N[1] + 18 * N[2];
        break;
    case 12: case 14: {
        const i64 t = sum(1, 12);
        const int q = real(1, 12);
        out[1] = q > 0 && t > 0 ? divRound(i128(1000) * t, q) : 0;
        out[2] = 10 * t;
        break;
    }
    case 15:
        out[1] = tyt10Point(in);
        out[2] = 10 * sum(1, 10);
        break;
    case 16: case 17: case 18: case 19: case 20:
        out[1] = tytPoint(sum(1, maxtest), real(1, maxtest));
        out[2] = 10 * sum(1, maxtest);
        break;
    case 32: out[1] = 10 * N[1]; break;
    default: break;  // 8, 9, 13 and the types without a model keep their points
    }
    return out;
}

// The whole number after leading blanks and a sign, its digits read while the value stays
// at most `most`; `i` is left after them.
static i64 leadingDigits(QStringView text, qsizetype& i, bool& negative, i64 most)
{
    i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    i64 v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (v > (most - 9) / 10) break;
        v = v * 10 + (text[i].unicode() - u'0');
    }
    return v;
}

i64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    const i64 v = leadingDigits(text, i, negative, INT64_MAX);
    return negative ? -v : v;
}

i64 numericValue(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    i64 v = leadingDigits(text, i, negative, INT64_MAX / Decimal::kOne) * Decimal::kOne;
    if (i < text.size() && text[i] == u'.') {
        i64 unit = Decimal::kOne;
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && unit > 1; ++i) {
            unit /= 10;
            v += unit * (text[i].unicode() - u'0');
        }
    }
    return negative ? -v : v;
}

QString caseKey(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    foldInto(text, o);
    return out;
}

}  // namespace sinav
