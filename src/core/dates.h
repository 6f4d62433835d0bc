#pragma once
// Computations of the shared date dialog: which mode it opens in, the day steps and the
// quick range "Bu Hafta". An invalid QDate is the empty date (no bound).

#include <QDate>
#include <QVariant>

namespace core {

// An end date later than this many days after today asks for a single date.
inline constexpr int kSingleDateDays = 5000;

// A date global (QDate, QDateTime or unset) as a plain date; invalid when empty.
QDate plainDate(const QVariant& v);

// The dialog asks for one date when the end passed in lies strictly after today + 5000 days.
bool isSingleDate(const QVariant& sontar, const QDate& today);

// One calendar day on or back; an empty date stays empty.
QDate stepDay(const QDate& d, int days);

struct DateRange {
    QDate start, end;
};
// "Bu Hafta": Monday to Saturday belong to the week that began on Monday; a Sunday starts
// the next day's week. The end is the start + 7 days (the following Monday).
DateRange thisWeek(const QDate& today);
// The calendar week holding `today`, Monday to Sunday (both days included): the week a
// report of past lessons means by "Bu Hafta", so a Sunday takes the week that ends that day.
DateRange weekHolding(const QDate& today);

}  // namespace core
