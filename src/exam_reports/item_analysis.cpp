/*
 * Counts how the students answered each question of an exam and prepares the lists built on those
 * counts. maddeanalizYap makes one row per question slot in maddeanaliz from the answer strings in
 * sinav1; xsilYap then copies the rows worth showing to xsil, and analizExcel writes one test from
 * that copy, so the three depend on this order. ogrenciadiYap names the students behind a figure
 * and uses the same student filter, analizKosul. Booklet and conditions come from the globals and
 * must not change between these calls if the results are to agree.
 */
#include "exam_reports/item_analysis.h"

#include "core/globals.h"
#include "exams/question_index.h"
#include "exams/topic_cursors.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <algorithm>
#include <array>
#include <vector>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

// Test numbers run from 1 to at most 12, which keeps them within the tables indexed by test.
int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }
// A negative slot count is taken as none.
int slots(int t) { return std::max(0, g().r_ssdbf[size_t(t)][6]); }

// Gives an empty text for a null value or a place outside the set. A missing column has a negative
// index, so callers can pass a columnIndex result unchecked.
QString cell(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return {};
    return rs.text(row, col);
}

// Rounds before dropping the fraction, so 2.6 gives 3 and not 2. Missing values give 0, which
// callers treat as no valid number.
qint64 whole(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return 0;
    return rs.number(row, col).rounded(0).wholePart();
}

// A capital A to E (a small letter counts as its capital); 0 for anything else.
int letter(QChar c) { return sinav::choiceOf(c); }

QList<ColumnDef> analysisColumns()
{
    QList<ColumnDef> c{ColumnDef::numeric(QStringLiteral("Z_soru"), 3), ColumnDef::text(QStringLiteral("Z_ca"), 1),
                       ColumnDef::text(QStringLiteral("Z_ders"), 12)};
    for (const char* n : {"Z_A", "Z_B", "Z_C", "Z_D", "Z_E", "Z_BOS", "Z_Dog", "Z_Yan"})
        c << ColumnDef::numeric(QString::fromLatin1(n), 4);
    c << ColumnDef::numeric(QStringLiteral("Z_BaSaRi"), 6, 2) << ColumnDef::text(QStringLiteral("Z_konu"), 40)
      << ColumnDef::numeric(QStringLiteral("Z_Test"), 2);
    return c;
}
// Column numbers in the order of analysisColumns; the two must be changed together. The five
// letters and the blanks lie side by side, so a letter is an offset from ZA: D is 3 + 3 = 6, the
// column Z_D.
enum { SORU = 0, CA, DERS, ZA, ZBOS = 8, DOG, YAN, BASARI, KONU, TEST };

// The text .t. marks a condition that is switched off; it is compared exactly, without trimming.
bool noCondition(const QString& k) { return k == u".t."; }

}  // namespace

// Tells whether a student counts: the booklet and all three conditions must match.
bool analizKosul(const ResultSet& s, int row)
{
    const auto& G = g();
    const QString ca = cell(s, row, s.columnIndex(u"ca")).trimmed().toUpper();
    const int kitap = std::clamp(G._kitap, 1, 4);
    // A student without a booklet letter counts as booklet A. For the others the letter must be
    // there: booklet 3 accepts only C, in either case.
    const bool kit = kitap == 1 ? (ca.isEmpty() || ca == u"A") : ca == QString(QChar(u'A' + kitap - 1));
    if (!kit) return false;
    const std::array<std::pair<const QString*, const char16_t*>, 3> conds{
        {{&G.kosul1, u"okul"}, {&G.kosul2, u"bolum"}, {&G.kosul3, u"sinif"}}};
    // A condition is an exact match after trimming: 8A in kosul3 keeps class 8A and drops 8AB.
    for (const auto& [k, col] : conds)
        if (!noCondition(*k) && cell(s, row, s.columnIndex(QStringView(col))).trimmed() != k->trimmed()) return false;
    return true;
}

