// The weekly timetable engine: position codec, the template editor's model over a small
// working copy, the two encodings as every reader sees them, saving with refused rows, the
// picker's write and the week print.

#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/report/pdf_text.h"
#include "timetable/position.h"
#include "timetable/template_model.h"
#include "timetable/timetable.h"
#include "timetable/week_print.h"
#include "timetable_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using namespace timetable;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(TimetablePosition, CodecBothWays)
{
    struct Case {
        int n, day, slot;
    };
    for (const Case c : {Case{1, 1, 1}, {20, 1, 20}, {21, 2, 1}, {40, 2, 20}, {100, 5, 20}, {101, 6, 1}, {121, 7, 1},
                         {140, 7, 20}}) {
        EXPECT_EQ(dayOf(c.n), c.day) << c.n;
        EXPECT_EQ(slotOf(c.n), c.slot) << c.n;
        EXPECT_EQ(butonno(c.day, c.slot), c.n) << c.n;
    }
    for (int bad : {0, -1, 141}) {
        EXPECT_EQ(dayOf(bad), 0);
        EXPECT_EQ(slotOf(bad), 0);
    }
    EXPECT_EQ(butonno(0, 5), 0);
    EXPECT_EQ(butonno(8, 1), 0);
    EXPECT_EQ(butonno(1, 21), 0);
    EXPECT_EQ(dayType(100), 0);
    EXPECT_EQ(dayType(101), 1);
    EXPECT_EQ(dayType(121), 2);
}

