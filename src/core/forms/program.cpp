/*
 * Runs the program from start-up to clean-up in a single call. After globals, settings and working
 * folder are ready, the login form leaves its result in g().hata, and that text selects the one
 * screen to open. A closed login leaves "/", which matches no branch, so the run goes straight to
 * the clean-up.
 */
#include "core/forms/program.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/notify.h"
#include "core/startup.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <QMainWindow>

namespace core {

void installUiHandlers()
{
    setNoticeHandler([](const QString& text, int seconds) { platform::ui::notice(nullptr, text, seconds); });
}

int runProgram(QMainWindow* frame)
{
    // Comes first, so that notices raised during the steps below already have a window to appear
    // in.
    installUiHandlers();
    initGlobals();
    installSettings() = InstallSettings::load(workdir());
    if (frame) frame->setWindowTitle(g().windowTitle);

    QString why;
    // Both failures show a notice and return 1 before any login; a run that gets past this point
    // returns 0.
    switch (prepareWorkingFolder(workdir(), &why)) {
    case StartupResult::MissingSetup:
        platform::ui::notice(frame, QString::fromUtf8(kMissingSetupNotice));
        return 1;
    case StartupResult::UnreadableStore:
        platform::ui::notice(frame, why);
        return 1;
    case StartupResult::Ready:
        break;
    }
    platform::CursorRegistry::instance().closeAll();
    g().hata = QStringLiteral("-");
    platform::ui::doForm(QStringLiteral("kullanicisor"), frame);

    // A copy, because hata is shared by the forms and may be overwritten while the working screen
    // is open.
    const QString result = g().hata;
    // Called only after the login, when institution, season and user name belong to the person
    // logged in.
    auto roleTitle = [&](const QString& role) {
        return seasonTitle(g().ak_kurum, g().ak_sezon) + role + g().a_ogretmen_a.toString();
    };
    if (result == u"*") {
        platform::ui::doForm(QStringLiteral("00_aaa"), frame);
    } else if (result == u"+") {
        g().windowTitle = roleTitle(QStringLiteral("  Öğretmen Girişi  "));
        if (frame) frame->setWindowTitle(g().windowTitle);
        platform::ui::doForm(QStringLiteral("dev_ders_pelu"), frame);
    } else if (result == u"-") {
        g().windowTitle = roleTitle(QStringLiteral("  Online Sınav  -  "));
        if (frame) frame->setWindowTitle(g().windowTitle);
        platform::ui::doForm(QStringLiteral("oo_zuv"), frame);
    }
    if (g().baglanti) g().baglanti->close();
    return 0;
}

}  // namespace core
