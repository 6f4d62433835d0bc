/*
 * Expands the key texts of one exam row into a flat list with one entry per question slot, and
 * counts the slots that hold a real question. buildIndex does this from its arguments alone, while
 * sorusayilari feeds it the current cursor row and the global model and stores the outcome in the
 * globals. The model must already be loaded, because slot numbers depend on the test sizes.
 */
#include "exams/question_index.h"

#include <algorithm>

namespace sinav {

namespace {

// The text is returned untrimmed because a character's position is its slot within the test;
// removing a leading blank would shift every later key. Columns that are not Text or Memo count as
// empty.
QString textOf(const platform::ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return {};
    const auto type = rs.column(c).type;
    if (type != platform::ColumnType::Text && type != platform::ColumnType::Memo) return {};
    return rs.text(row, c);
}

}  // namespace

int choiceOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'E') return u - u'A' + 1;
    if (u >= u'a' && u <= u'e') return u - u'a' + 1;
    return 0;
}

// Wider than choiceOf: a full stop or a digit makes the slot a real question although it reads as
// choice 0. A blank does not.
bool isQuestionKey(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'E') || (u >= u'a' && u <= u'e') || u == u'.' || (u >= u'0' && u <= u'9');
}

QuestionIndex buildIndex(const platform::ResultSet& exam, int row, int maxtest, int maxders,
                         const std::array<std::array<int, 7>, 13>& ssdbf)
{
    QuestionIndex ix;
    maxtest = std::clamp(maxtest, 0, 12);
    maxders = std::clamp(maxders, 0, 4);
    // The list is sized before it is filled, so negative sizes must count as 0 both here and in
    // the loop below. With two tests of 50, the first slot of test 2 is index 50, number 51.
    for (int t = 1; t <= maxtest; ++t) ix.brutsoru += std::max(0, ssdbf[size_t(t)][6]);
    ix.dizina.resize(size_t(ix.brutsoru));
    static const char16_t* const kBooklet[4] = {u"a", u"b", u"c", u"d"};
    size_t n = 0;
    for (int t = 1; t <= maxtest; ++t) {
        const QString prefix = QStringLiteral("test") + QString::number(t);
        std::array<QString, 4> keys;
        for (int k = 0; k < 4; ++k) keys[size_t(k)] = textOf(exam, row, prefix + QString::fromUtf16(kBooklet[k]));
        QString ss = textOf(exam, row, prefix + QStringLiteral("ss"));
        // The default is used only when the stored text is empty; a short one is not filled up.
        // Sizes 24, 10 and 6 give 24 "1", 10 "2" and 6 "3", and slots past the end keep no
        // sub-lesson.
        if (ss.isEmpty())
            for (int d = 1; d <= maxders; ++d) ss += QString(std::max(0, ssdbf[size_t(t)][size_t(d)]), QChar(u'0' + d));
        for (int b = 0; b < std::max(0, ssdbf[size_t(t)][6]); ++b, ++n) {
            auto& slot = ix.dizina[n];
            slot.test = t;
            if (b < ss.size()) {
                const char16_t c = ss[b].unicode();
                slot.ders = (c >= u'1' && c <= u'4') ? int(c - u'0') : 0;
            }
            for (int k = 0; k < 4; ++k)
                if (b < keys[size_t(k)].size()) slot.key[size_t(k)] = keys[size_t(k)].mid(b, 1);
            // Booklet a alone decides whether a slot is real, whatever the other booklets hold.
            if (!slot.key[0].isEmpty() && isQuestionKey(slot.key[0][0])) {
                ++ix.gercek[size_t(t)][6];
                if (slot.ders > 0) ++ix.gercek[size_t(t)][size_t(slot.ders)];
            }
        }
    }
    return ix;
}

void sorusayilari()
{
    auto& G = core::g();
    const bool report = G.sinavgelyer.compare(QStringLiteral("rapor"), Qt::CaseInsensitive) == 0;
    const platform::ResultSet& src = platform::cursor(report ? QStringLiteral("cur_tsinav") : QStringLiteral("cur_sinav"));
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 12);
    const int maxders = std::clamp(G.maxders.toInt(), 0, 4);
    // Without a current row the index is still built: row -1 reads as empty texts, so all slots
    // exist with default sub-lessons and no real questions.
    QuestionIndex ix = buildIndex(src, src.hasCurrent() ? src.current() : -1, maxtest, maxders, G.r_ssdbf);
    G.brutsoru = ix.brutsoru;
    G.ak_soru = ix.brutsoru;
    G.dizina = std::move(ix.dizina);
    // Tests and sub-lessons beyond the model's limits are not written, so their counts stay as
    // they were; r_atama is what zeroes them.
    for (int t = 1; t <= maxtest; ++t) {
        for (int d = 1; d <= maxders; ++d) G.r_ssgercek[size_t(t)][size_t(d)] = ix.gercek[size_t(t)][size_t(d)];
        G.r_ssgercek[size_t(t)][6] = ix.gercek[size_t(t)][6];
    }
}

}  // namespace sinav
