/*
 * Times the text rules that find alcohol in ingredient lines, find a time in a cooking step and
 * build a bowl's shopping lines. Small fixed samples stand for everyday input, and generated texts
 * of about 2^20 characters show how the two searches cope with long, awkward input. Inputs are
 * prepared before the timed loops, and results go through DoNotOptimize so that the compiler
 * cannot drop the calls.
 */
#include "core/alcohol.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "domain/recipe.h"
#include "domain/sauce.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList &typicalIngredients() {
    static const QStringList lines{
        u"200 g fresh ramen noodles"_s,    u"2 tbsp Shaoxing wine"_s,
        u"1 tsp rice wine vinegar"_s,      u"3 tbsp tare from the master batch"_s,
        u"1 soft-boiled egg, halved"_s,    u"2 slices chashu pork belly"_s,
        u"1 green onion, thinly sliced"_s, u"1 sheet nori"_s,
    };
    return lines;
}

// Two of the six steps name a time, one of them as a range with an en dash. Others hold numbers
// with kitchen units, such as 400 ml, or no number.
const QStringList &typicalSteps() {
    static const QStringList steps{
        u"Bring a large pot of water to a rolling boil and salt it lightly."_s,
        u"Boil the noodles 2\u20133 minutes until just tender, then drain well."_s,
        u"Warm the broth over medium heat; do not let it boil hard."_s,
        u"Sear the chashu slices 30 seconds per side in a hot pan."_s,
        u"Spoon 3 tbsp tare into each bowl, add 400 ml hot broth and stir."_s,
        u"Top with egg, pork, green onion and nori and serve at once."_s,
    };
    return steps;
}

// Wraps each line in a list of its own, so the time includes building that list. Eight items count
// per iteration, which makes the item rate one of lines.
void BM_AlcoholInPerLine(benchmark::State &state) {
    const QStringList &lines = typicalIngredients();
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(alcoholIn({line}));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_AlcoholInPerLine);

void BM_AlcoholInRecipe(benchmark::State &state) {
    const QStringList &lines = typicalIngredients();
    for (auto _ : state)
        benchmark::DoNotOptimize(alcoholIn(lines));
}
BENCHMARK(BM_AlcoholInRecipe);

void BM_FindStepTimePerStep(benchmark::State &state) {
    const QStringList &steps = typicalSteps();
    for (auto _ : state) {
        for (const QString &step : steps)
            benchmark::DoNotOptimize(findStepTime(step));
    }
    state.SetItemsProcessed(state.iterations() * steps.size());
}
BENCHMARK(BM_FindStepTimePerStep);

void BM_FindStepTimeTypicalHit(benchmark::State &state) {
    const QString step = u"Boil the noodles 2\u20133 minutes until just tender, then drain."_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(findStepTime(step));
}
BENCHMARK(BM_FindStepTimeTypicalHit);

// One megabyte (2^20 UTF-16 code units) of near-misses: ranges, units glued to letters and
// numbers that never reach a unit.
void BM_FindStepTimeHostileMegabyte(benchmark::State &state) {
    const qsizetype size = 1 << 20;
    QString text;
    switch (state.range(0)) {
    case 0:
        // The pattern is 27 characters long, so 38,836 repeats give 1,048,572, just under the full
        // size.
        text = u"1-2 to 3.4. 5 minutesx 6 h "_s.repeated(size / 27);
        break;
    case 1:
        text = u"1h"_s.repeated(size / 2);
        break;
    case 2:
        text = QString(size, u'9');
        break;
    case 3:
        // A lone digit followed by 2^20 no-break spaces, one character more than the size.
        text = u"7"_s + QString(size, u'\u00A0');
        break;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(findStepTime(text));
    // Uses the real text length, as the cases differ slightly, times two bytes per code unit.
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
}
BENCHMARK(BM_FindStepTimeHostileMegabyte)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// One single line: 31,775 repeats of a 33-character pattern that mixes drink names with words
// close to them.
void BM_AlcoholInHostileMegabyte(benchmark::State &state) {
    const QStringList lines{u"wine vinegar win ales sakes wine "_s.repeated((1 << 20) / 33)};
    for (auto _ : state)
        benchmark::DoNotOptimize(alcoholIn(lines));
}
BENCHMARK(BM_AlcoholInHostileMegabyte)->Unit(benchmark::kMillisecond);

// Only the ingredient lists are filled: eight lines for the bowl and three for its sauce.
void BM_ShoppingLinesFor(benchmark::State &state) {
    Recipe recipe;
    recipe.ingredients = typicalIngredients();
    Sauce sauce;
    sauce.ingredients = {u"1 cup soy sauce"_s, u"1/2 cup mirin"_s, u"2 tbsp sake"_s};
    for (auto _ : state)
        benchmark::DoNotOptimize(shoppingLinesFor(recipe, &sauce));
}
BENCHMARK(BM_ShoppingLinesFor);

} // namespace
