/*
 * Runs the step-by-step view of one recipe: it looks the recipe up once, hands out one countdown
 * per timed step, and keeps their state in a store so that they can be resumed. The recipe id or
 * location and the catalog may arrive in either order; lookUp() does the set-up once they match.
 * From then on countdown changes pass through onCountdownChanged() into the shared entries, which
 * feed the chip strip, the time-up alerts, the store and the question asked before leaving. Moving
 * takes two calls: goTo() requests a step and settle() makes it current.
 */
#include "cook_mode_state.h"

#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/recipe_scales_controller.h"
#include "application/running_timers_controller.h"
#include "catalog_follow.h"
#include "core/amount_scaling.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/step_timer.h"
#include "core/strings.h"
#include "domain/catalog.h"
#include "ingredient_rows.h"
#include "running_timers_model.h"
#include "services/platform.h"

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>

#include <utility>

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialised. It stays empty until a default is set.
CookModeState::CountdownFactory &defaultFactory() {
    static CookModeState::CountdownFactory factory;
    return factory;
}

// The application's countdown, made through the QML type system so that the state needs no
// build-time knowledge of it: a `CountdownController` of the Brothwell module with the
// writable `durationSeconds` and `label`. Where the type is missing, a step has no countdown.
QObject *makeRegisteredCountdown(QObject *owner, std::chrono::seconds duration,
                                 const QString &label) {
    // An object that belongs to no QML engine gets null here, and then the step has no countdown.
    QQmlEngine *engine = qmlEngine(owner);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData("import Brothwell\nCountdownController {}\n", QUrl());
    if (!component.isReady())
        return nullptr;
    QObject *countdown = component.create();
    if (!countdown)
        return nullptr;
    countdown->setProperty("durationSeconds", int(duration.count()));
    countdown->setProperty("label", label);
    return countdown;
}

bool readFlag(const QObject *countdown, const char *name) {
    return countdown != nullptr && countdown->property(name).toBool();
}

// Started: running, paused part-way, or finished. A countdown without the property counts
// as started while it runs or has finished.
bool readStarted(const QObject *countdown) {
    if (countdown == nullptr)
        return false;
    const QVariant started = countdown->property("started");
    return started.isValid() ? started.toBool()
                             : readFlag(countdown, "running") || readFlag(countdown, "finished");
}

// The time left as the countdown has it now, to the millisecond; -1 when it cannot tell.
qint64 millisecondsLeft(QObject *countdown) {
    qint64 left = -1;
    // The method is looked up first because invoking a missing one logs a warning. The fallback
    // converts seconds: 12.5 becomes 12500.
    if (countdown->metaObject()->indexOfMethod("millisecondsLeftNow()") >= 0 &&
        QMetaObject::invokeMethod(countdown, "millisecondsLeftNow", Q_RETURN_ARG(qint64, left)))
        return left;
    const QVariant seconds = countdown->property("timeLeftSeconds");
    return seconds.isValid() ? qint64(seconds.toDouble() * 1000.0) : -1;
}

} // namespace

// The default factory is copied here, so a default set later reaches only states built after it.
CookModeState::CookModeState(QObject *parent)
    : QObject(parent), m_factory(defaultFactory()), m_running(new RunningTimersModel(this)) {
    if (!m_factory) {
        m_factory = [this](std::chrono::seconds duration, const QString &label, QObject *) {
            return makeRegisteredCountdown(this, duration, label);
        };
    }
}

CookModeState::~CookModeState() {
    // The guard's callback captures this object, so the router must drop it before the entries go.
    if (m_guardRouter)
        m_guardRouter->clearLeaveGuard(this);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.countdown)
            continue;
        // Disconnected before "dispose", so that a change it signals cannot come back into a
        // half-destroyed state. The store is left as it is: timers still kept there can be
        // restored by the next view of the recipe.
        entry.countdown->disconnect(this);
        QMetaObject::invokeMethod(entry.countdown, "dispose");
        delete entry.countdown;
    }
    m_entries.clear();
    holdScreenAwake(false);
}

void CookModeState::setCountdownFactory(CountdownFactory factory) {
    m_factory = std::move(factory);
}

