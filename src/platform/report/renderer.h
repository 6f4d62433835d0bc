#pragma once
// The banded report writer: lays a layout out over the rows of a result set (its view: rows
// not removed, passing the filter, in the current order) into pages, and paints them onto a
// PDF file, a printer (src/platform/ui/printer_choice.h), a preview
// (src/platform/ui/report_preview.h) or any QPainter.
//
// A PDF file or a paged device gets each page as soon as it is laid out, so a run holds one
// page at a time. Only a layout that prints the page count (`_pagetotal`) is laid out to the
// document's spool first (a temporary file, document.h) and painted from there once the
// count is known; run() and the preview always go through the spool.
//
//   auto layout = Layout::open(workdir, "webyazici1\\sinifliste", &err);
//   Renderer r(*layout);
//   r.setDataSource("sill");                 // the named result set, or a ResultSet&
//   r.setVariable("kesinyer", title);
//   if (!r.renderToPdf(path, &err)) ...      // err is a Turkish message
//
// Band order on a page: title (first page), page header, group headers, detail rows, group
// footers, summary (last page), page footer at the foot of every page. A band that does not
// fit above the page footer goes to the next page. Headers are evaluated on the first row of
// their group, footers on the last; the page footer on the last row printed on the page.

#include "platform/report/document.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/table/resultset.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

// Where one object of the layout was painted, as the run placed it (layout units, page
// coordinates from the paper's corner). Layout checks read these instead of pixels.
struct Placement {
    int page = 0;            // from 0
    int band = -1;           // the band's place among the layout's bands, in record order
    BandKind bandKind = BandKind::Detail;
    int bandPrint = 0;       // counts the bands laid out in the run: one print of a band
    int object = -1;         // index into Layout::objects()
    ObjectType type = ObjectType::Label;
    QRectF frame;            // the object's frame where it stands (grown with its band or text)
    QRectF painted;          // text: the box of its painted lines; line, box, picture: as drawn
    QStringList lines;       // text: the lines painted, after wrapping
};

class Renderer {
public:
    explicit Renderer(Layout layout);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The rows to print; `name` lets expressions write `name.column` too. The result set must
    // outlive the run.
    void setDataSource(const ResultSet& rows, const QString& name = {});
    // A named result set (platform::cursor): its current row follows the printed row while
    // the report runs (functions that read the cursor see the row being printed) and is put
    // back afterwards.
    void setDataSource(const QString& cursorName);
    void setVariable(const QString& name, const QVariant& value);
    // A function for this run only; it hides a process-wide one of the same name.
    void registerFunction(const QString& name, Function fn);
    // Folder where relative picture names start (the working folder).
    void setBasePath(const QString& dir);
    // Title of the PDF file.
    void setTitle(const QString& title);
    // Called as rows are laid out and pages written; returning false cancels the run.
    using Progress = std::function<bool(int done, int total)>;
    void setProgress(Progress progress);
    // Longest one expression may run, in milliseconds (ExpressionEngine::kDefaultTimeLimitMs).
    void setTimeLimit(int ms);
    // Where each object lands is appended to `log` (cleared when a run starts) as pages are
    // laid out; nullptr stops it.
    void setPlacementLog(std::vector<Placement>* log) { placements_ = log; }

    // Lays the report out into document() (its spool). False with a Turkish message on an
    // expression error, a time-out or a cancel.
    bool run(QString* error = nullptr);
    bool hasRun() const { return ran_; }
    const Document& document() const { return doc_; }
    // Pages of the last run, also of one written straight to its output.
    int pageCount() const { return pageCount_; }

    // Writes the PDF (write-then-rename): from document() after run(), otherwise laid out
    // and written page by page. A failure or a cancel leaves no file.
    bool renderToPdf(const QString& path, QString* error = nullptr);
    // Runs when needed, then paints page `page` (from 0) into `pageRect` of the painter.
    bool render(QPainter& painter, int page, const QRectF& pageRect, QString* error = nullptr);
    // Paints every page on a paged device whose painter origin is the paper's corner (a
    // QPdfWriter without margins, a full-page QPrinter): from document() after run(),
    // otherwise page by page as they are laid out (a failure then leaves the pages painted
    // so far on the device).
    bool renderAll(QPagedPaintDevice& device, QString* error = nullptr);

    QString lastError() const { return error_; }

private:
    struct Run;
    using PageOutput = std::function<bool(const std::vector<Op>&, QString*)>;
    bool fail(QString* error, const QString& message);
    // Lays the report out; finished pages go to `output` when there is one and the layout
    // does not print the page count (`*streamed` then true), to the spool otherwise.
    bool produce(const PageOutput& output, bool* streamed, QString* error);

    Layout layout_;
    const ResultSet* source_ = nullptr;
    ResultSet* cursor_ = nullptr;
    QString sourceName_;
    std::vector<std::pair<QString, QVariant>> variables_;
    std::vector<std::pair<QString, Function>> functions_;
    QString basePath_;
    QString title_;
    Progress progress_;
    int timeLimit_ = -1;   // the engine's own limit
    std::vector<Placement>* placements_ = nullptr;
    Document doc_;
    int pageCount_ = 0;
    bool ran_ = false;
    QString error_;
};

}  // namespace platform::report
