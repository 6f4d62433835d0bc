// The row writer and reader, settings rows and season names on a fresh embedded database,
// natively and through ODBC.

#include "core/globals.h"
#include "core/notify.h"
#include "core/opf.h"
#include "core/write_faults.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::Decimal;
using platform::ResultSet;

namespace {

// Shared setup for the row writer tests. Rows go in through the writer and its globals but are
// read back with a plain query, so a fault in the reader cannot hide one in the writer.
class OpfTest : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        DbBothTest::SetUp();
        // Freezes the clock and the random number, which makes the row identifier predictable: " 5
        // 323A09:07:03" for every insert in these tests.
        opf::setId16Sources([] { return QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3)); }, [] { return 1.0; });
    }
    void TearDown() override
    {
        opf::setId16Sources(nullptr, nullptr);
        DbBothTest::TearDown();
    }
    // The writer takes its input from globals: alanlar holds the column and value pairs, and
    // sql_yer the key. Key 0 inserts a row; another key updates the row with that rec_no. The
    // outcome is left in g().hata, "0" meaning success.
    void write(QList<QPair<QString, QVariant>> fields, qint64 key = 0, const QVariant& mirror = {}, bool required = false)
    {
        g().alanlar = fields;
        g().sql_yer = key;
        opf::sql_yaz(QStringLiteral("wwdemirbas"), mirror, required);
    }
    // Ordered by rec_no, so row 0 is the oldest one and the tests can address rows by the order of
    // insertion.
    ResultSet readAll()
    {
        ResultSet rs;
        EXPECT_EQ(conn().query(QStringLiteral("SELECT * FROM wwdemirbas ORDER BY rec_no"), {}, rs), 1);
        return rs;
    }
};

TEST_P(OpfTest, InsertStampsTheRowAndMirrorsIt)
{
    // The condition 1 = 0 matches nothing, which gives a cursor with all the columns and no rows,
    // ready to receive the mirrored insert.
    ASSERT_EQ(opf::sql_oku(QString(), QStringLiteral("wwdemirbas"), QStringLiteral("cur_d"), QString(),
                           {QStringLiteral("1 = 0")}),
              1);
    write({{QStringLiteral("uu1"), QStringLiteral("Ali")}, {QStringLiteral("uu11"), QVariant::fromValue(*Decimal::parse(u"12.5"))},
           {QStringLiteral("kes_sil_ad"), 20}},
          0, QStringLiteral("cur_d"));
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    ResultSet rs = readAll();
    ASSERT_EQ(rs.count(), 1);
    // Day and month are padded with blanks to two places, then come the two-digit year, one
    // character from the random number and the time.
    EXPECT_EQ(rs.field(u"id16").toString(), QStringLiteral(" 5 323A09:07:03"));
    // Neither darum_a nor sezon was in the field list; the writer adds both from the active
    // institution and season.
    EXPECT_EQ(rs.field(u"darum_a").toInt(), 1);
    EXPECT_EQ(rs.field(u"sezon").toInt(), 2023);
    EXPECT_EQ(rs.text(0, rs.columnIndex(u"uu11")), QStringLiteral("12.50"));

    ResultSet& mirror = platform::cursor(QStringLiteral("cur_d"));
    ASSERT_EQ(mirror.count(), 1);
    // The database assigns rec_no, so the mirror can agree only if the writer fetched the new key
    // after the insert.
    EXPECT_EQ(mirror.field(u"rec_no").toLongLong(), rs.field(u"rec_no").toLongLong());
    EXPECT_EQ(mirror.field(u"id16").toString(), QStringLiteral(" 5 323A09:07:03"));
    EXPECT_EQ(mirror.field(u"uu1").toString(), QStringLiteral("Ali"));
    EXPECT_EQ(mirror.number(mirror.current(), mirror.columnIndex(u"darum_a")), Decimal());  // stamps are not mirrored
    EXPECT_EQ(opf::lastInsertKey(), rs.field(u"rec_no").toLongLong());
}

