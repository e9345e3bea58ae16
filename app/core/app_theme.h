#pragma once

#include "core/color/color_roles.h"

#include <QColor>
#include <QRgb>

// One of the application's two themes: every colour role of the scheme generated from the
// seed, with primary, secondary and surface replaced by the brand's fixed colours, and the
// page background that every screen sits on.
struct AppTheme {
    enum class Brightness { Light, Dark };

    // The warm red both themes are generated from.
    static constexpr QRgb seed = 0xFFD13A2C;

    Brightness brightness = Brightness::Light;
#define BROTHWELL_THEME_FIELD(role) QColor role;
    BROTHWELL_COLOR_ROLES(BROTHWELL_THEME_FIELD)
#undef BROTHWELL_THEME_FIELD
    QColor background;

    // Each call builds a new value.
    [[nodiscard]] static AppTheme light();
    [[nodiscard]] static AppTheme dark();

    [[nodiscard]] bool isDark() const {
        return brightness == Brightness::Dark;
    }

    bool operator==(const AppTheme &) const = default;
};
