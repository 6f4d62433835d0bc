#pragma once
// Small shared routines of the library: phone numbers, Turkish letters, amounts in words,
// spreadsheet column labels and the helpers that report layouts call while they print.
// None of them touches the database.

#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace opf {

// A phone text as a ten-digit mobile number: the digits of the text, in order. A value of
// 5000000000 to 5599990000 gives its ten digits, any other value above 0 "hatalı tel",
// the value 0 the digits as found (empty when there were none). Not a text: empty.
QString TELNOYAP(const QVariant& phone);

// Trimmed, Turkish letters folded to plain ones, "." and "-" made "_".
QString turkceharf(const QString& text);

// A whole number in Turkish words, in capitals and without blanks inside a group of three
// digits ("BİR MİLYON İKİYÜZOTUZDÖRT BİN BEŞYÜZALTMIŞYEDİ"). The sign is not said; zero
// and numbers of more than twelve digits give an empty text.
QString sayilar(qint64 number);
// One group of three digit characters (blanks allowed) with its place: 4 billions,
// 3 millions, 2 thousands, 1 units. The group's words followed by the place word.
QString HESS(const QString& group, int place);
// An amount in words: the lira part, "  TL. ", the kuruş part and " KR"; a part that is
// zero says nothing. Worked out from the amount rounded to whole kuruş. More than twelve
// digits of lira give an empty text.
QString TURKCE(platform::Decimal amount);

// The calendar date of a date or date-time; anything else gives the empty (invalid) date.
QDate tarihformat(const QVariant& value);

// Direction "nc": a column number 1..52 gives its label "< A  >" style text ("< " + two
// letters padded with a blank + " >"), anything else an empty text. Any other direction:
// the label's characters 3 and 4, trimmed, looked up in g().exc_alan; the column number or 0.
QVariant ex_alan_donustur(const QVariant& value, const QString& direction);
// The 52 column letters "A".."Z", "AA".."AZ" with which the spreadsheet templates fill
// g().exc_alan.
QStringList spreadsheetColumnLetters();

// The next cell of the weekly table in g().kutu (140 cells): g().kutucuk goes up by one,
// from 140 back to 1, and that cell is returned.
QString kutudeger();

// Grouping key of a lesson-list row by g().degisken1: "ogretmen" the row's teacher,
// "ogrenci" its student, "x" (and anything else) an empty text.
QString etutgrup(const platform::ResultSet& rows, int row);

// The photo of a row: fotograflar\<rec_no>.jpg under the working folder. Mode 0: whether
// the file exists (bool); any other mode: its path (text, empty for an unusable rec_no).
QVariant resimbul(int mode, const QVariant& recNo);

}  // namespace opf
