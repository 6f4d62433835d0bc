#pragma once
// Batch work on ticked students without its screen: the picker's lists (cur_ogrenci,
// sinifm, maden), the class change, labels, names on exam papers, the one-to-one lesson
// list, the SMS text merge and the homework and question-solving rows.

#include "platform/table/resultset.h"
#include "platform/text/entered.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace students {

inline const QString kPickerStudents = QStringLiteral("cur_ogrenci");
inline const QString kPickerClasses = QStringLiteral("sinifm");
inline const QString kPicked = QStringLiteral("maden");
inline const QString kBatchClasses = QStringLiteral("sinifmm");
inline const QString kLabels = QStringLiteral("etiket");
inline const QString kHomework = QStringLiteral("cur_odev");

// ---- picker --------------------------------------------------------------------------

// The operation code as the forms compare it: trimmed, in capitals, its letter case of no
// account ("etiket", "ETİKET" and "ETIKET" are one code: the i letters fold as in codes).
QString batchMode(const QVariant& rapor);
// The action button's caption of a mode ("..." for an unknown one).
QString pickerCaption(const QString& mode);
// The title of the batch form's page of a mode (empty for "SORU"/"ODEV": the page sets it).
QString batchTitle(const QString& mode);

// The picker's student columns, in field order (secim, no, adisoyadi, grup, ogr_id, ...).
QList<platform::ColumnDef> pickerColumns(const platform::ResultSet& students);
// The opening of the picker: closes the local result sets unless the mode is ODEV/SORU, sets
// ak_kosul_o, ilktar, sontar, reads the students of the list in force into cur_ogrenci and
// builds sinifm. False when the read failed (hata holds the message).
bool openPicker();
// cur_ogrenci from rows read from the student table (names not empty, in name order).
void buildPickerList(const platform::ResultSet& read, platform::ResultSet& students);
// sinifm from cur_ogrenci (one row a distinct grup, in class order) and each sinifyer.
void buildPickerClasses(platform::ResultSet& students, platform::ResultSet& classes);
// Ticks or unticks one student; its class's mesajli follows.
void setTick(platform::ResultSet& students, platform::ResultSet& classes, int row, bool on);
// Ticks or unticks every student in view, then counts mesajli again over the whole list.
void setTickAll(platform::ResultSet& students, platform::ResultSet& classes, bool on);
// maden from the ticked rows of the whole list, in name order, numbered in sira;
// degisken1 := "ogrenci".
void buildPicked(const platform::ResultSet& students, platform::ResultSet& picked);

// ---- class change --------------------------------------------------------------------

// sinifmm: the classes of the institution and season in force, by name.
bool readBatchClasses();
inline const QString kClassChangeFailed = QStringLiteral("Öğrenci SQL bağlantı Sorunu ");
QString classChangeQuestion(const QString& className);
struct ClassChangeResult {
    int changed = 0;
    QStringList failed;  // names of the students whose row was not changed, each with the notice text
};
// Updates sinif, seviye and bolum of every picked student's row of the institution in force;
// a row that is not there or cannot be updated is named. Sets sinifdegisti.
ClassChangeResult changeClass(const platform::ResultSet& picked, const QString& sinifadi, const QVariant& seviye,
                              const QString& bolum);

// ---- labels, exam papers, one-to-one list --------------------------------------------

// Label choices 1..5 (what the lines hold) and forms 1..2.
const QStringList& labelContentChoices();
const QStringList& labelFormChoices();
QString labelLayout(int form);
// et_ifade, et_degisken and etiket from maden by the content choice.
void buildLabels(const platform::ResultSet& picked, int content, platform::ResultSet& out);
// "Etüt listeleri": sill of the season's lessons in the period (an invalid date sets no
// bound, both ends included, derstur < 9) of the picked students; baslik. False when the
// read failed.
bool buildLessonList(const platform::ResultSet& picked, const QDate& from, const QDate& to);

// ---- SMS text merge ------------------------------------------------------------------

inline constexpr int kMergedTextWidth = 252;
inline const QString kNamePlaceholder = QStringLiteral("<< ad >>");
inline const QString kNumberPlaceholder = QStringLiteral("<< no >>");
QString mergeText(const QString& text, const QString& name, const QString& number);
// sill for the composer from maden; false (nothing built) when the trimmed text has three
// characters or fewer. Sets mesajkim and baslik.
bool buildMessageBatch(const platform::ResultSet& picked, const QString& text);

// ---- homework and question solving ---------------------------------------------------

struct HomeworkEntry {
    QDate date;
    // The texts as the entry gives them: typed (saved without blanks at their ends), or kept
    // as stored while the user left their field alone.
    platform::Entered teacher;
    qint64 teacherId = 0;
    platform::Entered lesson;
    int lessonId = 0;
    platform::Entered topic;
    qint64 topicId = 0;
    platform::Entered hall;
    qint64 hallId = 0;
    int hour1 = 0, minute1 = 0, hour2 = 0, minute2 = 0;
    int count = 0;    // questions
    int days = 7;     // homework
    int score = 0;
};
inline constexpr int kTopicWidth = 150;
inline constexpr int kMaxCountScore = 999;
// Wraps a time field: past the top gives 0, below 0 the top.
int wrapField(int value, int top);
// "tarih hatalı!" when the date lies more than 100 days before today, else "".
QString checkHomeworkDate(const QDate& date, const QDate& today);
// The entry's texts and numbers as the columns hold them, or the message of the first
// value that does not fit.
QString checkHomeworkEntry(const HomeworkEntry& e);
// The columns written for one student (kind 1 question solving, 2 homework).
QList<QPair<QString, QVariant>> homeworkColumns(const HomeworkEntry& e, int kind, const platform::ResultSet& picked,
                                                 int row);
struct HomeworkSaveResult {
    int written = 0;
    QStringList failed;  // names of the students whose row was not written
};
// Writes one row a picked student (updateRecNo 0 = inserts, else the update of that row),
// mirrored into cur_odev. Rows written leave `picked`, so a second save writes only the
// failed ones.
HomeworkSaveResult saveHomework(const HomeworkEntry& e, int kind, platform::ResultSet& picked, qint64 updateRecNo);
// "<count right-aligned in 10> adet kayıt yapıldı".
QString homeworkSavedText(int count);
// The lesson list of a teacher (cur_ders): the teacher's branches with a code above 0, or
// every lesson of adersler.
void fillLessons(const platform::ResultSet& teachers, qint64 teacherId, platform::ResultSet& lessons);
// The date shown and saved for a scored entry: its own when its year is after 2020.
QDate scoredEntryDate(const QDate& stored, const QDate& today);

}  // namespace students
