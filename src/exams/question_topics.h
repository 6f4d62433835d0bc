#pragma once
// The question topics of an exam over sorsay (konudosyayap): the question's topic lesson,
// the B-number chooser, typed topic codes, the save of the marked rows, the key build of
// booklets A and B, and the spreadsheet template written and read back.

#include <QList>
#include <QString>
#include <functional>

namespace sinav {

// The topic-bank lesson of sorsay row `row` (r_konuno of its test and sub-lesson, or of the
// test when it has none) and that lesson's name.
int soruDersi(int row);
QString soruDersAdi(int row);

// The B numbers the chooser offers for `row`: the A numbers of the questions of its test and
// sub-lesson that are not yet the B number of one of them.
QList<int> bSecenekleri(int row);
// Sets the B number (0 = "Sil") and marks the row changed.
void bAta(int row, int b);
// A typed topic code: the first topic of the question's lesson with that numeric value, or
// no topic; the row is marked changed.
void konuKoduYaz(int row, const QString& typed);

// Writes every marked row (update by rec_no, else insert keeping the new key); returns the
// rows that could not be written (their marks stay).
int zuvKonuKaydet(const std::function<void(int)>& progress = {});

enum class KeyBuild { Done, Unsaved, Failed };
// Keys A and B of every test from the mapping, written to the exam row zuv_sql_yer and
// mirrored into cur_sinav, then the question index rebuilt. Failed leaves the row writer's
// message in g().hata.
KeyBuild anahtarYap();
// The key texts of test `t` as the key build makes them.
QString anahtarA(int t);
QString anahtarB(int t);

// The template: sheet "Sayfa1", two heading rows, then a row per question.
bool sablonYaz(const QString& path, QString* error = nullptr);
// Reads a filled template into sorsay (every question marked); returns the questions read,
// -1 with `error` when the workbook or its sheet "Sayfa1" cannot be read.
int sablonOku(const QString& path, QString* error = nullptr, const std::function<void(int)>& progress = {});

}  // namespace sinav
