// Batch work and the register's record pages offscreen: from the menu a class change of
// ticked students and a spreadsheet import; the register's one-to-one figures, Kontrol with
// its code, the export and the fee-account hand-off.

#include "core/forms/00_aaa.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "students/batch.h"
#include "students/forms/00_arapor1.h"
#include "students/forms/00_arapor2.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/forms/excel2.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/grid_values.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

using core::g;
using namespace students;
using namespace students::forms;

namespace {

// Looks through the whole widget tree below parent for a widget of type W with that object name. A
// miss is reported with the name but does not stop the test: the null pointer is still returned,
// and callers use it at once, so a renamed widget shows as this failure followed by a crash.
template <class W>
W* child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Fixture for form tests that run with nobody at the screen. Each test installs a form hook that
// plays the user, while the fixture answers every message box and keeps its text for later checks.
class BatchForms : public testenv::DbTest {
protected:
    // The base set-up runs first; the globals are then given the values these forms read, so a
    // test only changes what it is about.
    void SetUp() override
    {
        DbTest::SetUp();
        auto& G = g();
        for (int i = 2; i <= 50; ++i) G.matfen[i] = 1;
        // The condition carries named placeholders, not values, so the institution and season are
        // bound when a query uses it.
        G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
        G.ak_kosul_a_s = testrows::kRegistered;
        G.ogrencitur = QStringLiteral("kayitli");
        // Without an answer from here a message box would wait for a click. Yes/No questions get
        // Yes and all others Ok, so the tests follow the confirmed path. Each message is kept as
        // "title|text", the form in which the tests search for it.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages_ << m.title + u'|' + m.text;
            return m.buttons == platform::ui::Buttons::YesNo ? platform::ui::Answer::Yes : platform::ui::Answer::Ok;
        });
    }
    // The hooks are set through free or static functions and outlive the test, while their lambdas
    // hold references to its local variables and to this fixture. They are therefore cleared
    // before the base class takes the rest down.
    void TearDown() override
    {
        platform::ui::setFormHook(nullptr);
        platform::ui::setInteractionHook(nullptr);
        platform::ui::setSaveDialogHook({});
        platform::ui::setPreviewHook({});
        Form_excel2::setFilePicker({});
        DbTest::TearDown();
    }
    // Reads one column of a student straight from the database, past any form. A column name
    // cannot be bound, so it is put into the text, while the record number is bound. A missing row
    // and a NULL both come back as an empty string, which toInt() turns into 0.
    QString stored(qint64 rec, const char* column)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM wwogrenciler WHERE rec_no = :r").arg(QString::fromLatin1(column)), {{"r", rec}})
            .value_or(QVariant())
            .toString();
    }
    QStringList messages_;
};

