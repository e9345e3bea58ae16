// Where the keyboard focus is, and what the keys do, on the paths a keyboard user takes through
// the real window: a page opened by Enter scrolls by keys at once, a list keeps its focus on the
// arrows, a question shows its default answer and gives a visible focus back, the time's-up
// banner leaves the step where it was, a removed favourite hands the focus on, Ctrl+Z in an
// empty field undoes the list's removal, and a message never covers a control.
#include "app_window.h"
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "application/shopping_list_controller.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "domain/catalog.h"
#include "entry.h"
#include "presentation/elements/print_dialog_host.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using windowitems::collect;
using windowitems::shown;

// The part of `item` the user can see: its scene rectangle cut by every clipping ancestor.
QRectF visibleRect(QQuickItem *item) {
    QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *it = item->parentItem(); it; it = it->parentItem()) {
        if (it->clip())
            r &= it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
    }
    return r;
}

// A control the user can press or type into: it takes the focus by Tab or click.
bool isControl(QQuickItem *item) {
    const QVariant policy = item->property("focusPolicy");
    if (policy.isValid())
        return policy.toInt() != Qt::NoFocus;
    return item->activeFocusOnTab();
}

} // namespace

class TestFocus final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sauceDetailScrollsByKeysAtOnce_data();
    void sauceDetailScrollsByKeysAtOnce();
    void licensesKeepTheFocusOnTheArrows();
    void leaveQuestionShowsItsDefaultAndFocus();
    void timeUpBannerLeavesTheStepInPlace_data();
    void timeUpBannerLeavesTheStepInPlace();
    void removedFavoriteHandsTheFocusOn_data();
    void removedFavoriteHandsTheFocusOn();
    void undoFromTheEmptyShoppingField();
    void sectionHeadingShowsWithItsControl_data();
    void sectionHeadingShowsWithItsControl();
    void messageCoversNoControl_data();
    void messageCoversNoControl();
    void screenshotsOfTheChangedViews();

private:
    void start();
    [[nodiscard]] QQuickWindow *window() const { return m_app->window(); }
    [[nodiscard]] QList<QQuickItem *> find(const std::function<bool(QQuickItem *)> &match) const {
        QList<QQuickItem *> out;
        collect(window()->contentItem(), match, out);
        return out;
    }
    [[nodiscard]] QQuickItem *shownNamed(const QString &name) const {
        return windowitems::shownNamed(window(), name);
    }
    [[nodiscard]] QQuickItem *focused() const { return window()->activeFocusItem(); }
    [[nodiscard]] bool focusedIs(const char *qmlType) const {
        return focused() && windowitems::isType(focused(), qmlType);
    }
    [[nodiscard]] QString focusedName() const {
        return focused() ? focused()->objectName() + QLatin1Char(' ') +
                               QString::fromLatin1(focused()->metaObject()->className())
                         : QStringLiteral("nothing");
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window(), key, modifiers);
    }
    void tabTo(QQuickItem *item, int limit = 40);
    [[nodiscard]] QObject *cookState() const { return windowitems::cookModeState(window()); }
    [[nodiscard]] static bool visualFocus(QQuickItem *item) {
        return item && item->property("visualFocus").toBool();
    }

    QTemporaryDir m_home;
    std::unique_ptr<BrothwellApp> m_app;
};

void TestFocus::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
}

void TestFocus::cleanup() {
    m_app.reset();
    // Every test starts from an empty profile.
    QDir(m_home.filePath(QStringLiteral("config"))).removeRecursively();
}

void TestFocus::start() {
    BrothwellApp::Options options;
    options.appearance = std::make_unique<FakeSystemAppearance>();
    startAppWindow(m_app, std::move(options));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(QStringLiteral("searchField")), 10000);
}

void TestFocus::tabTo(QQuickItem *item, int limit) {
    QVERIFY(item);
    for (int i = 0; i < limit && focused() != item; ++i)
        key(Qt::Key_Tab);
    QVERIFY2(focused() == item, qPrintable(focusedName()));
}

void TestFocus::sauceDetailScrollsByKeysAtOnce_data() {
    QTest::addColumn<bool>("fromRecipe");
    QTest::newRow("sauces tab") << false;
    QTest::newRow("recipe's sauce card") << true;
}

