#pragma once

class QQuickWindow;

// For the start-up benchmark only: when BROTHWELL_STARTUP_PROBE is set in the environment,
// prints "FIRST_FRAME ms=<since process start> rss_kb=<peak resident set>" once the window
// has presented a frame with the recipe grid populated and every visible thumbnail decoded,
// then quits. Does nothing otherwise.
void installStartupProbe(QQuickWindow *window);

// Prints the FIRST_FRAME line for this process now and quits the event loop.
void reportFirstFrameAndQuit();
