/*
 * Prepares what the result cards of one exam show: it picks a layout name by exam type and kind,
 * and fills the result sets and globals which the layouts read. The exam's names, question counts
 * and limits come from the globals, and a student's values come from the current row of sinav1, so
 * both must be in place before a build. preparePrint is the step before a preview and builds the
 * extra data of kinds 2 and 3; gpuan is built separately by buildGpuan. The functions registered
 * for the report layouts read the globals when they are called, so they follow the exam loaded at
 * that moment.
 */
#include "exam_reports/result_cards.h"

#include "core/globals.h"
#include "exams/scoring.h"
#include "exams/topic_cursors.h"
#include "platform/report/functions.h"

#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace exam_reports {

namespace {

// Which layout stands in the alternative column: the level 9 to 11 (both forms) or the bulk
// form's switch at 1.
enum class Alt { None, Grade9to11, Switch1 };

// An empty `single` or `bulk` means that form has no card of this kind. `alt` counts only when
// `when` names a condition.
struct CardRow {
    std::initializer_list<int> types;
    int kind;
    const char* single;  // "" = none
    const char* bulk;
    const char* alt = "";
    Alt when = Alt::None;
};

// The card layouts by exam type and kind.
const CardRow kCards[] = {
    {{1, 16, 17}, 1, "SSS_karne2020", "SSS_karne2020"},
    {{1, 16, 17}, 2, "sss_karne6_konu1", "sss_karne6_konu1"},
    {{1, 16, 17}, 3, "sss_karne6_konu2", "sss_karne6_konu2"},
    {{2, 3}, 1, "sss_karne4_konu0", "sss_karne4_konu0", "sss_karne4_konu0b", Alt::Switch1},
    {{2}, 2, "sss_karne4_konu1", "sss_karne4_konu1", "sss_karne4_konu1b", Alt::Grade9to11},
    {{3}, 2, "KARNE2_40404040", "KARNE2_40404040"},
    {{2, 3, 5}, 3, "sss_karne4_konu2", "sss_karne4_konu2"},
    {{4}, 1, "", "SSS_karne100"},
    {{5}, 1, "SSS_karne2020", "SSS_karne100"},
    {{5}, 2, "sss_karne4_konu1", "sss_karne4_konu1"},
    {{7, 32}, 1, "", "SSS_karne2020"},
    {{12}, 1, "SSS_karne12_konu0", "SSS_karne12_konu0"},
    {{12}, 3, "SSS_karne12_konu2", "SSS_karne12_konu2"},
    {{13, 14, 15}, 1, "", "SSS_karne12_konu0"},
    {{13, 14, 15}, 3, "", "SSS_karne12_konu2"},
    {{18}, 1, "SSS_karne2020", "SSS_karne2020"},
    {{18}, 2, "sss_karne4_konu1b", "sss_karne4_konu1b"},
    {{18}, 3, "sss_karne6_konu2", "sss_karne6_konu2"},
    {{19, 20}, 1, "SSS_karne2020", "SSS_karne2020"},
    {{19, 20}, 2, "", "sss_karne6_konu1"},
    {{19, 20}, 3, "", "sss_karne6_konu2"},
};

// Row -1 (no current row), an unknown column, a null and a column that is not numeric all give
// zero. Callers can therefore build column names freely without first checking that the exam has
// them.
Decimal numberOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c) || !rs.column(c).isNumeric()) return Decimal();
    return rs.number(row, c);
}

int wholeOf(const ResultSet& rs, int row, const QString& column)
{
    return int(numberOf(rs, row, column).wholePart());
}

QString textOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// The limit 12 keeps the test loops inside the arrays of the globals, which are indexed from 1; a
// maxtest that is not a number gives 0 tests.
int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }

void registerCardFunctions()
{
    using A = const QVariantList&;
    // A missing argument becomes 0, which the range checks below reject, so a call with too few
    // arguments gives an empty text or 0.
    auto index = [](A a, int i) { return i < a.size() ? a[i].toInt() : 0; };
    platform::report::registerFunction(QStringLiteral("r_puanlar"), [index](A a) -> QVariant {
        const int p = index(a, 0);
        return p >= 1 && p < g().r_puanlar.size() ? g().r_puanlar[p].toString() : QString();
    });
    // The test runs from 1 to 12 and the second index from 1 to 6, where 6 stands for the test as
    // a whole, as in buildGpuan.
    platform::report::registerFunction(QStringLiteral("r_dersler"), [index](A a) -> QVariant {
        const int t = index(a, 0), s = index(a, 1);
        return t >= 1 && t <= 12 && s >= 1 && s <= 6 ? g().r_dersler[size_t(t)][size_t(s)] : QString();
    });
    platform::report::registerFunction(QStringLiteral("r_ssgercek"), [index](A a) -> QVariant {
        const int t = index(a, 0), s = index(a, 1);
        return t >= 1 && t <= 12 && s >= 1 && s <= 6 ? g().r_ssgercek[size_t(t)][size_t(s)] : 0;
    });
    platform::report::registerFunction(QStringLiteral("sinavbaslik"), [](A) -> QVariant { return examTypeLine(); });
    platform::report::registerFunction(QStringLiteral("sinavsatir"), [](A) -> QVariant { return examLine(); });
}

