// Cook mode's state: the recipe it shows, the pager's steps, the lazily made countdowns, the
// strip of countdowns active on other steps, and what it leaves behind when it goes.
#include "application/catalog_provider.h"
#include "application/recipe_scales_controller.h"
#include "application/resume_cooking.h"
#include "application/running_timers_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/strings.h"
#include "data/user_data_repository.h"
#include "fakes/fake_platform.h"
#include "fakes/manual_clock.h"
#include "presentation/elements/countdown_controller.h"
#include "presentation/screens/cook_mode_state.h"
#include "presentation/screens/running_timers_model.h"
#include "recipes_fixture.h"
#include "services/platform.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <memory>

// Drives a CookModeState through its public calls and checks its signals, its strip model and the
// router, message host and timer store around it. Tests of paging, leaving and banners build the
// state with makeState(), whose hand-driven countdowns change when told to. Tests of saving use
// startRun(), which puts real countdowns on a manual monotonic clock and a store on a manual wall
// clock; destroying the state and calling startRun() again plays a restart. Both helpers set the
// countdown factory, then the location, then the catalog, after which the recipe can be looked up.
// The router and message host reach the state through global instances that init() installs and
// cleanup() removes.
Q_DECLARE_METATYPE(SavedTimer)

using namespace recipesfixture;

// A countdown that the test drives by hand, with the shape the state relies on.
class ManualCountdown final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
public:
    // The factory's arguments are kept in public fields, so a test can compare what the state
    // asked for, such as 600 seconds for "10 minutes".
    ManualCountdown(std::chrono::seconds duration, QString label, QObject *parent)
        : QObject(parent), duration(duration), label(std::move(label)) {}
    // The hook gets the flag while the fields still exist. QObject's own destroyed() signal comes
    // from the base destructor, too late to read disposed.
    ~ManualCountdown() override {
        if (onDestroyed)
            onDestroyed(disposed);
    }

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool finished() const { return m_finished; }
    [[nodiscard]] bool started() const { return m_started; }

    // The four state changes below each set all three flags and emit changed() once, with no guard
    // on order: finish() works without a start() and leaves started true.
    void start() { set(true, false, true); }
    void pause() { set(false, false, true); }
    void finish() { set(false, true, true); }
    void reset() { set(false, false, false); }
    // A tick that changes only the time left.
    void tick() { emit changed(); }
    // Records the call and stops nothing, so running() can still be true on a disposed countdown.
    // Invokable, so it can be reached by name through the meta-object.
    Q_INVOKABLE void dispose() { disposed = true; }

    std::chrono::seconds duration;
    QString label;
    bool disposed = false;
    // Called from the destructor, while the object is still a ManualCountdown.
    std::function<void(bool disposed)> onDestroyed;

signals:
    void changed();

private:
    // All flags are written before the signal goes out, so a listener that reads them back sees a
    // whole state, not running and finished mixed. It emits even when nothing differs.
    void set(bool running, bool finished, bool started) {
        m_running = running;
        m_finished = finished;
        m_started = started;
        emit changed();
    }
    bool m_running = false;
    bool m_finished = false;
    bool m_started = false;
};

// Counts holders instead of keeping a flag: a second inhibit() would read 2 and a missing
// release() would leave 1, where a bool would hide both.
class FakeIdleInhibitor final : public IdleInhibitor {
public:
    void inhibit(const QString &reason) override {
        ++holders;
        reasons.append(reason);
    }
    void release() override { --holders; }
    int holders = 0;
    QStringList reasons;
};

namespace {

// Passed through a double it would become 9007199254740992, an id the catalog lacks, so any such
// detour in parsing the location or looking the recipe up shows as "not found".
constexpr qint64 kBigId = 9007199254740993; // 2^53 + 1: not a double

// Builds a new catalog on each call. Recipe 1 refers to sauce 10, which exists; the big one refers
// to 99, which does not, and so has no sauce. Step indexes count from 0 while texts count from 1:
// the timed step of recipe 1 is index 1, shown as "Step 2 of 3".
std::shared_ptr<const Catalog> cookCatalog() {
    return std::make_shared<const Catalog>(
        QList<Recipe>{
            // Three steps; only the second names a time.
            recipe(1, QStringLiteral("Shoyu Ramen"), 10, QStringLiteral("Asian Classics"),
                   QStringLiteral("Pork"), {QStringLiteral("noodles"), QStringLiteral("mirin")},
                   {QStringLiteral("Warm the bowls."),
                    QStringLiteral("Simmer the broth for 10 minutes."),
                    QStringLiteral("Serve at once.")},
                   QStringLiteral("Salt the water well.")),
            // Five steps, each with a time.
            recipe(kBigId, QStringLiteral("Five Timer Pho"), 99, QStringLiteral("Herb & Fresh"),
                   QStringLiteral("Beef"), {QStringLiteral("rice noodles")},
                   {QStringLiteral("Char the onion for 5 minutes."),
                    QStringLiteral("Toast the spices for 2 minutes."),
                    QStringLiteral("Simmer the bones for 3 hours."),
                    QStringLiteral("Blanch the noodles for 30 seconds."),
                    QStringLiteral("Rest the bowls for 1 minute.")}),
            recipe(3, QStringLiteral("No Steps"), 10, QStringLiteral("Herb & Fresh"),
                   QStringLiteral("Tofu"), {QStringLiteral("tofu")}, {}),
        },
        QList<Sauce>{sauce(10, QStringLiteral("Shoyu Tare"),
                           {QStringLiteral("soy sauce"), QStringLiteral("sake")})});
}

} // namespace

// QtTest runs each private slot as a test, feeding it the rows of the slot with the same name plus
// _data. The members are shared by all tests, so whatever a test changes in them has to be put
// back by init().
class TestCookModeState final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksTheRecipeUp_data();
    void looksTheRecipeUp();
    void recipeIsFixedOnceFound();
    void ingredientsAtTheRecipesFactor();
    void timerForIsLazyAndKept();
    void goToMovesOnlyWithinTheSteps_data();
    void goToMovesOnlyWithinTheSteps();
    void heldKeysMoveFromWhereThePagerIsHeading();
    void settleSetsTheCurrentStepAndProgress();
    void wheelNotchesTurnPages();
    void stripShowsActiveTimersOfOtherSteps();
    void ticksLeaveTheStripAlone();
    void timeUpOnAnotherStepIsAnnounced();
    void finishSaysEnjoyAndGoesBack();
    void leavingAsksWhileCountdownsRun_data();
    void leavingAsksWhileCountdownsRun();
    void leaveAnswers_data();
    void leaveAnswers();
    void closeAskedForDuringTheLeaveQuestion();
    void timeUpBannerStaysUntilSeenOrDismissed();
    void closingStopsEveryCountdownAndLetsTheScreenBlank();
    void screenIsHeldOnlyForAFoundRecipe();

    void countdownsOutliveARestart();
    void ticksAreNotWrittenButEveryChangeIs();
    void leavingForgetsTheCountdownsButTheProgramsEndDoesNot_data();
    void leavingForgetsTheCountdownsButTheProgramsEndDoesNot();
    void dayOldCountdownsAreDropped();
    void keptTimeLeftIsNeverMoreThanTheLength();
    void resumeIsOfferedForWhatStillRuns_data();
    void resumeIsOfferedForWhatStillRuns();

