/*
 * Covers the path of a login from the typed fields to the loaded globals. Input checks and the
 * names derived from a branch code come first, then the slots where known branches are kept, then
 * whole logins against an embedded SQLite branch and against a server that does not answer. A
 * login takes two calls in fixed order: opf::matnet prepares the connection parts in
 * g().baglantiParca, then opf::EKRANRENK connects and checks the credentials. The outcome is left
 * in g().hata: "*" for staff, "+" for a teacher, "-" for a student, else a message. g() and
 * installSettings() outlive a test, so the tests reset what they use.
 */
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/provision.h"
#include "platform/db/connection.h"
#include "platform/table/resultset.h"
#include "platform/table/table_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::g;
using core::LoginKind;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }
// The message constants are char16_t texts, so they need their own conversion; comparing with the
// constants keeps the wording out of the tests.
QString msg(const char16_t* s) { return QString::fromUtf16(s); }

// ---- Checks of the dialog ------------------------------------------------------------

struct CheckCase {
    const char* user;
    const char* password;
    const char* code;
    const char16_t* expected;  // nullptr = passes
};

// Lengths are checked in the order user, password, code, and a later failure overwrites an earlier
// one: with 11, 2 and 2 characters the code message remains. Characters are looked at after that,
// and there the first failure wins. An empty or 11 character user name fails, as does a password
// of 2 or 11 characters, while 3 pass.
TEST(LoginChecks, MessageTableLastFailingLengthCheckWins)
{
    const CheckCase cases[] = {
        {"ali", "123", "abcd0001", nullptr},             // small letters pass in upper-cased form
        {"", "123", "abcd0001", core::kMsgUserLength},
        {"ABCDEFGHIJK", "12", "abcd0001", core::kMsgPasswordLength},  // 11 + 2: password message only
        {"ABCDEFGHIJK", "12", "ab", core::kMsgCodeLength},
        {"ALI", "12345678901", "abcd0001", core::kMsgPasswordLength},
        {"ALI", "123", "abcd0001234", core::kMsgCodeLength},
        {"ŞĞÜÖÇİı", "ğüşiöç", "abcd0001", nullptr},     // Turkish letters fold to A-Z
        {"AL-I", "123", "abcd0001", core::kMsgUserChars},
        {"A B", "123", "abcd0001", core::kMsgUserChars},
        {"AL-I", "1*3", "abcd0001", core::kMsgUserChars},  // user name checked first
        {"ALI", "1*3", "abcd0001", core::kMsgPasswordChars},
        {"ALI", "éAB", "abcd0001", core::kMsgPasswordChars},
        {"  ALI  ", "  123 ", " abcd0001 ", nullptr},     // trimmed
        {"STRAßE", "123", "abcd0001", core::kMsgUserChars},  // checked as typed, not as "STRASSE"
        {"ALI", "ßß1", "abcd0001", core::kMsgPasswordChars},
        {"ALİ", "ﬁ12", "abcd0001", core::kMsgPasswordChars},  // the ligature is no "FI"
    };
    for (const auto& c : cases) {
        const QString got = core::credentialCheckMessage(u8(c.user), u8(c.password), u8(c.code));
        EXPECT_EQ(got, c.expected ? msg(c.expected) : QString()) << c.user << " / " << c.password << " / " << c.code;
    }
}

TEST(LoginChecks, NewBranchWordAndNewBranchChecks)
{
    // After trimming and folding it is enough that the text starts with YENI, so "yenişube" counts
    // and "AYENİ" does not.
    for (const char* s : {"yeni", "YENİ", "Yeni", "yenişube", " yeni "})
        EXPECT_TRUE(core::opensNewBranch(u8(s))) << s;
    for (const char* s : {"ali", "YEN", "", "AYENİ"}) EXPECT_FALSE(core::opensNewBranch(u8(s))) << s;

    // The code needs a number above zero behind its four letters: 0000 and 00X1 are refused.
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD0001"), u8("12345")), QString());
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD0000"), u8("12345")), msg(core::kMsgBadDealerCode));
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD00X1"), u8("12345")), msg(core::kMsgBadDealerCode));
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD001S"), u8("12345")), QString());  // teacher and student code
    // Four digits are too few for a control number.
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD0001"), u8("1234")), msg(core::kMsgBadControlNo));
    // Code and control number are both wrong here, and the control number's message is the one
    // that shows.
    EXPECT_EQ(core::newBranchCheckMessage(u8("ABCD0000"), u8("1234")), msg(core::kMsgBadControlNo));
    // A code whose database name cannot be a file name is refused.
    EXPECT_EQ(core::newBranchCheckMessage(u8("A/..0001"), u8("12345")), msg(core::kMsgBadDealerCode));
}

// ---- Names derived from the code -----------------------------------------------------

