#pragma once
// Writes a local table file row by row, in the format loadTableFile reads, so that a large
// table goes to disk without a second copy of it in memory. The file appears, whole, only
// at commit(): until then the old file (if any) stays in place, and a writer dropped without
// commit() leaves it untouched.

#include "platform/file/file_writer.h"
#include "platform/table/resultset.h"

#include <QString>
#include <memory>
#include <span>

namespace platform {

class TableFileWriter {
public:
    TableFileWriter(const QString& path, const QList<ColumnDef>& columns);
    ~TableFileWriter();
    TableFileWriter(const TableFileWriter&) = delete;
    TableFileWriter& operator=(const TableFileWriter&) = delete;

    // False when the file could not be opened; error() says why.
    bool isOpen() const { return ok_; }
    // One row of `rs` (whose columns are the writer's, by position), removed mark included.
    bool writeRow(const ResultSet& rs, int row);
    // Every physical row of `rs`, read a block of rows and a column at a time.
    bool writeRows(const ResultSet& rs);
    // The given physical rows of `rs`, in that order.
    bool writeBlock(const ResultSet& rs, std::span<const int> rows);
    bool commit();
    QString error() const { return error_; }

private:
    bool put(const QByteArray& bytes);

    std::unique_ptr<FileWriter> file_;
    QList<ColumnDef> columns_;
    QByteArray buffer_;
    bool ok_ = false;
    bool first_ = true;
    QString error_;
};

// The whole set through a TableFileWriter.
bool streamTableFile(const ResultSet& rs, const QString& path, QString* error = nullptr);

}  // namespace platform
