// The transfers of the previous version's tables, over fixture tables in a season folder.

#include "service/transfers.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "platform/table/dbf_reader.h"
#include "support/dbf_writer.h"
#include "support/test_env.h"
#include "core/write_faults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

using core::g;
using testing_support::DbfWriter;

// Global for the same lookup reason: QString itself is declared there.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }
const QString kCode = QStringLiteral("314159");

// Gives each test a connected database, the accepted access code and an empty season folder for
// old tables. The tests write DBF files there, start a TransferRun on the folder and compare its
// returned text, its counters `n` and the stored rows. They are parameterised, so each body must
// hold on both database drivers.
class TransferTest : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        testenv::DbBothTest::SetUp();
        core::menu::mainActivationReset();
        core::installSettings().transferAccessCode = kCode;
        // The folder name is the season: the rows made by the helpers below carry sezon 2023 to
        // match it.
        folder_ = QDir(workdir()).filePath(QStringLiteral("2023"));
        ASSERT_TRUE(QDir().mkpath(folder_));
    }
    // Inserts a student of season 2023 and branch 1 and returns the record number. A failed insert
    // is reported and gives 0, so the test goes on to its other checks.
    qint64 student(const char* name, const char* no = "")
    {
        auto id = conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8(name)}, {u8("no"), u8(no)}, {u8("sezon"), 2023},
                                                     {u8("darum_a"), 1}, {u8("kes_sil_ad"), 0}});
        EXPECT_TRUE(id) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    qint64 teacher(const char* name)
    {
        auto id = conn().insertRow(g().sql_ogretmen, {{u8("adisoyadi"), u8(name)}, {u8("sezon"), 2023}, {u8("darum_a"), 1}});
        EXPECT_TRUE(id) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    // A query that fails is reported with its text and gives -1, which none of the expected counts
    // can equal.
    qint64 count(const QString& sql, const platform::Params& p = {})
    {
        auto v = conn().scalar(sql, p);
        EXPECT_TRUE(v) << sql.toStdString() << conn().lastError().toStdString();
        return v ? v->toLongLong() : -1;
    }
    QString folder_;
};

// Works on a table in memory, without a file or a run, to pin down the fixed-width texts made from
// one old plan row.
TEST_P(TransferTest, FeeTextOfAnOldPlan)
{
    DbfWriter w({{u8("OGRENCI"), 'C', 30}, {u8("TOPLAM"), 'N', 10, 2}, {u8("TESVIK"), 'N', 10, 2}, {u8("IND1M"), 'N', 10, 2},
                 {u8("IND1O"), 'N', 3}, {u8("EGITIM"), 'N', 10, 2}, {u8("YEMEK"), 'N', 10, 2}});
    w.row({u8("A"), u8("800"), u8("0"), u8("100"), u8("10"), u8("750.5"), u8("49.49")});
    w.row({u8("B"), u8("800"), u8("123456"), u8("0"), u8("0"), u8("0"), u8("0")});
    auto rs = platform::parseDbf(w.table(), QByteArray(), true);
    ASSERT_TRUE(rs);
    QString rez4;
    const auto text = service::oldPlanFeeText(*rs, 0, &rez4);
    ASSERT_TRUE(text);
    // Four fields of ten: 800 from TOPLAM, 100 from IND1M, their sum 900, and 0 from TESVIK. Six
    // pairs follow, an amount in seven places and a rate in three. Only the first pair has columns
    // in this table; the other five read as zero.
    EXPECT_EQ(*text, u8("800       100       900       0         100.00 10 0.00   0  0.00   0  0.00   0  0.00   0  0.00   0  "));
    // Five fields of five places in whole numbers: 750.5 becomes 751 and 49.49 becomes 49. The
    // three parts without a column are 0.
    EXPECT_EQ(rez4, u8("751  49   0    0    0    "));
    // The second row, with 123456 in TESVIK, gives no text at all instead of a cut one. The
    // pointer for the second text may be null.
    EXPECT_FALSE(service::oldPlanFeeText(*rs, 1, nullptr));
}

