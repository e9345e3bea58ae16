#pragma once

#include "platform.h"

#include <QDBusConnection>

// Desktop notifications through the org.freedesktop.Notifications service on a message bus
// (the session bus by default). The call is sent without waiting; when the bus or the service
// is missing, or the service refuses, nothing happens.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    void notify(const QString &summary, const QString &body) override;

private:
    QDBusConnection m_bus;
};
