#pragma once
// The overdue-instalment list sms_muh1 without its window: the ticks of sil3 at opening and
// by the due-date window, the list handed to the composer, and the printed list.

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <memory>

namespace sms {

inline const QString kSil3 = QStringLiteral("sil3");
inline const QString kOverdueLayout = QStringLiteral("yazici\\muh_geciken");

// Opening: the earliest due date (today when none is earlier) into g().ilktar and returned;
// every instalment at least 7 days overdue ticked, the others not. An instalment whose
// overdue amount is not above 0 is never ticked.
QDate openOverdueList(const QDate& today);
// The window's end at opening: 7 days before today.
QDate windowEndAtOpening(const QDate& today);
// A date of the window moved by `days` (">" +1, "<" -1) or typed (days = 0): a date of today
// or later becomes yesterday.
QDate windowDate(const QDate& date, int days, const QDate& today);
// "Uygula": every dated row ticked when start <= due date <= end, else unticked; undated rows
// keep their tick.
void applyWindow(const QDate& start, const QDate& end);
void tickAllOverdue(bool on);
bool isTicked(const platform::ResultSet& sil3, int row);

// "SMS gönder": mesajkim "muhasebe", baslik "GECİKMİŞ ÖDEMELER", and sill: the ticked rows
// grouped by student and numbers, with the count and the sum of their amounts, by name.
void prepareOverdueSms();

// The printed list over sil3 (all rows, ticks as a column).
std::unique_ptr<platform::report::Renderer> overdueReport(QString* error);
bool overduePdf(const QString& path, QString* error);

}  // namespace sms
