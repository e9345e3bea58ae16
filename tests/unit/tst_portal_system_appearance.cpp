// The desktop-portal appearance against a private message bus with a fake portal on it.
#include "services/portal_system_appearance.h"

#include "fakes/private_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
// Portal and client each get a connection of their own to the private bus, so they are separate
// peers within one process.
const QString kPortalConnection = QStringLiteral("fake-portal");
const QString kClientConnection = QStringLiteral("appearance-client");

} // namespace

// The Settings interface of a desktop portal, with settings, age and speed chosen by the test.
// It lives on its own thread so that the application's blocking first read can be answered.
class FakePortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    using QObject::QObject;

    // Stores under group and key joined by a slash, as in
    // "org.freedesktop.appearance/color-scheme", and replaces an earlier value. The mutex is
    // needed because the test's thread writes while the portal's thread reads.
    void set(const QString &group, const QString &key, const QVariant &value) {
        QMutexLocker lock(&m_mutex);
        m_settings.insert(group + QLatin1Char('/') + key, value);
    }
    // Portals before version 2 have no ReadOne.
    void setHasReadOne(bool has) {
        QMutexLocker lock(&m_mutex);
        m_hasReadOne = has;
    }
    void setReplyDelayMs(int ms) {
        QMutexLocker lock(&m_mutex);
        m_delayMs = ms;
    }
    // Registration happens on the portal's own thread, where its calls are answered.
    bool publish() {
        // The lambda may write to this local because the blocking call returns only after it has
        // run. For the same reason this must be called from another thread than the portal's, or
        // it would wait for itself.
        bool ok = false;
        QMetaObject::invokeMethod(
            this,
            [this, &ok] {
                QDBusConnection bus(kPortalConnection);
                // The object comes first and the name second, so a client that sees the name finds
                // the object ready. Exporting the signals is what carries SettingChanged to the
                // bus.
                ok = bus.registerObject(kPath, this,
                                        QDBusConnection::ExportAllSlots |
                                            QDBusConnection::ExportAllSignals) &&
                     bus.registerService(kService);
            },
            Qt::BlockingQueuedConnection);
        return ok;
    }
    // The reverse order of publish(): the name goes before the object. cleanup() calls this even
    // if nothing was published, and then there is nothing to withdraw.
    void unpublish() {
        QMetaObject::invokeMethod(
            this,
            [] {
                QDBusConnection bus(kPortalConnection);
                bus.unregisterService(kService);
                bus.unregisterObject(kPath);
            },
            Qt::BlockingQueuedConnection);
    }
    void announce(const QString &group, const QString &key, const QVariant &value) {
        set(group, key, value);
        // The new value is stored first, so a read prompted by the signal already sees it. set()
        // has released the mutex by now; holding it here could deadlock with a read waiting for it
        // on the portal's thread.
        QMetaObject::invokeMethod(
            this, [=, this] { emit SettingChanged(group, key, QDBusVariant(value)); },
            Qt::BlockingQueuedConnection);
    }

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key) {
        QMutexLocker lock(&m_mutex);
        if (!m_hasReadOne) {
            // The error is the reply; the empty value returned after it is not sent.
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ReadOne"));
            return {};
        }
        return answer(group, key, false);
    }
    // The older call, which wraps its value once more: a stored 1 leaves ReadOne as a variant
    // holding 1, and Read as a variant holding a variant holding 1. A client has to unwrap both
    // forms.
    QDBusVariant Read(const QString &group, const QString &key) {
        QMutexLocker lock(&m_mutex);
        return answer(group, key, true);
    }

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // The caller must hold the mutex. It is not recursive, so locking it again here would hang.
    QDBusVariant answer(const QString &group, const QString &key, bool wrapTwice) {
        const auto found = m_settings.constFind(group + QLatin1Char('/') + key);
        if (found == m_settings.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        const QVariant value = wrapTwice ? QVariant::fromValue(QDBusVariant(*found)) : *found;
        if (m_delayMs == 0)
            return QDBusVariant(value);
        // Tells Qt not to send the return value. The reply and its connection are taken from the
        // call now, since the context is gone once the slot returns, and the timer sends them
        // later without blocking the portal's thread.
        setDelayedReply(true);
        QTimer::singleShot(m_delayMs, this,
                           [bus = connection(), reply = message().createReply(QVariant::fromValue(
                                                    QDBusVariant(value)))] { bus.send(reply); });
        return {};
    }

    QMutex m_mutex;
    QHash<QString, QVariant> m_settings;
    // By default the fake is a current portal that answers at once.
    bool m_hasReadOne = true;
    int m_delayMs = 0;
};

class TestPortalSystemAppearance final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void readsColorSchemeBeforeReturning_data();
    void readsColorSchemeBeforeReturning();
    void readsReducedMotion_data();
    void readsReducedMotion();
    void followsSettingChanged();
    void noPortalOnTheBusIsLight();
    void noBusIsLight();
    void slowPortalIsLightUntilItAnswers();

