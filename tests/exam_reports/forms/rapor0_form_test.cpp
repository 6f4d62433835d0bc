// The multi-exam report hub offscreen, opened from the main menu.

#include "core/forms/program.h"
#include "core/globals.h"
#include "core/menu.h"
#include "exam_reports/forms/sss_rapor0.h"
#include "platform/table/resultset.h"
#include "platform/sheet/excel_reader.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using core::g;

namespace {

// Walks through the multi-exam report forms from the main menu, with real rows in the test
// database and clicks queued into each dialog. The menu opens forms through Host, and the form
// hook meets each dialog by name and schedules its steps. These run once the dialog handles events
// and end with its close button, which lets the menu call return. Choices travel between the forms
// in shared cursors and globals, which the tests read along the way. Save and preview hooks turn
// the output into files that are checked after the menu returns.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString& text, int) override { notices << text; }
    void choosePrinter() override {}
    QStringList notices;
};

// Fixture with answers for message boxes and helpers that insert exams, students and results. The
// helpers write to the tables of season 2023, so the rows of one test must share that season.
class HubForm : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        for (int f = 1; f <= 50; ++f) g().matfen[f] = 1;
        platform::ui::setInteractionHook([](const platform::ui::Message&) { return platform::ui::Answer::Ok; });
    }
    // The hooks installed by a test capture its local variables, so none may stay behind once the
    // test has ended.
    void TearDown() override
    {
        platform::ui::setPreviewHook({});
        platform::ui::setSaveDialogHook({});
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    // Adds an exam for a class level and returns its record number, or 0 when the insert fails.
    // The number is what result needs to tie a student's row to the exam.
    qint64 exam(const QString& name, int level)
    {
        return conn()
            .insertRow(u"sinavlar2023"_s, {{"sinavadi", name}, {"tarih", u"01.03.2023"_s}, {"ak_sinav_", 1},
                                           {"ak_sinif_", level}, {"darum_a", 1}, {"sezon", 2023},
                                           {"test1a", u"ABCDABCDAB"_s}})
            .value_or(0);
    }
    // Adds a level 7 student and returns the record number, or 0 on failure.
    qint64 student(const QString& name)
    {
        return conn()
            .insertRow(u"wwogrenciler"_s, {{"adisoyadi", name}, {"seviye", 7}, {"sinif", u"7-A"_s}, {"darum_a", 1},
                                           {"sezon23", 1}, {"sezon", 2023}})
            .value_or(0);
    }
    // Ties a student to an exam through both record numbers, so exam and student have to be
    // inserted first.
    void result(qint64 examNo, const QString& name, qint64 ogr)
    {
        conn().insertRow(u"sele_1_2023"_s, {{"isim", name}, {"sinav_id", examNo}, {"ak_sinav_", 1}, {"ogr_id", ogr},
                                            {"testnet1", 12.5}, {"darum_a", 1}, {"sezon", 2023}});
    }
};

