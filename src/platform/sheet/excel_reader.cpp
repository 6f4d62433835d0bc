/*
 * Opens old binary Excel workbooks (.xls) into in-memory sheets of typed cells and appends such a
 * sheet to a result set. Workbook::open reads the whole file, picks the reader by its first bytes,
 * and BookReader walks the records: first the globals (code page, formats, styles, shared texts),
 * then each sheet's cells, whose meaning depends on those globals. SheetBuilder collects the cells
 * and leaves them sorted by one row-and-column key, which Sheet::find and appendFromSheet rely on.
 * The sheets of a workbook share one text buffer, and text cells store an index into it. Malformed
 * input is refused by an exception that open turns into an error message.
 */
#include "platform/sheet/excel_reader.h"

#include "platform/table/decimal.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

extern "C" {
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>
}

namespace platform::sheet {

// The texts of a workbook in one buffer; a text cell holds the index of its span.
struct SheetTexts {
    // Shared strings and the texts found in cells lie here back to back without separators; only
    // the spans tell where one ends.
    QString chars;
    // The place in this list is the text's index, so entries may only be added at the end once
    // cells refer to them.
    std::vector<std::pair<quint32, quint32>> spans;  // start, length
    // Returns a copy of the characters. The index is not checked here: callers pass one stored in
    // a cell, which was checked or created when the cell was added.
    QString at(size_t i) const { return chars.mid(spans[i].first, spans[i].second); }
};

namespace {

using Parts = QVarLengthArray<std::pair<const uchar*, int>, 4>;

// Why a file is refused; thrown inside the reader, caught at open.
struct Refused {
    // Goes to the caller inside the brackets of open's message, so it is worded as a reason and
    // not as a full sentence about the file.
    QString why;
};

// Being noreturn lets the callers go on as if the tested condition held, without a return value
// for the refused case.
[[noreturn]] void refuse(const QString& why) { throw Refused{why}; }

// toUpper also turns the prefix into "0X", so the x is put back: 0x00fc comes out as "0x00FC".
QString hex(quint16 id) { return QStringLiteral("0x%1").arg(id, 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x'); }

// Name of a cell as Excel shows it, from zero-based row and column; used in error messages.
QString cellName(int row, int col)
{
    // Column letters have no zero digit, hence the minus 1 in each round. Column 27 starts with c
    // = 28: 27 % 26 gives B, then c = 27 / 26 = 1 gives A, so row 4 makes "AB5".
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// Puts the little-endian value together byte by byte, so neither the alignment of the record data
// nor the byte order of the machine matters.
quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// Takes the bits of an IEEE double as they are; copying the memory avoids reading an integer
// through a pointer of another type.
double fromBits(quint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, either possibly divided by 100.
double rkValue(quint32 rk, bool* integral)
{
    // Bit 1 chooses the integer form and bit 0 the division by 100. 0x190 is 100 shifted left by
    // two: with bit 1 set (0x192) it reads as the integer 100, with both bits set (0x193) as 1.0,
    // which then no longer counts as integral.
    double v;
    if (rk & 2) {
        // The shift is done on the signed value so that negative integers keep their sign.
        v = double(qint32(rk) >> 2);
    } else {
        // The two flag bits are masked off before the value becomes the upper half of the double;
        // the lower half is zero.
        v = fromBits(quint64(rk & 0xFFFFFFFCu) << 32);
    }
    const bool hundredth = rk & 1;
    if (hundredth) v /= 100;
    *integral = (rk & 2) && !hundredth;
    return v;
}

// One record of a BIFF stream. Records that may go on in CONTINUE records (shared strings,
// formula texts, long labels) are read through `Cursor` over all their parts.
struct Record {
    quint16 id = 0;
    // Points into the stream's buffer, so a record is good only as long as the bytes behind its
    // Stream.
    const uchar* data = nullptr;
    int size = 0;
    // `at` is the offset of the header and `next` the offset just behind the data, where the
    // following record starts.
    qsizetype at = 0;
    qsizetype next = 0;
};

// Bounds-checked walk over the records of a stream. A record is a four-byte header (id, then
// length) and its data; the caller moves on by passing `next` of one record as the position of the
// next read.
class Stream {
public:
    // Keeps a pointer only and copies nothing: the byte array must outlive the stream and the
    // records and cursors made from it.
    explicit Stream(const QByteArray& bytes)
        : p_(reinterpret_cast<const uchar*>(bytes.constData())), n_(bytes.size())
    {
    }
    qsizetype size() const { return n_; }
    // True when no further record starts at `pos` (what is left is shorter than a header).
    bool atEnd(qsizetype pos) const { return pos + 4 > n_; }
    Record read(qsizetype pos) const
    {
        // The header itself must fit before its id and length are read.
        if (pos < 0 || pos + 4 > n_) refuse(QStringLiteral("dosya bozuk: %1 konumunda kayıt yok, dosya yarıda kesilmiş").arg(pos));
        Record r;
        r.id = le16(p_ + pos);
        r.size = le16(p_ + pos + 2);
        r.at = pos;
        // Compares with what is left behind the header, so the data pointer and size handed out
        // lie wholly inside the buffer.
        if (r.size > n_ - pos - 4)
            refuse(QStringLiteral("dosya bozuk: %1 konumundaki %2 kaydı %3 bayt bildiriyor, dosyada %4 bayt kalmış")
                       .arg(pos).arg(hex(r.id)).arg(r.size).arg(n_ - pos - 4));
        r.data = p_ + pos + 4;
        r.next = pos + 4 + r.size;
        return r;
    }
    // The record and the CONTINUE records right after it.
    Parts parts(const Record& r) const
    {
        // The parts stay separate instead of being joined, because a text split between them has a
        // flag byte at the start of the next part that only Cursor::chars can recognise.
        Parts out;
        out.append({r.data, r.size});
        for (qsizetype pos = r.next; !atEnd(pos);) {
            const Record c = read(pos);
            // The first record with another id ends the run, so a record without continuations
            // gives a single part.
            if (c.id != 0x003C) break;
            out.append({c.data, c.size});
            pos = c.next;
        }
        return out;
    }

private:
    const uchar* p_;
    qsizetype n_;
};

// Reads the fields of a record, across its CONTINUE parts. Reading past the end refuses the
// file; a character array split over two parts starts the second part with a new flag byte.
class Cursor {
public:
    Cursor(const Parts& parts, quint16 id) : parts_(parts), id_(id)
    {
        // The sum over all parts lets need() check a read once, even when the read runs across a
        // boundary.
        for (const auto& p : parts_) left_ += p.second;
    }
    // For records whose fields are expected in the one record; CONTINUE records behind it are not
    // looked at.
    Cursor(const Record& r) : id_(r.id), left_(r.size) { parts_.append({r.data, r.size}); }

    qint64 left() const { return left_; }
    quint8 u8()
    {
        need(1);
        // Moves on only when a byte is really wanted, and skips empty parts too. need(1) has made
        // sure that a later part still holds a byte, so the loop cannot run past the last one.
        while (off_ == parts_[part_].second) { ++part_; off_ = 0; }
        --left_;
        return parts_[part_].first[off_++];
    }
    // The low half is read in a statement of its own: within one expression the order of the two
    // reads would be unspecified, and the bytes could be swapped.
    quint16 u16() { const quint16 lo = u8(); return quint16(lo | (u8() << 8)); }
    quint32 u32() { const quint32 lo = u16(); return lo | (quint32(u16()) << 16); }
    double f64() { const quint64 lo = u32(); return fromBits(lo | (quint64(u32()) << 32)); }
    void skip(qint64 n)
    {
        need(n);
        while (n > 0) {
            // Takes at most what the current part holds; the rest is skipped in the following
            // rounds, after moving to the next part.
            const qint64 here = qMin<qint64>(n, parts_[part_].second - off_);
            off_ += int(here);
            n -= here;
            left_ -= here;
            if (off_ == parts_[part_].second && part_ + 1 < parts_.size() && n > 0) { ++part_; off_ = 0; }
        }
    }
    QByteArray bytes(qint64 n)
    {
        // Checked before the reservation, so a length the record cannot hold never leads to an
        // allocation.
        need(n);
        QByteArray out;
        out.reserve(n);
        for (qint64 i = 0; i < n; ++i) out.append(char(u8()));
        return out;
    }
    // Appends `count` characters of a BIFF8 string, one byte each (Latin-1) or two (UTF-16).
    void chars(int count, bool wide, QString& out)
    {
        need(count);  // a character takes at least one byte
        out.reserve(out.size() + count);
        int done = 0;
        while (done < count) {
            // A part that ends inside the text hands over to the next one, whose first byte says
            // anew whether characters are one or two bytes wide. Of ten characters, six may stand
            // here as six bytes and the other four follow behind a flag of 1 as eight bytes.
            if (off_ == parts_[part_].second) {
                if (part_ + 1 >= parts_.size()) short_();
                ++part_;
                off_ = 0;
                if (parts_[part_].second == 0) short_();
                // The width is a parameter that changes on the way; the rest of the text is read
                // with the new one.
                wide = parts_[part_].first[off_++] & 1;  // the flag byte of the continued array
                --left_;
            }
            const int width = wide ? 2 : 1;
            // Counts whole characters only. With a single byte left in a two-byte text this is 0,
            // and the file is refused, since a character may not be cut in two.
            const int avail = (parts_[part_].second - off_) / width;
            if (avail == 0) refuse(QStringLiteral("dosya bozuk: %1 kaydında bir metin karakterin ortasından bölünmüş").arg(hex(id_)));
            const int take = qMin(avail, count - done);
            const uchar* p = parts_[part_].first + off_;
            for (int i = 0; i < take; ++i) out.append(wide ? QChar(le16(p + 2 * i)) : QChar(p[i]));
            off_ += take * width;
            // Keeps `left_` in step with `off_`; need() is right only if each way of moving
            // forward lowers both together.
            left_ -= take * width;
            done += take;
        }
    }
    // Appends a BIFF8 string: character count (8 or 16 bits), flags, runs of rich text and
    // the phonetic block, which are skipped.
    void unicode(bool longCount, QString& out)
    {
        const int count = longCount ? u16() : u8();
        const quint8 flags = u8();
        // The lengths of both trailing blocks stand before the characters, the blocks themselves
        // behind them. Both must be skipped exactly, or the next string of the shared table would
        // start at the wrong byte.
        const int runs = (flags & 0x08) ? u16() : 0;
        const quint32 ext = (flags & 0x04) ? u32() : 0;
        chars(count, flags & 0x01, out);
        // Each formatting run takes four bytes.
        skip(qint64(runs) * 4);
        skip(ext);
    }
    QString unicode(bool longCount)
    {
        QString s;
        unicode(longCount, s);
        return s;
    }

private:
    [[noreturn]] void short_() const
    {
        refuse(QStringLiteral("dosya bozuk: %1 kaydı bildirdiği bilgiden kısa").arg(hex(id_)));
    }
    void need(qint64 n) const
    {
        // The negative test matters to callers that pass a computed length; a count that fails
        // here refuses the file before anything is read.
        if (n < 0 || n > left_) short_();
    }

    // A copy of the list of parts, not of their bytes.
    Parts parts_;
    quint16 id_;
    // Index of the current part and, in `off_`, the place within it. `off_` may stand at the end
    // of a part until the next read moves on.
    qsizetype part_ = 0;
    int off_ = 0;
    qint64 left_ = 0;
};

// What a stored cell is, which decides how its double is read: the number itself, the index of a
// text span, 0 or 1, an error code, a serial of the 1900 system, or a fraction of a day.
// Sheet::cell is the counterpart that turns each back into a value.
enum Kind : quint32 { Number = 1, Integer, Text, Bool, Error, Date, DateTime, Time };
enum class Shown { Plain, Date, Time, DateTime };

// How a number format shows its number: as a date, a time, both, or as a number.
Shown classifyFormat(const QString& format)
{
    // The usual format of plain cells is settled by name, before its letters are looked at.
    if (format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return Shown::Plain;
    // Months and minutes share the letter m, so it is kept apart until the whole section has been
    // seen. "dd/mm/yyyy hh:mm" gives both date and time, "mm:ss" a time, "mmm" alone a date.
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i].toLower();
        if (c == u';') break;  // the first section decides
        if (c == u'"') {
            // Quoted text is literal and may hold any letter; the index stops on the closing
            // quote, and a missing one ends the scan.
            while (++i < format.size() && format[i] != u'"') {}
            continue;
        }
        // These three take the next character as an argument (a literal, a width, a fill
        // character), so it must not count as a date or time letter.
        if (c == u'\\' || c == u'_' || c == u'*') { ++i; continue; }
        if (c == u'[') {
            const qsizetype end = format.indexOf(u']', i);
            if (end < 0) break;
            // Brackets also hold colours and conditions. Only a run of one single letter counts:
            // "[h]" or "[mm]" is elapsed time, while the d in "[Red]" must not make the number a
            // date.
            const QString inner = format.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && (inner.count(u'h') == inner.size() || inner.count(u'm') == inner.size() ||
                                     inner.count(u's') == inner.size()))
                time = true;  // elapsed hours, minutes or seconds
            i = end;
            continue;
        }
        if (c == u'y' || c == u'd') date = true;
        else if (c == u'h' || c == u's') time = true;
        else if (c == u'm') month = true;
    }
    // Decided after the loop, since the hours or seconds may stand before or after the m.
    if (month && !time) date = true;  // "m" is the month unless hours or seconds stand by it
    if (date && time) return Shown::DateTime;
    if (date) return Shown::Date;
    if (time) return Shown::Time;
    return Shown::Plain;
}

// The built-in number formats of Excel 5.0 and later that show dates and times.
Shown builtinFormat(int index)
{
    // Consulted by shownBy only for an index the workbook gives no format text for.
    if ((index >= 14 && index <= 17) || (index >= 27 && index <= 31) || index == 36 ||
        (index >= 50 && index <= 58))
        return Shown::Date;
    if ((index >= 18 && index <= 21) || (index >= 32 && index <= 35) || (index >= 45 && index <= 47)) return Shown::Time;
    if (index == 22) return Shown::DateTime;
    return Shown::Plain;
}

QString errorText(int code)
{
    // Codes without a case of their own come out as "#N/A" too.
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

const char* codecName(int codepage)
{
    // Names for the text decoder. Null for a page that is not listed, which decode() turns into a
    // refusal, so it matters only when 8-bit text is actually met.
    switch (codepage) {
    case 367: return "US-ASCII";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 857: return "IBM857";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: case 32769: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: case 32768: return "macintosh";
    default: return nullptr;
    }
}

// Serial day numbers Excel can show (1 January 1900 to 31 December 9999).
constexpr double kLastSerial = 2958466;

// The day of a serial number of the 1900 system, where Excel counts a 29 February 1900
// that never was (serial 60).
QDate serialDate(double v)
{
    // From 61 on, the day that never was is made up for by an earlier base: serial 61 is 1 March
    // 1900. Serials 1 to 59 count from 31 December 1899, so 1 is 1 January 1900. Serial 60 has no
    // real date and is given as 28 February, the same as 59.
    const qint64 days = qint64(std::floor(v));
    if (days >= 61 || days <= 0) return QDate(1899, 12, 30).addDays(days);
    return QDate(1899, 12, 31).addDays(days == 60 ? 59 : days);
}

// The milliseconds of the day a serial number holds (rounded to the millisecond).
qint64 serialMsecs(double v) { return std::llround((v - std::floor(v)) * 86400000.0); }

QDateTime serialDateTime(double v)
{
    // Rounding can reach a full day: a fraction of 0.999999999999 gives 86400000 ms, which is no
    // valid time of day. It is carried over as midnight of the next day.
    qint64 ms = serialMsecs(v);
    QDate d = serialDate(v);
    if (ms >= 86400000) { ms -= 86400000; d = d.addDays(1); }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// With no date to carry into, a fraction that rounds up to a full day wraps to 00:00. A serial of
// 0.5 gives 43200000 ms, noon.
QTime serialTime(double v) { return QTime::fromMSecsSinceStartOfDay(int(serialMsecs(v) % 86400000)); }

QString numberText(double v)
{
    // Whole numbers below 1e15 are written without an exponent or decimals, and fit the 64-bit
    // integer exactly.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    // Fifteen digits hide the binary rounding noise of a double: 0.1 + 0.2 gives "0.3".
    return QString::number(v, 'g', 15);
}

// Owns one GObject reference and gives it back on leaving the scope, also when refuse() throws. It
// may hold null, which callers test.
template <class T>
struct GObjectRef {
    T* p = nullptr;
    ~GObjectRef()
    {
        if (p) g_object_unref(p);
    }
};

// The workbook stream ("Workbook" for Excel 97 and later, "Book" before) of an OLE2 file.
QByteArray oleWorkbook(const QByteArray& file, QString* streamName)
{
    // The library is set up once per process, even when several threads open workbooks at the same
    // time.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    // FALSE leaves the memory with the byte array, which must therefore outlive this input. The
    // objects are released in reverse order of declaration, so the container goes before its
    // input.
    GObjectRef<GsfInput> input{gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()), file.size(), FALSE)};
    GError* err = nullptr;
    GObjectRef<GsfInfile> ole{gsf_infile_msole_new(input.p, &err)};
    // Only the fact of the failure is used, the message of the library is dropped; the error still
    // has to be freed.
    if (err) g_error_free(err);
    if (!ole.p) refuse(QStringLiteral("dosya bozuk: OLE2 kabı okunamadı"));
    // A file may hold both streams. "Workbook" ends the search at once, "Book" is only remembered,
    // so the newer format wins whatever the order of the entries.
    int found = -1;
    const int n = gsf_infile_num_children(ole.p);
    for (int i = 0; i < n; ++i) {
        const char* name = gsf_infile_name_by_index(ole.p, i);
        if (!name) continue;
        const QString s = QString::fromUtf8(name);
        if (s.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0) { found = i; *streamName = s; break; }
        if (s.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0 && found < 0) { found = i; *streamName = s; }
    }
    if (found < 0) refuse(QStringLiteral("dosyada çalışma kitabı yok"));
    GObjectRef<GsfInput> child{gsf_infile_child_by_index(ole.p, found)};
    // An entry of that name may be a folder instead of a stream; for a plain stream the number of
    // children is negative.
    if (!child.p || (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0))
        refuse(QStringLiteral("dosyada çalışma kitabı yok"));
    const gsf_off_t size = gsf_input_size(child.p);
    if (size <= 0) refuse(QStringLiteral("dosyanın çalışma kitabı boş"));
    // The size comes from the file's own directory. A stream cannot be larger than its container,
    // so this limits the allocation that follows.
    if (size > file.size())
        refuse(QStringLiteral("dosya bozuk: çalışma kitabı %1 bayt bildiriyor, dosya %2 bayt").arg(size).arg(file.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!gsf_input_read(child.p, size_t(size), reinterpret_cast<guint8*>(out.data())))
        refuse(QStringLiteral("dosya bozuk: çalışma kitabı okunamadı"));
    return out;
}

}  // namespace

// Collects the cells of one sheet and puts them in order at the end.
class SheetBuilder {
public:
    // Writes straight into the given sheet, which must outlive the builder. Until finish() has run
    // the cells may be unsorted and the row and column counts are not set.
    explicit SheetBuilder(Sheet& s) : s_(s) {}
    void add(int row, int col, Kind kind, double value)
    {
        // Refused before the key is made: a column beyond the limit would yield the key of a cell
        // in a later row.
        if (row < 0 || row >= kMaxReadRows) refuse(QStringLiteral("%1. satır Excel'in %2 satır sınırının dışında").arg(row + 1).arg(kMaxReadRows));
        if (col < 0 || col >= kMaxReadColumns)
            refuse(QStringLiteral("%1. satırın %2. sütunu Excel'in %3 sütun sınırının dışında").arg(row + 1).arg(col + 1).arg(kMaxReadColumns));
        // A double read from raw bits may be a NaN or infinite; the other kinds are given values
        // already checked or made by the reader.
        if ((kind == Number || kind == Integer) && !std::isfinite(value))
            refuse(QStringLiteral("dosya bozuk: %1 hücresindeki sayı geçersiz").arg(cellName(row, col)));
        Sheet::Entry e;
        e.value = value;
        // Ascending keys run through the sheet row by row. Dividing by the column limit gives back
        // the row, the remainder gives the column.
        e.key = quint32(row) * kMaxReadColumns + quint32(col);
        e.kind = kind;
        // An equal key counts as out of order as well, so that finish() also removes duplicates
        // when the cells otherwise came sorted.
        if (!s_.cells_.empty() && s_.cells_.back().key >= e.key) sorted_ = false;
        s_.cells_.push_back(e);
    }
    void finish()
    {
        auto& c = s_.cells_;
        if (!sorted_) {
            // The sort must be stable: of cells with equal keys the one written last has to stay
            // last, as the loop below keeps the last of each group. Keys 5, 7, 5 become 5, 5, 7,
            // and the second 5 survives.
            std::stable_sort(c.begin(), c.end(), [](const Sheet::Entry& a, const Sheet::Entry& b) { return a.key < b.key; });
            // A cell written twice keeps its last value.
            size_t out = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                if (i + 1 < c.size() && c[i + 1].key == c[i].key) continue;
                c[out++] = c[i];
            }
            c.resize(out);
        }
        c.shrink_to_fit();
        // The extent comes from the cells found, not from what the file declares. A sheet without
        // cells has zero rows and columns.
        s_.rows_ = 0;
        s_.cols_ = 0;
        for (const Sheet::Entry& e : c) {
            s_.rows_ = qMax(s_.rows_, int(e.key / kMaxReadColumns) + 1);
            s_.cols_ = qMax(s_.cols_, int(e.key % kMaxReadColumns) + 1);
        }
    }

private:
    Sheet& s_;
    bool sorted_ = true;
};

// Reads a workbook stream: the globals (code page, formats, cell styles, sheets, shared
// strings), then each worksheet.
class BookReader {
public:
    // `biff` is a first guess, taken from the stream name for OLE2 files; readBook replaces it
    // when the first record names a known version.
    BookReader(const QByteArray& bytes, int biff) : s_(bytes), biff_(biff) {}

    // Reads the globals up to their EOF record, then the sheets in the order of their offsets, and
    // returns the worksheets in the order of the workbook.
    Workbook readBook()
    {
        Workbook wb;
        wb.biff_ = biff_;
        const Record bof = s_.read(0);
        // Four bytes are needed for the version and the stream type read below.
        if (bof.id != 0x0809 || bof.size < 4) refuse(QStringLiteral("Excel 5.0-2003 (.xls) dosyası değil"));
        const quint16 version = le16(bof.data);
        if (version == 0x0600) wb.biff_ = biff_ = 8;
        else if (version == 0x0500) wb.biff_ = biff_ = 5;
        if (le16(bof.data + 2) != 0x0005) refuse(QStringLiteral("dosyada çalışma kitabı yok"));

        struct Bound {
            // Position of the sheet's BOF record within the workbook stream.
            quint32 offset;
            // The undecoded name of an Excel 5.0 sheet. It is decoded only after the globals are
            // through, so that the code page applies wherever its record stands.
            QByteArray name8;
            QString name;
        };
        std::vector<Bound> bounds;
        qsizetype pos = bof.next;
        for (;;) {
            const Record r = s_.read(pos);
            pos = r.next;
            // EOF of the globals. By now the styles, formats and shared texts that the cells refer
            // to are complete.
            if (r.id == 0x000A) break;
            switch (r.id) {
            case 0x0085: {  // BOUNDSHEET
                Cursor c(r);
                Bound b;
                b.offset = c.u32();
                c.u8();
                const quint8 type = c.u8();
                if (biff_ == 8) b.name = c.unicode(false);
                else b.name8 = c.bytes(c.u8());
                // A sheet takes at least its BOF and EOF records.
                if (qsizetype(b.offset) >= s_.size() || qint64(bounds.size() + 1) * 16 > s_.size())
                    refuse(QStringLiteral("dosya bozuk: %1. sayfanın konumu (%2) dosyanın dışında")
                               .arg(bounds.size() + 1).arg(b.offset));
                // Entries of other types, such as charts and macro sheets, are left out here and
                // never read.
                if (type == 0) bounds.push_back(std::move(b));
                break;
            }
            case 0x00FC: readSst(r); break;
            default: global(r); break;
            }
        }
        texts_->chars.squeeze();
        texts_->spans.shrink_to_fit();
        // Sheets in the order of the workbook; their records may not overlap.
        std::vector<size_t> byOffset(bounds.size());
        // Sorts indexes and not the entries, since the order of `bounds` is the order in which the
        // sheets are returned.
        for (size_t i = 0; i < bounds.size(); ++i) byOffset[i] = i;
        std::sort(byOffset.begin(), byOffset.end(), [&](size_t a, size_t b) { return bounds[a].offset < bounds[b].offset; });
        wb.sheets_.resize(bounds.size());
        std::vector<bool> keep(bounds.size(), false);
        // Starts just behind the globals, and readSheet moves it behind each sheet it has read.
        qsizetype end = pos;
        for (size_t i : byOffset) {
            Bound& b = bounds[i];
            if (qsizetype(b.offset) >= s_.size())
                refuse(QStringLiteral("dosya bozuk: \"%1\" sayfasının konumu (%2) dosyanın dışında")
                           .arg(biff_ == 8 ? b.name : decode(b.name8)).arg(b.offset));
            // Sheets sharing records would let a small file be read over and over and grow without
            // limit; this way no part of the stream is read as two sheets.
            if (qsizetype(b.offset) < end)
                refuse(QStringLiteral("dosya bozuk: sayfaların kayıtları üst üste biniyor (konum %1)").arg(b.offset));
            Sheet& sheet = wb.sheets_[i];
            sheet.name_ = biff_ == 8 ? b.name : decode(b.name8);
            // Shared ownership keeps the texts alive in the sheets after the reader is gone.
            sheet.texts_ = texts_;
            // False for a stream that is no worksheet after all; such a sheet is dropped below,
            // once the offsets of all have been checked.
            keep[i] = readSheet(qsizetype(b.offset), sheet, &end);
        }
        std::vector<Sheet> kept;
        for (size_t i = 0; i < bounds.size(); ++i)
            if (keep[i]) kept.push_back(std::move(wb.sheets_[i]));
        wb.sheets_ = std::move(kept);
        return wb;
    }

    // An Excel 2.0 worksheet: one stream of globals and cells, named after its file.
    Workbook readWorksheet2(const QString& name)
    {
        // There is no separate globals part here: readSheet passes the records it does not know to
        // global(), so a format or code page applies to the cells that follow it.
        Workbook wb;
        wb.biff_ = 2;
        Sheet sheet;
        sheet.name_ = name;
        sheet.texts_ = texts_;
        qsizetype end = 0;
        readSheet(0, sheet, &end);
        wb.sheets_.push_back(std::move(sheet));
        return wb;
    }

private:
    // Records of the globals that the cells need.
    void global(const Record& r)
    {
        switch (r.id) {
        case 0x002F: refuse(QStringLiteral("dosya parola ile şifrelenmiş"));
        case 0x0042: {  // CODEPAGE
            codepage_ = Cursor(r).u16();
            // A decoder already made belongs to the old code page; the next text makes a new one.
            decoder_.reset();
            break;
        }
        case 0x0022: date1904_ = Cursor(r).u16() == 1; break;  // DATEMODE
        case 0x041E: {  // FORMAT (Excel 5.0 and later): index, then the format text
            // Only the newer format has its text read across CONTINUE records; older texts are
            // 8-bit with a one-byte length.
            Cursor c = biff_ == 8 ? Cursor(s_.parts(r), r.id) : Cursor(r);
            const quint16 index = c.u16();
            const QString text = biff_ == 8 ? c.unicode(true) : QString::fromLatin1(c.bytes(c.u8()));
            // The text is classified once here and not kept; cells need only the kind of display.
            formats_.insert(index, classifyFormat(text));
            break;
        }
        case 0x001E: {  // FORMAT (Excel 2.0): the format text; its place is its index
            Cursor c(r);
            formatsInOrder_.push_back(classifyFormat(QString::fromLatin1(c.bytes(c.u8()))));
            break;
        }
        case 0x00E0: {  // XF: font, then the number format
            Cursor c(r);
            c.u16();
            // Stored by position: the style number in a cell record is the place of its XF record,
            // so none may be left out.
            xfFormat_.push_back(c.u16());
            break;
        }
        default: break;
        }
    }

    QString decode(const QByteArray& bytes)
    {
        // Made at the first 8-bit text, so a workbook that has none opens even with a code page
        // that is not supported.
        if (!decoder_) {
            const char* name = codecName(codepage_);
            if (!name) refuse(QStringLiteral("dosyanın kod sayfası (%1) desteklenmiyor").arg(codepage_));
            // Stateless, because each text stands alone: an incomplete character at the end of one
            // must not leak into the next.
            decoder_.emplace(name, QStringDecoder::Flag::Stateless);
            if (!decoder_->isValid()) {
                decoder_.reset();
                refuse(QStringLiteral("dosyanın kod sayfası (%1) desteklenmiyor").arg(codepage_));
            }
        }
        return decoder_->decode(bytes);
    }

    void readSst(const Record& r)
    {
        if (biff_ != 8) return;
        // The table usually runs over many CONTINUE records, so it is read through all its parts.
        Cursor c(s_.parts(r), r.id);
        // The first number, how often the strings are used in cells, is not needed; the second is
        // the number of strings stored.
        c.u32();
        const quint32 unique = c.u32();
        // Every string takes at least three bytes: refuse a count the record cannot hold.
        if (qint64(unique) > c.left() / 3)
            refuse(QStringLiteral("dosya bozuk: paylaşılan metin tablosu %1 metin bildiriyor, kaydı en çok %2 metin tutabilir")
                       .arg(unique).arg(c.left() / 3));
        texts_->chars.clear();
        texts_->spans.clear();
        texts_->spans.reserve(unique);
        for (quint32 i = 0; i < unique; ++i) {
            // The string is appended directly to the common buffer, without a temporary one; its
            // span is the growth of the buffer.
            const qsizetype start = texts_->chars.size();
            c.unicode(true, texts_->chars);
            texts_->spans.emplace_back(quint32(start), quint32(texts_->chars.size() - start));
        }
        // Kept apart from the number of spans, which goes on growing as cell texts are added
        // behind the shared ones.
        sstCount_ = unique;
    }

    Shown shownBy(int xf) const
    {
        // An unknown style leaves the number a plain number instead of refusing the file.
        if (xf < 0 || size_t(xf) >= xfFormat_.size()) return Shown::Plain;
        const int index = xfFormat_[size_t(xf)];
        const auto it = formats_.constFind(index);
        // A format text in the workbook goes before the built-in meaning of the same index.
        if (it != formats_.constEnd()) return *it;
        return builtinFormat(index);
    }
    Shown shownBy2(int format) const
    {
        return size_t(format) < formatsInOrder_.size() ? formatsInOrder_[size_t(format)] : Shown::Plain;
    }

    // A number, as a date or time when its format shows it so.
    void number(SheetBuilder& b, int row, int col, double v, bool integral, Shown shown)
    {
        // Negative values have no date or time and stay numbers, whatever their format.
        if (shown != Shown::Plain && std::isfinite(v) && v >= 0) {
            // Serials of the 1904 system count from 1 January 1904.
            const double serial = date1904_ && shown != Shown::Time ? v + 1462 : v;
            // A time of day must be below one day: 1.5 shown as "[h]:mm" means 36 hours and stays
            // the number 1.5. Dates must lie before the serial limit. Serial 0 of a 1904 workbook
            // becomes 1462, 1 January 1904, so stored dates need no flag of their system.
            if (shown == Shown::Time ? v < 1 : serial < kLastSerial) {
                b.add(row, col, shown == Shown::Date ? Date : shown == Shown::Time ? Time : DateTime, serial);
                return;
            }
        }
        b.add(row, col, integral ? Integer : Number, v);
    }

    void text(SheetBuilder& b, int row, int col, const QString& t)
    {
        if (t.isEmpty()) return;  // an empty text is an empty cell
        // The new span comes behind the shared strings, and its index is the cell's value. A
        // double holds such an index exactly.
        texts_->spans.emplace_back(quint32(texts_->chars.size()), quint32(t.size()));
        texts_->chars += t;
        b.add(row, col, Text, double(texts_->spans.size() - 1));
    }

    // Reads the sheet whose BOF starts at `pos` up to its EOF; false when it is not a worksheet.
    bool readSheet(qsizetype pos, Sheet& sheet, qsizetype* end)
    {
        // The same loop serves all formats; they differ in the ids and field widths of the cell
        // records.
        const Record bof = s_.read(pos);
        const bool biff2 = biff_ == 2;
        if (bof.id != (biff2 ? 0x0009 : 0x0809) || bof.size < 4)
            refuse(QStringLiteral("dosya bozuk: \"%1\" sayfasının başlangıcı yanlış yerde gösterilmiş").arg(sheet.name_));
        // Other streams are still walked to their EOF, with their cells ignored, because the
        // caller needs the position behind them.
        const bool worksheet = le16(bof.data + 2) == 0x0010;
        SheetBuilder b(sheet);
        // Counts BOF records not yet closed by an EOF. An embedded chart raises it to 2 and its
        // records are passed over; the loop ends when the sheet's own EOF brings it to 0.
        int depth = 1;
        // Set by a formula with a text result, whose text comes in a later STRING record. Other
        // records may stand in between, but the next cell record ends the wait, so a text cannot
        // land in the wrong cell.
        bool pendingString = false;
        int pendingRow = 0, pendingCol = 0;
        pos = bof.next;
        while (depth > 0) {
            if (s_.atEnd(pos)) refuse(QStringLiteral("dosya bozuk: \"%1\" sayfası yarıda kesilmiş").arg(sheet.name_));
            const Record r = s_.read(pos);
            pos = r.next;
            if (r.id == 0x0809 || r.id == 0x0009 || r.id == 0x0209 || r.id == 0x0409) { ++depth; continue; }
            if (r.id == 0x000A) { --depth; continue; }
            if (depth > 1 || !worksheet) continue;  // an embedded chart
            const bool isCell = r.id == 0x0203 || r.id == 0x027E || r.id == 0x00BD || r.id == 0x0205 || r.id == 0x0006 ||
                                r.id == 0x0204 || r.id == 0x00D6 || r.id == 0x00FD ||
                                (biff2 && (r.id == 0x0002 || r.id == 0x0003 || r.id == 0x0004 || r.id == 0x0005));
            if (isCell) pendingString = false;
            Cursor c(r);
            if (biff2) {
                switch (r.id) {
                case 0x0002: case 0x0003: case 0x0004: case 0x0005: case 0x0006: {
                    const int row = c.u16(), col = c.u16();
                    c.u8();
                    // The low six bits of the second attribute byte are the number of the format.
                    const Shown shown = shownBy2(c.u8() & 0x3F);
                    c.u8();
                    // This record type holds a 16-bit whole number, hence integral; the next one
                    // holds a double.
                    if (r.id == 0x0002) number(b, row, col, c.u16(), true, shown);
                    else if (r.id == 0x0003) number(b, row, col, c.f64(), false, shown);
                    else if (r.id == 0x0004) text(b, row, col, decode(c.bytes(c.u8())));
                    else if (r.id == 0x0005) {
                        const quint8 value = c.u8();
                        boolErr(b, row, col, value, c.u8());
                    }
                    else pendingString = formula(b, c, row, col, shown, &pendingRow, &pendingCol);
                    break;
                }
                case 0x0007:  // STRING: the text a formula gave
                    // A text that no formula is waiting for is ignored.
                    if (pendingString) text(b, pendingRow, pendingCol, decode(c.bytes(c.u8())));
                    pendingString = false;
                    break;
                case 0x0000: dimensions(c, false); break;
                default: global(r); break;
                }
                continue;
            }
            switch (r.id) {
            case 0x0200: dimensions(c, biff_ == 8); break;
            case 0x0203: {  // NUMBER
                const int row = c.u16(), col = c.u16();
                const Shown shown = shownBy(c.u16());
                number(b, row, col, c.f64(), false, shown);
                break;
            }
            case 0x027E: {  // RK
                const int row = c.u16(), col = c.u16();
                const Shown shown = shownBy(c.u16());
                bool integral;
                const double v = rkValue(c.u32(), &integral);
                number(b, row, col, v, integral, shown);
                break;
            }
            case 0x00BD: {  // MULRK: a row of RK numbers from the first column to the last
                const int row = c.u16(), first = c.u16();
                // Four bytes of row and first column, six for each number (style and value), two
                // for the last column. A length of 24 thus holds three numbers.
                if (r.size < 6 || (r.size - 6) % 6 != 0)
                    refuse(QStringLiteral("dosya bozuk: %1. satırın çoklu sayı kaydının uzunluğu yanlış").arg(row + 1));
                const int count = (r.size - 6) / 6;
                const int last = le16(r.data + r.size - 2);
                // The last column is read from the end of the record and must agree with the
                // length: from column 2 to 4 there must be three numbers.
                if (last - first + 1 != count)
                    refuse(QStringLiteral("dosya bozuk: %1. satırın çoklu sayı kaydı %2 sütun bildiriyor, %3 sayı tutuyor")
                               .arg(row + 1).arg(last - first + 1).arg(count));
                for (int i = 0; i < count; ++i) {
                    const Shown shown = shownBy(c.u16());
                    bool integral;
                    const double v = rkValue(c.u32(), &integral);
                    number(b, row, first + i, v, integral, shown);
                }
                break;
            }
            case 0x0205: {  // BOOLERR
                const int row = c.u16(), col = c.u16();
                c.u16();
                const quint8 value = c.u8();
                boolErr(b, row, col, value, c.u8());
                break;
            }
            case 0x0006: {  // FORMULA: its cached result
                const int row = c.u16(), col = c.u16();
                const Shown shown = shownBy(c.u16());
                pendingString = formula(b, c, row, col, shown, &pendingRow, &pendingCol);
                break;
            }
            case 0x0207: {  // STRING: the text the formula before it gave
                if (pendingString) {
                    if (biff_ == 8) {
                        // A second cursor is needed here, as a long text may go on in CONTINUE
                        // records that `c` does not see.
                        Cursor t(s_.parts(r), r.id);
                        text(b, pendingRow, pendingCol, t.unicode(true));
                    } else {
                        text(b, pendingRow, pendingCol, decode(c.bytes(c.u16())));
                    }
                }
                pendingString = false;
                break;
            }
            case 0x0204: case 0x00D6: {  // LABEL, RSTRING
                const int row = c.u16(), col = c.u16();
                c.u16();
                if (biff_ == 8) {
                    Cursor t(s_.parts(r), r.id);
                    // Row, column and style were already read through `c`; the new cursor starts
                    // at the beginning of the record.
                    t.skip(6);
                    text(b, row, col, t.unicode(true));
                } else {
                    text(b, row, col, decode(c.bytes(c.u16())));
                }
                break;
            }
            case 0x00FD: {  // LABELSST
                const int row = c.u16(), col = c.u16();
                c.u16();
                const quint32 index = c.u32();
                // Tested against the count of shared strings and not of all spans, so a cell
                // cannot refer to the text of another cell.
                if (index >= sstCount_)
                    refuse(QStringLiteral("dosya bozuk: %1 hücresi %2. paylaşılan metni gösteriyor, tabloda %3 metin var")
                               .arg(cellName(row, col)).arg(qint64(index) + 1).arg(sstCount_));
                // An empty shared text is left out like the empty ones in text(), so it does not
                // count as a cell.
                if (texts_->spans[index].second > 0) b.add(row, col, Text, double(index));
                break;
            }
            default: break;
            }
        }
        b.finish();
        *end = pos;
        return worksheet;
    }

    // The result a formula cell holds: a number, a logical value, an error, an empty text,
    // or a text in the STRING record that follows (true: that record is awaited).
    bool formula(SheetBuilder& b, Cursor& c, int row, int col, Shown shown, int* pendingRow, int* pendingCol)
    {
        uchar v[8];
        for (uchar& x : v) x = c.u8();
        // Two 0xFF bytes at the top mark a result that is not a number; as a double they would be
        // a NaN. Byte 0 then tells the kind and byte 2 holds the logical value or error code.
        if (v[6] == 0xFF && v[7] == 0xFF) {
            switch (v[0]) {
            // The cell is not added yet; its place is kept for the STRING record to come.
            case 0: *pendingRow = row; *pendingCol = col; return true;
            case 1: b.add(row, col, Bool, v[2] ? 1 : 0); return false;
            case 2: b.add(row, col, Error, v[2]); return false;
            default: return false;  // an empty text
            }
        }
        number(b, row, col, fromBits(quint64(le32(v)) | quint64(le32(v + 4)) << 32), false, shown);
        return false;
    }

    // Value and error flag share one record type: value 7 with the flag set is "#DIV/0!", without
    // it the logical value true.
    void boolErr(SheetBuilder& b, int row, int col, quint8 value, quint8 isError)
    {
        if (isError) {
            b.add(row, col, Error, value);
        } else {
            b.add(row, col, Bool, value ? 1 : 0);
        }
    }

    void dimensions(Cursor& c, bool wide)
    {
        // Row numbers take 32 bits in the newer format and 16 in the older ones; all four fields
        // must be read in this order to reach the last column.
        const quint32 firstRow = wide ? c.u32() : c.u16();
        const quint32 lastRow = wide ? c.u32() : c.u16();
        const quint16 firstCol = c.u16();
        const quint16 lastCol = c.u16();
        (void)firstRow;
        (void)firstCol;
        // The last row and column are given as one past the last used, so a value equal to the
        // limit is still allowed. A sheet that declares too much is refused before its cells are
        // read.
        if (lastRow > quint32(kMaxReadRows))
            refuse(QStringLiteral("sayfa %1 satır bildiriyor; Excel dosyası en çok %2 satır tutar").arg(lastRow).arg(kMaxReadRows));
        if (lastCol > kMaxReadColumns)
            refuse(QStringLiteral("sayfa %1 sütun bildiriyor; Excel dosyası en çok %2 sütun tutar").arg(lastCol).arg(kMaxReadColumns));
    }

    Stream s_;
    // 2, 5 or 8; decides the width of lengths and whether texts are 8-bit or Unicode.
    int biff_;
    // Used for files without a CODEPAGE record: the Turkish Windows page.
    int codepage_ = 1254;
    std::optional<QStringDecoder> decoder_;
    bool date1904_ = false;
    std::vector<quint16> xfFormat_;
    // Keyed by the format index of the record, which need not be consecutive; the list below, for
    // Excel 2.0, goes by position.
    QHash<int, Shown> formats_;
    std::vector<Shown> formatsInOrder_;
    std::shared_ptr<SheetTexts> texts_ = std::make_shared<SheetTexts>();
    quint32 sstCount_ = 0;
};

const Sheet::Entry* Sheet::find(int row, int col) const
{
    // The column test is needed for the key as well: a column beyond the limit would match a cell
    // of a following row.
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
    const quint32 key = quint32(row) * kMaxReadColumns + quint32(col);
    // Binary search, which relies on the sorted, duplicate-free cells that SheetBuilder::finish
    // leaves.
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), key, [](const Entry& e, quint32 k) { return e.key < k; });
    return it != cells_.end() && it->key == key ? &*it : nullptr;
}

QVariant Sheet::cell(int row, int col) const
{
    const Entry* e = find(row, col);
    // A cell that was never stored gives an invalid value; empty texts are not stored either and
    // look the same.
    if (!e) return {};
    switch (e->kind) {
    case Number: return e->value;
    case Integer: return qlonglong(e->value);
    case Text: return texts_->at(size_t(e->value));
    case Bool: return e->value != 0;
    case Error: return errorText(int(e->value));
    case Date: return serialDate(e->value);
    case DateTime: return serialDateTime(e->value);
    case Time: return serialTime(e->value);
    default: return {};
    }
}

QString Sheet::text(int row, int col) const
{
    const QVariant v = cell(row, col);
    // Goes by the type that cell() returned, so errors and whole numbers pass through the default
    // branch.
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Double: return numberText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::QDateTime: return dateText(v.toDateTime().date()) + u' ' + timeText(v.toDateTime().time());
    case QMetaType::QTime: return timeText(v.toTime());
    default: return v.toString();
    }
}

