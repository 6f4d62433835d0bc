/*
 * Builds the SQL texts that differ between SQLite and SQL Server and converts values to the form
 * each database is given. Nothing here runs a statement or remembers one: the dialect kind is
 * fixed at construction, and the caller executes the returned texts in the order of the list. A
 * new table needs createTable() first, since the triggers of completeTable() and the indexes of
 * createIndexes() name a table that must already exist. An empty string or list means the dialect
 * has no statement for that step, so it has to be tested for before executing.
 */
#include "platform/db/dialect.h"

#include "platform/table/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace platform {

QString Dialect::quote(const QString& identifier) const
{
    // replace() edits in place, hence the copy. Only the closing bracket is special inside [ ]:
    // a]b becomes [a]]b].
    QString name = identifier;
    if (kind_ == DialectKind::SqlServer) return u'[' + name.replace(u']', QStringLiteral("]]")) + u']';
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Dialect::stringLiteral(const QString& text)
{
    QString t = text;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString Dialect::createDatabase(const QString& database) const
{
    if (kind_ != DialectKind::SqlServer) return {};
    return QStringLiteral("CREATE DATABASE %1 COLLATE Turkish_CI_AS").arg(quote(database));
}

QString Dialect::useDatabase(const QString& database) const
{
    if (kind_ != DialectKind::SqlServer) return {};
    return QStringLiteral("USE %1").arg(quote(database));
}

QString Dialect::createLogin(const QString& login, const QString& password, const QString& defaultDatabase) const
{
    if (kind_ != DialectKind::SqlServer) return {};
    // CREATE LOGIN takes no bound parameters, so the password stands in the text as a literal. The
    // three-argument arg() fills the marks in one pass, so a password containing %3 stays as it
    // is.
    return QStringLiteral("CREATE LOGIN %1 WITH PASSWORD = %2, DEFAULT_DATABASE = %3")
        .arg(quote(login), stringLiteral(password), quote(defaultDatabase));
}

QString Dialect::alterAuthorization(const QString& database, const QString& login) const
{
    if (kind_ != DialectKind::SqlServer) return {};
    return QStringLiteral("ALTER AUTHORIZATION ON DATABASE::%1 TO %2").arg(quote(database), quote(login));
}

QString Dialect::columnType(const schema::Column& c) const
{
    using schema::SqlType;
    const bool ms = kind_ == DialectKind::SqlServer;
    switch (c.type) {
    case SqlType::Identity:
        // INTEGER PRIMARY KEY makes the SQLite column an alias of rowid, which is why
        // last_insert_rowid() gives the new key. AUTOINCREMENT keeps the keys of deleted rows from
        // being used again.
        return ms ? QStringLiteral("int IDENTITY(1,1) PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case SqlType::Int: return ms ? QStringLiteral("int") : QStringLiteral("INTEGER");
    case SqlType::Varchar: return QStringLiteral("%1(%2)").arg(ms ? u"varchar" : u"VARCHAR").arg(c.size);
    case SqlType::Numeric:
        return QStringLiteral("%1(%2,%3)").arg(ms ? u"numeric" : u"NUMERIC").arg(c.size).arg(c.scale);
    case SqlType::DateTime: return ms ? QStringLiteral("datetime") : QStringLiteral("DATETIME");
    case SqlType::Text: return ms ? QStringLiteral("varchar(max)") : QStringLiteral("TEXT");
    case SqlType::Image: return ms ? QStringLiteral("varbinary(max)") : QStringLiteral("BLOB");
    case SqlType::Bit: return ms ? QStringLiteral("bit") : QStringLiteral("INTEGER");
    }
    return {};
}

QString Dialect::createTable(const schema::Table& t, const QString& realName) const
{
    using schema::SqlType;
    QStringList cols;
    for (const schema::Column& c : t.columns) {
        QString def = quote(c.name) + u' ' + columnType(c);
        // SQLite takes a declared type only as a preference and would store text in an INTEGER
        // column. The IS NULL branch matters for the typeof() checks: typeof(NULL) is 'null', so
        // without it they would refuse empty values.
        if (kind_ == DialectKind::Sqlite) {
            const QString q = quote(c.name);
            if (c.type == SqlType::Varchar)
                def += QStringLiteral(" CHECK (%1 IS NULL OR length(%1) <= %2)").arg(q).arg(c.size);
            else if (c.type == SqlType::Numeric) {
                // The limit is 1 followed by one zero for each digit before the decimal point:
                // size 5, scale 2 gives 1000. The check rounds first, so 999.99 passes while
                // 999.996 becomes 1000 and is refused.
                QString limit = QStringLiteral("1") + QString(c.size - c.scale, u'0');
                def += QStringLiteral(" CHECK (%1 IS NULL OR (typeof(%1) IN ('integer','real') AND "
                                      "abs(round(%1,%2)) < %3))")
                           .arg(q).arg(c.scale).arg(limit);
            } else if (c.type == SqlType::Int || c.type == SqlType::Bit)
                def += QStringLiteral(" CHECK (%1 IS NULL OR typeof(%1) = 'integer')").arg(q);
        }
        cols << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quote(realName), cols.join(QStringLiteral(", ")));
}

QStringList Dialect::completeTable(const schema::Table& t, const QString& realName) const
{
    if (kind_ != DialectKind::Sqlite) return {};
    QStringList when, set, names;
    for (const schema::Column& c : t.columns) {
        if (c.type != schema::SqlType::Numeric || c.scale == 0) continue;
        const QString q = quote(c.name);
        // Columns of whole numbers get whole numbers from the program; a trigger for each
        // of them would make every new database markedly slower to create. Only a real value
        // can carry more decimals than the column keeps; integers stay as they are (a round
        // trip through a real would lose digits of long numbers).
        when << QStringLiteral("(typeof(NEW.%1) = 'real' AND NEW.%1 <> round(NEW.%1, %2))").arg(q).arg(c.scale);
        // One trigger serves all the scaled columns, so a single value in need of rounding makes
        // the UPDATE set every one of them. The CASE hands the integers among them back untouched.
        set << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'real' THEN round(%1, %2) ELSE %1 END").arg(q).arg(c.scale);
        names << q;
    }
    if (when.isEmpty()) return {};
    const QString table = quote(realName);
    // The UPDATE touches the same table, but its rounded values no longer meet the WHEN condition,
    // so the triggers do not go on firing each other: 12.347 at scale 2 becomes 12.35 and stops
    // there. The text has a semicolon before END and must be run as one statement.
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(when.join(QStringLiteral(" OR ")), table, set.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(quote(realName + QStringLiteral("__scale_ins")), table) + body,
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                    .arg(quote(realName + QStringLiteral("__scale_upd")), names.join(QStringLiteral(", ")), table) +
                body};
}

// Index names share one namespace across a SQLite database, so the real table name is part of
// each: two real tables made from one declaration would otherwise clash.
QStringList Dialect::createIndexes(const schema::Table& t, const QString& realName) const
{
    QStringList out;
    for (const QString& c : t.indexed)
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(quote(realName + QStringLiteral("__") + c), quote(realName), quote(c));
    return out;
}

// Both queries give name and type in column order. The server keeps precision and scale apart from
// the type name, so they are joined here into the "numeric(5,0)" form that narrowerThanInteger()
// parses.
QString Dialect::storedColumnsQuery() const
{
    if (kind_ == DialectKind::SqlServer)
        return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE + CASE WHEN DATA_TYPE IN ('numeric','decimal') THEN '(' + "
                              "CAST(NUMERIC_PRECISION AS varchar(5)) + ',' + CAST(NUMERIC_SCALE AS varchar(5)) + ')' "
                              "ELSE '' END FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :t ORDER BY ORDINAL_POSITION");
    return QStringLiteral("SELECT name, type FROM pragma_table_info(:t) ORDER BY cid");
}

bool Dialect::narrowerThanInteger(const QString& storedType)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*(numeric|decimal)\\s*\\(\\s*(\\d+)\\s*(,\\s*(\\d+)\\s*)?\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = whole.match(storedType);
    if (!m.hasMatch()) return false;
    const int digits = m.captured(2).toInt();
    const int decimals = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // Nine digits is the limit because int ends at 2147483647: 999999999 fits, but a ten-digit
    // column could hold 9999999999. "decimal(9)" has no scale group and counts as zero decimals,
    // so it is true; "numeric(5,2)" and "int" are false.
    return decimals == 0 && digits >= 1 && digits <= 9;
}

QString Dialect::widenToInteger(const QString& table, const QString& column) const
{
    if (kind_ != DialectKind::SqlServer) return {};
    // NULL is written out, so the column accepts nulls afterwards, whatever it did before.
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 int NULL").arg(quote(table), quote(column));
}

// Columns and placeholders pair up by position, and the placeholders enter the text as given. SQL
// Server refuses OUTPUT without INTO on a table with an enabled insert trigger; completeTable()
// creates none there.
QString Dialect::insertReturningKey(const QString& table, const QStringList& columns,
                                    const QStringList& placeholders) const
{
    QStringList q;
    for (const QString& c : columns) q << quote(c);
    const QString cols = q.join(u',');
    const QString vals = placeholders.join(u',');
    if (kind_ == DialectKind::SqlServer)
        return QStringLiteral("INSERT INTO %1 (%2) OUTPUT INSERTED.rec_no VALUES (%3)")
            .arg(quote(table), cols, vals);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quote(table), cols, vals);
}

QStringList Dialect::insertWithKey(const QString& table, const QStringList& columns,
                                   const QStringList& placeholders) const
{
    QStringList q;
    for (const QString& c : columns) q << quote(c);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quote(table), q.join(u','), placeholders.join(u','));
    // A session can have IDENTITY_INSERT on for only one table at a time, so all three statements
    // belong on one connection, and the OFF is needed after a failed insert too.
    if (kind_ == DialectKind::SqlServer)
        return {QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(quote(table)), insert,
                QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(quote(table))};
    return {insert};
}

