#pragma once

#include "domain/theme_mode.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class UserDataRepository;

// The user's theme choice. set() publishes the mode (valueChanged() when it differs) and then
// starts the store write without waiting.
class ThemeModeController final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeModeState)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ThemeModeController)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY valueChanged FINAL)
    // "system", "light" or "dark".
    Q_PROPERTY(QString name READ name NOTIFY valueChanged FINAL)

public:
    // The same values as ThemeMode, for QML: ThemeModeState.Dark.
    enum class Mode {
        System = int(ThemeMode::System),
        Light = int(ThemeMode::Light),
        Dark = int(ThemeMode::Dark)
    };
    Q_ENUM(Mode)

    // Reads the initial value from the store.
    explicit ThemeModeController(UserDataRepository &repository, QObject *parent = nullptr);

    // The container's instance, for QML.
    static ThemeModeController *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] ThemeMode value() const { return m_value; }
    void set(ThemeMode mode);

    [[nodiscard]] Mode mode() const { return Mode(int(m_value)); }
    void setMode(Mode mode) { set(ThemeMode(int(mode))); }
    [[nodiscard]] QString name() const { return themeModeName(m_value); }

    // Reads the value again from the store, which another program changed, and publishes it
    // when it differs; nothing is written.
    void reload();

signals:
    void valueChanged();

private:
    UserDataRepository &m_repository;
    ThemeMode m_value;
};
