#pragma once
// An amount box of the accounting forms: it acts when the user leaves it, and only when its
// value differs from the value it held when it got the focus.

#include "platform/table/decimal.h"

#include <QLineEdit>

namespace accounting {

class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    // decimals: the places shown; maxValue: the largest amount taken.
    AmountEdit(QWidget* parent, const QString& name, int decimals, double maxValue, bool negative = false);
    platform::Decimal value() const;
    // Shows a value as the form holds it (no signal).
    void setValue(platform::Decimal v);
    // The box as a user types into it and leaves it.
    void typeAndLeave(const QString& text);

Q_SIGNALS:
    void valueChanged(platform::Decimal before, platform::Decimal after);

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    void leave();
    int decimals_;
    platform::Decimal held_;
};

}  // namespace accounting
