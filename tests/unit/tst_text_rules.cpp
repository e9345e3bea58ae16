/*
 * Pins down the rules that read meaning out of free recipe text: which alcohol the ingredient
 * lines name, which cooking time a step mentions, how seconds become a clock, and which lines go
 * on a shopping list. Most tests are tables, with a _data function supplying rows to the body of
 * the same name; the rest build a recipe or sauce by hand. The hostile tests at the end repeat the
 * same rules on texts of about a million characters, where the answer must stay right and the scan
 * must still finish in reasonable time.
 */
#include "core/alcohol.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "domain/catalog.h"

#include <QTest>

#include <chrono>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Several slots share a name with the free function they test. Inside the class the plain name
// means the slot, so the bodies call the function with a leading "::".
class TstTextRules final : public QObject {
    Q_OBJECT

private slots:
    void alcoholIn_data();
    void alcoholIn();
    void alcoholForSauceScansOnlyIngredients();
    void alcoholForRecipe_data();
    void alcoholForRecipe();

    void findStepTime_data();
    void findStepTime();

    void formatClock_data();
    void formatClock();
    void formatClockDurations();

    void shoppingLinesFor_data();
    void shoppingLinesFor();
    void scaledShoppingLines();

    void hostileStepTexts_data();
    void hostileStepTexts();
    void hostileIngredientLines();
};

