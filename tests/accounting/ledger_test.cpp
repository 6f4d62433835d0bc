/*
 * Exercises the ledger on table wwgg4, which keeps definitions and bookings together and tells
 * them apart by kes_sil_ad. A deleted row stays in the table with that kind negated. openSection
 * loads the lists of one section into named cursors, and readTransactions then fills cur_islem
 * according to the keys selected in the globals. The saves take the current heading and season
 * from the same globals, report errors in G.hata and read cur_islem again. A section therefore has
 * to be opened before transactions are read or instalments saved.
 */
#include "accounting/ledger.h"
#include "core/globals.h"
#include "core/opf.h"
#include "support/test_env.h"

using namespace accounting::ledger;
using platform::cursor;

namespace {

class Ledger : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Longer than the twenty characters that a saved booking keeps of it, so the cut can be
        // checked.
        core::g().mf_adsoy = QStringLiteral("Muhasebe Görevlisi Uzun Adlı");
    }
    // Adds a definition and returns its key. A parent of 0 leaves urun2id out of the insert, so
    // the column stays unset instead of holding 0.
    qint64 row(int kind, const char* name, qint64 parent = 0, int season = 2023, int darum = 1)
    {
        platform::Params p{{QStringLiteral("kes_sil_ad"), kind}, {QStringLiteral("urun"), QString::fromUtf8(name)},
                           {QStringLiteral("darum_a"), darum}, {QStringLiteral("sezon"), season}};
        if (parent) p.append({QStringLiteral("urun2id"), parent});
        return *conn().insertRow(core::g().sql_gg, p);
    }
    // Adds a booking directly, without the save code, so a test can create states such as another
    // season or a deleted kind. The heading, sub heading and account keys go to urunid, urun2id
    // and urun3id; half the amount counts as paid.
    qint64 booking(int kind, qint64 ana, qint64 alt, qint64 cari, double amount, QDate day, int season = 2023)
    {
        return *conn().insertRow(core::g().sql_gg, {{QStringLiteral("kes_sil_ad"), kind},
                                                    {QStringLiteral("urunid"), ana},
                                                    {QStringLiteral("urun2id"), alt},
                                                    {QStringLiteral("urun3id"), cari},
                                                    {QStringLiteral("toplam"), amount},
                                                    {QStringLiteral("odenen"), amount / 2},
                                                    {QStringLiteral("tarih"), day.startOfDay()},
                                                    {QStringLiteral("darum_a"), 1},
                                                    {QStringLiteral("sezon"), season}});
    }
    // Reads the table itself, not a cursor, so deleted rows are visible too. The row has to exist,
    // because the result is dereferenced.
    int kindOf(qint64 rec)
    {
        return conn().scalar(QStringLiteral("SELECT kes_sil_ad FROM wwgg4 WHERE rec_no = :r"), {{QStringLiteral("r"), rec}})->toInt();
    }
    static QStringList names(const char* set)
    {
        const auto& rs = cursor(QString::fromUtf8(set));
        QStringList out;
        // rowAt turns a position into a row, so the names come in the cursor's own order and the
        // order checks mean something.
        for (int p = 0; p < rs.count(); ++p) out << rs.text(rs.rowAt(p), rs.columnIndex(u"urun"));
        return out;
    }
};

}  // namespace

