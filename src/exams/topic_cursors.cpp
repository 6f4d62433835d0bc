/*
 * Builds the working cursors behind the topic lines of a student's report. konudosyayap makes
 * sorsay, one row per question in booklet A's order with its stored topic; karnekonuyap spreads
 * these rows over the booklets in gecici1; karnekonu2 marks the current student of sinav1 against
 * gecici1 and sums the results by topic into gecici2. They must run in this order, the last one
 * again for each student. All of them rely on one shared numbering: the questions of test 1, then
 * those of test 2 and so on, slots(t) rows for test t.
 */
#include "exams/topic_cursors.h"

#include "core/globals.h"
#include "core/opf.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <map>
#include <vector>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

// The upper bound keeps t a valid index for the tables by test, whatever the global holds.
int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }
// The number of question rows of test t. A negative entry counts as 0, so that it cannot shift the
// rows of the tests after it.
int slots(int t) { return std::max(0, g().r_ssdbf[size_t(t)][6]); }

// An absent column, passed as -1 by columnIndex, reads as empty, just like a null cell or a row
// out of range.
QString cellText(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return {};
    return rs.text(row, col);
}

// Missing values read as 0, which the callers reject as a question or test number because both
// start at 1.
qint64 cellNumber(const ResultSet& rs, int row, int col)
{
    if (col < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, col)) return 0;
    return rs.number(row, col).rounded(0).wholePart();
}

}  // namespace

QString topicReadNotice() { return QStringLiteral("Soru konuları okunamadı; karnede konu satırları yer almayacak."); }

// Builds the question rows from the index first and then lays the stored topics over them. If the
// query fails the rows stay, with empty topics, and the caller gets false and, if it asked for
// one, a notice.
bool konudosyayap(QString* notice)
{
    auto& G = g();
    // The two calls below set up the exam model again; the penalty in force before them is put
    // back, so they cannot change it for the caller.
    const int kept = G._dogyan;
    r_atama();
    sorusayilari();
    G._dogyan = kept;

    ResultSet& s = platform::cursor(QStringLiteral("sorsay"));
    s.setColumns({ColumnDef::numeric(QStringLiteral("a_kit"), 3), ColumnDef::numeric(QStringLiteral("b_kit"), 3),
                  ColumnDef::text(QStringLiteral("a_cev"), 1), ColumnDef::text(QStringLiteral("test_ad"), 12),
                  ColumnDef::text(QStringLiteral("ders_ad"), 12), ColumnDef::text(QStringLiteral("b_cev"), 1),
                  ColumnDef::text(QStringLiteral("konu_kod"), 6), ColumnDef::text(QStringLiteral("konu_ana"), 120),
                  ColumnDef::numeric(QStringLiteral("kaydet"), 1), ColumnDef::numeric(QStringLiteral("testno"), 2),
                  ColumnDef::numeric(QStringLiteral("dersno"), 1), ColumnDef::numeric(QStringLiteral("rec_no"), 5)});
    const int n = maxTests();
    // With 20 questions in test 1 and 10 in test 2, first[1] is 0 and first[2] is 20, so question
    // 3 of test 2 is found in row 20 + 3 - 1 = 22.
    std::vector<int> first(14, 0);  // first row of test t
    size_t slot = 0;
    for (int t = 1; t <= n; ++t) {
        first[size_t(t)] = s.rowCount();
        // slot runs on across the tests, in step with the rows. An index shorter than the slot
        // counts ends the rows early instead of being read past its end.
        for (int b = 1; b <= slots(t) && slot < G.dizina.size(); ++b, ++slot) {
            const auto& d = G.dizina[slot];
            const int r = s.appendRow();
            s.setValue(r, 0, b);
            // 0 means that no place in booklet B is known; karnekonuyap then fills no B topic from
            // this row.
            s.setValue(r, 1, 0);
            s.setValue(r, 2, d.key[0]);
            s.setValue(r, 3, G.r_dersler[size_t(t)][6].trimmed());
            // Lesson 0 stands for a question without a sub-lesson and gets an empty name.
            s.setValue(r, 4, d.ders > 0 ? G.r_dersler[size_t(t)][size_t(d.ders)].trimmed() : QString());
            // The key of booklet B at the same position, which need not belong to the same
            // question as a_cev; b_kit is what links the two.
            s.setValue(r, 5, d.key[1]);
            s.setValue(r, 6, QString());
            s.setValue(r, 7, QString());
            s.setValue(r, 8, 0);
            s.setValue(r, 9, t);
            s.setValue(r, 10, d.ders);
            s.setValue(r, 11, 0);
        }
    }

    bool ok = true;
    platform::Connection* c = opf::db();
    ResultSet rows;
    // The order by rec_no decides between duplicates: when two rows name the same question, the
    // later one overwrites the earlier.
    const int rc = c ? c->query(QStringLiteral("SELECT testno, a_kit, b_kit, konu_kod, konu_ana, rec_no FROM %1 "
                                               "WHERE sinav_id = :sinav_id ORDER BY rec_no")
                                    .arg(c->dialect().quote(G.sql_sele2.toString())),
                                {{QStringLiteral("sinav_id"), G.ak_sinav_id.toLongLong()}}, rows)
                     : -1;
    if (rc < 1) {
        ok = false;
        if (notice) *notice = topicReadNotice();
    } else {
        for (int q = 0; q < rows.rowCount(); ++q) {
            const qint64 t = cellNumber(rows, q, 0), a = cellNumber(rows, q, 1);
            // Stored rows that do not fit the present model are passed over. Without this test,
            // question 21 of a 20-question test would land on the first question of the next test.
            if (t < 1 || t > n || a < 1 || a > slots(int(t))) continue;
            const int r = first[size_t(t)] + int(a) - 1;
            // Can still happen when the index was shorter than the slot counts and rows are
            // missing at the end.
            if (r >= s.rowCount()) continue;
            s.setValue(r, 6, platform::rtrim(cellText(rows, q, 3)).left(6));
            s.setValue(r, 7, platform::rtrim(cellText(rows, q, 4)));
            s.setValue(r, 11, cellNumber(rows, q, 5));
            s.setValue(r, 1, cellNumber(rows, q, 2));
        }
    }
    s.goFirst();
    return ok;
}

