/*
 * Joins the fee rows of a season (cur) with the students (ogr0) into one working table, muh0, and
 * sums that into the general, daily or monthly table. loadAccountReport runs the steps in the
 * order they need: students and fee rows are prepared, buildMuh0 shares each student's payments
 * over the debts from the oldest on, then the table asked for is built. buildDetail later opens
 * one row of such a table as a list, reading muh0 again, and studentsWithoutAccount works on the
 * same prepared rows. Large columns travel in bulk as raw scaled integers.
 */
#include "accounting/reports.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <numeric>
#include <span>
#include <vector>

namespace accounting {

using platform::ColumnDef;
using platform::ColumnType;
using platform::ResultSet;

namespace {

constexpr int kMoneyDigits = 14;  // result tables hold any season's sums

void setMoney(ResultSet& rs, int row, int col, Decimal v) { rs.setValue(row, col, QVariant::fromValue(v)); }

// Brings an amount to whole units for odenen2 and geciken, whose columns have no decimals. The
// remainder test lets amounts that are whole already skip the rounding; 99.60 becomes 100.
Decimal wholeUnits(Decimal v) { return v.raw() % Decimal::kOne == 0 ? v : v.rounded(0); }

// Record numbers and group numbers are held as scaled decimals, so the raw value is divided by
// kOne after rounding. A missing column and a null cell both give 0, which callers therefore
// cannot tell from a stored 0.
qint64 keyAt(const ResultSet& rs, int row, int col)
{
    if (col < 0 || rs.isNull(row, col)) return 0;
    return rs.number(row, col).rounded(0).raw() / Decimal::kOne;
}

// Column indexes of muh0 read over and over.
struct Muh0Cols {
    int rec_no, rec_ogr, tarih, islem, miktar, tahsil, ucret_id, banka, rez1, rez2, darum_a, kes_sil_ad, odenen2,
        geciken, no, sinif, adisoyadi;
    // The indexes belong to the column layout at this moment. Build it after setColumns, as
    // buildMuh0 does, and make a new one when the layout changes.
    explicit Muh0Cols(const ResultSet& m)
        : rec_no(m.columnIndex(u"rec_no")), rec_ogr(m.columnIndex(u"rec_ogr")), tarih(m.columnIndex(u"tarih")),
          islem(m.columnIndex(u"islem")), miktar(m.columnIndex(u"miktar")), tahsil(m.columnIndex(u"tahsil")),
          ucret_id(m.columnIndex(u"ucret_id")), banka(m.columnIndex(u"banka")), rez1(m.columnIndex(u"rez1")),
          rez2(m.columnIndex(u"rez2")), darum_a(m.columnIndex(u"darum_a")), kes_sil_ad(m.columnIndex(u"kes_sil_ad")),
          odenen2(m.columnIndex(u"odenen2")), geciken(m.columnIndex(u"geciken")), no(m.columnIndex(u"no")),
          sinif(m.columnIndex(u"sinif")), adisoyadi(m.columnIndex(u"adisoyadi"))
    {
    }
};

// Lets the sums and filters run over columns that may be absent: such a cell, like a null one,
// adds nothing and fails a "not zero" test.
Decimal amount(const ResultSet& rs, int row, int col)
{
    if (col < 0 || rs.isNull(row, col)) return {};
    return rs.number(row, col);
}

QString cellText(const ResultSet& rs, int row, int col)
{
    if (col < 0 || rs.isNull(row, col)) return {};
    return rs.text(row, col);
}

QString cut(const QString& s, int width) { return s.size() > width ? s.left(width) : s; }

// The layout starts with the fee row's own columns, so a cell copied from cur finds its place by
// name. rez1 and rez2 are made 10 wide, enough for keys such as "20240305" and "2024 - 03", and
// kes_sil_ad gets two digits because buildMuh0 overwrites it with the student's registration
// group.
QList<ColumnDef> muh0Columns(const ResultSet& cur)
{
    QList<ColumnDef> cols;
    for (const ColumnDef& c : cur.columns()) {
        if (c.name.compare(u"rec_ogr", Qt::CaseInsensitive) == 0) cols << ColumnDef::numeric(c.name, 10);
        else if (c.name.compare(u"kes_sil_ad", Qt::CaseInsensitive) == 0) cols << ColumnDef::numeric(c.name, 2);
        else if (c.name.compare(u"rez1", Qt::CaseInsensitive) == 0 || c.name.compare(u"rez2", Qt::CaseInsensitive) == 0)
            cols << ColumnDef::text(c.name, 10);
        else cols << c;
    }
    // A column the fee rows did bring keeps its own type and width. Names are compared without
    // regard to case, so "TARIH" is not joined by a second "tarih".
    auto addMissing = [&](const ColumnDef& d) {
        for (const ColumnDef& c : cols)
            if (c.name.compare(d.name, Qt::CaseInsensitive) == 0) return;
        cols << d;
    };
    // Columns the reports read even when the fetched set lacks them.
    for (const char16_t* t : {u"tarih", u"islem", u"ucret_id", u"banka", u"rez1", u"rez2"})
        addMissing(ColumnDef::text(QString::fromUtf16(t), 30));
    addMissing(ColumnDef::numeric(QStringLiteral("miktar"), 10, 2));
    addMissing(ColumnDef::numeric(QStringLiteral("tahsil"), 10, 2));
    addMissing(ColumnDef::numeric(QStringLiteral("rec_ogr"), 10));
    addMissing(ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 2));
    addMissing(ColumnDef::numeric(QStringLiteral("darum_a"), 5));
    addMissing(ColumnDef::integer(QStringLiteral("rec_no")));
    cols << ColumnDef::text(QStringLiteral("no"), 12) << ColumnDef::text(QStringLiteral("adisoyadi"), 30)
         << ColumnDef::text(QStringLiteral("sinif"), 15) << ColumnDef::text(QStringLiteral("akraadi"), 30);
    for (const char* t : {"ogrtel2", "annetel2", "babatel2", "akratel2", "ogkimno"})
        cols << ColumnDef::text(QString::fromLatin1(t), 15);
    // odenen2 and geciken are declared without decimals, which is why the allocation in buildMuh0
    // rounds both before it writes them. The address width of 122 is the length the joined address
    // is cut to there.
    cols << ColumnDef::text(QStringLiteral("ogradr"), 122) << ColumnDef::numeric(QStringLiteral("odenen2"), 8)
         << ColumnDef::numeric(QStringLiteral("geciken"), 8);
    return cols;
}

// Large sets are read and written a block of rows at a time, so that what a step keeps
// between its read and its write stays in the processor's cache at any size.
constexpr std::size_t kBlock = 8192;

// rows and fromRows run in parallel: rows[i] of `to` receives fromRows[i] of `from`. Text goes to
// text and number to number through the bulk calls; any other pairing of types goes cell by cell
// through setValue, which does the conversion.
void copyBlock(ResultSet& to, int col, std::span<const int> rows, const ResultSet& from, int fromCol,
               std::span<const int> fromRows)
{
    if (rows.empty()) return;
    const auto texty = [](ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; };
    const auto numeric = [](ColumnType t) { return t == ColumnType::Numeric || t == ColumnType::Integer; };
    const ColumnType tt = to.column(col).type, ft = from.column(fromCol).type;
    // Null cells are made null, the others written. A column without nulls, or of nulls
    // alone (most of a fee row's columns), is written in one call.
    std::vector<int> nullRows, setRows, setFrom;
    const auto nullCount = [](const std::vector<std::uint8_t>& nulls) {
        return size_t(std::count(nulls.begin(), nulls.end(), std::uint8_t(1)));
    };
    if (texty(tt) && texty(ft)) {
        const std::vector<std::uint8_t> nulls = from.nulls(fromCol, fromRows);
        const size_t nullCells = nullCount(nulls);
        if (nullCells == rows.size()) {
            to.setNulls(col, rows);
            return;
        }
        if (nullCells == 0) {
            to.copyTexts(col, rows, from, fromCol, fromRows);
            return;
        }
        // A mixed column is split in two lists. With rows {0, 1, 2} and the middle source cell
        // null, setRows becomes {0, 2}, setFrom holds the first and third source rows, and
        // nullRows becomes {1}. setRows and setFrom must grow together or texts land in the wrong
        // rows.
        nullRows.reserve(nullCells);
        setRows.reserve(rows.size() - nullCells);
        setFrom.reserve(rows.size() - nullCells);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (nulls[i]) {
                nullRows.push_back(rows[i]);
            } else {
                setRows.push_back(rows[i]);
                setFrom.push_back(fromRows[i]);
            }
        }
        if (!setRows.empty()) to.copyTexts(col, setRows, from, fromCol, setFrom);
    } else if (numeric(tt) && numeric(ft)) {
        std::vector<std::uint8_t> nulls;
        // Raw values are handed on unchanged, so a Numeric and an Integer column can be copied
        // into each other: numbers and setNumbers speak the same scale. A null cell is told by its
        // flag, not by its number.
        const std::vector<std::int64_t> raw = from.numbers(fromCol, fromRows, &nulls);
        const size_t nullCells = nullCount(nulls);
        if (nullCells == rows.size()) {
            to.setNulls(col, rows);
            return;
        }
        if (nullCells == 0) {
            to.setNumbers(col, rows, std::span<const std::int64_t>(raw));
            return;
        }
        std::vector<std::int64_t> values;
        nullRows.reserve(nullCells);
        setRows.reserve(rows.size() - nullCells);
        values.reserve(rows.size() - nullCells);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (nulls[i]) {
                nullRows.push_back(rows[i]);
            } else {
                setRows.push_back(rows[i]);
                values.push_back(raw[i]);
            }
        }
        if (!setRows.empty()) to.setNumbers(col, setRows, std::span<const std::int64_t>(values));
    } else {
        // This path has already dealt with each cell and leaves nullRows empty, hence the return
        // before the step below.
        for (size_t i = 0; i < rows.size(); ++i) to.setValue(rows[i], col, from.value(fromRows[i], fromCol));
        return;
    }
    if (!nullRows.empty()) to.setNulls(col, nullRows);
}

