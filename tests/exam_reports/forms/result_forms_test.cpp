// The result forms offscreen: bulk cards of kind 3 to PDF, the single card of the row shown
// from the list, the list's exports, the result SMS and the absentee list handing over to
// the SMS composer.

#include "core/globals.h"
#include "exam_reports/forms/sms2.h"
#include "exam_reports/forms/sss_girmedi.h"
#include "exam_reports/forms/sss_karne.h"
#include "exam_reports/forms/sss_liste123.h"
#include "exam_reports/forms/sss_puansira.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "../../exams/exam_sets.h"
#include "platform/report/pdf_text.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Four platform hooks stand in for the user, so the forms run offscreen and what they do ends up
// in four lists: message texts, save titles, the text of each previewed PDF and the forms opened.
// SetUp also fills cur_sinav, cur_sele1 and sinav1 with one exam and two students, Ali Can and
// Zeynep Ak, whose names the tests look for in the output.
class ResultForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
        // The title is appended before the name is built, so the first request gets out1, the
        // second out2, whatever the extension. Tests that check files rely on this numbering.
        platform::ui::setSaveDialogHook([this](const platform::ui::SaveRequest& r) {
            saveTitles << r.title;
            return QDir(workdir()).filePath(QStringLiteral("out%1.%2").arg(saveTitles.size()).arg(r.extension));
        });
        // Every preview is saved as PDF and read back.
        platform::ui::setPreviewHook([this](platform::ui::ReportPreview* p) {
            // Saving has to come first: it passes through the save hook, which lengthens
            // saveTitles, and the next line rebuilds the file name from that length.
            p->saveAsPdf();
            previews << testutil::pdfText(QDir(workdir()).filePath(QStringLiteral("out%1.pdf").arg(saveTitles.size())));
            return false;
        });
        platform::ui::setFormHook([this](const QString& name, QDialog*) {
            // mesajkim is recorded as it stood at the moment of opening, so an entry such as
            // "sms4/sinav" shows both the form and which batch it was handed.
            opened << name + u'/' + g().mesajkim;
            return false;
        });
        g().ak_sinav = 2;
        sinav::selectTables(2);
        ResultSet& exam = platform::cursor("cur_sinav");
        examtest::makeExamSet(exam);
        // The 9 here must stay equal to ak_sinav_id and to sinav_id in the question row below,
        // otherwise the topic would belong to a different exam.
        exam.setCurrent(examtest::addRow(exam, {"test1a", "test1b", "rec_no"}, {"ABCDE", "EDCBA", "9"}));
        g().ak_sinav_id = 9;
        g().ak_sinav_ad = QStringLiteral("DENEME 1");
        g().ak_sinav_tar = QStringLiteral("05.04.2023");
        sinav::r_atama();
        sinav::sorusayilari();
        // Question 1 of booklet A is question 5 of booklet B, which agrees with the keys ABCDE and
        // EDCBA. Its topic "Sayılar" is what the card test finds again in the PDF. If the insert
        // fails, the assertion ends SetUp and the test body is not run.
        ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(), {{"sinav_id", 9}, {"testno", 1}, {"a_kit", 1}, {"b_kit", 5},
                                                                {"konu_ana", "Sayılar"}, {"konu_kod", "K1"}}));
        ResultSet& sele1 = platform::cursor("cur_sele1");
        examtest::makeResultSet(sele1);
        // Values are matched to these names by position. Ali Can hits all five answers of key A.
        // Zeynep Ak has EDCBB against EDCBA, so 4 right and 1 wrong, and her net is 4 - 1/4 =
        // 3.75.
        const QStringList n{"isim", "ogno", "sinif", "okul", "ca", "testcev1", "testd10", "testy10", "testnet1", "puan10", "telefon", "ogr_id", "kat_5", "sira"};
        examtest::addRow(sele1, n, {"Ali Can", "20", "12-A", "M", "A", "ABCDE", "5", "0", "5", "300", "05321112233", "5", "2", "1"});
        examtest::addRow(sele1, n, {"Zeynep Ak", "21", "12-B", "M", "B", "EDCBB", "4", "1", "3.75", "280", "", "0", "2", "2"});
        sele1.goFirst();
        platform::cursor("sinav1") = sele1;
        platform::cursor("sinav1").goFirst();
    }
    // The hooks capture this fixture, so they are cleared before it is destroyed; a hook left
    // behind would write into a dead object when a later test opens a dialog.
    void TearDown() override
    {
        platform::ui::setInteractionHook({});
        platform::ui::setSaveDialogHook({});
        platform::ui::setPreviewHook({});
        platform::ui::setFormHook({});
        DbTest::TearDown();
    }
    QStringList messages, saveTitles, previews, opened;
};

