// Daily and per-lesson attendance without a screen: the save passes against the embedded
// database, the counts, the message texts and their write-back, the report list and the
// kind index.

#include "attendance/attendance.h"
#include "attendance_fixture.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "core/sms.h"
#include "core/sms_fake_gateway.h"
#include "platform/text/formats.h"
#include "sms/composer.h"

#include <gtest/gtest.h>

using attendance::number;
using attendance::text;
using core::g;
using platform::ResultSet;
using testatt::kDay;
using namespace Qt::Literals::StringLiterals;

namespace {

class Daily : public testatt::AttendanceTest {
protected:
    // Refills the shared student cursor and returns a reference to it, not a copy. EXPECT is used
    // because ASSERT needs a function returning void.
    ResultSet& students()
    {
        EXPECT_GE(attendance::readStudents(), 1);
        return platform::cursor(attendance::kCurOgrenci);
    }
    // Takes the row numbers from view(), the same numbers that number() and tick() expect. Returns
    // -1 if no row has the id.
    int rowOf(const ResultSet& rs, qint64 id, const char16_t* column = u"rec_no")
    {
        for (int r : rs.view())
            if (number(rs, r, column) == id) return r;
        return -1;
    }
};

// (row, no row) x (tick, cleared, none): update, insert or nothing, with the columns written.
TEST_F(Daily, SaveUpdatesTheRowOfTheDayInsertsOnlyATickedStudentAndKeepsClearedRows)
{
    const qint64 rowTick = student(u"11"_s, u"Ali Kaya"_s, u"9-A"_s);
    const qint64 rowClear = student(u"12"_s, u"Banu Er"_s, u"9-A"_s);
    const qint64 rowNone = student(u"13"_s, u"Can Ak"_s, u"9-A"_s);
    const qint64 newTick = student(u"14"_s, u"Deniz Ay"_s, u"9-A"_s);
    const qint64 newNone = student(u"15"_s, u"Ece Su"_s, u"9-A"_s);
    // Stored with an outdated name and class, so that the save can be seen to refresh both from
    // the student list.
    const qint64 dTick = daily(rowTick, u"eski"_s, u"8-A"_s, u"1"_s);
    // Carries a gateway reply, which has to survive when the tick is cleared.
    const qint64 dClear = daily(rowClear, u"Banu Er"_s, u"9-A"_s, u"2"_s, kDay, u"Ok 1"_s);
    const qint64 dNone = daily(rowNone, u"Can Ak"_s, u"9-A"_s, u"3"_s);
    const qint64 other = daily(rowTick, u"Ali Kaya"_s, u"9-A"_s, u"1"_s, kDay.addDays(-1));

    // The return value is a status, not a row count: an empty day also gives 1, and a failed read
    // gives -1.
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    ResultSet& devsil = platform::cursor(attendance::kDevsil);
    EXPECT_EQ(devsil.count(), 3);  // the day before is not the day
    ResultSet list = attendance::entryList(students(), u"9-A"_s, devsil);
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(number(list, rowOf(list, rowClear), u"dev2"), 1);
    attendance::tick(list, rowOf(list, rowTick), 4, true);     // kind 1 -> 4
    attendance::tick(list, rowOf(list, rowClear), 2, false);   // cleared
    attendance::tick(list, rowOf(list, newTick), 5, true);
    EXPECT_EQ(number(list, rowOf(list, rowTick), u"dev1"), 0) << "a tick clears the row's other ticks";

    // The list has five students. Three have a row of the day and are written whether ticked,
    // cleared or untouched; newTick has none and is inserted; newNone has neither row nor tick and
    // is passed over. That makes 4.
    const attendance::SaveOutcome out = attendance::saveDaily(list, devsil, kDay);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(out.written, 4);  // three rows of the day, one insert
    const QString t = g().sql_devam7;
    EXPECT_EQ(stored(t, dTick, u"dv_1"_s).toString(), u"4");
    EXPECT_EQ(stored(t, dTick, u"dv_2"_s).toString(), u"Yarım Gün");
    EXPECT_EQ(stored(t, dTick, u"adisoyadi"_s).toString(), u"Ali Kaya");
    EXPECT_EQ(stored(t, dTick, u"sinif"_s).toString(), u"9-A");
    // A cleared kind is stored as one space, not as an empty text, and the row stays in the table
    // with its reply.
    EXPECT_EQ(stored(t, dClear, u"dv_1"_s).toString(), u" ");
    EXPECT_EQ(stored(t, dClear, u"dv_2"_s).toString(), u" ");
    EXPECT_EQ(stored(t, dClear, u"smsid1"_s).toString(), u"Ok 1");
    EXPECT_EQ(stored(t, dNone, u"dv_1"_s).toString(), u"3");
    EXPECT_EQ(stored(t, other, u"dv_1"_s).toString(), u"1");
    EXPECT_EQ(count(t, u"rec_ogr = :o"_s, {{u"o"_s, newTick}}), 1);
    EXPECT_EQ(count(t, u"rec_ogr = :o"_s, {{u"o"_s, newNone}}), 0);
    // The save does not return the new rec_no, so the row is looked up through its student.
    const qint64 inserted = conn().scalar(u"SELECT rec_no FROM %1 WHERE rec_ogr = :o"_s.arg(t), {{u"o"_s, newTick}})->toLongLong();
    EXPECT_EQ(stored(t, inserted, u"dv_1"_s).toString(), u"5");
    EXPECT_EQ(stored(t, inserted, u"dv_2"_s).toString(), u"Etüt");
    // This row did not go through the fixture's insert, so the institution, season and id16
    // checked here must come from saveDaily itself.
    EXPECT_EQ(stored(t, inserted, u"kes_sil_ad"_s).toInt(), 0);
    EXPECT_EQ(stored(t, inserted, u"darum_a"_s).toInt(), 1);
    EXPECT_EQ(stored(t, inserted, u"sezon"_s).toInt(), 2023);
    EXPECT_FALSE(stored(t, inserted, u"id16"_s).toString().isEmpty());
}

TEST_F(Daily, ARepeatedSaveAndAnotherCopysSaveLeaveOneRowAStudent)
{
    const qint64 a = student(u"11"_s, u"Ali Kaya"_s, u"9-A"_s);
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    // Taken as a copy, since a reference would follow whatever the later reads and saves do to the
    // shared cursor.
    const ResultSet stale = platform::cursor(attendance::kDevsil);  // read before anyone saved
    ResultSet list = attendance::entryList(students(), u"Tümü"_s, stale);
    attendance::tick(list, 0, 1, true);

    ResultSet devsil = stale;
    attendance::saveDaily(list, devsil, kDay);
    attendance::saveDaily(list, devsil, kDay);  // the screen stays open and saves again
    // otherCopy still knows no row for this student, yet the save must end with the same single
    // row, now holding kind 2 in place of 1.
    ResultSet otherCopy = stale;
    attendance::tick(list, 0, 2, true);
    attendance::saveDaily(list, otherCopy, kDay);  // a second program with the day read earlier
    EXPECT_EQ(count(g().sql_devam7, u"rec_ogr = :o"_s, {{u"o"_s, a}}), 1);
    EXPECT_EQ(conn().scalar(u"SELECT dv_1 FROM %1"_s.arg(g().sql_devam7))->toString(), u"2");
}

TEST_F(Daily, ALongNameIsCutToTheTableAndAFailedWriteIsReportedWithoutStoppingThePass)
{
    // The name has 27 characters; the stored one below ends after 25.
    student(u"11"_s, u"Abdurrahman Muhammed Yılmaz"_s, u"9-A"_s);
    student(u"12"_s, u"Banu Er"_s, u"9-A"_s);
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    ResultSet list = attendance::entryList(students(), u"Tümü"_s, platform::cursor(attendance::kDevsil));
    attendance::tick(list, 0, 1, true);
    attendance::tick(list, 1, 1, true);
    ResultSet devsil = platform::cursor(attendance::kDevsil);
    EXPECT_EQ(attendance::saveDaily(list, devsil, kDay).failed, 0);
    EXPECT_EQ(conn().scalar(u"SELECT adisoyadi FROM %1 ORDER BY rec_no"_s.arg(g().sql_devam7))->toString(),
              u"Abdurrahman Muhammed Yılm");

    // With the table name pointing nowhere, both the writes and the later read of the day fail.
    g().sql_devam7 = u"wwdev1999"_s;  // a season without its table
    // An empty ResultSet stands in for the day's rows, because reading them from the absent table
    // would fail.
    ResultSet fresh = attendance::entryList(students(), u"Tümü"_s, ResultSet());
    attendance::tick(fresh, 0, 3, true);
    attendance::tick(fresh, 1, 3, true);
    ResultSet none;
    const attendance::SaveOutcome out = attendance::saveDaily(fresh, none, kDay);
    // Both ticked students are tried. A pass that stopped at the first error would report 1.
    EXPECT_EQ(out.failed, 2);
    EXPECT_FALSE(out.lastError.isEmpty());
    EXPECT_EQ(attendance::readDayRows(kDay), -1);
}

TEST_F(Daily, CountsGoByTheStoredClassExactlyAndIgnoreBlankKinds)
{
    const qint64 a = student(u"11"_s, u"Ali"_s, u"9-A"_s);
    const qint64 b = student(u"12"_s, u"Banu"_s, u"9-A"_s);
    student(u"13"_s, u"Can"_s, u"10-B"_s);
    daily(a, u"Ali"_s, u"9-A"_s, u"1"_s);
    daily(b, u"Banu"_s, u"9-A"_s, u" "_s);       // cleared
    // No student has id 999. The row is counted by the class text stored in it, so 9-A reaches
    // dev1 = 2 with Ali and this one.
    daily(999, u"Gitti"_s, u"9-A"_s, u"1"_s);    // left the list, still counts for its class
    daily(998, u"Kim"_s, u"9-a"_s, u"2"_s);      // other letter case: no class
    daily(997, u"Yok"_s, u"11-C"_s, u"2"_s);     // class of no student
    // Classes come from the students, not from the day's rows, so 11-C is absent. They are in text
    // order, which puts 10-B before 9-A.
    ResultSet classes = attendance::classList(students());
    ASSERT_EQ(classes.count(), 2);
    EXPECT_EQ(text(classes, 0, u"sinif"), u"10-B");
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    attendance::recount(classes, platform::cursor(attendance::kDevsil));
    // mevcut is the number of students in the class, Ali and Banu, and does not depend on their
    // marks.
    EXPECT_EQ(number(classes, 1, u"mevcut"), 2);
    EXPECT_EQ(number(classes, 1, u"dev1"), 2);
    // Banu's kind is blank and the row of 9-a differs in letter case, so neither adds to dev2.
    EXPECT_EQ(number(classes, 1, u"dev2"), 0);
    EXPECT_EQ(number(classes, 0, u"dev2"), 0);

    // Unlike the class counts, this list needs no matching student: 11-C and 9-a appear too. Five
    // rows less the blank one leave four.
    const ResultSet sill = attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"Tümü"_s);
    EXPECT_EQ(sill.count(), 4) << "the cleared row is not listed";
    EXPECT_EQ(text(sill, sill.rowAt(0), u"sinif"), u"11-C");
    // The column order is part of the contract here, not only the names. Index 7 is the eighth
    // column, as positions start at zero.
    EXPECT_EQ(sill.columns().first().name, u"secim");
    EXPECT_EQ(sill.column(7).name, u"sms");
    // dbfyer numbers the lines from 1 in display order, so the line at position 3 holds 4.
    EXPECT_EQ(number(sill, sill.rowAt(3), u"dbfyer"), 4);
    // The class filter is exact as well: Ali and the row of 999 remain, while Banu's blank and the
    // 9-a row drop out.
    EXPECT_EQ(attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"9-A"_s).count(), 2);
    EXPECT_EQ(attendance::readDayRows(QDate()), 1);
    EXPECT_EQ(platform::cursor(attendance::kDevsil).count(), 0) << "an empty date finds no rows";
}

