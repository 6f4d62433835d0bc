// Report writer against direct painting: 1,000 result-card pages to PDF, once through a
// layout (expressions, bands, pagination) and once painted directly with QPainter in the same
// font (DejaVu Sans, no shaping). The two sides run in turns, several rounds each, so that a
// busy moment of the machine falls on both; the figure is the ratio of their best times.
// Prints "RATIO report <writer time / direct time>", then the peak memory of the writer for
// 1,000 and 10,000 pages (the memory of a run does not grow with its pages).

#include "support.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::report;

namespace {

using bench::peakMiB;

// The timed comparison and the smaller memory run use this size; kManyPages serves only the memory
// runs, to show how the peak changes with ten times the pages.
constexpr int kPages = 1000;
constexpr int kManyPages = 10000;
constexpr int kRounds = 5;
// Together with kPoints this fixes the shape of a row: 3 + 8 * 3 + 4 * 2 = 35 columns. results(),
// card() and paintDirectly() all loop over both constants, so a change reaches all three.
constexpr int kTests = 8;
constexpr int kPoints = 4;
// Layout units in one inch, so that positions below can be written as inches times in.
constexpr double in = kUnitsPerInch;

QString dir()
{
    // Created on first use and shared by all the PDFs; the directory and whatever is left in it
    // are removed when the program exits.
    static QTemporaryDir d;
    return d.path();
}

ResultSet results(int pages)
{
    // The column order is a contract: three fixed columns, then d, y and net for each test, then
    // puan and sira for each point. card() finds the columns by name, but paintDirectly() counts
    // through them, with test 2 at 6 to 8 and puan1 at 27.
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("isim"), 30), ColumnDef::text(QStringLiteral("sinif"), 6),
                          ColumnDef::integer(QStringLiteral("ogno"))};
    for (int t = 1; t <= kTests; ++t) {
        cols << ColumnDef::numeric(QStringLiteral("d%1").arg(t), 3) << ColumnDef::numeric(QStringLiteral("y%1").arg(t), 3)
             << ColumnDef::numeric(QStringLiteral("net%1").arg(t), 6, 2);
    }
    for (int p = 1; p <= kPoints; ++p)
        cols << ColumnDef::numeric(QStringLiteral("puan%1").arg(p), 8, 3) << ColumnDef::integer(QStringLiteral("sira%1").arg(p));
    ResultSet rs(cols);
    rs.reserve(pages);
    for (int i = 0; i < pages; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci Şükrü Çağlayan %1").arg(i));
        rs.setValue(r, 1, QStringLiteral("12-%1").arg(QChar(u'A' + i % 6)));
        rs.setValue(r, 2, 1000 + i);
        int c = 3;
        for (int t = 1; t <= kTests; ++t) {
            // The values depend only on i and t, so each run prints the same pages. For i = 10 and
            // t = 2, d is 76 % 40 = 36, y is 12 % 10 = 2, and the net is 36 - 2 / 4 = 35.5.
            const int d = (i * 7 + t * 3) % 40, y = (i + t) % 10;
            rs.setValue(r, c++, d);
            rs.setValue(r, c++, y);
            rs.setValue(r, c++, QVariant::fromValue(Decimal::fromInt(d) - Decimal::fromInt(y) / Decimal::fromInt(4)));
        }
        for (int p = 1; p <= kPoints; ++p) {
            // Multiples of 0.125 are exact in binary and need at most three decimals, which is
            // what both sides print. For i = 10 and p = 2 this is 250 + 164 + 0.25 = 414.25.
            rs.setValue(r, c++, QVariant::fromValue(Decimal::fromDouble(250 + (i * 13 + p * 17) % 250 + 0.125 * p)));
            // The remainder keeps the rank between 1 and pages; i = 10 and p = 2 give 313 in a set
            // of 1,000.
            rs.setValue(r, c++, 1 + (i * 31 + p) % pages);
        }
    }
    return rs;
}

// Positions of the card, shared by both ways of printing it.
constexpr double kLeft = 0.6 * in;
// Top of the first test row. The headings stand one row higher, at 1.9 inches, which is also the
// bottom edge of the box around the student's details.
constexpr double kTableTop = 2.2 * in;
constexpr double kRow = 0.3 * in;
// Left edge of number column c: 2.8 inches for column 0 and 6.1 for column 3, leaving 0.1 inch
// between cells one inch wide.
double colX(int c) { return kLeft + 2.2 * in + c * 1.1 * in; }