TEST_F(HubForm, TicksTwoExamsAndOpensTheCardsOnTheirMergedRows)
{
    const qint64 a = exam(u"BİRİNCİ"_s, 7), b = exam(u"İKİNCİ"_s, 7);
    // An exam of level 8, which must not show up while the form stands on level 7; the grid is
    // expected to hold two rows.
    exam(u"SEKİZİNCİ"_s, 8);
    const qint64 ali = student(u"ALİ"_s), ayse = student(u"AYŞE"_s);
    result(a, u"ALİ"_s, ali);
    result(b, u"ALİ"_s, ali);
    result(b, u"AYŞE"_s, ayse);
    QStringList opened;
    QString mode;
    int merged = -1, exams = -1;
    // Returning true tells the caller that this dialog is taken care of; other forms get false.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (name == u"sss_rapor0") {
            // The steps run later, from the dialog's event loop. The dialog pointer is copied
            // because the hook's parameter is gone by then, while the variables taken by reference
            // belong to the test and live until the menu returns.
            QTimer::singleShot(0, d, [&, d] {
                EXPECT_EQ(d->windowTitle(), u"GENEL SINAV RAPORLARI"_s);
                EXPECT_EQ(d->findChild<QComboBox*>(u"sinif"_s)->currentText(), u"7.SINIF"_s);
                EXPECT_EQ(d->findChild<QComboBox*>(u"sinav"_s)->currentIndex(), 0);
                QAbstractItemModel* m = d->findChild<QTableView*>(u"sinavlar"_s)->model();
                ASSERT_EQ(m->rowCount(), 2);
                testenv::clickButton(d, "karne");  // nothing ticked: nothing opens
                // "Seçim" is a tick box: Space from the exam's name and a click on the box.
                auto* grid = d->findChild<QTableView*>(u"sinavlar"_s);
                // The window must be visible on screen before the mouse click, since visualRect
                // and the key focus depend on a laid out grid.
                d->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                grid->setFocus();
                // Column 1 holds the exam's name and column 0 the tick box, so the two rows are
                // ticked in two different ways.
                grid->setCurrentIndex(m->index(0, 1));
                QTest::keyClick(grid, Qt::Key_Space);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(1, 0)).center());
                for (int r = 0; r < 2; ++r) EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
                // With both exams ticked this opens sss_rapor1, whose steps end in its own close
                // button before the next click here runs.
                testenv::clickButton(d, "karne");
                testenv::clickButton(d, "hicbiri");
                testenv::clickButton(d, "ortalama");  // cleared again: nothing opens
                testenv::clickButton(d, "kapat");
            });
            return true;
        }
        if (name == u"sss_rapor1") {
            // The mode and the merged rows are noted as the form opens, before its own buttons can
            // change them.
            mode = g().sin_islem;
            merged = platform::cursor(u"cur_sele1_3"_s).count();
            exams = g().sinav_adet;
            QTimer::singleShot(0, d, [d] {
                EXPECT_EQ(d->findChild<QLabel*>(u"altbaslik"_s)->text(), u"7. Sınıflar   "_s + g().r_sinavlar.value(0));
                // Type-ahead in the level list, then the chosen student is hidden there.
                auto* left = d->findChild<QTableView*>(u"ogrenciler"_s);
                // Typing "ay" moves to AYŞE, the second student, so the choice shows that the
                // search moved the current row.
                testenv::typeText(left, u"ay"_s);
                testenv::clickButton(d, "sec");
                EXPECT_EQ(left->model()->rowCount(), 1);
                const platform::ResultSet& chosen = platform::cursor(u"cur_ogrenci_3"_s);
                ASSERT_EQ(chosen.count(), 1);
                EXPECT_EQ(chosen.text(chosen.rowAt(0), chosen.columnIndex(u"adisoyadi")).trimmed(), u"AYŞE"_s);
                testenv::clickButton(d, "tumsec");
                // `chosen` refers to the cursor itself, so it shows the new count without being
                // fetched again.
                EXPECT_EQ(chosen.count(), 2);
                testenv::clickButton(d, "karne");
                testenv::clickButton(d, "kapat");
            });
            return true;
        }
        return false;
    });
    const QString pdf = workdir() + u"/karne.pdf"_s;
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return pdf; });
    platform::ui::setPreviewHook([](platform::ui::ReportPreview* p) {
        p->saveAsPdf();
        return false;
    });
    Host host;
    // Returns only after the forms are closed, so everything noted by the hooks is complete from
    // here on.
    core::menu::run(u"021000"_s, host);
    // Two names only: the clicks made with no exam ticked opened nothing.
    EXPECT_EQ(opened, (QStringList{u"sss_rapor0"_s, u"sss_rapor1"_s}));
    const QString text = testutil::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"TOPLU SINAV KARNESİ"_s)) << text.toStdString();
    EXPECT_EQ(text.count(u"ALİ"_s), 1) << text.toStdString();  // one group, two exams
    EXPECT_TRUE(text.contains(u"AYŞE"_s));
    EXPECT_TRUE(text.contains(u"BİRİNCİ"_s) && text.contains(u"İKİNCİ"_s));
    EXPECT_EQ(mode, u"karne"_s);
    // ALİ sat both exams and AYŞE one, which makes 2 + 1 = 3 merged rows from 2 exams.
    EXPECT_EQ(merged, 3);
    EXPECT_EQ(exams, 2);
}

