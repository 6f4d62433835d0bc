/*
 * Builds report layouts and small record sets in memory, runs them through the renderer and checks
 * what comes out. Results are read at three depths: the text of a finished PDF through external
 * tools, the drawing operations of a laid-out page, and the log of where objects landed. A shared
 * set of students and a shared class-list layout serve many of the tests, so a change to either
 * moves expected lines and sums in several places. A Renderer gets its data source, variables,
 * functions and limits before run() or renderToPdf(), and its pages are examined afterwards.
 */
#include "platform/report/renderer.h"

#include "core/globals.h"

#include "platform/report/expression.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::report;

namespace {

// Layout positions and sizes are in the renderer's own units; multiplying by this constant lets
// them be written in inches. Where a test measures positions with a tolerance of 1, that is one
// such unit, not one inch.
constexpr double in = kUnitsPerInch;

// Four of the six rows are in view, and they come out as Ayşe, Çağrı (9-A), İsmail, Şule (9-B).
// The rows are added out of order, with one removed and one filtered out, so a report that ignores
// the order, the removal or the filter prints visibly wrong lines.
ResultSet students()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("sinif"), 5), ColumnDef::text(QStringLiteral("isim"), 30),
                  ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    // Returns the new row's number so that a caller can remove it later. The score goes through
    // Decimal::parse, and its result is dereferenced unchecked, so the text must be a valid
    // number.
    auto add = [&](const char* sinif, const QString& isim, const char* puan) {
        int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromLatin1(sinif));
        rs.setValue(r, 1, isim);
        rs.setValue(r, 2, QVariant::fromValue(*Decimal::parse(QString::fromLatin1(puan))));
        return r;
    };
    add("9-B", QStringLiteral("Şule Güneş"), "410.75");
    add("9-A", QStringLiteral("Ayşe Yılmaz"), "450.50");
    // The score of 999 makes a leak obvious: counted by mistake, it would turn the 9-A sum from
    // 830.75 into 1829.75.
    const int removed = add("9-A", QStringLiteral("SİLİNMİŞ KAYIT"), "999");
    add("9-B", QStringLiteral("İsmail Işık"), "300");
    add("9-A", QStringLiteral("Çağrı Öztürk"), "380.25");
    add("10-A", QStringLiteral("GİZLİ ÖĞRENCİ"), "100");
    rs.removeRow(removed);
    // The filter is asked with a row number, not with a current row, and hides the 10-A student.
    // Without it the report would have a third group.
    rs.setFilter([](const ResultSet& s, int row) { return !s.text(row, 1).startsWith(u"GİZLİ"); });
    // Class first, then name: a group breaks when its expression changes, so rows of one class
    // must follow each other or the class would get several headers. Defining the order is not
    // enough; setOrder makes it the active one.
    rs.defineOrder(QStringLiteral("sinif"), {QStringLiteral("sinif"), QStringLiteral("isim")});
    rs.setOrder(QStringLiteral("sinif"));
    return rs;
}

// A class list: title, page header with page numbers, a group on the class with a count and a
// sum, detail rows with a print-when mark, a page footer with the page's sum, a summary.
Layout classList(double detailHeight = 0.25 * in)
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    double y = 0;
    // Vertical positions run on through the whole layout, not from the top of a band. The helper
    // appends a band and returns the height used before it, which is where that band starts: with
    // a title of 0.5 in and a page header of 0.4 in, the group header starts at 0.9 in. An object
    // belongs to the band its position falls into, so bands must be added in printing order.
    auto band = [&](BandKind k, double h, const QString& e = {}) {
        l.append(Object::band(k, h, e));
        const double s = y;
        y += h;
        return s;
    };
    const double t = band(BandKind::Title, 0.5 * in);
    l.append(Object::label(QStringLiteral("KURUM SINIF LİSTESİ"), 0, t, 4 * in, 0.3 * in));
    const double ph = band(BandKind::PageHeader, 0.4 * in);
    // The page total is unknown while the early pages are laid out, so this text is completed once
    // the run has reached its end.
    Object pn = Object::field(QStringLiteral("'Sayfa ' + _pageno + ' / ' + _pagetotal"), 5 * in, ph, 2 * in, 0.25 * in);
    pn.align = Align::Right;
    l.append(pn);
    l.append(Object::label(QStringLiteral("Adı Soyadı"), 0, ph, 2 * in, 0.25 * in));
    // The third argument is the group's expression: a change of class closes the running group
    // with its footer and opens the next one.
    const double gh = band(BandKind::GroupHeader, 0.35 * in, QStringLiteral("sinif"));
    Object g = Object::field(QStringLiteral("'Sınıf: ' + sinif.trim()"), 0, gh, 3 * in, 0.3 * in);
    g.fontStyle = FontStyle::Bold;
    l.append(g);
    const double d = band(BandKind::Detail, detailHeight);
    l.append(Object::field(QStringLiteral("isim"), 0.2 * in, d, 3 * in, 0.22 * in));
    Object p = Object::field(QStringLiteral("puan"), 3.5 * in, d, 1 * in, 0.22 * in);
    p.align = Align::Right;
    l.append(p);
    Object mark = Object::label(QStringLiteral("BAŞARILI"), 5 * in, d, 1.5 * in, 0.22 * in);
    // Evaluated for each row: 450.50 and 410.75 get the mark, 380.25 and 300 do not.
    mark.printWhen = QStringLiteral("puan >= 400");
    l.append(mark);
    const double gf = band(BandKind::GroupFooter, 0.35 * in);
    Object cnt = Object::field(QStringLiteral("isim"), 0.2 * in, gf, 1 * in, 0.25 * in);
    cnt.totalType = TotalType::Count;
    // resetGroup(0) ties the total to the first group, so count and sum start from zero at each
    // class. Without it the 9-B footer would go on from the 9-A figures.
    cnt.resetTotal = resetGroup(0);
    l.append(cnt);
    l.append(Object::label(QStringLiteral("öğrenci, toplam"), 1.3 * in, gf, 2 * in, 0.25 * in));
    Object sum = Object::field(QStringLiteral("puan"), 3.5 * in, gf, 1 * in, 0.25 * in);
    sum.align = Align::Right;
    sum.totalType = TotalType::Sum;
    sum.resetTotal = resetGroup(0);
    // This picture groups thousands, as in 2,485.00, while the page total below uses one without a
    // comma, as in 1541.50. The tests compare the printed text, so the two pictures cannot be
    // swapped freely.
    sum.picture = QStringLiteral("9,999.99");
    l.append(sum);
    const double pf = band(BandKind::PageFooter, 0.4 * in);
    l.append(Object::label(QStringLiteral("Sayfa toplamı:"), 0, pf, 2 * in, 0.25 * in));
    Object ps = Object::field(QStringLiteral("puan"), 3.5 * in, pf, 1 * in, 0.25 * in);
    ps.align = Align::Right;
    ps.totalType = TotalType::Sum;
    // Starts again on each page, so the footer holds the sum of the rows printed on that page,
    // whatever groups they belong to.
    ps.resetTotal = kResetPage;
    ps.picture = QStringLiteral("99999.99");
    l.append(ps);
    const double sm = band(BandKind::Summary, 0.4 * in);
    // A variable prints nothing itself; it gathers the average over the whole report under a name
    // the summary's expression can use. For the students that is 1541.50 / 4 = 385.375, printed as
    // 385.38.
    l.append(Object::variable(QStringLiteral("ortalama"), QStringLiteral("puan"), TotalType::Average, kResetReport));
    l.append(Object::field(QStringLiteral("'Genel ortalama: ' + ortalama.toFixed(2)"), 0, sm, 4 * in, 0.25 * in));
    return l;
}

