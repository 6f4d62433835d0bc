// The online sheet's row on both drivers: created with its key, answers written only into the
// student's own row, a write that finds no such row reported as failed.

#include "core/globals.h"
#include "exam_reports/online_sheet.h"
#include "exams/model.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs the same case once for each database driver, against a real row in the results table. The
// sheet takes the student and the exam from g() and keeps its own row key between open() and
// save().
class OnlineSheetRow : public testenv::DbBothTest {};

TEST_P(OnlineSheetRow, CreatesTheRowAndWritesOnlyTheStudentsOwn)
{
    const QDateTime now(QDate(2023, 11, 20), QTime(10, 0));
    const qint64 exam = conn()
                            .insertRow(u8("sinavlar2023"), {{u8("sinavadi"), u8("TYT")}, {u8("ak_sinav_"), 2},
                                                            {u8("darum_a"), 1}, {u8("sezon"), 2023}})
                            .value_or(0);
    // Student 8 already has a row for this exam; open() must not take it over. The 33 in darum_b
    // is a marker that shows at the end whether the row was touched.
    const qint64 theirs = conn()
                              .insertRow(u8("sele_1_2023"), {{u8("sinav_id"), exam}, {u8("ogr_id"), 8}, {u8("darum_b"), 33},
                                                             {u8("darum_a"), 1}, {u8("sezon"), 2023}})
                              .value_or(0);
    g().ak_oid = 7;
    g().ak_oad = u8("Zeynep Çelik");
    g().ak_sinav_id = exam;
    g().ak_sinav = 2;
    // The end time is put one hour after the moment passed to activate, so the sheet is still open
    // for answers.
    g().ak_sinav_tar2 = now.addSecs(3600);
    sinav::r_atama();
    sinav::OnlineSheet sheet;
    sheet.open();
    ASSERT_GT(sheet.key(), 0);
    EXPECT_NE(sheet.key(), theirs);
    sheet.activate(now);
    // Question index 0 with choice 2 is stored as "B" in the first place of testcev1.
    EXPECT_TRUE(sheet.mark(0, 2));
    EXPECT_TRUE(sheet.save());
    const auto value = [&](qint64 key, const char* col) {
        // A column name cannot be bound as a parameter, so it is put into the text; the key is
        // bound.
        return conn()
            .scalar(u8("SELECT %1 FROM sele_1_2023 WHERE rec_no = :r").arg(QLatin1String(col)), {{u8("r"), key}})
            .value_or(QVariant());
    };
    EXPECT_EQ(value(sheet.key(), "testcev1").toString().left(1), u8("B"));
    EXPECT_EQ(value(sheet.key(), "ogr_id").toInt(), 7);
    // The key still belongs to student 7, so key and student together match no row. save() has to
    // report that as false, because an update of zero rows is no error to the database.
    g().ak_oid = 8;  // another student's globals over this sheet's key
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(value(theirs, "darum_b").toInt(), 33);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OnlineSheetRow, ::testing::Values(testenv::Driver::Native, testenv::Driver::Odbc),
                         [](const auto& info) { return std::string(testenv::driverName(info.param)); });

}  // namespace
