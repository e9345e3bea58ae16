/*
 * Stands in for the desktop's notification server on a D-Bus connection, so that a test can read
 * back what a client sent. publish() exports the slots and takes the service name; each Notify
 * call then lands in `calls` in order of arrival.
 */
#pragma once

#include "publish_on_bus.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The notification server's Notify and GetCapabilities methods, recording what it was sent.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";

    // Puts it on `bus` under the notification server's name and path.
    bool publish(QDBusConnection bus) { return fakes::publishOnBus(bus, this, kService, kPath); }

    struct Call {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    QList<Call> calls;
    QStringList capabilities{QStringLiteral("body")};

public slots:
    QStringList GetCapabilities() { return capabilities; }

    // The parameter types and their order form the D-Bus signature that callers must match.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout) {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // Counted after the append, so the first id is 1; a call with a replacesId gets the next
        // number too.
        return uint(calls.size());
    }
};
