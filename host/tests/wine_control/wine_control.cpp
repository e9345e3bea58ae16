// Drives the program's window from inside Wine for the end-to-end tests, as the system or the
// user would:
//   wine_control shown SECONDS     waits until the program's window is visible; prints its
//                                  client area in screen pixels: "x y width height"
//   wine_control close             asks the window to close (WM_CLOSE), as its close box does
//   wine_control theme 0|1         sets AppsUseLightTheme and tells every window a setting
//                                  changed (WM_SETTINGCHANGE "ImmersiveColorSet"), as Windows
//                                  does when the user switches the app mode
//   wine_control pdf-printer PPD PORT
//                                  installs a printer like Windows' own "Microsoft Print to
//                                  PDF" (its driver's name, Wine's PostScript driver with the
//                                  PPD file, output to PORT) and makes it the default
//   wine_control remove-printer NAME
//                                  removes that printer again
//   wine_control record FILE TEXT  appends TEXT and a line break to FILE (a stand-in for a
//                                  program the shell opens a document with)
// Exit code 0 on success, 1 otherwise.
#include <windows.h>

#include <winspool.h>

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

constexpr wchar_t kPdfPrinter[] = L"Microsoft Print to PDF";

int PdfPrinter(wchar_t *ppd, wchar_t *port) {
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t *>(L"Microsoft Print To PDF");
    driver.pDriverPath = const_cast<wchar_t *>(L"wineps.drv");
    driver.pConfigFile = const_cast<wchar_t *>(L"wineps.drv");
    driver.pDataFile = ppd;
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE *>(&driver), APD_COPY_NEW_FILES)) {
        std::fprintf(stderr, "wine_control: AddPrinterDriverExW failed: %lu\n", GetLastError());
        return 1;
    }
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = const_cast<wchar_t *>(kPdfPrinter);
    printer.pPortName = port;
    printer.pDriverName = driver.pName;
    printer.pPrintProcessor = const_cast<wchar_t *>(L"WinPrint");
    printer.pDatatype = const_cast<wchar_t *>(L"RAW");
    HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE *>(&printer));
    if (!handle && GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
        std::fprintf(stderr, "wine_control: AddPrinterW failed: %lu\n", GetLastError());
        return 1;
    }
    if (handle)
        ClosePrinter(handle);
    return SetDefaultPrinterW(kPdfPrinter) ? 0 : 1;
}

int RemovePrinter(wchar_t *name) {
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name, &handle, &access))
        return GetLastError() == ERROR_INVALID_PRINTER_NAME ? 0 : 1;
    const BOOL removed = DeletePrinter(handle);
    ClosePrinter(handle);
    return removed ? 0 : 1;
}

int Record(const wchar_t *file, const wchar_t *text) {
    FILE *out = _wfopen(file, L"ab");
    if (!out)
        return 1;
    std::fprintf(out, "%ls\n", text);
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc >= 3 && std::wcscmp(argv[1], L"shown") == 0)
        return Shown(_wtoi(argv[2]));
    if (argc >= 2 && std::wcscmp(argv[1], L"close") == 0)
        return Close();
    if (argc >= 3 && std::wcscmp(argv[1], L"theme") == 0)
        return Theme(static_cast<DWORD>(_wtoi(argv[2])));
    if (argc >= 4 && std::wcscmp(argv[1], L"pdf-printer") == 0)
        return PdfPrinter(argv[2], argv[3]);
    if (argc >= 3 && std::wcscmp(argv[1], L"remove-printer") == 0)
        return RemovePrinter(argv[2]);
    if (argc >= 4 && std::wcscmp(argv[1], L"record") == 0)
        return Record(argv[2], argv[3]);
    std::fprintf(stderr, "usage: wine_control shown SECONDS | close | theme 0|1 | "
                         "pdf-printer PPD PORT | remove-printer NAME | record FILE TEXT\n");
    return 1;
}
