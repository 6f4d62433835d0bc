// The table check and creation, the backup into local table files and the two coded tools.

#include "service/file_control.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/table/table_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using core::g;
using platform::ResultSet;

// Runs the table check, the backup and the two coded tools against real databases and files. The
// check and the backup walk the same list of table names and write their outcome for each table
// into one control set, which the tests compare with that list position by position. Each test
// builds the set before it is filled, and a second run over it replaces the texts of the first.
// PrintTo lets failed comparisons show readable text, and sits outside the unnamed namespace so
// that lookup through QString finds it.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class FileControlTest : public testenv::DbTest {
protected:
    void SetUp() override
    {
        testenv::DbTest::SetUp();
        core::menu::mainActivationReset();
    }
    // A fresh database holding only the settings table, as provisioning leaves it.
    std::unique_ptr<platform::Connection> settingsOnly()
    {
        auto c = platform::Connection::openSqlite(QDir(workdir()).filePath(QStringLiteral("yeni.db")));
        EXPECT_TRUE(c);
        EXPECT_EQ(c->createTable(*platform::schema::find(g().sql_demir), g().sql_demir), 1);
        return c;
    }
    // Goes by position through rowAt, so the texts come in the set's current order and can be
    // compared with the name list index by index.
    static QStringList column(const ResultSet& rs, const char* name)
    {
        QStringList out;
        const int c = rs.columnIndex(QString::fromLatin1(name));
        for (int p = 0; p < rs.count(); ++p) out << rs.text(rs.rowAt(p), c);
        return out;
    }
    qint64 count(platform::Connection& c, const QString& table)
    {
        auto v = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.dialect().quote(table));
        return v ? v->toLongLong() : -1;
    }
};

TEST_F(FileControlTest, ListHoldsThirtyDeclaredTablesOfTheActiveSeason)
{
    const QStringList names = service::controlTableNames();
    ASSERT_EQ(names.size(), 30);
    // A set drops duplicates, so an equal size proves that no name is listed twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 30);
    for (const QString& n : names) {
        EXPECT_TRUE(platform::schema::find(n)) << n.toStdString();
        // "sinavlar_122023" uses the full 15 characters.
        EXPECT_LE(n.size(), 15) << n.toStdString();
    }
    EXPECT_EQ(names[13], u8("wwdev2023"));
    EXPECT_EQ(names[20], u8("sinavlar_122023"));
    // The settings table is not in the list, which is why settingsOnly() has to create it.
    EXPECT_FALSE(names.contains(g().sql_demir));
}

TEST_F(FileControlTest, NewDatabaseGetsEveryTableThenASecondRunFindsThemEmpty)
{
    auto c = settingsOnly();
    ResultSet& k = service::buildKontrol();
    const QString statement = service::checkTables(*c, k);
    const QStringList names = service::controlTableNames();
    // The two columns tell different things: kayitadet still says that the table was not found,
    // while aciklama says that it has since been created.
    EXPECT_EQ(column(k, "kayitadet"), QStringList(30, u8("Dosya Bulunamadı")));
    QStringList created;
    for (const QString& n : names) created << n + u8(" Oluşturuldu");
    EXPECT_EQ(column(k, "aciklama"), created);
    EXPECT_TRUE(statement.startsWith(u8("CREATE TABLE"))) << statement.toStdString();
    EXPECT_TRUE(statement.contains(g().sql_grup));
    // The walk over the tables must end with the first row current again.
    EXPECT_EQ(k.current(), k.rowAt(0));

    service::checkTables(*c, k);
    EXPECT_EQ(column(k, "aciklama"), QStringList(30, u8("Dosya Bulundu")));
    // Counts are right-aligned in eight characters, so zero is seven blanks and a digit.
    EXPECT_EQ(column(k, "kayitadet"), QStringList(30, u8("       0")));
}

