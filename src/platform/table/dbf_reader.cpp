/*
 * Loads a DBF table, with its memo file if there is one, whole into memory and turns it into a
 * ResultSet. readDbf finds and reads the files, then parseDbf checks the header, works out where
 * each field lies in a record and decodes the records one by one. The layout is proved against the
 * file size before the first record is read, and the record loop relies on that when it reads
 * through plain pointers. A structural error gives up the whole table with a message, while an
 * unusable number, date or logical value only becomes a null cell.
 */
#include "platform/table/dbf_reader.h"

#include "platform/table/decimal.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <cmath>
#include <cstring>
#include <cstdint>

namespace platform {

namespace {

// 2 GiB, computed in 64 bits because the shift would overflow an int. A file of exactly this size
// still passes.
constexpr qint64 kMaxFileSize = qint64(1) << 31;

// Place and shape of one column inside a record. The list of these runs parallel to the columns of
// the result set, so the same index serves both.
struct Field {
    QString name;
    char kind = 'C';
    int offset = 0;  // from the start of the record, after the deletion flag
    int length = 0;
    int decimals = 0;
};

// Returns false so that a bool function can return it directly. Functions with an optional result
// write "return fail(...), std::nullopt", where the comma runs the call and then gives the empty
// result.
bool fail(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

// Going through unsigned char keeps bytes above 0x7F from spreading their sign, and reading byte
// by byte makes alignment and machine byte order irrelevant. 10 27 00 00 gives 10000. The caller
// must know that four bytes are there.
std::uint32_t le32(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
std::uint32_t le16(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8;
}
// The FPT memo file stores its block size and text lengths with the high byte first, unlike the
// table.
std::uint32_t be32(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
}
std::uint32_t be16(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) << 8 | std::uint32_t(b[1]);
}

// Drops padding blanks and NUL bytes from the end. The result is a view into the caller's bytes
// and is valid only as long as they are.
QByteArrayView trimmedRight(QByteArrayView v)
{
    qsizetype n = v.size();
    while (n > 0 && (v[n - 1] == ' ' || v[n - 1] == '\0')) --n;
    return v.first(n);
}
QByteArrayView trimmed(QByteArrayView v)
{
    v = trimmedRight(v);
    qsizetype s = 0;
    while (s < v.size() && v[s] == ' ') ++s;
    return v.sliced(s);
}

// Memo text of block `block`, or nullopt when the memo file does not hold it.
std::optional<QByteArray> memoText(const QByteArray& memo, bool fpt, std::uint64_t block, QString* error)
{
    const auto size = std::uint64_t(memo.size());
    if (fpt) {
        if (size < 8) return fail(error, QStringLiteral("Not dosyası eksik")), std::nullopt;
        std::uint64_t blockSize = be16(memo.constData() + 6);
        if (blockSize == 0) return fail(error, QStringLiteral("Not dosyasının blok boyu geçersiz")), std::nullopt;
        // With blocks of 64 bytes, block 8 starts at 512, its length is at 516 and its text at
        // 520. Block numbers have at most ten digits, so the product stays far below the 64-bit
        // limit.
        const std::uint64_t at = block * blockSize;
        if (block == 0 || at > size || size - at < 8)
            return fail(error, QStringLiteral("Not bloğu dosyanın dışında")), std::nullopt;
        const std::uint64_t length = be32(memo.constData() + at + 4);
        // Compared by subtraction, which cannot wrap because the test above has shown that at
        // least 8 bytes follow the block's start.
        if (length > size - at - 8) return fail(error, QStringLiteral("Not uzunluğu dosyayı aşıyor")), std::nullopt;
        return memo.mid(qsizetype(at + 8), qsizetype(length));
    }
    // dBase: 512-byte blocks (dBase III), or the block size of the header with a length
    // before each text (dBase IV).
    if (size < 512) return fail(error, QStringLiteral("Not dosyası eksik")), std::nullopt;
    const std::uint32_t declared = le16(memo.constData() + 20);
    // A declared size of 1024 is used, while 100 is no multiple of 64 and falls back to 512.
    const std::uint64_t blockSize = (declared >= 64 && declared % 64 == 0) ? declared : 512;
    const std::uint64_t at = block * blockSize;
    if (block == 0 || at >= size) return fail(error, QStringLiteral("Not bloğu dosyanın dışında")), std::nullopt;
    const char* p = memo.constData() + at;
    // These four bytes mark a text with a stored length. The casts matter where char is signed,
    // since 0xFF would then compare as -1.
    if (size - at >= 8 && std::uint8_t(p[0]) == 0xFF && std::uint8_t(p[1]) == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        const std::uint64_t length = le32(p + 4);
        if (length < 8 || length - 8 > size - at - 8)
            return fail(error, QStringLiteral("Not uzunluğu dosyayı aşıyor")), std::nullopt;
        // The stored length counts its own 8 header bytes, so 20 means 12 bytes of text.
        return memo.mid(qsizetype(at + 8), qsizetype(length - 8));
    }
    // Without the marker the text runs up to the first 0x1A byte, or to the end of the file when
    // there is none.
    const qsizetype end = memo.indexOf('\x1A', qsizetype(at));
    const qsizetype stop = end < 0 ? memo.size() : end;
    return memo.mid(qsizetype(at), stop - qsizetype(at));
}

// Compares names without regard to case, so a table is found on file systems that tell cases
// apart. When several names differ only in case, the first one listed is taken. A missing folder
// and a missing file both give an empty string.
QString fileIn(const QString& folder, const QString& fileName)
{
    QDir dir(folder);
    if (!dir.exists()) return {};
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

}  // namespace

// An empty memo means that no memo file was found. That is an error only if some record points to
// a memo block.
std::optional<ResultSet> parseDbf(const QByteArray& table, const QByteArray& memo, bool memoIsFpt, QString* error)
{
    const char* d = table.constData();
    const auto size = std::uint64_t(table.size());
    if (size < 32) return fail(error, QStringLiteral("Tablo dosyası eksik: başlık yok")), std::nullopt;
    const std::uint64_t records = le32(d + 4);
    const std::uint64_t headerLength = le16(d + 8);
    const std::uint64_t recordLength = le16(d + 10);
    // 33 is the fixed 32-byte part plus the byte that ends the field list. The upper bound also
    // keeps size - headerLength from wrapping further down.
    if (headerLength < 33 || headerLength > size)
        return fail(error, QStringLiteral("Tablo dosyasının başlık uzunluğu geçersiz")), std::nullopt;
    if (recordLength < 2) return fail(error, QStringLiteral("Tablo dosyasının kayıt uzunluğu geçersiz")), std::nullopt;

    QList<Field> fields;
    QSet<QString> names;
    int offset = 0;
    std::uint64_t at = 32;
    // Field descriptors take 32 bytes each and end with 0x0D. Two fields sit at 32 and 64 with the
    // end mark at 96, so the header has at least 97 bytes. Running into the header's end without
    // the mark is an error.
    for (;; at += 32) {
        if (at >= headerLength) return fail(error, QStringLiteral("Alan listesi bitmiyor")), std::nullopt;
        if (d[at] == 0x0D) break;
        if (headerLength - at < 32) return fail(error, QStringLiteral("Alan tanımı eksik")), std::nullopt;
        const char* f = d + at;
        Field fd;
        qsizetype n = 0;
        while (n < 11 && f[n] != 0) ++n;
        fd.name = QString::fromLatin1(f, n).trimmed().toLower();
        fd.kind = char(QChar::fromLatin1(f[11]).toUpper().toLatin1());
        fd.length = std::uint8_t(f[16]);
        fd.decimals = std::uint8_t(f[17]);
        // Character fields use the decimals byte as the high byte of their length: 44 and 1 give
        // 256 + 44 = 300.
        if (fd.kind == 'C') fd.length |= int(std::uint8_t(f[17])) << 8, fd.decimals = 0;  // wide texts
        if (fd.length < 1) return fail(error, QStringLiteral("Alan uzunluğu geçersiz: ") + fd.name), std::nullopt;
        fd.offset = offset;
        // Advanced before any of the continue statements below, so that fields left out as columns
        // still take up their room in the record.
        offset += fd.length;
        // The null-flags field of newer tables is the system's own (flag 0x01): its bytes
        // are stepped over, it is no column.
        if (fd.kind == '0' || (std::uint8_t(f[18]) & 0x01)) continue;
        // The kinds of a fixed width must have it. A kind the reader does not read (pictures,
        // binary blocks) is stepped over by its declared width like the system field: the
        // record still lays out, and the table is not lost over a field nothing uses.
        int width = 0;
        switch (fd.kind) {
        case 'C': case 'N': case 'F': case 'L': break;
        case 'B':
            if (fd.length == 10) continue;  // dBase's binary block number, not a double
            width = 8;
            break;
        case 'D': case 'T': case 'Y': width = 8; break;
        case 'I': width = 4; break;
        // Memo block numbers are either ten digits of text or a 4-byte binary number. Any other
        // length gets 4 here and is refused by the next check.
        case 'M': width = fd.length == 10 ? 10 : 4; break;
        default: continue;
        }
        if (width > 0 && fd.length != width)
            return fail(error, QStringLiteral("%1 türündeki alanın uzunluğu %2 değil (%3): %4")
                                   .arg(QChar::fromLatin1(fd.kind))
                                   .arg(width)
                                   .arg(fd.length)
                                   .arg(fd.name)),
                   std::nullopt;
        if ((fd.kind == 'N' || fd.kind == 'F') && (fd.length > 20 || fd.decimals >= fd.length))
            return fail(error, QStringLiteral("Sayı alanının uzunluğu geçersiz: ") + fd.name), std::nullopt;
        // Names were lower-cased above, so two that differ only in case count as duplicates.
        // Skipped fields never reach this point and may share a name.
        if (fd.name.isEmpty() || names.contains(fd.name))
            return fail(error, QStringLiteral("Alan adı geçersiz ya da iki kez var: ") + fd.name), std::nullopt;
        names.insert(fd.name);
        fields.append(fd);
    }
    if (fields.isEmpty()) return fail(error, QStringLiteral("Tablo dosyasında alan yok")), std::nullopt;
    // The extra byte is the deletion flag: fields of 10 and 8 bytes need a record length of 19. A
    // mismatch would shift every record after the first.
    if (std::uint64_t(offset) + 1 != recordLength)
        return fail(error, QStringLiteral("Alanların uzunluğu kayıt uzunluğuna uymuyor")), std::nullopt;
    // Dividing avoids a product that might overflow. Only missing records are an error; bytes
    // after the last declared record are ignored.
    if (records > (size - headerLength) / recordLength)
        return fail(error, QStringLiteral("Tablo dosyası eksik: %1 kayıt bildiriyor, %2 kayıt var")
                               .arg(records)
                               .arg((size - headerLength) / recordLength)),
               std::nullopt;

    // Texts by the table's code-page mark: none (the old version's own tables) and 0xCA are
    // 1254, 0x6B the Turkish DOS page 857; any other page is not guessed at.
    const std::uint8_t mark = std::uint8_t(d[29]);
    // Stays empty for code page 1254, and decode below picks its path by whether it is set.
    std::optional<QStringDecoder> dos;
    if (mark == 0x6B) {
        dos.emplace("IBM857");
        if (!dos->isValid()) return fail(error, QStringLiteral("857 kod sayfası okunamıyor")), std::nullopt;
    } else if (mark != 0x00 && mark != 0xCA) {
        return fail(error, QStringLiteral("Tablonun kod sayfası tanınmıyor (işaret 0x%1)")
                               .arg(QString::number(mark, 16).toUpper().rightJustified(2, u'0'))),
               std::nullopt;
    }
    auto decode = [&dos](QByteArrayView bytes) { return dos ? dos->decode(bytes) : decode1254(bytes); };

    QList<ColumnDef> defs;
    for (const Field& f : fields) {
        switch (f.kind) {
        case 'C': defs << ColumnDef::text(f.name, f.length); break;
        case 'N': case 'F': defs << ColumnDef::numeric(f.name, f.length, std::min(f.decimals, Decimal::kScale)); break;
        // 11 is the room that the longest 32-bit value takes, -2147483648 with its sign.
        case 'I': defs << ColumnDef::numeric(f.name, 11); break;
        case 'Y': defs << ColumnDef::numeric(f.name, 19, Decimal::kScale); break;
        case 'B': defs << ColumnDef::numeric(f.name, 20, std::min(f.decimals, Decimal::kScale)); break;
        case 'D': defs << ColumnDef::date(f.name); break;
        case 'T': defs << ColumnDef::dateTime(f.name); break;
        case 'L': defs << ColumnDef::logical(f.name); break;
        default: defs << ColumnDef::memo(f.name); break;
        }
    }
    ResultSet rs(defs);
    rs.reserve(int(records));
    for (std::uint64_t r = 0; r < records; ++r) {
        // Stays inside the file because the record count was checked against its size above.
        const char* rec = d + headerLength + r * recordLength;
        const int row = rs.appendRow();
        for (int c = 0; c < fields.size(); ++c) {
            const Field& f = fields[c];
            // The added 1 steps over the deletion flag, which Field::offset leaves out.
            const QByteArrayView raw(rec + 1 + f.offset, f.length);
            switch (f.kind) {
            case 'C': rs.setValue(row, c, decode(trimmedRight(raw))); break;
            // The cast to a signed type restores negative numbers: four FF bytes mean -1.
            case 'I': rs.setValue(row, c, QVariant::fromValue(Decimal::fromInt(std::int32_t(le32(raw.data()))))); break;
            case 'Y': {
                // Currency: a signed count of ten-thousandths, the scale of Decimal.
                const std::uint64_t v = std::uint64_t(le32(raw.data())) | std::uint64_t(le32(raw.data() + 4)) << 32;
                // A stored count of 12345 is the amount 1.2345.
                rs.setValue(row, c, QVariant::fromValue(Decimal::fromRaw(std::int64_t(v))));
                break;
            }
            case 'B': {
                const std::uint64_t bits = std::uint64_t(le32(raw.data())) | std::uint64_t(le32(raw.data() + 4)) << 32;
                double v = 0;
                std::memcpy(&v, &bits, sizeof v);
                // Infinities and NaN have no decimal value and become null. Rounding to the
                // declared decimals removes the binary tail of the double.
                if (std::isfinite(v)) rs.setValue(row, c, QVariant::fromValue(Decimal::fromDouble(v).rounded(std::min(f.decimals, Decimal::kScale))));
                else rs.setNull(row, c);
                break;
            }
            case 'T': {
                // Julian day number and milliseconds after midnight; day 0 is an empty value.
                const std::uint32_t day = le32(raw.data()), ms = le32(raw.data() + 4);
                const QDate date = day == 0 ? QDate() : QDate::fromJulianDay(qint64(day));
                // A time past the end of the day is held at 23:59:59.999, as QTime would otherwise
                // give an invalid time.
                const QTime time = QTime::fromMSecsSinceStartOfDay(int(std::min<std::uint32_t>(ms, 86399999)));
                if (date.isValid()) rs.setValue(row, c, QDateTime(date, time));
                else rs.setNull(row, c);
                break;
            }
            case 'N':
            case 'F': {
                const QByteArrayView t = trimmed(raw);
                // Blank fields and texts that do not parse as a number both end up as null,
                // without refusing the table.
                const auto v = t.isEmpty() ? std::nullopt : Decimal::parse(QString::fromLatin1(t));
                if (v) rs.setValue(row, c, QVariant::fromValue(*v));
                else rs.setNull(row, c);
                break;
            }
            case 'D': {
                // The format is strict, so a blank date or one that does not exist, such as
                // 20230229, becomes null.
                const QDate date = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
                if (date.isValid()) rs.setValue(row, c, date);
                else rs.setNull(row, c);
                break;
            }
            case 'L': {
                const char ch = raw[0];
                if (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') rs.setValue(row, c, true);
                else if (ch == 'F' || ch == 'f' || ch == 'N' || ch == 'n') rs.setValue(row, c, false);
                else rs.setNull(row, c);
                break;
            }
            default: {
                std::uint64_t block = 0;
                if (f.length == 4) {
                    block = le32(raw.data());
                } else {
                    const QByteArrayView t = trimmed(raw);
                    // Builds the number digit by digit, so "12" goes from 1 to 1 * 10 + 2 = 12. A
                    // blank field skips the loop and stays 0, which means no memo.
                    for (char ch : t) {
                        if (ch < '0' || ch > '9') return fail(error, QStringLiteral("Not bloğu numarası geçersiz: ") + f.name), std::nullopt;
                        block = block * 10 + std::uint64_t(ch - '0');
                    }
                }
                if (block == 0) {
                    // A record without a memo gets an empty string here and not a call to setNull.
                    rs.setValue(row, c, QString());
                    break;
                }
                if (memo.isEmpty()) return fail(error, QStringLiteral("Not dosyası bulunamadı")), std::nullopt;
                const auto text = memoText(memo, memoIsFpt, block, error);
                if (!text) return std::nullopt;
                rs.setValue(row, c, decode(trimmedRight(*text)));
                break;
            }
            }
        }
        // A deleted record is removed only after it has been decoded, so a bad memo pointer in it
        // still refuses the table.
        if (rec[0] == '*') rs.removeRow(row);
        else if (rec[0] != ' ')
            return fail(error, QStringLiteral("Kayıt %1: silme işareti geçersiz").arg(r + 1)), std::nullopt;
    }
    // Done after the loop, once all removals are known, so that goFirst works on the finished
    // table.
    rs.setCurrent(-1);
    rs.goFirst();
    return rs;
}

// Accepts a name with or without its extension: "liste" is looked up as "liste.dbf".
QString findDbf(const QString& folder, const QString& name)
{
    const QString file = name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".dbf");
    return fileIn(folder, file);
}

std::optional<ResultSet> readDbf(const QString& path, QString* error)
{
    const QFileInfo info(path);
    QString file = findDbf(info.absolutePath(), info.fileName());
    if (file.isEmpty()) return fail(error, path + QStringLiteral(" dosyası bulunamadı")), std::nullopt;
    // Reports its own failures with the full path, while errors from parseDbf get the file name
    // put in front at the end.
    auto readAll = [&](const QString& p, QByteArray& out) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly)) return fail(error, p + QStringLiteral(" okunamadı: ") + f.errorString());
        if (f.size() > kMaxFileSize) return fail(error, p + QStringLiteral(" çok büyük"));
        out = f.readAll();
        return true;
    };
    QByteArray table, memo;
    if (!readAll(file, table)) return std::nullopt;
    // Taken from the file actually found. Only the last extension is dropped, so "liste.2.dbf"
    // looks for "liste.2.fpt".
    const QString base = QFileInfo(file).completeBaseName();
    bool fpt = true;
    QString memoFile = fileIn(info.absolutePath(), base + QStringLiteral(".fpt"));
    // The .fpt file wins when both kinds exist, and the flag tells parseDbf which layout to read.
    // With neither, memo stays empty and the flag does not matter.
    if (memoFile.isEmpty()) {
        memoFile = fileIn(info.absolutePath(), base + QStringLiteral(".dbt"));
        fpt = false;
    }
    if (!memoFile.isEmpty() && !readAll(memoFile, memo)) return std::nullopt;
    QString why;
    auto rs = parseDbf(table, memo, fpt, &why);
    if (!rs && error) *error = QFileInfo(file).fileName() + QStringLiteral(": ") + why;
    return rs;
}

}  // namespace platform
