// Provisioning of a customer database as an embedded file, from the server check to the
// branch supervisor's first login.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/provision.h"
#include "customers/provisioning.h"
#include "platform/table/resultset.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::g;
using customers::Mark;
using customers::Provisioning;

namespace {

// The literals hold Turkish letters such as Ş and İ, so they are decoded explicitly as UTF-8.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Each test gets its own fixture object, and with it an empty directory for the database file. The
// globals and install settings are shared by the whole process, so they are reset before every
// test.
class ProvisioningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, which would otherwise run without a usable
        // directory.
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        platform::CursorRegistry::instance().closeAll();
        core::setWorkdir(dir_.path());
        core::installSettings() = core::InstallSettings{};
        auto& G = g();
        // These values must follow resetGlobals. The number 7 comes back later as darum_a = 7 and
        // as the end of the login code abcd0007.
        G.ak_musterino = 7;
        G.ak_musteriad = u8("DENEME KURS MERKEZ");
        G.ak_data = u8("ABCD");  // handed over in capitals
        G.AK_KONTROL = u8("KNT12345");
    }
    void TearDown() override { core::resetGlobals(); }

    // Counts the log entries whose islem and sonuc both match exactly. Each comparison adds 0 or
    // 1, so tests can tell a missing entry from a repeated one.
    static int count(const core::seed::Log& log, const QString& islem, const QString& sonuc)
    {
        int n = 0;
        for (const auto& r : log) n += r.islem == islem && r.sonuc == sonuc;
        return n;
    }
    static qint64 rows(Provisioning& p, const char* sql)
    {
        auto v = p.connection()->scalar(QString::fromUtf8(sql));
        // A query without a value gives -1, so it cannot pass for a real count of 0.
        return v ? v->toLongLong() : -1;
    }

    QTemporaryDir dir_;
};

