// The scoring arithmetic from tables of cases, and the run's matching, booklet guess,
// counting, grouping and ranking on small result sets.

#include "core/globals.h"
#include "exam_sets.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/scoring.h"

#include <gtest/gtest.h>

using namespace examtest;
using sinav::net100;

namespace {

TEST(ScoringArithmetic, NetsAreRoundedOnceToHundredths)
{
    struct Case { int c, w, d; std::int64_t net; };
    for (const Case& k : {Case{30, 7, 4, 2825}, Case{10, 2, 3, 933}, Case{12, 5, 0, 1200}, Case{0, 4, 4, -100},
                          Case{5, 1, 3, 467}, Case{0, 1, 3, -33}, Case{0, 2, 3, -67}, Case{1, 1, 8, 88}})
        EXPECT_EQ(net100(k.c, k.w, k.d), k.net) << k.c << " " << k.w << " " << k.d;
}

// Points of a type from nets (hundredths) and real counts by test.
std::array<std::optional<std::int64_t>, 7> points(int type, std::vector<std::int64_t> nets, std::vector<int> real,
                                                 std::array<std::int64_t, 7> previous = {})
{
    sinav::PointInput in;
    in.sinav = type;
    in.maxtest = int(nets.size());
    for (size_t t = 0; t < nets.size(); ++t) {
        in.net[t + 1] = nets[t];
        in.gercek[t + 1] = t < real.size() ? real[t] : 0;
    }
    in.previous = previous;
    return sinav::puanla(in);
}

TEST(ScoringArithmetic, LgsPoints)
{
    const std::vector<int> nominal{20, 10, 10, 10, 20, 20};
    EXPECT_EQ(points(1, {2000, 1000, 1000, 1000, 2000, 2000}, nominal)[3], 500000);
    EXPECT_EQ(points(1, {0, 0, 0, 0, 0, 0}, nominal)[3], 193481);
    // Test 1 adjusted to 20 questions: 20 real and net 15 stay 15, 18 real give 17, 25 give 12.
    struct Case { int real; std::int64_t point; };
    for (const Case& k : {Case{20, 248554}, Case{18, 255897}, Case{25, 237539}})
        EXPECT_EQ(points(1, {1500, 0, 0, 0, 0, 0}, {k.real, 10, 10, 10, 20, 20})[3], k.point) << k.real;
    // A test without questions credits its whole nominal count; negative nets stay negative.
    EXPECT_EQ(points(1, {0, 0, 0, 0, 0, 0}, {20, 10, 10, 10, 20, 0})[3], 193481 + 81452);
    EXPECT_EQ(points(1, {-100, 0, 0, 0, 0, 0}, nominal)[3], 189810);  // 193.481 - 3.6715, half away from zero
    const auto p = points(1, {1050, 250, 300, 0, 975, -125}, nominal);
    EXPECT_EQ(p[1], 16000);
    EXPECT_EQ(p[2], 8500);
}

TEST(ScoringArithmetic, TytPoints)
{
    EXPECT_EQ(points(2, {3000, 1000, 1500, 500}, {40, 20, 40, 20})[1], 300000);
    EXPECT_EQ(points(2, {4000, 2000, 4000, 2000}, {40, 20, 40, 20})[1], 500000);
    EXPECT_EQ(points(2, {0, 0, 0, 0}, {40, 20, 40, 20})[1], 100000);
    EXPECT_EQ(points(2, {100, 0, 0, 0}, {0, 0, 0, 0})[1], 0);
    const auto p = points(2, {1025, 300, -50, 775}, {40, 20, 40, 20});
    EXPECT_EQ(p[2], 13250);
    EXPECT_EQ(p[3], 7250);
    EXPECT_EQ(p[4], 20500);
}

TEST(ScoringArithmetic, AytPoints)
{
    // No merged TYT point: taken as 300; scaled nets of 20 in tests 3 and 4.
    auto p = points(3, {0, 0, 2000, 2000}, {40, 40, 40, 40});
    EXPECT_EQ(p[1], 300000);
    EXPECT_FALSE(p[4]);  // the TYT point is not touched
    // Scaled nets h1 = h3 = 0.4, h2 = 0: every kind whose two nets are below 0.5 is 0.
    p = points(3, {40, 0, 40, 0}, {40, 40, 40, 40});
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 0);
    // One net at 0.5 is enough.
    EXPECT_EQ(points(3, {50, 0, 0, 0}, {40, 40, 40, 40})[3], 181500);
    // All correct with a TYT point of 500: 500 each; negative and question-less tests count 0.
    p = points(3, {4000, 4000, 4000, 4000}, {40, 40, 40, 40}, {0, 0, 0, 0, 500000, 0, 0});
    EXPECT_EQ(p[1], 500000);
    EXPECT_EQ(p[2], 500000);
    EXPECT_EQ(p[3], 500000);
    p = points(3, {-500, 1000, 1000, 0}, {40, 20, 0, 0}, {0, 0, 0, 0, 350000, 0, 0});
    EXPECT_EQ(p[3], 140000 + 60000 + 60000);  // h1 0, h2 = 10 x 40 / 20 = 20
    EXPECT_EQ(p[1], 0);                       // h3 has no question, h4 is 0
}

