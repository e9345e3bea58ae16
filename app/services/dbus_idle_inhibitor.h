#pragma once

#include "services/platform.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

// Idle inhibition on a Linux desktop: the XDG desktop portal's Inhibit (flag idle), or, where
// the bus has no portal that can, org.freedesktop.ScreenSaver.Inhibit; with neither (or no
// bus) nothing happens. Every call is asynchronous. A release that comes before the desktop
// has answered is carried out as soon as the answer is there, so no inhibition outlives its
// last holder.
class DBusIdleInhibitor final : public QObject, public IdleInhibitor {
    Q_OBJECT
public:
    enum class Backend { None, Portal, ScreenSaver };
    Q_ENUM(Backend)

    explicit DBusIdleInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject *parent = nullptr);
    // Ends an inhibition still held.
    ~DBusIdleInhibitor() override;
    Q_DISABLE_COPY_MOVE(DBusIdleInhibitor)

    void inhibit(const QString &reason) override;
    void release() override;

    // How many inhibit() calls have no release() yet.
    [[nodiscard]] int holders() const { return m_holders; }
    // True while the desktop holds an inhibition of ours.
    [[nodiscard]] bool held() const { return m_backend != Backend::None; }
    // Which service holds it.
    [[nodiscard]] Backend backend() const { return m_backend; }
    // True while a request to the desktop has not been answered.
    [[nodiscard]] bool asking() const { return m_asking; }

signals:
    // After every change of held(), and when a request ends without an inhibition.
    void settled();

private:
    void askPortal();
    void askScreenSaver();
    void onPortalReply(const QDBusMessage &reply);
    void onScreenSaverReply(const QDBusMessage &reply);
    // Ends the inhibition the desktop holds for us, if any.
    void drop();
    // Asks again when a holder came while nothing is held and nothing is asked.
    void settle();

    QDBusConnection m_bus;
    QString m_reason;
    int m_holders = 0;
    bool m_asking = false;
    Backend m_backend = Backend::None;
    QString m_requestHandle; // the portal's Request object
    uint m_cookie = 0;       // the screen saver's
    int m_nextToken = 1;
};
