// Drives the program's window from inside Wine for the end-to-end tests, as the system or the
// user would:
//   wine_control shown SECONDS     waits until the program's window is visible; prints its
//                                  client area in screen pixels: "x y width height"
//   wine_control close             asks the window to close (WM_CLOSE), as its close box does
//   wine_control theme 0|1         sets AppsUseLightTheme and tells every window a setting
//                                  changed (WM_SETTINGCHANGE "ImmersiveColorSet"), as Windows
//                                  does when the user switches the app mode
// Exit code 0 on success, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

HWND ProgramWindow() {
    return FindWindowW(L"ENGINE_RUNNER_WIN32_WINDOW", nullptr);
}

int Shown(int seconds) {
    for (int waited = 0; waited < seconds * 10; ++waited) {
        HWND window = ProgramWindow();
        if (window && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "wine_control: the window did not show within %d s\n", seconds);
    return 1;
}

int Close() {
    HWND window = ProgramWindow();
    if (!window) {
        std::fprintf(stderr, "wine_control: no window to close\n");
        return 1;
    }
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int Theme(DWORD light) {
    if (RegSetKeyValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme", REG_DWORD, &light, sizeof light) != ERROR_SUCCESS)
        return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                        &result);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc >= 3 && std::wcscmp(argv[1], L"shown") == 0)
        return Shown(_wtoi(argv[2]));
    if (argc >= 2 && std::wcscmp(argv[1], L"close") == 0)
        return Close();
    if (argc >= 3 && std::wcscmp(argv[1], L"theme") == 0)
        return Theme(static_cast<DWORD>(_wtoi(argv[2])));
    std::fprintf(stderr, "usage: wine_control shown SECONDS | close | theme 0|1\n");
    return 1;
}
