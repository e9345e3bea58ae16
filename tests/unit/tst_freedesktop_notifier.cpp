// Desktop notifications against a private message bus with a fake notification service.
#include "fakes/fake_notifications.h"
#include "fakes/fake_platform.h"
#include "fakes/manual_clock.h"
#include "fakes/private_bus.h"
#include "presentation/elements/countdown_clock.h"
#include "presentation/elements/countdown_controller.h"
#include "services/freedesktop_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kService = QString::fromLatin1(FakeNotifications::kService);
const QString kPath = QString::fromLatin1(FakeNotifications::kPath);
// Service and notifier get separate named connections, so their messages travel over the private
// bus as between two programs.
const QString kServiceConnection = QStringLiteral("fake-notifications");
const QString kClientConnection = QStringLiteral("notifier-client");

} // namespace

// Each case, and each data row, gets a new fake service and new connections from init() and gives
// them up in cleanup(), while the bus process is shared until cleanupTestCase(). Cases publish the
// service themselves, since some need a bus without it.
class TestFreedesktopNotifier final : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init();
    void cleanup();

    void sendsTheNotificationToTheService();
    void bodyIsEscapedOnlyForMarkupServers_data();
    void bodyIsEscapedOnlyForMarkupServers();
    void countdownEndingBehindOtherWindowsNotifies();
    void noServiceOnTheBusIsQuiet();
    void notifierGoneBeforeTheServerAnswers();
    void noBusIsQuiet();

private:
    void publishService();
    // Returns after the bus has passed on everything the client sent so far: the bus keeps
    // order, and the service's connection handles its messages in turn.
    void settle();
    // Looks up the connection init() opened under this name; it does not open one itself.
    [[nodiscard]] QDBusConnection client() const { return QDBusConnection(kClientConnection); }

    PrivateBus m_bus;
    // Owned here: created in init() and deleted in cleanup(), so the recorded calls start empty
    // for every case and data row.
    FakeNotifications *m_service = nullptr;
};

void TestFreedesktopNotifier::cleanupTestCase() {
    m_bus.stop();
}

// The bus starts with the first case that needs it; the noBus cases run without one.
void TestFreedesktopNotifier::init() {
    m_service = new FakeNotifications;
    // The choice hangs on the function's name, so a new case that must run without a bus has to
    // start with "noBus". The fake service is made before this return because those cases also
    // inspect its calls.
    if (QByteArrayView(QTest::currentTestFunction()).startsWith("noBus"))
        return;
    const QString failure = m_bus.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(QDBusConnection::connectToBus(m_bus.address(), kServiceConnection).isConnected());
    QVERIFY(QDBusConnection::connectToBus(m_bus.address(), kClientConnection).isConnected());
}

void TestFreedesktopNotifier::cleanup() {
    QDBusConnection bus(kServiceConnection);
    // False after the noBus cases, which never opened this connection. Otherwise the name and path
    // are given up while the service object still exists.
    if (bus.isConnected()) {
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(kServiceConnection);
    QDBusConnection::disconnectFromBus(kClientConnection);
    delete m_service;
    m_service = nullptr;
}

// Must run before notify() in cases that expect a call to be recorded.
void TestFreedesktopNotifier::publishService() {
    QVERIFY(m_service->publish(QDBusConnection(kServiceConnection)));
}

void TestFreedesktopNotifier::settle() {
    // A ping to the service's own connection comes back after it has read what came before.
    const QString serviceName = QDBusConnection(kServiceConnection).baseService();
    // Addressed to the connection's unique name rather than kService, so it also works where no
    // notification service was published.
    QDBusMessage ping = QDBusMessage::createMethodCall(serviceName, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    QCOMPARE(client().call(ping).type(), QDBusMessage::ReplyMessage);
    // The blocking call does not run this thread's event loop, so whatever was queued for objects
    // here is delivered now.
    QCoreApplication::processEvents();
}

void TestFreedesktopNotifier::sendsTheNotificationToTheService() {
    // Set before notifying because the desktop-entry hint checked below has to carry this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.quillfern.Brothwell"));
    publishService();
    FreedesktopNotifier notifier(client());
    notifier.notify(QStringLiteral("Time's up"), QStringLiteral("Timer: 2–3 minutes"));
    // Sending is asynchronous: the server's capabilities are asked for first and the notification
    // follows the answer, so the case polls with a running event loop.
    QTRY_COMPARE(m_service->calls.size(), 1);
    const auto &call = m_service->calls.first();
    QCOMPARE(call.appName, QStringLiteral("Brothwell"));
    // Zero asks for a new notification instead of replacing an earlier one; the timeout of -1
    // below leaves the expiry to the server.
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.summary, QStringLiteral("Time's up"));
    QCOMPARE(call.body, QStringLiteral("Timer: 2–3 minutes"));
    QVERIFY(call.actions.isEmpty());
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("io.quillfern.Brothwell"));
    QCOMPARE(call.hints.value(QStringLiteral("suppress-sound")).toBool(), true);
    QCOMPARE(call.expireTimeout, -1);
}

