/*
 * Edits the field positions and margins of an optical form, shows them on a drawn sheet, and on
 * request writes them into the report layout and previews it. The data lives in the cursor named
 * kName: the field grid shows it, the field editor and the margin box write to it and save it, and
 * optikTasarim draws the tasarim cursor from it. Table rows count from 0, while editField and
 * g().aktifyer count records from 1, with 0 for none. If the table could not be opened, the
 * editing and preview actions leave everything as it is.
 */
#include "exams/forms/aaaoptikkod.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/optik_tables.h"
#include "exams/optik_design.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace {

// The table is opened under this name and found again under it by table(), so both must go on
// using the same constant.
const QString kName = QStringLiteral("velmora");
// Grid column that shows "Düzenle" and opens the editor on a click. It depends on the column order
// given to fieldModel_ in the constructor, where alanadi is the third entry, and has to move with
// it.
constexpr int kEditColumn = 2;

// A missing column, a row out of range and NULL all read as 0, so callers need no checks of their
// own but cannot tell these cases from a stored 0.
int whole(const platform::ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c) ? 0 : int(rs.number(row, c).wholePart());
}

// Read-only view of the drawn sheet: column 0 carries the row label on yellow, the others are
// narrow centred cells numbered by their position.
class SheetModel : public platform::ui::ResultSetModel {
public:
    using ResultSetModel::ResultSetModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.column() == 0) return QColor(255, 255, 0);
        if (role == Qt::TextAlignmentRole && index.column() > 0) return int(Qt::AlignCenter);
        return ResultSetModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section > 0) {
            const QString n = QString::number(section);
            // A two-digit number gets a blank between its digits, "12" becoming "1 2", which gives
            // the text a place to break in a column only 13 pixels wide.
            return n.size() == 1 ? n : QString(n.at(0)) + QStringLiteral(" ") + n.at(1);
        }
        return ResultSetModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return ResultSetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

// Lists the fields of the form, with ALANAKTIF drawn as a check mark and the edit column showing a
// fixed word. Cells are not editable: changes go through editField and saveField, where the limits
// are checked.
class FieldModel : public platform::ui::ResultSetModel {
public:
    using ResultSetModel::ResultSetModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 0 && resultSet()) {
            if (role == Qt::CheckStateRole)
                return whole(*resultSet(), rowOf(index.row()), u"ALANAKTIF") == 1 ? Qt::Checked : Qt::Unchecked;
            // Without this the stored 0 or 1 would be printed beside the check mark.
            if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
        }
        // Only the displayed text is replaced; other roles still reach the alanadi value beneath.
        if (index.column() == kEditColumn && role == Qt::DisplayRole) return QStringLiteral("Düzenle");
        return ResultSetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return ResultSetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

// QSpinBox forces every value into lo..hi. A stored ALAN_X1 of 0 therefore opens in the editor as
// 1, and saving the field writes that 1.
QSpinBox* spin(QWidget* parent, const QString& name, int lo, int hi)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
}

}  // namespace

