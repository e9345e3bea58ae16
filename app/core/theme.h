#pragma once

#include "core/app_theme.h"
#include "domain/theme_mode.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;
class SystemAppearance;

// The current theme for QML: the colour roles of the light or dark AppTheme, chosen by the
// user's theme mode or, in system mode, by the desktop's appearance, which it follows live.
// One `changed` signal covers every role, so a switch re-evaluates every binding at once;
// views cross-fade it over `fadeMs`.
class Theme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    Q_PROPERTY(int fadeMs READ fadeMs CONSTANT)
    // Set by a view that cross-fades the whole window: a switch between light and dark then
    // waits for applyPending() (after aboutToChange(), so the old look can be captured).
    Q_PROPERTY(bool deferChanges READ deferChanges WRITE setDeferChanges NOTIFY
                   deferChangesChanged)
public:
    using ModeReader = std::function<ThemeMode()>;

    // Length of the linear cross-fade between the themes.
    static constexpr int kFadeMs = 200;

    // Until a mode source is set, the mode is System. `appearance` may be null (then system
    // mode means light); it is not owned. Deliberately not default-constructible: QML would
    // then construct its own singleton instead of calling create().
    explicit Theme(SystemAppearance *appearance, QObject *parent = nullptr);
    ~Theme() override;
    Q_DISABLE_COPY_MOVE(Theme)

    // Follows the theme mode of `source`: anything with `ThemeMode value() const` and a
    // `valueChanged` signal, such as the ThemeModeController. Not owned.
    template <typename Source> void followMode(Source *source) {
        if (m_modeConnection)
            disconnect(m_modeConnection);
        m_modeConnection = connect(source, &Source::valueChanged, this, &Theme::update);
        setModeReader([guard = QPointer<Source>(source)] {
            return guard ? guard->value() : ThemeMode::System;
        });
    }
    // Reads the mode through `reader`; call update() whenever its answer changes.
    void setModeReader(ModeReader reader);
    // Re-reads the mode and the desktop's appearance; emits `changed` if the theme changed
    // (or, while deferChanges is set, `aboutToChange` first).
    void update();
    // Makes the theme waiting since aboutToChange() the current one.
    Q_INVOKABLE void applyPending();
    [[nodiscard]] bool deferChanges() const { return m_deferChanges; }
    void setDeferChanges(bool defer);

    [[nodiscard]] ThemeMode mode() const;
    [[nodiscard]] const AppTheme &current() const { return m_dark ? m_darkTheme : m_lightTheme; }

#define BROTHWELL_THEME_GETTER(role)                                                               \
    [[nodiscard]] QColor role() const {                                                            \
        return current().role;                                                                     \
    }
    BROTHWELL_COLOR_ROLES(BROTHWELL_THEME_GETTER)
#undef BROTHWELL_THEME_GETTER
    [[nodiscard]] QColor background() const {
        return current().background;
    }
    [[nodiscard]] QColor focusRing() const {
        return current().focusRing;
    }
    [[nodiscard]] bool dark() const {
        return m_dark;
    }
    [[nodiscard]] bool reducedMotion() const {
        return m_reducedMotion;
    }
    [[nodiscard]] int fadeMs() const {
        return kFadeMs;
    }

    // The object QML's `Theme` resolves to: the one set by the entry, or a light-only theme
    // when none was set (as in view tests that do not care).
    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    static void setInstance(Theme *theme);
    [[nodiscard]] static Theme *instance();

signals:
    void changed();
    void aboutToChange();
    void deferChangesChanged();

private:
    AppTheme m_lightTheme;
    AppTheme m_darkTheme;
    QPointer<SystemAppearance> m_appearance;
    ModeReader m_readMode;
    QMetaObject::Connection m_modeConnection;
    bool m_dark = false;
    bool m_reducedMotion = false;
    bool m_pendingDark = false;
    bool m_pendingReducedMotion = false;
    bool m_deferChanges = false;
    QTimer m_pendingTimer;
};
