/*
 * Checks the account reports from stored fee rows to printed lists. loadAccountReport reads
 * students and fee rows into named cursors and builds muh0, where payments are matched to debts,
 * and the summary table geneltablo. buildDetail then turns one row of a summary table into a list,
 * which the hand-off, collection and print functions take further. These steps share the named
 * cursors and core::g(), so a load has to come before the lists, and titles before the prints. The
 * ReportsMuh0 tests do without the database: they fill result sets by hand and call
 * prepareAccountRows, then buildMuh0.
 */
#include "accounting/reports.h"
#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "support/test_env.h"

using namespace accounting;
using platform::cursor;
using testrows::addFeeRow;

namespace {

// Fixture with helpers that insert students, debts and payments, and with readers that turn result
// cells into short strings to compare.
class Reports : public testenv::DbTest {
protected:
    // A fixed day, passed to each load, keeps the overdue amounts independent of the clock.
    const QDate today{2023, 11, 15};

    // Returns the new record number, which debt and pay take as the owner. The group goes to
    // kes_sil_ad and selects which report the student appears in. The address parts carry outer
    // blanks on purpose, for the test of the joined address. A failed insert is reported and gives
    // 0, but doesn't stop the test.
    qint64 student(const char* name, int group = 0, int darum = 1, const char* sinif = "10-A")
    {
        auto key = conn().insertRow(core::g().sql_ogrenci,
                                    {{QStringLiteral("adisoyadi"), QString::fromUtf8(name)},
                                     {QStringLiteral("kes_sil_ad"), group},
                                     {QStringLiteral("darum_a"), darum},
                                     {QStringLiteral("sinif"), QString::fromUtf8(sinif)},
                                     {QStringLiteral("ogradr1"), QStringLiteral(" Cad. 1 ")},
                                     {QStringLiteral("ogradr3"), QStringLiteral("Ankara")},
                                     {QStringLiteral("sezon"), 2023}});
        EXPECT_TRUE(key) << conn().lastError().toStdString();
        return key.value_or(0);
    }
    // The kind is PESIN for the down payment or TAXIT for an instalment. The date is stored as
    // dd/MM/yyyy text, and an empty string makes an undated debt.
    void debt(qint64 s, const char* kind, const char* uid, double amount, const char* date)
    {
        addFeeRow(conn(), kind, uid, {{"miktar", amount}, {"tarih", QString::fromLatin1(date)}}, s);
    }
    // A payment carries its amount in tahsil and leaves miktar alone, which is how debts() tells
    // the two apart.
    void pay(qint64 s, const char* uid, double amount, const char* date)
    {
        addFeeRow(conn(), "ODEME", uid, {{"tahsil", amount}, {"tarih", QString::fromLatin1(date)}, {"borctur", QStringLiteral("Nakit")}}, s);
    }
    // "miktar:odenen2:geciken" of muh0's debts, in muh0 order.
    QString debts()
    {
        auto& m = cursor(QStringLiteral("muh0"));
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            // Payment rows have no miktar and are skipped, so the string lists debts alone.
            if (m.number(r, m.columnIndex(u"miktar")).isZero()) continue;
            // Shown without decimals, so a covered amount of 99.50 reads as 100.
            out << m.number(r, m.columnIndex(u"miktar")).toString(0) + u':' +
                       m.number(r, m.columnIndex(u"odenen2")).toString(0) + u':' +
                       m.number(r, m.columnIndex(u"geciken")).toString(0);
        }
        return out.join(u' ');
    }
    static QString money(const platform::ResultSet& t, int row, const char* col)
    {
        return t.number(row, t.columnIndex(QString::fromLatin1(col))).toString(2);
    }
};

}  // namespace

