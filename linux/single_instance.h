#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// One Brothwell per user session, by the desktop's convention: the first copy owns the bus
// name io.quillfern.Brothwell (the launcher entry's id) on the session bus and answers
// org.freedesktop.Application.Activate by raising its window; a later start asks it to and
// exits. Without a session bus, a lock on a file in $XDG_RUNTIME_DIR keeps the turn; the
// later start can only say that the first one runs.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    static constexpr const char *kBusName = "io.quillfern.Brothwell";
    static constexpr const char *kObjectPath = "/io/quillfern/Brothwell";

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,      // this copy runs the window
        HandedOver, // the running copy was asked to show its window; this one exits 0
        Running,    // another copy holds the lock and could not be asked; exits 0
        Failed,     // the running copy did not answer; exits 1
    };
    // message: what to tell the user when this copy does not go on.
    Claim claim(QString *message);

    // What Activate does in the first copy: show and raise the window. platformData may
    // carry "activation-token" or "desktop-startup-id" from the launcher.
    void setActivate(std::function<void(const QVariantMap &platformData)> activate);
    void activate(const QVariantMap &platformData);

private:
    Claim claimLock(QString *message);

    std::function<void(const QVariantMap &)> m_activate;
    int m_lock = -1;
};
