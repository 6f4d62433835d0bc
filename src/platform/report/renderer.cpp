/*
 * Turns a report layout and a result set into pages of drawing operations. Renderer keeps the
 * inputs and the finished document, and each produce() builds a fresh Run, which compiles the
 * layout into bands, items and accumulators and then walks the rows. A band is laid out at y = 0
 * and afterwards committed to the open page at the current y, so it can still move to the next
 * page. Finished pages leave through one output callback, either into the document or straight to
 * a PDF or paged device. Compile first, then set the output, then execute. Problems inside a Run
 * travel as RenderError and become a message in produce().
 */
#include "platform/report/renderer.h"

#include "platform/report/expression.h"
#include "platform/table/table_file.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QJSEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::report {

namespace {

// Tolerance, in report units, for comparing positions and fits, so that rounding does not push a
// band that just fits to the next page.
constexpr double kEps = 0.5;
constexpr double kUnitsPerPx = kUnitsPerInch / kMeasureDpi;
constexpr int kImageCache = 32;   // pictures kept decoded during a run (a logo, not every photo)

// Thrown from any depth of a Run and caught in produce(), which discards the pages and reports the
// message.
struct RenderError {
    QString message;
};

// A font measured on the shared measuring device, with results converted from pixels to report
// units. The members are initialised in declaration order, and ascent and lineHeight read fm, so
// fm has to stay declared before them.
struct Metrics {
    QFont font;
    QFontMetricsF fm;
    double ascent;      // units
    double lineHeight;  // units
    Metrics(const QFont& f)
        : font(f), fm(f, measureDevice()), ascent(fm.ascent() * kUnitsPerPx), lineHeight(fm.height() * kUnitsPerPx)
    {
    }
    double width(const QString& s) const { return fm.horizontalAdvance(s) * kUnitsPerPx; }
};

// One layout object compiled for printing in its band. An index of -1 means the object has no such
// thing: no expression, no condition, no font, no accumulator.
struct Item {
    Object o;
    double rel = 0;   // offset from the band's top
    int expr = -1;
    int when = -1;
    int font = -1;    // document font = metrics index
    int acc = -1;     // accumulator of a total field
    // Source column that the expression merely names. Its value is then read straight from the
    // result set instead of through the script engine; -1 for other expressions.
    int plainColumn = -1;
    int object = -1;  // index in Layout::objects()
    QColor color, fill;
};

// A compiled band. start is its offset in the stacked layout and serves only to assign objects to
// bands; height is the declared height, which layoutBand may exceed.
struct Band {
    BandKind kind = BandKind::Detail;
    int index = 0;            // among the layout's bands
    double start = 0;
    double height = 0;
    int when = -1;
    // Compiled only for group headers. With -1 the group key stays the same for all rows, so the
    // group spans the whole report.
    int groupExpr = -1;
    bool newPage = false;
    bool grows = false;       // holds a stretching field: its height is known once laid out
    bool pageBound = false;   // reads the page number or a page total
    std::vector<Item> items;
};

// Running state of one total, shared by total fields and layout variables. A variable with type
// None keeps no total and just holds what its expression gave for the latest row.
struct Accumulator {
    TotalType type = TotalType::None;
    int reset = kResetReport;
    int expr = -1;
    int plainColumn = -1;
    int variable = -1;     // layout-variable slot, or -1 for a total field
    // markBands searches expressions for this name to find those that depend on the page.
    QString name;          // of a layout variable
    Decimal sum;
    qint64 count = 0;
    // Empty until the first value that is not null arrives, so a group of nulls has no lowest or
    // highest rather than zero.
    std::optional<Decimal> low, high;
    QVariant value;        // variable without a total: the row's value
};

struct Line {
    QString text;
    double x = 0;         // offset in the item
    double width = 0;
};

// A band laid out at y = 0: its drawing and, when the run logs them, where its objects went.
struct Laid {
    std::vector<Op> ops;
    std::vector<Placement> placed;
};

// A loaded picture file. The image is null when the file could not be read or decoded, and that
// result is cached like a good one.
struct Picture {
    QImage image;
    QString key;        // the file
    QByteArray data;    // its bytes
};

QString stripRight(const QString& s)
{
    // Trailing blanks would count in the measured width and push right-aligned or centred text to
    // the left.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return n == s.size() ? s : s.left(n);
}

}  // namespace

// All state of a single run, from compiled layout to the page in progress. The role pointers below
// point into bands, and pending items point into a band's items, so neither vector may grow once
// compileLayout has assigned the roles.
struct Renderer::Run {
    Renderer& r;
    ExpressionEngine js;
    Document& doc;
    // Indexed by document font number; fontFor keeps it in step with the document's font list.
    std::vector<Metrics> metrics;
    std::vector<Band> bands;
    Band* title = nullptr;
    Band* pageHeader = nullptr;
    Band* pageFooter = nullptr;
    Band* summary = nullptr;
    std::vector<Band*> details;
    std::vector<Band*> groupHeaders, groupFooters;   // by level
    // Variables come first, in record order, followed by the total fields. Step vectors and saved
    // copies rely on these indexes staying the same through the run.
    std::vector<Accumulator> accs;
    std::vector<int> variables;                     // accumulators of layout variables, in record order
    QHash<QString, Picture> images;
    // Set when an expression reads the page total. The number is known only after the last page,
    // so produce() then keeps the pages in the document instead of streaming them.
    bool pageTotal = false;
    // Where finished pages go: the document's spool, or an output written as the run goes.
    std::function<bool(const std::vector<Op>&, QString*)> output;
    std::vector<Op> current;   // the page being laid out
    // Keeps flushPage from sending out a page before the first one is opened.
    bool pageOpen = false;

    QSizeF paper;
    double left = 0, top = 0;
    // Where the next band goes, measured from the top edge of the paper.
    double y = 0;
    // Lower limit for body bands and the fixed position of the page footer.
    double footerTop = 0;
    int pageNo = 0;
    // While this is false a band is accepted whatever its height. Without that rule a band taller
    // than the page would ask for a new page and still not fit there.
    bool pageHasBody = false;
    bool pageHasDetail = false;   // a detail row is on the page (detail bands with NEWPAGE)
    // Row of the latest body band printed; endPage evaluates the page footer with it.
    int lastPrinted = -1;
    // Row number in the source, not the position in the view; -1 when there is no row.
    int currentRow = -1;
    // Detail rows across the page: the column the next one goes to, and the line's top and
    // height so far.
    int across = 1;
    double acrossWidth = 0;
    int acrossCol = 0;
    double acrossTop = 0, acrossHeight = 0;

    explicit Run(Renderer& owner) : r(owner), doc(owner.doc_) {}

    // ---- compiling -------------------------------------------------------------------
    int compile(const QString& expr)
    {
        // An empty expression gives -1, which the rest of the class reads as "none": printWhen
        // treats it as true, and fields print nothing.
        if (expr.trimmed().isEmpty()) return -1;
        QString err;
        const int id = js.compile(expr, &err);
        if (id < 0) throw RenderError{err};
        return id;
    }

