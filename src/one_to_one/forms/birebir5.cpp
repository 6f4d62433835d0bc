/*
 * Shows the lessons held in the shared silbirebir cursor and turns them into prints and export
 * files. The constructor builds the controls and ends in applyDates(), which puts the date range
 * from the globals ilktar and sontar on the cursor as a filter. Grid, detail boxes, prints and
 * exports of lessons then read that same cursor, so its filter, order and current row are state
 * they share. The class, note and held controls do not touch the grid; filter() reads them when a
 * list is printed. The penalty list stands apart and is made from cur_ogrenci.
 */
#include "one_to_one/forms/birebir5.h"

#include "core/globals.h"
#include "one_to_one/prints.h"
#include "platform/file/file_writer.h"
#include "platform/sheet/excel_writer.h"
#include "platform/text/turkish.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using core::g;
using platform::ResultSet;

namespace one_to_one::forms {

namespace {
const QString kList = QStringLiteral("silbirebir");

QString dateText(const QVariant& v)
{
    // An invalid date or one before 2020 gives an empty text: 31/12/2019 shows nothing, 01/01/2020
    // is shown. The null dates the constructor stores in ilktar and sontar therefore appear as
    // empty boxes.
    const QDate d = v.toDate();
    return d.isValid() && d.year() >= 2020 ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
}  // namespace

Form_birebir5::Form_birebir5(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("birebir5"));
    setWindowTitle(QStringLiteral("Birebir Listesi"));
    setEscCloses(true);
    auto& G = g();
    // The range lives in globals and would survive from an earlier opening, so both ends are
    // cleared before applyDates() reads them.
    G.ilktar = QDate();
    G.sontar = QDate();
    ResultSet& rs = platform::cursor(kList);
    rs.defineOrder(QStringLiteral("bbogren"), {QStringLiteral("ogrenci")});
    rs.defineOrder(QStringLiteral("bbogret"), {QStringLiteral("ogretmen")});
    // The cursor outlives the form and may still carry an order from before. The empty order name
    // is what sortBy() uses for sirane 1, the starting value of sirane_, so grid and printed list
    // agree from the start.
    rs.setOrder(QString());

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(G.baslik.toString(), this);
    title->setObjectName(QStringLiteral("baslik"));
    top->addWidget(title);

