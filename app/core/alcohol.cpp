#include "alcohol.h"

#include "domain/catalog.h"
#include "domain/sauce.h"
#include "text_scan.h"

#include <array>

// Equivalent to matching, case-insensitively and without the Unicode flag, the alcohol pattern
// \b(beer|lager|...|liqueur)\b on each line after removing every match of \bwine vinegar\b.
// Every alternative is letters between two \b, so a match is exactly a maximal run of ASCII word
// characters; removing an exclusion never joins two runs, because it is bounded by non-word
// characters. One pass over the runs of a line is therefore enough.

namespace {

struct AlcoholWord {
    QLatin1StringView matched;
    QLatin1StringView reported;
};

constexpr std::array kWords{
    AlcoholWord{QLatin1StringView("beer"), QLatin1StringView("beer")},
    AlcoholWord{QLatin1StringView("lager"), QLatin1StringView("beer")},
    AlcoholWord{QLatin1StringView("stout"), QLatin1StringView("beer")},
    AlcoholWord{QLatin1StringView("ale"), QLatin1StringView("beer")},
    AlcoholWord{QLatin1StringView("wine"), QLatin1StringView("wine")},
    AlcoholWord{QLatin1StringView("mirin"), QLatin1StringView("mirin")},
    AlcoholWord{QLatin1StringView("sake"), QLatin1StringView("sake")},
    AlcoholWord{QLatin1StringView("shaoxing"), QLatin1StringView("shaoxing")},
    AlcoholWord{QLatin1StringView("sherry"), QLatin1StringView("sherry")},
    AlcoholWord{QLatin1StringView("bourbon"), QLatin1StringView("bourbon")},
    AlcoholWord{QLatin1StringView("whiskey"), QLatin1StringView("whiskey")},
    AlcoholWord{QLatin1StringView("whisky"), QLatin1StringView("whiskey")},
    AlcoholWord{QLatin1StringView("rum"), QLatin1StringView("rum")},
    AlcoholWord{QLatin1StringView("vodka"), QLatin1StringView("vodka")},
    AlcoholWord{QLatin1StringView("brandy"), QLatin1StringView("brandy")},
    AlcoholWord{QLatin1StringView("cognac"), QLatin1StringView("cognac")},
    AlcoholWord{QLatin1StringView("soju"), QLatin1StringView("soju")},
    AlcoholWord{QLatin1StringView("tequila"), QLatin1StringView("tequila")},
    AlcoholWord{QLatin1StringView("liqueur"), QLatin1StringView("liqueur")},
};

constexpr qsizetype kLongestWord = 8; // "shaoxing"

// The reported word for a run of word characters, or an empty view when it names no alcohol.
QLatin1StringView reportedWord(QStringView run) {
    if (run.size() < 3 || run.size() > kLongestWord)
        return {};
    for (const AlcoholWord &w : kWords) {
        if (textscan::equalsCaseless(run, w.matched))
            return w.reported;
    }
    return {};
}

void appendDistinct(QStringList &out, QLatin1StringView word) {
    for (const QString &have : std::as_const(out)) {
        if (have == word)
            return;
    }
    out.append(QString(word));
}

void appendAlcoholWords(QStringView line, QStringList &out) {
    using textscan::equalsCaseless;
    const char16_t *d = line.utf16();
    const qsizetype n = line.size();
    // A "wine" run followed by exactly one space is held back until the next run shows whether
    // the pair is "wine vinegar".
    qsizetype pendingWineEnd = -1;
    textscan::forEachWordRun(line, [&](qsizetype begin, qsizetype end) {
        const QStringView run = line.sliced(begin, end - begin);
        if (pendingWineEnd >= 0) {
            const bool excluded =
                begin == pendingWineEnd + 1 && equalsCaseless(run, QLatin1StringView("vinegar"));
            pendingWineEnd = -1;
            if (excluded)
                return;
            appendDistinct(out, QLatin1StringView("wine"));
        }
        if (equalsCaseless(run, QLatin1StringView("wine")) && end < n && d[end] == u' ') {
            pendingWineEnd = end;
            return;
        }
        if (const QLatin1StringView word = reportedWord(run); !word.isEmpty())
            appendDistinct(out, word);
    });
    if (pendingWineEnd >= 0)
        appendDistinct(out, QLatin1StringView("wine"));
}

} // namespace

QStringList alcoholIn(const QStringList &lines) {
    QStringList out;
    for (const QString &line : lines)
        appendAlcoholWords(line, out);
    return out;
}

QStringList alcoholForSauce(const Sauce &sauce) {
    return alcoholIn(sauce.ingredients);
}

QStringList Catalog::alcoholForRecipe(const Recipe &recipe) const {
    QStringList out;
    for (const QString &line : recipe.ingredients)
        appendAlcoholWords(line, out);
    if (const Sauce *master = sauce(recipe.sauceId)) {
        for (const QString &line : master->ingredients)
            appendAlcoholWords(line, out);
    }
    return out;
}
