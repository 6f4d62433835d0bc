// The booking grid offscreen from the main menu: both persons chosen, a cell clicked and
// saved turns pair; the popup's entries follow the cell; the day-sheet road of the menu.

#include "core/globals.h"
#include "core/menu.h"
#include "core/write_faults.h"
#include "one_to_one/forms/birebir4.h"
#include "one_to_one/forms/birebir5.h"
#include "one_to_one/sheets.h"
#include "platform/ui/save_dialog.h"
#include "one_to_one/forms/birebirsec.h"
#include "one_to_one/forms/birebirsms.h"
#include "one_to_one/forms/odev_gir2.h"
#include "students/batch.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/disk_full.h"
#include "support/stored_row.h"
#include "platform/ui/report_preview.h"
#include "timetable/forms/week_grid.h"
#include "timetable/timetable_fixture.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using core::g;
using namespace one_to_one;
using one_to_one::forms::Form_birebir4;
using platform::ui::Answer;
using platform::ui::Message;

namespace {

// Menu host for offscreen runs: form requests go on to the platform form calls with a null second
// argument, while notices and printer selection are dropped, so a menu action reaches its form and
// waits for nobody.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

// Fixture for the form tests. Three platform hooks stand in for the user: messages are answered,
// forms are handed to a driver registered under their name, and previews are recorded. A test
// fills drivers before it runs a menu code, then checks what the hooks collected.
class OneToOneForms : public testtt::TimetableTest {
protected:
    void SetUp() override
    {
        TimetableTest::SetUp();
        // Each message is kept in order and answered with Ok at once, so a question raised in the
        // middle of a save is confirmed and the save goes on.
        platform::ui::setInteractionHook([this](const Message& m) {
            messages.push_back(m);
            return Answer::Ok;
        });
        // The name is recorded before the driver runs, so a form without a driver still shows up
        // in opened. The hook returns true just for names listed in runs; for the rest it returns
        // false, even when a driver has worked on the dialog.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            auto it = drivers.find(name);
            if (it != drivers.end()) it->second(d);
            return runs.contains(name);
        });
        // Keeps the page label of each preview, so the size of previews is the number of previews
        // raised.
        platform::ui::setPreviewHook([this](platform::ui::ReportPreview* p) {
            previews << p->pageLabelText();
            return false;
        });
        // The branch code 5 given here is what a newly booked lesson must store beside
        // "Matematik"; the stored-lesson test compares against it.
        teacherId = teacher(QStringLiteral("Ayşe Kaya"), QStringLiteral("Matematik"), 5);
        // The single student of the fixture. The stored-lesson test reads the student's rec_no
        // without a condition, so a second student inserted here could give it the wrong key.
        insert(QStringLiteral("wwogrenciler"), {{QStringLiteral("adisoyadi"), QStringLiteral("Zeynep Ak")},
                                                {QStringLiteral("no"), QStringLiteral("101")},
                                                {QStringLiteral("sinif"), QStringLiteral("9A")},
                                                {QStringLiteral("seviye"), 9},
                                                {QStringLiteral("kes_sil_ad"), 0},
                                                {QStringLiteral("sezon23"), 1}});
    }
    // The hooks capture this, so they are emptied before the fixture goes away; one left installed
    // would call into a destroyed object in the next test.
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        TimetableTest::TearDown();
    }
    // Sends a real mouse click to the middle of cell n, so the grid's own hit testing is covered
    // as well. Cells are numbered from 1, as cellNumber gives them.
    static void click(timetable::forms::WeekGrid* grid, int n, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid, button, {}, grid->cellRect(n).center());
    }
    std::vector<Message> messages;
    // opened and previews are results to check; runs is input, the form names for which the form
    // hook answers true.
    QStringList opened, previews, runs;
    // Keyed by form name. A driver runs inside the form hook, while the menu call that opened the
    // form is still on the stack, so locals it captures by reference must outlive that call.
    std::map<QString, std::function<void(QDialog*)>> drivers;
    qint64 teacherId = 0;
};

