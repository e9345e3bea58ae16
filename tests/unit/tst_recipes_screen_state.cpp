/*
 * Exercises the state behind the recipes screen by setting filters and catalogs, then reading back
 * the filters, the count and the result rows. The state keeps search text, style and protein, and
 * its rows must equal what filterRecipes gives for them on the current catalog, which expectedIds
 * works out separately. Filter changes have to reach the model as row insertions and removals,
 * while a replaced catalog arrives as one model reset. The catalog is either set directly or comes
 * from a provider that loads it asynchronously, and filters set before it arrives are applied once
 * it does.
 */
#include "application/catalog_provider.h"
#include "presentation/screens/filter_recipes.h"
#include "presentation/screens/recipe_results_model.h"
#include "presentation/screens/recipes_screen_state.h"
#include "unit/recipes_fixture.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

using recipesfixture::idsOf;

namespace {

// Reads the ids through the model's role in row order, so a comparison with the returned list
// checks the ranking as well as which recipes are shown.
QList<qint64> modelIds(const QAbstractItemModel &model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(RecipeResultsModel::RecipeIdRole).toLongLong());
    return ids;
}

// Runs filterRecipes from the filters the state reports, so the query it uses is the trimmed one.
// The catalog is dereferenced without a check, so a catalog must be set before calling this.
QList<qint64> expectedIds(const RecipesScreenState &state) {
    // The state uses an empty string for "no choice" while filterRecipes takes an optional: ""
    // becomes nullopt, "Pork" becomes an optional holding "Pork".
    const auto selection = [](const QString &v) {
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    };
    return idsOf(filterRecipes(*state.catalog(), selection(state.style()),
                               selection(state.protein()), state.query()));
}

// Adds up the rows reported by rowsInserted or rowsRemoved.
int reportedRows(const QSignalSpy &spy) {
    int rows = 0;
    // The arguments of both signals are parent, first row and last row, with the last row
    // included. A signal for rows 2 to 4 therefore adds 4 - 2 + 1 = 3.
    for (const QList<QVariant> &args : spy)
        rows += args.at(2).toInt() - args.at(1).toInt() + 1;
    return rows;
}

// One change of the filter as the screen makes it.
enum class Op { Query, ChooseStyle, Protein, Reset, Clear };

// Gives the random test one entry point for the different setters. The value is ignored for Reset
// and Clear, which take no argument.
void apply(RecipesScreenState &state, Op op, const QString &value) {
    switch (op) {
    case Op::Query:
        state.setQuery(value);
        break;
    case Op::ChooseStyle:
        state.chooseStyle(value);
        break;
    case Op::Protein:
        state.setProtein(value);
        break;
    case Op::Reset:
        state.reset();
        break;
    case Op::Clear:
        state.clearSearch();
        break;
    }
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without the ending. The tests build their own RecipesScreenState, so none
// depends on what another left behind.
class TestRecipesScreenState : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void styleChips_data();
    void styleChips();
    void proteinMenu();
    void queryIsTrimmed_data();
    void queryIsTrimmed();
    void filtersActive_data();
    void filtersActive();
    void resetClearsEverything();
    void clearSearchKeepsFilters();
    void countText();
    void rolesForACard();
    void typingUpdatesRowsInPlace();
    void rowsThatStayKeepTheirIndexes();
    void randomChangesMatchFilterRecipes();
    void newCatalogResets();
    void noCatalogShowsNothing();
    void emptyCatalog();
    void followsTheProvider();
    void usableFromQml();
};

void TestRecipesScreenState::startsEmpty() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    QCOMPARE(state.query(), QString());
    QCOMPARE(state.style(), QString());
    QCOMPARE(state.protein(), QString());
    QVERIFY(!state.filtersActive());
    QCOMPARE(RecipesScreenState::styles(),
             (QStringList{"Asian Classics", "Spicy & Bold", "Creamy & Rich", "Western Fusion",
                          "Herb & Fresh"}));
    QCOMPARE(state.proteins(), state.catalog()->proteins());
    QCOMPARE(state.count(), 7);
    // This is the order without filters. The shorter lists expected from the same fixture
    // elsewhere keep this relative order, for example 7 before 2 and 4 before 6.
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{4, 1, 7, 3, 2, 5, 6}));
}

