/*
 * Drives the user list, the user editor and the permission editor against a test database,
 * checking both what they show and what ends up in wwdemirbas. The dialogs learn whom they are
 * about from the shared g() slots degisken1 to degisken5, so a test either fills these before
 * building a form or reads them after a click in the list has filled them. Nested dialogs and
 * message boxes pass through two hooks set by the fixture, which record each call; a test can
 * register a driver to operate a dialog the list opens.
 */
#include "core/forms/00_kullan1.h"
#include "core/forms/00_kullan2.h"
#include "core/forms/00_kullan3.h"

#include "core/globals.h"
#include "core/passwords.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using core::g;

namespace {

// Followed by a parenthesis, u8 is a call of this helper and not the literal prefix; it decodes
// the bytes as UTF-8 so that Turkish letters compare correctly.
QString u8(const char* s) { return QString::fromUtf8(s); }

class UsersForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because addRow() already needs the connection.
        testenv::DbTest::SetUp();
        g().ak_kurum = u8("Çınar Şubesi");
        supervisor = addRow(10, u8("Yönetici Bey"), u8("ADMIN"), u8("GIZLI1"));
        user = addRow(20, u8("Ayşe Kaya"), u8("AYSE"), u8("456"));
        // The name is recorded before the lookup, so a test without a driver still sees which form
        // was asked for. Using find() avoids creating an empty std::function, which would throw
        // when called.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            if (auto it = drive.find(name); it != drive.end()) return it->second(d);
            return false;
        });
        // Stored as "title|text"; a message without a title therefore starts with the bar.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.title + u'|' + m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // Both hooks capture this, so they must be gone before the fixture object is destroyed.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        testenv::DbTest::TearDown();
    }
    // Returns the key of the new row, or 0 when the insert yields none. The password is stored
    // hashed, and uu1, the permission flags, is not set here.
    qint64 addRow(int kind, const QString& name, const QString& userName, const QString& pass)
    {
        return conn()
            .insertRow(u8("wwdemirbas"), {{u8("kes_sil_ad"), kind},
                                          {u8("uu8"), name},
                                          {u8("uu6"), userName},
                                          {u8("uu7"), core::hashPassword(pass)},
                                          {u8("darum_a"), 1},
                                          {u8("sezon"), 2020}})
            .value_or(0);
    }
    // The column name is spliced into the text because an identifier cannot be bound; the key is
    // bound. A query without a result comes back as an empty string, the same as an empty column.
    QString column(qint64 key, const char* col)
    {
        return conn()
            .scalar(u8("SELECT %1 FROM wwdemirbas WHERE rec_no = :r").arg(QLatin1String(col)), {{u8("r"), key}})
            .value_or(QVariant())
            .toString();
    }

    qint64 supervisor = 0, user = 0;
    QStringList opened, messages;
    std::map<QString, std::function<bool(QDialog*)>> drive;
};

TEST_F(UsersForms, ListShowsNamesAndRolesNeverUserNamesOrPasswords)
{
    Form_00_kullan1 f;
    auto* grid = f.findChild<QTableView*>(u8("grid"));
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u8("Sira"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u8("Adı Soyadı"));
    EXPECT_EQ(m->index(0, 1).data().toString().trimmed(), u8("Yönetici Bey"));
    EXPECT_EQ(m->index(0, 2).data().toString().trimmed(), u8("SUPERVISOR"));
    EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    // Sweeps all 2 x 5 = 10 cells, so a user name leaking into an unexpected column is caught too.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            const QString cell = m->index(r, c).data().toString();
            EXPECT_FALSE(cell.contains(u8("ADMIN")) || cell.contains(u8("AYSE")) || cell.contains(u8("#2")));
        }
    EXPECT_EQ(f.findChild<QPushButton*>(u8("sifre1"))->text(), u8("Kullanıcı - Şifre"));
    EXPECT_EQ(f.findChild<QPushButton*>(u8("yetki2"))->text(), u8("Yetkilendirme"));

    // "Yetkilendirme" on the supervisor's row does nothing; on a user's row it opens the editor.
    f.findChild<QPushButton*>(u8("yetki1"))->click();
    EXPECT_TRUE(opened.isEmpty());
    f.findChild<QPushButton*>(u8("yetki2"))->click();
    // Comparing the whole list also proves that the earlier click on yetki1 added nothing.
    EXPECT_EQ(opened, QStringList{u8("00_kullan3")});
    EXPECT_EQ(g().degisken4.toLongLong(), user);
    // For the permission editor this slot carries the row's kind, the 20 given to addRow().
    EXPECT_EQ(g().degisken5.toInt(), 20);
    EXPECT_EQ(g().degisken1.toString().trimmed(), u8("Ayşe Kaya"));

    // "Kullanıcı - Şifre" on the supervisor's row edits the supervisor.
    f.findChild<QPushButton*>(u8("sifre1"))->click();
    EXPECT_EQ(opened.last(), u8("00_kullan2"));
    EXPECT_EQ(g().degisken4.toLongLong(), supervisor);
    // For the user editor the same slot is not the kind: the supervisor was inserted with 10, yet
    // 1 is expected. The tests below pass 0 for an ordinary user.
    EXPECT_EQ(g().degisken5.toInt(), 1);
}