// The text starts after the word SELECT and may end with ORDER BY, which then decides which n rows
// are kept. It cannot start with DISTINCT, which SQL Server wants before TOP.
QString Dialect::selectTop(int n, const QString& fieldsAndRest) const
{
    if (kind_ == DialectKind::SqlServer)
        return QStringLiteral("SELECT TOP %1 %2").arg(n).arg(fieldsAndRest);
    return QStringLiteral("SELECT %1 LIMIT %2").arg(fieldsAndRest).arg(n);
}

// An empty table passes, giving no row. A table without a rec_no column fails just as a missing
// one does.
QString Dialect::probeTable(const QString& table) const
{
    return selectTop(1, QStringLiteral("rec_no FROM ") + quote(table));
}

// A plain BEGIN on SQLite takes no lock until a statement needs one. A transaction that reads
// first and writes later can then be refused as busy, which beginWriteTransaction() avoids.
QString Dialect::beginTransaction() const
{
    return kind_ == DialectKind::SqlServer ? QStringLiteral("BEGIN TRANSACTION") : QStringLiteral("BEGIN");
}

QString Dialect::beginWriteTransaction() const
{
    return kind_ == DialectKind::SqlServer ? QStringLiteral("BEGIN TRANSACTION") : QStringLiteral("BEGIN IMMEDIATE");
}

