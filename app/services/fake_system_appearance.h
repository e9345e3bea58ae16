#pragma once

#include "services/system_appearance.h"

// A desktop appearance that tests set by hand.
class FakeSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    using SystemAppearance::SystemAppearance;
    Q_DISABLE_COPY_MOVE(FakeSystemAppearance)

    using SystemAppearance::setDark;
    using SystemAppearance::setReducedMotion;
};
