/*
 * Holds one message and decides when it goes away. The show() overloads all end in the one taking
 * a std::function, which replaces the text, the action and the countdown together before it
 * signals. The timeout, a call from a view and trigger() all hide the message through dismiss().
 * The static functions share one host between C++ and QML.
 */
#include "message_host.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QtDebug>

namespace {
// Becomes null by itself when the host is deleted, so instance() does not return a dangling
// pointer.
QPointer<MessageHost> s_instance;
}

MessageHost::MessageHost(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &MessageHost::dismiss);
}

MessageHost::~MessageHost() = default;

void MessageHost::setTimeoutInterval(int ms) {
    ms = qMax(ms, 0);
    if (ms == m_timer.interval())
        return;
    // If a countdown is running, QTimer starts it again with the full new interval.
    m_timer.setInterval(ms);
    emit timeoutIntervalChanged();
}

void MessageHost::show(const QString &text) {
    show(text, QString(), std::function<void()>());
}

void MessageHost::show(const QString &text, const QString &actionLabel,
                       std::function<void()> action) {
    // Ends the countdown of the message being replaced, which could otherwise hide a new one that
    // has an action.
    m_timer.stop();
    m_hasAction = !actionLabel.isEmpty() && bool(action);
    m_action = m_hasAction ? std::move(action) : std::function<void()>();
    m_text = text;
    m_actionLabel = m_hasAction ? actionLabel : QString();
    m_visible = true;
    ++m_serial;
    if (!m_hasAction)
        m_timer.start();
    emit messageChanged();
}

void MessageHost::show(const QString &text, const QString &actionLabel, const QJSValue &action) {
    std::function<void()> run;
    // Anything but a function leaves run empty, and the message is then shown without an action.
    if (action.isCallable()) {
        run = [action]() mutable {
            const QJSValue result = action.call();
            if (result.isError())
                qWarning("Message action failed: %s", qPrintable(result.toString()));
        };
    }
    show(text, actionLabel, std::move(run));
}

void MessageHost::trigger() {
    if (!m_visible || !m_action)
        return;
    // Hide first: the action may show a message of its own, which must stay.
    std::function<void()> action = std::move(m_action);
    // dismiss() clears m_action, so the function has to be moved to the local variable before this
    // call.
    dismiss();
    action();
}

void MessageHost::dismiss() {
    m_timer.stop();
    m_action = nullptr;
    if (!m_visible)
        return;
    m_visible = false;
    emit messageChanged();
}

void MessageHost::setInstance(MessageHost *host) {
    s_instance = host;
    // Without this the QML engine could take the host as its own and delete it.
    if (host)
        QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
}

MessageHost *MessageHost::instance() {
    return s_instance;
}

MessageHost *MessageHost::create(QQmlEngine *qmlEngine, QJSEngine *) {
    if (s_instance)
        return s_instance;
    // No entry ran (a QML test): the engine owns a host of its own.
    auto *host = new MessageHost(qmlEngine);
    s_instance = host;
    return host;
}
