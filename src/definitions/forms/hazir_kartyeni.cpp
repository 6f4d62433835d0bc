/*
 * Edits the name and capacity of one definition card, either blank or filled from the current row
 * of the card result set. The list sets g().sql_yer before opening it: a non-zero value with a
 * current row fills the fields, anything else leaves them empty under the new-record heading.
 * save() passes both entries and the card kind through cardFields() to saveRow() and closes the
 * dialog on success.
 */
#include "definitions/forms/hazir_kartyeni.h"

#include "core/globals.h"
#include "definitions/forms/definition_list.h"
#include "platform/ui/entered_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

Form_hazir_kartyeni::Form_hazir_kartyeni(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("hazir_kartyeni"));
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    top->addWidget(heading);

    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("sqlc1"));
    platform::ui::limitTyping(name_, limits::kHallName);
    capacity_ = new QSpinBox(this);
    capacity_->setObjectName(QStringLiteral("sqln1"));
    capacity_->setRange(0, limits::kCapacityMax);
    form->addRow(QStringLiteral("Salon Adı"), name_);
    form->addRow(QStringLiteral("Kapasite"), capacity_);

    addSaveRow(top, [this] { save(); });

    const platform::ResultSet& rs = platform::cursor(kCurKart);
    if (g().sql_yer.toLongLong() != 0 && rs.hasCurrent()) {
        const int n = rs.columnIndex(u"sqlc1");
        const int c = rs.columnIndex(u"sqln1");
        const QString name = n < 0 || rs.isNull(rs.current(), n) ? QString() : rs.text(rs.current(), n);
        name_->setText(name);
        // A null or missing capacity leaves the spin box at its minimum, 0. The clamp works on 64
        // bits before the cast to int, so 5000000000 becomes kCapacityMax instead of overflowing,
        // and -3 becomes 0.
        if (c >= 0 && !rs.isNull(rs.current(), c))
            capacity_->setValue(int(std::clamp<qint64>(rs.number(rs.current(), c).wholePart(), 0, limits::kCapacityMax)));
        heading->setText(QStringLiteral("BİLGİ DEĞİŞİKLİĞİ   ") + name.trimmed());
    } else {
        heading->setText(QStringLiteral("YENİ KAYIT"));
    }
    setWindowTitle(heading->text());
}

void Form_hazir_kartyeni::save()
{
    // The kind is read from the globals again at this moment, so it must still be the one the list
    // was opened with.
    if (saveRow(this, g().sql_kart, kCurKart, cardFields(platform::ui::entered(name_), capacity_->value(), cardKindFromGlobals())))
        accept();
}

namespace {
// Its name must match the one that the card list passes to openNew() and openChange().
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("hazir_kartyeni"), [](QWidget* p) { return new Form_hazir_kartyeni(p); });
}

}  // namespace definitions::forms
