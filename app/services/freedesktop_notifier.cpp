#include "freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace {

QDBusMessage notificationsCall(const QString &method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : m_bus(std::move(bus)) {}

void FreedesktopNotifier::notify(const QString &summary, const QString &body) {
    if (!m_bus.isConnected())
        return;
    // Asked every time: the server may have been replaced since the last notification.
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(notificationsCall(QStringLiteral("GetCapabilities"))), &m_pending);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, &m_pending, [this, watcher, summary, body] {
            watcher->deleteLater();
            const QDBusPendingReply<QStringList> capabilities = *watcher;
            // No answer: no server to show it.
            if (capabilities.isError())
                return;
            const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
            send(summary, markup ? body.toHtmlEscaped() : body);
        });
}

void FreedesktopNotifier::send(const QString &summary, const QString &body) {
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    const QVariantMap hints{
        // Lets the server show the application's name and icon from its desktop entry.
        {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()},
        // The application plays its own chime.
        {QStringLiteral("suppress-sound"), true},
    };
    call << QStringLiteral("Brothwell") << 0u << QString() << summary << body << QStringList()
         << hints << -1;
    // Fire and forget: the reply (the notification's id) is of no use here.
    m_bus.send(call);
}
