// Local table files may come from another copy or a backup: any content must load or be
// refused with a message, never crash.

#include "platform/table/table_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ktb"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QString error;
    if (auto rs = platform::loadTableFile(path, &error)) {
        for (int r = 0; r < rs->count() && r < 50; ++r)
            for (int c = 0; c < rs->columnCount(); ++c) (void)rs->text(rs->rowAt(r), c);
    }
    return 0;
}