// Walks one lesson through its life: booked from the grid, shown as a pair on both sides, then
// deleted from the popup, with the table checked at the end.
TEST_F(OneToOneForms, MenuBookingChooseBothClickACellAndSaveTurnsItPair)
{
    // cellNumber takes the day first and the lesson hour second, so this is Saturday, hour 2.
    const int n = cellNumber(6, 2);
    // A failed ASSERT inside the driver leaves just the lambda, and a driver that is never called
    // checks nothing. The flag is set on the last line of the driver, so the test fails in both
    // cases.
    bool ran = false;
    drivers["birebir4"] = [&](QDialog* d) {
        auto* f = dynamic_cast<Form_birebir4*>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Etüt İşlemleri - Manual"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        // The grids stay hidden until both a teacher and a student are chosen.
        EXPECT_FALSE(f->grid(Side::Teacher)->isVisible());
        f->findChild<QPushButton*>(QStringLiteral("ogretmensec"))->click();
        f->findChild<QPushButton*>(QStringLiteral("ogrencisec"))->click();
        QApplication::processEvents();
        ASSERT_TRUE(f->grid(Side::Teacher)->isVisible());
        ASSERT_TRUE(f->grid(Side::Student)->isVisible());
        // Each day heading ("28/12 Ptesi") stands inside its own column, on a laptop's screen.
        f->resize(1366, 700);
        // The new size must be laid out before headerRect is read, otherwise the columns measured
        // would still be those of the old width.
        QApplication::processEvents();
        for (Side side : {Side::Teacher, Side::Student}) {
            timetable::forms::WeekGrid* grid = f->grid(side);
            for (int day = 1; day <= 7; ++day) {
                const QRect r = grid->headerRect(day);
                // The heading may wrap at blanks, but a single word wider than the column makes
                // the bounding rectangle stick out of r, and the contains check below then fails.
                const QRect text = grid->fontMetrics().boundingRect(r, Qt::AlignCenter | Qt::TextWordWrap, grid->dayHeader(day));
                EXPECT_TRUE(r.contains(text)) << grid->dayHeader(day).toStdString() << " in a column of " << r.width();
            }
        }
        // The click goes to the student grid and the teacher grid must follow, since both show the
        // same hour of the same week.
        click(f->grid(Side::Student), n);
        EXPECT_EQ(f->grid(Side::Teacher)->current(), n);
        f->findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
        // The cells are stored from 0 while n counts from 1, hence n - 1. The model's error text
        // is printed if the booking did not become a pair.
        EXPECT_EQ(f->model().ogt_kutu.cells[size_t(n - 1)].state, CellState::Pair) << f->model().hata.toStdString();
        EXPECT_EQ(f->grid(Side::Teacher)->colour(n), stateColour(CellState::Pair));
        EXPECT_EQ(f->grid(Side::Student)->caption(n), QStringLiteral("1"));
        // The selected cell now holds a lesson, so the same button changes it instead of booking a
        // new one.
        EXPECT_EQ(f->findChild<QPushButton*>(QStringLiteral("kaydet"))->text(), QStringLiteral("Değiştir"));

        // The popup of the pair cell offers "Sil", not "Kapalı"; "Sil" removes the lesson.
        QMenu* menu = f->popup(Side::Student, n, nullptr);
        QStringList entries;
        QAction* sil = nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) {
                // A disabled entry gets a trailing "-", so one list comparison checks the order,
                // the texts and the enabled state together: "Kapalı-" is in the menu but cannot be
                // chosen.
                entries << a->text() + (a->isEnabled() ? QString() : QStringLiteral("-"));
                if (a->text() == u"Sil") sil = a;
            }
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Kaydet"), QStringLiteral("Kapalı-"), QStringLiteral("Açık-"),
                                        QStringLiteral("Sil"), QStringLiteral("Birebir Fişi"), QStringLiteral("SMS gönder")}));
        ASSERT_TRUE(sil);
        // Triggering the action runs the deletion without showing the menu; the cell must be free
        // again in the model straight away.
        sil->trigger();
        EXPECT_EQ(f->model().ogr_kutu.cells[size_t(n - 1)].state, CellState::Free);
        // The test frees the menu itself, after the last use of sil and the other entries.
        delete menu;
        f->hide();
        ran = true;
    };
    Host host;
    // Set before the menu runs, because the driver expects this same text as the window title of
    // the booking form.
    g().baslik = QStringLiteral("Etüt İşlemleri - Manual");
    core::menu::run(QStringLiteral("030100"), host);
    EXPECT_TRUE(ran);
    // Deleting does not take the row out of the table: it stays with darum_a at -1. A count of 1
    // therefore proves both that the booking was written for this teacher and that "Sil" marked
    // it. A query without a result counts as 0 and fails.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE darum_a = -1 AND derstur = 1 AND ogt_id = :t")
                                .arg(g().sql_birebir.toString()),
                            {{QStringLiteral("t"), teacherId}})
                  .value_or(0)
                  .toInt(),
              1);
}

