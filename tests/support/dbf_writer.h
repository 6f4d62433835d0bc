/*
 * Builds a table file and its memo companion in memory from rows given as text, and can save both
 * to disk. row() and codePage() only store what they are given; table() does the encoding, so
 * their order does not matter. While table() lays the records, each non-empty memo goes into memo_
 * and the record keeps its block number. The memo header is filled in last, so memo() is complete
 * only after table() or save() has run.
 */
#pragma once
// Writes small old-version table files (.dbf with a .fpt or .dbt memo companion) for the
// tests of the old-table reader and the transfers. Values are given as the file holds them:
// texts (code page 1254, or 857 with that mark), numbers as text, dates as yyyyMMdd,
// logicals as one letter; the binary kinds from text too: T as yyyyMMddHHmmss (empty = day
// 0), I, Y and B as a number. A field of kind '0' is the null-flags system field (zeros).

#include "platform/text/codepage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace testing_support {

// Fpt uses 64-byte blocks and big-endian numbers, the two Dbt layouts 512-byte blocks and
// little-endian ones. Dbt3 ends a memo with a marker, the others store its length.
enum class MemoLayout { Fpt, Dbt3, Dbt4 };

struct DbfField {
    QString name;
    char kind = 'C';
    // Bytes the field takes in each record. The record length in the header is the sum of these,
    // so kinds written at a fixed size must declare it: 4 for I, 8 for Y and T.
    int length = 10;
    int decimals = 0;
    unsigned char flags = 0;  // byte 18 of the field: 0x01 system field
};

struct DbfRow {
    QStringList values;  // one a field, in field order
    bool deleted = false;
};

class DbfWriter {
public:
    explicit DbfWriter(QList<DbfField> fields, MemoLayout layout = MemoLayout::Fpt)
        : fields_(std::move(fields)), layout_(layout)
    {
        // Block 0 is set aside for the memo header, so the first memo lands in block 1 and block
        // number 0 can mean "no memo".
        memoBlockSize_ = layout_ == MemoLayout::Fpt ? 64 : 512;
        memo_ = QByteArray(qsizetype(memoBlockSize_), '\0');
    }
    // The code-page mark of header byte 29 (0 = none); 0x6B writes the texts in page 857.
    DbfWriter& codePage(unsigned char mark)
    {
        mark_ = mark;
        return *this;
    }
    DbfWriter& row(const QStringList& values, bool deleted = false)
    {
        rows_.append({values, deleted});
        return *this;
    }

    QByteArray table()
    {
        QByteArray t;
        // The extra byte is the deletion mark before the fields: widths of 10 and 5 give a record
        // of 16.
        const int recordLength = 1 + recordWidth();
        // A 32-byte head, 32 bytes for each field and the closing 0x0D: two fields give 97, the
        // offset of the first record.
        const int headerLength = 32 + 32 * int(fields_.size()) + 1;
        t.append(char(layoutHasMemo() ? (layout_ == MemoLayout::Fpt ? 0xF5 : 0x83) : 0x03));
        t.append(char(124)).append(char(5)).append(char(17));
        appendLe32(t, std::uint32_t(rows_.size()));
        appendLe16(t, std::uint32_t(headerLength));
        appendLe16(t, std::uint32_t(recordLength));
        // Twelve bytes are written so far; these zeros fill the head to 32, which also makes byte
        // 29 exist before it is set.
        t.append(QByteArray(20, '\0'));
        t[29] = char(mark_);
        for (const auto& f : fields_) {
            // The name takes 11 bytes and is cut to 10, so at least one zero always ends it.
            QByteArray name = f.name.toLatin1().left(10);
            name.append(QByteArray(11 - name.size(), '\0'));
            t.append(name).append(f.kind);
            t.append(QByteArray(4, '\0'));
            // A text field has no decimals, so that byte carries the high part of its length: 300
            // is written as 44 and 1.
            t.append(char(f.length & 0xFF)).append(char(f.kind == 'C' ? (f.length >> 8) : f.decimals));
            t.append(char(f.kind == '0' ? (f.flags | 0x01) : f.flags));
            t.append(QByteArray(13, '\0'));
        }
        t.append('\x0D');
        // Drops the memos of an earlier call but keeps the header block, so calling table() again
        // does not store them twice.
        memo_.truncate(qsizetype(memoBlockSize_));
        for (const auto& r : rows_) {
            t.append(r.deleted ? '*' : ' ');
            for (int i = 0; i < fields_.size(); ++i) {
                const auto& f = fields_[i];
                // A row may be shorter than the field list; the missing values count as empty.
                const QString v = i < r.values.size() ? r.values[i] : QString();
                if (f.kind == 'M') {
                    const std::uint32_t block = v.isEmpty() ? 0 : addMemo(encode(v));
                    // A 4-byte field holds the block number in binary, a wider one as
                    // right-aligned digits, blank when there is no memo.
                    if (f.length == 4) appendLe32(t, block);
                    else t.append(block ? QByteArray::number(block).rightJustified(f.length, ' ') : QByteArray(f.length, ' '));
                    continue;
                }
                if (f.kind == '0') {
                    t.append(QByteArray(f.length, '\0'));
                    continue;
                }
                if (f.kind == 'I') {
                    appendLe32(t, std::uint32_t(std::int32_t(v.toInt())));
                    continue;
                }
                if (f.kind == 'Y') {
                    // Stored as a whole number of ten-thousandths: 12.5 becomes 125000. Rounding
                    // keeps a product that falls just under a whole number from losing one unit.
                    const auto raw = std::int64_t(std::llround(v.toDouble() * 10000));
                    appendLe64(t, std::uint64_t(raw));
                    continue;
                }
                // Only the 8-byte B is a binary double; at another length it falls through to the
                // text case below.
                if (f.kind == 'B' && f.length == 8) {
                    const double d = v.toDouble();
                    std::uint64_t bits = 0;
                    std::memcpy(&bits, &d, sizeof bits);
                    appendLe64(t, bits);
                    continue;
                }
                if (f.kind == 'T') {
                    // Two numbers: the Julian day, then the milliseconds since midnight, so
                    // 01:00:00 gives 3600000. Text that does not parse gives zeros, just as empty
                    // text does.
                    const QDateTime when = QDateTime::fromString(v, QStringLiteral("yyyyMMddHHmmss"));
                    appendLe32(t, when.isValid() ? std::uint32_t(when.date().toJulianDay()) : 0);
                    appendLe32(t, when.isValid() ? std::uint32_t(when.time().msecsSinceStartOfDay()) : 0);
                    continue;
                }
                // The cut is made on encoded bytes, not characters, so an overlong value cannot
                // shift the fields after it.
                QByteArray b = encode(v).left(f.length);
                if (f.kind == 'N' || f.kind == 'F') b = b.rightJustified(f.length, ' ');
                else b = b.leftJustified(f.length, ' ');
                t.append(b);
            }
        }
        t.append('\x1A');
        // Must follow the record loop, because the next free block is known only once the last
        // memo is in.
        finishMemoHeader();
        return t;
    }
    // The memo companion as it stands after table().
    QByteArray memo() const { return memo_; }
    // Looks at the fields, not the rows: a memo field whose values are all empty still gets a
    // companion file.
    bool layoutHasMemo() const
    {
        for (const auto& f : fields_)
            if (f.kind == 'M') return true;
        return false;
    }
    QString memoExtension() const { return layout_ == MemoLayout::Fpt ? QStringLiteral(".fpt") : QStringLiteral(".dbt"); }

