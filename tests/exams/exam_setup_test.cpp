// Exam set-up without a screen: the exam list's reads, grades, deletion and hand-over, the
// definition, answer keys and their print rows, and the sub-lessons of the questions.

#include "core/globals.h"
#include "core/menu.h"
#include "core/opf.h"
#include "exams/exam_setup.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "support/test_env.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using core::g;

namespace {

// Runs the exam set-up calls against a test database with no form on screen. Rows go in through
// the helpers below, a call such as zuvOpen or zuvGrade reads them, and the outcome is checked in
// three places: the globals behind g(), the named cursors and the tables themselves. The usual
// order is insert, zuvOpen, then zuvGrade, since the list and its row globals are checked after a
// grade is chosen.
class ExamSetup : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Every flag from 1 to 50 starts at 1, so a test that needs another right sets that flag
        // to 2 before the call that reads it.
        for (int f = 1; f <= 50; ++f) g().matfen[f] = 1;
        g().ak_sinav = 2;
        sinav::selectTables(2);
    }
    // Inserts one exam and returns its key. The insert goes straight to the table, so an open list
    // does not show the row until it is read again.
    qint64 exam(const platform::Params& extra)
    {
        platform::Params v = extra;
        // A default is added only when the caller has not named that column, so no column is given
        // twice. With {"ak_sinif_", 7} the other three defaults are appended and the grade stays
        // 7.
        for (const auto& [name, value] : platform::Params{{"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}, {"ak_sinif_", 0}}) {
            bool given = false;
            for (const auto& e : extra) given = given || e.first == name;
            if (!given) v.append({name, value});
        }
        auto id = conn().insertRow(g().sql_sinav.toString(), v);
        // EXPECT and not ASSERT, because a fatal gtest assertion cannot stand in a function that
        // returns a value. After a failure the test goes on with key 0.
        EXPECT_TRUE(id) << conn().lastError().toStdString();
        return id.value_or(0);
    }
    // Institution and season are fixed at 1 and 2023, so a student of another institution has to
    // be inserted directly. A failed insert gives 0 without reporting it.
    qint64 student(const QString& name, int level)
    {
        return conn().insertRow(g().sql_ogrenci, {{"adisoyadi", name}, {"seviye", level}, {"darum_a", 1}, {"sezon", 2023}}).value_or(0);
    }
    // Reads one number from the database, past the cursors. A failed query gives -999, a value no
    // check here expects, so it cannot pass for a count of 0.
    qint64 scalar(const QString& sql, const platform::Params& p = {})
    {
        auto v = conn().scalar(sql, p);
        return v ? v->toLongLong() : -999;
    }
    platform::ResultSet& exams() { return platform::cursor(QStringLiteral("cur_sinav")); }
    // Moves the current row of cur_sinav while it collects the names and does not put it back.
    // Read the fields of the current row before calling this.
    QStringList names()
    {
        QStringList out;
        for (int pos = 0; pos < exams().count(); ++pos) {
            exams().goPosition(pos);
            out << exams().field(u"sinavadi").toString().trimmed();
        }
        return out;
    }
};

// Walks the menu table by code and checks what each entry opens, under which flags and with which
// exam type.
TEST_F(ExamSetup, MenuEntriesOpenTheListOfTheirTypeAndTheKpssEntriesNothing)
{
    struct Case {
        const char* code;
        int type;
        bool twelve;
        QList<int> flags;
    };
    // The twelve column decides which action is expected. 020202 is the one entry here that hangs
    // on flags 8 and 9 instead of 15.
    const Case cases[] = {{"020100", 1, false, {15}},    {"020201", 2, false, {15}},  {"020202", 3, false, {8, 9}},
                          {"020203", 15, true, {15}},    {"020204", 4, false, {15}},  {"020300", 5, false, {15}},
                          {"020401", 8, true, {15}},     {"020402", 9, true, {15}},   {"020501", 12, true, {15}},
                          {"020502", 14, true, {15}},    {"020601", 16, false, {15}}, {"020602", 17, false, {15}},
                          {"020603", 18, false, {15}},   {"020604", 19, false, {15}}, {"020605", 20, false, {15}},
                          {"020701", 7, false, {15}},    {"020704", 32, false, {15}}};
    for (const Case& c : cases) {
        const core::menu::Entry* e = core::menu::find(QString::fromLatin1(c.code));
        ASSERT_TRUE(e) << c.code;
        EXPECT_EQ(e->form, QStringLiteral("sss_zuv")) << c.code;
        EXPECT_EQ(e->action, c.twelve ? core::menu::Action::TwelveTest : core::menu::Action::OpenForm) << c.code;
        EXPECT_EQ(e->flags, c.flags) << c.code;
        // The entry's own function sets the exam type, so it has to run before ak_sinav is
        // compared. Captions are counted from 0 and types from 1: type 1 has caption 0.
        e->globals(g());
        EXPECT_EQ(g().ak_sinav.toInt(), c.type) << c.code;
        EXPECT_EQ(e->caption, g().r_sinavlar.value(c.type - 1)) << c.code;
    }
    // These two keep flag 15 but have no form and no action.
    for (const char* code : {"020702", "020703"}) {
        const core::menu::Entry* e = core::menu::find(QString::fromLatin1(code));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->action, core::menu::Action::None) << code;
        EXPECT_TRUE(e->form.isEmpty()) << code;
        EXPECT_EQ(e->flags, QList<int>{15}) << code;
    }
}

