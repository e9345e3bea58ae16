#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// How many times a recipe's amounts are cooked: ½, 1, 1½, 2, 3 or 4. Held exactly, as a number
// of halves, so that comparing and multiplying never meet a rounding error.
class ScaleFactor final {
public:
    // The original amounts.
    constexpr ScaleFactor() = default;

    // The six factors, smallest first.
    [[nodiscard]] static constexpr std::array<ScaleFactor, 6> all() {
        return {ScaleFactor(1), ScaleFactor(2), ScaleFactor(3),
                ScaleFactor(4), ScaleFactor(6), ScaleFactor(8)};
    }
    // The factor that is `halves` halves, or none when that is not one of the six.
    [[nodiscard]] static constexpr std::optional<ScaleFactor> fromHalves(int halves) {
        for (const ScaleFactor f : all()) {
            if (f.m_halves == halves)
                return f;
        }
        return std::nullopt;
    }
    // The factor of exactly this value (0.5, 1, 1.5, 2, 3 or 4), else none.
    [[nodiscard]] static std::optional<ScaleFactor> fromValue(double value);
    // The factor written as a decimal: exactly "0.5", "1", "1.5", "2", "3" or "4".
    [[nodiscard]] static std::optional<ScaleFactor> fromDecimal(QStringView text);

    [[nodiscard]] constexpr int halves() const { return m_halves; }
    [[nodiscard]] constexpr double value() const { return m_halves / 2.0; }
    [[nodiscard]] constexpr bool isOne() const { return m_halves == 2; }
    // "½", "1", "1½", "2", "3", "4": the factor as the screens and exports show it.
    [[nodiscard]] QString label() const;
    // "0.5", "1", "1.5", "2", "3", "4".
    [[nodiscard]] QString decimal() const;

    constexpr bool operator==(const ScaleFactor &) const = default;

private:
    constexpr explicit ScaleFactor(int halves) : m_halves(halves) {}

    int m_halves = 2;
};
