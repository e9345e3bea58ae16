#pragma once

#include <cstdint>

// SplitMix64: the same sequence on every platform and compiler, unlike the standard
// distributions, so a recipe id always paints the same picture.
class Rng final {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(double p) { return unit() < p; }
    // Roughly bell-shaped in [-1, 1].
    double jitter() { return (unit() + unit() + unit()) / 1.5 - 1.0; }

private:
    std::uint64_t m_state;
};
