/*
 * Finds table files on disk and reads them back into a ResultSet; saving is handed to
 * streamTableFile. A load parses the whole JSON text in memory, checks its format marker, builds
 * the column definitions, then passes each cell through cellFromJson under its column's declared
 * type. The type code table serves both this reader and the row writer, so the two directions
 * agree on the letters. loadTableFile and saveTableFile take a path as it stands, so a name in the
 * loose spelling has to go through resolveTablePath first.
 */
#include "platform/table/table_file.h"

#include "platform/table/table_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace platform {

namespace {


// The declared column type, not the JSON type, decides the conversion. A null or missing value
// gives an untyped QVariant for every column type.
QVariant cellFromJson(const QJsonValue& v, ColumnType t)
{
    if (v.isNull() || v.isUndefined()) return {};
    switch (t) {
    case ColumnType::Text: case ColumnType::Memo: return v.toString();
    // The writer stores numerics as quoted decimal text, which is passed on as text so that no
    // digit is lost through a double. A bare JSON number is taken too.
    case ColumnType::Numeric: return v.isString() ? QVariant(v.toString()) : QVariant(v.toDouble());
    // toInteger returns its default for anything but a whole number in range, so two different
    // defaults expose a fallback: 7 gives 7 twice, while 2.5 gives 0 and 1 and goes on to the
    // double path, which cuts it to 2.
    case ColumnType::Integer: {
        // Exactly when the file holds a whole number; a fraction is cut, and a number no
        // 64-bit integer holds is refused (null) rather than turned into anything.
        if (const qint64 i = v.toInteger(0); i == v.toInteger(1)) return qlonglong(i);
        const double d = v.toDouble();
        // Casting a double outside the 64-bit range is undefined behaviour, so the bound is tested
        // before the cast.
        if (!std::isfinite(d) || std::fabs(d) >= 0x1p63) return {};
        return qlonglong(d);
    }
    case ColumnType::Date: {
        QString s = v.toString();
        // An empty string is a date cell without a valid date; it stays a variant of date type,
        // apart from the untyped null above.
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

namespace {

// Both lookups below scan this table. A column type without an entry would be written as "C" and
// come back as text.
constexpr std::pair<ColumnType, const char*> kTypeCodes[] = {
    {ColumnType::Text, "C"},    {ColumnType::Memo, "M"},     {ColumnType::Numeric, "N"}, {ColumnType::Integer, "I"},
    {ColumnType::Date, "D"},    {ColumnType::DateTime, "T"}, {ColumnType::Logical, "L"}, {ColumnType::Blob, "B"},
};

}  // namespace

const char* tableTypeCode(ColumnType t)
{
    for (const auto& [type, code] : kTypeCodes)
        if (type == t) return code;
    return "C";
}

std::optional<ColumnType> tableTypeFromCode(QStringView code)
{
    for (const auto& [type, c] : kTypeCodes)
        if (code == QLatin1String(c)) return type;
    return std::nullopt;
}

// Only the last component is tested for a dot: "a.b\list" becomes "a.b/list.ktb", while "list.old"
// keeps its own ending. A name with no components gives the base itself.
QString resolveTablePath(const QString& base, const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return base;
    if (!parts.last().contains(u'.')) parts.last() += QLatin1String(kTableExtension);
    return resolvePath(base, parts.join(u'/'));
}

// Walks down from the base one component at a time; the spelling found on disk becomes the folder
// in which the next component is looked up. Leading and doubled separators vanish in the split, so
// "/x" is still looked up under the base.
QString resolvePath(const QString& base, const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
    QString path = base;
    for (const QString& part : parts) {
        QDir dir(path);
        QString match = part;
        // The exact spelling wins, and the folder is listed only when it is absent. Among entries
        // that differ only in case, the first one listed is taken.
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
    // One writer of the format: the whole set through the row-by-row writer, whose every
    // write is checked and whose file replaces the old one only when written whole.
    return streamTableFile(rs, path, error);
}

// Gives nullopt, with the reason in `error` if one was passed, when the file can't be opened,
// isn't a table file or has a bad column. A missing "rows" array simply gives a set without rows.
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
        auto t = tableTypeFromCode(o.value(QStringLiteral("type")).toString());
        const QString name = o.value(QStringLiteral("name")).toString();
        // Cells are matched to columns by position, so skipping one bad column would shift all
        // later cells; the whole file is refused instead.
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
        // The shorter of the two lists sets the limit: surplus values are ignored, and columns
        // without a value stay as appendRow left them.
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
    // The ".." test looks anywhere in the name, so "a..b" is refused as well. A NUL would end the
    // name early in C file interfaces.
    if (t.contains(u'/') || t.contains(u'\\') || t.contains(u"..") || t.contains(QChar(0))) return false;
    // On Windows a colon introduces a drive or an alternate data stream.
    if (t.contains(u':')) return false;
    return true;
}

}  // namespace platform
