/*
 * Turns the sheets of the ticked exams into one topic row per student, exam and topic in gecici0,
 * then sums and rates those rows for the individual reports. konuSatirlari has to run first,
 * because every report below reads gecici0 and none of them fills it. A report picks its rows,
 * groups or copies them into sil4 (classes by topic go to sil5), and then applyRange adds the
 * success and applies the range. The four student and class reports and konuOgrenci share sil4, so
 * each one replaces the result of the one before. The topic reports take their topic from the
 * globals aktiftest and aktifkonu, not from arguments.
 */
#include "exam_reports/rapor3.h"

#include "core/globals.h"
#include "exams/topic_cursors.h"
#include "platform/text/turkish.h"

#include <map>
#include <numeric>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace sinav {

namespace {

ResultSet& cur(const QString& n) { return platform::cursor(n); }
// A column that does not exist (index -1) counts as 0, and a fraction is dropped. The text reader
// below likewise gives an empty string for an unknown column, so a result set lacking a column
// reads as blank.
qint64 whole(const ResultSet& rs, int row, int col) { return col < 0 ? 0 : rs.number(row, col).wholePart(); }
QString text(const ResultSet& rs, int row, const char16_t* c)
{
    const int i = rs.columnIndex(QStringView(c));
    return i < 0 ? QString() : rs.text(row, i);
}
qint64 num(const ResultSet& rs, int row, const char16_t* c) { return whole(rs, row, rs.columnIndex(QStringView(c))); }

// Success in hundredths of a percent point: dogru * 100 / total, two decimals, halves up.
std::int64_t basari100(qint64 d, qint64 y, qint64 b)
{
    // Adding n before dividing by 2n rounds halves up in whole numbers. With 2 right of 3 it is
    // (40000 + 3) / 6 = 6667, that is 66.67; with 1 right of 32 it is (20000 + 32) / 64 = 313,
    // where the exact value is 312.5. A row without questions gives 0 instead of dividing by zero.
    const qint64 n = d + y + b;
    if (n <= 0) return 0;
    return (d * 10000 * 2 + n) / (2 * n);
}

// Running totals of one group, kept outside the result set so that its cells are written once,
// after the last source row.
struct Sums {
    qint64 dogru = 0, yanlis = 0, bos = 0;
    void add(const ResultSet& rs, int r)
    {
        dogru += num(rs, r, u"dogru");
        yanlis += num(rs, r, u"yanlis");
        bos += num(rs, r, u"bos");
    }
};

// Puts the success into the rows of `rs`, then the range: option 1 removes the rows outside,
// option 2 marks them (renk 1); with `aralikta` the mark is that column, true inside.
void applyRange(ResultSet& rs, const Range& range, bool aralikta)
{
    // The range is also left in the globals, so they describe the report built last.
    auto& G = g();
    G.aralik1 = range.lower;
    G.aralik2 = range.upper;
    G.ARALIKRENK = range.option;
    const int cB = rs.columnIndex(u"basari"), cMark = rs.columnIndex(aralikta ? u"aralikta" : u"renk");
    for (int r = 0; r < rs.rowCount(); ++r) {
        const std::int64_t b = basari100(num(rs, r, u"dogru"), num(rs, r, u"yanlis"), num(rs, r, u"bos"));
        // The success is in hundredths while the raw Decimal counts ten-thousandths, hence the
        // factor 100: 66.67 is 6667 here and 666700 raw.
        rs.setValue(r, cB, QVariant::fromValue(Decimal::fromRaw(b * 100)));
        // Both ends belong to the range and are compared in hundredths. With 50 to 66, a success
        // of 50.00 is inside, but 66.67 is outside because 6667 > 6600.
        const bool inside = b >= std::int64_t(range.lower) * 100 && b <= std::int64_t(range.upper) * 100;
        // Removing a row does not shift the later ones, so the index simply goes on; readers of
        // the result must test isRemoved or use the view. Under option 1 the rows that remain are
        // inside by definition, so aralikta is true for them.
        if (range.option == 1 && !inside) rs.removeRow(r);
        else if (aralikta) rs.setValue(r, cMark, range.option == 1 ? true : inside);
        else rs.setValue(r, cMark, inside ? 0 : 1);
    }
}

void setRow(ResultSet& rs, int r, const QList<std::pair<const char16_t*, QVariant>>& values)
{
    for (const auto& [c, v] : values) rs.setValue(r, rs.columnIndex(QStringView(c)), v);
}

// One column set serves the student and the class reports. A report fills only the columns it has
// values for, and the rest stay as appendRow leaves them.
QList<ColumnDef> sil4Columns()
{
    return {ColumnDef::numeric(u"wt"_s, 2),      ColumnDef::text(u"wsinav"_s, 25),   ColumnDef::text(u"wtest"_s, 15),
            ColumnDef::text(u"wders"_s, 15),     ColumnDef::text(u"konu"_s, 130),    ColumnDef::text(u"isim"_s, 30),
            ColumnDef::numeric(u"dogru"_s, 5),   ColumnDef::numeric(u"yanlis"_s, 5), ColumnDef::numeric(u"bos"_s, 5),
            ColumnDef::text(u"no"_s, 10),        ColumnDef::text(u"sinif"_s, 10),    ColumnDef::numeric(u"renk"_s, 1),
            ColumnDef::numeric(u"basari"_s, 6, 2), ColumnDef::logical(u"aralikta"_s)};
}

}  // namespace

