/*
 * Shows overdue payments from the shared cursor kSil3, lets the user tick rows and narrow them by
 * a date window, and then prints, exports or messages them. The ticks live in the cursor, so
 * actions that change it from code are followed by a model refresh. Changing a date does not
 * filter at once: it only turns the frame red, and apply passes both dates on and turns it grey
 * again. Both date boxes go through step, whether moved by an arrow or typed, so windowDate has
 * the last word on their values.
 */
#include "sms/forms/sms_muh1.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"
#include "sms/overdue.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

namespace {

// Builds a date box whose object name is also used to find it. The minimum is set before the date,
// so an earlier date would be raised to 1 January 1900.
QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& d)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setDate(d);
    return e;
}

}  // namespace

Form_sms_muh1::Form_sms_muh1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_muh1"));
    setWindowTitle(QStringLiteral("GECİKMİŞ ÖDEMELER"));
    const QDate today = sms::today();
    // Opens the list before the cursor is bound to the grid, and returns the date that the start
    // box begins with. The same value of today serves both ends of the window.
    const QDate first = openOverdueList(today);

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, QStringLiteral("GECİKMİŞ ÖDEMELER")));

    // The grid shows the first fourteen columns of sil3 by position.
    platform::ResultSet& sil3 = platform::cursor(kSil3);
    static const char16_t* const captions[] = {u"Seçim",      u"Öğrenci Adı Soyadı", u"Vade Tarihi", u"Taksit",
                                               u"Miktar",     u"Ödeme Türü",         u"Veli Adı",    u"Öğrenci Tel",
                                               u"Veli Tel",   u"Baba Tel",           u"Anne Tel",    u"Sınıf",
                                               u"No",         u"Ücret Grubu"};
    QList<platform::ui::GridColumn> cols;
    // Captions are matched to columns purely by position, so a change in the cursor's column order
    // would put them over the wrong data. The second bound keeps the loop within a cursor of fewer
    // than fourteen columns. The last field is true for column 0 alone, the tick column.
    for (int i = 0; i < 14 && i < sil3.columnCount(); ++i)
        cols << platform::ui::GridColumn{sil3.column(i).name, QString::fromUtf16(captions[i]), 0,
                                         Qt::AlignLeft | Qt::AlignVCenter, i == 0};
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&sil3, cols);
    // Ticked rows are drawn in black and the others in pale grey; the colour is worked out from
    // the cursor, so it follows the ticks.
    model_->setRowTextColour([](const platform::ResultSet& rs, int row) {
        return isTicked(rs, row) ? QColor(Qt::black) : QColor(201, 211, 211);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    platform::ui::makeTickColumn(grid_, model_, 0);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* ticks = new QHBoxLayout;
    top->addLayout(ticks);
    auto* allOn = platform::ui::plainButton(this, QStringLiteral("Tümü işaretli"), QStringLiteral("tumuIsaretli"));
    auto* allOff = platform::ui::plainButton(this, QStringLiteral("Tümü işaretsiz"), QStringLiteral("tumuIsaretsiz"));
    ticks->addWidget(allOn);
    ticks->addWidget(allOff);
    ticks->addStretch(1);

    auto* lower = new QHBoxLayout;
    top->addLayout(lower);
    window_ = new QFrame(this);
    window_->setObjectName(QStringLiteral("aralik"));
    window_->setFrameShape(QFrame::Box);
    window_->setLineWidth(2);
    auto* win = new QHBoxLayout(window_);
    win->addWidget(new QLabel(QStringLiteral("SMS gönderim aralığı"), window_));
    start_ = dateBox(window_, "baslama", first);
    end_ = dateBox(window_, "bitis", windowEndAtOpening(today));
    auto* startBack = platform::ui::plainButton(window_, QStringLiteral("<"), QStringLiteral("baslamaGeri"));
    auto* startOn = platform::ui::plainButton(window_, QStringLiteral(">"), QStringLiteral("baslamaIleri"));
    auto* endBack = platform::ui::plainButton(window_, QStringLiteral("<"), QStringLiteral("bitisGeri"));
    auto* endOn = platform::ui::plainButton(window_, QStringLiteral(">"), QStringLiteral("bitisIleri"));
    auto* startLabel = new QLabel(QStringLiteral("Başlama"), window_);
    startLabel->setBuddy(start_);
    auto* endLabel = new QLabel(QStringLiteral("Bitiş"), window_);
    endLabel->setBuddy(end_);
    win->addWidget(startLabel);
    win->addWidget(startBack);
    win->addWidget(start_);
    win->addWidget(startOn);
    win->addWidget(endLabel);
    win->addWidget(endBack);
    win->addWidget(end_);
    win->addWidget(endOn);
    auto* applyButton = platform::ui::plainButton(window_, QStringLiteral("Uygula"), QStringLiteral("uygula"));
    win->addWidget(applyButton);
    lower->addWidget(window_);
    lower->addStretch(1);

    auto* outBox = new QGroupBox(this);
    auto* out = new QHBoxLayout(outBox);
    printer_ = new QRadioButton(QStringLiteral("Yazıcı"), outBox);
    printer_->setObjectName(QStringLiteral("yazici"));
    auto* excel = new QRadioButton(QStringLiteral("Excel"), outBox);
    excel->setObjectName(QStringLiteral("excel"));
    // Radio buttons with the same parent exclude each other, so one of the two is chosen from the
    // start and output needs to ask only this one.
    printer_->setChecked(true);
    out->addWidget(printer_);
    out->addWidget(excel);
    auto* outputButton = platform::ui::plainButton(outBox, QStringLiteral("Gönder"), QStringLiteral("cikti"));
    out->addWidget(outputButton);
    lower->addWidget(outBox);
    auto* smsButton = platform::ui::plainButton(this, QStringLiteral("SMS gönder"), QStringLiteral("smsGonder"));
    lower->addWidget(smsButton);
    auto* close = makeCloseButton();
    lower->addWidget(close);

    QWidget* order[] = {grid_, allOn, allOff, startBack, start_, startOn, endBack, end_, endOn, applyButton,
                        printer_, excel, outputButton, smsButton, close};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The two connections below copy this lambda, so it may go out of scope with the constructor.
    // The refresh is needed because tickAllOverdue changes the ticks without going through the
    // model.
    auto tickAll = [this](bool on) {
        tickAllOverdue(on);
        model_->refresh();
    };
    connect(allOn, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(allOff, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(startBack, &QPushButton::clicked, this, [this] { step(start_, -1); });
    connect(startOn, &QPushButton::clicked, this, [this] { step(start_, 1); });
    connect(endBack, &QPushButton::clicked, this, [this] { step(end_, -1); });
    connect(endOn, &QPushButton::clicked, this, [this] { step(end_, 1); });
    for (QDateEdit* box : {start_, end_}) {
        // Connected after the boxes have received their opening dates, so filling them does not
        // mark the window as changed. Red stands for dates that have not been applied yet.
        connect(box, &QDateEdit::dateChanged, this, [this] { setWindowColour(QColor(253, 17, 40)); });
        // A step of 0 days moves nothing but still sends a typed date through windowDate, just as
        // the arrow buttons do.
        connect(box, &QDateEdit::editingFinished, this, [this, box] { step(box, 0); });
    }
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(outputButton, &QPushButton::clicked, this, [this] { output(); });
    connect(smsButton, &QPushButton::clicked, this, [this] { sendSms(); });

    // Grey means that the shown dates and the list agree, which is also the state apply returns
    // to.
    setWindowColour(QColor(100, 100, 100));
    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

// Colours the border through a style sheet. The selector names the object because QLabel is a
// QFrame too, and a rule for plain QFrame would draw a border around the labels inside.
void Form_sms_muh1::setWindowColour(const QColor& c)
{
    windowColour_ = c;
    window_->setStyleSheet(QStringLiteral("QFrame#aralik { border: 2px solid %1; }").arg(c.name()));
}

// Moves a box by the given number of days, with windowDate deciding the resulting date. The box is
// written only if that differs from what it shows; writing it emits dateChanged and so turns the
// frame red.
void Form_sms_muh1::step(QDateEdit* box, int days)
{
    const QDate d = windowDate(box->date(), days, sms::today());
    if (d != box->date()) box->setDate(d);
}

// Applies both dates to the list, then refreshes the grid. The colour goes back to grey last, when
// list and window match again.
void Form_sms_muh1::apply()
{
    applyWindow(start_->date(), end_->date());
    model_->refresh();
    setWindowColour(QColor(100, 100, 100));
}

// Exports the cursor directly when Excel is chosen; otherwise builds a report and previews it. A
// null report means that building failed, and its error text is shown instead of the preview.
void Form_sms_muh1::output()
{
    platform::ResultSet& sil3 = platform::cursor(kSil3);
    if (!printer_->isChecked()) {
        platform::ui::exportSheet(this, sil3);
        return;
    }
    QString error;
    auto report = overdueReport(&error);
    if (!report) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, *report, QStringLiteral("GECİKMİŞ ÖDEMELER"));
    model_->refresh();
}

// Preparation must come before sms4 is opened, so that the form finds the messages ready.
// Afterwards the grid is refreshed and its current row set again, as the cursor may have changed
// in between.
void Form_sms_muh1::sendSms()
{
    prepareOverdueSms();
    openForm(QStringLiteral("sms4"));
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

namespace {
// Registers the form under its name while the program starts; the constant exists only for that
// effect, hence the attribute.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms_muh1"), [](QWidget* p) { return new Form_sms_muh1(p); });
}

}  // namespace sms::forms
