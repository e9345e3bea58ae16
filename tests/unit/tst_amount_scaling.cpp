/*
 * Tests how ingredient lines are rewritten when a recipe is made larger or smaller, and the fixed
 * set of factors that drives it. Most tests are tables of a line, a factor and the expected text,
 * each naming one rule for reading numbers, rounding, or fitting a noun to its amount. The last
 * test runs the shipped catalog through the same function and compares the result with a text file
 * that a person has read. The functions under test get all their input as arguments, so the tests
 * can run in any order.
 */
#include "core/amount_scaling.h"
#include "data/catalog_repository.h"
#include "domain/catalog.h"
#include "domain/scale_factor.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Makes the type known to Qt's meta-type system, which carries the factor column from the table to
// QFETCH.
Q_DECLARE_METATYPE(ScaleFactor)

namespace {

// Counts in halves, so 3 stands for 1.5. The result is dereferenced unchecked, so pass only 1, 2,
// 3, 4, 6 or 8.
ScaleFactor factor(int halves) {
    return *ScaleFactor::fromHalves(halves);
}

const ScaleFactor kHalf = factor(1);
const ScaleFactor kOne = factor(2);
const ScaleFactor kOneAndHalf = factor(3);
const ScaleFactor kDouble = factor(4);
const ScaleFactor kTriple = factor(6);

} // namespace

// The slot scaleIngredient hides the free function of that name inside the class, which is why the
// calls are written with a leading ::. The plural scaleIngredients has no such clash.
class TstAmountScaling final : public QObject {
    Q_OBJECT

private slots:
    void factors();
    void factorTexts_data();
    void factorTexts();

    void scaleIngredient_data();
    void scaleIngredient();
    void linesWithoutAmountNeverChange_data();
    void linesWithoutAmountNeverChange();
    void factorOneKeepsTheLine();
    void hostileLines_data();
    void hostileLines();

    void shippedCatalogReadsRight();
};

void TstAmountScaling::factors() {
    QList<double> values;
    for (const ScaleFactor f : ScaleFactor::all())
        values.append(f.value());
    // The order counts too: all() lists the factors from smallest to largest.
    QCOMPARE(values, (QList<double>{0.5, 1, 1.5, 2, 3, 4}));
    QVERIFY(ScaleFactor().isOne());
    QCOMPARE(ScaleFactor().value(), 1.0);
    // Lying between two factors is not enough: 5 halves would be 2.5, which is not in the set, and
    // 16 would be 8, beyond the largest.
    for (const int halves : {-1, 0, 5, 7, 9, 16})
        QVERIFY2(!ScaleFactor::fromHalves(halves), qPrintable(QString::number(halves)));
    // Includes values that exact halves cannot express, such as 0.25, and NaN and infinity, which
    // must give no factor instead of the nearest one.
    for (const double value : {0.0, 0.25, 2.5, 5.0, -1.0, qQNaN(), qInf()})
        QVERIFY2(!ScaleFactor::fromValue(value), qPrintable(QString::number(value)));
    QCOMPARE(ScaleFactor::fromValue(1.5), kOneAndHalf);
}

// The decimal text is the one that can be read back, while the label uses fraction glyphs. They
// differ only for 0.5 and 1.5.
void TstAmountScaling::factorTexts_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("value");

    QTest::newRow("half") << u"0.5"_s << u"\u00BD"_s << 0.5;
    QTest::newRow("one") << u"1"_s << u"1"_s << 1.0;
    QTest::newRow("one and a half") << u"1.5"_s << u"1\u00BD"_s << 1.5;
    QTest::newRow("two") << u"2"_s << u"2"_s << 2.0;
    QTest::newRow("three") << u"3"_s << u"3"_s << 3.0;
    QTest::newRow("four") << u"4"_s << u"4"_s << 4.0;
}

