/*
 * Shows one row per class for the chosen day and opens the entry or message form for one class or
 * all of them. The constructor reads the students, sets the shared date and class globals, derives
 * classes_ from the student cursor and ends in activate(), which recounts while the global
 * sinifsay is set. The entry and message buttons store the class in aktifsinif, re-read the day's
 * rows, build the cursor the next form works on, and then open that form by name. The forms
 * exchange data through these globals and named cursors, so the cursor has to be filled before
 * openForm().
 */
#include "attendance/forms/dev_gun.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

Form_dev_gun::Form_dev_gun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_gun"));
    auto& G = g();
    const QString caption = G.baslik.toString().trimmed().isEmpty() ? QStringLiteral("Günlük Devamsızlık İşlemleri")
                                                                      : G.baslik.toString().trimmed();
    setWindowTitle(caption);
    // A failed read is reported and the register cursor emptied, so the class list below is built
    // from no students and not from rows an earlier form left there.
    if (readStudents() < 1) {
        platform::ui::notice(this, G.hata);
        platform::cursor(kCurOgrenci).clear();
    }
    G.ilktar = today();
    G.sontar = today();
    classes_ = classList(platform::cursor(kCurOgrenci));
    G.aktifsinif = QStringLiteral("Tümü");

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* dateRow = new QHBoxLayout;
    top->addLayout(dateRow);
    dateRow->addWidget(new QLabel(QStringLiteral("Tarih : "), this));
    date_ = new QLabel(this);
    date_->setObjectName(QStringLiteral("tarih"));
    dateRow->addWidget(date_);
    auto* change = platform::ui::plainButton(this, QStringLiteral("Tarih değiştir"), QStringLiteral("tarihDegistir"));
    dateRow->addWidget(change);
    dateRow->addStretch(1);

    QList<platform::ui::GridColumn> cols{{QStringLiteral("sira"), QStringLiteral("Sıra"), 50, Qt::AlignRight | Qt::AlignVCenter},
                                         {QStringLiteral("sinif"), QStringLiteral("Sınıf Adı"), 140},
                                         {QStringLiteral("mevcut"), QStringLiteral("Mevcut"), 70, Qt::AlignRight | Qt::AlignVCenter}};
    for (int k = 1; k <= 5; ++k)
        cols << platform::ui::GridColumn{QStringLiteral("dev%1").arg(k), kindCaption(k), 90, Qt::AlignRight | Qt::AlignVCenter};
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = makeGrid(this, QStringLiteral("siniflar"), model_, &classes_, cols);
    top->addWidget(grid_, 1);

    auto* classRow = new QHBoxLayout;
    top->addLayout(classRow);
    classEntry_ = platform::ui::plainButton(this, QString(), QStringLiteral("sinifGiris"));
    classSms_ = platform::ui::plainButton(this, QString(), QStringLiteral("sinifSms"));
    classRow->addWidget(classEntry_);
    classRow->addWidget(classSms_);
    auto* allRow = new QHBoxLayout;
    top->addLayout(allRow);
    auto* allEntry = platform::ui::plainButton(this, QStringLiteral("Tüm Sınıflar Devamsızlık Girişleri"), QStringLiteral("tumGiris"));
    auto* allSms = platform::ui::plainButton(this, QStringLiteral("Tüm Sınıflar Devamsızlık SMS"), QStringLiteral("tumSms"));
    allRow->addWidget(allEntry);
    allRow->addWidget(allSms);
    top->addWidget(makeCloseButton(), 0, Qt::AlignRight);

    connect(change, &QPushButton::clicked, this, [this] { changeDate(); });
    connect(classEntry_, &QPushButton::clicked, this, [this] { openEntry(false); });
    connect(classSms_, &QPushButton::clicked, this, [this] { openSms(false); });
    connect(allEntry, &QPushButton::clicked, this, [this] { openEntry(true); });
    connect(allSms, &QPushButton::clicked, this, [this] { openSms(true); });
    // Qt gives a view a new selection model whenever its model is set, so this has to follow
    // makeGrid() and would be lost if the grid got another model later.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followRow(); });

    showDate();
    resize(820, 560);
    // The first activation counts.
    G.sinifsay = true;
    // Comes last because it uses the date label, the grid and both class buttons, and needs
    // sinifsay already set to make the first count.
    activate();
}

