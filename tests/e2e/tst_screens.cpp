// Drives the shopping list, sauces, sauce detail, favourites, settings and licence screens of
// the real application window under a real X server (xvfb-run) with key and mouse events, and
// saves a screenshot of every screen in both themes at 1280, 700 and 600 pixels wide into
// build/screenshots/.
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "application/shopping_list_controller.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/shopping_lines.h"
#include "core/strings.h"
#include "core/theme.h"
#include "data/user_data_repository.h"
#include "domain/catalog.h"
#include "entry.h"
#include "linux_platform.h"
#include "presentation/elements/actions.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

namespace {

using windowitems::collect;
using windowitems::isType;
using windowitems::screenshotDir;
using windowitems::shown;

struct Line {
    QString text;
    bool done = false;
    bool operator==(const Line &) const = default;
};

char *toString(const Line &line) {
    return qstrdup(qPrintable(line.text + (line.done ? QStringLiteral(" [x]") : QString())));
}

} // namespace

class TestScreens final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shoppingListByKeyAndMouse();
    void rapidInputKeepsTheStoredListRight();
    void deletePressesInABurstAllAct();
    void saucesAndSauceDetail();
    void favorites();
    void settingsThemeSurvivesRestartAndLicences();
    void screenshotsOfEveryScreen();
    void cleanup();

private:
    void start();
    void stop();
    [[nodiscard]] QQuickWindow *window() const { return m_app->window(); }
    [[nodiscard]] QList<QQuickItem *> find(const std::function<bool(QQuickItem *)> &match) const {
        QList<QQuickItem *> out;
        collect(window()->contentItem(), match, out);
        return out;
    }
    [[nodiscard]] QList<QQuickItem *> shownOfType(const char *type) const {
        return find([type](QQuickItem *i) { return isType(i, type) && shown(i); });
    }
    [[nodiscard]] QQuickItem *named(const QString &objectName) const {
        const auto items =
            find([&](QQuickItem *i) { return i->objectName() == objectName && shown(i); });
        return items.isEmpty() ? nullptr : items.first();
    }
    [[nodiscard]] QQuickItem *withText(const char *type, const QString &text,
                                       const char *property = "text") const {
        const auto items = find([&](QQuickItem *i) {
            return isType(i, type) && i->property(property).toString() == text && shown(i);
        });
        return items.isEmpty() ? nullptr : items.first();
    }
    [[nodiscard]] QList<Line> linesOnScreen() const;
    [[nodiscard]] QList<Line> linesStored() const;
    // The tile of the line, scrolled into view; null when no line has the text.
    [[nodiscard]] QQuickItem *tile(const QString &text) const;
    [[nodiscard]] QQuickItem *button(const QString &text, const char *property = "text") const {
        const auto items = find([&](QQuickItem *i) {
            return i->inherits("QQuickAbstractButton") &&
                   i->property(property).toString() == text && shown(i);
        });
        return items.isEmpty() ? nullptr : items.first();
    }
    void click(QQuickItem *item);
    void swipeAway(QQuickItem *tile);
    void type(const QString &text);
    void goToTab(int index);
    // Where the transient message's action ("Undo", "View list") is once the message has slid
    // in and its buttons are laid out; stays null when it does not come.
    void messageActionAt(QPoint *at);
    // Clicks the transient message's action once it is on screen.
    void clickMessageAction();
    void screenshot(const QString &name);

    QTemporaryDir m_home;
    LinuxPlatform m_platform;
    std::unique_ptr<BrothwellApp> m_app;
    QString m_storeFile;
};

void TestScreens::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    m_storeFile = m_home.filePath(QStringLiteral("store/Brothwell.ini"));
    QDir().mkpath(m_home.filePath(QStringLiteral("store")));
    QDir().mkpath(screenshotDir());
    // The host's version lookup: the settings screen shows the build's own version.
    m_platform.registerWithApp();
}

