#pragma once
// Spreadsheet SMS templates (sms_excel, sms_excel3, sms_excel2) without their windows: the
// template list, the header and the 30 sentence parts of a template, and the names read
// from a workbook's sheet "Sayfa1".

#include "platform/text/entered.h"
#include <QString>
#include <QStringList>
#include <array>

namespace sms {

inline const QString kCurSablon = QStringLiteral("cur_sablon");
inline const QString kCurExcel = QStringLiteral("cur_excel");
inline const QString kSonexcel = QStringLiteral("sonexcel");
inline constexpr int kParts = 30;

// Opening the list: g().exc_alan filled, every template of the database in cur_sablon (no
// institution filter), the first one current. Returns the query's result code.
int loadTemplates();
// The sentence view of the current template: each non-empty part trimmed, followed by a blank.
QString sentenceView();

// The header of a template: name, start row as typed, and the positions (1..52, 0 = no
// column) of the name, student, mother, father and guardian columns.
struct TemplateHeader {
    platform::Entered name;  // typed: without the blanks at its ends; kept: as stored
    QString startRow = QStringLiteral("1");
    std::array<int, 5> columns{1, 1, 1, 1, 1};
};
inline const char* const kHeaderColumns[5] = {"ex_isim", "ex_ogr", "ex_anne", "ex_baba", "ex_veli"};
// The current template's header (sql_yer > 0) or the defaults of a new one.
TemplateHeader currentHeader();
// "Kaydet" of the header editor: insert (g().sql_yer 0) or update of row sql_yer, mirrored
// into cur_sablon. Returns g().hata ("0" on success).
QString saveHeader(const TemplateHeader& header);

// Opening the parts editor: the current template's ex_1..ex_30 into cur_excel.
void loadParts();
// Whether a part is a column reference, and its column (0 when its letters are unknown).
bool isColumnPart(const QString& part);
int partColumn(const QString& part);
// The label of column position 1..52; empty for 0.
QString columnLabel(int position);
// "Değişiklikleri Kaydet": non-empty parts moved to the front and all 30 stored as an update
// of row sql_yer, mirrored into cur_sablon. Returns g().hata.
QString saveParts();

// "Excel Dosyası ve SMS İşlemleri": column C of the sheet "Sayfa1" from row 3 to 600 into
// sonexcel, stopping at the fourth empty cell in a row. False with a Turkish message.
bool readSheetNames(const QString& path, QString* error);

}  // namespace sms
