#pragma once
// Spreadsheet exports: a list as an Excel 5.0 workbook (BIFF5 records in an OLE2 container)
// or as an Excel 2.0 worksheet (BIFF2 records in a plain file), texts in code page 1254.
//
// The sheet's first row holds the column names, then one row per list row: numbers as number
// cells, texts as text cells (trailing blanks dropped), dates as day/month/year texts, logical
// values as TRUE/FALSE cells; a null value leaves its cell empty.
//
// Nothing is cut to fit: a list with more rows or columns than the format holds, a text longer
// than a cell holds or a letter that code page 1254 lacks refuses the whole file with a
// Turkish message. The file is written to the side and renamed, so a failure leaves no file
// and an existing file as it was; an existing file is replaced on success.

#include "platform/table/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform::sheet {

// Both formats hold 16384 rows (the column-name row included) of 256 columns.
inline constexpr int kMaxRows = 16384;
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxTextLength = 255;

enum class Format { Excel5, Excel2 };

// A list to write: column names and a cell reader (QString, numbers, Decimal, QDate,
// QDateTime, bool; null / invalid = empty cell).
struct SheetSource {
    QStringList columns;
    int rows = 0;
    std::function<QVariant(int row, int col)> cell;
};

// The view of a result set (rows not removed, passing the filter, in the current order).
SheetSource sourceOf(const ResultSet& rows);

bool writeSheet(const SheetSource& source, Format format, const QString& path, QString* error = nullptr,
                const QString& sheetName = {});

// Excel 5.0 workbook of one sheet (the export convention of the lists).
inline bool writeExcel5(const ResultSet& rows, const QString& path, QString* error = nullptr,
                        const QString& sheetName = {})
{
    return writeSheet(sourceOf(rows), Format::Excel5, path, error, sheetName);
}

// Excel 2.0 worksheet (the register's full export).
inline bool writeExcel2(const ResultSet& rows, const QString& path, QString* error = nullptr)
{
    return writeSheet(sourceOf(rows), Format::Excel2, path, error);
}

}  // namespace platform::sheet
