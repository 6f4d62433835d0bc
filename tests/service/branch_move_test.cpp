// Moving a student with all rows to another branch, and the student-accounts repair.

#include "service/accounts_repair.h"
#include "service/branch_move.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "platform/table/resultset.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;

namespace {

// Checks two services against real rows: one moves a student between branches, the other repairs
// the links between accounts and students. A shared fixture inserts rows and reads single columns
// back, so the results are judged by what the database holds as well as by the returned texts and
// counts. The repair has to run in order: load the accounts, store ids in the first pass, then
// mark and relink in the second, with one RepairCounts carried through. Triggers make chosen
// updates fail, to show that a broken batch leaves nothing half done.
QString u8(const char* s) { return QString::fromUtf8(s); }

class ServiceRowsTest : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        testenv::DbBothTest::SetUp();
        core::menu::mainActivationReset();
        // These settings are shared by the whole process and one test clears the code, so it is
        // set again before each test.
        core::installSettings().transferAccessCode = u8("246810");
    }
    // The branch goes into darum_a, where a negative number stands for a removed row, and the
    // group into kes_sil_ad. A failed insert is reported and gives 0.
    qint64 student(const char* name, int season, int kurum, int group = 0)
    {
        auto id = conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8(name)},
                                                     {u8("sezon"), season},
                                                     {u8("darum_a"), kurum},
                                                     {u8("kes_sil_ad"), group}});
        EXPECT_TRUE(id) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    qint64 row(const QString& table, const platform::Params& values)
    {
        auto id = conn().insertRow(table, values);
        EXPECT_TRUE(id) << table.toStdString() << ": " << conn().lastError().toStdString();
        return id.value_or(0);
    }
    // Table and column names cannot be bound as parameters, so they are put into the text and just
    // the record number is bound. A query that fails gives a null value, which number() turns into
    // 0.
    QVariant value(const QString& table, const char* column, qint64 rec)
    {
        auto v = conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(QLatin1String(column), table),
                               {{u8("r"), rec}});
        return v.value_or(QVariant());
    }
    qint64 number(const QString& table, const char* column, qint64 rec) { return value(table, column, rec).toLongLong(); }
};

struct Placed {
    QString table;
    qint64 rec;
};

class BranchMoveTest : public ServiceRowsTest {
protected:
    // One row of the student in each of the seven tables (a removed lesson among them), and
    // a row of another student beside each.
    QList<Placed> place(qint64 id, qint64 other)
    {
        const auto& G = g();
        // The link to the student is called rec_ogr in some tables and ogr_id in others, so each
        // table carries its own key column.
        const QList<std::pair<QString, const char*>> keyed = {
            {G.sql_muh, "rec_ogr"},        {G.sql_devam, "ogr_id"},   {G.sql_devam7, "rec_ogr"},
            {G.sql_sele1.toString(), "ogr_id"}, {G.sql_sele1_12.toString(), "ogr_id"}, {G.sql_birebir.toString(), "ogr_id"}};
        QList<Placed> out{{G.sql_ogrenci, id}};
        for (const auto& [table, key] : keyed) {
            out.append({table, row(table, {{QLatin1String(key), id}, {u8("darum_a"), 1}})});
            row(table, {{QLatin1String(key), other}, {u8("darum_a"), 1}});
        }
        // Kept out of the returned list because its expected value differs: the other rows end at
        // 5, this one at -5.
        removedLesson_ = row(G.sql_birebir.toString(), {{u8("ogr_id"), id}, {u8("darum_a"), -1}});
        return out;
    }
    qint64 removedLesson_ = 0;
};