// The chips in "chosen" are pressed one after the other on the same state, and "style" and "ids"
// describe the outcome after the last press.
void TestRecipesScreenState::styleChips_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<qint64>>("ids");

    const QList<qint64> all{4, 1, 7, 3, 2, 5, 6};
    QTest::newRow("a chip selects its style")
        << QStringList{"Spicy & Bold"} << QStringLiteral("Spicy & Bold") << QList<qint64>{7, 2};
    // chooseStyle toggles: a second press of the selected chip goes back to no style, so the full
    // list returns.
    QTest::newRow("the same chip twice clears it")
        << QStringList{"Spicy & Bold", "Spicy & Bold"} << QString() << all;
    QTest::newRow("another chip replaces the style")
        << QStringList{"Spicy & Bold", "Creamy & Rich"} << QStringLiteral("Creamy & Rich")
        << QList<qint64>{4, 6};
    // The "All styles" chip is represented by an empty string, the same value that style() reports
    // when nothing is selected.
    QTest::newRow("All styles clears") << QStringList{"Herb & Fresh", ""} << QString() << all;
    QTest::newRow("All styles while none is selected") << QStringList{""} << QString() << all;
    // A style that no recipe has stays selected and gives an empty list. It does not fall back to
    // showing everything.
    QTest::newRow("a style without recipes")
        << QStringList{"Western Fusion"} << QStringLiteral("Western Fusion") << QList<qint64>{};
}

void TestRecipesScreenState::styleChips() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, style);
    QFETCH(QList<qint64>, ids);

    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    // The presses must share one state, because toggling and replacing depend on the style chosen
    // before.
    for (const QString &chip : chosen)
        state.chooseStyle(chip);
    QCOMPARE(state.style(), style);
    QCOMPARE(modelIds(*state.results()), ids);
    QCOMPARE(state.count(), ids.size());
    // Recipe 5's category is none of the five: only "All styles" lists it.
    QCOMPARE(modelIds(*state.results()).contains(5), style.isEmpty());
}

// Unlike a style chip, the protein menu does not toggle: setting the current value again leaves it
// selected and sends no signal.
void TestRecipesScreenState::proteinMenu() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    QSignalSpy proteinChanged(&state, &RecipesScreenState::proteinChanged);

    state.setProtein(QStringLiteral("Pork"));
    QCOMPARE(state.protein(), QStringLiteral("Pork"));
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{1, 2}));
    QCOMPARE(proteinChanged.size(), 1);

    state.setProtein(QStringLiteral("Pork")); // the selected one again: kept
    QCOMPARE(state.protein(), QStringLiteral("Pork"));
    QCOMPARE(proteinChanged.size(), 1);

    state.setProtein(QStringLiteral("beef"));
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{6}));

    state.setProtein(QString()); // "Any protein"
    QCOMPARE(state.protein(), QString());
    QCOMPARE(state.count(), 7);
    // The three signals come from Pork, beef and the empty value. The repeated Pork adds none.
    QCOMPARE(proteinChanged.size(), 3);
}

// Separates what is stored from what is matched: "query" is the text the state keeps after
// trimming, "ids" the rows found with it.
void TestRecipesScreenState::queryIsTrimmed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("ids");

    QTest::newRow("blanks only") << QStringLiteral("   ") << QString()
                                 << QList<qint64>{4, 1, 7, 3, 2, 5, 6};
    // The three inner blanks and the capitals stay in query(), yet recipe 1 is still found. Uneven
    // spacing and case are thus dealt with while matching and not by altering the stored text.
    QTest::newRow("outer blanks removed, inner kept")
        << QStringLiteral("  Miso   PORK ") << QStringLiteral("Miso   PORK") << QList<qint64>{1};
    // Trimming has to cover more than the ASCII blank: here an ideographic space leads, and a
    // no-break space and a newline follow.
    QTest::newRow("unicode spaces at the ends")
        << QStringLiteral("\u3000egg\u00A0\n") << QStringLiteral("egg") << QList<qint64>{1, 3};
}

void TestRecipesScreenState::queryIsTrimmed() {
    QFETCH(QString, typed);
    QFETCH(QString, query);
    QFETCH(QList<qint64>, ids);

    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    state.setQuery(typed);
    QCOMPARE(state.query(), query);
    QCOMPARE(modelIds(*state.results()), ids);
}

