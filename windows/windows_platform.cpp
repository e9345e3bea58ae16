#include "windows_platform.h"

#include "services/desktop_services.h"
#include "services/recipe_export.h"
#include "windows_printing.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <windows.h>

#include <cstring>

namespace {

// What the shell may open: web addresses, and PDF documents (the ones the user saved). The
// shell would also run programs and open any other local file.
std::optional<std::wstring> shellTarget(const QUrl &url) {
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.toString(QUrl::FullyEncoded).toStdWString();
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        if (file.isFile() && file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(file.absoluteFilePath()).toStdWString();
    }
    return std::nullopt;
}

class ShellUrlOpener final : public UrlOpener {
public:
    void open(const QUrl &url, std::function<void(bool)> done) override {
        bool opened = false;
        if (const std::optional<std::wstring> target = shellTarget(url)) {
            const std::wstring &address = *target;
            const auto result = reinterpret_cast<INT_PTR>(
                ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
            opened = result > 32;
        }
        QTimer::singleShot(0, qApp, [done = std::move(done), opened] {
            if (done)
                done(opened);
        });
    }
};

// The shipped chime, played from memory; the bytes stay for the life of the process, as
// PlaySound reads them while it plays.
class ChimeSound final : public AlertSound {
public:
    void play() override {
        if (m_wave.isEmpty()) {
            QFile file(QStringLiteral(":/assets/sounds/chime.wav"));
            if (!file.open(QIODevice::ReadOnly))
                return;
            m_wave = file.readAll();
        }
        PlaySoundW(reinterpret_cast<LPCWSTR>(m_wave.constData()), nullptr,
                   SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

private:
    QByteArray m_wave;
};

HWND applicationTopLevel() {
    return static_cast<HWND>(applicationWindowHandle());
}

// Windows shows news for a window in the back by flashing its task-bar button until the
// user comes to it.
class TaskbarFlashNotifier final : public DesktopNotifier {
public:
    void notify(const QString &, const QString &) override {
        HWND window = applicationTopLevel();
        if (!window || GetForegroundWindow() == window)
            return;
        FLASHWINFO flash{};
        flash.cbSize = sizeof flash;
        flash.hwnd = window;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        FlashWindowEx(&flash);
    }
};

// Nested requests keep the display on until the last one ends.
class ExecutionStateInhibitor final : public IdleInhibitor {
public:
    ~ExecutionStateInhibitor() override {
        if (m_count > 0)
            SetThreadExecutionState(ES_CONTINUOUS);
    }
    void inhibit(const QString &) override {
        if (m_count++ == 0)
            SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    }
    void release() override {
        if (m_count == 0)
            return;
        if (--m_count == 0)
            SetThreadExecutionState(ES_CONTINUOUS);
    }

private:
    int m_count = 0;
};

} // namespace

// The top-level window of the application's view: the host's window it is embedded in.
void *applicationWindowHandle() {
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (qobject_cast<QQuickWindow *>(window) && window->handle())
            return GetAncestor(reinterpret_cast<HWND>(window->winId()), GA_ROOT);
    }
    return nullptr;
}

WindowsPlatform::WindowsPlatform()
    : m_urlOpener(std::make_unique<ShellUrlOpener>()), m_alertSound(std::make_unique<ChimeSound>()),
      m_appInfo(std::make_unique<BuildAppInfo>()),
      m_notifier(std::make_unique<TaskbarFlashNotifier>()),
      m_idleInhibitor(std::make_unique<ExecutionStateInhibitor>()),
      m_shareSheet(std::make_unique<NoShareSheet>()),
      m_clipboard(std::make_unique<SystemClipboard>()),
      m_printService(std::make_unique<WindowsPrintService>()),
      m_fileChooser(std::make_unique<WindowsFileChooser>()) {}

WindowsPlatform::~WindowsPlatform() {
    Platform::set({});
}

void WindowsPlatform::registerWithApp() {
    publish();
}

void WindowsPlatform::enable(const char *channel) {
    if (!channel)
        return;
    if (std::strcmp(channel, "brothwell/share") == 0)
        m_share = true;
    else if (std::strcmp(channel, "brothwell/url_launcher") == 0)
        m_urls = true;
    else if (std::strcmp(channel, "brothwell/print") == 0)
        m_print = true;
    publish();
}

void WindowsPlatform::publish() {
    Platform platform;
    platform.alertSound = m_alertSound.get();
    platform.appInfo = m_appInfo.get();
    platform.notifier = m_notifier.get();
    platform.idleInhibitor = m_idleInhibitor.get();
    if (m_urls)
        platform.urlOpener = m_urlOpener.get();
    // Without the document builder the print actions say why they are off; no service then.
    if (m_print && documentsUnavailableReason().isEmpty()) {
        platform.printService = m_printService.get();
        platform.fileChooser = m_fileChooser.get();
    }
    if (m_share) {
        platform.shareSheet = m_shareSheet.get();
        platform.clipboard = m_clipboard.get();
    }
    Platform::set(platform);
}
