/*
 * Reads students, exams and result rows into named in-memory tables and merges the ticked exams'
 * results into one wide table, saved in the working folder. rapor0_oku comes first: it fills
 * cur_ogrenci, cur_tsinav and cur_sele1 and raises two flags in the globals. sinsindegisti,
 * tumunuIsaretle and isaretle then work on the exam list, and onhazirlik lowers the flags as it
 * rebuilds what they ask for. Results go from cur_sele1 through an index of row numbers by exam
 * into cur_sele1_3, a column at a time. Tables and globals are shared by name, so a step sees
 * whatever the step before it left there.
 */
#include "exam_reports/rapor0.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/table_file.h"
#include "platform/table/table_stream.h"

#include <QDir>
#include <QSet>
#include <numeric>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

ResultSet& cur(const QString& name) { return platform::cursor(name); }

// cur_sele1_2: the rows of cur_sele1 of the chosen type, by exam, in their order.
std::unordered_map<qint64, std::vector<int>>& sele1_2()
{
    // The index lives for the whole run and holds row numbers, not rows, so it fits only the
    // cur_sele1 it was built from; rapor0_oku clears it before reading that table again.
    static std::unordered_map<qint64, std::vector<int>> index;
    return index;
}

qint64 whole(const ResultSet& rs, int row, int col)
{
    // A column the table lacks reads as 0, so callers can pass the result of columnIndex
    // unchecked.
    return col < 0 ? 0 : rs.number(row, col).wholePart();
}

// Files each live row of the type under its exam's id, so that onhazirlik needs no scan of
// cur_sele1 per exam. If rows 0 to 3 belong to exams 7, 9, 7, 7 and row 2 is of another type, the
// index becomes 7: {0, 3} and 9: {1}.
void buildSele1_2(int type)
{
    auto& index = sele1_2();
    index.clear();
    const ResultSet& s = cur(u"cur_sele1"_s);
    const int cType = s.columnIndex(u"ak_sinav_"), cExam = s.columnIndex(u"sinav_id");
    // Without either column the index stays empty, and every exam then merges no rows.
    if (cType < 0 || cExam < 0) return;
    std::vector<int> all(size_t(s.rowCount()));
    std::iota(all.begin(), all.end(), 0);
    const auto types = s.numbers(cType, all);
    const auto exams = s.numbers(cExam, all);
    // The column is read as raw fixed-point integers, so the wanted type is brought to the same
    // form once and compared as an integer.
    const std::int64_t want = platform::Decimal::fromInt(type).raw();
    for (int r = 0; r < s.rowCount(); ++r)
        if (!s.isRemoved(r) && types[size_t(r)] == want)
            index[platform::Decimal::fromRaw(exams[size_t(r)]).wholePart()].push_back(r);
}

