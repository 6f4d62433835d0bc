// The timetable forms offscreen: the template editor from the menu through the cell menu to
// "Kaydet" and the class list's "Ders Programı"; the class editor with its picker; failed
// reads and writes; mode 1, hidden slots and start times; the week print's texts.

#include "core/menu.h"
#include "definitions/forms/00_sinif.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "timetable/forms/00_ogretmensec.h"
#include "timetable/forms/birebir3.h"
#include "timetable/forms/dev_ders_prog.h"
#include "timetable/forms/week_grid.h"
#include "timetable/position.h"
#include "timetable/timetable.h"
#include "timetable/timetable_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using core::g;
using platform::ui::Answer;
using platform::ui::Message;
using namespace timetable;
using timetable::forms::Form_00_ogretmensec;
using timetable::forms::Form_birebir3;
using timetable::forms::Form_dev_ders_prog;
using timetable::forms::WeekGrid;

namespace {

// The literals hold Turkish letters as UTF-8, and decoding them here keeps the comparisons with
// widget texts and stored values exact.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Returns a value, so it can't use a fatal gtest ASSERT. A missing name is reported as a failure
// with that name, and the caller still gets the null pointer.
template <class W>
W* child(QWidget* f, const QString& name)
{
    W* w = f->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Routes a menu number to the real form opener with no parent widget, so forms opened from the
// menu pass through the same form hook as those opened by other forms. Notices and the printer
// choice do nothing here.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

// Runs dialogs without a user. A test stores a function in `drivers` under a form's name, then
// triggers the opening. The form hook calls that function with the dialog, and the function
// presses the buttons. Messages and opened names pile up over the whole test, so checks after
// several steps look at the last message.
class TimetableForms : public testtt::TimetableTest {
protected:
    void SetUp() override
    {
        // Must come first: the inserts below need the open database and the season in the globals.
        TimetableTest::SetUp();
        // Answers Ok to each message and keeps it, so a test can check title, text and kind after
        // the action has returned.
        platform::ui::setInteractionHook([this](const Message& m) {
            messages.push_back(m);
            return Answer::Ok;
        });
        // The name is recorded before the driver is looked up, so `opened` also lists forms that
        // have no driver.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            auto it = drivers.find(name);
            if (it != drivers.end()) it->second(d);
            return false;
        });
        // Tests address these two by list index: Ali is 0 and Ayşe 1, as teachers are listed by
        // name. Ali's two branches carry lesson ids 3 and 7, Ayşe's single one 9.
        ali = teacher(u8("Ali Veli"), u8("Matematik"), 3, u8("Fizik"), 7);
        ayse = teacher(u8("Ayşe Kaya"), u8("Kimya"), 9);
        c9a = klass(QStringLiteral("9A"));
    }
    void TearDown() override
    {
        // The hooks outlive a test, while their lambdas hold `this` or references to a test's
        // local variables. They are emptied before the fixture goes away, so the next test can't
        // call into dead objects.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        Form_birebir3::setMenuHook({});
        TimetableTest::TearDown();
    }
    // QComboBox emits `activated` only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to reach the slots that wait for it.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Needs a visible position: a slot beyond the shown ones has an empty rectangle and so no
    // centre to hit.
    static void click(WeekGrid* grid, int n, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid, button, {}, grid->cellRect(n).center());
    }
    std::vector<Message> messages;
    QStringList opened;
    // Looked up at each opening, so a test may replace an entry between two openings of the same
    // form.
    std::map<QString, std::function<void(QDialog*)>> drivers;
    qint64 ali = 0, ayse = 0, c9a = 0;
};

