/*
 * Turns the field rows of a layout table into a character grid for the designer and into
 * positioned objects of a print layout. optikFields reads the rows for both uses, and
 * optikYerlestir checks every active field with optikAlanSiniri before it changes the layout. It
 * writes expressions that call OPTIKHARF and OPTIKDAIRE, which are registered here and look up the
 * printed row when the report evaluates them, or the shared sample map when that row lacks the
 * column. Samples therefore have to be set before a preview is evaluated.
 */
#include "exams/optik_design.h"

#include "platform/report/functions.h"

#include <QRegularExpression>
#include <cmath>

using platform::ResultSet;
using platform::report::Layout;
using platform::report::Object;
using platform::report::ObjectType;

namespace sinav {

namespace {

// A function-local static is built on first use, so the registered functions cannot meet an
// unconstructed map.
QMap<QString, QString>& samples()
{
    static QMap<QString, QString> s;
    return s;
}

// A missing column and a null cell both read as 0, which makes a field inactive or fails the
// bounds check, as coordinates start at 1.
int whole(const ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || rs.isNull(row, c) ? 0 : int(rs.number(row, c).wholePart());
}

// The name is placed between quotes inside a report expression, so a quote or bracket in it would
// change that expression. An empty name fails as well.
bool validName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(name).hasMatch();
}

// SUBE has no column of its own here: it is cut out of SINIF, so "12A" gives "A". A valid value in
// the printed row wins even when it is empty; the samples are consulted only when currentField
// returns an invalid variant.
QString sourceText(const QString& name)
{
    if (!validName(name)) return QString();
    const bool sube = name.compare(u"SUBE", Qt::CaseInsensitive) == 0;
    const QString column = sube ? QStringLiteral("SINIF") : name;
    QVariant v = platform::report::currentField(column);
    QString text;
    if (v.isValid()) {
        text = v.toString();
    } else {
        for (auto it = samples().cbegin(); it != samples().cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) text = it.value();
    }
    return sube ? text.mid(2, 1) : text;
}

// Static initialization runs this lambda once, which registers both functions. The stored true
// carries no information.
const bool registered = [] {
    using A = const QVariantList&;
    platform::report::registerFunction(QStringLiteral("OPTIKHARF"), [](A a) -> QVariant {
        return optikHarf(a.value(0).toString(), int(a.value(1).toDouble()));
    });
    platform::report::registerFunction(QStringLiteral("OPTIKDAIRE"), [](A a) -> QVariant {
        // A value shorter than k gives an empty text, and the test for that must come before
        // at(0). The comparison is by exact UTF-16 code, so "a" does not match the bubble of "A"
        // (65).
        const QString c = optikHarf(a.value(0).toString(), int(a.value(1).toDouble()));
        return !c.isEmpty() && c.at(0).unicode() == int(a.value(2).toDouble());
    });
    return true;
}();

// A refused name becomes an empty one, for which sourceText returns nothing, so the field keeps
// its place but prints no characters.
QString quoted(const QString& name) { return validName(name) ? name : QString(); }

}  // namespace

QString optikHarf(const QString& name, int k)
{
    const QString text = sourceText(name);
    return k >= 1 && k <= text.size() ? text.mid(k - 1, 1) : QString();
}

QList<OptikField> optikFields(const ResultSet& table)
{
    QList<OptikField> fields;
    for (int r = 0; r < table.rowCount() && r < 9; ++r) {
        // Removed rows are skipped, yet record keeps the table row number, so list position and
        // record can differ. Inactive fields are returned too, and the callers filter them.
        if (table.isRemoved(r)) continue;
        OptikField f;
        f.record = r + 1;
        f.active = whole(table, r, u"ALANAKTIF") == 1;
        f.alanadi = table.text(r, table.columnIndex(u"alanadi")).trimmed();
        f.harf = table.text(r, table.columnIndex(u"ALANHARF")).trimmed();
        f.x1 = whole(table, r, u"ALAN_X1");
        f.y1 = whole(table, r, u"ALAN_Y1");
        f.x2 = whole(table, r, u"ALAN_X2");
        f.y2 = whole(table, r, u"ALAN_Y2");
        fields << f;
    }
    return fields;
}

void optikTasarim(const ResultSet& table)
{
    ResultSet& t = platform::cursor(QStringLiteral("tasarim"));
    QList<platform::ColumnDef> cols{platform::ColumnDef::text(QStringLiteral("nokta"), 2)};
    for (int j = 1; j <= kOptikColumns; ++j) cols << platform::ColumnDef::text(QStringLiteral("j%1").arg(j), 1);
    t.setColumns(cols);
    for (int y = 1; y <= kOptikRows; ++y) t.setValue(t.appendRow(), 0, QString::number(y));
    for (const OptikField& f : optikFields(table)) {
        if (!f.active || f.harf.isEmpty()) continue;
        // The height comes from the length of the alphabet, not from y2. With x1 3, x2 2, y1 5 and
        // harf "ABC", columns 3 and 4 get A, B and C in rows 5 to 7. Cells outside the grid are
        // dropped one by one.
        for (int i = 0; i < f.harf.size(); ++i) {
            const int y = f.y1 + i;
            if (y < 1 || y > kOptikRows) continue;
            for (int x = f.x1; x < f.x1 + f.x2; ++x)
                if (x >= 1 && x <= kOptikColumns) t.setValue(y - 1, x, QString(f.harf.at(i)));
        }
    }
    t.goFirst();
}

