// Question topics of an exam: the B chooser, typed codes, the save, the key build and the
// spreadsheet template.

#include "core/globals.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_topics.h"
#include "exams/topic_bank.h"
#include "exams/topic_cursors.h"
#include "exam_sets.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Follows an exam's question topics from editing to the saved table, the booklet keys and the
// spreadsheet template. Edits go into the sorsay cursor, one row per question, and mark the row in
// kaydet; zuvKonuKaydet writes the marked rows, and anahtarYap builds the keys from what was
// saved. Rows count from 0 and questions from 1, so row 4 is question 5. The exam exists both as a
// database row and as the current row of cur_sinav, and a key build has to update both.
class QuestionTopics : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g().ak_sinav = 2;
        g().ak_sinif = 12;
        // Has to precede the insert below, which takes its table name from the globals.
        sinav::selectTables(2);
        // Forty letters, so questions 1 to 5 have the answers C, A, B, D and E; later checks rely
        // on these.
        const QString keyA = QStringLiteral("CABDE").repeated(8);
        auto id = conn().insertRow(g().sql_sinav.toString(), {{"sinavadi", "DENEME"}, {"test1a", keyA}});
        ASSERT_TRUE(id);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs);
        // The cursor row carries the rec_no the database gave, so that both stand for the same
        // exam.
        rs.setCurrent(examtest::addRow(rs, {"rec_no", "sinavadi", "test1a"}, {QString::number(*id), "DENEME", keyA}));
        g().ak_sinav_id = *id;
        g().zuv_sql_yer = *id;
        // Comes before the topic insert, which needs the lesson number of test 1 from r_konuno.
        sinav::r_atama();
        // The topic goes in before the list is built, since no test builds the list again and the
        // typed codes must find it.
        ASSERT_TRUE(conn().insertRow("konular0", {{"ders_kod", g().r_konuno[1][6]}, {"konu_kod", "7"}, {"konu_ad", "Paragraf"}}));
        ASSERT_TRUE(sinav::konuListesiYap());
        ASSERT_TRUE(sinav::konudosyayap());
    }
    ResultSet& s() { return platform::cursor("sorsay"); }
    // Trimmed, so that padding in fixed-width columns does not matter to the comparisons.
    QString at(int row, const char* col) { return s().text(row, s().columnIndex(QString::fromLatin1(col))).trimmed(); }
    void set(int row, const char* col, const QVariant& v) { s().setValue(row, s().columnIndex(QString::fromLatin1(col)), v); }
    // Counts rows in the saved table, not in the cursor; without a condition it counts them all.
    int stored(const char* where = "1 = 1")
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(g().sql_sele2.toString(), where))->toInt();
    }
};

TEST_F(QuestionTopics, ChooserOffersEachANumberOfTheSameTestAndSubLessonOnce)
{
    const int n = g().r_ssdbf[1][6];
    // The test below uses B number 9 and rows up to 5, so test 1 needs enough slots.
    ASSERT_GE(n, 10);
    EXPECT_EQ(sinav::bSecenekleri(0).size(), n);
    sinav::bAta(4, 9);
    EXPECT_EQ(at(4, "kaydet"), "1");
    EXPECT_FALSE(sinav::bSecenekleri(0).contains(9));
    EXPECT_EQ(sinav::bSecenekleri(0).size(), n - 1);
    // Zero takes the assignment back, and number 9 is on offer again.
    sinav::bAta(4, 0);  // "Sil"
    EXPECT_TRUE(sinav::bSecenekleri(0).contains(9));
    // Questions 1 to 3 as sub-lesson 1: only their numbers are offered among them.
    for (int r = 0; r < 3; ++r) set(r, "dersno", 1);
    EXPECT_EQ(sinav::bSecenekleri(1), (QList<int>{1, 2, 3}));
    // Row 5 is outside the new sub-lesson, so number 2 now belongs to a group it cannot choose
    // from.
    EXPECT_FALSE(sinav::bSecenekleri(5).contains(2));
}

