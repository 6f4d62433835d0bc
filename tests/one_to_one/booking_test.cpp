// The booking grid's model: the week rule and cell numbers, the selection and save checks,
// the popup entries, and the writes (a booking, a copy of the week ahead) on the database.

#include "core/globals.h"
#include "core/opf.h"
#include "core/write_faults.h"
#include "one_to_one/booking.h"
#include "one_to_one/lessons.h"
#include "one_to_one/prints.h"
#include "one_to_one/sheets.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using namespace one_to_one;
using platform::ResultSet;

namespace {

// Checks the booking model first in memory and then against a database. The plain tests build a
// BookingModel, mark cells by hand and read the verdicts, while the BookingDb tests insert
// lessons, load a week with kutucuklar and count what a copy, save or deletion leaves in the
// table. The calls build on each other: aktifgun is set before tarihler, the persons before the
// load, and secildi before the lesson in the box and the save. Today is passed in as a fixed date,
// so the date limits don't depend on the clock.
const QDate kToday(2023, 3, 8);  // a Wednesday

// A model with both persons chosen and the cell Wednesday slot 3 selected, nothing drawn.
BookingModel chosenPair()
{
    BookingModel m;
    m.aktifgun = kToday;
    // Works out the dates of the week from aktifgun, so it has to come after that assignment and
    // before a cell is selected.
    m.tarihler();
    // A teacher has four places for lessons, each a name and a code. Unused ones stay empty.
    m.ogt = {QStringLiteral("AYŞE KAYA"), 7, {{QStringLiteral("Matematik"), 5}, {QStringLiteral("Fizik"), 6}, {}, {}}};
    m.ogr.name = QStringLiteral("ALİ ŞEN");
    m.ogr.id = 11;
    // Selecting the cell also puts its date and slot in the box. Wednesday of this week is kToday
    // itself, so the untouched model raises no past-date question.
    m.secildi(3, 3);
    m.box.lessonName = QStringLiteral("Matematik");
    m.box.lessonCode = 5;
    return m;
}

// Marks a lesson in memory without touching a table. With pair set, the cell counts as a lesson
// with the teacher now chosen, otherwise as a lesson with someone else.
void book(BookingModel& m, Side side, int day, int slot, const QString& lesson, bool pair = false)
{
    Cell& c = m.grid(side).at(day, slot);
    // The caption is the lesson count as text, and count() reads it back, so booking the same cell
    // twice gives 2.
    c.caption = QString::number(c.count() + 1);
    c.comment = lesson;
    c.state = pair ? CellState::Pair : CellState::Booked;
}

TEST(BookingWeek, SundayShowsTheComingWeekAndCellsNumberByDayAndSlot)
{
    // A Sunday already belongs to the coming week, so the 12th leads forward to the 13th, while
    // Saturday the 11th still goes back to the 6th.
    EXPECT_EQ(weekMonday(QDate(2023, 3, 12)), QDate(2023, 3, 13));  // Sunday
    EXPECT_EQ(weekMonday(QDate(2023, 3, 13)), QDate(2023, 3, 13));  // Monday
    EXPECT_EQ(weekMonday(QDate(2023, 3, 11)), QDate(2023, 3, 6));   // Saturday
    // Days count from 1 for Monday, so day 6 is five days after the 6th.
    EXPECT_EQ(dayHeader(QDate(2023, 3, 6), 6), QStringLiteral("11/03 C.tsi"));
    // Cells are numbered from 1, with 20 slots a day: (3 - 1) * 20 + 12 = 52, and the last cell is
    // 6 * 20 + 20 = 140. A day outside the week gives 0, which is no cell.
    EXPECT_EQ(cellNumber(3, 12), 52);
    EXPECT_EQ(cellNumber(7, 20), 140);
    EXPECT_EQ(cellNumber(0, 5), 0);
    int d = 0, s = 0;
    ASSERT_TRUE(parseCellName(QStringLiteral("gun3_12"), &d, &s));
    EXPECT_EQ(QPair(d, s), QPair(3, 12));
    // The name is well formed, but the week ends at day 7, so it is refused.
    EXPECT_FALSE(parseCellName(QStringLiteral("gun8_1"), &d, &s));

    // Timetable positions: X mod 20 = 0 is slot 20 of the day before the next; 0 is skipped.
    BookingModel m;
    // Position 40 divides evenly and is day 2, slot 20. Position 21 is one past day 1 and so day
    // 2, slot 1. The name X closes the hour for good, while another name makes it a class lesson.
    m.musait = {{40, QStringLiteral("9-A"), {}, 7}, {0, QStringLiteral("X"), {}, 7}, {21, QStringLiteral("X"), {}, 7}};
    m.sifirla(Side::Teacher);
    EXPECT_EQ(m.ogt_kutu.at(2, 20).state, CellState::ClassLesson);
    EXPECT_EQ(m.ogt_kutu.at(2, 20).tooltip, QStringLiteral("9-A SınıfDersi\r"));
    EXPECT_EQ(m.ogt_kutu.at(2, 1).state, CellState::ClosedForGood);
    // Counting the closed cells shows that position 0 was dropped and did not land in some other
    // cell: both it and 21 carry X, but one cell is closed.
    int closed = 0;
    for (const Cell& c : m.ogt_kutu.cells) closed += c.state == CellState::ClosedForGood;
    EXPECT_EQ(closed, 1);
}

TEST(BookingRules, SelectionChecksTheLastFiringCheckWins)
{
    struct Case {
        const char* name;
        std::function<void(BookingModel&)> setUp;
        // hata1 reports a lesson already booked and hata2 an hour that is not available. note is
        // information and blocks nothing.
        QString hata1, hata2, note;
    };
    // A single dot stands for no objection, so a message compares unequal to it and an empty
    // string is not the normal value.
    const QString dot = QStringLiteral(".");
    const std::vector<Case> cases{
        {"free", [](BookingModel&) {}, dot, dot, {}},
        {"student has a lesson", [](BookingModel& m) { book(m, Side::Student, 3, 3, QStringLiteral("Fizik")); },
         QStringLiteral("Öğrencinin zaten dersi var, kayıt yapılamaz"), dot, {}},
        {"student's class lesson", [](BookingModel& m) { m.ogr_kutu.at(3, 3).state = CellState::ClassLesson; }, dot,
         QStringLiteral("Öğrencinin bu saatte sınıf dersi var, birebir için seçilemez"), {}},
        {"teacher closed for good", [](BookingModel& m) { m.ogt_kutu.at(3, 3).state = CellState::ClosedForGood; }, dot,
         QStringLiteral("Öğretmenin ders saati birebir için müsait değil"), {}},
        {"teacher's class lesson notes it",
         [](BookingModel& m) {
             // A class lesson of the teacher does not stop the booking, whereas the same state on
             // the student's side gives a message. The note is the start of the tooltip, here 21
             // characters: 19 for the name, the carriage return and one letter more.
             m.ogt_kutu.at(3, 3).state = CellState::ClassLesson;
             m.ogt_kutu.at(3, 3).tooltip = QStringLiteral("10-FEN-A SınıfDersi\rmore");
         },
         dot, dot, QStringLiteral("10-FEN-A SınıfDersi\rm")},
        {"both closed this week: the student's message",
         [](BookingModel& m) {
             // hata2 holds one message. Both checks fire here and the student's comes later, so it
             // replaces the teacher's.
             m.ogt_kutu.at(3, 3).state = CellState::ClosedWeek;
             m.ogr_kutu.at(3, 3).state = CellState::ClosedWeek;
         },
         dot, QStringLiteral("Öğrencinin ders saati bu hafta için müsait değil"), {}},
        {"teacher closed this week", [](BookingModel& m) { m.ogt_kutu.at(3, 3).state = CellState::ClosedWeek; }, dot,
         QStringLiteral("Öğretmenin ders saati bu hafta için müsait değil"), {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh model, so marks from one case can't reach the next.
        BookingModel m = chosenPair();
        c.setUp(m);
        const BookingModel::Verdict v = m.selectionChecks(3, 3);
        EXPECT_EQ(v.hata1, c.hata1) << c.name;
        EXPECT_EQ(v.hata2, c.hata2) << c.name;
        EXPECT_EQ(v.note, c.note) << c.name;
    }
}

TEST(BookingRules, SaveChecksEachWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void(BookingModel&)> setUp;
        QString expected;
        bool answer = true;  // to the past-date question
    };
    // The last day that can still be booked. The refusal for day 100 must name this day and not
    // the one asked for.
    const QString latest = kToday.addDays(99).toString(QStringLiteral("dd/MM/yyyy"));
    // Each case changes one thing in a model that would pass, so the message belongs to that
    // change. The limits are tried on both sides: 19 students pass and 20 don't, 99 days ahead
    // pass and 100 don't.
    const std::vector<Case> cases{
        {"nothing wrong", [](BookingModel&) {}, QStringLiteral(".")},
        {"bbmax1 0 means no limit",
         [](BookingModel& m) {
             // Five lessons with this teacher in one subject are well over bbmax2, yet the save
             // passes. A total of 0 therefore switches off the limits per teacher and per lesson
             // too.
             m.ogr.bbmax2 = 3;
             for (int d = 1; d <= 5; ++d) book(m, Side::Student, d, 1, QStringLiteral("Matematik"), true);
         },
         QStringLiteral(".")},
        {"weekly total reached, also for a change",
         [](BookingModel& m) {
             // The limit is reached at equality: five lessons booked with a limit of 5 leave no
             // room for another. Lessons with other teachers count as well.
             m.ogr.bbmax1 = 5;
             for (int d = 1; d <= 5; ++d) book(m, Side::Student, d, 1, QStringLiteral("Kimya"));
         },
         QStringLiteral("Bir haftada alabileceğiniz en fazla ders sayısı :  5")},
        {"per teacher",
         [](BookingModel& m) {
             m.ogr.bbmax1 = 9;
             // bbmax2 serves both the teacher and the lesson. There are two lessons with this
             // teacher, which reaches it, but one in Matematik, so the teacher's message stands.
             m.ogr.bbmax2 = 2;
             book(m, Side::Student, 1, 1, QStringLiteral("Matematik"), true);
             book(m, Side::Student, 2, 1, QStringLiteral("Fizik"), true);
         },
         QStringLiteral("AYŞE KAYA - Öğretmenden alabileceğiniz en fazla ders sayısı :  2")},
        {"per lesson comes last",
         [](BookingModel& m) {
             m.ogr.bbmax1 = 9;
             m.ogr.bbmax2 = 2;
             // The padding must not make a second subject. Both cells count as Matematik, so the
             // teacher and lesson limits are reached together and the later message is the one
             // returned.
             book(m, Side::Student, 1, 1, QStringLiteral("Matematik  "), true);
             book(m, Side::Student, 2, 1, QStringLiteral("Matematik"), true);
         },
         QStringLiteral("Matematik Dersinden alabileceğiniz en fazla etüt sayısı :  2")},
        {"teacher full at 20",
         [](BookingModel& m) { m.ogt_kutu.at(3, 3).caption = QStringLiteral("20"); },
         QStringLiteral("Öğretmenin aynı anda çalışabileceği maksimum öğrenci sayısı :  20")},
        {"teacher at 19 takes one more", [](BookingModel& m) { m.ogt_kutu.at(3, 3).caption = QStringLiteral("19"); },
         QStringLiteral(".")},
        {"today + 99 accepted", [](BookingModel& m) { m.box.date = kToday.addDays(99); }, QStringLiteral(".")},
        {"today + 100 refused", [](BookingModel& m) { m.box.date = kToday.addDays(100); },
         QStringLiteral("Etüt alabileceğiniz en son tarih : ") + latest},
        {"past date cancelled", [](BookingModel& m) { m.box.date = kToday.addDays(-1); },
         QStringLiteral("Geçmiş tarihli kayıt iptal edildi"), false},
        {"past date confirmed", [](BookingModel& m) { m.box.date = kToday.addDays(-1); }, QStringLiteral(".")},
        {"no teacher", [](BookingModel& m) { m.ogt.id = -1; }, QStringLiteral("Öğretmen Seçimi Yapılmadı")},
        {"no student", [](BookingModel& m) { m.ogr.id = -1; }, QStringLiteral("Öğrenci Seçimi Yapılmadı")},
        {"no date", [](BookingModel& m) { m.box.date = QDate(); }, QStringLiteral("Tarih seçimi yapılmadı")},
        {"no slot", [](BookingModel& m) { m.box.slot.clear(); }, QStringLiteral("Saat seçimi yapılmadı")},
        {"a selection conflict",
         [](BookingModel& m) { m.hata1 = QStringLiteral("Öğrencinin zaten dersi var, kayıt yapılamaz"); },
         QStringLiteral("Öğrencinin zaten dersi var, kayıt yapılamaz")},
        {"a fee of five digits", [](BookingModel& m) { m.ogr.bbucret1 = 10000; },
         QStringLiteral("Öğrencinin birebir ücreti 4 haneyi aşıyor")},
    };
    for (const Case& c : cases) {
        BookingModel m = chosenPair();
        c.setUp(m);
        bool asked = false;
        // The callback stands in for the question to the user and records that it was called.
        // Answering false turns a past date into the cancelled message.
        EXPECT_EQ(m.saveChecks(kToday, [&] { asked = true; return c.answer; }), c.expected) << c.name;
        // The question may come up for a real date before today and in no other case. A missing
        // date is refused without asking.
        EXPECT_EQ(asked, m.box.date.isValid() && m.box.date < kToday) << c.name;
    }
}

TEST(BookingPopup, EntriesByStateAndCount)
{
    struct Case {
        CellState state;
        int count;
        // The expected popup entries: close the hour, open it, delete the lesson, print its slip.
        bool kapali, acik, sil, fis;
    };
    // Closing is offered for a free hour and opening for one closed this week. Delete needs
    // exactly one lesson, so with three in the cell it is withheld while the slip stays. Hours
    // fixed by the timetable offer none of these.
    const std::vector<Case> cases{
        {CellState::Free, 0, true, false, false, false},
        {CellState::ClosedWeek, 0, false, true, false, false},
        {CellState::Booked, 1, false, false, true, true},
        {CellState::Pair, 1, false, false, true, true},
        {CellState::Booked, 3, false, false, false, true},
        {CellState::ClosedForGood, 0, false, false, false, false},
        {CellState::ClassLesson, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        Cell cell;
        cell.state = c.state;
        // An empty cell has no caption at all, so 0 is not written as text.
        if (c.count) cell.caption = QString::number(c.count);
        const PopupEntries e = popupFor(cell);
        EXPECT_TRUE(e.kaydet);
        EXPECT_EQ(e.kapali, c.kapali) << int(c.state) << " " << c.count;
        EXPECT_EQ(e.acik, c.acik) << int(c.state) << " " << c.count;
        EXPECT_EQ(e.sil, c.sil) << int(c.state) << " " << c.count;
        EXPECT_EQ(e.fis, c.fis) << int(c.state) << " " << c.count;
        // The message entry goes with the slip: both need at least one lesson in the cell.
        EXPECT_EQ(e.sms, c.fis);
    }
}

// Runs each test once per database driver. The helpers insert lessons directly, bypassing the
// model, so a test controls the exact rows it starts from.
class BookingDb : public testenv::DbBothTest {
protected:
    const QDate monday{2023, 3, 6};

    // The defaults describe a plain lesson that was held, in branch 1 and of kind 1. Names are
    // built from the ids, so a test can pick out a row by either. A failed insert returns -1.
    qint64 lesson(qint64 ogt, qint64 ogr, QDate day, int slot, int sonuc = 1, qint64 kurum = 1, int derstur = 1)
    {
        return conn()
            .insertRow(table(), {{QStringLiteral("derstar"), day},
                                 {QStringLiteral("saat1"), slot},
                                 {QStringLiteral("ogrenci"), QStringLiteral("Öğrenci %1").arg(ogr)},
                                 {QStringLiteral("ogretmen"), QStringLiteral("Öğretmen %1").arg(ogt)},
                                 {QStringLiteral("ogt_id"), ogt},
                                 {QStringLiteral("ogr_id"), ogr},
                                 {QStringLiteral("derstur"), derstur},
                                 {QStringLiteral("sonuc"), sonuc},
                                 {QStringLiteral("darum_a"), kurum},
                                 {QStringLiteral("sezon"), g().ak_sezon}})
            .value_or(-1);
    }
    QString table() const { return g().sql_birebir.toString(); }
    // Deleted lessons stay in the table with darum_a no longer positive, so they are left out
    // here. A failed query counts as -1, which can't be mistaken for an expected number.
    int live(const QString& where, platform::Params p = {})
    {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE darum_a > 0 AND %2").arg(table(), where), p)
            .value_or(-1)
            .toInt();
    }
    BookingModel teacherWeek(qint64 teacher)
    {
        BookingModel m;
        m.aktifgun = monday;
        m.tarihler();
        m.ogt.id = teacher;
        m.ogt.name = QStringLiteral("Öğretmen %1").arg(teacher);
        // EXPECT is used because ASSERT can't leave a function that returns a value.
        EXPECT_TRUE(m.kutucuklar(true, true));
        return m;
    }
    // The week n weeks ahead as a half-open range: b is the next Monday and is compared with <, so
    // no day falls into two weeks.
    platform::Params week(int n)
    {
        return {{QStringLiteral("a"), monday.addDays(7 * n)}, {QStringLiteral("b"), monday.addDays(7 * n + 7)}};
    }
};

TEST_P(BookingDb, WeekCopyReplacesTheTargetWeekOfThisBranchOnly)
{
    lesson(7, 11, monday, 1, 0);                 // source, not held
    // Although a Sunday opens on the coming week, its lessons belong to the week that began on the
    // Monday before.
    lesson(7, 12, monday.addDays(6), 2);         // source on the Sunday
    lesson(7, 13, monday.addDays(8), 3);         // target week: another student's lesson goes
    lesson(7, 14, monday.addDays(9), 4, 1, 2);   // target week, another branch: stays
    lesson(7, 15, monday.addDays(15), 5);        // two weeks ahead: stays on a 1-week copy
    BookingModel m = teacherWeek(7);
    // Loading takes the week shown and no more. These two rows are what the copy works from.
    ASSERT_EQ(m.birebir.size(), 2);
    QString error;
    ASSERT_TRUE(m.hafta_aktar(Side::Teacher, 1, &error)) << error.toStdString();
    EXPECT_EQ(live(QStringLiteral("ogr_id = 13")), 0);
    EXPECT_EQ(live(QStringLiteral("ogr_id = 14")), 1);
    EXPECT_EQ(live(QStringLiteral("ogr_id = 15")), 1);
    // Students 11 and 12 have arrived and 13 has been replaced. The row of branch 2 lies in the
    // same week and is left out by the condition.
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b AND darum_a = 1"), week(1)), 2);
    // The source lesson was marked as not held with sonuc 0. Its copy is a new lesson and starts
    // with 1.
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b AND sonuc = 1 AND ogr_id = 11"), week(1)), 1);
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b"), week(0)), 2);  // the week shown stays
}

TEST_P(BookingDb, ThreeWeekCopyLeavesTheWeeksBetweenAndClosedSlotsStayClosed)
{
    lesson(7, 11, monday, 1);
    // A closed hour is stored as a row of kind 7 with KAPALI in place of the student. It is
    // inserted here directly because lesson() would give it a student id.
    conn().insertRow(table(), {{QStringLiteral("derstar"), monday.addDays(1)},
                               {QStringLiteral("saat1"), 2},
                               {QStringLiteral("ogrenci"), kKapali},
                               {QStringLiteral("ogretmen"), QStringLiteral("Öğretmen 7")},
                               {QStringLiteral("ogt_id"), 7},
                               {QStringLiteral("derstur"), 7},
                               {QStringLiteral("darum_a"), 1},
                               {QStringLiteral("sezon"), g().ak_sezon}});
    lesson(7, 12, monday.addDays(7), 1);
    lesson(7, 12, monday.addDays(14), 1);
    BookingModel m = teacherWeek(7);
    QString error;
    ASSERT_TRUE(m.hafta_aktar(Side::Teacher, 3, &error));
    // A copy three weeks ahead writes to week 3 alone, so weeks 1 and 2 keep the one lesson each
    // had.
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b"), week(1)), 1);
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b"), week(2)), 1);
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b"), week(3)), 2);
    // The copied closure must keep its kind, its name and an id of 0, or it would turn into a
    // lesson with a student.
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b AND derstur = 7 AND ogr_id = 0 AND ogrenci = 'KAPALI'"),
                   week(3)),
              1);
}

TEST_P(BookingDb, AFailingInsertLeavesTheTargetWeekWhole)
{
    lesson(7, 11, monday, 1);
    lesson(7, 99, monday, 2);
    lesson(7, 13, monday.addDays(8), 3);
    BookingModel m = teacherWeek(7);
    // Set after the source rows are in, so that it stops the copy and not the preparation. The
    // copy has to write student 99 and fails there.
    testenv::refuseRows(conn(), table(), QStringLiteral("ogrenci"), QStringLiteral("Öğrenci 99"));
    QString error;
    EXPECT_FALSE(m.hafta_aktar(Side::Teacher, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    // The one row is student 13's old lesson. Neither its removal nor a copy of student 11 may
    // remain, so the clearing and the inserts succeed or fail together.
    EXPECT_EQ(live(QStringLiteral("derstar >= :a AND derstar < :b"), week(1)), 1);
    EXPECT_EQ(live(QStringLiteral("ogr_id = 13")), 1);
}

TEST_P(BookingDb, ASaveBooksThePairAndASecondPressWritesNothing)
{
    // Slots count from 1 and this table from 0, so index 2 is the clock time of slot 3, which the
    // save stores in saat2.
    g()._derssaat[2][0] = QStringLiteral("10:40");
    BookingModel m;
    m.aktifgun = monday;
    m.tarihler();
    m.ogt = {QStringLiteral("Öğretmen 7"), 7, {{QStringLiteral("Matematik"), 5}, {}, {}, {}}};
    m.ogr.name = QStringLiteral("Öğrenci 11");
    m.ogr.id = 11;
    ASSERT_TRUE(m.kutucuklar(true, true));
    m.secildi(2, 3);
    m.box.lessonName = QStringLiteral("Matematik");
    m.box.lessonCode = 5;
    // Today is given as the Monday, so the Tuesday chosen is not in the past and the answer is not
    // needed.
    ASSERT_TRUE(m.save(monday, [] { return true; })) << m.hata.toStdString();
    // The cells are updated by the save itself, without loading the week again.
    EXPECT_EQ(m.ogt_kutu.at(2, 3).state, CellState::Pair);
    EXPECT_EQ(m.ogr_kutu.at(2, 3).caption, QStringLiteral("1"));
    // dbfyer counts from 0 and cells from 1: day 2, slot 3 is cell 23 and so index 22. A positive
    // value there ties the cell to its table row.
    EXPECT_GT(m.dbfyer[size_t(cellNumber(2, 3) - 1)], 0);
    // Without a new selection the second press is refused, and the count below stays at 1.
    EXPECT_FALSE(m.save(monday, [] { return true; }));
    EXPECT_EQ(live(QStringLiteral("saat2 = '10:40' AND derstur = 1 AND sonuc = 1")), 1);

    // Selected again, it is the pair's lesson: a change of the same row.
    m.secildi(2, 3);
    m.box.lessonName = QStringLiteral("Fizik");
    ASSERT_TRUE(m.save(monday, [] { return true; }));
    // Still one row for the student: the new subject was written over the old one and not added
    // beside it.
    EXPECT_EQ(live(QStringLiteral("ogr_id = 11")), 1);
    EXPECT_EQ(m.ogr_kutu.at(2, 3).comment, QStringLiteral("Fizik"));
}

TEST_P(BookingDb, CloseOpenAndDeleteOnOneSide)
{
    BookingModel m = teacherWeek(7);
    m.ogr.id = 11;
    m.ogr.name = QStringLiteral("Öğrenci 11");
    // The first load had no student chosen, so the week is read again to fill the student's side.
    ASSERT_TRUE(m.kutucuklar(true, true));
    m.secildi(4, 2);
    ASSERT_TRUE(m.closeHour(Side::Student));
    EXPECT_EQ(m.ogr_kutu.at(4, 2).state, CellState::ClosedWeek);
    // The closure belongs to one person. The teacher can still be booked with someone else at this
    // hour.
    EXPECT_EQ(m.ogt_kutu.at(4, 2).state, CellState::Free);
    EXPECT_EQ(m.hata, QStringLiteral("Öğrencinin ders saati bu hafta için müsait değil"));
    // After closing, the message came straight from closeHour. Loading and selecting again shows
    // that the stored row leads to the same message through hata2.
    m.kutucuklar(true, true);
    m.secildi(4, 2);
    EXPECT_EQ(m.hata2, QStringLiteral("Öğrencinin ders saati bu hafta için müsait değil"));
    ASSERT_TRUE(m.openHour(Side::Student, 4, 2));
    EXPECT_EQ(m.ogr_kutu.at(4, 2).state, CellState::Free);
    EXPECT_EQ(live(QStringLiteral("derstur = 7")), 0);
    // Gone from the loaded rows too, so neither the week copy nor the prints bring it back.
    for (const LessonRow& r : m.birebir) EXPECT_NE(r.derstur, 7) << r.rec_no;
    // Passing null here shows that the error text is optional.
    ASSERT_TRUE(m.hafta_aktar(Side::Student, 1, nullptr));
    EXPECT_EQ(live(QStringLiteral("derstur = 7")), 0);

    // Four days after Monday is day 5, so this is the cell selected below.
    lesson(7, 11, monday.addDays(4), 6);
    m.kutucuklar(true, true);
    m.secildi(5, 6);
    ASSERT_TRUE(m.deleteLessons(Side::Student));
    EXPECT_EQ(live(QStringLiteral("ogr_id = 11")), 0);
    // One table row is shown on both grids, so deleting it from the student's side frees the
    // teacher's cell too.
    EXPECT_EQ(m.ogt_kutu.at(5, 6).state, CellState::Free);
}

TEST_P(BookingDb, TheDaySheetFromItsOwnReadMatchesTheSheetOfTheWholeRows)
{
    const QDate day = monday.addDays(2);
    lesson(7, 11, day, 3);
    lesson(7, 12, day, 3);           // same slot: a second line for the teacher
    // A lesson not held still belongs on the sheet and is expected below under as1.
    lesson(5, 13, day, 1, 0);
    lesson(5, 14, day.addDays(1), 2);  // another date
    lesson(5, 15, day, 4, 1, 2);       // another branch
    lesson(5, 16, day, 5, 1, 1, 9);    // kind 9 is not a lesson of the sheet
    // bbcarsaf takes no date and reads the day from this global.
    g().ilktar = day;
    ResultSet sheet;
    QString notice;
    ASSERT_TRUE(bbcarsaf(&sheet, &notice)) << notice.toStdString();
    ResultSet all;
    ASSERT_GE(readSeason(all, day), 1);
    // The same sheet by the other way: all columns are read first and then reduced to lessons.
    // Comparing cell by cell catches a column that the sheet's own shorter read leaves out.
    const ResultSet expected = daySheet(day, lessonsOf(all), ResultSet(), ResultSet());
    // Teacher 5 needs one line, and teacher 7 needs two because students 11 and 12 share slot 3.
    ASSERT_EQ(sheet.rowCount(), 3);
    ASSERT_EQ(sheet.rowCount(), expected.rowCount());
    ASSERT_EQ(sheet.columnCount(), expected.columnCount());
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            EXPECT_EQ(sheet.text(r, c), expected.text(r, c)) << r << " " << c;
    EXPECT_EQ(sheet.text(0, sheet.columnIndex(u"adsoyad")), QStringLiteral("Öğretmen 5"));
    EXPECT_EQ(sheet.text(0, sheet.columnIndex(u"as1")), QStringLiteral("Öğrenci 13"));
    // Slots 4 and 5 stay empty although teacher 5 has rows there: one belongs to another branch,
    // the other is of kind 9.
    EXPECT_EQ(sheet.text(0, sheet.columnIndex(u"as4")), QString());
    EXPECT_EQ(sheet.text(0, sheet.columnIndex(u"as5")), QString());
    EXPECT_EQ(sheet.text(2, sheet.columnIndex(u"as3")), QStringLiteral("Öğrenci 12"));
    EXPECT_EQ(sheet.number(1, sheet.columnIndex(u"nnn")), platform::Decimal::fromInt(1));
}

// Supplies the drivers as the test parameter. Without it the TEST_P bodies above would be compiled
// but not run.
KURUM_BOTH_DRIVERS(BookingDb);

}  // namespace
