// The register pages' computations on the embedded database: counts by one column and their
// filter, group and season moves and copies, interviews and notes, the field groups and
// the student photo.

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "students/counts.h"
#include "students/field_groups.h"
#include "students/interviews.h"
#include "students/moves.h"
#include "students/photos.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using core::g;
using platform::Decimal;
using platform::ResultSet;
using namespace students;

namespace {

// Fixture for the tests that need one database: list() is the in-memory register, stored() and
// countWhere() ask the database itself, so a test can tell a changed row in memory from a changed
// record.
class Pages : public testenv::DbTest {
protected:
    // Returns the shared cursor by reference, so a filter, a removed row or a new current row set
    // by one call is still there for the next.
    ResultSet& list() { return platform::cursor(kStudents); }
    // The condition travels through a global because loadRegister() takes no argument; its answer
    // "*" is the one that means success.
    bool load(const QString& condition = testrows::kRegistered)
    {
        g().ak_kosul_a_s = condition;
        return loadRegister() == u"*";
    }
    // Goes by position through rowAt(), so under a filter it returns just the rows still shown, in
    // list order.
    QStringList names(const ResultSet& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.count(); ++i) out << rs.text(rs.rowAt(i), rs.columnIndex(u"adisoyadi"));
        return out;
    }
    // Column and table names cannot be bound as parameters and are put into the SQL text; only the
    // record number is bound. A query that fails gives an invalid QVariant, which toInt() reads as
    // 0 and toString() as empty.
    QVariant stored(qint64 rec, const QString& column, const QString& table = QStringLiteral("wwogrenciler"))
    {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(column, table), {{"r", rec}})
            .value_or(QVariant());
    }
    // A failed query gives -1, which no real count can be, so it cannot pass for "no rows".
    int countWhere(const QString& where, const platform::Params& p = {})
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwogrenciler WHERE ") + where, p).value_or(-1).toInt();
    }
    // One count line in comparable form. In the expected tables below toplam is the sum of the
    // other three, as in 5 = 3 + 2 + 0.
    struct Line {
        QString value;
        int toplam, erkek, bayan, bos;
    };
    // Builds the counts into a fresh result set and reads them back by column position: 0 is the
    // running number, 1 the value, 2 to 5 the four counts. The value goes through countLineValue()
    // and countValueText() with the column's kind, so numbers and dates are compared as text too.
    QList<Line> counted(const QString& suzAlan)
    {
        ResultSet out;
        buildCounts(list(), suzAlan, out);
        QList<Line> lines;
        const CountKind k = countKind(list(), suzAlan);
        for (int i = 0; i < out.count(); ++i) {
            const int r = out.rowAt(i);
            // Lines are numbered from 1 in the order they are listed, without gaps.
            EXPECT_EQ(out.number(r, 0).wholePart(), i + 1);
            lines.append({countValueText(countLineValue(out, r, k), k), int(out.number(r, 2).wholePart()),
                          int(out.number(r, 3).wholePart()), int(out.number(r, 4).wholePart()),
                          int(out.number(r, 5).wholePart())});
        }
        return lines;
    }
};

