/*
 * Qt Test cases for the controllers that keep favorites, shopping list, notes and theme mode in a
 * user data store, for the provider that loads the catalog in the background, and for the
 * container that creates them. The user data tests share one pattern: seed the store, build a
 * controller on it, change something, then compare the controller's value, its signals and what
 * the store holds. The store sits in a temporary folder made anew for each test run, and some
 * tests close and reopen it to see what reached the disk. The catalog tests pass in their own
 * loader functions, which count calls and block on semaphores, so that the test decides when a
 * load ends while the event loop keeps running. The last test drives the same controllers from
 * QML.
 */
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "application/notes_controller.h"
#include "application/save_failure_notice.h"
#include "application/shopping_list_controller.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/strings.h"
#include "data/user_data_repository.h"
#include "presentation/elements/favorite_flag.h"
#include "unit/ordinary_user.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

// The data tables below put lists of ShoppingItem into a QVariant. Once the element type is
// declared here, Qt handles QList of it as well. The macro has to stand outside any namespace and
// before the first use.
Q_DECLARE_METATYPE(ShoppingItem)

namespace {

// A plain item is open and has no source. No source is nullopt, not an empty string, so an
// expected value built here also checks that the controller keeps the two apart.
ShoppingItem item(const QString &text, std::optional<QString> source = std::nullopt,
                  bool done = false) {
    return ShoppingItem{text, std::move(source), done};
}

// The single recipe's name works as a marker: tests read it back to tell which load produced the
// catalog they hold. No file is read or parsed.
CatalogLoadResult tinyCatalog(const QString &recipeName) {
    Recipe r;
    r.id = 1;
    r.name = recipeName;
    return CatalogLoadResult::success(
        std::make_shared<const Catalog>(QList<Recipe>{r}, QList<Sauce>{}));
}

// Gives -1 when the file cannot be opened or its top level is not an array. No list has that size,
// so a comparison with it fails instead of passing as zero equals zero.
qsizetype shippedArraySize(const char *resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isArray() ? doc.array().size() : -1;
}

// Records the statuses in the order the provider announces them.
void statusesSeen(CatalogProvider &provider, QList<CatalogProvider::Status> *log) {
    // The status is read at the moment of the signal, so the log shows what a listener would see
    // then. With the provider as context the connection ends with the provider. The log is held by
    // bare pointer and must stay alive as long as statuses can still be announced.
    QObject::connect(&provider, &CatalogProvider::statusChanged, &provider,
                     [&provider, log] { log->append(provider.status()); });
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test but fills the table for the slot of the same name, which then runs once for each row.
// A test not listed under private slots is never run.
class TestControllers final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void favoritesToggle();
    void favoritesStartFromTheStore();
    void favoriteFlagsHearOnlyTheirRecipe();
    void favoritesKeepGoodElementsBesideABadOne();
    void failedSaveShowsOneMessage_data();
    void failedSaveShowsOneMessage();

    void addAll_data();
    void addAll();
    void addAllWithoutNewLinesPublishesNothing();
    void addAllForQml();
    void removeAndInsert_data();
    void removeAndInsert();
    void outOfRangeIndexesAreSafe();
    void insertAtClamps();
    void toggleFlipsInPlace();
    void favoriteIdsAsText_data();
    void favoriteIdsAsText();
    void clearDoneAndClearAll();
    void restore();
    void openCountSignalsOnlyOnChange();
    void shoppingValueIsACopy();

    void notesSave_data();
    void notesSave();
    void notesKeepOrder();

    void themeMode();
    void themeModeSurvivesRestart();

    void catalogLoadsOnceOnFirstRead();
    void catalogRetryKeepsTheErrorUntilTheResult();
    void catalogRetryThatFailsAgainNeverShowsLoading();
    void catalogInvalidateKeepsTheLoadedCatalog();
    void catalogNewestLoadWins();
    void catalogLoaderThatThrows();
    void catalogProviderWaitsForItsLoad();
    void catalogWaitForLoadTakesTheResultAtOnce();
    void catalogWaitForLoadGivesUpOnASlowLoad();

    void containerWithoutOverride();
    void containerCreatesProvidersLazilyOnce();
    void containerLoadsTheShippedCatalog();
    void qmlSingletons();

private:
    // Declared before the store, so that on destruction too the store goes first and its folder
    // after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // May be null in the middle of a test: tests that play a restart reset it to close the store.
    // The controllers keep a reference to the store, so they must not be used after that.
    std::unique_ptr<UserDataRepository> m_repo;
};

// Runs before each test and each data row, so no row sees what another one saved. If a check fails
// here, Qt Test skips the test itself. The file name matters to the tests that reopen the store by
// path.
void TestControllers::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_repo = std::make_unique<UserDataRepository>(m_dir->filePath("Brothwell.ini"));
    QVERIFY(m_repo->init().ok);
}

// The store goes before the folder, because closing it can still write kept changes to its file.
// Resetting a store that the test has already closed does nothing.
void TestControllers::cleanup() {
    m_repo.reset();
    m_dir.reset();
}

// toggle() returns the new state: true when the id was added, false when it was removed. Each
// change must show up in the controller's value and in the store at once, without a flush.
void TestControllers::favoritesToggle() {
    m_repo->setFavorites({3});
    FavoritesController favorites(*m_repo);
    QSignalSpy changed(&favorites, &FavoritesController::valueChanged);
    // Taken before the first toggle, to show that a value once handed out does not change when the
    // controller moves on to a new one.
    const QList<qint64> before = favorites.value();

    QCOMPARE(favorites.toggle(5), true);
    QCOMPARE(favorites.value(), QList<qint64>({3, 5}));
    QCOMPARE(before, QList<qint64>({3})); // the published old value is untouched
    QCOMPARE(m_repo->getFavorites(), QList<qint64>({3, 5}));
    QVERIFY(favorites.contains(5));
    QCOMPARE(favorites.count(), 2);
    QCOMPARE(favorites.ids(), QVariantList({qint64(3), qint64(5)}));

    QCOMPARE(favorites.toggle(5), false);
    QCOMPARE(favorites.value(), QList<qint64>({3}));
    QVERIFY(!favorites.contains(5));
    QCOMPARE(m_repo->getFavorites(), QList<qint64>({3}));

    // Removing from the middle keeps the order of the rest; re-adding goes to the end.
    favorites.toggle(7);
    favorites.toggle(9);
    // The list has grown from {3} to {3, 7, 9}. Removing 3 leaves {7, 9}, and toggling it again
    // puts it behind 9, not back in its old place.
    favorites.toggle(3);
    QCOMPARE(favorites.value(), QList<qint64>({7, 9}));
    favorites.toggle(3);
    QCOMPARE(favorites.value(), QList<qint64>({7, 9, 3}));
    // Six toggles, six signals: 5 in, 5 out, 7 in, 9 in, 3 out, 3 in. Removing announces a change
    // just as adding does.
    QCOMPARE(changed.count(), 6);
}