// The second trim is needed because the cut at 25 can fall just after a space and leave it at the
// end. Apply this to both sides of a comparison; two names that agree in their first 25 characters
// count as the same.
QString sheetName(const QString& name) { return platform::trUpper(name.trimmed()).left(25).trimmed(); }

void konuSatirlari(QStringList* notices)
{
    auto& G = g();
    G.sinavgelyer = u"rapor"_s;
    // This also overwrites aktiftest and aktifkonu, so a caller must choose the topic after this
    // call. In topicRows the "*" is compared as plain text and does not match every topic.
    for (QVariant* v : {&G.aktifno, &G.aktifisim, &G.aktifsinif, &G.aktifders, &G.aktifkonu, &G.aktiftest}) *v = u"*"_s;
    ResultSet& out = cur(u"gecici0"_s);
    out.setColumns({ColumnDef::text(u"isim"_s, 30), ColumnDef::text(u"wsinav"_s, 25), ColumnDef::numeric(u"wt"_s, 2),
                    ColumnDef::text(u"wtest"_s, 15), ColumnDef::text(u"wders"_s, 15), ColumnDef::text(u"konu"_s, 130),
                    ColumnDef::numeric(u"bos"_s, 3), ColumnDef::numeric(u"dogru"_s, 3), ColumnDef::numeric(u"yanlis"_s, 3),
                    ColumnDef::text(u"sinif"_s, 10), ColumnDef::text(u"no"_s, 10)});
    ResultSet& t = cur(u"cur_tsinav"_s);
    const ResultSet& sele = cur(u"cur_sele1"_s);
    const int cTick = t.columnIndex(u"xsecim");
    const int cExam = sele.columnIndex(u"sinav_id");
    // The loop walks a copy of the view, so moving the current row or rebuilding the view inside
    // the body cannot disturb it.
    for (int r : std::vector<int>(t.view())) {
        if (cTick < 0 || !t.logical(r, cTick)) continue;
        t.setCurrent(r);
        const qint64 id = num(t, r, u"rec_no");
        G.ak_sinav_id = id;
        G.ak_sinav_ad = text(t, r, u"sinavadi");
        G.ak_sinav_tar = text(t, r, u"tarih");
        G.ak_sinav_ac = text(t, r, u"aciklama");
        G.ak_sinav = num(t, r, u"ak_sinav_");
        G.aktifsinav = text(t, r, u"xsinavadi");
        G.aktiftar = text(t, r, u"xtarih");
        G.aktifacik = text(t, r, u"xaciklama");
        QString notice;
        // The globals of the exam are set before this call. When its topics cannot be read, the
        // exam adds no rows and the remaining exams are still processed.
        if (!konudosyayap(&notice)) {
            if (notices) *notices << notice;
            continue;
        }
        // Runs once an exam, after konudosyayap has succeeded and before the per-student
        // karnekonu2 calls.
        karnekonuyap();
        std::vector<int> rows;
        for (int s = 0; s < sele.rowCount() && cExam >= 0; ++s)
            if (!sele.isRemoved(s) && whole(sele, s, cExam) == id) rows.push_back(s);
        // sinav1 is rebuilt with the sheets of this exam only, so whatever it held before is lost.
        // Values are carried over a whole column at a time, with `to` numbering the new rows 0, 1,
        // 2 and so on in the order of `rows`. Only numeric, text and memo columns are copied.
        ResultSet& sinav1 = cur(u"sinav1"_s);
        sinav1.setColumns(sele.columns());
        for (size_t i = 0; i < rows.size(); ++i) sinav1.appendRow();
        std::vector<int> to(rows.size());
        std::iota(to.begin(), to.end(), 0);
        for (int c = 0; c < sele.columnCount(); ++c) {
            if (sele.column(c).isNumeric()) sinav1.setNumbers(c, to, sele.numbers(c, rows));
            else if (sele.column(c).type == platform::ColumnType::Text || sele.column(c).type == platform::ColumnType::Memo)
                sinav1.setTexts(c, to, std::span<const QString>(sele.texts(c, rows)));
        }
        // The date is padded to 12 characters and followed by a blank, which leaves 12 of the 25
        // for the exam name. The fixed date width makes the names start at the same position.
        const QString wsinav = (text(t, r, u"tarih").left(12).leftJustified(12, u' ') + u' ' + text(t, r, u"sinavadi")).left(25);
        for (int s = 0; s < sinav1.rowCount(); ++s) {
            // The student must be the current row of sinav1 before karnekonu2 runs. Its rows are
            // taken from gecici2 at once, before the next student's turn.
            sinav1.setCurrent(s);
            karnekonu2();
            const ResultSet& k = cur(u"gecici2"_s);
            for (int kr = 0; kr < k.rowCount(); ++kr) {
                if (k.isRemoved(kr)) continue;
                const int n = out.appendRow();
                // Texts are cut to the widths declared for gecici0 above, so later comparisons
                // with these columns have to allow for the cut, as sheetName and the left(10) of
                // the class reports do.
                setRow(out, n, {{u"isim", text(sinav1, s, u"isim").left(30)}, {u"wsinav", wsinav},
                                {u"wt", num(k, kr, u"wt")}, {u"wtest", text(k, kr, u"wtest").left(15)},
                                {u"wders", text(k, kr, u"wders").left(15)}, {u"konu", text(k, kr, u"konu").left(130)},
                                {u"bos", num(k, kr, u"bos")}, {u"dogru", num(k, kr, u"dogru")},
                                {u"yanlis", num(k, kr, u"yanlis")}, {u"sinif", text(sinav1, s, u"sinif").left(10)},
                                {u"no", text(sinav1, s, u"ogno").left(10)}});
            }
        }
    }
    out.goFirst();
    tumkonu1Yap();
}