// Works in passes: an empty row for each question slot, then the counts over the students, then
// the figures, and last the topics. The later passes find their rows by number, so rows must not
// be added or moved in between.
void maddeanalizYap()
{
    auto& G = g();
    const int kitap = std::clamp(G._kitap, 1, 4);
    G.kosul_kit = QString(QChar(u'A' + kitap - 1));
    ResultSet& m = platform::cursor(QStringLiteral("maddeanaliz"));
    m.setColumns(analysisColumns());
    const int n = maxTests();
    // The row where each test starts, indexed from 1; question b of test t is row first[t] + b -
    // 1.
    std::vector<int> first(14, 0);
    QString keys;  // a slot each: the key in the chosen booklet, small letters as capitals
    for (int t = 1; t <= n; ++t) {
        first[size_t(t)] = m.rowCount();
        for (int b = 1; b <= slots(t); ++b) {
            // Runs on across the tests and is also the index into dizina. If test 1 has 20 slots,
            // question 3 of test 2 is number 22.
            const size_t x = size_t(m.rowCount());
            const QString k = x < G.dizina.size() ? G.dizina[x].key[size_t(kitap - 1)] : QString();
            const QString key = k.size() == 1 && letter(k[0]) ? QString(QChar(u'A' + letter(k[0]) - 1)) : k;
            const int r = m.appendRow();
            m.setValue(r, SORU, b);
            m.setValue(r, CA, key);
            m.setValue(r, DERS, G.r_dersler[size_t(t)][6].trimmed().left(12));
            for (int c = ZA; c <= YAN; ++c) m.setValue(r, c, 0);
            m.setValue(r, BASARI, 0);
            m.setValue(r, KONU, QString());
            m.setValue(r, TEST, t);
            // One character is added for every row, even without a usable key, so that keys[x]
            // belongs to row x. A key that is not a letter stays visible in its column but is a
            // blank here.
            keys += key.size() == 1 && letter(key[0]) ? key[0] : QChar(u' ');
        }
    }
    const int total = m.rowCount();
    // Places 0 to 4 count the letters A to E, place 5 the blanks.
    std::vector<std::array<int, 6>> counts(size_t(total), std::array<int, 6>{});

    const ResultSet& s = platform::cursor(QStringLiteral("sinav1"));
    std::vector<int> answerCol(size_t(n + 1), -1);
    for (int t = 1; t <= n; ++t) answerCol[size_t(t)] = s.columnIndex(QStringLiteral("testcev%1").arg(t));
    for (int p = 0; p < s.count(); ++p) {
        const int row = s.rowAt(p);
        if (!analizKosul(s, row)) continue;
        for (int t = 1; t <= n; ++t) {
            const QString a = cell(s, row, answerCol[size_t(t)]);
            const int base = first[size_t(t)];
            for (int b = 0; b < slots(t); ++b) {
                const int x = base + b;
                // A question without a letter as key is not counted, and its figures stay 0.
                if (keys[x] == u' ') continue;
                // An answer string that is too short, or a mark that is no letter from A to E,
                // counts as blank. A C gives 3 and so raises place 2.
                const int l = b < a.size() ? letter(a[b]) : 0;
                ++counts[size_t(x)][l ? l - 1 : 5];
            }
        }
    }
    for (int x = 0; x < total; ++x) {
        if (keys[x] == u' ') continue;
        const auto& c = counts[size_t(x)];
        int marked = 0;
        for (int l = 0; l < 5; ++l) {
            m.setValue(x, ZA + l, c[size_t(l)]);
            marked += c[size_t(l)];
        }
        m.setValue(x, ZBOS, c[5]);
        // Wrong answers are the marked ones less the right ones. With key B and counts 3, 12, 2,
        // 1, 0 and 2 blanks, 18 are marked, 12 right and 6 wrong, out of 20.
        const int dog = c[size_t(letter(keys[x]) - 1)], yan = marked - dog, all = dog + yan + c[5];
        m.setValue(x, DOG, dog);
        m.setValue(x, YAN, yan);
        // If no student passed the filter the success stays 0 and the division is avoided.
        if (all > 0) {
            // Two decimals, half away from zero, in whole hundredths.
            const qint64 hundredths = (qint64(dog) * 10000 * 2 + all) / (2 * qint64(all));
            // Two right out of three give (40000 + 3) / 6 = 6667 hundredths; the raw value is in
            // ten-thousandths, so 666700 stands for 66.67.
            m.setValue(x, BASARI, QVariant::fromValue(platform::Decimal::fromRaw(hundredths * 100)));
        }
    }

    // Topics at each question's place in the chosen booklet.
    if (kitap <= 2) {
        const ResultSet& so = platform::cursor(QStringLiteral("sorsay"));
        const int pc = so.columnIndex(kitap == 1 ? u"a_kit" : u"b_kit"), kc = so.columnIndex(u"konu_ana"),
                  tc = so.columnIndex(u"testno");
        for (int x = 0; x < so.rowCount() && x < total; ++x) {
            const qint64 pos = whole(so, x, pc), t = whole(so, x, tc);
            // Questions without a valid place in this booklet are passed over. Place 5 in test 2,
            // with 20 slots in test 1, goes to row 20 + 5 - 1 = 24.
            if (pos < 1 || t < 1 || t > n || pos > slots(int(t))) continue;
            m.setValue(first[size_t(t)] + int(pos) - 1, KONU, cell(so, x, kc).trimmed().left(40));
        }
    } else {
        // Booklets C and D: the topic result set puts their topics at their own places.
        karnekonuyap();
        const ResultSet& k = platform::cursor(QStringLiteral("gecici1"));
        const int kc = k.columnIndex(kitap == 3 ? u"wkonuc" : u"wkonud");
        // These topics are already in booklet order, so row x goes straight to row x.
        for (int x = 0; x < k.rowCount() && x < total; ++x) m.setValue(x, KONU, cell(k, x, kc).trimmed().left(40));
    }
    m.goFirst();
}

