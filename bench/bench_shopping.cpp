// Shopping list operations on a long list, including the store write they start.
#include "application/shopping_list_controller.h"
#include "data/user_data_repository.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Item i reads "<i % 500> g ingredient number <i>": amounts repeat after 500 items, while the
// index at the end keeps each text distinct. Items whose index divides by 3 carry no recipe name,
// and the last field is true for every fourth item from 0 on.
QList<ShoppingItem> longList(int count) {
    QList<ShoppingItem> items;
    for (int i = 0; i < count; ++i) {
        items.append(ShoppingItem{QStringLiteral("%1 g ingredient number %2").arg(i % 500).arg(i),
                                  i % 3 ? std::optional<QString>(QStringLiteral("Shoyu Ramen"))
                                        : std::nullopt,
                                  i % 4 == 0});
    }
    return items;
}

// Twenty recipe lines: five already open on the list, fifteen new.
QStringList recipeLines() {
    QStringList lines;
    // Picks indexes 1, 5, 9, 13 and 17, whose last field longList sets to false. Capitals and
    // outer spaces make the text differ from the listed one: "  5 G INGREDIENT NUMBER 5 " against
    // "5 g ingredient number 5".
    for (int i = 0; i < 5; ++i)
        lines
            << QStringLiteral("  %1 G INGREDIENT NUMBER %2 ").arg((i * 4 + 1) % 500).arg(i * 4 + 1);
    for (int i = 0; i < 15; ++i)
        lines << QStringLiteral("New ingredient line %1, chopped").arg(i);
    return lines;
}

// SkipWithError does not leave the benchmark function, so the caller has to return when this gives
// false.
bool opened(benchmark::State &state, UserDataRepository &repository) {
    if (repository.init().ok)
        return true;
    state.SkipWithError("store did not open");
    return false;
}

void BM_AddAllIntoLongList(benchmark::State &state) {
    QTemporaryDir dir;
    UserDataRepository repository(dir.filePath("Brothwell.ini"));
    if (!opened(state, repository))
        return;
    const QList<ShoppingItem> initial = longList(int(state.range(0)));
    repository.setShoppingList(initial);
    ShoppingListController list(repository);
    const QStringList lines = recipeLines();
    int added = 0;
    for (auto _ : state) {
        added = list.addAll(lines, QStringLiteral("Tonkotsu"));
        // Putting the list back is kept out of the time. Without it, later iterations would meet a
        // list that already holds the fifteen new lines.
        state.PauseTiming();
        list.restore(initial);
        state.ResumeTiming();
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_AddAllIntoLongList)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the event loop later pays to put a 1,000-item list on disk.
void BM_SaveLongListToDisk(benchmark::State &state) {
    QTemporaryDir dir;
    UserDataRepository repository(dir.filePath("Brothwell.ini"));
    if (!opened(state, repository))
        return;
    QList<ShoppingItem> items = longList(int(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        // Alternates the first item, so no two successive iterations store the same list.
        items[0] = items[0].copyWith(flip = !flip);
        repository.setShoppingList(items);
        QCoreApplication::processEvents(); // runs the store's pending save
    }
}
BENCHMARK(BM_SaveLongListToDisk)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