// Five old rows, each a different case: an equal name, a name that is only the start of a stored
// one, no name, a name stored twice, and a new name.
TEST_P(TransferTest, StudentsOverwriteOnlyAnEqualNameAndListTheRest)
{
    const qint64 ali = student("ALİ VELİ"), ayse1 = student("AYŞE KARA"), ayse2 = student("AYŞE KARA");
    student("AHMET YILMAZ");
    DbfWriter w({{u8("NO"), 'C', 10}, {u8("ADISOYADI"), 'C', 30}, {u8("SINIF"), 'C', 10}, {u8("DOGTAR"), 'D', 8},
                 {u8("VELIADR1"), 'C', 30}, {u8("VELIADR2"), 'C', 30}, {u8("VELIADR3"), 'C', 30}, {u8("GELOKULNO"), 'N', 6}});
    // The first row also holds the odd values: a number with leading blanks, a date in 1899 and an
    // address whose middle part is empty.
    w.row({u8("  123"), u8("ALİ VELİ"), u8("9-A"), u8("18990101"), u8("Cad. 1"), QString(), u8("Ankara"), u8("42")})
        .row({u8("7"), u8("AHMET"), u8("9-B"), QString(), QString(), QString(), QString(), QString()})
        .row({u8("8"), QString(), u8("9-B"), QString(), QString(), QString(), QString(), QString()})
        .row({u8("9"), u8("AYŞE KARA"), u8("10-A"), u8("20080515"), QString(), QString(), QString(), QString()})
        .row({u8("10"), u8("ZEYNEP ÖZ"), u8("10-A"), u8("20410101"), QString(), QString(), QString(), QString()});
    ASSERT_TRUE(w.save(folder_, u8("OGRENCI")));
    // Keeps the file's bytes from before the run; the comparison further down shows that a
    // transfer only reads the old table.
    const QByteArray before = [&] {
        QFile f(folder_ + u8("/OGRENCI.dbf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    service::TransferRun run(folder_);
    // A wrong code returns the refusal text and must leave the four prepared students as they
    // were.
    EXPECT_EQ(run.students(u8("1")), service::TransferRun::refusal());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogrenciler")), 4);
    // "0" is the answer for success; other outcomes come back as a message in words.
    ASSERT_EQ(run.students(kCode), u8("0")) << g().hata.toStdString();
    // Five rows read: ALİ VELİ and AYŞE KARA overwritten, ZEYNEP ÖZ added, and AHMET and the
    // nameless row not written, so 2 + 1 + 2 = 5.
    EXPECT_EQ(run.n.ebil_t, 5);
    EXPECT_EQ(run.n.ebil_d, 2);
    EXPECT_EQ(run.n.ebil_y, 1);
    EXPECT_EQ(run.n.etak_t, 2);
    // A row with a name is listed by it; a nameless one by its position, counted from 1.
    EXPECT_EQ(run.notWritten, (QStringList{u8("AHMET"), u8("Kayıt 3: adı boş")}));
    // Reads one column of one student. A column name cannot be bound, so it goes into the
    // statement text.
    auto one = [&](const char* column, qint64 rec) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM wwogrenciler WHERE rec_no = :r").arg(QLatin1String(column)),
                             {{u8("r"), rec}});
    };
    // The old number is trimmed and right-aligned in ten places: seven blanks and 123.
    EXPECT_EQ(one("no", ali)->toString(), u8("       123"));
    EXPECT_EQ(one("sinif", ali)->toString(), u8("9-A"));
    // Dates before 1900 or after 2040 are no date: the empty date on a new row, and an
    // overwritten row without one keeps its NULL.
    EXPECT_TRUE(one("dogtar", ali)->isNull());
    EXPECT_EQ(one("dogtar", ayse1)->toString(), u8("15/05/2008"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogrenciler WHERE adisoyadi = 'ZEYNEP ÖZ' AND dogtar = '  /  /    '")), 1);
    // The three address parts are joined with a blank each, so the empty middle part leaves two
    // blanks in a row.
    EXPECT_EQ(one("akraadres", ali)->toString(), u8("Cad. 1  Ankara"));
    EXPECT_EQ(one("gelokulno", ali)->toString(), u8("        42"));
    EXPECT_EQ(one("sinif", ayse1)->toString(), u8("10-A"));
    // Of two students with an equal name the first is overwritten and the second keeps its own
    // class.
    EXPECT_NE(one("sinif", ayse2)->toString(), u8("10-A"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogrenciler WHERE adisoyadi = 'ZEYNEP ÖZ' AND sezon = 2023 AND darum_a = 1")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogrenciler WHERE adisoyadi = 'AHMET'")), 0);
    QFile f(folder_ + u8("/OGRENCI.dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // Teachers: short names skipped, a wrong code does nothing; an unused date-time field and
    // the null-flags field of a newer table take nothing away.
    DbfWriter t({{u8("ADISOYADI"), 'C', 30}, {u8("OGRTEL1"), 'C', 15}, {u8("BRANS"), 'C', 20}, {u8("KAYITTAR"), 'T', 8},
                 {u8("_NullFlags"), '0', 1}});
    // ALİ has three letters and is skipped, AYLA has four and is stored. Rows may give fewer
    // values than the table has columns.
    t.row({u8("ALİ"), QString(), QString()}).row({u8("AYLA"), u8("555"), u8("MATEMATİK"), u8("20230901080000")});
    ASSERT_TRUE(t.save(folder_, u8("ogretmen")));
    // Teachers answer a wrong code with an empty text, unlike students and classes, which return
    // refusal().
    EXPECT_EQ(run.teachers(u8("0")), QString());
    EXPECT_EQ(run.teachers(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_d, 1);
    // The same run object counted 5 here for the students, so the counters start afresh with each
    // transfer.
    EXPECT_EQ(run.n.ebil_t, 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogretmen WHERE adisoyadi = 'AYLA' AND brans = 'MATEMATİK'")), 1);
}

// A class is known by its name and level together: 9-A at level 9 exists, so 9-B at level 9 and
// 9-A at level 10 are missing. The two students in 9-B add it once, and the student without a
// class adds nothing.
TEST_P(TransferTest, ClassCompletionAddsOnlyTheMissingClassOfEachLevel)
{
    for (const auto& [name, cls, level] : {std::tuple{"A", "9-A", 9}, {"B", "9-B", 9}, {"C", "9-B", 9}, {"D", "9-A", 10}, {"E", "", 9}})
        ASSERT_TRUE(conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8(name)}, {u8("sinif"), u8(cls)}, {u8("seviye"), level},
                                                       {u8("sezon"), 2023}, {u8("darum_a"), 1}, {u8("kes_sil_ad"), 0}}));
    ASSERT_TRUE(conn().insertRow(g().sql_sinif, {{u8("sinifadi"), u8("9-A")}, {u8("seviye"), 9}, {u8("sezon"), 2023}, {u8("darum_a"), 1}}));
    service::TransferRun run(folder_);
    EXPECT_EQ(run.completeClasses(u8("0")), service::TransferRun::refusal());
    ASSERT_EQ(run.completeClasses(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_t, 2);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwsinif1 WHERE sinifadi = '9-B' AND seviye = 9")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwsinif1 WHERE sinifadi = '9-A' AND seviye = 10")), 1);
    ASSERT_EQ(run.completeClasses(kCode), u8("0"));
    // The first call stored both classes, so a second one finds none missing, and its counter
    // shows 0 and not the earlier 2.
    EXPECT_EQ(run.n.ebil_t, 0);
}

TEST_P(TransferTest, MissingOldTableNamesItsPath)
{
    service::TransferRun run(folder_);
    // The text gives the season folder and the table name, joined by a backslash and without the
    // file ending.
    EXPECT_EQ(run.teachers(kCode), u8("2023\\ogretmen dosyası bulunamadı"));
}

// Old expenses and incomes go into one table, wwgg4, with their headings created as needed. A
// repeated run has to recognise both entries and headings.
TEST_P(TransferTest, LedgerCarriesHeadingsOnceAndASecondRunWritesNothing)
{
    DbfWriter gider({{u8("GIDER1"), 'C', 30}, {u8("GIDER2"), 'C', 30}, {u8("TARIH"), 'D', 8}, {u8("MIKTAR"), 'N', 10, 2},
                     {u8("ACIKLAMA"), 'C', 40}});
    // KIRA has no second heading, FATURA/ELEKTRİK comes twice and must create its headings once,
    // and the last row has no first heading and is not carried.
    gider.row({u8("KIRA"), QString(), u8("20230901"), u8("1500"), u8(" Eylül kirası ")})
        .row({u8("FATURA"), u8("ELEKTRİK"), u8("20230902"), u8("300.25"), QString()})
        .row({u8("FATURA"), u8("ELEKTRİK"), u8("20231002"), u8("310"), QString()})
        .row({QString(), u8("SU"), u8("20231003"), u8("10"), QString()});
    ASSERT_TRUE(gider.save(folder_, u8("ggider")));
    DbfWriter gelir({{u8("GIDER1"), 'C', 30}, {u8("GIDER2"), 'C', 30}, {u8("TARIH"), 'D', 8}, {u8("MIKTAR"), 'N', 10, 2},
                     {u8("ACIKLAMA"), 'C', 40}});
    gelir.row({u8("KANTİN"), u8("ÇAY"), u8("20230905"), u8("50"), QString()});
    ASSERT_TRUE(gelir.save(folder_, u8("ggelir")));

    service::TransferRun run(folder_);
    ASSERT_EQ(run.ledger(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_y, 3);  // KIRA, FATURA, KANTİN
    EXPECT_EQ(run.n.etak_y, 2);  // ELEKTRİK, ÇAY
    EXPECT_EQ(run.notWritten.size(), 1);
    // Expenses are stored with kes_sil_ad 8, three of the four rows; the income row is stored with
    // 9.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwgg4 WHERE kes_sil_ad = 8")), 3);
    // urun6id ties an entry to its old row. The first expense row has 1 and the first income row
    // 5001, so the two tables do not share a number.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwgg4 WHERE kes_sil_ad = 9 AND urun6id = 5001")), 1);
    // With no second heading urun2id stays 0, and the blanks around the note are trimmed.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwgg4 WHERE kes_sil_ad = 8 AND urun = 'KIRA' AND urun2id = 0 AND "
                       "aciklama = 'Eylül kirası' AND urun6id = 1")),
              1);
    // Taken after the first run; the second must leave the table at exactly this size.
    const qint64 all = count(u8("SELECT COUNT(*) FROM wwgg4"));
    service::TransferRun again(folder_);
    ASSERT_EQ(again.ledger(kCode), u8("0"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwgg4")), all);
    EXPECT_EQ(again.n.ebil_y + again.n.etak_y, 0);
}

// Plans and payments of one student, each carried twice. A repeated plan is overwritten and a
// repeated payment is recognised, so neither adds rows.
TEST_P(TransferTest, FeesOverwriteOnASecondRunAndPaymentsKeepTheirPayer)
{
    const qint64 s = student("DENİZ AK");
    DbfWriter plans({{u8("OGRENCI"), 'C', 30}, {u8("TOPLAM"), 'N', 10, 2}, {u8("INFO0"), 'C', 60}, {u8("INFO1"), 'C', 60},
                     {u8("INFO2"), 'C', 60}, {u8("INFO5"), 'C', 60}});
    // An installment line has fixed places: the date in the first 10 characters, the number in the
    // next 10, the amount in 10, the bank in 15, and the note from position 45 on.
    const QString line1 = u8("01/10/2023") + u8("B-1").leftJustified(10) + u8("200").leftJustified(10) +
                          u8("ZİRAAT").leftJustified(15) + u8("ilk taksit");
    // The first row has three installments in INFO1, INFO2 and INFO5. The second names no stored
    // student, and the third has a total of 0.
    plans.row({u8("DENİZ AK"), u8("800"), QString(), line1, line1, line1})
        .row({u8("KİMSE"), u8("800"), QString(), line1, QString(), QString()})
        .row({u8("DENİZ AK"), u8("0"), QString(), QString(), QString(), QString()});
    ASSERT_TRUE(plans.save(folder_, u8("muhogrenci3")));
    service::TransferRun run(folder_);
    ASSERT_EQ(run.fees(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_y, 1);
    // One new plan with its three installments; the other two rows add nothing.
    EXPECT_EQ(run.n.etak_y, 3);
    EXPECT_EQ(run.n.epes_t, 0);
    const platform::Params st{{u8("s"), s}};
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE rec_ogr = :s AND islem = 'TAXIT'"), st), 3);
    // The installment number comes from the column's name: INFO5 gives "5.Taksit" though it is the
    // third line filled.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE rec_ogr = :s AND taksit = '5.Taksit' AND banka = 'ZİRAAT' "
                       "AND miktar = 200 AND tarih = '01/10/2023'"),
                    st),
              1);
    // Rows that cannot be carried, for want of a student or of a total, get stars as their mark.
    // Rows are counted from 1.
    EXPECT_EQ(run.mark(u8("muhogrenci3"), 2), u8("* * *"));
    EXPECT_EQ(run.mark(u8("muhogrenci3"), 3), u8("* * *"));
    const qint64 rows = count(u8("SELECT COUNT(*) FROM wwmuhasebe"));
    service::TransferRun again(folder_);
    ASSERT_EQ(again.fees(kCode), u8("0"));
    EXPECT_EQ(again.n.ebil_d, 1);
    // What counted as new in the first run now counts as overwritten, with the same numbers, and
    // the row total stays equal.
    EXPECT_EQ(again.n.etak_d, 3);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwmuhasebe")), rows);
    EXPECT_EQ(again.mark(u8("muhogrenci3"), 2), u8("* * *"));  // kept in the marks file

    DbfWriter pay({{u8("OGRENCI"), 'C', 30}, {u8("ODEMETAR"), 'D', 8}, {u8("ODEMETUR"), 'C', 10}, {u8("MIKTAR"), 'N', 10, 2},
                   {u8("ODEYEN"), 'C', 30}, {u8("ACIKLAMA1"), 'C', 30}, {u8("TARSAAT"), 'C', 20}});
    // The second payment has an amount of 0 and is passed over: it is not stored and its mark
    // stays empty.
    pay.row({u8("DENİZ AK"), u8("20231005"), u8("Nakit"), u8("200"), u8("ANNESİ"), u8("ekim  "), u8("05/10/2023 10:00")})
        .row({u8("DENİZ AK"), u8("20231006"), u8("Nakit"), u8("0"), u8("BABASI"), QString(), u8("06/10/2023 10:00")});
    ASSERT_TRUE(pay.save(folder_, u8("MUHODEME2")));
    ASSERT_EQ(run.payments(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_y, 1);
    // The payer comes over from ODEYEN into kayitalan, the note without its trailing blanks, and
    // the date as day/month/year text.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE islem = 'ODEME' AND kayitalan = 'ANNESİ' AND aciklama = 'ekim' "
                       "AND tarih = '05/10/2023' AND tahsil = 200")),
              1);
    // A carried payment is marked with the student's name. The mark is asked for in small letters
    // although the file was saved in capitals.
    EXPECT_EQ(run.mark(u8("muhodeme2"), 1), u8("DENİZ AK"));
    EXPECT_TRUE(run.mark(u8("muhodeme2"), 2).isEmpty());
    service::TransferRun third(folder_);
    ASSERT_EQ(third.payments(kCode), u8("0"));
    // A fresh run object meets the same payment and counts it without storing a second one.
    EXPECT_EQ(third.n.ebil_d, 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwmuhasebe WHERE islem = 'ODEME'")), 1);
    // Reads the old table again to see that its payer is still there. The path goes without its
    // ending, and the column is found in small letters.
    auto old = platform::readDbf(folder_ + u8("/MUHODEME2"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->text(0, old->columnIndex(u"odeyen")), u8("ANNESİ"));
}

// Interviews need a student of that name and are carried once. Lessons also accept the beginning
// of a stored name, for student and teacher alike.
TEST_P(TransferTest, InterviewsCarryOnceAndLessonsMatchByTheStartOfTheName)
{
    const qint64 s = student("EMRE CAN", "12");
    student("EMRE CANSU");
    student("ELİF");
    const qint64 t = teacher("MELEK ÖĞRETMEN");
    DbfWriter notes({{u8("ADISOYADI"), 'C', 30}, {u8("ACIKLAMA"), 'M', 10}, {u8("GORUS"), 'C', 20}, {u8("TARIH"), 'D', 8}});
    // The text has 520 characters. The first two columns it fills hold 250 each, which the length
    // checks below confirm. The second row names nobody in the database.
    notes.row({u8("EMRE CAN"), QString(260, u'ş') + QString(260, u'x'), u8("ANNE"), u8("20231010")})
        .row({u8("YOK KİŞİ"), u8("not"), u8("BABA"), u8("20231011")});
    ASSERT_TRUE(notes.save(folder_, u8("v_ogrenci")));
    service::TransferRun run(folder_);
    // The second argument is the kind of note: the rows are stored with it as kes_sil_ad, here 1.
    ASSERT_EQ(run.interviews(kCode, 1), u8("0"));
    EXPECT_EQ(run.n.ebil_t, 2);
    EXPECT_EQ(run.n.etak_t, 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM v_gorusme WHERE ogrenci_id = :s AND kes_sil_ad = 1 AND length(aciklama) = 250 "
                       "AND length(aciklama2) = 250 AND tarih = '10/10/2023'"),
                    {{u8("s"), s}}),
              1);
    // The old table as the user sees it, with a column isaret added that tells for each row
    // whether it was carried.
    const platform::ResultSet shown = run.withMarks(u8("v_ogrenci"));
    EXPECT_EQ(shown.text(0, shown.columnIndex(u"isaret")), u8("Aktarıldı"));
    EXPECT_EQ(shown.text(1, shown.columnIndex(u"isaret")), u8("yok"));
    service::TransferRun again(folder_);
    ASSERT_EQ(again.interviews(kCode, 1), u8("0"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM v_gorusme")), 1);

    DbfWriter lessons({{u8("OGRENCI"), 'C', 25}, {u8("OGRETMEN"), 'C', 25}, {u8("DERSTAR"), 'D', 8}, {u8("ACIKLAMA"), 'C', 40},
                       {u8("DERS"), 'C', 20}});
    // MELEK finds MELEK ÖĞRETMEN, and EMRE finds EMRE CAN, the first stored of the two it could
    // begin. The third row has no student and the fourth a teacher who is not stored, so two
    // lessons remain.
    lessons.row({u8("EMRE CAN"), u8("MELEK"), u8("20231012"), QString(40, u'a'), u8("FİZİK")})
        .row({u8("EMRE"), u8("MELEK ÖĞRETMEN"), u8("20231013"), QString(), QString()})
        .row({QString(), u8("MELEK"), u8("20231014"), QString(), QString()})
        .row({u8("ELİF"), u8("NAZ"), u8("20231015"), QString(), QString()});
    ASSERT_TRUE(lessons.save(folder_, u8("birebir")));
    ASSERT_EQ(run.lessons(kCode), u8("0"));
    EXPECT_EQ(run.n.ebil_y, 3);
    EXPECT_EQ(run.n.etak_y, 1);
    EXPECT_EQ(run.n.etak_d, 1);
    EXPECT_EQ(run.n.ebil_t, 2);
    const QString table = g().sql_birebir.toString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ogr_id = :s AND ogt_id = :t AND derstur = 1").arg(table),
                    {{u8("s"), s}, {u8("t"), t}}),
              2);
    // The 40 letters of the first lesson's note are cut to 30.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(aciklama) = 30").arg(table)), 1);
}

