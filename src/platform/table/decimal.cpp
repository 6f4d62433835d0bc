/*
 * Converts doubles, texts and variants into a 64-bit count of ten-thousandths, and does the
 * rounding, formatting, multiplying and dividing on that count. Rounding to fewer places, products
 * and quotients go through one helper working in 128 bits, so halves move away from zero for
 * either sign. Variants reach the double or text conversion according to their type. The only
 * shared state is Qt's converter registry, filled during static initialization.
 */
#include "platform/table/decimal.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

__extension__ typedef __int128 i128;

constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Works on magnitudes and restores the sign last, so halves are symmetric: 15000 / 10000 leaves
// remainder 5000, doubled it reaches the divisor, giving 2, and -15000 gives -2.
std::int64_t divRound(i128 num, i128 den)
{
    if (den == 0) return 0;
    bool neg = (num < 0) != (den < 0);
    i128 a = num < 0 ? -num : num;
    i128 b = den < 0 ? -den : den;
    i128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    return std::int64_t(neg ? -q : q);
}

}  // namespace

Decimal Decimal::fromDouble(double v)
{
    // Beyond the range, like a text parse() refuses: zero, not an undefined conversion.
    const double raw = v * double(kOne);
    // The bound is 2^63 because the largest 64-bit integer has no exact double.
    if (!std::isfinite(raw) || std::fabs(raw) >= 0x1p63) return {};
    return fromRaw(std::int64_t(std::llround(raw)));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    QStringView s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool neg = false;
    qsizetype i = 0;
    if (s[0] == u'-' || s[0] == u'+') { neg = s[0] == u'-'; ++i; }
    i128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool digits = false, point = false, roundUp = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'.' || c == u',') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        // isDigit() also accepts digits of other scripts, which the subtraction of '0' below would
        // misread.
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
        digits = true;
        int d = c.unicode() - '0';
        if (!point) {
            whole = whole * 10 + d;
            // Checked at each digit, so a long run of digits cannot overflow even the 128-bit
            // value.
            if (whole > std::numeric_limits<std::int64_t>::max() / kOne) return std::nullopt;
        } else if (fracDigits < kScale) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == kScale) {
            // The fifth decimal alone decides the rounding: 1.00005 becomes 10001, 1.000049 stays
            // 10000. Later digits are still checked for validity but change nothing.
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!digits) return std::nullopt;
    // Scales short fractions up: "12,5" has frac 5, which becomes 5000.
    for (int k = std::min(fracDigits, kScale); k < kScale; ++k) frac *= 10;
    const i128 raw = whole * kOne + frac + (roundUp ? 1 : 0);
    // The whole part can pass its own check and still overflow with the fraction, as
    // 922337203685477.5808 does.
    if (raw > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return fromRaw(neg ? -std::int64_t(raw) : std::int64_t(raw));
}

Decimal Decimal::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Bool: {
        // A whole number the ten-thousandths cannot hold is refused, as parse() refuses it.
        constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / kOne;
        // Compared unsigned first, since a large value would turn negative as a signed one.
        if (v.metaType().id() == QMetaType::ULongLong)
            return v.toULongLong() > std::uint64_t(kMaxWhole) ? Decimal() : fromInt(std::int64_t(v.toULongLong()));
        const qlonglong x = v.toLongLong();
        return x > kMaxWhole || x < -kMaxWhole ? Decimal() : fromInt(x);
    }
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        if (auto d = parse(v.toString())) return *d;
        return {};
    }
}

Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    std::int64_t unit = kPow10[kScale - decimals];
    // For 12.3456 at two places the unit is 100: 123456 becomes 1235, then 123500.
    return fromRaw(divRound(raw_, unit) * unit);
}

QString Decimal::toString(int decimals) const
{
    Decimal r = decimals >= 0 ? rounded(decimals) : *this;
    std::int64_t a = r.raw_ < 0 ? -r.raw_ : r.raw_;
    QString out = QString::number(a / kOne);
    std::int64_t frac = a % kOne;
    int places = decimals;
    if (places < 0) {
        places = kScale;
        while (places > 0 && frac % 10 == 0) { frac /= 10; --places; }
    } else {
        places = std::min(places, kScale);
        frac /= kPow10[kScale - places];
    }
    // Padding keeps leading zeros of the fraction: 1.05 has 5 here and needs "05".
    if (places > 0) out += u'.' + QString::number(frac).rightJustified(places, u'0');
    // The sign comes from the rounded value, so -0.004 at two places prints "0.00".
    if (r.raw_ < 0) out.prepend(u'-');
    return out;
}

bool Decimal::fits(int precision, int scale) const
{
    // Rounding first matters: 999.995 becomes 1000.00 and does not fit numeric(5,2).
    Decimal r = rounded(scale);
    std::int64_t whole = r.raw_ < 0 ? -r.wholePart() : r.wholePart();
    int intDigits = precision - scale;
    if (intDigits <= 0) return whole == 0;
    // The largest whole part the type holds has 15 digits.
    if (intDigits >= 15) return true;
    std::int64_t limit = 1;
    for (int i = 0; i < intDigits; ++i) limit *= 10;
    return whole < limit;
}

Decimal Decimal::operator*(Decimal o) const
{
    // The raw product carries the scale twice, so one is divided out: 15000 * 25000 / 10000 =
    // 37500, or 3.75.
    return fromRaw(divRound(i128(raw_) * o.raw_, kOne));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.raw_ == 0) return {};
    return fromRaw(divRound(i128(raw_) * kOne, o.raw_));
}

// Lets a QVariant holding a Decimal answer toInt(), toLongLong(), toDouble() and toString().
[[maybe_unused]] const bool convertersRegistered = [] {
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
    // Integer conversions round before dropping the fraction, so 2.5 reads as 3.
    QMetaType::registerConverter<Decimal, int>([](const Decimal& d) { return int(d.rounded(0).wholePart()); });
    QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) { return qlonglong(d.rounded(0).wholePart()); });
    QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
    return true;
}();

}  // namespace platform
