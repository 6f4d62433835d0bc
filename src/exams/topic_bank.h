#pragma once
// The shared topic bank (konular0): the lesson list cur_ders, the topic list cur_konu with
// its code order cur_konux1, the editor's save, the picker's delete and choice, the
// spreadsheet import and the reload of the whole bank from the local table file KONULAR.

#include "platform/text/entered.h"

#include <QString>
#include <functional>

namespace platform::sheet {
class Sheet;
}

namespace sinav {

// The numeric value of a topic code, read from its leading digits ("007" 7, "12a" 12,
// "x" 0).
double konuSayi(const QString& code);

// cur_ders: the 40 listed lessons (ders_kod, ders_ad, ders_kisa).
void dersListesiYap();
// cur_konu: the live topics by name with the order cur_konux1 (numeric code) in force.
// False when the bank cannot be read (cur_konu is then empty).
bool konuListesiYap();
// Keeps the hidden code value of a cur_konu row after a write mirrored into it.
void konuSayiYenile(int row);
// The picker's view: cur_konu narrowed to `lesson`, ordered by code (`byCode`) or in the
// order of reading. Makes current the first topic whose code has the value of `startCode`,
// else the first row.
void konuSuz(int lesson, bool byCode, const QString& startCode);
// The first topic of `lesson` whose code has the numeric value `value` (code order); -1.
int konuBul(int lesson, double value);

// The editor's save of g().sql_yer (0 = new) for lesson g().ak_ders_kod; the outcome in
// g().hata ("0" or the message to show).
// Typed texts lose the blanks at their ends; kept ones are saved as stored (to the column).
void konuKaydet(const platform::Entered& code, const platform::Entered& name);
// The picker's delete of cur_konu row `row`; false when the write failed.
bool konuSil(int row);
// "Seç": the out-globals, and in exam mode the current sorsay row.
void konuSec(int row);

struct ImportCount {
    int ok = 0;
    int failed = 0;
};
// Inserts the rows of `sheet` (column A code, B name) as topics of `lesson`, in one batch,
// a savepoint a row; refused and failed rows are counted and passed over.
ImportCount konuAktar(const platform::sheet::Sheet& sheet, int lesson, const std::function<void(int)>& progress = {});

// The reload from KONULAR in the working folder. Returns "0" on success, otherwise the
// message that ended it (the rows written before it stay).
QString konuYukle(const std::function<void(int)>& progress = {});
// The file name the lesson list shows on its reload button.
QString konuDosyaAdi();

}  // namespace sinav
