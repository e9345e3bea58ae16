/*
 * Finds the folder of the binary that holds this code, and loads other modules and their symbols
 * through the dynamic loader.
 */
#include "app_library.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString appLibraryFolder() {
    Dl_info info{};
    // The function's own address makes dladdr() name the binary that contains it.
    if (dladdr(reinterpret_cast<const void *>(&appLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

void *openModule(const QString &path, QString *error) {
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error)
        *error = QString::fromLocal8Bit(dlerror());
    return module;
}

void *moduleSymbol(void *module, const char *name) {
    return dlsym(module, name);
}
