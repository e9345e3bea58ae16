#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QQmlEngine;

// The one transient message of the window. At most one message is visible: showing a message
// replaces the one showing now at once, dropping its action. A message without an action goes
// away by itself after timeoutInterval; one with an action stays until the action is taken,
// it is dismissed or it is replaced, so only the latest action can ever run.
// QML: the singleton `Messages` (qml_singletons.h).
class MessageHost final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY messageChanged)
    Q_PROPERTY(QString text READ text NOTIFY messageChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY messageChanged)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY messageChanged)
    Q_PROPERTY(int serial READ serial NOTIFY messageChanged)
    Q_PROPERTY(int timeoutInterval READ timeoutInterval WRITE setTimeoutInterval NOTIFY
                   timeoutIntervalChanged)
public:
    static constexpr int kDefaultTimeoutMs = 4000;

    explicit MessageHost(QObject *parent = nullptr);
    ~MessageHost() override;
    Q_DISABLE_COPY_MOVE(MessageHost)

    [[nodiscard]] bool isVisible() const { return m_visible; }
    // The text and label stay readable after the message is hidden so that a view can fade
    // the last message out.
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QString actionLabel() const { return m_actionLabel; }
    [[nodiscard]] bool hasAction() const { return m_hasAction; }
    // Changes with every message shown, even one with the same text.
    [[nodiscard]] int serial() const { return m_serial; }
    [[nodiscard]] int timeoutInterval() const { return m_timer.interval(); }
    // Milliseconds until the visible message hides itself; -1 when nothing will hide it (no
    // message, or one with an action).
    [[nodiscard]] int timeoutRemaining() const { return m_timer.remainingTime(); }
    void setTimeoutInterval(int ms);

    // A message without an action.
    Q_INVOKABLE void show(const QString &text);
    // A message with an action. An empty label or an empty action makes a message without
    // one (which times out), as no button could be offered.
    void show(const QString &text, const QString &actionLabel, std::function<void()> action);
    // For QML: `action` is a JavaScript function.
    Q_INVOKABLE void show(const QString &text, const QString &actionLabel, const QJSValue &action);

    // Runs the visible message's action after hiding the message; nothing when no message
    // with an action is visible.
    Q_INVOKABLE void trigger();
    Q_INVOKABLE void dismiss();

    static void setInstance(MessageHost *host);
    [[nodiscard]] static MessageHost *instance();
    static MessageHost *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void messageChanged();
    void timeoutIntervalChanged();

private:
    QTimer m_timer;
    std::function<void()> m_action;
    QString m_text;
    QString m_actionLabel;
    bool m_visible = false;
    bool m_hasAction = false;
    int m_serial = 0;
};
