#pragma once
// The connection to an institution database: the embedded SQLite file or a server reached
// through ODBC. SQL text carries named parameters (":name"); values always travel bound.
// Result codes follow the program's convention: positive on success, below 1 on failure.

#include "platform/db/dialect.h"
#include "platform/table/resultset.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;

namespace platform {

// Named parameters in the order given; a name may be used more than once in the text.
using Params = QList<QPair<QString, QVariant>>;

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Embedded database file (created when missing). WAL, synchronous=FULL (a commit survives a
    // power cut), busy timeout.
    static std::unique_ptr<Connection> openSqlite(const QString& file, QString* error = nullptr);
    // Any ODBC connection string. `dialect` says what the far end speaks.
    static std::unique_ptr<Connection> openOdbc(const QString& connectionString, DialectKind dialect,
                                                QString* error = nullptr, int loginTimeoutSeconds = 10);

    bool isOpen() const;
    void close();
    const Dialect& dialect() const { return dialect_; }
    bool viaOdbc() const { return odbc_; }
    QString lastError() const { return lastError_; }
    int rowsAffected() const { return rowsAffected_; }

    // Runs a statement; 1 on success, -1 on failure (message in lastError()).
    int exec(const QString& sql, const Params& params = {});
    // Runs a query into `out` (its columns replaced). Column types come from the declared
    // table `hint`, then from any declared column of that name, then from the driver.
    int query(const QString& sql, const Params& params, ResultSet& out,
              const schema::Table* hint = nullptr);
    // A single value (first column of first row); nullopt on failure or no row.
    std::optional<QVariant> scalar(const QString& sql, const Params& params = {});
    // Inserts one row and returns its new rec_no, taken from the insert itself.
    std::optional<qint64> insertRow(const QString& table, const Params& values);
    // True when the table can be read.
    bool tableExists(const QString& table);
    // Creates a declared table under its real name.
    int createTable(const schema::Table& t, const QString& realName);

    // A transaction over the statements that follow, ended by commit() or rollback(), as
    // statements of the dialect. False when one cannot begin (also when one is already open).
    // A commit that fails leaves the transaction open: the caller rolls it back.
    // With `writeLock` the transaction takes the write lock first (the dialect's
    // beginWriteTransaction()).
    bool beginTransaction(bool writeLock = false);
    bool commit();
    bool rollback();
    bool inTransaction() const { return inTransaction_; }
    // Savepoints inside the transaction (the dialect's statements). They leave lastError()
    // and rowsAffected() of the statement before them as they were.
    bool setSavepoint(const QString& name);
    bool releaseSavepoint(const QString& name);
    bool rollbackToSavepoint(const QString& name);

    QSqlDatabase database() const;

private:
    Connection(const QString& name, DialectKind kind, bool odbc);
    // Runs a statement on a prepared query kept for its text; the caller reads its rows and
    // then calls finish() on it.
    class QSqlQuery* run(const QString& sql, const Params& params);
    // A statement that returns no rows, on the embedded database's own interface: kept
    // prepared by its text (through refused rows too: a failed step is reset, not recompiled),
    // values bound by position. With `inOrder` params[i] is the value of the i-th mark.
    int runNative(const QString& sql, const Params& params, bool inOrder = false);
    // A query on the embedded database's own interface, its cells written into `out` a block
    // of rows and a column at a time, as the Qt driver's values would be stored.
    int queryNative(const QString& sql, const Params& params, ResultSet& out, const schema::Table* hint);
    struct Native;
    // The statement of `sql` with `params` bound: kept prepared, or made for this run in
    // `once`. Null on failure (message in lastError()).
    Native* nativeStatement(const QString& sql, const Params& params, bool inOrder, std::unique_ptr<Native>& once);
    void dropPrepared();
    void forgetNative();
    bool refreshSchema();
    bool savepointStatement(const QString& sql);

    QString name_;
    Dialect dialect_;
    bool odbc_ = false;
    QString lastError_;
    int rowsAffected_ = 0;
    bool inTransaction_ = false;
    struct Prepared;
    std::unordered_map<QString, std::unique_ptr<Prepared>> prepared_;
    std::unique_ptr<Prepared> transient_;  // the last statement that is not kept prepared
    std::unordered_map<QString, std::unique_ptr<Native>> native_;
    struct RecentNative {
        QString sql;
        Native* stmt = nullptr;
    };
    std::array<RecentNative, 4> recentNative_;  // kept statements run last, by their texts
    unsigned nextRecent_ = 0;
    ::sqlite3* handle_ = nullptr;     // the embedded driver's database, null through ODBC
    struct {
        QString table;
        QStringList columns, names;
        QString sql;
    } lastInsert_;  // the text of the last insertRow, for the next row of the same columns
};

// Turns ":name" placeholders into positional ones (string literals left alone) and lists
// the names in order of appearance. Exposed for tests.
QString positionalSql(const QString& sql, QStringList* names);

}  // namespace platform