// A grid of cards each follow one flag: a toggle must reach the toggled recipe's flag and no
// other, so that one card is re-evaluated, not all of them.
void TestControllers::favoriteFlagsHearOnlyTheirRecipe() {
    m_repo->setFavorites({4});
    FavoritesController favorites(*m_repo);
    std::vector<std::unique_ptr<FavoriteFlag>> flags;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // Ids start at 1 and positions at 0, so the flag for recipe 7 is flags[6] and the one for
    // recipe 4 is flags[3].
    for (qint64 id = 1; id <= 32; ++id) {
        auto flag = std::make_unique<FavoriteFlag>();
        flag->setController(&favorites);
        flag->setRecipeId(id);
        QCOMPARE(flag->favorite(), id == 4);
        // The spy is attached after the controller and the id are set, so the changes made by the
        // setup itself, such as recipe 4 turning on, are not counted.
        spies.push_back(std::make_unique<QSignalSpy>(flag.get(), &FavoriteFlag::favoriteChanged));
        flags.push_back(std::move(flag));
    }
    // Returns the recipe ids of the flags that signalled since the last call, then clears the
    // spies, so that each check below sees only its own step. The ids are read at the time of the
    // call, not at the time of the signal.
    const auto changedFlags = [&] {
        QList<qint64> ids;
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (spies[i]->count() > 0)
                ids.append(flags[i]->recipeId());
        for (auto &spy : spies)
            spy->clear();
        return ids;
    };

    favorites.toggle(7);
    QCOMPARE(changedFlags(), QList<qint64>({7}));
    QVERIFY(flags[6]->favorite());
    // Recipe 4 was a favorite from the start, so this toggle covers the way out, while the one for
    // 7 covered the way in.
    favorites.toggle(4);
    QCOMPARE(changedFlags(), QList<qint64>({4}));
    QVERIFY(!flags[3]->favorite());
    // An id no card shows touches no card.
    favorites.toggle(99);
    QCOMPARE(changedFlags(), QList<qint64>());

    // A flag moved to another recipe reports that recipe's state.
    flags[0]->setRecipeId(7);
    QVERIFY(flags[0]->favorite());
    // Two flags now stand for recipe 7, flags[0] and flags[6]. The list holds 7 once, so only the
    // moved flag signalled, going from false for recipe 1 to true for recipe 7. If both had
    // signalled it would be {7, 7}.
    QCOMPARE(changedFlags(), QList<qint64>({7}));
}

// Views hold ids as text, since a JavaScript number is exact only up to 2^53: the text forms
// must reach exactly the id written, and text that is not an id must change nothing.
void TestControllers::favoriteIdsAsText_data() {
    // The first column goes to the controller as text, the second to the flag as a QVariant, and
    // the third is the list after one toggle that starts from {3}.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("flagValue");
    QTest::addColumn<QList<qint64>>("after");

    const qint64 big = Q_INT64_C(9007199254740993); // 2^53 + 1: a double rounds it down
    QTest::newRow("small") << "5" << QVariant(QStringLiteral("5")) << QList<qint64>{3, 5};
    QTest::newRow("above 2^53") << "9007199254740993"
                                << QVariant(QStringLiteral("9007199254740993"))
                                << QList<qint64>{3, big};
    // The flag also takes an id that arrives as a number and must then report it back as the text
    // "5".
    QTest::newRow("a number for the flag") << "5" << QVariant(qint64(5)) << QList<qint64>{3, 5};
    // The one row where the id is valid and the toggle removes it: the list ends empty,
    // toggleText() returns false, and the flag still knows its recipe.
    QTest::newRow("already there: removed")
        << "3" << QVariant(QStringLiteral("3")) << QList<qint64>{};
    QTest::newRow("not a number") << "abc" << QVariant(QStringLiteral("abc")) << QList<qint64>{3};
    QTest::newRow("empty") << "" << QVariant(QString()) << QList<qint64>{3};
    // A space after the digits is enough to make the text no id. Nothing is trimmed here, unlike
    // the text of shopping items and notes.
    QTest::newRow("trailing space") << "5 " << QVariant(QStringLiteral("5 ")) << QList<qint64>{3};
}

void TestControllers::favoriteIdsAsText() {
    QFETCH(QString, text);
    QFETCH(QVariant, flagValue);
    QFETCH(QList<qint64>, after);
    m_repo->setFavorites({3});
    FavoritesController favorites(*m_repo);
    FavoriteFlag flag;
    flag.setController(&favorites);
    // The flag gets its id before the toggle, so it has to follow the change rather than read the
    // finished list.
    flag.setRecipeIdValue(flagValue);

    const bool added = favorites.toggleText(text);
    QCOMPARE(favorites.value(), after);
    QCOMPARE(m_repo->getFavorites(), after);
    // The size tells the three outcomes apart: two ids mean added, none means removed, and one
    // means that the text was no id and nothing happened. Only the first returns true.
    QCOMPARE(added, after.size() == 2);
    QCOMPARE(favorites.containsText(text), added);
    // The flag follows the recipe it was given, whichever form the id came in.
    const bool known = flag.recipeId() >= 0;
    QCOMPARE(flag.favorite(), known && favorites.contains(flag.recipeId()));
    // A negative recipeId() marks a flag without a usable id. In this table exactly those rows
    // leave the list at {3}, since each valid id either adds to it or empties it.
    QCOMPARE(known, after != QList<qint64>{3});
    if (known)
        QCOMPARE(flag.recipeIdValue().toString(), text);
    // For the row above 2^53 this asks for 9007199254740992, which is what 9007199254740993
    // becomes when it passes through a double.
    if (added)
        QVERIFY(!favorites.contains(after.last() - 1)); // not a rounded neighbour
}

void TestControllers::favoritesStartFromTheStore() {
    // The larger id comes first on purpose: a controller or store that sorted its ids would give
    // {3, 12} and fail.
    m_repo->setFavorites({12, 3});
    FavoritesController favorites(*m_repo);
    QCOMPARE(favorites.value(), QList<qint64>({12, 3}));
}

void TestControllers::favoritesKeepGoodElementsBesideABadOne() {
    // One element that is not an id must not cost the others at the next toggle.
    const QString path = m_dir->filePath("typed.ini");
    // Written by hand, since the controller itself could not produce the bad element. The separate
    // file name keeps it apart from the store that init() has open.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nfavorites=3, @x, 4\n");
    // Closing writes out the buffered text before the repository reads the file by its path.
    file.close();
    {
        UserDataRepository repo(path);
        QVERIFY(repo.init().ok);
        FavoritesController favorites(repo);
        // The bad element is dropped on reading and its neighbours stay, in their order.
        QCOMPARE(favorites.value(), QList<qint64>({3, 4}));
        // A toggle saves the whole list. Had 4 been lost on reading, this write would have removed
        // it from the file for good. The end of the block closes the store, so that the next one
        // reads what is on disk.
        favorites.toggle(5);
    }
    UserDataRepository reopened(path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getFavorites(), QList<qint64>({3, 4, 5}));
}

void TestControllers::failedSaveShowsOneMessage_data() {
    QTest::addColumn<bool>("atClose"); // the changes kept are saved at close, not by a change
    QTest::newRow("tried again with the next change") << false;
    QTest::newRow("tried again at close") << true;
}

