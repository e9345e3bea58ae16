/*
 * Checks how the amounts in an ingredient line are rewritten when a recipe is scaled, comparing
 * whole strings so that words which should stay untouched are checked too. Tables of rows feed
 * short test bodies that call the scaling functions with a line and a factor. Separate tables
 * cover ordinary lines, amounts that rounding moved, lines without an amount and malformed input.
 * The last test sends the shipped catalog through the same code and compares the result with a
 * stored text. The tests share nothing but constant factors, so each can run alone.
 */
#include "core/amount_scaling.h"
#include "data/catalog_repository.h"
#include "domain/catalog.h"
#include "domain/scale_factor.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets addColumn and QFETCH carry a ScaleFactor through Qt's meta-type system. The macro has to
// stand outside any namespace and ahead of the tables that use the type.
Q_DECLARE_METATYPE(ScaleFactor)

namespace {

// The argument counts halves, so 3 gives 1.5. The result is dereferenced unchecked: pass only 1,
// 2, 3, 4, 6 or 8, the counts that name a factor.
ScaleFactor factor(int halves) {
    return *ScaleFactor::fromHalves(halves);
}

const ScaleFactor kHalf = factor(1);
const ScaleFactor kOne = factor(2);
const ScaleFactor kOneAndHalf = factor(3);
const ScaleFactor kDouble = factor(4);
const ScaleFactor kTriple = factor(6);
const ScaleFactor kFourfold = factor(8);

} // namespace

// Qt Test runs the private slots in order of declaration. Before a slot it calls the one with the
// same name plus _data, then runs the slot once for each row; a misspelt suffix would break that
// pairing.
class TstAmountScaling final : public QObject {
    Q_OBJECT

private slots:
    void factors();
    void factorTexts_data();
    void factorTexts();

    void scaleIngredient_data();
    void scaleIngredient();
    void roughAmounts_data();
    void roughAmounts();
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
    // The order counts as well as the values. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(values, (QList<double>{0.5, 1, 1.5, 2, 3, 4}));
    QVERIFY(ScaleFactor().isOne());
    QCOMPARE(ScaleFactor().value(), 1.0);
    // 5 and 7 are 2.5 and 3.5, gaps inside the supported range, so a check of the two limits alone
    // would not pass here.
    for (const int halves : {-1, 0, 5, 7, 9, 16})
        QVERIFY2(!ScaleFactor::fromHalves(halves), qPrintable(QString::number(halves)));
    // NaN compares false with everything, so a test such as "below 0.5 or above 4" would let it
    // through.
    for (const double value : {0.0, 0.25, 2.5, 5.0, -1.0, qQNaN(), qInf()})
        QVERIFY2(!ScaleFactor::fromValue(value), qPrintable(QString::number(value)));
    QCOMPARE(ScaleFactor::fromValue(1.5), kOneAndHalf);
}

// The decimal text is what gets parsed and written back; the label is the form with a fraction
// glyph. They differ only for 0.5 and 1.5.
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
    // For whole factors the label is the decimal text itself, which is why the loop below excuses
    // a candidate equal to it.
    QCOMPARE(f->label(), label);
    // Only the exact decimal text names a factor.
    for (const QString &other : {u" "_s + decimal, decimal + u"0"_s, u"+"_s + decimal, label})
        QVERIFY2(!ScaleFactor::fromDecimal(other) || other == decimal, qPrintable(other));
    // The right value in another spelling is refused too: .5 is not 0.5 and 2.0 is not 2.
    QVERIFY(!ScaleFactor::fromDecimal(u".5"_s));
    QVERIFY(!ScaleFactor::fromDecimal(u"2.0"_s));
    QVERIFY(!ScaleFactor::fromDecimal(u""_s));
}

