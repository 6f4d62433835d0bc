/*
 * Composes the JSON of a table file by hand in a byte buffer and passes it to a FileWriter in
 * large pieces. The constructor opens the file and buffers the header, writeRow and writeRows both
 * go through writeBlock, and commit closes the JSON and sends what is left. The ok_ flag ties the
 * steps together: the first failure clears it, error_ keeps the reason, and later calls refuse to
 * go on. The writes have to come before a single final commit.
 */
#include "platform/table/table_stream.h"

#include "platform/table/table_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <charconv>
#include <numeric>

namespace platform {

namespace {

// A JSON string literal in UTF-8: quote, backslash and control characters escaped, everything
// else as it is. A lone surrogate becomes U+FFFD, as it does in Qt's own UTF-8.
void appendString(QByteArray& out, QStringView s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    // Each round copies a run of plain ASCII in one go, then deals with the one character that
    // stopped it.
    while (p < end) {
        const char16_t* run = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && *p != u'"' && *p != u'\\') ++p;
        if (p > run) {
            const qsizetype at = out.size();
            out.resize(at + (p - run));
            char* d = out.data() + at;
            for (const char16_t* q = run; q < p; ++q) *d++ = char(*q);
        }
        if (p == end) break;
        const char32_t u = *p++;
        // A character below 0x80 that ended a run is a quote, a backslash or a control character,
        // so it always needs the backslash.
        if (u < 0x80) {
            out += '\\';
            switch (u) {
            case u'"': out += '"'; break;
            case u'\\': out += '\\'; break;
            case u'\b': out += 'b'; break;
            case u'\f': out += 'f'; break;
            case u'\n': out += 'n'; break;
            case u'\r': out += 'r'; break;
            case u'\t': out += 't'; break;
            default:
                out += "u00";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            }
            continue;
        }
        char32_t cp = u;
        if (u >= 0xD800 && u < 0xE000) {
            // The low half is consumed only when it completes a pair: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600. After a lone high half, the next unit is left for the next
            // round.
            if (u < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000) cp = 0x10000 + ((u - 0xD800) << 10) + (*p++ - 0xDC00);
            else cp = 0xFFFD;
        }
        // The code point's size picks two, three or four UTF-8 bytes; U+011F, for example, becomes
        // C4 9F.
        if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    out += '"';
}

void appendInteger(QByteArray& out, std::int64_t v)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars can't run out of
    // room here.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

// What Decimal::toString() gives, in quotes: trailing zeros of the fraction dropped.
void appendDecimal(QByteArray& out, std::int64_t raw)
{
    char buf[32];
    char* d = buf;
    *d++ = '"';
    // Negating as unsigned keeps the lowest 64-bit value defined, whose magnitude doesn't fit the
    // signed type.
    std::uint64_t a = raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    if (raw < 0) *d++ = '-';
    d = std::to_chars(d, buf + sizeof buf, a / std::uint64_t(Decimal::kOne)).ptr;
    std::uint64_t frac = a % std::uint64_t(Decimal::kOne);
    if (frac) {
        int places = Decimal::kScale;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        *d++ = '.';
        // Digits are set from the right into exactly `places` positions, which keeps leading
        // zeros. With four places, a fraction of 500 is stripped to 5 with two places left and
        // comes out as "05".
        for (int i = places - 1; i >= 0; --i) {
            d[i] = char('0' + frac % 10);
            frac /= 10;
        }
        d += places;
    }
    *d++ = '"';
    out.append(buf, d - buf);
}

// A date, time or blob cell as the file keeps it: ISO dates and times, base64 bytes.
QString cellText(const ResultSet& rs, int row, int col)
{
    // An invalid date becomes an empty string, which the loader turns back into an invalid date;
    // nulls are handled by the caller. The default branch serves blobs, the one other type sent
    // here.
    switch (rs.column(col).type) {
    case ColumnType::Date: {
        const QDate d = rs.date(row, col);
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    case ColumnType::DateTime: {
        const QDateTime d = rs.dateTime(row, col);
        return d.isValid() ? d.toString(Qt::ISODateWithMs) : QString();
    }
    default: return QString::fromLatin1(rs.value(row, col).toByteArray().toBase64());
    }
}

// One column of a block of rows, read from the set in one call where its type allows.
struct BlockColumn {
    // Tells which members are filled: texts for Text and Memo, numbers with nulls for Numeric,
    // Integer and Logical, and none for dates and blobs, which are read cell by cell.
    ColumnType type = ColumnType::Text;
    std::vector<std::int64_t> numbers;
    std::vector<std::uint8_t> nulls;
    ResultSet::TextRun texts;
};

// Compared with the buffer after each complete row, so the buffer may pass this size by up to one
// row.
constexpr qsizetype kFlushAt = 1 << 20;
// Bounds how many rows' worth of column copies writeRows holds in memory at a time.
constexpr std::size_t kBlockRows = 1024;

}  // namespace

// Failure to open doesn't throw: ok_ stays false, and the later calls return false on it. The
// header is only buffered here, so no bytes reach the FileWriter before the first flush or commit.
TableFileWriter::TableFileWriter(const QString& path, const QList<ColumnDef>& columns) : columns_(columns)
{
    file_ = std::make_unique<FileWriter>(path);
    if (!file_->open()) {
        error_ = file_->error();
        return;
    }
    ok_ = true;
    QJsonArray cols;
    for (const ColumnDef& c : columns) {
        QJsonObject o{{QStringLiteral("name"), c.name}, {QStringLiteral("type"), QLatin1String(tableTypeCode(c.type))}};
        // Zero is left out because the loader reads a missing key as 0.
        if (c.width) o[QStringLiteral("width")] = c.width;
        if (c.precision) o[QStringLiteral("precision")] = c.precision;
        if (c.scale) o[QStringLiteral("scale")] = c.scale;
        cols.append(o);
    }
    // The outer object is spelled out by hand so that rows can follow one by one; commit writes
    // the brackets left open here.
    buffer_ = "{\"format\":\"kurum-table\",\"version\":1,\"columns\":";
    buffer_ += QJsonDocument(cols).toJson(QJsonDocument::Compact);
    buffer_ += ",\"rows\":[\n";
}

TableFileWriter::~TableFileWriter() = default;

bool TableFileWriter::put(const QByteArray& bytes)
{
    if (!file_->put(bytes)) {
        error_ = file_->error();
        ok_ = false;
    }
    return ok_;
}

// `rows` holds physical row numbers. The block's columns are indexed by position within `rows`,
// while calls on `rs` for single cells take the row number itself.
bool TableFileWriter::writeBlock(const ResultSet& rs, std::span<const int> rows)
{
    if (!ok_) return false;
    // Columns of `rs` beyond the header's are dropped, and missing ones give a shorter "v" array,
    // which the loader accepts.
    const int n = std::min(rs.columnCount(), int(columns_.size()));
    std::vector<BlockColumn> block(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        BlockColumn& b = block[std::size_t(c)];
        // The type comes from `rs`, not from columns_, so it has to match the header's type at
        // this position or the loader will convert the cell wrongly.
        b.type = rs.column(c).type;
        switch (b.type) {
        case ColumnType::Text: case ColumnType::Memo: b.texts = rs.textRun(c, rows); break;
        case ColumnType::Numeric: case ColumnType::Integer: case ColumnType::Logical:
            b.numbers = rs.numbers(c, rows, &b.nulls);
            break;
        default: break;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        // first_ belongs to the writer, not to the block, so the comma is also right between rows
        // of separate calls.
        if (!first_) buffer_ += ",\n";
        first_ = false;
        buffer_ += "{\"v\":[";
        for (int c = 0; c < n; ++c) {
            if (c) buffer_ += ',';
            const BlockColumn& b = block[std::size_t(c)];
            switch (b.type) {
            case ColumnType::Text: case ColumnType::Memo:
                if (b.texts.nulls[i]) buffer_ += "null";
                else appendString(buffer_, b.texts[i]);
                break;
            case ColumnType::Numeric: case ColumnType::Integer: case ColumnType::Logical:
                // Numeric and Integer cells both arrive scaled by Decimal::kOne; integers are
                // divided back to whole numbers, and a logical only needs the test against zero.
                if (b.nulls[i]) buffer_ += "null";
                else if (b.type == ColumnType::Numeric) appendDecimal(buffer_, b.numbers[i]);
                else if (b.type == ColumnType::Integer) appendInteger(buffer_, b.numbers[i] / Decimal::kOne);
                else buffer_ += b.numbers[i] ? "true" : "false";
                break;
            case ColumnType::Date: case ColumnType::DateTime: case ColumnType::Blob:
                if (rs.isNull(row, c)) buffer_ += "null";
                else appendString(buffer_, cellText(rs, row, c));
                break;
            }
        }
        buffer_ += ']';
        // Written only for removed rows, as the loader takes a missing mark for false.
        if (rs.isRemoved(row)) buffer_ += ",\"removed\":true";
        buffer_ += '}';
        if (buffer_.size() >= kFlushAt) {
            if (!put(buffer_)) return false;
            buffer_.clear();
        }
    }
    return true;
}

bool TableFileWriter::writeRow(const ResultSet& rs, int row)
{
    return writeBlock(rs, std::span<const int>(&row, 1));
}

bool TableFileWriter::writeRows(const ResultSet& rs)
{
    // One vector serves all blocks: 2500 rows go out as 1024, 1024 and 452. An empty set skips the
    // loop and still commits as a valid table.
    std::vector<int> rows(kBlockRows);
    for (int from = 0; from < rs.rowCount(); from += int(kBlockRows)) {
        rows.resize(std::min(kBlockRows, std::size_t(rs.rowCount() - from)));
        std::iota(rows.begin(), rows.end(), from);
        if (!writeBlock(rs, rows)) return false;
    }
    return ok_;
}

bool TableFileWriter::commit()
{
    // After an earlier failure the output is cancelled, so an incomplete file never takes the old
    // one's place.
    if (!ok_) {
        file_->cancel();
        return false;
    }
    buffer_ += "\n]}\n";
    if (!put(buffer_)) {
        file_->cancel();
        return false;
    }
    buffer_.clear();
    if (!file_->commit()) {
        error_ = file_->error();
        ok_ = false;
    }
    return ok_;
}

bool streamTableFile(const ResultSet& rs, const QString& path, QString* error)
{
    TableFileWriter w(path, rs.columns());
    // The chain stops at the first failure, so commit is reached only when every row was written.
    const bool ok = w.isOpen() && w.writeRows(rs) && w.commit();
    if (!ok && error) *error = w.error();
    return ok;
}

}  // namespace platform