TEST_F(Daily, MessageTextsAreWrittenFromTheKindAndOkRowsStartUnticked)
{
    const struct {
        const char* code;
        const char16_t* text;
    } cases[] = {
        {"1", u"Ögrencimiz Ali Kaya bugün derse girmemistir, bilgilerinize.  11/10/2023"},
        {"2", u"Ögrencimiz Ali Kaya bugün derse GEC kalmistir, bilgilerinize.  11/10/2023"},
        {"3", u"Ögrencimiz Ali Kaya izinli oldugu icin derse katılmamıştır, bilgilerinize.  11/10/2023"},
        {"4", u"Ögrencimiz Ali Kaya Yarım Gün derse katılmamıştır, bilgilerinize.  11/10/2023"},
        {"5", u"Ögrencimiz Ali Kaya bugün Etüt programına katılmamıştır, bilgilerinize..  11/10/2023"},
        {"6", u""},
        {" ", u""},
    };
    // The name is passed with trailing blanks, which must not reach the message. Kind 6 and a
    // blank kind have no message and give an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(attendance::dailyText(QString::fromLatin1(c.code), u"Ali Kaya   "_s, kDay), QString::fromUtf16(c.text)) << c.code;

    const qint64 a = student(u"11"_s, u"Ali Kaya"_s, u"9-A"_s);
    daily(a, u"Ali Kaya"_s, u"9-A"_s, u"2"_s, kDay, u"Ok 123"_s);
    // a + 1 belongs to no student, which is enough here because dailySmsList works from the day's
    // rows alone.
    daily(a + 1, u"Banu Er"_s, u"9-A"_s, u"4"_s, kDay, u"ERR 5"_s);
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    ResultSet sill = attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"Tümü"_s);
    attendance::prepareSmsList(sill, true, kDay);
    // The Ok reply leaves the first row unticked, so it is not sent twice by default. The ERR
    // reply keeps the second one ticked for another try.
    EXPECT_EQ(number(sill, 0, u"secim"), 0);
    EXPECT_EQ(number(sill, 1, u"secim"), 1);
    EXPECT_EQ(text(sill, 0, u"dv_2"), u"Geç");
    EXPECT_EQ(text(sill, 1, u"sms"), u"Ögrencimiz Banu Er Yarım Gün derse katılmamıştır, bilgilerinize.  11/10/2023");
}

