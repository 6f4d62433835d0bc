// Batch work on ticked students and the spreadsheet import, on the embedded database.

#include "core/globals.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "students/batch.h"
#include "students/student_import.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;
using namespace students;

namespace {

// Every case on both drivers: the class change counts changed rows, which ODBC reports too.
class Batch : public testenv::DbBothTest {
protected:
    // The base set-up runs before the filter text is assigned, so nothing it puts in the globals
    // can replace this value when a case calls openPicker.
    void SetUp() override
    {
        DbBothTest::SetUp();
        g().ak_kosul_a_s = testrows::kRegistered;
    }
    // These three look their list up by name on each call and hand out a reference. openPicker
    // takes no list argument, so the cases read its result through the same names.
    ResultSet& students() { return platform::cursor(kPickerStudents); }
    ResultSet& classes() { return platform::cursor(kPickerClasses); }
    ResultSet& picked() { return platform::cursor(kPicked); }
    // pos is a place in the list's present order, which rowAt turns into a row number. Blanks
    // around the value are dropped, so a check on padding must read the list directly.
    QString text(const ResultSet& rs, int pos, QStringView col) { return rs.text(rs.rowAt(pos), rs.columnIndex(col)).trimmed(); }
    // Walks row numbers without rowAt and returns the first one whose trimmed name matches, or -1.
    // The result is a row number as setTick takes it, not a position for text().
    int rowOf(const QString& name)
    {
        ResultSet& rs = students();
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.text(r, rs.columnIndex(u"adisoyadi")).trimmed() == name) return r;
        return -1;
    }
    // A column name cannot be a bound parameter, so it is put into the statement itself and must
    // be a literal from the case; only the record number is bound. No value found reads as an
    // empty string, which toInt turns into 0.
    QString stored(qint64 rec, const QString& column)
    {
        return conn().scalar(QStringLiteral("SELECT %1 FROM wwogrenciler WHERE rec_no = :r").arg(column), {{"r", rec}})
            .value_or(QVariant())
            .toString();
    }
    // Opens the named layout, binds a list and variables to it, prints to a PDF in the work folder
    // and returns the text read back from that file. Each call uses the same file name, so only
    // the returned text outlives the next call.
    QString render(const QString& name, const QString& cursorName, const QList<QPair<QString, QVariant>>& vars = {})
    {
        QString error;
        auto layout = platform::report::Layout::open(workdir(), name, &error);
        EXPECT_TRUE(layout) << error.toStdString();
        // EXPECT_TRUE records a failure but goes on, and ASSERT cannot be used in a function that
        // returns a value. Without this exit the next line would dereference an absent layout.
        if (!layout) return {};
        EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
        // The layout is moved into the renderer here, so its paper size has to be checked before
        // this line.
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(cursorName);
        for (const auto& [n, v] : vars) r.setVariable(n, v);
        const QString pdf = QDir(workdir()).filePath("cikti.pdf");
        EXPECT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
        return testutil::pdfText(pdf, true);
    }
};

