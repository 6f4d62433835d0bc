/*
 * Checks how classes, teachers, lessons and cards travel between input structures, field lists and
 * database rows. Pure cases build a field list and read it back through a hand-made result set.
 * Database cases store lists through the row writer, which works from the shared globals, then
 * load them into named cursors and inspect those. The institution and season in the globals decide
 * what a new row belongs to and which rows a list shows, so tests that switch them must switch
 * back before loading. Pushing levels to students works from the loaded class cursor, so
 * loadClasses has to run first.
 */
#include "core/globals.h"
#include "core/login.h"
#include "core/opf.h"
#include "core/passwords.h"
#include "definitions/definitions.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using namespace definitions;

namespace {

// Returns the value of the first field with that name as text. An absent field gives a marker
// instead of an empty string, so a field left out is not mistaken for one stored empty.
QString fieldText(const Fields& f, const QString& name)
{
    for (const auto& [n, v] : f)
        if (n == name) return v.toString();
    return QStringLiteral("<missing>");
}

bool hasField(const Fields& f, const QString& name)
{
    for (const auto& p : f)
        if (p.first == name) return true;
    return false;
}

// Inserts a row through the row writer; returns its rec_no.
qint64 insert(const QString& table, const Fields& f, const QVariant& mirror = QVariant())
{
    // The row writer takes its input from the globals: alanlar holds the fields, and sql_yer 0
    // asks for a new row. The teacher test sets sql_yer to a rec_no to change an existing one.
    g().alanlar = f;
    g().sql_yer = 0;
    opf::sql_yaz(table, mirror);
    EXPECT_EQ(g().hata, QStringLiteral("0"));
    // The key belongs to the latest insert, so it is read before anything else is written.
    return opf::lastInsertKey();
}

// The first fixture runs its tests once, while the second is parameterized so that a test can be
// repeated for both database drivers.
class DefinitionsDb : public testenv::DbTest {};
class DefinitionsBoth : public testenv::DbBothTest {};

}  // namespace

// ---------------------------------------------------------------- classes

TEST(ClassRows, StoredFormAndReadBack)
{
    ClassInput c;
    c.name = QStringLiteral("12-A");
    c.level = 12;
    c.fieldCode = QStringLiteral("SAY");
    c.teacherName = QStringLiteral("Ayşe Kaya");
    c.teacherId = 7;
    c.start = QDate(2022, 9, 5);
    c.hours = 42;
    // Days 1, 3 and 6 are set, which gives the stored mask 1010010.
    c.days = {true, false, true, false, false, true, false};
    // Lesson index 1 is the second slot and is stored in rez2.
    c.lessons[1] = QStringLiteral("MATEMATİK");
    const Fields f = classFields(c);
    QStringList order;
    for (const auto& p : f) order << p.first;
    EXPECT_EQ(order.join(u','), QStringLiteral("sinifadi,seviye,bolum,sbh_aks,ogretmen,derslik,bastar,bittar,saat,"
                                               "sintar,dersgun,ogretmenid,rez1,rez2,rez3"));
    EXPECT_EQ(fieldText(f, QStringLiteral("saat")), QStringLiteral(" 42"));
    EXPECT_EQ(fieldText(f, QStringLiteral("dersgun")), QStringLiteral("1010010"));
    EXPECT_EQ(fieldText(f, QStringLiteral("bastar")), QStringLiteral("05/09/2022"));
    // An end date that was never set is stored as a blank date mask, and must read back as an
    // invalid date.
    EXPECT_EQ(fieldText(f, QStringLiteral("bittar")), QStringLiteral("  /  /    "));

    // Read back from a result set holding what was stored.
    platform::ResultSet rs({platform::ColumnDef::text(QStringLiteral("sinifadi"), 15),
                            platform::ColumnDef::numeric(QStringLiteral("seviye"), 2),
                            platform::ColumnDef::numeric(QStringLiteral("ogretmenid"), 5),
                            platform::ColumnDef::text(QStringLiteral("ogretmen"), 30),
                            platform::ColumnDef::text(QStringLiteral("bastar"), 10),
                            platform::ColumnDef::text(QStringLiteral("bittar"), 10),
                            platform::ColumnDef::text(QStringLiteral("saat"), 5),
                            platform::ColumnDef::text(QStringLiteral("dersgun"), 7),
                            platform::ColumnDef::text(QStringLiteral("rez2"), 20)});
    const int row = rs.appendRow();
    // Values are matched by name because the result set has fewer columns than the field list and
    // orders them differently.
    for (const auto& [n, v] : f)
        if (rs.hasColumn(n)) rs.setValue(row, rs.columnIndex(n), v);
    const ClassInput back = classFromRow(rs, row);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.teacherId, 7);
    EXPECT_EQ(back.teacherName, QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(back.start, QDate(2022, 9, 5));
    EXPECT_FALSE(back.end.isValid());
    EXPECT_EQ(back.hours, 42);
    EXPECT_EQ(back.days, c.days);
    EXPECT_EQ(back.lessons[1], QStringLiteral("MATEMATİK"));
}

