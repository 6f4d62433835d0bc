// References to another table's rec_no take any rec_no, and the table check widens them in a
// database whose tables were made when they were narrower.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/exam_tables.h"
#include "platform/db/schema.h"
#include "service/file_control.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;
using platform::schema::SqlType;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Parameterised fixture, run through TEST_P. Its helpers form one path: makeOldShaped narrows a
// live table, check runs the table check over it, and rows and storedType show what the check did
// to data and column types.
class WideReferences : public testenv::DbBothTest {
protected:
    // Looks the declared name up in the schema list and returns the table's name for the season in
    // g().ak_sezon. An undeclared name fails the test and gives an empty string.
    QString real(const char* declared)
    {
        for (const auto& t : platform::schema::all())
            if (t.name == u8(declared)) return t.nameFor(g().ak_sezon);
        ADD_FAILURE() << declared;
        return {};
    }
    qint64 scalar(const QString& sql, const platform::Params& p = {})
    {
        // -999 marks a query that gave no value. None of the expected values in this file is -999,
        // so a failed read cannot pass for a match.
        auto v = conn().scalar(sql, p);
        return v ? v->toLongLong() : -999;
    }
    // Writes one new row through the program's writer; its rec_no, or 0 when refused.
    qint64 save(const QString& table, const QList<QPair<QString, QVariant>>& fields)
    {
        // The writer takes just the table name, so the fields travel through g().alanlar. The
        // assignment drops whatever an earlier save left there, and all three globals must be set
        // before the call.
        g().alanlar = fields;
        g().alanlar << qMakePair(u8("darum_a"), QVariant(1));
        g().sql_yer = 0;
        opf::sql_yaz(table);
        // hata holds the text "0" after a successful write. The key is read only then, so a
        // refused write cannot return the key of an earlier row.
        return g().hata == u"0" ? opf::lastInsertKey() : 0;
    }
    QString storedType(const QString& table, const QString& column)
    {
        ResultSet rs;
        EXPECT_EQ(conn().query(conn().dialect().storedColumnsQuery(), {{u8("t"), table}}, rs), 1);
        // The query gives the column name in field 0 and its type in field 1. Names are compared
        // without regard to case, and a column that is not found gives an empty string.
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.text(r, 0).compare(column, Qt::CaseInsensitive) == 0) return rs.text(r, 1);
        return {};
    }
    // The table as an older layout made it: every whole-number column that is int now was
    // numeric(5,0) (the exam reference numeric(4,0)); `widerText` keeps the varchar columns'
    // widths but gives `aciklama` room for 60 characters.
    void makeOldShaped(const QString& realName, bool widerText = false)
    {
        // A copy of the declaration is altered, so the schema that the check later compares
        // against stays as declared.
        platform::schema::Table old = *platform::schema::find(realName);
        for (platform::schema::Column& c : old.columns) {
            // The largest values that still fit are 9999 for sinav_id and 99999 for the other
            // columns. Columns of another type, such as ucret1, keep their declaration.
            if (c.type == SqlType::Int) c = platform::schema::numeric(c.name, c.name == u"sinav_id" ? 4 : 5);
            if (widerText && c.name == u"aciklama") c.size = 60;
        }
        // The old layout takes over the real name, so the present table has to go first, together
        // with its rows. Insert fixture rows after this helper, not before.
        ASSERT_EQ(conn().exec(u8("DROP TABLE ") + conn().dialect().quote(realName)), 1);
        ASSERT_EQ(conn().createTable(old, realName), 1) << conn().lastError().toStdString();
    }
    QStringList check(QStringList* failures, const QString& table, QString* kayitadet = nullptr)
    {
        // The check writes its findings into the list built here. The answer is the aciklama text
        // of the row for this table, or an empty list when the table has no row, so comparing with
        // a one-element list also proves it was listed.
        ResultSet& k = service::buildKontrol();
        service::checkTables(conn(), k, {}, failures);
        const int name = k.columnIndex(u"dosyaadi");
        for (int r = 0; r < k.rowCount(); ++r)
            if (k.text(r, name).trimmed() == table) {
                // Handed over untrimmed, so a caller sees the count with its padding.
                if (kayitadet) *kayitadet = k.text(r, k.columnIndex(u"kayitadet"));
                return {k.text(r, k.columnIndex(u"aciklama"))};
            }
        return {};
    }
    QStringList rows(const QString& table, const char* columns)
    {
        ResultSet rs;
        // Ordering by rec_no makes two snapshots comparable even if a rebuild stored the rows in
        // another order.
        EXPECT_EQ(conn().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rec_no").arg(QString::fromLatin1(columns), table), {}, rs), 1);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c) cells << rs.text(r, c).trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_P(WideReferences, RowsReferringToLateStudentsTeachersClassesAndExamsAreStored)
{
    // Runs before the case list, which copies the table names out of g() at the moment it is
    // built.
    sinav::selectTables(2);
    // Students, teachers, classes and topics past 99,999 rows; exams past 9,999.
    const qint64 late = 123456, exam = 12345;
    // One row is written per case, with the same value in each listed column.
    const struct {
        QString table;
        QStringList columns;
        qint64 value;
    } cases[] = {
        {real("birebir0"), {u8("ogr_id"), u8("ogt_id"), u8("sinif_id")}, late},
        {real("konusoru"), {u8("ks_oid"), u8("ks_kid"), u8("ks_hid"), u8("ks_mid")}, late},
        {g().sql_ogrenci, {u8("rehber_id"), u8("sinifid")}, late},
        {g().sql_gorusme, {u8("ogrenci_id")}, late},
        {g().sql_muh, {u8("rec_ogr")}, late},
        {g().sql_devam7, {u8("rec_ogr")}, late},
        {g().sql_devam, {u8("ogr_id"), u8("sinif_id"), u8("hoca1"), u8("hoca20")}, late},
        {g().sql_sinif, {u8("ogretmenid")}, late},
        {g().sql_dersprog, {u8("ogret_id"), u8("sinif_id")}, late},
        {g().sql_sele1.toString(), {u8("sinav_id")}, exam},
        {g().sql_sele2.toString(), {u8("sinav_id")}, exam},
        {g().sql_sele1.toString(), {u8("sinav_id")}, -exam},  // a deleted exam's rows
    };
    for (const auto& c : cases) {
        QList<QPair<QString, QVariant>> fields;
        for (const QString& col : c.columns) fields << qMakePair(col, QVariant(c.value));
        const qint64 row = save(c.table, fields);
        ASSERT_GT(row, 0) << c.table.toStdString() << ": " << g().hata.toStdString();
        for (const QString& col : c.columns)
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(col, c.table), {{u8("r"), row}}), c.value)
                << c.table.toStdString() << "." << col.toStdString();
    }
    // Only the generated text is examined for SQL Server; this dialect object is used without a
    // connection.
    const platform::Dialect ms(platform::DialectKind::SqlServer);
    const QString ddl = ms.createTable(*platform::schema::find(real("birebir0")), real("birebir0"));
    EXPECT_TRUE(ddl.contains(u8("[ogr_id] int,"))) << ddl.toStdString();
}

