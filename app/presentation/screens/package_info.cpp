/*
 * Queues one platform lookup from the constructor and announces version and build together through
 * a single changed(), provided the trimmed version is not empty.
 */
#include "package_info.h"

#include "core/strings.h"
#include "services/platform.h"

#include <QtDebug>

#include <exception>

PackageInfo::PackageInfo(QObject *parent) : QObject(parent) {
    QMetaObject::invokeMethod(this, &PackageInfo::lookUp, Qt::QueuedConnection);
}

QString PackageInfo::versionText() const {
    return S::appVersion(m_version, m_build);
}

void PackageInfo::lookUp() {
    const AppInfo *info = Platform::get().appInfo;
    if (!info)
        return;
    try {
        // Both values go into locals first, so an exception from the second call leaves the
        // members untouched.
        QString version = info->version().trimmed();
        QString build = info->buildNumber().trimmed();
        if (version.isEmpty())
            return;
        m_version = std::move(version);
        m_build = std::move(build);
    } catch (const std::exception &e) {
        qWarning("The version lookup failed: %s", e.what());
        return;
    }
    emit changed();
}
