// Saving a student through the add and edit popup's engine: the columns, the name split,
// automatic and manual numbering, two stations drawing numbers, and the group kept on edit.

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "students/register.h"
#include "students/student_entry.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using core::g;
using platform::ResultSet;
using namespace students;

namespace {

// Checks saving in three stages: splitting, column building and validation without a database,
// then whole saves against a real table, then two threads drawing numbers at once. The whole saves
// depend on shared state in g(): ogr_sql_yer decides between adding (0) and editing (a record
// number), and siradakino holds the next number as last read from uu9 in wwdemirbas. loadRegister
// fills the list and siradakino, so the list condition and the counter have to be set before it
// runs. Results are compared in both the table and the list cursor, which a save must keep in
// step.
const QDate kToday(2023, 3, 5);

StudentEntry entryNamed(const QString& ad, const QString& soyad, const QString& no = {})
{
    // Starts from the defaults of a new student, so school "001", the country and the registration
    // type reach the columns without being set by a test.
    StudentEntry e = newStudentEntry(kToday);
    e.ograd = ad;
    e.ogrsoy = soyad;
    e.no = no;
    return e;
}

TEST(StudentEntry, NameSplit)
{
    // The split is at the last blank once trailing blanks are dropped, so "AHMET CAN YILMAZ" keeps
    // two first names. Without a blank between two words both parts come back empty; the single
    // word is not taken as a first name.
    struct Case {
        const char* full;
        const char* ad;
        const char* soyad;
    } cases[] = {
        {"AHMET CAN YILMAZ", "AHMET CAN", "YILMAZ"},
        {"ALİ VELİ   ", "ALİ", "VELİ"},
        {"A B", "A", "B"},
        {"ALİ", "", ""},
        {"AB", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto [ad, soyad] = splitFullName(QString::fromUtf8(c.full));
        EXPECT_EQ(ad, QString::fromUtf8(c.ad)) << c.full;
        EXPECT_EQ(soyad, QString::fromUtf8(c.soyad)) << c.full;
    }
}

TEST(StudentEntry, ColumnsOfNewAndChangedStudents)
{
    StudentEntry e = entryNamed(" Ayşe ", "Demir ", "42");
    e.dogtar = QDate(2010, 1, 2);
    const platform::Params add = studentColumns(e, true, 2023, saveStamp("Müdür Yardımcısı Ahmet Bey", kToday));
    // Adding yields 35 columns and editing 34. The difference is kes_sil_ad, the student's group:
    // leaving it out of an edit keeps the group already stored.
    ASSERT_EQ(add.size(), 35);
    EXPECT_EQ(add.first().first, "ograd");
    auto value = [](const platform::Params& p, const char* col) {
        for (const auto& [n, v] : p)
            if (n == QLatin1String(col)) return v;
        // An invalid value means the column is absent from the statement, which differs from a
        // column written with empty content.
        return QVariant();
    };
    EXPECT_EQ(value(add, "adisoyadi").toString(), "Ayşe Demir");
    EXPECT_EQ(value(add, "no").toString(), "        42");
    EXPECT_EQ(value(add, "dogtar").toString(), "02/01/2010");
    EXPECT_EQ(value(add, "kayittar").toString(), "05/03/2023");
    EXPECT_EQ(value(add, "kes_sil_ad").toInt(), 0);
    // The flag column is named after the last two digits of the season, sezon23 for 2023 and
    // sezon24 for 2024.
    EXPECT_EQ(value(add, "sezon23").toInt(), 1);
    EXPECT_EQ(value(add, "okul").toString(), "001");
    EXPECT_EQ(value(add, "ulke").toString(), "Türkiye");
    EXPECT_EQ(value(add, "kayittur").toString(), "YENİ KAYIT");
    // The stamp is the user name cut or padded to 20 characters, followed by the ten of the date;
    // "Ali" gets 17 blanks.
    EXPECT_EQ(value(add, "kayitalan").toString(), "Müdür Yardımcısı Ahm05/03/2023");

    // Missing values are still written at full width: the date as blanks around its slashes, the
    // number as ten blanks.
    e.dogtar = QDate();
    e.no.clear();
    const platform::Params edit = studentColumns(e, false, 2024, saveStamp("Ali", kToday));
    ASSERT_EQ(edit.size(), 34);
    EXPECT_FALSE(value(edit, "kes_sil_ad").isValid());
    EXPECT_EQ(value(edit, "sezon24").toInt(), 1);
    EXPECT_EQ(value(edit, "dogtar").toString(), "  /  /    ");
    EXPECT_EQ(value(edit, "no").toString(), "          ");
    EXPECT_EQ(value(edit, "kayitalan").toString(), "Ali                 05/03/2023");
}

TEST(StudentEntry, ValuesMustFitTheirColumns)
{
    // The blank between the names counts: 11 + 1 + 13 = 25 fits, while the next pair gives 14 + 1
    // + 16 = 31, one over the limit. An empty result means the entry is accepted.
    EXPECT_EQ(checkStudentEntry(entryNamed("ABDURRAHMAN", "KARAOSMANOĞLU")), QString());
    EXPECT_EQ(checkStudentEntry(entryNamed("ABDURRAHMANCAN", "KARAOSMANOĞLUSOY")),
              "Öğrenci adı ve soyadı birlikte en fazla 30 karakter olabilir");
    StudentEntry e = entryNamed("ALİ", "KAYA");
    e.aciklama = QString(91, u'x');
    EXPECT_EQ(checkStudentEntry(e), "\"Açıklama\" en fazla 90 karakter olabilir");
}

// Fixture for saves through a real connection. Its helpers read the table directly, so what a test
// compares does not come from the list cursor or g().
class StudentSave : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        // The base comes first because loadRegister below needs its connection. The list condition
        // is also set before the load, which returns "*" on success.
        DbBothTest::SetUp();
        g().mf_adsoy = QStringLiteral("Deniz Öğretmen");
        g().ak_kosul_a_s = testrows::kRegistered;
        ASSERT_EQ(loadRegister(), "*");
    }
    // Sets the counter as the institution constants would and reopens the register.
    void setCounter(const QVariant& uu9)
    {
        // Exactly one row must change, or the test would run with an old counter. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_EQ(conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu9 = :v WHERE kes_sil_ad = 37"),
                              {{"v", uu9}}),
                  1);
        ASSERT_EQ(loadRegister(), "*");
    }
    QVariant counter()
    {
        return conn().scalar(QStringLiteral("SELECT uu9 FROM wwdemirbas WHERE kes_sil_ad = 37")).value_or(QVariant());
    }
    ResultSet row(qint64 rec)
    {
        ResultSet rs;
        conn().query(QStringLiteral("SELECT * FROM wwogrenciler WHERE rec_no = :r"), {{"r", rec}}, rs);
        return rs;
    }
    int students()
    {
        // A failed query gives -1, which cannot be mistaken for an empty table.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwogrenciler")).value_or(-1).toInt();
    }
    // The popup opened for a new student and "Kaydet" pressed.
    QString addNew(StudentEntry e, QString* no = nullptr)
    {
        // Record number 0 makes saveStudent add a row; a number left from an earlier save would
        // turn this into an edit.
        g().ogr_sql_yer = 0;
        if (g().siradakino == 0) g().siradakino = 1;
        const QString h = saveStudent(e, kToday);
        // After a successful add ogr_sql_yer holds the new record, so the number is read from the
        // stored row and not from the entry.
        if (no) *no = row(g().ogr_sql_yer.toLongLong()).field(u"no").toString();
        return h;
    }
};

