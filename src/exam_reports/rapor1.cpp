/*
 * Picks students from the level list and turns their merged exam rows into averages, sorted lists
 * and graph rows for the printed layouts. chosenListOpen and chooseStudent fill cur_ogrenci_3, and
 * fulldosya joins it with cur_sele1_3 into cur_sele1_4, which the averages and the graphs read, so
 * the merge and then fulldosya have to run first. For averages the order is ortalamabul,
 * ortalamaSirala, ortalamaBaskisi, with baslikalantespit supplying captions for the same choice.
 * The tables are shared by name, while captions and counts travel in the globals.
 */
#include "exam_reports/rapor1.h"

#include "core/globals.h"
#include "exams/scoring.h"
#include "platform/report/functions.h"

#include <map>
#include <numeric>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace sinav {

namespace {

ResultSet& cur(const QString& name) { return platform::cursor(name); }

int colOf(const ResultSet& rs, const QString& name) { return rs.columnIndex(name); }

qint64 whole(const ResultSet& rs, int row, int col) { return col < 0 ? 0 : rs.number(row, col).wholePart(); }

// raw / n rounded half away from zero to `scale` decimals.
std::int64_t average(std::int64_t sum, std::int64_t n, int scale)
{
    if (n == 0) return 0;
    // Raw values carry four decimals, so unit is 100 for two decimals. A sum of 10.0000 (100000)
    // over 3 gives d = 300 and q = 100150 / 300 = 333, returned as 33300, which is 3.33.
    std::int64_t unit = 1;
    for (int i = scale; i < 4; ++i) unit *= 10;
    const std::int64_t d = n * unit;
    // Integer division cuts toward zero, so half the divisor is added with the sign of the sum; a
    // negative average then rounds the same way as a positive one.
    const std::int64_t q = (sum >= 0 ? sum + d / 2 : sum - d / 2) / d;
    return q * unit;
}

QString sub(int t, int s) { return QString::number(t) + QString::number(s); }

}  // namespace

// Starts an empty list of chosen students with the level list's columns, so cur_ogrenci_2 has to
// be built before. zuvyer comes last, which keeps the column numbers of both tables equal for the
// copy in chooseStudent. Ordering by it shows the students by name, in whatever order they were
// picked.
void chosenListOpen()
{
    const ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    QList<ColumnDef> defs = o2.columns();
    defs << ColumnDef::numeric(u"zuvyer"_s, 4);
    ResultSet& o3 = cur(u"cur_ogrenci_3"_s);
    o3.setColumns(defs);
    o3.defineOrder(u"zuvyer"_s, {u"zuvyer"_s});
    o3.setOrder(u"zuvyer"_s);
}

bool chooseStudent(int row)
{
    const ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    ResultSet& o3 = cur(u"cur_ogrenci_3"_s);
    // A row outside the list or one with a blank name is refused. row is the physical row of
    // cur_ogrenci_2, not a position in a view.
    if (row < 0 || row >= o2.rowCount() || o2.text(row, colOf(o2, u"adisoyadi"_s)).trimmed().isEmpty()) return false;
    // The level list's rows stand in name order: a row's number is its place there.
    const int zuvyer = row + 1;
    const int cz = colOf(o3, u"zuvyer"_s);
    // The place in the level list identifies the student, so a second pick of the same row is
    // refused, while two students with equal names can both be chosen.
    for (int r : o3.view())
        if (whole(o3, r, cz) == zuvyer) return false;
    const int n = o3.appendRow();
    for (int c = 0; c < o2.columnCount(); ++c) o3.setValue(n, c, o2.value(row, c));
    o3.setValue(n, cz, zuvyer);
    return true;
}

