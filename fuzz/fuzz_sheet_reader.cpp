// Spreadsheet files from outside: any byte string must open or be refused, never crash or
// take memory beyond what its size allows. What opens is also appended into a table of every
// column type, so the conversions of each cell run too.

#include "platform/sheet/excel_reader.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xls"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QString error;
    if (auto wb = sheet::Workbook::open(path, &error)) {
        for (int i = 0; i < wb->sheetCount(); ++i) {
            const auto& s = wb->sheet(i);
            for (int r = 0; r < s.rowCount() && r < 50; ++r)
                for (int c = 0; c < s.columnCount() && c < 20; ++c) (void)s.text(r, c);
            const QList<ColumnDef> cols = {ColumnDef::text(QStringLiteral("a"), 254), ColumnDef::numeric(QStringLiteral("b"), 18, 4),
                                           ColumnDef::date(QStringLiteral("c")), ColumnDef::dateTime(QStringLiteral("d")),
                                           ColumnDef::logical(QStringLiteral("e")), ColumnDef::memo(QStringLiteral("f"))};
            // Each column type meets every sheet column once: the table's columns turn by one each round.
            for (int shift = 0; shift < cols.size(); ++shift) {
                QList<ColumnDef> turned;
                for (int c = 0; c < cols.size(); ++c) turned << cols[(c + shift) % cols.size()];
                ResultSet rows(turned);
                (void)sheet::appendFromSheet(rows, s, 0, &error);
            }
        }
    }
    return 0;
}

// libgsf leaks a directory entry when it refuses a container whose root entry is not marked
// as one; that leak is the library's, not ours. Seeing it through libgsf (built without frame
// pointers) needs the slow unwinder.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
