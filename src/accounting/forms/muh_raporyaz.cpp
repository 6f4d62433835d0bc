/*
 * Lets the user narrow the collection rows held in the shared cursor sil2 by a date range and a
 * payment kind, then sends them to a report preview or a spreadsheet. The constructor takes its
 * starting dates, class and caption from the globals and has fillPaymentDates work on sil2, so the
 * opener must have prepared both beforehand. The arrows and a finished edit adjust a date through
 * step(), while the other buttons set or clear their field directly. No rows are chosen until
 * write(), which has chooseCollections work from sil2 into the cursor sonyaz and passes the
 * outcome on.
 */
#include "accounting/forms/muh_raporyaz.h"

#include "accounting/report_lists.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Nothing needs to read this flag: initialising it at start-up is what registers the form under
// its name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_raporyaz"), [](QWidget* p) { return new Form_muh_raporyaz(p); });

// The mask digits are optional, so the box can hold a partly typed date, and a blank one still
// returns its slashes from text(). Read it through parseDateText and check the result rather than
// testing for an empty string.
QLineEdit* dateBox(QWidget* parent, const char* name, const QVariant& value)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setInputMask(QStringLiteral("00/00/0000"));
    const QDate d = value.toDate();
    e->setText(d.isValid() ? platform::dateText(d) : QString());
    e->setMaximumWidth(110);
    return e;
}

// An invalid date clears the box. Setting the text does not emit editingFinished, so step() can
// call this without being entered again.
void put(QLineEdit* e, const QDate& d) { e->setText(d.isValid() ? platform::dateText(d) : QString()); }

}  // namespace

Form_muh_raporyaz::Form_muh_raporyaz(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_raporyaz"));
    auto& G = core::g();
    setWindowTitle(G.baslik.toString().isEmpty() ? QStringLiteral("Tahsilat Raporu") : G.baslik.toString());
    sinif_ = G.a_sinif_a.toString().trimmed();
    // With this condition the class no longer narrows anything: sinif_ stays empty both for
    // fillPaymentDates below and for the later choice in write().
    if (G.kosul2 == u".t.") sinif_.clear();
    accounting::fillPaymentDates(platform::cursor(QStringLiteral("sil2")), sinif_);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    start_ = dateBox(this, "baslama", G.ilktar);
    end_ = dateBox(this, "bitis", G.sontar);
    struct Row {
        const char16_t* label;
        QLineEdit* box;
        bool start;
        const char16_t* empty;
        const char* name;
    } rows[] = {{u"Başlama Tarihi", start_, true, u"İlk", "ilk"}, {u"Bitiş Tarihi", end_, false, u"Son", "son"}};
    int line = 0;
    for (const Row& r : rows) {
        auto* label = new QLabel(QString::fromUtf16(r.label), this);
        label->setBuddy(r.box);
        grid->addWidget(label, line, 0);
        auto* back = platform::ui::plainButton(this, QStringLiteral("<"), QStringLiteral("%1Geri").arg(QLatin1String(r.name)));
        auto* on = platform::ui::plainButton(this, QStringLiteral(">"), QStringLiteral("%1Ileri").arg(QLatin1String(r.name)));
        auto* empty = platform::ui::plainButton(this, QString::fromUtf16(r.empty), QLatin1String(r.name));
        auto* today = platform::ui::plainButton(this, QStringLiteral("Bugün"), QStringLiteral("%1Bugun").arg(QLatin1String(r.name)));
        grid->addWidget(r.box, line, 1);
        grid->addWidget(back, line, 2);
        grid->addWidget(on, line, 3);
        grid->addWidget(empty, line, 4);
        grid->addWidget(today, line, 5);
        // The button handlers outlive the local rows array, so the flag and the box pointer are
        // copied out of r and captured by value.
        const bool start = r.start;
        QLineEdit* box = r.box;
        connect(back, &QPushButton::clicked, this, [this, start] { step(start, -1); });
        connect(on, &QPushButton::clicked, this, [this, start] { step(start, 1); });
        connect(empty, &QPushButton::clicked, this, [box] { box->clear(); });
        connect(today, &QPushButton::clicked, this, [box] { put(box, QDate::currentDate()); });
        // Zero days moves nothing but still passes a typed date through the same start or end rule
        // as the arrows.
        connect(box, &QLineEdit::editingFinished, this, [this, start] { step(start, 0); });
        ++line;
    }
    auto* kindLabel = new QLabel(QStringLiteral("Ödeme Şekli"), this);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("odemesekli"));
    kind_->addItems(G.odeme);
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, and write()
    // reads it as no restriction on the payment kind.
    kind_->setCurrentIndex(-1);
    kindLabel->setBuddy(kind_);
    auto* all = platform::ui::plainButton(this, QStringLiteral("Tümü"), QStringLiteral("tumu"));
    connect(all, &QPushButton::clicked, this, [this] { kind_->setCurrentIndex(-1); });
    grid->addWidget(kindLabel, line, 0);
    grid->addWidget(kind_, line, 1, 1, 3);
    grid->addWidget(all, line, 4);

    auto* outBox = new QGroupBox(this);
    auto* out = new QHBoxLayout(outBox);
    printer_ = new QRadioButton(QStringLiteral("Yazıcı"), outBox);
    printer_->setObjectName(QStringLiteral("yazici"));
    auto* excel = new QRadioButton(QStringLiteral("Excel"), outBox);
    excel->setObjectName(QStringLiteral("excel"));
    printer_->setChecked(true);
    out->addWidget(printer_);
    out->addWidget(excel);
    layout->addWidget(outBox);

    auto* bottom = new QHBoxLayout;
    auto* go = platform::ui::plainButton(this, QStringLiteral("Yazdır"), QStringLiteral("yazdir"));
    connect(go, &QPushButton::clicked, this, &Form_muh_raporyaz::write);
    bottom->addStretch(1);
    bottom->addWidget(go);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);
    start_->setFocus();
}

// Moves one date by the given days and lets collectionStart or collectionEnd settle the result,
// with today as a further input. An unreadable date is left alone when days is 0, so leaving a
// blank field does not fill it; an arrow still hands the invalid date on.
void Form_muh_raporyaz::step(bool start, int days)
{
    QLineEdit* box = start ? start_ : end_;
    const QDate d = platform::parseDateText(box->text());
    if (days == 0 && !d.isValid()) return;
    const QDate today = QDate::currentDate();
    put(box, start ? accounting::collectionStart(d, days, today) : accounting::collectionEnd(d, days, today));
}

void Form_muh_raporyaz::write()
{
    platform::ResultSet& sonyaz = platform::cursor(QStringLiteral("sonyaz"));
    const QString kind = kind_->currentIndex() < 0 ? QString() : kind_->currentText();
    accounting::chooseCollections(platform::cursor(QStringLiteral("sil2")), platform::parseDateText(start_->text()),
                                  platform::parseDateText(end_->text()), kind, sinif_, sonyaz);
    // The two radio buttons exclude each other within their group box, so an unchecked printer
    // means the spreadsheet.
    if (!printer_->isChecked()) {
        platform::ui::exportSheet(this, sonyaz, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("Tahsilatlar"));
        return;
    }
    QString error;
    // The report call is given no cursor, so the choice above has to be made first. A null result
    // comes with its reason in error.
    auto r = accounting::collectionsReport(&error);
    if (!r) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, *r, core::g().baslik1.toString());
}
