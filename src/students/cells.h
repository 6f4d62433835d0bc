#pragma once
// One cell of a result set by column name, as the register's batch work and prints read it.

#include "platform/table/resultset.h"

#include <QString>
#include <QStringView>

namespace students {

// The cell as text (a number with its column's decimals); empty for NULL, a missing column or row.
inline QString cell(const platform::ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    if (rs.column(c).isNumeric()) return rs.number(row, c).toString(rs.column(c).scale);
    return rs.text(row, c);
}

// The cell's whole number (a text read as one); 0 when there is none.
inline qint64 wholeOf(const platform::ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return 0;
    if (rs.column(c).isNumeric()) return rs.number(row, c).wholePart();
    bool ok = false;
    const qint64 v = rs.text(row, c).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace students
