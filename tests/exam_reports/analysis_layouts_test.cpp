// The prints of the item analysis and the averages comparison, rendered to PDF and read back.

#include "core/globals.h"
#include "exam_reports/averages_compare.h"
#include "exam_reports/item_analysis.h"
#include "exams/exam_sets.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/topic_cursors.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Runs the analysis and comparison builders on a small exam held in named cursors, prints the
// tables they fill and compares the text of the PDF. SetUp gives the shared state: exam 9 with
// answer key CAB for the first test, two students' answers in sinav1 and one topic row for
// question 2. Each test calls its builders first and render last, because render only names the
// table to print. Headings come from the globals, so these must be set before rendering too.
class AnalysisPrints : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g().ak_sinav = 2;
        g().ak_sinif = 12;
        g().ak_sinav_tar = "05.04.2023";
        g().ak_sinav_ad = "TYT DENEME ";
        g().ak_sinav_ac = "NİSAN";
        g().ak_kurum = "DENEME KURSU";
        sinav::selectTables(2);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs);
        rs.setCurrent(examtest::addRow(rs, {"rec_no", "test1a"}, {"9", "CAB"}));
        g().ak_sinav_id = 9;
        sinav::r_atama();
        ResultSet& s = platform::cursor("sinav1");
        examtest::makeResultSet(s);
        examtest::addRow(s, {"isim", "okul", "sinif", "testcev1"}, {"Ayşe Çınar", "K1", "12-A", "CAD"});
        examtest::addRow(s, {"isim", "okul", "sinif", "testcev1"}, {"İsmail Öz", "K2", "12-B", "BAB"});
        ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(),
                                     {{"sinav_id", 9}, {"testno", 1}, {"a_kit", 2}, {"konu_ana", "Sözcükte anlam"}}));
        ASSERT_TRUE(sinav::konudosyayap());
    }
    // Opens the named layout from the work directory, prints `source` through it and returns the
    // page text line by line. Runs of spaces collapse to one, so expected rows can be written with
    // single spaces whatever the column gaps. When the layout does not open, the test is marked
    // failed and the empty text makes the later checks fail as well.
    QString render(const char* name, const QString& source)
    {
        QString error;
        auto layout = platform::report::Layout::open(workdir(), QStringLiteral("webyazici1s\\") + QString::fromLatin1(name), &error);
        EXPECT_TRUE(layout) << error.toStdString();
        if (!layout) return {};
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(source);
        const QString pdf = QDir(workdir()).filePath(QString::fromLatin1(name) + ".pdf");
        EXPECT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
        QStringList lines;
        for (const QString& l : testutil::lines(testutil::pdfText(pdf, true))) lines << l.simplified();
        return lines.join(u'\n');
    }
};

TEST_F(AnalysisPrints, TheAnalysisPrintsMarksOrTopics)
{
    sinav::maddeanalizYap();
    sinav::xsilYap(false);
    QString text = render("analizkonu", "xsil");
    // Question 1 has key C; one student marked C and the other B, so the row reads A 0, B 1, C 1,
    // D 0, E 0, blank 0, right 1, wrong 1 and 50.00. Both marked A on question 2, hence 2 right
    // and 100.00.
    for (const char* want : {"DENEME KURSU", "MADDE ANALİZLERİ", "05.04.2023 TYT DENEME NİSAN", "12. SINIFLAR",
                             "Türkçe 1 C 0 1 1 0 0 0 1 1 50.00", "Türkçe 2 A 2 0 0 0 0 0 2 0 100.00", "Boş"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Sözcükte anlam"));
    sinav::xsilYap(true);
    text = render("analizkonu", "xsil");
    EXPECT_TRUE(text.contains("KONULAR") || text.contains("K O N U L A R")) << text.toStdString();
    EXPECT_TRUE(text.contains("Türkçe 2 A Sözcükte anlam 2 0 100.00")) << text.toStdString();
}

TEST_F(AnalysisPrints, TheStudentListPrintsItsHeading)
{
    // Question 3 has key B: Ayşe marked D and is listed with that letter, while İsmail marked B
    // and must stay out.
    sinav::ogrenciadiYap(3, 1, 3, "B");
    g().eylem = sinav::listeTuru(3) + " Öğrenciler";
    g()._saysoz = "Türkçe";
    g()._ca = "B";
    g().baksoru = 3;
    const QString text = render("analizog", "ogrenciadi");
    for (const char* want : {"Yanlış işaretleyen Öğrenciler", "Türkçe 3. soru Cevap : B", "1 Ayşe Çınar D K1 12-A"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("İsmail"));
}

TEST_F(AnalysisPrints, TheComparisonPrintsTheChosenColumns)
{
    ResultSet& sele = platform::cursor("cur_sele1");
    examtest::makeResultSet(sele);
    examtest::addRow(sele, {"okul", "sinif", "puan10", "testnet1"}, {"K1", "12-A", "300", "20"});
    examtest::addRow(sele, {"okul", "sinif", "puan10", "testnet1"}, {"K2", "12-B", "250.5", "30"});
    sinav::karsilastirmaHazirla();
    sinav::sinifbasariYap(true, true, false, false);
    sinav::sinifbasariSirala(6);
    sinav::yazdirHazirla(6);
    const QString text = render("sss_karsilastir", "sinifbasari");
    // Points print with three decimals and nets with two, whatever the value.
    for (const char* want : {"KARŞILAŞTIRMALAR", "Sıralama : Türkçe", "TYT Puanı", "K2 TümSınıf 1 250.500 ",
                             "GENEL ORTALAMA TÜMLİSTE 2 275.250", "K1 TümSınıf 1 300.000 ", " 20.00", " 30.00", " 25.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The nets are 30 for K2, 25 overall and 20 for K1, but the points run the other way (250.5,
    // 275.25, 300). K2 standing above the overall row therefore shows that the net decided the
    // order.
    EXPECT_LT(text.indexOf("K2 TümSınıf"), text.indexOf("GENEL ORTALAMA TÜMLİSTE"));
}

}  // namespace