// The day sheet asks for a date first and then goes to the preview, so the date form needs a
// driver that plays the user.
TEST_F(OneToOneForms, MenuDaySheetPreviewsTheChosenDate)
{
    // Puts the date where the menu reads it and marks the dialog as accepted; setResult sets the
    // result code without closing anything.
    drivers["tarihdegistir"] = [](QDialog* d) {
        g().ilktar = QDate(2023, 3, 11);
        d->setResult(QDialog::Accepted);
    };
    runs << QStringLiteral("bbcarsaf");
    Host host;
    core::menu::run(QStringLiteral("030600"), host);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_TRUE(opened.contains(QStringLiteral("bbcarsaf")));
    // 11 March 2023 is a Saturday, the sixth day counted from Monday, so the day number derived
    // from the chosen date is 6.
    EXPECT_EQ(g().degisken2.toInt(), 6);
}

// A booking whose row the database refuses must end in a message and leave the grid as it was.
TEST_F(OneToOneForms, AFailedBookingWriteShowsTheWritersMessageAndDrawsNothing)
{
    // Refuses rows whose ogrenci is the fixture's student, so the form can still read its lists
    // and fails just when the lesson is written.
    testenv::refuseRows(conn(), g().sql_birebir.toString(), QStringLiteral("ogrenci"), QStringLiteral("Zeynep Ak"));
    const int n = cellNumber(3, 4);
    drivers["birebir4"] = [&](QDialog* d) {
        auto* f = dynamic_cast<Form_birebir4*>(d);
        ASSERT_TRUE(f);
        f->show();
        f->chooseTeacher();
        f->chooseStudent();
        // Both persons must be chosen and a cell selected before save, which books the selected
        // cell.
        f->select(Side::Teacher, n);
        // Drops what opening and choosing may have raised, so that the messages checked below come
        // from save alone.
        messages.clear();
        f->save();
        ASSERT_FALSE(messages.empty());  // a past date asks first
        // The last message is checked and not the number of them: run later in the week than
        // Wednesday, the cell lies in the past and a question comes before the error.
        EXPECT_EQ(messages.back().kind, platform::ui::MessageKind::Notice);
        EXPECT_EQ(messages.back().text, QStringLiteral("SQL bağlantı hatası (102)"));
        EXPECT_EQ(messages.back().seconds, 3);
        // The model keeps the cell free after the failed write, so the screen does not show a
        // lesson the table lacks.
        EXPECT_EQ(f->model().ogt_kutu.cells[size_t(n - 1)].state, CellState::Free);
        f->hide();
    };
    Host host;
    core::menu::run(QStringLiteral("030100"), host);
}

