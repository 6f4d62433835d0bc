// The multi-exam hub's reads, filter, ticks and preparation of the merged results, and the
// table file written row by row.

#include "core/globals.h"
#include "core/opf.h"
#include "exam_reports/rapor0.h"
#include "exams/model.h"
#include "platform/db/schema.h"
#include "platform/table/table_file.h"
#include "platform/table/table_stream.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;

namespace {

ResultSet& cur(const QString& n) { return platform::cursor(n); }

QString col(const ResultSet& rs, int row, const char16_t* c)
{
    return rs.text(row, rs.columnIndex(QStringView(c))).trimmed();
}
qint64 num(const ResultSet& rs, int row, const char16_t* c)
{
    return rs.number(row, rs.columnIndex(QStringView(c))).wholePart();
}

// Fills the season tables with exams, results and students, then drives the hub as a user would:
// rapor0_oku reads the tables, choose() sets the type and level and filters the exams,
// tumunuIsaretle ticks those shown, and onhazirlik merges the results of the ticked ones into
// cur_sele1_3 and a table file.
class Hub : public testenv::DbTest {
protected:
    // Gives all six tests the same key. The new number is read back as the highest rec_no, which
    // holds because nothing else inserts exams meanwhile.
    int exam(const QString& name, int type, int level, const QString& key1, int kurum = 1)
    {
        EXPECT_EQ(conn().exec(u"INSERT INTO sinavlar2023 (tarih, sinavadi, aciklama, katilim, ak_sinav_, ak_sinif_, "
                              u"test1a, test2a, test3a, test4a, test5a, test6a, darum_a, sezon) VALUES "
                              u"(:t, :n, 'aç', 3, :ty, :l, :k, :k, :k, :k, :k, :k, :d, 2023)"_s,
                              {{u"t"_s, u"01.02.2023"_s}, {u"n"_s, name}, {u"ty"_s, type}, {u"l"_s, level},
                               {u"k"_s, key1}, {u"d"_s, kurum}}),
                  1);
        return int(conn().scalar(u"SELECT MAX(rec_no) FROM sinavlar2023"_s).value_or(0).toLongLong());
    }
    // Every result has 7 correct answers in test 1. Passing an empty QVariant as puan stores a
    // null.
    void result(int examNo, int type, const QString& name, const QString& sinif, const QString& okul,
                const QVariant& puan = 250.5)
    {
        EXPECT_EQ(conn().exec(u"INSERT INTO sele_1_2023 (isim, sinif, okul, sinav_id, ak_sinav_, testd10, puan10, "
                              u"darum_a, sezon) VALUES (:i, :s, :o, :e, :t, 7, :p, 1, 2023)"_s,
                              {{u"i"_s, name}, {u"s"_s, sinif}, {u"o"_s, okul}, {u"e"_s, examNo}, {u"t"_s, type},
                               {u"p"_s, puan}}),
                  1);
    }
    void student(const QString& name, int level)
    {
        EXPECT_EQ(conn().exec(u"INSERT INTO wwogrenciler (adisoyadi, sinif, seviye, darum_a, sezon23, sezon) "
                              u"VALUES (:n, :s, :l, 1, 1, 2023)"_s,
                              {{u"n"_s, name}, {u"s"_s, u"%1A"_s.arg(level)}, {u"l"_s, level}}),
                  1);
    }
    // The globals are set before sinsindegisti, since onhazirlik is later called without arguments
    // and has just g() to go by.
    void choose(int type, int level)
    {
        g().ak_sinav = type;
        g().ak_sinif = level;
        g().dgs_secim = 1;
        sinav::sinsindegisti(type, level);
    }
    // Goes through view(), so it returns the exams that pass the filter and not all that were
    // read.
    QStringList shown()
    {
        QStringList out;
        for (int r : cur(u"cur_tsinav"_s).view()) out << col(cur(u"cur_tsinav"_s), r, u"xsinavadi");
        return out;
    }
};

const QString kFull = u"ABCDABCDABCDABCDABCD"_s;
// Same length as kFull, but the last two places are spaces, so it holds 18 questions against 20.
const QString kTwoBlank = u"ABCDABCDABCDABCDAB  "_s;

TEST_F(Hub, FilterTicksAndMerge)
{
    const int a = exam(u"DENEME SINAVI NUMARA 1"_s, 1, 7, kFull);
    const int b = exam(u"DENEME 2"_s, 1, 7, kTwoBlank);
    const int empty = exam(u"BOŞ"_s, 1, 7, kFull);
    exam(u"SEKİZ"_s, 1, 8, kFull);
    exam(u"SIFIR"_s, 1, 0, kFull);
    exam(u"BAŞKA KURUM"_s, 1, 7, kFull, 2);
    result(a, 1, u"ALİ"_s, u"7-A ŞUBESİ12"_s, u"OKUL1234"_s);
    result(a, 1, u"VELİ"_s, u"7B"_s, u"K"_s, QVariant());
    result(b, 1, u"ALİ"_s, u"7A"_s, u"K"_s);
    // This row has the right exam number but type 2, so the merge has to leave it out.
    result(b, 2, u"TÜRÜ BAŞKA"_s, u"7A"_s, u"K"_s);
    (void)empty;
    student(u"ALİ"_s, 7);
    student(u"MEZUN"_s, 13);
    student(u"ON İKİ"_s, 12);
    student(u"SEKİZ"_s, 8);

    ASSERT_TRUE(sinav::rapor0_oku()) << g().hata.toStdString();
    EXPECT_EQ(cur(u"cur_tsinav"_s).rowCount(), 5);  // the other institution's exam is not read
    choose(1, 7);
    EXPECT_EQ(shown().join(u','), u"DENEME SINAVI NUMARA 1,DENEME 2,BOŞ"_s);
    sinav::tumunuIsaretle(true);
    choose(1, 8);
    EXPECT_EQ(shown().join(u','), u"SEKİZ"_s);
    sinav::tumunuIsaretle(true);
    // The ticks set at level 7 are hidden at this point. They must survive, or the count of 3
    // below would be 0.
    sinav::tumunuIsaretle(false);  // clears only the rows shown
    choose(1, 7);
    ASSERT_TRUE(sinav::onhazirlik()) << g().hata.toStdString();
    EXPECT_EQ(g().sinav_adet, 3);  // the exam without rows counts
    EXPECT_EQ(g().sinavgelyer, u"ZUV"_s);

    const ResultSet& m = cur(u"cur_sele1_3"_s);
    EXPECT_EQ(m.columnCount(), 130);
    // ALİ and VELİ from the first exam and ALİ from the second; the third exam adds to the count
    // of exams but has no rows.
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(col(m, 0, u"isim"), u"ALİ"_s);
    // The merged columns are narrower than the source: class 10, school 5 and exam name 15
    // characters.
    EXPECT_EQ(col(m, 0, u"sinif"), u"7-A ŞUBESİ"_s);
    EXPECT_EQ(col(m, 0, u"okul"), u"OKUL1"_s);
    EXPECT_EQ(col(m, 0, u"sinavadi"), u"DENEME SINAVI N"_s);
    EXPECT_EQ(col(m, 0, u"tarih"), u"01.02.2023"_s);
    EXPECT_EQ(num(m, 0, u"testd10"), 7);
    // The raw value carries four decimal places, so 250.5 is 2505000.
    EXPECT_EQ(m.number(0, m.columnIndex(u"puan10")), platform::Decimal::fromRaw(2505000));
    // VELİ's null points arrive as a real 0, so later sums and averages do not meet a null.
    EXPECT_FALSE(m.isNull(1, m.columnIndex(u"puan10")));
    EXPECT_EQ(num(m, 1, u"puan10"), 0);
    EXPECT_EQ(num(m, 0, u"sinav_id"), a);
    EXPECT_EQ(num(m, 2, u"sinav_id"), b);
    // Rows 0 and 2 come from different exams; spaces in the key are not counted as questions,
    // hence the difference of 2.
    EXPECT_EQ(num(m, 0, u"ssayi10"), num(m, 2, u"ssayi10") + 2);
    EXPECT_GT(num(m, 2, u"ssayi10"), 0);

    // The level's students and classes; "..." holds every student, 12 the graduates too.
    EXPECT_EQ(cur(u"cur_ogrenci_2"_s).count(), 1);
    choose(1, 12);
    sinav::onhazirlik();
    // Level 12 takes in the student of level 12 and the one of level 13.
    EXPECT_EQ(cur(u"cur_ogrenci_2"_s).count(), 2);
    EXPECT_EQ(g().sinav_adet, 0);
    choose(1, 0);
    EXPECT_EQ(shown().join(u','), u"SIFIR"_s);
    sinav::onhazirlik();
    EXPECT_EQ(cur(u"cur_ogrenci_2"_s).count(), 4);
    // The four students are in 7A, 13A, 12A and 8A, one class each.
    EXPECT_EQ(cur(u"siniflar"_s).count(), 4);

    // The file holds what the set holds.
    choose(1, 7);
    // The ticks of level 7 are still there after the visits to 12 and 0, so the same three rows
    // are merged again.
    ASSERT_TRUE(sinav::onhazirlik());
    auto back = platform::loadTableFile(sinav::mergedTablePath());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rowCount(), 3);
    EXPECT_EQ(back->columns(), m.columns());
    EXPECT_EQ(col(*back, 0, u"sinif"), u"7-A ŞUBESİ"_s);