TEST_F(BatchForms, MenuClassChangeOfTickedStudents)
{
    const qint64 a = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}});
    const qint64 b = testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}});
    const qint64 c = testrows::addStudent(conn(), "Cem Su", {{"sinif", "9-B"}});
    // The target class carries a level and a branch of its own, so the test can tell whether these
    // follow the student along with the class name.
    conn().insertRow("wwsinif1", {{"sinifadi", "10-A"}, {"seviye", 10}, {"bolum", "SAY"}, {"darum_a", 1}, {"sezon", 2023}});
    QStringList opened;
    // One hook serves both forms, picker and batch form, and tells them apart by cast. Names are
    // logged before the cast, so an unexpected form would show up in the list compared at the end.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (auto* p = qobject_cast<Form_00_arapor1*>(d)) {
            EXPECT_EQ(child<QPushButton>(p, "islem")->text(), "Seçilen öğrencilerin sınıfını değiştir");
            EXPECT_EQ(p->studentGrid()->model()->rowCount(), 3);
            EXPECT_EQ(p->focusWidget(), p->studentGrid());
            // The class 9-B in view, all of it ticked, then Ali ticked by his box.
            p->classGrid()->setCurrentIndex(p->classGrid()->model()->index(1, 0));
            // Row 1 of the class grid is 9-B, after 9-A in row 0; making it current fills the
            // class box and narrows the students from three to Bora and Cem.
            EXPECT_EQ(child<QLineEdit>(p, "sinif")->text(), "9-B");
            EXPECT_EQ(p->studentGrid()->model()->rowCount(), 2);
            // Ticking all reaches only the students in view. With 9-B shown that is Bora and Cem;
            // the full list then brings Ali back without a tick, and the ticks of the other two
            // survive the change of list.
            child<QPushButton>(p, "tumuIsaretli")->click();
            child<QPushButton>(p, "tumListe")->click();
            EXPECT_EQ(p->studentGrid()->model()->rowCount(), 3);
            // Column 2 of the class grid counts the ticked students of the class, here both of
            // 9-B.
            EXPECT_EQ(p->classGrid()->model()->index(1, 2).data().toString(), "2");
            child<QPushButton>(p, "islem")->click();
            return false;
        }
        if (auto* f = qobject_cast<Form_00_arapor2*>(d)) {
            EXPECT_EQ(f->windowTitle(), "Toplu Sınıf Değişikliği");
            // Three students were listed in the picker but only the two ticked ones are handed
            // over.
            EXPECT_EQ(f->studentGrid()->model()->rowCount(), 2);
            child<QPushButton>(f, "sinifDegistir")->click();
            EXPECT_EQ(f->result(), QDialog::Accepted);
            return false;
        }
        return false;
    });
    Form_00_aaa main;
    main.runEntry(QStringLiteral("010700"));
    EXPECT_EQ(opened, (QStringList{"00_arapor1", "00_arapor2"}));
    // The question must name the target class; the fixture's hook has answered it with Yes, which
    // is what lets the change go through.
    EXPECT_TRUE(messages_.contains("Toplu Sınıf Değişikliği|Listedeki tüm öğrencilerin sınıfı 10-A olarak değiştirilecek, emin misiniz?"))
        << messages_.join("\n").toStdString();
    // Ali was never ticked and serves as the control: a change that took in the whole list would
    // move him to 10-A too.
    EXPECT_EQ(stored(a, "sinif"), "9-A");
    EXPECT_EQ(stored(b, "sinif"), "10-A");
    // Branch and level come from the row of class 10-A, as the students were added with a class
    // name only.
    EXPECT_EQ(stored(c, "bolum"), "SAY");
    EXPECT_EQ(stored(c, "seviye").toInt(), 10);
}

TEST_F(BatchForms, MenuImportLeavesOutTheHeadingAndNamesTheRefusedRow)
{
    // A BIFF5 workbook whose first row holds the captions.
    platform::ResultSet rs({platform::ColumnDef::text("Adı Soyadı", 0), platform::ColumnDef::text("Öğrenci No", 0)});
    // The captions take the first row of the sheet, so result row r lands in sheet row r + 2: Ali
    // in 2, Bora in 3, Cem in 4. The refusal message counts in sheet rows.
    for (const auto& [n, no] : QList<QPair<QString, QString>>{{"Ali Kaya", "1"}, {"Bora Er", "2"}, {"Cem Su", "3"}}) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, n);
        rs.setValue(r, 1, no);
    }
    const QString path = QDir(workdir()).filePath("liste.xls");
    ASSERT_TRUE(platform::sheet::writeExcel5(rs, path));
    // The index makes the database itself refuse a repeated number. "Eski" already holds 2, so
    // Bora's row must fail while those before and after it are still saved.
    ASSERT_EQ(conn().exec("CREATE UNIQUE INDEX tekno ON wwogrenciler(no)"), 1);
    testrows::addStudent(conn(), "Eski", {{"no", "2"}});
    // Stands in for the file dialog and hands over the workbook just written.
    Form_excel2::setFilePicker([&](QWidget*) { return path; });
    bool driven = false;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* f = qobject_cast<Form_excel2*>(d);
        if (!f) return false;
        driven = true;
        EXPECT_EQ(f->windowTitle(), "Excel Dosyasından Öğrenci Aktarımı");
        // Nothing can be imported before a file has been read; the button is enabled only after
        // "oku".
        EXPECT_FALSE(f->importButton()->isEnabled());
        // These two pairs are the column map of this run. They are set before reading and looked
        // up again at the end of the test, where a new form must offer the same map.
        f->setSlot(0, 1);
        f->setSlot(1, 4);
        child<QPushButton>(f, "oku")->click();
        // Three rows and not four: the heading question was answered with Yes, so the caption row
        // is left out of the preview already.
        EXPECT_EQ(f->preview()->model()->rowCount(), 3);
        const QStringList cut = testenv::cutCells(f->preview());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        EXPECT_TRUE(f->importButton()->isEnabled());
        f->importButton()->click();
        // A finished import locks the button, so the same rows cannot be sent twice, and its
        // caption gives the saved count: three rows less the refused one makes 2.
        EXPECT_FALSE(f->importButton()->isEnabled());
        EXPECT_EQ(f->importButton()->text(), importDoneCaption(2));
        return false;
    });
    Form_00_aaa main;
    main.runEntry(QStringLiteral("010500"));
    ASSERT_TRUE(driven);
    EXPECT_TRUE(messages_.contains("Excel Dosyasından Öğrenci Aktarımı|İlk satır başlık satırı gibi görünüyor, aktarılmasın mı?"));
    // The summary, then the list; Bora stands in the sheet's third row, below the heading.
    EXPECT_EQ(messages_.filter(QRegularExpression("^Kaydetme hatası\\|2 öğrenci kaydedildi, 1 satır kaydedilemedi\\.")).size(), 1)
        << messages_.join("\n").toStdString();
    // This one is not anchored, because the list of refused rows follows the summary after a blank
    // line within a message.
    EXPECT_EQ(messages_.filter(QRegularExpression("\n\n3\\. satır Bora Er: ")).size(), 1) << messages_.join("\n").toStdString();
    // Counts the students marked for the season: Ali and Cem. "Eski", added outside the import, is
    // not among them.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM wwogrenciler WHERE sezon23 = 1")->toInt(), 2);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM wwogrenciler WHERE adisoyadi = 'Adı Soyadı'")->toInt(), 0);
    // The map was stored and is offered again.
    Form_excel2 again;
    // The second form is a fresh object that has read no file, so these values can only come from
    // what the first one stored.
    EXPECT_EQ(again.session().map[0], 1);
    EXPECT_EQ(again.session().map[1], 4);
}

