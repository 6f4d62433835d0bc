/*
 * Date helpers that pass an invalid QDate along instead of failing, and work out week ranges from
 * a given day.
 */
#include "core/dates.h"

#include <QDateTime>

namespace core {

QDate plainDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    return {};
}

bool isSingleDate(const QVariant& sontar, const QDate& today)
{
    const QDate end = plainDate(sontar);
    // Strictly later: a date exactly kSingleDateDays ahead does not count.
    return end.isValid() && end > today.addDays(kSingleDateDays);
}

QDate stepDay(const QDate& d, int days) { return d.isValid() ? d.addDays(days) : QDate(); }

DateRange thisWeek(const QDate& today)
{
    const int dow = today.dayOfWeek();  // Monday 1 .. Sunday 7
    // Sunday moves on to the next day's week; Wednesday (3) goes back two days to Monday.
    const QDate start = dow == 7 ? today.addDays(1) : today.addDays(1 - dow);
    return {start, start.addDays(7)};
}

DateRange weekHolding(const QDate& today)
{
    // Here Sunday stays in its own week, going back six days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return {monday, monday.addDays(6)};
}

}  // namespace core
