#pragma once
// Start-up of the program up to the login: globals, working folders, the settings store
// and the optical print layout.

#include <QString>

namespace core {

enum class StartupResult { Ready, MissingSetup, UnreadableStore };

// Creates webyazici1 and optikform when missing, puts the settings store in place from its
// template and the optical print layout from webyazici1. MissingSetup when there is no
// settings store and no template to make one from; UnreadableStore when the store is there
// but cannot be read: it is left as it is for repair, and `message` names it and says why.
StartupResult prepareWorkingFolder(const QString& workdir, QString* message = nullptr);

inline const char* kMissingSetupNotice = "Eksik kurulum dosyası, lütfen setup dosya çalıştırınız..";

// Resets every global to its start-up default and sets the window title.
void initGlobals();

}  // namespace core
