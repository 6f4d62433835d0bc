// Opening the register on the embedded database: the register settings row, the four
// lists of the menu entries and the messages of a failed opening.

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

class RegisterLoad : public testenv::DbTest {
protected:
    // Returns -1 when the count cannot be read, so a failed query is not mistaken for zero rows.
    int settingsRows()
    {
        auto n = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 37"));
        return n ? n->toInt() : -1;
    }
    // Position i goes through rowAt to find the row, so the names come out in the order the list
    // presents them and the tests can check sorting as well as content.
    QStringList listed()
    {
        ResultSet& rs = platform::cursor(students::kStudents);
        QStringList out;
        for (int i = 0; i < rs.count(); ++i) out << rs.text(rs.rowAt(i), rs.columnIndex(u"adisoyadi"));
        return out;
    }
};

// Opens the register twice. The first opening finds no settings row and creates it with its
// defaults; the second has to reuse that row and pick up the values changed in between.
TEST_F(RegisterLoad, FirstOpeningCreatesTheSettingsRowOnce)
{
    g().ak_kosul_a_s = testrows::kRegistered;
    ASSERT_EQ(students::loadRegister(), "*");
    ASSERT_EQ(settingsRows(), 1);
    ResultSet row;
    ASSERT_EQ(conn().query(QStringLiteral("SELECT * FROM wwdemirbas WHERE kes_sil_ad = 37"), {}, row), 1);
    EXPECT_EQ(row.field(u"uu5").toString(), "Geldiği Okul");
    // The four labels are empty texts, not NULL.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 37 AND uu1 = '' AND "
                                           "uu2 = '' AND uu3 = '' AND uu4 = ''"))->toInt(), 1);
    EXPECT_TRUE(row.field(u"uu9").isNull());
    EXPECT_TRUE(row.field(u"id16").isNull());
    EXPECT_TRUE(row.field(u"sezon").isNull());
    // The key of the new row is kept in sc_sql_yer.
    EXPECT_EQ(g().sc_sql_yer.toLongLong(), row.field(u"rec_no").toLongLong());
    // With uu9 still NULL, siradakino is -1 rather than 0; a date not given leaves devraportar
    // invalid.
    EXPECT_EQ(g().siradakino, -1);
    EXPECT_FALSE(g().devraportar.isValid());
    // sorucevap[i][0] holds the text of uu(i+1), so index 4 is uu5. Beside this filled label
    // stands 1, beside the empty one at index 0 a default Decimal.
    EXPECT_EQ(g().sorucevap[4][0].toString(), "Geldiği Okul");
    EXPECT_EQ(g().sorucevap[4][1].value<platform::Decimal>(), platform::Decimal::fromInt(1));
    EXPECT_EQ(g().sorucevap[0][1].value<platform::Decimal>(), platform::Decimal());

    // uu9 is text, right-aligned to 10 characters, and has to read as 25; uu10 is day first, so
    // 01/09/2022 is 1 September.
    conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu9 = '        25', uu10 = '01/09/2022', uu1 = 'Kulüp'"));
    ASSERT_EQ(students::loadRegister(), "*");
    EXPECT_EQ(settingsRows(), 1);
    EXPECT_EQ(g().siradakino, 25);
    EXPECT_EQ(g().devraportar, QDate(2022, 9, 1));
    EXPECT_EQ(g().sorucevap[0][0].toString(), "Kulüp");
}

// The trailing arguments of addStudent are institution, group and season. Students who miss a
// condition by one of these values stand beside the matching ones, so a condition that is too wide
// shows up as an extra name.
TEST_F(RegisterLoad, TheFourListsShowTheirStudents)
{
    auto& c = conn();
    testrows::addStudent(c, "A KAYITLI");
    testrows::addStudent(c, "B ADAY", {}, 1, 6);
    testrows::addStudent(c, "C SİLİNMİŞ", {}, 1, 8);
    // Deleted for good is told by the negated institution number, not by the group: this student
    // still has group 6 and must not appear among the candidates.
    testrows::addStudent(c, "D KESİN", {}, -1, 6);
    // Same negated institution as the student above but season 2022, so the current season's list
    // leaves it out.
    testrows::addStudent(c, "E KESİN ESKİ", {}, -1, 0, 2022);
    testrows::addStudent(c, "F ESKİ SEZON", {}, 1, 0, 2022);
    testrows::addStudent(c, "G BAŞKA KURUM", {}, 2, 0);
    struct Case {
        QString condition;
        QStringList names;
    } cases[] = {
        {testrows::kRegistered, {"A KAYITLI"}},
        {testrows::kCandidates, {"B ADAY"}},
        {testrows::kDeleted, {"C SİLİNMİŞ"}},
        {testrows::kDeletedForGood, {"D KESİN"}},
        {QStringLiteral("darum_a = -(:ak_kurum_a) AND sezon = :ak_sezon"), {"D KESİN"}},  // as the menu writes it
    };
    for (const Case& k : cases) {
        // The condition is replaced and the register loaded again on the same connection, so
        // nothing of the previous list may remain.
        g().ak_kosul_a_s = k.condition;
        ASSERT_EQ(students::loadRegister(), "*") << k.condition.toStdString();
        EXPECT_EQ(listed(), k.names) << k.condition.toStdString();
    }
    g().ak_kurum_e = -1;  // as the main form sets it
    g().ak_kosul_a_s = testrows::kDeletedForGood;
    ASSERT_EQ(students::loadRegister(), "*");
    // The changed ak_kurum_e must not alter the result: the same single student as in the table
    // above.
    EXPECT_EQ(listed(), QStringList{"D KESİN"});
}

