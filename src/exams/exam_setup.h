#pragma once
// Exam set-up without a screen: the exam list of one exam type (its reads, grade choice, row
// globals, deletion and the hand-over to the results workbench), the exam definition, the
// answer keys with their print rows, and the sub-lessons of the questions.
//
// Every form works on the current row of cur_sinav and writes through opf::sql_yaz with
// cur_sinav as its mirror.

#include "platform/text/entered.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace sinav {

// --- Exam list (sss_zuv) ---------------------------------------------------------------

// Grade choices "...", "1.SINIF" .. "11.SINIF", "12.SINIF veya MEZUN" (value = index).
QStringList gradeChoices();

// Opening: closes every local result set, loads the model of g().ak_sinav and reads
// cur_ogrenci, cur_txt and cur_sinav (each only while the reads before it succeeded);
// ak_sinif becomes 0. Returns g().hata: "0" or the message of the failed read.
QString zuvOpen();
// Grade change: ak_sinif, ogrenci2 rebuilt, cur_sinav filtered to the grade, first row, the
// row globals.
void zuvGrade(int grade);
// Row change: sql_yer, ak_sinav_id, ak_sinav_ad, ak_sinav_tar, ak_sinav_ac, ak_konuno from
// the current row of cur_sinav (0 and empty texts without one).
void zuvRowGlobals();

// What the permission flags leave the user on the list.
struct ZuvRights {
    bool viewOnly = false;   // flag 9 allowed and 8 refused: row actions that change data do nothing
    bool canCreate = false;  // flag 8
};
ZuvRights zuvRights();

// The question "Sil" asks for the current row; empty when the row cannot be deleted.
QString zuvDeleteQuestion();
// Deletes the current exam (its season lowered by 50). True when written: the row then leaves
// cur_sinav and `notice` holds the text to show. False leaves g().hata as the writer left it.
bool zuvDelete(QString* notice);
// "Git": row globals, model again for the exam, _dogyan from the row, cur_sele1 read with a
// leading sira 0. False with "Sonuçlar dosyası SQL hatası" in g().hata when the read fails.
bool zuvGo();

// --- Exam definition (sss_yenisnv) -----------------------------------------------------

struct ExamDefinition {
    QString sinavadi, aciklama;
    int dogyan = 0;        // 0..4
    int renk = 2;          // 1 open, 2 closed
    QDateTime saat1, saat2;
    // The pool's references: a typed one without blanks at its ends, a kept one as stored.
    platform::Entered sinavlinka, sinavlinkb;
    int darum_b = 0;       // minutes, 0 = no limit
    int konuno = 0;        // topic-bank lesson (type 5)
};

inline constexpr int kExamNameMax = 20;
// The width of the stored name: a longer stored name (a transfer's) is kept to it.
inline constexpr int kExamNameColumn = 30;
inline constexpr int kExamNoteMax = 30;
inline constexpr int kMinutesMax = 999;

// The penalty options, option n = penalty n.
QStringList penaltyChoices();
// The values a form opens with for g().sql_yer / g().gelen (new, edit or online mode); edit
// and online modes set g()._dogyan from the row. `now` is the start and end of a new exam.
ExamDefinition definitionOpen(const QDateTime& now);
// "dd.MM.yyyy" of the start, whatever the locale.
QString examDateText(const QDateTime& start);
// Saves through sql_yaz (insert for sql_yer 0, update otherwise) mirrored into cur_sinav.
// Returns g().hata.
QString definitionSave(const ExamDefinition& d);
// The field text after the pool form closed with `havuzAd` left in havuz_ad.
QString pickedReference(const QString& field, const QString& havuzAd);

// --- Answer keys (sss_anahtar) ---------------------------------------------------------

// keys[b][t]: booklet b (0 A .. 3 D), test t (1..maxtest).
using Keys = std::array<std::array<QString, 13>, 4>;
// The keys of the current cur_sinav row, each cut to its test's slots.
Keys storedKeys();
// Writes the 4 x maxtest key columns (a, b, c, d; tests in order) into the current exam row;
// on success rebuilds the question index. Returns g().hata.
QString keysSave(const Keys& keys);
// Builds "sill" (adeger, ane) from the stored keys of booklets A and B.
void keysPrintRows();
// The ruler: the last digits of positions 1..n.
QString ruler(int n = 100);

// --- Sub-lessons (sss_sorusayi) --------------------------------------------------------

// Model and index for the current cur_sinav row (the penalty in force kept), then this
// form's own sorsay: one row a slot.
void subLessonsOpen();
// Assigns choice x (1..5; 5 = none) to slot row `row` of sorsay; the index and r_ssgercek
// follow.
void subLessonAssign(int row, int x);
// The test<t>ss strings of the index in memory.
QStringList subLessonStrings();
// Writes them mirrored into cur_sinav. Returns g().hata.
QString subLessonsSave();
// Closing without a save: the index again from the stored row.
void subLessonsDrop();

}  // namespace sinav
