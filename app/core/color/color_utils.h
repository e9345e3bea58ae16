#pragma once

#include <array>
#include <cstdint>

// Conversions between sRGB, linear RGB, CIE XYZ and L*, as the Material colour system uses
// them. Linear components and Y are on a 0..100 scale; L* (tone) is 0..100.
namespace color {

using Argb = std::uint32_t;
using Vec3 = std::array<double, 3>;

[[nodiscard]] constexpr int redOf(Argb argb) {
    return int((argb >> 16) & 0xFF);
}
[[nodiscard]] constexpr int greenOf(Argb argb) {
    return int((argb >> 8) & 0xFF);
}
[[nodiscard]] constexpr int blueOf(Argb argb) {
    return int(argb & 0xFF);
}
[[nodiscard]] constexpr Argb argbFromRgb(int red, int green, int blue) {
    return 0xFF000000u | (Argb(red & 0xFF) << 16) | (Argb(green & 0xFF) << 8) | Argb(blue & 0xFF);
}

// 0..255 sRGB component to linear 0..100.
[[nodiscard]] double linearized(int component);
// Linear 0..100 to the sRGB component, rounded and clamped to 0..255.
[[nodiscard]] int delinearized(double linear);
// Linear 0..100 to the unrounded sRGB component on a 0..255 scale.
[[nodiscard]] double delinearizedExact(double linear);

[[nodiscard]] Argb argbFromLinrgb(const Vec3 &linrgb);
[[nodiscard]] Argb argbFromXyz(const Vec3 &xyz);
[[nodiscard]] Vec3 xyzFromArgb(Argb argb);

[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
[[nodiscard]] double lstarFromArgb(Argb argb);
// The grey of the given L*.
[[nodiscard]] Argb argbFromLstar(double lstar);

// Degrees folded into [0, 360).
[[nodiscard]] double sanitizeDegrees(double degrees);
// Row vector times the transpose of `matrix`: each output is a row of `matrix` dotted with v.
[[nodiscard]] Vec3 multiply(const Vec3 &v, const std::array<Vec3, 3> &matrix);

// sRGB (D65) to XYZ and back, with the precision the Material colour system uses.
inline constexpr std::array<Vec3, 3> kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
inline constexpr std::array<Vec3, 3> kXyzToSrgb{{
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
}};
inline constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

} // namespace color
