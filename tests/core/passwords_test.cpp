/*
 * Checks how passwords are turned into stored text and compared with it again. hashPassword yields
 * one self-contained string, a "#" and a version digit followed by the encoded body, and
 * checkPassword needs just that string and the typed password. isPasswordHash judges the form
 * alone, while passwordNeedsRehash picks out the older form that still checks.
 */
#include "core/passwords.h"

#include <gtest/gtest.h>

namespace {

TEST(Passwords, HashFitsTheNarrowestColumnAndChecks)
{
    const QString h = core::hashPassword(QStringLiteral("ABC123"));
    EXPECT_EQ(h.size(), core::kPasswordHashLength);
    EXPECT_LE(h.size(), 30);  // darum_s is varchar(30)
    EXPECT_TRUE(core::isPasswordHash(h));
    EXPECT_TRUE(core::checkPassword(QStringLiteral("ABC123"), h));
    // Blanks around the stored text are ignored, so a value padded by its column still matches.
    EXPECT_TRUE(core::checkPassword(QStringLiteral("ABC123"), QStringLiteral("  ") + h + QStringLiteral("   ")));
    EXPECT_FALSE(core::checkPassword(QStringLiteral("abc123"), h));  // case counts
    EXPECT_FALSE(core::checkPassword(QStringLiteral("ABC1234"), h));
    EXPECT_FALSE(core::checkPassword(QString(), h));
}

TEST(Passwords, StoredFormsOfEveryVersionStillCheck)
{
    // Texts stored by earlier and by this version: the form must never change under them.
    struct Case {
        const char* stored;
        const char* password;
        bool rehash;
    } cases[] = {
        {"#2JrAsT9qcmsEXPrUDeA0XvC5atZRm", "PAROLA", false},  // Argon2id
        {"#1ESIzRFVml-gQ2zMyXQVLrDQCzBWP", "PAROLA", true},   // PBKDF2, replaced at the next login
        {"#1oQLzBHWGS2hc5sAN1PVDxrAUz2Pu", "OGRT1", true},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_TRUE(core::isPasswordHash(stored)) << c.stored;
        EXPECT_TRUE(core::checkPassword(QString::fromLatin1(c.password), stored)) << c.stored;
        EXPECT_FALSE(core::checkPassword(QStringLiteral("PAROLA2"), stored)) << c.stored;
        EXPECT_EQ(core::passwordNeedsRehash(stored), c.rehash) << c.stored;
    }
    const QString fresh = core::hashPassword(QStringLiteral("PAROLA"));
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("#2")));
    EXPECT_FALSE(core::passwordNeedsRehash(fresh));
    // Clear text is not an old hash, so it is not reported for rehashing.
    EXPECT_FALSE(core::passwordNeedsRehash(QStringLiteral("PAROLA")));
}

TEST(Passwords, SaltMakesEachHashDifferent)
{
    const QString a = core::hashPassword(QStringLiteral("PAROLA"));
    const QString b = core::hashPassword(QStringLiteral("PAROLA"));
    // The texts differ although the password is the same, so two hashes can't be compared for
    // equality; checkPassword has to take the salt from the stored text.
    EXPECT_NE(a, b);
    EXPECT_TRUE(core::checkPassword(QStringLiteral("PAROLA"), a));
    EXPECT_TRUE(core::checkPassword(QStringLiteral("PAROLA"), b));
}

TEST(Passwords, ClearOrDamagedStoredTextNeverMatches)
{
    // A password kept in clear is not a hash: typing it does not log in.
    EXPECT_FALSE(core::checkPassword(QStringLiteral("PAROLA"), QStringLiteral("PAROLA")));
    EXPECT_FALSE(core::checkPassword(QString(), QString()));
    QString h = core::hashPassword(QStringLiteral("PAROLA"));
    QString damaged = h;
    // Index 29 is the last of 30 characters; switching between A and B guarantees a change
    // whatever was there.
    damaged[29] = damaged[29] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(core::checkPassword(QStringLiteral("PAROLA"), damaged));
    EXPECT_FALSE(core::isPasswordHash(h.left(29)));
    // Right prefix and length, but a body of characters that the encoding does not use.
    EXPECT_FALSE(core::isPasswordHash(QStringLiteral("#1") + QString(28, u'*')));
    EXPECT_FALSE(core::isPasswordHash(QStringLiteral("#2") + QString(28, u'*')));
    // A well-formed body under an unknown version digit is refused too.
    EXPECT_FALSE(core::isPasswordHash(QStringLiteral("#3") + h.mid(2)));
}

}  // namespace
