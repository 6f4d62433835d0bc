/*
 * Drives a screen on which the user picks a teacher, one of up to four lessons, a class and an
 * hour, and opens other forms on that choice. The constructor clears the shared values in g(),
 * loads students, teachers and classes into named cursors and fills the two lists from them. Each
 * pick then runs a choose method, which turns the list row into a cursor row and writes the name
 * and number into g(), where the opened forms find them. openEntry checks the picks before opening
 * the entry, while openSmsList puts the message list in its cursor before opening the form for it.
 */
#include "attendance/forms/dev_ders.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

namespace {
// The constructor fills these two cursors and the choose methods read them again later by list
// position. They have to keep the rows and order they had when the lists were filled, or a click
// would pick a different record from the one shown.
const QString kCurOgretmen = QStringLiteral("cur_ogretmen");
const QString kCurSinif = QStringLiteral("cur_sinif");
}  // namespace

Form_dev_ders::Form_dev_ders(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_ders"));
    auto& G = g();
    // A blank or missing baslik falls back to the fixed caption, so the window is never untitled.
    const QString caption = G.baslik.toString().trimmed().isEmpty() ? QStringLiteral("Ders Devamsızlık İşlemleri")
                                                                      : G.baslik.toString().trimmed();
    setWindowTitle(caption);
    // The numbers start at 0 because openEntry takes a class or teacher number of 0 or less as not
    // chosen. Without the reset, a choice left by an earlier screen would pass those checks.
    G.ilktar = today();
    G.a_sinif_n = 0;
    G.a_sinif_a = QString();
    G.a_ders_n = 0;
    G.a_ders_a = QString();
    G.ak_saat2 = 0;
    G.a_ogretmen_n = 0;
    G.a_ogretmen_a = QString();
    // A result below 1 leaves the cursor emptied, so rows from an earlier read are not used by the
    // forms opened from here. The two reads below follow the same rule, but only this one shows a
    // notice.
    if (readStudents(true) < 1) {
        platform::ui::notice(this, G.hata);
        platform::cursor(kCurOgrenci).clear();
    }
    // chooseTeacher looks these columns up by name, each brans name paired with the nbrans number
    // of the same slot, so a column dropped here would leave its slot blank.
    if (opf::sql_oku(QStringLiteral("rec_no, adisoyadi, brans, brans2, brans3, brans4, nbrans, nbrans2, nbrans3, nbrans4"),
                     G.sql_ogretmen, kCurOgretmen, QStringLiteral("adisoyadi"), {G.ak_kosul_c}) < 1)
        platform::cursor(kCurOgretmen).clear();
    if (opf::sql_oku(QStringLiteral("rec_no, sinifadi"), G.sql_sinif, kCurSinif, QStringLiteral("sinifadi"), {G.ak_kosul_c}) < 1)
        platform::cursor(kCurSinif).clear();

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* dateRow = new QHBoxLayout;
    top->addLayout(dateRow);
    dateRow->addWidget(new QLabel(QStringLiteral("Tarih : "), this));
    date_ = platform::ui::displayField(this, QStringLiteral("tarih"));
    date_->setMaximumWidth(date_->fontMetrics().averageCharWidth() * 14);
    dateRow->addWidget(date_);
    auto* change = platform::ui::plainButton(this, QStringLiteral("Tarih değiştir"), QStringLiteral("tarihDegistir"));
    dateRow->addWidget(change);
    dateRow->addStretch(1);

    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    auto* tBox = new QGroupBox(QStringLiteral("ÖĞRETMEN SEÇİMİ"), this);
    auto* tl = new QVBoxLayout(tBox);
    teachers_ = new QListWidget(tBox);
    teachers_->setObjectName(QStringLiteral("ogretmenler"));
    {
        // Items are added in view order, the order rowAt follows when chooseTeacher maps a list
        // position back to a cursor row.
        const platform::ResultSet& t = platform::cursor(kCurOgretmen);
        for (int r : t.view()) teachers_->addItem(platform::rtrim(text(t, r, u"adisoyadi")));
    }
    tl->addWidget(teachers_);
    middle->addWidget(tBox, 2);
    auto* cBox = new QGroupBox(QStringLiteral("SINIF SEÇİMİ"), this);
    auto* cl = new QVBoxLayout(cBox);
    classes_ = new QListWidget(cBox);
    classes_->setObjectName(QStringLiteral("siniflar"));
    {
        const platform::ResultSet& c = platform::cursor(kCurSinif);
        for (int r : c.view()) classes_->addItem(platform::rtrim(text(c, r, u"sinifadi")));
    }
    cl->addWidget(classes_);
    middle->addWidget(cBox, 1);

    auto* right = new QVBoxLayout;
    middle->addLayout(right, 3);
    auto* boxes = new QGridLayout;
    right->addLayout(boxes);
    boxes->addWidget(new QLabel(QStringLiteral("ÖĞRETMEN"), this), 0, 0);
    teacherBox_ = platform::ui::displayField(this, QStringLiteral("ogretmen"));
    boxes->addWidget(teacherBox_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("DERS"), this), 1, 0);
    lessonBox_ = platform::ui::displayField(this, QStringLiteral("ders"));
    boxes->addWidget(lessonBox_, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("SINIF"), this), 2, 0);
    classBox_ = platform::ui::displayField(this, QStringLiteral("sinif"));
    boxes->addWidget(classBox_, 2, 1);

    auto* lessonGroup = new QButtonGroup(this);
    auto* lessonRow = new QHBoxLayout;
    right->addLayout(lessonRow);
    // One button for each lesson slot of a teacher. The texts stay empty until chooseTeacher fills
    // them, and k indexes both lessons_ and lessonIds_.
    for (int k = 0; k < 4; ++k) {
        lessons_[size_t(k)] = new QRadioButton(this);
        lessons_[size_t(k)]->setObjectName(QStringLiteral("brans%1").arg(k + 1));
        lessonGroup->addButton(lessons_[size_t(k)], k);
        lessonRow->addWidget(lessons_[size_t(k)]);
        connect(lessons_[size_t(k)], &QRadioButton::clicked, this, [this, k] { chooseLesson(k); });
    }
    auto* hourBox = new QGroupBox(this);
    auto* hl = new QGridLayout(hourBox);
    auto* hourGroup = new QButtonGroup(this);
    // Hours count from 1 while both the time table and hours_ count from 0, hence n - 1. Hours not
    // in use are still shown but cannot be clicked.
    for (int n = 1; n <= 20; ++n) {
        auto* b = new QRadioButton(QString::number(n) + QStringLiteral(". ders    ") + G._derssaat[size_t(n - 1)][0], hourBox);
        b->setObjectName(QStringLiteral("saat%1").arg(n));
        b->setEnabled(hourInUse(n));
        hourGroup->addButton(b, n);
        hours_[size_t(n - 1)] = b;
        // Two columns of ten: hour 1 lands in row 0, column 0, hour 10 in row 9, column 0, and
        // hour 11 in row 0, column 1.
        hl->addWidget(b, (n - 1) % 10, (n - 1) / 10);
    }
    right->addWidget(hourBox);
    auto* entry = platform::ui::plainButton(this, QStringLiteral("Devamsızlık"), QStringLiteral("devamsizlik"));
    right->addWidget(entry);

    auto* scopeRow = new QHBoxLayout;
    top->addLayout(scopeRow);
    // The two scope buttons belong to no button group and exclude each other as sibling radio
    // buttons of the form. The lesson buttons have the same parent but are kept apart by their own
    // group.
    scopeAll_ = new QRadioButton(QStringLiteral("Tüm Sınıflar"), this);
    scopeAll_->setObjectName(QStringLiteral("tumSiniflar"));
    scopeAll_->setChecked(true);
    scopeClass_ = new QRadioButton(QString(), this);
    scopeClass_->setObjectName(QStringLiteral("secilenSinif"));
    scopeRow->addWidget(scopeAll_);
    scopeRow->addWidget(scopeClass_);
    auto* sms = platform::ui::plainButton(this, QStringLiteral("Günlük Rapor -  SMS"), QStringLiteral("gunlukRapor"));
    scopeRow->addWidget(sms);
    scopeRow->addStretch(1);
    scopeRow->addWidget(makeCloseButton());

    connect(change, &QPushButton::clicked, this, [this] { changeDate(); });
    // The selection handlers have to be connected before the first teacher is selected below,
    // since that selection relies on the signal to fill the teacher and lesson fields.
    connect(teachers_, &QListWidget::currentRowChanged, this, [this](int r) { chooseTeacher(r); });
    connect(classes_, &QListWidget::currentRowChanged, this, [this](int r) { chooseClass(r); });
    connect(entry, &QPushButton::clicked, this, [this] {
        const QString why = openEntry();
        if (!why.isEmpty()) platform::ui::notice(this, why, 2);
    });
    connect(sms, &QPushButton::clicked, this, [this] { openSmsList(); });

    showDate();
    if (teachers_->count() > 0) teachers_->setCurrentRow(0);
    resize(1000, 640);
    teachers_->setFocus();
}

