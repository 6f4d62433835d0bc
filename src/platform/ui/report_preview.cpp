/*
 * Lays out reports under a progress window, shows them page by page in a dialog, and prints them
 * or saves them as PDF. previewReport and printReport both start with layOut, which must succeed
 * before the renderer's document is used; the first then opens a ReportPreview, the second prints
 * at once. Inside the dialog, page_ and zoom_ hold the view: buttons, keys and boxes lead to
 * setPage or setZoom, and these call render to redraw the page and bring the controls into line. A
 * cancelled run returns false without a message.
 */
#include "platform/ui/report_preview.h"

#include "platform/report/layout.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/save_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// Marks a cancel among the error texts. It must stay equal, letter for letter, to the text
// printDocument lets through, or a cancelled print would show a warning.
const QString kCancelled = QStringLiteral("Rapor iptal edildi.");
// Logical pixels per inch of paper at zoom 1.0.
constexpr double kScreenDpi = 96.0;

std::function<bool(ReportPreview*)>& previewHook()
{
    static std::function<bool(ReportPreview*)> h;
    return h;
}

// A progress window for a long run; shown only when the run lasts.
class Progress {
public:
    Progress(QWidget* parent, const QString& text) : dialog_(text, QStringLiteral("Vazgeç"), 0, 100, parent)
    {
        dialog_.setWindowTitle(QStringLiteral("Rapor"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(700);
        // With auto-close and auto-reset on, the dialog would reset and hide itself as soon as the
        // value reached the maximum, even if the run went on reporting.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
        clock_.start();
    }
    bool step(int done, int total)
    {
        // Limits redraws to one per 50 ms: after an update at 200 ms, a step at 230 ms only reads
        // the cancel flag, and one at 250 ms updates again. The final step always gets through.
        // Updating also matters for cancelling, since setValue on a modal dialog processes events
        // and so lets the click on the button arrive.
        if (clock_.elapsed() < last_ + 50 && done < total) return !dialog_.wasCanceled();
        last_ = clock_.elapsed();
        // A maximum of 0 would turn the bar into a busy indicator, so an empty run counts as 1.
        dialog_.setMaximum(qMax(total, 1));
        dialog_.setValue(qMin(done, qMax(total, 1)));
        return !dialog_.wasCanceled();
    }
    void setText(const QString& t) { dialog_.setLabelText(t); }

private:
    QProgressDialog dialog_;
    QElapsedTimer clock_;
    // Far enough below zero that the first step is never held back by the 50 ms limit.
    qint64 last_ = -1000;
};

// Prints under a progress window; a failure is shown once that window is gone, so that the
// message is never hidden behind it.
bool printUnderProgress(QWidget* parent, const report::Document& doc)
{
    QString error;
    bool ok = false;
    {
        Progress progress(parent, QStringLiteral("Yazdırılıyor..."));
        ok = printOnChosenPrinter(doc, &error, [&](int d, int t) { return progress.step(d, t); });
    }
    if (!ok && error != kCancelled) warn(parent, QStringLiteral("Yazdırma"), error);
    return ok;
}

}  // namespace

void setPreviewHook(std::function<bool(ReportPreview*)> hook) { previewHook() = std::move(hook); }

ReportPreview::ReportPreview(const report::Document& doc, QWidget* parent, const QString& title)
    : QDialog(parent), doc_(doc), title_(title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Rapor Önizleme") : title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    first_ = new QPushButton(QStringLiteral("|<"), this);
    prev_ = new QPushButton(QStringLiteral("<"), this);
    next_ = new QPushButton(QStringLiteral(">"), this);
    last_ = new QPushButton(QStringLiteral(">|"), this);
    first_->setToolTip(QStringLiteral("İlk sayfa"));
    prev_->setToolTip(QStringLiteral("Önceki sayfa"));
    next_->setToolTip(QStringLiteral("Sonraki sayfa"));
    last_->setToolTip(QStringLiteral("Son sayfa"));
    pageBox_ = new QSpinBox(this);
    // A document without pages still gets the valid range 1 to 1.
    pageBox_->setRange(1, qMax(1, doc_.pageCount()));
    pageLabel_ = new QLabel(this);
    zoomBox_ = new QComboBox(this);
    // Each entry carries its factor as data: 125 shows as "%125" and holds 1.25. The factor 0.0 of
    // the last entry stands for fitting the page's width.
    for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    zoomBox_->addItem(QStringLiteral("Sayfa genişliği"), 0.0);
    zoomBox_->setCurrentIndex(2);
    auto* printButton = new QPushButton(QStringLiteral("Yazdır"), this);
    auto* pdfButton = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{first_, prev_, pageBox_, pageLabel_, next_, last_})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(zoomBox_);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    pageView_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(pageView_);
    layout->addWidget(scroll_, 1);

