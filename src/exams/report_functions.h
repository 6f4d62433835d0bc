#pragma once
// The exam library's functions that report layouts call by name: KARNE18, KARNE20, netyaz,
// karnecevap, PKONU2, karnekonuyaz, karnekonuyaz_, kriteryaz, listedekino (and karnekonu2,
// which builds the topic lines of a card). They read the row being printed, the exam-type
// model and the question index in force, and the topic result sets.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace sinav {

// Registers them with the report writer (done once when the engine loads).
void registerReportFunctions();

// The functions themselves, with their arguments as a layout hands them over.
QString KARNE18(const QVariant& gelen1, const QVariant& gelen2, const QVariant& gelen3);
QString KARNE20(const QVariant& gelen);
QString netyaz(const QVariant& gelen);
QString karnecevap(const QVariant& yer, const QVariant& kim);
QString PKONU2(const QVariant& soruno, const QVariant& pders);
QString karnekonuyaz();
QString karnekonuyaz_();
// Evaluate their text for the row being printed; a failing text throws with its message.
QVariant kriteryaz(const QVariant& gelen);
QVariant listedekino(const QVariant& neno);

}  // namespace sinav
