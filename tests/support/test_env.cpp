/*
 * Gives a database test a fresh world: a folder of its own holding the shipped layout files, reset
 * globals, and an open database with every schema table for one season. The connection lives in
 * the program's globals, where conn() finds it, so conn() may be used only between a successful
 * setUpWith() and TearDown().
 */
#include "support/test_env.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testenv {

const char* driverName(Driver d) { return d == Driver::Native ? "Native" : "Odbc"; }

std::unique_ptr<platform::Connection> openDatabase(const QString& file, Driver driver)
{
    QString error;
    std::unique_ptr<platform::Connection> c;
    if (driver == Driver::Native) c = platform::Connection::openSqlite(file, &error);
    else {
        // Create the file natively first so it has WAL mode like the program's own files.
        platform::Connection::openSqlite(file, &error);
        c = platform::Connection::openOdbc(
            QStringLiteral("Driver=SQLite3;Database=%1;Timeout=10000;").arg(file), platform::DialectKind::Sqlite,
            &error);
    }
    // A failed open is reported here but does not stop the test; the caller gets null and has to
    // check it.
    EXPECT_TRUE(c) << error.toStdString();
    return c;
}

void createAllTables(platform::Connection& c, int season)
{
    for (const auto& t : platform::schema::all()) {
        const QString name = t.nameFor(season);
        // A failure leaves only this function, at the first table that cannot be created; the
        // caller runs on.
        ASSERT_EQ(c.createTable(t, name), 1) << name.toStdString() << ": " << c.lastError().toStdString();
    }
}

void layShippedFiles(const QString& dir)
{
    const QString src = QStringLiteral(KURUM_SOURCE_DIR "/layouts");
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The path below the source folder is kept, so subfolders come out the same in the test's
        // folder.
        const QString rel = QDir(src).relativeFilePath(f);
        const QString to = QDir(dir).filePath(rel);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(f, to);
    }
}

void DbTest::setUpWith(Driver driver)
{
    ASSERT_TRUE(dir_.isValid());
    core::resetGlobals();
    platform::CursorRegistry::instance().closeAll();
    core::setWorkdir(dir_.path());
    core::installSettings() = core::InstallSettings{};
    layShippedFiles(dir_.path());
    auto& G = core::g();
    G.ak_kurum_a = 1;
    // Set before sezonislem() and the table creation, which takes its table names from this
    // season.
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    G.baglanti = openDatabase(QDir(dir_.path()).filePath(QStringLiteral("test.db")), driver);
    ASSERT_TRUE(G.baglanti);
    createAllTables(*G.baglanti, G.ak_sezon);
}

void DbTest::TearDown()
{
    // Cursors are closed while the globals, with their connection, are still in place.
    platform::CursorRegistry::instance().closeAll();
    core::resetGlobals();
}

platform::Connection& DbTest::conn() { return *core::g().baglanti; }

}  // namespace testenv