// Eight students are counted by six columns, so each expected table adds up to 8. The second half
// then filters the same list, and the later expectations depend on the filters and the removal
// before them.
TEST_F(Pages, CountsByColumnKindAndFilterKeepsThatLine)
{
    // Three ERKEK and two KIZ, one of them padded with blanks: the expected bayan count of 2 holds
    // only if the value is trimmed before it is compared.
    for (const char* cins : {"ERKEK", "ERKEK", "ERKEK", " KIZ ", "KIZ"})
        testrows::addStudent(conn(), "S", {{"sinif", "10-A"}, {"cins", cins}, {"seviye", 10}, {"dogtar", "05/03/2008"}});
    testrows::addStudent(conn(), "T", {{"sinif", "9-B"}, {"seviye", 9}, {"dogtar", "5/3/2008"}});
    // Edge values: a cins that is neither ERKEK nor KIZ goes to bos, 31 February counts as no
    // date, and the blanks after the 35 letters must not make a group of their own.
    testrows::addStudent(conn(), "U", {{"sinif", "ÇOK"}, {"cins", "X"}, {"dogtar", "31/02/2009"},
                                       {"gelokul", QString(35, u'Ş') + "  "}});
    testrows::addStudent(conn(), "V", {{"gelokul", QString(35, u'Ş') + "X"}, {"kayittar", "01/09/2022"}});
    ASSERT_TRUE(load());

    // Expected lines in list order. Texts sort as text, so "10-A" precedes "9-B", while levels
    // sort as numbers, so 9 precedes 10. A missing level is counted under "0", and so is the year
    // of a missing or impossible date.
    struct Case {
        const char* suzAlan;
        QList<Line> lines;
    } cases[] = {
        {"sinif", {{"", 1, 0, 0, 1}, {"10-A", 5, 3, 2, 0}, {"9-B", 1, 0, 0, 1}, {"ÇOK", 1, 0, 0, 1}}},
        {"seviye", {{"0", 2, 0, 0, 2}, {"9", 1, 0, 0, 1}, {"10", 5, 3, 2, 0}}},
        // The same day with and without leading zeros is one line; no valid date comes first.
        {"dogtar", {{"", 2, 0, 0, 2}, {"05/03/2008", 6, 3, 2, 1}}},
        {"dogyil", {{"0", 2, 0, 0, 2}, {"2008", 6, 3, 2, 1}}},
        {"kayittar", {{"", 7, 3, 2, 2}, {"01/09/2022", 1, 0, 0, 1}}},
        // Texts group by their whole trimmed value.
        {"gelokul", {{"", 6, 3, 2, 1}, {QString(35, u'Ş'), 1, 0, 0, 1}, {QString(35, u'Ş') + "X", 1, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        const QList<Line> got = counted(QString::fromLatin1(c.suzAlan));
        // Stops the test on a different number of lines, as the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(got.size(), c.lines.size()) << c.suzAlan;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].value, c.lines[i].value) << c.suzAlan << " " << i;
            EXPECT_EQ(got[i].toplam, c.lines[i].toplam) << c.suzAlan << " " << i;
            EXPECT_EQ(got[i].erkek, c.lines[i].erkek) << c.suzAlan << " " << i;
            EXPECT_EQ(got[i].bayan, c.lines[i].bayan) << c.suzAlan << " " << i;
            EXPECT_EQ(got[i].bos, c.lines[i].bos) << c.suzAlan << " " << i;
        }
    }
    // A line shows 30 characters of a long text.
    ResultSet out;
    // Row 0 is the empty value, so row 1 is the text of 35 letters. Only the shown column is cut
    // to 30; the grouping above still kept the texts of 35 and 36 characters apart.
    buildCounts(list(), QStringLiteral("gelokul"), out);
    EXPECT_EQ(out.text(out.rowAt(1), 1), QString(30, u'Ş'));

    // The counts ignore the filter in force.
    setClassFilter(list(), QStringLiteral("9-B"));
    // All four sinif lines are still counted although the list itself is narrowed to 9-B.
    EXPECT_EQ(counted(QStringLiteral("sinif")).size(), 4);

    // Filtrele: a level, the empty text, a date. The narrowed list starts on its first row, even
    // when the row current before (the last of level 10) is still in it.
    applyCountFilter(list(), QStringLiteral("seviye"), QStringLiteral("Sınıf Seviye"), QVariant::fromValue(Decimal::fromInt(10)));
    // Moves to the last of the five rows, so that applying the same filter again has a current row
    // to leave.
    list().setCurrent(list().rowAt(list().count() - 1));
    applyCountFilter(list(), QStringLiteral("seviye"), QStringLiteral("Sınıf Seviye"), QVariant::fromValue(Decimal::fromInt(10)));
    EXPECT_EQ(list().count(), 5);
    // The decimal level is also left in the global as plain text, without decimals.
    EXPECT_EQ(g().suz_deger, "10");
    EXPECT_EQ(registerFilter().heading, "Sınıf Seviye");
    EXPECT_EQ(list().current(), list().rowAt(0));
    // An empty value is a filter of its own and does not mean "no filter": it keeps the one
    // student without a sinif.
    applyCountFilter(list(), QStringLiteral("sinif"), QStringLiteral("SINIF ADI"), QString());
    EXPECT_EQ(names(list()), QStringList{"V"});
    // Each filter replaces the one before. Narrowing the single row left by the empty sinif could
    // not give six rows. The date matches both spellings, 05/03/2008 and 5/3/2008.
    applyCountFilter(list(), QStringLiteral("dogtar"), QStringLiteral("Doğum Tarihi"), QDate(2008, 3, 5));
    EXPECT_EQ(list().count(), 6);

    // A removed row is not copied or counted.
    list().removeRow(list().rowAt(0));
    ResultSet copy;
    copyWholeList(list(), copy);
    EXPECT_EQ(copy.count(), 7);

    // An empty list counts nothing.
    list().clear();
    EXPECT_TRUE(counted(QStringLiteral("sinif")).isEmpty());
}

// The moves tell a changed row from an unchanged one by the count of rows the statement
// changed, on both drivers.
class PagesBoth : public testenv::DbBothTest {
protected:
    // Same direct read as in Pages, repeated because this fixture has another base class; the
    // table is fixed here.
    QVariant stored(qint64 rec, const char* column)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM wwogrenciler WHERE rec_no = :r").arg(QString::fromLatin1(column)), {{"r", rec}})
            .value_or(QVariant());
    }
};
// A TEST_P body runs only for the parameters its suite is instantiated with; this supplies the
// drivers for PagesBoth.
KURUM_BOTH_DRIVERS(PagesBoth);

// Covers the button rule first, then moves on real records, where the returned bool must agree
// with what the record holds afterwards.
TEST_P(PagesBoth, GroupMovesKeepToTheInstitution)
{
    // A target's button is off in the one list whose students are already in that group and on in
    // the other two; the loop checks all nine pairs.
    struct Case {
        GroupTarget t;
        const char* disabledIn;
    } cases[] = {{GroupTarget::Kayit, "kayitli"}, {GroupTarget::Sil, "silinmis"}, {GroupTarget::Aday, "aday"}};
    for (const Case& c : cases)
        for (const char* kind : {"kayitli", "silinmis", "aday"})
            EXPECT_EQ(groupButtonEnabled(c.t, QString::fromLatin1(kind)), qstrcmp(kind, c.disabledIn) != 0) << kind;

    // The first row below carries this same -1 as its darum_a, which lets a move by the active
    // institution reach it; the second row carries 2 and stays out of reach.
    g().ak_kurum_e = -1;
    const qint64 gone = testrows::addStudent(conn(), "SİLİNMİŞ", {}, -1, 8);
    const qint64 other = testrows::addStudent(conn(), "BAŞKA KURUM", {}, 2, 0);
    // Deleted for good: comes back as a candidate of the active institution.
    EXPECT_TRUE(moveToGroup(conn(), g().sql_ogrenci, gone, GroupTarget::Aday, g().ak_kurum_a));
    // The move writes two columns: the group, 6 for Aday, and darum_a, which changes from -1 to
    // the active institution's 1.
    EXPECT_EQ(stored(gone, "kes_sil_ad").toInt(), 6);
    EXPECT_EQ(stored(gone, "darum_a").toInt(), 1);
    // A row of another institution is not touched: the move changed nothing and says so.
    EXPECT_FALSE(moveToGroup(conn(), g().sql_ogrenci, other, GroupTarget::Sil, g().ak_kurum_a));
    EXPECT_EQ(stored(other, "kes_sil_ad").toInt(), 0);
    // The season move keeps to the same institution rule as the group move.
    EXPECT_FALSE(moveToSeason(conn(), g().sql_ogrenci, other, 2024, g().ak_kurum_a));
    // No record has this number, so zero rows change and the answer is false, just as for a
    // foreign row.
    EXPECT_FALSE(moveToGroup(conn(), g().sql_ogrenci, 9999, GroupTarget::Sil, g().ak_kurum_a));
    EXPECT_TRUE(moveToSeason(conn(), g().sql_ogrenci, gone, 2024, g().ak_kurum_a));
    EXPECT_EQ(stored(gone, "sezon").toInt(), 2024);
    // A season move leaves the group alone: the 6 from the earlier move is still there.
    EXPECT_EQ(stored(gone, "kes_sil_ad").toInt(), 6);
    EXPECT_EQ(groupMoveQuestion("ALİ", GroupTarget::Sil), "ALİ Silinmiş Öğrencilere Gönderilecek, Emin misiniz ?");
}

// Source students are in season 2024 and are copied to 2025. The copy is a new record, so both the
// new row and the untouched source are checked.
TEST_F(Pages, CopiesIntoAnotherSeason)
{
    g().ak_sezon = 2024;
    const qint64 a = testrows::addStudent(conn(), "ON BİR", {{"seviye", 11}, {"id16", "ABC"}, {"no", "7"}, {"sezon24", 1}}, 1, 0, 2024);
    testrows::addStudent(conn(), "ON İKİ", {{"seviye", 12}}, 1, 0, 2024);
    testrows::addStudent(conn(), "SIFIR", {}, 1, 0, 2024);
    testrows::addStudent(conn(), "VAR OLAN", {{"seviye", 5}}, 1, 0, 2024);
    // The name in the target season is enough to make a duplicate: this row differs in institution
    // and group and still blocks the copy of VAR OLAN.
    testrows::addStudent(conn(), "VAR OLAN", {}, 77, 8, 2025);  // another institution and group
    ASSERT_TRUE(load());
    // The level is the one expected in the copy; -1 marks a case where no row may be written.
    // Level 11 becomes 12, while 12 has no next level and becomes 0, as does a missing level.
    struct Case {
        const char* name;
        CopyOutcome outcome;
        int level;
    } cases[] = {{"ON BİR", CopyOutcome::Done, 12}, {"ON İKİ", CopyOutcome::Done, 0}, {"SIFIR", CopyOutcome::Done, 0},
                 {"VAR OLAN", CopyOutcome::Duplicate, -1}};
    for (const Case& c : cases) {
        // Taken anew for each case, since the target season already holds one row and every
        // successful copy adds another.
        const int before = countWhere("sezon = 2025");
        // Stays -1 if the name is not in the list, so the assertion after the search stops before
        // an invalid row is copied.
        int row = -1;
        for (int i = 0; i < list().count(); ++i)
            if (list().text(list().rowAt(i), list().columnIndex(u"adisoyadi")) == QString::fromUtf8(c.name)) row = list().rowAt(i);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(copyToSeason(conn(), g().sql_ogrenci, list(), row, 2025), c.outcome) << c.name;
        EXPECT_EQ(countWhere("sezon = 2025"), before + (c.level >= 0 ? 1 : 0)) << c.name;
        if (c.level >= 0) {
            // One query tests the whole result: name, new level, the target season's own flag and
            // the active institution must all meet in a single record.
            EXPECT_EQ(countWhere("sezon = 2025 AND adisoyadi = :n AND seviye = :l AND sezon25 = 1 AND darum_a = 1",
                                 {{"n", QString::fromUtf8(c.name)}, {"l", c.level}}),
                      1)
                << c.name;
        }
    }
    // Other columns come along unchanged, including the flag of the season the student was copied
    // from.
    EXPECT_EQ(countWhere("sezon = 2025 AND id16 = 'ABC' AND no = '7' AND sezon24 = 1"), 1);
    // The target season's flag is set on the copy, not on the source record.
    EXPECT_EQ(stored(a, "sezon25").toInt(), 0);
    // Copies go to the database only; the loaded list keeps its four students.
    EXPECT_EQ(list().count(), 4);
    EXPECT_EQ(copyOutcomeText(CopyOutcome::Duplicate, CopyDirection::Previous), "Bu Öğrenci Kaydı önceki sezonda Zaten Var");

    // The previous season keeps the level rule; a season without a flag column sets none.
    EXPECT_EQ(copyToSeason(conn(), g().sql_ogrenci, list(), list().rowAt(0), 2018), CopyOutcome::Done);
    // A failed duplicate test stops the copy.
    const int all = countWhere("1=1");
    // With a table name that cannot be queried, it is unknown whether the student already exists.
    // That has its own outcome, separate from Duplicate, and leaves its message in g().hata.
    EXPECT_EQ(copyToSeason(conn(), QStringLiteral("wwyok"), list(), list().rowAt(0), 2026), CopyOutcome::TestFailed);
    EXPECT_EQ(g().hata, "Sql Bağlantı Hatası - Öğrenci");
    EXPECT_EQ(countWhere("1=1"), all);
    // Levels 1 to 11 go up by one; 12, 0, null and the out-of-range 13 all give 0. A Decimal, the
    // type a numeric cursor column may hold, follows the same rule.
    for (auto [in, out] : std::initializer_list<std::pair<QVariant, int>>{
             {1, 2}, {11, 12}, {12, 0}, {0, 0}, {QVariant(), 0}, {13, 0}, {QVariant::fromValue(Decimal::fromInt(5)), 6}})
        EXPECT_EQ(copiedLevel(in), out) << in.toString().toStdString();
}

// Follows one student through hand-over, load, save and reload. The steps share their state
// through globals, so their order matters.
TEST_F(Pages, InterviewsAndNotes)
{
    const qint64 s = testrows::addStudent(conn(), "AYŞE", {{"no", "12"}, {"sinif", "10-A"}, {"anneadi", "FATMA ÇOK UZUN ADLI ANNE HANIM"},
                                                           {"annetel2", "0 532 111 22 33"}, {"babaadi", "ALİ"}, {"babatel2", "216 555"}});
    ASSERT_TRUE(load());
    // Must come before the load and the save: neither is told the student, yet the saved record
    // has to carry this student's rec_no.
    ASSERT_TRUE(handOverInterviews(list(), list().current(), InterviewKind::Interview));
    EXPECT_EQ(g().ak_vid, 3);  // velikim null: the guardian
    EXPECT_EQ(interviewHeader(), "12   AYŞE   10-A");
    // Longer than the stored column takes, to show below that gorusen and bilgi both get the first
    // 30 characters.
    g().mf_adsoy = QString(40, u'M');

    ASSERT_TRUE(loadInterviews());
    EXPECT_EQ(platform::cursor(kInterviewList).count(), 0);
    InterviewEntry e = newInterviewEntry(QDate(2023, 3, 5));
    // 400 characters do not fit one column: the first 250 go to aciklama and the remaining 150 to
    // aciklama2. Different letters show where the split falls.
    e.text = QString(250, u'a') + QString(150, u'b');
    const InterviewContact mother = parentContact(list(), list().current(), true);
    // The name is shortened, here by its last word, and the phone loses its blanks and leading 0,
    // so "0 532 111 22 33" becomes ten digits.
    EXPECT_EQ(mother.name, "FATMA ÇOK UZUN ADLI ANNE");
    EXPECT_EQ(mother.phone, "5321112233");
    EXPECT_EQ(parentContact(list(), list().current(), false).phone, "");  // no mobile number
    e.gorusulen = mother.name;
    e.yakin = QStringLiteral("ANNE");
    // Set to 0 before each save here; the successful ones then add a new record and do not
    // overwrite the previous one.
    g().sql_yer = 0;
    // The time is passed in, so the stored saat is predictable, with leading zeros. "0" is the
    // success answer; other answers are messages.
    ASSERT_EQ(saveInterview(e, InterviewKind::Interview, QDateTime(QDate(2023, 3, 5), QTime(9, 8, 7))), "0");
    // The saved row is already in the cursor and current, without a reload. The reference stays in
    // use through the later reloads.
    ResultSet& cur = platform::cursor(kInterviewList);
    ASSERT_EQ(cur.count(), 1);
    const qint64 rec = cur.field(u"rec_no").toLongLong();
    EXPECT_EQ(stored(rec, "aciklama", "v_gorusme").toString(), QString(250, u'a'));
    EXPECT_EQ(stored(rec, "aciklama2", "v_gorusme").toString(), QString(150, u'b'));
    EXPECT_EQ(stored(rec, "gorusen", "v_gorusme").toString(), QString(30, u'M'));
    // A ready-made summary of three lines parted by carriage returns: date, shortened mf_adsoy and
    // the contact's name.
    EXPECT_EQ(stored(rec, "bilgi", "v_gorusme").toString(), "05/03/2023\r" + QString(30, u'M') + "\rFATMA ÇOK UZUN ADLI ANNE");
    EXPECT_EQ(stored(rec, "saat", "v_gorusme").toString(), "09:08:07");
    EXPECT_EQ(stored(rec, "ogrenci_id", "v_gorusme").toLongLong(), s);
    // Reading an entry back joins the two text columns into the original 400 characters.
    EXPECT_EQ(interviewEntryFromRow(cur, cur.current()).text, e.text);

    // A note, another season and another institution do not show in the interviews.
    g().degisken5 = QStringLiteral("2");
    g().sql_yer = 0;
    e.text = QStringLiteral("not");
    ASSERT_EQ(saveInterview(e, InterviewKind::Note, QDateTime::currentDateTime()), "0");
    // Written past saveInterview(), each row wrong in one respect for this list: the first in its
    // season, the second in its institution.
    conn().insertRow("v_gorusme", {{"ogrenci_id", s}, {"kes_sil_ad", 1}, {"darum_a", 1}, {"sezon", 2022}});
    conn().insertRow("v_gorusme", {{"ogrenci_id", s}, {"kes_sil_ad", 1}, {"darum_a", 2}, {"sezon", 2023}});
    ASSERT_TRUE(loadInterviews());
    EXPECT_EQ(cur.count(), 1);
    EXPECT_EQ(cur.field(u"aciklama").toString(), "not");
    // degisken5 chooses what loadInterviews() reads: "2" gave the note, "1" gives the interview
    // again.
    g().degisken5 = QStringLiteral("1");
    ASSERT_TRUE(loadInterviews());
    EXPECT_EQ(cur.count(), 1);

    // Checks, then a failed write: nothing written.
    EXPECT_EQ(checkInterviewEntry({QDate(), QString(), {}, {}, {}}), "Tarih alanını boş geçemezsiniz !");
    // The entry before lacks date and text and gets the date message, so the date is checked
    // first. A text of blanks only counts as empty.
    EXPECT_EQ(checkInterviewEntry({QDate(2023, 1, 1), QStringLiteral("  "), {}, {}, {}}), "Açıklama bölümünü boş geçemezsiniz !");
    g().sql_gorusme = QStringLiteral("v_yok");
    g().sql_yer = 0;
    EXPECT_EQ(saveInterview(e, InterviewKind::Interview, QDateTime::currentDateTime()), "SQL bağlantı hatası (102)");
    // The failed save added nothing to the list in memory either.
    EXPECT_EQ(cur.count(), 1);
    EXPECT_FALSE(loadInterviews());
}

// Each mode saves its own set of columns. After the table of modes come the small rules behind the
// pages: exemption marks, leaving date, login, labels and choice lists.
TEST_F(Pages, FieldGroupsWriteTheirColumns)
{
    const qint64 s = testrows::addStudent(conn(), "AYŞE", {{"aytar", "01/09/2019"}, {"hax1", "eski"}});
    ASSERT_TRUE(load());
    // Expected differs from the input in two cases only: a bursoran of 150 is held to 100, and the
    // date 2/3/2024 is stored with leading zeros.
    struct Case {
        const char* mode;
        QMap<QString, QString> values;
        QMap<QString, QString> expected;
    } cases[] = {
        {"sifre", {{"hihs", "12345678"}, {"sbh_aks", "1234"}}, {{"hihs", "12345678"}, {"sbh_aks", "1234"}}},
        {"danisman", {{"danisman", "HOCA"}}, {{"danisman", "HOCA"}}},
        {"burs", {{"bursoran", "150"}}, {{"bursoran", "100"}}},
        {"servis", {{"servisplk", "34 AB 1"}, {"servis", "Kadıköy"}}, {{"servisplk", "34 AB 1"}, {"servis", "Kadıköy"}}},
        {"pelu", {{"sinif1", "D1"}, {"sinif2", "** 10-A"}, {"sinif3", "9-B"}, {"sinif4", "D3"}, {"sinif5", "D2"}},
         {{"sinif1", "D1"}, {"sinif2", "** 10-A"}, {"sinif3", "9-B"}, {"sinif4", "D3"}, {"sinif5", "D2"}}},
        {"okul", {{"okul", "001"}, {"gelokul2", "Lise"}, {"gelokulsin", "9"}, {"gelokulno", "55"}},
         {{"okul", "001"}, {"gelokul2", "Lise"}, {"gelokulsin", "9"}, {"gelokulno", "55"}}},
        {"yurt", {{"yurtblok", "A"}, {"yurtkat", "2"}, {"yurtoda", "12"}}, {{"yurtblok", "A"}, {"yurtkat", "2"}, {"yurtoda", "12"}}},
        {"bilgi", {{"hax1", "h1"}, {"hax2", "h2"}, {"hax3", "h3"}, {"hax4", "h4"}, {"gelokul", "okul"}},
         {{"hax1", "h1"}, {"hax2", "h2"}, {"hax3", "h3"}, {"hax4", "h4"}, {"gelokul", "okul"}}},
        {"aytar", {{"aytar", "2/3/2024"}}, {{"aytar", "02/03/2024"}}},
    };
    for (const Case& c : cases) {
        // Names the record to write, as saveFieldGroup() gets only the mode and the values.
        g().ogr_sql_yer = s;
        ASSERT_EQ(saveFieldGroup(QString::fromLatin1(c.mode), c.values), "0") << c.mode;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Checked in two places, the database and the current row of the loaded list, because
            // a save must keep both in step.
            EXPECT_EQ(stored(s, it.key()).toString(), it.value()) << c.mode;
            EXPECT_EQ(groupValues(list(), list().current(), QString::fromLatin1(c.mode)).value(it.key()), it.value()) << c.mode;
        }
    }
    // An impossible date is refused before anything is written, so the date from the last case
    // stays.
    EXPECT_EQ(saveFieldGroup(QStringLiteral("aytar"), {{"aytar", "31/02/2024"}}), "Hatalı tarih girişi");
    EXPECT_EQ(stored(s, "aytar").toString(), "02/03/2024");
    // "grup" has no field page: the save answers success but writes none of the passed values, so
    // hax1 keeps "h1" from the bilgi case.
    EXPECT_EQ(saveFieldGroup(QStringLiteral("grup"), {{"hax1", "x"}}), "0");
    EXPECT_EQ(stored(s, "hax1").toString(), "h1");
    EXPECT_FALSE(hasFieldPage(QStringLiteral("grup")));
    g().sql_ogrenci = QStringLiteral("wwyok");  // a failed write: the writer's message
    EXPECT_EQ(saveFieldGroup(QStringLiteral("yurt"), {{"yurtblok", "B"}}), "SQL bağlantı hatası (103)");
    g().sql_ogrenci = QStringLiteral("wwogrenciler");

    // Each call goes one step round a cycle of three: no mark, "* ", "** ", and back to no mark.
    EXPECT_EQ(toggleExemption("10-A"), "* 10-A");
    EXPECT_EQ(toggleExemption(toggleExemption("10-A")), "** 10-A");
    EXPECT_EQ(toggleExemption(toggleExemption(toggleExemption("10-A"))), "10-A");
    // The result is held to 15 characters: three for the mark leave room for 12 of the 14 letters.
    EXPECT_EQ(toggleExemption("* " + QString(14, u'x')), "** " + QString(12, u'x'));
    // The old 2019 date and the blank date mask both give way to the date passed in, while the
    // 2021 date is shown as stored.
    EXPECT_EQ(shownLeavingDate("01/09/2019", QDate(2023, 3, 5)), QDate(2023, 3, 5));
    EXPECT_EQ(shownLeavingDate("  /  /    ", QDate(2023, 3, 5)), QDate(2023, 3, 5));
    EXPECT_EQ(shownLeavingDate("01/09/2021", QDate(2023, 3, 5)), QDate(2021, 9, 1));
    // The first part is the leading eight characters, the second equals the leading four. An empty
    // prefix gives two empty strings.
    EXPECT_EQ(loginFromPrefix("12345678901"), qMakePair(QString("12345678"), QString("1234")));
    EXPECT_EQ(loginFromPrefix(""), qMakePair(QString(), QString()));

    // Labels of the user-defined fields.
    ASSERT_TRUE(saveFieldLabels({"S1", "S2", "S3", "S4", "S5"}));
    // Labels are kept twice, in the global array at index label - 1 and in columns of the record
    // that sc_sql_yer names.
    EXPECT_EQ(g().sorucevap[4][0].toString(), "S5");
    EXPECT_EQ(stored(g().sc_sql_yer.toLongLong(), "uu1", "wwdemirbas").toString(), "S1");
    // No such record, so the save fails, and the labels in memory must then stay as they were.
    g().sc_sql_yer = 9999;
    EXPECT_FALSE(saveFieldLabels({"X", "X", "X", "X", "X"}));
    EXPECT_EQ(g().sorucevap[0][0].toString(), "S1");

    // The second class lists the classes and the student's marked value.
    ResultSet classes({platform::ColumnDef::text("sinifadi", 15)});
    classes.setValue(classes.appendRow(), 0, "10-A");
    // A marked value is added at the end even though it is not among the classes; the same value
    // without a mark is left out.
    EXPECT_EQ(secondClassList(classes, "* 9-B"), (QStringList{"10-A", "* 9-B"}));
    EXPECT_EQ(secondClassList(classes, "9-B"), QStringList{"10-A"});
    QStringList teachers;
    // Inserted in reverse order, so the expected list shows that the names are sorted.
    conn().insertRow("wwogretmen", {{"adisoyadi", "ZEKİ"}, {"darum_a", 1}, {"sezon", 2023}});
    conn().insertRow("wwogretmen", {{"adisoyadi", "AHMET"}, {"darum_a", 1}, {"sezon", 2023}});
    ASSERT_TRUE(teacherNames(teachers));
    EXPECT_EQ(teachers, (QStringList{"AHMET", "ZEKİ"}));
    // Drops the teacher list loaded by the first call, so the next call starts without it. The
    // failing call must also empty the caller's list, which still holds two names.
    platform::CursorRegistry::instance().close(kTeacherList);
    g().sql_ogretmen = QStringLiteral("wwyok");
    EXPECT_FALSE(teacherNames(teachers));
    EXPECT_TRUE(teachers.isEmpty());
}

