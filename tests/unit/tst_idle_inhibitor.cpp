// Idle inhibition against a private message bus with a fake desktop portal and a fake screen
// saver on it: which service is asked, and that every inhibition ends on the bus.
#include "fakes/fake_screen_saver.h"
#include "fakes/private_bus.h"
#include "services/dbus_idle_inhibitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Two separate connections to the same private bus, one for the fakes and one for the inhibitor,
// so that calls really travel over the bus although both ends live in this process.
const QString kServicesConnection = QStringLiteral("fake-desktop");
const QString kClientConnection = QStringLiteral("inhibitor-client");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Looks the connection up by name. Before init() has made it, the result is simply a connection
// that is not connected, which init() and cleanup() test for.
QDBusConnection services() {
    return QDBusConnection(kServicesConnection);
}

// Answers a call after `delayMs`, or at once for 0.
template <typename T> T answerLater(QDBusContext &context, int delayMs, const T &value) {
    if (delayMs == 0)
        return value;
    // Stops Qt from sending the return value as the reply when the slot returns, so the timer's
    // message is the one answer the caller gets.
    context.setDelayedReply(true);
    // The connection and the reply are captured by value because the call context is valid only
    // while the slot runs, and the timer fires after that.
    QTimer::singleShot(delayMs, [bus = context.connection(), reply = context.message().createReply(
                                                                 QVariant::fromValue(value))] {
        bus.send(reply);
    });
    // Needed by the signature alone: with a delayed reply Qt ignores what the slot returns.
    return value;
}

} // namespace

// The Request object a portal call leaves on the bus; Close ends the inhibition.
class FakeRequest final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    using QObject::QObject;
    // Set by Close and never reset. The object stays registered after that, so a test can still
    // see that the request was ended.
    bool closed = false;

public slots:
    void Close() { closed = true; }
};

// One record for each Inhibit call. The request belongs to the portal object as its QObject
// parent, so the pointer is valid as long as the portal lives.
struct PortalInhibition {
    uint flags = 0;
    QString reason;
    QString handle;
    FakeRequest *request = nullptr;
};

// QDBusContext gives the slot access to the message being handled and its connection, which
// Inhibit needs for the caller's name and for a late reply.
class FakeInhibitPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    using QObject::QObject;

    // Must be set before the inhibitor asks, since it is read while the call is handled.
    int delayMs = 0;
    QList<PortalInhibition> inhibitions;

    // Records are never removed, so the list's size counts the calls ever made and open() those
    // not yet closed. After two finished sessions the size is 2 and open() is 0.
    [[nodiscard]] int open() const {
        return int(std::count_if(inhibitions.cbegin(), inhibitions.cend(),
                                 [](const PortalInhibition &i) { return !i.request->closed; }));
    }

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options) {
        Q_UNUSED(window);
        // Object paths allow neither ':' nor '.', so the caller's unique name is rewritten:
        // ":1.42" becomes "1.42" and then "1_42".
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        PortalInhibition inhibition;
        inhibition.flags = flags;
        inhibition.reason = options.value(QStringLiteral("reason")).toString();
        // For the sender 1_42 and the token "abc" the path ends in /request/1_42/abc. Without a
        // token the number of earlier calls makes it unique: t0, then t1.
        inhibition.handle =
            kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
            (token.isEmpty() ? QStringLiteral("t%1").arg(inhibitions.size()) : token);
        inhibition.request = new FakeRequest(this);
        // Registered before the answer goes out, so a Close sent as soon as the handle arrives
        // finds its object. With a delay set, the inhibition already counts as open while the
        // client is still waiting.
        services().registerObject(inhibition.handle, inhibition.request,
                                  QDBusConnection::ExportAllSlots);
        inhibitions.append(inhibition);
        return answerLater(*this, delayMs, QDBusObjectPath(inhibition.handle));
    }
};

// A portal that is there but offers only another interface.
class FakeSettingsOnlyPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    using QObject::QObject;
public slots:
    QString ReadOne(const QString &, const QString &) { return {}; }
};

// init() and cleanup() run around each case and each data row. A case publishes the fakes it
// wants, creates an inhibitor on the client connection and then compares what the inhibitor
// reports with what the fakes recorded.
class TestIdleInhibitor final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void portalIsAskedFirstAndClosedOnRelease();
    void screenSaverWhenNoPortalCan_data();
    void screenSaverWhenNoPortalCan();
    void nothingWhereNeitherExists();
    void noBusDoesNothing();
    void releaseBeforeTheAnswerEndsItOnArrival_data();
    void releaseBeforeTheAnswerEndsItOnArrival();
    void nestedHoldersEndItOnlyAtTheLastRelease();
    void destroyingTheInhibitorEndsIt();

