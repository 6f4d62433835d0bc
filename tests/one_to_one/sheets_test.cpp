// The lists behind the one-to-one prints and screens: monthly table cells, the day sheet's
// lines, the ";" file, the lesson list's filters, penalties, statistics and homework dates.

#include "core/globals.h"
#include "one_to_one/sheets.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace one_to_one;
using platform::ColumnDef;
using platform::ResultSet;

namespace {

// The ids come from a hash of the name: the same name gives the same id, so a student's lessons
// stay together, and the range 1 to 1000 keeps clear of 0, which the statistics test uses for a
// closed hour. rec_no is not set here.
LessonRow lesson(const QString& student, const QString& teacher, QDate day, int slot, const QString& topic = {})
{
    LessonRow r;
    r.ogrenci = student;
    r.ogretmen = teacher;
    r.derstar = day;
    r.saat1 = slot;
    r.konu = topic;
    r.ogr_id = qHash(student) % 1000 + 1;
    r.ogt_id = qHash(teacher) % 1000 + 1;
    r.derstur = 1;
    r.sonuc = 1;
    return r;
}

TEST(MonthlyTable, ThreeLessonsOfOneSlotNameTheFirstAndCountThem)
{
    const QDate d(2023, 3, 5);
    const ResultSet t = monthlyTable({lesson(QStringLiteral("ALİ"), QStringLiteral("T"), d, 2),
                                      lesson(QStringLiteral("VELİ"), QStringLiteral("T"), d, 2, QStringLiteral("Üslü")),
                                      lesson(QStringLiteral("CAN"), QStringLiteral("T"), d, 2, QStringLiteral("Kökler")),
                                      lesson(QStringLiteral("DENİZ"), QStringLiteral("T"), d, 13)},
                                     true);
    ASSERT_EQ(t.rowCount(), 31);
    // Row 4 is day 5 and column 1 is slot 2. The cell keeps the first student, padded with blanks,
    // and after the carriage return the count and the topic of the last lesson; VELİ's Üslü is not
    // shown.
    EXPECT_EQ(t.text(4, 1), QStringLiteral("ALİ                   \r( 3) ") + u' ' + QStringLiteral("Kökler"));
    // The table ends at slot 12, so DENİZ in slot 13 must leave no trace, not even in another
    // day's row.
    for (int row = 0; row < 31; ++row)
        for (int c = 0; c < 12; ++c)
            if (row != 4 || c != 1) {
                EXPECT_TRUE(t.text(row, c).isEmpty()) << row << " " << c;
            }
}

TEST(DaySheet, LinesByTeacherAndSlot)
{
    ResultSet teachers({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::numeric(QStringLiteral("rec_no"), 5)});
    auto teacher = [&](const QString& n, int id) {
        const int r = teachers.appendRow();
        teachers.setValue(r, 0, n);
        teachers.setValue(r, 1, id);
    };
    // ZEKİ is added first but expected last: the sheet follows the Turkish alphabet, where Ç comes
    // before Z. By plain character codes it would come after.
    teacher(QStringLiteral("ZEKİ"), 1);
    teacher(QStringLiteral("ÇAĞLA"), 2);
    teacher(QStringLiteral("XAVER"), 3);
    ResultSet tt({ColumnDef::text(QStringLiteral("sinifadi"), 20), ColumnDef::numeric(QStringLiteral("ogret_id"), 5),
                  ColumnDef::numeric(QStringLiteral("butonno"), 3)});
    // pos counts 20 slots to a day from Monday: 103 is 5 * 20 + 3, Saturday slot 3, and 43 is 2 *
    // 20 + 3, Wednesday slot 3.
    auto hour = [&](const QString& c, int id, int pos) {
        const int r = tt.appendRow();
        tt.setValue(r, 0, c);
        tt.setValue(r, 1, id);
        tt.setValue(r, 2, pos);
    };
    const QDate saturday(2023, 3, 11);
    hour(QStringLiteral("9-A"), 1, 103);  // Saturday slot 3
    hour(QStringLiteral("9-A"), 1, 43);   // Wednesday: not on this sheet
    hour(QStringLiteral("X"), 1, 104);    // closed hour on a line with another entry
    hour(QStringLiteral("X"), 3, 105);    // a teacher with closed hours only: no line
    // Two lessons in one slot need two lines. The KAPALI entry must leave its slot empty on the
    // sheet, although its ogr_id is not 0 here.
    QList<LessonRow> lessons{lesson(QStringLiteral("ALİ"), QStringLiteral("ÇAĞLA"), saturday, 2),
                             lesson(QStringLiteral("VELİ"), QStringLiteral("ÇAĞLA"), saturday, 2),
                             lesson(QStringLiteral("KAPALI"), QStringLiteral("ÇAĞLA"), saturday, 5)};
    lessons[0].sinif = QStringLiteral(" 10-B ");
    const ResultSet s = daySheet(saturday, lessons, tt, teachers);
    ASSERT_EQ(s.rowCount(), 3);
    auto cell = [&](int row, const char* col) { return s.text(row, s.columnIndex(QString::fromLatin1(col))); };
    EXPECT_EQ(cell(0, "adsoyad2"), QStringLiteral("ÇAĞLA"));
    EXPECT_EQ(cell(0, "as2"), QStringLiteral("ALİ 10-B"));
    // adsoyad names the teacher on the second line too, while adsoyad2 is empty there, so a print
    // that uses adsoyad2 shows the name once.
    EXPECT_EQ(cell(1, "adsoyad"), QStringLiteral("ÇAĞLA"));
    EXPECT_EQ(cell(1, "adsoyad2"), QString());
    EXPECT_EQ(cell(1, "as2"), QStringLiteral("VELİ"));
    EXPECT_EQ(cell(2, "adsoyad2"), QStringLiteral("ZEKİ"));
    EXPECT_EQ(cell(2, "as3"), QStringLiteral("9-A (Sınıf Dersi)"));
    // A class hour gets the suffix (Sınıf Dersi), the closed hour stays a bare X. It appears only
    // because 9-A already gives ZEKİ a line.
    EXPECT_EQ(cell(2, "as4"), QStringLiteral("X"));
    EXPECT_EQ(cell(0, "as5"), QString());
}

TEST(LessonExports, TheSemicolonFileQuotesTextsAndWritesTheDateInFull)
{
    // These values test the quoting: quotes inside a text are doubled, a semicolon stays inside
    // the quoted field, and trailing blanks are cut.
    LessonRow r = lesson(QStringLiteral("ŞULE \"ŞİŞ\""), QStringLiteral("AYŞE; KAYA"), QDate(2023, 3, 1), 4,
                         QStringLiteral("Çarpanlar   "));
    r.saat2 = QStringLiteral("11:30");
    r.ogno = QStringLiteral("1024");
    r.sinif = QStringLiteral("10-A");
    r.ders = QStringLiteral("Matematik");
    LessonRow q = r;
    q.sonuc = 0;
    q.derstar = QDate(2023, 3, 2);
    // The bytes are UTF-8 without a heading row or byte order mark, and the last row ends in CR LF
    // too. The literals are split after \x9e and \x87 because the E and the a that follow are hex
    // digits and would be read as part of the escape.
    const QByteArray expected =
        "01/03/2023;4;\"11:30\";\"1024\";\"10-A\";\"\xc5\x9eULE \"\"\xc5\x9e\xc4\xb0\xc5\x9e\"\"\";\"AY\xc5\x9e" "E; KAYA\";"
        "\"Matematik\";\"\xc3\x87" "arpanlar\";1\r\n"
        "02/03/2023;4;\"11:30\";\"1024\";\"10-A\";\"\xc5\x9eULE \"\"\xc5\x9e\xc4\xb0\xc5\x9e\"\"\";\"AY\xc5\x9e" "E; KAYA\";"
        "\"Matematik\";\"\xc3\x87" "arpanlar\";0\r\n";
    EXPECT_EQ(csvFile({r, q}), expected);
}

TEST(LessonList, FiltersOfThePrintedList)
{
    LessonRow a = lesson(QStringLiteral("A"), QStringLiteral("T"), QDate(2023, 3, 1), 1);
    a.aciklama = QStringLiteral("Matematik tekrar");
    a.sinif = QStringLiteral(" 10 ");
    LessonRow b = a;
    b.aciklama = QStringLiteral("Tekrar Mat");
    b.sonucNull = true;
    b.sonuc = 0;
    ListFilter f;
    // The filter is trimmed and compared with the start of the note: Mat finds "Matematik tekrar"
    // but not "Tekrar Mat".
    f.note = QStringLiteral(" Mat ");
    EXPECT_TRUE(passes(a, f));
    EXPECT_FALSE(passes(b, f));
    f = {};
    EXPECT_TRUE(passes(b, f));  // no held flag: kept while both boxes are ticked
    f.notHeld = false;
    EXPECT_FALSE(passes(b, f));
    f.held = false;
    EXPECT_FALSE(passes(a, f));  // neither box: no row
    f = {};
    // The row's class " 10 " is trimmed before it is compared; the longer filter 10-A must not
    // match it.
    f.className = QStringLiteral("10");
    EXPECT_TRUE(passes(a, f));
    f.className = QStringLiteral("10-A");
    EXPECT_FALSE(passes(a, f));
    // An invalid third date sets no limit, so the first two decide: 1 January 2023 passes against
    // a second date in 2019 and fails against 2 January 2023.
    EXPECT_TRUE(inDateRange(QDate(2023, 1, 1), QDate(2019, 5, 5), QDate()));
    EXPECT_FALSE(inDateRange(QDate(2023, 1, 1), QDate(2023, 1, 2), QDate()));
}

TEST(LessonSms, HandOverKeepsEachLessonsPositionAndOrdersByRecipient)
{
    QList<LessonRow> rows;
    for (const char* name : {"VELİ", "ALİ", "VELİ", "ÇETİN"}) {
        LessonRow r = lesson(QString::fromUtf8(name), QStringLiteral("T"), QDate(2023, 3, 7), int(rows.size()) + 1);
        // size() is read before the row is added, so rec_no runs from 100 to 103 while the slots
        // run from 1 to 4.
        r.rec_no = 100 + rows.size();
        rows << r;
    }
    const ResultSet list = smsLessonList(rows);
    ASSERT_EQ(list.rowCount(), 4);
    const ResultSet sill = smsHandOver(list, true, [](const ResultSet& r, int row) { return r.number(row, 0).wholePart() == 1; });
    QStringList order;
    // The sorted order belongs to the set's view: rowAt() turns a position in it into the row
    // number that text() and number() take.
    for (int p = 0; p < sill.count(); ++p) {
        const int row = sill.rowAt(p);
        order << sill.text(row, sill.columnIndex(u"adisoyadi")) + u'@' +
                       QString::number(sill.number(row, sill.columnIndex(u"dbfyer")).wholePart()) + u'/' +
                       QString::number(sill.number(row, sill.columnIndex(u"sqlyer")).wholePart());
    }
    // Each entry is the name, the place in the original list counted from 1, and the rec_no. The
    // two VELİ rows keep their order, and ÇETİN stands before VELİ as in the Turkish alphabet.
    EXPECT_EQ(order, (QStringList{QStringLiteral("ALİ@2/101"), QStringLiteral("ÇETİN@4/103"), QStringLiteral("VELİ@1/100"),
                                  QStringLiteral("VELİ@3/102")}));
}

TEST(Penalties, FirstDayAndLength)
{
    ResultSet st({ColumnDef::text(QStringLiteral("no"), 12), ColumnDef::text(QStringLiteral("sinif"), 15),
                  ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("anne_id"), 20)});
    const int r = st.appendRow();
    st.setValue(r, 3, QStringLiteral("01/03/2023        14"));
    // This second student has no penalty and must get no line.
    st.appendRow();
    const ResultSet p = penaltyList(st, false);
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.date(0, 3), QDate(2023, 3, 1));
    EXPECT_EQ(p.date(0, 4), QDate(2023, 3, 15));
}