TEST_F(ResultForms, BulkCardsOfKindThreePrintEveryStudentWithTopicsAndFooters)
{
    exam_reports::forms::Form_sss_karne f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("SINAV SONUÇ KARNELERİ"));
    EXPECT_EQ(g().sonp, 2);
    EXPECT_EQ(g().gecp, 1);
    // Three blanks are typed after the footer, and the check on altbilgi1 further down expects
    // exactly one of them to remain.
    f.findChild<QLineEdit*>("altbilgi1")->setText(QStringLiteral("Veli imzası   "));
    f.setKind(3);
    testenv::clickButton(&f, "onizleme");
    // An assertion guards the access to previews[0], and the collected messages are printed
    // because a form that refuses to print would say why there.
    ASSERT_EQ(previews.size(), 1) << messages.join(u'\n').toStdString();
    const QString text = previews[0];
    EXPECT_TRUE(text.contains(QStringLiteral("Ali Can")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zeynep Ak")));
    EXPECT_TRUE(text.contains(QStringLiteral("Türkçe Sayılar")));
    EXPECT_TRUE(text.contains(QStringLiteral("Veli imzası")));
    EXPECT_EQ(g().altbilgi1, QStringLiteral("Veli imzası "));
    // Ranks hidden for this visit.
    f.findChild<QCheckBox*>("siravar")->setChecked(true);
    // A ticked box reaches the global as -1, not 1, so code comparing siravar with 1 would miss
    // it.
    EXPECT_EQ(g().siravar, -1);
}

TEST_F(ResultForms, TheListOpensTheCardOfTheRowShownAndExports)
{
    exam_reports::forms::Form_sss_liste123 f;
    EXPECT_EQ(platform::cursor("sinav1").count(), 2);
    // The card opened from the list previews the row shown only.
    platform::ui::setFormHook([this](const QString& name, QDialog* d) {
        opened << name;
        if (auto* card = qobject_cast<exam_reports::forms::Form_sss_puansira*>(d)) card->printCard();
        return false;
    });
    platform::cursor("sinav1").goFirst();
    f.openCard();
    ASSERT_EQ(opened, QStringList{QStringLiteral("sss_puansira")});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ali Can")));
    EXPECT_FALSE(previews[0].contains(QStringLiteral("Zeynep Ak")));
    EXPECT_EQ(platform::cursor("sinav1").count(), 2);  // the narrowing is gone afterwards

    testenv::clickButton(&f, "excel3");
    testenv::clickButton(&f, "txt");
    // The first title is skipped because the card's PDF already used it. The same count explains
    // out2 for the Excel file and out3 for the text file.
    EXPECT_EQ(saveTitles.mid(1), (QStringList{QStringLiteral("Excel Dosya Adı"), QStringLiteral("TXT Dosya Adı")}));
    EXPECT_TRUE(QFile::exists(QDir(workdir()).filePath(QStringLiteral("out2.xls"))));
    QFile txt(QDir(workdir()).filePath(QStringLiteral("out3.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Two students with 483 + 2 bytes each make 970. The size is in bytes, so a letter written as
    // two bytes would break the fixed record length.
    EXPECT_EQ(txt.readAll().size(), 2 * (483 + 2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(ResultForms, TheResultSmsHandsItsBatchToTheComposer)
{
    exam_reports::forms::Form_sms2 f;
    // Date and exam name already come from the globals, while the student's name, the attendance
    // count and the net are still placeholders. The real message checked below has them filled in.
    EXPECT_TRUE(f.sampleText().startsWith(QStringLiteral("[a d ı  s o y a d ı] 05.04.2023 DENEME 1 KATILIM:00000 Tür Net:[xx,xx] ")))
        << f.sampleText().toStdString();
    EXPECT_EQ(f.countShown(), exam_reports::smsCount(f.options()));
    testenv::clickButton(&f, "sms");
    EXPECT_EQ(opened, QStringList{QStringLiteral("sms4/sinav")});
    const ResultSet& sill = platform::cursor("sill");
    // Both students get a row, even Zeynep Ak, whose telefon is empty; the batch is not thinned
    // out here.
    ASSERT_EQ(sill.rowCount(), 2);
    EXPECT_EQ(sill.columnCount(), 5);
    EXPECT_TRUE(sill.text(0, sill.columnIndex(u"sms")).startsWith(QStringLiteral("Ali Can 05.04.2023 DENEME 1 KATILIM:2 Tür Net:5.00 ")));
}

TEST_F(ResultForms, TheAbsenteeListPrintsAndSendsTheTickedRows)
{
    // The absentee rows must be in sill before the form is built, as the form works on that shared
    // cursor.
    ResultSet& sill = platform::cursor("sill");
    examtest::makeAbsenteeSet(sill);
    const QStringList& n = examtest::kAbsenteeColumns;
    examtest::addRow(sill, n, {"1", "Deniz Ay", "7", "9-A", "M", "5", "5"});
    examtest::addRow(sill, n, {"1", "Ece Su", "8", "9-B", "M", "6", "6"});
    g().mesajkim = QStringLiteral("girmedi");
    exam_reports::forms::Form_sss_girmedi f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("SINAVAGİRMEYEN ÖĞRENCİLER"));
    // The class choice narrows the printout: Ece Su of 9-B stays and Deniz Ay of 9-A drops out.
    f.chooseClass(QStringLiteral("9-B"));
    testenv::clickButton(&f, "yazdir");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ece Su")));
    EXPECT_FALSE(previews[0].contains(QStringLiteral("Deniz Ay")));
    testenv::clickButton(&f, "sms");
    EXPECT_EQ(opened, QStringList{QStringLiteral("sms4/girmedi")});
    EXPECT_EQ(g().baslik.toString(), QStringLiteral("Gelmeyen Öğrenciler"));
}

// The absentee list's "Seçim" is a tick box; unticked students stay listed with faded text.
TEST_F(ResultForms, TheAbsenteeListTicksByMouseAndSpaceAndFadesUntickedText)
{
    ResultSet& sill = platform::cursor("sill");
    examtest::makeAbsenteeSet(sill);
    const QStringList& n = examtest::kAbsenteeColumns;
    examtest::addRow(sill, n, {"1", "Deniz Ay", "7", "9-A", "M", "5", "5"});
    examtest::addRow(sill, n, {"1", "Ece Su", "8", "9-B", "M", "6", "6"});
    exam_reports::forms::Form_sss_girmedi f;
    f.show();
    f.activateWindow();
    // Key presses reach the grid reliably only in an active window, so the test stops here if
    // activation takes more than two seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
    auto* grid = f.findChild<QTableView*>(QStringLiteral("sill"));
    auto* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    // The tick column gives no display text, otherwise the stored 1 would appear next to the box.
    EXPECT_FALSE(model->index(0, 0).data(Qt::DisplayRole).isValid());
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(0, 0)).center());
    // The click changes the cursor's own cell from 1 to 0, so whatever reads sill afterwards sees
    // the row as unticked.
    EXPECT_EQ(sill.number(0, 0).wholePart(), 0);
    EXPECT_EQ(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(211, 211, 211));
    EXPECT_EQ(model->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(model->index(0, 1).data(Qt::BackgroundRole).isValid());
    // The current cell is deliberately outside the tick column: Space toggles the tick of the row
    // from a text column too.
    grid->setCurrentIndex(model->index(1, 2));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(sill.number(1, 0).wholePart(), 0);
}

}  // namespace