TEST_P(WideReferences, CheckWidensAnOldTableKeepingEveryRowAndItsNumbering)
{
    sinav::selectTables(2);
    const QString lessons = real("birebir0"), results = g().sql_sele1.toString();
    makeOldShaped(lessons);
    makeOldShaped(results);
    const QString q = conn().dialect().quote(lessons);
    // The numbers have gaps (5, 9, 40), one reference is NULL and 99999 fills the old width, so
    // renumbered rows, NULL turned into 0 or a cut value would all change the snapshot.
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO %1 (rec_no, ogrenci, ogr_id, ogt_id, ucret1) VALUES "
                                         "(5, 'ÇAĞLA ÖZ', 99999, 12, 250), (9, 'İSMAİL', 7, 3, 0), (40, 'KAPALI', NULL, 4, NULL)")
                              .arg(q)),
              1);
    // Writing and deleting 41 leaves the numbering one ahead of the highest row present, 40. A
    // rebuild that went by the rows alone would hand out 41 again.
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO %1 (rec_no, ogrenci) VALUES (41, 'SİLİNEN')").arg(q)), 1);
    ASSERT_EQ(conn().exec(QStringLiteral("DELETE FROM %1 WHERE rec_no = 41").arg(q)), 1);
    // An index of the table's own, which dropping the old table would take away unless the rebuild
    // makes it again.
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE INDEX birebir_ogr ON %1 (ogr_id)").arg(q)), 1);
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO %1 (sinav_id, ogr_id, sira10, kat_1, isim) VALUES (9999, 99999, 99999, 99999, 'A')")
                              .arg(conn().dialect().quote(results))),
              1);
    EXPECT_EQ(save(lessons, {{u8("ogr_id"), 100000}}), 0);  // the old width refuses it
    // Taken after the refused save, so it holds the three rows 5, 9 and 40.
    const QStringList before = rows(lessons, "rec_no, ogrenci, ogr_id, ogt_id, ucret1");

    QStringList failures;
    QString count;
    // This run covers the whole database, not just the table asked about, which is why the results
    // table is already wide at the next check.
    EXPECT_EQ(check(&failures, lessons, &count), QStringList{u8("Dosya Bulundu, genişletildi")});
    // Three rows, right-aligned in eight positions.
    EXPECT_EQ(count, u8("       3"));
    EXPECT_EQ(check(&failures, results), QStringList{u8("Dosya Bulundu")});  // widened by the first run
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();

    EXPECT_EQ(rows(lessons, "rec_no, ogrenci, ogr_id, ogt_id, ucret1"), before);
    EXPECT_EQ(storedType(lessons, u8("ogr_id")).toUpper(), u8("INTEGER"));
    // ucret1 is declared four digits wide, so the widening must leave it alone.
    EXPECT_EQ(storedType(lessons, u8("ucret1")).toUpper(), u8("NUMERIC(4,0)"));
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM sqlite_master WHERE name = 'birebir_ogr'")), 1);
    // No helper object with this piece in its name may stay behind once the rebuild is done.
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%genis%'")), 0);
    // The new row takes the next number of the old series, past the deleted row 41.
    EXPECT_EQ(save(lessons, {{u8("ogr_id"), 100000}, {u8("ogt_id"), 100000}}), 42) << g().hata.toStdString();
    // Each value is one above what the old column could hold: 9999 to 10000 and 99999 to 100000.
    EXPECT_GT(save(results, {{u8("sinav_id"), 10000}, {u8("ogr_id"), 100000}, {u8("sira10"), 100000}, {u8("kat_1"), 100000}}), 0)
        << g().hata.toStdString();
    // Width checks of the other columns came back with the declaration.
    EXPECT_EQ(save(lessons, {{u8("ucret1"), 10000}}), 0);
}

