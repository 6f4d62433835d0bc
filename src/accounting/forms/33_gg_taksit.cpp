/*
 * Splits a fee into instalments held in the cursor taksitler, shows them in a grid and saves them
 * together. The constructor has the ledger prepare the cursor, then binds the grid to it. Changes
 * of count or amount go into the cursor first, after which the grid and the total are refreshed
 * from it. Due dates are filled in only on saving, when save passes the first date and the bank to
 * the ledger.
 */
#include "accounting/forms/33_gg_taksit.h"

#include "platform/ui/amount_edit.h"
#include "accounting/forms/ledger_widgets.h"
#include "accounting/forms/money_model.h"
#include "accounting/account.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace ledger = accounting::ledger;
using core::g;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("33_gg_taksit"), [](QWidget* p) { return new Form_33_gg_taksit(p); });

// Names the one cursor that the constructor, the handlers and save share; they look it up again by
// this name.
const QString kSet = QStringLiteral("taksitler");

}  // namespace

Form_33_gg_taksit::Form_33_gg_taksit(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("33_gg_taksit"));
    auto& G = g();
    setWindowTitle(QStringLiteral("ÜCRET TAKSİTLENDİRME"));
    auto& t = platform::cursor(kSet);
    // Done before the model is bound below, so that the grid finds the prepared set.
    ledger::makeInstalments(t);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("ÜCRET TAKSİTLENDİRME"), this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    layout->addWidget(head);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    QLineEdit* ana = platform::ui::displayField(this, QStringLiteral("ana"));
    QLineEdit* alt = platform::ui::displayField(this, QStringLiteral("alt"));
    QLineEdit* cari = platform::ui::displayField(this, QStringLiteral("cari"));
    QLineEdit* total = platform::ui::displayField(this, QStringLiteral("toplam"));
    ana->setText(G.ak_ana.toString());
    alt->setText(G.ak_alt.toString());
    // An account key of 0 or less means no account was chosen, so any name left in the global is
    // not shown.
    cari->setText(G.ak_carino.toLongLong() > 0 ? G.ak_cari.toString() : QString());
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("sayi"));
    count_->setRange(1, 24);
    // Set before valueChanged is connected, so the starting value does not trigger setCount while
    // the model and grid are still missing.
    count_->setValue(1);
    first_ = new QLineEdit(this);
    first_->setObjectName(QStringLiteral("ilktaksit"));
    first_->setInputMask(QStringLiteral("00/00/0000"));
    amount_ = new platform::ui::AmountEdit(this, QStringLiteral("miktar"), 2, 999999.99);
    amount_->setValue({});
    bank_ = new accounting::KeyCombo(this, QStringLiteral("banka"));
    // The bank list is not read here: cur_banka must have been filled before the form opens.
    bank_->fill(platform::cursor(QStringLiteral("cur_banka")));
    const QPair<QString, QWidget*> rows[] = {{QStringLiteral("Ana Başlık"), ana},          {QStringLiteral("Alt Başlık"), alt},
                                             {QStringLiteral("Cari Adı"), cari},           {QStringLiteral("Toplam Miktar"), total},
                                             {QStringLiteral("Taksit Sayısı"), count_},    {QStringLiteral("İlk Taksit tarihi"), first_},
                                             {QStringLiteral("Taksit Miktarı"), amount_}, {QStringLiteral("Banka Adı"), bank_}};
    int line = 0;
    for (const auto& [caption, w] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        grid->addWidget(label, line, 0);
        grid->addWidget(w, line, 1);
        ++line;
    }
    model_ = new accounting::MoneyModel(this);
    model_->setResultSet(&t, {{QStringLiteral("taksitno"), QStringLiteral("No"), 40},
                              {QStringLiteral("vadetar"), QStringLiteral("Vade Tarihi"), 90},
                              {QStringLiteral("miktar"), QStringLiteral("Miktar"), 100},
                              {QStringLiteral("banka"), QStringLiteral("Banka Adı"), 170}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("taksitler"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Taksitleri Kaydet"), QStringLiteral("kaydet"));
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);

    // Adds up the amounts from the cursor and not from count times amount, so the total matches
    // the lines shown even when they differ: 150, 100 and 100 give 350. The local total is
    // captured as a pointer, and the field lives as long as the form that owns it.
    auto refreshTotal = [this, total] {
        const auto& t = platform::cursor(kSet);
        platform::Decimal sum;
        for (int p = 0; p < t.count(); ++p) sum += t.number(t.rowAt(p), t.columnIndex(u"miktar"));
        total->setText(accounting::moneyText(sum));
    };
    // The cursor has to get its new number of rows before the sum is taken, hence setCount first.
    connect(count_, &QSpinBox::valueChanged, this, [this, refreshTotal](int n) {
        setCount(n);
        refreshTotal();
    });
    connect(amount_, &platform::ui::AmountEdit::valueChanged, this, [this, refreshTotal](platform::Decimal, platform::Decimal v) {
        auto& t = platform::cursor(kSet);
        // Only the first row takes the typed amount at once; the others are left to
        // setInstalmentCount, which is given the amount at the next change of the count.
        if (t.rowCount() > 0) t.setValue(0, t.columnIndex(u"miktar"), QVariant::fromValue(v));
        model_->refresh();
        refreshTotal();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    // The connections report later changes only, so the first total is worked out by hand.
    refreshTotal();
    resize(520, 560);
    count_->setFocus();
}

// The ledger returns the number of instalments it settled on, and the spin box is corrected when
// that differs from the request. The correction emits valueChanged and enters this method again
// with the new number; the comparison ends this once both agree.
void Form_33_gg_taksit::setCount(int count)
{
    const int n = ledger::setInstalmentCount(platform::cursor(kSet), count, amount_->value());
    if (count_->value() != n) count_->setValue(n);
    model_->refresh();
    grid_->setFocus();
}

// Returns true only when the ledger has saved the instalments, which is what closes the form. A
// failed save shows the global error text and leaves the form open.
bool Form_33_gg_taksit::save()
{
    const QDate first = platform::parseDateText(first_->text());
    if (!first.isValid()) return false;  // nothing happens without a first date
    auto& t = platform::cursor(kSet);
    // Dates and bank name must be in the rows before they are saved. The refresh in between shows
    // the due dates in the grid, where they remain if saving fails.
    ledger::dateInstalments(t, first, bank_->name());
    model_->refresh();
    if (ledger::saveInstalments(t, bank_->name(), bank_->key())) return true;
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
    return false;
}
