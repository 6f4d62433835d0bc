/*
 * Runs one student's online exam against a single result row. open() finds or inserts that row and
 * spreads its saved answer strings into cur_online, one row a question; mark() changes that table,
 * and save() folds it back into strings for write(). open() has to come first, since it sets key_,
 * and write() refuses while key_ is 0. activate() then settles whether saves are allowed and makes
 * the first tick(); each later tick counts a minute and saves from time to time until the end or
 * the limit is reached.
 */
#include "exam_reports/online_sheet.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <QStringList>
#include <cmath>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

const QString kAnswers = QStringLiteral("cur_online");
const QString kRow = QStringLiteral("cur_sele1");

int slots(int test)
{
    // Tests count from 1; any number outside 1 to 12 has no slots and never reaches the array
    // index.
    if (test < 1 || test > 12) return 0;
    return std::max(0, g().r_ssdbf[size_t(test)][6]);
}

// Keeps the loops over tests within the range slots() accepts: a maxtest of 14 gives 12, a
// negative one 0.
int tests() { return std::clamp(g().maxtest.toInt(), 0, 12); }

QList<QPair<QString, QVariant>> identity(int booklet)
{
    const auto& G = g();
    QList<QPair<QString, QVariant>> v{
        {QStringLiteral("isim"), G.ak_oad.toString().left(25)},
        {QStringLiteral("ogno"), G.ak_ono.toString()},
        {QStringLiteral("sinif"), G.ak_osin.toString()},
        {QStringLiteral("kimlikno"), G.ak_otc.toString()},
        {QStringLiteral("okul"), G.ak_ookul.toString().left(8)},
    };
    // Booklet 0, used when the row is inserted, leaves ca out. Booklet 3 writes a blank, which
    // open() reads back as 3.
    if (booklet > 0)
        v.append({QStringLiteral("ca"), booklet == 1 ? QStringLiteral("A") : booklet == 2 ? QStringLiteral("B") : QStringLiteral(" ")});
    return v;
}

}  // namespace

int minutesTo(const QDateTime& end, const QDateTime& now)
{
    // Negative once the end has passed. 89 s gives 1 and 90 s gives 2; -29 s still gives 0 and -30
    // s gives -1, so tick() sees the end as passed only half a minute after it.
    const double seconds = double(now.secsTo(end));
    return int(std::lround(seconds / 60.0));  // lround rounds halves away from zero
}

void OnlineSheet::open()
{
    auto& G = g();
    used_ = 0;
    ticks_ = 0;
    booklet_ = 3;
    key_ = 0;
    G.sql_yer = 0;
    G.hata = QStringLiteral("*");
    // Without both ids there is no row to look for; key_ stays 0 and hata stays "*".
    if (G.ak_oid.toLongLong() <= 0 || G.ak_sinav_id.toLongLong() <= 0) return;
    const int rc = opf::sql_oku(QString(), G.sql_sele1.toString(), kRow, QStringLiteral("rec_no"),
                                {QStringLiteral("sinav_id = :ak_sinav_id"), QStringLiteral("ogr_id = :ak_oid")});
    if (rc < 1) {
        // Nothing is created after a failed read: the row may well be there.
        G.hata = QStringLiteral("Sonuçlar dosyası SQL hatası");
        return;
    }
    ResultSet& rs = platform::cursor(kRow);
    QStringList texts;
    if (rs.goFirst()) {
        const int r = rs.current();
        const int m = rs.columnIndex(u"darum_b");
        // One less than stored, because activate() ticks at once and adds the minute back: a
        // stored 12 becomes 11 here and 12 again after activation. A null or a missing column
        // starts at 0.
        used_ = m < 0 || rs.isNull(r, m) ? 0 : int(rs.number(r, m).wholePart()) - 1;
        key_ = rs.number(r, rs.columnIndex(u"rec_no")).wholePart();
        const QString ca = rs.text(r, rs.columnIndex(u"ca")).trimmed();
        booklet_ = ca.compare(u"A", Qt::CaseInsensitive) == 0 ? 1 : ca.compare(u"B", Qt::CaseInsensitive) == 0 ? 2 : 3;
        for (int t = 1; t <= tests(); ++t) {
            // A missing column still adds an empty string, so that entry t - 1 of the list remains
            // test t.
            const int c = rs.columnIndex(QStringLiteral("testcev%1").arg(t));
            texts << (c < 0 ? QString() : rs.text(r, c));
        }
    } else {
        G.alanlar = {{QStringLiteral("ogr_id"), G.ak_oid},
                     {QStringLiteral("sinav_id"), G.ak_sinav_id},
                     {QStringLiteral("ak_sinav_"), G.ak_sinav},
                     {QStringLiteral("ak_sinif_"), G.ak_sinif}};
        G.alanlar += identity(0);
        G.sql_yer = 0;
        opf::sql_yaz(G.sql_sele1.toString());
        // Only "0" counts as a successful insert and is put back to "*"; otherwise hata is left as
        // it is and key_ remains 0.
        if (G.hata != u"0") return;
        G.hata = QStringLiteral("*");
        key_ = opf::lastInsertKey();
    }
    G.sql_yer = key_;
    if (key_ != 0) buildAnswers(texts);
}