TEST_F(Daily, TwoStudentsOfOneNamePrintTheirOwnPhones)
{
    const qint64 first = student(u"11"_s, u"Ali Kaya"_s, u"9-A"_s, u"05321111111"_s);
    const qint64 second = student(u"12"_s, u"Ali Kaya"_s, u"9-B"_s, u"05322222222"_s);
    daily(first, u"Ali Kaya"_s, u"9-A"_s, u"1"_s);
    daily(second, u"Ali Kaya"_s, u"9-B"_s, u"1"_s);
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    ResultSet sill = attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"Tümü"_s);
    // The third argument names the column that links a line to its student. A lookup by name would
    // give both lines the same phone.
    attendance::fillPhones(sill, students(), u"ogr_id"_s);
    EXPECT_EQ(text(sill, 0, u"akratel2"), u"05321111111");
    EXPECT_EQ(text(sill, 1, u"akratel2"), u"05322222222");
}

TEST_F(Daily, SeasonReportsCountPerStudentAndDateAndPrintARangeOneStudentAndADay)
{
    const qint64 a = student(u"11"_s, u"Ali"_s, u"9-A"_s);
    const qint64 b = student(u"12"_s, u"Banu"_s, u"9-B"_s);
    daily(a, u"Ali"_s, u"9-A"_s, u"1"_s, kDay);
    daily(a, u"Ali"_s, u"8-A"_s, u"6"_s, kDay.addDays(-3));  // written in an earlier class
    daily(b, u"Banu"_s, u"9-B"_s, u"2"_s, kDay.addDays(-3));
    daily(b, u"Banu"_s, u"9-B"_s, u" "_s, kDay.addDays(-5));   // a day of cleared rows only
    daily(777, u"Gitti"_s, u"9-A"_s, u"3"_s, kDay);           // no longer in the list
    ASSERT_GE(attendance::readSeasonRows(), 1);
    const ResultSet& season = platform::cursor(attendance::kCurDev7);
    const ResultSet& st = students();

    // One line for each student in the list, so the row of 777 adds none. Ali's two rows give dev1
    // = 1 and dev6 = 1, although the second was written under another class.
    const ResultSet perStudent = attendance::studentCounts(st, season);
    ASSERT_EQ(perStudent.count(), 2);
    EXPECT_EQ(number(perStudent, 0, u"dev1"), 1);
    EXPECT_EQ(number(perStudent, 0, u"dev6"), 1);
    EXPECT_EQ(number(perStudent, 1, u"dev2"), 1);
    EXPECT_EQ(number(perStudent, 1, u"dev3"), 0);

    // Dates come from the rows themselves: kDay, three days before and five days before make three
    // lines.
    const ResultSet perDate = attendance::dateCounts(season);
    ASSERT_EQ(perDate.count(), 3);
    EXPECT_EQ(attendance::day(perDate, 0, u"tarih"), kDay) << "newest first";
    EXPECT_EQ(number(perDate, 0, u"dev3"), 1) << "students gone from the list count by date";
    EXPECT_EQ(attendance::day(perDate, 2, u"tarih"), kDay.addDays(-5));
    // A date that has only cleared rows still gets its line, with zero in each kind.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(number(perDate, 2, QStringLiteral("dev%1").arg(k)), 0);

    // Both ends included; a class counts rows written with that class by students now in it.
    const ResultSet range = attendance::studentCounts(st, season, kDay.addDays(-3), kDay);
    // Ali's rows lie exactly on the two ends of the range, so a sum of 2 shows that neither end is
    // cut off.
    EXPECT_EQ(number(range, 0, u"dev1") + number(range, 0, u"dev6"), 2);
    // With the start later than the end there is still one line for each student. Only the number
    // of lines is checked, not the counts in them.
    EXPECT_EQ(attendance::studentCounts(st, season, kDay.addDays(-2), kDay.addDays(-4)).count(), 2);
    // Banu is in 9-B and falls out. Of Ali's two rows only the one stored with 9-A counts, so
    // dev6, written under 8-A, drops to 0.
    const ResultSet classA = attendance::studentCounts(st, season, {}, {}, u"9-A"_s);
    ASSERT_EQ(classA.count(), 1);
    EXPECT_EQ(number(classA, 0, u"dev1"), 1);
    EXPECT_EQ(number(classA, 0, u"dev6"), 0);

    // Goes by the student id alone, so the row from the earlier class is included.
    const ResultSet oneStudent = attendance::studentRows(season, a);
    EXPECT_EQ(oneStudent.count(), 2);
    EXPECT_EQ(number(oneStudent, 0, u"ogr_id"), a);
    // Unlike the message list, the list of one date keeps cleared rows.
    const ResultSet cleared = attendance::dateList(season, st, kDay.addDays(-5));
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_EQ(text(cleared, 0, u"dv_1").trimmed(), u"");
}

