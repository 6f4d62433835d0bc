/*
 * Moves students between two grids and runs reports over several exams for the chosen ones. The
 * grids show the shared result sets cur_ogrenci_2 and cur_ogrenci_3, while hidden_ holds the row
 * numbers that have left the first list. Each move edits that set and then calls refilter, which
 * rebuilds the filter and redraws both sides. The mode read from the globals in the constructor
 * decides which option widgets exist, so a report handler may only run in a mode that built its
 * widgets. A handler calls fulldosya before the step that fills its own result set, and ends in
 * preview or the spreadsheet writer.
 */
#include "exam_reports/forms/sss_rapor1.h"

#include "core/globals.h"
#include "exam_reports/forms/result_print.h"
#include "core/install_settings.h"
#include "exam_reports/rapor0.h"
#include "exam_reports/rapor1.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace sinav::forms {

namespace {

// The initialiser runs during static initialisation, which makes the form known by its name before
// anything asks for it.
[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_rapor1"_s, [](QWidget* parent) { return new Form_sss_rapor1(parent); });

ResultSet& cur(const QString& n) { return platform::cursor(n); }

// One column set serves both lists, so these field names must exist in cur_ogrenci_2 and
// cur_ogrenci_3 alike.
const QList<ui::GridColumn> kStudentColumns{{u"no"_s, u"No"_s, 60},
                                            {u"adisoyadi"_s, u"Adı Soyadı"_s, 170},
                                            {u"okul"_s, u"Okul"_s, 60},
                                            {u"sinif"_s, u"Sınıf"_s, 60}};

// Edit triggers are off because a double click moves a student and typed letters search the level
// list; neither may open a cell editor.
QTableView* grid(QWidget* parent, const QString& name, ui::ResultSetModel* model)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    ui::setupGrid(v, model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

}  // namespace

Form_sss_rapor1::Form_sss_rapor1(QWidget* parent) : Form(parent)
{
    auto& G = g();
    // The mode is copied once, so a later change of the global cannot put the handlers out of step
    // with the widgets built below.
    mode_ = G.sin_islem;
    setObjectName(u"sss_rapor1"_s);
    setWindowTitle(u"Genel Sınav Raporları"_s);
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    // Without a prepared level list the set has no structure; these columns let the grid and the
    // columnIndex lookups work on an empty list.
    if (o2.columnCount() == 0) {
        o2.setColumns({platform::ColumnDef::text(u"no"_s, 10), platform::ColumnDef::text(u"adisoyadi"_s, 30),
                       platform::ColumnDef::text(u"okul"_s, 8), platform::ColumnDef::text(u"sinif"_s, 15),
                       platform::ColumnDef::text(u"bolum"_s, 5), platform::ColumnDef::numeric(u"rec_no"_s, 10)});
    }
    // The chosen list has to be open before its model takes cur_ogrenci_3 further down.
    chosenListOpen();
    // Set by hand to match the first entry of the class box, because the box is not yet connected
    // while it is being filled.
    G.secsinif = u"Tümü"_s;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"Genel Sınav Raporları"_s, this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* subtitle = new QLabel(seviyeBasligi(), this);
    subtitle->setObjectName(u"altbaslik"_s);
    layout->addWidget(subtitle);

    auto* classRow = new QFormLayout;
    class_ = new QComboBox(this);
    class_->setObjectName(u"sinif"_s);
    class_->addItem(u"Tümü"_s);
    const ResultSet& sn = cur(u"siniflar"_s);
    for (int r : sn.view()) class_->addItem(sn.text(r, 0).trimmed());
    classRow->addRow(u"Sınıf"_s, class_);
    layout->addLayout(classRow);
    // Connected only after the items are in: adding the first one changes the current text and
    // would call sinifSec, whose refilter uses models and grids that do not exist at that point.
    connect(class_, &QComboBox::currentTextChanged, this, [this](const QString& s) { sinifSec(s); });

    auto* lists = new QHBoxLayout;
    leftModel_ = new ui::ResultSetModel(this);
    leftModel_->setResultSet(&o2, kStudentColumns);
    left_ = grid(this, u"ogrenciler"_s, leftModel_);
    lists->addWidget(left_, 1);
    auto* moves = new QVBoxLayout;
    struct Move {
        const char16_t* text;
        const char16_t* name;
        void (Form_sss_rapor1::*act)();
    };
    for (const Move& m : {Move{u"Öğrenciyi seç", u"sec", &Form_sss_rapor1::secOgrenci},
                          Move{u"Öğrenci çıkar", u"cikar", &Form_sss_rapor1::cikarOgrenci},
                          Move{u"Tümünü seç", u"tumsec", &Form_sss_rapor1::tumunuSec},
                          Move{u"Tümünü temizle", u"temizle", &Form_sss_rapor1::tumunuTemizle}}) {
        QPushButton* b = ui::plainButton(this, QString::fromUtf16(m.text), QString::fromUtf16(m.name));
        b->setToolTip(b->text());
        connect(b, &QPushButton::clicked, this, m.act);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    lists->addLayout(moves);
    chosenModel_ = new ui::ResultSetModel(this);
    chosenModel_->setResultSet(&cur(u"cur_ogrenci_3"_s), kStudentColumns);
    chosen_ = grid(this, u"secilenler"_s, chosenModel_);
    lists->addWidget(chosen_, 1);
    layout->addLayout(lists, 2);
    // Double clicks lead to the same methods as the buttons, so either way of moving a student
    // keeps hidden_ in step with the chosen list.
    connect(left_, &QTableView::doubleClicked, this, &Form_sss_rapor1::secOgrenci);
    // The filter sees the keys before the view does, which lets the type-ahead take them. The
    // chosen list has none.
    left_->installEventFilter(this);
    connect(chosen_, &QTableView::doubleClicked, this, &Form_sss_rapor1::cikarOgrenci);

    examModel_ = new ui::ResultSetModel(this);
    ResultSet& exams = cur(u"cur_sinav"_s);
    examModel_->setResultSet(&exams, exam_reports::forms::tickedExamColumns(exams, u"Katılım"_s));
    exams_ = grid(this, u"sinavlar"_s, examModel_);
    layout->addWidget(exams_, 1);

    auto* panel = new QHBoxLayout;
    // Widgets of the other modes stay null. Only rebuildCriteria checks for that; goster and
    // grafikler rely on being reached from the buttons made here.
    if (mode_ == u"karne") {
        QPushButton* b = ui::plainButton(this, u"Seçili sınavlar - Toplu sınav karnesi - 1"_s, u"karne"_s);
        connect(b, &QPushButton::clicked, this, &Form_sss_rapor1::karne);
        panel->addWidget(b);
    } else if (mode_ == u"ortalama") {
        puan_ = new QCheckBox(u"Puan ortalamaları"_s, this);
        puan_->setObjectName(u"puan"_s);
        puan_->setChecked(true);
        testNet_ = new QCheckBox(u"Test Net ortalamaları"_s, this);
        testNet_->setObjectName(u"testnet"_s);
        subNet_ = new QCheckBox(u"Alt ders Net ortalamaları"_s, this);
        subNet_->setObjectName(u"dersnet"_s);
        auto* boxes = new QVBoxLayout;
        // puan_ already has its tick when the signals are connected, so the first fill of the
        // criterion list comes from the explicit call below, once criterion_ exists.
        for (QCheckBox* c : {puan_, testNet_, subNet_}) {
            boxes->addWidget(c);
            connect(c, &QCheckBox::toggled, this, &Form_sss_rapor1::rebuildCriteria);
        }
        panel->addLayout(boxes);
        auto* crit = new QVBoxLayout;
        crit->addWidget(new QLabel(u"Sıralama kriteri"_s, this));
        criterion_ = new QComboBox(this);
        criterion_->setObjectName(u"kriter"_s);
        crit->addWidget(criterion_);
        panel->addLayout(crit, 1);
        excel_ = new QCheckBox(u"Excel"_s, this);
        excel_->setObjectName(u"excel"_s);
        panel->addWidget(excel_);
        QPushButton* b = ui::plainButton(this, u"Göster"_s, u"goster"_s);
        connect(b, &QPushButton::clicked, this, &Form_sss_rapor1::goster);
        panel->addWidget(b);
        rebuildCriteria();
    } else if (mode_ == u"n") {
        tests_ = new QCheckBox(u"Ana Testler"_s, this);
        tests_->setObjectName(u"anatest"_s);
        tests_->setChecked(true);
        subLessons_ = new QCheckBox(u"Alt dersler"_s, this);
        subLessons_->setObjectName(u"altders"_s);
        panel->addWidget(tests_);
        panel->addWidget(subLessons_);
        QPushButton* b = ui::plainButton(this, u"Başarı grafikleri"_s, u"grafik"_s);
        connect(b, &QPushButton::clicked, this, &Form_sss_rapor1::grafikler);
        panel->addWidget(b);
    } else if (mode_ == u"t") {
        // Prepares the dersler set before the model is attached to it.
        derslerYap();
        subjectModel_ = new ui::ResultSetModel(this);
        subjectModel_->setResultSet(&cur(u"dersler"_s), {{u"dersadi"_s, u"Ders adı"_s, 160}});
        subjects_ = grid(this, u"dersler"_s, subjectModel_);
        subjects_->setMaximumHeight(160);
        panel->addWidget(subjects_, 1);
        QPushButton* b = ui::plainButton(this, u"Başarı grafikleri"_s, u"grafik"_s);
        connect(b, &QPushButton::clicked, this, &Form_sss_rapor1::grafikler);
        panel->addWidget(b);
    }
    panel->addStretch(1);
    panel->addWidget(makeCloseButton());
    layout->addLayout(panel);
    // hidden_ is empty here, so this first pass shows the whole level list and puts both grids on
    // their current rows.
    refilter();
    class_->setFocus();
    resize(860, 640);
}

Form_sss_rapor1::~Form_sss_rapor1()
{
    // The class filter and hidden rows stay on the level list until the next preparation.
}

// Puts the keyboard into the level list, where the type-ahead listens.
void Form_sss_rapor1::activate() { left_->setFocus(); }

// Type-ahead in the level list: a space and the letters build the text, Backspace takes the
// last character back; the first student in name order that starts with it becomes current.
bool Form_sss_rapor1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == left_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Chopping an empty text does nothing, so extra Backspaces are harmless; they are still
        // taken from the view.
        if (k->key() == Qt::Key_Backspace) {
            search_.chop(1);
        } else if (t.size() == 1 && (t[0] == u' ' || t[0].unicode() > 64) && !(k->modifiers() & Qt::ControlModifier)) {
            // Code points above 64 let letters through, Turkish ones included, but not digits: the
            // digit 9 is 57, so it falls to the branch below and ends the search.
            search_ += t;
        } else {
            // Shift alone keeps the text, so a capital can be typed in mid-word. Any other key,
            // such as an arrow, clears it and goes on to the view.
            if (k->key() != Qt::Key_Shift) search_.clear();
            return Form::eventFilter(watched, e);
        }
        ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
        // On a miss the grid is not moved, yet the letter stays in search_ until Backspace or a
        // clearing key removes it.
        if (!search_.isEmpty() && o2.seek(search_)) ui::syncCurrent(left_, leftModel_);
        // Taking the event keeps the view's own keyboard search from acting on the same key.
        return true;
    }
    return Form::eventFilter(watched, e);
}

// Shows a row when it is not in hidden_ and its class equals g().secsinif; "Tümü" or a missing
// class column lets every class pass. Call it after each change to either, since the filter does
// not follow them by itself.
void Form_sss_rapor1::refilter()
{
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    const QString sinif = g().secsinif;
    const int cs = o2.columnIndex(u"sinif");
    // The filter gets its own copies because it stays on the shared set after this call and even
    // after the form is gone.
    const std::set<int> hidden = hidden_;
    o2.setFilter([sinif, cs, hidden](const ResultSet& rs, int row) {
        if (hidden.count(row)) return false;
        return sinif == u"Tümü" || cs < 0 || rs.text(row, cs).trimmed() == sinif;
    });
    // A current row that the new filter hides gives way to the first visible one; otherwise the
    // user's place is kept.
    if (!o2.hasCurrent() || o2.positionOf(o2.current()) < 0) o2.goFirst();
    leftModel_->refresh();
    chosenModel_->refresh();
    // The models are refreshed first, so that the current row is looked up among the rows now
    // shown.
    ui::syncCurrent(left_, leftModel_);
    ui::syncCurrent(chosen_, chosenModel_);
}

// Stores the class in the globals, where refilter reads it; an empty text counts as all classes.
void Form_sss_rapor1::sinifSec(const QString& sinif)
{
    g().secsinif = sinif.isEmpty() ? u"Tümü"_s : sinif;
    refilter();
}

// Copies the current student to the chosen list and hides the row here. A row outside the filter
// or with a blank name is left alone.
void Form_sss_rapor1::secOgrenci()
{
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    if (!o2.hasCurrent() || o2.positionOf(o2.current()) < 0) return;
    const int row = o2.current();
    if (o2.text(row, o2.columnIndex(u"adisoyadi")).trimmed().isEmpty()) return;
    chooseStudent(row);
    hidden_.insert(row);
    // The step forward comes before the new filter. With rows 3, 4 and 5 shown and 4 current, 5
    // becomes current and then 4 is hidden. If there is no next row, refilter falls back to the
    // first.
    o2.goNext();
    refilter();
    left_->setFocus();
}

void Form_sss_rapor1::cikarOgrenci()
{
    ResultSet& o3 = cur(u"cur_ogrenci_3"_s);
    if (!o3.hasCurrent()) return;
    const int row = o3.current();
    // zuvyer is the row number in the level list plus one: a 5 here brings back row 4. It must be
    // read before the row is removed.
    const int zuvyer = int(o3.number(row, o3.columnIndex(u"zuvyer")).wholePart());
    hidden_.erase(zuvyer - 1);
    o3.removeRow(row);
    o3.goFirst();
    refilter();
    chosen_->setFocus();
}

// Walks the row numbers rather than the filtered view, so students of other classes are chosen
// too, whatever the class box says. The list is opened anew first, so nobody already chosen
// appears twice.
void Form_sss_rapor1::tumunuSec()
{
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    chosenListOpen();
    // The list has just been reopened, so the model is given the set and its columns again before
    // refilter refreshes it.
    chosenModel_->setResultSet(&cur(u"cur_ogrenci_3"_s), kStudentColumns);
    hidden_.clear();
    for (int r = 0; r < o2.rowCount(); ++r) {
        if (o2.isRemoved(r)) continue;
        chooseStudent(r);
        hidden_.insert(r);
    }
    cur(u"cur_ogrenci_3"_s).goFirst();
    refilter();
}

// Emptying hidden_ brings all students back, but the class picked in the box still applies through
// refilter.
void Form_sss_rapor1::tumunuTemizle()
{
    chosenListOpen();
    chosenModel_->setResultSet(&cur(u"cur_ogrenci_3"_s), kStudentColumns);
    hidden_.clear();
    cur(u"cur_ogrenci_2"_s).goFirst();
    refilter();
}

// Fills the sort list from the headings that baslikalantespit puts into g().ortbaslik for the
// ticked averages. Without a criterion box there is nothing to do.
void Form_sss_rapor1::rebuildCriteria()
{
    if (!criterion_) return;
    AverageChoice c{puan_->isChecked(), testNet_->isChecked(), subNet_->isChecked()};
    baslikalantespit(c);
    criterion_->clear();
    // Headings count from 1 and end at the first empty one, 30 at most. Entry order must stay
    // theirs, because goster turns the list index back into a heading number.
    for (int i = 1; i <= 30 && !g().ortbaslik.value(i).isEmpty(); ++i) criterion_->addItem(g().ortbaslik.value(i));
    criterion_->setCurrentIndex(0);
}

// Returns false after a warning when the layout cannot be opened, otherwise the answer of
// previewReport. The source goes by name, so the caller must have filled that set.
bool Form_sss_rapor1::preview(const QString& name, const QString& source, const QString& title)
{
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), name, &error);
    if (!layout) {
        ui::warn(this, title, error);
        return false;
    }
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(source);
    return ui::previewReport(this, r, title);
}