// Column gaps in the extracted text depend on font widths, so runs of white space become one space
// before comparing. Line breaks and form feeds count as white space too, which lets a whole
// document be searched as one line.
QString squeeze(const QString& s)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return QString(s).replace(spaces, QStringLiteral(" ")).trimmed();
}

// One entry for each printed line, top to bottom, with the texts that stand side by side joined by
// single spaces. Blank lines are dropped before squeezing.
QStringList squeezedLines(const QString& page)
{
    QStringList out;
    for (const QString& l : testutil::lines(page)) out << squeeze(l);
    return out;
}

// Each test gets a fresh temporary directory, deleted with its contents when the test ends. That
// is why tests may list the directory and expect exactly the files they made.
class ReportRenderer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Gives a path inside the directory without creating the file, so a test can also check that a
    // file was not written.
    QString file(const QString& name) { return dir.filePath(name); }
};

// Compares the complete page, line by line, so an extra line fails as surely as a missing one.
// This one case covers order, filter, removal, group totals, the print-when mark and the average
// together.
TEST_F(ReportRenderer, BandsGroupsTotalsAndPrintWhen)
{
    ResultSet rs = students();
    Renderer r(classList());
    r.setDataSource(rs);
    QString err;
    ASSERT_TRUE(r.renderToPdf(file(QStringLiteral("liste.pdf")), &err)) << err.toStdString();
    ASSERT_EQ(r.pageCount(), 1);
    // Layout mode keeps texts of the same height on one line; the expected lines rely on that, for
    // instance a name, its score and its mark.
    const QStringList pages = testutil::pdfPages(file(QStringLiteral("liste.pdf")), true);
    ASSERT_EQ(pages.size(), 1);
    // Lines are in order of height on the page: the summary follows the last group, while the page
    // footer stands at the bottom and so comes last. The sums are 450.50 + 380.25 = 830.75 and
    // 300.00 + 410.75 = 710.75, together 1541.50.
    const QStringList expected = {
        QStringLiteral("KURUM SINIF LİSTESİ"),
        QStringLiteral("Adı Soyadı Sayfa 1 / 1"),
        QStringLiteral("Sınıf: 9-A"),
        QStringLiteral("Ayşe Yılmaz 450.50 BAŞARILI"),
        QStringLiteral("Çağrı Öztürk 380.25"),
        QStringLiteral("2 öğrenci, toplam 830.75"),
        QStringLiteral("Sınıf: 9-B"),
        QStringLiteral("İsmail Işık 300.00"),
        QStringLiteral("Şule Güneş 410.75 BAŞARILI"),
        QStringLiteral("2 öğrenci, toplam 710.75"),
        QStringLiteral("Genel ortalama: 385.38"),
        QStringLiteral("Sayfa toplamı: 1541.50"),
    };
    EXPECT_EQ(squeezedLines(pages[0]), expected);
}