// A filter counts as active by its own value, whatever the number of rows it leaves. Text made of
// blanks alone is trimmed to nothing and so does not count.
void TestRecipesScreenState::filtersActive_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("protein");
    QTest::addColumn<bool>("active");

    QTest::newRow("nothing") << QString() << QString() << QString() << false;
    QTest::newRow("blanks-only query") << QStringLiteral("  \t") << QString() << QString() << false;
    QTest::newRow("blanks-only query and a style")
        << QStringLiteral("  ") << QStringLiteral("Spicy & Bold") << QString() << true;
    QTest::newRow("query") << QStringLiteral("miso") << QString() << QString() << true;
    QTest::newRow("protein") << QString() << QString() << QStringLiteral("Tofu") << true;
    // The list is empty here but the filter is still active, so activity cannot be derived from
    // the count.
    QTest::newRow("query that matches nothing")
        << QStringLiteral("zzz") << QString() << QString() << true;
}

void TestRecipesScreenState::filtersActive() {
    QFETCH(QString, query);
    QFETCH(QString, style);
    QFETCH(QString, protein);
    QFETCH(bool, active);

    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    QSignalSpy spy(&state, &RecipesScreenState::filtersActiveChanged);
    state.setQuery(query);
    state.chooseStyle(style);
    state.setProtein(protein);
    QCOMPARE(state.filtersActive(), active);
    // The three setters run in turn, yet at most one signal is expected because filtersActive
    // changes at most once. In the row with a blank query and a style, setQuery sends nothing and
    // chooseStyle sends the one signal.
    QCOMPARE(spy.size(), active ? 1 : 0);
}

void TestRecipesScreenState::resetClearsEverything() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    state.setQuery(QStringLiteral("zzz"));
    state.chooseStyle(QStringLiteral("Spicy & Bold"));
    state.setProtein(QStringLiteral("Pork"));
    QCOMPARE(state.count(), 0);

    // The spies are created after the filters are set, so the signals from the setup are not
    // counted.
    QSignalSpy cleared(&state, &RecipesScreenState::searchCleared);
    QSignalSpy active(&state, &RecipesScreenState::filtersActiveChanged);
    QSignalSpy count(&state, &RecipesScreenState::countChanged);
    state.reset();
    QCOMPARE(state.query(), QString());
    QCOMPARE(state.style(), QString());
    QCOMPARE(state.protein(), QString());
    QVERIFY(!state.filtersActive());
    QCOMPARE(state.count(), 7);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(active.size(), 1);
    // Three filters are cleared but the count is announced once, going straight from 0 to 7.
    // Clearing them one by one with an update after each could announce intermediate counts.
    QCOMPARE(count.size(), 1);

    // The empty state's "Reset filters" with nothing set still empties the search box and
    // changes nothing else.
    state.reset();
    QCOMPARE(cleared.size(), 2);
    QCOMPARE(active.size(), 1);
    QCOMPARE(count.size(), 1);
}

void TestRecipesScreenState::clearSearchKeepsFilters() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    state.chooseStyle(QStringLiteral("Spicy & Bold"));
    state.setQuery(QStringLiteral("noodles"));
    // The query narrows the two Spicy & Bold recipes, 7 and 2, to recipe 2. After clearSearch
    // recipe 7 has to return ahead of it, since the style still applies.
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{2}));
    QSignalSpy cleared(&state, &RecipesScreenState::searchCleared);
    state.clearSearch();
    QCOMPARE(state.query(), QString());
    QCOMPARE(state.style(), QStringLiteral("Spicy & Bold"));
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{7, 2}));
    QCOMPARE(cleared.size(), 1);
}

// The noun is singular for exactly one result; zero takes the plural.
void TestRecipesScreenState::countText() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    QCOMPARE(state.countText(), QStringLiteral("7 bowls"));
    QSignalSpy spy(&state, &RecipesScreenState::countChanged);
    state.setQuery(QStringLiteral("dan dan"));
    QCOMPARE(state.countText(), QStringLiteral("1 bowl"));
    state.setQuery(QStringLiteral("zzz"));
    QCOMPARE(state.countText(), QStringLiteral("0 bowls"));
    state.setQuery(QStringLiteral("zzzz")); // still 0: no signal
    // The count goes 7 to 1, then 1 to 0, and then stays at 0, which makes two signals for three
    // queries.
    QCOMPARE(spy.size(), 2);
}