// Opened by Enter, the page has the keys before any Tab: End, Home and Down scroll it.
void TestFocus::sauceDetailScrollsByKeysAtOnce() {
    QFETCH(bool, fromRecipe);
    start();
    if (fromRecipe) {
        m_app->router().open(QStringLiteral("/recipe/1"));
        QQuickItem *sauceRow = nullptr;
        QTRY_VERIFY((sauceRow = find([](QQuickItem *i) {
                                    return i->objectName() == QStringLiteral("sauceRow") &&
                                           i->isVisible();
                                }).value(0)));
        tabTo(sauceRow);
    } else {
        key(Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(shownNamed(QStringLiteral("sauceGrid")));
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = find([](QQuickItem *i) {
                                return i->property("name").toString() ==
                                           QStringLiteral("Shoyu Tare") &&
                                       windowitems::isType(i, "SauceTile") && shown(i);
                            }).value(0)));
        tabTo(tile);
    }
    key(Qt::Key_Return);
    QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/sauce/")));
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = shownNamed(QStringLiteral("sauceDetail"))));
    QTRY_VERIFY(page->property("contentHeight").toDouble() > page->height());
    QCOMPARE(page->property("contentY").toDouble(), 0.0);
    key(Qt::Key_End);
    QTRY_VERIFY(page->property("contentY").toDouble() > 0);
    key(Qt::Key_Home);
    QTRY_COMPARE(page->property("contentY").toDouble(), 0.0);
    key(Qt::Key_PageDown);
    QTRY_VERIFY(page->property("contentY").toDouble() > 0);
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    QTRY_VERIFY(page->property("contentY").toDouble() > 0);
}

// Down goes from row to row with a visible focus; End and Page Down scroll the list.
void TestFocus::licensesKeepTheFocusOnTheArrows() {
    start();
    m_app->router().open(QStringLiteral("/settings"));
    m_app->router().open(QStringLiteral("/settings/licenses"));
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = shownNamed(QStringLiteral("licenseList"))));
    QTRY_VERIFY(list->property("count").toInt() > 3);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QQuickItem *row = focused();
    QVERIFY(row);
    QVERIFY2(windowitems::isType(row, "ListRow"), qPrintable(focusedName()));
    key(Qt::Key_Down);
    QVERIFY2(focused() && focused() != row && focusedIs("ListRow"), qPrintable(focusedName()));
    QVERIFY(visualFocus(focused()));
    QVERIFY(shown(focused()));
    QQuickItem *next = focused();
    key(Qt::Key_Up);
    QCOMPARE(focused(), row);
    key(Qt::Key_Down);
    QCOMPARE(focused(), next);

    key(Qt::Key_End);
    QTRY_VERIFY(list->property("contentY").toDouble() > 0);
    QVERIFY2(focusedIs("ListRow"), qPrintable(focusedName()));
    QVERIFY(shown(focused()));
    QCOMPARE(list->property("currentIndex").toInt(), list->property("count").toInt() - 1);
    key(Qt::Key_Home);
    QTRY_VERIFY(list->property("contentY").toDouble() <=
                list->property("originY").toDouble() + 0.5);
    const double top = list->property("contentY").toDouble();
    key(Qt::Key_PageDown);
    QTRY_VERIFY(list->property("contentY").toDouble() > top);
    QVERIFY2(focusedIs("ListRow") && shown(focused()), qPrintable(focusedName()));
    // Tab goes on from the row to the next one, not back to the start of the page.
    QQuickItem *last = focused();
    key(Qt::Key_Tab);
    QVERIFY2(focused() != last && focusedIs("ListRow"), qPrintable(focusedName()));
}

