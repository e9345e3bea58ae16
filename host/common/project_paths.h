// Paths of the engine project as the engine libraries resolve them: a module's own file, the
// program's folder, and project paths relative to it whatever the working folder is.
#pragma once

#include <windows.h>

#include <string>

namespace project_paths {

// The file of a module (null: the program), or empty if it cannot be told.
inline std::wstring ModuleFile(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

inline std::wstring ProgramFolder() {
    const std::wstring path = ModuleFile(nullptr);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

inline bool IsRelative(const std::wstring &path) {
    return !(path.size() >= 2 && path[1] == L':') && !(!path.empty() && path[0] == L'\\');
}

// A relative project path is the program folder's.
inline std::wstring Resolve(const std::wstring &path) {
    return IsRelative(path) ? ProgramFolder() + L"\\" + path : path;
}

// Whether the path names an existing folder (folder) or file (not folder).
inline bool Exists(const std::wstring &path, bool folder) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

} // namespace project_paths
