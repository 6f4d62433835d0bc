// Whole scoring runs from the golden folders: an exam row, its students and its sheets in,
// the scored rows out, compared whole. The expected values were worked out by hand.

#include "core/globals.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/scoring.h"
#include "exam_sets.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace examtest;

namespace {

// Runs the scoring once for each fixture folder. The exam, student and sheet files are loaded into
// named cursors and globals, hesapla() works on those, and the sheet cursor is then written out as
// text and compared with the expected file.
class Golden : public ::testing::TestWithParam<const char*> {
protected:
    // Globals and open cursors outlive a single test, so both are cleared before and after each
    // folder.
    void SetUp() override { core::resetGlobals(); platform::CursorRegistry::instance().closeAll(); }
    void TearDown() override { platform::CursorRegistry::instance().closeAll(); core::resetGlobals(); }
};

TEST_P(Golden, ScoresTheFolderAsWorkedByHand)
{
    const QString dir = QDir(QStringLiteral(KURUM_FIXTURES "/exams")).filePath(QString::fromLatin1(GetParam()));
    auto& G = core::g();

    const Tsv exam = readTsv(dir + QStringLiteral("/exam.tsv"));
    // A missing or empty exam file stops the run here and prints the folder.
    ASSERT_FALSE(exam.rows.empty()) << dir.toStdString();
    platform::ResultSet& sinav = platform::cursor(QStringLiteral("cur_sinav"));
    makeExamSet(sinav);
    const int er = sinav.appendRow();
    int dogyan = 0;
    for (const QStringList& kv : exam.rows) {
        const QString& name = kv.value(0);
        const QString value = kv.value(1);
        // Each line of the exam file is a column name and its value. The name havuz is the
        // exception: it goes to a global and not to the exam row.
        if (name == u"havuz") G.havuz = value.toInt();
        else sinav.setValue(er, sinav.columnIndex(name), value);
        if (name == u"dogyan") dogyan = value.toInt();
    }
    sinav.setCurrent(er);
    // Type and level must be in the globals before r_atama(), which chooses the model from them.
    G.ak_sinav = int(sinav.number(er, sinav.columnIndex(u"ak_sinav_")).wholePart());
    G.ak_sinif = int(sinav.number(er, sinav.columnIndex(u"ak_sinif_")).wholePart());
    sinav::r_atama();
    // This has to follow r_atama(), which sets _dogyan from the type. An exam file without a
    // dogyan line leaves it at 0.
    G._dogyan = dogyan;  // the exam's own penalty, as the workbench applies it
    sinav::sorusayilari();

    platform::ResultSet& students = platform::cursor(QStringLiteral("ogrenci2"));
    makeStudentSet(students);
    const Tsv st = readTsv(dir + QStringLiteral("/students.tsv"));
    for (const QStringList& r : st.rows) addRow(students, st.header, r);

    platform::ResultSet& sele1 = platform::cursor(QStringLiteral("cur_sele1"));
    makeResultSet(sele1);
    const Tsv sheets = readTsv(dir + QStringLiteral("/sheets.tsv"));
    for (const QStringList& r : sheets.rows) addRow(sele1, sheets.header, r);

    sinav::hesapla();

    const QString expected = readText(dir + QStringLiteral("/expected.tsv"));
    // The header of the expected file decides which columns are compared and in what order.
    const QStringList cols = expected.section(u'\n', 0, 0).split(u'\t');
    QString actual = cols.join(u'\t') + u'\n';
    for (int r = 0; r < sele1.rowCount(); ++r) {
        QStringList cells;
        for (const QString& c : cols) {
            const int ci = sele1.columnIndex(c);
            // An unknown column name prints as a question mark, so it shows up in the text
            // comparison.
            cells << (ci < 0 ? QStringLiteral("?") : sele1.text(r, ci));
        }
        actual += cells.join(u'\t') + u'\n';
    }
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
    // Checked on each sheet row separately, whether or not the expected file lists this column.
    for (int r = 0; r < sele1.rowCount(); ++r)
        EXPECT_EQ(sele1.text(r, sele1.columnIndex(u"skayit")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Exams, Golden, ::testing::Values("tyt", "lgs", "ayt"));

}  // namespace