private:
    // The caller owns the state, and the countdowns are its children: both go when the pointer
    // does.
    std::unique_ptr<CookModeState> makeState(const QString &location);
    // Cook mode with the application's countdowns on the manual clock, kept in the store of
    // the test's file and measured by its wall clock: a run of the program.
    struct Run {
        // Members are destroyed in reverse order: the state goes first, while the store it writes
        // to is alive, and the store goes before the repository it was built on. Reordering them
        // would leave dangling references at the end of a run.
        std::unique_ptr<UserDataRepository> repo;
        std::unique_ptr<RunningTimersController> store;
        std::unique_ptr<CookModeState> state;
    };
    // Fills a Run handed in instead of returning one, because the QVERIFY inside needs a function
    // that returns void.
    void startRun(Run &run,
                  const QString &location = QStringLiteral("/recipe/9007199254740993/cook"));
    // Moving the clocks does not stand in for a tick: tests call tick() afterwards on a countdown
    // that has to notice the time.
    void passTime(int seconds);
    // Asking is also making: the first call for a timed step creates its countdown. The cast gives
    // null when the state has no countdown for the step or when it came from the other factory.
    [[nodiscard]] CountdownController *realCountdown(CookModeState &state, int step) {
        return qobject_cast<CountdownController *>(state.timerFor(step));
    }

    // One directory serves the whole test program, so the settings file in it would carry
    // countdowns from one test to the next if init() did not remove it.
    QTemporaryDir m_dir;
    // The store reads this through a lambda that captures the test object, so a later change is
    // seen at once, without telling the store.
    QDateTime m_wall;
    ManualClock m_clock;
    FakeAlertSound m_sound;
    // The counterpart of realCountdown() for states from makeState(); it too creates the countdown
    // on the first call.
    [[nodiscard]] ManualCountdown *countdown(CookModeState &state, int step) {
        return qobject_cast<ManualCountdown *>(state.timerFor(step));
    }

    // Guarded pointers, since the states own the countdowns: an entry turns null when its
    // countdown is deleted, which is how a test sees that it is gone.
    QList<QPointer<ManualCountdown>> m_made;
    FakeIdleInhibitor m_inhibitor;
    // Declared after the sound and the inhibitor it points to, so it is destroyed before them.
    std::unique_ptr<ScopedPlatform> m_platform;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<MessageHost> m_messages;
};

// Runs before each test and again before each data row, so a row starts with an empty store,
// zeroed counters and both clocks at their start.
void TestCookModeState::init() {
    m_made.clear();
    m_inhibitor.holders = 0;
    m_inhibitor.reasons.clear();
    m_sound.plays = 0;
    m_clock.reset();
    // A fixed time in UTC keeps the expected ends independent of the machine's zone and of
    // daylight saving.
    m_wall = QDateTime(QDate(2027, 1, 4), QTime(18, 0), Qt::UTC);
    // Fails quietly when there is no file, as on the first run; the result does not matter.
    QFile::remove(m_dir.filePath(QStringLiteral("Brothwell.ini")));
    Platform platform;
    platform.idleInhibitor = &m_inhibitor;
    platform.alertSound = &m_sound;
    m_platform = std::make_unique<ScopedPlatform>(platform);
    m_router = std::make_unique<Router>();
    Router::setInstance(m_router.get());
    m_messages = std::make_unique<MessageHost>();
    MessageHost::setInstance(m_messages.get());
}

// The global pointers are cleared before the objects go, so the instances do not point at deleted
// ones. The states are locals of the tests and are gone by now.
void TestCookModeState::cleanup() {
    MessageHost::setInstance(nullptr);
    Router::setInstance(nullptr);
    m_messages.reset();
    m_router.reset();
    m_platform.reset();
}

