// The attendance screens offscreen: the daily desk from the menu through the entry's save to
// the counts, the SMS list's texts, and the teacher's screen on a Sunday.

#include "attendance/attendance.h"
#include "attendance/attendance_fixture.h"
#include "attendance/forms/dev_ders_giris.h"
#include "attendance/forms/dev_ders_pelu.h"
#include "attendance/forms/dev_ders_rapor.h"
#include "attendance/forms/dev_gun.h"
#include "attendance/forms/dev_gun_giris.h"
#include "core/menu.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using attendance::number;
using attendance::text;
using core::g;
using testatt::kDay;
using namespace Qt::Literals::StringLiterals;

namespace {

class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

class AttendanceForms : public testatt::AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        platform::ui::setInteractionHook([](const platform::ui::Message&) { return platform::ui::Answer::Ok; });
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            auto it = drivers.find(name);
            if (it != drivers.end()) it->second(d);
            return false;
        });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        AttendanceTest::TearDown();
    }
    QStringList opened;
    std::map<QString, std::function<void(QDialog*)>> drivers;
};

// 050101 -> "Tüm Sınıflar Devamsızlık Girişleri" -> tick two students -> save -> counts follow.
TEST_F(AttendanceForms, MenuDailyDeskTickTwoSaveAndTheCountsFollow)
{
    student(u"1"_s, u"Ali"_s, u"9-A"_s);
    student(u"2"_s, u"Banu"_s, u"9-A"_s);
    student(u"3"_s, u"Can"_s, u"10-B"_s);
    int before = -1, after1 = -1, after2 = -1, afterB = -1;
    QString caption;
    drivers["dev_gun_giris"] = [&](QDialog* d) {
        auto* f = dynamic_cast<attendance::forms::Form_dev_gun_giris*>(d);
        ASSERT_TRUE(f);
        auto* model = f->grid()->model();
        ASSERT_EQ(model->rowCount(), 3);
        // Ali (row 0) "Devamsız" then "Geç": the second tick clears the first; Can (row 2) "İzinli".
        model->setData(model->index(0, 4), Qt::Checked, Qt::CheckStateRole);
        model->setData(model->index(0, 5), Qt::Checked, Qt::CheckStateRole);
        model->setData(model->index(2, 6), Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(model->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        f->findChild<QPushButton*>(u"kaydet"_s)->click();
    };
    drivers["dev_gun"] = [&](QDialog* d) {
        auto* f = dynamic_cast<attendance::forms::Form_dev_gun*>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), u"Günlük Devamsızlık İşlemleri");
        auto& classes = f->classes();
        ASSERT_EQ(classes.count(), 2);
        before = int(number(classes, 1, u"dev2"));
        caption = f->findChild<QPushButton*>(u"sinifGiris"_s)->text();
        f->findChild<QPushButton*>(u"tumGiris"_s)->click();
        after1 = int(number(classes, 1, u"dev1"));
        after2 = int(number(classes, 1, u"dev2"));
        afterB = int(number(classes, 0, u"dev3"));
    };
    Host host;
    core::menu::run(u"050101"_s, host);
    EXPECT_EQ(opened, (QStringList{u"dev_gun"_s, u"dev_gun_giris"_s}));
    EXPECT_EQ(caption, u"10-B Sınıfı Devamsızlık Girişleri");
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after1, 0);
    EXPECT_EQ(after2, 1);
    EXPECT_EQ(afterB, 1);
    EXPECT_EQ(count(g().sql_devam7), 2);
}