    int fontFor(const Object& o)
    {
        // A font size of zero or less falls back to 10.
        FontSpec spec{fontFamilyFor(o.fontFace), o.fontSize > 0 ? o.fontSize : 10.0, o.fontStyle};
        // Fills metrics up to the font just registered. With one entry present and idx 2, it adds
        // fonts 1 and 2, so that position and font number agree.
        const int idx = doc.fontIndex(spec);
        while (int(metrics.size()) <= idx) metrics.emplace_back(reportFont(doc.fonts()[metrics.size()]));
        return idx;
    }

    // Builds everything execute() needs, in two passes over the same object list. Expressions have
    // to wait for the second pass because they may name a variable declared further on, and an
    // object finds its band by position, which needs all the bands stacked. Throws RenderError at
    // the first expression that does not compile.
    void compileLayout()
    {
        const Layout& layout = r.layout_;
        paper = layout.paperSize();
        doc = Document(paper);
        left = layout.leftMargin();
        top = layout.topMargin();
        across = layout.detailColumns();
        acrossWidth = layout.detailColumnWidth();

        js.setSource(r.source_, r.sourceName_);
        for (const auto& [name, value] : r.variables_) js.setVariable(name, value);
        for (const auto& [name, fn] : r.functions_) js.setFunction(name, fn);

        const QList<Object> objects = layout.objects();
        // Bands first, stacked in record order; layout variables get their slots.
        double stack = 0;
        for (const Object& o : objects) {
            if (o.type == ObjectType::Band) {
                Band b;
                b.kind = BandKind(o.code);
                b.index = int(bands.size());
                // Each band starts where the one before it ended: heights 1000 and 500 give starts
                // 0 and 1000, and the next band would start at 1500.
                b.start = stack;
                b.height = qMax(0.0, o.height);
                b.newPage = o.newPage;
                stack += b.height;
                bands.push_back(std::move(b));
            } else if (o.type == ObjectType::Variable && !o.name.isEmpty()) {
                Accumulator a;
                a.type = o.totalType;
                a.reset = o.resetTotal;
                a.variable = js.addLayoutVariable(o.name);
                a.name = o.name;
                accs.push_back(a);
                // Stored as an index because accs still grows, and a pointer into it would not
                // survive that.
                variables.push_back(int(accs.size()) - 1);
            }
        }
        // Now the expressions (every name is known).
        size_t bandIndex = 0, varIndex = 0;
        int objectIndex = -1;
        for (const Object& o : objects) {
            ++objectIndex;
            switch (o.type) {
            case ObjectType::Band: {
                // Relies on both passes meeting the bands in the same order.
                Band& b = bands[bandIndex++];
                b.when = compile(o.printWhen);
                if (b.kind == BandKind::GroupHeader) b.groupExpr = compile(o.expr);
                break;
            }
            case ObjectType::Variable: {
                // Unnamed variables got no accumulator in the first pass. Skipping them here too
                // keeps varIndex pointing at the right one.
                if (o.name.isEmpty()) break;
                Accumulator& a = accs[size_t(variables[varIndex++])];
                a.expr = compile(o.expr);
                a.plainColumn = js.plainColumn(a.expr);
                break;
            }
            case ObjectType::Label: case ObjectType::Field: case ObjectType::Line: case ObjectType::Box:
            case ObjectType::Picture: {
                Band* owner = nullptr;
                // An object belongs to the band that holds its top edge, with the borders shifted
                // up by the tolerance. With bands at 0 to 1000 and from 1000 on, an object at
                // 999.6 goes to the second band, since 999.6 is past 999.5.
                for (Band& b : bands)
                    if (o.vpos >= b.start - kEps && o.vpos < b.start + b.height - kEps) { owner = &b; break; }
                // An object below the last band goes to the last band that starts at or above it.
                // One that lies above all bands finds no owner and is left out of the report.
                if (!owner) {
                    for (Band& b : bands)
                        if (b.start <= o.vpos + kEps) owner = &b;
                }
                if (!owner) break;
                Item it;
                it.o = o;
                it.object = objectIndex;
                // The tolerance can leave the top just above its band, as with 999.6 against 1000;
                // the small negative offset becomes 0.
                it.rel = qMax(0.0, o.vpos - owner->start);
                it.when = compile(o.printWhen);
                // A label's expr is its literal text, which layoutBand prints as it stands, so it
                // must not go to the script compiler.
                if (o.type == ObjectType::Field || o.type == ObjectType::Picture) it.expr = compile(o.expr);
                it.plainColumn = js.plainColumn(it.expr);
                if (o.type == ObjectType::Field || o.type == ObjectType::Label) it.font = fontFor(o);
                it.color = parseColor(o.penColor, Qt::black);
                // An invalid colour stands for "not filled"; only pattern 1 produces a fill.
                it.fill = o.fillPattern == 1 ? parseColor(o.fillColor, Qt::black) : QColor();
                // These accumulators are appended after those of the variables. updateAccumulators
                // goes through them in order, so a total over an expression that reads a variable
                // sees the variable's value for the current row.
                if (o.type == ObjectType::Field && o.totalType != TotalType::None) {
                    Accumulator a;
                    a.type = o.totalType;
                    a.reset = o.resetTotal;
                    a.expr = it.expr;
                    a.plainColumn = it.plainColumn;
                    accs.push_back(a);
                    it.acc = int(accs.size()) - 1;
                }
                owner->items.push_back(std::move(it));
                break;
            }
            case ObjectType::Layout: break;
            }
        }
        // Band roles.
        for (Band& b : bands) {
            switch (b.kind) {
            case BandKind::Title: if (!title) title = &b; break;
            case BandKind::PageHeader: if (!pageHeader) pageHeader = &b; break;
            case BandKind::PageFooter: if (!pageFooter) pageFooter = &b; break;
            case BandKind::Summary: if (!summary) summary = &b; break;
            case BandKind::Detail: details.push_back(&b); break;
            case BandKind::GroupHeader: groupHeaders.push_back(&b); break;
            case BandKind::GroupFooter: groupFooters.push_back(&b); break;
            }
        }
        // Refused here because the index in the pairing loop below would otherwise run below zero
        // and wrap.
        if (groupFooters.size() > groupHeaders.size())
            throw RenderError{QStringLiteral("Rapor dosyasında grup başı olmayan grup sonu bandı var.")};
        // Footers pair with headers from the innermost out.
        std::vector<Band*> footers(groupHeaders.size(), nullptr);
        // With three headers and two footers, the first footer goes to level 2 and the second to
        // level 1. Level 0 keeps a null footer, which print() accepts.
        for (size_t j = 0; j < groupFooters.size(); ++j) footers[groupHeaders.size() - 1 - j] = groupFooters[j];
        groupFooters = footers;
        // Gives total variables their starting value before the first row is counted, since the
        // title and page header may already read them.
        for (const Accumulator& a : accs)
            if (a.variable >= 0 && a.type != TotalType::None) js.setLayoutVariable(a.variable, totalValue(a));
        markBands();
        pageTotal = js.usesName(QStringLiteral("_pagetotal"));
        // While pages are laid out the total is unknown, so expressions get a single mark
        // character in its place. layoutBand looks for the mark in the finished text.
        if (pageTotal) js.setPageTotal(QJSValue(QString(QChar(kPageTotalMark))));
    }

