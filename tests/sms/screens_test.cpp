// The computations of the smaller SMS screens: typed and teacher numbers, the overdue list's
// ticks and grouping with its printed list, birthdays with their greetings, and the
// spreadsheet templates.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/report/pdf_text.h"
#include "platform/sheet/excel_writer.h"
#include "sms/birthdays.h"
#include "sms/common.h"
#include "sms/composer.h"
#include "sms/free_sms.h"
#include "sms/overdue.h"
#include "sms/sms_rows.h"
#include "sms/templates.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;
using smstest::cell;
using smstest::makeList;
using smstest::u8;

namespace {

// Calls the functions behind the screens directly, without building forms, and checks the cursors
// and tables they leave behind.
class Screens : public testenv::DbTest {
protected:
    void TearDown() override
    {
        sms::setTodaySource({});
        DbTest::TearDown();
    }
    // Joins two columns of the outgoing batch as "a|b" in view order, so one comparison covers the
    // number of messages, their order and which values belong together.
    QStringList batchRows(const char* a, const char* b)
    {
        const ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
        QStringList out;
        for (int r : batch.view()) out << cell(batch, r, a) + u'|' + cell(batch, r, b);
        return out;
    }
};

}  // namespace

TEST_F(Screens, TypedNumbersAndTeacherNumbers)
{
    const QString box = QStringLiteral(
        "0532 111 22 33\r\n"      // blanks and a leading zero
        "(532) 111-2233\n"        // brackets and a hyphen: the same number again
        "905321112233\r"          // country code: twelve digits, out of range
        "5321112233,5332223344\n" // two numbers run together
        "5999999999\n6000000000\n532111223\n"
        "5321112233000000000000000\n  5599990001  ");
    // Duplicates stay, since the same number typed twice is two entries. 5999999999 is still
    // accepted and 6000000000 is not. Nine digits are too few, and the run of 25 digits, too large
    // for a 64-bit integer, is left out rather than wrapped into range.
    EXPECT_EQ(sms::typedNumbers(box), (QStringList{QStringLiteral("5321112233"), QStringLiteral("5321112233"),
                                                   QStringLiteral("5999999999"), QStringLiteral("5599990001")}));
    // Stricter than typed numbers: blanks inside make the number unusable and give an empty
    // result. Outer blanks, one leading zero and a trailing letter are tolerated.
    EXPECT_EQ(sms::teacherNumber(QStringLiteral("532 111 22 33")), QString());
    EXPECT_EQ(sms::teacherNumber(QStringLiteral(" 05321112233")), QStringLiteral("5321112233"));
    EXPECT_EQ(sms::teacherNumber(QStringLiteral("5699990000x")), QStringLiteral("5699990000"));
}