void tumkonu1Yap()
{
    const ResultSet& src = cur(u"gecici0"_s);
    ResultSet& out = cur(u"tumkonu1"_s);
    out.setColumns({ColumnDef::numeric(u"wt"_s, 2), ColumnDef::text(u"wtest"_s, 15), ColumnDef::text(u"wders"_s, 15),
                    ColumnDef::text(u"konu"_s, 130)});
    // Used as a set: emplace fails for a combination already met, so a topic asked in several
    // exams or of many students is listed once. The texts are compared untrimmed here.
    std::map<std::tuple<qint64, QString, QString, QString>, bool> seen;
    for (int r = 0; r < src.rowCount(); ++r) {
        if (src.isRemoved(r)) continue;
        auto key = std::make_tuple(num(src, r, u"wt"), text(src, r, u"wtest"), text(src, r, u"wders"), text(src, r, u"konu"));
        if (!seen.emplace(key, true).second) continue;
        setRow(out, out.appendRow(), {{u"wt", std::get<0>(key)}, {u"wtest", std::get<1>(key)}, {u"wders", std::get<2>(key)},
                                      {u"konu", std::get<3>(key)}});
    }
    out.defineOrder(u"sira"_s, {u"wt"_s, u"wders"_s, u"konu"_s});
    out.setOrder(u"sira"_s);
    out.goFirst();
}