// Lessons of the pair stored with a lesson the teacher's branches no longer read (and one
// they do): selecting them in any order shows each stored lesson in the drop-down (the pair's
// own, though another student of the teacher shares the hour), and "Değiştir" without
// choosing writes every stored row back as it was (its description with blanks at its ends
// too); a free cell then books
// the branch the drop-down held, not the stored lesson shown before.
TEST_F(OneToOneForms, BookingKeepsTheStoredLessonOfEachSelectedLesson)
{
    const qint64 studentId = conn().scalar(QStringLiteral("SELECT rec_no FROM wwogrenciler")).value_or(0).toLongLong();
    // The lessons are placed in the current week, the one the grid shows without any paging.
    const QDate monday = weekMonday(QDate::currentDate());
    const QString table = g().sql_birebir.toString();
    // Inserts a complete lesson of the fixture's pair and returns its key. Day 1 is Monday, so day
    // 3 is stored as Monday plus 2.
    auto stored = [&](int day, int slot, const QString& lesson, int code, const QString& room) {
        return insert(table, {{QStringLiteral("derstar"), monday.addDays(day - 1)}, {QStringLiteral("saat1"), slot},
                              {QStringLiteral("saat2"), g()._derssaat[size_t(slot - 1)][day == 6 ? 1 : day == 7 ? 2 : 0].trimmed().left(5)},
                              {QStringLiteral("ogrenci"), QStringLiteral("Zeynep Ak")}, {QStringLiteral("ogretmen"), QStringLiteral("Ayşe Kaya")},
                              {QStringLiteral("sinif"), QStringLiteral("9A")}, {QStringLiteral("seviye"), 9},
                              {QStringLiteral("ders"), lesson}, {QStringLiteral("ders_id"), code}, {QStringLiteral("ogno"), QStringLiteral("101")},
                              {QStringLiteral("mekan"), room}, {QStringLiteral("ogr_id"), studentId}, {QStringLiteral("ogt_id"), teacherId},
                              {QStringLiteral("konu"), QStringLiteral("Mol Kavramı")}, {QStringLiteral("konu_id"), QStringLiteral("K-4")},
                              {QStringLiteral("derstur"), 1}, {QStringLiteral("ucret1"), 0}, {QStringLiteral("ucret2"), 0},
                              {QStringLiteral("aciklama"), QStringLiteral(" Tekrar dersi ")}, {QStringLiteral("sonuc"), 1},
                              {QStringLiteral("darum_a"), 1}, {QStringLiteral("sezon"), g().ak_sezon}});
    };
    // Code 9 is not the teacher's branch, so this lesson can appear in the drop-down only through
    // the stored row; the next one, with code 5, is also among the teacher's branches.
    const qint64 gone = stored(3, 2, QStringLiteral("KİMYA ESKİ"), 9, QStringLiteral("Eski Salon Ç"));
    const qint64 kept = stored(3, 3, QStringLiteral("Matematik"), 5, QStringLiteral("Salon 2"));
    // Another student of the teacher in the same hour, drawn into the teacher cell last.
    insert(table, {{QStringLiteral("derstar"), monday.addDays(2)}, {QStringLiteral("saat1"), 2},
                   {QStringLiteral("ogrenci"), QStringLiteral("Başka Öğrenci")}, {QStringLiteral("ogretmen"), QStringLiteral("Ayşe Kaya")},
                   {QStringLiteral("ders"), QStringLiteral("Matematik")}, {QStringLiteral("ders_id"), 5},
                   {QStringLiteral("mekan"), QStringLiteral("Salon 9")}, {QStringLiteral("konu"), QStringLiteral("Türev")},
                   {QStringLiteral("ogr_id"), studentId + 50}, {QStringLiteral("ogt_id"), teacherId}, {QStringLiteral("derstur"), 1},
                   {QStringLiteral("sonuc"), 1}, {QStringLiteral("darum_a"), 1}, {QStringLiteral("sezon"), g().ak_sezon}});
    auto row = [&](qint64 key) { return testenv::storedRow(conn(), table, key); };
    // Full copies of both rows from before the form opens, compared field by field after the
    // saves.
    const testenv::StoredRow goneBefore = row(gone), keptBefore = row(kept);
    bool ran = false;
    drivers["birebir4"] = [&](QDialog* d) {
        auto* f = dynamic_cast<Form_birebir4*>(d);
        ASSERT_TRUE(f);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        f->findChild<QPushButton*>(QStringLiteral("ogretmensec"))->click();
        f->findChild<QPushButton*>(QStringLiteral("ogrencisec"))->click();
        QApplication::processEvents();
        auto* lesson = f->findChild<QComboBox*>(QStringLiteral("ders"));
        auto* save = f->findChild<QPushButton*>(QStringLiteral("kaydet"));
        ASSERT_TRUE(lesson && save);
        // Each stored lesson, reached from the other one, saved without choosing.
        for (auto [from, to, shown] : {std::tuple{cellNumber(3, 3), cellNumber(3, 2), QStringLiteral("KİMYA ESKİ")},
                                       std::tuple{cellNumber(3, 2), cellNumber(3, 3), QStringLiteral("Matematik")}}) {
            // Selecting the other lesson first leaves its text in the drop-down, so the second
            // click has to replace it. The first pass goes from hour 3 to hour 2, the second pass
            // back again.
            click(f->grid(Side::Teacher), from);
            click(f->grid(Side::Student), to);
            EXPECT_EQ(lesson->currentText(), shown);
            lesson->setFocus();
            // Passing through the drop-down with Tab is not a choice, so it must not replace the
            // stored lesson with a branch from the list.
            QTest::keyClick(lesson, Qt::Key_Tab);
            EXPECT_EQ(save->text(), QStringLiteral("Değiştir"));
            save->click();
            // "0" is the model's value for a save without an error.
            EXPECT_EQ(f->model().hata, QStringLiteral("0"));
        }
        // A free cell after the stored lesson: a new lesson of the teacher's branch.
        click(f->grid(Side::Teacher), cellNumber(3, 2));
        // Thursday, hour 2, is free. The click before it put "KİMYA ESKİ" into the drop-down, and
        // the free cell must bring back the teacher's branch.
        click(f->grid(Side::Teacher), cellNumber(4, 2));
        EXPECT_EQ(lesson->currentText(), QStringLiteral("Matematik"));
        save->click();
        EXPECT_EQ(f->model().hata, QStringLiteral("0"));
        f->hide();
        ran = true;
    };
    Host host;
    core::menu::run(QStringLiteral("030100"), host);
    EXPECT_TRUE(ran);
    // The driver saved both lessons without a change, so an empty difference list means that no
    // field was lost, trimmed or recoded, not even the blanks around the description.
    EXPECT_EQ(testenv::rowDifferences(goneBefore, row(gone)), QStringList{});
    EXPECT_EQ(testenv::rowDifferences(keptBefore, row(kept)), QStringList{});
    // Monday plus 3 is Thursday, the cell booked last. Name and code are read together, so a right
    // name with the code of the old lesson would fail too.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT ders || '/' || ders_id FROM %1 WHERE derstar = :d AND saat1 = 2").arg(table),
                          {{QStringLiteral("d"), monday.addDays(3)}})
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("Matematik/5"));
}

