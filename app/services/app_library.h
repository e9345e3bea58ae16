#pragma once

#include <QString>

// The folder of the application library in use (build/lib in the build tree, the library
// folder of an installation). The application's modules, opened on first use, are installed
// beside it. Empty if the folder cannot be told.
[[nodiscard]] QString appLibraryFolder();