TEST_P(Batch, PickerListsClassesTicksAndPicksInNameOrder)
{
    // Added in an order that is neither by name nor by class, so the order checked below has to
    // come from the picker.
    testrows::addStudent(conn(), "Zeki Or", {{"sinif", "10-A"}, {"no", "12"}});
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-B"}, {"no", "7"}});
    testrows::addStudent(conn(), "Cem Su", {{"sinif", ""}, {"no", "3"}});
    testrows::addStudent(conn(), "  ", {{"sinif", "9-B"}});           // no name: not listed
    testrows::addStudent(conn(), "Eda Ay", {{"sinif", "10-A"}}, 1, 6);  // a candidate
    g().rapor = QStringLiteral("sdegis");
    ASSERT_TRUE(openPicker());
    EXPECT_EQ(g().ak_kosul_o, "1=1");
    // Five students were added; the nameless one and the candidate stay out, which leaves Ali, Cem
    // and Zeki.
    ASSERT_EQ(students().count(), 3);
    EXPECT_EQ(text(students(), 0, u"adisoyadi"), "Ali Kaya");
    // Class names sort as text, not as numbers: the empty one comes first, then 10-A, then 9-B.
    ASSERT_EQ(classes().count(), 3);
    EXPECT_EQ(text(classes(), 0, u"grup"), "");  // students without a class form one row
    EXPECT_EQ(text(classes(), 1, u"grup"), "10-A");

    // With one class in view, "Tümü işaretli" ticks only that class.
    students().setFilter([](const ResultSet& rs, int r) { return rs.text(r, rs.columnIndex(u"grup")).trimmed() == u"10-A"; });
    // Only Zeki passes the filter at this moment. Clearing the filter first would tick all three
    // and break the counts below.
    setTickAll(students(), classes(), true);
    students().clearFilter();
    setTick(students(), classes(), rowOf("Ali Kaya"), true);
    setTick(students(), classes(), rowOf("Ali Kaya"), true);  // ticking twice counts once
    // Column 2 of the class list holds the number of ticked students: Zeki for 10-A in row 1, Ali
    // for 9-B in row 2, and none for the students without a class in row 0.
    EXPECT_EQ(classes().number(1, 2).wholePart(), 1);
    EXPECT_EQ(classes().number(2, 2).wholePart(), 1);
    EXPECT_EQ(classes().number(0, 2).wholePart(), 0);
    // The picked list is rebuilt from the ticks and not added to: it holds two rows here and none
    // after the ticks are cleared below.
    buildPicked(students(), picked());
    ASSERT_EQ(picked().count(), 2);
    EXPECT_EQ(text(picked(), 0, u"adisoyadi"), "Ali Kaya");
    // sira numbers the picked rows from 1 in name order, so Zeki in the second place gets 2.
    EXPECT_EQ(text(picked(), 1, u"sira"), "2");
    EXPECT_EQ(g().degisken1.toString(), "ogrenci");
    setTickAll(students(), classes(), false);
    buildPicked(students(), picked());
    EXPECT_EQ(picked().count(), 0);

    // The lookup ignores letter case, as fatura and FATURA give the same caption, and an unknown
    // mode gives three dots instead of an empty text.
    for (const auto& [mode, caption] : QList<QPair<QString, QString>>{{"fatura", "Fatura Programı"}, {"FATURA", "Fatura Programı"},
                                                                     {"odev", "Ödev Takip İşlemleri"}, {"x", "..."},
                                                                     {"SMS", "SMS İşlemleri   2.Adım"}})
        EXPECT_EQ(pickerCaption(mode), caption) << mode.toStdString();
    // The codes of the menu's picker entries, in whatever letter case the callers write them,
    // are the codes the batch form knows.
    for (const char* code : {"etiket", "ETİKET", "Etiket", "yazili", "YAZİLİ", "sdegis", "optikkod", "etut", "sms"})
        EXPECT_NE(batchTitle(QString::fromUtf8(code)), QString()) << code;
    // The small i must become a plain I. Turkish upper-casing would give ETİKET, which does not
    // equal the code ETIKET.
    EXPECT_EQ(batchMode(QStringLiteral("etiket")), QStringLiteral("ETIKET"));
    EXPECT_EQ(batchMode(QStringLiteral("yazili")), QStringLiteral("YAZILI"));
}

TEST_P(Batch, ClassChangeWritesTheThreeColumnsAndNamesAnUnchangedRow)
{
    // The class id is set only to show later that the change leaves it alone: it must still be 4
    // when sinif, seviye and bolum have new values.
    const qint64 a = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"sinifid", 4}});
    const qint64 b = testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}});
    const qint64 c = testrows::addStudent(conn(), "Cem Su", {{"sinif", "10-C"}});
    const qint64 other = testrows::addStudent(conn(), "Dış Kurum", {{"sinif", "9-A"}}, 2);
    ASSERT_TRUE(conn().insertRow(g().sql_sinif, {{"sinifadi", "11-F"}, {"seviye", 11}, {"bolum", "SAY"}, {"darum_a", 1}, {"sezon", 2023}}));
    ASSERT_TRUE(readBatchClasses());
    EXPECT_EQ(platform::cursor(kBatchClasses).count(), 1);
    ASSERT_TRUE(openPicker());
    setTickAll(students(), classes(), true);
    buildPicked(students(), picked());
    // A row of another institution in the list is not changed, and is named.
    const int r = picked().appendRow();
    // setField names no row and writes to the current one, so these two calls must follow
    // appendRow directly.
    picked().setField(u"adisoyadi", "Dış Kurum");
    picked().setField(u"ogr_id", other);
    (void)r;
    // Cleared first, so that finding it true afterwards proves changeClass set it.
    g().sinifdegisti = false;
    // The class name is passed with a trailing blank, which must not show up in the question.
    EXPECT_EQ(classChangeQuestion("11-F "), "Listedeki tüm öğrencilerin sınıfı 11-F olarak değiştirilecek, emin misiniz?");
    const ClassChangeResult res = changeClass(picked(), "11-F", 11, "SAY");
    // Four rows go in and three are changed. The row of the other institution matches no record to
    // update, so it lands in failed, with its name joined to the message without a separator.
    EXPECT_EQ(res.changed, 3);
    EXPECT_EQ(res.failed, QStringList{"Dış KurumÖğrenci SQL bağlantı Sorunu "});
    for (qint64 rec : {a, b, c}) {
        EXPECT_EQ(stored(rec, "sinif"), "11-F");
        EXPECT_EQ(stored(rec, "seviye").toInt(), 11);
        EXPECT_EQ(stored(rec, "bolum"), "SAY");
    }
    EXPECT_EQ(stored(a, "sinifid").toInt(), 4);
    EXPECT_EQ(stored(other, "sinif"), "9-A");
    EXPECT_TRUE(g().sinifdegisti.toBool());
    // An empty list changes nothing and still closes.
    picked().clear();
    g().sinifdegisti = false;
    EXPECT_EQ(changeClass(picked(), "11-F", 11, "SAY").changed, 0);
    EXPECT_TRUE(g().sinifdegisti.toBool());
}