TEST(LoginNames, DatabaseNameRule)
{
    // The number in a database name is second byte times third byte plus third byte, taken from
    // the lower-cased code in code page 1254. The data code is what precedes the last four
    // characters' place, at most four letters, and the institution is the number behind it without
    // a closing s or o. A tail that is no number gives institution 0 but still a database name; a
    // code of two characters has no third byte and gives none.
    struct Case {
        const char* code;
        const char* data;
        int institution;
        const char* database;
    } cases[] = {
        {"abcd0001", "abcd", 1, "zuvabcd_9801"},    // 98 * 99 + 99
        {"ABCD0001", "abcd", 1, "zuvabcd_9801"},    // the same branch typed in capitals
        {"AIBC0012", "aibc", 12, "zuvaibc_10388"},  // "I" stays "i", never "ı": 105 * 98 + 98
        {"aşcd0001", "aşcd", 1, "zuvaşcd_25245"},   // ş is 254 in code page 1254: 254 * 99 + 99
        {"abc", "abc", 0, "zuvabc_9801"},
        {"abcd00x1", "abcd", 0, "zuvabcd_9801"},
        {"ABCD001S", "abcd", 1, "zuvabcd_9801"},    // a student code of institution 1
        {"abcd12o", "abcd", 12, "zuvabcd_9801"},
        {"abcdx001", "abcd", 0, "zuvabcd_9801"},
        {"ab", "ab", 0, ""},
    };
    for (const auto& c : cases) {
        // The three functions below expect the folded code, so codeLower has to run first;
        // capitals have other byte values and would lead to another database.
        const QString lower = core::codeLower(u8(c.code));
        EXPECT_EQ(core::dataCode(lower), u8(c.data)) << c.code;
        EXPECT_EQ(core::institutionNumber(lower), c.institution) << c.code;
        EXPECT_EQ(core::databaseName(lower), u8(c.database)) << c.code;
    }
    EXPECT_EQ(core::codeUpper(u8("abcdi001")), u8("ABCDI001"));
    EXPECT_EQ(core::codeLower(u8("ABCDI001")), u8("abcdi001"));
    // Turkish capitals fold to their small letters: one code typed two ways is one database.
    EXPECT_EQ(core::codeLower(u8("ÇĞÖŞÜ")), u8("çğöşü"));
    EXPECT_EQ(core::codeUpper(u8("çğöşü")), u8("ÇĞÖŞÜ"));
    EXPECT_EQ(core::databaseName(core::codeLower(u8("AŞÇD0001"))), core::databaseName(core::codeLower(u8("aşçd0001"))));
    // However its i was typed, a code is one code and one database.
    for (const char* typed : {"İSTA0001", "ISTA0001", "ista0001", "ıSTA0001"}) {
        EXPECT_EQ(core::codeLower(u8(typed)), u8("ista0001")) << typed;
        EXPECT_EQ(core::codeUpper(u8(typed)), u8("ISTA0001")) << typed;
        EXPECT_EQ(core::databaseName(core::codeLower(u8(typed))), core::databaseName(u8("ista0001"))) << typed;
    }
    // The equality above would also hold for two empty names, so this makes sure there is a name
    // at all.
    EXPECT_FALSE(core::databaseName(core::codeLower(u8("AŞÇD0001"))).isEmpty());
    // Characters outside code page 1254 make no name (two emoji used to read past the bytes).
    for (const char* bad : {"😀😀0001", "a😀b0001", "ab😀0001", "abцd0001"}) {
        EXPECT_EQ(core::databaseName(core::codeLower(u8(bad))), QString()) << bad;
        // The control number is valid in these calls, so the refusal comes from the code alone.
        EXPECT_EQ(core::newBranchCheckMessage(core::codeUpper(u8(bad)), u8("12345")), msg(core::kMsgBadDealerCode)) << bad;
    }
}

// The password is derived and not stored, so the same inputs must give the same text at each
// login, and each input that counts must change it.
TEST(LoginNames, DatabaseLoginPasswordIsKeyedAndStable)
{
    const QString key = QStringLiteral("kurulum-anahtari");
    const QString p = core::databaseLoginPassword(u8("abcd0001"), u8("ab123"), key);
    ASSERT_EQ(p.size(), 30);
    // Gathers which character classes occur; SQL Server's password policy asks for a mix of them.
    bool upper = false, lower = false, digit = false, punct = false;
    for (QChar c : p) {
        upper |= c.isUpper();
        lower |= c.isLower();
        digit |= c.isDigit();
        punct |= c.isPunct() || c.isSymbol();
        // These characters separate or quote values in a connection string, so a password without
        // them can be put in as it is.
        EXPECT_FALSE(QStringLiteral(";{}='\"").contains(c)) << p.toStdString();
    }
    EXPECT_TRUE(upper && lower && digit && punct) << p.toStdString();
    // Every branch of one data code shares the login: only the data code and the control
    // number (letter case aside) count.
    EXPECT_EQ(core::databaseLoginPassword(u8("abcd0002"), u8("AB123"), key), p);
    // Control number, data code and key are changed one at a time, so each proves its own
    // influence.
    EXPECT_NE(core::databaseLoginPassword(u8("abcd0001"), u8("ab124"), key), p);
    EXPECT_NE(core::databaseLoginPassword(u8("abce0001"), u8("ab123"), key), p);
    EXPECT_NE(core::databaseLoginPassword(u8("abcd0001"), u8("ab123"), key + u'x'), p);
    // No key means no password, which the server login takes as a reason not to try.
    EXPECT_EQ(core::databaseLoginPassword(u8("abcd0001"), u8("ab123"), QString()), QString());

    core::resetGlobals();
    core::installSettings() = core::InstallSettings{};
    core::installSettings().dbLoginSecret = key;
    // matnet reads the key from the install settings, which therefore have to be set before the
    // call.
    opf::matnet(u8("abcd0001"), u8("ab123"));
    // Part 6 is the data code, used as the server's login name, and part 8 the derived password.
    EXPECT_EQ(g().baglantiParca[6], u8("abcd"));
    EXPECT_EQ(g().baglantiParca[8], p);
    // The key must not reach later tests through the shared settings.
    core::installSettings() = core::InstallSettings{};
}

