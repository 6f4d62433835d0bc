/*
 * Covers the permission flags of user accounts and the saving of the accounts themselves. Flags
 * travel as a FlagSet between a 50-character text in column uu1 and the cursor yetkiler, while
 * flagAllowed and isSupervisor answer from the global matfen cells. The plain tests need no
 * database; the Accounts tests insert rows into wwdemirbas, call the core functions and then
 * compare both the cursors and the stored columns. An account save passes accountCheckMessage's
 * rules and a check for a user name already taken before anything is written.
 */
#include "core/permissions.h"

#include "core/globals.h"
#include "core/passwords.h"
#include "platform/table/resultset.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;

namespace {

// Builds the expected set from flag numbers, which count from 1 while the cells count from 0:
// refusing 16 clears f[15]. Numbers must lie between 1 and the size of the set, since n - 1 is
// used directly as the index.
core::FlagSet allowedExcept(std::initializer_list<int> refused)
{
    core::FlagSet f;
    f.fill(true);
    for (int n : refused) f[size_t(n - 1)] = false;
    return f;
}

// A flag is allowed when its character is 1 or a blank and refused for the other characters tried
// here: 2, 0 and x. Missing text and missing trailing characters count as blanks, so an account
// without stored flags may do everything.
TEST(PermissionFlags, StoredTextReadsAsAllowedAndRefusedFlags)
{
    struct Case {
        QVariant stored;
        core::FlagSet want;
    };
    const QString blanks = QString(50, u' ');
    QString two16 = QStringLiteral("1") + QString(49, u' ');
    // Index 15 is flag 16.
    two16[15] = u'2';
    QString oddChars = QString(50, u'1');
    oddChars[1] = u'0';
    oddChars[49] = u'x';
    for (const Case& c : {
             Case{QVariant(), allowedExcept({})},                                  // no text: all allowed
             Case{QVariant(QMetaType::fromType<QString>()), allowedExcept({})},  // null text
             Case{QStringLiteral("1") + QString(49, u' '), allowedExcept({})},
             Case{two16, allowedExcept({16})},
             Case{blanks, allowedExcept({})},
             Case{QStringLiteral("22"), allowedExcept({1, 2})},  // short text: the rest count as blanks
             Case{oddChars, allowedExcept({2, 50})},
         }) {
        EXPECT_EQ(core::flagsFromText(c.stored), c.want) << c.stored.toString().toStdString();
    }
}

// Writing uses just 1 and 2, never blanks or 0. Flags therefore survive the trip to text and back,
// but a stored text with blanks is not reproduced character for character.
TEST(PermissionFlags, EditorTextRoundTrip)
{
    EXPECT_EQ(core::flagsToText(allowedExcept({})), QString(50, u'1'));
    core::FlagSet none;
    none.fill(false);
    EXPECT_EQ(core::flagsToText(none), QString(50, u'2'));
    const core::FlagSet some = allowedExcept({1, 3, 20, 50});
    const QString text = core::flagsToText(some);
    EXPECT_EQ(text.size(), 50);
    EXPECT_EQ(text[0], u'2');
    EXPECT_EQ(text[1], u'1');
    EXPECT_EQ(core::flagsFromText(text), some);
}

TEST(PermissionFlags, MatfenDecidesAndTheSupervisorIsCellOne)
{
    core::resetGlobals();
    // After a reset the flags are refused, the opposite of an absent stored text, which allows
    // them.
    EXPECT_FALSE(core::flagAllowed(2));  // nobody logged in
    EXPECT_FALSE(core::isSupervisor());
    // The value -1 in cell 1 marks the supervisor; for the ordinary flags below, 1 allows and 2
    // refuses.
    g().matfen[1] = -1;
    g().matfen[2] = 1;
    g().matfen[3] = 2;
    EXPECT_TRUE(core::isSupervisor());
    EXPECT_TRUE(core::flagAllowed(2));
    EXPECT_FALSE(core::flagAllowed(3));
    // Numbers outside the flags, such as 0 and 61, are answered with a refusal.
    EXPECT_FALSE(core::flagAllowed(0));
    EXPECT_FALSE(core::flagAllowed(61));
    // The globals outlast this test, so the supervisor mark must not stay set for the next one.
    core::resetGlobals();
}

TEST(PermissionFlags, CaptionsOfTheEditor)
{
    EXPECT_EQ(core::flagCaption(1), u"Kullanıcı, Şifre ve Yetkilendirme işlemleri");
    // The trailing blank is part of the caption.
    EXPECT_EQ(core::flagCaption(20), u"Gider İşlemleri ");
    EXPECT_EQ(core::flagCaption(21), u"Ödevlendirme İşlemleri");
    // Flags 19, 22 and 50 exist in the stored text but have no caption, so an empty result is
    // valid.
    EXPECT_TRUE(core::flagCaption(19).isEmpty());
    EXPECT_TRUE(core::flagCaption(22).isEmpty());
    EXPECT_TRUE(core::flagCaption(50).isEmpty());
}

// Name, user name, password and repeat are checked in that order and a later message replaces an
// earlier one. "Ali" with "al" fails the first two and reports the user name; "Ali" with "abcd"
// and "x" reports the repeat.
TEST(AccountChecks, LastFailingCheckWins)
{
    struct Case {
        const char16_t *name, *user, *pass, *repeat, *want;
    };
    // Lengths are taken after trimming, so "  Ali   " counts as 3 letters, below the 5 required.
    // Password and repeat are trimmed as well, which makes "abc " equal to " abc", but their case
    // must agree.
    for (const Case& c : {
             Case{u"Ali Veli", u"ali", u"abc", u"abc", u""},
             Case{u"Ali", u"ali", u"abc", u"abc", u"Adı Soyadı 5 harften az olamaz"},
             Case{u"  Ali   ", u"ali", u"abc", u"abc", u"Adı Soyadı 5 harften az olamaz"},  // trimmed
             Case{u"Ali Veli", u"al", u"abc", u"abc", u"Kullanıcı adı 3 harften az olamaz"},
             Case{u"Ali", u"al", u"abc", u"abc", u"Kullanıcı adı 3 harften az olamaz"},
             Case{u"Ali Veli", u"ali", u"ab", u"ab", u"Şifre 3 harften az olamaz"},
             Case{u"Ali Veli", u"ali", u"abcd", u"", u"Şifre tekrarı, şifre ile eşit değil"},
             Case{u"Ali Veli", u"ali", u"abcd", u"abc", u"Şifre tekrarı, şifre ile eşit değil"},
             Case{u"Ali Veli", u"ali", u"abcd", u"ABCD", u"Şifre tekrarı, şifre ile eşit değil"},
             Case{u"Ali", u"ali", u"abcd", u"x", u"Şifre tekrarı, şifre ile eşit değil"},
             Case{u"Ali Veli", u"ali", u"abc ", u" abc", u""},
         }) {
        EXPECT_EQ(core::accountCheckMessage(QString::fromUtf16(c.name), QString::fromUtf16(c.user),
                                            QString::fromUtf16(c.pass), QString::fromUtf16(c.repeat)),
                  QString::fromUtf16(c.want))
            << QString::fromUtf16(c.name).toStdString() << "/" << QString::fromUtf16(c.pass).toStdString();
    }
    // A kept password is not checked.
    EXPECT_EQ(core::accountCheckMessage(QStringLiteral("Ali Veli"), QStringLiteral("ali"), {}, {}, false), QString());
}

// ---- Accounts on the database --------------------------------------------------------

class Accounts : public testenv::DbBothTest {
protected:
    // Inserts straight into the table, past the checks of saveAccount, so tests can set up kinds
    // and institutions that the input has no place for. The password is hashed because
    // checkPassword refuses clear text. A failed insert is recorded without stopping the test, and
    // the returned key is then 0.
    qint64 addRow(int kind, const QString& name, const QString& user, const QString& pass, int kurum = 1,
                  const QVariant& flags = {})
    {
        const auto key = conn().insertRow(QStringLiteral("wwdemirbas"),
                                          {{QStringLiteral("kes_sil_ad"), kind},
                                           {QStringLiteral("uu8"), name},
                                           {QStringLiteral("uu6"), user},
                                           {QStringLiteral("uu7"), core::hashPassword(pass)},
                                           {QStringLiteral("uu1"), flags},
                                           {QStringLiteral("darum_a"), kurum},
                                           {QStringLiteral("sezon"), 2021}});
        EXPECT_TRUE(key);
        return key.value_or(0);
    }
    // The column name is put into the SQL text because a name can't be bound as a parameter, so
    // pass fixed names only; the key is bound. A NULL and a failed query both come back as an
    // empty string.
    QString column(qint64 recNo, const char* col)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM wwdemirbas WHERE rec_no = :r").arg(QLatin1String(col)),
                    {{QStringLiteral("r"), recNo}})
            .value_or(QVariant())
            .toString();
    }
    // Gives saveAccount a local message to fill, so callers that don't need the text can leave msg
    // out.
    core::AccountSave save(core::AccountInput in, QString* msg = nullptr)
    {
        QString m;
        auto r = core::saveAccount(in, &m);
        if (msg) *msg = m;
        return r;
    }
};

