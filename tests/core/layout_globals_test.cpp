/*
 * Checks which fields of core::g() a layout can read through the global resolver, and that other
 * names give an empty optional.
 */
#include "core/globals.h"
#include "platform/report/functions.h"

#include <gtest/gtest.h>

TEST(LayoutGlobals, LayoutsReadTheGlobalsByName)
{
    core::resetGlobals();
    core::g().ak_kurum = QStringLiteral("DENEME KURSU");
    core::g().ilktar = QDate(2023, 3, 5);
    const auto& resolve = platform::report::globalResolver();
    ASSERT_TRUE(resolve);
    // Letter case is ignored: the field is ak_kurum.
    EXPECT_EQ(resolve(QStringLiteral("AK_KURUM"))->toString(), QStringLiteral("DENEME KURSU"));
    EXPECT_EQ(resolve(QStringLiteral("ilktar"))->toDate(), QDate(2023, 3, 5));
    EXPECT_EQ(resolve(QStringLiteral("ak_sezon"))->toInt(), 2023);
    // The logo that layouts print is the main form's logo file.
    EXPECT_EQ(resolve(QStringLiteral("aklogoyer"))->toString(), QStringLiteral("webyazici1\\ovalu.jpg"));
    EXPECT_FALSE(resolve(QStringLiteral("alanlar")).has_value());  // not a single value
    EXPECT_FALSE(resolve(QStringLiteral("yok_boyle")).has_value());
    core::g().mssifre = QStringLiteral("gizli");
    EXPECT_FALSE(resolve(QStringLiteral("mssifre")).has_value());  // secrets stay out of layouts
    // A login leaves the user's stored password hash in degisken3, so it is withheld like mssifre.
    EXPECT_FALSE(resolve(QStringLiteral("degisken3")).has_value());
    // Removes the test password from the process-wide globals.
    core::resetGlobals();
}
