/*
 * Turns typed amounts into Decimal values and Decimal values into text for display or editing.
 * readAmountText checks the spelling of the text before any conversion, then applies the field's
 * rule, and reports one reason for a refusal, which amountErrorMessage puts into words. Commas are
 * only ever thousands separators here, and the point only ever starts the decimals.
 */
#include "platform/text/amount_text.h"

namespace platform {

namespace {

// True for an empty text, so callers check for emptiness themselves. Only ASCII digits pass,
// whereas QChar::isDigit would take those of other scripts.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The whole part: plain digits, or 1..3 digits then groups of a comma and three digits.
bool wholePartReads(QStringView s)
{
    if (s.isEmpty()) return false;
    if (!s.contains(u',')) return allDigits(s);
    const qsizetype first = s.indexOf(u',');
    if (first < 1 || first > 3 || !allDigits(s.left(first))) return false;
    // Each step covers a comma and three digits: "12,000" has one group at index 2 and ends
    // exactly at 6, while "12,5" runs out of characters and is refused.
    for (qsizetype i = first; i < s.size(); i += 4) {
        if (s[i] != u',' || i + 4 > s.size() || !allDigits(s.mid(i + 1, 3))) return false;
    }
    return (s.size() - first) % 4 == 0;
}

}  // namespace

AmountReading readAmountText(QStringView text, const AmountRule& rule)
{
    QStringView t = text.trimmed();
    if (t.isEmpty()) return {Decimal(), AmountError::None};
    bool minus = false;
    if (t.front() == u'-') {
        minus = true;
        t = t.mid(1).trimmed();
    }
    const qsizetype point = t.indexOf(u'.');
    const QStringView whole = point < 0 ? t : t.left(point);
    const QStringView places = point < 0 ? QStringView() : t.mid(point + 1);
    // "5." and a lone "." are refused here, while ".5" passes the next check and is read as 0.5.
    if (point >= 0 && (places.isEmpty() || !allDigits(places))) return {{}, AmountError::Unreadable};
    if (!(whole.isEmpty() && point == 0) && !wholePartReads(whole)) return {{}, AmountError::Unreadable};
    // Places count as typed, trailing zeros included: "1.250" is refused in a two-place field.
    if (places.size() > rule.decimals) return {{}, AmountError::TooManyDecimals};
    // The limit counts commas too, so "999,999,999,999" just fits.
    if (whole.size() > 15) return {{}, AmountError::TooLarge};
    QString plain = whole.toString();
    plain.remove(u',');
    if (plain.isEmpty()) plain = QStringLiteral("0");
    if (!places.isEmpty()) plain += u'.' + places.toString();
    const std::optional<Decimal> d = Decimal::parse(plain);
    if (!d) return {{}, AmountError::Unreadable};
    // "-0" is accepted even where negatives are not, since its value is zero.
    if (minus && !d->isZero() && !rule.negative) return {{}, AmountError::Negative};
    // The magnitude is compared before the sign is applied, so the maximum bounds both directions.
    if (*d > rule.max) return {{}, AmountError::TooLarge};
    return {minus ? -*d : *d, AmountError::None};
}

QString amountMaskText(Decimal value, int decimals)
{
    // The sign is taken after rounding, so a tiny negative that rounds to zero shows no minus.
    const Decimal v = value.rounded(decimals);
    const bool negative = v < Decimal();
    QString t = (negative ? -v : v).toString(decimals);
    const qsizetype point = t.indexOf(u'.');
    // Working leftwards keeps the remaining positions valid: 1234567.50 gets commas at 4 and then
    // 1, giving 1,234,567.50. Stopping above 0 avoids a leading comma on 123,456.
    for (qsizetype i = (point < 0 ? t.size() : point) - 3; i > 0; i -= 3) t.insert(i, u',');
    return negative ? u'-' + t : t;
}

QString amountPlainText(Decimal value, int decimals)
{
    const Decimal v = value.rounded(decimals);
    return v.isZero() ? QString() : v.toString(-1);
}

QString amountErrorMessage(const QString& caption, const QString& text, const AmountRule& rule, AmountError error)
{
    // Both texts go in through one arg call, so a "%1" or "%2" typed by the user is not itself
    // replaced. The later arg calls act on their own literal, not on this head.
    const QString head = QStringLiteral("\"%1\" alanına yazılan \"%2\" ").arg(caption, text.trimmed());
    switch (error) {
    case AmountError::TooManyDecimals:
        if (rule.decimals == 0) return head + QStringLiteral("kabul edilmedi: bu alan küsurat almaz. Binlikleri virgülle ayırınız (12,000).");
        return head + QStringLiteral("kabul edilmedi: noktadan sonra en çok %1 hane yazılır, binlikler virgülle ayrılır (1,250.50).")
                          .arg(rule.decimals);
    case AmountError::Negative:
        return head + QStringLiteral("kabul edilmedi: bu alana eksi tutar yazılamaz.");
    case AmountError::TooLarge:
        return head + QStringLiteral("kabul edilmedi: en çok %1 yazılabilir.").arg(amountMaskText(rule.max, rule.decimals));
    case AmountError::Unreadable:
    case AmountError::None:
        break;
    }
    return head + QStringLiteral("bir tutar olarak okunamadı. Binlikleri virgülle, küsuratı noktayla ayırınız (1,250.50).");
}

}  // namespace platform
