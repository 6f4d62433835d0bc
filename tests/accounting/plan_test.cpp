/*
 * Checks the fee plan arithmetic: list price parts pass through a cascade of discounts and an
 * incentive to a net fee, which is then shared out over a down payment and monthly instalments.
 * The tests change a Plan through the setters and compare its fields, the table total, the save
 * message and the database writes derived from it. Because a direct field assignment recalculates
 * nothing, the setter that follows it brings the dependent amounts up to date. Hand-computed
 * examples come first, and generated plans then test the same rules against separate integer
 * arithmetic.
 */
#include "accounting/plan.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace accounting;

namespace {

// Dereferences the parse result without testing it, so the literal must be a valid number.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }

// Writes the net fee straight into calc, bypassing parts and discounts. This holds until a test
// calls a setter that works the fee out again, as setPart does. The instalments start from 31
// January, so the first falls due on 28 February.
Plan planOf(const char* net, int instalments, Rounding r = Rounding::None)
{
    Plan p;
    p.calc.net = dec(net);
    p.rounding = r;
    for (int i = 0; i < instalments; ++i) addInstalment(p, QDate(2023, 1, 31));
    return p;
}

QStringList amounts(const Plan& p)
{
    // Reads the first p.taksit rows and not all of p.rows, because removed instalments stay in the
    // list.
    QStringList out;
    for (int i = 0; i < p.taksit; ++i) out << p.rows[i].miktar.toString(2);
    return out;
}

}  // namespace

TEST(Plan, RoundingRule)
{
    // The step up comes before the midpoint: with Five, 122 goes down to 120 but 122.4 already
    // goes up to 125, and with Fifty, 118 gives 100 while 119 gives 150. The remainder is counted
    // from the multiple below, so -12 is -15 plus 3 and goes up to -10.
    struct {
        const char* x;
        Rounding r;
        const char* want;
    } cases[] = {
        {"122", Rounding::Five, "120"},  {"122.4", Rounding::Five, "125"}, {"124", Rounding::Ten, "120"},
        {"124.5", Rounding::Ten, "130"}, {"118", Rounding::Fifty, "100"},  {"119", Rounding::Fifty, "150"},
        {"333.3333", Rounding::None, "333.3333"},
        {"-12", Rounding::Five, "-10"},   // r = 3 for a negative x too
        {"-14", Rounding::Five, "-15"},   // r = 1
    };
    for (const auto& c : cases) EXPECT_EQ(roundInstalment(dec(c.x), c.r), dec(c.want)) << c.x;
}

TEST(Plan, ShareOutExamples)
{
    // The last instalment takes what rounding leaves. With Five, 333.33 becomes 335 twice and the
    // last gets 1000 - 670 = 330. In the final case 25 rounds up to 50 three times, so the last is
    // 100 - 150 = -50, and saveCheck still accepts the plan.
    struct {
        const char* net;
        int n;
        Rounding r;
        QStringList want;
    } cases[] = {
        {"1000", 3, Rounding::None, {"333.33", "333.33", "333.34"}},
        {"1000", 3, Rounding::Five, {"335.00", "335.00", "330.00"}},
        {"1000", 3, Rounding::Ten, {"330.00", "330.00", "340.00"}},
        {"1000", 3, Rounding::Fifty, {"350.00", "350.00", "300.00"}},
        {"100", 4, Rounding::Fifty, {"50.00", "50.00", "50.00", "-50.00"}},
    };
    for (const auto& c : cases) {
        Plan p = planOf(c.net, c.n, c.r);
        EXPECT_EQ(amounts(p), c.want) << c.net << " " << c.n;
        EXPECT_EQ(p.tablo, dec(c.net));
        EXPECT_TRUE(saveCheck(p, 2023).isEmpty());
    }
}