TEST_P(StudentSave, NumberingModes)
{
    // With -1 or null the typed number is kept, even when empty or used twice. From 0 upwards the
    // program numbers by itself: 0 hands out 1 and 2 and leaves 3, while 25 ignores the typed 99,
    // hands out 25 and 26 and leaves 27.
    struct Case {
        QVariant uu9;
        const char* typed1;
        const char* typed2;
        const char* no1;
        const char* no2;
        QVariant after;
    } cases[] = {
        {QStringLiteral("        -1"), "42", "", "        42", "          ", QStringLiteral("        -1")},
        {QVariant(), "7", "7", "         7", "         7", QVariant()},
        {QStringLiteral("         0"), "", "", "         1", "         2", QStringLiteral("         3")},
        {QStringLiteral("        25"), "99", "", "        25", "        26", QStringLiteral("        27")},
    };
    for (const Case& c : cases) {
        // Students of earlier cases stay in the table; each case only sets the counter anew.
        setCounter(c.uu9);
        QString no1, no2;
        ASSERT_EQ(addNew(entryNamed("ALİ", "BİR", c.typed1), &no1), "0");
        ASSERT_EQ(addNew(entryNamed("VELİ", "İKİ", c.typed2), &no2), "0");
        EXPECT_EQ(no1, QString::fromUtf8(c.no1));
        EXPECT_EQ(no2, QString::fromUtf8(c.no2));
        // Null is compared apart from the text, since an unset counter must stay unset and not
        // become an empty or numeric string.
        EXPECT_EQ(counter().isNull(), c.after.isNull());
        if (!c.after.isNull()) {
            EXPECT_EQ(counter().toString(), c.after.toString());
            if (numberSetting(c.after) >= 0) {
                EXPECT_EQ(g().siradakino, numberSetting(c.after));
            }
        }
    }
}