// The expected words are lower case, without repeats, in the order they first appear across the
// lines.
void TstTextRules::alcoholIn_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("words");

    // Line one gives shaoxing and wine, line two gives mirin. The wine in line three is directly
    // followed by vinegar and does not count.
    QTest::newRow("shaoxing wine mirin, vinegar excluded")
        << QStringList{u"2 tbsp Shaoxing wine"_s, u"1 tbsp mirin"_s, u"1 tsp rice wine vinegar"_s}
        << QStringList{u"shaoxing"_s, u"wine"_s, u"mirin"_s};
    // Ale, lager and stout are all reported as beer, so three different lines yield one word.
    QTest::newRow("beer family folds to beer")
        << QStringList{u"1 bottle pale ale"_s, u"Lager to finish"_s, u"1 tbsp stout"_s}
        << QStringList{u"beer"_s};
    QTest::newRow("whisky is whiskey")
        << QStringList{u"1 shot Whisky"_s, u"1 shot whiskey"_s} << QStringList{u"whiskey"_s};
    QTest::newRow("only vinegar") << QStringList{u"2 tbsp red wine vinegar"_s,
                                                 u"1 tsp sesame oil"_s}
                                  << QStringList{};
    // Matching is by whole word: "beers" is not "beer", and the "rum" inside "drum" is not a word.
    QTest::newRow("plurals and longer words")
        << QStringList{u"2 beers"_s, u"1 drum of stock"_s} << QStringList{};
    // The excluded pair removes only its own wine; the sake later in the line is still reported.
    QTest::newRow("exclusion is per line")
        << QStringList{u"1 tsp white wine vinegar and 1 tbsp sake"_s} << QStringList{u"sake"_s};
    QTest::newRow("wine vinegars not excluded")
        << QStringList{u"2 tbsp wine vinegars"_s} << QStringList{u"wine"_s};
    // The excluded phrase has exactly one ordinary space. With two spaces, a tab or a no-break
    // space between the words, the wine counts.
    QTest::newRow("two spaces not excluded")
        << QStringList{u"wine  vinegar"_s} << QStringList{u"wine"_s};
    QTest::newRow("tab not excluded") << QStringList{u"wine\tvinegar"_s} << QStringList{u"wine"_s};
    QTest::newRow("no-break space not excluded")
        << QStringList{u"wine\u00A0vinegar"_s} << QStringList{u"wine"_s};
    QTest::newRow("upper case") << QStringList{u"SAKE"_s} << QStringList{u"sake"_s};
    QTest::newRow("exclusion ignores case") << QStringList{u"Red WINE Vinegar"_s} << QStringList{};
    // The first line already yields wine, so the second adds just shaoxing, and wine comes first
    // in the result.
    QTest::newRow("hyphen is a boundary")
        << QStringList{u"rice-wine"_s, u"Shaoxing-wine"_s} << QStringList{u"wine"_s, u"shaoxing"_s};
    QTest::newRow("empty list") << QStringList{} << QStringList{};
    QTest::newRow("empty line") << QStringList{QString()} << QStringList{};
    QTest::newRow("no alcohol") << QStringList{u"1 cup stock"_s, u"salt"_s} << QStringList{};
    QTest::newRow("order of first appearance across lines")
        << QStringList{u"rum and RUM"_s, u"vodka, rum"_s, u"Brandy"_s}
        << QStringList{u"rum"_s, u"vodka"_s, u"brandy"_s};
    // Nineteen words go in and fifteen come out: lager, stout and ale fold into beer, and whisky
    // into whiskey.
    QTest::newRow("every word")
        << QStringList{u"beer lager stout ale wine mirin sake shaoxing sherry bourbon"_s,
                       u"whiskey whisky rum vodka brandy cognac soju tequila liqueur"_s}
        << QStringList{u"beer"_s,   u"wine"_s,    u"mirin"_s,   u"sake"_s,    u"shaoxing"_s,
                       u"sherry"_s, u"bourbon"_s, u"whiskey"_s, u"rum"_s,     u"vodka"_s,
                       u"brandy"_s, u"cognac"_s,  u"soju"_s,    u"tequila"_s, u"liqueur"_s};
    // Digits and the underscore count as word characters, so none of these four is a whole word.
    QTest::newRow("digits and underscore join words")
        << QStringList{u"rum2 sake_ 3wine _ale"_s} << QStringList{};
    // The exclusion covers just the wine that stands right before vinegar; the last wine has
    // nothing after it and is reported.
    QTest::newRow("vinegar then wine")
        << QStringList{u"wine vinegar wine"_s} << QStringList{u"wine"_s};
    QTest::newRow("wine before the excluded pair")
        << QStringList{u"wine wine vinegar"_s} << QStringList{u"wine"_s};
    // The excluded wine does not reserve a place in the order. Mirin is the first word that
    // counts, and the later wine follows it.
    QTest::newRow("excluded pair then other alcohol keeps order")
        << QStringList{u"wine vinegar, mirin, wine"_s} << QStringList{u"mirin"_s, u"wine"_s};
    // Whether a wine counts depends on the word after it. Once that word turns out to be sake, the
    // wine must still be reported ahead of it.
    QTest::newRow("pending wine before another word keeps order")
        << QStringList{u"wine sake"_s} << QStringList{u"wine"_s, u"sake"_s};
    // The pair must stand in one line: a vinegar that opens the next line does not cancel this
    // wine.
    QTest::newRow("wine at end of line after space")
        << QStringList{u"red wine "_s, u"vinegar"_s} << QStringList{u"wine"_s};
    // "vinegar2" is a different word, so the wine before it counts. "xwine" is not wine, so the
    // second line adds nothing.
    QTest::newRow("vinegar glued to a word is not the phrase")
        << QStringList{u"wine vinegar2"_s, u"xwine vinegar"_s} << QStringList{u"wine"_s};
    // Non-ASCII letters are not word characters and never fold to ASCII ones.
    QTest::newRow("long s does not fold to s")
        << QStringList{u"\u017Fake"_s, u"\u017FAKE"_s} << QStringList{};
    // The Kelvin sign looks like a K but acts as a boundary, which leaves "ale" as a word of its
    // own. Folded to k, it would give "kale" and no match.
    QTest::newRow("kelvin sign splits words")
        << QStringList{u"\u212Aale"_s, u"\u00E9rum\u00E9"_s} << QStringList{u"beer"_s, u"rum"_s};
    QTest::newRow("dotless i is not i")
        << QStringList{u"m\u0131r\u0131n"_s, u"l\u0130queur"_s} << QStringList{};
}

void TstTextRules::alcoholIn() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, words);
    QCOMPARE(::alcoholIn(lines), words);
}

