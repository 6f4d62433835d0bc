#pragma once
// Reads and writes of the weekly timetable rows (table in g().sql_dersprog) and the lists
// its editors work with.

#include "platform/table/resultset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace timetable {

inline const QString kCurOgretmen = QStringLiteral("cur_ogretmen");
inline const QString kCurDersprog = QStringLiteral("cur_dersprog");

// Every timetable row of the institution and season, ordered by rec_no, into `out`
// (replaced only on success). Returns the driver's result code (below 1 = failure).
int readAllRows(platform::ResultSet& out);
// The rows of one class by sinif_id into cur_dersprog.
int readClassRows(qint64 sinifId);
// The teachers of the institution and season into cur_ogretmen, in Turkish name order,
// every column but the login password.
int readTeachers();

// The four lists of the template editor, read in the order classes (sinif1), students
// (ogrenci), timetable rows (birebir_s), teachers (ogretmen); each read runs only when the
// reads before it succeeded. `failure` is the notice of the failed read, empty when all
// were read.
inline const QString kCurSinif1 = QStringLiteral("sinif1");
inline const QString kCurOgrenci = QStringLiteral("ogrenci");
inline const QString kCurBirebirS = QStringLiteral("birebir_s");
inline const QString kCurTeachers = QStringLiteral("ogretmen");
struct TemplateLists {
    bool classes = false, students = false, rows = false, teachers = false;
    QString failure;
};
TemplateLists readTemplateLists();

// A number column of a row; 0 for null or a missing column.
qint64 numberAt(const platform::ResultSet& rs, int row, const QString& column);
QString textAt(const platform::ResultSet& rs, int row, const QString& column);

// A teacher's lesson: the branch name and its index into adersler.
struct Lesson {
    QString name;
    int id = 0;
};
// The k-th branch (1..4) of a teacher row, name trimmed; empty with index 0 when none.
Lesson branch(const platform::ResultSet& teachers, int row, int k);
// The teacher's non-empty branches in order; one blank lesson when there is none.
QList<Lesson> teacherLessons(const platform::ResultSet& teachers, int row);

// The picker's write of one class cell (globals a_sinif_a, a_sinif_n, ak_gun, ak_saat1,
// ak_saat2 and sql_yer as the class editor set them): an insert for an empty cell, an
// update of teacher and lesson otherwise; both write the position number too. Outcome in
// g().hata; true when written. Refused, with the reason in g().hata and `refused` set, when
// the hour is closed for the class or the teacher or another row holds it for either, by
// its position number or by its day and slot.
struct PickedLesson {
    QString teacher;
    qint64 teacherId = 0;
    QString lesson;
    int lessonId = 0;
};
bool writePickedCell(const PickedLesson& pick, bool* refused = nullptr);
// The reason the pick cannot take its hour among `rows`, empty when it can.
QString pickConflict(const platform::ResultSet& rows, const PickedLesson& pick);

}  // namespace timetable
