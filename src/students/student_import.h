#pragma once
// Students from a spreadsheet without the screen: the 35 importable fields, the 50 column
// slots and their stored map (settings kind 106), reading a workbook into the preview rows
// and importing them in one batch of the row writer.

#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace platform::sheet {
class Sheet;
}

namespace students {

inline constexpr int kImportFieldCount = 35;  // toplamalan
inline constexpr int kImportSlots = 50;
inline constexpr int kImportMapKind = 106;
inline const QString kImportPreview = QStringLiteral("sil3");
inline const QString kImportSlotsCursor = QStringLiteral("excelw");
inline const QString kImportSettings = QStringLiteral("curexcel");

struct ImportField {
    QString caption;  // exc_baslik
    QString column;   // student column
};
// Index 1..35 (index 0 = not imported: empty caption and column).
const ImportField& importField(int index);
// "A".."Z", "AA".."AX".
QString slotLetter(int slot);

// Field index of each slot, 0 = not imported.
using ImportMap = std::array<int, kImportSlots>;
// Two characters a slot, right-aligned ("35", " 7", " 0"): 100 characters.
QString mapText(const ImportMap& map);
// From the stored halves; a pair that is not a number (or missing) counts 0.
ImportMap mapFromText(const QString& uu1, const QString& uu2);
// "" or the message naming two slots that fill the same student column.
QString checkImportMap(const ImportMap& map);

// The screen's state between its steps.
struct ImportSession {
    ImportMap map{};
    QVariant ex_sqlyer;       // rec_no of the kind-106 row
    bool ex_degisti = false;  // the map has unsaved changes
    bool read = false;        // a read kept at least one row
    bool imported = false;
};
// Reads the institution's map (creating its row as the settings reader does). False when the
// row could not be read or made (the reader has shown its message).
bool openImport(ImportSession& s);
// Writes the map when it has unsaved changes; "" or the writer's message. The map counts as
// saved afterwards.
QString saveImportMap(ImportSession& s);

// The preview's columns: a slot's student column, or j<slot> of one character; then sirano.
QList<platform::ColumnDef> previewColumns(const ImportMap& map);
// Whether row 0 of the sheet holds, in a mapped slot, that field's caption.
bool looksLikeHeading(const platform::sheet::Sheet& sheet, const ImportMap& map);
// Fills the preview from the sheet's rows from `firstRow` on: texts cut to their column, the
// rows without a name of at least two characters in a mapped name field dropped, the kept
// rows numbered in sirano. False with the reader's message.
bool fillPreview(const platform::sheet::Sheet& sheet, const ImportMap& map, int firstRow, platform::ResultSet& preview,
                 QString* error);

struct ImportFailure {
    int sirano = 0;
    QString name, message;
    int sheetRow = 0;  // the row's number in the sheet, as the spreadsheet shows it
};
struct ImportResult {
    int saved = 0;
    QList<ImportFailure> failed;
    bool committed = true;
    QString commitError;
};
// The student name shown while a row is imported (the built one when the map builds it).
QString importedName(const platform::ResultSet& preview, int row, const ImportMap& map);
// Inserts one student a kept row in one batch; a refused row is undone alone and named,
// the others are stored at the commit. `progress(count, name)` sees every row; returning
// false stops before the next row (the rows so far are committed).
ImportResult importStudents(const platform::ResultSet& preview, const ImportMap& map,
                            const std::function<bool(int, const QString&)>& progress = {});
// The refused rows' report: how many were saved and refused, then the causes of the first
// `shown` refused rows with their sheet row numbers.
QString importSummary(const ImportResult& r, int shown = 5);
// One refused row: "<sheet row>. satır <name>: <cause>".
QString importFailureLine(const ImportFailure& f);
// The import button's caption after a run.
QString importDoneCaption(int saved);

}  // namespace students
