/*
 * Drives the date dialog through its named buttons and checks what ends up in the globals ilktar,
 * sontar and sinifsay. Each test fills the two dates before building the form, because the
 * expected mode and starting text follow from them. Edits stay in the form's boxes until "onayla"
 * writes them back.
 */
#include "core/forms/tarihdegistir.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "support/typing.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class DateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetGlobals();
        // The hook answers each message with Ok and keeps its text; it captures this fixture, so
        // TearDown has to clear it.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        platform::ui::setInteractionHook({});
        core::resetGlobals();
    }
    static void click(QWidget* f, const char* name) { f->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    static QLineEdit* box(QWidget* f, const char* name) { return f->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QStringList messages;
};

TEST_F(DateDialog, FarEndDateAsksForTheStartOnlyAndComesBackUnchanged)
{
    const QDate today = QDate::currentDate();
    g().ilktar = QDate();
    // With no start and an end 6001 days ahead the form shows one date; the next test's 1000 days,
    // with a start set, gives a range.
    g().sontar = today.addDays(6001);
    Form_tarihdegistir f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u8("Tarih Değişikliği"));
    EXPECT_TRUE(f.singleDate());
    EXPECT_TRUE(box(&f, "ilktar")->isVisible());
    EXPECT_FALSE(box(&f, "sontar")->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>(u8("eneski"))->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>(u8("buhafta"))->isVisible());
    click(&f, "eneski_bugun");
    click(&f, "eneski_ileri");
    click(&f, "onayla");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(g().ilktar.toDate(), today.addDays(1));
    EXPECT_EQ(g().sontar.toDate(), today.addDays(6001));
    EXPECT_TRUE(g().sinifsay.toBool());
}

TEST_F(DateDialog, RangeConfirmedAsPlainDatesOrLeftUntouched)
{
    // The time of day shows that closing leaves the stored value whole, while confirming replaces
    // it with a plain QDate.
    g().ilktar = QDateTime(QDate(2023, 2, 28), QTime(14, 30));
    g().sontar = QDate::currentDate().addDays(1000);
    {
        Form_tarihdegistir f;
        f.show();
        EXPECT_FALSE(f.singleDate());
        EXPECT_TRUE(box(&f, "sontar")->isVisible());
        EXPECT_EQ(box(&f, "ilktar")->text(), u8("28/02/2023"));
        click(&f, "eneski_ileri");
        EXPECT_EQ(box(&f, "ilktar")->text(), u8("01/03/2023"));
        click(&f, "enson");
        click(&f, "kapat");  // the close area changes nothing
        EXPECT_EQ(g().ilktar.toDateTime(), QDateTime(QDate(2023, 2, 28), QTime(14, 30)));
        EXPECT_EQ(g().sontar.toDate(), QDate::currentDate().addDays(1000));
        EXPECT_FALSE(g().sinifsay.isValid());
    }
    Form_tarihdegistir f;
    f.show();
    // QDialog rejects on Esc by default, so staying visible proves the form handles the key
    // itself.
    QTest::keyClick(&f, Qt::Key_Escape);  // Esc does nothing
    EXPECT_TRUE(f.isVisible());
    click(&f, "eneski");
    click(&f, "enson_geri");
    click(&f, "onayla");
    EXPECT_EQ(g().ilktar.metaType().id(), QMetaType::QDate);
    EXPECT_FALSE(g().ilktar.toDate().isValid());  // no lower bound
    EXPECT_EQ(g().sontar.toDate(), QDate::currentDate().addDays(999));
}

TEST_F(DateDialog, ThisWeekAndAWronglyTypedDate)
{
    g().ilktar = QDate(2023, 3, 1);
    g().sontar = QDate(2023, 3, 31);
    Form_tarihdegistir f;
    click(&f, "buhafta");
    const QDate today = QDate::currentDate();
    // Qt counts Monday as 1 and Sunday as 7: a Wednesday goes back 1 - 3 = -2 days, but a Sunday
    // goes forward to the next day's week.
    const QDate monday = today.dayOfWeek() == 7 ? today.addDays(1) : today.addDays(1 - today.dayOfWeek());
    EXPECT_EQ(box(&f, "ilktar")->text(), monday.toString(u8("dd/MM/yyyy")));
    EXPECT_EQ(box(&f, "sontar")->text(), monday.addDays(7).toString(u8("dd/MM/yyyy")));

    // February has no 31st, so confirming reports the typed text once and the stored end keeps its
    // old value.
    box(&f, "sontar")->setText(u8("31/02/2023"));
    click(&f, "onayla");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(messages, QStringList{u8("Hatalı tarih: 31/02/2023")});
    EXPECT_EQ(g().sontar.toDate(), QDate(2023, 3, 31));
}

}  // namespace