// Builds the level list cur_ogrenci_2 from cur_ogrenci, and siniflar, the distinct classes in it.
// The helper lists run in parallel: source row rows[i] becomes row to[i], and source column
// from[c] becomes column c.
void buildStudents(int level)
{
    const ResultSet& o = cur(u"cur_ogrenci"_s);
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    const QStringList names{u"no"_s, u"adisoyadi"_s, u"okul"_s, u"sinif"_s, u"bolum"_s, u"rec_no"_s};
    QList<ColumnDef> defs;
    std::vector<int> from;
    for (const QString& n : names) {
        const int c = o.columnIndex(n);
        from.push_back(c);
        // A column the query did not return still gets its place, as text that stays blank, so the
        // column numbers do not depend on the query.
        defs << (c >= 0 ? o.column(c) : ColumnDef::text(n, 30));
    }
    o2.setColumns(defs);
    const int cLevel = o.columnIndex(u"seviye"), cName = o.columnIndex(u"adisoyadi");
    std::vector<int> rows;
    for (int r = 0; r < o.rowCount(); ++r) {
        if (o.isRemoved(r)) continue;
        const qint64 v = whole(o, r, cLevel);
        // Level 0 takes everyone and 12 takes 12 and above, so a student of level 13 is listed
        // under 12, while 9 takes only 9.
        if (level == 0 || (level == 12 ? v >= 12 : v == level)) rows.push_back(r);
    }
    // Rows stand in name order (Turkish collation), so that a row's number is its place in
    // the level list; equal names keep the order they were read in.
    if (cName >= 0) {
        // A scratch table does the sorting, as its order supplies the collation. With rows {4, 7,
        // 9} named C, A, B its view gives 1, 2, 0, and rows becomes {7, 9, 4}. chooseStudent
        // relies on the physical order that results from this.
        ResultSet names({ColumnDef::text(u"adisoyadi"_s, 0)});
        for (size_t i = 0; i < rows.size(); ++i) names.appendRow();
        std::vector<int> at(rows.size());
        std::iota(at.begin(), at.end(), 0);
        names.setTexts(0, at, std::span<const QString>(o.texts(cName, rows)));
        names.defineOrder(u"n"_s, {u"adisoyadi"_s});
        names.setOrder(u"n"_s);
        std::vector<int> sorted;
        sorted.reserve(rows.size());
        for (int i : names.view()) sorted.push_back(rows[size_t(i)]);
        rows = std::move(sorted);
    }
    o2.reserve(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) o2.appendRow();
    std::vector<int> to(rows.size());
    std::iota(to.begin(), to.end(), 0);
    for (int c = 0; c < int(from.size()); ++c) {
        if (from[size_t(c)] < 0) continue;
        if (defs[c].isNumeric()) o2.setNumbers(c, to, o.numbers(from[size_t(c)], rows));
        else o2.setTexts(c, to, std::span<const QString>(o.texts(from[size_t(c)], rows)));
    }
    o2.defineOrder(u"adisoyadi"_s, {u"adisoyadi"_s});
    o2.setOrder(u"adisoyadi"_s);
    o2.goFirst();

    ResultSet& sn = cur(u"siniflar"_s);
    sn.setColumns({ColumnDef::text(u"sinif"_s, 15)});
    // Classes are told apart by their exact text: a difference in case or spacing gives two
    // entries, and a blank class is an entry too.
    QSet<QString> seen;
    const int cs = o2.columnIndex(u"sinif");
    for (int r = 0; r < o2.rowCount() && cs >= 0; ++r) {
        const QString s = o2.text(r, cs);
        if (seen.contains(s)) continue;
        seen.insert(s);
        sn.setValue(sn.appendRow(), 0, s);
    }
    sn.defineOrder(u"sinif"_s, {u"sinif"_s});
    sn.setOrder(u"sinif"_s);
    sn.goFirst();
}

// Copies the ticked exams of the type and level into cur_sinav, in the order the exam list shows
// them. As in buildStudents, from[c] is the source of column c, and -1 leaves that column blank.
void buildExams(int type, int level)
{
    const ResultSet& t = cur(u"cur_tsinav"_s);
    ResultSet& s = cur(u"cur_sinav"_s);
    QStringList names{u"tarih"_s, u"sinavadi"_s, u"aciklama"_s, u"katilim"_s, u"rec_no"_s, u"xsecim"_s};
    for (int i = 1; i <= 6; ++i) names << u"test%1ss"_s.arg(i);
    for (int i = 1; i <= 6; ++i) names << u"test%1a"_s.arg(i);
    QList<ColumnDef> defs;
    std::vector<int> from;
    for (const QString& n : names) {
        const int c = t.columnIndex(n);
        from.push_back(c);
        defs << (c >= 0 ? t.column(c) : ColumnDef::text(n, 100));
    }
    s.setColumns(defs);
    const int cTick = t.columnIndex(u"xsecim"), cType = t.columnIndex(u"ak_sinav_"), cLevel = t.columnIndex(u"ak_sinif_");
    for (int r : t.view()) {
        // The view obeys the exam list's filter, and type and level are tested besides, so a tick
        // left on an exam of another type or level does not count.
        if (!t.logical(r, cTick) || whole(t, r, cType) != type || whole(t, r, cLevel) != level) continue;
        const int n = s.appendRow();
        for (int c = 0; c < int(from.size()); ++c)
            if (from[size_t(c)] >= 0) s.setValue(n, c, t.value(r, from[size_t(c)]));
    }
    s.goFirst();
}