// copyColumn for a column whose copied cells are all null, or all one number (the
// institution, the season), into every row of `to`, `rows` being all of them: written in
// one pass from the first row to the last. False, with nothing written, for any other column.
bool copyUniform(ResultSet& to, int col, std::span<const int> rows, const ResultSet& from, int fromCol,
                 std::span<const int> fromRows)
{
    const auto texty = [](ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; };
    const auto numeric = [](ColumnType t) { return t == ColumnType::Numeric || t == ColumnType::Integer; };
    const ColumnType tt = to.column(col).type, ft = from.column(fromCol).type;
    const bool texts = texty(tt) && texty(ft);
    // Equal cells make the pairing of source and target rows meaningless, which lets buildMuh0
    // pass its target rows from first to last although fromRows has another order. An empty source
    // has no first cell to compare with and is refused, as is a pair of types the bulk calls do
    // not cover.
    if (fromRows.empty() || size_t(to.rowCount()) != rows.size() || !(texts || (numeric(tt) && numeric(ft)))) return false;
    bool null = false;
    std::int64_t value = 0;
    for (std::size_t at = 0; at < fromRows.size(); at += kBlock) {
        const std::span<const int> block = fromRows.subspan(at, std::min(kBlock, fromRows.size() - at));
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> raw = texts ? std::vector<std::int64_t>() : from.numbers(fromCol, block, &nulls);
        if (texts) nulls = from.nulls(fromCol, block);
        if (at == 0) {
            null = nulls[0] != 0;
            // Texts qualify as uniform by being null throughout; the first text that is not null
            // sends the column to copyColumn.
            if (texts && !null) return false;
            value = null ? 0 : raw[0];
        }
        // Both the null flag and the value must agree with the very first cell. The first
        // difference ends the scan before anything was written, so the caller can fall back to
        // copyColumn on an untouched column.
        for (size_t i = 0; i < block.size(); ++i)
            if ((nulls[i] != 0) != null || (!null && raw[i] != value)) return false;
    }
    if (null) to.setNulls(col, rows);
    else to.setNumbers(col, rows, value);
    return true;
}

// Column `fromCol` of `fromRows` into column `col` of `rows`: what setValue with each
// source value stores, text and number columns through the bulk calls.
void copyColumn(ResultSet& to, int col, std::span<const int> rows, const ResultSet& from, int fromCol,
                std::span<const int> fromRows)
{
    // Both lists are cut at the same offset, so the pairing of target and source rows survives the
    // blocks. A list that is empty writes nothing.
    for (std::size_t at = 0; at < rows.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, rows.size() - at);
        copyBlock(to, col, rows.subspan(at, n), from, fromCol, fromRows.subspan(at, n));
    }
}

// Small numbers for the few distinct texts of a column, in the order met.
class TextIds {
public:
    // Looks a text up without making a QString of it; only a text met for the first time is
    // copied. The number is the position in texts_, so "05.01.2024", "06.01.2024", "05.01.2024"
    // give 0, 1, 0. Callers use this to keep arrays of their own by the same number.
    int of(QStringView text)
    {
        auto it = ids_.constFind(text);
        if (it == ids_.constEnd()) {
            texts_.push_back(text.toString());
            // The key of the hash must be a view of the stored copy. A view of the caller's text
            // would point into a run that is gone once its block has been handled.
            it = ids_.insert(QStringView(texts_.back()), int(texts_.size()) - 1);
        }
        return *it;
    }
    const QString& text(int id) const { return texts_[size_t(id)]; }
    std::size_t size() const { return texts_.size(); }

private:
    QHash<QStringView, int> ids_;  // views into texts_, whose characters stay where they are
    std::vector<QString> texts_;
};

// Gives physical row numbers in ascending order. They may have gaps where rows were removed, so a
// position in this list and a row number are different things.
std::vector<int> liveRows(const ResultSet& rs)
{
    std::vector<int> rows;
    rows.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.isRemoved(r)) rows.push_back(r);
    return rows;
}

// keyAt over raw numbers.
qint64 wholeKey(std::int64_t raw)
{
    // The remainder test keeps ordinary whole keys away from the slower rounding.
    return raw % Decimal::kOne == 0 ? raw / Decimal::kOne : Decimal::fromRaw(raw).rounded(0).raw() / Decimal::kOne;
}

// Values by whole-number keys (record numbers): a table over the keys' range when they lie
// close together, as record numbers do, else a hash. A key given twice keeps its last value.
// A look-up in the table costs one read from a block the size of the keys' range instead of
// a search through hash buckets spread over memory, so a look-up a fee row stays cheap at any
// size.
class KeyIndex {
public:
    // keys and values run in parallel. The table is used while the range stays below four times
    // the number of keys plus 1024: 500 keys from 1000 to 2999 have a range of 1999, below 3024,
    // and get a table of 2000 entries. The unsigned subtraction gives the right distance even
    // where a signed one would overflow.
    KeyIndex(std::span<const qint64> keys, std::span<const int> values)
    {
        if (keys.empty()) return;
        const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
        const auto range = static_cast<unsigned long long>(*hi) - static_cast<unsigned long long>(*lo);
        if (range < 4 * keys.size() + 1024) {
            low_ = *lo;
            table_.assign(std::size_t(range) + 1, -1);
            for (size_t i = 0; i < keys.size(); ++i) table_[std::size_t(keys[i] - low_)] = values[i];
        } else {
            hash_.reserve(qsizetype(keys.size()));
            for (size_t i = 0; i < keys.size(); ++i) hash_.insert(keys[i], values[i]);
        }
    }
    // -1 when the key is not there.
    int find(qint64 key) const
    {
        if (!table_.empty()) {
            // One comparison checks both ends: a key below low_ wraps round to a huge unsigned
            // number and fails the same test as a key that is too high. With low_ at 1000, key 999
            // becomes the largest 64-bit value.
            const auto at = static_cast<unsigned long long>(key) - static_cast<unsigned long long>(low_);
            return at < table_.size() ? table_[std::size_t(at)] : -1;
        }
        // An index built from no keys also ends here and answers -1.
        return hash_.value(key, -1);
    }

private:
    qint64 low_ = 0;
    std::vector<int> table_;
    QHash<qint64, int> hash_;
};

}  // namespace

// The names of groups 0 and 6 can be replaced through kayitgrup, by its first and second entry; a
// shorter list falls back to the fixed text. A number without a title gives an empty string.
QString registrationTitle(int group)
{
    const QStringList& k = core::g().kayitgrup;
    switch (group) {
    case 0: return k.size() > 0 ? k[0] : QStringLiteral("KAYITLI ÖĞRENCİLER");
    case 6: return k.size() > 1 ? k[1] : QStringLiteral("ADAY ÖĞRENCİLER");
    case 8: return QStringLiteral("SİLİNMİŞ ÖĞRENCİLER (Geri Dönüşümlü)");
    default: return QString();
    }
}

// Fee groups count from 1 while the list counts from 0. Numbers outside 1 to kGroups, or beyond
// the end of the list, give an empty title, so callers may pass 0 for a fee text that is no
// number.
QString feeGroupTitle(int group, const QList<QPair<QString, int>>& ucretgrup)
{
    if (group < 1 || group > kGroups || group > ucretgrup.size()) return QString();
    return ucretgrup[group - 1].first;
}