// The brandy in the instructions and the rum in the tip must both be missing from the result.
void TstTextRules::alcoholForSauceScansOnlyIngredients() {
    Sauce sauce;
    sauce.id = 3;
    sauce.ingredients = {u"1 cup soy sauce"_s, u"1/2 cup mirin"_s, u"2 tbsp sake"_s};
    sauce.instructions = {u"Flambé with brandy"_s};
    sauce.tip = u"A splash of rum"_s;
    QCOMPARE(alcoholForSauce(sauce), (QStringList{u"mirin"_s, u"sake"_s}));
}

void TstTextRules::alcoholForRecipe_data() {
    QTest::addColumn<qint64>("sauceId");
    QTest::addColumn<QStringList>("words");

    // The recipe gives sake. The sauce then adds shaoxing (the wine in that line stands before
    // vinegar), wine from its second line, and mirin; its own SAKE is a repeat.
    QTest::newRow("recipe lines before sauce lines, no repeats")
        << qint64(7) << QStringList{u"sake"_s, u"shaoxing"_s, u"wine"_s, u"mirin"_s};
    // The catalog holds only sauce 7, so id 99 finds nothing, and that is not an error.
    QTest::newRow("unknown sauce: recipe lines alone") << qint64(99) << QStringList{u"sake"_s};
}

// The brandy, lager and vodka sit in instructions and a tip, so no row expects them.
void TstTextRules::alcoholForRecipe() {
    QFETCH(qint64, sauceId);
    QFETCH(QStringList, words);

    Recipe recipe;
    recipe.id = 1;
    recipe.sauceId = sauceId;
    recipe.ingredients = {u"200 g noodles"_s, u"1 tbsp sake"_s, u"3 tbsp tare from the batch"_s};
    recipe.instructions = {u"Deglaze with brandy"_s};
    recipe.tip = u"Serve with a cold lager"_s;
    Sauce sauce;
    sauce.id = 7;
    sauce.ingredients = {u"1 cup Shaoxing wine vinegar"_s, u"1 cup wine"_s, u"1/2 cup mirin"_s,
                         u"SAKE"_s};
    sauce.instructions = {u"Finish with vodka"_s};

    const Catalog catalog({recipe}, {sauce});
    QCOMPARE(catalog.alcoholForRecipe(recipe), words);
}

