/*
 * Keeps the theme mode in memory for QML, filled from the repository at construction and changed
 * only by set() and reload().
 */
#include "theme_mode_controller.h"

#include "app_container.h"
#include "data/user_data_repository.h"

#include <QJSEngine>

ThemeModeController::ThemeModeController(UserDataRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_value(repository.getThemeMode()) {}

ThemeModeController *ThemeModeController::create(QQmlEngine *, QJSEngine *) {
    AppContainer *container = AppContainer::instance();
    if (!container)
        return nullptr;
    ThemeModeController *controller = container->themeModeProvider();
    // Without this the QML engine would own the singleton and delete it at shutdown.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void ThemeModeController::set(ThemeMode mode) {
    const bool changed = mode != m_value;
    m_value = mode;
    if (changed)
        emit valueChanged();
    // Runs even for an unchanged mode, which emits no signal.
    m_repository.setThemeMode(mode);
}

void ThemeModeController::reload() {
    const auto next = m_repository.getThemeMode();
    if (next == m_value)
        return;
    // Assigned before the signal so that slots read the new mode.
    m_value = next;
    emit valueChanged();
}
