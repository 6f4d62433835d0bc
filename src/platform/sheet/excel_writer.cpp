/*
 * Turns a table of cell values into spreadsheet bytes in memory and hands them to the file writer
 * in one call, so a refused list never reaches the disk. writeSheet checks the limits first, then
 * lets Writer classify, encode and append each cell to a Records buffer as length-prefixed binary
 * records. Excel 5.0 output is two buffers joined into one stream and wrapped by oleContainer,
 * while Excel 2.0 output is a single buffer used as it is. Helpers report failure by returning
 * false with a message, which writeSheet passes on to its caller.
 */
#include "platform/sheet/excel_writer.h"

#include "platform/table/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include "platform/file/file_writer.h"
#include <QStringEncoder>
#include <cstring>
#include <mutex>

extern "C" {
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
}

namespace platform::sheet {

namespace {

// Written into the CODEPAGE record of both formats. It has to agree with the encoder name used in
// Writer, or readers would show the text bytes as other letters.
constexpr quint16 kCodePage1254 = 1254;
constexpr quint16 kCellXf = 15;  // the first cell XF after the 15 style XFs

// Little-endian buffer of records, each made of a 16-bit id, a 16-bit length and the body. Only
// one start position is kept, so records cannot be nested: every begin needs its end before the
// next begin.
class Records {
public:
    void begin(quint16 id) { start_ = bytes_.size(); u16(id); u16(0); }
    // Fills in the length that begin left as zero, leaving out the 4 header bytes. The longest
    // text cell of Excel 5.0 has 6 header bytes, 2 length bytes and 255 letters, 263 in all or
    // 0x0107, stored as 07 01.
    void end()
    {
        const qsizetype len = bytes_.size() - start_ - 4;
        bytes_[start_ + 2] = char(len & 0xFF);
        bytes_[start_ + 3] = char((len >> 8) & 0xFF);
    }
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u16(quint16 v) { u8(quint8(v & 0xFF)); u8(quint8(v >> 8)); }
    void u32(quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); }
    // Copies the bit pattern and writes the low half first, so the bytes come out the same
    // whatever the byte order of the machine. 1.0 becomes six zero bytes followed by F0 3F.
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void raw(const QByteArray& b) { bytes_.append(b); }
    // Overwrites four bytes already in the buffer, for a value known only after later records are
    // written. The position must come from size() taken just before a u32 placeholder.
    void patch32(qsizetype at, quint32 v)
    {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    qsizetype start_ = 0;
};

enum class Kind { Empty, Number, Text, Bool };

// kind tells which of the other members counts; the rest keep their defaults.
struct Cell {
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    bool flag = false;
};

QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

// Reduces a variant to one of the kinds a sheet can hold. Null values, invalid dates, byte arrays
// and texts of blanks alone all come back as Empty, which writes no record.
Cell classify(const QVariant& v)
{
    Cell c;
    if (!v.isValid() || v.isNull()) return c;
    const QMetaType t = v.metaType();
    // Decimal is compared by its meta type because a user type has no constant id that the switch
    // below could name as a case.
    if (t == QMetaType::fromType<Decimal>()) {
        c.kind = Kind::Number;
        c.number = v.value<Decimal>().toDouble();
        return c;
    }
    switch (t.id()) {
    case QMetaType::Bool:
        c.kind = Kind::Bool;
        c.flag = v.toBool();
        return c;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        c.kind = Kind::Number;
        c.number = v.toDouble();
        return c;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (d.isValid()) { c.kind = Kind::Text; c.text = d.toString(QStringLiteral("dd/MM/yyyy")); }
        return c;
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (d.isValid()) { c.kind = Kind::Text; c.text = d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
        return c;
    }
    case QMetaType::QByteArray: return c;
    default: break;
    }
    c.text = rightTrimmed(v.toString());
    if (!c.text.isEmpty()) c.kind = Kind::Text;
    return c;
}

QString formatName(Format f) { return f == Format::Excel5 ? QStringLiteral("Excel 5.0") : QStringLiteral("Excel 2.0"); }

// Holds the state of one export. A method that returns false has set error, and its output
// argument is then left as it was.
struct Writer {
    Format format;
    QStringEncoder encoder;
    QString error;

    explicit Writer(Format f) : format(f), encoder("windows-1254", QStringEncoder::Flag::Stateless) {}

