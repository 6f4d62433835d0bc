#include "one_to_one/lessons.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"

using core::g;
using platform::ResultSet;

namespace one_to_one {

namespace {

QString lastError;

qint64 num(const ResultSet& rs, int row, int col)
{
    return col < 0 || rs.isNull(row, col) ? 0 : rs.number(row, col).wholePart();
}

QString txt(const ResultSet& rs, int row, int col) { return col < 0 ? QString() : rs.text(row, col); }

int run(const QString& where, platform::Params params, const QString& order, ResultSet& out)
{
    platform::Connection* c = opf::db();
    if (!c) {
        lastError = QStringLiteral("no connection");
        return -1;
    }
    const QString table = g().sql_birebir.toString();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2) AND derstur < 9%3 ORDER BY %4")
                            .arg(c->dialect().quote(table), g().ak_kosul_c, where, order);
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

LessonRow lessonAt(const ResultSet& rs, int row)
{
    auto c = [&](const char* n) { return rs.columnIndex(QString::fromLatin1(n)); };
    LessonRow l;
    l.rec_no = num(rs, row, c("rec_no"));
    const int d = c("derstar");
    if (d >= 0) {
        const QDate day = rs.date(row, d);
        l.derstar = day.isValid() ? day : rs.dateTime(row, d).date();
    }
    l.saat1 = int(num(rs, row, c("saat1")));
    l.saat2 = txt(rs, row, c("saat2")).trimmed();
    l.ogrenci = txt(rs, row, c("ogrenci"));
    l.ogretmen = txt(rs, row, c("ogretmen"));
    l.sinif = txt(rs, row, c("sinif"));
    l.seviye = int(num(rs, row, c("seviye")));
    l.ders = txt(rs, row, c("ders"));
    l.ogno = txt(rs, row, c("ogno"));
    l.mekan = txt(rs, row, c("mekan"));
    l.ogr_id = num(rs, row, c("ogr_id"));
    l.ogt_id = num(rs, row, c("ogt_id"));
    l.ders_id = int(num(rs, row, c("ders_id")));
    l.konu = txt(rs, row, c("konu"));
    l.konu_id = txt(rs, row, c("konu_id"));
    l.derstur = int(num(rs, row, c("derstur")));
    l.ucret1 = num(rs, row, c("ucret1"));
    l.ucret2 = num(rs, row, c("ucret2"));
    l.aciklama = txt(rs, row, c("aciklama"));
    const int s = c("sonuc");
    l.sonucNull = s < 0 || rs.isNull(row, s);
    l.sonuc = int(num(rs, row, s));
    l.smsid1 = txt(rs, row, c("smsid1"));
    return l;
}

QList<LessonRow> lessonsOf(const ResultSet& rs)
{
    QList<LessonRow> out;
    out.reserve(rs.count());
    for (int p = 0; p < rs.count(); ++p) out << lessonAt(rs, rs.rowAt(p));
    return out;
}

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

int readMonth(Who who, qint64 id, int year, int month, ResultSet& out)
{
    const QDate first(year, month, 1);
    platform::Params p{{QStringLiteral("ilk"), first}, {QStringLiteral("son"), first.addMonths(1)}, {QStringLiteral("kim"), id}};
    const QString other = who == Who::Teacher ? QStringLiteral(" AND ogr_id > 0") : QStringLiteral(" AND ogt_id > 0");
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son") + personCondition(who) + other, p, kByDate, out);
}

int readSeason(ResultSet& out, QDate only)
{
    if (!only.isValid()) return run(QString(), {}, kByDate, out);
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son"),
               {{QStringLiteral("ilk"), only}, {QStringLiteral("son"), only.addDays(1)}}, kByDate, out);
}

QString lastReadError() { return lastError; }

}  // namespace one_to_one

namespace one_to_one {

int readPairWeek(QDate monday, qint64 teacherId, qint64 studentId, ResultSet& out)
{
    return run(QStringLiteral(" AND derstar >= :ilk AND derstar < :son AND (ogt_id = :ogt OR ogr_id = :ogr)"),
               {{QStringLiteral("ilk"), monday},
                {QStringLiteral("son"), monday.addDays(7)},
                {QStringLiteral("ogt"), teacherId},
                {QStringLiteral("ogr"), studentId}},
               kByDate, out);
}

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