TEST_P(OpfTest, TwoInsertsInOneSecondEachGetTheirOwnKey)
{
    ASSERT_EQ(opf::sql_oku(QString(), QStringLiteral("wwdemirbas"), QStringLiteral("cur_d"), QString(), {QStringLiteral("1 = 0")}), 1);
    write({{QStringLiteral("uu1"), QStringLiteral("a")}}, 0, QStringLiteral("cur_d"));
    write({{QStringLiteral("uu1"), QStringLiteral("b")}}, 0, QStringLiteral("cur_d"));
    ResultSet& mirror = platform::cursor(QStringLiteral("cur_d"));
    ASSERT_EQ(mirror.count(), 2);
    const int rec = mirror.columnIndex(u"rec_no"), uu1 = mirror.columnIndex(u"uu1");
    // With clock and random number frozen, both rows carry the same identifier. A writer that
    // searched for its new row by id16 could pick the wrong one, so the differing keys below are
    // the real point.
    EXPECT_EQ(mirror.text(0, mirror.columnIndex(u"id16")), mirror.text(1, mirror.columnIndex(u"id16")));
    EXPECT_NE(mirror.number(0, rec), mirror.number(1, rec));
    EXPECT_EQ(mirror.text(1, uu1), QStringLiteral("b"));
}

TEST_P(OpfTest, OutcomesOfTheWriter)
{
    write({{QStringLiteral("uu1"), QStringLiteral("ilk")}});
    const qint64 key = opf::lastInsertKey();
    // The cases run in order on one table. 101 stands for a missing required value, 102 for a
    // failed insert and 103 for a failed update. The required check ignores surrounding blanks: "
    // a " counts as one letter and is refused, while "ab" passes.
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> fields;
        qint64 key;
        bool required;
        const char* hata;
    } cases[] = {
        {"required value of one letter", {{QStringLiteral("uu1"), QStringLiteral(" a ")}}, 0, true, "Eksik veri girişi (101)"},
        {"required value present", {{QStringLiteral("uu1"), QStringLiteral("ab")}}, 0, true, "0"},
        {"insert too long", {{QStringLiteral("uu21"), QString(21, u'x')}}, 0, false, "SQL bağlantı hatası (102)"},
        {"insert beyond precision", {{QStringLiteral("uu16"), 100000}}, 0, false, "SQL bağlantı hatası (102)"},
        {"unknown column", {{QStringLiteral("yok"), 1}}, 0, false, "SQL bağlantı hatası (102)"},
        {"insert with a NUL", {{QStringLiteral("uu21"), QStringLiteral("ab") + QChar(0) + QString(30, u'x')}}, 0, false, "SQL bağlantı hatası (102)"},
        {"update too long", {{QStringLiteral("uu1"), QString(51, u'x')}}, key, false, "SQL bağlantı hatası (103)"},
        {"update with a NUL", {{QStringLiteral("uu1"), QStringLiteral("a") + QChar(0)}}, key, false, "SQL bağlantı hatası (103)"},
        {"update of a missing row", {{QStringLiteral("uu1"), QStringLiteral("yok")}}, 99999, false, "SQL bağlantı hatası (103)"},
        {"update", {{QStringLiteral("uu1"), QStringLiteral("yeni")}}, key, false, "0"},
    };
    for (const auto& c : cases) {
        write(c.fields, c.key, {}, c.required);
        EXPECT_EQ(g().hata, QString::fromUtf8(c.hata)) << c.what;
    }
    ResultSet rs = readAll();
    EXPECT_EQ(rs.count(), 2);  // "ilk" and the required "ab"; nothing half-written
    // The two failed updates aimed at this row left no trace; the last case then changed it from
    // "ilk".
    EXPECT_EQ(rs.text(0, rs.columnIndex(u"uu1")), QStringLiteral("yeni"));
}

