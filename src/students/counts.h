#pragma once
// The count popup without its screen: the students of the register's list counted by the
// values of one column (one line a value, with boys, girls and the others), and the filter
// that narrows the list to the students of one line.

#include "platform/table/resultset.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace students {

inline const QString kCountCopy = QStringLiteral("sil2");
inline const QString kCounts = QStringLiteral("rapor0");
// The column name of the year of birth.
inline const QString kBirthYear = QStringLiteral("dogyil");
// Characters of a text value shown on a line.
inline constexpr int kCountTextWidth = 30;

enum class CountKind { Text, Number, Date, Year };

// How `suz_alan` groups the values of `list`: "dogtar" and "kayittar" by the date read from
// the text, "dogyil" by the year of that date, a numeric column by its number, any other
// column by its text.
CountKind countKind(const platform::ResultSet& list, const QString& suzAlan);

// The value counted for one row, as the line's value: a trimmed text (the whole of it), a
// number, a date (invalid = the empty date) or a year (0 without a valid date).
QVariant countedValue(const platform::ResultSet& list, int row, const QString& suzAlan, CountKind kind);

// Copies every row of the list that is in it (rows removed by moves left out), whatever
// filter is in force, into `copy`.
void copyWholeList(const platform::ResultSet& list, platform::ResultSet& copy);

// rapor0 from the rows of `rows` (every row not removed, filter ignored): sira, raporadi
// (texts cut to 30 characters), toplam, erkek, bayan, bos, tusbas, and the whole value in
// `deger`; one line a distinct value in ascending order (Turkish order for texts, the empty
// date first). `progress` sees the running number of rows.
void buildCounts(const platform::ResultSet& rows, const QString& suzAlan, platform::ResultSet& out,
                 const std::function<void(int)>& progress = {});

// The value of a line of rapor0 (for a text the whole value, not the 30 characters shown).
QVariant countLineValue(const platform::ResultSet& counts, int row, CountKind kind);

// The text of a line's value as the register's caption shows it.
QString countValueText(const QVariant& value, CountKind kind);

// Narrows the register's list to the rows whose counted value equals `value` (texts
// compared whole and trimmed): replaces the filter in force, sets kosul1 and suz_deger, and
// makes the first row that passes current.
void applyCountFilter(platform::ResultSet& list, const QString& suzAlan, const QString& suzBaslik,
                      const QVariant& value);

}  // namespace students
