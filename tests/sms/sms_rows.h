#pragma once
// Small lists the SMS tests hand to the screens: the register list cur_ogrenci and a caller's
// list, built column by column.

#include "platform/table/resultset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace smstest {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// A named list with these columns and rows (values in column order).
inline platform::ResultSet& makeList(const QString& name, const QList<platform::ColumnDef>& columns,
                                     std::initializer_list<QList<QVariant>> rows)
{
    platform::ResultSet& rs = platform::cursor(name);
    rs.setColumns(columns);
    for (const QList<QVariant>& r : rows) {
        const int row = rs.appendRow();
        for (int c = 0; c < r.size() && c < columns.size(); ++c) rs.setValue(row, c, r[c]);
    }
    rs.goFirst();
    return rs;
}

inline QList<platform::ColumnDef> registerColumns()
{
    using platform::ColumnDef;
    return {ColumnDef::text(QStringLiteral("no"), 10),        ColumnDef::text(QStringLiteral("sinif"), 15),
            ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("ogrtel2"), 20),
            ColumnDef::text(QStringLiteral("akratel2"), 20),  ColumnDef::text(QStringLiteral("annetel2"), 20),
            ColumnDef::text(QStringLiteral("babatel2"), 20),  ColumnDef::integer(QStringLiteral("rec_no"))};
}

// Two students: Ayşe (1) with a guardian whose number is also the father's, Mehmet (2)
// without an own number and with unusable mother's and father's numbers.
inline platform::ResultSet& makeRegister()
{
    return makeList(QStringLiteral("cur_ogrenci"), registerColumns(),
                    {{QStringLiteral("101"), QStringLiteral("9-A"), u8("Ayşe Kaya"), QStringLiteral("0532 111 22 33"),
                      QStringLiteral("5332223344"), QStringLiteral("5443334455"), QStringLiteral("5332223344"), 1},
                     {QStringLiteral("102"), QStringLiteral("10-B"), u8("Mehmet Öz"), QString(),
                      QStringLiteral("5551112233"), QStringLiteral("123"), QStringLiteral("000"), 2}});
}

inline QString cell(const platform::ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    return c < 0 || rs.isNull(row, c) ? QString() : rs.text(row, c);
}

}  // namespace smstest
