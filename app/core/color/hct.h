#pragma once

#include "core/color/color_utils.h"

namespace color {

// A colour in HCT: CAM16 hue and chroma with L* as tone. Tone maps directly to contrast,
// which is what makes tonal palettes and contrast rules simple. Always an sRGB colour: a
// request outside the gamut keeps hue and tone and gets the largest chroma that fits.
class Hct {
public:
    [[nodiscard]] static Hct from(double hue, double chroma, double tone);
    [[nodiscard]] static Hct fromArgb(Argb argb);

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    [[nodiscard]] double tone() const { return m_tone; }
    [[nodiscard]] Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    Argb m_argb = 0;
    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
};

} // namespace color