// 130 detail bands of 0.25 in need 32.5 in, so the report has to break in the middle of groups.
// The rows are numbered, which lets the test recompute each page's total from what is printed on
// that page.
TEST_F(ReportRenderer, PageBreaksRepeatHeadersAndKeepPageTotalsRight)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("sinif"), 5), ColumnDef::text(QStringLiteral("isim"), 30),
                  ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    // The score equals the row number, so sums are easy to check: 1 to 70 gives 2485 and 71 to 130
    // gives 6030. The names are padded to three digits, as in Öğrenci 007.
    for (int i = 1; i <= 130; ++i) {
        int r = rs.appendRow();
        rs.setValue(r, 0, i <= 70 ? QStringLiteral("11-A") : QStringLiteral("11-B"));
        rs.setValue(r, 1, QStringLiteral("Öğrenci %1").arg(i, 3, 10, QChar(u'0')));
        rs.setValue(r, 2, QVariant::fromValue(Decimal::fromInt(i)));
    }
    Renderer r(classList());
    r.setDataSource(rs);
    QString err;
    ASSERT_TRUE(r.renderToPdf(file(QStringLiteral("uzun.pdf")), &err)) << err.toStdString();
    const QStringList pages = testutil::pdfPages(file(QStringLiteral("uzun.pdf")), true);
    ASSERT_GE(pages.size(), 3);
    // The page count the renderer reports has to match the pages really found in the file.
    ASSERT_EQ(pages.size(), r.pageCount());

    // Anchored at both ends, so headers and totals do not match. No score reaches 400, so no
    // detail line carries the mark, which would otherwise stop the pattern from matching.
    static const QRegularExpression row(QStringLiteral("^Öğrenci (\\d{3}) (\\d+)\\.00$"));
    // Carried over from page to page: it shows that no row is lost, repeated or reordered where a
    // page breaks.
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList ls = squeezedLines(pages[p]);
        // The first pages must already show the final page count, although they were laid out
        // before it was known.
        EXPECT_TRUE(ls.contains(QStringLiteral("Adı Soyadı Sayfa %1 / %2").arg(p + 1).arg(pages.size()))) << p;
        EXPECT_EQ(ls.contains(QStringLiteral("KURUM SINIF LİSTESİ")), p == 0);
        int pageSum = 0;
        for (const QString& l : ls) {
            auto m = row.match(l);
            if (!m.hasMatch()) continue;
            EXPECT_EQ(m.captured(1).toInt(), next) << "page " << p;
            pageSum += m.captured(2).toInt();
            ++next;
        }
        // A row that does not fit must be counted on the page it moves to. If it entered the total
        // before the break, this footer would be too high by that row's score and the next one too
        // low.
        EXPECT_TRUE(ls.contains(QStringLiteral("Sayfa toplamı: %1.00").arg(pageSum))) << p << " " << pageSum;
    }
    // One past the last row: all 130 rows were seen, in order.
    EXPECT_EQ(next, 131);
    // A group footer may land on whichever page the group ends on, so the two totals are looked
    // for in the whole document. They span page breaks and must not restart there.
    const QString all = squeeze(testutil::pdfText(file(QStringLiteral("uzun.pdf")), true));
    EXPECT_TRUE(all.contains(QStringLiteral("70 öğrenci, toplam 2,485.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("60 öğrenci, toplam 6,030.00")));
}

// Turns on the new-page flag first for the group header and then for the detail band as well, and
// counts pages to show that neither flag leaves a blank page or a header standing alone.
TEST_F(ReportRenderer, GroupHeaderOnNewPageStartsEachGroupOnItsOwnPage)
{
    Layout l = classList();
    ResultSet& t = l.table();
    for (int row = 0; row < t.rowCount(); ++row) {
        // The object is a copy of the layout's record, so the changed flag takes effect only
        // through setObject.
        Object o = l.object(row);
        if (o.type == ObjectType::Band && o.code == int(BandKind::GroupHeader)) {
            o.newPage = true;
            l.setObject(row, o);
        }
    }
    ResultSet rs = students();
    Renderer r(l);
    r.setDataSource(rs);
    ASSERT_TRUE(r.run());
    // Two groups, two pages: the first group starts under the title and does not leave a page with
    // the title alone.
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_TRUE(r.document().pageText(0).contains(QStringLiteral("Sınıf: 9-A")));
    EXPECT_FALSE(r.document().pageText(0).contains(QStringLiteral("Sınıf: 9-B")));
    EXPECT_TRUE(r.document().pageText(1).contains(QStringLiteral("Sınıf: 9-B")));
    EXPECT_TRUE(r.document().pageText(1).contains(QStringLiteral("Sayfa 2 / 2")));

    // A detail band on a new page of its own (one card a page) keeps a group header with the
    // group's first row.
    for (int row = 0; row < t.rowCount(); ++row) {
        Object o = l.object(row);
        if (o.type == ObjectType::Band && o.code == int(BandKind::Detail)) {
            o.newPage = true;
            l.setObject(row, o);
        }
    }
    // The layout still has the flag on its group header, so both flags apply at once. Four rows
    // give four pages; a header taking a page for itself would make it six.
    Renderer cards(l);
    cards.setDataSource(rs);
    ASSERT_TRUE(cards.run());
    ASSERT_EQ(cards.pageCount(), 4);
    const char* first[] = {"Ayşe Yılmaz", "Çağrı Öztürk", "İsmail Işık", "Şule Güneş"};
    for (int p = 0; p < 4; ++p) {
        const QString text = cards.document().pageText(p);
        EXPECT_TRUE(text.contains(QString::fromUtf8(first[p]))) << p;
        // Pages 0 and 2 hold the first row of 9-A and of 9-B; the second row of a group comes
        // without the header.
        EXPECT_EQ(text.contains(QStringLiteral("Sınıf: ")), p == 0 || p == 2) << p;
    }
}

// Follows a name in an expression to the places it may come from: functions of the program,
// functions and variables of one renderer, program globals, columns of the data source and columns
// of a cursor called by name. The spellings differ in letter case on purpose, since lookup must
// ignore it.
TEST_F(ReportRenderer, ProgramFunctionsVariablesGlobalsAndTheNamedCursor)
{
    registerFunction(QStringLiteral("ikiKati"), [](const QVariantList& a) {
        return QVariant::fromValue(Decimal::fromVariant(a.value(0)) * Decimal::fromInt(2));
    });
    registerFunction(QStringLiteral("SATIRISIM"), [](const QVariantList&) {
        // Reads the row being printed, both ways a routine may do it.
        return QVariant(currentField(u"isim").toString().trimmed() + u'|' +
                        cursor(QStringLiteral("sill")).field(u"isim").toString().trimmed());
    });
    // The resolver is shared by the whole process, so the one in place is kept and put back at the
    // end.
    const GlobalResolver programGlobals = globalResolver();
    setGlobalResolver([](const QString& name) -> std::optional<QVariant> {
        // An empty optional means the name is not known here, which is different from a known name
        // with an empty value.
        if (name.compare(u"ak_kurum", Qt::CaseInsensitive) == 0) return QVariant(QStringLiteral("ÖRNEK DERSHANESİ"));
        return std::nullopt;
    });

    // A reference to the registered cursor: assigning the students to it fills the cursor that
    // both the report and the routine find under this name.
    ResultSet& sill = cursor(QStringLiteral("sill"));
    sill = students();
    sill.goFirst();
    // The report walks through the cursor's rows; the position is remembered to check that the run
    // puts it back.
    const int before = sill.current();

    Layout l;
    l.append(Object::band(BandKind::PageHeader, 0.5 * in));
    // Mixes a program global, written in capitals here and in small letters in the resolver, with
    // a variable that is set on the renderer alone.
    l.append(Object::field(QStringLiteral("AK_KURUM + ' / ' + kesinyer"), 0, 0, 5 * in, 0.3 * in));
    l.append(Object::band(BandKind::Detail, 0.6 * in));
    // Traced for Ayşe: the routine returns her name twice, 450.50 * 2 gives 901.00, and the
    // renderer's own function returns x!. For Şule, 410.75 * 2 gives 821.50.
    l.append(Object::field(QStringLiteral("satirisim() + ' = ' + IKIKATI(PUAN).toFixed(2) + ' ' + yerel('x')"),
                           0, 0.5 * in, 6 * in, 0.25 * in));
    // Inside a template string the cursor's name works as an object with the columns as its
    // properties, again in either letter case.
    l.append(Object::field(QStringLiteral("`${sill.sinif.trim()}: ${ Sill.isim }`"), 0, 0.8 * in, 6 * in, 0.25 * in));
    Renderer r(l);
    // The source is given by name, so the rows come from the registered cursor instead of a set
    // handed over directly.
    r.setDataSource(QStringLiteral("sill"));
    r.setVariable(QStringLiteral("kesinyer"), QStringLiteral("2022 - 2023"));
    r.registerFunction(QStringLiteral("YEREL"), [](const QVariantList& a) { return a.value(0).toString() + u'!'; });
    QString err;
    ASSERT_TRUE(r.run(&err)) << err.toStdString();
    const QString text = r.document().pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("ÖRNEK DERSHANESİ / 2022 - 2023")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Yılmaz|Ayşe Yılmaz = 901.00 x!")));
    EXPECT_TRUE(text.contains(QStringLiteral("Şule Güneş|Şule Güneş = 821.50 x!")));
    EXPECT_TRUE(text.contains(QStringLiteral("9-B: Şule Güneş")));
    EXPECT_EQ(sill.current(), before);
    // The current source exists while a report runs; left behind, it would let a later call of
    // currentField() read a row outside any report.
    EXPECT_EQ(currentSource(), nullptr);

    // A function that fails stops the report with its message.
    registerFunction(QStringLiteral("ikiKati"), [](const QVariantList&) -> QVariant {
        throw std::runtime_error("hesap hatası");
    });
    Renderer bad(l);
    bad.setDataSource(QStringLiteral("sill"));
    // Variables and local functions belong to one renderer, so the second one needs its own. With
    // them in place, the thrown exception is the failure left to report.
    bad.setVariable(QStringLiteral("kesinyer"), QString());
    bad.registerFunction(QStringLiteral("YEREL"), [](const QVariantList&) { return QVariant(); });
    EXPECT_FALSE(bad.run(&err));
    EXPECT_TRUE(err.contains(QStringLiteral("hesap hatası"))) << err.toStdString();

    // Functions, resolver and cursors outlive the test, so they are removed here to keep them from
    // being seen by tests that run later in the same process.
    unregisterFunction(QStringLiteral("ikiKati"));
    unregisterFunction(QStringLiteral("SATIRISIM"));
    setGlobalResolver(programGlobals);
    CursorRegistry::instance().closeAll();
}

// Fonts may draw letter pairs such as fi or ffl as one glyph, and Turkish has both a dotted and a
// dotless i. Reading the text back must give the very same characters, or a search in the PDF
// would miss the words.
TEST_F(ReportRenderer, TurkishLettersAndLigatureLettersStaySearchableWithTheFontEmbedded)
{
    const QString text = QStringLiteral("fiyat fişi ffl Şişli İĞDIR ığdır ÇÖÜ çöü");
    Layout l;
    l.append(Object::band(BandKind::Detail, 1 * in));
    Object f = Object::field(QStringLiteral("metin"), 0.5 * in, 0, 7 * in, 0.4 * in);
    f.fontSize = 14;
    l.append(f);
    ResultSet rs({ColumnDef::memo(QStringLiteral("metin"))});
    rs.setValue(rs.appendRow(), 0, text);
    Renderer r(l);
    r.setDataSource(rs);
    const QString pdf = file(QStringLiteral("tr.pdf"));
    ASSERT_TRUE(r.renderToPdf(pdf));
    EXPECT_EQ(testutil::pdfText(pdf).trimmed(), text);

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    // The first two lines of the tool's output are the column titles and a rule, so the fonts
    // start at the third.
    const QString out = QString::fromUtf8(fonts.readAllStandardOutput());
    // name, type, encoding, emb, sub, uni, object id: every font is embedded.
    const QStringList rows = out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << out.toStdString();
    for (const QString& row : rows) {
        EXPECT_TRUE(row.startsWith(QStringLiteral("DejaVuSans"))) << row.toStdString();
        const QStringList cells = row.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 7);
        // Counted from the end, because a font type may itself contain a space. The last five
        // cells are emb, sub, uni and the two numbers of the object id, so the fifth from the end
        // is emb.
        EXPECT_EQ(cells[cells.size() - 5], QStringLiteral("yes")) << row.toStdString();
    }
}

// Prints a short, a long and again a short text in the same band and measures how far things move
// between rows. The label that does not float marks where each band starts, so movement inside a
// band can be told apart from movement of the band itself.
TEST_F(ReportRenderer, StretchedTextGrowsItsBandAndPushesFloatingObjectsDown)
{
    Layout l;
    l.append(Object::band(BandKind::Detail, 0.6 * in));
    Object memo = Object::field(QStringLiteral("aciklama"), 0, 0, 1.5 * in, 0.2 * in);
    memo.stretch = true;
    l.append(memo);
    Object below = Object::label(QStringLiteral("ALT"), 0, 0.3 * in, 1 * in, 0.2 * in);
    below.floating = true;
    l.append(below);
    Object fixed = Object::label(QStringLiteral("SABİT"), 2 * in, 0.3 * in, 1 * in, 0.2 * in);
    l.append(fixed);
    // A width of zero and the full height of the band make this a vertical line, and with stretch
    // set it has to follow the band's height.
    Object frame = Object::line(3.5 * in, 0, 0, 0.6 * in);
    frame.stretch = true;
    l.append(frame);
    ResultSet rs({ColumnDef::memo(QStringLiteral("aciklama"))});
    rs.setValue(rs.appendRow(), 0, QStringLiteral("kısa"));
    rs.setValue(rs.appendRow(), 0,
                QStringLiteral("Bu açıklama bir satıra sığmayacak kadar uzun olduğu için birkaç satıra bölünür "
                               "ve bandı büyütür."));
    rs.setValue(rs.appendRow(), 0, QStringLiteral("son"));
    Renderer r(l);
    r.setDataSource(rs);
    ASSERT_TRUE(r.run());
    const auto& ops = r.document().page(0);
    // Heights of one text in drawing order, which here means one value for each row.
    auto ysOf = [&](const QString& t) {
        std::vector<double> ys;
        for (const Op& op : ops)
            if (op.kind == Op::Text && op.text == t) ys.push_back(op.pos.y());
        return ys;
    };
    const auto alt = ysOf(QStringLiteral("ALT")), sabit = ysOf(QStringLiteral("SABİT"));
    ASSERT_EQ(alt.size(), 3u);
    ASSERT_EQ(sabit.size(), 3u);
    // Each wrapped line is a separate text operation, so what remains after leaving out the known
    // texts is the line count of the long memo.
    int lines = 0;
    for (const Op& op : ops)
        if (op.kind == Op::Text && op.text != QStringLiteral("ALT") && op.text != QStringLiteral("SABİT") &&
            op.text != QStringLiteral("kısa") && op.text != QStringLiteral("son"))
            ++lines;
    ASSERT_GE(lines, 4);
    EXPECT_NEAR(sabit[1] - sabit[0], 0.6 * in, 1);             // the short text leaves its band as designed
    // Takes the distance between the two bands away from the distance the floating label covered;
    // what is left is how far it moved inside its band.
    const double shift = (alt[1] - alt[0]) - (sabit[1] - sabit[0]);
    EXPECT_GT(shift, 0.3 * in);                                  // the floating object moved down
    const double tall = sabit[2] - sabit[1];                     // the long text's band
    // The label is designed to end at 0.3 + 0.2 = 0.5 in, so the band must reach 0.5 in plus the
    // shift. With a shift of 0.6 in that is 1.1 in; the spare 0.1 in below the label is used up,
    // not added again.
    EXPECT_NEAR(tall, 0.5 * in + shift, 1);                      // grew to hold the moved object
    // The third text is short, so the label is back at its designed place. Growth of one row must
    // not carry over to the next.
    EXPECT_NEAR(alt[2] - alt[1], tall - shift, 1);
    std::vector<double> frames;
    for (const Op& op : ops)
        if (op.kind == Op::Line) frames.push_back(op.end.y() - op.pos.y());
    ASSERT_EQ(frames.size(), 3u);
    // The line is as long as its band is high, so it gains the band's height less the designed 0.6
    // in.
    EXPECT_NEAR(frames[1] - frames[0], tall - 0.6 * in, 1);     // a stretching line grows with its band
}

// Covers an expression that does not compile and one that fails when evaluated. In both cases the
// message names the expression, and an older PDF at the same path keeps its contents.
TEST_F(ReportRenderer, ExpressionErrorsFailWithAMessageAndWriteNothing)
{
    ResultSet rs = students();
    const QString pdf = file(QStringLiteral("eski.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski içerik");
    }
    struct Case { const char* expr; const char* message; } cases[] = {
        {"isim +", "Rapor ifadesi hatalı"},
        {"olmayanSutun * 2", "Rapor ifadesi çalıştırılamadı"},
    };
    for (const Case& c : cases) {
        Layout l;
        l.append(Object::band(BandKind::Detail, 0.3 * in));
        l.append(Object::field(QString::fromUtf8(c.expr), 0, 0, 3 * in, 0.25 * in));
        Renderer r(l);
        r.setDataSource(rs);
        QString err;
        EXPECT_FALSE(r.renderToPdf(pdf, &err)) << c.expr;
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.expr).trimmed())) << err.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("eski içerik"));
    }
    // The old file is still the one entry, so a failed run leaves no partial or temporary file
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.pdf")});
}

