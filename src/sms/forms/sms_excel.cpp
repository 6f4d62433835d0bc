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

std::function<QString(QWidget*)>& workbookPicker()
{
    static std::function<QString(QWidget*)> p;
    return p;
}

qint64 currentKey()
{
    const platform::ResultSet& rs = platform::cursor(kCurSablon);
    return rs.hasCurrent() ? cellNumber(rs, rs.current(), u"rec_no").wholePart() : 0;
}

QComboBox* letterBox(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(g().exc_alan);
    return c;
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

void Form_sms_excel::setWorkbookPicker(std::function<QString(QWidget*)> picker) { workbookPicker() = std::move(picker); }

Form_sms_excel::Form_sms_excel(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel"));
    setWindowTitle(QStringLiteral("Excel Dosyasından SMS Gönderme İşlemleri"));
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
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(newButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel3"), true); });
    connect(headerButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel3"), false); });
    connect(partsButton, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("sms_excel2"), false); });
    connect(sheetButton, &QPushButton::clicked, this, [this] { readWorkbook(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });

    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    showCurrent();
    grid_->setFocus();
}

void Form_sms_excel::showCurrent()
{
    const platform::ResultSet& rs = platform::cursor(kCurSablon);
    static const char* const names[] = {"ex_sablon", "ex_basla", "ex_isim", "ex_ogr", "ex_anne", "ex_baba", "ex_veli"};
    for (int i = 0; i < 7; ++i)
        details_[size_t(i)]->setText(rs.hasCurrent() ? cellText(rs, rs.current(), QLatin1String(names[i])).trimmed() : QString());
    sentence_->setPlainText(sentenceView());
    if (rs.hasCurrent()) g().a_ogrenci_a = cellText(rs, rs.current(), u"ex_sablon").trimmed();
}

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

void Form_sms_excel::activate()
{
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    showCurrent();
}

void Form_sms_excel::readWorkbook()
{
    platform::cursor(kSonexcel).setColumns({});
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

Form_sms_excel3::Form_sms_excel3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel3"));
    const TemplateHeader h = currentHeader();
    const bool change = g().sql_yer.toLongLong() > 0;
    const QString mode = change ? QStringLiteral("Şablon Bilgi Değişikliği  ") + h.name : QStringLiteral("Yeni Şablon Kaydı");
    setWindowTitle(change ? QStringLiteral("Şablon Bilgi Değişikliği") : QStringLiteral("Yeni Şablon Kaydı"));

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, mode, QStringLiteral("mod")));
    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = new QLineEdit(h.name, this);
    name_->setObjectName(QStringLiteral("sablonAdi"));
    name_->setMaxLength(25);
    form->addRow(QStringLiteral("Şablon Adı"), name_);
    start_ = new QLineEdit(h.startRow, this);
    start_->setObjectName(QStringLiteral("baslangic"));
    start_->setMaxLength(4);
    form->addRow(QStringLiteral("Excel Başlangıç Satırı"), start_);
    static const char16_t* const captions[] = {u"Excel Adı Soyadı Sütunu", u"Excel Öğrenci Tel Sütunu",
                                               u"Excel Anne Tel Sütunu", u"Excel Baba Tel Sütunu", u"Excel Veli Tel Sütunu"};
    QList<QWidget*> order{name_, start_};
    for (int i = 0; i < 5; ++i) {
        columns_[size_t(i)] = letterBox(this, QLatin1String(kHeaderColumns[i]));
        columns_[size_t(i)]->setCurrentIndex(h.columns[size_t(i)] - 1);
        auto* none = platform::ui::plainButton(this, QStringLiteral("X"), QStringLiteral("%1_yok").arg(QLatin1String(kHeaderColumns[i])));
        QComboBox* box = columns_[size_t(i)];
        connect(none, &QPushButton::clicked, box, [box] { box->setCurrentIndex(-1); });
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(none);
        form->addRow(QString::fromUtf16(captions[i]), row);
        order << box << none;
    }
    auto* save = addSaveRow(top, [this] { this->save(); });
    order << save;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    resize(std::max(sizeHint().width(), 460), sizeHint().height());
    name_->setFocus();
}

void Form_sms_excel3::save()
{
    TemplateHeader h;
    h.name = name_->text();
    h.startRow = start_->text();
    for (int i = 0; i < 5; ++i) h.columns[size_t(i)] = columns_[size_t(i)]->currentIndex() + 1;
    const QString result = saveHeader(h);
    if (result == u"0") {
        accept();
        return;
    }
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
}

Form_sms_excel2::Form_sms_excel2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel2"));
    const QString caption = g().a_ogrenci_a.toString().trimmed();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Şablon Yapısı") : caption);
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
    type_->addItems({QStringLiteral("Kullanıcı Girişi"), QStringLiteral("Excel Sütünü")});
    ed->addRow(QStringLiteral("Veri türü"), type_);
    text_ = new QLineEdit(editor_);
    text_->setObjectName(QStringLiteral("metin"));
    text_->setMaxLength(150);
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
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        editor_->hide();
        editing_ = -1;
    });
    connect(saveAll_, &QPushButton::clicked, this, [this] {
        const QString result = saveParts();
        if (result == u"0") accept();
        else platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
    });

    fitToGrid(this, grid_, 80);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

void Form_sms_excel2::showType()
{
    const bool column = type_->currentIndex() == 1;
    text_->setVisible(!column);
    textLabel_->setVisible(!column);
    column_->setVisible(column);
    columnLabel_->setVisible(column);
}

void Form_sms_excel2::edit()
{
    const platform::ResultSet& parts = platform::cursor(kCurExcel);
    if (!parts.hasCurrent()) return;
    editing_ = parts.current();
    const QString part = cellText(parts, editing_, u"icerik");
    const QSignalBlocker block(type_);
    if (isColumnPart(part)) {
        type_->setCurrentIndex(1);
        column_->setCurrentIndex(partColumn(part) - 1);
    } else {
        type_->setCurrentIndex(0);
        text_->setText(part);
    }
    showType();
    editor_->show();
    (type_->currentIndex() == 1 ? static_cast<QWidget*>(column_) : text_)->setFocus();
}

void Form_sms_excel2::storePart()
{
    platform::ResultSet& parts = platform::cursor(kCurExcel);
    if (editing_ < 0 || editing_ >= parts.rowCount()) return;
    const QString value = type_->currentIndex() == 1 ? columnLabel(column_->currentIndex() + 1) : text_->text().left(150);
    putText(parts, editing_, u"icerik", value);
    editor_->hide();
    editing_ = -1;
    saveAll_->show();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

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
    platform::ui::registerForm(QStringLiteral("sms_excel"), [](QWidget* p) { return new Form_sms_excel(p); }) &&
    platform::ui::registerForm(QStringLiteral("sms_excel3"), [](QWidget* p) { return new Form_sms_excel3(p); }) &&
    platform::ui::registerForm(QStringLiteral("sms_excel2"), [](QWidget* p) { return new Form_sms_excel2(p); }) &&
    platform::ui::registerForm(QStringLiteral("sonexcel"), [](QWidget* p) { return new SheetNames(p); });
}

}  // namespace sms::forms
