/*
 * Lets the user edit a start and an end date as masked text and hands the result over through the
 * shared globals. The constructor copies ilktar and sontar into two line edits; from then on the
 * text in those boxes holds the dates, and the buttons just rewrite it. boxDate() and setBoxDate()
 * convert between that text and QDate, with an invalid date shown as an empty box. confirm()
 * parses the text again and touches the globals only after both boxes have passed.
 */
#include "core/forms/tarihdegistir.h"

#include "core/dates.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");

// Yields an invalid QDate for an empty, half-typed or impossible entry alike, so confirm() needs
// boxEmpty() to tell "no date" from a typing error.
QDate boxDate(const QLineEdit* box) { return QDate::fromString(box->text(), kFormat); }
// Nothing typed but the slashes of the mask.
bool boxEmpty(const QLineEdit* box) { return box->text().remove(u'/').trimmed().isEmpty(); }
void setBoxDate(QLineEdit* box, const QDate& d) { box->setText(d.isValid() ? d.toString(kFormat) : QString()); }

QLineEdit* dateBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The mask admits digits only but does not check the calendar: 31/02/2024 fits it. Its slashes
    // must match kFormat, and they stay in text() even when nothing is typed.
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setMinimumWidth(110);
    return box;
}

}  // namespace

Form_tarihdegistir::Form_tarihdegistir(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("tarihdegistir"));
    setWindowTitle(QStringLiteral("Tarih Değişikliği"));
    const auto& G = core::g();
    const QDate today = QDate::currentDate();
    // Decided once, from the sontar the caller left; later edits in the boxes do not change the
    // mode.
    single_ = core::isSingleDate(G.sontar, today);

    auto* layout = new QVBoxLayout(this);
    start_ = dateBox(QStringLiteral("ilktar"), this);
    end_ = dateBox(QStringLiteral("sontar"), this);
    setBoxDate(start_, core::plainDate(G.ilktar));
    setBoxDate(end_, core::plainDate(G.sontar));

    auto* dates = new QHBoxLayout;
    QWidget* startPanel = panel(QStringLiteral("Başlama tarihi"), start_, QStringLiteral("En eski tarih"),
                                QStringLiteral("eneski"));
    QWidget* endPanel = panel(QStringLiteral("Bitiş tarihi"), end_, QStringLiteral("En son tarih"),
                              QStringLiteral("enson"));
    dates->addWidget(startPanel);
    dates->addWidget(endPanel);
    layout->addLayout(dates);

    auto* quick = new QGroupBox(this);
    quick->setObjectName(QStringLiteral("hizli"));
    auto* ql = new QHBoxLayout(quick);
    auto* week = platform::ui::plainButton(quick, QStringLiteral("Bu Hafta"), QStringLiteral("buhafta"));
    // The current date is read at the click, so a dialog left open past midnight uses the new day.
    connect(week, &QPushButton::clicked, this, [this] {
        const core::DateRange r = core::thisWeek(QDate::currentDate());
        setBoxDate(start_, r.start);
        setBoxDate(end_, r.end);
    });
    ql->addWidget(week);
    ql->addStretch(1);
    layout->addWidget(quick);

    // The end box is hidden, not emptied: confirm() still checks it and writes its date back to
    // sontar.
    if (single_) {
        endPanel->hide();
        quick->hide();
        if (auto* b = startPanel->findChild<QPushButton*>(QStringLiteral("eneski"))) b->hide();
    }

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Onayla"), this);
    ok->setObjectName(QStringLiteral("onayla"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Form_tarihdegistir::confirm);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);
    start_->setFocus();
}

QWidget* Form_tarihdegistir::panel(const QString& title, QLineEdit* box, const QString& emptyCaption,
                                   const QString& emptyName)
{
    auto* group = new QGroupBox(title, this);
    box->setParent(group);
    auto* l = new QVBoxLayout(group);
    l->addWidget(box);
    auto* row = new QHBoxLayout;
    auto* empty = platform::ui::plainButton(group, emptyCaption, emptyName);
    auto* today = platform::ui::plainButton(group, QStringLiteral("bugün"), emptyName + QStringLiteral("_bugun"));
    auto* back = platform::ui::plainButton(group, QStringLiteral("<"), emptyName + QStringLiteral("_geri"));
    auto* on = platform::ui::plainButton(group, QStringLiteral(">"), emptyName + QStringLiteral("_ileri"));
    // The box is the context object of these connections, so they end with it and the captured
    // pointer cannot outlive it.
    connect(empty, &QPushButton::clicked, box, [box] { setBoxDate(box, QDate()); });
    connect(today, &QPushButton::clicked, box, [box] { setBoxDate(box, QDate::currentDate()); });
    // boxDate() may pass an invalid date to stepDay() here; if an invalid one comes back, the box
    // is cleared.
    connect(back, &QPushButton::clicked, box, [box] { setBoxDate(box, core::stepDay(boxDate(box), -1)); });
    connect(on, &QPushButton::clicked, box, [box] { setBoxDate(box, core::stepDay(boxDate(box), 1)); });
    row->addWidget(empty);
    row->addWidget(today);
    row->addWidget(back);
    row->addWidget(on);
    l->addLayout(row);
    return group;
}

void Form_tarihdegistir::confirm()
{
    // A date typed wrongly is not taken for "no bound".
    for (QLineEdit* box : {start_, end_}) {
        if (!boxEmpty(box) && !boxDate(box).isValid()) {
            platform::ui::notice(this, QStringLiteral("Hatalı tarih: ") + box->text(), 3);
            box->setFocus();
            return;
        }
    }
    auto& G = core::g();
    // An empty box stores an invalid QDate, yet the QVariant around it counts as valid. Readers
    // have to test the date itself, not whether the global is set.
    G.ilktar = boxDate(start_);
    G.sontar = boxDate(end_);
    // Set only on this path, before accept() returns control. A caller that uses it to detect
    // confirmation has to clear it before opening the dialog.
    G.sinifsay = true;
    accept();
}

namespace {
// Runs during static initialisation; only its side effect matters, as nothing reads the constant.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("tarihdegistir"), [](QWidget* parent) { return new Form_tarihdegistir(parent); });
}