TEST_P(BranchMoveTest, ChecksComeInOrderTheLastFailingOneSpeaking)
{
    // With a wrong code, no student and no branch, the answer is about the branch: a later check
    // replaces the message of an earlier one. "0" means that nothing failed.
    struct Case {
        const char* code;
        qint64 id, branch;
        const char* status;
    } cases[] = {
        {"246810", 5, 2, "0"},
        {"111111", 5, 2, "Yetkili Şifresi"},
        {"", 5, 2, "Yetkili Şifresi"},
        {"111111", 0, 2, "Öğrenci seçimi yapılmadı"},
        {"111111", 0, 0, "Yeni Şube seçimi yapılmadı"},
        {"246810", 5, 0, "Yeni Şube seçimi yapılmadı"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service::branchMoveCheck(u8(c.code), c.id, c.branch), u8(c.status)) << c.code << " " << c.id;
    // With no code stored, an empty entry must still be refused, though the two are equal.
    core::installSettings().transferAccessCode.clear();
    EXPECT_EQ(service::branchMoveCheck(QString(), 5, 2), u8("Yetkili Şifresi"));
    EXPECT_EQ(service::branchMoveQuestion(u8("Ali Veli "), 1, 3), u8("Ali Veli Eski Şube:1 Yeni Şube:3"));
}

TEST_P(BranchMoveTest, ListsRegisteredStudentsAndBranchesThenMovesEveryRowKeepingRemovedOnesRemoved)
{
    // Two students belong in the list. The other four fall out for group 6, branch 4, season 2022,
    // and a negative branch with group 8. The unfiltered list holds all six, while -3 does not
    // appear among the branches.
    const qint64 ali = student("ALİ", 2023, 1), other = student("BERK", 2023, 1);
    student("CANDAŞ", 2023, 1, 6);
    student("DERYA", 2023, 4);
    student("ESKİ", 2022, 1);
    student("SİLİNMİŞ", 2023, -3, 8);
    ASSERT_TRUE(service::loadBranchMove());
    const auto& list = platform::cursor(u8(service::kCurOgrenci));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.text(list.rowAt(0), list.columnIndex(u"adisoyadi")), u8("ALİ"));
    const auto& all = platform::cursor(u8(service::kCurOgrenci0));
    EXPECT_EQ(all.count(), 6);
    EXPECT_EQ(all.column(0).name, u8("no"));
    EXPECT_EQ(all.column(5).name, u8("darum_a"));
    const auto& sube = platform::cursor(u8(service::kCurSube));
    ASSERT_EQ(sube.count(), 2);
    EXPECT_EQ(sube.number(sube.rowAt(0), 0).wholePart(), 1);
    EXPECT_EQ(sube.number(sube.rowAt(1), 0).wholePart(), 4);

    const QList<Placed> rows = place(ali, other);
    ASSERT_EQ(service::moveStudent(ali, 5), u8("0"));
    for (const Placed& p : rows) EXPECT_EQ(number(p.table, "darum_a", p.rec), 5) << p.table.toStdString();
    // The sign survives the move: -1 becomes -5, so the lesson is still removed, now under the new
    // branch.
    EXPECT_EQ(number(g().sql_birebir.toString(), "darum_a", removedLesson_), -5);
    EXPECT_EQ(number(g().sql_ogrenci, "darum_a", other), 1);
    // place() gave the accounts table two rows of branch 1; the one left there is the other
    // student's.
    auto untouched = conn().scalar(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE darum_a = 1"));
    EXPECT_EQ(untouched->toLongLong(), 1);
}

TEST_P(BranchMoveTest, AFailingUpdateLeavesEveryTableAsItWas)
{
    const qint64 ali = student("ALİ", 2023, 1), other = student("BERK", 2023, 1);
    const QList<Placed> rows = place(ali, other);
    // The twelve-test results table of the season cannot be written.
    ASSERT_EQ(conn().exec(u8("CREATE TRIGGER refuse_move BEFORE UPDATE ON sele_1_122023 BEGIN SELECT RAISE(ABORT, 'refused'); END")), 1);
    // The message names the step that failed. Any table updated before it must be back at branch
    // 1, and the removed lesson at -1.
    EXPECT_EQ(service::moveStudent(ali, 5), u8("Sınav-12 SQL bağlantı Sorunu "));
    for (const Placed& p : rows) EXPECT_EQ(number(p.table, "darum_a", p.rec), 1) << p.table.toStdString();
    EXPECT_EQ(number(g().sql_birebir.toString(), "darum_a", removedLesson_), -1);
    // A transaction left open would take in whatever the connection runs next.
    EXPECT_FALSE(conn().inTransaction());
}

KURUM_BOTH_DRIVERS(BranchMoveTest);

class AccountsRepairTest : public ServiceRowsTest {
protected:
    // Without rez3 the column is left out of the insert, so the row starts with no stored id.
    qint64 account(qint64 student, int season, int kurum, const char* rez3 = nullptr)
    {
        platform::Params p{{u8("rec_ogr"), student}, {u8("sezon"), season}, {u8("darum_a"), kurum}};
        if (rez3) p.append({u8("rez3"), u8(rez3)});
        return row(g().sql_muh, p);
    }
};

TEST_P(AccountsRepairTest, MarksOwnSeasonRowsRelinksOthersAndASecondRunChangesNothing)
{
    const char* longName = "ABDURRAHMAN ŞÜKRÜOĞLU YILDIRIM";
    // The name at branch 1 in 2023 occurs twice, once with a trailing blank, to test matching and
    // the choice between twins. The namesake at branch 2 must not be chosen, and CEMİL has no row
    // in 2023.
    const qint64 a22 = student("AHMET YILMAZ", 2022, 1), a23 = student("AHMET YILMAZ ", 2023, 1),
                 a23twin = student("AHMET YILMAZ", 2023, 1), aOther = student("AHMET YILMAZ", 2023, 2),
                 lng = student(longName, 2023, 1), c22 = student("CEMİL", 2022, 1);
    // m1, m2 and m5 point to a student of their own season. m3 and m4 are 2023 rows pointing to
    // the 2022 student. m6 points to no student, and m7 to one without a 2023 row.
    const qint64 m1 = account(a22, 2022, 1), m2 = account(a23, 2023, 1, "77"), m3 = account(a22, 2023, 1),
                 m4 = account(a22, 2023, 1), m5 = account(lng, 2023, 1), m6 = account(999, 2023, 1),
                 m7 = account(c22, 2023, 1);

    service::RepairCounts n;
    ASSERT_TRUE(service::loadRepairAccounts(n));
    EXPECT_EQ(n.total, 7);
    ASSERT_TRUE(service::repairFirstPass(n));
    // m2 already carries "77" in rez3 and is kept; the other six get an id written.
    EXPECT_EQ(n.kept, 1);
    EXPECT_EQ(n.written, 6);
    EXPECT_EQ(n.failed, 0);
    QStringList notices;
    service::repairSecondPass(n, &notices);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(n.kept, 7);
    EXPECT_EQ(n.marked, 3);
    // m3 and m4 both move, but they share the old student a22 and count as one relink.
    EXPECT_EQ(n.relinked, 1);
    EXPECT_EQ(n.markFailed + n.relinkFailed, 0);

    const QString muh = g().sql_muh;
    EXPECT_EQ(number(muh, "kes_sil_ad", m1), 2);
    // The name is split into pieces of ten characters: "AHMET YILM" and "AZ". Of the 30-character
    // name below, the first twenty are stored this way.
    EXPECT_EQ(value(muh, "rez1", m1).toString(), u8("AHMET YILM"));
    EXPECT_EQ(value(muh, "rez2", m1).toString(), u8("AZ"));
    EXPECT_EQ(number(muh, "rec_ogr", m1), a22);
    EXPECT_EQ(number(muh, "kes_sil_ad", m2), 2);
    EXPECT_EQ(value(muh, "rez3", m2).toString(), u8("77"));
    for (qint64 m : {m3, m4}) {
        // Mark 3 means relinked and 2 means already in the right season; rez3 keeps the student id
        // the row had before.
        EXPECT_EQ(number(muh, "kes_sil_ad", m), 3);
        EXPECT_EQ(number(muh, "rec_ogr", m), a23);  // the lower of the two same-named rows
        EXPECT_EQ(value(muh, "rez3", m).toString(), QString::number(a22));
    }
    EXPECT_EQ(value(muh, "rez1", m5).toString(), u8(longName).left(10));
    EXPECT_EQ(value(muh, "rez2", m5).toString(), u8(longName).mid(10, 10));
    for (qint64 m : {m6, m7}) {
        EXPECT_EQ(number(muh, "kes_sil_ad", m), 0);
        EXPECT_TRUE(value(muh, "rez1", m).toString().isEmpty());
    }
    EXPECT_EQ(number(muh, "rec_ogr", m6), 999);
    EXPECT_EQ(number(g().sql_ogrenci, "rehber_id", a23), a23);
    EXPECT_EQ(number(g().sql_ogrenci, "rehber_id", a23twin), 0);
    auto intoOther = conn().scalar(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE rec_ogr = :r"), {{u8("r"), aOther}});
    EXPECT_EQ(intoOther->toLongLong(), 0);

    // Each rez3 is filled by now, so nothing is written, and rows already marked are not counted
    // again. m7 still finds no match and stays at 0.
    ASSERT_TRUE(service::repairFirstPass(n));
    EXPECT_EQ(n.kept, 7);
    EXPECT_EQ(n.written, 0);
    service::repairSecondPass(n);
    EXPECT_EQ(n.kept, 7);
    EXPECT_EQ(n.marked + n.relinked + n.markFailed + n.relinkFailed, 0);
    EXPECT_EQ(number(muh, "kes_sil_ad", m7), 0);
}

TEST_P(AccountsRepairTest, ABatchTheDatabaseEndsStoresNothingAndSaysSo)
{
    const QString muh = g().sql_muh;
    QList<qint64> rows;
    const qint64 a22 = student("AHMET YILMAZ", 2022, 1);
    student("AHMET YILMAZ", 2023, 1);
    for (int i = 0; i < 6; ++i) rows << account(a22, 2023, 1);
    auto changed = [&](const char* where) {
        return conn().scalar(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE ") + u8(where))->toLongLong();
    };
    // The fourth row's update ends the whole transaction.
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER end_batch BEFORE UPDATE ON wwmuhasebe WHEN NEW.rec_no = %1 "
                                         "BEGIN SELECT RAISE(ROLLBACK, 'ended'); END")
                              .arg(rows[3])),
              1);
    service::RepairCounts n;
    ASSERT_TRUE(service::loadRepairAccounts(n));
    // RAISE(ROLLBACK) ends the whole transaction, not just the one update, so the three earlier
    // writes are lost too. The pass has to stop there, as further updates would run outside the
    // batch.
    EXPECT_FALSE(service::repairFirstPass(n));
    EXPECT_FALSE(n.error.isEmpty());
    EXPECT_EQ(n.written, 0);
    EXPECT_EQ(n.failed, 4);  // the three taken and the one it broke on; the rest not tried
    EXPECT_EQ(changed("rez3 IS NOT NULL AND rez3 <> ''"), 0);
    EXPECT_FALSE(conn().inTransaction());

    // The ids stored, the marking batch ends part-way: none of the marks or relinks stays.
    ASSERT_EQ(conn().exec(u8("DROP TRIGGER end_batch")), 1);
    ASSERT_TRUE(service::repairFirstPass(n));
    EXPECT_EQ(n.written, 6);
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER end_batch BEFORE UPDATE ON %1 "
                                         "BEGIN SELECT RAISE(ROLLBACK, 'ended'); END")
                              .arg(g().sql_ogrenci)),
              1);
    QStringList notices;
    service::repairSecondPass(n, &notices);
    EXPECT_FALSE(n.error.isEmpty());
    EXPECT_EQ(n.relinked + n.marked, 0);
    // All six accounts belong to one old student, so the broken relink counts once.
    EXPECT_EQ(n.relinkFailed, 1);
    // Counts rows that carry a mark or no longer point to the old student; neither may remain.
    EXPECT_EQ(conn().scalar(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE kes_sil_ad <> 0 OR rec_ogr <> :a"), {{u8("a"), a22}})
                  ->toLongLong(),
              0);
    EXPECT_FALSE(conn().inTransaction());
}

KURUM_BOTH_DRIVERS(AccountsRepairTest);

}  // namespace