// What the message says holds: the changes stay, and are saved with the next change or when
// the program closes.
void TestControllers::failedSaveShowsOneMessage() {
    QFETCH(bool, atClose);
    const QString folder = m_dir->filePath("store");
    QVERIFY(QDir().mkpath(folder));
    // QTemporaryDir makes a folder that only its owner can enter. Execute permission for others
    // lets another user pass through it to the store folder without being able to list it.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner |
                                                     QFileDevice::ExeOther));
    QVERIFY(ordinary_user::handOver({folder}));
    const QString path = folder + "/Brothwell.ini";

    // The test makes saving fail by taking write permission from the folder, and such permissions
    // do not stop root. The steps inside return a bool and print the name of the one that failed,
    // because QVERIFY leaves its function with a plain return, which does not fit a lambda that
    // returns a value.
    const bool ok = ordinary_user::run([&] {
        auto fail = [](const char *step) {
            fprintf(stderr, "failed at: %s\n", step);
            return false;
        };
        // Held in an optional so that the row that saves at close can destroy the store in the
        // middle of the steps. After that reset, the reference repo must not be used.
        std::optional<UserDataRepository> store(std::in_place, path);
        UserDataRepository &repo = *store;
        if (!repo.init().ok)
            return fail("open");
        repo.setFavorites({3});
        // This save has to succeed while the folder is still writable. It puts {3} on disk, so a
        // later failure is one of saving changes, not of creating the store.
        if (!repo.flush())
            return fail("first save");
        MessageHost messages;
        // Connects the store's failures to the message host and must come before the first failing
        // flush, or there would be no message to find.
        reportSaveFailures(repo, messages);
        FavoritesController favorites(repo);
        // Only the folder loses its write permission, the file in it is left as it is. Without
        // that permission no file can be created, replaced or removed in the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        // A heart click whose save fails: one message, and the heart stays as clicked.
        favorites.toggle(5);
        repo.flush();
        // The result of the flush is not looked at, since what counts here is what the user sees:
        // the right text, and no action button beside it.
        if (!messages.isVisible() || messages.text() != S::saveFailed() || messages.hasAction())
            return fail("message shown");
        if (favorites.value() != QList<qint64>({3, 5}))
            return fail("value kept");
        // The next click tries again, fails again, and says nothing more.
        const int serial = messages.serial();
        favorites.toggle(7);
        repo.flush();
        if (messages.serial() != serial)
            return fail("no second message");
        // With the folder writable again the next click saves all of it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        if (atClose) {
            // Destroying the store is the only save in this row: the ids 5 and 7 are still
            // waiting, and no flush is called after the folder becomes writable again.
            store.reset();
        } else {
            favorites.toggle(9);
            // The serial is checked here as well: a save that works after earlier failures must
            // not bring up a message either.
            if (!repo.flush() || messages.serial() != serial)
                return fail("saved on the next change");
        }
        // In the row without a close the first store is still open here, so the ids can only come
        // from what its flush put on disk. The id 9 is expected in that row alone, since only
        // there was it clicked.
        UserDataRepository reopened(path);
        const QList<qint64> expected =
            atClose ? QList<qint64>({3, 5, 7}) : QList<qint64>({3, 5, 7, 9});
        if (!reopened.init().ok || reopened.getFavorites() != expected)
            return fail("everything on disk");
        return true;
    });
    QVERIFY(ok);
}

// The rows spell out one rule. A line is trimmed and dropped if nothing is left. It is then
// compared, with case folded, against the open items and the lines already taken in this call, and
// is added only if it matches none of them. The text is stored trimmed but otherwise as typed.
void TestControllers::addAll_data() {
    QTest::addColumn<QList<ShoppingItem>>("initial");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("source"); // empty: none
    QTest::addColumn<QList<ShoppingItem>>("expected");
    QTest::addColumn<int>("added");

    // " 2 Eggs " trims to "2 Eggs" and matches the line before it, and the empty line is dropped.
    // That leaves "2 eggs" in its first spelling and "Nori", so two are added.
    QTest::newRow("trims, skips empty and repeated lines")
        << QList<ShoppingItem>{} << QStringList{"2 eggs", " 2 Eggs ", "", "Nori"} << "Ramen"
        << QList<ShoppingItem>{item("2 eggs", "Ramen"), item("Nori", "Ramen")} << 2;
    QTest::newRow("open item blocks the line")
        << QList<ShoppingItem>{item("nori")} << QStringList{"Nori"} << ""
        << QList<ShoppingItem>{item("nori")} << 0;
    // An item already ticked off counts as bought, so the same thing can go on the list again. The
    // done item stays where it is and the new one goes behind it.
    QTest::newRow("done item does not block")
        << QList<ShoppingItem>{item("nori", std::nullopt, true)} << QStringList{"Nori"} << ""
        << QList<ShoppingItem>{item("nori", std::nullopt, true), item("Nori")} << 1;
    QTest::newRow("source plays no part")
        << QList<ShoppingItem>{item("Star anise", "Pho")} << QStringList{"star anise", "Mint"}
        << "Bun Bo Hue"
        << QList<ShoppingItem>{item("Star anise", "Pho"), item("Mint", "Bun Bo Hue")} << 1;
    // "C" matches the "c" added two lines earlier in the same call, so only two of the three lines
    // are added. The done "b" keeps its place between the old items and the new ones.
    QTest::newRow("appended after the current items in order")
        << QList<ShoppingItem>{item("a"), item("b", std::nullopt, true)}
        << QStringList{"c", "d", "C"} << ""
        << QList<ShoppingItem>{item("a"), item("b", std::nullopt, true), item("c"), item("d")} << 2;
    // Unicode White_Space, not just ASCII: em space, ideographic space, no-break space,
    // next line, line separator.
    QTest::newRow("Unicode white space trimmed")
        << QList<ShoppingItem>{}
        << QStringList{QString::fromUtf16(u"\u2003Nori\u3000"),
                       QString::fromUtf16(u"\u00a0\u0085\u2028"),
                       QString::fromUtf16(u"\t\n Mint\u202f\u205f")}
        << "" << QList<ShoppingItem>{item("Nori"), item("Mint")} << 2;
    // A zero-width space is not white space: the line stays as typed and differs from Nori.
    QTest::newRow("zero-width space kept")
        << QList<ShoppingItem>{item("Nori")} << QStringList{QString::fromUtf16(u"\u200bNori")} << ""
        << QList<ShoppingItem>{item("Nori"), item(QString::fromUtf16(u"\u200bNori"))} << 1;
    // The first two lines differ from the open items only in case, accents included, and are
    // skipped. "Ça" is new and keeps its capital, as folding is used for comparing and not for
    // storing.
    QTest::newRow("Unicode lower case")
        << QList<ShoppingItem>{item(QString::fromUtf8("échalote")),
                               item(QString::fromUtf8("σούπα"))}
        << QStringList{QString::fromUtf8("ÉCHALOTE"), QString::fromUtf8("ΣΟΎΠΑ"),
                       QString::fromUtf8("Ça")}
        << ""
        << QList<ShoppingItem>{item(QString::fromUtf8("échalote")),
                               item(QString::fromUtf8("σούπα")), item(QString::fromUtf8("Ça"))}
        << 1;
    // Full case folding: final sigma, and characters that fold to two.
    QTest::newRow("final sigma") << QList<ShoppingItem>{item(QString::fromUtf8("φακος"))}
                                 << QStringList{QString::fromUtf8("ΦΑΚΟΣ"),
                                                QString::fromUtf8("φακοσ")}
                                 << "" << QList<ShoppingItem>{item(QString::fromUtf8("φακος"))}
                                 << 0;
    // Both the small and the capital sharp s fold to "ss", so all three lines and the item on the
    // list become "strasse". Plain lower-casing would leave the sharp s in place and let "STRASSE"
    // through.
    QTest::newRow("sharp s") << QList<ShoppingItem>{item(QString::fromUtf8("Straße"))}
                             << QStringList{"STRASSE", QString::fromUtf8("STRAẞE"), "strasse"} << ""
                             << QList<ShoppingItem>{item(QString::fromUtf8("Straße"))} << 0;
    // The list starts empty, so the lines can only collide with each other. Both Greek spellings
    // fold to the same text once final sigma becomes ordinary sigma, and the ligature in the third
    // line folds to "fi" and so matches "FISH". The first spelling of each pair is the one kept.
    QTest::newRow("folded forms of new lines collide")
        << QList<ShoppingItem>{}
        << QStringList{QString::fromUtf8("ΣΟΥΠΑΣ"), QString::fromUtf8("σουπας"),
                       QString::fromUtf8("ﬁsh"), "FISH"}
        << ""
        << QList<ShoppingItem>{item(QString::fromUtf8("ΣΟΥΠΑΣ")), item(QString::fromUtf8("ﬁsh"))}
        << 2;
    // Trimming touches the ends only: the two spaces inside stay two.
    QTest::newRow("inner spaces and case of the text kept")
        << QList<ShoppingItem>{} << QStringList{"  Soy  Sauce  "} << ""
        << QList<ShoppingItem>{item("Soy  Sauce")} << 1;
    QTest::newRow("no lines") << QList<ShoppingItem>{item("a")} << QStringList{} << ""
                              << QList<ShoppingItem>{item("a")} << 0;
}

