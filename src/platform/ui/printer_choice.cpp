/*
 * Keeps the name of the printer chosen for this run and prints laid-out reports on it.
 * choosePrinter and setChosenPrinter write the name into one shared State, and setupPrinter
 * applies it to each QPrinter it is given. printOnChosenPrinter joins the steps: a fresh printer,
 * its setup, then printDocument.
 */
#include "platform/ui/printer_choice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::ui {

namespace {

struct State {
    QString printer;
    std::function<std::optional<QString>()> choiceHook;
    std::function<void(QPrinter&)> setupHook;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

bool choosePrinter(QWidget* parent)
{
    State& s = state();
    if (s.choiceHook) {
        auto name = s.choiceHook();
        // No value means a cancel and keeps the earlier choice; an empty name is stored and brings
        // back the system default.
        if (!name) return false;
        s.printer = *name;
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!s.printer.isEmpty()) printer.setPrinterName(s.printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Yazıcı Seçimi"));
    // All optional parts of the dialog are switched off, since only the printer's name is kept
    // from it.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (dialog.exec() != QDialog::Accepted) return false;
    s.printer = printer.printerName();
    return true;
}

QString chosenPrinter() { return state().printer; }

void setChosenPrinter(const QString& name) { state().printer = name; }

void setupPrinter(QPrinter& printer, const report::Document& doc)
{
    const QString name = state().printer;
    if (!name.isEmpty()) printer.setPrinterName(name);
    printer.setPageLayout(doc.pageLayout());
    printer.setFullPage(true);  // after the layout, which would reset it
    // Runs last, so the hook can override anything set above.
    if (state().setupHook) state().setupHook(printer);
}

bool printDocument(const report::Document& doc, QPrinter& printer, QString* error,
                   const std::function<bool(int, int)>& progress)
{
    // Only native output needs a printer name; a printer switched to PDF output has none and still
    // passes.
    if (!printer.isValid() ||
        (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())) {
        if (error) *error = QStringLiteral("Yazıcı bulunamadı; Yazıcı Seçimi ile bir yazıcı seçiniz.");
        return false;
    }
    QString why;
    if (!doc.paintAll(printer, &why, progress)) {
        // A cancel is recognised by its exact text and passed on without the prefix, because the
        // report preview compares the message with the same text to stay silent.
        if (error)
            *error = why == QStringLiteral("Rapor iptal edildi.") ? why
                                                                  : QStringLiteral("Yazdırılamadı: %1").arg(why);
        return false;
    }
    return true;
}

bool printOnChosenPrinter(const report::Document& doc, QString* error, const std::function<bool(int, int)>& progress)
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, doc);
    return printDocument(doc, printer, error, progress);
}

void setPrinterChoiceHook(std::function<std::optional<QString>()> hook) { state().choiceHook = std::move(hook); }

void setPrinterSetupHook(std::function<void(QPrinter&)> hook) { state().setupHook = std::move(hook); }

}  // namespace platform::ui
