#pragma once
// Reading .xls workbooks: BIFF5 and BIFF8 (Excel 5.0 to 2003) from their OLE2 container, and
// the plain Excel 2.0 worksheets our own writer makes. The whole workbook is read at open.
//
// A cell is an invalid QVariant when empty, a QString for a text (an error cell gives its
// error text, "#DIV/0!"), a bool for a logical value, a qlonglong or a double for a number (as
// the file stores it), a QDate, QDateTime or QTime for a number the cell's format shows as a
// date, a date with a time, or a time. A formula cell gives the result the file holds.
//
// No count or length in the file is trusted: a file over 64 MB, a sheet beyond the format's
// 65,536 rows or 256 columns, a record, string or string table longer than what the file
// holds, and a number that is not a number are refused with a Turkish message before anything
// is allocated for them.

#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace platform::sheet {

struct SheetTexts;

// What the reader accepts.
inline constexpr qint64 kMaxReadBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxReadRows = 65536;
inline constexpr int kMaxReadColumns = 256;

class Sheet {
public:
    QString name() const { return name_; }
    int rowCount() const { return rows_; }
    int columnCount() const { return cols_; }
    QVariant cell(int row, int col) const;  // from 0; outside the sheet: invalid
    // A cell as text: numbers without a needless ".0", dates day/month/year.
    QString text(int row, int col) const;

    // One stored cell (private to the reader; public so its helpers can name it).
    struct Entry {
        double value = 0;   // a number, a date serial, 0/1, an error code, an index into the texts
        quint32 key = 0;    // row * 256 + column
        quint32 kind = 0;
    };

private:
    friend class Workbook;
    friend class SheetBuilder;
    friend class BookReader;
    friend bool appendFromSheet(ResultSet&, const Sheet&, int, QString*);
    const Entry* find(int row, int col) const;

    QString name_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Entry> cells_;  // ordered by key, one a key
    std::shared_ptr<const SheetTexts> texts_;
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
    friend class BookReader;
    std::vector<Sheet> sheets_;
    int biff_ = 0;
};

// Appends the sheet's rows from `firstRow` on to `rows`, the sheet's columns taken in order
// for the result set's columns (as a spreadsheet is appended to a local table). Values are
// converted to each column's type; a value that does not convert (a text in a numeric column,
// a number beyond what a numeric column holds) stops with a Turkish message naming the cell,
// and nothing is appended. Dates with a time and times go into text columns as the program's
// date and time texts.
bool appendFromSheet(ResultSet& rows, const Sheet& sheet, int firstRow, QString* error = nullptr);

}  // namespace platform::sheet
