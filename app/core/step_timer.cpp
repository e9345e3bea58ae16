#include "step_timer.h"

#include "text_scan.h"

#include <QStringView>

#include <array>
#include <string>

// findStepTime is equivalent to the first match of the ECMAScript pattern (case-insensitive, no
// Unicode flag)
//   (\d+(?:\.\d+)?)(?:\s*(?:–|-|to)\s*(\d+(?:\.\d+)?))?\s*(hours?|hrs?|minutes?|mins?|seconds?|secs?)\b
// found by a linear scan instead of a backtracking engine. Why no backtracking is needed:
// - every quantifier is followed by something its own characters cannot start, so giving back
//   characters always fails: a shorter \d+ leaves a digit where only '.', a joiner, \s or a unit
//   letter may follow; a shorter \s* leaves a space where a joiner, digit or letter must follow;
//   leaving out a possible ".digits" leaves a '.' that nothing may follow. Each number and each
//   space run is therefore taken whole;
// - when the range is tried and fails, the alternative without it must find a unit letter where
//   the joiner stands ('–', '-' or 't'), which never starts a unit, so it fails too;
// - the unit is followed by \b and consists of letters, so it is the whole run of word characters
//   that starts where it starts; at most one alternative can equal that run.
// An attempt that starts inside a run of digits reads the rest of that run and continues exactly
// like the attempt at its first digit, so after a failure the scan resumes after the run.

namespace {

using textscan::asciiLower;
using textscan::isDigit;
using textscan::isSpace;
using textscan::isWordChar;

constexpr qsizetype kLongestUnit = 7; // "minutes", "seconds"
constexpr qint64 kMinSeconds = 10;
constexpr qint64 kMaxSeconds = 12 * 3600;

// End of \d+(?:\.\d+)? starting at i (a digit).
qsizetype numberEnd(const char16_t *d, qsizetype n, qsizetype i) {
    while (i < n && isDigit(d[i]))
        ++i;
    if (i + 1 < n && d[i] == u'.' && isDigit(d[i + 1])) {
        i += 2;
        while (i < n && isDigit(d[i]))
            ++i;
    }
    return i;
}

qsizetype skipSpaces(const char16_t *d, qsizetype n, qsizetype i) {
    while (i < n && isSpace(d[i]))
        ++i;
    return i;
}

// Seconds per unit when the word-character run at u is one of the unit words, else 0; `end`
// receives the end of the unit.
int unitAt(const char16_t *d, qsizetype n, qsizetype u, qsizetype &end) {
    std::array<char, kLongestUnit> word{};
    qsizetype len = 0;
    while (u + len < n && isWordChar(d[u + len])) {
        if (len == kLongestUnit)
            return 0; // longer than any unit; the rest of the run is never read
        word[size_t(len)] = char(asciiLower(d[u + len]));
        ++len;
    }
    static constexpr std::array<std::pair<std::string_view, int>, 12> kUnits{{
        {"hour", 3600},
        {"hours", 3600},
        {"hr", 3600},
        {"hrs", 3600},
        {"minute", 60},
        {"minutes", 60},
        {"min", 60},
        {"mins", 60},
        {"second", 1},
        {"seconds", 1},
        {"sec", 1},
        {"secs", 1},
    }};
    const std::string_view w(word.data(), size_t(len));
    for (const auto &[name, factor] : kUnits) {
        if (w == name) {
            end = u + len;
            return factor;
        }
    }
    return 0;
}

// Whole seconds of number text [b, e) times factor, rounded half away from zero, or -1 when the
// result is out of range. Worked out from the decimal digits exactly: in binary floating point
// 1.025 * 60 comes out just below 61.5 and would round down.
qint64 wholeSeconds(const char16_t *d, qsizetype b, qsizetype e, int factor) {
    qsizetype point = b;
    while (point < e && isDigit(d[point]))
        ++point;
    // Anything with six or more integer digits after leading zeros is at least 100000 seconds.
    qsizetype i = b;
    while (i < point && d[i] == u'0')
        ++i;
    if (point - i > 5)
        return -1;
    qint64 whole = 0;
    for (; i < point; ++i)
        whole = whole * 10 + (d[i] - u'0');

    // The fraction times factor, digit by digit from the right: what carries out of the
    // leftmost digit is the fraction's whole seconds, and the leftmost digit left over
    // (the first decimal of the product) decides the rounding.
    std::string fraction;
    for (qsizetype k = point + 1; k < e; ++k)
        fraction.push_back(char(d[k] - u'0'));
    int carry = 0;
    for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
        const int t = *it * factor + carry;
        *it = char(t % 10);
        carry = t / 10;
    }
    const bool roundUp = !fraction.empty() && fraction.front() >= 5;
    const qint64 seconds = whole * factor + carry + (roundUp ? 1 : 0);
    if (seconds < kMinSeconds || seconds > kMaxSeconds)
        return -1;
    return seconds;
}

} // namespace

std::optional<StepTime> findStepTime(const QString &text) {
    const char16_t *d = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        if (!isDigit(d[p])) {
            ++p;
            continue;
        }
        const qsizetype n1 = numberEnd(d, n, p);
        qsizetype unitEnd = 0;
        int factor = 0;

        // With a range: spaces, joiner, spaces, second number, spaces, unit.
        const qsizetype joiner = skipSpaces(d, n, n1);
        qsizetype afterJoiner = -1;
        if (joiner < n) {
            if (d[joiner] == u'\u2013' || d[joiner] == u'-')
                afterJoiner = joiner + 1;
            else if (joiner + 1 < n && asciiLower(d[joiner]) == u't' &&
                     asciiLower(d[joiner + 1]) == u'o')
                afterJoiner = joiner + 2;
        }
        if (afterJoiner >= 0) {
            const qsizetype second = skipSpaces(d, n, afterJoiner);
            if (second < n && isDigit(d[second])) {
                const qsizetype n2 = numberEnd(d, n, second);
                factor = unitAt(d, n, skipSpaces(d, n, n2), unitEnd);
            }
        } else {
            // Without a range: spaces, unit.
            factor = unitAt(d, n, joiner, unitEnd);
        }

        if (factor != 0) {
            // Only the first match counts, even when its time is out of range.
            const qint64 seconds = wholeSeconds(d, p, n1, factor);
            if (seconds < 0)
                return std::nullopt;
            return StepTime{std::chrono::seconds(seconds), text.sliced(p, unitEnd - p)};
        }
        // Attempts inside this digit run would fail the same way.
        while (p < n && isDigit(d[p]))
            ++p;
    }
    return std::nullopt;
}

QString formatClockWholeSeconds(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 secs = seconds % 60;
    const auto twoDigits = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    if (hours == 0)
        return QString::number(minutes) + u':' + twoDigits(secs);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
}

QString formatClock(double seconds) {
    // NaN and negatives show as zero; beyond what qint64 holds is not a kitchen time, so clamp.
    constexpr double kMax = 9.0e18;
    if (!(seconds > 0))
        return formatClockWholeSeconds(0);
    return formatClockWholeSeconds(seconds >= kMax ? qint64(kMax) : qint64(seconds));
}
