#pragma once

#include "core/library_export.h"

#include "domain/scale_factor.h"

#include <QString>
#include <QStringList>

// The display texts that depend on a number or a list, one operation per text. A count takes
// the singular form for exactly 1 and the plural form for every other number, 0 included.
class BROTHWELL_APP_API S final {
public:
    S() = delete;

    // "1 bowl" / "{n} bowls": the recipes screen's result count.
    [[nodiscard]] static QString recipeCount(qsizetype n);
    // "Used in 1 bowl" / "Used in {n} bowls": a sauce tile's use count.
    [[nodiscard]] static QString sauceUsedIn(qsizetype n);
    // Confirmation after adding n new lines to the shopping list.
    [[nodiscard]] static QString addedToShopping(qsizetype n);
    // "{n} to buy": the shopping list's open count.
    [[nodiscard]] static QString remaining(qsizetype n);
    // "1 item cleared" / "{n} items cleared".
    [[nodiscard]] static QString itemsCleared(qsizetype n);
    // "Step {n} of {m}", n counted from 1.
    [[nodiscard]] static QString stepOf(qsizetype n, qsizetype m);
    // "Step {n}: {clock}", the chip of a countdown running on another step.
    [[nodiscard]] static QString stepTimerChip(qsizetype n, const QString &clock);
    // "Step {n}: Time's up", the chip of a finished countdown.
    [[nodiscard]] static QString stepTimerChipFinished(qsizetype n);
    // "Step {n}: Time's up at {clock}", the banner of a countdown that ran out while the
    // program was closed; {clock} is the time of day it ended.
    [[nodiscard]] static QString stepTimeUpAt(qsizetype n, const QString &clock);
    // "Resume cooking {recipe}?", offered at start when countdowns were left running.
    [[nodiscard]] static QString resumeCooking(const QString &recipe);
    // "Stop 1 running timer?" / "Stop {n} running timers?": leaving cook mode while they run.
    [[nodiscard]] static QString stopRunningTimers(qsizetype n);
    // "Go to step {n}", the action of a "Time's up" banner.
    [[nodiscard]] static QString goToStep(qsizetype n);
    // "Timer: {label}" with a found step time's label.
    [[nodiscard]] static QString timerFor(const QString &label);
    // "Contains alcohol: {words}", the words joined with ", ".
    [[nodiscard]] static QString alcoholWarningTitle(const QStringList &words);
    // The fixed advice that follows the alcohol title on the warning card, in the share text
    // and in the document.
    [[nodiscard]] static QString alcoholAdvice();
    // "Version {version} ({build})"; "Version " while the version is not known (empty).
    [[nodiscard]] static QString appVersion(const QString &version, const QString &build);
    // "{page}/{pages}", the document footer's page number.
    [[nodiscard]] static QString pageOfPages(qsizetype page, qsizetype pages);
    // "{n}. {text}", a numbered step of the share text.
    [[nodiscard]] static QString numberedStep(qsizetype n, const QString &text);
    // "Save {name} to favorites", the screen reader's name of a recipe's heart while the recipe
    // is not a favourite.
    [[nodiscard]] static QString saveToFavorites(const QString &name);
    // "Remove {name} from favorites", the same while it is one.
    [[nodiscard]] static QString removeFromFavorites(const QString &name);
    // The one message shown when the user's changes could not be saved: they stay in memory,
    // and the next change and the close try again.
    [[nodiscard]] static QString saveFailed();
    // "{n}.", the number cell of a document step.
    [[nodiscard]] static QString stepNumber(qsizetype n);
    // "1 recipe" / "{n} recipes", on the cookbook's title page.
    [[nodiscard]] static QString cookbookRecipes(qsizetype n);
    // "{name} (continued)", the head of a recipe's later pages in the cookbook.
    [[nodiscard]] static QString continuedHead(const QString &name);
    // "Amounts ×{factor}", the line of a shared or printed recipe cooked at another factor.
    [[nodiscard]] static QString amountsScaled(ScaleFactor factor);
    // "Amounts ×{factor}. Steps and times are for the original amounts.", under scaled
    // ingredients.
    [[nodiscard]] static QString amountsNote(ScaleFactor factor);
    // "Amounts: ×{factor}", the screen reader's name of the amounts control.
    [[nodiscard]] static QString amountsControl(ScaleFactor factor);
};