    // Which bands may be laid out before their page is known, and which must be laid out on it.
    void markBands()
    {
        // Grows as the search goes on: the page number first, then variables that are reset on
        // each page, then variables worked out from a name already in the list.
        QStringList names{QStringLiteral("_pageno")};
        auto pattern = [&] {
            QStringList escaped;
            for (const QString& n : names) escaped << QRegularExpression::escape(n);
            // Matches whole names regardless of case: _PAGENO in "x + _PAGENO" is found, but not
            // the same letters inside my_pageno2. The search is on the plain text of the
            // expression, so a name inside a quoted string counts as well.
            return QRegularExpression(QStringLiteral("(?<![\\w$])(?:%1)(?![\\w$])").arg(escaped.join(u'|')),
                                      QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
        };
        auto reads = [&](const QRegularExpression& re, int id) { return id >= 0 && re.match(js.text(id)).hasMatch(); };
        // Page totals, and variables that are worked out from the page number or a page total.
        for (const Accumulator& a : accs)
            if (a.variable >= 0 && a.type != TotalType::None && a.reset == kResetPage) names << a.name;
        QRegularExpression re = pattern();
        // Follows record order, the order in which updateAccumulators evaluates. A chain is
        // therefore found when each variable comes after the one it reads, and the pattern is
        // rebuilt after each find for the next one.
        for (const Accumulator& a : accs)
            if (a.variable >= 0 && a.type == TotalType::None && reads(re, a.expr)) {
                names << a.name;
                re = pattern();
            }
        for (Band& b : bands) {
            b.pageBound = reads(re, b.when);
            for (const Item& it : b.items) {
                if ((it.o.type == ObjectType::Field || it.o.type == ObjectType::Label) && it.o.stretch) b.grows = true;
                // layoutBand extends the band to the bottom of a visible floating object even when
                // no text has grown, so the declared height cannot be used for the early fit
                // check.
                if (it.o.floating && it.rel + it.o.height > b.height + kEps) b.grows = true;
                // The condition counts too: whether an object shows may depend on the page, and so
                // may a total field that starts again on each page.
                if (reads(re, it.expr) || reads(re, it.when) ||
                    (it.acc >= 0 && accs[size_t(it.acc)].reset == kResetPage))
                    b.pageBound = true;
            }
        }
    }

    // ---- evaluation ------------------------------------------------------------------
    // Evaluates and reads the value in `use`, under the expression's time limit.
    template <class Use>
    void eval(int id, Use&& use)
    {
        QString err;
        // Script errors and exceeded time limits surface here and end the run, so callers need no
        // error path of their own.
        if (!js.evaluate(id, std::forward<Use>(use), &err)) throw RenderError{err};
    }

    bool printWhen(int id)
    {
        // No condition means print.
        if (id < 0) return true;
        bool yes = false;
        eval(id, [&](const QJSValue& v) {
            if (v.isString()) {
                // Text counts as false when it is blank, "0" or .F. in either case, so " .f. "
                // hides the band or object while any other text shows it. Values that are not text
                // follow the script rules for truth.
                const QString s = v.toString().trimmed();
                yes = !s.isEmpty() && s.compare(u".F.", Qt::CaseInsensitive) != 0 && s != u"0";
            } else {
                yes = v.toBool();
            }
        });
        return yes;
    }

    // Moves all holders of the current row together: the engine, the row that detail::setCurrent
    // publishes and, when the source is a cursor, the cursor itself. Changing only one would let
    // expressions and registered functions read different rows. With -1 the cursor stays where it
    // is.
    void setRow(int row)
    {
        currentRow = row;
        js.setRow(row);
        detail::setCurrent(row >= 0 ? r.source_ : nullptr, row);
        if (r.cursor_ && row >= 0) r.cursor_->setCurrent(row);
    }

    QString groupKey(int level)
    {
        QString key;
        // A group header without an expression is one group over every row.
        if (groupHeaders[size_t(level)]->groupExpr < 0) return key;
        eval(groupHeaders[size_t(level)]->groupExpr, [&](const QJSValue& v) {
            // Seventeen significant digits tell any two different doubles apart, so groups with
            // nearly equal keys do not merge.
            if (v.isNumber()) key = QString::number(v.toNumber(), 'g', 17);
            else if (v.isDate()) key = v.toDateTime().toString(Qt::ISODateWithMs);
            else key = v.toString();
        });
        return key;
    }

    // ---- totals ----------------------------------------------------------------------
    // What one row brought to each accumulator, so that a row whose band moves to the next
    // page is counted again there without evaluating its expressions a second time.
    struct Step {
        // Empty for a null or unusable value; replay still counts the row.
        std::optional<Decimal> number;
        QVariant value;
    };

    // Adds the current row to all accumulators. It must run once per row, which print() ensures by
    // passing updatesTotals only with the first detail band. When steps is given, it receives one
    // entry per accumulator at the same index, ready for replay().
    void updateAccumulators(std::vector<Step>* steps = nullptr)
    {
        if (steps) steps->assign(accs.size(), Step());
        for (size_t i = 0; i < accs.size(); ++i) {
            Accumulator& a = accs[i];
            if (a.type == TotalType::None) {
                if (a.variable >= 0 && a.expr >= 0) {
                    eval(a.expr, [&](const QJSValue& j) { a.value = j.toVariant(); });
                    // Published at once, so that variables and totals further on in accs already
                    // read this row's value.
                    js.setLayoutVariable(a.variable, a.value);
                    if (steps) (*steps)[i].value = a.value;
                }
                continue;
            }
            std::optional<Decimal> v;
            // A plain column delivers its Decimal directly, without passing through a double; a
            // null leaves v empty.
            if (a.plainColumn >= 0 && r.source_) {
                if (currentRow >= 0 && !r.source_->isNull(currentRow, a.plainColumn))
                    v = r.source_->number(currentRow, a.plainColumn);
            } else if (a.expr >= 0 && a.type != TotalType::Count) {
                eval(a.expr, [&](const QJSValue& j) {
                    // A boolean adds 1 or 0, so a sum over a condition gives the number of rows
                    // that meet it. Dates, nulls and other kinds leave v empty.
                    if (j.isNumber()) v = Decimal::fromDouble(j.toNumber());
                    else if (j.isBool()) v = Decimal::fromInt(j.toBool() ? 1 : 0);
                    else if (j.isString()) v = Decimal::parse(j.toString());
                });
            }
            if (steps) (*steps)[i].number = v;
            add(a, v);
        }
    }

    void add(Accumulator& a, const std::optional<Decimal>& v)
    {
        // The row counts even when it brings no value. Count is thus a number of rows, and Average
        // divides by rows: 10, empty and 20 give 30 / 3 = 10.
        ++a.count;
        if (v) {
            a.sum += *v;
            if (!a.low || *v < *a.low) a.low = v;
            if (!a.high || *v > *a.high) a.high = v;
        }
        if (a.variable >= 0) js.setLayoutVariable(a.variable, totalValue(a));
    }

    // Counts a row again from what updateAccumulators recorded, without touching the expressions.
    // print() calls it after restoring the earlier totals and changing the page, so page totals
    // begin with this row.
    void replay(const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < accs.size() && i < steps.size(); ++i) {
            Accumulator& a = accs[i];
            if (a.type != TotalType::None) {
                add(a, steps[i].number);
            } else if (a.variable >= 0 && a.expr >= 0) {
                a.value = steps[i].value;
                js.setLayoutVariable(a.variable, a.value);
            }
        }
    }

