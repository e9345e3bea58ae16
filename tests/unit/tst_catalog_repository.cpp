/*
 * Checks that recipe and sauce JSON either becomes a complete Catalog or is refused with an exact
 * message naming the file, the element and the key. Fixture files go through loadFiles() and
 * in-memory JSON through fromBytes(); both hand back a result holding either a catalog or an error
 * text, and the tests look at ok() before they touch the catalog. The in-memory documents come
 * from two small builders that change one member of a valid object, so a row's expected message
 * can be traced to that one change. Image paths and protein order are tested on hand-made Recipe
 * values, with no JSON involved.
 */
#include "data/catalog_repository.h"

#include <QFile>
#include <QTest>

namespace {

// The macro has to expand to a string literal, since it is pasted to "/catalog/" at compile time.
// The trailing slash matters: the tests append bare file names to this path, and one row passes
// the folder itself as a file.
const QString fixtures = QStringLiteral(BROTHWELL_FIXTURES_DIR "/catalog/");

// One valid recipe object with one member replaced, removed (value "<absent>") or added.
QByteArray recipeWith(const QByteArray &key, const QByteArray &value) {
    // The values are raw JSON text, so a string carries its own quotes: recipeWith("name", "7")
    // yields a number and recipeWith("name", "\"7\"") a string. Members are written in this order
    // with id first, and the column numbers expected in failures_data() depend on that.
    QList<std::pair<QByteArray, QByteArray>> members = {{"id", "1"},
                                                        {"name", "\"Bowl\""},
                                                        {"sauceId", "1"},
                                                        {"category", "\"C\""},
                                                        {"protein", "\"P\""},
                                                        {"ingredients", "[\"a\"]"},
                                                        {"instructions", "[\"b\"]"}};
    // Tells a replaced member from a new one. Without it a replaced key would also be appended,
    // and the object would hold that key twice.
    bool found = false;
    for (auto &m : members) {
        if (m.first == key) {
            m.second = value;
            found = true;
        }
    }
    // This is how the optional keys "tip" and "alt", or an unknown one such as "extra", get into
    // the object: they are not in the base list, so they land at its end.
    if (!found)
        members.append({key, value});
    QByteArray out = "{";
    for (const auto &[k, v] : members) {
        if (v == "<absent>")
            continue;
        // A size above 1 means a member already follows the opening brace. Testing the output
        // rather than the loop position keeps the commas right when "id", the first member, is
        // left out.
        if (out.size() > 1)
            out += ',';
        // Keys and values go in unescaped, so a caller can plant malformed JSON such as 03 or +3
        // as a value.
        out += '"' + k + "\":" + v;
    }
    return out + '}';
}

// Same rules as recipeWith(), for the members a sauce requires: it has "type" but no "sauceId",
// "category" or "protein".
QByteArray sauceWith(const QByteArray &key, const QByteArray &value) {
    QList<std::pair<QByteArray, QByteArray>> members = {{"id", "1"},
                                                        {"name", "\"Tare\""},
                                                        {"type", "\"T\""},
                                                        {"ingredients", "[\"a\"]"},
                                                        {"instructions", "[\"b\"]"}};
    // As in recipeWith(), decides between replacing a member and appending a new one such as
    // "tip".
    bool found = false;
    for (auto &m : members) {
        if (m.first == key) {
            m.second = value;
            found = true;
        }
    }
    if (!found)
        members.append({key, value});
    QByteArray out = "{";
    for (const auto &[k, v] : members) {
        if (v == "<absent>")
            continue;
        // Holds back the comma until a first member has been written, which also covers an absent
        // "id".
        if (out.size() > 1)
            out += ',';
        out += '"' + k + "\":" + v;
    }
    return out + '}';
}

// Putting the default id back in place changes nothing, so this is the plain valid object. The
// failure rows use it wherever an element has to be beyond reproach, so that the reported error
// can come from the altered part alone.
const QByteArray validRecipe = recipeWith("id", "1");
const QByteArray validSauce = sauceWith("id", "1");

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot it is named after, which then runs once per row and reads the
// columns with QFETCH. The column names and types in such a pair must therefore match.
class TestCatalogRepository final : public QObject {
    Q_OBJECT

private slots:
    void loadsFixtureCatalog();
    void lookups();
    void imagePaths_data();
    void imagePaths();
    void proteinOrder_data();
    void proteinOrder();
    void failures_data();
    void failures();
    void acceptedValues_data();
    void acceptedValues();
    void emptyCatalog();
    void fileErrorsNameTheFile_data();
    void fileErrorsNameTheFile();
    void shippedCatalog();
};

void TestCatalogRepository::loadsFixtureCatalog() {
    const CatalogLoadResult result =
        CatalogRepository::loadFiles(fixtures + "recipes.json", fixtures + "sauces.json");
    // A failed check prints the load error and leaves the test function at once, so the
    // dereference of the catalog below is not reached after a failed load.
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    const Catalog &c = *result.catalog;

    // The count includes entries that share an id; at(0) to at(5) below follow the order of the
    // file, not the order of the ids.
    QCOMPARE(c.recipes().size(), 6);
    QCOMPARE(c.sauces().size(), 3);

    const Recipe &ramen = c.recipes().at(0);
    QCOMPARE(ramen.id, 5);
    QCOMPARE(ramen.name, "Shoyu Ramen");
    QCOMPARE(ramen.sauceId, 1);
    QCOMPARE(ramen.category, "Ramen");
    QCOMPARE(ramen.protein, "Pork");
    QCOMPARE(ramen.ingredients,
             QStringList({"200 g ramen noodles", "1 batch Shoyu Tare", "2 eggs"}));
    QCOMPARE(ramen.instructions,
             QStringList({"Boil the noodles for 3 minutes.", "Assemble the bowl."}));
    QCOMPARE(ramen.tip, "Warm the bowls first.");
    QCOMPARE(ramen.alt, "A bowl of shoyu ramen with a halved egg");

    // Absent tip and alt: empty tip, the name as photo description.
    const Recipe &pho = c.recipes().at(1);
    QVERIFY(pho.tip.isEmpty());
    QCOMPARE(pho.alt, "Chicken Pho");
    // An empty ingredients array is accepted; a missing or null one is an error, as
    // failures_data() shows.
    QVERIFY(pho.ingredients.isEmpty());
    // Null tip and alt behave the same.
    const Recipe &first4 = c.recipes().at(2);
    QVERIFY(first4.tip.isEmpty());
    QCOMPARE(first4.alt, "Tonkotsu (first)");

    // 64-bit ids survive exactly (a double would round this to ...992).
    QCOMPARE(c.recipes().at(3).id, Q_INT64_C(9007199254740993));
    // Negative ids are ordinary ids, so code using them cannot reserve -1 or the like to mean
    // "none".
    QCOMPARE(c.recipes().at(5).id, -3);
    // Escapes, including a surrogate pair, decode to the text.
    QCOMPARE(c.recipes().at(5).ingredients.at(1), QString::fromUtf8("Star anise ★ 🍜"));

    const Sauce &tare = c.sauces().at(0);
    QCOMPARE(tare.id, 1);
    QCOMPARE(tare.name, "Shoyu Tare");
    QCOMPARE(tare.type, "Tare");
    QCOMPARE(tare.ingredients, QStringList({"Soy sauce", "Mirin"}));
    QCOMPARE(tare.instructions, QStringList({"Warm everything gently."}));
    QCOMPARE(tare.tip, "Keeps for a month.");
    // One string for "instructions" is one step; null tip is empty.
    const Sauce &oil = c.sauces().at(1);
    QCOMPARE(oil.instructions, QStringList({"Toast the spices, then cover with oil."}));
    QVERIFY(oil.tip.isEmpty());
    QVERIFY(c.sauces().at(2).tip.isEmpty());
}

void TestCatalogRepository::lookups() {
    const CatalogLoadResult result =
        CatalogRepository::loadFiles(fixtures + "recipes.json", fixtures + "sauces.json");
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Catalog &c = *result.catalog;

    // Duplicate ids: both listed, the later one found.
    QCOMPARE(c.recipes().at(2).name, "Tonkotsu (first)");
    QCOMPARE(c.recipes().at(4).name, "Tonkotsu (second)");
    // Lookups return a pointer that is null when the id is unknown, so it is checked before the
    // name is read through it.
    QVERIFY(c.recipe(4));
    QCOMPARE(c.recipe(4)->name, "Tonkotsu (second)");
    QVERIFY(c.sauce(2));
    QCOMPARE(c.sauce(2)->name, "Pho Spice Oil (revised)");
    QCOMPARE(c.recipe(Q_INT64_C(9007199254740993))->name, "Mapo Udon");
    // 9007199254740993 is 2^53 + 1, which a double rounds to this neighbour. If ids passed through
    // a double anywhere, the two would become the same key and this lookup would find Mapo Udon.
    QVERIFY(!c.recipe(Q_INT64_C(9007199254740992)));
    QVERIFY(!c.recipe(-1));
    QVERIFY(!c.recipe(3));
    QVERIFY(!c.sauce(5));

    // A sauce id that names no sauce is not an error: the recipe just has none.
    const Recipe *udon = c.recipe(Q_INT64_C(9007199254740993));
    QCOMPARE(udon->sauceId, 999);
    QVERIFY(!c.sauce(udon->sauceId));

    // Reduces recipes to their names, so that one comparison covers both which recipes were found
    // and their order.
    auto names = [](const QList<Recipe> &recipes) {
        QStringList n;
        for (const Recipe &r : recipes)
            n << r.name;
        return n;
    };
    // Recipes sharing an id are still listed separately, each under its own sauce: the first
    // Tonkotsu, with id 4, appears here and the second under sauce 2, although recipe(4) finds
    // just the second.
    QCOMPARE(names(c.recipesForSauce(1)),
             QStringList({"Shoyu Ramen", "Tonkotsu (first)", "Beef Noodle Soup"}));
    QCOMPARE(names(c.recipesForSauce(2)), QStringList({"Chicken Pho", "Tonkotsu (second)"}));
    // An id that no recipe refers to gives an empty list, not an error.
    QVERIFY(c.recipesForSauce(3).isEmpty());

    // The fixture's proteins are Pork, Chicken, Pork, Tofu, Chicken, Beef.
    QCOMPARE(c.proteins(), QStringList({"Chicken", "Pork", "Beef", "Tofu"}));
}

// Ids are padded with zeros to two characters, and longer ones are not cut: 5 becomes 05, 0
// becomes 00 and 100 stays 100. The minus sign counts towards the width, so -1 is already two
// characters long and gets no zero.
void TestCatalogRepository::imagePaths_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("thumb");
    QTest::newRow("5") << qint64(5) << "assets/recipes/05.webp"
                       << "assets/recipes/05_thumb.webp";
    QTest::newRow("100") << qint64(100) << "assets/recipes/100.webp"
                         << "assets/recipes/100_thumb.webp";
    QTest::newRow("0") << qint64(0) << "assets/recipes/00.webp"
                       << "assets/recipes/00_thumb.webp";
    QTest::newRow("12") << qint64(12) << "assets/recipes/12.webp"
                        << "assets/recipes/12_thumb.webp";
    QTest::newRow("-1") << qint64(-1) << "assets/recipes/-1.webp"
                        << "assets/recipes/-1_thumb.webp";
}

