// The control panel offscreen: the vendor's login opens it from the menu, adds a customer
// and a sale; another institution opens nothing. The provisioning screen on an embedded
// installation.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/menu.h"
#include "customers/provisioning.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Queues the steps for a dialog that is about to run. They cannot be called directly, because a
// dialog holds its caller until it closes, so the zero timer starts them from the dialog's own
// event loop. With `d` as context they are dropped if the dialog is destroyed first. The last step
// must close the dialog, or the test would wait forever. The true result goes back through the
// form hook.
bool drive(QDialog* d, std::function<void()> steps)
{
    QTimer::singleShot(0, d, std::move(steps));
    return true;
}

// Opens forms through the same platform functions the tests use, so a form started from the menu
// also reaches the form hook.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

class CustomerForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An institution counts as the vendor when its number equals this one. The first test
        // later sets ak_kurum_a to 2 to become another institution.
        core::installSettings().vendorInstitution = 1;
        g().mf_adsoy = u8("Operatör");
        // Messages are answered with Ok at once, since nobody could close a message box here.
        // Their texts are kept so that a test can check that none appeared.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // The hooks hold references to the fixture and to locals of the test body, so they must
        // not outlive the test.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    QStringList messages, opened;
};

TEST_F(CustomerForms, VendorAddsACustomerAndASaleOthersOpenNothing)
{
    QString lowerProduct;
    int lowerRows = -1;
    // The forms nest: a click that opens another form returns only when that form has closed. The
    // hook is therefore entered again while the steps of the outer form are still under way, and
    // `opened` records the forms in the order of opening.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (name == u"00_xana")
            return drive(d, [d] {
                testenv::clickButton(d, "durum3");
                testenv::clickButton(d, "kapat");
            });
        if (name == u"00_xmusteri")
            return drive(d, [d, &lowerRows, &lowerProduct] {
                testenv::clickButton(d, "yeniKayit");
                testenv::clickButton(d, "islem1");
                // By now both inner forms have saved and closed, so the lower list should already
                // show the sale without being reloaded by the test.
                auto* lower = d->findChild<QTableView*>(u8("hareketler"));
                lowerRows = lower->model()->rowCount();
                const QModelIndex cur = lower->currentIndex();
                // The values are copied out before the dialog closes. Column 6 of the lower list
                // holds the product name.
                if (cur.isValid()) lowerProduct = lower->model()->index(cur.row(), 6).data().toString();
                testenv::clickButton(d, "kapat");
            });
        if (name == u"00_xmusteri_sor1")
            return drive(d, [d] {
                EXPECT_EQ(d->windowTitle(), u8(" YENİ KAYIT    ADAY"));
                testenv::typeInto(d, "okuladi", u8("Çınar Kurs"));
                testenv::clickButton(d, "kaydet");
            });
        if (name == u"00_xacik")
            return drive(d, [d] {
                testenv::clickButton(d, "urun4");
                d->findChild<QSpinBox*>(u8("borc"))->setValue(500);
                testenv::clickButton(d, "kaydet1");
            });
        return false;
    });
    Host host;
    core::menu::run(u8("100000"), host);
    EXPECT_EQ(opened, (QStringList{u8("00_xana"), u8("00_xmusteri"), u8("00_xmusteri_sor1"), u8("00_xacik")}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u8("; ")).toStdString();
    EXPECT_EQ(lowerRows, 1);
    EXPECT_EQ(lowerProduct, u8("OPTİK OKUYUCU"));
    EXPECT_EQ(conn().scalar(u8("SELECT borc FROM wwdershane_6 WHERE urunadi = 'OPTİK OKUYUCU'"))->toInt(), 500);
    // Status 3 was never typed in. It comes from the `durum3` button through which the list was
    // opened.
    EXPECT_EQ(conn().scalar(u8("SELECT renk FROM wwdershane4 WHERE okuladi = 'Çınar Kurs'"))->toInt(), 3);

    // Another institution: neither the menu nor the panel itself opens.
    opened.clear();
    g().ak_kurum_a = 2;
    core::menu::run(u8("100000"), host);
    EXPECT_TRUE(opened.isEmpty());
    // Without the hook nothing drives or closes a dialog, so this call returns only because the
    // panel refuses by itself.
    platform::ui::setFormHook({});
    EXPECT_EQ(platform::ui::doForm(u8("00_xana"), nullptr), int(QDialog::Rejected));
}

