#include "core/app_theme.h"

#include "core/color/scheme.h"

namespace {

// The roles the brand fixes instead of taking them from the generated scheme.
struct FixedColors {
    QRgb primary;
    QRgb secondary;
    QRgb surface;
    QRgb background;
};

constexpr FixedColors kLight{0xFFB3261E, 0xFFD98A2B, 0xFFFFFBF5, 0xFFFFFBF5};
// The page is darker than the surface so that cards and bars stand out from it.
constexpr FixedColors kDark{0xFFF0806F, 0xFFF2B866, 0xFF16181B, 0xFF0E0F11};

AppTheme build(AppTheme::Brightness brightness, const FixedColors &fixed) {
    const bool dark = brightness == AppTheme::Brightness::Dark;
    const color::Scheme scheme = color::Scheme::tonalSpot(AppTheme::seed, dark);

    AppTheme theme;
    theme.brightness = brightness;
#define BROTHWELL_COPY_ROLE(role) theme.role = QColor::fromRgba(scheme.role);
    BROTHWELL_COLOR_ROLES(BROTHWELL_COPY_ROLE)
#undef BROTHWELL_COPY_ROLE
    theme.primary = QColor::fromRgba(fixed.primary);
    theme.secondary = QColor::fromRgba(fixed.secondary);
    theme.surface = QColor::fromRgba(fixed.surface);
    theme.background = QColor::fromRgba(fixed.background);
    return theme;
}

} // namespace

AppTheme AppTheme::light() {
    return build(Brightness::Light, kLight);
}

AppTheme AppTheme::dark() {
    return build(Brightness::Dark, kDark);
}