// A merged column that is taken over from the result row of the same name; the others are
// the exam's (its date, name and question counts) or the merged table's own.
bool takenOver(QStringView name)
{
    // The layout's one logical column, i, has to stay out, because appendExam copies a column
    // either as numbers or as texts. sinav_id passes, so a merged row still tells which exam it
    // came from.
    return name != u"tarih" && name != u"sinavadi" && !name.startsWith(u"ssayi") && name != u"sinav_sira" && name != u"i";
}

// The columns of the result rows that are read when the hub opens: those the preparation
// looks at (the type and the exam) and takes over into the merged table, and the answers
// and the booklet that the topic report counts; of the rest of the row (the other points
// and ranks, the photo, ...) nothing is read. In the table's order; empty (every column)
// for a table that is not declared.
QString resultFields(const QString& table)
{
    const platform::schema::Table* declared = platform::schema::find(table);
    if (!declared) return {};
    // ak_sinav_ is not part of the merged layout, but buildSele1_2 selects on it, so it has to be
    // asked for by name.
    QSet<QString> wanted{u"ak_sinav_"_s, u"sinav_id"_s};
    for (const ColumnDef& d : sele1_3Columns())
        if (takenOver(d.name)) wanted.insert(d.name);
    const platform::Connection* c = opf::db();
    QStringList fields;
    // Going through the declared columns, not the wanted names, keeps a merged column that this
    // table does not declare out of the query.
    for (const platform::schema::Column& col : declared->columns)
        if (wanted.contains(col.name) || col.name.startsWith(u"testcev"))
            fields << (c ? c->dialect().quote(col.name) : col.name);
    return fields.join(u", "_s);
}

// Appends the exam's rows of cur_sele1_2 to the merged table, columns by name, texts cut
// to the merged widths, nulls as 0 or the empty text.
void appendExam(ResultSet& m, const ResultSet& exam, int examRow, const std::vector<int>& rows)
{
    const auto& G = g();
    const ResultSet& src = cur(u"cur_sele1"_s);
    // New rows go at the end: with 120 rows merged and 30 for this exam, to runs from 120 to 149,
    // and source row rows[i] fills row to[i] in each column.
    const int first = m.rowCount();
    m.reserve(first + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) m.appendRow();
    std::vector<int> to(rows.size());
    std::iota(to.begin(), to.end(), first);
    for (int c = 0; c < m.columnCount(); ++c) {
        const ColumnDef& d = m.column(c);
        const int sc = src.columnIndex(d.name);
        if (sc < 0 || !takenOver(d.name)) continue;
        if (d.isNumeric()) {
            m.setNumbers(c, to, src.numbers(sc, rows));
        } else {
            // The texts are handled as views, so cutting them copies nothing, but run has to stay
            // alive until setTexts is done. A width of 0 means no limit.
            const ResultSet::TextRun run = src.textRun(sc, rows);
            std::vector<QStringView> cut(run.size());
            for (size_t i = 0; i < run.size(); ++i) cut[i] = d.width > 0 ? run[i].left(d.width) : run[i];
            m.setTexts(c, to, std::span<const QStringView>(cut));
        }
    }
    auto textOf = [&](const char16_t* col) {
        const int c = exam.columnIndex(QStringView(col));
        return c >= 0 ? exam.text(examRow, c) : QString();
    };
    // Date and name are the same for the whole exam, so one value is repeated for each new row,
    // cut to the widths set in sele1_3Columns.
    const std::vector<QString> tarih(to.size(), textOf(u"tarih").left(12));
    const std::vector<QString> ad(to.size(), textOf(u"sinavadi").left(15));
    m.setTexts(m.columnIndex(u"tarih"), to, std::span<const QString>(tarih));
    m.setTexts(m.columnIndex(u"sinavadi"), to, std::span<const QString>(ad));
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 6), maxders = std::clamp(G.maxders.toInt(), 0, 4);
    // r_ssgercek must already hold this exam's counts. Element 6 of a test is the test as a whole
    // and goes to ssayi<t>0, elements 1 to 4 are its sub-lessons: test 2 fills ssayi20 and then
    // ssayi21 to ssayi24. Tests above maxtest are not written.
    for (int t = 1; t <= maxtest; ++t) {
        m.setNumbers(m.columnIndex(u"ssayi"_s + QString::number(t) + u'0'), to,
                     platform::Decimal::fromInt(G.r_ssgercek[size_t(t)][6]).raw());
        for (int s = 1; s <= maxders; ++s)
            m.setNumbers(m.columnIndex(u"ssayi"_s + QString::number(t) + QString::number(s)), to,
                         platform::Decimal::fromInt(G.r_ssgercek[size_t(t)][size_t(s)]).raw());
    }
}

