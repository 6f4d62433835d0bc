#pragma once
// Report layouts. A layout file is a local table file (platform/table/table_file.h) whose
// records are the layout's objects, so a layout can be opened and changed as a table.
//
// Units: every position and size is in 1/10000 inch (VPOS, HPOS, HEIGHT, WIDTH and the
// paper on the layout record); font sizes are in points, pen widths in points.
//
// Records (column OBJTYPE):
//   1  layout record (the first one counts): WIDTH x HEIGHT paper (0 = A4 portrait),
//      HPOS left and right margin, VPOS top and bottom margin, NAME the title; optional
//      COLUMNS and COLWIDTH: detail rows laid across the page in that many columns of that
//      width (labels), left to right, then the next line of columns.
//   9  band: OBJCODE the band kind (BandKind), HEIGHT its height, EXPR the grouping
//      expression of a group header, SUPEXPR print-when, NEWPAGE 1 = starts on a fresh page
//      (title: the title has a page of its own).
//   5  label: EXPR is the text itself, printed as written.
//   8  field: EXPR an expression whose value is printed; PICTURE the format; STRETCH 1 =
//      the text wraps and the band grows with it; TOTALTYPE/RESETTOTAL make it a total.
//   6  line: horizontal when WIDTH >= HEIGHT, vertical otherwise; PENSIZE, PENCOLOR.
//   7  box: PENSIZE, PENCOLOR ("none" = no border), FILLPAT 1 = filled with FILLCOLOR
//      (black when empty), CURVATURE 0 = square corners .. 99 = ellipse.
//   17 picture: EXPR an expression giving the picture file (relative names start at the
//      renderer's base folder), or PICTURE a fixed file name; STRETCH 1 fills the frame,
//      0 keeps the picture's proportions.
//   18 variable: NAME, EXPR, TOTALTYPE, RESETTOTAL: a value updated on every detail row and
//      visible to every expression by its name.
//
// Objects belong to bands by position: bands are stacked in record order from 0 down, and an
// object lies in the band whose extent holds its VPOS. STRETCH on a line or box makes it grow
// with its band; FLOAT 1 moves an object down by the growth of the stretched fields above it.
// SUPEXPR (print-when) on any object: empty = always printed.
//
// Totals (TOTALTYPE): 0 none, 1 count, 2 sum, 3 average, 4 lowest, 5 highest. RESETTOTAL:
// 0 or 1 end of report, 2 end of page, 3 + k end of group k (k = 0 the outermost group).
// Group headers are the group levels in record order (outermost first); group footers pair
// with them from the innermost out (GH1 GH2 detail GF2 GF1). A group with a footer only
// needs a header band of height 0.
//
// PICTURE of a field: "@Z" blank when zero, "@!" upper case (Turkish rules); a number
// template after them ("999,999.99") gives the decimals after "." and "," groups thousands.
// Expressions see `_pageno` and `_pagetotal` (the latter for display only).

#include "platform/table/resultset.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

namespace platform::report {

inline constexpr double kUnitsPerInch = 10000.0;
inline constexpr double kUnitsPerPoint = 10000.0 / 72.0;
inline constexpr double kUnitsPerMm = 10000.0 / 25.4;
inline constexpr double kA4Width = 210.0 * kUnitsPerMm;
inline constexpr double kA4Height = 297.0 * kUnitsPerMm;

enum class ObjectType { Layout = 1, Label = 5, Line = 6, Box = 7, Field = 8, Band = 9, Picture = 17, Variable = 18 };
enum class BandKind { Title = 0, PageHeader = 1, GroupHeader = 3, Detail = 4, GroupFooter = 5, PageFooter = 7, Summary = 8 };
enum class TotalType { None = 0, Count = 1, Sum = 2, Average = 3, Lowest = 4, Highest = 5 };
enum class Align { Left = 0, Right = 1, Center = 2 };

namespace FontStyle {
inline constexpr int Bold = 1;
inline constexpr int Italic = 2;
inline constexpr int Underline = 4;
inline constexpr int StrikeOut = 8;
}  // namespace FontStyle

inline constexpr int kResetReport = 1;
inline constexpr int kResetPage = 2;
inline constexpr int resetGroup(int level) { return 3 + level; }

// One record of a layout, as values.
struct Object {
    ObjectType type = ObjectType::Field;
    int code = 0;               // band kind (OBJCODE) of a band
    QString name;
    QString expr;               // EXPR
    QString printWhen;          // SUPEXPR
    double vpos = 0, hpos = 0, height = 0, width = 0;
    QString fontFace;           // empty = DejaVu Sans
    double fontSize = 0;        // 0 = 10 points
    int fontStyle = 0;
    Align align = Align::Left;
    bool stretch = false;
    bool floating = false;      // FLOAT
    QString picture;
    TotalType totalType = TotalType::None;
    int resetTotal = 0;
    double penSize = 0;         // points; 0 = 0.5 point
    QString penColor;           // "rgb(r,g,b)", "#rrggbb" or a colour name; "none"
    QString fillColor;
    int fillPattern = 0;
    int curvature = 0;
    bool newPage = false;
    QString comment;

    static Object band(BandKind kind, double height, const QString& expr = {});
    static Object label(const QString& text, double hpos, double vpos, double width, double height);
    static Object field(const QString& expr, double hpos, double vpos, double width, double height);
    static Object line(double hpos, double vpos, double width, double height);
    static Object box(double hpos, double vpos, double width, double height);
    static Object image(const QString& expr, double hpos, double vpos, double width, double height);
    static Object variable(const QString& name, const QString& expr, TotalType total, int reset);
};

class Layout {
public:
    // An empty layout: the layout record alone, A4 portrait, no margins.
    Layout();

    // The columns of a layout table.
    static QList<ColumnDef> tableColumns();

    static std::optional<Layout> load(const QString& path, QString* error = nullptr);
    // A layout by the name the forms give it ("webyazici1\sinifliste") under `base`.
    static std::optional<Layout> open(const QString& base, const QString& name, QString* error = nullptr);
    // Takes a table as a layout; it needs an OBJTYPE column, other columns may be missing.
    static std::optional<Layout> fromTable(ResultSet table, QString* error = nullptr);

    bool save(const QString& path, QString* error = nullptr) const;
    QString path() const { return path_; }

    const ResultSet& table() const { return table_; }
    ResultSet& table() { return table_; }

    // Objects in record order; removed records are left out.
    QList<Object> objects() const;
    Object object(int row) const;
    void setObject(int row, const Object& o);
    int append(const Object& o);

    // Paper and margins of the layout record, in layout units.
    QSizeF paperSize() const;
    double leftMargin() const;
    double topMargin() const;
    // Detail rows across the page: the number of columns (1 = one row a line) and the width
    // of a column, from the layout record.
    int detailColumns() const;
    double detailColumnWidth() const;
    void setPaper(double width, double height, double leftMargin = 0, double topMargin = 0);

private:
    int layoutRecord() const;
    double number(int row, const char* column) const;

    ResultSet table_;
    QString path_;
};

}  // namespace platform::report