void TstAmountScaling::factorTexts() {
    QFETCH(QString, decimal);
    QFETCH(QString, label);
    QFETCH(double, value);

    const std::optional<ScaleFactor> f = ScaleFactor::fromDecimal(decimal);
    QVERIFY(f);
    QCOMPARE(f->value(), value);
    QCOMPARE(f->decimal(), decimal);
    QCOMPARE(f->label(), label);
    // Only the exact decimal text names a factor.
    for (const QString &other : {u" "_s + decimal, decimal + u"0"_s, u"+"_s + decimal, label})
        QVERIFY2(!ScaleFactor::fromDecimal(other) || other == decimal, qPrintable(other));
    // The loop above skips a text equal to the decimal because whole factors have the same label
    // and decimal, such as "2". Here the texts have a readable value or none at all, and are
    // refused either way: "2.0" is not "2".
    QVERIFY(!ScaleFactor::fromDecimal(u".5"_s));
    QVERIFY(!ScaleFactor::fromDecimal(u"2.0"_s));
    QVERIFY(!ScaleFactor::fromDecimal(u""_s));
}

// Each expected text follows from three things: the amount times the factor, the way its unit is
// written, and whether the noun after it is singular or plural.
void TstAmountScaling::scaleIngredient_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<ScaleFactor>("factor");
    QTest::addColumn<QString>("scaled");

    // Number forms.
    QTest::newRow("integer") << u"2 eggs"_s << kTriple << u"6 eggs"_s;
    QTest::newRow("decimal") << u"1.5 kg pork bones"_s << kHalf << u"0.75 kg pork bones"_s;
    // 1/2 times 0.5 is 0.25. A spoon measure takes a glyph, even though the line was typed with a
    // slash.
    QTest::newRow("fraction") << u"1/2 tsp salt"_s << kHalf << u"\u00BC tsp salt"_s;
    QTest::newRow("exactly 1/2 at x2")
        << u"Zest of 1/2 yuzu or lemon"_s << kDouble << u"Zest of 1 yuzu or lemon"_s;
    // Read as the single number 1.5, which halves to 0.75. Taken as two numbers, it would give ½
    // and ¼ side by side.
    QTest::newRow("mixed number") << u"1 1/2 tsp sugar"_s << kHalf << u"\u00BE tsp sugar"_s;
    QTest::newRow("mixed number doubled") << u"1 1/2 tsp sugar"_s << kDouble << u"3 tsp sugar"_s;
    // The amount goes from ½ to 1½ and passes one, so the onion becomes plural.
    QTest::newRow("vulgar fraction alone")
        << u"\u00BD onion, sliced"_s << kTriple << u"1\u00BD onions, sliced"_s;
    QTest::newRow("vulgar after a whole number")
        << u"1\u00BD tsp cumin"_s << kDouble << u"3 tsp cumin"_s;
    QTest::newRow("vulgar after a space")
        << u"1 \u00BD cups stock"_s << kDouble << u"3 cups stock"_s;
    QTest::newRow("vulgar third") << u"\u2153 cup mirin"_s << kTriple << u"1 cup mirin"_s;
    QTest::newRow("unit glued to the number")
        << u"200g noodles"_s << kOneAndHalf << u"300g noodles"_s;
    QTest::newRow("every amount of a line")
        << u"1 tsp salt and 1 tbsp olive oil for the chicken"_s << kTriple
        << u"3 tsp salt and 3 tbsp olive oil for the chicken"_s;
    // Both the count and the total weight in brackets scale. Compare the duck breasts further
    // down, where "each" keeps the weight as it is.
    QTest::newRow("amount in brackets")
        << u"2 portions fresh ramen noodles (about 260 g)"_s << kHalf
        << u"1 portion fresh ramen noodles (about 130 g)"_s;

    // Ranges: both ends, the joiner as written.
    QTest::newRow("range with en dash")
        << u"2\u20133 tbsp chili oil"_s << kDouble << u"4\u20136 tbsp chili oil"_s;
    // The ends are scaled separately, 2 to 1 and 3 to 1½, and the hyphen between them is kept.
    QTest::newRow("range with hyphen") << u"2-3 scallions"_s << kHalf << u"1-1\u00BD scallions"_s;
    QTest::newRow("range with to")
        << u"2 to 3 sprigs thyme"_s << kTriple << u"6 to 9 sprigs thyme"_s;
    QTest::newRow("range with spaces")
        << u"200 \u2013 250 g noodles"_s << kHalf << u"100 \u2013 125 g noodles"_s;
    QTest::newRow("range of fractions")
        << u"1/2-1 tsp chili flakes"_s << kDouble << u"1-2 tsp chili flakes"_s;
    // The ends become ½ and 1. The noun follows the upper one, so it is singular.
    QTest::newRow("range agrees with its upper end") << u"1-2 eggs"_s << kHalf << u"\u00BD-1 egg"_s;
    // The word "to" joins a range only if a number follows it, so here the 2 is a plain amount.
    QTest::newRow("to without a number is no range")
        << u"2 to taste"_s << kDouble << u"4 to taste"_s;

    // Measures that do not grow with the batch.
    QTest::newRow("centimetres") << u"800 g beef shank, cut into 4 cm chunks"_s << kDouble
                                 << u"1600 g beef shank, cut into 4 cm chunks"_s;
    // Only the leek count grows. The last part is a trap: "3 in strips" has "in" right after a
    // number, so it reads as inches and stays.
    QTest::newRow("millimetres, metres, inches")
        << u"1 leek in 5 mm rings, 1 m of string, 2 inch ginger, 3 in strips"_s << kTriple
        << u"3 leeks in 5 mm rings, 1 m of string, 2 inch ginger, 3 in strips"_s;
    QTest::newRow("length range") << u"cut into 4\u20135 cm lengths"_s << kDouble
                                  << u"cut into 4\u20135 cm lengths"_s;
    // A number before a degree sign or the word "degrees" is left alone, with or without a blank
    // between. The oil in the same line still halves.
    QTest::newRow("temperatures") << u"1 litre oil at 180\u00B0C, 350 \u00B0F or 170 degrees"_s
                                  << kHalf
                                  << u"0.5 litres oil at 180\u00B0C, 350 \u00B0F or 170 degrees"_s;
    QTest::newRow("percentage") << u"200 g ground pork (20% fat)"_s << kHalf
                                << u"100 g ground pork (20% fat)"_s;
    // Two numbers stand close together here: the 400 ml doubles, but the 2 belongs to "percent"
    // and stays.
    QTest::newRow("percent word") << u"400 ml 2 percent milk"_s << kDouble
                                  << u"800 ml 2 percent milk"_s;
    QTest::newRow("times") << u"2 eggs, boiled 6 minutes, rested 1 hr and 2\u20133 hours cold"_s
                           << kDouble
                           << u"4 eggs, boiled 6 minutes, rested 1 hr and 2\u20133 hours cold"_s;
    // The word "each" ties the weight to one piece, so more pieces do not make it heavier.
    QTest::newRow("weight of each piece") << u"2 duck breasts (about 300 g each)"_s << kDouble
                                          << u"4 duck breasts (about 300 g each)"_s;
    // A hyphen followed by a word makes the number part of a name or size. A hyphen followed by
    // another number would make a range.
    QTest::newRow("number joined to a word")
        << u"1 tsp 5-spice and a 2-inch piece ginger"_s << kTriple
        << u"3 tsp 5-spice and a 2-inch piece ginger"_s;

    // Metric amounts: decimals, whole grams and millilitres from 10.
    QTest::newRow("kilograms below one") << u"1 kg short ribs"_s << kHalf << u"0.5 kg short ribs"_s;
    QTest::newRow("kilograms whole") << u"1.5 kg bones"_s << kDouble << u"3 kg bones"_s;
    // 1.25 times 0.5 is 0.625, which goes up to 0.63 at two places.
    QTest::newRow("two places, halves up") << u"1.25 kg bones"_s << kHalf << u"0.63 kg bones"_s;
    // 62.5 is above ten, so it is rounded to a whole number, with the half going up.
    QTest::newRow("grams rounded whole from ten")
        << u"125 g cherry tomatoes"_s << kHalf << u"63 g cherry tomatoes"_s;
    // The rule looks at the result and not at the input: 15 g starts above ten, but 7.5 is below
    // it and keeps its decimal.
    QTest::newRow("grams below ten keep a decimal")
        << u"15 g rock sugar and 5 g wood ear"_s << kHalf
        << u"7.5 g rock sugar and 2.5 g wood ear"_s;
    QTest::newRow("millilitres rounded whole") << u"25 ml sake"_s << kHalf << u"13 ml sake"_s;
    QTest::newRow("millilitres decimal below ten")
        << u"5 ml fish sauce"_s << kHalf << u"2.5 ml fish sauce"_s;
    // Typed as a fraction, but kilograms are written in decimals, so 0.25 appears and not ¼.
    QTest::newRow("metric never takes fractions") << u"1/2 kg pork"_s << kHalf << u"0.25 kg pork"_s;
    QTest::newRow("litres agree") << u"2.5 litres water"_s << kHalf << u"1.25 litres water"_s;
    QTest::newRow("litre to litres")
        << u"1 litre chicken stock"_s << kTriple << u"3 litres chicken stock"_s;
    QTest::newRow("litres to litre")
        << u"2 litres cold water"_s << kHalf << u"1 litre cold water"_s;
    // Any litre amount other than 1 takes the plural, even 0.5. Cups differ: half a cup stays
    // singular.
    QTest::newRow("half a litre in decimals")
        << u"1 litre chicken stock"_s << kHalf << u"0.5 litres chicken stock"_s;
    QTest::newRow("capital L") << u"1.2 L water"_s << kHalf << u"0.6 L water"_s;

    // Spoons, cups and counts: whole numbers and common fractions, else decimals.
    QTest::newRow("half a spoon") << u"1 tbsp butter"_s << kHalf << u"\u00BD tbsp butter"_s;
    QTest::newRow("spoon decimal written as fraction")
        << u"1.5 tsp black pepper"_s << kHalf << u"\u00BE tsp black pepper"_s;
    QTest::newRow("an eighth") << u"1/4 tsp cayenne"_s << kHalf << u"\u215B tsp cayenne"_s;
    // 0.25 times 1.5 is 0.375, exactly three eighths.
    QTest::newRow("three eighths")
        << u"1/4 small cabbage"_s << kOneAndHalf << u"\u215C small cabbage"_s;
    // 0.33 doubled is 0.66, about 0.007 short of two thirds, so the glyph is used.
    QTest::newRow("within 0.02 of two thirds")
        << u"0.33 cup soy sauce"_s << kDouble << u"\u2154 cup soy sauce"_s;
    // 1.99 is 0.01 away from 2, so it is written as the whole number.
    QTest::newRow("within 0.02 of a whole") << u"0.995 tsp salt"_s << kDouble << u"2 tsp salt"_s;
    // 2.1 is 0.1 from 2 and 0.025 from 2⅛, both more than 0.02, so the decimal stays.
    QTest::newRow("not near a fraction") << u"0.7 tsp salt"_s << kTriple << u"2.1 tsp salt"_s;
    // 2.97 misses 3 by 0.03. Together with the row that gives 2, it marks both sides of the limit.
    QTest::newRow("just outside 0.02") << u"0.99 tsp salt"_s << kTriple << u"2.97 tsp salt"_s;
    QTest::newRow("cups agree") << u"1 cup dashi"_s << kDouble << u"2 cups dashi"_s;
    QTest::newRow("cups to cup") << u"2 cups dashi"_s << kHalf << u"1 cup dashi"_s;
    QTest::newRow("half a cup") << u"1 cup dashi"_s << kHalf << u"\u00BD cup dashi"_s;

    // Grammar of the count word.
    QTest::newRow("eggs to egg") << u"2 eggs"_s << kHalf << u"1 egg"_s;
    QTest::newRow("egg to eggs") << u"1 egg"_s << kDouble << u"2 eggs"_s;
    // 1½ is above one and takes the plural; the next row shows ½ taking the singular.
    QTest::newRow("a fraction takes the plural above one")
        << u"3 eggs, beaten"_s << kHalf << u"1\u00BD eggs, beaten"_s;
    QTest::newRow("a fraction below one takes the singular")
        << u"1 onion, halved"_s << kHalf << u"\u00BD onion, halved"_s;
    // The noun that agrees is the unit right after the number. "nori" behind it is left as it is.
    QTest::newRow("unit word stays singular") << u"2 sheets nori"_s << kHalf << u"1 sheet nori"_s;
    QTest::newRow("one and a half sheets") << u"1 sheet nori, cut into strips"_s << kOneAndHalf
                                           << u"1\u00BD sheets nori, cut into strips"_s;
    QTest::newRow("portion") << u"2 portions frozen sanuki udon"_s << kHalf
                             << u"1 portion frozen sanuki udon"_s;
    QTest::newRow("after adjectives") << u"1 small onion, sliced paper-thin"_s << kDouble
                                      << u"2 small onions, sliced paper-thin"_s;
    // The comma between the adjectives does not end the phrase, so the search for the noun goes on
    // to "thighs".
    QTest::newRow("after a list of adjectives") << u"2 boneless, skinless chicken thighs"_s << kHalf
                                                << u"1 boneless, skinless chicken thigh"_s;
    // "lime" is singular after a count of 4, so it cannot be the counted noun and is passed over.
    // "leaves" agrees with 4 and stays plural at 2.
    QTest::newRow("a table word that does not agree is a modifier")
        << u"4 makrut lime leaves, torn"_s << kHalf << u"2 makrut lime leaves, torn"_s;
    // "bay" is kept and "leaves" becomes "leaf" at 1, while the second amount, 1½, keeps its own
    // noun plural.
    QTest::newRow("modifier kept, head word agrees")
        << u"2 bay leaves and 3 sprigs thyme"_s << kHalf
        << u"1 bay leaf and 1\u00BD sprigs thyme"_s;
    QTest::newRow("irregular plurals")
        << u"1 tomato and 1 bunch cilantro"_s << kDouble << u"2 tomatoes and 2 bunches cilantro"_s;
    QTest::newRow("capital kept") << u"2 Eggs"_s << kHalf << u"1 Egg"_s;
    // Without a known plural the noun is not touched; only the number changes.
    QTest::newRow("words outside the table stay")
        << u"2 star anise and 8 raw shrimp"_s << kHalf << u"1 star anise and 4 raw shrimp"_s;
    // The search from the first amount must stop at "or". Otherwise the new count of 2 yuzu would
    // reach the lemon and make it plural, although its own amount is now 1.
    QTest::newRow("the phrase ends at a joining word")
        << u"1 yuzu or 1/2 lemon, peel in thin strips and 1 tsp juice"_s << kDouble
        << u"2 yuzu or 1 lemon, peel in thin strips and 2 tsp juice"_s;
    // "zucchini" has no table word, so only its number changes, and the search does not run on to
    // the leek, which has its own count.
    QTest::newRow("a count without a table word")
        << u"1 zucchini (about 200 g), diced, and 1 leek"_s << kDouble
        << u"2 zucchini (about 400 g), diced, and 2 leeks"_s;
    QTest::newRow("counts inside a line") << u"4 scallions, 2 whole and 2 finely sliced"_s << kHalf
                                          << u"2 scallions, 1 whole and 1 finely sliced"_s;
    // One of two oranges is half of them and both is all. The share stays the same at any factor,
    // so at four oranges "one" becomes "half" and "both" becomes "all".
    QTest::newRow("a share of the count")
        << u"2 oranges, zest of one and juice of both"_s << kDouble
        << u"4 oranges, zest of half and juice of all"_s;
    // The same words come out at one orange, where "both" would no longer make sense.
    QTest::newRow("a share of the count halved")
        << u"2 oranges, zest of one and juice of both"_s << kHalf
        << u"1 orange, zest of half and juice of all"_s;
}