void TestControllers::addAll() {
    QFETCH(QList<ShoppingItem>, initial);
    QFETCH(QStringList, lines);
    QFETCH(QString, source);
    QFETCH(QList<ShoppingItem>, expected);
    QFETCH(int, added);

    m_repo->setShoppingList(initial);
    ShoppingListController list(*m_repo);
    QCOMPARE(list.value(), initial);
    // The table writes no source as an empty string, and here it becomes nullopt. Passing the
    // empty string on would test another case, which addAllForQml() covers.
    const std::optional<QString> src = source.isEmpty() ? std::nullopt : std::optional(source);
    QCOMPARE(list.addAll(lines, src), added);
    QCOMPARE(list.value(), expected);
    // The store has to agree as soon as the call returns. It is read through the open store, so
    // this says nothing about the file.
    QCOMPARE(m_repo->getShoppingList(), expected);
}

void TestControllers::addAllWithoutNewLinesPublishesNothing() {
    m_repo->setShoppingList({item("nori")});
    ShoppingListController list(*m_repo);
    QSignalSpy changed(&list, &ShoppingListController::valueChanged);
    QSignalSpy open(&list, &ShoppingListController::openCountChanged);
    // Nothing written either: a value placed in the store behind the controller's back stays.
    m_repo->setShoppingList({item("sentinel")});
    // The controller still holds "nori", although the store now holds only the sentinel. "NORI" is
    // blocked by the controller's own list and the other two lines are blank, so nothing is added.
    // A needless save would have overwritten the sentinel with "nori".
    QCOMPARE(list.addAll({"NORI", "  ", ""}, std::nullopt), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(open.count(), 0);
    QCOMPARE(m_repo->getShoppingList(), QList<ShoppingItem>({item("sentinel")}));
}

void TestControllers::addAllForQml() {
    ShoppingListController list(*m_repo);
    // QML hands over a string and not an optional, so an empty source has to end up as no source.
    // The comparison below expects the same for the call without a source.
    QCOMPARE(list.addAll(QStringList{"Nori"}, QString()), 1);
    QCOMPARE(list.addAll(QStringList{"Mint"}, QStringLiteral("Pho")), 1);
    QCOMPARE(list.addAll(QStringList{"Lime"}), 1);
    QCOMPARE(list.value(), QList<ShoppingItem>({item("Nori"), item("Mint", "Pho"), item("Lime")}));
    // Through the meta-object, as QML calls it.
    int added = -1;
    // invokeMethod() finds the method by name and argument types at run time and returns false if
    // there is no match, so this fails when the method is no longer callable from QML. "nori" is
    // already open and only "Basil" is added. The -1 set before shows whether a result was written
    // at all.
    QVERIFY(QMetaObject::invokeMethod(&list, "addAll", Q_RETURN_ARG(int, added),
                                      Q_ARG(QStringList, QStringList({"Basil", "nori"})),
                                      Q_ARG(QString, QString())));
    QCOMPARE(added, 1);
    QCOMPARE(list.value().last(), item("Basil"));
    // QML sees each item as a map. An item without a source gives an empty string there, so a view
    // needs no special case for it.
    const QVariantMap last = list.items().last().toMap();
    QCOMPARE(last.value("text").toString(), "Basil");
    QCOMPARE(last.value("source").toString(), "");
    QCOMPARE(last.value("done").toBool(), false);
    QCOMPARE(list.items().at(1).toMap().value("source").toString(), "Pho");
}

void TestControllers::removeAndInsert_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
}

void TestControllers::removeAndInsert() {
    QFETCH(int, index);
    // The three items differ in each field: one has a source, one is done, one is plain. An item
    // that lost its source or its done state on the way out and back would show up in the
    // comparison.
    const QList<ShoppingItem> initial = {item("a", "R"), item("b", std::nullopt, true), item("c")};
    m_repo->setShoppingList(initial);
    ShoppingListController list(*m_repo);

    const std::optional<ShoppingItem> removed = list.removeAt(index);
    QVERIFY(removed);
    QCOMPARE(*removed, initial.at(index));
    QCOMPARE(list.value().size(), 2);
    QVERIFY(!list.value().contains(initial.at(index)));
    QCOMPARE(m_repo->getShoppingList(), list.value());

    // Inserting at the index of the removal undoes it. For the last item the index is 2 in a list
    // of two, one past the end, and this has to append.
    list.insertAt(index, *removed);
    QCOMPARE(list.value(), initial);
    QCOMPARE(m_repo->getShoppingList(), initial);
}

