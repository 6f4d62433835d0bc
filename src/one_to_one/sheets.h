#pragma once
// The lists the one-to-one prints and screens are made of: the monthly table, the two day
// sheets, the lesson list's filters and exports, the lesson SMS lists, the statistics and
// the homework dates. Pure functions of rows already read.

#include "one_to_one/lessons.h"
#include "platform/table/resultset.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace one_to_one {

// Monthly table `silay`: 31 rows, asaat1..asaat12. `teacherTable`: the cells name the
// students (else the teachers).
platform::ResultSet monthlyTable(const QList<LessonRow>& rows, bool teacherTable);

// The day sheet of bbcarsaf over the date's lessons, the timetable rows (sinifadi,
// ogret_id, butonno) and the teachers (adisoyadi, rec_no): adsoyad, adsoyad2, as1..as20,
// nnn. `weekday` receives the date's day of the week.
platform::ResultSet daySheet(QDate day, const QList<LessonRow>& lessons, const platform::ResultSet& timetableRows,
                             const platform::ResultSet& teachers);

// The booking grid's sheet for the picker: one row a teacher (ADSOYAD, ADSOYAD2, as1..as20)
// from the weekday's timetable rows and the loaded lessons of that date.
platform::ResultSet gridDaySheet(QDate day, const QList<LessonRow>& loaded, const platform::ResultSet& timetableRows);

// The lesson list's columns (silbirebir) from lesson rows, in their order.
platform::ResultSet lessonList(const QList<LessonRow>& rows);
// The lesson SMS list: secim 1, the lesson's columns, sqlyer and dbfyer 1.. in order.
platform::ResultSet smsLessonList(const QList<LessonRow>& rows);
// The hand-over `sill` of the composer: rows of `list` kept by `keep`, with adisoyadi
// (student or teacher name), ordered by that name, date and slot.
platform::ResultSet smsHandOver(const platform::ResultSet& list, bool byStudent,
                                const std::function<bool(const platform::ResultSet&, int)>& keep = {});

// Date filter of the lesson list: a bound whose year is before 2020 is no bound.
bool inDateRange(QDate d, QDate from, QDate to);

// Lesson list filters of the printed list.
struct ListFilter {
    QDate from, to;
    QString note;       // typed description prefix
    QString className;  // empty = every class
    bool held = true, notHeld = true;
};
bool passes(const LessonRow& r, const ListFilter& f, bool withNoteAndClass = true);

// The ";" file: one line a lesson (derstar, saat1, saat2, ogno, sinif, ogrenci, ogretmen,
// ders, konu, sonuc), texts quoted with inner quotes doubled, UTF-8.
QByteArray csvFile(const QList<LessonRow>& rows);
// The spreadsheet rows of the same ten columns.
platform::ResultSet exportRows(const QList<LessonRow>& rows);

// Penalised students: no, sinif, adisoyadi, ceza1, ceza2, anne_id.
platform::ResultSet penaltyList(const platform::ResultSet& students, bool byDate);

// Statistics.
struct Months {
    QStringList captions;  // yil_ay_c
    QStringList keys;      // yil_ay_n
    QList<QPair<int, int>> yearMonth;
};
Months statisticsMonths(const QList<LessonRow>& lessons);
QStringList criteria(const Months& m);
// istatistik of students or teachers, ordered by criterion (1 name, 2 total, 3 average,
// 3 + m month m). Lessons before the months shown count nowhere.
platform::ResultSet statistics(const QList<LessonRow>& lessons, const Months& m, bool students, int criterion);
// Drill-down list of one person: month position (0 = the whole season), newest first.
platform::ResultSet drillDown(const QList<LessonRow>& lessons, bool students, qint64 id, int year, int month);

// Why a drill-down may not run (empty = it may): no person, or a month key (yil_ay_n)
// whose year is before 2020 or whose month is outside 1..12; an empty key is the season.
QString drillRefusal(qint64 id, const QString& monthKey);

// A homework record's end date: start plus the days in ks_saat1.
QDate homeworkEnd(QDate start, const QString& ks_saat1);

}  // namespace one_to_one