// The last three exams each break one condition: season, type or institution. They keep the
// default grade 0, so a lost condition would put them beside GENEL in the first list.
TEST_F(ExamSetup, ListOpensOnAllGradesAndEachGradeShowsItsExamsAndStudents)
{
    exam({{"sinavadi", "GENEL"}});
    exam({{"sinavadi", "YEDİ"}, {"ak_sinif_", 7}});
    exam({{"sinavadi", "MEZUN"}, {"ak_sinif_", 12}});
    exam({{"sinavadi", "SİLİNMİŞ"}, {"sezon", 1973}});
    exam({{"sinavadi", "BAŞKA TÜR"}, {"ak_sinav_", 3}});
    exam({{"sinavadi", "BAŞKA KURUM"}, {"darum_a", 2}});
    student("Ali", 7);
    student("Veli", 12);
    student("Can", 13);
    student("Deniz", 11);
    conn().insertRow(g().sql_ogrenci, {{"adisoyadi", "Uzak"}, {"seviye", 7}, {"darum_a", 2}, {"sezon", 2023}});
    // A grade left over from before must not survive the opening: zuvOpen sets it back to 0.
    g().ak_sinif = 7;
    // With flag 16 at 2 the student list stays within the institution, so Uzak of institution 2 is
    // missing from both the 4 of grade 0 and the 1 of grade 7.
    g().matfen[16] = 2;
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    EXPECT_EQ(g().ak_sinif.toInt(), 0);
    EXPECT_EQ(g()._dogyan, 4);  // the type's default
    sinav::zuvGrade(0);
    EXPECT_EQ(names(), QStringList{"GENEL"});
    EXPECT_EQ(platform::cursor("ogrenci2").count(), 4);
    sinav::zuvGrade(7);
    EXPECT_EQ(names(), QStringList{"YEDİ"});
    EXPECT_EQ(platform::cursor("ogrenci2").count(), 1);
    sinav::zuvGrade(12);
    EXPECT_EQ(names(), QStringList{"MEZUN"});
    EXPECT_EQ(platform::cursor("ogrenci2").count(), 2);  // 12 and graduates
    EXPECT_EQ(g().ak_sinav_ad.toString().trimmed(), QStringLiteral("MEZUN"));
    EXPECT_GT(g().sql_yer.toLongLong(), 0);

    // Flag 16: the students of every institution.
    g().matfen[16] = 1;
    // Opened again under the changed flag. Grade 7 now holds Ali and Uzak.
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    sinav::zuvGrade(7);
    EXPECT_EQ(platform::cursor("ogrenci2").count(), 2);

    // An empty grade: the row globals are 0 and empty, and "Sil" does nothing.
    sinav::zuvGrade(3);
    EXPECT_EQ(g().sql_yer.toLongLong(), 0);
    EXPECT_EQ(g().ak_sinav_id.toLongLong(), 0);
    EXPECT_TRUE(g().ak_sinav_ad.toString().isEmpty());
    EXPECT_TRUE(sinav::zuvDeleteQuestion().isEmpty());
    EXPECT_FALSE(sinav::zuvDelete(nullptr));
}