// Checks both refusals of the date range, and which one wins when both apply.
TEST_F(OneToOneForms, LessonSmsRefusesDatesBeforeTodayAndReversed)
{
    forms::Form_birebirsms f;
    const QDate today = QDate::currentDate();
    struct Case {
        QDate from, to;
        QString message;
    };
    const QString past = QStringLiteral("Bulunduğumuz günden öncesi için mesaj bildiriminde bulunamaktasınız, Başlama tarihini "
                                        "kontrol derek tekrar deneyiniz.");
    const QString reversed =
        QStringLiteral("Bitiş tarihi, Başlama tarihinden önce olamaz, tarihleri kontrol ederek tekrar deneyiniz.");
    // The third range starts yesterday and ends the day before that, so it is both past and
    // reversed; the expected text shows that the reversed check comes first.
    for (const Case& c : {Case{today.addDays(-1), today.addDays(3), past}, Case{today.addDays(2), today.addDays(1), reversed},
                          Case{today.addDays(-1), today.addDays(-2), reversed}}) {
        // The form takes its range from these globals when send is called, so one form serves all
        // the cases.
        g().ilktar = c.from;
        g().sontar = c.to;
        messages.clear();
        EXPECT_FALSE(f.send());
        // Exactly one message per refusal; the assertion also guards the index used on the next
        // line.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
    }
    // A refused range must stop before the SMS form is opened.
    EXPECT_FALSE(opened.contains(QStringLiteral("sms4")));
}

