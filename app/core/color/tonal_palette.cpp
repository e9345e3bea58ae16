/*
 * Keeps a colour's HCT hue and chroma, drops its tone and solves each requested tone afresh.
 */
#include "core/color/tonal_palette.h"

#include "core/color/hct.h"

namespace color {

TonalPalette TonalPalette::fromArgb(Argb argb) {
    const Hct hct = Hct::fromArgb(argb);
    return {hct.hue(), hct.chroma()};
}

Argb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

} // namespace color
