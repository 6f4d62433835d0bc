// The multi-exam prints and the result list as a reader meets them: where each heading and
// value lands on the page (the words' boxes of pdftotext -bbox), not only that it is there.

#include "core/globals.h"
#include "exam_reports/rapor0.h"
#include "exam_reports/rapor1.h"
#include "exam_reports/result_lists.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "../exams/exam_sets.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "support/pdf_words.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;

namespace {

// Prints reports from prepared cursors and checks where the words land, by comparing their boxes
// with the geometry of the layout objects. ExamPrints renders a layout to words and holds the
// shared checks for columns and overlaps; ChosenPrints adds two students and three exams for the
// multi-exam prints. Tests fill the cursors and globals, run the report builders, render, then
// open the same layout again to learn where its columns and rules are. Both sides must be in
// points on the paper, so object positions get the margin added and pass through pt before any
// comparison.
ResultSet& cur(const QString& n) { return platform::cursor(n); }

using testenv::pdfWords;
using testenv::Word;

// Layout units (1/10000 inch from the paper's corner) to points.
double pt(double units) { return units * 72.0 / 10000.0; }

// A column of a layout: its left and right edge on the paper, in points.
struct Column {
    double left, right;
};

// Base fixture for the placement checks. Its helpers take the word list that render returns, so
// one print can serve several checks.
class ExamPrints : public testenv::DbTest {
protected:
    // Prints `source` through the layout and returns the words of the PDF with their page and box.
    // An unopened layout marks the test failed and gives an empty list.
    std::vector<Word> render(const QString& layoutName, const QString& source, double* margin = nullptr)
    {
        QString error;
        auto layout = platform::report::Layout::open(workdir(), u"webyazici1s\\"_s + layoutName, &error);
        EXPECT_TRUE(layout) << error.toStdString();
        if (!layout) return {};
        // The margin is read here because the next step moves the layout into the renderer.
        if (margin) *margin = layout->leftMargin();
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(source);
        const QString pdf = QDir(workdir()).filePath(layoutName + u".pdf"_s);
        EXPECT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
        lastPdf_ = pdf;
        // With KURUM_KEEP_PDF set to a folder, a copy of each print stays there for viewing.
        // QFile::copy does not overwrite, so a copy from an earlier run has to be removed first.
        if (qEnvironmentVariableIsSet("KURUM_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KURUM_KEEP_PDF") + u'/' + layoutName + u".pdf"_s);
        return pdfWords(pdf);
    }
    // The heading row of a result list over one sheet of exam type `type`.
    void listHeadings(const QString& layoutName, int type);
    // The words of `words` whose text is one of the words of `caption`, on page `page`, in
    // the order they appear.
    static std::vector<Word> find(const std::vector<Word>& words, const QString& text, int page = 0)
    {
        std::vector<Word> out;
        // Only a word whose whole text equals `text` counts; part of a longer word does not. Pages
        // are numbered from 0.
        for (const Word& w : words)
            if (w.page == page && w.text == text) out.push_back(w);
        return out;
    }
    // The heading `caption` stands whole inside `col`, between `top` and `bottom`: the words
    // there, read in order, are the caption (a wrapped word may break), and no word of that
    // band crosses the column's edges.
    static void headingInColumn(const std::vector<Word>& words, const QString& caption, Column col, double top, double bottom,
                                int page = 0)
    {
        QString inside;
        for (const Word& w : words) {
            // Only words lying wholly between `top` and `bottom` are considered, so the caller
            // picks a band that leaves out the rows below the heading.
            if (w.page != page || w.box.top() < top || w.box.bottom() > bottom) continue;
            // Half a point of slack absorbs rounding at the edges. For a column from 100 to 150, a
            // word from 101 to 150.4 is inside, one from 140 to 155 crosses, and one from 149.8 to
            // 170 belongs to the neighbour and is neither.
            const bool in = w.box.left() >= col.left - 0.5 && w.box.right() <= col.right + 0.5;
            const bool crosses = !in && w.box.right() > col.left + 0.5 && w.box.left() < col.right - 0.5;
            if (in) inside += w.text;
            EXPECT_FALSE(crosses) << caption.toStdString() << ": '" << w.text.toStdString() << "' crosses the column "
                                  << col.left << ".." << col.right;
        }
        // The words are joined without spaces, so the caption loses its spaces too. A caption
        // wrapped over two lines, or a word broken in the middle, still compares equal as long as
        // its pieces come in reading order.
        EXPECT_EQ(inside.toStdString(), QString(caption).remove(u' ').toStdString())
            << "in " << col.left << ".." << col.right << " x " << top << ".." << bottom;
    }
    static void noOverlap(const std::vector<Word>& words)
    {
        // Compares each pair of words on the same page. Boxes may touch or share up to 0.3 points
        // in one direction; only a larger overlap in both width and height counts as one word
        // printed over another.
        for (size_t a = 0; a < words.size(); ++a)
            for (size_t b = a + 1; b < words.size(); ++b)
                if (words[a].page == words[b].page) {
                    const QRectF i = words[a].box.intersected(words[b].box);
                    EXPECT_FALSE(i.width() > 0.3 && i.height() > 0.3)
                        << words[a].text.toStdString() << " over " << words[b].text.toStdString();
                }
    }
    QString lastPdf_;
};

// --- the multi-exam prints on chosen students ----------------------------------------------

class ChosenPrints : public ExamPrints {
protected:
    // Builds the state in the order the report code uses it: the exam type, the student list, the
    // merged result rows, the choice of students and then fulldosya. The student table and the
    // result rows must exist before the choice, since chooseStudent takes a position in the list.
    void SetUp() override
    {
        ExamPrints::SetUp();
        auto& G = g();
        G.ak_sinav = 2;
        sinav::r_atama();  // TYT: four tests, their sub-lessons and four point kinds
        ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
        o2.setColumns({platform::ColumnDef::text(u"no"_s, 10), platform::ColumnDef::text(u"adisoyadi"_s, 30),
                       platform::ColumnDef::text(u"okul"_s, 8), platform::ColumnDef::text(u"sinif"_s, 15),
                       platform::ColumnDef::text(u"bolum"_s, 5), platform::ColumnDef::numeric(u"rec_no"_s, 10)});
        student(u"ABDURRAHMAN KEREMOĞLU YILMAZ"_s, 1);
        student(u"AYŞE"_s, 2);
        sinav::dosyaolustur(cur(u"cur_sele1_3"_s));
        // Student 1 took exams 1 and 3, student 2 all three.
        for (int e = 1; e <= 3; ++e) {
            // Student 1 gets 10 and 30 right with 4 wrong, so the two exams differ. Student 2 gets
            // 40 of 40 each time and points 426, 427 and 428, which makes the averages easy to
            // foresee: 40.00 and 427.00.
            if (e != 2) row(e, 1, 40, 10 * e, 4, 300 + e);
            row(e, 2, 40, 40, 0, 425 + e);
        }
        sinav::chosenListOpen();
        ASSERT_TRUE(sinav::chooseStudent(0));
        ASSERT_TRUE(sinav::chooseStudent(1));
        sinav::fulldosya();
    }
    // The bars of the graph layout over grafik: one line each, as long as the row asks,
    // inside their column.
    void bars(const QString& layoutName);
    // Adds one student to the list. Values are set by column position, so the numbers 0, 1, 3 and
    // 5 must follow the column order given in SetUp; school and section stay unset.
    void student(const QString& name, int rec)
    {
        ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
        const int r = o2.appendRow();
        o2.setValue(r, 0, QString::number(1000000000 + rec));
        o2.setValue(r, 1, name);
        o2.setValue(r, 3, u"12-A"_s);
        o2.setValue(r, 5, rec);
    }
    // Adds one student's result in one exam to the merged rows, with the same right and wrong
    // counts in all four tests. Only puan10 of the four point kinds is filled, which is why the
    // other three averages print as 0.00.
    void row(int exam, int ogr, int soru, int d, int y, int puan)
    {
        ResultSet& m = cur(u"cur_sele1_3"_s);
        m.appendRow();
        m.setField(u"sinavadi", u"TYT DENEME %1"_s.arg(exam));
        m.setField(u"tarih", u"0%1.04.2023"_s.arg(exam));
        m.setField(u"ogr_id", ogr);
        m.setField(u"sinav_id", exam);
        for (int t = 1; t <= 4; ++t) {
            const QString n = QString::number(t) + u'0';
            m.setField(u"ssayi"_s + n, soru);
            m.setField(u"testd"_s + n, d);
            m.setField(u"testy"_s + n, y);
            // A wrong answer takes off a quarter, and the raw decimal counts ten-thousandths. With
            // 10 right and 4 wrong, (1000 - 100) * 100 = 90000, which is 9.00.
            m.setField(u"testnet%1"_s.arg(t), QVariant::fromValue(platform::Decimal::fromRaw((d * 100 - y * 25) * 100)));
        }
        m.setField(u"puan10", puan);
    }
};

TEST_F(ChosenPrints, AveragesAreHeadedByTheirCriteriaAndOnlyComputedColumnsPrint)
{
    const sinav::AverageChoice choice{true, true, false};  // four test nets and four points: 8 columns
    sinav::baslikalantespit(choice);
    sinav::ortalamabul(choice);
    sinav::ortalamaSirala(1);
    ASSERT_EQ(g().ortadet, 8);
    const QString layout = sinav::ortalamaBaskisi();
    EXPECT_EQ(layout, u"webyazici1s\\sss_tumort1"_s);
    // The wide layout takes more than nine columns; both head them alike.
    for (const QString& name : {u"sss_tumort1"_s, u"sss_tumort2"_s}) {
        SCOPED_TRACE(name.toStdString());
        double margin = 0;
        const std::vector<Word> words = render(name, u"tumsinav_ort_baski"_s, &margin);
        auto lay = platform::report::Layout::open(workdir(), u"webyazici1s\\"_s + name);
        ASSERT_TRUE(lay);
        std::vector<Column> cols;
        double ruleY = 0, headTop = 0;
        for (const auto& o : lay->objects()) {
            // The heading objects show where the columns are. They are collected in the layout's
            // object order, so cols[0] stands for the first average column only while the layout
            // keeps them in that order.
            if (o.expr.startsWith(u"ortbaslik(")) {
                cols.push_back({pt(margin + o.hpos), pt(margin + o.hpos + o.width)});
                headTop = pt(lay->topMargin() + o.vpos);
            }
            // The first line object is taken as the rule under the headings and closes the band in
            // which captions are looked for.
            if (o.type == platform::report::ObjectType::Line && ruleY == 0) ruleY = pt(lay->topMargin() + o.vpos);
        }
        // At least one column beyond the eight computed ones must exist, or the check for empty
        // columns below would pass without testing anything.
        ASSERT_GE(cols.size(), 9u);
        for (const auto& w : words) EXPECT_FALSE(w.text == u"Ort"_s) << "a heading still reads Ort";
        // Captions of the computed columns start at entry 2 of ortbaslik, so column 1 is compared
        // with entry 2 and column 8 with entry 9.
        for (int k = 1; k <= 8; ++k) headingInColumn(words, g().ortbaslik.value(k + 1), cols[size_t(k - 1)], headTop - 1, ruleY);
        // Nothing under the columns not computed, on the heading or on the rows.
        for (const Word& w : words)
            for (size_t k = 8; k < cols.size(); ++k)
                EXPECT_FALSE(w.box.right() > cols[k].left + 0.5 && w.box.left() < cols[k].right - 0.5 && !w.text.startsWith(u"Sayfa") &&
                             w.text != u"1")
                    << w.text.toStdString() << " under column " << k + 1;
        // A student's averages stand on the student's line, one in each computed column.
        const std::vector<Word> ayse = find(words, u"AYŞE"_s);
        // One match only, because this word's height on the page picks the line whose values are
        // read next.
        ASSERT_EQ(ayse.size(), 1u);
        QStringList onLine;
        for (const Word& w : words)
            if (std::abs(w.box.center().y() - ayse[0].box.center().y()) < 1 && w.box.left() >= cols[0].left - 0.5) onLine << w.text;
        // Four nets of 40, then the points average (426 + 427 + 428) / 3 = 427, then the three
        // point kinds that no row filled.
        EXPECT_EQ(onLine.join(u' ').toStdString(), "40.00 40.00 40.00 40.00 427.00 0.00 0.00 0.00");
        noOverlap(words);
    }
}

TEST_F(ChosenPrints, EveryStudentHasACardOfTheirOwnHeadedByTheTestNames)
{
    const std::vector<Word> words = render(u"sss_tumkarne1"_s, u"cur_sele1_4"_s);
    int pages = 0;
    for (const Word& w : words) pages = std::max(pages, w.page + 1);
    ASSERT_EQ(pages, 2);
    // Page 1 is the first student's card alone, page 2 the second's.
    EXPECT_FALSE(find(words, u"ABDURRAHMAN"_s, 0).empty());
    EXPECT_TRUE(find(words, u"AYŞE"_s, 0).empty());
    EXPECT_FALSE(find(words, u"AYŞE"_s, 1).empty());
    EXPECT_TRUE(find(words, u"ABDURRAHMAN"_s, 1).empty());
    // The word appears once for each exam name printed: twice for student 1, who missed exam 2,
    // and three times for student 2.
    EXPECT_EQ(find(words, u"DENEME"_s, 0).size(), 2u);
    EXPECT_EQ(find(words, u"DENEME"_s, 1).size(), 3u);
    auto lay = platform::report::Layout::open(workdir(), u"webyazici1s\\sss_tumkarne1"_s);
    ASSERT_TRUE(lay);
    const double margin = lay->leftMargin(), top = lay->topMargin();
    for (int page = 0; page < 2; ++page) {
        for (const Word& w : words)
            EXPECT_FALSE(w.page == page && (w.text.startsWith(u"T1") || w.text == u"T5")) << w.text.toStdString();
        int t = 0;
        for (const auto& o : lay->objects()) {
            if (!o.expr.startsWith(u"r_dersler(")) continue;
            // Counts the heading fields in object order, so the nth one is matched with test n.
            // This holds only while the layout lists its columns from the first test to the last.
            ++t;
            const Column col{pt(margin + o.hpos), pt(margin + o.hpos + o.width)};
            if (t <= 4)
                headingInColumn(words, g().r_dersler[size_t(t)][6].trimmed() + u" Net"_s, col, pt(top + o.vpos) - 1,
                                pt(top + o.vpos + o.height) + 1, page);
            else  // the type has four tests: the fifth and sixth columns stay empty
                for (const Word& w : words)
                    EXPECT_FALSE(w.page == page && w.box.left() >= col.left && w.box.right() <= col.right) << w.text.toStdString();
        }
    }
    noOverlap(words);
}

TEST_F(ChosenPrints, SuccessBarsStayOnOneLineScaledToTheirColumn)
{
    // The students' graphs over the tests, and one test's graph.
    for (const bool oneTest : {false, true}) {
        SCOPED_TRACE(oneTest ? "sss_tumsnv2kt" : "sss_tumsnv2k");
        if (oneTest) sinav::grafikDers(1, 6);
        else sinav::grafikTumu(true, false);
        bars(oneTest ? u"sss_tumsnv2kt"_s : u"sss_tumsnv2k"_s);
    }
}

// Compares the printed bars with the lengths that the rows of grafik ask for. The caller must have
// filled grafik first, through grafikTumu or grafikDers.
void ChosenPrints::bars(const QString& layoutName)
{
    const ResultSet& gr = cur(u"grafik"_s);
    // The bars as printed, in row order, and the bar lengths the rows ask for.
    std::vector<int> wanted;
    const int cBar = gr.columnIndex(u"gbasari2");
    // Half the whole part of gbasari2, rounded up, is the number of blocks: 50 gives 51 / 2 = 25,
    // 9 gives 5 and 0 gives none.
    for (int r : gr.view()) wanted.push_back(int((gr.number(r, cBar).wholePart() + 1) / 2));
    const std::vector<Word> words = render(layoutName, u"grafik"_s);
    std::vector<Word> bars;
    for (const Word& w : words)
        if (w.text.startsWith(u'█')) bars.push_back(w);
    // Puts the bars in page order from top to bottom, to match the row order of the view. Tops
    // within half a point count as the same line.
    std::stable_sort(bars.begin(), bars.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top() - 0.5;
    });
    std::vector<int> nonEmpty;
    // A row of length zero prints no block and so yields no word; it is dropped here to keep the
    // two lists in step.
    for (int n : wanted)
        if (n > 0) nonEmpty.push_back(n);
    ASSERT_FALSE(nonEmpty.empty());
    // A bar that wrapped would come back as two words and make the printed list longer. Stopping
    // here also keeps the indexing below within both lists.
    ASSERT_EQ(bars.size(), nonEmpty.size()) << "a bar broke over two lines";
    auto lay = platform::report::Layout::open(workdir(), u"webyazici1s\\"_s + layoutName);
    ASSERT_TRUE(lay);
    const double margin = lay->leftMargin();
    Column col{};
    for (const auto& o : lay->objects())
        if (o.expr.contains(u"repeat")) col = {pt(margin + o.hpos), pt(margin + o.hpos + o.width)};
    // The first bar sets the width of one block, and every bar must then be that width times its
    // own count. This catches bars squeezed or stretched to fit.
    const double perBlock = bars.front().box.width() / nonEmpty.front();
    int full = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].text.size(), nonEmpty[i]) << i;
        EXPECT_NEAR(bars[i].box.width(), perBlock * nonEmpty[i], 0.5) << i;
        EXPECT_GE(bars[i].box.left(), col.left - 0.5);
        EXPECT_LE(bars[i].box.right(), col.right + 0.5);
        full += nonEmpty[i] == 25;
    }
    EXPECT_GT(full, 0) << "the data hold a full bar (100 %)";
}