void TstAmountScaling::scaleIngredient() {
    QFETCH(QString, line);
    QFETCH(ScaleFactor, factor);
    QFETCH(QString, scaled);

    QCOMPARE(::scaleIngredient(line, factor), scaled);
}

void TstAmountScaling::linesWithoutAmountNeverChange_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("pepper") << u"Black pepper"_s;
    QTest::newRow("handful") << u"A handful of basil leaves"_s;
    QTest::newRow("number word") << u"Juice of one lime"_s;
    // "one" and "both" are reworded only when the line has a count in digits to be a share of.
    // "An" does not give one.
    QTest::newRow("counted phrase without a count")
        << u"An orange, zest of one and juice of both"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("non-Latin") << u"Vietnamese coriander (rau r\u0103m) or mint"_s;
}

void TstAmountScaling::linesWithoutAmountNeverChange() {
    QFETCH(QString, line);
    for (const ScaleFactor f : ScaleFactor::all())
        QCOMPARE(::scaleIngredient(line, f), line);
}

void TstAmountScaling::factorOneKeepsTheLine() {
    // Factor 1 writes nothing back: no fraction glyphs, no rounding.
    const QStringList lines{u"1/2 tsp salt"_s, u"125.555 g pork"_s, u"0.33 cup mirin"_s,
                            u"2 oranges, zest of one and juice of both"_s};
    // Running these through the rules would change them: 125.555 g would round to 126 g and 1/2
    // would turn into a glyph.
    for (const QString &line : lines)
        QCOMPARE(::scaleIngredient(line, kOne), line);
    QCOMPARE(scaleIngredients(lines, kOne), lines);
    // The same lines doubled show that the rules do apply to them: 251.11 g becomes 251 g, and
    // 0.66 cup becomes ⅔.
    QCOMPARE(scaleIngredients(lines, kDouble),
             (QStringList{u"1 tsp salt"_s, u"251 g pork"_s, u"\u2154 cup mirin"_s,
                          u"4 oranges, zest of half and juice of all"_s}));
}