    // Nothing changed: nothing is merged again.
    const QDateTime written = QFileInfo(sinav::mergedTablePath()).lastModified();
    ASSERT_TRUE(sinav::onhazirlik());
    // An unchanged file time shows that the second call wrote nothing, while the set in memory
    // still has its rows.
    EXPECT_EQ(QFileInfo(sinav::mergedTablePath()).lastModified(), written);
    EXPECT_EQ(cur(u"cur_sele1_3"_s).count(), 3);
}

TEST_F(Hub, TheResultRowsAreReadForWhatTheMergeAndTheTopicReportUse)
{
    result(exam(u"DENEME"_s, 1, 7, kFull), 1, u"ALİ"_s, u"7A"_s, u"K"_s);
    ASSERT_TRUE(sinav::rapor0_oku()) << g().hata.toStdString();
    const ResultSet& s = cur(u"cur_sele1"_s);
    ASSERT_EQ(s.rowCount(), 1);
    const platform::schema::Table* table = platform::schema::find(g().sql_sele1.toString());
    ASSERT_TRUE(table);
    // Every merged column the result row has, the type and the exam, the answers and the booklet.
    QStringList missing;
    // The check starts from the merged column list, so a column added there is covered by itself.
    // Columns the result table does not have are passed over. Names are collected first so that
    // one failure reports all of them.
    for (const platform::ColumnDef& d : sinav::sele1_3Columns())
        if (table->column(d.name) && s.columnIndex(d.name) < 0) missing << d.name;
    for (const char16_t* n : {u"ak_sinav_", u"sinav_id", u"ca", u"testcev1", u"testcev6"})
        if (s.columnIndex(QStringView(n)) < 0) missing << QString::fromUtf16(n);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // Nothing else of the row: neither the other points and ranks nor the photo.
    for (const char16_t* n : {u"puan11", u"sira15", u"kat_0", u"resimyer", u"gelokul2", u"id16", u"rec_no"})
        EXPECT_LT(s.columnIndex(QStringView(n)), 0) << QString::fromUtf16(n).toStdString();
    EXPECT_EQ(col(s, 0, u"isim"), u"ALİ"_s);
}

