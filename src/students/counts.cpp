/*
 * Counts the students of a list by the values of one chosen field and can then narrow the list to
 * one of those values. countKind settles how the field is treated, countedValue reads a cell in
 * that kind, and groupKey turns it into the text that decides which rows belong together.
 * buildCounts groups by that key and sorts the lines afterwards; countLineValue gives back the
 * value of a chosen line for applyCountFilter. The filter uses the same key as the counting, so
 * both must keep reading values in the same way.
 */
#include "students/counts.h"

#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"
#include "students/register.h"

#include <algorithm>
#include <map>

using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace students {

namespace {

// Column positions of the counts table. The order must match the setColumns call in buildCounts,
// since cells are written and read by these numbers.
enum Col { Sira, RaporAdi, Toplam, Erkek, Bayan, Bos, TusBas, Deger };

// The birth year is no column of the list; it is derived from dogtar, so that is the column to
// read.
QString sourceColumn(const QString& suzAlan)
{
    return suzAlan.compare(kBirthYear, Qt::CaseInsensitive) == 0 ? QStringLiteral("dogtar") : suzAlan;
}

ColumnDef valueColumn(CountKind kind)
{
    switch (kind) {
    case CountKind::Date: return ColumnDef::date(QStringLiteral("raporadi"));
    case CountKind::Year: return ColumnDef::numeric(QStringLiteral("raporadi"), 4);
    case CountKind::Number: return ColumnDef::numeric(QStringLiteral("raporadi"), 8);
    case CountKind::Text: break;
    }
    return ColumnDef::text(QStringLiteral("raporadi"), kCountTextWidth);
}

// Ordering and equality of counted values of one kind.
int compareValues(const QVariant& a, const QVariant& b, CountKind kind)
{
    switch (kind) {
    case CountKind::Text: return platform::trCompare(a.toString(), b.toString());
    case CountKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        // A missing date sorts before a real one: invalid against valid gives 0 - 1 = -1, and two
        // invalid dates are equal.
        if (!x.isValid() || !y.isValid()) return int(x.isValid()) - int(y.isValid());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case CountKind::Number: case CountKind::Year: {
        const Decimal x = Decimal::fromVariant(a), y = Decimal::fromVariant(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
    return 0;
}

// Exact key of a value for grouping (the order is settled afterwards).
QString groupKey(const QVariant& v, CountKind kind)
{
    switch (kind) {
    case CountKind::Text: return v.toString();
    // Invalid dates share the empty key, so students without a date form one line.
    case CountKind::Date: return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
    case CountKind::Number: case CountKind::Year: return Decimal::fromVariant(v).toString();
    }
    return {};
}

}  // namespace

// The order of the tests matters. The birth year is recognised before a column is looked up, and
// the two date fields go by name whatever type their column has. A field the list lacks counts as
// text.
CountKind countKind(const ResultSet& list, const QString& suzAlan)
{
    if (suzAlan.compare(kBirthYear, Qt::CaseInsensitive) == 0) return CountKind::Year;
    if (suzAlan.compare(u"dogtar", Qt::CaseInsensitive) == 0 || suzAlan.compare(u"kayittar", Qt::CaseInsensitive) == 0)
        return CountKind::Date;
    const int col = list.columnIndex(suzAlan);
    if (col >= 0 && list.column(col).isNumeric()) return CountKind::Number;
    return CountKind::Text;
}

// A missing cell still yields a value of its kind: empty text, 0, an invalid date or year 0. NULL
// numbers are therefore counted together with real zeros. Text is trimmed, so "9A" and "9A " fall
// into one group.
QVariant countedValue(const ResultSet& list, int row, const QString& suzAlan, CountKind kind)
{
    const int col = list.columnIndex(sourceColumn(suzAlan));
    const bool missing = col < 0 || list.isNull(row, col);
    switch (kind) {
    case CountKind::Text: return missing ? QString() : list.text(row, col).trimmed();
    case CountKind::Number: return QVariant::fromValue(missing ? Decimal() : list.number(row, col));
    case CountKind::Date: return missing ? QDate() : platform::parseDateText(list.text(row, col));
    case CountKind::Year: {
        const QDate d = missing ? QDate() : platform::parseDateText(list.text(row, col));
        return QVariant::fromValue(Decimal::fromInt(d.isValid() ? d.year() : 0));
    }
    }
    return {};
}

// Walks the stored rows and not the view, so rows outside the current view are copied too. Removed
// rows are skipped, which means row numbers in the copy can differ from those in the list. The two
// must be separate tables, as copy gets new columns first.
void copyWholeList(const ResultSet& list, ResultSet& copy)
{
    copy.setColumns(list.columns());
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.isRemoved(r)) continue;
        const int to = copy.appendRow();
        for (int c = 0; c < list.columnCount(); ++c) copy.setValue(to, c, list.value(r, c));
    }
    if (!copy.goFirst()) copy.setCurrent(-1);
}

// Groups in a map and then sorts by value, because key order is not value order: as keys "10"
// comes before "9". Each row raises toplam and exactly one of erkek, bayan and bos, so toplam is
// their sum; one ERKEK, one KIZ and one blank under the same value give 3, 1, 1 and 1.
void buildCounts(const ResultSet& rows, const QString& suzAlan, ResultSet& out, const std::function<void(int)>& progress)
{
    const CountKind kind = countKind(rows, suzAlan);
    out.setColumns({ColumnDef::numeric(QStringLiteral("sira"), 5), valueColumn(kind),
                    ColumnDef::numeric(QStringLiteral("toplam"), 5), ColumnDef::numeric(QStringLiteral("erkek"), 5),
                    ColumnDef::numeric(QStringLiteral("bayan"), 5), ColumnDef::numeric(QStringLiteral("bos"), 5),
                    ColumnDef::text(QStringLiteral("tusbas"), 1), ColumnDef::memo(QStringLiteral("deger"))});
    struct Line {
        QVariant value;
        int toplam = 0, erkek = 0, bayan = 0, bos = 0;
    };
    std::map<QString, Line> lines;
    const int cinsCol = rows.columnIndex(u"cins");
    int done = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isRemoved(r)) continue;
        if (progress) progress(++done);
        const QVariant v = countedValue(rows, r, suzAlan, kind);
        // A new key creates a line of zeros, and toplam 0 marks it as new, so the value is stored
        // from the first row of the group.
        Line& line = lines[groupKey(v, kind)];
        if (line.toplam == 0) line.value = v;
        ++line.toplam;
        const QString cins = cinsCol >= 0 && !rows.isNull(r, cinsCol) ? rows.text(r, cinsCol).trimmed() : QString();
        // Compared exactly after the trim: another spelling or letter case counts in bos.
        if (cins == u"ERKEK") ++line.erkek;
        else if (cins == u"KIZ") ++line.bayan;
        else ++line.bos;
    }
    // The pointers stay good because the map is not changed after this point.
    std::vector<const Line*> sorted;
    for (const auto& [key, line] : lines) sorted.push_back(&line);
    std::stable_sort(sorted.begin(), sorted.end(), [kind](const Line* a, const Line* b) {
        return compareValues(a->value, b->value, kind) < 0;
    });
    int sira = 0;
    for (const Line* line : sorted) {
        const int r = out.appendRow();
        out.setValue(r, Sira, ++sira);
        // Long text is cut here to the column width, while deger below keeps it whole. Values that
        // share a long beginning can thus still be told apart when a line is chosen.
        out.setValue(r, RaporAdi, kind == CountKind::Text ? QVariant(line->value.toString().left(kCountTextWidth)) : line->value);
        out.setValue(r, Toplam, line->toplam);
        out.setValue(r, Erkek, line->erkek);
        out.setValue(r, Bayan, line->bayan);
        out.setValue(r, Bos, line->bos);
        out.setValue(r, TusBas, QString());
        out.setValue(r, Deger, countValueText(line->value, kind));
    }
    if (!out.goFirst()) out.setCurrent(-1);
}