// --- the TYT result list ----------------------------------------------------------------

TEST_F(ExamPrints, TheTytAndAytListsHeadEachColumnInItsWidthAboveTheRule)
{
    // Pairs a layout with the exam type it prints, as the type decides which tests and points head
    // its columns.
    struct Case {
        const char16_t* layout;
        int type;
    };
    for (const Case& c : {Case{u"sss_TYT", 2}, Case{u"sss_tyt_say", 2}, Case{u"sss_TYT_ea", 2}, Case{u"sss_TYT_alt", 2},
                          Case{u"sss_AYT", 3}, Case{u"sss_AYT_SAY", 3}, Case{u"sss_AYT_EA", 3}, Case{u"sss_AYT_SOZ", 3},
                          Case{u"sss_AYT_ALT", 3}}) {
        const QString name = QString::fromUtf16(c.layout);
        SCOPED_TRACE(name.toStdString());
        listHeadings(name, c.type);
    }
}

// Prepares one student of the given type, prints the list and compares each column heading with
// the globals or the label it comes from. It sets up its own exam and result rows, so it can run
// for several layouts within one test.
void ExamPrints::listHeadings(const QString& layoutName, int type)
{
    auto& G = g();
    G.ak_sinav = type;
    sinav::selectTables(type);
    sinav::r_atama();
    ResultSet& exam = cur(u"cur_sinav"_s);
    examtest::makeExamSet(exam);
    exam.setCurrent(examtest::addRow(exam, {"rec_no"}, {"9"}));
    ResultSet& sele1 = cur(u"cur_sele1"_s);
    examtest::makeResultSet(sele1);
    // A long name, a ten digit number and values in every point and rank column fill the row,
    // which is where words would run into each other.
    examtest::addRow(sele1, {"isim", "ogno", "sinif", "testnet1", "testnet2", "testnet3", "testnet4", "puan10", "puan20", "puan30",
                             "puan40", "sira10", "sira20", "sira30", "sira40"},
                     {"ABDURRAHMAN KEREMOĞLU YILMAZ", "1234567890", "12-A", "38.75", "17.50", "36.25", "18.75", "487.125",
                      "56.25", "55.00", "111.25", "1", "2", "3", "4"});
    // Both builders run after the exam type, the exam row and the results are in place, and before
    // the print reads sinav1.
    exam_reports::buildSiracombo();
    exam_reports::buildList({});
    double margin = 0;
    const std::vector<Word> words = render(layoutName, u"sinav1"_s, &margin);
    auto lay = platform::report::Layout::open(workdir(), u"webyazici1s\\"_s + layoutName);
    ASSERT_TRUE(lay);
    const double top = lay->topMargin();
    double ruleY = 0;
    for (const auto& o : lay->objects())
        if (o.type == platform::report::ObjectType::Line && ruleY == 0) ruleY = pt(top + o.vpos);
    // Every heading of the column row: its words in its own column, above the rule.
    int headings = 0;
    QStringList captions;
    for (const auto& o : lay->objects()) {
        // Keeps the labels and fields between the page title and the rule. A position above 6000
        // units is more than 43.2 points below the top margin.
        if (!(o.vpos > 6000 && pt(top + o.vpos) < ruleY) || (o.type != platform::report::ObjectType::Label &&
                                                              o.type != platform::report::ObjectType::Field))
            continue;
        QString caption = o.expr;
        // A label holds its caption as text, but a field holds an expression, so the expected
        // caption is worked out here from the same globals. For example, r_puanlar(2) + ' Sıra'
        // becomes the name of the second point kind followed by Sıra.
        if (o.type == platform::report::ObjectType::Field) {
            static const QRegularExpression ders(uR"re(r_dersler\((\d+), 6\))re"_s),
                puan(uR"re(r_puanlar\((\d+)\)( \+ ' Sıra')?)re"_s);
            if (auto m = ders.match(o.expr); m.hasMatch()) caption = G.r_dersler[size_t(m.captured(1).toInt())][6].trimmed();
            else if (auto p = puan.match(o.expr); p.hasMatch())
                caption = G.r_puanlar.value(p.captured(1).toInt()).toString().trimmed() + (p.captured(2).isEmpty() ? u""_s : u" Sıra"_s);
            else caption = G._numarabaslik;
        }
        captions << caption;
        ++headings;
        headingInColumn(words, caption, {pt(margin + o.hpos), pt(margin + o.hpos + o.width)}, pt(top + o.vpos) - 1, ruleY);
    }
    // Guards the filter above: if a layout changed and fewer objects passed it, the loop would
    // check less without failing.
    EXPECT_EQ(headings, 17);
    EXPECT_EQ(captions.count(u"Sıra"_s), 1) << captions.join(u'|').toStdString();  // the ranks name their point
    noOverlap(words);
}

}  // namespace
