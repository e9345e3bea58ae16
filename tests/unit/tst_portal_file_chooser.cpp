// The desktop portal's save dialog against a private message bus with a fake portal on it,
// and the fall-back to our own dialog where no portal answers.
#include "services/portal_file_chooser.h"

#include "fakes/private_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
// Two connections to the same private bus, each with a unique name of its own, so portal and
// client meet as separate peers although both live in this process.
const QString kPortalConnection = u"fake-file-portal"_s;
const QString kClientConnection = u"file-chooser-client"_s;

} // namespace

// FileChooser.SaveFile answered with the response code and file URI the test chose, on the
// request object the portal's rules name.
class FakeFileChooserPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    using QObject::QObject;

    // This and the URI are set by the test before each request and read when the delayed answer
    // goes out; the title and options below record what the last request carried.
    uint response = 0;
    QString uri;
    QString title;
    QVariantMap options;

public slots:
    QDBusObjectPath SaveFile(const QString &, const QString &dialogTitle,
                             const QVariantMap &dialogOptions) {
        title = dialogTitle;
        options = dialogOptions;
        // The request path is built from the caller's unique name and its token. A caller ":1.42"
        // loses the colon and has its dot replaced, giving "1_42"; with the token "t7" the path
        // ends in "/request/1_42/t7". The client can work out the same path beforehand and listen
        // there before it calls.
        QString sender = message().service().mid(1);
        sender.replace(u'.', u'_');
        const QString path = kPath + u"/request/"_s + sender + u'/' +
                             dialogOptions.value(u"handle_token"_s).toString();
        // The answer comes later, as from a dialog the user closes.
        QTimer::singleShot(0, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            QVariantMap results;
            // A cancelled dialog sends its code with no "uris" entry at all.
            if (!uri.isEmpty())
                results.insert(u"uris"_s, QStringList{uri});
            signal << response << results;
            // The call being answered is over by now, so the connection is looked up by its name
            // and not taken from the call's context.
            QDBusConnection(kPortalConnection).send(signal);
        });
        return QDBusObjectPath(path);
    }
};

class TstPortalFileChooser final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void withoutPortalOurDialogAsks();

private:
    PrivateBus m_bus;
    // Lives on the test's own thread and answers from its event loop, so the tests have to wait
    // with that loop running.
    FakeFileChooserPortal m_portal;
};

void TstPortalFileChooser::initTestCase() {
    const QString failure = m_bus.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(m_bus.connect(kPortalConnection).isConnected());
    QVERIFY(m_bus.connect(kClientConnection).isConnected());
}

void TstPortalFileChooser::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(kClientConnection);
    QDBusConnection::disconnectFromBus(kPortalConnection);
    m_bus.stop();
}

void TstPortalFileChooser::answers_data() {
    QTest::addColumn<uint>("response");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("chosen"); // empty: nothing
    // The chosen URI must come back as a local path with %20 decoded. In the last row the portal
    // reports success, yet a web address has no local path, so it counts as nothing chosen.
    QTest::newRow("chosen") << 0u << u"file:///home/cook/My%20bowls/Miso%20Ramen.pdf"_s
                            << u"/home/cook/My bowls/Miso Ramen.pdf"_s;
    QTest::newRow("cancelled") << 1u << QString() << QString();
    QTest::newRow("ended another way") << 2u << QString() << QString();
    QTest::newRow("not a local file") << 0u << u"https://example.com/x.pdf"_s << QString();
}

void TstPortalFileChooser::answers() {
    QFETCH(uint, response);
    QFETCH(QString, uri);
    QFETCH(QString, chosen);
    QDBusConnection portalBus(kPortalConnection);
    // The object is exported before the service name is taken, so whoever finds the name finds the
    // object too.
    QVERIFY(portalBus.registerObject(kPath, &m_portal, QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus.registerService(kService));
    m_portal.response = response;
    m_portal.uri = uri;

    int fallbacks = 0;
    // The fall-back must stay unused here. It still calls done(), so that a wrong turn into it
    // ends the wait at once and shows up in the count instead of as a timeout.
    PortalFileChooser chooser(
        [&fallbacks](const QString &, const QString &, auto done) {
            ++fallbacks;
            done(std::nullopt);
        },
        QDBusConnection(kClientConnection));
    // The outer optional says whether the callback has run, the inner one whether it brought a
    // path. A cancelled dialog fills the outer one with an empty inner one, which ends the wait.
    std::optional<std::optional<QString>> answer;
    chooser.chooseSaveFile(u"Save as PDF"_s, u"Miso Ramen.pdf"_s,
                           [&answer](std::optional<QString> path) { answer = path; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
    // Taken down before the comparisons, so a failed one does not leave the portal up for the next
    // row or for the case that needs it absent.
    portalBus.unregisterService(kService);
    portalBus.unregisterObject(kPath);

    QCOMPARE(answer->value_or(QString()), chosen);
    // Tells no path apart from an empty path, which value_or() above turns into the same string.
    QCOMPARE(answer->has_value(), !chosen.isEmpty());
    QCOMPARE(fallbacks, 0);
    QCOMPARE(m_portal.title, u"Save as PDF"_s);
    QCOMPARE(m_portal.options.value(u"current_name"_s).toString(), u"Miso Ramen.pdf"_s);
    QVERIFY(m_portal.options.value(u"modal"_s).toBool());
}

// The client is on the bus here, but nobody owns the portal's name, so the request fails and the
// chooser must hand title and file name on unchanged, once.
void TstPortalFileChooser::withoutPortalOurDialogAsks() {
    QStringList asked;
    PortalFileChooser chooser(
        [&asked](const QString &title, const QString &name, auto done) {
            asked << title << name;
            done(u"/tmp/chosen.pdf"_s);
        },
        QDBusConnection(kClientConnection));
    std::optional<std::optional<QString>> answer;
    chooser.chooseSaveFile(u"Save as PDF"_s, u"Pho.pdf"_s,
                           [&answer](std::optional<QString> path) { answer = path; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
    QCOMPARE(asked, (QStringList{u"Save as PDF"_s, u"Pho.pdf"_s}));
    QCOMPARE(answer->value_or(QString()), u"/tmp/chosen.pdf"_s);

    // No bus at all: our dialog at once.
    PortalFileChooser offline(
        [&asked](const QString &, const QString &name, auto done) {
            asked << name;
            done(std::nullopt);
        },
        QDBusConnection(u"never-connected"_s));
    // Turns true only if the callback runs and brings no path.
    bool called = false;
    offline.chooseSaveFile(u"Save as PDF"_s, u"Udon.pdf"_s,
                           [&called](std::optional<QString> path) { called = !path; });
    // No event loop has run since the request, so the fall-back must have been asked and answered
    // within chooseSaveFile() itself.
    QVERIFY(called);
    QCOMPARE(asked.last(), u"Udon.pdf"_s);
}

QTEST_GUILESS_MAIN(TstPortalFileChooser)
#include "tst_portal_file_chooser.moc"