// Of the four rows, two may appear: the one of institution 2 and the one of kind 37 are left out.
// The supervisor, kind 10, comes first.
TEST_P(Accounts, ListShowsTheSupervisorAndTheUsersOfTheInstitutionOnly)
{
    addRow(10, QStringLiteral("Yönetici Bey"), QStringLiteral("admin"), QStringLiteral("123"));
    addRow(20, QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("456"));
    addRow(20, QStringLiteral("Başka Kurum"), QStringLiteral("baska"), QStringLiteral("789"), 2);
    addRow(37, QStringLiteral("ayar"), QString(), QString());
    ASSERT_TRUE(core::loadAccounts());
    const platform::ResultSet& rs = platform::cursor(QStringLiteral("gorevli"));
    ASSERT_EQ(rs.count(), 2);
    // The label carries three trailing blanks and is compared without trimming. rowAt turns a
    // position in the list into the row number that text and number expect.
    EXPECT_EQ(rs.text(rs.rowAt(0), rs.columnIndex(u"gorev")), u"SUPERVISOR   ");
    EXPECT_EQ(rs.text(rs.rowAt(1), rs.columnIndex(u"gorev")).trimmed(), QString());
    EXPECT_EQ(rs.number(rs.rowAt(1), rs.columnIndex(u"sirano")).wholePart(), 2);
    EXPECT_EQ(rs.text(rs.rowAt(1), rs.columnIndex(u"uu8")).trimmed(), u"Ayşe Kaya");

    // The account query takes its table name from this global, so a table that does not exist
    // makes the load fail.
    g().sql_demir = QStringLiteral("wwdemirbas_yok");
    EXPECT_FALSE(core::loadAccounts());
}

