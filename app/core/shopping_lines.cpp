#include "shopping_lines.h"

#include "amount_scaling.h"
#include "domain/recipe.h"
#include "domain/sauce.h"
#include "text_scan.h"

namespace {

// Same as testing \bbatch\b case-insensitively: "batch" is letters between two \b, so it
// matches exactly a whole run of word characters.
bool mentionsBatch(QStringView line) {
    bool found = false;
    textscan::forEachWordRun(line, [&](qsizetype begin, qsizetype end) {
        found =
            textscan::equalsCaseless(line.sliced(begin, end - begin), QLatin1StringView("batch"));
        return !found;
    });
    return found;
}

} // namespace

QStringList shoppingLinesFor(const Recipe &recipe, const Sauce *sauceOrNull, ScaleFactor factor) {
    if (!sauceOrNull)
        return scaleIngredients(recipe.ingredients, factor);
    QStringList lines;
    lines.reserve(recipe.ingredients.size() + sauceOrNull->ingredients.size());
    for (const QString &line : recipe.ingredients) {
        if (!mentionsBatch(line))
            lines.append(scaleIngredient(line, factor));
    }
    lines.append(sauceOrNull->ingredients);
    return lines;
}