TEST_F(BatchForms, RegisterRecordPagesAndButtons)
{
    // The relative's details are checked at the very end: by then the fee-account hand-off must
    // have put 3 and "Hale Kaya" into the globals.
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"akrayakin", "ANNEANNE"}, {"akraadi", "Hale Kaya"},
                                                                 {"bbucret1", 3}, {"sbh_aks", "1234"}});
    // Two account rows for one student in one season give the Kontrol page something to find; its
    // figure must read 2.
    for (int i = 0; i < 2; ++i) conn().insertRow("wwmuhasebe", {{"rec_ogr", ali}, {"sezon", 2023}});
    core::installSettings().controlAccessCode = QStringLiteral("4321");
    QStringList opened;
    int previews = 0;
    // The comma expression counts the preview and then returns false, so the counter is the only
    // trace a report leaves here.
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) { return ++previews, false; });
    QString exported;
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        // The assignment is also the return value, so the path given to the export is the very one
        // checked for a file later.
        EXPECT_EQ(r.title, "Excel dosya adı");
        EXPECT_EQ(r.proposedName, "Öğrenciler");
        return exported = QDir(workdir()).filePath("Öğrenciler.xls");
    });
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        auto* ana = qobject_cast<Form_00_ogrenci_ana*>(d);
        if (!ana) return false;
        auto* pages = child<QTabWidget>(ana, "sayfalar");
        pages->setCurrentIndex(5);
        EXPECT_EQ(child<QLineEdit>(ana, "bbucret1")->text(), "3");
        child<QLineEdit>(ana, "bbucret2")->setText("12");
        child<QPushButton>(ana, "birebirKaydet")->click();
        // Read from the database while the form is still open: the save must be complete when the
        // click returns, not when the form closes.
        EXPECT_EQ(stored(ali, "bbucret2").toInt(), 12);
        child<QPushButton>(ana, "birebirRapor")->click();
        pages->setCurrentIndex(8);
        child<QPushButton>(ana, "kontrol")->click();
        EXPECT_EQ(child<QLineEdit>(ana, "kontrol_1_5")->text(), "2");
        child<QPushButton>(ana, "kontrolMuhasebe1")->click();  // no code typed: nothing opens
        child<QLineEdit>(ana, "kontrolKod")->setText("4321");
        // The same button as before, now with the code from the install settings typed in, so the
        // difference in outcome rests on the code alone.
        child<QPushButton>(ana, "kontrolMuhasebe1")->click();
        child<QPushButton>(ana, "tumDataExcel")->click();
        child<QPushButton>(ana, "liste_sinifliste")->click();
        child<QPushButton>(ana, "belge_belge_ogrenim")->click();
        child<QPushButton>(ana, "muhasebeIslemleri")->click();
        return false;
    });
    Form_00_aaa main;
    main.runEntry(QStringLiteral("010100"));
    // The order is that of the clicks. The press without a code adds no name, so a lost check
    // would make this list longer.
    EXPECT_EQ(opened, (QStringList{"00_ogrenci_ana", "tablo_goster", "tablo_goster", "muh_ana"}));
    EXPECT_EQ(previews, 3);
    EXPECT_TRUE(QFile::exists(exported));
    EXPECT_EQ(g().ak_vid, 3);
    EXPECT_EQ(g().ak_vad.toString(), "Hale Kaya");
}

}  // namespace