// The broken table names add up, and each new one changes the message. That proves the order of
// the reads: students first, then TXT, then exams, with the first failure returned.
TEST_F(ExamSetup, AFailedReadAtOpeningNamesItsFileAndSkipsTheRest)
{
    g().sql_sinav = QStringLiteral("yok_tablo");
    EXPECT_EQ(sinav::zuvOpen(), QStringLiteral("Sinav Tanım dosyası SQL hatası"));
    g().sql_txt = QStringLiteral("yok_tablo");
    EXPECT_EQ(sinav::zuvOpen(), QStringLiteral("TXT dosyası SQL hatası"));
    g().sql_ogrenci = QStringLiteral("yok_tablo");
    EXPECT_EQ(sinav::zuvOpen(), QStringLiteral("Öğrenci dosyası SQL hatası"));
}

// Flag 8 at 1 gives the right to create whatever flag 9 says. Flag 9 counts when flag 8 is 2: at 1
// the user may look, at 2 neither right is given.
TEST_F(ExamSetup, FlagsDecideWhoCreatesAndWhoOnlyLooks)
{
    struct Case {
        int f8, f9;
        bool create, viewOnly;
    };
    for (const Case& c : {Case{1, 1, true, false}, Case{1, 2, true, false}, Case{2, 1, false, true}, Case{2, 2, false, false}}) {
        g().matfen[8] = c.f8;
        g().matfen[9] = c.f9;
        const sinav::ZuvRights r = sinav::zuvRights();
        EXPECT_EQ(r.canCreate, c.create) << c.f8 << c.f9;
        EXPECT_EQ(r.viewOnly, c.viewOnly) << c.f8 << c.f9;
    }
}

// Deleting is a change of season, 2023 to 1973, which takes the exam out of the list while its row
// and its result rows stay in the tables.
TEST_F(ExamSetup, DeleteLowersTheSeasonByFiftyAndGoHandsOverTheResultRows)
{
    const qint64 e = exam({{"sinavadi", "DENEME 1"}, {"tarih", "05.03.2023"}, {"dogyan", 2}});
    const qint64 other = exam({{"sinavadi", "DENEME 2"}});
    // Two result rows carry the exam's key and the third its negative. The hand-over must take the
    // first two and leave the third.
    for (int i = 0; i < 3; ++i)
        conn().insertRow(g().sql_sele1.toString(), {{"isim", QStringLiteral("S%1").arg(i)}, {"sinav_id", i < 2 ? e : -e},
                                                     {"darum_a", 1}, {"sezon", 2023}});
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    sinav::zuvGrade(0);
    ASSERT_EQ(g().sql_yer.toLongLong(), e);

    // Go works on the current exam: it copies the key to zuv_sql_yer, puts the exam's penalty in
    // force and fills cur_sele1.
    ASSERT_TRUE(sinav::zuvGo());
    EXPECT_EQ(g().zuv_sql_yer.toLongLong(), e);
    EXPECT_EQ(g()._dogyan, 2);  // the exam's own, the type's default being 4
    const platform::ResultSet& sele = platform::cursor("cur_sele1");
    ASSERT_EQ(sele.rowCount(), 2);
    EXPECT_EQ(sele.column(0).name, QStringLiteral("sira"));
    for (int r = 0; r < sele.rowCount(); ++r) EXPECT_EQ(sele.value(r, 0).toInt(), 0);

    EXPECT_EQ(sinav::zuvDeleteQuestion(), QStringLiteral("DENEME 1 05.03.2023 silinecek,\n\n Emin misiniz ?"));
    QString notice;
    ASSERT_TRUE(sinav::zuvDelete(&notice));
    EXPECT_EQ(notice, QStringLiteral("DENEME 1 05.03.2023 silindi"));
    // Asked of the table, since the row has already left the cursor.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sezon FROM %1 WHERE rec_no = :r").arg(g().sql_sinav.toString()), {{"r", e}}), 1973);
    EXPECT_EQ(names(), QStringList{"DENEME 2"});
    // After the deletion the row globals move on to the exam that is left, so a second delete
    // would act on that one.
    EXPECT_EQ(g().sql_yer.toLongLong(), other);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sinav_id = :s").arg(g().sql_sele1.toString()), {{"s", e}}), 2);

    // A failed read makes zuvGo return false and leaves its message in g().hata, unlike zuvOpen,
    // which returns the message.
    g().sql_sele1 = QStringLiteral("yok_tablo");
    EXPECT_FALSE(sinav::zuvGo());
    EXPECT_EQ(g().hata, QStringLiteral("Sonuçlar dosyası SQL hatası"));
}

