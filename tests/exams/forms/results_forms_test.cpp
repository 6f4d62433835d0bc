// The exam results forms offscreen: the workbench reads a reader file, scores and saves it,
// a refused row stays on screen and the rows come back with their keys; the scoring form's
// steps and its closing ticks; the reader layouts list and name dialog; manual entry and the
// picker; the workbench's colours, type-ahead, read-only mode and close prompt.

#include "core/globals.h"
#include "core/menu.h"
#include "core/opf.h"
#include "exams/exam_sets.h"
#include "exams/forms/sss_birlestir.h"
#include "exams/forms/sss_hesap.h"
#include "exams/scoring.h"
#include "exams/forms/sss_manuald2.h"
#include "exams/forms/sss_optik.h"
#include "exams/forms/sss_sqlkaydet.h"
#include "exams/forms/ss_txtdosya.h"
#include "exams/forms/ss_txtdosya0.h"
#include "exams/model.h"
#include "exams/reader_file.h"
#include "exams/results_save.h"
#include "exams/workbench.h"
#include "platform/table/resultset.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "support/form_walk.h"
#include "support/grid_values.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace examtest;
using core::g;
using platform::ResultSet;
using platform::ui::Answer;
using platform::ui::Message;

namespace {

// Decodes UTF-8 literals, so that Turkish names compare equal to the texts in the sets and on the
// forms.
QString u8(const char* s) { return QString::fromUtf8(s); }

template <class W>
W* child(QWidget* f, const char* name)
{
    // Records the missing name and still returns the null pointer: an ASSERT cannot be used in a
    // function that returns a value.
    W* w = f->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Prepares exam 57 with its keys, two students and an empty result set in the shared cursors that
// the forms work on. Tests put a function for each form into drivers; the form hook finds it by
// name and runs it on the dialog when a button opens that form.
class ResultsForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Replies with the value answer has at that moment, so a test can switch between Ok and
        // Cancel.
        platform::ui::setInteractionHook([this](const Message& m) {
            messages << m.text;
            return answer;
        });
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            auto it = drivers.find(name);
            // The driver runs straight away on the built dialog, and the false afterwards applies
            // to driven and undriven forms alike. A driver may add further drivers while it runs,
            // since inserting into a std::map leaves its other entries in place.
            if (it != drivers.end()) it->second(d);
            return false;
        });
        // The exam's globals must be set before loadResults, which reads the rows of the exam they
        // name.
        prepareExam();
        ASSERT_TRUE(sinav::loadResults(rs()));
        // The set of layouts starts with its columns and no rows.
        platform::cursor(QStringLiteral("cur_txt")).setColumns(declared(QStringLiteral("wwtxtdosya")));
    }
    // A TYT exam with its keys and the students of its level, as the exam list leaves them.
    void prepareExam()
    {
        auto& G = g();
        G.ak_sinav = 2;
        G.ak_sinif = 12;
        G.ak_sinav_id = 57;
        G.ak_sinav_tar = QStringLiteral("01/03/2023");
        G.ak_sinav_ad = QStringLiteral("DENEME 1");
        G.ak_sinav_ac = QStringLiteral("GENEL");
        G.matfen[8] = 1;
        G.matfen[9] = 1;
        // Called after the type is set; the tests that change ak_sinav call it again.
        sinav::r_atama();
        ResultSet& exam = platform::cursor(QStringLiteral("cur_sinav"));
        makeExamSet(exam);
        const int er = exam.appendRow();
        // The keys are fifty A and fifty B, the same answers readerFile writes, so a sheet read
        // from that file is fully correct.
        exam.setValue(er, exam.columnIndex(u"test1a"), QString(50, u'A'));
        exam.setValue(er, exam.columnIndex(u"test2a"), QString(50, u'B'));
        // The same 57 as ak_sinav_id; the row is also made current, because the exam is read from
        // the current row of cur_sinav.
        exam.setValue(er, exam.columnIndex(u"rec_no"), 57);
        exam.setCurrent(er);
        ResultSet& students = platform::cursor(QStringLiteral("ogrenci2"));
        makeStudentSet(students);
        const QStringList sc{"rec_no", "no", "adisoyadi", "sinif", "okul"};
        addRow(students, sc, {"1", "101", u8("AHMET YILMAZ"), "12-A", "MRK"});
        addRow(students, sc, {"2", "102", u8("AYŞE KAYA"), "12-B", "MRK"});
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        // The interval is static and outlives a form, so the value of one test would otherwise
        // reach the next.
        Form_sss_hesap::setTickInterval(1000);
        DbTest::TearDown();
    }
    ResultSet& rs() { return platform::cursor(QStringLiteral("cur_sele1")); }
    // Writes one line of fixed-width fields for each name. A missing school becomes MRK. The path
    // is the same on each call, so a second file replaces the first.
    QString readerFile(const QStringList& names, const QStringList& schools = {})
    {
        // The default TYT layout: name 20, number 5, class 5, school 3, department 3,
        // identity 11, phone 11, booklet 1, four answer strings of 50.
        QByteArray bytes;
        for (int i = 0; i < names.size(); ++i) {
            const QString& n = names[i];
            const QByteArray school = i < schools.size() ? schools[i].toLatin1().leftJustified(3, ' ', true) : QByteArray("MRK");
            QByteArray line = platform::encode1254(n).leftJustified(20, ' ') + "00042" + "12-A " + school + "SAY" +
                              QByteArray(11, ' ') + QByteArray(11, ' ') + "A" + QByteArray(50, 'A') + QByteArray(50, 'B');
            bytes += line + "\r\n";
        }
        const QString path = QDir(workdir()).filePath(QStringLiteral("okuyucu.txt"));
        // The file is closed when f goes out of scope, so the bytes are complete by the time a
        // form opens the returned path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QStringList column(const char16_t* c)
    {
        QStringList out;
        // Goes through view(), so the values come in the order shown and without the rows a filter
        // hides.
        for (int r : rs().view()) out << rs().text(r, rs().columnIndex(QStringView(c))).trimmed();
        return out;
    }

    Answer answer = Answer::Ok;
    QStringList messages, opened;
    std::map<QString, std::function<void(QDialog*)>> drivers;
};

