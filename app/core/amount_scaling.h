#pragma once

#include "core/library_export.h"

#include "domain/scale_factor.h"

#include <QList>
#include <QString>
#include <QStringList>

// An ingredient line cooked for more or fewer: every amount (a number, optionally followed by
// a unit) multiplied by the factor and written back in place as a cook would measure it, the
// rest of the line unchanged.
//
// - Numbers: 2, 1.5, 1/2, 1 1/2, ½, 1½, and ranges of them joined by an en dash, a hyphen or
//   "to" (both ends scaled, the joiner kept as written). "a"/"an" before a count word
//   ("a handful", "a small bunch") is one of it.
// - Never scaled: lengths (mm, cm, m, inch, in), temperatures (°C, °F, degrees), percentages,
//   times (seconds, minutes, hours and their short forms), and an amount with a unit followed
//   by "each" ("about 300 g each"), which is the size of one piece.
// - Grams and millilitres: decimals below 10, whole numbers from 10, multiples of 5 from 250;
//   from 1000 on they become kilograms and litres, which have up to two decimal places and
//   become grams and millilitres below 1. A unit that stays is written as the line wrote it.
// - Spoons: 3 tsp and more are tablespoons, in wholes and halves with any rest in teaspoons
//   ("1 tbsp + 1 tsp"); less than a tablespoon is teaspoons; more than 8 tablespoons are
//   millilitres with the spoons in brackets ("180 ml (12 tbsp)"); less than ⅛ tsp is "a pinch".
// - Cups and counts: a whole number and/or a common fraction (½ ⅓ ⅔ ¼ ¾ and the eighths) when
//   within 0.02 of one, else a decimal with up to two places. Things bought and used whole
//   (eggs, cloves, star anise, sheets...) are whole numbers, halves up, never fewer than 1.
// - A unit or count word after an amount agrees with the new number ("1 egg", "2 onions",
//   "½ onion"), from a table of the words the shipped catalog uses.
//
// Factor 1 returns the line as it is. A number too long to be an amount (ten or more digits)
// is left as written.
struct ScaledIngredient {
    QString text;
    // Where in `text` each amount starts that rounding moved by more than a tenth of its exact
    // value ("3 egg yolks" for 2½), in order.
    QList<qsizetype> roughAt;

    [[nodiscard]] bool rough() const { return !roughAt.isEmpty(); }
    // The text as a screen reader says it: "about" before every rough amount.
    [[nodiscard]] QString spoken() const;
};

[[nodiscard]] ScaledIngredient scaleIngredientLine(const QString &line, ScaleFactor factor);

// The text of scaleIngredientLine.
[[nodiscard]] QString scaleIngredient(const QString &line, ScaleFactor factor);

// scaleIngredient over every line, in order.
[[nodiscard]] QStringList scaleIngredients(const QStringList &lines, ScaleFactor factor);

// scaleIngredientLine over every line, in order.
[[nodiscard]] BROTHWELL_APP_API QList<ScaledIngredient> scaleIngredientLines(const QStringList &lines,
                                                           ScaleFactor factor);