TEST(ScoringArithmetic, OtherTypes)
{
    EXPECT_EQ(points(4, {4000}, {100}, {0, 0, 300000, 0, 0, 0, 0})[1], 270000);
    EXPECT_FALSE(points(4, {4000}, {100})[2]);
    EXPECT_EQ(points(5, {4550}, {50})[1], 91000);
    EXPECT_EQ(points(5, {4550}, {0})[1], 0);
    EXPECT_EQ(points(5, {4550}, {50})[2], 0);
    const auto p7 = points(7, {3000, 2500}, {60, 60});
    EXPECT_EQ(p7[1], 93000);
    EXPECT_EQ(p7[2], 105000);
    EXPECT_EQ(p7[3], 285000);
    std::vector<std::int64_t> negative(12, 0);
    negative[0] = -100;
    EXPECT_EQ(points(12, negative, std::vector<int>(12, 10))[1], 0);
    EXPECT_EQ(points(12, negative, std::vector<int>(12, 10))[2], -1000);
    std::vector<std::int64_t> half(12, 0);
    half[5] = 6000;
    EXPECT_EQ(points(14, half, std::vector<int>(12, 10))[1], 50000);
    EXPECT_EQ(points(16, {5000, 5000, 5000, 0}, {50, 50, 50, 0})[1], 500000);
    EXPECT_EQ(points(19, {0, 0, 0, 0}, {0, 0, 0, 0})[1], 0);
    EXPECT_EQ(points(20, {2500, 0, 0, 0}, {50, 50, 0, 0})[2], 25000);
    EXPECT_EQ(points(32, {2675, 9000}, {30, 100})[1], 26750);
    for (int type : {8, 9, 13, 6, 30})
        for (const auto& v : points(type, std::vector<std::int64_t>(12, 500), std::vector<int>(12, 10)))
            EXPECT_FALSE(v) << type;
}

TEST(ScoringArithmetic, TypeFifteenTytPoint)
{
    // Areas: test 1, tests 2-5, tests 6-7, tests 8-10, scaled to 40, 20, 40 and 20.
    std::vector<int> real{40, 5, 5, 5, 5, 30, 10, 7, 7, 6, 0, 0};
    std::vector<std::int64_t> all{4000, 500, 500, 500, 500, 3000, 1000, 700, 700, 600, 0, 0};
    EXPECT_EQ(points(15, all, real)[1], 500000);
    EXPECT_EQ(points(15, all, real)[2], 12000 * 10);
    EXPECT_EQ(points(15, std::vector<std::int64_t>(12, 0), real)[1], 100000);
    // Only test 1 has questions: 20 of 40 give 100 + 400 x 20 / 40.
    std::vector<std::int64_t> one(12, 0);
    one[0] = 2000;
    std::vector<int> onlyFirst(12, 0);
    onlyFirst[0] = 40;
    EXPECT_EQ(points(15, one, onlyFirst)[1], 300000);
    EXPECT_EQ(points(15, one, std::vector<int>(12, 0))[1], 0);
}

