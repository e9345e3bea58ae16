// Cook mode in the real application window under a real X server (xvfb-run), on a fixture
// catalog: the pager with its keys and buttons, the running-timers strip, the ingredients
// sheet, "Finish", a step's countdown running out behind another window, and what closing
// leaves behind, down to the screen saver and the notification server on a private bus.
// Saves screenshots of cook mode into build/screenshots/.
#include "app_window.h"
#include "application/app_container.h"
#include "application/running_timers_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/catalog_repository.h"
#include "entry.h"
#include "fakes/fake_notifications.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_screen_saver.h"
#include "fakes/private_bus.h"
#include "presentation/elements/countdown_controller.h"
#include "presentation/screens/cook_mode_state.h"
#include "presentation/screens/running_timers_model.h"
#include "services/dbus_idle_inhibitor.h"
#include "services/fake_system_appearance.h"
#include "services/freedesktop_notifier.h"
#include "window_items.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {

const QString kRamen = QStringLiteral("9007199254740993"); // above 2^53: not a double
const QString kRamenName =
    QStringLiteral("Midnight Shoyu Ramen with a Long Name That Runs Past the Bar");
const QString kPho = QStringLiteral("12");
const QString kTeaEggs = QStringLiteral("31"); // its second step names 10 seconds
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
    void init();
    void cleanup();
    void cleanupTestCase();

    void cookThreeStepsWithKeysButtonsAndSheet();
    void notFoundHasOnlyBack();
    void closingLeavesNothingBehind();
    void timesUpBehindAnotherWindowNamesTheStep();
    void closingTheWindowAsksWhileTimersRun();
    void countdownsComeBackAfterARestart();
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
    [[nodiscard]] QObject *sheet() const;
    [[nodiscard]] QStringList chipTexts() const;
    void click(QQuickItem *item);
    void key(Qt::Key key, bool autoRepeat = false);
    void screenshot(const QString &name);
    // Checks that the picture is the window as drawn now, in the theme's colours.
    void checkPicture(const QImage &image);
    // Starts the private bus with the screen saver and the notification server on it.
    void startBus();
    // Moves the X keyboard focus away from every window, as a click into another program does.
    static void focusElsewhere();

    QTemporaryDir m_home;
    PrivateBus m_bus;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;
    std::unique_ptr<FakeNotifications> m_notifications;
    std::unique_ptr<DBusIdleInhibitor> m_inhibitor;
    std::unique_ptr<FreedesktopNotifier> m_notifier;
    FakeAlertSound m_sound;
    std::unique_ptr<ScopedPlatform> m_platform;
    FakeSystemAppearance *m_appearance = nullptr;
    std::unique_ptr<BrothwellApp> m_app;
    // The wall clock the kept countdowns are measured by.
    QDateTime m_wall;
};

void TestCookMode::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    // The window is closed and opened again within one process.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QDir().mkpath(screenshotDir());
}

// The screen saver the application keeps awake and the notification server sit on a bus of
// the test's own, started by the first case that needs it; the screenshots need none.
void TestCookMode::init() {
    m_sound.plays = 0;
    // Every case starts with a fresh profile: nothing left running by the one before.
    QFile::remove(m_home.filePath(QStringLiteral("config/Quillfern/Brothwell.ini")));
    m_wall = QDateTime(QDate(2027, 1, 4), QTime(18, 0), Qt::UTC);
    Platform platform;
    platform.alertSound = &m_sound;
    if (QByteArrayView(QTest::currentTestFunction()) != "screenshots") {
        startBus();
        platform.idleInhibitor = m_inhibitor.get();
        platform.notifier = m_notifier.get();
    }
    m_platform = std::make_unique<ScopedPlatform>(platform);
}

