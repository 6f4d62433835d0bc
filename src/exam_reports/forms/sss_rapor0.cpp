/*
 * Lets the user pick an exam type and class level, tick exams in a list and start one of five
 * reports on them. The exams live in the cursor "cur_tsinav", while the choices and change marks
 * are kept in globals that the report routines share. A change of type or level goes through
 * apply(), which updates the list; a report button goes through rapor(), which prepares the data
 * before opening the report form. If the first read fails, the form still opens, but without
 * columns and with its report buttons disabled.
 */
#include "exam_reports/forms/sss_rapor0.h"

#include "core/globals.h"
#include "exam_reports/rapor0.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
namespace ui = platform::ui;

namespace sinav::forms {

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_rapor0"_s, [](QWidget* parent) { return new Form_sss_rapor0(parent); });

platform::ResultSet& exams() { return platform::cursor(u"cur_tsinav"_s); }

}  // namespace

Form_sss_rapor0::Form_sss_rapor0(QWidget* parent) : Form(parent)
{
    auto& G = g();
    setObjectName(u"sss_rapor0"_s);
    setWindowTitle(u"GENEL SINAV RAPORLARI"_s);
    // Has to come before the model is bound. On failure the cursor is stripped of its columns to
    // match the empty column list given to the grid below.
    failed_ = !rapor0_oku();
    if (failed_) exams().setColumns({});
    // These start values must agree with the boxes: level index 7, and type index 0, which apply()
    // turns into 1. The signals are connected later, so the boxes do not write them at this point.
    G.ak_sinif = 7;
    G.ak_sinav = 1;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"GENEL SINAV RAPORLARI"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    layout->addWidget(title);
    auto* choice = new QFormLayout;
    type_ = new QComboBox(this);
    type_->setObjectName(u"sinav"_s);
    type_->addItems(G.r_sinavlar);
    level_ = new QComboBox(this);
    level_->setObjectName(u"sinif"_s);
    // The filler entry at index 0 makes the index equal the class level: 7 is "7.SINIF" and 12 the
    // last entry. The level handler stores the index directly and relies on this.
    level_->addItem(u"..."_s);
    for (int i = 1; i <= 11; ++i) level_->addItem(u"%1.SINIF"_s.arg(i));
    level_->addItem(u"12.SINIF veya MEZUN"_s);
    level_->setCurrentIndex(7);
    choice->addRow(u"Sınav Türü"_s, type_);
    choice->addRow(u"Sınıf Seviyesi"_s, level_);
    layout->addLayout(choice);

    model_ = new ui::ResultSetModel(this);
    model_->setResultSet(&exams(), failed_ ? QList<ui::GridColumn>{}
                                           : QList<ui::GridColumn>{{u"xsecim"_s, u"Seçim"_s, 50, Qt::AlignCenter},
                                                                   {u"xsinavadi"_s, u"Sınav Adı"_s, 220},
                                                                   {u"xtarih"_s, u"Tarih"_s, 90},
                                                                   {u"xaciklama"_s, u"Açıklama"_s, 220},
                                                                   {u"xkatilim"_s, u"Katılım"_s, 60}});
    // Marks the selection as changed when the cursor reports a change. It captures nothing from
    // the form, so it stays valid if the cursor outlives the form.
    exams().setChangeListener([] { g().dgs_secim = 1; });
    grid_ = new QTableView(this);
    grid_->setObjectName(u"sinavlar"_s);
    ui::setupGrid(grid_, model_);
    // Column 0 is xsecim, the first entry of the column list above; without columns there is
    // nothing to tick.
    if (!failed_) ui::makeTickColumn(grid_, model_, 0);
    layout->addWidget(grid_, 1);

    auto* marks = new QHBoxLayout;
    QPushButton* all = ui::plainButton(this, u"Tümü işaretli"_s, u"tumu"_s);
    QPushButton* none = ui::plainButton(this, u"Tümü işaretsiz"_s, u"hicbiri"_s);
    // A local that the two connections below copy, because it is gone once the constructor
    // returns. The model is refreshed by hand after the marks are set in the cursor.
    auto mark = [this](bool on) {
        tumunuIsaretle(on);
        model_->refresh();
        ui::syncCurrent(grid_, model_);
        grid_->setFocus();
    };
    connect(all, &QPushButton::clicked, this, [mark] { mark(true); });
    connect(none, &QPushButton::clicked, this, [mark] { mark(false); });
    marks->addWidget(all);
    marks->addWidget(none);
    marks->addStretch(1);
    layout->addLayout(marks);

    auto* buttons = new QGridLayout;
    struct Report {
        const char16_t* caption;
        const char16_t* name;
        const char16_t* form;
        const char16_t* mode;
    };
    const Report list[] = {
        {u"Öğrenci Toplu sınav karneleri", u"karne", u"sss_rapor1", u"karne"},
        {u"Öğrenci başarı grafikleri", u"grafik", u"sss_rapor1", u"n"},
        {u"Öğrenci Sınav Ortalamaları listesi", u"ortalama", u"sss_rapor1", u"ortalama"},
        {u"Test başarı grafikleri", u"testgrafik", u"sss_rapor1", u"t"},
        {u"Konu - Öğrenci - Sınıf Raporları", u"konu", u"sss_rapor3", nullptr},
    };
    int i = 0;
    for (const Report& r : list) {
        QPushButton* b = ui::plainButton(this, QString::fromUtf16(r.caption), QString::fromUtf16(r.name));
        // Copied to strings that the click handler owns, since the table is local to the
        // constructor. A null mode becomes an empty string, which tells rapor() to leave sin_islem
        // alone.
        const QString form = QString::fromUtf16(r.form), mode = r.mode ? QString::fromUtf16(r.mode) : QString();
        connect(b, &QPushButton::clicked, this, [this, form, mode] { rapor(form, mode); });
        b->setEnabled(!failed_);
        reports_ << b;
        // Two buttons to a row: the fifth report, i = 4, lands in row 2, column 0.
        buttons->addWidget(b, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    QPushButton* printer = ui::plainButton(this, u"Yazıcı Değiştir"_s, u"yazici"_s);
    connect(printer, &QPushButton::clicked, this, [this] { ui::choosePrinter(this); });
    bottom->addWidget(printer);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);

    // A new type raises both change marks, a new level dgs_secim alone. They are set before
    // apply(), so they are in place when the list is updated.
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        g().dgs_sinav = 1;
        g().dgs_secim = 1;
        apply();
    });
    connect(level_, &QComboBox::currentIndexChanged, this, [this](int v) {
        g().ak_sinif = v;
        g().dgs_secim = 1;
        apply();
    });
    // The start values were set before the handlers were connected, so the first update of the
    // list has to be asked for here.
    apply();
    type_->setFocus();
    resize(720, 560);
}