// The photo is stored by student number under a fixed .jpg name, whatever the chosen file's
// format.
TEST_F(Pages, PhotoIsCopiedUnderTheJpgNameAndAFailureKeepsTheOldOne)
{
    const QString png = QDir(workdir()).filePath("secilen.png");
    QImage(3, 3, QImage::Format_RGB32).save(png, "PNG");
    ASSERT_TRUE(storeStudentPhoto(png, 42));
    QFile stored(photoPath(42));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QFile source(png);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The bytes are equal, so the file is copied and not converted: PNG content lies under the
    // .jpg name.
    EXPECT_EQ(stored.readAll(), source.readAll());
    EXPECT_TRUE(photoPath(42).endsWith("fotograflar/42.jpg"));
    // Closed before the next attempt on the same target, since Windows can refuse to replace or
    // delete a file that is still open.
    stored.close();
    EXPECT_FALSE(storeStudentPhoto(QDir(workdir()).filePath("yok.png"), 42));
    EXPECT_TRUE(QFile::exists(photoPath(42)));
    // Number 0 stands for no student and is refused even though the source file exists.
    EXPECT_FALSE(storeStudentPhoto(png, 0));
}

// The two prints: A4 inside the margins, every column of a line read back from the PDF.
QString renderLayout(const QString& workdir, const QString& name, const QString& cursorName)
{
    // Receives the reason from both opening and rendering, for the failure messages.
    QString error;
    auto layout = platform::report::Layout::open(workdir, name, &error);
    EXPECT_TRUE(layout) << error.toStdString();
    // gtest's ASSERT macros need a function returning void, so a missing layout is reported by
    // EXPECT and the function leaves here before it is dereferenced.
    if (!layout) return {};
    EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
    EXPECT_NEAR(layout->paperSize().height(), platform::report::kA4Height, 1);
    // Usable width, with the right margin taken as equal to the left. Positions count from the
    // left margin, which is why it comes off twice here and is not added to hpos.
    const double right = layout->paperSize().width() - 2 * layout->leftMargin();
    // The layout and band objects are containers and are skipped; only the printed objects must
    // fit the width, with 0.01 allowed for rounding.
    for (const platform::report::Object& o : layout->objects()) {
        if (o.type != platform::report::ObjectType::Layout && o.type != platform::report::ObjectType::Band) {
            EXPECT_GE(o.hpos, 0);
            EXPECT_LE(o.hpos + o.width, right + 0.01) << o.expr.toStdString();
        }
    }
    // The layout is moved into the renderer and must not be used after this; the size checks
    // therefore come first.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(cursorName);
    const QString pdf = QDir(workdir).filePath(QStringLiteral("cikti.pdf"));
    EXPECT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
    return testutil::pdfText(pdf, true);
}