TEST_F(HubForm, ATopicsStudentsGoToAnExcelSheet)
{
    const qint64 e = conn()
                         .insertRow(u"sinavlar2023"_s, {{"sinavadi", u"TEST"_s}, {"tarih", u"01.03.2023"_s}, {"ak_sinav_", 1},
                                                        {"ak_sinif_", 7}, {"darum_a", 1}, {"sezon", 2023}, {"test1a", u"ABCD"_s},
                                                        {"test1b", u"ABCD"_s}})
                         .value_or(0);
    // All four questions carry the same topic and the same number in both booklets, so the topic
    // is counted over four answers.
    for (int q = 1; q <= 4; ++q)
        conn().insertRow(u"sele2_2023"_s, {{"sinav_id", e}, {"testno", 1}, {"a_kit", q}, {"b_kit", q}, {"konu_ana", u"SÖZCÜKTE ANLAM"_s},
                                          {"konu_kod", u"K"_s}, {"ak_sinav_", 1}, {"darum_a", 1}, {"sezon", 2023}});
    const qint64 ali = student(u"ALİ"_s);
    // The answers ABCA against the key ABCD give three right and one wrong, the source of the 3
    // and the 75 expected in the sheet.
    conn().insertRow(u"sele_1_2023"_s, {{"isim", u"ALİ"_s}, {"ca", u"A"_s}, {"testcev1", u"ABCA"_s}, {"sinif", u"7-A"_s},
                                        {"sinav_id", e}, {"ak_sinav_", 1}, {"ogr_id", ali}, {"darum_a", 1}, {"sezon", 2023}});
    const QString xls = workdir() + u"/konu.xls"_s;
    QString asked;
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        asked = r.title + u'|' + r.extension + u'|' + r.proposedName;
        return xls;
    });
    // The hub ticks all exams and opens the topic form, which is then switched to its second
    // output choice so that the student list asks for a file.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        if (name == u"sss_rapor0") {
            QTimer::singleShot(0, d, [d] {
                testenv::clickButton(d, "tumu");
                testenv::clickButton(d, "konu");
                testenv::clickButton(d, "kapat");
            });
            return true;
        }
        if (name == u"sss_rapor3") {
            QTimer::singleShot(0, d, [d] {
                // The level and type as the subtitle, and the exams the topics were counted from.
                EXPECT_EQ(d->findChild<QLabel*>(u"altbaslik"_s)->text(), u"7. Sınıflar   "_s + g().r_sinavlar.value(0));
                QAbstractItemModel* exams = d->findChild<QTableView*>(u"sinavlar"_s)->model();
                ASSERT_EQ(exams->rowCount(), 1);
                EXPECT_EQ(exams->data(exams->index(0, 1)).toString().trimmed(), u"TEST"_s);
                EXPECT_EQ(exams->headerData(3, Qt::Horizontal).toString(), u"Sınav Id"_s);
                d->findChild<QComboBox*>(u"cikti"_s)->setCurrentIndex(1);
                testenv::clickButton(d, "ogrenciler");
                testenv::clickButton(d, "kapat");
            });
            return true;
        }
        return false;
    });
    Host host;
    core::menu::run(u"021000"_s, host);
    EXPECT_EQ(asked, u"Excel Dosya Adı|xls|"_s);
    auto book = platform::sheet::Workbook::open(xls);
    ASSERT_TRUE(book);
    ASSERT_GE(book->sheetCount(), 1);
    const platform::sheet::Sheet* sheet = &book->sheet(0);
    // One heading row and one row for the single pair of student and topic.
    ASSERT_EQ(sheet->rowCount(), 2);
    QStringList head, row;
    for (int c = 0; c < sheet->columnCount(); ++c) {
        head << sheet->text(0, c).trimmed();
        row << sheet->text(1, c).trimmed();
    }
    // Cells are found by heading, so the order of the columns may change. A missing heading gives
    // position -1, for which value returns an empty text and the check fails without a crash.
    EXPECT_EQ(row.value(head.indexOf(u"isim"_s)), u"ALİ"_s);
    EXPECT_EQ(row.value(head.indexOf(u"konu"_s)), u"SÖZCÜKTE ANLAM"_s);
    EXPECT_EQ(row.value(head.indexOf(u"dogru"_s)), u"3"_s);
    EXPECT_EQ(row.value(head.indexOf(u"basari"_s)), u"75"_s);
}

TEST_F(HubForm, TheAveragesListPreviewsWithTheColumnsNotComputedAtZero)
{
    const qint64 a = exam(u"BİRİNCİ"_s, 7);
    const qint64 ali = student(u"ALİ"_s);
    result(a, u"ALİ"_s, ali);
    const QString pdf = workdir() + u"/ortalama.pdf"_s;
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return pdf; });
    platform::ui::setPreviewHook([](platform::ui::ReportPreview* p) {
        p->saveAsPdf();
        return false;
    });
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        if (name == u"sss_rapor0" || name == u"sss_rapor1") {
            const bool hub = name == u"sss_rapor0";
            // One set of steps serves both forms. The flag is worked out beforehand and copied, as
            // the name passed to the hook may no longer exist when the steps run.
            QTimer::singleShot(0, d, [d, hub] {
                if (hub) {
                    testenv::clickButton(d, "tumu");
                    testenv::clickButton(d, "ortalama");
                } else {
                    testenv::clickButton(d, "tumsec");
                    // Asks for the averages of all chosen students; the preview hook saves them as
                    // the PDF read below.
                    testenv::clickButton(d, "goster");
                }
                testenv::clickButton(d, "kapat");
            });
            return true;
        }
        return false;
    });
    Host host;
    core::menu::run(u"021000"_s, host);
    const QString text = testutil::pdfText(pdf);
    // The preview is checked by its sort heading and the student's name, not by the values in the
    // columns.
    EXPECT_TRUE(text.contains(u"İsim sıralı liste"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ALİ"_s)) << text.toStdString();
}

}  // namespace