Form_aaaoptikkod::Form_aaaoptikkod(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("aaaoptikkod"));
    setWindowTitle(QStringLiteral("Optik Form Kodlama Ayarları"));
    auto& G = g();
    // This has to come before dosyaac, or it would close the table that the form has just opened.
    platform::CursorRegistry::instance().closeAll();
    G.aktifform = kName;
    G.aktifyer = 0;
    platform::ResultSet* t = opf::dosyaac(kName, opf::kOptikTablo);
    opened_ = t != nullptr;
    // Row 2 holds the left margin and row 5 the top margin, both in OZELLIKN, so fewer than six
    // rows cannot supply them; the globals then keep their values. whole() reads an empty margin
    // as 0, so that one is raised as well.
    if (t && t->rowCount() >= 6) {
        // Margins below 0.2 inch are raised and written back.
        const int col = t->columnIndex(u"OZELLIKN");
        bool changed = false;
        for (int row : {2, 5}) {
            if (whole(*t, row, u"OZELLIKN") < sinav::kOptikMinMargin) {
                t->setValue(row, col, sinav::kOptikMinMargin);
                changed = true;
            }
        }
        if (changed) opf::optikTabloKaydet(kName);
        G.solbosluk = whole(*t, 2, u"OZELLIKN");
        G.ustbosluk = whole(*t, 5, u"OZELLIKN");
    }

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Optik Form Kodlama Ayarları"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    head->addWidget(heading);
    head->addWidget(new QLabel(kName, this));
    head->addStretch(1);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    sheetModel_ = new SheetModel(this);
    QList<platform::ui::GridColumn> sheetCols{{QStringLiteral("nokta"), QStringLiteral("No"), 26}};
    for (int j = 1; j <= sinav::kOptikColumns; ++j)
        sheetCols << platform::ui::GridColumn{QStringLiteral("j%1").arg(j), QString(), 14, Qt::AlignCenter};
    // This must run before the model is bound, because it fills the tasarim cursor that the model
    // then points to. An empty set takes the table's place when opening failed.
    sinav::optikTasarim(t ? *t : platform::ResultSet());
    sheetModel_->setResultSet(&platform::cursor(QStringLiteral("tasarim")), sheetCols);
    sheet_ = new QTableView(this);
    sheet_->setObjectName(QStringLiteral("tasarim"));
    platform::ui::setupGrid(sheet_, sheetModel_);
    sheet_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sheet_->verticalHeader()->setDefaultSectionSize(14);
    // The header does not let a section go below its minimum, so the minimum is lowered before the
    // widths of 13 are set.
    sheet_->horizontalHeader()->setMinimumSectionSize(10);
    for (int c = 1; c <= sinav::kOptikColumns; ++c) sheet_->setColumnWidth(c, 13);
    sheet_->setColumnWidth(0, 26);
    sheet_->setFocusPolicy(Qt::NoFocus);  // display only
    body->addWidget(sheet_, 1);

    auto* side = new QVBoxLayout;
    fieldModel_ = new FieldModel(this);
    if (t)
        fieldModel_->setResultSet(t, {{QStringLiteral("ALANAKTIF"), QString(), 24},
                                      {QStringLiteral("aciklama"), QStringLiteral("ALAN ADI"), 100},
                                      {QStringLiteral("alanadi"), QString(), 70},
                                      {QStringLiteral("ALAN_X1"), QStringLiteral("Soldan (x)"), 60},
                                      {QStringLiteral("ALAN_Y1"), QStringLiteral("Üstten (y)"), 60},
                                      {QStringLiteral("ALAN_X2"), QStringLiteral("Geniş lik"), 60},
                                      {QStringLiteral("ALAN_Y2"), QStringLiteral("Yüksek lik"), 60}});
    fields_ = new QTableView(this);
    fields_->setObjectName(QStringLiteral("alanlar"));
    platform::ui::setupGrid(fields_, fieldModel_);
    fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(fields_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // rowOf turns the clicked grid row into a table row, and adding 1 gives the record number
        // editField expects: table row 0 is record 1.
        if (i.column() == kEditColumn) editField(fieldModel_->rowOf(i.row()) + 1);
    });
    side->addWidget(fields_, 1);
    // Both grids stay whole side by side.
    for (QTableView* v : {sheet_, fields_})
        v->setMinimumWidth(v->horizontalHeader()->length() + v->verticalHeader()->sizeHint().width() +
                           v->verticalScrollBar()->sizeHint().width() + 2 * v->frameWidth() + 4);

    editor_ = new QGroupBox(this);
    editor_->setObjectName(QStringLiteral("alanduzenle"));
    auto* ef = new QFormLayout(editor_);
    x1_ = spin(editor_, QStringLiteral("soldan"), 1, sinav::kOptikColumns);
    y1_ = spin(editor_, QStringLiteral("ustten"), 1, sinav::kOptikRows);
    x2_ = spin(editor_, QStringLiteral("genislik"), 1, sinav::kOptikColumns);
    y2_ = spin(editor_, QStringLiteral("yukseklik"), 0, 99);
    // Shown but not open to typing, because saveField derives the height from the number of
    // letters.
    y2_->setEnabled(false);
    harf_ = new QLineEdit(editor_);
    harf_->setObjectName(QStringLiteral("alanharf"));
    platform::ui::limitTyping(harf_, 32);
    aktif_ = new QCheckBox(QStringLiteral("Aktif"), editor_);
    auto* yon = new QComboBox(editor_);
    yon->addItems({QStringLiteral("DİKEY"), QStringLiteral("YATAY")});
    yon->setEnabled(false);
    ef->addRow(QStringLiteral("SOLDAN (x)"), x1_);
    ef->addRow(QStringLiteral("ÜSTTEN (y)"), y1_);
    ef->addRow(QStringLiteral("GENİŞLİK"), x2_);
    ef->addRow(QStringLiteral("YÜKSEKLİK"), y2_);
    ef->addRow(QStringLiteral("Harfler"), harf_);
    ef->addRow(aktif_);
    ef->addRow(QStringLiteral("YÖN"), yon);
    auto* eb = new QHBoxLayout;
    QPushButton* fieldSave = platform::ui::plainButton(editor_, QStringLiteral("Kaydet"), QStringLiteral("alankaydet"));
    QPushButton* fieldCancel = platform::ui::plainButton(editor_, QStringLiteral("Vazgeç"), QStringLiteral("alanvazgec"));
    connect(fieldSave, &QPushButton::clicked, this, [this] { saveField(); });
    connect(fieldCancel, &QPushButton::clicked, this, &Form_aaaoptikkod::cancelField);
    eb->addWidget(fieldSave);
    eb->addWidget(fieldCancel);
    ef->addRow(eb);
    editor_->hide();
    side->addWidget(editor_);

    auto* margins = new QGroupBox(QStringLiteral("Form Düzenleme"), this);
    auto* mf = new QFormLayout(margins);
    sol_ = spin(margins, QStringLiteral("solbosluk"), 0, 99999);
    ust_ = spin(margins, QStringLiteral("ustbosluk"), 0, 99999);
    sol_->setValue(int(G.solbosluk));
    ust_->setValue(int(G.ustbosluk));
    marginEdit_ = new QCheckBox(QStringLiteral("Düzenle"), margins);
    marginEdit_->setObjectName(QStringLiteral("bosluksec"));
    mf->addRow(QStringLiteral("Sol Boşluk"), sol_);
    mf->addRow(QStringLiteral("Üst Boşluk"), ust_);
    mf->addRow(marginEdit_);
    auto* mb = new QHBoxLayout;
    marginSave_ = platform::ui::plainButton(margins, QStringLiteral("Kaydet"), QStringLiteral("bosluk_kaydet"));
    marginCancel_ = platform::ui::plainButton(margins, QStringLiteral("Vazgeç"), QStringLiteral("bosluk_vazgec"));
    connect(marginSave_, &QPushButton::clicked, this, &Form_aaaoptikkod::saveMargins);
    connect(marginCancel_, &QPushButton::clicked, this, [this] { setMarginEditing(false); });
    connect(marginEdit_, &QCheckBox::toggled, this, &Form_aaaoptikkod::setMarginEditing);
    mb->addWidget(marginSave_);
    mb->addWidget(marginCancel_);
    mf->addRow(mb);
    side->addWidget(margins);
    // The check box starts unticked, so toggled has not fired yet; this first call locks the
    // margin boxes and hides their two buttons.
    setMarginEditing(false);
    body->addLayout(side);
    top->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* preview = platform::ui::plainButton(this, QStringLiteral("Önizleme Değişiklikleri Kaydet"),
                                                     QStringLiteral("onizleme"));
    connect(preview, &QPushButton::clicked, this, [this] { writeAndPreview(); });
    bottom->addWidget(preview);
    bottom->addWidget(platform::ui::plainButton(this, QStringLiteral("Optik Form"), QStringLiteral("optikform")));
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);
    resize(1300, 760);
    fields_->setFocus();
    if (!opened_) platform::ui::notice(this, G.hata, 3);
}

