/*
 * Counts the season's one-to-one lessons per person and month and lets the user go from the totals
 * down to the single lessons. The first form reads the lessons once into a shared state and offers
 * the ranking criteria; its two buttons build the table for students or teachers and open the
 * second form. There a month or total button filters the same lessons for the current row and
 * opens the third form with the list. The forms hand data on through named cursors, the shared
 * state and the global titles, so each of these must be filled before the next form is opened.
 */
#include "one_to_one/forms/bb_ist.h"

#include "core/globals.h"
#include "one_to_one/prints.h"
#include "platform/sheet/excel_writer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace one_to_one::forms {

namespace {
// Names of the shared cursors. The form that opens the next one fills the cursor, and the opened
// form looks it up by the same name.
const QString kTable = QStringLiteral("istatistik");
const QString kCriteria = QStringLiteral("siralama");
const QString kDrill = QStringLiteral("silbirebir");
}  // namespace

// The static local is created on the first call and lives until the program ends, so every caller
// gets the same object. The lessons and months in it must stay as they are while the table built
// from them is in use, because a drill-down filters them again.
StatsState& statsState()
{
    static StatsState s;
    return s;
}

// Opening this form starts the statistics afresh: the old state is dropped, the lessons are read,
// and the months and criteria are derived from them. The order matters, as the months come from
// the lessons and the criteria from the months.
Form_bb_ist1::Form_bb_ist1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("bb_ist1"));
    setWindowTitle(QStringLiteral("Birebir İstatistikleri"));
    StatsState& st = statsState();
    st = StatsState();
    ResultSet rows;
    // A result below 1 gives the notice and leaves the lessons empty; the form still opens, with
    // months and criteria worked out from an empty list.
    if (readSeasonLessons(Who::Everybody, 0, rows) < 1) platform::ui::notice(this, QStringLiteral("sql birebir  açılamadı"), 3);
    else st.lessons = lessonsOf(rows);
    st.months = statisticsMonths(st.lessons);
    ResultSet& crit = platform::cursor(kCriteria);
    crit = ResultSet({ColumnDef::text(QStringLiteral("siralama"), 35)});
    for (const QString& c : criteria(st.months)) crit.setValue(crit.appendRow(), 0, c);
    // Makes the first criterion current, so that the label and a button pressed straight away have
    // a row to work with.
    crit.goFirst();

    auto* top = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("siralama"));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&crit, {{QStringLiteral("siralama"), QStringLiteral("Sıralama Kriteri"), 260}});
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    top->addWidget(grid_, 1);
    current_ = new QLabel(this);
    // The lambda outlives this constructor and refers to the cursor itself, not to a copy, so that
    // result set has to stay alive as long as the form.
    auto showCurrent = [this, &crit] { current_->setText(crit.hasCurrent() ? crit.text(crit.current(), 0) : QString()); };
    showCurrent();
    // The view gets its selection model from setModel, so this connection has to come after it.
    // Setting another model later would bring a new selection model without this connection.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showCurrent);
    top->addWidget(current_);
    auto* row = new QHBoxLayout;
    auto* s = platform::ui::plainButton(this, QStringLiteral("ÖĞRENCİ ETÜT RAPORLARI"), QStringLiteral("ogrenci"));
    auto* t = platform::ui::plainButton(this, QStringLiteral("ÖĞRETMEN ETÜT RAPORLARI"), QStringLiteral("ogretmen"));
    connect(s, &QPushButton::clicked, this, [this] { build(true); });
    connect(t, &QPushButton::clicked, this, [this] { build(false); });
    row->addWidget(s);
    row->addWidget(t);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    grid_->setFocus();
}

// Stores the choice in the shared state, computes the table and opens the second form. That form
// reads titles, state and table in its constructor, hence openForm comes last.
void Form_bb_ist1::build(bool students)
{
    StatsState& st = statsState();
    const ResultSet& crit = platform::cursor(kCriteria);
    st.students = students;
    // Criteria count from 1: the third row has position 2 and gives 3. Without a current row the
    // first criterion is used.
    st.criterion = crit.hasCurrent() ? crit.positionOf(crit.current()) + 1 : 1;
    auto& G = g();
    G.prbaslik1 = students ? QStringLiteral("ÖĞRENCİ ETÜT RAPORLARI") : QStringLiteral("ÖĞRETMEN ETÜT RAPORLARI (Öğrenci sayısı)");
    G.prbaslik2 = crit.hasCurrent() ? crit.text(crit.current(), 0) : QString();
    platform::cursor(kTable) = statistics(st.lessons, st.months, students, st.criterion);
    openForm(QStringLiteral("bb_ist2"));
}