TEST_F(UsersForms, NewUserShowsAtTheEndAtOnceAndItsFlagsCanBeSetRightAway)
{
    drive[u8("00_kullan2")] = [&](QDialog* d) {
        // The zero timer only queues the work, which runs once the dialog's event loop is turning,
        // after this driver has returned true. Hence d is captured by value, and as context object
        // it cancels the call if the dialog dies first.
        QTimer::singleShot(0, d, [this, d] {
            EXPECT_EQ(d->findChild<QGroupBox*>(u8("sonrasi"))->title(), u8("Yeni Kayıt"));
            EXPECT_EQ(d->findChild<QGroupBox*>(u8("oncesi")), nullptr);
            testenv::typeInto(d, "adsoyad", u8("Mehmet Öztürk"));
            testenv::typeInto(d, "kullaniciadi", u8("MEHMET"));
            testenv::typeInto(d, "sifre", u8("ABC123"));
            testenv::typeInto(d, "sifretekrar", u8("ABC123"));
            d->findChild<QPushButton*>(u8("kaydet"))->click();
        });
        return true;
    };
    // Lives outside the driver because the key is needed for the database checks after the dialog
    // has closed.
    qint64 flagsOf = 0;
    drive[u8("00_kullan3")] = [&](QDialog* d) {
        flagsOf = g().degisken4.toLongLong();
        auto* f3 = qobject_cast<Form_00_kullan3*>(d);
        EXPECT_FALSE(f3->readFailed());
        QTimer::singleShot(0, d, [f3] {
            // setFlag() counts from 1: flag 2 is the second character of uu1, the '2' in the "12"
            // expected below. Rows of the grid's model count from 0.
            f3->setFlag(2, false);
            f3->findChild<QPushButton*>(u8("onayla"))->click();
        });
        return true;
    };
    Form_00_kullan1 f;
    f.findChild<QPushButton*>(u8("yeni"))->click();
    auto* grid = f.findChild<QTableView*>(u8("grid"));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(2, 0).data().toString().trimmed(), u8("3"));
    EXPECT_EQ(grid->model()->index(2, 1).data().toString().trimmed(), u8("Mehmet Öztürk"));
    // Row buttons are named with the row number counted from 1, so the third row must have brought
    // its own yetki3 without the list being reopened.
    ASSERT_TRUE(f.findChild<QPushButton*>(u8("yetki3")));
    f.findChild<QPushButton*>(u8("yetki3"))->click();
    ASSERT_GT(flagsOf, 0);
    EXPECT_EQ(column(flagsOf, "uu6"), u8("MEHMET"));
    EXPECT_TRUE(core::checkPassword(u8("ABC123"), column(flagsOf, "uu7")));
    // One character per permission, '1' allowed and '2' refused: 2 + 48 = 50, the number of rows
    // in the permission grid.
    EXPECT_EQ(column(flagsOf, "uu1"), u8("12") + QString(48, u'1'));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UsersForms, EditorRefusesWithTheLastFailingCheckAndKeepsTheTypedValues)
{
    // Fills the slots by hand, as the list would before opening the editor; degisken4 is the key
    // of the row to be updated.
    g().degisken1 = u8("Ayşe Kaya");
    g().degisken2 = u8("AYSE");
    g().degisken3 = column(user, "uu7");
    g().degisken4 = user;
    g().degisken5 = 0;
    Form_00_kullan2 f;
    // Found by position, as the last line edit in the box, so a field added after it would break
    // this lookup.
    auto* oldPass = f.findChild<QGroupBox*>(u8("oncesi"))->findChildren<QLineEdit*>().last();
    EXPECT_EQ(oldPass->echoMode(), QLineEdit::Password);
    EXPECT_NE(oldPass->text(), g().degisken3.toString());  // the stored form is never put on screen
    EXPECT_EQ(f.findChild<QLineEdit*>(u8("sifre"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.findChild<QLineEdit*>(u8("adsoyad"))->text(), u8("Ayşe Kaya"));

    testenv::typeInto(&f, "adsoyad", u8("Ayşe"));
    testenv::typeInto(&f, "sifre", u8("YENI1"));
    // Differs from the new password by the final 1. The exact list comparison below allows a
    // single message.
    testenv::typeInto(&f, "sifretekrar", u8("YENI"));
    f.findChild<QPushButton*>(u8("kaydet"))->click();
    EXPECT_EQ(messages, QStringList{u8("Kaydetme hatası|Şifre tekrarı, şifre ile eşit değil")});
    // The form is never executed, so its result only becomes Accepted if the save itself accepts
    // the dialog.
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.findChild<QLineEdit*>(u8("adsoyad"))->text(), u8("Ayşe"));
    EXPECT_EQ(column(user, "uu8"), u8("Ayşe Kaya"));

    // Left empty, the password stays; the new name is written.
    testenv::typeInto(&f, "adsoyad", u8("Ayşe Kaya Demir"));
    f.findChild<QLineEdit*>(u8("sifre"))->clear();
    f.findChild<QLineEdit*>(u8("sifretekrar"))->clear();
    f.findChild<QPushButton*>(u8("kaydet"))->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column(user, "uu8"), u8("Ayşe Kaya Demir"));
    EXPECT_TRUE(core::checkPassword(u8("456"), column(user, "uu7")));
}

