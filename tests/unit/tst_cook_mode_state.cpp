// Cook mode's state: the recipe it shows, the pager's steps, the lazily made countdowns, the
// strip of countdowns active on other steps, and what it leaves behind when it goes.
#include "application/recipe_scales_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "data/user_data_repository.h"
#include "fakes/fake_platform.h"
#include "presentation/screens/cook_mode_state.h"
#include "presentation/screens/running_timers_model.h"
#include "recipes_fixture.h"
#include "services/platform.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <memory>

using namespace recipesfixture;

// A countdown that the test drives by hand, with the shape the state relies on.
class ManualCountdown final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
public:
    ManualCountdown(std::chrono::seconds duration, QString label, QObject *parent)
        : QObject(parent), duration(duration), label(std::move(label)) {}
    ~ManualCountdown() override {
        if (onDestroyed)
            onDestroyed(disposed);
    }

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool finished() const { return m_finished; }
    [[nodiscard]] bool started() const { return m_started; }

    void start() { set(true, false, true); }
    void pause() { set(false, false, true); }
    void finish() { set(false, true, true); }
    void reset() { set(false, false, false); }
    // A tick that changes only the time left.
    void tick() { emit changed(); }
    Q_INVOKABLE void dispose() { disposed = true; }

    std::chrono::seconds duration;
    QString label;
    bool disposed = false;
    // Called from the destructor, while the object is still a ManualCountdown.
    std::function<void(bool disposed)> onDestroyed;

signals:
    void changed();

private:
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

constexpr qint64 kBigId = 9007199254740993; // 2^53 + 1: not a double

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
    void timeUpBannerStaysUntilSeenOrDismissed();
    void closingStopsEveryCountdownAndLetsTheScreenBlank();
    void screenIsHeldOnlyForAFoundRecipe();

private:
    std::unique_ptr<CookModeState> makeState(const QString &location);
    [[nodiscard]] ManualCountdown *countdown(CookModeState &state, int step) {
        return qobject_cast<ManualCountdown *>(state.timerFor(step));
    }

    QList<QPointer<ManualCountdown>> m_made;
    FakeIdleInhibitor m_inhibitor;
    std::unique_ptr<ScopedPlatform> m_platform;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<MessageHost> m_messages;
};

void TestCookModeState::init() {
    m_made.clear();
    m_inhibitor.holders = 0;
    m_inhibitor.reasons.clear();
    Platform platform;
    platform.idleInhibitor = &m_inhibitor;
    m_platform = std::make_unique<ScopedPlatform>(platform);
    m_router = std::make_unique<Router>();
    Router::setInstance(m_router.get());
    m_messages = std::make_unique<MessageHost>();
    MessageHost::setInstance(m_messages.get());
}

void TestCookModeState::cleanup() {
    MessageHost::setInstance(nullptr);
    Router::setInstance(nullptr);
    m_messages.reset();
    m_router.reset();
    m_platform.reset();
}

std::unique_ptr<CookModeState> TestCookModeState::makeState(const QString &location) {
    auto state = std::make_unique<CookModeState>();
    state->setCountdownFactory(
        [this](std::chrono::seconds duration, const QString &label, QObject *parent) {
            auto *made = new ManualCountdown(duration, label, parent);
            m_made.append(made);
            return made;
        });
    state->setLocation(location);
    state->setCatalog(cookCatalog());
    new QAbstractItemModelTester(state->runningTimers(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 state.get());
    return state;
}

void TestCookModeState::looksTheRecipeUp_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("sauceName");
    QTest::addColumn<QStringList>("alcohol");

    QTest::newRow("recipe with sauce")
        << "/recipe/1/cook" << true << qint64(1) << "Shoyu Ramen" << 3 << "Shoyu Tare"
        << QStringList{QStringLiteral("mirin"), QStringLiteral("sake")};
    QTest::newRow("id above 2^53, no such sauce")
        << "/recipe/9007199254740993/cook" << true << kBigId << "Five Timer Pho" << 5 << ""
        << QStringList{};
    QTest::newRow("neighbour of the big id")
        << "/recipe/9007199254740992/cook" << false << qint64(9007199254740992) << "" << 0 << ""
        << QStringList{};
    QTest::newRow("unknown id") << "/recipe/42/cook" << false << qint64(42) << "" << 0 << ""
                                << QStringList{};
    QTest::newRow("not a number") << "/recipe/abc/cook" << false << qint64(-1) << "" << 0 << ""
                                  << QStringList{};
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
    QCOMPARE(state->progressText(),
             steps > 0 ? QStringLiteral("Step 1 of %1").arg(steps) : QString());
}

