// An optical reader's file may hold any bytes: under any layout it must be cut into lines
// without a crash, every field as wide as its layout says.

#include "exams/reader_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first bytes make the layout: 22 widths (0..255, capped at 200 by the layout) and
    // which slots carry a name; the rest is the file.
    sinav::ReaderLayout layout;
    static const char* const names[] = {"isim", "ogno", "adi", "soyadi", "ca", "testcev1", "", "okul"};
    std::size_t at = 0;
    for (int s = 0; s < sinav::kSlots && at + 1 < size; ++s, at += 2) {
        layout[std::size_t(s)].width = data[at];
        layout[std::size_t(s)].name = QString::fromLatin1(names[data[at + 1] % 8]);
    }
    const sinav::ReadFields fields = sinav::readFields(layout);
    platform::ResultSet lines;
    sinav::cutLines(QByteArrayView(reinterpret_cast<const char*>(data) + at, qsizetype(size - at)), fields, lines);
    for (int r = 0; r < lines.rowCount() && r < 20; ++r)
        for (int c = 0; c < int(fields.fields.size()); ++c)
            if (lines.text(r, c).size() != lines.column(c).width) __builtin_trap();
    return 0;
}
