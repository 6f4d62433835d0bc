// Topic result sets of result cards and the layout functions of the exam library.

#include "core/globals.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/report_functions.h"
#include "exams/topic_cursors.h"
#include "exam_sets.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

using core::g;
using platform::ResultSet;

namespace {

// Fixture for the path from stored topics to a result card: exam() sets up the exam, topic()
// stores question topics, konudosyayap reads them into sorsay by booklet A position, and
// karnekonuyap spreads them over the booklets in gecici1. The steps find each other's results
// through cursors shared by name, so this order has to be kept.
class Topics : public testenv::DbTest {
protected:
    // One exam of `type` in cur_sinav with the given keys; its question-topic rows in sele2.
    void exam(int type, const QStringList& names = {}, const QStringList& values = {})
    {
        // The tables have to be selected before topic() is used, because it inserts into the one
        // named by sql_sele2.
        g().ak_sinav = type;
        sinav::selectTables(type);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs, sinav::twelveTestType(type));
        QStringList n = names, v = values;
        n << "rec_no";
        v << "9";
        rs.setCurrent(examtest::addRow(rs, n, v));
        g().ak_sinav_id = 9;
        sinav::r_atama();
    }
    // a and b are the positions, counted from 1, of one question in booklets A and B.
    void topic(int test, int a, int b, const QString& name, const QString& code = QStringLiteral("K1"))
    {
        ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(), {{"sinav_id", 9}, {"testno", test}, {"a_kit", a}, {"b_kit", b},
                                                                {"konu_ana", name}, {"konu_kod", code}}));
    }
    QString cell(const char* set, int row, const char* col)
    {
        const ResultSet& rs = platform::cursor(QString::fromLatin1(set));
        const int c = rs.columnIndex(QString::fromLatin1(col));
        return c < 0 || rs.isNull(row, c) ? QString() : rs.text(row, c).trimmed();
    }
};

TEST_F(Topics, EachBookletFindsTheTopicOfTheQuestionAtItsPosition)
{
    exam(2, {"test3a", "test3b"}, {QString(50, u'A'), QString(50, u'B')});
    topic(3, 7, 20, QStringLiteral("Eski"));
    topic(3, 7, 12, QStringLiteral("Sayılar"), QStringLiteral("M0123456"));  // the later row wins
    ASSERT_TRUE(sinav::konudosyayap());
    ASSERT_EQ(platform::cursor("sorsay").rowCount(), 200);
    // With 50 rows a test, question 7 of test 3 is row 2 x 50 + 7 - 1 = 106, and position 12 in
    // booklet B is row 111. The code is cut to its first six characters.
    EXPECT_EQ(cell("sorsay", 106, "konu_ana"), QStringLiteral("Sayılar"));
    EXPECT_EQ(cell("sorsay", 106, "konu_kod"), QStringLiteral("M01234"));
    EXPECT_EQ(cell("sorsay", 106, "b_kit"), QStringLiteral("12"));
    sinav::karnekonuyap();
    ASSERT_EQ(platform::cursor("gecici1").rowCount(), 200);
    EXPECT_EQ(cell("gecici1", 106, "wkonua"), QStringLiteral("Sayılar"));
    EXPECT_EQ(cell("gecici1", 111, "wkonub"), QStringLiteral("Sayılar"));
    EXPECT_EQ(cell("gecici1", 111, "wkonukodb"), QStringLiteral("M01234"));
    // Row 119 is position 20 of booklet B, named only by the earlier topic row; it stays empty
    // because the later row for question 7 replaced that one completely.
    EXPECT_TRUE(cell("gecici1", 119, "wkonub").isEmpty());
    EXPECT_EQ(cell("gecici1", 106, "wa"), QStringLiteral("A"));
    EXPECT_EQ(cell("gecici1", 106, "wb"), QStringLiteral("B"));
    EXPECT_TRUE(cell("gecici1", 106, "wc").isEmpty());
    EXPECT_TRUE(cell("gecici1", 106, "wkonuc").isEmpty());
    EXPECT_EQ(cell("gecici1", 106, "wtest"), QStringLiteral("Matematik-1"));
}

