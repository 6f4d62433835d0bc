// The student road: the exam list after a student login, the password change and the
// online answer sheet, offscreen on the embedded database.

#include "core/globals.h"
#include "exam_reports/forms/00_kullan4.h"
#include "exam_reports/forms/oo_online.h"
#include "exam_reports/forms/oo_zuv.h"
#include "exam_reports/online_sheet.h"
#include "exams/model.h"
#include "exam_reports/student_exams.h"
#include "exam_reports/student_password.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs the student's forms on a clock the test controls. The clock hook returns the member now at
// each call, so assigning to now moves time for the code under test. The form hook records each
// opened form and hands it to the script stored under its name in drive, if there is one. SetUp
// inserts one student and puts his key and identity into the globals, from which the list, the
// sheet and the card take the person they serve.
class StudentRoad : public testenv::DbTest {
protected:
    void SetUp() override
    {
        testenv::DbTest::SetUp();
        // The year agrees with the sezon of the inserted rows and with the tables named after
        // 2023; they have to change together.
        now = QDateTime(QDate(2023, 11, 20), QTime(10, 0));
        sinav::setStudentClock([this] { return now; });
        // The name is recorded before the script runs, so opened is complete even while a script
        // is still driving the form. Without a script the answer is false.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            if (auto it = drive.find(name); it != drive.end()) return it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
        student = addStudent(u8("Zeynep Çelik"), 8, u8("zeyno"), u8("4321"));
        g().hata = u8("-");
        // The key returned by the insert, not a fixed number, ties the globals to the stored row.
        g().ak_oid = student;
        g().ak_oad = u8("Zeynep Çelik");
        g().ak_ono = u8("117");
        g().ak_osin = u8("8-A");
        g().ak_osev = 8;
        g().ak_ookul = u8("MERKEZ");
        g().ak_otc = u8("zeyno");
    }
    void TearDown() override
    {
        sinav::setStudentClock({});
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        testenv::DbTest::TearDown();
    }
    // Returns the new row's key, or 0 when the insert fails. All students share number 117 and
    // class 8-A, so tests must tell them apart by key.
    qint64 addStudent(const QString& name, int level, const QString& login, const QString& pass)
    {
        return conn()
            .insertRow(u8("wwogrenciler"), {{u8("adisoyadi"), name}, {u8("seviye"), level}, {u8("hihs"), login},
                                            {u8("sbh_aks"), pass}, {u8("no"), u8("117")}, {u8("sinif"), u8("8-A")},
                                            {u8("kes_sil_ad"), 0}, {u8("darum_a"), 1}, {u8("sezon"), 2023}})
            .value_or(0);
    }
    // Grade 0 makes an exam visible to each level the tests try. With renk 1 an exam can be
    // started; with renk 2 starting is refused and the list opens the result card instead. The
    // table is a parameter so that the twelve-test set can be filled too. Returns 0 on a failed
    // insert.
    qint64 addExam(const QString& name, int grade, int renk, const QDateTime& end, int season = 2023,
                   const QString& table = u8("sinavlar2023"))
    {
        platform::Params p{{u8("sinavadi"), name}, {u8("ak_sinav_"), 2},   {u8("ak_sinif_"), grade},
                           {u8("renk"), renk},     {u8("darum_a"), 1},     {u8("sezon"), season},
                           {u8("aciklama"), u8("Deneme")}, {u8("tarih"), u8("20/11/2023")}};
        // An invalid end leaves saat2 out of the insert altogether, which gives an exam without an
        // end time.
        if (end.isValid()) p.append({u8("saat2"), end});
        return conn().insertRow(table, p).value_or(0);
    }
    // A missing row or a failed query yields an empty string, so a comparison with an expected
    // password fails instead of crashing.
    QString password(qint64 key)
    {
        return conn()
            .scalar(u8("SELECT sbh_aks FROM wwogrenciler WHERE rec_no = :r"), {{u8("r"), key}})
            .value_or(QVariant())
            .toString();
    }
    // Walks the positions of the cursor and maps each to its row through rowAt, so the names come
    // in the order the list shows them.
    QStringList listed()
    {
        QStringList names;
        const platform::ResultSet& rs = platform::cursor(u8("cur_osinav"));
        for (int pos = 0; pos < rs.count(); ++pos) names << rs.text(rs.rowAt(pos), rs.columnIndex(u"sinavadi")).trimmed();
        return names;
    }

