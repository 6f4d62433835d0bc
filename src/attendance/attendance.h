#pragma once
// Attendance without a screen: the reads of the daily table (g().sql_devam7) and of the
// per-lesson table (g().sql_devam), the lists the screens hand each other, the save passes
// and the counts. Every function works on result sets handed in or on named result sets.

#include "platform/table/resultset.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace attendance {

inline const QString kCurOgrenci = QStringLiteral("cur_ogrenci");
inline const QString kDevsil = QStringLiteral("devsil");
inline const QString kCurDev7 = QStringLiteral("cur_dev7");
inline const QString kCurDevam = QStringLiteral("cur_devam");
inline const QString kSill = QStringLiteral("sill");
inline const QString kDevgiris = QStringLiteral("DEVGIRIS");

// Today's date; the tests put a day of their own.
QDate today();
void setTodaySource(std::function<QDate()> source);

// Cell helpers by column name: empty text / 0 for null or a missing column.
QString text(const platform::ResultSet& rs, int row, QStringView column);
qint64 number(const platform::ResultSet& rs, int row, QStringView column);
QDate day(const platform::ResultSet& rs, int row, QStringView column);
void put(platform::ResultSet& rs, int row, QStringView column, const QVariant& value);

// Caption of kind k (1..7) from devamsiz; empty outside.
QString kindCaption(int k);
// The count a per-lesson mark falls under: the first devamsiz entry equal to it (trimmed)
// gives 1..5, entry 6 (the same text as 4) gives 4, "Diğer" and every other text 6; an empty
// mark 0.
int kindIndex(const QString& mark);

// The kind captions the attendance layouts print as headers: dvad1..dvad7 = devamsiz 1..7.
QList<QPair<QString, QVariant>> layoutVariables();

// ---- Reads -------------------------------------------------------------------------------

// The students in force (ak_kosul_a_s and ak_kosul_o, or `condition` when given) into
// cur_ogrenci, by name. `wide` adds the further class memberships sinif2..sinif5.
int readStudents(bool wide = false, const QString& condition = {});
// The day's daily rows (every column and rec_ogr again as ogr_id) into devsil; an empty day
// reads nothing and leaves devsil empty.
int readDayRows(const QDate& day);
// Every daily row of the institution and season into cur_dev7.
int readSeasonRows();
// One student's daily rows from the server, with ogr_id, into devsil.
int readStudentRows(qint64 recOgr);

// ---- Daily overview, entry and SMS list ---------------------------------------------------

// cur_sinif: one row a class of the list (Turkish order), sira, sinif, mevcut, dev1..dev5 = 0.
platform::ResultSet classList(const platform::ResultSet& students);
// Counts of kinds 1..5 of the day's rows into the class rows whose name equals the stored class.
void recount(platform::ResultSet& classes, const platform::ResultSet& devsil);
// DEVGIRIS: the students of `aktifsinif` ("Tümü" = all) in name order, ticks from devsil.
platform::ResultSet entryList(const platform::ResultSet& students, const QString& aktifsinif,
                              const platform::ResultSet& devsil);
// secildi: a tick set clears the row's other ticks; a tick cleared leaves no kind.
void tick(platform::ResultSet& devgiris, int row, int kind, bool on);

struct SaveOutcome {
    int written = 0;
    int failed = 0;
    QString lastError;
};
// The daily save pass over DEVGIRIS (see the entry form). Rows inserted are appended to
// devsil, and before an insert the student's row of the day is looked up again on the
// server, so a repeated save, or another copy's save, updates instead of inserting again.
SaveOutcome saveDaily(const platform::ResultSet& devgiris, platform::ResultSet& devsil, const QDate& day);

// The daily message list from the day's rows with a kind (one class or "Tümü").
platform::ResultSet dailySmsList(const platform::ResultSet& devsil, const QString& aktifsinif);
// The daily message text of a kind code "1".."5"; empty for any other code.
QString dailyText(const QString& code, const QString& name, const QDate& day);
// The list screen's opening: "Ok" rows unticked; for the daily list (`daily`) dv_2 and sms
// from the code.
void prepareSmsList(platform::ResultSet& sill, bool daily, const QDate& day);
// Phones of each row's student, found in `students` by rec_no = the row's `idColumn`.
void fillPhones(platform::ResultSet& sill, const platform::ResultSet& students, const QString& idColumn);