void Form_dev_gun::showDate()
{
    date_->setText(platform::dateText(g().ilktar.toDate()));
}

// Refreshes the date on each call but recounts only on request. The flag is cleared before the
// recount, so one request leads to one count; the entry form raises it again after a save without
// failures.
void Form_dev_gun::activate()
{
    auto& G = g();
    showDate();
    if (classes_.count() > 0 && G.sinifsay.toBool()) {
        G.sinifsay = false;
        recount();
    }
    grid_->setFocus();
    followRow();
}

// A failed read returns before classes_ is touched, so the grid keeps its earlier counts. The
// current row is noted first and put back after the refresh, which keeps the user on the same
// class.
void Form_dev_gun::recount()
{
    const int current = classes_.current();
    if (readDayRows(g().ilktar.toDate()) < 1) {
        platform::ui::notice(this, QStringLiteral("sql devsil hata"), 3);
        return;
    }
    // The qualified name is needed: inside this member function a plain recount would find the
    // method itself, which takes no arguments.
    attendance::recount(classes_, platform::cursor(kDevsil));
    model_->refresh();
    classes_.setCurrent(current);
    platform::ui::syncCurrent(grid_, model_);
}

// aktifsinif receives the class text as stored, the captions a copy without trailing blanks: "9-A
// " gives "9-A Sınıfı Devamsızlık SMS". Without a current row the global keeps its value.
void Form_dev_gun::followRow()
{
    const QString cls = classes_.hasCurrent() ? platform::rtrim(text(classes_, classes_.current(), u"sinif")) : QString();
    if (classes_.hasCurrent()) g().aktifsinif = text(classes_, classes_.current(), u"sinif");
    classEntry_->setText(cls + QStringLiteral(" Sınıfı Devamsızlık Girişleri"));
    classSms_->setText(cls + QStringLiteral(" Sınıfı Devamsızlık SMS"));
}

void Form_dev_gun::changeDate()
{
    openForm(QStringLiteral("tarihdegistir"));
}

void Form_dev_gun::openEntry(bool allClasses)
{
    auto& G = g();
    // The || binds before the ?:, so the all-class buttons and a grid without a current row both
    // lead to "Tümü".
    G.aktifsinif = allClasses || !classes_.hasCurrent() ? QStringLiteral("Tümü") : text(classes_, classes_.current(), u"sinif");
    G.ak_kosul_o = QStringLiteral("1=1");
    // The date is repaired before the read, since the rows read here and the rows the entry form
    // saves both go by ilktar.
    if (!G.ilktar.toDate().isValid()) {
        G.ilktar = today();
        showDate();
    }
    if (readDayRows(G.ilktar.toDate()) < 1) return;
    // The entry form binds its grid to this cursor in its constructor, so the list must be
    // complete before openForm().
    platform::cursor(kDevgiris) = entryList(platform::cursor(kCurOgrenci), G.aktifsinif.toString(), platform::cursor(kDevsil));
    openForm(QStringLiteral("dev_gun_giris"));
}

void Form_dev_gun::openSms(bool allClasses)
{
    auto& G = g();
    G.aktifsinif = allClasses || !classes_.hasCurrent() ? QStringLiteral("Tümü") : text(classes_, classes_.current(), u"sinif");
    if (readDayRows(G.ilktar.toDate()) < 1) return;
    platform::cursor(kSill) = dailySmsList(platform::cursor(kDevsil), G.aktifsinif.toString());
    // The message form treats the list as the daily one only when both globals hold "gunbaz", and
    // it looks at them while it is being constructed.
    G.mesajkim = QStringLiteral("gunbaz");
    G.degisken2 = QStringLiteral("gunbaz");
    openForm(QStringLiteral("dev_gun_sms"));
}

namespace {
// Runs during static initialisation and makes the form known under the name that openForm() is
// given.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_gun"), [](QWidget* p) { return new Form_dev_gun(p); });
}

}  // namespace attendance::forms