TEST(Plan, DiscountCascade)
{
    Plan p = planOf("0", 0);
    setPart(p, 0, 1000);
    setDiscountRate(p, 0, 10);
    // The second rate applies to what the first one left: 10% of 900 is 90, not 100.
    setDiscountRate(p, 1, 10);
    EXPECT_EQ(p.calc.discount[0], dec("100"));
    EXPECT_EQ(p.calc.discount[1], dec("90"));
    EXPECT_EQ(p.calc.net, dec("810"));
    // A typed amount replaces the rate, which drops to 0; the net fee is then 1000 - 100 - 50 =
    // 850.
    setDiscountAmount(p, 1, dec("50"));
    EXPECT_EQ(p.calc.rate[1], 0);
    EXPECT_EQ(p.calc.net, dec("850"));
    setDiscountRate(p, 0, 0);  // rate 0 clears the amount
    EXPECT_TRUE(p.calc.discount[0].isZero());
    // A rate that leaves more than two decimals: the net fee is rounded once, after the
    // cascade, and a share-out makes the table equal it to the kuruş.
    setPart(p, 0, 999);
    // 7% of 999 is 69.93, which leaves 929.07; 3% of that is 27.8721. The remaining 901.1979
    // becomes 901.20 in the single rounding at the end.
    setDiscountRate(p, 0, 7);
    setDiscountRate(p, 1, 3);
    EXPECT_EQ(p.calc.discount[0], dec("69.93"));
    EXPECT_EQ(p.calc.discount[1], dec("27.8721"));
    EXPECT_EQ(p.calc.net, dec("901.20"));
    addInstalment(p, QDate(2023, 5, 1));
    addInstalment(p, QDate(2023, 5, 1));
    EXPECT_EQ(p.tablo, p.calc.net);
    EXPECT_TRUE(saveCheck(p, 2023).isEmpty());
}

// The net fee of a cascade of rates is the list price times every (100 - rate) / 100, less
// the incentive, rounded to the kuruş once: compared with that integer product for random
// cascades, among them the one that used to come out a kuruş high.
TEST(Plan, CascadeNetFeeIsExact)
{
    // Six factors of (100 - rate) scale the list price by 10^12, so one kuruş is 10^10 units. The
    // largest list price used here gives about 10^17, which fits a qint64. Division truncates
    // toward zero and the remainder keeps the sign of v, hence the absolute value and the signed
    // step of one. Raw decimals count 1/10000, so a kuruş is 100 of them.
    auto exactNet = [](qint64 list, const int (&rate)[6], qint64 incentiveKurus) {
        qint64 v = list;  // in 10^-12 units once all six factors are in
        for (int r : rate) v *= 100 - r;
        v -= incentiveKurus * 10000000000LL;
        const qint64 q = v / 10000000000LL, rem = v % 10000000000LL;  // to kuruş, half away from zero
        const qint64 k = 2 * (rem < 0 ? -rem : rem) >= 10000000000LL ? q + (v < 0 ? -1 : 1) : q;
        return Decimal::fromRaw(k * 100);
    };
    struct Case {
        qint64 part;
        int rate[6];
        qint64 incentiveKurus;
    };
    // The second case shrinks 99999 to almost nothing and must give 0; the third leaves exactly
    // 0.50.
    QList<Case> cases{{9945, {20, 10, 37, 52, 0, 0}, 0}, {99999, {99, 99, 99, 99, 99, 99}, 0}, {1, {50, 0, 0, 0, 0, 0}, 0}};
    // The fixed seed repeats the same cases on each run, so a failure can be reproduced.
    QRandomGenerator rnd(230);
    for (int i = 0; i < 3000; ++i) {
        // The incentive is drawn independently of the price and can exceed what the discounts
        // leave, which brings negative net fees into the comparison.
        Case c{qint64(rnd.bounded(100000)), {}, qint64(rnd.bounded(2) ? 0 : rnd.bounded(100000))};
        for (int& r : c.rate) r = rnd.bounded(3) ? rnd.bounded(101) : 0;
        cases << c;
    }
    for (const Case& c : cases) {
        Plan p = planOf("0", 0);
        setPart(p, 0, c.part);
        for (int k = 0; k < 6; ++k) setDiscountRate(p, k, c.rate[k]);
        setIncentive(p, Decimal::fromRaw(c.incentiveKurus * 100));
        ASSERT_EQ(p.calc.net, exactNet(c.part, c.rate, c.incentiveKurus))
            << c.part << " " << c.rate[0] << "/" << c.rate[1] << "/" << c.rate[2] << "/" << c.rate[3] << "/" << c.rate[4] << "/"
            << c.rate[5] << " - " << c.incentiveKurus;
    }
    Plan p = planOf("0", 0);
    setPart(p, 0, 9945);
    // The exact remainder is 2165.30496, which gives 2165.30. Subtracting the four-place discounts
    // instead would leave 2165.3050 and round to 2165.31, so the net fee can't be derived from the
    // stored amounts.
    for (int k = 0; k < 4; ++k) setDiscountRate(p, k, QList<int>{20, 10, 37, 52}[k]);
    EXPECT_EQ(p.calc.net, dec("2165.30"));
    EXPECT_EQ(p.calc.discount[3], dec("2345.747"));  // 2345.74704 shown to four places
    EXPECT_EQ(p.calc.discountTotal, dec("7779.695"));
}