TEST_P(OpfTest, AnUpdateLeavesANullCellNullWhenTheFormWritesItsEmptyValue)
{
    // uu1, uu2 texts and uu11, uu12 numbers; uu2 and uu12 never given.
    const auto key = conn().insertRow(QStringLiteral("wwdemirbas"), {{"uu1", "dolu"}, {"uu11", 5}, {"uu2", QVariant()}, {"uu12", QVariant()}});
    ASSERT_TRUE(key);
    // A NULL and an empty text would look alike as strings, so NULL gets a marker of its own.
    auto cell = [this](const char16_t* column) {
        ResultSet rs = readAll();
        const int c = rs.columnIndex(column);
        return rs.isNull(0, c) ? QStringLiteral("<NULL>") : rs.text(0, c).trimmed();
    };
    // Each case starts from what the one before it stored. uu2 goes from NULL to 05/10/2023 and
    // then to 6/10/2023, stays so when 06/10/2023 is written, and changes again with 07/10/2023.
    // Reordering the cases changes the expected values.
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> fields;
        const char16_t* column;
        const char* stored;
    } cases[] = {
        {"an empty date mask over NULL", {{QStringLiteral("uu2"), QStringLiteral("  /  /    ")}}, u"uu2", "<NULL>"},
        {"a zero over NULL", {{QStringLiteral("uu12"), 0}, {QStringLiteral("uu1"), QStringLiteral("yeni")}}, u"uu12", "<NULL>"},
        {"the other field of that save", {}, u"uu1", "yeni"},
        {"a zero over a number", {{QStringLiteral("uu11"), 0}}, u"uu11", "0.00"},
        {"an empty text over a text", {{QStringLiteral("uu1"), QString()}}, u"uu1", ""},
        {"a date over NULL", {{QStringLiteral("uu2"), QStringLiteral("05/10/2023")}}, u"uu2", "05/10/2023"},
        // A day stored in a short form is no change when written back in full form.
        {"another day in short form", {{QStringLiteral("uu2"), QStringLiteral("6/10/2023")}}, u"uu2", "6/10/2023"},
        {"the same day in full form", {{QStringLiteral("uu2"), QStringLiteral("06/10/2023")}}, u"uu2", "6/10/2023"},
        {"another day in full form", {{QStringLiteral("uu2"), QStringLiteral("07/10/2023")}}, u"uu2", "07/10/2023"},
        {"a text that is no day", {{QStringLiteral("uu2"), QStringLiteral("7/10")}}, u"uu2", "7/10"},
        {"a number over NULL", {{QStringLiteral("uu12"), 3}}, u"uu12", "3.00"},
    };
    for (const auto& c : cases) {
        // A case without fields writes nothing and looks at another column of the save before it.
        // There it shows that skipping the zero for uu12 did not stop uu1 from being stored.
        if (!c.fields.isEmpty()) write(c.fields, *key);
        EXPECT_EQ(g().hata, QStringLiteral("0")) << c.what;
        EXPECT_EQ(cell(c.column), QString::fromUtf8(c.stored)) << c.what;
    }
    // Nothing left to write is no success when the row is not there.
    write({{QStringLiteral("uu2"), QString()}}, 99999);
    EXPECT_EQ(g().hata, QStringLiteral("SQL bağlantı hatası (103)"));
}

TEST_P(OpfTest, NullsBecomeZeroOrBlankAndUpdatesMirrorTheCurrentRow)
{
    // A null QString (an untouched field) is the empty text, and 0 in a number column.
    write({{QStringLiteral("uu1"), QVariant()}, {QStringLiteral("uu11"), QVariant()},
           {QStringLiteral("uu2"), QString()}, {QStringLiteral("uu12"), QString()}});
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    ResultSet rs = readAll();
    // An insert stores a single blank for an invalid QVariant, but the empty text for a null
    // QString, as checked for uu2 below.
    EXPECT_EQ(rs.field(u"uu1").toString(), QStringLiteral(" "));
    for (const char16_t* n : {u"uu11", u"uu12"}) {
        EXPECT_EQ(rs.number(0, rs.columnIndex(n)), Decimal());
        // On insert the columns receive a real zero. This differs from an update, which leaves an
        // existing NULL in place when the form sends an empty value.
        EXPECT_FALSE(rs.isNull(0, rs.columnIndex(n)));
    }
    EXPECT_FALSE(rs.isNull(0, rs.columnIndex(u"uu2")));
    EXPECT_EQ(rs.field(u"uu2").toString(), QString());

    ASSERT_EQ(opf::sql_oku(QStringLiteral("rec_no, uu1"), QStringLiteral("wwdemirbas"), QStringLiteral("cur_d"), QString(), {}), 1);
    ResultSet& mirror = platform::cursor(QStringLiteral("cur_d"));
    // A key no row has stores nothing: it is refused and the mirror keeps what is stored.
    write({{QStringLiteral("uu1"), QStringLiteral("değişti")}}, 99999, QStringLiteral("cur_d"));
    EXPECT_EQ(g().hata, QStringLiteral("SQL bağlantı hatası (103)"));
    // The mirror is compared as well as the table, because a form showing the refused text would
    // disagree with what is stored.
    EXPECT_EQ(mirror.field(u"uu1").toString(), QStringLiteral(" "));
    EXPECT_EQ(readAll().field(u"uu1").toString(), QStringLiteral(" "));
}