// The entry's five kinds are tick boxes of the platform grid: Space turns over the current
// cell's kind (the row's other kinds cleared), the mouse the clicked box; no "0"/"1" text. The
// save writes what was ticked, and the untouched row as it was.
TEST_F(AttendanceForms, DailyEntryTicksWithSpaceAndTheMouse)
{
    const qint64 ali = student(u"1"_s, u"Ali"_s, u"9-A"_s);
    const qint64 banu = student(u"2"_s, u"Banu"_s, u"9-A"_s);
    const qint64 can = student(u"3"_s, u"Can"_s, u"9-A"_s);
    const qint64 deniz = student(u"4"_s, u"Deniz"_s, u"9-A"_s);
    const qint64 aliRow = daily(ali, u"Ali"_s, u"9-A"_s, u"1"_s);
    const qint64 canRow = daily(can, u"Can"_s, u"9-A"_s, u"3"_s);
    const qint64 denizRow = daily(deniz, u"Deniz"_s, u"9-A"_s, u"5"_s);
    bool ran = false;
    drivers["dev_gun_giris"] = [&](QDialog* d) {
        auto* f = dynamic_cast<attendance::forms::Form_dev_gun_giris*>(d);
        ASSERT_TRUE(f);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
        QTableView* grid = f->grid();
        auto* model = grid->model();
        ASSERT_EQ(model->rowCount(), 4);
        for (int c = 4; c <= 8; ++c) EXPECT_FALSE(model->index(0, c).data(Qt::DisplayRole).isValid());
        auto ticks = [&](int r) {
            QString t;
            for (int c = 4; c <= 8; ++c) t += model->index(r, c).data(Qt::CheckStateRole).toInt() == Qt::Checked ? u'x' : u'.';
            return t;
        };
        EXPECT_EQ(ticks(0), u"x...."_s);
        // Ali: Space on "Geç" clears "Devamsız"; Banu: Space from her name ticks the first kind,
        // and again clears it; Can: a click clears his "İzinli", another ticks "Yarım Gün".
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, 5));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(ticks(0), u".x..."_s);
        grid->setCurrentIndex(model->index(1, 2));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(ticks(1), u"x...."_s);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(ticks(1), u"....."_s);
        for (int k = 0; k < 3; ++k) QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Space);  // now on "Geç"
        EXPECT_EQ(ticks(1), u".x..."_s);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(2, 6)).center());
        EXPECT_EQ(ticks(2), u"....."_s);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(2, 7)).center());
        EXPECT_EQ(ticks(2), u"...x."_s);
        // A double click turns a box over twice, not three times.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(3, 8)).center());
        EXPECT_EQ(ticks(3), u"....x"_s);
        f->findChild<QPushButton*>(u"kaydet"_s)->click();
        ran = true;
    };
    drivers["dev_gun"] = [&](QDialog* d) { d->findChild<QPushButton*>(u"tumGiris"_s)->click(); };
    Host host;
    core::menu::run(u"050101"_s, host);
    ASSERT_TRUE(ran);
    auto kind = [&](qint64 rec) {
        return stored(g().sql_devam7, rec, u"dv_1"_s).toString() + u'/' + stored(g().sql_devam7, rec, u"dv_2"_s).toString();
    };
    EXPECT_EQ(kind(aliRow), u"2/Geç"_s);
    EXPECT_EQ(kind(canRow), u"4/Yarım Gün"_s);
    EXPECT_EQ(kind(denizRow), u"5/Etüt"_s);
    EXPECT_EQ(count(g().sql_devam7, u"rec_ogr = :o AND dv_1 = '2'"_s, {{u"o"_s, banu}}), 1);
    EXPECT_EQ(count(g().sql_devam7), 4);
}

TEST_F(AttendanceForms, TheDeskListsTheDaysMessagesForTheSmsList)
{
    const qint64 a = student(u"1"_s, u"Ali"_s, u"9-A"_s);
    daily(a, u"Ali"_s, u"9-A"_s, u"2"_s);
    QString sms;
    drivers["dev_gun_sms"] = [&](QDialog*) { sms = text(platform::cursor(attendance::kSill), 0, u"sms"); };
    drivers["dev_gun"] = [&](QDialog* d) { d->findChild<QPushButton*>(u"tumSms"_s)->click(); };
    Host host;
    core::menu::run(u"050101"_s, host);
    EXPECT_EQ(sms, u"Ögrencimiz Ali bugün derse GEC kalmistir, bilgilerinize.  11/10/2023");
}

