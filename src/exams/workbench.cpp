/*
 * Works on an exam's result rows in memory: narrows them by school, department and class, edits or
 * removes rows, and derives absentees, class averages and a merge with a partner exam. The filter
 * choices live in the shared globals: okulsinifadet resets them, chooseFilter changes one, and
 * applyChoices turns them into a row filter. School and class values are compared through
 * groupKey, so letter case and outer blanks do not split a group. Loops over rowCount skip removed
 * rows but include rows the filter hides, while loops over view() see the shown rows alone. The
 * database is reached for deletions and for loading the partner exam.
 */
#include "exams/workbench.h"

#include "core/globals.h"
#include "core/opf.h"
#include "exams/exam_tables.h"
#include "exams/results_save.h"
#include "exams/scoring.h"
#include "platform/db/schema.h"
#include "platform/text/turkish.h"

#include <QCollator>
#include <QSet>
#include <QLocale>
#include <algorithm>
#include <map>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace sinav {

namespace {

// The choice that means no restriction. The list head, the reset and the comparisons in
// choiceFilter must share this exact text, or a reset list would filter by it as if it were a
// value.
const QString kAll = u"Tümü"_s;

// The distinct values of a column, one a group, each as first seen (trimmed).
QStringList distinctSorted(const ResultSet& rs, const char16_t* column)
{
    // A blank value is kept as an entry of its own, and choosing it later shows the rows whose
    // column is blank. When the column does not exist, the list holds kAll alone.
    QStringList values;
    const int c = rs.columnIndex(QStringView(column));
    if (c >= 0) {
        QSet<QString> seen;
        for (int r = 0; r < rs.rowCount(); ++r) {
            if (rs.isRemoved(r)) continue;
            const QString v = rs.text(r, c).trimmed();
            if (!seen.contains(groupKey(v))) {
                seen.insert(groupKey(v));
                values << v;
            }
        }
    }
    // Turkish collation puts letters such as Ç and Ş next to C and S, where code order would put
    // them after Z. kAll is put in front after the sort, so it stays first whatever it would
    // collate to.
    QCollator coll{QLocale(u"tr_TR"_s)};
    std::sort(values.begin(), values.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
    return QStringList{kAll} + values;
}

// a / b rounded to a whole number, halves away from zero.
std::int64_t divRound(std::int64_t a, std::int64_t b)
{
    // A zero divisor gives 0, so callers need no check of their own.
    if (b == 0) return 0;
    // The sign moves to the numerator, so the next line has to look at the sign of a alone.
    if (b < 0) a = -a, b = -b;
    // Half of b is added before the integer division, with both sides doubled to avoid fractions:
    // 7 / 2 gives (14 + 2) / 4 = 4, and -7 / 2 gives -4. Negative values are rounded as positive
    // ones because integer division cuts towards zero.
    return a >= 0 ? (a * 2 + b) / (2 * b) : -((-a * 2 + b) / (2 * b));
}

int col(const ResultSet& rs, const char16_t* name) { return rs.columnIndex(QStringView(name)); }

// Writes a text cut to the column's width; a width of 0 means no limit. A column the set does not
// have is passed over, so callers can write fields without testing for each one.
void setText(ResultSet& rs, int row, const char16_t* name, const QString& v)
{
    const int c = col(rs, name);
    if (c < 0) return;
    const int w = rs.column(c).width;
    rs.setValue(row, c, w > 0 ? v.left(w) : v);
}

}  // namespace

QString groupKey(QStringView value) { return caseKey(value.trimmed()); }

void okulsinifadet(const ResultSet& sele1)
{
    auto& G = g();
    // The lists come from rows hidden by the filter too, so a choice in one list does not shorten
    // the others.
    G.l_okul = distinctSorted(sele1, u"okul");
    G.l_bolum = distinctSorted(sele1, u"bolum");
    G.l_sinif = distinctSorted(sele1, u"sinif");
    G.hkosul1 = G.hkosul2 = G.hkosul3 = u".t."_s;
    G.hkosul1s = G.hkosul2s = G.hkosul3s = u"darum"_s;
    G.hangiokul = G.hangibolum = G.hangisinif = kAll;
}

// Stores the choice in the globals and leaves the rows alone; they change when applyChoices runs.
// A list number other than 1 or 2 is taken as 3.
void chooseFilter(int list, const QString& value)
{
    auto& G = g();
    const QString v = value.trimmed();
    QString* hangi = list == 1 ? &G.hangiokul : list == 2 ? &G.hangibolum : &G.hangisinif;
    QString* kosul = list == 1 ? &G.hkosul1 : list == 2 ? &G.hkosul2 : &G.hkosul3;
    QString* kosuls = list == 1 ? &G.hkosul1s : list == 2 ? &G.hkosul2s : &G.hkosul3s;
    const QString column = list == 1 ? u"okul"_s : list == 2 ? u"bolum"_s : u"sinif"_s;
    *hangi = v;
    if (v == kAll) {
        *kosul = u".t."_s;
    } else {
        *kosuls = v;
        *kosul = u"alltrim("_s + column + u") == "_s + v;
    }
}

ResultSet::RowPredicate choiceFilter()
{
    const auto& G = g();
    struct Cond {
        QString column, value;
    };
    // Only lists with a real choice add a condition, and a row must meet them all. The keys are
    // copied into the returned function, so a later change of the globals does not alter a filter
    // already set.
    std::vector<Cond> conds;
    if (G.hangiokul != kAll) conds.push_back({u"okul"_s, groupKey(G.hangiokul)});
    if (G.hangibolum != kAll) conds.push_back({u"bolum"_s, groupKey(G.hangibolum)});
    if (G.hangisinif != kAll) conds.push_back({u"sinif"_s, groupKey(G.hangisinif)});
    if (conds.empty()) return {};
    return [conds](const ResultSet& rs, int row) {
        for (const Cond& c : conds) {
            // The column is looked up in the set being filtered. If it is not there, no row
            // passes.
            const int ci = rs.columnIndex(c.column);
            if (ci < 0 || groupKey(rs.text(row, ci)) != c.value) return false;
        }
        return true;
    };
}

void applyChoices(ResultSet& sele1)
{
    if (auto f = choiceFilter()) sele1.setFilter(std::move(f));
    else sele1.clearFilter();
    // Must follow the filter, since the numbers run over the rows left showing.
    numberRows(sele1);
}

bool typeAhead(ResultSet& sele1, QString& text, QChar key)
{
    // Backspace on an empty text is still accepted: it falls into the empty case below and returns
    // to the first row.
    if (key == QChar(127)) {
        if (!text.isEmpty()) text.chop(1);
    } else if (key == u' ' || key.unicode() > 64) {
        // Codes above 64 take in the letters, Turkish ones included, while digits and most
        // punctuation lie below and are refused.
        text += key;
    } else {
        return false;
    }
    // seek works on the order in force, so the set must already be in name order. A text that
    // finds nothing is dropped whole, so the next key starts a new search instead of extending a
    // failed one.
    if (text.isEmpty() || !sele1.seek(text)) {
        text.clear();
        sele1.goFirst();
    }
    return true;
}

bool deleteResultRow(ResultSet& sele1, int row)
{
    auto& G = g();
    if (row < 0 || row >= sele1.rowCount() || sele1.isRemoved(row)) return false;
    const int recNo = col(sele1, u"rec_no");
    // A rec_no of 0 marks a row that was not stored, as storeManual leaves it; such a row skips
    // the database step.
    const qint64 key = recNo >= 0 ? qint64(sele1.number(row, recNo).toDouble()) : 0;
    if (key > 0) {
        // Deletion keeps the stored row but negates its exam number: a row of exam 57 moves to -57
        // and no longer answers a query for 57.
        G.alanlar = {{u"sinav_id"_s, -G.ak_sinav_id.toLongLong()}};
        G.sql_yer = key;
        opf::sql_yaz(G.sql_sele1.toString());
        if (G.hata != u"0") return false;
    }
    // Taken before the removal, while the row still has a place among the rows shown.
    const int pos = sele1.positionOf(row);
    sele1.removeRow(row);
    if (sele1.count() == 0) sele1.setCurrent(-1);
    else sele1.goPosition(std::min(std::max(pos, 0), sele1.count() - 1));
    // A row that was not stored never called the writer, so an error left from earlier is cleared
    // here.
    G.hata = u"0"_s;
    return true;
}

bool deleteAllResults(ResultSet& sele1)
{
    platform::Connection* c = opf::db();
    if (!c || deleteResults(*c, g().ak_sinav_id.toLongLong(), 0) < 1) return false;
    // The rows in memory go only after the database has taken the deletion.
    sele1.clear();
    sele1.setCurrent(-1);
    return true;
}

void takeStudent(ResultSet& sele1, int row, const QString& name, const QString& no, const QString& tc)
{
    setText(sele1, row, u"isim", name);
    setText(sele1, row, u"ogno", no);
    setText(sele1, row, u"kimlikno", tc);
    const int s = col(sele1, u"skayit");
    if (s >= 0) sele1.setValue(row, s, 1);
}

bool nameShown(const ResultSet& sele1, const QString& name, int row)
{
    const int c = col(sele1, u"isim");
    if (c < 0) return false;
    // Only the stored name is trimmed, so the caller must pass `name` without outer blanks or
    // nothing can match. A `row` of -1 leaves no row out.
    for (int r : sele1.view())
        if (r != row && sele1.text(r, c).trimmed() == name) return true;
    return false;
}

int storeManual(ResultSet& sele1, int row, const ManualEntry& e, int maxtest)
{
    if (row < 0) {
        row = sele1.appendRow();
        // Both zeros carry meaning elsewhere: deleteResultRow takes rec_no 0 as not stored, and
        // absentees and mergeResults pass over ogr_id 0 as a row without a student.
        for (const char16_t* n : {u"rec_no", u"ogr_id"}) {
            const int c = col(sele1, n);
            if (c >= 0) sele1.setValue(row, c, 0);
        }
    }
    setText(sele1, row, u"isim", e.isim);
    setText(sele1, row, u"ogno", e.ogno);
    setText(sele1, row, u"okul", e.okul);
    setText(sele1, row, u"bolum", e.bolum);
    setText(sele1, row, u"sinif", e.sinif);
    setText(sele1, row, u"kimlikno", e.kimlikno);
    setText(sele1, row, u"telefon", e.telefon);
    setText(sele1, row, u"ca", e.ca);
    for (const char16_t* n : {u"skayit", u"renk"}) {
        const int c = col(sele1, n);
        if (c >= 0) sele1.setValue(row, c, 1);
    }
    // Element 0 of testcev is not used, so test t sits at index t and the bound of 12 keeps the
    // index inside the 13 elements.
    for (int t = 1; t <= std::min(maxtest, 12); ++t) {
        const QString name = u"testcev"_s + QString::number(t);
        const int c = sele1.columnIndex(name);
        if (c < 0) continue;
        const int w = sele1.column(c).width;
        const QString v = e.testcev[size_t(t)];
        sele1.setValue(row, c, w > 0 ? v.left(w) : v);
    }
    sele1.setCurrent(row);
    return row;
}

void absentees(ResultSet& ogrenci2, const ResultSet& sele1, ResultSet& sill)
{
    ogrenci2.defineOrder(u"rec_no"_s, {u"rec_no"_s});
    ogrenci2.setOrder(u"rec_no"_s);
    ogrenci2.clearFilter();
    const int girmedi = col(ogrenci2, u"girmedi"), recNo = col(ogrenci2, u"rec_no");
    // Maps a student's rec_no to the row in ogrenci2. emplace keeps the first row when a key
    // occurs twice.
    std::unordered_map<qint64, int> byKey;
    for (int r = 0; r < ogrenci2.rowCount(); ++r) {
        if (ogrenci2.isRemoved(r)) continue;
        // Marks from an earlier exam are cleared first, otherwise its participants would still
        // count as present.
        if (girmedi >= 0) ogrenci2.setValue(r, girmedi, 0);
        if (recNo >= 0) byKey.emplace(qint64(ogrenci2.number(r, recNo).toDouble()), r);
    }
    const int ogrId = col(sele1, u"ogr_id");
    for (int r = 0; r < sele1.rowCount() && ogrId >= 0; ++r) {
        if (sele1.isRemoved(r)) continue;
        const qint64 id = qint64(sele1.number(r, ogrId).toDouble());
        // Results not tied to a student cannot mark anyone as present, so a student whose result
        // row has ogr_id 0 is listed as absent.
        if (id == 0) continue;
        auto it = byKey.find(id);
        if (it != byKey.end() && girmedi >= 0) ogrenci2.setValue(it->second, girmedi, 1);
    }
    // The list takes over the widths of the student set so that copied texts fit; the fallback
    // serves a column that is not there or has no width.
    auto widthOf = [&](const char16_t* n, int fallback) {
        const int c = col(ogrenci2, n);
        return c >= 0 && ogrenci2.column(c).width > 0 ? ogrenci2.column(c).width : fallback;
    };
    // The order of these columns matters: secim, rec_no and ogr_id are written below by their
    // positions 0, 5 and 6.
    sill.setColumns({ColumnDef::numeric(u"secim"_s, 1), ColumnDef::text(u"adisoyadi"_s, widthOf(u"adisoyadi", 30)),
                     ColumnDef::text(u"no"_s, widthOf(u"no", 10)), ColumnDef::text(u"sinif"_s, widthOf(u"sinif", 15)),
                     ColumnDef::text(u"okul"_s, widthOf(u"okul", 10)), ColumnDef::numeric(u"rec_no"_s, 10),
                     ColumnDef::numeric(u"ogr_id"_s, 10)});
    for (int r = 0; r < ogrenci2.rowCount(); ++r) {
        if (ogrenci2.isRemoved(r) || (girmedi >= 0 && ogrenci2.number(r, girmedi).toDouble() != 0)) continue;
        const int s = sill.appendRow();
        sill.setValue(s, 0, 1);
        for (const char16_t* n : {u"adisoyadi", u"no", u"sinif", u"okul"}) {
            const int from = col(ogrenci2, n);
            if (from >= 0) sill.setValue(s, col(sill, n), ogrenci2.value(r, from));
        }
        const QVariant key = recNo >= 0 ? ogrenci2.value(r, recNo) : QVariant(0);
        // Both columns take the student's rec_no, because that is the value a result row holds in
        // its ogr_id.
        sill.setValue(s, 5, key);
        sill.setValue(s, 6, key);
    }
    sill.defineOrder(u"adisoyadi"_s, {u"adisoyadi"_s});
    sill.setOrder(u"adisoyadi"_s);
    sill.goFirst();
    // The level list goes back to name order: the student picker searches it by name.
    if (ogrenci2.hasColumn(u"adisoyadi")) {
        ogrenci2.defineOrder(u"adisoyadi"_s, {u"adisoyadi"_s});
        ogrenci2.setOrder(u"adisoyadi"_s);
        ogrenci2.goFirst();
    }
}

void classGraph(const ResultSet& sele1, ResultSet& sill)
{
    const auto& G = g();
    sill.setColumns({ColumnDef::text(u"sinifadi"_s, 10), ColumnDef::text(u"puanders"_s, 15),
                     ColumnDef::numeric(u"mevcut"_s, 4), ColumnDef::numeric(u"ortalama"_s, 6, 2),
                     ColumnDef::numeric(u"basari"_s, 8, 2), ColumnDef::text(u"kategori"_s, 5)});
    const int sinif = col(sele1, u"sinif");
    struct Group {
        QString name;          // the class as first seen, trimmed
        std::int64_t sum = 0;  // raw Decimal units
        int count = 0;
    };
    // Appends one block of lines, a line for each class, for one result column. The blocks follow
    // one another in the order of the calls, and sorting happens inside a block only.
    auto pass = [&](const QString& column, const QString& caption, const QString& kategori) {
        const int c = sele1.columnIndex(column);
        // One class however the sheet or the register wrote it: "9A   " from a reader field
        // and "9A" from the student row are one class, as scoring groups them.
        std::map<QString, Group> groups;
        for (int r = 0; r < sele1.rowCount(); ++r) {
            if (sele1.isRemoved(r)) continue;
            const QString cls = sinif >= 0 ? sele1.text(r, sinif).trimmed() : QString();
            Group& grp = groups[groupKey(cls)];
            if (grp.count == 0) grp.name = cls;
            if (c >= 0) grp.sum += sele1.number(r, c).raw();
            ++grp.count;
        }
        struct Line {
            QString name;
            std::int64_t avg100;
            int count;
        };
        std::vector<Line> lines;
        // The average is held in hundredths. Nets of 10.5 and 12 sum to 22.5, and over 2 rows that
        // gives 1125, which stands for 11.25.
        for (const auto& [key, grp] : groups)
            lines.push_back({grp.name, divRound(grp.sum, std::int64_t(grp.count) * (Decimal::kOne / 100)), grp.count});
        // Equal averages keep the order of the group keys, which the map delivers sorted.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.avg100 > b.avg100; });
        const std::int64_t best = lines.empty() ? 0 : lines.front().avg100;
        for (const Line& l : lines) {
            const int r = sill.appendRow();
            sill.setValue(r, 0, l.name.left(10));
            sill.setValue(r, 1, caption.left(15));
            sill.setValue(r, 2, l.count);
            sill.setValue(r, 3, QVariant::fromValue(Decimal::fromRaw(l.avg100 * (Decimal::kOne / 100))));
            // The best class gets 50 and the rest their share of it: with a best of 1125, a class
            // at 900 gets 90000 / 2250 = 40. Results below 1 are raised to 1, as when the best
            // average is 0.
            std::int64_t basari = best != 0 ? divRound(l.avg100 * 100, best * 2) : 0;
            if (basari < 1) basari = 1;
            sill.setValue(r, 4, QVariant::fromValue(Decimal::fromInt(basari)));
            sill.setValue(r, 5, kategori);
        }
    };
    // The counts come from the globals, so they are clamped before they are used as indexes and
    // column numbers.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12), puan = std::clamp(G.maxpuan.toInt(), 0, 6);
    for (int t = 1; t <= tests; ++t)
        pass(u"testnet"_s + QString::number(t), G.r_dersler[size_t(t)][6].trimmed(), u" Net"_s);
    // The point columns end in a zero: kind 3 is read from puan30.
    for (int p = 1; p <= puan; ++p)
        pass(u"puan"_s + QString::number(p) + u'0', G.r_puanlar.value(p).toString().trimmed(), u" Puan"_s);
    sill.goFirst();
}

int pickerStart(const ResultSet& ogrenci2, const QString& isim)
{
    const std::vector<int>& rows = ogrenci2.view();
    if (rows.empty()) return -1;
    const int name = col(ogrenci2, u"adisoyadi");
    // The longest prefix is tried first, so a close match beats a student who shares only the
    // first letter. Lengths greater than the name itself are skipped, and letter case counts.
    for (int k = 8; k >= 1 && name >= 0; --k) {
        if (isim.size() < k) continue;
        const QString prefix = isim.left(k);
        for (int r : rows)
            if (ogrenci2.text(r, name).startsWith(prefix)) return r;
    }
    return rows.front();
}

SearchOutcome pickerSearch(ResultSet& ogrenci2, const QString& text)
{
    // Only the search text is put in capitals; the names are compared as stored, so a name in
    // small letters is not found.
    const QString needle = platform::trUpper(text.trimmed());
    const std::vector<int> rows = ogrenci2.view();
    if (rows.size() < 2 || needle.isEmpty()) return SearchOutcome::Nothing;
    const int name = col(ogrenci2, u"adisoyadi");
    const int n = int(needle.size());
    const int remembered = ogrenci2.current();
    // The search begins after the current student and reaches that student last. With 5 rows and
    // position 3 current it looks at 4, 0, 1, 2, 3, so a hit on the starting row means there is no
    // other.
    int pos = std::max(ogrenci2.positionOf(remembered), 0);
    for (std::size_t looked = 0; looked < rows.size(); ++looked) {
        pos = (pos + 1) % int(rows.size());
        const int r = rows[size_t(pos)];
        const QString s = ogrenci2.text(r, name);
        // The text must start at one of the positions 1 to 22 - n.
        bool match = false;
        // A text of 21 characters can match at the start only, and a longer one makes the loop run
        // zero times.
        for (int from = 0; from <= 21 - n && !match; ++from) match = QStringView(s).mid(from, n) == needle;
        if (match) {
            ogrenci2.setCurrent(r);
            return r == remembered ? SearchOutcome::OnlyCurrent : SearchOutcome::Found;
        }
    }
    ogrenci2.goFirst();
    return SearchOutcome::NotFound;
}

// --- Merging --------------------------------------------------------------------------------

int partnerType(int type)
{
    switch (type) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 2;
    default: return 0;
    }
}

