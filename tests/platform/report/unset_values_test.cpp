// Every shipped layout printed with every cell of its row null and the globals as at start-up
// shows no "null" and no "undefined". And shipped prints made while the student, payer and heading globals are unset and every cell of
// the printed row is null, as a print started before a student is picked: no "null" and no
// "undefined" on the page, and the texts joined to the unset values stand where they belong
// (judged by the words' boxes of pdftotext -bbox and the renderer's placements).

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "support/pdf_words.h"

#include <QDirIterator>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::report;

namespace {

using testenv::pdfWords;
using testenv::Word;

double pt(double units) { return units * 72.0 / kUnitsPerInch; }

// The names a layout's expressions read as columns: every identifier but the script's own,
// the program's globals, the layout's variables and the names it calls.
QStringList columnNames(const Layout& layout)
{
    static const QRegularExpression strings(QStringLiteral(R"('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*")"));
    static const QRegularExpression ident(QStringLiteral(R"((?<![\w$.])([A-Za-z_$][\w$]*)(\s*\()?)"));
    static const QSet<QString> script{
        QStringLiteral("null"),    QStringLiteral("undefined"), QStringLiteral("new"),   QStringLiteral("typeof"),
        QStringLiteral("true"),    QStringLiteral("false"),     QStringLiteral("Date"),  QStringLiteral("Math"),
        QStringLiteral("String"),  QStringLiteral("Number"),    QStringLiteral("NaN"),   QStringLiteral("Infinity"),
        QStringLiteral("Array"),   QStringLiteral("JSON"),      QStringLiteral("Object"), QStringLiteral("_pageno"),
        QStringLiteral("_pagetotal")};
    QSet<QString> variables, seen;
    QStringList out;
    for (const Object& o : layout.objects())
        if (o.type == ObjectType::Variable) variables.insert(o.name.toLower());
    for (const Object& o : layout.objects()) {
        if (o.type == ObjectType::Label || o.type == ObjectType::Layout) continue;
        QString text = o.expr + u' ' + o.printWhen;
        text.replace(strings, QStringLiteral("''"));
        for (auto it = ident.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString n = m.captured(1);
            if (m.capturedLength(2) > 0 || script.contains(n) || variables.contains(n.toLower()) || seen.contains(n))
                continue;
            if (globalResolver() && globalResolver()(n)) continue;
            seen.insert(n);
            out << n;
        }
    }
    return out;
}

// One row, every cell null, in the type the stored column has (text when it is a worked-out one).
ResultSet nullRow(const QStringList& names)
{
    QList<ColumnDef> defs;
    for (const QString& n : names) {
        const schema::Column* c = schema::anyColumn(n);
        if (!c) defs << ColumnDef::text(n, 30);
        else if (c->type == schema::SqlType::DateTime) defs << ColumnDef::date(n);
        else if (c->type == schema::SqlType::Numeric) defs << ColumnDef::numeric(n, c->size, c->scale);
        else if (c->type == schema::SqlType::Int || c->type == schema::SqlType::Identity) defs << ColumnDef::integer(n);
        else if (c->type == schema::SqlType::Bit) defs << ColumnDef::logical(n);
        else defs << ColumnDef::text(n, c->size > 0 ? c->size : 100);
    }
    ResultSet rows(defs);
    const int r = rows.appendRow();
    for (int c = 0; c < defs.size(); ++c) rows.setNull(r, c);
    return rows;
}

TEST(UnsetValuesOnShippedPrints, PrintNoNullAndTheJoinedTextsStayOnTheirLine)
{
    struct Case {
        const char* layout;
        void (*set)(core::Globals&);   // the globals that are set; all others are as at start-up
        const char* object;            // the object's expression
        QStringList words;             // what it prints, word by word
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const Case cases[] = {
        {"webyazici1/mplan1.ktb", [](core::Globals&) {},
         "'Öğrenci: ' + ak_oad + '   Veli: ' + ak_vad + '   Ücret Grubu: ' + ak_uad",
         {QStringLiteral("Öğrenci:"), QStringLiteral("Veli:"), QStringLiteral("Ücret"), QStringLiteral("Grubu:"),
          QStringLiteral("EĞİTİM"), QStringLiteral("ÜCRETİ")}},
        {"webyazici1/extre.ktb", [](core::Globals& G) { G.ak_oad = QStringLiteral("Ayşe Yılmaz"); },
         "ak_ono + '   ' + ak_oad", {QStringLiteral("Ayşe"), QStringLiteral("Yılmaz")}},
        {"webyazici1/extre.ktb", [](core::Globals&) {}, "'Tarih : ' + new Date(new Date().setHours(0, 0, 0, 0))",
         {QStringLiteral("Tarih"), QStringLiteral(":"), today}},
        {"webyazici1/gorusMErapor.ktb", [](core::Globals& G) { G.ak_osin = QStringLiteral("12-A"); },
         "ak_ono + '   ' + ak_oad + '   ' + ak_osin", {QStringLiteral("12-A")}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        core::resetGlobals();
        c.set(core::g());
        auto layout = Layout::load(QStringLiteral(KURUM_SOURCE_DIR "/layouts/") + QLatin1String(c.layout));
        ASSERT_TRUE(layout);
        int object = -1;
        for (int i = 0; i < int(layout->objects().size()); ++i)
            if (layout->objects()[size_t(i)].expr == QString::fromUtf8(c.object)) object = i;
        ASSERT_GE(object, 0);
        const ResultSet rows = nullRow(columnNames(*layout));
        Renderer r(*layout);
        r.setDataSource(rows);
        std::vector<Placement> placed;
        r.setPlacementLog(&placed);
        QString error;
        ASSERT_TRUE(r.run(&error)) << error.toStdString();
        const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
        ASSERT_TRUE(r.renderToPdf(pdf));
        const std::vector<Word> words = pdfWords(pdf);
        ASSERT_FALSE(words.empty());
        for (const Word& w : words) {
            EXPECT_FALSE(w.text.contains(u"null", Qt::CaseInsensitive)) << w.text.toStdString();
            EXPECT_FALSE(w.text.contains(u"undefined", Qt::CaseInsensitive)) << w.text.toStdString();
        }
        const Placement* p = nullptr;
        for (const Placement& each : placed)
            if (each.object == object && each.page == 0) p = &each;
        ASSERT_TRUE(p);
        ASSERT_EQ(p->lines.size(), 1) << p->lines.join(u'|').toStdString();
        // The words inside the object's frame on the page, left to right, on one line.
        const QRectF frame(pt(p->frame.left()), pt(p->frame.top()), pt(p->frame.width()), pt(p->frame.height()));
        QStringList inside;
        const Word* first = nullptr;
        for (const Word& w : words) {
            if (w.page != 0 || !frame.adjusted(-1, -1, 1, 1).contains(w.box.center())) continue;
            if (!first) first = &w;
            inside << w.text;
            EXPECT_NEAR(w.box.top(), first->box.top(), 0.5) << w.text.toStdString();
        }
        EXPECT_EQ(inside.join(u' ').toStdString(), QStringList(c.words).join(u' ').toStdString());
        ASSERT_TRUE(first);
        // A text that starts the line starts at the object's edge; one after an unset value
        // keeps the blanks written before it, and no more.
        if (!p->lines[0].startsWith(u' ')) {
            EXPECT_NEAR(first->box.left(), pt(p->painted.left()), 1.5);
        } else {
            EXPECT_GT(first->box.left(), pt(p->painted.left()) + 1);
            EXPECT_LT(first->box.left(), pt(p->painted.left()) + 30);
        }
    }
    core::resetGlobals();
}


TEST(UnsetValuesOnShippedPrints, NoShippedLayoutPrintsNullOrUndefined)
{
    const QString base = QStringLiteral(KURUM_SOURCE_DIR "/layouts");
    static const QRegularExpression call(QStringLiteral(R"((?<![\w$.])([A-Za-z_$][\w$]*)\s*\()"));
    static const QSet<QString> script{QStringLiteral("Date"), QStringLiteral("String"), QStringLiteral("Number"),
                                      QStringLiteral("isNaN"), QStringLiteral("parseInt"), QStringLiteral("parseFloat")};
    int rendered = 0;
    QStringList faults;
    QDirIterator it(base, {QStringLiteral("*.ktb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(base).relativeFilePath(path);
        core::resetGlobals();
        auto layout = Layout::load(path);
        if (!layout || layout->table().columnIndex(u"OBJTYPE") < 0) continue;   // a local table, not a layout
        const ResultSet rows = nullRow(columnNames(*layout));
        Renderer r(*layout);
        r.setDataSource(rows);
        // The exam prints' routines need a scored exam; here they have nothing to say, as does
        // a name no routine answers to.
        const bool examPrint = name.startsWith(u"webyazici1s/");
        for (const Object& o : layout->objects())
            for (auto m = call.globalMatch(o.expr + u' ' + o.printWhen); m.hasNext();) {
                const QString fn = m.next().captured(1);
                if (!script.contains(fn) && (examPrint || !hasFunction(fn)))
                    r.registerFunction(fn, [](const QVariantList&) { return QVariant(QString()); });
            }
        std::vector<Placement> placed;
        r.setPlacementLog(&placed);
        QString error;
        if (!r.run(&error)) {
            faults << QStringLiteral("%1: %2").arg(name, error);
            continue;
        }
        ++rendered;
        for (const Placement& p : placed)
            for (const QString& line : p.lines)
                if (line.contains(u"null") || line.contains(u"undefined"))
                    faults << QStringLiteral("%1 #%2 \"%3\": %4").arg(name).arg(p.object)
                                  .arg(layout->objects()[size_t(p.object)].expr.left(60), line);
    }
    core::resetGlobals();
    EXPECT_GE(rendered, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