TEST_F(Topics, LgsBookletsCAndDJoinTheTwoPartsOfAAndB)
{
    exam(1);
    topic(1, 1, 2, QStringLiteral("Birinci"));
    topic(5, 1, 3, QStringLiteral("Beşinci"));
    ASSERT_TRUE(sinav::konudosyayap());
    sinav::karnekonuyap();
    // Row of the first question of test 5, counted from 0: the slots of tests 1 to 4 added up.
    // Here the second part begins.
    const int first5 = g().r_ssdbf[1][6] + g().r_ssdbf[2][6] + g().r_ssdbf[3][6] + g().r_ssdbf[4][6];
    EXPECT_EQ(cell("gecici1", 0, "wkonuc"), QStringLiteral("Birinci"));  // C = A
    EXPECT_EQ(cell("gecici1", 1, "wkonud"), QStringLiteral("Birinci"));  // D = B
    EXPECT_EQ(cell("gecici1", first5, "wkonud"), QStringLiteral("Beşinci"));      // D = A
    EXPECT_EQ(cell("gecici1", first5 + 2, "wkonuc"), QStringLiteral("Beşinci"));  // C = B
    // In the second part C follows B, and B has no topic at position 1; a C that still followed A
    // would show Beşinci here.
    EXPECT_TRUE(cell("gecici1", first5, "wkonuc").isEmpty());
}

TEST_F(Topics, AStudentsCountsGoByTheBookletTopicAndLettersOfEitherCase)
{
    exam(2, {"test1a", "test1b"}, {"ABCDE B", "EDCBA B"});
    // Both positions must carry the same key letter: questions 1, 2, 3 sit at 5, 4, 3 in B, and 4,
    // 5 at 2, 1, just as ABCDE turns into EDCBA.
    for (int q : {1, 2, 3}) topic(1, q, 6 - q, QStringLiteral("Konu X"), QStringLiteral("X1"));
    topic(1, 4, 2, QStringLiteral("Konu Y"), QStringLiteral("Y1"));
    topic(1, 5, 1, QStringLiteral("Konu Y"), QStringLiteral("Y2"));  // another code, the same name: one row
    topic(1, 6, 6, QStringLiteral("İptal"));                         // a blank key: counted in no topic
    ASSERT_TRUE(sinav::konudosyayap());
    sinav::karnekonuyap();
    ResultSet& s1 = platform::cursor("sinav1");
    examtest::makeResultSet(s1);
    examtest::addRow(s1, {"ca", "testcev1"}, {"A", "AbXaEA"});
    examtest::addRow(s1, {"ca", "testcev1"}, {"b", "EDCBA"});
    s1.setCurrent(0);
    // The return value is a single blank, so a layout can call the function inside a text field
    // and print nothing visible for it.
    EXPECT_EQ(sinav::karnekonu2(), QStringLiteral(" "));
    const ResultSet& g2 = platform::cursor("gecici2");
    // The cancelled question's topic has a row, with nothing counted in it.
    ASSERT_EQ(g2.rowCount(), 3);
    auto counts = [&](int r) {
        return QStringLiteral("%1/%2/%3/%4").arg(cell("gecici2", r, "konu"), cell("gecici2", r, "dogru"), cell("gecici2", r, "yanlis"),
                                                  cell("gecici2", r, "bos"));
    };
    // The rows come in order of topic name, not of question: the topic of question 6 stands first.
    // Its answer A meets a blank key and is counted nowhere.
    EXPECT_EQ(counts(0), QStringLiteral("İptal/0/0/0"));
    // A lower-case letter reads as its capital, as scoring reads it: b against B is right, a
    // against D wrong; an X is no choice and counts as empty.
    EXPECT_EQ(counts(1), QStringLiteral("Konu X/2/0/1"));
    EXPECT_EQ(counts(2), QStringLiteral("Konu Y/1/1/0"));
    EXPECT_EQ(g2.current(), 0);
    // The next student, booklet lower-case b: the B keys and B topics.
    s1.setCurrent(1);
    sinav::karnekonu2();
    // gecici2 is filled anew for the student, not added to: still three rows. EDCBA matches the B
    // key throughout, so positions 3, 4, 5 count for Konu X and 1, 2 for Konu Y.
    ASSERT_EQ(g2.rowCount(), 3);
    EXPECT_EQ(counts(1), QStringLiteral("Konu X/3/0/0"));
    EXPECT_EQ(counts(2), QStringLiteral("Konu Y/2/0/0"));
}

