/*
 * Keeps the seed's hue and gives each palette a fixed chroma, so the seed's own chroma and tone
 * survive only in source; the error palette ignores the seed.
 */
#include "core/color/dynamic_scheme.h"

namespace color {

DynamicScheme DynamicScheme::tonalSpot(Argb seed, bool dark, double contrastLevel) {
    const Hct source = Hct::fromArgb(seed);
    const double hue = source.hue();
    return {
        .source = source,
        .dark = dark,
        .contrastLevel = contrastLevel,
        .primary = {hue, 36.0},
        .secondary = {hue, 16.0},
        .tertiary = {sanitizeDegrees(hue + 60.0), 24.0},
        .neutral = {hue, 6.0},
        .neutralVariant = {hue, 8.0},
        .error = {25.0, 84.0},
    };
}

} // namespace color