TEST_P(Batch, LabelsPapersAndLessonList)
{
    // The guardian's name carries three trailing blanks on purpose: content 2 prints it trimmed,
    // while content 4 keeps the blanks.
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}, {"ogradr1", "Çınar Sok. 5"}, {"ogradr2", "Merkez"},
                                             {"ogradr3", "Ankara"}, {"akraadi", "Hüseyin Abdurrahmanoğulları   "},
                                             {"akraadres", "Lale Cad. 9 Ankara"}});
    testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}, {"no", "8"}});
    testrows::addStudent(conn(), "Cem Su", {{"sinif", "9-B"}, {"no", "9"}});
    testrows::addStudent(conn(), "Deniz Ak", {{"sinif", "9-B"}, {"no", "10"}});
    ASSERT_TRUE(openPicker());
    setTickAll(students(), classes(), true);
    buildPicked(students(), picked());

    ResultSet& labels = platform::cursor(kLabels);
    // One expected label: content selects what is printed, ifade is the wording left in the
    // globals, and l1 to l4 are compared with columns 1 to 4 of the label list.
    struct Case {
        int content;
        QString ifade, l1, l2, l3, l4;
    };
    const QList<Case> cases{
        {1, "Öğrenci ", "Ali Kaya", "Çınar Sok. 5", "Merkez", "Ankara"},
        {2, "Veli", "Hüseyin Abdurrahmanoğulları", "Lale Cad. 9 Ankara", "", ""},
        {3, "Öğrenci ", "Sayın :", " ", "Ali Kaya", " "},
        {4, "Veli", "Sayın :", " ", "Hüseyin Abdurrahmanoğulları   ", " "},
        {5, "Öğrenci ", "Ali Kaya", " ", "7", "9-A"},
    };
    for (const Case& c : cases) {
        buildLabels(picked(), c.content, labels);
        // The list is refilled for each content, one label a student. If rows piled up, the second
        // pass would find eight.
        ASSERT_EQ(labels.count(), 4);
        const int r = labels.rowAt(0);
        EXPECT_EQ(g().et_ifade, c.ifade);
        EXPECT_EQ(labels.text(r, 1), c.l1) << c.content;
        EXPECT_EQ(labels.text(r, 2), c.l2) << c.content;
        EXPECT_EQ(labels.text(r, 3), c.l3) << c.content;
        EXPECT_EQ(labels.text(r, 4), c.l4) << c.content;
    }
    buildLabels(picked(), 2, labels);  // a student without a guardian: empty lines
    EXPECT_EQ(labels.text(labels.rowAt(1), 1), "");
    // The list still holds guardian labels from the check above, and the layouts print whatever it
    // holds, so it is filled with student addresses again before printing.
    buildLabels(picked(), 1, labels);
    for (int form : {1, 2}) {
        const QString t = render(labelLayout(form), kLabels);
        for (const char* part : {"Ali Kaya", "Çınar Sok. 5", "Bora Er", "Deniz Ak"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(part))) << form << part << "\n" << t.toStdString();
        // Labels across the page: the first two names share a line of the text.
        EXPECT_FALSE(testutil::lines(t).filter(QRegularExpression("Ali Kaya\\s+Bora Er")).isEmpty()) << t.toStdString();
    }
    buildLabels(picked(), 2, labels);  // long and short guardian names print whole
    for (int form : {1, 2})
        EXPECT_TRUE(render(labelLayout(form), kLabels).contains("Hüseyin Abdurrahmanoğulları")) << form;
    const QString papers = render("webyazici1\\yazili", kPicked, {{"degisken3", "3. hafta, Cuma"}});
    EXPECT_TRUE(papers.contains("3. hafta, Cuma")) << papers.toStdString();
    EXPECT_TRUE(papers.contains("Cem Su"));

    // One-to-one lessons of the picked students in the period, the end day included.
    const QString t = g().sql_birebir.toString();
    // The picked list is in name order, so its first row is Ali.
    const qint64 ali = picked().number(picked().rowAt(0), picked().columnIndex(u"ogr_id")).wholePart();
    // Books one lesson for a student; derstur is 1 unless given. A failed ASSERT inside a lambda
    // leaves only the lambda, so the case itself would go on after the failure is recorded.
    auto book = [&](qint64 ogr, const QDateTime& at, int tur = 1) {
        ASSERT_TRUE(conn().insertRow(t, {{"ogr_id", ogr}, {"ogt_id", 1}, {"derstar", at}, {"ogrenci", "x"},
                                         {"darum_a", 1}, {"sezon", 2023}, {"derstur", tur}}))
            << conn().lastError().toStdString();
    };
    book(ali, QDateTime(QDate(2023, 11, 1), QTime(0, 0)));
    book(ali, QDateTime(QDate(2023, 11, 3), QTime(18, 30)));  // the end day, in the evening
    book(ali, QDateTime(QDate(2023, 11, 4), QTime(9, 0)));
    book(ali, QDateTime(QDate(2023, 11, 2), QTime(9, 0)), 9);  // not in use
    book(999, QDateTime(QDate(2023, 11, 2), QTime(9, 0)));    // not picked
    // Two of the five lessons count: 1 November at midnight and 3 November at 18:30. A plain
    // comparison with the end date at midnight would lose the second one.
    ASSERT_TRUE(buildLessonList(picked(), QDate(2023, 11, 1), QDate(2023, 11, 3)));
    EXPECT_EQ(platform::cursor("sill").count(), 2);
    EXPECT_EQ(g().baslik.toString(), "Öğrenci Etüt Raporları");
    // Invalid dates mean no limit on the period, so the lesson of 4 November joins and the count
    // becomes 3. Type 9 and student 999 still stay out.
    ASSERT_TRUE(buildLessonList(picked(), QDate(), QDate()));
    EXPECT_EQ(platform::cursor("sill").count(), 3);
    picked().clear();
    // With nobody picked the result must be an empty list and still a success, not the lessons of
    // every student.
    ASSERT_TRUE(buildLessonList(picked(), QDate(), QDate()));
    EXPECT_EQ(platform::cursor("sill").count(), 0);
}