    // The total as scripts see it. Sums are kept as Decimal and become a double only here. Without
    // rows the average is 0, and without values the lowest and highest are null.
    static QVariant totalValue(const Accumulator& a)
    {
        switch (a.type) {
        case TotalType::Count: return double(a.count);
        case TotalType::Sum: return a.sum.toDouble();
        case TotalType::Average: return a.count ? (a.sum / Decimal::fromInt(a.count)).toDouble() : 0.0;
        case TotalType::Lowest: return a.low ? a.low->toDouble() : QVariant();
        case TotalType::Highest: return a.high ? a.high->toDouble() : QVariant();
        case TotalType::None: return a.value;
        }
        return {};
    }

    QString totalText(const Accumulator& a, const QString& picture)
    {
        // Decimals come from the column's scale when the total reads a plain column; -1 says that
        // no scale is known. A count is formatted with none.
        int decimals = -1;
        if (a.plainColumn >= 0 && r.source_) decimals = r.source_->column(a.plainColumn).scale;
        switch (a.type) {
        case TotalType::Count: return formatNumber(double(a.count), picture, 0);
        case TotalType::Sum: return formatNumber(a.sum.toDouble(), picture, decimals);
        case TotalType::Average:
            return formatNumber(a.count ? (a.sum / Decimal::fromInt(a.count)).toDouble() : 0.0, picture, decimals);
        // With no value the text is empty, and layoutBand then draws nothing instead of a zero.
        case TotalType::Lowest: return a.low ? formatNumber(a.low->toDouble(), picture, decimals) : QString();
        case TotalType::Highest: return a.high ? formatNumber(a.high->toDouble(), picture, decimals) : QString();
        case TotalType::None: break;
        }
        return {};
    }

    // Clears the totals that belong to one reset level, and publishes the cleared value for
    // variables. Variables without a total keep their value, since the next row replaces it
    // anyway.
    void resetAccumulators(int reset)
    {
        for (Accumulator& a : accs) {
            // Codes of zero or below count as a total over the whole report.
            const int level = a.reset <= 0 ? kResetReport : a.reset;
            if (level != reset) continue;
            a.sum = Decimal();
            a.count = 0;
            a.low.reset();
            a.high.reset();
            if (a.variable >= 0 && a.type != TotalType::None) js.setLayoutVariable(a.variable, totalValue(a));
        }
    }

    // ---- text ------------------------------------------------------------------------
    void breakText(const QString& text, const Item& it, bool number, std::vector<Line>& out)
    {
        // Fills out with aligned, measured lines. A text that fits, or a number on one line, takes
        // the short way; the rest is split at line breaks and then wrapped to the item's width.
        out.clear();
        const Metrics& m = metrics[size_t(it.font)];
        const double width = it.o.width;
        size_t maxLines = size_t(-1);
        // A fixed item shows only whole lines, but at least one. A height of 500 with lines of 160
        // gives floor(500.5 / 160) = 3; a height of 100 still gives 1. A stretching item has no
        // limit.
        if (!it.o.stretch) maxLines = size_t(qMax(1.0, std::floor((it.o.height + kEps) / m.lineHeight)));
        auto add = [&](const QString& s) {
            Line l;
            l.text = stripRight(s);
            l.width = m.width(l.text);
            switch (it.o.align) {
            case Align::Left: l.x = 0; break;
            // A number wider than its field gets a negative offset and sticks out on the left:
            // width 100 and text 130 give -30.
            case Align::Right: l.x = width - l.width; break;
            case Align::Center: l.x = (width - l.width) / 2; break;
            }
            out.push_back(std::move(l));
        };
        const bool multi = text.contains(u'\n') || text.contains(u'\r');
        // Numbers are not wrapped even when too wide, because digits split over two lines would
        // read as two numbers.
        if (!multi && (number || m.width(text) <= width + kEps)) {
            add(text);
            return;
        }
        QString t = text;
        // Pairs have to go first; replacing the single \r earlier would turn each \r\n into two
        // breaks and add an empty line.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        const QStringList paras = t.split(u'\n');
        const double widthPx = width / kUnitsPerPx;
        for (const QString& para : paras) {
            if (out.size() >= maxLines) break;
            if (m.width(para) <= width + kEps) {
                add(para);
                continue;
            }
            // Uses the same font and measuring device as Metrics, so that the break points agree
            // with the widths computed in add.
            QTextLayout tl(para, m.font, measureDevice());
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            tl.setTextOption(opt);
            tl.beginLayout();
            for (;;) {
                QTextLine line = tl.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(widthPx);
                if (out.size() < maxLines) add(para.mid(line.textStart(), line.textLength()));
            }
            tl.endLayout();
        }
        if (out.size() > maxLines) out.resize(maxLines);
    }

    // ---- bands -----------------------------------------------------------------------
    struct Pending {
        const Item* item;
        bool visible = false;
        std::vector<Line> lines;
        // How far the wrapped text exceeds the item's declared height; 0 for text that fits and
        // for objects that hold no text.
        double growth = 0;
        QString picture;
    };
    // Working storage of layoutBand, kept between calls to save allocations. Entries match the
    // band's items by index and are overwritten by the next band laid out.
    std::vector<Pending> pending;
    std::vector<double> shifts;   // of each pending item
    std::vector<size_t> order;    // pending items from the top of the band down

