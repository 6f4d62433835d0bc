// The workbench's own work on cur_sele1: filter lists and choices, type-ahead, deletions,
// manual entry, absentees, the class graph and its print, the picker's start and search,
// and merging a partner exam.

#include "core/globals.h"
#include "exam_sets.h"
#include "exams/model.h"
#include "exams/results_save.h"
#include "exams/workbench.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"

#include "core/opf.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace examtest;
using core::g;
using platform::ResultSet;

namespace {

// Fills in-memory result sets by hand, runs the sinav functions on them, and checks the rows,
// their order and the globals left behind. Most tests work on the named cursor cur_sele1, which
// the fixture gives its columns before each test. Filter choices travel through g(): a choice is
// stored there first and reaches the rows once applyChoices runs, so the order of those two calls
// matters. Results are read back through the view, which makes one expected string cover both
// filter and order.
const QStringList kCols{QStringLiteral("isim"), QStringLiteral("okul"), QStringLiteral("sinif"),
                        QStringLiteral("ogr_id"), QStringLiteral("rec_no")};

class Workbench : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        makeResultSet(rs());
    }
    ResultSet& rs() { return platform::cursor(QStringLiteral("cur_sele1")); }
    // Walks the view, not the stored rows, so a filtered row is missing from the string and the
    // rest follow the active order. Values are trimmed because fields may carry padding.
    QString shown(const char16_t* col = u"isim")
    {
        QStringList out;
        for (int r : rs().view()) out << rs().text(r, rs().columnIndex(QStringView(col))).trimmed();
        return out.join(u',');
    }
    // Rows end up in name order, so rowAt(0) is the first by name and not the first added. A row
    // may give fewer values than kCols has columns, which is why isim comes first.
    void rows(const std::vector<QStringList>& values)
    {
        for (const QStringList& v : values) addRow(rs(), kCols, v);
        sinav::orderByName(rs());
    }
};

TEST_F(Workbench, FilterListsChoicesAndNumbering)
{
    rows({{"ÇİĞDEM", "B", "9A"}, {"ALİ", "A", "9B"}, {"ZEHRA", "A", "9A"}, {"ŞULE", "A", "9A"}});
    // Ç and Ş must sort inside the alphabet: the names run ALİ, ÇİĞDEM, ŞULE, ZEHRA, where plain
    // code order would put ÇİĞDEM and ŞULE after ZEHRA.
    sinav::okulsinifadet(rs());
    EXPECT_EQ(g().l_okul.join(u','), QStringLiteral("Tümü,A,B"));
    EXPECT_EQ(g().l_sinif.join(u','), QStringLiteral("Tümü,9A,9B"));
    // The trailing blank must not matter: the choice is kept as "A".
    sinav::chooseFilter(1, QStringLiteral("A "));
    sinav::applyChoices(rs());
    EXPECT_EQ(g().hangiokul, QStringLiteral("A"));
    // Number 1 is the school choice and 3 the class choice, and they add up. School A removes
    // ÇİĞDEM, class 9A then removes ALİ, who is in 9B.
    sinav::chooseFilter(3, QStringLiteral("9A"));
    sinav::applyChoices(rs());
    EXPECT_EQ(shown(), QStringLiteral("ŞULE,ZEHRA"));
    // sira is counted over the rows shown, so the two left are 1 and 2 whatever their place in the
    // full list.
    EXPECT_EQ(shown(u"sira"), QStringLiteral("1,2"));
    // Tümü lifts the school choice alone. ÇİĞDEM returns, ALİ stays out because 9A is still
    // chosen, and the lifted condition becomes the always true ".t.".
    sinav::chooseFilter(1, QStringLiteral("Tümü"));
    sinav::applyChoices(rs());
    EXPECT_EQ(shown(), QStringLiteral("ÇİĞDEM,ŞULE,ZEHRA"));
    EXPECT_EQ(g().hkosul1, QStringLiteral(".t."));
    EXPECT_EQ(g().hkosul3s, QStringLiteral("9A"));
}

