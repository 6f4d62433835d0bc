/*
 * Creates branch databases as SQLite files in a temporary working directory and checks which rows
 * provisioning and the seed routines leave there. provisionEmbeddedBranch does the writing; the
 * tests then open the same file over their own connection and count rows by kes_sil_ad, the row
 * kind, and darum_a, the branch number. Some tests first provision branch 1, then try a repeated
 * seeding, a second branch or a refused name on that file. The fixture resets the core globals
 * around each test, because core keeps its settings outside the fixture.
 */
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/provision.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class ProvisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        core::setWorkdir(dir_.path());
        // Works out the path but creates no file, so the first test can expect Missing.
        file_ = core::embeddedDatabaseFile(core::databaseName(u8("abcd0001")));
    }
    void TearDown() override { core::resetGlobals(); }

    // A failed query yields -1, which no COUNT can return, so the caller's comparison fails too,
    // even where it expects 0.
    qint64 count(platform::Connection& c, const QString& sql)
    {
        auto v = c.scalar(sql);
        EXPECT_TRUE(v) << sql.toStdString() << ": " << c.lastError().toStdString();
        return v ? v->toLongLong() : -1;
    }
    // Compares sonuc as a whole and ignores aciklama, which matters for the contract lines of the
    // seed log.
    static int rows(const core::seed::Log& log, const QString& sonuc)
    {
        int n = 0;
        for (const auto& r : log) n += r.sonuc == sonuc;
        return n;
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty directory;
    // QTemporaryDir deletes it with the fixture.
    QTemporaryDir dir_;
    QString file_;
};

TEST_F(ProvisionTest, NewBranchDatabaseHoldsEveryTableAndTheSeedRows)
{
    EXPECT_EQ(core::embeddedBranchState(file_, 1), core::BranchDatabase::Missing);
    QString error;
    // The four texts end up, in this order, in uu10, uu8, uu6 and, in changed form, uu7 of the
    // branch row.
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 1, {u8("MERKEZ ŞUBE"), u8("Ayşe Yılmaz"), u8("ADMIN"), u8("GIZLI1")},
                                              2023, &error))
        << error.toStdString();
    EXPECT_TRUE(file_.endsWith(u8("/zuvabcd_9801.db")));
    EXPECT_EQ(core::embeddedBranchState(file_, 1), core::BranchDatabase::Ready);
    // Readiness is judged per branch, not per file: the same database is Ready for 1 and still
    // lacks 2.
    EXPECT_EQ(core::embeddedBranchState(file_, 2), core::BranchDatabase::NeedsBranch);

    auto c = platform::Connection::openSqlite(file_);
    ASSERT_TRUE(c);
    // The year must be the one provisioned above, because table names can depend on it.
    for (const auto& t : platform::schema::all()) EXPECT_TRUE(c->tableExists(t.nameFor(2023))) << t.name.toStdString();

    platform::ResultSet branch;
    // The 1 returned by query is a success code, not a row count; the number of rows is checked
    // separately.
    ASSERT_EQ(c->query(u8("SELECT * FROM wwdemirbas WHERE kes_sil_ad = 10 AND darum_a = 1"), {}, branch), 1);
    ASSERT_EQ(branch.count(), 1);
    EXPECT_EQ(branch.field(u"uu10").toString(), u8("MERKEZ ŞUBE"));
    EXPECT_EQ(branch.field(u"uu8").toString(), u8("Ayşe Yılmaz"));
    EXPECT_EQ(branch.field(u"uu6").toString(), u8("ADMIN"));
    const QString stored = branch.field(u"uu7").toString();
    EXPECT_NE(stored, u8("GIZLI1"));
    EXPECT_TRUE(core::checkPassword(u8("GIZLI1"), stored));
    // Checks the shape only, with two blanks between date and time: "05/09/2023  14:07:31"
    // matches, the same text with one blank does not.
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d:\\d\\d$"));
    for (const char* col : {"uu30", "uu26", "uu27", "uu28"})
        EXPECT_TRUE(stamp.match(branch.field(QString::fromLatin1(col)).toString()).hasMatch()) << col;
    EXPECT_TRUE(branch.isNull(branch.current(), branch.columnIndex(u"uu1")));  // SMS account not asked
    EXPECT_TRUE(branch.isNull(branch.current(), branch.columnIndex(u"id16")));

    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 11 AND darum_a = 1 AND uu1 = "
                           "'09:0010:0011:0012:0013:0014:0015:0016:0017:0018:00'")),
              1);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 41 AND darum_a = 1")), 1);
    // Kind 15 is stored under darum_a 1000 instead of the branch number, so the branches share one
    // row.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 15 AND darum_a = 1000")), 1);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwgg4 WHERE darum_a = 1 AND kes_sil_ad = 1")), 9);
    // With the nine rows of kind 1 this makes the 13 headings a branch starts with.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwgg4 WHERE darum_a = 1 AND kes_sil_ad = 2")), 4);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwgg4 WHERE darum_a = 1 AND darum_b = 7 AND urun = 'GIDA-YEMEK GİDERLERİ'")), 1);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM mplan2 WHERE darum_a = 1 AND kes_sil_ad BETWEEN 1 AND 10")), 10);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM mplan2 WHERE kes_sil_ad = 10 AND planadi = 'Sözleşme-10'")), 1);
}

