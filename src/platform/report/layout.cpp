/*
 * Turns report layouts into table records and back. A Layout owns one table: the load path reads a
 * file, checks for OBJTYPE and takes the table over, object() and setObject() translate between a
 * row and an Object, and save() writes the table out. Nothing is cached beside the table, so paper
 * size, margins and detail columns are read from the first live layout record at each call, and a
 * change made through table() shows at once.
 */
#include "platform/report/layout.h"

#include "platform/table/table_file.h"

#include <QFileInfo>

namespace platform::report {

namespace {

// Whole numbers, enum codes and flags pass through here too, so setObject hands each numeric
// column a Decimal.
QVariant numberValue(double v) { return QVariant::fromValue(Decimal::fromDouble(v)); }

}  // namespace

Object Object::band(BandKind kind, double height, const QString& expr)
{
    Object o;
    o.type = ObjectType::Band;
    o.code = int(kind);
    o.height = height;
    o.expr = expr;
    return o;
}

Object Object::label(const QString& text, double hpos, double vpos, double width, double height)
{
    Object o;
    o.type = ObjectType::Label;
    o.expr = text;
    o.hpos = hpos;
    o.vpos = vpos;
    o.width = width;
    o.height = height;
    return o;
}

// A label's text and a field's expression share the EXPR member, so the label factory fills
// everything and only the type differs.
Object Object::field(const QString& expr, double hpos, double vpos, double width, double height)
{
    Object o = label(expr, hpos, vpos, width, height);
    o.type = ObjectType::Field;
    return o;
}

Object Object::line(double hpos, double vpos, double width, double height)
{
    Object o = label({}, hpos, vpos, width, height);
    o.type = ObjectType::Line;
    return o;
}

Object Object::box(double hpos, double vpos, double width, double height)
{
    Object o = label({}, hpos, vpos, width, height);
    o.type = ObjectType::Box;
    return o;
}

Object Object::image(const QString& expr, double hpos, double vpos, double width, double height)
{
    Object o = label(expr, hpos, vpos, width, height);
    o.type = ObjectType::Picture;
    return o;
}

// A variable is not printed itself, so its position and size stay 0.
Object Object::variable(const QString& name, const QString& expr, TotalType total, int reset)
{
    Object o;
    o.type = ObjectType::Variable;
    o.name = name;
    o.expr = expr;
    o.totalType = total;
    o.resetTotal = reset;
    return o;
}

QList<ColumnDef> Layout::tableColumns()
{
    return {
        ColumnDef::numeric(QStringLiteral("OBJTYPE"), 2),
        ColumnDef::numeric(QStringLiteral("OBJCODE"), 2),
        ColumnDef::text(QStringLiteral("NAME"), 40),
        ColumnDef::memo(QStringLiteral("EXPR")),
        ColumnDef::memo(QStringLiteral("SUPEXPR")),
        ColumnDef::numeric(QStringLiteral("VPOS"), 10, 3),
        ColumnDef::numeric(QStringLiteral("HPOS"), 10, 3),
        ColumnDef::numeric(QStringLiteral("HEIGHT"), 10, 3),
        ColumnDef::numeric(QStringLiteral("WIDTH"), 10, 3),
        ColumnDef::text(QStringLiteral("FONTFACE"), 40),
        ColumnDef::numeric(QStringLiteral("FONTSIZE"), 5, 1),
        ColumnDef::numeric(QStringLiteral("FONTSTYLE"), 3),
        ColumnDef::numeric(QStringLiteral("ALIGN"), 1),
        ColumnDef::numeric(QStringLiteral("STRETCH"), 1),
        ColumnDef::numeric(QStringLiteral("FLOAT"), 1),
        ColumnDef::text(QStringLiteral("PICTURE"), 60),
        ColumnDef::numeric(QStringLiteral("TOTALTYPE"), 1),
        ColumnDef::numeric(QStringLiteral("RESETTOTAL"), 3),
        ColumnDef::numeric(QStringLiteral("PENSIZE"), 5, 2),
        ColumnDef::text(QStringLiteral("PENCOLOR"), 24),
        ColumnDef::text(QStringLiteral("FILLCOLOR"), 24),
        ColumnDef::numeric(QStringLiteral("FILLPAT"), 1),
        ColumnDef::numeric(QStringLiteral("CURVATURE"), 2),
        ColumnDef::numeric(QStringLiteral("NEWPAGE"), 1),
        ColumnDef::memo(QStringLiteral("COMMENT")),
        ColumnDef::numeric(QStringLiteral("COLUMNS"), 2),
        ColumnDef::numeric(QStringLiteral("COLWIDTH"), 10, 3),
    };
}

// The record's width and height are left at 0, which paperSize() reads as A4, so a new layout has
// a usable page before setPaper is called.
Layout::Layout() : table_(tableColumns())
{
    Object rec;
    rec.type = ObjectType::Layout;
    append(rec);
}

std::optional<Layout> Layout::fromTable(ResultSet table, QString* error)
{
    // OBJTYPE is the one column that cannot be missing: without it no record could be told from
    // another, while number() and object() give defaults for the rest.
    if (!table.hasColumn(u"OBJTYPE")) {
        if (error) *error = QStringLiteral("rapor dosyasında OBJTYPE sütunu yok");
        return std::nullopt;
    }
    Layout l;
    l.table_ = std::move(table);
    // Bands stack in record order and rows are reached by index, so a filter or sort order that
    // came with the table must not decide what the layout holds.
    l.table_.clearFilter();
    l.table_.setOrder({});
    return l;
}

std::optional<Layout> Layout::load(const QString& path, QString* error)
{
    // A directory also ends here, with the not-found message rather than the unreadable one.
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("Rapor dosyası bulunamadı: %1").arg(path);
        return std::nullopt;
    }
    // The inner reason is collected apart from the caller's pointer, which may be null, and is
    // then wrapped in a message that names the path.
    QString why;
    auto t = loadTableFile(path, &why);
    if (!t) {
        if (error) *error = QStringLiteral("Rapor dosyası okunamadı: %1 (%2)").arg(path, why);
        return std::nullopt;
    }
    auto l = fromTable(std::move(*t), &why);
    if (!l) {
        if (error) *error = QStringLiteral("Rapor dosyası okunamadı: %1 (%2)").arg(path, why);
        return std::nullopt;
    }
    // Set only after a successful load; a layout built in code or by fromTable has an empty path,
    // and save() does not change it.
    l->path_ = path;
    return l;
}

