// The sauces screen (type chips, tiles, grid maths), the sauce detail screen's lookup, the
// favourites screen's recipes, the version lookup and the licence list.
#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "core/message_host.h"
#include "data/user_data_repository.h"
#include "fakes/fake_platform.h"
#include "presentation/screens/favorites_screen_state.h"
#include "presentation/screens/license_list.h"
#include "presentation/screens/package_info.h"
#include "presentation/screens/recipe_results_model.h"
#include "presentation/screens/sauce_detail_screen_state.h"
#include "presentation/screens/sauces_screen_state.h"
#include "recipes_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Beyond 2^53: a JavaScript number cannot hold it exactly.
constexpr qint64 kHugeId = 9007199254740993LL;

// Borrows the rest of the sauce from the shared fixture and overrides only the type, so a test
// spells out just the id, name and type it checks.
Sauce typed(qint64 id, const QString &name, const QString &type) {
    Sauce s = recipesfixture::sauce(id, name, {QStringLiteral("water")});
    s.type = type;
    return s;
}

// Both lists are taken by value and moved into the catalog. Sharing it as const lets several
// screen states hold the same catalog without one changing it under another.
std::shared_ptr<const Catalog> catalogOf(QList<Recipe> recipes, QList<Sauce> sauces) {
    return std::make_shared<const Catalog>(std::move(recipes), std::move(sauces));
}

// Each call builds a new catalog. Two calls give equal contents but different objects, so compare
// what comes from them by value and not by address.
std::shared_ptr<const Catalog> fixture() {
    return catalogOf(recipesfixture::recipes(), recipesfixture::sauces());
}

// Reads column 0 of a top-level row, the way a list view would. The parameter hides the function's
// own name inside the body.
QVariant role(const QAbstractItemModel &model, int row, int role) {
    return model.data(model.index(row, 0), role);
}

