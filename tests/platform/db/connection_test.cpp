// The database layer on the embedded driver and through ODBC (the road SQL Server takes).

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support/test_env.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests push against the limits of these columns: ad takes 5 characters, tutar has six digits
// with two after the point, so at most 9999.99, and adet goes up to 999.
schema::Table sampleTable()
{
    return schema::Table{QStringLiteral("tst_conn"), false,
                         {schema::identity(QStringLiteral("rec_no")), schema::varchar(QStringLiteral("ad"), 5),
                          schema::numeric(QStringLiteral("tutar"), 6, 2), schema::numeric(QStringLiteral("adet"), 3),
                          schema::datetime(QStringLiteral("zaman")), schema::integer(QStringLiteral("sayi"))},
                         QStringLiteral("tests")};
}

// Each test gets a database file of its own in a temporary directory, with the sample table
// already created. A failed ASSERT in SetUp() keeps the test body from running, so the tests can
// use c without checking it.
class ConnectionTest : public ::testing::TestWithParam<testenv::Driver> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c = testenv::openDatabase(QDir(dir.path()).filePath(QStringLiteral("c.db")), GetParam());
        ASSERT_TRUE(c);
        ASSERT_EQ(c->createTable(sampleTable(), QStringLiteral("tst_conn")), 1) << c->lastError().toStdString();
    }
    // Returns the new key, or no value when the row is refused; lastError() then tells why. zaman
    // and sayi are left out of the statement.
    std::optional<qint64> insert(const QVariant& ad, const QVariant& tutar, const QVariant& adet = 1)
    {
        return c->insertRow(QStringLiteral("tst_conn"), {{QStringLiteral("ad"), ad},
                                                         {QStringLiteral("tutar"), tutar},
                                                         {QStringLiteral("adet"), adet}});
    }
    // dir must stay declared before c: members are destroyed in reverse order, so the connection
    // is closed before the directory with its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<Connection> c;
};

TEST_P(ConnectionTest, InsertHandsBackConsecutiveKeys)
{
    auto a = insert(QStringLiteral("Ali"), QVariant::fromValue(*Decimal::parse(u"12.5")));
    auto b = insert(QStringLiteral("Ayşe"), QVariant::fromValue(*Decimal::parse(u"3")));
    ASSERT_TRUE(a && b) << c->lastError().toStdString();
    EXPECT_EQ(*b, *a + 1);
}

TEST_P(ConnectionTest, RefusesWhatTheServerWouldRefuse)
{
    // The first case sits exactly on the limits, and each of the others breaks one rule. Length
    // counts characters: Çiğde is 5 characters though 7 bytes in UTF-8. Rounding comes before the
    // range check, so 9999.995 becomes 10000.00 and no longer fits.
    struct Case { const char* what; QVariant ad; QVariant tutar; QVariant adet; bool ok; } cases[] = {
        {"fits", QStringLiteral("Çiğdem").left(5), QVariant::fromValue(*Decimal::parse(u"9999.99")), 999, true},
        {"text too long", QStringLiteral("Çiğdem"), QVariant::fromValue(Decimal()), 1, false},
        {"number beyond precision", QStringLiteral("a"), QVariant::fromValue(*Decimal::parse(u"10000")), 1, false},
        {"rounds past precision", QStringLiteral("a"), QVariant::fromValue(*Decimal::parse(u"9999.995")), 1, false},
        {"whole number too wide", QStringLiteral("a"), QVariant::fromValue(Decimal()), 1000, false},
        {"text in a number column", QStringLiteral("a"), QStringLiteral("abc"), 1, false},
    };
    for (const auto& cs : cases)
        EXPECT_EQ(insert(cs.ad, cs.tutar, cs.adet).has_value(), cs.ok) << cs.what;
}