TEST_F(Workbench, FilterListsAndChoicesIgnoreCaseAsScoringGroups)
{
    // "mrk" counts in MRK's average: the lists offer one MRK and choosing it shows both.
    rows({{"ALİ", "MRK", "9a"}, {"VELİ", "mrk ", "9A"}, {"İPEK", "Şube", "9A  "}, {"CAN", "ŞUBE", "9B"}});
    sinav::okulsinifadet(rs());
    // One spelling stands for each group, here that of the row added first: Şube from İPEK,
    // although CAN with ŞUBE comes earlier by name.
    EXPECT_EQ(g().l_okul.join(u','), QStringLiteral("Tümü,MRK,Şube"));
    // Case and padding both fold here: 9a, 9A and "9A  " make one entry.
    EXPECT_EQ(g().l_sinif.join(u','), QStringLiteral("Tümü,9a,9B"));
    sinav::chooseFilter(1, QStringLiteral("MRK"));
    sinav::applyChoices(rs());
    EXPECT_EQ(shown(), QStringLiteral("ALİ,VELİ"));
    // The school has to be released before the class is tried, since the choices add up and MRK
    // would still hide İPEK.
    sinav::chooseFilter(1, QStringLiteral("Tümü"));
    sinav::chooseFilter(3, QStringLiteral("9a"));
    sinav::applyChoices(rs());
    EXPECT_EQ(shown(), QStringLiteral("ALİ,İPEK,VELİ"));
    sinav::chooseFilter(3, QStringLiteral("Tümü"));
    // The choice itself is in another case than both stored spellings, so the comparison has to
    // fold the Turkish Ş as well.
    sinav::chooseFilter(1, QStringLiteral("şube"));
    sinav::applyChoices(rs());
    EXPECT_EQ(shown(), QStringLiteral("CAN,İPEK"));
}

TEST_F(Workbench, TypeAheadKeySequences)
{
    rows({{"AHMET"}, {"AYŞE"}, {"BURAK"}, {"ŞULE"}});
    // The letters typed so far. The caller keeps this string between keys and typeAhead changes it
    // in place.
    QString text;
    struct Key {
        QChar key;
        // The expected return value. The two fields after it are the typed text and the current
        // name once the key has been handled.
        bool counted;
        const char* text;
        const char* current;
    };
    // The digit is not counted and leaves the text empty. "a" then "y" moves from AHMET to AYŞE,
    // and key 127 takes one letter off and searches again, back to AHMET. After "ş" the "x"
    // matches no name, so the text is emptied and the first row becomes current.
    const std::vector<Key> keys = {
        {u'5', false, "", "AHMET"},       {u'a', true, "a", "AHMET"},   {u'y', true, "ay", "AYŞE"},
        {QChar(127), true, "a", "AHMET"}, {QChar(127), true, "", "AHMET"}, {u'ş', true, "ş", "ŞULE"},
        {u'x', true, "", "AHMET"},        {u' ', true, "", "AHMET"},
    };
    rs().goFirst();
    for (const Key& k : keys) {
        EXPECT_EQ(sinav::typeAhead(rs(), text, k.key), k.counted) << k.text;
        EXPECT_EQ(text, QString::fromUtf8(k.text));
        EXPECT_EQ(rs().text(rs().current(), rs().columnIndex(u"isim")).trimmed(), QString::fromUtf8(k.current)) << k.text;
    }
}

TEST_F(Workbench, DeletionsManualEntryAndTakingAStudent)
{
    g().ak_sinav_id = 57;
    g().sql_sele1 = QStringLiteral("sele_1_2023");
    g().alanlar = {{QStringLiteral("isim"), QStringLiteral("STORED")}, {QStringLiteral("sinav_id"), 57}};
    g().sql_yer = 0;
    // Writes the fields in alanlar as a new row, whose key is read at once and given to STORED
    // below, so that the set and the table share one real record.
    opf::sql_yaz(QStringLiteral("sele_1_2023"));
    const qint64 key = opf::lastInsertKey();
    rows({{"NEW"}, {"STORED", "", "", "0", QString::number(key)}, {"OTHER", "", "", "0", QString::number(key + 100)}});
    // By name the rows are NEW, OTHER, STORED, so position 2 is STORED. Going from the last
    // position to the first keeps the remaining positions valid after a removal.
    ASSERT_TRUE(sinav::deleteResultRow(rs(), rs().rowAt(2)));
    // The table row is kept and marked by turning its exam number negative, 57 into -57.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sinav_id FROM sele_1_2023 WHERE rec_no = :k"), {{"k", key}})->toInt(), -57);
    EXPECT_FALSE(sinav::deleteResultRow(rs(), rs().rowAt(1))) << "a row the writer finds no row for stays";
    // NEW was given no rec_no, so there is no table row to mark and it just leaves the set.
    ASSERT_TRUE(sinav::deleteResultRow(rs(), rs().rowAt(0)));
    EXPECT_EQ(shown(), QStringLiteral("OTHER"));

    sinav::ManualEntry e;
    e.isim = QStringLiteral("ELLE GİRİLEN");
    e.bolum = QStringLiteral("SAYISAL");
    // Longer than the field on purpose: 120 answers are cut to 100, as SAYISAL is cut to the five
    // letters SAYIS.
    e.testcev[1] = QString(120, u'A');
    g().maxtest = 1;
    const int r = sinav::storeManual(rs(), -1, e, 1);
    EXPECT_EQ(rs().text(r, rs().columnIndex(u"bolum")), QStringLiteral("SAYIS"));
    EXPECT_EQ(rs().text(r, rs().columnIndex(u"testcev1")).size(), 100);
    for (const char16_t* c : {u"skayit", u"renk"}) EXPECT_EQ(rs().number(r, rs().columnIndex(QStringView(c))).toDouble(), 1);
    // A manual entry starts with rec_no 0, so it is not tied to a table row yet.
    EXPECT_EQ(rs().number(r, rs().columnIndex(u"rec_no")).toDouble(), 0);

    sinav::takeStudent(rs(), r, QStringLiteral("AHMET YILMAZ"), QStringLiteral("42"), QStringLiteral("123"));
    EXPECT_EQ(rs().text(r, rs().columnIndex(u"ogno")), QStringLiteral("42"));
    // Taking a student fills in ogno, but ogr_id is still 0 afterwards.
    EXPECT_EQ(rs().number(r, rs().columnIndex(u"ogr_id")).toDouble(), 0);
    EXPECT_TRUE(sinav::nameShown(rs(), QStringLiteral("AHMET YILMAZ"), -1));

    // OTHER, whose single deletion was refused above, is still in the set beside the manual row.
    // Clearing the whole set must succeed all the same.
    ASSERT_TRUE(sinav::deleteAllResults(rs()));
    EXPECT_EQ(rs().count(), 0);
}

