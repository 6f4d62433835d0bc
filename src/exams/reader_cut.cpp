#include "exams/reader_file.h"

#include "platform/text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// The cutter alone (no globals, no database), so that the fuzz build can take it by itself.

using namespace Qt::Literals::StringLiterals;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

// decode1254Into a byte at a time, as UTF-8, from a table made once.
struct Utf8Char {
    char bytes[3];
    int size;
};
const std::array<Utf8Char, 256>& fieldChars()
{
    static const std::array<Utf8Char, 256> table = [] {
        std::array<Utf8Char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QChar c;
            platform::decode1254Into(QByteArrayView(&byte, 1), &c);
            const QByteArray u = QString(c).toUtf8();
            Utf8Char& e = t[size_t(b)];
            e.size = int(std::min<qsizetype>(u.size(), 3));
            std::copy_n(u.constData(), e.size, e.bytes);
        }
        return t;
    }();
    return table;
}

}  // namespace

ReadFields readFields(const ReaderLayout& layout)
{
    ReadFields out;
    bool isim = false;
    for (const Slot& s : layout) {
        if (s.width <= 0) continue;
        ReadField f;
        f.width = std::min(s.width, kMaxFieldWidth);
        f.start = out.lineWidth;
        f.name = s.name.trimmed();
        f.filler = f.name.isEmpty();
        if (f.filler) {
            f.name = u"bos"_s + QString::number(out.fields.size() + 1);
            f.heading = u"..."_s;
        } else {
            f.heading = s.caption;
        }
        if (f.name.compare(u"isim"_s, Qt::CaseInsensitive) == 0) isim = true;
        if (f.name.compare(u"adi"_s, Qt::CaseInsensitive) == 0 && out.adi < 0) out.adi = int(out.fields.size());
        if (f.name.compare(u"soyadi"_s, Qt::CaseInsensitive) == 0 && out.soyadi < 0)
            out.soyadi = int(out.fields.size());
        out.lineWidth += f.width;
        out.fields.push_back(f);
    }
    out.namePair = !isim && out.adi >= 0 && out.soyadi >= 0;
    if (!out.namePair) out.adi = out.soyadi = -1;
    return out;
}

QList<ColumnDef> lineColumns(const ReadFields& fields)
{
    QList<ColumnDef> cols;
    for (const ReadField& f : fields.fields) cols << ColumnDef::text(f.name, f.width);
    if (fields.namePair) cols << ColumnDef::text(u"isim"_s, 25);
    cols << ColumnDef::logical(u"secim"_s);
    return cols;
}

qsizetype countLines(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype count = 0;
    for (qsizetype at = 0; at < n; ++at) {
        if (p[at] == '\n') {
            ++count;
        } else if (p[at] == '\r') {
            ++count;
            if (at + 1 < n && p[at + 1] == '\n') ++at;
        }
    }
    if (n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r') ++count;
    return count;
}

bool cutLines(QByteArrayView bytes, const ReadFields& fields, ResultSet& lines, const ReadProgress& progress)
{
    lines.setColumns(lineColumns(fields));
    const int nFields = int(fields.fields.size());
    const int isimCol = fields.namePair ? nFields : -1;
    const qsizetype width = fields.lineWidth;
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    // Room for the lines the size suggests, so that the set does not grow line by line.
    lines.reserve(int(std::min<qsizetype>(n / (width + 1) + 1, 10'000'000)));
    if (progress && !progress(0, n)) {
        lines.clear();
        return false;
    }
    // Lines go in blocks: each block's fields decoded into one buffer, padded with blanks to
    // their widths, then written a field (a column) at a time as they stand.
    // At most 4096 lines, and a buffer of a few megabytes however wide the lines are.
    const int block = int(std::clamp<qsizetype>(4'000'000 / (3 * width + 1), 64, 4096));
    const std::array<Utf8Char, 256>& chars = fieldChars();
    std::vector<char> buffer(size_t(std::max<qsizetype>(width, 1)) * 3 * block);
    std::vector<int> rows;
    std::vector<std::string_view> cells(size_t(std::max(nFields, 1)) * block);
    std::vector<QString> names;
    rows.reserve(block);
    qsizetype at = 0;
    while (at < n) {
        int k = 0;
        char* out = buffer.data();
        while (k < block && at < n) {
            qsizetype end = at;
            while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
            const qsizetype used = std::min<qsizetype>(end - at, width);
            for (int i = 0; i < nFields; ++i) {
                const ReadField& f = fields.fields[size_t(i)];
                char* const from = out;
                const qsizetype have = std::clamp<qsizetype>(used - f.start, 0, f.width);
                const char* src = p + at + f.start;
                // Plain ASCII, the usual field, is its own UTF-8 (NUL excepted).
                bool ascii = true;
                for (qsizetype b = 0; b < have; ++b) ascii &= std::uint8_t(std::uint8_t(src[b]) - 1) < 0x7F;
                if (ascii) {
                    std::memcpy(out, src, size_t(have));
                    out += have;
                } else {
                    for (qsizetype b = 0; b < have; ++b) {
                        const Utf8Char& c = chars[std::uint8_t(src[b])];
                        out[0] = c.bytes[0];
                        if (c.size > 1) {
                            out[1] = c.bytes[1];
                            if (c.size > 2) out[2] = c.bytes[2];
                        }
                        out += c.size;
                    }
                }
                out = std::fill_n(out, f.width - have, ' ');
                cells[size_t(i) * block + size_t(k)] = std::string_view(from, size_t(out - from));
            }
            ++k;
            // CR LF is one line end; a lone CR or LF is one too.
            if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n') ++end;
            at = end + 1;
        }
        const int first = lines.appendRows(k);
        rows.resize(size_t(k));
        for (int j = 0; j < k; ++j) rows[size_t(j)] = first + j;
        for (int i = 0; i < nFields; ++i)
            lines.setTextsUtf8(i, rows, std::span<const std::string_view>(cells.data() + size_t(i) * block, size_t(k)));
        if (isimCol >= 0) {
            names.resize(size_t(k));
            for (int j = 0; j < k; ++j) {
                const std::string_view a = cells[size_t(fields.adi) * block + size_t(j)];
                const std::string_view s = cells[size_t(fields.soyadi) * block + size_t(j)];
                QString& name = names[size_t(j)];
                name = QString::fromUtf8(a.data(), qsizetype(a.size())).trimmed();
                name += u' ';
                name += QString::fromUtf8(s.data(), qsizetype(s.size()));
                name.truncate(25);
            }
            lines.setTexts(isimCol, rows, std::span<const QString>(names));
        }
        // A new row is unticked: its logical column starts false.
        if (progress && !progress(std::min(at, n), n)) {
            lines.clear();
            return false;
        }
    }
    lines.goFirst();
    return true;
}

}  // namespace sinav
