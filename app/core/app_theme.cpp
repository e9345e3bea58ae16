#include "core/app_theme.h"

#include "core/color/color_utils.h"
#include "core/color/contrast.h"
#include "core/color/dynamic_scheme.h"
#include "core/color/hct.h"
#include "core/color/scheme.h"

#include <algorithm>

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

// The chef's tip, the tonal buttons and the selected chips sit on the secondary container. It
// takes the brand's amber (the fixed secondary's hue) rather than the seed's red, at this
// chroma: a warm, friendly aside that cannot be taken for the alcohol warning.
constexpr double kSecondaryChroma = 24.0;
// The neutrals (page containers, cards, fields, outlines) take the same warm hue at the
// generator's own low chromas, so that nothing but the warning and the brand red is pink.
constexpr double kNeutralChroma = 6.0;
constexpr double kNeutralVariantChroma = 8.0;
// The light theme's warning uses the error palette one step deeper than the generator's
// pale tone 90, which sat among the other pale containers; the dark theme's tone 30 already
// stands out.
constexpr double kLightErrorContainerTone = 80.0;

// A little above 3:1, so that rounding to sRGB never lands below it.
constexpr double kFocusRingContrast = 3.1;

// The secondary hue and chroma at the tone nearest the secondary's own that keeps
// kFocusRingContrast against every background the ring can sit on: darker than all of them in
// the light theme, lighter in the dark one.
QColor focusRingFor(const AppTheme &theme) {
    const color::Hct secondary = color::Hct::fromArgb(theme.secondary.rgba());
    double tone = secondary.tone();
    for (const QColor &behind : AppTheme::backgroundsOf(theme)) {
        const double behindTone = color::lstarFromArgb(behind.rgba());
        if (theme.isDark())
            tone = std::max(tone, color::contrast::lighterUnsafe(behindTone, kFocusRingContrast));
        else
            tone = std::min(tone, color::contrast::darkerUnsafe(behindTone, kFocusRingContrast));
    }
    return QColor::fromRgba(color::Hct::from(secondary.hue(), secondary.chroma(), tone).toArgb());
}

AppTheme build(AppTheme::Brightness brightness, const FixedColors &fixed) {
    const bool dark = brightness == AppTheme::Brightness::Dark;
    color::DynamicScheme palettes = color::DynamicScheme::tonalSpot(AppTheme::seed, dark);
    const double warmHue = color::Hct::fromArgb(fixed.secondary).hue();
    palettes.secondary = color::TonalPalette(warmHue, kSecondaryChroma);
    palettes.neutral = color::TonalPalette(warmHue, kNeutralChroma);
    palettes.neutralVariant = color::TonalPalette(warmHue, kNeutralVariantChroma);
    color::Scheme scheme = color::Scheme::from(palettes);
    if (!dark)
        scheme.errorContainer = palettes.error.tone(kLightErrorContainerTone);

    AppTheme theme;
    theme.brightness = brightness;
#define BROTHWELL_COPY_ROLE(role) theme.role = QColor::fromRgba(scheme.role);
    BROTHWELL_COLOR_ROLES(BROTHWELL_COPY_ROLE)
#undef BROTHWELL_COPY_ROLE
    theme.primary = QColor::fromRgba(fixed.primary);
    theme.secondary = QColor::fromRgba(fixed.secondary);
    theme.surface = QColor::fromRgba(fixed.surface);
    theme.background = QColor::fromRgba(fixed.background);
    theme.focusRing = focusRingFor(theme);
    return theme;
}

} // namespace

AppTheme AppTheme::light() {
    return build(Brightness::Light, kLight);
}

AppTheme AppTheme::dark() {
    return build(Brightness::Dark, kDark);
}

QList<QColor> AppTheme::backgroundsOf(const AppTheme &theme) {
    return {theme.background,
            theme.surface,
            theme.surfaceDim,
            theme.surfaceBright,
            theme.surfaceContainerLowest,
            theme.surfaceContainerLow,
            theme.surfaceContainer,
            theme.surfaceContainerHigh,
            theme.surfaceContainerHighest};
}