void TstAmountScaling::scaleIngredient_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<ScaleFactor>("factor");
    QTest::addColumn<QString>("scaled");

    // Number forms.
    QTest::newRow("integer") << u"2 eggs"_s << kTriple << u"6 eggs"_s;
    QTest::newRow("decimal") << u"1.5 kg pork bones"_s << kDouble << u"3 kg pork bones"_s;
    QTest::newRow("fraction") << u"1/2 tsp salt"_s << kHalf << u"\u00BC tsp salt"_s;
    QTest::newRow("exactly 1/2 at x2")
        << u"Zest of 1/2 yuzu or lemon"_s << kDouble << u"Zest of 1 yuzu or lemon"_s;
    QTest::newRow("mixed number") << u"1 1/2 tsp sugar"_s << kHalf << u"\u00BE tsp sugar"_s;
    QTest::newRow("vulgar fraction alone")
        << u"\u00BD onion, sliced"_s << kTriple << u"1\u00BD onions, sliced"_s;
    QTest::newRow("vulgar after a whole number")
        << u"1\u00BD tsp cumin"_s << kHalf << u"\u00BE tsp cumin"_s;
    QTest::newRow("vulgar after a space")
        << u"1 \u00BD cups stock"_s << kDouble << u"3 cups stock"_s;
    // A third tripled has to come out as exactly 1, with no trace of a repeating decimal.
    QTest::newRow("vulgar third") << u"\u2153 cup mirin"_s << kTriple << u"1 cup mirin"_s;
    QTest::newRow("unit glued to the number")
        << u"200g noodles"_s << kOneAndHalf << u"300g noodles"_s;
    QTest::newRow("every amount of a line")
        << u"1 tsp salt and 1 tbsp olive oil for the chicken"_s << kDouble
        << u"2 tsp salt and 2 tbsp olive oil for the chicken"_s;
    // A weight in brackets grows with the batch, 260 to 130, unless "each" follows it, as in the
    // duck breast row further down.
    QTest::newRow("amount in brackets")
        << u"2 portions fresh ramen noodles (about 260 g)"_s << kHalf
        << u"1 portion fresh ramen noodles (about 130 g)"_s;

    // Ranges: both ends, the joiner as written.
    QTest::newRow("range with en dash")
        << u"2\u20133 tbsp chili oil"_s << kDouble << u"4\u20136 tbsp chili oil"_s;
    QTest::newRow("range with hyphen") << u"2-3 scallions"_s << kHalf << u"1-1\u00BD scallions"_s;
    QTest::newRow("range with to")
        << u"2 to 3 sprigs thyme"_s << kTriple << u"6 to 9 sprigs thyme"_s;
    QTest::newRow("range with spaces")
        << u"200 \u2013 250 g noodles"_s << kHalf << u"100 \u2013 125 g noodles"_s;
    QTest::newRow("range of fractions")
        << u"1/2-1 tsp chili flakes"_s << kDouble << u"1-2 tsp chili flakes"_s;
    QTest::newRow("range agrees with its upper end")
        << u"1-2 onions"_s << kHalf << u"\u00BD-1 onion"_s;
    // "to" joins a range only when a number follows it; otherwise it is plain text and just the 2
    // is scaled.
    QTest::newRow("to without a number is no range")
        << u"2 to taste"_s << kDouble << u"4 to taste"_s;

    // Measures that do not grow with the batch.
    QTest::newRow("centimetres") << u"800 g beef shank, cut into 4 cm chunks"_s << kDouble
                                 << u"1.6 kg beef shank, cut into 4 cm chunks"_s;
    // Only the leek count is an amount here. "in" after "leek" is a preposition, but straight
    // after a number it reads as inches, so "3 in strips" keeps its 3.
    QTest::newRow("millimetres, metres, inches")
        << u"1 leek in 5 mm rings, 1 m of string, 2 inch ginger, 3 in strips"_s << kTriple
        << u"3 leeks in 5 mm rings, 1 m of string, 2 inch ginger, 3 in strips"_s;
    QTest::newRow("length range") << u"cut into 4\u20135 cm lengths"_s << kDouble
                                  << u"cut into 4\u20135 cm lengths"_s;
    // The sign with and without a space before it, and the word "degrees", all mark a temperature,
    // while the litre in the same line still halves to 500 ml.
    QTest::newRow("temperatures") << u"1 litre oil at 180\u00B0C, 350 \u00B0F or 170 degrees"_s
                                  << kHalf
                                  << u"500 ml oil at 180\u00B0C, 350 \u00B0F or 170 degrees"_s;
    QTest::newRow("percentage") << u"200 g ground pork (20% fat)"_s << kHalf
                                << u"100 g ground pork (20% fat)"_s;
    QTest::newRow("percent word") << u"400 ml 2 percent milk"_s << kDouble
                                  << u"800 ml 2 percent milk"_s;
    QTest::newRow("times") << u"2 eggs, boiled 6 minutes, rested 1 hr and 2\u20133 hours cold"_s
                           << kDouble
                           << u"4 eggs, boiled 6 minutes, rested 1 hr and 2\u20133 hours cold"_s;
    // "each" ties the weight to one piece: twice the breasts, but still 300 g apiece.
    QTest::newRow("weight of each piece") << u"2 duck breasts (about 300 g each)"_s << kDouble
                                          << u"4 duck breasts (about 300 g each)"_s;
    // A hyphen to a following word makes the number part of a name or a size, so neither the 5 nor
    // the 2 is an amount.
    QTest::newRow("number joined to a word")
        << u"1 tsp 5-spice and a 2-inch piece ginger"_s << kDouble
        << u"2 tsp 5-spice and a 2-inch piece ginger"_s;

    // Grams and kilograms: the unit that reads best, as the line spells it.
    QTest::newRow("kilograms to grams")
        << u"1.5 kg pork trotters"_s << kHalf << u"750 g pork trotters"_s;
    QTest::newRow("one kilogram halved") << u"1 kg short ribs"_s << kHalf << u"500 g short ribs"_s;
    QTest::newRow("grams to kilograms")
        << u"600 g pork belly"_s << kDouble << u"1.2 kg pork belly"_s;
    // Exactly 1 kg still counts as kilograms; grams begin below that.
    QTest::newRow("kilograms stay from one") << u"2 kg bones"_s << kHalf << u"1 kg bones"_s;
    QTest::newRow("kilograms two places, halves up")
        << u"1.255 kg bones"_s << kDouble << u"2.51 kg bones"_s;
    QTest::newRow("kilograms trailing zeros dropped")
        << u"1.25 kg bones"_s << kDouble << u"2.5 kg bones"_s;
    QTest::newRow("995 g stays grams") << u"497.5 g pork"_s << kDouble << u"995 g pork"_s;
    // 333 x 3 is 999 g, which rounds to the nearest five as 1000 and must then read 1 kg. The unit
    // therefore has to be settled after rounding, or the line would say 1000 g.
    QTest::newRow("999 g is rounded to 1000 g, a kilogram")
        << u"333 g pork"_s << kTriple << u"1 kg pork"_s;
    QTest::newRow("1000 g is a kilogram") << u"500 g pork"_s << kDouble << u"1 kg pork"_s;
    // The same limit from the other side: half of 1.998 kg is 999 g, again rounded up to a full
    // kilogram.
    QTest::newRow("kilograms to 999 g, a kilogram")
        << u"1.998 kg pork"_s << kHalf << u"1 kg pork"_s;
    // A spelled-out unit changes to the other spelled-out unit, not to its abbreviation.
    QTest::newRow("spelled grams to kilograms")
        << u"400 grams flour"_s << kTriple << u"1.2 kilograms flour"_s;
    QTest::newRow("spelled kilogram to grams")
        << u"1 kilogram flour"_s << kHalf << u"500 grams flour"_s;
    QTest::newRow("spelled kilograms agree")
        << u"1.5 kilograms flour"_s << kOneAndHalf << u"2.25 kilograms flour"_s;
    // 62.5 g goes up to 63, as halves round up.
    QTest::newRow("grams rounded whole from ten")
        << u"125 g cherry tomatoes"_s << kHalf << u"63 g cherry tomatoes"_s;
    // From 250 g the step is five: 262.5 lies midway between 260 and 265 and goes up.
    QTest::newRow("grams to the five from 250")
        << u"175 g cherry tomatoes"_s << kOneAndHalf << u"265 g cherry tomatoes"_s;
    QTest::newRow("grams below ten keep a decimal")
        << u"15 g rock sugar and 5 g wood ear"_s << kHalf
        << u"7.5 g rock sugar and 2.5 g wood ear"_s;
    QTest::newRow("metric never takes fractions")
        << u"1/2 kg pork"_s << kOneAndHalf << u"750 g pork"_s;
    // Both ends, 1200 and 1600 g, reach a kilogram, so the range can change its unit as a whole.
    QTest::newRow("weight range in one unit")
        << u"600-800 g pork"_s << kDouble << u"1.2-1.6 kg pork"_s;
    // 800 g is below a kilogram and 1200 g above it. One unit has to serve both ends, so the
    // line's own grams stay.
    QTest::newRow("weight range across the kilogram keeps its unit")
        << u"400-600 g pork"_s << kDouble << u"800-1200 g pork"_s;

    // Millilitres and litres, likewise.
    QTest::newRow("litres to millilitres") << u"1.5 litres water"_s << kHalf << u"750 ml water"_s;
    QTest::newRow("litre to millilitres")
        << u"1 litre chicken stock"_s << kHalf << u"500 ml chicken stock"_s;
    // The line has no litre word to copy, so ml turns into the written-out "litres".
    QTest::newRow("millilitres to litres")
        << u"800 ml clear chicken stock"_s << kDouble << u"1.6 litres clear chicken stock"_s;
    QTest::newRow("millilitres to one litre")
        << u"500 ml chicken stock"_s << kDouble << u"1 litre chicken stock"_s;
    QTest::newRow("litre to litres")
        << u"1 litre chicken stock"_s << kTriple << u"3 litres chicken stock"_s;
    QTest::newRow("litres to litre")
        << u"2 litres cold water"_s << kHalf << u"1 litre cold water"_s;
    QTest::newRow("litres two places") << u"2.5 litres water"_s << kHalf << u"1.25 litres water"_s;
    QTest::newRow("short litre kept") << u"1.2 l water"_s << kDouble << u"2.4 l water"_s;
    QTest::newRow("capital L kept") << u"1.2 L water"_s << kOneAndHalf << u"1.8 L water"_s;
    QTest::newRow("capital L to millilitres") << u"1.2 L water"_s << kHalf << u"600 ml water"_s;
    // The American spelling carries over from milliliters to liters.
    QTest::newRow("American spelling")
        << u"600 milliliters water"_s << kDouble << u"1.2 liters water"_s;
    QTest::newRow("millilitres rounded whole") << u"25 ml sake"_s << kHalf << u"13 ml sake"_s;
    QTest::newRow("millilitres to the five from 250")
        << u"330 ml stout"_s << kOneAndHalf << u"495 ml stout"_s;
    QTest::newRow("millilitres decimal below ten")
        << u"5 ml fish sauce"_s << kHalf << u"2.5 ml fish sauce"_s;

    // Spoons.
    QTest::newRow("2 tsp stay teaspoons") << u"1 tsp sugar"_s << kDouble << u"2 tsp sugar"_s;
    // Three teaspoons make a tablespoon, and 2 x 1.5 is exactly 3.
    QTest::newRow("3 tsp are a tablespoon") << u"2 tsp sugar"_s << kOneAndHalf << u"1 tbsp sugar"_s;
    QTest::newRow("4 tsp are a tablespoon and a teaspoon")
        << u"2 tsp sugar"_s << kDouble << u"1 tbsp + 1 tsp sugar"_s;
    QTest::newRow("4½ tsp are 1½ tablespoons")
        << u"1.5 tsp black pepper"_s << kTriple << u"1\u00BD tbsp black pepper"_s;
    QTest::newRow("rest below a teaspoon")
        << u"1 1/4 tsp salt"_s << kTriple << u"1 tbsp + \u00BE tsp salt"_s;
    QTest::newRow("spelled teaspoons to tablespoons")
        << u"2 teaspoons sugar"_s << kDouble << u"1 tablespoon + 1 teaspoon sugar"_s;
    QTest::newRow("half a tablespoon is teaspoons")
        << u"1 tbsp coriander seeds"_s << kHalf << u"1\u00BD tsp coriander seeds"_s;
    QTest::newRow("a quarter tablespoon")
        << u"1/2 tbsp butter"_s << kHalf << u"\u00BE tsp butter"_s;
    QTest::newRow("spelled tablespoon to teaspoons")
        << u"1 tablespoon butter"_s << kHalf << u"1\u00BD teaspoons butter"_s;
    QTest::newRow("a tablespoon stays") << u"2 tbsp butter"_s << kHalf << u"1 tbsp butter"_s;
    QTest::newRow("tablespoons between wholes take teaspoons")
        << u"1.5 tbsp miso"_s << kOneAndHalf << u"2 tbsp + \u00BE tsp miso"_s;
    // Eight is the last count still written in tablespoons alone; the next row, at nine, goes over
    // to millilitres.
    QTest::newRow("8 tbsp stay tablespoons")
        << u"4 tbsp shoyu tare"_s << kDouble << u"8 tbsp shoyu tare"_s;
    // A tablespoon counts as 15 ml, so 9 give 135, and the spoon count stays in brackets.
    QTest::newRow("9 tbsp are millilitres")
        << u"3 tbsp shio tare"_s << kTriple << u"135 ml (9 tbsp) shio tare"_s;
    QTest::newRow("12 tbsp") << u"6 tbsp miso tare from the master batch"_s << kDouble
                             << u"180 ml (12 tbsp) miso tare from the master batch"_s;
    QTest::newRow("spelled tablespoons in brackets")
        << u"6 tablespoons miso"_s << kTriple << u"270 ml (18 tablespoons) miso"_s;
    QTest::newRow("teaspoons past 8 tablespoons")
        << u"7 tsp sugar"_s << kFourfold << u"140 ml (9\u2153 tbsp) sugar"_s;
    // The lower end is 8 tbsp, which alone would stay in spoons; the upper end, 12, takes both
    // ends to millilitres.
    QTest::newRow("spoon range to millilitres") << u"2\u20133 tbsp chili oil"_s << kFourfold
                                                << u"120\u2013180 ml (8\u201312 tbsp) chili oil"_s;
    // 6 to 9 tsp divide evenly into 2 to 3 tbsp, so the range can move to the larger spoon.
    QTest::newRow("spoon range to tablespoons")
        << u"2\u20133 tsp sugar"_s << kTriple << u"2\u20133 tbsp sugar"_s;
    QTest::newRow("spoon range to teaspoons")
        << u"\u00BD\u20131 tbsp sugar"_s << kHalf << u"\u00BE\u20131\u00BD tsp sugar"_s;
    // 4 tsp would need a tablespoon and a teaspoon, which does not fit into a range, so both ends
    // stay in teaspoons.
    QTest::newRow("spoon range needing two spoons keeps its unit")
        << u"1\u20132 tsp sugar"_s << kDouble << u"2\u20134 tsp sugar"_s;
    QTest::newRow("an eighth teaspoon") << u"1/4 tsp cayenne"_s << kHalf << u"\u215B tsp cayenne"_s;
    // A sixteenth of a teaspoon is too little to measure. The number and unit give way to words,
    // and "of" is added because the line has none.
    QTest::newRow("an eighth halved is a pinch")
        << u"1/8 tsp cayenne"_s << kHalf << u"A pinch of cayenne"_s;
    // Here the line brings its own "of", which must not be doubled, and inside a line the article
    // is lower case.
    QTest::newRow("a pinch inside a line") << u"1 tsp salt and 1/8 tsp of cayenne"_s << kHalf
                                           << u"\u00BD tsp salt and a pinch of cayenne"_s;
    // Only the lower end falls to a pinch. The hyphen then becomes "to", since it cannot join
    // words to a number.
    QTest::newRow("a pinch to a teaspoon")
        << u"1/8-1 tsp cayenne"_s << kHalf << u"A pinch to \u00BD tsp cayenne"_s;
    // 0.66 is about 0.007 away from two thirds, close enough to take the glyph.
    QTest::newRow("within 0.02 of two thirds")
        << u"0.33 cup soy sauce"_s << kDouble << u"\u2154 cup soy sauce"_s;
    QTest::newRow("within 0.02 of a whole") << u"0.995 tsp salt"_s << kDouble << u"2 tsp salt"_s;
    QTest::newRow("not near a fraction") << u"0.7 tsp salt"_s << kDouble << u"1.4 tsp salt"_s;
    // 2.97 is 0.03 away from 3, so it keeps its decimals; the 1.99 two rows up was near enough to
    // become 2.
    QTest::newRow("just outside 0.02") << u"0.99 tsp salt"_s << kTriple << u"2.97 tsp salt"_s;
    QTest::newRow("cups agree") << u"1 cup dashi"_s << kDouble << u"2 cups dashi"_s;
    QTest::newRow("cups to cup") << u"2 cups dashi"_s << kHalf << u"1 cup dashi"_s;
    QTest::newRow("half a cup") << u"1 cup dashi"_s << kHalf << u"\u00BD cup dashi"_s;
    QTest::newRow("cups are never spoons") << u"8 cups water"_s << kFourfold << u"32 cups water"_s;

    // Things used whole.
    QTest::newRow("yolks halves up") << u"5 egg yolks"_s << kHalf << u"3 egg yolks"_s;
    QTest::newRow("eggs halves up") << u"3 eggs, beaten"_s << kHalf << u"2 eggs, beaten"_s;
    QTest::newRow("eggs at one and a half") << u"1 egg"_s << kOneAndHalf << u"2 eggs"_s;
    // Half a clove comes out as one, so a thing used whole does not vanish from the recipe.
    QTest::newRow("cloves never below one")
        << u"1 clove garlic, smashed"_s << kHalf << u"1 clove garlic, smashed"_s;
    QTest::newRow("star anise and a pod")
        << u"3 star anise, 1 cinnamon stick, 4 cloves and 1 black cardamom pod"_s << kHalf
        << u"2 star anise, \u00BD cinnamon stick, 2 cloves and 1 black cardamom pod"_s;
    QTest::newRow("bay leaves and sprigs")
        << u"2 bay leaves and 3 sprigs thyme"_s << kHalf << u"1 bay leaf and 2 sprigs thyme"_s;
    QTest::newRow("sheets") << u"1 sheet nori, cut into strips"_s << kOneAndHalf
                            << u"2 sheets nori, cut into strips"_s;
    QTest::newRow("chili") << u"1 red chili, sliced"_s << kOneAndHalf << u"2 red chilies, sliced"_s;
    QTest::newRow("shrimp read the same") << u"3 raw shrimp"_s << kHalf << u"2 raw shrimp"_s;
    // 0.5 and 1 both come out as 1. Equal ends are written once, with the noun in the singular.
    QTest::newRow("whole range collapses") << u"1-2 eggs"_s << kHalf << u"1 egg"_s;
    QTest::newRow("whole range") << u"3-5 eggs"_s << kHalf << u"2-3 eggs"_s;
    QTest::newRow("things a cook cuts keep their halves")
        << u"1 onion, 1 lime, 1 duck breast and 1 cinnamon stick"_s << kHalf
        << u"\u00BD onion, \u00BD lime, \u00BD duck breast and \u00BD cinnamon stick"_s;

    // Articles as amounts.
    QTest::newRow("a handful tripled")
        << u"1 lime, in wedges, and a handful of cilantro"_s << kTriple
        << u"3 limes, in wedges, and 3 handfuls of cilantro"_s;
    QTest::newRow("a handful halved")
        << u"A handful of basil leaves"_s << kHalf << u"\u00BD handful of basil leaves"_s;
    QTest::newRow("a pinch doubled") << u"a pinch of salt"_s << kDouble << u"2 pinches of salt"_s;
    // Unlike a handful, a pinch is not split: half of one is still written as a pinch, and 1.5
    // become 2.
    QTest::newRow("a pinch halved stays a pinch")
        << u"A pinch of salt"_s << kHalf << u"A pinch of salt"_s;
    QTest::newRow("a pinch at one and a half")
        << u"A pinch of salt"_s << kOneAndHalf << u"2 pinches of salt"_s;
    // A size word may stand between the article and the count word, and it stays in place when the
    // article becomes a number.
    QTest::newRow("a sized bunch") << u"A small bunch of chives, snipped"_s << kDouble
                                   << u"2 small bunches of chives, snipped"_s;
    QTest::newRow("knob, sprig, splash")
        << u"a knob of ginger, a sprig of mint and a splash of sake"_s << kTriple
        << u"3 knobs of ginger, 3 sprigs of mint and 3 splashes of sake"_s;
    QTest::newRow("a squeeze and a strip")
        << u"Shichimi and a strip of yuzu peel, a squeeze of lemon"_s << kDouble
        << u"Shichimi and 2 strips of yuzu peel, 2 squeezes of lemon"_s;
    // "An orange", "a 2-inch" and "a few" have no measure word after the article, so they do not
    // count as one of something.
    QTest::newRow("an article before other words is no amount")
        << u"An orange and a 2-inch piece ginger, a few sprigs"_s << kDouble
        << u"An orange and a 2-inch piece ginger, a few sprigs"_s;
    // "Salsa" ends in an "a" that is followed by " handful"; the article has to be a word of its
    // own.
    QTest::newRow("an article inside a word is no amount")
        << u"Salsa handful"_s << kDouble << u"Salsa handful"_s;

    // Grammar of the count word.
    QTest::newRow("eggs to egg") << u"2 eggs"_s << kHalf << u"1 egg"_s;
    QTest::newRow("egg to eggs") << u"1 egg"_s << kDouble << u"2 eggs"_s;
    QTest::newRow("a fraction takes the plural above one")
        << u"3 onions, halved"_s << kHalf << u"1\u00BD onions, halved"_s;
    QTest::newRow("a fraction below one takes the singular")
        << u"1 onion, halved"_s << kHalf << u"\u00BD onion, halved"_s;
    QTest::newRow("unit word stays singular") << u"2 sheets nori"_s << kHalf << u"1 sheet nori"_s;
    QTest::newRow("portion") << u"2 portions frozen sanuki udon"_s << kHalf
                             << u"1 portion frozen sanuki udon"_s;
    QTest::newRow("after adjectives") << u"1 small onion, sliced paper-thin"_s << kDouble
                                      << u"2 small onions, sliced paper-thin"_s;
    // The comma between adjectives does not end the search for the noun, which is found at
    // "thighs".
    QTest::newRow("after a list of adjectives") << u"2 boneless, skinless chicken thighs"_s << kHalf
                                                << u"1 boneless, skinless chicken thigh"_s;
    // "lime" is singular after a 4, so it only describes the leaves. Without that check, the wrong
    // word might be changed.
    QTest::newRow("a table word that does not agree is a modifier")
        << u"4 makrut lime leaves, torn"_s << kHalf << u"2 makrut lime leaves, torn"_s;
    QTest::newRow("irregular plurals")
        << u"1 tomato and 1 bunch cilantro"_s << kDouble << u"2 tomatoes and 2 bunches cilantro"_s;
    QTest::newRow("capital kept") << u"2 Eggs"_s << kHalf << u"1 Egg"_s;
    QTest::newRow("words outside the table stay")
        << u"2 zucchini and 8 yuzu"_s << kHalf << u"1 zucchini and 4 yuzu"_s;
    // Each amount has its own noun: the 1/2 before "lemon" becomes 1 and keeps it singular, and
    // the search does not run on past "or".
    QTest::newRow("the phrase ends at a joining word")
        << u"1 yuzu or 1/2 lemon, peel in thin strips and 1 tsp juice"_s << kDouble
        << u"2 yuzu or 1 lemon, peel in thin strips and 2 tsp juice"_s;
    QTest::newRow("an alternative shares the count")
        << u"Zest of 1/2 yuzu or lemon"_s << kTriple << u"Zest of 1\u00BD yuzu or lemons"_s;
    QTest::newRow("an alternative with its own count")
        << u"1 zucchini or 1 leek"_s << kDouble << u"2 zucchini or 2 leeks"_s;
    // The count word "heads" already agrees with the 4, so the alternative after it is left alone.
    // In the second half the count belongs to the onion, and the leek shares it.
    QTest::newRow("an alternative after the count word")
        << u"2 heads choy sum or bok choy, 1 onion or leek"_s << kDouble
        << u"4 heads choy sum or bok choy, 2 onions or leeks"_s;
    QTest::newRow("a count without a table word")
        << u"1 zucchini (about 200 g), diced, and 1 leek"_s << kDouble
        << u"2 zucchini (about 400 g), diced, and 2 leeks"_s;
    QTest::newRow("counts inside a line") << u"4 scallions, 2 whole and 2 finely sliced"_s << kHalf
                                          << u"2 scallions, 1 whole and 1 finely sliced"_s;
    // "one" and "both" are shares of the 2 oranges. With 4 oranges they would be wrong as numbers,
    // so they become "half" and "all".
    QTest::newRow("a share of the count")
        << u"2 oranges, zest of one and juice of both"_s << kDouble
        << u"4 oranges, zest of half and juice of all"_s;
    // With one orange left the shares still hold: one of two was half, both were all.
    QTest::newRow("a share of the count halved")
        << u"2 oranges, zest of one and juice of both"_s << kHalf
        << u"1 orange, zest of half and juice of all"_s;
}

