// Result cards, result lists and exports, result messages and the absentee list.

#include "core/globals.h"
#include "exam_reports/absentees.h"
#include "exam_reports/result_cards.h"
#include "exam_reports/result_lists.h"
#include "exam_reports/result_sms.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/topic_cursors.h"
#include "../exams/exam_sets.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "platform/sheet/excel_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;
using namespace exam_reports;

namespace {

// Sets up one exam, its topic rows and its result sets in the shared cursors and globals, which
// many of the report calls read instead of taking arguments. Where a test needs an exam, exam()
// comes first, because the table names, the column set and the test counts depend on the type.
class Results : public testenv::DbTest {
protected:
    void exam(int type, const QStringList& names = {}, const QStringList& values = {})
    {
        g().ak_sinav = type;
        sinav::selectTables(type);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs, sinav::twelveTestType(type));
        // names and values run in parallel; the added rec_no 9 is the id that ak_sinav_id and the
        // sinav_id of topic() repeat, and the three have to agree for the topics to be found.
        QStringList n = names, v = values;
        n << "rec_no";
        v << "9";
        rs.setCurrent(examtest::addRow(rs, n, v));
        g().ak_sinav_id = 9;
        g().ak_sinav_ad = QStringLiteral("DENEME 1");
        g().ak_sinav_ac = QStringLiteral("NİSAN");
        g().ak_sinav_tar = QStringLiteral("05.04.2023  ");
        sinav::r_atama();
        sinav::sorusayilari();
    }
    // Writes to the database, not to a cursor: the reports see the topic after
    // sinav::konudosyayap() has run. Only the positions in booklets A and B are stored.
    void topic(int test, int a, int b, const QString& name)
    {
        ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(), {{"sinav_id", 9}, {"testno", test}, {"a_kit", a}, {"b_kit", b},
                                                                {"konu_ana", name}, {"konu_kod", "K1"}}));
    }
    ResultSet& results(const char* name = "sinav1")
    {
        ResultSet& rs = platform::cursor(QString::fromLatin1(name));
        // The columns follow the current type, so the set must be made after exam(). "sinav1" is
        // what the layouts are given to print; "cur_sele1" is the source buildList() works from.
        examtest::makeResultSet(rs, sinav::twelveTestType(g().ak_sinav.toInt()));
        return rs;
    }
    QString cell(const char* set, int row, const char* col)
    {
        const ResultSet& rs = platform::cursor(QString::fromLatin1(set));
        const int c = rs.columnIndex(QString::fromLatin1(col));
        // A missing column, a null and a blank text all come back as an empty string, so a check
        // for empty does not tell them apart.
        return c < 0 || rs.isNull(row, c) ? QString() : rs.text(row, c).trimmed();
    }
    QString render(const QString& name, const QString& source, QString* error)
    {
        auto layout = platform::report::Layout::open(workdir(), name, error);
        // A failure returns empty text with the reason in error. A check that some text is absent
        // would then pass as well, so it needs a check for present text beside it.
        if (!layout) return {};
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(source);
        const QString pdf = QDir(workdir()).filePath(QString(name).replace(u'\\', u'_') + QStringLiteral(".pdf"));
        if (!r.renderToPdf(pdf, error)) return {};
        return testutil::pdfText(pdf);
    }
};

