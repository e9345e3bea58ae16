// The window class of an engine library's view, registered once per module.
#pragma once

#include <windows.h>

// Registers the class unless the module already has it; false when registering fails.
inline bool RegisterViewClassOnce(HMODULE module, const wchar_t *name, WNDPROC procedure,
                                  UINT style) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(module, name, &existing))
        return true;
    WNDCLASSEXW view_class{};
    view_class.cbSize = sizeof view_class;
    view_class.style = style;
    view_class.lpfnWndProc = procedure;
    view_class.hInstance = module;
    view_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    view_class.lpszClassName = name;
    return RegisterClassExW(&view_class) != 0;
}
