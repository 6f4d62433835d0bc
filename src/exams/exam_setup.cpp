/*
 * Runs exam set-up on the current row of cur_sinav: zuvOpen reads the lists, zuvGrade filters them
 * and goes to the first row, and zuvRowGlobals copies that row into the globals later steps read.
 * Definition, answer keys and sub-lessons are each saved by filling the shared G.alanlar and
 * calling opf::sql_yaz, with sql_yer naming the row. Key and sub-lesson work also shares G.dizina,
 * the question slots in memory, which sorusayilari rebuilds from the stored row. Test sizes
 * (r_ssdbf) and lesson names (r_dersler) belong to the model, so r_atama has to run before they
 * are used.
 */
#include "exams/exam_setup.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/permissions.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"

#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

const QString kSinav = QStringLiteral("cur_sinav");
const char16_t* const kBooklets[4] = {u"a", u"b", u"c", u"d"};

ResultSet& exams() { return platform::cursor(kSinav); }

// The current exam row, or -1.
int currentExam()
{
    // hasCurrent alone is not enough: the row must also have a position in the set, otherwise the
    // field readers below act as if there were no exam.
    const ResultSet& rs = exams();
    return rs.hasCurrent() && rs.positionOf(rs.current()) >= 0 ? rs.current() : -1;
}

// An invalid QVariant stands for no current exam, an unknown column and NULL alike; callers cannot
// tell these apart.
QVariant examField(const QString& column)
{
    const ResultSet& rs = exams();
    const int row = currentExam();
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    return rs.value(row, c);
}

QString examText(const QString& column)
{
    const QVariant v = examField(column);
    return v.isValid() ? v.toString() : QString();
}

// A column holding a number: its whole value, or nothing for NULL or a column of another
// type.
std::optional<qint64> examNumber(const QString& column)
{
    const ResultSet& rs = exams();
    const int row = currentExam();
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c) || !rs.column(c).isNumeric()) return std::nullopt;
    return rs.number(row, c).rounded(0).wholePart();
}

// 0 means there is no usable key: no current exam, or a rec_no that is NULL or not numeric.
// zuvDelete stops on it.
qint64 examKey() { return examNumber(QStringLiteral("rec_no")).value_or(0); }

// Tests are numbered from 1 and place 0 of the per-test arrays in Keys is unused, so 12 is the
// highest index that the loops over tests may reach.
int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }

QString testColumn(int t, const QString& suffix) { return QStringLiteral("test") + QString::number(t) + suffix; }

// Counts the questions anew from the slots: for each test, place 6 holds the total and places 1 to
// 4 the questions of each sub-lesson. With 20 slots, 18 of them holding a question key and 5 of
// those 18 in sub-lesson 2, place 6 gets 18 and place 2 gets 5.
void recount()
{
    auto& G = g();
    for (auto& row : G.r_ssgercek) row.fill(0);
    for (const auto& slot : G.dizina) {
        if (slot.test < 1 || slot.test > 12) continue;
        // A slot without a valid first key is no question and counts nowhere, even when it has a
        // sub-lesson. The test for empty comes first because the next one reads character 0.
        if (slot.key[0].isEmpty() || !isQuestionKey(slot.key[0][0])) continue;
        ++G.r_ssgercek[size_t(slot.test)][6];
        if (slot.ders >= 1 && slot.ders <= 4) ++G.r_ssgercek[size_t(slot.test)][size_t(slot.ders)];
    }
}

}  // namespace

// --- Exam list ---------------------------------------------------------------------------

QStringList gradeChoices()
{
    QStringList c{QStringLiteral("...")};
    for (int i = 1; i <= 11; ++i) c << QStringLiteral("%1.SINIF").arg(i);
    c << QStringLiteral("12.SINIF veya MEZUN");
    return c;
}

