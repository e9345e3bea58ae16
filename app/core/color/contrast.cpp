/*
 * Works out contrast between tones by way of luminance Y, since the ratio is defined on Y and not
 * on L*. lighter and darker solve the ratio for the missing Y and convert it back to a tone, with
 * -1 for failure, which the Unsafe variants turn into the end of the scale.
 */
#include "core/color/contrast.h"

#include "core/color/color_utils.h"

#include <algorithm>
#include <cmath>

namespace color::contrast {
namespace {

double ratioOfYs(double y1, double y2) {
    const double lighterY = std::max(y1, y2);
    const double darkerY = std::min(y1, y2);
    // On the 0..100 scale, white on black gives 105 / 5 = 21.
    return (lighterY + 5.0) / (darkerY + 5.0);
}

// The L* solutions are nudged by 0.4 so that rounding to sRGB cannot fall short of the ratio.
constexpr double kToneMargin = 0.4;
// A computed ratio this close below the request still counts as reached.
constexpr double kRatioTolerance = 0.04;

} // namespace

double ratioOfTones(double toneA, double toneB) {
    toneA = std::clamp(toneA, 0.0, 100.0);
    toneB = std::clamp(toneB, 0.0, 100.0);
    return ratioOfYs(yFromLstar(toneA), yFromLstar(toneB));
}

double lighter(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = yFromLstar(tone);
    // From tone 0, a ratio of 4.5 needs Y 4.5 * 5 - 5 = 17.5. A result above 100 is caught by the
    // tone range check at the end.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > kRatioTolerance)
        return -1.0;
    const double result = lstarFromY(lightY) + kToneMargin;
    return result < 0.0 || result > 100.0 ? -1.0 : result;
}

double darker(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = yFromLstar(tone);
    // Can go negative: Y 10 at ratio 4.5 gives about -1.7, whose L* is below 0 and is rejected at
    // the end.
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > kRatioTolerance)
        return -1.0;
    const double result = lstarFromY(darkY) - kToneMargin;
    return result < 0.0 || result > 100.0 ? -1.0 : result;
}

double lighterUnsafe(double tone, double ratio) {
    const double safe = lighter(tone, ratio);
    return safe < 0.0 ? 100.0 : safe;
}

double darkerUnsafe(double tone, double ratio) {
    const double safe = darker(tone, ratio);
    return safe < 0.0 ? 0.0 : safe;
}

} // namespace color::contrast
