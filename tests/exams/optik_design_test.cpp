// The optical sheet designer's placing of the print layout, from the default layout table
// and the shipped template, rendered to PDF.

#include "core/globals.h"
#include "core/optik_tables.h"
#include "exams/optik_design.h"
#include "platform/report/layout.h"
#include "platform/report/document.h"
#include "platform/report/renderer.h"
#include "../platform/report/pdf_text.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Checks where the sheet's fields land in the print layout and what the placed layout then prints.
// The fixture builds the field table from the default rows and opens the template; optikYerlestir
// reads the table and writes positions and expressions into the layout's records. A test therefore
// edits the table first, places it, and only then reads the layout or renders it. The current data
// row and the preview samples live outside the fixture, so whoever sets them has to put them back.
QString u8(const char* s) { return QString::fromUtf8(s); }

class OptikDesign : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetGlobals();
        const auto cols = opf::optikColumns();
        table.setColumns(cols);
        // Each default row becomes one record, its values taken in the column order of
        // optikColumns, so the two lists have to stay in step.
        for (const QList<QVariant>& values : opf::optikDefaultRows()) {
            const int r = table.appendRow();
            for (int c = 0; c < values.size(); ++c) table.setValue(r, c, values[c]);
        }
        auto l = Layout::open(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), u8("webyazici1\\aaaoptikkod"));
        // A fatal failure here makes gtest skip the test body, so no test runs on an empty layout.
        ASSERT_TRUE(l);
        layout = *l;
    }
    // The samples outlive a test. Without this reset, letters set for the preview would still be
    // there for the next one.
    void TearDown() override { sinav::setOptikOrnekler({}); }
    // Record numbers count from 1 and table rows from 0, so record 5 is row 4. This reads the
    // layout, while setField below writes the field table; an edit shows up here only after
    // another optikYerlestir.
    double at(int record, const char* col)
    {
        const platform::ResultSet& t = layout.table();
        return t.number(record - 1, t.columnIndex(QString::fromLatin1(col))).toDouble();
    }
    QString text(int record, const char* col)
    {
        const platform::ResultSet& t = layout.table();
        return t.text(record - 1, t.columnIndex(QString::fromLatin1(col)));
    }
    void setField(int record, const char* col, const QVariant& v)
    {
        table.setValue(record - 1, table.columnIndex(QString::fromLatin1(col)), v);
    }
    platform::ResultSet table;
    Layout layout;
};

TEST_F(OptikDesign, DefaultRowsPlace59CharactersAnd1063BubblesAtTheirPitch)
{
    sinav::OptikYerlesim placed;
    QString error;
    // 2520 and 9890 are the left and top origin of the grid, in the layout's own units. The
    // goldens below can be traced from them.
    ASSERT_TRUE(sinav::optikYerlestir(layout, table, 2520, 9890, &placed, &error)) << error.toStdString();
    EXPECT_EQ(placed.characters, 59);
    EXPECT_EQ(placed.bubbles, 1063);
    struct Golden {
        int record;
        double vpos, hpos;
    } golden[] = {{5, 11196.667, 4016.667}, {63, 11196.667, 52350.0}, {85, 13223.333, 4186.667}, {1147, 24890.0, 52520.0}};
    for (const Golden& g : golden) {
        EXPECT_NEAR(at(g.record, "VPOS"), g.vpos, 0.002) << g.record;
        EXPECT_NEAR(at(g.record, "HPOS"), g.hpos, 0.002) << g.record;
    }
    EXPECT_EQ(text(5, "EXPR"), u8("OPTIKHARF('ADiSOYADi', 1)"));
    EXPECT_EQ(text(63, "EXPR"), u8("OPTIKHARF('SUBE', 1)"));
    EXPECT_EQ(text(1147, "SUPEXPR"), u8("OPTIKDAIRE('SUBE', 1, 72)"));  // "H"
    // Records 64 and 1148 are the first ones past the characters and bubbles in use; the constant
    // expression keeps such spare records from printing.
    EXPECT_EQ(text(64, "SUPEXPR"), u8("false"));
    EXPECT_EQ(text(1148, "SUPEXPR"), u8("false"));
}

