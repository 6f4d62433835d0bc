/*
 * Checks the fee-row helpers without a form or a stored row. The first tests build a small result
 * set by hand, clean it in place and total it per group, then read group numbers and refresh
 * requests. The codec tests turn one calculation into three fixed-width texts and back, read the
 * differently aligned transfer texts through the same decoder, and try values on both sides of
 * each width limit.
 */
#include "accounting/fee_rows.h"

#include <gtest/gtest.h>

using namespace accounting;
using platform::ColumnDef;
using platform::ResultSet;

namespace {

Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }

// The column order is fixed: add() writes by index 0 to 5.
ResultSet rows()
{
    return ResultSet({ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::text(QStringLiteral("islem"), 5),
                      ColumnDef::text(QStringLiteral("ucret_id"), 10), ColumnDef::numeric(QStringLiteral("miktar"), 10, 2),
                      ColumnDef::numeric(QStringLiteral("tahsil"), 10, 2), ColumnDef::numeric(QStringLiteral("silindi"), 1)});
}

// An amount or removal mark passed as {} is an invalid QVariant and stands for an absent value.
void add(ResultSet& rs, const char* islem, const char* uid, const QVariant& miktar, const QVariant& tahsil,
         const QVariant& silindi = {})
{
    const int r = rs.appendRow();
    rs.setValue(r, 0, r + 1);
    rs.setValue(r, 1, QString::fromUtf8(islem));
    rs.setValue(r, 2, QString::fromUtf8(uid));
    rs.setValue(r, 3, miktar);
    rs.setValue(r, 4, tahsil);
    rs.setValue(r, 5, silindi);
}

}  // namespace

TEST(FeeRows, CleaningAndGroupTotals)
{
    ResultSet rs = rows();
    add(rs, "BILGI", "1", {}, {});
    add(rs, "PESIN", "1", 1000, {});
    add(rs, "TAXIT", "1  ", 500, {}, 0);
    add(rs, "TAXIT", "1", 700, {}, 1);       // removed
    add(rs, "TAXIT", "1", 0, {}, {});         // amount 0 stays in force
    add(rs, "PESIN", "1", 0, {});             // a down payment of 0 is none
    add(rs, "ODEME", "1", {}, 1200);
    add(rs, "ODEME", "1", {}, 0);             // cancelled
    add(rs, "ODEME", "3", {}, 50);
    add(rs, "XXXXX", "1", 99, 99);            // unknown kind
    add(rs, "TAXIT", "0", 99, {});            // no such group
    cleanRows(rs);
    EXPECT_EQ(rs.count(), 7);
    const auto t = groupTotals(rs);
    // Group 1 owes the down payment of 1000 plus the instalment of 500; the removed 700 does not
    // count. With 1200 paid, 300 is left.
    EXPECT_EQ(t[1].toplam, Decimal::fromInt(1500));
    EXPECT_EQ(t[1].odenen, Decimal::fromInt(1200));
    EXPECT_EQ(t[1].kalan(), Decimal::fromInt(300));
    EXPECT_EQ(t[3].kalan(), Decimal::fromInt(-50));  // more paid than owed
    // The totals are indexed by group number, and a group without rows reads zero.
    EXPECT_TRUE(t[2].toplam.isZero());
}

TEST(FeeRows, GroupNumbersAndRefreshRequest)
{
    EXPECT_EQ(groupNumber(QStringLiteral("1")), 1);
    EXPECT_EQ(groupNumber(QStringLiteral("1    ")), 1);
    // 0 means no group: two digits are refused, not cut down to "1".
    EXPECT_EQ(groupNumber(QStringLiteral("10")), 0);
    EXPECT_EQ(groupNumber(QVariant()), 0);
    EXPECT_TRUE(parseRefresh(QStringLiteral(".T.")).all);
    EXPECT_FALSE(parseRefresh(QStringLiteral(".F.")).any());
    EXPECT_FALSE(parseRefresh(QStringLiteral("1=1 or ucret_id='3'")).any());  // never a condition
    const RefreshRequest r = parseRefresh(refreshRequestFor(QStringLiteral("3")));
    EXPECT_TRUE(r.covers(3));
    EXPECT_FALSE(r.covers(2));
    EXPECT_FALSE(r.all);
}