TEST_F(Screens, TeacherAndTypedBatchesCheckInTheirOrder)
{
    for (const auto& [name, phone] : {std::pair{"Ali Veli", "05321112233"}, {"Bora Can", "532 111 22 33"},
                                      {"Cem Er", "5699990000"}})
        ASSERT_TRUE(conn().insertRow(g().sql_ogretmen, {{QStringLiteral("adisoyadi"), QString::fromUtf8(name)},
                                                        {QStringLiteral("ogrtel1"), QString::fromUtf8(phone)},
                                                        {QStringLiteral("darum_a"), 1},
                                                        {QStringLiteral("sezon"), 2023}}));
    // The return value only tells that loading worked; the number of teachers comes from the
    // cursor.
    ASSERT_GE(sms::loadTeacherList(), 1);
    EXPECT_EQ(g().mesajkim, QStringLiteral("*"));
    const ResultSet& list = platform::cursor(sms::kOgretmenm);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(cell(list, 0, "secim"), QStringLiteral("0"));
    // Nobody is ticked after loading, so a valid text still produces an empty batch.
    EXPECT_EQ(sms::teacherBatch(QStringLiteral("x")).rows, 0);
    sms::tickAllTeachers(true);
    const QString text(300, u'm');
    const sms::FreeBatch b = sms::teacherBatch(text);
    // Three teachers are ticked but two rows result: "532 111 22 33" gives no usable number, so
    // Bora Can is left out and the others keep their order.
    EXPECT_EQ(b.rows, 2);
    EXPECT_EQ(batchRows("m_telefon", "gonderilen"),
              (QStringList{QStringLiteral("5321112233|Ali Veli"), QStringLiteral("5699990000|Cem Er")}));
    // The text of 300 characters is cut to the 250 that the batch keeps.
    EXPECT_EQ(cell(platform::cursor(QStringLiteral("cur_mesaj34")), 0, "m_mesaj1").size(), 250);
    EXPECT_EQ(cell(platform::cursor(QStringLiteral("cur_mesaj34")), 0, "mesajtur"), u8("Öğretmen Mesaj"));

    // A text of blanks alone counts as no text, even though the numbers are good.
    EXPECT_EQ(sms::typedBatch(QStringLiteral("5321112233\n5321112233"), QStringLiteral("  ")).check, sms::FreeCheck::NoText);
    // Typed duplicates are not merged: the same number twice makes two messages.
    EXPECT_EQ(sms::typedBatch(QStringLiteral("5321112233\n5321112233"), QStringLiteral("Merhaba")).rows, 2);
    EXPECT_EQ(batchRows("m_telefon", "mesajtur"),
              (QStringList{QStringLiteral("5321112233|Serbest Mesaj"), QStringLiteral("5321112233|Serbest Mesaj")}));

    // Without the log table: the teacher screen says so before the text, the free screen after.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwmesaj34")), 1);
    // This call and the next have two faults at once, no text and no log table, so the reported
    // one reveals which check runs first.
    EXPECT_EQ(sms::teacherBatch(QString()).check, sms::FreeCheck::NoConnection);
    EXPECT_EQ(sms::typedBatch(QStringLiteral("5321112233"), QString()).check, sms::FreeCheck::NoText);
    EXPECT_EQ(sms::typedBatch(QStringLiteral("5321112233"), QStringLiteral("x")).check, sms::FreeCheck::NoConnection);
}

namespace {

// The order matters as much as the names: instalment() and the setValue() calls address columns by
// position, with the tick at 0, the amount at 4 and the student at 14.
QList<ColumnDef> sil3Columns()
{
    return {ColumnDef::numeric(QStringLiteral("SECIM"), 1),    ColumnDef::text(QStringLiteral("OGRENCI"), 30),
            ColumnDef::date(QStringLiteral("VADETAR")),        ColumnDef::text(QStringLiteral("TAKSIT"), 10),
            ColumnDef::numeric(QStringLiteral("kalan"), 12, 2), ColumnDef::text(QStringLiteral("odemetur"), 10),
            ColumnDef::text(QStringLiteral("akraadi"), 30),    ColumnDef::text(QStringLiteral("ogrtel2"), 20),
            ColumnDef::text(QStringLiteral("akratel2"), 20),   ColumnDef::text(QStringLiteral("babatel2"), 20),
            ColumnDef::text(QStringLiteral("annetel2"), 20),   ColumnDef::text(QStringLiteral("sinif"), 15),
            ColumnDef::text(QStringLiteral("no"), 10),         ColumnDef::text(QStringLiteral("ucret_grup"), 20),
            ColumnDef::numeric(QStringLiteral("rec_ogr"), 10)};
}

// Values must follow the order of sil3Columns(). Rows start unticked, and `due` is a QVariant so
// that an instalment without a date can be made with an empty one.
QList<QVariant> instalment(const QString& name, const QVariant& due, double amount, int student)
{
    return {0, name, due, QString(10, u' '), amount, QString(10, u' '), u8("Veli Kaya"), QStringLiteral("5321112233"),
            QStringLiteral("5332223344"), QString(), QString(), QStringLiteral("9-A"), QStringLiteral("101"),
            u8("EĞİTİM ÜCRETİ"), student};
}

}  // namespace

