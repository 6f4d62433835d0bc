// The declared server tables: the full list, the standard columns, creation in a fresh
// embedded database with the declared widths enforced, and the SQL Server DDL.

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/schema.h"
#include "platform/table/decimal.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace platform;
using schema::SqlType;

namespace {

constexpr int kSeason = 2023;

// The settings table and the thirty tables of the server table check, under their real
// names for the season 2023.
const QStringList kTables = {
    u"wwdemirbas"_s,      u"wwogrenciler"_s, u"wwsinif1"_s,      u"wwmuhasebe"_s,    u"wwogretmen"_s,
    u"v_gorusme"_s,       u"wwgg4"_s,        u"wwdevam"_s,       u"wwtxtdosya"_s,    u"wwders"_s,
    u"wwdersprog"_s,      u"wwmesaj34"_s,    u"mplan2"_s,        u"wwfatura"_s,      u"wwdev2023"_s,
    u"sinavlar2023"_s,    u"sele_1_2023"_s,  u"sele2_2023"_s,    u"konular0"_s,      u"wwpdf3"_s,
    u"birebir02023"_s,    u"sinavlar_122023"_s, u"sele_1_122023"_s, u"sele2_122023"_s, u"wwexcels"_s,
    u"odev_2023"_s,       u"konusoru2023"_s, u"wwhazirkart"_s,   u"wwdershane4"_s,   u"wwdershane_6"_s,
    u"wwgrup"_s,
};

QString nines(int n) { return QString(n, u'9'); }

// The largest value a column takes, and one just beyond it.
QVariant fullValue(const schema::Column& c)
{
    switch (c.type) {
    case SqlType::Varchar: return QString(c.size - 1, u'a') + u'ş';
    case SqlType::Numeric:
        return QVariant::fromValue(
            *Decimal::parse(nines(c.size - c.scale) + (c.scale ? u'.' + nines(c.scale) : QString())));
    case SqlType::DateTime: return QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3));
    case SqlType::Text: return QString(5000, u'ğ');
    case SqlType::Image: return QByteArray("%PDF\0\x81\x8d\xff", 8);
    case SqlType::Int: case SqlType::Bit: return 1;
    case SqlType::Identity: break;
    }
    return {};
}

QVariant beyondValue(const schema::Column& c)
{
    if (c.type == SqlType::Varchar) return QString(c.size + 1, u'ç');
    return QVariant::fromValue(*Decimal::parse(u'1' + QString(c.size - c.scale, u'0')));
}

TEST(SchemaTables, EveryServerTableIsDeclaredOnce)
{
    QSet<QString> declared;
    for (const auto& t : schema::all()) declared.insert(t.nameFor(kSeason));
    for (const QString& name : kTables) {
        const schema::Table* t = schema::find(name);
        ASSERT_TRUE(t) << name.toStdString();
        EXPECT_EQ(t->nameFor(kSeason), name) << "per-season prefix of " << name.toStdString();
        EXPECT_TRUE(declared.contains(name));
    }
    EXPECT_EQ(declared.size(), kTables.size()) << "a table is declared that the list does not know";
}

TEST(SchemaTables, StandardColumnsAndCounts)
{
    for (const auto& t : schema::all()) {
        const std::string n = t.name.toStdString();
        QSet<QString> names;
        int identities = 0;
        for (const auto& c : t.columns) {
            EXPECT_FALSE(names.contains(c.name.toLower())) << n << "." << c.name.toStdString() << " twice";
            names.insert(c.name.toLower());
            if (c.type == SqlType::Identity) ++identities;
        }
        EXPECT_EQ(identities, 1) << n;
        const schema::Column* recNo = t.column(u"rec_no");
        ASSERT_TRUE(recNo) << n;
        EXPECT_EQ(recNo->type, SqlType::Identity) << n;

        const int id16 = t.name == u"wwexcels" || t.name == u"wwhazirkart"       ? 15
                         : t.name == u"wwdershane4" || t.name == u"wwdershane_6" ? 22
                                                                                 : 16;
        const int darumB = t.name == u"wwogrenciler" ? 4 : 3;
        struct Std { const char16_t* name; SqlType type; int size; } expected[] = {
            {u"id16", SqlType::Varchar, id16},
            {u"sezon", SqlType::Numeric, 4},
            {u"darum_a", SqlType::Numeric, 5},
            {u"darum_b", SqlType::Numeric, darumB},
        };
        for (const auto& e : expected) {
            const schema::Column* c = t.column(QStringView(e.name));
            ASSERT_TRUE(c) << n << " lacks " << QString::fromUtf16(e.name).toStdString();
            EXPECT_EQ(c->type, e.type) << n << "." << c->name.toStdString();
            EXPECT_EQ(c->size, e.size) << n << "." << c->name.toStdString();
            EXPECT_EQ(c->scale, 0) << n << "." << c->name.toStdString();
        }
    }
    EXPECT_EQ(schema::find(u"wwogrenciler")->columns.size(), 133);
    EXPECT_EQ(schema::find(u"wwdershane4")->columns.size(), 53);
    EXPECT_EQ(schema::find(u"wwdershane_6")->columns.size(), 36);
}