    // Code page 1254 bytes of a text; false with a message when it is too long or a letter is missing.
    bool encode(const QString& text, QByteArray* out, const QString& where)
    {
        // The limit counts UTF-16 units. The code page uses one byte per letter, so 255 units also
        // fit the one-byte length field of an Excel 2.0 text cell.
        if (text.size() > kMaxTextLength) {
            error = QStringLiteral("%1 metni %2 karakter; %3 hücresine en çok %4 karakter yazılabilir.")
                        .arg(where).arg(text.size()).arg(formatName(format)).arg(kMaxTextLength);
            return false;
        }
        encoder.resetState();
        QByteArray b = encoder.encode(text);
        if (encoder.hasError()) {
            QString bad;
            // The encoder only tells that something failed, so the text is tried again one unit at
            // a time, each with a fresh encoder, to name the first letter at fault in the message.
            for (QChar ch : text) {
                QStringEncoder one("windows-1254", QStringEncoder::Flag::Stateless);
                (void)QByteArray(one.encode(QString(ch)));
                if (one.hasError()) { bad = ch; break; }
            }
            error = QStringLiteral("%1 metninde Türkçe kod sayfasında (1254) olmayan bir karakter var: \"%2\"")
                        .arg(where, bad);
            return false;
        }
        *out = b;
        return true;
    }

    // Begins a cell record and leaves it open: the caller must append the value and call end. The
    // two formats differ in record id and in what follows the position, a 2-byte XF index against
    // 3 attribute bytes, so a number cell has a body of 14 bytes in Excel 5.0 and 15 in Excel 2.0.
    void cellHeader(Records& r, quint16 id5, quint16 id2, int row, int col)
    {
        r.begin(format == Format::Excel5 ? id5 : id2);
        r.u16(quint16(row));
        r.u16(quint16(col));
        if (format == Format::Excel5) {
            r.u16(kCellXf);
        } else {
            r.u8(0); r.u8(0); r.u8(0);  // cell attributes: locked, default XF, font and format
        }
    }

    bool writeCell(Records& r, int row, int col, const Cell& c, const QString& where)
    {
        switch (c.kind) {
        case Kind::Empty: return true;
        case Kind::Number:
            cellHeader(r, 0x0203, 0x0003, row, col);
            r.f64(c.number);
            r.end();
            return true;
        case Kind::Bool:
            cellHeader(r, 0x0205, 0x0005, row, col);
            r.u8(c.flag ? 1 : 0);
            // The second byte tells readers that the first is a logical value and not an error
            // code.
            r.u8(0);
            r.end();
            return true;
        case Kind::Text: {
            QByteArray b;
            // Encoding comes before the header because the length field needs the byte count, and
            // because a refused text then leaves no half-written record in the buffer.
            if (!encode(c.text, &b, where)) return false;
            cellHeader(r, 0x0204, 0x0004, row, col);
            if (format == Format::Excel5) r.u16(quint16(b.size()));
            else r.u8(quint8(b.size()));
            r.raw(b);
            r.end();
            return true;
        }
        }
        return true;
    }

    // Writes the column names in sheet row 0 and list row n in sheet row n + 1. Messages count
    // from 1, so list row 4 is reported as row 5. The first cell that cannot be encoded ends the
    // work.
    bool cells(Records& r, const SheetSource& s)
    {
        for (int c = 0; c < s.columns.size(); ++c) {
            Cell name;
            name.kind = s.columns[c].isEmpty() ? Kind::Empty : Kind::Text;
            name.text = s.columns[c];
            if (!writeCell(r, 0, c, name, QStringLiteral("%1. sütunun adı").arg(c + 1))) return false;
        }
        for (int row = 0; row < s.rows; ++row) {
            for (int c = 0; c < s.columns.size(); ++c) {
                const Cell cell = classify(s.cell(row, c));
                if (cell.kind == Kind::Empty) continue;
                if (!writeCell(r, row + 1, c, cell, QStringLiteral("%1. satırın %2 sütunundaki").arg(row + 1).arg(s.columns[c])))
                    return false;
            }
        }
        return true;
    }

    void dimensions(Records& r, const SheetSource& s)
    {
        // The upper bounds are one past the last used index. A list of 3 rows uses sheet rows 0 to
        // 3 and declares 4.
        const int rows = s.rows + 1;
        const int cols = int(s.columns.size());
        r.begin(format == Format::Excel5 ? 0x0200 : 0x0000);
        r.u16(0);
        r.u16(quint16(rows));
        r.u16(0);
        r.u16(quint16(cols));
        if (format == Format::Excel5) r.u16(0);
        r.end();
    }