// ---- Per lesson ------------------------------------------------------------------------------

class PerLesson : public testatt::AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        g().maxsaat = 10;
        // Lesson h + 1 starts at 8 + h, padded to two digits: index 1 gives 09:00 for lesson 2 and
        // index 4 gives 12:00 for lesson 5. The message test relies on these times.
        for (int h = 0; h < 20; ++h) g()._derssaat[size_t(h)][0] = QStringLiteral("%1:00").arg(8 + h, 2, 10, QChar(u'0'));
    }
    // Both cursors have to be filled before the list is built from them. The day's rows are read
    // for one class only, so each class needs its own call.
    ResultSet entry(const QString& cls, int hour)
    {
        EXPECT_GE(attendance::readStudents(true), 1);
        EXPECT_GE(attendance::readLessonClassDay(cls, kDay), 1);
        return attendance::lessonEntryList(platform::cursor(attendance::kCurOgrenci), cls,
                                           platform::cursor(attendance::kCurDevam), hour);
    }
    // With hour 4, a save writes 7 to sinif_id, 3 to hoca4 and MATEMATİK to ders4.
    attendance::LessonChoice choice(int hour) { return {u"9-A"_s, 7, 3, u"MATEMATİK"_s, hour, kDay}; }
    // Setting the kind is not enough: kaydet = 1 flags the row for saving, and a successful save
    // sets it back to 0.
    void mark(ResultSet& rs, int row, int hour, const QString& kind)
    {
        attendance::put(rs, row, QStringLiteral("sa%1").arg(hour), kind);
        attendance::put(rs, row, u"kaydet", 1);
    }
};