TEST(ScoringText, LeadingNumberAndCaseKey)
{
    EXPECT_EQ(sinav::leadingNumber(u"0042"), 42);
    EXPECT_EQ(sinav::leadingNumber(u"12A"), 12);
    EXPECT_EQ(sinav::leadingNumber(u"A12"), 0);
    EXPECT_EQ(sinav::leadingNumber(u"   7"), 7);
    EXPECT_EQ(sinav::leadingNumber(u""), 0);
    // The numeric value of a student number reads its decimals.
    struct Case { const char16_t* text; std::int64_t value; };
    for (const Case& c : {Case{u"42.5", 425000}, Case{u"0042", 420000}, Case{u"12A", 120000}, Case{u" 7.25x", 72500},
                          Case{u"A12", 0}, Case{u"-3.5", -35000}, Case{u"1.123456", 11234}})
        EXPECT_EQ(sinav::numericValue(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(sinav::caseKey(u"ayşe ılgın"), QStringLiteral("AYŞE ILGIN"));
    EXPECT_EQ(sinav::caseKey(u"istanbul"), QStringLiteral("İSTANBUL"));
}

// --- runs on small result sets ----------------------------------------------------------

class ScoringRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetGlobals();
        makeResultSet(sele1);
        makeStudentSet(students);
    }
    void TearDown() override { core::resetGlobals(); }

    // A model and a one-test key (booklets A..D) for the run.
    void setType(int type, const QStringList& keys, int dogyan = -1, const QString& ss = {})
    {
        auto& G = core::g();
        G.ak_sinav = type;
        sinav::r_atama();
        platform::ResultSet exam;
        makeExamSet(exam, sinav::twelveTestType(type));
        QStringList names{"test1a", "test1b", "test1c", "test1d", "test1ss"};
        QStringList values = keys;
        while (values.size() < 4) values << QString();
        values << ss;
        const int r = addRow(exam, names, values);
        const auto ix = sinav::buildIndex(exam, r, G.maxtest.toInt(), G.maxders.toInt(), G.r_ssdbf);
        setup = sinav::Setup::fromGlobals();
        setup.dizina = ix.dizina;
        setup.gercek = ix.gercek;
        if (dogyan >= 0) setup.dogyan = dogyan;
    }
    void run(int havuz = 0) { sinav::hesapla(sele1, students, setup, havuz); }
    QString at(int row, const char* col) const { return sele1.text(row, sele1.columnIndex(QString::fromLatin1(col))); }
    QString column(const char* col) const
    {
        QStringList out;
        for (int r = 0; r < sele1.rowCount(); ++r) out << at(r, col);
        return out.join(u' ');
    }

    platform::ResultSet sele1, students;
    sinav::Setup setup;
};

