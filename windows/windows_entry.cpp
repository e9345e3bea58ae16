// The application's entry for the Windows engine library: what the Linux host's main() does
// around the event loop, as functions the engine calls.
#include "app_embedding.h"
#include "entry.h"
#include "windows_platform.h"
#include "windows_system_appearance.h"

#include "core/router.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QQuickWindow>

#include <memory>

struct BrothwellRunningApp {
    std::unique_ptr<WindowsPlatform> platform;
    WindowsSystemAppearance *appearance = nullptr; // owned by app
    std::unique_ptr<BrothwellApp> app;
};

namespace {

void copyText(wchar_t *to, size_t capacity, const QString &text) {
    const std::wstring wide = text.left(int(capacity) - 1).toStdWString();
    wide.copy(to, capacity - 1);
    to[std::min(wide.size(), capacity - 1)] = 0;
}

} // namespace

extern "C" {

__declspec(dllexport) BrothwellRunningApp *brothwell_app_start(BrothwellAppStartResult *result) {
    auto running = std::make_unique<BrothwellRunningApp>();
    running->platform = std::make_unique<WindowsPlatform>();
    running->platform->registerWithApp();
    auto appearance = std::make_unique<WindowsSystemAppearance>();
    running->appearance = appearance.get();

    BrothwellApp::Options options;
    options.appearance = std::move(appearance);
    options.hidden = true;
    BrothwellApp::StartError error;
    running->app = BrothwellApp::main(std::move(options), &error);
    if (!running->app) {
        const bool userData = error.kind == BrothwellApp::StartError::UserData;
        const QString title = userData ? QStringLiteral("Brothwell could not open your saved data.")
                                       : QStringLiteral("Brothwell could not start.");
        const QString details = userData ? QStringLiteral("Your favorites, notes and shopping "
                                                          "list were left untouched.\n\n%1")
                                               .arg(error.message)
                                         : error.message;
        if (result) {
            copyText(result->error_title, std::size(result->error_title), title);
            copyText(result->error_details, std::size(result->error_details), details);
        }
        return nullptr;
    }
    // A close that the application asks for (Ctrl+Q, "Stop and quit") goes to the host's
    // window, whose close box it stands for; the window itself is embedded and cannot close.
    BrothwellRunningApp *app = running.get();
    running->app->router().setWindowCloser([app] {
        QQuickWindow *window = app->app->window();
        if (window && window->handle())
            PostMessageW(GetAncestor(reinterpret_cast<HWND>(window->winId()), GA_ROOT), WM_CLOSE, 0,
                         0);
    });
    if (result)
        result->error_title[0] = result->error_details[0] = 0;
    return running.release();
}

__declspec(dllexport) void *brothwell_app_window(BrothwellRunningApp *running) {
    return running ? static_cast<QWindow *>(running->app->window()) : nullptr;
}

__declspec(dllexport) void brothwell_app_enable(BrothwellRunningApp *running, const char *channel) {
    if (running)
        running->platform->enable(channel);
}

__declspec(dllexport) int brothwell_app_message(BrothwellRunningApp *running, HWND, UINT message,
                                                WPARAM, LPARAM, LRESULT *result) {
    if (!running)
        return 0;
    // The theme and animation settings arrive with WM_SETTINGCHANGE, which the system sends to
    // top-level windows only; the engine passes the host's on. Left to the host as well.
    if (message == WM_SETTINGCHANGE)
        running->appearance->settingsChanged();
    // The host's close box asks the application's window first, as a window's own close does
    // (running timers ask "Stop … running timers?"). Held, the host's window stays.
    if (message == WM_CLOSE) {
        if (QQuickWindow *window = running->app->window()) {
            QCloseEvent close;
            QCoreApplication::sendEvent(window, &close);
            if (!close.isAccepted()) {
                if (result)
                    *result = 0;
                return 1;
            }
        }
    }
    return 0;
}

__declspec(dllexport) void brothwell_app_stop(BrothwellRunningApp *running) {
    // The application goes first, while the platform it calls is still there; its store
    // saves what is pending as it closes.
    if (running)
        running->app.reset();
    delete running;
}

} // extern "C"