    // Lays a band out at y = 0; returns its height.
    double layoutBand(const Band& b, Laid& out)
    {
        // Works in stages that build on one another: evaluate the visible items and break their
        // texts, shift floating objects, find the band's height, then emit the operations. x
        // already includes the left margin while y is relative to the band; commit() adds the
        // rest. Each call evaluates the expressions again, which matters to print() when a band
        // changes page.
        std::vector<Op>& ops = out.ops;
        ops.clear();
        out.placed.clear();
        const bool logging = r.placements_ != nullptr;
        pending.resize(b.items.size());
        double height = b.height;
        // Values and stretch.
        for (size_t i = 0; i < b.items.size(); ++i) {
            const Item& it = b.items[i];
            Pending& p = pending[i];
            p.item = &it;
            p.growth = 0;
            p.lines.clear();
            p.picture.clear();
            p.visible = printWhen(it.when);
            if (!p.visible) continue;
            if (it.o.type == ObjectType::Label) {
                breakText(it.o.expr, it, false, p.lines);
                // A wrapping label grows its band as a wrapping field does.
                if (it.o.stretch && !p.lines.empty()) {
                    const double need = double(p.lines.size()) * metrics[size_t(it.font)].lineHeight;
                    // Three lines of 160 in an item 200 high need 480, so the growth is 280.
                    p.growth = qMax(0.0, need - it.o.height);
                }
            } else if (it.o.type == ObjectType::Field) {
                QString text;
                bool number = false;
                // Prints the total as it stands at this moment, so the same total shows less in a
                // group header than in the footer.
                if (it.acc >= 0) {
                    text = totalText(accs[size_t(it.acc)], it.o.picture);
                    number = true;
                } else if (it.plainColumn >= 0 && currentRow >= 0 && r.source_ &&
                           r.source_->column(it.plainColumn).isNumeric()) {
                    // Set even for a null, which leaves the text empty so that nothing is drawn.
                    number = true;
                    if (!r.source_->isNull(currentRow, it.plainColumn)) {
                        const ColumnDef& d = r.source_->column(it.plainColumn);
                        text = formatNumber(r.source_->number(currentRow, it.plainColumn).toDouble(), it.o.picture,
                                            d.type == ColumnType::Integer ? 0 : d.scale);
                    }
                } else if (it.expr >= 0) {
                    eval(it.expr, [&](const QJSValue& v) {
                        number = v.isNumber();
                        text = formatValue(v, it.o.picture);
                    });
                }
                if (!text.isEmpty()) breakText(text, it, number, p.lines);
                if (it.o.stretch && !p.lines.empty()) {
                    const double need = double(p.lines.size()) * metrics[size_t(it.font)].lineHeight;
                    p.growth = qMax(0.0, need - it.o.height);
                }
            } else if (it.o.type == ObjectType::Picture) {
                if (it.expr >= 0) {
                    eval(it.expr, [&](const QJSValue& v) {
                        if (v.isString()) p.picture = v.toString().trimmed();
                    });
                } else {
                    // For a picture object without an expression, this property holds the file
                    // name, not a number format.
                    p.picture = it.o.picture;
                }
            }
        }
        // Floating objects move down by the growth of the stretched texts above them; a
        // stretched text that floats passes its own move on, so growths below one another add up.
        shifts.assign(pending.size(), 0.0);
        const bool grew =
            std::any_of(pending.begin(), pending.end(), [](const Pending& q) { return q.visible && q.growth > 0; });
        // If no text has grown there is nothing to shift; the order stays empty and the loops
        // below do nothing.
        order.resize(grew ? pending.size() : 0);
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t c) { return pending[a].item->rel < pending[c].item->rel; });
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t i = order[k];
            const Item& it = *pending[i].item;
            if (!pending[i].visible || !it.o.floating) continue;
            // Only objects that end above this one push it, and their own shifts are final because
            // they come earlier in the order. Say a text at 0, 200 high, grows by 280; a floating
            // text at 250, 200 high, grows by 100; another floats at 500. The second moves by 280
            // and the third by 280 + 100 = 380.
            for (size_t m = 0; m < k; ++m) {
                const Pending& q = pending[order[m]];
                if (q.visible && q.growth > 0 && q.item->rel + q.item->o.height <= it.rel + kEps)
                    shifts[i] = qMax(shifts[i], shifts[order[m]] + q.growth);
            }
        }
        // Finds the index from the item's address, so it may only be given elements of b.items,
        // not copies.
        auto shiftOf = [&](const Item& it) { return shifts[size_t(&it - b.items.data())]; };
        for (const Pending& p : pending) {
            if (!p.visible) continue;
            const double bottom = p.item->rel + shiftOf(*p.item) + p.item->o.height + p.growth;
            // Only grown or floating objects enlarge the band. A fixed object that reaches past
            // the bottom leaves the height as declared.
            if (p.growth > 0 || p.item->o.floating) height = qMax(height, bottom);
        }
        const double bandGrowth = height - b.height;
        // A stretching line or box grows with its band, and as far as the texts it holds have
        // grown and moved (within the band), so that it still encloses them.
        auto growthOf = [&](const Item& it) {
            if (!it.o.stretch) return 0.0;
            double was = 0, now = 0;
            for (size_t q = 0; q < pending.size(); ++q) {
                const Item& in = *pending[q].item;
                if (!pending[q].visible || &in == &it) continue;
                if (in.rel >= it.rel - kEps && in.rel + in.o.height <= it.rel + it.o.height + kEps) {
                    was = qMax(was, in.rel + in.o.height);
                    now = qMax(now, in.rel + shifts[q] + in.o.height + pending[q].growth);
                }
            }
            // Keeps the shape inside the band. A box 300 high at 0 holds a text at 50, 200 high,
            // that grows by 280; the band was 400 and becomes 530. The text asks for 280, the room
            // is 530 - 300 = 230, so the box grows by 230 and ends at the band's bottom.
            const double room = qMax(bandGrowth, height - (it.rel + it.o.height));
            return qMax(bandGrowth, qMin(now - was, room));
        };
        // Drawing operations.
        for (const Pending& p : pending) {
            if (!p.visible) continue;
            const Item& it = *p.item;
            const double x = left + it.o.hpos;
            const double yy = it.rel + shiftOf(it);
            const size_t firstOp = ops.size();
            switch (it.o.type) {
            case ObjectType::Label: case ObjectType::Field: {
                const Metrics& m = metrics[size_t(it.font)];
                double ly = yy;
                for (const Line& l : p.lines) {
                    if (!l.text.isEmpty()) {
                        Op op;
                        op.kind = Op::Text;
                        op.font = it.font;
                        // Text is positioned by its baseline, hence the ascent below the line's
                        // top.
                        op.pos = QPointF(x + l.x, ly + m.ascent);
                        op.color = it.color.isValid() ? it.color : QColor(Qt::black);
                        op.text = l.text;
                        // l.x was measured with the mark, not with the digits of the real total.
                        // The operation therefore carries the alignment and the item's box, which
                        // is what aligning the final text takes.
                        if (pageTotal && op.text.contains(QChar(kPageTotalMark))) {
                            op.pageTotal = true;
                            op.align = it.o.align;
                            op.boxLeft = x;
                            op.boxWidth = it.o.width;
                        }
                        ops.push_back(std::move(op));
                    }
                    // Empty lines draw nothing but still take up their height.
                    ly += m.lineHeight;
                }
                break;
            }
            case ObjectType::Line: {
                Op op;
                op.kind = Op::Line;
                op.color = it.color;
                // The pen size is in points; zero or less means half a point.
                op.penWidth = (it.o.penSize > 0 ? it.o.penSize : 0.5) * kUnitsPerPoint;
                const double h = it.o.height + growthOf(it);
                // The longer side decides the direction. A horizontal line runs through the middle
                // of its box and ignores growth; only a vertical one gets longer.
                if (it.o.width >= it.o.height) {
                    op.pos = QPointF(x, yy + it.o.height / 2);
                    op.end = QPointF(x + it.o.width, yy + it.o.height / 2);
                } else {
                    op.pos = QPointF(x + it.o.width / 2, yy);
                    op.end = QPointF(x + it.o.width / 2, yy + h);
                }
                ops.push_back(std::move(op));
                break;
            }
            case ObjectType::Box: {
                Op op;
                op.kind = Op::Box;
                op.color = it.color;
                op.fill = it.fill;
                op.penWidth = (it.o.penSize > 0 ? it.o.penSize : 0.5) * kUnitsPerPoint;
                op.curvature = it.o.curvature;
                op.rect = QRectF(x, yy, it.o.width, it.o.height + growthOf(it));
                ops.push_back(std::move(op));
                break;
            }
            case ObjectType::Picture: {
                const Picture pic = image(p.picture);
                // A picture that cannot be loaded is left out, and the run goes on. With no
                // operation added, the logging below skips it too.
                if (pic.image.isNull()) break;
                Op op;
                op.kind = Op::Image;
                op.rect = QRectF(x, yy, it.o.width, it.o.height);
                op.keepAspect = !it.o.stretch;
                op.image = pic.image;
                op.imageKey = pic.key;
                op.imageData = pic.data;
                ops.push_back(std::move(op));
                break;
            }
            default: break;
            }
            // Records where the object went, still relative to the band; commit() adds page and
            // position. Texts without a visible line and pictures without an operation are not
            // logged.
            if (logging) {
                Placement pl;
                pl.band = b.index;
                pl.bandKind = b.kind;
                pl.object = it.object;
                pl.type = it.o.type;
                const bool grown = it.o.type == ObjectType::Line || it.o.type == ObjectType::Box;
                pl.frame = QRectF(x, yy, it.o.width, it.o.height + p.growth + (grown ? growthOf(it) : 0));
                if (it.o.type == ObjectType::Label || it.o.type == ObjectType::Field) {
                    const Metrics& m = metrics[size_t(it.font)];
                    double ly = yy;
                    for (const Line& l : p.lines) {
                        if (!l.text.isEmpty()) {
                            pl.painted |= QRectF(x + l.x, ly, l.width, m.lineHeight);
                            pl.lines << l.text;
                        }
                        ly += m.lineHeight;
                    }
                    if (pl.lines.isEmpty()) continue;
                } else if (ops.size() > firstOp) {
                    const Op& op = ops[firstOp];
                    if (op.kind == Op::Line) {
                        // The rectangle between a line's ends has no thickness, so half the pen
                        // width is added on each side.
                        const double half = op.penWidth / 2;
                        pl.painted = QRectF(op.pos, op.end).normalized().adjusted(-half, -half, half, half);
                    } else {
                        pl.painted = op.rect;
                    }
                } else {
                    continue;
                }
                out.placed.push_back(std::move(pl));
            }
        }
        return height;
    }

    // Loads a picture through a cache keyed by the name as the report gives it; relative names are
    // resolved against the base path. The result is returned by value: QImage and QByteArray share
    // their data, so operations keep their pictures after the cache has been emptied.
    Picture image(const QString& name)
    {
        if (name.isEmpty()) return {};
        auto it = images.constFind(name);
        if (it != images.constEnd()) return *it;
        QString path = name;
        path.replace(u'\\', u'/');
        if (!QFileInfo(path).isAbsolute() && !r.basePath_.isEmpty()) path = resolvePath(r.basePath_, name);
        Picture pic;
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
            pic.data = file.readAll();
            pic.image = QImage::fromData(pic.data);
            pic.key = QFileInfo(path).absoluteFilePath();
            if (pic.image.isNull()) pic.data.clear();
        }
        // A photo a student is not worth keeping for the whole run.
        if (images.size() >= kImageCache) images.clear();
        images.insert(name, pic);
        return pic;
    }

    // Moves a laid-out band onto the current page, at gives its top and dx the offset of its
    // detail column. The operations are moved out and the lists cleared, so a band can be
    // committed only once.
    void commit(Laid& laid, double at, double dx = 0)
    {
        std::vector<Op>& ops = laid.ops;
        if (r.placements_) {
            for (Placement& pl : laid.placed) {
                // Placements number pages from 0, while pageNo starts at 1.
                pl.page = pageNo - 1;
                pl.bandPrint = bandPrints;
                pl.frame.translate(dx, at);
                pl.painted.translate(dx, at);
                r.placements_->push_back(std::move(pl));
            }
            ++bandPrints;
        }
        laid.placed.clear();
        for (Op& op : ops) {
            // Shifts the coordinates of all operation kinds alike, so a new kind that uses the
            // existing fields needs nothing here. boxLeft is only horizontal and takes dx alone.
            op.pos += QPointF(dx, at);
            op.end += QPointF(dx, at);
            op.rect.translate(dx, at);
            op.boxLeft += dx;
            current.push_back(std::move(op));
        }
        ops.clear();
    }

    // Hands the page laid out to its output.
    void flushPage()
    {
        if (!pageOpen) return;
        pageOpen = false;
        QString err;
        if (!output(current, &err)) throw RenderError{err};
        current.clear();
    }

    // Sends out the previous page before starting the next. The engine gets the new number here,
    // before any band of the page is evaluated.
    void openPage()
    {
        flushPage();
        pageOpen = true;
        ++pageNo;
        js.setPageNumber(pageNo);
        y = top;
    }

    // Shared by place(), print() and printAcross(). Whoever holds a laid-out band across a page
    // change must swap it out first, since the footer and header are laid out here as well.
    Laid scratch;
    int bandPrints = 0;

    // Places a band at the page's current position without a fit check.
    void place(const Band* b)
    {
        // A missing or hidden band takes no space. The title, page header and page footer come
        // through here and do not set pageHasBody.
        if (!b || !printWhen(b->when)) return;
        const double h = layoutBand(*b, scratch);
        commit(scratch, y);
        y += h;
    }

    void beginPage()
    {
        openPage();
        // The top margin is used at the bottom as well. Paper of 10000 with a margin of 500 and a
        // footer of 800 gives 10000 - 500 - 800 = 8700.
        footerTop = paper.height() - top - (pageFooter ? pageFooter->height : 0);
        pageHasBody = false;
        pageHasDetail = false;
        if (pageNo == 1 && title) {
            // A title with its own page gets neither page header nor page footer, because
            // openPage() is called directly rather than newPage(). That page still counts, so the
            // header below lands on page 2.
            if (title->newPage) {
                place(title);
                openPage();
            } else {
                place(title);
            }
        }
        place(pageHeader);
    }

    // Ends a line of detail columns that is not full: what follows starts below it.
    void closeAcross()
    {
        if (acrossCol == 0) return;
        y = acrossTop + acrossHeight;
        acrossCol = 0;
        acrossHeight = 0;
    }

    // A detail row in the next column of the line; a new line below when the row is full or
    // the page when the line does not fit.
    void printAcross(const Band* b)
    {
        // Laid out before the fit check because its height may depend on the texts. The page can
        // change only at the start of a line, so that rows side by side stay together.
        double h = layoutBand(*b, scratch);
        if (acrossCol == 0) {
            if (y + h > footerTop + kEps && pageHasBody) {
                Laid held;
                std::swap(held, scratch);
                newPage();
                std::swap(scratch, held);
            }
            acrossTop = y;
            acrossHeight = 0;
        }
        // With columns 4000 wide, the third row of a line has acrossCol 2 and moves right by 8000.
        commit(scratch, acrossTop, acrossCol * acrossWidth);
        acrossHeight = qMax(acrossHeight, h);
        pageHasBody = true;
        pageHasDetail = true;
        if (currentRow >= 0) lastPrinted = currentRow;
        if (++acrossCol >= across) {
            // The line is full; the next one starts below its tallest row.
            y = acrossTop + acrossHeight;
            acrossCol = 0;
            acrossHeight = 0;
        }
    }

    // Finishes the page's content without sending it out; the next openPage() or the final
    // flushPage() does that. The reset comes last so that the footer still shows the page totals.
    void endPage()
    {
        closeAcross();
        if (pageFooter) {
            const int row = currentRow;
            // A page often ends because the next row does not fit, and that row is already
            // current. The footer is evaluated with the last row printed on this page, and the
            // current row is put back afterwards.
            if (lastPrinted >= 0 && lastPrinted != row) setRow(lastPrinted);
            y = footerTop;
            place(pageFooter);
            if (currentRow != row) setRow(row);
        }
        resetAccumulators(kResetPage);
    }

    // The footer goes out under the old page number; beginPage() then raises it.
    void newPage()
    {
        endPage();
        beginPage();
    }

    // Prints a body band at the current position, on the next page when it does not fit.
    void print(const Band* b, bool updatesTotals)
    {
        // Stands for a group without footer, a report without summary or one without detail bands.
        // The row still has to be counted in the totals.
        if (!b) {
            if (updatesTotals) updateAccumulators();
            if (currentRow >= 0) lastPrinted = currentRow;
            return;
        }
        // Every expression of the band is evaluated once: routines that hand out the next value
        // on each call (kutudeger) must not skip one when the band moves to the next page.
        std::vector<Accumulator> saved;
        std::vector<Step> steps;
        if (updatesTotals) {
            // The copy from before this row is what the old page's footer must show. With a page
            // total of 100 and a row of 25, the total is 125 after the update; if the band moves,
            // the footer prints 100, the reset gives 0 and replay makes it 25.
            saved = accs;
            updateAccumulators(&steps);
        }
        // Comes after the update, so a hidden detail row still counts in the totals.
        if (!printWhen(b->when)) return;
        if (across > 1 && b->kind == BandKind::Detail) {
            printAcross(b);
            return;
        }
        closeAcross();
        auto fits = [&](double h) { return y + h <= footerTop + kEps || !pageHasBody; };
        auto moveToNewPage = [&] {
            // The order matters: restore takes the row out, newPage prints the footer and resets
            // the page totals, and replay adds the row to the new page.
            if (updatesTotals) restore(saved);
            newPage();
            if (updatesTotals) replay(steps);
        };
        // A band of fixed height goes to the next page before it is laid out.
        if ((b->newPage && (b->kind == BandKind::Detail ? pageHasDetail : pageHasBody)) ||
            (!b->grows && !fits(b->height)))
            moveToNewPage();
        double h = layoutBand(*b, scratch);
        if (!fits(h)) {
            if (b->pageBound) {
                // It shows the page number or a page total: laid out again on its new page.
                moveToNewPage();
                h = layoutBand(*b, scratch);
            } else {
                // Laid out once; the page footer and header in between must not take its ops.
                Laid held;
                std::swap(held, scratch);
                moveToNewPage();
                std::swap(scratch, held);
            }
        }
        commit(scratch, y);
        y += h;
        pageHasBody = true;
        if (b->kind == BandKind::Detail) pageHasDetail = true;
        if (currentRow >= 0) lastPrinted = currentRow;
    }

    // Puts the totals back and publishes them to the engine, including variables without a total,
    // which return to the previous row's value.
    void restore(const std::vector<Accumulator>& saved)
    {
        accs = saved;
        for (const Accumulator& a : accs)
            if (a.variable >= 0) js.setLayoutVariable(a.variable, totalValue(a));
    }

    // Lays the rows out (after compileLayout), page by page to `output`.
    void execute()
    {
        std::vector<int> rows;
        // Row numbers in the order of the source's view, which is the order they are printed in.
        if (r.source_) rows = r.source_->view();
        const int total = int(rows.size());
        const int levels = int(groupHeaders.size());

        // Set before the first page opens, because the title and page header are evaluated there
        // and may read the first row. Without rows the report still gets its title, header,
        // summary and footer.
        setRow(rows.empty() ? -1 : rows.front());
        beginPage();
        std::vector<QString> keys(static_cast<size_t>(levels));
        for (int i = 0; i < total; ++i) {
            if (r.progress_ && !r.progress_(i, total)) throw RenderError{QStringLiteral("Rapor iptal edildi.")};
            const int row = rows[size_t(i)];
            setRow(row);
            int changed = levels;
            std::vector<QString> now(static_cast<size_t>(levels));
            // Keys of all levels are taken while this row is current, before the footers step back
            // to the previous one.
            for (int l = 0; l < levels; ++l) now[size_t(l)] = groupKey(l);
            if (i == 0) {
                changed = 0;
            } else {
                // The outermost level that changed decides; levels inside it end too, even when
                // their own key is the same.
                for (int l = 0; l < levels; ++l)
                    if (now[size_t(l)] != keys[size_t(l)]) { changed = l; break; }
            }
            if (i > 0 && changed < levels) {
                // Footers describe the group that has ended, so they are printed with its last
                // row. With three levels and a change at level 1, the footers of 2 and 1 go out,
                // each followed by its reset, then the headers of 1 and 2.
                setRow(rows[size_t(i - 1)]);
                for (int l = levels - 1; l >= changed; --l) {
                    print(groupFooters[size_t(l)], false);
                    resetAccumulators(resetGroup(l));
                }
                setRow(row);
            }
            // Headers are printed before the row is counted, so totals in them do not include it
            // yet.
            for (int l = changed; l < levels; ++l) print(groupHeaders[size_t(l)], false);
            keys = std::move(now);
            if (details.empty()) {
                print(nullptr, true);
            } else {
                // Only the first detail band updates the totals; otherwise a row with two detail
                // bands would count twice.
                for (size_t d = 0; d < details.size(); ++d) print(details[d], d == 0);
            }
        }
        if (total > 0) {
            // The last groups have no following row to end them. The last row is still current, so
            // there is no need to step back.
            for (int l = levels - 1; l >= 0; --l) {
                print(groupFooters[size_t(l)], false);
                resetAccumulators(resetGroup(l));
            }
        }
        print(summary, false);
        endPage();
        flushPage();
        // Only now is the total known. Pages kept in the document can then show it in place of the
        // mark.
        doc.setPageTotal(pageNo);
        if (r.progress_ && !r.progress_(total, total)) throw RenderError{QStringLiteral("Rapor iptal edildi.")};
    }
};

