/*
 * Checks the day-end table, its detail and its print on a test database. Fee payments and income
 * or expense bookings are inserted, and buildDayTable() gathers them into tablo2, one row per day
 * with the newest first. buildDayDetail() takes a row number of that table and fills ayrinti with
 * the day's entries, so the table must be built before it. dayDetailReport() prints the day whose
 * detail was built last.
 */
#include "accounting/day_end.h"
#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"

using namespace accounting;
using platform::cursor;

namespace {

class DayEnd : public testenv::DbTest {
protected:
    // The kind is stored in kes_sil_ad. The defaults put a booking in the season being read; a
    // test passes another season to see it left out.
    void booking(int kind, double toplam, double odenen, QDate day, int season = 2023, const char* note = "")
    {
        ASSERT_TRUE(conn().insertRow(core::g().sql_gg, {{QStringLiteral("kes_sil_ad"), kind},
                                                        {QStringLiteral("urun"), QStringLiteral("Kira")},
                                                        {QStringLiteral("urun2"), QStringLiteral("Ekim")},
                                                        {QStringLiteral("toplam"), toplam},
                                                        {QStringLiteral("odenen"), odenen},
                                                        {QStringLiteral("odemetur"), QStringLiteral("Nakit")},
                                                        {QStringLiteral("aciklama"), QString::fromUtf8(note)},
                                                        {QStringLiteral("tarih"), day.startOfDay()},
                                                        {QStringLiteral("darum_a"), 1},
                                                        {QStringLiteral("sezon"), season}}));
    }
    // The date is given as text so that an empty one can stand for a payment without a date.
    void payment(qint64 student, double amount, const QString& date)
    {
        testrows::addFeeRow(conn(), "ODEME", "1",
                            {{"tahsil", amount}, {"tarih", date}, {"borctur", QStringLiteral("Kredi kart")},
                             {"aciklama", QStringLiteral("Ekim")}},
                            student);
    }
    // Joins one tablo2 column with blanks, newest day first and with two decimals.
    static QString column(const char* name)
    {
        const auto& t = cursor(QStringLiteral("tablo2"));
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r) out << t.number(r, t.columnIndex(QString::fromUtf8(name))).toString(2);
        return out.join(u' ');
    }
};

}  // namespace

TEST_F(DayEnd, DaysRunningCashKindsAndDetail)
{
    const qint64 ali = *conn().insertRow(core::g().sql_ogrenci, {{QStringLiteral("adisoyadi"), QStringLiteral("Ali Çelik")},
                                                                 {QStringLiteral("no"), QStringLiteral("12")},
                                                                 {QStringLiteral("sinif"), QStringLiteral("10-A")},
                                                                 {QStringLiteral("akraadi"), QStringLiteral("Veli Çelik")},
                                                                 {QStringLiteral("darum_a"), 1}});
    const QDate d1(2023, 10, 1), d2(2023, 10, 2), d3(2023, 10, 3);
    payment(ali, 100, QStringLiteral("01/10/2023"));
    booking(8, 500, 200, d2, 2023, "yakıt");        // odenen counts, not toplam
    booking(9, 170, 170, d2);
    booking(10, 50, 50, d3);                         // personnel expense of its own day
    payment(ali, 100, QStringLiteral("03/10/2023"));
    booking(-8, 999, 999, d3);                       // deleted
    booking(8, 999, 999, d3, 2022);                  // another season
    payment(777, 0, QStringLiteral("03/10/2023"));   // changed to 0, student gone
    payment(ali, 5, QString());                      // no date: a day of its own, first in the running cash

    QString failure;
    ASSERT_TRUE(buildDayTable(&failure)) << failure.toStdString();
    auto& t = cursor(QStringLiteral("tablo2"));
    // Three dated days and the undated one. The booking of kind -8 and the one of season 2022 add
    // nothing.
    ASSERT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.date(0, 0), d3);
    EXPECT_FALSE(t.date(3, 0).isValid());
    EXPECT_EQ(column("GELIR1"), "100.00 0.00 100.00 5.00");
    // The kind 10 booking of 50 counts in GIDER1 on the third, the kind 8 booking of 200 in GIDER2
    // on the second.
    EXPECT_EQ(column("GIDER1"), "50.00 0.00 0.00 0.00");
    EXPECT_EQ(column("GIDER2"), "0.00 200.00 0.00 0.00");
    // The net of each day: 100 - 50 = 50 on the third, 170 - 200 = -30 on the second, then 100 and
    // 5.
    EXPECT_EQ(column("kasa1"), "50.00 -30.00 100.00 5.00");
    // The running cash builds up from the last row: 5, 5 + 100 = 105, 105 - 30 = 75, 75 + 50 =
    // 125.
    EXPECT_EQ(column("kasa2"), "125.00 75.00 105.00 5.00");

    buildDayDetail(0);
    auto& a = cursor(QStringLiteral("ayrinti"));
    // Both payments of the third, including the one of 0, and the personnel expense.
    ASSERT_EQ(a.rowCount(), 3);
    EXPECT_EQ(a.text(0, a.columnIndex(u"aciklama")), QStringLiteral("Ali Çelik No:12 Sınıf:10-A Veli:Veli Çelik  Ekim"));
    EXPECT_EQ(a.text(1, a.columnIndex(u"aciklama")), QString());  // the student is gone
    EXPECT_EQ(a.text(2, a.columnIndex(u"islem")), QStringLiteral("Personel Gideri"));
    EXPECT_EQ(a.number(2, a.columnIndex(u"islemn")).toString(0), "4");
    EXPECT_EQ(core::g().ak_tarih.toDate(), d3);
    EXPECT_EQ(platform::Decimal::fromVariant(core::g().a_gg[6 * 8 + 7]).toString(2), "50.00");

    // A new detail replaces the old one: only the two bookings of the second remain.
    buildDayDetail(1);
    ASSERT_EQ(a.rowCount(), 2);
    EXPECT_EQ(a.text(0, a.columnIndex(u"aciklama")), QStringLiteral("Kira - Ekim  yakıt"));
    QString error;
    auto r = dayDetailReport(&error);
    ASSERT_TRUE(r) << error.toStdString();
    const QString pdf = workdir() + QStringLiteral("/gunson.pdf");
    ASSERT_TRUE(r->renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Kira - Ekim"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("02/10/2023"))) << text.toStdString();
    // The day's net, 170 - 200, reaches the print.
    EXPECT_TRUE(text.contains(QStringLiteral("-30.00"))) << text.toStdString();
}

TEST_F(DayEnd, AFailedReadNamesItsSource)
{
    // The bookings table is pointed at a name that does not exist. The build must return false and
    // report the source by its own label, not by the table name.
    core::g().sql_gg = QStringLiteral("yok");
    QString failure;
    EXPECT_FALSE(buildDayTable(&failure));
    EXPECT_EQ(failure, QStringLiteral("GiderGelir"));
}
