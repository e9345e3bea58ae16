// The recipe document of the largest shipped recipe (the most text, its sauce included), built
// from scratch each time: fonts and photo are read again on every call, as in the app.
// Budget: 60 ms median. The document's size is reported as the pdf_bytes counter.
#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RecipePdfLargest(benchmark::State &state) {
    const CatalogLoadResult loaded = CatalogRepository().load();
    if (!loaded.ok()) {
        state.SkipWithError("catalog did not load");
        return;
    }
    const Catalog &catalog = *loaded.catalog;
    const Recipe *largest = nullptr;
    qsizetype most = -1;
    for (const Recipe &recipe : catalog.recipes()) {
        const qsizetype size =
            recipeShareText(recipe, catalog.sauce(recipe.sauceId), catalog.alcoholForRecipe(recipe))
                .size();
        if (size > most) {
            most = size;
            largest = &recipe;
        }
    }
    const Sauce *sauce = catalog.sauce(largest->sauceId);
    const QStringList alcohol = catalog.alcoholForRecipe(*largest);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const RecipePdfResult pdf = buildRecipePdf(*largest, sauce, alcohol);
        if (!pdf.ok()) {
            state.SkipWithError(pdf.error.toUtf8().constData());
            return;
        }
        bytes = pdf.bytes.size();
        benchmark::DoNotOptimize(pdf.bytes.constData());
    }
    state.counters["pdf_bytes"] = double(bytes);
    state.counters["recipe_id"] = double(largest->id);
}
BENCHMARK(BM_RecipePdfLargest)->Unit(benchmark::kMillisecond);

} // namespace
