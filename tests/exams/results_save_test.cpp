// The write pass and the reload of an exam's result rows on the embedded database: which rows
// are written with which pairs, the counters, a row the database refuses (undone alone,
// counted, kept on screen after the reload), a failing reload, the choices applied again.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/model.h"
#include "exams/results_save.h"
#include "exams/workbench.h"
#include "core/write_faults.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Each test starts with the cursor of an exam that has no stored rows. The usual path is add() or
// addSheets(), then writeResults(), then reloadAfterSave() or showAfterSave() with what the write
// reported.
class ResultsSave : public testenv::DbTest {
protected:
    // The order matters: the base class prepares the database, r_atama() reads the exam type and
    // class, and loadResults() needs both. Column 0 is checked because later tests read sira by
    // its number.
    void SetUp() override
    {
        DbTest::SetUp();
        auto& G = g();
        G.ak_sinav = 2;
        G.ak_sinif = 12;
        G.ak_sinav_id = 57;
        sinav::r_atama();
        ASSERT_TRUE(sinav::loadResults(rs()));
        ASSERT_EQ(rs().column(0).name, QStringLiteral("sira"));
    }
    ResultSet& rs() { return platform::cursor(QStringLiteral("cur_sele1")); }
    // setField() writes to the current row, which is the one just appended; setNull() takes the
    // row number. An invalid skayit is stored as null, which is not the same as 0: null rows are
    // written, 0 rows are left alone.
    int add(const QString& isim, const QVariant& skayit, const QString& okul = QStringLiteral("M"))
    {
        const int r = rs().appendRow();
        rs().setField(u"isim", isim);
        rs().setField(u"okul", okul);
        rs().setField(u"testcev1", QStringLiteral("ABCDE"));
        rs().setField(u"puan10", 312.5);
        if (skayit.isValid()) rs().setField(u"skayit", skayit);
        else rs().setNull(r, rs().columnIndex(u"skayit"));
        return r;
    }
    // The condition goes into the statement as it stands, so it must be SQL written in the test.
    // It is read as UTF-8 for the Turkish letters.
    int stored(const char* where)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sele_1_2023 WHERE ") + QString::fromUtf8(where))->toInt();
    }
};

TEST_F(ResultsSave, PairsInTheirOrderForTheModel)
{
    const int r = add(QStringLiteral("ALİ"), 1);
    rs().setNull(r, rs().columnIndex(u"ogno"));
    const auto pairs = sinav::resultPairs(rs(), r);
    const auto& G = g();
    const int maxtest = G.maxtest.toInt(), maxders = G.maxders.toInt(), maxpuan = G.maxpuan.toInt();
    // 17 is the 12 pairs before testcev1 and the 5 at the end. Each test gives its testcev, its
    // testnet and the d and y pair numbered 0, which make the 4, and two more pairs for each of
    // maxders.
    ASSERT_EQ(pairs.size(), 17 + maxtest * (4 + 2 * maxders) + 9 * maxpuan);
    QStringList names;
    for (const auto& p : pairs) names << p.first;
    EXPECT_EQ(names.mid(0, 13).join(u','),
              QStringLiteral("isim,ogno,okul,bolum,sinif,kimlikno,telefon,ca,ogr_id,sinav_id,ak_sinav_,ak_sinif_,testcev1"));
    EXPECT_EQ(names.mid(13, 11).join(u','),
              QStringLiteral("testnet1,testd10,testy10,testd11,testy11,testd12,testy12,testd13,testy13,testd14,testy14"));
    EXPECT_EQ(names.mid(names.size() - 5).join(u','), QStringLiteral("kat_1,kat_2,kat_3,kat_5,iii"));
    // Columns of the set that must not reach the statement. skayit is among them: it is the mark
    // of the row on screen, not a stored value.
    for (const char* absent : {"kat_0", "kat_4", "puan15", "sira14", "kolej", "renk", "skayit", "testcev5"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(absent))) << absent;
    // The ogno was set to null above, so this shows the null turned into a text before it is
    // written.
    EXPECT_EQ(pairs[1].second, QVariant(QString())) << "an empty ogno is an empty text";
    // add() sets neither the exam nor the class; the values match the globals from SetUp().
    EXPECT_EQ(pairs[9].second.toInt(), 57);
    EXPECT_EQ(pairs[11].second.toInt(), 12);
}