// Asking typeof for a name that does not exist gives undefined instead of an error, so one
// expression can probe seven names. A name that became reachable would show its type in the list.
TEST_F(ReportRenderer, ExpressionsReachNothingOutsideTheReport)
{
    Layout l;
    l.append(Object::band(BandKind::Detail, 0.3 * in));
    l.append(Object::field(QStringLiteral("[typeof XMLHttpRequest, typeof Qt, typeof require, typeof print, "
                                          "typeof console, typeof importScripts, typeof fetch].join(',')"),
                           0, 0, 7 * in, 0.25 * in));
    Renderer r(l);
    ResultSet one({ColumnDef::text(QStringLiteral("a"), 1)});
    // A detail band prints once for each row, so one row, even a blank one, is needed to have the
    // expression evaluated.
    one.appendRow();
    r.setDataSource(one);
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.document().pageText(0), QStringLiteral("undefined,undefined,undefined,undefined,undefined,undefined,undefined"));
}

// The progress callback decides whether the run goes on. It agrees while fewer than two steps are
// done and then returns false, which must end the run with its own message and without a file at
// the target path.
TEST_F(ReportRenderer, CancelStopsTheRunAndLeavesNoFile)
{
    ResultSet rs = students();
    Renderer r(classList());
    r.setDataSource(rs);
    r.setProgress([](int done, int) { return done < 2; });
    QString err;
    EXPECT_FALSE(r.renderToPdf(file(QStringLiteral("iptal.pdf")), &err));
    EXPECT_EQ(err, QStringLiteral("Rapor iptal edildi."));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("iptal.pdf"))));
}

// With no rows the title and page header still print on a single page, while the group header
// stays away because no group was ever opened.
TEST_F(ReportRenderer, EmptyDataPrintsTheFrameOfTheLayout)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("sinif"), 5), ColumnDef::text(QStringLiteral("isim"), 30),
                  ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    Renderer r(classList());
    r.setDataSource(rs);
    QString err;
    ASSERT_TRUE(r.run(&err)) << err.toStdString();
    ASSERT_EQ(r.pageCount(), 1);
    const QString text = r.document().pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("KURUM SINIF LİSTESİ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 1 / 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sınıf:")));
}

