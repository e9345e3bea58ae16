// Cook mode in the real application window under a real X server (xvfb-run), on a fixture
// catalog: the pager with its keys and buttons, the running-timers strip, the ingredients
// sheet, "Finish", and what closing leaves behind, down to the screen saver on a private bus.
// Saves screenshots of cook mode into build/screenshots/.
#include "application/app_container.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/catalog_repository.h"
#include "entry.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_screen_saver.h"
#include "fakes/private_bus.h"
#include "presentation/elements/countdown_controller.h"
#include "presentation/screens/cook_mode_state.h"
#include "presentation/screens/running_timers_model.h"
#include "services/dbus_idle_inhibitor.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kRamen = QStringLiteral("9007199254740993"); // above 2^53: not a double
const QString kRamenName =
    QStringLiteral("Midnight Shoyu Ramen with a Long Name That Runs Past the Bar");
const QString kPho = QStringLiteral("12");
const QString kBusConnection = QStringLiteral("cook-e2e-app");
const QString kServicesConnection = QStringLiteral("cook-e2e-desktop");

using windowitems::collect;
using windowitems::isType;
using windowitems::screenshotDir;
using windowitems::shown;

} // namespace

class TestCookMode final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void cookThreeStepsWithKeysButtonsAndSheet();
    void notFoundHasOnlyBack();
    void closingLeavesNothingBehind();
    void screenshots_data();
    void screenshots();

private:
    void start();
    void stop();
    void openCook(const QString &id);
    [[nodiscard]] QList<QQuickItem *> find(const std::function<bool(QQuickItem *)> &match) const;
    [[nodiscard]] QQuickItem *shownNamed(const QString &objectName) const;
    [[nodiscard]] QQuickItem *shownWithText(const char *type, const QString &text) const;
    [[nodiscard]] CookModeState *state() const;
    [[nodiscard]] QStringList chipTexts() const;
    void click(QQuickItem *item);
    void key(Qt::Key key, bool autoRepeat = false);
    void screenshot(const QString &name);

    QTemporaryDir m_home;
    PrivateBus m_bus;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;
    std::unique_ptr<DBusIdleInhibitor> m_inhibitor;
    FakeAlertSound m_sound;
    std::unique_ptr<ScopedPlatform> m_platform;
    FakeSystemAppearance *m_appearance = nullptr;
    std::unique_ptr<BrothwellApp> m_app;
};

void TestCookMode::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(screenshotDir());
    // The screen saver the application keeps awake sits on a bus of the test's own.
    if (!PrivateBus::available())
        QSKIP("dbus-daemon is not installed");
    const QString error = m_bus.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QDBusConnection services = m_bus.connect(kServicesConnection);
    QVERIFY(services.isConnected());
    m_screenSaver = std::make_unique<FakeScreenSaver>();
    QVERIFY(m_screenSaver->publish(services));
    m_inhibitor = std::make_unique<DBusIdleInhibitor>(m_bus.connect(kBusConnection));
    Platform platform;
    platform.alertSound = &m_sound;
    platform.idleInhibitor = m_inhibitor.get();
    m_platform = std::make_unique<ScopedPlatform>(platform);
}

void TestCookMode::cleanup() {
    stop();
}

void TestCookMode::cleanupTestCase() {
    stop();
    m_platform.reset();
    m_inhibitor.reset();
    QDBusConnection::disconnectFromBus(kBusConnection);
    QDBusConnection::disconnectFromBus(kServicesConnection);
    m_screenSaver.reset();
    m_bus.stop();
}

void TestCookMode::start() {
    BrothwellApp::Options options;
    auto appearance = std::make_unique<FakeSystemAppearance>();
    m_appearance = appearance.get();
    options.appearance = std::move(appearance);
    options.catalogLoad = [] {
        return CatalogRepository::loadFiles(
            QStringLiteral(BROTHWELL_FIXTURES_DIR "/catalog/cook/recipes.json"),
            QStringLiteral(BROTHWELL_FIXTURES_DIR "/catalog/cook/sauces.json"));
    };
    BrothwellApp::StartError error;
    m_app = BrothwellApp::main(std::move(options), &error);
    QVERIFY2(m_app, qPrintable(error.message));
    m_app->window()->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    m_app->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
}

void TestCookMode::stop() {
    m_app.reset();
    m_appearance = nullptr;
}

// As the recipe screen's cook mode action does: the recipe, and cook mode above it.
void TestCookMode::openCook(const QString &id) {
    m_app->router().open(QStringLiteral("/recipe/") + id);
    m_app->router().open(QStringLiteral("/recipe/") + id + QStringLiteral("/cook"));
    QTRY_VERIFY_WITH_TIMEOUT(state() && state()->hasCatalog(), 10000);
}

QList<QQuickItem *> TestCookMode::find(const std::function<bool(QQuickItem *)> &match) const {
    QList<QQuickItem *> out;
    collect(m_app->window()->contentItem(), match, out);
    return out;
}

