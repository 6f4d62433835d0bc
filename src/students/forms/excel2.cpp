/*
 * Imports students from an Excel sheet in two steps that share session_. The table on the left
 * assigns a field to each sheet column slot; readAndCheck saves and checks that map, opens a file
 * and fills the kImportPreview cursor, and runImport stores the previewed rows. The flags
 * session_.read and session_.imported control the import button: it is enabled after a reading
 * that gave rows, and stays off once an import has been committed. openImport has to run before
 * the table is built, since the combo boxes start from the map in the session.
 */
#include "students/forms/excel2.h"

#include "core/globals.h"
#include "platform/sheet/excel_reader.h"
#include "platform/table/resultset.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("excel2"), [](QWidget* parent) { return new Form_excel2(parent); });

// Holds the replacement for the file dialog, shared by the forms of this class. An empty function
// tests as false and leaves readAndCheck with the real dialog.
std::function<QString(QWidget*)>& filePicker()
{
    static std::function<QString(QWidget*)> p;
    return p;
}

const QString kTitle = QStringLiteral("Excel Dosyasından Öğrenci Aktarımı");
const QString kSaveError = QStringLiteral("Kaydetme hatası");

}  // namespace

void Form_excel2::setFilePicker(std::function<QString(QWidget*)> picker) { filePicker() = std::move(picker); }