void TestCatalogRepository::imagePaths() {
    QFETCH(qint64, id);
    QFETCH(QString, image);
    QFETCH(QString, thumb);
    // Setting nothing but the id is enough, because both paths are derived from it.
    Recipe r;
    r.id = id;
    QCOMPARE(r.imageAsset(), image);
    QCOMPARE(r.thumbAsset(), thumb);
}

// The more frequent protein comes first, and equal counts are ordered by text. In the first row
// Chicken and Pork have two recipes each and Beef and Tofu one, so each pair is settled
// alphabetically, whatever the input order.
void TestCatalogRepository::proteinOrder_data() {
    QTest::addColumn<QStringList>("proteins");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("by count, ties by text")
        << QStringList{"Pork", "Chicken", "Pork", "Tofu", "Chicken", "Beef"}
        << QStringList{"Chicken", "Pork", "Beef", "Tofu"};
    // Exact texts: a capital makes another protein, and capitals sort first.
    QTest::newRow("case counts apart")
        << QStringList{"tofu", "Tofu", "beef", "tofu"} << QStringList{"tofu", "Tofu", "beef"};
    // Code units, not code points: U+1F35C is stored as D83C DF5C, below U+FF21.
    QTest::newRow("code units") << QStringList{QString::fromUtf8("Ａ"), QString::fromUtf8("🍜")}
                                << QStringList{QString::fromUtf8("🍜"), QString::fromUtf8("Ａ")};
    // An empty text is counted like any other protein and not dropped: with two recipes it comes
    // ahead of Duck with one.
    QTest::newRow("empty protein text") << QStringList{"", "Duck", ""} << QStringList{"", "Duck"};
    QTest::newRow("no recipes") << QStringList{} << QStringList{};
}