TEST(ClassRows, RowWithOnlyNameAndLevelOpensEmpty)
{
    platform::ResultSet rs({platform::ColumnDef::text(QStringLiteral("sinifadi"), 15),
                            platform::ColumnDef::numeric(QStringLiteral("seviye"), 2),
                            platform::ColumnDef::numeric(QStringLiteral("ogretmenid"), 5),
                            platform::ColumnDef::text(QStringLiteral("ogretmen"), 30),
                            platform::ColumnDef::text(QStringLiteral("bastar"), 10),
                            platform::ColumnDef::text(QStringLiteral("saat"), 5),
                            platform::ColumnDef::text(QStringLiteral("dersgun"), 7)});
    const int row = rs.appendRow();
    rs.setValue(row, 0, QStringLiteral("9-B"));
    rs.setValue(row, 1, 9);
    // Everything after name and level becomes null, as in a row that never had the other details.
    // The set also lacks the bittar and rez columns, so reading must cope with absent columns too.
    for (int c = 2; c < rs.columnCount(); ++c) rs.setNull(row, c);
    rs.setValue(row, 3, QStringLiteral("Eski Öğretmen"));  // a name without an id is not taken
    const ClassInput c = classFromRow(rs, row);
    EXPECT_EQ(c.name, QStringLiteral("9-B"));
    EXPECT_EQ(c.level, 9);
    EXPECT_TRUE(c.teacherName.isEmpty());
    EXPECT_EQ(c.teacherId, 0);
    EXPECT_FALSE(c.start.isValid());
    EXPECT_EQ(c.hours, 0);
    for (bool d : c.days) EXPECT_FALSE(d);
}

