#pragma once
// Positions of the weekly timetable: seven days (1 Monday .. 7 Sunday) by twenty hour
// slots. A row keeps its place either as the position number `butonno` = (day - 1) * 20 +
// slot, or as the day `dersgun` and the slot `saat2` with the label `saat1`.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace timetable {

inline constexpr int kDays = 7;
inline constexpr int kSlots = 20;
inline constexpr int kCells = kDays * kSlots;

// Position number of a day and slot; 0 when either is out of range.
int butonno(int day, int slot);
// Day and slot of a position number (remainder 0 = slot 20); 0 when out of 1..140.
int dayOf(int butonno);
int slotOf(int butonno);
// Day type of a position for the start times: 0 weekdays (1..100), 1 Saturday, 2 Sunday.
int dayType(int butonno);

// Slot label as the class editor stores it: two digits followed by ":00" ("05:00").
QString saat1(int slot);
// Cell name of the class editor: "g", the day digit, the slot in two digits ("g105").
QString cellName(int day, int slot);

struct CellRef {
    int day = 0;
    int slot = 0;
    QString saat1;
};
// Reads a cell name back: day from the second character, slot from the third and fourth.
std::optional<CellRef> parseCellName(const QString& name);

// The seven day names, Monday first.
QStringList dayNames();

// Heading of the teacher-and-lesson picker: mode word, class, day name and slot.
QString pickerHeading(bool newRow, const QString& className, int day, int slot);

// The place of a row in both encodings. A row without a place (a closed hour, a cleared
// row) carries 0 in every number and an empty label.
struct Place {
    int butonno = 0;
    int dersgun = 0;
    int saat2 = 0;
    QString saat1;
};
Place placeOf(int day, int slot);
Place placeOf(int butonno);

// The row's position columns in the order the writers pass them: butonno, dersgun,
// saat2, saat1.
QList<QPair<QString, QVariant>> placeFields(const Place& p);

// The closed mark: the single letter X once the blanks are trimmed.
bool isClosedMark(const QString& text);

}  // namespace timetable