void TestCatalogRepository::proteinOrder() {
    QFETCH(QStringList, proteins);
    QFETCH(QStringList, expected);
    QList<Recipe> recipes;
    for (const QString &p : proteins) {
        Recipe r;
        // Gives the recipes the distinct ids 0, 1, 2 and so on, so that duplicate ids play no part
        // in the counts.
        r.id = recipes.size();
        r.protein = p;
        recipes.append(r);
    }
    // Builds the catalog straight from the lists. Protein order needs no sauces, so that list
    // stays empty.
    QCOMPARE(Catalog(recipes, {}).proteins(), expected);
}

void TestCatalogRepository::failures_data() {
    QTest::addColumn<QByteArray>("recipes");
    QTest::addColumn<QByteArray>("sauces");
    QTest::addColumn<QString>("message");

    // Each row breaks one side and, with one exception, pairs it with this valid array or its
    // sauce counterpart, so the message must come from the broken side.
    const QByteArray r = "[" + validRecipe + "]";
    const QByteArray s = "[" + validSauce + "]";
    // fromBytes() has no path to report, so its errors carry these fixed names. loadFiles()
    // reports the path it was given instead; see fileErrorsNameTheFile_data().
    const QString rf = "assets/data/recipes.json: ";
    const QString sf = "assets/data/sauces.json: ";

    // Whole files.
    QTest::newRow("recipes not JSON") << QByteArray("[") << s
                                      << rf + "not valid JSON at line 1, column 2: "
                                              "unexpected end of text";
    QTest::newRow("recipes trailing comma")
        << QByteArray("[\n" + validRecipe + ",\n]") << s
        << rf + "not valid JSON at line 3, column 1: unexpected character";
    // An empty file is a JSON error at the very first position, and does not count as an empty
    // catalog; that takes an empty array, as in emptyCatalog().
    QTest::newRow("recipes empty file") << QByteArray() << s
                                        << rf + "not valid JSON at line 1, column 1: "
                                                "unexpected end of text";
    QTest::newRow("recipes top level object")
        << QByteArray("{}") << s << rf + "the top level must be an array";
    // Columns count from 1: in [1 2] the bracket is column 1, the 1 is column 2, the space is
    // column 3, and the unexpected 2 is column 4.
    QTest::newRow("sauces not JSON") << r << QByteArray("[1 2]")
                                     << sf + "not valid JSON at line 1, column 4: "
                                             "expected ',' or ']'";
    QTest::newRow("sauces top level string")
        << r << QByteArray("\"[]\"") << sf + "the top level must be an array";
    QTest::newRow("invalid UTF-8") << QByteArray("[\"\xC3\x28\"]") << s
                                   << rf + "not valid JSON at line 1, column 3: invalid UTF-8";
    // ED A0 80 is the three-byte pattern for U+D800. Surrogates have no valid UTF-8 form, so the
    // bytes are refused even though the pattern looks well formed.
    QTest::newRow("encoded surrogate") << QByteArray("[\"\xED\xA0\x80\"]") << s
                                       << rf + "not valid JSON at line 1, column 3: invalid UTF-8";
    // The array fills columns 1 to r.size(), so the stray bracket sits one further. Size and
    // column agree because the recipe is plain ASCII.
    QTest::newRow("content after the array")
        << r + "]" << s
        << rf + "not valid JSON at line 1, column " + QString::number(r.size() + 1) +
               ": unexpected content after the JSON value";
    // The files are decoded before any element is read.
    QTest::newRow("sauces JSON checked before recipe elements")
        << QByteArray("[1]") << QByteArray("[")
        << sf + "not valid JSON at line 1, column 2: "
                "unexpected end of text";

    // Elements.
    QTest::newRow("recipe element not an object")
        << QByteArray("[" + validRecipe + ", 1]") << s << rf + "element 1: must be an object";
    QTest::newRow("sauce element null")
        << r << QByteArray("[null]") << sf + "element 0: must be an object";
    // Elements are counted from 0, so the fourth one is element 3. The three valid recipes before
    // it share id 1, which is no error.
    QTest::newRow("index of the faulty element")
        << QByteArray("[" + validRecipe + "," + validRecipe + "," + validRecipe + "," +
                      recipeWith("id", "3.0") + "]")
        << s << rf + "element 3: \"id\" must be an integer";

    // Required recipe keys, missing and null.
    for (const char *key :
         {"id", "name", "sauceId", "category", "protein", "ingredients", "instructions"}) {
        // A missing key and a null one get different messages, so both are tried for each required
        // key. "tip" and "alt" are left out of the list because they may be absent or null.
        QTest::addRow("recipe %s missing", key) << "[" + recipeWith(key, "<absent>") + "]" << s
                                                << rf + "element 0: \"" + key + "\" is missing";
        QTest::addRow("recipe %s null", key) << "[" + recipeWith(key, "null") + "]" << s
                                             << rf + "element 0: \"" + key + "\" must not be null";
    }
    for (const char *key : {"id", "name", "type", "ingredients", "instructions"}) {
        QTest::addRow("sauce %s missing", key) << r << "[" + sauceWith(key, "<absent>") + "]"
                                               << sf + "element 0: \"" + key + "\" is missing";
        QTest::addRow("sauce %s null", key) << r << "[" + sauceWith(key, "null") + "]"
                                            << sf + "element 0: \"" + key + "\" must not be null";
    }

    // Integers: written without fraction or exponent, within 64 bits.
    const QString notInteger = rf + "element 0: \"id\" must be an integer";
    // The spelling decides, not the value: 3.0, 1e2 and -0.0 are whole numbers and still refused,
    // while -0 is accepted in acceptedValues_data(). A quoted "3" is not converted either.
    for (const char *id : {"3.0", "1e2", "1E2", "3.5", "-0.0", "\"3\"", "true", "[3]"})
        QTest::addRow("id %s", id) << "[" + recipeWith("id", id) + "]" << s << notInteger;
    QTest::newRow("sauceId 2.0") << "[" + recipeWith("sauceId", "2.0") + "]" << s
                                 << rf + "element 0: \"sauceId\" must be an integer";
    QTest::newRow("sauce id 1e0") << r << "[" + sauceWith("id", "1e0") + "]"
                                  << sf + "element 0: \"id\" must be an integer";
    // This is 2^63, one above the largest qint64. It is spelled as an integer, so it gets the
    // range message and not the "must be an integer" one.
    QTest::newRow("id above 64 bits")
        << "[" + recipeWith("id", "9223372036854775808") + "]" << s
        << rf + "element 0: \"id\" is outside the 64-bit integer range";
    // One below the smallest qint64, -9223372036854775808, which acceptedValues_data() shows to be
    // accepted.
    QTest::newRow("id below 64 bits")
        << "[" + recipeWith("id", "-9223372036854775809") + "]" << s
        << rf + "element 0: \"id\" is outside the 64-bit integer range";
    // Not JSON numbers at all.
    QTest::newRow("id leading zero") << "[" + recipeWith("id", "03") + "]" << s
                                     << rf + "not valid JSON at line 1, column 8: "
                                             "leading zeros are not allowed";
    // In [{"id":+3 the value starts at column 8. The JSON parser refuses it there, so the message
    // has a line and column but no element or key.
    QTest::newRow("id plus sign") << "[" + recipeWith("id", "+3") + "]" << s
                                  << rf + "not valid JSON at line 1, column 8: "
                                          "unexpected character";

    // Strings and string arrays.
    QTest::newRow("name a number")
        << "[" + recipeWith("name", "7") + "]" << s << rf + "element 0: \"name\" must be a string";
    QTest::newRow("category an array") << "[" + recipeWith("category", "[\"C\"]") + "]" << s
                                       << rf + "element 0: \"category\" must be a string";
    QTest::newRow("sauce type false") << r << "[" + sauceWith("type", "false") + "]"
                                      << sf + "element 0: \"type\" must be a string";
    QTest::newRow("ingredients a string") << "[" + recipeWith("ingredients", "\"a\"") + "]" << s
                                          << rf + "element 0: \"ingredients\" must be an "
                                                  "array of strings";
    // Two indexes are in play, both from 0: the recipe within the file, then the entry within its
    // array. Here the 2 is entry 1 of recipe 0.
    QTest::newRow("ingredients holding a number")
        << "[" + recipeWith("ingredients", "[\"a\", 2]") + "]" << s
        << rf + "element 0: \"ingredients\" element 1 must be a string";
    QTest::newRow("ingredients holding null")
        << "[" + recipeWith("ingredients", "[null]") + "]" << s
        << rf + "element 0: \"ingredients\" element 0 must be a string";
    QTest::newRow("recipe instructions one string")
        << "[" + recipeWith("instructions", "\"Stir.\"") + "]" << s
        << rf + "element 0: \"instructions\" must be an array of strings";
    // A sauce may give its instructions as one string, so its message names both forms. A recipe
    // may not, which is why the row before this one fails on "Stir.".
    QTest::newRow("sauce instructions a number")
        << r << "[" + sauceWith("instructions", "1") + "]"
        << sf + "element 0: \"instructions\" must be a string or an array of strings";
    QTest::newRow("sauce instructions holding an object")
        << r << "[" + sauceWith("instructions", "[{}]") + "]"
        << sf + "element 0: \"instructions\" element 0 must be a string";
    QTest::newRow("sauce ingredients one string")
        << r << "[" + sauceWith("ingredients", "\"a\"") + "]"
        << sf + "element 0: \"ingredients\" must be an array of strings";
    // Optional keys still have a fixed type: they may be null or left out, but a value of another
    // type fails the whole load instead of being ignored.
    QTest::newRow("tip a number") << "[" + recipeWith("tip", "1") + "]" << s
                                  << rf + "element 0: \"tip\" must be a string or null";
    QTest::newRow("alt an array") << "[" + recipeWith("alt", "[]") + "]" << s
                                  << rf + "element 0: \"alt\" must be a string or null";
    QTest::newRow("sauce tip an object") << r << "[" + sauceWith("tip", "{}") + "]"
                                         << sf + "element 0: \"tip\" must be a string or null";
}

