#pragma once

#include "services/platform.h"

#include <memory>

// The Windows implementations of the platform facilities: the shell's URL handler for web
// addresses, the chime played with PlaySound, the build's version, a flashing task-bar button
// as the notification, the thread's execution state to keep the screen on, and the clipboard
// in place of a share sheet, the system's print and save dialogs. Each is registered once the
// host's plug-in for it has claimed its channel; until then the application sees none. Owned by the
// application for its life. The host's top-level window that shows the application (an HWND); null
// before it exists.
[[nodiscard]] void *applicationWindowHandle();

class WindowsPlatform final {
public:
    WindowsPlatform();
    ~WindowsPlatform();
    WindowsPlatform(const WindowsPlatform &) = delete;
    WindowsPlatform &operator=(const WindowsPlatform &) = delete;

    // The facilities that need no plug-in (version, sound, notification, screen) are
    // registered at once; `enable` adds those of a plug-in channel.
    void registerWithApp();
    void enable(const char *channel);

private:
    void publish();

    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<AlertSound> m_alertSound;
    std::unique_ptr<AppInfo> m_appInfo;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<IdleInhibitor> m_idleInhibitor;
    std::unique_ptr<ShareSheet> m_shareSheet;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<PrintService> m_printService;
    std::unique_ptr<FileChooser> m_fileChooser;
    bool m_print = false;
    bool m_share = false;
    bool m_urls = false;
};
