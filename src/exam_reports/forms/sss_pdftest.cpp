/*
 * Resolves the name in havuz_ad to an address through PDFDOSYABAK() and shows the PDF found there,
 * from disk or downloaded over HTTP. Everything happens in the constructor, so the form appears
 * once loading has ended or failed. Input and result travel through globals: havuz_ad goes in, and
 * son_pdf, son_pdfyer and hata come out.
 */
#include "exam_reports/forms/sss_pdftest.h"

#include "core/globals.h"
#include "exam_reports/pdf_pool.h"
#include "platform/http/get.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_pdftest"), [](QWidget* parent) { return new Form_sss_pdftest(parent); });

}  // namespace

Form_sss_pdftest::Form_sss_pdftest(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_pdftest"));
    setWindowTitle(QStringLiteral("PDF Dosya Önizleme"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    source_ = platform::ui::displayField(this, QStringLiteral("kaynak"));
    source_->setText(g().havuz_ad.toString());
    form->addRow(QStringLiteral("PDF Dosya"), source_);
    top->addLayout(form);
    doc_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName(QStringLiteral("pdf"));
    view_->setDocument(doc_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    top->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = makeCloseButton();
    bottom->addWidget(close);
    top->addLayout(bottom);
    resize(800, 700);
    close->setFocus();

    // The three globals read below are valid only after this call. A hata other than "*" is
    // reported, but loading still goes on with whatever son_pdf holds; an address with no known
    // prefix leaves the view empty.
    PDFDOSYABAK();
    if (g().hata != u"*") platform::ui::notice(this, g().hata, 3);
    source_->setText(g().son_pdfyer.toString());
    const QString address = g().son_pdf.toString();
    if (address.startsWith(QStringLiteral("file://"))) {
        doc_->load(address.mid(7));
    } else if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
               address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        const auto r = platform::http::get(QUrl(address), kLinkTimeoutSeconds, kLinkMaxBytes);
        if (!r.ok()) {
            platform::ui::notice(this, address + QStringLiteral(" okunamadı: ") + r.error, 3);
        } else {
            // The data must be set before the buffer is opened, as QBuffer ignores setData while
            // open. The buffer is a member because the document goes on reading from it after
            // load() returns.
            bytes_.setData(r.body);
            bytes_.open(QIODevice::ReadOnly);
            doc_->load(&bytes_);
        }
    }
}

// bytes_ is destroyed before the child objects, which the QObject base deletes later. Closing here
// makes the document let go of the buffer while it still exists.
Form_sss_pdftest::~Form_sss_pdftest()
{
    doc_->close();
}

QString Form_sss_pdftest::source() const { return source_->text(); }
int Form_sss_pdftest::pageCount() const { return doc_->pageCount(); }

}  // namespace sinav::forms