namespace {

// The result sets odev_gir2 leaves open for the entry page.
void prepareHomeworkLists()
{
    using platform::ColumnDef;
    // The lists are result sets found by name, shared by the whole program; filling them here is
    // enough for the form to see them. Columns come first, then a row, and setField writes to the
    // row just appended. The teacher has record number 4 and the lesson number 12, and no second
    // to fourth branch.
    platform::ResultSet& hoca = platform::cursor("cur_hoca");
    hoca.setColumns({ColumnDef::text("adisoyadi", 30), ColumnDef::text("brans", 25), ColumnDef::numeric("nbrans", 3),
                     ColumnDef::text("brans2", 25), ColumnDef::numeric("nbrans2", 3), ColumnDef::text("brans3", 25),
                     ColumnDef::numeric("nbrans3", 3), ColumnDef::text("brans4", 25), ColumnDef::numeric("nbrans4", 3),
                     ColumnDef::numeric("rec_no", 4)});
    hoca.appendRow();
    hoca.setField(u"adisoyadi", "Deniz Hoca");
    hoca.setField(u"brans", "Fizik");
    hoca.setField(u"nbrans", 12);
    hoca.setField(u"rec_no", 4);
    // One hall, with record number 2. Together with teacher 4 this lets a later test use ids that
    // are in neither list.
    platform::ResultSet& kart = platform::cursor("cur_kart");
    kart.setColumns({ColumnDef::text("sqlc1", 30), ColumnDef::numeric("rec_no", 5)});
    kart.appendRow();
    kart.setField(u"sqlc1", "Etüt Salonu");
    kart.setField(u"rec_no", 2);
    // The topic's lesson number 12 matches the teacher's branch, so it belongs to the lesson that
    // choosing the teacher brings up.
    platform::ResultSet& konu = platform::cursor("cur_konu0");
    konu.setColumns({ColumnDef::text("konu_ad", 60), ColumnDef::numeric("rec_no", 5), ColumnDef::numeric("ders_kod", 3),
                     ColumnDef::numeric("konu_kod", 5)});
    konu.appendRow();
    konu.setField(u"konu_ad", "Kuvvet ve Hareket");
    konu.setField(u"rec_no", 77);
    konu.setField(u"ders_kod", 12);
    // Has columns but no rows, so "Fizik" in the lesson box has to come from the teacher's branch
    // and not from this list.
    platform::cursor("cur_ders").setColumns({ColumnDef::text("dersad", 25), ColumnDef::numeric("dersid", 3)});
}

}  // namespace