// Has to be called after each change of ilktar, because the field holds a text copy and does not
// follow the value.
void Form_dev_ders::showDate() { date_->setText(platform::dateText(g().ilktar.toDate())); }

// Publishes the teacher and refills the four lesson slots. A row outside the cursor, such as the
// -1 a list reports when nothing is current, leaves the previous choice untouched.
void Form_dev_ders::chooseTeacher(int row)
{
    auto& G = g();
    const platform::ResultSet& t = platform::cursor(kCurOgretmen);
    if (row < 0 || row >= t.count()) return;
    const int r = t.rowAt(row);
    G.a_ogretmen_a = platform::rtrim(text(t, r, u"adisoyadi"));
    G.a_ogretmen_n = number(t, r, u"rec_no");
    teacherBox_->setText(G.a_ogretmen_a.toString());
    static const char16_t* const names[] = {u"brans", u"brans2", u"brans3", u"brans4"};
    static const char16_t* const ids[] = {u"nbrans", u"nbrans2", u"nbrans3", u"nbrans4"};
    for (int k = 0; k < 4; ++k) {
        const int c = t.columnIndex(ids[k]);
        // A slot counts as filled only if its number column exists and is not null; otherwise it
        // gets an empty text and the number 0. With nbrans 12 and the other three null, lessonIds_
        // becomes 12, 0, 0, 0.
        const bool has = c >= 0 && !t.isNull(r, c);
        lessons_[size_t(k)]->setText(has ? platform::rtrim(text(t, r, names[k])) : QString());
        lessonIds_[size_t(k)] = has ? int(number(t, r, ids[k])) : 0;
    }
    // Checking a button from code does not emit clicked, so chooseLesson has to be called
    // directly. Without it the lesson of the previous teacher would stay in g().
    lessons_[0]->setChecked(true);
    chooseLesson(0);
}