// Follows one set of sheets from the reader file through scoring and saving to a fresh load, with
// a row the database refuses added on the way.
TEST_F(ResultsForms, ReadScoreSaveAndFindTheRowsAgain)
{
    // The first name is in the register the fixture made, the second is not.
    const QString path = readerFile({u8("AHMET YILMAZ"), u8("YABANCI ÖĞRENCİ")});
    Form_sss_optik w;
    EXPECT_TRUE(testenv::walkForm(&w, QStringLiteral("sss_optik"), {}).isEmpty());
    EXPECT_EQ(child<QPushButton>(&w, "birlestir")->text(), u8("Diğer Sınav Birleştir"));

    // Registered before the click, because the click opens the form and runs the driver before it
    // returns.
    drivers["ss_txtdosya0"] = [&](QDialog* d) {
        auto* f = static_cast<Form_ss_txtdosya0*>(d);
        ASSERT_FALSE(f->failed());
        f->choosePath(path);
        // The preview is filled by choosing the path, before anything is taken over.
        EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).rowCount(), 2);
        // The preview shows the reader's numbers, names and answers whole.
        const QStringList cut = testenv::cutCells(f->findChild<QTableView*>(QStringLiteral("grid")));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        f->tickAll(true);
        f->aktar();
    };
    child<QPushButton>(&w, "txtal")->click();
    // ikayit is false while the workbench holds work that is not in the database.
    EXPECT_FALSE(g().ikayit);
    ASSERT_EQ(rs().rowCount(), 2);
    EXPECT_TRUE(rs().isNull(0, rs().columnIndex(u"skayit"))) << "an import waits unscored";
    EXPECT_EQ(platform::cursor(QStringLiteral("cur_txt")).text(0, platform::cursor(QStringLiteral("cur_txt")).columnIndex(u"formadi")).trimmed(),
              QStringLiteral("Velmora"));

    drivers["sss_hesap"] = [&](QDialog* d) {
        auto* f = static_cast<Form_sss_hesap*>(d);
        EXPECT_EQ(f->statusLine(), u8("4 Yanlış 1 doğruyu götürür"));
        f->run();
        // Step 8 is the last, so its text shows that the run went through to the end.
        EXPECT_EQ(f->stepStatus(8), u8("tamamlandı ..."));
    };
    child<QPushButton>(&w, "hesapla")->click();
    EXPECT_EQ(column(u"isim"), (QStringList{u8("AHMET YILMAZ"), u8("YABANCI ÖĞRENCİ")}));
    {
        auto* grid = static_cast<platform::ui::ResultSetModel*>(w.grid()->model());
        int name = -1;
        // The column is looked up by name, as its place in the grid differs from its place in the
        // set; -1 means it is not shown.
        for (int c = 0; c < grid->gridColumns().size(); ++c)
            if (grid->gridColumns()[c].column == u"isim") name = c;
        ASSERT_GE(name, 0);
        const QStringList cut = testenv::cutCells(w.grid(), {name});
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    // The stranger gets the key 0 and remains in the list.
    EXPECT_EQ(column(u"ogr_id"), (QStringList{"1", "0"}));
    // Both sheets carry the key's own answers, so the unmatched one is scored just like the other.
    EXPECT_EQ(column(u"testd10"), (QStringList{"50", "50"}));
    // The unmatched row in its colour.
    auto* model = static_cast<platform::ui::ResultSetModel*>(w.grid()->model());
    // Row 1 is the stranger. The matched row must give no background at all rather than some
    // default colour.
    EXPECT_EQ(model->data(model->index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(253, 196, 179));
    EXPECT_FALSE(model->data(model->index(0, 3), Qt::BackgroundRole).isValid());

    // A third row the database refuses: counted, listed and kept.
    const int bad = rs().appendRow();
    // Thirty letters do not fit the isim column, which makes the database itself refuse the row.
    rs().setValue(bad, rs().columnIndex(u"isim"), QString(30, u'Z'));
    rs().setValue(bad, rs().columnIndex(u"skayit"), 1);
    QString counters, refused;
    drivers["sss_sqlkaydet"] = [&](QDialog* d) {
        auto* f = static_cast<Form_sss_sqlkaydet*>(d);
        f->run();
        for (int i = 0; i < 5; ++i) counters += f->counter(i) + u' ';
        refused = f->refusedText();
        EXPECT_EQ(f->lineText(), u8("SQL Dosya Kaydı Sona Erdi"));
    };
    child<QPushButton>(&w, "kaydet")->click();
    // Three rows went in; the last two counters are the 2 stored and the 1 refused.
    EXPECT_EQ(counters, QStringLiteral("3 0 3 2 1 "));
    EXPECT_TRUE(refused.startsWith(QString(30, u'Z'))) << refused.toStdString();
    // One refused row is enough to leave the exam unsaved, and it is also why closing asks further
    // down.
    EXPECT_FALSE(g().ikayit) << "not every row was written";
    EXPECT_EQ(rs().count(), 3);
    EXPECT_EQ(w.grid()->model()->rowCount(), 3);
    for (int r : rs().view()) {
        const bool isBad = rs().text(r, rs().columnIndex(u"isim")).size() == 30;
        // A key above 0 tells the stored rows from the refused one, which stays in the list
        // without a key.
        EXPECT_EQ(rs().number(r, rs().columnIndex(u"rec_no")).toDouble() > 0, !isBad);
    }

    // Reopening the exam finds the stored rows with their keys and results.
    ResultSet again;
    ASSERT_TRUE(sinav::loadResults(again));
    ASSERT_EQ(again.rowCount(), 2);
    EXPECT_GT(again.number(0, again.columnIndex(u"rec_no")).toDouble(), 0);
    EXPECT_EQ(again.text(0, again.columnIndex(u"testd10")).trimmed(), QStringLiteral("50"));

    // Closing with unsaved work asks; Cancel keeps the workbench, Esc asks too.
    answer = Answer::Cancel;
    messages.clear();
    // The reply is Cancel, so after the question the result set must still exist; closing would
    // have given it up.
    testenv::pressKey(&w, Qt::Key_Escape);
    EXPECT_TRUE(messages.contains(u8("Yaptığınız değişiklikleri İnternet Dosya Kaydı yapmadınız, Çıkış Yapılsın mı?")));
    EXPECT_TRUE(platform::CursorRegistry::instance().exists(QStringLiteral("cur_sele1")));
}

// Counts how often the register's keys are built: once for an opening, again after a name in the
// register changes, and again for another opening.
TEST_F(ResultsForms, ScoringAgainUsesTheRegisterKeysOfTheOpeningUntilAStudentIsRenamed)
{
    // AYŞE KARA differs by one letter from the registered AYŞE KAYA, and that must be enough to
    // leave the sheet unmatched.
    const QString path = readerFile({u8("AHMET YILMAZ"), u8("AYŞE KARA")});
    Form_sss_optik w;
    drivers["ss_txtdosya0"] = [&](QDialog* d) {
        auto* f = static_cast<Form_ss_txtdosya0*>(d);
        f->choosePath(path);
        f->tickAll(true);
        f->aktar();
    };
    child<QPushButton>(&w, "txtal")->click();
    ASSERT_EQ(rs().rowCount(), 2);
    drivers["sss_hesap"] = [](QDialog* d) { static_cast<Form_sss_hesap*>(d)->run(); };
    // The counter runs on across forms, so the checks compare it with this starting value.
    const int before = sinav::registerKeyBuilds();
    for (int run = 1; run <= 2; ++run) {
        child<QPushButton>(&w, "hesapla")->click();
        EXPECT_EQ(column(u"ogr_id"), (QStringList{"1", "0"})) << run;
    }
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 1) << "the second run of the opening builds no keys";

    // The student's name corrected in the level list: the next run finds the sheet.
    ResultSet& students = platform::cursor(QStringLiteral("ogrenci2"));
    const int name = students.columnIndex(u"adisoyadi");
    // Changing the name in the set is all that happens here; the next run has to notice it without
    // being told.
    for (int r = 0; r < students.rowCount(); ++r)
        if (students.text(r, name) == u8("AYŞE KAYA")) students.setValue(r, name, u8("AYŞE KARA"));
    child<QPushButton>(&w, "hesapla")->click();
    EXPECT_EQ(column(u"ogr_id"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(u"sinif"), (QStringList{"12-A", "12-B"}));
    // One build for the opening and one for the changed name.
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 2);

    // Another opening builds its own.
    Form_sss_optik reopened;
    // The first workbench still exists and the register has not changed since its last run, yet
    // the new opening adds a third build.
    child<QPushButton>(&reopened, "hesapla")->click();
    EXPECT_EQ(column(u"ogr_id"), (QStringList{"1", "2"}));
    EXPECT_EQ(sinav::registerKeyBuilds(), before + 3);
}

