// The Linux host: answers the command-line options that need no window, or creates the Qt
// application, registers the platform implementations, calls the application's entry and runs
// the event loop.
#include "command_line.h"
#include "entry.h"
#include "linux_platform.h"
#include "startup_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[]) {
    startCountingObjects();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine command = CommandLine::parse(args);
    if (command.action != CommandLine::Action::Window) {
        // No display is needed: the asset bundle and the export work in a core application.
        QCoreApplication core(argc, argv);
        // A reader that goes away (a pipe closed early) is a failed write with a message, not
        // a silent death.
        std::signal(SIGPIPE, SIG_IGN);
        QTextStream err(stderr);
        return runCommand(command, STDOUT_FILENO, err);
    }

    QApplication::setOrganizationName(QStringLiteral("Quillfern"));
    QApplication::setApplicationName(QStringLiteral("Brothwell"));
    // The launcher entry io.quillfern.Brothwell.desktop: the Wayland app id, and how docks
    // match the window to its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.quillfern.Brothwell"));
    // A small texture atlas: the default 2048 x 1024 one costs 8 MiB as soon as the first
    // icon is drawn, while the pictures worth sharing one (icons, glyph-sized images) are few.
    // Larger pictures get textures of their own. The user's own settings win.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") &&
        !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    QApplication qtApp(argc, argv);

    LinuxPlatform platform;
    platform.registerWithApp();

    BrothwellApp::StartError error;
    auto app = BrothwellApp::main({}, &error);
    // The window icon, at the sizes window lists and task switchers ask for (every file added
    // is decoded at once, so the 512-pixel original stays out). Set once the window is built:
    // by then the thumbnail decoders have loaded the image plugins, and the window takes it
    // before its first frame.
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/assets/branding/app_icon_%1.png").arg(side),
                     QSize(side, side));
    QApplication::setWindowIcon(icon);
    if (!app) {
        const bool userData = error.kind == BrothwellApp::StartError::UserData;
        const QString text = userData ? QStringLiteral("Brothwell could not open your saved data.")
                                      : QStringLiteral("Brothwell could not start.");
        const QString details =
            userData ? QStringLiteral("Your favorites, notes and shopping list were left "
                                      "untouched.\n\n%1")
                           .arg(error.message)
                     : error.message;
        // The same words in the log, which outlasts the window.
        qCritical("%s\n%s", qPrintable(text), qPrintable(details));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Brothwell"), text,
                        QMessageBox::Close);
        box.setInformativeText(details);
        box.exec();
        return 1;
    }
    installStartupProbe(app->window());
    return QApplication::exec();
}