TEST_F(DefinitionsDb, ClassesOfTheSeasonInTurkishOrderAndDeletion)
{
    // The names go in out of order, so the expected list can only come from sorting. In Turkish
    // order Ç follows C directly, whereas a comparison by bytes would put Çınar after Zümrüt.
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Zümrüt")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Çınar")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Can")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Deniz")}});
    // The writer stamps each new row with the season and institution from the globals. Changing
    // them here creates rows that the list of institution 1 in 2023 must leave out.
    g().ak_sezon = 2022;
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Geçen yıl")}});
    g().ak_sezon = 2023;
    g().ak_kurum_a = 2;
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("Başka kurum")}});
    insert(g().sql_grup, {{QStringLiteral("sinifadi"), QStringLiteral("Grup")}});
    g().ak_kurum_a = 1;

    // A positive result means that the load worked, not that rows were found: the group list below
    // also returns one with no rows.
    ASSERT_GT(loadClasses(ClassMode{false}), 0);
    platform::ResultSet& rs = platform::cursor(kCurSinif);
    QStringList names;
    for (int p = 0; p < rs.count(); ++p) names << rs.text(rs.rowAt(p), rs.columnIndex(u"sinifadi"));
    EXPECT_EQ(names, (QStringList{"Can", "Çınar", "Deniz", "Zümrüt"}));
    EXPECT_EQ(rs.current(), rs.rowAt(0));

    // Deleting "Çınar": darum_a negated, the next row becomes current; deleting the last row
    // leaves no current row.
    rs.goPosition(1);
    const qint64 rec = rs.number(rs.current(), rs.columnIndex(u"rec_no")).wholePart();
    // Deletion takes two steps. This one changes the table, turning darum_a from 1 to -1, and
    // removeCurrentRow then takes the row out of the loaded cursor.
    ASSERT_TRUE(softDelete(g().sql_sinif, rec, rs.field(u"darum_a")));
    removeCurrentRow(rs);
    EXPECT_EQ(rs.text(rs.current(), rs.columnIndex(u"sinifadi")), QStringLiteral("Deniz"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT darum_a FROM wwsinif1 WHERE rec_no = :r"), {{"r", rec}})->toInt(), -1);
    rs.goPosition(rs.count() - 1);
    removeCurrentRow(rs);
    EXPECT_FALSE(rs.hasCurrent());

    ASSERT_GT(loadClasses(ClassMode{false}), 0);
    // Four classes less Çınar leave three. Zümrüt was removed from the cursor only, so the reload
    // brings it back.
    EXPECT_EQ(platform::cursor(kCurSinif).count(), 3);
    ASSERT_GT(loadClasses(ClassMode{true}), 0);
    EXPECT_EQ(platform::cursor(kCurSinif).count(), 0);  // the group of institution 2 only
}

// ---------------------------------------------------------------- level push

namespace {
// Inserts directly, not through the row writer, so that institution and season can be chosen per
// student without touching the globals. Students start at level 0 with an empty bolum, which
// studentLevel shows as "0/".
qint64 addStudent(platform::Connection& c, const QString& name, const QString& cls, int kurum, int sezon)
{
    auto id = c.insertRow(QStringLiteral("wwogrenciler"), {{QStringLiteral("adisoyadi"), name},
                                                          {QStringLiteral("sinif"), cls},
                                                          {QStringLiteral("seviye"), 0},
                                                          {QStringLiteral("bolum"), QString()},
                                                          {QStringLiteral("darum_a"), kurum},
                                                          {QStringLiteral("sezon"), sezon}});
    EXPECT_TRUE(id);
    return id.value_or(0);
}
// Joins level and bolum into one text such as 11/SAY, so a single comparison checks both.
QString studentLevel(platform::Connection& c, qint64 id)
{
    platform::ResultSet rs;
    c.query(QStringLiteral("SELECT seviye, bolum FROM wwogrenciler WHERE rec_no = :r"), {{QStringLiteral("r"), id}}, rs);
    if (!rs.goFirst()) return QStringLiteral("<none>");
    return rs.text(rs.current(), 0) + u'/' + rs.text(rs.current(), 1);
}
}  // namespace

TEST_P(DefinitionsBoth, LevelPushTouchesOnlyTheClassStudentsOfTheSeason)
{
    // The blanks around the name and the bolum are deliberate: the class must still match students
    // stored as 11-A, and they must receive SAY without blanks.
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("11-A ")},
                           {QStringLiteral("seviye"), 11},
                           {QStringLiteral("bolum"), QStringLiteral(" SAY ")}});
    // This class has no level and no bolum, so its students are expected to end at 0 and empty.
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("LGS")}, {QStringLiteral("seviye"), QVariant()}});
    // Two classes of one name: the later one in list order wins.
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("MEZUN")},
                           {QStringLiteral("seviye"), 13},
                           {QStringLiteral("bolum"), QStringLiteral("E. A.")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("MEZUN")},
                           {QStringLiteral("seviye"), 13},
                           {QStringLiteral("bolum"), QStringLiteral("SÖZEL")}});

    auto& c = conn();
    const qint64 a = addStudent(c, "Ali", "11-A", 1, 2023);
    // The student's side may be padded as well, and trailing blanks must not prevent the match.
    const qint64 aPadded = addStudent(c, "Ayla", "11-A    ", 1, 2023);
    const qint64 other = addStudent(c, "Veli", "11-A", 2, 2023);
    const qint64 old = addStudent(c, "Eski", "11-A", 1, 2022);
    const qint64 nomatch = addStudent(c, "Can", "12-Z", 1, 2023);
    const qint64 lgs = addStudent(c, "Deniz", "LGS", 1, 2023);
    const qint64 mezun = addStudent(c, "Ece", "MEZUN", 1, 2023);
    // Gives this student other values first. Otherwise the expected "0/" would equal the starting
    // state and prove nothing.
    c.exec(QStringLiteral("UPDATE wwogrenciler SET seviye = 5, bolum = 'X' WHERE rec_no = :r"), {{"r", lgs}});

    ASSERT_GT(loadClasses(ClassMode{false}), 0);
    const PushResult r = pushClassLevels();
    EXPECT_TRUE(r.ok);
    // Both classes named MEZUN count as done, although the second overwrites what the first wrote:
    // 11-A, LGS and two times MEZUN make 4.
    EXPECT_EQ(r.classesDone, 4);
    EXPECT_EQ(studentLevel(c, a), QStringLiteral("11/SAY"));
    EXPECT_EQ(studentLevel(c, aPadded), QStringLiteral("11/SAY"));
    // The next three students differ from a match in one point each, namely institution, season or
    // class name, and keep their starting values.
    EXPECT_EQ(studentLevel(c, other), QStringLiteral("0/"));
    EXPECT_EQ(studentLevel(c, old), QStringLiteral("0/"));
    EXPECT_EQ(studentLevel(c, nomatch), QStringLiteral("0/"));
    EXPECT_EQ(studentLevel(c, lgs), QStringLiteral("0/"));
    EXPECT_EQ(studentLevel(c, mezun), QStringLiteral("13/SÖZEL"));
}
// A TEST_P body runs only when its suite is instantiated, which is done here.
KURUM_BOTH_DRIVERS(DefinitionsBoth);

