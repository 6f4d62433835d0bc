/*
 * Replaces Turkish letters with plain Latin ones, one character for one, so folding itself never
 * changes a text's length. The identifier and upper-case forms both build on foldTurkishLetters.
 */
#include "platform/text/fold.h"

#include "platform/text/turkish.h"

namespace platform {

namespace {
char16_t foldChar(char16_t c)
{
    switch (c) {
    case u'ş': return u's';
    case u'Ş': return u'S';
    case u'ğ': return u'g';
    case u'Ğ': return u'G';
    case u'ı': return u'i';
    case u'İ': return u'I';
    case u'ö': return u'o';
    case u'Ö': return u'O';
    case u'ü': return u'u';
    case u'Ü': return u'U';
    case u'ç': return u'c';
    case u'Ç': return u'C';
    default: return c;
    }
}
}  // namespace

QString foldTurkishLetters(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) c = QChar(foldChar(c.unicode()));
    return out;
}

QString foldToIdentifier(QStringView text)
{
    QString out = foldTurkishLetters(text.trimmed());
    for (QChar& c : out)
        if (c == u'.' || c == u'-') c = u'_';
    return out;
}

// Upper case has to come first: folding "ı" first would give "i", which Turkish upper case turns
// into "İ", outside A-Z.
QString foldToUpperAscii(QStringView text) { return foldTurkishLetters(trUpper(text)); }

}  // namespace platform
