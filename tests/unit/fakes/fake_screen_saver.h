#pragma once

#include "publish_on_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

// org.freedesktop.ScreenSaver's Inhibit and UnInhibit, recording the inhibitions that are in
// force. It answers Inhibit after `delayMs` (at once for 0).
class FakeScreenSaver final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    using QObject::QObject;

    static constexpr auto kService = "org.freedesktop.ScreenSaver";
    static constexpr auto kPath = "/org/freedesktop/ScreenSaver";

    // Puts it on `bus` under the screen saver's name and path.
    bool publish(QDBusConnection bus) { return fakes::publishOnBus(bus, this, kService, kPath); }

    int delayMs = 0;
    QSet<uint> active;
    QStringList reasons;
    int calls = 0;

public slots:
    uint Inhibit(const QString &application, const QString &reason) {
        Q_UNUSED(application);
        ++calls;
        const uint cookie = m_next++;
        active.insert(cookie);
        reasons.append(reason);
        if (delayMs > 0) {
            setDelayedReply(true);
            QTimer::singleShot(
                delayMs, this,
                [bus = connection(), reply = message().createReply(cookie)] { bus.send(reply); });
        }
        return cookie;
    }
    void UnInhibit(uint cookie) {
        if (!active.remove(cookie))
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("unknown cookie"));
    }

private:
    uint m_next = 41;
};