// Report names may come with backslashes, without the extension and in other letter case than on
// disk. The lookup has to cope with that on file systems that tell letter case apart.
TEST_F(ReportRenderer, LayoutFileIsFoundByBackslashNameInAnyLetterCase)
{
    QDir work(dir.path());
    ASSERT_TRUE(work.mkpath(QStringLiteral("webyazici1")));
    // The layout is copied into the temporary directory because the test saves over it later; the
    // shared fixture must stay as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KURUM_FIXTURES "/report/webyazici1/SinifListe.ktb"),
                            work.filePath(QStringLiteral("webyazici1/SinifListe.ktb"))));
    QString err;
    auto l = Layout::open(dir.path(), QStringLiteral("WEBYAZICI1\\sinifliste"), &err);
    ASSERT_TRUE(l) << err.toStdString();
    ResultSet rs = students();
    Renderer r(*l);
    r.setDataSource(rs);
    ASSERT_TRUE(r.run(&err)) << err.toStdString();
    const QString text = r.document().pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Yılmaz")));
    EXPECT_TRUE(text.contains(QStringLiteral("830.75")));

    // The layout is a table: a change made as a record is printed after saving and reopening.
    const int col = l->table().columnIndex(u"EXPR");
    for (int row = 0; row < l->table().rowCount(); ++row)
        if (l->table().text(row, col) == u"KURUM SINIF LİSTESİ") l->table().setValue(row, col, QStringLiteral("YENİ BAŞLIK"));
    ASSERT_TRUE(l->save(l->path(), &err)) << err.toStdString();
    // Opens the saved file under another spelling, this time with a forward slash, so the new
    // title has to come from disk and not from the layout in memory.
    auto again = Layout::open(dir.path(), QStringLiteral("webyazici1/SINIFLISTE"), &err);
    ASSERT_TRUE(again);
    Renderer r2(*again);
    r2.setDataSource(rs);
    ASSERT_TRUE(r2.run());
    EXPECT_TRUE(r2.document().pageText(0).contains(QStringLiteral("YENİ BAŞLIK")));

    // A name without a matching file gives no layout, and the message says that the file was not
    // found.
    EXPECT_FALSE(Layout::open(dir.path(), QStringLiteral("webyazici1\\yok"), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Rapor dosyası bulunamadı"))) << err.toStdString();
}

// Some dates are kept as text, and an unset one still holds the slashes of its mask. Such a value
// must print as nothing, just like an empty date column.
TEST_F(ReportRenderer, AnEmptyDateKeptAsTextPrintsAsNothing)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("isim"), 20), ColumnDef::text(QStringLiteral("dogtar"), 10),
                  ColumnDef::date(QStringLiteral("kayittar"))});
    const struct {
        const char* name;
        const char* born;
        QDate registered;
    } rows[] = {{"ALİ", "05/03/2010", QDate(2023, 9, 1)}, {"VELİ", "  /  /    ", QDate()}};
    for (const auto& row : rows) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromUtf8(row.name));
        rs.setValue(r, 1, QString::fromLatin1(row.born));
        // An invalid date is not stored at all; the cell stays as appendRow() made it.
        if (row.registered.isValid()) rs.setValue(r, 2, row.registered);
    }
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    l.append(Object::band(BandKind::Detail, 0.3 * in));
    l.append(Object::field(QStringLiteral("isim"), 0, 0, 2 * in, 0.22 * in));
    l.append(Object::field(QStringLiteral("dogtar"), 2.5 * in, 0, 1.5 * in, 0.22 * in));
    l.append(Object::field(QStringLiteral("kayittar"), 4.5 * in, 0, 1.5 * in, 0.22 * in));
    Renderer r(l);
    r.setDataSource(rs);
    QString err;
    ASSERT_TRUE(r.renderToPdf(file(QStringLiteral("tarih.pdf")), &err)) << err.toStdString();
    const QStringList pages = testutil::pdfPages(file(QStringLiteral("tarih.pdf")), true);
    ASSERT_EQ(pages.size(), 1);
    // The second row leaves the name alone on its line, with no stray slashes. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(squeezedLines(pages[0]), (QStringList{QStringLiteral("ALİ 05/03/2010 01/09/2023"), QStringLiteral("VELİ")}));
}

TEST(ReportFormat, PictureFormats)
{
    struct Case { double v; const char* pic; const char* out; } cases[] = {
        {1234.5, "", "1234.5"},         {1234.5, "9999.99", "1234.50"}, {1234567.891, "9,999,999.99", "1,234,567.89"},
        {-1234.5, "99,999", "-1,235"},  {0, "@Z 999.99", ""},           {0, "999.99", "0.00"},
        {2.345, "9.99", "2.35"},        {12, "", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.v, QString::fromLatin1(c.pic)), QString::fromLatin1(c.out)) << c.v << " " << c.pic;
}

}  // namespace

namespace {

// A routine that hands out the next cell of a table on each call (as the weekly tables do) must
// be called once for every band printed, also when the band moves to the next page; a band of
// fixed height shows the page it lands on.
TEST_F(ReportRenderer, ABandMovedToTheNextPageCallsItsRoutinesOnce)
{
    // Run once with a band of fixed height and once with a stretching one, whose height depends on
    // its text. The two may be handled differently at a page break, but the routine must be called
    // equally often.
    for (bool stretch : {false, true}) {
        int calls = 0;
        Layout l;
        // A page of 3 in holds only a few bands of 0.3 in, so twenty rows meet several page
        // breaks.
        l.setPaper(kA4Width, 3 * in, 0, 0.25 * in);
        l.append(Object::band(BandKind::GroupHeader, 0.3 * in, QStringLiteral("grup")));
        l.append(Object::field(QStringLiteral("'Grup ' + grup"), 0, 0, 3 * in, 0.25 * in));
        l.append(Object::band(BandKind::Detail, 0.3 * in));
        Object cell = Object::field(QStringLiteral("'Hücre ' + sonraki()"), 0, 0.3 * in, 3 * in, 0.25 * in);
        cell.stretch = stretch;
        l.append(cell);
        // Shows which page number the row was evaluated with. It is left out of the stretching
        // variant, so the page number of a moved band is checked for fixed height alone.
        if (!stretch) l.append(Object::field(QStringLiteral("'s' + _pageno"), 4 * in, 0.3 * in, 1 * in, 0.25 * in));
        // Adds one for each row and starts again on each page, so the footer must show the number
        // of rows on its own page. A moved row has to be counted after the restart.
        l.append(Object::variable(QStringLiteral("adet"), QStringLiteral("bir()"), TotalType::Sum, kResetPage));
        l.append(Object::band(BandKind::PageFooter, 0.3 * in));
        l.append(Object::field(QStringLiteral("'Sayfada ' + adet"), 0, 0.6 * in, 3 * in, 0.25 * in));
        ResultSet rs({ColumnDef::text(QStringLiteral("grup"), 2)});
        for (int i = 0; i < 20; ++i) rs.setValue(rs.appendRow(), 0, i < 3 ? QStringLiteral("A") : QStringLiteral("B"));
        Renderer r(l);
        r.setDataSource(rs);
        // Counts its own calls and returns the count, so a second call for the same band would
        // show up as a skipped number.
        r.registerFunction(QStringLiteral("sonraki"), [&](const QVariantList&) { return QVariant(++calls); });
        r.registerFunction(QStringLiteral("bir"), [](const QVariantList&) { return QVariant(1); });
        QString err;
        ASSERT_TRUE(r.run(&err)) << err.toStdString();
        ASSERT_GE(r.pageCount(), 3);
        QStringList cells;
        for (int p = 0; p < r.pageCount(); ++p) {
            const QStringList lines = r.document().pageText(p).split(u'\n');
            int onPage = 0;
            for (const QString& line : lines) {
                // Each text of the page is a line of its own here, even when two stand in the same
                // band. The prefix is six characters long, and mid(6) leaves the number.
                if (!line.startsWith(u"Hücre ")) continue;
                cells << line.mid(6);
                ++onPage;
            }
            EXPECT_TRUE(lines.contains(QStringLiteral("Sayfada %1").arg(onPage))) << stretch << " " << p;
            if (!stretch) {
                // As many page marks as rows, and with this page's number: a band moved here must
                // not keep the number of the page it did not fit on.
                EXPECT_EQ(lines.count(QStringLiteral("s%1").arg(p + 1)), onPage) << p;
            }
        }
        QStringList expected;
        for (int i = 1; i <= 20; ++i) expected << QString::number(i);
        // Twenty numbers in order mean that no cell was skipped, repeated or printed out of turn
        // across the breaks.
        EXPECT_EQ(cells, expected) << stretch;
        EXPECT_EQ(calls, 20) << stretch;
    }
}

}  // namespace