// Shows the table left in the cursor. Fixed column positions are used throughout: 2 name, 3 class
// or lesson, 4 total, 6 onwards the months, 18 the person's id.
Form_bb_ist2::Form_bb_ist2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("bb_ist2"));
    auto& G = g();
    const StatsState& st = statsState();
    setWindowTitle(G.prbaslik1.toString().isEmpty() ? QStringLiteral("ÖĞRENCİ ETÜT RAPORLARI") : G.prbaslik1.toString());
    ResultSet& table = platform::cursor(kTable);
    // With no table built yet, an empty one is made so that the columns named below exist.
    if (table.columnCount() == 0) table = statistics({}, st.months, st.students, 1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(G.prbaslik1.toString(), this));
    top->addWidget(new QLabel(G.prbaslik2.toString(), this));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("istatistik"));
    model_ = new platform::ui::ResultSetModel(this);
    QList<platform::ui::GridColumn> cols{{QStringLiteral("sirano"), QStringLiteral("Sıra"), 40},
                                         {QStringLiteral("xno"), QStringLiteral("No"), 55},
                                         {QStringLiteral("xisim"), QStringLiteral("Adı Soyadı"), 160},
                                         {QStringLiteral("xsinif"), st.students ? QStringLiteral("Sınıfı") : QStringLiteral("Ders Adı"), 70},
                                         {QStringLiteral("xtoplam"), QStringLiteral("Toplam birebir"), 60},
                                         {QStringLiteral("xort"), QStringLiteral("Aylık Ortalama"), 60}};
    // One grid column per month, named from 1: the first caption belongs to xaylar1, which is
    // table column 6.
    for (int m = 0; m < st.months.captions.size(); ++m)
        cols << platform::ui::GridColumn{QStringLiteral("xaylar%1").arg(m + 1), st.months.captions[m].simplified(), 60};
    model_->setResultSet(&table, cols);
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetail(); });
    top->addWidget(grid_, 1);

    auto* detail = new QGridLayout;
    name_ = platform::ui::displayField(this, QStringLiteral("isim"));
    detail->addWidget(name_, 0, 0, 1, 4);
    // Each month takes a button and a count field, four pairs to a row below the name. For m = 5
    // the button goes to row 2, column 2 and the field to column 3. Twelve months fill rows 1 to
    // 3, which leaves row 4 for the total.
    for (int m = 0; m < st.months.captions.size(); ++m) {
        auto* b = platform::ui::plainButton(this, st.months.captions[m].simplified(), QStringLiteral("ay%1").arg(m + 1));
        // The month is captured by value, since the loop variable is gone by the time of the
        // click. drill counts months from 1.
        connect(b, &QPushButton::clicked, this, [this, m] { drill(m + 1); });
        auto* f = platform::ui::displayField(this, QStringLiteral("sayi%1").arg(m + 1));
        counts_ << f;
        detail->addWidget(b, 1 + m / 4, (m % 4) * 2);
        detail->addWidget(f, 1 + m / 4, (m % 4) * 2 + 1);
    }
    auto* totalButton = platform::ui::plainButton(this, QStringLiteral("Toplam Birebir"), QStringLiteral("toplam"));
    // Month 0 stands for the total over all months.
    connect(totalButton, &QPushButton::clicked, this, [this] { drill(0); });
    total_ = platform::ui::displayField(this, QStringLiteral("toplamsayi"));
    detail->addWidget(totalButton, 4, 0);
    detail->addWidget(total_, 4, 1);
    top->addLayout(detail);

    auto* row = new QHBoxLayout;
    classes_ = new QComboBox(this);
    classes_->setObjectName(QStringLiteral("SINIFLAR"));
    // Collects the distinct values of column 3, cut to ten characters, for the class filter.
    QStringList names;
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString c = table.text(r, 3).left(10);
        if (!names.contains(c)) names << c;
    }
    std::sort(names.begin(), names.end());
    // Added after the sort so that it stays the last entry. The button below and send() recognise
    // "all classes" by that last position, not by its text.
    names << QStringLiteral("TÜM SINIF");
    classes_->addItems(names);
    classes_->setCurrentIndex(int(names.size()) - 1);
    auto* allClasses = platform::ui::plainButton(this, QStringLiteral("Tüm Sınıflar"), QStringLiteral("tumsiniflar"));
    connect(allClasses, &QPushButton::clicked, this, [this] { classes_->setCurrentIndex(classes_->count() - 1); });
    // In the teacher table column 3 holds a lesson name, so the class filter is hidden and send()
    // ignores it.
    classes_->setVisible(st.students);
    allClasses->setVisible(st.students);
    printer_ = new QRadioButton(QStringLiteral("Yazıcı"), this);
    auto* excel = new QRadioButton(QStringLiteral("Excel"), this);
    printer_->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(printer_);
    group->addButton(excel);
    auto* send = platform::ui::plainButton(this, QStringLiteral("Gönder"), QStringLiteral("gonder"));
    connect(send, &QPushButton::clicked, this, [this] { this->send(); });
    row->addWidget(classes_);
    row->addWidget(allClasses);
    row->addWidget(printer_);
    row->addWidget(excel);
    row->addWidget(send);
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    // Called by hand for the row that is current at the start, as the signal reports later changes
    // only. It must wait until the name, count and total fields exist.
    showDetail();
    grid_->setFocus();
}

