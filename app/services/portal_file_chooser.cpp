/*
 * Gets a save path from the desktop portal over D-Bus and hands it to a callback. Each request
 * sent to the portal has its own PortalSaveRequest, which takes over the callback and subscribes
 * to the answer before SaveFile goes out. The method's reply only names the request object; the
 * user's choice comes later in the Response signal and ends in finish(). Without a bus connection,
 * or when the call returns an error, the fallback supplies the path.
 */
#include "portal_file_chooser.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kFileChooser = u"org.freedesktop.portal.FileChooser"_s;
const QString kRequest = u"org.freedesktop.portal.Request"_s;

} // namespace

// One open SaveFile request: waits for the portal's Response signal on the request object and
// answers once.
class PortalSaveRequest final : public QObject {
    Q_OBJECT
public:
    // The parent is the chooser, so a request still open is destroyed with it; otherwise finish()
    // schedules the deletion.
    PortalSaveRequest(QDBusConnection bus, std::function<void(std::optional<QString>)> done,
                      QObject *parent)
        : QObject(parent), m_bus(std::move(bus)), m_done(std::move(done)) {}

    // Listens on `path`; a second call moves to another path (a portal that chose its own).
    bool listen(const QString &path) {
        if (path == m_path)
            return true;
        // The old subscription must go while m_path still names it, since disconnecting needs the
        // same path as connecting.
        stopListening();
        m_path = path;
        return m_bus.connect({}, m_path, kRequest, u"Response"_s, this,
                             SLOT(onResponse(uint, QVariantMap)));
    }

    void stopListening() {
        if (!m_path.isEmpty())
            m_bus.disconnect({}, m_path, kRequest, u"Response"_s, this,
                             SLOT(onResponse(uint, QVariantMap)));
        // An empty m_path means not subscribed, which makes a repeated call harmless.
        m_path.clear();
    }

    void finish(std::optional<QString> path) {
        stopListening();
        // Taking the callback out of m_done first means a second finish(), even one made from
        // inside the callback, finds nothing to call.
        if (auto done = std::exchange(m_done, nullptr))
            done(std::move(path));
        // Deletion waits for the event loop because this can run inside the object's own slot or
        // below its child watcher's signal.
        deleteLater();
    }

private slots:
    // 0: chosen; 1: cancelled; 2: ended another way.
    void onResponse(uint response, const QVariantMap &results) {
        std::optional<QString> path;
        if (response == 0) {
            const QStringList uris = results.value(u"uris"_s).toStringList();
            const QUrl url = uris.isEmpty() ? QUrl() : QUrl(uris.first());
            if (url.isLocalFile())
                path = url.toLocalFile();
        }
        finish(std::move(path));
    }

private:
    QDBusConnection m_bus;
    std::function<void(std::optional<QString>)> m_done;
    QString m_path;
};

PortalFileChooser::PortalFileChooser(Ask fallback, QDBusConnection bus, QObject *parent)
    : QObject(parent), m_fallback(std::move(fallback)), m_bus(std::move(bus)) {}

PortalFileChooser::~PortalFileChooser() = default;

void PortalFileChooser::chooseSaveFile(const QString &title, const QString &suggestedName,
                                       std::function<void(std::optional<QString>)> done) {
    const auto useFallback = [this, title, suggestedName](auto done) {
        if (m_fallback)
            m_fallback(title, suggestedName, std::move(done));
        else
            done(std::nullopt);
    };
    if (!m_bus.isConnected()) {
        useFallback(std::move(done));
        return;
    }

    // The portal names the request object after our bus name and this token; listening before
    // calling means its answer cannot come before we hear.
    const QString token = u"brothwell_save_%1"_s.arg(m_nextToken++);
    // For the bus name :1.42 and the first token, the path ends in /request/1_42/brothwell_save_1.
    // The counter keeps the paths of dialogs open at the same time apart.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    auto *request = new PortalSaveRequest(m_bus, std::move(done), this);
    request->listen(kPath + u"/request/"_s + sender + u'/' + token);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kFileChooser, u"SaveFile"_s);
    const QVariantMap options{
        {u"handle_token"_s, token}, {u"current_name"_s, suggestedName}, {u"modal"_s, true}};
    call << QString() << title << options;
    // As a child of the request, the watcher cannot outlive it, and the call itself does not
    // block.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), request);
    QPointer<PortalFileChooser> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [request, watcher, self, title, suggestedName] {
                watcher->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                if (reply.isError()) {
                    // No portal to ask: our own dialog answers in its place.
                    request->stopListening();
                    // The fallback may answer after the request is gone, so it holds a guarded
                    // pointer rather than a plain one.
                    auto forward = [request = QPointer<PortalSaveRequest>(request)](
                                       std::optional<QString> path) {
                        if (request)
                            request->finish(std::move(path));
                    };
                    if (self && self->m_fallback)
                        self->m_fallback(title, suggestedName, forward);
                    else
                        forward(std::nullopt);
                    return;
                }
                // Does nothing when the portal used the predicted path; otherwise the subscription
                // moves to the path it returned.
                request->listen(reply.value().path());
            });
}

#include "portal_file_chooser.moc"
