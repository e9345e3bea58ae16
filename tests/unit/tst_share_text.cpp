/*
 * Checks the two pure text functions of the recipe export: recipeShareText() against complete
 * expected strings, and recipePdfName() against a table of names. The inputs come from bowl() and
 * tare(), and the tests vary one part of them at a time. The expected texts are put together from
 * one piece per block, so a row shows which block a missing sauce, warning or tip takes away. No
 * platform service or event loop is involved.
 */
#include "recipes_fixture.h"
#include "services/recipe_export.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(Recipe)
Q_DECLARE_METATYPE(std::optional<Sauce>)

// The share text byte for byte, and the document file name rule.
class TstShareText final : public QObject {
    Q_OBJECT

private slots:
    void shareText_data();
    void shareText();
    void numberingRestartsEachCall();
    void scaledShareText();
    void pdfName_data();
    void pdfName();
};

namespace {

// Returns a new recipe each time, so a test may change its copy. Both ingredients begin with a
// number, which gives scaledShareText() something to scale.
Recipe bowl() {
    return recipesfixture::recipe(9, u"Shoyu Ramen"_s, 3, u"Asian Classics"_s, u"Chicken"_s,
                                  {u"2 nests ramen"_s, u"1 soft egg"_s},
                                  {u"Boil the noodles for 3 minutes."_s, u"Pour the broth over."_s},
                                  u"Warm the bowls first."_s);
}

Sauce tare(QStringList instructions) {
    Sauce s = recipesfixture::sauce(3, u"Shoyu Tare"_s, {u"soy sauce"_s, u"mirin"_s});
    s.instructions = std::move(instructions);
    return s;
}

// Names mirin and sake, so it fits just the calls that pass these two, in this order.
const QString kWarning =
    u"\u26A0 Contains alcohol: mirin, sake. Alcohol does not always cook off completely. If you "
    u"avoid alcohol, are pregnant, or are cooking for children, leave it out or use a "
    u"non-alcoholic substitute."_s;
// The text ends here without a line break, which is why the expected strings add the empty line
// before it and nothing after it.
const QString kFooter = u"From Brothwell \u2014 https://quillfern.com/brothwell"_s;

} // namespace

void TstShareText::shareText_data() {
    QTest::addColumn<Recipe>("recipe");
    QTest::addColumn<std::optional<Sauce>>("sauce");
    QTest::addColumn<QStringList>("alcohol");
    QTest::addColumn<QString>("expected");

    // The first piece starts the text; each later one begins with its own empty line and ends with
    // a line break. Leaving a piece out therefore leaves no stray empty line behind.
    const QString head = u"Shoyu Ramen\nAsian Classics \u00B7 Chicken\n"_s;
    const QString ingredients = u"\nINGREDIENTS\n\u2022 2 nests ramen\n\u2022 1 soft egg\n"_s;
    const QString steps =
        u"\nSTEPS\n1. Boil the noodles for 3 minutes.\n2. Pour the broth over.\n"_s;
    const QString tip = u"\nChef's tip: Warm the bowls first.\n"_s;
    const QString sauceHead = u"\nMASTER SAUCE: Shoyu Tare\n\u2022 soy sauce\n\u2022 mirin\n"_s;

    QTest::newRow("sauce, alcohol and tip")
        << bowl() << std::optional(tare({u"Simmer 5 minutes."_s, u"Cool."_s}))
        << QStringList{u"mirin"_s, u"sake"_s}
        << head + u"\n"_s + kWarning + u"\n"_s + ingredients + sauceHead +
               u"Simmer 5 minutes.\nCool.\n"_s + steps + tip + u"\n"_s + kFooter;
    QTest::newRow("no alcohol: meta line straight to the empty line")
        << bowl() << std::optional(tare({u"Cool."_s})) << QStringList{}
        << head + ingredients + sauceHead + u"Cool.\n"_s + steps + tip + u"\n"_s + kFooter;
    QTest::newRow("no sauce: no master sauce block")
        << bowl() << std::optional<Sauce>() << QStringList{}
        << head + ingredients + steps + tip + u"\n"_s + kFooter;
    // An empty list of instructions adds no line: the steps block follows the sauce's last
    // ingredient directly.
    QTest::newRow("sauce without instructions ends after its ingredients")
        << bowl() << std::optional(tare({})) << QStringList{}
        << head + ingredients + sauceHead + steps + tip + u"\n"_s + kFooter;

    Recipe bare = bowl();
    bare.ingredients.clear();
    bare.tip.clear();
    // The two empty parts differ: the INGREDIENTS heading stays without bullets, while the tip
    // disappears together with its label.
    QTest::newRow("no ingredients and no tip")
        << bare << std::optional<Sauce>() << QStringList{}
        << head + u"\nINGREDIENTS\n"_s + steps + u"\n"_s + kFooter;

    // Texts are written as stored: no trimming, no escaping, case kept.
    Recipe odd = recipesfixture::recipe(1, u"  Ça <b>va</b>  "_s, 0, u"x"_s, u"y"_s,
                                        {u" line with spaces "_s, u""_s}, {}, {});
    // The leading space of the first ingredient follows the bullet's own, giving two. The empty
    // ingredient still gets a bullet and a space, and a recipe without steps keeps the STEPS
    // heading.
    QTest::newRow("texts kept as stored")
        << odd << std::optional<Sauce>() << QStringList{}
        << u"  Ça <b>va</b>  \nx \u00B7 y\n\nINGREDIENTS\n\u2022  line with spaces \n\u2022 \n"
           u"\nSTEPS\n\n"_s +
               kFooter;
}