TEST_F(Hub, TheReportFormsSubtitleNamesTheLevelAndTheType)
{
    struct Case {
        int level, type;
        const char* want;
    };
    // Level 0 drops the class part altogether. The name of type 1 is taken from r_sinavlar and
    // added to the expected text, so the test does not fix its wording.
    for (const Case& c : {Case{12, 2, "12. Sınıflar   T Y T"}, Case{8, 1, "8. Sınıflar   "}, Case{0, 2, "T Y T"}}) {
        g().ak_sinif = c.level;
        g().ak_sinav = c.type;
        const QString want = QString::fromUtf8(c.want) + (c.type == 1 ? g().r_sinavlar.value(0) : QString());
        EXPECT_EQ(sinav::seviyeBasligi().toStdString(), want.toStdString());
    }
}

TEST_F(Hub, TwelveTestTypeShowsNothing)
{
    // Looks for the first type that has twelve tests instead of writing its number here; the limit
    // of 40 ends the search if there is none.
    int type = 1;
    while (type < 40 && !sinav::twelveTestType(type)) ++type;
    ASSERT_LT(type, 40);
    ASSERT_TRUE(sinav::rapor0_oku());
    choose(type, 7);
    EXPECT_EQ(cur(u"cur_tsinav"_s).count(), 0);
    sinav::tumunuIsaretle(true);
    sinav::onhazirlik();
    EXPECT_EQ(g().sinav_adet, 0);
}

