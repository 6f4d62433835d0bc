/*
 * Covers the payment dialog's arithmetic, input checks, texts and column lists as plain functions,
 * without a database. PaymentFigures carries debt and payments from the opening through each typed
 * change, while a PaymentEntry and a PaymentContext together become the columns of an insert or an
 * update.
 */
#include "accounting/payment.h"

#include <gtest/gtest.h>

using namespace accounting;

namespace {
Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }
}  // namespace

TEST(Payment, FiguresBeforeAndAfter)
{
    // Debt 10,000 with 2,000 paid; "Ödeme Al" on an instalment of 1,500; then 1000 typed.
    PaymentFigures f = openingFigures(dec("10000"), dec("2000"), dec("1500"), false);
    EXPECT_EQ(f.odenenSonra, dec("3500"));
    EXPECT_EQ(f.kalanSonra(), dec("6500"));
    EXPECT_EQ(f.kalanOnce(), dec("8000"));
    // Takes the old amount out and puts the new one in: 3500 - 1500 + 1000 = 3000.
    amountChanged(f, dec("1500"), dec("1000"));
    EXPECT_EQ(f.odenenSonra, dec("3000"));
    EXPECT_EQ(f.kalanSonra(), dec("7000"));
    // A change of a stored 500 to 650 when the group's payments are 2,000.
    PaymentFigures c = openingFigures(dec("10000"), dec("2000"), dec("500"), true);
    EXPECT_EQ(c.odenenSonra, dec("2000"));
    amountChanged(c, dec("500"), dec("650"));
    EXPECT_EQ(c.odenenSonra, dec("2150"));
}

TEST(Payment, ChecksTextsAndColumns)
{
    // Dates before 2020 are treated like a missing date, and 1 January 2020 is the first accepted.
    // An amount of 0 passes only with true as the last argument; a negative amount passes as well.
    // An empty text means no objection.
    EXPECT_EQ(paymentCheck(QDate(2019, 12, 31), dec("5"), false), QStringLiteral("Tahsil Tarihini girmediniz!"));
    EXPECT_EQ(paymentCheck(QDate(), dec("5"), true), QStringLiteral("Tahsil Tarihini girmediniz!"));
    EXPECT_EQ(paymentCheck(QDate(2020, 1, 1), dec("0"), false), QStringLiteral("Miktar girmediniz!"));
    EXPECT_EQ(paymentCheck(QDate(2020, 1, 1), dec("0"), true), QString());
    EXPECT_EQ(paymentCheck(QDate(2020, 1, 1), dec("-5"), false), QString());

    // Whole amounts are shown without decimals, and 0 leaves the field empty.
    EXPECT_EQ(amountEditText(dec("1500")), QStringLiteral("1500"));
    EXPECT_EQ(amountEditText(dec("1500.5")), QStringLiteral("1500.50"));
    EXPECT_EQ(amountEditText(Decimal()), QString());
    EXPECT_EQ(paymentStamp(QDateTime(QDate(2023, 9, 5), QTime(8, 7, 6))), QStringLiteral("05/09/2023-08:07:06"));
    // Amounts are rounded to whole lira, 1234.56 to 1235 and 765.44 to 765, and outer blanks are
    // trimmed from the names.
    EXPECT_EQ(paymentMessage(QDate(2023, 9, 5), QStringLiteral(" Ayşe Çınar "), QStringLiteral("EĞİTİM ÜCRETİ "), dec("1234.56"),
                             QDate(2023, 9, 6), dec("765.44")),
              QStringLiteral("05/09/2023 tarihinde Ayşe Çınar EĞİTİM ÜCRETİ Ücreti 1235 TL tahsil edilmiştir. 06/09/2023 "
                             "Tarihli Kalan Borcunuz 765 TL dir"));

    // The bank has 31 characters and the fee text below 40, so both exceed their 30-character
    // columns.
    PaymentEntry e{QDate(2023, 9, 5), dec("10"), QStringLiteral("Nakit"), QString(31, u'B'), QStringLiteral("M1"),
                   QStringLiteral("Veli"), QStringLiteral("not")};
    PaymentContext c{7, 3, QStringLiteral("2"), QString(40, u'G'), QStringLiteral("Kasa"), QDateTime(QDate(2023, 9, 5), QTime(9, 0))};
    const auto ins = paymentInsert(e, c);
    // The checks below go by position, so the order of the columns matters as well as their
    // number.
    ASSERT_EQ(ins.size(), 14);
    EXPECT_EQ(ins[4].first, QStringLiteral("ucretacik"));
    EXPECT_EQ(ins[4].second.toString().size(), 30);
    EXPECT_EQ(ins[9].second.toString().size(), 30);  // bank cut to its column
    EXPECT_EQ(ins[13].second.toString(), QStringLiteral("05/09/2023-09:00:00"));
    const auto upd = paymentUpdate(e, c);
    ASSERT_EQ(upd.size(), 9);
    EXPECT_EQ(upd[6], (QPair<QString, QVariant>{QStringLiteral("kayitalan"), QStringLiteral("Veli")}));
    EXPECT_EQ(upd[7].first, QStringLiteral("kullanici2"));
}
