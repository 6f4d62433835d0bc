/*
 * Asks for the name of a file to write, and exports a result set to a spreadsheet under that name.
 * The hook and the folders are shared by the whole program through function statics. A name from
 * the hook and one from the real dialog take the same path afterwards: trimmed, given its
 * extension, made absolute, and its folder remembered for the next dialog.
 */
#include "platform/ui/save_dialog.h"

#include "platform/ui/messages.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>

namespace platform::ui {

namespace {

// An empty function means that the real dialog is used.
std::function<QString(const SaveRequest&)>& hook()
{
    static std::function<QString(const SaveRequest&)> h;
    return h;
}

struct Folders {
    QString start;
    QString last;
};
Folders& folders()
{
    static Folders f;
    return f;
}

}  // namespace

void setStartFolder(const QString& folder)
{
    folders().start = folder;
    // The last folder takes precedence, so it has to go or the new start folder would have no
    // effect.
    folders().last.clear();
}

QString fileDialogFolder()
{
    const Folders& f = folders();
    // The folder may have been deleted or its drive removed since, hence the test. It is not
    // forgotten, so it is used again if it comes back.
    if (!f.last.isEmpty() && QFileInfo(f.last).isDir()) return f.last;
    return f.start;
}

void rememberFileFolder(const QString& file)
{
    // A blank name leaves the remembered folder alone.
    if (!file.trimmed().isEmpty()) folders().last = QFileInfo(file).absolutePath();
}

void setSaveDialogHook(std::function<QString(const SaveRequest&)> h) { hook() = std::move(h); }

QString askSaveFileName(QWidget* parent, const QString& title, const QString& extension, const QString& proposedName)
{
    // Both "xls" and ".xls" are accepted; below, `ext` has no dot.
    const QString ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    QString name;
    if (hook()) {
        name = hook()(SaveRequest{title, ext, proposedName, fileDialogFolder()});
    } else {
        QFileDialog dialog(parent, title, fileDialogFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilter(QStringLiteral("*.%1").arg(ext));
        dialog.setDefaultSuffix(ext);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Kaydet"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Vazgeç"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya adı"));
        if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        name = dialog.selectedFiles().constFirst();
    }
    name = name.trimmed();
    // A name that ends in a slash is a folder without a file name, and is treated like a cancel.
    if (name.isEmpty() || QFileInfo(name).fileName().isEmpty()) return {};
    // Only the part after the last dot is compared: "liste.XLS" stays as it is, while "liste.2024"
    // becomes "liste.2024.xls".
    if (!ext.isEmpty() && QFileInfo(name).suffix().compare(ext, Qt::CaseInsensitive) != 0) name += u'.' + ext;
    // A bare name typed through the hook belongs to the dialog's folder, not to the working folder
    // of the process.
    if (QFileInfo(name).isRelative()) name = QDir(fileDialogFolder()).filePath(name);
    rememberFileFolder(name);
    return name;
}

ExportResult exportSheet(QWidget* parent, const ResultSet& rows, sheet::Format format, const QString& title,
                         const QString& proposedName, QString* writtenPath)
{
    // The extension is xls whatever `format` says.
    const QString path = askSaveFileName(parent, title, QStringLiteral("xls"), proposedName);
    if (path.isEmpty()) return ExportResult::Cancelled;
    QString error;
    if (!sheet::writeSheet(sheet::sourceOf(rows), format, path, &error)) {
        warn(parent, QStringLiteral("Kaydetme hatası"), error);
        return ExportResult::Failed;
    }
    // The caller's path is set only after a successful write; on cancel or failure it keeps its
    // old value.
    if (writtenPath) *writtenPath = path;
    return ExportResult::Written;
}

}  // namespace platform::ui