// With today 20/03/2023: due 7 days ago ticked, 6 days ago not; nothing to pay, nothing ticked.
TEST_F(Screens, OverdueTicksWindowAndGrouping)
{
    const QDate today(2023, 3, 20);
    ResultSet& sil3 = platform::cursor(sms::kSil3);
    sil3.setColumns(sil3Columns());
    // The rows differ in one respect each: 7 days late, 6 days late, well overdue, nothing left to
    // pay, the same name with another student id, and no due date. Their order is the order of
    // digits in the tick strings below.
    for (const QList<QVariant>& r : {instalment(u8("Ayşe Kaya"), QDate(2023, 3, 13), 100, 1),
                                     instalment(u8("Ayşe Kaya"), QDate(2023, 3, 14), 40, 1),
                                     instalment(u8("Ayşe Kaya"), QDate(2023, 2, 1), 50.25, 1),
                                     instalment(u8("Ayşe Kaya"), QDate(2023, 2, 5), 0, 1),
                                     instalment(u8("Ayşe Kaya"), QDate(2023, 1, 10), 10, 7),
                                     instalment(u8("Can Ak"), QVariant(), 30, 2)}) {
        const int row = sil3.appendRow();
        for (int c = 0; c < r.size(); ++c) sil3.setValue(row, c, r[c]);
    }
    // The earliest due date in the list, also kept in the global as the start of the window. The
    // undated row takes no part in it.
    EXPECT_EQ(sms::openOverdueList(today), QDate(2023, 1, 10));
    EXPECT_EQ(g().ilktar.toDate(), QDate(2023, 1, 10));
    // Reads the stored rows from 0 to the end, so each digit stays tied to its row in the list
    // above.
    auto ticks = [&] {
        QString s;
        for (int r = 0; r < sil3.rowCount(); ++r) s += sms::isTicked(sil3, r) ? u'1' : u'0';
        return s;
    };
    // Rows 0, 2 and 4 are at least 7 days late with money owing. Row 1 is one day short of that,
    // row 3 owes nothing and row 5 has no date.
    EXPECT_EQ(ticks(), QStringLiteral("101010"));

    // Seven days before today, the same limit that decides the ticks at opening.
    EXPECT_EQ(sms::windowEndAtOpening(today), QDate(2023, 3, 13));
    // The result is capped at yesterday, 19 March: a step from the 19th stays, one from the 18th
    // reaches it, and a date beyond it is pulled back even with a step of 0. Going backwards, a
    // date years earlier still moves freely.
    EXPECT_EQ(sms::windowDate(QDate(2023, 3, 19), 1, today), QDate(2023, 3, 19));
    EXPECT_EQ(sms::windowDate(QDate(2023, 3, 18), 1, today), QDate(2023, 3, 19));
    EXPECT_EQ(sms::windowDate(QDate(2023, 3, 25), 0, today), QDate(2023, 3, 19));
    EXPECT_EQ(sms::windowDate(QDate(2020, 1, 1), -1, today), QDate(2019, 12, 31));

    sil3.setValue(5, 0, 1);  // the undated row ticked by hand keeps its tick
    // The start lies after the end, so no date can fall inside and every dated row loses its tick.
    sms::applyWindow(QDate(2023, 3, 14), QDate(2023, 3, 13));
    EXPECT_EQ(ticks(), QStringLiteral("000001"));
    sms::applyWindow(QDate(2023, 2, 1), QDate(2023, 3, 19));
    // Both ends belong to the window, so the instalment due on 1 February is ticked. Row 3 lies
    // inside but owes nothing, and row 4, due on 10 January, is too early.
    EXPECT_EQ(ticks(), QStringLiteral("111001"));

    // Three ticked instalments of Ayşe (student 1) are one message; the same name with another
    // rec_ogr is another; the unticked instalment of student 7 is not counted.
    sms::prepareOverdueSms();
    EXPECT_EQ(g().mesajkim, QStringLiteral("muhasebe"));
    const ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    ASSERT_EQ(sill.count(), 2);
    EXPECT_EQ(cell(sill, sill.rowAt(0), "ogrenci"), u8("Ayşe Kaya"));
    EXPECT_EQ(cell(sill, sill.rowAt(0), "taksit"), QStringLiteral("3"));
    // 100 + 40 + 50.25 = 190.25, the sum of the three ticked instalments. The 10 owed under
    // student 7 stays out of it.
    EXPECT_EQ(sill.number(sill.rowAt(0), sill.columnIndex(u"kalan")).toString(2), QStringLiteral("190.25"));
    EXPECT_EQ(cell(sill, sill.rowAt(1), "ogrenci"), u8("Can Ak"));

    smstest::makeRegister();
    g().mesajkim = QStringLiteral("muhasebe");
    sms::openComposer();
    const ResultSet& list = platform::cursor(sms::kMesaj33);
    // The message gives the amount without decimals: 190.25 appears as 190, padded with blanks on
    // the left.
    EXPECT_EQ(cell(list, list.rowAt(0), "sms"), u8("Ögrencimiz Ayşe Kaya in   190 TL gecikmis ödemesi bulunmaktadir."));

    // The printed list holds every row, ticked or not.
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("geciken.pdf"));
    QString error;
    ASSERT_TRUE(sms::overduePdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf, true);
    for (const QString& s : {u8("GECİKMİŞ ÖDEMELER"), u8("Öğrenci Adı Soyadı"), u8("Vade Tarihi"), u8("Ücret Grubu"),
                             u8("Can Ak"), QStringLiteral("14/03/2023"), QStringLiteral("50.25"), QStringLiteral("Taksit sayısı: 6")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // Four instalments of student 1 and one of student 7 carry this name; with Can Ak's they make
    // the six of the total line.
    EXPECT_EQ(text.count(u8("Ayşe Kaya")), 5);
}

namespace {

// Dates are passed as text, so impossible ones can be stored as well. The parents' phones differ
// by default, and a test has to ask for a shared number. A failed ASSERT here leaves only this
// helper, not the calling test.
void addStudent(platform::Connection& c, const QString& name, const QString& born, const QString& mother,
                const QString& father, const QString& motherPhone = QStringLiteral("5443334455"),
                const QString& fatherPhone = QStringLiteral("5554443322"))
{
    ASSERT_TRUE(c.insertRow(QStringLiteral("wwogrenciler"),
                            {{QStringLiteral("adisoyadi"), name},       {QStringLiteral("dogtar"), born},
                             {QStringLiteral("annedt"), mother},        {QStringLiteral("babadt"), father},
                             {QStringLiteral("anneadi"), u8("Anne ") + name}, {QStringLiteral("babaadi"), u8("Baba ") + name},
                             {QStringLiteral("ogrtel2"), QStringLiteral("5321112233")},
                             {QStringLiteral("annetel2"), motherPhone}, {QStringLiteral("babatel2"), fatherPhone},
                             {QStringLiteral("sinif"), QStringLiteral("9-A")}, {QStringLiteral("darum_a"), 1},
                             {QStringLiteral("sezon"), 2023},           {QStringLiteral("sezon23"), 1},
                             {QStringLiteral("kes_sil_ad"), 0}}))
        << c.lastError().toStdString();
}

}  // namespace

TEST_F(Screens, BirthdaysOnTheirDayAndGreetings)
{
    // Student, mother and father all have their birthday on 29 February, and both parents have the
    // same phone.
    addStudent(conn(), u8("Ayşe Kaya"), QStringLiteral("29/02/2008"), QStringLiteral("29/02/1976"),
               QStringLiteral("29/02/1976"), QStringLiteral("5443334455"), QStringLiteral("5443334455"));
    // Only the father's date gives a birthday: it is padded with blanks instead of zeros and still
    // read as 1 March. With Ayşe's three that makes four rows.
    addStudent(conn(), u8("Bora Can"), QStringLiteral("15/07/1920"), QStringLiteral("31/02/1980"),
               QStringLiteral(" 1/ 3/1970"));
    // With no greetings stored yet, reading fills the globals with the defaults and also creates
    // the five rows in the table.
    sms::readGreetings();
    EXPECT_EQ(g().mesajkim, QStringLiteral("DOGUMGUNU"));
    EXPECT_EQ(g().DOGMES1, sms::defaultGreeting(1));
    // The third greeting, the father's, has the same default as the mother's, hence the 2.
    EXPECT_EQ(g().DOGMES3, sms::defaultGreeting(2));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad > 100")).value_or(0).toInt(), 5);

    ASSERT_GE(sms::loadBirthdays(), 1);
    const ResultSet& list = platform::cursor(sms::kBirthdays);
    ASSERT_EQ(list.count(), 4);  // 1920 and 31 February give no row
    // Month and day are each padded to two places with a blank, so 29 February is " 229" and 1
    // March " 3 1". Compared as text, these keys fall in calendar order.
    EXPECT_EQ(cell(list, list.rowAt(0), "d_aygun"), QStringLiteral(" 229"));
    EXPECT_EQ(cell(list, list.rowAt(3), "d_aygun"), QStringLiteral(" 3 1"));

    struct Day {
        QDate today;
        int rows;
    };
    // In a year without 29 February those birthdays are not moved: 28 February 2023 shows nobody,
    // and 1 March shows only Bora's father.
    for (const Day& d : {Day{QDate(2024, 2, 29), 3}, Day{QDate(2023, 2, 28), 0}, Day{QDate(2023, 3, 1), 1}}) {
        sms::showToday(true, d.today);
        EXPECT_EQ(platform::cursor(sms::kBirthdays).count(), d.rows) << d.today.toString().toStdString();
    }
    // One count for each kind, in the same order as the greetings and the flags of
    // birthdayBatch(): student, mother and father first.
    EXPECT_EQ(sms::todayCounts(QDate(2024, 2, 29)), (std::array<int, 5>{1, 1, 1, 0, 0}));
    EXPECT_EQ(sms::birthdayCaption(QDate(2024, 2, 9)), u8(" 9  ŞUBAT  Doğum Günü SMS işlemleri"));

    // "Tüm Liste" shown, then the send: back to today's rows; mother and father sharing a
    // number get two messages; an unticked kind gets none.
    sms::showToday(false, QDate(2024, 2, 29));
    // The five flags choose the kinds to send to.
    sms::birthdayBatch({true, true, true, true, true}, QDate(2024, 2, 29));
    EXPECT_EQ(batchRows("m_telefon", "kime"),
              (QStringList{QStringLiteral("5321112233|KENDISI"), QStringLiteral("5443334455|ANNE"),
                           QStringLiteral("5443334455|BABA")}));
    EXPECT_EQ(cell(platform::cursor(QStringLiteral("cur_mesaj34")), 1, "mmm1"), u8("Anne Ayşe Kaya"));
    EXPECT_EQ(cell(platform::cursor(QStringLiteral("cur_mesaj34")), 1, "m_mesaj1"), sms::defaultGreeting(2));
    // A new batch replaces the one before. With the mother's flag off, the father still gets his
    // message on the number they share.
    sms::birthdayBatch({true, false, true, true, true}, QDate(2024, 2, 29));
    EXPECT_EQ(batchRows("kime", "mesajtur"), (QStringList{QStringLiteral("KENDISI|DOGUMGUNU"), QStringLiteral("BABA|DOGUMGUNU")}));

    // A greeting of 170 characters: 150 stored and read back; a stored "." means the default.
    std::array<QString, 5> texts{QString(49, u'a') + u' ' + QString(120, u'b'), QStringLiteral("."), QStringLiteral("Baba"),
                                 QStringLiteral("Veli"), QStringLiteral("Hocam")};
    // The result lists the kinds that could not be stored, so an empty list means success. The
    // global is already cut to 150 characters at this point, before anything is read again.
    EXPECT_TRUE(sms::storeGreetings(texts).isEmpty());
    EXPECT_EQ(g().DOGMES1.size(), 150);
    sms::readGreetings();
    EXPECT_EQ(g().DOGMES1, texts[0].left(150));
    EXPECT_EQ(g().DOGMES2, sms::defaultGreeting(2));
    EXPECT_EQ(g().DOGMES5, QStringLiteral("Hocam"));

    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwdemirbas")), 1);
    // Without the table all five fail, and each is reported under its display name, starting with
    // the student's.
    EXPECT_EQ(sms::storeGreetings(texts).size(), 5);
    EXPECT_EQ(sms::storeGreetings(texts).first(), u8("Öğrenci"));
}

TEST_F(Screens, SpreadsheetTemplates)
{
    ASSERT_TRUE(conn().insertRow(g().sql_excel, {{QStringLiteral("ex_sablon"), QStringLiteral("Başka kurum")},
                                                 {QStringLiteral("ex_basla"), 2},
                                                 {QStringLiteral("ex_isim"), QStringLiteral("< AZ >")},
                                                 {QStringLiteral("darum_a"), 2}}));
    ASSERT_GE(sms::loadTemplates(), 1);
    // A to Z and AA to AZ, 26 + 26 = 52 column labels.
    EXPECT_EQ(g().exc_alan.size(), 52);
    ASSERT_EQ(platform::cursor(sms::kCurSablon).count(), 1);  // another institution's template is listed
    // Columns count from 1, which leaves 0 free to mean that a part is not a column reference.
    // columnLabel() is the reverse step.
    EXPECT_EQ(sms::partColumn(QStringLiteral("< AZ >")), 52);
    EXPECT_EQ(sms::columnLabel(52), QStringLiteral("< AZ >"));
    EXPECT_EQ(sms::partColumn(QStringLiteral("<zzz>")), 0);

    // 0 stands for a new template. The header then starts with its own defaults, so the start row
    // is 1 and not the 2 of the template already in the list.
    g().sql_yer = 0;
    sms::TemplateHeader h = sms::currentHeader();
    EXPECT_EQ(h.startRow, QStringLiteral("1"));
    h.name = QStringLiteral("X");
    // The result is a text: "0" for success, otherwise the message for the user. A name of one
    // letter is refused.
    EXPECT_EQ(sms::saveHeader(h), QStringLiteral("Eksik veri girişi (101)"));
    h.name = QStringLiteral("Deneme sonuçları");
    // 0 and 10000 are out of range, "12a" is not a plain number, and the last value is missing
    // altogether.
    for (const char* bad : {"0", "10000", "12a", ""}) {
        h.startRow = QString::fromLatin1(bad);
        EXPECT_NE(sms::saveHeader(h), QStringLiteral("0")) << bad;
    }
    h.startRow = QStringLiteral("1");
    ASSERT_EQ(sms::saveHeader(h), QStringLiteral("0"));
    ResultSet& list = platform::cursor(sms::kCurSablon);
    ASSERT_EQ(list.count(), 2);
    // After saving, the new template is the current row, which is how its key is found.
    const qint64 key = list.number(list.current(), list.columnIndex(u"rec_no")).wholePart();
    // The test never set a guardian's column, so this value comes from the defaults of a new
    // header. Labels with one letter are padded to the width of "< AZ >".
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ex_veli FROM wwexcels WHERE rec_no = :k"), {{QStringLiteral("k"), key}})
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("< A  >"));

    // Parts 1, 2, 3 and 5 filled; 2 emptied, 3 changed: three parts stored, in order.
    g().sql_yer = key;
    sms::loadParts();
    ResultSet& parts = platform::cursor(sms::kCurExcel);
    ASSERT_EQ(parts.count(), 30);
    // The row indexes count from 0, so 0, 1, 2 and 4 are parts 1, 2, 3 and 5. Part 4 stays empty.
    for (const auto& [i, t] : {std::pair{0, "Sayın veli,"}, {1, "silinecek"}, {2, "< C  >"}, {4, "puan aldı."}})
        parts.setValue(i, 0, QString::fromUtf8(t));
    parts.setValue(1, 0, QString());
    parts.setValue(2, 0, sms::columnLabel(4));
    ASSERT_EQ(sms::saveParts(), QStringLiteral("0"));
    // Saving closes the gaps: with part 2 emptied and part 4 never filled, part 3 moves to `ex_2`,
    // part 5 to `ex_3`, and `ex_4` is left blank.
    for (const auto& [col, want] : {std::pair{"ex_1", "Sayın veli,"}, {"ex_2", "< D  >"}, {"ex_3", "puan aldı."}, {"ex_4", ""}})
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT %1 FROM wwexcels WHERE rec_no = :k").arg(QString::fromLatin1(col)),
                              {{QStringLiteral("k"), key}})
                      .value_or(QVariant())
                      .toString()
                      .trimmed(),
                  QString::fromUtf8(want));
    EXPECT_EQ(sms::sentenceView(), u8("Sayın veli, < D  > puan aldı. "));
}