// Makes a state on hand-driven countdowns and without a timer store. A location that names no
// recipe still gives a usable state, whose found() is false.
std::unique_ptr<CookModeState> TestCookModeState::makeState(const QString &location) {
    auto state = std::make_unique<CookModeState>();
    state->setCountdownFactory(
        [this](std::chrono::seconds duration, const QString &label, QObject *parent) {
            // The parent passed in takes ownership; the test keeps a guarded pointer and must not
            // delete it.
            auto *made = new ManualCountdown(duration, label, parent);
            m_made.append(made);
            return made;
        });
    state->setLocation(location);
    state->setCatalog(cookCatalog());
    // Checks the strip's row signals and counts at every change and reports a broken model as a
    // test failure, even in tests that never look at the strip. It is a child of the state and
    // goes with it.
    new QAbstractItemModelTester(state->runningTimers(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 state.get());
    return state;
}

void TestCookModeState::startRun(Run &run, const QString &location) {
    // Opens the same file each time, which is what carries the countdowns from one run to the
    // next.
    run.repo =
        std::make_unique<UserDataRepository>(m_dir.filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(run.repo->init().ok);
    // The store measures ends by the wall clock, which goes on while the program is closed; the
    // countdowns below run on the monotonic one.
    run.store = std::make_unique<RunningTimersController>(*run.repo, [this] { return m_wall; });
    run.state = std::make_unique<CookModeState>();
    run.state->setCountdownFactory(
        [this](std::chrono::seconds duration, const QString &label, QObject *parent) {
            // The label goes in by a setter, as the constructor takes only the duration, the clock
            // and the parent. It ends up in the saved entry.
            auto *countdown = new CountdownController(duration, m_clock, parent);
            countdown->setLabel(label);
            return countdown;
        });
    // Set before the catalog, because kept countdowns come back while the recipe is being found:
    // countdownsOutliveARestart reads the restored step straight after this function.
    run.state->setRunningTimers(run.store.get());
    run.state->setLocation(location);
    run.state->setCatalog(cookCatalog());
}

// Moves both clocks, as time passing does while the program runs.
void TestCookModeState::passTime(int seconds) {
    m_clock.advance(std::chrono::seconds(seconds));
    m_wall = m_wall.addSecs(seconds);
}

// An empty sauceName means that no sauce is expected. Rows that find nothing still state an id,
// since what recipeId() reports then depends on why nothing was found.
void TestCookModeState::looksTheRecipeUp_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("sauceName");
    QTest::addColumn<QStringList>("alcohol");

    // One word comes from the recipe's ingredients and one from the sauce's, so the row fails if
    // either list is not searched or if the sauce is put first.
    QTest::newRow("recipe with sauce")
        << "/recipe/1/cook" << true << qint64(1) << "Shoyu Ramen" << 3 << "Shoyu Tare"
        << QStringList{QStringLiteral("mirin"), QStringLiteral("sake")};
    QTest::newRow("id above 2^53, no such sauce")
        << "/recipe/9007199254740993/cook" << true << kBigId << "Five Timer Pho" << 5 << ""
        << QStringList{};
    // The number the big id would round to. It must stay unknown, yet recipeId() still reports it
    // as parsed.
    QTest::newRow("neighbour of the big id")
        << "/recipe/9007199254740992/cook" << false << qint64(9007199254740992) << "" << 0 << ""
        << QStringList{};
    QTest::newRow("unknown id") << "/recipe/42/cook" << false << qint64(42) << "" << 0 << ""
                                << QStringList{};
    // With no id to read the state reports -1, unlike the unknown 42 above, which is kept.
    QTest::newRow("not a number") << "/recipe/abc/cook" << false << qint64(-1) << "" << 0 << ""
                                  << QStringList{};
    // The id is readable here, but without the "/cook" ending the location does not count, so it
    // is not taken.
    QTest::newRow("not a cook route")
        << "/recipe/1" << false << qint64(-1) << "" << 0 << "" << QStringList{};
}

void TestCookModeState::looksTheRecipeUp() {
    QFETCH(QString, location);
    QFETCH(bool, found);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(int, steps);
    QFETCH(QString, sauceName);
    QFETCH(QStringList, alcohol);

    auto state = makeState(location);
    QVERIFY(state->hasCatalog());
    QCOMPARE(state->found(), found);
    QCOMPARE(state->recipeId(), id);
    QCOMPARE(state->recipeName(), name);
    QCOMPARE(state->stepCount(), steps);
    QCOMPARE(state->hasSauce(), !sauceName.isEmpty());
    QCOMPARE(state->sauceName(), sauceName);
    QCOMPARE(state->alcoholWords(), alcohol);
    QCOMPARE(state->currentStep(), 0);
    // The text counts from 1. Without steps it is empty, not "Step 1 of 0".
    QCOMPARE(state->progressText(),
             steps > 0 ? QStringLiteral("Step 1 of %1").arg(steps) : QString());
}

// Amounts follow the factor the user chose for the recipe; the sauce, the step texts and their
// times do not.
void TestCookModeState::ingredientsAtTheRecipesFactor() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    UserDataRepository repo(dir.filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(repo.init().ok);
    RecipeScalesController scales(repo);
    // Factors are given in halves: 4 halves are ×2, so 2 eggs become 4, and 1 half is ×½, so 3
    // eggs become 1½. Recipe 6 gets none and keeps its amounts.
    scales.setFactor(5, *ScaleFactor::fromHalves(4));
    scales.setFactor(7, *ScaleFactor::fromHalves(1));
    const auto catalog = std::make_shared<const Catalog>(
        QList<Recipe>{recipe(5, QStringLiteral("Tamago Ramen"), 10,
                             QStringLiteral("Asian Classics"), QStringLiteral("Egg"),
                             {QStringLiteral("2 eggs"), QStringLiteral("1 tbsp mirin")},
                             {QStringLiteral("Boil the eggs for 6 minutes.")}),
                      recipe(6, QStringLiteral("Plain Ramen"), 10, QStringLiteral("Asian Classics"),
                             QStringLiteral("Egg"), {QStringLiteral("1 egg")}, {}),
                      recipe(7, QStringLiteral("Half Ramen"), 10, QStringLiteral("Asian Classics"),
                             QStringLiteral("Egg"), {QStringLiteral("3 eggs")}, {})},
        QList<Sauce>{sauce(10, QStringLiteral("Shoyu Tare"), {QStringLiteral("1 cup soy sauce")})});
    // Does not use makeState(), since it needs its own catalog and the scales, which go in before
    // the catalog. No countdown is asked for, so no factory is set.
    const auto open = [&](const QString &location) {
        auto state = std::make_unique<CookModeState>();
        state->setRecipeScales(&scales);
        state->setLocation(location);
        state->setCatalog(catalog);
        return state;
    };

    const auto scaled = open(QStringLiteral("/recipe/5/cook"));
    QCOMPARE(scaled->ingredients(),
             (QStringList{QStringLiteral("4 eggs"), QStringLiteral("2 tbsp mirin")}));
    // The recipe is doubled but the sauce stays at 1 cup.
    QCOMPARE(scaled->sauceIngredients(), QStringList{QStringLiteral("1 cup soy sauce")});
    QCOMPARE(scaled->scaleNote(),
             QStringLiteral("Amounts \u00D72. Steps and times are for the original amounts."));
    QCOMPARE(scaled->steps(), QStringList{QStringLiteral("Boil the eggs for 6 minutes.")});

    const auto plain = open(QStringLiteral("/recipe/6/cook"));
    QCOMPARE(plain->ingredients(), QStringList{QStringLiteral("1 egg")});
    // At the original amounts there is nothing to explain, so the note is empty.
    QCOMPARE(plain->scaleNote(), QString());

    // The sheet's rows carry the rounding: 1½ eggs are about 2.
    const auto half = open(QStringLiteral("/recipe/7/cook"));
    QCOMPARE(half->ingredients(), QStringList{QStringLiteral("2 eggs")});
    QCOMPARE(half->ingredientRows().size(), 1);
    // The row's text matches ingredients(), while "rough" marks the rounding and "name" puts it
    // into words. The plain text alone does not tell that 2 stands for 1½.
    const QVariantMap row = half->ingredientRows().constFirst().toMap();
    QCOMPARE(row.value(QStringLiteral("text")).toString(), QStringLiteral("2 eggs"));
    QCOMPARE(row.value(QStringLiteral("rough")).toBool(), true);
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("About 2 eggs"));
}

// After the recipe is found, neither an empty catalog nor another id may change the page or even
// emit recipeChanged.
void TestCookModeState::recipeIsFixedOnceFound() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QSignalSpy changed(state.get(), &CookModeState::recipeChanged);
    state->setCatalog(std::make_shared<const Catalog>());
    state->setRecipeId(3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(state->recipeName(), QStringLiteral("Shoyu Ramen"));
}

