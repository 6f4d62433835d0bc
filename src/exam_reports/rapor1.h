#pragma once
// Reports over the merged results of the hub for chosen students: their merged rows
// (fulldosya), their averages over the exams (ortalamabul) and the success graph rows.

#include "platform/table/resultset.h"

namespace sinav {

// The chosen list cur_ogrenci_3: the level list's columns and zuvyer (the level-list row).
void chosenListOpen();
// Adds the level-list row `row` to the chosen list unless it is there already.
bool chooseStudent(int row);

// cur_sele1_4 from cur_sele1_3 and the chosen list (in zuvyer order): each student's rows
// found by ogr_id, in merged order, with the student's class, number and name.
void fulldosya();

struct AverageChoice {
    bool puan = true, testNet = false, subNet = false;
};
// The criterion list ortbaslik (element 1 "İsim sıralı liste"); ortadet its entries.
void baslikalantespit(const AverageChoice& choice);
// tumsinav_ort from cur_sele1_4: one row a student, the averages in criterion order;
// ortadet := the number of average columns.
void ortalamabul(const AverageChoice& choice);
// Orders tumsinav_ort by criterion k (1 = name) and sets sirakriter.
void ortalamaSirala(int k);

// The averages print tumsinav_ort_baski: tumsinav_ort in its order with ort_1 to ort_17 (0
// where not computed). Returns the layout: sss_tumort1 up to nine columns, sss_tumort2 above.
QString ortalamaBaskisi();

// The grafik rows of cur_sele1_4: tests and/or sub-lessons (mode "n"), or the one subject
// of test `t`, code `s` (6 = the test itself; mode "t").
void grafikTumu(bool tests, bool subLessons);
void grafikDers(int t, int s);
// The subject list dersler of the type in force.
void derslerYap();

}  // namespace sinav
