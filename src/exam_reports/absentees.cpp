/*
 * Works on the shared cursor sill, whose column secim holds a tick as 1 or 0. The class names
 * found there go to sil5 for choosing, tickAll and tickClass rewrite the ticks, and buildSil3
 * copies the ticked rows to sil3 for printing. sil3 is a copy, so it has to be built again after
 * the ticks change.
 */
#include "exam_reports/absentees.h"

#include "platform/table/resultset.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

using platform::ResultSet;

namespace exam_reports {

namespace {

ResultSet& sill() { return platform::cursor(QStringLiteral("sill")); }

// A missing column (index -1) or a null cell counts as not ticked.
bool ticked(const ResultSet& rs, int row, int col)
{
    return col >= 0 && !rs.isNull(row, col) && rs.number(row, col).wholePart() == 1;
}

}  // namespace

QStringList buildSil5()
{
    const ResultSet& s = sill();
    const int c = s.columnIndex(u"sinif");
    QStringList names;
    for (int r = 0; r < s.rowCount(); ++r) {
        if (s.isRemoved(r) || c < 0 || s.isNull(r, c)) continue;
        // Trimming comes before the comparison, so "9-A " and "9-A" give one entry; upper and
        // lower case stay distinct.
        const QString n = s.text(r, c).trimmed();
        if (!names.contains(n)) names << n;
    }
    // Turkish collation puts Ç right after C, where a plain comparison of character codes would
    // put it after Z.
    QCollator coll{QLocale(QStringLiteral("tr_TR"))};
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
    ResultSet& sil5 = platform::cursor(QStringLiteral("sil5"));
    sil5.setColumns({platform::ColumnDef::text(QStringLiteral("sinif"), 15)});
    for (const QString& n : names) sil5.setValue(sil5.appendRow(), 0, n);
    sil5.goFirst();
    return names;
}

void tickAll(bool on)
{
    ResultSet& s = sill();
    const int c = s.columnIndex(u"secim");
    if (c < 0) return;
    for (int r = 0; r < s.rowCount(); ++r) s.setValue(r, c, on ? 1 : 0);
}

void tickClass(const QString& sinif)
{
    ResultSet& s = sill();
    const int c = s.columnIndex(u"secim"), k = s.columnIndex(u"sinif");
    if (c < 0) return;
    const QString want = sinif.trimmed();
    // Each row is written, so earlier ticks are lost. A null class matches nothing, not even an
    // empty sinif, and without a sinif column every row ends up unticked.
    for (int r = 0; r < s.rowCount(); ++r)
        s.setValue(r, c, k >= 0 && !s.isNull(r, k) && s.text(r, k).trimmed() == want ? 1 : 0);
}

void buildSil3()
{
    const ResultSet& s = sill();
    ResultSet& sil3 = platform::cursor(QStringLiteral("sil3"));
    sil3.setColumns(s.columns());
    const int c = s.columnIndex(u"secim");
    // Goes by position through rowAt rather than by row number, so the copies follow the order
    // that sill currently presents.
    for (int pos = 0; pos < s.count(); ++pos) {
        const int row = s.rowAt(pos);
        if (!ticked(s, row, c)) continue;
        const int r = sil3.appendRow();
        for (int col = 0; col < s.columnCount(); ++col)
            if (!s.isNull(row, col)) sil3.setValue(r, col, s.value(row, col));
    }
    sil3.goFirst();
}

int tickedCount()
{
    const ResultSet& s = sill();
    const int c = s.columnIndex(u"secim");
    int n = 0;
    for (int r = 0; r < s.rowCount(); ++r)
        if (!s.isRemoved(r) && ticked(s, r, c)) ++n;
    return n;
}

}  // namespace exam_reports