    // Connected only after the boxes are filled, so that setting their first values does not start
    // a redraw. The spin box counts from 1, page_ from 0.
    connect(first_, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(prev_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { setPage(doc_.pageCount() - 1); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1280, 900);
    resize(qMin(screen.width() * 9 / 10, 1100), screen.height() * 9 / 10);
    render();
}

void ReportPreview::setPage(int page)
{
    // Callers may pass a page outside the document, such as page_ - 1 on the first one; it is
    // clamped, and to 0 when there are no pages.
    const int p = qBound(0, page, qMax(0, doc_.pageCount() - 1));
    // The same page is not drawn again unless nothing has been drawn yet.
    if (p == page_ && !pageView_->pixmap().isNull()) return;
    page_ = p;
    render();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = qMax(0.0, zoom);
    const int i = zoomBox_->findData(zoom_);
    if (i >= 0 && i != zoomBox_->currentIndex()) {
        // Without the block, the index change would call setZoom again from within itself. A zoom
        // that is not in the list leaves the box as it stands.
        const QSignalBlocker block(zoomBox_);
        zoomBox_->setCurrentIndex(i);
    }
    render();
}

// Turns zoom_ into a real factor. With 0 the paper's width is fitted to the view less 8 pixels:
// paper 8.5 inches wide needs 816 pixels, so a view of 620 gives 612 / 816 = 0.75. The result
// never falls below 0.1, and paper without a width gives 1.0.
double ReportPreview::effectiveZoom() const
{
    if (zoom_ > 0) return zoom_;
    const double paperPx = doc_.paperSize().width() / report::kUnitsPerInch * kScreenDpi;
    const int avail = scroll_->viewport()->width() - 8;
    return paperPx > 0 ? qMax(0.1, avail / paperPx) : 1.0;
}

QSize ReportPreview::pageImageSize() const { return pageView_->pixmap().deviceIndependentSize().toSize(); }

QString ReportPreview::pageLabelText() const { return pageLabel_->text(); }

void ReportPreview::render()
{
    const int pages = doc_.pageCount();
    pageLabel_->setText(QStringLiteral("Sayfa %1 / %2").arg(pages ? page_ + 1 : 0).arg(pages));
    {
        // Keeps the spin box from calling setPage while the page is being drawn.
        const QSignalBlocker block(pageBox_);
        pageBox_->setValue(page_ + 1);
    }
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pages);
    last_->setEnabled(page_ + 1 < pages);

    const double z = effectiveZoom();
    const double ratio = devicePixelRatioF();
    const QSizeF paper = doc_.paperSize() / report::kUnitsPerInch * kScreenDpi * z;
    // The image is made in device pixels to stay sharp on scaled screens. Paper 8 inches wide at
    // zoom 1.25 and ratio 2 takes 8 * 96 * 1.25 * 2 = 1920 pixels at 240 dpi. At least one pixel
    // each way is kept, as QPainter cannot paint on an empty image.
    const QSize px(qMax(1, qRound(paper.width() * ratio)), qMax(1, qRound(paper.height() * ratio)));
    QImage img(px, QImage::Format_RGB32);
    const double dpi = kScreenDpi * z * ratio;
    // Qt stores the resolution in dots per metre; point-sized fonts are measured by it, so it has
    // to match the page's scale.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    {
        // The painter's own scope ends the painting before the image is converted.
        QPainter p(&img);
        doc_.paintPage(p, page_, QRectF(0, 0, px.width(), px.height()));
    }
    QPixmap pm = QPixmap::fromImage(img);
    // Makes the 1920 device pixels of the example take up 960 logical ones.
    pm.setDevicePixelRatio(ratio);
    pageView_->setPixmap(pm);
    // The scroll area does not resize its widget by default, so the label has to be given the
    // page's size here.
    pageView_->resize(pm.deviceIndependentSize().toSize());
}

