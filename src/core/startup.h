#pragma once
// Start-up of the program up to the login: globals, working folders, the settings store
// and the optical print layout.

#include <QString>

namespace core {

enum class StartupResult { Ready, MissingSetup };

// Creates webyazici1 and optikform when missing, puts the settings store in place from its
// template and the optical print layout from webyazici1. MissingSetup when there is no
// settings store and no template to make one from.
StartupResult prepareWorkingFolder(const QString& workdir);

inline const char* kMissingSetupNotice = "Eksik kurulum dosyası, lütfen setup dosya çalıştırınız..";

// Resets every global to its start-up default and sets the window title.
void initGlobals();

}  // namespace core
