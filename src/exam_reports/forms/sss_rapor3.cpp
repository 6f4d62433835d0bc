/*
 * Reports topic success from three starting points: a topic, a student or a class. The constructor
 * prepares the topic rows and the grids over the shared result sets; the current rows then tell
 * the handlers what to report on. A handler puts its selection into the globals, gathers the range
 * options, calls the routine that fills sil4 or sil5, and passes that set's name to output for
 * preview or export. The class box works twice: it filters the student grid and, through
 * g().suzisim, goes into the topic report by students.
 */
#include "exam_reports/forms/sss_rapor3.h"

#include "core/globals.h"
#include "exam_reports/forms/result_print.h"
#include "core/install_settings.h"
#include "exam_reports/rapor0.h"
#include "exam_reports/rapor3.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace sinav::forms {

namespace {

// The value itself is not read; the initialiser is there for its side effect of registering the
// form under this name.
[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_rapor3"_s, [](QWidget* parent) { return new Form_sss_rapor3(parent); });

ResultSet& cur(const QString& n) { return platform::cursor(n); }

// The view is a child of parent, so Qt deletes it together with the form.
QTableView* grid(QWidget* parent, const QString& name, ui::ResultSetModel* model)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    ui::setupGrid(v, model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

// An option group as a drop-down list: its choices worth 1, 2, ...
QComboBox* choices(QWidget* parent, QBoxLayout* into, const QString& name, const QStringList& captions, int chosen)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(captions);
    // chosen counts from 1, as option() does when reading back: 2 selects the second caption, at
    // index 1.
    c->setCurrentIndex(chosen - 1);
    into->addWidget(c);
    return c;
}

// Turns the list index into the number the report routines get, so the order of the captions is
// part of their meaning and must not be changed alone.
int option(const QComboBox* c) { return c->currentIndex() + 1; }

}  // namespace

Form_sss_rapor3::Form_sss_rapor3(QWidget* parent) : Form(parent)
{
    setObjectName(u"sss_rapor3"_s);
    setWindowTitle(u"Konu - Öğrenci - Sınıf Raporları"_s);
    QStringList notices;
    // With cur_tsinav in place the topic rows are counted from it and may bring notices; otherwise
    // tumkonu1Yap is called instead. Either way this comes before the topic model takes tumkonu1.
    if (cur(u"cur_tsinav"_s).columnCount() > 0) konuSatirlari(&notices);
    else tumkonu1Yap();
    for (const QString& n : notices) ui::notice(this, n, 3);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"Konu - Öğrenci - Sınıf Raporları"_s, this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* subtitle = new QLabel(seviyeBasligi(), this);
    subtitle->setObjectName(u"altbaslik"_s);
    layout->addWidget(subtitle);

    auto* options = new QHBoxLayout;
    auto* rangeBox = new QGroupBox(u"Başarı seviye aralığı"_s, this);
    auto* rl = new QVBoxLayout(rangeBox);
    auto* bounds = new QHBoxLayout;
    // The starting bounds 0 and 100 span all that the boxes allow; the range narrows only when the
    // user changes them.
    lower_ = new QSpinBox(rangeBox);
    lower_->setObjectName(u"aralik1"_s);
    lower_->setRange(0, 100);
    lower_->setValue(0);
    upper_ = new QSpinBox(rangeBox);
    upper_->setObjectName(u"aralik2"_s);
    upper_->setRange(0, 100);
    upper_->setValue(100);
    bounds->addWidget(lower_);
    bounds->addWidget(upper_);
    rl->addLayout(bounds);
    range_ = choices(rangeBox, rl, u"aralikrenk"_s, {u"Yalnızca Başarı Aralığını Göster"_s, u"Aralık dışını renklendir"_s}, 2);
    options->addWidget(rangeBox);
    auto* orderBox = new QGroupBox(u"Sıralama"_s, this);
    auto* ol = new QVBoxLayout(orderBox);
    order_ = choices(orderBox, ol, u"sira"_s, {u"Başarı Puanı Sıralı"_s, u"İsim Sıralı"_s, u"Numara Sıralı"_s}, 1);
    options->addWidget(orderBox);
    auto* outBox = new QGroupBox(u"Çıktı"_s, this);
    auto* xl = new QVBoxLayout(outBox);
    out_ = choices(outBox, xl, u"cikti"_s, {u"Yazıcı"_s, u"Excel"_s}, 1);
    options->addWidget(outBox);
    auto* classCol = new QVBoxLayout;
    classCol->addWidget(new QLabel(u"Sınıfı"_s, this));
    class_ = new QComboBox(this);
    class_->setObjectName(u"suzisim"_s);
    // The blank first entry stands for no class filter: sinifSec clears the filter on an empty
    // text, and the button for all classes simply selects this entry.
    class_->addItem(QString());
    const ResultSet& sn = cur(u"siniflar"_s);
    for (int r : sn.view()) class_->addItem(sn.text(r, 0).trimmed());
    classCol->addWidget(class_);
    QPushButton* allClasses = ui::plainButton(this, u"Tüm Sınıflar"_s, u"tumsiniflar"_s);
    classCol->addWidget(allClasses);
    classCol->addStretch(1);
    options->addLayout(classCol);
    layout->addLayout(options);
    // Connected after the box is filled, since the first item would otherwise call sinifSec while
    // studentModel_ is still null.
    connect(class_, &QComboBox::currentTextChanged, this, [this](const QString& s) { sinifSec(s); });
    connect(allClasses, &QPushButton::clicked, this, [this] { class_->setCurrentIndex(0); });

    // The ticked exams the topic rows were counted from.
    examModel_ = new ui::ResultSetModel(this);
    ResultSet& exams = cur(u"cur_sinav"_s);
    examModel_->setResultSet(&exams, exam_reports::forms::tickedExamColumns(exams, u"Sınav Id"_s));
    exams_ = grid(this, u"sinavlar"_s, examModel_);
    exams_->setMaximumHeight(120);
    layout->addWidget(exams_);

    auto* lists = new QGridLayout;
    topicModel_ = new ui::ResultSetModel(this);
    topicModel_->setResultSet(&cur(u"tumkonu1"_s), {{u"wtest"_s, u"Test Adı"_s, 100},
                                                    {u"wders"_s, u"Alt Ders"_s, 100},
                                                    {u"konu"_s, u"Konu Adı"_s, 260}});
    topics_ = grid(this, u"konular"_s, topicModel_);
    // The selection model comes with the view's model, so this has to follow grid(). Setting
    // another model on the view later would replace it and lose the connection.
    connect(topics_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { takeTopic(); });
    lists->addWidget(topics_, 0, 0, 1, 2);
    QPushButton* byStudents = ui::plainButton(this, u"Öğrenciler"_s, u"ogrenciler"_s);
    QPushButton* byClasses = ui::plainButton(this, u"Sınıflar"_s, u"siniflar"_s);
    connect(byStudents, &QPushButton::clicked, this, [this] { konuRaporu(1); });
    connect(byClasses, &QPushButton::clicked, this, [this] { konuRaporu(2); });
    auto* topicButtons = new QHBoxLayout;
    topicButtons->addWidget(byStudents);
    topicButtons->addWidget(byClasses);
    topicButtons->addStretch(1);
    lists->addLayout(topicButtons, 1, 0, 1, 2);

    studentModel_ = new ui::ResultSetModel(this);
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    // The student list may have no structure yet; the grid then gets no columns instead of names
    // the set does not have.
    studentModel_->setResultSet(&o2, o2.hasColumn(u"adisoyadi") ? QList<ui::GridColumn>{{u"sinif"_s, u"Sınıf"_s, 60},
                                                                                       {u"no"_s, u"No"_s, 60},
                                                                                       {u"adisoyadi"_s, u"Adı Soyadı"_s, 180}}
                                                                : QList<ui::GridColumn>{});
    students_ = grid(this, u"ogrencilistesi"_s, studentModel_);
    lists->addWidget(students_, 2, 0);
    classModel_ = new ui::ResultSetModel(this);
    // The same guard for the class list, which also feeds the class box above.
    classModel_->setResultSet(&cur(u"siniflar"_s), cur(u"siniflar"_s).hasColumn(u"sinif")
                                                        ? QList<ui::GridColumn>{{u"sinif"_s, u"SINIF ADI"_s, 120}}
                                                        : QList<ui::GridColumn>{});
    classes_ = grid(this, u"sinifliste"_s, classModel_);
    lists->addWidget(classes_, 2, 1);
    auto* sb = new QHBoxLayout;
    auto* cb = new QHBoxLayout;
    // Describes one report button; row decides whether it stands under the student grid (sb) or
    // the class grid (cb).
    struct B {
        QHBoxLayout* row;
        const char16_t* text;
        const char16_t* name;
        std::function<void()> act;
    };
    // The flag passed on picks the report: false for the detailed topic table, true for the
    // success range.
    for (const B& b : {B{sb, u"Ayrıntılı Konu Tablosu", u"ograyrinti", [this] { ogrenciRaporu(false); }},
                       B{sb, u"Konu Başarı Aralığı", u"ograralik", [this] { ogrenciRaporu(true); }},
                       B{cb, u"Ayrıntılı Konu Tablosu", u"sinifayrinti", [this] { sinifRaporu(false); }},
                       B{cb, u"Konu Başarı Aralığı", u"sinifaralik", [this] { sinifRaporu(true); }}}) {
        QPushButton* p = ui::plainButton(this, QString::fromUtf16(b.text), QString::fromUtf16(b.name));
        // connect keeps its own copy of act, so the button works after this temporary list is
        // gone. With the form as context the connection ends when the form does.
        connect(p, &QPushButton::clicked, this, b.act);
        b.row->addWidget(p);
    }
    lists->addLayout(sb, 3, 0);
    lists->addLayout(cb, 3, 1);
    layout->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);
    // The set is positioned first and the grid follows. takeTopic is then called directly, so the
    // globals are filled even if the sync raises no row change.
    cur(u"tumkonu1"_s).goFirst();
    ui::syncCurrent(topics_, topicModel_);
    takeTopic();
    lower_->setFocus();
    resize(900, 680);
}

