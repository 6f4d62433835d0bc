#pragma once
// The shared routine library: row writer and reader, settings rows, season table names.

#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace opf {

// Writes one row: g().alanlar holds (column, value) pairs, g().sql_yer 0 = insert, otherwise
// the rec_no to update. An insert adds id16, darum_a and sezon. With a cursor name (a text)
// the change is mirrored into that named result set. Outcome in g().hata: "0",
// "Eksik veri girişi (101)", "SQL bağlantı hatası (102)" or "SQL bağlantı hatası (103)".
// After a successful insert the new key is in lastInsertKey() and the id16 it stored in
// lastInsertId16().
void sql_yaz(const QString& table, const QVariant& cursor = QVariant(), bool required = false);
qint64 lastInsertKey();
QString lastInsertId16();

// One batch of sql_yaz rows for a bulk path (the SMS log, imports, result saves). While it
// lives, the rows written on the connection in force go into one transaction, each in a
// savepoint of its own: a row the database refuses is undone alone and sql_yaz reports it as
// always, and commit() stores the rows it took together. When the commit fails none of them
// is stored: each of rows() is then a failed row for the caller to count. A batch that ends
// without commit() is undone. A batch opened inside another joins it (its commit() leaves
// the rows to the outer one). Without a connection, or when no transaction can begin, each
// row is written on its own as outside a batch. The connection must outlive the batch.
// Rows mirrored into a named result set stay there when the commit fails: a caller that
// mirrors reads the set again after a failed commit.
//
//     opf::WriteBatch batch;
//     for (...) { g().alanlar = ...; g().sql_yer = 0; opf::sql_yaz(table); if (g().hata != u"0") ++failed; }
//     if (!batch.commit()) failed += batch.rows();
class WriteBatch {
public:
    // LockFirst: the transaction takes the write lock before anything is read or written
    // (a save that re-reads its rows to see whether another station changed them). A batch
    // that joins an outer one has the outer one's lock.
    enum Lock { Plain, LockFirst };
    explicit WriteBatch(Lock lock = Plain);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Stores the rows taken; false when they are not stored (the reason in error()). The
    // batch is over after it: later rows are written on their own.
    bool commit();
    // Rows the database has taken in the batch so far (stored at a good commit).
    int rows() const;
    // In a transaction of its own (or of the batch it joined).
    bool active() const;
    // Whether the batch can no longer store anything: a statement could not be undone alone,
    // or the database ended the transaction. Its commit() then fails; a bulk path stops.
    bool broken() const;
    // A plain statement of the batch on the connection in force, in a savepoint
    // of its own as sql_yaz's rows are: a statement the database refuses is undone alone; once
    // the batch is broken every later one is refused (-1) rather than run outside it. Without
    // a transaction it runs on its own. The result code of Connection::exec.
    int exec(const QString& sql, const platform::Params& params = {});
    QString error() const { return error_; }

private:
    friend void sql_yaz(const QString&, const QVariant&, bool);
    void end();

    platform::Connection* conn_ = nullptr;
    WriteBatch* outer_ = nullptr;  // the batch this one joined
    bool active_ = false;
    bool broken_ = false;  // a row could not be undone alone: nothing of the batch may be stored
    int rows_ = 0;
    QString error_;
};

// Reads `fields` (all when empty) of `table` into the named result set under the non-empty
// conditions (AND-ed), ordered by `order` when given. Conditions name their values as
// parameters: the common globals (:ak_kurum_a, :ak_sezon, :ak_oid, ...) are bound
// automatically; `params` adds or overrides. Returns the result code; on failure g().hata
// becomes the table name followed by " Dosyası açılamadı".
int sql_oku(const QString& fields, const QString& table, const QString& cursor, const QString& order,
            const QStringList& conditions, const platform::Params& params = {});

// The parameters every condition text may use, taken from the globals.
platform::Params globalParams();

// A null column value of the current row as the empty value of its type.
QVariant nulbak(const platform::ResultSet& rs, const QString& column);

// Row identifier: day and month right-aligned in two, two-digit year, one character
// 64..94, hh:mm:ss.
QString id16();
// Injectable clock and random source for id16 (tests).
void setId16Sources(std::function<QDateTime()> clock, std::function<double()> random30);

// Reads one settings kind of the institution into the named result set; writes the
// kind's default row when there is none.
void demirdenal(const QString& cursor, int kind);

// Per-season table names, the season filters and the window title from g().ak_sezon.
void sezonislem();

// The connection in force (g().baglanti); nullptr when not connected.
platform::Connection* db();

}  // namespace opf