// Exists only for its initializer, which registers the functions during static initialization, so
// no form has to do it.
[[maybe_unused]] const bool registered = (registerCardFunctions(), true);

}  // namespace

QString cardLayout(int type, int kind, CardUse use, int grade, int layoutSwitch)
{
    // The first row that fits type and kind decides. For type 2, kind 2 and grade 10 both forms
    // get sss_karne4_konu1b, with grade 8 sss_karne4_konu1. For type 3, kind 1 and switch 1 the
    // bulk form gets sss_karne4_konu0b while the single form keeps sss_karne4_konu0.
    for (const CardRow& r : kCards) {
        if (r.kind != kind || std::find(r.types.begin(), r.types.end(), type) == r.types.end()) continue;
        QString name = QString::fromLatin1(use == CardUse::Single ? r.single : r.bulk);
        // Checked before the alternatives, so an alternative can never stand in for a form that
        // has no card.
        if (name.isEmpty()) return {};
        if (r.when == Alt::Grade9to11 && grade >= 9 && grade <= 11) name = QString::fromLatin1(r.alt);
        if (r.when == Alt::Switch1 && use == CardUse::Bulk && layoutSwitch == 1) name = QString::fromLatin1(r.alt);
        return name;
    }
    return {};
}

QString cardLayoutPath(const QString& name) { return QStringLiteral("webyazici1s\\") + name; }

QString studentLine(const ResultSet& sinav1)
{
    // Without a current row the three texts are empty and only the blanks between them remain.
    const int r = sinav1.hasCurrent() ? sinav1.current() : -1;
    return textOf(sinav1, r, QStringLiteral("isim")).trimmed() + QStringLiteral("   ") + textOf(sinav1, r, QStringLiteral("sinif")) +
           QStringLiteral("    ") + textOf(sinav1, r, QStringLiteral("ogno"));
}

QString examTypeLine()
{
    const auto& G = g();
    // Exam types count from 1 and the list from 0. A type outside the list gives an empty text
    // through value(), and a level of 0 leaves out the class part.
    QString line = G.r_sinavlar.value(G.ak_sinav.toInt() - 1);
    const int grade = G.ak_sinif.toInt();
    if (grade > 0) line += QStringLiteral("     ") + QString::number(grade) + QStringLiteral(". SINIFLAR ");
    return line;
}

QString examLine()
{
    const auto& G = g();
    return G.ak_sinav_tar.toString() + QStringLiteral("  ") + G.ak_sinav_ad.toString().trimmed() + QStringLiteral("  ") +
           G.ak_sinav_ac.toString().trimmed();
}