// Fills the fields under the grid from the current row, or blanks them when there is none. Counts
// are shown as whole numbers.
void Form_bb_ist2::showDetail()
{
    const ResultSet& t = platform::cursor(kTable);
    const bool any = t.hasCurrent();
    name_->setText(any ? t.text(t.current(), 2).trimmed() + QStringLiteral("  ") + t.text(t.current(), 3).trimmed() : QString());
    // counts_ has one field per month in month order, so field m belongs to table column 6 + m.
    for (int m = 0; m < counts_.size(); ++m)
        counts_[m]->setText(any ? QString::number(t.number(t.current(), 6 + m).wholePart()) : QString());
    total_->setText(any ? QString::number(t.number(t.current(), 4).wholePart()) : QString());
}

// Copies the wanted rows into a separate result set, renumbers them and sends that copy to the
// printer preview or an Excel file.
void Form_bb_ist2::send()
{
    const StatsState& st = statsState();
    ResultSet& t = platform::cursor(kTable);
    // An empty name means no filter: teacher table, or the last entry chosen.
    const QString klass = st.students && classes_->currentIndex() < classes_->count() - 1 ? classes_->currentText() : QString();
    ResultSet out(t.columns());
    for (int p = 0; p < t.count(); ++p) {
        // Goes by position and translates it to a row number, so the copy follows the cursor's
        // order rather than the raw rows.
        const int r = t.rowAt(p);
        if (!klass.isEmpty() && t.text(r, 3) != klass) continue;
        const int to = out.appendRow();
        for (int c = 0; c < t.columnCount(); ++c) out.setValue(to, c, t.value(r, c));
        // The running number starts again at 1 for the rows sent: if the 3rd and 7th pass the
        // filter, they become 1 and 2. It is written to the shown table too, where rows left out
        // keep their number.
        out.setValue(to, 0, to + 1);
        t.setValue(r, 0, to + 1);
    }
    // The numbers were changed directly in the result set, behind the model, so the grid has to be
    // told.
    model_->refresh();
    if (printer_->isChecked()) {
        QString error;
        auto p = statsPrint(out, st.months, st.students, &error);
        if (p) platform::ui::previewReport(this, p->renderer());
        else platform::ui::warn(this, windowTitle(), error);
        return;
    }
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("Excel dosya adı"), QStringLiteral("xls"),
                                                       QStringLiteral("Öğrenciler"));
    // Without a file name nothing is written, though the new numbering stays in the grid.
    if (path.isEmpty()) return;
    QString error;
    if (!platform::sheet::writeExcel5(out, path, &error)) platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
}