TEST_F(Screens, NamesReadFromSheetOne)
{
    // Sheet row n (from 1) holds in column C the name of `names[n]`, empty when not given.
    auto sheet = [&](const QString& file, const QString& sheetName, int rows, std::function<QString(int)> name) {
        platform::sheet::SheetSource s;
        s.columns = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        s.rows = rows;
        s.cell = [name](int row, int col) -> QVariant {
            if (col != 2) return QVariant();
            const QString n = name(row + 2);
            return n.isEmpty() ? QVariant() : QVariant(n);
        };
        const QString path = QDir(workdir()).filePath(file);
        QString error;
        EXPECT_TRUE(platform::sheet::writeSheet(s, platform::sheet::Format::Excel5, path, &error, sheetName))
            << error.toStdString();
        return path;
    };
    auto count = [&](const QString& path) {
        QString error;
        EXPECT_TRUE(sms::readSheetNames(path, &error)) << error.toStdString();
        return platform::cursor(sms::kSonexcel).count();
    };
    // Names from row 3 to `last`, apart from the blank stretch. With 0, 0 there is no gap, since
    // those rows lie above the names. The inner lambda copies its limits because it outlives this
    // call.
    auto gaps = [](int blankFrom, int blankTo, int last) {
        return [=](int row) {
            return row >= 3 && row <= last && (row < blankFrom || row > blankTo) ? QStringLiteral("Ad %1").arg(row) : QString();
        };
    };
    // Rows 3 to 10 give eight names. The three blank rows 11 to 13 are passed over, and row 14
    // gives the ninth.
    EXPECT_EQ(count(sheet(QStringLiteral("a.xls"), QStringLiteral("Sayfa1"), 20, gaps(11, 13, 14))), 9);
    // One blank row more, 11 to 14, ends the reading, so the name in row 15 is not reached.
    EXPECT_EQ(count(sheet(QStringLiteral("b.xls"), QStringLiteral("Sayfa1"), 20, gaps(11, 14, 15))), 8);
    // Names run to row 700, but reading stops at row 600: rows 3 to 600 make 598.
    EXPECT_EQ(count(sheet(QStringLiteral("c.xls"), QStringLiteral("Sayfa1"), 700, gaps(0, 0, 700))), 598);
    EXPECT_EQ(cell(platform::cursor(sms::kSonexcel), 0, "adsoy"), QStringLiteral("Ad 3"));

    QString error;
    // The names are looked up on a sheet called "Sayfa1". A readable workbook without one is
    // refused, and the error tells which sheet was expected.
    EXPECT_FALSE(sms::readSheetNames(sheet(QStringLiteral("d.xls"), QStringLiteral("Sheet1"), 5, gaps(0, 0, 5)), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Sayfa1")));
    QFile junk(QDir(workdir()).filePath(QStringLiteral("e.xls")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    // Closing writes the buffered bytes to disk, so the reader meets a complete file that is not a
    // workbook.
    junk.close();
    EXPECT_FALSE(sms::readSheetNames(junk.fileName(), &error));
    EXPECT_TRUE(error.startsWith(u8("Excel dosyası okunamadı")));
}