// Collects the ids in row order, so one comparison checks both which bowls are shown and their
// order. Converting with toLongLong rather than through a double keeps ids beyond 2^53 exact.
QList<qint64> recipeIds(const RecipeResultsModel &model) {
    QList<qint64> ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.append(role(model, i, RecipeResultsModel::RecipeIdRole).toLongLong());
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no members: each test builds its own states, so none
// depends on what another left behind.
class TestSaucesAndFavorites final : public QObject {
    Q_OBJECT

private slots:
    void sauceTypesSortByCodeUnit();
    void typeChipsFilterAndToggle();
    void tilesShowUseCountAndFirstBowl();
    void sauceGrid_data();
    void sauceGrid();

    void sauceDetail_data();
    void sauceDetail();
    void sauceDetailWaitsForTheCatalog();
    void sauceDetailKeepsHugeIds();

    void favoritesInCatalogOrder();
    void unheartingRemovesOnlyThatRow();
    void favoritesWithHugeIds();
    void cookbookOfTheFavorites();

    void versionArrivesAfterTheFirstShow_data();
    void versionArrivesAfterTheFirstShow();

    void licenseListNamesWhatWeShip();
    void licenseListCopesWithBadFiles();
};

// The two "Tare" sauces give one chip, while "Aroma" and "aroma" stay apart because case counts.
// Comparing code units puts capitals (A is 0x41) before small letters (a is 0x61) and Ü (0xDC)
// last; a locale-aware sort would put the two aromas side by side.
void TestSaucesAndFavorites::sauceTypesSortByCodeUnit() {
    const auto catalog =
        catalogOf({}, {typed(1, "A", "Tare"), typed(2, "B", "Oil"), typed(3, "C", "Aroma"),
                       typed(4, "D", "Tare"), typed(5, "E", "aroma"), typed(6, "F", "Ümami")});
    QCOMPARE(sauceTypes(*catalog), QStringList({"Aroma", "Oil", "Tare", "aroma", "Ümami"}));
    // An empty catalog gives an empty list. "All" is not one of the types; the screen state
    // represents it by an empty string.
    QCOMPARE(sauceTypes(Catalog()), QStringList());
}

void TestSaucesAndFavorites::typeChipsFilterAndToggle() {
    SaucesScreenState state;
    SauceTilesModel *tiles = state.tiles();
    // Attached before the catalog is set, so the tester also sees the first fill and fails the
    // test if the model's signals and row counts disagree at any step.
    QAbstractItemModelTester tester(tiles, QAbstractItemModelTester::FailureReportingMode::QtTest);
    state.setCatalog(catalogOf(
        {}, {typed(1, "Shoyu", "Tare"), typed(2, "Chili", "Oil"), typed(3, "Shio", "Tare")}));
    QCOMPARE(state.types(), QStringList({"Oil", "Tare"}));
    QCOMPARE(tiles->rowCount(), 3);

    // Created after setCatalog, so the count at the end covers only the chip choices.
    QSignalSpy typeChanged(&state, &SaucesScreenState::typeChanged);
    state.chooseType(QStringLiteral("Tare"));
    QCOMPARE(state.type(), QStringLiteral("Tare"));
    QCOMPARE(tiles->rowCount(), 2);
    // Filtering keeps catalog order: Shoyu (id 1) stays before Shio (id 3), although the alphabet
    // would swap them.
    QCOMPARE(role(*tiles, 0, SauceTilesModel::NameRole).toString(), QStringLiteral("Shoyu"));
    QCOMPARE(role(*tiles, 1, SauceTilesModel::NameRole).toString(), QStringLiteral("Shio"));

    // The selected chip again: all types, "All" selected.
    state.chooseType(QStringLiteral("Tare"));
    QCOMPARE(state.type(), QString());
    QCOMPARE(tiles->rowCount(), 3);

    state.chooseType(QStringLiteral("Oil"));
    state.chooseType(QString()); // "All"
    QCOMPARE(state.type(), QString());
    QCOMPARE(tiles->rowCount(), 3);
    state.chooseType(QString()); // "All" while all: nothing changes
    // The four changes are none to Tare, Tare to none, none to Oil and Oil to none. The fifth call
    // finds the type already empty and must not emit.
    QCOMPARE(typeChanged.size(), 4);
}

void TestSaucesAndFavorites::tilesShowUseCountAndFirstBowl() {
    using recipesfixture::recipe;
    // The third argument is the sauce id: recipe 1 uses sauce 10, recipes 8, 4 and 2 use sauce 20,
    // and sauce 30 is left unused. The ids are out of order on purpose, so "first in the catalog"
    // and "lowest id" give different answers.
    const QList<Recipe> recipes{
        recipe(8, "Late", 20, "Spicy & Bold", "Pork", {}),
        recipe(1, "Only", 10, "Asian Classics", "Pork", {}, {}, {}, "A steaming bowl"),
        recipe(4, "Third", 20, "Spicy & Bold", "Pork", {}),
        recipe(2, "Earlier id", 20, "Spicy & Bold", "Pork", {}, {}, {}, "Red oil on top"),
    };
    SaucesScreenState state;
    state.setCatalog(catalogOf(
        recipes, {typed(10, "One", "Tare"), typed(20, "Three", "Oil"), typed(30, "None", "Oil")}));
    const SauceTilesModel &tiles = *state.tiles();
    QCOMPARE(tiles.rowCount(), 3);

    // A count of 1 takes the singular. The no-break space (U+00A0) keeps the number and its noun
    // on one line when the subtitle wraps.
    QCOMPARE(role(tiles, 0, SauceTilesModel::SubtitleRole).toString(),
             QStringLiteral("Tare \u00B7 Used in 1\u00A0bowl"));
    // The recipe id is padded to two digits in the asset path, so 1 becomes 01.
    QCOMPARE(role(tiles, 0, SauceTilesModel::ThumbAssetRole).toString(),
             QStringLiteral("assets/recipes/01_thumb.webp"));
    // The alternative text describes the bowl in the picture, so it comes from the recipe and not
    // from the sauce.
    QCOMPARE(role(tiles, 0, SauceTilesModel::AltRole).toString(),
             QStringLiteral("A steaming bowl"));

    // The first bowl in catalog order (id 8), not the lowest id.
    QCOMPARE(role(tiles, 1, SauceTilesModel::SubtitleRole).toString(),
             QStringLiteral("Oil \u00B7 Used in 3\u00A0bowls"));
    QCOMPARE(role(tiles, 1, SauceTilesModel::ThumbAssetRole).toString(),
             QStringLiteral("assets/recipes/08_thumb.webp"));

    // No bowl: no picture (the soup-kitchen icon), and the plural for 0.
    QCOMPARE(role(tiles, 2, SauceTilesModel::SubtitleRole).toString(),
             QStringLiteral("Oil \u00B7 Used in 0\u00A0bowls"));
    QCOMPARE(role(tiles, 2, SauceTilesModel::ThumbAssetRole).toString(), QString());
    QCOMPARE(role(tiles, 2, SauceTilesModel::SauceIdRole).toString(), QStringLiteral("30"));
}

// The rows fit a column count of width / 528 rounded up, with a gap of 8 between tiles. At 1056
// that is exactly 2 columns of (1056 - 8) / 2 = 524; one unit more starts a third column.
void TestSaucesAndFavorites::sauceGrid_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tile");

    QTest::newRow("1056: two of 524") << 1056.0 << 2 << 524.0;
    // Three columns have two gaps, 16 in all, so the tile shrinks from 524 to 1041 / 3 = 347.
    QTest::newRow("1057: three") << 1057.0 << 3 << (1057.0 - 16) / 3;
    QTest::newRow("528: one") << 528.0 << 1 << 528.0;
    // Just past one column: (529 - 8) / 2 = 260.5, so tile widths are not rounded to whole units.
    QTest::newRow("529: two") << 529.0 << 2 << 260.5;
    QTest::newRow("narrow") << 300.0 << 1 << 300.0;
    // The column count stays at 1 even without room, so code that divides by it has no zero to
    // meet.
    QTest::newRow("zero") << 0.0 << 1 << 0.0;
    QTest::newRow("negative") << -40.0 << 1 << 0.0;
    // Ordered comparisons with NaN are false, so a careless clamp could let it through. It must
    // end up like an empty width: one column, tile 0.
    QTest::newRow("not a number") << qQNaN() << 1 << 0.0;
}

