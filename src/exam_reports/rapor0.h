#pragma once
// The multi-exam report hub's data: the three reads (students, the season's exams, their
// result rows), the exam list's filter and ticks, and the preparation that merges the
// ticked exams' result rows into cur_sele1_3 for the report forms.

#include "platform/table/resultset.h"

#include <QString>
#include <functional>

namespace sinav {

// The layout of the merged results: 130 columns.
QList<platform::ColumnDef> sele1_3Columns();
// Gives `rs` the merged layout, empty.
void dosyaolustur(platform::ResultSet& rs);
// Where the merged table is kept: cur_sele1_3 in the working folder.
QString mergedTablePath();

// Loads cur_ogrenci, cur_tsinav (ticks cleared, in rec_no order) and cur_sele1 (of the
// result rows the columns that the merge and the topic report read); a read runs only after
// the ones before it succeeded. False leaves the failed read's message in hata.
// Resets the flags of the preparation (dgs_sinav, dgs_secim 1, sinav_adet 0).
bool rapor0_oku();

// The report forms' subtitle: "12. Sınıflar   T Y T" for ak_sinif 12 and ak_sinav 6; with no
// level chosen only the type's name.
QString seviyeBasligi();

// Filters cur_tsinav to the exams of `type` and `level`, first row current.
void sinsindegisti(int type, int level);
// Ticks (or clears) every exam row the filter shows; dgs_secim := 1.
void tumunuIsaretle(bool on);
// Ticks or clears one physical row of cur_tsinav; dgs_secim := 1.
void isaretle(int row, bool on);

// The preparation for the chosen ak_sinav and ak_sinif, doing only what the flags say has
// changed. `progress` (when given) hears each exam merged: its position and the count.
// False when the merged table could not be saved (hata says why); the merged rows stay.
bool onhazirlik(const std::function<void(int, int)>& progress = {});

}  // namespace sinav