// doc_ reads the paper size from the member, as the parameter has already been moved from; layout_
// therefore has to be initialised first.
Renderer::Renderer(Layout layout) : layout_(std::move(layout)), doc_(layout_.paperSize()) {}

Renderer::~Renderer() = default;

// Only the address is kept, so the rows must outlive the runs. No cursor is involved, and none is
// moved while printing.
void Renderer::setDataSource(const ResultSet& rows, const QString& name)
{
    source_ = &rows;
    cursor_ = nullptr;
    sourceName_ = name;
    ran_ = false;
}

void Renderer::setDataSource(const QString& cursorName)
{
    // The cursor is looked up now, not when the report runs.
    cursor_ = &cursor(cursorName);
    source_ = cursor_;
    sourceName_ = cursorName;
    ran_ = false;
}

void Renderer::setVariable(const QString& name, const QVariant& value)
{
    // Names are compared without case, and setting one again replaces its value. Either way the
    // pages laid out earlier no longer count.
    for (auto& [n, v] : variables_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) { v = value; ran_ = false; return; }
    variables_.emplace_back(name, value);
    ran_ = false;
}

void Renderer::registerFunction(const QString& name, Function fn)
{
    functions_.emplace_back(name, std::move(fn));
    ran_ = false;
}

// Relative picture names depend on this, so the next request lays the report out again.
void Renderer::setBasePath(const QString& dir) { basePath_ = dir; ran_ = false; }