void TestScreens::start() {
    BrothwellApp::Options options;
    options.userDataFile = m_storeFile;
    options.appearance = std::make_unique<FakeSystemAppearance>();
    BrothwellApp::StartError error;
    m_app = BrothwellApp::main(std::move(options), &error);
    QVERIFY2(m_app, qPrintable(error.message));
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    window()->resize(1280, 800);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->container().catalogProvider()->catalog() != nullptr, 10000);
}

void TestScreens::stop() {
    m_app.reset();
}

void TestScreens::cleanup() {
    stop();
}

QList<Line> TestScreens::linesOnScreen() const {
    // The rows of the list view: its tiles are built only as they scroll into view.
    const auto views =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("shoppingItems"); });
    if (views.isEmpty() || !views.first()->isVisible())
        return {};
    const auto *model = views.first()->property("model").value<QAbstractItemModel *>();
    if (!model)
        return {};
    const QHash<int, QByteArray> roles = model->roleNames();
    QList<Line> lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        lines.append({model->data(index, roles.key("itemText")).toString(),
                      model->data(index, roles.key("done")).toBool()});
    }
    return lines;
}

QQuickItem *TestScreens::tile(const QString &text) const {
    const auto views =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("shoppingItems"); });
    if (views.isEmpty())
        return nullptr;
    QQuickItem *view = views.first();
    const QList<Line> lines = linesOnScreen();
    for (int row = 0; row < lines.size(); ++row) {
        if (lines.at(row).text != text)
            continue;
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 3));
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, row));
        return item;
    }
    return nullptr;
}

QList<Line> TestScreens::linesStored() const {
    // A second reader of the file: what a restart would find.
    UserDataRepository reader(m_storeFile);
    if (!reader.init().ok)
        return {{QStringLiteral("<store did not open>"), false}};
    QList<Line> lines;
    for (const ShoppingItem &item : reader.getShoppingList())
        lines.append({item.text, item.done});
    return lines;
}

