#pragma once
// The general data of one student as the add and edit popup enters it: defaults of a new
// student, the values of a stored row (with the full name split when the parts are
// missing), the columns a save writes, the automatic student number and the save itself.

#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace students {

struct StudentEntry {
    QString no;
    QString ograd, ogrsoy;
    QString sinif;
    qint64 sinifid = 0;
    int seviye = 0;
    QString bolum, okul;
    QDate kayittar;
    QString kayittur;
    QString ogrtel1, ogrtel2, ogradr1, ogradr2, ogradr3, ogrmail;
    QString cins, ogrkan, ogkimno, dogyer;
    QDate dogtar;
    QString nufil, nufilce, nufmah, nufcilt, nufsayfa, nufsira, veryer, vertar;
    QString ulke, aciklama;
};

const QStringList& registrationKinds();  // "YENİ KAYIT", "KAYIT YENİLEME"
const QStringList& sexes();              // "ERKEK", "KIZ"
const QStringList& bloodGroups();        // "A RH +" ... "AB RH -"

// A new student: school code "001", today's registration, "YENİ KAYIT", "Türkiye".
StudentEntry newStudentEntry(const QDate& today);
// The stored values of a row of the student list.
StudentEntry studentEntryFromRow(const platform::ResultSet& rs, int row);

// First name and surname from a full name (trailing blanks removed): split at its last
// blank when it is longer than 2 characters and holds one; otherwise both empty.
std::pair<QString, QString> splitFullName(const QString& full);
// Trimmed first name, one blank, trimmed surname.
QString joinFullName(const QString& ograd, const QString& ogrsoy);
// Who saved and when: the first 20 characters of the name, blank-padded, then dd/mm/yyyy.
QString saveStamp(const QVariant& name, const QDate& today);
// "sezon" followed by the last two digits of the season.
QString seasonFlagColumn(int season);
// A date as the student row keeps it: dd/mm/yyyy, or the empty-date text.
QString dateText(const QDate& d);
// Width of a varchar column of the student table (0 when unknown).
int studentColumnWidth(const QString& column);

// The columns a save writes, in the writer's order. A new student is written in group 0;
// an edited one keeps its group.
platform::Params studentColumns(const StudentEntry& e, bool isNew, int season, const QString& stamp);
// "" when every value fits its column, otherwise the message that names the field.
QString checkStudentEntry(const StudentEntry& e);

// ---- automatic numbering -------------------------------------------------------------

inline const QString kNumberReadFailed = QStringLiteral("Sql Bağlantı Hatası - otomatik no");

struct NumberClaim {
    enum Status { Claimed, Manual, Failed } status = Failed;
    qint64 number = 0;         // the number drawn
    qint64 settingsRecNo = 0;  // the settings row it was drawn from
    QString oldText, newText;  // counter before and after
};

// Draws the next student number from the institution's kind-37 row: reads the counter
// (0 counts as 1) and advances it in one statement that only succeeds while the counter
// still holds what was read, so two stations never draw the same number. Manual when the
// counter says numbers are typed by hand.
NumberClaim claimStudentNumber(platform::Connection& c, const QString& table, const QVariant& institution,
                               int maxAttempts = 50);
// Puts the counter back after the student could not be saved, unless another station has
// drawn a number since.
bool giveBackStudentNumber(platform::Connection& c, const QString& table, const NumberClaim& claim);

// Saves the popup's student: g().ogr_sql_yer 0 inserts, otherwise updates that row;
// mirrored into cur_ogrenci. A new student under automatic numbering gets the number drawn
// at this moment (written into e.no). After an insert ogr_sql_yer and sql_yer hold the new
// rec_no, so a further save changes that row. Returns g().hata ("0" on success).
QString saveStudent(StudentEntry& e, const QDate& today);

}  // namespace students