TEST(Plan, MonthSteps)
{
    // The day is kept where the next month has it and otherwise cut to that month's last day. A
    // month end isn't carried over: 30 April gives 30 May, not 31 May.
    struct {
        QDate from, want;
    } cases[] = {
        {{2023, 1, 28}, {2023, 2, 28}}, {{2023, 1, 31}, {2023, 2, 28}}, {{2024, 1, 31}, {2024, 2, 29}},
        {{2023, 4, 30}, {2023, 5, 30}}, {{2023, 3, 31}, {2023, 4, 30}}, {{2023, 12, 31}, {2024, 1, 31}},
    };
    for (const auto& c : cases) EXPECT_EQ(oneMonthAfter(c.from), c.want) << c.from.toString().toStdString();
    // A day once moved to a month's end stays there.
    Plan p = planOf("300", 0);
    p.rows.append(Instalment{});
    p.rows[0].vade = QDate(2023, 1, 31);
    p.rows[0].taksit = QStringLiteral("1.Taksit");
    // The plan's taksit is the count of active rows, while a row's taksit is its label. The
    // hand-made row counts once this is set.
    p.taksit = 1;
    // The new due date follows the previous row, not the date passed in: 1 January is ignored in
    // favour of 31 January.
    for (int i = 0; i < 3; ++i) addInstalment(p, QDate(2023, 1, 1));
    EXPECT_EQ(p.rows[1].vade, QDate(2023, 2, 28));
    EXPECT_EQ(p.rows[2].vade, QDate(2023, 3, 28));
    EXPECT_EQ(p.rows[3].vade, QDate(2023, 4, 28));
}

TEST(Plan, AddRemoveAndPaidShares)
{
    Plan p = planOf("0", 1);
    EXPECT_EQ(p.rows[0].taksit, QStringLiteral("1.Taksit"));
    EXPECT_EQ(p.rows[0].borctur, QStringLiteral("Nakit"));
    EXPECT_EQ(p.rows[0].vade, QDate(2023, 2, 28));
    // Adding beyond the limit leaves the plan at kMaxInstalments.
    for (int i = 0; i < 30; ++i) addInstalment(p, QDate(2023, 1, 1));
    EXPECT_EQ(p.taksit, kMaxInstalments);
    p.rows[2].ii = 77;  // stored
    // Two removals more than there are rows: at zero the call must do nothing and not go negative.
    for (int i = 0; i < kMaxInstalments + 2; ++i) removeInstalment(p);
    EXPECT_EQ(p.taksit, 0);
    addInstalment(p, QDate(2023, 1, 1));
    addInstalment(p, QDate(2023, 1, 1));
    addInstalment(p, QDate(2023, 1, 1));
    EXPECT_EQ(p.rows.size(), kMaxInstalments);  // brought back, not appended
    // The returning row keeps its stored record number, so a later save can update that record.
    EXPECT_EQ(p.rows[2].ii, 77);
    EXPECT_EQ(p.rows[2].taksit, QStringLiteral("3.Taksit"));

    // Payments of 1500, down payment 1000, instalments 300 and 300: shares 300 and 200.
    Plan q = planOf("1600", 2);
    // Assigned before setPesin, since that call works out the paid shares. Payments cover the down
    // payment first, which leaves 500 for the instalments.
    q.ode = dec("1500");
    setPesin(q, dec("1000"));
    EXPECT_EQ(q.rows[0].odenen, dec("300"));
    EXPECT_EQ(q.rows[1].odenen, dec("200"));
}