void TestSaucesAndFavorites::sauceGrid() {
    QFETCH(double, width);
    QFETCH(int, columns);
    QFETCH(double, tile);
    QCOMPARE(SaucesScreenState::columns(width), columns);
    // QCOMPARE on doubles accepts a tiny relative difference, so the tile that is a third of the
    // width need not match bit for bit.
    QCOMPARE(SaucesScreenState::tileWidth(width), tile);
}

// Each row pairs a route with what the screen should show. Rows that find nothing expect empty
// values throughout, so a failed lookup looks the same whatever its cause.
void TestSaucesAndFavorites::sauceDetail_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("typeLabel");
    QTest::addColumn<QStringList>("alcohol");
    QTest::addColumn<QList<qint64>>("bowls");

    QTest::newRow("used by two, no alcohol")
        << "/sauce/10" << true << QStringLiteral("Tare \u00B7 Master sauce") << QStringList()
        << QList<qint64>{1, 3};
    QTest::newRow("alcohol") << "/sauce/20" << true << QStringLiteral("Tare \u00B7 Master sauce")
                             << QStringList{"shaoxing"} << QList<qint64>{2, 5};
    QTest::newRow("unknown id") << "/sauce/77" << false << QString() << QStringList()
                                << QList<qint64>{};
    QTest::newRow("id not a number")
        << "/sauce/abc" << false << QString() << QStringList() << QList<qint64>{};
    // Sauce 10 exists, as the first row shows, so this row proves that the start of the path
    // counts and not just the number at its end.
    QTest::newRow("not a sauce location")
        << "/recipe/10" << false << QString() << QStringList() << QList<qint64>{};
}

