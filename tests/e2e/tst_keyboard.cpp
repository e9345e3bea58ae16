// The application by keyboard alone, in the real window under a real X server: from the search
// field into the grid and along it with the arrows, into a recipe and back to the same card,
// into cook mode and out of it past the question that guards a running timer, the ingredients
// sheet, and the tab shortcuts. Every step is a key press; the test only reads what the window
// shows and where the focus is.
#include "app_window.h"
#include "application/app_container.h"
#include "application/theme_mode_controller.h"
#include "core/router.h"
#include "core/theme.h"
#include "entry.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

using windowitems::screenshotDir;
using windowitems::shown;

} // namespace

class TestKeyboard final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void gridRecipeAndBackByKeys();
    void cookModeByKeysKeepsTheTimer();
    void tabShortcuts();
    void cookModeScreenshots();

private:
    void start();
    [[nodiscard]] QQuickItem *shownNamed(const QString &name) const {
        return windowitems::shownNamed(m_app->window(), name);
    }
    [[nodiscard]] QQuickItem *focused() const { return m_app->window()->activeFocusItem(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_app->window(), key, modifiers);
    }
    // Presses Tab until `item` has the focus; fails after `limit` presses.
    void tabTo(QQuickItem *item, int limit = 40);
    void openRecipeByKeys();
    // The state of the cook mode shown: an object of the screen that holds the view.
    [[nodiscard]] QObject *cookState() const { return windowitems::cookModeState(m_app->window()); }
    void screenshot(const QString &name);

    QTemporaryDir m_home;
    std::unique_ptr<BrothwellApp> m_app;
};

void TestKeyboard::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(screenshotDir());
}

void TestKeyboard::cleanup() {
    m_app.reset();
}

void TestKeyboard::start() {
    BrothwellApp::Options options;
    options.appearance = std::make_unique<FakeSystemAppearance>();
    startAppWindow(m_app, std::move(options));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(QStringLiteral("searchField")), 10000);
}

void TestKeyboard::tabTo(QQuickItem *item, int limit) {
    QVERIFY(item);
    for (int i = 0; i < limit && focused() != item; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(focused(), item);
}

void TestKeyboard::screenshot(const QString &name) {
    const QImage image = m_app->window()->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(
        image.save(screenshotDir() + QStringLiteral("/keyboard_") + name + QStringLiteral(".png")));
}

// Ctrl+F, a word, Down: the first result has the focus; Right moves one card on.
void TestKeyboard::openRecipeByKeys() {
    key(Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(focused(), shownNamed(QStringLiteral("searchField")));
    for (const char c : {'e', 'g', 'g'})
        QTest::keyClick(m_app->window(), c);
    // Typing keeps the focus in the field, whatever the grid does meanwhile.
    QCOMPARE(focused(), shownNamed(QStringLiteral("searchField")));
    key(Qt::Key_Down);
    QTRY_VERIFY(focused() && focused()->objectName() == QStringLiteral("cardFace"));
}

void TestKeyboard::gridRecipeAndBackByKeys() {
    start();
    openRecipeByKeys();
    QQuickItem *first = focused();
    key(Qt::Key_Right);
    QTRY_VERIFY(focused() != first && focused()->objectName() == QStringLiteral("cardFace"));
    QQuickItem *card = focused();
    const QString name = card->property("text").toString();
    key(Qt::Key_Left);
    QTRY_COMPARE(focused(), first);
    key(Qt::Key_Right);
    QTRY_COMPARE(focused(), card);

    // Tab leaves the grid at once: one stop for all of it.
    key(Qt::Key_Tab);
    QVERIFY(focused() && focused()->objectName() != QStringLiteral("cardFace"));
    key(Qt::Key_Backtab);
    QTRY_COMPARE(focused(), card);

    key(Qt::Key_Return);
    QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/recipe/")));
    QTRY_VERIFY(shownNamed(QStringLiteral("recipeName")));
    QCOMPARE(shownNamed(QStringLiteral("recipeName"))->property("text").toString(), name);
    // The page has the keys: End and Home scroll it. On a wide window the photo column with the
    // name stays in view, so the scrolling is seen on the ingredients' heading.
    QTRY_VERIFY(shownNamed(QStringLiteral("ingredientsTitle")));
    key(Qt::Key_End);
    QTRY_VERIFY(!shownNamed(QStringLiteral("ingredientsTitle")));
    key(Qt::Key_Home);
    QTRY_VERIFY(shownNamed(QStringLiteral("ingredientsTitle")));

    // Back: the focus is on the card that opened the recipe.
    key(Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().depth(), 0);
    QTRY_COMPARE(focused(), card);
    screenshot(QStringLiteral("back_on_card"));
}

void TestKeyboard::cookModeByKeysKeepsTheTimer() {
    start();
    m_app->router().open(QStringLiteral("/recipe/27"));
    QTRY_VERIFY(shownNamed(QStringLiteral("startCookMode")));
    QQuickItem *startCook = shownNamed(QStringLiteral("startCookMode"));
    tabTo(startCook);
    key(Qt::Key_Return);
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    QObject *cook = cookState();
    QVERIFY(cook);

    // Tab reaches step 1's Start; Space starts it; Space on the page turns to step 2.
    QQuickItem *start = shownNamed(QStringLiteral("countdownMain"));
    tabTo(start, 12);
    key(Qt::Key_Space);
    QTRY_COMPARE(cook->property("runningCount").toInt(), 1);
    key(Qt::Key_Right);
    QTRY_COMPARE(cook->property("currentStep").toInt(), 1);
    // The page that went off screen took its buttons out of reach.
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Tab);
        QVERIFY(focused());
        QVERIFY2(shown(focused()), qPrintable(focused()->objectName()));
    }

    // Escape asks; Escape again keeps cooking, with the timer running.
    key(Qt::Key_Escape);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmCancel")));
    QCOMPARE(focused(), shownNamed(QStringLiteral("confirmCancel")));
    screenshot(QStringLiteral("leave_question"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!shownNamed(QStringLiteral("confirmCancel")));
    QCOMPARE(m_app->router().location(), QStringLiteral("/recipe/27/cook"));
    QCOMPARE(cook->property("runningCount").toInt(), 1);

    // The ingredients sheet: reached by Tab, keeps the focus, scrolls by keys, gives it back.
    QQuickItem *ingredients = shownNamed(QStringLiteral("ingredientsButton"));
    tabTo(ingredients);
    key(Qt::Key_Return);
    QTRY_VERIFY(shownNamed(QStringLiteral("sheetContent")));
    QQuickItem *content = shownNamed(QStringLiteral("sheetContent"));
    QTRY_COMPARE(focused(), content);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), content);
    key(Qt::Key_End);
    QTRY_VERIFY(content->property("contentY").toDouble() > 0 ||
                content->property("contentHeight").toDouble() <= content->height());
    key(Qt::Key_Escape);
    QTRY_VERIFY(!shownNamed(QStringLiteral("sheetContent")));
    QCOMPARE(focused(), ingredients);

    // Leaving for good: Escape, Tab to "Stop and leave", Enter; back on the recipe, the focus
    // is on "Start Cook Mode".
    key(Qt::Key_Escape);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmAccept")));
    tabTo(shownNamed(QStringLiteral("confirmAccept")), 4);
    key(Qt::Key_Return);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/recipe/27"));
    QTRY_COMPARE(focused(), startCook);
}