TEST_F(FileControlTest, NewSeasonMakesOnlyItsOwnTablesAndAFoundTableKeepsItsLayout)
{
    // An older, narrower layout of the invoice table with two rows of two institutions.
    ASSERT_EQ(conn().exec(u8("DROP TABLE wwfatura")), 1);
    ASSERT_EQ(conn().exec(u8("CREATE TABLE wwfatura (rec_no INTEGER PRIMARY KEY, darum_a NUMERIC)")), 1);
    ASSERT_EQ(conn().exec(u8("INSERT INTO wwfatura (darum_a) VALUES (1), (2)")), 1);
    g().ak_sezon = 2024;
    // Runs after the season is changed and before the list is built, since the names checked below
    // must be those of 2024.
    opf::sezonislem();
    core::menu::mainActivationReset();
    ResultSet& k = service::buildKontrol();
    service::checkTables(conn(), k);
    const QStringList names = service::controlTableNames(), info = column(k, "aciklama"),
                      counts = column(k, "kayitadet");
    int created = 0;
    for (int i = 0; i < names.size(); ++i) {
        // The schema's own flag decides what to expect: ten tables carry the season in their name
        // and are new, the other twenty are found.
        const bool perSeason = platform::schema::find(names[i])->perSeason;
        EXPECT_EQ(info[i], perSeason ? names[i] + u8(" Oluşturuldu") : u8("Dosya Bulundu")) << names[i].toStdString();
        created += perSeason;
    }
    EXPECT_EQ(created, 10);
    // Both rows count although their darum_a differs; the check does not filter by institution.
    EXPECT_EQ(counts[12], u8("       2"));
    // The column is still unknown, so the found table was neither widened nor made again.
    EXPECT_FALSE(conn().exec(u8("SELECT fat_no FROM wwfatura")) == 1);
    EXPECT_TRUE(conn().tableExists(u8("wwdev2023")));
    EXPECT_TRUE(conn().tableExists(u8("wwdev2024")));
}

TEST_F(FileControlTest, BackupHoldsEveryListedTableAndAFailedWriteKeepsTheEarlierFile)
{
    ASSERT_TRUE(conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("Çiğdem Öztürk")}, {u8("darum_a"), 7}}));
    // A negative darum_a marks a removed student; the backup must hold that row too, hence two
    // rows below.
    ASSERT_TRUE(conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("Silinmiş")}, {u8("darum_a"), -1}}));
    ASSERT_EQ(conn().exec(u8("DROP TABLE wwfatura")), 1);
    g().ak_kurum_a = 12;
    // The folder lies beside the base folder: institution 12, then the seconds of the time in two
    // digits, 07.
    const QString folder = service::backupFolder(workdir(), g().ak_kurum_a, QTime(10, 15, 7));
    EXPECT_EQ(QFileInfo(folder).fileName(), u8("07"));
    EXPECT_EQ(QFileInfo(QFileInfo(folder).absolutePath()).fileName(), u8("12"));
    EXPECT_EQ(QFileInfo(QFileInfo(folder).absolutePath()).absolutePath(), QFileInfo(QFileInfo(workdir()).absolutePath()).absoluteFilePath());
    const QString base = QDir(workdir()).filePath(u8("bin"));
    // A base one level deeper makes the result 12/07 inside the test's own work folder.
    const QString inside = service::backupFolder(base, 12, QTime(11, 40, 7));
    ASSERT_EQ(inside, QDir(workdir()).filePath(u8("12/07")));

    ResultSet& k = service::buildKontrol();
    QString error;
    ASSERT_TRUE(service::backupTables(conn(), k, inside, &error)) << error.toStdString();
    const QStringList names = service::controlTableNames(), info = column(k, "aciklama");
    for (int i = 0; i < names.size(); ++i) {
        const QString path = QDir(inside).filePath(names[i] + u8(".ktb"));
        if (names[i] == g().sql_fatura) {
            // A missing table is noted in its row and leaves no file, and the run goes on with the
            // rest.
            EXPECT_EQ(info[i], u8("Dosya Bulunamadı"));
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        EXPECT_EQ(info[i], u8("Yedekleme Yapıldı")) << names[i].toStdString();
        QString why;
        auto back = platform::loadTableFile(path, &why);
        ASSERT_TRUE(back) << names[i].toStdString() << why.toStdString();
        EXPECT_EQ(back->columnCount(), platform::schema::find(names[i])->columns.size()) << names[i].toStdString();
        // Masks the group and other read bits; an empty result means that neither may read the
        // file.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }
    EXPECT_EQ(QFileInfo(inside).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    auto students = platform::loadTableFile(QDir(inside).filePath(u8("wwogrenciler.ktb")));
    ASSERT_TRUE(students);
    ASSERT_EQ(students->count(), 2);
    EXPECT_EQ(students->text(0, students->columnIndex(u"adisoyadi")), u8("Çiğdem Öztürk"));

    // A second run whose file cannot be written keeps the first file and says so.
    const QString studentsFile = QDir(inside).filePath(u8("wwogrenciler.ktb"));
    // Files may not grow beyond the earlier file: the larger new one cannot be written whole.
    ASSERT_TRUE(conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("Üçüncü")}}));
    const qint64 earlier = QFileInfo(studentsFile).size();
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowers just the soft limit; the hard one stays, so the saved value can be put back.
    small.rlim_cur = rlim_t(earlier);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is held until the limit is restored, because a failing assertion here would leave
    // the limit on for later tests. One unwritten file does not fail the run: it is told in that
    // table's row.
    const bool ran = service::backupTables(conn(), k, inside, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(column(k, "aciklama")[0].startsWith(u8("Yedekleme yapılamadı: ")));
    students = platform::loadTableFile(studentsFile);
    ASSERT_TRUE(students);
    // Two students, not three: the earlier file is still there and readable.
    EXPECT_EQ(students->count(), 2);
}