// The picker: "Seçim" is a tick box kept in its class's count, and choosing again the class
// chosen before "Tüm Liste" narrows the list again.
TEST_F(BatchForms, PickerTicksByMouseAndSpaceAndNarrowsAgainOnTheSameClass)
{
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}});
    testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}});
    testrows::addStudent(conn(), "Cem Su", {{"sinif", "9-B"}});
    g().rapor = QStringLiteral("SINIF");
    bool driven = false;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* p = qobject_cast<Form_00_arapor1*>(d);
        if (!p) return false;
        // Guards against a test that passes because the form never opened and none of the checks
        // inside the hook ran.
        driven = true;
        p->show();
        p->activateWindow();
        // Real mouse and key events need a shown, active window; the wait is limited to two
        // seconds.
        EXPECT_TRUE(QTest::qWaitForWindowActive(p, 2000));
        QTableView* students = p->studentGrid();
        QTableView* classes = p->classGrid();
        auto* model = students->model();
        EXPECT_EQ(model->rowCount(), 3);
        // EXPECT carries on after a failure, and ASSERT cannot be used in a lambda that returns a
        // value. Leaving here keeps the row indexes below from pointing outside the model.
        if (model->rowCount() != 3) return false;
        // The box column gives no display text, only a check state; otherwise a value would be
        // drawn beside the box.
        EXPECT_FALSE(model->index(0, 0).data(Qt::DisplayRole).isValid());
        EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view itself.
        QTest::mouseClick(students->viewport(), Qt::LeftButton, {}, students->visualRect(model->index(1, 0)).center());
        EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        // The current cell is in column 2, not in the box column: the space bar must tick the row
        // from wherever the cursor stands in it.
        students->setCurrentIndex(model->index(2, 2));
        QTest::keyClick(students, Qt::Key_Space);
        EXPECT_EQ(model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(classes->model()->index(1, 2).data().toString(), "2");  // 9-B: two chosen

        classes->setCurrentIndex(classes->model()->index(1, 0));
        EXPECT_EQ(model->rowCount(), 2);
        child<QPushButton>(p, "tumListe")->click();
        EXPECT_EQ(model->rowCount(), 3);
        // A view sends no current-changed signal when the current row stays the same. After "Tüm
        // Liste" a click on the class chosen before must still narrow the list, so this uses a
        // real click instead of setCurrentIndex.
        QTest::mouseClick(classes->viewport(), Qt::LeftButton, {}, classes->visualRect(classes->model()->index(1, 0)).center());
        EXPECT_EQ(model->rowCount(), 2);
        EXPECT_EQ(child<QLineEdit>(p, "sinif")->text(), "9-B");
        return false;
    });
    Form_00_aaa main;
    main.runEntry(QStringLiteral("010700"));
    EXPECT_TRUE(driven);
}

TEST_F(BatchForms, QuestionSolvingEntryForTwoTickedStudents)
{
    g().sql_konusoru = QStringLiteral("konusoru2023");
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}, {"akratel2", "5321112233"}});
    testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}, {"no", "8"}});
    prepareHomeworkLists();
    // The homework list starts empty with a single column; after the save it must hold the new
    // entries.
    platform::cursor(kHomework).setColumns({platform::ColumnDef::numeric("rec_no", 10)});
    g().rapor = QStringLiteral("SORU");
    g().a_kessilad = 1;
    // Zero stands for a new entry; the scoring tests below put the record number of an existing
    // one here.
    g().odev_sqlyer = 0;
    g().sinifdegisti = true;
    bool driven = false;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        if (auto* p = qobject_cast<Form_00_arapor1*>(d)) {
            EXPECT_EQ(child<QPushButton>(p, "islem")->text(), "Soru Çözüm Takibi");
            child<QPushButton>(p, "tumuIsaretli")->click();
            child<QPushButton>(p, "islem")->click();
            return false;
        }
        auto* f = qobject_cast<Form_00_arapor2*>(d);
        if (!f) return name == u"00_arapor1";
        driven = true;
        EXPECT_EQ(f->windowTitle(), "Soru Çözüm Takibi");
        auto* teacher = child<QComboBox>(f, "ogretmen");
        // setCurrentIndex does not send activated(), which Qt keeps for a choice made by the user,
        // so the signal is sent by hand. Without it the form would not react to the teacher.
        teacher->setCurrentIndex(1);
        Q_EMIT teacher->activated(1);
        auto* lesson = child<QComboBox>(f, "ders");
        EXPECT_EQ(lesson->currentText(), "Fizik");  // the teacher's first branch
        auto* topics = child<QComboBox>(f, "konuListesi");
        // The topic list has one row, so the box holds one entry more than that; the topic itself
        // is at index 1.
        EXPECT_EQ(topics->count(), 2);
        topics->setCurrentIndex(1);
        Q_EMIT topics->activated(1);
        auto* hour = child<QSpinBox>(f, "saat1");
        hour->setValue(23);
        // One step up from 23 gives 0 and not a stop at the maximum. The wrapped hour is then
        // saved, which is why the query expects '00:00'.
        hour->stepUp();
        EXPECT_EQ(hour->value(), 0);  // wraps
        child<QSpinBox>(f, "saat2")->setValue(10);
        child<QSpinBox>(f, "soruSayisi")->setValue(40);
        child<QPushButton>(f, "kaydet")->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        return false;
    });
    platform::ui::doForm(QStringLiteral("00_arapor1"), nullptr);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(messages_.contains("|         2 adet kayıt yapıldı") || messages_.filter("2 adet kayıt yapıldı").size() == 1)
        << messages_.join("\n").toStdString();
    auto q = [&](const QString& sql) { return conn().scalar(sql).value_or(QVariant()).toString(); };
    // Every expected value is in the condition, so the count reaches 2 only when both students'
    // rows are right in all of them. 77 is the topic's record number and 12 the lesson number.
    EXPECT_EQ(q("SELECT COUNT(*) FROM konusoru2023 WHERE ks_hoca = 'Deniz Hoca' AND ks_ders = 'Fizik' AND ks_kid = 77 "
                "AND ks_did = 12 AND ks_saat1 = '00:00' AND ks_saat2 = '10:00' AND ks_adet = 40 AND kessilad = 1"),
              "2");
    // The relative's second telephone is what was stored for Ali, and it must arrive in the
    // entry's first telephone column.
    EXPECT_EQ(q("SELECT ks_tel1 FROM konusoru2023 WHERE ks_oad = 'Ali Kaya'"), "5321112233");
    EXPECT_EQ(platform::cursor(kHomework).count(), 2);
}

