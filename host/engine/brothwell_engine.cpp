// The engine embedding library on Qt for Windows (brothwell_engine.dll), with the same C
// interface as the stand-in engine. Creating a view controller creates the Qt application
// object in the host's process, opens the application library (data\app.so), starts the
// application and embeds its window as the child of a view window of our own, which the host
// embeds in turn. Qt's events are Win32 messages of this thread, so the host's own message
// loop runs them: there is no second loop and nothing polls.
#define STAND_IN_ENGINE_BUILDING
#include "stand_in_engine.h"

#include "app_embedding.h"
#include "project_paths.h"
#include "view_class.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <shellscalingapi.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StandInEnginePluginRegistrar {
    std::string plugin_name;
    StandInEngine *engine = nullptr;
};

struct StandInEngine {
    BrothwellRunningApp *app = nullptr;
    BrothwellAppEnableFunction enable = nullptr;
    StandInEngineVoidCallback next_frame_callback = nullptr;
    void *next_frame_user_data = nullptr;
    std::vector<std::unique_ptr<StandInEnginePluginRegistrar>> registrars;
};

struct StandInEngineView {
    HWND window = nullptr;
    QPointer<QQuickWindow> content;
};

struct StandInEngineViewController {
    HMODULE library = nullptr;
    BrothwellAppStopFunction stop = nullptr;
    BrothwellAppMessageFunction message = nullptr;
    std::unique_ptr<StandInEngine> engine;
    std::unique_ptr<StandInEngineView> view;
    QMetaObject::Connection frames;
};

namespace {

constexpr wchar_t kViewClassName[] = L"BROTHWELL_ENGINE_VIEW";
HMODULE g_module = nullptr;
std::unique_ptr<QGuiApplication> g_application;

std::string Utf8(const std::wstring &text) {
    return QString::fromStdWString(text).toStdString();
}

// Relative project paths are the program folder's, whatever the working folder is.
std::wstring Resolve(const wchar_t *path) {
    return project_paths::Resolve(path ? path : L"");
}

bool Missing(const std::wstring &path, bool folder) {
    if (project_paths::Exists(path, folder))
        return false;
    std::fprintf(stderr, "Brothwell engine: %s is missing.\n", Utf8(path).c_str());
    return true;
}

QQuickWindow *ContentOf(HWND window) {
    auto *view = reinterpret_cast<StandInEngineView *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return view ? view->content.data() : nullptr;
}

// The view keeps the application's window filling it, and hands it the keyboard focus.
LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_SIZE:
        if (QQuickWindow *content = ContentOf(window)) {
            const qreal ratio = content->devicePixelRatio();
            content->setGeometry(0, 0, qRound(LOWORD(lparam) / ratio),
                                 qRound(HIWORD(lparam) / ratio));
        }
        return 0;
    case WM_SETFOCUS:
        if (QQuickWindow *content = ContentOf(window); content && content->handle())
            SetFocus(reinterpret_cast<HWND>(content->winId()));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterViewClass() {
    return RegisterViewClassOnce(g_module, kViewClassName, ViewProcedure, CS_HREDRAW | CS_VREDRAW);
}

// Qt's messages reach no console in a GUI program; with BROTHWELL_ENGINE_LOG set they are
// appended to that file.
void WriteToLog(QtMsgType, const QMessageLogContext &, const QString &message) {
    static const std::wstring path =
        _wgetenv(L"BROTHWELL_ENGINE_LOG") ? _wgetenv(L"BROTHWELL_ENGINE_LOG") : L"";
    if (path.empty())
        return;
    if (FILE *file = _wfopen(path.c_str(), L"ab")) {
        const QByteArray line = message.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), file);
        std::fclose(file);
    }
}

