// The scoring run of a TYT exam: 20,000 and 200,000 sheets in cur_sele1 matched by name
// against as many students of the level, then booklet guess, counts, nets, points, averages,
// group sizes, ranks overall and in each group and the numbering by name, through the engine;
// against a plain run doing the whole of it on raw bytes and integer arrays (one folded key a
// student, answer bytes against the keys laid out per slot, one sort a point kind). Both
// sides' results are compared, then "RATIO scoring <engine / plain>" at each size.

#include "core/globals.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/scoring.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "support.h"

#include <QCoreApplication>
#include <QCollator>
#include <QStringEncoder>
#include <unordered_map>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTests = 4;
constexpr int kSlots = 50;
constexpr int kQuestions[kTests + 1] = {0, 40, 20, 40, 20};

const QStringList kFirst{"AYŞE", "MEHMET", "ÇAĞLA", "İSMAİL", "ŞULE", "ÖMER", "ÜMİT", "IŞIL", "ZEYNEP", "CAN"};
const QStringList kLast{"YILMAZ", "ÖZTÜRK", "ŞAHİN", "ÇELİK", "DEMİR", "KAYA", "AK", "İNCE", "GÜNEŞ", "ARSLAN"};
const QStringList kSyllable{"BA", "CE", "Dİ", "FO", "GÜ", "HA", "KE", "Lİ", "MO", "NU"};

QString nameOf(int i)
{
    // Unique names of letters only: first name, a made-up middle name from the digits, surname.
    QString mid;
    for (int k = i; k > 0 || mid.isEmpty(); k /= 10) mid += kSyllable[k % 10];
    return kFirst[i % kFirst.size()] + u' ' + mid + u' ' + kLast[(i / 10) % kLast.size()];
}

struct Data {
    platform::ResultSet sele1, students;
    sinav::Setup setup;
    std::array<std::array<std::string, kTests + 1>, 4> keys;  // booklet x test
};

Data make(int kSheets)
{
    {
        Data d;
        std::mt19937 rng(20231);
        const char16_t letters[] = u"ABCDE";
        auto& G = core::g();
        G.ak_sinav = 2;
        sinav::r_atama();

        platform::ResultSet exam;
        QList<platform::ColumnDef> ec;
        for (const auto& c : platform::schema::find(u"sinavlar2023")->columns) ec << platform::schema::localColumn(c);
        exam.setColumns(ec);
        const int er = exam.appendRow();
        for (int b = 0; b < 4; ++b)
            for (int t = 1; t <= kTests; ++t) {
                std::string k;
                for (int q = 0; q < kQuestions[t]; ++q) k += char(letters[rng() % 5]);
                d.keys[size_t(b)][size_t(t)] = k;
                exam.setValue(er, exam.columnIndex(QStringLiteral("test%1%2").arg(t).arg(QChar(u'a' + b))),
                              QString::fromLatin1(k.c_str()));
            }
        const sinav::QuestionIndex ix = sinav::buildIndex(exam, er, G.maxtest.toInt(), G.maxders.toInt(), G.r_ssdbf);
        G.dizina = ix.dizina;
        G.r_ssgercek = ix.gercek;
        G.brutsoru = ix.brutsoru;
        d.setup = sinav::Setup::fromGlobals();

        using platform::ColumnDef;
        d.students.setColumns({ColumnDef::numeric(QStringLiteral("rec_no"), 10, 0), ColumnDef::text(QStringLiteral("no"), 10),
                               ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                               ColumnDef::text(QStringLiteral("okul"), 8), ColumnDef::text(QStringLiteral("bolum"), 5),
                               ColumnDef::text(QStringLiteral("ogkimno"), 12), ColumnDef::numeric(QStringLiteral("girmedi"), 1, 0)});
        d.students.reserve(kSheets);
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.students.appendRow();
            d.students.setValue(r, 0, i + 1);
            d.students.setValue(r, 1, QString::number(1000 + i));
            d.students.setValue(r, 2, nameOf(i));
            d.students.setValue(r, 3, QStringLiteral("12-%1").arg(QChar(u'A' + i % 8)));
            d.students.setValue(r, 4, QStringLiteral("ŞUBE%1").arg(i % 5));
            d.students.setValue(r, 5, i % 2 ? QStringLiteral("SAY") : QStringLiteral("EA"));
            d.students.setValue(r, 6, QString::number(10000000000LL + i));
        }

        QList<platform::ColumnDef> rc;
        for (const auto& c : platform::schema::find(u"sele_1_2023")->columns) rc << platform::schema::localColumn(c);
        rc << ColumnDef::numeric(QStringLiteral("sira"), 6, 0);
        d.sele1.setColumns(rc);
        d.sele1.reserve(kSheets);
        const int cIsim = d.sele1.columnIndex(u"isim"), cCa = d.sele1.columnIndex(u"ca");
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.sele1.appendRow();
            const int s = int((i * 7919LL) % kSheets);  // sheets in another order than the students
            QString name = nameOf(s);
            if (i % 10 == 3) {  // surname first: found by the turned-name pass
                const int x = int(name.lastIndexOf(u' '));
                name = name.mid(x + 1) + u' ' + name.left(x);
            }
            d.sele1.setValue(r, cIsim, name.left(25));
            const int b = int(rng() % 4);
            d.sele1.setValue(r, cCa, i % 10 == 5 ? QString() : QString(QChar(u'A' + b)));
            for (int t = 1; t <= kTests; ++t) {
                std::string a(size_t(kSlots), ' ');
                const std::string& key = d.keys[size_t(b)][size_t(t)];
                for (int q = 0; q < kQuestions[t]; ++q) {
                    const unsigned roll = rng() % 10;
                    a[size_t(q)] = roll < 6 ? key[size_t(q)] : roll < 8 ? char(letters[rng() % 5]) : ' ';
                }
                d.sele1.setValue(r, d.sele1.columnIndex(QStringLiteral("testcev%1").arg(t)), QString::fromLatin1(a.c_str()));
            }
        }
        return d;
    }
}