TEST_F(ExamSetup, AFailedDeleteKeepsTheRowAndLeavesTheWritersMessage)
{
    exam({{"sinavadi", "KALIR"}});
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    sinav::zuvGrade(0);
    // Dropped after the list has been read, so the opening succeeds and the write is what fails.
    // The row may leave the list only once the write has gone through.
    conn().exec(QStringLiteral("DROP TABLE %1").arg(g().sql_sinav.toString()));
    EXPECT_FALSE(sinav::zuvDelete(nullptr));
    EXPECT_EQ(g().hata, QStringLiteral("SQL bağlantı hatası (103)"));
    EXPECT_EQ(names(), QStringList{"KALIR"});
}

// sql_yer chooses the mode: a key edits that exam, 0 makes a new one. The same open and save calls
// serve both.
TEST_F(ExamSetup, DefinitionOpensSavesAndMirrorsInEveryMode)
{
    // The stored date must come out as dd.MM.yyyy under an English locale too. The default locale
    // belongs to the whole process, so the Turkish one is set again at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const qint64 e = exam({{"sinavadi", "ESKİ"}, {"aciklama", "AÇIKLAMA"}, {"renk", 0}, {"dogyan", 3}, {"konuno", 7}});
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    sinav::zuvGrade(0);

    // Edit mode: the row's values; renk 0 opens closed, no minutes, no links.
    g().sql_yer = e;
    // Set apart from the row's 3, to show that opening an exam for editing replaces the penalty in
    // force with its own.
    g()._dogyan = 4;
    sinav::ExamDefinition d = sinav::definitionOpen(QDateTime());
    EXPECT_EQ(d.sinavadi, QStringLiteral("ESKİ"));
    EXPECT_EQ(d.renk, 2);
    EXPECT_EQ(d.darum_b, 0);
    EXPECT_TRUE(d.sinavlinka.text().isEmpty());
    EXPECT_EQ(d.dogyan, 3);
    EXPECT_EQ(g()._dogyan, 3);
    EXPECT_EQ(d.konuno, 7);  // a type other than 5 writes its own konuno back
    // The exam's date text is taken from the start: 4 November is stored although the end lies on
    // the 3rd.
    d.saat1 = QDateTime(QDate(2023, 11, 4), QTime(9, 30));
    d.saat2 = QDateTime(QDate(2023, 11, 3), QTime(9, 30));  // an end before the start is taken
    d.darum_b = 999;
    ASSERT_EQ(sinav::definitionSave(d), QStringLiteral("0"));
    EXPECT_EQ(exams().field(u"tarih").toString().trimmed(), QStringLiteral("04.11.2023"));
    EXPECT_EQ(exams().field(u"renk").toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT darum_b FROM %1 WHERE rec_no = :r").arg(g().sql_sinav.toString()), {{"r", e}}), 999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT konuno FROM %1 WHERE rec_no = :r").arg(g().sql_sinav.toString()), {{"r", e}}), 7);

    // New mode: the penalty in force, closed, now; the new row becomes current at the end.
    g().sql_yer = 0;
    // The new row has no stored values to read, so the penalty comes from _dogyan, the start from
    // the time passed in, and konuno is 0.
    g().ak_sinav_id = 0;
    g()._dogyan = 1;
    const QDateTime now(QDate(2024, 1, 2), QTime(8, 0));
    d = sinav::definitionOpen(now);
    EXPECT_EQ(d.dogyan, 1);
    EXPECT_EQ(d.renk, 2);
    EXPECT_EQ(d.saat1, now);
    EXPECT_EQ(d.konuno, 0);
    // A single letter between blanks is refused with a message, and no row is added to the list.
    d.sinavadi = QStringLiteral(" A ");
    EXPECT_EQ(sinav::definitionSave(d), QStringLiteral("Eksik veri girişi (101)"));
    EXPECT_EQ(exams().count(), 1);
    d.sinavadi = QStringLiteral("TYT DENEME 3");
    d.sinavlinka = QStringLiteral("  *kitap.pdf ");
    ASSERT_EQ(sinav::definitionSave(d), QStringLiteral("0"));
    // The save leaves the cursor on the new row, so the fields below are read without moving to
    // it. The reference was trimmed on the way in.
    EXPECT_EQ(exams().count(), 2);
    EXPECT_EQ(exams().field(u"sinavadi").toString().trimmed(), QStringLiteral("TYT DENEME 3"));
    EXPECT_EQ(exams().field(u"tarih").toString().trimmed(), QStringLiteral("02.01.2024"));
    EXPECT_EQ(exams().field(u"sinavlinka").toString().trimmed(), QStringLiteral("*kitap.pdf"));
    EXPECT_GT(exams().field(u"rec_no").toLongLong(), e);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