void CookModeState::setDefaultCountdownFactory(CountdownFactory factory) {
    defaultFactory() = std::move(factory);
}

void CookModeState::setRecipeScales(RecipeScalesController *scales) {
    m_scales = scales;
}

void CookModeState::setRunningTimers(RunningTimersController *store) {
    m_store = store;
}

RunningTimersController *CookModeState::runningTimersStore() const {
    // A store set by setRunningTimers() wins over the container's; with neither, the result is
    // null and timers are simply not kept.
    if (m_store)
        return m_store;
    AppContainer *container = AppContainer::instance();
    return container ? container->runningTimersProvider() : nullptr;
}

CatalogProvider *CookModeState::provider() const {
    return m_provider;
}

void CookModeState::setProvider(CatalogProvider *provider) {
    // followCatalog() applies the catalog at once, so recipeChanged can be emitted before
    // providerChanged.
    if (followCatalog(m_provider, provider, this, &CookModeState::setCatalog))
        emit providerChanged();
}

void CookModeState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    // The recipe is fixed for the life of the view once it has been looked up.
    if (m_lookedUp || catalog == m_catalog)
        return;
    m_catalog = std::move(catalog);
    lookUp();
}

void CookModeState::setRecipeId(qint64 id) {
    if (m_lookedUp || id == m_recipeId)
        return;
    m_recipeId = id;
    lookUp();
}

void CookModeState::setLocation(const QString &location) {
    if (m_lookedUp || location == m_location)
        return;
    m_location = location;
    const Router::Match match = Router::match(location);
    // A location that is not a cook route gives the id -1 instead of leaving the earlier id in
    // place.
    m_recipeId = match.kind == Router::Cook ? match.id : -1;
    lookUp();
}

// Called by each setter that supplies an input. Only a successful lookup sets m_lookedUp, so a
// failed one is tried again when the id, location or catalog changes; the signals are sent either
// way, so the view can show that nothing was found.
void CookModeState::lookUp() {
    m_hasCatalog = m_catalog != nullptr;
    const Recipe *recipe = m_catalog ? m_catalog->recipe(m_recipeId) : nullptr;
    m_found = recipe != nullptr;
    if (recipe) {
        m_lookedUp = true;
        m_name = recipe->name;
        m_steps = recipe->instructions;
        m_tip = recipe->tip;
        RecipeScalesController *scales = m_scales;
        if (!scales && AppContainer::instance())
            scales = AppContainer::instance()->recipeScalesProvider();
        // The factor is read once, here: changing the recipe's scale later does not alter the
        // amounts in an open view.
        const ScaleFactor scale = scales ? scales->factor(recipe->id) : ScaleFactor();
        const QList<ScaledIngredient> scaled = scaleIngredientLines(recipe->ingredients, scale);
        m_ingredients.clear();
        for (const ScaledIngredient &line : scaled)
            m_ingredients.append(line.text);
        m_ingredientRows = ::ingredientRows(scaled);
        m_scaleNote = scale.isOne() ? QString() : S::amountsNote(scale);
        m_alcoholWords = m_catalog->alcoholForRecipe(*recipe);
        const Sauce *sauce = m_catalog->sauce(recipe->sauceId);
        m_hasSauce = sauce != nullptr;
        m_sauceName = sauce ? sauce->name : QString();
        m_sauceIngredients = sauce ? sauce->ingredients : QStringList();
    }
    if (m_found) {
        holdScreenAwake(true);
        guardLeave();
        // Before the view learns of the recipe, so that it is built on the chosen step.
        restoreTimers();
    }
    emit recipeChanged();
    emit progressChanged();
}

void CookModeState::guardLeave() {
    Router *router = Router::instance();
    // At most one guard is set, and m_guardRouter remembers which router holds it for the calls
    // that answer a held leave.
    if (!router || m_guardRouter)
        return;
    m_guardRouter = router;
    const QString location = m_location.isEmpty()
                                 ? QStringLiteral("/recipe/%1/cook").arg(m_recipeId)
                                 : m_location;
    router->setLeaveGuard(this, location, [this] {
        // Returning true holds the leave. m_leaving lets it through once the user has agreed to
        // stop the timers, even if a countdown still counts as running.
        const bool hold = !m_leaving && runningCount() > 0;
        // Cook mode goes with nothing left running: nothing is worth resuming.
        if (!hold)
            forgetTimers();
        return hold;
    });
    connect(router, &Router::leaveHeld, this, [this] { askToLeave(false); });
}