TEST_P(StudentSave, TheNumberIsTheOneStoredAtSaving)
{
    setCounter(QStringLiteral("        25"));
    EXPECT_EQ(g().siradakino, 25);
    // Another station has added students since the register opened.
    conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu9 = '        30' WHERE kes_sil_ad = 37"));
    QString no;
    // siradakino still says 25 here. The save has to take 30 from the table, store 31 and bring
    // siradakino up to date, otherwise two stations could give out the same number.
    ASSERT_EQ(addNew(entryNamed("ALİ", "KAYA"), &no), "0");
    EXPECT_EQ(no, "        30");
    EXPECT_EQ(counter().toString(), "        31");
    EXPECT_EQ(g().siradakino, 31);
}

TEST_P(StudentSave, NewStudentIsRegisteredAndMirrored)
{
    // A reference to the shared cursor, so the changes made by a save are visible without
    // reloading the register.
    ResultSet& list = platform::cursor(kStudents);
    StudentEntry e = entryNamed("Ayşe", "Demir", "5");
    e.sinif = "10-A";
    e.sinifid = 7;
    ASSERT_EQ(addNew(e), "0");
    const qint64 rec = g().ogr_sql_yer.toLongLong();
    ASSERT_GT(rec, 0);
    EXPECT_EQ(g().sql_yer.toLongLong(), rec);
    ResultSet stored = row(rec);
    EXPECT_EQ(stored.field(u"adisoyadi").toString(), "Ayşe Demir");
    // Group 0 and season 2023, together with institution 1, satisfy the list condition, so the row
    // belongs in the open list.
    EXPECT_EQ(stored.field(u"kes_sil_ad").toInt(), 0);
    EXPECT_EQ(stored.field(u"sezon23").toInt(), 1);
    EXPECT_EQ(stored.field(u"darum_a").toInt(), 1);
    EXPECT_EQ(stored.field(u"sezon").toInt(), 2023);
    EXPECT_EQ(stored.field(u"kayitalan").toString(), "Deniz Öğretmen      05/03/2023");
    EXPECT_EQ(stored.field(u"id16").toString().size(), 15);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(currentRecNo(list), rec);
    EXPECT_EQ(list.field(u"sinif").toString(), "10-A");
    // The list must carry the same generated id as the table, not one made separately for the
    // mirrored row.
    EXPECT_EQ(list.field(u"id16").toString(), stored.field(u"id16").toString());

    // The popup now edits that row: a further save changes it, never adds it again.
    e.ogrtel2 = "5321112233";
    // ogr_sql_yer still holds the record from the add, which is what makes this second save an
    // edit.
    ASSERT_EQ(saveStudent(e, kToday), "0");
    EXPECT_EQ(students(), 1);
    EXPECT_EQ(row(rec).field(u"ogrtel2").toString(), "5321112233");
    EXPECT_EQ(list.field(u"ogrtel2").toString(), "5321112233");
}

TEST_P(StudentSave, EditKeepsGroupAndNumber)
{
    const qint64 rec = testrows::addStudent(conn(), "CAN ADAY", {{"no", "         5"}, {"sezon22", 1}}, 1, 6);
    // Must precede setCounter, whose reload applies the condition: under the registered students'
    // condition a student of group 6 would not be listed.
    g().ak_kosul_a_s = testrows::kCandidates;
    setCounter(QStringLiteral("        25"));
    ResultSet& list = platform::cursor(kStudents);
    ASSERT_EQ(currentRecNo(list), rec);
    StudentEntry e = studentEntryFromRow(list, list.current());
    EXPECT_EQ(e.ograd, "CAN");  // split from the full name
    EXPECT_EQ(e.ogrsoy, "ADAY");
    e.ogrtel1 = "2125550000";
    // Set by hand because addNew would reset it to 0 and add a second student.
    g().ogr_sql_yer = rec;
    ASSERT_EQ(saveStudent(e, kToday), "0");
    ResultSet stored = row(rec);
    // An edit draws no number even with automatic numbering on, so number 5 and counter 25 both
    // stay. The flag for 2023 is added beside the one for 2022, and the group remains 6.
    EXPECT_EQ(stored.field(u"kes_sil_ad").toInt(), 6);
    EXPECT_EQ(stored.field(u"no").toString(), "         5");
    EXPECT_EQ(stored.field(u"sezon23").toInt(), 1);
    EXPECT_EQ(stored.field(u"sezon22").toInt(), 1);
    EXPECT_EQ(stored.field(u"ograd").toString(), "CAN");
    EXPECT_EQ(counter().toString(), "        25");
    EXPECT_EQ(list.field(u"ogrtel1").toString(), "2125550000");
    EXPECT_EQ(list.field(u"kes_sil_ad").toInt(), 6);
}