// Tells apart three failures: a commit that fails loses the whole batch, an insert refused by the
// database ends the run, and a row with a NUL character is left out while the run goes on.
TEST_P(TransferTest, StudentsCountOnlyStoredRowsAndARowWithANulIsRefusedAlone)
{
    student("ALİ VELİ");
    DbfWriter w({{u8("NO"), 'C', 10}, {u8("ADISOYADI"), 'C', 30}, {u8("SINIF"), 'C', 10}, {u8("OKUL"), 'C', 20}});
    // The NUL is joined on as a QChar, since text converted from a plain C string would end at it.
    w.row({u8("1"), u8("ALİ VELİ"), u8("9-A"), QString()})
        .row({u8("2"), u8("NUL KIZ"), u8("9-A"), u8("ATA") + QChar(0) + u8("TÜRK")})
        .row({u8("3"), u8("CAN ÖZ"), u8("9-B"), QString()})
        .row({u8("4"), u8("RED EDİLEN"), u8("9-B"), QString()})
        .row({u8("5"), u8("SONRAKİ"), u8("9-B"), QString()});
    ASSERT_TRUE(w.save(folder_, u8("OGRENCI")));
    auto stored = [&] { return count(u8("SELECT COUNT(*) FROM wwogrenciler")); };

    // The database ends the whole batch on a commit that cannot be made: nothing is counted.
    testenv::failCommitAfter(conn(), g().sql_ogrenci, u8("adisoyadi"), u8("CAN ÖZ"));
    service::TransferRun failing(folder_);
    EXPECT_NE(failing.students(kCode), u8("0"));
    // Just the student stored beforehand. The counters must be 0 as well, or they would report
    // rows that were rolled back.
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(failing.n.ebil_y + failing.n.ebil_d, 0);
    // Takes away what made the commit fail, so that the next run meets only the refused row.
    ASSERT_EQ(conn().exec(u8("DROP TRIGGER dangle_wwogrenciler")), 1);

    // A refused insert ends the run; the rows before it are stored and counted, it is not.
    testenv::refuseRows(conn(), g().sql_ogrenci, u8("adisoyadi"), u8("RED EDİLEN"));
    service::TransferRun run(folder_);
    EXPECT_EQ(run.students(kCode), u8("SQL bağlantı hatası (102)"));
    // Row 1 overwrites ALİ VELİ, row 2 is left out for its NUL, row 3 is added, and row 4 stops
    // the run before row 5 is reached.
    EXPECT_EQ(run.n.ebil_d, 1);
    EXPECT_EQ(run.n.ebil_y, 1);  // CAN ÖZ; the NUL row is refused alone and the run went on
    EXPECT_EQ(run.n.etak_t, 1);
    ASSERT_EQ(run.notWritten.size(), 1);
    // The entry gives the name, the row number and the column that holds the NUL, so the row can
    // be found in the old table.
    EXPECT_TRUE(run.notWritten[0].startsWith(u8("NUL KIZ (kayıt 2): okul"))) << run.notWritten[0].toStdString();
    // ALİ VELİ from before and CAN ÖZ; the overwritten student adds no row.
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM wwogrenciler WHERE adisoyadi = 'NUL KIZ'")), 0);
}