TEST_F(FileControlTest, CodedToolsNeedBothCodesAndDeclaredNames)
{
    auto& s = core::installSettings();
    s.fileAccessCode1 = u8("123456");
    s.fileAccessCode2 = u8("4321");
    EXPECT_TRUE(service::fileCodesMatch(u8("123456"), u8("4321")));
    EXPECT_FALSE(service::fileCodesMatch(u8("123456"), u8("0")));
    EXPECT_FALSE(service::fileCodesMatch(u8("0"), u8("4321")));
    // With the second code unset, "0" must not pass for it.
    s.fileAccessCode2.clear();
    EXPECT_FALSE(service::fileCodesMatch(u8("123456"), u8("0")));

    // Blanks around the name are ignored, and 1 means dropped.
    EXPECT_EQ(service::dropTable(conn(), u8("  wwfatura ")), 1);
    EXPECT_FALSE(conn().tableExists(u8("wwfatura")));
    EXPECT_EQ(service::dropTable(conn(), u8("wwfatura")), -1);
    EXPECT_EQ(service::dropTable(conn(), QString()), -1);
    // The whole text is taken as one name; no such table is declared, so nothing runs and the
    // answer is -1.
    EXPECT_EQ(service::dropTable(conn(), u8("wwogrenciler; DROP TABLE wwmuhasebe")), -1);
    EXPECT_TRUE(conn().tableExists(u8("wwmuhasebe")));
    EXPECT_EQ(service::dropNotice(u8("wwfatura"), -1), u8("wwfatura        -1"));

    // Fills columns that browsing must blank beside one that it shows: uu2 and uu7 come back
    // empty, uu6 as stored, and likewise sbh_aks of the student below.
    ASSERT_TRUE(conn().insertRow(g().sql_demir, {{u8("kes_sil_ad"), 10}, {u8("uu2"), u8("smsgizli")}, {u8("uu7"), u8("hash")},
                                                 {u8("uu6"), u8("ADMIN")}}));
    ASSERT_TRUE(conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("Ali")}, {u8("sbh_aks"), u8("12345")}}));
    ResultSet rows;
    ASSERT_TRUE(service::browseTable(conn(), u8("wwdemirbas"), rows));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.text(0, rows.columnIndex(u"uu6")), u8("ADMIN"));
    EXPECT_TRUE(rows.text(0, rows.columnIndex(u"uu2")).isEmpty());
    EXPECT_TRUE(rows.text(0, rows.columnIndex(u"uu7")).isEmpty());
    ASSERT_TRUE(service::browseTable(conn(), u8("wwogrenciler"), rows));
    EXPECT_TRUE(rows.text(0, rows.columnIndex(u"sbh_aks")).isEmpty());
    EXPECT_FALSE(service::browseTable(conn(), u8("wwfatura"), rows));
}

}  // namespace
