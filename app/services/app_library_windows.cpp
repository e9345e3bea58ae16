/*
 * Locates the binary that holds this code and wraps the Win32 loader, which resolves a module's
 * exports from the handle openModule gives.
 */
#include "app_library.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include "project_paths.h"
#include "system_error.h"

QString appLibraryFolder() {
    HMODULE library = nullptr;
    // The function's own address selects the module containing it, not the executable; the
    // reference count is unchanged, so no FreeLibrary is owed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&appLibraryFolder), &library))
        return {};
    const std::wstring path = project_paths::ModuleFile(library);
    if (path.empty())
        return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(path))).absolutePath();
}

void *openModule(const QString &path, QString *error) {
    // These flags need an absolute path: dependencies are sought in the module's own folder and
    // the default directories, not along PATH.
    HMODULE module =
        LoadLibraryExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module && error)
        *error = lastSystemErrorText();
    return module;
}

void *moduleSymbol(void *module, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}