// What the workbench shows after a save is what reading the exam's rows again shows: the
// stored rows, the refused ones after them as they were, in name order, the school chosen on
// the workbench applied again and sira numbered over it. A save of a new exam's rows does not
// read them back (a clean one, and one with a refused row); a later save, which finds stored
// rows, does. Each is held against a fresh read, every column of every row, the rows the school
// hides included, on an exam whose table holds another exam's row.
TEST_F(ResultsForms, TheRowsShownAfterASaveAreTheRowsReadAgain)
{
    // The row of exam 58 must not turn up in any of the sets compared below; exec gives the number
    // of rows written.
    ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO sele_1_2023 (isim, sinav_id, okul) VALUES ('BAŞKA SINAV', 58, 'MRK')")), 1);
    // Two sheets share a name, so rows with equal names are compared in their order too. Two of
    // the five belong to SUB and are hidden once MRK is chosen.
    const QString path = readerFile({u8("AHMET YILMAZ"), u8("YABANCI ÖĞRENCİ"), u8("ZEYNEP AK"), u8("YABANCI ÖĞRENCİ"), u8("CAN ER")},
                                    {"MRK", "MRK", "SUB", "MRK", "SUB"});
    drivers["ss_txtdosya0"] = [&](QDialog* d) {
        auto* f = static_cast<Form_ss_txtdosya0*>(d);
        f->choosePath(path);
        f->tickAll(true);
        f->aktar();
    };
    drivers["sss_hesap"] = [](QDialog* d) { static_cast<Form_sss_hesap*>(d)->run(); };
    QString refusedText;
    drivers["sss_sqlkaydet"] = [&](QDialog* d) {
        auto* f = static_cast<Form_sss_sqlkaydet*>(d);
        f->run();
        // Taken out of the form here, because the dialog does not outlast the click that opened
        // it.
        refusedText = f->refusedText();
    };
    // Turns a set into text in the order shown, a line for each row. A null is written differently
    // from an empty text, so a difference between the two is found.
    auto rowsOf = [](const ResultSet& set) {
        std::string out;
        for (int r : set.view()) {
            for (int c = 0; c < set.columnCount(); ++c)
                out += (set.column(c).name + u'=' + (set.isNull(r, c) ? QStringLiteral("<null>") : set.text(r, c)) + u' ').toStdString();
            out += '\n';
        }
        return out;
    };
    // Saves through the workbench's button and holds what it shows against the stored rows read
    // afresh, then the refused ones as they stood before the save, in the order the save met them.
    auto saveAndCompare = [&](Form_sss_optik& w, const char* what) {
        // A copy taken before the click, since the save changes the shared set. The rows expected
        // are worked out from it and from a fresh load.
        const ResultSet before = rs();
        child<QPushButton>(&w, "kaydet")->click();
        ResultSet expected;
        ASSERT_TRUE(sinav::loadResults(expected));
        ResultSet was = before;
        // Rows of the hidden school are saved as well, so the filter must go before the refused
        // ones are collected.
        was.clearFilter();
        const int isim = was.columnIndex(u"isim");
        const int key = was.columnIndex(u"rec_no");
        for (int r : was.view()) {
            if (was.text(r, isim).size() <= 25) continue;  // wider than isim: refused
            // A refused update stands in place of its stored version.
            int e = -1;
            // A refused new row has no key, finds no partner and is appended. A refused update
            // finds its stored version by rec_no and is written over it.
            for (int x = 0; x < expected.rowCount(); ++x)
                if (!was.isNull(r, key) && expected.number(x, key) == was.number(r, key)) e = x;
            if (e < 0) e = expected.appendRow();
            // The values are copied by column name, so the two sets need not have their columns in
            // the same order.
            for (int c = 0; c < was.columnCount(); ++c) expected.setValue(e, expected.columnIndex(was.column(c).name), was.value(r, c));
        }
        // The order of these three matters: sorting fixes the sequence, the filter then hides
        // rows, and numbering follows so that sira runs over the rows shown.
        sinav::orderByName(expected);
        expected.setFilter(sinav::choiceFilter());
        sinav::numberRows(expected);
        ASSERT_EQ(rs().columns(), expected.columns()) << what;
        EXPECT_EQ(rowsOf(rs()), rowsOf(expected)) << what;
        ASSERT_TRUE(rs().hasCurrent()) << what;
        // Column 0 holds sira, so the save must leave the first shown row as the current one.
        EXPECT_EQ(rs().text(rs().current(), 0), QStringLiteral("1")) << what;
        // The filter is taken off a copy, so the workbench's own set keeps the school chosen.
        ResultSet all = rs();
        all.clearFilter();
        expected.clearFilter();
        EXPECT_EQ(rowsOf(all), rowsOf(expected)) << what << ": the rows the school hides";
    };
    struct Case {
        int exam;
        bool refused;
    };
    // The two exams keep the cases apart: 57 is saved clean and ends there, while 59 starts with a
    // refused row and goes on to a second save.
    for (const Case& k : {Case{57, false}, Case{59, true}}) {
        const std::string what = k.refused ? "a new exam's save with a refused row" : "a new exam's clean save";
        g().ak_sinav_id = k.exam;
        // The round before left MRK chosen, which would hide the SUB rows of this one.
        g().hangiokul = u8("Tümü");
        ASSERT_TRUE(sinav::loadResults(rs()));
        Form_sss_optik w;
        child<QPushButton>(&w, "txtal")->click();
        child<QPushButton>(&w, "hesapla")->click();
        ASSERT_EQ(rs().rowCount(), 5);
        if (k.refused) {
            // rowAt turns a position in the shown order into the set's own row number, which
            // setValue needs.
            const int bad = rs().rowAt(3);
            rs().setValue(bad, rs().columnIndex(u"isim"), QString(30, u'Y'));  // wider than isim
        }
        // The user picks the school MRK from the workbench's list.
        auto* okul = child<QComboBox>(&w, "okul");
        ASSERT_GE(okul->findText(QStringLiteral("MRK")), 0);
        okul->setFocus();
        // Qt emits activated for a choice made with the keys and not for one set by code. The loop
        // is bounded by the entry count, so a missing MRK fails below and does not hang.
        for (int i = 0; i < okul->count() && okul->currentText() != u"MRK"; ++i) QTest::keyClick(okul, Qt::Key_Down);
        ASSERT_EQ(okul->currentText(), QStringLiteral("MRK"));
        saveAndCompare(w, what.c_str());
        EXPECT_EQ(refusedText.isEmpty(), !k.refused) << refusedText.toStdString();
        if (!k.refused) continue;
        // The refused row mended and saved again beside the stored ones, one of which is now
        // refused as an update.
        for (int r = 0; r < rs().rowCount(); ++r)
            if (rs().text(r, rs().columnIndex(u"isim")).size() == 30) rs().setValue(r, rs().columnIndex(u"isim"), u8("YAŞAR UZ"));
        // The first row shown already has a key, so writing thirty letters into it makes the save
        // try an update. saveAndCompare then expects it in the place of its stored version.
        const int changed = rs().rowAt(0);
        ASSERT_FALSE(rs().isNull(changed, rs().columnIndex(u"rec_no")));
        rs().setValue(changed, rs().columnIndex(u"isim"), QString(30, u'W'));
        rs().setValue(changed, rs().columnIndex(u"skayit"), 1);
        saveAndCompare(w, "a save beside stored rows");
        EXPECT_TRUE(refusedText.startsWith(QString(30, u'W'))) << refusedText.toStdString();
        // Four rows from the first save and the mended one make 5; the refused update neither
        // removes nor adds a row.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sele_1_2023 WHERE sinav_id = 59"))->toInt(), 5);
    }
}

