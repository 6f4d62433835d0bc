/*
 * Drives the definition screens for classes, groups, teachers, lessons, study halls, start times
 * and constants against a test database. A test sets the globals a screen reads, builds the form
 * and clicks its buttons by object name. Popups and message boxes pass through two hooks set by
 * the fixture: one runs the driver registered for the dialog's name, the other records the message
 * and answers it from a flag. Results are then checked in the widgets, in the named cursors and by
 * direct SQL, so a test can tell what is shown from what is stored.
 */
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "core/passwords.h"
#include "definitions/definitions.h"
#include "definitions/forms/00_dersler.h"
#include "definitions/forms/00_derssaat.h"
#include "definitions/forms/00_ogretmen.h"
#include "definitions/forms/00_ogretmen2.h"
#include "definitions/forms/00_sabit.h"
#include "definitions/forms/00_sinif.h"
#include "definitions/forms/hazir_kart.h"
#include "definitions/teacher_list.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using core::g;
using platform::ui::Answer;
using platform::ui::Message;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Searches all descendants by object name. A wrong name records a failure but still returns null,
// so a caller that uses the result directly must be sure the widget exists.
template <class W>
W* child(QWidget* f, const QString& name)
{
    W* w = f->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// QPushButton::click() does nothing on a disabled button but does work on one that isn't shown, so
// forms can be driven without ever being displayed.
void click(QWidget* f, const QString& name)
{
    if (auto* b = child<QPushButton>(f, name)) b->click();
}

// Clears first because typed text is added to what the field already holds. The lesson dialog
// below relies on that: it types "T" and later adds the rest of the name with plain typeText.
void retype(QLineEdit* e, const QString& text)
{
    e->clear();
    testenv::typeText(e, text);
}

// Fixture for the screen tests. Messages and opened dialog names pile up over a whole test, so a
// test that wants to see only new entries clears the list or remembers its size first.
class DefinitionForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The message is stored before it is answered, so a driver can read messages.back() right
        // after a click. Anything but a question gets Ok. A question gets Yes or No, or Ok or
        // Cancel, depending on its buttons and on answerYes.
        platform::ui::setInteractionHook([this](const Message& m) {
            messages.push_back(m);
            if (m.kind != platform::ui::MessageKind::Question) return Answer::Ok;
            return m.buttons == platform::ui::Buttons::YesNo ? (answerYes ? Answer::Yes : Answer::No)
                                                             : (answerYes ? Answer::Ok : Answer::Cancel);
        });
        // The driver runs while the click that opened the dialog is still in progress, and the
        // dialog pointer is meant for use inside the driver only. A dialog without a driver just
        // has its name recorded.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            auto it = drivers.find(name);
            if (it != drivers.end()) it->second(d);
            return false;
        });
    }
    void TearDown() override
    {
        // Both hooks captured this fixture, so they are removed before it goes away; a form opened
        // later would otherwise call into a destroyed object.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
    // The SQL must name its one parameter :r. A lookup without a result gives an invalid QVariant,
    // which reads as 0 or as an empty string.
    QVariant value(const QString& sql, qint64 rec)
    {
        return conn().scalar(sql, {{QStringLiteral("r"), rec}}).value_or(QVariant());
    }
    // Inserts a teacher through the same save routine the screens use. A sql_yer of 0 asks for a
    // new row, and the new key is then fetched. The call leaves alanlar and sql_yer changed, so a
    // test that needs them must set them afterwards.
    qint64 addTeacher(const QString& name)
    {
        g().alanlar = {{QStringLiteral("adisoyadi"), name}};
        g().sql_yer = 0;
        opf::sql_yaz(g().sql_ogretmen);
        return opf::lastInsertKey();
    }

    std::vector<Message> messages;
    QStringList opened;
    // Keyed by dialog name. Assigning to a name again replaces the earlier driver, which is how
    // one test handles first the add and then the change dialog. The lambdas capture test locals
    // by reference and so must not run after the test body ends.
    std::map<QString, std::function<void(QDialog*)>> drivers;
    bool answerYes = true;
};

}  // namespace