    QDateTime now;
    qint64 student = 0;
    QStringList opened, messages;
    // Scripts by form name. Each receives the dialog in place of a user, and its return value
    // becomes the answer of the form hook.
    std::map<QString, std::function<bool(QDialog*)>> drive;
};

// When several checks fail, the later one wins. Password "12" with repeat "1234" breaks both the
// four-digit rule and the repeat rule, and the repeat message appears. "Ali" with login "ze"
// breaks the name and login rules, and the login message appears.
TEST_F(StudentRoad, PasswordChecksShowTheLastFailingOne)
{
    // The password rows probe the edges of 1000 to 9999. "0999" has four digits and still fails,
    // so the rule is a range of numbers and not a length; a letter before or after the digits
    // fails as well.
    struct Case {
        const char *name, *login, *pass, *repeat, *message;
    } cases[] = {
        {"Zeynep Çelik", "zeyno", "1000", "1000", ""},
        {"Zeynep Çelik", "zeyno", "9999", "9999", ""},
        {"Zeynep Çelik", "zeyno", "0999", "0999", "Lütfen 4 rakamdan oluşan bir şifre kullanınız.."},
        {"Zeynep Çelik", "zeyno", "10000", "10000", "Lütfen 4 rakamdan oluşan bir şifre kullanınız.."},
        {"Zeynep Çelik", "zeyno", "x123", "x123", "Lütfen 4 rakamdan oluşan bir şifre kullanınız.."},
        {"Zeynep Çelik", "zeyno", "1234x", "1234x", "Lütfen 4 rakamdan oluşan bir şifre kullanınız.."},
        {"Zeynep Çelik", "zeyno", "1234", "1235", "Şifre tekrarı, şifre ile eşit değil"},
        {"Zeynep Çelik", "zeyno", "1234", "12", "Şifre tekrarı, şifre ile eşit değil"},
        {"Zeynep Çelik", "zeyno", "1234", "", "Şifre tekrarı, şifre ile eşit değil"},
        {"Zeynep Çelik", "zeyno", "12", "1234", "Şifre tekrarı, şifre ile eşit değil"},
        {"Ali", "zeyno", "1234", "1234", "Adı Soyadı 5 harften az olamaz"},
        {"Ali", "ze", "1234", "1234", "Kullanıcı adı 3 harften az olamaz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sinav::studentPasswordCheck(u8(c.name), u8(c.login), u8(c.pass), u8(c.repeat)), u8(c.message))
            << c.pass << " / " << c.repeat;
}

TEST_F(StudentRoad, PasswordChangeShowsTheNameAndLoginWhole)
{
    // A name of 30 characters where the box takes 25, a login of 10 where the new one takes 8.
    const QString name = u8("Zeynep Nur Çelikkaya Öztürkoğl"), login = u8("zeynepnur1");
    // The form takes its input from these globals while it is constructed: degisken4 is the row
    // key, degisken1 the name and degisken2 the login. They must be set before the form exists.
    g().degisken4 = student;
    g().degisken1 = name;
    g().degisken2 = login;
    g().degisken3 = QString();
    Form_00_kullan4 f;
    // QLineEdit cuts text set by code at its maxLength, so a box limited to 25 would show up here
    // as a shortened name.
    for (const char* box : {"eskiad", "ad"}) EXPECT_EQ(f.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), name) << box;
    for (const char* box : {"eskikullanici", "kullanici"}) EXPECT_EQ(f.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), login) << box;
    f.findChild<QLineEdit*>(u8("sifre"))->setText(u8("2468"));
    f.findChild<QLineEdit*>(u8("sifretekrar"))->setText(u8("2468"));
    f.save();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(password(student), u8("2468"));
}