// 030300 -> teacher, class -> right click -> assign -> "Kaydet" -> "Ders Programı" shows it.
TEST_F(TimetableForms, MenuTemplateEditorAssignSaveAndClassListShowsIt)
{
    // Day 2, slot 3 is position (2-1)*20+3 = 23.
    const int n = butonno(2, 3);
    QStringList menuTexts;
    // Plays the user's pick in the cell menu. Each text is noted, with "-" added when the action
    // is disabled, and the action named "kaydet" is returned, which assigns the lesson. The push
    // button of the same name, pressed later, saves.
    Form_birebir3::setMenuHook([&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) menuTexts << a->text() + (a->isEnabled() ? QString() : QStringLiteral("-"));
        return menu->findChild<QAction*>(QStringLiteral("kaydet"));
    });
    drivers["birebir3"] = [&](QDialog* d) {
        auto* f = dynamic_cast<Form_birebir3*>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), u8("Sınıf - Öğretmen Ders Programı"));
        auto* teachers = child<QComboBox>(f, "ogretmen");
        EXPECT_EQ(teachers->currentIndex(), -1);
        EXPECT_EQ(teachers->itemText(0), u8("Ali Veli  -  Matematik"));
        // A child of a hidden window is not visible either, so the form is shown first. Otherwise
        // the next check would pass without proving that the grid itself is hidden.
        f->show();
        EXPECT_FALSE(f->grid(kTeacherGrid)->isVisible());
        choose(teachers, 0);
        auto* lessons = child<QComboBox>(f, "ders");
        EXPECT_EQ(lessons->count(), 2);
        // Index 1 is Ali's second branch, Fizik, which the class editor must show at the end of
        // the test.
        choose(lessons, 1);
        choose(child<QComboBox>(f, "sinif"), 0);
        // Lets the show and layout events run, so that the grid has its final geometry before a
        // mouse position is computed from it.
        QApplication::processEvents();
        ASSERT_TRUE(f->grid(kTeacherGrid)->isVisible());
        // One assignment must appear in both grids: the class grid names the teacher, the teacher
        // grid names the class.
        click(f->grid(kTeacherGrid), n, Qt::RightButton);
        EXPECT_EQ(f->grid(kClassGrid)->caption(n), u8("Ali Veli"));
        EXPECT_EQ(f->grid(kTeacherGrid)->caption(n), QStringLiteral("9A"));
        EXPECT_EQ(f->grid(kTeacherGrid)->current(), n);
        // Up to here the lesson is only in the working copy; this click writes it to the table.
        child<QPushButton>(f, "kaydet")->click();
        f->hide();
    };
    Host host;
    core::menu::run(QStringLiteral("030300"), host);
    ASSERT_TRUE(opened.contains(QStringLiteral("birebir3")));
    // On an empty cell there is nothing to delete, so "sil" is disabled, and the toggle offers to
    // close the hour.
    EXPECT_EQ(menuTexts, (QStringList{QStringLiteral("9A"), QStringLiteral("sil-"), QStringLiteral("KAPALI")}));
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(bookingAt(n), QStringList{u8("9A/Ali Veli")});

    QString shown;
    QVariant tag;
    drivers["dev_ders_prog"] = [&](QDialog* d) {
        auto* f = dynamic_cast<Form_dev_ders_prog*>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), u8("9A SINIFI DERS PROGRAMI"));
        shown = f->grid()->caption(n);
        tag = f->tag(n);
    };
    g().snfgrp = QStringLiteral("SINIF");
    definitions::forms::Form_00_sinif list;
    // No row is picked in the list, because 9A is the only class the fixture adds.
    child<QPushButton>(&list, "dersprogrami")->click();
    ASSERT_TRUE(opened.contains(QStringLiteral("dev_ders_prog")));
    // The class editor finds its rows by day and slot, so this shows that the template editor
    // stored those as well as position 23.
    EXPECT_EQ(shown, u8("Ali Veli \r Fizik"));
    EXPECT_GT(tag.toLongLong(), 0);
}

