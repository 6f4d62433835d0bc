/*
 * Checks how settings kept in wwdemirbas are read into one Constants value and written back a
 * column at a time. The database cases insert rows tagged with a kind and an institution, call
 * loadConstants, and pass the record numbers it returned to writeSetting, so a load has to come
 * before a write. The access code case needs no database: it changes the process-wide install
 * settings and puts them back at the end.
 */
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "definitions/constants.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using namespace definitions;

namespace {

class ConstantsDb : public testenv::DbTest {
protected:
    // Adds the kind and the institution to the given columns and returns the new rec_no, or 0
    // after a recorded failure.
    qint64 addRow(int kind, const QList<QPair<QString, QVariant>>& values, int kurum = 1)
    {
        platform::Params p = values;
        p.append({QStringLiteral("kes_sil_ad"), kind});
        p.append({QStringLiteral("darum_a"), kurum});
        auto id = conn().insertRow(QStringLiteral("wwdemirbas"), p);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    QString column(qint64 rec, const QString& col)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // record number is bound. The row must exist, because the result is dereferenced
        // unchecked.
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM wwdemirbas WHERE rec_no = :r").arg(col), {{QStringLiteral("r"), rec}})
            ->toString();
    }
};

}  // namespace

TEST_F(ConstantsDb, ReadsTheInstitutionAndRegisterRows)
{
    addRow(10, {{QStringLiteral("uu1"), QStringLiteral("bayi")}, {QStringLiteral("uu3"), QStringLiteral("KURS")},
                {QStringLiteral("uu4"), QStringLiteral("AB")}, {QStringLiteral("uu13"), 2}}, 2);  // other institution
    const qint64 r10 = addRow(10, {{QStringLiteral("uu1"), QStringLiteral("bayi1")},
                                   {QStringLiteral("uu3"), QStringLiteral("KURSUM")},
                                   {QStringLiteral("uu4"), QStringLiteral("AB")},
                                   {QStringLiteral("uu13"), 2}});
    const qint64 r37 = addRow(37, {{QStringLiteral("uu9"), QStringLiteral("       150")},
                                   {QStringLiteral("uu10"), QStringLiteral("01/02/2023")}});
    addRow(11, {});

    const Constants k = loadConstants();
    ASSERT_TRUE(k.readOk);
    EXPECT_EQ(k.rec10, r10);
    EXPECT_EQ(k.rec37, r37);
    EXPECT_EQ(k.smsUser, QStringLiteral("bayi1"));
    EXPECT_EQ(k.titleInForce, 2);
    EXPECT_TRUE(titleUsable(k.titles[0]));
    EXPECT_FALSE(titleUsable(k.titles[1]));  // two characters
    EXPECT_FALSE(k.manualNumbering);
    EXPECT_EQ(k.nextStudentNo, 150);
    EXPECT_EQ(k.nextInvoiceNo, 1);  // missing: 1
    // The stored text is day first: 01/02/2023 is 1 February.
    EXPECT_EQ(k.reportStart, QDate(2023, 2, 1));

    // Writes go by rec_no to the row of their kind.
    EXPECT_EQ(writeSetting(k.rec37, QStringLiteral("uu9"), numberingValue(false, 150)), WriteOutcome::Written);
    // Automatic numbering stores the number right-aligned in ten characters, so 150 gets seven
    // leading blanks.
    EXPECT_EQ(column(r37, QStringLiteral("uu9")), QStringLiteral("       150"));
    // Manual numbering stores -1 and drops the number passed along with it.
    EXPECT_EQ(writeSetting(k.rec37, QStringLiteral("uu9"), numberingValue(true, 150)), WriteOutcome::Written);
    EXPECT_EQ(column(r37, QStringLiteral("uu9")), QStringLiteral("-1"));
    EXPECT_EQ(writeSetting(k.rec10, QStringLiteral("uu13"), 1), WriteOutcome::Written);
    EXPECT_EQ(column(r10, QStringLiteral("uu13")).toDouble(), 1.0);
    EXPECT_EQ(column(r37, QStringLiteral("uu13")), QString());
    // Record number 0 is what a load gives for a missing row, so such a write is reported and not
    // attempted on another row.
    EXPECT_EQ(writeSetting(0, QStringLiteral("uu18"), 5), WriteOutcome::NoRow);
}

TEST_F(ConstantsDb, ManualNumberingAndMissingRegisterRow)
{
    addRow(10, {});
    Constants k = loadConstants();
    EXPECT_EQ(k.rec37, 0);
    // Without a kind 37 row there is no counter to continue, so numbering falls back to manual.
    EXPECT_TRUE(k.manualNumbering);
    const qint64 r37 = addRow(37, {{QStringLiteral("uu9"), QStringLiteral("-1")}, {QStringLiteral("uu18"), 0}});
    k = loadConstants();
    EXPECT_EQ(k.rec37, r37);
    EXPECT_TRUE(k.manualNumbering);
    EXPECT_EQ(k.nextInvoiceNo, 1);
}

TEST(ConstantsAccessCode, OnlyTheConfiguredCodeOpensTheAccount)
{
    core::installSettings() = core::InstallSettings{};
    EXPECT_FALSE(accessCodeMatches(QString()));  // nothing configured: nothing opens
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("1234")));
    core::installSettings().constantsAccessCode = QStringLiteral("4242");
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("4242")));
    EXPECT_TRUE(accessCodeMatches(QStringLiteral(" 4242 ")));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("4243")));
    EXPECT_FALSE(accessCodeMatches(QString()));
    // A code that is not a positive number is no code, here as on the service screens.
    for (const char* none : {"0", "-5", "abc", "K0d-42"}) {
        core::installSettings().constantsAccessCode = QString::fromLatin1(none);
        // The entry equals the configured text each time, so a plain comparison would accept it.
        EXPECT_FALSE(accessCodeMatches(QString::fromLatin1(none))) << none;
    }
    // Later tests in the same process must not inherit a configured code.
    core::installSettings() = core::InstallSettings{};
}