TEST_F(ResultsForms, TypeAheadReadOnlyAndDeletes)
{
    // A rec_no of 0 marks the rows as not stored.
    for (const char* n : {"AHMET", "AYŞE", "BURAK"}) addRow(rs(), {"isim", "ogr_id", "rec_no"}, {u8(n), "1", "0"});
    Form_sss_optik w;
    testenv::typeText(w.grid(), QStringLiteral("4b"));
    // The digit 4 is not taken into the search text, so the b alone finds BURAK.
    EXPECT_EQ(w.typeAheadText(), QStringLiteral("b"));
    EXPECT_EQ(rs().text(rs().current(), rs().columnIndex(u"isim")), QStringLiteral("BURAK"));
    // Backspace empties the text, so that "ay" starts a new search; as "bay" it would match none
    // of the names.
    testenv::pressKey(w.grid(), Qt::Key_Backspace);
    testenv::typeText(w.grid(), u8("ay"));
    // AHMET also begins with an A, so the second letter decides, and the lower-case typing matches
    // capitals.
    EXPECT_EQ(rs().text(rs().current(), rs().columnIndex(u"isim")), u8("AYŞE"));
    EXPECT_EQ(child<QLineEdit>(&w, "arama")->text(), QStringLiteral("ay"));

    // Deleting a row not stored removes it; "Tüm kayıtları sil" failing says a fixed text.
    w.ogrenciSil();
    // The current row was AYŞE, found by the typing above; 3 rows become 2.
    EXPECT_EQ(rs().count(), 2);
    // A table that does not exist makes the deletion fail in the database, and then the rows on
    // screen must stay.
    g().sql_sele1 = QStringLiteral("sele_1_yok");
    messages.clear();
    w.tumunuSil();
    EXPECT_TRUE(messages.contains(u8("Sonuç kayıtları silinemedi."))) << messages.join(u'|').toStdString();
    EXPECT_EQ(rs().count(), 2);

    // Read-only: flag 9 allowed, flag 8 refused.
    g().matfen[8] = 2;
    // Made after the flag is changed: scoring and deleting are off, while the reports can still be
    // opened.
    Form_sss_optik ro;
    EXPECT_TRUE(ro.readOnly());
    EXPECT_FALSE(child<QPushButton>(&ro, "hesapla")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&ro, "tumsil")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&ro, "karneler")->isEnabled());
}

