/*
 * Two dialogs over the shared cursor cur_txt: a list to pick, rename, delete or create a reader
 * layout, and a small box that takes its name. The list tells the box what to do through the
 * global sql_yer, set before the box is opened: 0 creates a layout, a rec_no renames the cursor's
 * current row. The database work is left to the sinav and opf calls, which report back through a
 * returned value or through the global hata, where "0" means success.
 */
#include "exams/forms/ss_txtdosya.h"

#include "core/globals.h"
#include "core/opf.h"
#include "exams/forms/results_common.h"
#include "exams/forms/topic_forms_common.h"
#include "exams/reader_file.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace {

// Runs during static initialisation, so both names are known before a form is opened by name. The
// && registers the second form only if the first registration returned true.
[[maybe_unused]] const bool registered =
    ui::registerForm(u"ss_txtdosya"_s, [](QWidget* parent) { return new Form_ss_txtdosya(parent); }) &&
    ui::registerForm(u"ss_txtdosya2"_s, [](QWidget* parent) { return new Form_ss_txtdosya2(parent); });

ResultSet& txt() { return platform::cursor(u"cur_txt"_s); }

// `row` is a cursor row, not a grid row.
qint64 recNoOf(int row)
{
    const ResultSet& t = txt();
    return qint64(t.number(row, t.columnIndex(u"rec_no")).toDouble());
}

}  // namespace

Form_ss_txtdosya::Form_ss_txtdosya(QWidget* parent) : Form(parent)
{
    setObjectName(u"ss_txtdosya"_s);
    setWindowTitle(u"Optik Form "_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, u"Optik Form "_s, u"baslik"_s));
    // One row a layout: its "Seç", its name, its "Düzenle" and "Sil" (the buttons below the
    // list do the same for the current row).
    auto* model = new sinav::forms::ButtonColumnsModel(this);
    // The member has the base type; the local pointer is kept because setButton below is called on
    // the derived type.
    model_ = model;
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    ResultSet& t = txt();
    // The positions matter: setButton and the click handler both use 0, 2 and 3 for the three
    // button columns, so moving a column means changing them too.
    model_->setResultSet(&t, {{u"-sec"_s, u"Seçim"_s, 60},
                              {u"formadi"_s, u"Optik Form Adı"_s, 160},
                              {u"-duzenle"_s, u"Düzenle"_s, 70},
                              {u"-sil"_s, u"Sil"_s, 50}});
    model->setButton(0, u"Seç"_s);
    model->setButton(2, u"Düzenle"_s);
    model->setButton(3, u"Sil"_s);
    // The colour is worked out from seciliform when a row is drawn, so a redraw is enough to move
    // the blue to another layout.
    model_->setRowTextColour([](const ResultSet& rs, int row) {
        return rs.number(row, rs.columnIndex(u"seciliform")).toDouble() == 1 ? QColor(Qt::blue) : QColor(Qt::black);
    });
    ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    QPushButton* sec = ui::plainButton(this, u"Seç"_s, u"sec"_s);
    QPushButton* duz = ui::plainButton(this, u"Düzenle"_s, u"duzenle"_s);
    QPushButton* sil = ui::plainButton(this, u"Sil"_s, u"sil"_s);
    QPushButton* yeni = ui::plainButton(this, u"Yeni Optik Form Tanımla"_s, u"yeni"_s);
    // The view gives a grid row; rowOf turns it into the cursor row the methods expect. The this->
    // is needed because the local buttons sec and sil hide the methods of the same names.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        const int row = model_->rowOf(i.row());
        if (i.column() == 0) this->sec(row);
        else if (i.column() == 2) this->duzenle(row);
        else if (i.column() == 3) this->sil(row);
    });
    // Evaluated at the click, not here. With no current row it gives -1, which sec, duzenle and
    // sil ignore.
    auto current = [this] { return txt().hasCurrent() ? txt().current() : -1; };
    connect(sec, &QPushButton::clicked, this, [this, current] { this->sec(current()); });
    connect(duz, &QPushButton::clicked, this, [this, current] { this->duzenle(current()); });
    connect(sil, &QPushButton::clicked, this, [this, current] { this->sil(current()); });
    connect(yeni, &QPushButton::clicked, this, &Form_ss_txtdosya::yeni);
    row->addWidget(sec);
    row->addWidget(duz);
    row->addWidget(sil);
    row->addStretch(1);
    row->addWidget(yeni);
    row->addWidget(makeCloseButton());
    layout->addLayout(row);
    refresh();
    grid_->setFocus();
    resize(520, 420);
}