// The one Qt application object of the process, made on the host's thread. Qt finds its
// plug-ins and QML modules through qt.conf beside the program.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (_wgetenv(L"BROTHWELL_ENGINE_LOG"))
        qInstallMessageHandler(WriteToLog);
    static int argc = 1;
    static char program[] = "Brothwell";
    static char *argv[] = {program, nullptr};
    QCoreApplication::setOrganizationName(QStringLiteral("Quillfern"));
    QCoreApplication::setApplicationName(QStringLiteral("Brothwell"));
    // Wine draws neither Direct3D nor OpenGL into a child window reliably; the software scene
    // graph draws through GDI like any window. BROTHWELL_SCENE_GRAPH=default leaves Qt's choice.
    if (qEnvironmentVariable("BROTHWELL_SCENE_GRAPH") != QLatin1String("default"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    g_application = std::make_unique<QGuiApplication>(argc, argv);
    // Quitting is the host's: closing the last Qt window must not end anything.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

template <typename Function> Function Entry(HMODULE library, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

void RunNextFrameCallback(StandInEngine *engine) {
    if (engine == nullptr || engine->next_frame_callback == nullptr)
        return;
    const StandInEngineVoidCallback callback = engine->next_frame_callback;
    void *user_data = engine->next_frame_user_data;
    engine->next_frame_callback = nullptr;
    engine->next_frame_user_data = nullptr;
    callback(user_data);
}

} // namespace

// Once the program has ended its message loop and the engine is gone, nothing is left to
// save. Under Wine, the C++ runtime's own unloading then hangs now and then on a lock of a
// thread that the exit has already ended (a COM server thread), and the process never ends.
// So the process ends here, with the code the program returned, at the first library
// unloading after ours: the engine was loaded after Qt and the runtime, so it is unloaded
// before them.
std::optional<UINT> g_exit_code;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr && g_exit_code) {
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), *g_exit_code);
    }
    return TRUE;
}