TEST_F(UsersForms, PermissionEditorShowsRefusedRowsInRedAndStoresNothingAfterAFailedRead)
{
    // "1 2" plus 47 blanks fills all 50 positions: row 0 allowed, row 1 blank, row 2 refused. An
    // update count of 1 confirms that the key matched.
    ASSERT_EQ(conn().exec(u8("UPDATE wwdemirbas SET uu1 = :f WHERE rec_no = :r"),
                          {{u8("f"), u8("1 2") + QString(47, u' ')}, {u8("r"), user}}),
              1);
    g().degisken1 = u8("Ayşe Kaya");
    g().degisken2 = u8("AYSE");
    g().degisken4 = user;
    {
        Form_00_kullan3 f;
        EXPECT_EQ(f.windowTitle(), u8(" Yetkilendirme İşlemleri Ayşe Kaya"));
        QAbstractItemModel* m = f.findChild<QTableView*>(u8("grid"))->model();
        ASSERT_EQ(m->rowCount(), 50);
        EXPECT_EQ(m->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);    // blank: allowed
        EXPECT_EQ(m->index(2, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);  // "2": refused
        EXPECT_EQ(m->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 130, 130));
        EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(m->index(19, 1).data().toString().trimmed(), u8("Gider İşlemleri"));
        // "Yetki" is a tick box: no 0/1 text; Space from another cell of the row and a click
        // on the box turn it over.
        EXPECT_FALSE(m->index(1, 2).data(Qt::DisplayRole).isValid());
        // The key press and the click need a window that is really laid out, since visualRect()
        // depends on it.
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto* grid = f.findChild<QTableView*>(u8("grid"));
        grid->setFocus();
        // Column 1 is deliberately not the tick column. Row 3 is blank and so allowed, which means
        // Space must turn it to refused.
        grid->setCurrentIndex(m->index(3, 1));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(m->index(3, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(2, 2)).center());
        EXPECT_EQ(m->index(2, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(m->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        f.findChild<QPushButton*>(u8("kapat"))->click();  // closing stores nothing
    }
    // Rows 2 and 3 were both turned over in the form, yet the stored string is still the one
    // written at the start.
    EXPECT_EQ(column(user, "uu1"), u8("1 2") + QString(47, u' '));

    // The form takes its table name from here, so its read fails; column() names wwdemirbas itself
    // and is not affected.
    g().sql_demir = u8("wwdemirbas_yok");
    Form_00_kullan3 broken;
    EXPECT_TRUE(broken.readFailed());
    // With the button disabled, flags that were never read cannot be saved over the stored ones.
    EXPECT_FALSE(broken.findChild<QPushButton*>(u8("onayla"))->isEnabled());
    EXPECT_EQ(messages, QStringList{u8("|SQL bağlantı Hatası")});
    g().sql_demir = u8("wwdemirbas");
    EXPECT_EQ(column(user, "uu1"), u8("1 2") + QString(47, u' '));
}

}  // namespace

namespace {

// Saves without touching a field. An input limit shorter than the stored name would cut it on
// loading, and the save would then write the cut text back.
TEST_F(UsersForms, AStoredFullNameLongerThanTheFieldIsSavedWhole)
{
    const QString name = u8("Ayşe Kaya Demirci Yılmazoğulları");  // 32 characters
    conn().exec(u8("UPDATE wwdemirbas SET uu8 = :n WHERE rec_no = :r"), {{u8("n"), name}, {u8("r"), user}});
    g().degisken1 = name;
    g().degisken2 = u8("AYSE");
    g().degisken3 = column(user, "uu7");
    g().degisken4 = user;
    g().degisken5 = 0;
    Form_00_kullan2 f;
    EXPECT_EQ(f.findChild<QLineEdit*>(u8("adsoyad"))->text(), name);
    f.findChild<QPushButton*>(u8("kaydet"))->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(column(user, "uu8"), name);
}

}  // namespace
