// A recording dwmapi.dll for the window tests. Wine's own desktop window manager library
// accepts the dark title bar attribute without showing or storing it, so the tests load this
// one in its place (WINEDLLOVERRIDES=dwmapi=n) and read back what the window asked for.
#include <windows.h>

namespace {
LONG g_calls = 0;
DWORD g_last_attribute = 0;
DWORD g_last_size = 0;
BOOL g_last_value = FALSE;
} // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    if (window == nullptr || value == nullptr)
        return E_INVALIDARG;
    ++g_calls;
    g_last_attribute = attribute;
    g_last_size = size;
    g_last_value = size >= sizeof(BOOL) ? *static_cast<const BOOL *>(value) : FALSE;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI DwmGetWindowAttribute(HWND, DWORD, PVOID, DWORD) {
    return E_NOTIMPL;
}

__declspec(dllexport) HRESULT WINAPI DwmIsCompositionEnabled(BOOL *enabled) {
    if (enabled == nullptr)
        return E_INVALIDARG;
    *enabled = FALSE;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI DwmFlush() {
    return S_OK;
}

// Read back by the tests.
__declspec(dllexport) LONG DwmRecorderCallCount() {
    return g_calls;
}
__declspec(dllexport) DWORD DwmRecorderLastAttribute() {
    return g_last_attribute;
}
__declspec(dllexport) DWORD DwmRecorderLastSize() {
    return g_last_size;
}
__declspec(dllexport) BOOL DwmRecorderLastValue() {
    return g_last_value;
}
}