// Prepares the fee rows in place: it writes the two sort keys made from the date text and removes
// the rows that do not count. buildMuh0 orders by rez1 and the daily and monthly tables group by
// these keys, so this has to run before them.
void prepareAccountRows(ResultSet& cur)
{
    const int tarih = cur.columnIndex(u"tarih"), islem = cur.columnIndex(u"islem"), miktar = cur.columnIndex(u"miktar"),
              tahsil = cur.columnIndex(u"tahsil"), silindi = cur.columnIndex(u"silindi"),
              rez1 = cur.columnIndex(u"rez1"), rez2 = cur.columnIndex(u"rez2");
    const std::vector<int> rows = liveRows(cur);
    const size_t n = rows.size();
    if (n == 0) return;
    // The keys of each distinct date made once; the rows refer to them.
    TextIds known;
    std::vector<QString> d1, d2;
    std::vector<QStringView> k1, k2;
    std::vector<int> drop;
    for (std::size_t at = 0; at < n; at += kBlock) {
        const std::span<const int> block = std::span<const int>(rows).subspan(at, std::min(kBlock, n - at));
        const size_t b = block.size();
        // Every column of the block read once, before any is written.
        const ResultSet::TextRun dates = tarih >= 0 ? cur.textRun(tarih, block) : ResultSet::TextRun{};
        const ResultSet::TextRun kinds = islem >= 0 ? cur.textRun(islem, block) : ResultSet::TextRun{};
        std::vector<std::uint8_t> silNull;
        // A column that is missing is replaced by zeros, so the tests further down can index these
        // arrays without asking whether the column exists.
        const std::vector<std::int64_t> sil = silindi >= 0 ? cur.numbers(silindi, block, &silNull) : std::vector<std::int64_t>(b),
                                        debt = miktar >= 0 ? cur.numbers(miktar, block) : std::vector<std::int64_t>(b),
                                        paid = tahsil >= 0 ? cur.numbers(tahsil, block) : std::vector<std::int64_t>(b);
        if (rez1 >= 0 || rez2 >= 0) {
            k1.resize(rez1 >= 0 ? b : 0);
            k2.resize(rez2 >= 0 ? b : 0);
            for (size_t i = 0; i < b; ++i) {
                const QStringView t = tarih >= 0 ? dates[i] : QStringView();
                const auto f = size_t(known.of(t));
                // TextIds numbers texts in the order met, so a number equal to the size of d1
                // means a date not seen before. d1 and d2 must grow together here to keep that
                // true.
                if (f == d1.size()) {
                    // The date text is cut by position as day, month, year: "05.03.2024" gives
                    // rez1 "20240305" and, on the next line, rez2 "2024 - 03". With the year in
                    // front, sorting these as text sorts them by time. An empty date gives an
                    // empty rez1 and " - " as rez2.
                    d1.push_back(t.mid(6, 4).toString().append(t.mid(3, 2)).append(t.mid(0, 2)));
                    d2.push_back(t.mid(6, 4).toString().append(u" - ").append(t.mid(3, 2)));
                }
                if (rez1 >= 0) k1[i] = d1[f];
                if (rez2 >= 0) k2[i] = d2[f];
            }
            if (rez1 >= 0) cur.setTexts(rez1, block, std::span<const QStringView>(k1));
            if (rez2 >= 0) cur.setTexts(rez2, block, std::span<const QStringView>(k2));
        }
        for (size_t i = 0; i < b; ++i) {
            const QStringView kind = islem >= 0 ? kinds[i].trimmed() : QStringView();
            const bool counts = kind == u"ODEME" || kind == u"PESIN" || kind == u"TAXIT" || kind == u"BILGI";
            const bool removed = silindi >= 0 && !silNull[i] && sil[i] == Decimal::fromInt(1).raw();
            // A row stays when its kind is one of the four, it is not marked as removed and at
            // least one amount is not zero. A TAXIT row with miktar 500 and tahsil 0 stays; an
            // ODEME row with 0 in both goes. Without an islem column the kind is empty and the
            // whole set is dropped.
            if (!counts || removed || (debt[i] == 0 && paid[i] == 0)) drop.push_back(block[i]);
        }
    }
    // Removal waits for the end of the loop, so that no block is read from a table that is
    // changing under it.
    for (int r : drop) cur.removeRow(r);
}

// Numbers the students from 1 and settles their registration group. A negative darum_a marks a
// deleted student, who is put in group 8 whatever group was stored; a null group becomes 0, the
// registered students. buildMuh0 copies the group onto the fee rows, so it must be settled first.
void prepareStudents(ResultSet& ogr0)
{
    const int xsira = ogr0.columnIndex(u"xsira"), darum = ogr0.columnIndex(u"darum_a"), grp = ogr0.columnIndex(u"kes_sil_ad");
    for (int r = 0; r < ogr0.rowCount(); ++r) {
        if (xsira >= 0) ogr0.setValue(r, xsira, r + 1);
        if (grp < 0) continue;
        if (darum >= 0 && amount(ogr0, r, darum) < Decimal()) ogr0.setValue(r, grp, 8);
        else if (ogr0.isNull(r, grp)) ogr0.setValue(r, grp, 0);
    }
}