TEST_F(Topics, AFailedTopicReadLeavesSorsayWithoutTopicsAndAFixedNotice)
{
    exam(2);
    g().sql_sele2 = QStringLiteral("yok_tablo");
    QString notice;
    EXPECT_FALSE(sinav::konudosyayap(&notice));
    EXPECT_EQ(notice, sinav::topicReadNotice());
    EXPECT_FALSE(notice.contains(QStringLiteral("SELECT")));
    // Even after the failed read sorsay has its full 4 x 50 rows, so code that goes by row number
    // still finds them.
    EXPECT_EQ(platform::cursor("sorsay").rowCount(), 200);
}

// The layout functions read their values from the row marked as current for the report. row_ plays
// that row here, without a renderer.
class ExamLayoutFunctions : public Topics {
protected:
    void SetUp() override
    {
        Topics::SetUp();
        exam(2, {"test1a", "test2a"}, {"ABCDE", QString(38, u'A')});
        // Takes the question counts from the keys of cur_sinav, so it has to run after exam() and
        // again when a key is changed: here 5 questions in test 1 and 38 in test 2.
        sinav::sorusayilari();
        examtest::makeResultSet(row_);
        examtest::addRow(row_, {"puan10", "testd21", "testy21", "testd30", "testy30", "testcev1", "ca", "testd10", "testd20",
                                "testnet1", "testnet2", "sira10", "isim"},
                         {"312.4567", "4", "2", "20", "6", "ABDE ", "A", "3", "30", "2.75", "29.5", "17", "Ayşe"});
        platform::report::detail::setCurrent(&row_, 0);
    }
    void TearDown() override
    {
        // The report was given a pointer to row_, which is destroyed with the fixture, so it is
        // taken back first.
        platform::report::detail::setCurrent(nullptr, -1);
        Topics::TearDown();
    }
    QString call(const char* name, const QVariantList& args)
    {
        auto fn = platform::report::function(QString::fromLatin1(name));
        EXPECT_TRUE(fn) << name;
        return fn ? fn(args).toString() : QString();
    }
    ResultSet row_;
};