bool saveMerged()
{
    QString why;
    if (platform::streamTableFile(cur(u"cur_sele1_3"_s), mergedTablePath(), &why)) return true;
    g().hata = u"cur_sele1_3 dosyası yazılamadı: "_s + why;
    return false;
}

}  // namespace

// The columns add up as 9 + 6 times 16 + 6 + 12 + 7 = 130. Merging, averages and graphs find them
// by these composed names, so a name changed here has to change there too.
QList<ColumnDef> sele1_3Columns()
{
    QList<ColumnDef> c{ColumnDef::text(u"tarih"_s, 12), ColumnDef::text(u"sinavadi"_s, 15),
                       ColumnDef::text(u"okul"_s, 5),   ColumnDef::text(u"sinif"_s, 10),
                       ColumnDef::text(u"bolum"_s, 5),  ColumnDef::text(u"ogno"_s, 10),
                       ColumnDef::text(u"isim"_s, 25),  ColumnDef::text(u"ca"_s, 1),
                       ColumnDef::numeric(u"sinav_sira"_s, 2)};
    for (int t = 1; t <= 6; ++t) {
        const QString n = QString::number(t);
        c << ColumnDef::numeric(u"ssayi"_s + n + u'0', 3) << ColumnDef::numeric(u"testd"_s + n + u'0', 3)
          << ColumnDef::numeric(u"testy"_s + n + u'0', 3) << ColumnDef::numeric(u"testnet"_s + n, 6, 2);
        // Only the whole test has a testnet column; a sub-lesson has just its questions, correct
        // and wrong answers, so its net is computed from testd and testy wherever it is needed.
        for (int s = 1; s <= 4; ++s) {
            const QString k = n + QString::number(s);
            c << ColumnDef::numeric(u"ssayi"_s + k, 3) << ColumnDef::numeric(u"testd"_s + k, 3)
              << ColumnDef::numeric(u"testy"_s + k, 3);
        }
    }
    for (int p = 1; p <= 6; ++p) c << ColumnDef::numeric(u"puan"_s + QString::number(p) + u'0', 8, 3);
    for (int p = 1; p <= 6; ++p)
        c << ColumnDef::numeric(u"sira"_s + QString::number(p) + u'0', 10)
          << ColumnDef::numeric(u"sira"_s + QString::number(p) + u'3', 10);
    c << ColumnDef::numeric(u"kat_3"_s, 10) << ColumnDef::numeric(u"kat_5"_s, 10)
      << ColumnDef::text(u"kimlikno"_s, 11) << ColumnDef::text(u"telefon"_s, 11)
      << ColumnDef::numeric(u"ogr_id"_s, 10) << ColumnDef::numeric(u"sinav_id"_s, 10) << ColumnDef::logical(u"i"_s);
    return c;
}

void dosyaolustur(ResultSet& rs) { rs.setColumns(sele1_3Columns()); }