TEST_F(ResultsForms, ScoringFormClosesAtTheEleventhTick)
{
    addRow(rs(), {"isim", "testcev1"}, {u8("AHMET YILMAZ"), QString(50, u'A')});
    // One millisecond for a tick, so the eleven of them pass at once; the fixture's TearDown
    // restores the second.
    Form_sss_hesap::setTickInterval(1);
    Form_sss_hesap f;
    EXPECT_EQ(f.windowTitle(), u8("Hesaplama İşlemleri"));
    f.show();
    // The loop runs the events itself, as no exec is involved, and gives up after 5 seconds if the
    // form stays open.
    QElapsedTimer t;
    t.start();
    while (f.isVisible() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.finished());
    // The count ends at -1 and not at 0, and the form closes as accepted.
    EXPECT_EQ(g().kalansure, -1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // A scored row has 1 in skayit, where a freshly imported one has null.
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"skayit")).trimmed(), QStringLiteral("1"));
}

TEST_F(ResultsForms, ScoringFormPaintsEachRunningStepAndStepOnesTotalWhenNobodyMatched)
{
    // Matching by identity number finds nobody: step 1 still shows 0 of its 2 rows.
    addRow(rs(), {"isim", "testcev1"}, {u8("KİMSE"), QString(50, u'A')});
    addRow(rs(), {"isim", "testcev1"}, {u8("HİÇ KİMSE"), QString(50, u'B')});
    // The two rows carry no identity number, so matching finds nobody whatever their names are.
    g().havuz = sinav::ByIdentity;
    // With ticks a second apart the form does not close before its labels have been read.
    Form_sss_hesap::setTickInterval(1000);
    Form_sss_hesap f;
    // Every colour a step's status box takes, as the user sees it change.
    struct Watch : QObject {
        std::map<QString, QStringList> seen;
        // StyleChange is sent when the new style is already set, so styleSheet() gives the colour
        // just taken. Returning false lets the label handle the event as usual.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::StyleChange) seen[o->objectName()] << static_cast<QWidget*>(o)->styleSheet();
            return false;
        }
    } watch;
    // Installed before show, so that the colours of the first step are not missed.
    for (int step = 1; step <= 8; ++step) child<QLabel>(&f, ("durum" + QByteArray::number(step)).constData())->installEventFilter(&watch);
    f.show();
    QElapsedTimer t;
    t.start();
    while (!f.finished() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(f.finished());
    for (int step = 1; step <= 8; ++step) {
        const QStringList& seen = watch.seen[QStringLiteral("durum%1").arg(step)];
        // A step must turn red exactly once and end up white; a step painted only at its end would
        // have no red entry.
        EXPECT_TRUE(seen.filter(g().renkkirmizi).size() == 1) << step << ": " << seen.join(u'|').toStdString();
        EXPECT_TRUE(!seen.isEmpty() && seen.last().contains(g().renkbeyaz)) << step;
        EXPECT_EQ(f.stepStatus(step), u8("tamamlandı ..."));
    }
    // 0 of 2: the total is shown even though no row was matched, and step 2 still goes over both
    // rows.
    EXPECT_EQ(child<QLabel>(&f, "sayi1")->text() + u'/' + child<QLabel>(&f, "toplam1")->text(), QStringLiteral("0/2"));
    EXPECT_EQ(child<QLabel>(&f, "toplam2")->text(), QStringLiteral("2"));
    // Put back so that matching by identity number does not carry on past this test.
    g().havuz = 0;
}

