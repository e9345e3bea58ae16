// The stand-in engine: a view controller whose view is a Win32 child window drawing numbered
// frames with GDI. Frames are drawn from the view's own message queue, so they arrive through
// the host's message loop like a real engine's vsync-paced frames.
#define STAND_IN_ENGINE_BUILDING
#include "stand_in_engine_testing.h"

#include "project_paths.h"
#include "view_class.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// Creates a controller with an engine and a native child window, and logs each embedding call to
// an in-memory record and, if asked, a file. Creation or a resize posts a private message to the
// window; when the host's message loop delivers it, the frame is counted and painted, and the
// waiting callback is called once. The engine owns the registrars, the controller owns engine and
// view, and the view only borrows the engine. The record, frame counter and test switches are
// file-wide and unsynchronised, so calls belong on the thread that runs the message loop.
struct StandInEnginePluginRegistrar {
    std::string plugin_name;
};

struct StandInEngine {
    // Serves a single frame: DrawFrame clears it before calling it, so a host that wants another
    // call must set it again.
    StandInEngineVoidCallback next_frame_callback = nullptr;
    void *next_frame_user_data = nullptr;
    // Held by pointer so that registrars already handed out keep their address when the vector
    // grows.
    std::vector<std::unique_ptr<StandInEnginePluginRegistrar>> registrars;
};

struct StandInEngineView {
    HWND window = nullptr;
    // Borrowed from the controller; null when the engine was made to fail.
    StandInEngine *engine = nullptr;
    // True from a successful post until DrawFrame starts, which merges repeated requests into one
    // message.
    bool frame_pending = false;
};

// Either member may be null after a simulated failure, and the getters pass that null on to the
// host.
struct StandInEngineViewController {
    std::unique_ptr<StandInEngine> engine;
    std::unique_ptr<StandInEngineView> view;
};