TEST_P(StudentSave, RefusedAndFailedSavesLeaveTheCounter)
{
    setCounter(QStringLiteral("        25"));
    EXPECT_EQ(addNew(entryNamed(" A", "KAYA")), "Eksik veri girişi (101)");
    EXPECT_EQ(addNew(entryNamed("ABDURRAHMANCAN", "KARAOSMANOĞLUSOY")),
              "Öğrenci adı ve soyadı birlikte en fazla 30 karakter olabilir");
    // The entry itself is valid, so the failure comes from the database. The counter must still
    // read 25 afterwards, or a number would be skipped without a student.
    g().ak_sezon = 2030;  // no flag column for this season: the insert fails
    EXPECT_EQ(addNew(entryNamed("ALİ", "KAYA")), "SQL bağlantı hatası (102)");
    g().ak_sezon = 2023;
    EXPECT_EQ(students(), 0);
    EXPECT_EQ(counter().toString(), "        25");
    EXPECT_EQ(g().siradakino, 25);
    EXPECT_EQ(platform::cursor(kStudents).count(), 0);

    // With the counter table out of reach no number can be drawn, and the student must not be
    // stored without one.
    g().sql_demir = "yok_tablo";
    EXPECT_EQ(addNew(entryNamed("ALİ", "KAYA")), "Sql Bağlantı Hatası - otomatik no");
    EXPECT_EQ(students(), 0);
}

TEST_P(StudentSave, NumberingSwitchedOffMeanwhileKeepsTheTypedNumber)
{
    setCounter(QStringLiteral("        25"));
    // Changed behind the open register: siradakino still holds 25 while the table says numbering
    // is off. The save follows the table, keeps the typed 25 and turns siradakino negative.
    conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu9 = '        -1' WHERE kes_sil_ad = 37"));
    QString no;
    ASSERT_EQ(addNew(entryNamed("ALİ", "KAYA", "25"), &no), "0");
    EXPECT_EQ(no, "        25");
    EXPECT_EQ(counter().toString(), "        -1");
    EXPECT_LT(g().siradakino, 0);
}

// TEST_P tests run only when their suite is instantiated with parameters, which happens here.
KURUM_BOTH_DRIVERS(StudentSave);

class Stations : public testenv::DbTest {};

// Two stations draw numbers at the same time, each on its own connection.
TEST_F(Stations, NeverDrawTheSameNumber)
{
    // The draws need an existing counter row; starting at 0 makes 1 the first number given out.
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO wwdemirbas (darum_a, kes_sil_ad, uu9) VALUES (1, 37, '         0')")), 1);
    const QString file = QDir(workdir()).filePath(QStringLiteral("test.db"));
    constexpr int kDraws = 150;
    // Each thread writes only its own vector and flag, so no lock is needed.
    std::vector<qint64> drawn[2];
    bool failed[2] = {false, false};
    auto station = [&](int s) {
        auto c = platform::Connection::openSqlite(file);
        // A fatal assertion in here would leave only the lambda, so a failure is noted in the flag
        // and asserted after the threads have ended.
        if (!c) { failed[s] = true; return; }
        for (int i = 0; i < kDraws; ++i) {
            const NumberClaim claim = claimStudentNumber(*c, QStringLiteral("wwdemirbas"), 1);
            if (claim.status != NumberClaim::Claimed) { failed[s] = true; return; }
            drawn[s].push_back(claim.number);
        }
    };
    std::thread a(station, 0), b(station, 1);
    // Both joins come before the results are read, as the threads fill them until they finish.
    a.join();
    b.join();
    ASSERT_FALSE(failed[0] || failed[1]);
    std::set<qint64> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    // A set drops duplicates, so 300 entries mean that no number was drawn twice. With 1 as the
    // lowest and 300 as the highest there are no gaps either, and the counter ends at 301, padded
    // to ten characters.
    EXPECT_EQ(all.size(), size_t(2 * kDraws));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kDraws);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu9 FROM wwdemirbas WHERE kes_sil_ad = 37"))->toString(),
              QStringLiteral("%1").arg(2 * kDraws + 1, 10));
}

}  // namespace
