// Every layout shipped under layouts/ prints on A4 inside its margins, and every text holds
// what it can be given: a label its text, a field that does not wrap the widest value of its
// column (digits for numbers, phone and identity numbers), a count four digits. A text field
// whose column holds free text must wrap (STRETCH) so that nothing is cut.

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "pdf_text.h"

#include <QDirIterator>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

constexpr double kDpi = 720.0;

double textWidth(const Object& o, const QString& text)
{
    QFont f(o.fontFace.isEmpty() ? QStringLiteral("DejaVu Sans") : o.fontFace);
    f.setPointSizeF(o.fontSize > 0 ? o.fontSize : 10.0);
    f.setBold(o.fontStyle & FontStyle::Bold);
    f.setItalic(o.fontStyle & FontStyle::Italic);
    f.setStyleStrategy(QFont::PreferNoShaping);
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(int(kDpi / 0.0254));
    device.setDotsPerMeterY(int(kDpi / 0.0254));
    return QFontMetricsF(f, &device).horizontalAdvance(text) * kUnitsPerInch / kDpi;
}

// The widest value a field can be given; empty when it can be any text.
QString widestValue(const Object& field, const QList<Object>& objects)
{
    const QString& expr = field.expr;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(expr.trimmed()).hasMatch()) return QStringLiteral("-");  // an expression: judged by its render test
    const QString name = expr.trimmed();
    for (const Object& v : objects)
        if (v.type == ObjectType::Variable && v.name.compare(name, Qt::CaseInsensitive) == 0)
            // A count has four digits at most; a sum is as wide as its picture says.
            return v.totalType == TotalType::Count ? QStringLiteral("9999")
                   : field.picture.isEmpty()        ? QString()
                                                    : field.picture;
    // A rank or a group size counts the sheets of one exam: a print holds six digits
    // (999,999 sheets), whatever width the column's type allows.
    static const QRegularExpression rank(QStringLiteral("^(sira\\d\\d|kat_\\d)$"));
    if (rank.match(name).hasMatch()) return QStringLiteral("999999");
    const platform::schema::Column* c = platform::schema::anyColumn(name);
    if (!c) return QStringLiteral("-");  // a global or a program value
    if (c->type == platform::schema::SqlType::Numeric || c->type == platform::schema::SqlType::Int)
        return QString(c->size > 0 ? c->size : 10, u'9');
    // Texts that are written as digits: phone and identity numbers.
    if (c->type == platform::schema::SqlType::Varchar && (name.contains(u"tel") || name.contains(u"kimno")))
        return QString(c->size, u'9');
    return {};
}

TEST(ShippedLayouts, FitA4InsideTheirMarginsAndEveryTextHoldsItsWidestValue)
{
    int checked = 0;
    QStringList faults;
    QDirIterator it(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), {QStringLiteral("*.ktb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString error;
        const auto layout = Layout::load(path, &error);
        if (!layout || layout->table().columnIndex(u"OBJTYPE") < 0) continue;  // a local table, not a layout
        ++checked;
        const QString file = QFileInfo(path).fileName();
        const QSizeF paper = layout->paperSize();
        // Wide lists are drawn on A4 turned sideways; a single receipt is on B5.
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
        const auto is = [&](double w, double h) {
            return (near(paper.width(), w) && near(paper.height(), h)) || (near(paper.width(), h) && near(paper.height(), w));
        };
        if (!is(kA4Width, kA4Height) && !is(176 * kUnitsPerMm, 250 * kUnitsPerMm))
            faults << QStringLiteral("%1: paper is neither A4 nor B5").arg(file);
        const double usableWidth = paper.width() - 2 * layout->leftMargin();
        const QList<Object> objects = layout->objects();
        double bands = 0;
        for (const Object& o : objects)
            if (o.type == ObjectType::Band && BandKind(o.code) != BandKind::Title) bands += o.height;
        if (bands > paper.height() - 2 * layout->topMargin())
            faults << QStringLiteral("%1: its bands are taller than the page").arg(file);
        for (const Object& o : objects) {
            if (o.type == ObjectType::Band || o.type == ObjectType::Variable || o.type == ObjectType::Layout) continue;
            const QString what = QStringLiteral("%1: %2").arg(file, o.expr.isEmpty() ? o.name : o.expr);
            if (o.hpos < 0 || o.hpos + o.width > usableWidth + 1)
                faults << QStringLiteral("%1 runs from %2 to %3, outside the margins (0 to %4)")
                              .arg(what).arg(o.hpos).arg(o.hpos + o.width).arg(usableWidth);
            if (o.type == ObjectType::Label && !o.stretch && textWidth(o, o.expr) > o.width + 1)
                faults << QStringLiteral("%1 does not hold its text").arg(what);
            if (o.type == ObjectType::Field && !o.stretch) {
                const QString widest = widestValue(o, objects);
                if (widest.isEmpty())
                    faults << QStringLiteral("%1 holds any text but does not wrap").arg(what);
                else if (widest != u"-" && textWidth(o, widest) > o.width + 1)
                    faults << QStringLiteral("%1 cuts \"%2\" (%3 of %4)")
                                  .arg(what, widest)
                                  .arg(textWidth(o, widest), 0, 'f', 0)
                                  .arg(o.width, 0, 'f', 0);
            }
        }
    }
    EXPECT_GE(checked, 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(ShippedLayouts, TheTeacherListPrintsAFullPhoneNumber)
{
    QTemporaryDir dir;
    core::resetGlobals();
    core::g().ak_kurum = QStringLiteral("ABCDE OKULLARI");
    auto layout = Layout::open(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), QStringLiteral("webyazici1\\ogretmenlisGte"));
    ASSERT_TRUE(layout);
    platform::ResultSet rows({platform::ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                              platform::ColumnDef::text(QStringLiteral("ogkimno"), 11),
                              platform::ColumnDef::text(QStringLiteral("brans"), 20),
                              platform::ColumnDef::text(QStringLiteral("ogrtel1"), 15),
                              platform::ColumnDef::text(QStringLiteral("ogrmail"), 40)});
    const int r = rows.appendRow();
    rows.setValue(r, 0, QStringLiteral("Ayşe Kaya"));
    rows.setValue(r, 1, QStringLiteral("12345678901"));
    rows.setValue(r, 2, QStringLiteral("Matematik"));
    rows.setValue(r, 3, QStringLiteral("0(532) 555 1000"));
    rows.setValue(r, 4, QStringLiteral("ayse@ornek.com"));
    Renderer renderer(*layout);
    renderer.setDataSource(rows);
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    QString error;
    ASSERT_TRUE(renderer.renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("0(532) 555 1000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ayse@ornek.com"))) << text.toStdString();
    core::resetGlobals();
}

}  // namespace
