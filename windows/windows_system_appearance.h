#pragma once

#include "services/system_appearance.h"

#include <windows.h>

#include <optional>

// The desktop's app theme (the "AppsUseLightTheme" value under the current user's
// Personalize key) and its client-area animation setting, read at start and again whenever
// the host's window hears that a setting changed.
class WindowsSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    explicit WindowsSystemAppearance(QObject *parent = nullptr);

    // Reads both settings again. Called for WM_SETTINGCHANGE, whose area names which changed.
    void settingsChanged();

    // The registry value; nothing when it is absent or of another type.
    [[nodiscard]] static std::optional<bool> appsUseLightTheme();
};
