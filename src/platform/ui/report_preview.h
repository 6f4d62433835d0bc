#pragma once
// Report preview (pages, zoom, print on the printer of the run, save as PDF) and the two
// ways the forms print a layout:
//
//   report::Renderer r(*layout);
//   r.setDataSource("sill");
//   platform::ui::previewReport(this, r);   // or printReport(this, r)
//
// Both lay the report out under a progress window that can cancel it; a failure (a layout
// error, no printer) is shown in a message box and the call returns false. The pages are laid
// out to the report's spool (document.h), never all in memory: the preview reads and paints
// only the page it shows, and the printer gets the pages one by one once the layout has
// succeeded, so that a layout that fails half-way sends nothing to the printer.

#include "platform/report/document.h"
#include "platform/report/renderer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace platform::ui {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const report::Document& doc, QWidget* parent = nullptr, const QString& title = {});

    int page() const { return page_; }
    void setPage(int page);
    // Zoom as a factor of the paper's real size (1 = 100 %); 0 = fit the page width.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Size of the page picture shown.
    QSize pageImageSize() const;
    QString pageLabelText() const;

    // Prints every page on the printer of the run; false when it failed (message shown).
    bool print();
    bool saveAsPdf();
    // True once the pages were printed or saved from this preview.
    bool delivered() const { return delivered_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void render();
    double effectiveZoom() const;

    const report::Document& doc_;
    QString title_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
    bool delivered_ = false;
};

// Lays the report out under a progress window; false with a Turkish message on failure or
// cancel (nothing shown).
bool layOut(QWidget* parent, report::Renderer& renderer, QString* error = nullptr);
// Lays out and previews; false when the report failed (message shown). `delivered` tells
// whether the user printed or saved the pages before closing the preview.
bool previewReport(QWidget* parent, report::Renderer& renderer, const QString& title = {}, bool* delivered = nullptr);
// Lays out and prints on the printer of the run; false when it failed (message shown).
bool printReport(QWidget* parent, report::Renderer& renderer);

// Test hook: called with each preview just before it runs; when it returns false the preview
// is not run.
void setPreviewHook(std::function<bool(ReportPreview*)> hook);

}  // namespace platform::ui