TEST_F(ResultsForms, LayoutListAndNameDialog)
{
    // The type changes, so r_atama is called again. The name ESKİ is set before yenioptikform
    // makes the first layout, which takes it.
    g().ak_sinav = 3;
    sinav::r_atama();
    g().baslik4 = QStringLiteral("ESKİ");
    sinav::yenioptikform(3);
    ResultSet& txt = platform::cursor(QStringLiteral("cur_txt"));
    // A one-character name is enough for a new layout; names need not be unique.
    for (const char* name : {"X", "X"}) {
        // 0 asks for a new layout; a rec_no in the same place makes the dialog rename that one.
        g().sql_yer = 0;
        Form_ss_txtdosya2 d;
        EXPECT_EQ(d.windowTitle(), u8("Yeni Optik Form  Tanımla"));
        d.nameBox()->setText(QString::fromLatin1(name));
        d.onayla();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The first layout and the two named X make 3, and the last one made is in use, index 2.
    ASSERT_EQ(txt.rowCount(), 3);
    EXPECT_EQ(sinav::layoutInUse(), 2);
    // Renaming to one character is refused.
    g().sql_yer = txt.value(0, txt.columnIndex(u"rec_no"));
    txt.setCurrent(0);
    {
        Form_ss_txtdosya2 d;
        EXPECT_EQ(d.nameBox()->text(), u8("ESKİ"));
        d.nameBox()->setText(QStringLiteral("Y"));
        messages.clear();
        d.onayla();
        EXPECT_TRUE(messages.contains(QStringLiteral("Eksik veri girişi (101)")));
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    Form_ss_txtdosya list;
    auto* model = static_cast<platform::ui::ResultSetModel*>(list.grid()->model());
    // Blue marks the layout in use, row 2; the others are black.
    EXPECT_EQ(model->data(model->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // "Seçim" is each row's "Seç" button, not the stored 0 or 1; a click on it picks that row.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(model->index(r, 0).data().toString(), QStringLiteral("Seç"));
    {
        Form_ss_txtdosya pick;
        pick.show();
        // The mouse position comes from visualRect, which needs the grid laid out, so the window
        // has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pick));
        QTableView* grid = pick.grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        EXPECT_EQ(pick.result(), QDialog::Accepted);
        EXPECT_EQ(sinav::layoutInUse(), 1);
        // Returns to layout 2, because the deletion below expects that one to be in use.
        sinav::pickLayout(2);
    }
    messages.clear();
    // The layout in use is refused with a message and stays.
    list.sil(2);
    EXPECT_TRUE(messages.contains(u8("Kullanımda olan optik form silinemez..")));
    list.sil(0);
    // Deleting keeps the row in the table and sets its txt_sistem to 53, while the set marks its
    // own row as removed.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT txt_sistem FROM wwtxtdosya WHERE rec_no = 1"))->toInt(), 53);
    EXPECT_TRUE(txt.isRemoved(0));
}

TEST_F(ResultsForms, ManualEntryAndPicker)
{
    // Y opens the form for a new row, D further down for the current one.
    g().gelyer = QStringLiteral("Y");
    {
        Form_sss_manuald2 m;
        EXPECT_EQ(m.windowTitle(), u8("Sınava Yeni Öğrenci Ekle"));
        EXPECT_TRUE(testenv::walkForm(&m, QStringLiteral("sss_manuald2"), {}).isEmpty());
        // A ruler of 50 places whose digits begin again after 0, so place 11 shows 1 and place 12
        // shows 2.
        EXPECT_EQ(m.ruler().size(), 50);
        EXPECT_EQ(m.ruler().left(12), QStringLiteral("123456789012"));
        EXPECT_EQ(platform::ui::typingLimit(m.field(4)), 5) << "bolum takes its column's width";
        testenv::typeText(m.field(0), u8("ÖZLEM"));
        // The form is not shown, so leaving a field is imitated by sending the event. Field 0 has
        // text and is marked, field 2 is empty and is not.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(m.field(0), &leave);
        QApplication::sendEvent(m.field(2), &leave);
        EXPECT_TRUE(m.marked(0));
        EXPECT_FALSE(m.marked(2));
        m.kaydet();
    }
    ASSERT_EQ(rs().rowCount(), 1);
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"isim")), u8("ÖZLEM"));
    // The row entered by hand carries 1 in renk.
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"renk")).trimmed(), QStringLiteral("1"));
    // Edit mode, closed without storing: the row is unchanged.
    g().gelyer = QStringLiteral("D");
    rs().setCurrent(0);
    {
        Form_sss_manuald2 m;
        EXPECT_EQ(m.field(0)->text(), u8("ÖZLEM"));
        m.field(0)->setText(QStringLiteral("BAŞKA"));
        // The changed text was only in the box, so closing without storing must leave the row as
        // it was.
        m.reject();
    }
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"isim")), u8("ÖZLEM"));

    // The picker from "Havuzdan değiştir": it starts on the nearest name; a pick is written.
    rs().setValue(0, rs().columnIndex(u"isim"), u8("AYŞE KAYAA"));
    Form_sss_optik w;
    // The change applies to the current row, so one has to be current.
    rs().goFirst();
    drivers["ss_ogrencisec"] = [&](QDialog* d) {
        auto* p = static_cast<Form_ss_ogrencisec*>(d);
        const ResultSet& s = platform::cursor(QStringLiteral("ogrenci2"));
        // The picker starts on AYŞE KAYA although the row says AYŞE KAYAA, so the name need not be
        // equal.
        EXPECT_EQ(s.text(s.current(), s.columnIndex(u"adisoyadi")), u8("AYŞE KAYA"));
        // Typed in small letters with a dotted i, the search must still find YILMAZ.
        testenv::typeText(p->searchBox(), QStringLiteral("yilmaz"));
        p->ara();
        p->sec();
    };
    w.havuzdanDegistir();
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"isim")), u8("AHMET YILMAZ"));
    EXPECT_EQ(rs().text(0, rs().columnIndex(u"ogno")), QStringLiteral("101"));
    // The pick writes the name and the number, but the student's key stays 0.
    EXPECT_EQ(rs().number(0, rs().columnIndex(u"ogr_id")).toDouble(), 0);
    // Esc in the picker leaves the sentinel and nothing changes.
    drivers["ss_ogrencisec"] = [&](QDialog* d) { testenv::pressKey(d, Qt::Key_Escape); };
    w.havuzdanDegistir();
    // zuvl in degisken1 stands for no choice; the caller tells from it that nothing is to be
    // written.
    EXPECT_EQ(g().degisken1.toString(), QStringLiteral("zuvl"));
}

