/*
 * Compares exam averages for the whole list, for schools and for classes or departments.
 * karsilastirmaHazirla must run first: it copies the students to sinav1, builds the criteria and
 * lays out yazsecim and sinifbasari from them. sinifbasariYap then fills sinifbasari,
 * sinifbasariSirala picks one of its prepared orders, and yazdirHazirla turns the ticks of
 * yazsecim into print globals. The criteria list is shared state, and its positions tie together
 * the table columns, the sort entries and the globals kriter and dbfalan.
 */
#include "exam_reports/averages_compare.h"

#include "core/globals.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/text/turkish.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <map>
#include <vector>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace sinav {

namespace {

const QString kTable = QStringLiteral("sinifbasari");

// A missing column, a row out of range or a null gives an empty string here and a zero in num, so
// callers can pass the -1 of a column that was not found.
QString cell(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return {};
    return rs.text(row, col);
}

Decimal num(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return {};
    return rs.number(row, col);
}

// The mean of raw fixed-point values with `decimals` places, half away from zero.
Decimal mean(std::int64_t sumRaw, std::int64_t count, int decimals)
{
    // Covers the general row when sinav1 has no students: the averages become zero instead of
    // dividing by zero.
    if (count <= 0) return {};
    std::int64_t unit = 1;
    // unit is the raw value of one step in the last place kept. If kScale is two more than
    // decimals, unit is 100; a raw sum of 1050 over 3 then gives d = 300, q = 3 and r = 150. Twice
    // 150 reaches 300, so q becomes 4 and the result is raw 400, rounded once straight from the
    // sum.
    for (int i = decimals; i < Decimal::kScale; ++i) unit *= 10;
    const std::int64_t d = count * unit;
    std::int64_t q = sumRaw / d, r = sumRaw % d;
    if (2 * (r < 0 ? -r : r) >= d) q += sumRaw < 0 ? -1 : 1;
    return Decimal::fromRaw(q * unit);
}

struct Criterion {
    QString caption, field;
    int kind = 0;          // 1 point, 2 test net, 0 sub-lesson
    int source = -1;       // column of sinav1 (points, test net, correct answers)
    int wrong = -1;        // sub-lessons: the wrong answers
    int decimals = 2;
};

// Filled by karsilastirmaHazirla and kept between calls. Entry 0 is a placeholder for the name
// columns, so real criteria start at 1, and sort entry n belongs to element n - 1.
std::vector<Criterion>& criteria()
{
    static std::vector<Criterion> c;
    return c;
}

}  // namespace

