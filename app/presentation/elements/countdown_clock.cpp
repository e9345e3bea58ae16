/*
 * Supplies the one shared clock behind the countdowns, reading boot time from the system and
 * falling back to the steady clock when that is undefined or the call fails.
 */
#include "countdown_clock.h"

#include <ctime>

namespace {

class BootTimeClock final : public CountdownClock {
public:
    [[nodiscard]] std::chrono::nanoseconds now() const override {
#ifdef CLOCK_BOOTTIME
        timespec ts{};
        if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
            return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
#endif
        return std::chrono::steady_clock::now().time_since_epoch();
    }
};

} // namespace

CountdownClock &CountdownClock::system() {
    static BootTimeClock clock;
    return clock;
}