TEST_F(ResultsSave, WritesMarkedRowsRefusedRowUndoneAloneAndKeptAfterTheReload)
{
    const int imported = add(QStringLiteral("CEM"), QVariant());        // from the reader: skayit empty
    const int scored = add(QStringLiteral("AYŞE"), 1, QStringLiteral("Z"));
    add(QStringLiteral("NEVER"), 0);                                     // skayit 0: left alone
    const int refused = add(QString(30, u'X'), 1);                       // wider than isim: refused
    // A school chosen on the workbench: every marked row is written all the same.
    g().hangiokul = QStringLiteral("M");
    sinav::applyChoices(rs());
    // Four rows are in the set and three are shown: the choice of school M hides AYŞE, whose okul
    // is Z. She must be written nevertheless.
    ASSERT_EQ(rs().count(), 3);

    int calls = 0;
    const sinav::SaveOutcome out = sinav::writeResults(rs(), [&](const sinav::SaveCounts&) { ++calls; });
    // inserts counts what was tried, so the refused row is in it: 3 inserts, of which 2 succeeded
    // and 1 failed. The callback comes once for each row tried.
    EXPECT_EQ(out.counts.inserts, 3);
    EXPECT_EQ(out.counts.updates, 0);
    EXPECT_EQ(out.counts.attempted, 3);
    EXPECT_EQ(out.counts.succeeded, 2);
    EXPECT_EQ(out.counts.failed, 1);
    EXPECT_EQ(calls, 3);
    // Refused rows are reported by row number, which reloadAfterSave() needs to carry them over.
    // The numbers hold only until the set is reloaded.
    ASSERT_EQ(out.refused, std::vector<int>{refused});
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith(QString(30, u'X') + QStringLiteral(": SQL bağlantı hatası"))) << out.messages[0].toStdString();
    EXPECT_EQ(stored("sinav_id = 57"), 2);
    EXPECT_EQ(stored("isim = 'AYŞE' AND okul = 'Z' AND ak_sinav_ = 2 AND testcev1 = 'ABCDE'"), 1);
    // Keys and marks at the commit.
    EXPECT_GT(rs().number(imported, rs().columnIndex(u"rec_no")).toDouble(), 0);
    // A written row loses its mark and will not be sent again; the refused one keeps it.
    EXPECT_EQ(rs().number(scored, rs().columnIndex(u"skayit")).toDouble(), 0);
    EXPECT_EQ(rs().number(refused, rs().columnIndex(u"skayit")).toDouble(), 1);

    ASSERT_TRUE(sinav::reloadAfterSave(rs(), out.refused, sinav::choiceFilter()));
    // All stored rows and the refused one; the choice applied again, sira over the rows shown.
    EXPECT_EQ(rs().rowCount(), 3);
    QStringList shown;
    for (int r : rs().view()) shown << rs().text(r, rs().columnIndex(u"isim")).trimmed() + u'/' + rs().text(r, 0);
    // sira numbers the rows shown, not the rows held: AYŞE is hidden by the choice, so the refused
    // row gets 2.
    EXPECT_EQ(shown.join(u','), QStringLiteral("CEM/1,") + QString(30, u'X') + QStringLiteral("/2"));
    rs().clearFilter();
    int kept = -1;
    // The reload may place the refused row elsewhere, so its old number is no longer used; it is
    // found by its name of 30 characters.
    for (int r = 0; r < rs().rowCount(); ++r)
        if (rs().text(r, rs().columnIndex(u"isim")).size() == 30) kept = r;
    ASSERT_GE(kept, 0);
    EXPECT_EQ(rs().number(kept, rs().columnIndex(u"skayit")).toDouble(), 1) << "still marked for the next save";
    // Without a key the next save treats the row as new and inserts it.
    EXPECT_EQ(rs().number(kept, rs().columnIndex(u"rec_no")).toDouble(), 0);
    for (int r = 0; r < rs().rowCount(); ++r)
        if (r != kept) {
            EXPECT_EQ(rs().number(r, rs().columnIndex(u"skayit")).toDouble(), 0);
        }

    // The next save updates the stored rows it is given and inserts nothing twice.
    rs().setValue(kept, rs().columnIndex(u"isim"), QStringLiteral("DÜZELDİ"));
    const sinav::SaveOutcome again = sinav::writeResults(rs());
    // Only the kept row is still marked, so only it is tried; the stored rows go from 2 to 3.
    EXPECT_EQ(again.counts.attempted, 1);
    EXPECT_EQ(again.counts.succeeded, 1);
    EXPECT_EQ(stored("sinav_id = 57"), 3);
}