// Each row of gecici1 is a position on the answer sheet, not a question: the same row holds what
// booklet A asks there and, in other columns, what booklet B asks there.
void karnekonuyap()
{
    auto& G = g();
    const ResultSet& s = platform::cursor(QStringLiteral("sorsay"));
    ResultSet& k = platform::cursor(QStringLiteral("gecici1"));
    QList<ColumnDef> cols;
    for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QStringLiteral("w") + QLatin1String(b), 1);
    cols << ColumnDef::text(QStringLiteral("wo"), 1) << ColumnDef::numeric(QStringLiteral("w0"), 1)
         << ColumnDef::numeric(QStringLiteral("w1"), 1) << ColumnDef::numeric(QStringLiteral("w2"), 1);
    for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QStringLiteral("wkonu") + QLatin1String(b), 180);
    for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QStringLiteral("wkonukod") + QLatin1String(b), 6);
    cols << ColumnDef::numeric(QStringLiteral("wt"), 2) << ColumnDef::text(QStringLiteral("wtest"), 15);
    for (const char* b : {"a", "b", "c", "d"}) cols << ColumnDef::text(QStringLiteral("wders") + QLatin1String(b), 15);
    k.setColumns(cols);
    // Column positions in the order built above. Each group of four runs from A to D, so adding 0
    // to 3 to its base selects the booklet; karnekonu2 uses the same positions as plain numbers.
    enum { WA = 0, WO = 4, W0 = 5, KONU = 8, KOD = 12, WT = 16, WTEST = 17, DERS = 18 };

    const int n = maxTests();
    const int sKonu = s.columnIndex(u"konu_ana"), sDers = s.columnIndex(u"ders_ad"), sB = s.columnIndex(u"b_kit"),
              sKod = s.columnIndex(u"konu_kod");
    int p = 0;
    for (int t = 1; t <= n; ++t) {
        // All rows of the test are appended before any is filled, because b_kit may point to a row
        // further down than the one being read.
        for (int x = p; x < p + slots(t); ++x) {
            const int r = k.appendRow();
            k.setValue(r, WTEST, G.r_dersler[size_t(t)][6].trimmed());
            k.setValue(r, WT, t);
            for (int f = W0; f <= W0 + 2; ++f) k.setValue(r, f, 0);
        }
        for (int x = p; x < p + slots(t); ++x) {
            // x serves as the index into dizina, sorsay and gecici1 alike, which holds because all
            // three follow the same question numbering.
            const size_t ix = size_t(x);
            if (ix < G.dizina.size()) {
                k.setValue(x, WA, G.dizina[ix].key[0]);
                k.setValue(x, WA + 1, G.dizina[ix].key[1]);
            }
            if (x >= s.rowCount()) continue;
            const QString konu = cellText(s, x, sKonu), ders = cellText(s, x, sDers), kod = cellText(s, x, sKod);
            k.setValue(x, KONU, konu);
            k.setValue(x, DERS, ders);
            k.setValue(x, KOD, kod);
            const qint64 b = cellNumber(s, x, sB);
            if (b >= 1 && b <= slots(t)) {
                // Carries the topic to where booklet B asks the question. If test 2 starts at row
                // 20 and its first question is number 5 in B, the A columns of row 20 and the B
                // columns of row 24 get the same topic.
                const int y = p + int(b) - 1;
                k.setValue(y, KONU + 1, konu);
                k.setValue(y, DERS + 1, ders);
                k.setValue(y, KOD + 1, kod);
            }
        }
        p += slots(t);
    }
    if (G.ak_sinav.toInt() == 1) {
        // LGS: booklets C and D put the two parts of A and B together.
        const int secondPart = slots(1) + slots(2) + slots(3) + slots(4);
        for (int r = 0; r < k.rowCount(); ++r) {
            const int c = r < secondPart ? 0 : 1, d = r < secondPart ? 1 : 0;
            for (int base : {int(WA), int(KONU), int(DERS), int(KOD)}) {
                k.setValue(r, base + 2, k.value(r, base + c));
                k.setValue(r, base + 3, k.value(r, base + d));
            }
        }
    }
    k.goFirst();
}