TEST_F(DefinitionsDb, LevelPushStopsAtTheFailingClassWithAShortMessage)
{
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("A1")}, {QStringLiteral("seviye"), 9},
                           {QStringLiteral("bolum"), QStringLiteral("SAY")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("B1")}, {QStringLiteral("seviye"), 10},
                           {QStringLiteral("bolum"), QStringLiteral("FAIL")}});
    insert(g().sql_sinif, {{QStringLiteral("sinifadi"), QStringLiteral("C1")}, {QStringLiteral("seviye"), 11},
                           {QStringLiteral("bolum"), QStringLiteral("SAY")}});
    auto& c = conn();
    const qint64 a = addStudent(c, "Ali", "A1", 1, 2023);
    addStudent(c, "Bora", "B1", 1, 2023);
    const qint64 cc = addStudent(c, "Cem", "C1", 1, 2023);
    // The trigger aborts an update that sets bolum to FAIL, so only class B1 fails. It is created
    // after the students are inserted and reacts to updates only.
    ASSERT_EQ(c.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON wwogrenciler WHEN NEW.bolum = 'FAIL' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              1);
    ASSERT_GT(loadClasses(ClassMode{false}), 0);
    const PushResult r = pushClassLevels();
    EXPECT_FALSE(r.ok);
    // Classes are handled in list order. A1 is finished and keeps its result, B1 fails and is
    // named in the message, and C1 is never reached.
    EXPECT_EQ(r.classesDone, 1);
    EXPECT_EQ(pushFailureText(r), QStringLiteral("Güncelleme hatası B1"));
    EXPECT_EQ(studentLevel(c, a), QStringLiteral("9/SAY"));
    EXPECT_EQ(studentLevel(c, cc), QStringLiteral("0/"));
}

// ---------------------------------------------------------------- teachers

