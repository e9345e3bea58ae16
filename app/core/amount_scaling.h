#pragma once

#include "domain/scale_factor.h"

#include <QString>
#include <QStringList>

// An ingredient line cooked for more or fewer: every amount (a number, optionally followed by
// a unit) multiplied by the factor and written back in place, the rest of the line unchanged.
//
// - Numbers: 2, 1.5, 1/2, 1 1/2, ½, 1½, and ranges of them joined by an en dash, a hyphen or
//   "to" (both ends scaled, the joiner kept as written).
// - Never scaled: lengths (mm, cm, m, inch, in), temperatures (°C, °F, degrees), percentages,
//   times (seconds, minutes, hours and their short forms), and an amount with a unit followed
//   by "each" ("about 300 g each"), which is the size of one piece.
// - Metric amounts (g, kg, ml, l, litre) keep their unit and are written as decimals with up
//   to two places; grams and millilitres of 10 or more as whole numbers.
// - Spoons, cups and counts are written as a whole number and/or a common fraction (½ ⅓ ⅔ ¼
//   ¾ and the eighths) when within 0.02 of one, else as a decimal with up to two places.
// - A unit or count word after an amount agrees with the new number ("1 egg", "2 onions",
//   "½ onion"), from a table of the words the shipped catalog uses.
//
// Factor 1 returns the line as it is. A number too long to be an amount (ten or more digits)
// is left as written.
[[nodiscard]] QString scaleIngredient(const QString &line, ScaleFactor factor);

// scaleIngredient over every line, in order.
[[nodiscard]] QStringList scaleIngredients(const QStringList &lines, ScaleFactor factor);
