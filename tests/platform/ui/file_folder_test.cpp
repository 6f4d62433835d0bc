// File dialogs open in the working folder, then in the folder of the last file chosen.

#include "platform/ui/save_dialog.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogFolder, TheWorkingFolderFirstThenTheLastFolderUsed)
{
    QTemporaryDir work, other;
    platform::ui::setStartFolder(work.path());
    QStringList offered;
    QString answer = QStringLiteral("liste");
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        offered << r.folder;
        return answer;
    });
    // A bare name lands in the folder the dialog showed.
    EXPECT_EQ(platform::ui::askSaveFileName(nullptr, QStringLiteral("Excel Dosya Adı"), QStringLiteral("xls")),
              QDir(work.path()).filePath(QStringLiteral("liste.xls")));
    answer = QDir(other.path()).filePath(QStringLiteral("rapor.pdf"));
    platform::ui::askSaveFileName(nullptr, QStringLiteral("PDF Dosya Adı"), QStringLiteral("pdf"));
    platform::ui::askSaveFileName(nullptr, QStringLiteral("PDF Dosya Adı"), QStringLiteral("pdf"));
    platform::ui::setSaveDialogHook({});
    EXPECT_EQ(offered, (QStringList{work.path(), work.path(), other.path()}));
    EXPECT_NE(platform::ui::fileDialogFolder(), QDir::currentPath());
}

}  // namespace
