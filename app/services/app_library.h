#pragma once

#include <QString>

// The folder of the application library in use (build/lib in the build tree, the library
// folder of an installation). The application's modules, opened on first use, are installed
// beside it. Empty if the folder cannot be told.
[[nodiscard]] QString appLibraryFolder();

// Opens a module (a shared library) for the life of the process; null with the system's
// reason in *error when it cannot be loaded.
[[nodiscard]] void *openModule(const QString &path, QString *error);
// The address of an exported function of a module that openModule returned; null if absent.
[[nodiscard]] void *moduleSymbol(void *module, const char *name);