// The definition-list pattern, on the class list: add (with a refused save that keeps the
// dialog open), change, delete.
TEST_F(DefinitionForms, ClassListAddChangeDeleteAndRefusedSave)
{
    // The teacher has to exist before the class dialog opens, because the driver picks the entry
    // from the dialog's teacher box by its text.
    const qint64 teacher = addTeacher(u8("Ayşe Kaya"));
    g().snfgrp = QStringLiteral("SINIF");
    definitions::forms::Form_00_sinif list;
    EXPECT_EQ(list.windowTitle(), u8("SINIF TANIMLARI"));
    EXPECT_TRUE(child<QPushButton>(&list, "guncelle")->isVisibleTo(&list));

    // Set from inside the driver and checked after the click. Without it, a dialog that never
    // opened would skip all the expectations in the driver unnoticed.
    bool accepted = false;
    drivers["00_sinif2"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "baslik")->text(), u8("YENİ SINIF OLUŞTURMA"));
        auto* name = child<QLineEdit>(d, "sinifadi");
        testenv::typeText(name, u8(" Ç"));  // one letter besides blanks: refused
        click(d, "kaydet");
        EXPECT_EQ(messages.back().title, u8("Kaydetme hatası"));
        EXPECT_EQ(messages.back().text, u8("Eksik veri girişi (101)"));
        EXPECT_NE(d->result(), QDialog::Accepted);
        retype(name, u8("12-ÇOK UZUN SINIF ADI"));
        EXPECT_EQ(name->text().size(), definitions::limits::kClassName);  // no more than the column
        retype(name, u8("12-Ç"));
        child<QSpinBox>(d, "seviye")->setValue(12);
        auto* teacherBox = child<QComboBox>(d, "ogretmen");
        teacherBox->setCurrentIndex(teacherBox->findText(u8("Ayşe Kaya")));
        child<QCheckBox>(d, "gun2")->setChecked(true);
        child<QSpinBox>(d, "saat")->setValue(7);
        click(d, "kaydet");
        accepted = d->result() == QDialog::Accepted;
    };
    click(&list, "yeni");
    ASSERT_TRUE(accepted);
    // This reference is kept for the whole test. The list refills the same named result set after
    // each change, so later calls to rs.count() show the current rows without fetching the cursor
    // again.
    platform::ResultSet& rs = platform::cursor(definitions::kCurSinif);
    ASSERT_EQ(rs.count(), 1);
    const qint64 rec = rs.number(rs.current(), rs.columnIndex(u"rec_no")).wholePart();
    EXPECT_EQ(child<QLineEdit>(&list, "goster_sinifadi")->text(), u8("12-Ç"));
    EXPECT_TRUE(child<QCheckBox>(&list, "gun2")->isChecked());
    EXPECT_EQ(value("SELECT ogretmenid FROM wwsinif1 WHERE rec_no = :r", rec).toLongLong(), teacher);
    // The hour count is stored as text, right-aligned to three characters, so 7 becomes two blanks
    // and a 7. The days are a string of seven flags, in which ticking gun2 sets the second one.
    EXPECT_EQ(value("SELECT saat FROM wwsinif1 WHERE rec_no = :r", rec).toString(), QStringLiteral("  7"));
    EXPECT_EQ(value("SELECT dersgun FROM wwsinif1 WHERE rec_no = :r", rec).toString(), QStringLiteral("0100000"));

    // Change: the dialog opens on the row; clearing the teacher stores no teacher.
    drivers["00_sinif2"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "baslik")->text(), u8("SINIF BİLGİ DEĞİŞİKLİĞİ  [ 12-Ç ]"));
        EXPECT_EQ(child<QComboBox>(d, "ogretmen")->currentText(), u8("Ayşe Kaya"));
        EXPECT_EQ(child<QSpinBox>(d, "seviye")->value(), 12);
        click(d, "ogretmen_x");
        child<QSpinBox>(d, "seviye")->setValue(11);
        click(d, "kaydet");
    };
    click(&list, "degistir");
    // The list hands the chosen row to the dialog through sql_yer, so after the change it still
    // holds that row's rec_no.
    EXPECT_EQ(g().sql_yer.toLongLong(), rec);
    EXPECT_EQ(child<QLineEdit>(&list, "goster_seviye")->text(), QStringLiteral("11"));
    // Clearing the teacher must empty both columns, the id and the copied name; either one left
    // behind would still tie the class to the teacher.
    EXPECT_EQ(value("SELECT ogretmenid FROM wwsinif1 WHERE rec_no = :r", rec).toInt(), 0);
    EXPECT_EQ(value("SELECT ogretmen FROM wwsinif1 WHERE rec_no = :r", rec).toString().trimmed(), QString());
    EXPECT_EQ(rs.count(), 1);

    // Delete: "No" keeps it, "Yes" negates darum_a and the list is empty.
    answerYes = false;
    click(&list, "sil");
    EXPECT_EQ(messages.back().title, u8("Sınıf Kaydı Silme İşlemi"));
    EXPECT_EQ(messages.back().text, u8("12-Ç Sınıf kaydını tamamen silmek istiyor musunuz?"));
    EXPECT_EQ(rs.count(), 1);
    answerYes = true;
    click(&list, "sil");
    // Deleting keeps the row in the table and turns darum_a from 1 to -1. The list leaves such
    // rows out, which is why its count drops to 0 while the SQL lookup still finds the row.
    EXPECT_EQ(value("SELECT darum_a FROM wwsinif1 WHERE rec_no = :r", rec).toInt(), -1);
    EXPECT_EQ(rs.count(), 0);
    EXPECT_TRUE(child<QLineEdit>(&list, "goster_sinifadi")->text().isEmpty());
    opened.clear();
    click(&list, "degistir");  // no row: nothing opens
    click(&list, "dersprogrami");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DefinitionForms, GroupModeWritesTheGroupTableAndHidesThePush)
{
    // Must be set before the form is built: the same form class serves classes and groups, and its
    // title and visible buttons already follow this value when the constructor returns.
    g().snfgrp = QStringLiteral("grup");
    definitions::forms::Form_00_sinif list;
    EXPECT_EQ(list.windowTitle(), u8("GRUP TANIMLARI"));
    EXPECT_FALSE(child<QPushButton>(&list, "guncelle")->isVisibleTo(&list));
    EXPECT_FALSE(child<QPushButton>(&list, "dersprogrami")->isVisibleTo(&list));
    drivers["00_sinif2"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "baslik")->text(), u8("YENİ GRUP OLUŞTURMA"));
        testenv::typeText(child<QLineEdit>(d, "sinifadi"), u8("Etüt-1"));
        click(d, "kaydet");
    };
    click(&list, "yeni");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwgrup"))->toInt(), 1);
    // Checks the other table as well, since a save that ignored the mode would land in wwsinif1.
    // Deleting must follow the mode too, although its question still says "Sınıf" for a group.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwsinif1"))->toInt(), 0);
    click(&list, "sil");
    EXPECT_EQ(messages.back().text, u8("Etüt-1 Sınıf kaydını tamamen silmek istiyor musunuz?"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT darum_a FROM wwgrup"))->toInt(), -1);
}

TEST_F(DefinitionForms, LevelPushAsksFirst)
{
    // The class is at level 8 and its student at level 0, joined only by the class name "8-A". A
    // cancelled push must leave the student at 0, and a confirmed one must copy the 8.
    g().alanlar = {{QStringLiteral("sinifadi"), QStringLiteral("8-A")}, {QStringLiteral("seviye"), 8}};
    g().sql_yer = 0;
    opf::sql_yaz(g().sql_sinif);
    const auto student = conn().insertRow(QStringLiteral("wwogrenciler"),
                                          {{QStringLiteral("sinif"), QStringLiteral("8-A")},
                                           {QStringLiteral("seviye"), 0},
                                           {QStringLiteral("darum_a"), 1},
                                           {QStringLiteral("sezon"), 2023}});
    ASSERT_TRUE(student);
    g().snfgrp = QStringLiteral("SINIF");
    definitions::forms::Form_00_sinif list;
    answerYes = false;
    click(&list, "guncelle");
    EXPECT_EQ(messages.back().title, u8("Öğrenci Ders Güncelleme"));
    EXPECT_EQ(messages.back().buttons, platform::ui::Buttons::OkCancel);
    EXPECT_EQ(value("SELECT seviye FROM wwogrenciler WHERE rec_no = :r", *student).toInt(), 0);
    answerYes = true;
    click(&list, "guncelle");
    EXPECT_EQ(value("SELECT seviye FROM wwogrenciler WHERE rec_no = :r", *student).toInt(), 8);
    // The two entries are the two questions, one for each click, so any message after the
    // successful push would make the count 3.
    EXPECT_EQ(messages.size(), 2u);  // success says nothing
}

TEST_F(DefinitionForms, TeacherDialogLevelsPasswordAndLimits)
{
    definitions::forms::Form_00_ogretmen list;
    EXPECT_EQ(list.windowTitle(), u8("ÖĞRETMEN TANIMLARI"));
    drivers["00_ogretmen2"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "baslik")->text(), u8("YENİ ÖĞRETMEN KAYDI"));
        testenv::typeText(child<QLineEdit>(d, "adisoyadi"), u8("Şükrü Öztürk"));
        auto* mobile = child<QLineEdit>(d, "ogrtel1");
        // Twenty characters are typed, blanks included, and the field keeps the first 15.
        testenv::typeText(mobile, QStringLiteral("0532 123 45 67 89 01"));
        EXPECT_EQ(mobile->text().size(), 15);
        auto* pw = child<QLineEdit>(d, "darum_s");
        EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
        EXPECT_EQ(platform::ui::typingLimit(pw), 8);
        testenv::typeText(pw, QStringLiteral("GIZLI42"));
        EXPECT_EQ(child<QSpinBox>(d, "ucret1")->maximum(), 9999);
        // The box index counts from 0 and the stored position from 1, so index 33 is saved as 34.
        // That leaves 0 free to mean that no lesson is chosen, as the change further down shows.
        child<QComboBox>(d, "brans2")->setCurrentIndex(33);  // position 34
        click(d, "kaydet");
    };
    click(&list, "yeni");
    platform::ResultSet& rs = platform::cursor(definitions::kCurOgretmen);
    ASSERT_EQ(rs.count(), 1);
    const qint64 rec = rs.number(rs.current(), rs.columnIndex(u"rec_no")).wholePart();
    // No box of the mask was touched, so a new teacher starts with all 13 flags set.
    EXPECT_EQ(value("SELECT girsinif FROM wwogretmen WHERE rec_no = :r", rec).toString(), QStringLiteral("1111111111111"));
    EXPECT_EQ(value("SELECT nbrans2 FROM wwogretmen WHERE rec_no = :r", rec).toInt(), 34);
    EXPECT_EQ(value("SELECT brans2 FROM wwogretmen WHERE rec_no = :r", rec).toString(), u8("FİZİK"));
    // The column holds a hash, so the typed password is verified with checkPassword instead of
    // being compared as text. The hash is kept to prove below that a save with the password field
    // left empty doesn't replace it.
    const QString hash = value("SELECT darum_s FROM wwogretmen WHERE rec_no = :r", rec).toString();
    EXPECT_TRUE(core::checkPassword(QStringLiteral("GIZLI42"), hash));
    EXPECT_EQ(child<QLineEdit>(&list, "goster_adisoyadi")->text(), u8("Şükrü Öztürk"));

    // Change: the password is not shown; untouched it stays; "Tümü İşaretsiz" clears the mask.
    drivers["00_ogretmen2"] = [&](QDialog* d) {
        EXPECT_TRUE(child<QLineEdit>(d, "darum_s")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(d, "kullanici")->text(), QString::number(rec));
        EXPECT_EQ(child<QComboBox>(d, "brans2")->currentText(), u8("FİZİK"));
        click(d, "tumu_isaretsiz");
        click(d, "brans2_x");
        click(d, "kaydet");
    };
    click(&list, "degistir");
    EXPECT_EQ(value("SELECT girsinif FROM wwogretmen WHERE rec_no = :r", rec).toString(), QStringLiteral("0000000000000"));
    EXPECT_EQ(value("SELECT nbrans2 FROM wwogretmen WHERE rec_no = :r", rec).toInt(), 0);
    EXPECT_EQ(value("SELECT darum_s FROM wwogretmen WHERE rec_no = :r", rec).toString(), hash);

    click(&list, "sil");
    EXPECT_EQ(messages.back().title, u8("Öğretmen Kaydı Silme İşlemi"));
    EXPECT_EQ(messages.back().text, u8("Şükrü Öztürk Öğretmen kaydını tamamen silmek istiyor musunuz?"));
    EXPECT_EQ(value("SELECT darum_a FROM wwogretmen WHERE rec_no = :r", rec).toInt(), -1);
}

