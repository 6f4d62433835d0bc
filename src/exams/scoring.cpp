#include "exams/scoring.h"

#include "platform/table/decimal.h"
#include "platform/text/turkish.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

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

QString cut(const QString& s, int width) { return width > 0 && s.size() > width ? s.left(width) : s; }

QStringView rightTrimmed(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

// Name order: the Turkish alphabet, letter case folded, for names of Turkish letters, digits,
// blanks and the usual marks; any other name is compared through the collator.
constexpr char16_t kAlphabet[] = u"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";

bool orderKey(QStringView name, QString& key)
{
    key.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c == u'i') c = u'İ';
        else if (c == u'ı') c = u'I';
        else if (c < 128 && c >= u'a' && c <= u'z') c = char16_t(c - 32);
        else if (c >= 128) c = QChar(c).toUpper().unicode();
        char16_t rank = 0;
        if (c == u' ') rank = 1;
        else if (c == u'-') rank = 2;
        else if (c == u'.') rank = 3;
        else if (c >= u'0' && c <= u'9') rank = char16_t(10 + (c - u'0'));
        else
            for (int a = 0; kAlphabet[a]; ++a)
                if (kAlphabet[a] == c) { rank = char16_t(100 + a); break; }
        if (!rank) return false;
        key[i] = QChar(rank);
    }
    return true;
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

int bookletOf(const QString& ca)
{
    if (ca.isEmpty()) return 0;
    switch (ca[0].unicode()) {
    case u'B': case u'b': return 1;
    case u'C': case u'c': return 2;
    case u'D': case u'd': return 3;
    default: return 0;
    }
}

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
        tidy();
        match(havuz);
        buildKolej();
        end(StepMatch, matched_, n_);
        begin(StepNets, n_);
        scoreRows();
        end(StepNets, n_, n_);
        begin(StepAverages, 0);
        averages();
        end(StepAverages, 0, 0);
        for (int g = 0; g < 3; ++g) groups(g);
        begin(StepRanks, maxpuan_);
        ranks();
        end(StepRanks, maxpuan_, maxpuan_);
        begin(StepNumbering, 0);
        numbering();
        end(StepNumbering, 0, 0);
    }