TEST_F(Hub, AFailedReadSaysWhichAndStops)
{
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        auto& G = g();
        // Sets the table names up again at each turn, so just one of them is wrong at a time.
        opf::sezonislem();
        G.sql_ogrenci = u"wwogrenciler"_s;
        if (failing == 0) G.sql_ogrenci = u"yok_tablo"_s;
        if (failing == 1) G.sql_sinav = u"yok_tablo"_s;
        if (failing == 2) G.sql_sele1 = u"yok_tablo"_s;
        EXPECT_FALSE(sinav::rapor0_oku());
        // The messages are in the order of the reads: students, exams, results. A later one can
        // appear only if the reads before it succeeded.
        EXPECT_EQ(G.hata, QStringList({u"Öğrenci dosyası SQL hatası"_s, u"Sinav Tanım dosyası SQL hatası"_s,
                                       u"Sele1 dosyası SQL hatası"_s})[failing]);
    }
}

TEST(TableStream, WritesWhatTheReaderReadsBack)
{
    using platform::ColumnDef;
    QTemporaryDir dir;
    // One column of each kind. The memo is never set, so an untouched value has to come back
    // unchanged too.
    ResultSet rs({ColumnDef::text(u"t"_s, 10), ColumnDef::numeric(u"n"_s, 8, 3), ColumnDef::integer(u"i"_s),
                  ColumnDef::logical(u"l"_s), ColumnDef::date(u"d"_s), ColumnDef::memo(u"m"_s)});
    int r = rs.appendRow();
    // Quotes, a backslash, a line break and Turkish letters are the characters most likely to be
    // altered by a text format.
    rs.setValue(r, 0, u"\"tırnak\"\\ \n ŞĞ"_s);
    rs.setValue(r, 1, u"-12.125"_s);
    rs.setValue(r, 2, 42);
    rs.setValue(r, 3, true);
    rs.setValue(r, 4, QDate(2023, 2, 1));
    r = rs.appendRow();
    rs.setNull(r, 1);
    // A removed row is only marked: it still counts in rowCount, and both its mark and its null
    // must survive the file.
    rs.removeRow(r);
    const QString path = dir.filePath(u"x.ktb"_s);
    ASSERT_TRUE(platform::streamTableFile(rs, path));
    auto back = platform::loadTableFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rowCount(), 2);
    EXPECT_EQ(back->columns(), rs.columns());
    for (int c = 0; c < rs.columnCount(); ++c) EXPECT_EQ(back->value(0, c), rs.value(0, c)) << c;
    EXPECT_TRUE(back->isNull(1, 1));
    EXPECT_TRUE(back->isRemoved(1));

    // A writer dropped before commit leaves the old file.
    {
        // The writer goes out of scope without a commit after one row. Had it written to the real
        // file, the count below would not be 2.
        platform::TableFileWriter w(path, rs.columns());
        ASSERT_TRUE(w.isOpen());
        w.writeRow(rs, 0);
    }
    EXPECT_EQ(platform::loadTableFile(path)->rowCount(), 2);
}

}  // namespace