    // Writes <folder>/<name>.dbf (and its memo file).
    bool save(const QString& folder, const QString& name)
    {
        // Has to come before the memo file is written, since this call fills memo_.
        const QByteArray t = table();
        if (!write(folder + QLatin1Char('/') + name + QStringLiteral(".dbf"), t)) return false;
        return !layoutHasMemo() || write(folder + QLatin1Char('/') + name + memoExtension(), memo_);
    }

private:
    int recordWidth() const
    {
        int w = 0;
        for (const auto& f : fields_) w += f.length;
        return w;
    }
    static void appendLe32(QByteArray& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    }
    static void appendLe64(QByteArray& b, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    }
    QByteArray encode(const QString& v) const
    {
        // Any mark but 0x6B only changes the header byte; the texts are still written in page
        // 1254.
        if (mark_ != 0x6B) return platform::encode1254(v);
        QStringEncoder e("IBM857");
        return e.encode(v);
    }
    static void appendLe16(QByteArray& b, std::uint32_t v)
    {
        b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    static void appendBe32(QByteArray& b, std::uint32_t v)
    {
        for (int i = 3; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
    }
    std::uint32_t addMemo(const QByteArray& text)
    {
        // memo_ is always a whole number of blocks, so this division is exact and gives the block
        // where the new memo starts.
        const auto block = std::uint32_t(memo_.size() / memoBlockSize_);
        QByteArray body;
        if (layout_ == MemoLayout::Fpt) {
            appendBe32(body, 1);
            appendBe32(body, std::uint32_t(text.size()));
            body.append(text);
        } else if (layout_ == MemoLayout::Dbt4) {
            body.append('\xFF').append('\xFF').append('\x08').append('\x00');
            // The stored length counts the 8 bytes of this head too: a 5-byte text is stored as
            // 13.
            appendLe32(body, std::uint32_t(text.size() + 8));
            body.append(text);
        } else {
            body.append(text).append("\x1A\x1A");
        }
        // Rounds up to whole blocks: a 70-byte Fpt text with its 8-byte head is 78 bytes and takes
        // two blocks, 128 bytes.
        const int padded = int((body.size() + memoBlockSize_ - 1) / memoBlockSize_ * memoBlockSize_);
        memo_.append(body.leftJustified(padded, '\0'));
        return block;
    }
    void finishMemoHeader()
    {
        const auto next = std::uint32_t(memo_.size() / memoBlockSize_);
        QByteArray h;
        if (layout_ == MemoLayout::Fpt) {
            appendBe32(h, next);
            h.append('\0').append('\0');
            h.append(char((memoBlockSize_ >> 8) & 0xFF)).append(char(memoBlockSize_ & 0xFF));
        } else {
            appendLe32(h, next);
        }
        // Overwrites the start of block 0 in place; the size stays the same, so the block numbers
        // already in the records still hold.
        memo_.replace(0, h.size(), h);
        if (layout_ == MemoLayout::Dbt3) memo_[16] = 0x03;
        if (layout_ == MemoLayout::Dbt4) {
            memo_[20] = char(memoBlockSize_ & 0xFF);
            memo_[21] = char((memoBlockSize_ >> 8) & 0xFF);
        }
    }
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    QList<DbfField> fields_;
    QList<DbfRow> rows_;
    MemoLayout layout_;
    unsigned char mark_ = 0;
    int memoBlockSize_ = 64;
    QByteArray memo_;
};

}  // namespace testing_support