// The read error is kept until the form is shown, so the notice does not come up before its
// window. noticed_ limits it to the first showing.
void Form_sss_rapor0::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (failed_ && !noticed_) {
        noticed_ = true;
        ui::notice(this, g().hata, 3);
    }
}

void Form_sss_rapor0::apply()
{
    // Exam types count from 1, box entries from 0: the first entry gives 1. This is stored even
    // after a failed read, while the list is left alone in that case.
    g().ak_sinav = type_->currentIndex() + 1;
    if (failed_) return;
    sinsindegisti(g().ak_sinav.toInt(), g().ak_sinif.toInt());
    model_->refresh();
    ui::syncCurrent(grid_, model_);
}

// Returns true once the report form has been opened and closed or handed over by openForm, and
// false if the exam list could not be read or no exam is left to report on.
bool Form_sss_rapor0::rapor(const QString& form, const QString& mode)
{
    if (failed_) return false;
    auto& G = g();
    // The range 0 to 0 shows a busy bar until the first callback brings a total, and the null
    // button text leaves out the cancel button. Short runs under about half a second do not show
    // the dialog.
    QProgressDialog progress(u"Sınav sonuçları hazırlanıyor..."_s, QString(), 0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setMinimumDuration(500);
    const bool saved = onhazirlik([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
    progress.reset();
    // A failure here is reported but does not stop the report; only sinav_adet of zero or less
    // does. The progress window is reset first so that it does not cover the notice.
    if (!saved) ui::notice(this, G.hata, 3);
    model_->refresh();
    if (G.sinav_adet <= 0) return false;
    // Set before openForm so that the form can read it: the two reports on sss_rapor1 with modes
    // "n" and "t" differ by this value alone. The topic report has no mode and leaves the earlier
    // value in place.
    if (!mode.isEmpty()) G.sin_islem = mode;
    openForm(form);
    return true;
}

}  // namespace sinav::forms