void TestCatalogRepository::failures() {
    QFETCH(QByteArray, recipes);
    QFETCH(QByteArray, sauces);
    QFETCH(QString, message);
    const CatalogLoadResult result = CatalogRepository::fromBytes(recipes, sauces);
    QVERIFY(!result.ok());
    QVERIFY(!result.catalog); // nothing of a failed load survives
    // The whole text is compared, so any change of wording in the loader's messages has to be made
    // in the table too.
    QCOMPARE(result.error, message);
}

void TestCatalogRepository::acceptedValues_data() {
    QTest::addColumn<QByteArray>("recipe");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");

    QTest::newRow("largest id") << recipeWith("id", "9223372036854775807")
                                << std::numeric_limits<qint64>::max() << "Bowl"
                                << "";
    // The sign has to be taken into account while the digits are read: 9223372036854775808 without
    // its minus would already be out of range.
    QTest::newRow("smallest id") << recipeWith("id", "-9223372036854775808")
                                 << std::numeric_limits<qint64>::min() << "Bowl"
                                 << "";
    // Integers have no negative zero, so -0 reads as plain 0.
    QTest::newRow("minus zero") << recipeWith("id", "-0") << qint64(0) << "Bowl"
                                << "";
    // The value of an unknown key must still be valid JSON, but the rules for known keys do not
    // apply to it: neither the fraction nor the null inside raises an error.
    QTest::newRow("unknown keys ignored")
        << recipeWith("extra", "{\"deep\": [1.5, null, {\"x\": true}]}") << qint64(1) << "Bowl"
        << "";
    // Strings stand as written: no trimming.
    QTest::newRow("untrimmed strings")
        << recipeWith("name", "\"  Bowl \\t\"") << qint64(1) << "  Bowl \t"
        << "";
    QTest::newRow("escapes") << recipeWith("tip", "\"a\\\"b\\\\c\\/d\\n\\u00e9\"") << qint64(1)
                             << "Bowl" << QString::fromUtf8("a\"b\\c/d\né");
    QTest::newRow("empty tip") << recipeWith("tip", "\"\"") << qint64(1) << "Bowl"
                               << "";
    // U+FEFF inside a string is text, not a byte order mark to drop.
    QTest::newRow("string starting with U+FEFF")
        << recipeWith("name", "\"\xEF\xBB\xBF"
                              "Bowl\"")
        << qint64(1) << QStringView(u"\xfeff" u"Bowl").toString() << "";
    // The literal is split after \xBF because a hex escape in C++ takes in every hex digit that
    // follows, and the letter b is one. Joined up, it would no longer be the three bytes of
    // U+FEFF.
    QTest::newRow("U+FEFF after an escape")
        << recipeWith("tip", "\"a\\n\xEF\xBB\xBF"
                             "b\"")
        << qint64(1) << "Bowl" << QStringView(u"a\n\xfeff" u"b").toString();
    // Written out by hand because recipeWith() puts no space between tokens. It covers space, tab,
    // carriage return and line feed, and also shows that both arrays may be empty.
    QTest::newRow("white space around tokens")
        << QByteArray(" \r\n\t{ \"id\" : 8 , \"name\":\"N\",\"sauceId\":1,\"category\":\"C\","
                      "\"protein\":\"P\",\"ingredients\":[ ],\"instructions\":[\n] } ")
        << qint64(8) << "N"
        << "";
}

