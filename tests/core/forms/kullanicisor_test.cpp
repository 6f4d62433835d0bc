// The first run on an empty working folder: add a branch, set up its database, log in as
// its supervisor and reach the main form.

#include "core/forms/program.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/passwords.h"
#include "platform/db/connection.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using core::g;

namespace {

// Decodes as UTF-8, so that letters such as ş and İ in the expected texts equal what the forms
// show; read as Latin-1, each would turn into two characters.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Holds what a run leaves behind: messages_ is filled by the hook from SetUp, opened_ by the form
// hook that each test installs itself.
class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        core::setWorkdir(dir_.path());
        core::installSettings() = core::InstallSettings{};
        testenv::layShippedFiles(dir_.path());
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages_ << m.text;
            return platform::ui::Answer::Ok;
        });
    }
    // The hooks are kept outside the fixture while their lambdas refer to it, so they are emptied
    // here, before the fixture goes away.
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        core::resetGlobals();
        core::installSettings() = core::InstallSettings{};
    }

    QTemporaryDir dir_;
    QStringList messages_;
    QStringList opened_;
};

// One call of runProgram carries the whole chain. The form hook hears of a form before it runs and
// queues the user's steps on that dialog; answering true lets the form run, false passes over it.
// Wrong entries come first, then the right ones.
TEST_F(FirstRunTest, AddBranchProvisionLogInReachMainForm)
{
    bool stillOpenAfterWrongPassword = false;
    bool loginShownUnderNewBranch = false;
    QStringList listAfterAdding;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened_ << name;
        if (name == u"kullanicisor") {
            // d is a parameter of the hook and gone when the timer fires, so it is captured by
            // value; the test's locals live until runProgram returns and can be taken by
            // reference.
            QTimer::singleShot(0, d, [&, d] {
                // No branch yet: "Onayla" opens the new-branch dialog.
                testenv::clickButton(d, "onayla");
                // The click above returns only when the new-branch dialog and the set-up have
                // closed, so the list can be read straight away and must already hold the new
                // code.
                auto* list = d->findChild<QComboBox*>(QStringLiteral("kurumAdi"));
                for (int i = 0; i < list->count(); ++i) listAfterAdding << list->itemText(i);
                testenv::typeInto(d, "kullaniciAdi", u8("ADMIN"));
                testenv::typeInto(d, "sifre", u8("YANLIS"));
                testenv::clickButton(d, "onayla");
                // A dialog's result() is 0 before it finishes and also after a reject, so only
                // together with isVisible() does it show that the login is still waiting.
                stillOpenAfterWrongPassword = d->isVisible() && d->result() == 0;
                testenv::typeInto(d, "sifre", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
            });
        } else if (name == u"kullanicinew") {
            loginShownUnderNewBranch = d->parentWidget() && d->parentWidget()->isVisible();
            QTimer::singleShot(0, d, [d] {
                // Typed in small letters; the list and the saved slot are expected to hold
                // ABCD0001.
                testenv::typeInto(d, "kurumKod1", u8("abcd0001"));
                testenv::typeInto(d, "kurumKod2", u8("1234"));
                testenv::clickButton(d, "onayla");  // control number too short: stays open
                testenv::typeInto(d, "kurumKod2", u8("K12345"));
                testenv::clickButton(d, "onayla");
            });
        } else if (name == u"subekur") {
            QTimer::singleShot(0, d, [d] {
                testenv::typeInto(d, "subeAdi", u8("Çınar Şubesi"));
                testenv::typeInto(d, "adSoyad", u8("Ayşe Yılmaz"));
                testenv::typeInto(d, "kullanici", u8("yeni1"));  // the login would take it for a new branch
                testenv::typeInto(d, "sifre", u8("GIZLI1"));
                testenv::typeInto(d, "sifreTekrar", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
                // Each confirmation breaks one rule at most: first the name alone is wrong, then
                // the repeat alone, then nothing. That ties each message to one click.
                testenv::typeInto(d, "kullanici", u8("ADMIN"));
                testenv::typeInto(d, "sifreTekrar", u8("GIZLI2"));
                testenv::clickButton(d, "onayla");  // repeat differs: stays open
                testenv::typeInto(d, "sifreTekrar", u8("GIZLI1"));
                testenv::clickButton(d, "onayla");
            });
        } else if (name == u"00_aaa") {
            return false;  // reached; not run
        }
        return true;
    });

    EXPECT_EQ(core::runProgram(nullptr), 0);

    // Each name stands once: a refused confirmation keeps its dialog open and does not open it
    // anew.
    EXPECT_EQ(opened_, (QStringList{u8("kullanicisor"), u8("kullanicinew"), u8("subekur"), u8("00_aaa")}));
    EXPECT_TRUE(loginShownUnderNewBranch);  // stays open beneath: hiding would end its run
    EXPECT_EQ(g().hata, u8("*"));
    EXPECT_EQ(listAfterAdding, QStringList{u8("ABCD0001")});
    EXPECT_TRUE(stillOpenAfterWrongPassword);
    // In order: the control number 1234, the name yeni1, the repeat GIZLI2 and the password
    // YANLIS, which comes last since the login is tried only after the set-up.
    EXPECT_EQ(messages_, (QStringList{u8("Hatalı Kontrol No"), u8("Supervisor kullanıcı adı \"YENİ\" ile başlayamaz !"),
                                      u8("Şifre ile şifre tekrarı aynı değil !"),
                                      u8("Kullanıcı Adı veya parola bulunamadı")}));
    EXPECT_EQ(g().mf_adsoy.toString(), u8("Ayşe Yılmaz"));
    EXPECT_EQ(g().ak_kurum, u8("Çınar Şubesi"));

    // The branch slot, with the institution name as its display name after the login.
    core::BranchStore store;
    ASSERT_TRUE(store.load());
    const auto slots = store.inUse();
    // Stops the test before slots[0] is read from an empty list.
    ASSERT_EQ(slots.size(), 1);
    EXPECT_EQ(slots[0].record, 5);
    EXPECT_EQ(slots[0].code, u8("ABCD0001"));
    EXPECT_EQ(slots[0].control, u8("K12345"));
    EXPECT_EQ(slots[0].name, u8("Çınar Şubesi"));
    EXPECT_EQ(store.lastSlot(), 1);

    // The embedded database, named by the rule, with the supervisor's password hashed.
    const QString file = core::embeddedDatabaseFile(u8("zuvabcd_9801"));
    // Must come before the open, as SQLite by default creates a missing file and would hide that
    // the set-up made none.
    ASSERT_TRUE(QFileInfo::exists(file));
    auto c = platform::Connection::openSqlite(file);
    ASSERT_TRUE(c);
    auto stored = c->scalar(u8("SELECT uu7 FROM wwdemirbas WHERE kes_sil_ad = 10 AND darum_a = 1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(core::checkPassword(u8("GIZLI1"), stored->toString()));
}

// Cancels from the inside out: the set-up is closed first, then the new-branch dialog, then the
// login, each waiting for the one opened above it.
TEST_F(FirstRunTest, ClosingTheSetUpWritesNoBranchAndClosingTheLoginEndsTheRun)
{
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened_ << name;
        if (name == u"kullanicisor") {
            QTimer::singleShot(0, d, [d] {
                // The name "yeni" asks for a new branch, so that dialog opens without a login.
                testenv::typeInto(d, "kullaniciAdi", u8("yeni"));
                testenv::clickButton(d, "onayla");
                testenv::pressKey(d, Qt::Key_Escape);
            });
        } else if (name == u"kullanicinew") {
            QTimer::singleShot(0, d, [d] {
                testenv::typeInto(d, "kurumKod1", u8("ABCD0001"));
                testenv::typeInto(d, "kurumKod2", u8("12345"));
                testenv::clickButton(d, "onayla");
                // The new-branch dialog may or may not still be up once the set-up is cancelled;
                // the test accepts both and closes it only if needed, so that control gets back to
                // the login.
                if (d->isVisible()) testenv::clickButton(d, "kapat");
            });
        } else if (name == u"subekur") {
            QTimer::singleShot(0, d, [d] { testenv::clickButton(d, "kapat"); });
        }
        return true;
    });

    EXPECT_EQ(core::runProgram(nullptr), 0);
    EXPECT_EQ(opened_, (QStringList{u8("kullanicisor"), u8("kullanicinew"), u8("subekur")}));
    EXPECT_EQ(g().hata, u8("/"));
    core::BranchStore store;
    ASSERT_TRUE(store.load());
    // Nothing may be left half done: neither a slot without a database nor a database without a
    // slot.
    EXPECT_TRUE(store.inUse().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(core::embeddedDatabaseFile(u8("zuvabcd_9801"))));
}

