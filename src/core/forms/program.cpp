#include "core/forms/program.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "core/notify.h"
#include "core/startup.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/save_dialog.h"

#include <QMainWindow>

namespace core {

namespace {
const QString kTeacherScreen = QStringLiteral("dev_ders_pelu");
const QString kOnlineExamScreen = QStringLiteral("oo_zuv");
}  // namespace

void installUiHandlers()
{
    setNoticeHandler([](const QString& text, int seconds) { platform::ui::notice(nullptr, text, seconds); });
    // Screens are known by their menu captions; the two that the login opens by theirs.
    platform::ui::setFormCaptions([](const QString& name) {
        if (name.compare(kTeacherScreen, Qt::CaseInsensitive) == 0) return QStringLiteral("Öğretmen Girişi");
        if (name.compare(kOnlineExamScreen, Qt::CaseInsensitive) == 0) return QStringLiteral("Online Sınav");
        return menu::formCaption(name);
    });
}

int runProgram(QMainWindow* frame)
{
    installUiHandlers();
    initGlobals();
    installSettings() = InstallSettings::load(workdir());
    platform::ui::setStartFolder(workdir());
    if (frame) frame->setWindowTitle(g().windowTitle);

    QString why;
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
    const QString startTitle = g().windowTitle;
    for (;;) {
        platform::CursorRegistry::instance().closeAll();
        g().hata = QStringLiteral("-");
        platform::ui::doForm(QStringLiteral("kullanicisor"), frame);

        const QString result = g().hata;
        auto roleTitle = [&](const QString& role) {
            return seasonTitle(g().ak_kurum, g().ak_sezon) + role + g().a_ogretmen_a.toString();
        };
        QString screen;
        if (result == u"*") {
            screen = QStringLiteral("00_aaa");
        } else if (result == u"+") {
            g().windowTitle = roleTitle(QStringLiteral("  Öğretmen Girişi  "));
            screen = kTeacherScreen;
        } else if (result == u"-") {
            g().windowTitle = roleTitle(QStringLiteral("  Online Sınav  -  "));
            screen = kOnlineExamScreen;
        }
        if (screen.isEmpty()) break;
        if (frame) frame->setWindowTitle(g().windowTitle);
        const bool built = platform::ui::hasForm(screen);
        platform::ui::doForm(screen, frame);
        if (built) break;
        // The screen is not built yet: its placeholder said so; back to the login.
        if (g().baglanti) g().baglanti->close();
        initGlobals();
        installSettings() = InstallSettings::load(workdir());
        g().windowTitle = startTitle;
        if (frame) frame->setWindowTitle(startTitle);
    }
    if (g().baglanti) g().baglanti->close();
    return 0;
}

}  // namespace core
