/*
 * Holds the conversions that the rest of the colour code builds on. ARGB is linearized per
 * component and multiplied into XYZ, and the way back clamps each component to 0..255. L* depends
 * on Y alone, so tone conversions pass through labF and labInvf without the other two coordinates.
 */
#include "core/color/color_utils.h"

#include <algorithm>
#include <cmath>

namespace color {
namespace {

// The cube-root and linear branches of labF meet here: both give 6/29 at 216/24389.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// pow rather than cbrt: the published reference values were computed that way.
double labF(double t) {
    return t > kEpsilon ? std::pow(t, 1.0 / 3.0) : (kKappa * t + 16.0) / 116.0;
}

double labInvf(double ft) {
    const double ft3 = ft * ft * ft;
    // Testing the cube, not ft itself, lets both directions share one threshold.
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

} // namespace

double linearized(int component) {
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double delinearizedExact(double linear) {
    const double normalized = linear / 100.0;
    const double gamma = normalized <= 0.0031308 ? normalized * 12.92
                                                 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return gamma * 255.0;
}

int delinearized(double linear) {
    // Values outside the gamut end at the limits: linear -2 gives 0 and 105 gives 255.
    return std::clamp(int(std::lround(delinearizedExact(linear))), 0, 255);
}

Argb argbFromLinrgb(const Vec3 &linrgb) {
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Argb argbFromXyz(const Vec3 &xyz) {
    return argbFromLinrgb(multiply(xyz, kXyzToSrgb));
}

Vec3 xyzFromArgb(Argb argb) {
    const Vec3 linrgb{linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))};
    return multiply(linrgb, kSrgbToXyz);
}

double yFromLstar(double lstar) {
    // L* 50 gives 66 / 116, whose cube is about 0.184, so Y is about 18.4.
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(Argb argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

Argb argbFromLstar(double lstar) {
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double sanitizeDegrees(double degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs a turn added to become 330.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

Vec3 multiply(const Vec3 &v, const std::array<Vec3, 3> &m) {
    return {
        v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2],
        v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
        v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2],
    };
}

} // namespace color