// Copies the current topic into the globals. All three texts are needed, as they together are what
// the report routines get to tell the topic by. Without a current row the earlier values stay.
void Form_sss_rapor3::takeTopic()
{
    const ResultSet& t = cur(u"tumkonu1"_s);
    if (!t.hasCurrent()) return;
    auto& G = g();
    G.aktiftest = t.text(t.current(), t.columnIndex(u"wtest")).trimmed();
    G.aktifders = t.text(t.current(), t.columnIndex(u"wders")).trimmed();
    G.aktifkonu = t.text(t.current(), t.columnIndex(u"konu")).trimmed();
}

// Filters the student list by the start of the class name: "8" keeps 8A and 8B, while "8A" does
// not keep a plain 8. If the class column is missing, a chosen class hides every row.
void Form_sss_rapor3::sinifSec(const QString& sinif)
{
    g().suzisim = sinif.trimmed();
    ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    const int cs = o2.columnIndex(u"sinif");
    // Copied into the filter, which stays on the set after this call returns.
    const QString want = g().suzisim;
    if (want.isEmpty()) o2.clearFilter();
    else o2.setFilter([cs, want](const ResultSet& rs, int r) { return cs >= 0 && rs.text(r, cs).trimmed().startsWith(want); });
    // Moves into the new view, so that ogrenciRaporu, which works on the current row, does not
    // report on a student the filter has hidden.
    o2.goFirst();
    studentModel_->refresh();
    ui::syncCurrent(students_, studentModel_);
}