namespace {

// A layout cannot leave the one expression it is, nor hold the program: a text that closes its
// wrapper is refused when compiled, and code that runs too long (its own, or the value's
// toString, or a setter put on a name the program sets) is stopped with a message naming it.
TEST_F(ReportRenderer, AnExpressionIsOneExpressionAndRunsUnderATimeLimit)
{
    ResultSet rs = students();
    const QString pdf = file(QStringLiteral("eski.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski içerik");
    }
    // The first four texts close a bracket too early and are refused when compiled. The others
    // compile but do not end: one catches errors and loops again, one loops when its value is
    // turned into text, and one does so for a single row.
    struct Case { const char* expr; const char* message; } cases[] = {
        {"1); while(true){}; (1", "Rapor ifadesi hatalı"},
        {"1) }); while(true){}; (function(){ (1", "Rapor ifadesi hatalı"},
        {"1\n}\nwhile(true){}\nfunction x(){ (1", "Rapor ifadesi hatalı"},
        {"1]; while(true){}; [1", "Rapor ifadesi hatalı"},
        {"(() => { while (true) {} })()", "Rapor ifadesi 0,2 saniyede bitmediği için durduruldu"},
        {"(() => { try { while (true) {} } catch (e) { while (true) {} } })()",
         "Rapor ifadesi 0,2 saniyede bitmediği için durduruldu"},
        {"({ toString() { for (;;) {} } })", "Rapor ifadesi 0,2 saniyede bitmediği için durduruldu"},
        {"isim.startsWith('Ş') ? (() => { for (;;) {} })() : isim",
         "Rapor ifadesi 0,2 saniyede bitmediği için durduruldu"},
    };
    for (const Case& c : cases) {
        Layout l;
        Object detail = Object::band(BandKind::Detail, 0.3 * in);
        detail.newPage = true;   // pages are written before the last row fails
        l.append(detail);
        l.append(Object::field(QString::fromUtf8(c.expr), 0, 0, 3 * in, 0.25 * in));
        Renderer r(l);
        r.setDataSource(rs);
        // The limit is in milliseconds; the message gives it in seconds, so 200 appears as 0,2.
        r.setTimeLimit(200);
        QString err;
        EXPECT_FALSE(r.renderToPdf(pdf, &err)) << c.expr;
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.expr).trimmed())) << err.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The expression that loops for names with Ş fails on Şule, the last row, after three
        // pages are already laid out. The old file must survive that as well.
        EXPECT_EQ(f.readAll(), QByteArray("eski içerik")) << c.expr;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.pdf")});

    // A name the program sets row by row cannot be given a setter; the report goes on.
    Layout l;
    // If the definition is refused, the expression catches the error and returns the name. Either
    // way, the four rows have to print their own names.
    l.append(Object::band(BandKind::Detail, 0.3 * in));
    l.append(Object::field(QStringLiteral("(() => { try { Object.defineProperty(this, 'isim', {set(v) { for (;;) {} }}); }"
                                          " catch (e) {} return isim; })()"),
                           0, 0, 3 * in, 0.25 * in));
    Renderer r(l);
    r.setDataSource(rs);
    r.setTimeLimit(200);
    QString err;
    ASSERT_TRUE(r.run(&err)) << err.toStdString();
    EXPECT_EQ(r.document().pageText(0).split(u'\n').size(), 4);
    EXPECT_TRUE(r.document().pageText(0).contains(QStringLiteral("Şule Güneş")));

    // Time spent in a program function is not the expression's.
    Layout slow;
    slow.append(Object::band(BandKind::Detail, 0.3 * in));
    slow.append(Object::field(QStringLiteral("yavas() + isim"), 0, 0, 3 * in, 0.25 * in));
    Renderer s(slow);
    s.setDataSource(rs);
    s.setTimeLimit(200);
    // Four rows of 150 ms make 600 ms in all, against a limit of 200 ms, and the run must still
    // finish.
    s.registerFunction(QStringLiteral("yavas"), [](const QVariantList&) {
        QThread::msleep(150);
        return QVariant(QStringLiteral("> "));
    });
    ASSERT_TRUE(s.run(&err)) << err.toStdString();
    EXPECT_TRUE(s.document().pageText(0).contains(QStringLiteral("> Ayşe Yılmaz")));
}

// Pages laid out to the spool come back whole: texts with the page count put in (and aligned
// again), lines, boxes and pictures, for the preview and once more for the PDF.
TEST_F(ReportRenderer, SpooledPagesComeBackWhole)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(file(QStringLiteral("logo.png"))));
    Layout l;
    Object detail = Object::band(BandKind::Detail, 2 * in);
    // One row to a page: twelve rows give twelve pages, enough for a page count of two digits.
    detail.newPage = true;
    l.append(detail);
    l.append(Object::image(QStringLiteral("'logo.png'"), 0.5 * in, 0, 2 * in, 1 * in));
    // This text needs the page count and is completed late; the next field has 12 written into it
    // and is complete at once. Both end up as the same text with the same right edge, which makes
    // them comparable.
    Object count = Object::field(QStringLiteral("'x ' + _pageno + '/' + _pagetotal"), 0, 1.2 * in, 5 * in, 0.25 * in);
    count.align = Align::Right;
    l.append(count);
    Object plain = Object::field(QStringLiteral("'x ' + _pageno + '/12'"), 0, 1.8 * in, 5 * in, 0.25 * in);
    plain.align = Align::Right;
    l.append(plain);
    l.append(Object::box(0.4 * in, 1.1 * in, 5.2 * in, 0.5 * in));
    ResultSet rs({ColumnDef::text(QStringLiteral("isim"), 10)});
    for (int i = 0; i < 12; ++i) rs.setValue(rs.appendRow(), 0, QString::number(i));
    Renderer r(l);
    r.setDataSource(rs);
    // The picture is named by a relative path, which is looked up from this directory.
    r.setBasePath(dir.path());
    QString err;
    ASSERT_TRUE(r.run(&err)) << err.toStdString();
    ASSERT_EQ(r.pageCount(), 12);
    ASSERT_EQ(r.document().pageCount(), 12);
    // Read from the last page to the first, so a page must be found by its number and not just by
    // reading on.
    for (int p = 11; p >= 0; --p) {
        const std::vector<Op> ops = r.document().page(p);
        // A picture, two texts and a box, in the order in which they were added to the layout.
        ASSERT_EQ(ops.size(), 4u) << p;
        EXPECT_EQ(ops[0].kind, Op::Image);
        EXPECT_EQ(ops[0].image.size(), logo.size());
        EXPECT_EQ(ops[0].image.pixelColor(5, 5), QColor(Qt::red));
        EXPECT_EQ(ops[3].kind, Op::Box);
        EXPECT_NEAR(ops[3].rect.width(), 5.2 * in, 1);
        EXPECT_EQ(r.document().pageText(p), QStringLiteral("x %1/12\nx %1/12").arg(p + 1));
    }
    const QString pdf = file(QStringLiteral("kartlar.pdf"));
    // The same renderer has already run and been read, so the pages must be available a second
    // time.
    ASSERT_TRUE(r.renderToPdf(pdf, &err)) << err.toStdString();
    const QStringList pages = testutil::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 12);
    EXPECT_EQ(testutil::lines(pages[10]), (QStringList{QStringLiteral("x 11/12"), QStringLiteral("x 11/12")}));

    // Right-aligned once the count is known: the text ends where the one written out does.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels of the image are read.
        QPainter painter(&page);
        ASSERT_TRUE(r.render(painter, 0, QRectF(0, 0, 850, 1100)));
    }
    const double px = 850 / kA4Width;
    auto rightEnd = [&](double top) {
        int right = -1;
        const int row = int((l.topMargin() + top + 0.1 * in) * px);
        for (int x = 0; x < int((l.leftMargin() + 5.3 * in) * px); ++x)
            for (int y = row - 8; y <= row + 8; ++y)
                if (qGray(page.pixel(x, y)) < 128) right = qMax(right, x);
        return right;
    };
    // Checked first because two missing texts would both give -1 and pass the comparison below.
    EXPECT_GT(rightEnd(1.8 * in), 0);
    EXPECT_NEAR(rightEnd(1.2 * in), rightEnd(1.8 * in), 1);
}

}  // namespace

