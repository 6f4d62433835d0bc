// Whole runs of the program on the embedded database: a supervisor sets up a branch, logs in,
// uses the menu, adds a user and refuses one of the user's flags, switches the season; then
// the user logs in and is refused where the flag says so.

#include "core/forms/00_aaa.h"
#include "core/forms/00_kullan3.h"
#include "core/forms/program.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs `steps` inside the dialog once its own event loop runs.
bool drive(QDialog* d, std::function<void()> steps)
{
    // With d as the timer's context the steps are dropped if the dialog is destroyed first. The
    // true below tells the form hook to run the form, so a hook can return drive() directly.
    QTimer::singleShot(0, d, std::move(steps));
    return true;
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        core::setWorkdir(dir_.path());
        core::installSettings() = core::InstallSettings{};
        testenv::layShippedFiles(dir_.path());
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        // The registry is one for the whole process, so a cursor left open here would still be
        // found by the next test.
        platform::CursorRegistry::instance().closeAll();
        core::resetGlobals();
        core::installSettings() = core::InstallSettings{};
    }

    QTemporaryDir dir_;
    QStringList messages, opened;
};

// Two runs share one working folder: the second logs in as the user that the first has stored, so
// it also shows that the branch, the password and the refused flag were saved.
TEST_F(ProgramRun, SupervisorUsesTheMenuManagesAUserAndSwitchesSeasonThenTheUserIsRefused)
{
    // Filled inside the dialogs, as the forms are gone when runProgram returns.
    QString filterInList, filterAfter, titleAfterSwitch, labelAfterSwitch;
    bool cursorGone = false;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        // Tells the first login from the one the menu asks for: kullanrenk must be 0 until the
        // first has gone through. The later branch for the same name depends on this one standing
        // first.
        if (name == u"kullanicisor" && g().kullanrenk == 0) {
            return drive(d, [d] {
                testenv::clickButton(d, "onayla");  // no branch yet: the new-branch dialog
                testenv::typeInto(d, "kullaniciAdi", u8("ADMIN"));
                testenv::typeInto(d, "sifre", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"kullanicinew") {
            return drive(d, [d] {
                testenv::typeInto(d, "kurumKod1", u8("ABCD0001"));
                testenv::typeInto(d, "kurumKod2", u8("K12345"));
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"subekur") {
            return drive(d, [d] {
                testenv::typeInto(d, "subeAdi", u8("Çınar Şubesi"));
                testenv::typeInto(d, "adSoyad", u8("Ayşe Yılmaz"));
                testenv::typeInto(d, "kullanici", u8("ADMIN"));
                testenv::typeInto(d, "sifre", u8("GIZLI1"));
                testenv::typeInto(d, "sifreTekrar", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"00_ogrenci_ana") {
            // Read while the entry is opening, when the filter for candidates is in force. The
            // cursor made next is left open for the main form to close, which cursorGone checks.
            filterInList = g().ak_kosul_a_s;
            platform::cursor(u8("cur_ogrenci")).setColumns({platform::ColumnDef::integer(u8("rec_no"))});
            return false;
        }
        if (name == u"kullanicisor") {  // re-login from the menu
            return drive(d, [d] {
                testenv::typeInto(d, "kullaniciAdi", u8("ADMIN"));
                testenv::typeInto(d, "sifre", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
            });
        }
        // The order matters: the user must be added before flags can be set, and the list must
        // stand on the new user when yetki2 is clicked, or the second run would not meet the
        // refusal.
        if (name == u"00_kullan1") return drive(d, [d] { testenv::clickButton(d, "yeni"); testenv::clickButton(d, "yetki2"); testenv::clickButton(d, "kapat"); });
        if (name == u"00_kullan2") {
            return drive(d, [d] {
                testenv::typeInto(d, "adsoyad", u8("Mehmet Öztürk"));
                testenv::typeInto(d, "kullaniciadi", u8("MEHMET"));
                testenv::typeInto(d, "sifre", u8("ABC123"));
                testenv::typeInto(d, "sifretekrar", u8("ABC123"));
                testenv::clickButton(d, "kaydet");
            });
        }
        if (name == u"00_kullan3") {
            return drive(d, [d] {
                // The hook gets a plain QDialog; the form's name is what makes this cast valid.
                static_cast<Form_00_kullan3*>(d)->setFlag(2, false);
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"sezondegis") {
            return drive(d, [d] {
                auto* list = d->findChild<QComboBox*>(u8("sezon"));
                // The list writes the season without blanks, "2023-2024", while the header button
                // shows "2023 - 2024". findText gives -1 for a text that is not there.
                list->setCurrentIndex(list->findText(u8("2023-2024")));
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"00_aaa") {
            auto* f = static_cast<Form_00_aaa*>(d);
            return drive(d, [&, f, d] {
                // clickListRow takes the list and then the row, counted from 1. It returns after
                // the opened form is done with, so the lines after it see the state the main form
                // has restored.
                f->clickHeading(1);
                f->clickListRow(2, 2);  // Aday Öğrenciler, then back here
                filterAfter = g().ak_kosul_a_s;
                cursorGone = !platform::CursorRegistry::instance().exists(u8("cur_ogrenci"));
                f->clickHeading(16);
                f->clickListRow(2, 1);  // Kullanıcı ve Parola işlemleri
                f->clickListRow(2, 6);  // Aktif Sezon Değiştir
                titleAfterSwitch = f->windowTitle();
                labelAfterSwitch = d->findChild<QPushButton*>(u8("sezon"))->text();
                testenv::clickButton(d, "cikis");
            });
        }
        return false;
    });

    // The run below needs the stored user, so a failed first run ends the test.
    ASSERT_EQ(core::runProgram(nullptr), 0);
    EXPECT_EQ(opened, (QStringList{u8("kullanicisor"), u8("kullanicinew"), u8("subekur"), u8("00_aaa"),
                                   u8("00_ogrenci_ana"), u8("kullanicisor"), u8("00_kullan1"), u8("00_kullan2"),
                                   u8("00_kullan3"), u8("sezondegis")}));
    // kes_sil_ad tells candidates (6) from registered students (0); the filter goes to 6 for the
    // entry and back to 0 on return.
    EXPECT_TRUE(filterInList.contains(u8("kes_sil_ad = 6")));
    EXPECT_EQ(filterAfter, u8("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon"));
    EXPECT_TRUE(cursorGone);
    EXPECT_EQ(labelAfterSwitch, u8("2023 - 2024"));
    // The season's key is its second year: 2023-2024 gives 2024.
    EXPECT_EQ(titleAfterSwitch, core::seasonTitle(u8("Çınar Şubesi"), 2024) + u8("     KAYITLI ÖĞRENCİLER"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // The user logs in; the refused flag 2 blocks the student lists, not the class list.
    opened.clear();
    messages.clear();
    QString user;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (name == u"kullanicisor") {
            return drive(d, [d] {
                testenv::typeInto(d, "kullaniciAdi", u8("MEHMET"));
                testenv::typeInto(d, "sifre", u8("ABC123"));
                testenv::clickButton(d, "onayla");
            });
        }
        if (name == u"00_aaa") {
            auto* f = static_cast<Form_00_aaa*>(d);
            return drive(d, [&, f, d] {
                user = d->findChild<QWidget*>(u8("kullanici"))->property("text").toString();
                // An entry code is three pairs of digits: heading, row of the second list, row of
                // the third. 010100 is heading 1, row 1; 010600 is heading 1, row 6, both without
                // a third list.
                f->runEntry(u8("010100"));
                f->runEntry(u8("010600"));
                testenv::clickButton(d, "cikis");
            });
        }
        return false;
    });
    ASSERT_EQ(core::runProgram(nullptr), 0);
    // No student form stands here: the refusal comes before the hook hears of one.
    EXPECT_EQ(opened, (QStringList{u8("kullanicisor"), u8("00_aaa"), u8("00_sinif")}));
    EXPECT_EQ(user, u8("Kullanıcı : Mehmet Öztürk"));
    EXPECT_EQ(messages, QStringList{u8("Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz")});
}

}  // namespace

namespace {

TEST_F(ProgramRun, ATeacherLoginOpensTheTeachersScreenAndTheProgramEndsWhenItCloses)
{
    int logins = 0;
    platform::ui::setFormHook([&](const QString& name, QDialog*) {
        opened << name;
        if (name == u"kullanicisor") {
            // The login form is not run; the hook sets the result it would leave, "+" for a
            // teacher. A second login would get "/" and end the run, so a program that came back
            // to the login would fail on the list of opened forms instead of looping.
            g().hata = ++logins == 1 ? QStringLiteral("+") : QStringLiteral("/");
            return false;
        }
        return false;
    });
    EXPECT_EQ(core::runProgram(nullptr), 0);
    EXPECT_EQ(opened, (QStringList{u8("kullanicisor"), u8("dev_ders_pelu")}));
    EXPECT_TRUE(g().windowTitle.contains(u8("  Öğretmen Girişi  "))) << g().windowTitle.toStdString();
}

}  // namespace