void TestRecipesScreenState::rolesForACard() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    const RecipeResultsModel &model = *state.results();
    const QHash<int, QByteArray> names = model.roleNames();
    // Looks the role number up by its name, so the names that QML delegates bind to are checked
    // together with the data. A name missing from the hash would give 0, which is Qt::DisplayRole,
    // and the comparison would then read that role.
    const auto value = [&](int row, const QByteArray &role) {
        return model.index(row, 0).data(names.key(role));
    };
    // Catalog rows: 0 is recipe 4, 1 is recipe 1, 4 is recipe 2.
    QCOMPARE(value(4, "recipeId").toLongLong(), 2);
    QCOMPARE(value(4, "name").toString(), QStringLiteral("Dan Dan Noodles"));
    // The line under the name joins style and protein with a middle dot (U+00B7) that has a blank
    // on both sides.
    QCOMPARE(value(4, "meta").toString(), QStringLiteral("Spicy & Bold \u00B7 Pork"));
    QCOMPARE(value(4, "thumbAsset").toString(), QStringLiteral("assets/recipes/02_thumb.webp"));
    QCOMPARE(value(4, "imageAsset").toString(), QStringLiteral("assets/recipes/02.webp"));
    QCOMPARE(value(4, "alt").toString(), QStringLiteral("Dan Dan Noodles"));
    // Recipe 4 shows a description of its picture, whereas the alternative text of recipe 2 above
    // is the same as its name.
    QCOMPARE(value(0, "alt").toString(), QStringLiteral("Golden broth photographed from above"));
    QCOMPARE(value(4, "sauceId").toLongLong(), 20);
    // Alcohol from the recipe's own lines (mirin), from its sauce (shaoxing), or none.
    QCOMPARE(value(1, "hasAlcohol").toBool(), true);
    QCOMPARE(value(4, "hasAlcohol").toBool(), true);
    QCOMPARE(value(0, "hasAlcohol").toBool(), false);
}