TEST_F(DefinitionForms, StudyHallsAndLessonsUseTheSamePattern)
{
    // Set before the form is built, because the study hall rows carry this number: the new row is
    // expected to have 1 in kessilad.
    g().kart_no = 1;
    definitions::forms::Form_hazir_kart halls;
    drivers["hazir_kartyeni"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "baslik")->text(), u8("YENİ KAYIT"));
        // The two leading blanks are dropped on saving, so the table, the list field and the
        // delete question all show the bare name.
        testenv::typeText(child<QLineEdit>(d, "sqlc1"), u8("  Büyük Salon"));
        click(d, "kaydet");  // capacity 0 is accepted
        EXPECT_EQ(d->result(), QDialog::Accepted);
    };
    click(&halls, "yeni");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sqlc1 FROM wwhazirkart"))->toString(), u8("Büyük Salon"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT kessilad FROM wwhazirkart"))->toInt(), 1);
    EXPECT_EQ(child<QLineEdit>(&halls, "goster_sqlc1")->text(), u8("Büyük Salon"));
    click(&halls, u8("sil"));
    EXPECT_EQ(messages.back().title, u8("Kayıt Silme İşlemi"));
    EXPECT_EQ(messages.back().text, u8("Büyük Salon kaydını tamamen silmek istiyor musunuz?"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT darum_a FROM wwhazirkart"))->toInt(), -1);

    definitions::forms::Form_00_dersler lessons;
    EXPECT_EQ(lessons.windowTitle(), u8("DERS TANIMLARI"));
    EXPECT_EQ(lessons.findChild<QPushButton*>(QStringLiteral("sil")), nullptr);  // lessons are never deleted
    drivers["00_dersler2"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u8("Ders tanımları"));
        // One letter is refused with the same message as in the class dialog. The dialog stays
        // usable, and the second typeText adds to the "T" still in the field, giving the full name
        // that is checked below.
        testenv::typeText(child<QLineEdit>(d, "dersadi"), u8("T"));
        click(d, "kaydet");
        EXPECT_EQ(lastText(), u8("Eksik veri girişi (101)"));
        testenv::typeText(child<QLineEdit>(d, "dersadi"), u8("ÜRK DİLİ"));
        click(d, "kaydet");
    };
    click(&lessons, "yeni");
    EXPECT_EQ(child<QLineEdit>(&lessons, "goster_dersadi")->text(), u8("TÜRK DİLİ"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT derskisaad FROM wwders"))->toString().trimmed(), QString());
}

TEST_F(DefinitionForms, StartTimesEditorSavesAndRefreshesTheGlobals)
{
    definitions::forms::Form_00_derssaat f;
    // field() takes the slot first and then the day type, both from 0. An unused slot shows as
    // empty text, not as the five blanks that are stored for it.
    for (int d = 0; d < 3; ++d)
        for (int b = 0; b < 20; ++b) EXPECT_TRUE(f.field(b, d)->text().isEmpty());
    testenv::typeText(f.field(0, 0), QStringLiteral("08:30"));
    testenv::typeText(f.field(13, 1), QStringLiteral("9:00"));
    click(&f, "kaydet");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(g()._derssaat[0][0], QStringLiteral("08:30"));
    // The globals get the padded form: "9:00" is filled to five characters, while the screen
    // opened at the end shows it without the blank. Slot 14 is the highest one filled, so maxsaat
    // becomes 14 although only Saturday uses it.
    EXPECT_EQ(g()._derssaat[13][1], QStringLiteral("9:00 "));
    EXPECT_EQ(g().maxsaat, 14);
    const QString uu24 = conn().scalar(QStringLiteral("SELECT uu24 FROM wwdemirbas WHERE kes_sil_ad = 11"))->toString();
    EXPECT_EQ(uu24, QString(5, u' ') + QStringLiteral("9:00 ") + QString(10, u' '));
    definitions::forms::Form_00_derssaat again;  // shown as stored
    EXPECT_EQ(again.field(13, 1)->text(), QStringLiteral("9:00"));
}

TEST_F(DefinitionForms, ConstantsAccountBoxesOpenOnlyWithTheAccessCode)
{
    // The settings object outlives a single test, so the last line of this test puts the defaults
    // back. The code is set before the form is built.
    core::installSettings().constantsAccessCode = QStringLiteral("4242");
    const auto r10 = conn().insertRow(QStringLiteral("wwdemirbas"), {{QStringLiteral("kes_sil_ad"), 10},
                                                                     {QStringLiteral("darum_a"), 1},
                                                                     {QStringLiteral("uu1"), QStringLiteral("bayi1")},
                                                                     {QStringLiteral("uu2"), QStringLiteral("gizli")},
                                                                     {QStringLiteral("uu3"), QStringLiteral("KURSUM")},
                                                                     {QStringLiteral("uu4"), QStringLiteral("OK")},
                                                                     {QStringLiteral("uu5"), QStringLiteral("DERSANE")},
                                                                     {QStringLiteral("uu13"), 3}});
    ASSERT_TRUE(r10);
    g().msbaslik = QStringLiteral("DERSANE");
    definitions::forms::Form_00_sabit f;
    EXPECT_EQ(f.windowTitle(), u8("KURUM SABİTLERİ"));
    EXPECT_TRUE(child<QRadioButton>(&f, "baslik_secenek3")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&f, "baslik_secenek2")->isEnabled());
    auto* pw = child<QLineEdit>(&f, "sms_sifre");
    EXPECT_EQ(pw->text(), QStringLiteral("*****"));  // never the stored password

    auto* user = child<QLineEdit>(&f, "sms_kullanici");
    auto* change = child<QPushButton>(&f, "sms_kullanici_degistir");
    // Sends the focus events straight to the widget. The form is not shown here, so real focus
    // changes could not be relied on to reach the field.
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    };
    focus(user, QEvent::FocusIn);
    focus(user, QEvent::FocusOut);
    EXPECT_FALSE(change->isVisibleTo(&f));  // unchanged: nothing offered
    // The change button is offered when the field loses focus with a text other than the one it
    // had on entry. The order is therefore fixed: focus in, edit, focus out.
    focus(user, QEvent::FocusIn);
    retype(user, QStringLiteral("bayi2"));
    focus(user, QEvent::FocusOut);
    EXPECT_TRUE(change->isVisibleTo(&f));

    const std::size_t before = messages.size();
    // The button stays visible after a refused attempt, so the user can correct the code and press
    // it again. Only the successful change hides it.
    change->click();  // no code: nothing written, nothing said
    testenv::typeText(child<QLineEdit>(&f, "erisim_kodu"), QStringLiteral("4243"));
    change->click();  // wrong code
    EXPECT_EQ(messages.size(), before);
    EXPECT_EQ(value("SELECT uu1 FROM wwdemirbas WHERE rec_no = :r", *r10).toString(), QStringLiteral("bayi1"));
    EXPECT_TRUE(change->isVisibleTo(&f));
    retype(child<QLineEdit>(&f, "erisim_kodu"), QStringLiteral("4242"));
    change->click();
    EXPECT_EQ(lastText(), u8("Kullanıcı Değişikliği yapıldı"));
    EXPECT_EQ(value("SELECT uu1 FROM wwdemirbas WHERE rec_no = :r", *r10).toString(), QStringLiteral("bayi2"));
    EXPECT_FALSE(change->isVisibleTo(&f));

    // Without a register row the numbering save says so and writes nothing.
    click(&f, "numara_kaydet");
    EXPECT_EQ(lastText(), u8("Dosya işlem hatası"));
    // 0 is the result of a dialog that has not been accepted, so the failed numbering save must
    // have left the screen open for the address save that follows.
    EXPECT_EQ(f.result(), 0);
    // The address save closes the screen.
    retype(child<QLineEdit>(&f, "adres"), u8("Atatürk Cad. 5"));
    click(&f, "adres_kaydet");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(g().ak_kurumadres, u8("Atatürk Cad. 5"));
    core::installSettings() = core::InstallSettings{};
}

