/*
 * Lists the students who missed an exam and lets the user tick them by class, all at once or
 * singly before printing or sending SMS. The rows and ticks live in the shared "sill" cursor, so
 * the buttons change the ticks through free functions and then call refresh to redraw the grid.
 * Printing goes through a second cursor, "sil3", while SMS hands over to another form through
 * globals.
 */
#include "exam_reports/forms/sss_girmedi.h"

#include "core/globals.h"
#include "exam_reports/absentees.h"
#include "exam_reports/forms/result_print.h"
#include "platform/ui/resultset_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace exam_reports::forms {

namespace {

const QString kCaption = QStringLiteral("SINAVAGİRMEYEN ÖĞRENCİLER");

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_girmedi"), [](QWidget* parent) { return new Form_sss_girmedi(parent); });

}  // namespace

Form_sss_girmedi::Form_sss_girmedi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_girmedi"));
    setWindowTitle(kCaption);
    auto* top = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    class_ = new QComboBox(this);
    class_->setObjectName(QStringLiteral("sil5"));
    class_->addItems(buildSil5());
    // addItems makes the first class current; -1 clears that, so no class appears chosen at the
    // start.
    class_->setCurrentIndex(-1);
    // activated fires only on a user's choice, so the setCurrentIndex calls in chooseClass and
    // noClass do not come back through here.
    connect(class_, &QComboBox::activated, this, [this](int i) { chooseClass(class_->itemText(i)); });
    row->addWidget(new QLabel(QStringLiteral("Sınıfı"), this));
    row->addWidget(class_, 1);
    auto button = [this, row](const QString& text, const QString& name, auto fn) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, fn);
        row->addWidget(b);
    };
    button(QStringLiteral("Sınıf Seçimi Yok"), QStringLiteral("sinifyok"), [this] { noClass(); });
    button(QStringLiteral("Tümü işaretli"), QStringLiteral("tumu"), [this] { tickAll(true); });
    button(QStringLiteral("Tümü işaretsiz"), QStringLiteral("hicbiri"), [this] { tickAll(false); });
    top->addLayout(row);

    model_ = new platform::ui::ResultSetModel(this);
    platform::ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    model_->setResultSet(&sill, {{QStringLiteral("secim"), QStringLiteral("Seçim"), 55, Qt::AlignCenter},
                                 {QStringLiteral("adisoyadi"), QStringLiteral("Öğrenci Adı Soyadı"), 220},
                                 {QStringLiteral("no"), QStringLiteral("No"), 70},
                                 {QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 90}});
    // Looked up once and captured by value. If the column were absent the index would be -1 and
    // every row would be drawn faded.
    const int secim = sill.columnIndex(u"secim");
    // Unticked students stay in the list, their text faded.
    model_->setRowTextColour([secim](const platform::ResultSet& rs, int r) {
        const bool on = secim >= 0 && !rs.isNull(r, secim) && rs.number(r, secim).wholePart() == 1;
        return on ? QColor(Qt::black) : QColor(211, 211, 211);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sill"));
    platform::ui::setupGrid(grid_, model_);
    // Column 0 is "secim" in the list given to setResultSet above; moving it there means changing
    // this index too.
    platform::ui::makeTickColumn(grid_, model_, 0);
    top->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    print->setObjectName(QStringLiteral("yazdir"));
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    auto* sms = new QPushButton(QStringLiteral("SMS gönder"), this);
    sms->setObjectName(QStringLiteral("sms"));
    connect(sms, &QPushButton::clicked, this, [this] { sendSms(); });
    bottom->addWidget(print);
    bottom->addWidget(sms);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);
    sill.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    resize(560, 520);
    class_->setFocus();
}

// The ticks are changed outside the model, so the model is refreshed and the viewport repainted,
// row colours included.
void Form_sss_girmedi::refresh()
{
    model_->refresh();
    grid_->viewport()->update();
}

// A class not found in the box leaves the selection as it was, but tickClass still runs with that
// name.
void Form_sss_girmedi::chooseClass(const QString& sinif)
{
    const int at = class_->findText(sinif);
    if (at >= 0) class_->setCurrentIndex(at);
    tickClass(sinif);
    refresh();
}

// Dropping the class filter ticks all students rather than restoring earlier ticks.
void Form_sss_girmedi::noClass()
{
    class_->setCurrentIndex(-1);
    exam_reports::tickAll(true);
    refresh();
}

void Form_sss_girmedi::tickAll(bool on)
{
    // The namespace is required: inside the class, plain tickAll names this method, which would
    // call itself without end.
    exam_reports::tickAll(on);
    refresh();
}

void Form_sss_girmedi::print()
{
    // Runs on each print, before the preview reads "sil3".
    buildSil3();
    previewLayout(this, QStringLiteral("webyazici1\\sss_girmeyen"), QStringLiteral("sil3"), kCaption);
}

void Form_sss_girmedi::sendSms()
{
    // The globals are set and "sill" is rewound before the form opens, because openForm is given
    // nothing but the form name.
    auto& G = g();
    G.mesajkim = QStringLiteral("girmedi");
    G.baslik = QStringLiteral("Gelmeyen Öğrenciler");
    platform::cursor(QStringLiteral("sill")).goFirst();
    openForm(QStringLiteral("sms4"));
}

}  // namespace exam_reports::forms
