/*
 * Builds display sentences by joining fixed English wording with numbers, names and labels the
 * caller passes in. It keeps no state, so calls may come in any order. Texts that share wording
 * call one another, so an edit to one can change several.
 */
#include "strings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers are written without digit grouping: 1200 with "item" and "items" gives "1200 items".
QString counted(qsizetype n, QLatin1StringView singular, QLatin1StringView plural) {
    return QString::number(n) + u' ' + (n == 1 ? singular : plural);
}

} // namespace

QString S::recipeCount(qsizetype n) {
    return counted(n, QLatin1StringView("bowl"), QLatin1StringView("bowls"));
}

// Takes its ending from recipeCount, so 3 gives "Used in 3 bowls" and rewording that count changes
// this text too.
QString S::sauceUsedIn(qsizetype n) {
    return u"Used in "_s + recipeCount(n);
}

QString S::addedToShopping(qsizetype n) {
    // Zero gets its own sentence, so "Added 0 items" never appears.
    if (n == 0)
        return u"Everything is already on your shopping list"_s;
    return u"Added "_s + counted(n, QLatin1StringView("item"), QLatin1StringView("items")) +
           u" to your shopping list"_s;
}

QString S::remaining(qsizetype n) {
    return QString::number(n) + u" to buy"_s;
}

QString S::itemsCleared(qsizetype n) {
    return counted(n, QLatin1StringView("item"), QLatin1StringView("items")) + u" cleared"_s;
}

QString S::stepOf(qsizetype n, qsizetype m) {
    return u"Step "_s + QString::number(n) + u" of "_s + QString::number(m);
}

QString S::stepTimerChip(qsizetype n, const QString &clock) {
    return u"Step "_s + QString::number(n) + u": "_s + clock;
}

// The words stand in the clock's place, since stepTimerChip inserts that argument unchanged: 2
// gives "Step 2: Time's up".
QString S::stepTimerChipFinished(qsizetype n) {
    return stepTimerChip(n, u"Time's up"_s);
}

QString S::stopRunningTimers(qsizetype n) {
    return n == 1 ? u"Stop 1 running timer?"_s : u"Stop %1 running timers?"_s.arg(n);
}

QString S::goToStep(qsizetype n) {
    return u"Go to step %1"_s.arg(n);
}

QString S::timerFor(const QString &label) {
    return u"Timer: "_s + label;
}

// An empty list leaves just the prefix, so the caller decides whether a warning is due.
QString S::alcoholWarningTitle(const QStringList &words) {
    return u"Contains alcohol: "_s + words.join(u", "_s);
}

QString S::alcoholAdvice() {
    return u"Alcohol does not always cook off completely. If you avoid alcohol, are pregnant, or "
           u"are cooking for children, leave it out or use a non-alcoholic substitute."_s;
}

// The build appears only beside a version; with an empty version it is dropped.
QString S::appVersion(const QString &version, const QString &build) {
    if (version.isEmpty())
        return u"Version "_s;
    return u"Version "_s + version + u" ("_s + build + u')';
}

QString S::pageOfPages(qsizetype page, qsizetype pages) {
    return QString::number(page) + u'/' + QString::number(pages);
}

// Joined with + rather than arg(), so a "%1" inside the step text stays as written.
QString S::numberedStep(qsizetype n, const QString &text) {
    return QString::number(n) + u". "_s + text;
}

QString S::stepNumber(qsizetype n) {
    return QString::number(n) + u'.';
}

QString S::saveToFavorites(const QString &name) {
    return u"Save "_s + name + u" to favorites"_s;
}

QString S::removeFromFavorites(const QString &name) {
    return u"Remove "_s + name + u" from favorites"_s;
}

QString S::saveFailed() {
    return u"Could not save your changes. Brothwell keeps them and tries again with your next "
           u"change and when it closes."_s;
}

QString S::cookbookRecipes(qsizetype n) {
    return counted(n, QLatin1StringView("recipe"), QLatin1StringView("recipes"));
}

QString S::amountsScaled(ScaleFactor factor) {
    return u"Amounts \u00D7"_s + factor.label();
}

// Extends amountsScaled, so both texts show the factor identically.
QString S::amountsNote(ScaleFactor factor) {
    return amountsScaled(factor) + u". Steps and times are for the original amounts."_s;
}

QString S::amountsControl(ScaleFactor factor) {
    return u"Amounts: \u00D7"_s + factor.label();
}