// Collects the merged rows of the chosen students: students in the order of zuvyer, and within a
// student the exams in merged order. Rows are matched by the student's rec_no against ogr_id. A
// chosen student without results gets no row.
void fulldosya()
{
    const ResultSet& m = cur(u"cur_sele1_3"_s);
    const ResultSet& o3 = cur(u"cur_ogrenci_3"_s);
    ResultSet& out = cur(u"cur_sele1_4"_s);
    out.setColumns(m.columns());
    std::unordered_map<qint64, std::vector<int>> byStudent;
    const int cOgr = colOf(m, u"ogr_id"_s);
    for (int r = 0; r < m.rowCount() && cOgr >= 0; ++r)
        if (!m.isRemoved(r)) byStudent[whole(m, r, cOgr)].push_back(r);
    std::vector<int> from;
    std::vector<QString> sinif, no, ad;
    const int cRec = colOf(o3, u"rec_no"_s), cNo = colOf(o3, u"no"_s), cAd = colOf(o3, u"adisoyadi"_s),
              cSinif = colOf(o3, u"sinif"_s);
    for (int s : o3.view()) {
        const qint64 id = whole(o3, s, cRec);
        // An id of 0 also stands for a missing column or a null, so without this test a student
        // without an id would be given every result row that has none.
        if (id == 0) continue;
        const auto it = byStudent.find(id);
        if (it == byStudent.end()) continue;
        for (int r : it->second) {
            // The four lists grow together: entry i of each belongs to output row i. The cuts
            // follow the widths of the merged columns.
            from.push_back(r);
            sinif.push_back(o3.text(s, cSinif).left(10));
            no.push_back(o3.text(s, cNo).left(10));
            ad.push_back(o3.text(s, cAd).left(25));
        }
    }
    out.reserve(int(from.size()));
    for (size_t i = 0; i < from.size(); ++i) out.appendRow();
    std::vector<int> to(from.size());
    std::iota(to.begin(), to.end(), 0);
    for (int c = 0; c < m.columnCount(); ++c) {
        const ColumnDef& d = m.column(c);
        // The logical column is neither numbers nor texts, so it is left at its blank value.
        if (d.type == platform::ColumnType::Logical) continue;
        if (d.isNumeric()) out.setNumbers(c, to, m.numbers(c, from));
        else out.setTexts(c, to, std::span<const QString>(m.texts(c, from)));
    }
    // Written after the copy, because the loop above has just filled these columns from the result
    // rows; the student list's class, number and name replace them.
    out.setTexts(colOf(out, u"sinif"_s), to, std::span<const QString>(sinif));
    out.setTexts(colOf(out, u"ogno"_s), to, std::span<const QString>(no));
    out.setTexts(colOf(out, u"isim"_s), to, std::span<const QString>(ad));
    out.goFirst();
}

namespace {

// What one average column reads from a merged row.
struct Criterion {
    QString caption;
    int net = -1;         // testnet<t>: column
    int d = -1, y = -1;   // sub-lesson correct and wrong
    // Column puan<p>0. A criterion sets net, puan or the pair d and y, and -1 marks what it does
    // not use.
    int puan = -1;
};

// Lists the averages that a choice asks for, always as test nets, sub-lesson nets, then points. A
// position in this list ties a caption to its ort_ column, so baslikalantespit and ortalamabul
// must be given the same choice. With m null every column number is -1 and only the captions are
// of use.
std::vector<Criterion> criteria(const AverageChoice& choice, const ResultSet* m)
{
    const auto& G = g();
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 6), maxders = std::clamp(G.maxders.toInt(), 0, 4),
              maxpuan = std::clamp(G.maxpuan.toInt(), 0, 6);
    auto at = [m](const QString& n) { return m ? m->columnIndex(n) : -1; };
    std::vector<Criterion> out;
    if (choice.testNet)
        for (int t = 1; t <= maxtest; ++t)
            out.push_back({u"Test net "_s + G.r_dersler[size_t(t)][6], at(u"testnet"_s + QString::number(t))});
    // The limit of 29 comes from the caption list, which has 31 elements and takes captions from
    // element 2 on: 29 entries fill 2 to 30. All kinds together could reach 6 + 24 + 6 = 36.
    if (choice.subNet)
        for (int t = 1; t <= maxtest; ++t)
            for (int s = 1; s <= maxders; ++s)
                if (G.r_ssdbf[size_t(t)][size_t(s)] > 0 && out.size() < 29)
                    out.push_back({u"Ders net "_s + G.r_dersler[size_t(t)][size_t(s)], -1, at(u"testd"_s + sub(t, s)),
                                   at(u"testy"_s + sub(t, s))});
    if (choice.puan)
        for (int p = 1; p <= maxpuan; ++p)
            if (out.size() < 29)
                out.push_back({G.r_puanlar.value(p).toString(), -1, -1, -1, at(u"puan"_s + QString::number(p) + u'0')});
    return out;
}

}  // namespace