TEST_F(BatchForms, ScoringAHomeworkEntryKeepsItsIdsAndTakesTodayForAnOldDate)
{
    g().sql_konusoru = QStringLiteral("konusoru2023");
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}});
    // An old homework entry: the date lies years back, the first hour column holds the text " 12"
    // with a leading space, and the second a lone full stop. There is no teacher, and topic and
    // lesson are known by number.
    const auto rec = conn().insertRow("konusoru2023", {{"ks_oad", "Ali Kaya"}, {"ks_ono", "7"}, {"ks_osinif", "9-A"}, {"ks_oid", ali},
                                                       {"ks_tar", QDateTime(QDate(2020, 3, 1), QTime())}, {"ks_saat1", " 12"},
                                                       {"ks_saat2", "."}, {"ks_did", 5}, {"ks_kid", 9}, {"ks_hid", 0},
                                                       {"ks_konu", "Paragraf"}, {"kessilad", 2}, {"darum_a", 1}, {"sezon", 2023}});
    // Stops the test before *rec is read, as the record number exists only if the insert
    // succeeded.
    ASSERT_TRUE(rec);
    prepareHomeworkLists();
    ASSERT_GE(opf::sql_oku(QString(), "konusoru2023", kHomework, QString(), {}), 1);
    // The form takes the entry to be scored from the current row, so the list is put on its only
    // record before it opens.
    platform::cursor(kHomework).goFirst();
    g().rapor = QStringLiteral("ODEV");
    g().odev_sqlyer = *rec;
    g().ak_kosul_a_s = testrows::kRegistered;
    // The batch form is opened directly here, so the picker's work is done by hand and in its
    // order: fill the lists, tick the students, then copy the ticked ones to the set the form
    // reads.
    ASSERT_TRUE(openPicker());
    setTickAll(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), true);
    buildPicked(platform::cursor(kPickerStudents), platform::cursor(kPicked));
    bool driven = false;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* f = qobject_cast<Form_00_arapor2*>(d);
        if (!f) return false;
        driven = true;
        EXPECT_EQ(f->windowTitle(), "ODEV Takibi 7 Ali Kaya 9-A");
        // The stored date is from 2020, yet the box shows today.
        EXPECT_EQ(child<QDateEdit>(f, "tarih")->date(), QDate::currentDate());
        // Comes from the " 12" in the first hour column; the space must not spoil the number.
        EXPECT_EQ(child<QSpinBox>(f, "gun")->value(), 12);
        // Lesson numbers start at 1 and the array at 0, so the stored 5 is shown as element 4.
        EXPECT_EQ(child<QComboBox>(f, "ders")->currentText(), g().adersler[4]);
        child<QSpinBox>(f, "puan")->setValue(85);
        child<QPushButton>(f, "kaydet")->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        return false;
    });
    platform::ui::doForm(QStringLiteral("00_arapor2"), nullptr);
    ASSERT_TRUE(driven);
    auto q = [&](const QString& col) {
        return conn().scalar("SELECT " + col + " FROM konusoru2023 WHERE rec_no = :r", {{"r", *rec}}).value_or(QVariant());
    };
    EXPECT_EQ(q("ks_puan").toInt(), 85);
    EXPECT_EQ(q("ks_did").toInt(), 5);
    EXPECT_EQ(q("ks_kid").toInt(), 9);
    // The text keeps its leading space although the form showed it as the number 12.
    EXPECT_EQ(q("ks_saat1").toString(), " 12");
    // Still a single row: scoring updates the entry and adds no new one.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM konusoru2023")->toInt(), 1);
}