TEST_F(OptikDesign, TooManyCharactersOrAFieldOffTheGridWriteNothing)
{
    // Taken before any placement, so it is the template's own expression for record 5.
    const QString before = text(5, "SUPEXPR");
    QString error;
    setField(2, "ALANAKTIF", 1);  // OGRAD and OGRSOY too: 79 characters, 1643 bubbles fit
    setField(3, "ALANAKTIF", 1);
    EXPECT_TRUE(sinav::optikYerlestir(layout, table, 2520, 9890, nullptr, &error));
    // Bubbles start at record 85, which leaves at most 80 records from 5 on for characters. With
    // 79 already used, a wider field no longer fits.
    setField(2, "ALAN_X2", 12);
    EXPECT_FALSE(sinav::optikYerlestir(layout, table, 2520, 9890, nullptr, &error));
    EXPECT_EQ(error, u8("Optik form kapasitesi aşıldı"));
    // Both fields go off again so that the next refusal comes from the grid limit and not from
    // capacity.
    setField(2, "ALANAKTIF", 0);
    setField(3, "ALANAKTIF", 0);
    setField(4, "ALAN_Y1", 78);  // ten digits down from row 78
    // The successful call above has already changed the fixture's layout, so the check that
    // nothing is written needs a newly opened one.
    Layout fresh = *Layout::open(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), u8("webyazici1\\aaaoptikkod"));
    EXPECT_FALSE(sinav::optikYerlestir(fresh, table, 2520, 9890, nullptr, &error));
    EXPECT_EQ(error, u8("Alan form sınırları dışında"));
    EXPECT_EQ(fresh.table().text(4, fresh.table().columnIndex(u"SUPEXPR")), before);
    EXPECT_EQ(sinav::optikAlanSiniri(59, 3, 2, 10, 2520, 9890, QSizeF(kA4Width, kA4Height)),
              u8("Alan form sınırları dışında"));
    EXPECT_EQ(sinav::optikAlanSiniri(45, 3, 5, 10, 2520, 9890, QSizeF(kA4Width, kA4Height)),
              u8("Alan form sınırları dışında"));  // on the grid, off the A4 paper
    // An empty answer means the field fits.
    EXPECT_EQ(sinav::optikAlanSiniri(2, 3, 25, 29, 2520, 9890, QSizeF(kA4Width, kA4Height)), QString());
}

