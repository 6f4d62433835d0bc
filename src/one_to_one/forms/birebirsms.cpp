/*
 * Lists coming lessons in a date range and passes the ticked ones on to be written to by SMS. The
 * constructor reads the season once into the "birebir" cursor; rebuild() cuts the range out of it
 * into "silbirebir", which the grid shows and the ticks are written to. send() filters that list
 * by the radio buttons into "sill" and opens "sms4". The range lives in the globals ilktar and
 * sontar, shared with the date form, so rebuild() has to run after they change.
 */
#include "one_to_one/forms/birebirsms.h"

#include "core/globals.h"
#include "core/opf.h"
#include "one_to_one/lessons.h"
#include "one_to_one/sheets.h"
#include "platform/text/turkish.h"
#include "platform/ui/messages.h"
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
using platform::ResultSet;

namespace one_to_one::forms {

namespace {
const QString kList = QStringLiteral("silbirebir");
const QString kLessons = QStringLiteral("birebir");
}  // namespace

Form_birebirsms::Form_birebirsms(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("birebirsms"));
    setWindowTitle(QStringLiteral("Birebir Etüt SMS İşlemleri"));
    auto& G = g();
    const QDate today = QDate::currentDate();
    // Both ends count, so the opening range covers eleven days: opened on 1 March it runs from the
    // 1st to the 11th.
    G.ilktar = today;
    G.sontar = today.addDays(10);
    if (opf::sql_oku(QStringLiteral("no, sinif, adisoyadi, ogrtel2, akratel2, annetel2, babatel2, rec_no"), G.sql_ogrenci,
                     QStringLiteral("cur_ogrenci"), QStringLiteral("adisoyadi"), {G.ak_kosul_a_s, G.ak_kosul_o}) < 1)
        G.hata = QStringLiteral("Sql Bağlantı Hatası - Öğrenci");
    ResultSet& lessons = platform::cursor(kLessons);
    ResultSet all;
    // The read goes into a local set, so the cursor takes rows only after success and is emptied
    // on failure. The form still opens then, with an empty list and no class names.
    if (readSeason(all) < 1) {
        G.hata = QStringLiteral("Sql Bağlantı Hatası - birebir");
        platform::ui::notice(this, G.hata, 3);
        lessons = ResultSet();
    } else {
        lessons = std::move(all);
        // Has to come after the move, since the assignment replaces the set the filter is put on.
        // The day is captured by value: a form left open past midnight keeps its opening day here,
        // while send() asks for the date again.
        lessons.setFilter([today](const ResultSet& r, int row) {
            return r.dateTime(row, r.columnIndex(u"derstar")).date() >= today;
        });
    }

    auto* top = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    from_ = platform::ui::displayField(this, QStringLiteral("ilktar"));
    to_ = platform::ui::displayField(this, QStringLiteral("sontar"));
    auto* change = platform::ui::plainButton(this, QStringLiteral("Tarih değiştir"), QStringLiteral("tarihdegistir"));
    // Relies on openForm() coming back when the date form is done. Rebuilding replaces the list
    // together with its ticks, so it is left out when neither date has changed.
    connect(change, &QPushButton::clicked, this, [this] {
        const QVariant a = g().ilktar, b = g().sontar;
        openForm(QStringLiteral("tarihdegistir"));
        if (g().ilktar != a || g().sontar != b) rebuild();
    });
    dates->addWidget(new QLabel(QStringLiteral("Başlama tarihi"), this));
    dates->addWidget(from_);
    dates->addWidget(new QLabel(QStringLiteral("Bitiş tarihi"), this));
    dates->addWidget(to_);
    dates->addWidget(change);
    top->addLayout(dates);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    model_ = new platform::ui::ResultSetModel(this);
    grid_->setModel(model_);
    top->addWidget(grid_, 1);