// The SMS list opens with every row ticked in black text on the grid's own background; an
// unticked row's text turns light grey.
TEST_F(AttendanceForms, TheSmsListColoursTheTextOfTheTickedRows)
{
    const qint64 a = student(u"1"_s, u"Ali"_s, u"9-A"_s);
    const qint64 b = student(u"2"_s, u"Banu"_s, u"9-A"_s);
    daily(a, u"Ali"_s, u"9-A"_s, u"2"_s);
    daily(b, u"Banu"_s, u"9-A"_s, u"1"_s);
    bool ran = false;
    drivers["dev_gun_sms"] = [&](QDialog* d) {
        ran = true;
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d, 2000));
        auto* grid = d->findChild<QTableView*>(u"liste"_s);
        auto* model = grid->model();
        ASSERT_EQ(model->rowCount(), 2);
        for (int r : {0, 1}) {
            EXPECT_FALSE(model->index(r, 0).data(Qt::DisplayRole).isValid());
            EXPECT_EQ(model->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            EXPECT_NE(model->index(r, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
            EXPECT_EQ(model->index(r, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        }
        grid->setCurrentIndex(model->index(1, 3));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(201, 211, 211));
        d->hide();
    };
    drivers["dev_gun"] = [&](QDialog* d) { d->findChild<QPushButton*>(u"tumSms"_s)->click(); };
    Host host;
    core::menu::run(u"050101"_s, host);
    EXPECT_TRUE(ran);
}

TEST_F(AttendanceForms, ATeacherOnASundaySeesTheSundayLessonsAndOpensTheirEntry)
{
    const QDate sunday(2023, 10, 15);
    attendance::setTodaySource([sunday] { return sunday; });
    g().a_ogretmen_n = 4;
    g().a_ogretmen_a = u"Ayşe Kaya"_s;
    auto row = [&](int day, int slot, qint64 cls, int lessonId) {
        insert(u"wwdersprog"_s, {{u"ogret_id"_s, 4}, {u"dersgun"_s, day}, {u"saat2"_s, slot}, {u"sinifadi"_s, u"9-A"_s},
                                 {u"sinif_id"_s, cls}, {u"dersadi"_s, u"FİZİK"_s}, {u"ders_id"_s, lessonId}});
    };
    row(7, 3, 7, 12);
    row(1, 4, 7, 12);  // Monday
    row(7, 5, 0, 12);  // no class key
    QString sinif;
    int hour = 0;
    drivers["dev_ders_giris"] = [&](QDialog*) {
        sinif = g().a_sinif_a.toString();
        hour = g().ak_saat2.toInt();
    };
    attendance::forms::Form_dev_ders_pelu f;
    ASSERT_EQ(f.lines(), 12);
    EXPECT_TRUE(f.hourButton(3)->isEnabled());
    EXPECT_EQ(f.hourButton(3)->text(), u"9-A  FİZİK");
    EXPECT_FALSE(f.hourButton(4)->isEnabled());
    EXPECT_TRUE(f.hourButton(5)->isEnabled());
    f.hourButton(3)->click();
    EXPECT_EQ(sinif, u"9-A");
    EXPECT_EQ(hour, 3);
    opened.clear();
    f.hourButton(5)->click();
    EXPECT_TRUE(opened.isEmpty()) << "a lesson without its class key opens nothing";
}

// "Bu Hafta" of the per-lesson reports is the week holding today: on a Sunday the week that
// ends that day; on a weekday its own Monday to Sunday.
TEST_F(AttendanceForms, LessonReportThisWeekOnASundayIsTheWeekEndingThatDay)
{
    for (const auto& [today, from, to] : {std::tuple{QDate(2023, 10, 15), u"09/10/2023"_s, u"15/10/2023"_s},
                                         std::tuple{QDate(2023, 10, 11), u"09/10/2023"_s, u"15/10/2023"_s},
                                         std::tuple{QDate(2023, 10, 16), u"16/10/2023"_s, u"22/10/2023"_s}}) {
        attendance::setTodaySource([today = today] { return today; });
        attendance::forms::Form_dev_ders_rapor f;
        f.findChild<QPushButton*>(u"buHafta"_s)->click();
        EXPECT_EQ(f.findChild<QLineEdit*>(u"baslama"_s)->text(), from) << today.toString().toStdString();
        EXPECT_EQ(f.findChild<QLineEdit*>(u"bitis"_s)->text(), to) << today.toString().toStdString();
    }
}

// A kind chosen in the hour's drop-down marks the row; "Kaydet" writes it and closes.
TEST_F(AttendanceForms, TheLessonEntryWritesTheKindChosenInTheHoursColumn)
{
    auto& G = g();
    G.maxsaat = 10;
    const qint64 a = student(u"1"_s, u"Ali Kaya"_s, u"9-A"_s);
    ASSERT_GE(attendance::readStudents(true), 1);
    G.a_sinif_a = u"9-A"_s;
    G.a_sinif_n = 7;
    G.a_ogretmen_n = 3;
    G.a_ogretmen_a = u"Ayşe"_s;
    G.a_ders_a = u"FİZİK"_s;
    G.ak_saat2 = 4;
    attendance::forms::Form_dev_ders_giris f;
    auto* model = f.grid()->model();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 13);
    EXPECT_TRUE(model->flags(model->index(0, 6)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 5)) & Qt::ItemIsEditable);
    // The chosen hour's heading alone on the highlight colour.
    EXPECT_EQ(model->headerData(6, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), f.palette().color(QPalette::Highlight));
    EXPECT_FALSE(model->headerData(5, Qt::Horizontal, Qt::BackgroundRole).isValid());
    model->setData(model->index(0, 6), u"Geç"_s, Qt::EditRole);
    EXPECT_EQ(number(f.rows(), 0, u"kaydet"), 1);
    f.save();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(count(u"wwdevam"_s, u"ogr_id = :o AND dev4 = :k AND hoca4 = 3 AND ders4 = :l"_s,
                    {{u"o"_s, a}, {u"k"_s, u"Geç"_s}, {u"l"_s, u"FİZİK"_s}}),
              1);
}