// ---- Daily reports ------------------------------------------------------------------------

// cur_sayilar / cur2_sayilar: the students (of `cls`, when given) by name with their counts of
// kinds 1..6 over the rows from `from` to `to` (invalid = open) of `cls` (stored class).
platform::ResultSet studentCounts(const platform::ResultSet& students, const platform::ResultSet& rows,
                                  const QDate& from = {}, const QDate& to = {}, const QString& cls = {});
// cur_tarih: one row a date with a row, newest first, with counts of kinds 1..6.
platform::ResultSet dateCounts(const platform::ResultSet& rows);
// devsil of one student out of cur_dev7 (with ogr_id), in its order.
platform::ResultSet studentRows(const platform::ResultSet& rows, qint64 recOgr);
// sill of one date out of cur_dev7, by stored class and name, phones by rec_ogr.
platform::ResultSet dateList(const platform::ResultSet& rows, const platform::ResultSet& students, const QDate& day);

// ---- Per-lesson ---------------------------------------------------------------------------

// The lesson slots that can be chosen: 1 .. maxsaat.
bool hourInUse(int hour);
// Reads one class's rows of `day` into cur_devam.
int readLessonClassDay(const QString& sinif, const QDate& day);
// gecici: the registered students of the class through sinif..sinif5, by number as text,
// kinds of hours 1..maxsaat from cur_devam (chosen hour whole, the others their first letter).
platform::ResultSet lessonEntryList(const platform::ResultSet& students, const QString& sinif,
                                    const platform::ResultSet& curDevam, int hour);

struct LessonChoice {
    QString sinif;
    qint64 sinifId = 0;
    qint64 teacherId = 0;
    QString lesson;
    int hour = 0;
    QDate day;
};
// Writes the marked rows of gecici (kaydet = 1); see the entry form.
SaveOutcome saveLesson(platform::ResultSet& gecici, const LessonChoice& choice);

// The per-lesson rows of `day` (of one class when `sinif` is not empty) into `out`.
int readLessonDay(const QDate& day, const QString& sinif, platform::ResultSet& out);
// The hub's message list (sill) from those rows, by class and name.
platform::ResultSet lessonSmsList(const platform::ResultSet& rows, const QDate& day);

// Reports of the per-lesson table.
struct LessonReportData {
    // cur_devam: the season's rows as read; its view holds the marked rows of students in the
    // register. student[row] is the row's student (index into the three lists), -1 when none.
    platform::ResultSet rows;
    std::shared_ptr<std::vector<int>> student;
    QStringList no, name, cls;     // the register's number, name and present class
    std::vector<int> nameRank;     // a student's place in Turkish name order
    QStringList classes, lessons;  // cur_sinif, cur_ders
};
// Reads students and rows; false when a read failed (the lists stay empty).
bool readLessonReport(LessonReportData& data);
// Builds cur_devam from the season's rows and the students (rec_no, no, adisoyadi, sinif).
void prepareLessonReport(LessonReportData& data, platform::ResultSet seasonRows, const platform::ResultSet& students);
struct LessonFilter {
    QString sinif, lesson;
    QDate from, to;
    bool byName = false;  // false: date then name
};
platform::ResultSet lessonReportList(const LessonReportData& data, const LessonFilter& f);  // cur_devam4
platform::ResultSet lessonReportCounts(const platform::ResultSet& list);                    // cur_devam3

// One student's editor: writes no, sinif, adisoyadi and the kinds of hours 1..maxsaat of
// row `row` of `rows`; outcome in g().hata, mirrored into the row on success.
bool saveEditorRow(platform::ResultSet& rows, int row, const QStringList& kinds);

// The teacher's screen.
int readTeacherDay(qint64 teacherId, int weekday);  // into cur_dersprog
struct HourLine {
    bool enabled = false;
    QString caption, sinif, lesson;
    qint64 sinifId = 0;
    int lessonId = 0;
};
// Lines 1..count (index 0 unused) from cur_dersprog.
QList<HourLine> teacherHours(const platform::ResultSet& rows, int count);
// The number of lines of the teacher's screen: 12, or maxsaat when higher.
int teacherLines();

}  // namespace attendance
