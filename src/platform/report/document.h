#pragma once
// A laid-out report: pages of drawing operations in layout units (1/10000 inch). The
// renderer lays the pages out once; preview, printer and PDF file paint the same pages, so
// what is previewed is what is printed.
//
// Pages are not kept in memory: a finished page goes either straight to its output (a PDF
// file or a paged device, PageWriter) or to the document's spool, a temporary file that the
// preview and the printer read one page at a time. So a report of 10,000 result cards takes
// no more memory than one of 1,000.

#include "platform/report/layout.h"

#include <QByteArray>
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
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QPdfWriter;

namespace platform {
class FileWriter;
}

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

// Fonts are measured on one device of this resolution, so that every output breaks lines
// and aligns texts alike.
inline constexpr double kMeasureDpi = 720.0;
QPaintDevice* measureDevice();

// Stands for the page count in a text laid out before the count is known (`_pagetotal`).
inline constexpr char16_t kPageTotalMark = 0xE000;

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
    // Text holding kPageTotalMark: the box it is aligned in once the count replaces the mark.
    bool pageTotal = false;
    Align align = Align::Left;
    double boxLeft = 0, boxWidth = 0;
    QString text;
    QImage image;
    QString imageKey;     // Image: the picture's file (the spool keeps each picture once)
    QByteArray imageData; // Image: the file's bytes, when read from a file
};

class Document {
public:
    Document();
    explicit Document(QSizeF paperSize);
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    QSizeF paperSize() const { return paper_; }
    // Page size and orientation for a printer or a PDF writer, margins 0.
    QPageLayout pageLayout() const;

    int pageCount() const;
    // The operations of a page, read back from the spool (the page total put in).
    std::vector<Op> page(int index) const;
    const std::vector<FontSpec>& fonts() const { return fonts_; }
    int fontIndex(const FontSpec& spec);

    // Building: appends a finished page to the spool; false with a Turkish message when the
    // spool cannot be written.
    bool appendPage(const std::vector<Op>& ops, QString* error = nullptr);
    // The number that replaces kPageTotalMark (the page count of the run).
    void setPageTotal(int total) { pageTotal_ = total; }
    int pageTotal() const { return pageTotal_; }
    // The text of an op as it is painted (the page total put in) and where it starts.
    QString opText(const Op& op, double* x = nullptr) const;

    // Paints one page into `target` (device coordinates of the painter; the page is scaled
    // to the target's width).
    void paintPage(QPainter& painter, int page, const QRectF& target) const;
    void paintOps(QPainter& painter, const std::vector<Op>& ops, const QRectF& target) const;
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
    struct Spool;
    bool loadPage(int index, std::vector<Op>* out, QString* error) const;
    QImage spooledImage(qint64 offset) const;
    QSizeF paper_;
    std::vector<FontSpec> fonts_;
    int pageTotal_ = 0;
    std::unique_ptr<Spool> spool_;
};

// Paints pages one after another on a paged device as they come: the first page opens the
// painter, every following one starts a new device page. The document gives the paper, the
// fonts and the page total; it must outlive the writer.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, const Document& doc);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    bool write(const std::vector<Op>& ops, QString* error = nullptr);
    // Ends the painting (a blank page when none was written).
    bool finish(QString* error = nullptr);
    int pages() const { return pages_; }

private:
    bool begin(QString* error);
    QPagedPaintDevice& device_;
    const Document& doc_;
    std::unique_ptr<QPainter> painter_;
    std::vector<QFont> fonts_;
    QRectF target_;
    int pages_ = 0;
    bool failed_ = false;
};

// A PDF file written page by page: opened at the first page, renamed into place by
// commit(); dropped (an existing file left as it was) when not committed.
class PdfOutput {
public:
    PdfOutput(const QString& path, const Document& doc, const QString& title = {});
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    bool write(const std::vector<Op>& ops, QString* error = nullptr);
    bool commit(QString* error = nullptr);

private:
    bool open(QString* error);
    bool fail(QString* error, const QString& why);
    QString path_;
    const Document& doc_;
    QString title_;
    std::unique_ptr<platform::FileWriter> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PageWriter> pages_;
};

}  // namespace platform::report