void TstAmountScaling::scaleIngredient() {
    QFETCH(QString, line);
    QFETCH(ScaleFactor, factor);
    QFETCH(QString, scaled);

    // The leading :: reaches the free function; inside the class the plain name means this test
    // slot.
    QCOMPARE(::scaleIngredient(line, factor), scaled);
}

// The spoken column differs from the scaled one only where rounding moved an amount by more than a
// tenth.
void TstAmountScaling::roughAmounts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<ScaleFactor>("factor");
    QTest::addColumn<QString>("scaled");
    QTest::addColumn<QString>("spoken"); // "about" before every amount rounding moved by > 10 %

    QTest::newRow("2\u00BD yolks are about 3")
        << u"5 egg yolks"_s << kHalf << u"3 egg yolks"_s << u"About 3 egg yolks"_s;
    // 4.5 to 5 is a change of 11 %, just over the limit; the next row, 5.5 to 6, is 9 % and gets
    // no "about".
    QTest::newRow("4\u00BD eggs are about 5, 11 %")
        << u"9 eggs"_s << kHalf << u"5 eggs"_s << u"About 5 eggs"_s;
    QTest::newRow("5\u00BD yolks are 6, 9 %")
        << u"11 egg yolks"_s << kHalf << u"6 egg yolks"_s << u"6 egg yolks"_s;
    // The pork is exact, and only the garlic moved, from 1.5 to 2, so "about" stands before that
    // amount and not before the line.
    QTest::newRow("the rounded amount inside the line")
        << u"1 kg pork and 3 cloves garlic"_s << kHalf << u"500 g pork and 2 cloves garlic"_s
        << u"500 g pork and about 2 cloves garlic"_s;
    // The ends are 1.5 and 2, both written as 2. The lower one moved by a third, which is enough
    // to make the merged amount rough.
    QTest::newRow("either end of a range")
        << u"3-4 eggs"_s << kHalf << u"2 eggs"_s << u"About 2 eggs"_s;
    QTest::newRow("half a pinch is about a pinch")
        << u"A pinch of salt"_s << kHalf << u"A pinch of salt"_s << u"About a pinch of salt"_s;
    QTest::newRow("a pinch inside the line") << u"1 tsp salt and a pinch of pepper"_s << kHalf
                                             << u"\u00BD tsp salt and a pinch of pepper"_s
                                             << u"\u00BD tsp salt and about a pinch of pepper"_s;
    // 0.11 is within 0.02 of an eighth and takes the glyph, yet the step to 0.125 is about 14 %.
    // Being close to a fraction does not rule out "about".
    QTest::newRow("a fraction close by")
        << u"0.22 cup mirin"_s << kHalf << u"\u215B cup mirin"_s << u"About \u215B cup mirin"_s;
    QTest::newRow("grams to the five")
        << u"175 g tomatoes"_s << kOneAndHalf << u"265 g tomatoes"_s << u"265 g tomatoes"_s;
    QTest::newRow("spoons in millilitres")
        << u"6 tbsp miso"_s << kDouble << u"180 ml (12 tbsp) miso"_s << u"180 ml (12 tbsp) miso"_s;
    // Putting a sixteenth of a teaspoon into words does not count as rounding, whereas half a
    // pinch raised to a whole one, above, does.
    QTest::newRow("a pinch for less than a spoon")
        << u"1/8 tsp cayenne"_s << kHalf << u"A pinch of cayenne"_s << u"A pinch of cayenne"_s;
    QTest::newRow("exact halves") << u"3 onions"_s << kHalf << u"1\u00BD onions"_s
                                  << u"1\u00BD onions"_s;
}

