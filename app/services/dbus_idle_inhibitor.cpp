/*
 * Counts holders and keeps at most one desktop inhibition for all of them. The first inhibit()
 * asks the portal, and a failed answer there leads on to the screen saver service. Answers arrive
 * through the event loop, so the holder count may have changed meanwhile; each successful answer
 * is therefore checked against it and dropped at once if nobody is left. m_asking spans the whole
 * chain of requests, while m_backend tells which service has to be told to stop.
 */
#include "services/dbus_idle_inhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
// Inhibit flags: 1 logout, 2 user switch, 4 suspend, 8 idle.
constexpr uint kIdle = 8;

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

QString applicationName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Brothwell") : name;
}

} // namespace

DBusIdleInhibitor::DBusIdleInhibitor(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {}

DBusIdleInhibitor::~DBusIdleInhibitor() {
    m_holders = 0;
    drop();
}

void DBusIdleInhibitor::inhibit(const QString &reason) {
    ++m_holders;
    // The latest reason goes into the next request; an inhibition already held keeps the one it
    // was asked with.
    m_reason = reason;
    settle();
}

void DBusIdleInhibitor::release() {
    // A surplus release is ignored, so the count never goes below zero.
    if (m_holders == 0)
        return;
    // While a request is open there is no handle or cookie to give back yet, so the reply handler
    // does the dropping.
    if (--m_holders == 0 && !m_asking)
        drop();
}

void DBusIdleInhibitor::settle() {
    // A second holder shares the inhibition held or being asked for.
    if (m_holders == 0 || m_asking || held())
        return;
    if (!m_bus.isConnected()) {
        // Tells listeners that the attempt is over; the next inhibit() tries the bus again.
        emit settled();
        return;
    }
    askPortal();
}

void DBusIdleInhibitor::askPortal() {
    m_asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit,
                                                       QStringLiteral("Inhibit"));
    // The token names the Request object, so that its handle is known even before the answer.
    const QVariantMap options{
        {QStringLiteral("handle_token"), QStringLiteral("brothwell_idle_%1").arg(m_nextToken++)},
        {QStringLiteral("reason"), m_reason}};
    // kIdle is a uint because Qt picks the D-Bus type from the C++ type, and the portal expects an
    // unsigned flag word.
    call << QString() << kIdle << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                onPortalReply(finished->reply());
            });
}

void DBusIdleInhibitor::onPortalReply(const QDBusMessage &reply) {
    const bool ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    const QString handle =
        ok ? reply.arguments().constFirst().value<QDBusObjectPath>().path() : QString();
    // An error reply, one without arguments and one whose first argument is no object path all end
    // up as an empty handle. m_asking stays true here, since the fallback request carries on the
    // same attempt.
    if (handle.isEmpty()) {
        // No portal, or one without the Inhibit interface: the screen saver may still listen.
        askScreenSaver();
        return;
    }
    m_asking = false;
    m_backend = Backend::Portal;
    m_requestHandle = handle;
    // The last holder left during the request, so the inhibition ends as soon as it can be named.
    if (m_holders == 0)
        drop();
    else
        emit settled();
}

void DBusIdleInhibitor::askScreenSaver() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverInterface, QStringLiteral("Inhibit"));
    call << applicationName() << m_reason;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                onScreenSaverReply(finished->reply());
            });
}

void DBusIdleInhibitor::onScreenSaverReply(const QDBusMessage &reply) {
    m_asking = false;
    bool ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    // toUInt() overwrites `ok`, so an argument that is no number counts as a failure. Success is
    // judged by `ok` and not by the cookie, which could itself be 0.
    const uint cookie = ok ? reply.arguments().constFirst().toUInt(&ok) : 0;
    if (ok) {
        m_backend = Backend::ScreenSaver;
        m_cookie = cookie;
        if (m_holders == 0) {
            drop();
            // drop() has already emitted settled(), so returning here avoids a second signal.
            return;
        }
    }
    // Without an inhibition neither service can help: the screen follows the desktop's own
    // idle settings.
    emit settled();
}

void DBusIdleInhibitor::drop() {
    switch (m_backend) {
    case Backend::None:
        return;
    case Backend::Portal:
        // Closing the Request object is how the portal ends an inhibition. The answer isn't
        // awaited.
        m_bus.asyncCall(QDBusMessage::createMethodCall(kPortalService, m_requestHandle,
                                                       kPortalRequest, QStringLiteral("Close")));
        m_requestHandle.clear();
        break;
    case Backend::ScreenSaver: {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                           kScreenSaverInterface, QStringLiteral("UnInhibit"));
        call << m_cookie;
        m_bus.asyncCall(call);
        m_cookie = 0;
        break;
    }
    }
    // Reset before the signal, so that listeners see held() as false and may call inhibit() again
    // from their handler.
    m_backend = Backend::None;
    emit settled();
}
