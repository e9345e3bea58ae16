/*
 * Checks the recipe search by holding several routes to the same answer against each other.
 * Queries become lower-case terms, and these with an optional style and protein select recipes
 * through filterRecipes or RecipeSearchIndex::match. Hand-written rows over a small fixture pin
 * the rule down first. Then plainFilter, a slow restatement of that rule, supplies the expected
 * ids for a generated catalog. Results are compared as id lists, so order counts as well as
 * membership.
 */
#include "presentation/screens/filter_recipes.h"
#include "unit/recipes_fixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

#include <optional>

using recipesfixture::idsOf;

namespace {

// A null pointer means "no filter", which differs from an empty string: that would be a filter
// with an empty value.
std::optional<QString> opt(const char *value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// The index answers with row numbers, so they are turned into ids to compare with idsOf. Row order
// is kept, and the rows must come from an index built on this same catalog, as they subscript its
// recipe list directly.
QList<qint64> idsAt(const Catalog &catalog, const QList<qsizetype> &rows) {
    QList<qint64> ids;
    for (qsizetype row : rows)
        ids.append(catalog.recipes()[row].id);
    return ids;
}

} // namespace

class TestFilterRecipes : public QObject {
    Q_OBJECT

private slots:
    void terms_data();
    void terms();
    void filter_data();
    void filter();
    void searchTextJoinsFieldsWithEmptySauceName();
    void keepsWholeRecordsAndDuplicates();
    void emptyCatalog();
    void agreesWithPlainRuleOnManyQueries();
};

void TestFilterRecipes::terms_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("terms");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("blanks only") << QStringLiteral("   \t  ") << QStringList();
    // Blanks beyond ASCII have to separate terms too. If they did not, this query would yield a
    // term made of spaces instead of none.
    QTest::newRow("unicode spaces only")
        << QStringLiteral("\u00A0\u2003\u3000\n\u2028") << QStringList();
    QTest::newRow("extra blanks and case")
        << QStringLiteral("  Miso   PORK ") << QStringList{"miso", "pork"};
    QTest::newRow("tab, ideographic and no-break spaces")
        << QStringLiteral("\tmiso\u3000pork\u00A0egg\n") << QStringList{"miso", "pork", "egg"};
    // Only blanks split a query, so the comma remains part of the first term and has to occur in
    // the recipe's text for that term to match.
    QTest::newRow("punctuation stays in the term")
        << QStringLiteral("quatre-épices, 1/2") << QStringList{"quatre-épices,", "1/2"};
    QTest::newRow("non-ASCII lower-casing")
        << QStringLiteral("ÉPICE БОРЩ") << QStringList{"épice", "борщ"};
}

void TestFilterRecipes::terms() {
    QFETCH(QString, query);
    QFETCH(QStringList, terms);
    QCOMPARE(recipesearch::searchTerms(query), terms);
}