    auto* choices = new QGridLayout;
    auto* tickAll = platform::ui::plainButton(this, QStringLiteral("Tümü işaretli"), QStringLiteral("tumu"));
    auto* tickNone = platform::ui::plainButton(this, QStringLiteral("Tümü işaretsiz"), QStringLiteral("hicbiri"));
    // Writes column 0 of the raw rows, so smsLessonList() must keep secim as its first column;
    // send() reads the tick from the same place.
    auto tick = [this](int v) {
        ResultSet& rs = platform::cursor(kList);
        for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, 0, v);
        model_->refresh();
    };
    connect(tickAll, &QPushButton::clicked, this, [tick] { tick(1); });
    connect(tickNone, &QPushButton::clicked, this, [tick] { tick(0); });
    choices->addWidget(tickAll, 0, 0);
    choices->addWidget(tickNone, 0, 1);
    students_ = new QRadioButton(QStringLiteral("ÖĞRENCİ"), this);
    auto* teachers = new QRadioButton(QStringLiteral("ÖĞRETMEN"), this);
    students_->setChecked(true);
    // Radio buttons with the same parent exclude one another in Qt. The three groups keep the
    // choices apart; without them picking a class option would clear the student or teacher
    // choice.
    auto* g1 = new QButtonGroup(this);
    g1->addButton(students_);
    g1->addButton(teachers);
    held_ = new QRadioButton(QStringLiteral("Yapılan Dersler"), this);
    auto* notHeld = new QRadioButton(QStringLiteral("Yapılmayan Dersler"), this);
    held_->setChecked(true);
    auto* g2 = new QButtonGroup(this);
    g2->addButton(held_);
    g2->addButton(notHeld);
    auto* allClasses = new QRadioButton(QStringLiteral("Tüm Sınıflar"), this);
    oneClass_ = new QRadioButton(QStringLiteral("Sınıf Seç"), this);
    allClasses->setChecked(true);
    auto* g3 = new QButtonGroup(this);
    g3->addButton(allClasses);
    g3->addButton(oneClass_);
    classes_ = new QComboBox(this);
    classes_->setObjectName(QStringLiteral("sinif"));
    QStringList names;
    // Offers the classes that occur in the loaded lessons, each once and trimmed. send() trims the
    // row's class too before comparing, so both sides must go on trimming.
    for (int p = 0; p < lessons.count(); ++p) {
        const QString c = lessons.text(lessons.rowAt(p), lessons.columnIndex(u"sinif")).trimmed();
        if (!c.isEmpty() && !names.contains(c)) names << c;
    }
    std::sort(names.begin(), names.end());
    classes_->addItems(names);
    choices->addWidget(students_, 1, 0);
    choices->addWidget(teachers, 1, 1);
    choices->addWidget(held_, 2, 0);
    choices->addWidget(notHeld, 2, 1);
    choices->addWidget(allClasses, 3, 0);
    choices->addWidget(oneClass_, 3, 1);
    choices->addWidget(classes_, 3, 2);
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS gönder"), QStringLiteral("smsgonder"));
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
    choices->addWidget(sendButton, 4, 0);
    choices->addWidget(makeCloseButton(), 4, 2);
    top->addLayout(choices);
    rebuild();
    grid_->setFocus();
}

