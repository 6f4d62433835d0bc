/*
 * Tests that a fee plan is stored completely or not at all, and once even when two stations save
 * together. openPlan reads the account into cursor ogrtum and takes from it both the plan and a
 * snapshot of the group's rows; savePlan gets that snapshot back and refuses if the stored rows no
 * longer match. A plan becomes one BILGI row, one PESIN row and a TAXIT row for each instalment in
 * wwmuhasebe. The debt is then read back through the account and compared with the plan's net fee.
 */
#include "accounting/account.h"
#include "accounting/fee_account_rows.h"
#include "accounting/plan_save.h"
#include "core/opf.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace accounting;
using platform::cursor;

namespace {

Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }

// A plan with the snapshot of the rows it was built from. The two belong together: a snapshot from
// a later read would hide another station's change.
struct Opened {
    Plan plan;
    QStringList loaded;
};

Opened openPlan(const QString& uid)
{
    Opened o;
    EXPECT_TRUE(readAccount());
    const auto& ogrtum = cursor(QStringLiteral("ogrtum"));
    o.plan = loadPlan(ogrtum, uid, groupTotals(ogrtum)[groupNumber(uid)].toplam, QDate(2023, 9, 1));
    // Taken from the same cursor contents as the plan, with no read between them.
    o.loaded = groupSnapshot(ogrtum, groupNumber(uid));
    return o;
}

// The standard plan of these tests. The 7 percent discount applies to both parts: 11000 - 770 =
// 10230 net. With 1000 paid down, 9230 is left for the three instalments.
void typePlan(Plan& p)
{
    setPart(p, 0, 10000);
    setPart(p, 1, 1000);
    setDiscountRate(p, 0, 7);
    setPesin(p, dec("1000"));
    for (int i = 0; i < 3; ++i) addInstalment(p, QDate(2023, 9, 1));
}

// Student 7, rec_veli 1, fee group "2". The student must match ak_oid, which the fixtures set to
// 7, so that the account read back is the one written to.
const Payer kPayer{7, 1, QStringLiteral("2")};

class PlanSaveTest : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::g().ak_oid = 7;
    }
    // The text goes into the SQL as it stands. Rows marked silindi are counted too unless the
    // condition excludes them.
    qint64 count(const char* where)
    {
        return conn().scalar(QStringLiteral("SELECT count(*) FROM wwmuhasebe WHERE ") + QString::fromUtf8(where))->toLongLong();
    }
    // Reads the account afresh, so it returns what is stored and not what a Plan in memory says.
    // It looks at group 2 alone.
    Decimal debt()
    {
        EXPECT_TRUE(readAccount());
        return groupTotals(cursor(QStringLiteral("ogrtum")))[2].toplam;
    }
};

}  // namespace

class PlanSaveBoth : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        DbBothTest::SetUp();
        core::g().ak_oid = 7;
    }
};

// The locked batch on both drivers: the plan is stored once, and a second station that
// opened the same rows is refused.
TEST_P(PlanSaveBoth, LockedSaveAndSecondStation)
{
    // Both plans are opened before either is saved, so the two snapshots describe the same empty
    // group.
    Opened a = openPlan(QStringLiteral("2"));
    Opened b = openPlan(QStringLiteral("2"));
    typePlan(a.plan);
    typePlan(b.plan);
    const PlanSave s = savePlan(a.plan, kPayer, a.loaded);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(savePlan(b.plan, kPayer, b.loaded).message, kPlanChanged);
    // One BILGI, one PESIN and three TAXIT rows; the refused save added none.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM wwmuhasebe"))->toInt(), 5);
    // The refusal, too, must end its transaction, or the connection would stay locked into it.
    EXPECT_FALSE(conn().inTransaction());
}
KURUM_BOTH_DRIVERS(PlanSaveBoth);

