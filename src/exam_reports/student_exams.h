#pragma once
// The student's exam list without a screen: the season's exams of his level (cur_sinav,
// cur_osinav), the start of an open exam and the read of his own result row for the card.

#include <QDateTime>
#include <QString>
#include <functional>

namespace sinav {

// The clock of the student road (exam list and online sheet); tests inject one.
QDateTime studentNow();
void setStudentClock(std::function<QDateTime()> clock);

// Table names from g().oniki and the season, then cur_sinav (every exam row of the chosen
// table under ak_kosul_c) and cur_osinav (the rows of grade 0 or of the student's level, a
// level of 13 taken as 12 and left in ak_osev). False with "Sinav Tanım dosyası SQL hatası"
// in g().hata when the exam rows cannot be read (cur_osinav is then empty).
bool studentExamsLoad();

// What "Sınava Başla" on cur_osinav row `row` answers: empty when the exam may be started
// (the hand-over globals are then set and the model loaded), else the notice to show.
QString studentExamStart(int row, const QDateTime& now);

// "Sonuç Karnesi" on cur_osinav row `row`: the exam globals, the model, _dogyan from the row,
// and the student's result row read into sinav1. Empty when the card may open, else the
// notice to show.
QString studentExamCard(int row);

}  // namespace sinav