// Works from the lessons the constructor loaded, without another read, and replaces the whole
// list, so ticks set by hand are lost.
void Form_birebirsms::rebuild()
{
    from_->setText(g().ilktar.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    to_->setText(g().sontar.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QDate a = g().ilktar.toDate(), b = g().sontar.toDate();
    QList<LessonRow> rows;
    for (const LessonRow& r : lessonsOf(platform::cursor(kLessons))) {
        if (r.ogrenci.startsWith(kKapali) || r.ogretmen.startsWith(kKapali)) continue;
        if (r.derstar < a || r.derstar > b) continue;
        rows << r;
    }
    const QCollator& names = platform::turkishCollator();
    // One student's lessons stand together, by day and then by saat1: A on the 3rd, B on the 2nd
    // and A on the 2nd come out as A 2nd, A 3rd, B 2nd. The sort is stable, so lessons equal in
    // all three keep the order lessonsOf() gave them.
    std::stable_sort(rows.begin(), rows.end(), [&names](const LessonRow& x, const LessonRow& y) {
        if (const int c = names.compare(x.ogrenci, y.ogrenci); c != 0) return c < 0;
        return x.derstar != y.derstar ? x.derstar < y.derstar : x.saat1 < y.saat1;
    });
    ResultSet& list = platform::cursor(kList);
    list = smsLessonList(rows);
    model_->setResultSet(&list, {{QStringLiteral("secim"), QStringLiteral("Seçim"), 45, Qt::AlignCenter, true},
                                 {QStringLiteral("derstar"), QStringLiteral("Ders Tarihi"), 80},
                                 {QStringLiteral("saat1"), QString(), 30},
                                 {QStringLiteral("saat2"), QString(), 45},
                                 {QStringLiteral("ogrenci"), QStringLiteral("Öğrenci Adı Soyadı"), 140},
                                 {QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 55},
                                 {QStringLiteral("ogretmen"), QStringLiteral("Öğretmen Adı Soyadı"), 140},
                                 {QStringLiteral("ders"), QStringLiteral("Ders Adı"), 90},
                                 {QStringLiteral("konu"), QStringLiteral("Konu"), 110},
                                 {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 100},
                                 {QStringLiteral("sonuc"), QStringLiteral("Sonuç"), 45},
                                 {QStringLiteral("smsid1"), QStringLiteral("SMS"), 70}});
    model_->setRowTextColour([](const ResultSet& rs, int row) {
        return rs.number(row, rs.columnIndex(u"secim")).wholePart() == 1 ? QColor(Qt::black) : QColor(211, 211, 211);
    });
    platform::ui::setupGrid(grid_, model_);
    platform::ui::makeTickColumn(grid_, model_, 0);
}

bool Form_birebirsms::send()
{
    auto& G = g();
    const QDate today = QDate::currentDate(), a = G.ilktar.toDate(), b = G.sontar.toDate();
    // The second test overwrites the first: with a start of yesterday and an end two days ago both
    // fail, and the message about the end date is shown. No global is changed and nothing handed
    // over until both pass.
    QString refusal;
    if (a < today)
        refusal = QStringLiteral("Bulunduğumuz günden öncesi için mesaj bildiriminde bulunamaktasınız, Başlama tarihini "
                                 "kontrol derek tekrar deneyiniz.");
    if (b < a) refusal = QStringLiteral("Bitiş tarihi, Başlama tarihinden önce olamaz, tarihleri kontrol ederek tekrar deneyiniz.");
    if (!refusal.isEmpty()) {
        platform::ui::inform(this, windowTitle(), refusal);
        return false;
    }
    G.baslik = QStringLiteral("ETÜT SMS İşlemleri");
    const bool byStudent = students_->isChecked();
    G.mesajkim = byStudent ? QStringLiteral("ogrenci") : QStringLiteral("ogretmen");
    const int heldValue = held_->isChecked() ? 1 : 0;
    // The class choice counts for students only. oneClass is kept beside klass because an empty
    // combo text must still filter, matching rows without a class, instead of letting all classes
    // through.
    const QString klass = byStudent && oneClass_->isChecked() ? classes_->currentText().trimmed() : QString();
    const bool oneClass = byStudent && oneClass_->isChecked();
    // A tick alone isn't enough: the row must also lie in the range, carry the chosen result and,
    // if asked for, belong to the class. When no row passes, the SMS form opens all the same.
    platform::cursor(QStringLiteral("sill")) =
        smsHandOver(platform::cursor(kList), byStudent, [a, b, heldValue, klass, oneClass](const ResultSet& r, int row) {
            if (r.number(row, 0).wholePart() != 1) return false;
            const QDate d = r.dateTime(row, r.columnIndex(u"derstar")).date();
            if (d < a || d > b) return false;
            const int s = r.columnIndex(u"sonuc");
            // A null sonuc matches neither choice. With held_ checked heldValue is 1, so a row
            // with 1 passes while 0 and null are left out.
            if (r.isNull(row, s) || r.number(row, s).wholePart() != heldValue) return false;
            return !oneClass || r.text(row, r.columnIndex(u"sinif")).trimmed() == klass;
        });
    openForm(QStringLiteral("sms4"));
    model_->refresh();
    return true;
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("birebirsms"), [](QWidget* p) { return new Form_birebirsms(p); });
}

}  // namespace one_to_one::forms
