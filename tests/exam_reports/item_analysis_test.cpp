// Item analysis and the averages comparison.

#include "core/globals.h"
#include "exam_reports/averages_compare.h"
#include "exam_reports/item_analysis.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/topic_cursors.h"
#include "exams/exam_sets.h"
#include "platform/sheet/excel_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Sets up one exam with its keys and a few students, runs the item analysis on them and reads back
// the sets it fills. A test calls exam(), adds students, builds the topics with konudosyayap, puts
// the booklet number in _kitap and runs maddeanalizYap; the student lists, print rows and
// spreadsheet are checked after that. Everything passes through named cursors and g(), so a change
// of _kitap or kosul3 shows in counts() only after maddeanalizYap has run again.
class ItemAnalysis : public testenv::DbTest {
protected:
    // The type and its tables come first, then the exam row is made current, and r_atama runs
    // last. The row gets rec_no 9 to match ak_sinav_id and the sinav_id of 9 in the tests' topic
    // rows. sinav1 gets its columns at the end, so students can be added only after this call.
    void exam(int type, const QStringList& names, const QStringList& values)
    {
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
        ResultSet& s = platform::cursor("sinav1");
        examtest::makeResultSet(s, sinav::twelveTestType(type));
    }
    // Names follow the row count, so the first student added is "Öğrenci 1", which lets the list
    // tests tell students apart. An empty booklet letter in ca is counted with booklet A.
    void student(const QString& ca, const QString& okul, const QString& sinif, const QString& answers, int test = 1)
    {
        examtest::addRow(platform::cursor("sinav1"), {"isim", "ca", "okul", "sinif", QStringLiteral("testcev%1").arg(test)},
                         {QStringLiteral("Öğrenci %1").arg(platform::cursor("sinav1").rowCount() + 1), ca, okul, sinif, answers});
    }
    // A null field reads as an empty string, so a question without a topic can be compared with
    // "".
    QString z(int row, const char* col)
    {
        const ResultSet& m = platform::cursor("maddeanaliz");
        const int c = m.columnIndex(QString::fromLatin1(col));
        return m.isNull(row, c) ? QString() : m.text(row, c).trimmed();
    }
    // Joins the key and the nine figures of one question, so a single comparison covers the whole
    // row and a failure prints all of it.
    QString counts(int row)
    {
        QStringList out;
        for (const char* c : {"Z_ca", "Z_A", "Z_B", "Z_C", "Z_D", "Z_E", "Z_BOS", "Z_Dog", "Z_Yan", "Z_BaSaRi"}) out << z(row, c);
        return out.join(u' ');
    }
    // The name is trimmed but the answer is not: a blank answer must stay visible as "Öğrenci 4:
    // ".
    QStringList names()
    {
        const ResultSet& o = platform::cursor("ogrenciadi");
        QStringList out;
        for (int r = 0; r < o.rowCount(); ++r) out << o.text(r, 1).trimmed() + u':' + o.text(r, 2);
        return out;
    }
};

