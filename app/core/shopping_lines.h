#pragma once

#include "domain/scale_factor.h"

#include <QStringList>

struct Recipe;
struct Sauce;

// The lines "Add to shopping list" puts on the list for a recipe. With its master sauce, the
// recipe's lines that call for a batch (the whole word "batch", any case) give way to the
// sauce's own ingredients; without it, every recipe line is kept. Lines are returned as stored.
// At another factor the recipe lines that remain are scaled (the batch lines are picked out
// from the lines as stored); the sauce's lines never are, a master sauce being a batch.
[[nodiscard]] QStringList shoppingLinesFor(const Recipe &recipe, const Sauce *sauceOrNull,
                                           ScaleFactor factor = {});