void TstAmountScaling::roughAmounts() {
    QFETCH(QString, line);
    QFETCH(ScaleFactor, factor);
    QFETCH(QString, scaled);
    QFETCH(QString, spoken);

    const ScaledIngredient result = scaleIngredientLine(line, factor);
    QCOMPARE(result.text, scaled);
    QCOMPARE(result.spoken(), spoken);
    // The flag and the spoken text must agree: a line is rough exactly when "about" was put in
    // somewhere.
    QCOMPARE(result.rough(), spoken != scaled);
    QCOMPARE(::scaleIngredient(line, factor), scaled);
    // The original amounts are never rounded.
    QVERIFY(!scaleIngredientLine(line, kOne).rough());
    QCOMPARE(scaleIngredientLine(line, kOne).text, line);
}

void TstAmountScaling::linesWithoutAmountNeverChange_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("pepper") << u"Black pepper"_s;
    QTest::newRow("a few") << u"A few sprigs of tarragon"_s;
    QTest::newRow("number word") << u"Juice of one lime"_s;
    // "one" and "both" are rewritten only after a counted amount. "An orange" is not one, so the
    // same words that change after "2 oranges" stay here.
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
    for (const QString &line : lines)
        QCOMPARE(::scaleIngredient(line, kOne), line);
    QCOMPARE(scaleIngredients(lines, kOne), lines);
    QCOMPARE(scaleIngredients(lines, kDouble),
             (QStringList{u"1 tsp salt"_s, u"250 g pork"_s, u"\u2154 cup mirin"_s,
                          u"4 oranges, zest of half and juice of all"_s}));
}

