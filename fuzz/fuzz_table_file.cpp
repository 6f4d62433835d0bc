// Local table files may come from another copy or a backup: any content must load or be
// refused with a message, never crash. What loads is written back and must load again with
// the same rows, nulls, texts and numbers.

#include "platform/table/table_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

bool hasSurrogate(const QString& s)
{
    for (QChar c : s)
        if (c.isSurrogate()) return true;  // written as UTF-8, a lone one comes back as U+FFFD
    return false;
}

void expectSameAfterSaving(const platform::ResultSet& rs, const QString& path)
{
    QString error;
    if (!platform::saveTableFile(rs, path, &error)) return;  // a disk error, not the format
    auto back = platform::loadTableFile(path, &error);
    if (!back || back->rowCount() != rs.rowCount() || back->columnCount() != rs.columnCount()) __builtin_trap();
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (back->isRemoved(r) != rs.isRemoved(r)) __builtin_trap();
        for (int c = 0; c < rs.columnCount(); ++c) {
            if (back->isNull(r, c) != rs.isNull(r, c)) __builtin_trap();
            switch (rs.column(c).type) {
            case platform::ColumnType::Text: case platform::ColumnType::Memo: {
                const QString t = rs.text(r, c);
                if (!hasSurrogate(t) && back->text(r, c) != t) __builtin_trap();
                break;
            }
            case platform::ColumnType::Numeric:
                if (back->number(r, c) != rs.number(r, c)) __builtin_trap();
                break;
            case platform::ColumnType::Integer:
                if (back->value(r, c) != rs.value(r, c)) __builtin_trap();
                break;
            default: break;
            }
        }
    }
}

}  // namespace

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
        expectSameAfterSaving(*rs, dir.filePath(QStringLiteral("again.ktb")));
    }
    return 0;
}