// Leaves ran_ alone: the title is passed on when a PDF is written and does not affect the laid-out
// pages.
void Renderer::setTitle(const QString& title) { title_ = title; }

void Renderer::setProgress(Progress progress) { progress_ = std::move(progress); }

void Renderer::setTimeLimit(int ms) { timeLimit_ = qMax(1, ms); ran_ = false; }

// Returns false in all cases, so that callers can store the message and leave in one statement.
bool Renderer::fail(QString* error, const QString& message)
{
    error_ = message;
    if (error) *error = message;
    return false;
}

// Performs a complete run for all the public entry points. streamed tells the caller whether the
// pages went to output; if not, they are in doc_ and the caller still has to write them.
bool Renderer::produce(const PageOutput& output, bool* streamed, QString* error)
{
    ran_ = false;
    pageCount_ = 0;
    error_.clear();
    doc_ = Document(layout_.paperSize());
    // The run moves the cursor from row to row. Its position is put back afterwards, also when the
    // run fails with a RenderError.
    const int savedCurrent = cursor_ ? cursor_->current() : -1;
    bool ok = true;
    bool live = false;
    QString message;
    try {
        if (placements_) placements_->clear();
        Run run(*this);
        if (timeLimit_ > 0) run.js.setTimeLimit(timeLimit_);
        run.compileLayout();
        // A page that shows the page total cannot be written before the last page is known, so
        // such a report is collected in the document even when an output is given. This can only
        // be decided after compiling.
        live = output && !run.pageTotal;
        if (live) run.output = output;
        else run.output = [this](const std::vector<Op>& ops, QString* err) { return doc_.appendPage(ops, err); };
        run.execute();
        pageCount_ = run.pageNo;
    } catch (const RenderError& e) {
        ok = false;
        message = e.message;
    }
    detail::setCurrent(nullptr, -1);
    if (cursor_) cursor_->setCurrent(savedCurrent);
    if (streamed) *streamed = live;
    if (!ok) {
        // Drops the pages finished before the error, so that a partial report is not taken for a
        // complete one.
        doc_ = Document(layout_.paperSize());
        pageCount_ = 0;
        return fail(error, message);
    }
    // After streaming, doc_ holds no pages, so a later render() has to run the report again.
    ran_ = !live;
    return true;
}