// Text comes from deger, where it is uncut; the other kinds come from raporadi, which keeps them
// typed. A row outside the table, or a table without the deger column, gives an invalid QVariant.
QVariant countLineValue(const ResultSet& counts, int row, CountKind kind)
{
    if (row < 0 || row >= counts.rowCount() || counts.columnCount() <= Deger) return {};
    return kind == CountKind::Text ? QVariant(counts.text(row, Deger)) : counts.value(row, RaporAdi);
}

QString countValueText(const QVariant& value, CountKind kind)
{
    switch (kind) {
    case CountKind::Text: return value.toString();
    case CountKind::Date: return value.toDate().isValid() ? platform::dateText(value.toDate()) : QString();
    // Drops the fraction, so 3.5 reads as 3; grouping goes by the full number.
    case CountKind::Number: case CountKind::Year: return QString::number(Decimal::fromVariant(value).wholePart());
    }
    return {};
}

void applyCountFilter(ResultSet& list, const QString& suzAlan, const QString& suzBaslik, const QVariant& value)
{
    const CountKind kind = countKind(list, suzAlan);
    const QString key = groupKey(value, kind);
    auto& G = core::g();
    G.suz_alan = suzAlan;
    G.suz_baslik = suzBaslik;
    G.suz_deger = countValueText(value, kind);
    G.kosul1 = suzAlan + QStringLiteral(" = ") + G.suz_deger;
    // The rows are matched by key and not by the display text in suz_deger. Field, kind and key
    // are captured by value, so the condition does not depend on this call's variables.
    setValueFilter(list, suzBaslik, G.suz_deger, [suzAlan, kind, key](const ResultSet& rs, int row) {
        return groupKey(countedValue(rs, row, suzAlan, kind), kind) == key;
    });
    // The narrowed list starts on its first row, even when the row current before is still in it.
    list.goFirst();
}

}  // namespace students
