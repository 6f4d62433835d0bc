// The working folder at start-up: folders, the settings store and the optical print layout.

#include "core/globals.h"
#include "core/startup.h"
#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The missing parent folder is made first, because QFile does not create folders when it opens a
// file. The file is closed, and so written out, when `f` goes out of scope, which lets the
// caller's next step read it. ASSERT_TRUE returns from this helper alone, so after a failed open
// the calling test still runs on.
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
    // A file that cannot be opened reads as empty bytes, so a missing store shows up as a mismatch
    // with the expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings store as a table file, its `order` column naming it.
QByteArray storeText(const char* name)
{
    platform::ResultSet rs({platform::ColumnDef::text(QStringLiteral("style"), 10), platform::ColumnDef::text(QStringLiteral("order"), 10),
                            platform::ColumnDef::text(QStringLiteral("tag"), 10), platform::ColumnDef::text(QStringLiteral("tag2"), 30)});
    // Column 1 is `order`. Only this cell is set, so the "S" and "T" stores differ in their
    // content and a test can tell which one it finds.
    rs.setValue(rs.appendRow(), 1, QString::fromLatin1(name));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("s.ktb"));
    EXPECT_TRUE(platform::saveTableFile(rs, path));
    // The bytes must be read before `dir` goes out of scope, since that deletes the folder with
    // the file.
    return read(path);
}

TEST(Startup, WorkingFolderCases)
{
    const QByteArray store = storeText("S"), tmpl = storeText("T");
    const QByteArray broken = store.left(store.size() / 2);  // cut short
    // The replacement works on a copy because it changes the array in place. The new name is as
    // long as the old one, so nothing else in the text moves.
    const QByteArray noColumn = QByteArray(store).replace("\"tag2\"", "\"tagx\"");
    struct Case {
        const char* what;
        const QByteArray* store;  // existing store content, or null
        const QByteArray* tmpl;   // existing template content, or null
        const char* optical;      // webyazici1 optical template
        core::StartupResult result;
        const QByteArray* storeAfter;
    } cases[] = {
        {"empty folder", nullptr, nullptr, nullptr, core::StartupResult::MissingSetup, nullptr},
        {"template only", nullptr, &tmpl, nullptr, core::StartupResult::Ready, &tmpl},
        {"store kept", &store, &tmpl, "O", core::StartupResult::Ready, &store},
        {"store only", &store, nullptr, nullptr, core::StartupResult::Ready, &store},
        {"store cut short", &broken, &tmpl, nullptr, core::StartupResult::UnreadableStore, &broken},
        {"store without a column", &noColumn, &tmpl, nullptr, core::StartupResult::UnreadableStore, &noColumn},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps files of one case from deciding the result of the next.
        QTemporaryDir dir;
        const QDir d(dir.path());
        if (c.store) put(d.filePath(QStringLiteral("webyazici1/krn_io_1c_.ktb")), *c.store);
        if (c.tmpl) put(d.filePath(QStringLiteral("WEBYAZICI1/krn_io_1b_.ktb")), *c.tmpl);
        if (c.optical) put(d.filePath(QStringLiteral("webyazici1/aaaoptikkod.ktb")), c.optical);
        QString message;
        EXPECT_EQ(core::prepareWorkingFolder(dir.path(), &message), c.result) << c.what;
        // The folder is expected in every case, also where the result is MissingSetup or
        // UnreadableStore.
        EXPECT_TRUE(d.exists(QStringLiteral("optikform"))) << c.what;
        if (c.storeAfter) {
            // The store is expected beside the template it was made from. "template only"
            // therefore looks in WEBYAZICI1, while "store kept" has both and must find its old
            // content in webyazici1.
            const QString folder = c.tmpl && !c.store ? QStringLiteral("WEBYAZICI1") : QStringLiteral("webyazici1");
            EXPECT_EQ(read(d.filePath(folder + QStringLiteral("/krn_io_1c_.ktb"))), *c.storeAfter) << c.what;
        }
        if (c.result == core::StartupResult::UnreadableStore) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Ayar dosyası okunamadı: "))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("krn_io_1c_.ktb"))) << message.toStdString();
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
        // The size counts UTF-16 units, so a Turkish letter counts as one.
        EXPECT_EQ(m.size(), 7) << m.toStdString();
    }
    EXPECT_EQ(G.devamsiz[3], QStringLiteral("Yarım Gün"));
    EXPECT_EQ(G.devamsiz[5], QStringLiteral("Yarım Gün"));
    EXPECT_EQ(G.adersler.size(), 46);
    EXPECT_EQ(G.r_sinavlar.size(), 34);
    EXPECT_FALSE(G.ak_kurum_a.isValid());  // unset, not zero
    // The two pieces are compared joined, so the test does not depend on where the text is split.
    EXPECT_EQ(G.baglantiParca[2] + G.baglantiParca[3], QStringLiteral("Driver= {SQL Server};Server="));
}

}  // namespace