void TestScreens::click(QQuickItem *item) {
    QVERIFY(item);
    // A popup that has just opened is placed in the window's next polish; click where it will be.
    QVERIFY(QQuickTest::qWaitForPolish(window()));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestScreens::swipeAway(QQuickItem *tile) {
    QVERIFY(tile);
    const QPointF start = tile->mapToScene(QPointF(tile->width() - 20, tile->height() / 2));
    QTest::mousePress(window(), Qt::LeftButton, {}, start.toPoint());
    for (int dx = 10; dx <= int(tile->width() - 40); dx += 20)
        QTest::mouseMove(window(), (start - QPointF(dx, 0)).toPoint(), 5);
    QTest::mouseRelease(window(), Qt::LeftButton, {},
                        (start - QPointF(tile->width() - 40, 0)).toPoint());
}

void TestScreens::messageActionAt(QPoint *at) {
    *at = {};
    // The message slides and fades in with every new text; a click is aimed where it comes to
    // rest, after the window has laid out its buttons for the new message.
    QTRY_VERIFY(named(QStringLiteral("snackbarAction")));
    QQuickItem *bar = named(QStringLiteral("snackbar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->opacity() == 1.0 && bar->property("slide").toReal() == 0.0);
    QVERIFY(QQuickTest::qWaitForPolish(window()));
    QQuickItem *action = named(QStringLiteral("snackbarAction"));
    QVERIFY(action);
    *at = action->mapToScene({action->width() / 2, action->height() / 2}).toPoint();
}

void TestScreens::clickMessageAction() {
    QPoint at;
    messageActionAt(&at);
    QVERIFY(!at.isNull());
    QTest::mouseClick(window(), Qt::LeftButton, {}, at);
}

void TestScreens::type(const QString &text) {
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

void TestScreens::goToTab(int index) {
    static const char *labels[] = {"Recipes", "Sauces", "Favorites", "Shopping"};
    QQuickItem *destination = withText("NavigationItem", QString::fromLatin1(labels[index]));
    QVERIFY(destination);
    click(destination);
    QTRY_COMPARE(m_app->router().currentTab(), index);
}

void TestScreens::screenshot(const QString &name) {
    QTest::qWait(400); // fades and picture loads settle
    const QImage image = window()->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestScreens::shoppingListByKeyAndMouse() {
    start();
    MessageHost &messages = m_app->messages();
    goToTab(3);
    QTRY_VERIFY(named(QStringLiteral("shoppingEmpty")));
    QVERIFY(!named(QStringLiteral("shoppingMenu")));
    QVERIFY(!named(QStringLiteral("remainingCount")));

    // Enter adds; the field empties and keeps the focus for the next line.
    QQuickItem *entry = named(QStringLiteral("shoppingEntry"));
    QVERIFY(entry);
    click(entry);
    QTRY_VERIFY(entry->hasActiveFocus());
    type(QStringLiteral("Milk"));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(tile(QStringLiteral("Milk")));
    QCOMPARE(entry->property("text").toString(), QString());
    QVERIFY(entry->hasActiveFocus());
    QCOMPARE(named(QStringLiteral("remainingCount"))->property("text").toString(),
             QStringLiteral("1 to buy"));
    QCOMPARE(tile(QStringLiteral("Milk"))->property("subtitle").toString(),
             QStringLiteral("Added by you"));
    // Blanks only: nothing happens, the blanks stay.
    type(QStringLiteral("   "));
    click(named(QStringLiteral("shoppingAdd")));
    QCOMPARE(entry->property("text").toString(), QStringLiteral("   "));
    QCOMPARE(linesOnScreen().size(), 1);
    entry->setProperty("text", QString());

    // From a recipe (the recipe screen's lines) and from a sauce, through the sauce screen.
    const auto catalog = m_app->container().catalogProvider()->catalog();
    const Recipe &recipe = catalog->recipes().first();
    const QStringList recipeLines = shoppingLinesFor(recipe, catalog->sauce(recipe.sauceId));
    addToShoppingList(messages, *m_app->container().shoppingListProvider(), recipeLines, {},
                      recipe.name);
    QTRY_VERIFY(messages.isVisible());
    QVERIFY(messages.text().startsWith(QStringLiteral("Added ")));
    const Sauce &sauce = catalog->sauces().last();
    m_app->router().open(QStringLiteral("/sauce/%1").arg(sauce.id));
    QTRY_VERIFY(named(QStringLiteral("sauceAddToShopping")));
    click(named(QStringLiteral("sauceAddToShopping")));
    QTRY_VERIFY(messages.text().startsWith(QStringLiteral("Added ")) ||
                messages.text() == QStringLiteral("Everything is already on your shopping list"));
    clickMessageAction(); // "View list"
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/shopping"));
    QTRY_VERIFY(tile(sauce.ingredients.first().trimmed()));
    QCOMPARE(tile(sauce.ingredients.first().trimmed())->property("subtitle").toString(),
             sauce.name);

    // Tick by mouse, then Space on the focused tile; the count follows.
    const QList<Line> before = linesOnScreen();
    const int open = int(before.size());
    click(tile(QStringLiteral("Milk")));
    QTRY_VERIFY(tile(QStringLiteral("Milk"))->property("done").toBool());
    QTRY_COMPARE(named(QStringLiteral("remainingCount"))->property("text").toString(),
                 QStringLiteral("%1 to buy").arg(open - 1));
    QQuickItem *second = tile(before.at(1).text);
    second->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_VERIFY(tile(before.at(1).text)->property("done").toBool());

    // Delete on the focused tile: "Item removed", and Undo puts it back in its place.
    tile(before.at(2).text)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Delete);
    QTRY_VERIFY(!tile(before.at(2).text));
    QCOMPARE(messages.text(), QStringLiteral("Item removed"));
    QTRY_VERIFY(tile(before.at(3).text) && tile(before.at(3).text)->hasActiveFocus());
    screenshot(QStringLiteral("shopping-item-removed"));
    clickMessageAction();
    QTRY_COMPARE(linesOnScreen().at(2).text, before.at(2).text);

    // A swipe from the end side removes a line too.
    swipeAway(tile(before.at(3).text));
    QTRY_VERIFY(!tile(before.at(3).text));
    QCOMPARE(messages.text(), QStringLiteral("Item removed"));

    // The menu: clear the two ticked lines, then undo.
    const QList<Line> beforeClear = linesOnScreen();
    click(named(QStringLiteral("shoppingMenu")));
    QTRY_VERIFY(withText("PopupMenuItem", QStringLiteral("Clear checked items")));
    QVERIFY(withText("PopupMenuItem", QStringLiteral("Clear checked items"))->isEnabled());
    click(withText("PopupMenuItem", QStringLiteral("Clear checked items")));
    QTRY_COMPARE(messages.text(), QStringLiteral("2 items cleared"));
    QTRY_COMPARE(linesOnScreen().size(), beforeClear.size() - 2);
    clickMessageAction();
    QTRY_COMPARE(linesOnScreen(), beforeClear);

    // Clear the whole list: the empty state; Undo brings everything back.
    click(named(QStringLiteral("shoppingMenu")));
    QTRY_VERIFY(withText("PopupMenuItem", QStringLiteral("Clear whole list")));
    click(withText("PopupMenuItem", QStringLiteral("Clear whole list")));
    QTRY_VERIFY2(named(QStringLiteral("shoppingEmpty")),
                 qPrintable(messages.text() + QString::number(linesOnScreen().size())));
    QCOMPARE(messages.text(), QStringLiteral("%1 items cleared").arg(beforeClear.size()));
    clickMessageAction();
    QTRY_COMPARE(linesOnScreen(), beforeClear);
    QTRY_COMPARE(linesStored(), beforeClear);
    stop();
}

void TestScreens::rapidInputKeepsTheStoredListRight() {
    start();
    ShoppingListController &list = *m_app->container().shoppingListProvider();
    list.clearAll();
    list.addAll({QStringLiteral("Nori"), QStringLiteral("Scallions"), QStringLiteral("Eggs"),
                 QStringLiteral("Bok choy"), QStringLiteral("Chili oil")},
                std::nullopt);
    goToTab(3);
    QTRY_COMPARE(linesOnScreen().size(), 5);

    // A double click on a tile: two ticks, back to open; one more click ticks it.
    const QPointF nori = tile(QStringLiteral("Nori"))->mapToScene({40, 36});
    QTest::mouseDClick(window(), Qt::LeftButton, {}, nori.toPoint());
    QTest::mouseClick(window(), Qt::LeftButton, {}, nori.toPoint());
    QTRY_VERIFY(linesOnScreen().contains(Line{QStringLiteral("Nori"), true}));
    QVERIFY(tile(QStringLiteral("Nori"))->property("done").toBool());
    QTRY_COMPARE(linesOnScreen(), linesStored());

    // A swipe while "Item removed" is up, then Undo pressed twice quickly: only the latest
    // removal comes back, once.
    swipeAway(tile(QStringLiteral("Scallions")));
    QTRY_VERIFY(!tile(QStringLiteral("Scallions")));
    swipeAway(tile(QStringLiteral("Eggs")));
    QTRY_VERIFY(!tile(QStringLiteral("Eggs")));
    QPoint undoAt;
    messageActionAt(&undoAt);
    QVERIFY(!undoAt.isNull());
    QTest::mouseClick(window(), Qt::LeftButton, {}, undoAt);
    QTest::mouseClick(window(), Qt::LeftButton, {}, undoAt);
    QTRY_VERIFY(tile(QStringLiteral("Eggs")));
    QVERIFY(!tile(QStringLiteral("Scallions")));
    QTRY_COMPARE(linesOnScreen().size(), 4);

    // Delete pressed again and again: each press removes the tile that has the focus, which
    // then moves on to a neighbour.
    tile(QStringLiteral("Eggs"))->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) {
        QQuickItem *focused = window()->activeFocusItem();
        QVERIFY(isType(focused, "ShoppingItemTile"));
        QTest::keyClick(window(), Qt::Key_Delete);
        QTRY_VERIFY(window()->activeFocusItem() != focused);
    }
    QTRY_COMPARE(linesOnScreen().size(), 1);
    QVERIFY(isType(window()->activeFocusItem(), "ShoppingItemTile"));

    // A clear while a line is being typed and another ticked: the clear wins, the typed text
    // stays in the field, and Undo restores the snapshot.
    list.addAll({QStringLiteral("Mirin")}, std::nullopt);
    QTRY_COMPARE(linesOnScreen().size(), 2);
    QQuickItem *entry = named(QStringLiteral("shoppingEntry"));
    click(entry);
    type(QStringLiteral("Sak"));
    click(tile(QStringLiteral("Mirin")));
    QTRY_VERIFY(linesOnScreen().contains(Line{QStringLiteral("Mirin"), true}));
    const QList<Line> snapshot = linesOnScreen();
    QCOMPARE(snapshot.size(), 2);
    click(named(QStringLiteral("shoppingMenu")));
    QTRY_VERIFY(withText("PopupMenuItem", QStringLiteral("Clear whole list")));
    click(withText("PopupMenuItem", QStringLiteral("Clear whole list")));
    QTRY_VERIFY(named(QStringLiteral("shoppingEmpty")));
    QCOMPARE(entry->property("text").toString(), QStringLiteral("Sak"));
    click(entry);
    type(QStringLiteral("e"));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(linesOnScreen().size(), 1);
    clickMessageAction();
    QTRY_COMPARE(linesOnScreen(), snapshot);

    QTRY_COMPARE(linesStored(), linesOnScreen());
    stop();
}

void TestScreens::deletePressesInABurstAllAct() {
    start();
    ShoppingListController &list = *m_app->container().shoppingListProvider();
    list.clearAll();
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts.append(QStringLiteral("Line %1").arg(i));
    list.addAll(texts, std::nullopt);
    goToTab(3);
    QTRY_COMPARE(linesOnScreen().size(), 12);
    tile(QStringLiteral("Line 3"))->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(isType(window()->activeFocusItem(), "ShoppingItemTile"));

    // Eight presses queued back to back, as from a held key or a fast typist, and delivered
    // in one go: each one removes the focused row.
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::postEvent(
            window(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
        QCoreApplication::postEvent(
            window(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier));
    }
    QCoreApplication::sendPostedEvents(window());
    QList<Line> expected;
    for (const char *text : {"Line 0", "Line 1", "Line 2", "Line 11"})
        expected.append({QString::fromLatin1(text), false});
    QCOMPARE(linesOnScreen(), expected);
    QQuickItem *focused = window()->activeFocusItem();
    QVERIFY(isType(focused, "ShoppingItemTile"));
    QCOMPARE(focused->property("itemText").toString(), QStringLiteral("Line 11"));
    QTRY_COMPARE(linesStored(), expected);
}

void TestScreens::saucesAndSauceDetail() {
    start();
    goToTab(1);
    QTRY_VERIFY(!shownOfType("SauceTile").isEmpty());
    const auto catalog = m_app->container().catalogProvider()->catalog();
    const int all = int(catalog->sauces().size());

    // The chips: "All", then the types in code-unit order.
    QStringList chips;
    for (QQuickItem *chip : shownOfType("FilterChip"))
        chips.append(chip->property("text").toString());
    QVERIFY(chips.size() >= 2);
    QCOMPARE(chips.first(), QStringLiteral("All"));
    QStringList sorted = chips.mid(1);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(chips.mid(1), sorted);

    // A type chip narrows the tiles; the same chip again shows all of them.
    QQuickItem *chip = withText("FilterChip", chips.at(1));
    click(chip);
    QTRY_VERIFY(chip->property("selected").toBool());
    const auto tiles = shownOfType("SauceTile");
    QVERIFY(tiles.size() < all || all == 1);
    for (QQuickItem *t : tiles) {
        const QString subtitle = t->property("subtitle").toString();
        QVERIFY2(subtitle.startsWith(chips.at(1) + QStringLiteral(" \u00B7 Used in ")),
                 qPrintable(subtitle));
    }
    click(chip);
    QTRY_VERIFY(withText("FilterChip", QStringLiteral("All"))->property("selected").toBool());

    // Open a sauce by keyboard: Tab to the first tile, Enter.
    QQuickItem *first = shownOfType("SauceTile").first();
    const QString name = first->property("name").toString();
    first->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/sauce/")));
    QTRY_VERIFY(named(QStringLiteral("sauceTypeChip")));
    QVERIFY(named(QStringLiteral("sauceTypeChip"))
                ->property("text")
                .toString()
                .endsWith(QStringLiteral(" \u00B7 Master sauce")));
    QVERIFY(withText("AppBar", name, "title"));

    // Add twice: the second time everything is already there.
    click(named(QStringLiteral("sauceAddToShopping")));
    QTRY_VERIFY(m_app->messages().text().startsWith(QStringLiteral("Added ")));
    click(named(QStringLiteral("sauceAddToShopping")));
    QTRY_COMPARE(m_app->messages().text(),
                 QStringLiteral("Everything is already on your shopping list"));

    // A bowl card opens its recipe above the sauce; back returns to the sauce.
    const QString sauceLocation = m_app->router().location();
    const qint64 sauceId = Router::match(sauceLocation).id;
    const auto bowls =
        find([](QQuickItem *i) { return isType(i, "RecipeCard") && i->isVisible(); });
    QCOMPARE(bowls.size(), qsizetype(catalog->recipesForSauce(sauceId).size()));
    if (!bowls.isEmpty()) {
        QQuickItem *card = bowls.first();
        QCOMPARE(card->width(), 220.0);
        QCOMPARE(card->height(), 290.0);
        // Focus scrolls the card into view; Enter opens it.
        card->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shown(card));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/recipe/")));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(m_app->router().location(), sauceLocation);
    }
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().currentTab(), 1);
    QCOMPARE(m_app->router().depth(), 0);

    // An id that is not a number: the not-found view, left with back.
    m_app->router().open(QStringLiteral("/sauce/abc"));
    QTRY_VERIFY(named(QStringLiteral("sauceNotFound")));
    screenshot(QStringLiteral("sauce-not-found"));
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().depth(), 0);
    stop();
}

void TestScreens::favorites() {
    start();
    FavoritesController &favorites = *m_app->container().favoritesProvider();
    while (favorites.count() > 0)
        favorites.toggle(favorites.value().first());
    goToTab(2);
    QTRY_VERIFY(named(QStringLiteral("noFavorites")));
    QQuickItem *browse = withText("TonalButton", QStringLiteral("Browse recipes"));
    QVERIFY(browse);
    click(browse);
    QTRY_COMPARE(m_app->router().currentTab(), 0);
    QCOMPARE(m_app->router().depth(), 0);

    // Heart the third and the first card of the recipes grid, in that order.
    QTRY_VERIFY(shownOfType("RecipeCard").size() >= 3);
    const auto cards = shownOfType("RecipeCard");
    const auto heartOf = [](QQuickItem *card) {
        QList<QQuickItem *> hearts;
        collect(
            card, [](QQuickItem *i) { return i->objectName() == QStringLiteral("favoriteButton"); },
            hearts);
        return hearts.isEmpty() ? nullptr : hearts.first();
    };
    const QString third = cards.at(2)->property("name").toString();
    const QString firstName = cards.at(0)->property("name").toString();
    click(heartOf(cards.at(2)));
    click(heartOf(cards.at(0)));
    QTRY_COMPARE(favorites.count(), 2);

    // Listed in catalog order, not in the order hearted.
    goToTab(2);
    QTRY_COMPARE(shownOfType("RecipeCard").size(), 2);
    auto shownNames = [this] {
        auto list = shownOfType("RecipeCard");
        std::sort(list.begin(), list.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
        });
        QStringList names;
        for (QQuickItem *c : list)
            names.append(c->property("name").toString());
        return names;
    };
    QCOMPARE(shownNames(), QStringList({firstName, third}));
    screenshot(QStringLiteral("favorites-two"));

    // Each heart is named for its bowl.
    for (QQuickItem *card : shownOfType("RecipeCard")) {
        QAccessibleInterface *heart = QAccessible::queryAccessibleInterface(heartOf(card));
        QVERIFY(heart);
        QCOMPARE(heart->text(QAccessible::Name),
                 S::removeFromFavorites(card->property("name").toString()));
    }

    // Un-hearting takes the card away at once, without a message.
    const int messagesBefore = m_app->messages().serial();
    click(heartOf(withText("RecipeCard", firstName, "name")));
    QTRY_COMPARE(shownNames(), QStringList({third}));
    QCOMPARE(m_app->messages().serial(), messagesBefore);
    click(heartOf(withText("RecipeCard", third, "name")));
    QTRY_VERIFY(named(QStringLiteral("noFavorites")));

    // By keyboard: Space on the first heart takes its card away and the keyboard focus moves
    // on to the heart of the card now in its place.
    const auto recipes = m_app->container().catalogProvider()->catalog()->recipes();
    favorites.toggle(recipes.at(0).id);
    favorites.toggle(recipes.at(1).id);
    QTRY_COMPARE(shownOfType("RecipeCard").size(), 2);
    const QString second = recipes.at(1).name;
    QQuickItem *firstHeart = heartOf(withText("RecipeCard", recipes.at(0).name, "name"));
    firstHeart->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(firstHeart->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_COMPARE(shownNames(), QStringList({second}));
    QTRY_VERIFY(window()->activeFocusItem() == heartOf(withText("RecipeCard", second, "name")));
    stop();
}

void TestScreens::settingsThemeSurvivesRestartAndLicences() {
    start();
    m_app->container().themeModeProvider()->set(ThemeMode::Light);
    click(button(QStringLiteral("Settings"), "toolTip"));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/settings"));
    QTRY_VERIFY(named(QStringLiteral("identityRow")));
    QTRY_COMPARE(named(QStringLiteral("identityRow"))->property("subtitle").toString(),
                 QStringLiteral("Version 1.0.0 (1)"));

    // Dark changes the whole window at once.
    QQuickItem *choice = named(QStringLiteral("themeChoice"));
    QVERIFY(choice);
    QCOMPARE(choice->property("currentIndex").toInt(), 1);
    click(button(QStringLiteral("Dark")));
    QTRY_VERIFY(m_app->theme().dark());
    QTRY_COMPARE(choice->property("currentIndex").toInt(), 2);

    // The licences: headed by the name and version, Qt among them; back returns to settings.
    click(named(QStringLiteral("licensesRow")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/settings/licenses"));
    QTRY_VERIFY(named(QStringLiteral("licensesVersion")));
    QCOMPARE(named(QStringLiteral("licensesVersion"))->property("text").toString(),
             QStringLiteral("1.0.0"));
    QTRY_VERIFY(withText(
        "ListRow", QStringLiteral("Qt 6.4: Core, Gui, Widgets, D-Bus, Network, OpenGL"), "title"));
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/settings"));
    stop();

    // A restart opens in the dark, with "Dark" selected.
    start();
    QVERIFY(m_app->theme().dark());
    m_app->router().open(QStringLiteral("/settings"));
    QTRY_VERIFY(named(QStringLiteral("themeChoice")));
    QCOMPARE(named(QStringLiteral("themeChoice"))->property("currentIndex").toInt(), 2);
    // By keyboard this time: from "Dark" two segments to the left, then Space.
    QTRY_VERIFY(button(QStringLiteral("Dark")));
    button(QStringLiteral("Dark"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Left);
    QTest::keyClick(window(), Qt::Key_Left);
    QTRY_VERIFY(button(QStringLiteral("System"))->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_COMPARE(named(QStringLiteral("themeChoice"))->property("currentIndex").toInt(), 0);
    QTRY_VERIFY(!m_app->theme().dark()); // the fake desktop is light
    stop();
    start();
    QVERIFY(!m_app->theme().dark());
    QCOMPARE(m_app->container().themeModeProvider()->value(), ThemeMode::System);
    stop();
}

void TestScreens::screenshotsOfEveryScreen() {
    start();
    ShoppingListController &list = *m_app->container().shoppingListProvider();
    FavoritesController &favorites = *m_app->container().favoritesProvider();
    const auto catalog = m_app->container().catalogProvider()->catalog();
    const Sauce &sauce = catalog->sauces().first();
    // A bowl with the alcohol warning, to see it beside the tip and the chips.
    qint64 withAlcohol = catalog->recipes().first().id;
    for (const Recipe &r : catalog->recipes())
        if (!catalog->alcoholForRecipe(r).isEmpty()) {
            withAlcohol = r.id;
            break;
        }

    struct Shot {
        const char *name;
        std::function<void()> show;
    };
    const QList<Shot> shots{
        {"shopping-full",
         [&] {
             list.clearAll();
             list.addAll(sauce.ingredients, sauce.name);
             list.addAll({QStringLiteral("Milk")}, std::nullopt);
             list.toggle(1);
             m_app->router().go(QStringLiteral("/shopping"));
         }},
        {"shopping-empty",
         [&] {
             list.clearAll();
             m_app->router().go(QStringLiteral("/shopping"));
         }},
        {"sauces", [&] { m_app->router().go(QStringLiteral("/sauces")); }},
        {"sauce-detail", [&] { m_app->router().go(QStringLiteral("/sauce/%1").arg(sauce.id)); }},
        {"favorites-full",
         [&] {
             for (const Recipe &r : catalog->recipes().mid(0, 4))
                 if (!favorites.contains(r.id))
                     favorites.toggle(r.id);
             m_app->router().go(QStringLiteral("/favorites"));
         }},
        {"favorites-empty",
         [&] {
             while (favorites.count() > 0)
                 favorites.toggle(favorites.value().first());
             m_app->router().go(QStringLiteral("/favorites"));
         }},
        {"recipes", [&] { m_app->router().go(QStringLiteral("/")); }},
        {"recipe-detail",
         [&] { m_app->router().go(QStringLiteral("/recipe/%1").arg(withAlcohol)); }},
        {"cook-mode",
         [&] { m_app->router().go(QStringLiteral("/recipe/%1/cook").arg(withAlcohol)); }},
        {"settings", [&] { m_app->router().go(QStringLiteral("/settings")); }},
        {"licenses", [&] { m_app->router().go(QStringLiteral("/settings/licenses")); }},
        {"licenses-open",
         [&] {
             m_app->router().go(QStringLiteral("/settings/licenses"));
             QTRY_VERIFY(!shownOfType("ListRow").isEmpty());
             click(shownOfType("ListRow").first());
             QTRY_VERIFY(!shownOfType("QQuickTextEdit").isEmpty());
         }},
    };
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        m_app->container().themeModeProvider()->set(mode);
        QTRY_COMPARE(m_app->theme().dark(), mode == ThemeMode::Dark);
        for (const int width : {1280, 700, 600}) {
            window()->resize(width, 800);
            QTRY_COMPARE(window()->width(), width);
            for (const Shot &shot : shots) {
                m_app->messages().dismiss();
                shot.show();
                screenshot(QStringLiteral("%1-%2-%3")
                               .arg(QLatin1String(shot.name))
                               .arg(width)
                               .arg(mode == ThemeMode::Dark ? QStringLiteral("dark")
                                                            : QStringLiteral("light")));
            }
        }
    }
    stop();
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
