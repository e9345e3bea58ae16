// The catalog from the bytes of its two files (split at the first NUL byte; without one the
// sauces file is "[]"), then every lookup and rule the screens apply to a loaded catalog.
#include "core/alcohol.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "data/catalog_repository.h"
#include "domain/catalog.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArrayView recipes = split < 0 ? bytes : bytes.first(split);
    const QByteArrayView sauces = split < 0 ? QByteArrayView("[]") : bytes.sliced(split + 1);
    const CatalogLoadResult result = CatalogRepository::fromBytes(recipes, sauces);
    if (result.ok() != result.error.isEmpty())
        std::abort();
    if (!result.ok())
        return 0;
    const Catalog &catalog = *result.catalog;
    (void)catalog.proteins();
    for (const Recipe &recipe : catalog.recipes()) {
        if (!catalog.recipe(recipe.id))
            std::abort();
        (void)catalog.recipesForSauce(recipe.sauceId);
        (void)catalog.alcoholForRecipe(recipe);
        (void)shoppingLinesFor(recipe, catalog.sauce(recipe.sauceId));
        for (const QString &step : recipe.instructions)
            (void)findStepTime(step);
    }
    for (const Sauce &sauce : catalog.sauces()) {
        if (!catalog.sauce(sauce.id))
            std::abort();
        (void)alcoholForSauce(sauce);
    }
    return 0;
}