TEST_P(OpfTest, ReaderFiltersOrdersAndReportsFailure)
{
    for (int kind : {20, 10, 20}) {
        write({{QStringLiteral("uu1"), QStringLiteral("k%1").arg(kind)}, {QStringLiteral("kes_sil_ad"), kind}});
    }
    // The writer stamps the active institution, so switching it for one insert is how a row of
    // another institution gets into the table.
    g().ak_kurum_a = 2;
    write({{QStringLiteral("uu1"), QStringLiteral("other")}, {QStringLiteral("kes_sil_ad"), 20}});
    g().ak_kurum_a = 1;
    // The empty condition in the middle must be skipped and not joined into the query. Of the rows
    // with 20, 10 and 20, the 10 falls below the bound value 15, and the row "other" belongs to
    // institution 2, which leaves two.
    ASSERT_EQ(opf::sql_oku(QStringLiteral("uu1, kes_sil_ad"), QStringLiteral("wwdemirbas"), QStringLiteral("cur_k"),
                           QStringLiteral("kes_sil_ad DESC"),
                           {g().ak_kosul_a, QString(), QStringLiteral("kes_sil_ad >= :en_az")},
                           {{QStringLiteral("en_az"), 15}}),
              1);
    EXPECT_EQ(platform::cursor(QStringLiteral("cur_k")).count(), 2);

    g().hata = QStringLiteral("0");
    // Failure shows as a result below 1, and the message names the table that could not be opened.
    EXPECT_LT(opf::sql_oku(QString(), QStringLiteral("wwgg4_yok"), QStringLiteral("cur_x"), QString(), {}), 1);
    EXPECT_EQ(g().hata, QStringLiteral("wwgg4_yok Dosyası açılamadı"));
}

// The first call finds no row for 101 and inserts the default; the second must find that row and
// leave the count at one. The settings number is stored in kes_sil_ad.
TEST_P(OpfTest, SettingsRowsGetTheirDefaultOnce)
{
    opf::demirdenal(QStringLiteral("cur_101"), 101);
    opf::demirdenal(QStringLiteral("cur_101"), 101);
    EXPECT_EQ(g().hata, QStringLiteral("0"));
    ResultSet rs = readAll();
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.field(u"kes_sil_ad").toInt(), 101);
    EXPECT_EQ(rs.field(u"uu2").toString(), QStringLiteral("."));
    EXPECT_EQ(platform::cursor(QStringLiteral("cur_101")).count(), 1);
}

