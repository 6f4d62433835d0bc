#include "exams/reader_file.h"

#include "platform/text/codepage.h"

#include <algorithm>

// The cutter alone (no globals, no database), so that the fuzz build can take it by itself.

using namespace Qt::Literals::StringLiterals;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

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
    // Lines go in blocks: each block's lines decoded into one buffer, a line after the other,
    // padded to the width, then written a field (a column) at a time.
    constexpr int kBlock = 4096;
    std::vector<QChar> buffer(size_t(std::max<qsizetype>(width, 1)) * kBlock);
    std::vector<int> rows;
    std::vector<QStringView> cells;
    std::vector<QString> names;
    rows.reserve(kBlock);
    cells.reserve(kBlock);
    qsizetype at = 0;
    while (at < n) {
        int k = 0;
        while (k < kBlock && at < n) {
            qsizetype end = at;
            while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
            const qsizetype used = std::min<qsizetype>(end - at, width);
            QChar* d = buffer.data() + qsizetype(k) * width;
            platform::decode1254Into(QByteArrayView(p + at, used), d);
            std::fill(d + used, d + width, QChar(u' '));
            ++k;
            // CR LF is one line end; a lone CR or LF is one too.
            if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n') ++end;
            at = end + 1;
        }
        const int first = lines.appendRows(k);
        rows.resize(size_t(k));
        for (int j = 0; j < k; ++j) rows[size_t(j)] = first + j;
        const QChar* base = buffer.data();
        for (int i = 0; i < nFields; ++i) {
            const ReadField& f = fields.fields[size_t(i)];
            cells.resize(size_t(k));
            for (int j = 0; j < k; ++j) cells[size_t(j)] = QStringView(base + qsizetype(j) * width + f.start, f.width);
            lines.setTexts(i, rows, cells);
        }
        if (isimCol >= 0) {
            const ReadField& a = fields.fields[size_t(fields.adi)];
            const ReadField& s = fields.fields[size_t(fields.soyadi)];
            names.resize(size_t(k));
            for (int j = 0; j < k; ++j) {
                const QChar* d = base + qsizetype(j) * width;
                QString& name = names[size_t(j)];
                name = QStringView(d + a.start, a.width).trimmed().toString();
                name += u' ';
                name += QStringView(d + s.start, s.width);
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