TEST_F(ScoringRun, MatchingByName)
{
    setType(32, {"A"});
    const QStringList st{"rec_no", "no", "adisoyadi", "sinif", "okul", "bolum", "ogkimno"};
    addRow(students, st, {"1", "11", "AHMET YILMAZ", "12-A", "MRK", "SAY", "1"});
    addRow(students, st, {"2", "12", "ALİ VELİ", "12-B", "MRK", "EA", "2"});
    addRow(students, st, {"3", "13", "ALİ VELİOĞLU", "12-B", "MRK", "EA", "3"});
    addRow(students, st, {"4", "14", "ALİ", "12-B", "MRK", "EA", "4"});
    addRow(students, st, {"5", "15", "SELİN KAYA", "11-C", "ŞB2", "TM", "5"});
    const QStringList sh{"isim", "ogr_id", "okul"};
    addRow(sele1, sh, {"YILMAZ AHMET", "0", ""});
    addRow(sele1, sh, {"ALİ VELİ", "0", ""});
    addRow(sele1, sh, {"ALİ VEL", "0", ""});
    addRow(sele1, sh, {"ALİ", "0", ""});
    addRow(sele1, sh, {"  selin kaya", "9", "OLD"});  // matched before: refreshed from the student
    addRow(sele1, sh, {"KİMSE YOK", "0", " X "});
    run(sinav::ByName);
    EXPECT_EQ(column("ogr_id"), QStringLiteral("1 2 0 0 5 0"));
    EXPECT_EQ(at(0, "isim"), QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(at(4, "isim"), QStringLiteral("SELİN KAYA"));
    EXPECT_EQ(at(4, "okul") + u'|' + at(4, "sinif") + u'|' + at(4, "bolum") + u'|' + at(4, "ogno") + u'|' +
                  at(4, "kimlikno"),
              QStringLiteral("ŞB2|11-C|TM|15|5"));
    EXPECT_EQ(at(2, "isim"), QStringLiteral("ALİ VEL"));
    EXPECT_EQ(at(5, "okul"), QStringLiteral("X"));
    EXPECT_EQ(column("kat_5"), QStringLiteral("6 6 6 6 6 6"));
    QStringList girmedi;
    for (int r = 0; r < students.rowCount(); ++r) girmedi << students.text(r, students.columnIndex(u"girmedi"));
    EXPECT_EQ(girmedi.join(u' '), QStringLiteral("0 0 1 1 0"));
}

TEST_F(ScoringRun, RegisterKeysAreBuiltOnceWhileTheLevelListStaysAsItIs)
{
    setType(32, {"A"});
    const QStringList st{"rec_no", "no", "adisoyadi", "sinif", "okul"};
    addRow(students, st, {"1", "11", "AHMET YILMAZ", "12-A", "MRK"});
    addRow(students, st, {"2", "12", "AYŞE KAYA", "12-B", "MRK"});
    addRow(sele1, {"isim"}, {"AHMET YILMAZ"});
    addRow(sele1, {"isim"}, {"AYŞE KARA"});
    sinav::forgetRegisterKeys();
    const int before = sinav::registerKeyBuilds();
    auto again = [&] {
        for (int r = 0; r < sele1.rowCount(); ++r) sele1.setValue(r, sele1.columnIndex(u"ogr_id"), 0);
        run(sinav::ByName);
        return column("ogr_id");
    };
    EXPECT_EQ(again(), QStringLiteral("1 0"));
    EXPECT_EQ(again(), QStringLiteral("1 0"));
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 1) << "the second run builds no keys, the run's own absence marks aside";

    // A student renamed: the next run looks the sheets up in the new names.
    students.setValue(1, students.columnIndex(u"adisoyadi"), QStringLiteral("AYŞE KARA"));
    EXPECT_EQ(again(), QStringLiteral("1 2"));
    EXPECT_EQ(at(1, "isim"), QStringLiteral("AYŞE KARA"));
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 2);
    // A student removed, one added, the list made again in the same object, another order:
    // never the keys of the list as it was.
    students.removeRow(0);
    EXPECT_EQ(again(), QStringLiteral("0 2"));
    addRow(students, st, {"3", "13", "AHMET YILMAZ", "12-C", "ŞB2"});
    EXPECT_EQ(again(), QStringLiteral("3 2"));
    makeStudentSet(students);
    addRow(students, st, {"7", "17", "AYŞE KARA", "12-B", "MRK"});
    EXPECT_EQ(again(), QStringLiteral("0 7"));
    addRow(students, st, {"8", "18", "ayşe kara", "12-B", "MRK"});
    students.defineOrder(QStringLiteral("no"), {QStringLiteral("no")}, true);
    students.setOrder(QStringLiteral("no"));
    EXPECT_EQ(again(), QStringLiteral("0 8")) << "the first in the list's order";
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 6);
    // Forgotten (the workbench opening again): built anew though nothing changed.
    sinav::forgetRegisterKeys();
    EXPECT_EQ(again(), QStringLiteral("0 8"));
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 7);
}

TEST_F(ScoringRun, MatchingByNumberAndIdentity)
{
    setType(32, {"A"});
    const QStringList st{"rec_no", "no", "adisoyadi", "ogkimno"};
    addRow(students, st, {"5", "42.5", "KIRK BUÇUK", "42424242425"});  // 42.5 is not 42
    addRow(students, st, {"1", "1", "BİR", "11111111111"});
    addRow(students, st, {"42", "42", "KIRK İKİ", "42424242424"});
    const QStringList sh{"isim", "ogno", "kimlikno", "ogr_id"};
    addRow(sele1, sh, {"S1", "1", "11111111111", "0"});
    addRow(sele1, sh, {"S2", "0042", "42424242424", "0"});
    addRow(sele1, sh, {"S3", "42", "42424242424", "7"});  // matched in an earlier run
    run(sinav::ByNumber);
    EXPECT_EQ(column("ogr_id"), QStringLiteral("0 42 7"));
    EXPECT_EQ(at(1, "isim"), QStringLiteral("KIRK İKİ"));
    EXPECT_EQ(at(1, "ogno"), QStringLiteral("42"));

    sele1.clear();
    addRow(sele1, sh, {"S1", "", "11111111111", "0"});
    addRow(sele1, sh, {"S2", "", "4242424242", "0"});
    addRow(sele1, sh, {"S3", "", "42424242424", "7"});
    addRow(sele1, sh, {"S4", "", "11111111", "0"});  // 8 characters: never looked up
    run(sinav::ByIdentity);
    EXPECT_EQ(column("ogr_id"), QStringLiteral("1 0 7 0"));
    EXPECT_EQ(at(2, "isim"), QStringLiteral("S3"));
}