// The user acts on the login only after the new-branch dialog has closed, each step in its own
// turn of the event loop, as a person at the keyboard does.
TEST_F(FirstRunTest, AfterTheSetUpOrItsCancelTheLoginComesBackWithTheBranchList)
{
    struct Case {
        bool cancel;
        QStringList opened;
        QStringList listAfter;
        const char* hata;
    };
    // The second row stops at the new-branch dialog, so no set-up opens, the list stays empty and
    // the run ends with "/".
    const Case cases[] = {
        {false, {u8("kullanicisor"), u8("kullanicinew"), u8("subekur"), u8("00_aaa")}, {u8("ABCD0001")}, "*"},
        {true, {u8("kullanicisor"), u8("kullanicinew")}, {}, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel ? "Esc on Yeni Şube" : "set-up");
        // Each case starts in a folder of its own, or the second would find the branch that the
        // first one added.
        QTemporaryDir dir;
        core::resetGlobals();
        core::setWorkdir(dir.path());
        testenv::layShippedFiles(dir.path());
        opened_.clear();
        messages_.clear();
        // The set-up never opens in the cancelled case; these start values then pass the checks on
        // its position, with both centres at (0,0) and a distance of 0.
        bool loginBack = false, setUpFits = true;
        QPoint setUpCentre, openerCentre;
        QStringList listAfter;
        platform::ui::setFormHook([&](const QString& name, QDialog* d) {
            opened_ << name;
            if (name == u"kullanicisor") {
                QTimer::singleShot(0, d, [&, d] {
                    testenv::typeInto(d, "kullaniciAdi", u8("yeni"));
                    testenv::pressKey(d->findChild<QLineEdit*>(u8("kullaniciAdi")), Qt::Key_Return);
                    // This timer starts only when the key press has returned, which puts the steps
                    // below in a later turn of the login's loop.
                    QTimer::singleShot(0, d, [&, d] {
                        loginBack = d->isVisible();
                        auto* list = d->findChild<QComboBox*>(u8("kurumAdi"));
                        for (int i = 0; i < list->count(); ++i) listAfter << list->itemText(i);
                        if (c.cancel) {
                            testenv::pressKey(d, Qt::Key_Escape);
                            return;
                        }
                        testenv::typeInto(d, "kullaniciAdi", u8("ADMIN"));
                        testenv::typeInto(d, "sifre", u8("GIZLI1"));
                        testenv::pressKey(d->findChild<QLineEdit*>(u8("sifre")), Qt::Key_Return);
                    });
                });
            } else if (name == u"kullanicinew") {
                QTimer::singleShot(0, d, [&, d] {
                    if (c.cancel) {
                        testenv::pressKey(d, Qt::Key_Escape);
                        return;
                    }
                    testenv::typeInto(d, "kurumKod1", u8("ABCD0001"));
                    testenv::typeInto(d, "kurumKod2", u8("K12345"));
                    testenv::pressKey(d->findChild<QLineEdit*>(u8("kurumKod2")), Qt::Key_Return);
                });
            } else if (name == u"subekur") {
                QTimer::singleShot(0, d, [&, d] {
                    setUpCentre = d->frameGeometry().center();
                    openerCentre = d->parentWidget()->frameGeometry().center();
                    setUpFits = d->screen()->availableGeometry().contains(d->frameGeometry());
                    // The branch name is not typed here, so the set-up has to go through with what
                    // the field already holds.
                    testenv::typeInto(d, "adSoyad", u8("Ayşe Yılmaz"));
                    testenv::typeInto(d, "kullanici", u8("ADMIN"));
                    testenv::typeInto(d, "sifre", u8("GIZLI1"));
                    testenv::typeInto(d, "sifreTekrar", u8("GIZLI1"));
                    testenv::clickButton(d, "onayla");
                });
            } else if (name == u"00_aaa") {
                return false;  // reached; not run
            }
            return true;
        });

        EXPECT_EQ(core::runProgram(nullptr), 0);
        EXPECT_EQ(opened_, c.opened);
        EXPECT_TRUE(loginBack);
        EXPECT_EQ(listAfter, c.listAfter);
        EXPECT_EQ(g().hata, u8(c.hata));
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
        // Adds the distances across and down: 5 and 3 pass with 8, 5 and 4 fail with 9.
        EXPECT_LE((setUpCentre - openerCentre).manhattanLength(), 8);  // "Yeni Şube Kurulumu" over its opener
        EXPECT_TRUE(setUpFits);
        // dir is removed at the end of the iteration, so the database is closed first; a cancelled
        // run may have no connection.
        if (g().baglanti) g().baglanti->close();
    }
}

}  // namespace
