#include "freedesktop_notifier.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : m_bus(std::move(bus)) {}

void FreedesktopNotifier::notify(const QString &summary, const QString &body) {
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{
        // Lets the server show the application's name and icon from its desktop entry.
        {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()},
        // The application plays its own chime.
        {QStringLiteral("suppress-sound"), true},
    };
    call << QStringLiteral("Brothwell") << 0u << QString() << summary << body << QStringList()
         << hints << -1;
    // Fire and forget: the reply (the notification's id, or an error when no service runs) is
    // of no use here, and the UI must not wait for a bus round trip.
    m_bus.send(call);
}