void TestCookModeState::ingredientsAtTheRecipesFactor() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    UserDataRepository repo(dir.filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(repo.init().ok);
    RecipeScalesController scales(repo);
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
    QCOMPARE(scaled->sauceIngredients(), QStringList{QStringLiteral("1 cup soy sauce")});
    QCOMPARE(scaled->scaleNote(),
             QStringLiteral("Amounts \u00D72. Steps and times are for the original amounts."));
    QCOMPARE(scaled->steps(), QStringList{QStringLiteral("Boil the eggs for 6 minutes.")});

    const auto plain = open(QStringLiteral("/recipe/6/cook"));
    QCOMPARE(plain->ingredients(), QStringList{QStringLiteral("1 egg")});
    QCOMPARE(plain->scaleNote(), QString());

    // The sheet's rows carry the rounding: 1½ eggs are about 2.
    const auto half = open(QStringLiteral("/recipe/7/cook"));
    QCOMPARE(half->ingredients(), QStringList{QStringLiteral("2 eggs")});
    QCOMPARE(half->ingredientRows().size(), 1);
    const QVariantMap row = half->ingredientRows().constFirst().toMap();
    QCOMPARE(row.value(QStringLiteral("text")).toString(), QStringLiteral("2 eggs"));
    QCOMPARE(row.value(QStringLiteral("rough")).toBool(), true);
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("About 2 eggs"));
}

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
    QCOMPARE(state->timerFor(0), nullptr);
    QCOMPARE(state->timerFor(2), nullptr);
    QCOMPARE(state->timerFor(-1), nullptr);
    QCOMPARE(state->timerFor(3), nullptr);
    QVERIFY(m_made.isEmpty());

    ManualCountdown *second = countdown(*state, 1);
    QVERIFY(second);
    QCOMPARE(second->duration, std::chrono::seconds(600));
    QCOMPARE(second->label, QStringLiteral("Shoyu Ramen · Step 2 of 3"));
    QVERIFY(!second->running()); // not started by itself
    QCOMPARE(second->parent(), state.get());

    // Moving away and back keeps the same countdown in its state.
    second->start();
    state->settle(2);
    state->settle(1);
    QCOMPARE(countdown(*state, 1), second);
    QVERIFY(second->running());
    QCOMPARE(m_made.size(), 1);
    QCOMPARE(state->countdowns(), QList<QObject *>{second});
}

void TestCookModeState::goToMovesOnlyWithinTheSteps_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("moves");
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 2 << true;
    QTest::newRow("before the first") << -1 << false;
    QTest::newRow("past the last") << 3 << false;
}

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
    QCOMPARE(m_messages->isVisible(), false);
    state->previous();
    QCOMPARE(move.last().first().toInt(), 1);
}

void TestCookModeState::settleSetsTheCurrentStepAndProgress() {
    auto state = makeState(QStringLiteral("/recipe/1/cook"));
    QVERIFY(state->onFirstStep());
    QCOMPARE(state->progress(), 1.0 / 3.0);
    QSignalSpy current(state.get(), &CookModeState::currentStepChanged);
    state->settle(1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(state->currentStep(), 1);
    QCOMPARE(state->progressText(), QStringLiteral("Step 2 of 3"));
    QCOMPARE(state->progress(), 2.0 / 3.0);
    QVERIFY(!state->onFirstStep());
    QVERIFY(!state->onLastStep());
    state->settle(1); // the same page again
    state->settle(7); // no such page
    QCOMPARE(current.count(), 1);
    state->settle(2);
    QVERIFY(state->onLastStep());
    QCOMPARE(state->progress(), 1.0);
}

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
    for (int step = 0; step < 5; ++step)
        timers.append(countdown(*state, step));
    QCOMPARE(strip->count(), 0);

    // The current step's own countdown is on its page, not in the strip.
    timers[0]->start();
    QCOMPARE(strip->count(), 0);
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

void TestCookModeState::ticksLeaveTheStripAlone() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
    countdown(*state, 0)->start();
    countdown(*state, 1)->start();
    state->settle(2);
    RunningTimersModel *strip = state->runningTimers();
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
    countdown(*state, 1)->finish();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Step 2: Time's up"));
    countdown(*state, 1)->tick(); // still finished: said once
    QCOMPARE(said.count(), 1);

    // On its own page the panel says it; the state does not repeat it.
    state->settle(1);
    countdown(*state, 1)->start();
    countdown(*state, 1)->finish();
    QCOMPARE(said.count(), 1);
}

void TestCookModeState::finishSaysEnjoyAndGoesBack() {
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
    m_router->back();
    QCOMPARE(state->confirmingLeave(), running > 0);
    QCOMPARE(m_router->depth(), running > 0 ? 2 : 1);
    QCOMPARE(asking.size(), running > 0 ? 1 : 0);
}

// Every way out asks the same question; the answers either keep everything as it was or stop
// every countdown and go where the user was going ("Finish" with its message).
void TestCookModeState::leaveAnswers_data() {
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
    }
}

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

    if (way == u"back")
        m_router->back();
    else if (way == u"tab")
        m_router->selectTab(3);
    else if (way == u"go")
        m_router->go(QStringLiteral("/shopping"));
    else
        state->finish();
    QVERIFY(state->confirmingLeave());
    QCOMPARE(m_router->location(), QStringLiteral("/recipe/1/cook"));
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

    if (!leave) {
        // Kept: the next way out asks again.
        m_router->back();
        QVERIFY(state->confirmingLeave());
    }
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
    QCOMPARE(changed.size(), 5);
}

void TestCookModeState::closingStopsEveryCountdownAndLetsTheScreenBlank() {
    auto state = makeState(QStringLiteral("/recipe/9007199254740993/cook"));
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
    QCOMPARE(disposedOnDestruction, QList<bool>(5, true));
    for (const auto &c : std::as_const(m_made))
        QVERIFY(c.isNull());
    QCOMPARE(m_inhibitor.holders, 0);
}

void TestCookModeState::screenIsHeldOnlyForAFoundRecipe() {
    {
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

QTEST_GUILESS_MAIN(TestCookModeState)
#include "tst_cook_mode_state.moc"