// Works in four stages: order the fee rows by date, keep those whose student is in ogr0, copy the
// cells of both sides into muh0, then share the payments over the debts. It expects cur from
// prepareAccountRows and ogr0 from prepareStudents. `today` decides what is overdue, and whatever
// muh0 held is replaced.
void buildMuh0(const ResultSet& cur, const ResultSet& ogr0, const QDate& today, ResultSet& muh0, bool floorAsClass)
{
    muh0.setColumns(muh0Columns(cur));
    const Muh0Cols M(muh0);

    // Students by rec_no.
    const int oRec = ogr0.columnIndex(u"rec_no");
    // The index maps a student's record number to the physical row in ogr0, which is what the
    // joins below need; the number itself is not used again.
    const KeyIndex students = [&] {
        const std::vector<int> live = liveRows(ogr0);
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> recs = oRec >= 0 ? ogr0.numbers(oRec, live, &nulls) : std::vector<std::int64_t>();
        std::vector<qint64> keys(live.size());
        for (size_t i = 0; i < live.size(); ++i) keys[i] = oRec >= 0 && !nulls[i] ? wholeKey(recs[i]) : 0;
        return KeyIndex(keys, live);
    }();
    struct StudentCols {
        int no, adisoyadi, sinif, yurtkat, akraadi, ogrtel2, annetel2, babatel2, akratel2, ogkimno, adr1, adr2, adr3, grp;
    } S{ogr0.columnIndex(u"no"),       ogr0.columnIndex(u"adisoyadi"), ogr0.columnIndex(u"sinif"),
        ogr0.columnIndex(u"yurtkat"),  ogr0.columnIndex(u"akraadi"),   ogr0.columnIndex(u"ogrtel2"),
        ogr0.columnIndex(u"annetel2"), ogr0.columnIndex(u"babatel2"),  ogr0.columnIndex(u"akratel2"),
        ogr0.columnIndex(u"ogkimno"),  ogr0.columnIndex(u"ogradr1"),   ogr0.columnIndex(u"ogradr2"),
        ogr0.columnIndex(u"ogradr3"),  ogr0.columnIndex(u"kes_sil_ad")};

    // The counting rows in date order; debts of one date by rec_no.
    const int cRez1 = cur.columnIndex(u"rez1"), cRec = cur.columnIndex(u"rec_no"), cOgr = cur.columnIndex(u"rec_ogr");
    const std::vector<int> live = liveRows(cur);
    const size_t n = live.size();
    // Returns one key for each entry of `live`, in that order, and not one for each physical row
    // of cur. recNo, recOgr and rank are all read by that same position.
    auto keys = [&](int col) {
        std::vector<qint64> k(n);
        if (col < 0) return k;
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> raw = cur.numbers(col, live, &nulls);
        for (size_t i = 0; i < n; ++i) k[i] = nulls[i] ? 0 : wholeKey(raw[i]);
        return k;
    };
    const std::vector<qint64> recNo = keys(cRec), recOgr = keys(cOgr);
    // The few distinct date keys ranked once, the rows then sorted by rank and rec_no.
    std::vector<int> rank(n, 0);
    if (cRez1 >= 0) {
        TextIds distinct;
        for (std::size_t at = 0; at < n; at += kBlock) {
            const std::span<const int> rows = std::span<const int>(live).subspan(at, std::min(kBlock, n - at));
            const ResultSet::TextRun dates = cur.textRun(cRez1, rows);
            for (size_t i = 0; i < rows.size(); ++i) rank[at + i] = distinct.of(dates[i]);
        }
        // byText lists the text numbers in ascending order of their text. Dates met as "20240305",
        // "20240110", "20240305" have numbers 0, 1, 0; byText is {1, 0}.
        std::vector<int> byText(distinct.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(), [&](int a, int b) { return distinct.text(a).compare(distinct.text(b)) < 0; });
        // place turns byText round, from text number to rank. In the example it is {1, 0}, and the
        // rows' ranks become 1, 0, 1, so the January row comes first.
        std::vector<int> place(distinct.size());
        for (size_t k = 0; k < byText.size(); ++k) place[size_t(byText[k])] = int(k);
        for (int& r : rank) r = place[size_t(r)];
    }
    std::vector<int> order(n);  // positions in live
    if (std::is_sorted(recNo.begin(), recNo.end())) {
        // Rows read in rec_no order (as they come): a stable pass by date rank gives the same
        // order as a sort by rank and rec_no, without a sort over a large set.
        const int ranks = n ? *std::max_element(rank.begin(), rank.end()) + 1 : 0;
        // A counting sort: start[k] becomes the first place of rank k. Ranks 1, 0, 1 count to {0,
        // 1, 2}, sum up to {0, 1, 3}, and the order comes out as positions 1, 0, 2. Rows of one
        // rank are placed in reading order, which keeps them by rec_no.
        std::vector<int> start(size_t(ranks) + 1, 0);
        for (int r : rank) ++start[size_t(r) + 1];
        for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        for (size_t i = 0; i < n; ++i) order[size_t(start[size_t(rank[i])]++)] = int(i);
    } else {
        std::iota(order.begin(), order.end(), 0);
        // Taken when the rows were not read by rec_no. Rows that agree in both date and rec_no
        // keep the order they came in, the same as in the branch above.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (rank[size_t(a)] != rank[size_t(b)]) return rank[size_t(a)] < rank[size_t(b)];
            return recNo[size_t(a)] < recNo[size_t(b)];
        });
    }

    // The rows whose student is known: row of cur, row of ogr0.
    std::vector<int> curRows, ogrRows;
    curRows.reserve(n);
    ogrRows.reserve(n);
    // A fee row whose student is not in ogr0 is left out. loadAccountReport reads the fee rows of
    // the whole institution but the students of one registration group, so this is where the other
    // groups drop out. From here on, entry i of curRows and of ogrRows describes row i of muh0.
    for (int i : order) {
        const int st = students.find(recOgr[size_t(i)]);
        if (st < 0) continue;
        curRows.push_back(live[size_t(i)]);
        ogrRows.push_back(st);
    }
    const size_t m = curRows.size();
    muh0.reserve(int(m));
    muh0.appendRows(int(m));
    std::vector<int> all(m);
    std::iota(all.begin(), all.end(), 0);

    // The cells column by column, read in cur's own row order and written to their places in
    // date order: the source is walked from front to back instead of one cache miss a cell.
    {
        // Turns curRows round, from a row of cur to its row in muh0, then walks it in ascending
        // order. With curRows {7, 2, 5} the pairs become from {2, 5, 7} and to {1, 2, 0}: the
        // source is read forwards while each row still lands in its place by date.
        std::vector<int> at(size_t(cur.rowCount()), -1);
        for (size_t i = 0; i < m; ++i) at[size_t(curRows[i])] = int(i);
        std::vector<int> to, from;
        to.reserve(m);
        from.reserve(m);
        for (size_t r = 0; r < at.size(); ++r)
            if (at[r] >= 0) {
                to.push_back(at[r]);
                from.push_back(int(r));
            }
        for (int c = 0; c < cur.columnCount(); ++c) {
            const int t = muh0.columnIndex(cur.column(c).name);
            // copyUniform gets `all`, the target rows from first to last, because it needs the
            // full table and no pairing. copyColumn gets `to`, which is paired with `from`; mixing
            // the two up would scatter the cells over the wrong rows.
            if (t >= 0 && !copyUniform(muh0, t, all, cur, c, from)) copyColumn(muh0, t, to, cur, c, from);
        }
    }
    // A column no student has filled leaves the rows' cells blank (empty) as they are, unless
    // the fee rows brought a column of that name.
    std::vector<int> everyStudent(size_t(ogr0.rowCount()));
    std::iota(everyStudent.begin(), everyStudent.end(), 0);
    auto studentText = [&](int mCol, int sCol) {
        if (mCol < 0 || sCol < 0) return;
        if (cur.columnIndex(muh0.column(mCol).name) < 0 && ogr0.textRun(sCol, everyStudent).chars.size() == 0) return;
        // Target row i takes the text of student row ogrRows[i], handed over with the width of the
        // target column. It runs after the copy from cur, so a student's value replaces a fee
        // row's value of the same name.
        muh0.copyTexts(mCol, all, ogr0, sCol, ogrRows, muh0.column(mCol).width);
    };
    studentText(M.adisoyadi, S.adisoyadi);
    // With the setting on, the floor takes the place of the class in muh0. The detail lists copy
    // this column, so their class choices and filters then work by floor without knowing about it.
    studentText(M.sinif, floorAsClass ? S.yurtkat : S.sinif);
    studentText(M.no, S.no);
    studentText(muh0.columnIndex(u"akraadi"), S.akraadi);
    studentText(muh0.columnIndex(u"ogrtel2"), S.ogrtel2);
    studentText(muh0.columnIndex(u"annetel2"), S.annetel2);
    studentText(muh0.columnIndex(u"babatel2"), S.babatel2);
    studentText(muh0.columnIndex(u"akratel2"), S.akratel2);
    studentText(muh0.columnIndex(u"ogkimno"), S.ogkimno);
    {
        // Group and address once a student, then a row each.
        std::vector<int> students1(size_t(ogr0.rowCount()));
        std::iota(students1.begin(), students1.end(), 0);
        std::vector<std::int64_t> grp(students1.size(), 0);
        if (S.grp >= 0) {
            std::vector<std::uint8_t> nulls;
            grp = ogr0.numbers(S.grp, students1, &nulls);
            // Rounded to a whole group number and scaled back by kOne, because setNumbers expects
            // raw values. A null group is written as 0.
            for (size_t i = 0; i < grp.size(); ++i) grp[i] = nulls[i] ? 0 : wholeKey(grp[i]) * Decimal::kOne;
        }
        std::vector<QString> adr(students1.size());
        {
            // The three address parts are trimmed and joined by one blank each, once for a
            // student; a student with many fee rows would otherwise have the same text built again
            // for each of them.
            std::vector<QString> parts[3];
            const int cols[3] = {S.adr1, S.adr2, S.adr3};
            for (int k = 0; k < 3; ++k)
                parts[k] = cols[k] >= 0 ? ogr0.texts(cols[k], students1) : std::vector<QString>(students1.size());
            for (size_t i = 0; i < adr.size(); ++i)
                adr[i] = cut(parts[0][i].trimmed() + u' ' + parts[1][i].trimmed() + u' ' + parts[2][i].trimmed(), 122);
        }
        std::vector<std::int64_t> rowGrp(m);
        std::vector<QString> rowAdr(m);
        for (size_t i = 0; i < m; ++i) {
            rowGrp[i] = grp[size_t(ogrRows[i])];
            rowAdr[i] = adr[size_t(ogrRows[i])];
        }
        muh0.setNumbers(M.kes_sil_ad, all, std::span<const std::int64_t>(rowGrp));
        muh0.setTexts(muh0.columnIndex(u"ogradr"), all, std::span<const QString>(rowAdr));
    }

    // The allocation over the columns read once. Payment pools by student and fee group.
    const std::vector<std::int64_t> debtRaw = muh0.numbers(M.miktar, all), paidRaw = muh0.numbers(M.tahsil, all);
    // Texts a block of rows at a time.
    auto eachBlock = [&](int col, auto&& use) {
        for (std::size_t at = 0; at < m; at += kBlock) {
            const std::span<const int> rows = std::span<const int>(all).subspan(at, std::min(kBlock, m - at));
            use(at, rows.size(), muh0.textRun(col, rows));
        }
    };
    // The payments of one student in one fee group that are still to be shared out. `open` turns
    // false at the debt that uses up the rest; later debts of the pool then count as having no
    // payment at all.
    struct Pool {
        Decimal left;
        bool open = true;
    };
    std::vector<Pool> pools;
    std::vector<int> poolOf(m);
    {
        // A pool is a student's (one row of ogr0, one rec_ogr) and a fee group's. The few fee
        // groups get small numbers; the pools are then found in a table by student and group.
        TextIds feeIds;
        std::vector<int> feeOf(m);
        eachBlock(M.ucret_id, [&](std::size_t at, std::size_t n, const ResultSet::TextRun& fees) {
            for (size_t i = 0; i < n; ++i) feeOf[at + i] = feeIds.of(fees[i].trimmed());
        });
        // At least one group, so that the step from one student to the next is not zero when there
        // are no rows.
        const std::size_t groups = std::max<std::size_t>(feeIds.size(), 1);
        const std::size_t cells = std::size_t(ogr0.rowCount()) * groups;
        // The limit is 8388608 cells, 32 MiB of 4-byte integers. Beyond that the hash takes over,
        // with the same key and the same result.
        const bool table = cells <= (std::size_t(1) << 23);  // else by a hash, for many groups
        std::vector<int> cell(table ? cells : 0, -1);
        QHash<std::size_t, int> hashed;
        for (size_t i = 0; i < m; ++i) {
            // Student row and fee group are packed into one number: with 3 groups, student row 5
            // and fee number 2 give 5 * 3 + 2 = 17. The fee number is below `groups`, so two pairs
            // cannot share a number.
            const std::size_t k = std::size_t(ogrRows[i]) * groups + std::size_t(feeOf[i]);
            auto h = table ? hashed.end() : hashed.find(k);
            if (!table && h == hashed.end()) h = hashed.insert(k, -1);
            // A reference either way, so giving the pool its number below stores it in the table
            // or in the hash. -1 means that no pool was opened for this pair yet.
            int& p = table ? cell[k] : *h;
            if (p < 0) {
                p = int(pools.size());
                pools.push_back({});
            }
            poolOf[i] = p;
        }
    }
    // All payments are added up before a single debt is looked at. A payment therefore covers the
    // oldest open debt whatever its own date, and the place of payment rows among the debts has no
    // effect.
    for (size_t i = 0; i < m; ++i)
        if (paidRaw[i] != 0) pools[size_t(poolOf[i])].left += Decimal::fromRaw(paidRaw[i]);
    // Negative payments (refunds) lower what covers the debts, never below nothing: a debt is
    // never more overdue than it is large.
    for (Pool& p : pools)
        if (p.left < Decimal()) p.left = Decimal();
    // Kept apart from the amount, because a pool that is empty after refunds still had payments.
    // Its first debt then reads "ok" in banka with 0 covered.
    std::vector<char> hasPaid(pools.size(), 0);
    for (size_t i = 0; i < m; ++i)
        if (paidRaw[i] != 0) hasPaid[size_t(poolOf[i])] = 1;
    // Oldest first.
    std::vector<std::int64_t> odenen2(m, 0), geciken(m, 0);
    std::vector<int> bankRows;
    std::vector<QString> bankTexts;
    TextIds dueIds;
    std::vector<std::int8_t> pastDue;  // by the date text's number: 1 a date before today
    const QString ok = QStringLiteral("ok"), missing(18, u'x');
    // Debts of 300, 300 and 300 with 450 paid: the first is covered in full and leaves 150, the
    // second gets 150 and closes the pool, the third gets nothing. If all three are past due,
    // geciken becomes 0, 150 and 300, and banka reads "ok", "ok" and the row of x.
    eachBlock(M.tarih, [&](std::size_t at, std::size_t n, const ResultSet::TextRun& due) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = at + k;
            const Decimal debt = Decimal::fromRaw(debtRaw[i]);
            // Rows without a debt, such as plain payments, keep 0 in odenen2 and geciken and leave
            // their own banka text alone.
            if (debt.isZero()) continue;
            Decimal covered;
            Pool& p = pools[size_t(poolOf[i])];
            const bool found = hasPaid[size_t(poolOf[i])] && p.open;
            if (found) {
                // The comparison is strict: a rest equal to the debt covers it fully but closes
                // the pool, so the next debt is marked as unpaid instead of "ok" with 0. `left` is
                // not lowered in the other branch, which makes `open` the only guard against
                // spending it twice.
                if (p.left > debt) {
                    covered = debt;
                    p.left -= debt;
                } else {
                    covered = p.left;
                    p.open = false;
                }
            }
            const Decimal paid2 = wholeUnits(covered);
            odenen2[i] = paid2.raw();
            // Rounded a second time, because rounding the covered part can leave a fraction. A
            // debt of 100.40 paid in full has 100 in odenen2; the 0.40 left over rounds to 0 and
            // the debt is not late.
            const Decimal late = wholeUnits(debt - paid2);
            if (late > Decimal()) {
                const auto d = size_t(dueIds.of(due[k]));
                // Each distinct date text is parsed once and its answer kept under its number. A
                // text that is no date is not counted as overdue, and neither is a debt due today.
                if (d >= pastDue.size()) {
                    const QDate when = platform::parseDateText(due[k]);
                    pastDue.push_back(when.isValid() && when < today ? 1 : 0);
                }
                if (pastDue[d]) geciken[i] = late.raw();
            }
            if (M.banka >= 0) {
                bankRows.push_back(int(i));
                bankTexts.push_back(found ? ok : missing);
            }
        }
    });
    muh0.setNumbers(M.odenen2, all, std::span<const std::int64_t>(odenen2));
    muh0.setNumbers(M.geciken, all, std::span<const std::int64_t>(geciken));
    if (M.banka >= 0) muh0.setTexts(M.banka, bankRows, std::span<const QString>(bankTexts));
    // Leaves muh0 at its first row, as the other builders do with their result.
    muh0.goFirst();
}