namespace {

// Groups `rows` of gecici0 by `key` into sil4 (first-seen order), summing the counts; `fill`
// writes the group's own columns from its first row.
template <class Key, class Fill>
void group(ResultSet& out, const std::vector<int>& rows, Key key, Fill fill)
{
    // `out` must have its columns set and hold no rows on entry. The row number stored for a key
    // is also the index into `sums`, and the two stay equal only if both start at 0 and grow
    // together.
    const ResultSet& src = cur(u"gecici0"_s);
    std::map<decltype(key(src, 0)), int> at;
    std::vector<Sums> sums;
    for (int r : rows) {
        // The row number is taken before the row is appended, so a new key gets the number its row
        // is about to have. A known key keeps its old number and try_emplace ignores the new one.
        auto [it, fresh] = at.try_emplace(key(src, r), out.rowCount());
        if (fresh) {
            fill(out, out.appendRow(), src, r);
            sums.emplace_back();
        }
        sums[size_t(it->second)].add(src, r);
    }
    for (int n = 0; n < out.rowCount(); ++n)
        setRow(out, n, {{u"dogru", sums[size_t(n)].dogru}, {u"yanlis", sums[size_t(n)].yanlis}, {u"bos", sums[size_t(n)].bos}});
}

// Returns row numbers of gecici0 in the order the rows were appended. They stay valid only until
// gecici0 is built again.
std::vector<int> rowsWhere(const std::function<bool(const ResultSet&, int)>& keep)
{
    const ResultSet& src = cur(u"gecici0"_s);
    std::vector<int> rows;
    for (int r = 0; r < src.rowCount(); ++r)
        if (!src.isRemoved(r) && keep(src, r)) rows.push_back(r);
    return rows;
}

std::vector<int> topicRows()
{
    // The globals are read once and trimmed, and so are the cells, so padding makes no difference.
    // Only test and topic decide; rows of different sub-lessons with the same topic text fall
    // together.
    const QString test = g().aktiftest.toString().trimmed(), konu = g().aktifkonu.toString().trimmed();
    return rowsWhere([&](const ResultSet& s, int r) {
        return text(s, r, u"wtest").trimmed() == test && text(s, r, u"konu").trimmed() == konu;
    });
}

void studentRows(ResultSet& out)
{
    out.setColumns(sil4Columns());
    // Name, number and class together identify a student, so namesakes in different classes stay
    // apart, while the rows of one student from several exams are summed. For example, 2 of 3 and
    // 1 of 3 become 3 of 6.
    group(out, topicRows(),
          [](const ResultSet& s, int r) { return std::make_tuple(text(s, r, u"isim"), text(s, r, u"no"), text(s, r, u"sinif")); },
          [](ResultSet& o, int n, const ResultSet& s, int r) {
              setRow(o, n, {{u"wtest", text(s, r, u"wtest")}, {u"konu", text(s, r, u"konu")}, {u"isim", text(s, r, u"isim")},
                            {u"no", text(s, r, u"no")}, {u"sinif", text(s, r, u"sinif")}});
          });
}

}  // namespace

