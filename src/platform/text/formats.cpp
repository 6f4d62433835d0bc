/*
 * Formats dates, times and right-aligned numbers as text and parses day/month/year dates back.
 * Unusable date input gives an invalid QDate rather than an error.
 */
#include "platform/text/formats.h"

#include <QStringList>

namespace platform {

QString dateText(const QDate& d)
{
    if (!d.isValid()) return kEmptyDateText;
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QDate parseDateText(QStringView text)
{
    // Empty parts are kept by the split, so "1//2024" still has three parts and fails on the empty
    // one.
    const QList<QStringView> parts = text.trimmed().split(u'/');
    if (parts.size() != 3) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QStringView p = parts[i].trimmed();
        // The length limit also keeps toInt far from overflow.
        if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2)) return {};
        for (QChar c : p)
            if (c < u'0' || c > u'9') return {};
        v[i] = p.toInt();
    }
    // The loop only caps the year at four digits; this refuses shorter ones such as "1/2/24".
    if (parts[2].trimmed().size() != 4) return {};
    return QDate(v[2], v[1], v[0]);  // invalid when the day or month is out of range
}

QString timeText(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString(); }

// The width is a minimum: a longer number is not cut and pushes the column out.
QString rightAligned(qint64 value, int width) { return QString::number(value).rightJustified(width, u' '); }

QString rightAligned(Decimal value, int width, int decimals)
{
    return value.toString(decimals).rightJustified(width, u' ');
}

QString rtrim(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n).toString();
}

}  // namespace platform
