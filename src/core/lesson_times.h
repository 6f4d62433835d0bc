#pragma once
// Lesson start times: twenty slots for weekdays, Saturday and Sunday, kept in the
// institution's settings row of kind 11. Each slot is a five-character text; a day type's
// twenty slots make 100 characters, spread over its columns (weekdays uu1 and uu2 of 50,
// Saturday uu21..uu25 and Sunday uu26..uu30 of 20).

#include "platform/table/resultset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>

namespace core {

inline constexpr int kStartTimeKind = 11;
inline constexpr int kSlotCount = 20;
inline constexpr int kDayTypes = 3;  // weekdays, Saturday, Sunday
inline constexpr int kSlotWidth = 5;

// [slot 0..19][day type 0..2], as g()._derssaat holds them.
using StartTimes = std::array<std::array<QString, kDayTypes>, kSlotCount>;

// The columns of a day type in packing order, with their widths.
struct PackedColumn {
    QString name;
    int width;
};
const QList<PackedColumn>& startTimeColumns(int dayType);

// A slot as stored: the text followed by blanks, cut to five characters.
QString slotText(const QString& typed);

// The twelve column and value pairs uu1, uu2, uu21..uu30.
QList<QPair<QString, QVariant>> packStartTimes(const StartTimes& times);
// Reads the slots from a row: a missing or null column counts as blanks, each column is
// taken at its full width.
StartTimes unpackStartTimes(const platform::ResultSet& rs, int row);
// The same from column values by name (missing names count as blanks).
StartTimes unpackStartTimes(const QList<QPair<QString, QVariant>>& values);

// Puts the slots into g()._derssaat (an empty slot as an empty text) and raises g().maxsaat
// to the highest slot that holds a start time in any day type (it never falls). The login
// and the start-times editor both load them this way.
void applyStartTimes(const StartTimes& times);

}  // namespace core