// An index can be out of date by the time a click arrives. removeAt() then returns an empty
// optional and toggle() does nothing, and neither of them publishes or saves.
void TestControllers::outOfRangeIndexesAreSafe() {
    const QList<ShoppingItem> initial = {item("a"), item("b")};
    m_repo->setShoppingList(initial);
    ShoppingListController list(*m_repo);
    QSignalSpy changed(&list, &ShoppingListController::valueChanged);
    // With two items, 2 is the first index past the end. The smallest and largest int are there
    // for index arithmetic that would overflow, such as adding one before the range check.
    for (int index :
         {-1, 2, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        QVERIFY(!list.removeAt(index));
        list.toggle(index);
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(list.value(), initial);

    m_repo->setShoppingList({});
    // A second controller on the same store, now empty, where even index 0 is out of range.
    ShoppingListController empty(*m_repo);
    QVERIFY(!empty.removeAt(0));
    empty.toggle(0);
    QVERIFY(empty.value().isEmpty());
}

void TestControllers::insertAtClamps() {
    const QList<ShoppingItem> initial = {item("a"), item("b"), item("c")};
    m_repo->setShoppingList(initial);
    ShoppingListController list(*m_repo);
    // Unlike removeAt() and toggle(), inserting never drops its item: 99 lands at the end and -2
    // at the start. An item brought back by an undo therefore survives even if the list has become
    // shorter since.
    list.insertAt(99, item("end"));
    QCOMPARE(list.value(), QList<ShoppingItem>({item("a"), item("b"), item("c"), item("end")}));
    list.insertAt(-2, item("start"));
    QCOMPARE(list.value(),
             QList<ShoppingItem>({item("start"), item("a"), item("b"), item("c"), item("end")}));
    // The largest int must go to the end too, without an overflow on the way.
    list.insertAt(std::numeric_limits<int>::max(), item("last"));
    QCOMPARE(list.value().last(), item("last"));
    QCOMPARE(m_repo->getShoppingList(), list.value());
}

void TestControllers::toggleFlipsInPlace() {
    m_repo->setShoppingList({item("a", "R"), item("b"), item("c")});
    ShoppingListController list(*m_repo);
    list.toggle(1);
    QCOMPARE(list.value(),
             QList<ShoppingItem>({item("a", "R"), item("b", std::nullopt, true), item("c")}));
    // Item 1 has been toggled twice by now and is open again, while item 0 is done for the first
    // time and keeps its source. Neither one has moved.
    list.toggle(0);
    list.toggle(1);
    QCOMPARE(list.value(), QList<ShoppingItem>({item("a", "R", true), item("b"), item("c")}));
    QCOMPARE(m_repo->getShoppingList(), list.value());
}

void TestControllers::clearDoneAndClearAll() {
    {
        // Nothing done: an unchanged copy is still published, nothing is returned.
        m_repo->setShoppingList({item("a"), item("b")});
        ShoppingListController list(*m_repo);
        QSignalSpy changed(&list, &ShoppingListController::valueChanged);
        // This differs from addAll(), which stays silent when it has nothing to add: clearDone()
        // always publishes, so the count is 1 although the list is the same.
        QVERIFY(list.clearDone().isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.value(), QList<ShoppingItem>({item("a"), item("b")}));
    }
    {
        const QList<ShoppingItem> initial = {item("a", std::nullopt, true), item("b"),
                                             item("c", "R", true), item("d")};
        m_repo->setShoppingList(initial);
        ShoppingListController list(*m_repo);
        // The result holds the removed items in list order, with source and done state, so that a
        // caller can bring them back.
        QCOMPARE(list.clearDone(),
                 QList<ShoppingItem>({item("a", std::nullopt, true), item("c", "R", true)}));
        QCOMPARE(list.value(), QList<ShoppingItem>({item("b"), item("d")}));
        QCOMPARE(m_repo->getShoppingList(), list.value());

        QCOMPARE(list.clearAll(), QList<ShoppingItem>({item("b"), item("d")}));
        QVERIFY(list.value().isEmpty());
        QVERIFY(m_repo->getShoppingList().isEmpty());
        // A second clearAll() on the empty list is allowed and returns an empty list.
        QVERIFY(list.clearAll().isEmpty());
        QVERIFY(list.value().isEmpty());
    }
}

void TestControllers::restore() {
    m_repo->setShoppingList({item("a"), item("b", std::nullopt, true)});
    ShoppingListController list(*m_repo);
    QSignalSpy open(&list, &ShoppingListController::openCountChanged);
    const QList<ShoppingItem> cleared = list.clearAll();
    QCOMPARE(list.openCount(), 0);
    // Puts back the list that clearAll() returned. The done state comes along, which is why the
    // open count goes back to 1 and not to 2.
    list.restore(cleared);
    QCOMPARE(list.value(), cleared);
    QCOMPARE(list.openCount(), 1);
    // Two signals, one for each real change of the count: from 1 to 0 on clearing and from 0 to 1
    // on restoring.
    QCOMPARE(open.count(), 2);
    QCOMPARE(m_repo->getShoppingList(), cleared);
}

void TestControllers::openCountSignalsOnlyOnChange() {
    m_repo->setShoppingList({item("a"), item("b", std::nullopt, true)});
    ShoppingListController list(*m_repo);
    // Only "a" counts, as "b" is done. The spies come afterwards, so their counts start from this
    // state.
    QCOMPARE(list.openCount(), 1);
    QSignalSpy open(&list, &ShoppingListController::openCountChanged);
    QSignalSpy changed(&list, &ShoppingListController::valueChanged);

    list.clearDone(); // removes only a done item
    QCOMPARE(list.openCount(), 1);
    QCOMPARE(open.count(), 0);
    // valueChanged and openCountChanged are separate: the list has changed here, the number of
    // open items has not.
    QCOMPARE(changed.count(), 1);

    list.toggle(0); // the last open item ticked off: the badge goes away
    QCOMPARE(list.openCount(), 0);
    QCOMPARE(open.count(), 1);

    list.addAll({"x"}, std::nullopt);
    QCOMPARE(list.openCount(), 1);
    QCOMPARE(open.count(), 2);

    // The list is now a done "a" and an open "x". The new item goes in front and is done itself,
    // so the count stays at 1 and "a" moves to index 1, where the next step removes it.
    list.insertAt(0, item("done one", std::nullopt, true));
    QCOMPARE(list.openCount(), 1);
    QCOMPARE(open.count(), 2);

    (void)list.removeAt(1); // the done "a"
    QCOMPARE(open.count(), 2);
    // Reads the count by property name, the way a QML binding finds it.
    QCOMPARE(list.property("openCount").toInt(), 1);
}

void TestControllers::shoppingValueIsACopy() {
    m_repo->setShoppingList({item("a"), item("b")});
    ShoppingListController list(*m_repo);
    const QList<ShoppingItem> kept = list.value();
    // The steps below take the list from {a, b} to {a done, b}, {a done, b, c}, {a done, c}, {z, a
    // done, c} and at last {z, c}. The copy taken before them must still read {a, b}. It goes
    // through each kind of change, since any of them could edit a shared list in place.
    list.toggle(0);
    list.addAll({"c"}, std::nullopt);
    (void)list.removeAt(1);
    list.insertAt(0, item("z"));
    list.clearDone();
    QCOMPARE(kept, QList<ShoppingItem>({item("a"), item("b")}));
    const QList<ShoppingItem> second = list.value();
    list.clearAll();
    QCOMPARE(second, QList<ShoppingItem>({item("z"), item("c")}));
}

// The second column says whether a note remains, the third what it reads. Rows that leave nothing
// expect false and an empty string, since a missing note reads as empty.
void TestControllers::notesSave_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("stored");
    QTest::newRow("spaces only remove") << "     " << false << "";
    QTest::newRow("empty removes") << "" << false << "";
    QTest::newRow("trimmed") << "  less soy  " << true << "less soy";
    QTest::newRow("Unicode white space")
        << QString::fromUtf16(u"\u3000less soy\u00a0\n") << true << "less soy";
    // Only the white space at both ends goes. The blank line between the two lines of text is part
    // of the note.
    QTest::newRow("inner lines kept") << "\nline 1\n\nline 2\t" << true << "line 1\n\nline 2";
    QTest::newRow("Unicode white space only") << QString::fromUtf16(u"\u2003\u2029") << false << "";
}

void TestControllers::notesSave() {
    QFETCH(QString, text);
    QFETCH(bool, kept);
    QFETCH(QString, stored);
    // Note 7 is the one being saved. Note 8 is there to show that neither replacing nor removing
    // touches the others.
    m_repo->setNotes(NoteMap({{7, "old"}, {8, "other"}}));
    NotesController notes(*m_repo);
    const NoteMap before = notes.value();
    QSignalSpy changed(&notes, &NotesController::valueChanged);

    notes.save(7, text);
    // One signal for each save, whether it replaces the text or removes the note.
    QCOMPARE(changed.count(), 1);
    // note() alone could not tell a removed note from an empty one kept in the map, so the map is
    // asked as well.
    QCOMPARE(notes.value().contains(7), kept);
    QCOMPARE(notes.note(7), stored);
    QCOMPARE(notes.note(8), "other");
    QCOMPARE(notes.value(), m_repo->getNotes());
    QCOMPARE(before, NoteMap({{7, "old"}, {8, "other"}}));
}

void TestControllers::notesKeepOrder() {
    NotesController notes(*m_repo);
    QVERIFY(notes.note(1).isEmpty());
    // The ids are saved as 10, 9, 11, an order that matches neither sorting by number (9, 10, 11)
    // nor sorting as text (10, 11, 9). A map that sorts its keys in either way would fail below.
    notes.save(10, "ten");
    notes.save(9, "nine");
    notes.save(11, "eleven");
    notes.save(9, "NINE"); // replaced in place
    notes.save(10, " ");   // removed
    notes.save(10, "ten again");
    using E = QList<NoteMap::Entry>;
    // Saving 9 again keeps its place. Blank text removes 10, and saving it once more counts as
    // new, so it moves from the front to the end.
    const E expected = {{9, "NINE"}, {11, "eleven"}, {10, "ten again"}};
    QCOMPARE(notes.value().entries(), expected);
    QCOMPARE(notes.count(), 3);
    // The store keeps the order across a restart.
    m_repo.reset();
    // The path is the one used in init(). The first store was closed just before, so this one can
    // only see what was written to the file.
    UserDataRepository reopened(m_dir->filePath("Brothwell.ini"));
    QVERIFY(reopened.init().ok);
    QCOMPARE(NotesController(reopened).value().entries(), expected);
}

void TestControllers::themeMode() {
    ThemeModeController theme(*m_repo);
    // A store that nothing has been saved to gives System.
    QCOMPARE(theme.value(), ThemeMode::System);
    QSignalSpy changed(&theme, &ThemeModeController::valueChanged);
    theme.set(ThemeMode::Dark);
    QCOMPARE(theme.value(), ThemeMode::Dark);
    QCOMPARE(m_repo->getThemeMode(), ThemeMode::Dark);
    QCOMPARE(changed.count(), 1);
    theme.set(ThemeMode::Dark);
    // Setting the mode that is already in force announces nothing, so the count stays at 1.
    QCOMPARE(changed.count(), 1);

    // The QML face: an enum property and the stored name.
    QCOMPARE(theme.property("mode").value<ThemeModeController::Mode>(),
             ThemeModeController::Mode::Dark);
    QCOMPARE(theme.property("name").toString(), "dark");
    // setProperty() returns false when the property cannot be written or the value does not
    // convert. The check therefore covers the write access that QML needs, and the lines after it
    // show that the mode takes the same way as set(), through to the store and the signal.
    QVERIFY(theme.setProperty("mode", QVariant::fromValue(ThemeModeController::Mode::Light)));
    QCOMPARE(theme.value(), ThemeMode::Light);
    QCOMPARE(m_repo->getThemeMode(), ThemeMode::Light);
    QCOMPARE(changed.count(), 2);
    // QML also passes enum values as plain integers, so the property has to accept an int.
    QVERIFY(theme.setProperty("mode", int(ThemeModeController::Mode::System)));
    QCOMPARE(theme.value(), ThemeMode::System);
    QCOMPARE(theme.name(), "system");
}

void TestControllers::themeModeSurvivesRestart() {
    // The same file as in init(), so the second store reads what the first one left behind.
    const QString path = m_dir->filePath("Brothwell.ini");
    {
        ThemeModeController theme(*m_repo);
        // There is no flush between this and the end of the store: closing alone has to write the
        // mode to disk.
        theme.set(ThemeMode::Dark);
        m_repo.reset(); // the process ends
    }
    UserDataRepository next(path);
    QVERIFY(next.init().ok);
    QCOMPARE(ThemeModeController(next).value(), ThemeMode::Dark);
}

void TestControllers::catalogLoadsOnceOnFirstRead() {
    // Atomic, because the loader runs on another thread than the checks that read the count. It is
    // declared before the provider, so it is still there while the provider waits for a running
    // load at its end.
    QAtomicInt calls;
    CatalogProvider provider([&calls] {
        calls.fetchAndAddRelaxed(1);
        return tinyCatalog("Pho");
    });
    // Nothing until someone reads it: no load is running, none has run.
    QVERIFY(!provider.busy());
    QCOMPARE(calls.loadRelaxed(), 0);

    // The spies must be in place before the next line, since reading the status is what starts the
    // load.
    QSignalSpy status(&provider, &CatalogProvider::statusChanged);
    QSignalSpy catalogChanged(&provider, &CatalogProvider::catalogChanged);
    QCOMPARE(provider.status(), CatalogProvider::Status::Loading);
    QVERIFY(!provider.catalog());
    provider.ensureLoaded();
    // QTRY_COMPARE keeps the event loop turning until the values match or its time runs out. A
    // plain comparison would block the loop through which the finished result is delivered.
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Loaded);
    const std::shared_ptr<const Catalog> catalog = provider.catalog();
    QVERIFY(catalog);
    QCOMPARE(catalog->recipes().first().name, "Pho");
    QVERIFY(provider.errorString().isEmpty());
    QVERIFY(!provider.busy());

    // Later readers share the one result.
    provider.ensureLoaded();
    (void)provider.status();
    QVERIFY(!provider.busy()); // no second load started
    // Compares the pointers, not the contents: later readers get the very same catalog object.
    QCOMPARE(provider.catalog(), catalog);
    QCOMPARE(calls.loadRelaxed(), 1);
    // One status signal, for the step from Loading to Loaded. Starting the load is not announced,
    // since Loading is the status from the beginning.
    QCOMPARE(status.count(), 1);
    QCOMPARE(catalogChanged.count(), 1);
}