TEST_P(ConnectionTest, NumbersKeepTheScaleOfTheirColumn)
{
    // The table holds a single row in this test, so the query needs no condition. A failed read
    // shows up as "?" in the comparison.
    auto stored = [&](const char* column) {
        auto v = c->scalar(QStringLiteral("SELECT %1 FROM tst_conn").arg(QLatin1String(column)));
        return v ? Decimal::fromVariant(*v).toString() : QStringLiteral("?");
    };
    ASSERT_TRUE(insert(QStringLiteral("a"), QVariant::fromValue(*Decimal::parse(u"12.345"))));
    // Halves round away from zero: 12.345 gives 12.35 and -1.005 gives -1.01, where rounding to
    // even would give 12.34 and -1.00. The second value goes in through a hand-written UPDATE, so
    // the rule is not tied to insertRow().
    EXPECT_EQ(stored("tutar"), QStringLiteral("12.35"));
    ASSERT_EQ(c->exec(QStringLiteral("UPDATE tst_conn SET tutar = :t"), {{QStringLiteral("t"), QVariant::fromValue(*Decimal::parse(u"-1.005"))}}), 1);
    EXPECT_EQ(stored("tutar"), QStringLiteral("-1.01"));
}

TEST_P(ConnectionTest, ReadsTypedColumnsKeepingNullApartFromEmpty)
{
    // A null QString is stored as NULL and the empty one in the next row as empty text; isNull()
    // must tell them apart. Neither row names adet, so the IS NULL condition finds both.
    ASSERT_TRUE(c->insertRow(QStringLiteral("tst_conn"),
                             {{QStringLiteral("ad"), QString()}, {QStringLiteral("tutar"), QVariant::fromValue(*Decimal::parse(u"0.29"))},
                              {QStringLiteral("zaman"), QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3))}}));
    ASSERT_TRUE(c->insertRow(QStringLiteral("tst_conn"), {{QStringLiteral("ad"), QStringLiteral("")},
                                                          {QStringLiteral("tutar"), 0}}));
    ResultSet rs;
    const auto decl = sampleTable();
    ASSERT_EQ(c->query(QStringLiteral("SELECT * FROM tst_conn WHERE adet IS NULL OR adet = :n ORDER BY rec_no"),
                       {{QStringLiteral("n"), 7}}, rs, &decl),
              1);
    ASSERT_EQ(rs.count(), 2);
    const int ad = rs.columnIndex(u"ad"), tutar = rs.columnIndex(u"tutar"), zaman = rs.columnIndex(u"zaman");
    EXPECT_TRUE(rs.isNull(0, ad));
    EXPECT_FALSE(rs.isNull(1, ad));
    EXPECT_EQ(rs.text(0, tutar), QStringLiteral("0.29"));
    // 0.29 has no exact binary fraction, so the amount is compared as a Decimal and must come back
    // exactly.
    EXPECT_EQ(rs.number(0, tutar), *Decimal::parse(u"0.29"));
    EXPECT_EQ(rs.dateTime(0, zaman), QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3)));
    EXPECT_TRUE(rs.isNull(1, zaman));
}

TEST_P(ConnectionTest, FailuresKeepTheDriverMessage)
{
    // A failed statement shows as a result below 1. The message is read straight after it, before
    // another call can change it.
    EXPECT_LT(c->exec(QStringLiteral("SELECT * FROM yok_boyle")), 1);
    EXPECT_FALSE(c->lastError().isEmpty());
    EXPECT_FALSE(c->tableExists(QStringLiteral("yok_boyle")));
    EXPECT_TRUE(c->tableExists(QStringLiteral("tst_conn")));
    EXPECT_LT(c->exec(QStringLiteral("SELECT :eksik")), 1);  // a parameter nobody gave
}