using i64 = std::int64_t;

i64 divRound(i64 n, i64 d)
{
    i64 q = n / d;
    const i64 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    return q;
}

// What the engine leaves in the result rows, in its own units, a line a sheet: the name, the
// student taken over, the booklet, counts and nets of each test, points, group averages and
// sizes, ranks overall and in each group, and the number in name order.
std::string engineOutput(const platform::ResultSet& rs, const sinav::Setup& s)
{
    auto c = [&](const QString& n) { return rs.columnIndex(n); };
    auto whole = [&](int r, int col, i64 unit) { return std::to_string(rs.number(r, col).raw() / unit); };
    std::string out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        out += rs.text(r, c(QStringLiteral("isim"))).toStdString() + '|' + whole(r, c(QStringLiteral("ogr_id")), 10000) + '|' +
               rs.text(r, c(QStringLiteral("ca"))).toStdString();
        for (int t = 1; t <= s.maxtest; ++t) {
            for (int d = 0; d <= s.maxders; ++d)
                out += ' ' + whole(r, c(QStringLiteral("testd%1%2").arg(t).arg(d)), 10000) + '/' +
                       whole(r, c(QStringLiteral("testy%1%2").arg(t).arg(d)), 10000);
            out += ' ' + whole(r, c(QStringLiteral("testnet%1").arg(t)), 100);
        }
        for (int p = 1; p <= s.maxpuan; ++p) {
            out += " p";
            for (int k = 0; k <= 4; ++k) out += ' ' + whole(r, c(QStringLiteral("puan%1%2").arg(p).arg(k)), 10);
            out += " r";
            for (int k = 0; k <= 3; ++k) out += ' ' + whole(r, c(QStringLiteral("sira%1%2").arg(p).arg(k)), 10000);
        }
        for (int k : {1, 2, 3, 5}) out += ' ' + whole(r, c(QStringLiteral("kat_%1").arg(k)), 10000);
        out += " #" + whole(r, c(QStringLiteral("sira")), 10000) + '\n';
    }
    return out;
}

bench::Run engine(const Data& d)
{
    platform::ResultSet sele1 = d.sele1;
    platform::ResultSet students = d.students;
    bench::Stopwatch clock;
    sinav::hesapla(sele1, students, d.setup, sinav::ByName);
    const double seconds = clock.seconds();
    return {seconds, engineOutput(sele1, d.setup)};
}

// --- the plain run ----------------------------------------------------------------------------

// Texts in UTF-8, as a plain program keeps them; answers as the reader's bytes.
struct Plain {
    int n = 0, students = 0;
    std::vector<std::string> isim, okul, sinif, bolum, ca;
    std::vector<std::array<std::string, kTests + 1>> answers;
    std::vector<std::string> stName, stSinif, stOkul, stBolum;
    std::vector<i64> stRecNo;
    int wIsim = 0, wOkul = 0, wSinif = 0, wBolum = 0;
};

