/*
 * Sets the program's default locale to Turkish, hooks in the Turkish input handling and adds Qt's
 * Turkish translations to the application.
 */
#include "platform/ui/language.h"

#include "platform/ui/turkish_input.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

bool installTurkish(QCoreApplication* app)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    installTurkishInput(app);
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(app);
    if (!t->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    app->installTranslator(t);
    // Remembered only after a successful load, so a failed call is tried afresh next time.
    translator = t;
    return true;
}

}  // namespace platform::ui