TEST_P(ConnectionTest, AllColumnsFollowATableThatChanged)
{
    ASSERT_TRUE(insert(QStringLiteral("Ali"), 1));
    ResultSet rs;
    const QString all = QStringLiteral("SELECT * FROM tst_conn");
    ASSERT_EQ(c->query(all, {}, rs), 1);
    const int before = rs.columnCount();
    // Another copy of the program changes the table, then this one recreates it.
    auto other = Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("c.db")));
    // This goes through a second connection to the same file, so c is not told of the change. The
    // query text stays the same throughout: a statement kept from the first run with its old
    // column list would miss the new column.
    ASSERT_EQ(other->exec(QStringLiteral("ALTER TABLE tst_conn ADD COLUMN ek INTEGER")), 1);
    ASSERT_EQ(c->query(all, {}, rs), 1) << c->lastError().toStdString();
    EXPECT_EQ(rs.columnCount(), before + 1);
    ASSERT_EQ(c->exec(QStringLiteral("DROP TABLE tst_conn")), 1);
    // The new table has eight columns where the old one had seven, and the value stands in the
    // last, so an outdated column list could not deliver it.
    ASSERT_EQ(c->exec(QStringLiteral("CREATE TABLE tst_conn (rec_no INTEGER PRIMARY KEY, a TEXT, b TEXT, d TEXT, e TEXT, f TEXT, g TEXT, h TEXT)")), 1);
    ASSERT_EQ(c->exec(QStringLiteral("INSERT INTO tst_conn (h) VALUES ('son')")), 1);
    ASSERT_EQ(c->query(all, {}, rs), 1) << c->lastError().toStdString();
    ASSERT_EQ(rs.columnCount(), 8);
    EXPECT_EQ(rs.field(u"h").toString(), QStringLiteral("son"));
}

// Each TEST_P runs once per driver, with driverName() as the suffix. Those defined further down
// belong to the suite as well, because googletest expands it only when the program starts.
INSTANTIATE_TEST_SUITE_P(Drivers, ConnectionTest,
                         ::testing::Values(testenv::Driver::Native, testenv::Driver::Odbc),
                         [](const auto& info) { return std::string(testenv::driverName(info.param)); });

TEST(PositionalSql, ReplacesNamesOutsideLiterals)
{
    // Colons that mark no parameter stay as they are: in quoted text, in the :: of a cast and in a
    // bracketed name. A name runs on through underscores and digits, so :x_2 is one name. The
    // names come back in the order of the question marks, which is the order for binding the
    // values.
    QStringList names;
    EXPECT_EQ(positionalSql(QStringLiteral("a = :x AND b = ':y' AND c = :x_2 AND d::int AND [e:f] = :z"), &names),
              QStringLiteral("a = ? AND b = ':y' AND c = ? AND d::int AND [e:f] = ?"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("x"), QStringLiteral("x_2"), QStringLiteral("z")}));
}