TEST(Plan, SaveChecks)
{
    // Each case spoils a sound plan of two 500 instalments, checked for the year 2023. The down
    // payment date may go back three years but not four, and is not looked at while the down
    // payment is 0.
    struct {
        const char* what;
        std::function<void(Plan&)> set;
        const char* message;
    } cases[] = {
        {"sound", [](Plan&) {}, ""},
        {"down payment Y-3", [](Plan& p) { p.pesinTarih = QDate(2020, 6, 1); setPesin(p, dec("100")); }, ""},
        {"down payment Y-4", [](Plan& p) { p.pesinTarih = QDate(2019, 6, 1); setPesin(p, dec("100")); },
         "İlk Peşinat tarihini hatalı girdiniz."},
        {"empty date of 0 down payment", [](Plan& p) { p.pesinTarih = QDate(); }, ""},
        {"empty date", [](Plan& p) { p.pesinTarih = QDate(); setPesin(p, dec("100")); }, "İlk Peşinat tarihini hatalı girdiniz."},
        {"empty due date", [](Plan& p) { p.rows[1].vade = QDate(); }, "Taksit vade tarihlerinde hata!"},
        {"typed amount", [](Plan& p) { setInstalmentAmount(p, 0, dec("1")); }, "Taksitler toplamı ile toplam borç eşit değil"},
        {"last failing wins",
         [](Plan& p) {
             p.rows[0].vade = QDate();
             setInstalmentAmount(p, 1, dec("2"));
         },
         "Taksitler toplamı ile toplam borç eşit değil"},
    };
    for (const auto& c : cases) {
        Plan p = planOf("1000", 2);
        c.set(p);
        EXPECT_EQ(saveCheck(p, 2023), QString::fromUtf8(c.message)) << c.what;
    }
}

TEST(Plan, ManualModeAndWrites)
{
    Plan p = planOf("900", 3);
    p.automatic = false;
    // In manual mode the other rows stay at 300, so the table is 200 short of 900.
    setInstalmentAmount(p, 0, dec("100"));
    EXPECT_EQ(p.shareError(), dec("200"));
    // The down payment takes 100 of the missing 200 and the last instalment the other 100. The
    // typed 100 in the first row survives.
    setPesin(p, dec("100"));  // the whole difference onto the last instalment
    EXPECT_EQ(amounts(p), (QStringList{"100.00", "300.00", "400.00"}));
    EXPECT_TRUE(p.shareError().isZero());

    // A non-zero ii marks a row as stored. The third row has none, so removing it leaves nothing
    // to write.
    p.rows[0].ii = 10;
    p.rows[1].ii = 11;
    p.rows[1].banka = QString(40, u'B');
    p.pesinYer = 0;
    removeInstalment(p);  // the new third row: never written
    removeInstalment(p);  // the stored second row: silindi 1
    // Down payment 100 plus the one remaining instalment of 800 again equals the net fee of 900.
    setInstalmentAmount(p, 0, dec("800"));
    auto w = planWrites(p, {7, 1, QStringLiteral("2")});
    ASSERT_TRUE(std::holds_alternative<QList<RowWrite>>(w));
    const auto& writes = std::get<QList<RowWrite>>(w);
    // One information record, the down payment and the two stored rows. The removed row is still
    // written, with its last field set to 1, and its 40-character bank text is cut to 30.
    ASSERT_EQ(writes.size(), 4);
    EXPECT_EQ(writes[0].kind, RowWrite::Bilgi);
    EXPECT_EQ(writes[0].alanlar.size(), 7);
    EXPECT_EQ(writes[1].kind, RowWrite::Pesin);
    EXPECT_EQ(writes[1].failMessage, QStringLiteral("Peşinat kaydı yapılamadı"));
    EXPECT_EQ(writes[2].sqlYer, 10);
    EXPECT_EQ(writes[3].sqlYer, 11);
    EXPECT_EQ(writes[3].alanlar.last().second.toInt(), 1);
    EXPECT_EQ(writes[3].alanlar[3].second.toString().size(), 30);

    p.calc.discount[0] = dec("100000");
    // The result holds either the list of writes or a message, so a refused plan yields no partial
    // list.
    auto refused = planWrites(p, {7, 1, QStringLiteral("2")});
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_EQ(std::get<QString>(refused), QStringLiteral("Ücret hesabı kayıt alanına sığmıyor"));
}