// The leading star tells a stored reference from a fresh pick. A plain name is a pick and comes
// back with a star; a choice that already has one counts as no pick, and the old text is kept.
TEST_F(ExamSetup, APoolChoiceFillsTheFieldOnlyWithAPickedName)
{
    EXPECT_EQ(sinav::pickedReference(QString(), QStringLiteral("kitap.pdf")), QStringLiteral("*kitap.pdf"));
    EXPECT_EQ(sinav::pickedReference(QStringLiteral("*eski.pdf"), QStringLiteral("yeni.pdf")), QStringLiteral("*yeni.pdf"));
    // Closed without a pick, or after only a preview.
    EXPECT_EQ(sinav::pickedReference(QStringLiteral("*eski.pdf"), QStringLiteral("*eski.pdf")), QStringLiteral("*eski.pdf"));
    EXPECT_EQ(sinav::pickedReference(QStringLiteral("*eski.pdf"), QStringLiteral("*baska.pdf")), QStringLiteral("*eski.pdf"));
    EXPECT_EQ(sinav::pickedReference(QString(), QString()), QString());
}

class ExamKeys : public ExamSetup {
protected:
    // Inserts one exam and makes it current, which the key and sub-lesson calls need, as they take
    // no exam of their own.
    void open(const platform::Params& values)
    {
        exam(values);
        ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
        sinav::zuvGrade(0);
    }
};

// Keys are addressed by test from 0 and by booklet from 1, so test1a is k[0][1] and test4d is
// k[3][4].
TEST_F(ExamKeys, SaveWritesEveryBookletAndRebuildsTheIndex)
{
    open({{"sinavadi", "K"}, {"test1a", "ABCDE"}, {"test2b", "EEEE"}});
    sinav::Keys k = sinav::storedKeys();
    EXPECT_EQ(k[0][1], QStringLiteral("ABCDE"));
    EXPECT_EQ(k[1][2], QStringLiteral("EEEE"));
    // 3 + 60 = 63 characters, which the save cuts to 50.
    k[0][1] = QStringLiteral("A.C") + QString(60, u'B');  // longer than the test's 50 slots
    k[3][4] = QStringLiteral("DDD");
    ASSERT_EQ(sinav::keysSave(k), QStringLiteral("0"));
    const qint64 key = exams().field(u"rec_no").toLongLong();
    // Reads the column from the table, so that a save that reached the cursor alone would be
    // noticed.
    auto stored = [&](const char* col) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(QLatin1String(col), g().sql_sinav.toString()),
                             {{"r", key}})->toString();
    };
    EXPECT_EQ(stored("test1a").size(), 50);
    EXPECT_EQ(stored("test2b"), QStringLiteral("EEEE"));
    EXPECT_EQ(stored("test4d"), QStringLiteral("DDD"));
    EXPECT_EQ(exams().field(u"test4d").toString().trimmed(), QStringLiteral("DDD"));
    // The index holds four tests of 50 slots, counted from 0: entry 1 is slot 2 of test 1, entry
    // 150 is slot 1 of test 4. Booklets count from 0 here, so key[3] is D.
    ASSERT_EQ(g().dizina.size(), 200u);
    EXPECT_EQ(g().dizina[1].key[0], QStringLiteral("."));
    EXPECT_EQ(g().dizina[150].key[3], QStringLiteral("D"));
    // Place 6 holds the number of slots in the test that have a key. The "." in slot 2 is counted,
    // while a blank is not.
    EXPECT_EQ(g().r_ssgercek[1][6], 50);
}