// The label is the matched piece of the text exactly as written, with its own case and spacing;
// the seconds are the rounded value that the timer would run for.
void TstTextRules::findStepTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("label");

    const auto add = [](const char *name, const QString &text, qint64 seconds,
                        const QString &label) {
        QTest::newRow(name) << text << true << seconds << label;
    };
    // The seconds and the label are fillers here, since the body compares them only when a time is
    // expected.
    const auto none = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << false << qint64(0) << QString();
    };

    add("minutes", u"Simmer for 10 minutes."_s, 600, u"10 minutes"_s);
    // A range counts with its lower bound, so 2 to 3 minutes is 2 * 60 = 120 seconds, while the
    // label keeps the whole range.
    add("en dash range", u"Boil the noodles 2\u20133 minutes"_s, 120, u"2\u20133 minutes"_s);
    add("to range", u"Cook 8 to 10 mins, stirring"_s, 480, u"8 to 10 mins"_s);
    add("decimal hours", u"Rest the eggs 1.5 hours"_s, 5400, u"1.5 hours"_s);
    add("seconds", u"Sear 30 seconds per side"_s, 30, u"30 seconds"_s);
    // Times are not added up: the match ends at the first unit, giving 2 * 3600 = 7200 and leaving
    // the 30 minutes out.
    add("first unit only", u"Braise 2 hours 30 minutes"_s, 7200, u"2 hours"_s);
    add("number without unit skipped", u"Add 2 eggs and cook 6 min"_s, 360, u"6 min"_s);
    none("under ten seconds", u"Blanch 5 secs"_s);
    // 24 hours is above the limit of twelve. The search ends there instead of going on to the 10
    // minutes, which belong to a later part of the step.
    none("first time over limit stops", u"Marinate 24 hours, then grill 10 minutes"_s);
    none("no time", u"Stir well"_s);
    none("empty", QString());

    // The em dash does not join a range, so the 2 is a number without a unit and the match starts
    // at the 3.
    add("em dash is no joiner", u"2\u20143 minutes"_s, 180, u"3 minutes"_s);
    add("hyphen range with spaces", u"Fry 2 - 3 min"_s, 120, u"2 - 3 min"_s);
    add("range joiner without spaces", u"8to10mins"_s, 480, u"8to10mins"_s);
    add("TO joiner any case", u"5 TO 6 Hrs"_s, 18000, u"5 TO 6 Hrs"_s);
    add("decimal upper bound", u"2-2.5 hr"_s, 7200, u"2-2.5 hr"_s);
    add("decimal range bounds", u"0.5\u20130.75 hours"_s, 1800, u"0.5\u20130.75 hours"_s);
    // Single letters are not accepted as units, since "5 m" may as well be a length.
    none("metre, hour and second letters", u"5 m, 5 h and 5 s"_s);
    add("unit glued to number", u"10mins"_s, 600, u"10mins"_s);
    add("upper-case unit", u"10 MINUTES"_s, 600, u"10 MINUTES"_s);
    add("every unit spelling: hr", u"1 hr"_s, 3600, u"1 hr"_s);
    add("every unit spelling: hrs", u"1 hrs"_s, 3600, u"1 hrs"_s);
    add("every unit spelling: hour", u"1 hour"_s, 3600, u"1 hour"_s);
    add("every unit spelling: minute", u"1 minute"_s, 60, u"1 minute"_s);
    add("every unit spelling: second", u"15 second"_s, 15, u"15 second"_s);
    add("every unit spelling: sec", u"15 sec"_s, 15, u"15 sec"_s);
    none("hyphenated unit", u"a 10-minute simmer"_s);
    none("unit followed by letters", u"10 minutesx"_s);
    none("unit followed by underscore", u"10 min_"_s);
    none("unit followed by digit", u"10 min2"_s);
    add("unit followed by punctuation", u"Bake 10 min."_s, 600, u"10 min"_s);
    // A number may start in the middle of a word, but a unit may not run on into further ASCII
    // letters, digits or an underscore, as the rows above show.
    add("number inside a word", u"x10 minutes"_s, 600, u"10 minutes"_s);
    // The comma ends the first number, so the time is read from the 5 alone: 5 * 3600 = 18000.
    add("comma is no decimal point", u"1,5 hours"_s, 18000, u"5 hours"_s);
    add("slash fraction read from last number", u"1 1/2 hours"_s, 7200, u"2 hours"_s);
    // A number takes one decimal point. After "1.5" comes another point, not a unit, so the search
    // resumes at "5.3", and 5.3 * 3600 = 19080.
    add("second decimal point starts over", u"1.5.3 hours"_s, 19080, u"5.3 hours"_s);
    add("point without digits", u"1. 5 hours"_s, 18000, u"5 hours"_s);
    // "2-3" is followed by a hyphen rather than a unit. The search must resume at the 3, not after
    // it, or the range "3-4 minutes" would be missed.
    add("failed range retried from its second number", u"2-3-4 minutes"_s, 180, u"3-4 minutes"_s);
    // Both limits are inclusive and apply to the rounded seconds. So 9.5 rounds to 10 and is
    // accepted, 9.4 rounds to 9 and is not; likewise 43200.4 passes, and 43200.5 becomes 43201 and
    // fails.
    add("ten seconds inclusive", u"10 seconds"_s, 10, u"10 seconds"_s);
    add("twelve hours inclusive", u"12 hours"_s, 43200, u"12 hours"_s);
    add("half rounds up", u"9.5 seconds"_s, 10, u"9.5 seconds"_s);
    none("below half rounds down", u"9.4 seconds"_s);
    none("just over twelve hours", u"12.01 hours"_s);
    none("zero minutes", u"0 minutes"_s);
    add("43200.4 seconds rounds to limit", u"43200.4 seconds"_s, 43200, u"43200.4 seconds"_s);
    none("43200.5 seconds rounds over", u"43200.5 seconds"_s);
    // Exact halves, which binary floating point puts just below the half: 1.025 * 60 = 61.5,
    // 0.14125 * 3600 = 508.5, 2.675 * 60 = 160.5.
    add("exact half of a decimal minute", u"1.025 minutes"_s, 62, u"1.025 minutes"_s);
    add("exact half of a decimal hour", u"0.14125 hours"_s, 509, u"0.14125 hours"_s);
    add("another exact half", u"2.675 min"_s, 161, u"2.675 min"_s);
    // As a double this number is the same as 1.025, so the two rows can differ only if the decimal
    // digits are worked out exactly: 61.49... rounds to 61, while 61.5 rounds to 62.
    add("just below the half", u"1.0249999999999999999999 minutes"_s, 61,
        u"1.0249999999999999999999 minutes"_s);
    add("just above the half", u"0.1412500000000000000001 hours"_s, 509,
        u"0.1412500000000000000001 hours"_s);
    add("long fraction of seconds", u"9.50000000000000000000000000000 seconds"_s, 10,
        u"9.50000000000000000000000000000 seconds"_s);
    // Read as a double this would become 9.5 and round up to the accepted 10. Worked out exactly
    // it stays below the half, gives 9 and is refused.
    none("long fraction just under the half", u"9.49999999999999999999999999999 seconds"_s);
    add("leading zeros", u"000000000012 minutes"_s, 720, u"000000000012 minutes"_s);
    none("six-digit seconds", u"100000 seconds"_s);
    // 0.0028 * 3600 = 10.08, which rounds to 10 and just reaches the lower limit.
    add("tiny fraction of an hour", u"0.0028 hours"_s, 10, u"0.0028 hours"_s);
    add("no-break space", u"2\u00A0minutes"_s, 120, u"2\u00A0minutes"_s);
    add("line separator is white space", u"2\u2028minutes"_s, 120, u"2\u2028minutes"_s);
    // White space here covers more than the ASCII kinds, and several characters of it may stand
    // between number and unit.
    add("ideographic space and BOM", u"2\u3000\uFEFFmin"_s, 120, u"2\u3000\uFEFFmin"_s);
    add("mixed white space around joiner", u"2\t\u2013\u202F3\r\nmin"_s, 120,
        u"2\t\u2013\u202F3\r\nmin"_s);
    // Both this character and the zero width space below are easily taken for white space. They
    // separate number and unit here, so no time is found.
    none("mongolian vowel separator is not white space", u"2\u180Eminutes"_s);
    none("zero width space is not white space", u"2\u200Bminutes"_s);
    none("long s is not s, dotless i is not i", u"10 \u017Fecs, 10 m\u0131n"_s);
    // An accented letter is not a word character, so the unit ends before it and the label leaves
    // it out.
    add("non-ASCII letter ends the unit", u"10 min\u00E9"_s, 600, u"10 min"_s);
    none("arabic-indic digits are not digits", u"\u0661\u0660 minutes"_s);
    add("surrogate pair before the time", u"\U0001F35C 15 mins"_s, 900, u"15 mins"_s);
}

