/*
 * Builds the exam table names of a season, chooses which set the globals point to, and marks exams
 * and result rows deleted by changing a single number in them. Conditions and deletions belong
 * together: each deletion changes the column that the matching condition tests. selectTables has
 * to run first, because the deletions take their table name from the globals.
 */
#include "exams/exam_tables.h"

#include "core/globals.h"
#include "exams/model.h"

namespace sinav {

SeasonTables seasonTables(int season)
{
    const QString y = QString::number(season);
    return {QStringLiteral("sinavlar") + y,    QStringLiteral("sele_1_") + y,   QStringLiteral("sele2_") + y,
            QStringLiteral("sinavlar_12") + y, QStringLiteral("sele_1_12") + y, QStringLiteral("sele2_12") + y};
}

void selectTables(int type)
{
    auto& G = core::g();
    const SeasonTables t = seasonTables(G.ak_sezon);
    G.sql_sinav_12 = t.sinav12;
    G.sql_sele1_12 = t.sele1_12;
    G.sql_sele2_12 = t.sele2_12;
    const bool twelve = twelveTestType(type);
    G.sql_sinav = twelve ? t.sinav12 : t.sinav;
    G.sql_sele1 = twelve ? t.sele1_12 : t.sele1;
    G.sql_sele2 = twelve ? t.sele2_12 : t.sele2;
}

QString examCondition()
{
    return QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon AND ak_sinav_ = :ak_sinav");
}

QString resultCondition() { return QStringLiteral("sinav_id = :sinav_id"); }

int deleteExam(platform::Connection& c, qint64 recNo)
{
    auto& G = core::g();
    // The institution is part of the condition, so the number of another institution's exam
    // changes no row.
    return c.exec(QStringLiteral("UPDATE %1 SET sezon = :sezon WHERE rec_no = :rec_no AND darum_a = :darum_a")
                      .arg(c.dialect().quote(G.sql_sinav.toString())),
                  {{QStringLiteral("sezon"), G.ak_sezon - 50},
                   {QStringLiteral("rec_no"), recNo},
                   {QStringLiteral("darum_a"), G.ak_kurum_a}});
}

int deleteResults(platform::Connection& c, qint64 examRecNo, qint64 rowRecNo)
{
    auto& G = core::g();
    const QString table = c.dialect().quote(G.sql_sele1.toString());
    // Negating 0 would mark nothing, and negating a negative number would bring deleted rows back,
    // so only a positive number goes on.
    if (examRecNo <= 0) return -1;  // an exam already deleted, or none
    // Testing sinav_id as well leaves a row of another exam, or one already marked, untouched.
    if (rowRecNo > 0)
        return c.exec(QStringLiteral("UPDATE %1 SET sinav_id = :neg WHERE rec_no = :rec_no AND sinav_id = :sinav_id")
                          .arg(table),
                      {{QStringLiteral("neg"), -examRecNo},
                       {QStringLiteral("rec_no"), rowRecNo},
                       {QStringLiteral("sinav_id"), examRecNo}});
    return c.exec(QStringLiteral("UPDATE %1 SET sinav_id = :neg WHERE sinav_id = :sinav_id").arg(table),
                  {{QStringLiteral("neg"), -examRecNo}, {QStringLiteral("sinav_id"), examRecNo}});
}

}  // namespace sinav
