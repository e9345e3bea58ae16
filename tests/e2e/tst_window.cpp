// Drives the real application window (the same entry the host calls) with key and mouse
// events, under a real X server (xvfb-run), and checks what a user would see. Saves
// screenshots into build/screenshots/ for a person to look at.
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/shopping_list_controller.h"
#include "application/theme_mode_controller.h"
#include "core/router.h"
#include "core/theme.h"
#include "entry.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using windowitems::collect;
using windowitems::screenshotDir;
using windowitems::shown;

// QML types get a class name with a generated ending, so the start of the name is compared. A type
// whose name merely begins with `qmlType` matches as well.
bool isType(QQuickItem *item, const char *qmlType) {
    return QByteArray(item->metaObject()->className()).startsWith(qmlType);
}

} // namespace

class TestWindow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void browseSearchFilterOpenAndSwitchTabs();
    void narrowWindowUsesBottomBarAndKeepsState();
    void darkThemeAndScreenshots();
    // Qt Test runs these slots in the order they are declared. This one leaves "dark" in the
    // settings folder that all tests share, so it has to stay behind the tests that call start()
    // without a theme and expect a light window.
    void storedDarkThemeIsThereBeforeTheFirstFrame();
    void cardsAreCleanAtEveryWidth_data();
    void cardsAreCleanAtEveryWidth();
    void cleanup();
    void cleanupTestCase();

private:
    // An empty `storedTheme` writes nothing and clears nothing: the application then reads
    // whatever earlier tests left in the settings.
    void start(const QString &storedTheme = {});
    void stop();
    // Valid only between start() and stop(), as `m_app` is null outside them. The same goes for
    // item pointers that a test keeps in local variables.
    [[nodiscard]] QQuickItem *root() const { return m_app->window()->contentItem(); }
    // Walks the whole item tree, parents before their children, and returns hidden items too
    // unless `match` asks for shown().
    [[nodiscard]] QList<QQuickItem *> find(const std::function<bool(QQuickItem *)> &match) const {
        QList<QQuickItem *> out;
        collect(root(), match, out);
        return out;
    }
    [[nodiscard]] QQuickItem *findShownNamed(const QString &objectName) const;
    [[nodiscard]] QQuickItem *findShownWithText(const char *type, const QString &text) const;
    [[nodiscard]] int shownCards() const;
    void click(QQuickItem *item);
    void type(const QString &text);
    void screenshot(const QString &name);

    // Declared before `m_app` and so destroyed after it: the settings folder outlasts the
    // application that uses it.
    QTemporaryDir m_home;
    // Not owned. start() hands the object over with the options and keeps this pointer so that a
    // test can switch the desktop between light and dark.
    FakeSystemAppearance *m_appearance = nullptr;
    std::unique_ptr<BrothwellApp> m_app;
};

// The variable has to be set before start() or the application opens its settings, so that
// QSettings resolves user files inside the temporary folder and not in the configuration of
// whoever runs the tests.
void TestWindow::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(screenshotDir());
}

void TestWindow::start(const QString &storedTheme) {
    if (!storedTheme.isEmpty()) {
        // The block ends before the application is made because the destructor of QSettings writes
        // out pending changes. Without that, the application could read the file before the theme
        // is in it.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillfern"),
                           QStringLiteral("Brothwell"));
        settings.setValue(QStringLiteral("theme_mode"), storedTheme);
    }
    BrothwellApp::Options options;
    auto appearance = std::make_unique<FakeSystemAppearance>();
    // Taken before the move, which leaves `appearance` empty.
    m_appearance = appearance.get();
    options.appearance = std::move(appearance);
    BrothwellApp::StartError error;
    m_app = BrothwellApp::main(std::move(options), &error);
    QVERIFY2(m_app, qPrintable(error.message));
    QVERIFY(m_app->window());
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    // Key events and the hasActiveFocus() checks need an active window, so start() does not return
    // to the test until activation has been waited for.
    m_app->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
}

// May be called with no application running: a test ends with it, and cleanup() calls it once
// more. `m_appearance` is cleared too, since its object was given to the application.
void TestWindow::stop() {
    m_app.reset();
    m_appearance = nullptr;
}