TEST_F(PerLesson, EntryListsTheClassThroughEveryMembershipAndSavesOnlyTheChosenHour)
{
    const qint64 a = student(u"2"_s, u"Ali"_s, u"9-A"_s, u"0532"_s);
    const qint64 b = student(u"10"_s, u"Banu"_s, u"10-B"_s, {}, u"9-A"_s);  // through sinif3
    // The group value 6 keeps this student out of the list, which therefore has two lines and not
    // three.
    student(u"3"_s, u"Aday"_s, u"9-A"_s, {}, {}, 6);                         // candidate
    const qint64 row = lesson(a, u"Ali"_s, u"9-A"_s, {{1, u"Geç"_s}, {2, u"Devamsız"_s}});
    ResultSet list = entry(u"9-A"_s, 4);
    ASSERT_EQ(list.count(), 2);
    // As text, 10 sorts before 2, so row 0 is Banu although she was added second.
    EXPECT_EQ(text(list, 0, u"no"), u"10") << "by number as text";
    // The class shown is the one being entered, not Banu's own 10-B; the saved row below gets 9-A
    // too.
    EXPECT_EQ(text(list, 0, u"sinif"), u"9-A");
    EXPECT_EQ(number(list, 1, u"devam_id"), row);
    // Earlier hours appear in a short form, G for the stored Geç, while the table keeps the full
    // text.
    EXPECT_EQ(text(list, 1, u"sa1"), u"G");
    mark(list, 0, 4, u"İzinli"_s);
    mark(list, 1, 4, u"Etüt"_s);
    const attendance::SaveOutcome out = attendance::saveLesson(list, choice(4));
    EXPECT_EQ(out.failed, 0);
    // Hour 1 was only displayed as G. Had the save written all hours back, the stored Geç would be
    // lost.
    EXPECT_EQ(stored(u"wwdevam"_s, row, u"dev1"_s).toString(), u"Geç");
    EXPECT_EQ(stored(u"wwdevam"_s, row, u"dev4"_s).toString(), u"Etüt");
    EXPECT_EQ(stored(u"wwdevam"_s, row, u"hoca4"_s).toInt(), 3);
    EXPECT_EQ(stored(u"wwdevam"_s, row, u"ders4"_s).toString(), u"MATEMATİK");
    EXPECT_EQ(stored(u"wwdevam"_s, row, u"smstel"_s).toString(), u"0532");
    // The insert puts the new rec_no into the list row, so a further save from this list can
    // address the same record.
    const qint64 added = number(list, 0, u"devam_id");
    ASSERT_GT(added, 0);
    EXPECT_EQ(stored(u"wwdevam"_s, added, u"ogr_id"_s).toLongLong(), b);
    EXPECT_EQ(stored(u"wwdevam"_s, added, u"sinif"_s).toString(), u"9-A");
    EXPECT_EQ(stored(u"wwdevam"_s, added, u"sinif_id"_s).toInt(), 7);
    // Banu has no phone, and the save stores this filler text in place of an empty one.
    EXPECT_EQ(stored(u"wwdevam"_s, added, u"smstel"_s).toString(), u"...  ");
    EXPECT_EQ(number(list, 0, u"kaydet"), 0);
}

TEST_F(PerLesson, SavingAgainOrFromAnotherCopyUpdatesTheOneRowOfTheStudentDateAndClass)
{
    const qint64 a = student(u"1"_s, u"Ali"_s, u"9-A"_s);
    ResultSet first = entry(u"9-A"_s, 2);
    ResultSet second = first;  // another copy opened before the first saved
    mark(first, 0, 2, u"Geç"_s);
    attendance::saveLesson(first, choice(2));
    mark(first, 0, 2, u"Devamsız"_s);
    attendance::saveLesson(first, choice(2));
    // second was copied before any save and holds no record id for Ali. The save still has to
    // reach the existing row, and must leave hour 2 as the other copy wrote it.
    mark(second, 0, 3, u"İzinli"_s);
    attendance::saveLesson(second, choice(3));
    EXPECT_EQ(count(u"wwdevam"_s, u"ogr_id = :o"_s, {{u"o"_s, a}}), 1);
    const qint64 rec = conn().scalar(u"SELECT rec_no FROM wwdevam"_s)->toLongLong();
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"dev2"_s).toString(), u"Devamsız");
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"dev3"_s).toString(), u"İzinli");
}

TEST_F(PerLesson, AnHourBeyondMaxsaatAndAShortNameAreRefused)
{
    student(u"1"_s, u"A"_s, u"9-A"_s);
    ResultSet list = entry(u"9-A"_s, 2);
    mark(list, 0, 2, u"Geç"_s);
    // maxsaat is 10 in this fixture, so hour 11 is refused. The same list then goes into the next
    // save with its mark still set.
    EXPECT_EQ(attendance::saveLesson(list, choice(11)).lastError, u"Saat seçimi yapılmadı");
    // The hour is valid this time; the one-letter name is what gets the row refused.
    const attendance::SaveOutcome out = attendance::saveLesson(list, choice(2));
    EXPECT_EQ(out.lastError, u"Eksik veri girişi (101)");
    EXPECT_EQ(number(list, 0, u"kaydet"), 1) << "the mark stays for the next save";
    EXPECT_EQ(count(u"wwdevam"_s), 0);
}

