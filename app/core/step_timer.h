#pragma once

#include <QString>

#include <chrono>
#include <optional>
#include <type_traits>

// A cooking time found in a step text.
struct StepTime {
    // Whole seconds, from 10 seconds to 12 hours.
    std::chrono::seconds duration{0};
    // The matched phrase as written in the step, e.g. "2–3 minutes".
    QString label;

    bool operator==(const StepTime &) const = default;
};

// The first time phrase of the text ("10 minutes", "2–3 minutes", "1.5 hours"; a range counts as
// its lower bound), or none when there is none or the first one lies outside 10 s to 12 h.
[[nodiscard]] std::optional<StepTime> findStepTime(const QString &text);

// "m:ss" under an hour, "h:mm:ss" from an hour on. Fractions of a second are dropped; negative
// (and NaN) durations show as "0:00".
[[nodiscard]] QString formatClock(double seconds);
[[nodiscard]] QString formatClockWholeSeconds(qint64 seconds);

template <class Rep, class Period>
[[nodiscard]] QString formatClock(std::chrono::duration<Rep, Period> d) {
    if constexpr (std::is_floating_point_v<Rep>)
        return formatClock(std::chrono::duration<double>(d).count());
    else
        return formatClockWholeSeconds(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}
