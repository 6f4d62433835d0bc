// The exam-type model per type, the level and topic variants, and a type without a model.

#include "core/globals.h"
#include "exams/exam_tables.h"
#include "exams/model.h"

#include <gtest/gtest.h>

namespace {

// One row of the type table: a type number and the model expected for it, flattened to text.
// LoadsTheTypesModel puts the number in ak_sinav, calls r_atama() and flattens the globals the
// same way, so a whole model is compared in a few string checks.
struct TypeCase {
    int type;
    const char* scalars;   // maxtest maxders maxpuan _dogyan
    const char* captions;  // r_puanlar 1..maxpuan
    const char* tests;     // name/slots/lesson of each test
};

// Reads index 6 of each test, which holds the values of the test as a whole; the lower indexes
// hold its sub-lessons. Tests count from 1, and type 4 gives "DİL/100/20".
QString describeTests(const core::Globals& G, int maxtest)
{
    QStringList out;
    for (int t = 1; t <= maxtest; ++t)
        out << QStringLiteral("%1/%2/%3").arg(G.r_dersler[size_t(t)][6]).arg(G.r_ssdbf[size_t(t)][6]).arg(G.r_konuno[size_t(t)][6]);
    return out.join(u';');
}

class ModelTest : public ::testing::TestWithParam<TypeCase> {
protected:
    // r_atama() writes to shared globals, so each case starts from reset values and leaves none
    // behind.
    void SetUp() override { core::resetGlobals(); }
    void TearDown() override { core::resetGlobals(); }
};

TEST_P(ModelTest, LoadsTheTypesModel)
{
    const TypeCase& c = GetParam();
    auto& G = core::g();
    G.ak_sinav = c.type;
    sinav::r_atama();
    const int maxtest = G.maxtest.toInt();
    // The four numbers are joined in the order of the scalars field: type 1 gives "6 0 3 3", that
    // is six tests, no maxders, three captions and a _dogyan of 3.
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(maxtest).arg(G.maxders.toInt()).arg(G.maxpuan.toInt()).arg(G._dogyan),
              QString::fromUtf8(c.scalars));
    QStringList caps;
    for (int p = 1; p <= G.maxpuan.toInt(); ++p) caps << G.r_puanlar[p].toString();
    EXPECT_EQ(caps.join(u'|'), QString::fromUtf8(c.captions));
    // Captions past maxpuan must be a single blank, not an empty string. With three captions, 4 to
    // 9 are checked.
    for (int p = G.maxpuan.toInt() + 1; p <= 9; ++p) EXPECT_EQ(G.r_puanlar[p].toString(), QStringLiteral(" "));
    EXPECT_EQ(describeTests(G, maxtest), QString::fromUtf8(c.tests));
    // The tables have room for 12 tests, and those past maxtest must hold a blank name and zero
    // slots. For type 2 these are tests 5 to 12.
    for (int t = maxtest + 1; t <= 12; ++t) {
        EXPECT_EQ(G.r_dersler[size_t(t)][6], QStringLiteral(" "));
        EXPECT_EQ(G.r_ssdbf[size_t(t)][6], 0);
    }
    // These three labels are expected to be the same for each type in the table.
    EXPECT_EQ(G.ifadeo, QStringLiteral("Şube"));
    EXPECT_EQ(G.ifadeb, QStringLiteral("Alan"));
    EXPECT_EQ(G.ifades, QStringLiteral("Sınıf"));
}

const char* k8 = "TÜRKÇE/50/7;MATEMATİK/50/9;GEOMETRİ/50/10;FİZİK/50/11;KİMYA/50/12;BİYOLOJİ/50/13;TARİH/50/14;COĞRAFYA/50/15";
// Shared by types 12 and 13, which load the same twelve tests.
const char* k12 =
    "Edebiyat/50/7;Tarih/50/14;Coğrafya/50/15;Felsefe/50/16;Psikoloji/50/19;Matematik/50/9;Geometri/50/10;"
    "Fizik/50/11;Kimya/50/12;Biyoloji/50/13;Din Kült/50/22;İngilizce/50/20";