void TstAmountScaling::hostileLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("doubled");

    // Ten digits are too many to be read as a number, so the line stays as it is; nine, in the
    // next row, are still scaled.
    QTest::newRow("ten digits") << u"1234567890 g salt"_s << u"1234567890 g salt"_s;
    QTest::newRow("nine digits") << u"123456789 g salt"_s << u"246913.58 kg salt"_s;
    // Doubled, this is about 2000000000 kg. In grams that is far beyond a 32-bit integer, so
    // changing units must not overflow.
    QTest::newRow("largest kilograms") << u"999999999.999999 kg salt"_s << u"2000000000 kg salt"_s;
    // 2000000000 tbsp at 15 ml are 30000000000 ml, or 30000000 litres.
    QTest::newRow("largest tablespoons")
        << u"999999999.999999 tbsp oil"_s << u"30000000 litres (2000000000 tbsp) oil"_s;
    // 0.000002 kg is 0.002 g, which vanishes at the one decimal kept below ten grams.
    QTest::newRow("smallest grams") << u"0.000001 kg salt"_s << u"0 g salt"_s;
    // Seven decimal places are one more than the reader takes, so the text stays whole instead of
    // being cut short.
    QTest::newRow("long decimal places") << u"1.1234567 kg"_s << u"1.1234567 kg"_s;
    QTest::newRow("division by zero") << u"1/0 cup water"_s << u"1/0 cup water"_s;
    // The quotient is about 1000.001. Doubled it lies within 0.02 of 2000 and is written as the
    // whole number.
    QTest::newRow("huge fraction") << u"999999999/999999 cup"_s << u"2000 cups"_s;
    QTest::newRow("number inside a word")
        << u"vitamin B12 and 2nd egg"_s << u"vitamin B12 and 2nd egg"_s;
    QTest::newRow("version-like") << u"v1.5 or 1.2.3"_s << u"v1.5 or 1.2.3"_s;
    // The comma makes the number ambiguous, so neither the 1 nor the 500 may be scaled on its own.
    QTest::newRow("thousands separator") << u"1,500 g flour"_s << u"1,500 g flour"_s;
    QTest::newRow("dangling joiner") << u"2 to"_s << u"4 to"_s;
    QTest::newRow("dangling dash") << u"2\u2013"_s << u"4\u2013"_s;
    QTest::newRow("lone glyph") << u"\u00BD"_s << u"1"_s;
    QTest::newRow("degree sign at the end") << u"180\u00B0"_s << u"180\u00B0"_s;
    QTest::newRow("hyphen at the end") << u"2-"_s << u"4-"_s;
    // The emoji takes two UTF-16 units, and both must come through unbroken between the number and
    // its noun.
    QTest::newRow("surrogate pair after a number")
        << u"2 \U0001F95A eggs"_s << u"4 \U0001F95A eggs"_s;
    QTest::newRow("zeros") << u"0 g sugar and 0.0 tsp salt"_s << u"0 g sugar and 0 tsp salt"_s;
    // Zero keeps its unit although it is below one kilogram, and zero eggs are not raised to one.
    QTest::newRow("zero kilograms") << u"0 kg sugar and 0 eggs"_s << u"0 kg sugar and 0 eggs"_s;
    // This row and the two after it end where a count word would be expected, so the search has to
    // stop at the end of the text.
    QTest::newRow("article at the end") << u"Salt, a"_s << u"Salt, a"_s;
    QTest::newRow("article and a space at the end") << u"Salt, an "_s << u"Salt, an "_s;
    QTest::newRow("article and size only") << u"a small"_s << u"a small"_s;
    QTest::newRow("article and count word at the end") << u"a pinch"_s << u"2 pinches"_s;
    // A sixteenth of a teaspoon again, but nothing follows it, so no "of" is added.
    QTest::newRow("pinch at the end") << u"1/32 tsp"_s << u"A pinch"_s;
}

