#pragma once
// For benchmarks that run the whole application in a window: under Xvfb when a display is set,
// else on the offscreen platform, with a throw-away settings home.

#include "entry.h"

#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// Call before the QGuiApplication exists: picks the platform and points the settings at `home`.
inline void prepareAppEnvironment(const QTemporaryDir &home) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
}

// The application with its store in `home`, its window 1280 x 800 and shown; null, after
// saying why on standard error, when it did not start.
inline std::unique_ptr<BrothwellApp> startAppInWindow(const QTemporaryDir &home) {
    BrothwellApp::Options options;
    options.userDataFile = home.filePath(QStringLiteral("Brothwell.ini"));
    BrothwellApp::StartError error;
    auto app = BrothwellApp::main(std::move(options), &error);
    if (!app) {
        std::fprintf(stderr, "the application did not start: %s\n", qPrintable(error.message));
        return nullptr;
    }
    QQuickWindow *window = app->window();
    window->resize(1280, 800);
    window->show();
    return app;
}