TEST_F(TimetableForms, ClassEditorPickerWritesThenEditsAndCloseWritesNothing)
{
    // The editor takes its class from these globals, so they are set before it is constructed.
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    Form_dev_ders_prog f;
    const int n = butonno(3, 3);
    // A cell without a valid tag has no stored row. That makes the first pick below an insert and
    // the later one an update.
    for (int i = 1; i <= kCells; ++i) ASSERT_FALSE(f.tag(i).isValid());

    QString heading;
    int pickerRuns = 0;
    bool closeOnly = false;
    drivers["00_ogretmensec"] = [&](QDialog* d) {
        auto* p = dynamic_cast<Form_00_ogretmensec*>(d);
        ASSERT_TRUE(p);
        ++pickerRuns;
        EXPECT_EQ(p->windowTitle(), u8("Öğretmen ve Ders Seçimi"));
        EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
        heading = child<QLineEdit>(p, "ust")->text();
        // The list shows names and branches, never the password.
        auto* model = dynamic_cast<platform::ui::ResultSetModel*>(p->list()->model());
        ASSERT_TRUE(model);
        QStringList cols;
        for (const auto& c : model->gridColumns()) cols << c.column;
        EXPECT_EQ(cols, (QStringList{"adisoyadi", "brans", "brans2", "brans3", "brans4"}));
        // The column is missing from the cursor itself, not merely hidden in the list.
        EXPECT_FALSE(platform::cursor(kCurOgretmen).hasColumn(u"darum_s"));
        // Filled from the current row at opening; moving to Ayşe refills name and buttons.
        EXPECT_EQ(child<QLineEdit>(p, "adisoyadi")->text(), u8("Ali Veli"));
        EXPECT_TRUE(child<QLineEdit>(p, "adisoyadi")->isReadOnly());
        if (closeOnly) {
            child<QPushButton>(p, "kapat")->click();
            return;
        }
        // Row 1 is Ayşe. She has one branch, so the first lesson button is filled and the second
        // stays blank.
        p->list()->setCurrentIndex(p->list()->model()->index(1, 0));
        EXPECT_EQ(child<QLineEdit>(p, "adisoyadi")->text(), u8("Ayşe Kaya"));
        EXPECT_EQ(child<QPushButton>(p, "ders1")->text(), u8("Kimya"));
        EXPECT_TRUE(child<QPushButton>(p, "ders2")->text().isEmpty());
        child<QPushButton>(p, "ders1")->click();
        EXPECT_EQ(p->result(), QDialog::Accepted);
    };
    // The cell name is "g", the day and the slot in two digits, here "g303". The heading pads the
    // slot to two characters, hence two blanks before "3.SAAT".
    f.secildi(cellName(3, 3));
    EXPECT_EQ(heading, u8("Yeni Kayıt... 9A SINIFI Çarşamba GÜNÜ  3.SAAT"));
    // Tells the editor that the picker wrote something; closing the picker leaves it false, as
    // checked further down.
    EXPECT_EQ(g().degisken5.toBool(), true);
    EXPECT_EQ(f.grid()->caption(n), u8("Ayşe Kaya \r Kimya"));
    const qint64 rec = f.tag(n).toLongLong();
    ASSERT_GT(rec, 0);
    // The pick was made by day 3 and slot 3, yet the row also carries position (3-1)*20+3 = 43, so
    // readers of either encoding find it.
    EXPECT_EQ(stored(rec, QStringLiteral("butonno")).toInt(), n);
    EXPECT_EQ(stored(rec, QStringLiteral("ders_id")).toInt(), 9);
    EXPECT_EQ(teacherScreenCount(ayse, 3), 1);

    // The same cell again edits that row; the picker's list opens on the teacher chosen last.
    drivers["00_ogretmensec"] = [&](QDialog* d) {
        ++pickerRuns;
        heading = child<QLineEdit>(d, "ust")->text();
        EXPECT_EQ(child<QLineEdit>(d, "adisoyadi")->text(), u8("Ayşe Kaya"));
        if (!closeOnly) child<QPushButton>(d, "ders1")->click();
        else child<QPushButton>(d, "kapat")->click();
    };
    f.secildi(cellName(3, 3));
    EXPECT_TRUE(heading.startsWith(u8("Değişiklik... ")));
    EXPECT_EQ(rowCount(), 1);
    // The same key and an unchanged row count prove an update in place.
    EXPECT_EQ(f.tag(n).toLongLong(), rec);

    // The second driver holds this flag by reference, so the third opening presses "kapat" instead
    // of a lesson.
    closeOnly = true;
    f.secildi(cellName(3, 3));
    EXPECT_FALSE(g().degisken5.toBool());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(pickerRuns, 3);
    // Choosing a cell sets its hour and record number in the globals before the picker opens, so
    // they hold even though nothing was written.
    EXPECT_EQ(g().ak_saat1.toString(), QStringLiteral("03:00"));
    EXPECT_EQ(g().sql_yer.toLongLong(), rec);
}

// A class cell on an hour the template editor closed for the class: the picker says so and
// stays open, and nothing is written.
TEST_F(TimetableForms, PickerRefusesAnHourClosedInTheTemplateEditor)
{
    // Teacher id 0 with the name "X" closes the hour for 9A. The row has position 25 only, no day
    // or slot, so the refusal must work across the two encodings.
    templateRow(0, QStringLiteral("X"), QStringLiteral("9A"), QString(), butonno(2, 5));
    const int before = rowCount();
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    Form_dev_ders_prog f;
    // Stays -1 if the driver does not run, which keeps that case apart from a refusal, 0.
    int accepted = -1;
    drivers["00_ogretmensec"] = [&](QDialog* d) {
        child<QPushButton>(d, "ders1")->click();
        accepted = d->result() == QDialog::Accepted ? 1 : 0;
    };
    f.secildi(cellName(2, 5));
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, u8("Ders Programı"));
    EXPECT_EQ(messages[0].text, u8("Bu saat 9A sınıfı için kapalı."));
    EXPECT_EQ(rowCount(), before);
}

