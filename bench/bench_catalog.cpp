// Catalog load: the shipped files from the resources, and a generated 10,000-recipe catalog
// (the budget is 150 ms for the latter).
#include "data/catalog_repository.h"
#include "domain/json_value.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Gives the string as a JSON literal, with its quotes and escapes, for text that cannot be pasted
// into the document as it is.
QByteArray quoted(const QString &s) {
    QByteArray out;
    json::appendString(out, s);
    return out;
}

// Recipes of a realistic size: a dozen ingredient lines, eight steps of a sentence or two,
// a tip, some non-ASCII text and escapes.
QByteArray generatedRecipes(int count, int sauceCount) {
    // Pasted between quotes without escaping, so an entry must not hold a quote or a backslash.
    // With six proteins and five styles the pairs repeat only after 30 recipes.
    static const char *proteins[] = {"Pork", "Chicken", "Beef", "Tofu", "Duck", "Shrimp"};
    static const char *styles[] = {"Ramen", "Pho", "Udon", "Laksa", "Soba"};
    QByteArray out = "[\n";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ",\n";
        // Sauce ids run from 1 to sauceCount, matching the ids generatedSauces writes when it is
        // given the same count. With 200 sauces, i = 199 gets sauce 200 and i = 200 gets sauce 1
        // again. sauceCount must not be 0, as it is the divisor.
        out += "{\"id\":" + QByteArray::number(i + 1) + ",\"name\":" +
               quoted(QStringLiteral("Bowl number %1 with crème fraîche").arg(i + 1)) +
               ",\"sauceId\":" + QByteArray::number(i % sauceCount + 1) + ",\"category\":\"" +
               styles[i % 5] + "\",\"protein\":\"" + proteins[i % 6] + "\",\"ingredients\":[";
        for (int k = 0; k < 12; ++k) {
            if (k > 0)
                out += ',';
            out += quoted(QStringLiteral("%1 g ingredient %2 of bowl %3, finely sliced")
                              .arg(50 + k * 10)
                              .arg(k)
                              .arg(i));
        }
        out += "],\"instructions\":[";
        for (int k = 0; k < 8; ++k) {
            if (k > 0)
                out += ',';
            // The quotes around "broth" make every step contain escapes that the reader has to
            // undo.
            out += quoted(QStringLiteral("Step %1: simmer the \"broth\" for %2 minutes, then "
                                         "season to taste and keep it warm until serving.")
                              .arg(k + 1)
                              .arg(5 + k));
        }
        // Odd i writes "alt" as null and even i leaves the key out, so the reader meets both
        // forms.
        out += "],\"tip\":" + quoted(QStringLiteral("Warm the bowls first — it matters.")) +
               (i % 2 ? ",\"alt\":null}" : "}");
    }
    return out + "\n]";
}

QByteArray generatedSauces(int count) {
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        // A sauce's instructions are a single string here, where a recipe's are an array.
        out += "{\"id\":" + QByteArray::number(i + 1) + ",\"name\":\"Sauce " +
               QByteArray::number(i + 1) +
               "\",\"type\":\"Tare\",\"ingredients\":[\"Soy sauce\",\"Mirin\",\"Sake\"],"
               "\"instructions\":\"Warm everything gently.\",\"tip\":null}";
    }
    return out + "]";
}

void BM_LoadShippedCatalog(benchmark::State &state) {
    if (!QFile::exists(QString::fromLatin1(CatalogRepository::recipesResource))) {
        state.SkipWithError("assets/data/recipes.json is not shipped yet");
        return;
    }
    const CatalogRepository repository;
    qsizetype recipes = 0;
    for (auto _ : state) {
        CatalogLoadResult result = repository.load();
        // SkipWithError only marks the run as failed; the return is what leaves the loop.
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
        recipes = result.catalog->recipes().size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["recipes"] = double(recipes);
}
BENCHMARK(BM_LoadShippedCatalog)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedCatalog(benchmark::State &state) {
    const int count = int(state.range(0));
    // Both documents are made before the loop, so generating them is not timed. The two counts of
    // 200 belong together: fewer sauces would leave recipes with ids that name none.
    const QByteArray recipes = generatedRecipes(count, 200);
    const QByteArray sauces = generatedSauces(200);
    for (auto _ : state) {
        // Takes the bytes from memory, so no resource is read within the timing.
        CatalogLoadResult result = CatalogRepository::fromBytes(recipes, sauces);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    // The total over all iterations, from which the library works out a rate. The "MB" counter
    // below is the size of one load, in millions of bytes.
    state.SetBytesProcessed(state.iterations() * (recipes.size() + sauces.size()));
    state.counters["MB"] = double(recipes.size() + sauces.size()) / 1e6;
}
BENCHMARK(BM_LoadGeneratedCatalog)->Arg(10000)->Unit(benchmark::kMillisecond);

// The JSON reading alone, to see how the load's time divides.
void BM_ParseGeneratedRecipes(benchmark::State &state) {
    // The same recipe bytes as BM_LoadGeneratedCatalog uses for this count, so the two times can
    // be set side by side; the sauces are left out.
    const QByteArray recipes = generatedRecipes(int(state.range(0)), 200);
    for (auto _ : state) {
        auto doc = json::parse(recipes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * recipes.size());
}
BENCHMARK(BM_ParseGeneratedRecipes)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