TEST(TeacherRows, BranchPositionsInTheFixedLessonList)
{
    // The fixed lesson list lives in the globals, and this test has no fixture to prepare them.
    core::resetGlobals();
    TeacherInput t = newTeacher();
    t.name = QStringLiteral("  Ayşe Kaya ");
    // Positions count from 1, so 1 means adersler[0] and 46 is still in the list. Both 0 and 47
    // mean no branch and are stored as an empty name with position 0.
    t.branches = {1, 46, 0, 47};
    const Fields f = teacherFields(t);
    EXPECT_EQ(fieldText(f, QStringLiteral("adisoyadi")), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(fieldText(f, QStringLiteral("brans")), g().adersler[0]);
    EXPECT_EQ(fieldText(f, QStringLiteral("nbrans")), QStringLiteral("1"));
    EXPECT_EQ(fieldText(f, QStringLiteral("brans2")), QStringLiteral("KİMYA-AYT"));
    EXPECT_EQ(fieldText(f, QStringLiteral("nbrans2")), QStringLiteral("46"));
    EXPECT_EQ(fieldText(f, QStringLiteral("brans3")), QString());
    EXPECT_EQ(fieldText(f, QStringLiteral("nbrans3")), QStringLiteral("0"));
    EXPECT_EQ(fieldText(f, QStringLiteral("brans4")), QString());  // beyond the list: none
    EXPECT_EQ(fieldText(f, QStringLiteral("nbrans4")), QStringLiteral("0"));
    // A new teacher starts with all thirteen levels ticked, one character for each.
    EXPECT_EQ(fieldText(f, QStringLiteral("girsinif")), QStringLiteral("1111111111111"));
    EXPECT_FALSE(hasField(f, QStringLiteral("darum_s")));  // no password typed: none written

    // A stored branch name without its position opens as no branch (and saves as none).
    platform::ResultSet rs({platform::ColumnDef::text(QStringLiteral("brans"), 20),
                            platform::ColumnDef::numeric(QStringLiteral("nbrans"), 5),
                            platform::ColumnDef::numeric(QStringLiteral("nbrans2"), 5),
                            platform::ColumnDef::text(QStringLiteral("girsinif"), 30)});
    const int row = rs.appendRow();
    rs.setValue(row, 0, QStringLiteral("FİZİK"));
    rs.setNull(row, 1);
    // The second branch has a position but no name column, the reverse of the first. Only the
    // position counts: 34 is kept, while FİZİK without a position is dropped.
    rs.setValue(row, 2, 34);
    rs.setNull(row, 3);
    const TeacherInput back = teacherFromRow(rs, row);
    EXPECT_EQ(back.branches[0], 0);
    EXPECT_EQ(back.branches[1], 34);
    EXPECT_EQ(branchName(34), QStringLiteral("FİZİK"));
    for (bool b : back.levels) EXPECT_FALSE(b);  // no mask: nothing ticked
    EXPECT_EQ(fieldText(teacherFields(back), QStringLiteral("brans")), QString());
    // A missing mask is saved as thirteen zeros, so opening and saving such a row does not tick
    // any level.
    EXPECT_EQ(fieldText(teacherFields(back), QStringLiteral("girsinif")), QStringLiteral("0000000000000"));
}

TEST_F(DefinitionsDb, TeacherPasswordIsStoredHashedAndTheTeacherLogsIn)
{
    TeacherInput t = newTeacher();
    t.name = QStringLiteral("Ayşe Kaya");
    // The surrounding blanks are dropped before hashing, because the login further down succeeds
    // with ABC123 alone.
    t.newPassword = QStringLiteral(" ABC123 ");
    // The insert names the teacher cursor as its mirror, so that cursor is loaded beforehand.
    ASSERT_GT(loadTeachers(), 0);
    const qint64 id = insert(g().sql_ogretmen, teacherFields(t), kCurOgretmen);
    const QString stored =
        conn().scalar(QStringLiteral("SELECT darum_s FROM wwogretmen WHERE rec_no = :r"), {{"r", id}})->toString();
    EXPECT_TRUE(core::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("ABC123")));

    // A change without a new password leaves the stored one.
    t.newPassword.reset();
    t.mobile = QStringLiteral("5321234567");
    Fields change = teacherFields(t);
    EXPECT_FALSE(hasField(change, QStringLiteral("darum_s")));
    g().alanlar = change;
    // A rec_no in sql_yer makes the writer change that row, where 0 would add another teacher.
    g().sql_yer = id;
    opf::sql_yaz(g().sql_ogretmen, kCurOgretmen, true);
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT darum_s FROM wwogretmen WHERE rec_no = :r"), {{"r", id}})->toString(),
              stored);

    // The teacher's user name is the rec_no; the password is the one given here.
    g().kullanrenk = 1;
    g().hata = QStringLiteral("*");
    opf::EKRANRENK(QStringLiteral("abcd0001"), QString::number(id), QStringLiteral("ABC123"), QString(),
                   core::LoginKind::Teacher);
    // A teacher login marks success with "+", unlike the supervisor's normal login, which leaves
    // "*" in place.
    EXPECT_EQ(g().hata, QStringLiteral("+"));
    EXPECT_EQ(g().a_ogretmen_a.toString(), QStringLiteral("Ayşe Kaya"));
    // The mark is set back first. Otherwise the "+" of the successful login could remain and hide
    // how the wrong password was handled.
    g().hata = QStringLiteral("*");
    opf::EKRANRENK(QStringLiteral("abcd0001"), QString::number(id), QStringLiteral("ABC124"), QString(),
                   core::LoginKind::Teacher);
    EXPECT_NE(g().hata, QStringLiteral("+"));

    // The list that a layout receives has no password column.
    const platform::ResultSet print = teacherListForPrint();
    EXPECT_FALSE(print.hasColumn(u"darum_s"));
    EXPECT_TRUE(print.hasColumn(u"adisoyadi"));
    EXPECT_EQ(print.count(), 1);
}