// Empties the samples that writeAndPreview passes to setOptikOrnekler, so that they do not outlast
// the form.
Form_aaaoptikkod::~Form_aaaoptikkod() { sinav::setOptikOrnekler({}); }

// The cursor is looked up by name at each call. Null means the constructor could not open the
// table, and the methods that use it test for that.
platform::ResultSet* Form_aaaoptikkod::table() const
{
    return opened_ ? &platform::cursor(kName) : nullptr;
}

void Form_aaaoptikkod::activate()
{
    // opened_ keeps the constructor's result: a form whose table failed to open does not try again
    // here.
    if (opened_) opf::dosyaac(kName, opf::kOptikTablo);
}

void Form_aaaoptikkod::redraw()
{
    // The sheet is drawn from the table before the models refresh, otherwise the grid would show
    // the old positions. The editor is closed at the end, so its values must have been taken
    // before this is called.
    if (platform::ResultSet* t = table()) sinav::optikTasarim(*t);
    sheetModel_->refresh();
    fieldModel_->refresh();
    editor_->hide();
}

void Form_aaaoptikkod::editField(int record)
{
    platform::ResultSet* t = table();
    // Records above 9 are not opened for editing, even when the table has more rows.
    if (!t || record < 1 || record > t->rowCount() || record > 9) return;
    const int r = record - 1;
    // Remembers the record for saveField, which takes no argument; cancelField sets it back to 0.
    g().aktifyer = record;
    // Unticking ends margin editing through setMarginEditing, which in turn hides this editor when
    // margins are edited, so the two are not open together.
    marginEdit_->setChecked(false);
    editor_->setTitle(t->text(r, t->columnIndex(u"aciklama")).trimmed());
    x1_->setValue(whole(*t, r, u"ALAN_X1"));
    y1_->setValue(whole(*t, r, u"ALAN_Y1"));
    x2_->setValue(whole(*t, r, u"ALAN_X2"));
    y2_->setValue(whole(*t, r, u"ALAN_Y2"));
    harf_->setText(t->text(r, t->columnIndex(u"ALANHARF")).trimmed());
    aktif_->setChecked(whole(*t, r, u"ALANAKTIF") == 1);
    editor_->show();
    x1_->setFocus();
}

