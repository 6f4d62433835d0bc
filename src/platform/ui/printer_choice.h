#pragma once
// The printer of the run. The printer chooser (menu entry 160700, the forms' printer buttons)
// sets it; every following print and preview uses it until the program ends or another
// printer is chosen; cancelling the chooser changes nothing. With none chosen, the system's
// default printer is used.

#include "platform/report/document.h"

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace platform::ui {

// Opens the printer chooser; true when a printer was chosen.
bool choosePrinter(QWidget* parent);
// The chosen printer's name; empty = the system default.
QString chosenPrinter();
void setChosenPrinter(const QString& name);

// Prepares a printer for a laid-out report: the chosen printer, the report's paper and
// orientation, full page (the painter's origin is the paper's corner).
void setupPrinter(QPrinter& printer, const report::Document& doc);
// Prints every page; false with a Turkish message when there is no usable printer or the
// printer fails. `progress(done, total)` returning false cancels.
bool printDocument(const report::Document& doc, QPrinter& printer, QString* error = nullptr,
                   const std::function<bool(int, int)>& progress = {});
// Prints on the printer of the run (setupPrinter, then printDocument).
bool printOnChosenPrinter(const report::Document& doc, QString* error = nullptr,
                          const std::function<bool(int, int)>& progress = {});

// Test hooks. The choice hook stands for the chooser: a printer name, or nothing for a cancel.
// The setup hook runs on every printer prepared by setupPrinter (a test sends it to a PDF file).
void setPrinterChoiceHook(std::function<std::optional<QString>()> hook);
void setPrinterSetupHook(std::function<void(QPrinter&)> hook);

}  // namespace platform::ui
