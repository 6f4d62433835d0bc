#pragma once
// The account reports: the season's fee-account rows joined with the students of one
// registration group into muh0, payments set against the debts of their student and fee
// group oldest first (odenen2) with the overdue part of every debt (geciken); the general,
// daily and monthly tables; the four shapes of the detail list sil2; the students without
// account rows.

#include "accounting/fee_rows.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace accounting {

// Registration groups of the reports: 0 registered, 8 deleted (also for good), 6 candidates.
QString registrationTitle(int group);
// Name of fee group 1..9 from the fee groups; blank for any other number.
QString feeGroupTitle(int group, const QList<QPair<QString, int>>& ucretgrup);

// Step 1 on the fetched rows: the date keys rez1 (yyyymmdd) and rez2 ("yyyy - mm") and the
// removal of the rows that do not count.
void prepareAccountRows(platform::ResultSet& cur);
// Step 2 on the fetched students: xsira, group 8 for the deleted for good, empty group 0.
void prepareStudents(platform::ResultSet& ogr0);

// muh0 from the counting rows of cur (date order, same date by rec_no) joined with ogr0,
// with the allocation done. A debt is overdue by its uncovered part when its date lies
// before `today`; an undated debt is never overdue. floorAsClass puts yurtkat into sinif.
void buildMuh0(const platform::ResultSet& cur, const platform::ResultSet& ogr0, const QDate& today,
               platform::ResultSet& muh0, bool floorAsClass = false);

void buildGeneralTable(const platform::ResultSet& muh0, const QList<QPair<QString, int>>& ucretgrup,
                       platform::ResultSet& geneltablo);
void buildDailyTable(const platform::ResultSet& muh0, platform::ResultSet& gunluktablo);
void buildMonthlyTable(const platform::ResultSet& muh0, platform::ResultSet& ayliktablo);

// Titles of a detail list: registration group, fee group, period.
struct DetailTitles {
    QString kayit, ucret, donem;
};
// sil2 for row `row` of table 1 general, 2 daily, 3 monthly and list kind 1 students,
// 2 collections, 3 instalments, 4 overdue; kayit_grup and ucret_grup filled.
DetailTitles buildDetail(int table, const platform::ResultSet& tableSet, int row, int listKind,
                         const platform::ResultSet& muh0, const QList<QPair<QString, int>>& ucretgrup,
                         platform::ResultSet& sil2);

// The students of ogr0 with no counting row in cur, by name (all columns of ogr0).
void studentsWithoutAccount(const platform::ResultSet& cur, const platform::ResultSet& ogr0, platform::ResultSet& out);

// The institution's setting "dormitory floor as class" of the account reports: `uu14` of the
// account settings row (kind 43), 1 = on; off when the row or the value is missing.
bool floorAsClassSetting();
// Stores the setting, making the settings row when it is missing. False with the message in
// g().hata when the database refused it.
bool storeFloorAsClass(bool on);

// The report form's load: account rows of the season into cur_muhasebe, the students of
// `group` into ogr0, muh0, and the table `table` (1..3) into geneltablo, gunluktablo or
// ayliktablo, the class column by the setting above. False on a failed read: the reader's message in g().hata, nothing built.
bool loadAccountReport(int group, int table, const QDate& today);

}  // namespace accounting
