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

void cutLines(QByteArrayView bytes, const ReadFields& fields, ResultSet& lines)
{
    lines.setColumns(lineColumns(fields));
    const int nFields = int(fields.fields.size());
    const int isimCol = fields.namePair ? nFields : -1;
    // One buffer a line, cut into its fields by the offsets of the layout.
    QString buffer(fields.lineWidth, u' ');
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    // Room for the lines the size suggests, so that the set does not grow line by line.
    lines.reserve(int(std::min<qsizetype>(n / (fields.lineWidth + 1) + 1, 10'000'000)));
    qsizetype at = 0;
    while (at < n) {
        qsizetype end = at;
        while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
        const qsizetype used = std::min<qsizetype>(end - at, fields.lineWidth);
        QChar* d = buffer.data();
        platform::decode1254Into(QByteArrayView(p + at, used), d);
        std::fill(d + used, d + fields.lineWidth, QChar(u' '));
        const int row = lines.appendRow();
        for (int i = 0; i < nFields; ++i) {
            const ReadField& f = fields.fields[size_t(i)];
            lines.setValue(row, i, QString(d + f.start, f.width));
        }
        if (isimCol >= 0) {
            const ReadField& a = fields.fields[size_t(fields.adi)];
            const ReadField& s = fields.fields[size_t(fields.soyadi)];
            QString name = QStringView(d + a.start, a.width).trimmed().toString();
            name += u' ';
            name += QStringView(d + s.start, s.width);
            lines.setValue(row, isimCol, name.left(25));
        }
        // A new row is unticked: its logical column starts false.
        // CR LF is one line end; a lone CR or LF is one too.
        if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n') ++end;
        at = end + 1;
    }
    lines.goFirst();
}

}  // namespace sinav
