#pragma once

#include "core/color/color_roles.h"

#include <QColor>
#include <QList>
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
    // The keyboard focus ring: the secondary colour's hue at a tone that stands at least 3:1
    // against the page and every surface role, so the ring is seen wherever it is drawn.
    QColor focusRing;

    // Each call builds a new value.
    [[nodiscard]] static AppTheme light();
    [[nodiscard]] static AppTheme dark();

    // The page and every surface role: what controls, and so their focus rings, sit on.
    [[nodiscard]] static QList<QColor> backgroundsOf(const AppTheme &theme);

    [[nodiscard]] bool isDark() const {
        return brightness == Brightness::Dark;
    }

    bool operator==(const AppTheme &) const = default;
};