// Takes a slot from 0 to 3. The number is also kept in lessonId_, so openEntry can write the
// lesson back to g() even if another form has changed it in between.
void Form_dev_ders::chooseLesson(int k)
{
    auto& G = g();
    G.a_ders_a = lessons_[size_t(k)]->text();
    G.a_ders_n = lessonIds_[size_t(k)];
    lessonId_ = lessonIds_[size_t(k)];
    lessonBox_->setText(G.a_ders_a.toString());
}

// Besides publishing the class, this labels the second scope button with its name. It does not
// check that button, so the message list keeps its current scope.
void Form_dev_ders::chooseClass(int row)
{
    auto& G = g();
    const platform::ResultSet& c = platform::cursor(kCurSinif);
    if (row < 0 || row >= c.count()) return;
    const int r = c.rowAt(row);
    G.a_sinif_a = platform::rtrim(text(c, r, u"sinifadi"));
    G.a_sinif_n = number(c, r, u"rec_no");
    classBox_->setText(G.a_sinif_a.toString());
    scopeClass_->setText(G.a_sinif_a.toString() + QStringLiteral(" Sınıfı"));
}

// Each failing check overwrites the text of the one before, so the last failure is the one
// returned: with neither class nor hour chosen, the caller gets the hour message. Nothing is
// opened unless all three pass.
QString Form_dev_ders::openEntry()
{
    auto& G = g();
    QString why;
    if (G.a_sinif_n.toLongLong() <= 0) why = QStringLiteral("Sınıf Seçimi Yapılmadı");
    if (G.a_ogretmen_n.toLongLong() <= 0) why = QStringLiteral("Öğretmen Seçimi Yapılmadı");
    // Stays 0 when no button is checked, and that 0 goes through hourInUse like a real hour.
    int hour = 0;
    for (int n = 1; n <= 20; ++n)
        if (hours_[size_t(n - 1)]->isChecked()) hour = n;
    if (!hourInUse(hour)) why = QStringLiteral("Saat seçimi yapılmadı");
    if (!why.isEmpty()) return why;
    G.a_ders_a = lessonBox_->text();
    G.a_ders_n = lessonId_;
    G.ak_saat2 = hour;
    // The date shown here is put back once openForm returns, so whatever happens to ilktar
    // meanwhile does not move this screen to another day.
    const QVariant shown = G.ilktar;
    openForm(QStringLiteral("dev_ders_giris"));
    G.ilktar = shown;
    showDate();
    return {};
}

// Returns without opening anything when the read gives less than one row. The list must be in the
// kSill cursor before the form opens, and mesajkim is set ahead of both.
void Form_dev_ders::openSmsList()
{
    auto& G = g();
    G.mesajkim = QStringLiteral("devam20");
    platform::ResultSet rows;
    // An empty class name stands for all classes, so a_sinif_a is passed on only while the class
    // scope is checked.
    const QString cls = scopeClass_->isChecked() ? G.a_sinif_a.toString() : QString();
    if (readLessonDay(G.ilktar.toDate(), cls, rows) < 1) return;
    platform::cursor(kSill) = lessonSmsList(rows, G.ilktar.toDate());
    openForm(QStringLiteral("dev_gun_sms"));
}

// Sets sontar 1000 days ahead of today, then lets the opened form change ilktar. If that leaves no
// valid date, the earlier one is restored, as the message list reads its rows by this date.
void Form_dev_ders::changeDate()
{
    auto& G = g();
    G.sontar = today().addDays(1000);
    const QVariant before = G.ilktar;
    openForm(QStringLiteral("tarihdegistir"));
    if (!G.ilktar.toDate().isValid()) G.ilktar = before;
    showDate();
}

namespace {
// Runs during static initialisation and makes the form available by name. The variable exists only
// to trigger the call and is not read, hence the attribute.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_ders"), [](QWidget* p) { return new Form_dev_ders(p); });
}

}  // namespace attendance::forms
