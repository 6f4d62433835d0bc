// Topic success reports over the topic rows of the sheets.

#include "core/globals.h"
#include "exam_reports/rapor0.h"
#include "exam_reports/rapor3.h"
#include "support/test_env.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <set>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;

namespace {

// Cursors live by name outside the tests, so the sheet rows written to gecici0 here are what the
// sinav calls pick up, and sil4 and sil5 are where their results are read back.
ResultSet& cur(const QString& n) { return platform::cursor(n); }
QString txt(const ResultSet& rs, int row, const char16_t* c) { return rs.text(row, rs.columnIndex(QStringView(c))).trimmed(); }
QString dec(const ResultSet& rs, int row, const char16_t* c) { return rs.number(row, rs.columnIndex(QStringView(c))).toString(); }

// Fills gecici0 by hand with five sheet rows, so the rates can be worked out as correct over
// blank, correct and wrong together. The rows cover two exams, a cut name, classes where one
// begins with another, and a topic with nothing to count.
class TopicSuccess : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ResultSet& t = cur(u"gecici0"_s);
        using platform::ColumnDef;
        t.setColumns({ColumnDef::text(u"isim"_s, 30), ColumnDef::text(u"wsinav"_s, 25), ColumnDef::numeric(u"wt"_s, 2),
                      ColumnDef::text(u"wtest"_s, 15), ColumnDef::text(u"wders"_s, 15), ColumnDef::text(u"konu"_s, 130),
                      ColumnDef::numeric(u"bos"_s, 3), ColumnDef::numeric(u"dogru"_s, 3), ColumnDef::numeric(u"yanlis"_s, 3),
                      ColumnDef::text(u"sinif"_s, 10), ColumnDef::text(u"no"_s, 10)});
        const QString longName = u"ABDURRAHMAN KEREMOĞLU YILMAZ"_s;  // the sheet keeps 25 characters
        // name, exam, topic, blank, correct, wrong, class, number
        add(u"ALİ"_s, u"S1"_s, u"KESİRLER"_s, 1, 3, 0, u"9A"_s, u"12"_s);
        add(u"ALİ"_s, u"S2"_s, u"KESİRLER"_s, 0, 3, 1, u"9A"_s, u"12"_s);  // 6 of 8: 75.00
        add(u"VELİ"_s, u"S1"_s, u"KESİRLER"_s, 1, 2, 2, u"9AB"_s, u"3"_s);  // 2 of 5: 40.00
        add(longName, u"S1"_s, u"KESİRLER"_s, 0, 1, 1, u"9B"_s, u"100"_s);  // 50.00
        add(u"ALİ"_s, u"S1"_s, u"ORAN"_s, 0, 0, 0, u"9A"_s, u"12"_s);       // no counted question: 0.00
        // The reports by topic take neither test nor topic as an argument; they read both from
        // these globals. ALİ's ORAN row therefore stays out of his KESİRLER rate.
        g().aktiftest = u"MATEMATİK"_s;
        g().aktifkonu = u"KESİRLER"_s;
    }
    void add(const QString& isim, const QString& exam, const QString& konu, int b, int d, int y, const QString& sinif,
             const QString& no)
    {
        ResultSet& t = cur(u"gecici0"_s);
        const int r = t.appendRow();
        t.setField(u"isim", isim.left(25));
        t.setField(u"wsinav", exam);
        t.setField(u"wt", 2);
        t.setField(u"wtest", u"MATEMATİK"_s);
        t.setField(u"konu", konu);
        t.setField(u"bos", b);
        t.setField(u"dogru", d);
        t.setField(u"yanlis", y);
        t.setField(u"sinif", sinif);
        t.setField(u"no", no);
        (void)r;
    }
    // Walks view(), which follows the cursor's order and filter, so one joined string checks which
    // rows are shown, their order, rate and colour flag at once.
    QStringList shown(const ResultSet& rs, const char16_t* c = u"isim")
    {
        QStringList out;
        for (int r : rs.view()) out << txt(rs, r, c) + u'=' + dec(rs, r, u"basari") + u'/' + dec(rs, r, u"renk");
        return out;
    }
};