TEST_P(WideReferences, AFailedRebuildLeavesTheOldTableAsItWasAndNamesIt)
{
    // An older layout with a wider text column holds a text the declaration refuses: the copy
    // fails half-way and the table stays narrow, rows, trigger and all.
    const QString lessons = real("birebir0");
    // The flag gives aciklama 60 characters, room for the text of 45 that follows.
    makeOldShaped(lessons, true);
    const QString q = conn().dialect().quote(lessons);
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO %1 (rec_no, ogr_id, aciklama) VALUES (3, 5, :a), (8, 6, 'KISA')").arg(q),
                          {{u8("a"), QString(45, u'Ş')}}),
              1);
    // The trigger does nothing when fired; it is there to be found again after the failed rebuild.
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER birebir_iz AFTER DELETE ON %1 BEGIN SELECT 1; END").arg(q)), 1);
    const QStringList before = rows(lessons, "rec_no, ogr_id, aciklama");

    QStringList failures;
    EXPECT_EQ(check(&failures, lessons), QStringList{lessons + u8(" genişletilemedi")});
    // Fatal on purpose, as the next line reads element 0.
    ASSERT_EQ(failures.size(), 1);
    // Only the start is compared, because the reason that follows the colon is not fixed here.
    EXPECT_TRUE(failures[0].startsWith(lessons + u8(" tablosunun sütunları genişletilemedi, tablo olduğu gibi kaldı: ")))
        << failures[0].toStdString();

    EXPECT_EQ(rows(lessons, "rec_no, ogr_id, aciklama"), before);
    EXPECT_EQ(storedType(lessons, u8("ogr_id")).toUpper(), u8("NUMERIC(5,0)"));
    // Two names are counted, the trigger and the table itself.
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('birebir_iz', :t)"), {{u8("t"), lessons}}), 2);
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%genis%'")), 0);
    // A transaction left open by the failure would also swallow the save that follows.
    EXPECT_FALSE(conn().inTransaction());
    // 99999 still fits numeric(5,0), so this shows that the narrow table goes on taking rows.
    EXPECT_GT(save(lessons, {{u8("ogr_id"), 99999}}), 0) << g().hata.toStdString();
}

TEST(WideReferenceTypes, OnlyWholeNumbersNarrowerThanIntAreWidened)
{
    using platform::Dialect;
    // Spelling varies on purpose: upper and lower case, a blank after the comma, and a missing
    // scale, which means 0.
    for (const char* t : {"NUMERIC(5,0)", "numeric(4,0)", "decimal(9, 0)", "NUMERIC(6)"})
        EXPECT_TRUE(Dialect::narrowerThanInteger(u8(t))) << t;
    // Ten digits reach 9,999,999,999, beyond the int limit of 2,147,483,647, and numeric(8,2)
    // would lose its decimals, so neither may become an int. An empty type must not match either.
    for (const char* t : {"INTEGER", "int", "numeric(10,0)", "numeric(8,2)", "VARCHAR(5)", ""})
        EXPECT_FALSE(Dialect::narrowerThanInteger(u8(t))) << t;
    EXPECT_EQ(Dialect(platform::DialectKind::SqlServer).widenToInteger(u8("birebir02023"), u8("ogr_id")),
              u8("ALTER TABLE [birebir02023] ALTER COLUMN [ogr_id] int NULL"));
}

// TEST_P bodies run only once their suite is instantiated with parameters; the plain TEST above
// runs without this.
KURUM_BOTH_DRIVERS(WideReferences);

}  // namespace