// The SQLite text carries no lock of its own and relies on a transaction started with
// beginWriteTransaction(). On the server HOLDLOCK also keeps others from inserting rows into the
// range read.
QString Dialect::fromForUpdate(const QString& table) const
{
    if (kind_ == DialectKind::SqlServer) return QStringLiteral("FROM ") + quote(table) + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    return QStringLiteral("FROM ") + quote(table);
}

QString Dialect::commitTransaction() const
{
    return kind_ == DialectKind::SqlServer ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT");
}

QString Dialect::rollbackTransaction() const
{
    // The server ends a transaction itself after some errors, such as a deadlock, and a bare
    // ROLLBACK would then raise another error.
    return kind_ == DialectKind::SqlServer ? QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")
                                           : QStringLiteral("ROLLBACK");
}

// The name goes in unquoted here and in the two methods below, so it must be a plain identifier,
// at most 32 characters for SQL Server.
QString Dialect::savepoint(const QString& name) const
{
    if (kind_ == DialectKind::SqlServer) return QStringLiteral("SAVE TRANSACTION ") + name;
    return QStringLiteral("SAVEPOINT ") + name;
}

QString Dialect::releaseSavepoint(const QString& name) const
{
    if (kind_ == DialectKind::SqlServer) return QString();
    return QStringLiteral("RELEASE ") + name;
}

// The transaction stays open, and on SQLite the savepoint itself remains, so it can be rolled back
// to again or released.
QString Dialect::rollbackToSavepoint(const QString& name) const
{
    if (kind_ == DialectKind::SqlServer) return QStringLiteral("ROLLBACK TRANSACTION ") + name;
    return QStringLiteral("ROLLBACK TO ") + name;
}

QVariant Dialect::bindValue(const QVariant& v) const
{
    if (!v.isValid()) return QVariant(QMetaType::fromType<QString>());
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        if (v.isNull()) return QVariant(QMetaType::fromType<double>());
        Decimal d = v.value<Decimal>();
        // A value without a fraction is bound as an integer, which also satisfies the typeof()
        // checks of integer columns on SQLite.
        if (d.raw() % Decimal::kOne == 0) return QVariant(qlonglong(d.wholePart()));
        // The server gets text, avoiding the binary rounding of a double. SQLite gets a real, the
        // type its rounding triggers look for.
        if (kind_ == DialectKind::SqlServer) return d.toString();
        return d.toDouble();
    }
    // SQLite has no date type. Dates and times share one fixed-width text form, so text order is
    // time order and a date equals its midnight: 5 March 2024 becomes 2024-03-05 00:00:00.000.
    // Invalid dates are bound as null.
    if (kind_ == DialectKind::Sqlite) {
        if (v.metaType().id() == QMetaType::QDateTime) {
            if (v.isNull() || !v.toDateTime().isValid()) return QVariant(QMetaType::fromType<QString>());
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        if (v.metaType().id() == QMetaType::QDate) {
            if (v.isNull() || !v.toDate().isValid()) return QVariant(QMetaType::fromType<QString>());
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"));
        }
        if (v.metaType().id() == QMetaType::Bool) return v.isNull() ? v : QVariant(v.toBool() ? 1 : 0);
    }
    return v;
}

}  // namespace platform
