#pragma once

#include <QString>
#include <QStringView>

// The user's appearance choice, stored as "system", "light" or "dark".
enum class ThemeMode { System, Light, Dark };

// "system", "light" or "dark".
[[nodiscard]] inline QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

// "light" and "dark" (exactly, lower case) name those modes; anything else is System.
[[nodiscard]] inline ThemeMode themeModeFromName(QStringView name) {
    if (name == u"light")
        return ThemeMode::Light;
    if (name == u"dark")
        return ThemeMode::Dark;
    return ThemeMode::System;
}