TEST_F(DefinitionForms, AnAccountChangeSaysWhenKurumIniHoldsNoAccessCode)
{
    // Starts from default settings, which hold no access code. A code typed on the screen then has
    // nothing to match, so the account stays as it was; unlike a wrong code, this case is reported
    // to the user.
    core::installSettings() = core::InstallSettings{};
    const auto r10 = conn().insertRow(QStringLiteral("wwdemirbas"), {{QStringLiteral("kes_sil_ad"), 10},
                                                                     {QStringLiteral("darum_a"), 1},
                                                                     {QStringLiteral("uu1"), QStringLiteral("bayi1")}});
    ASSERT_TRUE(r10);
    definitions::forms::Form_00_sabit f;
    auto* user = child<QLineEdit>(&f, "sms_kullanici");
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(user, &in);
    retype(user, QStringLiteral("bayi2"));
    QApplication::sendEvent(user, &out);
    testenv::typeText(child<QLineEdit>(&f, "erisim_kodu"), QStringLiteral("4242"));
    click(&f, "sms_kullanici_degistir");
    EXPECT_EQ(lastText(), u8("Erişim kodu tanımlı değil: kurum.ini dosyasında [access] constants yok"));
    EXPECT_EQ(value("SELECT uu1 FROM wwdemirbas WHERE rec_no = :r", *r10).toString(), QStringLiteral("bayi1"));
}