TEST(Dialect, ServerStatementsAsText)
{
    // The dialect only builds text, so the SQL Server statements can be compared without a server.
    Dialect ms(DialectKind::SqlServer);
    const auto t = sampleTable();
    EXPECT_EQ(ms.createTable(t, QStringLiteral("tst_conn")),
              QStringLiteral("CREATE TABLE [tst_conn] ([rec_no] int IDENTITY(1,1) PRIMARY KEY, [ad] varchar(5), "
                             "[tutar] numeric(6,2), [adet] numeric(3,0), [zaman] datetime, [sayi] int)"));
    EXPECT_TRUE(ms.completeTable(t, QStringLiteral("tst_conn")).isEmpty());  // the server keeps scales itself
    // OUTPUT INSERTED returns the key from the insert itself, so no second query has to look for
    // it.
    EXPECT_EQ(ms.insertReturningKey(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")},
                                    {QStringLiteral(":v0"), QStringLiteral(":v1")}),
              QStringLiteral("INSERT INTO [t] ([a],[b]) OUTPUT INSERTED.rec_no VALUES (:v0,:v1)"));
    EXPECT_EQ(ms.selectTop(1, QStringLiteral("rec_no FROM [t]")), QStringLiteral("SELECT TOP 1 rec_no FROM [t]"));
    EXPECT_EQ(ms.bindValue(QVariant::fromValue(*Decimal::parse(u"12.50"))).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(ms.savepoint(QStringLiteral("s")), QStringLiteral("SAVE TRANSACTION s"));
    EXPECT_EQ(ms.rollbackToSavepoint(QStringLiteral("s")), QStringLiteral("ROLLBACK TRANSACTION s"));
    // SQL Server has no statement to release a savepoint; the empty text means there is nothing to
    // run.
    EXPECT_TRUE(ms.releaseSavepoint(QStringLiteral("s")).isEmpty());
    EXPECT_EQ(ms.beginTransaction(), QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_EQ(ms.commitTransaction(), QStringLiteral("COMMIT TRANSACTION"));
    // The server can end a transaction by itself after an error, and a ROLLBACK with none open is
    // an error too, hence the condition.
    EXPECT_EQ(ms.rollbackTransaction(), QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
    EXPECT_EQ(ms.beginWriteTransaction(), QStringLiteral("BEGIN TRANSACTION"));
    // The hints hold the locks until the transaction ends, so no other writer gets in between
    // reading and writing. SQLite has no such hints; there BEGIN IMMEDIATE takes the write lock at
    // the start.
    EXPECT_EQ(ms.fromForUpdate(QStringLiteral("t")), QStringLiteral("FROM [t] WITH (UPDLOCK, HOLDLOCK)"));
    EXPECT_EQ(Dialect(DialectKind::Sqlite).beginWriteTransaction(), QStringLiteral("BEGIN IMMEDIATE"));
}

TEST_P(ConnectionTest, ARefusedRowLeavesTheRowsAroundItToTheBatch)
{
    ASSERT_TRUE(c->beginTransaction());
    auto a = insert(QStringLiteral("Ali"), 1);
    // The savepoint comes after the first insert, so going back to it undoes only what follows,
    // and Ali stays in the open transaction.
    ASSERT_TRUE(c->setSavepoint(QStringLiteral("satir")));
    EXPECT_FALSE(insert(QStringLiteral("Çok uzun ad"), 1));  // refused: too long for its column
    // A copy is kept because the calls that follow can change lastError(). Its wording depends on
    // where the row was refused: it names a CHECK constraint or the column.
    const QString why = c->lastError();
    EXPECT_TRUE(why.contains(u"CHECK") || why.contains(u"ad")) << why.toStdString();
    ASSERT_TRUE(c->rollbackToSavepoint(QStringLiteral("satir")));
    // Rolling back to a savepoint leaves the savepoint itself in place; the release removes it.
    ASSERT_TRUE(c->releaseSavepoint(QStringLiteral("satir")));
    auto b = insert(QStringLiteral("Veli"), 2);  // the same statement, after the refusal
    ASSERT_TRUE(c->commit()) << c->lastError().toStdString();
    ASSERT_TRUE(a && b) << c->lastError().toStdString();
    ResultSet rs;
    ASSERT_EQ(c->query(QStringLiteral("SELECT ad, tutar FROM tst_conn ORDER BY rec_no"), {}, rs), 1);
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("Ali"));
    EXPECT_EQ(rs.text(1, 0), QStringLiteral("Veli"));
    EXPECT_EQ(rs.number(1, 1), Decimal::fromInt(2));
}

// The embedded database's writes are bound by the program itself: each kind of value must land
// as the Qt driver stores it (the same storage class and text), so that reads and other copies
// of the program see no difference.
TEST(EmbeddedDatabase, WritesBindEveryKindOfValueAsTheDriverDoes)
{
    QTemporaryDir dir;
    auto c = Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
    ASSERT_TRUE(c);
    // x has no declared type, so SQLite converts nothing on the way in and typeof() later shows
    // the storage class that was bound.
    ASSERT_EQ(c->exec(QStringLiteral("CREATE TABLE v (k INTEGER, x)")), 1);
    // Values that are easily mixed up stand here together: null and empty text, typed and untyped
    // nulls, valid and invalid dates. 1 << 40 does not fit into 32 bits, and the byte array needs
    // its length because it begins with a zero byte.
    const QVariant values[] = {
        QString(), QStringLiteral(""), QStringLiteral("Şükrü İĞDE"), QVariant(), QVariant(QMetaType::fromType<int>()),
        7, qlonglong(1) << 40, 2.5, true, false, QByteArray("\x00\x01z", 3), QByteArray(),
        QDate(2023, 3, 5), QDate(), QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3, 25)), QTime(8, 30),
        QVariant::fromValue(*Decimal::parse(u"12.5")), QVariant::fromValue(Decimal::fromInt(3)), uint(9), short(4)};
    QSqlQuery driver(c->database());
    ASSERT_TRUE(driver.prepare(QStringLiteral("INSERT INTO v (k, x) VALUES (?, ?)")));
    int k = 0;
    for (const QVariant& v : values) {
        ++k;
        ASSERT_EQ(c->exec(QStringLiteral("INSERT INTO v (k, x) VALUES (:k, :x)"),
                          {{QStringLiteral("k"), k}, {QStringLiteral("x"), v}}),
                  1)
            << k;
        // The driver's copy goes in under the negative key and ours under the positive one, so the
        // join below can pair them. The dialect's bindValue() first turns the value into one the
        // driver can take.
        driver.addBindValue(-k);
        driver.addBindValue(c->dialect().bindValue(v));
        ASSERT_TRUE(driver.exec()) << k;
    }
    ResultSet rs;
    // typeof() compares the storage class and quote() the content written as an SQL literal. The
    // condition a.k > 0 keeps each pair from coming out twice.
    ASSERT_EQ(c->query(QStringLiteral("SELECT a.k, typeof(a.x), quote(a.x), typeof(b.x), quote(b.x) FROM v a "
                                      "JOIN v b ON b.k = -a.k WHERE a.k > 0 ORDER BY a.k"),
                       {}, rs),
              1);
    // The join silently drops a value missing on either side; this count would show it.
    ASSERT_EQ(rs.count(), int(std::size(values)));
    for (int r = 0; r < rs.count(); ++r) {
        EXPECT_EQ(rs.text(r, 1), rs.text(r, 3)) << "value " << r + 1;
        EXPECT_EQ(rs.text(r, 2), rs.text(r, 4)) << "value " << r + 1;
    }
}