TEST_F(Workbench, AbsenteesIgnoreTheFilter)
{
    ResultSet& students = platform::cursor(QStringLiteral("ogrenci2"));
    makeStudentSet(students);
    const QStringList sc{"rec_no", "adisoyadi", "sinif"};
    addRow(students, sc, {"1", "ZEYNEP", "9A"});
    addRow(students, sc, {"2", "BORA", "9B"});
    addRow(students, sc, {"3", "CANAN", "9B"});
    addRow(students, sc, {"4", "BANU", "9A"});
    rows({{"ZEYNEP", "", "9A", "1"}, {"KİMSE", "", "9B", "0"}});
    // Hides ZEYNEP, who is in 9A. If the filter counted, she would wrongly be listed as absent
    // with id 1.
    g().hangisinif = QStringLiteral("9B");
    sinav::applyChoices(rs());
    ResultSet sill;
    sinav::absentees(students, rs(), sill);
    QStringList names;
    for (int r : sill.view()) names << sill.text(r, sill.columnIndex(u"adisoyadi")).trimmed() + u'/' + sill.text(r, sill.columnIndex(u"ogr_id"));
    // Result rows are matched by ogr_id against the student's rec_no, which is the number printed
    // here. KİMSE has id 0 and so removes nobody.
    EXPECT_EQ(names.join(u','), QStringLiteral("BANU/4,BORA/2,CANAN/3"));
    // The level list is back in name order, its first name current, as the picker needs it.
    QStringList level;
    for (int r : students.view()) level << students.text(r, students.columnIndex(u"adisoyadi")).trimmed();
    EXPECT_EQ(level.join(u','), QStringLiteral("BANU,BORA,CANAN,ZEYNEP"));
    EXPECT_EQ(students.current(), students.rowAt(0));
    // Row numbers count from 0 in the order added, so BANU, added fourth, is 3. BUSE shares just
    // its B with the list, and the first such name is taken.
    EXPECT_EQ(sinav::pickerStart(students, QStringLiteral("BUSE")), 3);  // BANU's row, not BORA's
}

