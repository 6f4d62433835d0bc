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
    EXPECT_TRUE(core::checkPassword(QStringLiteral("ABC123"), QStringLiteral("  ") + h + QStringLiteral("   ")));
    EXPECT_FALSE(core::checkPassword(QStringLiteral("abc123"), h));  // case counts
    EXPECT_FALSE(core::checkPassword(QStringLiteral("ABC1234"), h));
    EXPECT_FALSE(core::checkPassword(QString(), h));
}

TEST(Passwords, SaltMakesEachHashDifferent)
{
    const QString a = core::hashPassword(QStringLiteral("PAROLA"));
    const QString b = core::hashPassword(QStringLiteral("PAROLA"));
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
    damaged[29] = damaged[29] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(core::checkPassword(QStringLiteral("PAROLA"), damaged));
    EXPECT_FALSE(core::isPasswordHash(h.left(29)));
    EXPECT_FALSE(core::isPasswordHash(QStringLiteral("#1") + QString(28, u'*')));
}

}  // namespace