TEST_F(TimetableForms, PickerStoresATeachersFullThirtyCharacterName)
{
    // The name fills its column; the picker's name box takes 20 typed characters.
    const QString name = u8("Abdurrahman Şükrüoğlu Çağlayan");
    // 11 + 1 + 9 + 1 + 8 characters. The Turkish letters count as one each in a QString.
    ASSERT_EQ(name.size(), 30);
    teacher(name, u8("Kimya"), 9);
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    Form_dev_ders_prog f;
    QString shown;
    drivers["00_ogretmensec"] = [&](QDialog* d) {
        auto* p = dynamic_cast<Form_00_ogretmensec*>(d);
        ASSERT_TRUE(p);
        const auto* model = p->list()->model();
        // Finds the row by name instead of relying on its place in the list, and trims because the
        // text may carry trailing blanks.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString().trimmed() == name) p->list()->setCurrentIndex(model->index(r, 0));
        shown = child<QLineEdit>(p, "adisoyadi")->text();
        child<QPushButton>(p, "ders1")->click();
    };
    f.secildi(cellName(2, 2));
    EXPECT_EQ(shown, name);
    const qint64 rec = f.tag(butonno(2, 2)).toLongLong();
    ASSERT_GT(rec, 0);
    EXPECT_EQ(stored(rec, QStringLiteral("ogretmen")).toString(), name);
}

TEST_F(TimetableForms, PickerShowsTheWritersMessageAndStaysOpen)
{
    // Inserted while the table name is still valid. The picker is then used without the class
    // editor, so the test sets by hand the globals that choosing a cell would set.
    const qint64 rec = pickerRow(ali, u8("Ali Veli"), c9a, QStringLiteral("9A"), u8("Matematik"), 3, 1, 1);
    platform::cursor(kCurOgretmen);
    ASSERT_GE(readTeachers(), 1);
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    g().ak_gun = 1;
    g().ak_saat2 = 1;
    g().ak_saat1 = QStringLiteral("01:00");
    // A record number above 0 selects the update, whose failure is reported as 103; an insert
    // would report 102.
    g().sql_yer = rec;
    g().degisken5 = false;
    g().sql_dersprog = QStringLiteral("yok_tablo");
    Form_00_ogretmensec p;
    p.kaydet(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, u8("Kaydetme hatası"));
    EXPECT_EQ(messages[0].text, u8("SQL bağlantı hatası (103)"));
    EXPECT_NE(p.result(), QDialog::Accepted);
    EXPECT_FALSE(g().degisken5.toBool());
}

TEST_F(TimetableForms, ClassEditorFailedReadShowsNotice)
{
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    // Set before construction, because the form reads its rows while it is being built.
    g().sql_dersprog = QStringLiteral("yok_tablo");
    Form_dev_ders_prog f;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, platform::ui::MessageKind::Notice);
    EXPECT_EQ(messages.back().text, u8("sql bağlantı hatası"));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(TimetableForms, TemplateEditorFailedReadsDisableWhatTheyFeed)
{
    g().degisken5 = 2;
    // Only the teacher read fails in this block, so only the teacher box is disabled; classes and
    // saving stay available.
    g().sql_ogretmen = QStringLiteral("yok_tablo");
    {
        Form_birebir3 f;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, u8("Sql Bağlantı Hatası - Öğretmen"));
        EXPECT_FALSE(child<QComboBox>(&f, "ogretmen")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(&f, "sinif")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(&f, "kaydet")->isEnabled());
    }
    // The teacher table is restored so that the timetable read is the only one to fail. Without
    // those rows there is nothing to assign to or save, so the class box and "kaydet" are
    // disabled.
    g().sql_ogretmen = QStringLiteral("wwogretmen");
    g().sql_dersprog = QStringLiteral("yok_tablo");
    Form_birebir3 f;
    EXPECT_EQ(messages.back().text, u8("Sql Bağlantı Hatası - Ders Prog"));
    EXPECT_FALSE(child<QComboBox>(&f, "sinif")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&f, "kaydet")->isEnabled());
    EXPECT_FALSE(f.model().loaded());
}