// Three saves in turn: a refused one, a good one, and one whose row does not exist. The second
// student is there to show that the update is bound to one key.
TEST_F(StudentRoad, PasswordChangeWritesOnlyTheStudentsRowAndAFailureKeepsTheOld)
{
    const qint64 other = addStudent(u8("Deniz Ak"), 8, u8("deniz"), u8("5555"));
    g().degisken4 = student;
    g().degisken1 = g().ak_oad;
    g().degisken2 = g().ak_otc;
    g().degisken3 = QString();
    {
        // The scope destroys this form before the second one is built from changed globals. Within
        // it the same form is used twice, since a refused save must leave it usable.
        Form_00_kullan4 f;
        EXPECT_EQ(f.windowTitle(), u8("Kullanıcı İşlemleri"));
        f.findChild<QLineEdit*>(u8("sifre"))->setText(u8("1234x"));
        f.findChild<QLineEdit*>(u8("sifretekrar"))->setText(u8("1234x"));
        f.save();
        // value(0) gives an empty string when no message came, so a missing message fails the
        // check without an out-of-range access.
        EXPECT_EQ(messages.value(0), u8("Lütfen 4 rakamdan oluşan bir şifre kullanınız.."));
        // 0 is also a dialog's initial result, so this shows that the refused save did not accept
        // the form.
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(password(student), u8("4321"));
        f.findChild<QLineEdit*>(u8("sifre"))->setText(u8("2468"));
        f.findChild<QLineEdit*>(u8("sifretekrar"))->setText(u8("2468"));
        f.save();
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(password(student), u8("2468"));
    EXPECT_EQ(password(other), u8("5555"));
    EXPECT_EQ(g().sql_yer.toLongLong(), student);

    // A row that is gone: the writer's message, closed, nothing written elsewhere.
    messages.clear();
    // A key beyond the two students inserted here, so the update matches no row.
    g().degisken4 = student + 100;
    Form_00_kullan4 f;
    f.findChild<QLineEdit*>(u8("sifre"))->setText(u8("1357"));
    f.findChild<QLineEdit*>(u8("sifretekrar"))->setText(u8("1357"));
    f.save();
    EXPECT_EQ(messages.value(0), u8("SQL bağlantı hatası (103)"));
    // The form closes as accepted even though nothing was written. A caller cannot tell success
    // from failure by the result; the message is the sign.
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(password(student), u8("2468"));
    EXPECT_EQ(password(other), u8("5555"));
}

TEST_F(StudentRoad, ListShowsTheLevelsExamsAndAGraduateSeesTwelve)
{
    addExam(u8("Sekiz"), 8, 1, now.addDays(1));
    addExam(u8("Hepsi"), 0, 2, now.addDays(1));
    addExam(u8("Oniki"), 12, 2, now.addDays(1));
    // Level and table would both fit, but sezon 1973 keeps the row out of the list.
    addExam(u8("Silinmiş"), 8, 2, now.addDays(1), 2023 - 50);
    ASSERT_TRUE(sinav::studentExamsLoad());
    EXPECT_EQ(listed(), (QStringList{u8("Sekiz"), u8("Hepsi")}));

    // Level 13 must be set before the form is built, because the form turns it into 12 in the
    // global itself. The list then holds the exams of grade 12 and grade 0, and the label shows
    // 12.
    g().ak_osev = 13;
    Form_oo_zuv f;
    EXPECT_EQ(listed(), (QStringList{u8("Hepsi"), u8("Oniki")}));
    EXPECT_EQ(g().ak_osev.toInt(), 12);
    EXPECT_EQ(f.findChild<QLabel*>(u8("seviye"))->text(), u8("12"));
}

// An empty message means the exam may start. An end one second ago and a missing end are both
// refused as over, while renk 2 is refused although its end is a day away.
TEST_F(StudentRoad, StartOpensTheSheetOnlyBeforeTheEndAndWhenOpen)
{
    struct Case {
        const char* name;
        int renk;
        QDateTime end;
        const char* message;
    } cases[] = {
        {"BirDakika", 1, now.addSecs(60), ""},
        {"Geçti", 1, now.addSecs(-1), "Sınav Sona Erdi"},
        {"Bitişsiz", 1, QDateTime(), "Sınav Sona Erdi"},
        {"Kapalı", 2, now.addDays(1), "Kurum Yetkilisi Tarafından Engellendi"},
    };
    // The loop below uses the index of a case as its position in the list, so the insert order has
    // to match the list order.
    for (const Case& c : cases) addExam(u8(c.name), 8, c.renk, c.end);
    // One whose start lies tomorrow can be started now.
    conn().exec(u8("UPDATE sinavlar2023 SET saat1 = :s WHERE sinavadi = 'BirDakika'"), {{u8("s"), now.addDays(1)}});
    ASSERT_TRUE(sinav::studentExamsLoad());
    for (int i = 0; i < 4; ++i) {
        opened.clear();
        messages.clear();
        // Called directly, the check only returns its verdict; opening the sheet is tried through
        // the form further down.
        const QString refused = sinav::studentExamStart(i, now);
        EXPECT_EQ(refused, u8(cases[i].message)) << cases[i].name;
    }
    Form_oo_zuv f;
    f.go(0);
    EXPECT_EQ(opened, QStringList{u8("oo_online")});
    // Starting copies the exam's own type into the global, which the sheet then works from.
    EXPECT_EQ(g().ak_sinav.toInt(), 2);
    EXPECT_EQ(g().maxtest.toInt() > 0, true);
    EXPECT_EQ(f.startButton()->text(), u8("Sınava Başla"));  // reset when the sheet closed
    EXPECT_TRUE(f.startButton()->isEnabled());
}

// For a closed exam the list opens the result card, provided a result row carries both this exam
// and this student's key.
TEST_F(StudentRoad, CardNeedsTheStudentsOwnResultRow)
{
    const qint64 exam = addExam(u8("Kapalı"), 8, 2, now.addDays(1));
    const qint64 other = addStudent(u8("Deniz Ak"), 8, u8("deniz"), u8("5555"));
    // Another student's result for the same exam comes first, to prove that a match on the exam
    // alone is not enough.
    conn().insertRow(u8("sele_1_2023"), {{u8("sinav_id"), exam}, {u8("ogr_id"), other}, {u8("darum_a"), 1},
                                          {u8("sezon"), 2023}});
    Form_oo_zuv f;
    f.go(0);
    EXPECT_EQ(messages.value(0), u8("Kapalı Sınav Bilgisi Bulunamadı-1"));
    EXPECT_TRUE(opened.isEmpty());
    conn().insertRow(u8("sele_1_2023"), {{u8("sinav_id"), exam}, {u8("ogr_id"), student}, {u8("darum_a"), 1},
                                          {u8("sezon"), 2023}});
    // The same form is asked again after the insert, so the result is looked up on each attempt
    // and not remembered from the first.
    f.go(0);
    EXPECT_EQ(opened, QStringList{u8("sss_puansira")});
    // Two results exist for the exam by now, yet the card's cursor holds one.
    EXPECT_EQ(platform::cursor(u8("sinav1")).count(), 1);
}

TEST_F(StudentRoad, TwelveTestSetStaysUntilAllExamsAndAFailedReadKeepsTheShownSet)
{
    addExam(u8("Altı"), 8, 2, now.addDays(1));
    addExam(u8("Onikili"), 8, 2, now.addDays(1), 2023, u8("sinavlar_122023"));
    Form_oo_zuv f;
    EXPECT_EQ(listed(), QStringList{u8("Altı")});
    // Choosing the set switches the result table along with the exam list. If only one of them
    // changed, a card would look for its row in the wrong table.
    f.chooseSet(1);
    EXPECT_EQ(listed(), QStringList{u8("Onikili")});
    EXPECT_EQ(g().sql_sele1.toString(), u8("sele_1_122023"));
    f.chooseSet(0);
    EXPECT_EQ(listed(), QStringList{u8("Altı")});
    EXPECT_EQ(g().sql_sele1.toString(), u8("sele_1_2023"));

    // Dropping the table forces the read to fail. The form must then go back to the earlier state
    // as a whole: the flag oniki, the table name and the rows shown.
    conn().exec(u8("DROP TABLE sinavlar_122023"), {});
    f.chooseSet(1);
    EXPECT_EQ(messages.value(0), u8("Sinav Tanım dosyası SQL hatası"));
    EXPECT_EQ(g().oniki, 0);
    EXPECT_EQ(g().sql_sinav.toString(), u8("sinavlar2023"));
    EXPECT_EQ(listed(), QStringList{u8("Altı")});
}

// The sheet's globals as the list leaves them for an open type-2 exam.
class OnlineSheetTest : public StudentRoad {
protected:
    // The base SetUp runs first because the clock, the student and his globals are needed here.
    // The exam ends three hours from now, which is the 180 minutes left that the clock test
    // expects.
    void SetUp() override
    {
        StudentRoad::SetUp();
        exam = addExam(u8("TYT-1"), 0, 1, now.addSecs(3 * 3600));
        g().ak_sinav_id = exam;
        g().ak_sinav = 2;
        g().ak_sinif = 0;
        g().ak_sinav_ad = u8("TYT-1");
        g().ak_sinav_tar1 = now;
        g().ak_sinav_tar2 = now.addSecs(3 * 3600);
        // 0 means no limit on minutes, so just the end of the exam bounds the time.
        g().s_darumb = 0;
        g().havuz_ad = u8("*");
        sinav::r_atama();
    }
    // An invalid minutes value and a null answer string leave their columns out of the insert. An
    // empty but non-null string would be written, which is why the test is isNull and not isEmpty.
    qint64 addResult(qint64 ogr, const QVariant& minutes, const QString& answers2 = QString())
    {
        platform::Params p{{u8("sinav_id"), exam}, {u8("ogr_id"), ogr}, {u8("darum_a"), 1}, {u8("sezon"), 2023}};
        if (minutes.isValid()) p.append({u8("darum_b"), minutes});
        if (!answers2.isNull()) p.append({u8("testcev2"), answers2});
        return conn().insertRow(u8("sele_1_2023"), p).value_or(0);
    }
    // A column name cannot be a bound parameter, so it is put into the text; callers pass
    // literals. A failed query gives an invalid QVariant, which reads as 0 or as an empty string.
    QVariant stored(qint64 key, const char* column)
    {
        return conn()
            .scalar(u8("SELECT %1 FROM sele_1_2023 WHERE rec_no = :r").arg(QLatin1String(column)), {{u8("r"), key}})
            .value_or(QVariant());
    }
    // Finds the grid row of a question by searching, so tests need no assumption about how the
    // tests are laid out. Returns -1 when there is no such question.
    int rowOf(int test, int question)
    {
        const platform::ResultSet& rs = platform::cursor(u8("cur_online"));
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.number(r, rs.columnIndex(u"TEST")).wholePart() == test &&
                rs.number(r, rs.columnIndex(u"SORU")).wholePart() == question)
                return r;
        return -1;
    }
    qint64 exam = 0;
};