void TestCookModeState::timerForIsLazyAndKept() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QVERIFY(m_made.isEmpty());
    // Null comes back both for steps that name no time (0 and 2) and for indexes outside the
    // recipe (-1 and 3). Asking for these makes no countdown, as the check below proves.
    QCOMPARE(state->timerFor(0), nullptr);
    QCOMPARE(state->timerFor(2), nullptr);
    QCOMPARE(state->timerFor(-1), nullptr);
    QCOMPARE(state->timerFor(3), nullptr);
    QVERIFY(m_made.isEmpty());

    ManualCountdown *second = countdown(*state, 1);
    QVERIFY(second);
    QCOMPARE(second->duration, std::chrono::seconds(600));
    // The label holds the recipe's name as well as the step, index 1 becoming "Step 2 of 3".
    QCOMPARE(second->label, QStringLiteral("Shoyu Ramen · Step 2 of 3"));
    QVERIFY(!second->running()); // not started by itself
    QCOMPARE(second->parent(), state.get());

    // Moving away and back keeps the same countdown in its state.
    second->start();
    // Two moves, away and back, are played by settle() as the pager would report them.
    state->settle(2);
    state->settle(1);
    QCOMPARE(countdown(*state, 1), second);
    QVERIFY(second->running());
    QCOMPARE(m_made.size(), 1);
    QCOMPARE(state->countdowns(), QList<QObject *>{second});
}

// Recipe 1 has three steps, so the valid indexes run from 0 to 2; the rows take both ends and one
// past each.
void TestCookModeState::goToMovesOnlyWithinTheSteps_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("moves");
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 2 << true;
    QTest::newRow("before the first") << -1 << false;
    QTest::newRow("past the last") << 3 << false;
}

// goTo() only asks: it emits moveRequested and leaves currentStep() alone until settle() reports
// where the pager stopped.
void TestCookModeState::goToMovesOnlyWithinTheSteps() {
    QFETCH(int, index);
    QFETCH(bool, moves);
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QSignalSpy move(state.get(), &CookModeState::moveRequested);
    state->goTo(index);
    QCOMPARE(move.count(), moves ? 1 : 0);
    if (moves)
        QCOMPARE(move.first().first().toInt(), index);
    // The current step follows the pager, not the request.
    QCOMPARE(state->currentStep(), 0);
}

// Steps are counted from the last requested page, not from the current one, which stays 0 until
// settle(). Three calls of next() thus aim at 1, then 2, then 3, and the last is dropped. Counting
// from the current step would ask for 1 each time and lose held keys.
void TestCookModeState::heldKeysMoveFromWhereThePagerIsHeading() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QSignalSpy move(state.get(), &CookModeState::moveRequested);
    state->previous(); // on the first step: nothing
    QCOMPARE(move.count(), 0);
    state->next();
    state->next(); // a repeat before the pager settled
    state->next(); // past the last: nothing, and never a finish
    QCOMPARE(move.count(), 2);
    QCOMPARE(move.at(0).first().toInt(), 1);
    QCOMPARE(move.at(1).first().toInt(), 2);
    state->settle(2);
    QVERIFY(state->onLastStep());
    state->next();
    QCOMPARE(move.count(), 2);
    // A finish would show its message, so an invisible message proves that next() on the last step
    // did not end the cooking.
    QCOMPARE(m_messages->isVisible(), false);
    state->previous();
    QCOMPARE(move.last().first().toInt(), 1);
}

void TestCookModeState::settleSetsTheCurrentStepAndProgress() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QVERIFY(state->onFirstStep());
    // Progress counts the step shown as reached: (0 + 1) / 3 at the start and 3 / 3 on the last
    // page.
    QCOMPARE(state->progress(), 1.0 / 3.0);
    QSignalSpy current(state.get(), &CookModeState::currentStepChanged);
    state->settle(1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(state->currentStep(), 1);
    QCOMPARE(state->progressText(), QStringLiteral("Step 2 of 3"));
    QCOMPARE(state->progress(), 2.0 / 3.0);
    QVERIFY(!state->onFirstStep());
    QVERIFY(!state->onLastStep());
    // Neither call may emit: a repeat changes nothing and 7 is outside 0 to 2. The count stays at
    // the 1 from the first settle.
    state->settle(1); // the same page again
    state->settle(7); // no such page
    QCOMPARE(current.count(), 1);
    state->settle(2);
    QVERIFY(state->onLastStep());
    QCOMPARE(state->progress(), 1.0);
}

// A notch is 120 units, as in Qt's wheel events: -60 turns nothing and the second -60 completes
// the page.
void TestCookModeState::wheelNotchesTurnPages() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QSignalSpy move(state.get(), &CookModeState::moveRequested);
    // Touchpad deltas add up to a notch; towards the right (negative) is on.
    state->turnByWheel(-60);
    QCOMPARE(move.count(), 0);
    state->turnByWheel(-60);
    QCOMPARE(move.count(), 1);
    QCOMPARE(move.last().first().toInt(), 1);
    // A partial turn the other way does not use up what was left of the first.
    state->turnByWheel(-100);
    state->turnByWheel(100);
    state->turnByWheel(20);
    QCOMPARE(move.count(), 2);
    QCOMPARE(move.last().first().toInt(), 0);
}

void TestCookModeState::stripShowsActiveTimersOfOtherSteps() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    RunningTimersModel *strip = state->runningTimers();
    QList<ManualCountdown *> timers;
    // All five are made up front, in step order, so creation order and step order agree and the
    // lists below can be read as steps. Making a countdown does not put it in the strip.
    for (int step = 0; step < 5; ++step)
        timers.append(countdown(*state, step));
    QCOMPARE(strip->count(), 0);

    // The current step's own countdown is on its page, not in the strip.
    timers[0]->start();
    QCOMPARE(strip->count(), 0);
    // Step 0's chip appears because the page moved, not because the countdown changed.
    state->settle(2);
    QCOMPARE(strip->steps(), QList<int>{0});
    QCOMPARE(strip->data(strip->index(0), RunningTimersModel::CountdownRole).value<QObject *>(),
             timers[0]);

    // Creation order, whatever the order of starting; finished counts as active.
    timers[4]->start();
    timers[1]->start();
    timers[3]->finish();
    QCOMPARE(strip->steps(), (QList<int>{0, 1, 3, 4}));

    // A paused one has no chip; a reset finished one neither.
    timers[1]->pause();
    timers[3]->reset();
    QCOMPARE(strip->steps(), (QList<int>{0, 4}));

    // Going to a step drops its chip and brings back the one of the step left.
    timers[2]->start();
    state->settle(4);
    QCOMPARE(strip->steps(), (QList<int>{0, 2}));
}