void TstAmountScaling::hostileLines() {
    QFETCH(QString, line);
    QFETCH(QString, doubled);
    QCOMPARE(::scaleIngredient(line, kDouble), doubled);
}

// Every ingredient line of the shipped bowls at every factor but 1, as a person read them, kept
// in a file beside the tests, with "≈" after a line whose amounts rounding moved: a change of the
// rules that changes what a cook reads shows here.
void TstAmountScaling::shippedCatalogReadsRight() {
    const CatalogLoadResult loaded = CatalogRepository().load();
    // Must come before the loop, which reads through loaded.catalog.
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QString actual;
    int lines = 0;
    for (const Recipe &recipe : loaded.catalog->recipes()) {
        actual += u"# "_s + recipe.name + u'\n';
        for (const QString &line : recipe.ingredients) {
            ++lines;
            actual += line + u'\n';
            // Factor 1 is left out, as it gives back the line already written above these.
            for (const ScaleFactor f : {kHalf, kOneAndHalf, kDouble, kTriple, kFourfold}) {
                const ScaledIngredient scaled = scaleIngredientLine(line, f);
                actual += u"  \u00D7"_s + f.label() + u' ' + scaled.text +
                          (scaled.rough() ? u" \u2248"_s : QString()) + u'\n';
            }
        }
    }
    // Catches a catalog that loaded only in part. It also stands ahead of the writing branch, so
    // such a catalog cannot replace the stored text; adding or removing an ingredient line means
    // changing this number.
    QCOMPARE(lines, 340);

    QFile file(QStringLiteral(BROTHWELL_FIXTURES_DIR "/scaling/shipped_lines.txt"));
    // After a change of the rules or the catalog: write the new lines, read every one of them
    // as a cook would, and keep them only when they read right.
    if (qEnvironmentVariableIsSet("BROTHWELL_WRITE_SCALED_LINES")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        // Skipping keeps a run that wrote its own expectations from being counted as a pass.
        QSKIP("written; read them before keeping them");
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList got = actual.split(u'\n');
    // Stops at the first line that differs and reports it by number, which is easier to read than
    // a comparison of two long texts.
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i) {
        if (got.at(i) != expected.at(i))
            QFAIL(qPrintable(u"line %1: got \"%2\", read as right: \"%3\""_s.arg(i + 1).arg(
                got.at(i), expected.at(i))));
    }
    // The loop covers only the shorter list, so lines missing or added at the end show up here.
    QCOMPARE(got.size(), expected.size());
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstAmountScaling)
#include "tst_amount_scaling.moc"