    auto* filters = new QGridLayout;
    top->addLayout(filters);
    from_ = platform::ui::displayField(this, QStringLiteral("ilktar"));
    to_ = platform::ui::displayField(this, QStringLiteral("sontar"));
    auto* change = platform::ui::plainButton(this, QStringLiteral("Tarih değiştir"), QStringLiteral("tarihdegistir"));
    connect(change, &QPushButton::clicked, this, [this] {
        // Both ends are copied before the date form opens and compared afterwards. Unchanged dates
        // leave the filter and the current row alone, while applyDates() would jump back to the
        // first row.
        const QVariant a = g().ilktar, b = g().sontar;
        openForm(QStringLiteral("tarihdegistir"));
        if (g().ilktar != a || g().sontar != b) applyDates();
    });
    filters->addWidget(new QLabel(QStringLiteral("Başlama tarihi"), this), 0, 0);
    filters->addWidget(from_, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Bitiş tarihi"), this), 0, 2);
    filters->addWidget(to_, 0, 3);
    filters->addWidget(change, 0, 4);
    classes_ = new QComboBox(this);
    classes_->setObjectName(QStringLiteral("sinif"));
    // This entry has to stay at index 0, because filter() takes index 0 to mean no class
    // restriction.
    classes_->addItem(QStringLiteral("Tüm Liste"));
    QStringList names;
    // The class names are gathered before applyDates() installs the new date filter, so a later
    // change of dates does not alter the choices. Names are trimmed before the duplicate test:
    // "8A" and "8A " give one entry.
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString c = rs.text(r, rs.columnIndex(u"sinif")).trimmed();
        if (!names.contains(c)) names << c;
    }
    std::sort(names.begin(), names.end());
    classes_->addItems(names);
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("aciklama"));
    held_ = new QCheckBox(QStringLiteral("Ders yapılanlar"), this);
    notHeld_ = new QCheckBox(QStringLiteral("Ders yapılmayanlar"), this);
    held_->setChecked(true);
    notHeld_->setChecked(true);
    byName_ = new QRadioButton(QStringLiteral("İsim sıralı"), this);
    // Needs no field of its own: radio buttons under one parent exclude each other, so byName_
    // being off means this one is on. The pair matters only to printPenalties().
    auto* byDate = new QRadioButton(QStringLiteral("Tarih sıralı"), this);
    byName_->setChecked(true);
    filters->addWidget(new QLabel(QStringLiteral("Sınıf"), this), 1, 0);
    filters->addWidget(classes_, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 1, 2);
    filters->addWidget(note_, 1, 3);
    filters->addWidget(held_, 2, 0);
    filters->addWidget(notHeld_, 2, 1);
    filters->addWidget(byName_, 2, 2);
    filters->addWidget(byDate, 2, 3);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    model_ = new platform::ui::ResultSetModel(this);
    // The first three columns are tied to the sirane numbers through the header click below;
    // moving them means changing sortBy() and printedRows() as well.
    model_->setResultSet(&rs, {{QStringLiteral("derstar"), QStringLiteral("Derstar"), 85},
                               {QStringLiteral("ogretmen"), QStringLiteral("Öğretmen"), 160},
                               {QStringLiteral("ogrenci"), QStringLiteral("Ogrenci"), 160},
                               {QStringLiteral("saat1"), QStringLiteral("Sa."), 35},
                               {QStringLiteral("saat2"), QStringLiteral("Saat"), 50},
                               {QStringLiteral("ders"), QStringLiteral("Ders"), 120}});
    // A row is white only when sonuc is present, not null and has the whole part 1. Any other
    // value, a null or a missing column gives the orange of a lesson not held.
    model_->setRowColour([](const ResultSet& r, int row) {
        const int c = r.columnIndex(u"sonuc");
        const bool held = c >= 0 && !r.isNull(row, c) && r.number(row, c).wholePart() == 1;
        return held ? QColor(Qt::white) : QColor(253, 148, 102);
    });
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        // Sections count from 0 and sirane from 1: a click on the teacher column, section 1, calls
        // sortBy(2). Clicks on the hour and lesson columns do nothing.
        if (s <= 2) sortBy(s + 1);
    });
    // Connected after setModel(), since a view gets a new selection model with each model it is
    // given.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetail(); });
    top->addWidget(grid_, 1);

    auto* detail = new QGridLayout;
    const QStringList captions{QStringLiteral("Ders tarihi"), QStringLiteral("Öğretmen"), QStringLiteral("Öğrenci"),
                               QStringLiteral("Sınıfı / No"),  QStringLiteral("saat"),     QStringLiteral("Ders Adı"),
                               QStringLiteral("Konusu"),       QStringLiteral("Çalışma yeri"), QStringLiteral("Açıklama")};
    // Three caption and box pairs go on each row: i = 4 lands on row 1, with its caption in column
    // 2 and its box in column 3. showDetail() fills the boxes by index, so its values must keep
    // the order of these captions.
    for (int i = 0; i < captions.size(); ++i) {
        auto* f = platform::ui::displayField(this, QStringLiteral("detay%1").arg(i));
        detail_ << f;
        detail->addWidget(new QLabel(captions[i], this), i / 3, (i % 3) * 2);
        detail->addWidget(f, i / 3, (i % 3) * 2 + 1);
    }
    top->addLayout(detail);

    auto* buttons = new QGridLayout;
    auto add = [&](int r, int c, const QString& caption, const QString& name, auto fn) {
        auto* b = platform::ui::plainButton(this, caption, name);
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b, r, c);
    };
    add(0, 0, QStringLiteral("Öğretmen - Öğrenci Etüt listesi"), QStringLiteral("liste1"), [this] { printList(); });
    add(0, 1, QStringLiteral("Öğretmenler için Etüt listesi"), QStringLiteral("liste2"), [this] { printTeachers(); });
    add(0, 2, QStringLiteral("Birebir fişi (Seçili kayıt)"), QStringLiteral("fis1"), [this] { printTicket(false); });
    add(0, 3, QStringLiteral("Birebir fişi  (Tüm kayıtlar)"), QStringLiteral("fis2"), [this] { printTicket(true); });
    matbu_ = new QCheckBox(QStringLiteral("matbu (logosuz)"), this);
    matbu_->setChecked(true);
    buttons->addWidget(matbu_, 0, 4);
    add(1, 0, QStringLiteral("Excel e   gönder"), QStringLiteral("excel"), [this] { exportSheet(); });
    add(1, 1, QStringLiteral("İnternet için CSV dosya oluştur"), QStringLiteral("csv"), [this] { exportCsv(); });
    add(1, 2, QStringLiteral("Cezlı Öğrenciler Listesi"), QStringLiteral("ceza"), [this] { printPenalties(); });
    buttons->addWidget(makeCloseButton(), 1, 4);
    top->addLayout(buttons);
    // Comes last because it writes to the date boxes, the model, the grid and the detail boxes,
    // which must all exist by now.
    applyDates();
    classes_->setFocus();
}