TEST_F(ResultsForms, AnswerKeyModeTakesALineAsABooklet)
{
    // 1 opens the reader form for answer keys; it becomes 2 when a line has been taken as a
    // booklet.
    g().TXT_CEVAP_AL = 1;
    const QString path = readerFile({u8("ANAHTAR")});
    Form_ss_txtdosya0 f;
    EXPECT_TRUE(testenv::walkForm(&f, QStringLiteral("ss_txtdosya0"), {}).isEmpty());
    auto* b = child<QPushButton>(&f, "kitapcikB");
    EXPECT_FALSE(b->isEnabled()) << "no line, no booklet";
    f.choosePath(path);
    EXPECT_TRUE(b->isEnabled());
    // Box 2 shows the second answer string. The written line ends after two strings, so box 3 is
    // blank.
    EXPECT_EQ(f.answerBox(2), QString(50, u'B'));
    EXPECT_TRUE(f.answerBox(3).trimmed().isEmpty());
    answer = Answer::Cancel;
    // The question is answered with Cancel, so the mode stays at 1 and nothing is taken.
    f.takeBooklet(1);
    EXPECT_EQ(g().TXT_CEVAP_AL, 1);
    answer = Answer::Ok;
    messages.clear();
    // Booklets count from 0, so 1 is booklet B and the answers go into test1b and test2b of the
    // current exam row.
    f.takeBooklet(1);
    EXPECT_TRUE(messages.contains(u8("Cevap anahtarı değişecek, Emin misiniz ?")));
    EXPECT_EQ(g().TXT_CEVAP_AL, 2);
    const ResultSet& exam = platform::cursor(QStringLiteral("cur_sinav"));
    EXPECT_EQ(exam.text(exam.current(), exam.columnIndex(u"test1b")), QString(50, u'A'));
    EXPECT_EQ(exam.text(exam.current(), exam.columnIndex(u"test2b")), QString(50, u'B'));
    EXPECT_EQ(exam.text(exam.current(), exam.columnIndex(u"test1a")), QString(50, u'A')) << "booklet A untouched";
    // The slots were written with the read.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT txt_a9 FROM wwtxtdosya"))->toString().trimmed(), QStringLiteral("testcev1"));
}

TEST_F(ResultsForms, ReaderImportSlotEditorAndUnreadableFile)
{
    const QString path = readerFile({u8("AHMET YILMAZ")});
    Form_ss_txtdosya0 f;
    f.choosePath(path);
    EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).text(0, 0).trimmed(), u8("AHMET YILMAZ"));
    // Slots count from 1. The number field moves from place 2 to place 1, and the selection moves
    // along with it.
    f.setActiveSlot(2);
    f.moveActive(-1);
    EXPECT_EQ(f.activeSlot(), 1);
    f.onizleme();
    // After the new preview the first column is ogno, and the changed order has also been stored
    // in txt_a1.
    EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).column(0).name, QStringLiteral("ogno"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT txt_a1 FROM wwtxtdosya"))->toString().trimmed(), QStringLiteral("ogno"));
    messages.clear();
    f.choosePath(QDir(workdir()).filePath(QStringLiteral("yok.dat")));
    // A file that cannot be opened gives one message with its name.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("yok.dat")));
    EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).rowCount(), 1) << "the lines read before stay";
    // Cancelling the reading's progress dialog keeps the lines read before, with no message.
    const QString two = readerFile({u8("AHMET YILMAZ"), u8("AYŞE KAYA")});
    bool cancelled = false;
    // choosePath blocks until the reading ends, so the cancel is queued beforehand and runs when
    // the progress dialog lets events through. The flag shows that the dialog was really found.
    QTimer::singleShot(0, &f, [&] {
        if (auto* p = f.findChild<QProgressDialog*>(QStringLiteral("okuma"))) {
            p->cancel();
            cancelled = true;
        }
    });
    f.choosePath(two);
    EXPECT_TRUE(cancelled);
    // Still the one message of the missing file, so cancelling added none.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).rowCount(), 1) << "nothing of the cancelled read";
    f.onizleme();
    // The file has two lines by now, and an undisturbed read shows both.
    EXPECT_EQ(platform::cursor(QStringLiteral("txtzuv")).rowCount(), 2);
}

