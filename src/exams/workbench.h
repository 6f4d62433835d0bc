#pragma once
// What the results workbench does to an exam's result rows (cur_sele1) apart from scoring
// and saving: the filter lists and choices, type-ahead, deletions, taking a student from the
// level list, manual entry, the absentee list, the class graph's working set, the student
// picker's start and search, and merging a partner exam's results.

#include "platform/table/resultset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace sinav {

// The key by which school, department and class values are one group, as scoring groups
// them: trimmed, letter case folded ("MRK", "mrk " and "Mrk" are one school).
QString groupKey(QStringView value);

// okulsinifadet: l_okul, l_bolum, l_sinif from all rows ("Tümü" first, then the distinct
// trimmed values in ascending order, one a group as first seen); the choices back to "Tümü", the conditions to ".t.".
void okulsinifadet(const platform::ResultSet& sele1);
// A choice in list 1 (okul), 2 (bolum) or 3 (sinif): the globals of that list take it.
void chooseFilter(int list, const QString& value);
// The row condition of the three choices in force (hangiokul, hangibolum, hangisinif); an
// empty function when all three are "Tümü".
platform::ResultSet::RowPredicate choiceFilter();
// Applies the choices in force to `sele1` and numbers sira over the rows shown.
void applyChoices(platform::ResultSet& sele1);

// Type-ahead over the name order: `key` is a character typed (a blank or a code above 64),
// or QChar(127) for Backspace; anything else changes nothing. Returns true when it counted.
bool typeAhead(platform::ResultSet& sele1, QString& text, QChar key);

// One row: a stored row is marked deleted (sinav_id = -ak_sinav_id through sql_yaz) and,
// on success, removed; a row not stored is removed. False, with g().hata, when the writer
// refused; the row then stays.
bool deleteResultRow(platform::ResultSet& sele1, int row);
// Every stored row of the exam marked deleted by one statement, then the set emptied.
// False when the statement fails; nothing changes then.
bool deleteAllResults(platform::ResultSet& sele1);

// The picked student's name, number and identity number into row `row`, skayit 1; ogr_id
// stays as it is.
void takeStudent(platform::ResultSet& sele1, int row, const QString& name, const QString& no, const QString& tc);
// The trimmed isim of a row shown, other than `row`, equals `name` exactly.
bool nameShown(const platform::ResultSet& sele1, const QString& name, int row);

// The fields of manual entry, in the order of the form.
struct ManualEntry {
    QString isim, ogno, okul, sinif, bolum, telefon, kimlikno, ca;
    std::array<QString, 13> testcev;  // 1..maxtest
};
// Stores a manual entry into row `row`, or into a new row when `row` is -1 (its rec_no and
// ogr_id 0): the fields cut to their columns, skayit 1, renk 1. Returns the row.
int storeManual(platform::ResultSet& sele1, int row, const ManualEntry& e, int maxtest);

// The absentees: ogrenci2's students without a row of the exam (girmedi 0), into `sill`
// (secim 1, adisoyadi, no, sinif, okul, rec_no, ogr_id) ordered by adisoyadi.
void absentees(platform::ResultSet& ogrenci2, const platform::ResultSet& sele1, platform::ResultSet& sill);

// The class graph's working set from all rows: a line a class and test, then a line a class
// and point kind, each group by average descending, basari relative to the best class (50).
void classGraph(const platform::ResultSet& sele1, platform::ResultSet& sill);

// The picker's start: the first student (name order) whose adisoyadi begins with the first
// k characters of `isim` as stored, k from 8 down to 1; the first student when none. -1 on
// an empty list.
int pickerStart(const platform::ResultSet& ogrenci2, const QString& isim);
enum class SearchOutcome { Nothing, Found, OnlyCurrent, NotFound };
// "Ara" from the current student on, wrapping; NotFound makes the first student current.
SearchOutcome pickerSearch(platform::ResultSet& ogrenci2, const QString& text);

// --- Merging a partner exam ---------------------------------------------------------------

// The partner type of an exam type (1 -> 1, 3 -> 2, 4 -> 2); 0 for the others.
int partnerType(int type);
// Candidate partner exams into cur_sinav2. The result code of the query.
int loadPartnerExams();
// The partner's result rows (sinav_id = `examRecNo`) into cur_sele1x. The result code.
int loadPartnerResults(qint64 examRecNo);
// Merges `partner` into the rows of `sele1` shown, by ogr_id, for the exam type `type`;
// sets iii on every row visited. Returns the rows that took values. `progress` sees each
// row's isim.
int mergeResults(platform::ResultSet& sele1, const platform::ResultSet& partner, int type,
                 const std::function<void(const QString&)>& progress = {});

}  // namespace sinav