TEST_F(PerLesson, TheHubsMessageNamesEveryMarkedHourInOrderAndIsCutTo250)
{
    // Hours are given as 5, 2 on purpose: the message must list 09:00 before 12:00.
    lesson(1, u"Ali Kaya"_s, u"9-A"_s, {{5, u"Geç"_s}, {2, u"Devamsız"_s}});
    // Same student and date but another class, which gives a message of its own. The blanks around
    // the lesson name must not appear in the text.
    lesson(1, u"Ali Kaya"_s, u"10-B"_s, {{1, u"Diğer"_s}}, kDay, u"  FİZİK "_s);
    lesson(2, u"Boş"_s, u"9-A"_s, {});
    ResultSet rows;
    ASSERT_GE(attendance::readLessonDay(kDay, {}, rows), 1);
    ResultSet sill = attendance::lessonSmsList(rows, kDay);
    // Three rows give two messages, since the one without marks has nothing to report.
    ASSERT_EQ(sill.count(), 2);
    EXPECT_EQ(text(sill, 0, u"sinifx"), u"10-B");
    EXPECT_EQ(text(sill, 1, u"sms"),
              u"Sayın Velimiz, Ögrencimiz Ali Kaya 11/10/2023 tarihinde 09:00 MATEMATİK,12:00 MATEMATİK dersine gelmemistir. "
              u"Bilgilerinize..");
    EXPECT_EQ(text(sill, 1, u"dv_2"), u"Toplam 2 ders");
    EXPECT_EQ(text(sill, 0, u"sms"), u"Sayın Velimiz, Ögrencimiz Ali Kaya 11/10/2023 tarihinde 08:00 FİZİK dersine gelmemistir. Bilgilerinize..");
    EXPECT_EQ(number(sill, 1, u"sqlyer"), 1);
    EXPECT_EQ(number(sill, 1, u"dbfyer"), 2);
    EXPECT_EQ(sill.column(2).name, u"nox");
    EXPECT_EQ(sill.column(7).name, u"sms");
    ResultSet classOnly;
    // The class filter leaves Ali's 9-A row and the unmarked one, so a single message remains.
    ASSERT_GE(attendance::readLessonDay(kDay, u"9-A"_s, classOnly), 1);
    EXPECT_EQ(attendance::lessonSmsList(classOnly, kDay).count(), 1);

    // Raised so that hours 11 to 20 count as well. Each entry such as 08:00 MATEMATİK-TYT has 19
    // characters; twenty of them with 19 commas make 399, well past the limit of 250.
    g().maxsaat = 20;
    QList<std::pair<int, QString>> all;
    for (int h = 1; h <= 20; ++h) all.append({h, u"Devamsız"_s});
    lesson(3, u"Can"_s, u"11-C"_s, all, kDay, u"MATEMATİK-TYT"_s);
    ASSERT_GE(attendance::readLessonDay(kDay, u"11-C"_s, classOnly), 1);
    EXPECT_EQ(text(attendance::lessonSmsList(classOnly, kDay), 0, u"sms").size(), 250);
}

TEST_F(PerLesson, KindIndexCountsUnderTheFirstEqualEntry)
{
    const struct {
        const char16_t* mark;
        int index;
    } cases[] = {{u"Devamsız", 1}, {u"Geç", 2}, {u"İzinli", 3}, {u"Yarım Gün", 4}, {u"Etüt", 5},
                 {u"Diğer", 6},    {u"Gec", 6}, {u" Geç ", 2},  {u"", 0},          {u"  ", 0}};
    // Surrounding blanks are ignored, but spelling is not: Gec without the cedilla matches no
    // entry and falls to 6. Empty or blank marks give 0, meaning no kind.
    for (const auto& c : cases) EXPECT_EQ(attendance::kindIndex(QString::fromUtf16(c.mark)), c.index) << QString::fromUtf16(c.mark).toStdString();
    // The kind texts are read from the globals at each call, so this change takes effect at once.
    g().devamsiz[5] = u"Yarım"_s;  // entry 6 given a text of its own still counts as 4
    EXPECT_EQ(attendance::kindIndex(u"Yarım"_s), 4);
}