Layout card()
{
    Layout l;
    l.setPaper(kA4Width, kA4Height, 0, 0);
    // The band is tall enough for the lowest object, the page number at 10 inches with a height of
    // 0.25. With newPage set each student gets a page, and writeWithWriter() checks for exactly
    // that.
    Object detail = Object::band(BandKind::Detail, 10.5 * in);
    detail.newPage = true;
    l.append(detail);
    auto label = [&](const QString& t, double x, double y, double w, int style = 0) {
        Object o = Object::label(t, x, y, w, 0.25 * in);
        o.fontStyle = style;
        l.append(o);
    };
    // The first argument is an expression evaluated for each row, not a text to print as it
    // stands; an empty picture leaves the value without a format.
    auto field = [&](const QString& e, double x, double y, double w, Align a = Align::Left, const QString& pic = {}) {
        Object o = Object::field(e, x, y, w, 0.25 * in);
        o.align = a;
        o.picture = pic;
        l.append(o);
    };
    label(QStringLiteral("ÖRNEK EĞİTİM KURUMLARI - SINAV SONUÇ BELGESİ"), kLeft, 0.5 * in, 6 * in, FontStyle::Bold);
    l.append(Object::box(kLeft - 0.1 * in, 0.4 * in, 7.2 * in, 1.5 * in));
    label(QStringLiteral("Adı Soyadı:"), kLeft, 0.9 * in, 1.5 * in);
    field(QStringLiteral("isim.trim()"), kLeft + 1.6 * in, 0.9 * in, 4 * in);
    label(QStringLiteral("Sınıfı / No:"), kLeft, 1.25 * in, 1.5 * in);
    // Text and a number are joined inside the expression; paintDirectly() builds the same string
    // from columns 1 and 2.
    field(QStringLiteral("sinif.trim() + ' / ' + ogno"), kLeft + 1.6 * in, 1.25 * in, 3 * in);
    const char* heads[] = {"Soru", "Doğru", "Yanlış", "Net"};
    for (int c = 0; c < 4; ++c) label(QString::fromUtf8(heads[c]), colX(c), kTableTop - kRow, 1 * in, FontStyle::Bold);
    for (int t = 1; t <= kTests; ++t) {
        const double y = kTableTop + (t - 1) * kRow;
        label(QStringLiteral("Test %1").arg(t), kLeft, y, 2 * in);
        // A constant given as a field and not a label, so it passes through the expression
        // evaluator on each page like the figures beside it.
        field(QStringLiteral("40"), colX(0), y, 1 * in, Align::Right);
        field(QStringLiteral("d%1").arg(t), colX(1), y, 1 * in, Align::Right);
        field(QStringLiteral("y%1").arg(t), colX(2), y, 1 * in, Align::Right);
        // Two decimals, as toString(2) gives on the direct side; the points below pair 999.999
        // with toString(3) in the same way.
        field(QStringLiteral("net%1").arg(t), colX(3), y, 1 * in, Align::Right, QStringLiteral("99.99"));
        l.append(Object::line(kLeft, y + kRow - 0.02 * in, 6.6 * in, 0));
    }
    // The points start half an inch below the last test row: 2.2 + 8 * 0.3 + 0.5 = 5.1 inches.
    // paintDirectly() repeats the formula, so both must change together.
    const double py = kTableTop + kTests * kRow + 0.5 * in;
    for (int p = 1; p <= kPoints; ++p) {
        const double y = py + (p - 1) * kRow;
        label(QStringLiteral("Puan %1").arg(p), kLeft, y, 2 * in);
        field(QStringLiteral("puan%1").arg(p), colX(1), y, 1 * in, Align::Right, QStringLiteral("999.999"));
        field(QStringLiteral("sira%1 + '. sıra'").arg(p), colX(2), y, 1.5 * in, Align::Right);
    }
    l.append(Object::box(kLeft - 0.1 * in, py - 0.1 * in, 7.2 * in, kPoints * kRow + 0.2 * in));
    field(QStringLiteral("'Sayfa ' + _pageno"), kLeft, 10 * in, 2 * in);
    return l;
}