void buildGpuan()
{
    const auto& G = g();
    const ResultSet& s1 = platform::cursor(QStringLiteral("sinav1"));
    const int row = s1.hasCurrent() ? s1.current() : -1;
    ResultSet& gp = platform::cursor(QStringLiteral("gpuan"));
    gp.setColumns({ColumnDef::text(QStringLiteral("ders"), 15), ColumnDef::numeric(QStringLiteral("soru"), 3),
                   ColumnDef::numeric(QStringLiteral("dogru"), 3), ColumnDef::numeric(QStringLiteral("yanlis"), 3),
                   ColumnDef::numeric(QStringLiteral("nnet"), 6, 2), ColumnDef::numeric(QStringLiteral("renk"), 1)});
    // At most four sub-lessons are shown a test. Index 6 of the same arrays holds the test's own
    // name and count, so it is read separately below.
    const int maxders = std::clamp(G.maxders.toInt(), 0, 4);
    auto add = [&gp](const QString& name, int soru, int d, int y, Decimal net, int renk) {
        const int r = gp.appendRow();
        gp.setValue(r, 0, name);
        gp.setValue(r, 1, soru);
        gp.setValue(r, 2, d);
        gp.setValue(r, 3, y);
        gp.setValue(r, 4, QVariant::fromValue(net));
        gp.setValue(r, 5, renk);
    };
    for (int t = 1; t <= maxTests(); ++t) {
        const QString n = QString::number(t);
        // The digits after testd and testy are the test and then the sub-lesson, with 0 for the
        // whole test: testd30 is test 3 as a whole, testd32 its second sub-lesson. renk is 1 on
        // the test rows and 0 on the sub-lesson rows.
        add(G.r_dersler[size_t(t)][6], G.r_ssgercek[size_t(t)][6], wholeOf(s1, row, QStringLiteral("testd") + n + u'0'),
            wholeOf(s1, row, QStringLiteral("testy") + n + u'0'), numberOf(s1, row, QStringLiteral("testnet") + n), 1);
        for (int s = 1; s <= maxders; ++s) {
            const QString name = G.r_dersler[size_t(t)][size_t(s)];
            if (name.trimmed().isEmpty()) continue;
            const int d = wholeOf(s1, row, QStringLiteral("testd") + n + QString::number(s));
            const int y = wholeOf(s1, row, QStringLiteral("testy") + n + QString::number(s));
            // The net of a test is read from the sheet, but that of a sub-lesson is worked out
            // here from its right and wrong counts and _dogyan. net100 gives hundredths and the
            // raw Decimal counts ten-thousandths, so 7.50 goes from 750 to 75000.
            add(name, G.r_ssgercek[size_t(t)][size_t(s)], d, y, Decimal::fromRaw(sinav::net100(d, y, G._dogyan) * 100), 0);
        }
    }
    gp.goFirst();
}

QList<PointLine> pointLines(const ResultSet& s1)
{
    const auto& G = g();
    const int row = s1.hasCurrent() ? s1.current() : -1;
    QList<PointLine> out;
    const int maxpuan = std::clamp(G.maxpuan.toInt(), 0, 6);
    for (int p = 1; p <= maxpuan; ++p) {
        const QString n = QString::number(p);
        PointLine l;
        l.caption = G.r_puanlar.value(p).toString().trimmed();
        auto pt = [&](int k) { return fitNumber(numberOf(s1, row, QStringLiteral("puan") + n + QString::number(k)), 3, 8); };
        auto rk = [&](int k) { return QString::number(wholeOf(s1, row, QStringLiteral("sira") + n + QString::number(k))); };
        // The suffix k is 0 for the student's own point and the general rank, 4 for the general
        // average, and 1 to 3 for average and rank in the narrower groups. That is why pt(4)
        // stands second: for point type 2 the row starts with puan20, puan24, sira20.
        l.values = {pt(0), pt(4), rk(0), pt(1), rk(1), pt(2), rk(2), pt(3), rk(3)};
        out << l;
    }
    return out;
}

QStringList participants(const ResultSet& s1)
{
    const int row = s1.hasCurrent() ? s1.current() : -1;
    QStringList out;
    // kat_5 is the general group and comes first, so the counts follow the order of the headings
    // and not that of the column numbers.
    for (const char* c : {"kat_5", "kat_1", "kat_2", "kat_3"})
        out << QString::number(wholeOf(s1, row, QString::fromLatin1(c)));
    return out;
}