namespace {

// What one row of muh0 adds to a sum: its student (numbered from 0) and amounts.
struct RowAmounts {
    int student = 0;
    Decimal toplam, tahsil, odenen2, geciken;
};

// Students by rec_ogr, numbered in the order met, so that a sum counts its students by bits.
class StudentIds {
public:
    // A new student gets the present size of the hash as number, so the numbers run from 0 without
    // gaps and can serve as bit positions in Sums.
    int of(qint64 key)
    {
        auto it = ids_.constFind(key);
        if (it == ids_.constEnd()) it = ids_.insert(key, int(ids_.size()));
        return *it;
    }

private:
    QHash<qint64, int> ids_;
};

struct Sums {
    std::vector<std::uint64_t> seen;  // a bit a student
    qint64 students = 0;              // distinct students added
    Decimal toplam, odenen, odenen2, geciken, tahsil;
    // Adds the amounts of each row but counts a student once. Student 70 is bit 6 of word 1; if
    // that bit is set already, `students` stays as it is. The bit list grows when a higher number
    // comes, so a sum over few students stays small.
    void add(const RowAmounts& a)
    {
        const std::size_t word = std::size_t(a.student) >> 6;
        const std::uint64_t bit = std::uint64_t(1) << (a.student & 63);
        if (word >= seen.size()) seen.resize(word + 1, 0);
        if (!(seen[word] & bit)) {
            seen[word] |= bit;
            ++students;
        }
        toplam += a.toplam;
        tahsil += a.tahsil;
        odenen2 += a.odenen2;
        geciken += a.geciken;
    }
};

// kurus over raw numbers.
std::int64_t centsRaw(std::int64_t raw) { return raw % 100 == 0 ? raw : kurus(Decimal::fromRaw(raw)).raw(); }

// What the tables read of muh0's live rows, a block of rows at a time: the students numbered
// from 0 in the order met (through a table over the range of rec_ogr when the numbers lie
// close together, else a hash) and each row's amounts.
class TableRows {
public:
    // A first pass finds the lowest and highest rec_ogr, since the table of numbers can be sized
    // only when its range is known. m and M are kept as references and must outlive this object;
    // the builders here declare both ahead of it.
    TableRows(const ResultSet& m, const Muh0Cols& M) : m_(m), M_(M), rows_(liveRows(m))
    {
        qint64 lo = 0, hi = 0;
        bool first = true;
        forBlocks([&](std::span<const int> rows) {
            for (qint64 k : keys(rows)) {
                lo = first ? k : std::min(lo, k);
                hi = first ? k : std::max(hi, k);
                first = false;
            }
        });
        const auto range = static_cast<unsigned long long>(hi) - static_cast<unsigned long long>(lo);
        // The same limit as in KeyIndex. An empty idOf_ is the sign for student() to use the hash.
        if (!rows_.empty() && range < 4 * rows_.size() + 1024) idOf_.assign(std::size_t(range) + 1, -1);
        low_ = lo;
    }
    bool empty() const { return rows_.empty(); }
    // use(rows, amounts) for each block of rows, one amount a row.
    template <class F>
    void each(F&& use)
    {
        // The buffer is used again for the next block, so `use` must not keep the span it is
        // given.
        std::vector<RowAmounts> a;
        forBlocks([&](std::span<const int> rows) {
            const std::vector<qint64> k = keys(rows);
            const std::vector<std::int64_t> debt = column(M_.miktar, rows), paid = column(M_.tahsil, rows),
                                            paid2 = column(M_.odenen2, rows), late = column(M_.geciken, rows);
            a.resize(rows.size());
            // Debts and payments are rounded to the kurus row by row, so a sum equals the sum of
            // the amounts as shown. odenen2 and geciken were made whole by buildMuh0 and go in as
            // they are.
            for (size_t i = 0; i < rows.size(); ++i)
                a[i] = {student(k[i]), Decimal::fromRaw(centsRaw(debt[i])), Decimal::fromRaw(centsRaw(paid[i])),
                        Decimal::fromRaw(paid2[i]), Decimal::fromRaw(late[i])};
            use(rows, std::span<const RowAmounts>(a));
        });
    }

private:
    int student(qint64 key)
    {
        if (idOf_.empty()) return ids_.of(key);
        // key - low_ needs no check: the constructor measured the range over the same rows that
        // are read here.
        int& id = idOf_[std::size_t(key - low_)];
        if (id < 0) id = next_++;
        return id;
    }
    template <class F>
    void forBlocks(F&& f) const
    {
        const std::span<const int> all(rows_);
        for (std::size_t at = 0; at < all.size(); at += kBlock) f(all.subspan(at, std::min(kBlock, all.size() - at)));
    }
    std::vector<std::int64_t> column(int col, std::span<const int> rows) const
    {
        // A missing column counts as zeros, one for each row asked for, so the arrays of a block
        // all have the same length.
        return col >= 0 ? m_.numbers(col, rows) : std::vector<std::int64_t>(rows.size(), 0);
    }
    std::vector<qint64> keys(std::span<const int> rows) const
    {
        std::vector<qint64> k(rows.size(), 0);
        if (M_.rec_ogr < 0) return k;
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> raw = m_.numbers(M_.rec_ogr, rows, &nulls);
        for (size_t i = 0; i < rows.size(); ++i) k[i] = nulls[i] ? 0 : wholeKey(raw[i]);
        return k;
    }
    const ResultSet& m_;
    const Muh0Cols& M_;
    std::vector<int> rows_;
    qint64 low_ = 0;
    std::vector<int> idOf_;  // by rec_ogr - low_, -1 before the student is met
    int next_ = 0;
    StudentIds ids_;
};

// The two kinds of table mean different things by "odenen". The general table takes the money
// received; the period tables take the part of the period's debts that is covered and show the
// money received apart, as tahsilat. A debt of 300 due in March and paid in April gives March
// odenen 300 and April tahsilat 300.
void setSums(ResultSet& t, int row, const Sums& s, bool general)
{
    t.setValue(row, t.columnIndex(u"sayi"), s.students);
    setMoney(t, row, t.columnIndex(u"toplam"), s.toplam);
    const Decimal odenen = general ? s.tahsil : s.odenen2;
    setMoney(t, row, t.columnIndex(u"odenen"), odenen);
    setMoney(t, row, t.columnIndex(u"kalan"), s.toplam - odenen);
    setMoney(t, row, t.columnIndex(u"geciken"), s.geciken);
    if (!general) setMoney(t, row, t.columnIndex(u"tahsilat"), s.tahsil);
}

// Shared by the daily and the monthly table. The key column must stay first, because
// buildPeriodTable writes the shown text to column 0; the tus columns are left unfilled.
QList<ColumnDef> periodColumns(const QString& first, int width)
{
    QList<ColumnDef> c{ColumnDef::text(first, width), ColumnDef::numeric(QStringLiteral("sayi"), 5)};
    for (const char* n : {"toplam", "odenen", "kalan", "geciken", "tahsilat"})
        c << ColumnDef::numeric(QString::fromLatin1(n), kMoneyDigits, 2);
    for (int i = 1; i <= 4; ++i) c << ColumnDef::text(QStringLiteral("tus%1").arg(i), 1);
    return c;
}

// Groups the rows by day or by month and writes one row for each group. The daily table is keyed
// by rez1 and the date text, shows the date and keeps rez1 as an extra column, which buildDetail
// uses to find the rows of that day again; the monthly one is keyed by rez2 and shows it.
void buildPeriodTable(const ResultSet& muh0, ResultSet& out, bool daily)
{
    QList<ColumnDef> cols = periodColumns(daily ? QStringLiteral("tarih") : QStringLiteral("rez2"), daily ? 10 : 9);
    if (daily) cols << ColumnDef::text(QStringLiteral("rez1"), 8);
    out.setColumns(cols);
    const Muh0Cols M(muh0);
    TableRows t(muh0, M);
    // Stands in for a missing column: its run is empty, and each of its rows then reads as an
    // empty text.
    auto part = [](const ResultSet::TextRun& r, size_t i) { return r.size() ? r[i] : QStringView(); };
    // Each row's key from the few distinct texts of its columns; the keys' texts made once.
    TextIds firstIds, secondIds;
    const TextIds& shownIds = daily ? secondIds : firstIds;
    // The map sorts by key, and since keys begin with the year and month the table comes out in
    // order of time.
    std::map<QString, std::pair<int, Sums>> by;  // key -> the last row's shown text, sums
    // Spares building and searching the text key for each fee row. Holding pointers into `by`
    // works because a std::map does not move its entries when others are added; a container that
    // does would leave them dangling.
    QHash<qint64, std::pair<int, Sums>*> keyOf;  // (first, second) -> its entry of `by`
    t.each([&](std::span<const int> rows, std::span<const RowAmounts> amounts) {
        auto run = [&](int col) { return col >= 0 ? muh0.textRun(col, rows) : ResultSet::TextRun{}; };
        const ResultSet::TextRun first = run(daily ? M.rez1 : M.rez2), second = daily ? run(M.tarih) : ResultSet::TextRun{};
        for (size_t i = 0; i < rows.size(); ++i) {
            const int a = firstIds.of(part(first, i)), b = daily ? secondIds.of(part(second, i).trimmed()) : 0;
            // The two text numbers share one integer, the first in the upper 32 bits, so different
            // pairs cannot collide.
            const qint64 pair = (qint64(a) << 32) | qint64(b);
            auto k = keyOf.constFind(pair);
            if (k == keyOf.constEnd())
                k = keyOf.insert(pair, &by[daily ? firstIds.text(a) + u'|' + secondIds.text(b) : firstIds.text(a)]);
            (*k)->first = daily ? b : a;
            (*k)->second.add(amounts[i]);
        }
    });
    for (const auto& [key, e] : by) {
        const int row = out.appendRow();
        out.setValue(row, 0, shownIds.text(e.first));
        setSums(out, row, e.second, false);
        // Takes back the part of the key before the bar, which is rez1.
        if (daily) out.setValue(row, out.columnIndex(u"rez1"), key.section(u'|', 0, 0));
    }
    out.goFirst();
}

}  // namespace