namespace {

// Labels: detail rows across the page in the layout record's columns, a footer after a line
// that is not full, and a page of its own when the lines run out.
Layout labels(int columns)
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0, 0.5 * in);
    const int c = l.table().columnIndex(u"COLUMNS");
    const int w = l.table().columnIndex(u"COLWIDTH");
    // A function that returns a value cannot use ASSERT_GE, which returns without one; EXPECT_GE
    // records the failure and goes on.
    EXPECT_GE(c, 0);
    // Row 0 is the record of the layout itself; bands and objects follow it. Three columns of 2.5
    // in take 7.5 in and fit across an A4 page.
    l.table().setValue(0, c, columns);
    l.table().setValue(0, w, 2.5 * in);
    l.append(Object::band(BandKind::GroupHeader, 0));  // a group without an expression: one group
    l.append(Object::band(BandKind::Detail, 2 * in));
    l.append(Object::field(QStringLiteral("isim"), 0.1 * in, 0.1 * in, 2.3 * in, 0.25 * in));
    l.append(Object::band(BandKind::Summary, 0.4 * in));
    // The group header has no height and the detail band takes 2 in, so 2.1 in lies 0.1 in inside
    // the summary band.
    l.append(Object::label(QStringLiteral("SON"), 0, 2.1 * in, 2 * in, 0.25 * in));
    return l;
}

}  // namespace

// Columns are filled across before going down. The first layout has an unfinished last line, the
// second more lines than fit on a page.
TEST_F(ReportRenderer, DetailRowsAcrossThePageInColumns)
{
    ResultSet rs = students();  // four rows in view
    Renderer r(labels(3));
    r.setDataSource(rs);
    QString err;
    ASSERT_TRUE(r.renderToPdf(file(QStringLiteral("etiket.pdf")), &err)) << err.toStdString();
    // value(0) gives an empty text when there is no page, so the comparison fails instead of the
    // test crashing.
    const QStringList lines = squeezedLines(testutil::pdfPages(file(QStringLiteral("etiket.pdf")), true).value(0));
    // Three names fill the first line, the fourth starts a second one, and the summary goes below
    // that line, not beside the name.
    EXPECT_EQ(lines, (QStringList{"Ayşe Yılmaz Çağrı Öztürk İsmail Işık", "Şule Güneş", "SON"})) << lines.join("|").toStdString();

    // Fifteen lines of two inches: five a page, three pages.
    ResultSet many({ColumnDef::text(QStringLiteral("isim"), 30)});
    for (int i = 0; i < 30; ++i) many.setValue(many.appendRow(), 0, QStringLiteral("Öğrenci %1").arg(i, 2, 10, QChar(u'0')));
    Renderer r2(labels(2));
    r2.setDataSource(many);
    ASSERT_TRUE(r2.renderToPdf(file(QStringLiteral("etiket2.pdf")), &err)) << err.toStdString();
    const QStringList pages = testutil::pdfPages(file(QStringLiteral("etiket2.pdf")), true);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(squeezedLines(pages[0]).contains("Öğrenci 00 Öğrenci 01"));
    // Five lines of two names use up rows 0 to 9, so the second page begins with row 10.
    EXPECT_TRUE(squeezedLines(pages[1]).contains("Öğrenci 10 Öğrenci 11"));
    EXPECT_TRUE(pages[2].contains("Öğrenci 29"));
    EXPECT_FALSE(pages[0].contains("Öğrenci 29"));
}

namespace {

// A date turned into text by the layout's own expression prints as the program's dates do.
TEST_F(ReportRenderer, DatesTurnedIntoTextPrintAsTheProgramsDates)
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    l.append(Object::band(BandKind::Title, 3 * in));
    // JavaScript counts months from zero, so 11 is December and 0 is January. At midnight the date
    // stands alone, otherwise the time follows, as in 05/01/2026 14:07:09. An invalid date becomes
    // an empty text, leaving [] from the last expression.
    const char* exprs[] = {
        "'Tarih : ' + new Date(2026, 11, 27)",
        "String(new Date(2026, 0, 5, 14, 7, 9))",
        "new Date(2026, 11, 27).toLocaleString() + '|' + new Date(2026, 11, 27).toDateString()",
        "`${new Date(2026, 1, 3)}`",
        "'[' + new Date(NaN) + ']'",
    };
    double y = 0;
    for (const char* e : exprs) {
        l.append(Object::field(QString::fromUtf8(e), 0, y, 6 * in, 0.25 * in));
        y += 0.3 * in;
    }
    Renderer r(l);
    QString error;
    ASSERT_TRUE(r.run(&error)) << error.toStdString();
    EXPECT_EQ(r.document().pageText(0).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Tarih : 27/12/2026"), QStringLiteral("05/01/2026 14:07:09"),
                           QStringLiteral("27/12/2026|27/12/2026"), QStringLiteral("03/02/2026"),
                           QStringLiteral("[]")}));
}