std::optional<Layout> Layout::open(const QString& base, const QString& name, QString* error)
{
    return load(resolveTablePath(base, name), error);
}

bool Layout::save(const QString& path, QString* error) const
{
    QString why;
    if (!saveTableFile(table_, path, &why)) {
        if (error) *error = QStringLiteral("Rapor dosyası yazılamadı: %1 (%2)").arg(path, why);
        return false;
    }
    return true;
}

// Reads a cell as a number whatever the column's type, because a layout table may come with other
// column types than tableColumns() gives. A missing column or a null cell is 0, a logical true is
// 1, and a text " 2.5 " is trimmed and gives 2.5; text that is no number gives 0.
double Layout::number(int row, const char* column) const
{
    const int c = table_.columnIndex(QString::fromLatin1(column));
    if (c < 0 || table_.isNull(row, c)) return 0;
    const ColumnDef& d = table_.column(c);
    if (d.isNumeric()) return table_.number(row, c).toDouble();
    if (d.type == ColumnType::Logical) return table_.logical(row, c) ? 1 : 0;
    return table_.text(row, c).trimmed().toDouble();
}

Object Layout::object(int row) const
{
    auto text = [&](const char* column) -> QString {
        const int c = table_.columnIndex(QString::fromLatin1(column));
        if (c < 0 || table_.isNull(row, c)) return {};
        return table_.text(row, c);
    };
    // Names, colours and formats lose their padding, but EXPR and COMMENT are read untrimmed,
    // since a label prints its text as written.
    auto trimmed = [&](const char* column) { return text(column).trimmed(); };
    auto num = [&](const char* column) { return number(row, column); };
    // The fraction is cut off, not rounded: 2.9 gives 2.
    auto whole = [&](const char* column) { return int(num(column)); };

    Object o;
    // The number is cast without a range check, so a record with an unknown OBJTYPE keeps that
    // value, and code that chooses by type must allow for it.
    o.type = ObjectType(whole("OBJTYPE"));
    o.code = whole("OBJCODE");
    o.name = trimmed("NAME");
    o.expr = text("EXPR");
    o.printWhen = trimmed("SUPEXPR");
    o.vpos = num("VPOS");
    o.hpos = num("HPOS");
    o.height = num("HEIGHT");
    o.width = num("WIDTH");
    o.fontFace = trimmed("FONTFACE");
    o.fontSize = num("FONTSIZE");
    o.fontStyle = whole("FONTSTYLE");
    const int a = whole("ALIGN");
    // Any code other than 1 or 2 falls back to left.
    o.align = a == 1 ? Align::Right : a == 2 ? Align::Center : Align::Left;
    o.stretch = whole("STRETCH") != 0;
    o.floating = whole("FLOAT") != 0;
    o.picture = trimmed("PICTURE");
    const int t = whole("TOTALTYPE");
    // Codes outside 1 to 5 mean no total: 3 gives Average, 7 gives None.
    o.totalType = t >= 1 && t <= 5 ? TotalType(t) : TotalType::None;
    o.resetTotal = whole("RESETTOTAL");
    o.penSize = num("PENSIZE");
    o.penColor = trimmed("PENCOLOR");
    o.fillColor = trimmed("FILLCOLOR");
    o.fillPattern = whole("FILLPAT");
    o.curvature = whole("CURVATURE");
    o.newPage = whole("NEWPAGE") != 0;
    o.comment = text("COMMENT");
    return o;
}