void OnlineSheet::buildAnswers(const QStringList& texts)
{
    ResultSet& rs = platform::cursor(kAnswers);
    rs.setColumns({ColumnDef::numeric(QStringLiteral("SORU"), 3), ColumnDef::text(QStringLiteral("TUSA"), 1),
                   ColumnDef::text(QStringLiteral("TUSB"), 1), ColumnDef::text(QStringLiteral("TUSC"), 1),
                   ColumnDef::text(QStringLiteral("TUSD"), 1), ColumnDef::text(QStringLiteral("TUSE"), 1),
                   ColumnDef::text(QStringLiteral("tusx"), 1), ColumnDef::numeric(QStringLiteral("DOGRU"), 1),
                   ColumnDef::numeric(QStringLiteral("TEST"), 2), ColumnDef::text(QStringLiteral("TESTADI"), 15),
                   ColumnDef::numeric(QStringLiteral("kayit"), 1)});
    const int soru = rs.columnIndex(u"SORU"), dogru = rs.columnIndex(u"DOGRU"), test = rs.columnIndex(u"TEST"),
              name = rs.columnIndex(u"TESTADI");
    for (int t = 1; t <= tests(); ++t) {
        // value() gives an empty string beyond the end of the list, so a newly created row, which
        // brings no texts, starts with all questions blank.
        const QString answers = texts.value(t - 1);
        for (int q = 1; q <= slots(t); ++q) {
            const int r = rs.appendRow();
            rs.setValue(r, soru, q);
            // A saved text shorter than the test is filled up with blanks, and characters beyond
            // its slots are ignored.
            const QChar ch = q <= answers.size() ? answers.at(q - 1) : QChar(u' ');
            // "A" to "E" become 1 to 5 and anything else 0: "C" gives 67 - 65 + 1 = 3.
            // answerText() turns the numbers back into letters.
            rs.setValue(r, dogru, ch >= u'A' && ch <= u'E' ? ch.unicode() - u'A' + 1 : 0);
            rs.setValue(r, test, t);
            rs.setValue(r, name, g().r_dersler[size_t(t)][6].left(15));
        }
    }
    rs.goFirst();
}

QString OnlineSheet::answerText(int test) const
{
    const ResultSet& rs = platform::cursor(kAnswers);
    const int dogru = rs.columnIndex(u"DOGRU"), t = rs.columnIndex(u"TEST");
    QString text;
    if (dogru < 0 || t < 0) return text;
    // buildAnswers() appended the rows in question order, so walking them in physical order puts
    // each character in its place. Empty answers must keep theirs: 2, 0, 5 gives "B E".
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.number(r, t).wholePart() != test) continue;
        const int v = int(rs.number(r, dogru).wholePart());
        text += v >= 1 && v <= 5 ? QChar(u'A' + v - 1) : QChar(u' ');
    }
    return text;
}

