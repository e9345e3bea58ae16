/*
 * Converts colours between XYZ or ARGB and their CAM16 appearance. fromXyz goes through cone
 * responses, adaptation and a compressive curve to two opponent axes, a and b, which give hue and,
 * together with lightness, chroma and the other correlates. toXyz retraces those steps from hue,
 * chroma and j alone, so changing another field of a Cam16 doesn't affect the colour it yields. A
 * round trip needs the same viewing conditions in both directions.
 */
#include "core/color/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace color {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Gives 0 for 0. The curves below work on magnitudes and use this to put the sign back.
double signum(double x) {
    return x < 0.0 ? -1.0 : x == 0.0 ? 0.0 : 1.0;
}

// The eccentricity factor of the hue, in radians.
double eccentricity(double hueRadians) {
    return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
}

} // namespace

Cam16 Cam16::fromArgb(Argb argb, const ViewingConditions &vc) {
    return fromXyz(xyzFromArgb(argb), vc);
}

Cam16 Cam16::fromXyz(const Vec3 &xyz, const ViewingConditions &vc) {
    const auto [x, y, z] = xyz;
    // CAM16 cone responses, then chromatic adaptation and the compressive nonlinearity.
    const Vec3 cone{0.401288 * x + 0.650173 * y - 0.051461 * z,
                    -0.250268 * x + 1.204414 * y + 0.045854 * z,
                    -0.002079 * x + 0.048952 * y + 0.953127 * z};
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double d = vc.rgbD[i] * cone[i];
        // The magnitude is taken because pow of a negative number with a fractional exponent is
        // NaN.
        const double af = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
        adapted[i] = signum(d) * 400.0 * af / (af + 27.13);
    }
    const auto [rA, gA, bA] = adapted;

    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = std::atan2(b, a) * kDegrees;
    // atan2 gives -180 to 180 degrees, so negative angles move up a turn: -30 becomes 330.
    const double hue = atanDegrees < 0.0      ? atanDegrees + 360.0
                       : atanDegrees >= 360.0 ? atanDegrees - 360.0
                                              : atanDegrees;
    const double hueRadians = hue / kDegrees;

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double q = 4.0 / vc.c * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;

    // A hue of 10 is taken as 370 here. The cosine in eccentricity repeats every full turn, which
    // is why toXyz can use the plain hue.
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double p1 = 50000.0 / 13.0 * eccentricity(huePrime / kDegrees) * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where a, b and u are all 0.
    const double t = p1 * std::sqrt(a * a + b * b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double chroma = alpha * std::sqrt(j / 100.0);
    const double m = chroma * vc.flRoot;
    const double s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    // Bends the lightness scale but keeps its ends: J 0 stays 0, 50 becomes about 63 and 100 stays
    // 100.
    const double jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
    const double mstar = 1.0 / 0.0228 * std::log(1.0 + 0.0228 * m);
    return {
        hue, chroma, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

// Repeats the last steps of fromXyz, with alpha recovered by dividing the lightness factor out of
// chroma. The hue is stored as given, without wrapping.
Cam16 Cam16::fromJch(double j, double chroma, double hue, const ViewingConditions &vc) {
    const double q = 4.0 / vc.c * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
    const double m = chroma * vc.flRoot;
    const double alpha = chroma / std::sqrt(j / 100.0);
    const double s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    const double hueRadians = hue / kDegrees;
    const double jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
    const double mstar = 1.0 / 0.0228 * std::log(1.0 + 0.0228 * m);
    return {
        hue, chroma, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

Vec3 Cam16::toXyz(const ViewingConditions &vc) const {
    // Black has J 0, and dividing by its square root would give NaN or infinity.
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue / kDegrees;
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eccentricity(hRad) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    // The length of the (a, b) vector along the known hue, solved from the formula for t. Greys
    // have t 0, so a and b vanish.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    // Solves the definitions of p2, a and b in fromXyz for the three cone responses.
    const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                       (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 f{};
    for (int i = 0; i < 3; ++i) {
        const double abs = std::abs(adapted[i]);
        // Inverts 400 * af / (af + 27.13): a response of 200 gives back 27.13. The max keeps a
        // magnitude above 400 from handing pow a negative base.
        const double base = std::max(0.0, 27.13 * abs / (400.0 - abs));
        f[i] = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
    }
    const auto [rF, gF, bF] = f;
    return {1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF,
            0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
            -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF};
}

Argb Cam16::toArgb(const ViewingConditions &vc) const {
    return argbFromXyz(toXyz(vc));
}

} // namespace color