TEST_F(QuestionTopics, TypedCodesFindTheLessonsTopicByValue)
{
    // The code is matched as a number and stored as the list spells it: "007" becomes "7". A code
    // without a topic, such as 8 below, clears both code and name.
    sinav::konuKoduYaz(0, "007");
    EXPECT_EQ(at(0, "konu_kod"), "7");
    EXPECT_EQ(at(0, "konu_ana"), "Paragraf");
    EXPECT_EQ(at(0, "kaydet"), "1");
    sinav::konuKoduYaz(0, "8");
    EXPECT_EQ(at(0, "konu_kod"), "");
    EXPECT_EQ(at(0, "konu_ana"), "");
    // Another test's lesson has no topic 7.
    const int other = g().r_ssdbf[1][6];
    if (g().r_konuno[2][6] != g().r_konuno[1][6]) {
        sinav::konuKoduYaz(other, "7");
        EXPECT_EQ(at(other, "konu_ana"), "");
    }
}

TEST_F(QuestionTopics, SaveKeepsTheNewKeyAndAFailedRowItsMark)
{
    sinav::konuKoduYaz(0, "7");
    sinav::bAta(1, 3);
    sinav::bAta(3, 2);
    // The trigger refuses only question 4, so one of the three marked rows fails and the other two
    // must still be stored.
    ASSERT_EQ(conn().exec("CREATE TRIGGER hayir BEFORE INSERT ON " + g().sql_sele2.toString() +
                          " WHEN NEW.a_kit = 4 BEGIN SELECT RAISE(ABORT, 'hayir'); END"),
              1);
    // The result is the number of rows that failed.
    EXPECT_EQ(sinav::zuvKonuKaydet(), 1);
    EXPECT_EQ(g().hata, u"Kaydetme hatası");
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(at(0, "kaydet"), "0");
    EXPECT_EQ(at(3, "kaydet"), "1");
    // The new key has to reach the cursor, as it turns the next save of this row into an update.
    EXPECT_NE(at(0, "rec_no"), "0");
    EXPECT_EQ(stored("a_kit = 1 AND konu_ana = 'Paragraf' AND konu_kod = '7' AND a_cev = 'C' AND ak_sinif_ = 12"), 1);
    sinav::bAta(0, 5);
    // Still 1, because question 4 kept its mark and is tried and refused again.
    EXPECT_EQ(sinav::zuvKonuKaydet(), 1);
    EXPECT_EQ(stored(), 2);  // the same question updated, not inserted again
    EXPECT_EQ(stored("a_kit = 1 AND b_kit = 5"), 1);
}

TEST_F(QuestionTopics, KeysAreBuiltFromTheSavedMapping)
{
    sinav::bAta(0, 3);  // question 1, letter "C"
    // The keys come from saved rows, so a pending mark stops the build.
    EXPECT_EQ(sinav::anahtarYap(), sinav::KeyBuild::Unsaved);
    ASSERT_EQ(sinav::zuvKonuKaydet(), 0);
    // Question 1 has the answer C and B number 3, so the letter lands in third place after two
    // blanks.
    EXPECT_EQ(sinav::anahtarB(1), "  C");
    EXPECT_EQ(sinav::anahtarB(2), "");
    EXPECT_EQ(sinav::anahtarA(1).size(), g().r_ssdbf[1][6]);
    // Key A always has the test's full length, blank where there is no answer; key B stays empty
    // without a mapping.
    EXPECT_EQ(sinav::anahtarA(2), QString(g().r_ssdbf[2][6], u' '));
    ASSERT_EQ(sinav::anahtarYap(), sinav::KeyBuild::Done) << g().hata.toStdString();
    const auto key = [&](const char* col) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :k").arg(QString::fromLatin1(col), g().sql_sinav.toString()),
                             {{"k", g().zuv_sql_yer}})->toString();
    };
    EXPECT_EQ(key("test1b"), "  C");
    EXPECT_TRUE(key("test1a").startsWith("CABDE"));
    EXPECT_EQ(platform::cursor("cur_sinav").field(u"test1b").toString(), "  C");
    EXPECT_EQ(g().dizina[2].key[1], "C");  // the index follows the new key B
}

