// The text rules on arbitrary UTF-16 (the input's bytes taken in pairs, little-endian, lone
// surrogates included): no crash, and each result keeps its promises.
#include "core/alcohol.h"
#include "core/amount_scaling.h"
#include "core/case_fold.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "domain/recipe.h"
#include "domain/sauce.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));

    if (const std::optional<StepTime> time = findStepTime(text)) {
        const auto seconds = time->duration.count();
        if (seconds < 10 || seconds > 43200 || time->label.isEmpty() || !text.contains(time->label))
            std::abort();
        (void)formatClock(time->duration);
    }

    const QStringList lines = text.split(u'\n');
    const QStringList words = alcoholIn(lines);
    for (const QString &word : words) {
        if (word.isEmpty() || word != word.toLower() || words.count(word) != 1)
            std::abort();
    }

    Recipe recipe;
    recipe.ingredients = lines;
    Sauce sauce;
    sauce.ingredients = text.split(u'\t');
    const QStringList withSauce = shoppingLinesFor(recipe, &sauce);
    if (withSauce.size() > lines.size() + sauce.ingredients.size() ||
        shoppingLinesFor(recipe, nullptr) != lines)
        std::abort();

    // Scaling keeps every line at factor 1, and marks rounded amounts in order inside the line.
    for (const QString &line : lines) {
        for (const ScaleFactor f : ScaleFactor::all()) {
            const ScaledIngredient scaled = scaleIngredientLine(line, f);
            if ((f.isOne() && (scaled.text != line || scaled.rough())) ||
                scaleIngredient(line, f) != scaled.text)
                std::abort();
            qsizetype previous = -1;
            for (const qsizetype at : scaled.roughAt) {
                if (at <= previous || at >= scaled.text.size())
                    std::abort();
                previous = at;
            }
            (void)scaled.spoken();
        }
    }

    // Folding is idempotent and leaves no ASCII capital or final sigma.
    const QString folded = foldCase(text);
    if (foldCase(folded) != folded)
        std::abort();
    for (QChar c : folded) {
        if ((c >= u'A' && c <= u'Z') || c == u'\u03C2')
            std::abort();
    }
    return 0;
}