// Writes three levels from one pass over muh0: a row for everything, one for each registration
// group, and one for each fee group within a registration group. renk tells the level as 0, 1 or
// 2. With no fee rows the table keeps its columns and stays empty.
void buildGeneralTable(const ResultSet& muh0, const QList<QPair<QString, int>>& ucretgrup, ResultSet& out)
{
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("kayit_grup"), 40), ColumnDef::text(QStringLiteral("ucret_grup"), 20),
                          ColumnDef::numeric(QStringLiteral("sayi"), 5)};
    for (const char* n : {"toplam", "odenen", "kalan", "geciken"})
        cols << ColumnDef::numeric(QString::fromLatin1(n), kMoneyDigits, 2);
    for (int i = 1; i <= 4; ++i) cols << ColumnDef::text(QStringLiteral("tus%1").arg(i), 1);
    cols << ColumnDef::numeric(QStringLiteral("renk"), 1) << ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 2)
         << ColumnDef::numeric(QStringLiteral("ucret_id"), 2);
    out.setColumns(cols);
    const Muh0Cols M(muh0);
    TableRows t(muh0, M);
    if (t.empty()) return;
    TextIds feeIds;
    Sums total;
    std::map<int, Sums> byGroup;
    std::map<std::pair<int, int>, Sums> byFeeId;  // (group, fee text's id)
    t.each([&](std::span<const int> rows, std::span<const RowAmounts> amounts) {
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> grps =
            M.kes_sil_ad >= 0 ? muh0.numbers(M.kes_sil_ad, rows, &nulls) : std::vector<std::int64_t>(rows.size(), 0);
        const ResultSet::TextRun fees = M.ucret_id >= 0 ? muh0.textRun(M.ucret_id, rows) : ResultSet::TextRun{};
        for (size_t i = 0; i < rows.size(); ++i) {
            // A null group counts as group 0, the same reading buildDetail uses when it looks for
            // the rows behind a line.
            const int grp = M.kes_sil_ad >= 0 && !nulls[i] ? int(wholeKey(grps[i])) : 0;
            const RowAmounts& a = amounts[i];
            total.add(a);
            byGroup[grp].add(a);
            byFeeId[{grp, feeIds.of(fees.size() ? fees[i].trimmed() : QStringView())}].add(a);
        }
    });
    // The sums were gathered under the numbers of the fee texts, which follow the order met.
    // Keying them again by the text itself puts the lines in text order; the sums stay in byFeeId
    // and are only pointed to.
    std::map<std::pair<int, QString>, const Sums*> byFee;
    for (const auto& [k, s] : byFeeId) byFee[{k.first, feeIds.text(k.second)}] = &s;
    auto add = [&](const Sums& s, int renk, int grp, int fee) {
        const int row = out.appendRow();
        setSums(out, row, s, true);
        out.setValue(row, out.columnIndex(u"renk"), renk);
        out.setValue(row, out.columnIndex(u"kes_sil_ad"), grp);
        out.setValue(row, out.columnIndex(u"ucret_id"), fee);
        out.setValue(row, out.columnIndex(u"kayit_grup"), grp == -1 ? QStringLiteral("Tümü") : registrationTitle(grp));
        out.setValue(row, out.columnIndex(u"ucret_grup"), fee == -1 ? QStringLiteral("Tümü") : feeGroupTitle(fee, ucretgrup));
    };
    // -1 stands for "all" in both group columns. buildDetail reads these two cells and applies no
    // filter for a -1, so the value is part of the agreement between the two.
    add(total, 0, -1, -1);
    for (const auto& [grp, s] : byGroup) add(s, 1, grp, -1);
    for (const auto& [k, s] : byFee) add(*s, 2, k.first, k.second.toInt());
    out.goFirst();
}

void buildDailyTable(const ResultSet& muh0, ResultSet& out) { buildPeriodTable(muh0, out, true); }
void buildMonthlyTable(const ResultSet& muh0, ResultSet& out) { buildPeriodTable(muh0, out, false); }