TEST_F(CustomerForms, ProvisioningScreenOnAnEmbeddedInstallation)
{
    // These four globals are what the hand-over from the customer list fills in, and the screen
    // takes its customer from them.
    g().ak_musterino = 4;
    g().ak_musteriad = u8("ALFA KURS");
    g().ak_data = u8("WXYZ");
    g().AK_KONTROL = u8("12345");
    QString sqlMark, dbMark, dbCaption, branchCaption;
    // Both start with the opposite of the expected value, so the test also fails if the steps
    // never run.
    bool editsBefore = true, editsAfter = false;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        if (name != u"00_xdosya") return false;
        return drive(d, [&, d] {
            EXPECT_EQ(d->windowTitle(), u8("4 - ALFA KURS"));
            editsBefore = d->findChild<QPushButton*>(u8("sor_uu6"))->isEnabled();
            // The first check must find the connection but no database yet. The clicks have to
            // follow in this order, because creating the database and then the branch is what
            // unlocks the edit buttons.
            testenv::clickButton(d, "kontrol1");
            sqlMark = d->findChild<QLineEdit*>(u8("sqlbaglanti"))->text();
            dbMark = d->findChild<QLineEdit*>(u8("database"))->text();
            testenv::clickButton(d, "databaseButon");
            dbCaption = d->findChild<QPushButton*>(u8("databaseButon"))->text();
            testenv::clickButton(d, "subeButon");
            branchCaption = d->findChild<QPushButton*>(u8("subeButon"))->text();
            editsAfter = d->findChild<QPushButton*>(u8("sor_uu6"))->isEnabled();
            testenv::clickButton(d, "kapat");
        });
    });
    platform::ui::doForm(u8("00_xdosya"), nullptr);
    EXPECT_FALSE(editsBefore);
    EXPECT_TRUE(editsAfter);
    EXPECT_EQ(sqlMark, u8("VAR"));
    EXPECT_EQ(dbMark, u8("YOK"));
    EXPECT_EQ(dbCaption, u8("GÜNCELLE"));
    EXPECT_EQ(branchCaption, u8("KONTROL"));
    // The captions alone would not prove it, so the database file is looked for on disk as well.
    EXPECT_TRUE(QFileInfo(core::embeddedDatabaseFile(u8("zuvwxyz_14641"))).isFile());
}

TEST_F(CustomerForms, EveryScreenOpensOnEmptyListsAndWithoutAConnection)
{
    g().baglanti.reset();
    g().ak_renk = 3;
    g().ak_islem = 2;
    QStringList shown;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        // The form is shown and its events are handled here, so filling and painting run with
        // empty lists and no connection. The hook then returns false instead of handing the dialog
        // on, as there are no steps that would close it.
        d->show();
        QApplication::processEvents();
        // Name and title are stored together, so one search in the list checks both.
        shown << name + u'|' + d->windowTitle();
        d->hide();
        return false;
    });
    for (const char* name : {"00_xana", "00_xmusteri", "00_xmusteri_sor1", "00_xacik", "00_xhareket", "00_xtablo",
                             "00_xdosya"})
        platform::ui::doForm(u8(name), nullptr);
    // A form that was not registered or refused to open would be missing from the count.
    EXPECT_EQ(shown.size(), 7);
    EXPECT_TRUE(shown.contains(u8("00_xmusteri|   MÜŞTERİ İŞLEMLERİ         ADAY    KAYITLI MÜŞTERİLER")))
        << shown.join(u8("\n")).toStdString();
    EXPECT_TRUE(shown.contains(u8("00_xtablo|ay")));
}

}  // namespace