TEST_F(ResultsSave, UpdatesByKeyAndAFailedReloadKeepsTheRowsAsWritten)
{
    add(QStringLiteral("ELA"), 1);
    ASSERT_EQ(sinav::writeResults(rs()).counts.succeeded, 1);
    ASSERT_TRUE(sinav::reloadAfterSave(rs(), {}, {}));
    // rowAt() turns a place among the rows shown into a row number, which the setters expect.
    const int r = rs().rowAt(0);
    // The row now has a key from the table and a mark again, which makes the save an update
    // instead of an insert.
    rs().setValue(r, rs().columnIndex(u"skayit"), 1);
    rs().setValue(r, rs().columnIndex(u"testnet1"), 7.25);
    const sinav::SaveOutcome out = sinav::writeResults(rs());
    EXPECT_EQ(out.counts.updates, 1);
    EXPECT_EQ(out.counts.inserts, 0);
    EXPECT_EQ(stored("testnet1 = 7.25"), 1);

    add(QStringLiteral("FATMA"), 1);
    ASSERT_EQ(sinav::writeResults(rs()).counts.succeeded, 1);
    const qint64 key = qint64(rs().number(rs().rowCount() - 1, rs().columnIndex(u"rec_no")).toDouble());
    EXPECT_GT(key, 0);
    // The reload reads the table named here. It is changed only after the write, so FATMA is
    // stored and just the reading fails.
    g().sql_sele1 = QStringLiteral("sele_1_yok");
    EXPECT_FALSE(sinav::reloadAfterSave(rs(), {}, {}));
    EXPECT_EQ(rs().rowCount(), 2);
    // With the keys still in place a later save would update these rows; had they been lost, it
    // would insert them a second time.
    EXPECT_EQ(qint64(rs().number(1, rs().columnIndex(u"rec_no")).toDouble()), key) << "the rows keep their keys";
}

TEST_F(ResultsSave, ARefusedUpdateStaysOnceWithItsValuesAfterTheReload)
{
    add(QStringLiteral("ELA"), 1);
    add(QStringLiteral("FATMA"), 1);
    ASSERT_EQ(sinav::writeResults(rs()).counts.succeeded, 2);
    ASSERT_TRUE(sinav::reloadAfterSave(rs(), {}, {}));
    const int isim = rs().columnIndex(u"isim"), recNo = rs().columnIndex(u"rec_no"), skayit = rs().columnIndex(u"skayit");
    const int r = rs().rowAt(0);
    const qint64 key = qint64(rs().number(r, recNo).toDouble());
    rs().setValue(r, skayit, 1);
    // The row has a key, so this is a refused update: the table keeps the old name while the
    // screen holds the new one.
    rs().setValue(r, isim, QString(30, u'X'));  // wider than isim: refused
    const sinav::SaveOutcome out = sinav::writeResults(rs());
    ASSERT_EQ(out.counts.updates, 1);
    ASSERT_EQ(out.counts.failed, 1);

    ASSERT_TRUE(sinav::reloadAfterSave(rs(), out.refused, {}));
    // The reload finds the row in the table and also receives it as refused. The two are matched
    // by key, and the values on screen win.
    ASSERT_EQ(rs().rowCount(), 2) << "the stored row and the refused one are the same row";
    int withKey = 0;
    for (int row = 0; row < rs().rowCount(); ++row) {
        if (qint64(rs().number(row, recNo).toDouble()) != key) continue;
        ++withKey;
        EXPECT_EQ(rs().text(row, isim), QString(30, u'X')) << "the values as they were on screen";
        EXPECT_EQ(rs().number(row, skayit).toDouble(), 1);
    }
    EXPECT_EQ(withKey, 1);
}