bool OnlineSheet::mark(int row, int option)
{
    if (locked_ || option < 0 || option > 5) return false;
    if (option == 5 && g().ak_sinav.toInt() == 1) return false;  // four options in type 1
    ResultSet& rs = platform::cursor(kAnswers);
    if (row < 0 || row >= rs.rowCount()) return false;
    // Changes cur_online only; the database gets the answer with the next save().
    rs.setValue(row, rs.columnIndex(u"DOGRU"), option);
    return true;
}

bool OnlineSheet::write(const QList<QPair<QString, QVariant>>& values)
{
    platform::Connection* c = opf::db();
    if (!c || key_ == 0 || values.isEmpty()) return false;
    const auto& G = g();
    QStringList sets;
    platform::Params params;
    for (int i = 0; i < values.size(); ++i) {
        // Values are bound as p0, p1 and so on, while the key parameters start with k_, so the two
        // groups cannot clash.
        const QString p = QStringLiteral("p%1").arg(i);
        sets << c->dialect().quote(values[i].first) + QStringLiteral(" = :") + p;
        params.append({p, values[i].second});
    }
    params.append({QStringLiteral("k_rec"), key_});
    params.append({QStringLiteral("k_sinav"), G.ak_sinav_id});
    params.append({QStringLiteral("k_ogr"), G.ak_oid});
    const int rc = c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rec_no = :k_rec AND sinav_id = :k_sinav AND ogr_id = :k_ogr")
                               .arg(c->dialect().quote(G.sql_sele1.toString()), sets.join(QStringLiteral(", "))),
                           params);
    return rc >= 1 && c->rowsAffected() == 1;
}

bool OnlineSheet::save()
{
    // Reporting success here lets tick() close a sheet that was already past its limit when
    // activated.
    if (dosyakayit_ != u"E") return true;
    ++saves_;
    QList<QPair<QString, QVariant>> values;
    // Each save writes the full text of every test, so a later successful save also makes up for
    // one that failed.
    for (int t = 1; t <= tests(); ++t) values.append({QStringLiteral("testcev%1").arg(t), answerText(t)});
    values.append({QStringLiteral("darum_b"), used_});
    saveFailed_ = !write(values);
    return !saveFailed_;
}

bool OnlineSheet::setBooklet(int booklet)
{
    if (booklet < 1 || booklet > 3) return false;
    booklet_ = booklet;
    return write(identity(booklet));
}

OnlineSheet::Outcome OnlineSheet::activate(const QDateTime& now)
{
    dosyakayit_ = QStringLiteral("E");
    const int limit = g().s_darumb.toInt();
    // With a limit of 40, a stored 41 was read as 40 and passes; a stored 42 was read as 41 and
    // locks the sheet without saving.
    if (limit > 0 && used_ > limit) {
        dosyakayit_ = QStringLiteral("h");
        locked_ = true;
    }
    return tick(now);
}

OnlineSheet::Outcome OnlineSheet::tick(const QDateTime& now)
{
    // At the end or the limit: a good final save closes; a failed one locks and stays.
    auto finish = [this] {
        if (save()) return Outcome::Close;
        locked_ = true;
        return Outcome::Go;
    };
    toEnd_ = minutesTo(g().ak_sinav_tar2.toDateTime(), now);
    if (toEnd_ < 0) return finish();
    // Every sixth tick saves. A failure here does not stop the exam: saveFailed_ records it and a
    // later save tries again.
    if (++ticks_ > 5) {
        ticks_ = 0;
        save();
    }
    ++used_;
    g().o_darumb = used_;
    const int limit = g().s_darumb.toInt();
    if (limit > 0) {
        // The nearer of the two ends counts: limit 40, 35 used and 3 minutes to the end leaves 3.
        // With a limit the sheet finishes as soon as this reaches 0; without one it goes on until
        // toEnd_ is negative.
        left_ = std::min(limit - used_, toEnd_);
        if (left_ < 1) return finish();
    } else {
        left_ = toEnd_;
    }
    return Outcome::Go;
}

}  // namespace sinav