// Follows the homework list from its first filling through ticking and the SMS call to a record
// added while the form is open.
TEST_F(OneToOneForms, HomeworkListShowsTheEndDateAndTicksByDoubleClick)
{
    // The table name and the report kind must be set before the form is constructed, because the
    // constructor already fills the list.
    g().sql_konusoru = QStringLiteral("konusoru2023");
    g().rapor = QStringLiteral("ODEV");
    // Homework given on 1 March for 7 days; the length is stored as padded text in ks_saat1.
    insert(QStringLiteral("konusoru2023"), {{QStringLiteral("ks_tar"), QDate(2023, 3, 1)},
                                            {QStringLiteral("ks_saat1"), QStringLiteral("  7")},
                                            {QStringLiteral("ks_saat2"), QStringLiteral(".")},
                                            {QStringLiteral("ks_oad"), QStringLiteral("Zeynep Ak")},
                                            {QStringLiteral("kessilad"), 2}});
    // This record differs in kessilad, 1 instead of 2, and must stay out of the list, which is why
    // a single row is expected below.
    insert(QStringLiteral("konusoru2023"), {{QStringLiteral("ks_oad"), QStringLiteral("Soru Çözen")}, {QStringLiteral("kessilad"), 1}});
    forms::Form_odev_gir2 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ödevlendirme İşlemleri"));
    auto* grid = f.findChild<QTableView*>(QStringLiteral("liste"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Ödev Bitiş Tarihi"));
    // The end date is worked out and not stored: 1 March plus 7 days is 8 March.
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("08/03/2023"));
    // "İşlem ID No" is the row's tick box: no "0" in it; Space ticks the current row.
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
    // The current cell is in column 2, yet Space must turn the tick in column 0 of that row.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Two toggles in a row leave the record ticked, so the SMS call that follows still has one
    // record to hand over.
    f.toggle();
    f.toggle();
    f.sendSms();
    EXPECT_TRUE(opened.contains(QStringLiteral("sms4")));
    EXPECT_EQ(g().mesajkim, QStringLiteral("odev1"));
    // The cursor handed to the SMS form holds the one ticked record.
    EXPECT_EQ(platform::cursor(QStringLiteral("cur_odevm")).rowCount(), 1);

    // A record the batch form adds to the list shows its end as soon as the list is back.
    drivers["00_arapor1"] = [](QDialog*) {
        // Plays the batch form: a list of picked students with one name, saved through the same
        // routine that writes homework records.
        platform::ResultSet picked({platform::ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                                    platform::ColumnDef::numeric(QStringLiteral("ogr_id"), 6)});
        picked.setValue(picked.appendRow(), 0, QStringLiteral("Can Er"));
        students::HomeworkEntry e;
        e.date = QDate(2023, 3, 10);
        e.days = 5;
        // One picked student gives one written record.
        EXPECT_EQ(students::saveHomework(e, 2, picked, 0).written, 1);
    };
    // Opens the batch form, whose driver writes the record, and then refills the list.
    f.newRecords();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // 10 March plus 5 days is 15 March.
    EXPECT_EQ(grid->model()->index(1, 3).data().toString(), QStringLiteral("15/03/2023"));
}

// The lesson SMS list: "Seçim" is a tick box (Space and the mouse turn it over) and an
// unticked lesson's text turns light grey, its background untouched.
TEST_F(OneToOneForms, LessonSmsTicksAndGreysUntickedLessons)
{
    // Tomorrow is a date the SMS form accepts, whatever day the test runs on.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // The condition that picks the lessons has to be in place before the form is constructed; the
    // rows below carry a matching darum_a and sezon.
    g().ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    for (const char* who : {"Ali Ak", "Banu Er"})
        insert(g().sql_birebir.toString(), {{QStringLiteral("derstar"), tomorrow}, {QStringLiteral("saat1"), 3},
                                            {QStringLiteral("ogrenci"), QString::fromUtf8(who)}, {QStringLiteral("ogretmen"), QStringLiteral("Deniz Hoca")},
                                            {QStringLiteral("ogr_id"), 5}, {QStringLiteral("ogt_id"), 6}, {QStringLiteral("sonuc"), 1},
                                            {QStringLiteral("derstur"), 1}, {QStringLiteral("darum_a"), 1}, {QStringLiteral("sezon"), 2023}});
    forms::Form_birebirsms f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
    auto* grid = f.findChild<QTableView*>(QStringLiteral("liste"));
    auto* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    // A reference to the named cursor, not a copy, so tick sees what the form has written after
    // each key press or click.
    const platform::ResultSet& list = platform::cursor(QStringLiteral("silbirebir"));
    // A grid row is first turned into its record with rowAt, because the two need not have the
    // same number.
    auto tick = [&](int row) { return list.number(list.rowAt(row), list.columnIndex(u"secim")).wholePart(); };
    EXPECT_FALSE(model->index(0, 0).data(Qt::DisplayRole).isValid());
    // Lessons start ticked, so the first Space takes the tick away.
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    grid->setCurrentIndex(model->index(0, 4));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(tick(0), 0);
    EXPECT_EQ(model->index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(211, 211, 211));
    EXPECT_EQ(model->index(1, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // A cell without a background of its own gives an invalid colour, which also differs from
    // black; a row painted black fails.
    for (int r : {0, 1}) EXPECT_NE(model->index(r, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    // visualRect is in viewport coordinates, so the click must go to the viewport and not to the
    // grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(0, 0)).center());
    EXPECT_EQ(tick(0), 1);
}

// Sorts the list by a header click, then expects the CSV file and the printed rows in that same
// order.
TEST_F(OneToOneForms, LessonListExportsFollowTheHeaderOrder)
{
    QList<LessonRow> rows;
    // The teachers are out of alphabetical order while the dates rise, so the expected ALİ, CAN,
    // ZEKİ can come neither from the input order nor from the dates.
    for (const auto& [teacher, day] : {std::pair{QStringLiteral("ZEKİ"), 1}, {QStringLiteral("ALİ"), 2}, {QStringLiteral("CAN"), 3}}) {
        LessonRow r;
        r.ogretmen = teacher;
        r.ogrenci = QStringLiteral("ÖĞR");
        r.derstar = QDate(2023, 3, day);
        r.saat1 = 1;
        r.sonuc = 1;
        rows << r;
    }
    // The form shows this cursor, so it is filled before the form is constructed.
    platform::cursor(QStringLiteral("silbirebir")) = lessonList(rows);
    g().baslik = QStringLiteral("Genel ");
    forms::Form_birebir5 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Birebir Listesi"));
    auto* grid = f.findChild<QTableView*>(QStringLiteral("liste"));
    ASSERT_TRUE(grid);
    // Emitting the signal has the same effect on the form as a click on the heading of column 1.
    Q_EMIT grid->horizontalHeader()->sectionClicked(1);  // "Öğretmen"
    const QString file = workdir() + QStringLiteral("/liste.csv");
    // Answers the save dialog with a fixed path, after checking the title the user would see.
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("İnternet dosya adı"));
        return file;
    });
    f.exportCsv();
    platform::ui::setSaveDialogHook({});
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("\"ALİ\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\"CAN\"")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("\"ZEKİ\"")) << lines[2].toStdString();
    EXPECT_EQ(f.printedRows().first().ogretmen, QStringLiteral("ALİ"));

    // On a full disk the export says so and the file written before stays whole.
    in.close();
    // The whole content is read again, because the first reading was used up in splitting the
    // lines.
    const QByteArray before = [&] {
        QFile again(file);
        return again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
    }();
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return file; });
    messages.clear();
    {
        // The full disk lasts as long as this block, so the comparison below reads the file under
        // normal conditions.
        testenv::DiskFull full(16);
        f.exportCsv();
    }
    platform::ui::setSaveDialogHook({});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Kaydetme hatası"));
    EXPECT_TRUE(messages[0].text.contains(file)) << messages[0].text.toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes must equal those of the first export, so a failed write may neither shorten the
    // old file nor leave part of a new one in its place.
    EXPECT_EQ(kept.readAll(), before);
}