TEST_P(Batch, MessageTextMerge)
{
    // A marker is replaced only when it is written exactly, blanks and small letters included; the
    // other two spellings stay in the text. The values are trimmed before they go in.
    EXPECT_EQ(mergeText("Sayın << ad >> (<< no >>), << ad >>! <<ad>> << AD >>", " Ali Kaya ", " 7 "),
              "Sayın Ali Kaya (7), Ali Kaya! <<ad>> << AD >>");
    // 250 letters and the eight characters of the name make 258 before the width limit applies.
    EXPECT_EQ(mergeText(QString(250, u'x') + "<< ad >>", "Ali Kaya", "").size(), kMergedTextWidth);
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}});
    testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}, {"no", "8"}});
    ASSERT_TRUE(openPicker());
    setTickAll(students(), classes(), true);
    buildPicked(students(), picked());
    // Blanks around the text do not count, so only three letters are left here and the batch is
    // refused.
    EXPECT_FALSE(buildMessageBatch(picked(), "  abc  "));
    ASSERT_TRUE(buildMessageBatch(picked(), " Merhaba << ad >> "));
    const ResultSet& sill = platform::cursor("sill");
    ASSERT_EQ(sill.count(), 2);
    EXPECT_EQ(sill.text(sill.rowAt(1), sill.columnIndex(u"sms")), "Merhaba Bora Er");
    EXPECT_EQ(sill.text(sill.rowAt(1), sill.columnIndex(u"sinif")), "9-B");
    // The own-number column is ten blanks and not an empty text, so it is compared without
    // trimming.
    EXPECT_EQ(sill.text(sill.rowAt(1), sill.columnIndex(u"kendisi")), QString(10, u' '));
    EXPECT_EQ(g().mesajkim, "genel");
    EXPECT_EQ(g().baslik.toString(), "GENEL SMS İŞLEMLERİ");
}

