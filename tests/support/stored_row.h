#pragma once
// A stored row as texts by column, read straight from the table, and the cells two such
// reads differ in: what an untouched save is held against.

#include "platform/db/connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <map>

namespace testenv {

using StoredRow = std::map<QString, QString>;

// The row of `table` whose rec_no is `key`; a NULL is told apart from an empty text.
inline StoredRow storedRow(platform::Connection& c, const QString& table, qint64 key)
{
    StoredRow row;
    QSqlQuery q(c.database());
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE rec_no = :k").arg(table));
    q.bindValue(QStringLiteral(":k"), key);
    EXPECT_TRUE(q.exec() && q.next()) << table.toStdString();
    for (int i = 0; i < q.record().count(); ++i)
        row[q.record().fieldName(i)] = q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString();
    return row;
}

// The cells that differ, but for the columns a save stamps on purpose.
inline QStringList rowDifferences(const StoredRow& before, const StoredRow& after, const QStringList& stamped = {})
{
    QStringList out;
    for (const auto& [column, value] : before) {
        if (stamped.contains(column)) continue;
        const auto it = after.find(column);
        const QString now = it == after.end() ? QStringLiteral("<yok>") : it->second;
        if (now != value) out << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(column, value, now);
    }
    return out;
}

}  // namespace testenv