TEST_F(PlanSaveTest, SavesReopensAndRemoves)
{
    Opened o = openPlan(QStringLiteral("2"));
    EXPECT_EQ(o.plan.calc.net, Decimal());
    typePlan(o.plan);
    const Decimal net = o.plan.calc.net;
    EXPECT_EQ(net, dec("10230"));
    const PlanSave s = savePlan(o.plan, kPayer, o.loaded);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // A save writes the new record numbers back into the plan, which is how the plan knows its
    // rows in the table.
    EXPECT_GT(o.plan.bilgiYer, 0);
    EXPECT_GT(o.plan.pesinYer, 0);
    EXPECT_GT(o.plan.rows[2].ii, o.plan.rows[1].ii);
    EXPECT_EQ(debt(), net);
    EXPECT_EQ(count("islem = 'TAXIT' AND rec_veli = 1 AND ucret_id = '2'"), 3);

    // Opened again because o.loaded describes the group before the save and would now be refused.
    Opened again = openPlan(QStringLiteral("2"));
    EXPECT_EQ(again.plan.calc.net, net);
    EXPECT_EQ(again.plan.calc.parts[1], 1000);
    EXPECT_EQ(again.plan.taksit, 3);
    // The instalment total and the down payment still make up the net fee after the round trip.
    EXPECT_EQ(again.plan.tablo + again.plan.pesin, net);
    EXPECT_EQ(again.plan.pesinTarih, QDate(2023, 9, 1));
    removeInstalment(again.plan);
    ASSERT_TRUE(savePlan(again.plan, kPayer, again.loaded).ok);
    // The dropped instalment stays in the table, marked silindi. The debt does not change, so the
    // remaining two carry its amount.
    EXPECT_EQ(count("islem = 'TAXIT' AND silindi = 1"), 1);
    EXPECT_EQ(debt(), net);
    EXPECT_EQ(openPlan(QStringLiteral("2")).plan.taksit, 2);
    // The second save changed the BILGI and PESIN rows in place instead of adding new ones.
    EXPECT_EQ(count("islem = 'BILGI'"), 1);
    EXPECT_EQ(count("islem = 'PESIN'"), 1);
}