TEST_P(Batch, HomeworkRowsOneAStudentAndAFailedStudentStaysListed)
{
    // The number with its extension is 20 characters long; the homework row below keeps the first
    // 15.
    testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "9-A"}, {"no", "7"}, {"akratel2", "05321112233 dahili 9"}});
    testrows::addStudent(conn(), "Bora Er", {{"sinif", "9-B"}, {"no", "8"}});
    testrows::addStudent(conn(), "Cem Su", {{"sinif", "9-B"}, {"no", "9"}});
    ASSERT_TRUE(openPicker());
    setTickAll(students(), classes(), true);
    buildPicked(students(), picked());

    const QDate today(2023, 12, 1);
    // The limit is inclusive: exactly 100 days back is accepted with an empty message, and 101
    // days back gets the error text.
    EXPECT_EQ(checkHomeworkDate(today.addDays(-100), today), "");
    EXPECT_EQ(checkHomeworkDate(today.addDays(-101), today), "tarih hatalı!");
    EXPECT_EQ(scoredEntryDate(QDate(2020, 5, 5), today), today);
    EXPECT_EQ(scoredEntryDate(QDate(2021, 5, 5), today), QDate(2021, 5, 5));
    // Going past the top wraps to 0 and going below 0 wraps to the top: 24 with top 23 gives 0, -1
    // gives 23. A value in range comes back unchanged.
    for (const auto& [v, top, out] : std::vector<std::tuple<int, int, int>>{{24, 23, 0}, {-1, 23, 23}, {60, 59, 0}, {-1, 59, 59}, {5, 59, 5}})
        EXPECT_EQ(wrapField(v, top), out);

    HomeworkEntry e;
    e.date = today;
    e.teacher = "Deniz Hoca";
    e.teacherId = 4;
    e.lesson = "Matematik";
    e.lessonId = 9;
    e.topic = "Türev";
    e.hour1 = 9;
    e.minute1 = 5;
    e.hour2 = 10;
    e.count = 40;
    e.hall = "Etüt 1";
    e.hallId = 2;
    // One field at a time is made bad and then put right again, so each refusal has a single cause
    // and the last check shows the entry itself is accepted.
    e.topic = QString(151, u'k');
    EXPECT_FALSE(checkHomeworkEntry(e).isEmpty());
    e.topic = "Türev";
    e.count = 1000;
    EXPECT_FALSE(checkHomeworkEntry(e).isEmpty());
    e.count = 40;
    EXPECT_TRUE(checkHomeworkEntry(e).isEmpty());
    const auto cols = homeworkColumns(e, 1, picked(), picked().rowAt(0));
    // Finds a column by name. An unknown name gives an empty value, so a renamed column fails the
    // text checks instead of stopping the case.
    auto value = [&](const QString& n) {
        for (const auto& [k, v] : cols)
            if (k == n) return v;
        return QVariant();
    };
    EXPECT_EQ(value("ks_saat1").toString(), "09:05");
    EXPECT_EQ(value("ks_saat2").toString(), "10:00");
    EXPECT_EQ(value("ks_tel1").toString().size(), 15);
    // Here the columns are read by position, so a column added or moved in homeworkColumns shifts
    // these checks. The 7 is set to the right in three places.
    const auto hw = homeworkColumns(e, 2, picked(), picked().rowAt(0));
    EXPECT_EQ(hw[17].second.toString(), "  7");
    EXPECT_EQ(hw[18].second.toString(), ".");
    EXPECT_EQ(hw[6].second.toString(), "");  // no hall for homework

    g().sql_konusoru = QStringLiteral("konusoru2023");
    platform::cursor(kHomework);  // the list of odev_gir2
    // Bora's row is refused by the table (a name that must be unique is taken).
    ASSERT_TRUE(conn().insertRow(g().sql_konusoru, {{"ks_oad", "Bora Er"}, {"darum_a", 9}}));
    // The row that already holds Bora's name has darum_a 9, so the counts below, which ask for
    // darum_a 1, leave it out.
    ASSERT_EQ(conn().exec("CREATE UNIQUE INDEX tekad ON " + g().sql_konusoru + "(ks_oad)"), 1);
    // A refused student does not stop the others: Ali and Cem are written and taken off the picked
    // list, and Bora stays on it for another try.
    HomeworkSaveResult res = saveHomework(e, 1, picked(), 0);
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(res.failed, QStringList{"Bora Er"});
    ASSERT_EQ(picked().count(), 1);  // the written students left the list
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM " + g().sql_konusoru + " WHERE darum_a = 1")->toInt(), 2);
    EXPECT_EQ(platform::cursor(kHomework).count(), 2);
    EXPECT_EQ(homeworkSavedText(3), "         3 adet kayıt yapıldı");
    ASSERT_EQ(conn().exec("DELETE FROM " + g().sql_konusoru + " WHERE darum_a = 9"), 1);
    // With the blocking row gone, the same call writes only Bora. The total of 3 shows that Ali
    // and Cem were not written twice.
    res = saveHomework(e, 1, picked(), 0);
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM " + g().sql_konusoru + " WHERE darum_a = 1")->toInt(), 3);

    // Lessons of a teacher: branches with a code, or every lesson.
    ResultSet teachers({ColumnDef::numeric("rec_no", 4), ColumnDef::text("brans", 25), ColumnDef::numeric("nbrans", 3),
                        ColumnDef::text("brans2", 25), ColumnDef::numeric("nbrans2", 3), ColumnDef::text("brans3", 25),
                        ColumnDef::numeric("nbrans3", 3), ColumnDef::text("brans4", 25), ColumnDef::numeric("nbrans4", 3)});
    int r = teachers.appendRow();
    teachers.setField(u"rec_no", 4);
    teachers.setField(u"brans", "Fizik");
    teachers.setField(u"nbrans", 12);
    // The second branch is left empty on purpose. The two lessons found below show that a gap is
    // skipped and does not end the search.
    teachers.setField(u"brans3", "Kimya");
    teachers.setField(u"nbrans3", 13);
    r = teachers.appendRow();
    teachers.setField(u"rec_no", 5);
    (void)r;
    ResultSet lessons;
    fillLessons(teachers, 4, lessons);
    ASSERT_EQ(lessons.count(), 2);
    EXPECT_EQ(lessons.text(lessons.rowAt(1), 0), "Kimya");
    // Teacher 5 has no branch and gets the full lesson list; so does id 0, which no teacher row
    // has. In that list the codes count from 1, so the third lesson has code 3.
    fillLessons(teachers, 5, lessons);
    EXPECT_EQ(lessons.count(), g().adersler.size());
    fillLessons(teachers, 0, lessons);
    EXPECT_EQ(lessons.number(lessons.rowAt(2), 1).wholePart(), 3);
}

