#pragma once
// The optical answer-sheet designer without a screen: the sheet grid (tasarim) drawn from
// the layout table, the bounds of a field, and the placing of the print layout's character
// and bubble objects from the layout table.
//
// The print layout's expressions never carry text of the layout table: a character field
// prints OPTIKHARF('NAME', k) and a bubble shows when OPTIKDAIRE('NAME', k, code) holds,
// NAME checked to letters, digits and "_". Both read that column of the printed row (letter
// case ignored; "SUBE" is the third character of SINIF), else the designer's sample value.

#include "platform/report/layout.h"
#include "platform/table/resultset.h"

#include <QMap>
#include <QString>

namespace sinav {

inline constexpr int kOptikColumns = 60;
inline constexpr int kOptikRows = 80;
inline constexpr double kOptikPitch = 10000.0 / 6.0;
inline constexpr int kOptikCharRecords = 80;  // records 5 to 84 of the print layout
inline constexpr int kOptikMinMargin = 2000;
inline constexpr const char* kOptikLayout = "optikform\\aaaoptikkod";

struct OptikField {
    int record = 0;  // 1-based row of the layout table
    bool active = false;
    QString alanadi, harf;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The fields of rows 1 to 9 of the layout table.
QList<OptikField> optikFields(const platform::ResultSet& table);

// Rebuilds tasarim: 80 rows "1".."80" in nokta, j1..j60 the alphabet of each active field
// written down its columns (a later field over an earlier one).
void optikTasarim(const platform::ResultSet& table);

// "Alan form sınırları dışında" when the block of x, y, width, height leaves the 60 x 80 grid
// or, with the margins, the paper; empty otherwise.
QString optikAlanSiniri(int x1, int y1, int x2, int y2, double sol, double ust, const QSizeF& paper);

// The sample values of the preview by column name (ADISOYADI, OGRAD, ...).
QMap<QString, QString> optikOrnekler();
// What OPTIKHARF and OPTIKDAIRE read when the printed row has no such column; the designer
// sets the samples for its preview. Empty = none.
void setOptikOrnekler(const QMap<QString, QString>& samples);

struct OptikYerlesim {
    int characters = 0, bubbles = 0;
};
// Hides every field and box of the layout, then places the characters (records 5..84) and
// bubbles (records 85 on) of the active fields. Refuses, writing nothing, more than 80
// characters or more bubbles than the layout holds ("Optik form kapasitesi aşıldı") and a
// field outside the grid; the message in `error`.
bool optikYerlestir(platform::report::Layout& layout, const platform::ResultSet& table, double sol, double ust,
                    OptikYerlesim* placed, QString* error);

// The k-th character (from 1) of the named source of the printed row; empty beyond its end.
QString optikHarf(const QString& name, int k);

}  // namespace sinav