int loadPartnerExams()
{
    const auto& G = g();
    // A type 4 exam, for example, is offered the type 2 exams of the same ak_sinif that also meet
    // ak_kosul_c.
    return opf::sql_oku(u"tarih, sinavadi, aciklama, rec_no, ak_sinif_, ak_sinav_"_s, G.sql_sinav.toString(),
                        u"cur_sinav2"_s, u"rec_no"_s,
                        {G.ak_kosul_c, u"ak_sinav_ = :partner"_s, u"ak_sinif_ = :ak_sinif"_s},
                        {{u"partner"_s, partnerType(G.ak_sinav.toInt())}, {u"ak_sinif"_s, G.ak_sinif.toInt()}});
}

int loadPartnerResults(qint64 examRecNo)
{
    // These are the columns mergeResults reads: ogr_id to pair the rows, tests 5 and 6 with ca for
    // type 1, and puan10 for types 3 and 4. A column the merge comes to need must be added here.
    return opf::sql_oku(u"ogr_id, testcev5, testd50, testy50, testnet5, testcev6, testd60, testy60, testnet6, ca, puan10"_s,
                        g().sql_sele1.toString(), u"cur_sele1x"_s, QString(), {u"sinav_id = :partner_id"_s},
                        {{u"partner_id"_s, examRecNo}});
}