// ---------------------------------------------------------------- lessons and cards

TEST_F(DefinitionsDb, LessonsOfEveryInstitutionCardsOfTheirKindAndInstitution)
{
    insert(g().sql_ders, lessonFields(QStringLiteral("TÜRKÇE"), QStringLiteral("TRK")));
    // Lessons are shared, so one stored under another institution and season must still be listed.
    // Cards are not, and the one added next under institution 5 must stay hidden.
    g().ak_kurum_a = 5;
    g().ak_sezon = 2020;
    insert(g().sql_ders, lessonFields(QStringLiteral("MATEMATİK"), QString()));
    insert(g().sql_kart, cardFields(QStringLiteral("Başka kurumun salonu"), 10, 1));
    g().ak_kurum_a = 1;
    // Written while the season is still 2020, this card shows that the card list ignores the
    // season. Its name is also stored without the surrounding blanks.
    insert(g().sql_kart, cardFields(QStringLiteral("  Büyük Salon "), 40, 1));
    g().ak_sezon = 2023;
    insert(g().sql_kart, cardFields(QStringLiteral("Ayna"), 0, 1));
    // Institution and season fit here, so only the kind can keep this card out of the list.
    insert(g().sql_kart, cardFields(QStringLiteral("Başka tür"), 5, 2));

    ASSERT_GT(loadLessons(), 0);
    EXPECT_EQ(platform::cursor(kCurDers).count(), 2);
    ASSERT_GT(loadCards(kCardStudyHall), 0);
    platform::ResultSet& k = platform::cursor(kCurKart);
    ASSERT_EQ(k.count(), 2);  // both seasons, this institution, kind 1
    // Ayna was inserted after Büyük Salon, so its first place comes from sorting by name.
    EXPECT_EQ(k.text(k.rowAt(0), k.columnIndex(u"sqlc1")), QStringLiteral("Ayna"));
    EXPECT_EQ(k.text(k.rowAt(1), k.columnIndex(u"sqlc1")), QStringLiteral("Büyük Salon"));
}