// Counts started countdowns that have not finished, so one paused part-way also holds a leave if
// it reports itself as started.
int CookModeState::runningCount() const {
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.started && !entry.finished ? 1 : 0;
    return count;
}

QList<int> CookModeState::timeUpSteps() const {
    QList<int> steps;
    for (const Entry &entry : m_entries) {
        if (entry.alert)
            steps.append(entry.step);
    }
    return steps;
}

void CookModeState::askToLeave(bool forFinish) {
    const bool closeHeld = !forFinish && m_guardRouter && m_guardRouter->closeHeld();
    m_finishHeld = forFinish;
    // A close asked for while a leave is asked about (or the reverse) is what the answer now
    // runs: the question says so.
    const bool reworded = m_confirmingLeave && closeHeld != m_closeHeld;
    // Stored before the signal below goes out, so that the question reads the new value when it
    // appears.
    m_closeHeld = closeHeld;
    setConfirmingLeave(true);
    // setConfirmingLeave() is silent when the question is already open, so a change of wording
    // needs its own signal. When the question has just opened, `reworded` is false and no second
    // signal follows.
    if (reworded)
        emit confirmingLeaveChanged();
}

void CookModeState::setConfirmingLeave(bool asking) {
    if (asking == m_confirmingLeave)
        return;
    m_confirmingLeave = asking;
    emit confirmingLeaveChanged();
}

void CookModeState::stopAndLeave() {
    if (!m_confirmingLeave)
        return;
    setConfirmingLeave(false);
    // Set before the countdowns are disposed of: saveTimers() does nothing while leaving, so
    // changes they signal cannot write timers back to the store.
    m_leaving = true;
    m_closeHeld = false;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.countdown)
            QMetaObject::invokeMethod(entry.countdown, "dispose");
    }
    // Stopped by the user's choice: none of them is to be resumed.
    forgetTimers();
    // Finish started this leave itself and goes through leaveNow(); otherwise the router holds a
    // leave that has to be resumed. The exchange clears the flag before either path runs.
    if (std::exchange(m_finishHeld, false)) {
        leaveNow();
        return;
    }
    if (m_guardRouter)
        m_guardRouter->resumeLeave();
}

void CookModeState::keepCooking() {
    if (!m_confirmingLeave)
        return;
    setConfirmingLeave(false);
    m_finishHeld = false;
    m_closeHeld = false;
    if (m_guardRouter)
        m_guardRouter->dropLeave();
}

void CookModeState::dismissTimeUp(int step) {
    for (Entry &entry : m_entries) {
        if (entry.step == step && entry.alert) {
            // Saving afterwards drops the timer from the store, since saveTimers() skips a
            // finished entry without an alert.
            entry.alert = false;
            emit timeUpStepsChanged();
            saveTimers();
        }
    }
}

QString CookModeState::timeUpText(int step) const {
    for (const Entry &entry : m_entries) {
        // Only a countdown that ended before it was restored names its clock time; one that ended
        // in this view gets the plain text. Steps count from 0 here and from 1 in the text, hence
        // the + 1.
        if (entry.step == step && entry.endedBefore && entry.endsAt.isValid())
            return S::stepTimeUpAt(step + 1,
                                   entry.endsAt.toLocalTime().toString(QStringLiteral("HH:mm")));
    }
    return S::stepTimerChipFinished(step + 1);
}

