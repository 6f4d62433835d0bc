/*
 * Lists the stored templates from the shared cursor kCurSablon, spells out the current one in
 * read-only and plain fields, and leads on to the editors and to the names read from a workbook.
 * Moving in the grid runs showCurrent, which reads the cursor's current row, not the grid's. The
 * hand-over to the editors goes through globals: showCurrent leaves the template name in
 * a_ogrenci_a and openEditor leaves the key in sql_yer, both before the form opens. The workbook
 * path is separate: readWorkbook runs readSheetNames and, on success, opens the small table form
 * over kSonexcel.
 */
#include "sms/forms/sms_excel.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"
#include "sms/templates.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

namespace {

// Holds the chooser in a function-local static and returns it by reference, so that
// setWorkbookPicker assigns the same object that readWorkbook calls. It is built empty on first
// use, and empty means the ordinary file dialog.
std::function<QString(QWidget*)>& workbookPicker()
{
    static std::function<QString(QWidget*)> p;
    return p;
}

// Gives the rec_no of the cursor's current row, or 0 when there is no current row; openEditor
// takes 0 or less as nothing to edit.
qint64 currentKey()
{
    const platform::ResultSet& rs = platform::cursor(kCurSablon);
    return rs.hasCurrent() ? cellNumber(rs, rs.current(), u"rec_no").wholePart() : 0;
}

// The names read from a sheet, in a plain table.
class SheetNames : public platform::ui::Form {
public:
    explicit SheetNames(QWidget* parent) : Form(parent)
    {
        setObjectName(QStringLiteral("sonexcel"));
        setWindowTitle(QStringLiteral("Excel Dosyası"));
        setEscCloses(true);
        auto* top = new QVBoxLayout(this);
        auto* model = new platform::ui::ResultSetModel(this);
        // The model gets the address of the shared cursor, so the table shows what kSonexcel
        // holds; readWorkbook opens this form only after readSheetNames has succeeded.
        model->setResultSet(&platform::cursor(kSonexcel));
        auto* grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("grid"));
        platform::ui::setupGrid(grid, model);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        top->addWidget(grid, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(makeCloseButton());
        top->addLayout(row);
        fitToGrid(this, grid);
        grid->setFocus();
    }
};

}  // namespace

// The setting is static and outlives a single form: it holds until the next call. Passing an empty
// function brings the file dialog back.
void Form_sms_excel::setWorkbookPicker(std::function<QString(QWidget*)> picker) { workbookPicker() = std::move(picker); }

