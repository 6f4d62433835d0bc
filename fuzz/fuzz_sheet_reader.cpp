// Spreadsheet files from outside: any byte string must open or be refused, never crash.

#include "platform/sheet/excel_reader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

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
    if (auto wb = platform::sheet::Workbook::open(path, &error)) {
        for (int i = 0; i < wb->sheetCount(); ++i) {
            const auto& s = wb->sheet(i);
            for (int r = 0; r < s.rowCount() && r < 50; ++r)
                for (int c = 0; c < s.columnCount() && c < 20; ++c) (void)s.text(r, c);
        }
    }
    return 0;
}
