#pragma once
// What Qt's widgets do by English rules and the program needs by Turkish ones, for every
// widget of the program at once (an application-wide event filter):
// - the type-ahead of drop-down lists compares in Turkish upper case, the case the register's
//   search uses: "fiz" finds "FİZİK", "ış" finds "IŞIK", "i" does not find "IŞIK";
// - the file dialogs are Qt's own, and their date column reads "27 Ara 2026 10:15".

class QCoreApplication;
class QString;
class QComboBox;

namespace platform::ui {

// Installs the filter into `app` (once).
void installTurkishInput(QCoreApplication* app);

// The item of `combo` that the typed text `typed` picks, searched from `from` on and round
// to the start; -1 when none begins with it.
int comboTypeAheadMatch(const QComboBox* combo, const QString& typed, int from);

}  // namespace platform::ui
