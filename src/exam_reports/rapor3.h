#pragma once
// Topic success over the exams ticked in the hub: the topic rows of every sheet (gecici0),
// the topic list (tumkonu1) and the reports over them for a topic, a student or a class.

#include "platform/table/resultset.h"

#include <QString>

namespace sinav {

// gecici0 from the ticked exams of cur_tsinav and their sheets in cur_sele1, then tumkonu1.
// `notices` receives the text of each exam whose topics could not be read.
void konuSatirlari(QStringList* notices = nullptr);
// tumkonu1 from gecici0.
void tumkonu1Yap();

struct Range {
    int lower = 0, upper = 100;
    int option = 2;  // 1 only the rows inside, 2 the rows outside marked
};

// Topic by students (sil4) of aktiftest / aktifkonu; `sinif` non-empty keeps that class only
// (the trimmed class equal to it: 9A keeps no 9AB); order 1 success, 2 name, 3 number.
void konuOgrenci(const Range& range, const QString& sinif, int order);
// Topic by classes (sil5).
void konuSinif(const Range& range, int order);
// A student's topic rows exam by exam (detailed) or summed over the exams (range report).
void ogrenciAyrinti(const QString& name, const Range& range);
void ogrenciAralik(const QString& name, const Range& range);
// A class's topic rows exam by exam (detailed) or summed over the exams (range report).
void sinifAyrinti(const QString& sinif, const Range& range);
void sinifAralik(const QString& sinif, const Range& range);

// A name as the sheets keep it, to compare: trimmed, in Turkish capitals, 25 characters.
QString sheetName(const QString& name);

}  // namespace sinav