// Host and instance are joined by a backslash as long as no port is set. In braces a closing brace
// is doubled, so the value a;b} travels as {a;b}}}.
TEST(LoginNames, ServerConnectionString)
{
    core::InstallSettings s;
    s.sqlHost = QStringLiteral("10.0.0.5");
    EXPECT_EQ(core::serverConnectionString(s, u8("abcd"), u8("Pw1!"), u8("zuvabcd_9801")),
              u8("Driver={FreeTDS};Server=10.0.0.5\\SQLEXPRESS;TDS_Version=7.4;ClientCharset=UTF-8;"
                 "Uid=abcd;Pwd=Pw1!;Database=zuvabcd_9801;"));
    // A port replaces the instance name: the \SQLEXPRESS part disappears from Server.
    s.sqlPort = 1433;
    s.tdsVersion = QStringLiteral("7.3");
    EXPECT_EQ(core::serverConnectionString(s, u8("abcd"), u8("Pw1!"), u8("zuvabcd_9801")),
              u8("Driver={FreeTDS};Server=10.0.0.5;Port=1433;TDS_Version=7.3;ClientCharset=UTF-8;"
                 "Uid=abcd;Pwd=Pw1!;Database=zuvabcd_9801;"));
    // A value the parser would read as a separator travels in braces.
    EXPECT_TRUE(core::serverConnectionString(s, u8("a;b}"), u8("p"), u8("d")).contains(u8("Uid={a;b}}};")));
}

// ---- Branch slots of the settings store ----------------------------------------------

class BranchStoreTest : public ::testing::Test {
protected:
    // load() gets no path, so the work directory and the files in it have to be in place before it
    // runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        core::setWorkdir(dir_.path());
        testenv::layShippedFiles(dir_.path());
        ASSERT_TRUE(QFile::copy(QDir(dir_.path()).filePath(QStringLiteral("webyazici1/krn_io_1b_.ktb")),
                                QDir(dir_.path()).filePath(QStringLiteral("webyazici1/krn_io_1c_.ktb"))));
        ASSERT_TRUE(store_.load());
    }
    void TearDown() override { core::resetGlobals(); }

    // Declared before store_, so the directory is removed after the store is gone.
    QTemporaryDir dir_;
    core::BranchStore store_;
};