// Escape in cook mode: the default answer is filled and shows the keyboard focus; when the
// question goes, the control that had the focus has it again, visibly.
void TestFocus::leaveQuestionShowsItsDefaultAndFocus() {
    start();
    m_app->router().open(QStringLiteral("/recipe/27"));
    m_app->router().open(QStringLiteral("/recipe/27/cook"));
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    QObject *cook = cookState();
    QVERIFY(cook);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    QQuickItem *main = shownNamed(QStringLiteral("countdownMain"));
    tabTo(main, 12);
    key(Qt::Key_Space);
    QTRY_COMPARE(cook->property("runningCount").toInt(), 1);
    key(Qt::Key_Space); // paused: the button reads "Resume"
    QTRY_COMPARE(main->property("text").toString(), QStringLiteral("Resume"));

    key(Qt::Key_Escape);
    QQuickItem *keep = nullptr;
    QTRY_VERIFY((keep = shownNamed(QStringLiteral("confirmCancel"))));
    QTRY_COMPARE(focused(), keep);
    QVERIFY(visualFocus(keep));
    QCOMPARE(keep->property("text").toString(), QStringLiteral("Keep cooking"));
    // The default answer is the filled button; the other one is a text button.
    QCOMPARE(keep->property("containerColor").value<QColor>().alphaF(), 1.0);
    QCOMPARE(shownNamed(QStringLiteral("confirmAccept"))
                 ->property("containerColor")
                 .value<QColor>()
                 .alphaF(),
             0.0);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!shownNamed(QStringLiteral("confirmCancel")));
    QCOMPARE(focused(), main);
    QVERIFY(visualFocus(main));

    // Opened again and answered with Enter on the default.
    key(Qt::Key_Escape);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmCancel")));
    QTRY_COMPARE(focused(), shownNamed(QStringLiteral("confirmCancel")));
    key(Qt::Key_Return);
    QTRY_VERIFY(!shownNamed(QStringLiteral("confirmCancel")));
    QCOMPARE(m_app->router().location(), QStringLiteral("/recipe/27/cook"));
    QCOMPARE(focused(), main);
    QVERIFY(visualFocus(main));
}

void TestFocus::timeUpBannerLeavesTheStepInPlace_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Dismiss") << QStringLiteral("timeUpDismiss");
    QTest::newRow("Go to step") << QStringLiteral("timeUpGo");
}

// The running timers' strip and the banner take room above the step: its text keeps its place
// and size. After the banner's buttons, the focus is on the step's first control.
void TestFocus::timeUpBannerLeavesTheStepInPlace() {
    QFETCH(QString, how);
    start();
    m_app->router().open(QStringLiteral("/recipe/27"));
    m_app->router().open(QStringLiteral("/recipe/27/cook"));
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    QObject *cook = cookState();
    QVERIFY(cook);
    const auto stepText = [&] { return shownNamed(QStringLiteral("stepText")); };
    const auto place = [&] {
        QQuickItem *t = stepText();
        return t ? QPair<double, double>(t->mapToScene(QPointF(0, 0)).x(),
                                         t->property("font").value<QFont>().pixelSize())
                 : QPair<double, double>(-1, -1);
    };
    QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 3)));
    QTRY_COMPARE(cook->property("currentStep").toInt(), 3);
    QTRY_COMPARE(shownNamed(QStringLiteral("stepOfText"))->property("text").toString(),
                 QStringLiteral("Step 4 of 5"));
    QTest::qWait(400);
    const auto before = place();
    QVERIFY(before.second > 0);

    // Step 3's ten seconds run out while step 4 is shown.
    QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 2)));
    QTRY_COMPARE(cook->property("currentStep").toInt(), 2);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    tabTo(shownNamed(QStringLiteral("countdownMain")), 12);
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    QTRY_COMPARE(cook->property("currentStep").toInt(), 3);
    QTRY_VERIFY(shownNamed(QStringLiteral("runningTimersStrip")));
    QTest::qWait(400);
    QCOMPARE(place(), before);
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(QStringLiteral("timeUpBanner")), 30000);
    QTest::qWait(100);
    QCOMPARE(place(), before);

    QQuickItem *button = shownNamed(how);
    tabTo(button, 20);
    key(Qt::Key_Return);
    QTRY_VERIFY(!shownNamed(QStringLiteral("timeUpBanner")));
    const int step = how == QStringLiteral("timeUpGo") ? 2 : 3;
    QTRY_COMPARE(cook->property("currentStep").toInt(), step);
    // The step's first control when it has one (the countdown's main button), else the page.
    QQuickItem *first = shownNamed(QStringLiteral("countdownMain"));
    if (first)
        QTRY_COMPARE(focused(), first);
    else
        QTRY_COMPARE(focused(), shownNamed(QStringLiteral("cookView")));
    QVERIFY2(focused() && shown(focused()), qPrintable(focusedName()));
}

void TestFocus::removedFavoriteHandsTheFocusOn_data() {
    QTest::addColumn<int>("favorites");
    QTest::newRow("cards left") << 3;
    QTest::newRow("the last one") << 1;
}