TEST_F(PerLesson, ReportListsMarkedRowsOfRegisteredStudentsWithFiltersOrdersAndCounts)
{
    const qint64 a = student(u"1"_s, u"Ali"_s, u"9-A"_s);
    const qint64 b = student(u"2"_s, u"Banu"_s, u"9-B"_s);
    lesson(a, u"eski ad"_s, u"9-A"_s, {{1, u"Devamsız"_s}, {2, u"Yarım Gün"_s}}, kDay, u"FİZİK"_s);
    lesson(a, u"Ali"_s, u"ETÜT-1"_s, {{3, u"Diğer"_s}}, kDay, u"FİZİK-TYT"_s);  // a further class
    lesson(b, u"Banu"_s, u"9-B"_s, {{14, u"Geç"_s}}, kDay.addDays(-1));         // only hours after 12
    lesson(b, u"Banu"_s, u"9-B"_s, {});                                           // no mark
    lesson(99, u"Gitti"_s, u"9-A"_s, {{1, u"Geç"_s}});                           // not in the register
    attendance::LessonReportData data;
    ASSERT_TRUE(attendance::readLessonReport(data));
    // Five rows were written; the one without marks and the one of the unknown student 99 are left
    // out.
    EXPECT_EQ(data.rows.count(), 3);
    EXPECT_EQ(data.classes, (QStringList{u"9-A"_s, u"9-B"_s, u"ETÜT-1"_s}));

    const ResultSet all = attendance::lessonReportList(data, {});
    ASSERT_EQ(all.count(), 3);
    // Banu's row is a day older and comes first, so dates run upwards here, unlike in the daily
    // date counts.
    EXPECT_EQ(text(all, 0, u"adisoyadi"), u"Banu") << "date first";
    // Her only mark is at hour 14. It is enough to list the row but adds nothing to maz2.
    EXPECT_EQ(number(all, 0, u"maz2"), 0) << "hours after 12 are not counted";
    EXPECT_EQ(text(all, 1, u"adisoyadi"), u"Ali") << "the register's name";
    // Ali's two rows share a date, and the test does not depend on which comes first. They sit at
    // 1 and 2, so 3 - further gives the other one.
    const int further = text(all, 1, u"secmeli").isEmpty() ? 2 : 1;
    EXPECT_EQ(text(all, further, u"secmeli"), u"ETÜT-1");
    // A row written under a further class shows that class in secmeli, while sinif shows the
    // student's own.
    EXPECT_EQ(text(all, further, u"sinif"), u"9-A");
    EXPECT_EQ(number(all, further, u"maz6"), 1);
    const int own = 3 - further;
    EXPECT_EQ(number(all, own, u"maz1"), 1);
    EXPECT_EQ(number(all, own, u"maz4"), 1);
    EXPECT_EQ(text(all, own, u"ders2"), u"FİZİK");

    // The filter fields are class, lesson, first date, last date and order by name; empty ones do
    // not restrict.
    EXPECT_EQ(attendance::lessonReportList(data, {u"ETÜT-1"_s, {}, {}, {}, false}).count(), 1);
    // The lesson must match in full, so FİZİK-TYT is not found under FİZİK.
    EXPECT_EQ(attendance::lessonReportList(data, {{}, u"FİZİK"_s, {}, {}, false}).count(), 1);
    // A first date after the last one matches nothing.
    EXPECT_EQ(attendance::lessonReportList(data, {{}, {}, kDay, kDay.addDays(-1), false}).count(), 0);
    EXPECT_EQ(attendance::lessonReportList(data, {{}, {}, kDay, kDay, false}).count(), 2);
    const ResultSet byName = attendance::lessonReportList(data, {{}, {}, {}, {}, true});
    EXPECT_EQ(text(byName, 0, u"adisoyadi"), u"Ali");
    EXPECT_EQ(number(byName, 2, u"sira"), 3);

    const ResultSet counts = attendance::lessonReportCounts(all);
    // Ali's lines merge and their kinds add up: 1 and 4 from his own class and 6 from the further
    // one, 3 in all. He leads here although Banu leads the list.
    ASSERT_EQ(counts.count(), 2) << "two rows of one student on one date give one line";
    EXPECT_EQ(text(counts, 0, u"adisoyadi"), u"Ali");
    EXPECT_EQ(number(counts, 0, u"maz1") + number(counts, 0, u"maz4") + number(counts, 0, u"maz6"), 3);
    EXPECT_EQ(number(counts, 1, u"SIRA"), 2);
}

TEST_F(PerLesson, TheEditorWritesKindsNumberNameAndOwnClassAndLeavesLessonsAndTeachers)
{
    g().maxsaat = 10;
    // Inserted directly because lesson() sets no teacher. Hour 12 lies beyond the ten hours edited
    // and serves to show that it is left alone.
    const qint64 rec = insert(u"wwdevam"_s, {{u"ogr_id"_s, 5}, {u"sinif"_s, u"ETÜT-1"_s}, {u"dev2"_s, u"Geç"_s},
                                              {u"ders2"_s, u"FİZİK"_s}, {u"hoca2"_s, 4}, {u"dev12"_s, u"Geç"_s},
                                              {u"derstar"_s, QDateTime(kDay, QTime(0, 0))}});
    ASSERT_GE(opf::sql_oku(QString(), u"wwdevam"_s, attendance::kCurDevam, QString(), {u"ogr_id = 5"_s}), 1);
    ResultSet& rows = platform::cursor(attendance::kCurDevam);
    // saveEditorRow has no parameters for the student; it takes number, name and class from these
    // globals, so they must be set before the call.
    g().ak_ono = u"77"_s;
    g().ak_oad = u"Ali Kaya"_s;
    g().ak_osin = u"9-A"_s;
    // One entry for each hour, counted from zero: index 1 is hour 2.
    QStringList kinds(10);
    kinds[1] = u"İzinli"_s;
    ASSERT_TRUE(attendance::saveEditorRow(rows, 0, kinds));
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"dev2"_s).toString(), u"İzinli");
    // The class of the row, ETÜT-1 until now, is replaced by the student's own from ak_osin.
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"sinif"_s).toString(), u"9-A");
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"ders2"_s).toString(), u"FİZİK");
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"hoca2"_s).toInt(), 4);
    EXPECT_EQ(stored(u"wwdevam"_s, rec, u"dev12"_s).toString(), u"Geç");
    // The row in memory is updated along with the table, so the open editor shows what was stored.
    EXPECT_EQ(text(rows, 0, u"dev2"), u"İzinli");
    // A number of one character is refused. The editor reports this by returning false and leaving
    // the text in hata.
    g().ak_ono = u"7"_s;
    EXPECT_FALSE(attendance::saveEditorRow(rows, 0, kinds));
    EXPECT_EQ(g().hata, u"Eksik veri girişi (101)");
}

