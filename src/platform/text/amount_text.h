#pragma once
// Amounts as the amount boxes show and read them: the mask "###,###.##", a comma grouping
// the thousands and a point before the decimals. A text is read only when it can mean one
// amount: "1,500" is one thousand five hundred, "1500.5" is 1500.50; "1.250,50", "12,5"
// and "1.250" (three decimals) could be read two ways and are refused.

#include "platform/table/decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

struct AmountRule {
    int decimals = 2;         // places after the point the box takes (0..4)
    Decimal max;              // the largest amount taken (and the smallest negated)
    bool negative = false;    // whether a minus sign is taken
};

enum class AmountError { None, Unreadable, TooManyDecimals, Negative, TooLarge };

struct AmountReading {
    std::optional<Decimal> value;   // set when the text was read
    AmountError error = AmountError::None;
};

// Reads a typed text; blanks around it are ignored and an empty text is zero.
AmountReading readAmountText(QStringView text, const AmountRule& rule);
// The value with the mask: thousands grouped by commas and `decimals` places ("12,000",
// "1,250.50", "-300.00").
QString amountMaskText(Decimal value, int decimals);
// The value as one types it: no separators, trailing zero decimals dropped, zero empty
// ("1250.5", "12000", "").
QString amountPlainText(Decimal value, int decimals);
// The Turkish message for a refused text of the field named `caption`.
QString amountErrorMessage(const QString& caption, const QString& text, const AmountRule& rule, AmountError error);

}  // namespace platform
