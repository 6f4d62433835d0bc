// The topic bank: lists and their code order, the editor, delete, choice, the spreadsheet
// import and the reload from KONULAR.

#include "core/globals.h"
#include "exams/topic_bank.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "platform/table/table_file.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace {

// Rows added here go straight into konular0, past the editor's checks. They reach the cursor
// cur_konu when konuListesiYap reads the table, and konuSuz then narrows that list to one lesson
// and orders it.
class TopicBank : public testenv::DbTest {
protected:
    qint64 add(int lesson, const QString& code, const QString& name)
    {
        auto id = conn().insertRow("konular0", {{"ders_kod", lesson}, {"konu_kod", code}, {"konu_ad", name}});
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    // Walks the positions that the filter and the order leave, not the stored rows: rowAt turns
    // position p into its row number.
    QStringList listed(const char* col = "konu_kod")
    {
        const ResultSet& k = platform::cursor("cur_konu");
        QStringList out;
        for (int p = 0; p < k.count(); ++p) out << k.text(k.rowAt(p), k.columnIndex(QString::fromLatin1(col))).trimmed();
        return out;
    }
    QString current(const char* col)
    {
        const ResultSet& k = platform::cursor("cur_konu");
        return k.hasCurrent() ? k.field(QString::fromLatin1(col)).toString().trimmed() : QString();
    }
};

TEST_F(TopicBank, CodesAreOrderedAndFoundByTheirValue)
{
    // As text these codes would sort 10, 10, 100, 9; by value they come 9, 10, 10, 100. The search
    // for 0010 below relies on equal codes staying in the order they were added.
    add(5, "100", "Yüzler");
    add(5, "9", "Dokuzlar");
    add(5, "10", "Onlar");
    add(5, "10", "Onlar ikinci");
    add(6, "1", "Başka ders");
    // Lesson -9 marks a deleted topic, so six rows go in and five come back.
    add(-9, "2", "Silinmiş");
    ASSERT_TRUE(sinav::konuListesiYap());
    EXPECT_EQ(platform::cursor("cur_konu").count(), 5);
    sinav::konuSuz(5, true, {});
    EXPECT_EQ(listed(), (QStringList{"9", "10", "10", "100"}));
    EXPECT_EQ(current("konu_kod"), "9");
    sinav::konuSuz(5, false, {});
    EXPECT_EQ(listed("konu_ad"), (QStringList{"Dokuzlar", "Onlar", "Onlar ikinci", "Yüzler"}));  // by name
    // 0010 is worth 10 and lands on the first of the two tens; 77 matches no code and falls back
    // to the first row of the list.
    sinav::konuSuz(5, true, "0010");
    EXPECT_EQ(current("konu_ad"), "Onlar");
    sinav::konuSuz(5, true, "77");
    EXPECT_EQ(current("konu_ad"), "Dokuzlar");

    for (auto [text, value] : std::initializer_list<std::pair<const char*, double>>{
             {"007", 7}, {" 12a", 12}, {"x1", 0}, {"", 0}, {"-3", -3}})
        EXPECT_EQ(sinav::konuSayi(QString::fromLatin1(text)), value) << text;
}

TEST_F(TopicBank, EditorSavesChecksAndDeleteMarksTheRow)
{
    ASSERT_TRUE(sinav::konuListesiYap());
    g().ak_ders_kod = 5;
    // sql_yer chooses what konuKaydet does: 0 adds a topic under the lesson in ak_ders_kod, a
    // rec_no rewrites that row.
    g().sql_yer = 0;
    sinav::konuKaydet("0", "X");
    EXPECT_EQ(g().hata, u"Konu Adı girilmedi !");  // both wrong: the second message
    sinav::konuKaydet("abc", "Kesirler");
    EXPECT_EQ(g().hata, u"Konu Kodu hatalı !");
    sinav::konuKaydet(" 12 ", "  Kesirler ");
    ASSERT_EQ(g().hata, u"0");
    sinav::konuSuz(5, true, "12");
    EXPECT_EQ(current("konu_ad"), "Kesirler");
    const ResultSet& k = platform::cursor("cur_konu");
    const qint64 key = k.field(u"rec_no").toLongLong();
    EXPECT_GT(key, 0);

    g().sql_yer = key;
    sinav::konuKaydet("3", "Kesirler ve ondalık");
    ASSERT_EQ(g().hata, u"0");
    sinav::konuSuz(5, true, {});
    EXPECT_EQ(listed(), QStringList{"3"});
    EXPECT_EQ(conn().scalar("SELECT konu_ad FROM konular0 WHERE rec_no = :k", {{"k", key}})->toString(), "Kesirler ve ondalık");

    // konuSil takes a row number of the cursor, not a rec_no. The row leaves the cursor at once
    // but stays in the table under lesson -9, and a rebuilt list leaves it out too.
    ASSERT_TRUE(sinav::konuSil(k.current()));
    EXPECT_EQ(platform::cursor("cur_konu").count(), 0);
    EXPECT_EQ(conn().scalar("SELECT ders_kod FROM konular0 WHERE rec_no = :k", {{"k", key}})->toInt(), -9);
    ASSERT_TRUE(sinav::konuListesiYap());
    EXPECT_EQ(platform::cursor("cur_konu").count(), 0);
}

TEST_F(TopicBank, PickingInExamModeMarksTheQuestion)
{
    add(5, "4", QString(150, u'k'));
    ASSERT_TRUE(sinav::konuListesiYap());
    ResultSet& s = platform::cursor("sorsay");
    s.setColumns({ColumnDef::text("konu_kod", 6), ColumnDef::text("konu_ana", 120), ColumnDef::numeric("kaydet", 1)});
    s.setCurrent(s.appendRow());
    s.setValue(0, 2, 0);
    // An empty ak_sinav_tar means bank mode. With a date set, the pick is also written to the
    // current row of sorsay and kaydet becomes 1.
    g().ak_sinav_tar = QString();
    sinav::konuSec(0);
    EXPECT_EQ(g().ak_konu_kod.toString(), "4");
    EXPECT_EQ(s.number(0, 2).wholePart(), 0);  // bank mode leaves sorsay alone
    g().ak_sinav_tar = "05.04.2023";
    sinav::konuSec(0);
    EXPECT_EQ(s.number(0, 2).wholePart(), 1);
    EXPECT_EQ(s.text(0, 1).size(), 120);  // the question column's width
}

TEST_F(TopicBank, ImportCountsRefusedRowsAndGoesOn)
{
    ASSERT_TRUE(sinav::konuListesiYap());
    // Row 1 of the writer is the heading row; it is read like any other row.
    platform::sheet::SheetSource src;
    src.columns = {"5", "Doğal sayılar"};
    const QList<QVariant> codes{0, QString(), "abc", 7, "8", 9, 10};
    const QStringList names{"Sıfır", "Boş kod", "Harf", "İki", "Üslü sayılar", QString(151, u'u'), "Fazla uzun kod"};
    src.rows = int(codes.size());
    // Row 3 is written with the two-letter İk in place of its entry in names, which makes it too
    // short to be accepted.
    src.cell = [&](int r, int c) -> QVariant { return c == 0 ? codes[r] : QVariant(r == 3 ? "İk" : names[r]); };
    const QString file = QDir(workdir()).filePath("konu.xls");
    QString error;
    ASSERT_TRUE(platform::sheet::writeSheet(src, platform::sheet::Format::Excel5, file, &error)) << error.toStdString();
    auto book = platform::sheet::Workbook::open(file, &error);
    ASSERT_TRUE(book) << error.toStdString();
    // A row the database refuses (a name the column cannot hold) fails alone.
    ASSERT_EQ(conn().exec("CREATE TRIGGER hayir BEFORE INSERT ON konular0 WHEN NEW.konu_ad = 'Fazla uzun kod' "
                          "BEGIN SELECT RAISE(ABORT, 'hayir'); END"),
              1);
    // Eight rows are read with the heading. Accepted are the heading's 5, then 8 and 9; refused
    // are the codes 0, blank and abc, the two-letter name of 7, and 10, stopped by the trigger.
    const sinav::ImportCount n = sinav::konuAktar(book->sheet(0), 12);
    EXPECT_EQ(n.ok, 3);
    EXPECT_EQ(n.failed, 5);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM konular0 WHERE ders_kod = 12")->toInt(), 3);
    sinav::konuSuz(12, true, {});
    EXPECT_EQ(listed(), (QStringList{"5", "8", "9"}));
    EXPECT_EQ(listed("konu_ad")[2].size(), 150);  // a spreadsheet name may hold 150
}

// SetUp replaces the inherited one so that the database opens with the driver given as parameter.
class TopicReload : public TopicBank, public ::testing::WithParamInterface<testenv::Driver> {
protected:
    void SetUp() override { setUpWith(GetParam()); }
    // Row i gets code i and lesson 1 + i % 40, which runs from 1 to 40 and so is never the -9 of a
    // deleted topic; row 7 gets lesson 8. badAt gives one row a nine-digit code that fits the
    // file's column but fails when written to the bank; 0 matches no row, since i starts at 1.
    void file(int n, int badAt = 0)
    {
        ResultSet f({ColumnDef::text("konu_kod", 10), ColumnDef::text("konu_ad", 200), ColumnDef::numeric("ders_kod", 3)});
        for (int i = 1; i <= n; ++i) {
            const int r = f.appendRow();
            f.setValue(r, 0, i == badAt ? QStringLiteral("123456789") : QString::number(i));
            // The first name wider than the editor takes, the second wider than the column.
            f.setValue(r, 1, QStringLiteral("Konu %1").arg(i) + (i == 1 ? QString(130, u'y') : i == 2 ? QString(170, u'z') : QString()));
            f.setValue(r, 2, 1 + i % 40);
        }
        ASSERT_TRUE(platform::saveTableFile(f, QDir(workdir()).filePath("KONULAR.ktb")));
    }
    void rows(int m)
    {
        for (int i = 1; i <= m; ++i) add(7, "1", "Eski");
    }
    int count(const char* where) { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM konular0 WHERE ") + where)->toInt(); }
};

TEST_P(TopicReload, ReplacesTheBankByPosition)
{
    EXPECT_EQ(sinav::konuYukle(), u"KONULAR Konu dosyası bulunamadı !");
    struct Case {
        int fileRows, tableRows, gap;
    };
    // Row n of the file goes to rec_no n. With 32 old rows the last two are marked -9, with 25
    // five new ones are added, and with 7 removed from 30 that number must be filled again.
    for (Case c : {Case{30, 32, 0}, Case{30, 25, 0}, Case{30, 30, 7}}) {
        SCOPED_TRACE(c.tableRows);
        ASSERT_EQ(conn().exec("DELETE FROM konular0"), 1);
        // Clearing the counter makes rec_no start at 1 again; otherwise the later rounds would
        // number their rows past 30 and miss the checks below.
        conn().exec("DELETE FROM sqlite_sequence WHERE name = 'konular0'");
        rows(c.tableRows);
        if (c.gap) {
            ASSERT_EQ(conn().exec("DELETE FROM konular0 WHERE rec_no = :k", {{"k", c.gap}}), 1);
        }
        file(c.fileRows);
        ASSERT_EQ(sinav::konuYukle(), u"0");
        EXPECT_EQ(count("rec_no BETWEEN 1 AND 30 AND ders_kod > 0"), 30);
        EXPECT_EQ(count("rec_no > 30 AND ders_kod = -9"), std::max(0, c.tableRows - 30));
        EXPECT_EQ(conn().scalar("SELECT konu_kod FROM konular0 WHERE rec_no = 7")->toString(), "7");
        EXPECT_EQ(conn().scalar("SELECT ders_kod FROM konular0 WHERE rec_no = 7")->toInt(), 8);
        EXPECT_EQ(conn().scalar("SELECT konu_ad FROM konular0 WHERE rec_no = 1")->toString(), QStringLiteral("Konu 1") + QString(130, u'y'));
        EXPECT_EQ(conn().scalar("SELECT konu_ad FROM konular0 WHERE rec_no = 2")->toString(), (QStringLiteral("Konu 2") + QString(170, u'z')).left(150));
    }
}

TEST_P(TopicReload, AFailedWriteEndsItAndKeepsTheRowsBefore)
{
    rows(10);
    file(10, 6);
    EXPECT_EQ(sinav::konuYukle(), u"SQL bağlantı hatası (103)");
    // Nothing is rolled back: rows 1 to 5 already carry the new names when row 6 fails, and 6 to
    // 10 are left as they were.
    EXPECT_EQ(count("konu_ad LIKE 'Konu%'"), 5);
    EXPECT_EQ(count("konu_ad = 'Eski'"), 5);
}

KURUM_BOTH_DRIVERS(TopicReload);

}  // namespace
