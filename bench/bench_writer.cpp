// The row writer against SQLite's own interface storing the same rows. "RATIO writer": a
// commit a row on both sides; "RATIO writer_batch": the rows in one WriteBatch (a savepoint a
// row) against prepared inserts in one transaction. Both sides' rows are compared.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kRows = 10000;

const platform::schema::Table& table()
{
    // Built at the first call and shared by both sides, so they store into the same layout.
    static const platform::schema::Table t{
        QStringLiteral("bench_yaz"), false,
        {platform::schema::identity(QStringLiteral("rec_no")), platform::schema::varchar(QStringLiteral("adi"), 30),
         platform::schema::varchar(QStringLiteral("tel"), 15), platform::schema::numeric(QStringLiteral("tutar"), 10, 2),
         platform::schema::numeric(QStringLiteral("kes_sil_ad"), 3), platform::schema::varchar(QStringLiteral("id16"), 16),
         platform::schema::numeric(QStringLiteral("sezon"), 4), platform::schema::numeric(QStringLiteral("darum_a"), 5)},
        QStringLiteral("bench")};
    return t;
}

// The connection is declared after the directory and so goes first, closing the file before the
// directory is removed. Each run makes its own and starts with an empty table.
struct Db {
    QTemporaryDir dir;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        c = platform::Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
        c->createTable(table(), table().name);
    }
};

// Rows come in the order they were inserted. Of id16 only the length is compared, as the reference
// binds one fixed text for it.
const std::string kDump = "SELECT adi, tel, tutar, kes_sil_ad, darum_a, sezon, length(id16) FROM bench_yaz ORDER BY rec_no";

QString nameOf(int i) { return QStringLiteral("Öğrenci %1").arg(i); }

bench::Run ours(bool inBatch)
{
    Db db;
    // Read while db still holds the connection, which moves into the globals below.
    const QString file = db.c->database().databaseName();
    core::resetGlobals();
    // These two have to match the 1 and 2023 the reference binds for darum_a and sezon. The field
    // list below leaves both out, along with id16, so the writer must supply them.
    core::g().ak_kurum_a = 1;
    core::g().ak_sezon = 2023;
    core::g().baglanti = std::move(db.c);
    int failed = 0;
    bench::Stopwatch clock;
    {
        // Stays empty in the run with a commit a row. The braces end the batch before the clock is
        // read.
        std::optional<opf::WriteBatch> batch;
        if (inBatch) batch.emplace();
        for (int i = 0; i < kRows; ++i) {
            core::g().alanlar = {{QStringLiteral("adi"), nameOf(i)},
                                 {QStringLiteral("tel"), QStringLiteral("5321234567")},
                                 {QStringLiteral("tutar"), QVariant::fromValue(platform::Decimal::fromInt(i))},
                                 {QStringLiteral("kes_sil_ad"), 0}};
            core::g().sql_yer = 0;
            opf::sql_yaz(table().name);
            // A text of "0" means the row was stored. A failure is counted and the loop goes on.
            if (core::g().hata != u"0") ++failed;
        }
        // With no batch, commit is not called. When the commit fails, the batch's rows count as
        // failed.
        if (batch && !batch->commit()) failed += batch->rows();
    }
    const double seconds = clock.seconds();
    // Comes before the dump, which opens the file through a connection of its own.
    core::resetGlobals();
    if (failed) std::fprintf(stderr, "writer: %d rows failed\n", failed);
    return {seconds, bench::Sqlite(file).dump(kDump)};
}

bench::Run reference(bool inBatch)
{
    Db db;
    const QString file = db.c->database().databaseName();
    // The table was made through the same call as the writer's; that connection is closed so that
    // only the raw one works on the file.
    db.c.reset();
    bench::Sqlite raw(file);
    // Prepared once, outside the clock, and used again for each row.
    sqlite3_stmt* st = raw.prepare("INSERT INTO bench_yaz (adi, tel, tutar, kes_sil_ad, id16, darum_a, sezon) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)");
    bench::Stopwatch clock;
    // Without BEGIN, SQLite commits each insert by itself, which is the other case measured.
    if (inBatch) raw.exec("BEGIN");
    for (int i = 0; i < kRows; ++i) {
        const QByteArray name = nameOf(i).toUtf8();
        // SQLITE_STATIC makes SQLite keep the pointer and copy nothing, so name must live until
        // the step is done. The next round binds a new pointer before stepping again.
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "5321234567", 10, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, i);
        sqlite3_bind_int(st, 4, 0);
        sqlite3_bind_text(st, 5, " 5 323A09:07:03", 15, SQLITE_STATIC);
        sqlite3_bind_int(st, 6, 1);
        sqlite3_bind_int(st, 7, 2023);
        if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(raw.db()));
        // A stepped statement must be reset before it can take new values and run again.
        sqlite3_reset(st);
    }
    // Inside the clock, since the writer's time includes its commit too.
    if (inBatch) raw.exec("COMMIT");
    const double seconds = clock.seconds();
    sqlite3_finalize(st);
    return {seconds, raw.dump(kDump)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string rows = std::to_string(kRows) + " rows";
    bench::compare("writer", 3, [] { return ours(false); }, [] { return reference(false); }, rows + ", a commit each");
    bench::compare("writer_batch", 7, [] { return ours(true); }, [] { return reference(true); }, rows + " in one transaction");
    return bench::exitCode();
}
