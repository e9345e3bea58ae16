#pragma once

#include "core/color/color_utils.h"

#include <array>

// Finds the sRGB colour of a requested hue, chroma and tone. When the request lies outside
// the sRGB gamut, hue and tone are kept and chroma is reduced to the gamut's edge.
namespace color::hct_solver {

[[nodiscard]] Argb solveToArgb(double hueDegrees, double chroma, double tone);

// Linear RGB to the cone responses after discounting under the standard viewing conditions,
// scaled by its luminance-level adaptation factor; and its inverse. Exposed so that tests can
// check them against the viewing conditions they are folded from.
extern const std::array<Vec3, 3> kScaledDiscountFromLinrgb;
extern const std::array<Vec3, 3> kLinrgbFromScaledDiscount;

} // namespace color::hct_solver