TEST_F(ResultsSave, NothingChangedWritesNothingAndStillReloads)
{
    add(QStringLiteral("ZEKİ"), 0);
    const sinav::SaveOutcome out = sinav::writeResults(rs());
    EXPECT_EQ(out.counts.attempted, 0);
    // No row tried counts as all written, so an empty save is not taken for a failure.
    EXPECT_TRUE(out.allWritten());
    ASSERT_TRUE(sinav::reloadAfterSave(rs(), out.refused, {}));
    // The row with skayit 0 existed only on screen and is gone after the reload.
    EXPECT_EQ(rs().rowCount(), 0);
}

// The sheets of one reader file, as a station holds them before it saves.
void addSheets(ResultSet& rs, int count, const char* answers)
{
    for (int i = 0; i < count; ++i) {
        const int r = rs.appendRow();
        rs.setField(u"isim", QStringLiteral("ÖĞRENCİ %1").arg(i));
        rs.setField(u"ogno", QString::number(1000 + i));
        // Odd sheets get an ogr_id (501, 503 and so on), even ones have none, so both ways of
        // recognising a stored sheet are used.
        if (i % 2) rs.setField(u"ogr_id", 500 + i);  // half matched to a student
        rs.setField(u"testcev1", QString::fromLatin1(answers));
        // Null, as for rows from the reader: they are written without being marked.
        rs.setNull(r, rs.columnIndex(u"skayit"));
    }
}

// A new exam's rows are shown as they were written, with the keys and id16 of their inserts,
// without reading them back; a save that finds rows another station stored reads the exam again.
TEST_F(ResultsSave, ANewExamsRowsAreShownAsWrittenAndAnotherStationsRowsReadAgain)
{
    // A copy taken while the exam is empty. It does not see the rows saved through rs() later,
    // just like the screen of another station.
    ResultSet other = rs();  // a second station read the empty exam too
    addSheets(rs(), 3, "ABCDE");
    const sinav::SaveOutcome out = sinav::writeResults(rs());
    ASSERT_EQ(out.counts.succeeded, 3);
    EXPECT_TRUE(out.onlyRowsOfExam);
    // Changed behind the set's back: a read would show it.
    ASSERT_EQ(conn().exec(QStringLiteral("UPDATE sele_1_2023 SET testcev1 = 'OKUNDU' WHERE sinav_id = 57")), 1);
    ASSERT_TRUE(sinav::showAfterSave(rs(), out, {}));
    ResultSet keys;
    // Sorted by name, which matches the order in which the set shows ÖĞRENCİ 0 to 2, so row i can
    // be compared with row i.
    ASSERT_EQ(conn().query(QStringLiteral("SELECT rec_no, id16 FROM sele_1_2023 WHERE sinav_id = 57 ORDER BY isim"), {}, keys), 1);
    ASSERT_EQ(rs().count(), 3);
    for (int i = 0; i < 3; ++i) {
        const int r = rs().rowAt(i);
        EXPECT_EQ(rs().text(r, rs().columnIndex(u"testcev1")), QStringLiteral("ABCDE"));
        EXPECT_EQ(rs().number(r, rs().columnIndex(u"rec_no")), keys.number(i, 0));
        EXPECT_EQ(rs().text(r, rs().columnIndex(u"id16")), keys.text(i, 1));
        EXPECT_EQ(rs().text(r, 0), QString::number(i + 1));
    }

    // Sheets 0 to 2 are the ones the first station stored; sheet 3 is new. The save therefore
    // updates three rows and inserts one, which leaves four.
    addSheets(other, 4, "BBBBB");
    other.setValue(3, other.columnIndex(u"isim"), QStringLiteral("YENİ SAYFA"));
    const sinav::SaveOutcome late = sinav::writeResults(other);
    // False because the exam already held rows that this set had not read, so its own rows are not
    // enough to show.
    EXPECT_FALSE(late.onlyRowsOfExam);
    ASSERT_TRUE(sinav::showAfterSave(other, late, {}));
    ASSERT_EQ(other.count(), 4);
    QStringList answers;
    for (int r : other.view()) answers << other.text(r, other.columnIndex(u"testcev1")).trimmed();
    EXPECT_EQ(answers.join(u','), QStringLiteral("BBBBB,BBBBB,BBBBB,BBBBB"));
    EXPECT_EQ(stored("sinav_id = 57"), 4);
}