// A tick sends the same changed() signal as a start or a pause, so the strip has to compare what
// is active and not react to the signal itself. Otherwise its rows would be touched at each tick.
void TestCookModeState::ticksLeaveTheStripAlone() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    countdown(*state, 0)->start();
    countdown(*state, 1)->start();
    state->settle(2);
    RunningTimersModel *strip = state->runningTimers();
    // The spies are made after settle(2), so the two rows inserted by that move are not counted.
    QSignalSpy inserted(strip, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(strip, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(strip, &QAbstractItemModel::modelReset);
    QSignalSpy dataChanged(strip, &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 8; ++i) {
        countdown(*state, 0)->tick();
        countdown(*state, 1)->tick();
    }
    QCOMPARE(inserted.count() + removed.count() + reset.count() + dataChanged.count(), 0);

    // One timer stopping removes only its own row.
    countdown(*state, 0)->pause();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(strip->steps(), QList<int>{1});
}

void TestCookModeState::timeUpOnAnotherStepIsAnnounced() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QSignalSpy said(state.get(), &CookModeState::announcement);
    countdown(*state, 1)->start();
    state->settle(2);
    // The page is on index 2, so the end of index 1 is one the user cannot see.
    countdown(*state, 1)->finish();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Step 2: Time's up"));
    countdown(*state, 1)->tick(); // still finished: said once
    QCOMPARE(said.count(), 1);

    // On its own page the panel says it; the state does not repeat it.
    state->settle(1);
    // Starting clears the finished flag, which makes the next finish() a new end. What keeps it
    // quiet is that its step is the one shown, not that it was said before.
    countdown(*state, 1)->start();
    countdown(*state, 1)->finish();
    QCOMPARE(said.count(), 1);
}

void TestCookModeState::finishSaysEnjoyAndGoesBack() {
    // The recipe is opened first so that there is a page to go back to. No countdown is started,
    // so finish() has nothing to ask.
    m_router->open(QStringLiteral("/recipe/1"));
    m_router->open(QStringLiteral("/recipe/1/cook"));
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    state->finish();
    QVERIFY(m_messages->isVisible());
    QCOMPARE(m_messages->text(), QStringLiteral("Enjoy your bowl!"));
    QVERIFY(!m_messages->hasAction());
    QCOMPARE(m_router->location(), QStringLiteral("/recipe/1"));

    // With nothing below, it only says so.
    m_router->go(QStringLiteral("/"));
    state->finish();
    QCOMPARE(m_router->location(), QStringLiteral("/"));
}

// Which countdowns make leaving ask: started and not finished, paused ones too.
void TestCookModeState::leavingAsksWhileCountdownsRun_data() {
    QTest::addColumn<QStringList>("countdowns"); // per step with a time: run, pause, finish, -
    QTest::addColumn<int>("running");

    QTest::newRow("none started") << QStringList{"-", "-", "-"} << 0;
    QTest::newRow("one running") << QStringList{"run", "-", "-"} << 1;
    QTest::newRow("paused counts") << QStringList{"pause", "-", "-"} << 1;
    QTest::newRow("finished does not") << QStringList{"finish", "-", "-"} << 0;
    QTest::newRow("mixed") << QStringList{"run", "finish", "pause"} << 2;
}

void TestCookModeState::leavingAsksWhileCountdownsRun() {
    QFETCH(QStringList, countdowns);
    QFETCH(int, running);

    m_router->open(QStringLiteral("/recipe/1"));
    m_router->open(QStringLiteral("/recipe/9007199254740993/cook"));
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    for (int step = 0; step < countdowns.size(); ++step) {
        // Called for every step, "-" included, so that countdowns which merely exist are covered
        // too.
        ManualCountdown *c = countdown(*state, step);
        if (countdowns[step] == u"run")
            c->start();
        else if (countdowns[step] == u"pause")
            (c->start(), c->pause());
        else if (countdowns[step] == u"finish")
            c->finish();
    }
    QCOMPARE(state->runningCount(), running);

    QSignalSpy asking(state.get(), &CookModeState::confirmingLeaveChanged);
    // The state can hold this back through the router. When it does, both pages stay and the depth
    // is 2; when it does not, the cook page goes and leaves 1.
    m_router->back();
    QCOMPARE(state->confirmingLeave(), running > 0);
    QCOMPARE(m_router->depth(), running > 0 ? 2 : 1);
    QCOMPARE(asking.size(), running > 0 ? 1 : 0);
}

// Every way out asks the same question; the answers either keep everything as it was or stop
// every countdown and go where the user was going ("Finish" with its message).
void TestCookModeState::leaveAnswers_data() {
    // Five ways out times two answers give ten rows. Location and message are what holds after the
    // answer; keeping on cooking leaves both as they were.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("message");

    const QString cook = QStringLiteral("/recipe/1/cook");
    for (const bool leave : {false, true}) {
        const char *answer = leave ? "stop and leave" : "keep cooking";
        QTest::addRow("back, %s", answer) << "back" << leave << (leave ? "/recipe/1" : cook) << "";
        QTest::addRow("tab, %s", answer) << "tab" << leave << (leave ? "/shopping" : cook) << "";
        QTest::addRow("view list, %s", answer)
            << "go" << leave << (leave ? "/shopping" : cook) << "";
        QTest::addRow("finish, %s", answer) << "finish" << leave << (leave ? "/recipe/1" : cook)
                                            << (leave ? "Enjoy your bowl!" : "");
        // The window's close (or Ctrl+Q): the page stays, the window goes.
        QTest::addRow("close, %s", answer) << "close" << leave << cook << "";
    }
}

// Asks to leave with one running countdown, checks that nothing has happened yet, answers, and
// checks the outcome.
void TestCookModeState::leaveAnswers() {
    QFETCH(QString, way);
    QFETCH(bool, leave);
    QFETCH(QString, location);
    QFETCH(QString, message);

    m_router->open(QStringLiteral("/recipe/1"));
    m_router->open(QStringLiteral("/recipe/1/cook"));
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    ManualCountdown *running = countdown(*state, 1);
    running->start();
    QSignalSpy closing(m_router.get(), &Router::closeResumed);

    if (way == u"close")
        QVERIFY(m_router->holdClose());
    else if (way == u"back")
        m_router->back();
    else if (way == u"tab")
        m_router->selectTab(3);
    else if (way == u"go")
        m_router->go(QStringLiteral("/shopping"));
    else
        state->finish();
    QVERIFY(state->confirmingLeave());
    QCOMPARE(state->confirmingClose(), way == u"close");
    QCOMPARE(m_router->location(), QStringLiteral("/recipe/1/cook"));
    // The finish message has to wait for the answer too, or it would show for someone who goes on
    // cooking.
    QVERIFY(!m_messages->isVisible());

    if (leave)
        state->stopAndLeave();
    else
        state->keepCooking();
    QVERIFY(!state->confirmingLeave());
    QCOMPARE(m_router->location(), location);
    QCOMPARE(m_messages->isVisible() ? m_messages->text() : QString(), message);
    // Stopped by disposing it (the fake only records that), or left running.
    QCOMPARE(running->disposed, leave);
    QVERIFY(leave || running->running());
    // closeResumed is what lets the held window go on closing, so it must come for a confirmed
    // close and for no other way out.
    QCOMPARE(closing.size(), way == u"close" && leave ? 1 : 0);
    // Stopped, nothing holds the window any more.
    QCOMPARE(m_router->holdClose(), !leave);
    if (!leave)
        state->keepCooking();

    if (!leave) {
        // Kept: the next way out asks again.
        m_router->back();
        QVERIFY(state->confirmingLeave());
    }
}