TEST_F(ExamLayoutFunctions, CellsOfTheExamplesAsOneTable)
{
    struct Case {
        const char* fn;
        QVariantList args;
        int dogyan;
        QString want;
    };
    // Totals add up the tests: 5 + 38 = 43 questions, 3 + 30 + 20 = 53 right, 2.75 + 29.5 = 32.25
    // net. Nets worked out on the spot are right minus wrong / dogyan: 4 - 2/4 = 3.50 and 20 - 6/3
    // = 18.00; dogyan 0 takes nothing off. In the answer text ABDE against ABCDE gives ABde: right
    // answers stay capital, wrong ones turn small, an empty one stays blank.
    const Case cases[] = {
        {"KARNE18", {QStringLiteral("1"), QStringLiteral("0"), 2.0}, 4, QStringLiteral(" 312.457")},
        {"KARNE18", {QStringLiteral("5"), QStringLiteral("0"), 2.0}, 4, QString()},
        {"KARNE18", {QStringLiteral("1"), QStringLiteral("0"), 3.0}, 4, QStringLiteral("        17")},
        {"KARNE18", {0.0, QStringLiteral("a"), 7.0}, 4, QStringLiteral("TOPLAM")},
        {"KARNE18", {2.0, QStringLiteral("s"), 1.0}, 4, QStringLiteral("( 38 soru)")},
        {"KARNE18", {0.0, QStringLiteral("s"), 1.0}, 4, QStringLiteral(" 43.00")},
        {"KARNE18", {0.0, QStringLiteral("d"), 1.0}, 4, QStringLiteral(" 53")},
        {"KARNE18", {0.0, QStringLiteral("n"), 1.0}, 4, QStringLiteral(" 32.25")},
        {"KARNE18", {1.0, QStringLiteral("a"), 1.0}, 4, QStringLiteral("Türkçe")},
        {"KARNE18", {5.0, QStringLiteral("a"), 1.0}, 4, QString()},
        {"KARNE20", {QStringLiteral("n21")}, 4, QStringLiteral("  3.50")},
        {"KARNE20", {QStringLiteral("n21")}, 0, QStringLiteral("  4.00")},
        {"KARNE20", {QStringLiteral("j10")}, 4, QStringLiteral("  5")},
        {"KARNE20", {QStringLiteral("j21")}, 4, QStringLiteral("  5")},
        {"KARNE20", {QStringLiteral("j31")}, 4, QString()},  // no real question
        {"KARNE20", {QStringLiteral("a16")}, 4, QStringLiteral("Türkçe")},
        {"KARNE20", {QStringLiteral("a21")}, 4, QStringLiteral("Tarih")},
        {"KARNE20", {QStringLiteral("p10")}, 4, QStringLiteral(" 312.457")},
        {"KARNE20", {QStringLiteral("p50")}, 4, QString()},
        {"KARNE20", {QStringLiteral("ta")}, 4, QString()},
        {"KARNE20", {QStringLiteral("tna")}, 4, QStringLiteral("TOPLAM")},
        {"KARNE20", {QStringLiteral("d10")}, 4, QStringLiteral("  3")},
        {"netyaz", {QStringLiteral("30")}, 3, QStringLiteral("18.00")},
        {"netyaz", {QStringLiteral("30")}, 0, QStringLiteral("20.00")},
        {"netyaz", {QStringLiteral("95")}, 3, QString()},
        {"karnecevap", {1.0, 1.0}, 4, QStringLiteral("ABde ")},
        {"karnecevap", {1.0, 0.0}, 4, QStringLiteral("ABCDE")},
        {"karnecevap", {9.0, 1.0}, 4, QString()},
        {"listedekino", {QStringLiteral("1+1")}, 4, QStringLiteral("2")},
        {"listedekino", {QStringLiteral("isim.trim() + \"!\"")}, 4, QStringLiteral("Ayşe!")},
    };
    for (const Case& c : cases) {
        g()._dogyan = c.dogyan;
        QString got = call(c.fn, c.args);
        // An answer text has one character a slot of the test (50 here).
        if (QByteArray(c.fn) == "karnecevap" && !c.want.isEmpty()) {
            EXPECT_EQ(got.size(), 50);
            got = got.left(int(c.want.size()));
        }
        EXPECT_EQ(got, c.want) << c.fn << " " << c.args.value(0).toString().toStdString();
    }
    EXPECT_EQ(sinav::listedekino(QStringLiteral("1+1")).toInt(), 2);
    // A full stop in the key is right for everybody.
    ResultSet& rs = platform::cursor("cur_sinav");
    rs.setField(u"test1a", QStringLiteral("AB.DE"));
    // The key was changed, so the counts are taken again. The student's D at position 3 now prints
    // as the full stop, while the E against D is still a small letter.
    sinav::sorusayilari();
    EXPECT_EQ(call("karnecevap", {1.0, 1.0}).left(5), QStringLiteral("AB.e "));
}