void Form_birebir5::applyDates()
{
    from_->setText(dateText(g().ilktar));
    to_->setText(dateText(g().sontar));
    const QDate a = g().ilktar.toDate(), b = g().sontar.toDate();
    ResultSet& rs = platform::cursor(kList);
    const int col = rs.columnIndex(u"derstar");
    // The dates and the column index are captured by value, so the filter keeps testing the old
    // range until this method runs again, even if the globals change.
    rs.setFilter([a, b, col](const ResultSet& r, int row) { return inDateRange(r.dateTime(row, col).date(), a, b); });
    // The row that was current may have dropped out of the new range, so the cursor moves to the
    // first one before the view is refreshed and synchronised with it. showDetail() is called
    // directly because currentRowChanged stays silent when the view's index does not change.
    rs.goFirst();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    showDetail();
}

void Form_birebir5::showDetail()
{
    const ResultSet& rs = platform::cursor(kList);
    const bool any = rs.hasCurrent();
    // Without a current row a blank LessonRow stands in, so building the texts is harmless, and
    // every box is then emptied. With one, class "8A " and number " 12" are joined as "8A / 12".
    const LessonRow r = any ? lessonAt(rs, rs.current()) : LessonRow();
    const QStringList v{r.derstar.isValid() ? r.derstar.toString(QStringLiteral("dd/MM/yyyy")) : QString(), r.ogretmen, r.ogrenci,
                        r.sinif.trimmed() + QStringLiteral(" / ") + r.ogno.trimmed(),
                        any ? QString::number(r.saat1) + u' ' + r.saat2 : QString(), r.ders, r.konu, r.mekan, r.aciklama};
    for (int i = 0; i < detail_.size(); ++i) detail_[i]->setText(any ? v[i] : QString());
}

void Form_birebir5::sortBy(int sirane)
{
    // Kept as well as applied, because printedRows() sorts its own copy of the rows by this
    // number. Values other than 2 and 3 select the cursor's natural order.
    sirane_ = sirane;
    ResultSet& rs = platform::cursor(kList);
    rs.setOrder(sirane == 2 ? QStringLiteral("bbogret") : sirane == 3 ? QStringLiteral("bbogren") : QString());
    rs.goFirst();
    model_->refresh();
}

// Both exports take their rows from here, so the class, note and held controls have no effect on
// the files.
QList<LessonRow> Form_birebir5::dateRows() const { return lessonsOf(platform::cursor(kList)); }

ListFilter Form_birebir5::filter() const
{
    ListFilter f;
    f.from = g().ilktar.toDate();
    f.to = g().sontar.toDate();
    f.note = note_->text();
    // Index 0, the full list, or no selection at all leaves the class name empty.
    f.className = classes_->currentIndex() > 0 ? classes_->currentText() : QString();
    f.held = held_->isChecked();
    f.notHeld = notHeld_->isChecked();
    return f;
}

QList<LessonRow> Form_birebir5::printedRows() const
{
    QList<LessonRow> out;
    const ListFilter f = filter();
    const ResultSet& rs = platform::cursor(kList);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const LessonRow l = lessonAt(rs, r);
        if (passes(l, f)) out << l;
    }
    const QCollator& names = platform::turkishCollator();
    auto byDate = [](const LessonRow& a, const LessonRow& b) {
        return a.derstar != b.derstar ? a.derstar < b.derstar : a.saat1 < b.saat1;
    };
    // For sirane 2 or 3 the teacher or student name decides first, by Turkish collation, then
    // date, then hour: one teacher's lessons on the same day at saat1 3 and 1 come out as 1, 3.
    // Otherwise date and hour lead and the teacher's name settles ties. Rows equal on all keys
    // keep their cursor order because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [&](const LessonRow& a, const LessonRow& b) {
        if (sirane_ == 2 || sirane_ == 3) {
            const int c = sirane_ == 2 ? names.compare(a.ogretmen, b.ogretmen) : names.compare(a.ogrenci, b.ogrenci);
            if (c != 0) return c < 0;
            return byDate(a, b);
        }
        if (a.derstar != b.derstar || a.saat1 != b.saat1) return byDate(a, b);
        return names.compare(a.ogretmen, b.ogretmen) < 0;
    });
    return out;
}