extern "C" {

StandInEngineViewControllerRef
StandInEngineViewControllerCreate(int width, int height, const StandInEngineProject *project) {
    // Whatever fails below ends the program with exit code 1.
    g_exit_code = 1;
    if (project == nullptr || width <= 0 || height <= 0)
        return nullptr;
    const std::wstring library_path = Resolve(project->aot_library_path);
    const bool missing = Missing(Resolve(project->assets_path), true) |
                         Missing(Resolve(project->icu_data_path), false) |
                         Missing(library_path, false);
    if (missing)
        return nullptr;

    auto controller = std::make_unique<StandInEngineViewController>();
    // Its own imports are found beside it and beside the program (Qt's libraries), whatever
    // the working folder is.
    controller->library =
        LoadLibraryExW(library_path.c_str(), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (controller->library == nullptr) {
        std::fprintf(stderr, "Brothwell engine: %s cannot be loaded (error %lu).\n",
                     Utf8(library_path).c_str(), GetLastError());
        return nullptr;
    }
    const auto start = Entry<BrothwellAppStartFunction>(controller->library, BROTHWELL_APP_START);
    const auto window_of =
        Entry<BrothwellAppWindowFunction>(controller->library, BROTHWELL_APP_WINDOW);
    const auto enable =
        Entry<BrothwellAppEnableFunction>(controller->library, BROTHWELL_APP_ENABLE);
    controller->message =
        Entry<BrothwellAppMessageFunction>(controller->library, BROTHWELL_APP_MESSAGE);
    controller->stop = Entry<BrothwellAppStopFunction>(controller->library, BROTHWELL_APP_STOP);
    if (!start || !window_of || !enable || !controller->message || !controller->stop) {
        std::fprintf(stderr, "Brothwell engine: %s has no application entry.\n",
                     Utf8(library_path).c_str());
        return nullptr;
    }

    EnsureApplication();
    BrothwellAppStartResult result{};
    BrothwellRunningApp *app = start(&result);
    if (app == nullptr) {
        // The user sees why, as on Linux; the host then ends with exit code 1.
        std::fwprintf(stderr, L"%ls\n%ls\n", result.error_title, result.error_details);
        const std::wstring text = std::wstring(result.error_title) + L"\n\n" + result.error_details;
        MessageBoxW(nullptr, text.c_str(), L"Brothwell", MB_OK | MB_ICONERROR);
        return controller.release(); // without an engine: the host reports the failure
    }
    controller->engine = std::make_unique<StandInEngine>();
    controller->engine->app = app;
    controller->engine->enable = enable;

    auto *content = static_cast<QQuickWindow *>(static_cast<QWindow *>(window_of(app)));
    if (content != nullptr && RegisterViewClass()) {
        auto view = std::make_unique<StandInEngineView>();
        view->content = content;
        // A child of the message-only window until the host embeds it.
        view->window =
            CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            width, height, HWND_MESSAGE, nullptr, g_module, view.get());
        if (view->window != nullptr) {
            QWindow *parent = QWindow::fromWinId(reinterpret_cast<WId>(view->window));
            content->setParent(parent);
            const qreal ratio = content->devicePixelRatio();
            content->setGeometry(0, 0, qRound(width / ratio), qRound(height / ratio));
            content->show();
            StandInEngine *engine = controller->engine.get();
            // Called on this thread after each frame; the callback runs from the event loop,
            // outside the frame's own drawing.
            controller->frames = QObject::connect(
                content, &QQuickWindow::frameSwapped, content,
                [engine] {
                    if (engine->next_frame_callback)
                        QTimer::singleShot(0, [engine] { RunNextFrameCallback(engine); });
                },
                Qt::DirectConnection);
            controller->view = std::move(view);
            g_exit_code = 0;
        }
    }
    return controller.release();
}

void StandInEngineViewControllerDestroy(StandInEngineViewControllerRef controller) {
    if (controller == nullptr)
        return;
    QObject::disconnect(controller->frames);
    qDebug("engine: stopping the application");
    if (controller->engine && controller->engine->app && controller->stop)
        controller->stop(controller->engine->app);
    qDebug("engine: application stopped");
    if (controller->view != nullptr && controller->view->window != nullptr)
        DestroyWindow(controller->view->window);
    // Whatever the application left to delete goes now, with the application object.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Worker threads end here, on this thread's terms: left to the library's unloading, they
    // would wait for the loader lock that the unloading holds.
    QThreadPool::globalInstance()->waitForDone();
    qDebug("engine: deleting the Qt application");
    g_application.reset();
    delete controller;
}

StandInEngineRef StandInEngineViewControllerGetEngine(StandInEngineViewControllerRef controller) {
    return controller ? controller->engine.get() : nullptr;
}

StandInEngineViewRef StandInEngineViewControllerGetView(StandInEngineViewControllerRef controller) {
    return controller ? controller->view.get() : nullptr;
}

void StandInEngineViewControllerForceRedraw(StandInEngineViewControllerRef controller) {
    if (controller == nullptr || controller->view == nullptr || !controller->view->content)
        return;
    QQuickWindow *content = controller->view->content;
    if (content->isExposed()) {
        content->update();
        return;
    }
    // A window that is not on screen yet (the host shows its window on the first frame) is
    // never exposed, so Qt would not draw: the frame is drawn into memory instead, complete
    // with everything the window will show, and counts as the first one.
    StandInEngine *engine = controller->engine.get();
    QTimer::singleShot(0, content, [content, engine] {
        content->grabWindow();
        RunNextFrameCallback(engine);
    });
}

bool StandInEngineViewControllerHandleTopLevelWindowProc(StandInEngineViewControllerRef controller,
                                                         HWND window, UINT message, WPARAM wparam,
                                                         LPARAM lparam, LRESULT *result) {
    if (controller == nullptr || controller->engine == nullptr || controller->message == nullptr)
        return false;
    LRESULT value = 0;
    const bool handled =
        controller->message(controller->engine->app, window, message, wparam, lparam, &value) != 0;
    if (handled && result)
        *result = value;
    return handled;
}

HWND StandInEngineViewGetHWND(StandInEngineViewRef view) {
    return view ? view->window : nullptr;
}

void StandInEngineSetNextFrameCallback(StandInEngineRef engine, StandInEngineVoidCallback callback,
                                       void *user_data) {
    if (engine == nullptr)
        return;
    engine->next_frame_callback = callback;
    engine->next_frame_user_data = user_data;
}

void StandInEngineReloadSystemFonts(StandInEngineRef engine) {
    // Qt's Windows font database follows installed fonts itself; the views lay their text out
    // again with what it now has.
    if (engine != nullptr && QCoreApplication::instance())
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::ApplicationFontChange));
}

StandInEnginePluginRegistrarRef StandInEngineGetPluginRegistrar(StandInEngineRef engine,
                                                                const char *plugin_name) {
    if (engine == nullptr)
        return nullptr;
    auto registrar = std::make_unique<StandInEnginePluginRegistrar>();
    registrar->plugin_name = plugin_name ? plugin_name : "";
    registrar->engine = engine;
    engine->registrars.push_back(std::move(registrar));
    return engine->registrars.back().get();
}

void StandInEnginePluginRegistrarClaimChannel(StandInEnginePluginRegistrarRef registrar,
                                              const char *channel) {
    if (registrar && registrar->engine && registrar->engine->app && registrar->engine->enable)
        registrar->engine->enable(registrar->engine->app, channel);
}

UINT StandInEngineGetDpiForMonitor(HMONITOR monitor) {
    UINT x = 96, y = 96;
    if (monitor == nullptr || GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK)
        return 96;
    return x;
}

void StandInEngineResyncOutputStreams(void) {
    std::ios::sync_with_stdio();
    std::clearerr(stdout);
    std::clearerr(stderr);
}

} // extern "C"
