#pragma once
// Ways to make the embedded database refuse writes of the row writer in tests, on either driver.

#include "platform/db/connection.h"

#include <gtest/gtest.h>

namespace testenv {

// An insert into `table` whose `column` holds `value` is refused: with `wholeTransaction`
// the refusal also undoes the transaction it runs in.
inline void refuseRows(platform::Connection& c, const QString& table, const QString& column, const QString& value,
                       bool wholeTransaction = false)
{
    ASSERT_EQ(c.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.%2 = '%3' "
                                    "BEGIN SELECT RAISE(%4, 'refused'); END")
                         .arg(table, column, value, wholeTransaction ? QStringLiteral("ROLLBACK") : QStringLiteral("ABORT"))),
              1)
        << c.lastError().toStdString();
}

// A transaction that has inserted into `table` a row whose `column` holds `value` cannot
// commit: the row leaves a deferred reference to nothing behind.
inline void failCommitAfter(platform::Connection& c, const QString& table, const QString& column, const QString& value)
{
    for (const QString& sql : {QStringLiteral("PRAGMA foreign_keys = ON"),
                               QStringLiteral("CREATE TABLE fk_parent (id INTEGER PRIMARY KEY)"),
                               QStringLiteral("CREATE TABLE fk_child (pid INTEGER REFERENCES fk_parent(id) "
                                              "DEFERRABLE INITIALLY DEFERRED)"),
                               QStringLiteral("CREATE TRIGGER dangle_%1 AFTER INSERT ON %1 WHEN NEW.%2 = '%3' "
                                              "BEGIN INSERT INTO fk_child VALUES (999); END")
                                   .arg(table, column, value)})
        ASSERT_EQ(c.exec(sql), 1) << sql.toStdString() << ": " << c.lastError().toStdString();
}

}  // namespace testenv
