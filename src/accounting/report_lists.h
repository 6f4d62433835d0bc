#pragma once
// The detail lists of the account reports without their windows: the class choices, the
// totals of a list kind, the hand-off sil3 to the overdue SMS list, the prints of lists 1, 3
// and 4, the collections chosen by date and payment kind, and the students without rows.

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/table/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace accounting {

// The distinct trimmed classes of sil2, ascending.
QStringList classChoices(const platform::ResultSet& sil2);
// True when row `row` belongs to the class (an empty class takes every row).
bool inClass(const platform::ResultSet& sil2, int row, const QString& sinif);

// "Takstler Toplamı", "Tahsil Edilen", "Tahsil Edilecek", "Gecikmiş Ödeme" of a list kind over
// all rows; nullopt for a total the kind does not show or when the list is empty.
std::array<std::optional<platform::Decimal>, 4> detailTotals(int listKind, const platform::ResultSet& sil2);

// sil3 from the rows of sil2 of the class, in list order, in the shape the SMS list reads by
// position: SECIM, OGRENCI, VADETAR, TAKSIT, kalan (= geciken), odemetur, akraadi, ogrtel2,
// akratel2, babatel2, annetel2, sinif, no, ucret_grup, rec_ogr. forSheet drops SECIM and
// rec_ogr. Only rows with geciken above 0 go to the SMS list: no message says "0 TL".
void makeOverdueHandOff(const platform::ResultSet& sil2, const QString& sinif, bool forSheet, platform::ResultSet& sil3);

// "Yazıcı" of lists 1, 3 and 4: sil2xx (all of sil2 by name) in its layout; nullptr with the
// reason in error when the layout cannot be opened.
std::unique_ptr<platform::report::Renderer> detailReport(int listKind, QString* error);
QString detailLayout(int listKind);

// Collections print: dtarih of the rows of the class from tarih, then sonyaz: the payments of
// the class between the dates (an empty date no bound) of the kind (empty any), by dtarih.
void fillPaymentDates(platform::ResultSet& sil2, const QString& sinif);
void chooseCollections(const platform::ResultSet& sil2, const QDate& start, const QDate& end, const QString& kind,
                       const QString& sinif, platform::ResultSet& sonyaz);
std::unique_ptr<platform::report::Renderer> collectionsReport(QString* error);

// "Muhasebesi Olmayanlar": sil3 of the students without rows in webyazici1\muhasebesiz.
std::unique_ptr<platform::report::Renderer> withoutAccountReport(QString* error);

// The start date of the collections print: ">" never passes yesterday, a typed date of today
// or later becomes today; "<" and ">" on an empty date start from today.
QDate collectionStart(const QDate& date, int days, const QDate& today);
QDate collectionEnd(const QDate& date, int days, const QDate& today);

}  // namespace accounting
