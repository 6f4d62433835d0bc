#pragma once
// Attendance cells counted by kind, as the register's attendance report and the attendance
// subsystem's reports count them.

#include "platform/table/resultset.h"

#include <QString>
#include <array>

namespace core {

// The count (1..6) an attendance cell goes to: the first entry of g().devamsiz equal to the
// trimmed cell gives its number for entries 1 to 5, the sixth (the other "Yarım Gün") counts 4,
// "Diğer" and any other text count 6; an empty cell counts nowhere (0).
int attendanceCount(const QString& cell);
// The six counts over hours 1 to `hours` (dev1..) of every row in view (index 1..6; 0 unused).
std::array<int, 7> attendanceCounts(const platform::ResultSet& rows, int hours = 12);

}  // namespace core