TEST_F(PerLesson, TheTeachersDayFillsTheHourButtonsFromTheTimetable)
{
    // Writes one timetable entry; day and slot decide which button it can appear on.
    auto row = [&](qint64 teacher, int day, int slot, const QString& cls, qint64 clsId, const QString& lessonName, int lessonId) {
        insert(u"wwdersprog"_s, {{u"ogret_id"_s, teacher}, {u"dersgun"_s, day}, {u"saat2"_s, slot}, {u"sinifadi"_s, cls},
                                  {u"sinif_id"_s, clsId}, {u"dersadi"_s, lessonName}, {u"ders_id"_s, lessonId}});
    };
    row(4, 7, 2, u"9-A"_s, 7, u"FİZİK"_s, 12);
    row(4, 7, 2, u"9-B"_s, 8, u"KİMYA"_s, 13);
    row(4, 7, 15, u"9-C"_s, 9, u"BİYOLOJİ"_s, 14);
    row(4, 6, 3, u"9-A"_s, 7, u"FİZİK"_s, 12);  // Saturday
    row(5, 7, 4, u"9-A"_s, 7, u"FİZİK"_s, 12);  // another teacher
    ASSERT_GE(attendance::readTeacherDay(4, 7), 1);
    // Thirteen lines let a slot number serve directly as the index, from 0 to 12. Slot 15 has no
    // line while maxsaat is 10.
    const auto lines = attendance::teacherHours(platform::cursor(u"cur_dersprog"_s), attendance::teacherLines());
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[2].enabled);
    // Two classes share slot 2, so the caption joins both, while the single sinifId can hold only
    // one of them.
    EXPECT_EQ(lines[2].caption, u"9-A  FİZİK  9-B  KİMYA");
    EXPECT_EQ(lines[2].sinifId, 8) << "the row read last";
    // Slot 3 belongs to another day and slot 4 to another teacher, so both buttons stay off.
    EXPECT_FALSE(lines[3].enabled);
    EXPECT_FALSE(lines[4].enabled);
    g().maxsaat = 16;
    // teacherLines() has to be called again, because the number of lines follows maxsaat; with 16
    // there is a line at index 15.
    EXPECT_TRUE(attendance::teacherHours(platform::cursor(u"cur_dersprog"_s), attendance::teacherLines())[15].enabled);
}

}  // namespace

// ---- The day's messages through the composer and the transport --------------------------------

namespace {

TEST_F(Daily, ASentMessageWritesTheGatewaysReplyIntoTheListAndTheDailyRow)
{
    auto& G = g();
    G.mskullan = u"kullanici"_s;
    G.mssifre = u"sifre"_s;
    G.msbaslik = u"ABCDE KURS"_s;
    core::installSettings().smsTimeoutSeconds = 5;
    opf::SmsScreen screen;
    // An empty function replaces the result window, as there is no screen in this test.
    screen.showResults = [] {};
    opf::setSmsScreen(screen);
    // The gateway must be running before its address can be put into the settings, and has to live
    // until the send is over.
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "Ok 4711");
    core::installSettings().smsGatewayUrl = gw.url().toString();

    const qint64 a = student(u"11"_s, u"Ali Kaya"_s, u"9-A"_s, u"05321112233"_s);
    const qint64 b = student(u"12"_s, u"Banu Er"_s, u"9-A"_s, u"05321112234"_s);
    const qint64 rowA = daily(a, u"Ali Kaya"_s, u"9-A"_s, u"1"_s);
    const qint64 rowB = daily(b, u"Banu Er"_s, u"9-A"_s, u"2"_s, kDay, u"Ok 1"_s);  // sent before: unticked
    // Called only to fill the shared student cursor; the returned reference is not needed.
    students();
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    // The list must be placed in this shared cursor, because openComposer and smsGonder take no
    // list as an argument. The reference also lets the checks below see the replies written into
    // it.
    ResultSet& sill = platform::cursor(attendance::kSill);
    sill = attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"Tümü"_s);
    attendance::prepareSmsList(sill, true, kDay);
    G.mesajkim = u"devam7"_s;
    EXPECT_TRUE(sms::openComposer().isEmpty());
    const sms::BatchResult batch = sms::buildBatch({false, true, false, false}, true);
    // Two lines are listed, but the second has its Ok reply and is unticked, so one is left to
    // send.
    ASSERT_EQ(batch.rows, 1);
    EXPECT_EQ(opf::smsGonder(), u"Ok 4711");
    EXPECT_EQ(text(sill, 0, u"smsid1"), u"Ok 4711");
    // The unticked line keeps its older reply, in the list and in the table, so replies go only to
    // the rows that were sent.
    EXPECT_EQ(text(sill, 1, u"smsid1"), u"Ok 1");
    EXPECT_EQ(stored(G.sql_devam7, rowA, u"smsid1"_s).toString(), u"Ok 4711");
    EXPECT_EQ(stored(G.sql_devam7, rowB, u"smsid1"_s).toString(), u"Ok 1");
    // The prepared text says bugün; the body sent to the gateway has plain letters, bugun.
    EXPECT_TRUE(QString::fromUtf8(gw.lastBody()).contains(u"bugun derse girmemistir"_s)) << gw.lastBody().toStdString();
    // Takes the empty result function away again, since the screen setting would otherwise carry
    // over to later tests.
    opf::setSmsScreen({});
}

}  // namespace