void TestRecipesScreenState::typingUpdatesRowsInPlace() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    // The tester listens to the model from here on and turns inconsistent row signals or indexes
    // into test failures, so it has to exist before the first change.
    QAbstractItemModelTester tester(state.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(state.results(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(state.results(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(state.results(), &QAbstractItemModel::rowsRemoved);

    QList<qint64> before = modelIds(*state.results());
    // Types and deletes one character at a time, so the list both shrinks and grows. "egg " is
    // trimmed to "egg", so moving between those two must report no rows at all.
    const QStringList typed = {"e",  "eg", "egg", "egg ", "egg p", "egg po", "egg p", "egg ", "egg",
                               "eg", "e",  "",    "d",    "da",    "dan",    "da",    "d",    ""};
    for (const QString &text : typed) {
        // Clearing both spies limits the sums below to the signals of this one query.
        inserted.clear();
        removed.clear();
        state.setQuery(text);
        const QList<qint64> after = modelIds(*state.results());
        QCOMPARE(after, expectedIds(state));
        // Exactly the rows that left and the rows that came were reported.
        int gone = 0;
        // Comparing the ids alone would miss a row that was removed and put back. Such a row adds
        // to the reported sums but not to gone or came. If the ids went from 1, 3 to just 1, gone
        // would be 1 and came 0.
        for (qint64 id : before)
            gone += after.contains(id) ? 0 : 1;
        int came = 0;
        for (qint64 id : after)
            came += before.contains(id) ? 0 : 1;
        QCOMPARE(reportedRows(removed), gone);
        QCOMPARE(reportedRows(inserted), came);
        before = after;
    }
    QCOMPARE(reset.size(), 0);

    // Chips and the protein menu update in place as well.
    state.chooseStyle(QStringLiteral("Creamy & Rich"));
    state.setProtein(QStringLiteral("beef"));
    // The second press of the same chip switches the style off again, so beef is the one filter
    // left for reset() to clear.
    state.chooseStyle(QStringLiteral("Creamy & Rich"));
    state.reset();
    QCOMPARE(modelIds(*state.results()), expectedIds(state));
    QCOMPARE(reset.size(), 0);
}

void TestRecipesScreenState::rowsThatStayKeepTheirIndexes() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    QAbstractItemModel &model = *state.results();
    state.setQuery(QStringLiteral("o")); // six of the seven recipes
    // Persistent indexes are moved or invalidated by the model's own row notifications, so they
    // show whether a view would keep its delegates and position for the rows that remain.
    QList<QPersistentModelIndex> held;
    QList<qint64> heldIds;
    for (int row = 0; row < model.rowCount(); ++row) {
        held.append(QPersistentModelIndex(model.index(row, 0)));
        heldIds.append(model.index(row, 0).data(RecipeResultsModel::RecipeIdRole).toLongLong());
    }
    // Makes sure enough rows are held for the checks below to mean something.
    QVERIFY(held.size() >= 4);

    state.setQuery(QStringLiteral("noodles"));
    const QList<qint64> now = modelIds(model);
    QVERIFY(!now.isEmpty());
    // With fewer rows than before, at least one held index must have become invalid, so the branch
    // for removed rows is reached too.
    QVERIFY(now.size() < held.size());
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (now.contains(heldIds[i])) {
            // A row that stayed is the same row, moved up to its new place, with its data.
            QVERIFY(held[i].isValid());
            QCOMPARE(held[i].data(RecipeResultsModel::RecipeIdRole).toLongLong(), heldIds[i]);
            // On this fixture "noodles" leaves recipes 1, 2 and 6 in that order, so the index held
            // for recipe 2 has to end at row 1.
            QCOMPARE(held[i].row(), now.indexOf(heldIds[i]));
        } else {
            QVERIFY(!held[i].isValid());
        }
    }
}

// Applies a long mix of changes to one state and compares with a fresh filterRecipes run after
// each, so an error that depends on the preceding filters can show up.
void TestRecipesScreenState::randomChangesMatchFilterRecipes() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::generated(150, 11));
    QAbstractItemModelTester tester(state.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(state.results(), &QAbstractItemModel::modelReset);

    const QStringList queries = {"m", "mi",           "miso", "miso p", "miso pork",    "o",  "egg",
                                 "g", "ginger  tofu", "",     "  ",     "chili garlic", "zz", "e",
                                 "eg"};
    const QStringList styles = {"", "Spicy & Bold", "Herb & Fresh", "Asian Classics"};
    const QStringList proteins = {"", "Pork", "Beef", "Tofu"};
    // The fixed seed gives the same sequence in each run, so a failing step can be reproduced.
    QRandomGenerator rng(3);
    for (int step = 0; step < 300; ++step) {
        // Values 0 to 5 set a query, 6 and 7 press a style chip, 8 sets the protein and 9 resets
        // or clears. Typing is thus the most frequent change, at about six in ten.
        const int kind = int(rng.bounded(10));
        Op op = Op::Query;
        QString value;
        if (kind < 6) {
            value = queries[rng.bounded(int(queries.size()))];
        } else if (kind < 8) {
            op = Op::ChooseStyle;
            // The drawn style may be the current one, which switches it off. The expectation still
            // holds because expectedIds reads the style back from the state instead of using this
            // value.
            value = styles[rng.bounded(int(styles.size()))];
        } else if (kind < 9) {
            op = Op::Protein;
            value = proteins[rng.bounded(int(proteins.size()))];
        } else {
            op = rng.bounded(2) ? Op::Reset : Op::Clear;
        }
        apply(state, op, value);
        QCOMPARE(modelIds(*state.results()), expectedIds(state));
        QCOMPARE(state.count(), state.results()->rowCount());
    }
    QCOMPARE(reset.size(), 0);
}

void TestRecipesScreenState::newCatalogResets() {
    RecipesScreenState state;
    state.setCatalog(recipesfixture::catalog());
    state.setProtein(QStringLiteral("Pork"));
    state.setQuery(QStringLiteral("noodles"));
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{1, 2}));

    QSignalSpy reset(state.results(), &QAbstractItemModel::modelReset);
    QSignalSpy proteins(&state, &RecipesScreenState::proteinsChanged);
    QSignalSpy count(&state, &RecipesScreenState::countChanged);
    // Kept in a variable so that the very same catalog can be set a second time below.
    const auto other = recipesfixture::generated(50, 5);
    state.setCatalog(other);
    // A replaced catalog is announced as a single reset, which tells views to drop the indexes
    // they hold.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(state.proteins(), other->proteins());
    QCOMPARE(proteins.size(), 1);
    // The filters stay and apply to the new catalog.
    QCOMPARE(state.protein(), QStringLiteral("Pork"));
    QCOMPARE(state.query(), QStringLiteral("noodles"));
    QCOMPARE(modelIds(*state.results()), expectedIds(state));
    // Two rows were shown before the swap, so countChanged is due just when the new catalog gives
    // a number other than 2.
    QCOMPARE(count.size(), state.count() == 2 ? 0 : 1);

    state.setCatalog(other); // the same catalog again changes nothing
    QCOMPARE(reset.size(), 1);
}

