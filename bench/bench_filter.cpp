// Recipe search over a catalog far larger than the shipped one: the plain filterRecipes scan,
// the screen's cached index, and the screen state's whole keystroke (filter + row diff).
#include "domain/catalog.h"
#include "presentation/screens/filter_recipes.h"
#include "presentation/screens/recipe_results_model.h"
#include "presentation/screens/recipes_screen_state.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kRecipes = 10000;

// The 42 food words and 160 fillers make 202 entries, so a line of two random words holds "miso"
// about once in a hundred lines. Adding or removing words changes how many recipes each filter
// finds.
const QStringList &vocabulary() {
    static const QStringList words = [] {
        QStringList w = {"miso",     "pork",   "chashu",  "tofu",     "chicken", "beef",
                         "shrimp",   "egg",    "noodles", "ramen",    "udon",    "soba",
                         "scallion", "ginger", "garlic",  "chili",    "sesame",  "soy",
                         "mirin",    "kombu",  "bonito",  "shiitake", "bok",     "choy",
                         "corn",     "butter", "nori",    "menma",    "bean",    "sprouts",
                         "coconut",  "curry",  "lime",    "cilantro", "basil",   "lemongrass",
                         "broth",    "stock",  "paste",   "sauce",    "oil",     "vinegar"};
        // Filler words so that most lines hold uncommon text, as real ingredient lists do.
        for (int i = 0; i < 160; ++i)
            w.append(QStringLiteral("word%1x").arg(i));
        return w;
    }();
    return words;
}

// Built on the first call and then shared by the benchmarks. They all call it before their timed
// loop, so the building is not measured, and the catalog is const so that one benchmark cannot
// change another's data.
std::shared_ptr<const Catalog> bigCatalog() {
    static const std::shared_ptr<const Catalog> catalog = [] {
        const QStringList &words = vocabulary();
        const QStringList styles = {"Asian Classics", "Spicy & Bold", "Creamy & Rich",
                                    "Western Fusion", "Herb & Fresh"};
        const QStringList proteins = {"Pork", "Chicken", "Tofu", "Beef", "Shrimp", "Egg"};
        // The fixed seed gives the same catalog in every run, which keeps times and match counts
        // comparable. One more or one fewer draw anywhere below shifts all the values drawn after
        // it.
        QRandomGenerator rng(42);
        const auto pick = [&rng](const QStringList &from) {
            return from[rng.bounded(int(from.size()))];
        };
        QList<Sauce> sauces;
        for (int s = 0; s < 40; ++s) {
            Sauce sauce;
            // Sauce ids run from 0 to 39, which the recipes' sauceId draw below relies on.
            sauce.id = s;
            sauce.name = pick(words) + u' ' + pick(words) + QStringLiteral(" Tare");
            for (int l = 0; l < 6; ++l)
                sauce.ingredients.append(pick(words) + u' ' + pick(words));
            sauces.append(sauce);
        }
        QList<Recipe> recipes;
        recipes.reserve(kRecipes);
        for (int i = 0; i < kRecipes; ++i) {
            Recipe r;
            r.id = i;
            r.name = pick(words) + u' ' + pick(words) + u' ' + pick(words);
            // Draws 0 to 43 while the sauces end at 39, so about one recipe in eleven has no
            // sauce.
            r.sauceId = rng.bounded(44); // a few name no sauce
            r.category = pick(styles);
            r.protein = pick(proteins);
            // Adds 0 to 5, giving 8 to 13 ingredient lines.
            const int lines = 8 + int(rng.bounded(6));
            for (int l = 0; l < lines; ++l)
                r.ingredients.append(QStringLiteral("%1 g ").arg(rng.bounded(500)) + pick(words) +
                                     u' ' + pick(words));
            r.instructions = {QStringLiteral("Simmer everything for 10 minutes.")};
            r.alt = r.name;
            recipes.append(r);
        }
        return std::make_shared<const Catalog>(recipes, sauces);
    }();
    return catalog;
}

// An empty optional leaves the style or protein open, and an empty query leaves the text open.
struct Filter {
    std::optional<QString> style;
    std::optional<QString> protein;
    QString query;
};

// The cases follow the order of kFilterNames and the DenseRange(0, 4) of the benchmarks; change
// all of them together. A number above 4 would still get the last filter here, but would read past
// the end of the names.
Filter filterFor(int which) {
    switch (which) {
    case 0:
        return {std::nullopt, std::nullopt, QString()};
    case 1:
        return {std::nullopt, std::nullopt, QStringLiteral("miso")};
    case 2:
        return {std::nullopt, std::nullopt, QStringLiteral("miso pork")};
    case 3:
        return {QStringLiteral("Spicy & Bold"), QStringLiteral("Pork"), QString()};
    default:
        return {QStringLiteral("Spicy & Bold"), QStringLiteral("Pork"), QStringLiteral("garlic")};
    }
}