// A favourite removed on its page: back on the favourites, the focus is on the card that took
// its place, or on "Browse recipes" when none is left.
void TestFocus::removedFavoriteHandsTheFocusOn() {
    QFETCH(int, favorites);
    start();
    FavoritesController &store = *m_app->container().favoritesProvider();
    for (int id = 1; id <= favorites; ++id)
        store.toggle(id);
    key(Qt::Key_3, Qt::ControlModifier);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/favorites"));
    QTRY_VERIFY(shownNamed(QStringLiteral("cardFace")));
    QQuickItem *card = shownNamed(QStringLiteral("cardFace"));
    const QString removed = card->property("text").toString();
    tabTo(card);
    key(Qt::Key_Return);
    QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/recipe/")));
    QQuickItem *heart = nullptr;
    QTRY_VERIFY((heart = shownNamed(QStringLiteral("favoriteAction"))));
    tabTo(heart);
    key(Qt::Key_Space);
    QTRY_COMPARE(store.count(), favorites - 1);
    key(Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(m_app->router().depth(), 0);
    if (favorites > 1) {
        QTRY_VERIFY2(focused() && focused()->objectName() == QStringLiteral("cardFace") &&
                         shown(focused()),
                     qPrintable(focusedName()));
        QVERIFY(focused()->property("text").toString() != removed);
        QVERIFY(visualFocus(focused()));
    } else {
        QTRY_VERIFY2(focused() == shownNamed(QStringLiteral("emptyStateAction")),
                     qPrintable(focusedName()));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("Browse recipes"));
    }
}

// Ctrl+Z in the empty "Add an item" field takes back the list's last removal; with text in
// the field, it undoes the typing.
void TestFocus::undoFromTheEmptyShoppingField() {
    start();
    ShoppingListController &list = *m_app->container().shoppingListProvider();
    list.addAll({QStringLiteral("Leeks"), QStringLiteral("Miso"), QStringLiteral("Nori")},
                std::nullopt);
    key(Qt::Key_4, Qt::ControlModifier);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/shopping"));
    QQuickItem *entry = nullptr;
    QTRY_VERIFY((entry = shownNamed(QStringLiteral("shoppingEntry"))));
    entry->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QTRY_VERIFY2(focusedIs("ShoppingItemTile"), qPrintable(focusedName()));
    key(Qt::Key_Delete);
    QTRY_COMPARE(list.value().size(), qsizetype(2));
    for (int i = 0; i < 6 && focused() != entry; ++i)
        key(Qt::Key_Backtab);
    QCOMPARE(focused(), entry);

    // With text in the field, Ctrl+Z undoes the typing; the list stays as it is.
    for (const char c : {'e', 'g', 'g', 's'})
        QTest::keyClick(window(), c);
    QCOMPARE(entry->property("text").toString(), QStringLiteral("eggs"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(entry->property("text").toString(), QString());
    QCOMPARE(list.value().size(), qsizetype(2));
    // Empty again, the field leaves Ctrl+Z to the list: the removed line is back.
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(list.value().size(), qsizetype(3));
    QCOMPARE(focused(), entry);
    QCOMPARE(entry->property("text").toString(), QString());
}

void TestFocus::sectionHeadingShowsWithItsControl_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("600") << 600;
    QTest::newRow("1280") << 1280;
}

// Tab coming back up to "Amounts" brings the "Ingredients" heading above it into view too.
void TestFocus::sectionHeadingShowsWithItsControl() {
    QFETCH(int, width);
    start();
    window()->resize(width, 600);
    QTRY_COMPARE(window()->width(), width);
    m_app->router().open(QStringLiteral("/recipe/1"));
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = shownNamed(QStringLiteral("recipeDetail"))));
    QQuickItem *amounts = find([](QQuickItem *i) {
                              return i->objectName() == QStringLiteral("amountsControl");
                          }).value(0);
    QVERIFY(amounts);
    // Down past Amounts, to the page's end, then back up by Shift+Tab until it has the focus.
    const auto inAmounts = [&] {
        for (QQuickItem *it = focused(); it; it = it->parentItem())
            if (it == amounts)
                return true;
        return false;
    };
    for (int i = 0; i < 40 && !inAmounts(); ++i)
        key(Qt::Key_Tab);
    QVERIFY(inAmounts());
    for (int i = 0; i < 8 && inAmounts(); ++i)
        key(Qt::Key_Tab);
    page->setProperty("contentY", page->property("contentHeight").toDouble() - page->height());
    for (int i = 0; i < 60 && !inAmounts(); ++i)
        key(Qt::Key_Backtab);
    QVERIFY(inAmounts());
    QTest::qWait(300);
    QQuickItem *heading = find([](QQuickItem *i) {
                              return i->objectName() == QStringLiteral("ingredientsTitle");
                          }).value(0);
    QVERIFY(heading);
    const QRectF view = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    const QRectF title = heading->mapRectToScene(QRectF(0, 0, heading->width(), heading->height()));
    QVERIFY2(
        view.contains(title),
        qPrintable(QStringLiteral("heading at %1, view from %2").arg(title.top()).arg(view.top())));
    const QRectF control =
        focused()->mapRectToScene(QRectF(0, 0, focused()->width(), focused()->height()));
    QVERIFY(view.contains(control));
}

