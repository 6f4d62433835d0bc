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
// Shared collator for Turkish order (letter case significant, as the reference order is).
const QCollator& turkishCollator();
int trCompare(QStringView a, QStringView b);

}  // namespace platform
