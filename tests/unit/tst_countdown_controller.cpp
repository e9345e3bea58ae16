// The countdown against a clock the test moves by hand, and the time's-up alert against
// platform fakes.
#include "fakes/fake_platform.h"
#include "fakes/manual_clock.h"
#include "presentation/elements/countdown_clock.h"
#include "presentation/elements/countdown_controller.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <ctime>

using namespace std::chrono_literals;

namespace {

// Reads CLOCK_BOOTTIME straight from the system, without going through CountdownClock, so the last
// test has an independent reading to compare against. Seconds and nanoseconds are summed into one
// duration, which makes two readings directly comparable.
std::chrono::nanoseconds bootTime() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

} // namespace

// Most tests follow one pattern: build a countdown on the shared manual clock, advance the clock,
// then call tick() by hand. Advancing the clock alone changes nothing the countdown reports; a
// tick or a pause has to read it first.
class TestCountdownController final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newCountdownIsReady();
    void addMinuteKeepsReadyAndUntouched();
    void pauseKeepsTheTimeLeftToTheMicrosecond();
    void pauseAndResumeLoseNoTime();
    void clockDropsTheFraction_data();
    void clockDropsTheFraction();
    void ticksRecomputeFromTheEndSoLateTicksDoNotDrift();
    void runningOutFinishesOnceWithOneAlert();
    void startAfterFinishingRunsTheFullLength();
    void addMinuteWhenFinishedRunsOneMoreMinute();
    void addMinuteWhileRunningShowsFromTheNextTick();
    void ignoredCallsDoNotNotify_data();
    void ignoredCallsDoNotNotify();
    void shorterThanATickEndsAtTheFirstTick();
    void disposedCountdownNeverSounds();
    void settingTheDurationConfiguresAFreshCountdown();
    void notifiesOnlyWhenNoWindowIsActive();
    void realTickerEndsTheCountdown();
    void systemClockIsTheBootTimeClock();

private:
    ManualClock m_clock;
    FakeAlertSound m_sound;
    FakeNotifier m_notifier;
    FakeHaptics m_haptics;
    // Holds pointers to the three fakes above. Members are destroyed in reverse order, so
    // declaring it last lets it go before the fakes it points to.
    std::unique_ptr<ScopedPlatform> m_platform;
};

// Qt Test runs this before each test function and each data row on the same object, so counts left
// by one test would otherwise add to the next one's.
void TestCountdownController::init() {
    m_clock.reset();
    m_sound.plays = 0;
    m_notifier.sent.clear();
    m_haptics.impacts = 0;
    m_platform = std::make_unique<ScopedPlatform>(
        Platform{.alertSound = &m_sound, .notifier = &m_notifier, .haptics = &m_haptics});
}

// Ends the platform scope before the next init(). Without this, the assignment there would
// construct the new ScopedPlatform while the old one still existed.
void TestCountdownController::cleanup() {
    m_platform.reset();
}

// Ready means that running, finished and started are all false and the full duration is left.
void TestCountdownController::newCountdownIsReady() {
    CountdownController c(10min, m_clock);
    QCOMPARE(c.clockText(), QStringLiteral("10:00"));
    QVERIFY(!c.running());
    QVERIFY(!c.finished());
    QVERIFY(!c.started());
    QVERIFY(!c.tickerActive());
    QCOMPARE(c.timeLeft(), 10min);
}

void TestCountdownController::addMinuteKeepsReadyAndUntouched() {
    CountdownController c(10min, m_clock);
    QSignalSpy changed(&c, &CountdownController::changed);
    c.addMinute();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c.clockText(), QStringLiteral("11:00"));
    // The minute goes into the duration itself, not just into the time left, and that does not
    // count as starting.
    QCOMPARE(c.duration(), 11min);
    QVERIFY(!c.started());
    QVERIFY(!c.running());
}

void TestCountdownController::pauseKeepsTheTimeLeftToTheMicrosecond() {
    CountdownController c(10min, m_clock);
    c.start();
    QVERIFY(c.running());
    QVERIFY(c.tickerActive());
    // No tick comes between this step and the pause, so pause() has to read the clock itself. 600
    // s less 4.3 s leaves 595.7 s, shown as 9:55 once the fraction is dropped.
    m_clock.advance(4300ms);
    c.pause();
    QVERIFY(!c.running());
    QVERIFY(!c.tickerActive());
    QVERIFY(c.started());
    QCOMPARE(c.timeLeft(), 10min - 4300ms);
    QCOMPARE(c.clockText(), QStringLiteral("9:55"));
    c.reset();
    QCOMPARE(c.clockText(), QStringLiteral("10:00"));
    QVERIFY(!c.started());
}

