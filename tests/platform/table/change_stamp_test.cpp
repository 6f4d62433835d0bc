// A result set's change stamp: what is worked out from a set is kept while its stamp stays, so
// the stamp must move at every change a reader of the set could see, and never come back.

#include "platform/table/resultset.h"

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <utility>

using platform::ColumnDef;
using platform::ResultSet;

namespace {

// Row 0 holds AHMET and 1, row 1 holds AYŞE and 2. The changes below write to rows 0 and 1 by
// number, so both rows have to be there.
ResultSet names()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::numeric(QStringLiteral("no"), 5)});
    for (const char* n : {"AHMET", "AYŞE"}) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromUtf8(n));
        rs.setValue(r, 1, r + 1);
    }
    return rs;
}

TEST(ChangeStamp, EveryChangeGivesANewStampReadsKeepIt)
{
    ResultSet rs = names();
    std::set<std::uint64_t> seen{rs.changeStamp()};
    // The steps run from top to bottom on one set and lean on each other: recallRow(0) takes back
    // the removal just before it, and defining "ad" again counts as a change because setOrder has
    // already put "ad" in force.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"setValue", [&] { rs.setValue(0, 0, QStringLiteral("ALİ")); }},
        {"setValue, same value", [&] { rs.setValue(0, 0, QStringLiteral("ALİ")); }},
        {"setTexts", [&] { rs.setTexts(0, std::vector<int>{1}, std::vector<QString>{QStringLiteral("VELİ")}); }},
        {"setNumbers", [&] { rs.setNumbers(1, std::vector<int>{0, 1}, std::int64_t(0)); }},
        {"setNull", [&] { rs.setNull(1, 0); }},
        {"setNulls", [&] { rs.setNulls(1, std::vector<int>{0}); }},
        {"appendRow", [&] { rs.appendRow(); }},
        {"appendRows", [&] { rs.appendRows(2); }},
        {"removeRow", [&] { rs.removeRow(0); }},
        {"recallRow", [&] { rs.recallRow(0); }},
        {"setOrder", [&] {
             rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adisoyadi")});
             // Defining an order that is not in force leaves the stamp alone, as the end of this
             // test checks, so the new stamp has to come from this call.
             rs.setOrder(QStringLiteral("ad"));
         }},
        {"the order in force defined again", [&] { rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("no")}, true); }},
        {"setFilter", [&] { rs.setFilter([](const ResultSet&, int row) { return row > 0; }); }},
        {"clearFilter", [&] { rs.clearFilter(); }},
        {"clear", [&] { rs.clear(); }},
        {"setColumns", [&] { rs.setColumns({ColumnDef::text(QStringLiteral("adisoyadi"), 30)}); }},
        {"assigned", [&] { rs = names(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // The insert fails on a stamp met at any earlier step, not just the last one, so a stamp
        // that comes back is caught as well as one that stands still.
        EXPECT_TRUE(seen.insert(rs.changeStamp()).second) << what;
    }
    const std::uint64_t now = rs.changeStamp();
    (void)rs.text(0, 0);
    (void)rs.view();
    (void)rs.folded(0, 0);
    // The last change assigned a fresh names(), so row 1 exists again here.
    rs.setCurrent(1);
    rs.defineOrder(QStringLiteral("other"), {QStringLiteral("adisoyadi")});
    EXPECT_EQ(rs.changeStamp(), now) << "reading, moving the current row, an order not in force change nothing";
}

TEST(ChangeStamp, ACopyIsAnotherSetAMovedStateGoesWithItsCells)
{
    ResultSet a = names();
    const std::uint64_t stamp = a.changeStamp();
    ResultSet copy = a;
    EXPECT_NE(copy.changeStamp(), stamp);
    EXPECT_EQ(a.changeStamp(), stamp);
    ResultSet moved = std::move(a);
    EXPECT_EQ(moved.changeStamp(), stamp);
    // The emptied set is read on purpose: had it kept its stamp, results worked out for the moved
    // cells would still pass as valid for it.
    EXPECT_NE(a.changeStamp(), stamp) << "the set left behind is not the state it gave away";
    ResultSet b;
    b = std::move(moved);
    EXPECT_EQ(b.changeStamp(), stamp);
    EXPECT_NE(moved.changeStamp(), stamp);
}

}  // namespace