TEST_F(OptikDesign, ARegisterRowCodes12BAndAQuoteOrBackslashInTheAlphabetStaysData)
{
    setField(7, "ALANHARF", u8("0'\\9"));  // OGRTEL2 over an odd alphabet
    ASSERT_TRUE(sinav::optikYerlestir(layout, table, 2520, 9890, nullptr, nullptr));
    // There is no section column here: the section letter has to come out of the class value
    // "12B".
    platform::ResultSet rows({platform::ColumnDef::text(u8("adisoyadi"), 30), platform::ColumnDef::text(u8("sinif"), 15),
                              platform::ColumnDef::text(u8("no"), 10), platform::ColumnDef::text(u8("okul"), 10),
                              platform::ColumnDef::text(u8("ogrtel2"), 20), platform::ColumnDef::text(u8("ogkimno"), 12)});
    const int r = rows.appendRow();
    rows.setValue(r, 0, u8("ALİ ÇELİK"));
    rows.setValue(r, 1, u8("12B"));
    rows.setValue(r, 2, u8("117"));
    rows.setValue(r, 3, u8("34"));
    rows.setValue(r, 4, u8("'\\"));
    rows.setValue(r, 5, u8("12345678901"));
    QTemporaryDir dir;
    Renderer renderer(layout);
    renderer.setDataSource(rows);
    const QString pdf = dir.filePath(u8("optik.pdf"));
    QString error;
    ASSERT_TRUE(renderer.renderToPdf(pdf, &error)) << error.toStdString();
    const QString printed = testutil::pdfText(pdf);
    EXPECT_TRUE(printed.contains(u8("B"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u8("Ç"))) << printed.toStdString();
    // The bubbles: 1 in the class column, B in the section column, the quote and backslash.
    struct Case {
        // Names come in both cases on purpose, since the lookup has to find ogrtel2 and OGRTEL2
        // alike. The last case asks for character 4 of "117", which has only three, so no bubble
        // may show.
        const char* name;
        int k, code;
        bool shows;
    } cases[] = {{"SINIF", 1, '1', true}, {"SINIF", 1, '2', false}, {"SUBE", 1, 'B', true}, {"SUBE", 1, 'A', false},
                 {"ogrtel2", 1, '\'', true}, {"OGRTEL2", 2, '\\', true}, {"NO", 4, '0', false}};
    // Outside a render nothing has chosen a data row, so the function needs one set before it is
    // called directly.
    platform::report::detail::setCurrent(&rows, r);
    for (const Case& c : cases) {
        const auto fn = platform::report::function(u8("OPTIKDAIRE"));
        ASSERT_TRUE(fn);
        EXPECT_EQ(fn({u8(c.name), c.k, c.code}).toBool(), c.shows) << c.name << " " << c.k;
    }
    // The pointer refers to a local result set and has to be dropped before that goes out of
    // scope.
    platform::report::detail::setCurrent(nullptr, -1);
}

// The template start-up puts in place prints the default fields as the designer would place
// them, before the designer was ever opened.
TEST_F(OptikDesign, TheShippedTemplatePrintsTheDefaultFieldsAsPlaced)
{
    platform::ResultSet rows({platform::ColumnDef::text(u8("adisoyadi"), 30), platform::ColumnDef::text(u8("sinif"), 15),
                              platform::ColumnDef::text(u8("no"), 10), platform::ColumnDef::text(u8("okul"), 10)});
    const int r = rows.appendRow();
    rows.setValue(r, 0, u8("ŞULE GÜNEŞ"));
    rows.setValue(r, 1, u8("11C"));
    rows.setValue(r, 2, u8("2468"));
    rows.setValue(r, 3, u8("97531"));
    // Renders a layout over the same row and reduces page one to comparable values: each text with
    // its position rounded to whole units, in drawing order, and the number of boxes.
    auto pageOf = [&](const Layout& l) {
        Renderer renderer(l);
        renderer.setDataSource(rows);
        EXPECT_TRUE(renderer.run());
        std::vector<Op> ops = renderer.document().page(0);
        QStringList texts;
        int bubbles = 0;
        for (const Op& op : ops) {
            if (op.kind == Op::Text) texts << QStringLiteral("%1@%2,%3").arg(op.text).arg(op.pos.x(), 0, 'f', 0).arg(op.pos.y(), 0, 'f', 0);
            if (op.kind == Op::Box) ++bubbles;
        }
        return std::pair{texts, bubbles};
    };
    const auto shipped = pageOf(layout);
    // Placement works on a copy, leaving the template as opened.
    Layout placed = layout;
    ASSERT_TRUE(sinav::optikYerlestir(placed, table, 2520, 9890, nullptr, nullptr));
    const auto expected = pageOf(placed);
    // Two blank pages would also be equal, so this makes sure that something was printed.
    EXPECT_GT(expected.first.size(), 10);
    EXPECT_EQ(shipped.first, expected.first);
    EXPECT_EQ(shipped.second, expected.second);
    EXPECT_TRUE(shipped.first.join(u' ').contains(u8("Ş@"))) << shipped.first.join(u' ').toStdString();
}

TEST_F(OptikDesign, ThePreviewShowsTheSamplesAndTheSectionDigitWithoutABubble)
{
    ASSERT_TRUE(sinav::optikYerlestir(layout, table, 2520, 9890, nullptr, nullptr));
    sinav::setOptikOrnekler(sinav::optikOrnekler());
    // The sample section is a digit, which is why the bubble for B below stays off.
    EXPECT_EQ(sinav::optikHarf(u8("SUBE"), 1), u8("2"));
    EXPECT_EQ(sinav::optikHarf(u8("adisoyadi"), 4), u8("Ç"));
    const auto fn = platform::report::function(u8("OPTIKDAIRE"));
    EXPECT_FALSE(fn({u8("SUBE"), 1, int('B')}).toBool());
    EXPECT_EQ(sinav::optikHarf(u8("NO' + x + '"), 1), QString());  // no name of that form
    // The only column is one that no field uses, so any letter in the PDF must come from the
    // samples.
    platform::ResultSet one({platform::ColumnDef::text(u8("x"), 1)});
    one.appendRow();
    QTemporaryDir dir;
    Renderer renderer(layout);
    renderer.setDataSource(one);
    const QString pdf = dir.filePath(u8("onizleme.pdf"));
    ASSERT_TRUE(renderer.renderToPdf(pdf, nullptr));
    const QString printed = testutil::pdfText(pdf);
    EXPECT_TRUE(printed.contains(u8("Ğ"))) << printed.toStdString();
}

}  // namespace
