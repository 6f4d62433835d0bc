/*
 * Checks how lesson start times travel between a grid of 20 slots by 3 day types, twelve packed
 * text columns, the globals and the settings table. Day type 0 takes two columns of ten slots;
 * Saturday and Sunday take five columns of four slots each, at five characters a slot. The first
 * two tests use only packing and unpacking, the third resets the shared globals for each case, and
 * the last saves a packed row through the database fixture and reads it back.
 */
#include "core/globals.h"
#include "core/opf.h"
#include "definitions/derssaat.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using namespace definitions;

namespace {
using Values = QList<QPair<QString, QVariant>>;
QString valueOf(const Values& v, const QString& name)
{
    for (const auto& [n, x] : v)
        if (n == name) return x.toString();
    return QStringLiteral("<missing>");
}
}  // namespace

TEST(StartTimes, PackIntoTheTwelveColumns)
{
    // Indexes count from 0 and slots from 1, so t[13][1] is Saturday slot 14. Saturday slots 13 to
    // 16 share uu24, which puts slot 14 at offset 5, behind one blank slot.
    StartTimes t{};
    t[0][0] = QStringLiteral("08:30");
    t[9][0] = QStringLiteral("9:5");        // shorter: filled with blanks
    t[10][0] = QStringLiteral("15:00:00");  // longer: cut to five
    t[13][1] = QStringLiteral("09:00");     // Saturday slot 14
    t[19][2] = QStringLiteral("20:10");     // Sunday slot 20
    const Values v = packStartTimes(t);
    QStringList names;
    for (const auto& p : v) names << p.first;
    EXPECT_EQ(names.join(u','), QStringLiteral("uu1,uu2,uu21,uu22,uu23,uu24,uu25,uu26,uu27,uu28,uu29,uu30"));
    EXPECT_EQ(valueOf(v, "uu1"), QStringLiteral("08:30") + QString(40, u' ') + QStringLiteral("9:5  "));
    EXPECT_EQ(valueOf(v, "uu2"), QStringLiteral("15:00") + QString(45, u' '));
    EXPECT_EQ(valueOf(v, "uu24"), QString(5, u' ') + QStringLiteral("09:00") + QString(10, u' '));
    EXPECT_EQ(valueOf(v, "uu30"), QString(15, u' ') + QStringLiteral("20:10"));
    EXPECT_EQ(valueOf(v, "uu21"), QString(20, u' '));

    const StartTimes back = unpackStartTimes(v);
    EXPECT_EQ(back[0][0], QStringLiteral("08:30"));
    // Unpacking returns the fixed-width text, not what was put in: "9:5" comes back with two
    // blanks behind it and "15:00:00" comes back cut.
    EXPECT_EQ(back[9][0], QStringLiteral("9:5  "));
    EXPECT_EQ(back[10][0], QStringLiteral("15:00"));
    EXPECT_EQ(back[13][1], QStringLiteral("09:00"));
    EXPECT_EQ(back[19][2], QStringLiteral("20:10"));
    EXPECT_EQ(back[5][1], QString(5, u' '));
}

TEST(StartTimes, ShortOrMissingColumnsUnpackAsBlanks)
{
    // A stored column shorter than its width, or none at all, reads as blanks.
    const Values stored{{QStringLiteral("uu1"), QStringLiteral("08:00")},
                        {QStringLiteral("uu2"), QVariant()},
                        {QStringLiteral("uu22"), QStringLiteral("  ")},
                        {QStringLiteral("uu23"), QStringLiteral("10:15")}};
    const StartTimes t = unpackStartTimes(stored);
    EXPECT_EQ(t[0][0], QStringLiteral("08:00"));
    EXPECT_EQ(t[1][0], QString(5, u' '));
    EXPECT_EQ(t[15][0], QString(5, u' '));
    EXPECT_EQ(t[4][1], QString(5, u' '));
    EXPECT_EQ(t[8][1], QStringLiteral("10:15"));  // uu23 starts at slot 9
    EXPECT_EQ(t[19][2], QString(5, u' '));
}

TEST(StartTimes, MaxsaatRisesToTheHighestFilledSlotAndNeverFalls)
{
    struct Case {
        int slot, dayType, before, after;
    } cases[] = {
        {5, 0, 10, 10},   // slots up to 10 leave the start value
        {14, 1, 10, 14},  // Saturday slot 14 only
        {12, 2, 10, 12},
        {20, 0, 10, 20},
        {11, 0, 15, 15},  // a lower slot does not lower it
    };
    for (const Case& c : cases) {
        core::resetGlobals();
        g().maxsaat = c.before;
        StartTimes t{};
        // Five blanks are what unpacking yields for an unused slot, so they must not count as
        // filled.
        for (auto& row : t) row.fill(QString(5, u' '));
        t[size_t(c.slot - 1)][size_t(c.dayType)] = QStringLiteral("09:00");
        applyStartTimes(t);
        EXPECT_EQ(g().maxsaat, c.after) << c.slot << "/" << c.dayType;
        EXPECT_EQ(g()._derssaat[size_t(c.slot - 1)][size_t(c.dayType)], QStringLiteral("09:00"));
    }
    // Emptying the slots keeps maxsaat where it was.
    StartTimes empty{};
    // The globals still hold the last case, where maxsaat is 15. These strings are null instead of
    // blank and must count as unfilled too.
    applyStartTimes(empty);
    EXPECT_EQ(g().maxsaat, 15);
}

class StartTimesDb : public testenv::DbTest {};

TEST_F(StartTimesDb, DefaultRowRoundTripsThroughTheSettingsTable)
{
    opf::demirdenal(QStringLiteral("sil"), kStartTimeKind);
    platform::ResultSet& rs = platform::cursor(QStringLiteral("sil"));
    ASSERT_TRUE(rs.goFirst());
    const StartTimes empty = unpackStartTimes(rs, rs.current());
    for (const auto& row : empty)
        for (const QString& s : row) EXPECT_EQ(s, QString(5, u' '));

    StartTimes t = empty;
    t[0][0] = QStringLiteral("08:30");
    t[13][1] = QStringLiteral("09:00");
    // The save takes its input from the globals: alanlar holds the columns and sql_yer the key of
    // the row. Passing the loaded row's rec_no makes it an update, which the count of 1 below
    // confirms.
    g().alanlar = packStartTimes(t);
    g().sql_yer = qlonglong(rs.number(rs.current(), rs.columnIndex(u"rec_no")).wholePart());
    opf::sql_yaz(g().sql_demir, QStringLiteral("sil"));
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    opf::demirdenal(QStringLiteral("sil"), kStartTimeKind);
    ASSERT_TRUE(platform::cursor(QStringLiteral("sil")).goFirst());
    const platform::ResultSet& again = platform::cursor(QStringLiteral("sil"));
    EXPECT_EQ(again.count(), 1);
    // Ten slots of five characters: a length of 50 shows that the trailing blanks survived
    // storage.
    EXPECT_EQ(again.text(again.current(), again.columnIndex(u"uu1")).size(), 50);
    EXPECT_EQ(unpackStartTimes(again, again.current()), t);
}