TEST_F(ProvisioningTest, EmbeddedDatabaseFromCheckToSupervisorLogin)
{
    {
        // The inner block destroys this object before the supervisor logs in to the same database.
        Provisioning p;
        EXPECT_EQ(p.dataCode(), u8("abcd"));
        EXPECT_EQ(p.databaseName(), u8("zuvabcd_9801"));
        // No host is configured, so check 1 succeeds on the embedded file with an empty user and
        // password.
        ASSERT_TRUE(p.serverCheck(1, QString(), QString()));
        EXPECT_EQ(p.sqlMark(), Mark::Var);
        EXPECT_EQ(p.databaseMark(), Mark::Yok);
        EXPECT_EQ(p.databaseCaption(), u8("OLUŞTUR"));
        EXPECT_FALSE(p.branchButtonShown());
        EXPECT_FALSE(QFileInfo::exists(p.databaseFile()));  // the check makes nothing

        // The button's effect follows from the check: the caption was OLUŞTUR, so the file and its
        // first table are created. The branch is still absent afterwards and needs its own step.
        p.databaseButton();
        ASSERT_TRUE(QFileInfo(p.databaseFile()).isFile());
        EXPECT_EQ(count(p.log(), u8("wwdemirbas tablosu"), u8("Oluşturuldu")), 1);
        EXPECT_TRUE(p.statement().startsWith(u8("CREATE TABLE \"wwdemirbas\"")));
        EXPECT_EQ(p.databaseMark(), Mark::Var);
        EXPECT_EQ(p.branchCaption(), u8("OLUŞTUR"));
        EXPECT_EQ(p.branchMark(), Mark::Yok);

        p.branchButton();
        EXPECT_EQ(p.branchCaption(), u8("KONTROL"));
        EXPECT_EQ(p.branchMark(), Mark::Var);
        EXPECT_EQ(count(p.log(), u8("ŞUBE EKLEME"), u8("uu10")), 1);
        EXPECT_EQ(count(p.log(), u8("Sözleşme"), u8("0")), 10);  // the ledger tables are not there yet
        EXPECT_EQ(count(p.log(), u8("Gider Gelir"), u8("Oluşturuldu")), 0);

        QString notice;
        EXPECT_EQ(p.editStart(u8("uu10"), &notice), u8("DENEME KURS MERKEZ"));
        EXPECT_EQ(p.editStart(u8("uu7"), &notice), QString());  // never prefilled
        // A supervisor the login would refuse is never stored.
        EXPECT_EQ(p.saveEdit(u8("uu6"), u8("YENİ1")), QString::fromUtf16(customers::kMsgNewUser));
        EXPECT_EQ(p.saveEdit(u8("uu6"), u8("ad min")), QString::fromUtf16(core::kMsgUserChars));
        EXPECT_EQ(p.saveEdit(u8("uu7"), u8("ab")), QString::fromUtf16(core::kMsgPasswordLength));
        // All three refusals must leave the row untouched, so neither column may hold a value in
        // any row.
        EXPECT_EQ(rows(p, "SELECT COUNT(*) FROM wwdemirbas WHERE uu6 IS NOT NULL OR uu7 IS NOT NULL"), 0);
        EXPECT_EQ(p.saveEdit(u8("uu6"), u8("Admin")), QString());
        EXPECT_EQ(p.saveEdit(u8("uu7"), u8("Gizli9")), QString());
        EXPECT_EQ(p.saveEdit(u8("uu8"), u8("Ayşe Yılmaz")), QString());
        // The password must not be found in uu7 as it was typed, while uu27 of the same branch row
        // is filled.
        EXPECT_EQ(rows(p, "SELECT COUNT(*) FROM wwdemirbas WHERE darum_a = 7 AND kes_sil_ad = 10 AND uu7 = 'Gizli9'"), 0);
        EXPECT_EQ(rows(p, "SELECT COUNT(*) FROM wwdemirbas WHERE darum_a = 7 AND kes_sil_ad = 10 AND uu27 IS NOT NULL"), 1);

        // The tables of the check-and-create, then the branch step again.
        QStringList created;
        QString error;
        ASSERT_TRUE(core::createMissingTables(*p.connection(), g().ak_sezon, &created, &error)) << error.toStdString();
        EXPECT_TRUE(created.contains(u8("wwgg4")));
        // wwdemirbas was already made by the database button, so only tables that were absent are
        // reported as created.
        EXPECT_FALSE(created.contains(u8("wwdemirbas")));
        p.branchButton();
        EXPECT_EQ(count(p.log(), u8("Supervisor kullanıcı"), QString()), 0);
        EXPECT_EQ(count(p.log(), u8("Gider Gelir"), u8("Oluşturuldu")), 13);
        // The ten entries that read 0 in the first branch step read 1 now that the ledger tables
        // exist.
        EXPECT_EQ(count(p.log(), u8("Sözleşme"), u8("1")), 10);
        for (const auto& r : p.log()) {
            if (r.islem == u8("Supervisor şifre")) {
                EXPECT_EQ(r.aciklama, u8("********"));
            }
            // This runs for every entry, so the password may not leak through any other step's
            // description either.
            EXPECT_FALSE(r.aciklama.contains(u8("Gizli9")));
        }

        // An embedded file has no server logins or owners. Both steps therefore end without an
        // error and report gerekmez.
        EXPECT_EQ(p.createLogin(), QString());
        EXPECT_EQ(p.loginResult(), u8("gerekmez"));
        p.grantOwnership();
        EXPECT_EQ(p.ownershipResult(), u8("gerekmez"));
        p.testConnection(1);
        EXPECT_EQ(p.testResult(), u8("Bağlantı var"));
    }

    // The branch supervisor logs in to the new database.
    g().hata = u8("*");
    // The login reports through hata, so it is preset. For this normal login the mark must still
    // be "*" afterwards.
    g().kullanrenk = 0;
    opf::EKRANRENK(u8("abcd0007"), u8("Admin"), u8("Gizli9"), u8("KNT12345"), core::LoginKind::Normal);
    EXPECT_EQ(g().hata, u8("*"));
    EXPECT_EQ(g().ak_kurum, u8("DENEME KURS MERKEZ"));
    EXPECT_EQ(g().mf_adsoy.toString(), u8("Ayşe Yılmaz"));
    // The connection held in the globals is closed and released before a second run starts on the
    // same database.
    if (g().baglanti) g().baglanti->close();
    g().baglanti.reset();

    // A second run on the complete database inserts nothing.
    Provisioning p;
    ASSERT_TRUE(p.serverCheck(1, QString(), QString()));
    EXPECT_EQ(p.databaseCaption(), u8("GÜNCELLE"));
    EXPECT_EQ(p.branchCaption(), u8("KONTROL"));
    EXPECT_EQ(count(p.log(), u8("Şube"), u8("7")), 1);
    // Adds up the rows of three tables that provisioning fills, so one number taken before and
    // after shows whether the second run added any.
    auto total = [&] {
        return rows(p, "SELECT COUNT(*) FROM wwdemirbas") + rows(p, "SELECT COUNT(*) FROM wwgg4") +
               rows(p, "SELECT COUNT(*) FROM mplan2");
    };
    const qint64 before = total();
    p.databaseButton();
    EXPECT_EQ(count(p.log(), u8("wwdemirbas tablosu"), u8("Açık")), 1);
    p.branchButton();
    // The same thirteen entries that were created in the first run must now be reported as already
    // present.
    EXPECT_EQ(count(p.log(), u8("Gider Gelir"), u8("Daha Önce girilmiş")), 13);
    EXPECT_EQ(count(p.log(), u8("Ders Saatleri"), u8("Mevcut")), 1);
    EXPECT_EQ(total(), before);
}

TEST_F(ProvisioningTest, SecondServerWithoutSettingsAndLoginWithoutKey)
{
    Provisioning p;
    // Only default settings are in place, so the second server has no host to reach. The failed
    // check leaves checked() false, and the buttons then do nothing.
    EXPECT_FALSE(p.serverCheck(2, u8("sa"), u8("x")));
    EXPECT_EQ(p.sqlMark(), Mark::Yok);
    EXPECT_FALSE(p.checked());
    EXPECT_FALSE(p.databaseButtonShown());
    // Without a check nothing runs.
    p.branchButton();
    p.databaseButton();
    EXPECT_TRUE(p.log().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(p.databaseFile()));

    // A server that does not answer; without the password key no login is made or tried.
    core::installSettings().sqlHost = u8("127.0.0.1");
    // Nothing is expected to listen on port 1 of the local machine, and the one second timeout
    // keeps the failing attempt short.
    core::installSettings().sqlPort = 1;
    core::installSettings().loginTimeoutSeconds = 1;
    EXPECT_FALSE(p.serverCheck(1, u8("sa"), u8("x")));
    EXPECT_EQ(p.sqlMark(), Mark::Yok);
    // createLogin stops at the absent key and returns its message, while loginResult keeps the
    // short state for display.
    EXPECT_EQ(p.createLogin(), QString::fromUtf16(customers::kMsgNoSecret));
    EXPECT_EQ(p.loginResult(), u8("login hata"));
    p.testConnection(1);
    EXPECT_EQ(p.testResult(), u8("Bağlantı yok"));
}

}  // namespace
