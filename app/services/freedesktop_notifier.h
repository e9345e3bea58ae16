#pragma once

#include "platform.h"

#include <QDBusConnection>
#include <QObject>

// Desktop notifications through the org.freedesktop.Notifications service on a message bus
// (the session bus by default). Nothing waits for the bus: the server's capabilities are asked
// for first (a server with "body-markup" reads the body as markup, so the plain body is escaped
// for it), then the notification is sent. When the bus or the service is missing, or the service
// refuses, nothing happens.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    void notify(const QString &summary, const QString &body) override;

private:
    void send(const QString &summary, const QString &body);

    QDBusConnection m_bus;
    // Owns the pending capability questions; destroyed first, so no answer outlives the notifier.
    QObject m_pending;
};
