/*
 * Implements a right-aligned number box that remembers the value it last held and emits
 * valueChanged, with the old and new amounts, when editing ends on a different one.
 */
#include "accounting/forms/amount_edit.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QLocale>

namespace accounting {

using platform::Decimal;

AmountEdit::AmountEdit(QWidget* parent, const QString& name, int decimals, double maxValue, bool negative)
    : QLineEdit(parent), decimals_(decimals)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
    auto* v = new QDoubleValidator(negative ? -maxValue : 0.0, maxValue, decimals, this);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    setValidator(v);
    connect(this, &QLineEdit::editingFinished, this, &AmountEdit::leave);
}

Decimal AmountEdit::value() const
{
    QString t = text().trimmed();
    // "1,234.50" becomes 1234.50; a comma without a dot is left for parse() to judge, and text
    // that does not parse counts as zero.
    if (t.contains(u'.')) t.remove(u',');  // the mask's thousands separators
    return Decimal::parse(t).value_or(Decimal()).rounded(decimals_);
}

void AmountEdit::setValue(Decimal v)
{
    held_ = v.rounded(decimals_);
    setText(decimals_ == 0 ? QString::number(held_.wholePart()) : held_.toString(decimals_));
}

void AmountEdit::typeAndLeave(const QString& text)
{
    held_ = value();
    setText(text);
    leave();
}

void AmountEdit::focusInEvent(QFocusEvent* e)
{
    held_ = value();
    QLineEdit::focusInEvent(e);
}

void AmountEdit::leave()
{
    const Decimal now = value();
    if (now == held_) return;
    const Decimal before = held_;
    // Updated before the signal, so a second editingFinished for the same text finds no
    // difference.
    held_ = now;
    Q_EMIT valueChanged(before, now);
}

}  // namespace accounting
