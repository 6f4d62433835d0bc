/*
 * Turns raw values into the texts and keys that screens and printed layouts need. An amount goes
 * from TURKCE, which splits it into lira and kuruş, through sayilar, which cuts a number into four
 * groups of three digits, to HESS, which words one group. The layout helpers work on shared state
 * in g(): exc_alan must be filled before column labels are converted, and kutudeger moves a
 * counter on with each call. Unusable input gives an empty or zero-like result, or an error text
 * for a phone, instead of an exception.
 */
#include "core/text_routines.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/text/fold.h"

#include <QFileInfo>
#include <array>
#include <limits>

using core::g;

namespace opf {

namespace {

// The three tables are indexed by digit minus one and have no entry for zero, so a caller has to
// rule out zero first.
const std::array<const char16_t*, 9> kBirler = {u"BİR", u"İKİ", u"ÜÇ", u"DÖRT", u"BEŞ",
                                                u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const std::array<const char16_t*, 9> kOnlar = {u"ON", u"YİRMİ", u"OTUZ", u"KIRK", u"ELLİ",
                                               u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
const std::array<const char16_t*, 9> kYuzler = {u"YÜZ", u"İKİYÜZ", u"ÜÇYÜZ", u"DÖRTYÜZ", u"BEŞYÜZ",
                                                u"ALTIYÜZ", u"YEDİYÜZ", u"SEKİZYÜZ", u"DOKUZYÜZ"};

// Digit value of a character of a group; blanks and anything else count as zero.
int digit(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0; }

}  // namespace

QString TELNOYAP(const QVariant& phone)
{
    // The stored type decides: a phone held as a number gives an empty text, even if its digits
    // would form a valid one.
    if (phone.metaType().id() != QMetaType::QString) return QString();
    QString digits;
    for (QChar c : phone.toString())
        if (c >= u'0' && c <= u'9') digits += c;
    // The value without leading zeros; more than ten digits is above the upper bound.
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0') ++first;
    // A view into digits, which must therefore stay unchanged from here on. "0532 123 45 67"
    // leaves 5321234567, while a leading country code as in "90532..." makes twelve digits and is
    // refused.
    const QStringView significant = QStringView(digits).mid(first);
    if (significant.isEmpty()) return digits;
    // The length test also keeps the conversion below within the range of qint64.
    if (significant.size() != 10) return QStringLiteral("hatalı tel");
    const qint64 value = significant.toLongLong();
    if (value < 5000000000LL || value > 5599990000LL) return QStringLiteral("hatalı tel");
    return significant.toString();
}

QString turkceharf(const QString& text) { return platform::foldToIdentifier(text); }

QString HESS(const QString& group, int place)
{
    // Padding and then taking the last three characters gives exactly three to index: "7" becomes
    // two blanks and a 7.
    const QString g3 = group.rightJustified(3, u' ').right(3);
    QString words;
    if (int d = digit(g3[0])) words += QString::fromUtf16(kYuzler[size_t(d - 1)]);
    if (int d = digit(g3[1])) words += QString::fromUtf16(kOnlar[size_t(d - 1)]);
    if (int d = digit(g3[2])) words += QString::fromUtf16(kBirler[size_t(d - 1)]);
    // An empty group also drops its place word, so 1000005 is "BİR MİLYON BEŞ" with no "BİN" in
    // between.
    if (words.isEmpty()) return words;
    switch (place) {
    case 4: return words + QStringLiteral(" MİLYAR ");
    case 3: return words + QStringLiteral(" MİLYON ");
    case 2:
        // One thousand is said "BİN", not "BİR BİN".
        if (words == QStringLiteral("BİR")) words = QStringLiteral("  ");
        // The comparison is with the whole group, so 11000 stays "ONBİR BİN".
        return words + QStringLiteral(" BİN ");
    default: return words;
    }
}

QString sayilar(qint64 number)
{
    // The magnitude; the lowest value has no positive counterpart and is too long anyway.
    if (number == std::numeric_limits<qint64>::min()) return QString();
    const qint64 n = number < 0 ? -number : number;
    if (n > 999999999999LL) return QString();
    // Twelve characters make four fixed groups: 1234567 is cut into blanks, "  1", "234" and
    // "567". Zero finds no words in its groups and ends up empty.
    const QString s = QString::number(n).rightJustified(12, u' ');
    return HESS(s.mid(0, 3), 4) + HESS(s.mid(3, 3), 3) + HESS(s.mid(6, 3), 2) + HESS(s.mid(9, 3), 1);
}

QString TURKCE(platform::Decimal amount)
{
    // Whole kuruş first, so the fraction never loses a kuruş to binary rounding.
    qint64 kurus = amount.rounded(2).raw() / (platform::Decimal::kOne / 100);
    // The sign goes before the division and the remainder, so both parts are non-negative. 1234.56
    // becomes 123456 kuruş, then 1234 lira and 56 kuruş.
    if (kurus < 0) kurus = -kurus;
    // Beyond twelve digits of lira there are no words: nothing, rather than the kuruş alone.
    if (kurus / 100 > 999999999999LL) return {};
    QString out;
    const QString lira = sayilar(kurus / 100);
    if (!lira.isEmpty()) out += lira + QStringLiteral("  TL. ");
    const QString kr = sayilar(kurus % 100);
    if (!kr.isEmpty()) out += kr + QStringLiteral(" KR");
    return out;
}

QDate tarihformat(const QVariant& value)
{
    // Dates held as text are not parsed; they fall to the default.
    switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? dt.date() : QDate();
    }
    default: return QDate();
    }
}

QStringList spreadsheetColumnLetters()
{
    QStringList out;
    for (char16_t c = u'A'; c <= u'Z'; ++c) out << QString(QChar(c));
    for (char16_t c = u'A'; c <= u'Z'; ++c) out << QStringLiteral("A") + QChar(c);
    return out;
}

QVariant ex_alan_donustur(const QVariant& value, const QString& direction)
{
    const QStringList& letters = g().exc_alan;
    if (direction == u"nc") {
        bool ok = false;
        const double d = value.toDouble(&ok);
        const int n = int(d);
        if (!ok || double(n) != d || n < 1 || n > 52 || n > letters.size()) return QString();
        return QStringLiteral("< ") + letters[n - 1].leftJustified(2, u' ') + QStringLiteral(" >");
    }
    // The label is read by position: "< AB >" gives "AB" and then 28, the reverse of "nc".
    const QString key = value.toString().mid(2, 2).trimmed();
    for (int i = 0; i < letters.size() && i < 52; ++i)
        if (letters[i] == key) return i + 1;
    return 0;
}

QString kutudeger()
{
    auto& G = g();
    G.kutucuk += 1;
    // A counter below 1 restarts at the first cell as well. Since each call moves it, a layout
    // must call this once per cell.
    if (G.kutucuk > 140 || G.kutucuk < 1) G.kutucuk = 1;
    return G.kutucuk <= G.kutu.size() ? G.kutu[G.kutucuk - 1] : QString();
}

QString etutgrup(const platform::ResultSet& rows, int row)
{
    const QString mode = g().degisken1.toString();
    QString column;
    if (mode == u"ogretmen") column = QStringLiteral("ogretmen");
    else if (mode == u"ogrenci") column = QStringLiteral("ogrenci");
    else return QString();
    const int c = rows.columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.rowCount() || rows.isNull(row, c)) return QString();
    return rows.text(row, c);
}

QVariant resimbul(int mode, const QVariant& recNo)
{
    // The key must be a whole number; a text or fraction names no photo.
    const platform::Decimal key = platform::Decimal::fromVariant(recNo);
    QString path;
    // A fraction differs from its rounded value and is refused, as are zero and negative numbers;
    // 125 gives fotograflar/125.jpg.
    if (recNo.isValid() && !recNo.isNull() && key.rounded(0) == key && key.raw() > 0)
        path = core::workPath(QStringLiteral("fotograflar/") + QString::number(key.wholePart()) + QStringLiteral(".jpg"));
    if (mode == 0) return !path.isEmpty() && QFileInfo(path).isFile();
    return path;
}

}  // namespace opf
