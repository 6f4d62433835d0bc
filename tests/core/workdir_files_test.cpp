// The shipped working files: prepare-workdir lays layouts and the theme pictures into a
// working folder, never over a file already there, and refuses loudly when the tree lacks a
// folder it should copy.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int runPrepare(const QString& script, const QString& dest, QString* err = nullptr)
{
    QProcess p;
    // Bash gets the script as an argument, so the script file needs no execute permission.
    p.start(QStringLiteral("bash"), {script, dest});
    p.waitForFinished(30000);
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    // A crashed process gives -1, which neither test can take for success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(WorkdirFiles, PrepareLaysEveryThemePictureAndKeepsTheOfficesFiles)
{
    QTemporaryDir dest;
    QDir(dest.path()).mkpath(QStringLiteral("tema"));
    QFile own(QDir(dest.path()).filePath(QStringLiteral("tema/C3.PNG")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // This content is no picture, so the check at the end can tell whether the script replaced the
    // file.
    own.write("kendi");
    own.close();
    ASSERT_EQ(runPrepare(QStringLiteral(KURUM_SOURCE_DIR "/scripts/prepare-workdir"), dest.path()), 0);
    QStringList names;
    for (int n = 1; n <= 15; ++n) names << QStringLiteral("C%1.PNG").arg(n);
    names << QStringLiteral("C55.PNG");
    for (const QString& n : names) {
        // C3.PNG holds the bytes written above, so loading it as an image would fail.
        if (n == u"C3.PNG") continue;
        EXPECT_FALSE(QImage(QDir(dest.path()).filePath(QStringLiteral("tema/") + n)).isNull()) << n.toStdString();
    }
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("kendi"));
    EXPECT_TRUE(QFile::exists(QDir(dest.path()).filePath(QStringLiteral("webyazici1/krn_io_1b_.ktb"))));
}

TEST(WorkdirFiles, AMissingShippedFolderFailsLoudly)
{
    QTemporaryDir tree, dest;
    // The tree gets scripts and layouts but no resources/tema, and that is the folder the error
    // output must name.
    QDir(tree.path()).mkpath(QStringLiteral("scripts"));
    QDir(tree.path()).mkpath(QStringLiteral("layouts"));
    const QString script = QDir(tree.path()).filePath(QStringLiteral("scripts/prepare-workdir"));
    // The script is run from a copy inside this tree, so that it meets the incomplete tree and not
    // the full source folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KURUM_SOURCE_DIR "/scripts/prepare-workdir"), script));
    QString err;
    EXPECT_NE(runPrepare(script, dest.path() + QStringLiteral("/w"), &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("resources/tema"))) << err.toStdString();
    // The target did not exist before, so a refusal must come before the script creates it.
    EXPECT_FALSE(QDir(dest.path() + QStringLiteral("/w")).exists());
}

}  // namespace