// Finds the rows of muh0 behind one line of a table and lists them in sil2. `table` is 1 for the
// general, 2 for the daily and 3 for the monthly table. listKind 1 gives one line for a student
// and fee group; the other kinds give the fee rows themselves. muh0 must still be the one the
// table was made from.
DetailTitles buildDetail(int table, const ResultSet& t, int row, int listKind, const ResultSet& muh0,
                         const QList<QPair<QString, int>>& ucretgrup, ResultSet& sil2)
{
    DetailTitles titles{QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ"), QStringLiteral("TÜMÜ")};
    const Muh0Cols M(muh0);
    int fee = -1, grp = -1;
    QString period;
    // The general table chooses by its two group numbers, the others by the period key. The part
    // that is not used keeps -1 or an empty text, and its titles stay at "TÜMÜ".
    if (table == 1) {
        fee = int(keyAt(t, row, t.columnIndex(u"ucret_id")));
        grp = int(keyAt(t, row, t.columnIndex(u"kes_sil_ad")));
        if (fee != -1 && fee >= 1 && fee <= kGroups) titles.ucret = feeGroupTitle(fee, ucretgrup);
        if (grp != -1) titles.kayit = registrationTitle(grp);
    } else {
        period = cellText(t, row, t.columnIndex(table == 2 ? u"rez1" : u"rez2"));
        titles.donem = cellText(t, row, t.columnIndex(table == 2 ? u"tarih" : u"rez2"));
    }
    // First the choice made in the table, then the list kind: 2 keeps rows with a payment, 3 rows
    // with a debt, 4 rows with something overdue, and the others everything. Fee texts are
    // compared as numbers, so "1" and "01" are the same group.
    auto meets = [&](int r) {
        if (fee != -1 && cellText(muh0, r, M.ucret_id).trimmed().toInt() != fee) return false;
        if (grp != -1 && keyAt(muh0, r, M.kes_sil_ad) != grp) return false;
        if (table == 2 && cellText(muh0, r, M.rez1) != period) return false;
        if (table == 3 && cellText(muh0, r, M.rez2) != period) return false;
        switch (listKind) {
        case 2: return !amount(muh0, r, M.tahsil).isZero();
        case 3: return !amount(muh0, r, M.miktar).isZero();
        case 4: return amount(muh0, r, M.geciken) > Decimal();
        default: return true;
        }
    };
    // Collects row numbers before sil2 is filled, so that the copying can run column by column.
    auto meeting = [&] {
        std::vector<int> rows;
        for (int r = 0; r < muh0.rowCount(); ++r)
            if (!muh0.isRemoved(r) && meets(r)) rows.push_back(r);
        return rows;
    };
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("kayit_grup"), 40), ColumnDef::text(QStringLiteral("ucret_grup"), 20)};
    if (listKind == 1) {
        cols << ColumnDef::text(QStringLiteral("no"), 12) << ColumnDef::text(QStringLiteral("sinif"), 15)
             << ColumnDef::text(QStringLiteral("adisoyadi"), 30);
        for (const char* n : {"toplam", "odenen", "kalan", "geciken"})
            cols << ColumnDef::numeric(QString::fromLatin1(n), kMoneyDigits, 2);
        cols << ColumnDef::text(QStringLiteral("akraadi"), 30);
        for (const char* n : {"ogrtel2", "annetel2", "babatel2", "akratel2", "ogkimno"})
            cols << ColumnDef::text(QString::fromLatin1(n), 15);
        cols << ColumnDef::text(QStringLiteral("ogradr"), 122) << ColumnDef::numeric(QStringLiteral("rec_ogr"), 10)
             << ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 2) << ColumnDef::text(QStringLiteral("ucret_id"), 10);
        sil2.setColumns(cols);
        // The rows that meet the choice, summed a student and fee group at a time.
        struct Student {
            // `first` is the row of muh0 where this student and fee group were met first. Name,
            // class, phone numbers and address are later copied from that row.
            int first;
            qint64 key;
            int fee;
            Decimal toplam, tahsil, geciken;
        };
        std::vector<Student> by;
        QHash<std::pair<qint64, int>, int> at;  // (rec_ogr, fee group's text) -> entry of `by`
        TextIds feeIds;
        const std::vector<int> from = meeting();
        for (std::size_t b = 0; b < from.size(); b += kBlock) {
            const std::span<const int> rows = std::span<const int>(from).subspan(b, std::min(kBlock, from.size() - b));
            std::vector<std::uint8_t> nulls;
            auto column = [&](int col) { return col >= 0 ? muh0.numbers(col, rows) : std::vector<std::int64_t>(rows.size(), 0); };
            const std::vector<std::int64_t> keys = M.rec_ogr >= 0 ? muh0.numbers(M.rec_ogr, rows, &nulls)
                                                                  : std::vector<std::int64_t>(rows.size(), 0),
                                            debt = column(M.miktar), paid = column(M.tahsil), late = column(M.geciken);
            const ResultSet::TextRun fees = M.ucret_id >= 0 ? muh0.textRun(M.ucret_id, rows) : ResultSet::TextRun{};
            for (size_t i = 0; i < rows.size(); ++i) {
                const qint64 key = M.rec_ogr >= 0 && !nulls[i] ? wholeKey(keys[i]) : 0;
                const int fee = feeIds.of(fees.size() ? fees[i].trimmed() : QStringView());
                // `at` holds positions in `by` instead of pointers, because the vector may move
                // its entries as it grows.
                auto e = at.constFind({key, fee});
                if (e == at.constEnd()) {
                    e = at.insert({key, fee}, int(by.size()));
                    by.push_back({rows[i], key, fee, {}, {}, {}});
                }
                Student& st = by[size_t(*e)];
                st.toplam += Decimal::fromRaw(centsRaw(debt[i]));
                st.tahsil += Decimal::fromRaw(centsRaw(paid[i]));
                st.geciken += Decimal::fromRaw(late[i]);
            }
        }
        // By student and fee group's text, then by name (the same names in that order).
        std::vector<int> order(by.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Student &x = by[size_t(a)], &y = by[size_t(b)];
            return x.key != y.key ? x.key < y.key : feeIds.text(x.fee) < feeIds.text(y.fee);
        });
        // firsts and names follow `order`, so place, sorted next, holds positions in `order` and
        // not in `by`.
        std::vector<int> firsts(order.size());
        for (size_t i = 0; i < order.size(); ++i) firsts[i] = by[size_t(order[i])].first;
        const std::vector<QString> names = M.adisoyadi >= 0 ? muh0.texts(M.adisoyadi, firsts) : std::vector<QString>(firsts.size());
        std::vector<int> place(order.size());
        std::iota(place.begin(), place.end(), 0);
        const QCollator& coll = platform::turkishCollator();
        std::stable_sort(place.begin(), place.end(),
                         [&](int a, int b) { return coll.compare(names[size_t(a)], names[size_t(b)]) < 0; });
        if (!place.empty()) {
            std::vector<int> to(place.size()), src(place.size());
            std::iota(to.begin(), to.end(), 0);
            for (size_t i = 0; i < place.size(); ++i) src[i] = firsts[size_t(place[i])];
            sil2.reserve(int(to.size()));
            sil2.appendRows(int(to.size()));
            // These columns bear the same name in both tables. One that muh0 lacks is made null,
            // so no text of an earlier list can show.
            for (const char* n : {"no", "sinif", "adisoyadi", "akraadi", "ogrtel2", "annetel2", "babatel2", "akratel2",
                                  "ogkimno", "ogradr", "rec_ogr", "kes_sil_ad", "ucret_id"}) {
                const QString name = QString::fromLatin1(n);
                const int sc = sil2.columnIndex(name), mc = muh0.columnIndex(name);
                if (mc >= 0) copyColumn(sil2, sc, to, muh0, mc, src);
                else sil2.setNulls(sc, to);
            }
            std::vector<std::int64_t> toplam(to.size()), odenen(to.size()), kalan(to.size()), geciken(to.size());
            for (size_t i = 0; i < to.size(); ++i) {
                const Student& st = by[size_t(order[size_t(place[i])])];
                toplam[i] = st.toplam.raw();
                odenen[i] = st.tahsil.raw();
                // Here the rest is measured against the money received, as in the general table.
                // List kind 3 measures each debt against its covered part instead. The result is
                // negative when more was paid than owed.
                kalan[i] = (st.toplam - st.tahsil).raw();
                geciken[i] = st.geciken.raw();
            }
            sil2.setNumbers(sil2.columnIndex(u"toplam"), to, std::span<const std::int64_t>(toplam));
            sil2.setNumbers(sil2.columnIndex(u"odenen"), to, std::span<const std::int64_t>(odenen));
            sil2.setNumbers(sil2.columnIndex(u"kalan"), to, std::span<const std::int64_t>(kalan));
            sil2.setNumbers(sil2.columnIndex(u"geciken"), to, std::span<const std::int64_t>(geciken));
        }
    } else {
        if (listKind == 3) cols << ColumnDef::numeric(QStringLiteral("kalan"), kMoneyDigits, 2);
        // The columns of muh0 start behind the titles: at 2, or at 3 when kalan was put in for
        // list kind 3. The copy below relies on this offset, so a new column in front has to be
        // added before this line.
        const int first = int(cols.size());
        cols << muh0.columns();
        // The column is added empty; fillPaymentDates fills it before collections are chosen by
        // date.
        if (listKind == 2) cols << ColumnDef::date(QStringLiteral("dtarih"));
        sil2.setColumns(cols);
        const int kalan = sil2.columnIndex(u"kalan");
        // The rows that meet the choice, their cells copied a column at a time.
        const std::vector<int> from = meeting();
        if (!from.empty()) {
            std::vector<int> rows(from.size());
            std::iota(rows.begin(), rows.end(), 0);
            sil2.reserve(int(from.size()));
            sil2.appendRows(int(from.size()));
            for (int c = 0; c < muh0.columnCount(); ++c) copyColumn(sil2, first + c, rows, muh0, c, from);
            if (listKind == 3) {
                auto column = [&](int col) { return col >= 0 ? muh0.numbers(col, from) : std::vector<std::int64_t>(from.size(), 0); };
                const std::vector<std::int64_t> debt = column(M.miktar), paid2 = column(M.odenen2);
                std::vector<std::int64_t> left(from.size());
                // For a debt of 500 with 200 covered this leaves 300. It is worked out for each
                // row, so the lines of one student can differ.
                for (size_t i = 0; i < from.size(); ++i) left[i] = centsRaw(debt[i]) - paid2[i];
                sil2.setNumbers(kalan, rows, std::span<const std::int64_t>(left));
            }
        }
    }
    // grup_bul: the titles of the few groups made once, written a block of rows at a time.
    const int sk = sil2.columnIndex(u"kayit_grup"), su = sil2.columnIndex(u"ucret_grup"),
              sg = sil2.columnIndex(u"kes_sil_ad"), sf = sil2.columnIndex(u"ucret_id");
    std::map<int, QString> kayitTitles, ucretTitles;
    // Must return a reference into the map. The caller keeps views of these titles for a whole
    // block, and a returned copy would be gone before setTexts reads it; entries of a std::map
    // stay where they are as more are added.
    auto title = [](std::map<int, QString>& made, int key, auto&& make) -> const QString& {
        auto it = made.find(key);
        if (it == made.end()) it = made.emplace(key, make(key)).first;
        return it->second;
    };
    std::vector<int> everyRow(size_t(sil2.rowCount()));
    std::iota(everyRow.begin(), everyRow.end(), 0);
    std::vector<QStringView> kayit, ucret;
    for (std::size_t at = 0; at < everyRow.size(); at += kBlock) {
        const std::span<const int> rows = std::span<const int>(everyRow).subspan(at, std::min(kBlock, everyRow.size() - at));
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> grps = sg >= 0 ? sil2.numbers(sg, rows, &nulls) : std::vector<std::int64_t>();
        const ResultSet::TextRun fees = sf >= 0 ? sil2.textRun(sf, rows) : ResultSet::TextRun{};
        kayit.resize(rows.size());
        ucret.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // The same readings as in the tables: a null group is 0, and a fee text that is no
            // number becomes 0 and gets an empty title.
            const int grp = sg >= 0 && !nulls[i] ? int(wholeKey(grps[i])) : 0;
            kayit[i] = title(kayitTitles, grp, [](int g) { return registrationTitle(g); });
            const int fee = sf >= 0 ? fees[i].trimmed().toInt() : 0;
            ucret[i] = title(ucretTitles, fee, [&](int f) { return feeGroupTitle(f, ucretgrup); });
        }
        sil2.setTexts(sk, rows, std::span<const QStringView>(kayit));
        sil2.setTexts(su, rows, std::span<const QStringView>(ucret));
    }
    sil2.goFirst();
    return titles;
}