// In the input, the fifth value is the record key, 0 for a new account, and the sixth tells
// whether the stored password is kept.
TEST_P(Accounts, NewUserIsStoredHashedWithoutFlagsAndMirroredAtTheEnd)
{
    addRow(10, QStringLiteral("Yönetici Bey"), QStringLiteral("admin"), QStringLiteral("123"));
    ASSERT_TRUE(core::loadAccounts());
    QString msg;
    ASSERT_EQ(save({QStringLiteral("Mehmet Öz"), QStringLiteral("mehmet"), QStringLiteral("gizli1"),
                    QStringLiteral("gizli1"), 0, false, true},
                   &msg),
              core::AccountSave::Written)
        << msg.toStdString();
    const platform::ResultSet& rs = platform::cursor(QStringLiteral("gorevli"));
    // One row was loaded and the test does not load again, so the second must have been added to
    // the cursor by the save.
    ASSERT_EQ(rs.count(), 2);
    const int last = rs.rowAt(1);
    EXPECT_EQ(rs.number(last, rs.columnIndex(u"sirano")).wholePart(), 2);
    EXPECT_EQ(rs.number(last, rs.columnIndex(u"kes_sil_ad")).wholePart(), 20);
    // The cursor row must carry the key that the database assigned; the checks below use it to
    // find the stored record.
    const qint64 key = rs.value(last, rs.columnIndex(u"rec_no")).toLongLong();
    ASSERT_GT(key, 0);
    EXPECT_EQ(column(key, "uu6"), u"mehmet");
    // The input names neither kind nor institution; the save fills in 20 and 1.
    EXPECT_EQ(column(key, "kes_sil_ad").toInt(), 20);
    EXPECT_EQ(column(key, "darum_a").toInt(), 1);
    EXPECT_TRUE(core::checkPassword(QStringLiteral("gizli1"), column(key, "uu7")));
    EXPECT_NE(column(key, "uu7"), u"gizli1");
    EXPECT_TRUE(column(key, "uu1").isEmpty());  // every flag allowed until set
}

TEST_P(Accounts, ExistingAccountKeepsItsPasswordUnlessANewOneIsTyped)
{
    const qint64 key = addRow(20, QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("456"));
    // Each hashing uses a new salt, so an unchanged text proves that the column was left alone,
    // not that the same password was hashed again.
    const QString before = column(key, "uu7");
    ASSERT_EQ(save({QStringLiteral("Ayşe Kaya Demir"), QStringLiteral("aysek"), {}, {}, key, true, false}),
              core::AccountSave::Written);
    EXPECT_EQ(column(key, "uu8"), u"Ayşe Kaya Demir");
    EXPECT_EQ(column(key, "uu6"), u"aysek");
    EXPECT_EQ(column(key, "uu7"), before);

    // The blanks around the password don't count: it matches the repeat without them, and "yeni9"
    // must then check.
    ASSERT_EQ(save({QStringLiteral("Ayşe Kaya Demir"), QStringLiteral("aysek"), QStringLiteral(" yeni9 "),
                    QStringLiteral("yeni9"), key, false, false}),
              core::AccountSave::Written);
    EXPECT_TRUE(core::checkPassword(QStringLiteral("yeni9"), column(key, "uu7")));
}