QString mergedTablePath() { return platform::resolveTablePath(core::workdir(), u"cur_sele1_3"_s); }

bool rapor0_oku()
{
    auto& G = g();
    // With both flags up the next onhazirlik rebuilds the index as well as the merged table.
    G.dgs_sinav = 1;
    G.dgs_secim = 1;
    G.sinav_adet = 0;
    sele1_2().clear();
    // Closed before the first read, so that a read that fails leaves no rows of an earlier load
    // beside the new ones.
    for (const char16_t* n : {u"cur_ogrenci", u"cur_tsinav", u"cur_sele1", u"cur_sele1_3", u"cur_ogrenci_2", u"siniflar"})
        platform::CursorRegistry::instance().close(QString::fromUtf16(n));
    if (opf::sql_oku(u"rec_no, no, adisoyadi, sinif, seviye, okul, bolum"_s, G.sql_ogrenci, u"cur_ogrenci"_s,
                     u"adisoyadi"_s, {G.ak_kosul_a_s}) < 1) {
        G.hata = u"Öğrenci dosyası SQL hatası"_s;
        return false;
    }
    const QString exams = G.sql_sinav.toString();
    if (opf::sql_oku(QString(), exams, u"cur_tsinav_ham"_s, u"rec_no"_s, {G.ak_kosul_c}) < 1) {
        G.hata = u"Sinav Tanım dosyası SQL hatası"_s;
        return false;
    }
    {
        ResultSet raw = std::move(cur(u"cur_tsinav_ham"_s));
        platform::CursorRegistry::instance().close(u"cur_tsinav_ham"_s);
        // Column 0 is the tick, columns 1 to 4 are copies under an x name (xsinavadi, xtarih and
        // so on), and the query's own columns follow from 5. The offsets 1 + c and 5 + c below
        // rest on this, so another name in copied would move the 5.
        QList<ColumnDef> defs{ColumnDef::logical(u"xsecim"_s)};
        const QStringList copied{u"sinavadi"_s, u"tarih"_s, u"aciklama"_s, u"katilim"_s};
        std::vector<int> from;
        for (const QString& n : copied) {
            const int c = raw.columnIndex(n);
            from.push_back(c);
            ColumnDef d = c >= 0 ? raw.column(c) : ColumnDef::text(n, 30);
            d.name = u'x' + n;
            defs << d;
        }
        defs << raw.columns();
        ResultSet& t = cur(u"cur_tsinav"_s);
        t.setColumns(defs);
        for (int r = 0; r < raw.rowCount(); ++r) {
            if (raw.isRemoved(r)) continue;
            const int n = t.appendRow();
            t.setValue(n, 0, false);
            for (int c = 0; c < int(from.size()); ++c)
                if (from[size_t(c)] >= 0) t.setValue(n, 1 + c, raw.value(r, from[size_t(c)]));
            for (int c = 0; c < raw.columnCount(); ++c) t.setValue(n, 5 + c, raw.value(r, c));
        }
    }
    // The result rows of the institution's exams of the season, read once.
    const QString results = G.sql_sele1.toString();
    // The subquery repeats the exam condition, so only results of the exams read above come in.
    // The two-argument arg fills both places in one pass, so a percent sign in the condition is
    // not taken for a place marker.
    if (opf::sql_oku(resultFields(results), results, u"cur_sele1"_s, QString(),
                     {u"sinav_id IN (SELECT rec_no FROM %1 WHERE %2)"_s.arg(exams, G.ak_kosul_c)}) < 1) {
        G.hata = u"Sele1 dosyası SQL hatası"_s;
        return false;
    }
    return true;
}

QString seviyeBasligi()
{
    const int level = g().ak_sinif.toInt();
    // ak_sinav counts from 1 and the list from 0, so type 6 reads element 5; a number outside the
    // list gives an empty name.
    const QString type = g().r_sinavlar.value(g().ak_sinav.toInt() - 1);
    return level > 0 ? u"%1. Sınıflar   "_s.arg(level) + type : type;
}

