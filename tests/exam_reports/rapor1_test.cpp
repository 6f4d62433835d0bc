// Reports on chosen students over the merged results: their rows, averages and graph rows.

#include "core/globals.h"
#include "exam_reports/rapor0.h"
#include "exam_reports/rapor1.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;

namespace {

ResultSet& cur(const QString& n) { return platform::cursor(n); }

QString txt(const ResultSet& rs, int row, const char16_t* c) { return rs.text(row, rs.columnIndex(QStringView(c))).trimmed(); }
QString dec(const ResultSet& rs, int row, const char16_t* c) { return rs.number(row, rs.columnIndex(QStringView(c))).toString(); }

// Builds the level's student list and the merged results by hand, so no exam has to be read or
// merged. Tests choose students by their row in cur_ogrenci_2, fulldosya gathers the results of
// those chosen into cur_sele1_4, and the averages and graph rows are made from that set, so it
// must run after the choice and before either of them.
class Chosen : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        auto& G = g();
        // Two tests, one lesson and one kind of points give four averages: ort_1 and ort_2 for the
        // tests, ort_3 for the lesson and ort_4 for the points.
        G.maxtest = 2;
        G.maxders = 1;
        G.maxpuan = 1;
        G._dogyan = 4;
        G.r_dersler[1][6] = u"TÜRKÇE"_s;
        G.r_dersler[1][1] = u"DİL BİLGİSİ"_s;
        G.r_dersler[2][6] = u"MATEMATİK"_s;
        G.r_ssdbf[1][1] = 10;
        G.r_puanlar[1] = u"LGS PUANI"_s;
        ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
        o2.setColumns({platform::ColumnDef::text(u"no"_s, 10), platform::ColumnDef::text(u"adisoyadi"_s, 30),
                       platform::ColumnDef::text(u"okul"_s, 8), platform::ColumnDef::text(u"sinif"_s, 15),
                       platform::ColumnDef::text(u"bolum"_s, 5), platform::ColumnDef::numeric(u"rec_no"_s, 10)});
        student(u"ALİ"_s, 1);
        student(u"AYŞE"_s, 2);
        student(u"ÇAĞRI"_s, 3);
        sinav::dosyaolustur(cur(u"cur_sele1_3"_s));
        // Five exams; ALİ took 1, 3 and 5, AYŞE all five, ÇAĞRI none; a row matched to no one.
        for (int e = 1; e <= 5; ++e) {
            // ALİ's nets are 10, 12 and 14 and his points 301, 303 and 305, which makes the
            // averages easy to check by hand.
            if (e % 2) row(e, 1, 20, 10 + e, 4, 300 + e);
            row(e, 2, e == 2 ? 0 : 20, 18, 8, 400);
            row(e, 0, 20, 20, 0, 500);
        }
        sinav::chosenListOpen();
    }
    void student(const QString& name, int rec)
    {
        ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
        const int r = o2.appendRow();
        // The number is 100 plus rec, so "101" in a report shows that it came from this list by
        // way of the record number.
        o2.setValue(r, 0, QString::number(100 + rec));
        o2.setValue(r, 1, name);
        o2.setValue(r, 3, u"8-A"_s);
        o2.setValue(r, 5, rec);
    }
    // setField names no row and writes to the current one, which is the row just appended.
    void row(int exam, int ogr, int soru, int d, int y, int puan)
    {
        ResultSet& m = cur(u"cur_sele1_3"_s);
        const int r = m.appendRow();
        m.setField(u"sinavadi", u"SINAV %1"_s.arg(exam));
        // Differs on purpose from the names in the student list: a report showing "ALİ" must have
        // taken the name from there by ogr_id.
        m.setField(u"isim", u"SONUÇTAKİ AD"_s);
        m.setField(u"ogr_id", ogr);
        m.setField(u"sinav_id", exam);
        m.setField(u"ssayi10", soru);
        m.setField(u"ssayi11", 10);
        m.setField(u"testd10", d);
        m.setField(u"testy10", y);
        // Four decimal places in whole numbers: 11 correct and 4 wrong give (1100 - 100) * 100 =
        // 100000, which is 10.
        m.setField(u"testnet1", QVariant::fromValue(platform::Decimal::fromRaw((d * 100 - y * 25) * 100)));
        m.setField(u"testd11", 5);
        m.setField(u"testy11", 2);
        m.setField(u"puan10", puan);
        (void)r;
    }
};

