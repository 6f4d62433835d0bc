// Soft deletion of exams and result rows on the embedded database and through ODBC.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/exam_tables.h"
#include "platform/db/dialect.h"
#include "platform/db/schema.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Shared ground for both tests: insert and scalar use the same conn(), so whatever a sinav::
// function changed is read back with plain SQL on the driver under test. KURUM_BOTH_DRIVERS at the
// end supplies the test parameter.
class ExamDeletion : public testenv::DbBothTest {
protected:
    qint64 insert(const QString& table, const platform::Params& values)
    {
        // A refused insert is recorded with the database's error text and gives 0; the test goes
        // on unless its caller asserts the key.
        auto id = conn().insertRow(table, values);
        EXPECT_TRUE(id.has_value()) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    qint64 scalar(const QString& sql, const platform::Params& p = {})
    {
        // A query without a value gives -999, so it cannot pass for a count of 0.
        auto v = conn().scalar(sql, p);
        return v ? v->toLongLong() : -999;
    }
};

TEST_P(ExamDeletion, DeletedExamsAndResultRowsDropOutOfTheirQueries)
{
    auto& G = core::g();
    // The table names depend on the selected type, so they are read after this call.
    sinav::selectTables(2);
    const QString exams = G.sql_sinav.toString(), results = G.sql_sele1.toString();
    const qint64 e1 = insert(exams, {{"sinavadi", "DENEME 1"}, {"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}});
    const qint64 e2 = insert(exams, {{"sinavadi", "DENEME 2"}, {"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}});
    qint64 rows[3];
    // Rows 0 and 1 belong to e1, row 2 to e2.
    for (int i = 0; i < 3; ++i)
        rows[i] = insert(results, {{"isim", QStringLiteral("S%1").arg(i)}, {"sinav_id", i < 2 ? e1 : e2}, {"darum_a", 1}, {"sezon", 2023}});

    const platform::Params examParams{{"ak_kurum_a", 1}, {"ak_sezon", 2023}, {"ak_sinav", 2}};
    const QString countExams = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(exams, sinav::examCondition());
    const QString countResults = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(results, sinav::resultCondition());
    EXPECT_EQ(scalar(countExams, examParams), 2);

    // The deleted row keeps its rec_no and has its exam reference negated, so the count for e1
    // falls from 2 to 1.
    ASSERT_EQ(sinav::deleteResults(conn(), e1, rows[0]), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sinav_id FROM %1 WHERE rec_no = :r").arg(results), {{"r", rows[0]}}), -e1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e1}}), 1);

    // The exam's sezon becomes 1973, which takes it out of a query for 2023 although the row can
    // still be read by rec_no.
    ASSERT_EQ(sinav::deleteExam(conn(), e1), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sezon FROM %1 WHERE rec_no = :r").arg(exams), {{"r", e1}}), 1973);
    EXPECT_EQ(scalar(countExams, examParams), 1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e1}}), 1);  // the exam's rows are left as they are

    // Without a row key the call takes the exam's rows together; e2 has one, hence 1.
    ASSERT_EQ(sinav::deleteResults(conn(), e2), 1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e2}}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sinav_id = :s").arg(results), {{"s", -e2}}), 1);
    // A reference that is already negative must not be turned back; 0 or a negative result both
    // satisfy this.
    EXPECT_LT(sinav::deleteResults(conn(), -e2), 1);
}

TEST_P(ExamDeletion, ResultRowsOfLargeExamsAndLateStudentsAreStored)
{
    // A student rec_no past 99,999 and an exam of 100,000 sheets or more: the reference, the
    // ranks and the group sizes are whole numbers of any size in both sets of tables.
    auto& G = core::g();
    for (int type : {2, 8}) {
        sinav::selectTables(type);
        const QString results = G.sql_sele1.toString();
        const qint64 row = insert(results, {{"isim", "S"}, {"sinav_id", 1}, {"ogr_id", 123456}, {"sira10", 150000},
                                            {"sira63", 150000}, {"kat_1", 150000}, {"kat_5", 150000}, {"darum_a", 1},
                                            {"sezon", 2023}});
        ASSERT_GT(row, 0) << results.toStdString();
        // 123456 + 150000 + 150000 = 423456, so one query shows that none of the three was cut.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ogr_id + sira10 + kat_5 FROM %1 WHERE rec_no = :r").arg(results), {{"r", row}}),
                  423456);
    }
    const platform::schema::Table* t = platform::schema::find(G.sql_sele1.toString());
    ASSERT_TRUE(t);
    // The SQL Server definition is checked as text, for the table that the last round, type 8,
    // left selected.
    const platform::Dialect ms(platform::DialectKind::SqlServer);
    const QString ddl = ms.createTable(*t, G.sql_sele1.toString());
    for (const char* c : {"[ogr_id] int", "[sira10] int", "[sira65] int", "[kat_0] int", "[kat_5] int"})
        EXPECT_TRUE(ddl.contains(QString::fromLatin1(c))) << c;
}

KURUM_BOTH_DRIVERS(ExamDeletion);

}  // namespace