// A scored entry whose teacher and hall are no longer in the lists: walking through the page
// and saving the score keeps them as stored.
TEST_F(BatchForms, ScoringKeepsATeacherAndHallMissingFromTheLists)
{
    g().sql_konusoru = QStringLiteral("konusoru2023");
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}});
    // Teacher 9 and hall 5 are in neither list, which hold only 4 and 2, so the names stored in
    // the entry are all the form has to show.
    const auto rec = conn().insertRow("konusoru2023", {{"ks_oad", "Ali Kaya"}, {"ks_ono", "7"}, {"ks_osinif", "9-A"}, {"ks_oid", ali},
                                                       {"ks_tar", QDateTime(QDate::currentDate(), QTime())}, {"ks_saat1", "14:00"},
                                                       {"ks_saat2", "15:30"}, {"ks_adet", 20}, {"ks_did", 12}, {"ks_hid", 9},
                                                       {"ks_hoca", "Ayrılan Öğretmen"}, {"ks_mid", 5}, {"ks_mekan", "Kapanan Salon"},
                                                       {"ks_konu", "Paragraf"}, {"kessilad", 1}, {"darum_a", 1}, {"sezon", 2023}});
    ASSERT_TRUE(rec);
    prepareHomeworkLists();
    ASSERT_GE(opf::sql_oku(QString(), "konusoru2023", kHomework, QString(), {}), 1);
    platform::cursor(kHomework).goFirst();
    g().rapor = QStringLiteral("SORU");
    g().odev_sqlyer = *rec;
    ASSERT_TRUE(openPicker());
    setTickAll(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), true);
    buildPicked(platform::cursor(kPickerStudents), platform::cursor(kPicked));
    bool driven = false;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* f = qobject_cast<Form_00_arapor2*>(d);
        if (!f) return false;
        driven = true;
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f, 2000));
        EXPECT_EQ(child<QComboBox>(f, "ogretmen")->currentText(), "Ayrılan Öğretmen");
        EXPECT_EQ(child<QComboBox>(f, "mekan")->currentText(), "Kapanan Salon");
        // Walks the focus through the page as a user would, so that whatever runs when a box is
        // left gets its chance to overwrite the missing teacher or hall. It stops after 20 steps,
        // or earlier if no widget has the focus.
        for (int i = 0; i < 20 && QApplication::focusWidget(); ++i) testenv::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        child<QSpinBox>(f, "puan")->setValue(70);
        child<QPushButton>(f, "kaydet")->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        return false;
    });
    platform::ui::doForm(QStringLiteral("00_arapor2"), nullptr);
    ASSERT_TRUE(driven);
    auto q = [&](const QString& col) {
        return conn().scalar("SELECT " + col + " FROM konusoru2023 WHERE rec_no = :r", {{"r", *rec}}).value_or(QVariant());
    };
    EXPECT_EQ(q("ks_puan").toInt(), 70);
    // Name and number are checked separately: a form could keep the text and still reset the id to
    // that of a listed teacher, or the other way round.
    EXPECT_EQ(q("ks_hoca").toString(), "Ayrılan Öğretmen");
    EXPECT_EQ(q("ks_hid").toInt(), 9);
    EXPECT_EQ(q("ks_mekan").toString(), "Kapanan Salon");
    EXPECT_EQ(q("ks_mid").toInt(), 5);
    EXPECT_EQ(q("ks_saat1").toString(), "14:00");
    EXPECT_EQ(q("ks_adet").toInt(), 20);
}

