// The cookbook of all 32 shipped recipes, built from scratch each time as "Make a cookbook"
// builds it: its time, its size (pdf_bytes, pages) and the process's peak resident memory while
// it is built (peak_rss_mb; resting_rss_mb before it), which shows that the photos are not all
// held decoded at once (each one is 600 x 600 pixels, 1.4 MB decoded).
#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// "VmHWM" or "VmRSS" of this process in MiB, from /proc/self/status.
double statusMiB(const QByteArray &key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts a new peak: the high-water mark drops to the present resident size.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_CookbookAllRecipes(benchmark::State &state) {
    const CatalogLoadResult loaded = CatalogRepository().load();
    if (!loaded.ok()) {
        state.SkipWithError("catalog did not load");
        return;
    }
    const Catalog &catalog = *loaded.catalog;
    QList<RecipeDocumentInput> recipes;
    for (const Recipe &recipe : catalog.recipes())
        recipes.append(recipeDocumentInput(catalog, recipe));
    const QDate date(2026, 12, 14);
    // Once outside the timing, so that fonts and code are loaded before the peak is taken.
    (void)buildCookbookPdf(recipes, date);
    qsizetype bytes = 0;
    double peak = 0;
    double resting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resting = statusMiB("VmRSS");
        resetPeak();
        state.ResumeTiming();
        const RecipePdfResult pdf = buildCookbookPdf(recipes, date);
        state.PauseTiming();
        peak = std::max(peak, statusMiB("VmHWM"));
        state.ResumeTiming();
        if (!pdf.ok()) {
            state.SkipWithError(pdf.error.toUtf8().constData());
            return;
        }
        bytes = pdf.bytes.size();
        benchmark::DoNotOptimize(pdf.bytes.constData());
    }
    state.counters["recipes"] = double(recipes.size());
    state.counters["pdf_bytes"] = double(bytes);
    state.counters["resting_rss_mb"] = resting;
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_CookbookAllRecipes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