Plain plainInputs(const Data& d)
{
    Plain p;
    const auto& rs = d.sele1;
    const auto& st = d.students;
    p.n = rs.rowCount();
    p.students = st.rowCount();
    auto texts = [](const platform::ResultSet& set, const char* name, std::vector<std::string>& out, int rows) {
        const int col = set.columnIndex(QString::fromLatin1(name));
        out.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) out[size_t(r)] = col < 0 ? std::string() : set.text(r, col).toStdString();
    };
    texts(rs, "isim", p.isim, p.n);
    texts(rs, "okul", p.okul, p.n);
    texts(rs, "sinif", p.sinif, p.n);
    texts(rs, "bolum", p.bolum, p.n);
    texts(rs, "ca", p.ca, p.n);
    p.answers.resize(size_t(p.n));
    for (int t = 1; t <= kTests; ++t) {
        const int col = rs.columnIndex(QStringLiteral("testcev%1").arg(t));
        for (int r = 0; r < p.n; ++r) p.answers[size_t(r)][size_t(t)] = rs.text(r, col).toLatin1().toStdString();
    }
    texts(st, "adisoyadi", p.stName, p.students);
    texts(st, "sinif", p.stSinif, p.students);
    texts(st, "okul", p.stOkul, p.students);
    texts(st, "bolum", p.stBolum, p.students);
    p.stRecNo.resize(size_t(p.students));
    for (int r = 0; r < p.students; ++r) p.stRecNo[size_t(r)] = st.number(r, 0).wholePart();
    p.wIsim = rs.column(rs.columnIndex(u"isim")).width;
    p.wOkul = rs.column(rs.columnIndex(u"okul")).width;
    p.wSinif = rs.column(rs.columnIndex(u"sinif")).width;
    p.wBolum = rs.column(rs.columnIndex(u"bolum")).width;
    return p;
}

bool continuation(char c) { return (std::uint8_t(c) & 0xC0) == 0x80; }

// The first `chars` characters of a UTF-8 text.
std::string_view firstChars(std::string_view s, int chars)
{
    if (chars <= 0) return s;
    size_t i = 0;
    for (int k = 0; i < s.size(); ++k) {
        if (k == chars) break;
        ++i;
        while (i < s.size() && continuation(s[i])) ++i;
    }
    return s.substr(0, i);
}
int charCount(std::string_view s)
{
    int n = 0;
    for (char c : s) n += !continuation(c);
    return n;
}
std::string_view trimmed(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// Turkish capitals of a UTF-8 text, byte by byte: ASCII, Latin-1 small letters and ç ğ ı ö ş ü.
void fold(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = std::uint8_t(s[i]);
        if (b < 0x80) {
            if (b == 'i') out += "\xC4\xB0";
            else out += char(b >= 'a' && b <= 'z' ? b - 32 : b);
        } else if (b == 0xC3 && i + 1 < s.size()) {
            const auto c = std::uint8_t(s[++i]);
            out += char(b);
            out += char(c >= 0xA0 && c <= 0xBE && c != 0xB7 ? c - 0x20 : c);
        } else if ((b == 0xC4 || b == 0xC5) && i + 1 < s.size()) {
            const auto c = std::uint8_t(s[++i]);
            if (b == 0xC4 && c == 0xB1) { out += 'I'; continue; }                    // ı
            out += char(b);
            out += char((b == 0xC4 && c == 0x9F) || (b == 0xC5 && c == 0x9F) ? c - 1 : c);  // ğ ş
        } else {
            out += char(b);
        }
    }
}

// The rank bytes of a name in the Turkish alphabet (blank, "-", ".", digits, letters);
// false when a character has none.
bool rankKey(std::string_view s, std::string& key)
{
    static const std::array<std::uint8_t, 0x180> ranks = [] {
        std::array<std::uint8_t, 0x180> r{};
        const char16_t alphabet[] = u"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
        for (int a = 0; alphabet[a]; ++a) r[alphabet[a]] = std::uint8_t(100 + a);
        r[u' '] = 1;
        r[u'-'] = 2;
        r[u'.'] = 3;
        for (int k = 0; k < 10; ++k) r[size_t(u'0' + k)] = std::uint8_t(10 + k);
        return r;
    }();
    key.clear();
    std::string up;
    fold(s, up);
    for (size_t i = 0; i < up.size(); ++i) {
        const auto b = std::uint8_t(up[i]);
        unsigned cp = b;
        if (b >= 0xC0 && i + 1 < up.size()) cp = ((b & 0x1F) << 6) | (std::uint8_t(up[++i]) & 0x3F);
        if (cp >= 0x180 || !ranks[cp]) return false;
        key += char(ranks[cp]);
    }
    return true;
}

