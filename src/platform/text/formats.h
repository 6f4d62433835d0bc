#pragma once
// Date texts (day/month/four-digit year, day first), time texts and right-aligned numbers,
// as the program stores and shows them.

#include "platform/table/decimal.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

namespace platform {

// The text of an empty date.
inline const QString kEmptyDateText = QStringLiteral("  /  /    ");

// "dd/MM/yyyy"; an invalid date gives the empty-date text.
QString dateText(const QDate& d);
// Reads a day/month/four-digit-year text; one-digit or blank-padded parts are accepted
// (" 5/ 3/2023"). The empty-date text, an empty text and anything unreadable give an
// invalid date.
QDate parseDateText(QStringView text);
// "hh:mm:ss".
QString timeText(const QTime& t);

// The number right-aligned in `width` characters with blanks on the left. A number wider
// than `width` is given whole, never cut.
QString rightAligned(qint64 value, int width);
QString rightAligned(Decimal value, int width, int decimals);

// The text without its trailing blanks (server texts come back blank-padded).
QString rtrim(QStringView s);

}  // namespace platform