QQuickItem *TestCookMode::shownNamed(const QString &objectName) const {
    const auto items =
        find([&](QQuickItem *i) { return i->objectName() == objectName && shown(i); });
    return items.isEmpty() ? nullptr : items.first();
}

QQuickItem *TestCookMode::shownWithText(const char *type, const QString &text) const {
    const auto items = find([&](QQuickItem *i) {
        return isType(i, type) && i->property("text").toString() == text && shown(i);
    });
    return items.isEmpty() ? nullptr : items.first();
}

CookModeState *TestCookMode::state() const {
    // The state is a plain object inside the screen's item.
    const auto items = find([](QQuickItem *i) {
        return i->findChild<CookModeState *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    });
    return items.isEmpty()
               ? nullptr
               : items.first()->findChild<CookModeState *>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList TestCookMode::chipTexts() const {
    QStringList out;
    auto chips = find(
        [](QQuickItem *i) { return i->objectName() == QStringLiteral("timerChip") && shown(i); });
    std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({}).x() < b->mapToScene({}).x();
    });
    for (QQuickItem *chip : chips)
        out.append(chip->property("text").toString());
    return out;
}

void TestCookMode::click(QQuickItem *item) {
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestCookMode::key(Qt::Key key, bool autoRepeat) {
    if (!autoRepeat) {
        QTest::keyClick(m_app->window(), key);
        return;
    }
    // What a held key sends: presses marked as repeats.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(m_app->window(), &press);
}

void TestCookMode::screenshot(const QString &name) {
    // Let the sheet and the cross-fades settle before the picture is taken.
    QTest::qWait(400);
    const QImage image = m_app->window()->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestCookMode::cookThreeStepsWithKeysButtonsAndSheet() {
    start();
    QVERIFY(m_app);
    openCook(kRamen);
    CookModeState *cook = state();
    QVERIFY(cook);
    QVERIFY(cook->found()); // the id survived the route and the view exactly
    QCOMPARE(cook->stepCount(), 3);
    QTRY_VERIFY(shownWithText("", kRamenName) || shownNamed(QStringLiteral("cookView")));
    auto *view = shownNamed(QStringLiteral("cookView"));
    QVERIFY(view);
    QTRY_VERIFY(view->hasActiveFocus());
    auto *progress = shownNamed(QStringLiteral("cookProgress"));
    QVERIFY(progress);
    QCOMPARE(progress->property("text").toString(), QStringLiteral("Step 1 of 3"));
    auto *previous = shownNamed(QStringLiteral("previousButton"));
    auto *next = shownNamed(QStringLiteral("nextButton"));
    QVERIFY(previous && next);
    QVERIFY(!previous->isEnabled());
    QCOMPARE(next->property("text").toString(), QStringLiteral("Next"));
    QCOMPARE(previous->width(), next->width());

    // Left on the first step does nothing.
    key(Qt::Key_Left);
    QCOMPARE(cook->currentStep(), 0);

    // Right, then Space.
    key(Qt::Key_Right);
    QTRY_COMPARE(cook->currentStep(), 1);
    QCOMPARE(progress->property("text").toString(), QStringLiteral("Step 2 of 3"));
    QVERIFY(previous->isEnabled());
    key(Qt::Key_Space);
    QTRY_COMPARE(cook->currentStep(), 2);
    QTRY_COMPARE(next->property("text").toString(), QStringLiteral("Finish"));
    QCOMPARE(next->property("iconName").toString(), QStringLiteral("check"));
    // The chef's tip is on the last page.
    QTRY_VERIFY(find([](QQuickItem *i) { return isType(i, "TipCard") && shown(i); }).size() == 1);

    // On the last step Right and Space never finish.
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    QTest::qWait(300);
    QCOMPARE(cook->currentStep(), 2);
    QCOMPARE(m_app->router().depth(), 2);
    QVERIFY(!m_app->messages().isVisible());

    // A held Left repeats: two presses take it back two pages.
    key(Qt::Key_Left, true);
    key(Qt::Key_Left, true);
    QTRY_COMPARE(cook->currentStep(), 0);
    QVERIFY(!previous->isEnabled());

    // The buttons.
    click(next);
    QTRY_COMPARE(cook->currentStep(), 1);
    click(previous);
    QTRY_COMPARE(cook->currentStep(), 0);

    // The ingredients sheet: the alcohol card first, then both lists; Escape closes only it.
    click(shownNamed(QStringLiteral("ingredientsButton")));
    QObject *sheet = nullptr;
    for (QQuickItem *item : find([](QQuickItem *) { return true; })) {
        if (!sheet)
            sheet = item->findChild<QObject *>(QStringLiteral("ingredientsSheet"),
                                               Qt::FindDirectChildrenOnly);
    }
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("fraction").toReal(), 0.6);
    QVERIFY(shownWithText("", QStringLiteral("Contains alcohol: mirin, sake")) ||
            !find([](QQuickItem *i) {
                 return i->objectName() == QStringLiteral("alcoholWarningTitle") && shown(i) &&
                        i->property("text").toString() ==
                            QStringLiteral("Contains alcohol: mirin, sake");
             }).isEmpty());
    QVERIFY(shownWithText("", QStringLiteral("Shoyu Tare")));
    QVERIFY(shownWithText("", QStringLiteral("60 ml sake")) ||
            !find([](QQuickItem *i) {
                 return i->property("text").toString() == QStringLiteral("60 ml sake");
             }).isEmpty());
    key(Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(m_app->router().depth(), 2);

    // Finish: the message, and back to the recipe.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    QTRY_COMPARE(cook->currentStep(), 2);
    QPointer<CookModeState> alive(cook);
    click(next);
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/recipe/") + kRamen);
    QVERIFY(m_app->messages().isVisible());
    QCOMPARE(m_app->messages().text(), QStringLiteral("Enjoy your bowl!"));
    QTRY_VERIFY(alive.isNull());
    QTRY_COMPARE(m_inhibitor->holders(), 0);
    QTRY_VERIFY(m_screenSaver->active.isEmpty());
}

void TestCookMode::notFoundHasOnlyBack() {
    start();
    QVERIFY(m_app);
    openCook(QStringLiteral("9007199254740992")); // the big id's neighbour: no such recipe
    QVERIFY(state());
    QVERIFY(!state()->found());
    QTRY_VERIFY(shownWithText("", QStringLiteral("This recipe could not be found.")));
    QVERIFY(!shownNamed(QStringLiteral("ingredientsButton")));
    QVERIFY(!shownNamed(QStringLiteral("nextButton")));
    QCOMPARE(m_inhibitor->holders(), 0);
    screenshot(QStringLiteral("cook-mode-not-found"));
    key(Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().depth(), 1);
}

void TestCookMode::closingLeavesNothingBehind() {
    start();
    QVERIFY(m_app);
    openCook(kPho);
    CookModeState *cook = state();
    QVERIFY(cook);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screenSaver->active.isEmpty(), 10000);
    QCOMPARE(m_screenSaver->active.size(), 1);
    QList<QPointer<QObject>> countdowns;
    for (int step = 0; step < cook->stepCount(); ++step)
        countdowns.append(cook->timerFor(step));
    // The step timers are the application's countdowns: Start on the step's page runs one.
    int timed = 0;
    while (timed < countdowns.size() && countdowns.at(timed).isNull())
        ++timed;
    QVERIFY(timed < countdowns.size());
    auto *countdown = qobject_cast<CountdownController *>(countdowns.at(timed).data());
    QVERIFY(countdown);
    cook->goTo(timed);
    QTRY_COMPARE(cook->currentStep(), timed);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    const QString before = countdown->clockText();
    click(shownNamed(QStringLiteral("countdownMain")));
    QTRY_VERIFY(countdown->running());
    QTRY_VERIFY_WITH_TIMEOUT(countdown->clockText() != before, 5000);
    // The other steps' timers run too, as if started on their pages: the strip shows each of them
    // but not the one of the step on screen.
    int running = 1;
    for (int step = timed + 1; step < countdowns.size(); ++step) {
        if (auto *other = qobject_cast<CountdownController *>(countdowns.at(step).data())) {
            other->start();
            ++running;
        }
    }
    QVERIFY2(running >= 2, "the bowl needs two timed steps");
    QTRY_COMPARE(chipTexts().size(), running - 1);
    key(Qt::Key_Escape);
    QTRY_COMPARE(m_app->router().depth(), 1);
    for (const auto &countdown : std::as_const(countdowns))
        QTRY_VERIFY(countdown.isNull());
    QTRY_VERIFY(m_screenSaver->active.isEmpty());
    QCOMPARE(m_inhibitor->holders(), 0);
    QCOMPARE(m_sound.plays, 0);
}

void TestCookMode::screenshots_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("light 1280") << false << 1280;
    QTest::newRow("dark 1280") << true << 1280;
    QTest::newRow("light 600") << false << 600;
    QTest::newRow("dark 600") << true << 600;
}

void TestCookMode::screenshots() {
    QFETCH(bool, dark);
    QFETCH(int, width);
    start();
    QVERIFY(m_app);
    m_appearance->setDark(dark);
    QTRY_COMPARE(m_app->theme().dark(), dark);
    m_app->window()->resize(width, 800);
    openCook(kRamen);
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    const QString suffix = QStringLiteral("-%1-%2").arg(width).arg(dark ? "dark" : "light");
    screenshot(QStringLiteral("cook-mode") + suffix);
    click(shownNamed(QStringLiteral("ingredientsButton")));
    screenshot(QStringLiteral("cook-mode-sheet") + suffix);
}

QTEST_MAIN(TestCookMode)
#include "tst_cook_mode.moc"
