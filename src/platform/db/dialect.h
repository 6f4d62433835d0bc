#pragma once
// What differs between the embedded SQLite database and SQL Server. SQL outside this
// class is the common subset of the two.
//
// Turkish text on SQL Server: columns stay varchar as the tables declare them, and an
// institution database is created with a Turkish collation (Turkish_CI_AS), so that the
// server's code page is 1254 and every Turkish letter is kept; the client talks UTF-8.

#include "platform/db/schema.h"

#include <QString>
#include <QVariant>

namespace platform {

enum class DialectKind { Sqlite, SqlServer };

class Dialect {
public:
    explicit Dialect(DialectKind kind) : kind_(kind) {}
    DialectKind kind() const { return kind_; }

    // A delimited identifier; a closing delimiter inside the name is doubled.
    QString quote(const QString& identifier) const;
    // A string literal; quote characters inside are doubled.
    static QString stringLiteral(const QString& text);
    QString columnType(const schema::Column& c) const;
    // CREATE TABLE for a declared table under its real name. On SQLite the column widths and
    // precisions are enforced by checks, so the embedded database refuses what the server
    // would refuse.
    QString createTable(const schema::Table& t, const QString& realName) const;
    // Statements that complete a new table. On SQLite, triggers that round numbers to the
    // decimals of their column after an insert or update, as the server stores them.
    QStringList completeTable(const schema::Table& t, const QString& realName) const;
    // The indexes of the declared searched-by columns, one statement each.
    QStringList createIndexes(const schema::Table& t, const QString& realName) const;
    // The stored columns of the table bound as :t, one row each: its name and its type as the
    // database keeps it ("NUMERIC(5,0)", "numeric(5,0)", "int", ...).
    QString storedColumnsQuery() const;
    // True for a stored type of whole numbers narrower than int: numeric or decimal with no
    // decimals and at most nine digits.
    static bool narrowerThanInteger(const QString& storedType);
    // Widens a column to int in place, keeping its values (the server). Empty on SQLite,
    // whose column checks are part of the table: there the table is rebuilt instead.
    QString widenToInteger(const QString& table, const QString& column) const;
    // An INSERT that hands back the new rec_no as the single column of its result
    // (SQL Server); on SQLite the plain insert, followed by lastIdQuery().
    QString insertReturningKey(const QString& table, const QStringList& columns,
                               const QStringList& placeholders) const;
    // An INSERT that gives the new row the key it names (the key column among `columns`), as
    // statements run in order: on SQL Server the identity column takes it only between
    // IDENTITY_INSERT ON and OFF.
    QStringList insertWithKey(const QString& table, const QStringList& columns, const QStringList& placeholders) const;
    bool insertReturnsKeyInline() const { return kind_ == DialectKind::SqlServer; }
    QString lastIdQuery() const { return QStringLiteral("SELECT last_insert_rowid()"); }
    // SELECT with a row limit.
    QString selectTop(int n, const QString& fieldsAndRest) const;
    // A statement that runs without error exactly when the table exists.
    QString probeTable(const QString& table) const;
    // A transaction as statements of the connection (the server's ODBC driver would start
    // its own only with the first statement that touches a table, too late for a savepoint).
    // The rollback does nothing when the database has already ended the transaction.
    QString beginTransaction() const;
    // A transaction that takes the write lock first: on SQLite BEGIN IMMEDIATE, so that a
    // second writer waits (or is refused) before it reads; on the server a plain begin, the
    // rows being read under update locks (readForUpdate()).
    QString beginWriteTransaction() const;
    // `FROM <table>` of a select that keeps the rows it reads locked for writing until the
    // transaction ends (UPDLOCK, HOLDLOCK on the server; the write lock is already held on
    // SQLite).
    QString fromForUpdate(const QString& table) const;
    QString commitTransaction() const;
    QString rollbackTransaction() const;
    // Savepoints inside a transaction: set one, let it go (its changes stay in the
    // transaction) and undo what followed it. The server keeps its savepoints until the
    // transaction ends and has no release: an empty text then.
    QString savepoint(const QString& name) const;
    QString releaseSavepoint(const QString& name) const;
    QString rollbackToSavepoint(const QString& name) const;
    // Server administration (SQL Server only; empty texts on SQLite). A new database keeps the
    // server's defaults except the Turkish collation; a login gets its password and default
    // database; ownership of a database goes to a login.
    QString createDatabase(const QString& database) const;
    QString useDatabase(const QString& database) const;
    QString createLogin(const QString& login, const QString& password, const QString& defaultDatabase) const;
    QString alterAuthorization(const QString& database, const QString& login) const;
    // The value as the driver should receive it.
    QVariant bindValue(const QVariant& v) const;

private:
    DialectKind kind_;
};

}  // namespace platform