void TestSaucesAndFavorites::sauceDetail() {
    QFETCH(QString, location);
    QFETCH(bool, found);
    QFETCH(QString, typeLabel);
    QFETCH(QStringList, alcohol);
    QFETCH(QList<qint64>, bowls);

    SauceDetailScreenState state;
    state.setCatalog(fixture());
    // Here the catalog comes before the location; sauceDetailWaitsForTheCatalog does it the other
    // way round. The state must cope with both orders.
    state.setLocation(location);
    QCOMPARE(state.found(), found);
    QCOMPARE(state.typeLabel(), typeLabel);
    QCOMPARE(state.alcoholWords(), alcohol);
    QCOMPARE(recipeIds(*state.bowls()), bowls);
    if (found) {
        const auto catalog = fixture(); // keeps the sauce alive while it is compared
        const Sauce *sauce = catalog->sauce(state.sauceId());
        QVERIFY(sauce);
        QCOMPARE(state.name(), sauce->name);
        QCOMPARE(state.ingredients(), sauce->ingredients); // as in the catalog, untouched
        QCOMPARE(state.instructions(), sauce->instructions);
    } else {
        QCOMPARE(state.name(), QString());
        QCOMPARE(state.ingredients(), QStringList());
    }
}

// Covers a screen opened by its route before the catalog is there: nothing is found at first, and
// the remembered location is looked up again once the provider delivers.
void TestSaucesAndFavorites::sauceDetailWaitsForTheCatalog() {
    std::shared_ptr<const Catalog> catalog = fixture();
    // The lambda holds its own shared pointer, so the catalog lives as long as the loader may be
    // called.
    CatalogProvider provider([catalog] { return CatalogLoadResult::success(catalog); });
    SauceDetailScreenState state;
    state.setLocation(QStringLiteral("/sauce/30"));
    QVERIFY(!state.found());
    QSignalSpy changed(&state, &SauceDetailScreenState::sauceChanged);
    state.setProvider(&provider);
    // Runs the event loop until the sauce appears or the wait times out, so the test does not
    // depend on the load finishing inside setProvider.
    QTRY_VERIFY(state.found());
    QCOMPARE(state.name(), QStringLiteral("Smoked Chili Oil"));
    // Bowl 7 comes before 6 because the bowls keep catalog order and are not sorted by id.
    QCOMPARE(recipeIds(*state.bowls()), QList<qint64>({7, 6}));
}

// The neighbour's id is 2^53 exactly, and kHugeId rounds to that same value as a double. If any
// step from route to lookup went through a double, the state would find "Neighbour" instead of
// "Huge".
void TestSaucesAndFavorites::sauceDetailKeepsHugeIds() {
    Sauce near = typed(kHugeId - 1, "Neighbour", "Tare");
    Sauce huge = typed(kHugeId, "Huge", "Oil");
    const auto catalog = catalogOf(
        {recipesfixture::recipe(kHugeId, "Big bowl", kHugeId, "Herb & Fresh", "Tofu", {})},
        {near, huge});
    SauceDetailScreenState state;
    state.setCatalog(catalog);
    state.setLocation(QStringLiteral("/sauce/9007199254740993"));
    QCOMPARE(state.sauceId(), kHugeId);
    QCOMPARE(state.sauceIdText(), QStringLiteral("9007199254740993"));
    QCOMPARE(state.name(), QStringLiteral("Huge"));
    QCOMPARE(recipeIds(*state.bowls()), QList<qint64>({kHugeId}));

    // The tile hands the route its id as text.
    SaucesScreenState sauces;
    sauces.setCatalog(catalog);
    // Row 1 is "Huge", the second sauce in catalog order.
    QCOMPARE(role(*sauces.tiles(), 1, SauceTilesModel::SauceIdRole).toString(),
             QStringLiteral("9007199254740993"));
}