TEST_F(OnlineSheetTest, FirstEntryCreatesTheRowWithIdentityAndTheBookletWritesCaAndName)
{
    // Name and school are longer than their columns take: the school is stored as its first 8
    // letters, MERKEZKA, and the name as its first 25.
    g().ak_oad = u8("Zeynep Çelik Abcdefghijklmnopqrstu");
    g().ak_ookul = u8("MERKEZKAMPUS");
    sinav::OnlineSheet sheet;
    sheet.open();
    ASSERT_NE(sheet.key(), 0);
    // 3 is the state before a booklet is chosen. Choosing 2 below writes "B" and the student's
    // name at once, without a call to save.
    EXPECT_EQ(sheet.booklet(), 3);
    EXPECT_EQ(stored(sheet.key(), "ogr_id").toLongLong(), student);
    EXPECT_EQ(stored(sheet.key(), "okul").toString(), u8("MERKEZKA"));
    EXPECT_EQ(sheet.activate(now), sinav::OnlineSheet::Outcome::Go);
    // On a first entry the opening tick already counts as one minute.
    EXPECT_EQ(sheet.minutesUsed(), 1);
    EXPECT_EQ(platform::cursor(u8("cur_online")).rowCount(), 200);
    EXPECT_TRUE(sheet.setBooklet(2));
    EXPECT_EQ(stored(sheet.key(), "ca").toString(), u8("B"));
    EXPECT_EQ(stored(sheet.key(), "isim").toString(), g().ak_oad.toString().left(25));
}

