/*
 * Links a window handle to a C++ object and routes its messages to virtual methods. Create()
 * passes the object through CreateWindowExW, WindowProcedure() stores it in the window's user
 * data, and later messages go to HandleMessage(). Derived classes add their content in OnCreated()
 * and release it in OnDestroying(). A close by the user and a call to Destroy() share one teardown
 * path. The count of live objects is shared by the process and decides when the window class is
 * unregistered.
 */
#include "win32_window.h"

#include "resource.h"
#include "stand_in_engine.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";
constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// Not in every SDK's headers.
constexpr DWORD kUseImmersiveDarkMode = 20;

int active_window_count = 0;

// Drops the fraction: 10 at scale 1.25 gives 12.
int Scale(int value, double scale) {
    return static_cast<int>(value * scale);
}

// Registers the window class on first use and again after it was unregistered.
class WindowClassRegistry {
public:
    static WindowClassRegistry &Instance() {
        static WindowClassRegistry registry;
        return registry;
    }

    const wchar_t *GetWindowClass() {
        if (!m_registered) {
            WNDCLASSW window_class{};
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = Win32Window::WindowProcedure;
            window_class.hInstance = GetModuleHandleW(nullptr);
            window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.lpszClassName = kWindowClassName;
            // After a failed registration the flag stays false, so the next call tries again. The
            // name is returned either way, and creating the window then fails.
            m_registered = RegisterClassW(&window_class) != 0;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass() {
        UnregisterClassW(kWindowClassName, nullptr);
        m_registered = false;
    }

private:
    bool m_registered = false;
};

} // namespace

Win32Window::Win32Window() {
    ++active_window_count;
}

Win32Window::~Win32Window() {
    // Lowered before Destroy(), so that the last object sees zero there and unregisters the class.
    --active_window_count;
    Destroy();
}

int Win32Window::ActiveWindowCount() {
    return active_window_count;
}

bool Win32Window::Create(const std::wstring &title, const Point &origin, const Size &size) {
    // Drops an earlier window of this object first. OnDestroying() therefore also runs before the
    // first OnCreated(), and overrides must cope with having nothing to release.
    Destroy();
    const wchar_t *window_class = WindowClassRegistry::Instance().GetWindowClass();
    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const double scale = StandInEngineGetDpiForMonitor(monitor) / 96.0;
    // The result is only tested here; window_handle was already set by WindowProcedure() while
    // this call ran.
    HWND window =
        CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                        Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        return false;
    ApplySystemTheme(window);
    return OnCreated();
}

bool Win32Window::Show() {
    return ShowWindow(window_handle, SW_SHOWNORMAL) != FALSE;
}

void Win32Window::Destroy() {
    // Runs while the window still exists. DestroyWindow below sends WM_DESTROY, which enters
    // Destroy() again, so the hook can run twice in one teardown.
    OnDestroying();
    if (window_handle != nullptr) {
        DestroyWindow(window_handle);
        window_handle = nullptr;
    }
    if (active_window_count == 0)
        WindowClassRegistry::Instance().UnregisterWindowClass();
}

void Win32Window::EmbedContent(HWND content) {
    content_handle = content;
    // Comes before the move, because a child's position is relative to its parent's client area.
    SetParent(content, window_handle);
    const RECT frame = ClientRect();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
    SetFocus(content);
}

RECT Win32Window::ClientRect() const {
    RECT frame{};
    GetClientRect(window_handle, &frame);
    return frame;
}

void Win32Window::SetQuitWhenClosed(bool quit) {
    quit_when_closed = quit;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept {
    // Messages sent before this one find no object in the user data and get the default handling.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        EnableNonClientScaling(window);
        // Set this early so that methods called for messages during creation already have the
        // handle.
        static_cast<Win32Window *>(create->lpCreateParams)->window_handle = window;
    } else if (auto *self =
                   reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // Windows is already destroying the window; clearing the handle keeps Destroy() from
        // calling DestroyWindow again.
        window_handle = nullptr;
        Destroy();
        if (quit_when_closed)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (content_handle != nullptr) {
            const RECT frame = ClientRect();
            MoveWindow(content_handle, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_handle != nullptr)
            SetFocus(content_handle);
        return 0;
    case WM_DPICHANGED: {
        // The system suggests a rectangle that fits the new DPI. Taking it also causes WM_SIZE
        // when the size changes, which resizes the content.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::OnCreated() {
    return true;
}

void Win32Window::OnDestroying() {}

void ApplySystemTheme(HWND window) {
    DWORD light_mode = 0;
    // On input this is the buffer's size in bytes, on output the number of bytes read.
    DWORD size = sizeof light_mode;
    if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr,
                     &light_mode, &size) != ERROR_SUCCESS)
        return;
    const BOOL dark = light_mode == 0;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}

void EnableNonClientScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (user32 == nullptr)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);
    // Looked up at run time, so the program still starts where User32 lacks this function; scaling
    // is then left as it is.
    if (auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
            reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(window);
    FreeLibrary(user32);
}