// cardLayout() gets everything as arguments, so no database or globals are set up. An empty string
// means that there is no layout for that type, kind and use.
TEST(CardLayouts, ByTypeKindAndForm)
{
    struct Case {
        int type, kind;
        CardUse use;
        int grade, sw;
        const char* want;
    };
    const CardUse S = CardUse::Single, B = CardUse::Bulk;
    // The form can change with use alone: type 2, kind 1 with sw 1 gives konu0 for a single card
    // and konu0b in bulk. For type 2, kind 2 the grade decides: 10 and 11 take konu1b, 12 takes
    // konu1. Type 15, kind 3 has a layout in bulk but none for a single card.
    const Case cases[] = {
        {1, 1, S, 0, 0, "SSS_karne2020"},      {1, 2, B, 0, 0, "sss_karne6_konu1"},   {1, 3, S, 0, 0, "sss_karne6_konu2"},
        {2, 1, S, 0, 1, "sss_karne4_konu0"},   {2, 1, B, 0, 1, "sss_karne4_konu0b"},  {3, 1, B, 0, 1, "sss_karne4_konu0b"},
        {3, 1, B, 0, 2, "sss_karne4_konu0"},   {3, 1, B, 0, 0, "sss_karne4_konu0"},   {2, 2, S, 10, 0, "sss_karne4_konu1b"},
        {2, 2, B, 11, 0, "sss_karne4_konu1b"}, {2, 2, S, 12, 0, "sss_karne4_konu1"},  {3, 2, S, 10, 0, "KARNE2_40404040"},
        {2, 3, B, 0, 0, "sss_karne4_konu2"},   {4, 1, S, 0, 0, ""},                   {4, 1, B, 0, 0, "SSS_karne100"},
        {4, 2, B, 0, 0, ""},                   {5, 1, S, 0, 0, "SSS_karne2020"},      {5, 1, B, 0, 0, "SSS_karne100"},
        {5, 2, S, 0, 0, "sss_karne4_konu1"},   {7, 1, S, 0, 0, ""},                   {7, 1, B, 0, 0, "SSS_karne2020"},
        {8, 1, B, 0, 0, ""},                   {9, 3, B, 0, 0, ""},                   {12, 2, S, 0, 0, ""},
        {12, 3, S, 0, 0, "SSS_karne12_konu2"}, {14, 1, S, 0, 0, ""},                  {14, 1, B, 0, 0, "SSS_karne12_konu0"},
        {15, 3, S, 0, 0, ""},                  {15, 3, B, 0, 0, "SSS_karne12_konu2"}, {17, 2, S, 0, 0, "sss_karne6_konu1"},
        {18, 2, S, 0, 0, "sss_karne4_konu1b"}, {18, 3, B, 0, 0, "sss_karne6_konu2"},  {19, 2, S, 0, 0, ""},
        {20, 3, B, 0, 0, "sss_karne6_konu2"},  {32, 1, S, 0, 0, ""},                  {32, 1, B, 0, 0, "SSS_karne2020"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardLayout(c.type, c.kind, c.use, c.grade, c.sw), QString::fromLatin1(c.want))
            << c.type << "/" << c.kind << "/" << int(c.use) << "/" << c.grade << "/" << c.sw;
}

TEST_F(Results, TheGridOfOneStudentNetsBySubLessonWithTheEnginesRule)
{
    exam(2);
    ResultSet& s1 = results();
    // buildGpuan() takes no student, so the row has to be current. testd10 and testy10 are the
    // totals of test 1; testd21 and testy21 belong to sub-lesson 1 of test 2.
    s1.setCurrent(examtest::addRow(s1, {"isim", "sinif", "ogno", "testd10", "testy10", "testnet1", "testd21", "testy21", "puan10", "sira10", "kat_5"},
                                   {"Ayşe Kaya ", "12-A", "42", "30", "4", "29.00", "12", "3", "312.4567", "17", "250"}));
    // _dogyan is the number of wrong answers that cost one correct: with 4 the sub-lesson nets 12
    // - 3/4 = 11.25, and 0 means no penalty, so 12.00 rather than a division by zero. The stored
    // 29.00 of test 1 stays the same in both passes.
    for (int dogyan : {4, 0}) {
        g()._dogyan = dogyan;
        buildGpuan();
        const ResultSet& gp = platform::cursor("gpuan");
        // Test rows carry the stored net; a sub-lesson's net follows the penalty.
        EXPECT_EQ(cell("gpuan", 0, "nnet"), QStringLiteral("29.00"));
        // renk tells the two kinds of rows apart: 1 for a test, 0 for a sub-lesson.
        EXPECT_EQ(cell("gpuan", 0, "renk"), QStringLiteral("1"));
        // The row is looked up by lesson name, as its place depends on how many rows come before
        // it.
        int tarih = -1;
        for (int r = 0; r < gp.rowCount(); ++r)
            if (cell("gpuan", r, "ders") == g().r_dersler[2][1].trimmed()) tarih = r;
        ASSERT_GE(tarih, 0);
        EXPECT_EQ(cell("gpuan", tarih, "nnet"), dogyan == 4 ? QStringLiteral("11.25") : QStringLiteral("12.00"));
        EXPECT_EQ(cell("gpuan", tarih, "renk"), QStringLiteral("0"));
    }
    EXPECT_EQ(studentLine(s1), QStringLiteral("Ayşe Kaya   12-A    42"));
    g().ak_sinif = 10;
    EXPECT_EQ(examTypeLine(), g().r_sinavlar.value(1) + QStringLiteral("     10. SINIFLAR "));
    EXPECT_TRUE(examTypeLine().startsWith(QStringLiteral("T Y T")));
    EXPECT_EQ(examLine(), QStringLiteral("05.04.2023    DENEME 1  NİSAN"));
    const auto points = pointLines(s1);
    ASSERT_EQ(points.size(), 4);  // four point kinds, the other two hidden
    // 312.4567 is rounded to three decimals, not cut, which would give 312.456.
    EXPECT_EQ(points[0].values[0], QStringLiteral("312.457"));
    EXPECT_EQ(points[0].values[2], QStringLiteral("17"));
    EXPECT_EQ(participants(s1)[0], QStringLiteral("250"));

    // A type without sub-lessons lists test rows only.
    exam(7);
    ASSERT_EQ(g().maxders.toInt(), 0);
    buildGpuan();
    EXPECT_EQ(platform::cursor("gpuan").rowCount(), g().maxtest.toInt());
}

TEST_F(Results, PerQuestionCursorFollowsTheBookletsAndIgnoresABPositionBeyondTheTest)
{
    // Test 2 has a different key for each booklet, so a letter taken from the wrong one shows: the
    // fifth of ABCDC is C, while B, C and D would give E, D or A.
    exam(1, {"test2a", "test2b", "test2c", "test2d", "test5a"},
         {"ABCDC", "EEEEE", "DDDDD", "AAAAA", "ABCDC"});
    // Position 5 in A and 9 in B, counted from 1, become rows 4 and 8 of gecici. Booklets C and D
    // reuse these two places: in test 2 C follows A and D follows B, in test 5 it is the other way
    // round.
    topic(2, 5, 9, QStringLiteral("Konu T"));
    topic(5, 5, 9, QStringLiteral("Konu T"));
    topic(2, 1, 99, QStringLiteral("Taşan"));  // stored beyond the test's slots
    ASSERT_TRUE(sinav::konudosyayap());
    buildGecici();
    EXPECT_EQ(cell("gecici", 4, "a2anh"), QStringLiteral("C"));
    EXPECT_EQ(cell("gecici", 4, "a2konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 4, "c2konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 8, "b2konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 8, "d2konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 4, "d5konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 8, "c5konu"), QStringLiteral("Konu T"));
    EXPECT_EQ(cell("gecici", 0, "a2konu"), QStringLiteral("Taşan"));
    // The cursor is as long as the longest test. Position 99 of booklet B must not lengthen it,
    // while position 1 of the same topic row still shows in booklet A.
    int slots = 0;
    for (int t = 1; t <= g().maxtest.toInt(); ++t) slots = std::max(slots, g().r_ssdbf[size_t(t)][6]);
    EXPECT_EQ(platform::cursor("gecici").rowCount(), slots);
}

TEST_F(Results, FootersAndPublicsOfAPrint)
{
    exam(2);
    // A footer is trimmed and ends in one space, and an empty or absent one becomes a single
    // space, so none of the four globals is left empty.
    preparePrint(1, {QString(), QStringLiteral("  Veli   "), QStringLiteral("İmza")});
    EXPECT_EQ(g()._karne, 1);
    EXPECT_EQ(g().altbilgi1, QStringLiteral(" "));
    EXPECT_EQ(g().altbilgi2, QStringLiteral("Veli "));
    EXPECT_EQ(g().altbilgi3, QStringLiteral("İmza "));
    EXPECT_EQ(g().altbilgi4, QStringLiteral(" "));
}

TEST(NumberFormat, ATooWideValueLosesDecimalsNeverDigits)
{
    using platform::Decimal;
    // fromRaw counts ten-thousandths: 125000 is 12.5. The arguments after the value are decimals
    // and width.
    EXPECT_EQ(fitNumber(Decimal::fromRaw(125000), 2, 5), QStringLiteral("12.50"));
    // 100.00 takes six characters and the width is five, so one decimal goes.
    EXPECT_EQ(fitNumber(Decimal::fromInt(100), 2, 5), QStringLiteral("100.0"));
    EXPECT_EQ(fitNumber(Decimal::fromRaw(-25000), 2, 5), QStringLiteral("-2.50"));
    EXPECT_EQ(fitNumber(Decimal::fromRaw(3002500), 3, 7), QStringLiteral("300.250"));
    // With both decimals gone six digits still exceed the width; the whole number is kept and
    // overruns it.
    EXPECT_EQ(fitNumber(Decimal::fromInt(123456), 2, 5), QStringLiteral("123456"));
}

// A row of every test and point filled, for the layouts.
void fill(ResultSet& rs, const QString& name, const QString& cls, int k)
{
    QStringList n{"isim", "sinif", "ogno", "okul", "bolum", "kimlikno", "telefon", "ca", "kat_5", "kat_1", "kat_2", "kat_3"};
    QStringList v{name, cls, QString::number(100 + k), "M", "SAY", "12345678901", "05321112233", "A", "3", "3", "3", "3"};
    for (int t = 1; t <= 12; ++t) {
        // The last 0 is added after arg(), because "%10" would be read as place marker 10.
        n << QStringLiteral("testcev%1").arg(t) << (QStringLiteral("testd%1").arg(t) + u'0') << (QStringLiteral("testy%1").arg(t) + u'0')
          << QStringLiteral("testnet%1").arg(t);
        // The nets agree with the counts at four wrong to one correct: for k = 1, 11 - 4/4 = 10.
        v << QStringLiteral("ABCDE") << QString::number(10 + k) << "4" << QString::number(9 + k);
    }
    for (int p = 1; p <= 6; ++p) {
        n << (QStringLiteral("puan%1").arg(p) + u'0') << (QStringLiteral("sira%1").arg(p) + u'0');
        v << QString::number(250.5 + k) << QString::number(k + 1);
    }
    examtest::addRow(rs, n, v);
}

TEST_F(Results, EveryCardAndListLayoutRunsToPdfOverItsType)
{
    struct Case {
        const char* layout;
        int type;
        // 1 to 3 are the kinds of card; 0 marks a list, which is filled and built another way.
        int kind;
    };
    const Case cases[] = {
        {"SSS_karne2020", 1, 1},       {"sss_karne4_konu0", 2, 1},  {"sss_karne4_konu0b", 3, 1}, {"SSS_karne100", 4, 1},
        {"SSS_karne12_konu0", 12, 1},  {"sss_karne6_konu1", 1, 2},  {"sss_karne4_konu1", 2, 2},  {"sss_karne4_konu1b", 18, 2},
        {"KARNE2_40404040", 3, 2},     {"sss_karne6_konu2", 16, 3}, {"sss_karne4_konu2", 2, 3},  {"SSS_karne12_konu2", 14, 3},
        {"sss_sbs", 1, 0},     {"sss_TYT", 2, 0},     {"sss_tyt_say", 2, 0}, {"sss_TYT_ea", 2, 0},     {"sss_TYT_alt", 2, 0},
        {"sss_AYT_ALT", 3, 0}, {"sss_AYT_SAY", 3, 0}, {"sss_AYT_EA", 3, 0},  {"sss_AYT_SOZ", 3, 0},    {"sss_AYT", 3, 0},
        {"sss_max100", 5, 0},  {"sss_2TEST", 7, 0},   {"sss_8ders", 8, 0},   {"sss_list12", 12, 0},    {"list_alan", 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        exam(c.type, {"test1a", "test1b"}, {"ABCDE", "EDCBA"});
        topic(1, 1, 2, QStringLiteral("Sayılar"));
        ASSERT_TRUE(sinav::konudosyayap());
        if (c.kind > 0) {
            ResultSet& s1 = results();
            fill(s1, QStringLiteral("Ayşe Kaya"), QStringLiteral("12-A"), 1);
            fill(s1, QStringLiteral("Can Öz"), QStringLiteral("12-B"), 2);
            s1.goFirst();
            preparePrint(c.kind, {QStringLiteral("Veli imzası")});
        } else {
            // A list starts from cur_sele1: buildList() makes sinav1 out of it, with the sort
            // entries of buildSiracombo() ready first. Cards read the sinav1 rows put there
            // directly. Both ways end in sinav1, so one render call serves them.
            ResultSet& sele1 = results("cur_sele1");
            fill(sele1, QStringLiteral("Ayşe Kaya"), QStringLiteral("12-A"), 1);
            fill(sele1, QStringLiteral("Can Öz"), QStringLiteral("12-B"), 2);
            buildSiracombo();
            buildList({});
        }
        QString error;
        const QString text = render(QStringLiteral("webyazici1s\\") + QString::fromLatin1(c.layout), QStringLiteral("sinav1"), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Kaya"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Can Öz"))) << text.toStdString();
        if (c.kind > 0) {
            EXPECT_TRUE(text.contains(QStringLiteral("Veli imzası")));
        }
    }
}

TEST_F(Results, CardTextsOfRanksQuestionLinesAndTopicLines)
{
    exam(2, {"test1a", "test1b"}, {"ABCDE", "EDCBA"});
    topic(1, 1, 5, QStringLiteral("Sayılar"));
    topic(1, 2, 4, QStringLiteral("Paragraf"));
    ASSERT_TRUE(sinav::konudosyayap());
    ResultSet& s1 = results();
    fill(s1, QStringLiteral("Ayşe Kaya"), QStringLiteral("12-A"), 1);
    s1.goFirst();
    QString error;
    preparePrint(1);
    // 0 prints the rank line and -1 leaves it out; the points must stay, and finding 251.500 also
    // shows that the hidden print did not just come back empty.
    g().siravar = 0;
    QString shown = render(QStringLiteral("webyazici1s\\sss_karne4_konu0"), QStringLiteral("sinav1"), &error);
    EXPECT_TRUE(shown.contains(QStringLiteral("Genel Sıra"))) << error.toStdString();
    g().siravar = -1;
    const QString hidden = render(QStringLiteral("webyazici1s\\sss_karne4_konu0"), QStringLiteral("sinav1"), &error);
    EXPECT_FALSE(hidden.contains(QStringLiteral("Genel Sıra"))) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains(QStringLiteral("251.500")));
    g().siravar = 0;
    preparePrint(2);
    const QString questions = render(QStringLiteral("webyazici1s\\sss_karne4_konu1"), QStringLiteral("sinav1"), &error);
    // simplified() folds the runs of spaces between the printed columns, so the question number,
    // both letters, the + for a right answer and the topic read as one phrase.
    EXPECT_TRUE(questions.simplified().contains(QStringLiteral("1 A+A Sayılar"))) << questions.toStdString();
    preparePrint(3);
    const QString topics = render(QStringLiteral("webyazici1s\\sss_karne4_konu2"), QStringLiteral("sinav1"), &error);
    EXPECT_TRUE(topics.simplified().contains(QStringLiteral("Türkçe Paragraf"))) << topics.toStdString();
    // Paragraf has one question, and the answer B on booklet A matches the key: 1 of 1 is 100.
    EXPECT_TRUE(topics.contains(QStringLiteral("%100.00"))) << topics.toStdString();
}

// The three students make the sorts disagree: by name Ali, Ayşe, Çağla; by points Çağla 310, Ali
// 300.25, Ayşe 120; by total net 15 for Ali and Çağla and -1 for Ayşe. The tie shows what order
// equal nets keep.
class Lists : public Results {
protected:
    void SetUp() override
    {
        Results::SetUp();
        exam(2);
        ResultSet& sele1 = results("cur_sele1");
        const QStringList n{"isim", "ogno", "kimlikno", "sinif", "okul", "bolum", "testnet1", "testnet2", "testnet3", "testnet4",
                            "puan10", "testd21", "testy21", "testd31", "testy31", "testcev1", "telefon", "ca"};
        examtest::addRow(sele1, n, {"Ali Can", "20", "222", "12-A", "M", "SAY", "10", "5", "0", "0", "300.25", "8", "3", "5", "2", "ABCDE", "5321112233", "A"});
        examtest::addRow(sele1, n, {"Ayşe Öz", "100", "111", "12-B", "M", "EA", "-1", "0", "0", "0", "120", "", "", "", "", "EDC", "", "B"});
        examtest::addRow(sele1, n, {"Çağla Er", "3", "333", "12-A", "K", "SAY", "10", "5", "0", "0", "310", "", "", "", "", "", "", ""});
        buildSiracombo();
    }
    QStringList names()
    {
        const ResultSet& s = platform::cursor("sinav1");
        QStringList out;
        for (int p = 0; p < s.count(); ++p) out << s.text(s.rowAt(p), s.columnIndex(u"isim")).trimmed();
        return out;
    }
};

TEST_F(Lists, SortsFiltersAndTheGlobalsOfTheListLayouts)
{
    const auto& combo = g().siracombo;
    // Three entries come before the first point kind, which makes points = 3 below, and the total
    // net is last: together the 4.
    ASSERT_EQ(int(combo.size()), g().maxpuan.toInt() + g().maxtest.toInt() + 4);
    EXPECT_EQ(combo.back().caption, QStringLiteral("Toplam NET sıralı liste"));
    struct Case {
        ListChoice choice;
        QStringList want;
        const char* nesira;
        const char* sirayon;
    };
    const int points = 3, totalNet = int(combo.size()) - 1;
    // An empty choice and "Tümü" both leave a chooser open. Numbers sort as text here: "100",
    // "20", "3" puts Ayşe first and Çağla last. With school M and points, Çağla's K drops her and
    // 300.25 comes before 120.
    const Case cases[] = {
        {{}, {"Ali Can", "Ayşe Öz", "Çağla Er"}, "isim", "ASC"},
        {{QStringLiteral("Tümü"), QStringLiteral("Tümü"), QStringLiteral("12-A"), 0}, {"Ali Can", "Çağla Er"}, "isim", "ASC"},
        {{QStringLiteral("Tümü"), QStringLiteral("Tümü"), QStringLiteral("Tümü"), 1}, {"Ayşe Öz", "Ali Can", "Çağla Er"}, "ogno", "ASC"},
        {{QStringLiteral("M"), QStringLiteral("Tümü"), QStringLiteral("Tümü"), points}, {"Ali Can", "Ayşe Öz"}, "puan10", "desc"},
        // The choosers ignore case as the scoring groups do.
        {{QStringLiteral("m "), QStringLiteral("say"), QStringLiteral("12-a"), 0}, {"Ali Can"}, "isim", "ASC"},
        // Equal total nets keep the name order.
        {{QStringLiteral("Tümü"), QStringLiteral("Tümü"), QStringLiteral("Tümü"), totalNet}, {"Ali Can", "Çağla Er", "Ayşe Öz"}, "topnet", "desc"},
    };
    for (const Case& c : cases) {
        buildList(c.choice);
        EXPECT_EQ(names(), c.want) << c.nesira;
        EXPECT_EQ(g().nesira, QString::fromLatin1(c.nesira));
        EXPECT_EQ(g().sirayon, QString::fromLatin1(c.sirayon));
    }
    EXPECT_EQ(g().topalan, QStringLiteral("testnet1+testnet2+testnet3+testnet4"));
    for (int k : {0, 3}) {
        setNumberKind(k);
        EXPECT_EQ(g()._numara, QStringLiteral("ogno"));
        EXPECT_EQ(g()._numarabaslik, QStringLiteral("No"));
    }
    setNumberKind(1);
    EXPECT_EQ(g()._numarabaslik, QStringLiteral("TCKimlik"));
    setNumberKind(2);
    EXPECT_EQ(g()._numara, QStringLiteral("telefon"));
    // The TYT preview leaves out a student whose four nets add up to 0 or less.
    buildList({});
    ResultSet& s1 = platform::cursor("sinav1");
    s1.setFilter(listPreviewFilter(2, 0));
    EXPECT_EQ(names(), (QStringList{"Ali Can", "Çağla Er"}));
    // Ali and Çağla have 10 + 5 in tests 1 and 2 but 0 + 0 in 3 and 4, so this filter leaves
    // nobody.
    s1.setFilter(listPreviewFilter(3, 1));  // AYT - SAY: tests 3 and 4 as well
    EXPECT_TRUE(names().isEmpty());
    s1.clearFilter();
    EXPECT_EQ(listLayout(2, 1), QStringLiteral("sss_tyt_say"));
    // Type 21 shares the TYT list. An empty name means the type has no list layout.
    EXPECT_EQ(listLayout(21, 0), QStringLiteral("sss_TYT"));
    EXPECT_TRUE(listLayout(6, 0).isEmpty());
    EXPECT_TRUE(listLayout(33, 0).isEmpty());
}

TEST_F(Lists, TheFourSheetsReadBack)
{
    buildList({});
    g()._dogyan = 0;  // the TYT sheet divides by 4 all the same
    const ResultSet& s1 = platform::cursor("sinav1");
    struct Case {
        platform::sheet::SheetSource source;
        int columns;
        QString column;
        QVariant first;
    };
    // The expected numbers are Ali's: net 10 in test 1, total 10 + 5 = 15, and 8 correct with 3
    // wrong, 8 - 3/4 = 7.25, though _dogyan is 0.
    const Case cases[] = {
        {netPointsSheet(s1), 6 + 4 + 12 + 1, QStringLiteral("Tur_NET"), 10.0},
        {allColumnsSheet(s1), s1.columnCount(), QStringLiteral("topnet"), 15.0},
        {tytSheet(s1), 47, QStringLiteral("tarih_net"), 7.25},
        {lgsSheet(s1), 93, QStringLiteral("ca1"), QStringLiteral("")},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = QDir(workdir()).filePath(QStringLiteral("s%1.xls").arg(i++));
        QString error;
        ASSERT_TRUE(platform::sheet::writeSheet(c.source, platform::sheet::Format::Excel5, path, &error)) << error.toStdString();
        auto book = platform::sheet::Workbook::open(path, &error);
        ASSERT_TRUE(book) << error.toStdString();
        const auto& sheet = book->sheet(0);
        ASSERT_EQ(sheet.columnCount(), c.columns) << c.column.toStdString();
        int col = -1;
        for (int k = 0; k < sheet.columnCount(); ++k)
            if (sheet.cell(0, k).toString() == c.column) col = k;
        ASSERT_GE(col, 0) << c.column.toStdString();
        EXPECT_EQ(sheet.rowCount(), 4);
        if (c.first.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(sheet.cell(1, col).toDouble(), c.first.toDouble());
        } else {
            EXPECT_EQ(sheet.cell(1, col).toString().trimmed(), c.first.toString());
        }
    }
    const auto tyt = tytSheet(s1);
    EXPECT_TRUE(tyt.columns.contains(QStringLiteral("mat31_net")));
    EXPECT_EQ(tyt.cell(0, int(tyt.columns.indexOf(QStringLiteral("mat31_net")))).value<platform::Decimal>().toString(2),
              QStringLiteral("4.50"));
    // Two tests of one stem: the second takes its number; an empty name gives T<t>.
    g().r_dersler[2][6] = QStringLiteral("Türk Dili");
    g().r_dersler[3][6] = QStringLiteral(" ");
    const auto np = netPointsSheet(s1);
    EXPECT_TRUE(np.columns.contains(QStringLiteral("Tur2_d")));
    EXPECT_TRUE(np.columns.contains(QStringLiteral("T3_NET")));
}

TEST_F(Lists, TheFixedWidthFileAndALetterTheCodePageLacks)
{
    buildList({});
    const QString path = QDir(workdir()).filePath(QStringLiteral("liste.txt"));
    QString error;
    ASSERT_TRUE(writeTxt(platform::cursor("sinav1"), path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and nothing after the last line end
    EXPECT_TRUE(lines[3].isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].size(), 484);  // 483 and the CR
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    // Widths in order: number 12, identity number 11, name 25, school 8, phone 11, booklet 1,
    // class 15, which makes 83; then 100 for the answers and 300 blanks reach 483. The three lines
    // share this length, so an empty field must still be padded.
    QByteArray want = QByteArray("20          222        Ali Can                  M       5321112233 A12-A           ");
    want += QByteArray("ABCDE").leftJustified(100, ' ') + QByteArray(300, ' ') + "\r";
    EXPECT_EQ(lines[0], want);
    // Ö and ğ in code page 1254.
    EXPECT_EQ(lines[1].mid(23, 7), QByteArray("Ay\xfe" "e \xd6z"));

    ResultSet& s1 = platform::cursor("sinav1");
    // Code page 1254 has no Ω. The error names the line counted from 1, and a failed write must
    // leave no file behind, so that a short list is not taken for a whole one.
    s1.setValue(s1.rowAt(2), s1.columnIndex(u"isim"), QStringLiteral("Çağla Ωmega"));
    const QString bad = QDir(workdir()).filePath(QStringLiteral("bad.txt"));
    EXPECT_FALSE(writeTxt(s1, bad, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("3. satır"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(Lists, ResultMessages)
{
    ResultSet& sele1 = platform::cursor("cur_sele1");
    sele1.setValue(0, sele1.columnIndex(u"kat_5"), 250);
    sele1.setValue(0, sele1.columnIndex(u"sira10"), 4);
    sele1.setValue(0, sele1.columnIndex(u"testnet1"), QStringLiteral("12.5"));
    g().r_puanlar[1] = QStringLiteral("TYT Puanı");
    SmsOptions o = SmsOptions::defaults();
    EXPECT_EQ(testCaption(o, 1), QStringLiteral("Tür Net:"));
    // The estimate is the caption's length plus 7 for the value: "Tür Net:" has 8 characters.
    EXPECT_EQ(o.testEstimate[1], 8 + 7);
    const QString m = smsMessage(o, sele1, 0);
    EXPECT_TRUE(m.startsWith(QStringLiteral("Ali Can 05.04.2023   DENEME 1 KATILIM:250 Tür Net:12.50 "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Toplam Net:17.50 ")));
    EXPECT_TRUE(m.contains(QStringLiteral("TYT Puanı:300.250 Sira:4 "))) << m.toStdString();
    // Only "Katılım": the participants alone.
    SmsOptions k = o;
    k.name = k.date = k.examName = false;
    k.test.fill(false);
    k.point.fill(false);
    EXPECT_EQ(smsMessage(k, sele1, 0), QStringLiteral("KATILIM:250 "));
    // Negative nets: written with the sign, no total; a point of 0 writes neither point nor rank.
    SmsOptions n = o;
    n.name = n.date = n.examName = n.katilim = false;
    n.point.fill(false);
    n.test.fill(false);
    n.test[1] = true;
    EXPECT_EQ(smsMessage(n, sele1, 1), QStringLiteral("Tür Net:-1.00 "));
    o.sira = false;
    EXPECT_FALSE(smsMessage(o, sele1, 0).contains(QStringLiteral("Sira:")));
    EXPECT_TRUE(smsSample(o).contains(QStringLiteral("Sira:[xxxx] ")));
    o.dersHarf = 12;
    // The estimates include the caption length, so they have to be rebuilt after dersHarf changes.
    rebuildTestEstimates(o);
    EXPECT_EQ(testCaption(o, 3), g().r_dersler[3][6].left(12).trimmed() + QStringLiteral(" Net:"));
    // Correct/wrong mode.
    SmsOptions d = n;
    d.netMode = false;
    // Ali's row was given no counts for test 1 itself, just for sub-lessons of tests 2 and 3;
    // empty counts are written as 0.
    EXPECT_EQ(smsMessage(d, sele1, 0), QStringLiteral("Tür D:0 Tür Y:0 "));
    // The count: 12, the ticked estimates, 10 more a point kind.
    SmsOptions c = SmsOptions::defaults();
    int want = 12 + 21 + 11 + 9;
    for (int t = 1; t <= 4; ++t) want += c.testEstimate[size_t(t)];
    for (int p = 1; p <= g().maxpuan.toInt(); ++p) want += c.pointEstimate[size_t(p)] + 10;
    EXPECT_EQ(smsCount(c), want);
    // Type 5: correct, wrong and empty whatever the ticks.
    g().ak_sinav = 5;
    // The blanks are derived from the question count: 20 - 12 - 3 = 5.
    g().r_ssgercek[1][6] = 20;
    sele1.setValue(0, sele1.columnIndex(u"testd10"), 12);
    sele1.setValue(0, sele1.columnIndex(u"testy10"), 3);
    EXPECT_EQ(smsMessage(k, sele1, 0), QStringLiteral("KATILIM:250  Dogru:12 Yanlis:3 Bos:5 "));
    // The batch: five columns, a phone only when long enough.
    g().ak_sinav = 2;
    // The type is back to 2 first, because the message form depends on it. A student without a
    // phone still gets a row, with an empty number.
    buildSmsBatch(o);
    const ResultSet& sill = platform::cursor("sill");
    ASSERT_EQ(sill.columnCount(), 5);
    ASSERT_EQ(sill.rowCount(), 3);
    EXPECT_EQ(cell("sill", 0, "kendi_gsm"), QStringLiteral("5321112233"));
    EXPECT_TRUE(cell("sill", 1, "kendi_gsm").isEmpty());
}

TEST_F(Results, AbsenteeTicksAndThePrint)
{
    ResultSet& sill = platform::cursor("sill");
    examtest::makeAbsenteeSet(sill);
    const QStringList& n = examtest::kAbsenteeColumns;
    examtest::addRow(sill, n, {"1", "Ali Can", "1", "9-B ", "M", "5", "5"});
    examtest::addRow(sill, n, {"1", "Ali Can", "2", "9-A", "M", "6", "6"});
    examtest::addRow(sill, n, {"1", "Zeki Ak", "3", "9-B", "M", "7", "7"});
    // "9-B " and "9-B" are one class here: the names are trimmed, made unique and sorted.
    EXPECT_EQ(buildSil5(), (QStringList{"9-A", "9-B"}));
    // The three rows start ticked; 2 left means that ticking a class also clears the others.
    tickClass(QStringLiteral("9-B"));
    EXPECT_EQ(tickedCount(), 2);
    tickAll(true);
    EXPECT_EQ(tickedCount(), 3);
    tickAll(false);
    EXPECT_EQ(tickedCount(), 0);
    tickAll(true);
    sill.setValue(2, 0, 0);  // unticked by hand
    // sil3 takes the ticked rows, so Zeki, unticked above, is missing from the print.
    buildSil3();
    EXPECT_EQ(platform::cursor("sil3").rowCount(), 2);
    g().ak_kurum = QStringLiteral("DENEME KURSU");
    QString error;
    const QString text = render(QStringLiteral("webyazici1\\sss_girmeyen"), QStringLiteral("sil3"), &error);
    EXPECT_TRUE(text.contains(QStringLiteral("SINAVA GİRMEYEN ÖĞRENCİLER"))) << error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ali Can")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zeki Ak")));
}

}  // namespace