TEST(TimetablePosition, CellNamesLabelsAndPickerHeading)
{
    auto a = parseCellName(QStringLiteral("g105"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->day, 1);
    EXPECT_EQ(a->slot, 5);
    EXPECT_EQ(a->saat1, QStringLiteral("05:00"));
    auto b = parseCellName(QStringLiteral("g720"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->day, 7);
    EXPECT_EQ(b->slot, 20);
    EXPECT_EQ(b->saat1, QStringLiteral("20:00"));
    for (const char* bad : {"g821", "g000", "g121", "x105", "g1055"}) EXPECT_FALSE(parseCellName(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(cellName(7, 20), QStringLiteral("g720"));
    EXPECT_EQ(saat1(5), QStringLiteral("05:00"));

    EXPECT_EQ(pickerHeading(true, QStringLiteral(" 9A "), 3, 3), u8("Yeni Kayıt... 9A SINIFI Çarşamba GÜNÜ  3.SAAT"));
    EXPECT_EQ(pickerHeading(false, QStringLiteral("9A"), 3, 12), u8("Değişiklik... 9A SINIFI Çarşamba GÜNÜ 12.SAAT"));
}

// Teacher Ali (two branches) teaches 9A at 5 and 10B at 6; 9A is closed at 7, Ali at 8; one
// cleared row; a class-editor row without a position; a class whose name begins with X.
class TemplateModelTest : public testtt::TimetableTest {
protected:
    void SetUp() override
    {
        TimetableTest::SetUp();
        ali = teacher(u8("Ali Veli"), u8("Matematik"), 3, u8("Fizik"), 7);
        c9a = klass(QStringLiteral("9A"));
        c10b = klass(QStringLiteral("10B"));
        cxy = klass(QStringLiteral("XY"));
        r5 = templateRow(ali, u8("Ali Veli"), QStringLiteral("9A"), u8("Matematik"), 5);
        r6 = templateRow(ali, u8("Ali Veli"), QStringLiteral("10B"), u8("Fizik"), 6);
        r7 = templateRow(0, QStringLiteral("X"), QStringLiteral("9A"), QString(), 7);
        r8 = templateRow(ali, u8("Ali Veli"), QStringLiteral("X"), QString(), 8);
        picker = pickerRow(ali, u8("Ali Veli"), c9a, QStringLiteral("9A"), u8("Matematik"), 3, 1, 12);
        cleared = templateRow(0, QString(), QString(), QString(), 0);
        rxy = templateRow(ali, u8("Ali Veli"), QStringLiteral("XY"), u8("Fizik"), 9);
        ASSERT_GE(readAllRows(platform::cursor(kCurBirebirS)), 1);
    }
    std::unique_ptr<TemplateModel> open(int mode)
    {
        auto m = std::make_unique<TemplateModel>(platform::cursor(kCurBirebirS), mode);
        m->bind();
        return m;
    }
    void chooseBoth(TemplateModel& m, const QString& cls = QStringLiteral("9A"))
    {
        m.chooseTeacher(ali, u8("Ali Veli"), {{u8("Matematik"), 3}, {u8("Fizik"), 7}});
        m.chooseClass(cls == u"9A" ? c9a : c10b, cls);
    }
    qint64 keyAt(const TemplateModel& m, int grid, int n, int i = 0) { return m.cell(grid, n).rows.value(i, 0); }
    qint64 ali = 0, c9a = 0, c10b = 0, cxy = 0, r5 = 0, r6 = 0, r7 = 0, r8 = 0, picker = 0, cleared = 0, rxy = 0;
};

TEST_F(TemplateModelTest, DrawsBothGridsWithColoursAndExactX)
{
    auto m = open(2);
    chooseBoth(*m);
    EXPECT_EQ(g().br_ogt_id, ali);
    // Teacher grid: every row of the teacher by position.
    EXPECT_EQ(m->cell(kTeacherGrid, 5).caption, QStringLiteral("9A"));
    EXPECT_EQ(m->cell(kTeacherGrid, 5).colour, Colour::Cyan);
    EXPECT_EQ(m->cell(kClassGrid, 5).colour, Colour::Cyan);
    EXPECT_EQ(m->cell(kTeacherGrid, 6).colour, Colour::Grey);
    EXPECT_EQ(m->cell(kTeacherGrid, 8).caption, QStringLiteral("X"));
    EXPECT_EQ(m->cell(kTeacherGrid, 8).colour, Colour::Red);
    // Only the exact X closes: XY is an ordinary lesson.
    EXPECT_EQ(m->cell(kTeacherGrid, 9).caption, QStringLiteral("XY"));
    EXPECT_EQ(m->cell(kTeacherGrid, 9).colour, Colour::Grey);
    // Class grid: 9A's lesson, its closed hour; the class-editor row has no position.
    EXPECT_EQ(m->cell(kClassGrid, 5).caption, u8("Ali Veli"));
    EXPECT_EQ(m->cell(kClassGrid, 5).tooltip, u8("Ali Veli Matematik"));
    EXPECT_EQ(m->cell(kClassGrid, 7).caption, QStringLiteral("X"));
    EXPECT_EQ(m->cell(kClassGrid, 7).colour, Colour::Red);
    EXPECT_TRUE(m->cell(kClassGrid, 12).caption.isEmpty());
    for (int n = 1; n <= kCells; ++n) EXPECT_FALSE(m->cell(kTeacherGrid, n).rows.contains(cleared)) << n;
}

TEST_F(TemplateModelTest, CellMenuStates)
{
    auto m = open(2);
    chooseBoth(*m);
    struct Case {
        int grid, n;
        bool secmenu, silmenu;
        const char* ackapa;
        const char* kaydedilen;
    };
    for (const Case c : {
             Case{kTeacherGrid, 6, true, true, "", "9A"},          // teaches 10B then: still assignable
             Case{kTeacherGrid, 8, false, true, "AÇIK", "9A"},     // teacher's hour closed
             Case{kTeacherGrid, 10, true, false, "KAPALI", "9A"},  // empty everywhere
             Case{kClassGrid, 5, false, true, "", "Ali Veli"},     // the class has a lesson
             Case{kClassGrid, 7, false, true, "AÇIK", "Ali Veli"}, // the class's hour closed
         }) {
        ASSERT_TRUE(m->rightClick(c.grid, c.n));
        EXPECT_EQ(m->menu().secmenu, c.secmenu) << c.grid << "/" << c.n;
        EXPECT_EQ(m->menu().silmenu, c.silmenu) << c.grid << "/" << c.n;
        EXPECT_EQ(m->menu().ackapa, u8(c.ackapa)) << c.grid << "/" << c.n;
        EXPECT_EQ(m->menu().kaydedilen, u8(c.kaydedilen)) << c.grid << "/" << c.n;
        EXPECT_EQ(m->current(), c.n);
        EXPECT_EQ(m->currentGrid(), c.grid);
    }
    // Mode 1 has no cell menu.
    auto m1 = open(1);
    EXPECT_FALSE(m1->rightClick(kTeacherGrid, 3));
}

TEST_F(TemplateModelTest, AssignReusesClearedRowThenAddsAndRefusesWithoutChoices)
{
    auto m = open(2);
    EXPECT_EQ(m->assign(), u8("Sınıf seçimi yapılmadı"));  // both missing: the class message
    m->chooseClass(c9a, QStringLiteral("9A"));
    EXPECT_EQ(m->assign(), u8("Öğretmen seçimi yapılmadı"));
    EXPECT_TRUE(m->flaggedRows().isEmpty());

    m->chooseTeacher(ali, u8("Ali Veli"), {{u8("Matematik"), 3}, {u8("Fizik"), 7}});
    m->chooseLesson(1);
    const int rowsBefore = platform::cursor(kCurBirebirS).rowCount();
    ASSERT_TRUE(m->rightClick(kTeacherGrid, 6));
    EXPECT_TRUE(m->assign().isEmpty());
    // The cleared row was taken (the class-editor row without a position never is).
    EXPECT_EQ(keyAt(*m, kClassGrid, 6), cleared);
    EXPECT_EQ(platform::cursor(kCurBirebirS).rowCount(), rowsBefore);
    EXPECT_EQ(m->cell(kTeacherGrid, 6).caption, QStringLiteral("10B   9A"));
    EXPECT_EQ(m->cell(kTeacherGrid, 6).tooltip, u8("10B Fizik\n9A Fizik"));
    EXPECT_EQ(m->cell(kTeacherGrid, 6).colour, Colour::Cyan);
    EXPECT_EQ(m->cell(kClassGrid, 6).colour, Colour::Cyan);

    // No cleared row left: the next one is added at the end with a local key.
    ASSERT_TRUE(m->rightClick(kClassGrid, 10));
    EXPECT_TRUE(m->assign().isEmpty());
    EXPECT_EQ(platform::cursor(kCurBirebirS).rowCount(), rowsBefore + 1);
    EXPECT_LT(keyAt(*m, kClassGrid, 10), 0);
    EXPECT_EQ(m->flaggedRows().size(), 2);
}

TEST_F(TemplateModelTest, OpenClearsFirstRowSilClearsAllAndModeOneToggles)
{
    auto m = open(2);
    chooseBoth(*m);
    // A second class in Ali's hour 6 (a lesson for 9A beside 10B).
    ASSERT_TRUE(m->rightClick(kTeacherGrid, 6));
    ASSERT_TRUE(m->assign().isEmpty());
    ASSERT_EQ(m->cell(kTeacherGrid, 6).rows.size(), 2);
    // "sil" on the teacher cell clears both rows and the cyan class cell.
    ASSERT_TRUE(m->rightClick(kTeacherGrid, 6));
    m->sil();
    EXPECT_TRUE(m->cell(kTeacherGrid, 6).caption.isEmpty());
    EXPECT_TRUE(m->cell(kClassGrid, 6).caption.isEmpty());
    const platform::ResultSet& copy = platform::cursor(kCurBirebirS);
    for (qint64 key : {r6, cleared}) {
        const int row = m->rowOfKey(key);
        EXPECT_EQ(numberAt(copy, row, QStringLiteral("butonno")), 0);
        EXPECT_EQ(numberAt(copy, row, QStringLiteral("ogret_id")), 0);
        EXPECT_EQ(numberAt(copy, row, QStringLiteral("darum_b")), 1);
    }

    // "AÇIK" on a teacher cell holding two X rows clears only the first.
    templateRow(ali, u8("Ali Veli"), QStringLiteral("X"), QString(), 8);
    ASSERT_GE(readAllRows(platform::cursor(kCurBirebirS)), 1);
    auto m2 = open(2);
    chooseBoth(*m2);
    ASSERT_EQ(m2->cell(kTeacherGrid, 8).rows.size(), 2);
    EXPECT_EQ(m2->cell(kTeacherGrid, 8).caption, QStringLiteral("X   X"));  // not exactly X
    EXPECT_EQ(m2->cell(kTeacherGrid, 8).colour, Colour::Red);

    // Mode 1: an empty cell closes, an X cell opens, a lesson is left alone.
    auto m1 = open(1);
    chooseBoth(*m1);
    m1->click(kClassGrid, 30);
    EXPECT_EQ(m1->cell(kClassGrid, 30).caption, QStringLiteral("X"));
    const qint64 closedKey = keyAt(*m1, kClassGrid, 30);
    const int closedRow = m1->rowOfKey(closedKey);
    EXPECT_EQ(textAt(copy, closedRow, QStringLiteral("ogretmen")), QStringLiteral("X"));
    EXPECT_EQ(textAt(copy, closedRow, QStringLiteral("sinifadi")), QStringLiteral("9A"));
    EXPECT_EQ(numberAt(copy, closedRow, QStringLiteral("ogret_id")), 0);
    EXPECT_EQ(numberAt(copy, closedRow, QStringLiteral("butonno")), 30);
    m1->click(kClassGrid, 30);
    EXPECT_TRUE(m1->cell(kClassGrid, 30).caption.isEmpty());
    EXPECT_EQ(numberAt(copy, closedRow, QStringLiteral("butonno")), 0);
    m1->click(kTeacherGrid, 31);
    EXPECT_EQ(m1->cell(kTeacherGrid, 31).caption, QStringLiteral("X"));
    // The opened row was reused for the teacher's closed hour.
    EXPECT_EQ(keyAt(*m1, kTeacherGrid, 31), closedKey);
    m1->click(kTeacherGrid, 5);
    EXPECT_EQ(m1->cell(kTeacherGrid, 5).caption, QStringLiteral("9A"));
    EXPECT_EQ(m1->cell(kTeacherGrid, 5).rows, QList<qint64>{r5});
}

// A lesson placed in the template editor is found by the class editor and the teacher's
// screen; a picker lesson by the template editor and the booking grids; old rows of each
// kind stay where they were; a cleared row is found by none.
TEST_F(TemplateModelTest, BothEncodingsReachEveryReader)
{
    auto m = open(2);
    chooseBoth(*m);
    m->chooseLesson(1);
    ASSERT_TRUE(m->rightClick(kClassGrid, 47));  // Wednesday slot 7
    ASSERT_TRUE(m->assign().isEmpty());
    ASSERT_TRUE(m->rightClick(kClassGrid, 7));   // the class's closed hour: opened
    m->kapat();
    const SaveResult r = m->save();
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.written, 2);
    EXPECT_TRUE(m->flaggedRows().isEmpty());

    // Class editor and teacher's screen.
    ASSERT_GE(readClassRows(c9a), 1);
    const platform::ResultSet& cls = platform::cursor(kCurDersprog);
    QStringList places;
    for (int row = 0; row < cls.rowCount(); ++row)
        if (numberAt(cls, row, QStringLiteral("dersgun")) > 0)
            places << QStringLiteral("%1/%2/%3").arg(numberAt(cls, row, QStringLiteral("dersgun")))
                          .arg(numberAt(cls, row, QStringLiteral("saat2")))
                          .arg(textAt(cls, row, QStringLiteral("dersadi")).trimmed());
    places.sort();
    EXPECT_EQ(places, (QStringList{QStringLiteral("1/12/Matematik"), QStringLiteral("3/7/Fizik")}));
    EXPECT_EQ(teacherScreenCount(ali, 3), 1);
    const qint64 placed = keyAt(*m, kClassGrid, 47);
    EXPECT_EQ(stored(placed, QStringLiteral("ders_id")).toInt(), 7);
    EXPECT_EQ(stored(placed, QStringLiteral("sinif_id")).toLongLong(), c9a);
    EXPECT_EQ(stored(placed, QStringLiteral("saat1")).toString(), QStringLiteral("07:00"));
    // The old template row stays on its position only.
    EXPECT_EQ(bookingAt(5), QStringList{u8("9A/Ali Veli")});
    EXPECT_EQ(teacherScreenCount(ali, 1), 1);  // the old picker row (Monday 12) alone

    // A picker lesson: Tuesday slot 4 for 10B.
    g().a_sinif_a = QStringLiteral("10B");
    g().a_sinif_n = c10b;
    g().ak_gun = 2;
    g().ak_saat2 = 4;
    g().ak_saat1 = QStringLiteral("04:00");
    g().sql_yer = 0;
    ASSERT_TRUE(writePickedCell({u8("Ali Veli"), ali, u8("Fizik"), 7}));
    EXPECT_EQ(bookingAt(24), QStringList{u8("10B/Ali Veli")});
    ASSERT_GE(readAllRows(platform::cursor(kCurBirebirS)), 1);
    auto again = open(2);
    chooseBoth(*again, QStringLiteral("10B"));
    EXPECT_EQ(again->cell(kClassGrid, 24).caption, u8("Ali Veli"));
    EXPECT_EQ(again->cell(kTeacherGrid, 24).caption, QStringLiteral("10B"));
    // The old picker row (no position) stays out of the template editor and the booking grids.
    EXPECT_TRUE(again->cell(kTeacherGrid, 12).caption.isEmpty());
    EXPECT_TRUE(bookingAt(12).isEmpty());
    // The opened closed hour is seen by no reader.
    EXPECT_EQ(stored(r7, QStringLiteral("butonno")).toInt(), 0);
    EXPECT_EQ(stored(r7, QStringLiteral("dersgun")).toInt(), 0);
    EXPECT_TRUE(bookingAt(7).isEmpty());
    ASSERT_GE(readClassRows(0), 1);
    for (int row = 0; row < cls.rowCount(); ++row) EXPECT_EQ(numberAt(cls, row, QStringLiteral("dersgun")), 0);
}

TEST_F(TemplateModelTest, RefusedRowKeepsItsFlagAndTheSecondSaveWritesItAlone)
{
    auto m = open(2);
    chooseBoth(*m);
    // Delete and assign again at 5 (r5 comes back), close 9A at 11 (takes the cleared row)
    // and at 13 (a new row), and delete r6 through the teacher grid.
    ASSERT_TRUE(m->rightClick(kClassGrid, 5));
    m->sil();
    ASSERT_TRUE(m->rightClick(kClassGrid, 5));
    ASSERT_TRUE(m->assign().isEmpty());
    EXPECT_EQ(keyAt(*m, kClassGrid, 5), r5);
    ASSERT_TRUE(m->rightClick(kClassGrid, 11));
    m->kapat();
    EXPECT_EQ(keyAt(*m, kClassGrid, 11), cleared);
    ASSERT_TRUE(m->rightClick(kClassGrid, 13));
    m->kapat();
    ASSERT_TRUE(m->rightClick(kTeacherGrid, 6));
    m->sil();
    ASSERT_EQ(m->flaggedRows().size(), 4);  // r5, r6, cleared, the new row
    const int before = rowCount();

    ASSERT_GE(conn().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON wwdersprog WHEN OLD.rec_no = %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(r6)),
              0);
    SaveResult r = m->save();
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(r.message, u8("SQL bağlantı hatası (103)"));
    EXPECT_FALSE(r.reread);
    ASSERT_EQ(m->flaggedRows().size(), 1);
    EXPECT_EQ(m->keyOf(m->flaggedRows().first()), r6);
    EXPECT_EQ(rowCount(), before + 1);
    // The inserted row took its key: the cell holds it.
    const qint64 newKey = keyAt(*m, kClassGrid, 13);
    EXPECT_GT(newKey, 0);
    EXPECT_EQ(stored(newKey, QStringLiteral("ogretmen")).toString(), QStringLiteral("X"));
    EXPECT_EQ(stored(r6, QStringLiteral("butonno")).toInt(), 6);

    ASSERT_GE(conn().exec(QStringLiteral("DROP TRIGGER refuse")), 0);
    r = m->save();
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.reread);
    EXPECT_EQ(rowCount(), before + 1);  // never inserted twice
    EXPECT_EQ(stored(r6, QStringLiteral("butonno")).toInt(), 0);
    // After the re-read every cell is bound to the row of its position.
    const platform::ResultSet& copy = platform::cursor(kCurBirebirS);
    for (int grid : {kTeacherGrid, kClassGrid})
        for (int n = 1; n <= kCells; ++n)
            for (qint64 key : m->cell(grid, n).rows) {
                const int row = m->rowOfKey(key);
                ASSERT_GE(row, 0);
                EXPECT_EQ(numberAt(copy, row, QStringLiteral("butonno")), n);
            }
    EXPECT_EQ(m->cell(kClassGrid, 13).caption, QStringLiteral("X"));
    EXPECT_EQ(keyAt(*m, kClassGrid, 13), newKey);
    EXPECT_EQ(keyAt(*m, kClassGrid, 11), cleared);
}

TEST_F(TemplateModelTest, FailedRereadKeepsTheWorkingCopy)
{
    auto m = open(2);
    chooseBoth(*m);
    ASSERT_TRUE(m->rightClick(kClassGrid, 11));
    ASSERT_TRUE(m->assign().isEmpty());
    g().ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND yok_kolon = 1");
    const SaveResult r = m->save();
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.rereadFailed);
    EXPECT_EQ(g().hata, u8("Sql Bağlantı Hatası - Ders Prog"));
    EXPECT_EQ(m->cell(kClassGrid, 11).caption, u8("Ali Veli"));
    EXPECT_GT(platform::cursor(kCurBirebirS).rowCount(), 0);
    EXPECT_TRUE(m->flaggedRows().isEmpty());
}

