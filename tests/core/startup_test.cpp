// The working folder at start-up: folders, the settings store and the optical print layout.

#include "core/globals.h"
#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void put(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Startup, WorkingFolderCases)
{
    struct Case {
        const char* what;
        const char* store;      // existing store content, or null
        const char* tmpl;       // existing template content, or null
        const char* optical;    // webyazici1 optical template
        core::StartupResult result;
        const char* storeAfter;
    } cases[] = {
        {"empty folder", nullptr, nullptr, nullptr, core::StartupResult::MissingSetup, nullptr},
        {"template only", nullptr, "T", nullptr, core::StartupResult::Ready, "T"},
        {"store kept", "S", "T", "O", core::StartupResult::Ready, "S"},
        {"store only", "S", nullptr, nullptr, core::StartupResult::Ready, "S"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QDir d(dir.path());
        if (c.store) put(d.filePath(QStringLiteral("webyazici1/krn_io_1c_.ktb")), c.store);
        if (c.tmpl) put(d.filePath(QStringLiteral("WEBYAZICI1/krn_io_1b_.ktb")), c.tmpl);
        if (c.optical) put(d.filePath(QStringLiteral("webyazici1/aaaoptikkod.ktb")), c.optical);
        EXPECT_EQ(core::prepareWorkingFolder(dir.path()), c.result) << c.what;
        EXPECT_TRUE(d.exists(QStringLiteral("optikform"))) << c.what;
        if (c.storeAfter) {
            const QString folder = c.tmpl && !c.store ? QStringLiteral("WEBYAZICI1") : QStringLiteral("webyazici1");
            EXPECT_EQ(read(d.filePath(folder + QStringLiteral("/krn_io_1c_.ktb"))), QByteArray(c.storeAfter)) << c.what;
        }
        if (c.optical) {
            EXPECT_EQ(read(d.filePath(QStringLiteral("optikform/aaaoptikkod.ktb"))), QByteArray(c.optical));
        }
    }
}

TEST(Startup, DefaultsOfTheGlobals)
{
    core::initGlobals();
    const auto& G = core::g();
    EXPECT_EQ(G.windowTitle, QStringLiteral("Velmora Egitim Otomasyonu      2022 - 2023     "));
    for (const QString& m : G.aylar) {
        EXPECT_EQ(m.size(), 7) << m.toStdString();
    }
    EXPECT_EQ(G.devamsiz[3], QStringLiteral("Yarım Gün"));
    EXPECT_EQ(G.devamsiz[5], QStringLiteral("Yarım Gün"));
    EXPECT_EQ(G.adersler.size(), 46);
    EXPECT_EQ(G.r_sinavlar.size(), 34);
    EXPECT_FALSE(G.ak_kurum_a.isValid());  // unset, not zero
    EXPECT_EQ(G.baglantiParca[2] + G.baglantiParca[3], QStringLiteral("Driver= {SQL Server};Server="));
}

}  // namespace