QString zuvOpen()
{
    auto& G = g();
    platform::CursorRegistry::instance().closeAll();
    r_atama();
    G.hata = QStringLiteral("0");
    // Flag 16 widens the student list from the user's own institution to all rows with a positive
    // darum_a; the season condition applies either way.
    const QString students = core::flagAllowed(16) ? QStringLiteral("darum_a > 0") : QStringLiteral("darum_a = :ak_kurum_a");
    // The return value decides, not hata: anything below 1 is a failed read, and the text set here
    // replaces what the read left in hata. The reads that follow test hata for "0".
    if (opf::sql_oku(QString(), G.sql_ogrenci, QStringLiteral("cur_ogrenci"), QStringLiteral("adisoyadi"),
                     {students, QStringLiteral("sezon = :ak_sezon")}) < 1)
        G.hata = QStringLiteral("Öğrenci dosyası SQL hatası");
    else
        G.hata = QStringLiteral("0");
    const platform::Params type{{QStringLiteral("ak_sinav"), G.ak_sinav.toInt()}};
    if (G.hata == u"0") {
        if (opf::sql_oku(QString(), G.sql_txt, QStringLiteral("cur_txt"), QString(), {QStringLiteral("txt_sistem = :ak_sinav")},
                         type) < 1)
            G.hata = QStringLiteral("TXT dosyası SQL hatası");
        else
            G.hata = QStringLiteral("0");
    }
    if (G.hata == u"0") {
        if (opf::sql_oku(QString(), G.sql_sinav.toString(), kSinav, QStringLiteral("rec_no"), {examCondition()}, type) < 1)
            G.hata = QStringLiteral("Sinav Tanım dosyası SQL hatası");
        else
            G.hata = QStringLiteral("0");
    }
    // Only the grade is reset here. Building ogrenci2, filtering the exams and filling the row
    // globals are left to zuvGrade.
    G.ak_sinif = 0;
    return G.hata;
}

void zuvGrade(int grade)
{
    auto& G = g();
    grade = std::clamp(grade, 0, 12);
    G.ak_sinif = grade;
    const ResultSet& all = platform::cursor(QStringLiteral("cur_ogrenci"));
    ResultSet& level = platform::cursor(QStringLiteral("ogrenci2"));
    level.setColumns(all.columns());
    const int sev = all.columnIndex(u"seviye");
    for (int r = 0; r < all.rowCount(); ++r) {
        if (all.isRemoved(r)) continue;
        // A student whose seviye is NULL, or a table without that column, counts as level 0 and so
        // appears only under grade 0.
        const qint64 s = sev >= 0 && !all.isNull(r, sev) ? all.number(r, sev).rounded(0).wholePart() : 0;
        // Grade 9 keeps only level 9, while grade 12 keeps 12 and everything above, so a level of
        // 13 is listed there. Grade 0 passes both tests and keeps all students.
        if (grade >= 1 && grade <= 11 && s != grade) continue;
        if (grade == 12 && s <= 11) continue;
        const int n = level.appendRow();
        for (int c = 0; c < all.columnCount(); ++c)
            if (!all.isNull(r, c)) level.setValue(n, c, all.value(r, c));
    }
    level.goFirst();
    ResultSet& rs = exams();
    const int col = rs.columnIndex(u"ak_sinif_");
    // The filter stays in the set after this method returns, so it holds its own copies of col and
    // grade. Exams must match the grade exactly: unlike the student list, grade 0 shows only exams
    // whose grade is 0 or NULL, and grade 12 does not take in 13.
    rs.setFilter([col, grade](const ResultSet& set, int row) {
        if (col < 0) return grade == 0;
        const qint64 v = set.isNull(row, col) ? 0 : set.number(row, col).rounded(0).wholePart();
        return v == grade;
    });
    // With no exam in this grade there is no row to go to; -1 clears the current row, and
    // zuvRowGlobals then writes 0 and empty texts.
    if (!rs.goFirst()) rs.setCurrent(-1);
    zuvRowGlobals();
}