// Generated plans: whatever is typed, a share-out leaves down payment + instalments = net
// fee to the kuruş, and no paid share is above its instalment or the payments.
TEST(Plan, MoneyInvariant)
{
    QRandomGenerator rnd(20231);
    for (int run = 0; run < 400; ++run) {
        Plan p;
        p.pesinTarih = QDate(2023, 9, 1);
        p.automatic = rnd.bounded(3) != 0;
        p.rounding = Rounding(rnd.bounded(4));
        p.ode = Decimal::fromRaw(rnd.bounded(2000000) * 100);
        for (int k = 0; k < 9; ++k) setPart(p, k, rnd.bounded(3) ? rnd.bounded(20000) : 0);
        for (int k = 0; k < 6; ++k) {
            if (rnd.bounded(2)) setDiscountRate(p, k, rnd.bounded(30));
            else setDiscountAmount(p, k, Decimal::fromRaw(rnd.bounded(5000000)));
        }
        setIncentive(p, Decimal::fromRaw(rnd.bounded(100000) * 100));
        const int n = rnd.bounded(26);
        for (int i = 0; i < n; ++i) addInstalment(p, QDate(2023, 1, 31));
        // The typed amount has up to four decimals, yet the instalments checked below must be
        // whole kuruş.
        if (p.taksit > 0) setInstalmentAmount(p, rnd.bounded(p.taksit), Decimal::fromRaw(rnd.bounded(10000000)));
        if (rnd.bounded(3) == 0) removeInstalment(p);
        // Must stay the last change: in manual mode the typed amount above would otherwise leave
        // the table different from the net fee.
        setPesin(p, Decimal::fromRaw(rnd.bounded(300000) * 100));  // a share-out in both modes

        ASSERT_EQ(kurus(p.calc.net), p.calc.net);
        // The net fee against the cascade in whole units of 10^-16 lira, where six whole
        // percents of four-place amounts divide exactly; rounded to the kuruş once.
        {
            // Nine parts can reach 179,991 lira, about 1.8 * 10^21 in these units, far beyond 64
            // bits.
            __extension__ typedef __int128 Big;
            const Big unit = Big(1000000000000);  // 10^-4 to 10^-16
            Big rest = 0;
            for (qint64 part : p.calc.parts) rest += Big(part) * 10000 * unit;
            for (int k = 0; k < 6; ++k) {
                Big d = Big(p.calc.discount[k].raw()) * unit;
                if (p.calc.rate[k] > 0) {
                    // Proves that the percentage divides without a remainder, so the reference
                    // value has no rounding of its own before the end.
                    ASSERT_EQ(int(rest * p.calc.rate[k] % 100), 0) << run;
                    d = rest * p.calc.rate[k] / 100;
                }
                rest -= d;
            }
            rest -= Big(p.calc.incentive.raw()) * unit;
            const Big kurusUnit = unit * 100, q = rest / kurusUnit, r = rest % kurusUnit;
            const Big k = 2 * (r < 0 ? -r : r) >= kurusUnit ? q + (rest < 0 ? -1 : 1) : q;
            ASSERT_EQ(p.calc.net.raw(), std::int64_t(k * 100)) << run;
        }
        // Without an instalment no row can take the difference, so the sum need not match the net
        // fee.
        if (p.taksit > 0) {
            Decimal sum = p.pesin, shares;
            for (int i = 0; i < p.taksit; ++i) {
                ASSERT_EQ(kurus(p.rows[i].miktar), p.rows[i].miktar);
                ASSERT_LE(p.rows[i].odenen, p.rows[i].miktar) << run;
                sum += p.rows[i].miktar;
                shares += p.rows[i].odenen;
            }
            ASSERT_EQ(sum, p.calc.net) << run;
            // The down payment is covered first. When payments don't reach it the bound is zero,
            // not a negative number.
            ASSERT_LE(shares, std::max(Decimal(), p.ode - p.pesin)) << run;
            ASSERT_EQ(saveCheck(p, 2023), QString()) << run;
        }
    }
}