// Rewrites the answer and the three marks in every row of gecici1, so it can be run for one
// student after another without building that cursor again.
QString karnekonu2()
{
    const ResultSet& sinav1 = platform::cursor(QStringLiteral("sinav1"));
    ResultSet& k = platform::cursor(QStringLiteral("gecici1"));
    // Without a current row every answer reads as blank, and the questions with a usable key count
    // as unanswered.
    const int row = sinav1.hasCurrent() ? sinav1.current() : -1;
    const int n = maxTests();
    QString answers;
    for (int t = 1; t <= n; ++t) {
        const int c = sinav1.columnIndex(QStringLiteral("testcev") + QString::number(t));
        QString a;
        if (c >= 0 && (sinav1.column(c).type == platform::ColumnType::Text || sinav1.column(c).type == platform::ColumnType::Memo))
            a = cellText(sinav1, row, c);
        // Cut or padded to exactly slots(t) characters so that answers[r] belongs to row r. If 18
        // answers are stored for 20 questions, two blanks keep the next test from moving up.
        answers += a.left(slots(t)).leftJustified(slots(t), u' ');
    }
    const QString ca = cellText(sinav1, row, sinav1.columnIndex(u"ca")).trimmed().toUpper();
    // Doubles as the offset into each group of four columns. A booklet letter that is empty or
    // unknown is taken as A.
    const int b = ca == u"B" ? 1 : ca == u"C" ? 2 : ca == u"D" ? 3 : 0;

    struct Group {
        qint64 wt;
        QString wtest, wders, konu;
        qint64 bos = 0, dogru = 0, yanlis = 0;
    };
    std::vector<Group> groups;
    // Maps a topic to its place in groups, which keeps the order of first appearance. The key
    // includes test and lesson, so the same topic name under two lessons gives two lines.
    std::map<std::tuple<qint64, QString, QString, QString>, size_t> at;
    for (int r = 0; r < k.rowCount(); ++r) {
        const QString key = cellText(k, r, b);
        int w0 = 0, w1 = 0, w2 = 0;
        k.setValue(r, 4, QString());
        // A question without a usable key gets no mark at all: it counts neither as blank nor as
        // right or wrong, and its answer column stays empty.
        if (const int kl = key.size() == 1 ? choiceOf(key[0]) : 0) {
            const QChar wo = r < answers.size() ? answers[r] : QChar(u' ');
            k.setValue(r, 4, QString(wo));
            // Both sides are compared as choice numbers. An answer that is no valid choice gives 0
            // and counts as unanswered, not as wrong.
            const int al = choiceOf(wo);
            if (al == kl) w1 = 1;
            else if (al) w2 = 1;
            else w0 = 1;
        }
        k.setValue(r, 5, w0);
        k.setValue(r, 6, w1);
        k.setValue(r, 7, w2);
        const QString konu = platform::rtrim(cellText(k, r, 8 + b));
        // Questions without a topic keep their marks in gecici1 but enter no group, so the sums in
        // gecici2 can be lower than the test's totals.
        if (konu.trimmed().isEmpty()) continue;
        const qint64 wt = cellNumber(k, r, 16);
        const QString wtest = platform::rtrim(cellText(k, r, 17)), wders = platform::rtrim(cellText(k, r, 18 + b));
        auto [it, fresh] = at.try_emplace({wt, wtest, wders, konu}, groups.size());
        // try_emplace stored the index this new group is about to take, so the push must follow at
        // once for the two containers to agree.
        if (fresh) groups.push_back({wt, wtest, wders, konu});
        Group& gr = groups[it->second];
        gr.bos += w0;
        gr.dogru += w1;
        gr.yanlis += w2;
    }
    QCollator coll{QLocale(QLocale::Turkish, QLocale::Turkey)};
    // Tests go by number, the names by the Turkish alphabet. Groups that the collator holds equal
    // keep their order of first appearance.
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& x, const Group& y) {
        if (x.wt != y.wt) return x.wt < y.wt;
        if (int c = coll.compare(x.wtest, y.wtest)) return c < 0;
        if (int c = coll.compare(x.wders, y.wders)) return c < 0;
        return coll.compare(x.konu, y.konu) < 0;
    });

    ResultSet& out = platform::cursor(QStringLiteral("gecici2"));
    out.setColumns({ColumnDef::numeric(QStringLiteral("wt"), 2), ColumnDef::text(QStringLiteral("wtest"), 15),
                    ColumnDef::text(QStringLiteral("wders"), 15), ColumnDef::text(QStringLiteral("konu"), 180),
                    ColumnDef::numeric(QStringLiteral("bos"), 4), ColumnDef::numeric(QStringLiteral("dogru"), 4),
                    ColumnDef::numeric(QStringLiteral("yanlis"), 4), ColumnDef::text(QStringLiteral("wsinav"), 25),
                    ColumnDef::text(QStringLiteral("isim"), 30), ColumnDef::text(QStringLiteral("sinif"), 10)});
    for (const Group& gr : groups) {
        const int r = out.appendRow();
        out.setValue(r, 0, gr.wt);
        out.setValue(r, 1, gr.wtest);
        out.setValue(r, 2, gr.wders);
        out.setValue(r, 3, gr.konu);
        out.setValue(r, 4, gr.bos);
        out.setValue(r, 5, gr.dogru);
        out.setValue(r, 6, gr.yanlis);
        // The exam, name and class columns are part of the layout but stay empty here.
        for (int c = 7; c <= 9; ++c) out.setValue(r, c, QString());
    }
    out.goFirst();
    return QStringLiteral(" ");
}

}  // namespace sinav
