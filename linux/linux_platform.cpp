#include "linux_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSoundEffect>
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

class BeepAlertSound final : public AlertSound {
public:
    void play() override {
        if (!m_effect) {
            m_effect = std::make_unique<QSoundEffect>();
            m_effect->setSource(QUrl(QStringLiteral("qrc:/assets/sounds/alert.wav")));
        }
        if (m_effect->status() == QSoundEffect::Error)
            QApplication::beep();
        else
            m_effect->play();
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

class BuildAppInfo final : public AppInfo {
public:
    [[nodiscard]] QString version() const override {
        return QStringLiteral(BROTHWELL_VERSION);
    }
    [[nodiscard]] QString buildNumber() const override {
        return QStringLiteral(BROTHWELL_BUILD_NUMBER);
    }
};

} // namespace

LinuxPlatform::LinuxPlatform()
    : m_urlOpener(std::make_unique<DesktopUrlOpener>()),
      m_alertSound(std::make_unique<BeepAlertSound>()), m_appInfo(std::make_unique<BuildAppInfo>()) {}

LinuxPlatform::~LinuxPlatform() {
    Platform::set({});
}

void LinuxPlatform::registerWithApp() {
    Platform::set({m_urlOpener.get(), m_alertSound.get(), m_appInfo.get()});
}