TEST_P(ConnectionTest, SearchedByColumnsAreIndexedWithTheTable)
{
    schema::Table t = sampleTable();
    t.name = QStringLiteral("tst_ix2023");
    t.indexed = {QStringLiteral("zaman")};
    ASSERT_EQ(c->createTable(t, t.name), 1) << c->lastError().toStdString();
    ResultSet rs;
    // sqlite_master is asked under both drivers, so the ODBC run works on an SQLite database too.
    // The index name is the table and the column joined by two underscores.
    ASSERT_EQ(c->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :t"),
                       {{QStringLiteral("t"), t.name}}, rs),
              1);
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("tst_ix2023__zaman"));
    ResultSet plan;
    // The half-open range takes in all times of day from 2 to 8 January and nothing of 9 January.
    // The plan's last column describes the step, and the index name in it shows that the search
    // does not scan the table.
    ASSERT_EQ(c->query(QStringLiteral("EXPLAIN QUERY PLAN SELECT ad FROM tst_ix2023 WHERE zaman >= :a AND zaman < :b"),
                       {{QStringLiteral("a"), QDate(2023, 1, 2)}, {QStringLiteral("b"), QDate(2023, 1, 9)}}, plan),
              1);
    EXPECT_TRUE(plan.text(0, plan.columnCount() - 1).contains(u"tst_ix2023__zaman")) << plan.text(0, 3).toStdString();
    EXPECT_EQ(Dialect(DialectKind::SqlServer).createIndexes(t, t.name),
              QStringList{QStringLiteral("CREATE INDEX [tst_ix2023__zaman] ON [tst_ix2023] ([zaman])")});
}

