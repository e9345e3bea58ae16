#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <qqmlregistration.h>

#include <chrono>
#include <optional>

class CountdownClock;

// One kitchen timer: counts a duration down to zero, can be paused, resumed, extended by a
// minute and reset, and raises the time's-up alert when it ends. While running it ticks every
// 250 ms and recomputes the time left from the end instant, so late or skipped ticks never make
// it drift. Every change of its state emits changed(); views bind to its properties and are the
// only things that wake with it. Owned by the view that creates it.
class CountdownController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CountdownController)
    // Setting the duration configures a fresh countdown of that length (not running).
    Q_PROPERTY(int durationSeconds READ durationSeconds WRITE setDurationSeconds NOTIFY changed)
    Q_PROPERTY(double timeLeftSeconds READ timeLeftSeconds NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    // formatClock of the time left.
    Q_PROPERTY(QString clockText READ clockText NOTIFY changed)
    // What the time's-up notification names, e.g. "Timer: 10 minutes".
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    using Duration = std::chrono::nanoseconds;
    static constexpr std::chrono::milliseconds kTickInterval{250};

    explicit CountdownController(QObject *parent = nullptr);
    // `clock` must outlive the controller.
    CountdownController(Duration duration, CountdownClock &clock, QObject *parent = nullptr);
    ~CountdownController() override;

    [[nodiscard]] Duration duration() const { return m_duration; }
    [[nodiscard]] Duration timeLeft() const { return m_timeLeft; }
    [[nodiscard]] bool running() const { return m_endsAt.has_value(); }
    [[nodiscard]] bool finished() const { return m_finished; }
    [[nodiscard]] bool started() const;
    [[nodiscard]] bool tickerActive() const { return m_ticker.isActive(); }

    [[nodiscard]] int durationSeconds() const;
    void setDurationSeconds(int seconds);
    [[nodiscard]] double timeLeftSeconds() const;
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label);

    Q_INVOKABLE void start();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void addMinute();
    // Puts the countdown in a state kept from an earlier run: `durationMs` long with
    // `leftMs` left, running on from now or paused, or ended (left 0). It raises no alert: an
    // end that came while the program was closed is in the past.
    Q_INVOKABLE void restore(qint64 durationMs, qint64 leftMs, bool running, bool finished);
    // The time left at this instant, to the millisecond (timeLeft is as of the last tick).
    Q_INVOKABLE [[nodiscard]] qint64 millisecondsLeftNow() const;
    // Stops the ticker for good: nothing ticks, notifies or sounds afterwards. The owner calls
    // it when the view that showed the countdown goes away.
    Q_INVOKABLE void dispose();

    // One tick, as the ticker runs it; public so that a test moving its clock by hand need not
    // wait for the timer.
    void tick();

signals:
    void changed();
    void labelChanged();
    // The tick that reached the end, after the alert was raised.
    void timeUp();

private:
    void stopTicker();

    CountdownClock *m_clock;
    QTimer m_ticker;
    Duration m_duration{0};
    Duration m_timeLeft{0};
    std::optional<Duration> m_endsAt;
    QString m_label;
    bool m_finished = false;
    bool m_disposed = false;
};
