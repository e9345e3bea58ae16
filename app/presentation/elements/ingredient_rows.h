#pragma once

#include <QList>
#include <QVariantList>

struct ScaledIngredient;

// The lines of an IngredientList for scaled ingredients: one {text, rough, name, html} map per
// line, where `rough` says that rounding moved an amount of it, `name` is what a screen reader
// says ("about 3 egg yolks") and `html` the text escaped for styled text.
[[nodiscard]] QVariantList ingredientRows(const QList<ScaledIngredient> &lines);
