#pragma once
// Institution definitions: classes and study groups, teachers, lessons and definition
// cards (study halls). Loading the lists, the column and value pairs the edit dialogs hand
// to the row writer, deletion by negating the institution number, and the push of class
// levels and field codes onto the students.

#include "platform/table/resultset.h"
#include "platform/text/entered.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace definitions {

using Fields = QList<QPair<QString, QVariant>>;

// Local result sets of the definition screens.
inline const QString kCurSinif = QStringLiteral("cur_sinif");
inline const QString kCurOgretmen = QStringLiteral("cur_ogretmen");
inline const QString kCurDers = QStringLiteral("cur_ders");
inline const QString kCurKart = QStringLiteral("cur_kart");

// Longest texts the edit dialogs take: what the columns hold, or the shorter length the
// screens ask for.
namespace limits {
inline constexpr int kClassName = 15;     // sinifadi varchar(15)
inline constexpr int kRoom = 20;          // derslik
inline constexpr int kClassHours = 999;   // saat: three characters
inline constexpr int kLevelMax = 13;      // seviye 0..13
inline constexpr int kTeacherName = 20;
inline constexpr int kIdentityNo = 11;
inline constexpr int kMobile = 15;        // ogrtel1 varchar(15)
inline constexpr int kAddress1 = 30, kAddress2 = 30, kCity = 20;
inline constexpr int kMail = 30;
inline constexpr int kSchool = 20;
inline constexpr int kPassword = 8;
inline constexpr int kFeeMax = 9999;      // ucret numeric(4,0)
inline constexpr int kLessonName = 15;
inline constexpr int kLessonShort = 10;
inline constexpr int kHallName = 30;
inline constexpr int kCapacityMax = 9999; // four characters
}  // namespace limits

// ---------------------------------------------------------------- classes and groups

// Class mode ("SINIF", table wwsinif1) or group mode ("GRUP", table wwgrup), from snfgrp.
struct ClassMode {
    bool group = false;
    QString word() const { return group ? QStringLiteral("GRUP") : QStringLiteral("SINIF"); }
    QString table() const;
};
ClassMode classModeFromGlobals();

// Field codes of `bolum` in the order the dialog offers them, and the times of day.
const QStringList& fieldCodes();
const QStringList& timesOfDay();
// Day captions Monday first.
const QStringList& dayCaptions();

struct ClassInput {
    QString name;
    int level = 0;
    QString fieldCode;
    QString timeOfDay;
    QString teacherName;
    qint64 teacherId = 0;
    QString room;
    QDate start, end, exam;  // invalid = empty
    int hours = 0;
    std::array<bool, 7> days{};
    std::array<QString, 3> lessons;
};
// The dialog's fields from a stored row (what is missing or unreadable stays empty).
ClassInput classFromRow(const platform::ResultSet& rs, int row);
// Column and value pairs in the order the row writer gets them.
Fields classFields(const ClassInput& c);

// Loads the classes (or groups) of the institution and season into cur_sinif, by name.
int loadClasses(const ClassMode& mode);

// Pushes each listed class's level and field code onto the students of the institution
// and season whose class name is the class's name (trailing blanks not counting), in list
// order. Stops at the first failure; the classes before it stay done.
struct PushResult {
    bool ok = true;
    int classesDone = 0;
    QString failedClass;  // name of the class whose update failed
};
PushResult pushClassLevels();
// "Güncelleme hatası " and the failed class's name.
QString pushFailureText(const PushResult& r);

// ---------------------------------------------------------------- teachers

inline constexpr int kLevelCount = 13;  // levels 1..12 and graduates

struct TeacherInput {
    platform::Entered name;  // typed: without the blanks at its ends; kept: as stored
    QString identityNo;
    std::array<int, 4> branches{};  // positions 1..46 in adersler, 0 = none
    QString sex;
    QString mobile;
    QString address1, address2, city;
    QString mail;
    QString school;
    // The password to store, as typed (trimmed when hashed); nullopt keeps the stored one.
    std::optional<QString> newPassword;
    qint64 fee1 = 0, fee2 = 0, fee3 = 0;
    std::array<bool, kLevelCount> levels{};
};
// A new teacher: every text empty, no branch, fees 0, every level ticked.
TeacherInput newTeacher();
TeacherInput teacherFromRow(const platform::ResultSet& rs, int row);
// Column and value pairs in the order the row writer gets them. The password goes in only
// when a new one was typed, as its salted hash (an empty text for an empty password).
Fields teacherFields(const TeacherInput& t);
// The level mask: thirteen "1"/"0" characters.
QString levelMask(const std::array<bool, kLevelCount>& levels);
// Branch name of a position in adersler (1..46); empty for 0 or out of range.
QString branchName(int position);
// Position 1..46 of a stored number; 0 when missing or out of range.
int branchPosition(const QVariant& stored);

int loadTeachers();
// The teacher list for a layout: cur_ogretmen's listed rows with every column but the
// password.
platform::ResultSet teacherListForPrint();

// ---------------------------------------------------------------- lessons

Fields lessonFields(const QString& name, const QString& shortName);
// Every lesson of the table, whatever its institution and season, by name.
int loadLessons();

// ---------------------------------------------------------------- definition cards

inline constexpr int kCardStudyHall = 1;
// The card kind in force: kart_no, or the study halls when it was never set.
int cardKindFromGlobals();
// The card's row; a typed name without the blanks at its ends, a kept one as stored.
Fields cardFields(const platform::Entered& name, qint64 capacity, int kind);
// The cards of the institution of this kind, in every season, by name.
int loadCards(int kind);

// ---------------------------------------------------------------- shared

// Marks a master row deleted: its darum_a becomes the negated value given (both bound); a
// missing or zero value (a row added since the list was read) stands for the institution in
// force.
bool softDelete(const QString& table, qint64 recNo, const QVariant& darumA);
// After a deletion: the current row leaves the view and the following row becomes current
// (none when it was the last).
void removeCurrentRow(platform::ResultSet& rs);
// Reorders the rows physically by a text column under Turkish collation (stable), so that
// rows added afterwards stand at the end; the first row becomes current.
void orderRowsBy(platform::ResultSet& rs, const QString& column);

}  // namespace definitions
