/*
 * Reads one-to-one lessons from the table named in sql_birebir and marks single ones as deleted.
 * The public readers supply a piece of the WHERE clause with its parameters; run() puts the
 * statement together, executes it and hands the rows over. lessonAt() and lessonsOf() turn such
 * rows into LessonRow values. A reader's result under 1 means failure and leaves the caller's set
 * as it was.
 */
#include "one_to_one/lessons.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"

using core::g;
using platform::ResultSet;

namespace one_to_one {

namespace {

QString lastError;

// A missing column and a null both come out as 0; where the difference matters, as for sonuc,
// readLesson() keeps a separate flag.
qint64 num(const ResultSet& rs, int row, int col)
{
    return col < 0 || rs.isNull(row, col) ? 0 : rs.number(row, col).wholePart();
}

QString txt(const ResultSet& rs, int row, int col) { return col < 0 ? QString() : rs.text(row, col); }

// The where text is glued on right behind "derstur < 9", so it must be empty or begin with a space
// and AND: " AND ogr_id = :kim" gives "derstur < 9 AND ogr_id = :kim". The global condition stands
// in brackets so that an OR inside it can't take the other conditions apart.
int run(const QString& where, platform::Params params, const QString& order, ResultSet& out,
        const QString& columns = QStringLiteral("*"))
{
    platform::Connection* c = opf::db();
    if (!c) {
        lastError = QStringLiteral("no connection");
        return -1;
    }
    const QString table = g().sql_birebir.toString();
    const QString sql = QStringLiteral("SELECT %5 FROM %1 WHERE (%2) AND derstur < 9%3 ORDER BY %4")
                            .arg(c->dialect().quote(table), g().ak_kosul_c, where, order, columns);
    params.append(opf::globalParams());
    ResultSet fresh;
    const int rc = c->query(sql, params, fresh, platform::schema::find(table));
    if (rc >= 1) {
        out = std::move(fresh);
        out.goFirst();
    } else {
        lastError = c->lastError();
    }
    return rc;
}

// Brings in :kim for a teacher or a student, so the caller has to bind it in those cases; for
// Everybody the condition is empty.
QString personCondition(Who who)
{
    switch (who) {
    case Who::Teacher: return QStringLiteral(" AND ogt_id = :kim");
    case Who::Student: return QStringLiteral(" AND ogr_id = :kim");
    case Who::Everybody: break;
    }
    return {};
}

const QString kByDate = QStringLiteral("derstar, saat1, rec_no");

}  // namespace

namespace {

// The columns a lesson is read from, looked up once for a set.
struct LessonColumns {
    int rec_no, derstar, saat1, saat2, ogrenci, ogretmen, sinif, seviye, ders, ogno, mekan, ogr_id, ogt_id, ders_id,
        konu, konu_id, derstur, ucret1, ucret2, aciklama, sonuc, smsid1;
    // A column the set lacks gets a negative index, which num() and txt() turn into 0 or an empty
    // text. Partial sets, such as the one from readDaySheetLessons(), can therefore be read as
    // well.
    explicit LessonColumns(const ResultSet& rs)
    {
        auto c = [&](const char* n) { return rs.columnIndex(QString::fromLatin1(n)); };
        rec_no = c("rec_no");
        derstar = c("derstar");
        saat1 = c("saat1");
        saat2 = c("saat2");
        ogrenci = c("ogrenci");
        ogretmen = c("ogretmen");
        sinif = c("sinif");
        seviye = c("seviye");
        ders = c("ders");
        ogno = c("ogno");
        mekan = c("mekan");
        ogr_id = c("ogr_id");
        ogt_id = c("ogt_id");
        ders_id = c("ders_id");
        konu = c("konu");
        konu_id = c("konu_id");
        derstur = c("derstur");
        ucret1 = c("ucret1");
        ucret2 = c("ucret2");
        aciklama = c("aciklama");
        sonuc = c("sonuc");
        smsid1 = c("smsid1");
    }
};

LessonRow readLesson(const ResultSet& rs, int row, const LessonColumns& k)
{
    LessonRow l;
    l.rec_no = num(rs, row, k.rec_no);
    const int d = k.derstar;
    if (d >= 0) {
        // The column may hold a plain date or a date with time; the second reading is tried when
        // the first gives nothing valid.
        const QDate day = rs.date(row, d);
        l.derstar = day.isValid() ? day : rs.dateTime(row, d).date();
    }
    l.saat1 = int(num(rs, row, k.saat1));
    l.saat2 = txt(rs, row, k.saat2).trimmed();
    l.ogrenci = txt(rs, row, k.ogrenci);
    l.ogretmen = txt(rs, row, k.ogretmen);
    l.sinif = txt(rs, row, k.sinif);
    l.seviye = int(num(rs, row, k.seviye));
    l.ders = txt(rs, row, k.ders);
    l.ogno = txt(rs, row, k.ogno);
    l.mekan = txt(rs, row, k.mekan);
    l.ogr_id = num(rs, row, k.ogr_id);
    l.ogt_id = num(rs, row, k.ogt_id);
    l.ders_id = int(num(rs, row, k.ders_id));
    l.konu = txt(rs, row, k.konu);
    l.konu_id = txt(rs, row, k.konu_id);
    l.derstur = int(num(rs, row, k.derstur));
    l.ucret1 = num(rs, row, k.ucret1);
    l.ucret2 = num(rs, row, k.ucret2);
    l.aciklama = txt(rs, row, k.aciklama);
    const int s = k.sonuc;
    l.sonucNull = s < 0 || rs.isNull(row, s);
    l.sonuc = int(num(rs, row, s));
    l.smsid1 = txt(rs, row, k.smsid1);
    return l;
}

}  // namespace

LessonRow lessonAt(const ResultSet& rs, int row) { return readLesson(rs, row, LessonColumns(rs)); }

QList<LessonRow> lessonsOf(const ResultSet& rs)
{
    QList<LessonRow> out;
    out.reserve(rs.count());
    const LessonColumns k(rs);
    for (int p = 0; p < rs.count(); ++p) out << readLesson(rs, rs.rowAt(p), k);
    return out;
}

// The end is open: for Monday 4 March everything before the 11th counts, so a Sunday evening
// lesson is kept and one on the next Monday isn't.
int readWeek(QDate monday, Who who, qint64 id, ResultSet& out)
{
    platform::Params p{{QStringLiteral("ilk"), monday}, {QStringLiteral("son"), monday.addDays(7)}};
    if (who != Who::Everybody) p.append({QStringLiteral("kim"), id});
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son") + personCondition(who), p, kByDate, out);
}

int readSeasonLessons(Who who, qint64 id, ResultSet& out)
{
    platform::Params p;
    if (who != Who::Everybody) p.append({QStringLiteral("kim"), id});
    return run(personCondition(who) + QStringLiteral(" AND ogr_id > 0 AND ogt_id > 0"), p, kByDate, out);
}

// Wants the other party filled in: a teacher's month leaves out rows without a student, and a
// student's month those without a teacher. addMonths(1) carries over the year, so December 2023
// ends before 1 January 2024.
int readMonth(Who who, qint64 id, int year, int month, ResultSet& out)
{
    const QDate first(year, month, 1);
    platform::Params p{{QStringLiteral("ilk"), first}, {QStringLiteral("son"), first.addMonths(1)}, {QStringLiteral("kim"), id}};
    const QString other = who == Who::Teacher ? QStringLiteral(" AND ogr_id > 0") : QStringLiteral(" AND ogt_id > 0");
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son") + personCondition(who) + other, p, kByDate, out);
}

// An invalid date stands for the whole season here, whereas readDaySheetLessons() refuses it with
// -1.
int readSeason(ResultSet& out, QDate only)
{
    if (!only.isValid()) return run(QString(), {}, kByDate, out);
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son"),
               {{QStringLiteral("ilk"), only}, {QStringLiteral("son"), only.addDays(1)}}, kByDate, out);
}

