/*
 * Resolves every colour role of a scheme to an ARGB value. Each role is a constant description: a
 * palette, a base tone, and optionally a background with a contrast curve and a partner to keep
 * apart from. toneIn starts from the base tone and corrects it against the background's own
 * resolved tone, so it recurses until it meets a role without a background. argbIn then takes that
 * tone from the role's palette. Roles refer to each other through functions, which lets them be
 * defined in any order.
 */
#include "core/color/scheme.h"

#include "core/color/contrast.h"
#include "core/color/dynamic_scheme.h"

#include <algorithm>
#include <cmath>

namespace color {
namespace {

using S = DynamicScheme;

// Minimum contrast ratios against the background at reduced, standard, medium and high
// contrast; in between they are interpolated.
struct ContrastCurve {
    double low = 1;
    double normal = 1;
    double medium = 1;
    double high = 1;

    // Interpolates linearly between the neighbouring values and holds the end values outside -1 to
    // 1. For kAccent at level 0.25, halfway from 4.5 to 7, the ratio is 5.75.
    [[nodiscard]] double at(double level) const {
        const auto lerp = [](double a, double b, double t) { return (1.0 - t) * a + t * b; };
        if (level <= -1.0)
            return low;
        if (level < 0.0)
            return lerp(low, normal, level + 1.0);
        if (level < 0.5)
            return lerp(normal, medium, level / 0.5);
        if (level < 1.0)
            return lerp(medium, high, (level - 0.5) / 0.5);
        return high;
    }
};

// Declared early because pairs name roles before the type is complete. A function is stored
// instead of a reference, so that no role has to exist while another is being built.
struct DynamicColor;
using RoleFn = const DynamicColor &(*)();

// Two roles drawn on the same background that keep at least `delta` tones apart, `nearer`
// on the background's side: a container and the accent colour next to it.
struct ToneDeltaPair {
    RoleFn nearer = nullptr;
    RoleFn farther = nullptr;
    double delta = 0;
};

// A role's tone before any contrast correction, for light and for dark; each may follow the
// contrast level.
struct BaseTone {
    ContrastCurve light;
    ContrastCurve dark;

    [[nodiscard]] double in(const S &s) const {
        return (s.dark ? dark : light).at(s.contrastLevel);
    }
};

// The same tone at every contrast level.
constexpr BaseTone ld(double light, double dark) {
    return {{light, light, light, light}, {dark, dark, dark, dark}};
}

// A role: which palette, which tone, and what it must stand out from.
struct DynamicColor {
    // A pointer to member, so one shared role description works with the palettes of whichever
    // scheme is passed in.
    const TonalPalette S::*palette = nullptr;
    BaseTone tone{};
    bool isBackground = false;
    // The role this one is drawn on, if it has a contrast requirement.
    const DynamicColor &(*background)(const S &) = nullptr;
    // Read only when a background is set.
    ContrastCurve contrast{};
    // Both partners must carry the same pair and the same background, since each solves for both
    // tones on its own and the answers have to agree.
    ToneDeltaPair pair{};