TEST(SchemaTables, CreatedInAFreshDatabaseWithTheirWidthsEnforced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto c = Connection::openSqlite(QDir(dir.path()).filePath(u"t.db"_s));
    ASSERT_TRUE(c);
    for (const auto& t : schema::all())
        ASSERT_EQ(c->createTable(t, t.nameFor(kSeason)), 1) << t.name.toStdString() << ": "
                                                             << c->lastError().toStdString();

    for (const QString& name : kTables) {
        const schema::Table& t = *schema::find(name);
        const std::string n = name.toStdString();
        Params full;
        const schema::Column* text = nullptr;
        const schema::Column* number = nullptr;
        for (const auto& col : t.columns) {
            if (col.type == SqlType::Identity) continue;
            full.append({col.name, fullValue(col)});
            if (!text && col.type == SqlType::Varchar) text = &col;
            if (!number && col.type == SqlType::Numeric) number = &col;
        }
        const auto key = c->insertRow(name, full);
        ASSERT_TRUE(key) << n << ": " << c->lastError().toStdString();
        EXPECT_EQ(*key, 1) << n;

        for (const schema::Column* col : {text, number}) {
            ASSERT_TRUE(col) << n;
            Params over = full;
            for (auto& p : over)
                if (p.first == col->name) p.second = beyondValue(*col);
            EXPECT_FALSE(c->insertRow(name, over)) << n << "." << col->name.toStdString() << " took too much";
        }
        EXPECT_EQ(c->scalar(u"SELECT count(*) FROM "_s + c->dialect().quote(name))->toInt(), 1) << n;
    }
}

TEST(SchemaTables, SqlServerDdlOfTheInvoiceTable)
{
    const Dialect ms(DialectKind::SqlServer);
    EXPECT_EQ(ms.createTable(*schema::find(u"wwfatura"), u"wwfatura"_s),
              u"CREATE TABLE [wwfatura] ([fat_tarih] datetime, [fat_no] numeric(10,0), "
              "[fat_isim] varchar(50), [fak_miktar] numeric(10,2), [fat_adres1] varchar(90), "
              "[fat_adres2] varchar(50), [fat_adres3] varchar(50), [fat_vd] varchar(30), "
              "[fat_vn] varchar(20), [fat_kdvo] numeric(3,0), [fat_kdvm] numeric(10,2), "
              "[id16] varchar(16), [sezon] numeric(4,0), [darum_a] numeric(5,0), "
              "[darum_b] numeric(3,0), [rec_no] int IDENTITY(1,1) PRIMARY KEY, "
              "[kes_sil_ad] numeric(3,0), [rez3] varchar(20), [rez4] numeric(5,0))"_s);
}

TEST(SchemaTables, AResultColumnOutsideOneTableTakesTheTypeAllTablesAgreeOn)
{
    ASSERT_TRUE(schema::anyColumn(u"UU11"));
    EXPECT_EQ(schema::anyColumn(u"uu11")->scale, 2);
    // saat1 is the start date-time of an exam and a whole number of a one-to-one lesson:
    // neither may decide how a result column of that name is read.
    EXPECT_FALSE(schema::anyColumn(u"saat1"));
    EXPECT_FALSE(schema::anyColumn(u"yok_boyle"));
}

}  // namespace