TEST_P(OpfTest, FeeGroupsComeFromTheirRow)
{
    // Turns group 1 off in memory to show that it is forced on again, both in the stored row and
    // in the globals. Index n of ucretgrup belongs to column uu1 followed by n + 1, so index 2 is
    // stored in uu13.
    g().ucretgrup[0].second = 0;
    g().ucretgrup[2].second = 1;
    opf::demirdenal(QStringLiteral("cur_22"), 22);
    ResultSet rs = readAll();
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.number(0, rs.columnIndex(u"uu11")), Decimal::fromInt(1));  // group 1 always enabled
    EXPECT_EQ(rs.number(0, rs.columnIndex(u"uu13")), Decimal::fromInt(1));
    EXPECT_EQ(g().ucretgrup[0].second, 1);

    ASSERT_EQ(conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu2 = 'YAZ OKULU', uu12 = 1")), 1);
    // The row exists now, so this call reads instead of inserting: the name comes from uu2 and the
    // switch from uu12, both into index 1.
    opf::demirdenal(QStringLiteral("cur_22"), 22);
    EXPECT_EQ(g().ucretgrup[1].first, QStringLiteral("YAZ OKULU"));
    EXPECT_EQ(g().ucretgrup[1].second, 1);
}

TEST_P(OpfTest, FailedSettingsReadWritesNothing)
{
    // Renaming the table makes the read fail. Had the failure been taken for "no such row", a
    // default would have been written, so the table is named back and must be empty.
    ASSERT_EQ(conn().exec(QStringLiteral("ALTER TABLE wwdemirbas RENAME TO wwdemirbas_x")), 1);
    opf::demirdenal(QStringLiteral("cur_11"), 11);
    EXPECT_EQ(g().hata, QStringLiteral("wwdemirbas Dosyası açılamadı"));
    EXPECT_EQ(core::lastNotice(), QStringLiteral("wwdemirbas Dosyası açılamadı"));
    ASSERT_EQ(conn().exec(QStringLiteral("ALTER TABLE wwdemirbas_x RENAME TO wwdemirbas")), 1);
    EXPECT_EQ(readAll().count(), 0);
}

// Inside a batch each write still reports its own outcome, and a refused one is undone alone. The
// batch then commits the accepted rows together.
TEST_P(OpfTest, BatchUndoesARefusedRowAloneAndCommitsTheRest)
{
    testenv::refuseRows(conn(), QStringLiteral("wwdemirbas"), QStringLiteral("uu1"), QStringLiteral("ret"));
    // Written before the batch starts, so the batch has an existing row to update.
    const qint64 first = [&] {
        write({{QStringLiteral("uu1"), QStringLiteral("önce")}});
        return opf::lastInsertKey();
    }();
    QStringList outcomes;
    int taken = 0;
    {
        opf::WriteBatch batch;
        EXPECT_TRUE(batch.active());
        for (const char* v : {"a", "ret", "b"}) {
            write({{QStringLiteral("uu1"), QString::fromUtf8(v)}});
            outcomes << g().hata;
        }
        write({{QStringLiteral("uu1"), QString(51, u'x')}}, first);  // too long: refused
        outcomes << g().hata;
        write({{QStringLiteral("uu1"), QStringLiteral("sonra")}}, first);
        outcomes << g().hata;
        EXPECT_EQ(conn().rowsAffected(), 1);  // the savepoint's release keeps the update's count
        // Counts accepted writes, inserts and updates alike: "a", "b" and the update to "sonra"
        // make three.
        taken = batch.rows();
        EXPECT_TRUE(batch.commit()) << batch.error().toStdString();
    }
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("0"), QStringLiteral("SQL bağlantı hatası (102)"), QStringLiteral("0"),
                                     QStringLiteral("SQL bağlantı hatası (103)"), QStringLiteral("0")}));
    EXPECT_EQ(taken, 3);
    ResultSet rs = readAll();
    // Three rows as well, but by another sum: the earlier row, now updated, plus the two inserts.
    ASSERT_EQ(rs.count(), 3);
    const int uu1 = rs.columnIndex(u"uu1");
    EXPECT_EQ(rs.text(0, uu1), QStringLiteral("sonra"));
    EXPECT_EQ(rs.text(1, uu1), QStringLiteral("a"));
    EXPECT_EQ(rs.text(2, uu1), QStringLiteral("b"));

    write({{QStringLiteral("uu1"), QStringLiteral("tek")}});  // after the batch: a row of its own
    EXPECT_EQ(g().hata, QStringLiteral("0"));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(readAll().count(), 4);
}