void baslikalantespit(const AverageChoice& choice)
{
    auto& G = g();
    // Element 0 stays empty, element 1 is the name order, and ort_k has its caption at k + 1.
    G.ortbaslik = QStringList(31);
    G.ortbaslik[1] = u"İsim sıralı liste"_s;
    const auto list = criteria(choice, nullptr);
    for (size_t i = 0; i < list.size(); ++i) G.ortbaslik[qsizetype(i) + 2] = list[i].caption;
    // Here ortadet counts the name order too; ortalamabul later sets it to the number of averages
    // alone. With 8 averages it is 9 here and 8 there.
    G.ortadet = int(list.size()) + 1;
}

void ortalamabul(const AverageChoice& choice)
{
    auto& G = g();
    const ResultSet& m = cur(u"cur_sele1_4"_s);
    const auto list = criteria(choice, &m);
    QList<ColumnDef> defs{ColumnDef::text(u"isim"_s, 25), ColumnDef::text(u"ogno"_s, 10),
                          ColumnDef::text(u"sinif"_s, 10), ColumnDef::numeric(u"sinadet"_s, 3),
                          ColumnDef::text(u"okul"_s, 3)};
    for (size_t k = 0; k < list.size(); ++k) defs << ColumnDef::numeric(u"ort_"_s + QString::number(k + 1), 9, 2);
    ResultSet& out = cur(u"tumsinav_ort"_s);
    out.setColumns(defs);
    const int cI = colOf(m, u"isim"_s), cO = colOf(m, u"ogno"_s), cS = colOf(m, u"sinif"_s);
    // Rows with the same name, number and class count as one student. The map gives the student's
    // output row, which is also the index into count and sums, so all three have to grow together.
    std::map<std::tuple<QString, QString, QString>, int> groups;
    std::vector<int> count;
    std::vector<std::vector<std::int64_t>> sums;
    const int dogyan = G._dogyan;
    for (int r : m.view()) {
        auto key = std::make_tuple(m.text(r, cI), m.text(r, cO), m.text(r, cS));
        auto [it, added] = groups.emplace(key, out.rowCount());
        if (added) {
            const int n = out.appendRow();
            out.setValue(n, 0, std::get<0>(key));
            out.setValue(n, 1, std::get<1>(key));
            out.setValue(n, 2, std::get<2>(key));
            out.setValue(n, 4, u"   "_s);
            count.push_back(0);
            sums.emplace_back(list.size(), 0);
        }
        const int g0 = it->second;
        // Every merged row counts, so an exam with a net of zero pulls the average down.
        ++count[size_t(g0)];
        for (size_t k = 0; k < list.size(); ++k) {
            const Criterion& c = list[k];
            std::int64_t v = 0;
            // Test nets and points are added as stored. A sub-lesson net comes from net100 in
            // hundredths, so it is multiplied by 100 to reach the four-decimal raw form: 750
            // becomes 75000, or 7.50. A criterion whose column is missing adds 0.
            if (c.net >= 0) v = m.number(r, c.net).raw();
            else if (c.puan >= 0) v = m.number(r, c.puan).raw();
            else if (c.d >= 0)
                v = net100(int(whole(m, r, c.d)), int(whole(m, r, c.y)), dogyan) * 100;
            sums[size_t(g0)][k] += v;
        }
    }
    for (int n = 0; n < out.rowCount(); ++n) {
        out.setValue(n, 3, count[size_t(n)]);
        // The averages start at column 5, after the five fixed ones. A row exists only once a
        // merged row has been counted for it, so the divisor is at least 1.
        for (size_t k = 0; k < list.size(); ++k)
            out.setValue(n, 5 + int(k), QVariant::fromValue(Decimal::fromRaw(average(sums[size_t(n)][k], count[size_t(n)], 2))));
    }
    G.ortadet = int(list.size());
    out.goFirst();
}

void ortalamaSirala(int k)
{
    auto& G = g();
    ResultSet& out = cur(u"tumsinav_ort"_s);
    // k is a position in ortbaslik: 1 is the name order and 3 sorts by ort_2. A k without a
    // computed average falls back to the name order.
    if (k <= 1 || !out.hasColumn(u"ort_"_s + QString::number(k - 1))) {
        out.defineOrder(u"isim"_s, {u"isim"_s});
        out.setOrder(u"isim"_s);
        G.sirakriter = u"İsim sıralı liste"_s;
    } else {
        const QString c = u"ort_"_s + QString::number(k - 1);
        out.defineOrder(c, {c}, true);
        out.setOrder(c);
        G.sirakriter = G.ortbaslik.value(k) + u" Sıralı Liste"_s;
    }
    out.goFirst();
}

