#pragma once

#include "presentation/elements/countdown_clock.h"

#include <chrono>

// A countdown clock that moves only when told to.
class ManualClock final : public CountdownClock {
public:
    [[nodiscard]] std::chrono::nanoseconds now() const override { return m_now; }
    void advance(std::chrono::nanoseconds by) { m_now += by; }
    void reset() { m_now = kStart; }

private:
    // Far from zero, so a difference of instants is never confused with an instant.
    static constexpr std::chrono::nanoseconds kStart = std::chrono::hours(1000);
    std::chrono::nanoseconds m_now = kStart;
};
