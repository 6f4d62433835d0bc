#pragma once
// Turkish letter case and order. QString::toUpper and operator< are wrong for Turkish.

#include <QCollator>
#include <QString>
#include <QStringView>

namespace platform {

QString trUpper(QStringView s);
QString trLower(QStringView s);
// Case change by ASCII rules only ("I" stays "I"/"i"): for codes and identifiers.
QString asciiUpper(QStringView s);
QString asciiLower(QStringView s);
// Case change of codes and file names typed by people: ASCII rules, and the Turkish letters
// Ç Ğ Ö Ş Ü with their small letters (which have no dot question). The four i letters fold
// to the ASCII ones ("İ" and "ı" as "I"/"i"), so a code reads the same however its i was
// typed: "İSTA0001" and "ista0001" are one code, "OPTİK" is "optik".
QString codeUpper(QStringView s);
QString codeLower(QStringView s);
// Shared collator for Turkish order (letter case significant, as the reference order is).
const QCollator& turkishCollator();
int trCompare(QStringView a, QStringView b);

}  // namespace platform