TEST_F(OnlineSheetTest, AnswersAreSavedOneCharacterASlotAndReadBackUpperCaseOnly)
{
    // The stored "aB*D" is read as " B D": the lower-case letter and the star turn into blanks,
    // and the text is filled up to 50 characters.
    const qint64 key = addResult(student, 5, u8("aB*D"));
    sinav::OnlineSheet sheet;
    sheet.open();
    ASSERT_EQ(sheet.key(), key);
    EXPECT_EQ(sheet.answerText(2), u8(" B D") + QString(46, u' '));
    // Choice 0 clears a slot. Questions 2 and 4 are emptied, question 1 gets 2 = B and question 3
    // gets 4 = D, so "B D" and 47 blanks are stored. The blanks keep each answer at its question's
    // place.
    ASSERT_TRUE(sheet.mark(rowOf(2, 2), 0));
    ASSERT_TRUE(sheet.mark(rowOf(2, 4), 0));
    ASSERT_TRUE(sheet.mark(rowOf(2, 1), 2));
    ASSERT_TRUE(sheet.mark(rowOf(2, 3), 4));
    sheet.activate(now);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(stored(key, "testcev2").toString(), u8("B D") + QString(47, u' '));
    EXPECT_EQ(stored(key, "testcev1").toString().size(), 50);
    // The row came in with 5 minutes, and re-entering does not add the opening tick again.
    EXPECT_EQ(stored(key, "darum_b").toInt(), 5);
}