TEST_F(PlanSaveTest, RefusedInstalmentUndoesTheWholeSave)
{
    // Lets two instalments in and refuses the third, so the failure comes after other rows of the
    // plan have been written. ABORT by itself undoes just that one insert; the rest is up to
    // savePlan's rollback.
    ASSERT_EQ(conn().exec(QStringLiteral(
                  "CREATE TRIGGER refuse_third BEFORE INSERT ON wwmuhasebe WHEN NEW.islem = 'TAXIT' AND "
                  "(SELECT count(*) FROM wwmuhasebe WHERE islem = 'TAXIT') >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              1);
    Opened o = openPlan(QStringLiteral("2"));
    typePlan(o.plan);
    PlanSave s = savePlan(o.plan, kPayer, o.loaded);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QStringLiteral("taksit değişikliği yapılamadı"));
    EXPECT_EQ(count("1 = 1"), 0);
    // The record numbers must go back to 0 with the rollback. Left in place, they would make the
    // next save look for rows that do not exist.
    EXPECT_EQ(o.plan.bilgiYer, 0);
    EXPECT_EQ(o.plan.rows[0].ii, 0);

    ASSERT_EQ(conn().exec(QStringLiteral("DROP TRIGGER refuse_third")), 1);
    // The old snapshot still holds, since the failed save left the group as it was.
    s = savePlan(o.plan, kPayer, o.loaded);  // the second "kaydet" stores once
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(count("islem = 'TAXIT'"), 3);
    EXPECT_EQ(count("islem = 'BILGI'"), 1);
    EXPECT_EQ(debt(), o.plan.calc.net);

    // A value that does not fit its slot: nothing is cut and nothing written.
    Opened big = openPlan(QStringLiteral("2"));
    setDiscountAmount(big.plan, 0, dec("100000"));
    s = savePlan(big.plan, kPayer, big.loaded);
    EXPECT_EQ(s.message, QStringLiteral("Ücret hesabı kayıt alanına sığmıyor"));
}

TEST_F(PlanSaveTest, SecondStationIsRefused)
{
    Opened a = openPlan(QStringLiteral("2"));
    Opened b = openPlan(QStringLiteral("2"));
    typePlan(a.plan);
    typePlan(b.plan);
    ASSERT_TRUE(savePlan(a.plan, kPayer, a.loaded).ok);
    const PlanSave s = savePlan(b.plan, kPayer, b.loaded);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, kPlanChanged);
    EXPECT_EQ(count("islem = 'TAXIT'"), 3);
    EXPECT_EQ(debt(), a.plan.calc.net);
    // Another group of the same student was not touched by that check.
    Opened other = openPlan(QStringLiteral("5"));
    typePlan(other.plan);
    EXPECT_TRUE(savePlan(other.plan, {7, 1, QStringLiteral("5")}, other.loaded).ok);
}

// Two processes on one embedded file open the same group and save at once: the debt is
// stored once.
TEST_F(PlanSaveTest, TwoProcessesSaveOnce)
{
    const QString db = QDir(workdir()).filePath(QStringLiteral("test.db"));
    const QString exe = QCoreApplication::applicationFilePath();
    QList<QProcess*> children;
    for (int i = 0; i < 2; ++i) {
        // Each child runs this same program with the filter set to PlanStation.Save, and learns
        // its database and station number from the environment.
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KURUM_PLAN_STATION_DB"), db);
        env.insert(QStringLiteral("KURUM_PLAN_STATION"), QString::number(i));
        p->setProcessEnvironment(env);
        p->start(exe, {QStringLiteral("--gtest_filter=PlanStation.Save")});
        children << p;
    }
    // Both have opened the plan before either saves.
    for (int wait = 0; wait < 300; ++wait) {
        if (QFile::exists(db + QStringLiteral(".ready0")) && QFile::exists(db + QStringLiteral(".ready1"))) break;
        QThread::msleep(50);
    }
    // The children wait for this file to appear; its content does not matter.
    QFile go(db + QStringLiteral(".go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    int saved = 0;
    for (QProcess* p : children) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        if (out.contains(QStringLiteral("STATION-SAVED"))) ++saved;
        // Saved and refused both print this prefix, so its absence means that the child never got
        // as far as an answer.
        EXPECT_TRUE(out.contains(QStringLiteral("STATION-"))) << out.toStdString();
        delete p;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(count("islem = 'TAXIT'"), 3);
    EXPECT_EQ(count("islem = 'BILGI'"), 1);
    EXPECT_EQ(debt(), dec("10230"));
}

// One station of the test above; does nothing when run on its own.
TEST(PlanStation, Save)
{
    const QString db = qEnvironmentVariable("KURUM_PLAN_STATION_DB");
    if (db.isEmpty()) GTEST_SKIP() << "a station of TwoProcessesSaveOnce";
    // There is no fixture here, so the globals and the connection are set up by hand, with the
    // same student 7 that the parent test reads back.
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_oid = 7;
    opf::sezonislem();
    G.baglanti = testenv::openDatabase(db, testenv::Driver::Native);
    ASSERT_TRUE(G.baglanti);
    Opened o = openPlan(QStringLiteral("2"));
    typePlan(o.plan);
    // Created after the plan is opened: once both files exist, both snapshots predate any save.
    QFile ready(db + QStringLiteral(".ready") + qEnvironmentVariable("KURUM_PLAN_STATION"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    // Waits up to 600 x 10 ms = 6 seconds for the start signal and then saves regardless.
    for (int wait = 0; wait < 600 && !QFile::exists(db + QStringLiteral(".go")); ++wait) QThread::msleep(10);
    const PlanSave s = savePlan(o.plan, kPayer, o.loaded);
    // The parent decides by this line who saved, so its wording must agree with the texts searched
    // for there.
    std::printf("%s %s\n", s.ok ? "STATION-SAVED" : "STATION-REFUSED", s.message.toUtf8().constData());
    std::fflush(stdout);
    G.baglanti.reset();
}

// Generated plans saved and read back: the stored debt is the net fee to the kuruş.
TEST_F(PlanSaveTest, StoredDebtIsTheNetFee)
{
    // A fixed seed, so each run of the test produces the same plans and a failure can be repeated.
    QRandomGenerator rnd(7);
    for (int run = 0; run < 20; ++run) {
        // Twenty runs over groups 1 to 9: from the tenth on the group already holds a plan, so
        // changing stored rows is tested as well as adding new ones.
        const QString uid = QString::number(1 + run % 9);
        Opened o = openPlan(uid);
        Plan& p = o.plan;
        p.automatic = rnd.bounded(2) == 0;
        p.rounding = Rounding(rnd.bounded(4));
        for (int k = 0; k < 3; ++k) setPart(p, rnd.bounded(9), rnd.bounded(30000));
        setDiscountRate(p, rnd.bounded(6), rnd.bounded(40));
        setDiscountAmount(p, rnd.bounded(6), Decimal::fromRaw(rnd.bounded(2000000)));
        // 1 to 24 instalments, since bounded() leaves out its upper limit. A reopened plan that
        // already has as many or more gets none added.
        const int n = 1 + rnd.bounded(24);
        while (p.taksit < n) addInstalment(p, QDate(2023, 9, 1));
        // Keeps at least one instalment in the plan while also saving plans that had one removed.
        if (p.taksit > 1) removeInstalment(p);
        setPesin(p, Decimal::fromRaw(rnd.bounded(50000) * 100));
        // An empty text means the plan may be saved; a generated plan that is rejected here would
        // make the comparison below meaningless.
        ASSERT_EQ(saveCheck(p, 2023), QString()) << run;
        const PlanSave s = savePlan(p, {7, 1, uid}, o.loaded);
        ASSERT_TRUE(s.ok) << run << s.message.toStdString();
        ASSERT_TRUE(readAccount());
        // An exact comparison with no tolerance: rounding in the instalments must not shift the
        // total.
        ASSERT_EQ(groupTotals(cursor(QStringLiteral("ogrtum")))[groupNumber(uid)].toplam, p.calc.net) << run;
    }
}