TEST(Statistics, CountsByMonthTotalAndAverage)
{
    // The names are padded to seven characters and the blanks stay in the captions, which is why
    // the October caption below ends in two.
    core::g().aylar = {QStringLiteral(" OCAK  "), QStringLiteral(" ŞUBAT "), QStringLiteral(" MART  "),
                       QStringLiteral(" NİSAN "), QStringLiteral(" MAYIS "), QStringLiteral("HAZİRAN"),
                       QStringLiteral("TEMMUZ "), QStringLiteral("AĞUSTOS"), QStringLiteral(" EYLÜL "),
                       QStringLiteral(" EKİM  "), QStringLiteral(" KASIM "), QStringLiteral("ARALIK ")};
    QList<LessonRow> ls;
    // ALİ gets 3 lessons in October and 5 in December. The November column comes from other rows,
    // so it shows how a month without lessons counts for him.
    for (int i = 0; i < 3; ++i) ls << lesson(QStringLiteral("ALİ"), QStringLiteral("T"), QDate(2022, 10, 3 + i), 1);
    for (int i = 0; i < 5; ++i) ls << lesson(QStringLiteral("ALİ"), QStringLiteral("T"), QDate(2022, 12, 3 + i), 1);
    ls << lesson(QStringLiteral("BURAK"), QStringLiteral("T"), QDate(2022, 11, 1), 1);
    LessonRow closed = lesson(QStringLiteral("KAPALI"), QStringLiteral("T"), QDate(2022, 11, 2), 1);
    closed.ogr_id = 0;
    ls << closed;
    const Months m = statisticsMonths(ls);
    // The month is padded with a blank to two places, so the keys sort by time even as text: "2022
    // 2" comes before "2022 10".
    ASSERT_EQ(m.keys, (QStringList{QStringLiteral("2022 10"), QStringLiteral("2022 11"), QStringLiteral("2022 12")}));
    EXPECT_EQ(m.captions.first(), QStringLiteral("2022  EKİM  "));
    EXPECT_EQ(criteria(m).size(), 6);
    const ResultSet t = statistics(ls, m, true, 2);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.text(0, 2), QStringLiteral("ALİ"));
    EXPECT_EQ(t.number(0, 4).wholePart(), 8);
    // The average is 8 / 2, not 8 / 3 over the month columns shown.
    EXPECT_EQ(t.number(0, 5), platform::Decimal::fromInt(4));
    EXPECT_EQ(t.number(0, 7).wholePart(), 0);  // November

    // Lessons before the twelve months shown count in no column and no total.
    QList<LessonRow> year;
    // One lesson a month from January 2022 to January 2023 is one month too many: January 2022
    // drops out and the total is 12. drillDown() with zeros as its last arguments still finds all
    // 13.
    for (int k = 0; k < 13; ++k) year << lesson(QStringLiteral("CAN"), QStringLiteral("T"), QDate(2022, 1, 10).addMonths(k), 1);
    const Months twelve = statisticsMonths(year);
    EXPECT_EQ(twelve.keys.first(), QStringLiteral("2022  2"));
    EXPECT_EQ(statistics(year, twelve, true, 1).number(0, 4).wholePart(), 12);
    EXPECT_EQ(drillDown(year, true, year.first().ogr_id, 0, 0).rowCount(), 13);
}

TEST(Statistics, DrillDownRefusals)
{
    EXPECT_EQ(drillRefusal(5, QStringLiteral("2023  3")), QString());
    EXPECT_EQ(drillRefusal(5, QString()), QString());
    EXPECT_EQ(drillRefusal(0, QString()), QStringLiteral("Öğrenci veya öğretmen seçimmi yapılmadı"));
    EXPECT_EQ(drillRefusal(5, QStringLiteral("2019 12")), QStringLiteral("Hatalı YIL "));
    // The id, the year and the month are all wrong here, and the month is the one reported, so its
    // check comes first.
    EXPECT_EQ(drillRefusal(0, QStringLiteral("2019 13")), QStringLiteral("Hatalı AY "));
}

TEST(Homework, EndDateIsStartPlusTheDays)
{
    // The number of days arrives as text with leading blanks: 1 March plus 7 is 8 March.
    EXPECT_EQ(homeworkEnd(QDate(2023, 3, 1), QStringLiteral("  7")), QDate(2023, 3, 8));
}

}  // namespace
