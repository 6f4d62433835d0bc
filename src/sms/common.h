#pragma once
// Small helpers shared by the SMS screens' computations: today's date from one clock, cell
// values read the way the screens read them, and the mobile-number ranges.

#include "platform/table/resultset.h"

#include <QAnyStringView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace sms {

// Today, as every SMS screen sees it; tests set a fixed day (an empty function = the system
// clock).
QDate today();
void setTodaySource(std::function<QDate()> source);

// A cell as text: texts as stored, numbers without needless decimals, dates day/month/year;
// NULL or a missing column gives the empty text.
QString cellText(const platform::ResultSet& rs, int row, int col);
QString cellText(const platform::ResultSet& rs, int row, QAnyStringView column);
// A cell as a number (NULL, a missing column or a text without leading digits: 0).
platform::Decimal cellNumber(const platform::ResultSet& rs, int row, QAnyStringView column);

// The number at the start of a text, as a value: leading blanks skipped, then the digits up
// to the first other character ("0532 111" gives 532). Kept as digit text, so a number of any
// length compares without overflow; no digits gives "0".
QString leadingDigits(QStringView text);
// Whether a digit text (no leading zeros needed) lies in 5000000000..5999999999; the number
// written with ten digits, or empty.
QString mobileInWideRange(QStringView digits);

// Sets a text cell, cut at the column's width.
void putText(platform::ResultSet& rs, int row, QAnyStringView column, const QString& value);
// Sets any cell by column name; a missing column is skipped.
void put(platform::ResultSet& rs, int row, QAnyStringView column, const QVariant& value);
void put(platform::ResultSet& rs, int row, QAnyStringView column, qint64 value);

// The mark of a number whose student is not in the register list.
inline const QString kNotFound = QStringLiteral("   -");

// The notice when a batch holds no number.
inline const QString kNoNumber = QStringLiteral("Gönderilecek numara bulunamadı");
// The confirmation of every send.
inline const QString kConfirm = QStringLiteral("Gönderimi Onaylıyor musunuz");
inline const QString kNoConnection = QStringLiteral("SQL BAĞLANTI SORUNU");
inline const QString kNoText = QStringLiteral("Mesaj metni girilmedi");

}  // namespace sms