void TestFreedesktopNotifier::bodyIsEscapedOnlyForMarkupServers_data() {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("sent");
    // Holds "<", ">" and "&", so the two servers must receive different text: the plain one gets
    // it untouched, as escapes would show up literally there.
    const QString label = QStringLiteral("Timer: <b>5</b> & 6 minutes");
    QTest::newRow("plain server") << QStringList{QStringLiteral("body")} << label << label;
    QTest::newRow("markup server")
        << QStringList{QStringLiteral("body"), QStringLiteral("body-markup")} << label
        << QStringLiteral("Timer: &lt;b&gt;5&lt;/b&gt; &amp; 6 minutes");
    QTest::newRow("markup server, nothing to escape")
        << QStringList{QStringLiteral("body-markup")} << QStringLiteral("Timer: 8 minutes")
        << QStringLiteral("Timer: 8 minutes");
}

void TestFreedesktopNotifier::bodyIsEscapedOnlyForMarkupServers() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    QFETCH(QString, sent);
    // Set before the service is published and the notifier asks, since the answer decides whether
    // the body is escaped.
    m_service->capabilities = capabilities;
    publishService();
    FreedesktopNotifier notifier(client());
    notifier.notify(QStringLiteral("Time's up"), body);
    QTRY_COMPARE(m_service->calls.size(), 1);
    QCOMPARE(m_service->calls.first().body, sent);
    QCOMPARE(m_service->calls.first().summary, QStringLiteral("Time's up"));
}

void TestFreedesktopNotifier::countdownEndingBehindOtherWindowsNotifies() {
    publishService();
    FreedesktopNotifier notifier(client());
    FakeAlertSound sound;
    // Declared after the sound and the notifier it points to, so it is destroyed before them.
    ScopedPlatform platform(Platform{.alertSound = &sound, .notifier = &notifier});
    // No window is opened here, so none has focus, which stands for the application being behind
    // others.
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);

    ManualClock clock;
    CountdownController countdown(10min, clock);
    countdown.setLabel(QStringLiteral("Timer: 10 minutes"));
    countdown.start();
    // One jump over the whole ten minutes and a single tick are enough to finish the countdown; no
    // real time passes.
    clock.advance(10min);
    countdown.tick();
    QVERIFY(countdown.finished());
    // The sound is checked at once because it plays within the tick, while the notification still
    // has to cross the bus.
    QCOMPARE(sound.plays, 1);
    QTRY_COMPARE(m_service->calls.size(), 1);
    QCOMPARE(m_service->calls.first().summary, QStringLiteral("Time's up"));
    QCOMPARE(m_service->calls.first().body, QStringLiteral("Timer: 10 minutes"));
}

void TestFreedesktopNotifier::noServiceOnTheBusIsQuiet() {
    // The case means something only if nobody owns the name, neither a service left from an
    // earlier case nor one the bus started with.
    QVERIFY(!client().interface()->isServiceRegistered(kService));
    // Any warning from here to the end of the case fails it, which is how "quiet" is tested.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    FreedesktopNotifier notifier(client());
    notifier.notify(QStringLiteral("Time's up"), QStringLiteral("Timer: 1 minute"));
    settle();
    // The error reply has come and gone without a word; the connection is still usable.
    QVERIFY(client().isConnected());
    QVERIFY(m_service->calls.isEmpty());
}

void TestFreedesktopNotifier::notifierGoneBeforeTheServerAnswers() {
    publishService();
    {
        // The scope destroys the notifier right after it has sent its question, before the event
        // loop can deliver an answer.
        FreedesktopNotifier notifier(client());
        notifier.notify(QStringLiteral("Time's up"), QStringLiteral("Timer: 1 minute"));
    }
    // The capabilities answer arrives after the notifier is gone; nothing is sent.
    settle();
    // The first round trip covers the question and its answer, the second anything that a late
    // answer might still have caused to be sent.
    settle();
    QVERIFY(m_service->calls.isEmpty());
}

void TestFreedesktopNotifier::noBusIsQuiet() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // A name under which nothing was opened gives a disconnected connection, so notify() has to
    // cope without a bus and without a warning.
    FreedesktopNotifier notifier(QDBusConnection(QStringLiteral("never-connected")));
    notifier.notify(QStringLiteral("Time's up"), QStringLiteral("Timer: 1 minute"));
    QCoreApplication::processEvents();
    QVERIFY(m_service->calls.isEmpty());
}

// Creates a GUI application, which the desktop file name and the focus window used above belong
// to.
QTEST_MAIN(TestFreedesktopNotifier)
#include "tst_freedesktop_notifier.moc"