// Opens the lessons behind one count of the current row. It does nothing without a current row or
// when the count is zero.
void Form_bb_ist2::drill(int month)
{
    const StatsState& st = statsState();
    const ResultSet& t = platform::cursor(kTable);
    if (!t.hasCurrent()) return;
    const int row = t.current();
    // Month 1 is column 6, hence 5 + month; the total is column 4.
    const int count = int(t.number(row, month == 0 ? 4 : 5 + month).wholePart());
    if (count == 0) return;
    // The id lies behind the month columns, which run from 6 to 17 in a table of twelve months.
    const qint64 id = t.number(row, 18).wholePart();
    const QString key = month > 0 ? st.months.keys.value(month - 1) : QString();
    const QString message = drillRefusal(id, key);
    // The key has four characters for the year, one separator, then the month, which may be padded
    // with blanks. For the total the key is empty, and both numbers become 0.
    const int year = key.left(4).toInt(), mon = key.mid(5).trimmed().toInt();
    if (!message.isEmpty()) {
        platform::ui::notice(this, message, 3);
        return;
    }
    // Month 0 is passed on for the total. The cursor has to be filled before openForm, as the
    // third form reads it while it is being built.
    platform::cursor(kDrill) = drillDown(st.lessons, st.students, id, year, month > 0 ? mon : 0);
    g().degisken1 = st.students ? QStringLiteral("ogrenci") : QStringLiteral("ogretmen");
    openForm(QStringLiteral("bb_ist3"));
}

// Lists the lessons left in the drill-down cursor and can print them. It changes none of them.
Form_bb_ist3::Form_bb_ist3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("bb_ist3"));
    setWindowTitle(QStringLiteral("Etüt İstatistikleri - Etütler"));
    setEscCloses(true);
    ResultSet& rs = platform::cursor(kDrill);
    // Opened without a drill-down, the form gets an empty list that still has the columns the grid
    // asks for.
    if (rs.columnCount() == 0) rs = drillDown({}, true, 0, 0, 0);
    auto* top = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("silbirebir"));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&rs, {{QStringLiteral("sirano"), QStringLiteral("Sıra No"), 45},
                               {QStringLiteral("derstar"), QStringLiteral("Tarih"), 80},
                               {QStringLiteral("saat1"), QStringLiteral("Saat"), 35},
                               {QStringLiteral("saat2"), QStringLiteral("Saat"), 45},
                               {QStringLiteral("ogrenci"), QStringLiteral("Öğrenci"), 130},
                               {QStringLiteral("ogretmen"), QStringLiteral("Öğretmen"), 130},
                               {QStringLiteral("sinif"), QStringLiteral("Sınıf"), 55},
                               {QStringLiteral("ders"), QStringLiteral("Ders"), 90},
                               {QStringLiteral("konu"), QStringLiteral("Konu"), 110},
                               {QStringLiteral("mekan"), QStringLiteral("Çalışma Salonu"), 90},
                               {QStringLiteral("sonuc"), QStringLiteral("Sonuç"), 45},
                               {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 100}});
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    top->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    auto* print = platform::ui::plainButton(this, QStringLiteral("Öğretmen - Öğrenci Etüt listesi"), QStringLiteral("liste"));
    connect(print, &QPushButton::clicked, this, [this] {
        g().baslik = QStringLiteral("Etüt İstatistikleri");
        QString error;
        // The cursor is looked up again at the click, so the print takes the rows it holds then. A
        // null result means the layout could not be opened, and the error text is shown instead.
        auto p = LayoutPrint::open(kListLayout, platform::cursor(kDrill), &error);
        if (p) platform::ui::previewReport(this, p->renderer());
        else platform::ui::warn(this, windowTitle(), error);
    });
    row->addWidget(print);
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    grid_->setFocus();
}

namespace {
// Runs during static initialisation, for its effect alone. The names must match those given to
// openForm. The && chain stops at the first registration that returns false, leaving the later
// forms unregistered.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("bb_ist1"), [](QWidget* p) { return new Form_bb_ist1(p); }) &&
    platform::ui::registerForm(QStringLiteral("bb_ist2"), [](QWidget* p) { return new Form_bb_ist2(p); }) &&
    platform::ui::registerForm(QStringLiteral("bb_ist3"), [](QWidget* p) { return new Form_bb_ist3(p); });
}

}  // namespace one_to_one::forms