int mergeResults(ResultSet& sele1, const ResultSet& partner, int type, const std::function<void(const QString&)>& progress)
{
    const int pOgr = col(partner, u"ogr_id");
    std::unordered_map<qint64, int> byStudent;  // cur_sele1x indexed by ogr_id: the first row a student
    for (int r = 0; r < partner.rowCount() && pOgr >= 0; ++r) {
        if (partner.isRemoved(r)) continue;
        const qint64 id = qint64(partner.number(r, pOgr).toDouble());
        if (id != 0) byStudent.emplace(id, r);
    }
    const int ogr = col(sele1, u"ogr_id"), iii = col(sele1, u"iii"), isim = col(sele1, u"isim"),
              ca = col(sele1, u"ca"), cev5 = col(sele1, u"testcev5");
    // Copied under the same names on both sides, so the partner's tests 5 and 6 land in tests 5
    // and 6 here.
    static const char16_t* kLgs[] = {u"testcev5", u"testd50", u"testy50", u"testnet5",
                                     u"testcev6", u"testd60", u"testy60", u"testnet6"};
    int merged = 0;
    const std::vector<int> rows = sele1.view();
    for (int r : rows) {
        if (progress && isim >= 0) progress(sele1.text(r, isim));
        bool took = false;
        const qint64 id = ogr >= 0 ? qint64(sele1.number(r, ogr).toDouble()) : 0;
        auto it = id != 0 ? byStudent.find(id) : byStudent.end();
        if (it != byStudent.end()) {
            const int p = it->second;
            if (type == 3 || type == 4) {
                // The partner's puan10 becomes puan40 for a type 3 exam and puan20 for a type 4
                // exam. This replaces the value there, so a merge can be repeated.
                const int to = col(sele1, type == 3 ? u"puan40" : u"puan20"), from = col(partner, u"puan10");
                if (to >= 0 && from >= 0) {
                    sele1.setValue(r, to, partner.value(p, from));
                    took = true;
                }
            } else if (type == 1 && cev5 >= 0 && sele1.text(r, cev5).trimmed().isEmpty()) {
                // Only a row whose own testcev5 is blank gets here, so answers already present are
                // not overwritten by a repeated merge.
                for (const char16_t* n : kLgs) {
                    const int to = col(sele1, n), from = col(partner, n);
                    if (to >= 0 && from >= 0) sele1.setValue(r, to, partner.value(p, from));
                }
                const int pca = col(partner, u"ca");
                if (ca >= 0 && pca >= 0) {
                    // The two booklet letters become one: A here with B there gives C, B here with
                    // A there gives D. Equal letters leave ca as it was.
                    const QString mine = platform::trUpper(sele1.text(r, ca).trimmed());
                    const QString theirs = platform::trUpper(partner.text(p, pca).trimmed());
                    if (mine == u"A" && theirs == u"B") sele1.setValue(r, ca, u"C"_s);
                    else if (mine == u"B" && theirs == u"A") sele1.setValue(r, ca, u"D"_s);
                }
                took = true;
            }
        }
        // Written on rows that took nothing as well, so a mark from an earlier merge does not
        // remain.
        if (iii >= 0) sele1.setValue(r, iii, took ? 1 : 0);
        if (took) ++merged;
    }
    sele1.goFirst();
    return merged;
}

}  // namespace sinav
