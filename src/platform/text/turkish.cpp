/*
 * Offers two kinds of case change, and an order for texts. trUpper, trLower and trCompare follow
 * Qt's Turkish locale; the other case functions change a copy one UTF-16 unit at a time, so its
 * length stays the same. The locale and the collator are built once, on first use.
 */
#include "platform/text/turkish.h"

#include <QLocale>

namespace platform {

namespace {
const QLocale& tr() { static const QLocale l(QLocale::Turkish, QLocale::Turkey); return l; }
}

QString trUpper(QStringView s) { return tr().toUpper(s.toString()); }
QString trLower(QStringView s) { return tr().toLower(s.toString()); }

QString asciiUpper(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

namespace {
// The two arrays pair by index and must stay in step; the bound of 5 in the loops leaves out the
// terminating zero.
constexpr char16_t kSmallTurkish[] = u"çğöşü";
constexpr char16_t kCapitalTurkish[] = u"ÇĞÖŞÜ";
}  // namespace

QString codeUpper(QStringView s)
{
    QString out = asciiUpper(s);
    for (QChar& c : out) {
        if (c == u'İ' || c == u'ı') c = u'I';
        for (int i = 0; i < 5; ++i)
            if (c == QChar(kSmallTurkish[i])) c = QChar(kCapitalTurkish[i]);
    }
    return out;
}

QString codeLower(QStringView s)
{
    QString out = asciiLower(s);
    for (QChar& c : out) {
        if (c == u'İ' || c == u'ı') c = u'i';
        for (int i = 0; i < 5; ++i)
            if (c == QChar(kCapitalTurkish[i])) c = QChar(kSmallTurkish[i]);
    }
    return out;
}

const QCollator& turkishCollator()
{
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Turkish, QLocale::Turkey));
        col.setCaseSensitivity(Qt::CaseSensitive);
        // Digits compare one by one, so "A10" comes before "A2".
        col.setNumericMode(false);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

int trCompare(QStringView a, QStringView b) { return turkishCollator().compare(a, b); }

}  // namespace platform