bool Renderer::run(QString* error) { return produce({}, nullptr, error); }

bool Renderer::renderToPdf(const QString& path, QString* error)
{
    // Pages from an earlier run are reused. Otherwise the report is streamed, which avoids holding
    // all pages in memory; when it had to be collected instead, pdf goes out of scope uncommitted
    // and the document is written below.
    if (!ran_) {
        PdfOutput pdf(path, doc_, title_);
        bool streamed = false;
        if (!produce([&](const std::vector<Op>& ops, QString* err) { return pdf.write(ops, err); }, &streamed, error))
            return false;
        if (streamed) {
            QString why;
            if (!pdf.commit(&why)) return fail(error, why);
            return true;
        }
    }
    QString why;
    if (!doc_.writePdf(path, &why, title_, progress_)) return fail(error, why);
    return true;
}

bool Renderer::render(QPainter& painter, int page, const QRectF& pageRect, QString* error)
{
    // Runs the report on first use; further pages come from the stored document. Pages are
    // numbered from 0.
    if (!ran_ && !run(error)) return false;
    if (page < 0 || page >= doc_.pageCount()) return fail(error, QStringLiteral("Raporda böyle bir sayfa yok."));
    doc_.paintPage(painter, page, pageRect);
    return true;
}

bool Renderer::renderAll(QPagedPaintDevice& device, QString* error)
{
    // Follows the same three ways as renderToPdf: reuse stored pages, stream to the device, or
    // collect first and paint afterwards.
    if (!ran_) {
        PageWriter writer(device, doc_);
        bool streamed = false;
        if (!produce([&](const std::vector<Op>& ops, QString* err) { return writer.write(ops, err); }, &streamed,
                     error))
            return false;
        if (streamed) {
            QString why;
            if (!writer.finish(&why)) return fail(error, why);
            return true;
        }
    }
    QString why;
    if (!doc_.paintAll(device, &why, progress_)) return fail(error, why);
    return true;
}

}  // namespace platform::report
