// The Linux host: answers the command-line options that need no window, or creates the Qt
// application, registers the platform implementations, calls the application's entry and runs
// the event loop.
#include "command_line.h"
#include "core/theme.h"
#include "data_file_busy_dialog.h"
#include "entry.h"
#include "linux_platform.h"
#include "session_end.h"
#include "single_instance.h"
#include "startup_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QQuickWindow>
#include <QSessionManager>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Descriptors 0 to 2 that the program was started without (`brothwell ... >&-`) get
// /dev/null, so that no file the program opens later (an eventfd, the document being
// written) takes their number and receives what was meant for the terminal. Returns whether
// standard output was closed.
bool openClosedStandardDescriptors() {
    bool outputClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            outputClosed = true;
        // The lowest free number: this one, since the ones below are open by now.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return outputClosed;
}

// Shows the window and brings it forward, for a second start that handed over to this one.
void raiseWindow(QQuickWindow *window, const QVariantMap &platformData) {
    if (!window)
        return;
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    if (window->windowState() & Qt::WindowMinimized)
        window->showNormal();
    else
        window->show();
    window->raise();
    window->requestActivate();
}

// After the window was closed: saves what is pending; while another program keeps the data
// file's lock past the wait, asks whether to wait again or quit without the changes. A session
// that ends meanwhile (a signal during the wait or the question) decides instead.
void saveAtClose(BrothwellApp &app, SessionEndSignals &sessionSignals) {
    for (;;) {
        if (sessionHasEnded())
            return;
        if (app.saveBeforeExit() != BrothwellApp::SaveAtExit::Busy)
            return;
        sessionSignals.deliverPending();
        if (sessionHasEnded())
            return;
        const bool wait = askToWaitForTheDataFile(&app.theme(), app.userDataFileName());
        if (sessionHasEnded())
            return;
        if (!wait) {
            app.discardUnsavedChanges();
            return;
        }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    const bool outputClosed = openClosedStandardDescriptors();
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
        // Output to a closed standard output fails as it would have, not into /dev/null.
        return runCommand(command, outputClosed ? -1 : STDOUT_FILENO, err);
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

    // Before anything is opened: a second start only brings the first one's window forward.
    SingleInstance instance;
    QString instanceMessage;
    switch (instance.claim(&instanceMessage)) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Running:
        QTextStream(stderr) << "brothwell: " << instanceMessage << '\n';
        return 0;
    case SingleInstance::Claim::Failed:
        QTextStream(stderr) << "brothwell: " << instanceMessage << '\n';
        return 1;
    }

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
    instance.setActivate(
        [window = app->window()](const QVariantMap &data) { raiseWindow(window, data); });

    // The session may end under the window: a signal, the session manager's logout request,
    // the display going away. Each saves and quits without a question (endSession).
    SessionEndSignals sessionSignals;
    if (!sessionSignals.install())
        qWarning("Signals cannot be caught: a logout may lose the last change.");
    QObject::connect(&sessionSignals, &SessionEndSignals::received, &qtApp,
                     [&app](int signal) { endSession(*app, SessionEnd::Signal, signal); });
    QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, &qtApp,
                     [&app](QSessionManager &) { endSession(*app, SessionEnd::LogoutRequest); });
    endSessionIfTheDisplayGoes(app.get());
    const int status = QApplication::exec();
    endSessionIfTheDisplayGoes(nullptr);
    if (!sessionHasEnded())
        saveAtClose(*app, sessionSignals);
    app.reset();
    if (const int signal = exitBySignal()) {
        std::fflush(nullptr);
        std::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    return status;
}