TEST_F(Ledger, SectionListsFixedPersonnelEntriesAndDeletes)
{
    // In section Gider kind 1 is a heading, 11 a sub heading, 3 an account and 4 a bank.
    const qint64 kira = row(1, "Kira");
    const qint64 sub = row(11, "Ocak", kira);
    row(11, "Şubat", kira);
    row(3, "Cari A", 0, 2021);  // another season: definitions serve every season
    row(4, "Banka");
    row(-1, "Silinmiş");
    // Has darum_a 2 and must stay out of the list, as must the deleted row of kind -1; Kira alone
    // is left.
    row(1, "Başka Kurum", 0, 2023, 2);
    ASSERT_TRUE(openSection(*section(QStringLiteral("Gider"))));
    EXPECT_EQ(names("cur_ana"), QStringList{QStringLiteral("Kira")});
    EXPECT_EQ(names("cur_alt").size(), 2);
    EXPECT_EQ(names("cur_cari"), QStringList{QStringLiteral("Cari A")});
    EXPECT_EQ(names("cur_banka"), QStringList{QStringLiteral("Banka")});
    subHeadings(kira, cursor(QStringLiteral("cur_alt2x")));
    EXPECT_EQ(names("cur_alt2x").size(), 2);

    // Deleting the heading takes its sub headings; a second delete reports failure.
    EXPECT_TRUE(negateHeading(kira, 11));
    EXPECT_EQ(kindOf(kira), -1);
    EXPECT_EQ(kindOf(sub), -11);
    // The row is already negative. Negating it once more would bring it back to life, hence the
    // refusal.
    EXPECT_FALSE(negateRow(kira));
    // The cursors still hold the old lists; opening the section again reads them afresh.
    ASSERT_TRUE(openSection(*section(QStringLiteral("Gider"))));
    EXPECT_TRUE(names("cur_ana").isEmpty());
    EXPECT_TRUE(names("cur_alt").isEmpty());

    // Personnel: the fixed heading and its five sub headings after the kind-16 rows under -99.
    row(16, "Yol", kPersonnelHeading);
    row(5, "Ayşe Öğretmen");
    ASSERT_TRUE(openSection(*section(QStringLiteral("Personel"))));
    EXPECT_EQ(names("cur_ana"), QStringList{QStringLiteral("PERSONEL GİDERLERİ")});
    EXPECT_EQ(names("cur_cari"), QStringList{QStringLiteral("Ayşe Öğretmen")});
    subHeadings(kPersonnelHeading, cursor(QStringLiteral("cur_alt2x")));
    // Rows of the table come first, the five built-in names after them in fixed order.
    EXPECT_EQ(names("cur_alt2x"), QStringList({"Yol", "MAAŞ", "EKDERS", "BİREBİR", "KOMİSYON", "PRİM"}));
}

TEST_F(Ledger, TransactionFilters)
{
    auto& G = core::g();
    const QDate d(2023, 10, 1);
    // The first three bookings count. The fourth belongs to season 2022 and the fifth is deleted,
    // so the sum without a filter is 100 + 200 + 300 = 600.
    booking(10, -99, -1, 0, 100, d);
    booking(10, -99, -5, 7, 200, d);
    booking(10, 3, 0, 7, 300, d);
    booking(10, -99, -1, 0, 400, d, 2022);
    booking(-10, -99, -1, 0, 500, d);
    ASSERT_TRUE(openSection(*section(QStringLiteral("Personel"))));
    struct Case {
        qint64 ana, alt, cari;
        const char* sum;
    } cases[] = {{0, 0, 0, "600.00"}, {-99, 0, 0, "300.00"}, {-99, -1, 0, "100.00"}, {0, -1, 0, "600.00"},
                 {0, 0, 7, "500.00"}, {0, 0, -3, "600.00"}, {-99, -5, 7, "200.00"}};
    for (const Case& c : cases) {
        // The filter has no parameters; readTransactions takes the selection from these three
        // globals.
        G.ak_anano = c.ana;
        G.ak_altno = c.alt;
        G.ak_carino = c.cari;
        ASSERT_TRUE(readTransactions());
        EXPECT_EQ(totals(cursor(QStringLiteral("cur_islem"))).toplam.toString(2), c.sum) << c.ana << " " << c.alt << " " << c.cari;
    }
}

