#pragma once

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The application's version and build number for the settings screen, asked of the platform's
// version lookup once, after the event loop has turned (the screen first shows "Version "),
// and kept for the rest of the run. A lookup that is missing or fails leaves it unknown.
// QML: the singleton `PackageInfo`, created on first use.
class PackageInfo final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(PackageInfo)
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(QString version READ version NOTIFY changed)
    Q_PROPERTY(QString buildNumber READ buildNumber NOTIFY changed)
    // "Version {version} ({build})", or "Version " while unknown.
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)

public:
    explicit PackageInfo(QObject *parent = nullptr);

    [[nodiscard]] bool known() const { return !m_version.isEmpty(); }
    [[nodiscard]] QString version() const { return m_version; }
    [[nodiscard]] QString buildNumber() const { return m_build; }
    [[nodiscard]] QString versionText() const;

signals:
    void changed();

private:
    void lookUp();

    QString m_version;
    QString m_build;
};