void TestFocus::messageCoversNoControl_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::newRow("cook mode 600") << QStringLiteral("/recipe/27/cook") << 600;
    QTest::newRow("cook mode 1280") << QStringLiteral("/recipe/27/cook") << 1280;
    QTest::newRow("recipe 600") << QStringLiteral("/recipe/27") << 600;
    QTest::newRow("sauce 600") << QStringLiteral("/sauce/1") << 600;
    QTest::newRow("recipes 600") << QStringLiteral("/") << 600;
    QTest::newRow("recipes 1280") << QStringLiteral("/") << 1280;
    QTest::newRow("shopping 600") << QStringLiteral("/shopping") << 600;
    QTest::newRow("settings 600") << QStringLiteral("/settings") << 600;
}

// At 600 x 420 a message with an action, which stays until it is used, is on screen: the page
// makes room for it, so no control the user could press lies under it.
void TestFocus::messageCoversNoControl() {
    QFETCH(QString, location);
    QFETCH(int, width);
    start();
    ShoppingListController &list = *m_app->container().shoppingListProvider();
    list.addAll({QStringLiteral("Leeks"), QStringLiteral("Miso"), QStringLiteral("Nori"),
                 QStringLiteral("Eggs"), QStringLiteral("Rice"), QStringLiteral("Tofu"),
                 QStringLiteral("Ginger")},
                std::nullopt);
    window()->resize(width, 420);
    QTRY_COMPARE(window()->height(), 420);
    if (location.endsWith(QStringLiteral("/cook")))
        m_app->router().open(location.chopped(5));
    m_app->router().go(location);
    QTRY_COMPARE(m_app->router().location(), location);
    QTest::qWait(300);
    m_app->messages().show(QStringLiteral("Saved Shoyu Chashu Ramen.pdf"), QStringLiteral("Open"),
                           [] {});
    QQuickItem *bar = nullptr;
    QTRY_VERIFY((bar = shownNamed(QStringLiteral("snackbar"))));
    QTRY_COMPARE(bar->opacity(), 1.0);
    QTest::qWait(300);
    const QRectF barRect = visibleRect(bar);
    const auto covered = find([&](QQuickItem *i) {
        if (!shown(i) || !isControl(i) || !i->isEnabled())
            return false;
        for (QQuickItem *it = i; it; it = it->parentItem()) {
            if (it == bar)
                return false;
        }
        return visibleRect(i).intersects(barRect);
    });
    QStringList names;
    for (QQuickItem *i : covered)
        names << i->objectName() + QLatin1Char('/') + i->property("text").toString() +
                     QLatin1Char('/') + QString::fromLatin1(i->metaObject()->className());
    QVERIFY2(covered.isEmpty(), qPrintable(names.join(QStringLiteral(", "))));
}