TEST_F(ExamLayoutFunctions, TopicLinesAndQuestionLines)
{
    ResultSet& gecici = platform::cursor("gecici");
    gecici.setColumns({platform::ColumnDef::text("a1anh", 1), platform::ColumnDef::text("a1konu", 150),
                       platform::ColumnDef::text("b1anh", 1), platform::ColumnDef::text("b1konu", 150)});
    for (int q = 1; q <= 105; ++q) examtest::addRow(gecici, {"a1anh", "a1konu", "b1anh"}, {"C", "Sayılar", "D"});
    // 7 + 97 + 1 = 105 characters put the E on question 105, whose number prints as its last two
    // digits, 05. Answer C against key C gives C+C, D against C gives d-C. Question 106 has no row
    // and gives a single blank.
    row_.setValue(0, row_.columnIndex(u"testcev1"), QStringLiteral("ABDECBC") + QString(97, u' ') + QStringLiteral("E"));
    EXPECT_EQ(call("PKONU2", {7.0, 0.0}), QStringLiteral(" 7 C+C Sayılar"));
    EXPECT_EQ(call("PKONU2", {3.0, 0.0}), QStringLiteral(" 3 d-C Sayılar"));
    EXPECT_EQ(call("PKONU2", {105.0, 0.0}), QStringLiteral("05 e-C Sayılar"));
    EXPECT_EQ(call("PKONU2", {106.0, 0.0}), QStringLiteral(" "));
    EXPECT_EQ(call("PKONU2", {1.0, 4.0}), QStringLiteral(" "));

    ResultSet& t = platform::cursor("gecici2");
    t.setColumns({platform::ColumnDef::text("wtest", 15), platform::ColumnDef::text("konu", 180),
                  platform::ColumnDef::numeric("bos", 4), platform::ColumnDef::numeric("dogru", 4),
                  platform::ColumnDef::numeric("yanlis", 4)});
    examtest::addRow(t, {"wtest", "konu", "bos", "dogru", "yanlis"}, {"Türkçe", "Paragraf", "1", "7", "2"});
    examtest::addRow(t, {"wtest", "konu", "bos", "dogru", "yanlis"}, {"Türkçe", "Sözcük", "0", "0", "0"});
    t.goFirst();
    // karnekonuyaz_ prints test and topic and leaves the row alone; karnekonuyaz prints the counts
    // and then moves to the next row. Hence the name is called first, and past the last row both
    // give a blank. 7 of 7 + 2 + 1 is 70.00 percent; a topic with no counts gives 0.00 rather than
    // a division by zero.
    EXPECT_EQ(call("karnekonuyaz_", {}), QStringLiteral("Türkçe Paragraf"));
    EXPECT_EQ(call("karnekonuyaz", {}), QStringLiteral("  7   2   1  % 70.00"));
    EXPECT_EQ(call("karnekonuyaz_", {}), QStringLiteral("Türkçe Sözcük"));
    EXPECT_EQ(call("karnekonuyaz", {}), QStringLiteral("  0   0   0  %  0.00"));
    EXPECT_EQ(call("karnekonuyaz_", {}), QStringLiteral(" "));
    EXPECT_EQ(call("karnekonuyaz", {}), QStringLiteral(" "));

    // kriteryaz counts from 1 while the list starts at 0: 2 picks isim. A blank entry and a number
    // above sectoplam both give empty text.
    g().gecici = QVariantList{QStringLiteral(" "), QStringLiteral("isim"), QStringLiteral(" ")};
    g().sectoplam = 3;
    EXPECT_EQ(sinav::kriteryaz(2.0).toString().trimmed(), QStringLiteral("Ayşe"));
    EXPECT_EQ(sinav::kriteryaz(3.0).toString(), QString());
    EXPECT_EQ(sinav::kriteryaz(4.0).toString(), QString());
    g().gecici = QVariantList{QStringLiteral(" "), QStringLiteral("yok_boyle_bir_ad + 1")};
    g().sectoplam = 2;
    EXPECT_THROW(sinav::kriteryaz(2.0), std::runtime_error);
}