// Records an entry's state when it really changes and works out when it ends. newlyFinished forces
// an update even if the other values match the last ones kept.
void CookModeState::keepState(Entry &entry, bool newlyFinished) {
    QObject *countdown = entry.countdown;
    const QVariant duration = countdown ? countdown->property("durationSeconds") : QVariant();
    // A countdown that cannot tell its length is not kept.
    if (!duration.isValid())
        return;
    const bool running = readFlag(countdown, "running");
    const qint64 durationMs = duration.toLongLong() * 1000;
    // The time left is fixed at -1 while running, so ticks compare equal. A five-minute countdown
    // gives running, 300000 and -1 on each tick, and the store is not written until it is paused,
    // finished or given another length.
    const qint64 leftMs = running ? -1 : millisecondsLeft(countdown);
    if (running == entry.keptRunning && durationMs == entry.keptDurationMs &&
        leftMs == entry.keptLeftMs && !newlyFinished)
        return;
    RunningTimersController *store = runningTimersStore();
    const QDateTime now = store ? store->now() : QDateTime::currentDateTimeUtc();
    entry.keptRunning = running;
    entry.keptDurationMs = durationMs;
    entry.keptLeftMs = leftMs;
    entry.changedAt = now;
    // A running countdown with 90 seconds left at 12:00:00 ends at 12:01:30. One that has just
    // finished ends now, a paused one has no end, and one that finished earlier keeps the end it
    // had.
    if (running)
        entry.endsAt = now.addMSecs(std::max<qint64>(millisecondsLeft(countdown), 0));
    else if (newlyFinished)
        entry.endsAt = now;
    else if (!entry.finished)
        entry.endsAt = QDateTime();
    if (!entry.finished)
        entry.endedBefore = false;
    // Saving replaces the recipe's whole list, so a save in the middle of a restore would drop the
    // timers not yet restored. restoreTimers() saves once at the end.
    if (!m_restoring)
        saveTimers();
}

// Builds the recipe's full list from the entries and replaces what the store had. Countdowns that
// were never started, or whose length is not known to be above zero, are left out.
void CookModeState::saveTimers() {
    RunningTimersController *store = runningTimersStore();
    if (!store || !m_found || m_leaving)
        return;
    QList<SavedTimer> timers;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.countdown || entry.keptDurationMs <= 0)
            continue;
        SavedTimer timer;
        timer.recipeId = m_recipeId;
        timer.step = entry.step;
        timer.label = entry.countdown->property("label").toString();
        timer.durationMs = entry.keptDurationMs;
        timer.savedAt = entry.changedAt;
        if (entry.keptRunning) {
            timer.state = SavedTimer::State::Running;
            timer.endsAt = entry.endsAt;
        } else if (entry.finished) {
            // An end already seen is nothing to come back to.
            if (!entry.alert || !entry.endsAt.isValid())
                continue;
            timer.state = SavedTimer::State::Ended;
            timer.endsAt = entry.endsAt;
        } else if (entry.started) {
            timer.state = SavedTimer::State::Paused;
            // A countdown that cannot tell its time left is kept as -1; it is saved as 0.
            timer.leftMs = std::max<qint64>(entry.keptLeftMs, 0);
        } else {
            continue;
        }
        timers.append(timer);
    }
    store->setForRecipe(m_recipeId, timers);
}

void CookModeState::forgetTimers() {
    if (RunningTimersController *store = m_found ? runningTimersStore() : nullptr)
        store->setForRecipe(m_recipeId, {});
}