void buildGecici()
{
    const auto& G = g();
    const int tests = maxTests();
    const bool lgs = G.ak_sinav.toInt() == 1;
    QList<ColumnDef> cols;
    int rows = 0;
    for (int t = 1; t <= tests; ++t) {
        const QString n = QString::number(t);
        for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QString::fromLatin1(b) + n + QStringLiteral("anh"), 1);
        for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QString::fromLatin1(b) + n + QStringLiteral("konu"), 150);
        // The longest test sets the number of rows, since the tests stand side by side. Rows past
        // the end of a shorter test stay blank in its columns.
        rows = std::max(rows, G.r_ssdbf[size_t(t)][6]);
    }
    cols << ColumnDef::text(QStringLiteral("no"), 1);
    ResultSet& gc = platform::cursor(QStringLiteral("gecici"));
    gc.setColumns(cols);
    gc.reserve(rows);
    // The rows must all exist before the filling starts, because a booklet-B position can point to
    // a row further down than the question being read.
    for (int r = 0; r < rows; ++r) gc.appendRow();
    const ResultSet& sorsay = platform::cursor(QStringLiteral("sorsay"));
    const int konuCol = sorsay.columnIndex(u"konu_ana"), bCol = sorsay.columnIndex(u"b_kit");
    // Counts the questions through all tests without restarting: if test 1 has 20 slots, the first
    // question of test 2 is x = 20. sorsay and dizina must therefore both be in test and question
    // order.
    int x = 0;
    for (int t = 1; t <= tests; ++t) {
        // A test owns eight columns: base + 0 to 3 are the keys of booklets a to d, base + 4 to 7
        // their topics. Test 3 starts at column 16, so its booklet-b topic is column 21.
        const int base = (t - 1) * 8;
        const int slots = G.r_ssdbf[size_t(t)][6];
        for (int b = 1; b <= slots; ++b, ++x) {
            QString topic;
            int bkit = 0;
            // Past the end of sorsay the topic stays empty and bkit 0, so nothing is placed for
            // booklet B. The keys are tested separately, as dizina may have another length.
            if (x < sorsay.rowCount()) {
                if (konuCol >= 0 && !sorsay.isNull(x, konuCol)) topic = sorsay.text(x, konuCol).trimmed();
                if (bCol >= 0 && !sorsay.isNull(x, bCol)) bkit = int(sorsay.number(x, bCol).wholePart());
            }
            const auto* entry = size_t(x) < G.dizina.size() ? &G.dizina[size_t(x)] : nullptr;
            const int r = b - 1;
            if (entry) {
                gc.setValue(r, base + 0, entry->key[0]);
                gc.setValue(r, base + 1, entry->key[1]);
            }
            gc.setValue(r, base + 4, topic);
            if (lgs) {
                if (entry) {
                    gc.setValue(r, base + 2, entry->key[2]);
                    gc.setValue(r, base + 3, entry->key[3]);
                }
                // For exam type 1, booklet c follows the question order of A in tests 1 to 4 and
                // that of B in later tests; d does the opposite. The line for the B position below
                // mirrors this choice, so the two must be changed together.
                gc.setValue(r, base + (t <= 4 ? 6 : 7), topic);
            }
            // A booklet-B position beyond the test's questions names no row of it.
            if (bkit >= 1 && bkit <= slots) {
                // The topic goes to the row of its B position: if question 3 of A is question 7 of
                // B, row 2 gets it under a and row 6 under b.
                gc.setValue(bkit - 1, base + 5, topic);
                if (lgs) gc.setValue(bkit - 1, base + (t <= 4 ? 7 : 6), topic);
            }
        }
    }
    gc.goFirst();
}

void preparePrint(int kind, const QStringList& footers)
{
    auto& G = g();
    G._karne = kind;
    G.matbu = 0;
    QString* lines[] = {&G.altbilgi1, &G.altbilgi2, &G.altbilgi3, &G.altbilgi4};
    // All four lines are written every time. A footer that was not passed becomes a single blank,
    // so no text of an earlier print remains.
    for (int i = 0; i < 4; ++i) *lines[i] = footers.value(i).trimmed() + u' ';
    if (kind == 2) buildGecici();
    if (kind == 3) sinav::karnekonuyap();
}

// Expects `rs` to have a current row and to outlive this object. The row number is captured by
// value, so the filter stays on that row even if the current row moves later.
CurrentRowOnly::CurrentRowOnly(ResultSet& rs) : rs_(rs)
{
    const int row = rs.current();
    rs.setFilter([row](const ResultSet&, int r) { return r == row; });
}

CurrentRowOnly::~CurrentRowOnly()
{
    // The row is noted before the filter goes and set again afterwards, so the form stays on the
    // same student whatever clearing the filter does to the position.
    const int row = rs_.current();
    rs_.clearFilter();
    rs_.setCurrent(row);
}

void bulkPublics()
{
    auto& G = g();
    const ResultSet& s1 = platform::cursor(QStringLiteral("sinav1"));
    G.ilkp = 0;
    G.sonp = s1.count();
    // rowAt(0) is the first row in the present order, which need not be row 0 of the data. An
    // empty sinav1 gives 0 and no row is read.
    G.gecp = s1.count() > 0 ? wholeOf(s1, s1.rowAt(0), QStringLiteral("sira")) : 0;
    G.telefon = false;
}

QString fitNumber(Decimal v, int decimals, int width)
{
    // Each try rounds the original value again, which avoids rounding twice. With 3 decimals and
    // width 8, 12345.6746 is first 12345.675, nine characters, and then 12345.67; rounding the
    // first result again would give 12345.68. The point and a minus sign count towards the width,
    // and a whole part that is too long is returned in full.
    for (int d = decimals; d > 0; --d) {
        const QString s = v.rounded(d).toString(d);
        if (s.size() <= width) return s;
    }
    return v.rounded(0).toString(0);
}

}  // namespace exam_reports