void Form_birebir5::printList()
{
    QString error;
    auto p = LayoutPrint::open(kListLayout, lessonList(printedRows()), &error);
    if (p) platform::ui::previewReport(this, p->renderer());
    else platform::ui::warn(this, windowTitle(), error);
}

// Does not reuse printedRows(): it gives passes() an explicit false as third argument, and its
// order is fixed as teacher, date, hour, whichever heading was clicked.
void Form_birebir5::printTeachers()
{
    QList<LessonRow> rows;
    const ListFilter f = filter();
    const ResultSet& rs = platform::cursor(kList);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const LessonRow l = lessonAt(rs, r);
        if (passes(l, f, false)) rows << l;
    }
    const QCollator& names = platform::turkishCollator();
    std::stable_sort(rows.begin(), rows.end(), [&names](const LessonRow& a, const LessonRow& b) {
        if (const int c = names.compare(a.ogretmen, b.ogretmen); c != 0) return c < 0;
        return a.derstar != b.derstar ? a.derstar < b.derstar : a.saat1 < b.saat1;
    });
    QString error;
    auto p = LayoutPrint::open(kTeachersListLayout, lessonList(rows), &error);
    if (p) platform::ui::previewReport(this, p->renderer());
    else platform::ui::warn(this, windowTitle(), error);
}

// Prints either the current row or each row in the date range, in the cursor's order, with a
// different layout for each case. The class, note and held controls are not consulted. The matbu
// box is copied to the global matbufis before the layout is opened, and only for the full run.
void Form_birebir5::printTicket(bool all)
{
    QList<LessonRow> rows;
    const ResultSet& rs = platform::cursor(kList);
    if (all) {
        g().matbufis = matbu_->isChecked() ? 1 : 0;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const LessonRow l = lessonAt(rs, r);
            if (inDateRange(l.derstar, g().ilktar.toDate(), g().sontar.toDate())) rows << l;
        }
    } else if (rs.hasCurrent()) {
        rows << lessonAt(rs, rs.current());
    }
    QString error;
    auto p = LayoutPrint::open(all ? kFis2Layout : kFisLayout, ticketRows(rows), &error);
    if (p) platform::ui::previewReport(this, p->renderer());
    else platform::ui::warn(this, windowTitle(), error);
}

void Form_birebir5::exportSheet()
{
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("Birebir Listesi"), QStringLiteral("xls"),
                                                       QStringLiteral("birebir"));
    // An empty path means no file name was chosen, so the method ends without a message.
    if (path.isEmpty()) return;
    QString error;
    if (!platform::sheet::writeExcel5(exportRows(dateRows()), path, &error))
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
}

void Form_birebir5::exportCsv()
{
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("İnternet dosya adı"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    const QByteArray bytes = csvFile(dateRows());
    QString error;
    // Both values go into a single arg() call, so a path that itself contains "%2" is not mistaken
    // for the place of the error text.
    if (!platform::writeWholeFile(path, bytes, &error))
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, error));
}

void Form_birebir5::printPenalties()
{
    QString error;
    // The flag is true when date order is chosen. The rows come from cur_ogrenci, so neither the
    // date range nor the grid's order plays a part.
    auto p = LayoutPrint::open(kPenaltyLayout, penaltyList(platform::cursor(QStringLiteral("cur_ogrenci")), !byName_->isChecked()),
                               &error);
    if (p) platform::ui::previewReport(this, p->renderer());
    else platform::ui::warn(this, windowTitle(), error);
}

namespace {
// Initialised at program start, which registers the form's name before anyone can open it; the
// variable exists only for that side effect.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("birebir5"), [](QWidget* p) { return new Form_birebir5(p); });
}

}  // namespace one_to_one::forms