// Filters can be set without a catalog: they are remembered, the list stays empty, and they take
// effect when a catalog arrives.
void TestRecipesScreenState::noCatalogShowsNothing() {
    RecipesScreenState state;
    QVERIFY(!state.hasCatalog());
    state.setQuery(QStringLiteral("miso"));
    state.chooseStyle(QStringLiteral("Spicy & Bold"));
    QCOMPARE(state.count(), 0);
    QCOMPARE(state.query(), QStringLiteral("miso"));

    state.setCatalog(recipesfixture::catalog());
    QVERIFY(state.hasCatalog());
    QCOMPARE(modelIds(*state.results()), QList<qint64>{}); // no Spicy & Bold miso bowl
    // Pressing the selected chip again removes the style, which leaves "miso" alone and brings up
    // recipes 1 and 3.
    state.chooseStyle(QStringLiteral("Spicy & Bold"));
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{1, 3}));

    state.setCatalog(nullptr);
    QCOMPARE(state.count(), 0);
    QVERIFY(state.proteins().isEmpty());
}

// A catalog without recipes is different from having none, but the count is 0 in both cases.
// Resetting keeps it at 0, so countChanged stays silent.
void TestRecipesScreenState::emptyCatalog() {
    RecipesScreenState state;
    state.setCatalog(std::make_shared<const Catalog>());
    QCOMPARE(state.count(), 0);
    QCOMPARE(state.countText(), QStringLiteral("0 bowls"));
    QVERIFY(!state.filtersActive());
    QVERIFY(state.proteins().isEmpty());
    QSignalSpy count(&state, &RecipesScreenState::countChanged);
    state.reset();
    QVERIFY(!state.filtersActive());
    QCOMPARE(count.size(), 0);
}

void TestRecipesScreenState::followsTheProvider() {
    const auto first = recipesfixture::catalog();
    const auto second = recipesfixture::generated(40, 9);
    // The counter makes the first load deliver one catalog and later loads the other. It is atomic
    // so that the loader may run on another thread. The loader captures it and both catalogs by
    // reference, so they are declared before the provider and outlive it.
    std::atomic<int> loads = 0;
    CatalogProvider provider(
        [&] { return CatalogLoadResult::success(loads++ == 0 ? first : second); });
    RecipesScreenState state;
    state.setQuery(QStringLiteral("noodles"));
    QSignalSpy catalogChanged(&state, &RecipesScreenState::catalogChanged);
    state.setProvider(&provider); // starts the load
    QCOMPARE(state.provider(), &provider);
    // The catalog arrives asynchronously, so the check is repeated while events are processed
    // until it holds or times out.
    QTRY_VERIFY(state.hasCatalog());
    QCOMPARE(state.catalog(), first);
    QCOMPARE(modelIds(*state.results()), (QList<qint64>{1, 2, 6}));

    provider.invalidate();
    // Invalidating makes the provider load again. The pointers are compared, so this waits for the
    // second catalog itself and not merely for some catalog.
    QTRY_COMPARE(state.catalog(), second);
    QCOMPARE(modelIds(*state.results()), expectedIds(state));
    QCOMPARE(state.proteins(), second->proteins());

    // Once detached, the provider's changes no longer arrive.
    state.setProvider(nullptr);
    QVERIFY(!state.hasCatalog());
    // Taken after detaching, because dropping the catalog may itself send the signal. From here on
    // the number must not grow.
    const int seen = int(catalogChanged.size());
    provider.invalidate();
    // Waits until the reload has ended, so that a signal still reaching the state would have had
    // the chance to be counted.
    QTRY_VERIFY(!provider.busy());
    QCOMPARE(catalogChanged.size(), seen);
    QVERIFY(!state.hasCatalog());
}

void TestRecipesScreenState::usableFromQml() {
    QQmlEngine engine;
    // Lets the engine find the Brothwell module among the resources built into the program.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Brothwell
        RecipesScreenState {
            property int styleCount: styles.length
            property bool modelReady: results !== null
            Component.onCompleted: { chooseStyle("Herb & Fresh"); setProtein("Tofu") }
        })",
                      QUrl());
    // create() returns null when the QML cannot be built, and the next line then prints the
    // component's errors. The object is declared after the engine and is therefore destroyed
    // before it.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *state = qobject_cast<RecipesScreenState *>(object.get());
    QVERIFY(state);
    QCOMPARE(object->property("styleCount").toInt(), 5);
    QVERIFY(object->property("modelReady").toBool());
    // Component.onCompleted has already run when create() returns, so the values it set can be
    // read without waiting.
    QCOMPARE(state->style(), QStringLiteral("Herb & Fresh"));
    QCOMPARE(state->protein(), QStringLiteral("Tofu"));
    QVERIFY(state->filtersActive());
}

// Supplies main() with an application object, which the waiting checks need for event handling.
// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRecipesScreenState)
#include "tst_recipes_screen_state.moc"
