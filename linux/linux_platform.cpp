#include "linux_platform.h"

#include "chime_alert_sound.h"
#include "services/freedesktop_notifier.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl &url, std::function<void(bool)> done) override {
        // QDesktopServices answers synchronously; the caller expects the answer later, from the
        // event loop, as on platforms whose opener is asynchronous.
        const bool opened = QDesktopServices::openUrl(url);
        QTimer::singleShot(0, qApp, [done = std::move(done), opened] {
            if (done)
                done(opened);
        });
    }
};

class BuildAppInfo final : public AppInfo {
public:
    [[nodiscard]] QString version() const override { return QStringLiteral(BROTHWELL_VERSION); }
    [[nodiscard]] QString buildNumber() const override {
        return QStringLiteral(BROTHWELL_BUILD_NUMBER);
    }
};

} // namespace

LinuxPlatform::LinuxPlatform()
    : m_urlOpener(std::make_unique<DesktopUrlOpener>()),
      m_alertSound(std::make_unique<ChimeAlertSound>()),
      m_appInfo(std::make_unique<BuildAppInfo>()),
      m_notifier(std::make_unique<FreedesktopNotifier>()) {}

LinuxPlatform::~LinuxPlatform() {
    Platform::set({});
}

void LinuxPlatform::registerWithApp() {
    // No haptic device on a desktop: haptics stay unregistered, so the request has no effect.
    Platform::set(
        {m_urlOpener.get(), m_alertSound.get(), m_appInfo.get(), m_notifier.get(), nullptr});
}
