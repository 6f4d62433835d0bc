#include "platform/table/decimal.h"

#include <gtest/gtest.h>
#include <limits>

using platform::Decimal;

TEST(Decimal, ParsesAndPrints)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"12", "12"}, {"-12.5", "-12.5"}, {"12,50", "12.5"}, {" 1250.75 ", "1250.75"},
        {"0.29", "0.29"}, {"0.00005", "0.0001"}, {"-0.00005", "-0.0001"},
        {"922337203685477.5807", "922337203685477.5807"},  // the largest value
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(d) << c.in;
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.out)) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "--1", "1e5", "922337203685477.9999", "-922337203685477.58075"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad))) << bad;
}

TEST(Decimal, RoundsHalfAwayFromZeroAndStaysExact)
{
    EXPECT_EQ(Decimal::parse(u"2.345")->rounded(2).toString(2), QStringLiteral("2.35"));
    EXPECT_EQ(Decimal::parse(u"-2.345")->rounded(2).toString(2), QStringLiteral("-2.35"));
    EXPECT_EQ((*Decimal::parse(u"0.1") + *Decimal::parse(u"0.2")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((*Decimal::parse(u"1000") / Decimal::fromInt(3)).toString(2), QStringLiteral("333.33"));
    EXPECT_EQ((*Decimal::parse(u"19.99") * Decimal::fromInt(3)).toString(), QStringLiteral("59.97"));
    EXPECT_EQ((Decimal::fromInt(5) / Decimal()).toString(), QStringLiteral("0"));
}

TEST(Decimal, FitsColumnPrecision)
{
    EXPECT_TRUE(Decimal::parse(u"99999999.99")->fits(10, 2));
    EXPECT_FALSE(Decimal::parse(u"100000000")->fits(10, 2));
    EXPECT_FALSE(Decimal::parse(u"99999999.999")->fits(10, 2));  // rounds up past the limit
    EXPECT_TRUE(Decimal::fromInt(-999).fits(3, 0));
}

// Numbers from drivers, spreadsheets and files that the ten-thousandths cannot hold are refused
// (zero) as parse() refuses their texts; the largest whole number that fits still comes in.
TEST(Decimal, NumbersBeyondTheRangeComeInAsZero)
{
    const struct {
        QVariant in;
        std::int64_t raw;
    } cases[] = {
        {QVariant(qlonglong(922337203685477)), 922337203685477 * 10000},
        {QVariant(qlonglong(-922337203685477)), -922337203685477 * 10000},
        {QVariant(qlonglong(922337203685478)), 0},
        {QVariant(qlonglong(100000000000000000)), 0},
        {QVariant(std::numeric_limits<qlonglong>::min()), 0},
        {QVariant(std::numeric_limits<qulonglong>::max()), 0},
        {QVariant(qulonglong(42)), 420000},
        {QVariant(1e300), 0},
        {QVariant(-9.3e14), 0},
        {QVariant(9.2e14), 9200000000000000000},
        {QVariant(12.34567), 123457},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromVariant(c.in).raw(), c.raw) << c.in.toString().toStdString();
}
