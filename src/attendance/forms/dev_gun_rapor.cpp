/*
 * Counts the season's daily attendance per student and per date, and prints from the rows it has
 * loaded. The constructor reads the register into kCurOgrenci and the season into kCurDev7; both
 * grids and all three prints are computed from these two cursors. The class box and the two range
 * dates feed the range print, the current student row feeds the student print, and the date field,
 * filled from the date grid or typed, feeds the date print. Each print stores its rows in a named
 * cursor and passes both the set and its name to previewLayout().
 */
#include "attendance/forms/dev_gun_rapor.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

namespace {
// The input mask leaves its separators in the text, so an untouched field reads "//" and not an
// empty string. Callers therefore work with the date from typedDate() and test whether it is
// valid.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 14);
    return e;
}
QDate typedDate(const QLineEdit* e) { return platform::parseDateText(e->text()); }
}  // namespace

Form_dev_gun_rapor::Form_dev_gun_rapor(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_gun_rapor"));
    auto& G = g();
    const QString caption = G.baslik.toString().trimmed().isEmpty() ? QStringLiteral("Günlük Devamsızlık Raporları")
                                                                      : G.baslik.toString().trimmed();
    setWindowTitle(caption);
    // This condition is true for each row, so a query that includes it loses nothing by it.
    G.ak_kosul_o = QStringLiteral("1=1");
    // After a failed read the cursor is emptied, here and for the season below, so the counts come
    // from empty sets and not from rows left by another form.
    if (readStudents() < 1) {
        platform::ui::notice(this, G.hata);
        platform::cursor(kCurOgrenci).clear();
    }
    // The null start goes with the start field, which is left empty below, as sontar goes with the
    // end field that shows today.
    G.ilktar = QDate();
    G.sontar = today();
    G.aktifsinif = QStringLiteral("Tümü");
    if (readSeasonRows() < 1) {
        platform::ui::notice(this, G.hata);
        platform::cursor(kCurDev7).clear();
    }
    // Counted here without dates or class; rangeRows() calls the same function with both to narrow
    // the result.
    sayilar_ = studentCounts(platform::cursor(kCurOgrenci), platform::cursor(kCurDev7));
    tarih_ = dateCounts(platform::cursor(kCurDev7));

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* grids = new QHBoxLayout;
    top->addLayout(grids, 1);
    QList<platform::ui::GridColumn> sc{{QStringLiteral("sira"), QStringLiteral("Sıra"), 45, Qt::AlignRight | Qt::AlignVCenter},
                                       {QStringLiteral("no"), QStringLiteral("No"), 60},
                                       {QStringLiteral("sinif"), QStringLiteral("Sınıf"), 70},
                                       {QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 150}};
    QList<platform::ui::GridColumn> dc{{QStringLiteral("tarih"), QStringLiteral("Tarih"), 80}};
    // Six kinds here, where the daily desk and the entry form show five.
    for (int k = 1; k <= 6; ++k) {
        sc << platform::ui::GridColumn{QStringLiteral("dev%1").arg(k), kindCaption(k), 70, Qt::AlignRight | Qt::AlignVCenter};
        dc << platform::ui::GridColumn{QStringLiteral("dev%1").arg(k), kindCaption(k), 70, Qt::AlignRight | Qt::AlignVCenter};
    }
    studentModel_ = new platform::ui::ResultSetModel(this);
    studentGrid_ = makeGrid(this, QStringLiteral("ogrenciler"), studentModel_, &sayilar_, sc);
    dateModel_ = new platform::ui::ResultSetModel(this);
    dateGrid_ = makeGrid(this, QStringLiteral("tarihler"), dateModel_, &tarih_, dc);
    grids->addWidget(studentGrid_, 3);
    grids->addWidget(dateGrid_, 2);

    auto* panels = new QHBoxLayout;
    top->addLayout(panels);
    auto* range = new QGroupBox(QStringLiteral("İKİ TARİH ARASI DEVAMSIZLIK SAYILARI"), this);
    auto* rl = new QGridLayout(range);
    rl->addWidget(new QLabel(QStringLiteral("Sınıfı"), range), 0, 0);
    class_ = new QComboBox(range);
    class_->setObjectName(QStringLiteral("sinif"));
    // The empty first entry means no class chosen: rangeRows() then passes an empty name, and the
    // "Tümü" button returns to this index.
    class_->addItem(QString());
    {
        QStringList names;
        const platform::ResultSet& st = platform::cursor(kCurOgrenci);
        for (int r : st.view()) {
            // Trailing blanks are removed before the comparison, so "9-A" and "9-A  " make one
            // entry.
            const QString s = platform::rtrim(text(st, r, u"sinif"));
            if (!names.contains(s)) names << s;
        }
        // Plain QString comparison goes by code unit and would put Ç after Z; the Turkish collator
        // gives the alphabet's order.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return platform::turkishCollator().compare(a, b) < 0; });
        class_->addItems(names);
    }
    rl->addWidget(class_, 0, 1);
    auto* all = platform::ui::plainButton(range, QStringLiteral("Tümü"), QStringLiteral("tumu"));
    rl->addWidget(all, 0, 2);
    rl->addWidget(new QLabel(QStringLiteral("Başlama Tarihi"), range), 1, 0);
    start_ = dateEdit(range, QStringLiteral("baslama"));
    rl->addWidget(start_, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), range), 2, 0);
    end_ = dateEdit(range, QStringLiteral("bitis"));
    end_->setText(platform::dateText(today()));
    rl->addWidget(end_, 2, 1);
    auto* change = platform::ui::plainButton(range, QStringLiteral("Tarih değiştir"), QStringLiteral("tarihDegistir"));
    rl->addWidget(change, 1, 2);
    auto* rangePrint = platform::ui::plainButton(range, QStringLiteral("Yazdır"), QStringLiteral("yazdirAralik"));
    rl->addWidget(rangePrint, 2, 2);
    panels->addWidget(range);

    auto* student = new QGroupBox(QStringLiteral("ÖĞRENCİYE GÖRE  DEVAMSIZLIK RAPORLARI"), this);
    auto* sl = new QVBoxLayout(student);
    sl->addWidget(new QLabel(QStringLiteral("Öğrenci Adı Soyadı"), student));
    name_ = platform::ui::displayField(student, QStringLiteral("ogrenci"));
    sl->addWidget(name_);
    auto* studentPrint = platform::ui::plainButton(student, QStringLiteral("Yazdır"), QStringLiteral("yazdirOgrenci"));
    sl->addWidget(studentPrint);
    sl->addStretch(1);
    panels->addWidget(student);

    auto* dateBoxPanel = new QGroupBox(QStringLiteral("SEÇİLİ TARİHE GÖRE DEVAMSIZLIK RAPORU"), this);
    auto* dl = new QGridLayout(dateBoxPanel);
    dl->addWidget(new QLabel(QStringLiteral("Tarih"), dateBoxPanel), 0, 0);
    date_ = dateEdit(dateBoxPanel, QStringLiteral("tarih"));
    dl->addWidget(date_, 0, 1);
    // Two kinds share a grid row, below the date in row 0. For k = 3, which is kind 4, the row is
    // 1 + 3 / 2 = 2, the tick box is in column (3 % 2) * 2 = 2 and its count in column 3.
    for (int k = 0; k < 6; ++k) {
        auto* t = new QCheckBox(kindCaption(k + 1), dateBoxPanel);
        t->setObjectName(QStringLiteral("tur%1").arg(k + 1));
        t->setChecked(true);
        counts_[size_t(k)] = platform::ui::displayField(dateBoxPanel, QStringLiteral("sayi%1").arg(k + 1));
        counts_[size_t(k)]->setMaximumWidth(counts_[size_t(k)]->fontMetrics().averageCharWidth() * 7);
        dl->addWidget(t, 1 + k / 2, (k % 2) * 2);
        dl->addWidget(counts_[size_t(k)], 1 + k / 2, (k % 2) * 2 + 1);
    }
    auto* datePrint = platform::ui::plainButton(dateBoxPanel, QStringLiteral("Yazdır"), QStringLiteral("yazdirTarih"));
    dl->addWidget(datePrint, 0, 2);
    panels->addWidget(dateBoxPanel);
    top->addWidget(makeCloseButton(), 0, Qt::AlignRight);

    connect(all, &QPushButton::clicked, this, [this] {
        class_->setCurrentIndex(0);
        g().aktifsinif = QStringLiteral("*");
    });
    connect(change, &QPushButton::clicked, this, [this] { changeDates(); });
    connect(rangePrint, &QPushButton::clicked, this, [this] { printRange(); });
    connect(studentPrint, &QPushButton::clicked, this, [this] { printStudent(); });
    connect(datePrint, &QPushButton::clicked, this, [this] { printDate(); });
    // The name is for display only. printStudent() selects by the rec_no of the current row, so
    // two students with the same name stay apart.
    connect(studentGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        name_->setText(sayilar_.hasCurrent() ? platform::rtrim(text(sayilar_, sayilar_.current(), u"adisoyadi")) : QString());
    });
    connect(dateGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followDate(); });

    resize(1200, 700);
    sayilar_.goFirst();
    tarih_.goFirst();
    platform::ui::syncCurrent(studentGrid_, studentModel_);
    // Set directly as well, because currentRowChanged is emitted only when the row changes, and
    // the first row may already have been current.
    name_->setText(sayilar_.hasCurrent() ? platform::rtrim(text(sayilar_, sayilar_.current(), u"adisoyadi")) : QString());
    studentGrid_->setFocus();
}

