#include "platform/sheet/excel_reader.h"

#include "platform/table/decimal.h"
#include "platform/text/turkish.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <cmath>

extern "C" {
#include <freexl.h>
}

namespace platform::sheet {

namespace {

QString freexlMessage(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("dosya bulunamadı");
    case FREEXL_INVALID_CFBF_HEADER: case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("Excel 5.0-2003 (.xls) dosyası değil");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("dosyada çalışma kitabı yok");
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("dosyanın kod sayfası desteklenmiyor");
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("dosyada çevrilemeyen bir karakter var");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("bellek yetersiz");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("dosya bozuk");
    default: return QStringLiteral("dosya okunamadı (%1)").arg(code);
    }
}

struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h) freexl_close(h);
    }
};

QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

}  // namespace

QVariant Sheet::cell(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return {};
    return cells_[size_t(row) * size_t(cols_) + size_t(col)];
}

QString Sheet::text(int row, int col) const
{
    const QVariant v = cell(row, col);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Double: return numberText(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}

const Sheet* Workbook::sheet(const QString& name) const
{
    for (const Sheet& s : sheets_)
        if (s.name().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

std::optional<Workbook> Workbook::open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Workbook> {
        if (error) *error = QStringLiteral("Excel dosyası açılamadı: %1 (%2)").arg(path, why);
        return std::nullopt;
    };
    if (!QFile::exists(path)) return fail(freexlMessage(FREEXL_FILE_NOT_FOUND));
    Handle handle;
    const QByteArray name = QFile::encodeName(path);
    int rc = freexl_open(name.constData(), &handle.h);
    if (rc != FREEXL_OK) return fail(freexlMessage(rc));

    Workbook wb;
    unsigned int info = 0;
    if (freexl_get_info(handle.h, FREEXL_BIFF_VERSION, &info) == FREEXL_OK) wb.biff_ = int(info);
    unsigned int sheets = 0;
    if ((rc = freexl_get_info(handle.h, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK) return fail(freexlMessage(rc));
    for (unsigned short i = 0; i < sheets; ++i) {
        Sheet s;
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(handle.h, i, &sheetName) == FREEXL_OK && sheetName)
            s.name_ = QString::fromUtf8(sheetName);
        if ((rc = freexl_select_active_worksheet(handle.h, i)) != FREEXL_OK) return fail(freexlMessage(rc));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if ((rc = freexl_worksheet_dimensions(handle.h, &rows, &cols)) != FREEXL_OK) return fail(freexlMessage(rc));
        s.rows_ = int(rows);
        s.cols_ = int(cols);
        s.cells_.resize(size_t(rows) * size_t(cols));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if ((rc = freexl_get_cell_value(handle.h, r, c, &v)) != FREEXL_OK) return fail(freexlMessage(rc));
                QVariant out;
                switch (v.type) {
                case FREEXL_CELL_INT: out = qlonglong(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: out = v.value.double_value; break;
                case FREEXL_CELL_TEXT: case FREEXL_CELL_SST_TEXT:
                    out = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                    out = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
                    break;
                case FREEXL_CELL_DATETIME:
                    out = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    break;
                case FREEXL_CELL_TIME:
                    out = QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
                    break;
                default: break;
                }
                s.cells_[size_t(r) * cols + c] = out;
            }
        }
        wb.sheets_.push_back(std::move(s));
    }
    return wb;
}

namespace {

std::optional<QDate> toDate(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::Double: case QMetaType::LongLong:
        return QDate(1899, 12, 30).addDays(qint64(std::floor(v.toDouble())));
    default: break;
    }
    const QString t = v.toString().trimmed();
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

std::optional<QVariant> convert(const QVariant& v, ColumnType type)
{
    if (!v.isValid()) return QVariant();
    const bool isNumber = v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::LongLong;
    switch (type) {
    case ColumnType::Text: case ColumnType::Memo: {
        if (v.metaType().id() == QMetaType::Double) return numberText(v.toDouble());
        if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return v.toString();
    }
    case ColumnType::Numeric: case ColumnType::Integer: {
        if (isNumber) return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return QVariant();
        if (auto d = Decimal::parse(t)) return QVariant::fromValue(*d);
        return std::nullopt;
    }
    case ColumnType::Date: {
        if (v.toString().trimmed().isEmpty() && !isNumber) return QVariant();
        if (auto d = toDate(v)) return *d;
        return std::nullopt;
    }
    case ColumnType::DateTime: {
        if (v.metaType().id() == QMetaType::QDateTime) return v;
        if (isNumber) {
            const double n = v.toDouble();
            return QDateTime(QDate(1899, 12, 30).addDays(qint64(std::floor(n))), QTime(0, 0))
                .addMSecs(qint64(std::llround((n - std::floor(n)) * 86400000.0)));
        }
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return QVariant();
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (dt.isValid()) return dt;
        if (auto d = toDate(v)) return QDateTime(*d, QTime(0, 0));
        return std::nullopt;
    }
    case ColumnType::Logical: {
        if (isNumber) return v.toDouble() != 0;
        const QString t = trUpper(v.toString().trimmed());
        if (t.isEmpty()) return QVariant();
        for (const char* yes : {"1", "T", ".T.", "TRUE", "D", "DOĞRU", "E", "EVET"})
            if (t == QString::fromUtf8(yes)) return true;
        for (const char* no : {"0", "F", ".F.", "FALSE", "Y", "YANLIŞ", "H", "HAYIR"})
            if (t == QString::fromUtf8(no)) return false;
        return std::nullopt;
    }
    case ColumnType::Blob: return QVariant();
    }
    return QVariant();
}

QString cellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

}  // namespace

bool appendFromSheet(ResultSet& rows, const Sheet& sheet, int firstRow, QString* error)
{
    const int cols = qMin(rows.columnCount(), sheet.columnCount());
    std::vector<std::vector<QVariant>> pending;
    for (int r = qMax(0, firstRow); r < sheet.rowCount(); ++r) {
        bool any = false;
        for (int c = 0; c < sheet.columnCount() && !any; ++c) any = sheet.cell(r, c).isValid();
        if (!any) continue;
        std::vector<QVariant> values(size_t(rows.columnCount()));
        for (int c = 0; c < cols; ++c) {
            auto v = convert(sheet.cell(r, c), rows.column(c).type);
            if (!v) {
                if (error)
                    *error = QStringLiteral("Excel dosyasının %1 hücresindeki \"%2\" değeri %3 sütununa uymuyor.")
                                 .arg(cellName(r, c), sheet.text(r, c), rows.column(c).name);
                return false;
            }
            values[size_t(c)] = *v;
        }
        pending.push_back(std::move(values));
    }
    rows.reserve(rows.rowCount() + int(pending.size()));
    for (const auto& values : pending) {
        const int row = rows.appendRow();
        for (int c = 0; c < cols; ++c)
            if (values[size_t(c)].isValid()) rows.setValue(row, c, values[size_t(c)]);
    }
    return true;
}

}  // namespace platform::sheet
