#pragma once
// The averages comparison of the exam open in the results workbench: the criteria (kriter,
// dbfalan), the column choice yazsecim, the table sinifbasari built in one grouping pass, its
// sorts and the print globals of the layout sss_karsilastir.

#include <QString>

namespace sinav {

// sinav1 from every row of cur_sele1, the criteria and yazsecim (first 14 ticked), and the
// empty sinifbasari.
void karsilastirmaHazirla();
// sinifbasari from sinav1: the general row, a row a school, a row a school and class
// (`bolum` false) or department; nothing ticked empties it.
void sinifbasariYap(bool genel, bool okullar, bool siniflar, bool bolum);
// Sort entry 1 = the order of adding; another entry = its average, highest first.
void sinifbasariSirala(int entry);
// gecici, bw, sectoplam and kriterno for the print sorted by `entry`; ekriter := entry.
void yazdirHazirla(int entry);

}  // namespace sinav