// Copies the current date row into the panel. dateRows() reads the date field and not the grid, so
// a date typed over this one is the date printed. Without a current row the panel keeps what it
// shows.
void Form_dev_gun_rapor::followDate()
{
    if (!tarih_.hasCurrent()) return;
    const int r = tarih_.current();
    date_->setText(platform::dateText(day(tarih_, r, u"tarih")));
    for (int k = 0; k < 6; ++k) counts_[size_t(k)]->setText(QString::number(number(tarih_, r, QStringLiteral("dev%1").arg(k + 1))));
}

// Lends the two typed dates to the date form through ilktar and sontar and takes them back
// afterwards. This works only as long as openForm() returns after that form has closed.
void Form_dev_gun_rapor::changeDates()
{
    auto& G = g();
    G.ilktar = typedDate(start_);
    G.sontar = typedDate(end_);
    openForm(QStringLiteral("tarihdegistir"));
    start_->setText(platform::dateText(G.ilktar.toDate()));
    end_->setText(platform::dateText(G.sontar.toDate()));
}

// With no class chosen aktifsinif keeps its earlier value and the count gets an empty class name.
// The dates are passed as typed, so an empty field arrives as whatever parseDateText() makes of
// it.
platform::ResultSet Form_dev_gun_rapor::rangeRows()
{
    const QString cls = class_->currentText().trimmed();
    if (!cls.isEmpty()) g().aktifsinif = cls;
    return studentCounts(platform::cursor(kCurOgrenci), platform::cursor(kCurDev7), typedDate(start_), typedDate(end_), cls);
}