TEST_F(TopicSuccess, ByStudentsRangeOrdersAndClass)
{
    struct Case {
        // Low bound, high bound and mode. Mode 2 keeps rows outside the bounds and sets renk to 1;
        // mode 1 drops them. With 40 to 60, ALİ's 75 is outside while VELİ's 40, on the bound,
        // counts as inside.
        sinav::Range range;
        QString sinif;
        int order;
        const char16_t* expected;
    };
    // An empty class means no class filter. Order 1 runs from the highest rate down; order 3 goes
    // by student number as a number, since as text 100 and 12 would come before 3.
    const Case cases[] = {
        {{0, 100, 2}, {}, 1, u"ALİ=75/0,ABDURRAHMAN KEREMOĞLU YIL=50/0,VELİ=40/0"},
        {{40, 60, 2}, {}, 1, u"ALİ=75/1,ABDURRAHMAN KEREMOĞLU YIL=50/0,VELİ=40/0"},
        {{40, 60, 1}, {}, 2, u"ABDURRAHMAN KEREMOĞLU YIL=50/0,VELİ=40/0"},
        {{0, 100, 2}, {}, 3, u"VELİ=40/0,ALİ=75/0,ABDURRAHMAN KEREMOĞLU YIL=50/0"},  // numbers 3, 12, 100
        {{0, 100, 2}, u"9A"_s, 3, u"ALİ=75/0"},  // 9AB is another class, though it begins with 9A
        {{0, 100, 2}, u"9AB"_s, 3, u"VELİ=40/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        sinav::konuOgrenci(c.range, c.sinif, c.order);
        EXPECT_EQ(shown(cur(u"sil4"_s)).join(u','), QString::fromUtf16(c.expected));
    }
    sinav::konuSinif({0, 100, 2}, 2);
    const ResultSet& cls = cur(u"sil5"_s);
    ASSERT_EQ(cls.count(), 3);
    EXPECT_EQ(txt(cls, cls.rowAt(0), u"sinif"), u"9A"_s);
    // ALİ has two KESİRLER sheets in 9A, yet OGSAYI is 1: it counts students, not rows.
    EXPECT_EQ(dec(cls, cls.rowAt(0), u"OGSAYI"), u"1"_s);
}

TEST_F(TopicSuccess, AStudentAndAClass)
{
    // A 28-character name finds the sheets that keep its first 25.
    sinav::ogrenciAyrinti(u"ABDURRAHMAN KEREMOĞLU YILMAZ"_s.leftJustified(28, u'X'), {0, 100, 2});
    EXPECT_EQ(cur(u"sil4"_s).count(), 1);
    // Lower-case "ali" has to find "ALİ", which takes Turkish case rules for the dotted i. The
    // detail keeps exams apart: 3 of 4 in S1 and 3 of 4 in S2 are two rows of 75, and ORAN gives
    // the 0.
    sinav::ogrenciAyrinti(u"ali"_s, {0, 100, 2});
    EXPECT_EQ(shown(cur(u"sil4"_s), u"wsinav").join(u','), u"S1=75/0,S2=75/0,S1=0/0"_s);
    sinav::ogrenciAralik(u"ALİ"_s, {0, 100, 2});
    const ResultSet& range = cur(u"sil4"_s);
    ASSERT_EQ(range.count(), 2);
    EXPECT_EQ(dec(range, range.rowAt(0), u"basari"), u"75"_s);
    EXPECT_EQ(txt(range, range.rowAt(0), u"wders"), u"MATEMATİK"_s);  // an empty sub-lesson takes the test name
    for (int r : range.view()) EXPECT_TRUE(range.logical(r, range.columnIndex(u"aralikta")));
    sinav::ogrenciAralik(u"ALİ"_s, {40, 60, 2});
    // 75 lies outside 40 to 60, and mode 2 keeps the row with aralikta false. The reference taken
    // above still reads sil4 after it was rebuilt.
    EXPECT_FALSE(range.logical(range.rowAt(0), range.columnIndex(u"aralikta")));
    sinav::sinifAralik(u"9A"_s, {0, 100, 2});
    // In the class form the isim column carries the class name instead of a student's.
    EXPECT_EQ(txt(range, range.rowAt(0), u"isim"), u"9A"_s);
    sinav::sinifAyrinti(u"9A"_s, {0, 100, 1});
    EXPECT_EQ(range.count(), 3);
}

TEST_F(TopicSuccess, TheFourLayoutsPrintTheirRows)
{
    struct Case {
        const char16_t* layout;
        const char16_t* source;
        std::function<void()> build;
        QStringList expected;
        int colouredRows = 0;  // rows out of the range, on yellow
    };
    // Just the first case narrows the range: 75 is outside 40 to 60, so ALİ's row is the one
    // coloured band. The others use 0 to 100 and leave colouredRows at 0.
    const Case cases[] = {
        {u"sss_konuogrenci", u"sil4", [] { sinav::konuOgrenci({40, 60, 2}, {}, 1); },
         {u"MATEMATİK - KESİRLER"_s, u"ALİ"_s, u"75.00"_s, u"*"_s}, 1},
        {u"sss_konusinif", u"sil5", [] { sinav::konuSinif({0, 100, 2}, 2); }, {u"9AB"_s, u"40.00"_s}},
        {u"sss_rapor2a", u"sil4", [] { g().aktifisim = u"ALİ"_s; sinav::ogrenciAyrinti(u"ALİ"_s, {0, 100, 2}); },
         {u"AYRINTILI KONU TABLOSU"_s, u"S2"_s, u"ORAN"_s}},
        {u"sss_rapor2c", u"sil4", [] { sinav::sinifAralik(u"9A"_s, {0, 100, 2}); }, {u"KONU BAŞARI ARALIĞI"_s, u"Evet"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.layout).toStdString());
        c.build();
        QString error;
        auto layout = platform::report::Layout::open(core::workdir(), u"webyazici1s\\"_s + QString::fromUtf16(c.layout), &error);
        ASSERT_TRUE(layout) << error.toStdString();
        // The renderer takes the layout over by move, which is why the image pass below opens the
        // layout a second time.
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(QString::fromUtf16(c.source));
        const QString pdf = QDir(workdir()).filePath(u"konu.pdf"_s);
        ASSERT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
        const QString text = testutil::pdfText(pdf);
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        // "Aralık dışını renklendir": the rows out of the range are drawn on a colour.
        auto again = platform::report::Layout::open(core::workdir(), u"webyazici1s\\"_s + QString::fromUtf16(c.layout));
        ASSERT_TRUE(again);
        platform::report::Renderer painted(std::move(*again));
        painted.setDataSource(QString::fromUtf16(c.source));
        QImage page(850, 1100, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so without the fill stray values could pass for the
        // yellow searched below.
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            ASSERT_TRUE(painted.render(painter, 0, QRectF(0, 0, 850, 1100)));
        }
        std::set<int> yellowRows;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) == qRgb(255, 253, 20)) {
                    yellowRows.insert(y);
                    break;
                }
        int bands = 0;
        for (auto it = yellowRows.begin(); it != yellowRows.end(); ++it) bands += it == yellowRows.begin() || !yellowRows.count(*it - 1);
        EXPECT_EQ(bands, c.colouredRows);
    }
}