TEST_P(OpfTest, BatchThatIsNotCommittedOrCannotCommitStoresNothing)
{
    {
        opf::WriteBatch batch;
        write({{QStringLiteral("uu1"), QStringLiteral("a")}});
        EXPECT_EQ(g().hata, QStringLiteral("0"));
    }  // ends without commit
    // Leaving the scope without commit undoes the row, although its write had reported "0".
    EXPECT_EQ(readAll().count(), 0);

    // Here the row itself is accepted and the failure comes with the commit, so each write reports
    // "0" and just the commit can tell that nothing was stored.
    testenv::failCommitAfter(conn(), QStringLiteral("wwdemirbas"), QStringLiteral("uu1"), QStringLiteral("kötü"));
    {
        opf::WriteBatch batch;
        for (const char* v : {"a", "kötü", "b"}) {
            write({{QStringLiteral("uu1"), QString::fromUtf8(v)}});
            EXPECT_EQ(g().hata, QStringLiteral("0"));
        }
        {
            opf::WriteBatch inner;  // joins the outer batch
            write({{QStringLiteral("uu1"), QStringLiteral("c")}});
            // The inner commit succeeds although the outer one fails later. It stores nothing by
            // itself, so its result is no proof that the rows are in the table.
            EXPECT_TRUE(inner.commit());
            // The count belongs to the shared batch: three rows from outside plus this one.
            EXPECT_EQ(inner.rows(), 4);
        }
        EXPECT_EQ(batch.rows(), 4);
        EXPECT_FALSE(batch.commit());
        EXPECT_FALSE(batch.error().isEmpty());
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(readAll().count(), 0);
    write({{QStringLiteral("uu1"), QStringLiteral("sonra")}});
    EXPECT_EQ(g().hata, QStringLiteral("0"));
    EXPECT_EQ(readAll().count(), 1);
}

TEST_P(OpfTest, BatchWhoseTransactionIsLostRefusesTheRestAndStoresNothing)
{
    // A refusal that undoes the whole transaction: the rows after it must not be stored
    // one by one outside the batch, nor the batch be reported as stored.
    testenv::refuseRows(conn(), QStringLiteral("wwdemirbas"), QStringLiteral("uu1"), QStringLiteral("ret"), true);
    opf::WriteBatch batch;
    QStringList outcomes;
    for (const char* v : {"a", "ret", "b"}) {
        write({{QStringLiteral("uu1"), QString::fromUtf8(v)}});
        outcomes << g().hata;
    }
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("0"), QStringLiteral("SQL bağlantı hatası (102)"),
                                     QStringLiteral("SQL bağlantı hatası (102)")}));
    EXPECT_FALSE(batch.commit());
    // "a" was accepted before the transaction was lost and stays in the count, so the count says
    // nothing about what was stored; the result of commit does.
    EXPECT_EQ(batch.rows(), 1);
    EXPECT_EQ(readAll().count(), 0);

    // The connection writes on its own again: another connection sees the next row.
    write({{QStringLiteral("uu1"), QStringLiteral("sonra")}});
    EXPECT_EQ(g().hata, QStringLiteral("0"));
    // A second connection to the same file sees committed rows only, which a query on the writing
    // connection could not show.
    auto other = testenv::openDatabase(QDir(workdir()).filePath(QStringLiteral("test.db")), testenv::Driver::Native);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM wwdemirbas")).value_or(QVariant()).toInt(), 1);
    {
        opf::WriteBatch again;  // and a later batch is one transaction again
        write({{QStringLiteral("uu1"), QStringLiteral("x")}});
        // Still 1: the row "x" is in the open transaction and is undone when the scope ends
        // without a commit.
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM wwdemirbas")).value_or(QVariant()).toInt(), 1);
    }
    EXPECT_EQ(readAll().count(), 1);
}

KURUM_BOTH_DRIVERS(OpfTest);