// Slots sit at every fifth record from 5 on, and count is the position of a slot: record 10 gives
// 2. The walk stops at the first record that is free or already holds the code, and collects the
// display names it passed.
TEST_F(BranchStoreTest, WalkOfANewBranch)
{
    // Empty store: the first slot record.
    auto w = store_.walkFor(u8("ABCD0001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->record, 5);
    EXPECT_EQ(w->count, 1);

    // Name after slot: writeSlot sets the display name to the code, so the other order would lose
    // MERKEZ.
    store_.writeSlot(5, u8("ABCD0001"), u8("11111"));
    store_.setName(5, u8("MERKEZ"));
    // Leaves record 10 free on purpose, for the walk that must stop there.
    store_.writeSlot(15, u8("EFGH0002"), u8("22222"));
    // A code with a slot, no free record before it: the slot is reused.
    w = store_.walkFor(u8("ABCD0001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->record, 5);
    EXPECT_EQ(w->count, 1);
    // A free record (10) before the code's own slot (15): the free record is taken.
    w = store_.walkFor(u8("EFGH0002"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->record, 10);
    EXPECT_EQ(w->count, 2);
    // The name of record 5 is listed, while record 15 lies behind the stop and is not.
    EXPECT_EQ(w->names, QStringList{u8("MERKEZ")});

    // Reusing a slot changes the control number and resets the display name.
    store_.writeSlot(5, u8("ABCD0001"), u8("33333"));
    ASSERT_TRUE(store_.save());
    // A second store shows what reached the disk, not what the first still holds in memory.
    core::BranchStore again;
    ASSERT_TRUE(again.load());
    const auto slots = again.inUse();
    // ASSERT, because the next lines index into the list.
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0].record, 5);
    EXPECT_EQ(slots[0].control, u8("33333"));
    EXPECT_EQ(slots[0].name, u8("ABCD0001"));
    EXPECT_EQ(slots[1].record, 15);
    core::fillBranchGlobals(again);
    EXPECT_EQ(g().subeadet, 2);
    // The globals number the used slots without gaps from 1, so record 15 is branch 2 although its
    // position in the store is 3.
    EXPECT_EQ(g().muhsabit[2].toString(), u8("EFGH0002"));
}

// Records 5 to 300 in steps of 5 make 60 slots. Record 10 gets the code K0100001, the one looked
// up below.
TEST_F(BranchStoreTest, FullStoreStopsNowhere)
{
    for (int record = 5; record <= 300; record += 5)
        store_.writeSlot(record, QStringLiteral("K%1").arg(record, 3, 10, QChar(u'0')) + u8("0001"), u8("12345"));
    EXPECT_EQ(store_.inUse().size(), 60);
    // Neither a free record nor the code itself is found, so the result is empty and no slot is
    // overwritten.
    EXPECT_FALSE(store_.walkFor(u8("ZZZZ0001")));
    // The code of a slot is still found, at its position.
    auto w = store_.walkFor(u8("K0100001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->record, 10);
    EXPECT_EQ(w->count, 2);
}

// The slot number is stored as text ten characters wide, so 12 has eight blanks before it.
TEST_F(BranchStoreTest, LastChosenSlotRightAlignedInRecordThree)
{
    EXPECT_EQ(store_.lastSlot(), 1);  // the template's value
    store_.setLastSlot(12);
    ASSERT_TRUE(store_.save());
    core::BranchStore again;
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.lastSlot(), 12);
    // Row indexes count from 0, so 2 is the third record.
    EXPECT_EQ(again.table().text(2, again.table().columnIndex(u"style")), u8("        12"));
}

// ---- EKRANRENK against an embedded branch database -----------------------------------

class LoginTest : public ::testing::Test {
protected:
    // Shared state is cleared first. The work directory is set before the database file is asked
    // for, because embeddedDatabaseFile receives just the name. Provisioning then creates
    // institution 1 with the supervisor ADMIN, and the rows for the other kinds of login are added
    // through db_.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        platform::CursorRegistry::instance().closeAll();
        core::setWorkdir(dir_.path());
        core::installSettings() = core::InstallSettings{};
        file_ = core::embeddedDatabaseFile(u8("zuvabcd_9801"));
        QString error;
        // The four texts are the institution's name, the supervisor's full name, the user name and
        // the password; 2023 is the season.
        ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 1, {u8("MERKEZ ŞUBE"), u8("Ayşe Yılmaz"), u8("ADMIN"), u8("GIZLI1")},
                                                  2023, &error))
            << error.toStdString();
        // A connection of the test's own, beside the one a login opens in g().baglanti, to add
        // rows and later read what the login wrote.
        db_ = platform::Connection::openSqlite(file_);
        ASSERT_TRUE(db_);
        // A user with flag 16 refused, a teacher, students.
        QString flags = u8("1") + QString(49, u' ');
        // Fifty characters, one per flag. The text counts from 0 and matfen from 1, so index 15 is
        // flag 16. The blanks are read as permission 1.
        flags[15] = u'2';
        insert(u8("wwdemirbas"), {{u8("kes_sil_ad"), 20}, {u8("darum_a"), 1}, {u8("uu6"), u8("ALI")},
                                  {u8("uu7"), core::hashPassword(u8("PAROLA"))}, {u8("uu8"), u8("Ali Veli")},
                                  {u8("uu1"), flags}});
        // The key is kept because a teacher logs in with the record number as user name.
        teacher_ = insert(u8("wwogretmen"), {{u8("adisoyadi"), u8("Mehmet Öz")}, {u8("darum_a"), 1}, {u8("sezon"), 2023},
                                             {u8("darum_s"), core::hashPassword(u8("OGRT1"))}});
        // Same user name and password as the next student but inserted first, so key order and
        // name order give different winners.
        student(u8("Zeynep Kaya"), u8("ogr1"), u8("1234"), 2023, 0);
        ahmet_ = student(u8("Ahmet Kaya"), u8("ogr1"), u8("1234"), 2023, 0);  // first by name
        // These three differ from a student who gets in by one thing each: a three character
        // password, season 2022, group 6.
        student(u8("Kısa Şifre"), u8("ogr2"), u8("123"), 2023, 0);
        student(u8("Eski Sezon"), u8("ogr3"), u8("1234"), 2022, 0);
        student(u8("Aday Öğrenci"), u8("ogr4"), u8("1234"), 2023, 6);
    }
    void TearDown() override
    {
        // Connections and cursors are closed before dir_ deletes the database file, since an open
        // file cannot be removed on some platforms.
        db_.reset();
        platform::CursorRegistry::instance().closeAll();
        core::resetGlobals();
        core::installSettings() = core::InstallSettings{};
    }

    // Returns a value, so it cannot use ASSERT: a failed insert is recorded with the database's
    // message and the key becomes 0.
    qint64 insert(const QString& table, const platform::Params& values)
    {
        auto key = db_->insertRow(table, values);
        EXPECT_TRUE(key) << db_->lastError().toStdString();
        return key.value_or(0);
    }
    qint64 student(const QString& name, const QString& user, const QString& password, int season, int group)
    {
        // Institution 1 is fixed; season and group vary, as the student search depends on them.
        // The number is right-aligned in ten characters and has to come back with its blanks.
        return insert(u8("wwogrenciler"), {{u8("adisoyadi"), name}, {u8("darum_a"), 1}, {u8("sezon"), season},
                                           {u8("kes_sil_ad"), group}, {u8("hihs"), user}, {u8("sbh_aks"), password},
                                           {u8("no"), u8("        17")}, {u8("sinif"), u8("12-A")}, {u8("seviye"), 12},
                                           {u8("okul"), u8("FEN")}});
    }
    // One first-login attempt.
    QString login(const QString& user, const QString& password, LoginKind kind = LoginKind::Normal,
                  const QString& code = QStringLiteral("abcd0001"))
    {
        // "*" is set before the attempt and still stands after a staff login, while failures and
        // the other kinds of login replace it. matnet has to run before EKRANRENK, which connects
        // with the parts it leaves.
        g().hata = QStringLiteral("*");
        opf::matnet(code, u8("12345"));
        opf::EKRANRENK(code, user, password, u8("12345"), kind);
        return g().hata;
    }

    // Destroyed after db_, which is declared later.
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<platform::Connection> db_;
    qint64 teacher_ = 0, ahmet_ = 0;
};

TEST_F(LoginTest, SupervisorLogsInAndLoadsTheInstitution)
{
    // Correct credentials leave the preset "*" untouched.
    EXPECT_EQ(login(u8("ADMIN"), u8("GIZLI1")), u8("*"));
    auto& G = g();
    EXPECT_EQ(G.mf_adsoy.toString(), u8("Ayşe Yılmaz"));
    EXPECT_EQ(G.ak_kurum, u8("MERKEZ ŞUBE"));
    EXPECT_EQ(G.ak_kurum_a.toInt(), 1);
    EXPECT_EQ(G.ak_data.toString(), u8("abcd"));
    EXPECT_EQ(G.databasee.toString(), u8("zuvabcd_9801"));
    // -1 in matfen[1] marks the supervisor; an ordinary user has 1 there. The remaining 49 flags
    // are open.
    EXPECT_EQ(G.matfen[1].toInt(), -1);
    for (int n = 2; n <= 50; ++n) EXPECT_EQ(G.matfen[n].toInt(), 1) << n;
    EXPECT_EQ(G.msbaslik.toString(), QString());
    // The filter carries parameter names and not values, so it follows later changes of ak_kurum_a
    // and ak_sezon.
    EXPECT_EQ(G.ak_kosul_c, u8("darum_a = :ak_kurum_a AND sezon = :ak_sezon"));
    ASSERT_TRUE(G.baglanti);
    EXPECT_TRUE(G.baglanti->isOpen());
    // Lesson start times of the new database: ten weekday hours.
    EXPECT_EQ(G._derssaat[0][0], u8("09:00"));
    // First index is the lesson from 0, second the kind of day, 0 for weekdays. Ten hours from
    // 09:00 end at 18:00.
    EXPECT_EQ(G._derssaat[9][0], u8("18:00"));
    EXPECT_EQ(G._derssaat[10][0], QString());
    // The number of the last lesson that has a start time.
    EXPECT_EQ(G.maxsaat, 10);
}

// One difference per row: password, letter case, kind of login, code suffix or database. A teacher
// login that finds no teacher falls back to the supervisor, while a student login has no such
// fallback.
TEST_F(LoginTest, StaffOutcomes)
{
    struct Case {
        const char* user;
        const char* password;
        LoginKind kind;
        const char* code;
        const char16_t* expected;
    } cases[] = {
        {"ADMIN", "GIZLI2", LoginKind::Normal, "abcd0001", core::kMsgStaffNotFound},
        {"admin", "GIZLI1", LoginKind::Normal, "abcd0001", core::kMsgStaffNotFound},  // case counts
        {"ADMIN", "gizli1", LoginKind::Normal, "abcd0001", core::kMsgStaffNotFound},
        {"ADMIN", "GIZLI1", LoginKind::Normal, "abcd0001s", core::kMsgStaffNotFound},  // S/O codes: no staff
        {"ALI", "PAROLA", LoginKind::Normal, "abcd0001o", core::kMsgStaffNotFound},
        {"ADMIN", "GIZLI1", LoginKind::Normal, "abcd001S", core::kMsgStaffNotFound},  // as kullanicinew takes it
        {"ADMIN", "GIZLI1", LoginKind::Teacher, "abcd0001", u"*"},  // no such teacher: supervisor
        {"ADMIN", "GIZLI1", LoginKind::Student, "abcd0001", core::kMsgStudentNotFound},
        {"ADMIN", "GIZLI1", LoginKind::Normal, "abce0001", core::kMsgDatabase},  // no database file
        {"ALI", "PAROLA", LoginKind::Normal, "abcd0001", u"*"},
    };
    for (const auto& c : cases) {
        // Drops the connection of the row before; with it still open the next login would count as
        // a re-login and skip connecting.
        core::resetGlobals();
        EXPECT_EQ(login(u8(c.user), u8(c.password), c.kind, u8(c.code)), msg(c.expected))
            << c.user << " " << c.password << " " << c.code;
        // A failed first login keeps no connection.
        EXPECT_EQ(bool(g().baglanti), g().hata == u"*") << c.user << " " << c.code;
    }
}

TEST_F(LoginTest, UserFlagsAndHandOver)
{
    ASSERT_EQ(login(u8("ALI"), u8("PAROLA")), u8("*"));
    const auto& G = g();
    EXPECT_EQ(G.mf_adsoy.toString(), u8("Ali Veli"));
    // 1 and not the supervisor's -1, so the user's own flags apply.
    EXPECT_EQ(G.matfen[1].toInt(), 1);
    EXPECT_EQ(G.matfen[15].toInt(), 1);
    // The "2" at index 15 of the stored text.
    EXPECT_EQ(G.matfen[16].toInt(), 2);
    EXPECT_EQ(G.matfen[50].toInt(), 1);
    // degisken1 to degisken5 hand the user on: full name, user name, stored hash, record key, and
    // 0.
    EXPECT_EQ(G.degisken1.toString(), u8("Ali Veli"));
    EXPECT_EQ(G.degisken2.toString(), u8("ALI"));
    EXPECT_TRUE(core::isPasswordHash(G.degisken3.toString()));  // never the typed password
    EXPECT_GT(G.degisken4.toLongLong(), 0);
    EXPECT_EQ(G.degisken5.toInt(), 0);
    // Institution data is loaded for a user too.
    EXPECT_EQ(G.ak_kurum, u8("MERKEZ ŞUBE"));
}

TEST_F(LoginTest, TeacherLogin)
{
    // The user name of a teacher is the record number written out.
    const QString id = QString::number(teacher_);
    EXPECT_EQ(login(id, u8("OGRT1"), LoginKind::Teacher), u8("+"));
    // The teacher's name goes into both fields.
    EXPECT_EQ(g().a_ogretmen_a.toString(), u8("Mehmet Öz"));
    EXPECT_EQ(g().mf_adsoy.toString(), u8("Mehmet Öz"));
    EXPECT_EQ(g().a_ogretmen_n.toLongLong(), teacher_);
    EXPECT_TRUE(g().baglanti);

    core::resetGlobals();
    EXPECT_EQ(login(id, u8("OGRT2"), LoginKind::Teacher), msg(core::kMsgStaffNotFound));
    core::resetGlobals();
    // The id must be a number as a whole; reading just its leading digits would let this one in.
    EXPECT_EQ(login(id + u8("x"), u8("OGRT1"), LoginKind::Teacher), msg(core::kMsgStaffNotFound));
    // A teacher code of the same institution (8 characters, as the new-branch dialog takes it).
    core::resetGlobals();
    EXPECT_EQ(login(id, u8("OGRT1"), LoginKind::Teacher, u8("abcd001o")), u8("+"));
    // Teacher credentials without the teacher box are no staff login.
    core::resetGlobals();
    // The same id and password fail under LoginKind::Normal, because teachers are looked up under
    // their own kind alone.
    EXPECT_EQ(login(id, u8("OGRT1")), msg(core::kMsgStaffNotFound));
}

// Puts "#1" texts into the three password columns and logs in once for each. A good login must
// write a "#2" text of the same password in its place, as the clear password is at hand at that
// moment.
TEST_F(LoginTest, OlderStoredPasswordsAreReplacedAtTheNextGoodLogin)
{
    // PBKDF2 texts as an earlier version stored them.
    struct Row {
        const char* table;
        const char* column;
        const char* where;
        const char* old;
    } rows[] = {
        {"wwdemirbas", "uu7", "uu6 = 'ADMIN'", "#1AQIDBAUGAZOz7tYw0ElIf9DHz6L1"},  // GIZLI1
        {"wwdemirbas", "uu7", "uu6 = 'ALI'", "#1ESIzRFVml-gQ2zMyXQVLrDQCzBWP"},    // PAROLA
        {"wwogretmen", "darum_s", "1 = 1", "#1oQLzBHWGS2hc5sAN1PVDxrAUz2Pu"},      // OGRT1
    };
    // Reads one password column through the test's own connection, so it sees what is in the
    // database and not what the login holds. A failed query gives an empty text.
    auto stored = [&](const Row& r) {
        return db_->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(u8(r.column), u8(r.table), u8(r.where)))
            .value_or(QVariant())
            .toString();
    };
    // exec returns the number of changed rows. Exactly 1 proves that each condition hits its one
    // row; "1 = 1" does so because there is a single teacher.
    for (const Row& r : rows)
        ASSERT_EQ(db_->exec(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3").arg(u8(r.table), u8(r.column), u8(r.where)),
                            {{QStringLiteral("v"), u8(r.old)}}),
                  1);

    const QString teacher = QString::number(teacher_);
    EXPECT_EQ(login(u8("ALI"), u8("YANLIS")), msg(core::kMsgStaffNotFound));
    EXPECT_EQ(stored(rows[1]), u8(rows[1].old));  // a failed login changes nothing

    // In the same order as rows, since one index is used for both. nullptr stands for the
    // teacher's id, which is known only at run time.
    struct Login {
        const char* user;
        const char* password;
        LoginKind kind;
        const char* result;
    } logins[] = {{"ADMIN", "GIZLI1", LoginKind::Normal, "*"},
                  {"ALI", "PAROLA", LoginKind::Normal, "*"},
                  {nullptr, "OGRT1", LoginKind::Teacher, "+"}};
    for (int i = 0; i < 3; ++i) {
        const Login& l = logins[i];
        const QString user = l.user ? u8(l.user) : teacher;
        core::resetGlobals();
        ASSERT_EQ(login(user, u8(l.password), l.kind), u8(l.result)) << i;
        const QString now = stored(rows[i]);
        EXPECT_TRUE(now.startsWith(u8("#2"))) << now.toStdString();
        // The new text must still accept the password, not merely look newer.
        EXPECT_TRUE(core::checkPassword(u8(l.password), now));
        // degisken3 has to hold the replaced text; the old one would no longer equal the column.
        if (i == 1) {  // a user hands the stored text on
            EXPECT_EQ(g().degisken3.toString(), now);
        }
        // Repeats the login from a clean state. The column already holds a "#2" text, so this time
        // it must stay as it is.
        core::resetGlobals();
        EXPECT_EQ(login(user, u8(l.password), l.kind), u8(l.result)) << i;  // and it lets in again
        EXPECT_EQ(stored(rows[i]), now);
    }
}