    void bof5(Records& r, quint16 type)
    {
        r.begin(0x0809);
        r.u16(0x0500);
        r.u16(type);
        r.u16(0x0DBB);  // build
        r.u16(0x07CC);  // year
        r.end();
    }

    bool excel5(const SheetSource& s, const QString& sheetName, QByteArray* stream)
    {
        // The sheet is built in its own buffer, since its position in the stream depends on the
        // size of the workbook records that precede it, the sheet name included.
        Records sheet;
        bof5(sheet, 0x0010);
        dimensions(sheet, s);
        sheet.begin(0x023E);  // WINDOW2
        sheet.u16(0x06B6);
        sheet.u16(0);
        sheet.u16(0);
        sheet.u32(0);
        sheet.end();
        if (!cells(sheet, s)) return false;
        sheet.begin(0x000A);
        sheet.end();

        QByteArray name;
        if (!encode(sheetName, &name, QStringLiteral("Sayfa adı"))) return false;

        Records g;
        bof5(g, 0x0005);
        g.begin(0x0042);  // CODEPAGE
        g.u16(kCodePage1254);
        g.end();
        g.begin(0x003D);  // WINDOW1
        g.u16(0x0168); g.u16(0x001E); g.u16(0x3A5C); g.u16(0x2328);
        g.u16(0x0038); g.u16(0); g.u16(0); g.u16(1); g.u16(600);
        g.end();
        for (int i = 0; i < 5; ++i) {  // FONT: Arial 10, Turkish character set
            const QByteArray face("Arial");
            g.begin(0x0031);
            g.u16(200);
            g.u16(0);
            g.u16(0x7FFF);
            g.u16(400);
            g.u16(0);
            g.u8(0);
            g.u8(0);
            g.u8(162);
            g.u8(0);
            g.u8(quint8(face.size()));
            g.raw(face);
            g.end();
        }
        // Indexes follow the order of writing: 0 to 14 are styles and 15 is the cell record that
        // kCellXf points to. Adding or dropping a record here means changing that constant too.
        for (int i = 0; i <= 15; ++i) {  // XF: 15 style records, then the cell record
            const bool style = i < 15;
            g.begin(0x00E0);
            g.u16(0);                              // font
            g.u16(0);                              // number format: General
            g.u16(style ? 0xFFF5 : 0x0001);        // style XF (parent none) / cell XF of style 0, locked
            g.u8(0x20);                            // aligned at the bottom
            g.u8(style ? 0x00 : 0xF8);             // attributes used
            g.u32(0x000020C0);                     // pattern colours, no fill, no bottom line
            g.u32(0);                              // no borders
            g.end();
        }
        g.begin(0x0293);  // STYLE: Normal
        g.u16(0x8000);
        g.u8(0);
        g.u8(0xFF);
        g.end();
        g.begin(0x0085);  // BOUNDSHEET
        // Remembers where the sheet's offset goes; the zero written next is replaced once the
        // workbook part is complete.
        const qsizetype offsetAt = g.size();
        g.u32(0);
        g.u8(0);
        g.u8(0);
        g.u8(quint8(name.size()));
        g.raw(name);
        g.end();
        g.begin(0x000A);
        g.end();
        // The sheet's bytes are appended right after these records, so the size reached here is
        // the stream offset of the sheet's BOF. A record added after this line would make the
        // offset wrong.
        g.patch32(offsetAt, quint32(g.size()));

        *stream = g.bytes() + sheet.bytes();
        // Readers keep streams under 4096 bytes in the small-block area; Excel expects the
        // workbook stream in big blocks, so it is padded after its last EOF.
        if (stream->size() < 4096) stream->append(QByteArray(4096 - stream->size(), '\0'));
        return true;
    }