// The window's close asked for while the leave question is open: the question turns into the
// close's, and its answer closes the window.
void TestCookModeState::closeAskedForDuringTheLeaveQuestion() {
    m_router->open(QStringLiteral("/recipe/1"));
    m_router->open(QStringLiteral("/recipe/1/cook"));
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    countdown(*state, 1)->start();
    m_router->back();
    QVERIFY(state->confirmingLeave());
    QVERIFY(!state->confirmingClose());
    // Both spies start after the first question, so the single signal counted below belongs to its
    // change into the close's question: confirmingLeave() is true before and after, and
    // confirmingClose() is what changes.
    QSignalSpy asked(state.get(), &CookModeState::confirmingLeaveChanged);
    QSignalSpy closing(m_router.get(), &Router::closeResumed);
    QVERIFY(m_router->holdClose());
    QVERIFY(state->confirmingClose());
    QCOMPARE(asked.size(), 1);
    state->stopAndLeave();
    QCOMPARE(closing.size(), 1);
    // The way back that was asked for first is dropped: the page stays and only the window closes.
    QCOMPARE(m_router->location(), QStringLiteral("/recipe/1/cook"));
}

void TestCookModeState::timeUpBannerStaysUntilSeenOrDismissed() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    QSignalSpy changed(state.get(), &CookModeState::timeUpStepsChanged);
    for (int step = 0; step < 3; ++step)
        countdown(*state, step)->start();

    // Running out on the step shown: the panel says it, no banner.
    countdown(*state, 0)->finish();
    QCOMPARE(state->timeUpSteps(), QList<int>{});

    state->settle(3);
    countdown(*state, 2)->finish();
    countdown(*state, 1)->finish();
    // Listed by step, although step 2 ran out before step 1.
    QCOMPARE(state->timeUpSteps(), (QList<int>{1, 2}));
    countdown(*state, 1)->tick();
    QCOMPARE(state->timeUpSteps(), (QList<int>{1, 2}));

    // Dismissed, and its step shown: both gone, and they stay gone on the way back.
    state->dismissTimeUp(2);
    QCOMPARE(state->timeUpSteps(), QList<int>{1});
    state->settle(1);
    QCOMPARE(state->timeUpSteps(), QList<int>{});
    state->settle(3);
    QCOMPARE(state->timeUpSteps(), QList<int>{});

    // Started again and run out once more: a new banner.
    countdown(*state, 2)->start();
    countdown(*state, 2)->finish();
    QCOMPARE(state->timeUpSteps(), QList<int>{2});
    // The five changes are the two ends, the dismissal, showing step 1, and the new end of step 2.
    // The tick, the end on the page shown, the later move and the restart add none.
    QCOMPARE(changed.size(), 5);
}

// The state deletes its countdowns as their parent, but has to dispose each one first; the hooks
// below catch the flag at the moment of destruction.
void TestCookModeState::closingStopsEveryCountdownAndLetsTheScreenBlank() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    // The screen is held as soon as the recipe is found, before any countdown starts.
    QCOMPARE(m_inhibitor.holders, 1);
    QCOMPARE(m_inhibitor.reasons, QStringList{QStringLiteral("Cook mode is open")});
    for (int step = 0; step < 5; ++step)
        countdown(*state, step)->start();
    QCOMPARE(m_made.size(), 5);
    QList<ManualCountdown *> made;
    for (const auto &c : std::as_const(m_made))
        made.append(c);
    // Each is disposed before it goes; watch for that on its way out.
    QList<bool> disposedOnDestruction;
    for (ManualCountdown *c : made)
        c->onDestroyed = [&disposedOnDestruction](bool disposed) {
            disposedOnDestruction.append(disposed);
        };
    state.reset();
    // Five entries, all true: a countdown deleted without dispose() would give false, and one not
    // deleted would be missing.
    QCOMPARE(disposedOnDestruction, QList<bool>(5, true));
    for (const auto &c : std::as_const(m_made))
        QVERIFY(c.isNull());
    QCOMPARE(m_inhibitor.holders, 0);
}

void TestCookModeState::screenIsHeldOnlyForAFoundRecipe() {
    {
        // In its own block so that its destruction is checked too: a release() without an
        // inhibit() would show as -1 below.
        auto missing = makeState(QStringLiteral("/recipe/42/cook"));
        QCOMPARE(m_inhibitor.holders, 0);
    }
    QCOMPARE(m_inhibitor.holders, 0);
    // Without an inhibitor on the platform nothing is held and nothing breaks.
    ScopedPlatform none(Platform{});
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QVERIFY(state->found());
    QCOMPARE(m_inhibitor.holders, 0);
}

// Five timed steps. At 18:00 step 2 (2 min), step 3 (3 h, then +1 min) and step 4 (30 s) are
// started; step 1 (5 min) runs 20 s and is paused. The program ends; it starts again at 18:01:10,
// after 50 s closed. Cook mode comes back on step 2, the first to end, with each countdown at
// its true time left; step 4's ended while closed, so it shows its banner with the time it ended
// and no chime. Then the monotonic clock runs them on.
void TestCookModeState::countdownsOutliveARestart() {
    {
        Run run;
        startRun(run);
        CookModeState &cook = *run.state;
        realCountdown(cook, 0)->start();
        realCountdown(cook, 1)->start();
        realCountdown(cook, 2)->start();
        // The added minute has to be saved as part of the length, which the second run checks as 3
        // * 3600 + 60.
        realCountdown(cook, 2)->addMinute();
        realCountdown(cook, 3)->start();
        passTime(20);
        realCountdown(cook, 0)->pause();
        // After 20 s the 30 s countdown still has 10 s left, so it is saved as running and its end
        // falls into the time when the program is closed.
        for (int step = 1; step < 4; ++step)
            realCountdown(cook, step)->tick();
        QVERIFY(!realCountdown(cook, 3)->finished());
        // The last moment of the run: the countdowns are disposed, the store keeps them.
        run.state.reset();
        QCOMPARE(run.store->value().size(), 4);
    }
    m_wall = m_wall.addSecs(50); // closed; the monotonic clock of the next run starts anew
    // Readings of the old clock mean nothing now, so the time left has to be worked out from the
    // saved wall-clock ends.
    m_clock.reset();

    Run run;
    startRun(run);
    CookModeState &cook = *run.state;
    QCOMPARE(cook.currentStep(), 1);
    // 5:00 less the 20 s it ran; being paused, it loses nothing to the 50 s closed. The running
    // ones lose all 70 s: 2:00 becomes 0:50 and 3:01:00 becomes 2:59:50.
    QCOMPARE(realCountdown(cook, 0)->clockText(), QStringLiteral("4:40"));
    QVERIFY(!realCountdown(cook, 0)->running());
    QVERIFY(realCountdown(cook, 0)->started()); // "Resume"
    QCOMPARE(realCountdown(cook, 1)->clockText(), QStringLiteral("0:50"));
    QVERIFY(realCountdown(cook, 1)->running());
    QCOMPARE(realCountdown(cook, 2)->clockText(), QStringLiteral("2:59:50"));
    QCOMPARE(realCountdown(cook, 2)->durationSeconds(), 3 * 3600 + 60);
    QVERIFY(realCountdown(cook, 3)->finished());
    QVERIFY(!realCountdown(cook, 4)->started());
    // Two running and one paused; the ended one no longer counts.
    QCOMPARE(cook.runningCount(), 3);
    QCOMPARE(cook.timeUpSteps(), QList<int>{3});
    // The banner shows local time, so the expected text is converted in the same way and the test
    // passes in any zone.
    const QString endedAt =
        QDateTime(QDate(2027, 1, 4), QTime(18, 0, 30), Qt::UTC).toLocalTime().toString(u"HH:mm");
    QCOMPARE(cook.timeUpText(3), QStringLiteral("Step 4: Time's up at ") + endedAt);
    // This step has not run out while the program was closed, so its text names no time.
    QCOMPARE(cook.timeUpText(1), QStringLiteral("Step 2: Time's up"));
    QCOMPARE(m_sound.plays, 0);
    // The strip: every active countdown but the one shown, the ended one included.
    QCOMPARE(cook.runningTimers()->rowCount(), 2);

    // From here the monotonic clock rules: 50 s later step 2 ends, with its chime.
    m_clock.advance(std::chrono::seconds(50));
    realCountdown(cook, 1)->tick();
    QVERIFY(realCountdown(cook, 1)->finished());
    QCOMPARE(m_sound.plays, 1);
    realCountdown(cook, 2)->tick();
    QCOMPARE(realCountdown(cook, 2)->clockText(), QStringLiteral("2:59:00"));
    // Dismissing the banner of step 4 forgets that end.
    cook.dismissTimeUp(3);
    QList<int> kept;
    for (const SavedTimer &timer : run.store->value())
        kept.append(timer.step);
    // Step 4 went with its banner. Step 2 ended on the page shown, so there was no banner to keep
    // it for.
    QCOMPARE(kept, (QList<int>{0, 2}));
}