void konuOgrenci(const Range& range, const QString& sinif, int order)
{
    ResultSet& out = cur(u"sil4"_s);
    studentRows(out);
    // The range goes first and the class after it. Both only remove rows or mark them, so the
    // success of a student does not depend on the class chosen.
    applyRange(out, range, false);
    const QString want = sinif.trimmed();
    if (!want.isEmpty())
        for (int r = 0; r < out.rowCount(); ++r)
            if (!out.isRemoved(r) && text(out, r, u"sinif").trimmed() != want) out.removeRow(r);
    if (order == 1) out.defineOrder(u"o"_s, {u"basari"_s}, true);
    else out.defineOrder(u"o"_s, {u"isim"_s});
    out.setOrder(u"o"_s);
    // Numbers are text, and text order would put 10 before 9. The view is already in name order
    // here and the sort is stable, so equal numbers stay by name; a number that cannot be read
    // counts as 0 and comes first.
    if (order == 3) {
        // By the numeric value of the number: the rows are laid down again in that order.
        std::vector<int> rows = out.view();
        const int cNo = out.columnIndex(u"no");
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return out.text(a, cNo).trimmed().toLongLong() < out.text(b, cNo).trimmed().toLongLong();
        });
        ResultSet sorted(out.columns());
        for (int r : rows) {
            const int n = sorted.appendRow();
            for (int c = 0; c < out.columnCount(); ++c) sorted.setValue(n, c, out.value(r, c));
        }
        // Replaces the contents of the shared sil4, to which `out` refers. The new set has no
        // order defined, so its rows show as they were laid down.
        out = std::move(sorted);
    }
    out.goFirst();
}

void konuSinif(const Range& range, int order)
{
    // A local set keeps sil4 untouched. It holds one row a student, which is why adding 1 to
    // OGSAYI for each row counts students and not exams.
    ResultSet students;
    studentRows(students);
    ResultSet& out = cur(u"sil5"_s);
    out.setColumns({ColumnDef::text(u"sinif"_s, 10), ColumnDef::numeric(u"OGSAYI"_s, 5), ColumnDef::numeric(u"dogru"_s, 6),
                    ColumnDef::numeric(u"yanlis"_s, 6), ColumnDef::numeric(u"bos"_s, 6), ColumnDef::numeric(u"renk"_s, 1),
                    ColumnDef::numeric(u"basari"_s, 6, 2)});
    std::map<QString, int> at;
    for (int r = 0; r < students.rowCount(); ++r) {
        const QString s = text(students, r, u"sinif");
        auto [it, fresh] = at.try_emplace(s, out.rowCount());
        if (fresh) setRow(out, out.appendRow(), {{u"sinif", s}, {u"OGSAYI", 0}, {u"dogru", 0}, {u"yanlis", 0}, {u"bos", 0}});
        const int n = it->second;
        setRow(out, n, {{u"OGSAYI", num(out, n, u"OGSAYI") + 1}, {u"dogru", num(out, n, u"dogru") + num(students, r, u"dogru")},
                        {u"yanlis", num(out, n, u"yanlis") + num(students, r, u"yanlis")},
                        {u"bos", num(out, n, u"bos") + num(students, r, u"bos")}});
    }
    // The success of a class comes from its summed counts and is not the mean of its students'
    // percentages: 1 of 1 and 0 of 3 give 1 of 4, so 25.00 and not 50.00. The range therefore
    // tests the class, and no student was dropped before.
    applyRange(out, range, false);
    if (order == 1) out.defineOrder(u"o"_s, {u"basari"_s}, true);
    else out.defineOrder(u"o"_s, {u"sinif"_s});
    out.setOrder(u"o"_s);
    out.goFirst();
}

void ogrenciAyrinti(const QString& name, const Range& range)
{
    const QString want = sheetName(name);
    ResultSet& out = cur(u"sil4"_s);
    out.setColumns(sil4Columns());
    // Nothing is summed here, so a topic asked in three exams gives three rows, told apart by
    // wsinav.
    for (int r : rowsWhere([&](const ResultSet& s, int r) { return sheetName(text(s, r, u"isim")) == want; })) {
        const ResultSet& s = cur(u"gecici0"_s);
        setRow(out, out.appendRow(), {{u"wt", num(s, r, u"wt")}, {u"wsinav", text(s, r, u"wsinav")}, {u"wtest", text(s, r, u"wtest")},
                                      {u"wders", text(s, r, u"wders")}, {u"konu", text(s, r, u"konu")}, {u"isim", text(s, r, u"isim")},
                                      {u"dogru", num(s, r, u"dogru")}, {u"yanlis", num(s, r, u"yanlis")}, {u"bos", num(s, r, u"bos")}});
    }
    applyRange(out, range, false);
    out.defineOrder(u"o"_s, {u"wt"_s, u"wtest"_s, u"wders"_s, u"konu"_s});
    out.setOrder(u"o"_s);
    out.goFirst();
}