// The names of the widgets that Tab visits from `from`, `presses` times.
void showActive(QWidget& w)
{
    // Keyboard focus belongs to the active window. Until this window is active, setFocus() does
    // not make its widget the application's focus widget, and the key tests would have no target.
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
}

// Gives one name per press. The starting widget is not in the list, because a name is recorded
// after each press; a press that leaves nothing focused adds an empty string.
QStringList tabWalk(QDialog& d, QWidget* from, int presses)
{
    showActive(d);
    from->setFocus();
    QStringList seen;
    for (int i = 0; i < presses; ++i) {
        // The focus widget is asked for again on every round, since each Tab has moved it.
        testenv::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return seen;
}

TEST_F(DefinitionForms, TeacherPopupTabsDownTheFirstColumnThenTheSecondAndTypeAheadFoldsTurkishCase)
{
    g().sql_yer = 0;
    definitions::forms::Form_00_ogretmen2 d;
    // Eighteen presses match the eighteen expected names, so a widget added to or removed from the
    // tab order shifts the list and fails the test. A sql_yer of 0 opens the dialog for a new
    // teacher.
    const QStringList seen = tabWalk(d, child<QLineEdit>(&d, "adisoyadi"), 18);
    EXPECT_EQ(seen, (QStringList{u8("ogkimno"), u8("brans"), u8("brans_x"), u8("brans2"), u8("brans2_x"), u8("brans3"),
                                 u8("brans3_x"), u8("brans4"), u8("brans4_x"), u8("cins"), u8("ogrtel1"), u8("ogradr1"),
                                 u8("ogradr2"), u8("ogradr3"), u8("ogrmail"), u8("gelokul"), u8("darum_s"), u8("ucret1")}));

    // The lesson lists hold "Fransızca" before "FİZİK".
    auto* branch = child<QComboBox>(&d, "brans");
    branch->setFocus();
    // After "f" alone the entry "Fransızca" would fit as well, so all three letters have to count.
    // The lower-case "i" must also match the dotted capital "İ", which plain case folding does not
    // treat as the same letter.
    testenv::typeText(branch, u8("fiz"));
    EXPECT_EQ(branch->currentText(), u8("FİZİK"));
}

TEST_F(DefinitionForms, AHiddenChangeButtonHandsTheFocusToTheNextField)
{
    core::installSettings().constantsAccessCode = QStringLiteral("4242");
    ASSERT_TRUE(conn().insertRow(QStringLiteral("wwdemirbas"), {{QStringLiteral("kes_sil_ad"), 10},
                                                               {QStringLiteral("darum_a"), 1},
                                                               {QStringLiteral("uu1"), QStringLiteral("bayi1")}}));
    definitions::forms::Form_00_sabit f;
    // Here the form is really shown, because the test is about where real focus goes and about
    // isVisible(), which is false for any child of a hidden window.
    showActive(f);
    testenv::typeText(child<QLineEdit>(&f, "erisim_kodu"), QStringLiteral("4242"));
    auto* user = child<QLineEdit>(&f, "sms_kullanici");
    user->setFocus();
    retype(user, QStringLiteral("bayi2"));
    testenv::pressKey(user, Qt::Key_Tab);
    auto* change = child<QPushButton>(&f, "sms_kullanici_degistir");
    ASSERT_TRUE(change->isVisible());
    // The button is pressed from the keyboard while it has the focus, and the successful change
    // then hides it. The focus must end up on the password field, so that keyboard users can go on
    // from there.
    change->setFocus();
    testenv::pressKey(change, Qt::Key_Space);
    EXPECT_EQ(lastText(), u8("Kullanıcı Değişikliği yapıldı"));
    EXPECT_FALSE(change->isVisible());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u8("sms_sifre"));
    core::installSettings() = core::InstallSettings{};
}