void TestControllers::catalogRetryKeepsTheErrorUntilTheResult() {
    QAtomicInt calls;
    QSemaphore gate;
    CatalogProvider provider([&] {
        // fetchAndAddRelaxed() returns the count before adding, so 0 marks the first call. That
        // one fails at once, and later calls wait at the gate until the test lets them go.
        if (calls.fetchAndAddRelaxed(1) == 0)
            return CatalogLoadResult::failure("assets/data/recipes.json: element 3: broken");
        gate.acquire();
        return tinyCatalog("Ramen");
    });
    // A failed check leaves the test at once, perhaps with the loader still at the gate. The guard
    // is declared after the provider and so runs before the provider's destructor, which waits for
    // the load and would otherwise never return. Eight permits are more than the loads started
    // here.
    const auto openGate = qScopeGuard([&] { gate.release(8); }); // before the provider waits
    QList<CatalogProvider::Status> seen;
    statusesSeen(provider, &seen);
    provider.ensureLoaded();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Failed);
    QCOMPARE(provider.errorString(), "assets/data/recipes.json: element 3: broken");
    QVERIFY(!provider.catalog());

    QSignalSpy busy(&provider, &CatalogProvider::busyChanged);
    provider.retry();
    QTRY_COMPARE(calls.loadRelaxed(), 2); // the new load is running, held at the gate
    // Gives the event loop time to deliver a status change that should not come. Without this turn
    // the next checks could pass merely because they ran too early.
    QTest::qWait(20);
    QCOMPARE(provider.status(), CatalogProvider::Status::Failed);
    QCOMPARE(provider.errorString(), "assets/data/recipes.json: element 3: broken");
    QVERIFY(provider.busy());
    // One change, from idle to busy. A view can show that a retry is running from this signal,
    // while the status and the error text stay as they were.
    QCOMPARE(busy.count(), 1);

    gate.release();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Loaded);
    QVERIFY(provider.errorString().isEmpty());
    QCOMPARE(provider.catalog()->recipes().first().name, "Ramen");
    QVERIFY(!provider.busy());
    // The step from Failed goes straight to Loaded. A Loading between them would be in this log
    // even if it lasted only for a moment.
    QCOMPARE(seen, QList<CatalogProvider::Status>(
                       {CatalogProvider::Status::Failed, CatalogProvider::Status::Loaded}));
}

