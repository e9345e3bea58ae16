#pragma once

#include "core/color/color_utils.h"
#include "core/color/hct.h"
#include "core/color/tonal_palette.h"

namespace color {

// The inputs the colour roles are derived from: the source colour, light or dark, the
// contrast level (-1 reduced, 0 standard, 0.5 medium, 1 high) and the six key palettes.
struct DynamicScheme {
    Hct source;
    bool dark = false;
    double contrastLevel = 0.0;
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    // The tonal-spot variant: a calm, low-chroma primary of the seed's hue, muted secondary
    // and neutrals of the same hue, and a tertiary turned 60° from it.
    [[nodiscard]] static DynamicScheme tonalSpot(Argb seed, bool dark, double contrastLevel = 0.0);
};

} // namespace color
