#pragma once
// The day-end cash table: the season's student payments and ledger bookings summed by day
// (tablo2, newest first, with the running cash) and the detail of one day (ayrinti).

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <memory>

namespace accounting {

// cur_ogrenci, ogrtum2, ggtum2 and tablo2. False with the failed source ("Öğrenci",
// "Muhasebe", "GiderGelir") in *failure; nothing is built then.
bool buildDayTable(QString* failure);
// tablo2 from the working sets (the sums of every day, running cash from the oldest day).
void sumDays(const platform::ResultSet& payments, const platform::ResultSet& ledger, platform::ResultSet& tablo2);
// ayrinti of tablo2's row: payments, then general expenses, other income and personnel
// expenses of that day; ak_tarih and a_gg set.
void buildDayDetail(int tablo2Row);
// The detail print webyazici1\muh_gunson over ayrinti, the day's figures as a_gg1 .. a_gg7.
std::unique_ptr<platform::report::Renderer> dayDetailReport(QString* error);

}  // namespace accounting
