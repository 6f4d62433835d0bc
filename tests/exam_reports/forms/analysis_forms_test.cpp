// The item analysis and the averages comparison offscreen, as the workbench opens them:
// "göster", the student list and the analysis previewed to PDF, the comparison printed and
// exported.

#include "core/forms/program.h"
#include "core/globals.h"
#include "exam_reports/forms/sss_analizoz.h"
#include "exam_reports/forms/sss_analizs.h"
#include "exams/exam_sets.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "platform/report/pdf_text.h"
#include "platform/sheet/excel_reader.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Drives the two report forms through their own methods, without a user, and checks the shown
// text, the previewed PDF and the exported workbook. SetUp leaves exam 9 with keys for booklets A
// and B and three students in cur_sele1, copied to sinav1. Hooks stand in for message boxes, the
// preview and the save dialog, and previewedText ties the last two together to return the printed
// text. The forms work on shared cursors and globals, so the order of the calls within a test
// matters.
class AnalysisForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        platform::ui::setInteractionHook([](const platform::ui::Message&) { return platform::ui::Answer::Ok; });
        g().ak_sinav = 2;
        g().ak_sinav_tar = "05.04.2023";
        g().ak_sinav_ad = "TYT DENEME";
        sinav::selectTables(2);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs);
        rs.setCurrent(examtest::addRow(rs, {"rec_no", "test1a", "test1b"}, {"9", "CAB", "ABC"}));
        g().ak_sinav_id = 9;
        sinav::r_atama();
        // The workbench's hand-off: every row of cur_sele1, and sinav1 as its writable copy.
        ResultSet& sele = platform::cursor("cur_sele1");
        examtest::makeResultSet(sele);
        const QStringList cols{"isim", "ca", "okul", "sinif", "testcev1", "puan10", "testnet1"};
        examtest::addRow(sele, cols, {"Ayşe Çınar", "A", "K1", "12-A", "CAD", "300", "20"});
        examtest::addRow(sele, cols, {"İsmail Öz", "", "K1", "12-B", "BAB", "200", "10"});
        examtest::addRow(sele, cols, {"Cem Ak", "B", "K2", "12-A", "AB", "250", "15"});
        // Copied after the last row is added, since rows added to cur_sele1 later would not reach
        // sinav1.
        platform::cursor("sinav1") = sele;
    }
    // Hooks are shared by the whole program and some refer to a test's local variables, so they
    // are cleared before the next test can trigger them.
    void TearDown() override
    {
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        platform::ui::setSaveDialogHook({});
        DbTest::TearDown();
    }
    // Every preview is saved as PDF; its text comes back.
    QString previewedText(const std::function<void()>& run)
    {
        const QString pdf = QDir(workdir()).filePath("onizleme.pdf");
        // Removes the file of an earlier call, so an action that previews nothing cannot pass on
        // the old text.
        QFile::remove(pdf);
        // This hook refers to the local path, so a test that saves something later installs its
        // own hook first, as both do before exportSheet.
        platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return pdf; });
        platform::ui::setPreviewHook([](platform::ui::ReportPreview* p) {
            EXPECT_TRUE(p->saveAsPdf());
            return false;
        });
        run();
        QStringList lines;
        for (const QString& l : testutil::lines(testutil::pdfText(pdf, true))) lines << l.simplified();
        return lines.join(u'\n');
    }
};

TEST_F(AnalysisForms, ItemAnalysisShowsListsAndPrints)
{
    sinav::forms::Form_sss_analizoz f;
    EXPECT_EQ(platform::cursor("maddeanaliz").count(), 0);  // empty until "göster"
    f.show_();
    // The fields are total, right, wrong, blank, then A to E. Booklet A has key C here: Ayşe
    // marked C and İsmail, whose booklet is empty, marked B and is counted along, giving 2
    // answers, 1 right and 1 wrong.
    EXPECT_EQ(f.detailText(), "Türkçe  1. soru|2|1|1|0|0|1|1|0|0");
    f.setCondition(3, 1);  // "12-A": counts wait for "göster"
    EXPECT_EQ(f.detailText(), "Türkçe  1. soru|2|1|1|0|0|1|1|0|0");
    f.setListKind(2);
    QString text = previewedText([&] { EXPECT_TRUE(f.students()); });
    EXPECT_TRUE(text.contains("Doğru işaretleyen Öğrenciler")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 Ayşe Çınar C K1 12-A")) << text.toStdString();
    // İsmail is out on either count: he is in 12-B, and he marked B where the key has C.
    EXPECT_FALSE(text.contains("İsmail"));
    f.setCondition(3, 0);
    f.setBooklet(2);
    f.show_();
    // Cem alone has booklet B, where the first key is A, and he marked A: one answer, one right.
    // His second mark, B, gives the printed row for question 2.
    EXPECT_EQ(f.detailText(), "Türkçe  1. soru|1|1|0|0|1|0|0|0|0");
    text = previewedText([&] { EXPECT_TRUE(f.print()); });
    EXPECT_TRUE(text.contains("MADDE ANALİZLERİ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Türkçe 2 B 0 1 0 0 0 0 1 0 100.00")) << text.toStdString();

    const QString xls = QDir(workdir()).filePath("analiz.xls");
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        EXPECT_EQ(r.title, "Excel Dosya Adı");
        return xls;
    });
    f.exportSheet();
    auto book = platform::sheet::Workbook::open(xls);
    ASSERT_TRUE(book);
    // Four rows fit a heading and the three questions of the key.
    EXPECT_EQ(book->sheet(0).rowCount(), 4);
}

TEST_F(AnalysisForms, ComparisonShowsSortsPrintsAndExports)
{
    sinav::forms::Form_sss_analizs f;
    // The ticks alone only mark the table as out of date; show_ rebuilds it and clears the mark.
    f.setTicks(true, true, true);
    EXPECT_TRUE(f.settingsStale());
    f.show_();
    EXPECT_FALSE(f.settingsStale());
    // Six rows fit two schools, three pairs of school and class, and one overall row.
    EXPECT_EQ(platform::cursor("sinifbasari").count(), 6);
    f.sortBy(2);
    const ResultSet& t = platform::cursor("sinifbasari");
    // K1 12-A holds only Ayşe's 300 points, the highest average of all groups, and comes first.
    EXPECT_EQ(t.text(t.rowAt(0), 1).trimmed(), "K1");
    EXPECT_EQ(t.text(t.rowAt(0), 2).trimmed(), "12-A");
    const QString text = previewedText([&] { EXPECT_TRUE(f.print()); });
    EXPECT_TRUE(text.contains("KARŞILAŞTIRMALAR")) << text.toStdString();
    EXPECT_TRUE(text.contains("K1 12-A 1 300")) << text.toStdString();
    EXPECT_EQ(g().kriterno, 2);  // back to the sort entry after the print

    const QString xls = QDir(workdir()).filePath("karsilastirma.xls");
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        EXPECT_EQ(r.title, "İnternet dosya adı");
        return xls;
    });
    f.exportSheet();
    auto book = platform::sheet::Workbook::open(xls);
    ASSERT_TRUE(book);
    // The six rows of the table and a heading row, whose second cell names the school column.
    EXPECT_EQ(book->sheet(0).rowCount(), 7);
    EXPECT_EQ(book->sheet(0).text(0, 1), "okul");
    EXPECT_EQ(book->sheet(1 - 1).text(1, 1), "K1");
}

}  // namespace