TEST_F(LoginTest, StudentLoginSearchesRegisteredStudentsOfTheSeason)
{
    EXPECT_EQ(login(u8("ogr1"), u8("1234"), LoginKind::Student), u8("-"));
    const auto& G = g();
    // Ahmet was inserted after Zeynep, so a search by key would have found her.
    EXPECT_EQ(G.ak_oid.toLongLong(), ahmet_);  // the first by name wins
    EXPECT_EQ(G.ak_oad.toString(), u8("Ahmet Kaya"));
    EXPECT_EQ(G.a_ogretmen_a.toString(), u8("Ahmet Kaya"));
    EXPECT_EQ(G.ak_osin.toString(), u8("12-A"));
    EXPECT_EQ(G.ak_ono.toString(), u8("        17"));
    EXPECT_EQ(G.ak_ookul.toString(), u8("FEN"));
    // ak_otc receives the name used to log in.
    EXPECT_EQ(G.ak_otc.toString(), u8("ogr1"));
    EXPECT_EQ(G.ak_osev.toInt(), 12);

    for (const char* user : {"ogr2", "ogr3", "ogr4"}) {  // short password, other season, candidate
        core::resetGlobals();
        // ogr2 is tried with its correct password, so its length is what fails. std::string makes
        // the comparison one of text and not of pointers.
        EXPECT_EQ(login(u8(user), user == std::string("ogr2") ? u8("123") : u8("1234"), LoginKind::Student),
                  msg(core::kMsgStudentNotFound))
            << user;
        // A refused student leaves no open connection behind.
        EXPECT_FALSE(g().baglanti);
    }
}