// User names are unique within an institution, across supervisor and ordinary users alike, and are
// compared after trimming, so " ayse " is taken too.
TEST_P(Accounts, UserNameInUseByAnotherAccountIsRefused)
{
    addRow(10, QStringLiteral("Yönetici Bey"), QStringLiteral("admin"), QStringLiteral("123"));
    const qint64 ayse = addRow(20, QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("456"));
    addRow(20, QStringLiteral("Başka Kurum"), QStringLiteral("baska"), QStringLiteral("789"), 2);
    QString msg;
    for (const char* taken : {"admin", "ayse", " ayse "}) {
        EXPECT_EQ(save({QStringLiteral("Yeni Kişi"), QString::fromLatin1(taken), QStringLiteral("abc"),
                        QStringLiteral("abc"), 0, false, false},
                       &msg),
                  core::AccountSave::Refused)
            << taken;
        EXPECT_EQ(msg, u"Bu kullanıcı adı başka bir hesapta kullanılıyor");
    }
    // Its own name, and a name used only in another institution, are free.
    EXPECT_EQ(save({QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), {}, {}, ayse, true, false}),
              core::AccountSave::Written);
    // "baska" belongs to institution 2, while this save is for institution 1.
    EXPECT_EQ(save({QStringLiteral("Yeni Kişi"), QStringLiteral("baska"), QStringLiteral("abc"), QStringLiteral("abc"),
                    0, false, false}),
              core::AccountSave::Written);
    // A failed check writes nothing.
    const auto count = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas"));
    // The user name is free, so the refusal comes from the checks: the name is too short and the
    // repeat differs, and the later message is the one reported.
    EXPECT_EQ(save({QStringLiteral("Ali"), QStringLiteral("alixx"), QStringLiteral("abc"), QStringLiteral("abd"), 0,
                    false, false},
                   &msg),
              core::AccountSave::Refused);
    EXPECT_EQ(msg, u"Şifre tekrarı, şifre ile eşit değil");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas"))->toInt(), count->toInt());
}

TEST_P(Accounts, FlagsReadAndWritten)
{
    QString stored = QStringLiteral("1") + QString(49, u' ');
    stored[15] = u'2';
    const qint64 key = addRow(20, QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("456"), 1, stored);
    // Fills the cursor yetkiler with one row per flag, in flag order, so position 15 holds flag 16
    // with yetki 0, and position 14, a blank in the stored text, holds 1.
    ASSERT_TRUE(core::loadFlags(key));
    const platform::ResultSet& rs = platform::cursor(QStringLiteral("yetkiler"));
    ASSERT_EQ(rs.count(), 50);
    EXPECT_EQ(rs.text(rs.rowAt(1), rs.columnIndex(u"aciklama")).trimmed(), u"Öğrenci Kayıtları Görme");
    EXPECT_EQ(rs.number(rs.rowAt(15), rs.columnIndex(u"yetki")).wholePart(), 0);
    EXPECT_EQ(rs.number(rs.rowAt(14), rs.columnIndex(u"yetki")).wholePart(), 1);
    // Reads the flags back out of the cursor, the route by which ticks changed there become a set
    // for saveFlags.
    EXPECT_EQ(core::flagsOfYetkiler(), allowedExcept({16}));

    ASSERT_TRUE(core::saveFlags(key, allowedExcept({1, 2})));
    // The whole text is replaced, not merged: flag 16, refused before, is now 1, and the former
    // blanks are written out as 1.
    EXPECT_EQ(column(key, "uu1"), QStringLiteral("22") + QString(48, u'1'));

    // A user without a flag text shows every flag ticked.
    const qint64 fresh = addRow(20, QStringLiteral("Yeni Kişi"), QStringLiteral("yeni"), QStringLiteral("456"));
    ASSERT_TRUE(core::loadFlags(fresh));
    EXPECT_EQ(core::flagsOfYetkiler(), allowedExcept({}));

    g().sql_demir = QStringLiteral("wwdemirbas_yok");
    EXPECT_FALSE(core::loadFlags(key));
    EXPECT_EQ(g().hata, u"SQL bağlantı Hatası");
    // After a failed load the cursor is empty, so the flags of the account shown before can't be
    // taken for this one's.
    EXPECT_EQ(platform::cursor(QStringLiteral("yetkiler")).count(), 0);
}

// A TEST_P body runs only through an instantiation of its suite, so without this line the Accounts
// tests would not be executed.
KURUM_BOTH_DRIVERS(Accounts);

}  // namespace