bench::Run plain(const Data& d, const Plain& in)
{
    const sinav::Setup& s = d.setup;
    const int n = in.n, tests = s.maxtest, ders = s.maxders, kinds = s.maxpuan;
    const size_t slots = s.dizina.size();
    // Keys laid out by slot: 0 no question, 1 ".", 2..6 A..E, 7 a digit.
    std::array<std::vector<std::uint8_t>, 4> key;
    std::array<std::vector<char>, 4> letter;
    std::vector<std::uint8_t> testOf(slots), dersOf(slots);
    for (int b = 0; b < 4; ++b) {
        key[size_t(b)].resize(slots);
        letter[size_t(b)].resize(slots);
        for (size_t m = 0; m < slots; ++m) {
            const QString& k = s.dizina[m].key[size_t(b)];
            const char c = k.isEmpty() ? 0 : char(k[0].unicode());
            key[size_t(b)][m] = c == '.' ? 1 : c >= 'A' && c <= 'E' ? std::uint8_t(2 + c - 'A') : c >= 'a' && c <= 'e' ? std::uint8_t(2 + c - 'a') : c >= '0' && c <= '9' ? 7 : 0;
            letter[size_t(b)][m] = c >= 'A' && c <= 'E' ? c : 0;
        }
    }
    for (size_t m = 0; m < slots; ++m) {
        testOf[m] = std::uint8_t(s.dizina[m].test);
        dersOf[m] = std::uint8_t(s.dizina[m].ders >= 1 && s.dizina[m].ders <= ders ? s.dizina[m].ders : 0);
    }
    std::uint8_t code[256] = {};
    code[u'.'] = 1;
    for (int k = 0; k < 5; ++k) code['A' + k] = code['a' + k] = std::uint8_t(2 + k);
    int questions = 0;
    for (int t = 1; t <= tests; ++t) questions += s.gercek[size_t(t)][6];

    bench::Stopwatch clock;
    // Matching by name: one folded key a student, the first of equal keys.
    std::unordered_map<std::string, int> byName;
    byName.reserve(size_t(in.students) * 2);
    std::string k;
    for (int st = 0; st < in.students; ++st) {
        const std::string& name = in.stName[size_t(st)];
        if (name.empty() || name[0] == ' ') continue;
        std::string_view t = name;
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        fold(t, k);
        byName.emplace(k, st);
    }
    std::vector<std::string> isim(static_cast<size_t>(n)), okul(static_cast<size_t>(n)), sinif(static_cast<size_t>(n)), bolum(static_cast<size_t>(n));
    std::vector<i64> ogrId(static_cast<size_t>(n), 0);
    auto take = [&](int i, int st) {
        isim[size_t(i)] = firstChars(in.stName[size_t(st)], in.wIsim);
        sinif[size_t(i)] = firstChars(in.stSinif[size_t(st)], in.wSinif);
        okul[size_t(i)] = firstChars(in.stOkul[size_t(st)], in.wOkul);
        bolum[size_t(i)] = firstChars(in.stBolum[size_t(st)], in.wBolum);
        ogrId[size_t(i)] = in.stRecNo[size_t(st)];
    };
    auto look = [&](int i, std::string_view t) {
        if (charCount(t) <= 5) return;
        fold(t, k);
        if (auto it = byName.find(k); it != byName.end()) take(i, it->second);
    };
    for (int i = 0; i < n; ++i) {
        std::string_view name = in.isim[size_t(i)];
        while (!name.empty() && name[0] == ' ') name.remove_prefix(1);
        isim[size_t(i)] = name;
        okul[size_t(i)] = trimmed(in.okul[size_t(i)]);
        sinif[size_t(i)] = in.sinif[size_t(i)];
        bolum[size_t(i)] = in.bolum[size_t(i)];
    }
    for (int i = 0; i < n; ++i) look(i, trimmed(isim[size_t(i)]));
    std::string turned;
    for (int i = 0; i < n; ++i) {
        if (ogrId[size_t(i)]) continue;
        const std::string_view t = trimmed(isim[size_t(i)]);
        if (charCount(t) <= 5) continue;
        const size_t x = t.find(' ', 1);
        if (x == std::string_view::npos) continue;
        turned = trimmed(firstChars(t.substr(x), 20));
        turned += ' ';
        turned += trimmed(t.substr(0, x + 1));
        look(i, turned);
    }
    // Booklet guess, counts, nets and points.
    std::vector<std::string> ca(in.ca);
    const size_t stride = size_t(tests + 1) * 5;
    std::vector<std::int16_t> correct(static_cast<size_t>(n) * stride), wrong(static_cast<size_t>(n) * stride);
    std::vector<std::array<i64, 13>> net(static_cast<size_t>(n));
    std::vector<std::array<i64, 7>> pts(static_cast<size_t>(n));
    std::vector<char> answer(slots);
    for (int i = 0; i < n; ++i) {
        size_t at = 0;
        for (int t = 1; t <= tests; ++t) {
            const std::string& a = in.answers[size_t(i)][size_t(t)];
            const size_t w = std::min(slots - at, size_t(std::max(0, s.slots[size_t(t)])));
            const size_t m = std::min(w, a.size());
            std::memcpy(answer.data() + at, a.data(), m);
            std::memset(answer.data() + at + m, ' ', w - m);
            at += w;
        }
        std::memset(answer.data() + at, ' ', slots - at);
        std::string& c = ca[size_t(i)];
        if (!(c.size() == 1 && c[0] >= 'A' && c[0] <= 'D')) {
            int best = 0, bestCount = 0;
            for (int b = 0; b < 4; ++b) {
                int count = 0;
                for (size_t m = 0; m < slots; ++m) count += letter[size_t(b)][m] && answer[m] == letter[size_t(b)][m];
                if (count > bestCount) { best = b; bestCount = count; }
            }
            c = std::string(1, char('a' + best));
        }
        const int booklet = c[0] == 'B' || c[0] == 'b' ? 1 : c[0] == 'C' || c[0] == 'c' ? 2 : c[0] == 'D' || c[0] == 'd' ? 3 : 0;
        const std::uint8_t* kb = key[size_t(booklet)].data();
        std::int16_t* cor = correct.data() + size_t(i) * stride;
        std::int16_t* wro = wrong.data() + size_t(i) * stride;
        for (size_t m = 0; m < slots; ++m) {
            const std::uint8_t kc = kb[m];
            if (!kc) continue;
            const std::uint8_t ac = code[std::uint8_t(answer[m])];
            std::int16_t* cell = kc == 1 || (ac && ac == kc) ? cor : ac ? wro : nullptr;
            if (!cell) continue;
            ++cell[testOf[m] * 5];
            if (dersOf[m]) ++cell[testOf[m] * 5 + dersOf[m]];
        }
        i64 sum = 0;
        for (int t = 1; t <= tests; ++t) {
            const int cc = cor[t * 5], ww = wro[t * 5];
            net[size_t(i)][size_t(t)] = s.dogyan <= 0 ? i64(cc) * 100 : divRound((i64(cc) * s.dogyan - ww) * 100, s.dogyan);
            sum += net[size_t(i)][size_t(t)];
        }
        auto& p = pts[size_t(i)];
        p[1] = questions > 0 ? divRound(100000 * i64(questions) + 4000 * sum, questions) : 0;
        p[2] = 10 * (net[size_t(i)][1] + net[size_t(i)][2]);
        p[3] = 10 * (net[size_t(i)][3] + net[size_t(i)][4]);
        p[4] = 10 * sum;
    }
    // Averages of the exam and of each group (school, department, class group).
    auto mean = [](i64 sum, i64 count) { return count > 0 ? divRound(sum, count) : 0; };
    std::array<i64, 7> overall{};
    for (int p = 1; p <= kinds; ++p) {
        i64 sum = 0;
        for (int i = 0; i < n; ++i) sum += pts[size_t(i)][size_t(p)];
        overall[size_t(p)] = mean(sum, n);
    }
    std::array<std::vector<int>, 3> gid;
    std::array<std::vector<i64>, 3> size;
    std::array<std::vector<std::array<i64, 7>>, 3> avg;
    std::vector<std::string> kolej(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string_view school = firstChars(trimmed(okul[size_t(i)]), 8);
        kolej[size_t(i)] = school;
        kolej[size_t(i)].append(size_t(8 - charCount(school)), ' ');
        kolej[size_t(i)] += firstChars(sinif[size_t(i)], 12);
    }
    for (int g = 0; g < 3; ++g) {
        const auto& values = g == 0 ? okul : g == 1 ? bolum : kolej;
        std::unordered_map<std::string, int> ids;
        gid[size_t(g)].resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            fold(trimmed(values[size_t(i)]), k);
            gid[size_t(g)][size_t(i)] = ids.emplace(k, int(ids.size())).first->second;
        }
        size[size_t(g)].assign(ids.size(), 0);
        avg[size_t(g)].assign(ids.size(), {});
        for (int i = 0; i < n; ++i) {
            const size_t x = size_t(gid[size_t(g)][size_t(i)]);
            ++size[size_t(g)][x];
            for (int p = 1; p <= kinds; ++p) avg[size_t(g)][x][size_t(p)] += pts[size_t(i)][size_t(p)];
        }
        for (size_t x = 0; x < ids.size(); ++x)
            for (int p = 1; p <= kinds; ++p) avg[size_t(g)][x][size_t(p)] = mean(avg[size_t(g)][x][size_t(p)], size[size_t(g)][x]);
    }
    // Ranks overall and in each group: one descending sort a point kind.
    std::vector<std::array<std::array<int, 4>, 7>> rank(static_cast<size_t>(n));
    std::vector<int> order(static_cast<size_t>(n));
    for (int p = 1; p <= kinds; ++p) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return pts[size_t(a)][size_t(p)] > pts[size_t(b)][size_t(p)]; });
        struct State { int pos = 0, rank = 0; i64 last = 0; };
        std::array<std::vector<State>, 4> st;
        st[0].assign(1, {});
        for (int g = 0; g < 3; ++g) st[size_t(g + 1)].assign(size[size_t(g)].size(), {});
        for (int i : order) {
            const i64 v = pts[size_t(i)][size_t(p)];
            for (int g = 0; g < 4; ++g) {
                State& x = st[size_t(g)][g == 0 ? 0 : size_t(gid[size_t(g - 1)][size_t(i)])];
                ++x.pos;
                if (x.pos == 1 || v != x.last) x.rank = x.pos;
                x.last = v;
                rank[size_t(i)][size_t(p)][size_t(g)] = x.rank;
            }
        }
    }
    // Numbering by name: rank bytes of the Turkish alphabet, the collator for other names.
    std::vector<std::string> keys(static_cast<size_t>(n));
    std::vector<std::uint8_t> simple(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) simple[size_t(i)] = rankKey(isim[size_t(i)], keys[size_t(i)]);
    std::iota(order.begin(), order.end(), 0);
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (simple[size_t(a)] && simple[size_t(b)]) return keys[size_t(a)] < keys[size_t(b)];
        return collator.compare(QString::fromStdString(isim[size_t(a)]), QString::fromStdString(isim[size_t(b)])) < 0;
    });
    std::vector<int> sira(static_cast<size_t>(n));
    for (int x = 0; x < n; ++x) sira[size_t(order[size_t(x)])] = x + 1;
    const double seconds = clock.seconds();

    std::string out;
    for (int i = 0; i < n; ++i) {
        out += isim[size_t(i)] + '|' + std::to_string(ogrId[size_t(i)]) + '|' + ca[size_t(i)];
        for (int t = 1; t <= tests; ++t) {
            for (int dd = 0; dd <= ders; ++dd)
                out += ' ' + std::to_string(correct[size_t(i) * stride + size_t(t * 5 + dd)]) + '/' +
                       std::to_string(wrong[size_t(i) * stride + size_t(t * 5 + dd)]);
            out += ' ' + std::to_string(net[size_t(i)][size_t(t)]);
        }
        for (int p = 1; p <= kinds; ++p) {
            out += " p " + std::to_string(pts[size_t(i)][size_t(p)]);
            for (int g = 0; g < 3; ++g) out += ' ' + std::to_string(avg[size_t(g)][size_t(gid[size_t(g)][size_t(i)])][size_t(p)]);
            out += ' ' + std::to_string(overall[size_t(p)]) + " r";
            for (int g = 0; g < 4; ++g) out += ' ' + std::to_string(rank[size_t(i)][size_t(p)][size_t(g)]);
        }
        for (int g = 0; g < 3; ++g) out += ' ' + std::to_string(size[size_t(g)][size_t(gid[size_t(g)][size_t(i)])]);
        out += ' ' + std::to_string(n) + " #" + std::to_string(sira[size_t(i)]) + '\n';
    }
    return {seconds, out};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const int sheets : {20000, 200000}) {
        const Data d = make(sheets);
        const Plain in = plainInputs(d);
        bench::compare("scoring", sheets > 20000 ? 3 : 5, [&] { return engine(d); }, [&] { return plain(d, in); },
                       std::to_string(sheets) + " sheets");
    }
    return bench::exitCode();
}
