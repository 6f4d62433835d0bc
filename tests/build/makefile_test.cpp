// What the Makefile's commands build, read from a dry run (`make -n`): the program alone for
// `make run`, the test and benchmark programs for theirs, on a job count the machine holds.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The commands `make -n <args>` would run, with `nproc` answering `cores`.
QString dryRun(const QStringList& args, int cores = 4)
{
    QProcess make;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_NUM_THREADS"), QString::number(cores));  // nproc reads it
    env.remove(QStringLiteral("JOBS"));
    env.remove(QStringLiteral("MAKEFLAGS"));
    make.setProcessEnvironment(env);
    make.start(QStringLiteral("make"), QStringList{QStringLiteral("-n"), QStringLiteral("--no-print-directory"),
                                                   QStringLiteral("-C"), QStringLiteral(KURUM_SOURCE_DIR)} + args);
    EXPECT_TRUE(make.waitForFinished(60000));
    EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    return QString::fromUtf8(make.readAllStandardOutput());
}

QStringList buildLines(const QString& commands)
{
    QStringList lines;
    for (const QString& l : commands.split(u'\n'))
        if (l.trimmed().startsWith(QStringLiteral("cmake --build"))) lines << l.trimmed();
    return lines;
}

TEST(Makefile, EachCommandBuildsOnlyWhatItUses)
{
    const struct {
        const char* command;
        const char* build;
    } cases[] = {
        {"run", "cmake --build build/release -j 4 --target kurum"},
        {"test", "cmake --build build/debug -j 4 --target kurum_tests"},
        {"bench", "cmake --build build/release -j 4 --target kurum_benchmarks"},
    };
    QTemporaryDir workdir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString out = dryRun({QString::fromLatin1(c.command), QStringLiteral("WORKDIR=") + workdir.path()});
        EXPECT_EQ(buildLines(out), QStringList{QString::fromLatin1(c.build)}) << out.toStdString();
    }
}

TEST(Makefile, TheJobCountStaysWithinCoresAndMemory)
{
    const struct {
        int cores;
        qint64 memoryKiB;
        int jobs;
    } cases[] = {
        {16, 8 * 1024 * 1024, 5},   // 8 GiB holds five compiles of 1.5 GiB
        {4, 64 * 1024 * 1024, 4},   // plenty of memory: one job a core
        {8, 1 * 1024 * 1024, 1},    // never none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cores);
        QTemporaryDir dir;
        QFile meminfo(dir.filePath(QStringLiteral("meminfo")));
        ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
        meminfo.write(QStringLiteral("MemTotal:       %1 kB\nMemFree:        1000 kB\n").arg(c.memoryKiB).toUtf8());
        meminfo.close();
        const QString out = dryRun({QStringLiteral("build"), QStringLiteral("MEMINFO=") + meminfo.fileName()}, c.cores);
        const auto lines = buildLines(out);
        ASSERT_EQ(lines.size(), 1) << out.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("cmake --build build/debug -j %1").arg(c.jobs));
    }
}

}  // namespace
