/*
 * Converts between a day and slot, the position number and the texts shown or stored for them.
 * butonno is the range check the rest leans on: parseCellName and placeOf take its 0 as the sign
 * of a bad pair. The functions work on their arguments alone and keep no state.
 */
#include "timetable/position.h"

namespace timetable {

int butonno(int day, int slot)
{
    if (day < 1 || day > kDays || slot < 1 || slot > kSlots) return 0;
    // Day 3, slot 5 gives 2 * 20 + 5 = 45.
    return (day - 1) * kSlots + slot;
}

int dayOf(int n)
{
    if (n < 1 || n > kCells) return 0;
    return (n - 1) / kSlots + 1;
}

int slotOf(int n)
{
    if (n < 1 || n > kCells) return 0;
    // The last slot of a day leaves no remainder: 40 % 20 is 0 and means slot 20 of day 2, while
    // 45 leaves slot 5.
    const int r = n % kSlots;
    return r == 0 ? kSlots : r;
}

int dayType(int n)
{
    // Positions 101 to 120 are day 6 and 121 to 140 day 7. A number out of range has day 0 and
    // falls in with the weekdays.
    const int d = dayOf(n);
    return d == 6 ? 1 : d == 7 ? 2 : 0;
}

QString saat1(int slot) { return QStringLiteral("%1:00").arg(slot, 2, 10, QChar(u'0')); }

QString cellName(int day, int slot) { return QStringLiteral("g%1%2").arg(day).arg(slot, 2, 10, QChar(u'0')); }

std::optional<CellRef> parseCellName(const QString& name)
{
    if (name.size() != 4 || name[0] != u'g') return std::nullopt;
    bool okDay = false, okSlot = false;
    const int day = name.mid(1, 1).toInt(&okDay);
    const QString digits = name.mid(2, 2);
    const int slot = digits.toInt(&okSlot);
    if (!okDay || !okSlot || butonno(day, slot) == 0) return std::nullopt;
    return CellRef{day, slot, digits + QStringLiteral(":00")};
}

QStringList dayNames()
{
    return {QStringLiteral("Pazartesi"), QStringLiteral("Salı"),      QStringLiteral("Çarşamba"),
            QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),      QStringLiteral("Cumartesi"),
            QStringLiteral("Pazar")};
}

QString pickerHeading(bool newRow, const QString& className, int day, int slot)
{
    const QStringList days = dayNames();
    const QString dayName = day >= 1 && day <= kDays ? days[day - 1] : QString();
    return (newRow ? QStringLiteral("Yeni Kayıt... ") : QStringLiteral("Değişiklik... ")) + className.trimmed() +
           QStringLiteral(" SINIFI ") + dayName + QStringLiteral(" GÜNÜ ") + QStringLiteral("%1").arg(slot, 2) +
           QStringLiteral(".SAAT");
}

Place placeOf(int day, int slot)
{
    const int n = butonno(day, slot);
    if (n == 0) return {};
    return {n, day, slot, saat1(slot)};
}

// A number outside 1 to 140 becomes day 0 and slot 0, which the other overload turns into the
// empty place.
Place placeOf(int n) { return placeOf(dayOf(n), slotOf(n)); }

QList<QPair<QString, QVariant>> placeFields(const Place& p)
{
    return {{QStringLiteral("butonno"), p.butonno},
            {QStringLiteral("dersgun"), p.dersgun},
            {QStringLiteral("saat2"), p.saat2},
            {QStringLiteral("saat1"), p.saat1}};
}

bool isClosedMark(const QString& text) { return text.trimmed() == u"X"; }

}  // namespace timetable