// sql_yer set here is more than a display value: the row writer takes its target from it, and
// definitionOpen takes a 0, as left by an empty list, for a new exam.
void zuvRowGlobals()
{
    auto& G = g();
    const bool row = currentExam() >= 0;
    const qint64 key = row ? examKey() : 0;
    G.sql_yer = key;
    G.ak_sinav_id = key;
    G.ak_sinav_ad = row ? examText(QStringLiteral("sinavadi")) : QString();
    G.ak_sinav_tar = row ? examText(QStringLiteral("tarih")) : QString();
    G.ak_sinav_ac = row ? examText(QStringLiteral("aciklama")) : QString();
    G.ak_konuno = row ? int(examNumber(QStringLiteral("konuno")).value_or(0)) : 0;
}

ZuvRights zuvRights()
{
    ZuvRights r;
    r.canCreate = core::flagAllowed(8);
    r.viewOnly = core::flagAllowed(9) && !core::flagAllowed(8);
    return r;
}

QString zuvDeleteQuestion()
{
    if (currentExam() < 0 || examKey() <= 0) return {};
    return examText(QStringLiteral("sinavadi")).trimmed() + u' ' + examText(QStringLiteral("tarih")).trimmed() +
           QStringLiteral(" silinecek,\n\n Emin misiniz ?");
}

bool zuvDelete(QString* notice)
{
    auto& G = g();
    const int row = currentExam();
    const qint64 key = row >= 0 ? examKey() : 0;
    if (key <= 0) return false;
    // The text is built before the row leaves cur_sinav; afterwards the field readers would see
    // another exam or none.
    const QString what = examText(QStringLiteral("sinavadi")).trimmed() + u' ' + examText(QStringLiteral("tarih")).trimmed();
    // A lowered season takes the exam out of reach of examCondition, which asks for the season in
    // force: in season 2023 the row gets 1973.
    G.alanlar = {{QStringLiteral("sezon"), G.ak_sezon - 50}};
    G.sql_yer = key;
    // No mirror cursor is passed here, unlike in the other saves, so the row is taken out of
    // cur_sinav by hand below, and only once the write has succeeded.
    opf::sql_yaz(G.sql_sinav.toString());
    if (G.hata != u"0") return false;
    ResultSet& rs = exams();
    rs.removeRow(row);
    if (!rs.goFirst()) rs.setCurrent(-1);
    zuvRowGlobals();
    if (notice) *notice = what + QStringLiteral(" silindi");
    return true;
}

bool zuvGo()
{
    auto& G = g();
    zuvRowGlobals();
    const qint64 key = examKey();
    G.sql_yer = key;
    G.zuv_sql_yer = key;
    r_atama();
    // Applied after r_atama so that the exam's own penalty has the last word. If dogyan is NULL,
    // the value in force at this point stays.
    if (auto d = examNumber(QStringLiteral("dogyan"))) G._dogyan = int(*d);
    const int rc = opf::sql_oku(QStringLiteral("0 AS sira, *"), G.sql_sele1.toString(), QStringLiteral("cur_sele1"),
                                QString(), {resultCondition()}, {{QStringLiteral("sinav_id"), key}});
    if (rc < 1) {
        G.hata = QStringLiteral("Sonuçlar dosyası SQL hatası");
        return false;
    }
    G.hata = QStringLiteral("0");
    return true;
}

// --- Exam definition ---------------------------------------------------------------------

QStringList penaltyChoices()
{
    return {QStringLiteral("Yanlış Doğruyu götürmez"), QStringLiteral("1 yanlış  1  doğruyu götürür"),
            QStringLiteral("2  yanlış  1  doğruyu götürür"), QStringLiteral("3 yanlış  1  doğruyu götürür"),
            QStringLiteral("4 yanlış  1  doğruyu götürür")};
}

