#pragma once

#include <functional>

class QQuickWindow;

// For the start-up benchmark only: when BROTHWELL_STARTUP_PROBE is set in the environment,
// prints the FIRST_FRAME line (below) once the window has presented a frame with the recipe
// grid populated and every visible thumbnail decoded, then quits. Does nothing otherwise.
void installStartupProbe(QQuickWindow *window);

// From here on, counts every QObject created, for the FIRST_FRAME line; only when
// BROTHWELL_STARTUP_PROBE is set. Call it first thing in main.
void startCountingObjects();

// Prints "FIRST_FRAME ms=<since process start> rss_kb=<peak resident set> qobjects=<QObjects
// created since startCountingObjects()> qml_objects=<objects made by the QML engine that are
// alive in the window>" right after the swap of the first frame whose scene `complete` finds
// complete (it is asked while each frame is synchronised), then quits the event loop.
void probeFirstFrame(QQuickWindow *window, std::function<bool(QQuickWindow *)> complete);
