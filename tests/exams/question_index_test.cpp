// The question index: slots over all tests, sub-lessons from the exam or the type's split,
// and the real counts from the booklet-A key.

#include "core/globals.h"
#include "exam_sets.h"
#include "exams/model.h"
#include "exams/question_index.h"

#include <gtest/gtest.h>

using namespace examtest;

namespace {

class QuestionIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetGlobals();
        platform::CursorRegistry::instance().closeAll();
    }
    void TearDown() override
    {
        platform::CursorRegistry::instance().closeAll();
        core::resetGlobals();
    }
    // The type's model and an exam row in cur_sinav with the given columns.
    platform::ResultSet& exam(int type, const QStringList& names, const QStringList& values)
    {
        core::g().ak_sinav = type;
        sinav::r_atama();
        platform::ResultSet& rs = platform::cursor(QStringLiteral("cur_sinav"));
        makeExamSet(rs);
        rs.setCurrent(addRow(rs, names, values));
        return rs;
    }
};

TEST_F(QuestionIndexTest, DefaultSplitOfTypeTwo)
{
    exam(2, {"test2a"}, {"ABCDEABCDEABCDEABCDE"});
    sinav::sorusayilari();
    const auto& G = core::g();
    EXPECT_EQ(G.brutsoru, 200);
    EXPECT_EQ(G.ak_soru.toInt(), 200);
    // Test 2 starts at slot 51.
    QString ders;
    for (int b = 0; b < 25; ++b) ders += QString::number(G.dizina[size_t(50 + b)].ders);
    EXPECT_EQ(ders, QStringLiteral("1111122222333334444400000"));
    EXPECT_EQ(G.dizina[50].test, 2);
    EXPECT_EQ(G.dizina[50].key[0], QStringLiteral("A"));
    EXPECT_EQ(G.dizina[70].key[0], QString());
    EXPECT_EQ(G.r_ssgercek[2][6], 20);
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(G.r_ssgercek[2][size_t(d)], 5);
    EXPECT_EQ(G.r_ssgercek[1][6], 0);
}

TEST_F(QuestionIndexTest, RealQuestionsComeFromBookletAOnly)
{
    exam(32, {"test1a", "test1b", "test1ss"}, {"AB.1 C", "ABCDEFG", "x2"});
    sinav::sorusayilari();
    const auto& G = core::g();
    EXPECT_EQ(G.r_ssgercek[1][6], 5);  // the blank in A is no question, B's letters do not count
    EXPECT_EQ(G.dizina[1].ders, 2);
    EXPECT_EQ(G.dizina[0].ders, 0);    // "x" is no sub-lesson
    EXPECT_EQ(G.dizina[6].key[1], QStringLiteral("G"));
    EXPECT_EQ(G.dizina[6].key[0], QString());
    EXPECT_EQ(G.brutsoru, 130);
}

TEST_F(QuestionIndexTest, SlotNumbersRunOverTheTests)
{
    exam(1, {"test5a"}, {"D"});
    sinav::sorusayilari();
    const auto& G = core::g();
    EXPECT_EQ(G.brutsoru, 180);
    EXPECT_EQ(G.dizina[120].test, 5);  // slot 121: question 1 of test 5
    EXPECT_EQ(G.dizina[120].key[0], QStringLiteral("D"));
    EXPECT_EQ(G.r_ssgercek[5][6], 1);
}

TEST_F(QuestionIndexTest, ReportModeReadsTheOtherExamList)
{
    exam(32, {"test1a"}, {"ABC"});
    platform::ResultSet& other = platform::cursor(QStringLiteral("cur_tsinav"));
    makeExamSet(other);
    other.setCurrent(addRow(other, {"test1a"}, {"ABCDE"}));
    core::g().sinavgelyer = QStringLiteral("rapor");
    sinav::sorusayilari();
    EXPECT_EQ(core::g().r_ssgercek[1][6], 5);
    core::g().sinavgelyer = QStringLiteral("prog");
    sinav::sorusayilari();
    EXPECT_EQ(core::g().r_ssgercek[1][6], 3);
}

TEST_F(QuestionIndexTest, TypeWithoutSlotsGivesAnEmptyIndex)
{
    exam(2, {"test1a"}, {"ABC"});
    core::g().maxtest = 0;
    sinav::sorusayilari();
    EXPECT_EQ(core::g().brutsoru, 0);
    EXPECT_TRUE(core::g().dizina.empty());
}

}  // namespace
