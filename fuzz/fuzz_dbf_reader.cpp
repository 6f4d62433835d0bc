// Old-version table files come from disks of unknown history: any content, with or without
// a memo companion in either layout, must load or be refused with a message, never crash
// or read past its end. The input's first byte picks the memo layout, the next two the
// length of the table part; the rest is the memo.

#include "platform/table/dbf_reader.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    const bool fpt = data[0] & 1;
    std::size_t tableSize = std::size_t(data[1]) | std::size_t(data[2]) << 8;
    data += 3;
    size -= 3;
    if (tableSize > size) tableSize = size;
    // Copies, so that a read past either part is seen by the sanitizer.
    const QByteArray table(reinterpret_cast<const char*>(data), qsizetype(tableSize));
    const QByteArray memo(reinterpret_cast<const char*>(data + tableSize), qsizetype(size - tableSize));
    QString error;
    if (auto rs = platform::parseDbf(table, memo, fpt, &error)) {
        for (int r = 0; r < rs->rowCount() && r < 50; ++r)
            for (int c = 0; c < rs->columnCount(); ++c) (void)rs->text(r, c);
    }
    return 0;
}