class PickerWrite : public testtt::TimetableTest {};

TEST_F(PickerWrite, InsertThenUpdateKeepsClassDayAndSlot)
{
    const qint64 c = klass(QStringLiteral("11C"));
    const qint64 t = teacher(u8("Şule Öz"), u8("Kimya"), 9);
    g().a_sinif_a = QStringLiteral("11C");
    g().a_sinif_n = c;
    g().ak_gun = 7;
    g().ak_saat2 = 20;
    g().ak_saat1 = QStringLiteral("20:00");
    g().sql_yer = 0;
    ASSERT_TRUE(writePickedCell({u8("Şule Öz"), t, u8("Kimya"), 9}));
    const qint64 rec = opf::lastInsertKey();
    EXPECT_EQ(stored(rec, QStringLiteral("dersgun")).toInt(), 7);
    EXPECT_EQ(stored(rec, QStringLiteral("saat2")).toInt(), 20);
    EXPECT_EQ(stored(rec, QStringLiteral("saat1")).toString(), QStringLiteral("20:00"));
    EXPECT_EQ(stored(rec, QStringLiteral("butonno")).toInt(), 140);
    EXPECT_EQ(stored(rec, QStringLiteral("sinif_id")).toLongLong(), c);
    EXPECT_EQ(stored(rec, QStringLiteral("ders_id")).toInt(), 9);

    // An update from another cell's globals leaves class, day, slot and saat1 alone.
    g().sql_yer = rec;
    g().a_sinif_a = QStringLiteral("başka");
    g().ak_saat1 = QStringLiteral("01:00");
    ASSERT_TRUE(writePickedCell({QStringLiteral(""), 0, QString(), 0}));
    EXPECT_EQ(stored(rec, QStringLiteral("ogretmen")).toString(), QString());
    EXPECT_EQ(stored(rec, QStringLiteral("ogret_id")).toInt(), 0);
    EXPECT_EQ(stored(rec, QStringLiteral("sinifadi")).toString(), QStringLiteral("11C"));
    EXPECT_EQ(stored(rec, QStringLiteral("saat1")).toString(), QStringLiteral("20:00"));
    EXPECT_EQ(rowCount(), 1);

    g().sql_dersprog = QStringLiteral("yok_tablo");
    g().sql_yer = rec;
    EXPECT_FALSE(writePickedCell({u8("Şule Öz"), t, u8("Kimya"), 9}));
    EXPECT_EQ(g().hata, u8("SQL bağlantı hatası (103)"));
    g().sql_yer = 0;
    EXPECT_FALSE(writePickedCell({u8("Şule Öz"), t, u8("Kimya"), 9}));
    EXPECT_EQ(g().hata, u8("SQL bağlantı hatası (102)"));
}

