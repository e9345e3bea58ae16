/*
 * Serves build-time macros and Qt's clipboard; completion callbacks are queued to the event loop,
 * so they never run inside the call that passed them.
 */
#include "desktop_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

QString BuildAppInfo::version() const {
    return QStringLiteral(BROTHWELL_VERSION);
}

QString BuildAppInfo::buildNumber() const {
    return QStringLiteral(BROTHWELL_BUILD_NUMBER);
}

void NoShareSheet::share(const QString &, const QString &, const QRectF &,
                         std::function<void(std::optional<Outcome>)> done) {
    // With qApp as context, the callback is dropped if the application object is destroyed first.
    QTimer::singleShot(0, qApp, [done = std::move(done)] { done(std::nullopt); });
}

void SystemClipboard::setText(const QString &text, std::function<void()> done) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    QTimer::singleShot(0, qApp, std::move(done));
}
