/*
 * Asks the dynamic linker which loaded library holds this very function and returns its folder.
 */
#include "app_library.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString appLibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&appLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}
