#pragma once
// The Turkish letter foldings: Turkish letters to their plain Latin base letters.

#include <QString>
#include <QStringView>

namespace platform {

// ş Ş ğ Ğ ı İ ö Ö ü Ü ç Ç become s S g G i I o O u U c C; letter case is kept and every
// other character stays as it is. SMS texts go out this way.
QString foldTurkishLetters(QStringView text);
// The text trimmed at both ends, its letters folded as above, and every "." and "-"
// made "_": a Turkish caption made fit for a column name.
QString foldToIdentifier(QStringView text);
// The text in Turkish upper case, then folded: "şifre" gives "SIFRE", "iğne" gives "IGNE".
// For checks that allow only A-Z and digits.
QString foldToUpperAscii(QStringView text);

}  // namespace platform