// Shows or exports a result set that the caller has just filled; source is its name.
void Form_sss_rapor3::output(const QString& layoutName, const QString& source, const QString& title)
{
    // The second choice writes the set's own data and needs no layout, so layoutName and title
    // play no part in it.
    if (option(out_) == 2) {
        ui::exportSheet(this, cur(source), platform::sheet::Format::Excel5, u"Excel Dosya Adı"_s);
        return;
    }
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), layoutName, &error);
    // A layout that cannot be opened ends in a warning with the reason, and no preview follows.
    if (!layout) {
        ui::warn(this, title, error);
        return;
    }
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(source);
    ui::previewReport(this, r, title);
}

// Builds the report for the current topic. Only the one by students takes the class from
// g().suzisim; the one by classes covers them without that restriction. Any kind other than 1
// means classes.
void Form_sss_rapor3::konuRaporu(int kind)
{
    // Read again here, so the globals match the topic that is current now even if something else
    // has set them since the last row change.
    takeTopic();
    // The third value tells how the bounds act: 1 shows only what lies within them, 2 colours what
    // lies outside. Bounds 40 and 70 with 1 thus ask for the results from 40 to 70 alone.
    const Range range{lower_->value(), upper_->value(), option(range_)};
    if (kind == 1) {
        konuOgrenci(range, g().suzisim, option(order_));
        output(u"webyazici1s\\sss_konuogrenci"_s, u"sil4"_s, u"Öğrenciler"_s);
    } else {
        konuSinif(range, option(order_));
        output(u"webyazici1s\\sss_konusinif"_s, u"sil5"_s, u"Sınıflar"_s);
    }
}

