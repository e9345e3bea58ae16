#pragma once

#include "core/color/color_utils.h"

namespace color {

// Every tone (0 = black … 100 = white) of one hue at one chroma. Tones whose chroma the
// gamut cannot hold get the most it can.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    // The palette of a colour's own hue and chroma.
    [[nodiscard]] static TonalPalette fromArgb(Argb argb);

    [[nodiscard]] Argb tone(double tone) const;
    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

} // namespace color