void TestCookMode::startBus() {
    if (m_inhibitor)
        return;
    const QString error = m_bus.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QDBusConnection services = m_bus.connect(kServicesConnection);
    QVERIFY(services.isConnected());
    m_screenSaver = std::make_unique<FakeScreenSaver>();
    QVERIFY(m_screenSaver->publish(services));
    m_notifications = std::make_unique<FakeNotifications>();
    QVERIFY(m_notifications->publish(services));
    const QDBusConnection app = m_bus.connect(kBusConnection);
    QVERIFY(app.isConnected());
    m_notifier = std::make_unique<FreedesktopNotifier>(app);
    m_inhibitor = std::make_unique<DBusIdleInhibitor>(app);
}

void TestCookMode::cleanup() {
    stop();
    m_platform.reset();
}

void TestCookMode::cleanupTestCase() {
    stop();
    m_platform.reset();
    m_inhibitor.reset();
    m_notifier.reset();
    QDBusConnection::disconnectFromBus(kBusConnection);
    QDBusConnection::disconnectFromBus(kServicesConnection);
    m_screenSaver.reset();
    m_notifications.reset();
    m_bus.stop();
}

void TestCookMode::focusElsewhere() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *connection = x11->connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), nullptr, 10000);
}

void TestCookMode::start() {
    BrothwellApp::Options options;
    auto appearance = std::make_unique<FakeSystemAppearance>();
    m_appearance = appearance.get();
    options.appearance = std::move(appearance);
    options.wallClock = [this] { return m_wall; };
    options.catalogLoad = [] {
        return CatalogRepository::loadFiles(
            QStringLiteral(BROTHWELL_FIXTURES_DIR "/catalog/cook/recipes.json"),
            QStringLiteral(BROTHWELL_FIXTURES_DIR "/catalog/cook/sauces.json"));
    };
    startAppWindow(m_app, std::move(options));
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
    return windowitems::shownNamed(m_app->window(), objectName);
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

QObject *TestCookMode::sheet() const {
    for (QQuickItem *item : find([](QQuickItem *) { return true; })) {
        if (auto *found = item->findChild<QObject *>(QStringLiteral("ingredientsSheet"),
                                                     Qt::FindDirectChildrenOnly))
            return found;
    }
    return nullptr;
}

void TestCookMode::screenshot(const QString &name) {
    // The picture is taken once the theme's cross-fade is over and an opening sheet is in.
    QTRY_VERIFY(!shownNamed(QStringLiteral("themeFade")));
    QObject *ingredients = sheet();
    if (ingredients && ingredients->property("visible").toBool())
        QTRY_VERIFY(ingredients->property("opened").toBool());
    const QImage image = m_app->window()->grabWindow();
    checkPicture(image);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(image.save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestCookMode::checkPicture(const QImage &image) {
    QVERIFY(!image.isNull());
    QQuickWindow *window = m_app->window();
    const qreal ratio = window->devicePixelRatio();
    QCOMPARE(image.size(), (window->contentItem()->size() * ratio).toSize());
    const auto colourAt = [&](QPointF scenePoint) {
        return image.pixelColor((scenePoint * ratio).toPoint()).rgb();
    };
    const Theme &theme = m_app->theme();

    // Most of the window is its background, and something is drawn on it.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixelColor(x, y).rgb()];
    }
    const int pixels = image.width() * image.height();
    QObject *ingredients = sheet();
    if (ingredients && ingredients->property("visible").toBool()) {
        // The sheet, in its own colour, over the dimmed page.
        auto *background = ingredients->property("background").value<QQuickItem *>();
        QVERIFY(background);
        const QRectF area = background->mapRectToScene(background->boundingRect());
        QCOMPARE(colourAt(area.bottomLeft() + QPointF(4, -4)), theme.surfaceContainerLow().rgb());
        QVERIFY(colourAt(QPointF(4, 4)) != theme.background().rgb());
    } else {
        const QRgb background = theme.background().rgb();
        QVERIFY2(counts.value(background) > pixels / 2,
                 qPrintable(QStringLiteral("%1 of %2 pixels in the background colour")
                                .arg(counts.value(background))
                                .arg(pixels)));
        QVERIFY(counts.value(background) < pixels);
    }
    // Text and icons in the theme's colours: more than a flat picture has.
    QVERIFY2(counts.size() > 20, qPrintable(QString::number(counts.size())));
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

    // On the last step Right and Space never finish, nor ask the pager to move: the keys are
    // handled as they are sent.
    QSignalSpy moves(cook, &CookModeState::moveRequested);
    QSignalSpy messageChanges(&m_app->messages(), &MessageHost::messageChanged);
    QSignalSpy routeChanges(&m_app->router(), &Router::depthChanged);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(messageChanges.count(), 0);
    QCOMPARE(routeChanges.count(), 0);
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
    QObject *sheet = this->sheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // 60 % of the height, unless its top edge would cut through the step's clock.
    const qreal fraction = sheet->property("fraction").toReal();
    QVERIFY(fraction >= 0.3 && fraction <= 0.95);
    if (QQuickItem *clock = shownNamed(QStringLiteral("countdownClock"))) {
        const QRectF digits = clock->mapRectToScene(clock->boundingRect());
        const qreal edge = m_app->window()->height() * (1 - fraction);
        QVERIFY2(edge <= digits.top() || edge >= digits.bottom(),
                 qPrintable(QStringLiteral("edge %1, clock %2 to %3")
                                .arg(edge)
                                .arg(digits.top())
                                .arg(digits.bottom())));
    } else {
        QCOMPARE(fraction, 0.6);
    }
    QVERIFY(shownWithText("", QStringLiteral("Contains alcohol: mirin, sake")) ||
            !find([](QQuickItem *i) {
                 return i->objectName() == QStringLiteral("alcoholWarningTitle") && shown(i) &&
                        i->property("text").toString() ==
                            QStringLiteral("Contains alcohol: mirin, sake");
             }).isEmpty());
    QVERIFY(shownWithText("", QStringLiteral("Shoyu Tare")));
    // The sauce's line is on the sheet, where the user can see it.
    auto *sheetContent = sheet->property("contentItem").value<QQuickItem *>();
    QVERIFY(sheetContent);
    QList<QQuickItem *> sake;
    collect(
        sheetContent,
        [](QQuickItem *i) {
            return i->property("text").toString() == QStringLiteral("60 ml sake") && shown(i);
        },
        sake);
    QCOMPARE(sake.size(), 1);
    const QRectF sheetArea = sheetContent->mapRectToScene(sheetContent->boundingRect());
    QVERIFY(sheetArea.contains(sake.first()->mapRectToScene(sake.first()->boundingRect())));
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
    // Escape asks before the running timers are thrown away; "Stop and leave" leaves.
    key(Qt::Key_Escape);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmAccept")));
    QCOMPARE(m_app->router().depth(), 2);
    QVERIFY(countdowns.at(timed));
    QVERIFY(countdown->running()); // still running while the question is open
    click(shownNamed(QStringLiteral("confirmAccept")));
    QTRY_COMPARE(m_app->router().depth(), 1);
    for (const auto &countdown : std::as_const(countdowns))
        QTRY_VERIFY(countdown.isNull());
    QTRY_VERIFY(m_screenSaver->active.isEmpty());
    QCOMPARE(m_inhibitor->holders(), 0);
    QCOMPARE(m_sound.plays, 0);
}

// A real step countdown runs out while another program has the keyboard: the chime, and a
// notification that says which recipe and step it was.
void TestCookMode::timesUpBehindAnotherWindowNamesTheStep() {
    start();
    QVERIFY(m_app);
    openCook(kTeaEggs);
    CookModeState *cook = state();
    QVERIFY(cook && cook->found());
    QCOMPARE(cook->stepCount(), 2);
    cook->goTo(1);
    QTRY_COMPARE(cook->currentStep(), 1);
    auto *countdown = qobject_cast<CountdownController *>(cook->timerFor(1));
    QVERIFY(countdown);
    QCOMPARE(countdown->durationSeconds(), 10);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    click(shownNamed(QStringLiteral("countdownMain")));
    QTRY_VERIFY(countdown->running());

    focusElsewhere();
    QTRY_VERIFY_WITH_TIMEOUT(countdown->finished(), 60000);
    QCOMPARE(m_sound.plays, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifications->calls.size(), 1, 10000);
    const FakeNotifications::Call &call = m_notifications->calls.first();
    QCOMPARE(call.summary, QStringLiteral("Time's up"));
    QCOMPARE(call.body, QStringLiteral("Tea Eggs in a Hurry \u00B7 Step 2 of 2"));
}

// Closing the window (or Ctrl+Q) while countdowns run asks the leave question, with "Keep
// cooking" focused and on Escape; without running countdowns the window closes at once.
void TestCookMode::closingTheWindowAsksWhileTimersRun() {
    start();
    QVERIFY(m_app);
    openCook(kPho);
    CookModeState *cook = state();
    QVERIFY(cook && cook->found());
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    auto *countdown = qobject_cast<CountdownController *>(cook->timerFor(0));
    QVERIFY(countdown);
    countdown->start();

    QQuickWindow *window = m_app->window();
    for (const bool dark : {false, true}) {
        m_appearance->setDark(dark);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        QTRY_VERIFY(!shownNamed(QStringLiteral("themeFade")));
        // The close is refused while the user is asked.
        QVERIFY(!window->close());
        QTRY_VERIFY(shownNamed(QStringLiteral("confirmAccept")));
        QVERIFY(window->isVisible());
        QCOMPARE(shownNamed(QStringLiteral("confirmTitle"))->property("text").toString(),
                 QStringLiteral("Stop 1 running timer?"));
        QCOMPARE(shownNamed(QStringLiteral("confirmMessage"))->property("text").toString(),
                 QStringLiteral("Closing Brothwell stops them."));
        QCOMPARE(shownNamed(QStringLiteral("confirmAccept"))->property("text").toString(),
                 QStringLiteral("Stop and quit"));
        QQuickItem *keep = shownNamed(QStringLiteral("confirmCancel"));
        QCOMPARE(keep->property("text").toString(), QStringLiteral("Keep cooking"));
        QTRY_VERIFY(keep->hasActiveFocus());
        QTest::qWait(300); // the dialog's entrance
        QVERIFY(window->grabWindow().save(
            screenshotDir() +
            QStringLiteral("/close-question-%1.png").arg(dark ? "dark" : "light")));
        // Escape keeps cooking: the window stays, and so does the countdown.
        key(Qt::Key_Escape);
        QTRY_VERIFY(!shownNamed(QStringLiteral("confirmAccept")));
        QVERIFY(window->isVisible());
        QVERIFY(countdown->running());
        QCOMPARE(m_app->router().location(), QStringLiteral("/recipe/12/cook"));
    }

    // Ctrl+Q asks the same; Enter on the focused default keeps cooking.
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmAccept")));
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmCancel"))->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!shownNamed(QStringLiteral("confirmAccept")));
    QVERIFY(window->isVisible());
    QVERIFY(countdown->running());

    // "Stop and quit" stops them and closes the window; nothing is left to resume.
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(shownNamed(QStringLiteral("confirmAccept")));
    click(shownNamed(QStringLiteral("confirmAccept")));
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!countdown->running());
    QCOMPARE(m_app->container().runningTimersProvider()->value().size(), 0);
    QCOMPARE(m_sound.plays, 0);
    stop();

    // Nothing running: the window closes at once, with Ctrl+Q too.
    start();
    QVERIFY(m_app);
    openCook(kPho);
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    QTest::keyClick(m_app->window(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!m_app->window()->isVisible());
    QVERIFY(!shownNamed(QStringLiteral("confirmAccept")));
}

// The program ends under running countdowns (as at a logout: no question) and starts again a
// minute and a half later by the wall clock, which the test moves. The message offers to resume;
// "Resume" opens cook mode on the step of the countdown that ends first, each countdown at its
// true time left, and the one that ran out meanwhile shows when it did, without a chime.
void TestCookMode::countdownsComeBackAfterARestart() {
    const QDateTime started = m_wall;
    start();
    QVERIFY(m_app);
    openCook(kPho);
    CookModeState *cook = state();
    QVERIFY(cook && cook->found());
    const auto countdown = [&](int step) {
        return qobject_cast<CountdownController *>(state()->timerFor(step));
    };
    countdown(0)->start(); // 5 min
    countdown(0)->pause();
    countdown(1)->start(); // 2 min: ends first
    countdown(2)->start(); // 3 h
    countdown(3)->start(); // 30 s: ends while the program is closed
    QTRY_COMPARE(chipTexts().size(), 3);
    stop();

    m_wall = m_wall.addSecs(90);
    start();
    QVERIFY(m_app);
    QTRY_VERIFY(m_app->messages().isVisible());
    QCOMPARE(m_app->messages().text(), QStringLiteral("Resume cooking Five Timer Pho?"));
    QCOMPARE(m_app->messages().actionLabel(), QStringLiteral("Resume"));
    QTRY_VERIFY(shownNamed(QStringLiteral("snackbarAction")));
    for (const bool dark : {false, true}) {
        m_appearance->setDark(dark);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        QTRY_VERIFY(!shownNamed(QStringLiteral("themeFade")));
        QTest::qWait(300); // the message's entrance
        QVERIFY(m_app->window()->grabWindow().save(
            screenshotDir() +
            QStringLiteral("/resume-cooking-%1.png").arg(dark ? "dark" : "light")));
    }
    m_appearance->setDark(false);
    click(shownNamed(QStringLiteral("snackbarAction")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/recipe/12/cook"));
    QCOMPARE(m_app->router().depth(), 2);
    QTRY_VERIFY(state() && state()->found());
    QCOMPARE(state()->currentStep(), 1);
    QTRY_VERIFY(shownNamed(QStringLiteral("countdownMain")));
    QVERIFY(countdown(1)->running());
    // 2 min less 90 s, less the moment the restart took on the monotonic clock.
    QVERIFY2(countdown(1)->timeLeftSeconds() > 25 && countdown(1)->timeLeftSeconds() <= 30,
             qPrintable(QString::number(countdown(1)->timeLeftSeconds())));
    QVERIFY(!countdown(0)->running());
    QVERIFY(countdown(0)->timeLeftSeconds() > 299);
    QVERIFY(countdown(2)->running());
    QVERIFY(countdown(3)->finished());
    const QString endedAt = started.addSecs(30).toLocalTime().toString(u"HH:mm");
    QTRY_VERIFY(shownNamed(QStringLiteral("timeUpText")));
    QCOMPARE(shownNamed(QStringLiteral("timeUpText"))->property("text").toString(),
             QStringLiteral("Step 4: Time's up at ") + endedAt);
    QCOMPARE(m_sound.plays, 0);
    // Step 1 is on screen; step 3 runs and step 4 has ended: their chips.
    QTRY_COMPARE(chipTexts().size(), 2);
    QTest::qWait(300);
    QVERIFY(m_app->window()->grabWindow().save(screenshotDir() +
                                               QStringLiteral("/cook-mode-resumed-light.png")));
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
    // The X server applies the new size later; the scene follows when it has.
    QTRY_COMPARE(m_app->window()->contentItem()->width(), qreal(width));
    QTRY_COMPARE(m_app->window()->width(), width);
    // ... and the window draws at that size.
    const QSize drawn = (QSizeF(width, 800) * m_app->window()->devicePixelRatio()).toSize();
    QTRY_COMPARE(m_app->window()->grabWindow().size(), drawn);
    openCook(kRamen);
    QTRY_VERIFY(shownNamed(QStringLiteral("cookView")));
    const QString suffix = QStringLiteral("-%1-%2").arg(width).arg(dark ? "dark" : "light");
    screenshot(QStringLiteral("cook-mode") + suffix);
    click(shownNamed(QStringLiteral("ingredientsButton")));
    QVERIFY(sheet());
    QTRY_VERIFY(sheet()->property("opened").toBool());
    screenshot(QStringLiteral("cook-mode-sheet") + suffix);
}

QTEST_MAIN(TestCookMode)
#include "tst_cook_mode.moc"
