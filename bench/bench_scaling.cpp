#include "core/amount_scaling.h"
#include "data/catalog_repository.h"
#include "domain/catalog.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Every ingredient line of the shipped bowls (the master sauces' lines are never scaled).
const QStringList &shippedLines() {
    static const QStringList lines = [] {
        QStringList all;
        const CatalogLoadResult loaded = CatalogRepository().load();
        if (loaded.ok()) {
            for (const Recipe &recipe : loaded.catalog->recipes())
                all.append(recipe.ingredients);
        }
        return all;
    }();
    return lines;
}

// Scaling every shipped line once per iteration; "per_line" is the time of one line.
void BM_ScaleShippedLines(benchmark::State &state) {
    const QStringList &lines = shippedLines();
    if (lines.isEmpty()) {
        state.SkipWithError("the catalog could not be loaded");
        return;
    }
    const ScaleFactor factor = *ScaleFactor::fromHalves(int(state.range(0)));
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(scaleIngredient(line, factor));
    }
    state.counters["lines"] = double(lines.size());
    state.counters["per_line"] =
        benchmark::Counter(double(lines.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaleShippedLines)->Arg(1)->Arg(4)->Arg(6)->ArgName("halves");

} // namespace