TEST_F(Chosen, RowsAveragesAndOrders)
{
    // AYŞE is chosen before ALİ, so the order of choice differs from the name order expected in
    // the rows.
    EXPECT_TRUE(sinav::chooseStudent(1));
    EXPECT_TRUE(sinav::chooseStudent(0));
    EXPECT_FALSE(sinav::chooseStudent(0));  // never a second row
    EXPECT_TRUE(sinav::chooseStudent(2));
    EXPECT_EQ(cur(u"cur_ogrenci_3"_s).count(), 3);

    sinav::fulldosya();
    const ResultSet& rows = cur(u"cur_sele1_4"_s);
    // Three rows of ALİ and five of AYŞE.
    ASSERT_EQ(rows.count(), 8);  // ÇAĞRI took none; the unmatched rows never come
    EXPECT_EQ(txt(rows, rows.rowAt(0), u"isim"), u"ALİ"_s);  // name order of the level list
    EXPECT_EQ(txt(rows, rows.rowAt(0), u"ogno"), u"101"_s);
    EXPECT_EQ(txt(rows, rows.rowAt(2), u"sinavadi"), u"SINAV 5"_s);

    const sinav::AverageChoice all{true, true, true};
    sinav::baslikalantespit(all);
    EXPECT_EQ(g().ortbaslik.mid(1, 5), (QStringList{u"İsim sıralı liste"_s, u"Test net TÜRKÇE"_s, u"Test net MATEMATİK"_s,
                                                     u"Ders net DİL BİLGİSİ"_s, u"LGS PUANI"_s}));
    sinav::ortalamabul(all);
    EXPECT_EQ(g().ortadet, 4);
    ResultSet& avg = cur(u"tumsinav_ort"_s);
    // ÇAĞRI is chosen but has no results, so he gets no averages row either.
    ASSERT_EQ(avg.count(), 2);
    sinav::ortalamaSirala(1);
    EXPECT_EQ(g().sirakriter, u"İsim sıralı liste"_s);
    int ali = avg.rowAt(0);
    EXPECT_EQ(txt(avg, ali, u"isim"), u"ALİ"_s);
    EXPECT_EQ(dec(avg, ali, u"sinadet"), u"3"_s);
    EXPECT_EQ(dec(avg, ali, u"ort_1"), u"12"_s);     // (10 + 12 + 14) / 3
    EXPECT_EQ(dec(avg, ali, u"ort_3"), u"4.5"_s);    // 5 - 2/4
    EXPECT_EQ(dec(avg, ali, u"ort_4"), u"303"_s);
    // Sort numbers follow the headings in ortbaslik, where 1 is the name, so 5 is the points held
    // in ort_4. AYŞE's 400 comes before ALİ's 303.
    sinav::ortalamaSirala(5);
    EXPECT_EQ(txt(avg, avg.rowAt(0), u"isim"), u"AYŞE"_s);  // highest points first
    EXPECT_EQ(g().sirakriter, u"LGS PUANI Sıralı Liste"_s);
}

TEST_F(Chosen, GraphRows)
{
    sinav::chooseStudent(0);
    sinav::chooseStudent(1);
    sinav::fulldosya();
    sinav::grafikTumu(true, false);
    const ResultSet& gr = cur(u"grafik"_s);
    EXPECT_EQ(gr.count(), 3 + 4);  // AYŞE's exam 2 has no questions in test 1
    sinav::grafikTumu(false, false);
    // A call with both choices off must empty the set, not leave the seven earlier rows.
    EXPECT_EQ(gr.count(), 0);

    struct Case {
        int d, y, soru;
        const char* net;
        const char* basari;
        int bar;
    };
    // The bar is half the success rate, rounded up at the half and never below 0: 5 of 20 is 25,
    // so 12.5 becomes 13. With 8 wrong the net is -2 and the rate -10, but the bar stays 0.
    for (const Case& c : {Case{5, 0, 20, "5", "25", 13}, Case{0, 8, 20, "-2", "-10", 0}, Case{20, 0, 20, "20", "100", 50},
                          Case{0, 0, 0, "0", "0", 0}}) {
        SCOPED_TRACE(c.d * 100 + c.y);
        ResultSet& m = cur(u"cur_sele1_4"_s);
        m.setValue(0, m.columnIndex(u"testd10"), c.d);
        m.setValue(0, m.columnIndex(u"testy10"), c.y);
        // The test's own count stays at 20 in every case, so when no row appears it is the
        // lesson's count of 0 in ssayi11 that kept it out.
        m.setValue(0, m.columnIndex(u"ssayi10"), 20);
        m.setValue(0, m.columnIndex(u"ssayi11"), c.soru);
        m.setValue(0, m.columnIndex(u"testd11"), c.d);
        m.setValue(0, m.columnIndex(u"testy11"), c.y);
        sinav::grafikDers(1, 1);
        // Row 0 of the gathered set is ALİ's first exam, so its graph row is looked up by name and
        // exam; -1 means there is none.
        int first = -1;
        for (int r : gr.view())
            if (gr.text(r, gr.columnIndex(u"gisim")).trimmed() == u"ALİ" && gr.text(r, gr.columnIndex(u"gsinav")).trimmed() == u"SINAV 1")
                first = r;
        if (c.soru == 0) {
            EXPECT_LT(first, 0);
            continue;
        }
        ASSERT_GE(first, 0);
        // Test 1 and lesson 1 written side by side.
        EXPECT_EQ(txt(gr, first, u"gdersno"), u"11"_s);
        EXPECT_EQ(dec(gr, first, u"gnet"), QString::fromLatin1(c.net));
        EXPECT_EQ(dec(gr, first, u"gbasari"), QString::fromLatin1(c.basari));
        EXPECT_EQ(dec(gr, first, u"gbasari2"), QString::number(c.bar));
    }
}

}  // namespace