TEST_F(ResultsSave, SuccessIsCountedOnlyOnceTheBatchIsStored)
{
    addSheets(rs(), 5, "ABCDE");
    // The rows themselves go in; it is the commit that fails once the sheet of ÖĞRENCİ 3 is among
    // them.
    testenv::failCommitAfter(conn(), QStringLiteral("sele_1_2023"), QStringLiteral("isim"), QStringLiteral("ÖĞRENCİ 3"));
    int shownSucceeded = 0;
    // Keeps the highest number of successes ever shown. A row reported as soon as it was inserted
    // would appear here, although the commit later takes it back.
    const sinav::SaveOutcome out = sinav::writeResults(rs(), [&](const sinav::SaveCounts& c) {
        shownSucceeded = std::max(shownSucceeded, c.succeeded);
    });
    EXPECT_EQ(shownSucceeded, 0);
    EXPECT_EQ(out.counts.succeeded, 0);
    // All five fail, also those before ÖĞRENCİ 3, since they share the one commit.
    EXPECT_EQ(out.counts.failed, 5);
    EXPECT_EQ(out.refused.size(), 5u);
    EXPECT_EQ(stored("sinav_id = 57"), 0);
}

TEST_F(ResultsSave, ASheetAnotherStationStoredIsUpdatedNotInsertedAgain)
{
    ResultSet other = rs();  // a second station read the exam before this one saved
    addSheets(rs(), 6, "AAAAA");
    addSheets(other, 6, "BBBBB");
    // Sheet 4 is even and has no ogr_id. With another name it matches no stored row, although its
    // ogno is still 1004.
    other.setValue(4, other.columnIndex(u"isim"), QStringLiteral("YENİ SAYFA"));  // unmatched, only the second station has it
    ASSERT_EQ(sinav::writeResults(rs()).counts.succeeded, 6);

    const sinav::SaveOutcome out = sinav::writeResults(other);
    EXPECT_EQ(out.counts.succeeded, 6);
    // Sheets 0 to 3 and 5 are found in the table and updated, sheet 4 is inserted: 6 + 1 = 7 rows.
    // Six of them hold BBBBB; the first station's sheet 4 keeps AAAAA.
    EXPECT_EQ(out.counts.updates, 5);
    EXPECT_EQ(out.counts.inserts, 1);
    EXPECT_EQ(stored("sinav_id = 57"), 7);
    EXPECT_EQ(stored("testcev1 = 'BBBBB'"), 6);
    // Sheets that were found and updated also receive the key of their stored row, so the next
    // save goes straight to it.
    for (int r = 0; r < other.rowCount(); ++r) EXPECT_GT(other.number(r, other.columnIndex(u"rec_no")).wholePart(), 0);
}

TEST_F(ResultsSave, ALockHeldElsewhereRefusesTheSaveWithAMessage)
{
    addSheets(rs(), 3, "ABCDE");
    auto other = testenv::openDatabase(QDir(workdir()).filePath(QStringLiteral("test.db")), testenv::Driver::Native);
    ASSERT_TRUE(other);
    // A second connection to the same file holds the write lock until its rollback.
    ASSERT_TRUE(other->beginTransaction(true));
    // Shortens the wait for the lock to 200 milliseconds, so that the refusal comes quickly.
    ASSERT_EQ(conn().exec(QStringLiteral("PRAGMA busy_timeout=200")), 1);
    const sinav::SaveOutcome out = sinav::writeResults(rs());
    other->rollback();
    EXPECT_EQ(out.counts.succeeded, 0);
    EXPECT_EQ(out.counts.failed, 3);
    // One message for each row, although the one lock stopped them all.
    ASSERT_EQ(out.messages.size(), 3);
    EXPECT_TRUE(out.messages[0].contains(QStringLiteral("kilitlenemedi"))) << out.messages[0].toStdString();
    EXPECT_EQ(stored("sinav_id = 57"), 0);
    EXPECT_EQ(rs().number(0, rs().columnIndex(u"rec_no")).wholePart(), 0);

    // The refused rows kept their state and had no key, so the same call simply writes them now.
    const sinav::SaveOutcome again = sinav::writeResults(rs());  // the lock is free again
    EXPECT_EQ(again.counts.succeeded, 3);
}

