#pragma once

#include "platform.h"

// Platform facilities that Qt serves alike on every desktop the application runs on.

// The build's version and build number.
class BuildAppInfo final : public AppInfo {
public:
    [[nodiscard]] QString version() const override;
    [[nodiscard]] QString buildNumber() const override;
};

// Desktops without a share sheet (Linux desktops; Windows' is for packaged apps): sharing
// reports that there is none, and the application copies instead.
class NoShareSheet final : public ShareSheet {
public:
    void share(const QString &text, const QString &subject, const QRectF &anchor,
               std::function<void(std::optional<Outcome>)> done) override;
};

// The system clipboard, through Qt.
class SystemClipboard final : public Clipboard {
public:
    void setText(const QString &text, std::function<void()> done) override;
};
