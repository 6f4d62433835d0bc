#pragma once
// Names of the per-season exam tables, the switch to the twelve-test set, and the soft
// deletion of exams and result rows (no row of these tables is ever removed).

#include "platform/db/connection.h"

#include <QString>

namespace sinav {

struct SeasonTables {
    QString sinav, sele1, sele2;           // six-test set
    QString sinav12, sele1_12, sele2_12;   // twelve-test set
};
// "sinavlar2023", "sele_1_2023", "sele2_2023", "sinavlar_122023", "sele_1_122023", "sele2_122023".
SeasonTables seasonTables(int season);

// Sets the six table-name globals for g().ak_sezon, then, for a type of the twelve-test
// set, copies the twelve-test names into sql_sinav, sql_sele1 and sql_sele2.
void selectTables(int type);

// Condition of the exam rows a list sees: the institution, the season in force (deleted
// exams carry the season minus 50) and the exam type (:ak_sinav).
QString examCondition();
// Condition of the result rows of one exam (:sinav_id, positive; deleted rows carry it
// negated).
QString resultCondition();

// Marks the exam `recNo` of g().sql_sinav deleted: its season becomes g().ak_sezon - 50.
// Its result and question-topic rows are left as they are. Result code of the statement.
int deleteExam(platform::Connection& c, qint64 recNo);
// Marks one result row (`rowRecNo` > 0) or every result row of exam `examRecNo`
// (`rowRecNo` 0) of g().sql_sele1 deleted: sinav_id becomes -examRecNo.
int deleteResults(platform::Connection& c, qint64 examRecNo, qint64 rowRecNo = 0);

}  // namespace sinav