// The caption for a list kind, 1 to 9, in the numbering ogrenciadiYap uses: 6 is the list of those
// who marked B. Other numbers give an empty text.
QString listeTuru(int kind)
{
    static const QStringList kinds{QStringLiteral("Tüm liste"),         QStringLiteral("Doğru işaretleyen"),
                                   QStringLiteral("Yanlış işaretleyen"), QStringLiteral("Boş bırakan"),
                                   QStringLiteral("A   işaretleyen"),    QStringLiteral("B   işaretleyen"),
                                   QStringLiteral("C   işaretleyen"),    QStringLiteral("D   işaretleyen"),
                                   QStringLiteral("E   işaretleyen")};
    return kinds.value(kind - 1);
}

// Lists the students whose answer to one question fits kind; test and soru count from 1. A key
// that is no letter becomes 0: kind 2 then finds nobody and kind 3 everyone who marked a letter.
void ogrenciadiYap(int kind, int test, int soru, const QString& key)
{
    ResultSet& o = platform::cursor(QStringLiteral("ogrenciadi"));
    o.setColumns({ColumnDef::numeric(QStringLiteral("no"), 3), ColumnDef::text(QStringLiteral("ogrenci"), 20),
                  ColumnDef::text(QStringLiteral("oc"), 1), ColumnDef::text(QStringLiteral("okul"), 3),
                  ColumnDef::text(QStringLiteral("sinif"), 8)});
    const ResultSet& s = platform::cursor(QStringLiteral("sinav1"));
    const int ac = s.columnIndex(QStringLiteral("testcev%1").arg(test)), ic = s.columnIndex(u"isim"),
              oc = s.columnIndex(u"okul"), sc = s.columnIndex(u"sinif");
    const int k = key.size() == 1 ? letter(key[0]) : 0;
    for (int p = 0; p < s.count(); ++p) {
        const int row = s.rowAt(p);
        if (!analizKosul(s, row)) continue;
        const QString a = cell(s, row, ac);
        // A question beyond the end of the answer string reads as a space and so as blank, in line
        // with the counts.
        const QChar c = soru >= 1 && soru <= a.size() ? a[soru - 1] : QChar(u' ');
        const int l = letter(c);
        bool take = false;
        switch (kind) {
        case 2: take = l && l == k; break;
        case 3: take = l && l != k; break;
        case 4: take = !l; break;
        // Kinds 5 to 9 stand for the letters A to E, numbered 1 to 5: kind 7 takes those with
        // letter 3, a C.
        case 5: case 6: case 7: case 8: case 9: take = l == kind - 4; break;
        default: take = true;
        }
        if (!take) continue;
        const int r = o.appendRow();
        // The row has already been added, so the numbering starts at 1.
        o.setValue(r, 0, o.rowCount());
        o.setValue(r, 1, cell(s, row, ic).trimmed().left(20));
        o.setValue(r, 2, QString(c));
        o.setValue(r, 3, cell(s, row, oc).trimmed().left(3));
        o.setValue(r, 4, cell(s, row, sc).trimmed().left(8));
    }
    o.goFirst();
}