// Prints both reports from the shared cursors and looks for the values in the text of the PDF.
TEST_F(Pages, CountAndInterviewPrints)
{
    for (const char* cins : {"ERKEK", "KIZ", "KIZ"}) testrows::addStudent(conn(), "S", {{"sinif", "10-A"}, {"cins", cins}});
    testrows::addStudent(conn(), "T", {{"sinif", "9-B"}});
    ASSERT_TRUE(load());
    g().ak_kurum = QStringLiteral("DENEME KURSU");
    g().suz_baslik = QStringLiteral("SINIF ADI");
    // Built straight into the registered cursor, because the renderer finds its data by cursor
    // name.
    buildCounts(list(), QStringLiteral("sinif"), platform::cursor(kCounts));
    QString text = renderLayout(workdir(), QStringLiteral("webyazici1\\ogrencisayi2"), kCounts);
    EXPECT_TRUE(text.contains("ÖĞRENCİ SAYILARI")) << text.toStdString();
    EXPECT_TRUE(text.contains("DENEME KURSU"));
    QStringList lines = testutil::lines(text);
    // Anchored at both ends, so the line must hold exactly number, value, toplam, erkek, bayan and
    // bos in that order: 3 = 1 + 2 + 0.
    EXPECT_TRUE(lines.filter(QRegularExpression("^1\\s+10-A\\s+3\\s+1\\s+2\\s+0$")).size() == 1) << text.toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^2\\s+9-B\\s+1\\s+0\\s+0\\s+1$")).size() == 1) << text.toStdString();
    // The totals add up the two lines: 3 + 1, 1 + 0, 2 + 0 and 0 + 1.
    EXPECT_TRUE(lines.filter(QRegularExpression("^Toplam\\s+4\\s+1\\s+2\\s+1$")).size() == 1) << text.toStdString();
    // With no rows the report must still render and show its heading, without lines from the
    // earlier print.
    platform::cursor(kCounts).clear();
    text = renderLayout(workdir(), QStringLiteral("webyazici1\\ogrencisayi2"), kCounts);
    EXPECT_TRUE(text.contains("SINIF ADI"));
    EXPECT_FALSE(text.contains("10-A"));

    ASSERT_TRUE(handOverInterviews(list(), list().current(), InterviewKind::Interview));
    g().mf_adsoy = QStringLiteral("Deniz Öğretmen");
    ASSERT_TRUE(loadInterviews());
    InterviewEntry e = newInterviewEntry(QDate(2023, 3, 5));
    // The opening sentence with its blank is 40 characters and the filler 230, so SONDAKİ begins
    // beyond the 250 that aciklama holds. Finding it in the print shows that aciklama2 is printed
    // too.
    e.text = QStringLiteral("Veli ile ders çalışma düzeni konuşuldu. ") + QString(230, u'x') + QStringLiteral(" SONDAKİ");
    e.gorusulen = QStringLiteral("Ayşe Şahin");
    e.yakin = QStringLiteral("ANNE");
    e.telefon = QStringLiteral("5321112233");
    // As above, 0 makes the save add a new record; it is the single one the printed record count
    // refers to.
    g().sql_yer = 0;
    ASSERT_EQ(saveInterview(e, InterviewKind::Interview, QDateTime::currentDateTime()), "0");
    text = renderLayout(workdir(), QStringLiteral("webyazici1\\gorusMErapor"), kInterviewList);
    for (const char* part : {"VELİ GÖRÜŞMELERİ", "05/03/2023", "Deniz Öğretmen", "Ayşe Şahin", "ANNE", "5321112233",
                             "Veli ile ders", "SONDAKİ", "Kayıt sayısı: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

}  // namespace