TEST_F(ExamLayoutFunctions, CardsAcrossAPageBreakEachPrintTheirOwnTopics)
{
    using namespace platform::report;
    exam(2, {"test1a"}, {"ABCDE"});
    for (int q = 1; q <= 5; ++q) topic(1, q, q, q <= 2 ? QStringLiteral("Paragraf") : QStringLiteral("Sözcük"));
    ASSERT_TRUE(sinav::konudosyayap());
    sinav::karnekonuyap();
    ResultSet& s1 = platform::cursor("sinav1");
    examtest::makeResultSet(s1);
    examtest::addRow(s1, {"isim", "ca", "testcev1"}, {"BİRİNCİ", "A", "ABCDE"});
    examtest::addRow(s1, {"isim", "ca", "testcev1"}, {"İKİNCİ", "A", "EEEEE"});
    platform::report::detail::setCurrent(nullptr, -1);

    Layout l;
    l.setPaper(kA4Width, kA4Height, 4000, 4000);
    // Two cards need 12 inches and A4 is about 11.7 high, so the second goes to a new page.
    const double card = 6.0 * kUnitsPerInch;  // two cards do not fit on one page
    l.append(Object::band(BandKind::Detail, card));
    // karnekonu2 fills gecici2 for the card's student and goes back to its first row, so this
    // field has to be evaluated before the topic fields below it.
    l.append(Object::field(QStringLiteral("isim.trim() + karnekonu2()"), 0, 0, 40000, 2000));
    // Three lines for two topics: the third finds no row and prints blank. In a pair the name goes
    // in before the counts, since the counts field moves to the next row.
    for (int i = 0; i < 3; ++i) {
        l.append(Object::field(QStringLiteral("karnekonuyaz_()"), 0, 3000 + i * 2000, 30000, 1800));
        l.append(Object::field(QStringLiteral("karnekonuyaz()"), 32000, 3000 + i * 2000, 30000, 1800));
    }
    Renderer r(std::move(l));
    r.setDataSource(QStringLiteral("sinav1"));
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("karne.pdf"));
    QString error;
    ASSERT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
    const QStringList pages = testutil::pdfPages(pdf, true);
    ASSERT_EQ(pages.size(), 2);
    auto simplified = [](const QString& page) {
        QStringList out;
        for (const QString& l : testutil::lines(page)) out << l.simplified();
        return out;
    };
    const QStringList p1 = simplified(pages[0]), p2 = simplified(pages[1]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Türkçe Paragraf 2 0 0 %100.00"))) << pages[0].toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Türkçe Sözcük 3 0 0 %100.00"))) << pages[0].toStdString();
    // EEEEE is right only on question 5: Paragraf has 1 and 2 wrong, Sözcük has 3 and 4 wrong and
    // 5 right, which is 1 of 3 or 33.33 percent.
    EXPECT_TRUE(p2.contains(QStringLiteral("Türkçe Paragraf 0 2 0 % 0.00"))) << pages[1].toStdString();
    EXPECT_TRUE(p2.contains(QStringLiteral("Türkçe Sözcük 1 2 0 % 33.33"))) << pages[1].toStdString();

    // A failing criterion stops the report with its message.
    Layout bad;
    bad.append(Object::band(BandKind::Detail, 2000));
    bad.append(Object::field(QStringLiteral("kriteryaz(2)"), 0, 0, 30000, 1800));
    g().gecici = QVariantList{QStringLiteral(" "), QStringLiteral("yok_boyle_bir_ad + 1")};
    g().sectoplam = 2;
    Renderer rb(std::move(bad));
    rb.setDataSource(QStringLiteral("sinav1"));
    // The exception from kriteryaz ends the rendering with false, and the failing name reaches the
    // caller through error.
    EXPECT_FALSE(rb.renderToPdf(QDir(workdir()).filePath(QStringLiteral("bad.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("yok_boyle_bir_ad"))) << error.toStdString();
}

}  // namespace