// The store is written when a countdown's state changes, not as it ticks.
void TestCookModeState::ticksAreNotWrittenButEveryChangeIs() {
    Run run;
    startRun(run);
    CookModeState &cook = *run.state;
    CountdownController *countdown = realCountdown(cook, 1);
    QSignalSpy written(run.store.get(), &RunningTimersController::valueChanged);
    // Gives a default entry unless exactly one is kept, so a missing or doubled entry fails the
    // comparisons below instead of reading past the list.
    const auto entry = [&] {
        const QList<SavedTimer> timers = run.store->value();
        return timers.size() == 1 ? timers.first() : SavedTimer();
    };
    countdown->start();
    QCOMPARE(written.size(), 1);
    QCOMPARE(entry().state, SavedTimer::State::Running);
    // What is saved is the end on the wall clock, 120 s from now. It stays right as time passes,
    // which is why ticks need no write.
    QCOMPARE(entry().endsAt, m_wall.addSecs(120));
    QCOMPARE(entry().label, QStringLiteral("Five Timer Pho \u00B7 Step 2 of 5"));
    for (int i = 0; i < 8; ++i) {
        passTime(1);
        countdown->tick();
    }
    QCOMPARE(written.size(), 1);
    countdown->addMinute();
    QCOMPARE(written.size(), 2);
    // 8 s have passed since the start, so the end is 120 + 60 - 8 = 172 s from the present wall
    // time, while the length grows to the full 180 s.
    QCOMPARE(entry().endsAt, m_wall.addSecs(120 + 60 - 8));
    QCOMPARE(entry().durationMs, 180000);
    countdown->pause();
    QCOMPARE(written.size(), 3);
    QCOMPARE(entry().state, SavedTimer::State::Paused);
    // A paused countdown has no end on the clock; it keeps its 172 s left, and the restart below
    // turns them back into an end.
    QCOMPARE(entry().leftMs, 172000);
    countdown->start();
    QCOMPARE(entry().state, SavedTimer::State::Running);
    QCOMPARE(entry().endsAt, m_wall.addSecs(172));
    countdown->reset();
    QCOMPARE(run.store->value().size(), 0);
    // Start, added minute, pause, start and reset: one write each, and none from the eight ticks.
    QCOMPARE(written.size(), 5);
    // It ends on another step: kept as ended until the banner is dismissed.
    countdown->start();
    // Away from its page, since an end on the page shown leaves no banner and so nothing to keep.
    cook.settle(2);
    passTime(180);
    countdown->tick();
    QCOMPARE(entry().state, SavedTimer::State::Ended);
    QCOMPARE(entry().endsAt, m_wall);
    cook.dismissTimeUp(1);
    QCOMPARE(run.store->value().size(), 0);
}

// Kept is 2 for steps 2 and 4 when nobody chose to stop them, and 0 once the user left. Destroying
// the state is common to all rows, so it cannot be what clears the store.
void TestCookModeState::leavingForgetsTheCountdownsButTheProgramsEndDoesNot_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("kept");
    QTest::newRow("the program ends") << "end" << 2;
    QTest::newRow("stop and leave") << "stop" << 0;
    QTest::newRow("stop and quit") << "quit" << 0;
    QTest::newRow("keep cooking, then the program ends") << "keep" << 2;
    QTest::newRow("back with only an ended one") << "ended" << 0;
}

