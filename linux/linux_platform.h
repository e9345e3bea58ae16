#pragma once

#include "services/platform.h"

#include <memory>

// The Linux implementations of the platform facilities: the desktop's URL handler, our chime as
// alert sound, the build's version, desktop notifications and idle inhibition over D-Bus, the
// clipboard, a share sheet that reports that there is none (the desktop has no share sheet),
// printing through CUPS and the desktop's file chooser (portal, else Qt's dialog) for saving. Owned
// by the host for the life of the program.
class LinuxPlatform final {
public:
    LinuxPlatform();
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;

    // Makes these implementations the ones the application uses.
    void registerWithApp();

private:
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<AlertSound> m_alertSound;
    std::unique_ptr<AppInfo> m_appInfo;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<IdleInhibitor> m_idleInhibitor;
    std::unique_ptr<ShareSheet> m_shareSheet;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<PrintService> m_printService;
    std::unique_ptr<FileChooser> m_fileChooser;
};