QString ortalamaBaskisi()
{
    // The layouts read ort_1 to ort_17; those not computed read 0 and are not printed
    // (their columns print only up to ortadet).
    const ResultSet& avg = cur(u"tumsinav_ort"_s);
    QList<ColumnDef> defs = avg.columns();
    // Missing columns are added at the end, so the numbers of the existing ones stay the same for
    // the copy below.
    for (int k = 1; k <= 17; ++k)
        if (!avg.hasColumn(u"ort_"_s + QString::number(k))) defs << ColumnDef::numeric(u"ort_"_s + QString::number(k), 9, 2);
    ResultSet& shown = cur(u"tumsinav_ort_baski"_s);
    shown.setColumns(defs);
    // Copying through the view fixes the order chosen in ortalamaSirala as the physical row order,
    // so the sorting has to be done before.
    for (int r : avg.view()) {
        const int n = shown.appendRow();
        for (int c = 0; c < avg.columnCount(); ++c) shown.setValue(n, c, avg.value(r, c));
    }
    shown.goFirst();
    // With ortadet as ortalamabul leaves it, nine averages still take the first layout and ten
    // take the second.
    return g().ortadet > 9 ? u"webyazici1s\\sss_tumort2"_s : u"webyazici1s\\sss_tumort1"_s;
}

namespace {

// Layouts head each average column with its criterion: ortbaslik(k) is element k of the
// criterion list (1 "İsim sıralı liste", k + 1 the caption of ort_k).
[[maybe_unused]] const bool registered = [] {
    // Registered during static initialisation, so layouts can call it without any setup call. A
    // missing argument or a position outside the list gives an empty text.
    platform::report::registerFunction(u"ortbaslik"_s, [](const QVariantList& a) -> QVariant {
        const int k = a.isEmpty() ? 0 : a[0].toInt();
        return k >= 1 && k < g().ortbaslik.size() ? g().ortbaslik[k] : QString();
    });
    return true;
}();

ResultSet& grafikOpen()
{
    ResultSet& gr = cur(u"grafik"_s);
    // grafikRow writes by column number, 0 to 13, so the order here and the numbers there have to
    // change together. The last column, gresimyer, is not filled there.
    gr.setColumns({ColumnDef::text(u"gsinav"_s, 15), ColumnDef::text(u"gdersno"_s, 2), ColumnDef::text(u"gtarih"_s, 12),
                   ColumnDef::text(u"gisim"_s, 25), ColumnDef::text(u"gsinif"_s, 10), ColumnDef::text(u"gders"_s, 15),
                   ColumnDef::numeric(u"gsoru"_s, 3), ColumnDef::numeric(u"gdogru"_s, 3), ColumnDef::numeric(u"gyanlis"_s, 3),
                   ColumnDef::numeric(u"gnet"_s, 6, 2), ColumnDef::numeric(u"gbasari"_s, 6, 2),
                   ColumnDef::numeric(u"gbasari2"_s, 3), ColumnDef::text(u"gogno"_s, 8), ColumnDef::text(u"gokul"_s, 3),
                   ColumnDef::text(u"gresimyer"_s, 55)});
    return gr;
}

// One graph row of merged row `r` for test t, sub-lesson s (0 = the test).
void grafikRow(ResultSet& gr, const ResultSet& m, int r, int t, int s)
{
    const auto& G = g();
    // Builds the ending of the column names: 20 for the whole of test 2, 23 for its third
    // sub-lesson.
    const QString k = s == 0 ? QString::number(t) + u'0' : sub(t, s);
    const int soru = int(whole(m, r, colOf(m, u"ssayi"_s + k)));
    const int d = int(whole(m, r, colOf(m, u"testd"_s + k))), y = int(whole(m, r, colOf(m, u"testy"_s + k)));
    const std::int64_t net = net100(d, y, G._dogyan);                   // hundredths
    // The success percentage, rounded to the nearest hundredth. A net of 10.00 (1000) out of 30
    // questions gives (200000 + 30) / 60 = 3333, or 33.33 percent. Without questions it is 0,
    // which avoids a division by zero.
    const std::int64_t basari = soru > 0 ? (net * 100 * 2 + (net >= 0 ? soru : -soru)) / (2 * soru) : 0;  // hundredths
    // From 3333 the bar becomes 3433 / 200 = 17, the rounded half of 33.33. A negative or zero
    // success gives no bar.
    const std::int64_t bar = basari > 0 ? (basari + 100) / 200 : 0;      // half, halves upward
    auto text = [&](const char16_t* c) { return m.text(r, m.columnIndex(QStringView(c))); };
    const int n = gr.appendRow();
    gr.setValue(n, 0, text(u"sinavadi").left(15));
    // The leading space keeps a whole test's number two characters wide, like a sub-lesson's.
    gr.setValue(n, 1, s == 0 ? u" "_s + QString::number(t) : sub(t, s));
    gr.setValue(n, 2, text(u"tarih"));
    gr.setValue(n, 3, text(u"isim"));
    gr.setValue(n, 4, text(u"sinif"));
    gr.setValue(n, 5, G.r_dersler[size_t(t)][s == 0 ? 6 : size_t(s)].left(15));
    gr.setValue(n, 6, soru);
    gr.setValue(n, 7, d);
    gr.setValue(n, 8, y);
    gr.setValue(n, 9, QVariant::fromValue(Decimal::fromRaw(net * 100)));
    gr.setValue(n, 10, QVariant::fromValue(Decimal::fromRaw(basari * 100)));
    gr.setValue(n, 11, qlonglong(bar));
    gr.setValue(n, 12, text(u"ogno").left(8));
    gr.setValue(n, 13, text(u"okul").left(3));
}

void grafikOrder(ResultSet& gr)
{
    // Sorting by student and then by lesson number puts one student's exams for the same lesson
    // next to each other.
    gr.defineOrder(u"gisim"_s, {u"gisim"_s, u"gdersno"_s});
    gr.setOrder(u"gisim"_s);
    gr.goFirst();
}

}  // namespace