void Form_dev_gun_rapor::printRange()
{
    platform::cursor(QStringLiteral("cur2_sayilar")) = rangeRows();
    previewLayout(this, QStringLiteral("devform\\dev_gun_ikitar"), platform::cursor(QStringLiteral("cur2_sayilar")),
                  QStringLiteral("cur2_sayilar"));
}

void Form_dev_gun_rapor::printStudent()
{
    if (!sayilar_.hasCurrent()) return;
    // The rows are chosen by the student's key, and the result replaces the contents of kDevsil, a
    // cursor that the daily desk and entry form use too.
    platform::cursor(kDevsil) = studentRows(platform::cursor(kCurDev7), number(sayilar_, sayilar_.current(), u"rec_no"));
    previewLayout(this, QStringLiteral("devform\\devikitarihc"), platform::cursor(kDevsil), kDevsil);
}

// An invalid date, or one in 2019 or earlier, gives a set without columns: 31/12/2019 is refused,
// 01/01/2020 goes on to dateList(). degisken4 is changed only for an accepted date.
platform::ResultSet Form_dev_gun_rapor::dateRows()
{
    const QDate d = typedDate(date_);
    if (!d.isValid() || d.year() <= 2019) return {};
    g().degisken4 = platform::dateText(d);
    return dateList(platform::cursor(kCurDev7), platform::cursor(kCurOgrenci), d);
}

void Form_dev_gun_rapor::printDate()
{
    platform::ResultSet rows = dateRows();
    // The test is on columns, not rows: no columns means the date was refused, while a list that
    // has columns but no rows is still previewed.
    if (rows.columnCount() == 0) return;
    platform::cursor(kSill) = std::move(rows);
    previewLayout(this, QStringLiteral("devform\\devam_gunluk"), platform::cursor(kSill), kSill);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_gun_rapor"), [](QWidget* p) { return new Form_dev_gun_rapor(p); });
}

}  // namespace attendance::forms