void TestControllers::catalogRetryThatFailsAgainNeverShowsLoading() {
    QAtomicInt calls;
    CatalogProvider provider([&] {
        // Numbers the failures from 1, so that each one has its own text and the error string
        // tells which load it came from.
        const int n = calls.fetchAndAddRelaxed(1) + 1;
        return CatalogLoadResult::failure(QStringLiteral("failure %1").arg(n));
    });
    QList<CatalogProvider::Status> seen;
    statusesSeen(provider, &seen);
    // Every status read while the retries run: none may be Loading.
    QList<CatalogProvider::Status> polled;
    provider.ensureLoaded();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Failed);
    // Attached after the first failure, so it counts only the retries: "failure 2", "failure 3"
    // and "failure 4".
    QSignalSpy error(&provider, &CatalogProvider::errorStringChanged);
    for (int i = 0; i < 3; ++i) {
        provider.retry();
        // Polls between short turns of the event loop, so that a status that changes without a
        // signal is caught as well. The loop ends once the result has been delivered and the
        // provider is idle again.
        while (provider.busy()) {
            polled.append(provider.status());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    QCOMPARE(calls.loadRelaxed(), 4);
    QCOMPARE(provider.errorString(), "failure 4");
    QCOMPARE(error.count(), 3);
    // Four loads have failed, but the status has changed only once. The later failures show up in
    // the error text alone.
    QCOMPARE(seen, QList<CatalogProvider::Status>({CatalogProvider::Status::Failed}));
    QVERIFY(!polled.contains(CatalogProvider::Status::Loading));
}

void TestControllers::catalogInvalidateKeepsTheLoadedCatalog() {
    QAtomicInt calls;
    QSemaphore gate;
    CatalogProvider provider([&] {
        // Only the first load goes straight through. The one started by invalidate() is held here,
        // which gives the test time to look at the provider while the new load is running.
        if (calls.fetchAndAddRelaxed(1) > 0)
            gate.acquire();
        return tinyCatalog(QStringLiteral("v%1").arg(calls.loadRelaxed()));
    });
    const auto openGate = qScopeGuard([&] { gate.release(8); });
    provider.ensureLoaded();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Loaded);
    const auto first = provider.catalog();
    // Starts a new load without being read again, as the call count of 2 shows. Until its result
    // is in, readers keep the old catalog and the status Loaded.
    provider.invalidate();
    QTRY_COMPARE(calls.loadRelaxed(), 2);
    QCOMPARE(provider.status(), CatalogProvider::Status::Loaded);
    QCOMPARE(provider.catalog(), first);
    // Attached while the second load is held at the gate, so its result cannot arrive before the
    // spy is there, and the first load is not counted.
    QSignalSpy catalogChanged(&provider, &CatalogProvider::catalogChanged);
    gate.release();
    QTRY_COMPARE(catalogChanged.count(), 1);
    QVERIFY(provider.catalog() != first);
    // The shared pointer held by the test keeps the old catalog alive after the provider has
    // replaced it. A view that is still drawing from it is not left with freed data.
    QCOMPARE(first->recipes().first().name, "v1"); // the old catalog is still whole
}

void TestControllers::catalogWaitForLoadTakesTheResultAtOnce() {
    struct Case {
        const char *name;
        bool fails;
        CatalogProvider::Status status;
    };
    const Case cases[] = {
        {"loads", false, CatalogProvider::Status::Loaded},
        {"fails", true, CatalogProvider::Status::Failed},
    };
    for (const Case &c : cases) {
        // The flag is copied into the loader, which runs on another thread and so needs no access
        // to the loop variable.
        CatalogProvider provider([fails = c.fails] {
            return fails ? CatalogLoadResult::failure("broken") : tinyCatalog("Pho");
        });
        QSignalSpy status(&provider, &CatalogProvider::statusChanged);
        QSignalSpy catalogChanged(&provider, &CatalogProvider::catalogChanged);
        QSignalSpy busy(&provider, &CatalogProvider::busyChanged);
        provider.ensureLoaded();
        // The result says whether the load ended in time, not whether it went well, so the failing
        // case expects true as well. The status must be up to date when the call returns, since
        // the lines below read it before the event loop runs.
        QVERIFY2(provider.waitForLoad(5000), c.name);
        // Without a turn of the event loop.
        QCOMPARE(provider.status(), c.status);
        QVERIFY2(!provider.busy(), c.name);
        QCOMPARE(status.count(), 1);
        QCOMPARE(catalogChanged.count(), c.fails ? 0 : 1);
        // Noted now and compared after the wait below, where the event loop gets its chance to
        // deliver the same result a second time.
        const int busyChanges = busy.count();
        // The watcher's own report of the same load changes nothing afterwards.
        QTest::qWait(50);
        QCOMPARE(status.count(), 1);
        QCOMPARE(catalogChanged.count(), c.fails ? 0 : 1);
        QCOMPARE(busy.count(), busyChanges);
        // With no load running there is nothing to time out, so even a wait of 0 ms returns true.
        QVERIFY2(provider.waitForLoad(0), c.name); // nothing left to wait for
    }
}

void TestControllers::catalogWaitForLoadGivesUpOnASlowLoad() {
    QSemaphore gate;
    CatalogProvider provider([&gate] {
        gate.acquire();
        return tinyCatalog("Ramen");
    });
    const auto openGate = qScopeGuard([&] { gate.release(8); });
    provider.ensureLoaded();
    // The gate is still closed, so the load cannot end within the 30 ms. Giving up must leave it
    // running and the provider unchanged.
    QVERIFY(!provider.waitForLoad(30));
    QCOMPARE(provider.status(), CatalogProvider::Status::Loading);
    QVERIFY(provider.busy());
    gate.release();
    // The result still arrives the usual way.
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Loaded);
    QCOMPARE(provider.catalog()->recipes().first().name, "Ramen");
    QVERIFY(!provider.busy());
}

void TestControllers::catalogNewestLoadWins() {
    QAtomicInt calls;
    QSemaphore slowGate;
    CatalogProvider provider([&]() -> CatalogLoadResult {
        // The number decides the part each call plays: the first fails at once, the second is held
        // and would succeed, the third fails at once. The second must have taken its number before
        // the third starts, which is why the test waits for a count of 2 between the two retries.
        const int n = calls.fetchAndAddRelaxed(1) + 1;
        if (n == 1)
            return CatalogLoadResult::failure("first");
        if (n == 2) {
            slowGate.acquire(); // the older retry finishes last
            return tinyCatalog("stale");
        }
        return CatalogLoadResult::failure("newest");
    });
    const auto openGate = qScopeGuard([&] { slowGate.release(8); });
    provider.ensureLoaded();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Failed);
    provider.retry();
    QTRY_COMPARE(calls.loadRelaxed(), 2);
    // Started while the second load is still held at the gate: a retry does not wait for a running
    // load to end.
    provider.retry();
    QTRY_COMPARE(provider.errorString(), "newest");
    // Now the older load ends last, and with a success. If its result were taken, the status would
    // turn to Loaded and the catalog would be the one named "stale", so the checks below would
    // fail.
    slowGate.release();
    QTRY_VERIFY(!provider.busy());
    QCOMPARE(provider.status(), CatalogProvider::Status::Failed);
    QCOMPARE(provider.errorString(), "newest");
    QVERIFY(!provider.catalog());
}

void TestControllers::catalogLoaderThatThrows() {
    // The return type is written out because a body that only throws would give the lambda a
    // return type of void. The exception must not leave the loading thread: it becomes an ordinary
    // failure with its text as the error string.
    CatalogProvider provider([]() -> CatalogLoadResult { throw std::runtime_error("disk gone"); });
    provider.ensureLoaded();
    QTRY_COMPARE(provider.status(), CatalogProvider::Status::Failed);
    QCOMPARE(provider.errorString(), "disk gone");
}

void TestControllers::catalogProviderWaitsForItsLoad() {
    QAtomicInt finished;
    {
        // The loader writes to a variable of the test, so it must not outlive it. The provider's
        // destructor waits for the load, which takes at least 50 ms here.
        CatalogProvider provider([&finished] {
            QThread::msleep(50);
            finished.storeRelaxed(1);
            return tinyCatalog("late");
        });
        provider.ensureLoaded();
    } // destroyed while loading
    // Read right after the destructor, with no wait between. The value 1 shows that the provider
    // stayed until its loader was done.
    QCOMPARE(finished.loadRelaxed(), 1);
    QTest::qWait(20); // a stray result delivery would crash here
}

