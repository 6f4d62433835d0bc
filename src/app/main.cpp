// kurum: the program. Usage: kurum [--workdir FOLDER]
// The working folder defaults to the user's data folder.

#include "core/forms/program.h"
#include "core/install_settings.h"
#include "platform/ui/language.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QMainWindow>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurum"));
    QApplication::setOrganizationName(QStringLiteral("kurum"));
    platform::ui::installTurkish(&app);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption workdirOption(QStringList{QStringLiteral("workdir")},
                                     QStringLiteral("Çalışma klasörü"), QStringLiteral("klasör"));
    parser.addOption(workdirOption);
    parser.process(app);

    QString workdir = parser.value(workdirOption);
    // ~/.local/share/kurum, the folder `make run` prepares.
    if (workdir.isEmpty())
        workdir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                      .filePath(QStringLiteral("kurum"));
    QDir().mkpath(workdir);
    core::setWorkdir(workdir);

    // The frame: maximised, not closable while the program runs; every form is modal over it.
    QMainWindow frame;
    frame.setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame.showMaximized();
    const int rc = core::runProgram(&frame);
    frame.close();
    return rc;
}