// Reports on the current student and does nothing when there is none. Both variants fill sil4, so
// only the layout tells them apart at the end.
void Form_sss_rapor3::ogrenciRaporu(bool rangeReport)
{
    const ResultSet& o2 = cur(u"cur_ogrenci_2"_s);
    if (!o2.hasCurrent()) return;
    auto& G = g();
    const int r = o2.current();
    // The name is passed to the routine as an argument; class and number are left in the globals
    // and so must be set before the call.
    G.aktifisim = o2.text(r, o2.columnIndex(u"adisoyadi")).trimmed();
    G.aktifsinif = o2.text(r, o2.columnIndex(u"sinif")).trimmed();
    G.aktifno = o2.text(r, o2.columnIndex(u"no")).trimmed();
    const Range range{lower_->value(), upper_->value(), option(range_)};
    if (rangeReport) ogrenciAralik(G.aktifisim.toString(), range);
    else ogrenciAyrinti(G.aktifisim.toString(), range);
    output(rangeReport ? u"webyazici1s\\sss_rapor2c"_s : u"webyazici1s\\sss_rapor2a"_s, u"sil4"_s,
           rangeReport ? u"Konu Başarı Aralığı"_s : u"Ayrıntılı Konu Tablosu"_s);
}

// Reports on the current class with the same result set and layouts as the student reports; does
// nothing without a current class.
void Form_sss_rapor3::sinifRaporu(bool rangeReport)
{
    const ResultSet& s = cur(u"siniflar"_s);
    if (!s.hasCurrent()) return;
    auto& G = g();
    // Name and number are emptied so that a student from an earlier report is not left standing
    // beside the class.
    G.aktifisim = QString();
    G.aktifno = QString();
    // The class name is taken by position, column 0, as the class box does when it is filled.
    G.aktifsinif = s.text(s.current(), 0).trimmed();
    const Range range{lower_->value(), upper_->value(), option(range_)};
    if (rangeReport) sinifAralik(G.aktifsinif.toString(), range);
    else sinifAyrinti(G.aktifsinif.toString(), range);
    output(rangeReport ? u"webyazici1s\\sss_rapor2c"_s : u"webyazici1s\\sss_rapor2a"_s, u"sil4"_s,
           rangeReport ? u"Konu Başarı Aralığı"_s : u"Ayrıntılı Konu Tablosu"_s);
}

}  // namespace sinav::forms