// Lines with odd numbers. One that cannot be read as an amount must come back exactly as typed,
// while the rest are doubled as usual.
void TstAmountScaling::hostileLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("doubled");

    // Ten digits are too many to be read as an amount, so the line is unchanged. The next row
    // shows that nine still scale.
    QTest::newRow("ten digits") << u"1234567890 g salt"_s << u"1234567890 g salt"_s;
    QTest::newRow("nine digits") << u"123456789 g salt"_s << u"246913578 g salt"_s;
    QTest::newRow("long decimal places") << u"1.1234567 kg"_s << u"1.1234567 kg"_s;
    // A zero denominator gives no value, so neither half of the fraction is touched.
    QTest::newRow("division by zero") << u"1/0 cup water"_s << u"1/0 cup water"_s;
    // The value is about 1000.001, and doubled it is within 0.02 of 2000. "cup" was already
    // singular after a large amount, so it does not agree with its count and is left alone.
    QTest::newRow("huge fraction") << u"999999999/999999 cup"_s << u"2000 cup"_s;
    QTest::newRow("number inside a word")
        << u"vitamin B12 and 2nd egg"_s << u"vitamin B12 and 2nd egg"_s;
    QTest::newRow("version-like") << u"v1.5 or 1.2.3"_s << u"v1.5 or 1.2.3"_s;
    // Neither side of the comma may be scaled by itself: doubling the parts would give 2,1000.
    QTest::newRow("thousands separator") << u"1,500 g flour"_s << u"1,500 g flour"_s;
    // The joiner is the last word, so looking for the upper end of a range must stop at the end of
    // the line.
    QTest::newRow("dangling joiner") << u"2 to"_s << u"4 to"_s;
    QTest::newRow("dangling dash") << u"2\u2013"_s << u"4\u2013"_s;
    QTest::newRow("lone glyph") << u"\u00BD"_s << u"1"_s;
    QTest::newRow("degree sign at the end") << u"180\u00B0"_s << u"180\u00B0"_s;
    QTest::newRow("hyphen at the end") << u"2-"_s << u"4-"_s;
    // This emoji takes two UTF-16 code units, which must stay together when the line is put back.
    QTest::newRow("surrogate pair after a number")
        << u"2 \U0001F95A eggs"_s << u"4 \U0001F95A eggs"_s;
    // Zero stays zero, but the amount is written anew, so 0.0 becomes 0.
    QTest::newRow("zeros") << u"0 g sugar and 0.0 tsp salt"_s << u"0 g sugar and 0 tsp salt"_s;
}