// Type 6 is absent because it has no model and is tested on its own below. A blank name inside a
// list, as in types 15 and 16, is a test that still counts in maxtest and keeps its slots. The
// lambda names each case by its type, such as type15.
INSTANTIATE_TEST_SUITE_P(
    Types, ModelTest,
    ::testing::Values(
        TypeCase{1, "6 0 3 3", "Sözel Net|Sayısal Net|LGS PUANI",
                 "Türkçe/30/1;İnk.Tar ve Sos/30/2;Din Kült./30/3;Yabancı Dil/30/4;Matematik/30/5;Fen Bilimleri/30/6"},
        TypeCase{2, "4 4 4 4", "TYT Puanı|Sözel Net|Sayısal Net|Toplam Net",
                 "Türkçe/50/7;Sosyal Bil-1/50/0;Matematik-1/50/9;Fen Blm-1/50/0"},
        TypeCase{3, "4 4 4 4", "Sayısal Puanı|E.A. Puanı|Sözel Puanı|TYT Puanı",
                 "Edbyt-Sosy/50/7;Sosyal Bil2/50/0;Matematik-2/50/9;Fen Blm-2/50/0"},
        TypeCase{4, "1 0 2 0", "Dil Puanı|TYT Puanı", "DİL/100/20"},
        TypeCase{5, "1 0 2 0", "PUANI|", "DERS/100/24"},
        TypeCase{7, "2 0 3 4", "SAY Puanı|SÖZ Puanı|E.A.Puanı", "TÜRKÇE/60/7;MATEMATİK/60/9"},
        TypeCase{8, "8 0 1 4", "PUANI", k8},
        TypeCase{9, "8 0 1 4", "PUANI",
                 "TÜRKÇE/50/7;EDEBİYAT/50/7;MATEMATİK-1/50/9;MATEMATİK-2/50/9;GEOMETRİ/50/10;TARİH/50/14;COĞRAFYA/50/15;"
                 "FELSEFE/50/16"},
        TypeCase{12, "12 0 2 4", "Puanı|Toplam Net", k12}, TypeCase{13, "12 0 2 4", "Puanı|Toplam Net", k12},
        TypeCase{14, "12 0 2 4", "PUANI|ToplamNet",
                 "TÜRKÇE/50/7;MAT-1/50/9;MAT-2/50/9;GEOMETRİ/50/10;FİZİK-1/50/11;FİZİK-2/50/11;KİMYA-1/50/12;"
                 "KİMYA-2/50/12;BİYOLOJİ-1/50/13;BİYOLOJİ-2/50/13;---/50/0;---/50/0"},
        TypeCase{15, "12 0 2 4", "TYT Puanı|Toplam Net",
                 "Türkçe/40/7;Tarih/40/14;Coğrafya/40/15;Felsefe/40/16;Din Kült./40/22;Matematik/40/9;Geometri/40/10;"
                 "Fizik/40/11;Kimya/40/12;Biyoloji/40/13; /40/0; /40/0"},
        TypeCase{16, "4 0 2 4", "Puanı|Toplam Net", "FİZİK/50/11;KİMYA/50/12;BİYOLOJİ/50/13; /50/0"},
        TypeCase{17, "4 0 2 4", "Puanı|Toplam Net", "Tarih/50/14;Coğrafya/50/15;Felsefe/50/16;Din Kült./50/22"},
        TypeCase{18, "4 0 2 4", "Puanı|Toplam Net", "MATEMATİK/50/9;GEOMETRİ/50/10; /50/0; /50/0"},
        TypeCase{19, "4 0 2 3", "PUANI|Toplam Net", "MATEMATİK/50/5;FEN BİLG/50/6;TÜRKÇE/50/1; /50/0"},
        TypeCase{20, "4 0 2 3", "PUANI|Toplam Net", "TÜRKÇE/50/1;SOSYAL/50/2;İNGİLİZCE/50/4;DİN KÜLT./50/3"},
        TypeCase{32, "2 0 1 4", "PUANI", "Genel Kültür/30/0;Alan Bilgisi/100/0"}),
    [](const auto& info) { return "type" + std::to_string(info.param.type); });

class ModelVariants : public ::testing::Test {
protected:
    void SetUp() override { core::resetGlobals(); }
    void TearDown() override { core::resetGlobals(); }
};

// Looks at the sub-lesson indexes, which the type table leaves out. Type 3 is loaded over type 2
// without a reset, so r_atama() has to replace the earlier names and numbers itself.
TEST_F(ModelVariants, SubLessonsOfTypesTwoAndThree)
{
    auto& G = core::g();
    G.ak_sinav = 2;
    sinav::r_atama();
    EXPECT_EQ(G.r_dersler[1][1], QStringLiteral(" "));  // test 1 has no sub-lessons
    EXPECT_EQ(G.r_dersler[2][4], QStringLiteral("Din Kült"));
    // The first sub-lesson of test 3 has 40 slots and the second has none, while the test as a
    // whole has 50. The sub-lesson slots need not add up to the whole.
    EXPECT_EQ(G.r_ssdbf[3][1], 40);
    EXPECT_EQ(G.r_ssdbf[3][2], 0);
    EXPECT_EQ(G.r_konuno[4][3], 13);
    G.ak_sinav = 3;
    sinav::r_atama();
    EXPECT_EQ(G.r_dersler[1][2], QStringLiteral("Tarih "));
    EXPECT_EQ(G.r_dersler[2][4], QStringLiteral("Din Kültürü"));
    EXPECT_EQ(G.r_konuno[2][4], 22);
    EXPECT_EQ(G.r_ssdbf[4][3], 13);
    EXPECT_EQ(G.r_dersler[4][4], QStringLiteral(" "));
}