ExamDefinition definitionOpen(const QDateTime& now)
{
    auto& G = g();
    ExamDefinition d;
    // sql_yer 0 stands for a new exam: it gets the times and the penalty in force, and the other
    // fields keep the defaults of the struct, such as renk 2.
    const bool fresh = G.sql_yer.toLongLong() == 0;
    if (fresh) {
        d.saat1 = d.saat2 = now;
        d.dogyan = std::clamp(G._dogyan, 0, 4);
        return d;
    }
    // This comes from the global and not from the row, so zuvRowGlobals must have run for the exam
    // being opened.
    d.konuno = G.ak_konuno;
    // As stored, blanks and all: saved untouched, they go back unchanged.
    d.sinavadi = examText(QStringLiteral("sinavadi"));
    d.aciklama = examText(QStringLiteral("aciklama"));
    d.saat1 = examField(QStringLiteral("saat1")).toDateTime();
    d.saat2 = examField(QStringLiteral("saat2")).toDateTime();
    d.darum_b = int(examNumber(QStringLiteral("darum_b")).value_or(0));
    // The global takes the stored penalty as it is; only the form's copy is forced into 0..4, the
    // range of penaltyChoices.
    if (auto v = examNumber(QStringLiteral("dogyan"))) G._dogyan = int(*v);
    d.dogyan = std::clamp(G._dogyan, 0, 4);
    const qint64 renk = examNumber(QStringLiteral("renk")).value_or(0);
    // Any stored value other than 1 or 2, NULL included, opens as 2.
    d.renk = renk == 1 || renk == 2 ? int(renk) : 2;
    d.sinavlinka = platform::Entered::kept(examText(QStringLiteral("sinavlinka")));
    d.sinavlinkb = platform::Entered::kept(examText(QStringLiteral("sinavlinkb")));
    return d;
}

QString examDateText(const QDateTime& start) { return start.date().toString(QStringLiteral("dd.MM.yyyy")); }

QString definitionSave(const ExamDefinition& d)
{
    auto& G = g();
    // The date text is derived from saat1, so date and start time cannot disagree. Texts are cut
    // to their widths and numbers forced into range before the write: a darum_b of 1200 is saved
    // as 999.
    G.alanlar = {
        {QStringLiteral("sinavadi"), d.sinavadi.left(kExamNameColumn)},
        {QStringLiteral("tarih"), examDateText(d.saat1)},
        {QStringLiteral("aciklama"), d.aciklama.left(kExamNoteMax)},
        {QStringLiteral("ak_sinif_"), G.ak_sinif.toInt()},
        {QStringLiteral("ak_sinav_"), G.ak_sinav.toInt()},
        {QStringLiteral("dogyan"), std::clamp(d.dogyan, 0, 4)},
        {QStringLiteral("renk"), d.renk == 1 ? 1 : 2},
        {QStringLiteral("saat1"), d.saat1},
        {QStringLiteral("saat2"), d.saat2},
        {QStringLiteral("sinavlinka"), d.sinavlinka.value()},
        {QStringLiteral("sinavlinkb"), d.sinavlinkb.value()},
        {QStringLiteral("darum_b"), std::clamp(d.darum_b, 0, kMinutesMax)},
        {QStringLiteral("konuno"), d.konuno},
    };
    // Unlike keysSave, this does not set sql_yer itself. The value that definitionOpen saw must
    // still be there, or the save goes to a different row.
    opf::sql_yaz(G.sql_sinav.toString(), kSinav, true);
    return G.hata;
}

QString pickedReference(const QString& field, const QString& havuzAd)
{
    // A pick that differs from the field comes back marked: field "a.pdf" and pick "b.pdf" give
    // "*b.pdf". A pick equal to the field apart from outer blanks, or one that already starts with
    // '*', leaves the field text unchanged.
    const QString picked = havuzAd.trimmed();
    if (picked != field.trimmed() && !picked.startsWith(u'*')) return QStringLiteral("*") + picked;
    return field;
}

// --- Answer keys -------------------------------------------------------------------------

Keys storedKeys()
{
    Keys k;
    const int n = maxTests();
    // Only trailing blanks are trimmed, because a blank further forward keeps the later answers
    // under their own question numbers. The cut to the test's slots follows: with 20 slots, a
    // stored key of 25 characters gives its first 20.
    for (int b = 0; b < 4; ++b)
        for (int t = 1; t <= n; ++t)
            k[size_t(b)][size_t(t)] =
                platform::rtrim(examText(testColumn(t, QString::fromUtf16(kBooklets[b])))).left(std::max(0, g().r_ssdbf[size_t(t)][6]));
    return k;
}