private:
    // Puts the fake portal on the bus under the portal's name.
    void startPortal();
    // Returns once every answer the portal sent the client so far has been handled: the bus
    // keeps order, so a round trip made now comes back after them.
    void settle();
    [[nodiscard]] QDBusConnection client() const { return QDBusConnection(kClientConnection); }

    PrivateBus m_bus;
    // Empty until the bus has been started.
    QString m_address;
    QThread m_portalThread;
    FakePortal *m_portal = nullptr; // lives on m_portalThread
};

void TestPortalSystemAppearance::initTestCase() {
    m_portalThread.start();
}

// The portal's connection is closed and its thread has ended before the bus goes away. The fake
// itself was already handed over for deletion by the last cleanup().
void TestPortalSystemAppearance::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(kPortalConnection);
    m_portalThread.quit();
    m_portalThread.wait();
    m_bus.stop();
}

// The bus starts with the first case that needs it; the noBus cases run without one.
void TestPortalSystemAppearance::init() {
    // The prefix is matched, so noBusIsLight is skipped while noPortalOnTheBusIsLight, which does
    // need a bus, is not.
    if (QByteArrayView(QTest::currentTestFunction()).startsWith("noBus"))
        return;
    if (m_address.isEmpty()) {
        const QString failure = m_bus.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_address = m_bus.address();
        // Made once and kept for the whole run, unlike the client's connection below, which is new
        // for each case so that no subscription or late reply reaches the next one.
        QVERIFY(QDBusConnection::connectToBus(m_address, kPortalConnection).isConnected());
    }
    QVERIFY(QDBusConnection::connectToBus(m_address, kClientConnection).isConnected());
    // A new fake for each case starts without settings and with default behaviour. It has no
    // parent, as an object with one cannot be moved to another thread.
    m_portal = new FakePortal;
    m_portal->moveToThread(&m_portalThread);
}

void TestPortalSystemAppearance::cleanup() {
    QDBusConnection::disconnectFromBus(kClientConnection);
    // Stays null in a case that ran without a bus.
    if (m_portal != nullptr) {
        m_portal->unpublish();
        // Queued to the portal's thread, where the object lives and where it must be deleted.
        QMetaObject::invokeMethod(m_portal, &QObject::deleteLater);
        m_portal = nullptr;
    }
}

void TestPortalSystemAppearance::startPortal() {
    QVERIFY(m_portal->publish());
}

void TestPortalSystemAppearance::settle() {
    // Answered by the portal object itself, in turn, unlike the bus's own Peer.Ping.
    QDBusMessage marker = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    // Asks for a setting no test stores, so the expected reply is the fake's own NotFound, which
    // also proves that the fake answered. That error is sent at once even with a reply delay, so
    // this cannot be used to wait for delayed answers.
    marker << QStringLiteral("org.example.test") << QStringLiteral("settle");
    QCOMPARE(client().call(marker).errorName(),
             QStringLiteral("org.freedesktop.portal.Error.NotFound"));
    // Handles the replies that have arrived; the second pass takes up events the first one may
    // have posted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TestPortalSystemAppearance::readsColorSchemeBeforeReturning_data() {
    QTest::addColumn<bool>("hasReadOne");
    QTest::addColumn<QVariant>("colorScheme"); // invalid: the portal does not have it
    QTest::addColumn<bool>("dark");

    QTest::newRow("prefer dark") << true << QVariant(1u) << true;
    QTest::newRow("prefer light") << true << QVariant(2u) << false;
    QTest::newRow("no preference") << true << QVariant(0u) << false;
    // A number outside the known values, like the string in the next row, must read as light and
    // not as dark.
    QTest::newRow("unknown value") << true << QVariant(7u) << false;
    QTest::newRow("not a number") << true << QVariant(QStringLiteral("dark")) << false;
    QTest::newRow("setting missing") << true << QVariant() << false;
    // With ReadOne refused, the value has to come through Read in its double wrapping.
    QTest::newRow("old portal, prefer dark") << false << QVariant(1u) << true;
    QTest::newRow("old portal, prefer light") << false << QVariant(2u) << false;
}

void TestPortalSystemAppearance::readsColorSchemeBeforeReturning() {
    QFETCH(bool, hasReadOne);
    QFETCH(QVariant, colorScheme);
    QFETCH(bool, dark);

    m_portal->setHasReadOne(hasReadOne);
    // An invalid value means the setting is left out, and the fake then answers NotFound.
    if (colorScheme.isValid())
        m_portal->set(kAppearance, QStringLiteral("color-scheme"), colorScheme);
    startPortal();

    // No event is processed between construction and the check, so the scheme must have been read
    // inside the constructor. That works because the fake answers on another thread.
    PortalSystemAppearance appearance(client());
    QCOMPARE(appearance.dark(), dark);
}

void TestPortalSystemAppearance::readsReducedMotion_data() {
    QTest::addColumn<QVariant>("reducedMotion");    // org.freedesktop.appearance
    QTest::addColumn<QVariant>("enableAnimations"); // GNOME's own
    QTest::addColumn<bool>("reduced");

    QTest::newRow("neither") << QVariant() << QVariant() << false;
    QTest::newRow("portal: reduce") << QVariant(1u) << QVariant() << true;
    QTest::newRow("portal: no preference") << QVariant(0u) << QVariant() << false;
    QTest::newRow("gnome: animations off") << QVariant() << QVariant(false) << true;
    QTest::newRow("gnome: animations on") << QVariant() << QVariant(true) << false;
    // The two sources have opposite senses: 1 asks for reduced motion in the first, false does so
    // in the second. Here the portal's 0 does not outweigh the animations being off.
    QTest::newRow("either is enough") << QVariant(0u) << QVariant(false) << true;
}