class TopicRows : public testenv::DbTest {};

TEST_F(TopicRows, EverySheetOfTheTickedExamsCountedByItsBookletsTopics)
{
    const qint64 exam = conn()
                            .insertRow(g().sql_sinav.toString(),
                                       {{"tarih", u"05.04.2023"_s}, {"sinavadi", u"TYT DENEME"_s}, {"ak_sinav_", 2}, {"ak_sinif_", 0},
                                        {"darum_a", 1}, {"sezon", 2023}, {"test1a", u"ABCDE B"_s}, {"test1b", u"EDCBA B"_s}})
                            .value_or(0);
    ASSERT_GT(exam, 0);
    auto topic = [&](int a, int b, const QString& name) {
        ASSERT_TRUE(conn().insertRow(g().sql_sele2.toString(), {{"sinav_id", exam}, {"testno", 1}, {"a_kit", a}, {"b_kit", b},
                                                                {"konu_ana", name}, {"konu_kod", u"K"_s}, {"ak_sinav_", 2},
                                                                {"darum_a", 1}, {"sezon", 2023}}));
    };
    // Booklet B holds the same questions backwards: 1, 2, 3 of booklet A sit at 5, 4, 3 of booklet
    // B, and the first five letters of the two keys are reversed to match.
    for (int q : {1, 2, 3}) topic(q, 6 - q, u"Konu X"_s);
    topic(4, 2, u"Konu Y"_s);
    topic(5, 1, u"Konu Y"_s);
    // ALİ on booklet A: A and b are right and X counts as blank, so Konu X is 2/0/1; the gap is
    // blank and E right, so Konu Y is 1/0/1. His sixth mark has no topic row and is not counted.
    for (const auto& [name, ca, answers] : {std::tuple{u"ALİ"_s, u"A"_s, u"AbX EA"_s}, std::tuple{u"AYŞE"_s, u"B"_s, u"EDCBA"_s}})
        ASSERT_TRUE(conn().insertRow(g().sql_sele1.toString(), {{"isim", name}, {"ca", ca}, {"testcev1", answers}, {"sinif", u"9A"_s},
                                                                {"ogno", u"7"_s}, {"sinav_id", exam}, {"ak_sinav_", 2},
                                                                {"darum_a", 1}, {"sezon", 2023}}));
    ASSERT_TRUE(sinav::rapor0_oku()) << g().hata.toStdString();
    g().ak_sinav = 2;
    g().ak_sinif = 0;
    // The list of exams is loaded first, then narrowed to the type and grade of the inserted exam,
    // then ticked; the topic rows come from the ticked exams, so the steps keep this order.
    sinav::sinsindegisti(2, 0);
    sinav::tumunuIsaretle(true);
    ASSERT_TRUE(sinav::onhazirlik());
    QStringList notices;
    sinav::konuSatirlari(&notices);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
    EXPECT_EQ(g().sinavgelyer, u"rapor"_s);
    const ResultSet& rows = cur(u"gecici0"_s);
    QStringList got;
    for (int r : rows.view())
        got << txt(rows, r, u"isim") + u':' + txt(rows, r, u"konu") + u'/' + dec(rows, r, u"dogru") + u'/' +
                   dec(rows, r, u"yanlis") + u'/' + dec(rows, r, u"bos");
    // ALİ's lower-case b is right against the key B, as scoring counts it.
    EXPECT_EQ(got.join(u','), u"ALİ:Konu X/2/0/1,ALİ:Konu Y/1/0/1,AYŞE:Konu X/3/0/0,AYŞE:Konu Y/2/0/0"_s);
    EXPECT_EQ(txt(rows, 0, u"wsinav"), u"05.04.2023   TYT DENEME"_s);
    EXPECT_EQ(txt(rows, 0, u"no"), u"7"_s);
    // Each topic is listed once, though both students have rows for it.
    EXPECT_EQ(cur(u"tumkonu1"_s).count(), 2);
}

}  // namespace
