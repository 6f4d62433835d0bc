#pragma once
// A laid-out report: pages of drawing operations in layout units (1/10000 inch). The
// renderer makes it once; preview, printer and PDF file paint the same pages, so what is
// previewed is what is printed.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

struct FontSpec {
    QString family;     // a family that exists (DejaVu Sans when the layout's one does not)
    double size = 10;   // points
    int style = 0;      // FontStyle bits
    bool operator==(const FontSpec&) const = default;
};

// The report font: no ligatures or shaping, so that the PDF's text can be searched, and no
// hinting, so that measures do not depend on the device. `pointSize` overrides spec.size.
QFont reportFont(const FontSpec& spec, double pointSize = -1);
// The family to use for a layout's face: the face when it exists, DejaVu Sans otherwise.
QString fontFamilyFor(const QString& face);
// "rgb(r,g,b)", "#rrggbb", a colour name, or a number r + 256 g + 65536 b; invalid on others.
QColor parseColor(const QString& text, const QColor& fallback);

struct Op {
    enum Kind : std::uint8_t { Text, Line, Box, Image };
    Kind kind = Text;
    int font = 0;         // Text: index into Document::fonts()
    QPointF pos;          // Text: left end of the baseline; Line: start point
    QPointF end;          // Line: end point
    QRectF rect;          // Box, Image
    QColor color;         // Text colour; Line and Box pen (invalid = no pen)
    QColor fill;          // Box fill (invalid = none)
    double penWidth = 0;  // layout units
    int curvature = 0;    // Box: 0 square .. 99 ellipse
    bool keepAspect = false;
    QString text;
    QImage image;
};

class Document {
public:
    Document() = default;
    explicit Document(QSizeF paperSize) : paper_(paperSize) {}

    QSizeF paperSize() const { return paper_; }
    // Page size and orientation for a printer or a PDF writer, margins 0.
    QPageLayout pageLayout() const;

    int pageCount() const { return int(pages_.size()); }
    const std::vector<Op>& page(int index) const { return pages_[size_t(index)]; }
    const std::vector<FontSpec>& fonts() const { return fonts_; }

    // Building.
    void clear() { pages_.clear(); }
    int addPage() { pages_.emplace_back(); return int(pages_.size()) - 1; }
    void add(Op op) { pages_.back().push_back(std::move(op)); }
    std::vector<Op>& lastPage() { return pages_.back(); }
    std::vector<Op>& pageOps(int index) { return pages_[size_t(index)]; }
    int fontIndex(const FontSpec& spec);

    // Paints one page into `target` (device coordinates of the painter; the page is scaled
    // to the target's width).
    void paintPage(QPainter& painter, int page, const QRectF& target) const;
    // Paints every page on a paged device (a PDF writer or a printer whose painter origin is
    // the paper's corner), one device page each. `progress(done, total)` returning false
    // stops; the result is then false with "Rapor iptal edildi.".
    bool paintAll(QPagedPaintDevice& device, QString* error = nullptr,
                  const std::function<bool(int, int)>& progress = {}) const;
    // Writes a PDF file with the fonts embedded; written to the side and renamed, so a
    // failure or a cancel leaves no file (and an existing file as it was).
    bool writePdf(const QString& path, QString* error = nullptr, const QString& title = {},
                  const std::function<bool(int, int)>& progress = {}) const;

    // The texts of a page in drawing order, one line each (for checks and searches).
    QString pageText(int page) const;

private:
    QSizeF paper_;
    std::vector<std::vector<Op>> pages_;
    std::vector<FontSpec> fonts_;
};

}  // namespace platform::report
