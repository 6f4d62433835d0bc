#pragma once
// Institution constants: the address, student numbering, next invoice number, the start
// date of the attendance report, the SMS sender title in force and the SMS account, kept in
// the institution's settings rows of kind 10 (institution) and 37 (register settings).

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

namespace definitions {

inline const QString kCurDemir = QStringLiteral("curdemir");
inline constexpr int kInstitutionKind = 10;
inline constexpr int kRegisterKind = 37;

// What the constants screen shows when it opens.
struct Constants {
    bool readOk = false;
    qint64 rec10 = 0;  // rec_no of the kind-10 row; 0 = none
    qint64 rec37 = 0;  // rec_no of the kind-37 row; 0 = none
    bool manualNumbering = true;
    qint64 nextStudentNo = 0;
    qint64 nextInvoiceNo = 1;
    QDate reportStart;              // invalid = empty
    std::array<QString, 3> titles;  // uu3, uu4, uu5 as stored
    int titleInForce = 0;           // uu13 when 1..3, else 0
    QString smsUser;                // uu1
    QString title1, title2;         // uu3, uu4 (the account boxes)
    QString address;                // uu9 as stored (the address in force is it trimmed)
};

// Reads every kind-10 and kind-37 row of the institution into curdemir and picks the first
// of each kind. On a failed read readOk is false and g().hata holds the reader's text.
Constants loadConstants();

enum class WriteOutcome { Written, NoRow, Failed };
// Updates one column of the settings row `recNo` through the row writer, mirrored into
// curdemir. NoRow when recNo is 0 (nothing written); Failed leaves the writer's text in
// g().hata.
WriteOutcome writeSetting(qint64 recNo, const QString& column, const QVariant& value);

// Stored form of the student numbering: "-1" for manual, else the next number right-aligned
// in ten characters.
QString numberingValue(bool manual, qint64 next);
inline constexpr qint64 kStudentNoMax = 9999999999LL;  // ten digits
inline constexpr int kInvoiceNoMax = 99999;            // numeric(5,0)

// A sender title can be chosen when it has more than two characters besides blanks.
bool titleUsable(const QString& title);

// The typed access code opens the SMS account boxes only when it equals the configured
// code (both trimmed). No configured code opens nothing.
bool accessCodeMatches(const QString& typed);

// The single-date marker the constants screen hands to the date dialog.
QDate singleDateMarker();

}  // namespace definitions