    bool excel2(const SheetSource& s, QByteArray* out)
    {
        Records r;
        r.begin(0x0009);  // BOF
        r.u16(0x0002);
        r.u16(0x0010);
        r.end();
        r.begin(0x0042);  // CODEPAGE
        r.u16(kCodePage1254);
        r.end();
        // Readers look a cell's number format, font and cell style up by the indexes in its
        // attributes (all zero here), so the first of each is written.
        const QByteArray general("General");
        r.begin(0x001E);  // FORMAT 0
        r.u8(quint8(general.size()));
        r.raw(general);
        r.end();
        const QByteArray face("Arial");
        r.begin(0x0031);  // FONT 0: Arial 10, regular
        r.u16(200);
        r.u16(0);
        r.u8(quint8(face.size()));
        r.raw(face);
        r.end();
        r.begin(0x0043);  // XF 0: font 0, format 0, locked, aligned as its value
        r.u8(0);
        r.u8(0);
        r.u8(0x40);
        r.u8(0);
        r.end();
        dimensions(r, s);
        if (!cells(r, s)) return false;
        r.begin(0x000A);
        r.end();
        *out = r.bytes();
        return true;
    }
};

bool oleContainer(const QByteArray& book, QByteArray* out, QString* why)
{
    // The library is set up once per process, even when several threads export at the same time.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    if (!ole) {
        g_object_unref(memory);
        *why = QStringLiteral("OLE2 kabı açılamadı");
        return false;
    }
    GsfOutput* stream = gsf_outfile_new_child(ole, "Book", FALSE);
    bool ok = stream && gsf_output_write(stream, size_t(book.size()), reinterpret_cast<const guint8*>(book.constData()));
    if (stream) {
        // Close stands on the left of && so that it runs even after a failed write. The child
        // stream is closed before its container, which needs the finished stream to lay out its
        // directory.
        ok = gsf_output_close(stream) && ok;
        g_object_unref(stream);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    if (ok) {
        // The bytes belong to the memory output, so they are copied before its last reference is
        // dropped below.
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        *out = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    } else {
        *why = QStringLiteral("OLE2 kabı yazılamadı");
    }
    g_object_unref(memory);
    return ok;
}

// Makes a name that Excel accepts: blank names get a default, forbidden signs become underscores
// and the rest is cut at 31 letters. "Ocak/Mart" becomes "Ocak_Mart".
QString cleanSheetName(const QString& name)
{
    QString n = name.trimmed();
    if (n.isEmpty()) n = QStringLiteral("Sayfa1");
    for (QChar& c : n)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
    return n.left(31);
}

}  // namespace

SheetSource sourceOf(const ResultSet& rows)
{
    SheetSource s;
    for (const ColumnDef& c : rows.columns()) s.columns << c.name;
    s.rows = rows.count();
    const ResultSet* rs = &rows;
    // Captures a pointer, not a copy, so the result set must outlive the returned source and keep
    // its rows unchanged while it is in use. rowAt turns a position in the view into a row of the
    // set.
    s.cell = [rs](int row, int col) { return rs->value(rs->rowAt(row), col); };
    return s;
}

bool writeSheet(const SheetSource& source, Format format, const QString& path, QString* error, const QString& sheetName)
{
    auto fail = [&](const QString& m) {
        if (error) *error = m;
        return false;
    };
    const QString fmt = formatName(format);
    // The name row takes one of the rows: 16383 list rows fit exactly and 16384 are refused, which
    // is why the message gives kMaxRows - 1.
    if (source.rows + 1 > kMaxRows)
        return fail(QStringLiteral("Liste %1 dosyasına sığmıyor: en çok %2 satır yazılabilir, listede %3 satır var.")
                        .arg(fmt).arg(kMaxRows - 1).arg(source.rows));
    if (source.columns.size() > kMaxColumns)
        return fail(QStringLiteral("Liste %1 dosyasına sığmıyor: en çok %2 sütun yazılabilir, listede %3 sütun var.")
                        .arg(fmt).arg(kMaxColumns).arg(source.columns.size()));
    // A list without rows needs no reader and still gives a sheet with its column names.
    if (source.rows > 0 && !source.cell) return fail(QStringLiteral("Liste okunamadı."));

    Writer w(format);
    QByteArray bytes;
    if (format == Format::Excel5) {
        QByteArray book;
        if (!w.excel5(source, cleanSheetName(sheetName), &book)) return fail(w.error);
        QString why;
        if (!oleContainer(book, &bytes, &why)) return fail(QStringLiteral("Excel dosyası yazılamadı: %1 (%2)").arg(path, why));
    } else {
        if (!w.excel2(source, &bytes)) return fail(w.error);
    }
    QString why;
    if (!writeWholeFile(path, bytes, &why)) return fail(QStringLiteral("Excel dosyası yazılamadı: %1 (%2)").arg(path, why));
    return true;
}

}  // namespace platform::sheet