// Marks are kept in a file outside the database and can be lost on their own. The stored rows must
// then be enough to prevent a second carry, and marks must not claim rows the database gave up.
TEST_P(TransferTest, InterviewsAreNotCarriedTwiceWhenTheirMarksAreLost)
{
    student("EMRE CAN");
    DbfWriter notes({{u8("ADISOYADI"), 'C', 30}, {u8("ACIKLAMA"), 'M', 10}, {u8("GORUS"), 'C', 20}, {u8("TARIH"), 'D', 8}});
    notes.row({u8("EMRE CAN"), u8("veli görüşmesi"), u8("ANNE"), u8("20231010")})
        .row({u8("EMRE CAN"), u8("veli görüşmesi"), u8("ANNE"), u8("20231010")})  // an equal row is carried too
        .row({u8("EMRE CAN"), u8("ikinci"), u8("BABA"), u8("20231011")})
        .row({u8("EMRE CAN"), u8("NUL") + QChar(0) + u8("lu"), u8("BABA"), u8("20231012")});
    ASSERT_TRUE(notes.save(folder_, u8("v_ogrenci")));
    // The marks cannot be written: a folder stands where their file goes.
    const QString marks = QDir(workdir()).filePath(u8("aktarim_2023_v_ogrenci.ktb"));
    ASSERT_TRUE(QDir().mkpath(marks));
    service::TransferRun run(folder_);
    const QString status = run.interviews(kCode, 1);
    // The failed marks file is reported, but with the number of rows carried, because those are
    // already stored and stay.
    EXPECT_TRUE(status.contains(u8("işaretleri yazılamadı; 3 kayıt aktarıldı"))) << status.toStdString();
    EXPECT_EQ(run.n.etak_t, 3);
    // The row with the NUL character counts as failed and is the one entry in notWritten.
    EXPECT_EQ(run.n.epes_t, 1);
    EXPECT_EQ(run.notWritten.size(), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM v_gorusme")), 3);

    // The next run knows its own rows; the guidance notes are another kind.
    ASSERT_TRUE(QDir(marks).removeRecursively());
    service::TransferRun again(folder_);
    ASSERT_EQ(again.interviews(kCode, 1), u8("0"));
    // Nothing is carried again although no mark was left: the rows are recognised in v_gorusme
    // itself.
    EXPECT_EQ(again.n.etak_t, 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM v_gorusme")), 3);
    // Column 4 is the mark, after the table's four columns. Row 1 is the second of the two equal
    // rows, so both were matched to a stored row.
    EXPECT_EQ(again.withMarks(u8("v_ogrenci")).text(1, 4), u8("Aktarıldı"));

    // Rows lost at a commit that cannot be made count as failed and carry no mark.
    ASSERT_EQ(conn().exec(u8("DELETE FROM v_gorusme")), 1);
    // The run before has written this file. Left in place, it would show the rows as carried
    // although the table was just emptied.
    QFile::remove(marks);
    testenv::failCommitAfter(conn(), u8("v_gorusme"), u8("gorusulen"), u8("BABA"));
    service::TransferRun third(folder_);
    EXPECT_NE(third.interviews(kCode, 1), u8("0"));
    EXPECT_EQ(third.n.etak_t, 0);
    // The three rows lost with the commit and the one with the NUL character.
    EXPECT_EQ(third.n.epes_t, 4);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM v_gorusme")), 0);
}

// TEST_P bodies run only when their suite is instantiated, which this line does for both drivers.
KURUM_BOTH_DRIVERS(TransferTest);

}  // namespace