TEST_F(LoginTest, MaxsaatFromASaturdaySlotTwelve)
{
    // Saturday is uu21..uu25, 20 characters each: slot 12 is characters 16..20 of uu23.
    ASSERT_EQ(db_->exec(u8("UPDATE wwdemirbas SET uu23 = :v WHERE kes_sil_ad = 11 AND darum_a = 1"),
                        {{u8("v"), QString(15, u' ') + u8("09:00")}}),
              1);
    // The update put 15 blanks before the time: four slots of five characters per field, so uu23
    // holds slots 9 to 12 and offset 15 is slot 12.
    ASSERT_EQ(login(u8("ADMIN"), u8("GIZLI1")), u8("*"));
    // Weekdays end at lesson 10 and Saturday at 12; the larger one counts.
    EXPECT_EQ(g().maxsaat, 12);
    EXPECT_EQ(g()._derssaat[11][1], u8("09:00"));
    EXPECT_EQ(g()._derssaat[11][0], QString());
    // Slot 11 stays empty. A gap does not end the count.
    EXPECT_EQ(g()._derssaat[10][1], QString());

    // A failed attempt on this branch, then another branch of the same database: its own
    // ten hours, nothing left of the branch tried before.
    QString error;
    // Adds institution 2 to the same file with its own supervisor and its own ten hours.
    ASSERT_TRUE(core::provisionEmbeddedBranch(file_, 2, {u8("İKİNCİ"), u8("Ad Soyad"), u8("YONETICI"), u8("GIZLI2")},
                                              2023, &error))
        << error.toStdString();
    core::resetGlobals();
    ASSERT_EQ(login(u8("ADMIN"), u8("YANLIS")), msg(core::kMsgStaffNotFound));
    // The hours are read before the password is judged, so even the refused attempt leaves branch
    // 1's twelve behind.
    EXPECT_EQ(g().maxsaat, 12);
    // There is no reset before this login on purpose: it has to clear the leftovers itself, or
    // slot 12 of branch 1 would still show.
    ASSERT_EQ(login(u8("YONETICI"), u8("GIZLI2"), LoginKind::Normal, u8("abcd0002")), u8("*"));
    EXPECT_EQ(g().maxsaat, 10);
    EXPECT_EQ(g()._derssaat[11][1], QString());
    EXPECT_EQ(g()._derssaat[9][0], u8("18:00"));
}

