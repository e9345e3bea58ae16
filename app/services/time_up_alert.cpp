#include "time_up_alert.h"

#include "platform.h"

#include <QGuiApplication>
#include <QString>

void announceTimeUp(const QString &label) {
    const Platform &platform = Platform::get();
    if (platform.alertSound != nullptr)
        platform.alertSound->play();
    if (platform.haptics != nullptr)
        platform.haptics->heavyImpact();
    // The sound may not be heard (muted, no device), and the window may be hidden behind
    // another; the notification is what the user sees then.
    if (platform.notifier != nullptr && QGuiApplication::focusWindow() == nullptr)
        platform.notifier->notify(QStringLiteral("Time's up"), label);
}