QString keysSave(const Keys& keys)
{
    auto& G = g();
    const int n = maxTests();
    // alanlar is shared by all writers, so it is emptied before pairs are appended; leftovers of
    // an earlier save would otherwise be written into the exam row as well.
    G.alanlar.clear();
    for (int b = 0; b < 4; ++b)
        for (int t = 1; t <= n; ++t)
            G.alanlar.append({testColumn(t, QString::fromUtf16(kBooklets[b])),
                              keys[size_t(b)][size_t(t)].left(std::max(0, G.r_ssdbf[size_t(t)][6]))});
    G.sql_yer = examKey();
    opf::sql_yaz(G.sql_sinav.toString(), kSinav);
    // The index is built from the stored row, so it is rebuilt only after the new keys have been
    // written.
    if (G.hata == u"0") sorusayilari();
    return G.hata;
}

QString ruler(int n)
{
    QString r;
    r.reserve(n);
    // Only the last digit is kept, so each position takes one character: n = 12 gives
    // "123456789012".
    for (int i = 1; i <= n; ++i) r += QChar(u'0' + i % 10);
    return r;
}

void keysPrintRows()
{
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({ColumnDef::text(QStringLiteral("adeger"), 222), ColumnDef::text(QStringLiteral("ane"), 10)});
    auto add = [&](const QString& text, const QString& kind) {
        const int r = sill.appendRow();
        sill.setValue(r, 0, text.left(222));
        sill.setValue(r, 1, kind);
    };
    const int n = maxTests();
    for (int b = 0; b < 2; ++b) {
        const QString letter = b == 0 ? QStringLiteral("A") : QStringLiteral("B");
        for (int t = 1; t <= n; ++t) {
            add(g().r_dersler[size_t(t)][6].trimmed() + QStringLiteral("    ") + letter + QStringLiteral("  kitapçığı"),
                QStringLiteral("TEST"));
            // Trailing blanks are no questions; a leading blank (a cancelled first question)
            // keeps its place so that every answer stays under its own number.
            const QString key = platform::rtrim(examText(testColumn(t, QString::fromUtf16(kBooklets[b]))));
            const int count = int(key.size());
            int q = 0;
            // The body runs at least once, so a test without a key still gets one empty number row
            // and one answer row. A key of 45 answers gives two pairs of rows, 1 to 30 and 31 to
            // 45.
            do {
                QString numbers, answers = QStringLiteral("  ");
                for (int i = 0; i < 30 && q < count; ++i, ++q) {
                    // Both rows advance four characters a question, and the two blanks that open
                    // the answer row put each answer under the last digit of its number. A full
                    // line is about 120 characters, well within the 222 of adeger.
                    numbers += platform::rightAligned(q + 1, 3) + u' ';
                    answers += key[q] + QStringLiteral("   ");
                }
                add(numbers, QStringLiteral("SORU"));
                add(answers, QStringLiteral("CEVAP"));
            } while (q < count);
            add(QString(), QString());
        }
        add(QString(), QString());
    }
    sill.goFirst();
}

// --- Sub-lessons -------------------------------------------------------------------------