TEST_F(LoginTest, ReloginSwitchesToAnotherUserOnTheOpenConnection)
{
    ASSERT_EQ(login(u8("ADMIN"), u8("GIZLI1")), u8("*"));
    // Kept as a bare address, just to compare it after the re-login.
    platform::Connection* kept = g().baglanti.get();
    // With a key set, matnet derives a password even for a login that opens no connection; the
    // check of part 8 below needs one to have been there.
    core::installSettings().dbLoginSecret = QStringLiteral("anahtar");
    g().kullanrenk = 1;
    g().maxsaat = 10;

    // A failed re-login changes nobody.
    EXPECT_EQ(login(u8("ALI"), u8("YANLIS"), LoginKind::Normal, u8("0001")), msg(core::kMsgStaffNotFound));
    // Staff credentials under the student kind fail as well, and by the next two lines the
    // supervisor is still the current user with flag -1.
    EXPECT_EQ(login(u8("ALI"), u8("PAROLA"), LoginKind::Student, u8("0001")), msg(core::kMsgStudentNotFound));
    EXPECT_EQ(g().mf_adsoy.toString(), u8("Ayşe Yılmaz"));
    EXPECT_EQ(g().matfen[1].toInt(), -1);

    // The code has no data letters here, just the institution number, because the database is
    // already open.
    EXPECT_EQ(login(u8("ALI"), u8("PAROLA"), LoginKind::Normal, u8("0001")), u8("*"));
    EXPECT_EQ(g().mf_adsoy.toString(), u8("Ali Veli"));
    // The supervisor's -1 must be replaced; left in place it would give the user the supervisor's
    // mark.
    EXPECT_EQ(g().matfen[1].toInt(), 1);
    EXPECT_EQ(g().matfen[16].toInt(), 2);
    EXPECT_EQ(g().baglanti.get(), kept);   // no new connection
    EXPECT_TRUE(g().baglantiParca[8].isEmpty());  // the derived password is not kept
    EXPECT_EQ(g().maxsaat, 10);            // lesson times are not read again
    EXPECT_EQ(g().ak_kurum_a.toInt(), 1);
}

