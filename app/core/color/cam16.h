#pragma once

#include "core/color/color_utils.h"
#include "core/color/viewing_conditions.h"

namespace color {

// A colour's appearance under given viewing conditions (CAM16): hue angle in degrees,
// chroma, lightness J, brightness Q, colourfulness M, saturation s and the uniform
// coordinates J*, a*, b*.
struct Cam16 {
    double hue = 0;
    double chroma = 0;
    double j = 0;
    double q = 0;
    double m = 0;
    double s = 0;
    double jstar = 0;
    double astar = 0;
    double bstar = 0;

    [[nodiscard]] static Cam16
    fromArgb(Argb argb, const ViewingConditions &vc = ViewingConditions::standard());
    [[nodiscard]] static Cam16 fromXyz(const Vec3 &xyz,
                                       const ViewingConditions &vc = ViewingConditions::standard());
    [[nodiscard]] static Cam16 fromJch(double j, double chroma, double hue,
                                       const ViewingConditions &vc = ViewingConditions::standard());

    [[nodiscard]] Vec3 toXyz(const ViewingConditions &vc = ViewingConditions::standard()) const;
    // The nearest sRGB colour; out-of-gamut components are clamped, not mapped.
    [[nodiscard]] Argb toArgb(const ViewingConditions &vc = ViewingConditions::standard()) const;
};

} // namespace color
