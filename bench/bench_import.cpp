// The spreadsheet import of students: a 5,000-row Excel 5.0 workbook read and checked into
// the preview and imported in one batch of the row writer into an empty register, against a
// read of the same workbook with the sheet reader and SQLite's own prepared inserts of the
// same values in one transaction; the stored rows of both are compared. Ends with
// "RATIO import <ours / reference>" and the peak memory of each side.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "students/student_import.h"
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
#include <fstream>
#include <string>

namespace {

// Both sides depend on this count: ours() reports an error unless exactly this many rows are
// saved, and the student numbers run from 1000 to 5999 with it.
constexpr int kRows = 5000;

// Slots A..E: name, number, class, mobile, address; F the level (a number).
students::ImportMap benchMap()
{
    // The index is the sheet column in the order makeWorkbook() fills it. bare() reads the same
    // columns by position, so a column moved in one of the three places must move in the others.
    students::ImportMap m{};
    m[0] = 1;
    m[1] = 4;
    m[2] = 6;
    m[3] = 11;
    m[4] = 12;
    m[5] = 7;
    return m;
}

QString makeWorkbook(const QString& dir)
{
    using platform::ColumnDef;
    platform::ResultSet rs({ColumnDef::text("a", 0), ColumnDef::text("b", 0), ColumnDef::text("c", 0), ColumnDef::text("d", 0),
                            ColumnDef::text("e", 0), ColumnDef::numeric("f", 2)});
    rs.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci Çağrı %1").arg(i));
        rs.setValue(r, 1, QString::number(1000 + i));
        // Class and level share the term 9 + i % 4 and so agree in each row: i = 7 gives class
        // 12-C here and level 12 in the last column.
        rs.setValue(r, 2, QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5)));
        rs.setValue(r, 3, QStringLiteral("53%1").arg(10000000 + i));
        rs.setValue(r, 4, QStringLiteral("Şehit Ömer Sok. No %1 Kat 2").arg(i));
        rs.setValue(r, 5, 9 + i % 4);
    }
    const QString path = QDir(dir).filePath(QStringLiteral("ogrenciler.xls"));
    QString error;
    if (!platform::sheet::writeExcel5(rs, path, &error)) std::fprintf(stderr, "workbook: %s\n", qPrintable(error));
    return path;
}

struct Db {
    // Members are destroyed in reverse order, so a connection still held here is closed before the
    // directory is deleted.
    QTemporaryDir dir;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        // The database is a file and not in memory because both sides open it again by its path
        // through bench::Sqlite.
        c = platform::Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
        const platform::schema::Table* t = platform::schema::find(QStringLiteral("wwogrenciler"));
        c->createTable(*t, t->name);
    }
};

// The rows are compared in the order they were inserted. Of id16 only the length counts, since the
// reference binds one constant text of 15 bytes to each row.
const std::string kDump = "SELECT adisoyadi, no, sinif, ogrtel2, ogradr1, seviye, okul, sezon23, kes_sil_ad, darum_a, sezon, "
                          "length(id16) FROM wwogrenciler ORDER BY rec_no";

bench::Run ours(const QString& path)
{
    Db db;
    // The path has to be read here, because the connection is moved into the globals below and
    // db.c is null afterwards.
    const QString file = db.c->database().databaseName();
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().ak_sezon = 2023;
    core::g().baglanti = std::move(db.c);
    // The clock starts once the table and the globals are ready, so the time covers opening the
    // workbook, the preview and the import.
    bench::Stopwatch clock;
    QString error;
    auto wb = platform::sheet::Workbook::open(path, &error);
    platform::ResultSet preview;
    const students::ImportMap map = benchMap();
    students::ImportResult res;
    if (wb && students::fillPreview(wb->sheet(0), map, 1, preview, &error)) res = students::importStudents(preview, map);
    const double seconds = clock.seconds();
    if (res.saved != kRows) std::fprintf(stderr, "import: %d of %d rows saved %s\n", res.saved, kRows, qPrintable(error));
    // The globals have owned the connection since the move; they are reset before the dump opens
    // the file with its own handle.
    core::resetGlobals();
    return {seconds, bench::Sqlite(file).dump(kDump)};
}

// The reference: the workbook read, its cells bound to SQLite's own prepared insert in one
// transaction.
bench::Run bare(const QString& path)
{
    Db db;
    const QString file = db.c->database().databaseName();
    // Qt's connection is only needed to create the table; it is closed so that the raw handle has
    // the file to itself.
    db.c.reset();
    bench::Sqlite raw(file);
    bench::Stopwatch clock;
    auto wb = platform::sheet::Workbook::open(path);
    const platform::sheet::Sheet& s = wb->sheet(0);
    sqlite3_stmt* q = raw.prepare("INSERT INTO wwogrenciler (adisoyadi, no, sinif, ogrtel2, ogradr1, seviye, okul, sezon23, "
                                  "kes_sil_ad, id16, darum_a, sezon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    raw.exec("BEGIN");
    for (int r = 1; r < s.rowCount(); ++r) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the five buffers must
        // outlive the column loop and stay unchanged until the step below.
        QByteArray texts[5];
        for (int c = 0; c < 5; ++c) {
            texts[c] = s.text(r, c).toUtf8();
            sqlite3_bind_text(q, c + 1, texts[c].constData(), int(texts[c].size()), SQLITE_STATIC);
        }
        const QVariant level = s.cell(r, 5);
        const double v = level.toDouble();
        // A whole number is bound as an integer and any other as a double: level 12.0 goes in as
        // 12, while 12.5 would stay 12.5.
        if (v == double(qint64(v))) sqlite3_bind_int64(q, 6, qint64(v));
        else sqlite3_bind_double(q, 6, v);
        sqlite3_bind_text(q, 7, "001", 3, SQLITE_STATIC);
        sqlite3_bind_int(q, 8, 1);
        sqlite3_bind_int(q, 9, 0);
        sqlite3_bind_text(q, 10, " 5 323A09:07:03", 15, SQLITE_STATIC);
        // Institution 1 and season 2023 repeat the globals set in ours(); changing one side alone
        // makes the dumps differ.
        sqlite3_bind_int(q, 11, 1);
        sqlite3_bind_int(q, 12, 2023);
        if (sqlite3_step(q) != SQLITE_DONE) std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(raw.db()));
        // A stepped statement must be reset before it can be bound and run again for the next row.
        sqlite3_reset(q);
    }
    raw.exec("COMMIT");
    sqlite3_finalize(q);
    const double seconds = clock.seconds();
    return {seconds, raw.dump(kDump)};
}

QString& workbookPath()
{
    // A function-local static lets the lambdas in main() reach the path without capturing
    // anything.
    static QString p;
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The workbook is written once, outside both timings, and dir keeps it on disk until main()
    // returns.
    workbookPath() = makeWorkbook(dir.path());
    bench::compare("import", 5, [] { return ours(workbookPath()); }, [] { return bare(workbookPath()); },
                   std::to_string(kRows) + " rows");
    return bench::exitCode();
}