TEST_F(ScoringRun, EqualNamesKeepFileOrderWhateverTheirPadding)
{
    // The first sheet's name comes from the reader with its field's blanks, the second takes
    // the register's text when it is matched by its identity number.
    setType(32, {"A"});
    addRow(students, {"rec_no", "no", "adisoyadi", "ogkimno"}, {"7", "7", "BATUHAN ASLAN", "11111111111"});
    const QStringList sh{"isim", "kimlikno", "ogr_id"};
    addRow(sele1, sh, {"BATUHAN ASLAN            ", "", "0"});
    addRow(sele1, sh, {"BATUHAN ASLAN            ", "11111111111", "0"});
    addRow(sele1, sh, {"AYŞE  ", "", "0"});
    run(sinav::ByIdentity);
    EXPECT_EQ(column("ogr_id"), QStringLiteral("0 7 0"));
    EXPECT_EQ(column("sira"), QStringLiteral("2 3 1"));
}

TEST_F(ScoringRun, BookletGuessAndCounting)
{
    setType(32, {"ABCDE", "EDCBA", "CCCCC", "DDDDD"}, 4);
    const QStringList sh{"isim", "ca", "testcev1"};
    const struct { const char* ca; const char* answers; const char* booklet; const char* correct; } cases[] = {
        {"B", "ABCDE", "B", "1"},   // kept, scored with B's key
        {"", "CCCCA", "c", "4"},    // agrees most with C
        {" ", "", "a", "0"},        // nothing agrees: A
        {"b", "ABCDE", "a", "5"},   // an earlier guess is guessed again
        {"x", "abcde", "a", "5"},   // lower-case answers count for the score, not for the guess
        {"d", "EDCBA", "b", "5"},
    };
    for (const auto& c : cases) addRow(sele1, sh, {"X", c.ca, c.answers});
    run();
    for (int r = 0; r < int(std::size(cases)); ++r) {
        EXPECT_EQ(at(r, "ca"), QString::fromLatin1(cases[r].booklet)) << r;
        EXPECT_EQ(at(r, "testd10"), QString::fromLatin1(cases[r].correct)) << r;
    }
    EXPECT_EQ(at(0, "testy10"), QStringLiteral("4"));
    EXPECT_EQ(at(0, "testnet1"), QStringLiteral("0.00"));
    EXPECT_EQ(at(1, "testnet1"), QStringLiteral("3.75"));
}

TEST_F(ScoringRun, SpecialKeys)
{
    // "." gives the question to everyone, a blank to no one, a digit makes every answer wrong.
    setType(32, {".A 1B"}, 0);
    const QStringList sh{"isim", "ca", "testcev1"};
    addRow(sele1, sh, {"X", "A", ""});
    addRow(sele1, sh, {"X", "A", "BAAAB"});
    addRow(sele1, sh, {"X", "A", "..A.."});
    run();
    EXPECT_EQ(column("testd10"), QStringLiteral("1 3 1"));
    EXPECT_EQ(column("testy10"), QStringLiteral("0 1 3"));
    EXPECT_EQ(column("puan10"), QStringLiteral("1.000 3.000 1.000"));
}

TEST_F(ScoringRun, SubLessonCountsOfTypeTwo)
{
    setType(2, {"ABCDE"}, 4, QStringLiteral("1102"));
    addRow(sele1, {"isim", "ca", "testcev1"}, {"X", "A", "ABCAA"});
    run();
    EXPECT_EQ(at(0, "testd11") + at(0, "testy11") + at(0, "testd12") + at(0, "testy12") + at(0, "testd10") +
                  at(0, "testy10"),
              QStringLiteral("200132"));
}