// The picker refuses a closed hour of the class or the teacher and an hour the class or the
// teacher already holds, whichever encoding the other row carries; its own row is no conflict.
TEST_F(PickerWrite, RefusesClosedAndHeldHoursInEitherEncoding)
{
    const qint64 c9a = klass(QStringLiteral("9A"));
    const qint64 c10b = klass(QStringLiteral("10B"));
    const qint64 ali = teacher(u8("Ali Veli"), u8("Fizik"), 7);
    const qint64 veli = teacher(u8("Veli Can"), u8("Kimya"), 9);
    templateRow(0, QStringLiteral("X"), QStringLiteral("9A"), QString(), 1);      // 9A closed at Monday 1
    templateRow(ali, u8("Ali Veli"), QStringLiteral("X"), QString(), 2);           // Ali closed at Monday 2
    templateRow(veli, u8("Veli Can"), QStringLiteral("9A"), u8("Kimya"), 3);      // 9A's template lesson
    pickerRow(ali, u8("Ali Veli"), c10b, QStringLiteral("10B"), u8("Fizik"), 7, 1, 4);  // Ali in 10B, day and slot only
    const int before = rowCount();
    g().a_sinif_a = QStringLiteral("9A");
    g().a_sinif_n = c9a;
    g().ak_gun = 1;
    struct Case {
        int slot;
        const char* message;
    } cases[] = {{1, "Bu saat 9A sınıfı için kapalı."},
                 {2, "Bu saat Ali Veli için kapalı."},
                 {3, "9A sınıfının bu saatte dersi var: Veli Can Kimya"},
                 {4, "Ali Veli bu saatte 10B sınıfında derste."}};
    for (const Case& c : cases) {
        g().ak_saat2 = c.slot;
        g().ak_saat1 = QStringLiteral("%1:00").arg(c.slot, 2, 10, QChar(u'0'));
        g().sql_yer = 0;
        bool refused = false;
        EXPECT_FALSE(writePickedCell({u8("Ali Veli"), ali, u8("Fizik"), 7}, &refused)) << c.slot;
        EXPECT_TRUE(refused) << c.slot;
        EXPECT_EQ(g().hata, u8(c.message)) << c.slot;
    }
    EXPECT_EQ(rowCount(), before);
    // A free hour is written, and changing its lesson again is no conflict with itself.
    g().ak_saat2 = 5;
    g().ak_saat1 = QStringLiteral("05:00");
    g().sql_yer = 0;
    ASSERT_TRUE(writePickedCell({u8("Ali Veli"), ali, u8("Fizik"), 7}));
    g().sql_yer = opf::lastInsertKey();
    EXPECT_TRUE(writePickedCell({u8("Veli Can"), veli, u8("Kimya"), 9}));
    EXPECT_EQ(bookingAt(5), QStringList{u8("9A/Veli Can")});
}