void TestControllers::containerWithoutOverride() {
    QAtomicInt loads;
    // Built without a user data repository. This is allowed, and the error comes only when a
    // provider that needs the repository is asked for.
    AppContainer container(nullptr, [&loads] {
        loads.fetchAndAddRelaxed(1);
        return tinyCatalog("Udon");
    });
    // True only for a logic_error with exactly this text. A call that does not throw gives false,
    // and an exception of another type is not caught here and ends the test.
    auto expectOverrideError = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const std::logic_error &e) {
            return QString::fromUtf8(e.what()) == "override userDataRepositoryProvider";
        }
        return false;
    };
    QVERIFY(expectOverrideError([&] { container.userDataRepositoryProvider(); }));
    QVERIFY(expectOverrideError([&] { container.favoritesProvider(); }));
    QVERIFY(expectOverrideError([&] { container.shoppingListProvider(); }));
    QVERIFY(expectOverrideError([&] { container.notesProvider(); }));
    QVERIFY(expectOverrideError([&] { container.themeModeProvider(); }));
    // The catalog does not need user data: it loads, once.
    CatalogProvider *catalog = container.catalogProvider();
    QVERIFY(catalog);
    QTRY_COMPARE(catalog->status(), CatalogProvider::Status::Loaded);
    QCOMPARE(catalog->catalog()->recipes().first().name, "Udon");
    QCOMPARE(loads.loadRelaxed(), 1);
    // Asking again gives the same provider, so the one load is shared by all who use the
    // container.
    QCOMPARE(container.catalogProvider(), catalog);
    (void)container.catalogRepositoryProvider();
}

void TestControllers::containerCreatesProvidersLazilyOnce() {
    m_repo->setFavorites({4});
    m_repo->setThemeMode(ThemeMode::Dark);
    QAtomicInt loads;
    AppContainer container(m_repo.get(), [&loads] {
        loads.fetchAndAddRelaxed(1);
        return tinyCatalog("x");
    });
    QCOMPARE(&container.userDataRepositoryProvider(), m_repo.get());
    // The container is the QObject parent of the providers it creates, so an empty list of direct
    // children means that none exists yet.
    QVERIFY(container.findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    FavoritesController *favorites = container.favoritesProvider();
    QCOMPARE(container.favoritesProvider(), favorites);
    QCOMPARE(favorites->parent(), &container);
    QCOMPARE(favorites->value(), QList<qint64>({4})); // read from the store on first use
    // These compare pointers: two calls have to give one object, or two parts of the program would
    // each change a list of their own.
    QCOMPARE(container.shoppingListProvider(), container.shoppingListProvider());
    QCOMPARE(container.notesProvider(), container.notesProvider());
    QCOMPARE(container.themeModeProvider(), container.themeModeProvider());
    QCOMPARE(container.themeModeProvider()->value(), ThemeMode::Dark);
    QCOMPARE(&container.catalogRepositoryProvider(), &container.catalogRepositoryProvider());

    CatalogProvider *catalog = container.catalogProvider();
    QCOMPARE(container.catalogProvider(), catalog);
    // Only busy() and the loader's count may be looked at here. Reading the status would itself
    // start the load, which is what the comparison further down does.
    QVERIFY(!catalog->busy()); // created, not loading until read
    QCOMPARE(loads.loadRelaxed(), 0);
    QTRY_COMPARE(catalog->status(), CatalogProvider::Status::Loaded);
    QCOMPARE(loads.loadRelaxed(), 1);

    AppContainer::setInstance(&container);
    QCOMPARE(AppContainer::instance(), &container);
    {
        AppContainer other(m_repo.get());
        // Replaces the first container as the current one. When it ends with the block, the
        // pointer becomes null and does not go back to the first.
        AppContainer::setInstance(&other);
    }
    QCOMPARE(AppContainer::instance(), nullptr); // a destroyed container unsets itself
}

void TestControllers::containerLoadsTheShippedCatalog() {
    AppContainer container(m_repo.get());
    CatalogProvider *provider = container.catalogProvider();
    // With no loader given, the container reads the catalog built into the program. This first
    // read of the status starts the load.
    QCOMPARE(provider->status(), CatalogProvider::Status::Loading);
    QTRY_VERIFY(provider->status() != CatalogProvider::Status::Loading);
    // The shipped catalog must load: a broken one is a fault, not a result to agree with.
    QVERIFY2(provider->status() == CatalogProvider::Status::Loaded,
             qPrintable(provider->errorString()));
    QVERIFY(provider->errorString().isEmpty());
    const std::shared_ptr<const Catalog> catalog = provider->catalog();
    QVERIFY(catalog);
    // As many records as the files' arrays hold, counted by another JSON reader.
    QCOMPARE(catalog->recipes().size(), shippedArraySize(CatalogRepository::recipesResource));
    QCOMPARE(catalog->sauces().size(), shippedArraySize(CatalogRepository::saucesResource));
    // Two empty arrays would also agree in size, 0 with 0, so the lists must hold something as
    // well.
    QVERIFY(!catalog->recipes().isEmpty());
    QVERIFY(!catalog->sauces().isEmpty());
}

void TestControllers::qmlSingletons() {
    m_repo->setShoppingList({item("a"), item("b", std::nullopt, true)});
    AppContainer container(m_repo.get(), [] { return tinyCatalog("q"); });
    // Set before the engine exists, so that the singletons the QML code uses lead to this
    // container's providers.
    AppContainer::setInstance(&container);
    {
        // The block ends the engine before the container. The checks after it show that the engine
        // does not take the providers with it, although QML has used them.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Creating this object runs the calls in its bindings. The list starts with an open "a"
        // and a done "b". Of the three lines added, "  " is blank and "A" matches the open "a", so
        // only "Nori" goes in: added is 1 and two items are open.
        component.setData(R"(
import QtQml
import Brothwell
QtObject {
    property int openCount: ShoppingList.openCount
    property int added: ShoppingList.addAll(["Nori", "  ", "A"], "")
    property bool toggled: Favorites.toggle(5)
    property bool hasFive: Favorites.contains(5)
    property int favoriteCount: Favorites.count
    property string note: { Notes.save(7, "  less soy "); return Notes.note(7) }
    property bool dark: { ThemeModeState.mode = ThemeModeState.Dark; return ThemeModeState.mode === ThemeModeState.Dark }
    property bool statusEnum: CatalogState.Loaded === 2 && CatalogState.Failed === 1
    property int catalogStatus: CatalogState.status
    property var catalogObject: CatalogState
}
)",
                          QUrl());
        // create() returns null when the code has an error, and the message then comes from the
        // component. The object is declared after the engine and so is destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("added").toInt(), 1);
        QCOMPARE(object->property("toggled").toBool(), true);
        QCOMPARE(object->property("hasFive").toBool(), true);
        QCOMPARE(object->property("note").toString(), "less soy");
        QCOMPARE(object->property("dark").toBool(), true);
        // The binding compares the enum names with fixed numbers, so it fails if a name cannot be
        // reached from QML or if the order of the values changes.
        QCOMPARE(object->property("statusEnum").toBool(), true);
        QCOMPARE(object->property("catalogObject").value<QObject *>(), container.catalogProvider());

        // Bindings follow the controllers.
        QCOMPARE(object->property("openCount").toInt(), 2);
        // Changes the list from C++ and leaves only "Nori" open. The next line expects the binding
        // to have followed at once, without a turn of the event loop.
        container.shoppingListProvider()->toggle(0);
        QCOMPARE(object->property("openCount").toInt(), 1);
        QCOMPARE(object->property("favoriteCount").toInt(), 1);
        // The binding on the status has read it and so started the load. The result needs the
        // event loop, hence the waiting form here.
        QTRY_COMPARE(object->property("catalogStatus").toInt(),
                     int(CatalogProvider::Status::Loaded));
    }
    // The engine is gone; the container still owns live providers.
    QCOMPARE(container.favoritesProvider()->value(), QList<qint64>({5}));
    QCOMPARE(container.notesProvider()->note(7), "less soy");
    QCOMPARE(container.themeModeProvider()->value(), ThemeMode::Dark);
    QCOMPARE(m_repo->getThemeMode(), ThemeMode::Dark);
    AppContainer::setInstance(nullptr);
}

// Supplies main() with an application object, which the event loop behind the waiting checks
// needs. The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be
// included at the end.
QTEST_MAIN(TestControllers)
#include "tst_controllers.moc"