void TstAmountScaling::hostileLines() {
    QFETCH(QString, line);
    QFETCH(QString, doubled);
    QCOMPARE(::scaleIngredient(line, kDouble), doubled);
}

// Every ingredient line of the shipped bowls at ×½, ×2 and ×3, as a person read them, kept in a
// file beside the tests: a change of the rules that changes what a cook reads shows here.
void TstAmountScaling::shippedCatalogReadsRight() {
    const CatalogLoadResult loaded = CatalogRepository().load();
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QString actual;
    int lines = 0;
    for (const Recipe &recipe : loaded.catalog->recipes()) {
        // A heading for each recipe and the original line above its scaled forms make the file
        // readable from top to bottom.
        actual += u"# "_s + recipe.name + u'\n';
        for (const QString &line : recipe.ingredients) {
            ++lines;
            actual += line + u'\n';
            for (const ScaleFactor f : {kHalf, kDouble, kTriple})
                actual += u"  \u00D7"_s + f.label() + u' ' + ::scaleIngredient(line, f) + u'\n';
        }
    }
    // Guards against a catalog that loads only in part. It comes before the writing step below, so
    // when lines are added or removed this number has to be changed first.
    QCOMPARE(lines, 340);

    QFile file(QStringLiteral(BROTHWELL_FIXTURES_DIR "/scaling/shipped_lines.txt"));
    // After a change of the rules or the catalog: write the new lines, read every one of them
    // as a cook would, and keep them only when they read right.
    if (qEnvironmentVariableIsSet("BROTHWELL_WRITE_SCALED_LINES")) {
        // Replaces the whole file, so the old expected lines are gone once this opens.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        // Ends the test as skipped, so a run that writes the file never counts as a pass.
        QSKIP("written; read them before keeping them");
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList got = actual.split(u'\n');
    // Stops at the shorter list so that neither index runs past its end. Comparing line by line
    // lets the failure name the first line that differs.
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i) {
        if (got.at(i) != expected.at(i))
            QFAIL(qPrintable(u"line %1: got \"%2\", read as right: \"%3\""_s.arg(i + 1).arg(
                got.at(i), expected.at(i))));
    }
    // Catches lines missing or left over at the end, which the loop cannot see.
    QCOMPARE(got.size(), expected.size());
}

// Runs on a core application without a window system, which is enough because nothing here is
// drawn.
QTEST_GUILESS_MAIN(TstAmountScaling)
#include "tst_amount_scaling.moc"
