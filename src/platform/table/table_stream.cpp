#include "platform/table/table_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace platform {

namespace {

const char* typeCode(ColumnType t)
{
    switch (t) {
    case ColumnType::Text: return "C";
    case ColumnType::Memo: return "M";
    case ColumnType::Numeric: return "N";
    case ColumnType::Integer: return "I";
    case ColumnType::Date: return "D";
    case ColumnType::DateTime: return "T";
    case ColumnType::Logical: return "L";
    case ColumnType::Blob: return "B";
    }
    return "C";
}

// A JSON string literal, escaped as JSON wants.
void appendString(QByteArray& out, const QString& s)
{
    out += QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

void appendCell(QByteArray& out, const ResultSet& rs, int row, int col)
{
    if (rs.isNull(row, col)) {
        out += "null";
        return;
    }
    switch (rs.column(col).type) {
    case ColumnType::Text: case ColumnType::Memo: appendString(out, rs.text(row, col)); return;
    case ColumnType::Numeric: out += '"' + rs.number(row, col).toString().toLatin1() + '"'; return;
    case ColumnType::Integer: out += QByteArray::number(qlonglong(rs.number(row, col).wholePart())); return;
    case ColumnType::Date: {
        const QDate d = rs.date(row, col);
        appendString(out, d.isValid() ? d.toString(Qt::ISODate) : QString());
        return;
    }
    case ColumnType::DateTime: {
        const QDateTime d = rs.dateTime(row, col);
        appendString(out, d.isValid() ? d.toString(Qt::ISODateWithMs) : QString());
        return;
    }
    case ColumnType::Logical: out += rs.logical(row, col) ? "true" : "false"; return;
    case ColumnType::Blob: appendString(out, QString::fromLatin1(rs.value(row, col).toByteArray().toBase64())); return;
    }
    out += "null";
}

constexpr qsizetype kFlushAt = 1 << 20;

}  // namespace

TableFileWriter::TableFileWriter(const QString& path, const QList<ColumnDef>& columns) : columns_(columns)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    file_ = std::make_unique<QSaveFile>(path);
    // Unbuffered: a write goes to the file at once, so its count says what the disk took
    // (a buffered tail would be lost at commit without an error).
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error_ = file_->errorString();
        return;
    }
    ok_ = true;
    QJsonArray cols;
    for (const ColumnDef& c : columns) {
        QJsonObject o{{QStringLiteral("name"), c.name}, {QStringLiteral("type"), QLatin1String(typeCode(c.type))}};
        if (c.width) o[QStringLiteral("width")] = c.width;
        if (c.precision) o[QStringLiteral("precision")] = c.precision;
        if (c.scale) o[QStringLiteral("scale")] = c.scale;
        cols.append(o);
    }
    buffer_ = "{\"format\":\"kurum-table\",\"version\":1,\"columns\":";
    buffer_ += QJsonDocument(cols).toJson(QJsonDocument::Compact);
    buffer_ += ",\"rows\":[\n";
}

TableFileWriter::~TableFileWriter()
{
    if (file_ && file_->isOpen()) file_->cancelWriting();
}

bool TableFileWriter::put(const QByteArray& bytes)
{
    // A full disk takes part of a write without an error: every count is checked.
    if (file_->write(bytes) != bytes.size()) {
        error_ = file_->error() == QFileDevice::NoError ? QStringLiteral("dosya tam yazılamadı (disk dolu olabilir)")
                                                        : file_->errorString();
        ok_ = false;
    }
    return ok_;
}

bool TableFileWriter::writeRow(const ResultSet& rs, int row)
{
    if (!ok_) return false;
    if (!first_) buffer_ += ",\n";
    first_ = false;
    buffer_ += "{\"v\":[";
    const int n = std::min(rs.columnCount(), int(columns_.size()));
    for (int c = 0; c < n; ++c) {
        if (c) buffer_ += ',';
        appendCell(buffer_, rs, row, c);
    }
    buffer_ += ']';
    if (rs.isRemoved(row)) buffer_ += ",\"removed\":true";
    buffer_ += '}';
    if (buffer_.size() >= kFlushAt) {
        if (!put(buffer_)) return false;
        buffer_.clear();
    }
    return true;
}

bool TableFileWriter::writeRows(const ResultSet& rs)
{
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!writeRow(rs, r)) return false;
    return ok_;
}

bool TableFileWriter::commit()
{
    if (!ok_) {
        if (file_->isOpen()) file_->cancelWriting();
        return false;
    }
    buffer_ += "\n]}\n";
    if (!put(buffer_)) {
        file_->cancelWriting();
        return false;
    }
    buffer_.clear();
    if (!file_->commit()) {
        error_ = file_->errorString();
        ok_ = false;
    }
    return ok_;
}

bool streamTableFile(const ResultSet& rs, const QString& path, QString* error)
{
    TableFileWriter w(path, rs.columns());
    const bool ok = w.isOpen() && w.writeRows(rs) && w.commit();
    if (!ok && error) *error = w.error();
    return ok;
}

}  // namespace platform