// A class and a teacher added through the screens, then the teacher list as a PDF.
TEST_F(DefinitionForms, AddClassAndTeacherThenPrintTheTeacherList)
{
    g().ak_kurum = u8("ÇINAR KURS MERKEZİ");
    drivers["00_ogretmen2"] = [&](QDialog* d) {
        testenv::typeText(child<QLineEdit>(d, "adisoyadi"), u8("Gülşen İnce"));
        testenv::typeText(child<QLineEdit>(d, "ogrtel1"), QStringLiteral("5321234567"));
        testenv::typeText(child<QLineEdit>(d, "darum_s"), QStringLiteral("PARO1A"));
        child<QComboBox>(d, "brans")->setCurrentIndex(31);  // MATEMATİK
        click(d, "kaydet");
    };
    {
        // The block closes the teacher list before the class screen opens. The order of the two
        // blocks matters, as the class dialog finds the teacher by name among those already saved.
        definitions::forms::Form_00_ogretmen teachers;
        click(&teachers, "yeni");
        ASSERT_EQ(platform::cursor(definitions::kCurOgretmen).count(), 1);
    }
    drivers["00_sinif2"] = [&](QDialog* d) {
        testenv::typeText(child<QLineEdit>(d, "sinifadi"), QStringLiteral("LGS-1"));
        auto* t = child<QComboBox>(d, "ogretmen");
        t->setCurrentIndex(t->findText(u8("Gülşen İnce")));
        click(d, "kaydet");
    };
    {
        g().snfgrp = QStringLiteral("SINIF");
        definitions::forms::Form_00_sinif classes;
        click(&classes, "yeni");
        ASSERT_EQ(platform::cursor(definitions::kCurSinif).count(), 1);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ogretmen FROM wwsinif1"))->toString(), u8("Gülşen İnce"));

    definitions::forms::Form_00_ogretmen teachers;
    // The list button previews the teacher list.
    int previewPages = 0;
    // Despite its name, previewPages is not a page count. It stays 0 if no preview opened, becomes
    // -1 if the page label is empty and 1 if the label has text.
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview* p) {
        previewPages = p->pageLabelText().isEmpty() ? -1 : 1;
        return false;
    });
    click(&teachers, "liste");
    // The hook holds a reference to the local previewPages, so it is removed before the test body
    // ends.
    platform::ui::setPreviewHook({});
    EXPECT_EQ(previewPages, 1);

    const QString pdf = QDir(workdir()).filePath(QStringLiteral("ogretmen.pdf"));
    QString error;
    ASSERT_TRUE(definitions::teacherListPdf(pdf, &error)) << error.toStdString();
    QProcess p;
    // Needs pdftotext on the search path. The final "-" sends the text to standard output, where
    // it is read below. If the program can't be started, waitForFinished() returns false and the
    // test stops here.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u8("ÖĞRETMEN LİSTESİ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("ÇINAR KURS MERKEZİ")));
    EXPECT_TRUE(text.contains(u8("Gülşen İnce")));
    EXPECT_TRUE(text.contains(u8("MATEMATİK")));
    EXPECT_TRUE(text.contains(QStringLiteral("5321234567")));
    EXPECT_TRUE(text.contains(u8("Toplam öğretmen sayısı: 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("#2")));  // no password hash on paper
}

// A stored text longer than its screen field takes (written by an import) is shown whole and
// survives saving the dialog.
TEST_F(DefinitionForms, StoredTextsLongerThanTheFieldSurviveAChange)
{
    const QString longName = u8("Abdurrahman Şerefettin Kılıç");  // 28 of 30
    const QString school = u8("Atatürk Anadolu Lisesi Ankara");   // 29 of 35
    const QString mail = QStringLiteral("abdurrahman.kilic@ornekokul.k12.tr");
    // The row is inserted directly, so neither the typing limits nor the save routine of the
    // dialog touches the texts. That is how values longer than a field accepts from the keyboard
    // get into the table.
    const auto teacher = conn().insertRow(QStringLiteral("wwogretmen"), {{QStringLiteral("adisoyadi"), longName},
                                                                         {QStringLiteral("gelokul"), school},
                                                                         {QStringLiteral("ogrmail"), mail},
                                                                         {QStringLiteral("darum_a"), 1},
                                                                         {QStringLiteral("sezon"), 2023}});
    ASSERT_TRUE(teacher);
    const QString lesson = u8("DİN KÜLTÜRÜ AHLAK");  // 17 of 20
    const auto lessonRec = conn().insertRow(QStringLiteral("wwders"), {{QStringLiteral("dersadi"), lesson}});
    ASSERT_TRUE(lessonRec);

    drivers["00_ogretmen2"] = [&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "adisoyadi")->text(), longName);
        // Saves without editing anything. The dialog writes its fields back, so a text cut on
        // loading would come back shortened in the three lookups below.
        click(d, "kaydet");
        EXPECT_EQ(d->result(), QDialog::Accepted);
    };
    definitions::forms::Form_00_ogretmen teachers;
    click(&teachers, "degistir");
    EXPECT_EQ(value("SELECT adisoyadi FROM wwogretmen WHERE rec_no = :r", *teacher).toString(), longName);
    EXPECT_EQ(value("SELECT gelokul FROM wwogretmen WHERE rec_no = :r", *teacher).toString(), school);
    EXPECT_EQ(value("SELECT ogrmail FROM wwogretmen WHERE rec_no = :r", *teacher).toString(), mail);

    drivers["00_dersler2"] = [&](QDialog* d) { click(d, "kaydet"); };
    definitions::forms::Form_00_dersler lessons;
    click(&lessons, "degistir");
    EXPECT_EQ(value("SELECT dersadi FROM wwders WHERE rec_no = :r", *lessonRec).toString(), lesson);
}