private:
    enum Portal { NoPortal, InhibitPortal, SettingsOnlyPortal };
    void publish(Portal portal, bool screenSaver);
    // Returns once the fake services have handled every call the client sent before: the bus
    // keeps order.
    static void roundTrip();
    // Waits until the inhibitor has an answer to its request.
    static void waitSettled(DBusIdleInhibitor &inhibitor);
    [[nodiscard]] static QDBusConnection client() { return QDBusConnection(kClientConnection); }

    PrivateBus m_bus;
    // Null unless publish() created them for the current case, so a case may touch only the fakes
    // it asked for.
    std::unique_ptr<FakeInhibitPortal> m_portal;
    std::unique_ptr<FakeSettingsOnlyPortal> m_settingsPortal;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;
};

// The bus starts with the first case that needs it; the noBus cases run without one.
void TestIdleInhibitor::init() {
    if (QByteArrayView(QTest::currentTestFunction()).startsWith("noBus"))
        return;
    const QString error = m_bus.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The services connection is kept from case to case, while the client's is opened afresh
    // because cleanup() closes it.
    if (!services().isConnected())
        QVERIFY(m_bus.connect(kServicesConnection).isConnected());
    QVERIFY(m_bus.connect(kClientConnection).isConnected());
}

void TestIdleInhibitor::cleanup() {
    QDBusConnection::disconnectFromBus(kClientConnection);
    QDBusConnection bus = services();
    if (bus.isConnected()) {
        // The names have to be given up here, as the connection outlives the case; otherwise the
        // next case would find a portal or screen saver it did not publish.
        bus.unregisterService(kPortalService);
        bus.unregisterService(kScreenSaverService);
        // The tree form also removes the request objects that Inhibit registered below the
        // portal's path.
        bus.unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
        bus.unregisterObject(kScreenSaverPath);
    }
    // Deleted after they are unregistered, so the bus connection does not refer to a fake that is
    // gone.
    m_portal.reset();
    m_settingsPortal.reset();
    m_screenSaver.reset();
}

void TestIdleInhibitor::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(kServicesConnection);
    m_bus.stop();
}

void TestIdleInhibitor::publish(Portal portal, bool screenSaver) {
    QDBusConnection bus = services();
    if (portal == InhibitPortal) {
        m_portal = std::make_unique<FakeInhibitPortal>();
        QVERIFY(bus.registerObject(kPortalPath, m_portal.get(), QDBusConnection::ExportAllSlots));
    } else if (portal == SettingsOnlyPortal) {
        // Takes the same path and service name as the full portal. The service is therefore found,
        // and it is the Inhibit call itself that fails.
        m_settingsPortal = std::make_unique<FakeSettingsOnlyPortal>();
        QVERIFY(bus.registerObject(kPortalPath, m_settingsPortal.get(),
                                   QDBusConnection::ExportAllSlots));
    }
    // The name is claimed after the object is in place, so whoever sees the service can already
    // call it.
    if (portal != NoPortal)
        QVERIFY(bus.registerService(kPortalService));
    if (screenSaver) {
        m_screenSaver = std::make_unique<FakeScreenSaver>();
        QVERIFY(m_screenSaver->publish(bus));
    }
}

void TestIdleInhibitor::roundTrip() {
    // Asynchronous because the fakes run in this same thread: a blocking call would keep the event
    // loop from delivering it to them. An error reply counts as finished too, and its content does
    // not matter.
    QDBusPendingCall call = client().asyncCall(QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 10000);
}

void TestIdleInhibitor::waitSettled(DBusIdleInhibitor &inhibitor) {
    // The macro keeps the event loop running between checks, which the fakes need to receive the
    // call and answer it.
    QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.asking(), 10000);
}

void TestIdleInhibitor::portalIsAskedFirstAndClosedOnRelease() {
    publish(InhibitPortal, true);
    DBusIdleInhibitor inhibitor(client());
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    waitSettled(inhibitor);
    QCOMPARE(inhibitor.backend(), DBusIdleInhibitor::Backend::Portal);
    QCOMPARE(m_portal->inhibitions.size(), 1);
    QCOMPARE(m_portal->inhibitions.first().flags, 8u); // idle, nothing else
    QCOMPARE(m_portal->inhibitions.first().reason, QStringLiteral("Cook mode is open"));
    QCOMPARE(m_portal->open(), 1);
    // Both services are on the bus, so zero calls here shows that the portal was preferred and the
    // screen saver was not asked as well.
    QCOMPARE(m_screenSaver->calls, 0);

    inhibitor.release();
    QVERIFY(!inhibitor.held());
    // held() drops as soon as release() returns, but the Close still has to cross the bus, hence
    // the retrying comparison.
    QTRY_COMPARE(m_portal->open(), 0);

    // A second session asks anew.
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    waitSettled(inhibitor);
    QCOMPARE(m_portal->open(), 1);
    inhibitor.release();
    QTRY_COMPARE(m_portal->open(), 0);
    QCOMPARE(m_portal->inhibitions.size(), 2);
}

void TestIdleInhibitor::screenSaverWhenNoPortalCan_data() {
    QTest::addColumn<int>("portal");
    QTest::newRow("no portal on the bus") << int(NoPortal);
    QTest::newRow("portal without Inhibit") << int(SettingsOnlyPortal);
}

