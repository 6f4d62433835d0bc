#pragma once
// Reading .xls workbooks (BIFF5 and BIFF8, as Excel 5.0 to 2003 write them) with FreeXL.
// The whole workbook is read at open and the library's handle closed at once, so every text
// is our own copy.
//
// A cell is an invalid QVariant when empty, a QString for a text, a qlonglong or a double
// for a number (as the file stores it), a QDate, QDateTime or QTime for a dated cell.

#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::sheet {

class Sheet {
public:
    QString name() const { return name_; }
    int rowCount() const { return rows_; }
    int columnCount() const { return cols_; }
    QVariant cell(int row, int col) const;  // from 0; outside the sheet: invalid
    // A cell as text: numbers without a needless ".0", dates day/month/year.
    QString text(int row, int col) const;

private:
    friend class Workbook;
    QString name_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<QVariant> cells_;
};

class Workbook {
public:
    static std::optional<Workbook> open(const QString& path, QString* error = nullptr);

    int sheetCount() const { return int(sheets_.size()); }
    const Sheet& sheet(int index) const { return sheets_[size_t(index)]; }
    // A sheet by name, letter case ignored; null when there is none.
    const Sheet* sheet(const QString& name) const;
    int biffVersion() const { return biff_; }

private:
    std::vector<Sheet> sheets_;
    int biff_ = 0;
};

// Appends the sheet's rows from `firstRow` on to `rows`, the sheet's columns taken in order
// for the result set's columns (as a spreadsheet is appended to a local table). Values are
// converted to each column's type; a value that does not convert (a text in a numeric column)
// stops with a Turkish message naming the cell, and nothing is appended.
bool appendFromSheet(ResultSet& rows, const Sheet& sheet, int firstRow, QString* error = nullptr);

}  // namespace platform::sheet
