/*
 * Checks the date rules with fixed days passed in as today, so no result depends on the clock. The
 * tests cover the week range, the test for a single date and the stepping of days, with empty
 * values among the inputs.
 */
#include "core/dates.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(DateDialog, ThisWeekStartsOnMondayAndEndsOnTheNextMonday)
{
    struct Case {
        QDate today, start, end;
    };
    // Saturday the 18th still gives the 13th to the 20th, while Sunday the 19th gives the 20th to
    // the 27th, a range that starts after today.
    for (const Case& c : {
             Case{QDate(2023, 3, 15), QDate(2023, 3, 13), QDate(2023, 3, 20)},  // Wednesday
             Case{QDate(2023, 3, 19), QDate(2023, 3, 20), QDate(2023, 3, 27)},  // Sunday: next week
             Case{QDate(2023, 3, 13), QDate(2023, 3, 13), QDate(2023, 3, 20)},  // Monday
             Case{QDate(2023, 3, 18), QDate(2023, 3, 13), QDate(2023, 3, 20)},  // Saturday
             Case{QDate(2023, 1, 1), QDate(2023, 1, 2), QDate(2023, 1, 9)},     // Sunday at the year's start
         }) {
        const core::DateRange r = core::thisWeek(c.today);
        EXPECT_EQ(r.start, c.start) << c.today.toString().toStdString();
        EXPECT_EQ(r.end, c.end) << c.today.toString().toStdString();
    }
}

TEST(DateDialog, SingleDateOnlyStrictlyAfterTodayPlus5000)
{
    const QDate today(2023, 3, 15);
    // The limit itself is excluded: 5000 days ahead is false, 5001 is true. An invalid date and an
    // empty variant are false too.
    EXPECT_FALSE(core::isSingleDate(today.addDays(5000), today));
    EXPECT_TRUE(core::isSingleDate(today.addDays(5001), today));
    EXPECT_TRUE(core::isSingleDate(QDateTime(today.addDays(6001), QTime(10, 0)), today));
    EXPECT_FALSE(core::isSingleDate(today.addDays(1000), today));
    EXPECT_FALSE(core::isSingleDate(QDate(), today));
    EXPECT_FALSE(core::isSingleDate(QVariant(), today));
}

TEST(DateDialog, DayStepsCrossMonthsAndKeepAnEmptyDateEmpty)
{
    EXPECT_EQ(core::stepDay(QDate(2023, 2, 28), 1), QDate(2023, 3, 1));
    // 2024 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(core::stepDay(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
    EXPECT_FALSE(core::stepDay(QDate(), 1).isValid());
    // The time is dropped without rounding: a minute before midnight stays on the 6th.
    EXPECT_EQ(core::plainDate(QDateTime(QDate(2023, 5, 6), QTime(23, 59))), QDate(2023, 5, 6));
}

}  // namespace