void karsilastirmaHazirla()
{
    auto& G = g();
    const ResultSet& sele = platform::cursor(QStringLiteral("cur_sele1"));
    ResultSet& s = platform::cursor(QStringLiteral("sinav1"));
    s.setColumns(sele.columns());
    s.reserve(sele.rowCount());
    for (int r = 0; r < sele.rowCount(); ++r) {
        // Goes by row number, so rows hidden by a filter on cur_sele1 are taken too, while removed
        // ones are left out.
        if (sele.isRemoved(r)) continue;
        const int n = s.appendRow();
        for (int c = 0; c < sele.columnCount(); ++c) s.setValue(n, c, sele.value(r, c));
    }
    s.goFirst();

    auto& cs = criteria();
    cs.clear();
    cs.push_back({QStringLiteral("Okul-Sınıf"), QStringLiteral("..."), 0});
    // The clamps keep the loops within one digit for points, twelve tests and four sub-lessons
    // whatever the globals hold; sub-lesson names are read from places 1 to 4 of a test and the
    // test's own name from place 6.
    const int puan = std::clamp(G.maxpuan.toInt(), 0, 9), tests = std::clamp(G.maxtest.toInt(), 0, 12),
              ders = std::clamp(G.maxders.toInt(), 0, 4);
    for (int p = 1; p <= puan; ++p) {
        // The number is followed by a 0: p = 1 gives puan10 and p = 9 gives puan90.
        const QString f = QStringLiteral("puan") + QString::number(p) + u'0';
        cs.push_back({G.r_puanlar.value(p).toString().trimmed(), f, 1, s.columnIndex(f), -1, 3});
    }
    for (int t = 1; t <= tests; ++t) {
        const QString f = QStringLiteral("testnet%1").arg(t);
        cs.push_back({G.r_dersler[size_t(t)][6].trimmed(), f, 2, s.columnIndex(f), -1, 2});
    }
    for (int t = 1; t <= tests; ++t)
        for (int b = 1; b <= ders; ++b) {
            const QString name = G.r_dersler[size_t(t)][size_t(b)].trimmed();
            // A sub-lesson without a name gets no criterion, so later positions move up and cannot
            // be computed from t and b.
            if (name.isEmpty()) continue;
            cs.push_back({name, QStringLiteral("t%1d%2n").arg(t).arg(b), 0, s.columnIndex(QStringLiteral("testd%1%2").arg(t).arg(b)),
                          s.columnIndex(QStringLiteral("testy%1%2").arg(t).arg(b)), 2});
        }
    G.toplamalan = int(cs.size());
    G.kriter.clear();
    G.dbfalan.clear();
    for (const Criterion& c : cs) {
        G.kriter << c.caption;
        G.dbfalan << c.field;
    }

    ResultSet& y = platform::cursor(QStringLiteral("yazsecim"));
    y.setColumns({ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("yaz_baslik"), 15),
                  ColumnDef::text(QStringLiteral("yaz_alan"), 11), ColumnDef::numeric(QStringLiteral("renk"), 1)});
    for (size_t i = 1; i < cs.size(); ++i) {
        const int r = y.appendRow();
        // The first 14 are ticked because the print has room for 15 columns and the first of those
        // is the name column.
        y.setValue(r, 0, i <= 14 ? 1 : 0);
        y.setValue(r, 1, cs[i].caption.left(15));
        y.setValue(r, 2, cs[i].field.left(11));
        y.setValue(r, 3, cs[i].kind);
    }
    y.goFirst();

    QList<ColumnDef> cols{ColumnDef::logical(QStringLiteral("secim")), ColumnDef::text(QStringLiteral("okul"), 34),
                          ColumnDef::text(QStringLiteral("sinif"), 8), ColumnDef::numeric(QStringLiteral("ogsayi"), 4)};
    // Column 3 + i belongs to criterion i, after the four fixed columns; sinifbasariYap writes by
    // these positions. Points get three decimals, nets two, matching the decimals the means are
    // rounded to.
    for (size_t i = 1; i < cs.size(); ++i)
        cols << (cs[i].kind == 1 ? ColumnDef::numeric(cs[i].field, 8, 3) : ColumnDef::numeric(cs[i].field, 6, 2));
    cols << ColumnDef::numeric(QStringLiteral("renk"), 1);
    ResultSet& table = platform::cursor(kTable);
    table.setColumns(cols);
    // Order k2 sorts by criterion 1, k3 by criterion 2 and so on. There is no k1, since entry 1
    // means the order of adding.
    for (size_t i = 2; i <= cs.size(); ++i)
        table.defineOrder(QStringLiteral("k%1").arg(i), {cs[i - 1].field}, true);
}