TEST_F(Ledger, BookingsKeysDefinitionsAndReports)
{
    auto& G = core::g();
    ASSERT_TRUE(openSection(*section(QStringLiteral("Personel"))));
    ASSERT_TRUE(readTransactions());
    // A personnel booking under the fixed heading and "PRİM"; a key of 10000 referred to.
    Booking b;
    b.ana = personnelHeadingName();
    b.anaKey = kPersonnelHeading;
    b.alt = QStringLiteral("PRİM");
    // The built-in sub headings have negative keys instead of table records; PRİM is -5.
    b.altKey = -5;
    b.cari = QStringLiteral("Ayşe");
    b.cariKey = 10000;
    b.tarih = QDate(2023, 10, 5);
    b.vade = QDate(2023, 11, 5);
    b.toplam = *Decimal::parse(u"1500.255");
    b.odenen = *Decimal::parse(u"1500");
    b.odemetur = QStringLiteral("Nakit");
    // With 0 here the save adds a row.
    G.sql_yer = 0;
    ASSERT_TRUE(saveBooking(b)) << G.hata.toStdString();
    EXPECT_TRUE(G.hesapla.toBool());
    auto stored = conn().scalar(QStringLiteral("SELECT urunid || ',' || urun2id || ',' || urun3id || ',' || kes_sil_ad || ',' || "
                                               "toplam || ',' || kayitalan FROM wwgg4"));
    // 1500.255 is stored rounded to 1500.26, and the name of the person recording it is cut to
    // twenty characters.
    EXPECT_EQ(stored->toString(), QStringLiteral("-99,-5,10000,10,1500.26,Muhasebe Görevlisi U"));
    // The save has read the list again, so the new booking is there without another call.
    EXPECT_EQ(cursor(QStringLiteral("cur_islem")).count(), 1);

    // A definition of one character is refused; a sub heading copies its parent.
    G.a_kessilad = 42;
    G.a_kessilada = QStringLiteral("Kira ");
    G.kessilad_alt = 11;
    G.sql_yer = 0;
    Definition one;
    // The blanks do not count towards the length: trimmed, this is one character.
    one.urun = QStringLiteral(" x ");
    EXPECT_FALSE(saveDefinition(11, one, QStringLiteral("cur_gg2")));
    EXPECT_EQ(G.hata, QStringLiteral("Eksik veri girişi (101)"));
    Definition sub;
    sub.urun = QStringLiteral("Ocak");
    sub.toplam = Decimal::fromInt(250);
    sub.tarih = QDate(2023, 9, 1);
    ASSERT_TRUE(saveDefinition(11, sub, QStringLiteral("cur_gg2")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT urun2 || '/' || urun2id FROM wwgg4 WHERE kes_sil_ad = 11"))->toString(),
              QStringLiteral("Kira/42"));

    // "Gönder": bounds inclusive, ascending by the chosen column.
    auto& cur = cursor(QStringLiteral("cur_islem"));
    // Removes the booking saved above but keeps the columns, which are looked up by name below.
    cur.clear();
    const struct {
        const char* ana;
        int day;
        double amount;
    } rows[] = {{"Çay", 3, 30}, {"Bina", 1, 10}, {"Zam", 9, 90}, {"Aidat", 5, 50}};
    for (const auto& r : rows) {
        const int o = cur.appendRow();
        cur.setValue(o, cur.columnIndex(u"urun"), QString::fromUtf8(r.ana));
        cur.setValue(o, cur.columnIndex(u"tarih"), QDate(2023, 10, r.day).startOfDay());
        cur.setValue(o, cur.columnIndex(u"toplam"), r.amount);
    }
    auto& gid = cursor(QStringLiteral("giderler"));
    // The number picks the sort column: 1 is the date, 2 the name, 5 the total. An invalid date
    // leaves that end of the range open.
    reportRows(cur, 1, QDate(), QDate(), gid);
    EXPECT_EQ(names("giderler"), QStringList({"Bina", "Çay", "Aidat", "Zam"}));
    EXPECT_EQ(G.siralama.toString(), QStringLiteral("İşlem Tarihi Sıralı"));
    // Days 3 and 5 are the bounds themselves and both belong to the result: Çay on the 3rd and
    // Aidat on the 5th, now sorted by name.
    reportRows(cur, 2, QDate(2023, 10, 3), QDate(2023, 10, 5), gid);
    EXPECT_EQ(names("giderler"), QStringList({"Aidat", "Çay"}));
    reportRows(cur, 5, QDate(), QDate(2023, 10, 5), gid);
    EXPECT_EQ(names("giderler"), QStringList({"Bina", "Çay", "Aidat"}));
    EXPECT_EQ(G.siralama.toString(), QStringLiteral("Toplam Miktar Sıralı"));
}

TEST_F(Ledger, InstalmentsCountAndSave)
{
    auto& G = core::g();
    auto& t = cursor(QStringLiteral("taksitler"));
    makeInstalments(t);
    // Rows that come into use get the given amount. The first row was there before, so it keeps
    // its 0.
    setInstalmentCount(t, 6, Decimal::fromInt(100));
    // The fourth to sixth get their own amounts, then the count goes down and up again.
    for (int r = 3; r < 6; ++r) t.setValue(r, t.columnIndex(u"miktar"), 400 + r);
    EXPECT_EQ(setInstalmentCount(t, 3, Decimal::fromInt(100)), 3);
    EXPECT_EQ(t.count(), 3);
    // Lowering the count did not erase the typed amounts: 403, 404 and 405 come back, and just the
    // seventh and eighth rows, used for the first time, get 77.
    EXPECT_EQ(setInstalmentCount(t, 8, Decimal::fromInt(77)), 8);
    QStringList amounts;
    for (int p = 0; p < t.count(); ++p) amounts << t.number(t.rowAt(p), t.columnIndex(u"miktar")).toString(0);
    EXPECT_EQ(amounts.join(u','), QStringLiteral("0,100,100,403,404,405,77,77"));
    // The count is held between 1 and 24, and the value returned is the one in force.
    EXPECT_EQ(setInstalmentCount(t, 40, {}), 24);
    EXPECT_EQ(setInstalmentCount(t, 0, {}), 1);
    setInstalmentCount(t, 3, {});
    dateInstalments(t, QDate(2023, 1, 31), QStringLiteral("Banka A"));
    // Each date is one month after the one before: 31 January, 28 February, 28 March. Counting
    // from the first date would give 31 March.
    EXPECT_EQ(t.date(2, t.columnIndex(u"vadetar")), QDate(2023, 3, 28));

    ASSERT_TRUE(openSection(*section(QStringLiteral("Gider"))));
    G.ak_ana = QStringLiteral("Kira");
    // Becomes urunid of each instalment; the bank name goes to urun4, and nothing is paid yet.
    G.ak_anano = 12;
    ASSERT_TRUE(saveInstalments(t, QStringLiteral("Banka A"), 3)) << G.hata.toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(aciklama || ':' || urunid || ':' || urun4 || ':' || odenen, ' ') "
                                           "FROM wwgg4 WHERE kes_sil_ad = 8"))->toString(),
              QStringLiteral("1.Taksit:12:Banka A:0 2.Taksit:12:Banka A:0 3.Taksit:12:Banka A:0"));
    EXPECT_EQ(cursor(QStringLiteral("cur_islem")).count(), 3);

    // A refused row undoes the whole batch.
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON wwgg4 WHEN NEW.aciklama = '3.Taksit' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              1);
    EXPECT_FALSE(saveInstalments(t, QStringLiteral("Banka A"), 3));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM wwgg4 WHERE kes_sil_ad = 8"))->toInt(), 3);

    // Stored, but the list cannot be read again: still a save (pressing again would book them twice).
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TRIGGER no_third")), 1);
    // This text becomes part of the condition for reading the list, so the inserts succeed and the
    // read after them fails.
    G.ak_kosul_c = QStringLiteral("no_such_column = 1");
    EXPECT_TRUE(saveInstalments(t, QStringLiteral("Banka A"), 3));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM wwgg4 WHERE kes_sil_ad = 8"))->toInt(), 6);
}
