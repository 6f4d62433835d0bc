#pragma once
// The field-group popup without its screen: which columns each mode edits with the most
// characters a box takes, the values of a mode from the student row, the save through the
// row writer, the labels of the user-defined fields, the exemption mark of the second class,
// the scholarship bounds and the leaving date shown.

#include "platform/table/resultset.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace students {

struct GroupField {
    QString column;
    int limit;  // most characters typed (a stored longer text is kept whole)
};

// The fields of a mode, in the order of the page; empty for a mode without a page ("grup",
// "xbilgi" has the labels instead).
QList<GroupField> groupFields(const QString& mode);
bool hasFieldPage(const QString& mode);

// The caption of user-defined field n (0..4): its label, or "Soru - n" while it has none.
QString fieldCaption(int n);

// The five label boxes of "xbilgi" take at most 30 characters.
inline constexpr int kLabelLimit = 30;
inline const QString kTeacherList = QStringLiteral("cur_ogretmen");
inline const QString kClassList2 = QStringLiteral("cur_sinif2");

// The values of a mode's columns in the row (texts without trailing blanks; bursoran as
// its number; aytar as stored).
QMap<QString, QString> groupValues(const platform::ResultSet& list, int row, const QString& mode);

// Scholarship between 0 and 100.
int clampScholarship(int value);
// The leaving date shown: today when the stored text is no date or its year is before 2020.
QDate shownLeavingDate(const QString& stored, const QDate& today);
// "M": "* " in front, then "** ", then the plain name again; cut to 15 characters.
QString toggleExemption(const QString& name);
// Login name and password from the first 8 and the first 4 characters of a source text
// (identity number, or the trimmed mobile number).
QPair<QString, QString> loginFromPrefix(const QString& source);

// Writes the mode's columns into the student row ogr_sql_yer through sql_yaz, mirrored into
// cur_ogrenci (whose current row becomes that student). The leaving date must be a real
// date ("Hatalı tarih girişi" otherwise). Returns g().hata ("0" on success).
QString saveFieldGroup(const QString& mode, const QMap<QString, QString>& values);

// Updates uu1..uu5 of the register settings row sc_sql_yer; on success sorucevap[n][0]
// take the new labels. Returns whether it succeeded.
bool saveFieldLabels(const QStringList& labels);

// The class list of "Sınıfı - 2": the names of cur_sinif and, when the student's value is
// marked ("*"), that value too; kept in cur_sinif2.
QStringList secondClassList(const platform::ResultSet& classes, const QString& current);

// The teachers' names for "danisman": cur_ogretmen when it is open, otherwise the names of
// the institution and season ordered by name. False (empty list) when they cannot be read.
bool teacherNames(QStringList& out);

}  // namespace students