void sinifbasariYap(bool genel, bool okullar, bool siniflar, bool bolum)
{
    const auto& G = g();
    const auto& cs = criteria();
    // Leaves out the placeholder, and stays 0 instead of wrapping around when no criteria have
    // been prepared yet.
    const size_t nc = cs.size() > 0 ? cs.size() - 1 : 0;
    ResultSet& table = platform::cursor(kTable);
    // The named order is dropped before filling, so the rows stand in the order they are added:
    // general, schools, then classes.
    table.setOrder(QString());
    table.clear();
    if (!genel && !okullar && !siniflar) return;

    struct Sum {
        std::int64_t count = 0;
        std::vector<std::int64_t> raw;
    };
    const ResultSet& s = platform::cursor(QStringLiteral("sinav1"));
    const int oc = s.columnIndex(u"okul"), gc = s.columnIndex(bolum ? u"bolum" : u"sinif");
    Sum all;
    all.raw.assign(nc, 0);
    std::map<QString, Sum> bySchool;
    std::map<std::pair<QString, QString>, Sum> byPair;
    const Decimal dogyan = Decimal::fromInt(G._dogyan);
    std::vector<std::int64_t> v(nc);
    for (int p = 0; p < s.count(); ++p) {
        const int r = s.rowAt(p);
        for (size_t i = 0; i < nc; ++i) {
            const Criterion& c = cs[i + 1];
            Decimal x = num(s, r, c.source);
            // Sub-lesson nets are worked out here: with _dogyan 4, 10 correct and 4 wrong answers
            // give 10 - 4 / 4 = 9. Points and test nets are taken as stored, and _dogyan 0 means
            // no deduction.
            if (c.kind == 0 && G._dogyan != 0) x = x - num(s, r, c.wrong) / dogyan;
            v[i] = x.raw();
        }
        const QString school = cell(s, r, oc).trimmed(), group = cell(s, r, gc).trimmed();
        // One pass feeds up to three sums per student. A map entry is created only for a grouping
        // that was asked for, and std::map keeps its address valid. Missing marks add zero but the
        // student still counts, which lowers the average.
        for (Sum* sum : {&all, okullar ? &bySchool[school] : nullptr, siniflar ? &byPair[{school, group}] : nullptr}) {
            if (!sum) continue;
            if (sum->raw.empty()) sum->raw.assign(nc, 0);
            ++sum->count;
            for (size_t i = 0; i < nc; ++i) sum->raw[i] += v[i];
        }
    }
    auto add = [&](const QString& okul, const QString& sinif, int renk, const Sum& sum) {
        const int r = table.appendRow();
        table.setValue(r, 0, false);
        table.setValue(r, 1, okul.left(34));
        table.setValue(r, 2, sinif.left(8));
        table.setValue(r, 3, qint64(sum.count));
        for (size_t i = 0; i < nc; ++i)
            table.setValue(r, int(4 + i), QVariant::fromValue(mean(sum.raw.empty() ? 0 : sum.raw[i], sum.count, cs[i + 1].decimals)));
        // The last column tells the kinds of row apart: 2 general, 1 school, 0 class or
        // department.
        table.setValue(r, int(4 + nc), renk);
    };
    QCollator coll{QLocale(QStringLiteral("tr_TR"))};
    auto less = [&coll](const QString& a, const QString& b) { return coll.compare(a, b) < 0; };
    if (genel) add(QStringLiteral("GENEL ORTALAMA"), QStringLiteral("TÜMLİSTE"), 2, all);
    if (okullar) {
        std::vector<QString> keys;
        for (const auto& [k, sum] : bySchool) keys.push_back(k);
        // The map hands out its keys by character code, so they are sorted again by Turkish rules;
        // names that compare equal keep the map's order.
        std::stable_sort(keys.begin(), keys.end(), less);
        for (const QString& k : keys) add(k, bolum ? QStringLiteral("TümBölüm") : QStringLiteral("TümSınıf"), 1, bySchool[k]);
    }
    if (siniflar) {
        std::vector<std::pair<QString, QString>> keys;
        for (const auto& [k, sum] : byPair) keys.push_back(k);
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            const int c = coll.compare(a.first, b.first);
            return c != 0 ? c < 0 : coll.compare(a.second, b.second) < 0;
        });
        for (const auto& k : keys) add(k.first, k.second, 0, byPair[k]);
    }
    table.goFirst();
}

void sinifbasariSirala(int entry)
{
    ResultSet& table = platform::cursor(kTable);
    // Entry 1 and entries beyond the criteria fall back to the order of adding.
    table.setOrder(entry >= 2 && entry <= int(criteria().size()) ? QStringLiteral("k%1").arg(entry) : QString());
    table.goFirst();
}

void yazdirHazirla(int entry)
{
    auto& G = g();
    G.ekriter = entry;
    // value gives an empty string for an entry past the end, and then no column is marked as the
    // sort column.
    const QString sortField = entry >= 2 ? G.dbfalan.value(entry - 1) : QString();
    // The blank first element stands for the name column, so the loop below takes at most 14
    // ticked criteria.
    QVariantList names{QStringLiteral(" ")};
    QStringList captions{QStringLiteral(" ")};
    int place = 1;
    const ResultSet& y = platform::cursor(QStringLiteral("yazsecim"));
    for (int p = 0; p < y.count() && names.size() < 15; ++p) {
        const int r = y.rowAt(p);
        if (y.isNull(r, 0) || y.number(r, 0).wholePart() != 1) continue;
        const QString field = cell(y, r, 2).trimmed();
        names << field;
        captions << cell(y, r, 1).trimmed();
        // With puan10 and testnet1 ticked as the first two criteria, entry 3 sorts by testnet1,
        // which is third in names, so place is 3. It stays 1 when the sort column is not ticked or
        // no longer fits.
        if (!sortField.isEmpty() && field == sortField) place = int(names.size());
    }
    // Taken before the padding: sectoplam counts the columns in use, while bw gets its 15 captions
    // either way.
    G.sectoplam = int(names.size());
    while (captions.size() < 15) captions << QString();
    G.gecici = names;
    G.bw = captions;
    G.kriterno = place;
}

}  // namespace sinav
