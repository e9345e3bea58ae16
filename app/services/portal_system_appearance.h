#pragma once

#include "services/system_appearance.h"

#include <QDBusConnection>
#include <QString>

class QDBusMessage;
class QDBusVariant;

// The desktop appearance as the XDG desktop portal's Settings interface reports it:
// "color-scheme" for dark, "reduced-motion" (or GNOME's "enable-animations") for motion,
// followed live through its SettingChanged signal. Without a bus or a portal it stays light
// with full motion and reports nothing: the application simply does not follow the desktop.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    // Asks for the colour scheme before returning, so the first frame already has the right
    // theme, but waits at most kFirstReadTimeoutMs; a portal that answers later still counts.
    explicit PortalSystemAppearance(QDBusConnection bus = QDBusConnection::sessionBus(),
                                    QObject *parent = nullptr);
    ~PortalSystemAppearance() override;
    Q_DISABLE_COPY_MOVE(PortalSystemAppearance)

    static constexpr int kFirstReadTimeoutMs = 500;

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    enum class Wait { Briefly, No };

    void read(const QString &method, const QString &group, const QString &key, Wait wait);
    void handleReply(const QDBusMessage &reply, const QString &method, const QString &group,
                     const QString &key, Wait wait);
    void apply(const QString &group, const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    bool m_motionReducedByPortal = false;
    bool m_animationsOffInGnome = false;
};
