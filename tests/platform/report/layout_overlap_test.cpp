// Every layout shipped under layouts/ rendered with long values (every column and global it
// reads at the widest it is stored, capped at realistic lengths: a 30-character name, a
// 100-character address, a 10-digit number) prints without overprinting: no painted text
// overlaps or touches another text, no rule line or box edge strikes a text, no label beside a
// value leaves the value's line, no number is broken over lines, and no heading breaks inside
// a word or is wider than the column of values under it. Judged from the renderer's placements, not from pixels.
//
// A layout may leave one check out for one object, with the reason, in kExceptions.

#include "platform/db/schema.h"
#include "platform/report/document.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "students/batch.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::report;

namespace {

enum class Check { Overlap, Rule, Heading, Beside, Number, Column };

struct Exception {
    const char* layout;   // path under layouts/
    int object;           // index in Layout::objects()
    Check check;
    const char* reason;
};

// One check left out for one object, each with its reason (none is needed today).
constexpr std::array<Exception, 0> kExceptions{};

const char* checkName(Check c)
{
    switch (c) {
    case Check::Overlap: return "overlaps";
    case Check::Rule: return "is struck by";
    case Check::Heading: return "breaks inside a word";
    case Check::Beside: return "has left the line of";
    case Check::Number: return "breaks a number over lines";
    case Check::Column: return "is wider than its column";
    }
    return "";
}

bool excepted(const QString& layout, int object, Check check)
{
    for (const Exception& e : kExceptions)
        if (layout == QLatin1String(e.layout) && e.object == object && e.check == check) return true;
    return false;
}

const QSet<QString>& scriptNames()
{
    static const QSet<QString> names{
        QStringLiteral("true"),     QStringLiteral("false"),   QStringLiteral("null"),
        QStringLiteral("undefined"), QStringLiteral("new"),    QStringLiteral("typeof"),
        QStringLiteral("this"),     QStringLiteral("var"),     QStringLiteral("let"),
        QStringLiteral("const"),    QStringLiteral("return"),  QStringLiteral("if"),
        QStringLiteral("else"),     QStringLiteral("function"), QStringLiteral("in"),
        QStringLiteral("of"),       QStringLiteral("instanceof"), QStringLiteral("Math"),
        QStringLiteral("Date"),     QStringLiteral("String"),  QStringLiteral("Number"),
        QStringLiteral("NaN"),      QStringLiteral("Infinity"), QStringLiteral("parseInt"),
        QStringLiteral("parseFloat"), QStringLiteral("isNaN"), QStringLiteral("Array"),
        QStringLiteral("JSON"),     QStringLiteral("Object"),  QStringLiteral("_pageno"),
        QStringLiteral("_pagetotal"),
    };
    return names;
}

// Names an expression reads, and the names it calls.
void namesOf(const QString& expr, QSet<QString>* read, QSet<QString>* called)
{
    static const QRegularExpression strings(QStringLiteral(R"('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*")"));
    static const QRegularExpression ident(QStringLiteral(R"((?<![\w$.])([A-Za-z_$][\w$]*)(\s*\()?)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString text = expr;
    text.replace(strings, QStringLiteral("''"));
    for (auto it = ident.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        if (scriptNames().contains(name)) continue;
        if (m.capturedLength(2) > 0) called->insert(name);
        else read->insert(name);
    }
}

// A text of `length` characters of capital Turkish words.
QString words(int length)
{
    static const QString pattern = QStringLiteral("ŞÜKRÜ GÖKMEN ÇAĞLAYAN MÜHENDİSLİK ÖĞRETMEN ");
    QString out;
    while (out.size() < length) out += pattern;
    out.truncate(length);
    if (out.endsWith(u' ')) out[out.size() - 1] = u'X';
    return out;
}

// The column a name gets in the rows the layout is rendered with, and its long value.
std::pair<ColumnDef, QVariant> longValue(const QString& name)
{
    const QString low = name.toLower();
    const schema::Column* c = schema::anyColumn(name);
    std::optional<QVariant> global;
    if (!c && globalResolver()) global = globalResolver()(name);
    auto number = [&](int precision, int scale) {
        const int whole = qBound(1, precision - scale, 10);
        QString digits(whole, u'9');
        if (scale > 0) digits += u'.' + QString(qMin(scale, 4), u'9');
        return std::pair{ColumnDef::numeric(name, whole + scale, qMin(scale, 4)),
                         QVariant::fromValue(*Decimal::parse(digits))};
    };
    // Addresses and names come from transfers and imports as long as these, whatever the
    // column holds today.
    const bool address = low.contains(u"adres") || low.contains(u"adr");
    auto text = [&](int size) {
        int length = qMin(size > 0 ? size : 100, 100);
        if (low.contains(u"tel") || low.contains(u"kimno") || low.contains(u"gsm"))
            return std::pair{ColumnDef::text(name, length),
                             QVariant(low.contains(u"kimno") ? QString(qMin(length, 11), u'9')
                                                             : QStringLiteral("0(532) 555 1000").left(length))};
        // Numbers kept as text: a student's number has up to ten digits.
        if (low == u"no" || low.endsWith(u"no") || low.contains(u"numara"))
            return std::pair{ColumnDef::text(name, length), QVariant(QString(qMin(length, 10), u'9'))};
        if (address) length = 100;
        else if (low.contains(u"ad") || low.contains(u"isim")) length = 30;
        return std::pair{ColumnDef::text(name, length), QVariant(words(length))};
    };
    if (c) {
        switch (c->type) {
        case schema::SqlType::Identity:
        case schema::SqlType::Int: return number(10, 0);
        case schema::SqlType::Numeric: return number(c->size, c->scale);
        case schema::SqlType::DateTime:
            return {ColumnDef::date(name), QVariant(QDate(2026, 12, 31))};
        case schema::SqlType::Bit: return {ColumnDef::logical(name), QVariant(true)};
        case schema::SqlType::Image: return {ColumnDef::text(name, 1), QVariant(QString())};
        case schema::SqlType::Varchar: return text(c->size);
        case schema::SqlType::Text: return text(100);
        }
    }
    if (global) {
        const int t = global->metaType().id();
        if (t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::LongLong ||
            global->metaType() == QMetaType::fromType<Decimal>())
            return number(10, 0);
        if (t == QMetaType::QDate || t == QMetaType::QDateTime)
            return {ColumnDef::date(name), QVariant(QDate(2026, 12, 31))};
        if (t == QMetaType::Bool) return {ColumnDef::logical(name), QVariant(true)};
    }
    // A value the program works out (a query's own column): as long as its name suggests.
    if (address || low.contains(u"ad") || low.contains(u"isim") || low.contains(u"tel")) return text(100);
    return {ColumnDef::text(name, 6), QVariant(QStringLiteral("ŞĞÜ99Ö"))};
}

struct Text {
    const Placement* p;
    QRectF box;   // the painted box less a little of each line's leading
};

QString describe(const Layout& layout, int object)
{
    const Object o = layout.object(object);
    return QStringLiteral("#%1 \"%2\"").arg(object).arg(o.expr.left(40));
}

QStringList faultsOf(const QString& name, const Layout& layout, const std::vector<Placement>& placed)
{
    QStringList faults;
    QSet<QString> seen;
    auto fault = [&](const QString& f) {
        if (!seen.contains(f)) faults << QStringLiteral("%1: %2").arg(name, f);
        seen.insert(f);
    };
    std::vector<Text> texts;
    for (const Placement& p : placed) {
        if (p.lines.isEmpty()) continue;
        const double line = p.painted.height() / p.lines.size();
        texts.push_back({&p, p.painted.adjusted(0, 0.12 * line, 0, -0.12 * line)});
    }
    constexpr double kGap = 150;   // texts closer than twice this (0.75 mm) read as one
    constexpr double kEdge = 60;   // a text may touch a rule or a cell's edge by this much
    for (size_t i = 0; i < texts.size(); ++i) {
        const Placement& a = *texts[i].p;
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Placement& b = *texts[j].p;
            if (a.page != b.page || (a.object == b.object && a.bandPrint == b.bandPrint)) continue;
            if (!texts[i].box.adjusted(-kGap, 0, kGap, 0).intersects(texts[j].box.adjusted(-kGap, 0, kGap, 0)))
                continue;
            if (excepted(name, a.object, Check::Overlap) || excepted(name, b.object, Check::Overlap)) continue;
            fault(QStringLiteral("%1 %2 %3").arg(describe(layout, a.object), checkName(Check::Overlap),
                                                describe(layout, b.object)));
        }
        for (const Placement& r : placed) {
            if (r.page != a.page || (r.type != ObjectType::Line && r.type != ObjectType::Box)) continue;
            if (excepted(name, a.object, Check::Rule) || excepted(name, r.object, Check::Rule)) continue;
            // A text may start where a rule or a cell's edge stands, not run across it.
            const QRectF t = texts[i].box.adjusted(kEdge, 0, -kEdge, 0);
            bool strikes = false;
            if (r.type == ObjectType::Line) {
                strikes = t.intersects(r.painted);
            } else {
                // A box frames or backs a text; its edges must not cross one.
                const QRectF inner = r.painted.adjusted(0, 1, 0, -1);
                strikes = t.intersects(r.painted) && !inner.contains(t) && !t.contains(r.painted);
                if (layout.object(r.object).penColor.compare(u"none", Qt::CaseInsensitive) == 0) strikes = false;
            }
            if (strikes)
                fault(QStringLiteral("%1 %2 %3").arg(describe(layout, a.object), checkName(Check::Rule),
                                                    describe(layout, r.object)));
        }
        // A label laid out beside a value stays on the value's line when texts above grow.
        if (a.type == ObjectType::Label && !excepted(name, a.object, Check::Beside)) {
            const Object la = layout.object(a.object);
            for (const Text& other : texts) {
                const Placement& f = *other.p;
                if (f.type != ObjectType::Field || f.page != a.page || f.bandPrint != a.bandPrint) continue;
                const Object fo = layout.object(f.object);
                if (std::abs(fo.vpos - la.vpos) > 1 || la.hpos + la.width > fo.hpos + 1) continue;
                if (std::abs(f.frame.top() - a.frame.top()) > 1)
                    fault(QStringLiteral("%1 %2 %3").arg(describe(layout, a.object), checkName(Check::Beside),
                                                        describe(layout, f.object)));
            }
        }
        // A number is read whole or not at all.
        static const QRegularExpression number(QStringLiteral("^[0-9 ()+./,-]+$"));
        if (a.lines.size() > 1 && number.match(a.lines.join(QString())).hasMatch() && !excepted(name, a.object, Check::Number))
            fault(QStringLiteral("%1 %2").arg(describe(layout, a.object), checkName(Check::Number)));
        // A heading stands within the column of values under it.
        const bool header = a.bandKind == BandKind::PageHeader || a.bandKind == BandKind::GroupHeader;
        if (a.type == ObjectType::Label && header && !excepted(name, a.object, Check::Column) &&
            !layout.object(a.object).expr.trimmed().endsWith(u':')) {   // a caption of a value, not a heading
            const Object la = layout.object(a.object);
            const Object* column = nullptr;
            double best = 0;
            const QList<Object> objects = layout.objects();
            for (const Placement& f : placed) {
                if (f.type != ObjectType::Field || f.bandKind != BandKind::Detail) continue;
                const Object& fo = objects[f.object];
                const double shared = std::min(fo.hpos + fo.width, la.hpos + la.width) - std::max(fo.hpos, la.hpos);
                if (shared > best) {
                    best = shared;
                    column = &objects[f.object];
                }
            }
            const double left = layout.leftMargin();
            if (column && best > 0.6 * la.width &&
                (a.painted.left() < left + column->hpos - kEdge || a.painted.right() > left + column->hpos + column->width + kEdge))
                fault(QStringLiteral("%1 %2").arg(describe(layout, a.object), checkName(Check::Column)));
        }
        // A heading that does not hold its words breaks one of them.
        if (a.type == ObjectType::Label && a.bandKind != BandKind::Detail && !excepted(name, a.object, Check::Heading)) {
            QSet<QString> tokens;
            for (const QString& l : a.lines)
                for (const QString& w : l.split(u' ', Qt::SkipEmptyParts)) tokens.insert(w);
            for (const QString& w : layout.object(a.object).expr.split(QRegularExpression(QStringLiteral("\\s+")),
                                                                       Qt::SkipEmptyParts))
                if (!tokens.contains(w)) {
                    fault(QStringLiteral("%1 %2").arg(describe(layout, a.object), checkName(Check::Heading)));
                    break;
                }
        }
    }
    return faults;
}

TEST(LayoutOverlap, EveryShippedLayoutPrintsLongValuesWithoutOverprinting)
{
    const QString base = QStringLiteral(KURUM_SOURCE_DIR "/layouts");
    QStringList faults, unrendered;
    int rendered = 0;
    QDirIterator it(base, {QStringLiteral("*.ktb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const auto layout = Layout::load(path);
        if (!layout || layout->table().columnIndex(u"OBJTYPE") < 0) continue;  // a local table, not a layout
        const QString name = QDir(base).relativeFilePath(path);
        QSet<QString> read, called, variables;
        for (const Object& o : layout->objects()) {
            if (o.type == ObjectType::Variable) variables.insert(o.name.toLower());
            if (o.type == ObjectType::Label || o.type == ObjectType::Layout) continue;
            namesOf(o.expr, &read, &called);
            namesOf(o.printWhen, &read, &called);
        }
        QList<ColumnDef> columns;
        QVariantList values;
        for (const QString& n : read) {
            if (variables.contains(n.toLower()) || called.contains(n)) continue;
            auto [column, value] = longValue(n);
            columns << column;
            values << value;
        }
        ResultSet rows(columns);
        for (int r = 0; r < 3; ++r) {
            const int row = rows.appendRow();
            for (int c = 0; c < values.size(); ++c) rows.setValue(row, c, values[c]);
        }
        Renderer renderer(*layout);
        renderer.setDataSource(rows);
        // The program's routines run as they are; those of the exam prints need a scored exam
        // and give nothing here, as does a name no routine answers to.
        const bool examPrint = name.startsWith(u"webyazici1s/");
        for (const QString& fn : called)
            if (examPrint || !hasFunction(fn)) renderer.registerFunction(fn, [](const QVariantList&) { return QVariant(); });
        std::vector<Placement> placed;
        renderer.setPlacementLog(&placed);
        QString error;
        if (!renderer.run(&error)) {
            unrendered << QStringLiteral("%1: %2").arg(name, error);
            continue;
        }
        ++rendered;
        // KURUM_LAYOUT_PDF=folder writes each rendering there, to be looked at.
        if (const QString out = qEnvironmentVariable("KURUM_LAYOUT_PDF"); !out.isEmpty()) {
            QDir().mkpath(out);
            renderer.renderToPdf(QDir(out).filePath(QString(name).replace(u'/', u'_') + QStringLiteral(".pdf")));
        }
        faults << faultsOf(name, *layout, placed);
    }
    EXPECT_GE(rendered, 100);
    EXPECT_TRUE(unrendered.isEmpty()) << unrendered.join(u'\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults\n" << faults.join(u'\n').toStdString();
}

}  // namespace

namespace {

// Address labels with a 30-character name and a 100-character address: each line stands below
// the wrapped one above it, inside its label, and the labels keep the sheet's pitch.
TEST(LayoutOverlap, AddressLabelsHoldALongNameAndAddressInsideTheLabel)
{
    ResultSet picked({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("ogradr1"), 100),
                      ColumnDef::text(QStringLiteral("ogradr2"), 30), ColumnDef::text(QStringLiteral("ogradr3"), 30)});
    for (int i = 0; i < 6; ++i) {
        const int r = picked.appendRow();
        picked.setValue(r, 0, QStringLiteral("Şükriye Gülbahar Çağlayanoğulu"));   // 30 characters
        picked.setValue(r, 1, QStringLiteral("Atatürk Mahallesi Gülbahçe Sokak Kardelen Apartmanı No: 124 Daire: 18 "
                                             "Yenişehir Mevkii Karşıyaka No5"));
        picked.setValue(r, 2, QStringLiteral("Karşıyaka"));
        picked.setValue(r, 3, QStringLiteral("İzmir"));
    }
    ASSERT_EQ(picked.text(0, 0).size(), 30);
    ASSERT_EQ(picked.text(0, 1).size(), 100);
    ResultSet labels;
    students::buildLabels(picked, 1, labels);
    auto layout = Layout::open(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), students::labelLayout(1));
    ASSERT_TRUE(layout);
    Renderer renderer(*layout);
    renderer.setDataSource(labels);
    std::vector<Placement> placed;
    renderer.setPlacementLog(&placed);
    ASSERT_TRUE(renderer.run());
    const double pitch = layout->objects()[1].height;   // the detail band: one label
    std::map<int, std::vector<const Placement*>> byLabel;
    for (const Placement& p : placed)
        if (!p.lines.isEmpty()) byLabel[p.bandPrint].push_back(&p);
    ASSERT_EQ(byLabel.size(), 6u);
    std::vector<double> tops;
    for (const auto& [print, texts] : byLabel) {
        ASSERT_EQ(texts.size(), 4u);
        tops.push_back(texts[0]->painted.top());
        for (size_t k = 1; k < texts.size(); ++k)
            EXPECT_GE(texts[k]->painted.top(), texts[k - 1]->painted.bottom() - 1) << print << " " << k;
        // The label's top: its first line's frame less that line's place in the band.
        const double top = texts[0]->frame.top() - layout->objects()[texts[0]->object].vpos;
        EXPECT_LE(texts.back()->painted.bottom(), top + pitch) << print;
        EXPECT_GE(texts[1]->lines.size(), 2);   // the address wraps
    }
    EXPECT_NEAR(tops[3] - tops[0], pitch, 1);   // the second row of labels, one label lower
}

}  // namespace
