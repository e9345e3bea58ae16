#pragma once

#include "core/color/color_utils.h"

namespace color {

// The CAM16 viewing-condition parameters, precomputed from the environment they describe.
struct ViewingConditions {
    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    Vec3 rgbD{};
    double fl = 0;
    double flRoot = 0;
    double z = 0;

    // whitePoint in XYZ; adaptingLuminance in cd/m²; surround 0 (dark) to 2 (average).
    [[nodiscard]] static ViewingConditions make(const Vec3 &whitePoint, double adaptingLuminance,
                                                double backgroundLstar, double surround,
                                                bool discountingIlluminant);
    // sRGB's D65 white, a dim-ish 11.7 cd/m² adapting field, a mid-grey background and an
    // average surround: the conditions HCT is defined in.
    [[nodiscard]] static const ViewingConditions &standard();
};

} // namespace color