// ---- spreadsheet import ----------------------------------------------------------------

TEST_P(Batch, ImportMapIsStoredAsTwoDigitsASlot)
{
    // The index is the sheet column and the value the number of the field it fills. The braces set
    // all 50 slots to 0, which means the column is not imported.
    ImportMap map{};
    map[0] = 4;
    map[1] = 1;
    map[49] = 35;
    const QString t = mapText(map);
    ASSERT_EQ(t.size(), 100);
    // Each slot takes two characters, with a blank before a single digit: 4 is stored as " 4".
    // Slot 49 therefore starts at character 98.
    EXPECT_TRUE(t.startsWith(" 4 1 0 0"));
    EXPECT_EQ(t.mid(98), "35");
    // The text is handed back in two halves of 50 characters, 25 slots each; cutting it elsewhere
    // would split the slots wrongly.
    EXPECT_EQ(mapFromText(t.left(50), t.mid(50)), map);
    const ImportMap fromDots = mapFromText(".", ".");
    EXPECT_EQ(fromDots, ImportMap{});
    EXPECT_EQ(slotLetter(0), "A");
    // Letters run on as in a spreadsheet: 25 is Z, 26 is AA, and 49 is 23 places after AA, which
    // is AX.
    EXPECT_EQ(slotLetter(26), "AA");
    EXPECT_EQ(slotLetter(49), "AX");
    EXPECT_EQ(importField(32).column, "akrames");
    map[2] = 31;
    map[3] = 32;  // both fill akrames
    // The clash is found by target column, since the field numbers 31 and 32 themselves differ.
    EXPECT_FALSE(checkImportMap(map).isEmpty());
    map[3] = 0;
    EXPECT_TRUE(checkImportMap(map).isEmpty());

    // A new institution gets an empty map, stored and read again.
    ImportSession s;
    ASSERT_TRUE(openImport(s));
    EXPECT_EQ(s.map, ImportMap{});
    s.map = map;
    // The map was assigned directly, so the changed mark is set by hand before saving; a
    // successful save clears it. The second session then shows the map came from storage.
    s.ex_degisti = true;
    EXPECT_EQ(saveImportMap(s), "");
    EXPECT_FALSE(s.ex_degisti);
    ImportSession again;
    ASSERT_TRUE(openImport(again));
    EXPECT_EQ(again.map, map);
}