    [[nodiscard]] double toneIn(const S &s) const;
    [[nodiscard]] Argb argbIn(const S &s) const { return (s.*palette).tone(toneIn(s)); }
};

bool tonePrefersLightForeground(double tone) {
    // Rounds first, so 59.4 still counts as dark enough for light text while 59.5 doesn't.
    return std::round(tone) < 60.0;
}

// The tone that reaches `ratio` against bgTone, lighter or darker as the background suits.
double foregroundTone(double bgTone, double ratio) {
    // The Unsafe variants give 100 or 0 when the ratio is out of reach, so both candidates are
    // usable tones and can be compared by the contrast they really achieve.
    const double lighterTone = contrast::lighterUnsafe(bgTone, ratio);
    const double darkerTone = contrast::darkerUnsafe(bgTone, ratio);
    const double lighterRatio = contrast::ratioOfTones(lighterTone, bgTone);
    const double darkerRatio = contrast::ratioOfTones(darkerTone, bgTone);
    if (tonePrefersLightForeground(bgTone)) {
        // Matters when both fall short and the darker tone leads by less than 0.1: the lighter one
        // is kept, so that a tiny gain doesn't flip the text to dark.
        const bool negligibleDifference = std::abs(lighterRatio - darkerRatio) < 0.1 &&
                                          lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
                   ? lighterTone
                   : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

// A paired role computes both partners' tones together and returns its own; another role is only
// checked against its background. The pair branch reads the partner's base tone and never calls
// its toneIn, which would recurse without end.
double DynamicColor::toneIn(const S &s) const {
    const bool decreasingContrast = s.contrastLevel < 0.0;

    if (pair.nearer != nullptr) {
        const DynamicColor &nearer = pair.nearer();
        const DynamicColor &farther = pair.farther();
        // Dark schemes grow the gap towards white, light ones towards black.
        const double expansionDir = s.dark ? 1.0 : -1.0;
        const double delta = pair.delta;

        double nTone = nearer.tone.in(s);
        double fTone = farther.tone.in(s);
        if (background != nullptr) {
            const double bgTone = background(s).toneIn(s);
            const double nContrast = nearer.contrast.at(s.contrastLevel);
            const double fContrast = farther.contrast.at(s.contrastLevel);
            // A base tone that already meets its ratio stays. In a light scheme at standard
            // contrast, primary's 40 on a background of 87 gives about 4.6 against the required
            // 4.5.
            if (contrast::ratioOfTones(bgTone, nTone) < nContrast)
                nTone = foregroundTone(bgTone, nContrast);
            if (contrast::ratioOfTones(bgTone, fTone) < fContrast)
                fTone = foregroundTone(bgTone, fContrast);
            // Below standard contrast the base tones usually exceed the smaller ratio, so the
            // tones are recomputed even then; otherwise the contrast would not drop.
            if (decreasingContrast) {
                nTone = foregroundTone(bgTone, nContrast);
                fTone = foregroundTone(bgTone, fContrast);
            }
        }

        // Widen the gap: move the farther role first, then the nearer one if that clipped.
        if ((fTone - nTone) * expansionDir < delta) {
            // In a light scheme with delta 10 and the nearer role at 5, the farther one is clipped
            // at 0. The gap is then only 5, so the nearer role moves to 10.
            fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
            if ((fTone - nTone) * expansionDir < delta)
                nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
        }

        // Tones 50-59 contrast poorly with both black and white text; step out of them.
        const double outside = expansionDir > 0 ? 60.0 : 49.0;
        const auto furthest = [&](double a, double b) {
            return expansionDir > 0 ? std::max(a, b) : std::min(a, b);
        };
        // The nearer role is tested first because moving it can eat into the gap. In a dark scheme
        // with delta 10, tones 55 and 65 become 60 and 70.
        if (50.0 <= nTone && nTone < 60.0) {
            nTone = outside;
            fTone = furthest(fTone, nTone + delta * expansionDir);
        } else if (50.0 <= fTone && fTone < 60.0) {
            // Moves away from the nearer role, so the gap can only grow.
            fTone = outside;
        }
        // Compares addresses, which works because each role function returns its one static
        // object; a copied role would be taken for the farther one.
        return this == &nearer ? nTone : fTone;
    }

    double answer = tone.in(s);
    if (background == nullptr)
        return answer;
    // The background may have been corrected itself, as primary is for onPrimary, so its resolved
    // tone counts and not its base tone.
    const double bgTone = background(s).toneIn(s);
    const double desiredRatio = contrast.at(s.contrastLevel);
    if (contrast::ratioOfTones(bgTone, answer) < desiredRatio || decreasingContrast)
        answer = foregroundTone(bgTone, desiredRatio);
    if (isBackground && 50.0 <= answer && answer < 60.0)
        answer = contrast::ratioOfTones(49.0, bgTone) >= desiredRatio ? 49.0 : 60.0;
    return answer;
}

// The roles, one function each so that pairs and backgrounds can name each other.
namespace roles {

// Declared ahead because highestSurface uses them before ROLE defines them.
const DynamicColor &surfaceDim();
const DynamicColor &surfaceBright();

// The surface that a colour on "any surface" must stand out from.
const DynamicColor &highestSurface(const S &s) {
    // At standard contrast these have tone 87 in a light scheme and 24 in a dark one. They are the
    // least favourable of the neutral surfaces for dark and light text respectively, so text that
    // reaches its ratio here also reaches it on the surfaceContainer roles.
    return s.dark ? surfaceBright() : surfaceDim();
}

// Builds the role on first call. Its initializer only stores the addresses of other role functions
// without calling them, so two partners can name each other. The variadic parameter lets braced
// lists with commas pass through.
#define ROLE(name, ...)                                                                            \
    const DynamicColor &name() {                                                                   \
        static const DynamicColor role{__VA_ARGS__};                                               \
        return role;                                                                               \
    }
// Adapts a fixed role to the background signature, ignoring the scheme. The lambda captures
// nothing, so it converts to a plain function pointer.
#define ON(role) [](const S &) -> const DynamicColor & { return role(); }

// A pair names both partners, so the first one defined needs the other declared already.
const DynamicColor &primary();
const DynamicColor &primaryContainer();
const DynamicColor &secondary();
const DynamicColor &secondaryContainer();
const DynamicColor &tertiary();
const DynamicColor &tertiaryContainer();
const DynamicColor &error();
const DynamicColor &errorContainer();
const DynamicColor &inverseSurface();

// The 21 at high contrast takes black against white, so foregroundTone then answers with 0 or 100.
constexpr ContrastCurve kOnAccent{4.5, 7, 11, 21};
constexpr ContrastCurve kAccent{3, 4.5, 7, 7};
// A ratio of 1 is met by any two tones, so containers keep their base tone at standard contrast
// unless the pair moves them.
constexpr ContrastCurve kContainer{1, 1, 3, 4.5};

// The arguments follow DynamicColor's field order: palette, base tone, isBackground, background,
// contrast and pair. Reordering the fields would break these lists.
ROLE(surface, &S::neutral, ld(98, 6), true)
ROLE(surfaceDim, &S::neutral, {{87, 87, 80, 75}, {6, 6, 6, 6}}, true)
ROLE(surfaceBright, &S::neutral, {{98, 98, 98, 98}, {24, 24, 29, 34}}, true)
ROLE(surfaceContainerLowest, &S::neutral, {{100, 100, 100, 100}, {4, 4, 2, 0}}, true)
ROLE(surfaceContainerLow, &S::neutral, {{96, 96, 96, 95}, {10, 10, 11, 12}}, true)
ROLE(surfaceContainer, &S::neutral, {{94, 94, 92, 90}, {12, 12, 16, 20}}, true)
ROLE(surfaceContainerHigh, &S::neutral, {{92, 92, 88, 85}, {17, 17, 21, 25}}, true)
ROLE(surfaceContainerHighest, &S::neutral, {{90, 90, 84, 80}, {22, 22, 26, 30}}, true)
ROLE(onSurface, &S::neutral, ld(10, 90), false, highestSurface, kOnAccent)
ROLE(surfaceVariant, &S::neutralVariant, ld(90, 30), true)
ROLE(onSurfaceVariant, &S::neutralVariant, ld(30, 80), false, highestSurface, {3, 4.5, 7, 11})
ROLE(inverseSurface, &S::neutral, ld(20, 90), true)
ROLE(inverseOnSurface, &S::neutral, ld(95, 20), false, ON(inverseSurface), kOnAccent)
ROLE(outline, &S::neutralVariant, ld(50, 60), false, highestSurface, {1.5, 3, 4.5, 7})
ROLE(outlineVariant, &S::neutralVariant, ld(80, 30), false, highestSurface, kContainer)
ROLE(shadow, &S::neutral, ld(0, 0))
ROLE(scrim, &S::neutral, ld(0, 0))

ROLE(primary, &S::primary, ld(40, 80), true, highestSurface, kAccent,
     {primaryContainer, primary, 10})
ROLE(onPrimary, &S::primary, ld(100, 20), false, ON(primary), kOnAccent)
ROLE(primaryContainer, &S::primary, ld(90, 30), true, highestSurface, kContainer,
     {primaryContainer, primary, 10})
ROLE(onPrimaryContainer, &S::primary, ld(10, 90), false, ON(primaryContainer), kOnAccent)
ROLE(inversePrimary, &S::primary, ld(80, 40), false, ON(inverseSurface), kAccent)

ROLE(secondary, &S::secondary, ld(40, 80), true, highestSurface, kAccent,
     {secondaryContainer, secondary, 10})
ROLE(onSecondary, &S::secondary, ld(100, 20), false, ON(secondary), kOnAccent)
ROLE(secondaryContainer, &S::secondary, ld(90, 30), true, highestSurface, kContainer,
     {secondaryContainer, secondary, 10})
ROLE(onSecondaryContainer, &S::secondary, ld(10, 90), false, ON(secondaryContainer), kOnAccent)

ROLE(tertiary, &S::tertiary, ld(40, 80), true, highestSurface, kAccent,
     {tertiaryContainer, tertiary, 10})
ROLE(onTertiary, &S::tertiary, ld(100, 20), false, ON(tertiary), kOnAccent)
ROLE(tertiaryContainer, &S::tertiary, ld(90, 30), true, highestSurface, kContainer,
     {tertiaryContainer, tertiary, 10})
ROLE(onTertiaryContainer, &S::tertiary, ld(10, 90), false, ON(tertiaryContainer), kOnAccent)

ROLE(error, &S::error, ld(40, 80), true, highestSurface, kAccent, {errorContainer, error, 10})
ROLE(onError, &S::error, ld(100, 20), false, ON(error), kOnAccent)
ROLE(errorContainer, &S::error, ld(90, 30), true, highestSurface, kContainer,
     {errorContainer, error, 10})
ROLE(onErrorContainer, &S::error, ld(10, 90), false, ON(errorContainer), kOnAccent)

} // namespace roles

#undef ON
#undef ROLE

} // namespace

Scheme Scheme::from(const DynamicScheme &scheme) {
    Scheme out;
    out.dark = scheme.dark;
#define BROTHWELL_RESOLVE_ROLE(role) out.role = roles::role().argbIn(scheme);
    // Each name in the list needs both a role function and a Scheme field of that name, so a role
    // added to the list alone fails to compile.
    BROTHWELL_COLOR_ROLES(BROTHWELL_RESOLVE_ROLE)
#undef BROTHWELL_RESOLVE_ROLE
    return out;
}

Scheme Scheme::tonalSpot(Argb seed, bool dark, double contrastLevel) {
    return from(DynamicScheme::tonalSpot(seed, dark, contrastLevel));
}

} // namespace color