const Sheet* Workbook::sheet(const QString& name) const
{
    // Only the name asked for is trimmed; upper and lower case do not matter, and the first match
    // wins. The pointer is into this workbook and ends with it.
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
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return fail(QStringLiteral("dosya bulunamadı"));
    // Checked before reading, so an oversized file is not loaded; the check after the read covers
    // a size that changed in between.
    if (info.size() > kMaxReadBytes)
        return fail(QStringLiteral("dosya %1 MB'tan büyük").arg(kMaxReadBytes / (1024 * 1024)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
    // One byte beyond the size seen tells a file that grew in the meantime.
    const QByteArray file = f.read(qMin(f.size(), kMaxReadBytes) + 1);
    if (file.size() > kMaxReadBytes)
        return fail(QStringLiteral("dosya %1 MB'tan büyük").arg(kMaxReadBytes / (1024 * 1024)));
    try {
        // The signature of an OLE2 container. A file without it can only be a bare Excel 2.0
        // worksheet, told by its first record.
        static const char kOle[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.startsWith(QByteArray::fromRawData(kOle, 8))) {
            QString stream;
            // Must stay alive until the reader is done, as the reader only points into it.
            const QByteArray book = oleWorkbook(file, &stream);
            BookReader reader(book, stream.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ? 8 : 5);
            return reader.readBook();
        }
        if (file.size() >= 4) {
            const quint16 id = le16(reinterpret_cast<const uchar*>(file.constData()));
            if (id == 0x0009) {
                BookReader reader(file, 2);
                return reader.readWorksheet2(info.completeBaseName());
            }
            // Recognised only to give a clearer message than the general one below.
            if (id == 0x0209 || id == 0x0409) return fail(QStringLiteral("Excel 3.0 ve 4.0 dosyaları okunmuyor"));
        }
        return fail(QStringLiteral("Excel 5.0-2003 (.xls) dosyası değil"));
    } catch (const Refused& r) {
        return fail(r.why);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("bellek yetersiz"));
    }
}

namespace {

// Largest magnitude a Decimal holds (its four decimal places included).
constexpr double kDecimalLimit = 922337203685477.0;

bool fitsDecimal(double v) { return std::isfinite(v) && std::fabs(v) <= kDecimalLimit; }

bool isNumber(const QVariant& v)
{
    // Logical values count as numbers, so true goes into a numeric column as 1.
    const int t = v.metaType().id();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Bool;
}

// The upper limit is exclusive: the largest serial taken falls on 31 December 9999.
bool isSerial(double v) { return std::isfinite(v) && v >= 0 && v < kLastSerial; }

std::optional<QDate> toDate(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::Double: case QMetaType::LongLong:
        if (!isSerial(v.toDouble())) return std::nullopt;
        return serialDate(v.toDouble());
    default: break;
    }
    const QString t = v.toString().trimmed();
    // The order of day and month is fixed, day first, and the whole text must match: "5/3/2020"
    // fails the two-digit pattern and is read by the next one as 5 March.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// Has three outcomes: no result when the value does not suit the column, an invalid value when the
// field is to stay empty, otherwise the value in the column's type.
std::optional<QVariant> convert(const QVariant& v, ColumnType type)
{
    if (!v.isValid()) return QVariant();
    const int id = v.metaType().id();
    switch (type) {
    case ColumnType::Text: case ColumnType::Memo: {
        if (id == QMetaType::Double) return numberText(v.toDouble());
        if (id == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (id == QMetaType::QDate) return dateText(v.toDate());
        if (id == QMetaType::QDateTime) return dateText(v.toDateTime().date()) + u' ' + timeText(v.toDateTime().time());
        if (id == QMetaType::QTime) return timeText(v.toTime());
        return v.toString();
    }
    case ColumnType::Numeric: case ColumnType::Integer: {
        if (isNumber(v)) {
            const double n = v.toDouble();
            // Tested before the conversion, since a number beyond the limit has no Decimal form.
            if (!fitsDecimal(n)) return std::nullopt;
            return QVariant::fromValue(Decimal::fromDouble(n));
        }
        // Dates and times are not turned into numbers; such a cell does not suit a numeric column.
        if (id != QMetaType::QString) return std::nullopt;
        const QString t = v.toString().trimmed();
        // Blank text counts as an empty field, not as a value that does not fit.
        if (t.isEmpty()) return QVariant();
        if (auto d = Decimal::parse(t)) return QVariant::fromValue(*d);
        return std::nullopt;
    }
    case ColumnType::Date: {
        if (id == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        if (auto d = toDate(v)) return *d;
        return std::nullopt;
    }
    case ColumnType::DateTime: {
        if (id == QMetaType::QDateTime) return v;
        if (id == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (id == QMetaType::Double || id == QMetaType::LongLong) {
            if (!isSerial(v.toDouble())) return std::nullopt;
            return serialDateTime(v.toDouble());
        }
        if (id != QMetaType::QString) return std::nullopt;
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return QVariant();
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (dt.isValid()) return dt;
        // Text without a time of day is tried as a date alone and set to midnight.
        if (auto d = toDate(v)) return QDateTime(*d, QTime(0, 0));
        return std::nullopt;
    }
    case ColumnType::Logical: {
        if (id == QMetaType::Bool) return v;
        if (isNumber(v)) return v.toDouble() != 0;
        // Compared in Turkish capitals, so "evet" and "hayır" match. Note that "Y" stands with the
        // words for false and "D" with those for true.
        const QString t = trUpper(v.toString().trimmed());
        if (t.isEmpty()) return QVariant();
        for (const char* yes : {"1", "T", ".T.", "TRUE", "D", "DOĞRU", "E", "EVET"})
            if (t == QString::fromUtf8(yes)) return true;
        for (const char* no : {"0", "F", ".F.", "FALSE", "Y", "YANLIŞ", "H", "HAYIR"})
            if (t == QString::fromUtf8(no)) return false;
        return std::nullopt;
    }
    // A sheet holds no binary data; such a column stays empty and the cell is not reported.
    case ColumnType::Blob: return QVariant();
    }
    return QVariant();
}

}  // namespace

bool appendFromSheet(ResultSet& rows, const Sheet& sheet, int firstRow, QString* error)
{
    // Columns are matched by position. Those the sheet has beyond the result set are ignored,
    // those it lacks stay empty.
    const int cols = qMin(rows.columnCount(), sheet.columnCount());
    // All rows are converted before the first is appended, so a cell that does not fit leaves the
    // result set unchanged.
    std::vector<std::vector<QVariant>> pending;
    const auto& cells = sheet.cells_;
    // Goes through the stored cells group by group, one row at a time, so sheet rows without any
    // cell are not appended as empty records.
    for (size_t i = 0; i < cells.size();) {
        const int r = int(cells[i].key / kMaxReadColumns);
        size_t end = i;
        while (end < cells.size() && int(cells[end].key / kMaxReadColumns) == r) ++end;
        if (r >= firstRow) {
            std::vector<QVariant> values(size_t(rows.columnCount()));
            for (size_t k = i; k < end; ++k) {
                const int c = int(cells[k].key % kMaxReadColumns);
                // The cells of a row are sorted by column, so the rest of the group lies further
                // out too.
                if (c >= cols) break;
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
        i = end;
    }
    rows.reserve(rows.rowCount() + int(pending.size()));
    for (const auto& values : pending) {
        const int row = rows.appendRow();
        // Invalid values are passed over, leaving the field as appendRow made it.
        for (int c = 0; c < cols; ++c)
            if (values[size_t(c)].isValid()) rows.setValue(row, c, values[size_t(c)]);
    }
    return true;
}

}  // namespace platform::sheet
