/*
 * Turns attendance text into a kind number by its position in the shared g().devamsiz list, then
 * tallies those numbers over a result set, so reordering that list changes the counts.
 */
#include "core/attendance_kinds.h"

#include "core/globals.h"

#include <vector>

namespace core {

int attendanceCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    const QStringList& kinds = g().devamsiz;
    for (int i = 0; i < kinds.size(); ++i) {
        if (kinds[i].trimmed() != t) continue;
        if (i < 5) return i + 1;
        // The sixth entry is the other half day: it counts with "Yarım Gün".
        return i == 5 ? 4 : 6;
    }
    return 6;
}

std::array<int, 7> attendanceCounts(const platform::ResultSet& rows, int hours)
{
    std::array<int, 7> n{};
    std::vector<int> cols;
    for (int h = 1; h <= hours; ++h) cols.push_back(rows.columnIndex(QStringLiteral("dev%1").arg(h)));
    for (int pos = 0; pos < rows.count(); ++pos) {
        const int r = rows.rowAt(pos);
        for (int c : cols) {
            // An hour whose column is absent from the result gives a negative index and is
            // skipped.
            if (c < 0 || rows.isNull(r, c)) continue;
            ++n[size_t(attendanceCount(rows.text(r, c)))];
        }
    }
    // Blank cells that are not null were tallied here.
    n[0] = 0;
    return n;
}

}  // namespace core