int readDaySheetLessons(QDate day, ResultSet& out)
{
    if (!day.isValid()) return -1;
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son"),
               {{QStringLiteral("ilk"), day}, {QStringLiteral("son"), day.addDays(1)}}, kByDate, out,
               QStringLiteral("rec_no, derstar, saat1, ogrenci, ogretmen, sinif, derstur"));
}

// Holds the last failure met in run(); a later success doesn't clear it.
QString lastReadError() { return lastError; }

}  // namespace one_to_one

namespace one_to_one {

// Either person is enough: teacher 5 and student 8 bring the lessons of 5 with anyone and of 8
// with anyone. Without the brackets AND would bind first, and the student's lessons would come
// from all weeks, past the global condition too.
int readPairWeek(QDate monday, qint64 teacherId, qint64 studentId, ResultSet& out)
{
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son AND (ogt_id = :ogt OR ogr_id = :ogr)"),
               {{QStringLiteral("ilk"), monday},
                {QStringLiteral("son"), monday.addDays(7)},
                {QStringLiteral("ogt"), teacherId},
                {QStringLiteral("ogr"), studentId}},
               kByDate, out);
}

// Keeps the row and turns the sign of darum_a: with a kurum of 12, a row holding 12 becomes -12. A
// second call finds no 12 and changes nothing, and a row belonging to another kurum isn't touched
// either.
bool deleteRow(qint64 recNo)
{
    platform::Connection* c = opf::db();
    if (!c || recNo <= 0) return false;
    const qint64 kurum = g().ak_kurum_a.toLongLong();
    const QString sql = QStringLiteral("UPDATE %1 SET darum_a = :eksi WHERE rec_no = :r AND darum_a = :kurum")
                            .arg(c->dialect().quote(g().sql_birebir.toString()));
    return c->exec(sql, {{QStringLiteral("eksi"), -kurum}, {QStringLiteral("r"), recNo}, {QStringLiteral("kurum"), kurum}}) >= 1;
}

}  // namespace one_to_one