// The picker heads its columns with the lesson times of the chosen day's type and hands the picked
// name back through a global.
TEST_F(OneToOneForms, DaySheetPickerShowsTheDayTypesTimesAndReturnsTheTeacher)
{
    // Hour 1 gets two different times, 08:00 for weekdays and 09:30 for Saturday, so the heading
    // shows which column was read.
    g()._derssaat[0][0] = QStringLiteral("08:00");
    g()._derssaat[0][1] = QStringLiteral("09:30");
    platform::ResultSet silay({platform::ColumnDef::text(QStringLiteral("ADSOYAD"), 25),
                               platform::ColumnDef::text(QStringLiteral("as1"), 40)});
    // The name carries trailing blanks, which must be gone both on the button and in the returned
    // value.
    silay.setValue(silay.appendRow(), 0, QStringLiteral("Ayşe Kaya  "));
    // The copy stored under the cursor's name then stands on its first record, the one the pick
    // button names.
    silay.goFirst();
    platform::cursor(QStringLiteral("silay")) = silay;
    // Day 6 is Saturday, so the heading of the first hour must be 09:30 and not 08:00.
    g().sec_gun = 6;
    // Starts from a value that is no teacher's name, so the last check proves that the click wrote
    // it.
    g().ts_o = QStringLiteral(".");
    forms::Form_birebirsec f;
    auto* grid = f.findChild<QTableView*>(QStringLiteral("silay"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("09:30"));
    EXPECT_EQ(f.pickButton()->text(), QStringLiteral("Ayşe Kaya"));
    f.pickButton()->click();
    EXPECT_EQ(g().ts_o, QStringLiteral("Ayşe Kaya"));
}

}  // namespace