void TestFilterRecipes::filter_data() {
    // QFETCH in filter() finds these columns by name and checks the type, so both places must
    // change together.
    QTest::addColumn<std::optional<QString>>("style");
    QTest::addColumn<std::optional<QString>>("protein");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("ids");

    // Takes C strings so that a row can write nullptr for "not filtered"; opt() turns them into
    // the optionals the columns hold.
    const auto row = [](const char *name, const char *style, const char *protein,
                        const QString &query, const QList<qint64> &ids) {
        QTest::newRow(name) << opt(style) << opt(protein) << query << ids;
    };
    // Catalog order is not id order. The lists below follow it, which is why the "Spicy & Bold"
    // rows expect 7 before 2.
    const QList<qint64> all{4, 1, 7, 3, 2, 5, 6};

    row("nothing set: every recipe in catalog order", nullptr, nullptr, {}, all);
    row("blanks-only query", nullptr, nullptr, QStringLiteral("  \t "), all);
    row("blanks-only query with a style", "Spicy & Bold", nullptr, QStringLiteral("   "), {7, 2});
    // The query becomes "miso" and "pork". By the next row "miso" alone finds 1 and 3, and
    // requiring "pork" as well leaves only 1.
    row("terms combine with AND, any case, extra blanks", nullptr, nullptr,
        QStringLiteral("  Miso   PORK "), {1});
    row("single term miso: name or sauce name", nullptr, nullptr, QStringLiteral("miso"), {1, 3});
    row("term inside a word: egg finds eggplant", nullptr, nullptr, QStringLiteral("egg"), {1, 3});
    row("eggplant alone", nullptr, nullptr, QStringLiteral("EGGPLANT"), {3});
    // Steps, tip, alt text and sauce ingredients are no part of the searched text, so words found
    // only there must give nothing. The sauce's name is searched, hence the hits for "sesame".
    row("word only in the steps", nullptr, nullptr, QStringLiteral("galangal"), {});
    row("word only in the tip", nullptr, nullptr, QStringLiteral("lemongrass"), {});
    row("word only in the alt text", nullptr, nullptr, QStringLiteral("photographed"), {});
    row("word only in the sauce name", nullptr, nullptr, QStringLiteral("sesame"), {1, 3});
    row("word only in the sauce ingredients", nullptr, nullptr, QStringLiteral("yuzu"), {});
    row("sauce ingredient of another kind", nullptr, nullptr, QStringLiteral("paprika"), {});
    row("category is searched", nullptr, nullptr, QStringLiteral("classics"), {1});
    row("protein is searched", nullptr, nullptr, QStringLiteral("chicken"), {4});
    row("terms from different fields", nullptr, nullptr, QStringLiteral("tare udon"), {3});
    // Recipe 4's text contains "laksa creamy", the end of its name and the start of its category.
    // The joining space keeps "laksacreamy" from matching across them.
    row("a term does not span two fields", nullptr, nullptr, QStringLiteral("laksacreamy"), {});
    row("exact style", "Spicy & Bold", nullptr, {}, {7, 2});
    // Style and protein are compared exactly, unlike query terms: case and trailing blanks matter,
    // so "Beef" finds 5 and "beef" finds 6.
    row("style differing in case", "spicy & bold", nullptr, {}, {});
    row("style with a trailing blank", "Spicy & Bold ", nullptr, {}, {});
    row("category outside the five styles", "Night Market", nullptr, {}, {5});
    row("exact protein", nullptr, "Beef", {}, {5});
    row("protein differing in case is another protein", nullptr, "beef", {}, {6});
    row("style and protein", "Spicy & Bold", "Pork", {}, {2});
    row("style, protein and query", "Asian Classics", "Pork", QStringLiteral("ramen"), {1});
    row("style and protein without a common recipe", "Asian Classics", "Tofu", {}, {});
    row("query that misses under a matching style", "Spicy & Bold", nullptr,
        QStringLiteral("ramen"), {});
    row("upper-case query finds lower-case text", nullptr, nullptr, QStringLiteral("ÉPICE"),
        {7, 6});
    row("lower-case query finds upper-case text", nullptr, nullptr, QStringLiteral("épice"),
        {7, 6});
    // Lower-casing leaves accents in place, so "epice" misses the two recipes that "épice" finds.
    row("no accent folding", nullptr, nullptr, QStringLiteral("epice"), {});
    row("accented word in the name", nullptr, nullptr, QStringLiteral("CRÈME fraîche"), {6});
    row("nothing matches", nullptr, nullptr, QStringLiteral("zzz"), {});
}

void TestFilterRecipes::filter() {
    QFETCH(std::optional<QString>, style);
    QFETCH(std::optional<QString>, protein);
    QFETCH(QString, query);
    QFETCH(QList<qint64>, ids);

    const auto catalog = recipesfixture::catalog();
    QCOMPARE(idsOf(filterRecipes(*catalog, style, protein, query)), ids);

    // The screen's index must give the same answer, from scratch and narrowing all rows.
    const RecipeSearchIndex index(*catalog);
    const QStringList terms = recipesearch::searchTerms(query);
    QCOMPARE(idsAt(*catalog, index.match(*catalog, style, protein, terms)), ids);
    // Naming every row as a candidate must not change the result, so this call has to agree with
    // the one that is given no candidates.
    QList<qsizetype> everyRow;
    for (qsizetype i = 0; i < catalog->recipes().size(); ++i)
        everyRow.append(i);
    QCOMPARE(idsAt(*catalog, index.match(*catalog, style, protein, terms, everyRow)), ids);
}

void TestFilterRecipes::searchTextJoinsFieldsWithEmptySauceName() {
    const auto catalog = recipesfixture::catalog();
    // Recipe 4 names sauce 99, which the catalog lacks: its place stays as an empty text.
    QCOMPARE(recipesearch::searchText(*catalog, *catalog->recipe(4)),
             QStringLiteral("coconut curry laksa creamy & rich chicken  400 ml coconut milk "
                            "chicken thigh"));
    // With a sauce name present, single blanks separate all the fields; the double blank in recipe
    // 4's text marks the empty place.
    QCOMPARE(recipesearch::searchText(*catalog, *catalog->recipe(7)),
             QStringLiteral("épice tantanmen spicy & bold tofu smoked chili oil firm tofu"));
}