QString optikAlanSiniri(int x1, int y1, int x2, int y2, double sol, double ust, const QSizeF& paper)
{
    const QString out = QStringLiteral("Alan form sınırları dışında");
    // The last column is x1 + x2 - 1, so x1 59 with x2 2 ends exactly on column 60 and passes. A
    // height below 1 is counted as 1.
    if (x1 < 1 || y1 < 1 || x2 < 1 || x1 + x2 - 1 > kOptikColumns || y1 + std::max(y2, 1) - 1 > kOptikRows) return out;
    if (y1 < 2) return out;  // the characters print one pitch above the first bubble row
    if (sol + (x1 + x2 - 1) * kOptikPitch > paper.width() || ust + (y1 + std::max(y2, 1) - 1) * kOptikPitch > paper.height())
        return out;
    return QString();
}

QMap<QString, QString> optikOrnekler()
{
    const QString digits = QStringLiteral("0123456789");
    return {{QStringLiteral("ADISOYADI"), QStringLiteral("ABCÇDEFGĞHIİJKLMNVYZOÖPRSŞTUÜVYZ")},
            {QStringLiteral("OGRAD"), QStringLiteral("ABCÇDEFGĞHIİJK")},
            {QStringLiteral("OGRSOY"), QStringLiteral("LMNOÖPRSŞTUÜVYZ")},
            {QStringLiteral("NO"), digits},
            {QStringLiteral("SINIF"), digits},
            {QStringLiteral("OKUL"), digits},
            {QStringLiteral("OGRTEL2"), QStringLiteral("01234567890")},
            {QStringLiteral("OGKIMNO"), QStringLiteral("01234567890")}};
}

void setOptikOrnekler(const QMap<QString, QString>& s) { samples() = s; }

bool optikYerlestir(Layout& layout, const ResultSet& table, double sol, double ust, OptikYerlesim* placed,
                    QString* error)
{
    (void)registered;
    const QString full = QStringLiteral("Optik form kapasitesi aşıldı");
    ResultSet& lt = layout.table();
    const int typeCol = lt.columnIndex(u"OBJTYPE");
    int bubbleRecords = 0;
    // Only boxes from index 84 on count as bubble places, because the 4 leading records and the 80
    // character records come before them.
    for (int r = 4 + kOptikCharRecords; r < lt.rowCount(); ++r)
        if (whole(lt, r, u"OBJTYPE") == int(ObjectType::Box)) ++bubbleRecords;
    if (typeCol < 0 || lt.rowCount() < 4 + kOptikCharRecords) {
        if (error) *error = full;
        return false;
    }
    const QList<OptikField> fields = optikFields(table);
    int chars = 0, bubbles = 0;
    for (const OptikField& f : fields) {
        if (!f.active) continue;
        // The alphabet length stands in for the height, since that many bubbles are placed in each
        // column. Every field is checked and counted before the first write, so a refusal leaves
        // the layout as it was.
        if (!optikAlanSiniri(f.x1, f.y1, f.x2, int(f.harf.size()), sol, ust, layout.paperSize()).isEmpty()) {
            if (error) *error = QStringLiteral("Alan form sınırları dışında");
            return false;
        }
        chars += f.x2;
        bubbles += f.x2 * int(f.harf.size());
    }
    if (chars > kOptikCharRecords || bubbles > bubbleRecords) {
        if (error) *error = full;
        return false;
    }
    const int vpos = lt.columnIndex(u"VPOS"), hpos = lt.columnIndex(u"HPOS"), expr = lt.columnIndex(u"EXPR"),
              when = lt.columnIndex(u"SUPEXPR");
    // Hiding everything first matters when a layout is filled again: places used by an earlier,
    // larger design would otherwise still print.
    for (int r = 0; r < lt.rowCount(); ++r) {
        const int type = whole(lt, r, u"OBJTYPE");
        if (type == int(ObjectType::Field) || type == int(ObjectType::Box)) lt.setValue(r, when, QStringLiteral("false"));
    }
    // Positions are kept to a thousandth of a unit, as the layout file holds them.
    auto at = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    int m = 0, n = 0;
    for (const OptikField& f : fields) {
        if (!f.active) continue;
        const QString name = quoted(f.alanadi);
        for (int x = f.x1, k = 1; x < f.x1 + f.x2; ++x, ++k) {
            ++m;
            // Places are handed out in field order. Character 1 takes index 4, which is record 5,
            // and character 80 takes index 83.
            const int rec = 4 + m - 1;
            // The character row lies one pitch above the first bubble row, hence y1 - 2 here
            // against y - 1 below. With y1 5 the character sits at ust + 5000 - 360 and the first
            // bubble at ust + 6666.667.
            lt.setValue(rec, vpos, at(ust + (f.y1 - 2) * kOptikPitch - 360));
            lt.setValue(rec, hpos, at(sol + (x - 1) * kOptikPitch - 170));
            lt.setValue(rec, expr, QStringLiteral("OPTIKHARF('%1', %2)").arg(name).arg(k));
            lt.setValue(rec, when, QStringLiteral("true"));
            for (int i = 0; i < f.harf.size(); ++i) {
                ++n;
                // Bubble n takes index 84 + n - 1 without looking at the object type, so the boxes
                // must follow each other from index 84 without gaps.
                const int brec = 84 + n - 1;
                const int y = f.y1 + i;
                lt.setValue(brec, vpos, at(ust + (y - 1) * kOptikPitch));
                lt.setValue(brec, hpos, at(sol + (x - 1) * kOptikPitch));
                lt.setValue(brec, when,
                            QStringLiteral("OPTIKDAIRE('%1', %2, %3)").arg(name).arg(k).arg(int(f.harf.at(i).unicode())));
            }
        }
    }
    if (placed) *placed = {m, n};
    return true;
}

}  // namespace sinav
