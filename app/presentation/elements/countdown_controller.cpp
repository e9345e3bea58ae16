/*
 * Runs a countdown from a stored end instant instead of counting ticks. m_endsAt holds a value
 * exactly while the countdown runs, so it doubles as the running flag, and m_timeLeft is the
 * remainder as last stored. start() and restore() turn the remainder into an end instant, and
 * tick() and pause() turn it back. stopTicker() clears the instant, so the remainder must be read
 * before that call.
 */
#include "countdown_controller.h"

#include "countdown_clock.h"
#include "services/time_up_alert.h"
#include "step_timer.h"

namespace {
constexpr std::chrono::seconds kMinute{60};
}

CountdownController::CountdownController(QObject *parent)
    : CountdownController(Duration{0}, CountdownClock::system(), parent) {}

CountdownController::CountdownController(Duration duration, CountdownClock &clock, QObject *parent)
    : QObject(parent), m_clock(&clock), m_duration(duration), m_timeLeft(duration) {
    m_ticker.setInterval(kTickInterval);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &CountdownController::tick);
}

CountdownController::~CountdownController() = default;

bool CountdownController::started() const {
    // The last test matters for a zero-length countdown: once ended, its 0 left equals its 0
    // duration, yet it has run.
    return running() || m_timeLeft != m_duration || m_finished;
}

int CountdownController::durationSeconds() const {
    return int(std::chrono::duration_cast<std::chrono::seconds>(m_duration).count());
}

void CountdownController::setDurationSeconds(int seconds) {
    const Duration duration = std::chrono::seconds(std::max(seconds, 0));
    // Setting the same length again still resets a countdown that has started.
    if (duration == m_duration && !started())
        return;
    stopTicker();
    m_duration = duration;
    m_timeLeft = duration;
    m_finished = false;
    emit changed();
}

double CountdownController::timeLeftSeconds() const {
    return std::chrono::duration<double>(m_timeLeft).count();
}

QString CountdownController::clockText() const {
    return formatClock(m_timeLeft);
}

void CountdownController::setLabel(const QString &label) {
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
}

void CountdownController::start() {
    if (running() || m_disposed)
        return;
    if (m_finished)
        reset();
    // Resuming works like starting: paused with 400 s left, the end lands 400 s from now, however
    // long the pause was.
    m_endsAt = m_clock->now() + m_timeLeft;
    m_ticker.start();
    emit changed();
}

void CountdownController::pause() {
    if (!running())
        return;
    m_timeLeft = *m_endsAt - m_clock->now();
    stopTicker();
    emit changed();
}

void CountdownController::reset() {
    stopTicker();
    m_timeLeft = m_duration;
    m_finished = false;
    emit changed();
}

void CountdownController::addMinute() {
    if (m_finished) {
        // Cleared before start(), which would otherwise reset to the full duration. An ended
        // 10-minute countdown becomes 11 minutes long with 60 s left.
        m_finished = false;
        m_timeLeft = kMinute;
        m_duration += kMinute;
        start();
        return;
    }
    m_duration += kMinute;
    // While running, moving the end is enough: the next tick derives m_timeLeft from it.
    if (running())
        *m_endsAt += kMinute;
    else
        m_timeLeft += kMinute;
    emit changed();
}

void CountdownController::restore(qint64 durationMs, qint64 leftMs, bool running, bool finished) {
    if (m_disposed)
        return;
    stopTicker();
    m_duration = std::chrono::milliseconds(std::max<qint64>(durationMs, 0));
    m_finished = finished;
    m_timeLeft =
        finished ? Duration::zero() : std::chrono::milliseconds(std::max<qint64>(leftMs, 0));
    if (running && !finished) {
        m_endsAt = m_clock->now() + m_timeLeft;
        m_ticker.start();
    }
    emit changed();
}

qint64 CountdownController::millisecondsLeftNow() const {
    const Duration left = running() ? *m_endsAt - m_clock->now() : m_timeLeft;
    return std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
}

void CountdownController::dispose() {
    stopTicker();
    // Makes start() and restore() return early from now on.
    m_disposed = true;
}

void CountdownController::tick() {
    if (!running())
        return;
    const Duration left = *m_endsAt - m_clock->now();
    if (left > Duration::zero()) {
        m_timeLeft = left;
        emit changed();
        return;
    }
    m_timeLeft = Duration::zero();
    m_finished = true;
    // Stopped before anything is announced, so slots of changed() already see an ended countdown.
    stopTicker();
    announceTimeUp(m_label);
    emit changed();
    emit timeUp();
}

void CountdownController::stopTicker() {
    m_ticker.stop();
    m_endsAt.reset();
}