const ResultSet& cards(int pages)
{
    // Each size is built once and kept until exit. Inserting into a std::map does not move its
    // other elements, so a reference returned earlier stays valid when another size is added.
    static std::map<int, ResultSet> sets;
    auto it = sets.find(pages);
    if (it == sets.end()) it = sets.emplace(pages, results(pages)).first;
    return it->second;
}

bool writeWithWriter(const ResultSet& rs, const QString& path, QString* err)
{
    // The layout is built on the first call only. That call is the first memory run in main(), so
    // the timed rounds do not include building it.
    static const Layout layout = card();
    Renderer r(layout);
    r.setDataSource(rs);
    // A PDF written without an error still counts as a failure if it does not have one page for
    // each row.
    return r.renderToPdf(path, err) && r.pageCount() == rs.rowCount();
}

// The same card, painted directly.
void paintDirectly(const ResultSet& rs, const QString& path)
{
    QPdfWriter w(path);
    // Page size, margins and resolution are set before the painter begins, because they decide its
    // coordinate system. Without margins its origin is the corner of the paper, as the shared
    // positions expect.
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF());
    w.setResolution(1200);
    QPainter p(&w);
    // Converts layout units to the writer's dots; it must use the resolution set above, so that
    // one inch becomes 1200 dots.
    const double s = 1200.0 / in;
    QFont normal(QStringLiteral("DejaVu Sans"));
    normal.setPointSizeF(10);
    normal.setStyleStrategy(QFont::PreferNoShaping);
    QFont bold = normal;
    bold.setBold(true);
    // Measured against the PDF writer, so that ascent and advance come out in its dots and not in
    // those of a screen.
    const QFontMetricsF fm(normal, &w);
    const QFont* current = nullptr;
    auto use = [&](const QFont& f) {
        // Fonts are told apart by address, which works because callers pass only the two local
        // fonts, and both outlive the lambda. The painter's font is thus set only when it changes.
        if (current == &f) return;
        p.setFont(f);
        current = &f;
    };
    auto text = [&](const QString& t, double x, double y, const QFont& f) {
        use(f);
        // drawText() takes the baseline, so the ascent is added to make y the top of the text, as
        // it is in the layout.
        p.drawText(QPointF(x * s, y * s + fm.ascent()), t);
    };
    auto right = [&](const QString& t, double x, double y, double width) {
        use(normal);
        // The text starts its own width to the left of the cell's right edge, which gives the
        // effect of Align::Right.
        p.drawText(QPointF((x + width) * s - fm.horizontalAdvance(t), y * s + fm.ascent()), t);
    };
    for (int i = 0; i < rs.rowCount(); ++i) {
        // The writer already starts with an open page, so a new one is needed only from the second
        // row on; otherwise the PDF would begin with a blank page.
        if (i > 0) w.newPage();
        p.setPen(Qt::black);
        text(QStringLiteral("ÖRNEK EĞİTİM KURUMLARI - SINAV SONUÇ BELGESİ"), kLeft, 0.5 * in, bold);
        p.drawRect(QRectF((kLeft - 0.1 * in) * s, 0.4 * in * s, 7.2 * in * s, 1.5 * in * s));
        text(QStringLiteral("Adı Soyadı:"), kLeft, 0.9 * in, normal);
        text(rs.text(i, 0).trimmed(), kLeft + 1.6 * in, 0.9 * in, normal);
        text(QStringLiteral("Sınıfı / No:"), kLeft, 1.25 * in, normal);
        text(rs.text(i, 1).trimmed() + QStringLiteral(" / ") + rs.text(i, 2), kLeft + 1.6 * in, 1.25 * in, normal);
        const char* heads[] = {"Soru", "Doğru", "Yanlış", "Net"};
        for (int c = 0; c < 4; ++c) text(QString::fromUtf8(heads[c]), colX(c), kTableTop - kRow, bold);
        // Runs on through both loops and is raised by each read, so the reads must keep the column
        // order of results(). After eight tests it stands at 27, the first point.
        int col = 3;
        for (int t = 1; t <= kTests; ++t) {
            const double y = kTableTop + (t - 1) * kRow;
            text(QStringLiteral("Test %1").arg(t), kLeft, y, normal);
            right(QStringLiteral("40"), colX(0), y, 1 * in);
            right(rs.text(i, col++), colX(1), y, 1 * in);
            right(rs.text(i, col++), colX(2), y, 1 * in);
            right(rs.number(i, col++).toString(2), colX(3), y, 1 * in);
            p.drawLine(QPointF(kLeft * s, (y + kRow - 0.02 * in) * s),
                       QPointF((kLeft + 6.6 * in) * s, (y + kRow - 0.02 * in) * s));
        }
        const double py = kTableTop + kTests * kRow + 0.5 * in;
        for (int pt = 1; pt <= kPoints; ++pt) {
            const double y = py + (pt - 1) * kRow;
            text(QStringLiteral("Puan %1").arg(pt), kLeft, y, normal);
            right(rs.number(i, col++).toString(3), colX(1), y, 1 * in);
            right(rs.text(i, col++) + QStringLiteral(". sıra"), colX(2), y, 1.5 * in);
        }
        p.drawRect(QRectF((kLeft - 0.1 * in) * s, (py - 0.1 * in) * s, 7.2 * in * s, (kPoints * kRow + 0.2 * in) * s));
        text(QStringLiteral("Sayfa %1").arg(i + 1), kLeft, 10 * in, normal);
    }
    p.end();
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object picks its platform plugin when it is constructed, so this has to come
    // first. It lets the benchmark run without a display, and a value already set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Memory first, while the process is fresh: both inputs are built before either run.
    cards(kPages);
    // Filling the cache here keeps the building of the rows out of the measured peaks.
    cards(kManyPages);
    QString err;
    bool ok = true;
    // The call stands to the left of ok, so it runs even after an earlier failure, while a false
    // result, once set, is never turned back to true.
    const double writer1k = peakMiB([&] { ok = writeWithWriter(cards(kPages), dir() + QStringLiteral("/m1.pdf"), &err) && ok; });
    const double writer10k = peakMiB([&] { ok = writeWithWriter(cards(kManyPages), dir() + QStringLiteral("/m2.pdf"), &err) && ok; });
    // The road of the preview, the printer and a layout that prints the page count: laid out
    // to the spool first, then painted from it.
    const double spooled10k = peakMiB([&] {
        Renderer r(card());
        r.setDataSource(cards(kManyPages));
        // run() lays out all the pages before writePdf() paints them, whereas renderToPdf() above
        // goes to the file in one call.
        ok = r.run(&err) && r.document().writePdf(dir() + QStringLiteral("/m4.pdf"), &err) && ok;
    });
    const double direct10k = peakMiB([&] { paintDirectly(cards(kManyPages), dir() + QStringLiteral("/m3.pdf")); });
    if (!ok) std::fprintf(stderr, "report writer failed: %s\n", err.toUtf8().constData());
    // The large PDFs are no longer needed once the peaks are taken, so they are deleted before the
    // timed rounds.
    QFile::remove(dir() + QStringLiteral("/m1.pdf"));
    QFile::remove(dir() + QStringLiteral("/m2.pdf"));
    QFile::remove(dir() + QStringLiteral("/m3.pdf"));
    QFile::remove(dir() + QStringLiteral("/m4.pdf"));

    // Both sides give the pages of their PDF.
    bench::compare(
        "report", kRounds,
        [&] {
            const QString path = dir() + QStringLiteral("/writer.pdf");
            bench::Stopwatch clock;
            QString e;
            // A failure is reported but does not stop the round; the page count handed over below
            // still comes from the file itself.
            if (!writeWithWriter(cards(kPages), path, &e)) std::fprintf(stderr, "report failed: %s\n", e.toUtf8().constData());
            return clock.run(bench::pdfPages(path));
        },
        [&] {
            const QString path = dir() + QStringLiteral("/direct.pdf");
            bench::Stopwatch clock;
            paintDirectly(cards(kPages), path);
            return clock.run(bench::pdfPages(path));
        },
        std::to_string(kPages) + " pages");
    std::printf("MEMORY report_growth peak MiB: writer %d pages %.1f, %d pages %.1f (x%.2f), %d pages through the spool "
                "%.1f; direct painting %d pages %.1f\n",
                kPages, writer1k, kManyPages, writer10k, writer1k > 0 ? writer10k / writer1k : 0.0, kManyPages,
                spooled10k, kManyPages, direct10k);
    // A failure in the memory runs gives exit code 1 whatever the comparison found, as
    // bench::compare() knows nothing of those runs.
    return ok ? bench::exitCode() : 1;
}
