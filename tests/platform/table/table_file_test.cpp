// Local table files on a disk that takes only part of a write.

#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using platform::ColumnDef;
using platform::ResultSet;

namespace {

// Lets this process write files of at most `bytes` while it lives: a write that crosses the
// limit is cut short without an error, as on a disk that fills up in the middle of it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

ResultSet table(int rows)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("ad"), 40), ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    for (int i = 0; i < rows; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci %1").arg(i));
        rs.setValue(r, 1, i);
    }
    return rs;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TableFile, ShortWriteFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("krn_io_1c_.ktb"));
    ASSERT_TRUE(platform::saveTableFile(table(3), path));
    const QByteArray before = contents(path);

    QString error;
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        saved = platform::saveTableFile(table(2000), path, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("krn_io_1c_.ktb")});  // no leftover
    auto back = platform::loadTableFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rowCount(), 3);

    ASSERT_TRUE(platform::saveTableFile(table(2000), path, &error)) << error.toStdString();  // room again
    EXPECT_EQ(platform::loadTableFile(path)->rowCount(), 2000);
}

}  // namespace