void grafikTumu(bool tests, bool subLessons)
{
    const auto& G = g();
    const ResultSet& m = cur(u"cur_sele1_4"_s);
    ResultSet& gr = grafikOpen();
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 6), maxders = std::clamp(G.maxders.toInt(), 0, 4);
    for (int r : m.view())
        for (int t = 1; t <= maxtest; ++t) {
            // A test without questions in this exam is passed over together with its sub-lessons.
            // The counts differ from exam to exam, so this is decided for each merged row.
            if (whole(m, r, colOf(m, u"ssayi"_s + QString::number(t) + u'0')) <= 0) continue;
            if (tests) grafikRow(gr, m, r, t, 0);
            if (subLessons)
                for (int s = 1; s <= maxders; ++s)
                    if (whole(m, r, colOf(m, u"ssayi"_s + sub(t, s))) > 0) grafikRow(gr, m, r, t, s);
        }
    grafikOrder(gr);
}

void grafikDers(int t, int s)
{
    const ResultSet& m = cur(u"cur_sele1_4"_s);
    ResultSet& gr = grafikOpen();
    // Lesson 6 means the whole test and 1 to 4 a sub-lesson, the numbering derslerYap puts in
    // dersno2. Other numbers leave an empty graph table, and the bound on t keeps the lookups in
    // r_dersler within the tests.
    if (t >= 1 && t <= 6)
        for (int r : m.view()) {
            if (whole(m, r, colOf(m, u"ssayi"_s + QString::number(t) + u'0')) <= 0) continue;
            if (s == 6) grafikRow(gr, m, r, t, 0);
            else if (s >= 1 && s <= 4 && whole(m, r, colOf(m, u"ssayi"_s + sub(t, s))) > 0) grafikRow(gr, m, r, t, s);
        }
    grafikOrder(gr);
}

// Fills the lesson list whose dersno1 and dersno2 match the t and s that grafikDers takes. Each
// test comes first as lesson 6, followed by its sub-lessons.
void derslerYap()
{
    const auto& G = g();
    ResultSet& d = cur(u"dersler"_s);
    d.setColumns({ColumnDef::text(u"dersadi"_s, 15), ColumnDef::numeric(u"dersno1"_s, 2), ColumnDef::numeric(u"dersno2"_s, 1)});
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 6);
    auto add = [&d](const QString& name, int t, int s) {
        const int n = d.appendRow();
        d.setValue(n, 0, name.left(15));
        d.setValue(n, 1, t);
        d.setValue(n, 2, s);
    };
    for (int t = 1; t <= maxtest; ++t) {
        add(G.r_dersler[size_t(t)][6], t, 6);
        // The name decides here, not maxders: all four sub-lessons are looked at and those with a
        // blank name are left out.
        for (int s = 1; s <= 4; ++s)
            if (!G.r_dersler[size_t(t)][size_t(s)].trimmed().isEmpty()) add(G.r_dersler[size_t(t)][size_t(s)], t, s);
    }
    d.goFirst();
}

}  // namespace sinav