// The label is checked as well as the seconds, because different spellings can give the same
// duration.
void TstTextRules::findStepTime() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(qint64, seconds);
    QFETCH(QString, label);

    const std::optional<StepTime> time = ::findStepTime(text);
    QCOMPARE(time.has_value(), found);
    if (found) {
        QCOMPARE(time->duration.count(), seconds);
        QCOMPARE(time->label, label);
    }
}

// Fractions are cut off, not rounded. Hours appear from 3600 seconds on, and from then the minutes
// are padded to two digits.
void TstTextRules::formatClock_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("clock");

    QTest::newRow("zero") << 0.0 << u"0:00"_s;
    QTest::newRow("5 s") << 5.0 << u"0:05"_s;
    QTest::newRow("59.9 s drops the fraction") << 59.9 << u"0:59"_s;
    QTest::newRow("65 s") << 65.0 << u"1:05"_s;
    QTest::newRow("600 s") << 600.0 << u"10:00"_s;
    QTest::newRow("3599 s") << 3599.0 << u"59:59"_s;
    // Rounding would turn this into 1:00:00, a clock that shows a full hour too early.
    QTest::newRow("59 min 59.9 s") << 3599.9 << u"59:59"_s;
    QTest::newRow("one hour") << 3600.0 << u"1:00:00"_s;
    QTest::newRow("3725 s") << 3725.0 << u"1:02:05"_s;
    QTest::newRow("twelve hours") << 43200.0 << u"12:00:00"_s;
    // Hours are neither wrapped at a day nor limited to two digits.
    QTest::newRow("hundred hours") << 360000.0 << u"100:00:00"_s;
    QTest::newRow("negative") << -5.0 << u"0:00"_s;
    QTest::newRow("just below zero") << -0.4 << u"0:00"_s;
    // NaN compares false with everything, so a plain "less than zero" test would let it through to
    // the conversion.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << u"0:00"_s;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << u"0:00"_s;
}