private:
    void begin(int step, int total) { if (progress_) progress_(step, 0, total, false); }
    void tick(int step, int cur, int total) { if (progress_) progress_(step, cur, total, false); }
    void end(int step, int cur, int total) { if (progress_) progress_(step, cur, total, true); }

    QString text(int row, int col) const
    {
        return col >= 0 && !rs_.isNull(row, col) ? rs_.text(row, col) : QString();
    }
    void putText(int row, int col, const QString& v)
    {
        if (col < 0) return;
        const QString c = cut(v, rs_.column(col).width);
        if (!rs_.isNull(row, col) && rs_.text(row, col) == c) return;
        rs_.setValue(row, col, c);
    }
    // `raw` in ten-thousandths.
    void putRaw(int row, int col, i64 raw)
    {
        if (col < 0) return;
        if (!rs_.isNull(row, col) && rs_.number(row, col).raw() == raw) return;
        rs_.setValue(row, col, QVariant::fromValue(Decimal::fromRaw(raw)));
    }
    void putInt(int row, int col, i64 v) { putRaw(row, col, v * Decimal::kOne); }
    void putPoint(int row, int col, i64 thousandths) { putRaw(row, col, thousandths * 10); }

    // Step 1: every row without filter or order; school code trimmed, marked changed, name
    // without leading blanks.
    void tidy()
    {
        rs_.clearFilter();
        rs_.setOrder(QString());
        rows_ = rs_.view();
        n_ = int(rows_.size());
        isim_.resize(size_t(n_));
        okul_.resize(size_t(n_));
        sinif_.resize(size_t(n_));
        bolum_.resize(size_t(n_));
        ogrId_.assign(size_t(n_), 0);
        for (int i = 0; i < n_; ++i) {
            const int r = rows_[size_t(i)];
            QString okul = text(r, col_.okul).trimmed();
            putText(r, col_.okul, okul);
            okul_[size_t(i)] = okul;
            putInt(r, col_.skayit, 1);
            QString isim = text(r, col_.isim);
            if (!isim.isEmpty() && isim[0].isSpace()) {
                qsizetype k = 0;
                while (k < isim.size() && isim[k].isSpace()) ++k;
                isim = isim.mid(k);
                putText(r, col_.isim, isim);
            }
            isim_[size_t(i)] = isim;
            sinif_[size_t(i)] = text(r, col_.sinif);
            bolum_[size_t(i)] = text(r, col_.bolum);
            ogrId_[size_t(i)] = col_.ogr_id >= 0 && !rs_.isNull(r, col_.ogr_id) ? rs_.number(r, col_.ogr_id).wholePart() : 0;
        }
    }

    // Student columns of the level list.
    struct StudentCols {
        int rec_no, no, adisoyadi, sinif, okul, bolum, ogkimno, girmedi;
    };

    void match(int havuz)
    {
        auto c = [&](const char* n) { return st_.columnIndex(QString::fromLatin1(n)); };
        sc_ = {c("rec_no"), c("no"), c("adisoyadi"), c("sinif"), c("okul"), c("bolum"), c("ogkimno"), c("girmedi")};
        students_ = st_.view();
        if (sc_.girmedi >= 0)
            for (int s : students_)
                if (st_.isNull(s, sc_.girmedi) || st_.number(s, sc_.girmedi).raw() != Decimal::kOne)
                    st_.setValue(s, sc_.girmedi, 1);
        matched_ = 0;
        if (havuz == ByName) matchByName();
        else if (havuz == ByIdentity) matchByKey(sc_.ogkimno, col_.kimlikno, 8);
        else if (havuz == ByNumber) matchByNumber();
        for (int i = 0; i < n_; ++i) putInt(rows_[size_t(i)], col_.kat[5], n_);
    }

    QString studentText(int s, int col) const
    {
        return col >= 0 && !st_.isNull(s, col) ? st_.text(s, col) : QString();
    }

    void takeOver(int i, int s)
    {
        ++matched_;
        tick(StepMatch, matched_, n_);
        if (sc_.girmedi >= 0) st_.setValue(s, sc_.girmedi, 0);
        const int r = rows_[size_t(i)];
        const QString isim = cut(studentText(s, sc_.adisoyadi), col_.isim >= 0 ? rs_.column(col_.isim).width : 0);
        putText(r, col_.isim, isim);
        isim_[size_t(i)] = isim;
        putText(r, col_.ogno, studentText(s, sc_.no));
        const QString sinif = cut(studentText(s, sc_.sinif), col_.sinif >= 0 ? rs_.column(col_.sinif).width : 0);
        putText(r, col_.sinif, sinif);
        sinif_[size_t(i)] = sinif;
        const QString okul = cut(studentText(s, sc_.okul), col_.okul >= 0 ? rs_.column(col_.okul).width : 0);
        putText(r, col_.okul, okul);
        okul_[size_t(i)] = okul;
        const QString bolum = cut(studentText(s, sc_.bolum), col_.bolum >= 0 ? rs_.column(col_.bolum).width : 0);
        putText(r, col_.bolum, bolum);
        bolum_[size_t(i)] = bolum;
        putText(r, col_.kimlikno, studentText(s, sc_.ogkimno));
        const i64 id = sc_.rec_no >= 0 && !st_.isNull(s, sc_.rec_no) ? st_.number(s, sc_.rec_no).wholePart() : 0;
        putInt(r, col_.ogr_id, id);
        ogrId_[size_t(i)] = id;
    }

    // Index of a text column of the level list: the key without trailing blanks, letter case
    // folded; a text that begins with a blank can never be looked up. Equal keys: the first
    // in file order.
    QHash<QString, int> firstIndex(int col) const
    {
        QHash<QString, int> ix;
        ix.reserve(qsizetype(students_.size()));
        if (col < 0) return ix;
        for (int s : students_) {
            const QString v = studentText(s, col);
            if (v.isEmpty() || v[0].isSpace()) continue;
            const QString k = caseKey(rightTrimmed(v));
            if (!ix.contains(k)) ix.insert(k, s);
        }
        return ix;
    }

    void matchByName()
    {
        const QHash<QString, int> ix = firstIndex(sc_.adisoyadi);
        auto look = [&](int i, const QString& t) {
            if (t.size() <= 5) return false;
            auto it = ix.constFind(caseKey(t));
            if (it == ix.constEnd()) return false;
            takeOver(i, it.value());
            return true;
        };
        for (int i = 0; i < n_; ++i) look(i, isim_[size_t(i)].trimmed());
        for (int i = 0; i < n_; ++i) putInt(rows_[size_t(i)], col_.kat[5], n_);
        tick(StepMatch, matched_, n_);
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const QString t = isim_[size_t(i)].trimmed();
            if (t.size() <= 5) continue;
            const qsizetype x = t.indexOf(u' ', 1);
            if (x < 0) continue;
            look(i, t.mid(x, 20).trimmed() + u' ' + t.left(x + 1).trimmed());
        }
    }

    void matchByKey(int studentCol, int rowCol, int minLength)
    {
        const QHash<QString, int> ix = firstIndex(studentCol);
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const QString t = text(rows_[size_t(i)], rowCol).trimmed();
            if (t.size() <= minLength) continue;
            auto it = ix.constFind(caseKey(t));
            if (it != ix.constEnd()) takeOver(i, it.value());
        }
    }

    void matchByNumber()
    {
        QHash<i64, int> ix;
        for (int s : students_) {
            const i64 v = leadingNumber(studentText(s, sc_.no));
            if (!ix.contains(v)) ix.insert(v, s);
        }
        for (int i = 0; i < n_; ++i) {
            if (ogrId_[size_t(i)] != 0) continue;
            const i64 v = leadingNumber(text(rows_[size_t(i)], col_.ogno));
            if (v <= 1) continue;
            auto it = ix.constFind(v);
            if (it != ix.constEnd()) takeOver(i, it.value());
        }
    }

    // The class group: the school left-aligned in 8 characters and the class, 20 in all,
    // from the row's final school and class.
    void buildKolej()
    {
        kolej_.resize(size_t(n_));
        for (int i = 0; i < n_; ++i) {
            QString k = (okul_[size_t(i)].trimmed().leftJustified(8, u' ', true) + sinif_[size_t(i)]).left(20);
            putText(rows_[size_t(i)], col_.kolej, k);
            kolej_[size_t(i)] = std::move(k);
        }
    }

    // Step 2: booklet guess, then counts, nets and points of every row.
    void scoreRows()
    {
        const size_t slots = s_.dizina.size();
        std::array<std::vector<std::uint8_t>, 4> key;
        std::vector<std::uint8_t> test(slots), ders(slots);
        for (auto& k : key) k.resize(slots);
        for (size_t n = 0; n < slots; ++n) {
            const auto& d = s_.dizina[n];
            test[n] = std::uint8_t(std::clamp(d.test, 0, 12));
            ders[n] = std::uint8_t(d.ders >= 1 && d.ders <= maxders_ ? d.ders : 0);
            for (int k = 0; k < 4; ++k) key[size_t(k)][n] = keyCode(d.key[size_t(k)]);
        }
        std::array<std::vector<char16_t>, 4> upper;  // booklet-guess keys: exact upper-case letters
        for (int k = 0; k < 4; ++k) {
            upper[size_t(k)].resize(slots);
            for (size_t n = 0; n < slots; ++n) {
                const QString& c = s_.dizina[n].key[size_t(k)];
                const char16_t u = c.isEmpty() ? 0 : c[0].unicode();
                upper[size_t(k)][n] = (u >= u'A' && u <= u'E') ? u : 0;
            }
        }
        previous_.assign(size_t(n_), {});
        for (int i = 0; i < n_; ++i)
            for (int p = 1; p <= 6; ++p) {
                const int c = col_.puan[size_t(p)][0];
                if (c >= 0 && !rs_.isNull(rows_[size_t(i)], c))
                    previous_[size_t(i)][size_t(p)] = rs_.number(rows_[size_t(i)], c).raw() / 10;
            }
        points_ = previous_;

        std::vector<char16_t> raw(slots);
        std::vector<std::uint8_t> ans(slots);
        for (int i = 0; i < n_; ++i) {
            const int r = rows_[size_t(i)];
            size_t n = 0;
            for (int t = 1; t <= maxtest_; ++t) {
                const QString a = text(r, col_.testcev[size_t(t)]);
                const int w = std::max(0, s_.slots[size_t(t)]);
                for (int b = 0; b < w && n < slots; ++b, ++n) raw[n] = b < a.size() ? a[b].unicode() : u' ';
            }
            for (; n < slots; ++n) raw[n] = u' ';
            for (size_t m = 0; m < slots; ++m) ans[m] = answerCode(raw[m]);

            QString ca = text(r, col_.ca);
            if (!(ca.size() == 1 && ca[0] >= u'A' && ca[0] <= u'D')) {
                int best = 0, bestCount = 0;
                for (int k = 0; k < 4; ++k) {
                    int count = 0;
                    const auto& u = upper[size_t(k)];
                    for (size_t m = 0; m < slots; ++m) count += u[m] != 0 && raw[m] == u[m];
                    if (count > bestCount) { best = k; bestCount = count; }
                }
                ca = QString(QChar(u'a' + best));
                putText(r, col_.ca, ca);
            }
            const auto& k = key[size_t(bookletOf(ca))];
            int correct[13][5] = {}, wrong[13][5] = {};
            for (size_t m = 0; m < slots; ++m) {
                const std::uint8_t kc = k[m];
                if (!kc) continue;
                const std::uint8_t ac = ans[m];
                int (*into)[5];
                if (kc == 1 || (ac != 0 && ac == kc)) into = correct;
                else if (ac != 0) into = wrong;
                else continue;
                ++into[test[m]][0];
                if (ders[m]) ++into[test[m]][ders[m]];
            }
            PointInput in;
            in.sinav = s_.sinav;
            in.maxtest = maxtest_;
            in.previous = previous_[size_t(i)];
            for (int t = 1; t <= maxtest_; ++t) {
                const i64 net = net100(correct[t][0], wrong[t][0], s_.dogyan);
                in.net[size_t(t)] = net;
                in.gercek[size_t(t)] = s_.gercek[size_t(t)][6];
                putInt(r, col_.testd[size_t(t)][0], correct[t][0]);
                putInt(r, col_.testy[size_t(t)][0], wrong[t][0]);
                putRaw(r, col_.testnet[size_t(t)], net * 100);
                for (int d = 1; d <= maxders_; ++d) {
                    putInt(r, col_.testd[size_t(t)][size_t(d)], correct[t][d]);
                    putInt(r, col_.testy[size_t(t)][size_t(d)], wrong[t][d]);
                }
            }
            const auto pts = puanla(in);
            for (int p = 1; p <= 6; ++p)
                if (pts[size_t(p)]) {
                    points_[size_t(i)][size_t(p)] = *pts[size_t(p)];
                    putPoint(r, col_.puan[size_t(p)][0], *pts[size_t(p)]);
                }
            tick(StepNets, i + 1, n_);
        }
    }

    i64 mean(i64 sum, i64 count) const { return count > 0 ? divRound(sum, count) : 0; }

    // Step 3.
    void averages()
    {
        for (int p = 1; p <= maxpuan_; ++p) {
            i64 sum = 0;
            for (int i = 0; i < n_; ++i) sum += points_[size_t(i)][size_t(p)];
            const i64 m = mean(sum, n_);
            for (int i = 0; i < n_; ++i) putPoint(rows_[size_t(i)], col_.puan[size_t(p)][4], m);
        }
    }

    // Steps 4 to 6: groups by school, department and class group (the value without outer
    // blanks, letter case folded).
    void groups(int g)
    {
        const int step = StepSchools + g;
        const auto& values = g == 0 ? okul_ : g == 1 ? bolum_ : kolej_;
        QHash<QString, int> ids;
        std::vector<QString> names;
        auto& gid = gid_[size_t(g)];
        gid.assign(size_t(n_), 0);
        for (int i = 0; i < n_; ++i) {
            const QString key = caseKey(values[size_t(i)].trimmed());
            auto it = ids.constFind(key);
            if (it == ids.constEnd()) {
                it = ids.insert(key, int(names.size()));
                names.push_back(key);
            }
            gid[size_t(i)] = it.value();
        }
        const int count = int(names.size());
        groupCount_[size_t(g)] = count;
        begin(step, count);
        std::vector<std::vector<int>> members(static_cast<size_t>(count));
        for (int i = 0; i < n_; ++i) members[size_t(gid[size_t(i)])].push_back(i);
        std::vector<int> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return platform::trCompare(names[size_t(a)], names[size_t(b)]) < 0; });
        int ordinal = 0;
        for (int grp : order) {
            const auto& rows = members[size_t(grp)];
            const i64 size = i64(rows.size());
            std::array<i64, 7> avg{};
            for (int p = 1; p <= maxpuan_; ++p) {
                i64 sum = 0;
                for (int i : rows) sum += points_[size_t(i)][size_t(p)];
                avg[size_t(p)] = mean(sum, size);
            }
            for (int i : rows) {
                const int r = rows_[size_t(i)];
                putInt(r, col_.kat[size_t(g + 1)], size);
                for (int p = 1; p <= maxpuan_; ++p) putPoint(r, col_.puan[size_t(p)][size_t(g + 1)], avg[size_t(p)]);
            }
            tick(step, ++ordinal, count);
        }
        end(step, count, count);
    }

    // Step 7: one descending order a point kind; the walk ranks overall and in every group.
    void ranks()
    {
        std::vector<int> order(static_cast<size_t>(n_));
        for (int p = 1; p <= maxpuan_; ++p) {
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return points_[size_t(a)][size_t(p)] > points_[size_t(b)][size_t(p)];
            });
            struct State { int pos = 0, rank = 0; i64 last = 0; };
            std::array<std::vector<State>, 4> st;
            st[0].assign(1, {});
            for (int g = 0; g < 3; ++g) st[size_t(g + 1)].assign(size_t(groupCount_[size_t(g)]), {});
            for (int i : order) {
                const i64 v = points_[size_t(i)][size_t(p)];
                const int r = rows_[size_t(i)];
                for (int g = 0; g < 4; ++g) {
                    State& s = st[size_t(g)][g == 0 ? 0 : size_t(gid_[size_t(g - 1)][size_t(i)])];
                    ++s.pos;
                    if (s.pos == 1 || v != s.last) s.rank = s.pos;
                    s.last = v;
                    putInt(r, col_.sira_[size_t(p)][size_t(g)], s.rank);
                }
            }
            tick(StepRanks, p, maxpuan_);
        }
        rs_.clearFilter();
    }

    // Step 8: the rows numbered in name order; the set ordered by name, the first current.
    void numbering()
    {
        std::vector<QString> keys(static_cast<size_t>(n_));
        std::vector<std::uint8_t> simple(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) simple[size_t(i)] = orderKey(isim_[size_t(i)], keys[size_t(i)]);
        std::vector<int> order(static_cast<size_t>(n_));
        std::iota(order.begin(), order.end(), 0);
        const QCollator& col = foldedCollator();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (simple[size_t(a)] && simple[size_t(b)]) return keys[size_t(a)] < keys[size_t(b)];
            return col.compare(isim_[size_t(a)], isim_[size_t(b)]) < 0;
        });
        for (int k = 0; k < n_; ++k) putInt(rows_[size_t(order[size_t(k)])], col_.sira, k + 1);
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
    std::vector<QString> isim_, okul_, sinif_, bolum_, kolej_;
    std::vector<i64> ogrId_;
    std::vector<std::array<i64, 7>> previous_, points_;
    std::array<std::vector<int>, 3> gid_;
    std::array<int, 3> groupCount_{};
};

}  // namespace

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
        out[3] = lgsPoint(in);
        break;
    case 2:
        out[1] = tytPoint(sum(1, 4), real(1, maxtest));
        out[2] = 10 * sum(1, 2);
        out[3] = 10 * sum(3, 4);
        out[4] = 10 * sum(1, 4);
        break;
    case 3: {
        const i64 tyt = std::max<i64>(in.previous[4], 300000);
        out[1] = aytPoint(in, tyt, 3, 4);
        out[2] = aytPoint(in, tyt, 1, 3);
        out[3] = aytPoint(in, tyt, 1, 2);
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

std::vector<int> competitionRanks(const std::vector<i64>& values)
{
    std::vector<int> order(values.size()), rank(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[size_t(a)] > values[size_t(b)]; });
    for (size_t k = 0; k < order.size(); ++k)
        rank[size_t(order[k])] =
            k > 0 && values[size_t(order[k])] == values[size_t(order[k - 1])] ? rank[size_t(order[k - 1])] : int(k + 1);
    return rank;
}

QChar guessBooklet(QStringView answers, const std::vector<core::Globals::DizinaSatir>& dizina)
{
    int best = 0, bestCount = 0;
    for (int k = 0; k < 4; ++k) {
        int count = 0;
        for (size_t n = 0; n < dizina.size(); ++n) {
            const QString& key = dizina[n].key[size_t(k)];
            if (key.isEmpty() || key[0] < u'A' || key[0] > u'E') continue;
            count += qsizetype(n) < answers.size() && answers[qsizetype(n)] == key[0];
        }
        if (count > bestCount) { best = k; bestCount = count; }
    }
    return QChar(u'a' + best);
}

i64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    i64 v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (v > (INT64_MAX - 9) / 10) break;
        v = v * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -v : v;
}

QString caseKey(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 128) {
            if (c >= u'a' && c <= u'z') c = c == u'i' ? u'İ' : char16_t(c - 32);
        } else if (c == u'ı') {
            c = u'I';
        } else {
            c = QChar(c).toUpper().unicode();
        }
        o[i] = c;
    }
    return out;
}

}  // namespace sinav