bool ReportPreview::print()
{
    const bool ok = printUnderProgress(this, doc_);
    // Once a print or PDF has succeeded this stays true, whatever later attempts bring.
    delivered_ = delivered_ || ok;
    return ok;
}

bool ReportPreview::saveAsPdf()
{
    const QString path = askSaveFileName(this, QStringLiteral("PDF Dosya Adı"), QStringLiteral("pdf"));
    if (path.isEmpty()) return false;
    QString error;
    if (!doc_.writePdf(path, &error, title_)) {
        warn(this, QStringLiteral("Kaydetme hatası"), error);
        return false;
    }
    delivered_ = true;
    return true;
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: setPage(page_ + 1); return;
    case Qt::Key_PageUp: setPage(page_ - 1); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) { setPage(0); return; }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { setPage(doc_.pageCount() - 1); return; }
        break;
    // Changing the index reaches setZoom through the box's signal. The limit count() - 2 stops at
    // %200, so the plus key never lands on the page-width entry behind it.
    case Qt::Key_Plus: zoomBox_->setCurrentIndex(qMin(zoomBox_->currentIndex() + 1, zoomBox_->count() - 2)); return;
    case Qt::Key_Minus: zoomBox_->setCurrentIndex(qMax(zoomBox_->currentIndex() - 1, 0)); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void ReportPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Only the page-width zoom depends on the window's size; a fixed zoom keeps its image.
    if (zoom_ <= 0) render();
}

bool layOut(QWidget* parent, report::Renderer& renderer, QString* error)
{
    Progress progress(parent, QStringLiteral("Rapor hazırlanıyor..."));
    renderer.setProgress([&](int d, int t) { return progress.step(d, t); });
    const bool ok = renderer.run(error);
    // The callback refers to the local progress window, while the renderer lives on in the caller;
    // it must be removed before this function returns.
    renderer.setProgress({});
    return ok;
}

// Returns true once the report was laid out and offered, even if the user only closed the preview.
// Whether it was printed or saved is told by `delivered`, which is cleared first so that a failed
// layout leaves it false.
bool previewReport(QWidget* parent, report::Renderer& renderer, const QString& title, bool* delivered)
{
    if (delivered) *delivered = false;
    QString error;
    if (!layOut(parent, renderer, &error)) {
        if (error != kCancelled) warn(parent, QStringLiteral("Rapor"), error);
        return false;
    }
    ReportPreview preview(renderer.document(), parent, title);
    // A hook gets the finished dialog before it is shown and can work it directly; returning false
    // skips showing it. The pointer is good only during the hook's call, as the dialog is local to
    // this function.
    if (!previewHook() || previewHook()(&preview)) preview.exec();
    if (delivered) *delivered = preview.delivered();
    return true;
}

bool printReport(QWidget* parent, report::Renderer& renderer)
{
    QString error;
    if (!layOut(parent, renderer, &error)) {
        if (error != kCancelled) warn(parent, QStringLiteral("Rapor"), error);
        return false;
    }
    // Reached only after a complete layout, so a cancelled or failed run prints nothing.
    return printUnderProgress(parent, renderer.document());
}

}  // namespace platform::ui