// Clicking through the hour's cells, opening a drop-down and leaving it chooses nothing: only
// the kind the user picks is stored, and a stored kind stays as it was.
TEST_F(AttendanceForms, TheLessonEntryStoresOnlyWhatWasPicked)
{
    auto& G = g();
    G.maxsaat = 10;
    const qint64 a = student(u"1"_s, u"Ali Kaya"_s, u"9-A"_s);
    const qint64 b = student(u"2"_s, u"Banu Er"_s, u"9-A"_s);
    student(u"3"_s, u"Can Su"_s, u"9-A"_s);
    ASSERT_GE(attendance::readStudents(true), 1);
    G.a_sinif_a = u"9-A"_s;
    G.a_sinif_n = 7;
    G.a_ogretmen_n = 3;
    G.a_ogretmen_a = u"Ayşe"_s;
    G.a_ders_a = u"FİZİK"_s;
    G.ak_saat2 = 4;
    attendance::forms::Form_dev_ders_giris f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
    QTableView* grid = f.grid();
    auto* model = grid->model();
    ASSERT_EQ(model->rowCount(), 3);
    auto click = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, 6)).center());
        QApplication::processEvents();
    };
    auto editor = [&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); };
    auto open = [&](int row) {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, 6)).center());
        QApplication::processEvents();
    };
    // A click makes a cell current without opening anything; opened, the drop-down stands on
    // no entry, and moving on leaves the cell empty.
    click(0);
    EXPECT_FALSE(editor());
    open(0);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->currentIndex(), -1);
    click(1);
    EXPECT_EQ(model->index(0, 6).data().toString(), QString());
    // Banu: "Geç" picked with the keyboard.
    open(1);
    ASSERT_TRUE(editor());
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(editor()->currentText(), u"Geç"_s);
    click(2);
    EXPECT_EQ(model->index(1, 6).data().toString(), u"Geç"_s);
    f.findChild<QPushButton*>(u"kaydet"_s)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(count(u"wwdevam"_s, u"dev4 <> ''"_s, {}), 1);
    EXPECT_EQ(count(u"wwdevam"_s, u"ogr_id = :o AND dev4 = :k"_s, {{u"o"_s, b}, {u"k"_s, u"Geç"_s}}), 1);
    EXPECT_EQ(count(u"wwdevam"_s, u"ogr_id = :o AND dev4 <> ''"_s, {{u"o"_s, a}}), 0);

    // Opened again: Banu's stored "Geç" is shown in the drop-down and stays when nothing is picked.
    attendance::forms::Form_dev_ders_giris again;
    again.show();
    again.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again, 2000));
    grid = again.grid();
    model = grid->model();
    click(1);
    open(1);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->currentText(), u"Geç"_s);
    click(0);
    again.findChild<QPushButton*>(u"kaydet"_s)->click();
    EXPECT_EQ(count(u"wwdevam"_s, u"ogr_id = :o AND dev4 = :k"_s, {{u"o"_s, b}, {u"k"_s, u"Geç"_s}}), 1);
    EXPECT_EQ(count(u"wwdevam"_s, u"dev4 <> ''"_s, {}), 1);
}

}  // namespace
