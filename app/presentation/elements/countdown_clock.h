#pragma once

#include <chrono>

// The time source of the countdowns. A kitchen timer must keep counting while the machine
// sleeps and must not jump when someone sets the wall clock, so the real clock is the boot-time
// clock. Tests pass a clock they move by hand.
class CountdownClock {
public:
    CountdownClock() = default;
    virtual ~CountdownClock() = default;
    CountdownClock(const CountdownClock &) = delete;
    CountdownClock &operator=(const CountdownClock &) = delete;

    // Monotonic time since an arbitrary origin that includes time spent suspended.
    [[nodiscard]] virtual std::chrono::nanoseconds now() const = 0;

    // The process's boot-time clock (CLOCK_BOOTTIME; the steady clock where there is none).
    [[nodiscard]] static CountdownClock &system();
};