void Form_sss_rapor1::karne()
{
    // Nothing comes between this and the preview: the card layout reads cur_sele1_4 as it stands
    // after this call.
    fulldosya();
    preview(u"webyazici1s\\sss_tumkarne1"_s, u"cur_sele1_4"_s, u"Seçili sınavlar - Toplu sınav karnesi - 1"_s);
}

void Form_sss_rapor1::goster()
{
    AverageChoice c{puan_->isChecked(), testNet_->isChecked(), subNet_->isChecked()};
    fulldosya();
    ortalamabul(c);
    // The list index counts from 0 and the criteria from 1, so the third entry, index 2, sorts by
    // criterion 3. The averages must exist before they can be sorted.
    ortalamaSirala(criterion_->currentIndex() + 1);
    if (excel_->isChecked()) {
        const QString path = ui::askSaveFileName(this, u"ortalama dosya"_s, u"xls"_s, u"ortalama"_s);
        // Cancelling the dialog ends quietly; the averages have been worked out by then, but no
        // file is written.
        if (path.isEmpty()) return;
        QString error;
        if (!platform::sheet::writeExcel5(cur(u"tumsinav_ort"_s), path, &error))
            ui::warn(this, u"Kaydetme hatası"_s, error);
        return;
    }
    // Run after the sort. The preview reads tumsinav_ort_baski, while the spreadsheet above takes
    // tumsinav_ort directly.
    const QString layout = ortalamaBaskisi();
    preview(layout, u"tumsinav_ort_baski"_s, g().sirakriter);
}

// Both modes draw from the grafik set but use different layouts: mode n takes tests and
// sub-lessons by tick, the other takes the single lesson current in the grid.
void Form_sss_rapor1::grafikler()
{
    if (mode_ == u"n") {
        if (!tests_->isChecked() && !subLessons_->isChecked()) {
            ui::notice(this, u"Test veya ders seçimi yapmalısınız"_s, 3);
            return;
        }
        fulldosya();
        grafikTumu(tests_->isChecked(), subLessons_->isChecked());
        preview(u"webyazici1s\\sss_tumsnv2k"_s, u"grafik"_s, u"Başarı grafikleri"_s);
        return;
    }
    const ResultSet& d = cur(u"dersler"_s);
    fulldosya();
    // Columns 1 and 2 of dersler are read by position, so their order matters to this call.
    // Without a current lesson both numbers are 0.
    if (d.hasCurrent()) grafikDers(int(d.number(d.current(), 1).wholePart()), int(d.number(d.current(), 2).wholePart()));
    else grafikDers(0, 0);
    preview(u"webyazici1s\\sss_tumsnv2kt"_s, u"grafik"_s, u"Başarı grafikleri"_s);
}

}  // namespace sinav::forms