// Writes every member of the Object, so a caller changing one value should start from object(row)
// or the others are overwritten with defaults. COLUMNS and COLWIDTH have no member in Object and
// are therefore left as they are in the row.
void Layout::setObject(int row, const Object& o)
{
    auto set = [&](const char* column, const QVariant& v) {
        const int c = table_.columnIndex(QString::fromLatin1(column));
        // A table taken from elsewhere may lack some columns; their values are dropped without a
        // message.
        if (c >= 0) table_.setValue(row, c, v);
    };
    set("OBJTYPE", numberValue(int(o.type)));
    set("OBJCODE", numberValue(o.code));
    set("NAME", o.name);
    set("EXPR", o.expr);
    set("SUPEXPR", o.printWhen);
    set("VPOS", numberValue(o.vpos));
    set("HPOS", numberValue(o.hpos));
    set("HEIGHT", numberValue(o.height));
    set("WIDTH", numberValue(o.width));
    set("FONTFACE", o.fontFace);
    set("FONTSIZE", numberValue(o.fontSize));
    set("FONTSTYLE", numberValue(o.fontStyle));
    set("ALIGN", numberValue(int(o.align)));
    set("STRETCH", numberValue(o.stretch ? 1 : 0));
    set("FLOAT", numberValue(o.floating ? 1 : 0));
    set("PICTURE", o.picture);
    set("TOTALTYPE", numberValue(int(o.totalType)));
    set("RESETTOTAL", numberValue(o.resetTotal));
    set("PENSIZE", numberValue(o.penSize));
    set("PENCOLOR", o.penColor);
    set("FILLCOLOR", o.fillColor);
    set("FILLPAT", numberValue(o.fillPattern));
    set("CURVATURE", numberValue(o.curvature));
    set("NEWPAGE", numberValue(o.newPage ? 1 : 0));
    set("COMMENT", o.comment);
}

// Returns the table row, which is the number object() and setObject() expect.
int Layout::append(const Object& o)
{
    const int row = table_.appendRow();
    setObject(row, o);
    return row;
}

// Positions in the list are not row numbers once a record has been removed: with row 1 of 0, 1, 2
// removed, the list's second object is row 2.
QList<Object> Layout::objects() const
{
    QList<Object> out;
    for (int r = 0; r < table_.rowCount(); ++r)
        if (!table_.isRemoved(r)) out << object(r);
    return out;
}

// The first live layout record wins and later ones are ignored; -1 when there is none, which the
// readers below turn into their defaults.
int Layout::layoutRecord() const
{
    for (int r = 0; r < table_.rowCount(); ++r)
        if (!table_.isRemoved(r) && int(number(r, "OBJTYPE")) == int(ObjectType::Layout)) return r;
    return -1;
}

QSizeF Layout::paperSize() const
{
    const int r = layoutRecord();
    double w = r >= 0 ? number(r, "WIDTH") : 0;
    double h = r >= 0 ? number(r, "HEIGHT") : 0;
    // Both sides are replaced together: a WIDTH of 50000 with a HEIGHT of 0 gives full A4, not a
    // page 50000 wide.
    if (w <= 0 || h <= 0) { w = kA4Width; h = kA4Height; }
    return {w, h};
}

double Layout::leftMargin() const
{
    const int r = layoutRecord();
    // A negative margin counts as 0.
    return r >= 0 ? qMax(0.0, number(r, "HPOS")) : 0;
}

double Layout::topMargin() const
{
    const int r = layoutRecord();
    return r >= 0 ? qMax(0.0, number(r, "VPOS")) : 0;
}

int Layout::detailColumns() const
{
    const int r = layoutRecord();
    const int n = r >= 0 ? int(number(r, "COLUMNS")) : 0;
    // Several columns need a usable width as well as a count: COLUMNS 3 with COLWIDTH 0 gives 1,
    // and with a positive width gives 3. A count above 99 is held at 99, and the result is never
    // below 1.
    return n > 1 && detailColumnWidth() > 0 ? qMin(n, 99) : 1;
}

double Layout::detailColumnWidth() const
{
    const int r = layoutRecord();
    return r >= 0 ? qMax(0.0, number(r, "COLWIDTH")) : 0;
}

void Layout::setPaper(double width, double height, double left, double top)
{
    int r = layoutRecord();
    // A table without a layout record gets one at its end; its place does not matter, because it
    // is found by type.
    if (r < 0) {
        Object rec;
        rec.type = ObjectType::Layout;
        r = append(rec);
    }
    // The record is read back first, so that its title, comment and other values survive the full
    // rewrite by setObject.
    Object rec = object(r);
    rec.width = width;
    rec.height = height;
    rec.hpos = left;
    rec.vpos = top;
    setObject(r, rec);
}

}  // namespace platform::report