TEST_F(PickerWrite, TeachersAreReadWithoutThePassword)
{
    teacher(u8("Zeki Ak"));
    teacher(u8("Çiğdem Er"));
    teacher(u8("Ahmet Can"));
    ASSERT_GE(readTeachers(), 1);
    const platform::ResultSet& rs = platform::cursor(kCurOgretmen);
    EXPECT_FALSE(rs.hasColumn(u"darum_s"));
    QStringList names;
    for (int pos = 0; pos < rs.count(); ++pos) names << textAt(rs, rs.rowAt(pos), QStringLiteral("adisoyadi")).trimmed();
    EXPECT_EQ(names, (QStringList{u8("Ahmet Can"), u8("Çiğdem Er"), u8("Zeki Ak")}));
    // Lessons of a teacher without branches: one blank.
    EXPECT_EQ(teacherLessons(rs, rs.rowAt(0)).size(), 1);
    EXPECT_TRUE(teacherLessons(rs, rs.rowAt(0)).first().name.isEmpty());
}

// The week print: position N's text is printed in the cell of day (N-1)/20+1, slot
// (N-1)%20+1.
class WeekPrintTest : public testtt::TimetableTest {};

TEST_F(WeekPrintTest, PositionTextInItsCell)
{
    QStringList texts;
    for (int n = 1; n <= kCells; ++n) texts << QStringLiteral("K%1").arg(n, 3, 10, QChar(u'0'));
    texts[46] = u8("9A Matematik\n10B Fizik");
    QString error;
    auto p = WeekPrint::prepare(texts, emptySill(), u8("Ali Veli"), &error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(g().kutucuk, 0);
    const QString pdf = workdir() + QStringLiteral("/hafta.pdf");
    ASSERT_TRUE(p->renderer().renderToPdf(pdf, &error)) << error.toStdString();
    const QString all = testutil::pdfText(pdf);
    EXPECT_TRUE(all.contains(u8("Ali Veli")));
    EXPECT_TRUE(all.contains(u8("Çarşamba")));

    // Cell geometry of the layout (1/10000 inch), read back in points at 72 dpi.
    const double margin = 4000, top = 2600 + 1500, slotW = 3000, rowH = 3600;
    const double dayW = (82677.165 - 2 * margin - slotW) / 7;
    auto cellText = [&](int n) {
        const int d = (n - 1) / 20, s = (n - 1) % 20;
        auto pt = [](double units) { return QString::number(int(units * 72 / 10000)); };
        QProcess proc;
        proc.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                    QStringLiteral("-x"), pt(margin + slotW + d * dayW + 100), QStringLiteral("-y"),
                    pt(margin + top + s * rowH + 100), QStringLiteral("-W"), pt(dayW - 200), QStringLiteral("-H"),
                    pt(rowH - 200), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        proc.waitForFinished(30000);
        return QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    };
    for (int n : {1, 20, 21, 40, 100, 101, 121, 140}) EXPECT_EQ(cellText(n), QStringLiteral("K%1").arg(n, 3, 10, QChar(u'0')));
    EXPECT_EQ(cellText(47), u8("9A Matematik 10B Fizik"));
}

TEST_F(WeekPrintTest, ClassPrintListsTheClassStudentsOrOneEmptyRow)
{
    platform::ResultSet students({platform::ColumnDef::text(QStringLiteral("no"), 10),
                                  platform::ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                                  platform::ColumnDef::text(QStringLiteral("sinif"), 15)});
    auto add = [&](const char* no, const char* name, const char* cls) {
        const int r = students.appendRow();
        students.setValue(r, 0, u8(no));
        students.setValue(r, 1, u8(name));
        students.setValue(r, 2, u8(cls));
    };
    add("12", "Ece Su", "9A ");
    add("13", "Can Ay", "10B");
    add("14", "Ufuk Er", "9A");
    const platform::ResultSet sill = classSill(students, QStringLiteral("9A"));
    ASSERT_EQ(sill.rowCount(), 2);
    EXPECT_EQ(sill.text(0, sill.columnIndex(u"adisoyadi")), u8("Ece Su"));
    const platform::ResultSet none = classSill(students, QStringLiteral("11C"));
    ASSERT_EQ(none.rowCount(), 1);
    EXPECT_EQ(none.column(none.columnIndex(u"adisoyadi")).width, 1);

    QString error;
    auto p = WeekPrint::prepare(QStringList(140), platform::ResultSet(sill), QStringLiteral("9A"), &error);
    ASSERT_TRUE(p) << error.toStdString();
    const QString pdf = workdir() + QStringLiteral("/sinif.pdf");
    ASSERT_TRUE(p->renderer().renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf);
    EXPECT_TRUE(text.contains(u8("Ece Su")));
    EXPECT_TRUE(text.contains(u8("Ufuk Er")));
    EXPECT_FALSE(text.contains(u8("Can Ay")));
}

}  // namespace