Form_sms_excel::Form_sms_excel(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel"));
    setWindowTitle(QStringLiteral("Excel Dosyasından SMS Gönderme İşlemleri"));
    // Runs before the model is bound to kCurSablon, so the grid is set up over the loaded list.
    loadTemplates();

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, QStringLiteral("Excel Dosyasından SMS Gönderme İşlemleri")));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kCurSablon),
                         {{QStringLiteral("ex_sablon"), QStringLiteral("Şablon Adı")},
                          {QStringLiteral("ex_basla"), QStringLiteral("Excel Başlangıç satırı")},
                          {QStringLiteral("ex_isim"), QStringLiteral("Excel Adsoyad  Sütunu")},
                          {QStringLiteral("ex_ogr"), QStringLiteral("Excel Öğrenci Tel Sütunu")},
                          {QStringLiteral("ex_anne"), QStringLiteral("Excel Anne Telefon Sütunu")},
                          {QStringLiteral("ex_baba"), QStringLiteral("Excel Baba Telefon Sütunu")},
                          {QStringLiteral("ex_veli"), QStringLiteral("Excel Veli Telefon Sütunu")},
                          {QStringLiteral("ex_1"), QStringLiteral("Cümle Şeması")}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* detail = new QFormLayout;
    top->addLayout(detail);
    static const char16_t* const captions[] = {u"Şablon Adı", u"Excel Başlangıç Satırı", u"Excel Adsoyad Sütunu",
                                               u"Excel Öğrenci Tel Sütunu", u"Excel Anne Tel Sütunu",
                                               u"Excel Baba Tel Sütunu", u"Excel Veli Tel Sütunu"};
    // Runs parallel to the captions above: entry i names both the widget and the cursor column.
    // showCurrent repeats this list in the same order, so a change here must be made there, in the
    // captions and in the size of details_ too.
    static const char* const names[] = {"ex_sablon", "ex_basla", "ex_isim", "ex_ogr", "ex_anne", "ex_baba", "ex_veli"};
    for (int i = 0; i < 7; ++i) {
        details_[size_t(i)] = new QLineEdit(this);
        details_[size_t(i)]->setObjectName(QLatin1String(names[i]));
        detail->addRow(QString::fromUtf16(captions[i]), details_[size_t(i)]);
    }
    sentence_ = new QPlainTextEdit(this);
    sentence_->setObjectName(QStringLiteral("cumle"));
    sentence_->setReadOnly(true);
    sentence_->setFocusPolicy(Qt::NoFocus);
    sentence_->setMaximumHeight(sentence_->fontMetrics().height() * 4);
    detail->addRow(QStringLiteral("Cümle"), sentence_);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* newButton = platform::ui::plainButton(this, QStringLiteral("Yeni Şablon Tanımla"), QStringLiteral("yeni"));
    auto* headerButton = platform::ui::plainButton(this, QStringLiteral("Şablon Bilgisi Düzenle"), QStringLiteral("bilgi"));
    auto* partsButton = platform::ui::plainButton(this, QStringLiteral("Şablon Yapısı Düzenle"), QStringLiteral("yapi"));
    auto* sheetButton =
        platform::ui::plainButton(this, QStringLiteral("Excel Dosyası ve SMS İşlemleri"), QStringLiteral("excelDosya"));
    for (QPushButton* b : {newButton, headerButton, partsButton, sheetButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* close = makeCloseButton();
    buttons->addWidget(close);

    QList<QWidget*> order{grid_};
    for (QLineEdit* d : details_) order << d;
    order << newButton << headerButton << partsButton << sheetButton << close;
    // Links neighbours in pairs, so the tab order follows the list: grid, seven fields, four
    // buttons, close.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // sms_excel3 serves both header buttons; the flag decides whether it starts a new template or
    // changes the current one.
    connect(newButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel3"), true); });
    connect(headerButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel3"), false); });
    connect(partsButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel2"), false); });
    connect(sheetButton, &QPushButton::clicked, this, [this] { readWorkbook(); });
    // A view has a selection model only once it has a model, so this connection has to come after
    // setupGrid.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });

    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    // Called directly as well, because the signal fires only when the current row changes; with an
    // empty list nothing else would put the fields in their blank state.
    showCurrent();
    grid_->setFocus();
}

// Copies the cursor's current row into the detail fields and rebuilds the sentence, blanking the
// fields when there is no row. It also stores the trimmed template name in a_ogrenci_a, which
// Form_sms_excel2 uses as its title and caption.
void Form_sms_excel::showCurrent()
{
    const platform::ResultSet& rs = platform::cursor(kCurSablon);
    static const char* const names[] = {"ex_sablon", "ex_basla", "ex_isim", "ex_ogr", "ex_anne", "ex_baba", "ex_veli"};
    for (int i = 0; i < 7; ++i)
        details_[size_t(i)]->setText(rs.hasCurrent() ? cellText(rs, rs.current(), QLatin1String(names[i])).trimmed() : QString());
    sentence_->setPlainText(sentenceView());
    if (rs.hasCurrent()) g().a_ogrenci_a = cellText(rs, rs.current(), u"ex_sablon").trimmed();
}

// Puts the template key in sql_yer before opening the form, since the form reads it while being
// built: 0 stands for a new template, a positive value for the one to change. Without a current
// row an edit request ends quietly and sql_yer keeps its value.
void Form_sms_excel::openEditor(const QString& form, bool newTemplate)
{
    if (newTemplate) {
        g().sql_yer = 0;
    } else {
        const qint64 key = currentKey();
        if (key <= 0) return;
        g().sql_yer = key;
    }
    openForm(form);
}

// Brings grid and fields back in line with the cursor, which the editors may have changed
// meanwhile. The refresh comes first so that the current row is set on up-to-date rows, and
// showCurrent last because the row number may be the same while its contents differ.
void Form_sms_excel::activate()
{
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    showCurrent();
}

void Form_sms_excel::readWorkbook()
{
    // The column list is emptied before the chooser opens, so this has happened even when the
    // choice is cancelled or the reading fails.
    platform::cursor(kSonexcel).setColumns({});
    // An empty std::function tests false, which selects the file dialog. Both ways report a
    // cancelled choice as an empty path, so one test below covers them.
    const QString path = workbookPicker()
                             ? workbookPicker()(this)
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Excel Dosyası"), QString(),
                                                            QStringLiteral("Excel (*.xls)"));
    if (path.isEmpty()) return;
    QString error;
    if (!readSheetNames(path, &error)) {
        platform::ui::warn(this, QStringLiteral("Excel Dosyası"), error);
        return;
    }
    openForm(QStringLiteral("sonexcel"));
}

namespace {
// Initialising this constant registers the forms at program start, which lets openForm find them
// by name. The && means that the second registration runs only if the first returned true.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms_excel"), [](QWidget* p) { return new Form_sms_excel(p); }) &&
    platform::ui::registerForm(QStringLiteral("sonexcel"), [](QWidget* p) { return new SheetNames(p); });
}

}  // namespace sms::forms