// For type 1 the level in ak_sinif changes the names only in part: level 2 leaves tests 3 and 6
// blank, level 3 only test 3, and level 4 upwards fills all six.
TEST_F(ModelVariants, TypeOneNamesFollowTheLevel)
{
    auto& G = core::g();
    G.ak_sinav = 1;
    const std::pair<int, const char*> cases[] = {
        {2, "Türkçe|Hayat Bilgisi| |Yabancı Dil|Matematik| "},
        {3, "Türkçe|Hayat Bilgisi| |Yabancı Dil|Matematik|Fen Bilimleri"},
        {4, "Türkçe|Sosyal Bilgiler|Din Kült.|Yabancı Dil|Matematik|Fen Bilimleri"},
        {8, "Türkçe|İnk.Tar ve Sos|Din Kült.|Yabancı Dil|Matematik|Fen Bilimleri"},
    };
    for (const auto& [level, names] : cases) {
        G.ak_sinif = level;
        sinav::r_atama();
        QStringList n;
        int slots = 0;
        for (int t = 1; t <= 6; ++t) {
            n << G.r_dersler[size_t(t)][6];
            slots += G.r_ssdbf[size_t(t)][6];
        }
        EXPECT_EQ(n.join(u'|'), QString::fromUtf8(names)) << level;
        // Six tests of 30 slots make 180 at each level, so a test with a blank name still keeps
        // its slots.
        EXPECT_EQ(slots, 180);
    }
}

// A type 5 exam has one test, and ak_konuno says which lesson it is: 32 gives MATEMATİK. With 0 it
// falls back to the general name DERS and lesson 24, also when another lesson was loaded just
// before.
TEST_F(ModelVariants, TypeFiveTakesTheExamsLesson)
{
    auto& G = core::g();
    G.ak_sinav = 5;
    G.ak_konuno = 32;
    sinav::r_atama();
    EXPECT_EQ(G.r_dersler[1][6], QStringLiteral("MATEMATİK"));
    EXPECT_EQ(G.r_konuno[1][6], 32);
    G.ak_konuno = 0;
    sinav::r_atama();
    EXPECT_EQ(G.r_dersler[1][6], QStringLiteral("DERS"));
    EXPECT_EQ(G.r_konuno[1][6], 24);
}

// Type 2 is loaded first so that there is something to clear and something to keep. Afterwards
// maxtest still says 4 while the tests have blank names and zero slots, so code that loops to
// maxtest must cope with empty tests.
TEST_F(ModelVariants, TypeWithoutModelClearsTablesAndKeepsScalars)
{
    auto& G = core::g();
    G.ak_sinav = 2;
    sinav::r_atama();
    // Set by hand to a non-zero value; otherwise the zero expected below would prove nothing.
    G.r_ssgercek[2][6] = 20;
    G.ak_sinav = 6;
    sinav::r_atama();
    EXPECT_EQ(G.maxtest.toInt(), 4);
    EXPECT_EQ(G.maxders.toInt(), 4);
    EXPECT_EQ(G.maxpuan.toInt(), 4);
    EXPECT_EQ(G._dogyan, 4);
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(G.r_puanlar[p].toString(), QStringLiteral(" "));
    EXPECT_EQ(G.r_dersler[1][6], QStringLiteral(" "));
    EXPECT_EQ(G.r_ssdbf[1][6], 0);
    EXPECT_EQ(G.r_ssgercek[2][6], 0);
    EXPECT_EQ(G.ifadeb, QStringLiteral("Alan"));
}

// There is no fixture here, so the test resets the globals itself at both ends.
TEST(ExamTables, SeasonNamesAndTheTwelveTestSwitch)
{
    core::resetGlobals();
    // The year is added straight to the base name. The twelve-test tables have _12 before it, so
    // sinavlar_122023 is sinavlar_12 followed by 2023.
    const auto t = sinav::seasonTables(2023);
    EXPECT_EQ(QStringList({t.sinav, t.sele1, t.sele2, t.sinav12, t.sele1_12, t.sele2_12}).join(u' '),
              QStringLiteral("sinavlar2023 sele_1_2023 sele2_2023 sinavlar_122023 sele_1_122023 sele2_122023"));
    auto& G = core::g();
    // selectTables() takes only the type as its argument; the season comes from this global and
    // must be set first.
    G.ak_sezon = 2023;
    // Types 8 and 9 have only eight tests but use the twelve-test tables too.
    for (int type : {8, 9, 12, 13, 14, 15}) {
        sinav::selectTables(type);
        EXPECT_EQ(G.sql_sinav.toString() + u' ' + G.sql_sele1.toString() + u' ' + G.sql_sele2.toString(),
                  QStringLiteral("sinavlar_122023 sele_1_122023 sele2_122023")) << type;
    }
    // Going back to type 2 must restore the plain names after the twelve-test ones were selected.
    sinav::selectTables(2);
    EXPECT_EQ(G.sql_sinav.toString() + u' ' + G.sql_sele1.toString() + u' ' + G.sql_sele2.toString(),
              QStringLiteral("sinavlar2023 sele_1_2023 sele2_2023"));
    // The twelve-test name stays available in its own global even while a plain type is selected.
    EXPECT_EQ(G.sql_sele1_12.toString(), QStringLiteral("sele_1_122023"));
    core::resetGlobals();
}

}  // namespace