TEST_F(ItemAnalysis, CountsEachBookletUnderItsConditions)
{
    exam(2, {"test1a", "test1b"}, {"CAbD.", "DBAC"});
    // The same question stands at place 1 in booklet A and place 3 in booklet B, so its topic has
    // to move from row 0 to row 2 when the booklet changes.
    ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(),
                                 {{"sinav_id", 9}, {"testno", 1}, {"a_kit", 1}, {"b_kit", 3}, {"konu_ana", "Sözcükte anlam"}}));
    // The first three papers belong to booklet A, through an empty, a small and a capital letter,
    // and the fourth to B. They differ in length and class so that missing answers and the class
    // filter show in the counts.
    student("", "K1", "8A", "CAB  ");
    student("a", "K1", "8B", "cxDD");
    student("A", "K2", "8A", "B");
    student("B", "K1", "8A", "DBAc");
    ASSERT_TRUE(sinav::konudosyayap());
    g()._kitap = 1;
    sinav::maddeanalizYap();
    // Each test takes 50 rows whatever the length of its key, so four tests give 200 and row 50 is
    // question 1 of test 2.
    ASSERT_EQ(platform::cursor("maddeanaliz").rowCount(), 200);
    // key, A B C D E, blank, correct, wrong, success
    EXPECT_EQ(counts(0), "C 0 1 2 0 0 0 2 1 66.67");
    EXPECT_EQ(counts(1), "A 1 0 0 0 0 2 1 0 33.33");  // "x" is blank
    EXPECT_EQ(counts(2), "B 0 1 0 1 0 1 1 1 33.33");  // a small-letter key counts as its capital
    // The first paper has a space here, the second has D and the third ended after one letter. An
    // answer past the end counts as blank, which gives 1 correct and 2 blank out of 3.
    EXPECT_EQ(counts(3), "D 0 0 0 1 0 2 1 0 33.33");
    EXPECT_EQ(counts(4), ". 0 0 0 0 0 0 0 0 0.00");  // not counted
    EXPECT_EQ(z(0, "Z_konu"), "Sözcükte anlam");
    EXPECT_EQ(z(50, "Z_Test"), "2");
    EXPECT_EQ(z(50, "Z_soru"), "1");

    // Class 8A leaves two booklet A papers, "CAB  " and "B", so question 1 has one C and one B: 1
    // of 2 is 50.00.
    g().kosul3 = "8A";
    sinav::maddeanalizYap();
    EXPECT_EQ(counts(0), "C 0 1 1 0 0 0 1 1 50.00");
    // No student is in 8C. With nobody to divide by, the success rate must come out as 0.00.
    g().kosul3 = "8C";
    sinav::maddeanalizYap();
    EXPECT_EQ(counts(0), "C 0 0 0 0 0 0 0 0 0.00");
    EXPECT_EQ(z(0, "Z_konu"), "Sözcükte anlam");  // topics still filled
    // The value ".t." lifts the class condition; without it the booklet B run below would still
    // look for 8C and count no one.
    g().kosul3 = ".t.";

    g()._kitap = 2;
    sinav::maddeanalizYap();
    EXPECT_EQ(counts(0), "D 0 0 0 1 0 0 1 0 100.00");
    EXPECT_EQ(counts(3), "C 0 0 1 0 0 0 1 0 100.00");  // "c" counts as C
    EXPECT_EQ(z(2, "Z_konu"), "Sözcükte anlam");  // the B place of A question 1
    EXPECT_EQ(z(0, "Z_konu"), "");
}

TEST_F(ItemAnalysis, StudentListsPrintRowsAndSpreadsheet)
{
    // Only test 1 of booklet A has a key, of four places, the last being "."; the row counts
    // further down rest on this.
    exam(2, {"test1a"}, {"CAB."});
    student("", "KOLEJ", "8A-SAYISAL", "C");
    student("", "K1", "8B", "c");
    student("", "K1", "8A", "B");
    student("", "K1", "8A", " ");
    // This paper answers C as well but belongs to booklet B, so it must stay out of every list
    // below.
    student("B", "K1", "8A", "C");
    ASSERT_TRUE(sinav::konudosyayap());
    g()._kitap = 1;
    sinav::maddeanalizYap();
    struct Case {
        int kind;
        QStringList want;
    };
    // Kinds 1 to 4 list everyone, the correct, the wrong and the blank answers; 5, 6 and 7 list
    // those who chose A, B and C. Kind 7 matches kind 2 because the key passed in is C, and in
    // both a small "c" is matched but shown as it was written.
    for (const Case& c : {Case{1, {"Öğrenci 1:C", "Öğrenci 2:c", "Öğrenci 3:B", "Öğrenci 4: "}},
                          Case{2, {"Öğrenci 1:C", "Öğrenci 2:c"}}, Case{3, {"Öğrenci 3:B"}}, Case{4, {"Öğrenci 4: "}},
                          Case{5, {}}, Case{6, {"Öğrenci 3:B"}}, Case{7, {"Öğrenci 1:C", "Öğrenci 2:c"}}}) {
        sinav::ogrenciadiYap(c.kind, 1, 1, "C");
        EXPECT_EQ(names(), c.want) << sinav::listeTuru(c.kind).toStdString();
    }
    const ResultSet& o = platform::cursor("ogrenciadi");
    sinav::ogrenciadiYap(1, 1, 1, "C");
    // The list cuts the school to 3 characters and the class to 8, so "8A-SAYISAL" becomes
    // "8A-SAYIS".
    EXPECT_EQ(o.text(0, 3), "KOL");
    EXPECT_EQ(o.text(0, 4), "8A-SAYIS");
    EXPECT_EQ(o.number(3, 0).wholePart(), 4);
    // The class chooser narrows the list before "göster".
    g().kosul3 = "8B";
    // The list applies kosul3 by itself; maddeanalizYap is not run again in between.
    sinav::ogrenciadiYap(1, 1, 1, "C");
    EXPECT_EQ(names(), QStringList{"Öğrenci 2:c"});
    g().kosul3 = ".t.";

    // Printed: the real questions of each test (the "." one too), and counted slots.
    sinav::xsilYap(false);
    const ResultSet& x = platform::cursor("xsil");
    EXPECT_EQ(x.rowCount(), 4);
    EXPECT_EQ(g().konubaslik, "      A       B       C       D       E      Boş");
    sinav::xsilYap(true);
    EXPECT_TRUE(g().konuvar);
    const QString file = QDir(workdir()).filePath("analiz.xls");
    QString error;
    ASSERT_TRUE(sinav::analizExcel(1, file, &error)) << error.toStdString();
    auto book = platform::sheet::Workbook::open(file, &error);
    ASSERT_TRUE(book);
    // One heading row and the four questions of the key make 5 rows.
    EXPECT_EQ(book->sheet(0).rowCount(), 5);
    EXPECT_EQ(book->sheet(0).columnCount(), 14);
    EXPECT_EQ(book->sheet(0).text(0, 11), "Z_BaSaRi");
    ASSERT_TRUE(sinav::analizExcel(2, file, &error));
    // Test 2 has no key, so the second export to the same path leaves just the heading row,
    // replacing the five rows written before.
    EXPECT_EQ(platform::sheet::Workbook::open(file)->sheet(0).rowCount(), 1);
}

