#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

std::optional<ColumnType> typeFromCode(const QString& c)
{
    if (c == u"C") return ColumnType::Text;
    if (c == u"M") return ColumnType::Memo;
    if (c == u"N") return ColumnType::Numeric;
    if (c == u"I") return ColumnType::Integer;
    if (c == u"D") return ColumnType::Date;
    if (c == u"T") return ColumnType::DateTime;
    if (c == u"L") return ColumnType::Logical;
    if (c == u"B") return ColumnType::Blob;
    return std::nullopt;
}

QJsonValue cellToJson(const ResultSet& rs, int row, int col)
{
    if (rs.isNull(row, col)) return QJsonValue::Null;
    switch (rs.column(col).type) {
    case ColumnType::Text: case ColumnType::Memo: return rs.text(row, col);
    case ColumnType::Numeric: return rs.number(row, col).toString();
    case ColumnType::Integer: return double(rs.number(row, col).wholePart());
    case ColumnType::Date: {
        QDate d = rs.date(row, col);
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    case ColumnType::DateTime: {
        QDateTime d = rs.dateTime(row, col);
        return d.isValid() ? d.toString(Qt::ISODateWithMs) : QString();
    }
    case ColumnType::Logical: return rs.logical(row, col);
    case ColumnType::Blob: return QString::fromLatin1(rs.value(row, col).toByteArray().toBase64());
    }
    return QJsonValue::Null;
}

QVariant cellFromJson(const QJsonValue& v, ColumnType t)
{
    if (v.isNull() || v.isUndefined()) return {};
    switch (t) {
    case ColumnType::Text: case ColumnType::Memo: return v.toString();
    case ColumnType::Numeric: return v.isString() ? QVariant(v.toString()) : QVariant(v.toDouble());
    case ColumnType::Integer: return qlonglong(v.toDouble());
    case ColumnType::Date: {
        QString s = v.toString();
        return s.isEmpty() ? QVariant(QDate()) : QVariant(QDate::fromString(s, Qt::ISODate));
    }
    case ColumnType::DateTime: {
        QString s = v.toString();
        return s.isEmpty() ? QVariant(QDateTime()) : QVariant(QDateTime::fromString(s, Qt::ISODateWithMs));
    }
    case ColumnType::Logical: return v.toBool();
    case ColumnType::Blob: return QByteArray::fromBase64(v.toString().toLatin1());
    }
    return {};
}

}  // namespace

QString resolveTablePath(const QString& base, const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return base;
    if (!parts.last().contains(u'.')) parts.last() += QLatin1String(kTableExtension);
    return resolvePath(base, parts.join(u'/'));
}

QString resolvePath(const QString& base, const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
    QString path = base;
    for (const QString& part : parts) {
        QDir dir(path);
        QString match = part;
        if (!QFileInfo::exists(dir.filePath(part))) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) { match = e; break; }
        }
        path = dir.filePath(match);
    }
    return path;
}

bool tableFileExists(const QString& base, const QString& name)
{
    return QFileInfo(resolveTablePath(base, name)).isFile();
}

bool saveTableFile(const ResultSet& rs, const QString& path, QString* error)
{
    QJsonArray cols;
    for (const ColumnDef& c : rs.columns()) {
        QJsonObject o{{QStringLiteral("name"), c.name}, {QStringLiteral("type"), QLatin1String(typeCode(c.type))}};
        if (c.width) o[QStringLiteral("width")] = c.width;
        if (c.precision) o[QStringLiteral("precision")] = c.precision;
        if (c.scale) o[QStringLiteral("scale")] = c.scale;
        cols.append(o);
    }
    QJsonArray rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QJsonArray vals;
        for (int c = 0; c < rs.columnCount(); ++c) vals.append(cellToJson(rs, r, c));
        QJsonObject o{{QStringLiteral("v"), vals}};
        if (rs.isRemoved(r)) o[QStringLiteral("removed")] = true;
        rows.append(o);
    }
    QJsonObject doc{{QStringLiteral("format"), QStringLiteral("kurum-table")},
                    {QStringLiteral("version"), 1},
                    {QStringLiteral("columns"), cols},
                    {QStringLiteral("rows"), rows}};
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // A full disk takes part of a write without an error; committing then would put a
    // truncated file in place of the old one.
    const QByteArray bytes = QJsonDocument(doc).toJson(QJsonDocument::Indented);
    if (f.write(bytes) != bytes.size()) {
        const QString why = f.error() == QFileDevice::NoError ? QStringLiteral("dosya tam yazılamadı (disk dolu olabilir)")
                                                               : f.errorString();
        f.cancelWriting();  // the old file stays as it was
        if (error) *error = why;
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<ResultSet> loadTableFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject() ||
        doc.object().value(QStringLiteral("format")).toString() != u"kurum-table") {
        if (error) *error = QStringLiteral("tablo dosyası okunamadı: %1").arg(path);
        return std::nullopt;
    }
    QList<ColumnDef> defs;
    for (const QJsonValue& cv : doc.object().value(QStringLiteral("columns")).toArray()) {
        QJsonObject o = cv.toObject();
        auto t = typeFromCode(o.value(QStringLiteral("type")).toString());
        const QString name = o.value(QStringLiteral("name")).toString();
        if (!t || name.isEmpty()) {
            if (error) *error = QStringLiteral("tablo dosyasında geçersiz sütun: %1").arg(path);
            return std::nullopt;
        }
        defs << ColumnDef{name, *t, o.value(QStringLiteral("width")).toInt(),
                          o.value(QStringLiteral("precision")).toInt(), o.value(QStringLiteral("scale")).toInt()};
    }
    ResultSet rs(defs);
    const QJsonArray rows = doc.object().value(QStringLiteral("rows")).toArray();
    rs.reserve(int(rows.size()));
    for (const QJsonValue& rv : rows) {
        QJsonObject o = rv.toObject();
        QJsonArray vals = o.value(QStringLiteral("v")).toArray();
        int r = rs.appendRow();
        for (int c = 0; c < defs.size() && c < vals.size(); ++c) rs.setValue(r, c, cellFromJson(vals[c], defs[c].type));
        if (o.value(QStringLiteral("removed")).toBool()) rs.removeRow(r);
    }
    rs.goFirst();
    return rs;
}

bool isSafeFileName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t == u"." || t == u"..") return false;
    if (t.contains(u'/') || t.contains(u'\\') || t.contains(u"..") || t.contains(QChar(0))) return false;
    if (t.contains(u':')) return false;
    return true;
}

}  // namespace platform