// Returns the first match in tree order, or null. Tests use the null to check that something is
// out of sight, for instance that the rail is gone.
QQuickItem *TestWindow::findShownNamed(const QString &objectName) const {
    const auto items =
        find([&](QQuickItem *i) { return i->objectName() == objectName && shown(i); });
    return items.isEmpty() ? nullptr : items.first();
}

// The text must match exactly. An item without a `text` property reads as an empty string, so it
// cannot match a label that has words in it.
QQuickItem *TestWindow::findShownWithText(const char *type, const QString &text) const {
    const auto items = find([&](QQuickItem *i) {
        return isType(i, type) && i->property("text").toString() == text && shown(i);
    });
    return items.isEmpty() ? nullptr : items.first();
}

// Counts the cards inside the window, not the recipes that pass the filter. Tests therefore
// compare it with zero only, and read the number of results from `resultCount`.
int TestWindow::shownCards() const {
    return int(find([](QQuickItem *i) { return isType(i, "RecipeCard") && shown(i); }).size());
}

// Accepts the null a failed search returns and reports it as a test failure. The click lands on
// the middle of the item in window coordinates: an item of 100 x 40 at (200, 300) is hit at (250,
// 320).
void TestWindow::click(QQuickItem *item) {
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

// Keys go to the window and so to whichever item has focus: give the field focus first. Text is
// added to what the field already holds. Characters must be within Latin-1, as others cannot be
// converted by toLatin1().
void TestWindow::type(const QString &text) {
    for (const QChar c : text)
        QTest::keyClick(m_app->window(), c.toLatin1());
}

void TestWindow::screenshot(const QString &name) {
    // Let cross-fades and image loads settle before the picture is taken.
    QTest::qWait(400);
    const QImage image = m_app->window()->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// One long walk in which each step starts from the state the last one left. The style chip and the
// word "pork" stay set from the middle of the test on, and the tab check near the end depends on
// both.
void TestWindow::browseSearchFilterOpenAndSwitchTabs() {
    start();
    auto *window = m_app->window();
    window->resize(1280, 800);
    Router &router = m_app->router();
    QCOMPARE(router.location(), QStringLiteral("/"));

    // The grid fills with the shipped bowls.
    QTRY_VERIFY_WITH_TIMEOUT(shownCards() > 0, 10000);
    QVERIFY(findShownNamed(QStringLiteral("navigationRail")));
    QVERIFY(!findShownNamed(QStringLiteral("navigationBar")));
    auto *count = findShownNamed(QStringLiteral("resultCount"));
    QVERIFY(count);
    // Taken from the loaded catalogue so that the expected text follows when recipes are added or
    // removed.
    const int total = int(m_app->container().catalogProvider()->catalog()->recipes().size());
    QCOMPARE(count->property("text").toString(), QStringLiteral("%1 bowls").arg(total));
    screenshot(QStringLiteral("recipes-1280x800-light"));

    // Ctrl+F, then type: the count and the grid follow every keystroke.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    auto *search = findShownNamed(QStringLiteral("searchField"));
    QVERIFY(search);
    // Typing before the field has focus would send the letters elsewhere.
    QTRY_VERIFY(search->hasActiveFocus());
    type(QStringLiteral("miso"));
    QCOMPARE(search->property("text").toString(), QStringLiteral("miso"));
    // Read without a retry: the count must already be right when the last key event returns. The
    // grid below gets a retry, as its cards may need another pass to be laid out.
    const QString misoCount = count->property("text").toString();
    QVERIFY2(misoCount != QStringLiteral("%1 bowls").arg(total), qPrintable(misoCount));
    QTRY_VERIFY(shownCards() > 0);
    QVERIFY(findShownWithText("TextButton", QStringLiteral("Reset filters")));
    screenshot(QStringLiteral("recipes-search-miso"));

    // A word nothing contains: the empty result with its own reset.
    type(QStringLiteral("zzqx"));
    // The field now reads "misozzqx", because the new letters follow the earlier word.
    QTRY_COMPARE(count->property("text").toString(), QStringLiteral("0 bowls"));
    QTRY_VERIFY(findShownNamed(QStringLiteral("noResults")));
    QTRY_COMPARE(shownCards(), 0);
    screenshot(QStringLiteral("recipes-no-match"));
    // The same label was found on a TextButton above, so the type is what singles out the button
    // that belongs to the empty result.
    const auto resetButtons = find([](QQuickItem *i) {
        return isType(i, "TonalButton") &&
               i->property("text").toString() == QStringLiteral("Reset filters") && shown(i);
    });
    QCOMPARE(resetButtons.size(), 1);
    click(resetButtons.first());
    QTRY_COMPARE(count->property("text").toString(), QStringLiteral("%1 bowls").arg(total));
    QCOMPARE(search->property("text").toString(), QString());

    // A style chip by mouse, then the same chip again clears it.
    auto *chip = findShownWithText("FilterChip", QStringLiteral("Spicy & Bold"));
    QVERIFY(chip);
    click(chip);
    QTRY_VERIFY(chip->property("selected").toBool());
    // Comparing with the total only works while the catalogue holds at least one bowl outside this
    // style.
    const QString spicyCount = count->property("text").toString();
    QVERIFY(spicyCount != QStringLiteral("%1 bowls").arg(total));
    QVERIFY(!findShownWithText("FilterChip", QStringLiteral("All styles"))
                 ->property("selected")
                 .toBool());

    // Type again, then open the first card and come back with Escape.
    search->forceActiveFocus();
    QTRY_VERIFY(search->hasActiveFocus());
    type(QStringLiteral("pork"));
    QCOMPARE(search->property("text").toString(), QStringLiteral("pork"));
    QTRY_VERIFY2(shownCards() > 0, qPrintable(count->property("text").toString()));
    // Counts the bowls that pass both the chip and the word. It is compared again after the tabs
    // have been switched.
    const QString filteredCount = count->property("text").toString();
    auto cards = find([](QQuickItem *i) { return isType(i, "RecipeCard") && shown(i); });
    // Read from the card before the click, so the expected location does not depend on the order
    // of the catalogue. A card with id 12 must lead to "/recipe/12".
    const qint64 firstId = cards.first()->property("recipeId").toLongLong();
    click(cards.first());
    QTRY_COMPARE(router.location(), QStringLiteral("/recipe/%1").arg(firstId));
    QTRY_VERIFY(!findShownNamed(QStringLiteral("navigationRail")));
    screenshot(QStringLiteral("recipe-placeholder"));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(router.location(), QStringLiteral("/"));
    QTRY_VERIFY(findShownNamed(QStringLiteral("navigationRail")));

    // Alt+Left goes back too.
    click(find([](QQuickItem *i) { return isType(i, "RecipeCard") && shown(i); }).first());
    QTRY_VERIFY(router.location().startsWith(QStringLiteral("/recipe/")));
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(router.location(), QStringLiteral("/"));

    // Switch tabs with the rail and come back: search text and chip are still there.
    click(findShownWithText("NavigationItem", QStringLiteral("Sauces")));
    QTRY_COMPARE(router.currentTab(), 1);
    // The location alone would not show that the recipes page has left the screen.
    QTRY_VERIFY(!findShownNamed(QStringLiteral("searchField")));
    screenshot(QStringLiteral("sauces-tab"));
    click(findShownWithText("NavigationItem", QStringLiteral("Recipes")));
    QTRY_COMPARE(router.currentTab(), 0);
    QTRY_VERIFY(findShownNamed(QStringLiteral("searchField")));
    QCOMPARE(findShownNamed(QStringLiteral("searchField"))->property("text").toString(),
             QStringLiteral("pork"));
    QVERIFY(findShownWithText("FilterChip", QStringLiteral("Spicy & Bold"))
                ->property("selected")
                .toBool());
    QCOMPARE(findShownNamed(QStringLiteral("resultCount"))->property("text").toString(),
             filteredCount);

    // An unknown location shows the error page, whose action browses recipes.
    router.open(QStringLiteral("/foo"));
    QTRY_VERIFY(findShownWithText("TonalButton", QStringLiteral("Browse recipes")));
    click(findShownWithText("TonalButton", QStringLiteral("Browse recipes")));
    QTRY_COMPARE(router.location(), QStringLiteral("/"));
    stop();
}

void TestWindow::narrowWindowUsesBottomBarAndKeepsState() {
    start();
    auto *window = m_app->window();
    window->resize(1280, 800);
    QTRY_VERIFY_WITH_TIMEOUT(shownCards() > 0, 10000);
    auto *search = findShownNamed(QStringLiteral("searchField"));
    search->forceActiveFocus();
    type(QStringLiteral("egg"));

    // The shopping badge appears with the first open item.
    m_app->container().shoppingListProvider()->addAll({QStringLiteral("Nori")}, std::nullopt);

    window->resize(600, 900);
    // Only the bar is waited for. Once it is in view the rail must already be gone, so the two may
    // not be seen together.
    QTRY_VERIFY(findShownNamed(QStringLiteral("navigationBar")));
    QVERIFY(!findShownNamed(QStringLiteral("navigationRail")));
    QCOMPARE(findShownNamed(QStringLiteral("searchField"))->property("text").toString(),
             QStringLiteral("egg"));
    auto *shopping = findShownWithText("NavigationItem", QStringLiteral("Shopping"));
    QVERIFY(shopping);
    // "Nori" is the one item added here. A badge of 1 also needs a list without open items at the
    // start.
    QCOMPARE(shopping->property("badge").toInt(), 1);
    screenshot(QStringLiteral("recipes-600x900-light"));

    // The layout changes between 699 and 700 pixels, so both sides of the limit are tried: the bar
    // at 699, the rail at 700.
    window->resize(699, 900);
    QTRY_VERIFY(findShownNamed(QStringLiteral("navigationBar")));
    window->resize(700, 900);
    QTRY_VERIFY(findShownNamed(QStringLiteral("navigationRail")));
    QCOMPARE(findShownNamed(QStringLiteral("searchField"))->property("text").toString(),
             QStringLiteral("egg"));
    stop();
}

void TestWindow::darkThemeAndScreenshots() {
    start();
    auto *window = m_app->window();
    window->resize(1280, 800);
    QTRY_VERIFY_WITH_TIMEOUT(shownCards() > 0, 10000);
    QVERIFY(!m_app->theme().dark());

    // System mode follows the desktop live, cross-fading the whole window: the old look is
    // pictured before the switch, laid over the new one, and faded out.
    QList<QQuickItem *> fades;
    // The match leaves out shown() because the fade item is hidden while no theme change is
    // running.
    collect(
        window->contentItem(),
        [](QQuickItem *i) { return i->objectName() == QStringLiteral("themeFade"); }, fades);
    QCOMPARE(fades.size(), 1);
    // Both spies are set up before the desktop switches, or the first signals would be missed.
    QSignalSpy fadeShown(fades.first(), &QQuickItem::visibleChanged);
    QSignalSpy aboutToChange(&m_app->theme(), &Theme::aboutToChange);
    m_appearance->setDark(true);
    // No retry here: the signal has to be sent while setDark() is still running, and the theme may
    // change only afterwards.
    QCOMPARE(aboutToChange.size(), 1);
    QVERIFY(!m_app->theme().dark()); // still the old look until it has been pictured
    QTRY_VERIFY(m_app->theme().dark());
    QTRY_COMPARE(fadeShown.size(), 2); // shown, then hidden once faded
    QVERIFY(!fades.first()->isVisible());
    QTRY_COMPARE(window->color(), m_app->theme().background());
    screenshot(QStringLiteral("recipes-1280x800-dark"));
    window->resize(600, 900);
    QTRY_VERIFY(findShownNamed(QStringLiteral("navigationBar")));
    screenshot(QStringLiteral("recipes-600x900-dark"));

    // An explicit light choice wins over the desktop.
    m_app->container().themeModeProvider()->set(ThemeMode::Light);
    // The fake desktop is still dark at this point, so a light theme can come only from the
    // explicit choice.
    QTRY_VERIFY(!m_app->theme().dark());
    stop();
}

void TestWindow::storedDarkThemeIsThereBeforeTheFirstFrame() {
    // The theme is decided before the window exists, so its first frame is dark.
    start(QStringLiteral("dark"));
    // Checked once, without a retry, so a window that starts light and turns dark a moment later
    // fails.
    QVERIFY(m_app->theme().dark());
    const QImage first = m_app->window()->grabWindow();
    // In a picture of 1280 x 800 this is pixel (1278, 400), at the right edge and halfway down.
    // Lightness runs from 0 for black to 1 for white, so the limit of 0.3 accepts any dark shade
    // without fixing the colour.
    const QColor corner = first.pixelColor(first.width() - 2, first.height() / 2);
    QVERIFY2(corner.lightnessF() < 0.3, qPrintable(corner.name()));
    stop();
}

// Two themes and four widths give eight rows, named like "light 1280". The widths 1280 and 700
// have the rail, 600 and 360 the bottom bar.
void TestWindow::cardsAreCleanAtEveryWidth_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    for (const char *theme : {"light", "dark"})
        for (const int width : {1280, 700, 600, 360})
            QTest::addRow("%s %d", theme, width) << QString::fromLatin1(theme) << width;
}

// On every card in view the alcohol badge keeps clear of the heart, and the pictures of one row
// end at the same height, whether names take one line or two.
void TestWindow::cardsAreCleanAtEveryWidth() {
    QFETCH(QString, theme);
    QFETCH(int, width);
    // Every row stores its own theme, so none depends on the row before it.
    start(theme);
    auto *window = m_app->window();
    window->resize(width, 800);
    QTRY_VERIFY_WITH_TIMEOUT(shownCards() > 0, 10000);
    QTRY_COMPARE(window->width(), width);

    // Scroll so that a row of cards (with a badge among them) is in view.
    auto *grid = findShownNamed(QStringLiteral("recipeGrid"));
    QVERIFY(grid);
    screenshot(QStringLiteral("recipes-%1-%2").arg(width).arg(theme));
    // The content of a view need not start at zero, so the distance counts from `originY`: with an
    // origin of -120, the view moves to 140.
    grid->setProperty("contentY", grid->property("originY").toReal() + 260);
    QTest::qWait(100);
    screenshot(QStringLiteral("recipes-%1-%2-cards").arg(width).arg(theme));

    // Collected after scrolling, because the view may create and drop cards as it moves.
    const auto cards = find([](QQuickItem *i) { return isType(i, "RecipeCard") && shown(i); });
    QVERIFY(!cards.isEmpty());
    int badges = 0;
    // The key is the rounded top edge of a card in the window. Cards whose tops lie at 212.0 and
    // 212.3 both go under 212 and count as one row.
    QMap<int, QList<qreal>> pictureBottomsByRow;
    for (QQuickItem *card : cards) {
        auto *heart = card->findChild<QQuickItem *>(QStringLiteral("favoriteButton"));
        auto *badge = card->findChild<QQuickItem *>(QStringLiteral("alcoholBadge"));
        auto *image = card->findChild<QQuickItem *>(QStringLiteral("cardImage"));
        // Each card must have all three parts. A card without alcohol still has the badge item,
        // only hidden, which is why visibility is asked below.
        QVERIFY(heart && badge && image);
        const auto sceneRect = [](QQuickItem *i) {
            return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        };
        if (badge->isVisible()) {
            ++badges;
            // The heart's disc is 40 wide, centred in its 48 pixel target.
            const QRectF disc = sceneRect(heart).adjusted(4, 4, -4, -4);
            const QRectF label = sceneRect(badge);
            // With the heart's target from 300 to 348 the disc spans 304 to 344, and the badge
            // must end at 300 or before: 4 pixels have to stay free between them.
            QVERIFY2(label.right() + 4 <= disc.left(),
                     qPrintable(QStringLiteral("%1: badge ends at %2, heart starts at %3")
                                    .arg(card->property("name").toString())
                                    .arg(label.right())
                                    .arg(disc.left())));
        }
        const QRectF cardRect = sceneRect(card);
        pictureBottomsByRow[qRound(cardRect.top())].append(sceneRect(image).bottom());
    }
    // Without this, a view with no badge in it would pass although nothing had been measured.
    QVERIFY2(badges > 0, "no card with the alcohol badge in view");
    // A row with a single card passes, as its picture is compared with itself.
    for (const auto &bottoms : std::as_const(pictureBottomsByRow))
        for (const qreal bottom : bottoms)
            QCOMPARE(bottom, bottoms.first());
    stop();
}

// Runs after each test and each data row. A failed check returns from the test before its own
// stop(), and this keeps that application from living on into the next one.
void TestWindow::cleanup() {
    stop();
}

void TestWindow::cleanupTestCase() {
    stop();
}

// One QApplication lasts for the whole run while start() and stop() make and end the application
// window inside it. The moc file is included because the class is declared in this source file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