Form_excel2::Form_excel2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("excel2"));
    setWindowTitle(kTitle);
    // The constructor cannot return a failure, so the result is kept in opened_ and exec acts on
    // it.
    opened_ = openImport(session_);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(kTitle, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);
    for (const char* line : {"İşleme başlamadan önce EXCEL dosyanız hakkında dikkat etmeniz gerekenler:",
                             "1) Sayfanın tümünü seçerek \"temizle biçimler \" işlemiyle renk, font,, kenarlık vb. tüm "
                             "biçimlendirmeleri kaldırınız.",
                             "2) Excel Dosyasını kaydederken kayıt türünü  Microsoft Excel 5.0/95 Çalışma kitabı şeklinde seçiniz."})
        root->addWidget(new QLabel(QString::fromUtf8(line), this));

    auto* body = new QHBoxLayout;
    map_ = new QTableWidget(kImportSlots, 3, this);
    map_->setObjectName(QStringLiteral("excelw"));
    map_->setHorizontalHeaderLabels({QStringLiteral("Excel Sütunu"), QStringLiteral("Alan Adı"), QStringLiteral("Sil")});
    map_->verticalHeader()->hide();
    // The blank first entry stands for "no field". It makes the combo index equal to the field
    // number, 1 to kImportFieldCount, so indexes go into the map without conversion.
    QStringList captions{QString()};
    for (int f = 1; f <= kImportFieldCount; ++f) captions << importField(f).caption;
    for (int k = 0; k < kImportSlots; ++k) {
        auto* letter = new QTableWidgetItem(slotLetter(k));
        letter->setFlags(Qt::ItemIsEnabled);
        map_->setItem(k, 0, letter);
        auto* field = new QComboBox(map_);
        field->setObjectName(QStringLiteral("alan_%1").arg(slotLetter(k)));
        field->addItems(captions);
        field->setCurrentIndex(session_.map[size_t(k)]);
        // The signal activated comes from a choice by the user and not from setCurrentIndex, so
        // setting the combo in setSlot does not run this a second time.
        connect(field, &QComboBox::activated, this, [this, k](int index) {
            session_.map[size_t(k)] = index;
            session_.ex_degisti = true;
        });
        map_->setCellWidget(k, 1, field);
        auto* clear = platform::ui::plainButton(map_, QStringLiteral("X"), QStringLiteral("sil_%1").arg(slotLetter(k)));
        connect(clear, &QPushButton::clicked, this, [this, k] { setSlot(k, 0); });
        map_->setCellWidget(k, 2, clear);
    }
    map_->resizeColumnsToContents();
    int mapWidth = 30;
    for (int c = 0; c < 3; ++c) mapWidth += map_->columnWidth(c);
    map_->setMinimumWidth(mapWidth);
    body->addWidget(map_);

    auto* right = new QVBoxLayout;
    read_ = platform::ui::plainButton(this, QStringLiteral("Excel dosyasından al ve bilgileri kontrol et"), QStringLiteral("oku"));
    right->addWidget(read_, 0, Qt::AlignLeft);
    preview_ = new QTableView(this);
    preview_->setObjectName(QStringLiteral("sil3"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewModel_ = new platform::ui::ResultSetModel(this);
    right->addWidget(preview_, 1);
    import_ = platform::ui::plainButton(this, QStringLiteral("Yukarıdaki Bilgiler doğru ise programa aktarımını gerçekleştir"),
                                        QStringLiteral("aktar"));
    // Nothing has been read yet; readAndCheck enables the button.
    import_->setEnabled(false);
    right->addWidget(import_, 0, Qt::AlignLeft);
    auto* boxes = new QHBoxLayout;
    count_ = platform::ui::displayField(this, QStringLiteral("sayac"));
    name_ = platform::ui::displayField(this, QStringLiteral("aktarilan"));
    boxes->addWidget(count_);
    boxes->addWidget(name_, 1);
    right->addLayout(boxes);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    connect(read_, &QPushButton::clicked, this, &Form_excel2::readAndCheck);
    connect(import_, &QPushButton::clicked, this, &Form_excel2::runImport);
    resize(mapWidth + 700, 620);
    map_->setFocus();
}

// Returns Rejected without showing the form when openImport failed, so a caller sees the same
// result as for a closed form.
int Form_excel2::exec()
{
    if (!opened_) return QDialog::Rejected;  // the settings reader has shown its message
    return Form::exec();
}

// Changes a slot from code and brings its combo into line. Field 0 empties the slot, which is what
// the X buttons pass. The map is written here because the combo does not report changes made by
// code.
void Form_excel2::setSlot(int slot, int field)
{
    session_.map[size_t(slot)] = field;
    session_.ex_degisti = true;
    if (auto* c = qobject_cast<QComboBox*>(map_->cellWidget(slot, 1))) c->setCurrentIndex(field);
}

// Runs from the map to the preview and stops at the first obstacle. Up to the choice of a file the
// earlier preview is left alone; from then on it is discarded, even if the new file turns out to
// be unreadable.
void Form_excel2::readAndCheck()
{
    // The map is saved before it is checked and before a file is chosen, so the assignment is kept
    // even if the user cancels. A failed save is reported but does not stop the reading.
    const QString saveError = saveImportMap(session_);
    if (!saveError.isEmpty()) platform::ui::warn(this, kSaveError, saveError);
    const QString twice = checkImportMap(session_.map);
    if (!twice.isEmpty()) {
        platform::ui::warn(this, kTitle, twice);
        return;
    }
    const QString path = filePicker() ? filePicker()(this)
                                      : QFileDialog::getOpenFileName(this, QStringLiteral("Veri al"), QString(),
                                                                     QStringLiteral("xls (*.xls *.XLS)"));
    if (path.trimmed().isEmpty()) return;
    ResultSet& preview = platform::cursor(kImportPreview);
    // The model is detached first because setColumns changes the cursor it displays. showPreview
    // attaches it again, and for that reason the failure branches call it too.
    previewModel_->setResultSet(nullptr);
    preview.setColumns(previewColumns(session_.map));
    // Cleared before the file is opened, so that an error further down cannot leave the button
    // enabled from an earlier reading.
    session_.read = false;
    import_->setEnabled(false);
    QString error;
    auto wb = platform::sheet::Workbook::open(path, &error);
    // Two failures share this branch: without a workbook the reader's own error is shown, while an
    // opened file with no sheets has no error text and gets a message here.
    if (!wb || wb->sheetCount() == 0) {
        platform::ui::warn(this, kTitle, wb ? QStringLiteral("Excel dosyasında sayfa yok.") : error);
        showPreview();
        return;
    }
    const platform::sheet::Sheet& sheet = wb->sheet(0);
    // The first sheet row to take over: 0 keeps the top row as a student, 1 skips it as a heading.
    // The question is asked when the row looks like a heading, and an answer other than Yes keeps
    // it.
    int first = 0;
    if (looksLikeHeading(sheet, session_.map) &&
        platform::ui::ask(this, kTitle, QStringLiteral("İlk satır başlık satırı gibi görünüyor, aktarılmasın mı?")) ==
            platform::ui::Answer::Yes)
        first = 1;
    if (!fillPreview(sheet, session_.map, first, preview, &error)) {
        preview.setColumns(previewColumns(session_.map));
        platform::ui::warn(this, kTitle, error);
        showPreview();
        return;
    }
    // A sheet that yields no rows counts as not read. After a committed import another file can
    // still be previewed, but imported keeps the button off.
    session_.read = preview.count() > 0;
    import_->setEnabled(session_.read && !session_.imported);
    showPreview();
    preview_->setFocus();
}

// Shows the slots that have a field, under the field's caption, followed by "sirano". Slot k is
// looked up as preview column k, so the cursor's columns must follow slot order with unused slots
// included: with slots 0 and 2 assigned, the grid takes columns 0 and 2.
void Form_excel2::showPreview()
{
    ResultSet& preview = platform::cursor(kImportPreview);
    QList<platform::ui::GridColumn> cols;
    for (int k = 0; k < kImportSlots; ++k)
        if (session_.map[size_t(k)] > 0)
            cols.append({preview.column(k).name, importField(session_.map[size_t(k)]).caption, 0});
    cols.append({QStringLiteral("sirano"), QStringLiteral("sirano"), 0});
    previewModel_->setResultSet(&preview, cols);
    platform::ui::setupGrid(preview_, previewModel_);
    platform::ui::widenColumnsToValues(preview_);
}

// Stores the previewed rows and reports the outcome. The test at the top repeats the condition of
// the button, so a direct call without a reading, or after a finished import, does nothing.
void Form_excel2::runImport()
{
    if (!session_.read || session_.imported) return;
    const ResultSet& preview = platform::cursor(kImportPreview);
    QProgressDialog progress(QStringLiteral("Öğrenciler aktarılıyor..."), QStringLiteral("Vazgeç"), 0, preview.count(), this);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    // An import that takes less than about half a second passes without the dialog flashing up.
    progress.setMinimumDuration(500);
    // Called with a running number and a name. processEvents lets the boxes repaint and a click on
    // "Vazgeç" arrive during the loop; the returned false then passes the cancellation on to
    // importStudents.
    const ImportResult res = importStudents(preview, session_.map, [&](int n, const QString& name) {
        count_->setText(QString::number(n));
        name_->setText(name);
        progress.setValue(n);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // Hides the progress dialog before one of the messages below opens.
    progress.reset();
    if (!res.committed) {
        platform::ui::warn(this, kSaveError,
                           QStringLiteral("Öğrenciler kaydedilemedi, hiçbiri aktarılmadı: ") + res.commitError);
        return;  // nothing stored: the button stays on for another try
    }
    // Set even if some rows were refused. The others are stored by now, and a second run over the
    // same preview would send them again.
    session_.imported = true;
    if (!res.failed.isEmpty()) {
        // A summary with the first causes, and every refused row in a list that scrolls.
        QStringList lines;
        lines.reserve(res.failed.size());
        for (const ImportFailure& f : res.failed) lines << importFailureLine(f);
        platform::ui::warnList(this, kSaveError, importSummary(res), lines);
    }
    import_->setText(importDoneCaption(res.saved));
    import_->setEnabled(false);
}

}  // namespace students::forms