void TstTextRules::formatClock() {
    QFETCH(double, seconds);
    QFETCH(QString, clock);
    QCOMPARE(::formatClock(seconds), clock);
}

// The same function takes durations of different units: 595700 ms is 595 whole seconds, or 9 * 60
// + 55, hence "9:55". Infinity ends at a fixed ceiling, whose 2500000000000000 hours make 9 *
// 10^18 seconds, still within a signed 64-bit integer.
void TstTextRules::formatClockDurations() {
    QCOMPARE(::formatClock(4300ms), u"0:04"_s);
    QCOMPARE(::formatClock(595700ms), u"9:55"_s);
    QCOMPARE(::formatClock(-1ms), u"0:00"_s);
    QCOMPARE(::formatClock(3725s), u"1:02:05"_s);
    QCOMPARE(::formatClock(61min), u"1:01:00"_s);
    QCOMPARE(::formatClock(std::chrono::duration<double>(59.9)), u"0:59"_s);
    // Out-of-range values must still give a clock, not undefined behaviour.
    QCOMPARE(::formatClock(std::numeric_limits<double>::infinity()), u"2500000000000000:00:00"_s);
}

// When a sauce is given, recipe lines with the word "batch" are left out and the sauce's
// ingredients follow the remaining lines.
void TstTextRules::shoppingLinesFor_data() {
    QTest::addColumn<QStringList>("recipeLines");
    QTest::addColumn<bool>("withSauce");
    QTest::addColumn<QStringList>("expected");

    const QStringList recipeLines{u"200 g fresh noodles"_s, u"3 tbsp tare from the master batch"_s,
                                  u"1 green onion"_s};
    QTest::newRow("batch line replaced by sauce lines")
        << recipeLines << true
        << QStringList{u"200 g fresh noodles"_s, u"1 green onion"_s, u"1 cup soy sauce"_s,
                       u"1/2 cup mirin"_s};
    // Without a sauce there is nothing to put in place of the batch line, so it has to stay or the
    // tare would vanish from the list.
    QTest::newRow("no sauce keeps every line") << recipeLines << false << recipeLines;
    // Case is ignored and a hyphen ends a word, so "batch-cooked rice", "1 BATCH tare" and "Batch"
    // go. In the four lines kept, letters, a digit or an underscore run on from the word.
    QTest::newRow("whole word only")
        << QStringList{u"2 batches of stock"_s,
                       u"Batchelor's peas"_s,
                       u"batch-cooked rice"_s,
                       u"1 BATCH tare"_s,
                       u"rebatch"_s,
                       u"batch_2"_s,
                       u"Batch"_s}
        << true
        << QStringList{u"2 batches of stock"_s, u"Batchelor's peas"_s, u"rebatch"_s, u"batch_2"_s,
                       u"1 cup soy sauce"_s,    u"1/2 cup mirin"_s};
    // The accented letters leave "batch" standing alone, so that line goes. The second line has a
    // Cyrillic letter in the middle that only looks like a t, so it stays.
    QTest::newRow("non-ASCII letters are boundaries")
        << QStringList{u"\u00E9batch\u00E9"_s, u"ba\u0442ch"_s} << true
        << QStringList{u"ba\u0442ch"_s, u"1 cup soy sauce"_s, u"1/2 cup mirin"_s};
    QTest::newRow("lines kept as stored, empty ones too")
        << QStringList{u"  1 egg "_s, QString()} << true
        << QStringList{u"  1 egg "_s, QString(), u"1 cup soy sauce"_s, u"1/2 cup mirin"_s};
}

