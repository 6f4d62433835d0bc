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
// Ç Ğ Ö Ş Ü with their small letters (which have no dot question); "I", "İ", "ı" and "i"
// keep the ASCII rule, so a code reads the same whatever the locale.
QString codeUpper(QStringView s);
QString codeLower(QStringView s);
// Shared collator for Turkish order (letter case significant, as the reference order is).
const QCollator& turkishCollator();
int trCompare(QStringView a, QStringView b);

}  // namespace platform
