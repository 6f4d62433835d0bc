/*
 * Lists the files of the exam PDF pool and lets the user add, replace, preview or choose one. The
 * rows live in the cursor "cur_pdf", which pdfList() must prepare before the grid is bound to it.
 * Upload and replace obtain a path through choosePdf(), leave the work to the pool functions and
 * then refresh the grid. Choosing and previewing both hand over the file name in the global
 * havuz_ad, so the later of the two decides what it holds.
 */
#include "exam_reports/forms/sss_pdf.h"

#include "core/globals.h"
#include "exam_reports/pdf_pool.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

const QString kList = QStringLiteral("cur_pdf");

// A function-local static is created on first use, so the order in which source files are
// initialised does not matter. The reference lets setPdfChooser() replace the stored function.
PdfChooser& chooser()
{
    static PdfChooser c;
    return c;
}

// An installed chooser replaces the dialog entirely, including the folder memory below. Either way
// an empty result means that no file was chosen, and callers stop on it.
QString choosePdf(QWidget* parent, const QString& prompt)
{
    if (chooser()) return chooser()(parent, prompt);
    QFileDialog d(parent, QStringLiteral("Dosya Adı Maksimum 50 karakter olmalıdır."), platform::ui::fileDialogFolder(),
                  prompt + QStringLiteral(" (*.pdf *.PDF)"));
    // The labels set below are sure to appear in Qt's own dialog, while a native one may ignore
    // them.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Dosya Seç"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Vazgeç"));
    d.setLabelText(QFileDialog::FileType, prompt);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    // Remembered after acceptance only, so a cancelled dialog leaves the starting folder as it
    // was.
    platform::ui::rememberFileFolder(d.selectedFiles().first());
    return d.selectedFiles().first();
}

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sss_pdf"), [](QWidget* parent) { return new Form_sss_pdf(parent); });

}  // namespace

void setPdfChooser(PdfChooser c) { chooser() = std::move(c); }

Form_sss_pdf::Form_sss_pdf(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_pdf"));
    setWindowTitle(QStringLiteral("Sınav PDF Havuzu"));
    // Must precede setResultSet below, which binds the cursor this call reads the pool into. On
    // false the form still opens, but with upload disabled and the error text shown at the end.
    const bool listed = pdfList();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Sınav PDF Havuzu"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);

    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kList), {{QStringLiteral("rec_no"), QStringLiteral("No"), 60},
                                                    {QStringLiteral("pdf_dosya"), QStringLiteral("PDF Dosya Adı"), 380}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("havuz"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* rowButtons = new QHBoxLayout;
    // Captures by reference, which holds because it is used inside the constructor alone. The slot
    // is passed by value into the connection, and the form as context object ends the connection
    // when it is destroyed.
    auto add = [&](const QString& text, const QString& name, auto slot) {
        QPushButton* b = platform::ui::plainButton(this, text, name);
        connect(b, &QPushButton::clicked, this, slot);
        rowButtons->addWidget(b);
        return b;
    };
    add(QStringLiteral("Seç"), QStringLiteral("sec"), [this] { pick(); });
    add(QStringLiteral("PDF Önizleme"), QStringLiteral("onizleme"), [this] { preview(); });
    add(QStringLiteral("Sil"), QStringLiteral("sil"), [] {});  // the program deletes no pool file
    add(QStringLiteral("PDF değiştir"), QStringLiteral("degistir"), [this] { replace(); });
    rowButtons->addStretch(1);
    top->addLayout(rowButtons);

    auto* bottom = new QHBoxLayout;
    upload_ = platform::ui::plainButton(this, QStringLiteral("Yeni PDF Dosya Yükle"), QStringLiteral("yukle"));
    connect(upload_, &QPushButton::clicked, this, [this] { upload(); });
    upload_->setEnabled(listed);
    bottom->addWidget(upload_);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);

    platform::ui::syncCurrent(grid_, model_);
    resize(600, 420);
    grid_->setFocus();
    if (!listed) platform::ui::notice(this, g().hata, 3);
}

bool Form_sss_pdf::uploadEnabled() const { return upload_->isEnabled(); }

// Checks the button state itself, because the method is public and can be called without a click.
// A full pool is refused before the file dialog opens: with kPoolMaxFiles files present, count()
// >= kPoolMaxFiles already holds. The message spells its limit out as text, so it has to be kept
// in step with that constant.
void Form_sss_pdf::upload()
{
    if (!upload_->isEnabled()) return;
    QString message;
    if (platform::cursor(kList).count() >= kPoolMaxFiles) {
        platform::ui::inform(this, windowTitle(), QStringLiteral("Havuzda bulunabilecek dosya sayısı 10 olarak sınırlıdır.."));
        return;
    }
    const QString path = choosePdf(this, QStringLiteral("PDF Dosya Seçiniz"));
    if (path.isEmpty()) return;
    const bool ok = pdfUpload(path, &message);
    // Refreshed on failure too, so the grid shows whatever state the pool list is in after the
    // attempt.
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    if (ok) platform::ui::inform(this, windowTitle(), message);
    else platform::ui::warn(this, windowTitle(), message);
}

void Form_sss_pdf::replace()
{
    platform::ResultSet& rs = platform::cursor(kList);
    if (!rs.hasCurrent()) return;
    // The row is fixed before the dialog opens, so pdfReplace gets the row the user started from
    // even if the cursor moves meanwhile.
    const int row = rs.current();
    const QString path = choosePdf(this, rs.field(u"pdf_dosya").toString().trimmed() + QStringLiteral("Değiştir"));
    if (path.isEmpty()) return;
    QString message;
    const bool ok = pdfReplace(row, path, &message);
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    if (ok) platform::ui::inform(this, windowTitle(), message);
    else platform::ui::warn(this, windowTitle(), message);
}

// Leaves the trimmed name in havuz_ad as the result for the caller and closes the form as
// accepted. Without a current row the form stays open and the global is untouched.
void Form_sss_pdf::pick()
{
    const platform::ResultSet& rs = platform::cursor(kList);
    if (!rs.hasCurrent()) return;
    g().havuz_ad = rs.field(u"pdf_dosya").toString().trimmed();
    accept();
}

void Form_sss_pdf::preview()
{
    const platform::ResultSet& rs = platform::cursor(kList);
    if (!rs.hasCurrent()) return;
    // The name gets a leading asterisk here, unlike in pick(): "deneme.pdf" becomes "*deneme.pdf".
    // It must be stored before openForm, since the preview form reads it in its constructor.
    g().havuz_ad = QStringLiteral("*") + rs.field(u"pdf_dosya").toString().trimmed();
    openForm(QStringLiteral("sss_pdftest"));
}

}  // namespace sinav::forms
