#pragma once
// The save dialog of the exports: a title, one extension, no name proposed unless a form
// gives one, and an existing file replaced without a question. Plus the whole export of a
// list to a spreadsheet file as the forms do it: ask, write, show a failure.

#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"

#include <QString>
#include <functional>

class QWidget;

namespace platform::ui {

// The folder every file dialog opens in: the folder of the last file chosen in one, or else
// the start folder (the program sets its working folder), never the folder it was started from.
void setStartFolder(const QString& folder);
QString fileDialogFolder();
// Remembers the folder of a chosen file for the next dialog.
void rememberFileFolder(const QString& file);

// The chosen file name with the extension added when it is missing; empty when cancelled.
// `extension` without the dot ("xls").
QString askSaveFileName(QWidget* parent, const QString& title, const QString& extension,
                        const QString& proposedName = {});

enum class ExportResult { Written, Cancelled, Failed };

// Asks for the file (title "Excel Dosya Adı" unless given) and writes the view of `rows`
// there; a failure is shown in a "Kaydetme hatası" box. Cancelling writes nothing.
ExportResult exportSheet(QWidget* parent, const ResultSet& rows, sheet::Format format = sheet::Format::Excel5,
                         const QString& title = QStringLiteral("Excel Dosya Adı"), const QString& proposedName = {},
                         QString* writtenPath = nullptr);

// Test hook: stands for the dialog; gets the title, the extension and the proposed name and
// returns the typed name (empty = cancel).
struct SaveRequest {
    QString title;
    QString extension;
    QString proposedName;
    QString folder;  // where the dialog opens
};
void setSaveDialogHook(std::function<QString(const SaveRequest&)> hook);

}  // namespace platform::ui
