// Qt's own dialogs speak Turkish and dates read in Turkish whatever the machine's locale.

#include "platform/ui/language.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(Language, QtDialogsAndDatesAreTurkishUnderTheCLocale)
{
    // Set first, so that the Turkish texts below can only come from installTurkish and not from
    // the machine's own locale.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(platform::ui::installTurkish(qApp));
    // Built after the installation, since standard buttons take their texts when they are created.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("İptal"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QString::fromUtf8("Evet"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove(u'&'), QString::fromUtf8("Hayır"));
    // A default-constructed QLocale uses the default locale, so this shows that the C locale was
    // replaced.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 26), QLocale::LongFormat), QString::fromUtf8("26 Aralık 2026 Cumartesi"));
}

}  // namespace
