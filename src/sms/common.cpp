/*
 * Gives the SMS code a replaceable clock and cell access by column name. The readers answer a
 * missing column, a row out of range or NULL with empty text or zero, and the writers skip a
 * missing column, so callers need not check the table's shape first. Phone digits stay text
 * throughout, which keeps long numbers from overflowing.
 */
#include "sms/common.h"

#include "platform/text/formats.h"

namespace sms {

namespace {

std::function<QDate()>& todaySource()
{
    static std::function<QDate()> s;
    return s;
}

}  // namespace

QDate today()
{
    const auto& s = todaySource();
    return s ? s() : QDate::currentDate();
}

void setTodaySource(std::function<QDate()> source) { todaySource() = std::move(source); }

QString cellText(const platform::ResultSet& rs, int row, int col)
{
    using platform::ColumnType;
    // The bounds are tested before isNull, so a column index below zero or a row past the end
    // never reaches the result set.
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return QString();
    switch (rs.column(col).type) {
    case ColumnType::Text: case ColumnType::Memo: return rs.text(row, col);
    case ColumnType::Numeric: case ColumnType::Integer: return rs.number(row, col).toString();
    case ColumnType::Date: return platform::dateText(rs.date(row, col));
    case ColumnType::DateTime: {
        const QDateTime dt = rs.dateTime(row, col);
        return dt.isValid() ? platform::dateText(dt.date()) : QString();
    }
    default: return rs.text(row, col);
    }
}

QString cellText(const platform::ResultSet& rs, int row, QAnyStringView column)
{
    return cellText(rs, row, rs.columnIndex(column.toString()));
}

platform::Decimal cellNumber(const platform::ResultSet& rs, int row, QAnyStringView column)
{
    const int col = rs.columnIndex(column.toString());
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return {};
    if (rs.column(col).isNumeric() || rs.column(col).type == platform::ColumnType::Logical) return rs.number(row, col);
    // A text cell counts by its leading digits, and just the last twelve of them are parsed:
    // "12345678901234" gives 345678901234.
    const QString digits = leadingDigits(rs.text(row, col));
    return platform::Decimal::parse(digits.right(12)).value_or(platform::Decimal());
}

QString leadingDigits(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    QString digits;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) digits += text[i];
    // Stops one short of the end, so "000" becomes "0" and not an empty text.
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0') ++first;
    digits = digits.mid(first);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString mobileInWideRange(QStringView digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0') ++first;
    const QStringView d = digits.mid(first);
    // Ten digits beginning with 5 is the same test as the numeric range: "05321112233" passes as
    // "5321112233".
    if (d.size() != 10 || d[0] != u'5') return QString();
    for (QChar c : d)
        if (c < u'0' || c > u'9') return QString();
    return d.toString();
}

void putText(platform::ResultSet& rs, int row, QAnyStringView column, const QString& value)
{
    const int col = rs.columnIndex(column.toString());
    if (col < 0) return;
    const int width = rs.column(col).width;
    rs.setValue(row, col, width > 0 && value.size() > width ? value.left(width) : value);
}

void put(platform::ResultSet& rs, int row, QAnyStringView column, const QVariant& value)
{
    const int col = rs.columnIndex(column.toString());
    if (col < 0) return;
    // Strings go through putText so that they get the same cut at the column's width.
    if (value.metaType().id() == QMetaType::QString) putText(rs, row, column, value.toString());
    else rs.setValue(row, col, value);
}

}  // namespace sms

namespace sms {

void put(platform::ResultSet& rs, int row, QAnyStringView column, qint64 value)
{
    put(rs, row, column, QVariant(qlonglong(value)));
}

}  // namespace sms
