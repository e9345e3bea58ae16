#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace fakes {

// Exports the fake's slots at `path` on `bus` and takes the well-known `service` name, as the
// desktop service it stands in for does.
inline bool publishOnBus(QDBusConnection bus, QObject *fake, const char *service,
                         const char *path) {
    return bus.registerObject(QString::fromLatin1(path), fake, QDBusConnection::ExportAllSlots) &&
           bus.registerService(QString::fromLatin1(service));
}

} // namespace fakes
