#pragma once

#include <QStringList>

struct Recipe;
struct Sauce;

// The lines "Add to shopping list" puts on the list for a recipe. With its master sauce, the
// recipe's lines that call for a batch (the whole word "batch", any case) give way to the
// sauce's own ingredients; without it, every recipe line is kept. Lines are returned as stored.
[[nodiscard]] QStringList shoppingLinesFor(const Recipe &recipe, const Sauce *sauceOrNull);