// Copies the analysis for display and sets the heading to topics or letter counts; the rows are
// the same in both cases.
void xsilYap(bool konular)
{
    auto& G = g();
    G.konuvar = konular;
    G.konubaslik = konular ? QStringLiteral("   K O N U L A R")
                           : QStringLiteral("      A       B       C       D       E      Boş");
    const ResultSet& m = platform::cursor(QStringLiteral("maddeanaliz"));
    ResultSet& x = platform::cursor(QStringLiteral("xsil"));
    // With no analysis made yet the copy still gets its columns, so readers find an empty list
    // with the usual structure.
    x.setColumns(m.columns().isEmpty() ? analysisColumns() : m.columns());
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.isRemoved(r)) continue;
        const qint64 t = whole(m, r, TEST), soru = whole(m, r, SORU);
        const int real = t >= 1 && t <= 12 ? G.r_ssgercek[size_t(t)][6] : 0;
        // Slots past the test's real question count are dropped unless answers were counted there.
        // With 20 slots and 15 real questions, question 16 stays only if its blanks, right and
        // wrong answers add up to more than 0.
        if (soru > real && whole(m, r, ZBOS) + whole(m, r, DOG) + whole(m, r, YAN) == 0) continue;
        const int n = x.appendRow();
        for (int c = 0; c < m.columnCount(); ++c) x.setValue(n, c, m.value(r, c));
    }
    x.goFirst();
}

// Gathers one test's rows in a local set and leaves xsil as it is, so it can be called for test
// after test. A test without rows gives a sheet without data rows; the result is the writer's.
bool analizExcel(int test, const QString& path, QString* error)
{
    const ResultSet& x = platform::cursor(QStringLiteral("xsil"));
    ResultSet one(x.columns());
    for (int p = 0; p < x.count(); ++p) {
        const int r = x.rowAt(p);
        if (whole(x, r, TEST) != test) continue;
        const int n = one.appendRow();
        for (int c = 0; c < x.columnCount(); ++c) one.setValue(n, c, x.value(r, c));
    }
    return platform::sheet::writeExcel5(one, path, error);
}

QString sinavBaslik1()
{
    const auto& G = g();
    // ak_sinav counts from 1, the list from 0.
    QString s = G.r_sinavlar.value(G.ak_sinav.toInt() - 1);
    // The class part appears only for a number above 0: 8 adds five spaces and "8. SINIFLAR ".
    if (G.ak_sinif.toInt() > 0) s += QStringLiteral("     ") + QString::number(G.ak_sinif.toInt()) + QStringLiteral(". SINIFLAR ");
    return s;
}

// Joins three texts from the globals with two spaces between them; the separators stay even when a
// part is empty.
QString sinavBaslik2()
{
    const auto& G = g();
    return G.ak_sinav_tar.toString() + QStringLiteral("  ") + G.ak_sinav_ad.toString().trimmed() + QStringLiteral("  ") +
           G.ak_sinav_ac.toString().trimmed();
}

}  // namespace sinav
