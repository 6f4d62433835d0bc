#pragma once
// The student register without its screen: the register settings row (settings kind 37),
// loading the lists, the two orders, type-ahead, the next-match search over nine fields and
// the class filter. Everything after loading works on the local result set cur_ogrenci.

#include "platform/table/resultset.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace students {

// Names of the local result sets of the register.
inline const QString kStudents = QStringLiteral("cur_ogrenci");
inline const QString kClasses = QStringLiteral("cur_sinif");
inline const QString kClassCounts = QStringLiteral("cur_sinif0");
inline const QString kSettings = QStringLiteral("curdemir");
inline constexpr int kRegisterSettingsKind = 37;

// Names of the two local orders of cur_ogrenci.
inline const QString kNameOrder = QStringLiteral("isim");
inline const QString kNumberOrder = QStringLiteral("no");

// ---- register settings (kind 37) -----------------------------------------------------

// The numeric value of a stored next-number text: -1 when it holds no value or no number.
qint64 numberSetting(const QVariant& uu9);
// A number as the student number and the counter store it: right-aligned in ten.
QString rightAligned10(const QString& text);

// Reads the institution's kind-37 row into curdemir, creating the default row when there is
// none, and fills sc_sql_yer, sorucevap, siradakino and devraportar. Returns "*" or the
// message of the failed step.
QString loadRegisterSettings();

// ---- loading -------------------------------------------------------------------------

// The whole opening: closes every local result set, resets the register globals, reads
// the settings, the classes of the season and the students of the list in force
// (ak_kosul_a_s), builds the class counts and the orders. Leaves the outcome in hata ("*"
// when every step succeeded) and returns it.
QString loadRegister();

// Title box: previous season right-aligned in ten, " - ", season, five blanks, list title.
QString registerTitle(int season, const QString& listTitle);

// cur_sinif0 from the list: one row a class name of `sinif` (sinifadi, sinifadet).
void buildClassCounts(const platform::ResultSet& students, platform::ResultSet& out);

// rec_no of the current row; 0 when the list is empty or the pointer is past its end.
qint64 currentRecNo(const platform::ResultSet& rs);
// Makes the row with this rec_no current; false when it is not in the set.
bool goToRecNo(platform::ResultSet& rs, qint64 recNo);

// ---- orders and type-ahead -----------------------------------------------------------

// Defines the name and number orders on cur_ogrenci.
void defineRegisterOrders(platform::ResultSet& rs);
// Puts the number order (true) or the name order in force; the current row stays.
void setNumberOrder(platform::ResultSet& rs, bool byNumber);

enum class TypeKey { Other, Escape, Backspace, Char };
// What a key press means to the type-ahead. Only the space and characters above code 64
// (letters, Turkish letters included) extend the text; digits and most punctuation do not.
TypeKey classifyKey(int qtKey, const QString& text);

// One type-ahead step: Backspace shortens `ara`, a character extends it; then the text is
// looked up as the beginning of the key of the order in force among the rows that pass the
// filter. Not found: `ara` is emptied and the first row becomes current. Returns whether a
// row was found.
bool typeAheadStep(platform::ResultSet& rs, QString& ara, TypeKey key, QChar c = QChar());

// ---- next-match search ---------------------------------------------------------------

enum class SearchField { AdiSoyadi, Soyadi, No, TcKimlik, VeliAdi, AnneAdi, BabaAdi, Telefon, Adres };
// The entries of the field list, in the order of SearchField.
const QStringList& searchFieldNames();
// The text the search compares for one row: the columns of the field trimmed and in
// capitals, several joined with a lower-case "x".
QString comparedText(const platform::ResultSet& rs, int row, SearchField field);

enum class SearchResult { TooShort, Found, NotFound };
inline constexpr int kSearchNoticeSeconds = 3;
inline const QString kSearchTooShort = QStringLiteral("Aramak istediğiniz ifadeyi en az 3 harfli girmelisiniz");
// From the row after the current one, in the order in force and among the rows that pass
// the filter, wrapping after the last; the current row is tried last. A match becomes
// current; without one the current row stays.
SearchResult searchNext(platform::ResultSet& rs, SearchField field, const QString& typed);

// ---- filters -------------------------------------------------------------------------

// The filter in force over cur_ogrenci as the register's captions show it: a class filter
// ("Sınıf Adı :" and the class) or a value chosen in the count popup. Filters do not
// combine: each replaces the one before. Empty heading = no filter.
struct RegisterFilter {
    QString heading, value;
};
RegisterFilter& registerFilter();
inline const QString kClassFilterHeading = QStringLiteral("Sınıf Adı :");

// A value filter (count popup): replaces the filter in force; the current row moves to the
// first row of the filtered list when it does not pass.
void setValueFilter(platform::ResultSet& rs, const QString& heading, const QString& value,
                    platform::ResultSet::RowPredicate keep);

// True when the row's sinif or one of sinif1..sinif5, trimmed, equals the class name.
bool inClass(const platform::ResultSet& rs, int row, const QString& className);
// Filter in force := rows of that class (trimmed name); the current row moves to the first
// row of the filtered list when it does not pass.
void setClassFilter(platform::ResultSet& rs, const QString& className);
// No filter; the first row becomes current.
void clearRegisterFilter(platform::ResultSet& rs);

}  // namespace students