// Lists the students that no remaining fee row names, sorted by name, with all columns of ogr0. It
// expects cur after prepareAccountRows, since rows without an amount must not count as an account.
void studentsWithoutAccount(const ResultSet& cur, const ResultSet& ogr0, ResultSet& out)
{
    // The students by rec_no, each marked when a counting row names it.
    const int oRec = ogr0.columnIndex(u"rec_no"), oName = ogr0.columnIndex(u"adisoyadi");
    const std::vector<int> students = liveRows(ogr0);
    std::vector<qint64> keys(students.size(), 0);
    if (oRec >= 0) {
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> raw = ogr0.numbers(oRec, students, &nulls);
        for (size_t i = 0; i < students.size(); ++i) keys[i] = nulls[i] ? 0 : wholeKey(raw[i]);
    }
    std::vector<int> place(students.size());
    std::iota(place.begin(), place.end(), 0);
    // A key given twice marks every student of it: the index keeps one, the rest are found
    // through the keys they share.
    const KeyIndex byKey(keys, place);
    std::vector<std::uint8_t> with(students.size(), 0);
    const std::vector<int> rows = liveRows(cur);
    const int cOgr = cur.columnIndex(u"rec_ogr");
    for (std::size_t at = 0; at < rows.size(); at += kBlock) {
        const std::span<const int> block = std::span<const int>(rows).subspan(at, std::min(kBlock, rows.size() - at));
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> raw = cOgr >= 0 ? cur.numbers(cOgr, block, &nulls) : std::vector<std::int64_t>();
        for (size_t i = 0; i < block.size(); ++i) {
            // The index answers with a position in `students`, not a row number, and `with` is
            // kept by the same position. Fee rows of students outside this group are not found and
            // change nothing.
            const int s = byKey.find(cOgr >= 0 && !nulls[i] ? wholeKey(raw[i]) : 0);
            if (s >= 0) with[size_t(s)] = 1;
        }
    }
    // BILGI rows were removed by step 1, so a fee calculation alone leaves a student listed.
    out.setColumns(ogr0.columns());
    // Asking through the key handles shared numbers: if positions 3 and 8 both have key 40, the
    // index keeps 8, a fee row marks 8, and both positions look at 8. The look-up cannot fail
    // here, because each of these keys was put into the index.
    std::vector<int> without;
    for (size_t i = 0; i < students.size(); ++i)
        if (!with[size_t(byKey.find(keys[i]))]) without.push_back(students[i]);
    const std::vector<QString> names =
        oName >= 0 ? ogr0.texts(oName, without) : std::vector<QString>(without.size());
    std::vector<int> order(without.size());
    std::iota(order.begin(), order.end(), 0);
    const QCollator& coll = platform::turkishCollator();
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return coll.compare(names[size_t(a)], names[size_t(b)]) < 0; });
    // Equal names keep the order they have in ogr0. `from` holds rows of ogr0 and `to` the fresh
    // rows from 0 on, paired for copyColumn.
    std::vector<int> from(order.size()), to(order.size());
    for (size_t i = 0; i < order.size(); ++i) from[i] = without[size_t(order[i])];
    std::iota(to.begin(), to.end(), 0);
    if (!from.empty()) {
        out.reserve(int(from.size()));
        out.appendRows(int(from.size()));
        for (int c = 0; c < ogr0.columnCount(); ++c) copyColumn(out, c, to, ogr0, c, from);
    }
    out.goFirst();
}

// Reads the first settings row of kind 43 of the institution. No connection, no such row, a null
// cell or any value other than 1 all mean that the class column shows the class.
bool floorAsClassSetting()
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    const auto v = c->scalar(QStringLiteral("SELECT uu14 FROM ") + core::g().sql_demir +
                                 QStringLiteral(" WHERE darum_a = :kurum AND kes_sil_ad = 43 ORDER BY rec_no"),
                             {{QStringLiteral("kurum"), core::g().ak_kurum_a}});
    return v && !v->isNull() && Decimal::fromVariant(*v) == Decimal::fromInt(1);
}

// Updates the setting in one known row: the key is taken from the first row of the cursor named in
// the call to demirdenal. On failure G.hata holds the reason and the result is false.
bool storeFloorAsClass(bool on)
{
    auto& G = core::g();
    const QString cursorName = QStringLiteral("curdemir43");
    opf::demirdenal(cursorName, 43);
    ResultSet& d = platform::cursor(cursorName);
    const int key = d.columnIndex(u"rec_no");
    platform::Connection* c = opf::db();
    if (G.hata != u"0" || !c || key < 0 || d.rowCount() == 0) {
        // A message set by demirdenal is kept; the general one is used only when there is none.
        if (G.hata == u"0") G.hata = QStringLiteral("SQL bağlantı hatası (103)");
        platform::CursorRegistry::instance().close(cursorName);
        return false;
    }
    // The key is copied out before the cursor is closed, since `d` refers to that cursor and may
    // not be used afterwards.
    const QVariant rec = d.value(0, key);
    platform::CursorRegistry::instance().close(cursorName);
    // Both tests are needed: the statement can succeed and still touch no row, for instance when
    // the row was deleted in the meantime, and that has to count as a failure.
    if (c->exec(QStringLiteral("UPDATE ") + G.sql_demir + QStringLiteral(" SET uu14 = :on WHERE rec_no = :rec"),
                {{QStringLiteral("on"), on ? 1 : 0}, {QStringLiteral("rec"), rec}}) != 1 ||
        c->rowsAffected() != 1) {
        G.hata = c->lastError().isEmpty() ? QStringLiteral("SQL bağlantı hatası (103)") : c->lastError();
        return false;
    }
    return true;
}

// Loads and builds one report. `group` chooses the students, 6 and 8 being groups of their own and
// any other value the remaining ones; `table` chooses the table. False means that the students or
// the fee rows could not be read, and no table has been built then.
bool loadAccountReport(int group, int table, const QDate& today)
{
    auto& G = core::g();
    // Everything derived from an earlier report is closed first, so a load that fails half-way
    // cannot leave an old table standing beside new rows.
    for (const char* n : {"cur_muhasebe", "ogr0", "ogr0x", "muh0", "geneltablo", "gunluktablo", "ayliktablo"})
        platform::CursorRegistry::instance().close(QString::fromLatin1(n));
    QStringList studentCond;
    platform::Params extra;
    switch (group) {
    // Deleted students are found in two ways, by group 8 or by the negated institution number: for
    // institution 12 also those with darum_a -12. prepareStudents puts the latter into group 8 as
    // well.
    case 8:
        studentCond << QStringLiteral("((darum_a = :ak_kurum_a and kes_sil_ad = 8) or darum_a = :silinmis)");
        extra.append({QStringLiteral("silinmis"), -G.ak_kurum_a.toLongLong()});
        break;
    case 6: studentCond << QStringLiteral("darum_a = :ak_kurum_a") << QStringLiteral("kes_sil_ad = 6"); break;
    default:
        studentCond << QStringLiteral("darum_a = :ak_kurum_a") << QStringLiteral("kes_sil_ad <> 6")
                    << QStringLiteral("kes_sil_ad <> 8");
        break;
    }
    // The fee-group names of the institution (settings kind 22), read only: a missing row
    // leaves the names in force and writes nothing.
    if (opf::sql_oku(QString(), G.sql_demir, QStringLiteral("curdemir22"), QStringLiteral("rec_no"),
                     {QStringLiteral("kes_sil_ad = :kind"), G.ak_kosul_a}, {{QStringLiteral("kind"), 22}}) > 0) {
        const ResultSet& d = platform::cursor(QStringLiteral("curdemir22"));
        if (d.rowCount() > 0) {
            for (int i = 0; i < kGroups && i < G.ucretgrup.size(); ++i) {
                // Name and number of a fee group lie ten columns apart: group 3 (i = 2) is read
                // from uu3 and uu13. A null or missing cell leaves the present value standing.
                const int n = d.columnIndex(QStringLiteral("uu%1").arg(i + 1)), f = d.columnIndex(QStringLiteral("uu%1").arg(i + 11));
                if (n >= 0 && !d.isNull(0, n)) G.ucretgrup[i].first = d.text(0, n).trimmed();
                if (f >= 0 && !d.isNull(0, f)) G.ucretgrup[i].second = int(d.number(0, f).rounded(0).raw() / Decimal::kOne);
            }
        }
        platform::CursorRegistry::instance().close(QStringLiteral("curdemir22"));
    }
    if (opf::sql_oku(QString(), G.sql_ogrenci, QStringLiteral("ogr0x"), QStringLiteral("rec_no"), studentCond, extra) < 1)
        return false;
    if (opf::sql_oku(QString(), G.sql_muh, QStringLiteral("cur_muhasebe"), QString(),
                     {QStringLiteral("darum_a = :ak_kurum_a"), QStringLiteral("sezon = :ak_sezon")}) < 1) {
        // The students were read into a working cursor, which has to be given back on this way out
        // too.
        platform::CursorRegistry::instance().close(QStringLiteral("ogr0x"));
        return false;
    }
    // ogr0: xsira first, then the student's columns.
    ResultSet& raw = platform::cursor(QStringLiteral("ogr0x"));
    ResultSet& ogr0 = platform::cursor(QStringLiteral("ogr0"));
    // xsira takes column 0, so column c of the raw set goes to c + 1 in the copy below.
    // prepareStudents fills it with the running number.
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("xsira"), 10)};
    cols << raw.columns();
    ogr0.setColumns(cols);
    {
        const std::vector<int> from = liveRows(raw);
        std::vector<int> to(from.size());
        std::iota(to.begin(), to.end(), 0);
        ogr0.reserve(int(from.size()));
        ogr0.appendRows(int(from.size()));
        for (int c = 0; c < raw.columnCount(); ++c) copyColumn(ogr0, c + 1, to, raw, c, from);
    }
    // `raw` refers to this cursor and must not be used from here on.
    platform::CursorRegistry::instance().close(QStringLiteral("ogr0x"));
    prepareStudents(ogr0);

    ResultSet& cur = platform::cursor(QStringLiteral("cur_muhasebe"));
    // Has to come before buildMuh0, which sorts by the rez1 written here and takes the rows still
    // left as the ones that count.
    prepareAccountRows(cur);
    ResultSet& muh0 = platform::cursor(QStringLiteral("muh0"));
    buildMuh0(cur, ogr0, today, muh0, floorAsClassSetting());
    if (table == 2) buildDailyTable(muh0, platform::cursor(QStringLiteral("gunluktablo")));
    else if (table == 3) buildMonthlyTable(muh0, platform::cursor(QStringLiteral("ayliktablo")));
    else buildGeneralTable(muh0, G.ucretgrup, platform::cursor(QStringLiteral("geneltablo")));
    // Clears what the optional reads on the way may have left in G.hata, so that callers see a
    // load that succeeded.
    G.hata = QStringLiteral("0");
    return true;
}

}  // namespace accounting