TEST(FeeRows, CodecReadsPlanAndTransferLayoutsAlike)
{
    // The figures agree with each other: 100 + 90 = 190, 1000 - 190 = 810, and the nine parts add
    // up to 1000.
    FeeCalc c;
    c.net = dec("810.00");
    c.discountTotal = dec("190");
    c.listPrice = dec("1000");
    c.incentive = Decimal();
    c.discount[0] = dec("100");
    c.rate[0] = 10;
    c.discount[1] = dec("90");
    c.rate[1] = 10;
    c.parts = {600, 100, 100, 50, 50, 25, 25, 25, 25};
    const auto e = encodeFeeCalc(c);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->aciklama.size(), 100);
    EXPECT_EQ(e->aciklama.left(10), QStringLiteral("810.00    "));
    // Four ten-character fields come first, so offset 40 holds the first discount, seven wide, and
    // its rate, three wide.
    EXPECT_EQ(e->aciklama.mid(40, 10), QStringLiteral("  100.0 10"));
    // Parts take five characters each, six in rez4 and three in rez5; the first of each text is
    // left-aligned.
    EXPECT_EQ(e->rez4, QStringLiteral("600    100  100   50   50   25"));
    EXPECT_EQ(e->rez5, QStringLiteral("25      25   25"));
    EXPECT_EQ(decodeFeeCalc(e->aciklama, e->rez4, e->rez5), c);

    // The transfer: left-aligned, whole fields, two-decimal discounts, five parts, no rez5.
    const QString transfer = QStringLiteral("810       190       1000      0         100.00 10 90.00  10 ");
    const FeeCalc t = decodeFeeCalc(transfer, QStringLiteral("600  100  100  50   50   "), QVariant());
    EXPECT_EQ(t.net, c.net);
    EXPECT_EQ(t.discount[1], c.discount[1]);
    EXPECT_EQ(t.rate[1], 10);
    EXPECT_EQ(t.parts[4], 50);
    EXPECT_EQ(t.parts[6], 0);

    // NULL, garbage and short texts read 0; rez4 shorter than 30 pushes nothing into rez5's parts.
    const FeeCalc z = decodeFeeCalc(QVariant(), QStringLiteral("12"), QStringLiteral("   7x"));
    EXPECT_TRUE(z.net.isZero());
    EXPECT_EQ(z.parts[0], 12);
    // parts[6] is the first slot of rez5; reading stops at the "x".
    EXPECT_EQ(z.parts[6], 7);
    // Slots count from 1. A text that starts with a letter, or a slot past the end, reads zero.
    EXPECT_TRUE(readSlot(u"abc12", 1, 5).isZero());
    EXPECT_TRUE(readSlot(u"12", 40, 5).isZero());
    EXPECT_EQ(readSlot(u"  -3.5x", 1, 7), dec("-3.5"));
}

TEST(FeeRows, CodecLimits)
{
    struct Case {
        const char* what;
        std::function<void(FeeCalc&)> set;
        bool fits;
    } cases[] = {
        {"largest fields", [](FeeCalc& c) { c.net = c.listPrice = dec("9999999.99"); }, true},
        {"field too wide", [](FeeCalc& c) { c.net = dec("10000000.00"); }, false},
        {"largest discount", [](FeeCalc& c) { c.discount[5] = dec("99999.9"); }, true},
        {"discount too wide", [](FeeCalc& c) { c.discount[5] = dec("100000"); }, false},
        {"rate 100", [](FeeCalc& c) { c.rate[2] = 100; }, true},
        {"rate 101", [](FeeCalc& c) { c.rate[2] = 101; }, false},
        {"largest part", [](FeeCalc& c) { c.parts[8] = 99999; }, true},
        {"part too wide", [](FeeCalc& c) { c.parts[0] = 100000; }, false},
    };
    // Each case changes one field of an empty calculation. 9999999.99 fills ten characters and
    // 10000000.00 needs eleven; a value too wide yields no result instead of a cut one.
    for (const Case& k : cases) {
        FeeCalc c;
        k.set(c);
        const auto e = encodeFeeCalc(c);
        EXPECT_EQ(bool(e), k.fits) << k.what;
        if (e) {
            EXPECT_EQ(decodeFeeCalc(e->aciklama, e->rez4, e->rez5), c) << k.what;
        }
    }
}