bool Form_aaaoptikkod::saveField()
{
    platform::ResultSet* t = table();
    const int record = g().aktifyer;
    // After cancelField the record is 0 and the save is refused here. The upper bound is tested
    // again because the record comes from a global and not from the grid.
    if (!t || record < 1 || record > t->rowCount()) return false;
    const QString harf = harf_->text().trimmed();
    // Position, width and letter count are tested against the margins and the A4 page before
    // anything reaches the table. On a refusal the editor stays open with the typed values, ready
    // to be corrected.
    const QString refused = sinav::optikAlanSiniri(x1_->value(), y1_->value(), x2_->value(), int(harf.size()),
                                                   g().solbosluk, g().ustbosluk,
                                                   QSizeF(platform::report::kA4Width, platform::report::kA4Height));
    if (!refused.isEmpty()) {
        platform::ui::notice(this, refused, 3);
        return false;
    }
    const int r = record - 1;
    auto put = [&](QStringView col, const QVariant& v) { t->setValue(r, t->columnIndex(col), v); };
    put(u"ALANAKTIF", aktif_->isChecked() ? 1 : 0);
    put(u"ALANHARF", harf);
    put(u"ALAN_X1", x1_->value());
    put(u"ALAN_X2", x2_->value());
    put(u"ALAN_Y1", y1_->value());
    // The height is the number of letters after trimming: "ABCDE" gives 5. The disabled height box
    // is not read.
    put(u"ALAN_Y2", int(harf.size()));
    if (!opf::optikTabloKaydet(kName)) platform::ui::notice(this, g().hata, 3);
    redraw();
    return true;
}

void Form_aaaoptikkod::cancelField()
{
    g().aktifyer = 0;
    editor_->hide();
}

void Form_aaaoptikkod::setMarginEditing(bool on)
{
    // Keeps the check box and the editing state in step. When "Vazgeç" asks for false the box is
    // still ticked; unticking it fires toggled, which calls this method again with the box already
    // right, and that inner call does the work.
    if (marginEdit_->isChecked() != on) {
        marginEdit_->setChecked(on);  // comes back here
        return;
    }
    // Starting margin editing closes the field editor. Ending it does not bring the editor back;
    // only a new click on a field does.
    if (on) editor_->hide();
    sol_->setEnabled(on);
    ust_->setEnabled(on);
    marginSave_->setVisible(on);
    marginCancel_->setVisible(on);
}

void Form_aaaoptikkod::saveMargins()
{
    platform::ResultSet* t = table();
    if (t && t->rowCount() >= 6) {
        // The globals change together with the table, because saveField and writeAndPreview take
        // the margins from the globals. Rows 2 and 5 are the same ones the constructor reads.
        g().solbosluk = sol_->value();
        g().ustbosluk = ust_->value();
        const int col = t->columnIndex(u"OZELLIKN");
        t->setValue(2, col, sol_->value());
        t->setValue(5, col, ust_->value());
        if (!opf::optikTabloKaydet(kName)) platform::ui::notice(this, g().hata, 3);
    }
    setMarginEditing(false);
}

bool Form_aaaoptikkod::writeAndPreview()
{
    platform::ResultSet* t = table();
    if (!t) return false;
    const QString name = QString::fromLatin1(sinav::kOptikLayout);
    // The layout is loaded from the work directory and later saved over its own path, so the
    // placed fields remain in the file after the preview is closed.
    auto layout = platform::report::Layout::open(core::workdir(), name);
    if (!layout) {
        platform::ui::notice(this, name + QStringLiteral(" bulunamadı"), 3);
        return false;
    }
    QString error;
    // Placement works on the layout in memory, and a failure returns before the save, so the file
    // on disk keeps its former content.
    if (!sinav::optikYerlestir(*layout, *t, g().solbosluk, g().ustbosluk, nullptr, &error)) {
        platform::ui::notice(this, error, 3);
        return false;
    }
    if (!layout->save(layout->path(), &error)) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
        return false;
    }
    // One blank row serves as the data source; the values shown come from the sample variables and
    // not from a table.
    platform::ResultSet one({platform::ColumnDef::text(QStringLiteral("x"), 1)});
    one.appendRow();
    // The same samples go to setOptikOrnekler and, one by one, into this renderer as variables.
    // They must be set before previewReport receives the renderer.
    const auto samples = sinav::optikOrnekler();
    sinav::setOptikOrnekler(samples);
    platform::report::Renderer renderer(*layout);
    renderer.setDataSource(one);
    for (auto it = samples.cbegin(); it != samples.cend(); ++it) renderer.setVariable(it.key(), it.value());
    platform::ui::previewReport(this, renderer, windowTitle());
    return true;
}

namespace {
// The constant exists for its initialiser, which registers the form's factory during static
// initialisation. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("aaaoptikkod"), [](QWidget* parent) { return new Form_aaaoptikkod(parent); });
}