void TestSaucesAndFavorites::favoritesInCatalogOrder() {
    // The settings file lives in a folder of its own that is removed at the end. The folder is
    // declared before the repository, so it is destroyed after it.
    QTemporaryDir dir;
    UserDataRepository repo(dir.filePath("Brothwell.ini"));
    QVERIFY(repo.init().ok);
    // Added in another order than the catalog's; 99 is not in the catalog.
    repo.setFavorites({6, 99, 4, 3});
    FavoritesController favorites(repo);
    FavoritesScreenState state;
    QAbstractItemModelTester tester(state.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    state.setFavorites(&favorites);
    // The count is of recipes that can be shown, not of stored ids, so it stays 0 until a catalog
    // can resolve them.
    QCOMPARE(state.count(), 0); // no catalog yet
    state.setCatalog(fixture());
    QCOMPARE(recipeIds(*state.results()), QList<qint64>({4, 3, 6}));
    QCOMPARE(state.count(), 3);

    // Only unknown ids left: the empty state.
    QSignalSpy countChanged(&state, &FavoritesScreenState::countChanged);
    favorites.toggle(4);
    favorites.toggle(3);
    favorites.toggle(6);
    // Id 99 stays stored although no card shows it: an id the catalog lacks is skipped on screen,
    // not deleted from the user's favourites.
    QCOMPARE(favorites.value(), QList<qint64>({99}));
    QCOMPARE(state.count(), 0);
    // One signal per removed card, as the count goes from 3 to 2, 1 and 0.
    QCOMPARE(countChanged.size(), 3);
}

// A full reset would show the same ids, so the test counts the model's signals as well: a toggle
// must touch a single row and leave the other cards alone.
void TestSaucesAndFavorites::unheartingRemovesOnlyThatRow() {
    QTemporaryDir dir;
    UserDataRepository repo(dir.filePath("Brothwell.ini"));
    QVERIFY(repo.init().ok);
    repo.setFavorites({1, 7, 3});
    FavoritesController favorites(repo);
    FavoritesScreenState state;
    state.setCatalog(fixture());
    state.setFavorites(&favorites);
    QCOMPARE(recipeIds(*state.results()), QList<qint64>({1, 7, 3}));

    // The spies start after the first fill, so they see only what the toggles cause.
    QSignalSpy removed(state.results(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(state.results(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(state.results(), &QAbstractItemModel::modelReset);
    favorites.toggle(7);
    QCOMPARE(recipeIds(*state.results()), QList<qint64>({1, 3}));
    QCOMPARE(removed.size(), 1);
    // Argument 1 of rowsRemoved is the first removed row; recipe 7 sat at row 1 of {1, 7, 3}.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(reset.size(), 0);

    // Hearting from elsewhere puts the card in its catalog place.
    favorites.toggle(4);
    QCOMPARE(recipeIds(*state.results()), QList<qint64>({4, 1, 3}));
    QCOMPARE(inserted.size(), 1);
    // Recipe 4 comes before recipe 1 in the fixture catalog, so it goes in at row 0 although it
    // was hearted last.
    QCOMPARE(inserted.first().at(1).toInt(), 0);
}

// Follows one cookbook from the button to the print service's answer. The busy flag rises as soon
// as making starts and falls only when the service has answered.
void TestSaucesAndFavorites::cookbookOfTheFavorites() {
    QTemporaryDir dir;
    UserDataRepository repo(dir.filePath("Brothwell.ini"));
    QVERIFY(repo.init().ok);
    FavoritesController favorites(repo);
    FavoritesScreenState state;
    MessageHost messages;
    // The fake keeps the request until the test answers it, which makes the busy time observable.
    // It is declared before the ScopedPlatform that points to it, so it outlives that pointer.
    FakePrintService printer;
    ScopedPlatform platform({.printService = &printer});
    state.setMessages(&messages);
    state.setCatalog(fixture());
    state.setFavorites(&favorites);

    // No favourite: nothing to make.
    state.makeCookbook();
    QVERIFY(!state.cookbookBusy());

    favorites.toggle(6);
    favorites.toggle(3);
    QCOMPARE(state.count(), 2);
    state.makeCookbook();
    QVERIFY(state.cookbookBusy());
    state.makeCookbook(); // pressed again while busy: one book only
    // The request arrives through the event loop. Building the whole PDF can take far longer than
    // the usual five-second wait, hence the minute.
    QTRY_COMPARE_WITH_TIMEOUT(printer.requests.size(), 1, 60000);
    QCOMPARE(printer.requests[0].name, QStringLiteral("My Brothwell cookbook.pdf"));
    // The request carries a function that makes the document for a given page size, so the test
    // calls it as a print dialog would.
    const QByteArray pdf = printer.requests[0].document(QPageSize(QPageSize::A4));
    QVERIFY(pdf.startsWith("%PDF-"));
    // The pages stay at 612 by 792 points, which at 72 points per inch is 8.5 by 11 inches, even
    // though A4 was asked for.
    QVERIFY(pdf.contains("/MediaBox [ 0 0 612 792 ]"));
    // Producing the PDF does not end the job; the flag waits for the outcome.
    QVERIFY(state.cookbookBusy());
    printer.answer(PrintService::Outcome::Cancelled);
    QVERIFY(!state.cookbookBusy());
    // Cancelling is the user's own choice, so it ends the job without a message.
    QVERIFY(!messages.isVisible());
    // The answered request is gone and no second one has taken its place, so the press while busy
    // was dropped and not queued.
    QCOMPARE(printer.requests.size(), 0);
}

void TestSaucesAndFavorites::favoritesWithHugeIds() {
    QTemporaryDir dir;
    UserDataRepository repo(dir.filePath("Brothwell.ini"));
    QVERIFY(repo.init().ok);
    // The id passes through the repository and the controller before it is matched with the
    // catalog, so a rounding in any of them would show the neighbour's card.
    repo.setFavorites({kHugeId});
    FavoritesController favorites(repo);
    using recipesfixture::recipe;
    // kHugeId - 1 and kHugeId are the same JavaScript number; only the hearted one shows.
    FavoritesScreenState state;
    state.setCatalog(catalogOf({recipe(kHugeId - 1, "Neighbour", 1, "Herb & Fresh", "Tofu", {}),
                                recipe(kHugeId, "Hearted", 1, "Herb & Fresh", "Tofu", {})},
                               {}));
    state.setFavorites(&favorites);
    QCOMPARE(recipeIds(*state.results()), QList<qint64>({kHugeId}));
}

// A missing lookup and one that returns empty strings must look alike: the bare "Version " with
// its trailing space and no empty brackets.
void TestSaucesAndFavorites::versionArrivesAfterTheFirstShow_data() {
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("shown");

    QTest::newRow("known") << true << "1.0.0"
                           << "1" << QStringLiteral("Version 1.0.0 (1)");
    QTest::newRow("no lookup") << false << ""
                               << "" << QStringLiteral("Version ");
    QTest::newRow("lookup knows nothing") << true << ""
                                          << "" << QStringLiteral("Version ");
}

void TestSaucesAndFavorites::versionArrivesAfterTheFirstShow() {
    QFETCH(bool, registered);
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, shown);

    FakeAppInfo info(version, build);
    Platform platform;
    // Set before the platform is handed to ScopedPlatform, so that the lookup is in place, or
    // absent, by the time PackageInfo is built.
    platform.appInfo = registered ? &info : nullptr;
    ScopedPlatform scoped(platform);

    PackageInfo package;
    // Even with a lookup registered, the first text is the bare prefix: the answer comes later, so
    // the screen can be drawn without waiting.
    QCOMPARE(package.versionText(), QStringLiteral("Version "));
    QVERIFY(!package.known());
    QSignalSpy changed(&package, &PackageInfo::changed);
    // One pass of the event loop is enough to deliver the answer; the spy is already listening by
    // then.
    QCoreApplication::processEvents();
    QCOMPARE(package.versionText(), shown);
    // The signal means that the text changed: once for the known version, not at all when the
    // lookup brings nothing new.
    QCOMPARE(changed.size(), shown == QStringLiteral("Version ") ? 0 : 1);
}

void TestSaucesAndFavorites::licenseListNamesWhatWeShip() {
    LicenseList list;
    QVERIFY(list.valid());
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Maps each name to its row, because text() takes a row while the checks below start from a
    // name.
    QHash<QString, int> byName;
    for (int i = 0; i < list.rowCount(); ++i) {
        byName.insert(list.components().at(i).name, i);
        // Every text is there, none is a placeholder for a missing file.
        const QString text = list.text(i);
        // A real licence runs well past 200 characters, so an empty or cut-off text fails here
        // with the component's name in the message.
        QVERIFY2(text.size() > 200, qPrintable(list.components().at(i).name));
        QVERIFY2(!text.contains(QStringLiteral("is missing from this build")),
                 qPrintable(list.components().at(i).name));
    }
    // Matches by prefix, so a name may go on after the part given here. A hash has no fixed order,
    // so a prefix that fits several names may return any of them; with no match the result is
    // null, which callers check before using it.
    const auto component = [&](const QString &prefix) -> const LicenseList::Component * {
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            if (it.key().startsWith(prefix))
                return &list.components().at(it.value());
        }
        return nullptr;
    };
    const auto *qt = component(QStringLiteral("Qt 6.4: Core"));
    QVERIFY(qt);
    QCOMPARE(qt->license, QStringLiteral("LGPL-3.0-only"));
    QVERIFY(qt->note.contains(QStringLiteral("https://download.qt.io/")));
    QVERIFY(list.text(byName.value(qt->name))
                .contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    QVERIFY(component(QStringLiteral("Qt 6.4: Qml")));
    for (const QString &font : {QStringLiteral("Roboto"), QStringLiteral("Material Icons")}) {
        const auto *c = component(font);
        QVERIFY2(c, qPrintable(font));
        QCOMPARE(c->license, QStringLiteral("Apache-2.0"));
        QVERIFY(list.text(byName.value(c->name)).contains(QStringLiteral("Apache License")));
    }
    // The libraries behind the chime, the PDF document and printing.
    for (const QString &linked : {QStringLiteral("Qt 6.4: Multimedia"), QStringLiteral("cairo"),
                                  QStringLiteral("Pango"), QStringLiteral("CUPS")})
        QVERIFY2(component(linked), qPrintable(linked));
}

// A faulty entry or file must cost only its own part of the list: the good text still shows, and
// only an unreadable list makes the whole invalid.
void TestSaucesAndFavorites::licenseListCopesWithBadFiles() {
    QTemporaryDir dir;
    QFile json(dir.filePath("components.json"));
    QVERIFY(json.open(QIODevice::WriteOnly));
    // The first entry names a file that exists, one that does not and one outside the folder; the
    // second entry has no name.
    json.write(
        R"([{"name": "Here", "license": "MIT", "files": ["here.txt", "gone.txt", "../outside.txt"]},
                   {"license": "MIT"}])");
    // Closing writes out the buffered text, so the list reads a complete file.
    json.close();
    QFile here(dir.filePath("here.txt"));
    QVERIFY(here.open(QIODevice::WriteOnly));
    here.write("Permission is hereby granted\n");
    here.close();

    LicenseList list(dir.filePath("components.json"));
    QVERIFY(list.valid());
    QCOMPARE(list.rowCount(), 1); // an entry without a name is skipped
    const QString text = list.text(0);
    QVERIFY(text.startsWith(QStringLiteral("Permission is hereby granted")));
    QVERIFY(text.contains(QStringLiteral("gone.txt is missing")));
    // A path that leaves the folder is dropped without even the "missing" line that gone.txt gets.
    QVERIFY(!text.contains(QStringLiteral("outside")));

    LicenseList broken(dir.filePath("nothing.json"));
    // The flag lets a caller tell a list that could not be read from one that was read; the row
    // count alone would not.
    QVERIFY(!broken.valid());
    QCOMPARE(broken.rowCount(), 0);
}

// Creates a QCoreApplication without a GUI, which gives the waiting tests their event loop and
// needs no display. The include below it is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSaucesAndFavorites)
#include "tst_sauces_and_favorites.moc"
