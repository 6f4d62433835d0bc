#pragma once
// The student-accounts repair: every account row keeps its present student id in rez3, then
// rows pointing at the student row of their own season are marked 2 (with the student's name
// in rez1 and rez2), and rows pointing at another season's row are relinked to the
// same-named student of their own institution and season and marked 3.

#include <QString>
#include <QStringList>

namespace service {

inline constexpr const char* kCurMuh = "cur_muh";
inline constexpr const char* kRepairStudents = "cur_ogrenci";

struct RepairCounts {
    int total = 0;
    int kept = 0;       // first pass: ids kept before; second pass: rows visited
    int written = 0;
    int failed = 0;
    int marked = 0;
    int markFailed = 0;
    int relinked = 0;
    int relinkFailed = 0;
    // Set when a pass stored nothing because the database ended its batch part-way.
    QString error;
};

// Reads every account row into cur_muh; false when the read fails.
bool loadRepairAccounts(RepairCounts& counts);
// Resets the counters but the total, reads every student row and keeps the previous ids.
// False when the student rows cannot be read (nothing is written), or when the ids could not
// be stored (counts.error says so; the second pass must not run without them).
bool repairFirstPass(RepairCounts& counts);
// Marks and relinks; `notices` receives "hata2" for each student row whose rehber_id could
// not be written. All or nothing: when the batch breaks the pass stops and stores nothing
// (counts.error says so, the failed counters hold the rows tried).
void repairSecondPass(RepairCounts& counts, QStringList* notices = nullptr);

}  // namespace service
