#pragma once

#include "services/platform.h"

#include <QDBusConnection>
#include <QObject>

// The desktop's own save dialog through the XDG desktop portal (FileChooser.SaveFile), so the
// user gets the file chooser of their desktop (and a sandbox gets a path it may write). When
// no portal answers the call (no session bus, no portal, no FileChooser back end), `fallback`
// asks instead: the host passes Qt's own save dialog.
class PortalFileChooser final : public QObject, public FileChooser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortalFileChooser)

public:
    using Ask = std::function<void(const QString &title, const QString &suggestedName,
                                   std::function<void(std::optional<QString>)> done)>;

    explicit PortalFileChooser(Ask fallback, QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject *parent = nullptr);
    ~PortalFileChooser() override;

    void chooseSaveFile(const QString &title, const QString &suggestedName,
                        std::function<void(std::optional<QString>)> done) override;

private:
    Ask m_fallback;
    QDBusConnection m_bus;
    quint64 m_nextToken = 1;
};
