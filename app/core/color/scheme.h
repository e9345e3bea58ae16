#pragma once

#include "core/color/color_roles.h"
#include "core/color/color_utils.h"

namespace color {

struct DynamicScheme;

// Every colour role of one light or dark scheme, as opaque ARGB.
struct Scheme {
    bool dark = false;
#define BROTHWELL_SCHEME_FIELD(role) Argb role = 0;
    BROTHWELL_COLOR_ROLES(BROTHWELL_SCHEME_FIELD)
#undef BROTHWELL_SCHEME_FIELD

    // Resolves every role: its tone in its palette, raised where needed to reach the role's
    // contrast against its background at the scheme's contrast level.
    [[nodiscard]] static Scheme from(const DynamicScheme &scheme);
    // The tonal-spot scheme of a seed colour.
    [[nodiscard]] static Scheme tonalSpot(Argb seed, bool dark, double contrastLevel = 0.0);

    bool operator==(const Scheme &) const = default;
};

} // namespace color