const char *const kFilterNames[] = {"none", "miso", "miso_pork", "style+protein",
                                    "style+protein+garlic"};

void BM_FilterRecipes(benchmark::State &state) {
    const auto catalog = bigCatalog();
    const Filter f = filterFor(int(state.range(0)));
    state.SetLabel(kFilterNames[state.range(0)]);
    qsizetype found = 0;
    for (auto _ : state) {
        // The result list is made and destroyed in each pass, so copying the matching recipes into
        // it counts towards the time.
        const QList<Recipe> result = filterRecipes(*catalog, f.style, f.protein, f.query);
        found = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_FilterRecipes)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_IndexMatch(benchmark::State &state) {
    const auto catalog = bigCatalog();
    // Built once before the loop, so its cost is left out here; BM_BuildIndex measures it alone.
    const RecipeSearchIndex index(*catalog);
    const Filter f = filterFor(int(state.range(0)));
    state.SetLabel(kFilterNames[state.range(0)]);
    qsizetype found = 0;
    for (auto _ : state) {
        // Splitting the query into terms stays inside the timing. The result is row numbers and
        // not recipes, and its size is reported as "matches", as in BM_FilterRecipes, so the two
        // can be compared filter by filter.
        const QList<qsizetype> rows =
            index.match(*catalog, f.style, f.protein, recipesearch::searchTerms(f.query));
        found = rows.size();
        benchmark::DoNotOptimize(rows.constData());
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_IndexMatch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State &state) {
    const auto catalog = bigCatalog();
    for (auto _ : state) {
        // The index is also destroyed within each pass, so freeing it is part of the time.
        RecipeSearchIndex index(*catalog);
        benchmark::DoNotOptimize(&index);
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// One keystroke on the screen: trim, filter, diff the rows into the model, update the count.
void runKeystrokes(benchmark::State &state, const QStringList &cycle) {
    RecipesScreenState screen;
    // Set before the loop, so filling the screen for the first time is not timed.
    screen.setCatalog(bigCatalog());
    qsizetype i = 0;
    for (auto _ : state) {
        screen.setQuery(cycle[i]);
        // Wraps to the start after the last text, so `cycle` must not be empty. One iteration is
        // one keystroke, and the reported time is the mean over the texts of the cycle.
        i = (i + 1) % cycle.size();
        benchmark::DoNotOptimize(screen.count());
    }
}

void BM_StateTypeAndDelete(benchmark::State &state) {
    const QString word = QStringLiteral("miso pork");
    QStringList cycle;
    // Typing: "m", "mi" and so on up to all nine characters.
    for (qsizetype n = 1; n <= word.size(); ++n)
        cycle.append(word.left(n));
    // Deleting starts at eight characters, because the full text was the last one typed and
    // setting it twice would change nothing. It ends with the empty text, so going round to "m" is
    // again a single keystroke; the cycle has 18 texts.
    for (qsizetype n = word.size() - 1; n >= 0; --n)
        cycle.append(word.left(n));
    runKeystrokes(state, cycle);
}
BENCHMARK(BM_StateTypeAndDelete)->Unit(benchmark::kMillisecond);

// Worst case for the diff: every other keystroke swaps a scattered third of the catalog in
// and out.
void BM_StateToggleBroadTerm(benchmark::State &state) {
    // Two texts alternate: "e" leaves only its matches, and the empty text brings the other rows
    // back.
    runKeystrokes(state, {QStringLiteral("e"), QString()});
}
BENCHMARK(BM_StateToggleBroadTerm)->Unit(benchmark::kMillisecond);

void BM_StateChooseStyle(benchmark::State &state) {
    RecipesScreenState screen;
    screen.setCatalog(bigCatalog());
    // The query stays set throughout, so each pass changes only the style within the "garlic"
    // matches. The time is the mean of switching the style on and switching it off.
    screen.setQuery(QStringLiteral("garlic"));
    for (auto _ : state) {
        screen.chooseStyle(QStringLiteral("Spicy & Bold")); // on, then off next time
        benchmark::DoNotOptimize(screen.count());
    }
}
BENCHMARK(BM_StateChooseStyle)->Unit(benchmark::kMillisecond);

} // namespace
