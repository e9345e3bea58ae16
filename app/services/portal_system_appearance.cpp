/*
 * Follows the desktop's colour scheme and motion settings through the portal's Settings interface.
 * The constructor subscribes to changes and then reads the three settings, blocking briefly for
 * the colour scheme alone. Replies go through handleReply(), which may retry with another method
 * or without blocking, and values from both replies and change signals end in apply(). Reduced
 * motion combines two independent sources, whose latest states are kept in members.
 */
#include "services/portal_system_appearance.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMetaType>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kReducedMotion = QStringLiteral("reduced-motion");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeAnimations = QStringLiteral("enable-animations");

const QString kReadOne = QStringLiteral("ReadOne");
const QString kRead = QStringLiteral("Read");

// color-scheme: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint kPreferDark = 1;
// reduced-motion: 0 no preference, 1 reduce.
constexpr uint kReduce = 1;

// The deprecated Read wraps the value in a second variant; ReadOne and the signal do not.
QVariant unwrap(QVariant value) {
    // A Read reply holding 1 arrives as a variant in a variant and takes two rounds, a ReadOne
    // reply takes one, and a signal value, already opened once by its slot, takes none. The limit
    // of four bounds the loop for deeper nesting.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

// An unsigned setting, or `fallback` when the value has another type.
uint toUInt(const QVariant &value, uint fallback) {
    // QVariant sets this to false when it cannot convert the value, which keeps such a value apart
    // from a real 0.
    bool ok = false;
    const uint result = value.toUInt(&ok);
    return ok ? result : fallback;
}

} // namespace

PortalSystemAppearance::PortalSystemAppearance(QDBusConnection bus, QObject *parent)
    : SystemAppearance(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        return;
    // Listen before reading so that a change between the two is not lost.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(kReadOne, kAppearance, kColorScheme, Wait::Briefly);
    read(kReadOne, kAppearance, kReducedMotion, Wait::No);
    read(kReadOne, kGnomeInterface, kGnomeAnimations, Wait::No);
}

PortalSystemAppearance::~PortalSystemAppearance() = default;

void PortalSystemAppearance::read(const QString &method, const QString &group, const QString &key,
                                  Wait wait) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << group << key;
    if (wait == Wait::Briefly) {
        // The wait mode goes along so that handleReply() can tell a brief read that ran out of
        // time from one already made without blocking.
        handleReply(m_bus.call(call, QDBus::Block, kFirstReadTimeoutMs), method, group, key, wait);
        return;
    }
    // With this object as parent and as context, no reply is handled after its destruction.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method, group, key](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                handleReply(finished->reply(), method, group, key, Wait::No);
            });
}

void PortalSystemAppearance::handleReply(const QDBusMessage &reply, const QString &method,
                                         const QString &group, const QString &key, Wait wait) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        if (!reply.arguments().isEmpty())
            apply(group, key, unwrap(reply.arguments().constFirst()));
        return;
    }
    const QDBusError::ErrorType error = QDBusError(reply).type();
    // Portals before version 2 have only Read.
    if (error == QDBusError::UnknownMethod && method == kReadOne) {
        read(kRead, group, key, wait);
        return;
    }
    // A portal still starting up: take its answer whenever it comes.
    if ((error == QDBusError::NoReply || error == QDBusError::Timeout) && wait == Wait::Briefly) {
        read(method, group, key, Wait::No);
        return;
    }
    // No portal, or a setting it does not have: keep the defaults.
}

void PortalSystemAppearance::onSettingChanged(const QString &group, const QString &key,
                                              const QDBusVariant &value) {
    // Settings other than the three handled ones may arrive here as well; apply() ignores them.
    apply(group, key, unwrap(value.variant()));
}

void PortalSystemAppearance::apply(const QString &group, const QString &key,
                                   const QVariant &value) {
    if (group == kAppearance && key == kColorScheme) {
        // Only 1 means dark; no preference, prefer light and an unconvertible value all give
        // light.
        setDark(toUInt(value, 0) == kPreferDark);
    } else if (group == kAppearance && key == kReducedMotion) {
        m_motionReducedByPortal = toUInt(value, 0) == kReduce;
        // Either source is enough. If the portal asks for reduced motion and GNOME's animations
        // are switched back on, motion stays reduced until the portal's value changes too.
        setReducedMotion(m_motionReducedByPortal || m_animationsOffInGnome);
    } else if (group == kGnomeInterface && key == kGnomeAnimations) {
        // This setting has the opposite sense: false asks for less motion. A value that is not a
        // bool counts as animations on, since toBool() alone would turn an invalid value into
        // false and reduce motion by mistake.
        m_animationsOffInGnome = value.metaType() == QMetaType::fromType<bool>() && !value.toBool();
        setReducedMotion(m_motionReducedByPortal || m_animationsOffInGnome);
    }
}