void TstShareText::shareText() {
    QFETCH(Recipe, recipe);
    QFETCH(std::optional<Sauce>, sauce);
    QFETCH(QStringList, alcohol);
    QFETCH(QString, expected);

    // A null pointer means no sauce. Otherwise it points into the local copy, which outlives the
    // call.
    const QString text = recipeShareText(recipe, sauce ? &*sauce : nullptr, alcohol);
    QCOMPARE(text, expected);
    QVERIFY(!text.endsWith(u'\n'));
    QVERIFY(!text.contains(u'\r'));
}

// Step numbers must not carry over from one call to the next, and the sauce's instructions are not
// numbered: "Stir." appears without a "1." before it.
void TstShareText::numberingRestartsEachCall() {
    const Sauce sauce = tare({u"Stir."_s});
    const QString first = recipeShareText(bowl(), &sauce, {});
    QCOMPARE(recipeShareText(bowl(), &sauce, {}), first);
    QVERIFY(first.contains(u"\n1. Boil"_s));
    QVERIFY(!first.contains(u"1. Stir."_s));
}

// Three factors are tried. A default ScaleFactor is 1 and changes nothing. 4 halves are 2, so 2
// nests become 4 and 1 egg becomes "2 soft eggs", with the plural. 3 halves are 1½, so 2 nests
// become 3.
void TstShareText::scaledShareText() {
    const Sauce sauce = tare({u"Cool."_s});
    // At 1 the text is the one without a factor.
    QCOMPARE(recipeShareText(bowl(), &sauce, {u"mirin"_s}, ScaleFactor()),
             recipeShareText(bowl(), &sauce, {u"mirin"_s}));

    // The factor's line follows the meta line; only the recipe's own ingredients are scaled.
    const QString steps =
        u"\nSTEPS\n1. Boil the noodles for 3 minutes.\n2. Pour the broth over.\n"_s;
    // The common end of both scaled texts. The "3 minutes" of the first step stays as it is,
    // because the factor applies to amounts and not to times.
    const QString rest = u"\nMASTER SAUCE: Shoyu Tare\n\u2022 soy sauce\n\u2022 mirin\nCool.\n"_s +
                         steps + u"\nChef's tip: Warm the bowls first.\n\n"_s + kFooter;
    QCOMPARE(recipeShareText(bowl(), &sauce, {u"mirin"_s, u"sake"_s}, *ScaleFactor::fromHalves(4)),
             u"Shoyu Ramen\nAsian Classics \u00B7 Chicken\nAmounts \u00D72\n\n"_s + kWarning +
                 u"\n\nINGREDIENTS\n\u2022 4 nests ramen\n\u2022 2 soft eggs\n"_s + rest);
    // 1½ eggs are written as 2, and the text does not say that it rounded.
    QCOMPARE(recipeShareText(bowl(), &sauce, {}, *ScaleFactor::fromHalves(3)),
             u"Shoyu Ramen\nAsian Classics \u00B7 Chicken\nAmounts \u00D71\u00BD\n"
             u"\nINGREDIENTS\n\u2022 3 nests ramen\n\u2022 2 soft eggs\n"_s +
                 rest);
}

void TstShareText::pdfName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Forbidden characters are removed, not replaced, so the spaces on both sides of the slash
    // remain as two.
    QTest::newRow("slash, colon and question mark")
        << u"Miso / Tonkotsu: Mix?"_s << u"Miso  Tonkotsu Mix.pdf"_s;
    // Nothing is left of this name and no substitute is put in, so the result is the bare
    // extension.
    QTest::newRow("only removed characters") << u"\\/:*?\"<>|"_s << u".pdf"_s;
    QTest::newRow("spaces, accents and other punctuation stay")
        << u"  Crème brûlée & co. (v2)!  "_s << u"  Crème brûlée & co. (v2)!  .pdf"_s;
    QTest::newRow("plain") << u"Beef Pho"_s << u"Beef Pho.pdf"_s;
}

void TstShareText::pdfName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Recipe recipe = bowl();
    recipe.name = name;
    QCOMPARE(recipePdfName(recipe), expected);
}

// Text functions need no window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(TstShareText)
#include "tst_share_text.moc"
