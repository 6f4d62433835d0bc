#pragma once
// The student fee account: reading the student's rows of the season into ogrtum, the nine
// group rows of zuv, the statement hesap with its running balances, the general statement
// silextre, and money as the screens show it.

#include "accounting/fee_rows.h"

#include <QList>
#include <QPair>
#include <QString>

namespace accounting {

// "1,234.56": thousands separators and two decimals, rounded to kuruş.
QString moneyText(Decimal v);

// Reads the rows with rec_ogr = ak_oid and sezon = ak_sezon into ogrtum in rec_no order and
// cleans them. False on a failed read (message in g().hata).
bool readAccount();

// zuv: nine rows, ucret_id "1".."9", names from the fee groups, amounts 0.
void makeGroupRows(platform::ResultSet& zuv, const QList<QPair<QString, int>>& ucretgrup);
// Recomputes the covered groups' toplam, odenen, kalan and price parts from ogrtum; the
// names are set again from the fee groups.
void refreshGroups(const platform::ResultSet& ogrtum, const RefreshRequest& req, platform::ResultSet& zuv,
                   const QList<QPair<QString, int>>& ucretgrup);
// Sums of all nine groups of zuv.
GroupTotals accountTotals(const platform::ResultSet& zuv);

// The statement: every PESIN, TAXIT and ODEME row of ogrtum grouped by fee group (rec_no
// order within a group), with labels, dates, amounts and the running balance (exkalan) and
// remaining debt (exkalan2) of its group, which starts at the group's toplam of zuv; then
// every column of the account row.
void buildStatement(const platform::ResultSet& ogrtum, const platform::ResultSet& zuv,
                    const QList<QPair<QString, int>>& ucretgrup, platform::ResultSet& hesap);
// The general statement: the statement's rows ordered by group name (rows of a group in
// statement order).
void buildGeneralStatement(const platform::ResultSet& hesap, platform::ResultSet& silextre);

}  // namespace accounting
