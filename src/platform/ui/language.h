#pragma once
// The program speaks Turkish whatever the machine's settings: the locale is tr_TR (dates,
// numbers, day and month names) and Qt's own dialogs (file and printer choosers, message-box
// buttons) use Qt's Turkish translations.

class QCoreApplication;

namespace platform::ui {

// Sets the default locale, the Turkish type-ahead and file-dialog dates (turkish_input.h)
// and installs Qt's Turkish translations into `app`. Returns false
// when the translations are not installed (the dialogs then keep Qt's English labels).
bool installTurkish(QCoreApplication* app);

}  // namespace platform::ui