namespace {

constexpr wchar_t kViewClassName[] = L"STAND_IN_ENGINE_VIEW";
constexpr UINT kFrameMessage = WM_APP + 0x51;

std::string g_calls;
// A separate copy for the caller, because appending to g_calls can move its buffer.
std::string g_calls_snapshot;
int g_frame_count = 0;
StandInEngineFailure g_failure = StandInEngineNoFailure;
bool g_early_first_frame = false;
// Zero means that no message is claimed, so message 0 itself can't be reported as handled.
UINT g_handled_message = 0;
LRESULT g_handled_result = 0;
HMODULE g_module = nullptr;

std::string Utf8(const wchar_t *text) {
    if (text == nullptr)
        return {};
    // The length counts the terminator: L"data" gives 5, so the buffer takes 5 bytes and is cut
    // back to 4. A result of 0 is a failure and 1 an empty text; both return an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length) - 1);
    return out;
}

// Control characters are written as \xNN so that one call stays one line.
std::string Escaped(const std::string &text) {
    std::string out;
    // Unsigned, so that the bytes of UTF-8 letters, 0x80 and up, don't compare as negative and get
    // escaped. A line feed becomes \x0a and a backslash \x5c, which keeps the escapes unambiguous.
    for (unsigned char c : text) {
        if (c < 0x20 || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Record(const std::string &line) {
    g_calls += line;
    g_calls += '\n';
    const wchar_t *path = _wgetenv(L"STAND_IN_ENGINE_LOG");
    if (path == nullptr || *path == 0)
        return;
    // Opened and closed for each line, so another process can read it while this one still runs.
    // Binary mode keeps the line end a bare \n, and a file that can't be opened leaves only the
    // copy in memory.
    if (FILE *file = _wfopen(path, L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

// Like the engine it stands in for, it cannot start without its assets, its ICU data and the
// application library; relative paths are resolved against the program's folder.
bool ProjectFileMissing(const wchar_t *path, bool folder) {
    // An unset path counts as missing but prints nothing, since there is no path to name.
    if (path == nullptr || *path == 0)
        return true;
    const std::wstring full = project_paths::Resolve(path);
    if (project_paths::Exists(full, folder))
        return false;
    std::fprintf(stderr, "Stand-in engine: %s is missing.\n", Utf8(full.c_str()).c_str());
    return true;
}

void ReadEnvironmentSwitches() {
    // An absent or unknown value leaves the setting made through the test functions in force.
    if (const char *fail = std::getenv("STAND_IN_ENGINE_FAIL")) {
        const std::string value = fail;
        if (value == "controller")
            g_failure = StandInEngineFailController;
        else if (value == "engine")
            g_failure = StandInEngineFailEngine;
        else if (value == "view")
            g_failure = StandInEngineFailView;
    }
    if (const char *early = std::getenv("STAND_IN_ENGINE_EARLY_FIRST_FRAME"))
        g_early_first_frame = std::string(early) == "1";
}

void Paint(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(RGB(0xFB, 0xF3, 0xE6));
    FillRect(dc, &client, background);
    // The brush belongs to this function and has to be deleted on each paint, or GDI handles would
    // run out over many frames.
    DeleteObject(background);
    RECT band = client;
    // The band is the top sixth: a client height of 600 gives a band of 100, and the status text
    // is centred in the 500 below.
    band.bottom = band.top + (client.bottom - client.top) / 6;
    HBRUSH bar = CreateSolidBrush(RGB(0x8A, 0x4B, 0x2A));
    FillRect(dc, &band, bar);
    DeleteObject(bar);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    DrawTextW(dc, L"Brothwell", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    wchar_t status[96];
    std::swprintf(status, 96, L"Stand-in engine \u00b7 frame %d \u00b7 %ld \u00d7 %ld",
                  g_frame_count, client.right - client.left, client.bottom - client.top);
    RECT below = client;
    below.top = band.bottom;
    SetTextColor(dc, RGB(0x3B, 0x2A, 0x20));
    DrawTextW(dc, status, -1, &below, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws even while hidden, as a real engine renders its first frame before the window shows.
void DrawFrame(StandInEngineView *view) {
    // Cleared first, so that a redraw requested by the callback below can post the next frame.
    view->frame_pending = false;
    // Counted before painting, so the number on screen is that of this frame.
    ++g_frame_count;
    Record("frame " + std::to_string(g_frame_count));
    if (HDC dc = GetDC(view->window)) {
        Paint(view->window, dc);
        ReleaseDC(view->window, dc);
    }
    StandInEngine *engine = view->engine;
    if (engine != nullptr && engine->next_frame_callback != nullptr) {
        const StandInEngineVoidCallback callback = engine->next_frame_callback;
        void *user_data = engine->next_frame_user_data;
        // Emptied before the call, so a callback that sets a new one doesn't have it wiped
        // afterwards. Nothing of the view or engine is used once the callback returns.
        engine->next_frame_callback = nullptr;
        engine->next_frame_user_data = nullptr;
        Record("next_frame_callback");
        callback(user_data);
    }
}

void ScheduleFrame(StandInEngineView *view) {
    // A resize followed by a forced redraw before the loop runs yields one frame, not two. A
    // missing view is ignored.
    if (view == nullptr || view->frame_pending)
        return;
    // If the post fails the flag stays false, so a later request tries again.
    view->frame_pending = PostMessageW(view->window, kFrameMessage, 0, 0) != FALSE;
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *created = static_cast<StandInEngineView *>(create->lpCreateParams);
        // Frames may be scheduled before CreateWindowExW returns (its first WM_SIZE).
        created->window = window;
        // From here on each message finds its view through the window's user data.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *view = reinterpret_cast<StandInEngineView *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Holds for messages before WM_NCCREATE and after WM_NCDESTROY, when no view is attached.
    if (view == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case kFrameMessage:
        DrawFrame(view);
        return 0;
    case WM_SIZE:
        // The low word is the width and the high word the height: 0x02F904F0 is recorded as
        // 1264x761.
        Record("view_size " + std::to_string(LOWORD(lparam)) + "x" +
               std::to_string(HIWORD(lparam)));
        ScheduleFrame(view);
        return 0;
    case WM_SETFOCUS:
        Record("view_focus");
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as valid; without it Windows would keep sending WM_PAINT.
        // This repaint doesn't count as a frame.
        HDC dc = BeginPaint(window, &paint);
        Paint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills the whole client area anyway; this
        // avoids flicker.
        return 1;
    case WM_NCDESTROY:
        // Detaches the view, so no later message can reach it after it is freed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterViewClass() {
    return RegisterViewClassOnce(g_module, kViewClassName, ViewProcedure, 0);
}

} // namespace

// Remembers the module that owns the window class. Windows doesn't remove a DLL's classes on
// unload, and one left behind would point at a procedure that is gone.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    else if (reason == DLL_PROCESS_DETACH)
        UnregisterClassW(kViewClassName, g_module);
    return TRUE;
}

extern "C" {

// Returns null for a missing project, file or size, or a simulated controller failure. Simulated
// engine and view failures still return a controller, with that part null. The caller owns the
// result until it passes it to StandInEngineViewControllerDestroy.
StandInEngineViewControllerRef
StandInEngineViewControllerCreate(int width, int height, const StandInEngineProject *project) {
    ReadEnvironmentSwitches();
    Record("create " + std::to_string(width) + "x" + std::to_string(height));
    if (project == nullptr) {
        Record("create failed: no project");
        return nullptr;
    }
    Record("project assets=" + Utf8(project->assets_path) + " icu=" + Utf8(project->icu_data_path) +
           " aot=" + Utf8(project->aot_library_path) +
           " entrypoint=" + (project->entrypoint ? project->entrypoint : ""));
    Record("arguments " + std::to_string(project->entrypoint_argc));
    // The argument array must hold at least entrypoint_argc entries; a null entry is recorded as
    // an empty argument.
    for (int i = 0; i < project->entrypoint_argc; ++i)
        Record("argument " +
               Escaped(project->entrypoint_argv[i] ? project->entrypoint_argv[i] : ""));
    // The single | evaluates all three checks, so each missing file is reported and not just the
    // first.
    const bool missing = ProjectFileMissing(project->assets_path, true) |
                         ProjectFileMissing(project->icu_data_path, false) |
                         ProjectFileMissing(project->aot_library_path, false);
    if (missing || g_failure == StandInEngineFailController || width <= 0 || height <= 0) {
        Record("create failed");
        return nullptr;
    }
    auto controller = std::make_unique<StandInEngineViewController>();
    if (g_failure != StandInEngineFailEngine)
        controller->engine = std::make_unique<StandInEngine>();
    if (g_failure != StandInEngineFailView && RegisterViewClass()) {
        auto view = std::make_unique<StandInEngineView>();
        view->engine = controller->engine.get();
        // The view goes along as the creation parameter because the window procedure needs it
        // during this call. Its parent is the message-only window, so nothing shows on screen
        // until the host gives it another one.
        view->window = CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width,
                                       height, HWND_MESSAGE, nullptr, g_module, view.get());
        // A view is kept only with a window; otherwise it is freed here.
        if (view->window != nullptr)
            controller->view = std::move(view);
    }
    // The count starts over with each controller. Creating the window only posts a frame, so no
    // drawn frame is lost here.
    g_frame_count = 0;
    if (controller->view != nullptr) {
        if (g_early_first_frame)
            DrawFrame(controller->view.get());
        else
            ScheduleFrame(controller->view.get());
    }
    return controller.release();
}

void StandInEngineViewControllerDestroy(StandInEngineViewControllerRef controller) {
    Record("destroy");
    if (controller == nullptr)
        return;
    // The window goes first, while the view its procedure uses still exists. DestroyWindow works
    // only on the thread that created the window.
    if (controller->view != nullptr && controller->view->window != nullptr)
        DestroyWindow(controller->view->window);
    delete controller;
}

StandInEngineRef StandInEngineViewControllerGetEngine(StandInEngineViewControllerRef controller) {
    Record("get_engine");
    return controller ? controller->engine.get() : nullptr;
}

StandInEngineViewRef StandInEngineViewControllerGetView(StandInEngineViewControllerRef controller) {
    Record("get_view");
    return controller ? controller->view.get() : nullptr;
}

void StandInEngineViewControllerForceRedraw(StandInEngineViewControllerRef controller) {
    Record("force_redraw");
    if (controller != nullptr)
        ScheduleFrame(controller->view.get());
}

bool StandInEngineViewControllerHandleTopLevelWindowProc(StandInEngineViewControllerRef controller,
                                                         HWND, UINT message, WPARAM, LPARAM,
                                                         LRESULT *result) {
    char line[48];
    std::snprintf(line, sizeof line, "window_proc 0x%x", message);
    Record(line);
    // Otherwise result stays untouched and the host has to handle the message itself.
    if (controller == nullptr || g_handled_message == 0 || message != g_handled_message)
        return false;
    if (result != nullptr)
        *result = g_handled_result;
    return true;
}

HWND StandInEngineViewGetHWND(StandInEngineViewRef view) {
    Record("get_view_window");
    return view ? view->window : nullptr;
}

void StandInEngineSetNextFrameCallback(StandInEngineRef engine, StandInEngineVoidCallback callback,
                                       void *user_data) {
    Record("set_next_frame_callback");
    if (engine == nullptr)
        return;
    // Replaces a callback that is still waiting; null cancels it.
    engine->next_frame_callback = callback;
    engine->next_frame_user_data = user_data;
}

void StandInEngineReloadSystemFonts(StandInEngineRef) {
    Record("reload_system_fonts");
}

StandInEnginePluginRegistrarRef StandInEngineGetPluginRegistrar(StandInEngineRef engine,
                                                                const char *plugin_name) {
    const std::string name = plugin_name ? plugin_name : "";
    Record("registrar " + name);
    if (engine == nullptr)
        return nullptr;
    // Asking twice for the same name gives two registrars. Both live as long as the engine, and
    // the caller must not free them.
    engine->registrars.push_back(std::make_unique<StandInEnginePluginRegistrar>());
    engine->registrars.back()->plugin_name = name;
    return engine->registrars.back().get();
}

void StandInEnginePluginRegistrarClaimChannel(StandInEnginePluginRegistrarRef registrar,
                                              const char *channel) {
    Record("claim " + (registrar ? registrar->plugin_name : std::string("(none)")) + " " +
           (channel ? channel : ""));
}

UINT StandInEngineGetDpiForMonitor(HMONITOR monitor) {
    UINT dpi_x = 0, dpi_y = 0;
    // Falls back to 96, the default DPI, for a null monitor, a failed query or a zero answer.
    if (monitor == nullptr ||
        FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0)
        dpi_x = USER_DEFAULT_SCREEN_DPI;
    Record("monitor_dpi " + std::to_string(dpi_x));
    return dpi_x;
}

void StandInEngineResyncOutputStreams(void) {
    Record("resync_output_streams");
    // The library's C++ streams may have failed while the process had no console.
    std::ios::sync_with_stdio(true);
    // A C++ stream that has failed drops all further output until its error state is cleared.
    std::cout.clear();
    std::cerr.clear();
    std::clog.clear();
}

const char *StandInEngineTestCalls(void) {
    g_calls_snapshot = g_calls;
    return g_calls_snapshot.c_str();
}

void StandInEngineTestClearCalls(void) {
    // Leaves the log file and the last copy handed out as they are.
    g_calls.clear();
}

int StandInEngineTestFrameCount(void) {
    return g_frame_count;
}

void StandInEngineTestSetFailure(StandInEngineFailure failure) {
    g_failure = failure;
}

void StandInEngineTestSetEarlyFirstFrame(bool early) {
    g_early_first_frame = early;
}

void StandInEngineTestHandleMessage(UINT message, LRESULT result) {
    g_handled_message = message;
    g_handled_result = result;
}
}