// Compares the rows of sill, written as label, bar and text, with rows built here from the same
// key.
TEST_F(ExamKeys, PrintRowsPutEveryAnswerUnderItsNumber)
{
    // Inserted directly and so not cut to 50 as keysSave would do. The print rows follow the
    // length of the stored key: 75 answers make blocks of 30, 30 and 15.
    const QString key75 = QString(QStringLiteral("ABCDE")).repeated(15);
    open({{"sinavadi", "K"}, {"test1a", key75}, {"test1b", "  C"}});
    sinav::keysPrintRows();
    const platform::ResultSet& sill = platform::cursor("sill");
    QStringList rows;
    // The text is trimmed on the right only, because its leading blanks are what puts an answer
    // under its number.
    for (int r = 0; r < sill.rowCount(); ++r)
        rows << sill.text(r, 1).trimmed() + u'|' + platform::rtrim(sill.text(r, 0));
    auto numbers = [](int from, int to) {
        QString s;
        for (int q = from; q <= to; ++q) s += QStringLiteral("%1 ").arg(q, 3);
        return platform::rtrim(s);
    };
    // Two blanks, then a letter and three blanks for each answer, give the same step of four as
    // the numbers. Answer q stands at position 4q - 2: for question 10 that is 38, under the 0.
    auto answers = [&](int from, int to) {
        QString s = QStringLiteral("  ");
        for (int q = from; q <= to; ++q) s += key75[q - 1] + QStringLiteral("   ");
        return platform::rtrim(s);
    };
    // Test 1 takes a title, three pairs of rows and an empty row. Test 2 has no key but still gets
    // its title, one bare pair and the empty row.
    QStringList expectedA;
    expectedA << QStringLiteral("TEST|Türkçe    A  kitapçığı") << QStringLiteral("SORU|") + numbers(1, 30)
              << QStringLiteral("CEVAP|") + answers(1, 30) << QStringLiteral("SORU|") + numbers(31, 60)
              << QStringLiteral("CEVAP|") + answers(31, 60) << QStringLiteral("SORU|") + numbers(61, 75)
              << QStringLiteral("CEVAP|") + answers(61, 75) << QStringLiteral("|")
              << QStringLiteral("TEST|Sosyal Bil-1    A  kitapçığı") << QStringLiteral("SORU|") << QStringLiteral("CEVAP|")
              << QStringLiteral("|");
    ASSERT_GE(rows.size(), expectedA.size());
    EXPECT_EQ(rows.mid(0, int(expectedA.size())), expectedA);
    // Every answer stands under the last digit of its number.
    const QString n = sill.text(1, 0), a = sill.text(2, 0);
    for (int q = 1; q <= 30; ++q) EXPECT_EQ(a[4 * q - 2], key75[q - 1]) << q << " " << n.mid(4 * q - 4, 4).toStdString();
    // Four tests a booklet, each ending in an empty row, and one more after the booklet.
    const int bRow = int(rows.indexOf(QStringLiteral("TEST|Türkçe    B  kitapçığı")));
    ASSERT_GT(bRow, 0);
    EXPECT_EQ(rows[bRow - 1], QStringLiteral("|"));
    EXPECT_EQ(rows[bRow - 2], QStringLiteral("|"));
    EXPECT_EQ(rows[bRow + 1], QStringLiteral("SORU|") + numbers(1, 3));
    EXPECT_EQ(rows[bRow + 2], QStringLiteral("CEVAP|          C"));  // a cancelled first question keeps its place
    // Two booklets of four tests each make 8 titles; tests without a key are among them.
    EXPECT_EQ(rows.filter(QStringLiteral("TEST|")).size(), 8);
    EXPECT_FALSE(rows.join(u'\n').contains(QStringLiteral("C  kitapçığı")));
}

