#include "single_instance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// org.freedesktop.Application, the interface launchers and docks call on a running
// application. Opening files and actions mean nothing to Brothwell: both raise the window.
class ApplicationAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance), m_instance(instance) {}

public slots:
    void Activate(const QVariantMap &platformData) { m_instance->activate(platformData); }
    void Open(const QStringList &, const QVariantMap &platformData) {
        m_instance->activate(platformData);
    }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &platformData) {
        m_instance->activate(platformData);
    }

private:
    SingleInstance *m_instance;
};

// What the launcher handed this start, passed on so that the desktop lets the running
// window come forward.
QVariantMap platformData() {
    QVariantMap data;
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    return data;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (m_lock >= 0)
        ::close(m_lock);
}

void SingleInstance::setActivate(std::function<void(const QVariantMap &)> activate) {
    m_activate = std::move(activate);
}

void SingleInstance::activate(const QVariantMap &platformData) {
    // Before the window exists there is nothing to raise: it is about to show anyway.
    if (m_activate)
        m_activate(platformData);
}

SingleInstance::Claim SingleInstance::claim(QString *message) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return claimLock(message);
    const QString name = QString::fromLatin1(kBusName);
    const QString path = QString::fromLatin1(kObjectPath);
    // Ready to answer before the name is ours: a second start may call at once.
    new ApplicationAdaptor(this);
    bus.registerObject(path, this);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::First;
    if (!reply.isValid()) {
        // A bus that refuses the name (a policy) guards nothing: the lock does.
        bus.unregisterObject(path);
        return claimLock(message);
    }
    bus.unregisterObject(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        name, path, QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    call << platformData();
    const QDBusMessage answer = bus.call(call, QDBus::Block, 10000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        *message = QStringLiteral("Brothwell is already running, but its window did not come "
                                  "forward: %1")
                       .arg(answer.errorMessage());
        return Claim::Failed;
    }
    return Claim::HandedOver;
}

SingleInstance::Claim SingleInstance::claimLock(QString *message) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.startsWith(u'/') || !QDir(runtime).exists()) {
        qWarning("No session bus and no XDG_RUNTIME_DIR: a second Brothwell could start "
                 "beside this one.");
        return Claim::First;
    }
    const QByteArray path =
        QFile::encodeName(runtime + QStringLiteral("/io.quillfern.Brothwell.lock"));
    m_lock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (m_lock < 0) {
        qWarning("Could not open %s: %s", path.constData(), std::strerror(errno));
        return Claim::First;
    }
    // The system drops it when this copy ends, however it ends.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return Claim::First;
    const int error = errno;
    ::close(m_lock);
    m_lock = -1;
    if (error != EWOULDBLOCK)
        return Claim::First;
    *message = QStringLiteral("Brothwell is already running in this session.");
    return Claim::Running;
}

#include "single_instance.moc"