void subLessonsOpen()
{
    auto& G = g();
    const int kept = G._dogyan;
    r_atama();
    sorusayilari();
    G._dogyan = kept;
    ResultSet& s = platform::cursor(QStringLiteral("sorsay"));
    s.setColumns({ColumnDef::numeric(QStringLiteral("soruno"), 3), ColumnDef::text(QStringLiteral("acev"), 1),
                  ColumnDef::text(QStringLiteral("testadi"), 12), ColumnDef::text(QStringLiteral("dersadi"), 12),
                  ColumnDef::numeric(QStringLiteral("testno"), 2), ColumnDef::numeric(QStringLiteral("dersno"), 1),
                  ColumnDef::text(QStringLiteral("ders1"), 12), ColumnDef::text(QStringLiteral("ders2"), 12),
                  ColumnDef::text(QStringLiteral("ders3"), 12), ColumnDef::text(QStringLiteral("ders4"), 12),
                  ColumnDef::text(QStringLiteral("ders5"), 12)});
    const int n = maxTests();
    const int maxders = std::clamp(G.maxders.toInt(), 0, 4);
    // The slot number runs on across the tests, so row r of sorsay describes dizina[r], which
    // subLessonAssign relies on. With 20 questions in test 1, question 3 of test 2 is row and slot
    // 22.
    size_t slot = 0;
    for (int t = 1; t <= n; ++t) {
        for (int b = 1; b <= G.r_ssdbf[size_t(t)][6] && slot < G.dizina.size(); ++b, ++slot) {
            const auto& d = G.dizina[slot];
            const int r = s.appendRow();
            s.setValue(r, 0, b);
            s.setValue(r, 1, d.key[0]);
            s.setValue(r, 2, G.r_dersler[size_t(t)][6].trimmed());
            s.setValue(r, 3, d.ders > 0 ? G.r_dersler[size_t(t)][size_t(d.ders)].trimmed() : QString());
            s.setValue(r, 4, t);
            s.setValue(r, 5, d.ders);
            // maxders is at most 4 here, so ders5 stays empty, which agrees with choice 5 meaning
            // no sub-lesson.
            for (int k = 1; k <= 5; ++k)
                s.setValue(r, 5 + k, k <= maxders ? G.r_dersler[size_t(t)][size_t(k)].trimmed() : QString());
        }
    }
    recount();
    s.goFirst();
}

void subLessonAssign(int row, int x)
{
    auto& G = g();
    ResultSet& s = platform::cursor(QStringLiteral("sorsay"));
    if (row < 0 || row >= s.rowCount() || size_t(row) >= G.dizina.size()) return;
    const int t = int(s.number(row, 4).wholePart());
    int dersno = 0;
    QString name;
    // Whatever is not a named sub-lesson of this test ends as 0 and clears the assignment: choice
    // 3 when maxders is 2, for example, or a choice whose name is blank.
    if (x >= 1 && x <= 4 && x <= std::clamp(G.maxders.toInt(), 0, 4) && t >= 1 && t <= 12) {
        name = G.r_dersler[size_t(t)][size_t(x)].trimmed();
        if (!name.isEmpty()) dersno = x;
    }
    s.setValue(row, 5, dersno);
    s.setValue(row, 3, dersno ? name : QString());
    // The slot has to change along with the row, because subLessonStrings and recount read dizina
    // and not sorsay.
    G.dizina[size_t(row)].ders = dersno;
    recount();
}

QStringList subLessonStrings()
{
    const auto& G = g();
    QStringList out;
    const int n = maxTests();
    for (int t = 1; t <= n; ++t) {
        QString digits;
        // One digit a slot, in slot order: sub-lessons 1, 1, none, 2 give "1102". The 0 must stay,
        // as it keeps the later digits at their own questions.
        for (const auto& slot : G.dizina)
            if (slot.test == t) digits += QChar(u'0' + std::clamp(slot.ders, 0, 4));
        out << digits;
    }
    return out;
}

QString subLessonsSave()
{
    auto& G = g();
    const QStringList digits = subLessonStrings();
    G.alanlar.clear();
    for (int t = 1; t <= int(digits.size()); ++t) G.alanlar.append({testColumn(t, QStringLiteral("ss")), digits[t - 1]});
    G.sql_yer = examKey();
    // The strings were taken from the index in memory, so nothing has to be rebuilt after the
    // write, unlike in keysSave.
    opf::sql_yaz(G.sql_sinav.toString(), kSinav);
    return G.hata;
}

void subLessonsDrop() { sorusayilari(); }

}  // namespace sinav
