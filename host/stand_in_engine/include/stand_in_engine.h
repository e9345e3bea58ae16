// C interface of the stand-in UI engine embedding library (stand_in_engine.dll).
//
// It offers exactly the operations the Windows host needs of an engine embedding library:
// a view controller for a project and a size, its engine and view, the view's native window,
// top-level message forwarding, forced redraw, the next-frame callback, reloading system fonts,
// plug-in registrars, a monitor's DPI and resynchronising output streams. Its view is a real
// Win32 child window that draws its frames with GDI; every call is recorded (see
// stand_in_engine_testing.h).
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <windows.h>

#ifdef STAND_IN_ENGINE_BUILDING
#define STAND_IN_ENGINE_EXPORT __declspec(dllexport)
#else
#define STAND_IN_ENGINE_EXPORT __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StandInEngineViewController *StandInEngineViewControllerRef;
typedef struct StandInEngine *StandInEngineRef;
typedef struct StandInEngineView *StandInEngineViewRef;
typedef struct StandInEnginePluginRegistrar *StandInEnginePluginRegistrarRef;

// What the engine runs. Paths are relative to the folder of the running program unless absolute.
typedef struct {
    const wchar_t *assets_path;
    const wchar_t *icu_data_path;
    const wchar_t *aot_library_path;
    // Name of the application's entry point; null or empty for the default entry.
    const char *entrypoint;
    int entrypoint_argc;
    // UTF-8 arguments handed to the application's entry point.
    const char **entrypoint_argv;
} StandInEngineProject;

typedef void (*StandInEngineVoidCallback)(void *user_data);

// Creates an engine for the project, starts it and creates a view of the given physical size.
// Returns null when the controller cannot be created; its engine or view may still be missing.
STAND_IN_ENGINE_EXPORT StandInEngineViewControllerRef
StandInEngineViewControllerCreate(int width, int height, const StandInEngineProject *project);

// Shuts the view and the engine down and releases them.
STAND_IN_ENGINE_EXPORT void StandInEngineViewControllerDestroy(StandInEngineViewControllerRef);

STAND_IN_ENGINE_EXPORT
    StandInEngineRef StandInEngineViewControllerGetEngine(StandInEngineViewControllerRef);

STAND_IN_ENGINE_EXPORT
    StandInEngineViewRef StandInEngineViewControllerGetView(StandInEngineViewControllerRef);

// Schedules a new frame, even when the first one has already been drawn.
STAND_IN_ENGINE_EXPORT void StandInEngineViewControllerForceRedraw(StandInEngineViewControllerRef);

// Gives the engine the first look at a message of the top-level window. Returns true when the
// engine handled it, with the message result in *result.
STAND_IN_ENGINE_EXPORT bool
StandInEngineViewControllerHandleTopLevelWindowProc(StandInEngineViewControllerRef, HWND window,
                                                    UINT message, WPARAM wparam, LPARAM lparam,
                                                    LRESULT *result);

// The child-capable window that shows the application.
STAND_IN_ENGINE_EXPORT HWND StandInEngineViewGetHWND(StandInEngineViewRef);

// Runs the callback once, after the next frame has been drawn, then drops it. A later call
// replaces a callback that has not run yet.
STAND_IN_ENGINE_EXPORT void StandInEngineSetNextFrameCallback(StandInEngineRef,
                                                              StandInEngineVoidCallback callback,
                                                              void *user_data);

STAND_IN_ENGINE_EXPORT void StandInEngineReloadSystemFonts(StandInEngineRef);

// The registrar a plug-in library's registration function expects; owned by the engine.
STAND_IN_ENGINE_EXPORT StandInEnginePluginRegistrarRef
StandInEngineGetPluginRegistrar(StandInEngineRef, const char *plugin_name);

// Plug-in side of a registrar: a plug-in claims the message channel it serves.
STAND_IN_ENGINE_EXPORT void
StandInEnginePluginRegistrarClaimChannel(StandInEnginePluginRegistrarRef, const char *channel);

// Dots per inch of the monitor (96 when it cannot be read).
STAND_IN_ENGINE_EXPORT UINT StandInEngineGetDpiForMonitor(HMONITOR monitor);

// Resynchronises the library's own output streams after the process's console has changed.
STAND_IN_ENGINE_EXPORT void StandInEngineResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif
