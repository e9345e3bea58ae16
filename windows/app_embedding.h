// The C interface between the Windows engine library and the application library: the engine
// opens data\app.so, looks these functions up by name and drives the application through
// them. Plain C types only, so that neither side depends on the other's build.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BrothwellRunningApp BrothwellRunningApp;

typedef struct {
    // Out: why the application did not start, as text for the user; empty on success.
    wchar_t error_title[256];
    wchar_t error_details[2048];
} BrothwellAppStartResult;

// Starts the application: opens the user data, creates the state container and builds the
// root view, hidden. Returns null, with the reason filled in, when it cannot start. The
// caller has created the Qt application object on this thread.
typedef BrothwellRunningApp *(*BrothwellAppStartFunction)(BrothwellAppStartResult *result);
// The application's QQuickWindow, as a QWindow pointer, for the engine to embed and show.
typedef void *(*BrothwellAppWindowFunction)(BrothwellRunningApp *app);
// Turns on the platform facility that a host plug-in claimed ("brothwell/print",
// "brothwell/share", "brothwell/url_launcher"). Unknown channels are ignored.
typedef void (*BrothwellAppEnableFunction)(BrothwellRunningApp *app, const char *channel);
// A message of the host's top-level window (appearance changes). Returns whether it was
// handled, with its result in *result.
typedef int (*BrothwellAppMessageFunction)(BrothwellRunningApp *app, HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam, LRESULT *result);
// Saves what is pending and ends the application; the window goes with it.
typedef void (*BrothwellAppStopFunction)(BrothwellRunningApp *app);

#define BROTHWELL_APP_START "brothwell_app_start"
#define BROTHWELL_APP_WINDOW "brothwell_app_window"
#define BROTHWELL_APP_ENABLE "brothwell_app_enable"
#define BROTHWELL_APP_MESSAGE "brothwell_app_message"
#define BROTHWELL_APP_STOP "brothwell_app_stop"

#ifdef __cplusplus
}
#endif
