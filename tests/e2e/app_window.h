#pragma once

#include "entry.h"

#include <QQuickWindow>
#include <QTest>

#include <memory>

// Starts the application with `options` and waits until its window, at 1280 x 800, is exposed
// and active. A failure fails the running test and may leave `app` empty: check
// QTest::currentTestFailed() before going on. Header-only.
inline void startAppWindow(std::unique_ptr<BrothwellApp> &app, BrothwellApp::Options options) {
    BrothwellApp::StartError error;
    app = BrothwellApp::main(std::move(options), &error);
    QVERIFY2(app, qPrintable(error.message));
    app->window()->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    app->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app->window()));
}