// The students are added in reverse of the expected order. Ç has to sort between C and Z, whereas
// a comparison by character code would put ÇETİN after ZEKİ. The class plays no part in the order.
TEST_F(RegisterLoad, LoadsClassesCountsAndTheNameOrder)
{
    auto& c = conn();
    testrows::addStudent(c, "ZEKİ ÇAM", {{"sinif", "10-A"}, {"no", "         2"}});
    testrows::addStudent(c, "ÇETİN ER", {{"sinif", "10-A"}, {"no", "         1"}});
    testrows::addStudent(c, "CEM ÖZ", {{"sinif", "9-B"}});
    c.insertRow("wwsinif1", {{"sinifadi", "9-B"}, {"darum_a", 1}, {"sezon", 2023}});
    c.insertRow("wwsinif1", {{"sinifadi", "10-A"}, {"darum_a", 1}, {"sezon", 2023}});
    // A class of another season, which must not be counted among the loaded classes.
    c.insertRow("wwsinif1", {{"sinifadi", "ESKİ"}, {"darum_a", 1}, {"sezon", 2022}});
    g().ak_kosul_a_s = testrows::kRegistered;
    ASSERT_EQ(students::loadRegister(), "*");
    EXPECT_EQ(listed(), (QStringList{"CEM ÖZ", "ÇETİN ER", "ZEKİ ÇAM"}));
    // After loading, the current row is the first one by name, not the first one added.
    EXPECT_EQ(platform::cursor(students::kStudents).text(platform::cursor(students::kStudents).current(),
                                                         platform::cursor(students::kStudents).columnIndex(u"adisoyadi")),
              "CEM ÖZ");
    const ResultSet& classes = platform::cursor(students::kClasses);
    ASSERT_EQ(classes.count(), 2);
    const ResultSet& counts = platform::cursor(students::kClassCounts);
    ASSERT_EQ(counts.count(), 2);
    // The counts come in text order, so "10-A" stands before "9-B". Column 0 is the class and
    // column 1 its number of students, here two.
    EXPECT_EQ(counts.text(counts.rowAt(0), 0), "10-A");
    EXPECT_EQ(counts.text(counts.rowAt(0), 1), "2");
    EXPECT_EQ(g().hata, "*");
}

// Points one table name at a time to a table that cannot serve, so that a single step of the
// opening fails and its own message can be told apart.
TEST_F(RegisterLoad, FailedStepsLeaveTheirMessage)
{
    // This table has the columns for looking up the settings row but none of its uu fields. The
    // lookup finds nothing and the creation of the row then fails, which gives the "Yaz" message
    // and not the "Oku" one.
    conn().exec(QStringLiteral("CREATE TABLE demir_eksik (rec_no INTEGER PRIMARY KEY, darum_a NUMERIC, kes_sil_ad NUMERIC)"));
    struct Case {
        // A pointer to member lets the same loop replace whichever table name the case is about.
        QString core::Globals::*table;
        const char* name;
        const char* message;
    } cases[] = {
        {&core::Globals::sql_demir, "yok_tablo", "Sql Bağlantı Hatası - SoruCevap Oku"},
        {&core::Globals::sql_demir, "demir_eksik", "Sql Bağlantı Hatası -  SoruCevap Yaz"},
        {&core::Globals::sql_sinif, "yok_tablo", "Sql Bağlantı Hatası - Sınıf"},
        {&core::Globals::sql_ogrenci, "yok_tablo", "Sql Bağlantı Hatası - Öğrenci"},
    };
    for (const Case& k : cases) {
        auto& G = g();
        const QString keep = G.*k.table;
        G.*k.table = QString::fromUtf8(k.name);
        G.ak_kosul_a_s = testrows::kRegistered;
        EXPECT_EQ(students::loadRegister(), QString::fromUtf8(k.message));
        EXPECT_EQ(G.hata, QString::fromUtf8(k.message));
        // Restored before the next case; otherwise the earlier step would fail again and hide the
        // message under test.
        G.*k.table = keep;
    }
    g().ak_kosul_a_s.clear();  // no list condition: never the whole table
    // The table names are valid again here, so this message is due to the missing condition alone.
    EXPECT_EQ(students::loadRegister(), "Sql Bağlantı Hatası - Öğrenci");
}

}  // namespace