// The views this file is about, in both themes at 1280, 700 and 600 pixels, in
// build/screenshots/ for a person to look at (scripts/contact-sheets lays them out).
void TestFocus::screenshotsOfTheChangedViews() {
    // A CTest entry of its own runs it: in one process with the time's-up test, Qt 6.4 crashes
    // on exit (in its font and scene-graph teardown), after every test has passed.
    if (qEnvironmentVariableIsEmpty("BROTHWELL_FOCUS_SCREENSHOTS"))
        QSKIP("run by tst_e2e_focus_screenshots");
    start();
    QDir().mkpath(windowitems::screenshotDir());
    const auto catalog = m_app->container().catalogProvider()->catalog();
    QVERIFY(catalog);
    FavoritesController &favorites = *m_app->container().favoritesProvider();
    int withAlcohol = 0;
    for (const Recipe &r : catalog->recipes()) {
        if (!catalog->alcoholForRecipe(r).isEmpty() && withAlcohol++ < 4)
            favorites.toggle(r.id);
    }
    QVERIFY(withAlcohol > 0);
    const auto shot = [&](const QString &name, int width, bool dark) {
        const QImage image = window()->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QStringLiteral("%1/focus_%2-%3-%4.png")
                               .arg(windowitems::screenshotDir(), name)
                               .arg(width)
                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
    };
    for (const bool dark : {false, true}) {
        m_app->container().themeModeProvider()->set(dark ? ThemeMode::Dark : ThemeMode::Light);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        for (const int width : {1280, 700, 600}) {
            window()->resize(width, 800);
            QTRY_COMPARE(window()->width(), width);
            QTest::qWait(400); // the theme's cross-fade

            // The alcohol badge on the favourites' cards.
            m_app->router().go(QStringLiteral("/favorites"));
            QTRY_VERIFY(shownNamed(QStringLiteral("alcoholBadge")));
            QTest::qWait(200);
            shot(QStringLiteral("favorites-alcohol"), width, dark);

            // The licences, moved through by the arrows.
            m_app->router().go(QStringLiteral("/settings/licenses"));
            QTRY_VERIFY(shownNamed(QStringLiteral("licenseList")));
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            QTest::qWait(200);
            shot(QStringLiteral("licenses-keys"), width, dark);

            // The print dialog with its destinations' list open, from the keyboard.
            m_app->router().go(QStringLiteral("/recipe/1"));
            QTRY_VERIFY(shownNamed(QStringLiteral("recipeDetail")));
            PrintDialogHost::instance()->ask(
                QStringLiteral("Shoyu Chashu Ramen.pdf"),
                {{QStringLiteral("kitchen"), QStringLiteral("Kitchen printer"), true},
                 {QStringLiteral("office"), QStringLiteral("Office printer"), false}},
                [](std::optional<PrintChoice>) {});
            QQuickItem *box = nullptr;
            QTRY_VERIFY((box = shownNamed(QStringLiteral("printerBox"))));
            QTRY_VERIFY(box->hasActiveFocus());
            QTest::qWait(200);
            shot(QStringLiteral("print-dialog"), width, dark);
            key(Qt::Key_Return);
            QTRY_VERIFY(shownNamed(QStringLiteral("printerChoice")));
            QTest::qWait(300);
            shot(QStringLiteral("print-destinations"), width, dark);
            key(Qt::Key_Escape);
            key(Qt::Key_Escape);
            QTRY_VERIFY(!shownNamed(QStringLiteral("printerBox")));

            // A message with an action over cook mode in a short window, and over the grid.
            window()->resize(width, 420);
            QTRY_COMPARE(window()->height(), 420);
            m_app->router().go(QStringLiteral("/recipe/27/cook"));
            QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
            m_app->messages().show(QStringLiteral("Saved Shoyu Chashu Ramen.pdf"),
                                   QStringLiteral("Open"), [] {});
            QTest::qWait(500);
            shot(QStringLiteral("cook-message-420"), width, dark);
            m_app->router().go(QStringLiteral("/"));
            QTRY_VERIFY(shownNamed(QStringLiteral("recipeGrid")));
            m_app->messages().show(QStringLiteral("Saved Shoyu Chashu Ramen.pdf"),
                                   QStringLiteral("Open"), [] {});
            QTest::qWait(500);
            shot(QStringLiteral("recipes-message-420"), width, dark);
            m_app->messages().dismiss();
            window()->resize(width, 800);
            QTRY_COMPARE(window()->height(), 800);

            // Nothing matches the search.
            QQuickItem *search = shownNamed(QStringLiteral("searchField"));
            QVERIFY(search);
            search->setProperty("text", QStringLiteral("zqxz"));
            QTRY_VERIFY(shownNamed(QStringLiteral("noResults")));
            QTest::qWait(300);
            shot(QStringLiteral("recipes-no-match"), width, dark);
            search->setProperty("text", QString());

            // The step's clock under the ingredients sheet.
            m_app->router().open(QStringLiteral("/recipe/27/cook"));
            QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
            QObject *cook = cookState();
            QVERIFY(cook);
            QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 2)));
            QTRY_VERIFY(shownNamed(QStringLiteral("countdownClock")));
            QTest::qWait(400);
            tabTo(shownNamed(QStringLiteral("ingredientsButton")));
            key(Qt::Key_Return);
            QTRY_VERIFY(shownNamed(QStringLiteral("sheetContent")));
            QTest::qWait(500);
            shot(QStringLiteral("cook-sheet"), width, dark);
            key(Qt::Key_Escape);
            QTRY_VERIFY(!shownNamed(QStringLiteral("sheetContent")));
        }
    }
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
