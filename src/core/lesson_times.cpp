/*
 * Converts between the grid of start times and the fixed-width text columns of the settings row.
 * Packing and unpacking share the column layout from startTimeColumns, so text joined by one is
 * cut at the same places by the other. The two unpackStartTimes differ only in where a column's
 * text comes from, and applyStartTimes puts a grid into the globals.
 */
#include "core/lesson_times.h"

#include "core/globals.h"

#include <functional>

namespace core {

namespace {

QList<PackedColumn> makeColumns(int dayType)
{
    if (dayType == 0) return {{QStringLiteral("uu1"), 50}, {QStringLiteral("uu2"), 50}};
    const int first = dayType == 1 ? 21 : 26;
    QList<PackedColumn> cols;
    for (int i = 0; i < 5; ++i) cols.append({QStringLiteral("uu%1").arg(first + i), 20});
    return cols;
}

StartTimes unpackWith(const std::function<QString(const QString&)>& columnText)
{
    StartTimes t;
    for (int d = 0; d < kDayTypes; ++d) {
        QString all;
        // Padding and cutting to the full width keeps later slots in place: a null uu1 gives 50
        // blanks, and slot 10 is still the first five characters of uu2.
        for (const PackedColumn& c : startTimeColumns(d)) all += columnText(c.name).leftJustified(c.width, u' ', true);
        for (int b = 0; b < kSlotCount; ++b) t[size_t(b)][size_t(d)] = all.mid(b * kSlotWidth, kSlotWidth);
    }
    return t;
}

}  // namespace

const QList<PackedColumn>& startTimeColumns(int dayType)
{
    // Built once, so the returned reference stays valid. dayType must be 0 to 2; it is not
    // checked.
    static const QList<PackedColumn> cols[kDayTypes] = {makeColumns(0), makeColumns(1), makeColumns(2)};
    return cols[dayType];
}

QString slotText(const QString& typed) { return (typed + QString(kSlotWidth, u' ')).left(kSlotWidth); }

QList<QPair<QString, QVariant>> packStartTimes(const StartTimes& times)
{
    QList<QPair<QString, QVariant>> out;
    for (int d = 0; d < kDayTypes; ++d) {
        QString all;
        for (int b = 0; b < kSlotCount; ++b) all += slotText(times[size_t(b)][size_t(d)]);
        // Saturday's slot 4 starts at character 20 and so opens uu22.
        int at = 0;
        for (const PackedColumn& c : startTimeColumns(d)) {
            out.append({c.name, all.mid(at, c.width)});
            at += c.width;
        }
    }
    return out;
}

StartTimes unpackStartTimes(const platform::ResultSet& rs, int row)
{
    return unpackWith([&](const QString& name) {
        const int c = rs.columnIndex(name);
        if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return QString();
        return rs.text(row, c);
    });
}

StartTimes unpackStartTimes(const QList<QPair<QString, QVariant>>& values)
{
    return unpackWith([&](const QString& name) {
        for (const auto& [n, v] : values)
            if (n.compare(name, Qt::CaseInsensitive) == 0) return v.isNull() ? QString() : v.toString();
        return QString();
    });
}

void applyStartTimes(const StartTimes& times)
{
    auto& G = core::g();
    for (int d = 0; d < kDayTypes; ++d)
        for (int b = 0; b < kSlotCount; ++b) {
            const QString& s = times[size_t(b)][size_t(d)];
            const bool empty = s.trimmed().isEmpty();
            G._derssaat[size_t(b)][size_t(d)] = empty ? QString() : s;
            // b counts from 0: a time in slot 11 raises maxsaat to 12.
            if (!empty && b + 1 > G.maxsaat) G.maxsaat = b + 1;
        }
}

}  // namespace core