void TestFilterRecipes::keepsWholeRecordsAndDuplicates() {
    QList<Recipe> list = recipesfixture::recipes();
    // The copy keeps its id and differs only in name, so the catalog holds two records with one
    // id. Both contain "miso" and "ramen", and a search that looked recipes up by id or dropped
    // repeats would fail here.
    Recipe again = list[1];
    again.name = QStringLiteral("Miso Ramen, second edition");
    list.append(again);
    const Catalog catalog(list, recipesfixture::sauces());

    const QList<Recipe> found =
        filterRecipes(catalog, std::nullopt, std::nullopt, QStringLiteral("miso ramen"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], list[1]);
    QCOMPARE(found[1], again);
}

void TestFilterRecipes::emptyCatalog() {
    // With no recipes, both an open filter and a fully set one must return an empty list, and an
    // index must build with size 0.
    const Catalog catalog;
    QVERIFY(filterRecipes(catalog, std::nullopt, std::nullopt, {}).isEmpty());
    QVERIFY(
        filterRecipes(catalog, opt("Spicy & Bold"), opt("Pork"), QStringLiteral("miso")).isEmpty());
    const RecipeSearchIndex index(catalog);
    QCOMPARE(index.size(), 0);
    QVERIFY(index.match(catalog, std::nullopt, std::nullopt, {}).isEmpty());
}

// An independent statement of the rule, to hold the fast paths against.
static QList<qint64> plainFilter(const Catalog &catalog, const std::optional<QString> &style,
                                 const std::optional<QString> &protein, const QString &query) {
    // The Unicode option makes \s cover blanks such as the ideographic space. Skipping empty parts
    // drops what leading, trailing or repeated blanks would leave.
    const QStringList terms = query.toLower().split(
        QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption),
        Qt::SkipEmptyParts);
    QList<qint64> ids;
    for (const Recipe &r : catalog.recipes()) {
        // A sauce id the catalog lacks gives a null pointer; the empty string used then still
        // takes its place in the joined text.
        const Sauce *sauce = catalog.sauce(r.sauceId);
        const QString text =
            (QStringList{r.name, r.category, r.protein, sauce ? sauce->name : QString()} +
             r.ingredients)
                .join(u' ')
                .toLower();
        // all_of is true for an empty list, so a blank query lets every recipe through to the
        // style and protein checks.
        const bool termsFound = std::all_of(terms.cbegin(), terms.cend(),
                                            [&](const QString &t) { return text.contains(t); });
        if ((!style || r.category == *style) && (!protein || r.protein == *protein) && termsFound)
            ids.append(r.id);
    }
    return ids;
}

void TestFilterRecipes::agreesWithPlainRuleOnManyQueries() {
    const auto catalog = recipesfixture::generated(400, 7);
    const RecipeSearchIndex index(*catalog);
    // Mixes one- and two-letter terms, repeated blanks, a term contained in another ("eggs e"),
    // full-width letters, and "izmir" with and without a combining dot, where a shortcut could
    // part from the plain rule.
    const QStringList queries = {
        "mi",         "miso",   "PORK",   "egg",    "o",     "chili  garlic", "ginger", "zz",
        "broth tofu", "  ",     "beef",   "miso-g", "ÉPICE", "épice",         "i̇zmir",  "izmir",
        "PÂTE",       "ｅｇｇ", "eggs e", "g",      "ic",    "shiitake"};
    const QList<std::optional<QString>> styles = {std::nullopt, opt("Spicy & Bold"),
                                                  opt("Night Market")};
    const QList<std::optional<QString>> proteins = {std::nullopt, opt("Pork"), opt("Beef")};
    // 22 queries with 3 styles and 3 proteins make 198 combinations. More than 100 must find
    // something, or the routes could agree merely by all returning nothing.
    int nonEmpty = 0;
    for (const QString &query : queries) {
        for (const auto &style : styles) {
            for (const auto &protein : proteins) {
                const QList<qint64> expected = plainFilter(*catalog, style, protein, query);
                nonEmpty += expected.isEmpty() ? 0 : 1;
                QCOMPARE(idsOf(filterRecipes(*catalog, style, protein, query)), expected);
                QCOMPARE(idsAt(*catalog, index.match(*catalog, style, protein,
                                                     recipesearch::searchTerms(query))),
                         expected);
            }
        }
    }
    QVERIFY(nonEmpty > 100); // the queries do find things
}

QTEST_GUILESS_MAIN(TestFilterRecipes)
#include "tst_filter_recipes.moc"