// Follows the key rows through the layout file to a PDF and reads the text back. No B key is
// stored, yet booklet B is expected on paper and C is not.
TEST_F(ExamKeys, TheKeyLayoutPrintsOnA4AndReadsBack)
{
    open({{"sinavadi", "TYT DENEME"}, {"aciklama", "NİSAN"}, {"tarih", "05.04.2023"},
          {"test1a", QString(QStringLiteral("ABCDE")).repeated(15)}, {"test3a", "EDCBA"}});
    g().baslik = g().r_sinavlar.value(1);
    g().ak_kurum = QStringLiteral("DENEME KURSU");
    // Fills sill, which the renderer reads by name further down, so it has to run before the
    // rendering.
    sinav::keysPrintRows();
    QString error;
    auto layout = platform::report::Layout::open(workdir(), QStringLiteral("webyazici1s\\anahtar"), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
    // The width left between two margins of the left one's size. An object that ends beyond it
    // would run into the right margin.
    const double right = layout->paperSize().width() - 2 * layout->leftMargin();
    for (const auto& o : layout->objects())
        if (o.type != platform::report::ObjectType::Layout && o.type != platform::report::ObjectType::Band) {
            EXPECT_LE(o.hpos + o.width, right + 0.01);
        }
    // The layout is moved into the renderer here, so everything that looks at its objects has to
    // come before.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("sill"));
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("anahtar.pdf"));
    ASSERT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
    // pdftotext spaces the fixed-pitch rows its own way: compared with single blanks.
    QStringList lines;
    for (const QString& l : testutil::lines(testutil::pdfText(pdf, true))) lines << l.simplified();
    const QString all = lines.join(u'\n');
    for (const char* want : {"DENEME KURSU", "CEVAP ANAHTARLARI", "05.04.2023 TYT DENEME NİSAN", "Türkçe A kitapçığı",
                             "Matematik-1 B kitapçığı", "E D C B A", "1 2 3 4 5"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << all.toStdString();
    QString row61;
    for (int q = 61; q <= 75; ++q) row61 += QString::number(q) + (q < 75 ? QStringLiteral(" ") : QString());
    EXPECT_TRUE(lines.contains(row61)) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("C kitapçığı")));
}