// Three ways to end without a connection, each giving the same message: a closed port, an instance
// that cannot be resolved, and no derivation key.
TEST(LoginServer, UnreachableServerEndsWithTheConnectionMessage)
{
    QTemporaryDir dir;
    core::resetGlobals();
    core::setWorkdir(dir.path());
    // A local port that nobody listens on.
    quint16 port = 0;
    {
        // The system picks a free port for the probe. The inner block closes it again, so the
        // login finds nobody listening there.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // A reference, so the later changes to s act on the settings that matnet and EKRANRENK read.
    auto& s = core::installSettings();
    s = core::InstallSettings{};
    s.sqlHost = QStringLiteral("127.0.0.1");
    s.sqlPort = port;
    s.loginTimeoutSeconds = 2;
    // Needed for the attempt to take place at all; the last part of the test shows the case
    // without it.
    s.dbLoginSecret = QStringLiteral("anahtar");

    g().hata = QStringLiteral("*");
    // Repeated before each attempt, because EKRANRENK empties the password part when it is done.
    opf::matnet(u8("abcd0001"), u8("12345"));
    opf::EKRANRENK(u8("abcd0001"), u8("ADMIN"), u8("GIZLI1"), u8("12345"), LoginKind::Normal);
    EXPECT_EQ(g().hata, msg(core::kMsgConnection));
    EXPECT_FALSE(g().baglanti);
    EXPECT_TRUE(g().baglantiParca[8].isEmpty());  // the derived password is not kept

    // A named instance whose server does not answer its browser ends within the time limit.
    s.sqlPort = 0;
    // Port 0 brings the instance name back into use, and the instance's real port has to be asked
    // from the server's browser service.
    s.sqlInstance = QStringLiteral("SQLEXPRESS");
    s.loginTimeoutSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    g().hata = QStringLiteral("*");
    opf::matnet(u8("abcd0001"), u8("12345"));
    opf::EKRANRENK(u8("abcd0001"), u8("ADMIN"), u8("GIZLI1"), u8("12345"), LoginKind::Normal);
    EXPECT_EQ(g().hata, msg(core::kMsgConnection));
    // The limit is one second; five leave room for a slow machine and still catch a wait that
    // ignores it.
    EXPECT_LT(clock.elapsed(), 5000);

    // Without a derivation key there is no password the server could know: no attempt.
    s.dbLoginSecret.clear();
    g().hata = QStringLiteral("*");
    opf::matnet(u8("abcd0001"), u8("12345"));
    opf::EKRANRENK(u8("abcd0001"), u8("ADMIN"), u8("GIZLI1"), u8("12345"), LoginKind::Normal);
    EXPECT_EQ(g().hata, msg(core::kMsgConnection));
    // This test has no fixture to clean up after it, so it restores the shared settings and
    // globals itself.
    s = core::InstallSettings{};
    core::resetGlobals();
}

}  // namespace