TEST_F(Reports, OldestFirstAllocationAndOverdue)
{
    const qint64 a = student("Ali");
    // Entered out of date order; the plan's down payment, two instalments, a payment that
    // covers the down payment and half the first instalment, one dated after today.
    debt(a, "TAXIT", "1", 500, "01/11/2023");
    debt(a, "PESIN", "1", 1000, "01/09/2023");
    debt(a, "TAXIT", "1", 500, "01/12/2023");
    debt(a, "TAXIT", "1", 700, "15/11/2023");  // due today: never overdue
    // Marked as removed: its 900 must neither appear in the list nor use up any payment.
    addFeeRow(conn(), "TAXIT", "1", {{"miktar", 900}, {"silindi", 1}, {"tarih", QStringLiteral("01/10/2023")}}, a);
    pay(a, "1", 1000, "01/09/2023");
    // Dated after today but still counted, so fee group 1 has 1250 paid in all.
    pay(a, "1", 250, "20/12/2023");
    // Group 2 payment never covers group 1; group 2 debt of 100.00 covered by 99.50.
    debt(a, "TAXIT", "2", 100, "01/10/2023");
    pay(a, "2", 99.5, "01/10/2023");
    // An undated debt is not overdue.
    debt(a, "TAXIT", "3", 40, "");

    ASSERT_TRUE(loadAccountReport(0, 1, today));
    // The undated debt sorts first. In group 1, 1250 covers the down payment of 1000 and leaves
    // 250 for the instalment of 1 November, whose other 250 is overdue. The 700 due today and the
    // 500 due in December are uncovered but not overdue.
    EXPECT_EQ(debts(), "40:0:0 1000:1000:0 100:100:0 500:250:250 700:0:0 500:0:0");
    auto& m = cursor(QStringLiteral("muh0"));
    EXPECT_EQ(m.text(0, m.columnIndex(u"banka")), QString(18, u'x'));
    // The outer blanks of the address parts are gone, while two spaces remain between the parts.
    EXPECT_EQ(m.text(0, m.columnIndex(u"ogradr")), QStringLiteral("Cad. 1  Ankara"));

    // Same-date debts are covered in rec_no order.
    const qint64 b = student("Banu");
    debt(b, "TAXIT", "1", 300, "01/10/2023");
    debt(b, "TAXIT", "1", 200, "01/10/2023");
    // 400 covers the 300 entered first and then 100 of the 200, which leaves 100 overdue.
    pay(b, "1", 400, "01/10/2023");
    // The second load replaces muh0: the first student's rows come back once, now interleaved by
    // date with the new ones.
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    EXPECT_EQ(debts(), "40:0:0 1000:1000:0 100:100:0 300:300:0 200:100:100 500:250:250 700:0:0 500:0:0");
}

// A refund larger than the payments leaves nothing covering the debt: overdue is the debt
// itself, never more.
TEST_F(Reports, NegativePaymentsNeverRaiseTheOverdue)
{
    const qint64 a = student("Ali");
    debt(a, "TAXIT", "1", 1000, "01/10/2023");
    pay(a, "1", 500, "01/10/2023");
    pay(a, "1", -600, "02/10/2023");
    const qint64 b = student("Banu");
    debt(b, "TAXIT", "1", 1000, "01/10/2023");
    pay(b, "1", 500, "01/10/2023");
    pay(b, "1", -200, "02/10/2023");
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    // The first student's payments sum to -100, which counts as nothing covered, so 1000 stays
    // overdue and not 1100. The second's sum to 300 and leave 700.
    EXPECT_EQ(debts(), "1000:0:1000 1000:300:700");
}