TEST_F(QuestionTopics, TemplateIsWrittenAndReadBack)
{
    sinav::konuKoduYaz(0, "7");
    sinav::bAta(0, 2);
    const QString file = QDir(workdir()).filePath("sablon.xls");
    QString error;
    ASSERT_TRUE(sinav::sablonYaz(file, &error)) << error.toStdString();
    auto book = platform::sheet::Workbook::open(file, &error);
    ASSERT_TRUE(book) << error.toStdString();
    const platform::sheet::Sheet* sheet = book->sheet(QStringLiteral("Sayfa1"));
    ASSERT_TRUE(sheet);
    // Two heading rows come before the questions, so question 1 is sheet row 2.
    EXPECT_EQ(sheet->rowCount(), s().count() + 2);
    EXPECT_EQ(sheet->text(0, 0), "A kit");
    EXPECT_EQ(sheet->text(1, 6), "Konu Kodu");
    EXPECT_EQ(sheet->text(2, 1), "2");
    EXPECT_EQ(sheet->text(2, 5), "Paragraf");
    EXPECT_EQ(sheet->text(3, 1), "0");
    // Clears the marks so that the check on the last row proves the import set it.
    for (int r = 0; r < s().rowCount(); ++r) set(r, "kaydet", 0);
    ASSERT_EQ(sinav::sablonOku(file, &error), s().count());
    EXPECT_EQ(at(0, "konu_ana"), "Paragraf");
    EXPECT_EQ(at(0, "b_kit"), "2");
    EXPECT_EQ(at(0, "a_cev"), "C");
    EXPECT_EQ(at(s().rowCount() - 1, "kaydet"), "1");

    // A filled sheet: cells of each kind, and fewer rows than questions.
    platform::sheet::SheetSource src;
    // These titles become the first sheet row and the first entry of rows the second, so the
    // questions start at the third, as in the written template.
    src.columns = {"A kit", "B kit", "Cevap", "", "", "", ""};
    const QList<QList<QVariant>> rows{
        {"Soru No", "Karşılığı", "Anahtarı", "Test Adı", "Alt Ders", "Konu Adı", "Konu Kodu"},
        {1, " 12", " b ", "", "", "Sözcükte anlam", 7.0},
        {2, 999, "X", "", "", 5, "K-12"},
        {3, 4, 3, "", "", QVariant(), QVariant()},
    };
    src.rows = int(rows.size());
    src.cell = [&](int r, int c) { return rows[r][c]; };
    ASSERT_TRUE(platform::sheet::writeSheet(src, platform::sheet::Format::Excel5, file, &error, "Sayfa1"));
    ASSERT_EQ(sinav::sablonOku(file, &error), s().count());
    // The name comes from the sheet, although the topic list has "Paragraf" for code 7.
    EXPECT_EQ(at(0, "konu_ana"), "Sözcükte anlam");
    EXPECT_EQ(at(0, "konu_kod"), "7");
    EXPECT_EQ(at(0, "b_kit"), "12");
    EXPECT_EQ(at(0, "a_cev"), "b");
    EXPECT_EQ(at(1, "b_kit"), "0");  // beyond the test's slots
    // "X" is no answer letter, and a number in a text cell, like topic name 5 or answer 3, is not
    // taken over either.
    EXPECT_EQ(at(1, "a_cev"), "");
    EXPECT_EQ(at(1, "konu_ana"), "");
    EXPECT_EQ(at(1, "konu_kod"), "K-12");
    EXPECT_EQ(at(2, "b_kit"), "4");
    EXPECT_EQ(at(2, "a_cev"), "");
    // Row 3 held the letter D from key A; a sheet that ends early clears such rows and marks them
    // too.
    EXPECT_EQ(at(3, "a_cev"), "");  // past the sheet's last row
    EXPECT_EQ(at(3, "b_kit"), "0");
    EXPECT_EQ(at(3, "kaydet"), "1");

    ASSERT_TRUE(platform::sheet::writeSheet(src, platform::sheet::Format::Excel5, file, &error, "Başka"));
    // Only the sheet named Sayfa1 is read. Failure is -1, which cannot be mistaken for a row
    // count, and the error names the sheet.
    EXPECT_EQ(sinav::sablonOku(file, &error), -1);
    EXPECT_TRUE(error.contains("Sayfa1"));
    EXPECT_EQ(sinav::sablonOku(QDir(workdir()).filePath("yok.xls"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
