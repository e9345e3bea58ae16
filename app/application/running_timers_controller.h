#pragma once

#include "domain/saved_timer.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

class UserDataRepository;

// Cook mode's countdowns as they stand, kept under "running_timers" so that they outlive the
// program: a restart, a crash or a logout. Cook mode replaces a recipe's entries whenever one
// of its countdowns changes state (started, paused, resumed, extended, ended, dismissed) and
// clears them when the user leaves it; every change is written at once. Entries whose last
// event is more than a day old are dropped when the store is read.
//
// Times in the store are wall-clock UTC, as nothing else survives a restart. A wall clock set
// forward or back while the program was closed cannot be told from time passing; while it
// runs, the countdowns follow the monotonic clock and ignore the wall clock.
class RunningTimersController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunningTimersController)

public:
    using WallClock = std::function<QDateTime()>;
    static constexpr qint64 kKeepSeconds = 24 * 60 * 60;

    // `clock` gives the current wall-clock time (the system's when empty); tests pass their
    // own.
    explicit RunningTimersController(UserDataRepository &repository, WallClock clock = {},
                                     QObject *parent = nullptr);

    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] QList<SavedTimer> value() const { return m_value; }
    [[nodiscard]] QList<SavedTimer> forRecipe(qint64 recipeId) const;
    // Replaces the recipe's entries (their place among the others' is kept) and writes the
    // whole list when that changed anything.
    void setForRecipe(qint64 recipeId, const QList<SavedTimer> &timers);
    // The recipe cook mode would resume: of the entries still running or paused, the one that
    // ends first (a paused one as if resumed now); -1 when there is none.
    [[nodiscard]] qint64 resumableRecipe() const;

signals:
    void valueChanged();

private:
    UserDataRepository &m_repository;
    WallClock m_clock;
    QList<SavedTimer> m_value;
};