// The batch form knows its six modes however the caller wrote them ("etiket" from menu 150100).
TEST_F(BatchForms, EveryModeOpensItsPageInAnyLetterCase)
{
    // The spelling is mixed on purpose, small letters and a capital first letter, and each mode is
    // paired with the window title that shows it was recognised.
    const QList<QPair<const char*, const char*>> modes{{"etiket", "Etiket Yazdırma İşlemleri"}, {"yazili", "Sınav Kağıdı İsim Yazdır"},
                                                       {"sdegis", "Toplu Sınıf Değişikliği"},   {"Etut", "Etüt Raporları"},
                                                       {"optikkod", "Optik Form Kodlama"},       {"sms", "SMS işlemleri"}};
    for (const auto& [mode, title] : modes) {
        g().rapor = QString::fromUtf8(mode);
        // Declared anew for each mode, so a title left from the mode before cannot pass for this
        // one. The hook refers to them and is therefore set again in each round.
        QString shown, refused;
        platform::ui::setFormHook([&](const QString&, QDialog* d) {
            shown = d->windowTitle();
            // An unknown mode would be announced on a label inside the form, not in a message box,
            // so the labels are searched for that text.
            for (auto* l : d->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Bu işlem tanımlı değil"))) refused = l->text();
            return false;
        });
        platform::ui::doForm(QStringLiteral("00_arapor2"), nullptr);
        EXPECT_EQ(shown, QString::fromUtf8(title)) << mode;
        EXPECT_TRUE(refused.isEmpty()) << mode << " " << refused.toStdString();
    }
}

// The lesson lists' dates may both be left empty: every lesson of the season is listed.
TEST_F(BatchForms, LessonListWithEmptyDatesListsTheWholeSeason)
{
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}});
    const QString t = g().sql_birebir.toString();
    // The two lessons lie on either side of the new year but belong to the same season, so a limit
    // on either side would lose one of them.
    for (const QDate& d : {QDate(2023, 9, 20), QDate(2024, 5, 2)})
        ASSERT_TRUE(conn().insertRow(t, {{"ogr_id", ali}, {"ogt_id", 1}, {"derstar", QDateTime(d, QTime(10, 0))}, {"ogrenci", "Ali Kaya"},
                                         {"darum_a", 1}, {"sezon", 2023}, {"derstur", 1}}));
    g().rapor = QStringLiteral("ETUT");
    // The picker's sets are filled before the form opens, as the list is made for the ticked
    // students.
    ASSERT_TRUE(openPicker());
    setTickAll(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), true);
    buildPicked(platform::cursor(kPickerStudents), platform::cursor(kPicked));
    int previews = 0;
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) { return ++previews, false; });
    bool driven = false;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        driven = true;
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d, 2000));
        // The picker's today in both; the user empties them.
        for (const char* name : {"baslamaTarihi", "bitisTarihi"}) {
            auto* box = child<QLineEdit>(d, name);
            EXPECT_EQ(box->text(), QDate::currentDate().toString("dd/MM/yyyy"));
            box->setFocus();
            // Typed keys and not setText, so the clearing passes through the input mask as it does
            // for a user. The mask keeps its separators.
            testenv::pressKey(box, Qt::Key_A, Qt::ControlModifier);
            testenv::pressKey(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), "//");  // the mask with no digit: an empty date
        }
        child<QPushButton>(d, "etutListeleri")->click();
        return false;
    });
    platform::ui::doForm(QStringLiteral("00_arapor2"), nullptr);
    ASSERT_TRUE(driven);
    EXPECT_EQ(previews, 1);
    // Both lessons are in the result set: empty dates set no limit instead of matching nothing.
    EXPECT_EQ(platform::cursor("sill").count(), 2);
    // The emptied start date must reach the globals as an invalid date, not as the earlier today.
    EXPECT_FALSE(g().ilktar.toDate().isValid());
    // Empty dates are allowed, so no message may have been shown about them.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}