// Minutes left are the smaller of limit minus used and the whole minutes to the end. With 26 used
// of 40 there would be 14, but the end is 10 away, so 10 is shown. At 38 of 40 the sheet goes on
// with 2 and 1 left and closes on reaching 40.
TEST_F(OnlineSheetTest, MinutesLimitAndEndOnAnInjectedClock)
{
    struct Case {
        const char* what;
        QVariant stored;
        int limit, endSeconds;
        // after the opening tick, then after each further tick: used, left (or -1 = closed)
        std::vector<std::pair<int, int>> ticks;
        // Reaching the limit or the end closes with a save, but a row already past its limit, 42
        // of 40, closes without one. Cases that stay open run too few ticks to autosave, so they
        // expect false as well.
        bool savedAtClose;
    } cases[] = {
        {"re-entry 17", 17, 0, 3 * 3600, {{17, 180}}, false},
        {"no value", QVariant(), 0, 3 * 3600, {{1, 180}}, false},
        {"limit 40, 38 stored", 38, 40, 3 * 3600, {{38, 2}, {39, 1}, {40, -1}}, true},
        {"limit 40, 40 stored", 40, 40, 3 * 3600, {{40, -1}}, true},
        {"limit 40, 42 stored", 42, 40, 3 * 3600, {{42, -1}}, false},
        {"limit 40, 25 used, end 10 away", 26, 40, 600, {{26, 10}}, false},
        {"end 29 seconds ahead", 10, 0, 29, {{10, 0}, {10, -1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database and one student, so the previous result must go or open
        // could pick up the wrong row.
        conn().exec(u8("DELETE FROM sele_1_2023"), {});
        const qint64 key = addResult(student, c.stored);
        g().s_darumb = c.limit;
        g().ak_sinav_tar2 = now.addSecs(c.endSeconds);
        // Each case has its own time, passed in explicitly, so the shared now stays put and the
        // next case starts from the same moment.
        QDateTime at = now;
        sinav::OnlineSheet sheet;
        sheet.open();
        ASSERT_EQ(sheet.key(), key);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            // The first entry is the opening and the rest are ticks one minute apart. With the end
            // 29 seconds ahead, the opening still goes on with 0 left, and the tick at 60 seconds
            // closes.
            const auto outcome = i == 0 ? sheet.activate(at) : sheet.tick(at);
            const auto [used, left] = c.ticks[i];
            if (left < 0) {
                EXPECT_EQ(outcome, sinav::OnlineSheet::Outcome::Close) << i;
            } else {
                EXPECT_EQ(outcome, sinav::OnlineSheet::Outcome::Go) << i;
                EXPECT_EQ(sheet.minutesUsed(), used) << i;
                EXPECT_EQ(sheet.minutesLeft(), left) << i;
            }
            at = at.addSecs(60);
        }
        EXPECT_EQ(sheet.saves() > 0, c.savedAtClose);
    }
}

TEST_F(OnlineSheetTest, SixTicksAutosaveAndAnotherStudentsRowIsNeverWritten)
{
    const qint64 other = addStudent(u8("Deniz Ak"), 8, u8("deniz"), u8("5555"));
    const qint64 theirs = addResult(other, 33, u8("CCCC"));
    sinav::OnlineSheet sheet;
    sheet.open();
    QDateTime at = now;
    sheet.activate(at);
    // Opening plus four ticks make five, one short of an autosave; the next tick brings the first.
    for (int i = 1; i <= 4; ++i) sheet.tick(at = at.addSecs(60));
    EXPECT_EQ(sheet.saves(), 0);
    sheet.tick(at = at.addSecs(60));
    EXPECT_EQ(sheet.saves(), 1);
    // The sixth tick stores 5, the count reached before its own minute is added.
    EXPECT_EQ(stored(sheet.key(), "darum_b").toInt(), 5);
    EXPECT_EQ(stored(theirs, "darum_b").toInt(), 33);
    EXPECT_EQ(stored(theirs, "testcev2").toString(), u8("CCCC"));

    // The list's globals pointing at another student's row: nothing is written there.
    sinav::OnlineSheet forged;
    forged.open();
    // Changed after open, so the sheet still holds the first student's row while the globals name
    // someone else. save must notice the mismatch and write to neither row.
    g().ak_oid = other;
    EXPECT_FALSE(forged.save());
    EXPECT_EQ(stored(theirs, "darum_b").toInt(), 33);
}

// reject saves before it closes, and a failed save keeps the form open so that the answers are not
// lost.
TEST_F(OnlineSheetTest, AFailedSaveKeepsTheSheetOpenWithItsAnswers)
{
    Form_oo_online f;
    ASSERT_NE(f.sheet().key(), 0);
    f.show();
    f.activate();
    f.markAnswer(0, 3);
    const qint64 key = f.sheet().key();
    // Taking the row away from the student makes the save fail, since it writes only to a row with
    // his key. Giving it back later lets the same form save and close.
    conn().exec(u8("UPDATE sele_1_2023 SET ogr_id = 0 WHERE rec_no = :r"), {{u8("r"), key}});
    f.reject();
    EXPECT_TRUE(messages.contains(u8("Kayıt Esnasında bir sorun oluştu, lütfen tekrar giriş yaparak kayıt işlemini "
                                     "yenileyiniz.")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.sheet().answerText(1).left(1), u8("C"));
    conn().exec(u8("UPDATE sele_1_2023 SET ogr_id = :o WHERE rec_no = :r"), {{u8("o"), student}, {u8("r"), key}});
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored(key, "testcev1").toString().left(1), u8("C"));
}

TEST_F(OnlineSheetTest, TheTimerTicksAtTheInjectedInterval)
{
    // The interval is static and outlives the form, so it is put back to 60000 before the checks;
    // a failing check then cannot leave other tests ticking every 5 ms. The timer already created
    // keeps its 5.
    Form_oo_online::setTickInterval(5);
    Form_oo_online f;
    f.activate();
    Form_oo_online::setTickInterval(60000);
    EXPECT_EQ(f.timer()->interval(), 5);
    EXPECT_TRUE(f.timer()->isActive());
}

// Uses the plain fixture and not the sheet's one, because here the list itself has to set the
// globals for the sheet.
TEST_F(StudentRoad, ASessionStartsAnswersInTwoTestsAutosavesLeavesAndComesBackThenSeesTheCard)
{
    const qint64 exam = addExam(u8("TYT-1"), 0, 1, now.addSecs(3 * 3600));
    int sheetsOpened = 0;
    // Runs in place of the open sheet, inside list.go. The locals captured by reference are
    // therefore still alive, and sheetsOpened tells the first visit from the second.
    drive[u8("oo_online")] = [&](QDialog* d) {
        auto* sheet = static_cast<Form_oo_online*>(d);
        ++sheetsOpened;
        sheet->activate();
        if (sheetsOpened == 1) {
            sheet->markAnswer(0, 1);  // test 1, question 1: A
            sheet->chooseTest(2);
            sheet->markAnswer(2, 4);  // test 2, question 3: D
            for (int i = 0; i < 5; ++i) {
                // The form's tick takes no time of its own and reads the injected clock, so now
                // has to move before each call.
                now = now.addSecs(60);
                sheet->tick();
            }
            EXPECT_EQ(sheet->sheet().saves(), 1);  // the sixth tick with the opening one
        } else {
            EXPECT_EQ(sheet->sheet().minutesUsed(), 6);  // back to his minutes, the opening tick not charged twice
            EXPECT_EQ(sheet->sheet().answerText(2).left(3), u8("  D"));
        }
        // Leaving through reject saves the answers and minutes that the second visit then finds.
        sheet->reject();
        return false;
    };
    Form_oo_zuv list;
    list.go(0);
    now = now.addSecs(60);
    list.go(0);
    EXPECT_EQ(sheetsOpened, 2);
    // Looks the row up by exam and student rather than by key, as a user of the list would never
    // see the key.
    const auto row = [&](const char* col) {
        return conn()
            .scalar(u8("SELECT %1 FROM sele_1_2023 WHERE sinav_id = :s AND ogr_id = :o").arg(QLatin1String(col)),
                    {{u8("s"), exam}, {u8("o"), student}})
            .value_or(QVariant());
    };
    EXPECT_EQ(row("testcev1").toString().left(1), u8("A"));
    EXPECT_EQ(row("testcev2").toString().left(3), u8("  D"));
    EXPECT_EQ(row("isim").toString(), u8("Zeynep Çelik"));

    // The office closes the exam; the student's card opens over his own row.
    conn().exec(u8("UPDATE sinavlar2023 SET renk = 2"), {});
    opened.clear();
    // A new list is built after the change of renk, so that it reads the exam as closed and go
    // leads to the card.
    Form_oo_zuv again;
    again.go(0);
    EXPECT_EQ(opened, QStringList{u8("sss_puansira")});
    const platform::ResultSet& card = platform::cursor(u8("sinav1"));
    ASSERT_EQ(card.count(), 1);
    EXPECT_EQ(card.text(card.rowAt(0), card.columnIndex(u"testcev1")).left(1), u8("A"));
}

}  // namespace
