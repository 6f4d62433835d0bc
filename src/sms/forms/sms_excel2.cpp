/*
 * Edits the sentence parts held in the shared cursor kCurExcel, one row at a time. A part is
 * either typed text or a reference to a sheet column, and both are kept as text in the field
 * icerik; isColumnPart tells them apart. edit opens the box below the grid for the current row and
 * remembers that row in editing_, and storePart writes the value back to the cursor and closes the
 * box. Nothing in these steps calls saveParts: that happens only through the button at the bottom,
 * which closes the form on success.
 */
#include "sms/forms/sms_excel2.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"
#include "sms/templates.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

Form_sms_excel2::Form_sms_excel2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel2"));
    // The name was left in this global by the template list when its current row was shown. If it
    // is empty, the window gets a general title while the caption label stays empty.
    const QString caption = g().a_ogrenci_a.toString().trimmed();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Şablon Yapısı") : caption);
    // The parts are loaded before the model is bound to their cursor below.
    loadParts();

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, caption));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kCurExcel), {{QStringLiteral("icerik"), QStringLiteral("Cümle Parçası")}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* rowButtons = new QHBoxLayout;
    top->addLayout(rowButtons);
    auto* editButton = platform::ui::plainButton(this, QStringLiteral("Düzenle"), QStringLiteral("duzenle"));
    auto* clearButton = platform::ui::plainButton(this, QStringLiteral("Sil"), QStringLiteral("sil"));
    rowButtons->addWidget(editButton);
    rowButtons->addWidget(clearButton);
    rowButtons->addStretch(1);

    editor_ = new QGroupBox(this);
    editor_->setObjectName(QStringLiteral("duzenleKutu"));
    auto* ed = new QFormLayout(editor_);
    type_ = new QComboBox(editor_);
    type_->setObjectName(QStringLiteral("veriTuru"));
    // The order of the entries carries meaning: index 0 is typed text and index 1 a sheet column,
    // and showType, edit and storePart all test for index 1.
    type_->addItems({QStringLiteral("Kullanıcı Girişi"), QStringLiteral("Excel Sütünü")});
    ed->addRow(QStringLiteral("Veri türü"), type_);
    text_ = new QLineEdit(editor_);
    text_->setObjectName(QStringLiteral("metin"));
    // The same limit of 150 is applied again by storePart when it takes the text.
    platform::ui::limitTyping(text_, 150);
    textLabel_ = new QLabel(QStringLiteral("Metin"), editor_);
    ed->addRow(textLabel_, text_);
    column_ = letterBox(editor_, QStringLiteral("sutun"));
    columnLabel_ = new QLabel(QStringLiteral("Excel Sütunu"), editor_);
    ed->addRow(columnLabel_, column_);
    auto* storeButton = platform::ui::plainButton(editor_, QStringLiteral("Kaydet"), QStringLiteral("parcaKaydet"));
    ed->addRow(QString(), storeButton);
    top->addWidget(editor_);
    editor_->hide();

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    bottom->addStretch(1);
    saveAll_ = platform::ui::plainButton(this, QStringLiteral("Değişiklikleri Kaydet"), QStringLiteral("degisiklikleriKaydet"));
    // Stays hidden until storePart has put a value into the cursor.
    saveAll_->hide();
    bottom->addWidget(saveAll_);
    auto* close = makeCloseButton();
    bottom->addWidget(close);

    QWidget* order[] = {grid_, editButton, clearButton, type_, text_, column_, storeButton, saveAll_, close};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(editButton, &QPushButton::clicked, this, [this] { edit(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clearPart(); });
    connect(storeButton, &QPushButton::clicked, this, [this] { storePart(); });
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { showType(); });
    // Moving to another row drops an edit in progress. Otherwise the box would still show the old
    // row's value while the grid points elsewhere, and storing would write to the row remembered
    // in editing_.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        editor_->hide();
        editing_ = -1;
    });
    connect(saveAll_, &QPushButton::clicked, this, [this] {
        // saveParts reports success as the text "0"; anything else is shown as the message, and
        // the form stays open with the parts still in the cursor.
        const QString result = saveParts();
        if (result == u"0") accept();
        else platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
    });

    fitToGrid(this, grid_, 80);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

// Shows the input for the chosen kind and hides the other together with its label, so the form row
// does not leave a stray caption.
void Form_sms_excel2::showType()
{
    const bool column = type_->currentIndex() == 1;
    text_->setVisible(!column);
    textLabel_->setVisible(!column);
    column_->setVisible(column);
    columnLabel_->setVisible(column);
}

// Loads the current part into the box, choosing the kind from the stored text itself. Does nothing
// when the cursor has no current row.
void Form_sms_excel2::edit()
{
    const platform::ResultSet& parts = platform::cursor(kCurExcel);
    if (!parts.hasCurrent()) return;
    editing_ = parts.current();
    const QString part = cellText(parts, editing_, u"icerik");
    // Keeps setCurrentIndex from running showType through its signal. The explicit call below does
    // it once instead, and also when the index stays the same and no signal would come.
    const QSignalBlocker block(type_);
    if (isColumnPart(part)) {
        type_->setCurrentIndex(1);
        // Columns count from 1 and box entries from 0: column 3 selects entry 2, and storePart
        // turns entry 2 back into column 3.
        column_->setCurrentIndex(partColumn(part) - 1);
    } else {
        type_->setCurrentIndex(0);
        text_->setText(part);
    }
    showType();
    editor_->show();
    (type_->currentIndex() == 1 ? static_cast<QWidget*>(column_) : text_)->setFocus();
}

// Writes the edited value to the row remembered by edit, not to the row that is current now. The
// order matters: the value goes into the cursor first, then the model is refreshed and the current
// row set again.
void Form_sms_excel2::storePart()
{
    platform::ResultSet& parts = platform::cursor(kCurExcel);
    // Covers both no edit in progress (-1) and a remembered row that the cursor no longer has.
    if (editing_ < 0 || editing_ >= parts.rowCount()) return;
    const QString value = type_->currentIndex() == 1 ? columnLabel(column_->currentIndex() + 1) : text_->text().left(150);
    putText(parts, editing_, u"icerik", value);
    editor_->hide();
    editing_ = -1;
    saveAll_->show();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

// Empties the text of the current part but keeps its row, so the other parts hold their positions
// in the sentence.
void Form_sms_excel2::clearPart()
{
    platform::ResultSet& parts = platform::cursor(kCurExcel);
    if (!parts.hasCurrent()) return;
    putText(parts, parts.current(), u"icerik", QString());
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms_excel2"), [](QWidget* p) { return new Form_sms_excel2(p); });
}

}  // namespace sms::forms
