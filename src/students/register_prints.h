#pragma once
// The register's attendance, one-to-one, message and check pages and its prints, exports and
// hand-offs without their screen: the result sets each button hands to a layout or a form,
// and the few writes of these pages.

#include "platform/table/resultset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace students {

// Names of the local result sets made here.
inline const QString kLessonAttendance = QStringLiteral("cur_devam");
inline const QString kDailyAttendance = QStringLiteral("devsil");
inline const QString kOneToOne = QStringLiteral("silbirebir");
inline const QString kSentMessages = QStringLiteral("cur_mesaj34");
inline const QString kSameName = QStringLiteral("tek_ogrenci");
inline const QString kPrintRows = QStringLiteral("sill");
inline const QString kFeeAccount = QStringLiteral("curmeb");

// ---- attendance ----------------------------------------------------------------------

// Cells count by kind: core::attendanceCount (core/attendance_kinds.h).

// "Ders Bazında Devamsızlık Raporu": cur_devam of the student's lessons from `from` on (an
// invalid date keeps every row), ordered by date and numbered in sira, empty cells of hours
// 1..12 made empty texts, the counts into g().degisken. False when the read failed (hata
// holds the message).
bool buildLessonAttendanceReport(qint64 recNo, const QDate& from);
// "Ders Bazında Devamsızlık İşlemleri": ak_oad, ak_ono, ak_osin from the current row, every
// row of the student in cur_devam with sira, empty cells of hours 1..maxsaat made empty
// texts, the first row current. False when the read failed.
bool handOverLessonAttendance(const platform::ResultSet& list, int row);
// "Günlük Devamsızlık Raporları": ogr_sql_yer and devsil (every column plus ogr_id).
bool buildDailyAttendanceReport(qint64 recNo);

// ---- one-to-one ----------------------------------------------------------------------

// "Birebir Raporları": silbirebir of the student's booked lessons of the season, degisken1
// := "ogrenci". False when the read failed (hata := "Sql Bağlantı Hatası - birebir").
bool buildOneToOneList(qint64 recNo);
inline constexpr int kFigureDigits = 4;
// The two one-to-one figures: each box at most four digits ("" when both are acceptable,
// otherwise the message). An empty box counts 0.
QString checkOneToOneFigures(const QString& b1, const QString& b2);
// Writes bbucret1 and bbucret2 of the student through the row writer, mirrored into the
// register's list. Returns hata ("0" on success).
QString saveOneToOneFigures(qint64 recNo, const QString& b1, const QString& b2);

// ---- messages sent to the student ----------------------------------------------------

struct MessageTicks {
    bool ogrenci = true, anne = true, baba = true, veli = true;
};
// cur_mesaj34 of the messages sent to the student of the current row, of the institution
// in force and any season, limited by the ticks; degisken1 := the name, degisken2 :=
// "ogrencivar". False when the read failed.
bool buildStudentMessages(const platform::ResultSet& list, int row, const MessageTicks& ticks);
// Keeps the rows sent to one of `phones` (the others are removed).
void keepMessagesTo(platform::ResultSet& messages, const QStringList& phones);

// ---- same-name check ("Kontrol") -----------------------------------------------------

struct CheckLine {
    qint64 recNo = 0;
    int group = 0, season = 0, institution = 0;
    int feeRows = 0;  // -1 when the count could not be read
};
inline constexpr int kCheckLines = 5;
// The first five student rows of this name in any season, group and institution, with
// their fee-account row counts. False when the read failed (hata holds the message).
bool readSameName(const QString& name, QList<CheckLine>& lines);
// The fee-account rows of one student record (every column, every season) into `out`.
bool readFeeRows(qint64 recNo, platform::ResultSet& out);
// The first record button: the typed code must equal the configured access code, which
// must be set; the record number must be above 0.
bool mayOpenCheckedRecord(const QString& typedCode, const QString& configuredCode, qint64 recNo);

// ---- list prints, documents, export --------------------------------------------------

enum class ListPrint { Isim, Isim2, AdresTel, Fotografli, Cizelge, Yoklama, GeldigiOkul };
struct ListPrintInfo {
    QString caption;
    QStringList columns;  // empty = every column
    QStringList order;
    QString layout;
};
const ListPrintInfo& listPrintInfo(ListPrint p);
inline constexpr ListPrint kListPrints[] = {ListPrint::Isim, ListPrint::Isim2, ListPrint::AdresTel, ListPrint::Fotografli,
                                            ListPrint::Cizelge, ListPrint::Yoklama, ListPrint::GeldigiOkul};

struct DocumentInfo {
    QString caption, layout;
};
const QList<DocumentInfo>& documentPrints();

// Columns the prints, the export and the fee account never carry: the student login.
bool isLoginColumn(QStringView column);
// The rows of the list that pass its filter, in its present order, with `columns` (every
// column but the login ones when empty), into `out`.
void copyListRows(const platform::ResultSet& list, const QStringList& columns, platform::ResultSet& out);
// sill of a list print: the filtered rows with the print's columns in its order.
void buildListPrint(const platform::ResultSet& list, ListPrint p);
// sill of a document: the current row (every column but the login ones).
bool buildDocument(const platform::ResultSet& list, int row);
// The export's rows: the filtered rows in the list's order, every column but the login ones.
platform::ResultSet exportRows(const platform::ResultSet& list);

// ---- fee account ---------------------------------------------------------------------

// "Muhasebe İşlemleri": ak_oid, ak_burs; for a student (rec_no > 0) curmeb and the student
// and payer globals. False without a student.
bool handOverToAccounts(const platform::ResultSet& list, int row);

}  // namespace students