TEST_F(TimetableForms, TemplateEditorRefusedSaveSaysSoAndKeepsTheRow)
{
    const qint64 r = templateRow(ali, u8("Ali Veli"), QStringLiteral("9A"), u8("Matematik"), 5);
    g().degisken5 = 2;
    Form_birebir3 f;
    choose(child<QComboBox>(&f, "ogretmen"), 0);
    choose(child<QComboBox>(&f, "sinif"), 0);
    Form_birebir3::setMenuHook([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("sil")); });
    f.sagtusbas(kClassGrid, 5, {});
    EXPECT_TRUE(f.grid(kClassGrid)->caption(5).isEmpty());
    // Created after the row is in place. It aborts each update of the table, so the save fails in
    // the database while the working copy already shows the cell as cleared.
    ASSERT_GE(conn().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON wwdersprog "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              0);
    f.kaydet();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, u8("Kaydetme hatası"));
    EXPECT_TRUE(messages.back().text.startsWith(u8("SQL bağlantı hatası (103)")));
    EXPECT_TRUE(messages.back().text.contains(QStringLiteral("1")));
    // The row keeps its flag, so a later save would try it again, and the table still holds
    // position 5.
    EXPECT_EQ(f.model().flaggedRows().size(), 1);
    EXPECT_EQ(stored(r, QStringLiteral("butonno")).toInt(), 5);
}

TEST_F(TimetableForms, ModeOneClosesByClickHidesSlotsAndShowsStartTimes)
{
    g().degisken5 = 1;
    g().baslik = u8("Sınıf - Öğretmen Boş Saat Kapatma");
    // With 10 slots shown, position 11, Monday's eleventh, has no rectangle, although positions
    // still count 20 to a day.
    g().maxsaat = 10;
    // The three start times of slot 1 are for weekdays, Saturday and Sunday, in that order.
    g()._derssaat[0] = {QStringLiteral("08:30"), QStringLiteral("09:00"), QStringLiteral("10:00")};
    Form_birebir3 f;
    EXPECT_EQ(f.windowTitle(), u8("Sınıf - Öğretmen Boş Saat Kapatma"));
    EXPECT_EQ(f.grid(kClassGrid)->visibleSlots(), 10);
    EXPECT_TRUE(f.grid(kClassGrid)->cellRect(11).isEmpty());
    choose(child<QComboBox>(&f, "sinif"), 0);
    f.show();
    QApplication::processEvents();
    click(f.grid(kClassGrid), 3);
    EXPECT_EQ(f.grid(kClassGrid)->caption(3), QStringLiteral("X"));
    click(f.grid(kClassGrid), 3, Qt::RightButton);  // nothing in mode 1
    EXPECT_EQ(f.grid(kClassGrid)->caption(3), QStringLiteral("X"));
    EXPECT_EQ(f.grid(kClassGrid)->slotLabel(1), QStringLiteral("1\n08:30"));
    // Position 101 is Saturday's first slot and 121 Sunday's. Choosing one closes it and also
    // switches the slot labels to that day's start times.
    f.secildi(kClassGrid, 101);
    EXPECT_EQ(f.grid(kClassGrid)->slotLabel(1), QStringLiteral("1\n09:00"));
    f.secildi(kClassGrid, 121);
    EXPECT_EQ(f.grid(kClassGrid)->slotLabel(1), QStringLiteral("1\n10:00"));
    EXPECT_EQ(f.grid(kClassGrid)->caption(101), QStringLiteral("X"));
    f.hide();
    f.kaydet();
    // The closed hours at positions 3, 101 and 121, one row each.
    EXPECT_EQ(rowCount(), 3);

    // The class print hands over the cell texts in position order.
    bool previewed = false;
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) {
        previewed = true;
        return false;
    });
    f.yazdir(kClassGrid);
    EXPECT_TRUE(previewed);
    // The list covers all 140 positions, hidden slots included, and counts from 0: position 3 is
    // entry 2 and position 121 is entry 120.
    ASSERT_EQ(g().kutu.size(), kCells);
    EXPECT_EQ(g().kutu[2], QStringLiteral("X"));
    EXPECT_EQ(g().kutu[120], QStringLiteral("X"));
    EXPECT_TRUE(g().kutu[3].isEmpty());
}

}  // namespace