void TestIdleInhibitor::screenSaverWhenNoPortalCan() {
    QFETCH(int, portal);
    publish(Portal(portal), true);
    DBusIdleInhibitor inhibitor(client());
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    waitSettled(inhibitor);
    QCOMPARE(inhibitor.backend(), DBusIdleInhibitor::Backend::ScreenSaver);
    QCOMPARE(m_screenSaver->active.size(), 1);
    QCOMPARE(m_screenSaver->reasons, QStringList{QStringLiteral("Cook mode is open")});

    inhibitor.release();
    QTRY_VERIFY(m_screenSaver->active.isEmpty());
    QVERIFY(!inhibitor.held());
}

void TestIdleInhibitor::nothingWhereNeitherExists() {
    DBusIdleInhibitor inhibitor(client());
    // Attached before inhibit() so that the signal can't slip past the spy.
    QSignalSpy settled(&inhibitor, &DBusIdleInhibitor::settled);
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    QVERIFY(settled.wait(10000));
    QVERIFY(!inhibitor.asking());
    QVERIFY(!inhibitor.held());
    // holders() counts the callers who asked, not what was granted: it is 1 here although held()
    // is false.
    QCOMPARE(inhibitor.holders(), 1);
    inhibitor.release();
    QCOMPARE(inhibitor.holders(), 0);
    // A release without a holder is ignored.
    inhibitor.release();
    QCOMPARE(inhibitor.holders(), 0);
}

void TestIdleInhibitor::noBusDoesNothing() {
    const QDBusConnection none(QStringLiteral("never-connected"));
    QVERIFY(!none.isConnected());
    DBusIdleInhibitor inhibitor(none);
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    // Checked without running the event loop: with no connection, inhibit() must not be left
    // waiting for an answer.
    QVERIFY(!inhibitor.asking());
    QVERIFY(!inhibitor.held());
    inhibitor.release();
}

void TestIdleInhibitor::releaseBeforeTheAnswerEndsItOnArrival_data() {
    QTest::addColumn<bool>("portal");
    QTest::newRow("slow portal") << true;
    QTest::newRow("slow screen saver") << false;
}

// Cook mode closed before the desktop answered: the inhibition it then grants is ended at once.
void TestIdleInhibitor::releaseBeforeTheAnswerEndsItOnArrival() {
    QFETCH(bool, portal);
    publish(portal ? InhibitPortal : NoPortal, true);
    // The delay goes to the service expected to be asked. The other row publishes no portal, so
    // there the request falls to the screen saver.
    if (portal)
        m_portal->delayMs = 300;
    else
        m_screenSaver->delayMs = 300;
    DBusIdleInhibitor inhibitor(client());
    inhibitor.inhibit(QStringLiteral("Cook mode is open"));
    QVERIFY(inhibitor.asking());
    // No handle or cookie has arrived yet, so nothing can be ended at this point. The inhibitor
    // has to remember the release and act on it when the answer comes.
    inhibitor.release();
    waitSettled(inhibitor);
    QVERIFY(!inhibitor.held());
    if (portal) {
        QCOMPARE(m_portal->inhibitions.size(), 1);
        QTRY_COMPARE(m_portal->open(), 0);
    } else {
        // Shows that the screen saver really was asked, so the empty list below means ended and
        // not never started.
        QCOMPARE(m_screenSaver->calls, 1);
        QTRY_VERIFY(m_screenSaver->active.isEmpty());
    }
}

void TestIdleInhibitor::nestedHoldersEndItOnlyAtTheLastRelease() {
    publish(InhibitPortal, false);
    DBusIdleInhibitor inhibitor(client());
    inhibitor.inhibit(QStringLiteral("first"));
    inhibitor.inhibit(QStringLiteral("second")); // while the first is still being asked
    waitSettled(inhibitor);
    // The second holder joins the request already under way instead of sending another.
    QCOMPARE(m_portal->inhibitions.size(), 1);
    inhibitor.release();
    QVERIFY(inhibitor.held());
    roundTrip(); // a Close sent by the release would have arrived before this answer
    QCOMPARE(m_portal->open(), 1);
    inhibitor.release();
    QTRY_COMPARE(m_portal->open(), 0);
}

void TestIdleInhibitor::destroyingTheInhibitorEndsIt() {
    publish(NoPortal, true);
    {
        // The inner scope destroys the inhibitor without a release(). The client connection stays
        // open until cleanup(), so the destructor's message can still be delivered.
        DBusIdleInhibitor inhibitor(client());
        inhibitor.inhibit(QStringLiteral("Cook mode is open"));
        waitSettled(inhibitor);
        QCOMPARE(m_screenSaver->active.size(), 1);
    }
    QTRY_VERIFY(m_screenSaver->active.isEmpty());
}

QTEST_GUILESS_MAIN(TestIdleInhibitor)
#include "tst_idle_inhibitor.moc"
