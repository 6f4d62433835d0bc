#pragma once
// Item analysis of the exam open in the results workbench: maddeanaliz (a row a question
// slot: the marks A to E and blank, correct, wrong, success and topic in the chosen booklet),
// the student list ogrenciadi of one question, and xsil, the rows that are printed.

#include <QString>

namespace platform {
class ResultSet;
}

namespace sinav {

// maddeanaliz in one pass over sinav1 under _kitap, kosul_kit and kosul1..kosul3 (".t." = no
// condition). Needs the model, the question index and sorsay of the exam (konudosyayap).
void maddeanalizYap();
// Whether the booklet and the school, department and class conditions take row `row`.
bool analizKosul(const platform::ResultSet& sinav1, int row);

// The nine list kinds, 1 "Tüm liste" .. 9 "E   işaretleyen".
QString listeTuru(int kind);
// ogrenciadi: the students of sinav1 (conditions as they stand) whose character at question
// `soru` of test `test` the list kind accepts, `key` being the question's key.
void ogrenciadiYap(int kind, int test, int soru, const QString& key);

// xsil: every row of maddeanaliz, less the slots beyond a test's real question count where
// nobody was counted; konuvar and konubaslik for the print content (true = topics).
void xsilYap(bool konular);
// The rows of xsil of test `test` as an Excel 5.0 workbook.
bool analizExcel(int test, const QString& path, QString* error = nullptr);

// The two title lines of the analysis screens.
QString sinavBaslik1();
QString sinavBaslik2();

}  // namespace sinav