TEST(WriteBatch, WithoutAConnectionRowsFailAsAlways)
{
    core::resetGlobals();
    opf::WriteBatch batch;
    EXPECT_FALSE(batch.active());
    g().alanlar = {{QStringLiteral("uu1"), QStringLiteral("a")}};
    g().sql_yer = 0;
    opf::sql_yaz(QStringLiteral("wwdemirbas"));
    EXPECT_EQ(g().hata, QStringLiteral("SQL bağlantı hatası (102)"));
    // An inactive batch has nothing to store, so its commit succeeds with 0 rows. The failure
    // shows in hata of the single write instead.
    EXPECT_TRUE(batch.commit());
    EXPECT_EQ(batch.rows(), 0);
}

TEST(Id16, LayoutOfTheIdentifier)
{
    struct Case { QDateTime at; double random; const char* id; } cases[] = {
        {QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3)), 1.0, " 5 323A09:07:03"},
        {QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59)), 0.4, "251224@23:59:59"},
        {QDateTime(QDate(2001, 10, 1), QTime(0, 0, 0)), 29.6, " 11001^00:00:00"},
        {QDateTime(QDate(2023, 1, 31), QTime(12, 0, 0)), 0.5, "31 123A12:00:00"},
    };
    for (const auto& c : cases) {
        opf::setId16Sources([&] { return c.at; }, [&] { return c.random; });
        EXPECT_EQ(opf::id16(), QString::fromLatin1(c.id));
        EXPECT_EQ(opf::id16().size(), 15);
    }
    // The sources refer to the loop variable, which is gone after the loop, so they must be
    // removed before anything else asks for an identifier.
    opf::setId16Sources(nullptr, nullptr);
}

TEST(SeasonNames, FromTheActiveSeason)
{
    core::resetGlobals();
    auto& G = g();
    G.ak_kurum = QStringLiteral("DENEME");
    G.ak_sezon = 2023;
    opf::sezonislem();
    EXPECT_EQ(G.sql_devam7, QStringLiteral("wwdev2023"));
    EXPECT_EQ(G.sql_sele1.toString(), QStringLiteral("sele_1_2023"));
    EXPECT_EQ(G.sql_birebir.toString(), QStringLiteral("birebir02023"));
    // The filter depends on the season: 2023 tests a column of its own, sezon23, while 2026 below
    // compares the sezon column with a parameter.
    EXPECT_EQ(G.ak_kosul_a_s, QStringLiteral("darum_a = :ak_kurum_a AND sezon23 = 1"));
    EXPECT_EQ(G.windowTitle, QStringLiteral("DENEME      2022 - 2023    Versiyon  200323a"));
    G.sql_sinav_12 = QStringLiteral("sinavlar_122023");
    G.ak_sezon = 2026;
    opf::sezonislem();
    // The second call must give the same names; building on the previous value would append the
    // year twice.
    opf::sezonislem();
    EXPECT_EQ(G.ak_kosul_a_s, QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon"));
    EXPECT_EQ(G.sql_sinav.toString(), QStringLiteral("sinavlar2026"));
    EXPECT_EQ(G.sql_sinav_12.toString(), QStringLiteral("sinavlar_122023"));  // left to the main form
    core::resetGlobals();
}

TEST(Nulbak, EmptyValueOfTheColumnType)
{
    ResultSet rs({platform::ColumnDef::numeric(QStringLiteral("n"), 5), platform::ColumnDef::text(QStringLiteral("t"), 5),
                  platform::ColumnDef::dateTime(QStringLiteral("z")), platform::ColumnDef::logical(QStringLiteral("l"))});
    int r = rs.appendRow();
    for (int c = 0; c < 4; ++c) rs.setNull(r, c);
    EXPECT_EQ(opf::nulbak(rs, QStringLiteral("n")).value<Decimal>(), Decimal());
    EXPECT_EQ(opf::nulbak(rs, QStringLiteral("t")).toString(), QString());
    // A date and time column yields an empty QDate, not a QDateTime, so callers must expect that
    // type.
    EXPECT_EQ(opf::nulbak(rs, QStringLiteral("z")).metaType().id(), QMetaType::QDate);
    // Unlike the number and the text, a logical column has no empty value of its own here and
    // stays null.
    EXPECT_TRUE(opf::nulbak(rs, QStringLiteral("l")).isNull());
}

}  // namespace