// The import on both drivers: the batch of the row writer is what the server path runs.
class Import : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        DbBothTest::SetUp();
        g().ak_kosul_a_s = testrows::kRegistered;
    }
    // A BIFF5 workbook written by our writer: first row the column names given.
    QString workbook(const QStringList& heads, const QList<QVariantList>& rows)
    {
        QList<ColumnDef> defs;
        for (const QString& h : heads) defs << ColumnDef::text(h, 0);
        ResultSet rs(defs);
        for (const QVariantList& r : rows) {
            const int n = rs.appendRow();
            for (int c = 0; c < r.size(); ++c) rs.setValue(n, c, r[c]);
        }
        const QString path = QDir(workdir()).filePath("ogrenci.xls");
        QString error;
        EXPECT_TRUE(platform::sheet::writeExcel5(rs, path, &error)) << error.toStdString();
        return path;
    }
};

TEST_P(Import, HeadingRowLeftOutAndARefusedRowNamedAlone)
{
    // First name and surname come from separate columns here, so the import has to join them into
    // the full name checked at the end.
    ImportMap map{};
    map[0] = 4;  // A Öğrenci No
    map[1] = 2;  // B Adı
    map[2] = 3;  // C Soyadı
    map[3] = 7;  // D SEVIYE (a number column)
    const QString path = workbook({"Öğrenci No", "Adı", "Soyadı", "SEVIYE"},
                                  {{"101", "Ali", "Kaya", "9"}, {"102", "B", "", ""}, {"103", "Bora", "Er", "10"},
                                   {"104", QString(25, u'C'), QString(40, u'S'), "11"}, {"105", "Deniz", "Ak", "12"}});
    QString error;
    auto wb = platform::sheet::Workbook::open(path, &error);
    ASSERT_TRUE(wb) << error.toStdString();
    const platform::sheet::Sheet& sheet = wb->sheet(0);
    EXPECT_TRUE(looksLikeHeading(sheet, map));
    // Taken with the heading, the caption in the number slot refuses the file.
    ResultSet& preview = platform::cursor(kImportPreview);
    EXPECT_FALSE(fillPreview(sheet, map, 0, preview, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(fillPreview(sheet, map, 1, preview, &error)) << error.toStdString();
    ASSERT_EQ(preview.count(), 4);  // "B" and "" have no name of two characters
    // 50 slot columns are followed by two more: the running number of the kept row at 50 and its
    // row in the sheet at 51. A slot without a field still has a column, named by its place from
    // 1, so index 4 is j5.
    EXPECT_EQ(preview.columnCount(), 52);
    EXPECT_EQ(preview.column(4).name, "j5");
    // Deniz is the fourth row kept but the sixth in the sheet, because the heading and the dropped
    // "B" row count only there.
    EXPECT_EQ(preview.number(preview.rowAt(3), 50).wholePart(), 4);
    EXPECT_EQ(preview.number(preview.rowAt(3), 51).wholePart(), 6);  // Deniz stands in the sheet's row 6
    EXPECT_EQ(preview.text(preview.rowAt(2), 2).size(), 20);  // cut to ogrsoy
    // The joined name is cut as well: 25 and 40 letters come out as 30 characters.
    EXPECT_EQ(importedName(preview, preview.rowAt(2), map).size(), 30);

    // The unique index and the student who already has number 103 make the database refuse Bora's
    // row, and only that one.
    ASSERT_EQ(conn().exec("CREATE UNIQUE INDEX tekno ON wwogrenciler(no)"), 1);
    testrows::addStudent(conn(), "Eski Öğrenci", {{"no", "103"}});
    int seen = 0;
    // The progress call is given the refused row too: its last number is 4 although three students
    // are saved.
    const ImportResult res = importStudents(preview, map, [&](int n, const QString&) { seen = n; return true; });
    // One refused row does not undo the rest: the import is committed with the other three.
    EXPECT_TRUE(res.committed);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(res.saved, 3);
    ASSERT_EQ(res.failed.size(), 1);
    EXPECT_EQ(res.failed[0].name, "Bora Er");
    EXPECT_EQ(res.failed[0].sirano, 2);
    EXPECT_EQ(res.failed[0].sheetRow, 4);  // below the heading and "B"
    EXPECT_FALSE(res.failed[0].message.isEmpty());
    EXPECT_TRUE(importSummary(res).startsWith("3 öğrenci kaydedildi, 1 satır kaydedilemedi.\nİlk 1 satırın nedeni:\n4. satır Bora Er: "))
        << importSummary(res).toStdString();
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM wwogrenciler WHERE sezon23 = 1 AND kes_sil_ad = 0 AND okul = '001'")->toInt(), 3);
    EXPECT_EQ(conn().scalar("SELECT adisoyadi FROM wwogrenciler WHERE no = '101'")->toString(), "Ali Kaya");
    EXPECT_EQ(conn().scalar("SELECT seviye FROM wwogrenciler WHERE no = '105'")->toInt(), 12);
    EXPECT_EQ(conn().scalar("SELECT darum_a FROM wwogrenciler WHERE no = '105'")->toInt(), 1);
    EXPECT_EQ(importDoneCaption(3), "         3 Adet Öğrenci aktarımı yapıldı");

    // Thousands refused: the summary names the first five, never the whole list.
    ImportResult many;
    many.saved = 10;
    // Failure i stands in sheet row i + 2. The summary has a count line, a caption and five
    // reasons, seven lines in all, so the last one is failure 4 in row 6.
    for (int i = 0; i < 5000; ++i) many.failed << ImportFailure{i + 1, QStringLiteral("Öğrenci %1").arg(i), QStringLiteral("tekrar"), i + 2};
    const QStringList summary = importSummary(many).split(u'\n');
    ASSERT_EQ(summary.size(), 7);
    EXPECT_EQ(summary[0], "10 öğrenci kaydedildi, 5000 satır kaydedilemedi.");
    EXPECT_EQ(summary[6], "6. satır Öğrenci 4: tekrar");
}

TEST_P(Import, Biff8WorkbookWithItsHeadingRow)
{
    QString error;
    // This format needs a stored workbook, because the writer used by the other case produces
    // BIFF5.
    auto wb = platform::sheet::Workbook::open(QStringLiteral(KURUM_FIXTURES "/sheet/biff8_ogrenciler.xls"), &error);
    ASSERT_TRUE(wb) << error.toStdString();
    ImportMap map{};
    map[0] = 1;  // A Adı Soyadı
    map[1] = 4;  // B Öğrenci No
    EXPECT_TRUE(looksLikeHeading(wb->sheet(0), map));
    ResultSet& preview = platform::cursor(kImportPreview);
    ASSERT_TRUE(fillPreview(wb->sheet(0), map, 1, preview, &error)) << error.toStdString();
    ASSERT_GE(preview.count(), 1);
    const ImportResult res = importStudents(preview, map);
    EXPECT_EQ(res.saved, preview.count());
    EXPECT_EQ(conn().scalar("SELECT no FROM wwogrenciler WHERE adisoyadi = :a", {{"a", "Gülşen Çakır"}})->toString(), "1234");
    // Only the full name was mapped. It is stored whole and not split, so the separate first name
    // stays empty for every student.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM wwogrenciler WHERE ograd IS NOT NULL AND ograd <> ''")->toInt(), 0);

    // A map that imports no name keeps no row.
    ImportMap none{};
    // Only the student number is mapped. The fill still succeeds, but without a name no row
    // qualifies, so the preview is empty.
    none[1] = 4;
    ASSERT_TRUE(fillPreview(wb->sheet(0), none, 0, preview, &error));
    EXPECT_EQ(preview.count(), 0);
}

// TEST_P only defines cases; they run once their suite is instantiated, so a new suite needs its
// own line here.
KURUM_BOTH_DRIVERS(Batch);
KURUM_BOTH_DRIVERS(Import);

}  // namespace