void ogrenciAralik(const QString& name, const Range& range)
{
    const QString want = sheetName(name);
    ResultSet& out = cur(u"sil4"_s);
    out.setColumns(sil4Columns());
    group(out, rowsWhere([&](const ResultSet& s, int r) { return sheetName(text(s, r, u"isim")) == want; }),
          [](const ResultSet& s, int r) { return std::make_tuple(text(s, r, u"wtest"), text(s, r, u"wders"), text(s, r, u"konu")); },
          [](ResultSet& o, int n, const ResultSet& s, int r) {
              // A topic without a sub-lesson shows the test's name instead. The grouping key keeps
              // the blank value, so such a row is not merged with a sub-lesson that happens to
              // bear the test's name.
              const QString ders = text(s, r, u"wders").trimmed().isEmpty() ? text(s, r, u"wtest") : text(s, r, u"wders");
              setRow(o, n, {{u"wtest", text(s, r, u"wtest")}, {u"wders", ders}, {u"konu", text(s, r, u"konu")},
                            {u"isim", text(s, r, u"isim")}});
          });
    applyRange(out, range, true);
    out.goFirst();
}

void sinifAyrinti(const QString& sinif, const Range& range)
{
    // Cut to 10 characters like the class stored in gecici0; a longer class name would otherwise
    // never match.
    const QString want = sinif.left(10).trimmed();
    ResultSet& out = cur(u"sil4"_s);
    out.setColumns(sil4Columns());
    group(out, rowsWhere([&](const ResultSet& s, int r) { return text(s, r, u"sinif").trimmed() == want; }),
          [](const ResultSet& s, int r) {
              // wt and wsinav in the key keep the exams apart, so a row is the class's sum for one
              // topic in one exam. sinifAralik leaves both out and adds the exams together.
              return std::make_tuple(num(s, r, u"wt"), text(s, r, u"wsinav"), text(s, r, u"wtest"), text(s, r, u"wders"),
                                     text(s, r, u"konu"));
          },
          [want](ResultSet& o, int n, const ResultSet& s, int r) {
              setRow(o, n, {{u"wt", num(s, r, u"wt")}, {u"wsinav", text(s, r, u"wsinav")}, {u"wtest", text(s, r, u"wtest")},
                            {u"wders", text(s, r, u"wders")}, {u"konu", text(s, r, u"konu")}, {u"sinif", want}, {u"isim", want}});
          });
    applyRange(out, range, false);
    out.defineOrder(u"o"_s, {u"wt"_s, u"wtest"_s, u"wders"_s, u"konu"_s});
    out.setOrder(u"o"_s);
    out.goFirst();
}

void sinifAralik(const QString& sinif, const Range& range)
{
    const QString want = sinif.left(10).trimmed();
    ResultSet& out = cur(u"sil4"_s);
    out.setColumns(sil4Columns());
    group(out, rowsWhere([&](const ResultSet& s, int r) { return text(s, r, u"sinif").trimmed() == want; }),
          [](const ResultSet& s, int r) { return std::make_tuple(text(s, r, u"wtest"), text(s, r, u"wders"), text(s, r, u"konu")); },
          [want](ResultSet& o, int n, const ResultSet& s, int r) {
              const QString ders = text(s, r, u"wders").trimmed().isEmpty() ? text(s, r, u"wtest") : text(s, r, u"wders");
              setRow(o, n, {{u"wtest", text(s, r, u"wtest")}, {u"wders", ders}, {u"konu", text(s, r, u"konu")},
                            {u"sinif", want}, {u"no", u" "_s}, {u"isim", want}});
          });
    // The mark goes to aralikta, as in ogrenciAralik, and no order is defined: the rows stay in
    // the order in which their topics first appear in gecici0.
    applyRange(out, range, true);
    out.goFirst();
}

}  // namespace sinav