void TestPortalSystemAppearance::readsReducedMotion() {
    QFETCH(QVariant, reducedMotion);
    QFETCH(QVariant, enableAnimations);
    QFETCH(bool, reduced);

    if (reducedMotion.isValid())
        m_portal->set(kAppearance, QStringLiteral("reduced-motion"), reducedMotion);
    if (enableAnimations.isValid())
        m_portal->set(kGnome, QStringLiteral("enable-animations"), enableAnimations);
    startPortal();

    PortalSystemAppearance appearance(client());
    // Unlike the colour scheme, reduced motion is not expected right after construction, so the
    // answers are given time to arrive first.
    settle();
    QCOMPARE(appearance.reducedMotion(), reduced);
}

void TestPortalSystemAppearance::followsSettingChanged() {
    // Starts out light, so that the change to 1 is a real one and must be announced.
    m_portal->set(kAppearance, QStringLiteral("color-scheme"), 2u);
    startPortal();
    PortalSystemAppearance appearance(client());
    QVERIFY(!appearance.dark());
    QSignalSpy darkChanged(&appearance, &SystemAppearance::darkChanged);
    QSignalSpy motionChanged(&appearance, &SystemAppearance::reducedMotionChanged);

    m_portal->announce(kAppearance, QStringLiteral("color-scheme"), 1u);
    QTRY_COMPARE(darkChanged.count(), 1);
    QVERIFY(appearance.dark());

    // Other settings, and the same key in another group, leave the scheme alone.
    m_portal->announce(kAppearance, QStringLiteral("accent-color"), 2u);
    m_portal->announce(QStringLiteral("org.example"), QStringLiteral("color-scheme"), 2u);
    // Announced last on purpose. Signals arrive in the order they were sent, so once this one has
    // shown its effect the two before it have been handled too, and the dark count of 1 means they
    // were ignored.
    m_portal->announce(kAppearance, QStringLiteral("reduced-motion"), 1u);
    QTRY_COMPARE(motionChanged.count(), 1);
    QCOMPARE(darkChanged.count(), 1);
    QVERIFY(appearance.dark());
    QVERIFY(appearance.reducedMotion());

    // The way back to light must be followed as well, bringing the count to 2.
    m_portal->announce(kAppearance, QStringLiteral("color-scheme"), 2u);
    QTRY_COMPARE(darkChanged.count(), 2);
    QVERIFY(!appearance.dark());
}

void TestPortalSystemAppearance::noPortalOnTheBusIsLight() {
    // The bus is there but no one owns the portal's name, so the first read fails and both
    // defaults must hold.
    PortalSystemAppearance appearance(client());
    QVERIFY(!appearance.dark());
    QVERIFY(!appearance.reducedMotion());

    // A portal that starts later is followed from its first change on.
    startPortal();
    // The new portal has no colour scheme stored, so the one change counted comes from the
    // announcement below.
    QSignalSpy darkChanged(&appearance, &SystemAppearance::darkChanged);
    m_portal->announce(kAppearance, QStringLiteral("color-scheme"), 1u);
    QTRY_COMPARE(darkChanged.count(), 1);
    QVERIFY(appearance.dark());
}

void TestPortalSystemAppearance::noBusIsLight() {
    // A name that was never connected gives a disconnected connection, and the constructor must
    // cope with it.
    const QDBusConnection none(QStringLiteral("never-connected"));
    QVERIFY(!none.isConnected());
    PortalSystemAppearance appearance(none);
    QVERIFY(!appearance.dark());
    QVERIFY(!appearance.reducedMotion());
}

// A portal slower than the first read's patience (a desktop still starting) does not hold
// up the start; its answer is taken when it comes.
void TestPortalSystemAppearance::slowPortalIsLightUntilItAnswers() {
    m_portal->set(kAppearance, QStringLiteral("color-scheme"), 1u);
    // Measured from the client's own limit: the first read gives up, and the answer follows about
    // 700 ms later. The margin keeps the two apart on a slow machine.
    m_portal->setReplyDelayMs(PortalSystemAppearance::kFirstReadTimeoutMs + 700);
    startPortal();

    PortalSystemAppearance appearance(client());
    // Already constructed although the answer is still on its way, so the default must show here.
    QVERIFY(!appearance.dark());
    QSignalSpy darkChanged(&appearance, &SystemAppearance::darkChanged);
    QTRY_VERIFY_WITH_TIMEOUT(appearance.dark(), 10000);
    // The late answer brings a single change from light to dark, not a repeated one.
    QCOMPARE(darkChanged.count(), 1);
}

QTEST_GUILESS_MAIN(TestPortalSystemAppearance)
#include "tst_portal_system_appearance.moc"