TEST_F(Reports, TablesAndDetailShapes)
{
    auto& G = core::g();
    const qint64 a = student("Zeki", 0, 1, "10-A");
    const qint64 b = student("Çiğdem", 0, 1, "11-B");
    // Students of groups 6 and 3 have debts of their own, which must stay out of the report for
    // group 0.
    const qint64 c = student("Aday", 6);
    const qint64 gone = student("Silinen", 3, -1);
    debt(a, "PESIN", "1", 600000, "01/09/2023");
    debt(a, "TAXIT", "1", 500000.25, "01/10/2023");
    pay(a, "1", 700000, "02/09/2023");
    debt(b, "TAXIT", "2", 200, "01/10/2023");
    // Paid into fee group 1, where this student has no debt. It can't cover her 200 in fee group
    // 2.
    pay(b, "1", 50, "01/10/2023");
    debt(c, "TAXIT", "1", 10, "01/10/2023");
    debt(gone, "TAXIT", "1", 10, "01/10/2023");

    ASSERT_TRUE(loadAccountReport(0, 1, today));
    auto& t = cursor(QStringLiteral("geneltablo"));
    // Reads down from the grand total to the student group and then to its fee groups. Later calls
    // pick a row by this position.
    ASSERT_EQ(t.rowCount(), 4);  // total, group 0, group 0 / fee 1, group 0 / fee 2
    EXPECT_EQ(t.text(0, t.columnIndex(u"kayit_grup")), QStringLiteral("Tümü"));
    EXPECT_EQ(money(t, 0, "toplam"), "1100200.25");  // above 999,999.99
    EXPECT_EQ(money(t, 0, "odenen"), "700050.00");
    // The total nets all payments against all debts: 1100200.25 - 700050 = 400150.25.
    EXPECT_EQ(money(t, 0, "kalan"), "400150.25");
    // Higher than kalan because the stray 50 covers nothing here. The overdue parts are 400000.25,
    // counted in whole lira as 400000, and 200.
    EXPECT_EQ(money(t, 0, "geciken"), "400200.00");
    EXPECT_EQ(t.text(1, t.columnIndex(u"kayit_grup")), QStringLiteral("KAYITLI ÖĞRENCİLER"));
    EXPECT_EQ(t.number(2, t.columnIndex(u"ucret_id")).toString(0), "1");
    // Fee ids start at 1 and the name list at 0, so fee 1 takes its name from entry 0.
    EXPECT_EQ(t.text(2, t.columnIndex(u"ucret_grup")), G.ucretgrup[0].first);
    EXPECT_EQ(t.number(2, t.columnIndex(u"sayi")).toString(0), "2");  // the payment of Çiğdem
    EXPECT_EQ(money(t, 3, "kalan"), "200.00");

    // Students: one row per student and fee group, by name in Turkish order.
    DetailTitles titles = buildDetail(1, t, 0, 1, cursor(QStringLiteral("muh0")), G.ucretgrup, cursor(QStringLiteral("sil2")));
    auto& s = cursor(QStringLiteral("sil2"));
    EXPECT_EQ(titles.kayit, QStringLiteral("TÜMÜ"));
    // One student appears twice, for the payment in fee group 1 and the debt in fee group 2.
    ASSERT_EQ(s.rowCount(), 3);
    // Turkish order puts Ç right after C. By plain character code it would come after Z.
    EXPECT_EQ(s.text(0, s.columnIndex(u"adisoyadi")), QStringLiteral("Çiğdem"));
    EXPECT_EQ(s.text(2, s.columnIndex(u"adisoyadi")), QStringLiteral("Zeki"));
    EXPECT_EQ(money(s, 2, "kalan"), "400000.25");
    EXPECT_EQ(s.text(2, s.columnIndex(u"kayit_grup")), QStringLiteral("KAYITLI ÖĞRENCİLER"));

    // Overdue of fee group 2 only; instalments with kalan; collections with dtarih.
    titles = buildDetail(1, t, 3, 4, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    EXPECT_EQ(titles.ucret, G.ucretgrup[1].first);
    ASSERT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.column(0).name, QStringLiteral("kayit_grup"));
    EXPECT_EQ(money(s, 0, "geciken"), "200.00");
    buildDetail(1, t, 0, 3, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    EXPECT_EQ(s.column(2).name, QStringLiteral("kalan"));
    EXPECT_EQ(s.rowCount(), 3);
    // The 700000 paid covers the down payment of 600000 and 100000 of this instalment, so
    // 400000.25 remains.
    EXPECT_EQ(money(s, 1, "kalan"), "400000.25");
    buildDetail(1, t, 0, 2, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_TRUE(s.hasColumn(u"dtarih"));

    // Daily and monthly tables: the surplus does not lower kalan.
    buildDailyTable(cursor(QStringLiteral("muh0")), cursor(QStringLiteral("gunluktablo")));
    auto& d = cursor(QStringLiteral("gunluktablo"));
    ASSERT_EQ(d.rowCount(), 3);
    EXPECT_EQ(d.text(0, 0), QStringLiteral("01/09/2023"));
    // The visible date is day-first text, so rez1 holds the same day as yyyyMMdd, which sorts
    // correctly as text.
    EXPECT_EQ(d.text(2, d.columnIndex(u"rez1")), QStringLiteral("20231001"));
    // 400000.25 and 200 are still open on this day. The 50 collected belongs to the other fee
    // group and is reported apart in tahsilat.
    EXPECT_EQ(money(d, 2, "kalan"), "400200.25");
    EXPECT_EQ(money(d, 2, "tahsilat"), "50.00");
    // Kind 2 reads the row as a day of the daily table, and the day itself becomes the period
    // title.
    titles = buildDetail(2, d, 2, 3, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    EXPECT_EQ(titles.donem, QStringLiteral("01/10/2023"));
    EXPECT_EQ(s.rowCount(), 2);
    buildMonthlyTable(cursor(QStringLiteral("muh0")), cursor(QStringLiteral("ayliktablo")));
    auto& mo = cursor(QStringLiteral("ayliktablo"));
    // The two September days fall into one row, leaving September and October.
    ASSERT_EQ(mo.rowCount(), 2);
    EXPECT_EQ(mo.text(1, 0), QStringLiteral("2023 - 10"));

    // The fee-group names come from the settings row of kind 22, which is only read.
    ASSERT_TRUE(conn().insertRow(G.sql_demir, {{QStringLiteral("kes_sil_ad"), 22}, {QStringLiteral("darum_a"), 1},
                                               {QStringLiteral("uu2"), QStringLiteral("ETÜT")}}));
    // The names are read during the load, so the new settings row shows up only after loading
    // again. t still refers to the same named cursor and sees the rebuilt table.
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    EXPECT_EQ(t.text(3, t.columnIndex(u"ucret_grup")), QStringLiteral("ETÜT"));
    // The count stays at the one row inserted here, which shows that the load adds no settings
    // row.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM wwdemirbas"))->toInt(), 1);

    // Deleted students: the deleted for good counted under 8.
    ASSERT_TRUE(loadAccountReport(8, 1, today));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.text(1, t.columnIndex(u"kayit_grup")), QStringLiteral("SİLİNMİŞ ÖĞRENCİLER (Geri Dönüşümlü)"));
}

TEST_F(Reports, EmptySeasonAndStudentsWithoutRows)
{
    const qint64 a = student("Bilgi Only");
    student("Hiç Yok");
    // A BILGI row is no debt or payment, so this student still counts as having no account.
    addFeeRow(conn(), "BILGI", "1", {}, a);
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    // With nothing to count even the grand total row is left out, so callers can't rely on row 0
    // being there.
    EXPECT_EQ(cursor(QStringLiteral("geneltablo")).rowCount(), 0);
    studentsWithoutAccount(cursor(QStringLiteral("cur_muhasebe")), cursor(QStringLiteral("ogr0")), cursor(QStringLiteral("sil3")));
    auto& s = cursor(QStringLiteral("sil3"));
    // Both students are listed: the one with no row at all and the one with just the information
    // row.
    ASSERT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.column(0).name, QStringLiteral("xsira"));
}

// Students with no counting row (none at all, or only a removed one) are listed by name in
// Turkish order with their own cells; a student with a row is not.
TEST_F(Reports, StudentsWithoutRowsByNameWithTheirCells)
{
    student("Zeynep", 0, 1, "11-C");
    const qint64 ali = student("Ali");
    student("Ömer", 0, 1, "9-B");
    const qint64 gone = student("Oya");
    student("Çağla", 0, 1, "12-A");
    debt(ali, "TAXIT", "1", 100, "01/10/2023");
    // The removed row must not count as an account, so this student stays on the list.
    addFeeRow(conn(), "TAXIT", "1", {{"miktar", 50}, {"silindi", 1}, {"tarih", QStringLiteral("01/10/2023")}}, gone);
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    platform::ResultSet s;
    studentsWithoutAccount(cursor(QStringLiteral("cur_muhasebe")), cursor(QStringLiteral("ogr0")), s);
    QStringList got;
    for (int r = 0; r < s.rowCount(); ++r)
        got << s.text(r, s.columnIndex(u"adisoyadi")) + u'/' + s.text(r, s.columnIndex(u"sinif")) + u'/' +
                   s.number(r, s.columnIndex(u"xsira")).toString(0);
    // xsira is the student's place in ogr0 before sorting, not a line number in the result: 5, 4,
    // 3, 1. Number 2 is missing because that student has a debt. O sorts before Ö, as the Turkish
    // alphabet has it.
    EXPECT_EQ(got.join(u' '), QStringLiteral("Çağla/12-A/5 Oya/10-A/4 Ömer/9-B/3 Zeynep/11-C/1"));
}

TEST_F(Reports, FailedReadBuildsNothing)
{
    // Points the student table at a name that doesn't exist, so the read itself fails.
    core::g().sql_ogrenci = QStringLiteral("yok_tablo");
    EXPECT_FALSE(loadAccountReport(0, 1, today));
    EXPECT_EQ(core::g().hata, QStringLiteral("yok_tablo Dosyası açılamadı"));
    // No columns at all means the table was never built, which differs from the empty season,
    // where it exists without rows.
    EXPECT_EQ(cursor(QStringLiteral("geneltablo")).columnCount(), 0);
}

#include "accounting/report_lists.h"
#include "platform/report/pdf_text.h"

TEST_F(Reports, ListsPrintsAndTheOverdueHandOff)
{
    auto& G = core::g();
    const qint64 a = student("Zeki Ünal", 0, 1, "10-A");
    const qint64 b = student("Ayşe Öztürk", 0, 1, "11-B");
    debt(a, "TAXIT", "1", 1234.5, "01/10/2023");
    debt(b, "TAXIT", "1", 200, "01/09/2023");
    debt(b, "TAXIT", "1", 300, "01/12/2023");
    pay(b, "1", 50, "05/09/2023");
    pay(a, "1", 10, "06/09/2023");
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    auto& t = cursor(QStringLiteral("geneltablo"));
    auto& s = cursor(QStringLiteral("sil2"));

    // Overdue list: totals, the hand-off of one class, the sheet shape of every class.
    buildDetail(1, t, 0, 4, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    ASSERT_EQ(s.rowCount(), 2);
    auto totals = detailTotals(4, s);
    // A total that doesn't apply to this list is left unset and is not reported as zero. The
    // overdue sum is the fourth entry.
    EXPECT_FALSE(totals[0]);
    ASSERT_TRUE(totals[3]);
    EXPECT_EQ(totals[3]->toString(2), "1375.00");  // 1,224.50 rounds to 1,225; 150
    EXPECT_EQ(classChoices(s), QStringList({QStringLiteral("10-A"), QStringLiteral("11-B")}));
    auto& sil3 = cursor(QStringLiteral("sil3"));
    // The class limits the hand-off to one student. The false flag asks for the shape that starts
    // with the SECIM column, and its column order is fixed by the list below.
    makeOverdueHandOff(s, QStringLiteral("11-B"), false, sil3);
    ASSERT_EQ(sil3.rowCount(), 1);
    const QStringList order{"SECIM", "OGRENCI", "VADETAR", "TAKSIT", "kalan", "odemetur", "akraadi", "ogrtel2",
                            "akratel2", "babatel2", "annetel2", "sinif", "no", "ucret_grup", "rec_ogr"};
    ASSERT_EQ(sil3.columnCount(), order.size());
    for (int i = 0; i < order.size(); ++i) EXPECT_EQ(sil3.column(i).name, order[i]);
    EXPECT_EQ(sil3.date(0, 2), QDate(2023, 9, 1));
    // 200 less the 50 paid. The hand-off gives the overdue amount under the name kalan.
    EXPECT_EQ(sil3.number(0, 4).toString(0), "150");
    // An empty class name means all classes, and true asks for the sheet shape, which has no
    // leading SECIM column.
    makeOverdueHandOff(s, QString(), true, sil3);
    EXPECT_EQ(sil3.rowCount(), 2);
    EXPECT_EQ(sil3.column(0).name, QStringLiteral("OGRENCI"));

    // Instalments: the not-overdue debt never reaches the SMS list as "0 TL".
    buildDetail(1, t, 0, 3, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    EXPECT_EQ(s.rowCount(), 3);
    makeOverdueHandOff(s, QString(), false, sil3);
    // Three instalments go in and two come out: the one due in December has nothing overdue and is
    // dropped.
    EXPECT_EQ(sil3.rowCount(), 2);

    // Prints of lists 1, 3, 4 by name, every class; read back from the PDF.
    G.baslik1 = QStringLiteral("GECİKMİŞ ÖDEME RAPORU (Vade Tarihi Sıralı)");
    G.baslik2 = QStringLiteral("TÜMÜ");
    G.baslik3 = QStringLiteral("TÜMÜ");
    G.baslik4 = QStringLiteral("TÜMÜ");
    for (int kind : {1, 3, 4}) {
        buildDetail(1, t, 0, kind, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
        // The filter hides the student of class 11-B, yet the print must still contain her:
        // reports cover all classes whatever the screen shows.
        s.setFilter([](const platform::ResultSet& rs, int row) { return inClass(rs, row, QStringLiteral("10-A")); });
        QString error;
        // Takes no result set, so it depends on the named cursors and titles prepared above.
        auto r = detailReport(kind, &error);
        ASSERT_TRUE(r) << error.toStdString();
        const QString pdf = workdir() + QStringLiteral("/liste%1.pdf").arg(kind);
        ASSERT_TRUE(r->renderToPdf(pdf, &error)) << error.toStdString();
        const QString text = testutil::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Öztürk"))) << kind << text.toStdString();
        // Overdue by due date and by name give the same order here, so it is the position of the
        // two names in the text that is compared.
        EXPECT_LT(text.indexOf(QStringLiteral("Ayşe Öztürk")), text.indexOf(QStringLiteral("Zeki Ünal"))) << kind;
        EXPECT_TRUE(text.contains(QStringLiteral("GECİKMİŞ ÖDEME RAPORU"))) << kind;
        if (kind == 4) {
            EXPECT_TRUE(text.contains(QStringLiteral("1,375.00"))) << text.toStdString();
        }
        // The same cursor is used for the next list, so the filter must not stay on it.
        s.clearFilter();
    }

    // Collections: dates from tarih, bounds and kind, by payment date, of the class.
    buildDetail(1, t, 0, 2, cursor(QStringLiteral("muh0")), G.ucretgrup, s);
    // Called before choosing, since the date bounds are compared with the dates it fills in.
    fillPaymentDates(s, QString());
    auto& sonyaz = cursor(QStringLiteral("sonyaz"));
    // Null dates leave both ends open, and empty strings accept any payment kind and any class.
    chooseCollections(s, QDate(), QDate(), QString(), QString(), sonyaz);
    ASSERT_EQ(sonyaz.rowCount(), 2);
    // The payment of 5 September comes before that of 6 September.
    EXPECT_EQ(sonyaz.text(0, sonyaz.columnIndex(u"adisoyadi")), QStringLiteral("Ayşe Öztürk"));
    // Both bounds are inclusive: the same day at each end still finds the payment of that day.
    chooseCollections(s, QDate(2023, 9, 6), QDate(2023, 9, 6), QStringLiteral("Nakit"), QString(), sonyaz);
    ASSERT_EQ(sonyaz.rowCount(), 1);
    chooseCollections(s, QDate(), QDate(), QStringLiteral("Çek"), QString(), sonyaz);
    EXPECT_EQ(sonyaz.rowCount(), 0);
    chooseCollections(s, QDate(), QDate(), QString(), QStringLiteral("11-B"), sonyaz);
    // The report below prints what this last choice left in sonyaz, the payment of 5 September.
    ASSERT_EQ(sonyaz.rowCount(), 1);
    QString error;
    auto r = collectionsReport(&error);
    ASSERT_TRUE(r) << error.toStdString();
    ASSERT_TRUE(r->renderToPdf(workdir() + QStringLiteral("/tahsil.pdf"), &error));
    EXPECT_TRUE(testutil::pdfText(workdir() + QStringLiteral("/tahsil.pdf")).contains(QStringLiteral("05/09/2023")));

    // Students without account rows.
    student("Kayıtsız Kemal");
    // The new student is unknown to ogr0 until it is loaded again.
    ASSERT_TRUE(loadAccountReport(0, 1, today));
    // Overwrites the overdue hand-off in sil3 with the students who have no account rows, which
    // the report then prints.
    studentsWithoutAccount(cursor(QStringLiteral("cur_muhasebe")), cursor(QStringLiteral("ogr0")), sil3);
    G.a_kessilada = QStringLiteral("Kayıtlı Öğrenciler");
    r = withoutAccountReport(&error);
    ASSERT_TRUE(r) << error.toStdString();
    ASSERT_TRUE(r->renderToPdf(workdir() + QStringLiteral("/yok.pdf"), &error));
    EXPECT_TRUE(testutil::pdfText(workdir() + QStringLiteral("/yok.pdf")).contains(QStringLiteral("Kayıtsız Kemal")));
}

TEST(CollectionDates, StartNeverPassesTodayEndHasNoLimit)
{
    const QDate today(2023, 11, 15);
    // One day on from the 14th would reach today, and the start stays where it is; from the 10th
    // it moves to the 11th. A later start falls back to today, and so does an empty one, whatever
    // the step.
    EXPECT_EQ(collectionStart(QDate(2023, 11, 14), 1, today), QDate(2023, 11, 14));
    EXPECT_EQ(collectionStart(QDate(2023, 11, 10), 1, today), QDate(2023, 11, 11));
    EXPECT_EQ(collectionStart(QDate(2023, 12, 1), 0, today), today);
    EXPECT_EQ(collectionStart(QDate(), -1, today), today);
    // The end may move past today. An empty end becomes today itself, without the step being
    // added.
    EXPECT_EQ(collectionEnd(QDate(2023, 11, 15), 1, today), QDate(2023, 11, 16));
    EXPECT_EQ(collectionEnd(QDate(), 1, today), today);
}

// muh0 takes the counting rows' cells as they are (null cells stay null, numbers exact),
// in date-key order with rec_no breaking ties, drops rows of unknown students, and cuts the
// student's texts to muh0's widths.
TEST(ReportsMuh0, CellsCopiedAsTheyAreInDateKeyOrder)
{
    using platform::ColumnDef;
    platform::ResultSet cur({ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::numeric(QStringLiteral("rec_ogr"), 6),
                             ColumnDef::text(QStringLiteral("tarih"), 10), ColumnDef::text(QStringLiteral("islem"), 5),
                             ColumnDef::numeric(QStringLiteral("miktar"), 10, 2), ColumnDef::numeric(QStringLiteral("tahsil"), 10, 2),
                             ColumnDef::text(QStringLiteral("ucret_id"), 10), ColumnDef::text(QStringLiteral("aciklama"), 120),
                             ColumnDef::numeric(QStringLiteral("darum_b"), 3), ColumnDef::text(QStringLiteral("rez1"), 10)});
    struct Row {
        int rec, ogr;
        const char* date;
        double miktar;
        const char* note;  // nullptr: null cell
    };
    // Given out of rec_no order on purpose. Record 2 belongs to student 9, who isn't in ogr0, and
    // must vanish. One note is null and another is empty text, and the two must stay distinct.
    for (const Row& r : {Row{3, 1, "01/10/2023", 12.34, "üç"}, Row{1, 1, "01/10/2023", 5, nullptr},
                         Row{2, 9, "01/09/2023", 7, "yok"}, Row{4, 1, "15/09/2023", 0.5, ""}}) {
        const int o = cur.appendRow();
        cur.setValue(o, 0, r.rec);
        cur.setValue(o, 1, r.ogr);
        cur.setValue(o, 2, QString::fromLatin1(r.date));
        cur.setValue(o, 3, QStringLiteral("TAXIT"));
        cur.setValue(o, 4, QVariant::fromValue(platform::Decimal::fromDouble(r.miktar)));
        cur.setValue(o, 6, QStringLiteral("1"));
        if (r.note) cur.setValue(o, 7, QString::fromUtf8(r.note));
        else cur.setNull(o, 7);
        cur.setNull(o, 8);
    }
    // rez1 was left unset in the rows above; the date key in it is expected in the finished muh0.
    prepareAccountRows(cur);
    // Has just three of the student columns, so buildMuh0 must cope with the others being absent.
    platform::ResultSet ogr0({ColumnDef::numeric(QStringLiteral("rec_no"), 10), ColumnDef::text(QStringLiteral("adisoyadi"), 40),
                              ColumnDef::text(QStringLiteral("no"), 20)});
    ogr0.appendRow();
    ogr0.setValue(0, 0, 1);
    ogr0.setValue(0, 1, QStringLiteral("ŞEYMA NUR ÇİÇEK ÖZTÜRK KARAGÖZOĞLU"));  // 34 characters
    ogr0.setValue(0, 2, QStringLiteral("123456789012345"));
    platform::ResultSet muh0;
    buildMuh0(cur, ogr0, QDate(2023, 11, 15), muh0);

    ASSERT_EQ(muh0.rowCount(), 3);
    const int rec = muh0.columnIndex(u"rec_no"), note = muh0.columnIndex(u"aciklama"), miktar = muh0.columnIndex(u"miktar"),
              darum = muh0.columnIndex(u"darum_b");
    QStringList got;
    for (int r = 0; r < 3; ++r)
        got << QString::number(muh0.number(r, rec).wholePart()) + u':' + muh0.number(r, miktar).toString(2) + u':' +
                   (muh0.isNull(r, note) ? QStringLiteral("null") : muh0.text(r, note)) + u':' +
                   (muh0.isNull(r, darum) ? QStringLiteral("null") : QStringLiteral("set"));
    // As text 01/10/2023 sorts before 15/09/2023, so this order proves that the date key is used.
    // The two October rows follow by rec_no, 1 before 3.
    EXPECT_EQ(got.join(u' '), QStringLiteral("4:0.50::null 1:5.00:null:null 3:12.34:üç:null"));
    // Cut to 30 characters, counted as letters and not as UTF-8 bytes, in which the Turkish
    // letters take two. The student number is cut to 12 in the same way.
    EXPECT_EQ(muh0.text(0, muh0.columnIndex(u"adisoyadi")), QStringLiteral("ŞEYMA NUR ÇİÇEK ÖZTÜRK KARAGÖZ"));
    EXPECT_EQ(muh0.text(0, muh0.columnIndex(u"no")), QStringLiteral("123456789012"));
    EXPECT_EQ(muh0.text(0, muh0.columnIndex(u"rez1")), QStringLiteral("20230915"));
}

// Rows read in rec_no order (as the database hands them) and the same rows shuffled stand in
// muh0 in one order: by date key, then rec_no.
TEST(ReportsMuh0, DateOrderIsTheSameWhetherRowsComeInRecNoOrderOrNot)
{
    using platform::ColumnDef;
    // Indexed by rec_no - 1, so the record numbers passed to build must run from 1 to 7.
    const char* dates[] = {"01/10/2023", "15/09/2023", "01/10/2023", "01/09/2023", "15/09/2023", "01/10/2023", "01/09/2023"};
    auto build = [&](const std::vector<int>& physical) {
        platform::ResultSet cur({ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::numeric(QStringLiteral("rec_ogr"), 6),
                                 ColumnDef::text(QStringLiteral("tarih"), 10), ColumnDef::text(QStringLiteral("islem"), 5),
                                 ColumnDef::numeric(QStringLiteral("miktar"), 10, 2), ColumnDef::text(QStringLiteral("ucret_id"), 10),
                                 ColumnDef::text(QStringLiteral("rez1"), 10)});
        for (int rec : physical) {
            const int o = cur.appendRow();
            cur.setValue(o, 0, rec);
            // Students and fee groups alternate with the record number, so an order grouped by
            // either would differ from the expected one.
            cur.setValue(o, 1, 1 + rec % 2);
            cur.setValue(o, 2, QString::fromLatin1(dates[rec - 1]));
            cur.setValue(o, 3, QStringLiteral("TAXIT"));
            cur.setValue(o, 4, 10 * rec);
            cur.setValue(o, 5, QString::number(1 + rec % 3));
        }
        prepareAccountRows(cur);
        platform::ResultSet ogr0({ColumnDef::numeric(QStringLiteral("rec_no"), 10)});
        for (int s : {1, 2}) ogr0.setValue(ogr0.appendRow(), 0, s);
        platform::ResultSet muh0;
        buildMuh0(cur, ogr0, QDate(2023, 11, 15), muh0);
        QStringList got;
        for (int r = 0; r < muh0.rowCount(); ++r) got << muh0.text(r, muh0.columnIndex(u"rec_no"));
        return got.join(u' ');
    };
    const QString inOrder = build({1, 2, 3, 4, 5, 6, 7});
    // The 1 September rows are 4 and 7, those of 15 September 2 and 5, and those of 1 October 1, 3
    // and 6.
    EXPECT_EQ(inOrder, QStringLiteral("4 7 2 5 1 3 6"));
    EXPECT_EQ(build({6, 3, 7, 1, 5, 2, 4}), inOrder);
}

// Students whose record numbers lie close together and far apart (as after an import, or
// numbers from another server) are joined, allocated and counted alike; a row of a student
// outside the group is left out either way.
TEST(ReportsMuh0, RecordNumbersFarApartJoinAndCountAsCloseOnes)
{
    using platform::ColumnDef;
    auto build = [](qint64 first, qint64 second) {
        platform::ResultSet cur({ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::numeric(QStringLiteral("rec_ogr"), 10),
                                 ColumnDef::text(QStringLiteral("tarih"), 10), ColumnDef::text(QStringLiteral("islem"), 5),
                                 ColumnDef::numeric(QStringLiteral("miktar"), 10, 2), ColumnDef::numeric(QStringLiteral("tahsil"), 10, 2),
                                 ColumnDef::text(QStringLiteral("ucret_id"), 10), ColumnDef::text(QStringLiteral("rez1"), 10)});
        struct Row {
            qint64 ogr;
            const char *date, *kind;
            int miktar, tahsil;
        };
        // Just above the second student's number and absent from ogr0. If it were matched by
        // mistake, its 900 would raise the totals from 1600 to 2500.
        const qint64 stranger = second + 1;
        for (const Row& r : {Row{first, "01/09/2023", "TAXIT", 500, 0}, Row{second, "01/09/2023", "TAXIT", 300, 0},
                             Row{first, "01/10/2023", "TAXIT", 500, 0}, Row{first, "05/09/2023", "ODEME", 0, 700},
                             Row{second, "01/10/2023", "TAXIT", 300, 0}, Row{stranger, "01/09/2023", "TAXIT", 900, 0}}) {
            const int o = cur.appendRow();
            // Row positions start at 0 and record numbers at 1, so rec_no follows the order of
            // entry.
            cur.setValue(o, 0, o + 1);
            cur.setValue(o, 1, r.ogr);
            cur.setValue(o, 2, QString::fromLatin1(r.date));
            cur.setValue(o, 3, QString::fromLatin1(r.kind));
            cur.setValue(o, 4, r.miktar);
            cur.setValue(o, 5, r.tahsil);
            cur.setValue(o, 6, QStringLiteral("1"));
        }
        prepareAccountRows(cur);
        platform::ResultSet ogr0({ColumnDef::numeric(QStringLiteral("rec_no"), 10), ColumnDef::text(QStringLiteral("adisoyadi"), 40),
                                  ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 2)});
        for (qint64 s : {first, second}) {
            const int o = ogr0.appendRow();
            ogr0.setValue(o, 0, s);
            // The result string shows these names in place of record numbers, so runs with
            // different numbers can be compared directly.
            ogr0.setValue(o, 1, s == first ? QStringLiteral("ALİ") : QStringLiteral("VELİ"));
            ogr0.setValue(o, 2, 0);
        }
        platform::ResultSet muh0, general;
        buildMuh0(cur, ogr0, QDate(2023, 11, 15), muh0);
        buildGeneralTable(muh0, core::g().ucretgrup, general);
        QStringList got;
        for (int r = 0; r < muh0.rowCount(); ++r)
            got << muh0.text(r, muh0.columnIndex(u"adisoyadi")) + u':' + muh0.number(r, muh0.columnIndex(u"odenen2")).toString(0) +
                       u':' + muh0.number(r, muh0.columnIndex(u"geciken")).toString(0);
        for (int r = 0; r < general.rowCount(); ++r)
            got << general.number(r, general.columnIndex(u"sayi")).toString(0) + u'/' +
                       general.number(r, general.columnIndex(u"toplam")).toString(2) + u'/' +
                       general.number(r, general.columnIndex(u"geciken")).toString(2);
        return got.join(u' ');
    };
    const QString close = build(1, 2);
    // The 700 paid covers the first student's 500 and 200 of the next, leaving 300 overdue; the
    // payment row itself reads 0:0. The second student has 300 overdue twice. Together that is 900
    // of 1600, repeated for the total, the group and the fee group.
    EXPECT_EQ(close, QStringLiteral("ALİ:500:0 VELİ:0:300 ALİ:0:0 ALİ:200:300 VELİ:0:300 "
                                    "2/1600.00/900.00 2/1600.00/900.00 2/1600.00/900.00"));
    // 9000000000 doesn't fit in 32 bits, so a narrowed key would lose the student. The next call
    // adds a negative number and one above the signed 32-bit range.
    EXPECT_EQ(build(7, 9000000000), close);
    EXPECT_EQ(build(-5, 4000000000), close);
}