TEST_F(ItemAnalysis, LgsBookletsCAndDTakeTheirKeysAndTopics)
{
    // The key of C is in small letters and the paper of D too, so both sides of the comparison are
    // checked for letter case.
    exam(1, {"test1a", "test1b", "test1c", "test1d"}, {"AB", "BA", "cd", "DC"});
    ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(),
                                 {{"sinav_id", 9}, {"testno", 1}, {"a_kit", 1}, {"b_kit", 2}, {"konu_ana", "Birinci"}}));
    student("c", "K1", "8A", "CD");
    student("D", "K1", "8A", "dd");
    ASSERT_TRUE(sinav::konudosyayap());
    g()._kitap = 3;
    sinav::maddeanalizYap();
    EXPECT_EQ(g().kosul_kit, "C");
    EXPECT_EQ(counts(0), "C 0 0 1 0 0 0 1 0 100.00");  // a small booklet letter counts as its capital
    EXPECT_EQ(z(0, "Z_konu"), "Birinci");                // C keeps A's places in the first part
    g()._kitap = 4;
    sinav::maddeanalizYap();
    EXPECT_EQ(counts(0), "D 0 0 0 1 0 0 1 0 100.00");
    // The answer "d" meets the key C: it counts under D and as wrong, so the rate is 0.00.
    EXPECT_EQ(counts(1), "C 0 0 0 1 0 0 0 1 0.00");
    EXPECT_EQ(z(1, "Z_konu"), "Birinci");  // D keeps B's places
}

class Averages : public ItemAnalysis {
protected:
    // Adds a result row for the averages: puan is the points, net the net of test 1, and d and y
    // the correct and wrong answers of the first sub-lesson of test 2, from which t2d1n is worked
    // out.
    void row(const QString& okul, const QString& sinif, const QString& bolum, const QString& puan, const QString& net,
             const QString& d, const QString& y)
    {
        examtest::addRow(platform::cursor("cur_sele1"), {"okul", "sinif", "bolum", "puan10", "testnet1", "testd21", "testy21"},
                         {okul, sinif, bolum, puan, net, d, y});
    }
    // Walks the set through rowAt, in its sorted order and not in the order of storage, so the
    // same helper can check both the grouping and a later sort.
    QStringList table(const char* field)
    {
        const ResultSet& t = platform::cursor("sinifbasari");
        QStringList out;
        for (int p = 0; p < t.count(); ++p) {
            const int r = t.rowAt(p);
            out << t.text(r, 1).trimmed() + u'|' + t.text(r, 2).trimmed() + u'|' + t.text(r, 3).trimmed() + u'|' +
                       t.text(r, t.columnIndex(QString::fromLatin1(field))).trimmed();
        }
        return out;
    }
};