// A list whose table cannot be read says so instead of showing an empty list.
TEST_F(DefinitionForms, AnUnreadableListSaysSo)
{
    // The tables are dropped before the forms exist, because a list reads its table while it is
    // being built and the message must be there as soon as the constructor returns.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwders")), 1);
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwhazirkart")), 1);
    definitions::forms::Form_00_dersler lessons;
    EXPECT_EQ(lastText(), u8("wwders Dosyası açılamadı"));
    g().kart_no = 1;
    definitions::forms::Form_hazir_kart halls;
    EXPECT_EQ(lastText(), u8("wwhazirkart Dosyası açılamadı"));
}

// The class row's teacher name is its own copy: a renamed teacher does not change it, on
// screen or on a save.
TEST_F(DefinitionForms, AClassShowsAndKeepsItsCopyOfTheTeachersName)
{
    const qint64 teacher = addTeacher(u8("Ayşe Kaya"));
    const auto cls = conn().insertRow(QStringLiteral("wwsinif1"), {{QStringLiteral("sinifadi"), u8("10-A")},
                                                                   {QStringLiteral("ogretmen"), u8("Ayşe Kaya")},
                                                                   {QStringLiteral("ogretmenid"), teacher},
                                                                   {QStringLiteral("darum_a"), 1},
                                                                   {QStringLiteral("sezon"), 2023}});
    ASSERT_TRUE(cls);
    // Renames the teacher behind the class's back. From here on the class row holds the old name
    // next to an id whose teacher has a new one.
    conn().exec(QStringLiteral("UPDATE wwogretmen SET adisoyadi = :n WHERE rec_no = :r"),
                {{QStringLiteral("n"), u8("Ayşe Kaya Demir")}, {QStringLiteral("r"), teacher}});
    g().snfgrp = QStringLiteral("SINIF");
    definitions::forms::Form_00_sinif list;
    drivers["00_sinif2"] = [&](QDialog* d) {
        // The box must show the name stored in the class row although the teacher now has another.
        // Saving untouched must then keep the pair as it was, the old name and the same id; losing
        // the id would cut the class off from its teacher.
        EXPECT_EQ(child<QComboBox>(d, "ogretmen")->currentText(), u8("Ayşe Kaya"));
        click(d, "kaydet");
    };
    click(&list, "degistir");
    EXPECT_EQ(value("SELECT ogretmen FROM wwsinif1 WHERE rec_no = :r", *cls).toString().trimmed(), u8("Ayşe Kaya"));
    EXPECT_EQ(value("SELECT ogretmenid FROM wwsinif1 WHERE rec_no = :r", *cls).toLongLong(), teacher);
}
