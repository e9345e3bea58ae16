/*
 * Keeps one flat list of saved countdowns for all recipes and writes it whole after a change.
 * Stale entries are filtered out at construction; afterwards cook mode replaces one recipe's
 * entries at a time, and the resume offer asks which recipe is most urgent.
 */
#include "running_timers_controller.h"

#include "data/user_data_repository.h"

RunningTimersController::RunningTimersController(UserDataRepository &repository, WallClock clock,
                                                 QObject *parent)
    : QObject(parent), m_repository(repository), m_clock(std::move(clock)) {
    const QList<SavedTimer> stored = repository.getRunningTimers();
    const QDateTime oldest = now().addSecs(-kKeepSeconds);
    for (const SavedTimer &timer : stored) {
        // An entry whose last event is exactly 24 hours old is kept; one of 25 hours is dropped.
        if (timer.lastEvent() >= oldest)
            m_value.append(timer);
    }
    // Writes back only if something was dropped.
    if (m_value.size() != stored.size())
        m_repository.setRunningTimers(m_value);
}

QDateTime RunningTimersController::now() const {
    return (m_clock ? m_clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

QList<SavedTimer> RunningTimersController::forRecipe(qint64 recipeId) const {
    QList<SavedTimer> out;
    for (const SavedTimer &timer : m_value) {
        if (timer.recipeId == recipeId)
            out.append(timer);
    }
    return out;
}

void RunningTimersController::setForRecipe(qint64 recipeId, const QList<SavedTimer> &timers) {
    if (forRecipe(recipeId) == timers)
        return;
    QList<SavedTimer> next;
    bool placed = false;
    for (const SavedTimer &timer : std::as_const(m_value)) {
        if (timer.recipeId != recipeId) {
            next.append(timer);
        } else if (!placed) {
            // The new entries go where the recipe's first one stood, and its other old ones
            // vanish: A1, B1, A2 with A3, A4 set for A becomes A3, A4, B1. An empty list just
            // removes them.
            next.append(timers);
            placed = true;
        }
    }
    if (!placed)
        next.append(timers);
    m_value = next;
    emit valueChanged();
    m_repository.setRunningTimers(next);
}

qint64 RunningTimersController::resumableRecipe() const {
    const QDateTime current = now();
    qint64 recipe = -1;
    QDateTime soonest;
    for (const SavedTimer &timer : m_value) {
        // Only the state decides: a running countdown whose end passed while the program was
        // closed still counts.
        if (timer.state == SavedTimer::State::Ended)
            continue;
        const QDateTime ends = timer.state == SavedTimer::State::Paused
                                   ? current.addMSecs(timer.leftMs)
                                   : timer.endsAt;
        // Paused with 90 s left loses to running with 60 s left. On a tie the earlier entry stays.
        if (recipe < 0 || ends < soonest) {
            recipe = timer.recipeId;
            soonest = ends;
        }
    }
    return recipe;
}