TEST_F(Workbench, ClassGraphAndItsPrint)
{
    g().ak_sinav = 2;
    // Must follow the line above, as it takes the exam kind from the global. It prepares the test
    // and point names and the counts maxtest and maxpuan used by the graph.
    sinav::r_atama();
    const QStringList c{"isim", "sinif", "testnet1", "testnet2", "puan10"};
    addRow(rs(), c, {"A", "9A", "10", "0", "300"});
    addRow(rs(), c, {"B", "9A", "20", "0", "200"});
    addRow(rs(), c, {"C", "9B   ", "5", "0", "100"});  // a padded reader field and a register's class: one class
    addRow(rs(), c, {"D", "9b", "5", "0", "100"});
    g().hangisinif = QStringLiteral("9B");  // the graph uses every row
    sinav::applyChoices(rs());
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sinav::classGraph(rs(), sill);
    QStringList lines;
    // Each line reads class, subject, number of students, average, bar length and unit.
    for (int r : sill.view()) {
        QStringList v;
        for (int k = 0; k < sill.columnCount(); ++k) v << sill.text(r, k).trimmed();
        lines << v.join(u'|');
    }
    ASSERT_GE(lines.size(), 4);
    // The bar is scaled so that the best class average gets 50. For Türkçe 9A averages (10 + 20) /
    // 2 = 15 and gets 50, while 9B with 5 gets 5 / 15 * 50 = 16.67, rounded to 17.
    EXPECT_EQ(lines[0], QStringLiteral("9A|Türkçe|2|15.00|50.00|Net"));
    EXPECT_EQ(lines[1], QStringLiteral("9B|Türkçe|2|5.00|17.00|Net"));
    EXPECT_EQ(lines[2], QStringLiteral("9A|Sosyal Bil-1|2|0.00|1.00|Net")) << "a best of 0 gives 1";
    EXPECT_EQ(lines[8], QStringLiteral("9A|TYT Puanı|2|250.00|50.00|Puan"));
    EXPECT_EQ(lines[9], QStringLiteral("9B|TYT Puanı|2|100.00|20.00|Puan"));
    EXPECT_EQ(lines.size(), 2 * (g().maxtest.toInt() + g().maxpuan.toInt()));

    g().degisken1 = QStringLiteral("01/03/2023  DENEME 1  TYT");
    g().ak_kurum = QStringLiteral("DENEME KURSU");
    QString error;
    auto layout = platform::report::Layout::open(workdir(), QStringLiteral("webyazici1s\\dersgrafik"), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
    EXPECT_NEAR(layout->paperSize().height(), platform::report::kA4Height, 1);
    // The layout is moved into the renderer, so its paper size has to be checked before this line.
    platform::report::Renderer r(std::move(*layout));
    // The source is found by cursor name, which is why sill is a named cursor here and not a local
    // set.
    r.setDataSource(QStringLiteral("sill"));
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("grafik.pdf"));
    ASSERT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf, true);
    for (const char* part : {"SINIF BAŞARI GRAFİKLERİ", "DENEME KURSU", "DENEME 1", "Türkçe Net",
                             "TYT Puanı Puan", "Mevcut", "Ortalama", "Başarı"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The values of the first graph line must stand together on one printed line. Either decimal
    // sign is accepted.
    EXPECT_TRUE(testutil::lines(text).filter(QRegularExpression(QStringLiteral("^9A\\s+2\\s+15[.,]00\\s+50"))).size() >= 1)
        << text.toStdString();
}

TEST_F(Workbench, PickerStartAndSearch)
{
    ResultSet& s = platform::cursor(QStringLiteral("ogrenci2"));
    makeStudentSet(s);
    for (const char* n : {"AHMET KAYA", "ALİ VELİ", "ALİ VELİOĞLU", "BURCU ALİ", "CEREN TAŞ"})
        addRow(s, {"adisoyadi"}, {QString::fromUtf8(n)});
    s.defineOrder(QStringLiteral("ad"), {QStringLiteral("adisoyadi")});
    s.setOrder(QStringLiteral("ad"));
    auto name = [&](int r) { return s.text(r, s.columnIndex(u"adisoyadi")); };
    // The row sharing the longest beginning wins: "ALİ VEZ" has no match, "ALİ VE" has, and ALİ
    // VELİ is the first of its two rows. With no letter in common the first row is returned.
    EXPECT_EQ(name(sinav::pickerStart(s, QStringLiteral("ALİ VEZ"))), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(name(sinav::pickerStart(s, QStringLiteral("ALX"))), QStringLiteral("ALİ VELİ")) << "two letters";
    EXPECT_EQ(name(sinav::pickerStart(s, QStringLiteral("AX"))), QStringLiteral("AHMET KAYA")) << "one letter";
    EXPECT_EQ(name(sinav::pickerStart(s, QStringLiteral("ZZZ"))), QStringLiteral("AHMET KAYA"));
    EXPECT_EQ(name(sinav::pickerStart(s, QStringLiteral("CEREN TAŞ            "))), QStringLiteral("CEREN TAŞ"));

    s.goFirst();
    // Blanks around the text and its case are ignored. A repeated search goes on after the current
    // row, so the next ALİ is ALİ VELİOĞLU and not the same row again.
    EXPECT_EQ(sinav::pickerSearch(s, QStringLiteral(" ali ")), sinav::SearchOutcome::Found);
    EXPECT_EQ(name(s.current()), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(sinav::pickerSearch(s, QStringLiteral("ALİ")), sinav::SearchOutcome::Found);
    EXPECT_EQ(name(s.current()), QStringLiteral("ALİ VELİOĞLU"));
    EXPECT_EQ(sinav::pickerSearch(s, QStringLiteral("TAŞ")), sinav::SearchOutcome::Found);
    // The search comes round to the row it started from, which is reported apart from a miss and
    // keeps that row current.
    EXPECT_EQ(sinav::pickerSearch(s, QStringLiteral("TAŞ")), sinav::SearchOutcome::OnlyCurrent);
    EXPECT_EQ(name(s.current()), QStringLiteral("CEREN TAŞ"));
    EXPECT_EQ(sinav::pickerSearch(s, QString(22, u'A')), sinav::SearchOutcome::NotFound);
    // A miss moves to the first row instead of staying on CEREN TAŞ.
    EXPECT_EQ(name(s.current()), QStringLiteral("AHMET KAYA"));
    EXPECT_EQ(sinav::pickerSearch(s, QStringLiteral("   ")), sinav::SearchOutcome::Nothing);
}

TEST_F(Workbench, MergesThePartnerByStudent)
{
    ResultSet partner;
    makeResultSet(partner);
    const QStringList pc{"ogr_id", "puan10", "testcev5", "testd50", "testnet6", "ca"};
    addRow(partner, pc, {"7", "412.5", "ABCD", "12", "3.5", "B"});
    addRow(partner, pc, {"8", "300", "DDDD", "4", "1", "A"});
    // Id 0 means no known student. It must not pair with SIFIR, who has id 0 too, or 999 would
    // land on that row.
    addRow(partner, pc, {"0", "999", "XXXX", "1", "1", "A"});
    // AYT: the TYT point into puan40.
    const QStringList c{"isim", "ogr_id", "ca", "okul"};
    addRow(rs(), c, {"YEDİ", "7", "A", "M"});
    addRow(rs(), c, {"DOKUZ", "9", "A", "M"});
    addRow(rs(), c, {"SIFIR", "0", "A", "M"});
    addRow(rs(), c, {"SEKİZ", "8", "B", "Z"});
    auto value = [&](int r, const char16_t* col) { return rs().text(r, rs().columnIndex(QStringView(col))).trimmed(); };
    // YEDİ and SEKİZ find a partner, so 2 is returned, and iii tells matched rows (1) from the
    // others (0).
    EXPECT_EQ(sinav::mergeResults(rs(), partner, 3), 2);
    EXPECT_EQ(value(0, u"puan40"), QStringLiteral("412.500"));
    EXPECT_EQ(value(0, u"iii"), QStringLiteral("1"));
    EXPECT_EQ(value(1, u"iii"), QStringLiteral("0"));
    EXPECT_EQ(value(2, u"iii"), QStringLiteral("0")) << "an unmatched row takes nothing";

    // LGS part 2 with a school chosen: only that school's rows.
    g().hangiokul = QStringLiteral("M");
    sinav::applyChoices(rs());
    // A marker value: a visited row gets iii set to 0 or 1, so a surviving 5 shows that SEKİZ of
    // school Z was passed over.
    rs().setValue(3, rs().columnIndex(u"iii"), 5);
    EXPECT_EQ(sinav::mergeResults(rs(), partner, 1), 1);
    EXPECT_EQ(value(0, u"testcev5"), QStringLiteral("ABCD"));
    EXPECT_EQ(value(0, u"testnet6"), QStringLiteral("3.50"));
    EXPECT_EQ(value(0, u"ca"), QStringLiteral("C")) << "A with B makes C";
    EXPECT_EQ(value(3, u"iii"), QStringLiteral("5")) << "a row not shown is not visited";
    rs().clearFilter();
    // The one row taken is now SEKİZ, visible again. YEDİ already holds ABCD in testcev5, is left
    // as it is and has iii put back to 0.
    EXPECT_EQ(sinav::mergeResults(rs(), partner, 1), 1) << "the second merge takes nothing where testcev5 is filled";
    EXPECT_EQ(value(0, u"iii"), QStringLiteral("0"));
    EXPECT_EQ(value(3, u"ca"), QStringLiteral("D")) << "B with A makes D";
    // The relation runs one way: 4 leads to 2, but 2 gives 0.
    EXPECT_EQ(sinav::partnerType(4), 2);
    EXPECT_EQ(sinav::partnerType(2), 0);
}

}  // namespace