TEST_F(ScoringRun, RanksAveragesAndGroups)
{
    setType(8, {"A"});  // a type without a formula keeps the points it is given
    const QStringList sh{"isim", "okul", "sinif", "bolum", "puan10", "puan20", "puan14", "sira14"};
    addRow(sele1, sh, {"A", "S1", "10-A", "X", "500", "7", "9", "9"});
    addRow(sele1, sh, {"B", "S1 ", "10-A", "x", "480", "7", "9", "9"});
    addRow(sele1, sh, {"C", "S2", "10-A", "X", "480", "7", "9", "9"});
    addRow(sele1, sh, {"D", "s1", "10-B", "", "470", "7", "9", "9"});
    run();
    EXPECT_EQ(column("sira10"), QStringLiteral("1 2 2 4"));
    EXPECT_EQ(column("puan14"), QStringLiteral("482.500 482.500 482.500 482.500"));
    EXPECT_EQ(column("okul"), QStringLiteral("S1 S1 S2 s1"));
    EXPECT_EQ(column("kat_1"), QStringLiteral("3 3 1 3"));      // S1, "S1 " and s1 are one school
    EXPECT_EQ(column("puan11"), QStringLiteral("483.333 483.333 480.000 483.333"));
    EXPECT_EQ(column("sira11"), QStringLiteral("1 2 1 3"));
    EXPECT_EQ(column("kat_2"), QStringLiteral("3 3 3 1"));
    EXPECT_EQ(column("kat_3"), QStringLiteral("2 2 1 1"));      // same class in another school: apart
    EXPECT_EQ(column("sira13"), QStringLiteral("1 2 1 1"));
    EXPECT_EQ(at(0, "kolej"), QStringLiteral("S1      10-A"));
    EXPECT_EQ(column("sira"), QStringLiteral("1 2 3 4"));
    // Only the type's point kinds are averaged and ranked.
    EXPECT_EQ(column("puan20"), QStringLiteral("7.000 7.000 7.000 7.000"));
    EXPECT_EQ(column("sira20"), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(column("sira14"), QStringLiteral("9 9 9 9"));
    EXPECT_EQ(column("skayit"), QStringLiteral("1 1 1 1"));
}

TEST_F(ScoringRun, EqualNegativePointsAndEmptyPointsRank)
{
    setType(8, {"A"});
    const QStringList sh{"isim", "puan10"};
    addRow(sele1, sh, {"A", "-5"});
    addRow(sele1, sh, {"B", "-5"});
    addRow(sele1, sh, {"C", "-5"});
    run();
    EXPECT_EQ(column("sira10"), QStringLiteral("1 1 1"));
    sele1.clear();
    addRow(sele1, sh, {"A", "-1"});
    addRow(sele1, sh, {"B", ""});  // empty counts as 0
    run();
    EXPECT_EQ(column("sira10"), QStringLiteral("2 1"));
    EXPECT_EQ(at(0, "puan14"), QStringLiteral("-0.500"));
}

TEST_F(ScoringRun, ClassGroupKeepsTwelveCharactersOfTheClass)
{
    setType(8, {"A"});
    const QStringList sh{"isim", "okul", "sinif", "puan10"};
    addRow(sele1, sh, {"A", "S1", "123456789012A", "1"});
    addRow(sele1, sh, {"B", "S1", "123456789012B", "2"});
    addRow(sele1, sh, {"C", "", "1", "3"});
    addRow(sele1, sh, {"D", "", "1", "4"});
    run();
    EXPECT_EQ(column("kat_3"), QStringLiteral("2 2 2 2"));
    EXPECT_EQ(column("kat_1"), QStringLiteral("2 2 2 2"));  // the empty school is a group of its own
}

TEST_F(ScoringRun, LongNamesNumberedByTheirWholeKey)
{
    // Names alike in their first sixteen characters and more: ordered by the rest, a prefix
    // first, equal names (case aside) in row order.
    setType(8, {"A"});
    for (const char* n : {"ABDURRAHMAN KEMAL BAŞ", "ABDURRAHMAN KEMAL BAL", "ABDURRAHMAN KEMAL", "ABDURRAHMAN KEMA",
                          "abdurrahman kemal bal", "ABDURRAHMAN KEMAL BAŞ", "ABDURRAHMAN KEMAL BAŞAK"})
        addRow(sele1, {"isim"}, {QString::fromUtf8(n)});
    run();
    EXPECT_EQ(column("sira"), QStringLiteral("5 3 2 1 4 6 7"));
}

TEST_F(ScoringRun, NamesNumberedInTurkishOrderAndFilterRemoved)
{
    setType(8, {"A"});
    for (const char* n : {"ÇAĞLA", "ZEYNEP", "CAN", "ömer", "OSMAN", "İPEK", "IŞIL", "can"})
        addRow(sele1, {"isim"}, {QString::fromUtf8(n)});
    sele1.setFilter([](const platform::ResultSet&, int row) { return row < 2; });
    std::vector<int> steps;
    sinav::hesapla(sele1, students, setup, 0, [&](int step, int, int, bool done) {
        if (done) steps.push_back(step);
    });
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(sele1.hasFilter());
    EXPECT_EQ(column("sira"), QStringLiteral("3 8 1 7 6 5 4 2"));
    EXPECT_EQ(sele1.text(sele1.current(), sele1.columnIndex(u"isim")), QStringLiteral("CAN"));
    EXPECT_EQ(sele1.count(), 8);
}

}  // namespace