// Stations on one embedded database save the same exam's sheets at once: one row a sheet.
TEST_F(ResultsSave, StationsSavingOneExamLeaveOneRowASheet)
{
    const QString db = QDir(workdir()).filePath(QStringLiteral("test.db"));
    // The stations are this test program started again, each running only ResultStation.Save.
    // Separate processes compete for the database file as real stations do.
    const QString exe = QCoreApplication::applicationFilePath();
    constexpr int kStations = 3;
    QList<QProcess*> children;
    for (int i = 0; i < kStations; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KURUM_RESULT_STATION_DB"), db);
        env.insert(QStringLiteral("KURUM_RESULT_STATION"), QString::number(i));
        p->setProcessEnvironment(env);
        p->start(exe, {QStringLiteral("--gtest_filter=ResultStation.Save")});
        children << p;
    }
    // Each station leaves a file of its own once it has read the exam. Waiting for all of them
    // makes sure that none has seen another's rows.
    auto allReady = [&] {
        for (int i = 0; i < kStations; ++i)
            if (!QFile::exists(db + QStringLiteral(".ready%1").arg(i))) return false;
        return true;
    };
    // At most 600 * 50 ms, which is 30 seconds.
    for (int wait = 0; wait < 600 && !allReady(); ++wait) QThread::msleep(50);
    ASSERT_TRUE(allReady());
    // The appearance of this file starts all the saves at nearly the same moment.
    QFile go(db + QStringLiteral(".go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (QProcess* p : children) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        // Each station must count all its 200 sheets as saved, whether it inserted or updated
        // them.
        EXPECT_TRUE(out.contains(QStringLiteral("STATION-SAVED 200"))) << out.toStdString();
        delete p;
    }
    // 3 * 200 sheets were saved but only 200 rows may remain. The count of distinct ogno shows
    // that none is missing behind a double.
    EXPECT_EQ(stored("sinav_id = 57"), 200);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT ogno) FROM sele_1_2023 WHERE sinav_id = 57"))->toInt(), 200);
}

// One station of the test above; does nothing when run on its own.
TEST(ResultStation, Save)
{
    const QString db = qEnvironmentVariable("KURUM_RESULT_STATION_DB");
    // The variable is set only by the parent test, so a normal run of all tests skips this one.
    if (db.isEmpty()) GTEST_SKIP() << "a station of StationsSavingOneExamLeaveOneRowASheet";
    // A new process has none of the fixture's set-up, so the globals are filled here: kurum and
    // season before sezonislem(), the exam before r_atama().
    core::resetGlobals();
    auto& G = g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    opf::sezonislem();
    G.ak_sinav = 2;
    G.ak_sinif = 12;
    G.ak_sinav_id = 57;
    sinav::r_atama();
    G.baglanti = testenv::openDatabase(db, testenv::Driver::Native);
    ASSERT_TRUE(G.baglanti);
    ResultSet rs;
    // Read before the ready file is written: every station has to start from the empty exam.
    ASSERT_TRUE(sinav::loadResults(rs));
    addSheets(rs, 200, "CCCCC");
    QFile ready(db + QStringLiteral(".ready") + qEnvironmentVariable("KURUM_RESULT_STATION"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    // Waits up to 1200 * 10 ms, 12 seconds, for the start sign.
    for (int wait = 0; wait < 1200 && !QFile::exists(db + QStringLiteral(".go")); ++wait) QThread::msleep(10);
    const sinav::SaveOutcome out = sinav::writeResults(rs);
    // The parent searches the output for this exact text and number; the messages after it explain
    // a failure.
    std::printf("STATION-SAVED %d %s\n", out.counts.succeeded, out.messages.join(u';').toUtf8().constData());
    std::fflush(stdout);
    G.baglanti.reset();
}

}  // namespace