TEST_F(Averages, GroupsSortsAndHandsTheColumnsToThePrint)
{
    exam(2, {}, {});
    examtest::makeResultSet(platform::cursor("cur_sele1"));
    // The two K1 classes differ only in their last letter, which the table cuts off.
    row("K2", "12-SAYISAL-A", "SAY", "300.5", "20", "4", "2");
    row("K1", "12-SAYISAL-B", "SAY", "200", "30", "3", "4");
    row("K1", "12-SAYISAL-A", "EA", "100", "10", "0", "0");
    row("K1", "12-SAYISAL-A", "EA", "101", "10", "5", "1");
    sinav::karsilastirmaHazirla();
    EXPECT_EQ(platform::cursor("sinav1").rowCount(), 4);
    EXPECT_EQ(g().toplamalan, 18);
    EXPECT_EQ(g().kriter[0], "Okul-Sınıf");
    EXPECT_EQ(g().dbfalan[1], "puan10");
    EXPECT_EQ(g().dbfalan[5], "testnet1");
    EXPECT_EQ(g().dbfalan[9], "t2d1n");
    const ResultSet& y = platform::cursor("yazsecim");
    ASSERT_EQ(y.rowCount(), 17);
    // The first 14 of the 17 columns start ticked, so row 13 is the last with 1 and row 14 the
    // first with 0.
    EXPECT_EQ(y.number(13, 0).wholePart(), 1);
    EXPECT_EQ(y.number(14, 0).wholePart(), 0);

    sinav::sinifbasariYap(true, true, true, false);
    // Grouping goes by the full class name and only the shown text is cut to 8 characters. That is
    // why "12-SAYIS" stands twice under K1, with 2 students at (100 + 101) / 2 and 1 student at
    // 200.
    EXPECT_EQ(table("puan10"), (QStringList{"GENEL ORTALAMA|TÜMLİSTE|4|175.375", "K1|TümSınıf|3|133.667", "K2|TümSınıf|1|300.500",
                                            "K1|12-SAYIS|2|100.500", "K1|12-SAYIS|1|200.000", "K2|12-SAYIS|1|300.500"}));
    // Sub-lesson net row by row: correct - wrong / 4.
    EXPECT_EQ(table("t2d1n")[0], "GENEL ORTALAMA|TÜMLİSTE|4|2.56");
    sinav::sinifbasariSirala(6);  // testnet1, highest first; equal averages keep their order
    EXPECT_EQ(table("testnet1"), (QStringList{"K1|12-SAYIS|1|30.00", "K2|TümSınıf|1|20.00", "K2|12-SAYIS|1|20.00",
                                              "GENEL ORTALAMA|TÜMLİSTE|4|17.50", "K1|TümSınıf|3|16.67", "K1|12-SAYIS|2|10.00"}));

    // The print: the first 14 ticked columns; the sort column's place or 1.
    sinav::yazdirHazirla(6);
    // Number 6 stands for dbfalan[5], as sort numbers start at 1. The 14 ticked columns and the
    // leading group column make 15.
    EXPECT_EQ(g().sectoplam, 15);
    EXPECT_EQ(g().gecici.toList()[5].toString(), "testnet1");
    EXPECT_EQ(g().bw[1], "TYT Puanı");
    EXPECT_EQ(g().kriterno, 6);
    sinav::yazdirHazirla(16);  // a column not printed
    EXPECT_EQ(g().kriterno, 1);
    EXPECT_EQ(g().ekriter, 16);

    // With the last flag set, rows are grouped by bolum in place of sinif, and the school rows
    // read "TümBölüm".
    sinav::sinifbasariYap(false, true, false, true);
    EXPECT_EQ(table("ogsayi"), (QStringList{"K1|TümBölüm|3|3", "K2|TümBölüm|1|1"}));
    sinav::sinifbasariYap(false, false, true, true);
    EXPECT_EQ(table("ogsayi"), (QStringList{"K1|EA|2|2", "K1|SAY|1|1", "K2|SAY|1|1"}));
    sinav::sinifbasariYap(false, false, false, false);
    EXPECT_EQ(platform::cursor("sinifbasari").count(), 0);

    // With _dogyan at 0 wrong answers cost nothing, so the average is (4 + 3 + 0 + 5) / 4 = 3.00.
    g()._dogyan = 0;
    sinav::sinifbasariYap(true, false, false, false);
    EXPECT_EQ(table("t2d1n")[0], "GENEL ORTALAMA|TÜMLİSTE|4|3.00");
}

}  // namespace