// Brings back the saved countdowns, opens the view on the unfinished one that ends soonest, and
// only then decides which ended ones raise an alert, because that depends on the step being shown.
void CookModeState::restoreTimers() {
    RunningTimersController *store = runningTimersStore();
    if (!store)
        return;
    const QList<SavedTimer> saved = store->forRecipe(m_recipeId);
    if (saved.isEmpty())
        return;
    const QDateTime now = store->now();
    int openAt = -1;
    QDateTime soonest;
    m_restoring = true;
    for (const SavedTimer &timer : saved) {
        // This creates the countdown and its entry. A saved step that is out of range or has no
        // time in its text gives null and is skipped.
        QObject *countdown = timerFor(timer.step);
        if (!countdown ||
            countdown->metaObject()->indexOfMethod("restore(qint64,qint64,bool,bool)") < 0)
            continue;
        qint64 left = 0;
        bool running = false;
        bool finished = false;
        switch (timer.state) {
        case SavedTimer::State::Running:
            // No more than its length: an end further off means the wall clock was set back.
            left = std::min(now.msecsTo(timer.endsAt), timer.durationMs);
            running = left > 0;
            finished = !running;
            break;
        case SavedTimer::State::Paused:
            left = std::min(timer.leftMs, timer.durationMs);
            break;
        case SavedTimer::State::Ended:
            finished = true;
            break;
        }
        QMetaObject::invokeMethod(countdown, "restore", Q_ARG(qint64, timer.durationMs),
                                  Q_ARG(qint64, std::max<qint64>(left, 0)), Q_ARG(bool, running),
                                  Q_ARG(bool, finished));
        // Done after "restore", because a change signalled during that call runs keepState(),
        // which sets these same fields from the present time.
        for (Entry &entry : m_entries) {
            if (entry.countdown != countdown)
                continue;
            entry.changedAt = timer.savedAt;
            entry.endedBefore = finished;
            // The kept instant, not one recomputed from it: no drift from restart to restart.
            entry.endsAt = timer.state == SavedTimer::State::Paused ? QDateTime() : timer.endsAt;
        }
        // A paused timer is ranked as if it resumed now, so one paused with 30 seconds left comes
        // before one running with 60 seconds left.
        const QDateTime ends = finished ? QDateTime() : now.addMSecs(std::max<qint64>(left, 0));
        if (!finished && (openAt < 0 || ends < soonest)) {
            openAt = timer.step;
            soonest = ends;
        }
    }
    m_restoring = false;
    if (openAt >= 0 && openAt != m_current) {
        m_current = openAt;
        m_target = openAt;
        emit currentStepChanged();
        emit progressChanged();
    }
    bool alerts = false;
    for (Entry &entry : m_entries) {
        // An end on the step being shown needs no alert, and the save below then drops it from the
        // store.
        entry.alert = entry.finished && entry.endedBefore && entry.step != m_current;
        alerts = alerts || entry.alert;
    }
    rebuildStrip();
    if (alerts)
        emit timeUpStepsChanged();
    saveTimers();
}

void CookModeState::seeCurrentStep() {
    dismissTimeUp(m_current);
}

QString CookModeState::progressText() const {
    return m_steps.isEmpty() ? QString() : S::stepOf(m_current + 1, stepCount());
}

double CookModeState::progress() const {
    // The current step counts as reached: the first of four steps gives 0.25 and the last gives
    // 1.0.
    return m_steps.isEmpty() ? 0.0 : double(m_current + 1) / double(stepCount());
}

// Returns the countdown of a step, making it on the first request and giving the same one back
// afterwards. Null means that the index is out of range, the step's text holds no time, or the
// factory made nothing.
QObject *CookModeState::timerFor(int index) {
    if (index < 0 || index >= stepCount())
        return nullptr;
    const std::optional<StepTime> time = findStepTime(m_steps.at(index));
    if (!time)
        return nullptr;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.step == index)
            return entry.countdown;
    }
    if (!m_factory)
        return nullptr;
    const QString label = m_name + QStringLiteral(" · ") + S::stepOf(index + 1, stepCount());
    QObject *countdown = m_factory(time->duration, label, this);
    if (!countdown)
        return nullptr;
    countdown->setParent(this);
    // The view asks for it from QML; it stays ours.
    QQmlEngine::setObjectOwnership(countdown, QQmlEngine::CppOwnership);
    const QMetaObject *meta = countdown->metaObject();
    // The countdown is known only as a QObject, so its signal is found by name at run time. One
    // without changed() is still returned, but its entry is never updated.
    const int signal = meta->indexOfSignal("changed()");
    if (signal >= 0) {
        connect(countdown, meta->method(signal), this,
                metaObject()->method(metaObject()->indexOfSlot("onCountdownChanged()")));
    }
    m_entries.append({index, countdown, false, false});
    return countdown;
}

QList<QObject *> CookModeState::countdowns() const {
    QList<QObject *> out;
    for (const Entry &entry : m_entries)
        out.append(entry.countdown);
    return out;
}

