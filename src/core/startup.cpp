#include "core/startup.h"

#include "core/globals.h"
#include "core/login.h"
#include "platform/file/file_writer.h"
#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

// Copies through the platform writer, so that a half-copied store is never left behind.
bool copyFileAtomically(const QString& from, const QString& to)
{
    if (!platform::copyWholeFile(from, to)) return false;
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace

StartupResult prepareWorkingFolder(const QString& workdir, QString* message)
{
    QDir root(workdir);
    root.mkpath(QStringLiteral("."));
    if (!QFileInfo(platform::resolvePath(workdir, QStringLiteral("webyazici1"))).isDir())
        root.mkpath(QStringLiteral("webyazici1"));
    if (!QFileInfo(platform::resolvePath(workdir, QStringLiteral("optikform"))).isDir())
        root.mkpath(QStringLiteral("optikform"));

    const QString store = platform::resolveTablePath(workdir, QStringLiteral("webyazici1\\krn_io_1c_"));
    const QString storeTemplate = platform::resolveTablePath(workdir, QStringLiteral("webyazici1\\krn_io_1b_"));
    if (!QFileInfo(store).isFile() && QFileInfo(storeTemplate).isFile()) copyFileAtomically(storeTemplate, store);
    if (!QFileInfo(store).isFile()) return StartupResult::MissingSetup;
    // Nothing writes to a store that cannot be read: the branch list in it is not lost to
    // a fresh one, and it can be repaired as it is.
    QString why;
    if (!BranchStore().loadFile(store, &why)) {
        if (message)
            *message = QStringLiteral("Ayar dosyası okunamadı: %1\n%2\nDosya olduğu gibi bırakıldı; onarıldıktan sonra "
                                      "programı yeniden başlatınız.")
                           .arg(QDir::toNativeSeparators(store), why);
        return StartupResult::UnreadableStore;
    }

    const QString optical = platform::resolveTablePath(workdir, QStringLiteral("optikform\\aaaoptikkod"));
    const QString opticalTemplate = platform::resolveTablePath(workdir, QStringLiteral("webyazici1\\aaaoptikkod"));
    if (!QFileInfo(optical).isFile() && QFileInfo(opticalTemplate).isFile()) copyFileAtomically(opticalTemplate, optical);
    return StartupResult::Ready;
}

void initGlobals()
{
    resetGlobals();
    platform::CursorRegistry::instance().closeAll();
}

}  // namespace core