// A null pointer is how the caller says that there is no sauce.
void TstTextRules::shoppingLinesFor() {
    QFETCH(QStringList, recipeLines);
    QFETCH(bool, withSauce);
    QFETCH(QStringList, expected);

    Recipe recipe;
    recipe.ingredients = recipeLines;
    Sauce sauce;
    sauce.ingredients = {u"1 cup soy sauce"_s, u"1/2 cup mirin"_s};
    QCOMPARE(::shoppingLinesFor(recipe, withSauce ? &sauce : nullptr), expected);
}

void TstTextRules::scaledShoppingLines() {
    Recipe recipe;
    recipe.ingredients = {u"200 g fresh noodles"_s, u"3 tbsp tare from the master batch"_s,
                          u"1 green onion"_s, u"Black pepper"_s};
    Sauce sauce;
    sauce.ingredients = {u"1 cup soy sauce"_s, u"1/2 cup mirin"_s};
    // The factor is counted in halves, so 4 halves make 2. The result must be checked or known to
    // hold a value before it is dereferenced, as it is for this constant.
    const ScaleFactor twice = *ScaleFactor::fromHalves(4);

    // The batch line goes first, from the lines as stored; the rest are scaled; the sauce's
    // own lines are a batch and stay as they are.
    QCOMPARE(::shoppingLinesFor(recipe, &sauce, twice),
             (QStringList{u"400 g fresh noodles"_s, u"2 green onions"_s, u"Black pepper"_s,
                          u"1 cup soy sauce"_s, u"1/2 cup mirin"_s}));
    // Without the sauce the line that takes from the batch is scaled like any other.
    QCOMPARE(::shoppingLinesFor(recipe, nullptr, twice),
             (QStringList{u"400 g fresh noodles"_s, u"6 tbsp tare from the master batch"_s,
                          u"2 green onions"_s, u"Black pepper"_s}));
    // A default factor must change nothing, so the scaled call has to agree with the plain one.
    QCOMPARE(::shoppingLinesFor(recipe, &sauce, ScaleFactor()), ::shoppingLinesFor(recipe, &sauce));
}

