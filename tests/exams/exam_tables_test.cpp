// Soft deletion of exams and result rows on the embedded database and through ODBC.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/exam_tables.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

class ExamDeletion : public testenv::DbBothTest {
protected:
    qint64 insert(const QString& table, const platform::Params& values)
    {
        auto id = conn().insertRow(table, values);
        EXPECT_TRUE(id.has_value()) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    qint64 scalar(const QString& sql, const platform::Params& p = {})
    {
        auto v = conn().scalar(sql, p);
        return v ? v->toLongLong() : -999;
    }
};

TEST_P(ExamDeletion, DeletedExamsAndResultRowsDropOutOfTheirQueries)
{
    auto& G = core::g();
    sinav::selectTables(2);
    const QString exams = G.sql_sinav.toString(), results = G.sql_sele1.toString();
    const qint64 e1 = insert(exams, {{"sinavadi", "DENEME 1"}, {"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}});
    const qint64 e2 = insert(exams, {{"sinavadi", "DENEME 2"}, {"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}});
    qint64 rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = insert(results, {{"isim", QStringLiteral("S%1").arg(i)}, {"sinav_id", i < 2 ? e1 : e2}, {"darum_a", 1}, {"sezon", 2023}});

    const platform::Params examParams{{"ak_kurum_a", 1}, {"ak_sezon", 2023}, {"ak_sinav", 2}};
    const QString countExams = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(exams, sinav::examCondition());
    const QString countResults = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(results, sinav::resultCondition());
    EXPECT_EQ(scalar(countExams, examParams), 2);

    ASSERT_EQ(sinav::deleteResults(conn(), e1, rows[0]), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sinav_id FROM %1 WHERE rec_no = :r").arg(results), {{"r", rows[0]}}), -e1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e1}}), 1);

    ASSERT_EQ(sinav::deleteExam(conn(), e1), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sezon FROM %1 WHERE rec_no = :r").arg(exams), {{"r", e1}}), 1973);
    EXPECT_EQ(scalar(countExams, examParams), 1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e1}}), 1);  // the exam's rows are left as they are

    ASSERT_EQ(sinav::deleteResults(conn(), e2), 1);
    EXPECT_EQ(scalar(countResults, {{"sinav_id", e2}}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sinav_id = :s").arg(results), {{"s", -e2}}), 1);
    EXPECT_LT(sinav::deleteResults(conn(), -e2), 1);
}

KURUM_BOTH_DRIVERS(ExamDeletion);

}  // namespace
