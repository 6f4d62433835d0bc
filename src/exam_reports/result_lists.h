#pragma once
// Result lists of one exam (sss_liste123) without a screen: the sort table siracombo, the
// list sinav1 built from cur_sele1 with topnet, the globals of the list layouts, the list
// layout by exam type, and the exports: four spreadsheets and the fixed-width text file.

#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"

#include <QString>
#include <functional>

namespace exam_reports {

// siracombo for the exam-type model in force.
void buildSiracombo();

// The list's choices: the three chooser values ("Tümü" = no condition) and the sort row
// (0-based into siracombo).
struct ListChoice {
    QString okul = QStringLiteral("Tümü"), bolum = QStringLiteral("Tümü"), sinif = QStringLiteral("Tümü");
    int sort = 0;
};
// sinav1 from cur_sele1 (all its rows not removed, whatever its filter) with topnet, the rows
// passing the choosers in the chosen order; sets hangiliste, nesira, sirayon, suz*, topalan.
// Rows of equal sort value keep cur_sele1's order.
void buildList(const ListChoice& choice);

// Number kinds: 0 "Öğrenci no", 1 "Kimlik No", 2 "Telefon no", 3 "Okul Kodu".
void setNumberKind(int kind);

// The list layout (inside webyazici1s) for the type and its variant (TYT: 0 GENEL, 1 SAYISAL,
// 2 EA, 3 Altders; AYT: 0 Altders, 1 SAY, 2 EA, 3 SÖZ, 4 GENEL); empty = none.
QString listLayout(int type, int variant);
// Rows the preview prints; empty when every row prints. Types 2 and 3: nets of tests 1 to 4
// above 0; "AYT - SAY" also nets of tests 3 and 4 above 0.
platform::ResultSet::RowPredicate listPreviewFilter(int type, int variant);

// The four spreadsheets over the view of `rows` (sinav1).
platform::sheet::SheetSource netPointsSheet(const platform::ResultSet& rows);
platform::sheet::SheetSource allColumnsSheet(const platform::ResultSet& rows);
platform::sheet::SheetSource tytSheet(const platform::ResultSet& rows);
platform::sheet::SheetSource lgsSheet(const platform::ResultSet& rows);

// One fixed-width line (without its line end) of row `row`; `lossless` false when a letter
// is missing from code page 1254.
QByteArray txtLine(const platform::ResultSet& rows, int row, bool* lossless = nullptr);
// The fixed-width file of the view of `rows`, CR LF after every line. A letter code page
// 1254 lacks refuses the file with a message naming the row; nothing is written then.
bool writeTxt(const platform::ResultSet& rows, const QString& path, QString* error = nullptr);

}  // namespace exam_reports
