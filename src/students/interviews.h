#pragma once
// Parent interviews and notes of one student, without a screen: what the register hands
// over to the list, reading the list, the entry as the entry form edits it, and its save
// through the row writer mirrored into cur_gorusme.

#include "platform/table/resultset.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace students {

inline const QString kInterviewList = QStringLiteral("cur_gorusme");
inline const QString kInterviewTitle = QStringLiteral("Görüşmeler");
inline const QString kInterviewReadFailed = QStringLiteral("SQL Dosya Hatası.. ");
inline constexpr int kInterviewReadFailedSeconds = 4;
inline const QString kInterviewLayout = QStringLiteral("webyazici1\\gorusMErapor");
inline constexpr int kInterviewTextLimit = 500;
inline constexpr int kInterviewPartWidth = 250;
inline constexpr int kInterviewPersonLimit = 25;
inline constexpr int kInterviewRelationLimit = 10;
inline constexpr int kInterviewPhoneLimit = 12;

enum class InterviewKind { Interview = 1, Note = 2 };

// The register's hand-over for the student of `row` of the list: degisken5 ("1" or "2"),
// ak_oid, ak_oad, ak_ono, ak_osin, ak_otc, ak_otel and the contact person chosen by velikim
// (ak_vid, ak_vad, ak_vtc, ak_vtel). False (nothing set) without a student.
bool handOverInterviews(const platform::ResultSet& list, int row, InterviewKind kind);

// The kind in degisken5 (1 unless it says "2").
InterviewKind interviewKind();

// The header box: ak_ono, three blanks, ak_oad, three blanks, ak_osin.
QString interviewHeader();

// Reads the student's entries of the kind in force, in the active institution and season,
// into cur_gorusme. False when the read failed.
bool loadInterviews();

struct InterviewEntry {
    QDate date;
    QString text;  // up to 500 characters
    QString gorusulen, yakin, telefon;
};

// A new entry (date today) or the current row of cur_gorusme (aciklama + aciklama2).
InterviewEntry newInterviewEntry(const QDate& today);
InterviewEntry interviewEntryFromRow(const platform::ResultSet& rs, int row);

// The check of a save: the date message when the date is empty, then the text message;
// empty when the entry can be saved.
QString checkInterviewEntry(const InterviewEntry& e);

// Writes the entry through sql_yaz into sql_gorusme, mirrored into cur_gorusme: insert when
// sql_yer is 0, else the update of that rec_no (which must be the current row of
// cur_gorusme). Returns g().hata ("0" on success, or the check's or writer's message).
QString saveInterview(const InterviewEntry& e, InterviewKind kind, const QDateTime& now);

// The mother's or father's name (within 25 characters) and mobile number (its ten digits,
// empty when the row holds no mobile number) of the list row, for the contact options.
struct InterviewContact {
    QString name, phone;
};
InterviewContact parentContact(const platform::ResultSet& list, int row, bool mother);

}  // namespace students