void TestKeyboard::tabShortcuts() {
    start();
    const QStringList locations{"/", "/sauces", "/favorites", "/shopping"};
    for (const int tab : {3, 1, 2, 0}) {
        key(Qt::Key(Qt::Key_1 + tab), Qt::ControlModifier);
        QTRY_COMPARE(m_app->router().location(), locations.at(tab));
    }
    // From a stacked page too.
    m_app->router().open(QStringLiteral("/recipe/1"));
    key(Qt::Key_4, Qt::ControlModifier);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/shopping"));
    QCOMPARE(m_app->router().depth(), 0);
}

// Cook mode's new views in both themes at 1280, 700 and 600 pixels, in build/screenshots/ for a
// person to look at: the "Time's up" banner with the strip, the leave question, the sheet.
void TestKeyboard::cookModeScreenshots() {
    start();
    m_app->router().open(QStringLiteral("/recipe/27"));
    m_app->router().open(QStringLiteral("/recipe/27/cook"));
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    QObject *cook = cookState();
    QVERIFY(cook);
    // Step 3 names ten seconds: start it, go on to step 4 and let it run out there.
    QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 2)));
    QTRY_COMPARE(cook->property("currentStep").toInt(), 2);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    tabTo(shownNamed(QStringLiteral("countdownMain")), 12);
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    QTRY_COMPARE(cook->property("currentStep").toInt(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(QStringLiteral("timeUpBanner")), 30000);
    // One more running, for the question.
    QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 0)));
    QTRY_COMPARE(cook->property("currentStep").toInt(), 0);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    tabTo(shownNamed(QStringLiteral("countdownMain")), 12);
    key(Qt::Key_Space);
    QTRY_COMPARE(cook->property("runningCount").toInt(), 1);
    QVERIFY(QMetaObject::invokeMethod(cook, "goTo", Q_ARG(int, 1)));
    QTRY_COMPARE(cook->property("currentStep").toInt(), 1);
    QTRY_COMPARE(shownNamed(QStringLiteral("stepOfText"))->property("text").toString(),
                 QStringLiteral("Step 2 of 5"));

    for (const bool dark : {false, true}) {
        m_app->container().themeModeProvider()->set(dark ? ThemeMode::Dark : ThemeMode::Light);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        for (const int width : {1280, 700, 600}) {
            m_app->window()->resize(width, 800);
            QTRY_COMPARE(m_app->window()->width(), width);
            const QString suffix = QStringLiteral("%1-%2").arg(width).arg(dark ? "dark" : "light");
            QTest::qWait(400); // the theme's cross-fade
            // The step shown stays in view through the resize: the page on screen is the
            // current step's.
            QTRY_VERIFY(shownNamed(QStringLiteral("stepText")));
            QTRY_COMPARE(shownNamed(QStringLiteral("stepOfText"))->property("text").toString(),
                         QStringLiteral("Step 2 of 5"));
            screenshot(QStringLiteral("cook-banner-") + suffix);
            key(Qt::Key_Escape);
            QTRY_VERIFY(shownNamed(QStringLiteral("confirmCancel")));
            QTest::qWait(300);
            screenshot(QStringLiteral("cook-leave-") + suffix);
            key(Qt::Key_Escape);
            QTRY_VERIFY(!shownNamed(QStringLiteral("confirmCancel")));
            tabTo(shownNamed(QStringLiteral("ingredientsButton")));
            key(Qt::Key_Return);
            QTRY_VERIFY(shownNamed(QStringLiteral("sheetContent")));
            QTest::qWait(400);
            screenshot(QStringLiteral("cook-sheet-") + suffix);
            key(Qt::Key_Escape);
            QTRY_VERIFY(!shownNamed(QStringLiteral("sheetContent")));
        }
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