void Form_ss_txtdosya::refresh()
{
    // The layout in use in blue, the others in black.
    model_->refresh();
    ui::syncCurrent(grid_, model_);
}

// pickLayout answers with an error text, empty on success. A failure leaves the list open and
// redrawn; success closes it, and the opener can then look at form_yeri.
void Form_ss_txtdosya::sec(int row)
{
    if (row < 0) return;
    const QString failure = sinav::pickLayout(row);
    if (!failure.isEmpty()) {
        ui::notice(this, failure, 3);
        refresh();
        return;
    }
    accept();
}

// Both sql_yer and the current row must be set before openForm, because the name box reads them in
// its constructor. The refresh runs whether or not the name was saved.
void Form_ss_txtdosya::duzenle(int row)
{
    if (row < 0) return;
    g().sql_yer = recNoOf(row);
    txt().setCurrent(row);
    openForm(u"ss_txtdosya2"_s);
    refresh();
}

void Form_ss_txtdosya::sil(int row)
{
    if (row < 0) return;
    ResultSet& t = txt();
    // Read before the deletion, since the closing notice still needs the name when the row is
    // gone.
    const QString name = t.text(row, t.columnIndex(u"formadi")).trimmed();
    // The layout in use is refused before the question is asked.
    if (t.number(row, t.columnIndex(u"seciliform")).toDouble() == 1) {
        ui::notice(this, u"Kullanımda olan optik form silinemez.."_s, 3);
        return;
    }
    if (ui::ask(this, u"Optik Form "_s, name + u" Kayıt Tamamen Silinecek, emin misiniz ?"_s, ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    if (!sinav::deleteLayout(row)) {
        ui::notice(this, u"Kayıt silme hata !!"_s, 3);
        return;
    }
    ui::notice(this, name + u"  Kayıt silindi "_s, 3);
    accept();
}

void Form_ss_txtdosya::yeni()
{
    g().sql_yer = 0;
    openForm(u"ss_txtdosya2"_s);
    refresh();
}

Form_ss_txtdosya2::Form_ss_txtdosya2(QWidget* parent) : Form(parent)
{
    const auto& G = g();
    setObjectName(u"ss_txtdosya2"_s);
    setEscCloses(true);
    // The mode is fixed here, at opening; later changes of sql_yer do not affect it.
    creating_ = G.sql_yer.toLongLong() == 0;
    const QString title = creating_ ? u"Yeni Optik Form  Tanımla"_s : u"Optik Form  Bilgi Değişikliği"_s;
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, title, u"baslik"_s));
    QString current;
    if (!creating_ && txt().hasCurrent()) {
        // The box holds the name as stored: saved untouched, it goes back unchanged.
        current = txt().text(txt().current(), txt().columnIndex(u"formadi"));
        auto* old = new QLabel(current.trimmed(), this);
        old->setObjectName(u"eskiad"_s);
        layout->addWidget(old);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Optik Form Adı  :"_s, this));
    name_ = new QLineEdit(current, this);
    name_->setObjectName(u"formadi"_s);
    platform::ui::limitTyping(name_, 15);
    row->addWidget(name_);
    layout->addLayout(row);
    addSaveRow(layout, [this] { onayla(); }, u"Onayla"_s);
    name_->setFocus();
}

// A new name travels untrimmed in baslik4 to yenioptikform; a rename goes as a column and value
// pair in alanlar to sql_yaz. After a failed rename the box stays open for another try, while the
// create path closes after its notice.
void Form_ss_txtdosya2::onayla()
{
    auto& G = g();
    if (creating_) {
        if (name_->text().trimmed().isEmpty()) {
            ui::notice(this, u"Form Adı Boş Geçilemez.."_s, 3);
            return;
        }
        G.baslik4 = name_->text();
        sinav::yenioptikform(G.ak_sinav.toInt());
        if (G.hata != u"0") ui::notice(this, u"Yeni Optik Form Kaydı Oluşturulamadı"_s, 3);
        accept();
        return;
    }
    G.alanlar = {{u"formadi"_s, name_->text()}};
    opf::sql_yaz(G.sql_txt, u"cur_txt"_s, true);
    if (G.hata != u"0") {
        ui::notice(this, G.hata, 3);
        return;
    }
    accept();
}