// The embedded database's rows are read by the program itself, a column at a time: every cell
// must come out as the Qt driver's value of it stores, whatever the column's type and the
// value's storage class.
TEST(EmbeddedDatabase, ReadsEveryKindOfCellAsTheDriverHandsItOver)
{
    QTemporaryDir dir;
    auto c = Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("r.db")));
    ASSERT_TRUE(c);
    // These types are only declared: the real table is created without them, and its column x does
    // not appear here at all.
    const schema::Table t{QStringLiteral("tst_read"), false,
                          {schema::identity(QStringLiteral("rec_no")), schema::integer(QStringLiteral("i")),
                           schema::varchar(QStringLiteral("v"), 10), schema::numeric(QStringLiteral("n2"), 8, 2),
                           schema::numeric(QStringLiteral("n0"), 5), schema::datetime(QStringLiteral("d")),
                           schema::text(QStringLiteral("m")), schema::image(QStringLiteral("b")), schema::bit(QStringLiteral("k"))},
                          QStringLiteral("tests")};
    // Plain columns without checks, so that every storage class can stand in every column.
    ASSERT_EQ(c->exec(QStringLiteral("CREATE TABLE tst_read (rec_no INTEGER PRIMARY KEY, i, v, n2, n0, d, m, b, k, x)")), 1);
    // The first row suits the declared types and the second is NULL except for its key. The others
    // put the wrong kind of value into a column, such as text for a whole number, a number for
    // text or a word for a date.
    const char* rows[] = {
        "1, 7, 'Çiğdem', 12.345, 3, '2023-03-05 09:07:03.025', 'uzun metin', x'00ff', 1, 5",
        "2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "3, '12', 42, '7.5', 2.6, '2023-03-05', 3.25, 'yazı', 0, 'metin'",
        "4, 2.5, 1.5, 900000000000001, -4, 'olmaz', x'41', 7, 'evet', 2.5",
        "5, -3, '', -0.005, 0, '05/03/2023 10:00:00', '', '', -1, NULL",
    };
    for (const char* r : rows)
        ASSERT_EQ(c->exec(QStringLiteral("INSERT INTO tst_read VALUES (%1)").arg(QLatin1String(r))), 1) << r;
    // rec_no is left out and goes on from 6; the other columns not named stay NULL.
    for (int block = 0; block < 1100; ++block)  // more rows than a block of the reader holds
        ASSERT_EQ(c->exec(QStringLiteral("INSERT INTO tst_read (i, v, d) VALUES (:i, 'satır', '2024-01-02 03:04:05')"),
                          {{QStringLiteral("i"), block}}),
                  1);
    ResultSet ours;
    ASSERT_EQ(c->query(QStringLiteral("SELECT * FROM tst_read ORDER BY rec_no"), {}, ours, &t), 1) << c->lastError().toStdString();
    // What the Qt driver's values store in a set of the same columns.
    ResultSet driver(ours.columns());
    QSqlQuery q(c->database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM tst_read ORDER BY rec_no")));
    while (q.next()) {
        const int r = driver.appendRow();
        for (int i = 0; i < driver.columnCount(); ++i) driver.setValue(r, i, q.value(i));
    }
    ASSERT_EQ(ours.rowCount(), driver.rowCount());
    EXPECT_EQ(ours.column(ours.columnIndex(u"x")).type, ColumnType::Integer);  // typed by its first value
    for (int r = 0; r < ours.rowCount(); ++r)
        for (int i = 0; i < ours.columnCount(); ++i) {
            // Null is compared on its own, so that a NULL read as empty text or zero is reported
            // as such.
            EXPECT_EQ(ours.isNull(r, i), driver.isNull(r, i)) << "row " << r << " " << ours.column(i).name.toStdString();
            EXPECT_EQ(ours.value(r, i), driver.value(r, i)) << "row " << r << " " << ours.column(i).name.toStdString();
        }
}

TEST(EmbeddedDatabase, CommitsSurviveAPowerCut)
{
    QTemporaryDir dir;
    auto c = Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("s.db")));
    ASSERT_TRUE(c);
    // No power is cut here; the test reads the two settings the promise rests on. In WAL mode,
    // synchronous NORMAL does not flush the log at each commit, so the last commits could be lost;
    // FULL flushes it.
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA journal_mode")).value_or(QVariant()).toString(), QStringLiteral("wal"));
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA synchronous")).value_or(QVariant()).toInt(), 2);  // FULL
}

}  // namespace
