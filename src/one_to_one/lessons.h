#pragma once
// The one-to-one lesson table (name in g().sql_birebir): its rows as values and the reads
// the screens make. Every read keeps the institution-and-season filter and the row kinds
// below 9; date bounds are computed here and bound as parameters (>= first day, < day after).

#include "platform/table/resultset.h"

#include <QDate>
#include <QList>
#include <QString>

namespace one_to_one {

inline constexpr int kClosedKind = 7;
inline const QString kKapali = QStringLiteral("KAPALI");

struct LessonRow {
    qint64 rec_no = 0;
    QDate derstar;
    int saat1 = 0;
    QString saat2, ogrenci, ogretmen, sinif;
    int seviye = 0;
    QString ders, ogno, mekan;
    qint64 ogr_id = 0, ogt_id = 0;
    int ders_id = 0;
    QString konu, konu_id;
    int derstur = 0;
    qint64 ucret1 = 0, ucret2 = 0;
    QString aciklama;
    int sonuc = 0;
    bool sonucNull = false;  // no held flag at all (transferred lessons)
    QString smsid1;

    // A lesson between a student and a teacher (not a closed slot).
    bool isLesson() const { return ogr_id > 0 && ogt_id > 0; }
};

LessonRow lessonAt(const platform::ResultSet& rs, int row);
QList<LessonRow> lessonsOf(const platform::ResultSet& rs);

// Whom a read is about.
enum class Who { Teacher, Student, Everybody };

// A person's week (Monday .. Sunday from `monday`), or the whole week with Everybody.
int readWeek(QDate monday, Who who, qint64 id, platform::ResultSet& out);
// A person's lessons of the season (lessons only), by date and slot.
int readSeasonLessons(Who who, qint64 id, platform::ResultSet& out);
// A person's rows of one month (the other side's id above 0), by date and slot.
int readMonth(Who who, qint64 id, int year, int month, platform::ResultSet& out);
// Every row of the season below kind 9 (optionally of one date only), by date and slot.
int readSeason(platform::ResultSet& out, QDate only = {});
// The rows of one date the day sheet is made of (date, slot, teacher, student, class and
// kind only), in readSeason's order.
int readDaySheetLessons(QDate day, platform::ResultSet& out);

// The statement of the last read that failed, for the log; never shown.
QString lastReadError();

}  // namespace one_to_one

namespace one_to_one {
// The rows of the chosen teacher or the chosen student (-1 = none) in a week.
int readPairWeek(QDate monday, qint64 teacherId, qint64 studentId, platform::ResultSet& out);
// Marks one row deleted (darum_a = -ak_kurum_a) by its key; this branch's rows only.
bool deleteRow(qint64 recNo);
}  // namespace one_to_one