void CookModeState::onCountdownChanged() {
    // All countdowns share this slot, so the sender tells which entry has changed.
    const QObject *countdown = sender();
    for (Entry &entry : m_entries) {
        if (entry.countdown != countdown)
            continue;
        const bool finished = readFlag(countdown, "finished");
        // A paused countdown is not active and leaves the strip, though it can still count in
        // runningCount().
        const bool active = finished || readFlag(countdown, "running");
        const bool newlyFinished = finished && !entry.finished;
        const int runningBefore = runningCount();
        entry.finished = finished;
        entry.started = readStarted(countdown);
        if (runningCount() != runningBefore)
            emit runningCountChanged();
        // Ticks that change only the time left leave the strip as it is.
        if (active != entry.active) {
            entry.active = active;
            rebuildStrip();
        }
        // During a restore the current step may still change, so restoreTimers() sets the alerts
        // itself at the end.
        if (!m_restoring) {
            // An alert is raised only at the moment a countdown finishes off the current step. It
            // then stays until dismissed, or until the countdown is no longer finished, as after a
            // restart.
            const bool alert =
                finished && (entry.alert || (newlyFinished && entry.step != m_current));
            if (alert != entry.alert) {
                entry.alert = alert;
                emit timeUpStepsChanged();
            }
            if (newlyFinished && entry.step != m_current)
                emit announcement(S::stepTimerChipFinished(entry.step + 1));
        }
        // Comes after the alert is set, because saveTimers() keeps a finished timer only while its
        // alert stands.
        keepState(entry, newlyFinished);
        return;
    }
}

void CookModeState::rebuildStrip() {
    QList<RunningTimersModel::Chip> chips;
    for (const Entry &entry : std::as_const(m_entries)) {
        // The current step is left out of the strip, so every change of m_current has to be
        // followed by a rebuild.
        if (entry.active && entry.step != m_current && entry.countdown)
            chips.append({entry.step, entry.countdown});
    }
    m_running->update(chips);
}

void CookModeState::goTo(int index) {
    if (index < 0 || index >= stepCount())
        return;
    // The target moves at once while m_current waits for settle(). Two quick calls of next() from
    // step 2 therefore ask for 3 and then 4, not for 3 twice.
    m_target = index;
    emit moveRequested(index);
}

void CookModeState::next() {
    goTo(m_target + 1);
}

void CookModeState::previous() {
    goTo(m_target - 1);
}

bool CookModeState::turnByWheel(int angleDeltaX) {
    constexpr int kNotch = 120;
    // A turn the other way starts afresh.
    if ((m_wheel > 0 && angleDeltaX < 0) || (m_wheel < 0 && angleDeltaX > 0))
        m_wheel = 0;
    // Small turns add up until they make a notch: 100 and then 100 gives 200, which is one step
    // back with 80 carried over. A following -30 drops the 80 and starts from -30.
    m_wheel += angleDeltaX;
    while (m_wheel >= kNotch) {
        m_wheel -= kNotch;
        previous();
    }
    while (m_wheel <= -kNotch) {
        m_wheel += kNotch;
        next();
    }
    return true;
}

void CookModeState::settle(int index) {
    if (index < 0 || index >= stepCount())
        return;
    // Set even when the step has not changed, so that a move which fell back to the same step does
    // not leave next() counting from the abandoned target.
    m_target = index;
    if (index == m_current)
        return;
    m_current = index;
    emit currentStepChanged();
    emit progressChanged();
    rebuildStrip();
    // Reaching a step counts as seeing that its time is up, so its alert goes away.
    seeCurrentStep();
}

void CookModeState::finish() {
    if (runningCount() > 0) {
        askToLeave(true);
        return;
    }
    leaveNow();
}

void CookModeState::leaveNow() {
    // The leave that follows is not held by the guard: either nothing is running or stopAndLeave()
    // has set m_leaving.
    forgetTimers();
    if (MessageHost *messages = MessageHost::instance())
        messages->show(QStringLiteral("Enjoy your bowl!"));
    Router *router = Router::instance();
    if (router && router->canGoBack())
        router->back();
}

void CookModeState::holdScreenAwake(bool hold) {
    // The pointer doubles as the record of whether a hold is in place, so repeated calls do not
    // inhibit or release twice. Where the platform has no inhibitor it stays null, and a later
    // release does nothing.
    if (hold == (m_inhibitor != nullptr))
        return;
    if (hold) {
        m_inhibitor = Platform::get().idleInhibitor;
        if (m_inhibitor)
            m_inhibitor->inhibit(QString::fromLatin1(kIdleReason));
    } else {
        std::exchange(m_inhibitor, nullptr)->release();
    }
}