void TestCountdownController::pauseAndResumeLoseNoTime() {
    CountdownController c(5min, m_clock);
    c.start();
    m_clock.advance(1234567us);
    c.pause();
    m_clock.advance(100s); // paused: does not count
    // Resuming has to set a new end from the time left. Keeping the old end would also charge the
    // 100 s spent paused; only 1.234567 s and 1 s may count.
    c.start();
    m_clock.advance(1s);
    c.tick();
    QCOMPARE(c.timeLeft(), 5min - 2234567us);
}

void TestCountdownController::clockDropsTheFraction_data() {
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("clock");
    QTest::newRow("just started") << qint64(1) << QStringLiteral("9:59");
    QTest::newRow("4.3 s") << qint64(4300) << QStringLiteral("9:55");
    // With 250 ms left the text already reads 0:00, yet the countdown is still running: the end is
    // decided by the time left, not by the text.
    QTest::newRow("a tick before the end") << qint64(599'750) << QStringLiteral("0:00");
    QTest::newRow("one second left") << qint64(599'000) << QStringLiteral("0:01");
}

void TestCountdownController::clockDropsTheFraction() {
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, clock);
    CountdownController c(10min, m_clock);
    c.start();
    m_clock.advance(std::chrono::milliseconds(elapsedMs));
    c.tick();
    QCOMPARE(c.clockText(), clock);
    QVERIFY(c.running());
}

void TestCountdownController::ticksRecomputeFromTheEndSoLateTicksDoNotDrift() {
    CountdownController c(2min, m_clock);
    c.start();
    // Ticks arrive late and irregularly; the time left is always the end minus now.
    for (const std::chrono::milliseconds gap : {250ms, 900ms, 3000ms, 10ms, 47000ms}) {
        // The gaps add up to 51.16 s, leaving 68.84 s. Taking a fixed step off per tick would
        // charge the 10 ms gap as much as the 47 s one.
        m_clock.advance(gap);
        c.tick();
    }
    QCOMPARE(c.timeLeft(), 2min - (250ms + 900ms + 3s + 10ms + 47s));
}

void TestCountdownController::runningOutFinishesOnceWithOneAlert() {
    CountdownController c(1min, m_clock);
    QSignalSpy timeUp(&c, &CountdownController::timeUp);
    c.start();
    m_clock.advance(59s);
    c.tick();
    QCOMPARE(m_sound.plays, 0);
    // Exactly zero time left already counts as finished; the clock need not pass the end.
    m_clock.advance(1s);
    c.tick();
    QVERIFY(c.finished());
    QVERIFY(!c.running());
    QVERIFY(!c.tickerActive());
    // A finished countdown still counts as started, which tells it apart from a ready one.
    QVERIFY(c.started());
    QCOMPARE(c.timeLeft(), 0ns);
    QCOMPARE(m_sound.plays, 1);
    QCOMPARE(m_haptics.impacts, 1);
    QCOMPARE(timeUp.count(), 1);
    // The stopped countdown stays quiet however long it is left alone.
    m_clock.advance(10min);
    c.tick();
    QCOMPARE(m_sound.plays, 1);
    QCOMPARE(timeUp.count(), 1);
}

void TestCountdownController::startAfterFinishingRunsTheFullLength() {
    CountdownController c(1min, m_clock);
    c.start();
    // Overshoots the end by a full minute. None of that may carry into the next run, which has 50
    // s left after its first 10 s.
    m_clock.advance(2min);
    c.tick();
    QVERIFY(c.finished());
    c.start();
    QVERIFY(c.running());
    QVERIFY(!c.finished());
    m_clock.advance(10s);
    c.tick();
    QCOMPARE(c.timeLeft(), 50s);
}

void TestCountdownController::addMinuteWhenFinishedRunsOneMoreMinute() {
    CountdownController c(10min, m_clock);
    c.start();
    m_clock.advance(10min);
    c.tick();
    QVERIFY(c.finished());
    // On a finished countdown this also starts it, with just the added minute to run. The duration
    // still grows from 10 to 11 minutes, which is why the later reset shows 11:00.
    c.addMinute();
    QVERIFY(c.running());
    QVERIFY(!c.finished());
    QCOMPARE(c.clockText(), QStringLiteral("1:00"));
    m_clock.advance(20s);
    c.tick();
    QCOMPARE(c.timeLeft(), 40s);
    c.reset();
    QCOMPARE(c.clockText(), QStringLiteral("11:00"));
    QVERIFY(!c.running());
}

void TestCountdownController::addMinuteWhileRunningShowsFromTheNextTick() {
    CountdownController c(10min, m_clock);
    c.start();
    m_clock.advance(30s);
    c.tick();
    QCOMPARE(c.clockText(), QStringLiteral("9:30"));
    c.addMinute();
    QVERIFY(c.running());
    QCOMPARE(c.duration(), 11min);
    // The clock has not moved since the last tick, so the step from 9:30 to 10:30 is the added
    // minute alone.
    c.tick();
    QCOMPARE(c.clockText(), QStringLiteral("10:30"));
}

void TestCountdownController::ignoredCallsDoNotNotify_data() {
    QTest::addColumn<bool>("runningFirst");
    QTest::addColumn<bool>("callStart");
    QTest::newRow("start while running") << true << true;
    QTest::newRow("pause while ready") << false << false;
}

void TestCountdownController::ignoredCallsDoNotNotify() {
    QFETCH(bool, runningFirst);
    QFETCH(bool, callStart);
    CountdownController c(3min, m_clock);
    if (runningFirst)
        c.start();
    const auto before = c.timeLeft();
    // Attached after the optional start, so the signal from a legitimate start is not counted.
    QSignalSpy changed(&c, &CountdownController::changed);
    m_clock.advance(5s);
    callStart ? c.start() : c.pause();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(c.running(), runningFirst);
    // Five seconds have passed, but the ignored call must not refresh the time left either, so it
    // still reads 3 minutes.
    QCOMPARE(c.timeLeft(), before);
}

void TestCountdownController::shorterThanATickEndsAtTheFirstTick() {
    CountdownController c(100ms, m_clock);
    c.start();
    // This step goes past the 100 ms end, so the tick must accept an overrun and finish.
    m_clock.advance(CountdownController::kTickInterval);
    c.tick();
    QVERIFY(c.finished());
    QCOMPARE(m_sound.plays, 1);
}

void TestCountdownController::disposedCountdownNeverSounds() {
    CountdownController c(1min, m_clock);
    c.start();
    c.dispose();
    QVERIFY(!c.tickerActive());
    m_clock.advance(5min);
    // The end has passed by now, but after dispose() neither a tick nor a new start may finish the
    // countdown or raise an alert.
    c.tick();
    c.start();
    c.tick();
    QCOMPARE(m_sound.plays, 0);
    QCOMPARE(m_notifier.sent.size(), 0);
    QVERIFY(!c.finished());
}

void TestCountdownController::settingTheDurationConfiguresAFreshCountdown() {
    CountdownController c(1min, m_clock);
    c.start();
    m_clock.advance(10s);
    // Replaces the run in progress: the 10 s already elapsed are dropped, so 150 s shows as 2:30
    // and not 2:20.
    c.setDurationSeconds(150);
    QVERIFY(!c.running());
    QVERIFY(!c.started());
    QCOMPARE(c.clockText(), QStringLiteral("2:30"));
    QCOMPARE(c.durationSeconds(), 150);
}

void TestCountdownController::notifiesOnlyWhenNoWindowIsActive() {
    CountdownController c(1min, m_clock);
    c.setLabel(QStringLiteral("Timer: 2–3 minutes"));

    // No window of the application is active: the notification goes out.
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
    c.start();
    m_clock.advance(1min);
    c.tick();
    QCOMPARE(m_notifier.sent.size(), 1);
    QCOMPARE(m_notifier.sent[0].summary, QStringLiteral("Time's up"));
    QCOMPARE(m_notifier.sent[0].body, QStringLiteral("Timer: 2–3 minutes"));

    // With the window in front, the panel shows it: sound only.
    QWindow window;
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    // Activation is asynchronous, so the window must be confirmed active before time runs out, or
    // the second alert could still send a notification.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    c.start();
    m_clock.advance(1min);
    c.tick();
    QVERIFY(c.finished());
    // Counts run over both halves of the test: one notification from the first run only, but a
    // sound from each.
    QCOMPARE(m_notifier.sent.size(), 1);
    QCOMPARE(m_sound.plays, 2);
}

void TestCountdownController::realTickerEndsTheCountdown() {
    // Built without the manual clock, so real time passes here. The wait runs the event loop that
    // lets the ticker fire, and returns at the signal; 10 s is only the upper limit.
    CountdownController c;
    c.setDurationSeconds(1);
    QSignalSpy timeUp(&c, &CountdownController::timeUp);
    c.start();
    QVERIFY(timeUp.wait(10000));
    QVERIFY(c.finished());
    QCOMPARE(c.clockText(), QStringLiteral("0:00"));
    QCOMPARE(m_sound.plays, 1);
}

void TestCountdownController::systemClockIsTheBootTimeClock() {
    // The boot-time clock differs from the monotonic one by the time spent suspended, and from
    // the wall clock by decades; the reading must fall between two boot-time readings.
    const auto before = bootTime();
    const auto now = CountdownClock::system().now();
    const auto after = bootTime();
    // Both bounds are inclusive because successive readings may be equal.
    QVERIFY(before <= now);
    QVERIFY(now <= after);
}

// A GUI application is needed here, since one test shows a window and asks for the focus window.
QTEST_MAIN(TestCountdownController)
#include "tst_countdown_controller.moc"
