/*
 * Shows the cards of the kind selected in the globals as a list with name and capacity, and starts
 * adding, changing and deleting them. The constructor loads the result set, builds the grid over
 * it, creates the display fields and finally calls reshow(), an order the later steps depend on.
 * From then on the base class calls refreshFields() whenever the current row changes, while the
 * buttons go to its openNew(), openChange() and deleteCurrent().
 */
#include "definitions/forms/hazir_kart.h"

#include "core/globals.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

Form_hazir_kart::Form_hazir_kart(QWidget* parent) : DefinitionList(parent, kCurKart)
{
    setObjectName(QStringLiteral("hazir_kart"));
    // Closing has to come before loading, since closeAll() afterwards would also drop the cards
    // just read. Result sets opened by an earlier screen are gone from here on.
    platform::CursorRegistry::instance().closeAll();
    reportLoad(loadCards(cardKindFromGlobals()));

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeTitle(QStringLiteral("ÇALIŞMA SALONU TANIMLARI")));
    top->addWidget(makeGrid({
                       {QStringLiteral("sqlc1"), QStringLiteral("Salon Adı"), chars(30)},
                       {QStringLiteral("sqln1"), QStringLiteral("Kapasite"), chars(9), Qt::AlignRight | Qt::AlignVCenter},
                   }),
                   1);
    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = platform::ui::displayField(this, QStringLiteral("goster_sqlc1"));
    capacity_ = platform::ui::displayField(this, QStringLiteral("goster_sqln1"));
    form->addRow(QStringLiteral("Salon Adı"), name_);
    form->addRow(QStringLiteral("Kapasite"), capacity_);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* yeni = platform::ui::plainButton(this, QStringLiteral("Yeni Kayıt Ekle"), QStringLiteral("yeni"));
    auto* degistir = platform::ui::plainButton(this, QStringLiteral("Kayıt Bilgi Değişikliği"), QStringLiteral("degistir"));
    auto* sil = platform::ui::plainButton(this, QStringLiteral("Kayıt  Sil"), QStringLiteral("sil"));
    for (QPushButton* b : {yeni, degistir, sil}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    connect(yeni, &QPushButton::clicked, this, [this] { openNew(QStringLiteral("hazir_kartyeni")); });
    connect(degistir, &QPushButton::clicked, this, [this] { openChange(QStringLiteral("hazir_kartyeni")); });
    connect(sil, &QPushButton::clicked, this, [this] { deleteCard(); });

    resize(560, 520);
    // Comes last because it ends in refreshFields(), which writes to name_ and capacity_; before
    // their creation those pointers are uninitialised.
    reshow();
}

void Form_hazir_kart::refreshFields()
{
    name_->setText(currentText(QStringLiteral("sqlc1")));
    const QString cap = currentText(QStringLiteral("sqln1"));
    // An empty capacity stays empty instead of turning into 0, while a text that cannot be parsed
    // shows 0. Only the whole part appears: 25.5 is shown as 25.
    capacity_->setText(cap.isEmpty() ? cap : QString::number(platform::Decimal::parse(cap).value_or(platform::Decimal()).wholePart()));
}

void Form_hazir_kart::deleteCard()
{
    // The table name comes from the globals, and the question names the card with its padding
    // trimmed. The base class asks and does nothing without a record.
    deleteCurrent(g().sql_kart, QStringLiteral("Kayıt Silme İşlemi"),
                  currentText(QStringLiteral("sqlc1")).trimmed() +
                      QStringLiteral(" kaydını tamamen silmek istiyor musunuz?"));
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("hazir_kart"), [](QWidget* p) { return new Form_hazir_kart(p); });
}

}  // namespace definitions::forms