TEST_F(ProvisionTest, SeedRoutinesOnACompleteDatabaseWriteNothing)
{
    QString error;
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 1, {u8("MERKEZ"), u8("Ad Soyad"), u8("ADMIN"), u8("GIZLI1")}, 2023,
                                              &error));
    auto c = platform::Connection::openSqlite(file_);
    ASSERT_TRUE(c);
    // A changed heading keeps its slot; a deleted one (kind negated) is written afresh.
    ASSERT_EQ(c->exec(u8("UPDATE wwgg4 SET urun = 'ELEKTRİK' WHERE darum_b = 2")), 1);
    ASSERT_EQ(c->exec(u8("UPDATE wwgg4 SET kes_sil_ad = -1 WHERE darum_b = 3")), 1);
    // Taken after the two updates and without a filter on kind, so the negated row is included.
    const qint64 before = count(*c, u8("SELECT COUNT(*) FROM wwgg4"));

    // One log collects the lines of all three routines, so the counts below are totals over the
    // three calls.
    core::seed::Log log;
    EXPECT_TRUE(core::seed::demirbas(*c, 1, log));
    EXPECT_TRUE(core::seed::derssaat(*c, 1, log));
    EXPECT_TRUE(core::seed::muhsabit(*c, 1, log));
    // 13 headings less the deleted one; the renamed heading counts as present because its slot is
    // still taken.
    EXPECT_EQ(rows(log, u8("Daha Önce girilmiş")), 12);
    EXPECT_EQ(rows(log, u8("Oluşturuldu")), 1);  // the deleted heading
    EXPECT_EQ(rows(log, u8("Mevcut")), 1);
    // The missing heading is inserted as a new row beside the negated one, which is not revived.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwgg4")), before + 1);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM mplan2")), 10);
    int contracts = 0;
    // Contract lines carry this word at the end of aciklama, not in sonuc, so they do not disturb
    // the count of 1 above. They appear although mplan2 still has its ten rows, so the text is no
    // proof of an insert.
    for (const auto& r : log) contracts += r.islem == u8("Sözleşme") && r.aciklama.endsWith(u8(" Oluşturuldu"));
    EXPECT_EQ(contracts, 10);

    // Ten or more special contracts: nothing of kinds 1 to 10 is looked at.
    for (int k = 100; k < 110; ++k)
        ASSERT_TRUE(c->insertRow(u8("mplan2"), {{u8("darum_a"), 5}, {u8("kes_sil_ad"), k}}));
    core::seed::Log other;
    EXPECT_TRUE(core::seed::muhsabit(*c, 5, other));
    EXPECT_EQ(other.last().aciklama, u8("Sözleşme dosyaları tamam"));
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM mplan2 WHERE darum_a = 5")), 10);
    // Skipping the contracts does not end the routine early: the row of kind 41 is still there for
    // branch 5.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE darum_a = 5 AND kes_sil_ad = 41")), 1);
}

TEST_F(ProvisionTest, SecondBranchInTheSameDatabase)
{
    QString error;
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 1, {u8("MERKEZ"), u8("Ad Soyad"), u8("ADMIN"), u8("GIZLI1")}, 2023,
                                              &error));
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 2, {u8("İKİNCİ"), u8("Ad Soyad"), u8("YONETICI"), u8("GIZLI2")},
                                              2023, &error))
        << error.toStdString();
    auto c = platform::Connection::openSqlite(file_);
    // No filter on darum_a: the 2 is one row from each branch.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 10")), 2);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 11")), 2);  // each its own hours
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 15")), 1);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwgg4 WHERE darum_a = 2")), 13);
}

TEST_F(ProvisionTest, FailureLeavesNothingBehind)
{
    // A branch name wider than uu10 is refused by the table: no file stays.
    QString error;
    EXPECT_FALSE(core::provisionEmbeddedBranch(file_, 1, {QString(51, u'A'), u8("Ad Soyad"), u8("ADMIN"), u8("GIZLI1")},
                                               2023, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file_));
    // SQLite can keep a write-ahead log beside the database, so this companion file has to be gone
    // as well.
    EXPECT_FALSE(QFileInfo::exists(file_ + u8("-wal")));

    // On an existing database the transaction is rolled back: the first branch stays as it was.
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 1, {u8("MERKEZ"), u8("Ad Soyad"), u8("ADMIN"), u8("GIZLI1")}, 2023,
                                              &error));
    EXPECT_FALSE(core::provisionEmbeddedBranch(file_, 2, {QString(51, u'B'), u8("Ad Soyad"), u8("ADMIN"), u8("GIZLI1")},
                                               2023, &error));
    EXPECT_TRUE(QFileInfo::exists(file_));
    auto c = platform::Connection::openSqlite(file_);
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE darum_a = 2")), 0);
    // The three rows are kinds 10, 11 and 41; the row of kind 15 belongs to 1000 and is not
    // counted here.
    EXPECT_EQ(count(*c, u8("SELECT COUNT(*) FROM wwdemirbas WHERE darum_a = 1")), 3);
}

}  // namespace