void TestCatalogRepository::acceptedValues() {
    QFETCH(QByteArray, recipe);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, tip);
    const CatalogLoadResult result =
        CatalogRepository::fromBytes("[" + recipe + "]", "[" + validSauce + "]");
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Makes sure there is an element before first() takes a reference to it.
    QCOMPARE(result.catalog->recipes().size(), 1);
    const Recipe &r = result.catalog->recipes().first();
    QCOMPARE(r.id, id);
    QCOMPARE(r.name, name);
    QCOMPARE(r.tip, tip);
}

// Two empty arrays make a valid catalog. Its lists are empty and its lookups return null, so
// callers need no special case for it.
void TestCatalogRepository::emptyCatalog() {
    // A byte order mark is allowed before the array.
    const CatalogLoadResult result =
        CatalogRepository::fromBytes(QByteArray("\xEF\xBB\xBF[]"), QByteArray(" [ ] \n"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Catalog &c = *result.catalog;
    QVERIFY(c.recipes().isEmpty());
    QVERIFY(c.sauces().isEmpty());
    QVERIFY(c.proteins().isEmpty());
    QVERIFY(c.recipesForSauce(0).isEmpty());
    QVERIFY(!c.recipe(0));
    QVERIFY(!c.sauce(0));
}

// Covers errors met while reading real files. The message starts with the path as it was passed
// in, so a reader can tell which of the two files is at fault.
void TestCatalogRepository::fileErrorsNameTheFile_data() {
    QTest::addColumn<QString>("recipes");
    QTest::addColumn<QString>("sauces");
    QTest::addColumn<QString>("message");
    const QString missing = fixtures + "no_such_file.json";
    QTest::newRow("recipes missing") << missing << fixtures + "sauces.json"
                                     << missing + ": cannot be read (No such file or directory)";
    QTest::newRow("sauces missing") << fixtures + "recipes.json" << missing
                                    << missing + ": cannot be read (No such file or directory)";
    QTest::newRow("recipes truncated")
        << fixtures + "truncated.json" << fixtures + "sauces.json"
        << fixtures + "truncated.json: not valid JSON at line 1, column 31: unexpected end of text "
                      "in an object";
    QTest::newRow("element 3 id 3.0")
        << fixtures + "recipes_bad_id.json" << fixtures + "sauces.json"
        << fixtures + "recipes_bad_id.json: element 3: \"id\" must be an integer";
    // Opening a folder as a file must fail as unreadable. The expected text stops at the bracket,
    // leaving the reason given by the system open.
    QTest::newRow("a folder") << fixtures << fixtures + "sauces.json"
                              << fixtures + ": cannot be read (";
}

void TestCatalogRepository::fileErrorsNameTheFile() {
    QFETCH(QString, recipes);
    QFETCH(QString, sauces);
    QFETCH(QString, message);
    const CatalogLoadResult result = CatalogRepository::loadFiles(recipes, sauces);
    QVERIFY(!result.ok());
    QVERIFY(!result.catalog);
    // Compares just the beginning, since the folder row has no fixed ending. The full error is
    // printed when the check fails.
    QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
}

void TestCatalogRepository::shippedCatalog() {
    // The shipped files are compiled into the library, and they must load.
    QVERIFY(QFile::exists(QString::fromLatin1(CatalogRepository::recipesResource)));
    // Checking that both resources exist first lets a file left out of the build show up as such,
    // and not as a load error further down.
    QVERIFY(QFile::exists(QString::fromLatin1(CatalogRepository::saucesResource)));
    const CatalogLoadResult result = CatalogRepository().load();
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(!result.catalog->recipes().isEmpty());
    QVERIFY(!result.catalog->sauces().isEmpty());
}

// The catalog needs no window system, so the tests run on a QCoreApplication and work without a
// display.
QTEST_GUILESS_MAIN(TestCatalogRepository)
#include "tst_catalog_repository.moc"
