#pragma once
// Exact money and quantity type: a signed 64-bit count of ten-thousandths.
// Rounding is half away from zero everywhere.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(std::int64_t raw) { Decimal d; d.raw_ = raw; return d; }
    static constexpr Decimal fromInt(std::int64_t v) { return fromRaw(v * kOne); }
    // Nearest representable value, half away from zero; beyond the range, zero. Only for
    // values arriving as double.
    static Decimal fromDouble(double v);
    // Accepts "12", "-12.5", "12,50", " 1250.75 "; rejects anything else.
    static std::optional<Decimal> parse(QStringView text);
    // From a variant: numbers, numeric texts; null, invalid or beyond the range gives zero.
    static Decimal fromVariant(const QVariant& v);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(kOne); }
    // Whole part, toward zero.
    constexpr std::int64_t wholePart() const { return raw_ / kOne; }
    // Value rounded to `decimals` places (0..4).
    Decimal rounded(int decimals) const;
    // Text with "." as decimal point; decimals = -1 drops trailing zeros.
    QString toString(int decimals = -1) const;
    // True when the value fits numeric(precision, scale) after rounding to scale.
    bool fits(int precision, int scale) const;
    bool isZero() const { return raw_ == 0; }

    constexpr Decimal operator-() const { return fromRaw(-raw_); }
    constexpr Decimal operator+(Decimal o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(raw_ - o.raw_); }
    Decimal operator*(Decimal o) const;
    // Division rounded to four places; dividing by zero gives zero.
    Decimal operator/(Decimal o) const;
    Decimal& operator+=(Decimal o) { raw_ += o.raw_; return *this; }
    Decimal& operator-=(Decimal o) { raw_ -= o.raw_; return *this; }
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    std::int64_t raw_ = 0;
};

}  // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)