TEST_F(ResultsForms, MergeFormTakesTheTytPointOfTheChosenExam)
{
    // Writes through the globals: alanlar holds the values, sql_yer 0 asks for a new row, and hata
    // is "0" after a success. Returns the new row's key.
    auto insert = [&](const QString& table, const QList<QPair<QString, QVariant>>& values) {
        g().alanlar = values;
        g().sql_yer = 0;
        opf::sql_yaz(table);
        EXPECT_EQ(g().hata, QStringLiteral("0"));
        return opf::lastInsertKey();
    };
    const qint64 tyt = insert(QStringLiteral("sinavlar2023"), {{QStringLiteral("tarih"), QStringLiteral("01/02/2023")},
                                                               {QStringLiteral("sinavadi"), QStringLiteral("TYT 1")},
                                                               {QStringLiteral("ak_sinav_"), 2},
                                                               {QStringLiteral("ak_sinif_"), 12}});
    // An exam of another type at the same level, which the merge form must not list.
    insert(QStringLiteral("sinavlar2023"), {{QStringLiteral("sinavadi"), QStringLiteral("AYT")}, {QStringLiteral("ak_sinav_"), 3},
                                            {QStringLiteral("ak_sinif_"), 12}});
    insert(QStringLiteral("sele_1_2023"), {{QStringLiteral("isim"), QStringLiteral("AHMET")}, {QStringLiteral("sinav_id"), tyt},
                                           {QStringLiteral("ogr_id"), 1}, {QStringLiteral("puan10"), 345.678}});
    // Set after the inserts: the workbench is to open for type 3, where the button offers the TYT
    // exam.
    g().ak_sinav = 3;
    sinav::r_atama();
    // The stored result is under AHMET and this row under AHMET YILMAZ; both have ogr_id 1, so the
    // match goes by that key.
    addRow(rs(), {"isim", "ogr_id"}, {u8("AHMET YILMAZ"), "1"});
    addRow(rs(), {"isim", "ogr_id"}, {u8("AYŞE KAYA"), "2"});
    Form_sss_optik w;
    EXPECT_EQ(child<QPushButton>(&w, "birlestir")->text(), u8("TYT Sınavı Birleştir"));
    int merged = -1;
    drivers["sss_birlestir"] = [&](QDialog* d) {
        auto* f = static_cast<Form_sss_birlestir*>(d);
        ASSERT_FALSE(f->failed());
        EXPECT_EQ(f->grid()->model()->rowCount(), 1) << "only the TYT exams of the level";
        EXPECT_EQ(child<QLineEdit>(d, "sinavadi")->text(), QStringLiteral("TYT 1"));
        merged = f->birlestir();
    };
    messages.clear();
    child<QPushButton>(&w, "birlestir")->click();
    // One of the two rows finds a result. The first gets 345.678 and 1 in iii, the second 0.000
    // and 0.
    EXPECT_EQ(merged, 1);
    EXPECT_TRUE(messages.contains(u8("1 adet kayıt birleştirildi")));
    EXPECT_EQ(column(u"puan40"), (QStringList{"345.678", "0.000"}));
    EXPECT_EQ(column(u"iii"), (QStringList{"1", "0"}));
    // The merge changes rows on screen, so the exam counts as unsaved again.
    EXPECT_FALSE(g().ikayit);
}

// Opens the menu's forms through doForm, which leads back to the fixture's form hook and its
// drivers.
class MenuHost : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

// From the main menu: the TYT entry opens the exam list, whose "Git" (standing in here for
// the exam list's own) loads the exam's rows and opens the workbench.
TEST_F(ResultsForms, FromTheMenuThroughTheWorkbenchToStoredRows)
{
    const QString path = readerFile({u8("AYŞE KAYA")});
    g().matfen[15] = 1;
    // Cleared so that the 2 found in sss_zuv can only have been set by the menu entry.
    g().ak_sinav = 0;
    drivers["sss_zuv"] = [&](QDialog*) {
        EXPECT_EQ(g().ak_sinav.toInt(), 2);
        // The list opened afresh; choosing the exam and its grade leaves what the fixture made.
        prepareExam();
        ASSERT_TRUE(sinav::loadResults(rs()));
        // Opens the workbench from within the list's driver, so the hook is entered again and runs
        // the sss_optik driver below.
        platform::ui::doForm(QStringLiteral("sss_optik"), nullptr);
    };
    drivers["sss_optik"] = [&](QDialog* d) {
        // Added while the outer driver is still running, in time for the clicks that follow.
        drivers["ss_txtdosya0"] = [&](QDialog* r) {
            auto* f = static_cast<Form_ss_txtdosya0*>(r);
            f->choosePath(path);
            f->tickAll(true);
            f->aktar();
        };
        drivers["sss_hesap"] = [](QDialog* h) { static_cast<Form_sss_hesap*>(h)->run(); };
        drivers["sss_sqlkaydet"] = [](QDialog* k) { static_cast<Form_sss_sqlkaydet*>(k)->run(); };
        // Read, score, save, in this order: scoring needs the imported rows and saving the scored
        // ones. ikayit then turns true, as no row was refused.
        for (const char* b : {"txtal", "hesapla", "kaydet"}) child<QPushButton>(d, b)->click();
        EXPECT_TRUE(g().ikayit);
    };
    MenuHost host;
    core::menu::run(QStringLiteral("020201"), host);
    EXPECT_TRUE(opened.contains(QStringLiteral("sss_optik")));
    ResultSet again;
    ASSERT_TRUE(sinav::loadResults(again));
    ASSERT_EQ(again.rowCount(), 1);
    EXPECT_EQ(again.text(0, again.columnIndex(u"isim")).trimmed(), u8("AYŞE KAYA"));
    // AYŞE KAYA is student 2 of the register, so the match made while scoring was stored too.
    EXPECT_EQ(again.text(0, again.columnIndex(u"ogr_id")).trimmed(), QStringLiteral("2"));
    EXPECT_GT(again.number(0, again.columnIndex(u"rec_no")).toDouble(), 0);
    // The row on screen must have received the key of the stored one; without it, a later save
    // could not tell that the row exists already.
    EXPECT_EQ(rs().number(rs().rowAt(0), rs().columnIndex(u"rec_no")).toDouble(),
              again.number(0, again.columnIndex(u"rec_no")).toDouble());
}

}  // namespace