void TestCookModeState::leavingForgetsTheCountdownsButTheProgramsEndDoesNot() {
    QFETCH(QString, way);
    QFETCH(int, kept);
    const QString location = QStringLiteral("/recipe/9007199254740993/cook");
    m_router->open(QStringLiteral("/recipe/9007199254740993"));
    m_router->open(location);
    Run run;
    startRun(run, location);
    CookModeState &cook = *run.state;
    realCountdown(cook, 1)->start();
    if (way == u"ended") {
        cook.settle(2);
        // 200 s is past the 2 minutes, and the page has moved on, so the end is kept for its
        // banner.
        passTime(200);
        realCountdown(cook, 1)->tick();
        QCOMPARE(run.store->value().size(), 1);
        // An ended countdown asks no question, so the page goes at once and has to forget the end
        // without an answer from the user.
        m_router->back();
        QVERIFY(!cook.confirmingLeave());
    } else {
        realCountdown(cook, 3)->start();
        if (way == u"stop") {
            m_router->back();
            cook.stopAndLeave();
        } else if (way == u"quit") {
            QVERIFY(m_router->holdClose());
            cook.stopAndLeave();
        } else if (way == u"keep") {
            // The held close must leave no mark: after keeping on, the end of the program saves
            // both countdowns as if nothing had been asked.
            QVERIFY(m_router->holdClose());
            cook.keepCooking();
        }
    }
    run.state.reset();
    QCOMPARE(run.store->value().size(), kept);
    // And on disk, for the next run.
    run.store.reset();
    run.repo.reset();
    UserDataRepository reread(m_dir.filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(reread.init().ok);
    QCOMPARE(reread.getRunningTimers().size(), kept);
}

// An entry's age is counted from its end if it was running and from the pause if it was paused,
// and it is dropped once that is more than a day.
void TestCookModeState::dayOldCountdownsAreDropped() {
    {
        Run run;
        startRun(run);
        realCountdown(*run.state, 2)->start(); // 3 hours: ends at 21:00
        realCountdown(*run.state, 1)->start();
        realCountdown(*run.state, 1)->pause(); // paused at 18:00
    }
    // A day after the pause, but not a day after the end of the long one.
    m_wall = m_wall.addSecs(24 * 3600 + 1);
    Run run;
    startRun(run);
    QCOMPARE(run.store->value().size(), 1);
    QVERIFY(realCountdown(*run.state, 2)->finished());
    // The entry is gone, so asking for the step makes a fresh countdown that was not started.
    QVERIFY(!realCountdown(*run.state, 1)->started());
    QCOMPARE(m_sound.plays, 0);
    // Three more hours put the end a day and a second back as well. A new controller on the same
    // repository drops it when it loads and writes the shorter list back.
    m_wall = m_wall.addSecs(3 * 3600);
    RunningTimersController later(*run.repo, [this] { return m_wall; });
    QCOMPARE(later.value().size(), 0);
    QCOMPARE(run.repo->getRunningTimers().size(), 0);
}

// A kept end further off than the countdown's length (the wall clock set back while the program
// was closed, or a hostile file) comes back as the whole length, never more.
void TestCookModeState::keptTimeLeftIsNeverMoreThanTheLength() {
    {
        UserDataRepository repo(m_dir.filePath(QStringLiteral("Brothwell.ini")));
        QVERIFY(repo.init().ok);
        // Written straight to the repository, since a countdown could not reach these values by
        // itself: a 2-minute length with an end 200 years away.
        SavedTimer running{
            kBigId, 1,     QString(), 120000, SavedTimer::State::Running, m_wall.addYears(200),
            0,      m_wall};
        // The same for a pause: far more time left than its length of 30 s, and no end, as it is
        // not running.
        SavedTimer paused{kBigId,
                          3,
                          QString(),
                          30000,
                          SavedTimer::State::Paused,
                          QDateTime(),
                          SavedTimer::kLongestMs,
                          m_wall};
        QVERIFY(repo.setRunningTimers({running, paused}));
    }
    Run run;
    startRun(run);
    // The times left are cut to 120000 ms and 30000 ms, and each countdown keeps its running or
    // paused state.
    QCOMPARE(realCountdown(*run.state, 1)->clockText(), QStringLiteral("2:00"));
    QVERIFY(realCountdown(*run.state, 1)->running());
    QCOMPARE(realCountdown(*run.state, 3)->clockText(), QStringLiteral("0:30"));
    QVERIFY(!realCountdown(*run.state, 3)->running());
}

void TestCookModeState::resumeIsOfferedForWhatStillRuns_data() {
    QTest::addColumn<QList<SavedTimer>>("timers");
    QTest::addColumn<QString>("offer"); // empty: none
    QTest::addColumn<QString>("opens");

    // The same moment as in init(), but written out: QtTest calls a _data function before init(),
    // so m_wall is not yet set for this test.
    const QDateTime now(QDate(2027, 1, 4), QTime(18, 0), Qt::UTC);
    // Fills both the end and the time left from one number, so a row can use any state. A negative
    // number puts the end in the past.
    const auto timer = [&](qint64 recipe, SavedTimer::State state, qint64 endsInSeconds) {
        SavedTimer t;
        t.recipeId = recipe;
        t.step = 1;
        t.durationMs = 600000;
        t.state = state;
        t.endsAt = now.addSecs(endsInSeconds);
        t.leftMs = endsInSeconds * 1000;
        t.savedAt = now;
        return t;
    };
    using State = SavedTimer::State;
    QTest::newRow("nothing kept") << QList<SavedTimer>{} << ""
                                  << "/";
    QTest::newRow("only ended") << QList<SavedTimer>{timer(1, State::Ended, -60)} << ""
                                << "/";
    QTest::newRow("paused") << QList<SavedTimer>{timer(1, State::Paused, 90)}
                            << "Resume cooking Shoyu Ramen?"
                            << "/recipe/1/cook";
    // Compares a paused countdown's 120 s left with a running one's 600 s; the paused one is
    // nearer its end and wins, although it is second in the list.
    QTest::newRow("the recipe that ends first")
        << QList<SavedTimer>{timer(1, State::Running, 600), timer(kBigId, State::Paused, 120)}
        << "Resume cooking Five Timer Pho?"
        << "/recipe/9007199254740993/cook";
    // Without the recipe there is no name to ask with and no page to open, so nothing is offered.
    QTest::newRow("a recipe the catalog lost")
        << QList<SavedTimer>{timer(404, State::Running, 600)} << ""
        << "/";
}

void TestCookModeState::resumeIsOfferedForWhatStillRuns() {
    QFETCH(QList<SavedTimer>, timers);
    QFETCH(QString, offer);
    QFETCH(QString, opens);
    UserDataRepository repo(m_dir.filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(repo.init().ok);
    repo.setRunningTimers(timers);
    RunningTimersController store(repo, [this] { return m_wall; });
    // The catalog is still loading at start: the offer waits for it.
    CatalogProvider catalog([] { return CatalogLoadResult::success(cookCatalog()); });
    offerResumeCooking(store, catalog, *m_messages, *m_router);
    // Spins the event loop until the load is over; processEvents() then lets queued handlers run,
    // so that the rows without an offer do not pass just because it is still on its way.
    QTRY_VERIFY(catalog.status() != CatalogProvider::Status::Loading);
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->isVisible() ? m_messages->text() : QString(), offer);
    if (offer.isEmpty())
        return;
    QCOMPARE(m_messages->actionLabel(), QStringLiteral("Resume"));
    QCOMPARE(m_messages->timeoutRemaining(), -1); // stays until used
    m_messages->trigger();
    QCOMPARE(m_router->location(), opens);
    // Two pages are opened, the recipe and then its cook mode.
    QCOMPARE(m_router->depth(), 2); // back leads to the recipe

    // Offered again while that cook mode is open (opened from the recipe): nothing more opens.
    offerResumeCooking(store, catalog, *m_messages, *m_router);
    m_messages->trigger();
    QCOMPARE(m_router->depth(), 2);
}

// Runs on QCoreApplication, so no display is needed. The included moc file carries the
// meta-objects of the Q_OBJECT classes defined in this source.
QTEST_GUILESS_MAIN(TestCookModeState)
#include "tst_cook_mode_state.moc"