// The table stores the label's length instead of the label, which spares a second copy of the
// megabyte-long texts.
void TstTextRules::hostileStepTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qsizetype>("labelLength");

    constexpr qsizetype kMegabyte = 1 << 20;
    // A 1 with 499 zeros fits no built-in integer and is beyond the range of a double, so it must
    // be refused without overflowing on the way.
    QTest::newRow("500-digit number")
        << (u"1"_s + QString(499, u'0') + u" seconds"_s) << false << qint64(0) << qsizetype(0);
    // The first time is over the limit, which ends the search, so the 5 minutes after it must not
    // be returned.
    QTest::newRow("500 nines in minutes") << (QString(500, u'9') + u" minutes then 5 minutes"_s)
                                          << false << qint64(0) << qsizetype(0);
    QTest::newRow("megabyte of digits without unit")
        << QString(kMegabyte, u'7') << false << qint64(0) << qsizetype(0);
    // Leading zeros do not count towards the size of the number: the value is 15 minutes, 900
    // seconds. The label keeps the zeros, plus the 6 characters of "15 min".
    QTest::newRow("megabyte of leading zeros") << (QString(kMegabyte, u'0') + u"15 min"_s) << true
                                               << qint64(900) << qsizetype(kMegabyte + 6);
    // The far digit adds far less than half a second, so 2 minutes remain. The label has "2.", the
    // zeros and "1 min", which is 2 + 5 = 7 more than the zeros.
    QTest::newRow("megabyte of decimals") << (u"2."_s + QString(kMegabyte, u'0') + u"1 min"_s)
                                          << true << qint64(120) << qsizetype(kMegabyte + 7);
    // The value is above zero but rounds to 0 seconds, below the lower limit of ten.
    QTest::newRow("vanishing fraction") << (u"0."_s + QString(kMegabyte, u'0') + u"1 hours"_s)
                                        << false << qint64(0) << qsizetype(0);
    QTest::newRow("megabyte of white space before the unit")
        << (u"5"_s + QString(kMegabyte, u' ') + u"min"_s) << true << qint64(300)
        << qsizetype(kMegabyte + 4);
    QTest::newRow("megabyte of white space, no unit")
        << (u"5"_s + QString(kMegabyte, u'\u00A0') + u"x 6"_s) << false << qint64(0)
        << qsizetype(0);
    // Each number opens a range that no unit ever closes. This row and the next ones would take
    // quadratic time if every failed attempt read the rest of the text again.
    QTest::newRow("ranges that never end")
        << u"1-"_s.repeated(kMegabyte / 2) << false << qint64(0) << qsizetype(0);
    QTest::newRow("to-ranges that never end")
        << u"1 to "_s.repeated(kMegabyte / 5) << false << qint64(0) << qsizetype(0);
    QTest::newRow("near-miss units")
        << u"1 minutesx 2 hourz 3 secss 4 h "_s.repeated(kMegabyte / 32) << false << qint64(0)
        << qsizetype(0);
    QTest::newRow("long word after every digit")
        << (u"1"_s + QString(kMegabyte, u'h')).repeated(2) << false << qint64(0) << qsizetype(0);
    QTest::newRow("digit-letter alternation")
        << u"1h"_s.repeated(kMegabyte / 2) << false << qint64(0) << qsizetype(0);
    QTest::newRow("decimal points everywhere")
        << u"1.1."_s.repeated(kMegabyte / 4) << false << qint64(0) << qsizetype(0);
    // Halves of surrogate pairs and a NUL are ordinary non-matching characters: the NUL does not
    // end the text, and the label stops before the stray half behind the unit.
    QTest::newRow("lone surrogates and NULs")
        << (QString(1000, QChar(0xD800)) + QChar(0) + u"20 secs"_s + QChar(0xDC00)) << true
        << qint64(20) << qsizetype(7);
    QTest::newRow("time at the end of a megabyte")
        << (u"stir, "_s.repeated(kMegabyte / 6) + u"then 3 min"_s) << true << qint64(180)
        << qsizetype(5);
}

// The length together with the containment check shows that the label was cut from the text, even
// where it is a megabyte long.
void TstTextRules::hostileStepTexts() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(qint64, seconds);
    QFETCH(qsizetype, labelLength);

    const std::optional<StepTime> time = ::findStepTime(text);
    QCOMPARE(time.has_value(), found);
    if (found) {
        QCOMPARE(time->duration.count(), seconds);
        QCOMPARE(time->label.size(), labelLength);
        QVERIFY(text.contains(time->label));
    }
}

void TstTextRules::hostileIngredientLines() {
    constexpr qsizetype kMegabyte = 1 << 20;
    // The first line is all excluded pairs, the second has only near misses and the third is one
    // long word. The fourth gives wine, as just its last one stands before vinegar, and the fifth
    // gives rum, because the broken surrogates before it are a boundary.
    const QStringList lines{
        u"wine vinegar "_s.repeated(kMegabyte / 13),
        u"win vinegar wines vinegars ales sakes "_s.repeated(kMegabyte / 38),
        QString(kMegabyte, u'a'),
        u"wine "_s.repeated(kMegabyte / 5) + u"vinegar"_s,
        QString(1000, QChar(0xDFFF)) + u"rum"_s,
    };
    QCOMPARE(::alcoholIn(lines), (QStringList{u"wine"_s, u"rum"_s}));

    // Neither line has "batch" as a whole word and the sauce has no ingredients, so the list must
    // equal the recipe's lines.
    Recipe recipe;
    recipe.ingredients = {u"batches "_s.repeated(kMegabyte / 8), QString(kMegabyte, u'b')};
    Sauce sauce;
    QCOMPARE(::shoppingLinesFor(recipe, &sauce), recipe.ingredients);
}

// Nothing here draws, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TstTextRules)
#include "tst_text_rules.moc"