// Covers the whole round: default split, changes, closing without a save, then saving and opening
// again.
TEST_F(ExamKeys, SubLessonsFollowTheChoiceAndAreSavedAsOneDigitASlot)
{
    open({{"sinavadi", "S"}, {"test1a", "ABCDE"}, {"test2a", QString(20, u'A')}, {"test3a", " BC"}});
    g()._dogyan = 2;
    sinav::subLessonsOpen();
    EXPECT_EQ(g()._dogyan, 2);  // the penalty "Git" set stays
    const platform::ResultSet& s = platform::cursor("sorsay");
    // One row a slot, numbered as in dizina: row 50 is slot 1 of test 2 and row 100 slot 1 of test
    // 3.
    ASSERT_EQ(s.rowCount(), 200);
    // Default split of test 2: 5 slots each of its four sub-lessons, the rest none.
    const QStringList saved = sinav::subLessonStrings();
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(saved[0], QString(50, u'0'));
    // One digit for each of the 50 slots, naming the sub-lesson's place in its test, with 0 for
    // none.
    EXPECT_EQ(saved[1], QStringLiteral("11111222223333344444") + QString(30, u'0'));
    // In r_ssgercek the first number is the test. Places 1 to 4 count the slots of each sub-lesson
    // and place 6 the slots with a key.
    EXPECT_EQ(g().r_ssgercek[2][6], 20);
    EXPECT_EQ(g().r_ssgercek[2][1], 5);
    // Column 3 names the slot's present choice, and the columns from 6 on the choices its test
    // offers. Test 2 has four, so column 10 is empty.
    EXPECT_EQ(s.text(50, 3).trimmed(), QStringLiteral("Tarih"));
    EXPECT_EQ(s.text(50, 6).trimmed(), QStringLiteral("Tarih"));
    EXPECT_EQ(s.text(50, 9).trimmed(), QStringLiteral("Din Kült"));
    EXPECT_TRUE(s.text(50, 10).trimmed().isEmpty());

    sinav::subLessonAssign(50, 4);   // slot 1 of test 2: Din Kült
    sinav::subLessonAssign(51, 5);   // none
    sinav::subLessonAssign(100, 2);  // test 3 has "Geometri" in place 2
    sinav::subLessonAssign(101, 3);  // and no name in place 3: none
    // Sub-lesson 1 had 5 slots and lost rows 50 and 51, which leaves 3. Sub-lesson 4 gained row 50
    // and goes from 5 to 6.
    EXPECT_EQ(g().r_ssgercek[2][1], 3);
    EXPECT_EQ(g().r_ssgercek[2][4], 6);
    EXPECT_EQ(g().r_ssgercek[3][2], 0);  // slot 1 of test 3 has a blank key: counted nowhere
    EXPECT_EQ(g().r_ssgercek[3][6], 2);
    EXPECT_EQ(g().dizina[50].ders, 4);
    EXPECT_EQ(s.text(50, 3).trimmed(), QStringLiteral("Din Kült"));
    EXPECT_EQ(s.value(101, 5).toInt(), 0);

    // Closing without a save: the index again from the stored row.
    sinav::subLessonsDrop();
    EXPECT_EQ(g().dizina[50].ders, 1);

    // Opened again so that the single change to row 50 is saved, without the other three tried
    // above.
    sinav::subLessonsOpen();
    sinav::subLessonAssign(50, 4);
    ASSERT_EQ(sinav::subLessonsSave(), QStringLiteral("0"));
    const QString stored = conn().scalar(QStringLiteral("SELECT test2ss FROM %1 WHERE rec_no = :r").arg(g().sql_sinav.toString()),
                                         {{"r", exams().field(u"rec_no").toLongLong()}})->toString();
    EXPECT_EQ(stored, QStringLiteral("41111222223333344444") + QString(30, u'0'));
    EXPECT_EQ(exams().field(u"test2ss").toString().trimmed(), stored);
    // The same call as before, but the stored row now holds the 4, so rebuilding from it keeps the
    // change.
    sinav::subLessonsDrop();
    EXPECT_EQ(g().dizina[50].ders, 4);
}

// The strings still have one digit a slot, 30 for the first test and 100 for the second, so their
// length follows the type and not the key of two letters.
TEST_F(ExamKeys, ATypeWithoutSubLessonsSavesZeros)
{
    g().ak_sinav = 32;  // two tests, no sub-lessons
    // The row needs type 32 as well, since the list shows exams of the type in ak_sinav and the
    // helper's default is 2.
    exam({{"sinavadi", "SMMM"}, {"ak_sinav_", 32}, {"test1a", "AB"}});
    ASSERT_EQ(sinav::zuvOpen(), QStringLiteral("0"));
    sinav::zuvGrade(0);
    sinav::subLessonsOpen();
    // Place 1 has no name in this type, so the assignment falls back to none and the first digit
    // stays 0.
    sinav::subLessonAssign(0, 1);
    const QStringList s = sinav::subLessonStrings();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], QString(30, u'0'));
    EXPECT_EQ(s[1], QString(100, u'0'));
    EXPECT_TRUE(platform::cursor("sorsay").text(0, 6).trimmed().isEmpty());
}

}  // namespace