// Every way a layout may turn a date into text, with or without new, prints the program's text,
// while dates still count and compare; an unset text global and null cells join other texts
// as nothing, and null numbers and dates still compare and add as null does.
TEST_F(ReportRenderer, DateCallsAndUnsetValuesPrintNeitherEnglishNorNull)
{
    // Puts the program's globals back to their unset state, so values left by an earlier test
    // cannot fill in the names used below.
    core::resetGlobals();
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Called without new, Date gives the current moment as text and ignores its arguments, so even
    // Date(2020, 0, 1) must print today. The time part is optional because it cannot be predicted.
    const QRegularExpression today(QStringLiteral("^%1( \\d\\d:\\d\\d:\\d\\d)?$").arg(QRegularExpression::escape(now)));
    const QRegularExpression prefixedToday(QStringLiteral("^Bugün: %1( \\d\\d:\\d\\d:\\d\\d)?$").arg(QRegularExpression::escape(now)));
    struct Case {
        const char* expr;
        QString printed;                   // exactly, unless `pattern` is given
        const QRegularExpression* pattern = nullptr;
    };
    // A boolean by itself prints as .T., but joined to a text it becomes JavaScript's true. Null
    // counts as zero in arithmetic: ak_burs + 1 is 1 and tutar + 5 is 5, while tutar < 1 is true.
    // Seven days are 604800000 ms, and divided by 86400000 that gives 7.
    const Case cases[] = {
        {"Date()", {}, &today},
        {"'Bugün: ' + Date(2020, 0, 1)", {}, &prefixedToday},
        {"typeof Date() + ' ' + typeof Date.now() + ' ' + typeof new Date()", QStringLiteral("string number object")},
        {"new Date(2026, 11, 27) instanceof Date && new Date(2026, 11, 27).constructor === Date", QStringLiteral(".T.")},
        {"Date.parse('2026-12-27T00:00:00Z') === Date.UTC(2026, 11, 27)", QStringLiteral(".T.")},
        {"(new Date(2026, 11, 27) - new Date(2026, 11, 20)) / 86400000", QStringLiteral("7")},
        {"new Date(2026, 11, 27) > new Date(2026, 11, 20)", QStringLiteral(".T.")},
        {"new Date(2026, 0, 5, 14, 7, 9).toTimeString() + '|' + new Date(Date.UTC(2026, 0, 5)).toUTCString()",
         QStringLiteral("14:07:09|05/01/2026")},
        {"'Öğrenci: ' + ak_oad + ' / Veli: ' + ak_vad + ' /'", QStringLiteral("Öğrenci:  / Veli:  /")},
        {"`${ak_ono}|${baslik2}|`", QStringLiteral("||")},
        {"'Burs ' + (ak_burs == null) + ' ' + (ak_burs + 1) + ' ' + (ak_burs > 0)", QStringLiteral("Burs true 1 false")},
        {"'Ad: ' + isim + '|'", QStringLiteral("Ad: |")},
        {"'Tutar ' + (tutar == null) + ' ' + (tutar + 5) + ' ' + (tutar < 1)", QStringLiteral("Tutar true 5 true")},
        {"'Tarih ' + (tarih == null) + ' ' + (tarih < new Date(2026, 0, 1))", QStringLiteral("Tarih true true")},
    };
    ResultSet rows({ColumnDef::text(QStringLiteral("isim"), 30), ColumnDef::numeric(QStringLiteral("tutar"), 10, 2),
                    ColumnDef::date(QStringLiteral("tarih"))});
    const int row = rows.appendRow();
    for (int c = 0; c < 3; ++c) rows.setNull(row, c);
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    // Fields are 0.3 in apart and 0.25 in high, so a band of 5 in has room for sixteen cases;
    // beyond that it must be made higher.
    l.append(Object::band(BandKind::Detail, 5 * in));
    double y = 0;
    for (const Case& c : cases) {
        l.append(Object::field(QString::fromUtf8(c.expr), 0, y, 7 * in, 0.25 * in));
        y += 0.3 * in;
    }
    Renderer r(l);
    r.setDataSource(rows);
    std::vector<Placement> placed;
    // The renderer writes into this vector during the run, so it must live at least as long.
    r.setPlacementLog(&placed);
    QString error;
    ASSERT_TRUE(r.run(&error)) << error.toStdString();
    // One entry for each field, in layout order, which allows the loop to pair an entry with its
    // case by index.
    ASSERT_EQ(placed.size(), std::size(cases));
    for (size_t i = 0; i < placed.size(); ++i) {
        const Case& c = cases[i];
        const QString text = placed[i].lines.join(u'\n');
        if (c.pattern) EXPECT_TRUE(c.pattern->match(text).hasMatch()) << c.expr << " -> " << text.toStdString();
        else EXPECT_EQ(text.toStdString(), c.printed.toStdString()) << c.expr;
        // Each text stands at its own place: nothing pushed it aside or down.
        EXPECT_NEAR(placed[i].painted.left(), 0.5 * in, 1) << c.expr;
        // The frame's top is the page margin plus the designed offset: for the third case, 0.5 + 2
        // * 0.3 = 1.1 in.
        EXPECT_NEAR(placed[i].frame.top(), 0.5 * in + 0.3 * in * double(i), 1) << c.expr;
    }
}

// The run tells where each object landed; a wrapping label grows its band like a wrapping
// field, so the line under it moves down with it and the next row starts below.
TEST_F(ReportRenderer, PlacementsGiveEachObjectsPaintedBoxAndAWrappingLabelGrowsItsBand)
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    l.append(Object::band(BandKind::Detail, 0.3 * in));
    // The text is far too long for a width of 1 in, so it wraps to at least three lines and
    // outgrows its designed height of 0.2 in.
    Object label = Object::label(QStringLiteral("Düzenlendiği yer ve tarih bilgisi burada yazılıdır"), 0, 0, 1 * in,
                                 0.2 * in);
    label.stretch = true;
    l.append(label);
    l.append(Object::field(QStringLiteral("isim"), 2 * in, 0, 3 * in, 0.2 * in));
    Object rule = Object::line(0, 0.25 * in, 6 * in, 0);
    rule.floating = true;
    l.append(rule);
    ResultSet rows = students();
    Renderer r(l);
    r.setDataSource(rows);
    std::vector<Placement> placed;
    r.setPlacementLog(&placed);
    QString error;
    ASSERT_TRUE(r.run(&error)) << error.toStdString();
    ASSERT_EQ(placed.size(), 4u * 3u);   // four rows: label, name, rule
    const Placement& first = placed[0];
    EXPECT_EQ(first.object, 2);   // after the layout record and the band
    EXPECT_EQ(first.type, ObjectType::Label);
    EXPECT_EQ(first.bandKind, BandKind::Detail);
    EXPECT_GE(first.lines.size(), 3);
    EXPECT_NEAR(first.painted.left(), 0.5 * in, 1);
    EXPECT_LE(first.painted.width(), 1 * in + 1);
    // The frame has grown from its designed height to that of the painted lines, since the label
    // stretches.
    EXPECT_NEAR(first.frame.height(), first.painted.height(), 1);
    const Placement& name = placed[1];
    EXPECT_EQ(name.lines, QStringList{QStringLiteral("Ayşe Yılmaz")});
    const Placement& line = placed[2];
    EXPECT_EQ(line.type, ObjectType::Line);
    EXPECT_GE(line.painted.top(), first.painted.bottom());
    // The second row starts under the grown first one.
    EXPECT_EQ(placed[3].bandPrint, first.bandPrint + 1);
    EXPECT_GE(placed[3].painted.top(), line.painted.center().y());
}

}  // namespace

namespace {

// Two wrapping fields one under the other: what floats below the second moves by both growths.
TEST_F(ReportRenderer, FloatingObjectsMoveByTheGrowthOfEveryWrappedTextAbove)
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0.5 * in, 0.5 * in);
    l.append(Object::band(BandKind::Title, 1 * in));
    const QString longText = QStringLiteral("Atatürk Mahallesi Gül Sokak No 12 Daire 5 Çankaya Ankara Türkiye");
    // The address is wrapped in quotes to make it a text constant in the expression language;
    // without them it would be read as code.
    Object a = Object::field(QStringLiteral("'") + longText + u'\'', 0, 0, 1 * in, 0.2 * in);
    a.stretch = true;
    // Copies text, width and stretch from the first field, so both wrap alike. The second one also
    // floats, since it has to make way for the first before it grows itself.
    Object b = a;
    b.vpos = 0.25 * in;
    b.floating = true;
    Object after = Object::label(QStringLiteral("İlçe / İl"), 0, 0.5 * in, 1 * in, 0.2 * in);
    after.floating = true;
    l.append(a);
    l.append(b);
    l.append(after);
    Renderer r(l);
    std::vector<Placement> placed;
    r.setPlacementLog(&placed);
    QString error;
    ASSERT_TRUE(r.run(&error)) << error.toStdString();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_GE(placed[1].painted.top(), placed[0].painted.bottom() - 1);
    // The label must clear both texts: if each grew by 0.6 in, it would move from 0.5 to 1.7 in.
    // Counting one growth alone would leave it at 1.1 in, on top of the second text.
    EXPECT_GE(placed[2].painted.top(), placed[1].painted.bottom() - 1);
}

}  // namespace