void sinsindegisti(int type, int level)
{
    ResultSet& t = cur(u"cur_tsinav"_s);
    const int cType = t.columnIndex(u"ak_sinav_"), cLevel = t.columnIndex(u"ak_sinif_");
    // The filter outlives this call, so it holds copies of the column numbers, type and level. The
    // flags stay as they are: onhazirlik takes up a new type or level in the merge only when
    // dgs_sinav and dgs_secim are raised.
    t.setFilter([cType, cLevel, type, level](const ResultSet& rs, int row) {
        return whole(rs, row, cType) == type && whole(rs, row, cLevel) == level;
    });
    t.goFirst();
}

void tumunuIsaretle(bool on)
{
    ResultSet& t = cur(u"cur_tsinav"_s);
    const int c = t.columnIndex(u"xsecim");
    g().dgs_secim = 1;
    if (c < 0) return;
    // The view is copied first, so that writing to the table cannot disturb the loop. Ticks on
    // rows the filter hides stay as they were.
    const std::vector<int> shown = t.view();
    for (int r : shown) t.setValue(r, c, on);
    t.goFirst();
}

void isaretle(int row, bool on)
{
    ResultSet& t = cur(u"cur_tsinav"_s);
    const int c = t.columnIndex(u"xsecim");
    // Raised even when the row is out of range and nothing gets ticked; that costs one needless
    // merge at most.
    g().dgs_secim = 1;
    if (c >= 0 && row >= 0 && row < t.rowCount()) t.setValue(row, c, on);
}

bool onhazirlik(const std::function<void(int, int)>& progress)
{
    auto& G = g();
    G.sinavgelyer = u"ZUV"_s;
    const int type = G.ak_sinav.toInt(), level = G.ak_sinif.toInt();
    ResultSet& m = cur(u"cur_sele1_3"_s);
    bool changed = false;
    // The index holds the rows of one type only, so a new type or a new load needs a new one.
    // dosyaolustur empties the merged table along with it.
    if (G.dgs_sinav == 1) {
        G.dgs_sinav = 0;
        buildSele1_2(type);
        dosyaolustur(m);
        changed = true;
    }
    // Runs on every call, whatever the flags say, so the level list follows ak_sinif. It does not
    // count as a change and causes no save.
    buildStudents(level);
    if (G.dgs_secim == 1) {
        r_atama();
        // appendExam walks the merged table's columns, so a table without its layout would take
        // nothing over.
        if (m.columnCount() == 0) dosyaolustur(m);
        m.clear();
        G.dgs_secim = 0;
        buildExams(type, level);
        ResultSet& exams = cur(u"cur_sinav"_s);
        G.sinav_adet = exams.count();
        const int cRec = exams.columnIndex(u"rec_no");
        static const std::vector<int> none;
        // Room for every ticked exam's rows at once: grown an exam at a time, each of the
        // merged table's columns would be moved forty times over and leave its old blocks
        // behind in the heap.
        std::size_t total = 0;
        for (int r : exams.view())
            if (const auto it = sele1_2().find(whole(exams, r, cRec)); it != sele1_2().end()) total += it->second.size();
        m.reserve(m.rowCount() + int(total));
        int i = 0;
        for (int r : std::vector<int>(exams.view())) {
            // The order matters: sorusayilari takes no argument, so the exam has to be the current
            // row before the call, and appendExam copies the counts in r_ssgercek after it.
            exams.setCurrent(r);
            sorusayilari();
            const auto it = sele1_2().find(whole(exams, r, cRec));
            // An exam without result rows adds nothing to the table but still counts in the
            // progress.
            appendExam(m, exams, r, it == sele1_2().end() ? none : it->second);
            if (progress) progress(++i, G.sinav_adet);
        }
        exams.goFirst();
        m.goFirst();
        changed = true;
    }
    // The file is written only when the merged table was rebuilt; otherwise the call succeeds at
    // once.
    return changed ? saveMerged() : true;
}

}  // namespace sinav
